// Special draw paths of primitive decoding: split-screen dividers drawn
// outside the wide surface, screen masks and full-screen quads stretched into
// the widescreen margins, rectangles sized, tiled or repeated across the
// margins, axis-aligned quads drawn as rectangles, mod texture banks,
// background host-packet sprites and the shaded-quad capture.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gpu/gp0_special_paths.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/pgxp.h"

// Room for 32 records of 48 bytes, filled in order by gp0_path_capture_shaded_quad().
uint8_t sq_cap_buf[32 * 48];
// Records stored so far and also the index of the next free one; at 32 the capture stops taking
// quads.
uint32_t sq_cap_count = 0;
// Only bit 0 is looked at: while it is clear nothing is recorded.
uint32_t sq_cap_armed = 0;

namespace {
bool native_wide_not_43() { return ws_mode == 2 && !gpu_ws_present_native_43(); }

GpuDisplayInfo display() {
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    return d;
}

int display_height_or_240() {
    const GpuDisplayInfo d = display();
    return d.height == 0 ? 240 : static_cast<int>(d.height);
}

// View width: the local viewport's half width, else the display width (320 for 0).
int view_width() {
    int bx = 0, half = 0, full = 0, reveal = 0;
    if (ws_local_viewport_layout(&bx, &half, &full, &reveal)) return half;
    const GpuDisplayInfo d = display();
    return d.width == 0 ? 320 : static_cast<int>(d.width);
}

// Left edge that goes with view_width(): both ask the same layout call, and without a local
// viewport the view starts at 0.
int view_base() {
    int bx = 0, half = 0, full = 0, reveal = 0;
    return ws_local_viewport_layout(&bx, &half, &full, &reveal) ? bx : 0;
}

bool rect_outside(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t left, right;
    draw_area_wide_bounds(&left, &right);
    return left >= x + w || right < x || draw_area_top >= y + h || draw_area_bottom < y;
}

// Scales a distance by the configured ratio with halves rounded away from zero: at 3/4, 10 becomes
// 8 and -10 becomes -8. Callers subtract the anchor first and add it back afterwards.
int32_t scale_d(int64_t d) {
    const int64_t s = d < 0 ? -1 : 1;
    return static_cast<int32_t>((d * ws_xnum + s * (ws_xden / 2)) / ws_xden);
}
// Never returns less than 1, so a narrow rectangle does not vanish: at a ratio of 1/4 a width of 1
// would otherwise round to 0.
int32_t scale_width(int32_t w) { return std::max<int32_t>(1, static_cast<int32_t>((static_cast<int64_t>(w) * ws_xnum + ws_xden / 2) / ws_xden)); }

// 0xFFFFFFFF stands for no source address. The top three address bits are masked off before the
// comparison, so mirrored addresses of the same memory pass as well.
bool in_ram_word_aligned(uint32_t a) {
    return a != 0xFFFFFFFFu && (a & 3) == 0 && (a & 0x1FFFFFFFu) < g_psx_ram_size;
}

// Divider condition shared by the three kinds; C and H of the display.
bool divider_mode(uint16_t colour, int semi, int& C, int& H) {
    // Only opaque black qualifies, which is why the three divider paths can pass a literal 0 as
    // colour. C and H are written only on success.
    if (colour != 0 || semi || !native_wide_not_43()) return false;
    int bx = 0, half = 0, full = 0, reveal = 0;
    if (!ws_local_viewport_layout(&bx, &half, &full, &reveal)) return false;
    const GpuDisplayInfo d = display();
    C = static_cast<int>(d.display_x + d.width / 2);
    H = static_cast<int>(d.height);
    return true;
}

// Sets up an opaque draw with the wide target disabled. Each divider path calls
// ws_nw_sync_target() after drawing, and a new caller has to do the same.
void divider_begin() {
    gr_wide_disable_target();
    gr_set_semi_transparency(0, semi_transparency);
}

// Looks at eight neighbouring slots from the key's own one, wrapping at the table's end. An unused
// slot does not end the search, so a tag behind a gap is still found.
const WsRepeatTag* repeat_tag(uint32_t key) {
    for (uint32_t i = 0; i < 8; ++i) {
        const WsRepeatTag& s = ws_repeat_rect_tags[((key >> 2) + i) % WS_SMALL_TAG_SLOTS];
        if (s.used && s.key == key) return &s;
    }
    return nullptr;
}
}  // namespace

