// The gr_* layer: the only caller of the active backend table. Besides
// forwarding, it tells the texture-pack session what was drawn, uploaded or
// overwritten, through the backend's own note slot or, without one, directly.
#include "gpu/gr_backend.h"

#include <algorithm>
#include <cstdio>

#include "gpu/neighbour_services.h"
#include "gpu/sw_worker.h"

namespace {
// Routes drawing, VRAM access and display calls to whichever backend table g_b points at, and
// keeps a texture-pack session informed along the way. g_b starts at the software table and is
// never null; g_effective holds the kind in use, 0 for software, 1 for OpenGL and 2 for Vulkan.
// Textured draws are observed before they are forwarded, and the area a draw covered is reported
// afterwards. The state setters feed small copies, such as the texture window and the perspective
// flag, that the observers read at the next draw, so state must be set before the draw it applies
// to.
const GrBackend* g_b = &SW_BACKEND;
int g_effective = 0;
// Whether the software rasteriser runs on its worker whenever it is the
// backend (gr_set_software_worker).
bool g_worker_wanted = false;

// The software table: the worker's while it runs.
const GrBackend* software_table() {
    // Tries to start the worker on each call while it is wanted, and falls back to the direct
    // table when the start fails, so the result is always usable.
    if (g_worker_wanted && sw_worker_start()) return &SW_WORKER_BACKEND;
    return &SW_BACKEND;
}

// The texture-pack session reads VRAM as draws, copies and uploads are given:
// it is active, and the worker has drawn everything before, once this holds.
bool hd_active() {
    // The session test comes first so that drawing without a texture pack never pays for the wait.
    // With one active, each call waits for the worker, so call it only where VRAM must be up to
    // date.
    if (!content_port_hd_textures_active()) return false;
    gpu_raster_sync();
    return true;
}

// What the texture-pack observers need to know about the drawing state.
int g_hd_offset_x = 0, g_hd_offset_y = 0;
// The raw command word, handed to the observer undecoded.
uint32_t g_hd_texture_window = 0;
// Applies to a single triangle: gr_set_perspective_triangle sets it and each triangle draw clears
// it.
int g_hd_perspective = 0;
// Only whether blending is on; the blend mode is not kept.
int g_hd_semi = 0;

// The note slot when present, else the texture-pack invalidation.
void hd_note_overwritten(int x, int y, int w, int h) {
    if (g_b->hd_texture_note)
        g_b->hd_texture_note(GR_HD_OVERWRITTEN, x, y, w, h, 0, 0);
    else
        content_port_hd_textures_invalidate(x, y, w, h);
}

// Invalidates the inclusive box of a draw, clipped to the drawing area. The
// draw coordinates already carry the drawing offset, so it is not added again.
void hd_invalidate_draw(int x0, int y0, int x1, int y1) {
    if (!hd_active()) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The area comes from the backend, and its right and bottom edges are inclusive like the box.
    g_b->get_draw_area(&left, &top, &right, &bottom);
    x0 = std::max(x0, left);
    x1 = std::min(x1, right);
    y0 = std::max(y0, top);
    y1 = std::min(y1, bottom);
    if (x1 < x0 || y1 < y0) return;
    // Inclusive edges become a size, hence the + 1: columns 10 to 19 are 10 wide.
    hd_note_overwritten(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Clamps a texel range to one page row: a range that crosses a 256 boundary
// becomes the whole page.
void hd_final_range(int& lo, int& hi) {
    // The XOR exceeds 255 when the two ends differ above the low 8 bits. 250 to 260 crosses a
    // boundary and becomes 0 to 255, while 256 to 300 lies in one page and becomes 0 to 44.
    if ((lo ^ hi) > 255) {
        lo = 0;
        hi = 255;
    } else {
        lo &= 0xFF;
        hi &= 0xFF;
    }
}

bool hd_observing() {
    // OpenGL is ruled out first, so that backend does not trigger the sync inside hd_active.
    return g_effective != 1 && hd_active() && content_port_hd_textures_dump_enabled();
}

// Term telling how a texture coordinate grows on screen: > 0 when it grows
// along exactly one axis in the positive sense.
int hd_affine_term(int c0, int c1, int c2, int x0, int y0, int x1, int y1, int x2, int y2, long long det) {
    // nx and ny are the coordinate's slopes along x and y, each multiplied by det, which avoids
    // division; the products are 64-bit so that they cannot overflow for screen-sized values. For
    // corners (0,0), (16,0), (0,16) with u = 0, 16, 0, nx is 256 and ny is 0, so u grows along x
    // alone.
    long long nx = static_cast<long long>(c1 - c0) * (y2 - y0) - static_cast<long long>(c2 - c0) * (y1 - y0);
    long long ny = static_cast<long long>(x1 - x0) * (c2 - c0) - static_cast<long long>(x2 - x0) * (c1 - c0);
    long long t = 0;
    if (nx == 0)
        t = ny;
    else if (ny == 0)
        t = nx;
    // The slopes carry the sign of det, which depends on the vertex order; undoing it gives the
    // same answer for either winding. When both slopes are nonzero t stays 0, and the caller
    // leaves the range alone.
    if (det < 0) t = -t;
    return t > 0 ? 1 : (t < 0 ? -1 : 0);
}

// Reports the texel box a triangle samples. Must run before the draw, while VRAM still holds the
// texture and palette the draw will read.
void hd_observe_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2, int u2,
                         int v2, int clut_x, int clut_y, int tpage) {
    if (!hd_observing()) return;
    int umin = std::min({u0, u1, u2}), umax = std::max({u0, u1, u2});
    int vmin = std::min({v0, v1, v2}), vmax = std::max({v0, v1, v2});
    // The trimming relies on a linear mapping, so a perspective triangle keeps its full range.
    if (!g_hd_perspective) {
        long long det = static_cast<long long>(x0 - x2) * (y1 - y0) + static_cast<long long>(y2 - y0) * (x1 - x0);
        // A triangle without area has no slopes, and its range stays untrimmed.
        if (det != 0) {
            int tu = hd_affine_term(u0, u1, u2, x0, y0, x1, y1, x2, y2, det);
            int tv = hd_affine_term(v0, v1, v2, x0, y0, x1, y1, x2, y2, det);
            // The end coordinate is one past the last texel: u from 0 to 16 growing to the right
            // samples 0 to 15, and mirrored it samples 1 to 16. The umin < umax test keeps a
            // single-texel range from turning inside out.
            if (tu > 0 && umin < umax) --umax;
            if (tu < 0 && umin < umax) ++umin;
            if (tv > 0 && vmin < vmax) --vmax;
            if (tv < 0 && vmin < vmax) ++vmin;
        }
    }
    hd_final_range(umin, umax);
    hd_final_range(vmin, vmax);
    // Order is left, top, right, bottom, all inclusive; hd_observe_rect fills its array the same
    // way.
    const int bounds[4] = {umin, vmin, umax, vmax};
    content_port_hd_textures_observe_draw(tpage, clut_x, clut_y, bounds, g_hd_texture_window, g_hd_semi);
}

// Turns a start and an exclusive end into an inclusive range in either direction: 8 to 24 gives 8
// to 23, mirrored 24 to 8 gives 9 to 24, and equal ends give the one texel.
void hd_rect_range(int a, int b, int& lo, int& hi) {
    if (b > a) {
        lo = a;
        hi = b - 1;
    } else if (b < a) {
        lo = b + 1;
        hi = a;
    } else {
        lo = hi = a;
    }
    hd_final_range(lo, hi);
}

void hd_observe_rect(int u0, int v0, int u1, int v1, int clut_x, int clut_y, int tpage) {
    if (!hd_observing()) return;
    int bounds[4];
    hd_rect_range(u0, u1, bounds[0], bounds[2]);
    hd_rect_range(v0, v1, bounds[1], bounds[3]);
    content_port_hd_textures_observe_draw(tpage, clut_x, clut_y, bounds, g_hd_texture_window, g_hd_semi);
}

void hd_invalidate_rect(int x, int y, int w, int h) {
    // An empty or negative size covers nothing, and the inclusive conversion would otherwise give
    // an inverted box.
    if (w > 0 && h > 0) hd_invalidate_draw(x, y, x + w - 1, y + h - 1);
}

void hd_invalidate_triangle(int x0, int y0, int x1, int y1, int x2, int y2) {
    hd_invalidate_draw(std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}),
                       std::max({y0, y1, y2}));
}
}  // namespace

