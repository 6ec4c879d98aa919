// Load acceleration: while the game reads the disc for more than three frames
// the host frame stops pacing to the wall clock (or paces at a multiple) and
// presents one frame in 30; acceleration lasts a few release frames after the
// load ends. Also the ring of load transitions for diagnostics.
#pragma once

#include <cstdint>

#include "trace/host_records.h"

extern int32_t g_turbo_loads_enabled;          // default 0
extern int32_t g_turbo_load_release_frames;    // default 6
extern int32_t g_turbo_load_wall_multiplier;   // default 0
extern uint64_t g_turbo_loads_frames;          // accelerated frames so far

// LoadTransitionRecord (trace/host_records.h, which the debug commands read).

// One frame of the state machine: `loading` this frame, `blocked` when netplay
// or the self-check resimulation forbids acceleration. Returns whether the
// frame is accelerated (before the boot turbo is added).
bool load_acceleration_step(bool loading, bool blocked);
// The host frame's step: reads the CD-ROM state, appends a transition record
// when (read active, loading, accelerated) changes, returns A.
bool load_acceleration_frame(uint32_t frame, uint32_t now_ms);
void load_acceleration_reset();

uint64_t load_transition_total();
bool load_transition_get(uint64_t index, LoadTransitionRecord* out);