// ---- 1. Split-screen dividers ----

bool gp0_path_divider_quad(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi) {
    int C, H;
    if (!divider_mode(colour, semi, C, H)) return false;
    const int32_t x0 = xs[0] + draw_offset_x, x1 = xs[1] + draw_offset_x, x2 = xs[2] + draw_offset_x,
                  x3 = xs[3] + draw_offset_x;
    // The quad must be an upright rectangle within one pixel of the centre, at most two wide, and
    // reach from top to bottom. For a 320 by 240 display at x 0, C is 160 and x may run from 159
    // to 161. The y test uses values without the offset.
    if (!(x0 == x2 && x1 == x3 && ys[0] == ys[1] && ys[2] == ys[3] && x0 >= C - 1 && x1 <= C + 1 && x0 < x1 &&
          ys[0] <= 0 && ys[2] >= H))
        return false;
    divider_begin();
    gr_draw_flat_rect(x0, ys[0] + draw_offset_y, x1 - x0, ys[2] - ys[0], 0);
    ws_nw_sync_target();
    return true;
}

bool gp0_path_divider_line(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi) {
    int C, H;
    if (!divider_mode(colour, semi, C, H)) return false;
    const int32_t x0 = xs[0] + draw_offset_x, x1 = xs[1] + draw_offset_x;
    // A line has no width, so its single column must be C - 1 or C. The + 1 turns the inclusive
    // last row into a count: ending at row 239 covers a height of 240.
    if (!(x0 == x1 && x0 >= C - 1 && x0 <= C && std::min(ys[0], ys[1]) <= 0 && std::max(ys[0], ys[1]) + 1 >= H))
        return false;
    divider_begin();
    gr_draw_line(x0, ys[0] + draw_offset_y, x1, ys[1] + draw_offset_y, 0);
    ws_nw_sync_target();
    return true;
}

bool gp0_path_divider_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, int semi) {
    int C, H;
    if (!divider_mode(colour, semi, C, H)) return false;
    const int32_t xo = x + draw_offset_x;
    // Same limits as for the quad. As x + w is one past the last column, the rectangle covers
    // columns C - 1 and C at most.
    if (!(xo >= C - 1 && xo + w <= C + 1 && w > 0 && y <= 0 && y + h >= H)) return false;
    divider_begin();
    gr_draw_flat_rect(xo, y + draw_offset_y, w, h, 0);
    ws_nw_sync_target();
    return true;
}

// ---- 2. Screen masks ----

bool gp0_path_screen_mask() {
    if (!native_wide_not_43() || gp0_cmd_source_addr == 0xFFFFFFFFu) return false;
    // The 5 is the word count of a flat quad, one command word and four vertices, and only a
    // lookup result of exactly 1 counts as a mask.
    return ws_hud_anchor_lookup_result(ws_screen_mask_tags, psx_gpu_packet_key(gp0_cmd_source_addr), 5,
                                       static_cast<uint32_t>(s_frame_count), nullptr) == 1;
}

