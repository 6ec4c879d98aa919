// High-resolution windows of the OpenGL renderer on llvmpipe: with the GPU
// limit lowered so that 4x does not fit for all of VRAM, the displayed
// columns are drawn at 4x into windows while VRAM stays at 1x. A scene drawn
// through the backend table (fills, flat, Gouraud, semi-transparent and
// textured primitives, lines, an upload, copies from inside and outside the
// window, mask set and check, a narrowed drawing area) gives the same pixels
// in the window as on the full 4x surface (PNG kept). Window placement,
// merging and refusals, the clear, the capture size, the display read and
// the VRAM-sized surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "platform/png_writer.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"
#include "tests/common/process_folder.h"

namespace {

// Background pattern with mask bits on the left, a 15-bit page at (512, 0),
// a 4-bit page at (640, 0) with its CLUT at (0, 480).
std::vector<uint16_t> make_vram() {
    std::vector<uint16_t> v(1024 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint16_t c = (uint16_t)(((x * 3) & 31) | (((y * 5) & 31) << 5) | (((x + y) & 31) << 10));
            if (x < 48 && (y & 4)) c |= 0x8000;
            v[(size_t)y * 1024 + x] = c;
        }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint16_t t = (uint16_t)((x & 31) | ((y & 31) << 5) | (((x ^ y) & 31) << 10));
            if ((x + 2 * y) % 5 == 0) t |= 0x8000;
            if ((x * y) % 11 == 5) t = 0;
            v[(size_t)y * 1024 + 512 + x] = t;
        }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x) v[(size_t)y * 1024 + 640 + x] = (uint16_t)(((x + y) * 0x1234u) ^ (y * 7u));
    for (int i = 0; i < 16; ++i)
        v[480 * 1024 + i] = (uint16_t)(((i * 7) & 31) | (((i * 3) & 31) << 5) | (i % 3 == 1 ? 0x8000 : 0));
    return v;
}

constexpr int k_tp15 = 8, k_tp4 = 10;

void base_state(const GrBackend& b) {
    b.set_draw_area(0, 0, 1023, 511);
    b.set_draw_offset(0, 0);
    b.set_mask_bits(0, 0);
    b.set_semi_transparency(0, 0);
    b.set_texture_window(0);
    b.set_color_modulation(128, 128, 128, 0);
    b.set_texture_filter(0);
    if (b.set_dither) b.set_dither(0);
}

