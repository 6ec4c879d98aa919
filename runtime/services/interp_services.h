// What the interpreter, the mixed dispatch and the precise slices call in other
// components (interrupt controller, device schedule, instruction cache, overlay
// runtime, mod runtime, function trace, debug server, widescreen state). The
// overlay runtime, the mod runtime and the widescreen layer are reached through
// their ports (trace/overlay_port.h, trace/mods_port.h, trace/widescreen_port.h).
#pragma once

#include "runtime/cpu/cpu_state.h"
// The overlay runtime and the mod runtime's plug-in hooks (counts of registered
// hooks; 0 = skip the calls) are reached through their ports.
#include "trace/mods_port.h"
#include "trace/overlay_port.h"
// The widescreen layer (GPU core): the interpreter asks its site entries only
// while g_psx_ws_interp_sites is non-zero, which the layer sets while any site
// table is loaded or an automatic hook is on.
#include "trace/widescreen_port.h"

extern "C" {

// Interrupt controller (its registers are storage of the memory map) and the
// device schedule.
extern u32 i_stat;  // interrupt status, bits 0-10
extern u32 i_mask;  // interrupt mask, bits 0-10
int psx_interrupts_checked_at_current_cycle(u32 pc);
u32 cycles_to_next_event(void);

// The BIOS ROM image (512 KB) of the memory map.
u8* memory_get_bios_rom_ptr(void);

// Instruction cache model: -1 undecided, 0 off, 1 on; 256 lines x 4 tag words.
extern int g_psx_icache_active;
extern u32 g_psx_icache_tv[1024];
void psx_icache_fetch_miss(CPUState* ctx, u32 address);

// Function trace and segment misses. fntrace_maybe_mark_game_started acts only
// while g_fntrace_game_start_awaited is set (the game's entry is known and the
// game has not started), so a caller may skip the call while it is clear.
extern int g_fntrace_game_start_awaited;
void fntrace_maybe_mark_game_started(CPUState* ctx, u32 target);
u32 psx_segment_miss_note(u32 addr, int (*test)(u32), u32 ra, u32 sp, u32 frame);

// Precise geometry: the hooks of guest_hooks.h are called only while tracking
// is active.
extern int g_pgxp_active;

}  // extern "C"
