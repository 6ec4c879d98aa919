// The start-up's window phase under the X server the test command starts: the
// same start-up routine the program's main calls, with a test BIOS backend
// whose reset looks at the live window (size, flags, mode, and its icon
// through xprop) and then ends the guest loop. Each run happens in a child
// process with its own working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../startup/startup_test_util.h"
#include "host/frame/host_frame.h"
#include "host/menus/frontend_settings.h"
#include "key_event.h"
#include "platform/checksum.h"
#include "host/services/host_services.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "platform/process.h"
#include "platform/sdl3/sdl3_video.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"

using namespace startup_test;

namespace {

PsxBiosImage g_image = {0, 0, 0, 0, 0, 0x80000, 0, 0, "", "TESTWIN", 0};
std::string g_title;
// When set, the reset also presses F9 and writes the box it opens to f9.txt.
bool g_press_f9 = false;

int record_dialog(const char* title, const char* text, const char* const*, int) {
    std::ofstream("f9.txt", std::ios::app) << title << "\n" << text << "\n";
    return 0;
}

// Runs a program with captured output; the output or "" when it cannot start.
std::string capture(const std::string& program, const std::vector<std::string>& args) {
    PlatformProcessOptions o;
    o.program = program;
    o.arguments = args;
    o.capture_output = true;
    PlatformProcess* p = platform_process_start(o, nullptr);
    if (!p) return "";
    std::string out;
    char buf[4096];
    long n;
    while ((n = platform_process_read(p, buf, sizeof buf)) > 0) out.append(buf, (size_t)n);
    int code = 0;
    platform_process_wait(p, &code);
    platform_process_close(p);
    return out;
}

// The reset: record what the window looks like, then end the guest loop.
void look_at_window(CPUState* ctx, u32) {
    std::ofstream f("window.txt");
    int w = 0, h = 0;
    if (sdl_window) SDL_GetWindowSize(sdl_window, &w, &h);
    const SDL_WindowFlags flags = SDL_GetWindowFlags(sdl_window);
    f << (sdl_window ? 1 : 0) << " " << w << " " << h << " " << ((flags & SDL_WINDOW_HIDDEN) ? 1 : 0) << " "
      << ((flags & SDL_WINDOW_FULLSCREEN) ? 1 : 0) << " " << s_window_fullscreen.mode << " "
      << (sdl_renderer ? 1 : 0) << " " << (sdl_texture ? 1 : 0) << " " << sdl_pixel_buf_capacity << "\n";
    f.close();
    if (sdl_window && !(flags & SDL_WINDOW_HIDDEN)) {
        // The title and the icon reach the X server when the program's requests
        // are flushed: read them until they are there (a stuck guard of 30 s).
        std::string icon;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);;) {
            SDL_SyncWindow(sdl_window);
            icon = capture("/usr/bin/xprop", {"-name", g_title, "_NET_WM_ICON"});
            if (icon.find("_NET_WM_ICON(CARDINAL)") != std::string::npos) break;
            if (std::chrono::steady_clock::now() >= until) {
                icon = "stuck: the window's icon property did not come in 30 s\n" + icon;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ofstream("xprop.txt") << icon;
    }
    if (g_press_f9) {
        g_zendrel_dialog_service = record_dialog;
        if (push_f9_press()) drain_host_events();
    }
    ctx->pc = 0;
}
void dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }
const PsxBiosBackend g_backend = {&g_image, look_at_window, dispatch_call, nullptr, 0, nullptr, 0};

fs::path write_rom(const fs::path& folder) {
    std::vector<unsigned char> rom(0x80000, 0);
    const fs::path p = folder / "rom.bin";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(rom.data()), (std::streamsize)rom.size());
    g_image.crc32 = crc32_compute(rom.data(), rom.size());
    return p;
}