// Draws only the parts missing in the margins; flat_quad() goes on to draw the quad itself.
// Coordinates arrive without the drawing offset, which is added in the final loop.
void gp0_path_screen_mask_margins(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi) {
    const int m = draw_area_wide_x_margin(), W = view_width();
    const GpuDisplayInfo d = display();
    if (m <= 0 || W <= 0 || static_cast<int32_t>(d.height) < 0) return;
    const int H = d.height == 0 ? 240 : static_cast<int>(d.height);
    int32_t rx[2], ry[2], rw[2], rh[2];
    int n = 0;
    const int32_t x0 = xs[0], x1 = xs[1], y0 = ys[0], y2 = ys[2];
    const bool axis = x0 == xs[2] && x1 == xs[3];
    // A bar across the view that meets exactly one of the top and bottom edges is extended to both
    // sides. With W 320, H 240 and m 53, a quad of 0 to 320 by 0 to 24 gets strips at x -53 and x
    // 320, each 53 wide.
    if (axis && y0 == ys[1] && y2 == ys[3] && y0 < y2 && x0 <= 0 && x1 >= W && ((y0 <= 0) != (y2 >= H))) {
        const int32_t h = y2 - y0;
        // The comma operator runs left to right, so all four arrays are filled at slot n before
        // n++ moves on.
        if (-m < x0) rx[n] = -m, ry[n] = y0, rw[n] = m + x0, rh[n++] = h;
        if (x1 < W + m) rx[n] = x1, ry[n] = y0, rw[n] = W + m - x1, rh[n++] = h;
    } else if (axis && y0 == 0 && ys[1] == 0 && y2 == H && ys[3] == H) {
        // A mask of exactly full height grows on one side only, the one it touches: a quad from 0
        // to 100 gets the strip from -53 to 0, one from 200 to 320 the strip from 320 to 373.
        if (x0 <= 0 && -m < x0 && x0 < x1)
            rx[n] = -m, ry[n] = 0, rw[n] = m + x0, rh[n++] = H;
        else if (x0 < x1 && W <= x1 && x1 < W + m)
            rx[n] = x1, ry[n] = 0, rw[n] = W + m - x1, rh[n++] = H;
    }
    if (n == 0) return;
    gr_set_semi_transparency(semi, semi_transparency);
    for (int i = 0; i < n; ++i) gr_draw_flat_rect(rx[i] + draw_offset_x, ry[i] + draw_offset_y, rw[i], rh[i], colour);
}

// ---- 3. Full-screen flat quads ----

bool gp0_path_fullscreen_quad(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi) {
    const int H = display_height_or_240();
    // The quad has to cover the whole display, though it may reach past it. Zero or negative spans
    // fail the strict comparisons and go back to the ordinary road.
    if (!(xs[0] == xs[2] && xs[1] == xs[3] && ys[0] == ys[1] && ys[2] == ys[3] && xs[0] < xs[1] && ys[0] < ys[2] &&
          xs[0] <= 0 && ys[0] <= 0 && xs[1] >= ws_disp_w() && ys[2] >= H))
        return false;
    int32_t x = xs[0], y = ys[0], w = xs[1] - xs[0], h = ys[2] - ys[0];
    ws_expand_fullscreen_rect(x, y, w, h);
    gr_set_semi_transparency(semi, semi_transparency);
    gr_draw_flat_rect(x + draw_offset_x, y + draw_offset_y, w, h, colour);
    return true;
}

// ---- 4. Semi-transparent flat quads ----

bool gp0_path_semi_flat_quad(const int32_t* xs, const int32_t* ys, uint16_t colour) {
    if (!ws_axis_aligned_quad(xs, ys)) return false;
    const int32_t x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    const int32_t y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    // A quad without area counts as handled, so it returns true with nothing drawn.
    if (x1 - x0 > 0 && y1 - y0 > 0) gr_draw_flat_rect(x0, y0, x1 - x0, y1 - y0, colour);
    return true;
}

// ---- 5. Textured quads drawn as rectangles ----

bool gp0_path_textured_quad_rect(const int32_t* xs, const int32_t* ys, const int* us, const int* vs, int clut_x,
                                 int clut_y, int page) {
    // Vertices run top left, top right, bottom left, bottom right, possibly mirrored. Positions
    // and texture coordinates must both follow the axes, otherwise one rectangle could not show
    // the same picture.
    if (!(ys[0] == ys[1] && ys[2] == ys[3] && xs[0] == xs[2] && xs[1] == xs[3] && us[1] == us[3] &&
          us[0] == us[2] && vs[0] == vs[1] && vs[2] == vs[3]))
        return false;
    if ((gte_geometry_correction_enabled() || s_texture_correction_enabled) && gp0_cmd_source_addr != 0xFFFFFFFFu) {
        int precise = 0;
        for (int k = 0; k < 4; ++k) {
            // A textured quad puts a vertex in every second word, from word 1 on, so the addresses
            // are 4, 12, 20 and 28 bytes past the packet start.
            const uint32_t addr = gp0_cmd_source_addr + 4 + 8 * static_cast<uint32_t>(k);
            const uint32_t word = gp0_cmd_buf[1 + 2 * k];
            int32_t x, y;
            parse_vertex(word, &x, &y);
            if (pgxp_probe_precise_vertex(addr, word, x, y) == 2) ++precise;
        }
        // With all four vertices known precisely the quad stays with the triangles, which can use
        // those positions. One to three are only noted and the rectangle is still drawn.
        if (precise == 4) {
            pgxp_note_rect_bypass(1);
            return false;
        }
        if (precise > 0) pgxp_note_rect_bypass(0);
    }
    if (xs[0] == xs[1] || ys[0] == ys[2]) return false;
    const int32_t w = std::abs(xs[0] - xs[1]), h = std::abs(ys[0] - ys[2]);
    const int32_t x = std::min(xs[0], xs[1]) + draw_offset_x, y = std::min(ys[0], ys[2]) + draw_offset_y;
    // Picks the vertex that is really left and top. For xs of 100, 68, 100, 68 left is 1, so uL is
    // us[1] and uR is us[0]; a mirrored quad thus keeps its mirrored texture.
    const int left = xs[0] < xs[1] ? 0 : 1, top = ys[0] < ys[2] ? 0 : 2;
    const int uL = us[left], uR = us[1 - left], vT = vs[top], vB = vs[2 - top];
    // The plain call needs one texel per pixel. A quad 32 pixels wide with u from 0 to 31 spans
    // only 31 and takes the scaled call.
    if (uR - uL == w && vB - vT == h)
        gr_draw_textured_rect(x, y, w, h, uL, vT, clut_x, clut_y, page);
    else
        gr_draw_textured_rect_scaled(x, y, w, h, uL, vT, uR, vB, clut_x, clut_y, page);
    return true;
}

