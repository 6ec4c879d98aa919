// State and calls of other parts of the guest core that the interrupt, DMA,
// root-counter and idle layers use: guest memory words, store and MMIO
// counters, the interpreter's resume state, lockstep and precise-slice modes,
// render passes and the code-status marks. Each is defined by its own part.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Guest memory words (physical or virtual addresses, with the store hooks).
u32 psx_read_word(u32 addr);
void psx_write_word(u32 addr, u32 value);
// Host-side store that does not count as a guest store.
void psx_host_write_word(u32 addr, u32 value);
extern u64 g_guest_store_count;   // guest stores so far
extern u64 g_mmio_access_count;   // device-register accesses so far

// Interpreter state read by the exception entry.
extern int g_dirty_interp_active;
extern u32 g_dirty_safe_resume_pc;
extern int g_exec_phase;
extern u32 g_cosim_dirty_pump_site;

// Code status: words loaded as run-time code.
void dirty_ram_mark_executable_range(u32 addr, u32 bytes);

// Lockstep shadow execution and precise slices.
extern int g_ls_suppress_record;
extern int g_precise_mode;
void ls_note_exception_entry(void);

// Mod arenas: the word address a GPU linked-list pointer names.
u32 psx_mod_gpu_dma_resolve_address(u32 addr);

// Data shards: a guest thread switch ends the memoised call being recorded.
void ds_note_thread_switch(void);

// Render passes re-run guest code with time frozen.
extern int g_psx_render_pass_active;

}  // extern "C"
