// Least stand-ins for core services that later work builds in full (guest
// memory words and counters, dirty-RAM tracking and the interpreter, the function trace, the
// instruction cache, precise slices, precise geometry, high-level BIOS and
// vsync emulation). Each is defined weak so that its real implementation, or a
// test double, takes its place without further edits.
#include "runtime/cpu_step.h"
#include "runtime/cycles.h"
#include "runtime/dirty_ram.h"
#include "runtime/dispatch.h"
#include "runtime/fntrace.h"
#include "runtime/guest_hooks.h"
#include "runtime/guest_services.h"
#include "runtime/interrupts.h"
#include "runtime/memory.h"
#include "runtime/traps.h"

#define PSX_STANDIN __attribute__((weak))

// I_STAT and I_MASK belong to the memory map's storage; until it is linked
// these hold them.
PSX_STANDIN u32 i_stat = 0;
PSX_STANDIN u32 i_mask = 0;

extern "C" {

int g_psx_precise_slice = 0;
PsxBiosHleHook g_psx_bios_hle_hook = nullptr;

// --- Dirty RAM and the mixed dispatch ---------------------------------------
// Least stand-in: no page is ever modified, and without an interpreter the
// mixed dispatch can only run intact translated game code.
PSX_STANDIN int dirty_ram_is_dirty(u32 /*addr*/) { return 0; }
PSX_STANDIN int dirty_ram_text_native_ok(u32 /*addr*/) { return 1; }
PSX_STANDIN int dirty_ram_text_native_ok_ranges_from(const u32* ranges, u32 count) {
    return ranges != nullptr && count != 0;
}
PSX_STANDIN int dirty_ram_text_native_ok_ranges(const u32* ranges, u32 count) {
    return ranges != nullptr && count != 0;
}
PSX_STANDIN int psx_kernel_bless_dispatchable(u32 /*addr*/) { return 1; }
PSX_STANDIN int dirty_ram_dispatch(CPUState* ctx, u32 target, u32 /*stop*/) {
    if (psx_game_text_native_ok(target)) return psx_dispatch_game_compiled(ctx, target);
    return 0;
}

// --- Function trace ----------------------------------------------------------
// Least stand-in: nothing is traced and the game never counts as started.
PSX_STANDIN void fntrace_record(CPUState* /*ctx*/, u32 /*target*/) {}
PSX_STANDIN int fntrace_is_game_started(void) { return 0; }
PSX_STANDIN void psx_segment_miss_record_kind(u32, u32, u32, u32, u32, u32) {}

// --- Instruction cache, precise slices, precise geometry ----------------------
// Least stand-ins: fetches cost nothing extra, slicing never stops a block,
// precise-geometry tracking is never active.
PSX_STANDIN void psx_icache_fetch(CPUState* /*ctx*/, u32 /*address*/) {}
PSX_STANDIN int psx_slice_block_impl(CPUState*, u32, u32, int) { return 0; }
PSX_STANDIN void psx_pgxp_load(CPUState*, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_store(CPUState*, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_alu(CPUState*, u32, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_muldiv(CPUState*, u32, u32, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_cop2(CPUState*, u32, u32, u32) {}

// --- High-level BIOS and vsync emulation --------------------------------------
// Least stand-ins: no tier is ever on, so configuring clears the hook and the
// vsync query is never taken over.
PSX_STANDIN void psx_bios_hle_configure(int /*call_tier*/, int /*boot_tier*/) { g_psx_bios_hle_hook = nullptr; }
PSX_STANDIN int psx_vsync_query_hle_try(CPUState* /*ctx*/, u32 /*address*/) { return 0; }

// --- Guest memory words and counters -----------------------------------------
// Least stand-ins until the memory map is built: word accesses reach RAM only
// (masked into it), and no store or device access is counted.
PSX_STANDIN u64 g_guest_store_count = 0;
PSX_STANDIN u64 g_mmio_access_count = 0;
PSX_STANDIN u32 psx_read_word(u32 addr) {
    u32 p = addr & g_psx_ram_mask & ~3u;
    return (u32)g_psx_ram[p] | ((u32)g_psx_ram[p + 1] << 8) | ((u32)g_psx_ram[p + 2] << 16) |
           ((u32)g_psx_ram[p + 3] << 24);
}
PSX_STANDIN void psx_write_word(u32 addr, u32 value) {
    u32 p = addr & g_psx_ram_mask & ~3u;
    for (u32 i = 0; i < 4; ++i) g_psx_ram[p + i] = (u8)(value >> (8 * i));
}
PSX_STANDIN void psx_host_write_word(u32 addr, u32 value) { psx_write_word(addr, value); }
// Least stand-in until the mod arenas exist: a list pointer names a RAM word.
PSX_STANDIN u32 psx_mod_gpu_dma_resolve_address(u32 addr) { return addr & g_psx_ram_mask & ~3u; }

// --- Interpreter, lockstep, precise slices, render passes ----------------------
// Least stand-ins: the interpreter never runs, lockstep and precise slices are
// off, no render pass runs, and run-time code marks are not kept.
PSX_STANDIN int g_dirty_interp_active = 0;
PSX_STANDIN u32 g_dirty_safe_resume_pc = 0;
PSX_STANDIN int g_exec_phase = 0;
PSX_STANDIN u32 g_cosim_dirty_pump_site = 0;
PSX_STANDIN int g_ls_suppress_record = 0;
PSX_STANDIN int g_precise_mode = 0;
PSX_STANDIN int g_psx_render_pass_active = 0;
PSX_STANDIN void ls_note_exception_entry(void) {}
PSX_STANDIN void dirty_ram_mark_executable_range(u32, u32) {}
// Least stand-in: no data shard is recorded.
PSX_STANDIN void ds_note_thread_switch(void) {}

}  // extern "C"
