#pragma once
// TCP sockets on the loopback interface for the debug server: a listener bound to
// 127.0.0.1, accepted connections, receives with a time-out and whole sends with a time
// limit. Handles are not inherited by child processes; sends never raise SIGPIPE.

#include <cstddef>
#include <cstdint>

using PlatformSocket = intptr_t;
constexpr PlatformSocket kPlatformSocketInvalid = -1;

// Starts and ends the socket library (nothing to do on POSIX; kept for other systems).
bool platform_socket_startup();
void platform_socket_cleanup();

// A listening socket on 127.0.0.1:port (0: an ephemeral port) with address reuse and
// the backlog given. Invalid on failure, with the system error in *error and the step
// that failed ("socket" or "bind"/"listen") in *step.
PlatformSocket platform_socket_listen_loopback(int port, int backlog, int* error, const char** step);
// The port the socket is bound to (0 on failure).
int platform_socket_local_port(PlatformSocket s);
// Waits up to timeout_ms for a connection; invalid when none arrived or on error.
PlatformSocket platform_socket_accept(PlatformSocket listener, int timeout_ms);
// Sets the receive time-out of a connection.
void platform_socket_set_receive_timeout(PlatformSocket s, int timeout_ms);
// Receives up to size bytes: the count, 0 when the peer closed, -1 on error or time-out.
long platform_socket_receive(PlatformSocket s, void* data, size_t size);
// Sends the whole buffer in blocking mode with a per-send time-out of 2000 ms, in pieces
// of at most 1 MiB, calling `each_piece` after each piece, giving up after
// limit_ms. Bytes sent.
size_t platform_socket_send_all(PlatformSocket s, const void* data, size_t length, int limit_ms,
                                void (*each_piece)());
// Shuts the socket down both ways (wakes a thread blocked on it) and closes it.
void platform_socket_close(PlatformSocket s);
// The client side, for tests and tools: a connection to 127.0.0.1:port, invalid on failure.
PlatformSocket platform_socket_connect_loopback(int port);
