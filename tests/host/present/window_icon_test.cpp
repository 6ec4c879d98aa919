// The window icon's search beside this test program (which runs from a
// folder of its own): the assets folder first, then the program's folder,
// then an assets folder one level up; the path is resolved once; an empty or
// corrupt file leaves the default icon. Every case runs in a child process,
// so each resolves afresh; one test only, so no two runs share the folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/present/window_icon.h"
#include "platform/executable.h"
#include "platform/process.h"
#include "platform/sdl3/sdl3_video.h"

namespace fs = std::filesystem;

namespace {

const fs::path kIcon = ZENDREL_ICON_FILE;

fs::path here() { return fs::path(platform_executable_dir(nullptr)); }

void clear_icons() {
    fs::remove(here() / "assets" / "quillomar.png");
    fs::remove(here() / "quillomar.png");
    fs::remove(here().parent_path() / "assets" / "quillomar.png");
}

void place(const fs::path& p) {
    fs::create_directories(p.parent_path());
    fs::copy_file(kIcon, p, fs::copy_options::overwrite_existing);
}

// _NET_WM_ICON of a window as xprop prints it.
std::string icon_property(const std::string& title) {
    PlatformProcessOptions o;
    o.program = "/usr/bin/xprop";
    o.arguments = {"-name", title, "_NET_WM_ICON"};
    o.capture_output = true;
    o.capture_errors_too = true;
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

// Exit 0 when the resolved path is `want`.
[[noreturn]] void expect_path(const fs::path& want) {
    const std::string& got = psx_window_icon_path(nullptr);
    std::_Exit(fs::path(got).lexically_normal() == want.lexically_normal() ? 0 : 1);
}

// Exit 0 when a new window carries an icon exactly when `with_icon`.
[[noreturn]] void expect_icon(bool with_icon) {
    if (!SDL_Init(SDL_INIT_VIDEO)) std::_Exit(2);
    const std::string title = "zendrel icon test " + std::to_string(getpid());
    SDL_Window* w = SDL_CreateWindow(title.c_str(), 320, 240, 0);
    if (!w) std::_Exit(3);
    psx_apply_window_icon(w, nullptr);
    SDL_SyncWindow(w);
    // The X server may not know the window by its name yet on a loaded
    // machine; xprop then names no property at all, so ask again.
    std::string prop;
    for (int tries = 0; tries < 100; ++tries) {
        prop = icon_property(title);
        if (prop.find("_NET_WM_ICON") != std::string::npos) break;
        usleep(20000);
    }
    const bool has = prop.find("Icon (64 x 64)") != std::string::npos;
    const bool absent = prop.find("not found") != std::string::npos;
    SDL_DestroyWindow(w);
    SDL_Quit();
    if (with_icon ? !has : !absent) std::fprintf(stderr, "xprop: %s\n", prop.c_str());
    std::_Exit((with_icon ? has : absent) ? 0 : 4);
}

}  // namespace

TEST(WindowIcon, SearchOrderCachingAndBadFiles) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path assets = here() / "assets" / "quillomar.png";
    const fs::path beside = here() / "quillomar.png";
    const fs::path up = here().parent_path() / "assets" / "quillomar.png";

    clear_icons();
    place(assets);
    place(beside);
    place(up);
    EXPECT_EXIT(expect_path(assets), ::testing::ExitedWithCode(0), "") << "assets folder first";
    fs::remove(assets);
    EXPECT_EXIT(expect_path(beside), ::testing::ExitedWithCode(0), "") << "then beside the program";
    fs::remove(beside);
    EXPECT_EXIT(expect_path(up), ::testing::ExitedWithCode(0), "") << "then one level up";
    fs::remove(up);
    fs::create_directories(assets);  // a folder of that name is no icon
    EXPECT_EXIT(expect_path(fs::path()), ::testing::ExitedWithCode(0), "");
    fs::remove(assets);

    // Resolved once: a file that appears later is not seen.
    EXPECT_EXIT(
        {
            const bool empty_first = psx_window_icon_path(nullptr).empty();
            place(assets);
            std::_Exit(empty_first && psx_window_icon_path("elsewhere/zendrel").empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    clear_icons();

    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
    place(assets);
    EXPECT_EXIT(expect_icon(true), ::testing::ExitedWithCode(0), "") << "a good icon is set";
    std::ofstream(assets, std::ios::trunc).close();
    EXPECT_EXIT(expect_icon(false), ::testing::ExitedWithCode(0), "") << "zero bytes: default icon";
    std::ofstream(assets, std::ios::trunc) << "\x89PNG\r\n\x1a\n corrupt";
    EXPECT_EXIT(expect_icon(false), ::testing::ExitedWithCode(0), "") << "corrupt: default icon";
    clear_icons();
}
