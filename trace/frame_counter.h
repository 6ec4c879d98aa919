// The frame counter (64-bit): the host increments it at the start of every host
// frame; diagnostic records keep its low 32 bits.
#pragma once

#include <cstdint>

extern uint64_t s_frame_count;

// Its low 32 bits, for callers of C linkage.
extern "C" uint32_t psx_host_frame_number(void);
