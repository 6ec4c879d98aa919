// Test double of the guest machine core's byte read, as the configuration's
// guest view (trace/config_guest_view.h) gives it: a sparse guest memory.
#pragma once

#include <cstdint>

void guest_memory_double_clear();
void guest_memory_double_set(uint32_t addr, uint8_t value);