// ---- 6. Flat rectangle sizing ----

void gp0_path_flat_rect_sizing(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    // The expansion runs even at an equal ratio; only the scaling after the next check is skipped
    // then. A screen tag takes precedence over the automatic transform.
    ws_expand_fullscreen_rect(x, y, w, h);
    if (ws_xnum == ws_xden || gpu_ws_present_native_43() || w <= 0) return;
    if (const WsScreenTag* tag = ws_screen_tag()) {
        x = tag->anchor_x + scale_d(static_cast<int64_t>(x) - tag->anchor_x);
        w = scale_width(w);
        return;
    }
    ws_auto_ui_transform_rect(x, y, w, h);
}

// ---- 7. Textured rectangles ----

namespace {
// Clears the margins beside the rows a tagged rectangle covers. The view's left edge comes from
// the local viewport, or, if none is configured, from the display or a framebuffer base that
// equals draw_area_left. Without such an edge nothing is cleared.
void reveal_clear(int32_t y, int32_t h) {
    const uint32_t src = gp0_cmd_source_addr;
    if (!native_wide_not_43() || !in_ram_word_aligned(src) || h == 0) return;
    // Looked up by the packet key the tag was stored under (for the in-RAM
    // sources accepted here it equals the masked source address).
    if (ws_hud_anchor_lookup_result(ws_reveal_clear_tags, psx_gpu_packet_key(src), gp0_words_needed,
                                    static_cast<uint32_t>(s_frame_count), nullptr) != 1)
        return;
    const GpuDisplayInfo d = display();
    int bx = 0, half = 0, full = 0, reveal = 0;
    int X = 0;
    bool found = false;
    if (ws_local_viewport_layout(&bx, &half, &full, &reveal) && bx > 0 && half > 0 && d.height > 0 &&
        draw_area_right >= bx && draw_area_left < bx + half && draw_area_bottom >= draw_area_top) {
        X = bx;
        found = true;
    } else if (!ws_local_viewport_cfg) {
        const int dx = static_cast<int>(d.display_x), dy = static_cast<int>(d.display_y);
        const int dw = static_cast<int>(d.width), dh = static_cast<int>(d.height);
        if (!d.depth24 && !d.disabled && dw > 0 && dh > 0 && draw_area_right >= dx && draw_area_left < dx + dw &&
            draw_area_bottom >= dy && draw_area_top < dy + dh) {
            X = dx;
            found = true;
        } else {
            for (int i = 0; i < ws_fb_n && i < 4; ++i)
                if (ws_fb_base[i] == draw_area_left) {
                    X = draw_area_left;
                    found = true;
                    break;
                }
        }
    }
    if (!found) return;
    const int32_t y0 = y + draw_offset_y;
    // draw_area_bottom is inclusive and end is not, hence the + 1: a bottom of 239 allows rows up
    // to an end of 240.
    const int32_t top = std::max<int32_t>(draw_area_top, y0), end = std::min<int32_t>(y0 + h, draw_area_bottom + 1);
    if (top < end) gr_wide_clear_margins(X, top, end - top, 0, 3);
}

// The tiled path returns true before draw_rect_prim() sets modulation and blending, so it has to
// set both here from word 0.
void modulate_and_semi() {
    const uint32_t w0 = gp0_cmd_buf[0];
    gr_set_color_modulation(static_cast<int>(w0 & 0xFF), static_cast<int>((w0 >> 8) & 0xFF),
                            static_cast<int>((w0 >> 16) & 0xFF), (w0 >> 24) & 1);
    gr_set_semi_transparency((w0 >> 25) & 1, semi_transparency);
}
}  // namespace

