/*
 * Runs a child process and drains its output on a second thread, which appends to a string under a
 * lock while callers poll copies of it. A start() that succeeds is followed by stop() or wait(),
 * which join the reader before closing the process, because the reader still reads through it.
 * Both then clear the pointer, so a second stop(), such as the destructor's, returns at once,
 * while the collected output stays readable.
 */
#include "host/common/child_program.h"

#include <signal.h>

#include <chrono>
#include <stdexcept>

#include "platform/process.h"

namespace host_test {

bool Child::start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                  const Environment& env, std::string* error) {
    PlatformProcessOptions o;
    o.program = program;
    o.arguments = args;
    o.working_folder = folder.string();
    o.environment = env;
    o.capture_output = true;
    o.capture_errors_too = true;
    p = platform_process_start(o, error);
    if (!p) return false;
    reader_ = std::thread([this] {
        char buffer[4096];
        long n;
        while ((n = platform_process_read(p, buffer, sizeof buffer)) > 0) {
            std::lock_guard<std::mutex> hold(output_lock_);
            output_.append(buffer, (std::size_t)n);
        }
    });
    return true;
}

std::string Child::output_now() {
    std::lock_guard<std::mutex> hold(output_lock_);
    return output_;
}

bool Child::wait_for_output(const std::string& text, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (output_now().find(text) != std::string::npos) return true;
        // Looks once more, because the text can arrive between the search above and the child's
        // end.
        if (!running()) return output_now().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool Child::running() {
    int code = 0;
    return p && platform_process_wait_for(p, 0, &code) == PlatformWaitResult::timed_out;
}

bool Child::stop(uint32_t grace) {
    if (!p) return false;
    int code = 0;
    bool ended = true;
    // With a grace of 0 the condition stops at its first test, so no SIGTERM is sent and the child
    // is killed straight away; a failed signal or a wait that runs out leads to the same kill.
    if (grace == 0 || ::kill(platform_process_id(p), SIGTERM) != 0 ||
        platform_process_wait_for(p, grace, &code) != PlatformWaitResult::exited) {
        ended = false;
        platform_process_kill(p);
        platform_process_wait(p, &code);
    }
    if (reader_.joinable()) reader_.join();
    platform_process_close(p);
    p = nullptr;
    return ended;
}

int Child::wait() {
    int code = -1;
    if (!p) return code;
    if (!platform_process_wait(p, &code)) code = -1;
    if (reader_.joinable()) reader_.join();
    platform_process_close(p);
    p = nullptr;
    return code;
}

int run_child(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder,
              std::string* output, const std::vector<std::pair<std::string, std::string>>& env) {
    Child child;
    std::string error;
    if (!child.start(program, args, folder, env, &error)) throw std::runtime_error("cannot start " + program + ": " + error);
    const int code = child.wait();
    // The reader was joined in wait(); the text is added after what the caller's string already
    // holds.
    output->append(child.output_now());
    return code;
}

}  // namespace host_test
