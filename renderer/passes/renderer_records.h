#pragma once
// What the debug commands read of the OpenGL renderer beyond its components'
// own headers: the read-backs of VRAM and of the display, the comparison of
// the two VRAM copies, the restaging after a load, the present probe and the
// swap interval (renderer/vram/vram_mirror.cpp,
// renderer/gl/gl_context.cpp), and the render passes' records
// (renderer/passes/pass_records.cpp).
#include <cstdint>

// The render-pass statistics, the admission plan and the VR records are the
// engine's own.
#include "renderer/passes/pass_records.h"

// Stereo capture record (48 bytes) and the shown stereo pair.
struct StereoCaptureRecord {
    uint64_t pair_id, guest_cycle;
    uint32_t width, height;
    int32_t view_offset[2][3];
};
static_assert(sizeof(StereoCaptureRecord) == 48, "48-byte capture records");
struct StereoPublished {
    uint32_t valid;
    uint64_t pair_id, guest_cycle;
    uint32_t width, height, staged_mask, mode;
    uint64_t presents;
};

// The CPU copy of VRAM brought up to date from the GPU's.
void gl_renderer_sync_cpu();
// Whether the CPU copy of VRAM and the GPU's are both authoritative (1) or not (0).
int gl_renderer_cpu_auth_dual();
// VRAM staged again from the CPU copy after a savestate load; 0 while the
// renderer has no VRAM.
int gl_renderer_restage_vram_after_savestate();
// The present probe's skipped presents, swaps and dirty marks since it was
// last taken (reset here), and the forced presents still to come.
void gl_renderer_present_probe_take(uint64_t* skips, uint64_t* swaps, uint64_t* dirty_marks, int* forced);
// Whether a VRAM rectangle was drawn into since the last present.
bool gl_renderer_present_rect_dirty(int x, int y, int w, int h);
// The display rectangle at the internal resolution into dst (at most
// capacity_texels); its size in *out_w, *out_h; non-zero when read.
int gl_renderer_read_display_hires(int x, int y, int w, int h, uint32_t* dst, int capacity_texels, int* out_w,
                                   int* out_h);
// VRAM words of a rectangle read from the GPU's copy (now, or after the
// commands queued before); non-zero when read.
int gl_renderer_fbo_peek(int x, int y, int w, int h, uint16_t* words);
int gl_renderer_fbo_peek_deferred(int x, int y, int w, int h, uint16_t* words);
// The two VRAM copies compared: the differing words, their bounding box and
// samples; non-zero when compared.
int gl_renderer_vram_diff(int* out_count, int out_bbox[4], int32_t* sample_xy, uint16_t* sample_words);
// The swap interval of the window's context; -2 without one.
int gl_renderer_get_swap_interval();

// The last admission plan, the shown stereo pair and up to `max` retained
// stereo capture records (their number returned).
void gl_renderer_pass_plan_diag(RenderPassPlanDiag* out);
void gl_renderer_stereo_diag(StereoPublished* out);
int gl_renderer_stereo_capture_records(StereoCaptureRecord* out, int max);
