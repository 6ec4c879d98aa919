// Guest TTY capture.
#include "runtime/diagnostics/tty.h"

#include <cstdio>

namespace {

// Position n of the character stream sits at index n % kRing, so the running total alone places
// both the next write and the oldest kept character.
constexpr u32 kRing = 65536;
constexpr u32 kLineMax = 256;

char s_guest_tty_ring[kRing];
u64 s_guest_tty_total = 0;
// One byte beyond kLineMax leaves room for the terminator of a full line.
char s_guest_tty_line[kLineMax + 1];
u32 s_guest_tty_line_len = 0;
bool s_port_after_cr = false;

}  // namespace

extern "C" {

void psx_guest_tty_putchar(int ch) {
    const char c = (char)ch;
    s_guest_tty_ring[s_guest_tty_total % kRing] = c;
    ++s_guest_tty_total;
    // A full line is echoed without waiting for its newline, and the character that found it full
    // opens the next line.
    if (c == '\n' || s_guest_tty_line_len >= kLineMax) {
        s_guest_tty_line[s_guest_tty_line_len] = '\0';
        std::fprintf(stderr, "tty: %s\n", s_guest_tty_line);
        s_guest_tty_line_len = 0;
        if (c != '\n' && c != '\r') s_guest_tty_line[s_guest_tty_line_len++] = c;
        return;
    }
    if (c != '\r') s_guest_tty_line[s_guest_tty_line_len++] = c;
}

void psx_guest_tty_port_byte(int ch) {
    const char c = (char)ch;
    const bool after_cr = s_port_after_cr;
    s_port_after_cr = c == '\r';
    if (c == '\n' && after_cr) return;
    psx_guest_tty_putchar(c == '\r' ? '\n' : ch);
}

size_t psx_guest_tty_snapshot(char* buf, size_t len, u64* total) {
    if (total) *total = s_guest_tty_total;
    u64 n = len;
    if (n > s_guest_tty_total) n = s_guest_tty_total;
    if (n > kRing) n = kRing;
    // A null buffer still yields the count that would be copied.
    if (!buf || n == 0) return (size_t)n;
    // After 70000 characters, a len of 100 starts at 69900, ring index 4364.
    u64 start = s_guest_tty_total - n;
    for (u64 i = 0; i < n; ++i) buf[i] = s_guest_tty_ring[(start + i) % kRing];
    return (size_t)n;
}

void psx_guest_tty_reset(void) {
    s_guest_tty_total = 0;
    s_guest_tty_line_len = 0;
    s_port_after_cr = false;
}

}  // extern "C"