// The scene over the displayed columns [0, 320) x [0, 240).
void draw_scene(const GrBackend& b) {
    base_state(b);
    b.fill_rect(16, 16, 96, 64, 0x2108);
    b.draw_flat_triangle(15, 13, 135, 60, 13, 170, 0x7C1F);
    b.draw_gouraud_triangle(100, 120, 0x03E0, 300, 130, 0x7C1F, 150, 230, 0x001F);
    b.set_semi_transparency(1, 1);
    b.draw_flat_triangle(60, 40, 250, 60, 90, 200, 0x4210);
    b.set_semi_transparency(1, 2);
    b.draw_flat_rect(200, 20, 80, 40, 0x0C63);
    b.set_semi_transparency(0, 0);
    b.set_color_modulation(128, 128, 128, 1);
    b.draw_textured_rect(180, 150, 64, 48, 4, 8, 0, 0, k_tp15);
    b.draw_textured_rect(20, 180, 64, 40, 0, 0, 0, 480, k_tp4);
    b.set_color_modulation(128, 128, 128, 0);
    b.draw_line(5, 5, 310, 100, 0x7FFF);
    b.draw_shaded_line(300, 10, 0x001F, 30, 235, 0x7C00);
    std::vector<uint16_t> block(40 * 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = (uint16_t)(i * 37u) | ((i & 8) ? 0x8000 : 0);
    b.vram_transfer_in(250, 200, 40, 20, block.data());
    b.copy_rect(0, 0, 200, 90, 64, 32);    // source inside the window
    b.copy_rect(600, 10, 10, 100, 48, 24);  // source outside it
    b.copy_rect(100, 100, 120, 104, 50, 30);  // overlapping move to the right
    b.set_mask_bits(1, 0);
    b.draw_flat_triangle(0, 0, 60, 0, 0, 60, 0x03E0);
    b.set_mask_bits(0, 1);
    b.draw_flat_rect(0, 0, 80, 80, 0x7C00);
    b.set_mask_bits(0, 0);
    b.set_draw_area(40, 30, 200, 150);
    b.draw_flat_triangle(0, 0, 319, 0, 0, 239, 0x5294);
    base_state(b);
}

std::vector<uint8_t> read_rgba(GLuint fbo, int x, int y, int w, int h) {
    std::vector<uint8_t> px((size_t)w * h * 4);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    g_gl.ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return px;
}

void keep_png(const std::string& name, const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    for (size_t i = 0; i < (size_t)w * h; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    if (std::FILE* f = std::fopen((test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pictures").string() + "/" + name).c_str(), "wb")) {
        png_write_rgb(f, rgb.data(), w, h);
        std::fclose(f);
    }
}

// Starts the renderer at a request with the given variables (null: unset).
class GlWindows : public testing::Test {
protected:
    void TearDown() override {
        gl_renderer_shutdown();
        unsetenv("PSX_GL_MAX_DIM");
        unsetenv("PSX_GL_VRAM_BUDGET_MB");
        unsetenv("PSX_GL_HIRES_WINDOW");
    }
    void start(int scale, const char* max_dim, const char* budget, const char* mode, std::string* out = nullptr) {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        auto put = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
        put("PSX_GL_MAX_DIM", max_dim);
        put("PSX_GL_VRAM_BUDGET_MB", budget);
        put("PSX_GL_HIRES_WINDOW", mode);
        gpu_write_gp1(0x08000001);
        vram = make_vram();
        GL_BACKEND.init(vram.data());
        std::string text;
        ASSERT_EQ(gl_test::init_at(scale, &text), 1) << text;
        if (out) *out = text;
        gl_renderer_restage_vram_after_savestate();
        base_state(GL_BACKEND);
    }
    // Runs f with standard output captured.
    template <class F>
    static std::string captured(F&& f) {
        testing::internal::CaptureStdout();
        f();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    std::vector<uint16_t> vram;
};

TEST_F(GlWindows, TheSceneInTheWindowEqualsTheFullFourTimesSurface) {
    start(4, nullptr, nullptr, nullptr);
    ASSERT_FALSE(s_hiw);
    ASSERT_EQ(s_hr_scale, 4);
    draw_scene(GL_BACKEND);
    flush_cpu_upload();
    hiw_flush_queue();
    const std::vector<uint8_t> full = read_rgba(s_hr_fbo, 0, 0, 1280, 960);
    gl_renderer_shutdown();

    std::string text;
    start(4, "2048", nullptr, nullptr, &text);
    ASSERT_TRUE(s_hiw) << text;
    ASSERT_EQ(s_out_scale, 4);
    ASSERT_EQ(s_hr_scale, 1);
    EXPECT_NE(text.find("keeping VRAM at 1x and the displayed area at 4x (high-resolution window)"),
              std::string::npos)
        << text;
    const HiwWindow* w = hiw_ensure(0, 320);
    ASSERT_NE(w, nullptr);
    draw_scene(GL_BACKEND);
    flush_cpu_upload();
    hiw_flush_queue();
    const std::vector<uint8_t> win = read_rgba(w->fbo, 0, 0, 1280, 960);
    keep_png("hires_window_scene.png", win, 1280, 960);
    keep_png("hires_full_scene.png", full, 1280, 960);
    long differ = 0;
    size_t first = 0;
    for (size_t i = 0; i < win.size(); ++i)
        if (win[i] != full[i] && differ++ == 0) first = i / 4;
    EXPECT_EQ(differ, 0) << "first differing pixel at (" << first % 1280 << ", " << first / 1280 << ")";
    // The window is not the scaled-up 1x surface: a diagonal line is finer.
    const std::vector<uint8_t> one = read_rgba(s_hr_fbo, 0, 0, 320, 240);
    long finer = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x) {
            const uint8_t* a = &win[((size_t)y * 1280 + x) * 4];
            const uint8_t* b = &one[((size_t)(y / 4) * 320 + x / 4) * 4];
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++finer;
        }
    EXPECT_GT(finer, 1000);
}

TEST_F(GlWindows, WindowsAreFoundMergedAndRefusedUnderTheLimit) {
    start(4, "2048", nullptr, nullptr);
    ASSERT_TRUE(s_hiw);
    std::string log = captured([] { EXPECT_NE(hiw_ensure(0, 320), nullptr); });
    ASSERT_EQ(s_hiw_n, 1);
    EXPECT_EQ(s_hiw_t[0].x0, 0);
    EXPECT_EQ(s_hiw_t[0].x1, 320);
    EXPECT_NE(log.find("quillomar: GL high-resolution window x=[0,320) at 4x: 1280x2048 (20 MiB; 1 tile)\n"),
              std::string::npos)
        << log;
    const HiwWindow* again = hiw_ensure(8, 300);
    EXPECT_EQ(again, &s_hiw_t[0]);
    EXPECT_EQ(s_hiw_n, 1);
    EXPECT_EQ(s_hiw_grows, 1);
    // Wider than the window: one window of [0, 384) takes its place.
    EXPECT_NE(hiw_ensure(0, 330), nullptr);
    ASSERT_EQ(s_hiw_n, 1);
    EXPECT_EQ(s_hiw_t[0].x1, 384);
    // [0, 832) would be 3328 texels wide: a separate window, two tiles.
    log = captured([] { EXPECT_NE(hiw_ensure(512, 832), nullptr); });
    ASSERT_EQ(s_hiw_n, 2);
    EXPECT_NE(log.find("x=[512,832) at 4x: 1280x2048 (20 MiB; 2 tiles)\n"), std::string::npos) << log;
    EXPECT_EQ(hiw_ensure(400, 420)->x0, 384);
    EXPECT_EQ(s_hiw_n, 3);
    EXPECT_NE(hiw_ensure(896, 960), nullptr);
    EXPECT_EQ(s_hiw_n, 4);
    // A fifth window does not fit: refused once, the display shows 1x.
    EXPECT_EQ(hiw_ensure(320, 330), &s_hiw_t[0]);  // inside [0, 384): found
    log = captured([] {
        EXPECT_EQ(hiw_ensure(460, 470), nullptr);
        EXPECT_EQ(hiw_ensure(460, 470), nullptr);
    });
    EXPECT_EQ(log,
              "quillomar: GL high-resolution window [448,512) at 4x does not fit beside 4 tiles (GPU limit 2048, "
              "2048 MiB budget); that display presents at 1x\n");
    EXPECT_EQ(s_hiw_n, 4);
}

TEST_F(GlWindows, WithoutALimitOverlappingWindowsMergeIntoOne) {
    start(4, nullptr, nullptr, "1");
    ASSERT_TRUE(s_hiw);
    ASSERT_NE(hiw_ensure(0, 320), nullptr);
    std::string log = captured([] { EXPECT_NE(hiw_alloc_tile(512, 832, 0), nullptr); });
    ASSERT_EQ(s_hiw_n, 2);
    EXPECT_NE(log.find("(20 MiB; 2 tiles)"), std::string::npos) << log;
    // [400, 420) first tries one window over everything: [0, 832).
    log = captured([] { EXPECT_NE(hiw_ensure(400, 420), nullptr); });
    ASSERT_EQ(s_hiw_n, 1);
    EXPECT_EQ(s_hiw_t[0].x0, 0);
    EXPECT_EQ(s_hiw_t[0].x1, 832);
    EXPECT_NE(log.find("x=[0,832) at 4x: 3328x2048 (52 MiB; 1 tile)\n"), std::string::npos) << log;
    EXPECT_EQ(s_hiw_grows, 3);
}

TEST_F(GlWindows, AWholeWidthWindowAtEightCosts256MiBAndFitsTheBudgetButNotLess) {
    start(8, "8192", "255", "1");
    ASSERT_TRUE(s_hiw);
    ASSERT_EQ(s_out_scale, 8);
    EXPECT_EQ(hiw_cost(0, 1024), 256ull << 20);
    const std::string log = captured([] { EXPECT_EQ(hiw_ensure(0, 1024), nullptr); });
    EXPECT_NE(log.find("[0,1024) at 8x does not fit beside 0 tiles (GPU limit 8192, 255 MiB budget)"),
              std::string::npos)
        << log;
    gl_renderer_shutdown();
    start(8, "8192", "2048", "1");
    ASSERT_NE(hiw_alloc_tile(0, 1024, 0), nullptr);
    EXPECT_EQ(s_hiw_n, 1);
}

TEST_F(GlWindows, AClearReachesEveryWindowOverItsColumns) {
    start(4, "2048", nullptr, nullptr);
    ASSERT_NE(hiw_ensure(0, 320), nullptr);
    ASSERT_NE(hiw_ensure(512, 640), nullptr);
    hiw_clear_rect(300, 8, 260, 4, 1.0f, 0.0f, 0.0f);
    // Window 0: columns [300, 320); window 1: [512, 560).
    const std::vector<uint8_t> a = read_rgba(s_hiw_t[0].fbo, 0, 32, 1280, 16);
    const std::vector<uint8_t> b = read_rgba(s_hiw_t[1].fbo, 0, 32, 512, 16);
    for (int x = 0; x < 1280; ++x) {
        const bool in = x >= 1200;
        EXPECT_EQ(a[(size_t)x * 4] == 255 && a[(size_t)x * 4 + 1] == 0 && a[(size_t)x * 4 + 3] == 0, in) << x;
    }
    for (int x = 0; x < 512; ++x) {
        const bool in = x < 192;
        EXPECT_EQ(b[(size_t)x * 4] == 255 && b[(size_t)x * 4 + 1] == 0, in) << x;
    }
    // The lines above are untouched.
    const std::vector<uint8_t> above = read_rgba(s_hiw_t[0].fbo, 1200, 31, 80, 1);
    const std::vector<uint8_t> one = read_rgba(s_hr_fbo, 300, 7, 1, 1);
    EXPECT_EQ(above[0], one[0]);
    EXPECT_EQ(above[1], one[1]);
    // A fill in window mode clears the window as well as the 1x surface.
    GL_BACKEND.fill_rect(64, 100, 16, 8, 0x03E0);
    const std::vector<uint8_t> green = read_rgba(s_hr_fbo, 64, 100, 1, 1);
    ASSERT_TRUE(green[0] == 0 && green[1] >= 248 && green[2] == 0);
    const std::vector<uint8_t> f = read_rgba(s_hiw_t[0].fbo, 252, 396, 72, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 72; ++x) {
            const uint8_t* p = &f[((size_t)y * 72 + x) * 4];
            const bool in = x >= 4 && x < 68 && y >= 4 && y < 36;
            ASSERT_EQ(p[0] == green[0] && p[1] == green[1] && p[2] == green[2], in) << x << "," << y;
        }
}

TEST_F(GlWindows, SwitchingMaskCheckingOnRebuildsTheWindowStencilFromTheMaskBits) {
    start(4, "2048", nullptr, nullptr);
    const HiwWindow* w = hiw_ensure(0, 320);
    ASSERT_NE(w, nullptr);
    // Red words, every second column with the mask bit.
    std::vector<uint16_t> block(32 * 16);
    for (int i = 0; i < 32 * 16; ++i) block[(size_t)i] = (uint16_t)(0x001F | ((i & 1) ? 0x8000 : 0));
    GL_BACKEND.vram_transfer_in(40, 40, 32, 16, block.data());
    flush_cpu_upload();
    // The window's stencil is lost there (as after opaque texels drawn with
    // their mask bit) and the rectangle is stale.
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, w->fbo);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Scissor(160, 160, 128, 64);
    g_gl.StencilMask(0xFF);
    g_gl.ClearStencil(0);
    g_gl.Clear(GL_STENCIL_BUFFER_BIT);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s_stencil_valid = false;
    s_stencil_stale = GlDirtyRect{40, 40, 71, 55, true};
    GL_BACKEND.set_mask_bits(0, 1);
    GL_BACKEND.draw_flat_rect(40, 40, 32, 16, 0x03E0);
    GL_BACKEND.set_mask_bits(0, 0);
    hiw_flush_queue();
    const std::vector<uint8_t> px = read_rgba(w->fbo, 160, 160, 128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = &px[((size_t)y * 128 + x) * 4];
            const bool masked = ((x / 4) & 1) != 0;
            ASSERT_EQ(p[0] > 200 && p[1] == 0, masked) << x << "," << y;  // kept red, else drawn green
        }
}

TEST_F(GlWindows, TheFastWidePathTakesItsCentreFromTheWindow) {
    start(4, "2048", nullptr, nullptr);
    constexpr int kW = 424, kM = 52;
    GL_BACKEND.wide_configure(kW, kM);
    GL_BACKEND.wide_set_target(0);
    gl_renderer_set_wide_fast(1);
    const GLuint fbo = wide_fbo_for(0);
    ASSERT_NE(fbo, 0u);
    ASSERT_NE(hiw_ensure(0, 320), nullptr);
    // Inside the 4:3 picture: drawn into the window only.
    GL_BACKEND.draw_gouraud_triangle(10, 10, 0x001F, 300, 40, 0x03E0, 60, 230, 0x7C00);
    GL_BACKEND.draw_line(0, 239, 319, 0, 0x7FFF);
    wide_blit_center(fbo, 0);
    const HiwWindow& w = s_hiw_t[0];
    const std::vector<uint8_t> centre = read_rgba(fbo, kM * 4, 0, 1280, 960);
    const std::vector<uint8_t> win = read_rgba(w.fbo, 0, 0, 1280, 960);
    long differ = 0;
    for (size_t i = 0; i < win.size(); i += 4)
        if (win[i] != centre[i] || win[i + 1] != centre[i + 1] || win[i + 2] != centre[i + 2]) ++differ;
    EXPECT_EQ(differ, 0);
    gl_renderer_set_wide_fast(0);
    GL_BACKEND.wide_configure(0, 0);
}

TEST_F(GlWindows, TheDisplayIsReadFromTheWindowThatHoldsItWhole) {
    start(4, "2048", nullptr, nullptr);
    ASSERT_NE(hiw_ensure(0, 320), nullptr);
    GL_BACKEND.fill_rect(0, 0, 8, 8, 0x001F);
    std::vector<uint32_t> px(32 * 32);
    int w = 0, h = 0;
    EXPECT_EQ(gl_read_display_argb(0, 0, 8, 8, px.data(), 32 * 4, 32 * 32, &w, &h), 32 * 32);
    EXPECT_EQ(w, 32);
    const std::vector<uint8_t> red = read_rgba(s_hr_fbo, 0, 0, 1, 1);
    EXPECT_EQ(px[0], 0xFF000000u | (uint32_t)red[0] << 16);
    EXPECT_GE(red[0], 248);
    EXPECT_EQ(px[31 * 32 + 31], px[0]);
    // Columns no single window holds are refused.
    EXPECT_EQ(gl_read_display_argb(316, 0, 8, 8, px.data(), 32 * 4, 32 * 32, &w, &h), 0);
    EXPECT_EQ(gl_read_display_argb(700, 0, 8, 8, px.data(), 32 * 4, 32 * 32, &w, &h), 0);
}

TEST_F(GlWindows, PresentingTheDisplayMakesItsWindow) {
    start(4, "2048", nullptr, nullptr);
    EXPECT_EQ(s_hiw_n, 0);
    EXPECT_EQ(gl_renderer_present_vram(0, 0, 320, 240, 0, 0), 1);
    ASSERT_EQ(s_hiw_n, 1);
    EXPECT_EQ(s_hiw_t[0].x0, 0);
    EXPECT_EQ(s_hiw_t[0].x1, 320);
    EXPECT_EQ(s_hiw_last_x1, 320);
}

TEST_F(GlWindows, TheCaptureSizeIsTheLargestPictureInTheDrawable) {
    start(4, "2048", nullptr, nullptr);
    SDL_Window* big = sdl3::SDL_CreateWindow("capture", 1920, 1200, sdl3::SDL_WINDOW_OPENGL | sdl3::SDL_WINDOW_HIDDEN);
    ASSERT_NE(big, nullptr);
    SDL_Window* saved = s_win;
    s_win = big;
    struct Row {
        const char* aspect;
        int use_output, w, h, out_w, out_h;
    };
    const Row rows[] = {
        {"16:9", 1, 2560, 1920, 1920, 1080},  // 16:9 inside 1920 x 1200
        {nullptr, 1, 2560, 1920, 1600, 1200},  // 4:3: full height
        {"21:9", 0, 2560, 1920, 1920, 822},
        {"16:9", 1, 640, 480, 640, 480},       // smaller than the picture: kept
    };
    for (const Row& r : rows) {
        r.aspect ? setenv("PS1_ZENDREL_OUTPUT_ASPECT", r.aspect, 1) : unsetenv("PS1_ZENDREL_OUTPUT_ASPECT");
        int ow = 0, oh = 0;
        hiw_capture_size(r.w, r.h, r.use_output, &ow, &oh);
        EXPECT_EQ(ow, r.out_w) << (r.aspect ? r.aspect : "4:3");
        EXPECT_EQ(oh, r.out_h) << (r.aspect ? r.aspect : "4:3");
    }
    setenv("PS1_ZENDREL_FILL_SCREEN", "1", 1);
    int ow = 0, oh = 0;
    hiw_capture_size(2560, 1920, 1, &ow, &oh);
    EXPECT_EQ(ow, 1920);
    EXPECT_EQ(oh, 1200);
    unsetenv("PS1_ZENDREL_FILL_SCREEN");
    unsetenv("PS1_ZENDREL_OUTPUT_ASPECT");
    s_win = saved;
    sdl3::SDL_DestroyWindow(big);
}

TEST_F(GlWindows, AVramSizedSurfaceIsCompleteOrNothing) {
    start(2, nullptr, nullptr, nullptr);
    GLuint tex = 0, rb = 0, fbo = 0;
    ASSERT_EQ(hr_alloc_surface(2, &tex, &rb, &fbo), 1);
    EXPECT_NE(tex, 0u);
    EXPECT_NE(rb, 0u);
    EXPECT_NE(fbo, 0u);
    EXPECT_EQ(s_last_fbo_status, (GLenum)GL_FRAMEBUFFER_COMPLETE);
    g_gl.DeleteFramebuffers(1, &fbo);
    g_gl.DeleteRenderbuffers(1, &rb);
    g_gl.DeleteTextures(1, &tex);
    // Beyond what the driver can allocate: all three names stay 0.
    testing::internal::CaptureStdout();
    EXPECT_EQ(hr_alloc_surface(64, &tex, &rb, &fbo), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(tex, 0u);
    EXPECT_EQ(rb, 0u);
    EXPECT_EQ(fbo, 0u);
}

}  // namespace
