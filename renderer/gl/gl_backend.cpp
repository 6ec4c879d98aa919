// The OpenGL backend table: the draw state of the environment operations,
// display and VRAM reads through the CPU copy, the native-wide readbacks and
// the batch-compatibility policy.
#include "renderer/gl/gl_backend.h"

#include <cstdlib>
#include <new>

#include "gpu/gr_backend.h"
#include "gpu/sw_raster.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/draw/pgxp.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_sync.h"

// Holds the draw state that the GPU core's environment calls set, and answers its reads of VRAM
// and the display. Most setters store a value here and hand the same call to the software
// rasteriser, whose CPU copy of VRAM serves ordinary reads once GPU drawing has been brought back
// into it. Drawing is batched, so a change of drawing area, offset or mask check submits the
// queued batches first. Native-wide readbacks skip the CPU copy and read a wide surface's
// framebuffer directly.
uint16_t* s_vram = nullptr;
int s_semi_en = 0, s_semi_mode = 0;
bool s_dither_bit = false;
bool s_mask_set = false, s_mask_check = false;
int s_tw_mask_x = 0, s_tw_mask_y = 0, s_tw_off_x = 0, s_tw_off_y = 0;
int s_mod_r = 128, s_mod_g = 128, s_mod_b = 128, s_mod_raw = 0;
bool s_pc_valid = false;
float s_pc_x[3] = {0, 0, 0}, s_pc_y[3] = {0, 0, 0};
bool s_pq_valid = false;
float s_pq[3] = {0, 0, 0};
bool s_pz_valid = false;
float s_pz[3] = {0, 0, 0};
int s_area_x1 = 0, s_area_y1 = 0, s_area_x2 = 1023, s_area_y2 = 511;
int s_off_x = 0, s_off_y = 0;
int s_tex_filter = 0;

// Native-wide geometry and the wide surfaces' slots.
int g_wide_w = 0, g_wide_off = 0, g_wide_cur = 0, g_wide_cur_base = 0;
// Free slots have both base -1 and fbo 0; the lookup goes by fbo, so a base alone does not make a
// slot usable.
GlWideSlot s_wide_slots[4] = {{-1, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0},
                              {-1, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0},
                              {-1, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0},
                              {-1, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0}};

namespace {

// Flat batches go first, then textured ones. Each note comes directly before the flush it labels,
// with 1 for flat and 0 for textured.
void flush_both(uint32_t site) {
    batch_site_note(1, site);
    flush_flat_batch_impl();
    batch_site_note(0, site);
    flush_tex_batch_impl();
}

const GlWideSlot* wide_slot_for_base(int base) {
    for (const GlWideSlot& slot : s_wide_slots)
        if (slot.fbo != 0 && slot.base == base) return &slot;
    return nullptr;
}

// The width starts at 0, so the wide readbacks return 0 until a width is set, even with a working
// context.
bool wide_ready() { return s_raster_ok && s_ctx && g_wide_w > 0; }

// Reads rows [first, first + rows) of a wide surface as BGRA with alpha
// forced opaque into dst (row pitch in pixels); false when no buffer.
bool wide_read_rows(const GlWideSlot& slot, int first, int rows, int width, uint32_t* dst, int dst_pitch) {
    // The rows arrive tightly packed while dst may have a wider pitch, hence the scratch buffer. A
    // failed allocation gives false and leaves dst untouched.
    uint32_t* tmp = new (std::nothrow) uint32_t[(size_t)width * (size_t)rows];
    if (!tmp) return false;
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, slot.fbo);
    // Pixels are four bytes, so alignment 4 adds no row padding; the r * width indexing below
    // depends on that.
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    g_gl.ReadPixels(0, first, width, rows, GL_BGRA, GL_UNSIGNED_BYTE, tmp);
    // The read binding ends at 0 and is not restored to what it was before the call.
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x)
            dst[(size_t)r * (size_t)dst_pitch + (size_t)x] = tmp[(size_t)r * (size_t)width + (size_t)x] | 0xFF000000u;
    delete[] tmp;
    return true;
}

// ---- Environment operations ----