bool gp0_path_textured_rect_special(int32_t& x, int32_t y, int32_t& w, int32_t h, int& u, int v, int clut_x, int clut_y,
                                    int page) {
    // Runs for each variable-size textured rectangle, even if the tiling below is then declined.
    reveal_clear(y, h);
    const WsScreenTag* tag = ws_screen_tag();
    // These checks also guard the divisions below by the period and by ws_xnum.
    if (!tag || tag->period <= 0 || w == 0 || h == 0 || ws_xnum <= 0) return false;
    int32_t tw = w;
    // Moves back to the start of the tile, so that whole tiles are laid: x 100 with u 16 and a
    // tile width of 64 becomes x 84 with u 0.
    if (tag->tile_width > 0) {
        tw = tag->tile_width;
        x -= u;
        u = 0;
    }
    const int64_t A = tag->anchor_x, P = tag->period, vx = view_base(), W = view_width();
    // The view's edges taken back through the scaling, so L and R are in unscaled coordinates. At
    // 3/4 with anchor 160 and a view of 0 to 320 they are -53 and 373.
    const int64_t L = A + (vx - A) * ws_xden / ws_xnum, R = A + (vx + W - A) * ws_xden / ws_xnum;
    // Division truncates toward zero, so one more tile is tried on each side and the loop drops
    // those outside. With x 0 and period 64 the range is -1 to 6, and tile 6 at 384 is skipped.
    const int64_t k0 = (L - x) / P - 1, k1 = (R - x) / P + 1;
    if (k1 - k0 > 128) {  // the ordinary road draws one tile
        w = tw;
        return false;
    }
    modulate_and_semi();
    for (int64_t k = k0; k <= k1; ++k) {
        const int64_t xi = x + k * P;
        if (!(xi < R && L < xi + tw)) continue;
        // Both edges are scaled and the width is their difference. Tiles that touch before scaling
        // therefore still touch after it; scaling the width by itself could leave gaps or
        // overlaps.
        const int32_t left = scale_d(xi - A), right = scale_d(xi + tw - A), wd = right - left;
        if (wd < 1) continue;
        const int32_t xd = static_cast<int32_t>(A) + left + draw_offset_x, yd = y + draw_offset_y;
        if (rect_outside(xd, yd, wd, h)) continue;
        gr_draw_textured_rect_scaled(xd, yd, wd, h, u, v, u + tw, v + h, clut_x, clut_y, page);
    }
    return true;
}

// A tagged anchor wins over the automatic transform, and the split into thirds comes last. The
// result tells whether the rectangle was changed.
bool gp0_path_textured_rect_width(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    if (ws_xnum == ws_xden || gpu_ws_present_native_43() || w <= 0) return false;
    int anchor = 0;
    if (ws_tagged_anchor(&anchor)) {
        x = anchor + scale_d(static_cast<int64_t>(x) - anchor);
        w = scale_width(w);
        return true;
    }
    if (ws_auto_ui_transform_rect(x, y, w, h)) return true;
    if (!ws_hud_sprt) return false;
    const int vx = view_base(), W = view_width();
    // c is six times the distance from the view's left edge to the rectangle's centre, which keeps
    // the test for thirds in whole numbers. With W 320, x 152 and w 16 it is 960, between 640 and
    // 1280, so the anchor is 160; at a ratio of 3/4 x becomes 154 and w 12.
    const int64_t c = 6ll * (x - vx) + 3ll * w;
    const int A = c < 2ll * W ? vx : (c <= 4ll * W ? vx + W / 2 : vx + W);
    x = A + scale_d(static_cast<int64_t>(x) - A);
    w = scale_width(w);
    return true;
}

