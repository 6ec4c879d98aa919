// Runs a program as a child process for the host tests: an argument vector (no
// shell), a working folder and extra environment; standard output and standard
// error are collected together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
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
// The output grows on the reader thread: it is read only through output_now(),
// which copies it under the lock.
class Child {
public:
    PlatformProcess* p = nullptr;
    uint32_t grace_ms = 0;
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(grace_ms); }
    bool start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
               const Environment& env, std::string* error);
    bool running();
    // The output collected so far, safe to call while the child runs.
    std::string output_now();
    // Waits up to `seconds` for `text` in the output; false when the child
    // ended or the time passed first.
    bool wait_for_output(const std::string& text, int seconds);
    // Asks the child to end and ends it at once after `grace` milliseconds
    // (or without a grace); collects the rest of its output. True when it
    // ended by itself within the grace.
    bool stop(uint32_t grace = 0);
    // Waits for the child to end and collects its output: the exit code (-1
    // when it could not be read).
    int wait();

private:
    std::string output_;
    std::mutex output_lock_;
    std::thread reader_;
};

// Returns the exit code (-1 when it could not be read); throws when the program
// cannot be started.
int run_child(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder,
              std::string* output, const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace host_test
