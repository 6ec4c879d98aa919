// The backend table's draw state and batch class, and the flat batch on real
// GL: triangles appended as the geometry path appends them, flushed, read
// back and compared with the software rasteriser's words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gr_backend.h"
#include "gpu/sw_raster.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "tests/common/process_folder.h"

namespace {

// One 16-bit word for each VRAM pixel, 1024 to a row. The tests share it and do not clear it, so a
// test must draw its own background before it compares.
std::vector<uint16_t> g_vram(1024 * 512);

TEST(GlBackendState, Setters) {
    GL_BACKEND.init(g_vram.data());
    struct ScaleCase {
        int in, stored;
    };
    // Requests are clamped to 1..32, so 0 is stored as 1 and 40 as 32. The software rasteriser
    // stays at scale 1 throughout.
    for (ScaleCase c : {ScaleCase{0, 1}, ScaleCase{1, 1}, ScaleCase{40, 32}, ScaleCase{5, 5}}) {
        GL_BACKEND.set_scale(c.in);
        EXPECT_EQ(s_req_scale, c.stored) << c.in;
        EXPECT_EQ(sw_renderer_scale(), 1);
    }
    GL_BACKEND.set_scale(1);
    GL_BACKEND.set_texture_filter(7);
    // The out-of-range filter 7 reads back as 0 from this backend, while the software rasteriser's
    // own setting is not zero.
    EXPECT_EQ(GL_BACKEND.texture_filter(), 0);
    EXPECT_NE(sw_texture_filter(), 0);
    GL_BACKEND.set_texture_filter(0);
    GL_BACKEND.set_perspective_triangle(1, 1.0f, 0.0f, 2.0f);
    // One zero among the three values makes the set invalid, though the values are still stored,
    // as the next check shows.
    EXPECT_FALSE(s_pq_valid);
    EXPECT_EQ(s_pq[2], 2.0f);
    GL_BACKEND.set_perspective_triangle(1, 1.0f, 0.5f, 2.0f);
    EXPECT_TRUE(s_pq_valid);
    // Positions are 16.16 fixed point, given as x, y for each corner: 65536 * 3 + 32768 is 3.5 for
    // the first x, and -65536 is -1.0 for the second y.
    GL_BACKEND.set_precise_triangle(1, 65536 * 3 + 32768, 0, 0, -65536, 0, 0);
    EXPECT_TRUE(s_pc_valid);
    EXPECT_EQ(s_pc_x[0], 3.5f);
    EXPECT_EQ(s_pc_y[1], -1.0f);
    // Twenty set bits fill four fields of five bits, so each holds 31 and the sum is 124.
    GL_BACKEND.set_texture_window(0xFFFFF);
    EXPECT_EQ(s_tw_mask_x + s_tw_mask_y + s_tw_off_x + s_tw_off_y, 4 * 31);
    GL_BACKEND.set_texture_window(0);
    EXPECT_EQ(GL_BACKEND.name, std::string("opengl"));
    EXPECT_EQ(gl_backend_get(), &GL_BACKEND);
}

TEST(GlBackendState, BatchClass) {
    struct Case {
        int semi, check, bank;
        uint32_t low;
        bool must_flush;
    };
    // The low word alone does not decide a flush: {1, 0, 1} and {0, 0, 0} both give 4, but only
    // the second must flush. An opaque class is all ones with or without mask checking.
    const Case cases[] = {
        {-1, 0, 0, 0xFFFFFFFFu, false}, {1, 0, 1, 4, false}, {2, 0, 1, 2, false}, {1, 1, 0, 1, true},
        {0, 0, 0, 4, true},             {3, 0, 1, 4, false}, {-1, 1, 0, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        const uint64_t w = gl_batch_classify(c.semi, c.check, c.bank);
        EXPECT_EQ((uint32_t)w, c.low) << c.semi << "," << c.check << "," << c.bank;
        EXPECT_EQ((w & GL_BATCH_MUST_FLUSH) != 0, c.must_flush) << c.semi << "," << c.check << "," << c.bank;
        // Nothing may stand above bit 32, which holds the flush flag, since the low word is
        // compared whole.
        EXPECT_EQ(w >> 33, 0u);
    }
    // This policy gives 4 for the opaque class, where gl_batch_classify gives all ones.
    EXPECT_EQ(gl_batch_policy_hle(-1, 0, 0), 4u);
    EXPECT_EQ(gl_batch_policy_hle(2, 0, 1), 2u);
    EXPECT_STREQ(gl_batch_policy_name(), "LLE");
}

class GlBatch : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a window or a context. The
        // setters then give a neutral state, because the drawing state is global and outlives a
        // test.
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        GL_BACKEND.init(g_vram.data());
        std::string out;
        ASSERT_EQ(gl_test::init_at(1, &out), 1) << out;
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_mask_bits(0, 0);
        GL_BACKEND.set_semi_transparency(0, 0);
    }
    void TearDown() override {
        // Tests leave vertices waiting and even set these counts by hand, so they are dropped
        // before the context goes.
        s_fb_n = s_tb_n = 0;
        gl_renderer_shutdown();
    }
};

