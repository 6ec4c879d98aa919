// Readers of the renderer's diagnostic records.
#include "renderer/effects/render_diag.h"

#include <cstring>

#include "renderer/draw/batch.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/hires_windows.h"

// Copies the renderer's counters, rings and surface state out for a diagnostic caller. Each
// gl_renderer reader first runs the render thread sync under its own label and then reads the
// shared s_ globals, so that call has to stay ahead of the reads. For the two rings a caller takes
// the running total and then asks for indices below it, and the get functions refuse a record that
// newer ones have replaced. Null outputs are tolerated throughout. The scale function here works
// from its arguments alone and supplies max_scale to gl_renderer_scale_info.
int gl_scale_info_max_scale(uint64_t budget_bytes, int max_dim) {
    int best = 1;
    for (int s = 1; s <= 32; ++s) {
        if (max_dim > 0 && 1024 * s > max_dim) break;
        // With a 64 MiB budget, scale 4 needs 16 x 4 = 64 MiB and passes, while scale 5 needs 100
        // MiB and ends the search at 4.
        if (budget_bytes > 0 && static_cast<uint64_t>(s) * s * (4ull << 20) > budget_bytes) break;
        best = s;
    }
    // For a maximum dimension of 16384 and no budget the loop stops at 16, and 16384 / 512 = 32
    // then replaces it.
    if (max_dim > 0 && max_dim / 512 > best) best = max_dim / 512 < 32 ? max_dim / 512 : 32;
    return best;
}

uint64_t gl_renderer_coh_total() {
    gl_renderer_render_thread_sync("coh_total");
    return s_coh_seq;
}

int gl_renderer_coh_get(uint64_t index, GlCohRecord* out) {
    gl_renderer_render_thread_sync("coh_get");
    const uint64_t total = s_coh_seq;
    // The index < total test comes before the subtraction, which would otherwise wrap because both
    // are unsigned.
    if (!out || index >= total || total - index > GL_COH_RING) return 0;
    *out = s_coh_ring[index % GL_COH_RING];
    return 1;
}

uint64_t gl_renderer_pres_total() {
    gl_renderer_render_thread_sync("pres_total");
    return s_pres_seq;
}

int gl_renderer_pres_get(uint64_t index, GlPresRecord* out) {
    gl_renderer_render_thread_sync("pres_get");
    const uint64_t total = s_pres_seq;
    // With 5000 presents recorded and 4096 slots, index 904 is the oldest that can be read; 903
    // shares its slot with 4999.
    if (!out || index >= total || total - index > GL_PRES_RING) return 0;
    *out = s_pres_ring[index % GL_PRES_RING];
    return 1;
}

uint64_t gl_renderer_batch_diag(uint64_t out[9]) {
    gl_renderer_render_thread_sync("batch_diag");
    if (out) {
        out[0] = s_batch_total;
        for (int i = 0; i < 8; ++i) out[1 + i] = s_batch_reason[i];
    }
    return s_batch_total;
}

int gl_renderer_batch_sites(int table, int32_t* sites, uint64_t* counts, int max) {
    gl_renderer_render_thread_sync("batch_sites");
    const GlBatchSite* slots = s_batch_sites[table != 0 ? 1 : 0];
    int n = 0;
    for (int i = 0; i < GL_BATCH_SITE_SLOTS && n < max; ++i) {
        // A zero site marks an empty slot. Used slots may follow it, so the scan goes on.
        if (slots[i].site == 0) continue;
        if (sites) sites[n] = static_cast<int32_t>(slots[i].site);
        if (counts) counts[n] = slots[i].count;
        ++n;
    }
    return n;
}

