// The desktop file chooser: a child program started by absolute path with an
// argument vector; exit 0 with a path is a choice, exit 1 a cancel, anything
// else (or no program) makes the dialog unavailable; without a display it
// cannot open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "platform/file_chooser.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

class FileChooser : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        const char* d = std::getenv("DISPLAY");
        saved_display = d ? d : "";
        had_display = d != nullptr;
        setenv("DISPLAY", ":65099", 1);
    }
    void TearDown() override {
        platform_file_chooser_set_program("/usr/bin/zenity");
        if (had_display) setenv("DISPLAY", saved_display.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    // A stand-in dialog program: records its arguments, prints `out`, exits `code`.
    fs::path script(const std::string& out, int code) {
        const fs::path s = folder / "chooser.sh";
        write_text(s, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + (folder / "args.txt").string() +
                          "\"; done\nprintf '%s\\n' '" + out + "'\nexit " + std::to_string(code) + "\n");
        chmod(s.c_str(), 0755);
        platform_file_chooser_set_program(s.string());
        return s;
    }
    fs::path folder;
    std::string saved_display;
    bool had_display = false;
};

TEST_F(FileChooser, AChosenFileComesBackAndTheArgumentsPassVerbatim) {
    write_text(folder / "disc.cue", "x");
    script((folder / "disc.cue").string(), 0);
    std::string path;
    const std::string title = "Select \"Game\" $HOME `id` disc";
    EXPECT_EQ(platform_choose_file(title, {{"PS1 Disc Images (*.cue;*.bin)", {"*.cue", "*.bin"}}, {"All Files", {"*"}}},
                                   &path),
              PlatformFileChoice::chosen);
    EXPECT_EQ(path, (folder / "disc.cue").string());
    EXPECT_EQ(read_text(folder / "args.txt"), "--file-selection\n--title=" + title +
                                                  "\n--file-filter=PS1 Disc Images (*.cue;*.bin) | *.cue *.bin\n"
                                                  "--file-filter=All Files | *\n");
}

TEST_F(FileChooser, CancelFailureAndMissingDisplayAreTold) {
    std::string path = "unchanged";
    // A dialog that ends with 1 on a display that does not open (nothing
    // answers at :65099) could not open: no cancel. A cancel on a display
    // that opens is tried under an X server of its own.
    script("", 1);
    EXPECT_EQ(platform_choose_file("t", {}, &path), PlatformFileChoice::no_display);
    // A dialog that ran and failed is no missing dialog.
    script("", 5);
    EXPECT_EQ(platform_choose_file("t", {}, &path), PlatformFileChoice::failed);
    // A printed path that names no file is no choice.
    script((folder / "gone.cue").string(), 0);
    EXPECT_EQ(platform_choose_file("t", {}, &path), PlatformFileChoice::cancelled);
    script("", 0);
    // No display: the dialog is there but cannot open (not a missing one).
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(platform_choose_file("t", {}, &path), PlatformFileChoice::no_display);
    EXPECT_FALSE(platform_desktop_display_named());
    setenv("WAYLAND_DISPLAY", "wayland-7", 1);
    EXPECT_TRUE(platform_desktop_display_named());
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":65099", 1);
    platform_file_chooser_set_program("chooser.sh");  // not absolute
    EXPECT_EQ(platform_choose_file("t", {}, &path), PlatformFileChoice::unavailable);
    EXPECT_EQ(path, "unchanged");
}

}  // namespace
