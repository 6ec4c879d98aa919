// The recording backend (see rt_record.h).
#include "renderer/thread/rt_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "content/gpu_hd_textures.h"
#include "gpu/gpu_display.h"
#include "gpu/sw_raster.h"
#include "gpu/widescreen.h"  // g_ws_bd_phase_mode, the backdrop test's phase rule
#include "gpu/ws_prims.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "trace/frame_counter.h"
#include "trace/stamps.h"
#include "renderer/thread/thread_services.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

// Recording-side copy of the scale, the wide-surface state and the draw area. While calls are
// being recorded, the operations below update it as they queue their records, so the scale, the
// draw area and the draw tag can be answered without waiting for the GL side, which may be many
// records behind. rth_mirror_from_gl refills it from the live GL state. s_rthm_cur is 1 while a
// wide target is selected and 0 otherwise.
int s_rthm_scale = 1, s_rthm_wide_w = 0, s_rthm_wide_off = 0, s_rthm_cur = 0;
// A base of -1 marks a free slot. The area is kept in the order x1, y1, x2, y2.
int s_rthm_base[4] = {-1, -1, -1, -1}, s_rthm_area[4] = {0, 0, 0, 0};
// The flags are recorded as 0 or 1, so a starting value of -1 can't match and the first call
// recorded with a wide surface sends an RTH_MODE record.
int s_rthe_flat_bd = -1, s_rthe_vp_w = -1, s_rthe_bg_full = -1;
int s_rths_flat_bd = 0, s_rths_vp_w = 0, s_rths_bg_full = 0;
int s_rthx_prim = 0, s_rthx_tagged = 0, s_rthx_backdrop = 0;
RthOverlays s_rth_ov{};
uint64_t s_rth_presents = 0, s_rth_presents_stale = 0;

namespace {

// Carries a float's bit pattern in a record word: 1.0f travels as 0x3F800000. A plain cast to an
// integer would turn 0.5f into 0.
uint32_t fw(float f) { return std::bit_cast<uint32_t>(f); }

// Records 32-bit words; a refused record is dropped.
template <class... W>
void rec(uint16_t op, uint16_t tag, W... words) {
    // Negative integers wrap to 32 bits (-1 becomes 0xFFFFFFFF) and read back unchanged as
    // int32_t. At least one word is needed, because C++ has no zero-length arrays.
    const uint32_t w[] = {(uint32_t)words...};
    rth_record_words(op, tag, w, (int)sizeof...(W));
}

// The detached view: the guest thread while the render thread runs on its own.
bool detached() { return s_rth_on == 1 && !rt_on_render_thread() && !rt_held(); }

}  // namespace

// Evaluated while recording, because the primitive's classification describes the current guest
// primitive and will have moved on when the record runs. Tag 0 means unclassified. In phase mode
// backdrop class 2 gives 1 + 4 * 2 = 9, which is bit 0 plus class bits 2-3 holding 2; otherwise a
// tagged primitive gives 3 and an untagged one 1.
uint16_t rth_draw_tag() {
    if (s_rthm_wide_w <= 0 || !g_ws_bd_stretch_on) return 0;
    if (g_ws_bd_phase_mode) return (uint16_t)(1 + 4 * (psx_ws_prim_in_backdrop() & 3));
    return psx_ws_prim_is_tagged() ? 3 : 1;
}

