// What the guest core calls in neighbouring subsystems (host shell, overlay
// runtime, mod runtime, diagnostics). The overlay runtime and the mod runtime
// are reached through their ports (trace/overlay_port.h, trace/mods_port.h).
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "trace/mods_port.h"
#include "trace/overlay_port.h"

extern "C" {

// Diagnostics (the fatal halt and the crash dump go through trace/control.h):
// psx_unknown_dispatch_record and the crash trace's dispatch ring are
// trace/hooks.h's. The parity trace's, the device trace's, the GPU timeline's
// and the audio trace's entries are trace/rings.h's, which the files that
// record them include (through runtime/services/memory_services.h and
// runtime/services/dispatch_trace_services.h); this header does not, so that
// the core's files without a record keep out its <atomic>.

// Mod runtime and plug-ins (reached through trace/mods_port.h): the hook
// context saved around an exception.
struct PsxModFunctionEntryContext {
    int active_hooks;
    void* plugin;
    CPUState* cpu;
    int host_output;
};
// Defined by the plug-ins; the core and the render passes reach them through
// trace/mods_port.h.
void mod_runtime_function_entry_context_save(PsxModFunctionEntryContext* record);
void mod_runtime_function_entry_context_restore(const PsxModFunctionEntryContext* record);

}  // extern "C"

// The frame counter's low 32 bits that stamp diagnostic records,
// psx_host_frame_number.
#include "trace/frame_counter.h"
// Diagnostics: the device event ring (event_ring_record, event_ring_record_aux:
// the same with a value; the debug server's poll goes through trace/control.h).
#include "trace/event_ring.h"
#include "trace/hooks.h"

// The host shell's poll points and the determinism self-check: trace/core_host_view.h.
