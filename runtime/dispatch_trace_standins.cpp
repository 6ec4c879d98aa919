// Least stand-ins for the neighbouring services the diagnostics group calls
// (see dispatch_trace_services.h). Each is weak so that its owner's real
// definition takes its place; the owner deletes the stand-in when it lands.
#include <cstring>

#include "runtime/dispatch_trace_services.h"
#include "runtime/lockstep.h"
#include "runtime/memory.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Execution state: nothing mixes yet.
PSX_STANDIN int g_mixed_depth = 0;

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