namespace {

// Whether a wide surface of the mirrored width would fit the GPU limit.
bool wide_fits() {
    // Tests both dimensions at the larger of the two scales. With a scale of 8 and a limit of
    // 4096, the height 512 * 8 = 4096 still fits, but a width of 640 needs 5120 and fails. A limit
    // of zero or less counts as no limit.
    const int m = std::max(s_rthm_scale, s_alloc_scale);
    return !(s_gl_max_dim > 0 && (s_rthm_wide_w * m > s_gl_max_dim || 512 * m > s_gl_max_dim));
}

bool mirrored_base(int base) {
    for (int b : s_rthm_base)
        if (b == base) return true;
    return false;
}

// The first free mirrored slot takes base; false when all four are taken.
bool take_slot(int base) {
    // Doesn't look for duplicates: callers test mirrored_base first, or one base could occupy two
    // slots.
    for (int& b : s_rthm_base)
        if (b < 0) {
            b = base;
            return true;
        }
    return false;
}

// ---- the table's operations ----

void rtb_init(uint16_t* vram) {
    // The guest thread synchronises before the VRAM pointer changes, so that queued records don't
    // run against a buffer being replaced. The caller's pointer is kept as the public one.
    if (s_rth_on == 1) {
        if (!rt_on_render_thread()) gl_renderer_render_thread_sync("init");
        s_rth_vram_pub = vram;
    }
    s_rth_a0_open = 0;
    s_vram = vram;
    sw_renderer_init(vram);
    if (s_hd_authority_pending) gl_renderer_set_hd_texture_mode(1);
    // Has to follow sw_renderer_init, which was given the caller's buffer: with the thread running
    // and not held, the rasteriser and the replacement textures are then pointed at the private
    // copy instead.
    if (s_rth_on == 1 && !rt_held() && s_rth_vram_priv) {
        sw_renderer_rebind_vram(s_rth_vram_priv);
        gpu_hd_textures_bind_vram(s_rth_vram_priv);
    }
}

// Runs directly after a synchronisation and leaves s_rthm_scale alone; that value comes from
// rth_mirror_from_gl.
void rtb_set_scale(int scale) {
    gl_renderer_render_thread_sync("set_scale");
    GL_BACKEND.set_scale(scale);
}

int rtb_scale() { return detached() ? s_rthm_scale : GL_BACKEND.scale(); }

int rtb_set_texture_filter(int on) {
    gl_renderer_render_thread_sync("texture_filter");
    return GL_BACKEND.set_texture_filter(on);
}

int rtb_texture_filter() { return GL_BACKEND.texture_filter(); }

// The state and draw operations below share this shape. rth_record_mode() decides between
// recording and a direct GL call, and it may itself synchronise or queue an RTH_MODE record, so it
// has to run before the operation's own record is written.
void rtb_set_semi_transparency(int enable, int mode) {
    if (rth_record_mode()) return rec(RTH_SEMI, 0, enable, mode);
    GL_BACKEND.set_semi_transparency(enable, mode);
}

void rtb_set_mask_bits(int set, int check) {
    if (rth_record_mode()) return rec(RTH_MASK, 0, set, check);
    GL_BACKEND.set_mask_bits(set, check);
}

void rtb_set_texture_window(uint32_t word) {
    if (rth_record_mode()) return rec(RTH_TEXWIN, 0, word);
    GL_BACKEND.set_texture_window(word);
}

void rtb_set_color_modulation(int r, int g, int b, int raw) {
    if (rth_record_mode()) return rec(RTH_MODULATION, 0, r, g, b, raw);
    GL_BACKEND.set_color_modulation(r, g, b, raw);
}

void rtb_set_precise_triangle(int valid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (rth_record_mode()) return rec(RTH_PRECISE, 0, valid, x0, y0, x1, y1, x2, y2);
    GL_BACKEND.set_precise_triangle(valid, x0, y0, x1, y1, x2, y2);
}

// The factors are stored as bit patterns through fw, so the executor must turn them back into
// floats rather than convert them as integers.
void rtb_set_perspective_triangle(int valid, float q0, float q1, float q2) {
    if (rth_record_mode()) return rec(RTH_PERSPECTIVE, 0, valid, fw(q0), fw(q1), fw(q2));
    GL_BACKEND.set_perspective_triangle(valid, q0, q1, q2);
}

void rtb_set_dither(int enable) {
    if (rth_record_mode()) return rec(RTH_DITHER, 0, enable);
    GL_BACKEND.set_dither(enable);
}

void rtb_fill_rect(int x, int y, int w, int h, uint16_t colour) {
    if (rth_record_mode()) return rec(RTH_FILL, 0, x, y, w, h, colour);
    GL_BACKEND.fill_rect(x, y, w, h, colour);
}

void rtb_copy_rect(int sx, int sy, int dx, int dy, int w, int h) {
    if (rth_record_mode()) return rec(RTH_COPY, 0, sx, sy, dx, dy, w, h);
    GL_BACKEND.copy_rect(sx, sy, dx, dy, w, h);
}

// Triangles, rectangles and lines carry rth_draw_tag() in the record's tag; the state, fill, copy
// and transfer records carry 0.
void rtb_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour) {
    if (rth_record_mode()) return rec(RTH_FLAT_TRI, rth_draw_tag(), x0, y0, x1, y1, x2, y2, colour);
    GL_BACKEND.draw_flat_triangle(x0, y0, x1, y1, x2, y2, colour);
}

