// The program folder as a user copies it: the program (the users-disc probe:
// the program's start-up routine with the launcher's message boxes recorded
// and a count of native game calls), bios/, assets/, the game's game.toml and
// its folder marker, copied into a fresh temporary folder with an empty home,
// started in a window of a private X server with no --game. The stand-in
// disc (CUE, ISO, CHD) shows its title on the game's translated code; the
// demo disc shows its PASS screen interpreted, with one notice; a disc given
// as a bare argument is named as such and the BIOS's intro plays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "host/common/child_program.h"
#include "host/common/x_window.h"
#include "host/common/capture_measures.h"
#include "platform/png_writer.h"

namespace {

namespace fs = std::filesystem;
using host_test::Picture;
using host_test::colours;
using host_test::differing;
using host_test::lit;
using host_test::menu_shown;

const fs::path kBuild = ZENDREL_BUILD_DIR;

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

void sleep_s(double s) { std::this_thread::sleep_for(std::chrono::milliseconds((int)(s * 1000))); }

// The share of pixels near a colour.
double share_near(const Picture& p, int r, int g, int b, int tolerance) {
    long n = 0;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        n += std::abs(p.rgb[i] - r) <= tolerance && std::abs(p.rgb[i + 1] - g) <= tolerance &&
             std::abs(p.rgb[i + 2] - b) <= tolerance;
    return p.rgb.empty() ? 0.0 : n / (p.rgb.size() / 3.0);
}
// The demo's verdict screens: a green field (PASS) or a red one (FAIL).
double green(const Picture& p) {
    long n = 0;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) n += p.rgb[i + 1] > 150 && p.rgb[i] < 100 && p.rgb[i + 2] < 100;
    return p.rgb.empty() ? 0.0 : n / (p.rgb.size() / 3.0);
}
double red(const Picture& p) {
    long n = 0;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) n += p.rgb[i] > 150 && p.rgb[i + 1] < 100 && p.rgb[i + 2] < 100;
    return p.rgb.empty() ? 0.0 : n / (p.rgb.size() / 3.0);
}

class UsersDiscWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("zendrel_users_window_" + std::string(info->name()) + "_" +
                                            std::to_string(::getpid()));
        fs::remove_all(root);
        // The program folder, copied as a user copies it.
        program = root / "zendrel-copy";
        fs::create_directories(program);
        fs::copy_file(USERS_DISC_PROBE, program / "zendrel");
        for (const char* sub : {"bios", "assets", "licenses"})
            fs::copy(kBuild / sub, program / sub, fs::copy_options::recursive);
        fs::copy_file(kBuild / "game.toml", program / "game.toml");
        // The discs, copied beside it; an empty home and an empty working folder.
        for (const char* sub : {"standin", "demo"}) {
            const fs::path from = sub == std::string("standin") ? fs::path(ZENDREL_STANDIN_DIR) : fs::path(ZENDREL_DEMO_DIR);
            fs::create_directories(root / "discs" / sub);
            for (const auto& e : fs::directory_iterator(from))
                if (e.is_regular_file()) fs::copy_file(e.path(), root / "discs" / sub / e.path().filename());
        }
        fs::create_directories(root / "home");
        fs::create_directories(root / "work");
        std::string error;
        ASSERT_TRUE(x.start(ZENDREL_XVFB, root, 500, 559, &error)) << error;
    }
    void TearDown() override {
        // The copy of the program is large: it goes whatever the outcome; the
        // pictures and the work folder stay for a person to look at on a failure.
        std::error_code ec;
        child.reset();
        if (root.empty()) return;
        fs::remove_all(program, ec);
        fs::remove_all(root / "discs", ec);
        if (!HasFailure()) fs::remove_all(root, ec);
    }
    bool start(const std::vector<std::string>& args) {
        std::string error;
        child = std::make_unique<host_test::Child>();
        const bool ok = child->start((program / "zendrel").string(), args, root / "work",
                                    {{"DISPLAY", x.display()},
                                     {"HOME", (root / "home").string()},
                                     {"XDG_CONFIG_HOME", (root / "home" / ".config").string()},
                                     {"XDG_STATE_HOME", (root / "home" / ".local" / "state").string()},
                                     {"SDL_AUDIODRIVER", "dummy"}},
                                    &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    bool take(const std::string& name, Picture* pic) {
        std::string report;
        const fs::path ppm = root / (name + ".ppm");
        if (!host_test::capture_window(ZENDREL_XCAPTURE, x.display(), "zendrel", ppm, 20, &report) ||
            !host_test::read_ppm(ppm, pic))
            return false;
        if (std::FILE* f = std::fopen((root / (name + ".png")).c_str(), "wb")) {
            png_write_rgb(f, pic->rgb.data(), pic->width, pic->height);
            std::fclose(f);
        }
        return true;
    }
    bool wait_output(const std::string& text, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (child->running() && std::chrono::steady_clock::now() < until && child->output_now().find(text) == std::string::npos)
            sleep_s(0.05);
        return child->output_now().find(text) != std::string::npos;
    }
    // The launcher's boxes the probe recorded in its working folder.
    std::string boxes() { return read_text(root / "work" / "boxes.txt"); }
    // Native game calls counted so far.
    long native() {
        const std::string t = read_text(root / "work" / "native.txt");
        return t.empty() ? -1 : std::atol(t.c_str());
    }
    // No crash report: nothing fatal said, and no crash file beside the program.
    void expect_no_crash() {
        EXPECT_EQ(child->output_now().find("FATAL"), std::string::npos) << child->output_now();
        EXPECT_EQ(child->output_now().find("crash report"), std::string::npos) << child->output_now();
        std::error_code ec;
        if (fs::exists(program / "diagnostics", ec)) {
            for (const auto& e : fs::directory_iterator(program / "diagnostics")) {
                EXPECT_EQ(e.path().filename().string().find("crash"), std::string::npos) << e.path();
            }
        }
    }
    fs::path root, program;
    host_test::PrivateXServer x;
    std::unique_ptr<host_test::Child> child;
};

TEST_F(UsersDiscWindow, TheStandInDiscRunsTheTranslatedGameToItsTitle) {
    for (const char* disc : {"zendrel-standin.cue", "zendrel-standin.iso", "zendrel-standin.chd"}) {
        SCOPED_TRACE(disc);
        fs::remove(root / "work" / "native.txt");
        const fs::path image = root / "discs" / "standin" / disc;
        ASSERT_TRUE(fs::exists(image));
        ASSERT_TRUE(start({"--disc", image.string()}));
        // The window as the BIOS shows it, before the game's CD library starts.
        Picture bios, title, pic;
        const auto intro_until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (child->running() && std::chrono::steady_clock::now() < intro_until &&
               child->output_now().find("tty: lib CD library 1.0") == std::string::npos) {
            if (take("bios", &bios) && lit(bios) > 0.02) break;
            sleep_s(0.05);
        }
        ASSERT_TRUE(wait_output("tty: lib CD library 1.0", 60)) << child->output_now();
        // The title: lit, many colours, unlike the BIOS's picture.
        bool shown = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!shown && child->running() && std::chrono::steady_clock::now() < until) {
            shown = take("title", &pic) && menu_shown(pic) && differing(pic, bios) > 0.005;
            if (!shown) sleep_s(0.25);
        }
        ASSERT_TRUE(shown) << "no title\n" << child->output_now();
        title = pic;
        sleep_s(1);
        const long calls = native();
        ASSERT_TRUE(child->running()) << child->output_now();
        EXPECT_TRUE(child->stop(10000));
        EXPECT_TRUE(menu_shown(title));
        EXPECT_GT(differing(title, bios), 0.005);
        EXPECT_GT(calls, 1000) << "native game calls counted: " << calls;
        EXPECT_NE(child->output_now().find("quillomar: loaded game config " + (program / "game.toml").string()),
                  std::string::npos)
            << child->output_now();
        EXPECT_NE(child->output_now().find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"),
                  std::string::npos)
            << child->output_now();
        EXPECT_EQ(child->output_now().find("refused"), std::string::npos) << child->output_now();
        EXPECT_EQ(boxes(), "");
        expect_no_crash();
        std::printf("%s: %ld native game calls by the title\n", disc, calls);
    }
}

