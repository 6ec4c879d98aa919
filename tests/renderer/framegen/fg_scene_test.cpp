// Frame generation on llvmpipe: a scripted scene of textured triangles with
// projection sources, drawn as two real frames into the two buffers of a
// double-buffered display with a known camera step between them, goes
// through the executor's capture and planning; the frame generated at phase
// 0.5 is compared with the scene drawn at the half-way camera, for the
// redraw and the reprojection methods (PNGs of all three are written).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/renderer/framegen/fg_scene.h"
#include "tests/renderer/gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "platform/png_writer.h"
#include "renderer/framegen/fg_replay.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/framegen/fg_tick.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/effects/render_diag.h"
#include "trace/frame_counter.h"

namespace {

using namespace fg_scene;

// Share of pixels with no reference pixel within one pixel of them whose
// largest channel difference stays within five 5-bit steps (resampling an
// image moves edges by up to a pixel).
double bad_share(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int rows) {
    size_t bad = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < k_w; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int ry = y + dy, rx = x + dx;
                    if (ry < 0 || ry >= rows || rx < 0 || rx >= k_w) continue;
                    int d = 0;
                    for (int c = 0; c < 3; ++c)
                        d = std::max(d, std::abs((int)a[((size_t)y * k_w + x) * 3 + c] -
                                                 (int)b[((size_t)ry * k_w + rx) * 3 + c]));
                    near = d <= 40;
                }
            bad += near ? 0 : 1;
        }
    return (double)bad / ((double)k_w * rows);
}

void write_png(const std::string& name, const std::vector<uint8_t>& rgb, int rows) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        png_write_rgb(f, rgb.data(), k_w, rows);
        std::fclose(f);
    }
}

class FgScene : public testing::TestWithParam<int> {
protected:
    // The frame-generation method of the case.
    virtual int method() const { return GetParam(); }
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        setenv("PSX_FRAME_GEN_FORCE", "1", 1);
        gl_renderer_set_frame_generation_method(method());
        gl_renderer_set_frame_generation(1);
        gl_renderer_frame_gen_configure(120.0, 60.0);
        s_fg_nbuf = 0;  // display buffers of an earlier test are not this scene's
        s_fg_cur_buf = -1;
        upload_texture();
    }
    void TearDown() override {
        gl_renderer_set_frame_generation(0);
        gl_renderer_set_frame_generation_method(0);
        unsetenv("PSX_FRAME_GEN_FORCE");
        gl_renderer_shutdown();
        gpu_write_gp1(0x08000001);
    }
    std::vector<uint16_t> vram;
};

// The scene by the redraw method alone.
class FgSceneRedraw : public FgScene {
protected:
    int method() const override { return 0; }
};

// The two real frames of the scene into buffers at rows 0 and `newer_row`,
// one generated frame exactly at phase 0.5, and the reference at the
// half-way camera; the share of generated and of newer pixels off.
struct SceneRun {
    double gen_bad = 1, newer_bad = 0;
    std::vector<uint32_t> gen_coh_frames;  // frames of the coherence notes while the frame was generated
};

// The host frame the newer real frame is recorded at.
constexpr uint64_t k_newer_frame = 5000;

