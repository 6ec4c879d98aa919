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
// and the audio trace's entries are declared here rather than through
// trace/rings.h, whose <atomic> the core's files do not take in.
int parity_trace_is_armed(void);
typedef u32 (*PsxParityReader)(CPUState* ctx, u32 address);
void parity_trace_record(u32 kind, u32 value, u32 a, u32 b, u32 extra, PsxParityReader reader, CPUState* ctx);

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

extern "C" void device_trace_note(u32 line, u32 tag);
// Diagnostics: the GPU timeline (linked-list walks) and the audio trace (SPU DMA blocks).
void gpu_timeline_note(int kind, int32_t a, int32_t b);
void audio_trace_event(int kind, uint32_t a, uint32_t b);

// The host shell's poll points and the determinism self-check: trace/core_host_view.h.