// ---- Backend choice ----

void gr_set_backend(int kind) {
    // The worker is stopped before any other choice is made, and g_b leaves its table at once, so
    // that nothing is sent to a stopped worker. If software is chosen again, software_table starts
    // it anew.
    if (g_b == &SW_WORKER_BACKEND) {
        sw_worker_stop();
        g_b = &SW_BACKEND;
    }
    const GrBackend* table = nullptr;
    const char* label = nullptr;
    if (kind == 1) {
        table = renderer_port_gl_backend();
        label = "opengl";
    } else if (kind == 2) {
        table = renderer_port_vk_backend();
        label = "vulkan";
    } else {
        // Any kind other than 1 or 2 means software, and this path prints nothing.
        g_b = software_table();
        g_effective = 0;
        return;
    }
    if (table) {
        // Only the table is switched; init is not called on it here but through gr_init.
        g_b = table;
        g_effective = kind;
        std::printf("quillomar: renderer = %s (%s)\n", label, table->name);
    } else {
        std::printf("quillomar: renderer = %s requested but unavailable \xE2\x80\x94 falling back to software\n", label);
        g_b = software_table();
        g_effective = 0;
    }
    std::fflush(stdout);
}

// The backend really in use, not the one asked for: after a failed OpenGL or Vulkan request this
// is 0.
int gr_backend() { return g_effective; }