SceneRun run_scene(bool reproject, int newer_row, const std::string& tag) {
    SceneRun out;
    const int rows = newer_row + k_h <= 512 ? k_h : 512 - newer_row;
    present(0);
    present(newer_row);
    draw_frame(0, 0);
    present(0);
    g_record_frame = k_newer_frame;
    draw_frame(newer_row, 8);  // the camera moved 8 units to the left: the scene +8 in view space
    const uint64_t flips = s_fg_flips;
    present(newer_row);
    g_record_frame = 0;
    EXPECT_EQ(s_fg_flips, flips + 1);
    EXPECT_EQ(s_fg_fit.ok, 1) << (s_fg_fit.reason ? s_fg_fit.reason : "");
    EXPECT_NEAR(s_fg_fit.view[0].trans[0], 8.0, 1e-3);
    EXPECT_EQ(s_fg_fit.place_camera, s_fg_fit.prims * 3);
    if (!s_fg_fit.ok) return out;

    // Generate once more exactly at phase 0.5 (the interval's clock starts now).
    const uint64_t t0 = rt_now_ns();
    s_fg_pending = 1;
    s_fg_k = 1;
    s_fg_n = 1;
    s_fg_t0 = s_fg_due = t0;
    s_fg_step_ns = 8000000;
    s_fg_flip_ns = 16000000;
    const uint64_t before = s_fg_generated.load(), rp_before = s_rp_frames;
    // The emulation has moved on two frames while the frame is generated.
    const uint64_t live = s_frame_count, coh0 = gl_renderer_coh_total();
    s_frame_count = k_newer_frame + 2;
    EXPECT_EQ(fg_tick(nullptr, t0), t0 + 8000000);
    s_frame_count = live;
    for (uint64_t i = coh0; i < gl_renderer_coh_total(); ++i) {
        GlCohRecord r{};
        if (gl_renderer_coh_get(i, &r)) out.gen_coh_frames.push_back(r.frame);
    }
    EXPECT_EQ(s_fg_generated.load(), before + 1);
    EXPECT_EQ(s_rp_frames, rp_before + (reproject ? 1 : 0));
    const std::vector<uint8_t> gen = read_rgb(s_fg_hr_fbo, newer_row, rows);  // drawn at the newer frame's rows
    const std::vector<uint8_t> newer = read_rgb(s_hr_fbo, newer_row, rows);
    EXPECT_EQ(fg_tick(nullptr, t0 + 8000000), 0u);  // k > n: the kept real frame ends the interval
    EXPECT_EQ(s_fg_pending, 0);

    draw_frame(0, 4);  // the reference: the scene at the half-way camera
    const std::vector<uint8_t> ref = read_rgb(s_hr_fbo, 0, rows);
    write_png("fg_scene_" + tag + "_generated.png", gen, rows);
    write_png("fg_scene_" + tag + "_reference.png", ref, rows);
    write_png("fg_scene_" + tag + "_newer.png", newer, rows);
    out.gen_bad = bad_share(gen, ref, rows);
    out.newer_bad = bad_share(newer, ref, rows);
    std::printf("%s: %.4f of the generated pixels off, %.4f of the newer frame's\n", tag.c_str(), out.gen_bad,
                out.newer_bad);
    return out;
}

TEST_P(FgScene, TheHalfWayFrameMatchesTheSceneAtTheHalfWayCamera) {
    const bool reproject = GetParam() == 1;
    const SceneRun r = run_scene(reproject, 256, reproject ? "reprojection" : "redraw");
    EXPECT_LT(r.gen_bad, 0.03);
    EXPECT_GT(r.newer_bad, 0.15) << "the step is too small to tell the frames apart";
}

TEST_P(FgScene, ABufferReachingBelowVramIsGeneratedOverItsFirst512Rows) {
    const bool reproject = GetParam() == 1;
    const SceneRun r = run_scene(reproject, 300, reproject ? "reprojection_row300" : "redraw_row300");
    EXPECT_LT(r.gen_bad, 0.03);
    EXPECT_GT(r.newer_bad, 0.15);
}

INSTANTIATE_TEST_SUITE_P(Methods, FgScene, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) { return i.param ? "Reprojection" : "Redraw"; });

// What a generated frame draws is stamped with the real frame it is drawn
// from, not with the counter the emulation has moved on.
TEST_F(FgSceneRedraw, AGeneratedFrameIsStampedWithItsRealFrame) {
    const SceneRun r = run_scene(false, 256, "redraw_stamp");
    EXPECT_FALSE(r.gen_coh_frames.empty());
    for (uint32_t f : r.gen_coh_frames) EXPECT_EQ(f, k_newer_frame);
}

TEST(FgCompose, LetterboxRectangle) {
    struct Case {
        const char* aspect;
        const char* fill;
        int W, H, wide, aspect_arg;
        int x, y, w, h;
    } cases[] = {
        {"21:9", nullptr, 2560, 1440, 0, 0, 0, 171, 2560, 1097},
        {"16:9", nullptr, 1280, 1024, 0, 1, 0, 152, 1280, 720},
        {nullptr, nullptr, 1280, 720, 0, 1, 160, 0, 960, 720},  // 4:3 asked for
        {nullptr, "1", 1280, 720, 0, 1, 0, 0, 1280, 720},
    };
    for (const Case& c : cases) {
        if (c.aspect) setenv("PS1_ZENDREL_OUTPUT_ASPECT", c.aspect, 1);
        else unsetenv("PS1_ZENDREL_OUTPUT_ASPECT");
        if (c.fill) setenv("PS1_ZENDREL_FILL_SCREEN", c.fill, 1);
        else unsetenv("PS1_ZENDREL_FILL_SCREEN");
        int x, y, w, h;
        fg_compose_rect(c.W, c.H, c.wide, c.aspect_arg, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    unsetenv("PS1_ZENDREL_OUTPUT_ASPECT");
    unsetenv("PS1_ZENDREL_FILL_SCREEN");
}

}  // namespace
