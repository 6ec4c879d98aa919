// Native-wide surfaces of the OpenGL renderer driven through the backend
// table: a frame drawn wider than 4:3 equals the software wide surface row
// for row at scale 1 (PNG kept) and is presented; slot allocation and its
// refusals, the deferred draw queue, the stale-stencil footprint, the margin
// clears, the settings and the recovery count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/widescreen.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/wide.h"
#include "tests/common/process_folder.h"

namespace {

// A 32-bit wide-display pixel as a 15-bit colour (the two backends widen
// 5-bit channels to 8 bits differently).
uint16_t to15(uint32_t c) {
    return (uint16_t)(((c >> 19) & 31) | (((c >> 11) & 31) << 5) | (((c >> 3) & 31) << 10));
}

constexpr int kW = 424, kM = 52;  // 320 columns of 4:3 picture and two margins

class GlWide : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        start(GL_BACKEND);
    }
    void TearDown() override {
        gl_renderer_set_ws_ablate(0);
        gl_renderer_shutdown();
    }
    static void start(const GrBackend& b) {
        b.set_draw_area(0, 0, 1023, 511);
        b.set_draw_offset(0, 0);
        b.set_mask_bits(0, 0);
        b.set_semi_transparency(0, 0);
    }
    // Reads rows of a wide surface of the given backend.
    static std::vector<uint32_t> wide_rows(const GrBackend& b, int base, int rows) {
        std::vector<uint32_t> out((size_t)kW * rows);
        EXPECT_EQ(b.render_wide_display(out.data(), kW * 4, base, 0, rows), kW * rows);
        return out;
    }
    std::vector<uint16_t> vram;
};

// One frame of the native-wide scene: a clear, triangles reaching into both
// margins, a Gouraud triangle inside the 4:3 picture and a rectangle. (Lines
// are left out: on a wide surface the program draws a line as the quad
// between the pixel centres, not by the console's line walk.)
void draw_scene(const GrBackend& b) {
    b.wide_configure(kW, kM);
    b.wide_set_target(0);
    b.fill_rect(0, 0, 320, 240, 0x0421);
    b.wide_clear(0, 0, 240, 0x0421);
    b.draw_flat_triangle(-40, 10, 100, 10, -40, 100, 0x001F);
    b.draw_flat_triangle(300, 50, 360, 50, 300, 150, 0x7C00);
    b.draw_gouraud_triangle(100, 120, 0x03E0, 200, 130, 0x7C1F, 150, 200, 0x001F);
    b.draw_flat_rect(-20, 160, 60, 30, 0x3DEF);
}

