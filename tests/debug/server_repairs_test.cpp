// The debug server's I/O thread under clients that misbehave or come at a bad time:
// a client that trickles its request line, and a request that arrives while a
// command whose client was already answered still runs. The test's thread plays
// the emulation thread and polls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "debug/server/debug_server.h"
#include "platform/socket.h"
#include "server_client.h"

using namespace debug_client;
using Clock = std::chrono::steady_clock;

namespace {

// The "hold" command runs until the test releases it (at most 30 s); the
// count of holds that ended.
std::atomic<bool> g_release{false};
std::atomic<int> g_holds_ended{0};

// Sends bytes and reads the reply until the server closes.
std::string exchange(int p, const std::string& bytes) {
    const PlatformSocket s = platform_socket_connect_loopback(p);
    if (s == kPlatformSocketInvalid) return "(no connection)";
    platform_socket_send_all(s, bytes.data(), bytes.size(), 2000, nullptr);
    std::string reply;
    char buf[4096];
    long n;
    while ((n = platform_socket_receive(s, buf, sizeof buf)) > 0) reply.append(buf, (size_t)n);
    platform_socket_close(s);
    return reply;
}

// Polls as the emulation thread does until `done` is set (bounded).
void poll_until(const std::atomic<bool>& done, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!done && Clock::now() < deadline) {
        debug_server_poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

// The text translation's view, played by the test: "hold" keeps the emulation
// thread in the command until the test releases it.
int text_xlate_debug_json(const char* sub, char* buffer, size_t size) {
    if (sub && std::strcmp(sub, "hold") == 0) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!g_release.exchange(false) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++g_holds_ended;
    }
    return std::snprintf(buffer, size, "{\"view\":\"%s\"}", sub ? sub : "");
}

// The whole request line has one deadline from the accept: a client sending a byte a
// second is closed without a reply after about 5 s, while it still sends (a deadline
// renewed by each byte would never close it), and the next client, queued behind it,
// is served after it.
TEST(DebugServerRepairs, TricklingClientIsClosedAtTheLineDeadline) {
    const int p = port();
    std::atomic<bool> slow_done{false}, fast_done{false}, slow_queued{false};
    std::string slow_reply;
    bool slow_closed = false;
    size_t slow_sent = 0;
    double slow_closed_after = -1, fast_answered_after = -1;
    const auto start = Clock::now();
    // The line never completes within the 60 bytes (a stuck guard of about a minute).
    const std::string line = "{\"cmd\":\"frame\",\"id\":1,\"pad\":\"" + std::string(96, 'x');
    std::thread slow([&] {
        const PlatformSocket s = platform_socket_connect_loopback(p);
        slow_queued = true;  // its connection is ahead of the fast one's in the accept queue
        if (s == kPlatformSocketInvalid) {
            ADD_FAILURE() << "no connection";
            slow_done = true;
            return;
        }
        platform_socket_set_receive_timeout(s, 1000);
        // One byte a second; a receive of 0 (or a refused send) is the server's close.
        for (; slow_sent < 60; ++slow_sent) {
            if (platform_socket_send_all(s, line.data() + slow_sent, 1, 1000, nullptr) != 1) {
                slow_closed = true;
                break;
            }
            char buf[256];
            const long n = platform_socket_receive(s, buf, sizeof buf);
            if (n > 0) slow_reply.append(buf, (size_t)n);
            if (n >= 0) {
                slow_closed = n == 0;
                break;
            }
        }
        slow_closed_after = std::chrono::duration<double>(Clock::now() - start).count();
        platform_socket_close(s);
        slow_done = true;
    });
    std::thread fast([&] {
        while (!slow_queued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string r = exchange(p, "{\"cmd\":\"frame\",\"id\":2}\n");
        fast_answered_after = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_EQ(r.substr(0, 18), "{\"id\":2,\"ok\":true,") << r;
        fast_done = true;
    });
    poll_until(fast_done, 120);
    poll_until(slow_done, 120);
    if (!fast_done || !slow_done) {
        // The threads still use this frame: the process ends here.
        std::fprintf(stderr, "stuck: the clients' ends did not come in 120 s (fast %d, slow %d)\n", (int)fast_done,
                     (int)slow_done);
        std::_Exit(1);
    }
    fast.join();
    slow.join();
    EXPECT_TRUE(slow_reply.empty()) << slow_reply;
    EXPECT_TRUE(slow_closed) << "the server closed the trickling client while it still sent (" << slow_sent
                             << " bytes sent)";
    EXPECT_GE(slow_closed_after, 4.5) << "not before the deadline";
    EXPECT_GE(fast_answered_after, 4.5) << "the next client is served after the trickling one";
}

// A request that arrives while a command runs whose client was answered "command still
// running" gets its own reply or the busy reply, never a closed connection: the late
// command's end (here within the next request's wait) does not drop it. The held
// command ends when released, and the reply time-out is long enough for a slow
// machine to take a request in time.
TEST(DebugServerRepairs, RequestAfterAStillRunningReplyIsAnswered) {
    const int p = port();
    debug_server_set_reply_timeout_ms(1000);
    for (int round = 0; round < 10; ++round) {
        std::atomic<bool> done{false};
        std::string first, next, after;
        const int ended = g_holds_ended.load();
        std::thread a([&] {
            first = exchange(p, "{\"cmd\":\"xlate\",\"id\":1,\"sub\":\"hold\"}\n");
            // The held command ends while the next request waits for it.
            std::thread release([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                g_release = true;
            });
            next = exchange(p, "{\"cmd\":\"frame\",\"id\":2}\n");
            release.join();
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (g_holds_ended.load() == ended && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            after = exchange(p, "{\"cmd\":\"frame\",\"id\":3}\n");
            done = true;
        });
        poll_until(done, 60);
        a.join();
        EXPECT_EQ(first, "{\"ok\":false,\"err\":\"command still running\"}\n") << round;
        const bool own = next.rfind("{\"id\":2,\"ok\":true,\"frame\":", 0) == 0;
        const bool busy = next == "{\"ok\":false,\"err\":\"emu busy or frozen\"}\n";
        EXPECT_TRUE(own || busy) << round << ": " << (next.empty() ? "(closed without a reply)" : next);
        EXPECT_EQ(after.substr(0, 18), "{\"id\":3,\"ok\":true,") << round << ": " << after;
    }
    debug_server_set_reply_timeout_ms(31000);
}
