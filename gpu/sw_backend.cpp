// Software rasteriser: state, mode setters, internal scale and the "software"
// backend table.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "gpu/gr_backend.h"
#include "gpu/sw_internal.h"
#include "gpu/sw_span_avx2.h"
#include "gpu/sw_worker.h"

namespace swr {
// Keeps the rasteriser's current state in plain globals, which the setters change and the pixel
// writers, texel fetch and display conversion read when they run. A setter therefore affects only
// work done after it, and sw_renderer_init must supply the VRAM pointer before anything touches
// pixels. Setters in the table do not wait for the worker, whereas the functions outside it call
// gpu_raster_sync before they touch the shared state.
uint16_t* g_vram = nullptr;
int g_clip_x1 = 0, g_clip_y1 = 0, g_clip_x2 = 1023, g_clip_y2 = 511;
int g_semi_trans_enabled = 0, g_semi_trans_mode = 0;
int g_mask_set_bit = 0, g_mask_check_bit = 0;
uint8_t g_tw_mask_x = 0, g_tw_mask_y = 0, g_tw_off_x = 0, g_tw_off_y = 0;
uint8_t g_mod_r = 16, g_mod_g = 16, g_mod_b = 16;
int g_raw_texture = 0;
// The first value is what was asked for, the second what is in force; they differ while faithful
// authority holds the filter off.
int g_texture_filter_req = 0, g_texture_filter = 0;
int g_scale = 1;
// Null whenever the scale is 1. Width and height then stay at the native 1024 by 512.
uint16_t* g_hr = nullptr;
int g_hr_w = 1024, g_hr_h = 512;
int g_faithful_authority = 0;
int g_precise_valid = 0;
int32_t g_precise_x16[3], g_precise_y16[3];
int g_perspective_valid = 0;
float g_perspective_q[3];
int g_perspective_triangles = 0;
int g_uv_lim[4] = {0, 0, 255, 255};

// This runs while globals are being initialised, before main, so the processor data is set up
// explicitly before it is queried.
bool span_avx2_supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
int g_span_avx2 = span_avx2_supported() ? 1 : 0;

// Only functions marked this way may contain AVX2 instructions, so a caller must check g_span_avx2
// first; on a host without AVX2 the call would fault.
__attribute__((target("avx2"))) void fill_pixels_avx2(uint16_t* p, size_t n, uint16_t value) {
    avx2::fill_run16(p, n, _mm256_set1_epi16(static_cast<short>(value)));
}

__attribute__((target("avx2"))) void fill_rows_avx2(uint16_t* p, size_t stride, int rows, size_t n,
                                                     uint16_t value) {
    const __m256i v = _mm256_set1_epi16(static_cast<short>(value));
    for (int r = 0; r < rows; ++r, p += stride) avx2::fill_run16(p, n, v);
}
}  // namespace swr

using namespace swr;

// Keeps the pointer without copying, so the buffer must outlive its use here. Scale, hi-res
// surface and faithful authority are left as they were.
void sw_renderer_init(uint16_t* vram_pixels) {
    g_vram = vram_pixels;
    g_clip_x1 = 0;
    g_clip_y1 = 0;
    g_clip_x2 = 1023;
    g_clip_y2 = 511;
    g_semi_trans_enabled = 0;
    g_semi_trans_mode = 0;
    g_mask_set_bit = g_mask_check_bit = 0;
    g_tw_mask_x = g_tw_mask_y = g_tw_off_x = g_tw_off_y = 0;
    g_mod_r = g_mod_g = g_mod_b = 16;
    g_raw_texture = 0;
    g_texture_filter = g_texture_filter_req = 0;
}

// The entry points outside the backend table change or read the state the
// worker's operations use: they wait for it first.
void sw_renderer_rebind_vram(uint16_t* vram_pixels) {
    gpu_raster_sync();
    g_vram = vram_pixels;
}

// The old surface and the wide surfaces are released first, even when the scale does not change,
// so pointers to them are invalid after this call.
void sw_renderer_set_scale(int scale) {
    std::free(g_hr);
    g_hr = nullptr;
    sw_wide_free_all();
    // Requests of 1, 0 or below give 1, and 8 gives 4.
    const int s = scale < 2 ? 1 : std::min(scale, 4);
    g_scale = s;
    g_hr_w = 1024;
    g_hr_h = 512;
    if (scale >= 2) {
        // The new surface starts as zeros; nothing is copied from VRAM here. Scale 4 takes 4096 x
        // 2048 x 2 bytes, or 16 MiB.
        g_hr = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(1024 * s) * (512 * s), sizeof(uint16_t)));
        if (g_hr) {
            g_hr_w = 1024 * s;
            g_hr_h = 512 * s;
        } else {
            g_scale = 1;
        }
    }
}

int sw_renderer_scale() { return g_scale; }

int sw_set_texture_filter(int on) {
    // The request is stored even under faithful authority, so that switching authority off can
    // bring it back.
    g_texture_filter_req = on != 0;
    g_texture_filter = (on != 0) && !g_faithful_authority;
    return on != 0;
}

int sw_texture_filter() { return g_texture_filter; }

