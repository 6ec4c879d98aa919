// Replay of a real frame's recorded draws with moved vertices, the state
// install, and the composition of a generated frame into the window (see
// fg_replay.h).
#include "renderer/framegen/fg_replay.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gpu/gr_backend.h"
#include "gpu/sw_raster.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/draw/pgxp.h"
#include "renderer/effects/postfx.h"
#include "renderer/framegen/fg_reproject.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

namespace {

// Three ways to read one payload word: as a signed value, as its low 16 bits, or as raw bits taken
// for a float. None of them checks the payload length, so the command must have passed need_bytes
// first.
int32_t word(const uint32_t* w, int i) { return (int32_t)w[i]; }
uint16_t half(const uint32_t* w, int i) { return (uint16_t)(w[i] & 0xFFFF); }
float real(const uint32_t* w, int i) { return std::bit_cast<float>(w[i]); }

// Draws what is still queued, flat batch before textured batch. It has to run before the wide
// target changes, or primitives queued for the old target would be drawn into the new one.
void flush_batches() {
    batch_site_note(1, 16101);
    flush_flat_batch_impl();
    batch_site_note(0, 16102);
    flush_tex_batch_impl();
}

// These flags concern a single triangle: perspective and depth commands set two of them ahead of
// it, and draw_triangle sets s_pc_valid. fg_replay clears them whether the triangle was drawn or
// dropped, so that values meant for one triangle do not reach the next.
void clear_extra() {
    s_pc_valid = false;
    s_pq_valid = false;
    s_projected_uv_valid = false;
    s_pz_valid = false;
}

// Makes room for n primitives with three corners each. The capacity is raised only after both
// arrays have grown, so if the second realloc fails the larger x array is kept but still counted
// at its old size. The UINT32_MAX / 3 limit keeps the index 3 * i + k within 32 bits.
bool grow_positions(uint32_t n) {
    if (n <= s_fg_pos_cap) return true;
    if (n > UINT32_MAX / 3) return false;
    float* x = static_cast<float*>(std::realloc(s_fg_px, (size_t)n * 3 * sizeof(float)));
    if (!x) return false;
    s_fg_px = x;
    float* y = static_cast<float*>(std::realloc(s_fg_py, (size_t)n * 3 * sizeof(float)));
    if (!y) return false;
    s_fg_py = y;
    s_fg_pos_cap = n;
    return true;
}

bool is_triangle(uint16_t op) {
    return op == RTH_FLAT_TRI || op == RTH_GOURAUD_TRI || op == RTH_TEX_TRI || op == RTH_SHADED_TEX_TRI ||
           op == RTH_PROJECTED;
}

bool is_rect_or_line(uint16_t op) {
    return op == RTH_FLAT_RECT || op == RTH_TEX_RECT || op == RTH_TEX_RECT_SCALED || op == RTH_LINE ||
           op == RTH_SHADED_LINE;
}

// Draws one triangle command at absolute positions ax, ay.
void draw_triangle(uint16_t op, const uint32_t* w, uint32_t bytes, const double ax[3], const double ay[3]) {
    const GrBackend& b = GL_BACKEND;
    if (op == RTH_PROJECTED) {
        // The payload is 3 x 8 doubles (192 bytes, words 0 to 47) followed by words 48 to 53,
        // hence 216 bytes. Only the first two doubles of a corner are replaced below; the other
        // six are passed on as recorded.
        if (bytes < 216) return;
        double v[3][8];
        std::memcpy(v, w, sizeof v);
        for (int k = 0; k < 3; ++k) {
            v[k][0] = ax[k];
            v[k][1] = ay[k];
        }
        gl_renderer_draw_projected_triangle(v, half(w, 48), half(w, 49), half(w, 50), word(w, 51), word(w, 52),
                                            word(w, 53));
        return;
    }
    int ix[3], iy[3];
    int32_t f[6];
    bool exact = true;
    for (int k = 0; k < 3; ++k) {
        // Each coordinate gets a whole-pixel position and a 16.16 one. For ax = 10.25 this gives
        // ix = 10 and f = 671744, and exact turns false because 10.25 differs from 10. One
        // fractional coordinate is enough to make the whole triangle inexact.
        fg_replay_vertex(ax[k], &ix[k], &f[2 * k]);
        fg_replay_vertex(ay[k], &iy[k], &f[2 * k + 1]);
        exact = exact && ax[k] == ix[k] && ay[k] == iy[k];
    }
    // The sub-pixel positions are handed over in two forms, floats for the GL path and 16.16
    // values for the software rasteriser. A triangle with valid depth takes this branch even at
    // whole-pixel positions.
    if (!exact || s_pz_valid) {
        for (int k = 0; k < 3; ++k) {
            s_pc_x[k] = (float)((double)f[2 * k] / 65536.0);
            s_pc_y[k] = (float)((double)f[2 * k + 1] / 65536.0);
        }
        s_pc_valid = true;
        sw_set_precise_triangle(1, f[0], f[1], f[2], f[3], f[4], f[5]);
    }
    // The backend gets the moved integer positions, while colours and texture coordinates come
    // from the payload. The words skipped here are the corner positions: in RTH_TEX_TRI a corner
    // takes four words, so its texture coordinates sit at 2-3, 6-7 and 10-11.
    switch (op) {
        case RTH_FLAT_TRI: b.draw_flat_triangle(ix[0], iy[0], ix[1], iy[1], ix[2], iy[2], half(w, 6)); break;
        case RTH_GOURAUD_TRI:
            b.draw_gouraud_triangle(ix[0], iy[0], half(w, 2), ix[1], iy[1], half(w, 5), ix[2], iy[2], half(w, 8));
            break;
        case RTH_TEX_TRI:
            b.draw_textured_triangle(ix[0], iy[0], word(w, 2), word(w, 3), ix[1], iy[1], word(w, 6), word(w, 7), ix[2],
                                     iy[2], word(w, 10), word(w, 11), half(w, 12), half(w, 13), half(w, 14));
            break;
        case RTH_SHADED_TEX_TRI:
            b.draw_shaded_textured_triangle(ix[0], iy[0], word(w, 2), word(w, 3), w[4], ix[1], iy[1], word(w, 7),
                                            word(w, 8), w[9], ix[2], iy[2], word(w, 12), word(w, 13), w[14],
                                            half(w, 15), half(w, 16), half(w, 17), word(w, 18));
            break;
        default: break;
    }
}

// Rectangles and lines are drawn at their recorded coordinates whatever the phase, since they have
// no entry in the placed vertex arrays that fg_replay uses.
void draw_unmoved(uint16_t op, const uint32_t* w) {
    const GrBackend& b = GL_BACKEND;
    switch (op) {
        case RTH_FLAT_RECT: b.draw_flat_rect(word(w, 0), word(w, 1), word(w, 2), word(w, 3), half(w, 4)); break;
        case RTH_TEX_RECT:
            b.draw_textured_rect(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5), half(w, 6),
                                 half(w, 7), half(w, 8));
            break;
        case RTH_TEX_RECT_SCALED:
            b.draw_textured_rect_scaled(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5),
                                        word(w, 6), word(w, 7), half(w, 8), half(w, 9), half(w, 10));
            break;
        case RTH_LINE: b.draw_line(word(w, 0), word(w, 1), word(w, 2), word(w, 3), half(w, 4)); break;
        case RTH_SHADED_LINE:
            b.draw_shaded_line(word(w, 0), word(w, 1), half(w, 2), word(w, 3), word(w, 4), half(w, 5));
            break;
        default: break;
    }
}

