// The renderer's scale information record, as the host and the debug server read it.
#pragma once

#include <cstdint>

// The scale information record.
struct GlRendererScaleInfo {
    int32_t requested_scale;
    int32_t effective_scale;  // output scale in use, 0 without the GL raster path
    int32_t max_scale;        // the largest scale the GPU allows
    int32_t max_texture;
    int32_t clamp_reason;     // 1 texture limit, 2 memory budget, 4 ceiling
    int32_t alloc_retries;
    int32_t vram_budget_mb;
    int32_t surface_w, surface_h;    // allocated surface, 0 when not active
    int32_t drawable_w, drawable_h;  // window drawable
    int32_t hr_scale;                // high-resolution surface scale, 0 when not active
    int32_t hr_windows_on;
    int32_t hr_window_x, hr_window_w;  // the window holding the last requested x range, else the first
    int32_t hr_window_out_w;           // that width times the output scale
    int32_t out_lines;                 // 512 times the output scale
    int32_t hr_growths;
    int32_t hr_window_count;
    int32_t hr_windows_mb;
    int32_t alloc_scale;  // scale of the last allocation, 0 when not active
};

// Fills the record (0 for a null one); whether the GL raster path is active.
int gl_renderer_scale_info(GlRendererScaleInfo* out);
