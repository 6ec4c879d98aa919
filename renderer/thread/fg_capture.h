// Frame generation's capture in the executor: copies of a real frame's
// records, one raw primitive per triangle with its screen and 3D source
// positions, the display buffers the game draws into, and the executor's
// side of a real present while frame generation is on.
#pragma once

#include <cstdint>

#include "renderer/thread/rt_ring.h"

// Captures one record before it executes (frame generation on).
void fg_capture_record(const RtRecordHeader* header, const void* payload);
// A real present with frame generation on: 0 when it goes ahead as a plain
// present, 1 when it is dropped, 2 when an interval started (presented here).
int fg_capture_present(uint16_t op, const void* payload, uint32_t payload_bytes, int stale, uint64_t t0_ns);
// Whether an op is captured.
bool fg_captured_op(uint16_t op);
