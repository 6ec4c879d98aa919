// The mask-bit stencil of the VRAM surface after opaque textured drawing:
// texels carrying their mask bit are drawn with stencil 0, so the stencil no
// longer mirrors the mask bit; switching mask checking on rebuilds it from
// the colour alpha, and a later checked draw keeps the masked pixels, at
// scale 1 and above.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/vram/vram_track.h"

namespace {

TEST(MaskStencil, CheckedDrawKeepsPixelsWhoseMaskBitCameFromATexture) {
    for (const int scale : {1, 2}) {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);
        std::vector<uint16_t> vram(1024 * 512, 0);
        // A 15-bit texture at (512, 0): left half with the mask bit, right half without.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) vram[(size_t)y * 1024 + 512 + x] = x < 8 ? 0x801F : 0x03E0;
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(scale, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_semi_transparency(0, 0);
        GL_BACKEND.set_texture_window(0);
        GL_BACKEND.set_color_modulation(128, 128, 128, 1);
        GL_BACKEND.set_mask_bits(0, 0);
        const int tpage = 8 | (2 << 7);  // page x 512, 15-bit direct
        GL_BACKEND.draw_textured_rect(0, 0, 16, 16, 0, 0, 0, 0, tpage);
        GL_BACKEND.set_mask_bits(0, 1);
        GL_BACKEND.draw_flat_rect(0, 0, 16, 16, 0x7C00);
        flush_flat_batch_impl();
        flush_tex_batch_impl();
        gl_renderer_sync_cpu();
        for (const int x : {0, 7}) EXPECT_EQ(vram[(size_t)4 * 1024 + x], 0x801F) << "scale " << scale << " x " << x;
        for (const int x : {8, 15}) EXPECT_EQ(vram[(size_t)4 * 1024 + x], 0x7C00) << "scale " << scale << " x " << x;
        EXPECT_TRUE(s_stencil_valid);
        gl_renderer_shutdown();
    }
}

}  // namespace

namespace {

TEST(ScratchGrowth, TexturesOnlyGrowAndTheLimitRefusesOnce) {
    ASSERT_NE(gl_test::hidden_window(), nullptr);
    std::vector<uint16_t> vram(1024 * 512, 0);
    GL_BACKEND.init(vram.data());
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    unsigned tex = 0, fbo = 0;
    int w = 0, h = 0;
    bool logged = false;
    ASSERT_EQ(stage_tex_grow(&tex, &fbo, &w, &h, 64, 64, "test scratch", &logged), 1);
    struct Case {
        int need_w, need_h, want_w, want_h;
    };
    for (const Case c : {Case{100, 50, 100, 64}, Case{10, 10, 100, 64}, Case{90, 200, 100, 200}}) {
        ASSERT_EQ(stage_tex_grow(&tex, &fbo, &w, &h, c.need_w, c.need_h, "test scratch", &logged), 1);
        EXPECT_EQ(w, c.want_w) << c.need_w << "x" << c.need_h;
        EXPECT_EQ(h, c.want_h) << c.need_w << "x" << c.need_h;
    }
    const int saved = s_gl_max_dim;
    s_gl_max_dim = 256;
    testing::internal::CaptureStdout();
    EXPECT_EQ(stage_tex_grow(&tex, &fbo, &w, &h, 300, 10, "test scratch", &logged), 0);
    EXPECT_EQ(stage_tex_grow(&tex, &fbo, &w, &h, 300, 10, "test scratch", &logged), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    s_gl_max_dim = saved;
    EXPECT_EQ(out, "quillomar: GL test scratch 300x200 refused (GPU limit 256); kept at 100x200\n");
    EXPECT_EQ(w, 100);
    gl_renderer_shutdown();
}

}  // namespace
