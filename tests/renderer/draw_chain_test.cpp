// Blends that start from an earlier blend's result, on the GL backend against
// the software rasteriser word for word: a saturating add followed by an
// average, a subtract and an add-quarter, with mask checking and with a
// textured last draw, at scales 1, 2 and 4 and once with accurate blending off.
// The whole CPU copy after the GL side's readback is compared.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/geometry.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"

void gl_renderer_shutdown();
void gl_renderer_sync_cpu();
int gl_renderer_restage_vram_after_savestate();
void gl_renderer_set_accurate_blending(int on);

namespace {

// Black VRAM, a 15-bit page at (512, 0) of black semi-transparent texels and
// mid-grey opaque ones, and a column of mask bits at x 20..27.
std::vector<uint16_t> make_vram() {
    std::vector<uint16_t> v(1024 * 512, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) v[(size_t)y * 1024 + 512 + x] = ((x + y) & 1) ? 0x8000 : 0x4210;
    // The stripe is dark grey with the mask bit set, so a masked pixel that gets overwritten shows
    // up in the comparison.
    for (int y = 0; y < 512; ++y)
        for (int x = 20; x < 28; ++x) v[(size_t)y * 1024 + x] = 0x8000 | 0x0421;
    return v;
}

void base_state(const GrBackend& b) {
    b.set_draw_area(0, 0, 1023, 511);
    b.set_draw_offset(0, 0);
    b.set_mask_bits(0, 0);
    b.set_semi_transparency(0, 0);
    b.set_texture_window(0);
    b.set_color_modulation(128, 128, 128, 0);
    b.set_texture_filter(0);
    // A backend may leave this entry of its table empty.
    if (b.set_dither) b.set_dither(0);
}

// The low bits count steps of 64 columns, 8 * 64 = 512, and the 2 at bit 7 selects 15-bit texels.
constexpr int k_tp15 = 8 | (2 << 7);

// Modes are 0 average, 1 add, 2 subtract and 3 add a quarter. Blending stays on afterwards.
void blend_rect(const GrBackend& b, int mode, int x, int y, uint16_t colour) {
    b.set_semi_transparency(1, mode);
    b.draw_flat_rect(x, y, 40, 40, colour);
}

struct Case {
    const char* name;
    std::function<void(const GrBackend&)> ops;
};

const Case k_cases[] = {
    {"white add then black average", [](const GrBackend& b) {
         // Level 15 plus 31 must stop at 31 before the average with black gives 15. Carrying the
         // unclamped 46 on would give 23.
         b.draw_flat_rect(40, 40, 40, 40, 0x3DEF);
         blend_rect(b, 1, 40, 40, 0x7FFF);
         blend_rect(b, 0, 40, 40, 0x0000);
     }},
    {"add, subtract, add-quarter", [](const GrBackend& b) {
         // Level 8 plus 31 stops at 31, minus 24 leaves 7. The last step adds a quarter of 3, less
         // than one level, so rounding matters.
         b.draw_flat_rect(100, 40, 40, 40, 0x2108);
         blend_rect(b, 1, 100, 40, 0x7FFF);
         blend_rect(b, 2, 100, 40, 0x6318);
         blend_rect(b, 3, 100, 40, 0x0C63);
     }},
    {"with mask checking", [](const GrBackend& b) {
         // This fill comes before checking is on and replaces the masked stripe at these rows. The
         // blends at y 150 meet the untouched stripe, where columns 20 to 27 must survive.
         b.draw_flat_rect(0, 100, 40, 40, 0x3DEF);
         b.set_mask_bits(0, 1);
         blend_rect(b, 1, 0, 100, 0x7FFF);
         blend_rect(b, 0, 0, 100, 0x0000);
         blend_rect(b, 1, 0, 150, 0x7FFF);
         blend_rect(b, 2, 0, 150, 0x6318);
         blend_rect(b, 3, 0, 150, 0x0C63);
     }},
    {"textured last draw", [](const GrBackend& b) {
         b.draw_flat_rect(200, 40, 40, 40, 0x3DEF);
         blend_rect(b, 1, 200, 40, 0x7FFF);
         b.set_color_modulation(128, 128, 128, 1);
         b.set_semi_transparency(1, 0);
         // Black texels average with the white below to level 15, while the opaque grey ones
         // replace it with 16, so both paths are mixed pixel by pixel.
         b.draw_textured_rect(200, 40, 40, 40, 0, 0, 0, 0, k_tp15);
         blend_rect(b, 1, 260, 40, 0x7FFF);
         b.set_semi_transparency(1, 3);
         b.draw_textured_rect(260, 40, 40, 40, 0, 0, 0, 0, k_tp15);
     }},
};

struct ChainRun {
    int scale;
    int accurate;
};

class GlBlendChain : public testing::TestWithParam<ChainRun> {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

TEST_P(GlBlendChain, EqualsSoftwareWordForWord) {
    const ChainRun run = GetParam();
    const std::vector<uint16_t> start = make_vram();
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.name);
        // Both sides start from a fresh copy, so no case sees the pixels of another.
        std::vector<uint16_t> sw = start, gl = start;
        SW_BACKEND.init(sw.data());
        base_state(SW_BACKEND);
        c.ops(SW_BACKEND);

        GL_BACKEND.init(gl.data());
        gl_renderer_set_dithering(0);
        gl_renderer_set_accurate_blending(run.accurate);
        std::string out;
        ASSERT_EQ(gl_test::init_at(run.scale, &out), 1) << out;
        // A context that settled on another scale would make this run test the wrong thing.
        ASSERT_EQ(s_hr_scale, run.scale);
        gl_renderer_set_accurate_blending(run.accurate);
        // Blends read what is already on the surface, so the start picture has to be there before
        // the operations.
        gl_renderer_restage_vram_after_savestate();
        base_state(GL_BACKEND);
        c.ops(GL_BACKEND);
        // The drawn pixels must reach the gl vector before shutdown ends the renderer.
        gl_renderer_sync_cpu();
        // The switch is global, so the inexact run must not leave it off for later tests.
        gl_renderer_set_accurate_blending(1);
        gl_renderer_shutdown();

        int wrong = 0;
        // Every word counts, so a stray write outside the rectangles fails too; only the first is
        // printed.
        for (size_t i = 0; i < sw.size(); ++i)
            if (gl[i] != sw[i]) {
                if (wrong == 0)
                    ADD_FAILURE() << "first difference at (" << i % 1024 << ", " << i / 1024 << "): gl " << std::hex
                                  << gl[i] << " sw " << sw[i] << std::dec;
                ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "differing words";
        // Two backends that both drew nothing would also be equal, so the case must have changed
        // the picture.
        EXPECT_NE(sw, start) << "the case changed nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, GlBlendChain,
                         testing::Values(ChainRun{1, 1}, ChainRun{2, 1}, ChainRun{4, 1}, ChainRun{1, 0}),
                         [](const testing::TestParamInfo<ChainRun>& i) {
                             // Two runs use scale 1, and test names must be unique, so the inexact
                             // one gets a suffix.
                             return "scale" + std::to_string(i.param.scale) + (i.param.accurate ? "" : "_inexact");
                         });

}  // namespace
