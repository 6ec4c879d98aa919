// The MMIO write trace hook records nothing in this system (see mmio_trace_hooks.cpp).
#include "debug/recorders/trace_hooks.h"

extern "C" void debug_server_trace_mmio_write(u32, u32, u32) {}
