// Wide surfaces of the software rasteriser: one 16-bit picture per display
// buffer, as tall as VRAM and as wide as the presented picture, into which
// every primitive is drawn a second time shifted by the left margin, so that
// what lies beyond the 4:3 area lands in the margins.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gpu/sw_internal.h"
#include "gpu/ws_prims.h"

namespace swr {
// Width in unscaled pixels. Zero turns the feature off, and both surface lookups then return null.
int g_wide_w = 0;
int g_wide_off = 0;
// Slot i belongs with g_wide_base[i], and a null pointer marks a free slot. The buffers are owned
// here and released by free_surfaces.
uint16_t* g_wide_surf[4] = {nullptr, nullptr, nullptr, nullptr};
int g_wide_base[4] = {-1, -1, -1, -1};
// Borrowed from one of the slots, never freed through this pointer. Null means there is no wide
// target.
uint16_t* g_wide_cur = nullptr;
int g_wide_cur_base = 0;
int g_view_enabled = 0, g_view_shift = 0, g_view_pad_left = 0, g_view_pad_right = 0;
}  // namespace swr

using namespace swr;

namespace {
void free_surfaces() {
    for (int i = 0; i < 4; ++i) {
        std::free(g_wide_surf[i]);
        g_wide_surf[i] = nullptr;
        g_wide_base[i] = -1;
    }
    // This aliases a slot that was just freed, so it must be dropped too.
    g_wide_cur = nullptr;
}

uint16_t* find_surface(int base) {
    if (g_wide_w <= 0) return nullptr;
    for (int i = 0; i < 4; ++i)
        if (g_wide_surf[i] && g_wide_base[i] == base) return g_wide_surf[i];
    return nullptr;
}

// Finds or lazily allocates the surface for a base. The buffer is sized by g_scale at this moment,
// while later accesses use the current g_scale, so surfaces must be freed before the scale
// changes.
uint16_t* wide_surf_for(int base) {
    if (g_wide_w <= 0) return nullptr;
    if (uint16_t* found = find_surface(base)) return found;
    const int s = g_scale;
    for (int i = 0; i < 4; ++i) {
        if (g_wide_surf[i]) continue;
        // A row holds width * s pixels and there are 512 * s rows: width 400 at s = 2 gives 800 *
        // 1024 pixels. calloc makes a new surface start zeroed.
        auto* p = static_cast<uint16_t*>(
            std::calloc(static_cast<size_t>(g_wide_w) * s * s * 512, sizeof(uint16_t)));
        if (!p) return nullptr;
        g_wide_surf[i] = p;
        g_wide_base[i] = base;
        return p;
    }
    return nullptr;  // every slot is taken; nothing is evicted
}

// Rows [row * s, (row + rows) * s) of a surface, clamped to it.
void row_span(int row, int rows, int& r0, int& r1) {
    // A range wholly outside the surface yields r0 >= r1, which the callers' loops treat as empty.
    const int s = g_scale;
    r0 = std::max(row * s, 0);
    r1 = std::min((row + rows) * s, 512 * s);
}

// x' of the backdrop stretch, halves away from zero.
int stretch_x(int x, float f, float c) {
    // Scales about the centre c: x = 0, f = 1.25, c = 160 gives -40. The cast truncates towards
    // zero, hence the sign-dependent half.
    const float v = (static_cast<float>(x) - c) * f + c;
    return v >= 0 ? static_cast<int>(v + 0.5f) : static_cast<int>(v - 0.5f);
}
}  // namespace

// ---- Draw-front helpers ----

SwTarget swr::wide_target() {
    const int s = g_scale;
    // The right and bottom clip bounds are inclusive, so y2 = 239 at s = 2 ends at row 479,
    // covering both scaled rows.
    return SwTarget{g_wide_cur,           s * g_wide_w,          512 * s,           s,
                    s * g_view_pad_left,  s * g_clip_y1,         s * (g_wide_w - g_view_pad_right) - 1,
                    s * g_clip_y2 + s - 1};
}

// Unscaled offset from a VRAM x to a surface column: with base 320, margin 53 and no view shift, x
// = 320 lands on column 53.
int swr::wide_shift() { return g_view_shift + g_wide_off - g_wide_cur_base; }

