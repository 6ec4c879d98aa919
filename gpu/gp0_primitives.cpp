// Decoding of the drawing primitives (opcodes 0x20-0x7F) into gr_* calls:
// unpacking of every word, size rejection, the widescreen transforms, the
// drawing offset, the drawing-area test, quads split into two triangles.
#include <algorithm>
#include <cstdlib>

#include "gpu/gp0_special_paths.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/ws_prims.h"

namespace {
// Flag bits of the command word, above its 24 colour bits. They describe polygons; in
// draw_rect_prim() bits 27 and 28 form the size code instead.
constexpr uint32_t k_raw = 1u << 24, k_semi = 1u << 25, k_textured = 1u << 26, k_quad = 1u << 27,
                   k_shaded = 1u << 28;

struct Poly {
    int32_t xs[4], ys[4];
    int us[4], vs[4];
    uint32_t c24[4];
    uint16_t c15[4];
    // Index of each vertex word in gp0_cmd_buf. The prepare calls get it along with coordinates
    // that the transforms may have moved away from what the packet says.
    int vidx[4];
    int n;
    int clut_x, clut_y, page;
};

// Besides filling p, a textured polygon stores its page fields in the global texpage and
// semi_transparency state. That state outlives the call: draw_rect_prim() builds its page from it,
// and the later gr_set_semi_transparency() calls read it.
void read_polygon(uint32_t w0, Poly& p) {
    const bool shaded = w0 & k_shaded, textured = w0 & k_textured;
    const int stride = 1 + (shaded ? 1 : 0) + (textured ? 1 : 0);
    p.n = (w0 & k_quad) ? 4 : 3;
    for (int k = 0; k < p.n; ++k) {
        const int vi = 1 + k * stride;
        p.vidx[k] = vi;
        parse_vertex(gp0_cmd_buf[vi], &p.xs[k], &p.ys[k]);
        // The first colour shares word 0 with the command; later ones stand just before their
        // vertex. With a stride of 3, vertex 2 has its colour in word 6, position in word 7 and
        // texture coordinates in word 8.
        const uint32_t colour = (shaded && k > 0) ? gp0_cmd_buf[k * stride] : w0;
        p.c24[k] = colour & 0xFFFFFF;
        p.c15[k] = gpu_color15(colour);
        if (textured) {
            p.us[k] = static_cast<int>(gp0_cmd_buf[vi + 1] & 0xFF);
            p.vs[k] = static_cast<int>((gp0_cmd_buf[vi + 1] >> 8) & 0xFF);
        } else {
            p.us[k] = p.vs[k] = 0;
        }
    }
    p.clut_x = p.clut_y = p.page = 0;
    if (textured) {
        const uint32_t clut = gp0_cmd_buf[2];
        // The upper half of the first texture word holds the palette position, x in steps of 16: a
        // half of 0x0041 gives x 16 and y 1.
        p.clut_x = static_cast<int>(((clut >> 16) & 0x3F) * 16);
        p.clut_y = static_cast<int>((clut >> 22) & 0x1FF);
        // The page comes from the second vertex's texture word, the palette from the first. A page
        // of 0xA5 splits into texpage_x 5, texpage_y 0, semi_transparency 1 and texpage_colors 1.
        p.page = static_cast<int>((gp0_cmd_buf[2 + stride] >> 16) & 0x1FF);
        texpage_x = p.page & 0xF;
        texpage_y = (p.page >> 4) & 1;
        semi_transparency = (p.page >> 5) & 3;
        texpage_colors = (p.page >> 7) & 3;
    }
}

void add_offset(int32_t* xs, int32_t* ys, int n) {
    for (int i = 0; i < n; ++i) {
        xs[i] += draw_offset_x;
        ys[i] += draw_offset_y;
    }
}

// x about an anchor by the configured ratio, halves away from zero.
int32_t scale_about(int32_t x, int32_t anchor) {
    // The sign of d steers the rounding, so points mirrored about the anchor stay mirrored: at a
    // ratio of 3/4 and anchor 160, 150 becomes 152 and 170 becomes 168. Truncation alone would
    // give 153 and 167.
    const int64_t d = x - anchor;
    const int64_t s = d < 0 ? -1 : 1;
    return anchor + static_cast<int32_t>((d * ws_xnum + s * (ws_xden / 2)) / ws_xden);
}

void tagged_anchor_scale(int32_t* xs, int n) {
    int anchor = 0;
    if (ws_xnum == ws_xden || gpu_ws_present_native_43() || !ws_tagged_anchor(&anchor)) return;
    for (int i = 0; i < n; ++i) xs[i] = scale_about(xs[i], anchor);
}

void draw_triangle(uint32_t w0, const Poly& p, int a, int b, int c) {
    const int32_t xs[3] = {p.xs[a], p.xs[b], p.xs[c]}, ys[3] = {p.ys[a], p.ys[b], p.ys[c]};
    const bool textured = w0 & k_textured, shaded = w0 & k_shaded;
    // Both prepare calls belong to the one triangle drawn next, so each half of a quad makes its
    // own before its gr_draw call.
    prepare_precise_triangle(p.vidx[a], p.vidx[b], p.vidx[c], xs, ys);
    if (textured) prepare_texture_triangle(p.vidx[a], p.vidx[b], p.vidx[c]);
    if (textured && shaded)
        gr_draw_shaded_textured_triangle(xs[0], ys[0], p.us[a], p.vs[a], p.c24[a], xs[1], ys[1], p.us[b], p.vs[b],
                                         p.c24[b], xs[2], ys[2], p.us[c], p.vs[c], p.c24[c], p.clut_x, p.clut_y,
                                         p.page, (w0 & k_raw) ? 1 : 0);
    else if (textured)
        gr_draw_textured_triangle(xs[0], ys[0], p.us[a], p.vs[a], xs[1], ys[1], p.us[b], p.vs[b], xs[2], ys[2],
                                  p.us[c], p.vs[c], p.clut_x, p.clut_y, p.page);
    else if (shaded)
        gr_draw_gouraud_triangle(xs[0], ys[0], p.c15[a], xs[1], ys[1], p.c15[b], xs[2], ys[2], p.c15[c]);
    else
        gr_draw_flat_triangle(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], p.c15[0]);
}

