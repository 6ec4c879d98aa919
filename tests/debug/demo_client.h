// The demo tests' debug-server client, run on a thread of the child that plays
// the demo: one request line on a fresh loopback connection, a reply saved for
// the parent to read, and the wait for the demo's verdict word.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/socket.h"

namespace demo_client {

inline std::string request(int port, const std::string& line) {
    const PlatformSocket s = platform_socket_connect_loopback(port);
    if (s == kPlatformSocketInvalid) return "";
    const std::string bytes = line + "\n";
    platform_socket_send_all(s, bytes.data(), bytes.size(), 2000, nullptr);
    std::string reply;
    char buf[4096];
    long n;
    while ((n = platform_socket_receive(s, buf, sizeof buf)) > 0) reply.append(buf, (size_t)n);
    platform_socket_close(s);
    return reply;
}

inline void save(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// Until the verdict word at 0x801A0060 is written; bounded: a run that does not
// get there in time ends here with 97.
inline void wait_for_verdict(int port) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const std::string verdict_request = R"J({"cmd":"read_ram","id":1,"addr":"801A0060","len":4})J";
    for (;;) {
        const std::string r = request(port, verdict_request);
        if (!r.empty() && r.find("\"hex\":\"00000000\"") == std::string::npos) return;
        if (std::chrono::steady_clock::now() > deadline) std::_Exit(97);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace demo_client
