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

#include "tests/renderer/gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "renderer/effects/png_writer.h"
#include "renderer/framegen/fg_replay.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/framegen/fg_tick.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"

void gl_renderer_shutdown();
int gl_renderer_restage_vram_after_savestate();

namespace {

constexpr int k_w = 320, k_h = 240, k_cols = 14, k_rows = 10;
constexpr int k_H = 200;
constexpr uint32_t k_tpage = 10 | 1 << 4 | 2 << 7;  // 15-bit texels at (640, 256)

void exec(uint16_t op, const std::vector<uint32_t>& w) {
    RtRecordHeader h{};
    h.op = op;
    h.payload_bytes = (uint32_t)(w.size() * 4);
    h.size = 16 + ((h.payload_bytes + 15) & ~15u);
    gl_rth_exec(nullptr, &h, w.data());
}

void present(int y) {
    std::vector<uint32_t> p(20, 0);
    const int32_t args[6] = {0, y, k_w, k_h, 0, 0};
    for (int i = 0; i < 6; ++i) p[11 + i] = (uint32_t)args[i];
    p[19] = 6;
    exec(RTH_PRESENT_VRAM, p);
}

struct Vertex {
    int32_t X, Y, Z;
};

Vertex grid(int i, int j, int shift_x) {
    const int32_t X = -300 + i * 46, Y = -220 + j * 49;
    return Vertex{X + shift_x, Y, 250 + X * 3 / 10 + Y * 2 / 10};
}

double sx(const Vertex& v) { return (double)v.X * k_H / v.Z + 160; }
double sy(const Vertex& v) { return (double)v.Y * k_H / v.Z + 120; }

// One real frame of the mesh, seen with the camera moved by -shift_x, into
// the buffer at row `by`.
void draw_frame(int by, int shift_x) {
    exec(RTH_DRAW_AREA, {0, (uint32_t)by, k_w - 1, (uint32_t)(by + k_h - 1)});
    exec(RTH_DRAW_OFFSET, {0, (uint32_t)by});
    exec(RTH_SEMI, {0, 0});
    exec(RTH_MODULATION, {128, 128, 128, 1});
    exec(RTH_FILL, {0, (uint32_t)by, k_w, k_h, 0x0C63});
    for (int j = 0; j + 1 < k_rows; ++j)
        for (int i = 0; i + 1 < k_cols; ++i)
            for (int t = 0; t < 2; ++t) {
                const int ci[3][2] = {{i, j}, {i + 1, j}, {t ? i + 1 : i, j + 1}};
                const int cj[3][2] = {{i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                const int(*c)[2] = t ? cj : ci;
                Vertex v[3];
                uint32_t id[3];
                double x[3], y[3];
                for (int k = 0; k < 3; ++k) {
                    v[k] = grid(c[k][0], c[k][1], shift_x);
                    id[k] = (uint32_t)(1 + c[k][1] * k_cols + c[k][0]);
                    x[k] = sx(v[k]);
                    y[k] = sy(v[k]) + by;
                }
                std::vector<uint32_t> src(21);
                for (int k = 0; k < 3; ++k) {
                    src[k] = id[k];
                    src[3 + 2 * k] = (uint32_t)(int32_t)std::lround(x[k]);
                    src[4 + 2 * k] = (uint32_t)(int32_t)std::lround(y[k]);
                    src[9 + 3 * k] = (uint32_t)v[k].X;
                    src[10 + 3 * k] = (uint32_t)v[k].Y;
                    src[11 + 3 * k] = (uint32_t)v[k].Z;
                    src[18 + k] = k_H;
                }
                exec(RTH_FG_SOURCE, src);
                std::vector<uint32_t> pc = {1};
                for (int k = 0; k < 3; ++k) {
                    pc.push_back((uint32_t)(int32_t)std::lround(x[k] * 65536));
                    pc.push_back((uint32_t)(int32_t)std::lround(y[k] * 65536));
                }
                exec(RTH_PRECISE, pc);
                std::vector<uint32_t> tri;
                for (int k = 0; k < 3; ++k) {
                    tri.push_back((uint32_t)(int32_t)std::lround(x[k]));
                    tri.push_back((uint32_t)(int32_t)std::lround(y[k]));
                    tri.push_back((uint32_t)(c[k][0] * 16));
                    tri.push_back((uint32_t)(c[k][1] * 16));
                }
                tri.push_back(0);
                tri.push_back(0);
                tri.push_back(k_tpage);
                exec(RTH_TEX_TRI, tri);
            }
}

void upload_texture() {
    std::vector<uint16_t> tex(256 * 256);
    auto wave = [](int v) { return std::abs((v % 8) - 4) * 31 / 4; };
    for (int v = 0; v < 256; ++v)
        for (int u = 0; u < 256; ++u)
            tex[v * 256 + u] = (uint16_t)(wave(u) | wave(v) << 5 | (8 + wave(u + v) / 2) << 10);
    GL_BACKEND.vram_transfer_in(640, 256, 256, 256, tex.data());
}

std::vector<uint8_t> read_rgb(GLuint fbo, int y) {
    std::vector<uint8_t> rgba((size_t)k_w * k_h * 4), rgb((size_t)k_w * k_h * 3);
    flush_flat_batch_impl();
    flush_tex_batch_impl();
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(0, y, k_w, k_h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 0; i < (size_t)k_w * k_h; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    return rgb;
}

// Share of pixels with no reference pixel within one pixel of them whose
// largest channel difference stays within five 5-bit steps (resampling an
// image moves edges by up to a pixel).
double bad_share(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t bad = 0;
    for (int y = 0; y < k_h; ++y)
        for (int x = 0; x < k_w; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int ry = y + dy, rx = x + dx;
                    if (ry < 0 || ry >= k_h || rx < 0 || rx >= k_w) continue;
                    int d = 0;
                    for (int c = 0; c < 3; ++c)
                        d = std::max(d, std::abs((int)a[((size_t)y * k_w + x) * 3 + c] -
                                                 (int)b[((size_t)ry * k_w + rx) * 3 + c]));
                    near = d <= 40;
                }
            bad += near ? 0 : 1;
        }
    return (double)bad / ((double)k_w * k_h);
}

void write_png(const std::string& name, const std::vector<uint8_t>& rgb) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        png_write_rgb(f, rgb.data(), k_w, k_h);
        std::fclose(f);
    }
}

class FgScene : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        setenv("PSX_FRAME_GEN_FORCE", "1", 1);
        gl_renderer_set_frame_generation_method(GetParam());
        gl_renderer_set_frame_generation(1);
        gl_renderer_frame_gen_configure(120.0, 60.0);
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

TEST_P(FgScene, TheHalfWayFrameMatchesTheSceneAtTheHalfWayCamera) {
    const bool reproject = GetParam() == 1;
    present(0);
    present(256);
    draw_frame(0, 0);
    present(0);
    draw_frame(256, 8);  // the camera moved 8 units to the left: the scene +8 in view space
    const uint64_t generated = s_fg_generated.load(), flips = s_fg_flips;
    present(256);
    EXPECT_EQ(s_fg_flips, flips + 1);
    ASSERT_EQ(s_fg_fit.ok, 1) << (s_fg_fit.reason ? s_fg_fit.reason : "");
    EXPECT_NEAR(s_fg_fit.view[0].trans[0], 8.0, 1e-3);
    EXPECT_EQ(s_fg_fit.place_camera, s_fg_fit.prims * 3);
    EXPECT_GE(s_fg_generated.load(), generated);

    // Generate once more exactly at phase 0.5 (the interval's clock starts now).
    const uint64_t t0 = rt_now_ns();
    s_fg_pending = 1;
    s_fg_k = 1;
    s_fg_n = 1;
    s_fg_t0 = s_fg_due = t0;
    s_fg_step_ns = 8000000;
    s_fg_flip_ns = 16000000;
    const uint64_t before = s_fg_generated.load(), rp_before = s_rp_frames;
    EXPECT_EQ(fg_tick(nullptr, t0), t0 + 8000000);
    ASSERT_EQ(s_fg_generated.load(), before + 1);
    EXPECT_EQ(s_rp_frames, rp_before + (reproject ? 1 : 0));
    const std::vector<uint8_t> gen = read_rgb(s_fg_hr_fbo, 256);  // drawn at the newer frame's rows
    const std::vector<uint8_t> newer = read_rgb(s_hr_fbo, 256);
    EXPECT_EQ(fg_tick(nullptr, t0 + 8000000), 0u);  // k > n: the kept real frame ends the interval
    EXPECT_EQ(s_fg_pending, 0);

    draw_frame(0, 4);  // the reference: the scene at the half-way camera
    const std::vector<uint8_t> ref = read_rgb(s_hr_fbo, 0);
    const std::string tag = reproject ? "reprojection" : "redraw";
    write_png("fg_scene_" + tag + "_generated.png", gen);
    write_png("fg_scene_" + tag + "_reference.png", ref);
    write_png("fg_scene_" + tag + "_newer.png", newer);
    const double gen_bad = bad_share(gen, ref), newer_bad = bad_share(newer, ref);
    EXPECT_LT(gen_bad, 0.03) << tag;
    EXPECT_GT(newer_bad, 0.15) << "the step is too small to tell the frames apart";
    std::printf("%s: %.4f of the generated pixels off, %.4f of the newer frame's\n", tag.c_str(), gen_bad, newer_bad);
}

INSTANTIATE_TEST_SUITE_P(Methods, FgScene, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) { return i.param ? "Reprojection" : "Redraw"; });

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