void sw_set_semi_transparency(int enabled, int mode) {
    g_semi_trans_enabled = enabled;
    g_semi_trans_mode = mode & 3;
}

void sw_set_mask_bits(int set, int check) {
    g_mask_set_bit = set;
    g_mask_check_bit = check;
}

void sw_set_texture_window(uint32_t word) {
    // Fields count in units of 8 texels. Word 0x403 gives mask 3 and offset 1 across: texel_fetch
    // clears bits 3-4 of u and sets bit 3, so u = 20 reads column 12.
    g_tw_mask_x = word & 0x1F;
    g_tw_mask_y = (word >> 5) & 0x1F;
    g_tw_off_x = (word >> 10) & 0x1F;
    g_tw_off_y = (word >> 15) & 0x1F;
}

void sw_set_color_modulation(int r, int g, int b, int raw) {
    g_mod_r = static_cast<uint8_t>((r & 0xFF) >> 3);
    g_mod_g = static_cast<uint8_t>((g & 0xFF) >> 3);
    g_mod_b = static_cast<uint8_t>((b & 0xFF) >> 3);
    g_raw_texture = raw;
}

void sw_set_precise_triangle(int valid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    g_precise_x16[0] = x0;
    g_precise_y16[0] = y0;
    g_precise_x16[1] = x1;
    g_precise_y16[1] = y1;
    g_precise_x16[2] = x2;
    g_precise_y16[2] = y2;
    g_precise_valid = (valid != 0) && !g_faithful_authority;
}

void sw_set_perspective_triangle(int valid, float q0, float q1, float q2) {
    g_perspective_q[0] = q0;
    g_perspective_q[1] = q1;
    g_perspective_q[2] = q2;
    // One zero, negative or NaN value rejects all three.
    const bool positive = q0 > 0 && q1 > 0 && q2 > 0;
    g_perspective_valid = valid != 0 && positive && !g_faithful_authority;
    // Counts usable requests, including those faithful authority keeps from taking effect.
    if (valid != 0 && positive) ++g_perspective_triangles;
}

void sw_set_draw_area(int x1, int y1, int x2, int y2) {
    // Clamping keeps the clip rectangle inside VRAM. If left ends up beyond right, no pixel passes
    // in_target.
    g_clip_x1 = std::clamp(x1, 0, 1023);
    g_clip_y1 = std::clamp(y1, 0, 511);
    g_clip_x2 = std::clamp(x2, 0, 1023);
    g_clip_y2 = std::clamp(y2, 0, 511);
}

void sw_get_draw_area(int* x1, int* y1, int* x2, int* y2) {
    *x1 = g_clip_x1;
    *y1 = g_clip_y1;
    *x2 = g_clip_x2;
    *y2 = g_clip_y2;
}

// Vertices arrive with the drawing offset already added.
void sw_set_draw_offset(int, int) {}

void sw_set_faithful_authority(int on) {
    gpu_raster_sync();
    g_faithful_authority = on != 0;
    g_texture_filter = on ? 0 : g_texture_filter_req;
    // Switching authority off restores the filter only; precise and perspective data stay invalid
    // until their setters run again.
    if (on) g_precise_valid = g_perspective_valid = 0;
}

int sw_faithful_authority() {
    gpu_raster_sync();
    return g_faithful_authority;
}
int sw_perspective_triangle_count() {
    gpu_raster_sync();
    return g_perspective_triangles;
}

namespace {
void table_wide_set_target(int base) { sw_wide_set_target(base); }
}  // namespace

// Entries match GrBackend by position. Swapping two of the same type, such as the two display
// functions, would still compile.
extern const GrBackend SW_BACKEND = {
    "software",
    sw_renderer_init,
    sw_renderer_set_scale,
    sw_renderer_scale,
    sw_set_texture_filter,
    sw_texture_filter,
    sw_set_semi_transparency,
    sw_set_mask_bits,
    sw_set_texture_window,
    sw_set_color_modulation,
    sw_set_precise_triangle,
    sw_set_perspective_triangle,
    nullptr,  // set_dither: the software rasteriser never dithers
    sw_fill_rect,
    sw_copy_rect,
    sw_draw_flat_triangle,
    sw_draw_gouraud_triangle,
    sw_draw_textured_triangle,
    sw_draw_shaded_textured_triangle,
    sw_draw_flat_rect,
    sw_draw_textured_rect,
    sw_draw_textured_rect_scaled,
    sw_draw_line,
    sw_draw_shaded_line,
    sw_render_display,
    sw_render_display_hires,
    sw_vram_write,
    sw_vram_read,
    sw_vram_transfer_in,
    sw_vram_transfer_out,
    sw_set_draw_area,
    sw_get_draw_area,
    sw_set_draw_offset,
    sw_wide_configure,
    sw_wide_set_view,
    table_wide_set_target,
    sw_wide_disable_target,
    sw_wide_clear,
    sw_wide_clear_margins,
    sw_render_wide_display,
    sw_wide_dump_full,
    nullptr,  // set_depth_triangle
    nullptr,  // hd_texture_note
    nullptr,  // vram_upload_open
};
