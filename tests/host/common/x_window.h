// What the on-screen tests share: a program run in the background, a private
// X server for it, and captures of its window (tools/xcapture) read back as
// pictures, and key presses sent to it (tools/xkey).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/common/child_program.h"

namespace host_test {

namespace fs = std::filesystem;

// An X server of the test's own (Xvfb), so that no window of another test can
// be taken for the program's. Display numbers are tried from `first` to
// `last` until one's lock names the started server; a lock left by a server
// that is gone counts as free.
class PrivateXServer {
public:
    bool start(const std::string& xvfb, const fs::path& folder, int first, int last, std::string* error);
    const std::string& display() const { return display_; }
    ~PrivateXServer() { server_.stop(5000); }

private:
    Child server_;
    std::string display_;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const {
        const std::size_t i = 3 * ((std::size_t)y * (std::size_t)width + (std::size_t)x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A binary PPM (P6, maximum 255) as xcapture writes it; false when the file is not one.
bool read_ppm(const fs::path& path, Picture* picture);

// Captures the window titled with `name` on `display` into `out` (PPM),
// trying again while the capture fails (no window yet) until `seconds` have
// passed. On failure `report` says what xcapture said last.
bool capture_window(const std::string& xcapture, const std::string& display, const std::string& name,
                    const fs::path& out, int seconds, std::string* report);

// Waits until a viewable window titled with `name` is on `display` (its pixels
// need not be readable: a window reaching beyond the screen's edge cannot be
// captured), for at most `seconds`. A capture, when it can be made, goes to
// `out`. On failure `report` says what xcapture said last.
bool window_shown(const std::string& xcapture, const std::string& display, const std::string& name,
                  const fs::path& out, int seconds, std::string* report);

// Presses and releases `keys` (X keysym names) one after another in the
// window titled with `name` on `display` (tools/xkey), each held for
// `hold_ms`. On failure `report` says what xkey said.
bool press_keys(const std::string& xkey, const std::string& display, const std::string& name,
                const std::vector<std::string>& keys, int hold_ms, std::string* report);

}  // namespace host_test