void rtb_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                               uint16_t c2) {
    if (rth_record_mode()) return rec(RTH_GOURAUD_TRI, rth_draw_tag(), x0, y0, c0, x1, y1, c1, x2, y2, c2);
    GL_BACKEND.draw_gouraud_triangle(x0, y0, c0, x1, y1, c1, x2, y2, c2);
}

void rtb_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                                int u2, int v2, int clut_x, int clut_y, int tpage) {
    // The CLUT position and texture page are cut to 16 bits before they are widened to words;
    // values from 0 to 65535 pass unchanged.
    if (rth_record_mode())
        return rec(RTH_TEX_TRI, rth_draw_tag(), x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, (uint16_t)clut_x,
                   (uint16_t)clut_y, (uint16_t)tpage);
    GL_BACKEND.draw_textured_triangle(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, clut_x, clut_y, tpage);
}

void rtb_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                       uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x,
                                       int clut_y, int tpage, int raw) {
    if (rth_record_mode())
        return rec(RTH_SHADED_TEX_TRI, rth_draw_tag(), x0, y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2,
                   (uint16_t)clut_x, (uint16_t)clut_y, (uint16_t)tpage, raw);
    GL_BACKEND.draw_shaded_textured_triangle(x0, y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2, clut_x,
                                             clut_y, tpage, raw);
}

void rtb_draw_flat_rect(int x, int y, int w, int h, uint16_t colour) {
    if (rth_record_mode()) return rec(RTH_FLAT_RECT, rth_draw_tag(), x, y, w, h, colour);
    GL_BACKEND.draw_flat_rect(x, y, w, h, colour);
}

void rtb_draw_textured_rect(int x, int y, int w, int h, int u, int v, int clut_x, int clut_y, int tpage) {
    if (rth_record_mode())
        return rec(RTH_TEX_RECT, rth_draw_tag(), x, y, w, h, u, v, (uint16_t)clut_x, (uint16_t)clut_y,
                   (uint16_t)tpage);
    GL_BACKEND.draw_textured_rect(x, y, w, h, u, v, clut_x, clut_y, tpage);
}

void rtb_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x,
                                   int clut_y, int tpage) {
    if (rth_record_mode())
        return rec(RTH_TEX_RECT_SCALED, rth_draw_tag(), x, y, w, h, u0, v0, u1, v1, (uint16_t)clut_x, (uint16_t)clut_y,
                   (uint16_t)tpage);
    GL_BACKEND.draw_textured_rect_scaled(x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, tpage);
}

void rtb_draw_line(int x0, int y0, int x1, int y1, uint16_t colour) {
    if (rth_record_mode()) return rec(RTH_LINE, rth_draw_tag(), x0, y0, x1, y1, colour);
    GL_BACKEND.draw_line(x0, y0, x1, y1, colour);
}

void rtb_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1) {
    if (rth_record_mode()) return rec(RTH_SHADED_LINE, rth_draw_tag(), x0, y0, c0, x1, y1, c1);
    GL_BACKEND.draw_shaded_line(x0, y0, c0, x1, y1, c1);
}

// The caller needs the pixels on return, so this can't be queued: it synchronises first and then
// reads through the GL backend. The other readbacks below work the same way.
int rtb_render_display(uint32_t* out, int pitch, int x, int y, int w, int h) {
    gl_renderer_render_thread_sync("render_display");
    return GL_BACKEND.render_display(out, pitch, x, y, w, h);
}

int rtb_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h) {
    gl_renderer_render_thread_sync("render_display_hires");
    return GL_BACKEND.render_display_hires(out, pitch, x, y, w, h);
}