void gr_set_software_worker(int on) {
    // The wish is remembered even while a GPU backend is active and takes effect when
    // gr_set_backend returns to software. If the worker fails to start, g_b stays on the direct
    // table and the wish stands for the next attempt.
    g_worker_wanted = on != 0;
    if (g_worker_wanted && g_b == &SW_BACKEND) {
        g_b = software_table();
    } else if (!g_worker_wanted && g_b == &SW_WORKER_BACKEND) {
        sw_worker_stop();
        g_b = &SW_BACKEND;
    }
}

int gr_software_worker_active() { return g_b == &SW_WORKER_BACKEND ? 1 : 0; }

// Fetches the OpenGL table again; if none is returned, the current one stays in use.
void gr_refresh_backend() {
    if (g_effective != 1) return;
    if (const GrBackend* table = renderer_port_gl_backend()) g_b = table;
}

int psx_mod_texture_banks_supported() { return (g_effective == 1 && renderer_port_texture_banks_supported()) ? 1 : 0; }

// Calls made straight through this table skip the texture-pack notes and the state copies kept
// here.
const GrBackend* gr_active_table() { return g_b; }

// ---- Plain forwarders ----

void gr_set_scale(int scale) { g_b->set_scale(scale); }
// Slots called without a null test, here and below, must be filled in by each backend; those that
// are tested may be left null.
int gr_scale() { return g_b->scale(); }
int gr_set_texture_filter(int on) { return g_b->set_texture_filter(on); }
int gr_texture_filter() { return g_b->texture_filter(); }
void gr_set_mask_bits(int set, int check) { g_b->set_mask_bits(set, check); }
void gr_set_color_modulation(int r, int g, int b, int raw) { g_b->set_color_modulation(r, g, b, raw); }
uint16_t gr_vram_read(int x, int y) { return g_b->vram_read(x, y); }
void gr_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels) { g_b->vram_transfer_out(x, y, w, h, pixels); }
void gr_set_draw_area(int left, int top, int right, int bottom) { g_b->set_draw_area(left, top, right, bottom); }
void gr_get_draw_area(int* left, int* top, int* right, int* bottom) { g_b->get_draw_area(left, top, right, bottom); }
int gr_render_display(uint32_t* out, int pitch, int x, int y, int w, int h) {
    return g_b->render_display(out, pitch, x, y, w, h);
}
int gr_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h) {
    return g_b->render_display_hires(out, pitch, x, y, w, h);
}

// ---- Optional slots ----

