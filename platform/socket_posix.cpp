// TCP sockets on POSIX (see socket.h).
#include "platform/socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us. A value of 0
// means no time-out.
void set_timeout(int fd, int option, int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

}  // namespace

bool platform_socket_startup() { return true; }
void platform_socket_cleanup() {}

PlatformSocket platform_socket_listen_loopback(int port, int backlog, int* error, const char** step) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = errno;
        if (step) *step = "socket";
        return kPlatformSocketInvalid;
    }
    const int one = 1;
    // Must come before bind to have effect; it lets a restarted server take its port again while
    // old connections linger.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in a = loopback(port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // errno is saved before close, which may change it.
        if (error) *error = errno;
        if (step) *step = "bind";
        close(fd);
        return kPlatformSocketInvalid;
    }
    if (listen(fd, backlog) != 0) {
        if (error) *error = errno;
        if (step) *step = "listen";
        close(fd);
        return kPlatformSocketInvalid;
    }
    return fd;
}

int platform_socket_local_port(PlatformSocket s) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&a), &n) != 0) return 0;
    return ntohs(a.sin_port);
}

PlatformSocket platform_socket_accept(PlatformSocket listener, int timeout_ms) {
    pollfd p{static_cast<int>(listener), POLLIN, 0};
    // A signal that interrupts the poll also ends the wait as "no connection".
    if (poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLIN)) return kPlatformSocketInvalid;
    const int fd = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
    return fd < 0 ? kPlatformSocketInvalid : fd;
}

void platform_socket_set_receive_timeout(PlatformSocket s, int timeout_ms) {
    set_timeout(static_cast<int>(s), SO_RCVTIMEO, timeout_ms);
}

long platform_socket_receive(PlatformSocket s, void* data, size_t size) {
    for (;;) {
        const ssize_t n = recv(static_cast<int>(s), data, size, 0);
        // Only an interrupted call is retried; an expired time-out returns -1 like other errors.
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

size_t platform_socket_send_all(PlatformSocket s, const void* data, size_t length, int limit_ms,
                                void (*each_piece)()) {
    const int fd = static_cast<int>(s);
    const int flags = fcntl(fd, F_GETFL);
    // Blocking mode makes send wait for buffer space. The old flags are put back at the end, but
    // the send time-out stays on the socket.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    set_timeout(fd, SO_SNDTIMEO, 2000);
    const auto start = std::chrono::steady_clock::now();
    const char* p = static_cast<const char*>(data);
    size_t sent = 0;
    while (sent < length) {
        const size_t piece = std::min<size_t>(length - sent, 1u << 20);
        // The kernel may take less than the piece offered, so progress follows n. MSG_NOSIGNAL
        // turns a closed peer into an error result.
        const ssize_t n = send(fd, p + sent, piece, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
        if (each_piece) each_piece();
        // Checked after a piece, so even a limit of 0 tries one, and a slow send can overrun the
        // limit.
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(limit_ms)) break;
    }
    if (flags >= 0) fcntl(fd, F_SETFL, flags);
    return sent;
}

void platform_socket_close(PlatformSocket s) {
    if (s == kPlatformSocketInvalid) return;
    shutdown(static_cast<int>(s), SHUT_RDWR);
    close(static_cast<int>(s));
}

PlatformSocket platform_socket_connect_loopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return kPlatformSocketInvalid;
    const sockaddr_in a = loopback(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return kPlatformSocketInvalid;
    }
    return fd;
}