[[noreturn]] void run_startup(const fs::path& folder, std::vector<std::string> args,
                              const std::vector<std::pair<const char*, const char*>>& env = {},
                              int fullscreen = 0) {
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    for (const auto& [name, value] : env) setenv(name, value, 1);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    g_fullscreen = fullscreen;
    psx_bios_register(&g_backend);
    args.insert(args.begin(), "zendrel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    std::fflush(stdout);
    std::exit(rc);
}

struct Window {
    int exists = 0, w = 0, h = 0, hidden = -1, fullscreen = -1, mode = -1, renderer = 0, texture = 0;
    unsigned long long staging = 0;
};

Window read_window(const fs::path& folder) {
    Window r;
    std::ifstream in(folder / "window.txt");
    in >> r.exists >> r.w >> r.h >> r.hidden >> r.fullscreen >> r.mode >> r.renderer >> r.texture >> r.staging;
    return r;
}

class WindowStartup : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = work_folder(name);
        rom = write_rom(folder);
        iso = make_iso(folder, "ZENDREL_WIN");
        g_title = "zendrel window test " + name + " " + std::to_string(getpid());
    }
    std::vector<std::string> args(std::vector<std::string> extra = {}) const {
        std::vector<std::string> a = {"--bios", rom.string(), "--disc", iso.string(), "--memcard-dir",
                                      (folder / "cards").string(), "--window-title", g_title};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    std::string name;
    fs::path folder, rom, iso;
};

}  // namespace

TEST_F(WindowStartup, WindowedRunShowsTheDisplayLineTheCadenceAndTheIcon) {
    EXPECT_EXIT(run_startup(folder, args(), {{"SDL_AUDIODRIVER", "dummy"}}), ::testing::ExitedWithCode(0), "");
    const std::string out = read_text(folder / "stdout.txt");
    const std::string err = read_text(folder / "stderr.txt");
    EXPECT_NE(out.find("ZENDREL_DISPLAY renderer=0 requested_scale=1\n"), std::string::npos) << out << err;
    EXPECT_NE(out.find("ZENDREL_RENDERER geometry=0 perspective=0 cpu_tracking=0 color=0 lod=0 aniso=0 hd_active=0 "
                       "replacements=0 dump=0 replacement_count=0\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("quillomar: present cadence: "), std::string::npos) << out;
    EXPECT_EQ(out.find("headless frontend enabled"), std::string::npos);
    // The display line comes after the cadence probe and before the cadence log.
    EXPECT_LT(out.find("ZENDREL_DISPLAY"), out.find("quillomar: present cadence: "));

    const Window w = read_window(folder);
    EXPECT_EQ(w.exists, 1);
    // The X server's screen is 1280x1024: the 4:3 default is 640x480 (scale 2).
    EXPECT_EQ(w.w, 640);
    EXPECT_EQ(w.h, 480);
    EXPECT_EQ(w.hidden, 0);
    EXPECT_EQ(w.mode, 0);
    EXPECT_EQ(w.renderer, 1);
    EXPECT_EQ(w.texture, 1);
    EXPECT_EQ(w.staging, 368640u);

    // The icon is our 64x64 picture.
    const std::string icon = read_text(folder / "xprop.txt");
    EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL) = \tIcon (64 x 64):"), std::string::npos) << icon;
}

TEST_F(WindowStartup, WindowSizeVariablesApplyOnlyTogetherAndInRange) {
    struct Case {
        const char* width;
        const char* height;
        int w, h;
    };
    const Case cases[] = {{"800", "600", 800, 600}, {"639", "600", 640, 480}, {"7681", "600", 640, 480},
                          {"800", nullptr, 640, 480}, {"800", "479", 640, 480}};
    int i = 0;
    for (const Case& k : cases) {
        const fs::path sub = folder / std::to_string(i++);
        fs::create_directories(sub);
        std::vector<std::pair<const char*, const char*>> env = {{"SDL_AUDIODRIVER", "dummy"},
                                                                {"PS1_ZENDREL_WINDOW_WIDTH", k.width}};
        if (k.height) env.push_back({"PS1_ZENDREL_WINDOW_HEIGHT", k.height});
        EXPECT_EXIT(run_startup(sub, args({"--hidden-window"}), env), ::testing::ExitedWithCode(0), "");
        const Window w = read_window(sub);
        EXPECT_EQ(w.w, k.w) << k.width << " " << (k.height ? k.height : "unset");
        EXPECT_EQ(w.h, k.h) << k.width << " " << (k.height ? k.height : "unset");
    }
}

TEST_F(WindowStartup, HiddenWindowStaysWindowedWithFullscreenConfigured) {
    EXPECT_EXIT(run_startup(folder, args({"--hidden-window"}), {{"SDL_AUDIODRIVER", "dummy"}}, 1),
                ::testing::ExitedWithCode(0), "");
    const Window w = read_window(folder);
    EXPECT_EQ(w.exists, 1);
    EXPECT_EQ(w.hidden, 1);
    EXPECT_EQ(w.fullscreen, 0);
    EXPECT_EQ(w.mode, 0);
    EXPECT_EQ(w.w, 640);
}

// A driver that offers no OpenGL 3.3 core context: the hidden mode refuses to
// fall back to software.
TEST_F(WindowStartup, HiddenOpenGlModeRefusesTheSoftwareFallback) {
    // The driver reads the version override when it is first loaded: the
    // start runs in a fresh process, not a fork of one where an earlier case
    // of this program loaded it already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_startup(folder, args({"--headless-opengl"}), {{"MESA_GL_VERSION_OVERRIDE", "3.0"}}),
                ::testing::ExitedWithCode(1), "");
    const std::string err = read_text(folder / "stderr.txt");
    const std::string out = read_text(folder / "stdout.txt");
    EXPECT_NE(err.find("quillomar: hidden OpenGL validation unavailable; refusing fallback\n"), std::string::npos)
        << err;
    EXPECT_EQ(out.find("ZENDREL_DISPLAY"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "window.txt"));  // the guest never ran
}

