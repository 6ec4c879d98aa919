// The OpenGL renderer's VRAM bookkeeping driven through the backend table:
// the upload queue (merging, the 17th rectangle, wrapped transfers), the pack
// before a draw samples what the GPU drew, the 24-bit display bands,
// gl_renderer_vram_diff and the present-dirty tiles; and the sampling limits
// and filter word of textured primitives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/vram/vram_track.h"

namespace {

class GlVram : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);  // 320 x 240, 15-bit
        vram.assign(1024 * 512, 0);
        for (size_t i = 0; i < vram.size(); ++i) vram[i] = (uint16_t)(i * 2654435761u >> 17) & 0x7FFF;
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_mask_bits(0, 0);
        GL_BACKEND.set_semi_transparency(0, 0);
        GL_BACKEND.set_texture_window(0);
        GL_BACKEND.set_color_modulation(128, 128, 128, 0);
        GL_BACKEND.set_texture_filter(0);
    }
    void TearDown() override {
        gl_renderer_shutdown();
        gpu_write_gp1(0x08000001);
    }
    std::vector<uint16_t> vram;
};

TEST_F(GlVram, UploadQueueMergesWrapsAndFlushesBeforeTheSeventeenth) {
    struct Rect {
        int x0, y0, x1, y1;
    };
    // Side by side rectangles merge; one inside an entry adds nothing.
    up_add(0, 0, 9, 9);
    up_add(10, 0, 19, 9);
    up_add(2, 2, 3, 3);
    ASSERT_EQ(s_up_nrects, 1);
    EXPECT_EQ(s_up_rects[0].x0, 0);
    EXPECT_EQ(s_up_rects[0].x1, 19);
    EXPECT_EQ(s_up_rects[0].y1, 9);
    gl_renderer_flush_cpu_uploads();
    ASSERT_EQ(s_up_nrects, 0);

    // Transfers: one rectangle when nothing wraps, one per piece otherwise.
    const struct {
        int x, y, w, h, rects;
    } transfers[] = {{0, 0, 640, 480, 1}, {1000, 508, 100, 10, 4}, {1000, 0, 100, 10, 2}, {0, 500, 10, 100, 2}};
    for (const auto& t : transfers) {
        up_add_transfer(t.x, t.y, t.w, t.h);
        EXPECT_EQ(s_up_nrects, t.rects) << t.x << "," << t.y;
        s_up_nrects = 0;
    }

    // Sixteen single words queue; the 17th flushes them to the GPU surface
    // first and stays queued alone.
    for (int i = 0; i < 16; ++i) GL_BACKEND.vram_write(40 * i, 300, (uint16_t)(0x1000 + i));
    ASSERT_EQ(s_up_nrects, 16);
    GL_BACKEND.vram_write(700, 400, 0x7777);
    ASSERT_EQ(s_up_nrects, 1);
    EXPECT_EQ(s_up_rects[0].x0, 700);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gl_test::read_surface_words(40 * i, 300, 1, 1)[0], 0x1000 + i) << i;
    EXPECT_NE(gl_test::read_surface_words(700, 400, 1, 1)[0], 0x7777) << "the 17th waits for the next flush";
}

// A draw that samples a page or palette the GPU drew into since the last pack
// packs first: a fill at (70, 10) lies in the 4-bit page at (64, 0) (64 x 256
// words), not in the one at (256, 0).
TEST_F(GlVram, PackBeforeSamplingWhatTheGpuDrew) {
    GL_BACKEND.vram_write(1, 480, 0x2345);  // palette entry 1
    GL_BACKEND.fill_rect(70, 10, 8, 8, 0x0421);
    gl_renderer_flush_cpu_uploads();
    ASSERT_TRUE(s_pack_dirty.valid);
    ASSERT_LE(s_pack_dirty.x1, 70);
    // Afterwards only the sprite itself waits for a pack.
    GL_BACKEND.draw_textured_rect(80, 20, 16, 16, 0, 0, 0, 480, 4);  // page (256, 0)
    EXPECT_EQ(s_pack_dirty.x1, 70) << "packed without need";
    GL_BACKEND.draw_textured_rect(80, 20, 16, 16, 24, 10, 0, 480, 1);  // page (64, 0): the fill at u 24..55
    EXPECT_EQ(s_pack_dirty.x1, 80) << "not packed before sampling";
    // The sprite shows palette entry 1 (the fill's nibbles), as the console.
    gl_renderer_sync_cpu();
    EXPECT_EQ(vram[20 * 1024 + 80], 0x2345);
}

