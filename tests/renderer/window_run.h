// The program as a user runs it, in a window of a private X server: a copy
// of the program with a settings.toml beside it runs the demo disc in a
// 640 x 480 window until a capture of the window shows the demo's PASS
// screen, and once more a second later; the settled capture is kept as PNG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/common/child_program.h"
#include "host/common/x_window.h"

namespace window_run {

struct WindowRun {
    host_test::Picture picture;
    bool shown = false;
    bool ended = false;  // the program ended by itself when asked to
    std::vector<std::string> boxes_closed;  // titles of the boxes closed on the way
    std::string output, capture;
};

// The demo's verdict screen: a green field, white glyphs inside it, no red.
bool shows_pass(const host_test::Picture& pic);

// Runs the program in folder with the [video] lines of settings.toml and the
// extra environment; the capture is kept as folder/png_name. A box titled
// with one of `boxes` that shows on the way is closed, as its reader would
// (the start-up waits for it).
WindowRun run_windowed(const std::string& display, const std::filesystem::path& folder, const std::string& video,
                       const host_test::Environment& extra_env, const std::string& png_name,
                       const std::vector<std::string>& boxes = {});

// Pixels that differ between two pictures of the same size (-1: the sizes
// differ); the first difference is described in *first.
long differing_pixels(const host_test::Picture& a, const host_test::Picture& b, std::string* first);

}  // namespace window_run