void glb_init(uint16_t* vram) {
    s_vram = vram;
    // Both sides work on the same array: the pointer is kept, not copied, so the memory must
    // outlive the backend's use of it.
    sw_renderer_init(vram);
}

void glb_set_scale(int scale) {
    // Clamped to 1..32: 0 becomes 1 and 40 becomes 32. This is only the request; glb_scale reports
    // s_out_scale, which is separate.
    s_req_scale = scale < 2 ? 1 : (scale > 32 ? 32 : scale);
    // The software rasteriser is set to 1x whatever scale is requested.
    sw_renderer_set_scale(1);
}

int glb_scale() { return s_out_scale; }

int glb_set_texture_filter(int mode) {
    // Modes 0 to 3 are kept and others become 0; the return value tells the caller which was
    // stored. The software side gets just on or off, so mode 2 reaches it as 1.
    s_tex_filter = (mode >= 0 && mode < 4) ? mode : 0;
    sw_set_texture_filter(mode != 0 ? 1 : 0);
    return s_tex_filter;
}

int glb_texture_filter() { return s_tex_filter; }

void glb_set_semi_transparency(int enabled, int mode) {
    s_semi_en = enabled;
    s_semi_mode = mode & 3;
    sw_set_semi_transparency(enabled, mode);
}

void glb_set_mask_bits(int set_mask, int check_mask) {
    const bool check = check_mask != 0;
    // Primitives already queued belong to the old check setting, so they are drawn before it
    // changes. A change of set_mask alone does not flush here.
    if (check != s_mask_check) {
        batch_site_note(1, 5247);
        flush_flat_batch_impl();
        batch_site_note(0, 5248);
        flush_tex_batch_impl();
    }
    // Must be worked out before s_mask_check is overwritten. The rebuild then runs last, after the
    // flushes and with the new state in place, and only when checking goes from off to on.
    const bool switched_on = check && !s_mask_check;
    s_mask_set = set_mask != 0;
    s_mask_check = check;
    sw_set_mask_bits(set_mask, check_mask);
    if (switched_on) rebuild_mask_stencils();
}

void glb_set_texture_window(uint32_t word) {
    // Four 5-bit fields, lowest first. For example 0x20443 gives mask 3, 2 and offset 1, 4; bits
    // above 19 are ignored here.
    s_tw_mask_x = (int)(word & 31);
    s_tw_mask_y = (int)((word >> 5) & 31);
    s_tw_off_x = (int)((word >> 10) & 31);
    s_tw_off_y = (int)((word >> 15) & 31);
    sw_set_texture_window(word);
}

void glb_set_color_modulation(int r, int g, int b, int raw) {
    s_mod_r = r;
    s_mod_g = g;
    s_mod_b = b;
    s_mod_raw = raw;
    sw_set_color_modulation(r, g, b, raw);
}

void glb_set_precise_triangle(int valid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    s_pc_valid = valid != 0;
    // An invalid call leaves the previous corners in place, so readers must test s_pc_valid first.
    if (s_pc_valid) {
        // Corners arrive as 16.16 fixed point: 0x18000 becomes 1.5.
        s_pc_x[0] = (float)x0 / 65536.0f;
        s_pc_y[0] = (float)y0 / 65536.0f;
        s_pc_x[1] = (float)x1 / 65536.0f;
        s_pc_y[1] = (float)y1 / 65536.0f;
        s_pc_x[2] = (float)x2 / 65536.0f;
        s_pc_y[2] = (float)y2 / 65536.0f;
    }
    sw_set_precise_triangle(valid, x0, y0, x1, y1, x2, y2);
}

void glb_set_perspective_triangle(int valid, float q0, float q1, float q2) {
    // One weight that is zero, negative or NaN turns the whole triangle's perspective off, though
    // the values are still stored.
    s_pq_valid = valid != 0 && q0 > 0.0f && q1 > 0.0f && q2 > 0.0f;
    s_pq[0] = q0;
    s_pq[1] = q1;
    s_pq[2] = q2;
    sw_set_perspective_triangle(valid, q0, q1, q2);
}

void glb_set_dither(int on) { s_dither_bit = on != 0; }

