// Triangles on the texture pages at VRAM's right edge (page columns 12-15),
// whose texel columns end inside VRAM's last column or pass it and wrap to
// the first, by the page and by the texture window: each depth, over a few
// texels or whole rows, across the 256-texel wrap, with v fixed or along the
// rows. VRAM must stay as the one-pixel-at-a-time reference leaves it.
#include "tests/gpu/raster/span_reference.h"

namespace {

class PageEdge : public SpanReference {
protected:
    // `cases` triangles of one depth on the last pages, drawn and compared
    // pixel for pixel.
    void run_rows(int depth, int cases) {
        sw_renderer_set_scale(1);
        fill_vram();
        std::vector<uint16_t> ref(swr::g_vram, swr::g_vram + 1024 * 512);
        const Surface vs{ref.data(), 1024, 512, 1};
        struct Kind {
            const char* name;
            int u_lo, u_span;  // u of the vertices: u_lo + [0, u_span]
            bool v_by_row;     // v follows the screen row (else one v)
        };
        const Kind kinds[] = {
            {"few texels", 0, 12, false},
            {"whole rows", 0, 255, false},
            {"the page's last columns", 200, 55, false},
            {"across the wrap", 230, 50, false},
            {"v along the rows", 0, 255, true},
        };
        for (const Kind& k : kinds) {
            SCOPED_TRACE(k.name);
            for (int c = 0; c < cases; ++c) {
                State s = random_state();
                if (rnd(0, 1) == 0) {
                    // No texture window for half of them: the columns reach
                    // the page's end.
                    s.tw_mask_x = s.tw_mask_y = s.tw_off_x = s.tw_off_y = 0;
                    sw_set_texture_window(0);
                }
                Tri t{};
                const int v0 = rnd(0, 255);
                for (int i = 0; i < 3; ++i) {
                    t.x[i] = rnd(-40, 420);
                    t.y[i] = rnd(-30, 300);
                    t.u[i] = k.u_lo + rnd(0, k.u_span);
                }
                for (int i = 0; i < 3; ++i) t.v[i] = k.v_by_row ? (v0 + t.y[i] - t.y[0]) & 0xFF : v0;
                t.tpage = rnd(12, 15) | rnd(0, 1) << 4 | depth << 7;
                t.clut_x = rnd(0, 63) * 16;
                t.clut_y = rnd(0, 511);
                sw_draw_textured_triangle(t.x[0], t.y[0], t.u[0], t.v[0], t.x[1], t.y[1], t.u[1], t.v[1], t.x[2],
                                          t.y[2], t.u[2], t.v[2], t.clut_x, t.clut_y, t.tpage);
                const bool flat = static_cast<int64_t>(t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) ==
                                  static_cast<int64_t>(t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
                if (!flat) ref_triangle(vs, ref.data(), s, t, t.x, t.y);
                ASSERT_TRUE(std::equal(ref.begin(), ref.end(), swr::g_vram)) << "VRAM differs after case " << c;
            }
        }
    }
};

TEST_F(PageEdge, TrianglesOnTheLastPagesMatchTheReference) {
    for_each_span_path([&] {
        for (const int depth : {0, 1, 2}) {
            SCOPED_TRACE(depth);
            run_rows(depth, 60);
        }
    });
}

}  // namespace