int gl_renderer_scale_info(GlRendererScaleInfo* out) {
    gl_renderer_render_thread_sync("scale_info");
    if (!out) return 0;
    // Clearing first gives every field skipped below, such as the surface size without the raster
    // path, a defined zero.
    std::memset(out, 0, sizeof(*out));
    const bool active = s_raster_ok;
    out->requested_scale = s_req_scale;
    out->effective_scale = active ? s_out_scale : 0;
    out->max_scale = gl_scale_info_max_scale(s_vram_budget, s_gl_max_dim);
    out->max_texture = s_gl_max_dim;
    out->clamp_reason = s_scale_clamp_reason;
    out->alloc_retries = s_scale_alloc_retries;
    out->vram_budget_mb = static_cast<int32_t>(s_vram_budget >> 20);
    if (active) {
        out->surface_w = 1024 * s_hr_alloc;
        out->surface_h = 512 * s_hr_alloc;
        out->hr_scale = s_hr_scale;
        out->alloc_scale = s_hr_alloc;
    }
    if (s_ctx && s_win) sdl3::SDL_GetWindowSizeInPixels(s_win, &out->drawable_w, &out->drawable_h);
    out->hr_windows_on = s_hiw ? 1 : 0;
    // The window holding the last requested columns, else the first one.
    const HiwWindow* win = s_hiw_n > 0 ? hiw_containing(s_hiw_last_x0, s_hiw_last_x1) : nullptr;
    if (!win && s_hiw_n > 0) win = &s_hiw_t[0];
    if (win) {
        out->hr_window_x = win->x0;
        out->hr_window_w = win->x1 - win->x0;
    }
    out->hr_window_out_w = out->hr_window_w * s_out_scale;
    out->out_lines = 512 * s_out_scale;
    out->hr_growths = s_hiw_grows;
    out->hr_window_count = s_hiw_n;
    const int k = s_out_scale > 1 ? s_out_scale : 1;
    uint64_t bytes = 0;
    // The cast makes the product 64-bit. A window 256 columns wide at scale 4 counts 256 x 16 x
    // 4096 bytes, which is 16 MiB.
    for (int i = 0; i < s_hiw_n; ++i) bytes += (uint64_t)(s_hiw_t[i].x1 - s_hiw_t[i].x0) * k * k * 4096;
    out->hr_windows_mb = static_cast<int32_t>(bytes >> 20);
    return active ? 1 : 0;
}

void gl_renderer_diag(int* gpu_dirty, int uploads[5], int pack[5]) {
    gl_renderer_render_thread_sync("diag");
    if (gpu_dirty) *gpu_dirty = s_gpu_dirty ? 1 : 0;
    if (uploads) {
        int count = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (int i = 0; i < GL_UP_RECTS; ++i) {
            const GlUpRect& r = s_up_rects[i];
            if (!r.used) continue;
            // The first used rectangle seeds the bounding box; starting from the zeros would pull
            // its corner to the origin.
            if (count == 0) {
                x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
            } else {
                x0 = r.x0 < x0 ? r.x0 : x0;
                y0 = r.y0 < y0 ? r.y0 : y0;
                x1 = r.x1 > x1 ? r.x1 : x1;
                y1 = r.y1 > y1 ? r.y1 : y1;
            }
            ++count;
        }
        uploads[0] = count, uploads[1] = x0, uploads[2] = y0, uploads[3] = x1, uploads[4] = y1;
    }
    if (pack) {
        pack[0] = s_pack_dirty.valid ? 1 : 0;
        pack[1] = s_pack_dirty.valid ? s_pack_dirty.x1 : 0;
        pack[2] = s_pack_dirty.valid ? s_pack_dirty.y1 : 0;
        pack[3] = s_pack_dirty.valid ? s_pack_dirty.x2 : 0;
        pack[4] = s_pack_dirty.valid ? s_pack_dirty.y2 : 0;
    }
}

uint64_t gl_renderer_perf_prim_split(double* share) {
    gl_renderer_render_thread_sync("perf_prim_split");
    // Without primitives the share is 0, which avoids dividing by zero.
    if (share) share[0] = s_scene_prims ? static_cast<double>(s_scene_prims_tex) / s_scene_prims : 0.0;
    return s_scene_prims;
}

int gl_renderer_perf_aggregate(int, void* out) {
    gl_renderer_render_thread_sync("perf_aggregate");
    // The buffer must hold GL_PERF_AGGREGATE_BYTES; it is zeroed and the return value is 0.
    if (out) std::memset(out, 0, GL_PERF_AGGREGATE_BYTES);
    return 0;
}