// The halves share the edge from vertex 1 to vertex 2. They are switched separately because the
// size test may reject one and keep the other.
void draw_halves(uint32_t w0, const Poly& p, bool first, bool second) {
    if (first) draw_triangle(w0, p, 0, 1, 2);
    if (second) draw_triangle(w0, p, 2, 1, 3);
}

// Changes p in place, and the order of steps matters: size test on the coordinates as sent,
// widescreen transforms, drawing offset, area test, draw. Any gp0_path call that returns true has
// dealt with the quad.
void flat_quad(uint32_t w0, Poly& p) {
    const int semi = (w0 & k_semi) ? 1 : 0;
    const uint16_t colour = p.c15[0];
    // Comes before the size test, so a divider is drawn whatever its span, and before
    // add_offset(), because the path adds the offset itself.
    if (gp0_path_divider_quad(p.xs, p.ys, colour, semi)) return;
    const bool first = !gpu_triangle_rejected(p.xs, p.ys, 0, 2);
    const bool second = !gpu_triangle_rejected(p.xs, p.ys, 2, 3);
    if (!first && !second) return;
    const bool radial = ws_nw_radial_mask_transform(p.xs, p.ys);
    const bool mask = gp0_path_screen_mask();
    if (!mask && !radial) ws_auto_ui_transform_quad(p.xs, p.ys);
    if (mask) gp0_path_screen_mask_margins(p.xs, p.ys, colour, semi);
    ws_screen_transform_quad(p.xs);
    // This path also adds the offset itself; called after add_offset() it would shift the quad
    // twice.
    if (gp0_path_fullscreen_quad(p.xs, p.ys, colour, semi)) return;
    if (!mask && !radial) {
        ws_nw_backdrop_stretch_quad(p.xs, p.ys);
        ws_nw_hud_shift_vertices(p.xs, 4);
    }
    add_offset(p.xs, p.ys, 4);
    if (draw_area_out_bbox(p.xs, p.ys, 4)) return;
    gr_set_semi_transparency(semi, semi_transparency);
    if (semi && gp0_path_semi_flat_quad(p.xs, p.ys, colour)) return;
    draw_halves(w0, p, first, second);
}

