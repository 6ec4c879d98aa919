// Questions asked of a primitive before it is drawn: size rejection, the
// (widened) drawing-area test and its margin; plus the screen-x extent of a
// command and the split-screen note of the drawing area.
#include <algorithm>

#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/ws_prims.h"

namespace {
// The xor with 0x400 and the subtraction carry bit 10 into the sign: 0x3FF stays 1023, 0x400
// becomes -1024 and 0x7FF becomes -1.
int32_t sign_extend11(uint32_t v) { return static_cast<int32_t>(((v & 0x7FF) ^ 0x400)) - 0x400; }
int32_t sign_extend16(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

// The 16-bit reading needs both conditions here, while word_x() below asks only for
// gp0_wide_vertex_rule(), so the two can differ for the same word.
int32_t extent_x(uint32_t word) { return g_bg2d_host_size && gp0_wide_vertex_rule() ? sign_extend16(word) : sign_extend11(word); }
}  // namespace

// Works on the command still held in gp0_cmd_buf and leaves draw_offset_x out. For anything but a
// polygon both outputs get the first vertex's x, so a line's second point or a rectangle's width
// is not included.
void prim_sx_extent(uint32_t command, int32_t* out_min, int32_t* out_max) {
    if ((command & 0xE0) == 0x20) {
        // Words per vertex: the position, plus a colour and a texture word where present. Command
        // 0x3C has bits 4 and 2 set, so its four x values come from words 1, 4, 7 and 10.
        const int stride = 1 + ((command >> 4) & 1) + ((command >> 2) & 1);
        const int count = (command & 0x08) ? 4 : 3;
        int32_t lo = 0x7FFF, hi = -0x8000;
        for (int i = 0; i < count; ++i) {
            const int32_t x = extent_x(gp0_cmd_buf[1 + i * stride]);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        *out_min = lo;
        *out_max = hi;
        return;
    }
    *out_min = *out_max = extent_x(gp0_cmd_buf[1]);
}

void split_trace_note_draw_area() {
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    const uint32_t w = info.width, h = info.height;
    if ((w & 1) || w < 256 || h < 128 || info.depth24 || info.disabled) return;
    if (info.display_x + w > 1024 || info.display_y + h > 512) return;
    const uint32_t left = static_cast<uint32_t>(draw_area_left), right = static_cast<uint32_t>(draw_area_right);
    const uint32_t top = static_cast<uint32_t>(draw_area_top), bottom = static_cast<uint32_t>(draw_area_bottom);
    if (!(left < right) || !(top < bottom)) return;
    // Tolerance in pixels: a width of 320 gives 10, and widths below 288 get 8.
    const int32_t t = w < 288 ? 8 : static_cast<int32_t>(w / 32);
    // Marks gathered under one display size do not carry over to another, so a change clears both.
    // A display_w of 0 means no size has been noted yet.
    if (split_trace_this.display_w != 0 && (split_trace_this.display_w != w || split_trace_this.display_h != h)) {
        split_trace_this.left_seen = 0;
        split_trace_this.right_seen = 0;
    }
    split_trace_this.display_w = static_cast<uint16_t>(w);
    split_trace_this.display_h = static_cast<uint16_t>(h);
    const int32_t dx = static_cast<int32_t>(info.display_x);
    const int32_t c = dx + static_cast<int32_t>(w / 2);
    const int32_t l = draw_area_left, r = draw_area_right;
    // With display_x 0 and width 320 the centre is 160: a left half starts at 10 or less and ends
    // within 149 to 169, a right half starts within 150 to 170 and ends at 309 or beyond.
    if (l <= dx + t && r >= c - t - 1 && r <= c + t - 1) split_trace_this.left_seen = 1;
    if (c - t <= l && l <= c + t && r >= dx + static_cast<int32_t>(w) - 1 - t) split_trace_this.right_seen = 1;
}

#include "gpu/gr_backend.h"
#include "gpu/runtime_services.h"

namespace {
int32_t word_y(uint32_t word) { return sign_extend11(word >> 16); }
int32_t word_x(uint32_t word) { return gp0_wide_vertex_rule() ? sign_extend16(word) : sign_extend11(word); }

// The native-wide exception of the size test: every corner was only clamped
// and its precise position is known and consistent with the word.
bool precise_exception(int a, int b) {
    if (!s_native_wide_projection_correction || ws_mode != 2 || gpu_ws_present_native_43() ||
        ws_nw_configured_offset() <= 0 || gr_backend() != 1 || gp0_cmd_source_addr == 0xFFFFFFFFu)
        return false;
    const uint32_t w0 = gp0_cmd_buf[0];
    const int l = 1 + ((w0 >> 26) & 1) + ((w0 >> 28) & 1);
    for (int i : {a, 1, b}) {
        // The word's place in the packet; the same number finds it in gp0_cmd_buf and, times 4,
        // behind the source address.
        const int index = i * l + 1;
        const uint32_t word = gp0_cmd_buf[index];
        int32_t px = 0, py = 0;
        uint16_t flags = 0;
        if (!gte_precision_load_word(gp0_cmd_source_addr + 4u * static_cast<uint32_t>(index), word, &px, &py, &flags) ||
            flags == 0)
            return false;
        const int32_t wy = word_y(word);
        // A y at either end of the 11-bit range may have been clamped, so it is refused even when
        // the precise y agrees.
        if (static_cast<int16_t>(py >> 16) != wy || wy == 1023 || wy == -1024) return false;
        if (!(px > -0x10000000 && px < 0x0FFFFFFF)) return false;
        const int32_t wx = word_x(word);
        const int32_t ix = px >> 16;
        // At the two range ends the precise x must lie at or beyond the limit: for a word of 1023,
        // 1400 passes and 1000 does not. Elsewhere the whole pixels must match exactly.
        if (wx == 1023) {
            if (ix < 1023) return false;
        } else if (wx == -1024) {
            if (ix > -1024) return false;
        } else if (ix != wx) {
            return false;
        }
    }
    return true;
}
}  // namespace

// Vertex 1 is a corner of both halves of a quad, so callers pass (0, 2) and then (2, 3). A span of
// 1023 by 511 still passes; anything larger depends on precise_exception().
bool gpu_triangle_rejected(const int32_t* xs, const int32_t* ys, int a, int b) {
    const int32_t x0 = xs[a], x1 = xs[1], x2 = xs[b], y0 = ys[a], y1 = ys[1], y2 = ys[b];
    const int32_t w = std::max({x0, x1, x2}) - std::min({x0, x1, x2});
    const int32_t h = std::max({y0, y1, y2}) - std::min({y0, y1, y2});
    if (w <= 1023 && h <= 511) return false;
    return !precise_exception(a, b);
}

// Returns 0 for no widening. The configured offset applies only if the drawing area meets the
// local viewport or the display, or starts at a known framebuffer base.
int draw_area_wide_x_margin() {
    if (ws_mode != 2 || gpu_ws_present_native_43()) return 0;
    int base = 0, width = 0;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    if (ws_local_viewport_layout(&base, nullptr, &width, nullptr) && width > 0 && info.height > 0 &&
        draw_area_right >= base && draw_area_left < base + width && draw_area_bottom >= draw_area_top)
        return ws_nw_configured_offset();
    const int32_t dx = static_cast<int32_t>(info.display_x), dy = static_cast<int32_t>(info.display_y);
    const int32_t dw = static_cast<int32_t>(info.width), dh = static_cast<int32_t>(info.height);
    if (!info.depth24 && !info.disabled && dw > 0 && dh > 0 && draw_area_right >= dx && draw_area_left < dx + dw &&
        draw_area_bottom >= dy && draw_area_top < dy + dh)
        return ws_nw_configured_offset();
    for (int i = 0; i < ws_fb_n; ++i)
        if (ws_fb_base[i] == draw_area_left) return ws_nw_configured_offset();
    return 0;
}

void draw_area_wide_bounds(int32_t* left, int32_t* right) {
    *left = draw_area_left;
    *right = draw_area_right;
    const int m = draw_area_wide_x_margin();
    if (m <= 0) return;
    WsView view;
    ws_view_packet(&view);
    // The shift widens only the side it points to. For an area of 0 to 319 with m 53 and w 320, a
    // shift of 10 gives -63 to 372, and -10 gives -53 to 382.
    const int32_t d = view.shift;
    int base = 0, half = 0;
    int32_t w;
    if (ws_local_viewport_layout(&base, &half, nullptr, nullptr)) {
        w = half;
    } else {
        GpuDisplayInfo info;
        gpu_get_display_info(&info);
        w = info.width ? static_cast<int32_t>(info.width) : 320;
    }
    *left = draw_area_left - m - std::max(d, 0);
    *right = std::max(draw_area_right, draw_area_left + m + w - 1 - std::min(d, 0));
}

bool draw_area_out_bbox(const int32_t* xs, const int32_t* ys, int n) {
    int32_t minx = xs[0], maxx = xs[0], miny = ys[0], maxy = ys[0];
    for (int i = 1; i < n; ++i) {
        minx = std::min(minx, xs[i]);
        maxx = std::max(maxx, xs[i]);
        miny = std::min(miny, ys[i]);
        maxy = std::max(maxy, ys[i]);
    }
    int32_t left, right;
    draw_area_wide_bounds(&left, &right);
    // The area's edges are inclusive, so a box that just touches one is kept.
    return draw_area_bottom < miny || right < minx || maxy < draw_area_top || maxx < left;
}