void rtb_vram_write(int x, int y, uint16_t pixel) {
    if (rth_record_mode()) return rec(RTH_VRAM_WRITE, 0, x, y, pixel);
    GL_BACKEND.vram_write(x, y, pixel);
}

// Writes queued earlier must have run before the pixel is read, hence the synchronisation even for
// a single value.
uint16_t rtb_vram_read(int x, int y) {
    gl_renderer_render_thread_sync("vram_read");
    return GL_BACKEND.vram_read(x, y);
}

// The pixels are copied into the ring, so once recorded the upload no longer depends on the
// caller's buffer. The payload is four words of position and size, then the 16-bit pixels: 64 by
// 32 gives 16 + 2 * 2048 = 4112 bytes, before the stamp.
void rtb_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels) {
    if (rth_record_mode()) {
        // An empty or negative size counts as no pixels. The record is still written, with just
        // its four header words, and pixels is not read. The product is taken in 64 bits so that
        // it can be tested against the 32-bit payload limit.
        const uint64_t n = (w > 0 && h > 0) ? (uint64_t)w * (uint64_t)h : 0;
        const uint64_t bytes = 16 + 2 * n;
        void* at = bytes <= 0xFFFFFFFFull ? rth_cmd_begin(RTH_TRANSFER_IN, 0, (uint32_t)bytes) : nullptr;
        if (at) {
            const uint32_t head[4] = {(uint32_t)x, (uint32_t)y, (uint32_t)w, (uint32_t)h};
            std::memcpy(at, head, sizeof head);
            if (n) std::memcpy(static_cast<uint8_t*>(at) + 16, pixels, (size_t)(2 * n));
            rt_cmd_commit();
            return;
        }
        // An upload the ring refuses, for example one larger than half the ring, isn't dropped as
        // a small record would be. Synchronising lets the earlier records finish first, so the
        // direct upload below keeps its place in the order.
        gl_renderer_render_thread_sync("oversize_upload");
    }
    GL_BACKEND.vram_transfer_in(x, y, w, h, pixels);
}

void rtb_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels) {
    gl_renderer_render_thread_sync("vram_transfer_out");
    GL_BACKEND.vram_transfer_out(x, y, w, h, pixels);
}

void rtb_set_draw_area(int x1, int y1, int x2, int y2) {
    if (rth_record_mode()) {
        // The mirror changes together with the queued record, so a query straight after this call
        // sees the new area although GL hasn't received it yet.
        s_rthm_area[0] = x1, s_rthm_area[1] = y1, s_rthm_area[2] = x2, s_rthm_area[3] = y2;
        return rec(RTH_DRAW_AREA, 0, x1, y1, x2, y2);
    }
    GL_BACKEND.set_draw_area(x1, y1, x2, y2);
}

void rtb_get_draw_area(int* x1, int* y1, int* x2, int* y2) {
    // The rasteriser's own area lags behind by whatever is still queued, so a detached caller gets
    // the mirrored one.
    if (detached()) {
        *x1 = s_rthm_area[0], *y1 = s_rthm_area[1], *x2 = s_rthm_area[2], *y2 = s_rthm_area[3];
        return;
    }
    sw_get_draw_area(x1, y1, x2, y2);
}

void rtb_set_draw_offset(int x, int y) {
    if (rth_record_mode()) return rec(RTH_DRAW_OFFSET, 0, x, y);
    GL_BACKEND.set_draw_offset(x, y);
}

void rtb_wide_configure(int width, int offset) {
    if (rth_record_mode()) {
        if (s_raster_ok) {
            // A new width, or switching wide surfaces off, empties the slots and deselects the
            // target. Repeating the current width keeps both and changes just the offset. The
            // record is written in every case, even when s_raster_ok is zero and the mirror stays
            // as it was.
            if (width <= 0 || width != s_rthm_wide_w) {
                for (int& b : s_rthm_base) b = -1;
                s_rthm_cur = 0;
            }
            s_rthm_wide_w = std::max(width, 0);
            s_rthm_wide_off = width > 0 ? offset : 0;
        }
        return rec(RTH_WIDE_CONFIGURE, 0, width, offset);
    }
    GL_BACKEND.wide_configure(width, offset);
}