void draw_polygon(uint32_t w0) {
    const bool textured = w0 & k_textured, shaded = w0 & k_shaded, quad = w0 & k_quad;
    // Returns before read_polygon(), so the page state is not updated from the packet here when
    // the draw is taken over.
    if (textured && native_wide_projective_draw()) return;
    Poly p;
    read_polygon(w0, p);
    if (quad && !textured && !shaded) {
        flat_quad(w0, p);
        return;
    }
    const bool first = !gpu_triangle_rejected(p.xs, p.ys, 0, 2);
    // The quad flag is tested first, so a triangle never has its missing fourth vertex examined.
    const bool second = quad && !gpu_triangle_rejected(p.xs, p.ys, 2, 3);
    if (!first && !second) return;
    if (!quad) {
        ws_auto_ui_transform_part(p.xs, p.ys, 3);
        ws_nw_hud_shift_vertices(p.xs, 3);
    } else if (textured && !shaded) {
        tagged_anchor_scale(p.xs, 4);
        ws_auto_ui_transform_quad(p.xs, p.ys);
        ws_nw_backdrop_stretch_quad(p.xs, p.ys);
        ws_nw_hud_shift_vertices(p.xs, 4);
    } else if (!textured) {
        // A quad taken as a radial mask skips the other transforms, which would move or stretch it
        // a second time.
        if (!ws_nw_radial_mask_transform(p.xs, p.ys)) {
            ws_screen_transform_quad(p.xs);
            ws_auto_ui_transform_quad(p.xs, p.ys);
            ws_nw_backdrop_stretch_quad(p.xs, p.ys);
            ws_nw_hud_shift_vertices(p.xs, 4);
        }
    } else {
        ws_screen_transform_quad(p.xs);
        ws_auto_ui_transform_quad(p.xs, p.ys);
        ws_nw_hud_shift_vertices(p.xs, 4);
    }
    // Positions without the offset, for gp0_path_textured_quad_rect(), which adds draw_offset_x
    // and draw_offset_y on its own.
    int32_t before_x[4], before_y[4];
    std::copy(p.xs, p.xs + 4, before_x);
    std::copy(p.ys, p.ys + 4, before_y);
    add_offset(p.xs, p.ys, p.n);
    if (draw_area_out_bbox(p.xs, p.ys, p.n)) return;
    if (textured && !shaded)
        gr_set_color_modulation(static_cast<int>(w0 & 0xFF), static_cast<int>((w0 >> 8) & 0xFF),
                                static_cast<int>((w0 >> 16) & 0xFF), (w0 & k_raw) ? 1 : 0);
    gr_set_semi_transparency((w0 & k_semi) ? 1 : 0, semi_transparency);
    if (textured && !shaded && quad &&
        gp0_path_textured_quad_rect(before_x, before_y, p.us, p.vs, p.clut_x, p.clut_y, p.page))
        return;
    // Only records the quad with its final positions; drawing goes on below.
    if (shaded && !textured && quad) gp0_path_capture_shaded_quad(p.xs, p.ys, p.c24);
    // A true result can also mean that the bank could not be selected and the triangle is dropped,
    // so it must not fall through to draw_halves().
    if (shaded && textured && !quad && gp0_path_mod_bank_triangle(p.xs, p.ys)) return;
    draw_halves(w0, p, first, second);
}