// Least payload bytes each replayed op reads.
uint32_t need_bytes(uint16_t op) {
    // Each size is the highest word index read plus one, times four: RTH_SHADED_TEX_TRI reads up
    // to word 18, so 19 * 4 = 76. Raise the size here when a replay case starts to read a further
    // word. The default of 0 lets through ops without a payload, such as RTH_WIDE_DISABLE.
    switch (op) {
        case RTH_SEMI: case RTH_MASK: case RTH_DRAW_OFFSET: return 8;
        case RTH_TEXWIN: case RTH_WIDE_TARGET: case RTH_DITHER: return 4;
        case RTH_MODULATION: case RTH_PERSPECTIVE: case RTH_DRAW_AREA: case RTH_WIDE_VIEW: case RTH_DEPTH:
        case RTH_WIDE_CLEAR: return 16;
        case RTH_FILL: case RTH_FLAT_RECT: case RTH_LINE: case RTH_WIDE_MARGINS: return 20;
        case RTH_MODE: return 12;
        case RTH_FLAT_TRI: return 28;
        case RTH_GOURAUD_TRI: case RTH_TEX_RECT: return 36;
        case RTH_TEX_RECT_SCALED: return 44;
        case RTH_SHADED_LINE: return 24;
        case RTH_TEX_TRI: return 60;
        case RTH_SHADED_TEX_TRI: return 76;
        case RTH_PROJECTED: return 216;
        default: return 0;
    }
}

}  // namespace