void rtb_wide_set_view(int enabled, int shift, int pad_left, int pad_right) {
    if (rth_record_mode()) return rec(RTH_WIDE_VIEW, 0, enabled, shift, pad_left, pad_right);
    GL_BACKEND.wide_set_view(enabled, shift, pad_left, pad_right);
}

// Predicts whether the GL side will have a wide target selected. A base that already owns a slot
// is accepted at once, without another size test. A new base must fit the GPU limit and find a
// free slot, so a fifth distinct base leaves s_rthm_cur at 0. The base is recorded whatever the
// prediction.
void rtb_wide_set_target(int base) {
    if (rth_record_mode()) {
        if (!s_raster_ok || s_rthm_wide_w <= 0)
            s_rthm_cur = 0;
        else if (mirrored_base(base))
            s_rthm_cur = 1;
        else if (!wide_fits())
            s_rthm_cur = 0;
        else
            s_rthm_cur = take_slot(base) ? 1 : 0;
        return rec(RTH_WIDE_TARGET, 0, base);
    }
    GL_BACKEND.wide_set_target(base);
}

void rtb_wide_disable_target() {
    if (rth_record_mode()) {
        s_rthm_cur = 0;
        // The operation has no arguments; the 0 is a filler word, because rec needs at least one.
        return rec(RTH_WIDE_DISABLE, 0, 0);
    }
    GL_BACKEND.wide_disable_target();
}

// A clear of a base no slot holds yet gives it the first free slot.
void mirror_clear_target(int base, bool margins) {
    if (s_raster_ok && s_ws_ablate != 1 && s_rthm_wide_w > 0 && (!margins || s_rthm_wide_off > 0) &&
        !mirrored_base(base) && wide_fits())
        take_slot(base);
}

void rtb_wide_clear(int base, int row, int rows, uint16_t colour) {
    if (rth_record_mode()) {
        mirror_clear_target(base, false);
        return rec(RTH_WIDE_CLEAR, 0, base, row, rows, colour);
    }
    GL_BACKEND.wide_clear(base, row, rows, colour);
}

void rtb_wide_clear_margins(int base, int row, int rows, uint16_t colour, int flags) {
    if (rth_record_mode()) {
        mirror_clear_target(base, true);
        return rec(RTH_WIDE_MARGINS, 0, base, row, rows, colour, flags);
    }
    GL_BACKEND.wide_clear_margins(base, row, rows, colour, flags);
}

int rtb_render_wide_display(uint32_t* out, int pitch, int base, int row, int rows) {
    gl_renderer_render_thread_sync("render_wide_display");
    return GL_BACKEND.render_wide_display(out, pitch, base, row, rows);
}

int rtb_wide_dump_full(uint32_t* out, int capacity, int* out_w, int* out_h, int base) {
    gl_renderer_render_thread_sync("wide_dump_full");
    return GL_BACKEND.wide_dump_full(out, capacity, out_w, out_h, base);
}

void rtb_set_depth_triangle(int valid, float z0, float z1, float z2) {
    if (rth_record_mode()) return rec(RTH_DEPTH, 0, valid, fw(z0), fw(z1), fw(z2));
    GL_BACKEND.set_depth_triangle(valid, z0, z1, z2);
}

void rtb_hd_texture_note(int kind, int a, int b, int c, int d, int e, int f) {
    if (rth_record_mode()) return rec(RTH_HD_NOTE, 0, kind, a, b, c, d, e, f);
    hd_note_exec(kind, a, b, c, d, e, f);
}

// Takes effect at once and is not recorded. A pending switch to replacement textures is applied
// when an upload closes, not while one is open. Opening an upload while s_hd_native_authority is
// set synchronises, so the upload starts with the queued work done.
void rtb_vram_upload_open(int open) {
    s_rth_a0_open = open;
    if (!open && s_hd_authority_pending) {
        gl_renderer_set_hd_texture_mode(1);
        return;
    }
    if (open && s_hd_native_authority) gl_renderer_render_thread_sync("hd_upload");
}

}  // namespace