// Fills the margins with copies of a tagged rectangle. x and y already include the drawing offset,
// matching the drawing area they are compared with. All pieces are collected first, so running
// into a limit draws none of them.
void gp0_path_textured_rect_repeat(int32_t x, int32_t y, int32_t w, int32_t h, int u, int v, int clut_x, int clut_y,
                                   int page) {
    const int m = draw_area_wide_x_margin();
    const uint32_t src = gp0_cmd_source_addr;
    const int W = view_width();
    if (m < 1 || !in_ram_word_aligned(src) || draw_area_right < draw_area_left ||
        draw_area_right - draw_area_left + 1 != W)
        return;
    const WsRepeatTag* tag = repeat_tag(psx_gpu_packet_key(src));
    const uint32_t frame = static_cast<uint32_t>(s_frame_count);
    // The tag must be at most two frames old and match the packet's length and hash, so a reused
    // packet address is not repeated by mistake. The difference is unsigned, so a tag from a later
    // frame fails too.
    if (!tag || frame - tag->frame > 2 || tag->words != gp0_words_needed || gp0_words_needed > 16 ||
        tag->hash != ws_cmd_hash(gp0_words_needed) || tag->period == 0)
        return;
    const int64_t P = tag->period;
    if (w < 1 || w > 256 || x < -8192 || x > 8192 || draw_area_left > 1023 || W > 1024 || u + w > 256 || m > 2048 ||
        P > 4096)
        return;
    struct Piece {
        int32_t x, u, w;
    };
    std::vector<Piece> pieces;
    int64_t copies = 0;
    const int64_t strips[2][2] = {{draw_area_left - m, draw_area_left}, {draw_area_left + W, draw_area_left + W + m}};
    for (const auto& s : strips) {
        // Copies at x + k * P overlapping [s0, s1).
        const auto floor_div = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
        // klo is the first copy whose right end passes the strip's start, khi the last that begins
        // before its end. With x 0, w 64, P 64 and a strip from -53 to 0 both are -1, and rounding
        // toward zero would lose that copy.
        const int64_t klo = floor_div(s[0] - x - w, P) + 1, khi = floor_div(s[1] - 1 - x, P);
        for (int64_t k = klo; k <= khi; ++k) {
            // Copy 0 is the rectangle the caller has just drawn.
            if (k == 0) continue;
            if (++copies > 128) return;
            const int64_t cx = x + k * P;
            const int64_t px = std::max(cx, s[0]), pe = std::min(cx + w, s[1]);
            if (pe <= px) continue;
            // Cutting off the left part advances u by the same amount: a copy at -64 cut at -53
            // starts 11 texels further in and is 53 wide.
            pieces.push_back(Piece{static_cast<int32_t>(px), static_cast<int32_t>(u + (px - cx)),
                                   static_cast<int32_t>(pe - px)});
            if (pieces.size() > 128) return;
        }
    }
    for (const Piece& p : pieces)
        if (p.w > 0 && !rect_outside(p.x, y, p.w, h))
            gr_draw_textured_rect(p.x, y, p.w, h, p.u, v, clut_x, clut_y, page);
}

// ---- 8. Mod texture banks ----