void draw_line_prim(uint32_t w0) {
    const bool shaded = w0 & k_shaded;
    int32_t xs[2], ys[2];
    parse_vertex(gp0_cmd_buf[1], &xs[0], &ys[0]);
    // A shaded line carries its second colour in word 2, which pushes the second vertex to word 3.
    parse_vertex(gp0_cmd_buf[shaded ? 3 : 2], &xs[1], &ys[1]);
    const uint16_t c0 = gpu_color15(w0), c1 = shaded ? gpu_color15(gp0_cmd_buf[2]) : c0;
    // The same limits as for triangles, but without the precise exception: a longer line is
    // dropped outright.
    if (std::abs(xs[1] - xs[0]) > 1023 || std::abs(ys[1] - ys[0]) > 511) return;
    const int semi = (w0 & k_semi) ? 1 : 0;
    if (!shaded && gp0_path_divider_line(xs, ys, c0, semi)) return;
    ws_nw_hud_shift_vertices(xs, 2);
    add_offset(xs, ys, 2);
    if (draw_area_out_bbox(xs, ys, 2)) return;
    gr_set_semi_transparency(semi, semi_transparency);
    if (shaded)
        gr_draw_shaded_line(xs[0], ys[0], c0, xs[1], ys[1], c1);
    else
        gr_draw_line(xs[0], ys[0], xs[1], ys[1], c0);
}

// x + w is one past the last column while the area's edges are inclusive, hence the mix of >= and
// <. With left 0, a rectangle at x -16 is outside when 16 wide and kept when 17 wide.
bool rect_outside(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t left, right;
    draw_area_wide_bounds(&left, &right);
    return left >= x + w || right < x || draw_area_top >= y + h || draw_area_bottom < y;
}

bool dot_outside(int32_t x, int32_t y) {
    int32_t left, right;
    draw_area_wide_bounds(&left, &right);
    return x < left || x > right || y < draw_area_top || y > draw_area_bottom;
}