// The entries are matched to GrBackend by position, so their order must follow that struct.
// Neighbours such as rtb_render_display and rtb_render_display_hires have the same signature, and
// swapping them would still compile.
extern const GrBackend GL_RT_BACKEND = {
    "opengl",
    rtb_init,
    rtb_set_scale,
    rtb_scale,
    rtb_set_texture_filter,
    rtb_texture_filter,
    rtb_set_semi_transparency,
    rtb_set_mask_bits,
    rtb_set_texture_window,
    rtb_set_color_modulation,
    rtb_set_precise_triangle,
    rtb_set_perspective_triangle,
    rtb_set_dither,
    rtb_fill_rect,
    rtb_copy_rect,
    rtb_draw_flat_triangle,
    rtb_draw_gouraud_triangle,
    rtb_draw_textured_triangle,
    rtb_draw_shaded_textured_triangle,
    rtb_draw_flat_rect,
    rtb_draw_textured_rect,
    rtb_draw_textured_rect_scaled,
    rtb_draw_line,
    rtb_draw_shaded_line,
    rtb_render_display,
    rtb_render_display_hires,
    rtb_vram_write,
    rtb_vram_read,
    rtb_vram_transfer_in,
    rtb_vram_transfer_out,
    rtb_set_draw_area,
    rtb_get_draw_area,
    rtb_set_draw_offset,
    rtb_wide_configure,
    rtb_wide_set_view,
    rtb_wide_set_target,
    rtb_wide_disable_target,
    rtb_wide_clear,
    rtb_wide_clear_margins,
    rtb_render_wide_display,
    rtb_wide_dump_full,
    rtb_set_depth_triangle,
    rtb_hd_texture_note,
    rtb_vram_upload_open,
};

void* rth_cmd_begin(uint16_t op, uint16_t tag, uint32_t bytes) {
    // Keeps the addition below from wrapping: 0xFFFFFFF8 + 16 would come out as 8 and reserve far
    // too little.
    if (bytes > 0xFFFFFFFFu - kRthStampBytes) return nullptr;
    uint8_t* at = static_cast<uint8_t*>(rt_cmd_begin(op, tag, bytes + kRthStampBytes));
    if (!at) return nullptr;
    // Read here, on the recording thread, so that the render thread never
    // reads the counters.
    const uint64_t stamp[2] = {frame_count_now(), trace_stamp_cycle()};
    // Copied bytewise because the offset need not be a multiple of 8: after three words the stamp
    // starts at byte 12. The stamp is in place before the caller fills its part, so a caller must
    // not write beyond the bytes it asked for.
    std::memcpy(at + bytes, stamp, sizeof stamp);
    return at;
}

// payload_bytes is the count that includes the stamp. For a three-word record it is 28, so the
// stamp is read from byte 12.
RecordedStamp rth_record_stamp(const void* payload, uint32_t payload_bytes) {
    RecordedStamp s{};
    if (!payload || payload_bytes < kRthStampBytes) return s;
    const uint8_t* at = static_cast<const uint8_t*>(payload) + payload_bytes - kRthStampBytes;
    std::memcpy(&s.frame, at, sizeof s.frame);
    std::memcpy(&s.cycle, at + sizeof s.frame, sizeof s.cycle);
    return s;
}

// Reserves, fills and commits in one call, so no record is left open. When the reservation is
// refused nothing is published and the caller gets false.
bool rth_record_words(uint16_t op, uint16_t tag, const uint32_t* words, int count) {
    void* at = rth_cmd_begin(op, tag, (uint32_t)(4 * count));
    if (!at) return false;
    std::memcpy(at, words, (size_t)(4 * count));
    rt_cmd_commit();
    return true;
}

// Returns 0 when the thread is off or held, and also on the render thread itself, where an
// operation that recorded again would never reach GL.
int rth_record_mode() {
    if (s_rth_on != 1 || rt_on_render_thread() || rt_held()) return 0;
    // A 24-bit display is handled by direct GL calls, so the queue is synchronised before the
    // caller is told to run its operation itself.
    if (gpu_display_is_depth24()) {
        gl_renderer_render_thread_sync("depth24");
        return 0;
    }
    // The widescreen environment travels just when it changes and ahead of the operation about to
    // be recorded, so the render thread sees the values that were current for that operation. If
    // the viewport width goes from 320 to 426, one RTH_MODE record is queued and the following
    // calls add none. rec writes straight to the ring, so this doesn't recurse.
    if (s_rthm_wide_w > 0) {
        const int a = gpu_ws_nw_flat_backdrop_enabled() ? 1 : 0, b = gpu_ws_netplay_local_viewport_width(),
                  c = gpu_ws_background_requires_full_composite() ? 1 : 0;
        if (a != s_rthe_flat_bd || b != s_rthe_vp_w || c != s_rthe_bg_full) {
            s_rthe_flat_bd = a, s_rthe_vp_w = b, s_rthe_bg_full = c;
            rec(RTH_MODE, 0, a, b, c);
        }
    }
    return 1;
}

