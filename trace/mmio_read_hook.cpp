// The MMIO read trace hook of the 8-, 16- and 32-bit MMIO paths records nothing in
// this system, and the paths call it only while g_mmio_trace_armed is set. The
// read and write hooks are units of their own, so that a program may put its own
// recorder in place of either (and arm the word).
#include "trace/hooks.h"

extern "C" void debug_server_trace_mmio_read(uint32_t, uint32_t, uint32_t) {}
