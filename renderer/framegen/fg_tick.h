// The frame-generation tick: the frame records and their rotation at display
// flips, one generated frame per due time, the end of an interval with the
// kept real frame, and the breaker trip.
#pragma once

#include <cstdint>

uint64_t fg_tick(void* context, uint64_t now_ns);
void fg_rotate();
void fg_present_real();
void fg_trip(const char* reason);
// Ends a pending interval at once, counting it as flushed when frames were left.
void fg_flush_pending();
