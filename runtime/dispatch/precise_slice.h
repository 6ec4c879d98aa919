// Precise slices: a translated block within reach of the next device event is
// interpreted instruction by instruction so that an interrupt is taken at the
// exact instruction boundary.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern u64 g_slice_fired;
extern u64 g_slice_irq_taken;
// The last slice's end: the instructions it committed, I_STAT, I_MASK and SR
// as it ended, and whether an interrupt was deliverable as it began.
extern u32 g_slice_last_committed, g_slice_last_istat, g_slice_last_imask, g_slice_last_sr;
extern u32 g_slice_entry_deliverable;

// Diagnostics of the last slice.
struct PreciseSliceDiag {
    u32 irq_at_entry;
    u32 block, first_pc, first_word;
    u32 irq_istat_imask, irq_sr, irq_resume_pc;
    u32 exit_pc, exit_reason, exit_iteration, exit_wanted;
    u32 exit_dispatchable, exit_dirty, exit_in_text;
};
extern PreciseSliceDiag g_slice_diag;

const char* psx_precise_slice_init_from_env(void);
int psx_slice_block_impl(CPUState* ctx, u32 block_pc, u32 insn_count, int force);

}  // extern "C"
