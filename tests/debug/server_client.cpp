/*
 * Runs a request against the debug server from two threads: the caller's thread polls as the
 * emulation thread while a short-lived client thread connects, sends the bytes and reads up to the
 * close. The port and the diagnostics folder are function-local statics, so the first call in a
 * process fixes both and later calls get the same values. start_with_cpu sets the folder before it
 * starts the server and hands the CPU over last.
 */
#include "server_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/commands/trace_hooks.h"
#include "platform/socket.h"
#include "runtime/memory/memory.h"
#include "tests/common/process_folder.h"

namespace debug_client {

int port() {
    static const int p = [] {
        EXPECT_TRUE(debug_server_init(0));
        int listening = 0, port = 0;
        debug_server_get_status(&listening, &port, nullptr);
        EXPECT_EQ(listening, 1);
        return port;
    }();
    return p;
}

std::string exchange_raw(const std::string& bytes, bool poll, bool close_early) {
    std::atomic<bool> done{false};
    std::string reply;
    // Read before the client thread exists, so a first call starts the server on the polling
    // thread.
    const int p = port();
    std::thread client([&] {
        const PlatformSocket s = platform_socket_connect_loopback(p);
        if (s == kPlatformSocketInvalid) {
            done = true;
            return;
        }
        platform_socket_send_all(s, bytes.data(), bytes.size(), 2000, nullptr);
        if (!close_early) {
            char buf[4096];
            long n;
            while ((n = platform_socket_receive(s, buf, sizeof buf)) > 0) reply.append(buf, (size_t)n);
        }
        platform_socket_close(s);
        done = true;
    });
    // Bounded: the server answers every request within its time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        if (poll) debug_server_poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The deadline bounds only the polling. The join is what orders the client's appends to reply
    // before the return.
    client.join();
    return reply;
}

std::string ask(const std::string& line) { return exchange_raw(line + "\n"); }

const std::filesystem::path& diagnostics_folder(const char* prefix) {
    // The prefix counts at the first call only; a later call with another one gets the first
    // folder.
    static const std::filesystem::path f = [prefix] {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path p = test_folders::process_folder(std::filesystem::current_path().string(),
                                                               std::string(prefix) + (info ? info->name() : "any"));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        EXPECT_TRUE(diagnostics_set_folder(p.c_str()));
        return p;
    }();
    return f;
}

void start_with_cpu(const char* prefix, CPUState* cpu) {
    diagnostics_folder(prefix);
    port();
    cpu->read32 = psx_read_word;
    debug_server_set_cpu(cpu);
}

}  // namespace debug_client