void gr_set_precise_triangle(int valid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (g_b->set_precise_triangle) g_b->set_precise_triangle(valid, x0, y0, x1, y1, x2, y2);
}
void gr_set_dither(int enable) {
    if (g_b->set_dither) g_b->set_dither(enable);
}
void gr_set_depth_triangle(int valid, float z0, float z1, float z2) {
    if (g_b->set_depth_triangle) g_b->set_depth_triangle(valid, z0, z1, z2);
}
void gr_wide_configure(int present_width, int reveal_offset) {
    if (g_b->wide_configure) g_b->wide_configure(present_width, reveal_offset);
}
void gr_wide_set_view(int enabled, int shift, int pad_left, int pad_right) {
    if (g_b->wide_set_view) g_b->wide_set_view(enabled, shift, pad_left, pad_right);
}
void gr_wide_set_target(int base) {
    if (g_b->wide_set_target) g_b->wide_set_target(base);
}
void gr_wide_disable_target() {
    if (g_b->wide_disable_target) g_b->wide_disable_target();
}
void gr_wide_clear(int base, int row, int rows, uint16_t colour) {
    if (g_b->wide_clear) g_b->wide_clear(base, row, rows, colour);
}
void gr_wide_clear_margins(int base, int row, int rows, uint16_t colour, int flags) {
    if (g_b->wide_clear_margins) g_b->wide_clear_margins(base, row, rows, colour, flags);
}
int gr_render_wide_display(uint32_t* out, int pitch, int base, int row, int rows) {
    // 0 stands for nothing rendered when the slot is missing.
    return g_b->render_wide_display ? g_b->render_wide_display(out, pitch, base, row, rows) : 0;
}
int gr_wide_dump_full(uint32_t* out, int capacity, int* out_w, int* out_h, int base) {
    return g_b->wide_dump_full ? g_b->wide_dump_full(out, capacity, out_w, out_h, base) : 0;
}
void gr_vram_upload_set_open(int flag) {
    if (g_b->vram_upload_open) g_b->vram_upload_open(flag != 0);
}
// render_wide_display alone decides this; the other wide slots are tested one by one when called.
int gr_wide_supported() { return g_b->render_wide_display ? 1 : 0; }

// ---- Forwarders that remember observer state ----

void gr_init(uint16_t* vram_pixels) {
    // The session receives the same VRAM array as the backend, and the observer copies then
    // restart from zero.
    content_port_hd_textures_set_vram(vram_pixels);
    g_b->init(vram_pixels);
    g_hd_offset_x = g_hd_offset_y = 0;
    g_hd_texture_window = 0;
    g_hd_perspective = 0;
    g_hd_semi = 0;
}

void gr_set_semi_transparency(int enable, int mode) {
    g_b->set_semi_transparency(enable, mode);
    g_hd_semi = enable;
}

void gr_set_texture_window(uint32_t word) {
    g_b->set_texture_window(word);
    g_hd_texture_window = word;
}

void gr_set_draw_offset(int x, int y) {
    g_b->set_draw_offset(x, y);
    g_hd_offset_x = x;
    g_hd_offset_y = y;
}

void gr_set_perspective_triangle(int valid, float q0, float q1, float q2) {
    // The flag is set only if all three q values are positive; otherwise the observer treats the
    // triangle as affine. The backend still receives the values unchanged.
    g_hd_perspective = (valid && q0 > 0 && q1 > 0 && q2 > 0) ? 1 : 0;
    if (g_b->set_perspective_triangle) g_b->set_perspective_triangle(valid, q0, q1, q2);
}

// ---- Operations with texture-pack feedback ----

void gr_fill_rect(int x, int y, int w, int h, uint16_t colour) {
    g_b->fill_rect(x, y, w, h, colour);
    // A fill is reported with its full rectangle, without the clipping to the drawing area that
    // draws get.
    if (hd_active()) hd_note_overwritten(x, y, w, h);
}

void gr_copy_rect(int sx, int sy, int dx, int dy, int w, int h) {
    // The session hears of the copy before and after it, and this test has already synced the
    // worker, so the source is up to date when the copy begins.
    if (!hd_active()) {
        g_b->copy_rect(sx, sy, dx, dy, w, h);
        return;
    }
    if (g_b->hd_texture_note) {
        // The note takes the destination first and the source last, while the direct call below
        // takes the source first.
        g_b->hd_texture_note(GR_HD_COPY_BEGIN, dx, dy, w, h, sx, sy);
        g_b->copy_rect(sx, sy, dx, dy, w, h);
        g_b->hd_texture_note(GR_HD_COPY_END, 0, 0, 0, 0, 0, 0);
    } else {
        content_port_hd_textures_begin_copy(sx, sy, dx, dy, w, h);
        g_b->copy_rect(sx, sy, dx, dy, w, h);
        content_port_hd_textures_end_copy();
    }
}

void gr_vram_write(int x, int y, uint16_t pixel) {
    g_b->vram_write(x, y, pixel);
    // With a session active, each single pixel costs a sync and a note, so blocks belong in
    // gr_vram_transfer_in.
    if (hd_active()) hd_note_overwritten(x, y, 1, 1);
}

