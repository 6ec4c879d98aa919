// Least stand-ins for the neighbouring services the diagnostics group calls
// (see dispatch_trace_services.h). Each is weak so that its owner's real
// definition takes its place; the owner deletes the stand-in when it lands.
#include <cstring>

#include "runtime/dispatch_trace_services.h"
#include "runtime/lockstep.h"
#include "runtime/memory.h"

#define PSX_STANDIN __attribute__((weak))

namespace {
u8 s_scratchpad_standin[0x400];
}

// Least stand-ins: no CD-ROM drive yet, so no load runs and no interrupt is due.
PSX_STANDIN int cdrom_load_in_progress() { return 0; }
PSX_STANDIN u32 cdrom_cycles_to_irq(u32) { return 0xFFFFFFFFu; }
PSX_STANDIN int cdrom_notify_game_started() { return 0; }

extern "C" {

PSX_STANDIN u32 i_stat = 0;
PSX_STANDIN u32 i_mask = 0;

// Execution state: nothing interprets, slices or mixes yet.
PSX_STANDIN int g_exec_phase = 0;
PSX_STANDIN int g_precise_mode = 0;
PSX_STANDIN int g_mixed_depth = 0;

// Least stand-in: no device schedules events yet.
PSX_STANDIN u32 cycles_to_next_event(void) { return 0xFFFFFFFFu; }

// Least stand-ins of the memory map: RAM through the runtime's buffer, a
// private scratchpad, nothing else reachable.
PSX_STANDIN void psx_write_byte(u32 address, u32 value) {
    u32 p = address & 0x1FFFFFFFu;
    if (p < 0x800000u)
        g_psx_ram[p & g_psx_ram_mask] = (u8)value;
    else if (p - 0x1F800000u < 0x400u)
        s_scratchpad_standin[p - 0x1F800000u] = (u8)value;
}
PSX_STANDIN int psx_peek_word(u32 address, u32* out) {
    if (address >= 0xC0000000u || (address & 3u) != 0) return 0;
    u32 p = address & 0x1FFFFFFCu;
    const u8* src;
    if (p < 0x800000u)
        src = g_psx_ram + (p & g_psx_ram_mask);
    else if (p - 0x1F800000u <= 0x3FCu)
        src = s_scratchpad_standin + (p - 0x1F800000u);
    else
        return 0;
    if (out) std::memcpy(out, src, 4);
    return 1;
}
PSX_STANDIN u8* memory_get_scratchpad_ptr(void) { return s_scratchpad_standin; }
PSX_STANDIN void memory_clear_low_boot_scratch(void) { std::memset(g_psx_ram, 0, 16); }

// Least stand-ins: no code status is tracked and no text image is registered.
PSX_STANDIN void dirty_ram_mark_executable_range(u32, u32) {}
PSX_STANDIN void dirty_ram_clear_image_baseline(void) {}
PSX_STANDIN int dirty_ram_text_image_registered(void) { return 0; }

// Least stand-ins: no boot-state capture is ever requested, no text
// translation, mod plan or parity trace is active.
PSX_STANDIN void boot_state_trigger_capture(CPUState*) {}
PSX_STANDIN void text_xlate_on_dispatch(CPUState*, u32) {}
PSX_STANDIN void mod_runtime_on_dispatch(u32) {}
PSX_STANDIN void parity_trace_record(u32, u32, u32, u32, u32, PsxParityReadFn, CPUState*) {}

// Least stand-ins: nothing feeds the fixed-site histories yet.
PSX_STANDIN PsxSiteHistory g_site_dd954 = {{}, 0, 0, 0xFFFFFFFFu, 0};
PSX_STANDIN PsxSiteHistory g_site_dd264 = {{}, 0, 0, 0xFFFFFFFFu, 0};
PSX_STANDIN PsxSiteHistory g_site_interp = {{}, 0, 0, 0xFFFFFFFFu, 0};

// Least stand-ins of the interpreter: without it every replayed instruction
// is reported as unsupported, so a lockstep replay stops at once.
PSX_STANDIN u8 g_unsupported_seen = 0;
PSX_STANDIN u32 g_unsupported_pc = 0;
PSX_STANDIN u32 g_unsupported_insn = 0;
PSX_STANDIN const char* g_unsupported_reason = nullptr;
PSX_STANDIN u32 fetch_word(u32 addr) {
    u32 v;
    std::memcpy(&v, g_psx_ram + (addr & 0x1FFFFFFCu & g_psx_ram_mask), 4);
    return v;
}
PSX_STANDIN int exec_one_fetched(CPUState* ctx, u32 pc, u32 word, u32* next) {
    *next = pc + 4;
    g_unsupported_seen = 1;
    g_unsupported_pc = pc;
    g_unsupported_insn = word;
    g_unsupported_reason = "primary opcode";
    ctx->pc = pc + 4;
    return 1;
}

}  // extern "C"
