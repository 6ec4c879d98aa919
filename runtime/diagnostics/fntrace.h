// Function-entry trace and segment-miss statistics, as the dispatcher feeds them.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

void fntrace_record(CPUState* ctx, u32 target);
// Set when a dispatch's record took more than the recent-dispatch record
// (hooks asked, other records or marks made); the dispatcher clears it.
extern u8 g_fntrace_full_ran;
int fntrace_is_game_started(void);
// The game's entry (0: none known); the start is awaited until a dispatch marks it.
void fntrace_set_game_range(u32 entry, u32 size);
void psx_segment_miss_record_kind(u32 addr, u32 home, u32 ra, u32 sp, u32 frame, u32 kind);

}  // extern "C"