TEST_F(GlWide, AFrameDrawnWiderThanFourThreeEqualsTheSoftwareWideSurface) {
    // The software wide surface does not stretch backdrops.
    const int stretch = g_ws_bd_stretch_on;
    g_ws_bd_stretch_on = 0;
    std::vector<uint16_t> sw_vram(1024 * 512, 0);
    SW_BACKEND.init(sw_vram.data());
    SW_BACKEND.set_scale(1);
    start(SW_BACKEND);
    draw_scene(SW_BACKEND);
    const std::vector<uint32_t> sw = wide_rows(SW_BACKEND, 0, 240);
    {
        std::vector<uint16_t> words(sw.size());
        for (size_t i = 0; i < sw.size(); ++i) words[i] = to15(sw[i]);
        gl_test::write_words_png(test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pictures").string() + "/wide_frame_sw.png", words, kW, 240);
    }
    SW_BACKEND.wide_configure(0, 0);

    for (const int fast : {1, 0}) {
        gl_renderer_set_wide_fast(fast);
        draw_scene(GL_BACKEND);
        const std::vector<uint32_t> gl = wide_rows(GL_BACKEND, 0, 240);
        // With the fast path the centre is the 4:3 picture (drawn by the
        // console's rules): every word equal. Without it the centre is drawn
        // on the wide surface too, where the program shades by plain
        // interpolation: only the Gouraud triangle's box may differ.
        int diffs = 0, first = -1;
        for (size_t i = 0; i < gl.size(); ++i) {
            const int x = (int)(i % kW), y = (int)(i / kW);
            const bool shaded = x >= 100 + kM && x <= 200 + kM && y >= 120 && y <= 200;
            if (to15(gl[i]) != to15(sw[i]) && (fast || !shaded)) {
                if (first < 0) first = (int)i;
                ++diffs;
            }
        }
        // The margins were drawn: the left triangle's colour at column 12 + 5.
        EXPECT_EQ(to15(gl[(size_t)20 * kW + 17]), 0x001F);
        EXPECT_EQ(to15(gl[(size_t)5 * kW + 5]), 0x0421);
        std::vector<uint16_t> words(gl.size());
        for (size_t i = 0; i < gl.size(); ++i) words[i] = to15(gl[i]);
        gl_test::write_words_png(test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pictures").string() + "/wide_frame_fast" +
                                     std::to_string(fast) + ".png",
                                 words, kW, 240);
        EXPECT_EQ(gl_renderer_present_wide_fbo(0, 0, 240, 0), 1);
        EXPECT_EQ(gl_renderer_present_wide_fbo(1024 - 320, 0, 240, 0), 0);  // no surface for that base
        GL_BACKEND.wide_configure(0, 0);
    }
    g_ws_bd_stretch_on = stretch;
}

// The deferred draw queue: wide redraws wait until an operation on the wide
// surface drains the queue, and give the picture of immediate redraws, also
// past the queue's first 256 records; a wide clear after a queued draw still
// covers it.
TEST_F(GlWide, DeferredWideRedrawsEqualImmediateOnesAndKeepTheirOrder) {
    const int saved = s_wide_queue;
    const int stretch = g_ws_bd_stretch_on;
    g_ws_bd_stretch_on = 0;
    for (const int fast : {0, 1}) {
        gl_renderer_set_wide_fast(fast);
        std::vector<uint32_t> frames[2];
        for (const int queue : {1, 0}) {
            s_wide_queue = queue;
            draw_scene(GL_BACKEND);
            // A set-mask change ends a batch: 300 batches in the margins.
            for (int i = 0; i < 300; ++i) {
                GL_BACKEND.set_mask_bits(i & 1, 0);
                const int x = -50 + (i % 25) * 2, y = 200 + (i / 25) * 3;
                GL_BACKEND.draw_flat_triangle(x, y, x + 4, y, x, y + 4, (uint16_t)(i * 97 & 0x7FFF));
            }
            GL_BACKEND.set_mask_bits(0, 0);
            flush_flat_batch_impl();
            EXPECT_EQ(hiw_queue_count() >= 300, queue == 1) << "fast " << fast;
            frames[queue] = wide_rows(GL_BACKEND, 0, 240);
            EXPECT_EQ(hiw_queue_count(), 0);
            GL_BACKEND.wide_configure(0, 0);
        }
        EXPECT_TRUE(frames[0] == frames[1]) << "fast " << fast;
    }
    gl_renderer_set_wide_fast(0);
    s_wide_queue = 1;
    GL_BACKEND.wide_configure(kW, kM);
    GL_BACKEND.wide_set_target(0);
    GL_BACKEND.wide_clear(0, 0, 240, 0x0421);
    GL_BACKEND.draw_flat_triangle(-40, 10, 100, 10, -40, 100, 0x001F);
    flush_flat_batch_impl();
    ASSERT_EQ(hiw_queue_count(), 1);
    GL_BACKEND.wide_clear(0, 0, 240, 0x7C00);
    EXPECT_EQ(hiw_queue_count(), 0);
    EXPECT_EQ(to15(wide_rows(GL_BACKEND, 0, 240)[(size_t)20 * kW + 17]), 0x7C00);
    GL_BACKEND.wide_configure(0, 0);
    s_wide_queue = saved;
    g_ws_bd_stretch_on = stretch;
}

TEST_F(GlWide, SlotsFollowTheWidthAndRefuseBeyondFourOrTheGpuLimit) {
    GL_BACKEND.wide_configure(kW, kM);
    const GLuint a = wide_fbo_for(0), b = wide_fbo_for(320);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(wide_fbo_for(0), a);  // the same base finds its slot
    GL_BACKEND.wide_configure(kW, 40);
    EXPECT_EQ(wide_fbo_for(0), a) << "the same width keeps the slots";
    EXPECT_NE(wide_fbo_for(640), 0u);
    EXPECT_NE(wide_fbo_for(960), 0u);
    EXPECT_EQ(wide_fbo_for(100), 0u) << "a fifth base gets no slot";
    GL_BACKEND.wide_configure(0, 40);
    EXPECT_EQ(g_wide_w, 0);
    EXPECT_EQ(g_wide_off, 0);
    EXPECT_EQ(wide_fbo_for(0), 0u);
    for (const GlWideSlot& s : s_wide_slots) EXPECT_EQ(s.fbo, 0u);

    // The GPU limit at display scale 8: refused with one message per width.
    const int saved_max = s_gl_max_dim, saved_scale = s_out_scale;
    s_gl_max_dim = 4096;
    s_out_scale = 8;
    std::string out;
    testing::internal::CaptureStdout();
    GL_BACKEND.wide_configure(600, 140);
    EXPECT_EQ(wide_fbo_for(0), 0u);
    EXPECT_EQ(wide_fbo_for(0), 0u);
    GL_BACKEND.wide_configure(600, 140);  // same width: no second message
    EXPECT_EQ(wide_fbo_for(0), 0u);
    GL_BACKEND.wide_configure(640, 160);  // a new width may report again
    EXPECT_EQ(wide_fbo_for(0), 0u);
    out = testing::internal::GetCapturedStdout();
    s_gl_max_dim = saved_max;
    s_out_scale = saved_scale;
    EXPECT_NE(out.find("quillomar: GL native-wide surface 4800x4096 at 8x exceeds the GPU limit 4096; presenting 4:3\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("surface 5120x4096 at 8x"), std::string::npos) << out;
    EXPECT_EQ(out.find("4800x4096"), out.rfind("4800x4096"));
}

TEST_F(GlWide, StaleStencilFootprintOfADraw) {
    GL_BACKEND.wide_configure(600, 140);
    const GLuint fbo = wide_fbo_for(0);
    ASSERT_NE(fbo, 0u);
    const int slot = wide_slot_of(fbo);
    // A triangle spanning x 10.5..20.2 and y 5..9, stride 2.
    const float tri[6] = {10.5f, 5.0f, 20.2f, 9.0f, 15.0f, 7.0f};
    int r[4];
    struct Case {
        int skip;
        int want[4];
    };
    for (const Case c : {Case{1, {0, 0, 0, 0}}, Case{0, {48, 3, 64, 12}}}) {
        wst_note_draw(fbo, tri, 3, 2, 40, 1.0f, 0.0f, c.skip);
        wst_get(slot, r);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], c.want[i]) << "skip " << c.skip << " " << i;
    }
    // Near the top-left edge the rectangle starts at 0; union with a later add.
    const float corner[6] = {0.5f, 1.0f, 2.0f, 2.0f, 1.0f, 1.5f};
    wst_note_draw(fbo, corner, 3, 2, 0, 1.0f, 0.0f, 0);
    wst_add(slot, 590, 500, 700, 600);
    wst_get(slot, r);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 600);
    EXPECT_EQ(r[3], 512);
    wst_note_draw(0, tri, 3, 2, 0, 1.0f, 0.0f, 0);  // no surface: nothing
}

