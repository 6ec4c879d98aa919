// The MMIO write trace hook records nothing in this system (see mmio_read_hook.cpp).
#include "trace/hooks.h"

extern "C" void debug_server_trace_mmio_write(uint32_t, uint32_t, uint32_t) {}