struct Band {
    uint32_t mode, hrange, vrange, start;
    int x0, y0, x1, y1;
};

// 24-bit display: the band the display reads is (3w + 1) / 2 words wide,
// clamped to VRAM.
TEST_F(GlVram, Depth24BandsAndTransfers) {
    const uint32_t h320 = 0x260 | (0x260 + 320 * 8) << 12, v240 = 16 | 256 << 10;
    const uint32_t h640 = 0x260 | (0x260 + 640 * 4) << 12, v480 = 16 | 256 << 10;
    const Band bands[] = {
        {0x11, h320, v240, 0, 0, 0, 479, 239},
        {0x37, h640, v480, 700 | 300 << 10, 700, 300, 1023, 511},
    };
    for (const Band& b : bands) {
        gpu_write_gp1(0x08000000 | b.mode);
        gpu_write_gp1(0x06000000 | b.hrange);
        gpu_write_gp1(0x07000000 | b.vrange);
        gpu_write_gp1(0x05000000 | b.start);
        ASSERT_EQ(gpu_display_is_depth24(), 1);
        s_d24_skip_fb.valid = false;
        depth24_upload_policy();
        ASSERT_TRUE(s_depth24_skip_up);
        depth24_mark_scanout_band();
        ASSERT_TRUE(s_d24_skip_fb.valid);
        EXPECT_EQ(s_d24_skip_fb.x0, b.x0);
        EXPECT_EQ(s_d24_skip_fb.y0, b.y0);
        EXPECT_EQ(s_d24_skip_fb.x1, b.x1);
        EXPECT_EQ(s_d24_skip_fb.y1, b.y1);
    }

    // 320 x 240 at (0, 0): a picture-sized transfer over the display is not
    // mirrored and marks the band; a small one is mirrored.
    gpu_write_gp1(0x08000011);
    gpu_write_gp1(0x06000000 | h320);
    gpu_write_gp1(0x07000000 | v240);
    gpu_write_gp1(0x05000000);
    s_d24_skip_fb.valid = false;
    s_up_nrects = 0;
    std::vector<uint16_t> words(480 * 240, 0x1234);
    GL_BACKEND.vram_transfer_in(0, 0, 480, 240, words.data());
    EXPECT_EQ(s_up_nrects, 0);
    EXPECT_TRUE(s_d24_skip_fb.valid);
    EXPECT_EQ(s_d24_skip_fb.x1, 479);
    GL_BACKEND.vram_transfer_in(0, 0, 200, 100, words.data());
    EXPECT_EQ(s_up_nrects, 1);

    // Back to 15-bit: the band is cleared to zero words on the GPU side.
    gpu_write_gp1(0x08000001);
    GL_BACKEND.fill_rect(900, 400, 1, 1, 0);  // any operation applies the policy
    EXPECT_FALSE(s_depth24_skip_up);
    EXPECT_FALSE(s_d24_skip_fb.valid);
    const std::vector<uint16_t> band = gl_test::read_surface_words(300, 100, 170, 100);
    for (uint16_t w : band) ASSERT_EQ(w, 0);
}

TEST_F(GlVram, DiffCountsBoxAndSamples) {
    int count = -1, box[4];
    int32_t xy[16];
    uint16_t pairs[16];
    EXPECT_EQ(gl_renderer_vram_diff(&count, box, xy, pairs), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(box[0], 1024);
    EXPECT_EQ(box[1], 512);
    EXPECT_EQ(box[2], -1);
    EXPECT_EQ(box[3], -1);

    // 2000 words of the CPU copy changed behind the GPU's back, in row
    // order from (100, 50) to (51, 52): samples at the 1st, 978th and
    // 1955th.
    for (int i = 0; i < 2000; ++i) vram[50 * 1024 + 100 + i] ^= 0x0001;
    EXPECT_EQ(gl_renderer_vram_diff(&count, box, xy, pairs), 4);
    EXPECT_EQ(count, 2000);
    const int nth[3] = {0, 977, 1954};
    for (int s = 0; s < 3; ++s) {
        const int at = 50 * 1024 + 100 + nth[s];
        EXPECT_EQ(xy[s * 2], at % 1024) << s;
        EXPECT_EQ(xy[s * 2 + 1], at / 1024) << s;
        EXPECT_EQ(pairs[s * 2 + 1], vram[(size_t)at]) << s;
        EXPECT_EQ(pairs[s * 2], vram[(size_t)at] ^ 0x0001) << s;
    }
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 50);
    EXPECT_EQ(box[2], 1023);
    EXPECT_EQ(box[3], 52);
}