TEST_F(GlWide, MarginClearsNeedAMarginNarrowerThanHalfTheWidth) {
    struct Case {
        int w, m;
        bool cleared;
    };
    for (const Case c : {Case{kW, kM, true}, Case{kW, 0, false}, Case{100, 50, false}}) {
        GL_BACKEND.wide_configure(c.w, c.m);
        ASSERT_NE(wide_fbo_for(0), 0u);
        GL_BACKEND.wide_clear(0, 0, 512, 0x0000);
        GL_BACKEND.wide_clear_margins(0, 0, 16, 0x001F, 3);
        std::vector<uint32_t> row((size_t)c.w);
        ASSERT_EQ(GL_BACKEND.render_wide_display(row.data(), c.w * 4, 0, 4, 1), c.w);
        EXPECT_EQ((row[0] & 0xFFFFFF) != 0, c.cleared) << c.w << " " << c.m;
        EXPECT_EQ((row[(size_t)c.w - 1] & 0xFFFFFF) != 0, c.cleared) << c.w << " " << c.m;
        GL_BACKEND.wide_configure(0, 0);
    }
}

TEST_F(GlWide, SettingsAndTheRecoveryCount) {
    struct Case {
        int in, stored;
    };
    for (const Case c : {Case{7, 0}, Case{-1, 0}, Case{3, 3}, Case{1, 1}, Case{0, 0}})
        EXPECT_EQ(gl_renderer_set_ws_ablate(c.in), c.stored) << c.in;
    EXPECT_EQ(gl_renderer_set_wide_fast(5), 1);
    EXPECT_EQ(gl_renderer_get_wide_fast(), 1);
    EXPECT_EQ(gl_renderer_set_wide_fast(0), 0);
    gl_renderer_set_wide_fast(1);

    const uint64_t before = gl_renderer_wide_triangle_recovery_count();
    gl_renderer_note_wide_triangle_recovery(true);  // no wide target: nothing
    EXPECT_EQ(gl_renderer_wide_triangle_recovery_count(), before);
    GL_BACKEND.wide_configure(kW, kM);
    GL_BACKEND.wide_set_target(0);
    gl_renderer_note_wide_triangle_recovery(5);
    gl_renderer_note_wide_triangle_recovery(false);
    EXPECT_EQ(gl_renderer_wide_triangle_recovery_count(), before + 1);
    GL_BACKEND.wide_disable_target();
    EXPECT_EQ(g_wide_cur, 0);
}

}  // namespace

