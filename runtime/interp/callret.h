// The interpreter's call/return watch: calls whose site lies in [lo, hi) are
// recorded at the call and completed at their return.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern u32 g_callret_lo, g_callret_hi;
extern u64 g_callret_seq;
// One watched call (96 bytes): written at the call and completed at its return.
struct PsxCallRetRecord {
    u64 cycle;
    u32 frame, site_pc, target;
    u32 sp_before, ra_before, s0_before, s3_before;
    u32 code;
    u32 pc_after, ra_after, sp_after, s0_after, s3_after, v0_after;
    u32 bail, rfe_pending, escape_reason, in_exception;
    u32 d_static_hits, d_blocks_run, d_freeze;
    u32 func_addr;
};
constexpr u32 kPsxCallRetRingSize = 64;
// The call ring (record n at n mod 64; g_callret_seq counts them).
const PsxCallRetRecord* callret_ring(void);

}  // extern "C"