// The upper clamp is 32767 because 32768 * 65536 would not fit in an int32_t, while -32768 * 65536
// just does. Halves round up for both signs: 2.5 becomes 3 and -2.5 becomes -2. The fixed value
// keeps the fraction that the integer loses.
void fg_replay_vertex(double v, int* integer, int32_t* fixed) {
    // Coordinates are finite here and within the 16.16 range of VRAM positions.
    const double c = std::fmax(-32768.0, std::fmin(32767.0, v));
    *integer = (int)std::floor(c + 0.5);
    *fixed = (int32_t)std::nearbyint(c * 65536.0);
}

// Installs the state a recorded frame started with by writing the renderer's variables directly.
// Commands replayed afterwards change it step by step, so it must be in place before the first of
// them.
void fg_state_apply(const FgDrawState* st, int wide_target) {
    s_semi_en = st->semi_en;
    s_semi_mode = st->semi_mode;
    s_mask_set = st->mask_set != 0;
    s_mask_check = st->mask_check != 0;
    s_tw_mask_x = st->tw_mask_x;
    s_tw_mask_y = st->tw_mask_y;
    s_tw_off_x = st->tw_off_x;
    s_tw_off_y = st->tw_off_y;
    s_mod_r = st->mod_r;
    s_mod_g = st->mod_g;
    s_mod_b = st->mod_b;
    s_mod_raw = st->mod_raw;
    s_area_x1 = st->area_x1;
    s_area_y1 = st->area_y1;
    s_area_x2 = st->area_x2;
    s_area_y2 = st->area_y2;
    s_off_x = st->off_x;
    s_off_y = st->off_y;
    // The target comes from the caller and not from the record, because the replay draws into the
    // generated surface. The base is still the recorded one.
    g_wide_cur = wide_target;
    g_wide_cur_base = st->wide_cur_base;
    s_view_enabled = st->view_enabled;
    s_view_shift = st->view_shift;
    s_view_pad_left = st->view_pad_left;
    s_view_pad_right = st->view_pad_right;
    s_rths_flat_bd = st->flat_bd;
    s_rths_vp_w = st->vp_w;
    s_rths_bg_full = st->bg_full;
    clear_extra();
}

