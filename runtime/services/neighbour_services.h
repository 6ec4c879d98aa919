// What the guest core calls in neighbouring subsystems (host shell, overlay
// runtime, mod runtime, diagnostics). Until those subsystems exist the least
// stand-ins in neighbour_standins.cpp serve these calls.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Diagnostics (the fatal halt and the crash dump go through trace/control.h).
void psx_unknown_dispatch_record(u32 target, u32 key, u32 ra, u32 a0, u32 a1);
u64 crash_trace_dispatch_seq_get(void);
int crash_trace_dispatch_ring_get(u32* out, int max);
int parity_trace_is_armed(void);
typedef u32 (*PsxParityReader)(CPUState* ctx, u32 address);
void parity_trace_record(u32 kind, u32 value, u32 a, u32 b, u32 extra, PsxParityReader reader, CPUState* ctx);

// Mod runtime and plug-ins.
extern int g_psx_mod_guest_functions;
int psx_mod_dispatch_guest_function(CPUState* ctx, u32 address);
struct PsxModFunctionEntryContext {
    int active_hooks;
    void* plugin;
    CPUState* cpu;
    int host_output;
};
void mod_runtime_function_entry_context_restore(const PsxModFunctionEntryContext* record);

// Overlay runtime.
extern int g_call_unit_depth;
void overlay_loader_shadow_scheduler_escape_fixup(void);
void overlay_loader_shadow_escape_fixup(u64 epoch);
int overlay_loader_shadow_native_thread_switch_bail(void);
// Overlay capture around CD-ROM data written into RAM: the executed code about
// to be overwritten is preserved first, the loaded bytes are recorded after.
void overlay_capture_before_dma(u32 addr, u32 len);
void overlay_capture_on_dma(u32 addr, u32 len, const void* bytes);

// The frame counter's low 32 bits that stamp diagnostic records (trace/frame_counter.h).
u32 psx_host_frame_number(void);

}  // extern "C"

extern "C" {

// Diagnostics: device trace, device event ring (the debug server's poll goes
// through trace/control.h).
void device_trace_note(u32 line, u32 tag);
void event_ring_record_aux(u32 kind, u32 detail, u32 value);
void event_ring_record(u32 kind, u32 detail);  // the same with value 0

// Host shell poll points and the determinism self-check.
void savestate_poll(CPUState* ctx, u32 hint_pc);
int psx_selfcheck_poll(CPUState* ctx, u32 pc);
int psx_selfcheck_enabled(void);

// Mod runtime: function-entry context and host-output scope.
void mod_runtime_function_entry_context_save(PsxModFunctionEntryContext* record);
int psx_mod_host_output_scope(void);

}  // extern "C"

// Diagnostics: the GPU timeline (linked-list walks) and the audio trace (SPU DMA blocks).
void gpu_timeline_note(int kind, int32_t a, int32_t b);
void audio_trace_event(int kind, uint32_t a, uint32_t b);
