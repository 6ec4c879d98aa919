// The game as a user plays it: the program as a process in a window of a
// private X server on the stand-in ISO, keys pressed in its window, its window
// captured (PNG beside the test's folder) and its sound recorded by SDL's disk
// audio driver. The window at the BIOS boot, the title and two play frames a
// second apart are told apart, a play frame shows the stand-in stage, and
// play is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/common/x_window.h"
#include "host/startup/startup_test_util.h"
#include "host/common/capture_measures.h"
#include "platform/png_writer.h"
#include "standin_program.h"

namespace {

namespace fs = std::filesystem;
using host_test::Picture;
using host_test::colours;
using host_test::differing;
using host_test::lit;
using host_test::menu_shown;
using host_test::menu_text;

// The loading screen: its bright green progress bar in the lower fifth, a
// bar no taller than a twentieth of the picture. (In play the model set's
// parts are drawn, and one of them, as bright a green, stands in the lower
// fifth too: a block several times taller than the bar.)
bool loading(const Picture& p) {
    long n = 0;
    int top = p.height, bottom = -1;
    for (int y = p.height * 4 / 5; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Picture::Rgb c = p.at(x, y);
            if (c.g > 180 && c.r < 120 && c.b < 120) ++n, top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return n > 200 && bottom - top < p.height / 20;
}

// The play screen's red sight line across the middle of the picture (the
// heads-up display draws it in play only, semi-transparent, so that over the
// dark sky it shows at about half its red): red pixels in the middle tenth.
long red_in_middle(const Picture& p) {
    long n = 0;
    for (int y = p.height * 45 / 100; y < p.height * 55 / 100; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Picture::Rgb c = p.at(x, y);
            n += c.r > 80 && c.g < 40 && c.b < 40;
        }
    return n;
}

// The stand-in stage of stage 1 where the play camera looks: the share of
// the picture's pixels in its middle four-fifths across and lower two-thirds
// (the stage lies below the eye's level) that show the cube's texture-1 red
// (`blue` false) or the tetrahedron's texture-3 blue (5-bit 16 in the one
// channel, drawn at the neutral colour; tools/standin_game/loop_files.py).
// The sight line's brighter red is not counted.
double stage_share(const Picture& p, bool blue) {
    long n = 0;
    for (int y = p.height / 3; y < p.height; ++y)
        for (int x = p.width / 10; x < p.width - p.width / 10; ++x) {
            const Picture::Rgb c = p.at(x, y);
            const int main = blue ? c.b : c.r, other = std::max(blue ? c.r : c.b, (int)c.g);
            n += main >= 100 && main <= 160 && other < 40;
        }
    return p.rgb.empty() ? 0.0 : n / (p.width * (double)p.height);
}

struct Capture {
    const host_test::PrivateXServer& x;
    fs::path folder;
    std::string report;
    // Captures the window as `name`.png (and .ppm); false when it could not.
    bool take(const std::string& name, Picture* pic) {
        const fs::path ppm = folder / (name + ".ppm");
        if (!host_test::capture_window(ZENDREL_XCAPTURE, x.display(), "zendrel", ppm, 20, &report) ||
            !host_test::read_ppm(ppm, pic))
            return false;
        if (std::FILE* f = std::fopen((folder / (name + ".png")).c_str(), "wb")) {
            png_write_rgb(f, pic->rgb.data(), pic->width, pic->height);
            std::fclose(f);
        }
        fs::remove(ppm);
        return true;
    }
};

// The loudest 16-bit sample from byte `from` of the recorded sound on.
int loudest(const fs::path& raw, size_t from) {
    const std::vector<unsigned char> d = startup_test::read_bytes(raw);
    int peak = 0;
    for (size_t i = from & ~size_t(1); i + 1 < d.size(); i += 2)
        peak = std::max(peak, std::abs((int)(int16_t)(d[i] | d[i + 1] << 8)));
    return peak;
}

void sleep_s(double s) { std::this_thread::sleep_for(std::chrono::milliseconds((int)(s * 1000))); }

TEST(GameWindow, TheTitleAndPlayAreSeenAndPlayIsHeard) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XKEY).empty() || std::string(ZENDREL_XCAPTURE).empty())
        GTEST_SKIP() << "xkey or xcapture was not built (no X11 library)";
    const fs::path folder = startup_test::work_folder("e2e_window");
    host_test::PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, folder, 440, 499, &error)) << error;
    const fs::path program = game_test::program_in(folder, ZENDREL_PROGRAM);
    struct Drop {  // the copy is large: gone when the test ends, however it ends
        fs::path path;
        ~Drop() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } drop{program};
    // The game's game.toml beside the program, where it looks for one.
    fs::copy_file(fs::path(ZENDREL_STANDIN_DIR) / "game.toml", folder / "game.toml");
    const fs::path sound = folder / "sound.raw";
    host_test::Child child;
    ASSERT_TRUE(child.start(program.string(),
                            {"--disc", (fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.iso").string(),
                             "--memcard-dir", (folder / "cards").string()},
                            folder,
                            {{"DISPLAY", x.display()},
                             {"SDL_AUDIODRIVER", "disk"},
                             {"SDL_DISKAUDIOFILE", sound.string()}},
                            &error))
        << error;
    Capture cap{x, folder, ""};
    const auto t0 = std::chrono::steady_clock::now();
    auto wait_for = [&](const std::string& text, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (child.running() && std::chrono::steady_clock::now() < until &&
               child.output_now().find(text) == std::string::npos)
            sleep_s(0.05);
        return child.output_now().find(text) != std::string::npos;
    };
    // The BIOS intro: the window's first picture that is not blank, before the
    // game's CD library starts.
    Picture bios, title, play1, play2, play3, pic;
    const auto intro_until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (child.running() && std::chrono::steady_clock::now() < intro_until &&
           child.output_now().find("tty: lib CD library 1.0") == std::string::npos) {
        if (cap.take("bios_intro", &bios) && lit(bios) > 0.02) break;
        sleep_s(0.05);
    }
    ASSERT_TRUE(wait_for("tty: lib CD library 1.0", 60)) << child.output_now();
    // Waits for a picture past the loading screen (its green progress bar)
    // that shows the title menu's two items.
    auto wait_past_loading = [&](const Picture&, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (child.running() && std::chrono::steady_clock::now() < until) {
            if (cap.take("probe", &pic) && !loading(pic) && menu_shown(pic))
                return true;
            sleep_s(0.25);
        }
        return false;
    };
    ASSERT_TRUE(wait_past_loading(bios, 40)) << "no title\n" << child.output_now();
    sleep_s(2);  // the title's fade
    ASSERT_TRUE(cap.take("title", &title)) << cap.report;
    const double title_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Cross (the X key) takes the menu's first item. Pressed once a second
    // until the play screen's sight line shows: the title takes it only once
    // its fade is over and the button was seen released, which on a loaded
    // machine can be later than any fixed wait.
    std::string keys;
    bool playing = false;
    const auto play_until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!playing && child.running() && std::chrono::steady_clock::now() < play_until) {
        EXPECT_TRUE(host_test::press_keys(ZENDREL_XKEY, x.display(), "zendrel", {"x"}, 150, &keys)) << keys;
        sleep_s(1);
        playing = cap.take("probe", &pic) && !loading(pic) && red_in_middle(pic) > pic.width / 3;
    }
    ASSERT_TRUE(playing) << "no play\n" << child.output_now();
    // Cross held in play fires once the start countdown is over: pressed until
    // the shots are heard (a stuck guard of 60 s; the countdown runs on the
    // game's frames, which a loaded machine makes slow).
    const size_t sound_at_play = fs::exists(sound) ? fs::file_size(sound) : 0;
    const auto fire_until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        host_test::press_keys(ZENDREL_XKEY, x.display(), "zendrel", {"x"}, 300, &keys);
        sleep_s(0.2);
    } while (child.running() && std::chrono::steady_clock::now() < fire_until &&
             !(fs::exists(sound) && loudest(sound, sound_at_play) > 256));
    // Not every play frame shows the sight line and the stage where the
    // camera looks (captures on a loaded machine caught frames without the
    // one or the other): the first capture that shows both (a stuck guard of
    // 60 s).
    const auto sight_until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        ASSERT_TRUE(cap.take("play_1", &play1)) << cap.report;
        if (red_in_middle(play1) > play1.width / 3 && stage_share(play1, false) > 0.02 &&
            stage_share(play1, true) > 0.005)
            break;
        sleep_s(0.25);
    } while (std::chrono::steady_clock::now() < sight_until);
    sleep_s(1);
    ASSERT_TRUE(cap.take("play_2", &play2)) << cap.report;
    sleep_s(1);
    ASSERT_TRUE(cap.take("play_3", &play3)) << cap.report;
    sleep_s(1);
    ASSERT_TRUE(child.running()) << child.output_now();
    EXPECT_TRUE(child.stop(10000));
    EXPECT_EQ(child.output_now().find("FATAL"), std::string::npos) << child.output_now();

    // The title: its menu's START and RANKING in their rows (the shade bands
    // darken the black screen under them), none of it in the window as the
    // BIOS left it.
    std::printf("menu text: %ld and %ld pixels; title lit %.3f, %zu colours, %.3f differing from the BIOS\n",
                menu_text(title, 180), menu_text(title, 200), lit(title), colours(title), differing(title, bios));
    EXPECT_TRUE(menu_shown(title));
    EXPECT_EQ(menu_text(bios, 180) + menu_text(bios, 200), 0);
    EXPECT_GT(differing(title, bios), 0.005);
    // Play: the play screen (its sight line), not the title; two frames a
    // second apart differ in more than one pixel of 2,000.
    EXPECT_GT(red_in_middle(play1), play1.width / 3);
    EXPECT_EQ(red_in_middle(title), 0);
    EXPECT_GT(lit(play1), 0.05);
    EXPECT_GT(colours(play1), 16u);
    EXPECT_GT(differing(play1, title), 0.1);
    // (Of two such pairs the livelier: a second of play can be a calm one.)
    const double apart = std::max(differing(play2, play1), differing(play3, play2));
    std::printf("play frames a second apart: %.4f and %.4f differing\n", differing(play2, play1),
                differing(play3, play2));
    // Measured from 0.1 % to 4 % here (before texture 6 blended, 0.01 %).
    EXPECT_GT(apart, 0.0005);
    // The stage shows in play (its cube's red and its tetrahedron's blue
    // where the camera looks), and neither colour on the title or in the
    // window as the BIOS left it.
    EXPECT_GT(stage_share(play1, false), 0.02);
    EXPECT_GT(stage_share(play1, true), 0.005);
    for (const Picture* p : {&bios, &title}) {
        EXPECT_LT(stage_share(*p, false), 0.001);
        EXPECT_LT(stage_share(*p, true), 0.001);
    }
    // The disk audio driver recorded the output during play, and it is not
    // silence (the shots' sound).
    ASSERT_TRUE(fs::exists(sound));
    EXPECT_GT(fs::file_size(sound), sound_at_play + 4 * 44100) << "less than a second of sound";
    EXPECT_GT(loudest(sound, sound_at_play), 256);
    std::printf("loudest sample in play: %d; %.1f s to the title, %.1f s in all\n", loudest(sound, sound_at_play),
                title_s, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    std::printf("stage in play: %.3f red, %.3f blue; on the title %.3f, %.3f\n", stage_share(play1, false),
                stage_share(play1, true), stage_share(title, false), stage_share(title, true));
}

}  // namespace