TEST_F(WindowStartup, HeadlessRunOpensNoWindowAndPrintsNoDisplayLines) {
    EXPECT_EXIT(run_startup(folder, args({"--headless"})), ::testing::ExitedWithCode(0), "");
    const std::string out = read_text(folder / "stdout.txt");
    EXPECT_NE(out.find("quillomar: headless frontend enabled\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ZENDREL_DISPLAY"), std::string::npos);
    EXPECT_EQ(out.find("ZENDREL_RENDERER"), std::string::npos);
    const Window w = read_window(folder);
    EXPECT_EQ(w.exists, 0);
    EXPECT_EQ(w.staging, 0u);
}

// An OpenGL context the driver refuses (no 3.3 core profile) with "display"
// on the X server's screen, taller than 480 lines: the software renderer runs
// at the display's scale within its own largest, one line says so, and F9
// says the same; the bloom asked for is named once as not drawn, after the
// fallback, and never as on.
TEST_F(WindowStartup, ARefusedOpenGlContextRunsTheSoftwareRendererAtTheDisplayScale) {
    // The driver reads the version override when it is first loaded: a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    g_press_f9 = true;
    EXPECT_EXIT(run_startup(folder, args({"--renderer", "opengl", "--hidden-window"}),
                            {{"SDL_AUDIODRIVER", "dummy"},
                             {"MESA_GL_VERSION_OVERRIDE", "2.1"},
                             {"PSX_INTERNAL_RESOLUTION", "display"},
                             {"PSX_BLOOM", "0.5"}}),
                ::testing::ExitedWithCode(0), "");
    g_press_f9 = false;
    const std::string out = read_text(folder / "stdout.txt");
    const std::string err = read_text(folder / "stderr.txt");
    const std::string mark = "quillomar: internal resolution Match display: ";
    const size_t at = out.rfind(mark);
    ASSERT_NE(at, std::string::npos) << out;
    int px = 0, scale = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at + mark.size(), "%d px -> %dx requested (software maximum 4x)", &px, &scale),
              2)
        << out;
    EXPECT_GT(px, 480) << out;
    EXPECT_EQ(scale, std::min(4, (px + 239) / 240)) << out;
    ASSERT_GT(scale, 1) << out;
    const std::string runs = "he software renderer runs at " + std::to_string(scale) + "x, as OpenGL could not start";
    EXPECT_EQ(count(out, "quillomar: t" + runs), 1u) << out;
    EXPECT_EQ(count(out, "ZENDREL_DISPLAY renderer=opengl requested_scale="), 1u) << out;
    const std::string f9 = read_text(folder / "f9.txt");
    EXPECT_EQ(f9.rfind("Veltrane\nNative port diagnostics\nWindow: ", 0), 0u) << f9;
    EXPECT_NE(f9.find("\nRenderer: Software fallback\nInternal scale: " + std::to_string(scale) + "x\n"),
              std::string::npos)
        << f9;
    EXPECT_EQ(count(err, "Post Effects Not Drawn: The post effect bloom is not drawn: the software renderer runs, as "
                         "OpenGL could not start"),
              1u)
        << err;
    EXPECT_EQ(count(err, "Post Effects Not Drawn"), 1u) << err;
    EXPECT_EQ(out.find("bloom on"), std::string::npos) << out;
}
