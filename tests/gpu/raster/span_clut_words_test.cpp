// CLUT triangles without shading take the words of their pixels from a table
// made once per draw from the CLUT, with a marker word for texel 0. With
// CLUTs of a few dim colours (many texels giving the same word, zero and
// small words among them) under every blend mode and mask setting, the
// triangles must still leave VRAM and the hi-res surface as the
// one-pixel-at-a-time reference does.
#include "tests/gpu/raster/span_reference.h"

namespace {

TEST_F(SpanReference, TrianglesOfFewDimColoursMatchTheReference) {
    few_words = true;
    for_each_span_path([&] {
        run(1, 600, false);
        run(2, 150, false);
    });
}


// One triangle drawn again and again with the same CLUT while the draw's
// rules or the CLUT's entries change between draws: each draw must match the
// reference, so no draw may take the table of the one before it.
TEST_F(SpanReference, EachDrawSeesTheRulesAndTheCLUTItIsDrawnWith) {
    struct Step {
        const char* name;
        int colour[3];     // modulation as given to the rasteriser
        int mask_set;
        int semi;          // -1 off, else the blend mode
        int entry, value;  // a CLUT entry written before the draw (entry -1: none)
    };
    const Step steps[] = {
        {"unmodulated", {128, 128, 128}, 0, -1, -1, 0},
        {"modulated", {64, 200, 96}, 0, -1, -1, 0},
        {"other modulation", {200, 64, 96}, 0, -1, -1, 0},
        {"mask-set bit", {200, 64, 96}, 1, -1, -1, 0},
        {"an entry changed", {200, 64, 96}, 1, -1, 3, 0x7FFF},
        {"an entry made transparent", {200, 64, 96}, 1, -1, 5, 0},
        {"a transparent entry made opaque", {200, 64, 96}, 1, -1, 5, 0x8000},
        {"blended", {200, 64, 96}, 1, 1, -1, 0},
        {"blended, other modulation", {96, 64, 200}, 1, 1, -1, 0},
        {"blended, an entry changed", {96, 64, 200}, 1, 1, 3, 0x0421},
        {"unmodulated again", {128, 128, 128}, 0, -1, -1, 0},
    };
    for_each_span_path([&] {
        for (const int depth : {0, 1}) {
            SCOPED_TRACE(depth == 0 ? "4-bit" : "8-bit");
            fill_vram();
            std::vector<uint16_t> ref(swr::g_vram, swr::g_vram + 1024 * 512);
            const Surface vs{ref.data(), 1024, 512, 1};
            Tri t{};
            const int xs[3] = {12, 300, 40}, ys[3] = {8, 40, 250}, us[3] = {3, 250, 30}, vs_[3] = {2, 20, 240};
            for (int i = 0; i < 3; ++i) {
                t.x[i] = xs[i];
                t.y[i] = ys[i];
                t.u[i] = us[i];
                t.v[i] = vs_[i];
            }
            t.tpage = 8 | depth << 7;
            t.clut_x = 16;
            t.clut_y = 480;
            for (const Step& st : steps) {
                SCOPED_TRACE(st.name);
                State s{};
                s.clip[2] = 1023;
                s.clip[3] = 511;
                s.semi = st.semi >= 0;
                s.mode = st.semi >= 0 ? st.semi : 0;
                s.mask_set = st.mask_set;
                s.mr = st.colour[0] >> 3;
                s.mg = st.colour[1] >> 3;
                s.mb = st.colour[2] >> 3;
                sw_set_draw_area(0, 0, 1023, 511);
                sw_set_semi_transparency(s.semi, s.mode);
                sw_set_mask_bits(s.mask_set, 0);
                sw_set_texture_window(0);
                sw_set_color_modulation(st.colour[0], st.colour[1], st.colour[2], 0);
                if (st.entry >= 0) {
                    const int at = t.clut_y * 1024 + t.clut_x + st.entry;
                    swr::g_vram[at] = static_cast<uint16_t>(st.value);
                    ref[at] = static_cast<uint16_t>(st.value);
                }
                sw_draw_textured_triangle(xs[0], ys[0], us[0], vs_[0], xs[1], ys[1], us[1], vs_[1], xs[2], ys[2],
                                          us[2], vs_[2], t.clut_x, t.clut_y, t.tpage);
                ref_triangle(vs, ref.data(), s, t, t.x, t.y);
                ASSERT_TRUE(std::equal(ref.begin(), ref.end(), swr::g_vram));
            }
        }
    });
}

}  // namespace
