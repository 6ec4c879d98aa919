// The control table: the calls the machine core, the renderer and the crash
// handling make into the debug server, and those the core and the renderer make
// into the crash handling, which sit on floors above them. The crash handling
// fills its entries when it is linked in (and again as the freeze heartbeat
// starts), the server its own as it starts; until then, and in a
// program without it, every entry is empty: the poll and the pause-wait do
// nothing, no crash dump or diagnostics file is written, the renderer's
// present feeds no image ring, and the fatal halt prints its reason and ends
// the program.
#pragma once

#include <cstddef>
#include <cstdint>

struct TraceControl {
    // Runs one pending debug request. May be null.
    void (*poll)();
    // Holds the emulation thread while the debug server has it paused. May be null.
    void (*wait_if_paused)();
    // Reports the reason and ends the emulation; never returns. May be null.
    void (*fatal_halt)(const char* reason);
    // Writes the crash report under `tag` without ending the program. May be null.
    void (*crash_dump)(const char* tag, const char* extra);
    // Writes `length` bytes of `text` as the diagnostics file `name` (choosing the
    // default diagnostics folder when none is chosen yet); true when written. May be null.
    bool (*diagnostics_file)(const char* name, const char* text, std::size_t length);
    // The present image ring the renderer feeds: non-zero while the debug
    // server listens and the ring accepts; the thumbnail width for a window of
    // that size (0: none); one image of 0x??RRGGBB pixels (`stride` in pixels).
    // May be null (0, 0, nothing fed).
    int (*present_ring_accepting)();
    int (*present_ring_thumb_w)(int width, int height);
    void (*present_ring_feed_argb)(int32_t frame, const uint32_t* pixels, int width, int height, int stride);
    // The debug server's status (listening, port, last start-up error; each
    // pointer may be null) and its shutdown, which the crash handling's fatal
    // halt and exit read. Filled as the server starts. May be null (not
    // listening: 0, 0, 0; nothing to shut).
    void (*server_status)(int* listening, int* port, int* last_error);
    void (*server_shutdown)();
};

// The height of the present image ring's thumbnails, in rows.
constexpr int kPresentThumbHeight = 120;

extern TraceControl g_trace_control;

inline void trace_poll() {
    if (g_trace_control.poll) g_trace_control.poll();
}
inline void trace_wait_if_paused() {
    if (g_trace_control.wait_if_paused) g_trace_control.wait_if_paused();
}
inline void trace_crash_dump(const char* tag, const char* extra) {
    if (g_trace_control.crash_dump) g_trace_control.crash_dump(tag, extra);
}
inline bool trace_diagnostics_file(const char* name, const char* text, std::size_t length) {
    return g_trace_control.diagnostics_file && g_trace_control.diagnostics_file(name, text, length);
}
// The fatal halt entry; without one (or should it return), "FATAL: <reason>" goes
// to the standard error and the program ends with status 1.
[[noreturn]] void trace_fatal_halt(const char* reason);
inline void trace_server_status(int* listening, int* port, int* last_error) {
    if (g_trace_control.server_status) return g_trace_control.server_status(listening, port, last_error);
    if (listening) *listening = 0;
    if (port) *port = 0;
    if (last_error) *last_error = 0;
}
inline void trace_server_shutdown() {
    if (g_trace_control.server_shutdown) g_trace_control.server_shutdown();
}
inline int trace_present_ring_accepting() {
    return g_trace_control.present_ring_accepting ? g_trace_control.present_ring_accepting() : 0;
}
inline int trace_present_ring_thumb_w(int width, int height) {
    return g_trace_control.present_ring_thumb_w ? g_trace_control.present_ring_thumb_w(width, height) : 0;
}
inline void trace_present_ring_feed_argb(int32_t frame, const uint32_t* pixels, int width, int height, int stride) {
    if (g_trace_control.present_ring_feed_argb) g_trace_control.present_ring_feed_argb(frame, pixels, width, height, stride);
}