bool swr::wide_stretch(float* f, float* c) {
    if (!g_ws_bd_stretch_on || g_wide_w <= 0) return false;
    if (!psx_ws_prim_in_backdrop()) return false;
    // Width between the margins. Without a configured percentage, the factor makes this span fill
    // the surface: width 426 and margin 53 give 426 / 320 = 1.33125.
    const int inner = g_wide_w - 2 * g_wide_off;
    if (inner <= 0) return false;
    *f = g_ws_bd_stretch_pct > 0 ? static_cast<float>(g_ws_bd_stretch_pct) / 100.0f
                                 : static_cast<float>(g_wide_w) / static_cast<float>(inner);
    *c = static_cast<float>(g_wide_cur_base) + static_cast<float>(inner) * 0.5f;
    // Records the latest stretch and counts applications, with the factor kept as a rounded
    // percentage, 133 for 1.33125.
    g_bdg_applied = 1;
    ++g_bdg_prims;
    g_bdg_cur = static_cast<int>(*f * 100.0f + 0.5f);
    g_bdg_base = g_wide_cur_base;
    g_bdg_w = g_wide_w;
    g_bdg_off = g_wide_off;
    return true;
}

void swr::wide_vertices(const int* xs, const int* ys, int* wx, int* wy) {
    const int s = g_scale, d = wide_shift();
    // Precise positions are only shifted; returning here bypasses the backdrop stretch and its
    // counters.
    if (g_precise_valid) {
        for (int i = 0; i < 3; ++i) {
            wx[i] = precise_to_scale(g_precise_x16[i], s) + s * d;
            wy[i] = precise_to_scale(g_precise_y16[i], s);
        }
        return;
    }
    float f = 1, c = 0;
    const bool stretched = wide_stretch(&f, &c);
    for (int i = 0; i < 3; ++i) {
        wx[i] = s * ((stretched ? stretch_x(xs[i], f, c) : xs[i]) + d);
        wy[i] = s * ys[i];
    }
}

bool swr::wide_rect_columns(int x, int w, bool full_span_rule, int* wx, int* ww) {
    const int s = g_scale, d = wide_shift();
    const int inner = g_wide_w - 2 * g_wide_off;
    // A rectangle reaching both edges of the inner area is widened to the whole surface, ignoring
    // the shift. The result is true when the columns are not simply shifted.
    if (full_span_rule && inner > 0 && x <= g_wide_cur_base && x + w - g_wide_cur_base >= inner) {
        *wx = 0;
        *ww = s * g_wide_w;
        return true;
    }
    float f = 1, c = 0;
    if (wide_stretch(&f, &c)) {
        // Both edges are rounded and the width is their difference, so abutting rectangles still
        // meet without a gap or overlap.
        const int x0 = stretch_x(x, f, c), x1 = stretch_x(x + w, f, c);
        *wx = s * (x0 + d);
        *ww = s * (x1 - x0);
        return true;
    }
    *wx = s * (x + d);
    *ww = s * w;
    return false;
}

void swr::wide_put_block_opaque(int x, int y, uint16_t colour) {
    if (!g_wide_cur) return;
    const int s = g_scale, w = s * g_wide_w;
    const int c0 = s * (x + wide_shift()), r0 = s * y;
    // Inclusive bounds, limited to the surface as well as the clip area, because the pixel writes
    // below are unchecked.
    const int cmin = std::max(0, s * g_view_pad_left), cmax = std::min(w, s * (g_wide_w - g_view_pad_right)) - 1;
    const int rmin = std::max(0, s * g_clip_y1), rmax = std::min(512 * s - 1, s * g_clip_y2 + s - 1);
    const SwTarget t{g_wide_cur, w, 512 * s, s, 0, 0, 0, 0};
    if (s == 1) {
        if (c0 >= cmin && c0 <= cmax && r0 >= rmin && r0 <= rmax) put_pixel_unchecked(t, c0, r0, colour);
        return;
    }
    // Intersects the s by s block with the bounds; a block fully outside runs no iterations.
    for (int r = std::max(r0, rmin); r <= std::min(r0 + s - 1, rmax); ++r)
        for (int c = std::max(c0, cmin); c <= std::min(c0 + s - 1, cmax); ++c) put_pixel_unchecked(t, c, r, colour);
}

// ---- Operations ----

