// Kernel bless state shared by the bless check and its bookkeeping.
#pragma once

#include "runtime/cpu/cpu_state.h"

namespace psx_kbless {
extern int kbless_enabled;  // -1 undecided, 0 off, 1 on
extern u32 s_kb_lo, s_kb_span, s_kb_rom_off;  // kernel window in RAM and its ROM offset
extern const u32 (*s_kb_pr)[2];               // active patch ranges
extern u32 s_kb_pr_n;
extern u8 kbless_state[4096];  // 0 unverified, 1 blessed, 2 mismatch
extern u64 kbless_verifies, kbless_native_hits, kbless_mismatches, kbless_invalidations, kbless_patch_skips;
}  // namespace psx_kbless