// Replays the commands of src in recorded order. The full mode redraws the frame with its
// triangles moved to the phase; the objects-only mode adds selected triangles on top of an image
// that is already in the target. Phase 1 stands for the positions of src, and phase 0 for those of
// the older frame.
void fg_replay(const FgFrame* other, const FgFrame* src, double phase, GLuint wide_target) {
    // Cleared up front because fg_cam_place is the only step here that is handed the margins, and
    // it does not run on every path.
    std::memset(s_fg_margin, 0, sizeof s_fg_margin);
    const uint32_t np = src->prims.count;
    const bool objects_only = s_fg_replay_objects_only != 0;
    bool moved = false, needles_ok = false;
    if (objects_only) {
        // The needle table is usable only if it was built for exactly this many primitives, as it
        // is indexed by primitive number. The positions start as the recorded ones and are then
        // moved towards the older frame with weight 1 - phase, so a phase of 0.75 gives a weight
        // of 0.25.
        if (other && s_rp_needle && s_rp_needle_n == np && grow_positions(np)) {
            for (uint32_t i = 0; i < np; ++i)
                for (int k = 0; k < 3; ++k) {
                    s_fg_px[3 * i + k] = src->prims.items[i].x[k];
                    s_fg_py[3 * i + k] = src->prims.items[i].y[k];
                }
            fg_hud_lerp(&src->prims, &other->prims, 1 - phase, s_fg_px, s_fg_py, 24.0f);
            needles_ok = true;
        }
    } else if (s_fg_verts && s_fg_verts_cap >= np * 3 && grow_positions(np)) {
        // Camera placement comes first and fg_hud_lerp then adjusts the same arrays. If placements
        // or memory are lacking, moved stays false and the triangles are drawn where they were
        // recorded.
        fg_cam_place(&src->prims, &s_fg_fit, s_fg_verts, phase, s_fg_px, s_fg_py, s_fg_margin);
        if (other) fg_hud_lerp(&src->prims, &other->prims, 1 - phase, s_fg_px, s_fg_py, 24.0f);
        moved = true;
    }
    const bool full = !objects_only;
    const int dx = src->disp_x, dy = src->disp_y, dw = src->disp_w, dh = src->disp_h;
    // The wide surface is chosen only if the frame began with a wide target whose base is the
    // displayed buffer. With any other base, g_wide_cur starts at 0.
    fg_state_apply(&src->state, src->state.wide_cur && src->state.wide_cur_base == dx ? (int)wide_target : 0);
    bool drawn = false;
    uint32_t started = 0;  // views whose world geometry has begun (objects-only replay)
    const GrBackend& b = GL_BACKEND;
    for (uint32_t c = 0; c < src->ncmd; ++c) {
        const uint64_t at = src->off[c];
        // A record is an 8-byte header (op, tag, payload length) and its payload. A header past
        // the used bytes ends the walk, whereas a payload that is cut off or too short costs only
        // that command.
        if (at + 8 > src->cmd_used) break;
        uint16_t op, tag;
        uint32_t bytes;
        std::memcpy(&op, src->cmd + at, 2);
        std::memcpy(&tag, src->cmd + at + 2, 2);
        std::memcpy(&bytes, src->cmd + at + 4, 4);
        if (at + 8 + bytes > src->cmd_used || bytes < need_bytes(op)) continue;
        const uint32_t* w = reinterpret_cast<const uint32_t*>(src->cmd + at + 8);
        // The tag packs three fields: bit 0, bit 1 and bits 2-3. A tag of 6 gives prim 0, tagged 1
        // and backdrop 1.
        s_rthx_prim = tag & 1;
        s_rthx_tagged = (tag >> 1) & 1;
        s_rthx_backdrop = (tag >> 2) & 3;
        // Tests whether the current draw area touches the displayed rectangle. The area's end is
        // inclusive and the display's is exclusive: with dx = 0 and dw = 320, an area starting at
        // x = 320 is outside. It includes full, so rectangles and lines are not drawn in the
        // objects-only mode.
        const bool inside = full && s_area_x2 >= dx && s_area_x1 < dx + dw && s_area_y2 >= dy && s_area_y1 < dy + dh;
        if (is_triangle(op)) {
            // The map leads from command number to primitive number. A triangle without a valid
            // entry has no placement data and is dropped, along with the perspective and depth
            // values set for it.
            const int32_t pi = c < src->map_cap ? src->map[c] : -1;
            if (pi < 0 || (uint32_t)pi >= np) {
                clear_extra();
                continue;
            }
            const FgPrim& p = src->prims.items[pi];
            double rx[3], ry[3];
            bool draw = true;
            if (objects_only) {
                if (needles_ok && s_rp_needle[pi]) {
                    for (int k = 0; k < 3; ++k) {
                        rx[k] = s_fg_px[3 * pi + k];
                        ry[k] = s_fg_py[3 * pi + k];
                    }
                } else {
                    // The triangle is filed under the view of its first corner that has one, and
                    // under slot 4 if none does or the number is above 3.
                    const FgVertPlace* vp = s_fg_verts && s_fg_verts_cap >= np * 3 ? &s_fg_verts[3 * pi] : nullptr;
                    if (!vp) draw = false;
                    int v = 4;
                    if (vp) {
                        const uint8_t vv = vp[0].view != 0xFF ? vp[0].view : vp[1].view != 0xFF ? vp[1].view
                                                                                                  : vp[2].view;
                        v = vv <= 3 ? vv : 4;
                    }
                    // Triangles of a view are held back until one with a camera-placed corner has
                    // been met. That triangle sets the view's bit but is not drawn itself, since
                    // world geometry is already in the image.
                    if (draw && !(started & (1u << v))) {
                        if (vp[0].kind == FG_CAMERA || vp[1].kind == FG_CAMERA || vp[2].kind == FG_CAMERA)
                            started |= 1u << v;
                        draw = false;
                    }
                    if (draw) {
                        float x0 = p.x[0], x1 = p.x[0], y0 = p.y[0], y1 = p.y[0];
                        for (int k = 1; k < 3; ++k) {
                            x0 = std::fmin(x0, p.x[k]);
                            x1 = std::fmax(x1, p.x[k]);
                            y0 = std::fmin(y0, p.y[k]);
                            y1 = std::fmax(y1, p.y[k]);
                        }
                        // What remains must be textured, pass rp_is_car and have a recorded extent
                        // of at most 96 x 64.
                        draw = (op == RTH_TEX_TRI || op == RTH_SHADED_TEX_TRI || op == RTH_PROJECTED) &&
                               rp_is_car(&src->prims, (uint32_t)pi) && x1 - x0 <= 96 && y1 - y0 <= 64;
                    }
                    for (int k = 0; draw && k < 3; ++k) {
                        const double Z = p.pos[k][2], Zo = vp[k].pos[2];
                        const double Zi = Zo + (Z - Zo) * phase;
                        // Written as a negated comparison so that a NaN depth is refused as well.
                        // Both depths must be at least 1 because they are divisors below.
                        if (!(Z >= 1) || !(Zi >= 1)) {
                            draw = false;
                            break;
                        }
                        const double Xi = vp[k].pos[0] + (p.pos[k][0] - vp[k].pos[0]) * phase;
                        const double Yi = vp[k].pos[1] + (p.pos[k][1] - vp[k].pos[1]) * phase;
                        const double H = p.scale[k];
                        // Adds the change in projected position to the recorded x, so the
                        // projection centre cancels out and need not be known. With H = 200, Z =
                        // 400 at both ends, X going from 80 to 100 and phase 0.5, Xi is 90 and the
                        // shift is 200 * (90/400 - 100/400) = -5. At phase 1 the shift is 0.
                        rx[k] = p.x[k] + H * (Xi / Zi - p.pos[k][0] / Z);
                        ry[k] = p.y[k] + H * (Yi / Zi - p.pos[k][1] / Z);
                    }
                }
            } else {
                for (int k = 0; k < 3; ++k) {
                    rx[k] = moved ? s_fg_px[3 * pi + k] : p.x[k];
                    ry[k] = moved ? s_fg_py[3 * pi + k] : p.y[k];
                    // One coordinate that is not finite drops the whole triangle, which upholds
                    // what fg_replay_vertex expects of its input.
                    if (std::isnan(rx[k]) || !std::isfinite(rx[k]) || !std::isfinite(ry[k])) draw = false;
                }
            }
            if (!draw) {
                clear_extra();
                continue;
            }
            double ax[3], ay[3];
            for (int k = 0; k < 3; ++k) {
                // Primitive positions are relative to the display's corner; the draw calls expect
                // VRAM positions.
                ax[k] = rx[k] + dx;
                ay[k] = ry[k] + dy;
            }
            draw_triangle(op, w, bytes, ax, ay);
            clear_extra();
            drawn = true;
            continue;
        }
        switch (op) {
            case RTH_SEMI:
                // The state is kept twice, in the GL renderer's variables and in the software
                // rasteriser, and both have to be updated together.
                s_semi_en = word(w, 0);
                s_semi_mode = word(w, 1) & 3;
                sw_set_semi_transparency(s_semi_en, s_semi_mode);
                break;
            case RTH_MASK: b.set_mask_bits(word(w, 0), word(w, 1)); break;
            case RTH_TEXWIN:
                // Four 5-bit fields, lowest first: the word 0x421 gives mask x 1, mask y 1, offset
                // x 1 and offset y 0.
                s_tw_mask_x = (int)(w[0] & 31);
                s_tw_mask_y = (int)((w[0] >> 5) & 31);
                s_tw_off_x = (int)((w[0] >> 10) & 31);
                s_tw_off_y = (int)((w[0] >> 15) & 31);
                sw_set_texture_window(w[0]);
                break;
            case RTH_MODULATION:
                s_mod_r = word(w, 0);
                s_mod_g = word(w, 1);
                s_mod_b = word(w, 2);
                s_mod_raw = word(w, 3);
                sw_set_color_modulation(s_mod_r, s_mod_g, s_mod_b, s_mod_raw);
                break;
            case RTH_PERSPECTIVE:
                s_pq[0] = real(w, 1);
                s_pq[1] = real(w, 2);
                s_pq[2] = real(w, 3);
                // The values count only if all three are positive. They hold for the next triangle
                // and are then dropped by clear_extra.
                s_pq_valid = word(w, 0) != 0 && s_pq[0] > 0 && s_pq[1] > 0 && s_pq[2] > 0;
                sw_set_perspective_triangle(word(w, 0), s_pq[0], s_pq[1], s_pq[2]);
                break;
            case RTH_FILL:
                // Fills that come before the first draw are left out, as are those that miss the
                // displayed rectangle.
                if (full && drawn && word(w, 0) < dx + dw && word(w, 0) + word(w, 2) > dx && word(w, 1) < dy + dh &&
                    word(w, 1) + word(w, 3) > dy)
                    b.fill_rect(word(w, 0), word(w, 1), word(w, 2), word(w, 3), half(w, 4));
                break;
            case RTH_DRAW_AREA: b.set_draw_area(word(w, 0), word(w, 1), word(w, 2), word(w, 3)); break;
            case RTH_DRAW_OFFSET: b.set_draw_offset(word(w, 0), word(w, 1)); break;
            case RTH_WIDE_VIEW: b.wide_set_view(word(w, 0), word(w, 1), word(w, 2), word(w, 3)); break;
            case RTH_WIDE_TARGET:
                // What is queued still belongs to the previous target, so it is drawn before
                // g_wide_cur changes. A base other than the displayed buffer maps to 0.
                flush_batches();
                g_wide_cur = word(w, 0) == dx ? (int)wide_target : 0;
                g_wide_cur_base = word(w, 0);
                break;
            case RTH_WIDE_DISABLE:
                flush_batches();
                g_wide_cur = 0;
                break;
            case RTH_WIDE_CLEAR:
                // Clears are limited to the full mode, since in the objects-only mode they would
                // wipe the image that the objects are added to.
                if (full && wide_target && word(w, 0) == dx) b.wide_clear(word(w, 0), word(w, 1), word(w, 2), half(w, 3));
                break;
            case RTH_WIDE_MARGINS:
                if (full && wide_target && word(w, 0) == dx)
                    b.wide_clear_margins(word(w, 0), word(w, 1), word(w, 2), half(w, 3), word(w, 4));
                break;
            case RTH_MODE:
                s_rths_flat_bd = word(w, 0);
                s_rths_vp_w = word(w, 1);
                s_rths_bg_full = word(w, 2);
                break;
            case RTH_DEPTH:
                s_pz[0] = real(w, 1);
                s_pz[1] = real(w, 2);
                s_pz[2] = real(w, 3);
                s_pz_valid = word(w, 0) != 0 && s_pz[0] > 0 && s_pz[1] > 0 && s_pz[2] > 0;
                break;
            case RTH_DITHER: s_dither_bit = word(w, 0) != 0; break;
            default:
                if (is_rect_or_line(op) && inside) {
                    draw_unmoved(op, w);
                    drawn = true;
                }
                break;
        }
    }
    // The batches and the queue are emptied before returning, so that the caller finds the
    // finished image in the surface.
    s_rthx_prim = 0;
    flush_batches();
    hiw_flush_queue();
}

