// Capture of the guest's console text: a 64 KB ring for the debug services and
// a line-by-line echo on stderr.
#pragma once

#include <cstddef>

#include "runtime/cpu/cpu_state.h"

extern "C" {

void psx_guest_tty_putchar(int ch);
// A byte of the serial console, whose lines end in a lone CR (the console's
// character writer sends LF as CR): a CR ends the line, a LF right after it
// is part of the same line end.
void psx_guest_tty_port_byte(int ch);
// Copies the newest min(len, total, 65536) characters, oldest first; stores the
// running total in *total when given.
size_t psx_guest_tty_snapshot(char* buf, size_t len, u64* total);
void psx_guest_tty_reset(void);

}  // extern "C"