void sw_wide_configure(int width, int off) {
    // With an unchanged width the surfaces and their contents survive. Any other width frees them
    // and clears the current target, so sw_wide_set_target must be called again before drawing.
    if (width > 0 && width == g_wide_w) {
        g_wide_off = off;
        return;
    }
    free_surfaces();
    g_wide_w = width > 0 ? width : 0;
    g_wide_off = width > 0 ? off : 0;
}

void sw_wide_set_view(int enabled, int shift, int pad_left, int pad_right) {
    if (!enabled) shift = pad_left = pad_right = 0;
    // Reduced to 0 or 1 so that any nonzero argument compares equal to the stored flag.
    enabled = enabled != 0;
    if (enabled == g_view_enabled && shift == g_view_shift && pad_left == g_view_pad_left &&
        pad_right == g_view_pad_right)
        return;
    g_view_enabled = enabled;
    g_view_shift = shift;
    g_view_pad_left = pad_left;
    g_view_pad_right = pad_right;
}

uint16_t* sw_wide_set_target(int base) {
    g_wide_cur = wide_surf_for(base);
    // The base is recorded even when no surface could be obtained and the target is null.
    g_wide_cur_base = base;
    return g_wide_cur;
}

void sw_wide_disable_target() { g_wide_cur = nullptr; }

int sw_wide_width() { return g_wide_w; }

void sw_wide_clear(int base, int row, int rows, uint16_t colour) {
    // Clearing allocates the surface if this base has none yet.
    uint16_t* surf = wide_surf_for(base);
    if (!surf) return;
    int r0, r1;
    row_span(row, rows, r0, r1);
    const int w = g_scale * g_wide_w;
    for (int r = r0; r < r1; ++r) std::fill_n(surf + static_cast<size_t>(r) * w, w, colour);
}

void sw_wide_clear_margins(int base, int row, int rows, uint16_t colour, int flags) {
    const int s = g_scale;
    const int m = s * g_wide_off, w = s * g_wide_w;
    // Rejects margins that would meet or overlap, and also the case where the feature is off.
    if (m <= 0 || 2 * m >= w) return;
    uint16_t* surf = wide_surf_for(base);
    if (!surf) return;
    int r0, r1;
    row_span(row, rows, r0, r1);
    for (int r = r0; r < r1; ++r) {
        uint16_t* p = surf + static_cast<size_t>(r) * w;
        // Bit 0 selects the left margin and bit 1 the right, so 3 clears both.
        if (flags & 1) std::fill_n(p, m, colour);
        if (flags & 2) std::fill_n(p + w - m, m, colour);
    }
}

int sw_render_wide_display(uint32_t* out, int pitch, int base, int row, int rows) {
    // Lookup only: displaying a base that was never drawn returns 0 instead of using up a slot.
    const uint16_t* surf = find_surface(base);
    if (!surf) return 0;
    const int s = g_scale, w = s * g_wide_w;
    const int n = rows * s;
    if (n <= 0) return 0;
    const uint32_t* table = display_colour_table();
    for (int i = 0; i < n; ++i) {
        // Rows beyond the surface repeat its nearest edge row, so all n output rows are written.
        const int src_row = std::clamp(row * s + i, 0, 512 * s - 1);
        const uint16_t* src = surf + static_cast<size_t>(src_row) * w;
        // The pitch is in bytes, hence the step through a byte pointer.
        auto* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(i) * pitch);
        display_convert_row(dst, src, w, table);
    }
    return w * s * rows;
}

int sw_wide_dump_full(uint32_t* out, int capacity, int* out_w, int* out_h, int base) {
    const uint16_t* surf = find_surface(base);
    if (!surf) return 0;
    const int s = g_scale;
    const int count = g_wide_w * s * s * 512;
    // Capacity counts pixels. A short buffer gets nothing, and the size outputs stay untouched.
    if (capacity < count) return 0;
    // Surface rows are contiguous, so the whole picture converts as one long row into tightly
    // packed output.
    display_convert_row(out, surf, count, display_colour_table());
    if (out_w) *out_w = s * g_wide_w;
    if (out_h) *out_h = 512 * s;
    return count;
}

// The configured width is kept, so the next target or clear allocates zeroed surfaces again.
void sw_wide_free_all() { free_surfaces(); }