// The size code picks the branch: 0 reads a size word, 1 is a single pixel, 2 is 8 by 8 and 3 is
// 16 by 16. Position changes come before the drawing offset, since the transforms work on
// coordinates without it.
void draw_rect_prim(uint32_t w0) {
    const bool textured = w0 & k_textured;
    const int semi = (w0 & k_semi) ? 1 : 0;
    const int raw = (w0 & k_raw) ? 1 : 0;
    const int size_code = static_cast<int>((w0 >> 27) & 3);
    const uint16_t colour = gpu_color15(w0);
    int32_t x, y;
    parse_vertex(gp0_cmd_buf[1], &x, &y);
    int u = 0, v = 0, clut_x = 0, clut_y = 0;
    if (textured) {
        const uint32_t uv = gp0_cmd_buf[2];
        u = static_cast<int>(uv & 0xFF);
        v = static_cast<int>((uv >> 8) & 0xFF);
        clut_x = static_cast<int>(((uv >> 16) & 0x3F) * 16);
        clut_y = static_cast<int>((uv >> 22) & 0x1FF);
    }
    // A rectangle has no page word, so the page is packed again from the global state, the reverse
    // of the split in read_polygon().
    const int page = (texpage_x & 0xF) | (texpage_y & 1) << 4 | (semi_transparency & 3) << 5 | (texpage_colors & 3) << 7;
    auto modulate = [&] {
        gr_set_color_modulation(static_cast<int>(w0 & 0xFF), static_cast<int>((w0 >> 8) & 0xFF),
                                static_cast<int>((w0 >> 16) & 0xFF), raw);
    };

    if (size_code == 0 && !textured) {
        const uint32_t size = gp0_cmd_buf[2];
        // Flat sizes saturate while textured ones below wrap: a width of 1024 becomes 1023 here,
        // but 0 under the 0x3FF mask, and that rectangle is then not drawn.
        int32_t w = static_cast<int32_t>(std::min<uint32_t>(size & 0xFFFF, 1023));
        int32_t h = static_cast<int32_t>(std::min<uint32_t>(size >> 16, 511));
        if (gp0_path_divider_rect(x, y, w, h, colour, semi)) return;
        gp0_path_flat_rect_sizing(x, y, w, h);
        x += ws_nw_hud_shift(x, w);
        x += draw_offset_x;
        y += draw_offset_y;
        if (rect_outside(x, y, w, h)) return;
        gr_set_semi_transparency(semi, semi_transparency);
        gr_draw_flat_rect(x, y, w, h, colour);
        return;
    }
    if (size_code == 0) {
        const uint32_t size = gp0_cmd_buf[3];
        int32_t w = static_cast<int32_t>(size & 0x3FF);
        const int32_t h = static_cast<int32_t>((size >> 16) & 0x1FF);
        // x, w and u are passed by reference and may come back changed even when the result is
        // false, so dw and dh are copied only afterwards.
        if (gp0_path_textured_rect_special(x, y, w, h, u, v, clut_x, clut_y, page)) return;
        int32_t dw = w, dh = h;
        gp0_path_textured_rect_width(x, y, dw, dh);
        x += ws_nw_hud_shift(x, dw);
        if (dh < 1 || dw < 1) return;
        x += draw_offset_x;
        y += draw_offset_y;
        if (rect_outside(x, y, dw, dh)) return;
        modulate();
        gr_set_semi_transparency(semi, semi_transparency);
        // dw and dh are the size on screen, w and h the texels read. While they agree the plain
        // call is enough; otherwise the same texels are spread over the new size.
        if (dw == w && dh == h)
            gr_draw_textured_rect(x, y, w, h, u, v, clut_x, clut_y, page);
        else
            gr_draw_textured_rect_scaled(x, y, dw, dh, u, v, u + w, v + h, clut_x, clut_y, page);
        // Runs after the main draw because it adds only the copies beside it.
        gp0_path_textured_rect_repeat(x, y, dw, dh, u, v, clut_x, clut_y, page);
        return;
    }
    if (size_code == 1) {
        int32_t h = 1;
        ws_sprt_fixed_transform(x, y, 1, h);
        x += ws_nw_hud_shift(x, 1);
        x += draw_offset_x;
        y += draw_offset_y;
        if (!textured) {
            if (dot_outside(x, y)) return;
            gr_set_semi_transparency(semi, semi_transparency);
            gr_draw_flat_rect(x, y, 1, 1, colour);
        } else {
            modulate();
            gr_set_semi_transparency(semi, semi_transparency);
            gr_draw_textured_rect(x, y, 1, 1, u, v, clut_x, clut_y, page);
        }
        return;
    }
    const int nominal = size_code == 2 ? 8 : 16;
    // Only a textured 16-pixel sprite asks for the host path. It then keeps its position and size,
    // skipping the widescreen transform and the hud shift.
    const bool host = nominal == 16 && textured && gp0_path_host_sprite_begin();
    int32_t w = nominal, h = nominal;
    if (!host) {
        const int r = ws_sprt_fixed_transform(x, y, nominal, h);
        // Both 0 and the nominal size mean an unchanged width; another value replaces it and leads
        // to the scaled draw below.
        w = (r == 0 || r == nominal) ? nominal : r;
        if ((nominal == 8 || textured) && (r < 0 || h < 1)) return;
        x += ws_nw_hud_shift(x, w);
    }
    x += draw_offset_x;
    y += draw_offset_y;
    // An untextured 16 by 16 rectangle goes to the renderer without this test.
    if (!(nominal == 16 && !textured) && rect_outside(x, y, w, h)) return;
    if (textured) modulate();
    gr_set_semi_transparency(semi, semi_transparency);
    // A false result leaves the sprite to the ordinary calls below, at its nominal size.
    if (host && gp0_path_host_sprite_draw(x, y, u, v, clut_x, clut_y, page)) return;
    if (!textured)
        gr_draw_flat_rect(x, y, w, h, colour);
    else if (w == nominal && h == nominal)
        gr_draw_textured_rect(x, y, nominal, nominal, u, v, clut_x, clut_y, page);
    else
        gr_draw_textured_rect_scaled(x, y, w, h, u, v, u + nominal, v + nominal, clut_x, clut_y, page);
}
}  // namespace

// Expects a drawing opcode of 0x20 to 0x7F with all its words in gp0_cmd_buf. There is no lower
// check: anything below 0x40 is decoded as a polygon.
void gp0_draw_primitive(uint32_t command) {
    const uint32_t w0 = gp0_cmd_buf[0];
    if (command < 0x40)
        draw_polygon(w0);
    else if (command < 0x60)
        draw_line_prim(w0);
    else
        draw_rect_prim(w0);
}