// Validated like the perspective weights, but kept on the GL side only; nothing is passed to the
// software rasteriser.
void glb_set_depth_triangle(int valid, float z0, float z1, float z2) {
    s_pz_valid = valid != 0 && z0 > 0.0f && z1 > 0.0f && z2 > 0.0f;
    s_pz[0] = z0;
    s_pz[1] = z1;
    s_pz[2] = z2;
}

void glb_set_draw_area(int x1, int y1, int x2, int y2) {
    // Flushes even when the area is unchanged, so queued primitives are submitted under the old
    // area.
    flush_both(5295);
    // Compares with the old corners, so it has to stay above the assignments.
    if (x1 != s_area_x1 || y1 != s_area_y1 || x2 != s_area_x2 || y2 != s_area_y2) depth_note_stale(1);
    s_area_x1 = x1;
    s_area_y1 = y1;
    s_area_x2 = x2;
    s_area_y2 = y2;
    sw_set_draw_area(x1, y1, x2, y2);
}

void glb_get_draw_area(int* x1, int* y1, int* x2, int* y2) { sw_get_draw_area(x1, y1, x2, y2); }

void glb_set_draw_offset(int x, int y) {
    flush_both(5297);
    s_off_x = x;
    s_off_y = y;
    sw_set_draw_offset(x, y);
}

// ---- Reads through the CPU copy, brought up to date with GPU drawing ----

int glb_render_display(uint32_t* out, int pitch, int x, int y, int w, int h) {
    depth24_upload_policy();
    ensure_cpu();
    return sw_render_display(out, pitch, x, y, w, h);
}

int glb_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h) {
    depth24_upload_policy();
    ensure_cpu();
    return sw_render_display_hires(out, pitch, x, y, w, h);
}

// Even a single pixel goes through the same synchronising steps as a block read.
uint16_t glb_vram_read(int x, int y) {
    depth24_upload_policy();
    ensure_cpu();
    return sw_vram_read(x, y);
}

void glb_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels) {
    depth24_upload_policy();
    ensure_cpu();
    sw_vram_transfer_out(x, y, w, h, pixels);
}

// The VRAM-writing slots of the table return nothing; their results only
// matter to a render pass, which the table's callers do not run.
void glb_fill_slot(int x, int y, int w, int h, uint16_t colour) { glb_fill_rect(x, y, w, h, colour); }
void glb_copy_slot(int sx, int sy, int dx, int dy, int w, int h) { glb_copy_rect(sx, sy, dx, dy, w, h); }
void glb_write_slot(int x, int y, uint16_t word) { glb_vram_write(x, y, word); }
void glb_transfer_slot(int x, int y, int w, int h, const uint16_t* words) { glb_vram_transfer_in(x, y, w, h, words); }

// ---- Native-wide readbacks ----

int glb_render_wide_display(uint32_t* out, int pitch, int base, int y, int height) {
    if (!wide_ready()) return 0;
    const GlWideSlot* slot = wide_slot_for_base(base);
    if (!slot) return 0;
    batch_site_note(1, 7184);
    flush_flat_batch_impl();
    batch_site_note(0, 7185);
    flush_tex_batch_impl();
    // Pending CPU uploads and queued wide work must also land before the surface is read, or the
    // picture would lack them.
    flush_cpu_upload();
    hiw_flush_queue();
    wide_blit_center(slot->fbo, base);
    g_gl.Finish();
    const int s = s_out_scale;
    // At scale 2 with y 400 and height 240, first is 800 and 224 rows remain of 1024, so 224 are
    // read instead of 480. A y of 512 or more leaves none and returns 0.
    const int first = y * s > 0 ? y * s : 0;
    const int limit = 512 * s - first;
    const int rows = height * s < limit ? height * s : limit;
    if (rows <= 0) return 0;
    const int width = s * g_wide_w;
    // The caller's pitch is in bytes, the row reader's in pixels.
    if (!wide_read_rows(*slot, first, rows, width, out, pitch / 4)) return 0;
    return width * rows;
}

