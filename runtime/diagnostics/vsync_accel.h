// Acceleration of the graphics library's vertical-blank query: the routine's
// path for argument -1 runs as host code with the translated routine's result
// and timing, and during disc loads from listed sites the guest clock first
// jumps to the next device event.
#pragma once

#include <cstddef>

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/guest_hooks.h"

extern "C" {

// Guest address of the accelerated routine (0: none configured); read by the
// dispatcher, which asks psx_vsync_query_hle_try only for that address.
extern u32 g_vsync_query_func;

void psx_vsync_query_hle_configure(u32 func, u32 counter, u32 gpustat_ptr, u32 timer1_ptr, u32 timer1_cache);
int psx_vsync_query_hle_enter(CPUState* ctx, u32 entry, u32 counter, u32 gpustat_ptr, u32 timer1_ptr,
                              u32 timer1_cache);
void psx_vsync_query_hle_set_enabled(int on);
void psx_vsync_query_hle_set_horizon_enabled(int on);
void psx_vsync_query_hle_set_extra_horizon_enabled(int on);
void psx_vsync_query_hle_set_horizon_any(int on);
void psx_vsync_query_hle_add_event_horizon_site(u32 pc);
void psx_vsync_query_hle_add_extra_event_horizon_site(u32 pc);
size_t psx_vsync_query_hle_stats_json(char* buf, size_t size);
void psx_vsync_query_hle_horizon_totals(u64* hits, u64* cycles);

}  // extern "C"