// Reads GL-side variables directly, so the render thread must not be running records meanwhile. A
// wide slot without a framebuffer is mirrored as free, whatever base it still holds.
void rth_mirror_from_gl() {
    s_rthm_scale = s_out_scale;
    s_rthm_wide_w = g_wide_w;
    s_rthm_wide_off = g_wide_off;
    s_rthm_cur = g_wide_cur != 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i) s_rthm_base[i] = s_wide_slots[i].fbo != 0 ? s_wide_slots[i].base : -1;
    s_rthm_area[0] = s_area_x1, s_rthm_area[1] = s_area_y1, s_rthm_area[2] = s_area_x2, s_rthm_area[3] = s_area_y2;
}

// ---- the render thread's view ----

int rth_flat_backdrop_enabled() {
    // The live setting belongs to the guest, which may already be ahead; the render thread answers
    // from the copy that came through the ring. The four functions after this one choose in the
    // same way.
    return rt_on_render_thread() ? s_rths_flat_bd : gpu_ws_nw_flat_backdrop_enabled();
}
int rth_local_viewport_width() {
    return rt_on_render_thread() ? s_rths_vp_w : gpu_ws_netplay_local_viewport_width();
}
int rth_background_requires_full_composite() {
    return rt_on_render_thread() ? s_rths_bg_full : gpu_ws_background_requires_full_composite();
}
int rth_prim_is_tagged() { return rt_on_render_thread() ? s_rthx_tagged : psx_ws_prim_is_tagged(); }
int rth_prim_in_backdrop() { return rt_on_render_thread() ? s_rthx_backdrop : psx_ws_prim_in_backdrop(); }

bool rth_overlay(int index, const uint32_t** pixels, int* width, int* height) {
    *pixels = nullptr;
    *width = *height = 0;
    // On the render thread the images exist only while a present record is active. Outside one the
    // answer is "absent", and the host view is not asked from that thread.
    if (rt_on_render_thread() && s_rth_ov.active) {
        *pixels = s_rth_ov.pixels[index];
        *width = s_rth_ov.width[index];
        *height = s_rth_ov.height[index];
        return *pixels != nullptr;
    }
    if (rt_on_render_thread()) return false;
    int ok = 0;
    // The index order is also the order of the flag bits and of the images in a present record, so
    // the cases can't be renumbered on their own.
    switch (index) {
        case 0: ok = host_view_osd_image(pixels, width, height); break;
        case 1: ok = host_view_osd_volume_image(pixels, width, height); break;
        case 2: ok = host_view_rewind_overlay_image(pixels, width, height); break;
        default: ok = host_view_savestate_menu_overlay_image(pixels, width, height); break;
    }
    return ok && *pixels;
}

int rth_osd_needs_present() {
    if (rt_on_render_thread()) return s_rth_ov.active ? s_rth_ov.needs_present : 0;
    return host_view_osd_needs_present();
}

