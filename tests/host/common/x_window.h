// What the on-screen tests share: a program run in the background, a private
// X server for it, and captures of its window (tools/xcapture) read back as
// pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct PlatformProcess;

namespace host_test {

namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

// A child process with its standard output and error collected in the
// background; ended (after `grace_ms` of an end request) when the record goes.
struct Child {
    PlatformProcess* p = nullptr;
    std::string output;
    std::thread reader;
    uint32_t grace_ms = 0;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(grace_ms); }
    bool start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
               const Environment& env, std::string* error);
    bool running();
    // Asks the child to end and ends it at once after `grace` milliseconds
    // (or without a grace); collects the rest of its output.
    void stop(uint32_t grace = 0);
};

// An X server of the test's own (Xvfb), so that no window of another test can
// be taken for the program's. Display numbers are tried from `first` to
// `last`; a lock left by a server that is gone counts as free.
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

}  // namespace host_test