TEST_F(UsersDiscWindow, TheDemoDiscShowsItsVerdictWithOneNotice) {
    ASSERT_TRUE(start({"--disc", (root / "discs" / "demo" / "zendrel-demo.cue").string()}));
    Picture pic;
    bool pass = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pass && child->running() && std::chrono::steady_clock::now() < until) {
        pass = take("verdict", &pic) && green(pic) > 0.25 && red(pic) == 0.0;
        if (!pass) sleep_s(0.5);
    }
    ASSERT_TRUE(pass) << "green " << green(pic) << ", red " << red(pic) << "\n" << child->output_now();
    EXPECT_TRUE(wait_output("tty: TEST.EXE verdict: PASS", 10)) << child->output_now();
    ASSERT_TRUE(child->running()) << child->output_now();
    EXPECT_TRUE(child->stop(10000));
    const std::string b = boxes();
    EXPECT_EQ(count(b, "box "), 1u) << b;
    EXPECT_EQ(count(b, "box 32 [Not This Game's Disc]"), 1u) << b;
    EXPECT_NE(b.find("The disc zendrel-demo.cue is not the disc of the game"), std::string::npos) << b;
    EXPECT_NE(b.find(root / "discs" / "demo" / "zendrel-demo.cue"), std::string::npos) << b;
    expect_no_crash();
}

TEST_F(UsersDiscWindow, ADiscGivenAsABareArgumentIsNamedFirstAndTheIntroPlays) {
    const std::string disc = (root / "discs" / "demo" / "zendrel-demo.cue").string();
    ASSERT_TRUE(start({disc}));
    // The intro: its dark blue background (0x00, 0x10, 0x38) over most of the window.
    Picture pic;
    bool intro = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!intro && child->running() && std::chrono::steady_clock::now() < until) {
        intro = take("intro", &pic) && share_near(pic, 0x00, 0x10, 0x38, 12) > 0.4 && colours(pic) > 4;
        if (!intro) sleep_s(0.5);
    }
    ASSERT_TRUE(intro) << child->output_now();
    ASSERT_TRUE(child->running()) << child->output_now();
    EXPECT_TRUE(child->stop(10000));
    const std::string b = boxes();
    // The image named is told first, and alone: an image was named, so no
    // "No Disc" follows.
    EXPECT_EQ(b.rfind("box 32 [Not a BIOS]\n" + disc + " looks like a disc image; start with --disc " + disc, 0), 0u)
        << b;
    EXPECT_EQ(count(b, "box "), 1u) << b;
    // The chooser was offered once, cancelled, and the run went on without a disc.
    EXPECT_EQ(count(read_text(root / "work" / "chooser.txt"), "Select zendrel disc image"), 1u);
    // The BIOS's own start-up, as without a description: its shell, no disc booted.
    EXPECT_NE(child->output_now().find("bios_boot=LLE (real intro)"), std::string::npos) << child->output_now();
    EXPECT_EQ(child->output_now().find("tty: Booting"), std::string::npos) << child->output_now();
    expect_no_crash();
}

}  // namespace