// Takes a snapshot of the overlays along with the present, so that the render thread draws them as
// they were at this moment. The host's images are copied into the record behind the header.
int rth_record_present(uint16_t op, int count, const int32_t* words) {
    struct Header {
        int32_t needs_present;
        uint32_t flags;
        int32_t width[4], height[4];
        float slide;
        int32_t args[8];
        int32_t count;
    } h{};
    // The readers address this header by word: 0 needs_present, 1 flags, 2-5 widths, 6-9 heights,
    // 10 slide, 11-18 arguments, 19 count. The assertion checks the size alone, so reordering
    // fields would compile and still break rth_install_overlays and rth_present_payload.
    static_assert(sizeof(Header) == kRthPresentHeaderBytes, "a present record's header is 80 bytes");
    h.needs_present = host_view_osd_needs_present();
    const uint32_t* px[4] = {};
    uint64_t pixels = 0;
    for (int i = 0; i < 4; ++i) {
        int w = 0, hh = 0;
        if (rth_overlay(i, &px[i], &w, &hh) && w > 0 && hh > 0) {
            h.flags |= 1u << i;
            h.width[i] = w;
            h.height[i] = hh;
            pixels += (uint64_t)w * (uint64_t)hh;
        } else {
            // An image reported with a zero size may have left a pointer here. It is cleared so
            // that the copy loop below writes exactly the images whose flag is set.
            px[i] = nullptr;
        }
    }
    h.slide = host_view_rewind_slide();
    // At most eight arguments fit the header; the unused ones stay zero.
    count = std::clamp(count, 0, 8);
    for (int i = 0; i < count; ++i) h.args[i] = words[i];
    h.count = count;
    // A single 320 by 16 image gives 80 + 4 * 5120 = 20560 bytes. The sum is 64-bit so that an
    // oversized set is refused here instead of wrapping.
    const uint64_t bytes = kRthPresentHeaderBytes + 4 * pixels;
    void* at = bytes <= 0xFFFFFFFFull ? rth_cmd_begin(op, 0, (uint32_t)bytes) : nullptr;
    // Leaves before the calls at the end, so a refused present neither reports the on-screen
    // display as presented nor counts.
    if (!at) return 0;
    uint8_t* out = static_cast<uint8_t*>(at);
    std::memcpy(out, &h, sizeof h);
    out += sizeof h;
    for (int i = 0; i < 4; ++i)
        if (px[i]) {
            const size_t n = (size_t)h.width[i] * (size_t)h.height[i] * 4;
            std::memcpy(out, px[i], n);
            out += n;
        }
    rt_cmd_commit();
    host_view_osd_present_done();
    psx_ws_dbg_gate_frame_snapshot();
    ++s_rth_presents;
    return 1;
}

// Doesn't copy the images: the pointers lead into the payload, which must stay intact until the
// swap has drawn them.
void rth_install_overlays(const void* payload) {
    int32_t head[kRthPresentHeaderBytes / 4];
    std::memcpy(head, payload, sizeof head);
    // Starts from an empty set, so an image from an earlier present can't linger when its flag is
    // missing from this one.
    s_rth_ov = RthOverlays{};
    s_rth_ov.active = 1;
    s_rth_ov.needs_present = head[0];
    float slide;
    std::memcpy(&slide, &head[10], sizeof slide);
    s_rth_ov.slide = slide;
    const uint32_t flags = (uint32_t)head[1];
    const uint8_t* img = static_cast<const uint8_t*>(payload) + kRthPresentHeaderBytes;
    for (int i = 0; i < 4; ++i)
        if (flags & (1u << i)) {
            s_rth_ov.pixels[i] = reinterpret_cast<const uint32_t*>(img);
            s_rth_ov.width[i] = head[2 + i];
            s_rth_ov.height[i] = head[6 + i];
            // Images are packed in index order without gaps, and absent ones take no space. With
            // flags 5, image 2 starts right after image 0. Header and images are multiples of 4
            // bytes, which keeps each pointer aligned for 32-bit pixels.
            img += (size_t)head[2 + i] * (size_t)head[6 + i] * 4;
        }
}

void rth_present_payload(uint16_t op, const void* payload) {
    int32_t head[20];
    std::memcpy(head, payload, sizeof head);
    rth_install_overlays(payload);
    // Word 11 is the first argument. A VRAM present uses six of them and a wide present four.
    const int32_t* a = &head[11];
    if (op == RTH_PRESENT_VRAM)
        gl_renderer_present_vram(a[0], a[1], a[2], a[3], a[4], a[5]);
    else
        gl_renderer_present_wide_fbo(a[0], a[1], a[2], a[3]);
    // The overlay pointers lead into memory the ring may reuse after this record, so they are
    // switched off as soon as the present returns.
    s_rth_ov.active = 0;
}