bool gp0_path_mod_bank_triangle(const int32_t* xs, const int32_t* ys) {
    // Nine words make up a shaded textured triangle: colour, position and texture word for each of
    // three vertices. Only the low 16 bits of the bank count, and 0 leaves the triangle to the
    // ordinary draw.
    const uint32_t bank = mods_port_texture_packet_bank(gp0_cmd_source_addr, gp0_cmd_buf, 9) & 0xFFFF;
    if (bank == 0) return false;
    if (gr_backend() != 1 || !renderer_port_select_texture_bank(static_cast<int>(bank))) return true;  // dropped
    const uint32_t* w = gp0_cmd_buf;
    gr_set_semi_transparency((w[0] >> 25) & 1, semi_transparency);
    // This path replaces draw_triangle(), so it makes the same prepare calls; 1, 4 and 7 are the
    // vertex words at a stride of 3.
    prepare_precise_triangle(1, 4, 7, xs, ys);
    prepare_texture_triangle(1, 4, 7);
    float weights[3], pos[6];
    // One weight that is not positive discards the whole set, positions included.
    if (mods_port_texture_packet_precision(gp0_cmd_source_addr, weights, pos) && weights[0] > 0 && weights[1] > 0 &&
        weights[2] > 0) {
        int32_t p[6];
        // pos alternates x and y and lacks the drawing offset, which is added before the
        // conversion to 16.16 fixed point: 10.5 with an offset of 0 becomes 688128.
        for (int i = 0; i < 6; ++i)
            p[i] = static_cast<int32_t>((pos[i] + static_cast<float>(i % 2 ? draw_offset_y : draw_offset_x)) * 65536.0f);
        gr_set_precise_triangle(1, p[0], p[1], p[2], p[3], p[4], p[5]);
        gr_set_perspective_triangle(1, weights[0], weights[1], weights[2]);
    }
    const uint32_t clut = w[2], pg = (w[5] >> 16) & 0x1FF;
    gr_draw_shaded_textured_triangle(xs[0], ys[0], static_cast<int>(w[2] & 0xFF), static_cast<int>((w[2] >> 8) & 0xFF),
                                     w[0] & 0xFFFFFF, xs[1], ys[1], static_cast<int>(w[5] & 0xFF),
                                     static_cast<int>((w[5] >> 8) & 0xFF), w[3] & 0xFFFFFF, xs[2], ys[2],
                                     static_cast<int>(w[8] & 0xFF), static_cast<int>((w[8] >> 8) & 0xFF),
                                     w[6] & 0xFFFFFF, static_cast<int>(((clut >> 16) & 0x3F) * 16),
                                     static_cast<int>((clut >> 22) & 0x1FF), static_cast<int>(pg), (w[0] >> 24) & 1);
    // Back to bank 0, otherwise later textured draws would keep using this one.
    renderer_port_select_texture_bank(0);
    return true;
}

// ---- 9. Background host-packet sprites ----

int gp0_path_host_sprite_begin() {
    const uint32_t start = ws_bg2d_host_packet();
    return start != 0 ? 1 : 0;
}

// x and y already include the drawing offset, and modulation and blending are set by the caller.
// Only a missing packet returns false; a sprite whose bank cannot be selected counts as handled.
bool gp0_path_host_sprite_draw(int32_t x, int32_t y, int u, int v, int clut_x, int clut_y, int page) {
    const uint32_t start = ws_bg2d_host_packet();
    if (start == 0) return false;
    const uint32_t marker = psx_read_word(start + 28);
    // The top bit is left out of the comparison because it serves as the mirror flag below.
    // Without a match live stays 0 and no bank is selected.
    const uint32_t live = (marker & 0x7FFFFFFFu) == 0x58364248u ? psx_read_word(start + 16) >> 16 : 0;
    if (live != 0 && (gr_backend() != 1 || !renderer_port_select_texture_bank_live_clut(static_cast<int>(live))))
        return true;  // dropped
    // Mirrored: u runs down from u + 15 to u - 1, the end being one past the last texel, so the 16
    // columns u + 15 to u are read in reverse.
    if (marker & 0x80000000u)
        gr_draw_textured_rect_scaled(x, y, 16, 16, u + 15, v, u - 1, v + 16, clut_x, clut_y, page);
    else
        gr_draw_textured_rect(x, y, 16, 16, u, v, clut_x, clut_y, page);
    if (live != 0) renderer_port_select_texture_bank(0);
    return true;
}

// ---- 10. Shaded-quad capture ----

void gp0_path_capture_shaded_quad(const int32_t* xs, const int32_t* ys, const uint32_t* colours) {
    // The count check keeps the copy below inside sq_cap_buf.
    if (sq_cap_count >= 32 || !(sq_cap_armed & 1)) return;
    // Twelve words make the 48 bytes of a record: four x, four y, then four 24-bit colours, in the
    // machine's own byte order.
    uint32_t rec[12];
    for (int i = 0; i < 4; ++i) {
        rec[i] = static_cast<uint32_t>(xs[i]);
        rec[4 + i] = static_cast<uint32_t>(ys[i]);
        rec[8 + i] = colours[i] & 0xFFFFFF;
    }
    std::copy(reinterpret_cast<const uint8_t*>(rec), reinterpret_cast<const uint8_t*>(rec) + 48,
              sq_cap_buf + 48 * sq_cap_count);
    ++sq_cap_count;
}