void fg_compose_rect(int W, int H, int wide, int aspect_arg, int* x, int* y, int* w, int* h) {
    // The later choices win: the configured aspect, then 4:3 for a frame that is not wide when
    // aspect_arg is set, then the environment variable. An unknown value of that variable changes
    // nothing.
    int num = s_aspect_num, den = s_aspect_den;
    if (!wide && aspect_arg != 0) num = 4, den = 3;
    if (const char* a = std::getenv("PS1_ZENDREL_OUTPUT_ASPECT")) {
        if (!std::strcmp(a, "16:9")) num = 16, den = 9;
        else if (!std::strcmp(a, "21:9")) num = 21, den = 9;
    }
    const char* fill = std::getenv("PS1_ZENDREL_FILL_SCREEN");
    // A ratio that is not positive fills the window too, which also keeps the divisions below away
    // from zero.
    if ((fill && fill[0] == '1') || num <= 0 || den <= 0) {
        *x = *y = 0;
        *w = W;
        *h = H;
        return;
    }
    // Tries the full width first and falls back to the full height. At 16:9, a 1920 x 1200 window
    // gives 1920 x 1080 at y = 60, while 2560 x 1080 would need 1440 rows and so gives 1920 x 1080
    // at x = 320. The products are 64-bit to avoid overflow.
    int ww = W, hh = (int)((int64_t)W * den / num);
    if (H < hh) {
        ww = (int)((int64_t)H * num / den);
        hh = H;
    }
    *x = (W - ww) / 2;
    *y = (H - hh) / 2;
    *w = ww;
    *h = hh;
}