// A flat triangle as the geometry path gives it: integer positions, colour
// channels k*8/255, the set-mask bit in the code.
void append_flat(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour) {
    // -1 stands for opaque; otherwise the blend mode becomes part of the batch key.
    const int semi = s_semi_en ? s_semi_mode : -1;
    // The call reserves three vertices of GEOV floats each, and the caller must fill them before
    // the batch is flushed.
    float* v = flat_batch_append_triangle(semi, s_mask_set ? 1 : 0, 0, 0, 0);
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int i = 0; i < 3; ++i) {
        float* p = v + i * GEOV;
        p[0] = (float)xs[i];
        p[1] = (float)ys[i];
        // Colour 0x7D27 has channels 7, 9 and 31, which become 56, 72 and 248 over 255. Full
        // intensity is therefore 248, not 255.
        p[2] = (float)((colour & 31) << 3) / 255.0f;
        p[3] = (float)(((colour >> 5) & 31) << 3) / 255.0f;
        p[4] = (float)(((colour >> 10) & 31) << 3) / 255.0f;
        p[5] = s_mask_set ? 1.0f : 0.0f;
    }
}

// The same triangle drawn both ways.
void draw_both(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour) {
    // The software triangle lands in g_vram, while the GL one only waits in the batch until a
    // flush.
    sw_draw_flat_triangle(x0, y0, x1, y1, x2, y2, colour);
    append_flat(x0, y0, x1, y1, x2, y2, colour);
}

