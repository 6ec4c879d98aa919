// What the frame diagnostics read of the overlay runtime, the OpenGL
// renderer and the audio trace; their owners define them.
#pragma once

#include <cstdint>

#include "debug/commands/audio_services.h"
#include "renderer/effects/renderer_stats.h"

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

// OpenGL renderer: the upload counters (GlRuntimeDiag, gl_renderer_runtime_diag).
// Audio trace statistics (AudioTraceStats, audio_trace_get_stats).