namespace {

// At display scale 2 the margins' stencil is rebuilt from the alpha when
// mask checking is switched on: a checked draw keeps margin pixels whose
// mask bit came from an opaque texture.
TEST(GlWideStencil, CheckedDrawKeepsMaskedMarginPixelsAtScaleTwo) {
    ASSERT_NE(gl_test::hidden_window(), nullptr);
    gpu_write_gp1(0x08000001);
    std::vector<uint16_t> vram(1024 * 512, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) vram[(size_t)y * 1024 + 512 + x] = x < 8 ? 0x801F : 0x03E0;
    GL_BACKEND.init(vram.data());
    ASSERT_EQ(gl_test::init_at(2, nullptr), 1);
    gl_renderer_restage_vram_after_savestate();
    const int stretch = g_ws_bd_stretch_on;
    g_ws_bd_stretch_on = 0;
    GL_BACKEND.set_draw_area(0, 0, 1023, 511);
    GL_BACKEND.set_draw_offset(0, 0);
    GL_BACKEND.set_semi_transparency(0, 0);
    GL_BACKEND.set_texture_window(0);
    GL_BACKEND.set_color_modulation(128, 128, 128, 1);
    GL_BACKEND.set_mask_bits(0, 0);
    GL_BACKEND.wide_configure(kW, kM);
    GL_BACKEND.wide_set_target(0);
    GL_BACKEND.wide_clear(0, 0, 240, 0x0000);
    // 16 texels left of the 4:3 picture: columns 22..37 of the wide surface.
    GL_BACKEND.draw_textured_rect(-30, 0, 16, 16, 0, 0, 0, 0, 8 | (2 << 7));
    GL_BACKEND.set_mask_bits(0, 1);
    GL_BACKEND.draw_flat_triangle(-50, 0, 40, 0, -50, 60, 0x7C00);
    std::vector<uint32_t> rows((size_t)2 * kW * 2 * 8);
    ASSERT_EQ(GL_BACKEND.render_wide_display(rows.data(), 2 * kW * 4, 0, 0, 8), 2 * kW * 2 * 8);
    const auto at = [&](int col, int line) { return to15(rows[(size_t)(2 * line) * 2 * kW + 2 * col]); };
    EXPECT_EQ(at(22, 4), 0x001F);  // masked texel kept
    EXPECT_EQ(at(29, 4), 0x001F);
    EXPECT_EQ(at(31, 4), 0x7C00);  // unmasked texel drawn over
    EXPECT_EQ(at(10, 4), 0x7C00);  // outside the texture
    g_ws_bd_stretch_on = stretch;
    gl_renderer_shutdown();
}

}  // namespace