// Called after the pixels have reached the backend; the sync in hd_active then makes sure that
// VRAM holds them.
static void hd_note_upload(int x, int y, int w, int h) {
    if (!hd_active()) return;
    if (g_b->hd_texture_note)
        g_b->hd_texture_note(GR_HD_UPLOAD_COMMITTED, x, y, w, h, 0, 0);
    else
        content_port_hd_textures_track_upload(x, y, w, h);
}

// A complete upload in one call, without the open and close that gr_vram_upload_begin and
// gr_vram_upload_commit perform.
void gr_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels) {
    g_b->vram_transfer_in(x, y, w, h, pixels);
    hd_note_upload(x, y, w, h);
}

void gr_vram_upload_begin(int x, int y, int w, int h) {
    // The backend is told whether or not a texture pack is active, so this comes before the early
    // return.
    if (g_b->vram_upload_open) g_b->vram_upload_open(1);
    if (!hd_active()) return;
    if (g_b->hd_texture_note)
        g_b->hd_texture_note(GR_HD_UPLOAD_BEGIN, x, y, w, h, 0, 0);
    else
        content_port_hd_textures_begin_upload(x, y, w, h);
}

void gr_vram_upload_commit(int x, int y, int w, int h, const uint16_t* pixels) {
    g_b->vram_transfer_in(x, y, w, h, pixels);
    hd_note_upload(x, y, w, h);
    // Closed last, once the pixels are in place and the session has been told.
    if (g_b->vram_upload_open) g_b->vram_upload_open(0);
}

void gr_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour) {
    g_b->draw_flat_triangle(x0, y0, x1, y1, x2, y2, colour);
    // Reported after the draw, so that the sync covers this triangle too.
    hd_invalidate_triangle(x0, y0, x1, y1, x2, y2);
    g_hd_perspective = 0;
}

void gr_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2, uint16_t c2) {
    g_b->draw_gouraud_triangle(x0, y0, c0, x1, y1, c1, x2, y2, c2);
    hd_invalidate_triangle(x0, y0, x1, y1, x2, y2);
    g_hd_perspective = 0;
}

void gr_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2, int u2,
                               int v2, int clut_x, int clut_y, int tpage) {
    // Observing comes first because the draw may overwrite the texels or palette it samples from.
    hd_observe_triangle(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, clut_x, clut_y, tpage);
    g_b->draw_textured_triangle(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, clut_x, clut_y, tpage);
    hd_invalidate_triangle(x0, y0, x1, y1, x2, y2);
    g_hd_perspective = 0;
}

void gr_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x, int clut_y,
                                      int tpage, int raw) {
    // The observer needs only geometry and texture placement, so the vertex colours and raw are
    // not passed to it.
    hd_observe_triangle(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, clut_x, clut_y, tpage);
    g_b->draw_shaded_textured_triangle(x0, y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2, clut_x, clut_y,
                                       tpage, raw);
    hd_invalidate_triangle(x0, y0, x1, y1, x2, y2);
    g_hd_perspective = 0;
}

void gr_draw_flat_rect(int x, int y, int w, int h, uint16_t colour) {
    g_b->draw_flat_rect(x, y, w, h, colour);
    hd_invalidate_rect(x, y, w, h);
}

void gr_draw_textured_rect(int x, int y, int w, int h, int u, int v, int clut_x, int clut_y, int tpage) {
    // u + w and v + h are exclusive ends: u = 8 with w = 16 is reported as texels 8 to 23.
    hd_observe_rect(u, v, u + w, v + h, clut_x, clut_y, tpage);
    g_b->draw_textured_rect(x, y, w, h, u, v, clut_x, clut_y, tpage);
    hd_invalidate_rect(x, y, w, h);
}

void gr_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x, int clut_y,
                                  int tpage) {
    // u1 below u0, or v1 below v0, describes a mirrored rectangle, which hd_rect_range handles.
    hd_observe_rect(u0, v0, u1, v1, clut_x, clut_y, tpage);
    g_b->draw_textured_rect_scaled(x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, tpage);
    hd_invalidate_rect(x, y, w, h);
}

void gr_draw_line(int x0, int y0, int x1, int y1, uint16_t colour) {
    g_b->draw_line(x0, y0, x1, y1, colour);
    // A line may run in any direction, so the ends are sorted first. Both end points count as
    // drawn, and the whole bounding box is invalidated, not just the pixels on the line.
    hd_invalidate_draw(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

void gr_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1) {
    g_b->draw_shaded_line(x0, y0, c0, x1, y1, c1);
    hd_invalidate_draw(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}