void fg_compose(const FgFrame* src, GLuint wide_fbo, GLuint wide_tex, int filter_arg, int aspect_arg) {
    int W = 0, H = 0;
    if (s_win) sdl3::SDL_GetWindowSizeInPixels(s_win, &W, &H);
    // A wide frame whose surface is not at hand is shown from the standard surface instead.
    const bool wide = src->wide && wide_fbo && wide_tex;
    int x, y, w, h;
    fg_compose_rect(W, H, wide, aspect_arg, &x, &y, &w, &h);
    // The wide surface still needs its centre from the standard one, except after a reprojection.
    // This comes before the window's framebuffer is bound.
    if (wide && !s_fg_reprojected_now) wide_blit_center(wide_fbo, src->disp_x);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Viewport(0, 0, W, H);
    // The bars are cleared only if the picture leaves part of the window uncovered. The scissor
    // test is off by now, as it would limit the clear.
    if (x > 0 || y > 0 || w < W || h < H) {
        g_gl.ClearColor(0, 0, 0, 1);
        g_gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    // Window rows count from the bottom.
    const int vy = H - (y + h);
    // The wide surface is read from column 0 over its whole width, while the standard one is read
    // at the frame's display position within 1024 x 512.
    if (wide) {
        present_target_quad(wide_tex, (float)g_wide_w, 512.0f, 0, src->disp_y, g_wide_w, src->disp_h, filter_arg != 0,
                            x, vy, w, h, true, true, s_out_scale);
    } else {
        present_bezel(W, H, x, y, w, h);
        present_target_quad(s_hr_tex, 1024.0f, 512.0f, src->disp_x, src->disp_y, src->disp_w, src->disp_h,
                            filter_arg != 0, x, vy, w, h, true, true, s_out_scale);
    }
    // Post-processing runs last because it works on the picture just drawn, within the same
    // rectangle.
    if (s_bloom > 0 || s_pfx_user_path[0] || s_post_aa == 1 || s_post_aa == 2) postfx_present(0, 0, x, vy, w, h);
}