int glb_wide_dump_full(uint32_t* out, int max_pixels, int* out_w, int* out_h, int base) {
    if (!wide_ready()) return 0;
    const GlWideSlot* slot = wide_slot_for_base(base);
    if (!slot) return 0;
    batch_site_note(0, 7236);
    flush_tex_batch_impl();
    hiw_flush_queue();
    wide_blit_center(slot->fbo, base);
    g_gl.Finish();
    const int s = s_out_scale;
    const int width = g_wide_w * s;
    int height = 512 * s;
    // Cuts to whole rows: at width 800, a limit of 100000 pixels gives 125 rows. A limit of 0 or
    // less means no cap, so out must then hold the full surface.
    if (max_pixels > 0 && max_pixels < width * height) {
        height = max_pixels / width;
        if (height < 1) return 0;
    }
    if (!wide_read_rows(*slot, 0, height, width, out, width)) return 0;
    // The sizes are written only on success, and either pointer may be null.
    if (out_w) *out_w = width;
    if (out_h) *out_h = height;
    return width * height;
}

}  // namespace

// Filled by position, so the order must match GrBackend. Entries with the same signature, such as
// glb_scale and glb_texture_filter, could be swapped without a compile error.
extern const GrBackend GL_BACKEND = {
    "opengl",
    glb_init,
    glb_set_scale,
    glb_scale,
    glb_set_texture_filter,
    glb_texture_filter,
    glb_set_semi_transparency,
    glb_set_mask_bits,
    glb_set_texture_window,
    glb_set_color_modulation,
    glb_set_precise_triangle,
    glb_set_perspective_triangle,
    glb_set_dither,
    glb_fill_slot,
    glb_copy_slot,
    glb_draw_flat_triangle,
    glb_draw_gouraud_triangle,
    glb_draw_textured_triangle,
    glb_draw_shaded_textured_triangle,
    glb_draw_flat_rect,
    glb_draw_textured_rect,
    glb_draw_textured_rect_scaled,
    glb_draw_line,
    glb_draw_shaded_line,
    glb_render_display,
    glb_render_display_hires,
    glb_write_slot,
    glb_vram_read,
    glb_transfer_slot,
    glb_vram_transfer_out,
    glb_set_draw_area,
    glb_get_draw_area,
    glb_set_draw_offset,
    glb_wide_configure,
    glb_wide_set_view,
    glb_wide_set_target,
    glb_wide_disable_target,
    glb_wide_clear,
    glb_wide_clear_margins,
    glb_render_wide_display,
    glb_wide_dump_full,
    glb_set_depth_triangle,
    nullptr,  // hd_texture_note: only the recording table has one
    nullptr,  // vram_upload_open: likewise
};

// While the render thread is on, the GPU core records through its table.
const GrBackend* gl_backend_get() { return s_rth_on ? &GL_RT_BACKEND : &GL_BACKEND; }

// Modes 0, 1 and 3 share class 4 while mask checking is off; mode 2, or any mode under checking,
// keeps its own class. Mode 1 with checking and an unbatchable bank gives 0x100000001. Opaque
// returns early, so the bank never forces it to be drawn alone.
uint64_t gl_batch_policy_lle(int semi_mode, int mask_check, int bank_batchable) {
    if (semi_mode < 0) return 0xFFFFFFFFull;
    const int cls = (mask_check || semi_mode == 2) ? semi_mode : 4;
    uint64_t word = (uint32_t)cls;
    if (!bank_batchable) word |= GL_BATCH_MUST_FLUSH;
    return word;
}

// The policy in use; gl_batch_policy_name reports it by a fixed string, so change the two
// together.
uint64_t gl_batch_classify(int semi_mode, int mask_check, int bank_batchable) {
    return gl_batch_policy_lle(semi_mode, mask_check, bank_batchable);
}

uint64_t gl_batch_policy_hle(int semi_mode, int mask_check, int bank_batchable) {
    // This shortcut ignores the bank: mode 1 without checking gives plain 4, where the LLE policy
    // would add the must-flush bit for an unbatchable bank.
    if (semi_mode != 2 && !mask_check) return 4;
    return gl_batch_policy_lle(semi_mode, mask_check, bank_batchable);
}

const char* gl_batch_policy_name() { return "LLE"; }
