// Services of neighbouring components that the diagnostics group (dispatch
// tracing, game-start detection, high-level BIOS, vsync acceleration, data
// shards) calls. They are defined by their owners; the text translation, the
// mod runtime and the CD-ROM drive are reached through their ports
// (trace/content_port.h, trace/mods_port.h, trace/device_port.h).
#pragma once

#include "trace/content_port.h"
#include "trace/mods_port.h"
#include "runtime/cpu/cpu_state.h"

#include "runtime/memory/memory.h"  // i_stat, i_mask
#include "trace/rings.h"

extern "C" {

// Execution state shared with the mixed dispatch, the interpreter and precise
// slices: what the guest thread is doing (1 interpreting, 3 translated code on
// behalf of a service), whether a precise slice runs, and the mixed depth.
extern int g_exec_phase;
extern int g_precise_mode;
extern int g_mixed_depth;

// Device schedule: cycles until the next device event that can raise an
// enabled interrupt.
u32 cycles_to_next_event(void);

// Guest memory map: hooked byte store, side-effect-free word read, the
// scratchpad's host storage and the low boot scratch cleared at game start.
void psx_write_byte(u32 address, u32 value);
int psx_peek_word(u32 address, u32* out);
u8* memory_get_scratchpad_ptr(void);
void memory_clear_low_boot_scratch(void);

// Code status of guest RAM.
void dirty_ram_mark_executable_range(u32 address, u32 length);
void dirty_ram_clear_image_baseline(void);
int dirty_ram_text_image_registered(void);

// The parity trace (the host's boot-state capture, the text translation and
// the mod runtime are reached through trace/core_host_view.h,
// trace/content_port.h and trace/mods_port.h).
// Per-dispatch hooks known to be absent (their port entry empty): the dispatch
// trace sets the bit the first time it finds one so, and asks no more after that.
// A filled entry never sets a bit and is called at every dispatch.
enum : u32 { PSX_STANDIN_TEXT_XLATE_ON_DISPATCH = 1u, PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH = 2u };
extern u32 g_dispatch_hook_standins;
typedef u32 (*PsxParityReadFn)(CPUState* ctx, u32 address);
// parity_trace_record: trace/rings.h.

// Per-frame dispatch histories of fixed game sites, kept by the mixed dispatch
// and the interpreter; their JSON is written by the diagnostics.
struct PsxSiteHistoryRecord {
    u32 frame;
    u32 count;
    u64 cycle;
};
struct PsxSiteHistory {
    PsxSiteHistoryRecord ring[32];
    u64 written;        // records written
    u32 cur_count;      // count in the current frame
    u32 cur_frame;      // 0xFFFFFFFF before the first
    u32 max_per_frame;  // largest count in one frame
};
extern PsxSiteHistory g_site_dd954;
extern PsxSiteHistory g_site_dd264;
extern PsxSiteHistory g_site_interp;

}  // extern "C"
