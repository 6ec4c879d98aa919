// What the frame diagnostics read of the overlay runtime, the OpenGL
// renderer and the audio trace; their owners define them.
#pragma once

#include <cstdint>

// Overlay runtime. Every out-pointer may be null.
void overlay_loader_get_counters(uint32_t* loads, uint32_t* invalidations, uint32_t* no_manifest,
                                 uint64_t* native_dispatches, uint64_t* interp_dispatches, uint64_t* stale_blocked,
                                 uint32_t* last_write_pc, uint32_t* last_write_addr, uint32_t* last_write_size,
                                 uint32_t* loads_again, uint32_t* revalidations);
int overlay_loader_take_hot_native(uint32_t* address, uint64_t* count);
void overlay_loader_get_shadow_summary(uint64_t* comparisons, uint64_t* divergences, uint32_t* detail_entry);
void overlay_autocapture_get_status(int* enabled, uint32_t* triggers, uint64_t* last_delta);
int overlay_capture_count();
void overlay_loader_get_load_timing(uint64_t* total_us, uint64_t* max_us, uint64_t* last_us);

// OpenGL renderer: the upload counters.
struct GlRuntimeDiag {
    uint64_t upload_calls, upload_rects, upload_pixels, cpu_ns, tex_ns, draw_ns;
};
void gl_renderer_runtime_diag(GlRuntimeDiag* record);

// Audio trace statistics (the record is zeroed before it is filled).
struct AudioTraceStats {
    uint64_t frames[4], nonzero[4], audible[4];
    int32_t peak[4];
    uint64_t pump_calls, pump_skips, underruns;
    uint32_t queue_high_water, queue_low_water;
    uint64_t mute_events, unmute_events, events_total;
};
void audio_trace_get_stats(AudioTraceStats* stats);