// A one-word upload marks the 16 x 16 tile holding it, and only that tile.
TEST_F(GlVram, PresentDirtyTileOfAnUpload) {
    const struct {
        int x, y;
        bool dirty;
    } cases[] = {{15, 15, true}, {16, 16, false}, {0, 0, true}};
    for (const auto& c : cases) {
        std::memset(s_present_dirty, 0, sizeof s_present_dirty);
        const uint16_t word = 0x7C00;
        GL_BACKEND.vram_transfer_in(c.x, c.y, 1, 1, &word);
        gl_renderer_flush_cpu_uploads();
        EXPECT_EQ(gl_renderer_present_rect_dirty(0, 0, 16, 16), c.dirty) << c.x << "," << c.y;
        EXPECT_TRUE(gl_renderer_present_rect_dirty(c.x, c.y, 1, 1));
    }
}

// Sampling limits and corners of textured primitives as queued for the GPU.
TEST_F(GlVram, TexturedLimitsAndFilterWord) {
    struct Limits {
        const char* name;
        void (*draw)();
        int u_lo, u_hi, v_lo, v_hi;
        int u_first, u_second;  // texture u of the first two vertices
    };
    const Limits cases[] = {
        {"forward sprite U 0..16", [] { GL_BACKEND.draw_textured_rect(0, 0, 16, 8, 0, 0, 0, 480, 10); }, 0, 15, 0, 7,
         0, 16},
        {"mirrored sprite 16..0",
         [] { GL_BACKEND.draw_textured_rect_scaled(0, 0, 16, 8, 16, 0, 0, 8, 0, 480, 10); }, 1, 16, 0, 7, 17, 1},
        {"across 256: 250..260",
         [] { GL_BACKEND.draw_textured_rect_scaled(0, 0, 10, 8, 250, 0, 260, 8, 0, 480, 10); }, 0, 255, 0, 7, 250,
         260},
        {"u grows along x only",
         [] { GL_BACKEND.draw_textured_triangle(0, 0, 0, 0, 64, 0, 64, 0, 0, 64, 0, 64, 0, 480, 10); }, 0, 63, 0,
         63, 0, 64},
        {"u grows along x and y",
         [] { GL_BACKEND.draw_textured_triangle(0, 0, 0, 0, 64, 0, 64, 0, 0, 64, 32, 64, 0, 480, 10); }, 0, 64, 0,
         63, 0, 64},
    };
    for (const Limits& c : cases) {
        SCOPED_TRACE(c.name);
        flush_tex_batch_impl();
        c.draw();
        ASSERT_GE(s_tb_n, 3);
        const float* v = s_tb;
        EXPECT_EQ(v[14], c.u_lo);
        EXPECT_EQ(v[15], c.v_lo);
        EXPECT_EQ(v[16], c.u_hi);
        EXPECT_EQ(v[17], c.v_hi);
        EXPECT_EQ(v[2], c.u_first);
        EXPECT_EQ(v[TEXV + 2], c.u_second);
    }
    flush_tex_batch_impl();

    // Stable filtering (2) stays for 3D primitives and is nearest for 2D.
    GL_BACKEND.set_texture_filter(2);
    EXPECT_EQ(tex_filter_word(true), 2);
    EXPECT_EQ(tex_filter_word(false), 0);
    GL_BACKEND.set_texture_filter(0);
}

// Deselecting a texture bank always succeeds, also where banks cannot be
// used (no pipeline).
TEST(GlBanks, IndexZeroDeselects) { EXPECT_EQ(gl_renderer_select_texture_bank(0), 1); }

}  // namespace
