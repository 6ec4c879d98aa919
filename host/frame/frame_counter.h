// The host frame counter (64-bit): incremented at the start of every host
// frame; diagnostic records keep its low 32 bits.
#pragma once

#include <cstdint>

extern uint64_t s_frame_count;