TEST_F(GlBatch, FlatTrianglesMatchSoftwareInEverySemiModeAndMaskState) {
    struct Case {
        int semi;  // -1 opaque
        bool check;
    };
    std::vector<uint16_t> picture;
    int index = 0;
    for (bool check : {false, true})
        for (int semi : {-1, 0, 1, 2, 3}) {
            SCOPED_TRACE("semi " + std::to_string(semi) + (check ? " check" : ""));
            // Each case has its own 64 x 64 cell, five to a row, with checking off in the upper
            // row and on in the lower. Index 7, mode 1 with checking, lands at (128, 64).
            const int ox = (index % 5) * 64, oy = (index / 5) * 64;
            ++index;
            // Background: an opaque field, its left half with the mask bit set.
            GL_BACKEND.set_semi_transparency(0, 0);
            GL_BACKEND.set_mask_bits(0, 0);
            draw_both(ox, oy, ox + 64, oy, ox, oy + 64, 0x2A8Au);
            draw_both(ox + 64, oy, ox + 64, oy + 64, ox, oy + 64, 0x2A8Au);
            // The masked strip is columns 0 to 15 of the cell. The first triangle under test
            // crosses its edge and the second starts at column 35, so checking can only affect the
            // first.
            GL_BACKEND.set_mask_bits(1, 0);
            draw_both(ox, oy, ox + 16, oy, ox, oy + 64, 0x64B4u);
            draw_both(ox + 16, oy, ox + 16, oy + 64, ox, oy + 64, 0x64B4u);
            // The triangles under test, apart (each pixel is blended once over
            // an exact background) and without shallow right-hand edges, where
            // GL's sample point and the console's span ends disagree on ties.
            GL_BACKEND.set_mask_bits(0, check ? 1 : 0);
            // The opaque case passes mode 0 with blending off, as -1 is not a mode.
            GL_BACKEND.set_semi_transparency(semi >= 0, semi >= 0 ? semi : 0);
            draw_both(ox + 5, oy + 3, ox + 25, oy + 50, ox + 3, oy + 60, 0x7D27u);
            draw_both(ox + 35, oy + 5, ox + 60, oy + 5, ox + 50, oy + 60, 0x03E0u);
            // Without this flush the triangles would still be waiting when the surface is read.
            flush_flat_batch_impl();
            EXPECT_EQ(s_fb_n, 0);
            const std::vector<uint16_t> gl = gl_test::read_surface_words(ox, oy, 64, 64);
            int wrong = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    if (gl[(size_t)y * 64 + x] != g_vram[(size_t)(oy + y) * 1024 + ox + x]) {
                        ++wrong;
                        ADD_FAILURE() << "at " << x << "," << y << " gl " << std::hex << gl[(size_t)y * 64 + x]
                                      << " sw " << g_vram[(size_t)(oy + y) * 1024 + ox + x] << std::dec;
                    }
            EXPECT_EQ(wrong, 0);
        }
    GL_BACKEND.set_mask_bits(0, 0);
    picture = gl_test::read_surface_words(0, 0, 320, 128);
    gl_test::write_words_png((test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pictures") / "flat_batches.png").string(), picture, 320, 128);
    // Checking really kept the masked strip: the opaque cases differ.
    int differ = 0;
    // Rows y and y + 64 of the first cell column hold the opaque case without and with checking,
    // so the differing pixels are those the mask protected.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differ += picture[(size_t)y * 320 + x] != picture[(size_t)(y + 64) * 320 + x];
    EXPECT_GT(differ, 50);
}

TEST_F(GlBatch, SameCheckMaskFlushesNothingAndWideReadWithoutSurface) {
    GL_BACKEND.set_mask_bits(0, 0);
    append_flat(0, 0, 10, 0, 0, 10, 0x7FFF);
    // append_flat writes the set-mask bit into each vertex, so waiting triangles keep theirs and
    // need no flush. Mask checking applies to the whole draw, so switching it on below empties the
    // batch.
    GL_BACKEND.set_mask_bits(1, 0);
    EXPECT_EQ(s_fb_n, 3);
    uint32_t row[64];
    // With no wide surface the read returns 0 and must leave the waiting batch alone.
    EXPECT_EQ(GL_BACKEND.render_wide_display(row, 256, 0, 0, 1), 0);
    EXPECT_EQ(s_fb_n, 3);
    GL_BACKEND.set_mask_bits(1, 1);
    EXPECT_EQ(s_fb_n, 0);
}

TEST_F(GlBatch, Capacity) {
    // A triangle batch holding 8188 vertices flushes before the next triangle.
    append_flat(0, 0, 1, 0, 0, 1, 1);
    // Only the count is moved, which saves appending thousands of triangles. A count of 3
    // afterwards means the old batch went out and the new triangle stands alone.
    s_fb_n = 8188;
    append_flat(0, 0, 1, 0, 0, 1, 1);
    EXPECT_EQ(s_fb_n, 3);
    // A scale-1 line batch (three vertices a line) at 8187 takes one more
    // line, then flushes.
    flat_batch_append_line(-1, 0);
    s_fb_n = 8187;
    flat_batch_append_line(-1, 0);
    EXPECT_EQ(s_fb_n, 8190);
    flat_batch_append_line(-1, 0);
    EXPECT_EQ(s_fb_n, 3);
    // A key change flushes too.
    flat_batch_append_line(1, 0);
    // The count is 3 and not 6, so the opaque line was flushed before the blended one was added.
    EXPECT_EQ(s_fb_n, 3);
    EXPECT_EQ(s_fb_semi, 1);
    flush_line_batch();
    EXPECT_EQ(s_fb_n, 0);
    uint64_t capacity_notes = 0, line_notes = 0;
    for (const GlBatchSite& s : s_batch_sites[1]) {
        if (s.site == 4705 || s.site == 4562) capacity_notes += s.count;
        if (s.site == 4753) line_notes += s.count;
    }
    // These are lower bounds because the table is not cleared here and may hold notes from earlier
    // flushes.
    EXPECT_GE(capacity_notes, 2u);
    EXPECT_GE(line_notes, 1u);
}

TEST_F(GlBatch, SiteTableKeeps128Sites) {
    for (auto& slot : s_batch_sites[0]) slot = GlBatchSite{0, 0};
    s_tb_n = 0;
    batch_site_note(0, 77);  // empty batch: nothing noted
    // Notes for table 0 are taken only while this count is not zero, so a made-up 3 stands in for
    // a waiting batch.
    s_tb_n = 3;
    // Sites 1000 to 1128 are 129 different ones; the last finds no free slot and is dropped.
    // Noting 1000 again must still raise its count to 2 in the full table.
    for (uint32_t site = 1000; site < 1129; ++site) batch_site_note(0, site);
    batch_site_note(0, 1000);
    s_tb_n = 0;
    int used = 0;
    bool has_129th = false, has_77 = false;
    uint64_t first_count = 0;
    for (const GlBatchSite& s : s_batch_sites[0]) {
        // Site 0 marks a free slot.
        used += s.site != 0;
        has_129th |= s.site == 1128;
        has_77 |= s.site == 77;
        if (s.site == 1000) first_count = s.count;
    }
    EXPECT_EQ(used, 128);
    EXPECT_FALSE(has_129th);
    EXPECT_FALSE(has_77);
    EXPECT_EQ(first_count, 2u);
}

TEST_F(GlBatch, FillSegment) {
    s_pack_dirty = s_cpu_dirty = GlDirtyRect{};
    // Zero width and negative height must draw nothing and mark nothing dirty.
    fill_segment(5, 5, 0, 10, 1, 0, 0);
    fill_segment(5, 5, 10, -1, 1, 0, 0);
    EXPECT_FALSE(s_pack_dirty.valid);
    // The fill runs past both edges: 1000 + 50 is cut to column 1023 and 500 + 30 to row 511. The
    // dirty corners are inclusive, which leaves 24 x 12 pixels.
    fill_segment(1000, 500, 50, 30, 31.0f / 31.0f, 0, 0);
    ASSERT_TRUE(s_pack_dirty.valid);
    EXPECT_EQ(s_pack_dirty.x1, 1000);
    EXPECT_EQ(s_pack_dirty.y1, 500);
    EXPECT_EQ(s_pack_dirty.x2, 1023);
    EXPECT_EQ(s_pack_dirty.y2, 511);
    EXPECT_TRUE(s_cpu_dirty.valid);
    const std::vector<uint16_t> w = gl_test::read_surface_words(1000, 500, 24, 12);
    for (uint16_t v : w) EXPECT_EQ(v, 0x001Fu);
}

}  // namespace
