// Least stand-ins for the neighbouring subsystems the guest core calls (host
// shell, overlay runtime, mod runtime, diagnostics), each replaced by its own
// subsystem. Defined weak so that the real implementation takes precedence.
#include <cstdio>
#include <cstdlib>

#include "runtime/services/memory_services.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/services/time_services.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Least stand-in for the diagnostics' fatal halt: no debug server and no run
// report yet, so it prints the message and ends the process with exit code 1.
PSX_STANDIN void psx_fatal_halt(const char* message) {
    std::fflush(stdout);
    std::fprintf(stderr, "FATAL: %s\n", message ? message : "");
    std::fflush(stderr);
    std::exit(1);
}

// Least stand-in: the JSON run report is written by the diagnostics, not yet built.
PSX_STANDIN void psx_crash_trace_dump(const char* /*tag*/, const char* /*extra*/) {}

// Least stand-in: unresolved targets are not collected into a ring yet.
PSX_STANDIN void psx_unknown_dispatch_record(u32, u32, u32, u32, u32) {}

// The crash trace's dispatch ring is empty in this system.
PSX_STANDIN u64 crash_trace_dispatch_seq_get(void) { return 0; }
PSX_STANDIN int crash_trace_dispatch_ring_get(u32* /*out*/, int /*max*/) { return 0; }

// Least stand-in: the parity trace is never armed.
PSX_STANDIN int parity_trace_is_armed(void) { return 0; }
PSX_STANDIN void parity_trace_record(u32, u32, u32, u32, u32, PsxParityReader, CPUState*) {}

// Least stand-in: no plug-in registers guest functions.
PSX_STANDIN int g_psx_mod_guest_functions = 0;
PSX_STANDIN int psx_mod_dispatch_guest_function(CPUState* /*ctx*/, u32 /*address*/) { return 0; }

// Least stand-in: there is no plug-in function-entry context to put back.
PSX_STANDIN void mod_runtime_function_entry_context_restore(const PsxModFunctionEntryContext* /*record*/) {}

// Least stand-ins: no overlay module is ever loaded, so there is no shadow
// state to repair and no native overlay code to refuse a thread switch.
PSX_STANDIN int g_call_unit_depth = 0;
PSX_STANDIN void overlay_loader_shadow_scheduler_escape_fixup(void) {}
PSX_STANDIN void overlay_loader_shadow_escape_fixup(u64 /*epoch*/) {}
PSX_STANDIN int overlay_loader_shadow_native_thread_switch_bail(void) { return 0; }

// Least stand-ins: no render pass ever runs (the render-pass engine refuses
// every store it would be handed, code 5, and every read).
PSX_STANDIN int render_pass_store_to(const PsxRenderPassStoreTarget*, u32, u32, u32) { return 5; }
PSX_STANDIN int render_pass_may_read(u32, u32) { return 0; }

// Least stand-ins: no native overlay function runs, so nothing is pending to
// flush and no shadow run watches MMIO.
PSX_STANDIN void (*g_overlay_flush_pending_cycles)(void) = nullptr;
PSX_STANDIN u64 g_shadow_mmio_watch = 0;
PSX_STANDIN u64 g_shadow_mmio_hits = 0;

// Least stand-ins: the diagnostics' watches are never armed and their MMIO
// trace hooks are empty.
PSX_STANDIN int g_ram_read_watch_active = 0;
PSX_STANDIN void debug_server_trace_ram_read_watch(u32, u32) {}
PSX_STANDIN int g_parity_trace_armed = 0;
PSX_STANDIN void parity_trace_note_write(u32, u32, u32) {}
PSX_STANDIN int g_card_data_writes_armed = 0;
PSX_STANDIN int card_data_writes_check(u32, u32, u32) { return 0; }
PSX_STANDIN void debug_server_trace_mmio_read(u32, u32, u32) {}
PSX_STANDIN void debug_server_trace_mmio_write(u32, u32, u32) {}
PSX_STANDIN CPUState* debug_cpu_ptr = nullptr;

// Least stand-ins for the diagnostics: no trace is armed, no event ring is
// kept and no debug server runs.
PSX_STANDIN void device_trace_note(u32, u32) {}
PSX_STANDIN void event_ring_record_aux(u32, u32, u32) {}
PSX_STANDIN void event_ring_record(u32, u32) {}
PSX_STANDIN void debug_server_poll(void) {}

// Least stand-ins for the mod runtime: an empty function-entry context and no
// host-output scope.
PSX_STANDIN void mod_runtime_function_entry_context_save(PsxModFunctionEntryContext* record) {
    if (record) *record = PsxModFunctionEntryContext{};
}
PSX_STANDIN int psx_mod_host_output_scope(void) { return 0; }

}  // extern "C"
