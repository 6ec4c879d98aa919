// The post-effect run over a test picture in the window: FXAA, a two-pass
// preset file, a pass that does not compile, a rectangle too small to run and
// the setters' clamps. Output pictures are kept as PNG beside the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gr_backend.h"
#include "platform/png_writer.h"
#include "renderer/effects/postfx.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/draw/batch.h"
#include "renderer/vram/wide.h"

namespace {

namespace fs = std::filesystem;
std::vector<uint16_t> g_vram(1024 * 512);
constexpr int kW = 64, kH = 64;

// A diagonal black/white step with a red square in one corner.
std::vector<uint8_t> test_picture() {
    std::vector<uint8_t> px(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(y * kW + x) * 4];
            uint8_t v = x > y ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            if (x < 12 && y > 50) p[0] = 255, p[1] = p[2] = 0;
            p[3] = 255;
        }
    return px;
}

void draw_picture(const std::vector<uint8_t>& px) {
    GLuint tex = 0, fbo = 0;
    g_gl.GenTextures(1, &tex);
    g_gl.BindTexture(GL_TEXTURE_2D, tex);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    g_gl.GenFramebuffers(1, &fbo);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_gl.BlitFramebuffer(0, 0, kW, kH, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.DeleteFramebuffers(1, &fbo);
    g_gl.DeleteTextures(1, &tex);
}

std::vector<uint8_t> read_window() {
    std::vector<uint8_t> px(kW * kH * 4);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.ReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void keep_png(const std::string& name, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> rgb(kW * kH * 3);
    for (int y = 0; y < kH; ++y)  // window rows run bottom-up
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) rgb[((kH - 1 - y) * kW + x) * 3 + c] = rgba[(y * kW + x) * 4 + c];
    std::string path = std::string(ZENDREL_TEST_BINARY_DIR) + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(png_write_rgb(f, rgb.data(), kW, kH));
    std::fclose(f);
}

int in_between(const std::vector<uint8_t>& px) {
    int n = 0;
    for (int i = 0; i < kW * kH; ++i)
        if (px[i * 4 + 1] > 10 && px[i * 4 + 1] < 245) ++n;
    return n;
}

class PostFx : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        GL_BACKEND.init(g_vram.data());
        std::string out;
        ASSERT_EQ(gl_test::init_at(1, &out), 1) << out;
        gl_renderer_set_post_aa(0);
        gl_renderer_set_bloom(0);
        gl_renderer_set_post_shader(nullptr);
        dir_ = fs::path(ZENDREL_TEST_BINARY_DIR) / "postfx_presets";
        fs::create_directories(dir_);
    }
    void TearDown() override {
        gl_renderer_set_post_aa(0);
        gl_renderer_set_post_shader(nullptr);
        gl_renderer_shutdown();
    }
    std::string write_preset(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return p.string();
    }
    fs::path dir_;
};

TEST_F(PostFx, FxaaSoftensTheEdgeAndSmallRectanglesRunNothing) {
    const std::vector<uint8_t> picture = test_picture();
    draw_picture(picture);
    ASSERT_EQ(read_window(), picture);
    // 7 pixels high: nothing runs.
    gl_renderer_set_post_aa(1);
    const uint64_t before = gl_renderer_post_aa_passes();
    postfx_present(1, 1, 0, 0, kW, 7);
    EXPECT_EQ(read_window(), picture);
    EXPECT_EQ(gl_renderer_post_aa_passes(), before);
    postfx_present(1, 1, 0, 0, kW, kH);
    std::vector<uint8_t> out = read_window();
    keep_png("postfx_fxaa.png", out);
    EXPECT_EQ(gl_renderer_post_aa_passes(), before + 1);
    EXPECT_EQ(in_between(picture), 0);
    EXPECT_GT(in_between(out), kW / 2);
    // Away from the edges the picture is unchanged.
    EXPECT_EQ(out[(10 * kW + 40) * 4 + 1], 255);
    EXPECT_EQ(out[(40 * kW + 30) * 4 + 1], 0);
}

TEST_F(PostFx, TwoPassFilePresetAndAFailingPass) {
    const std::vector<uint8_t> picture = test_picture();
    const std::string invert = write_preset(
        "invert.pfx",
        "pfx 1\npass half\nshader builtin:blur\ninput u_tex source\nscale 0.5\nuniform u_dir 0 0\n"
        "pass out\nshader invert.glsl\ninput u_src previous\n");
    {
        std::FILE* f = std::fopen((dir_ / "invert.glsl").c_str(), "wb");
        std::fputs("void main() { o = vec4(1.0 - texture(u_src, v_uv).rgb, 1.0); }\n", f);
        std::fclose(f);
    }
    gl_renderer_set_post_shader(invert.c_str());
    ASSERT_EQ(gl_renderer_post_shader_loaded(), 1);
    draw_picture(picture);
    ASSERT_EQ(read_window(), picture);
    postfx_present(1, 1, 0, 0, kW, kH);
    std::vector<uint8_t> out = read_window();
    keep_png("postfx_two_pass.png", out);
    // Far from edges the half-size pass keeps the colour, the last pass inverts it.
    EXPECT_NEAR(out[(10 * kW + 40) * 4 + 1], 0, 2);
    EXPECT_NEAR(out[(40 * kW + 20) * 4 + 1], 255, 2);
    EXPECT_NEAR(out[(60 * kW + 4) * 4 + 0], 0, 2);   // red square inverted: cyan
    EXPECT_NEAR(out[(60 * kW + 4) * 4 + 1], 255, 2);

    // A second pass that does not compile switches the user stage off while FXAA runs on.
    const std::string broken = write_preset(
        "broken.pfx", "pfx 1\npass a\nshader builtin:blur\ninput u_tex source\nuniform u_dir 1 0\n"
                      "pass b\nshader bad.glsl\ninput u_src previous\n");
    {
        std::FILE* f = std::fopen((dir_ / "bad.glsl").c_str(), "wb");
        std::fputs("void main() { o = not_a_function(); }\n", f);
        std::fclose(f);
    }
    gl_renderer_set_post_shader(broken.c_str());
    gl_renderer_set_post_aa(1);
    draw_picture(picture);
    testing::internal::CaptureStdout();
    postfx_present(1, 1, 0, 0, kW, kH);
    postfx_present(1, 1, 0, 0, kW, kH);
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string line = "quillomar: post effect '" + broken.substr(0, 31) + "' pass 'b' did not compile; effect off\n";
    // The program builder reports the compiler's message; the stage prints its one line once.
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    EXPECT_EQ(log.find("did not compile"), log.rfind("did not compile")) << log;
    EXPECT_EQ(gl_renderer_post_shader_loaded(), 0);
    EXPECT_GT(in_between(read_window()), kW / 2) << "FXAA still ran";
}

// A grey VRAM picture whose left half is marked as glow source (stencil
// value 2), shown in the window the way the VRAM present shows it.
void draw_masked_surface() {
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    g_gl.Viewport(0, 0, 1024, 512);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Scissor(0, 0, 1024, 512);
    g_gl.ClearColor(0.8f, 0.8f, 0.8f, 1.0f);
    g_gl.StencilMask(0xFF);
    g_gl.ClearStencil(0);
    g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_gl.Scissor(0, 0, 32, 512);
    g_gl.ClearStencil(2);
    g_gl.Clear(GL_STENCIL_BUFFER_BIT);
    g_gl.ClearStencil(0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_gl.BlitFramebuffer(0, 0, kW, kH, 0, kH, kW, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(PostFx, BloomGlowsOnlyInsideTheMask) {
    gl_renderer_set_bloom(1.5f);
    draw_masked_surface();
    const std::vector<uint8_t> before = read_window();
    ASSERT_EQ(before[(10 * kW + 10) * 4], 204);
    postfx_note_source(s_hr_fbo, s_hr_tex, 1024, 512, 0, 0, kW, kH);
    postfx_present(1, 1, 0, 0, kW, kH);
    std::vector<uint8_t> out = read_window();
    keep_png("postfx_bloom.png", out);
    for (int y : {5, 32, 60}) {
        SCOPED_TRACE(y);
        // Bright share 0.8 x 0.3125 = 0.25, times 1.5, screened over 0.8: about
        // 0.875 (223), a little less where the blur takes in the unmasked half.
        EXPECT_GT(out[(y * kW + 10) * 4], 210) << "masked: brightened";
        EXPECT_LE(out[(y * kW + 10) * 4], 224);
        EXPECT_EQ(out[(y * kW + 50) * 4], 204) << "unmasked: unchanged";
    }
    // A generated frame reuses the seven quarter-size passes and the mask of
    // the real frame; only the composite runs.
    const uint64_t reused = s_pfx_reused;
    draw_masked_surface();
    postfx_present(0, 0, 0, 0, kW, kH);
    EXPECT_EQ(s_pfx_reused - reused, 7u);
    std::vector<uint8_t> gen = read_window();
    EXPECT_EQ(gen, out);
    gl_renderer_set_bloom(0);
}

// A native-wide picture whose centre comes from the VRAM surface: the wide
// surface's own stencil marks nothing, the VRAM surface's left 32 columns
// glow, and the centre note maps them to where the centre lands.
TEST_F(PostFx, BloomMaskOfTheNativeWideCentre) {
    gl_renderer_set_bloom(1.5f);
    draw_masked_surface();
    glb_wide_configure(428, 54);
    const GLuint wide = wide_fbo_for(0);
    ASSERT_NE(wide, 0u);
    GLuint wide_tex = 0;
    for (const GlWideSlot& slot : s_wide_slots)
        if (slot.fbo == wide) wide_tex = slot.tex;
    ASSERT_NE(wide_tex, 0u);
    struct Case {
        bool centre;
        bool glow_at_16;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        draw_masked_surface();
        postfx_note_source(wide, wide_tex, 428, 512, 0, 0, 428, 240);
        // 96 centre columns from offset 16 of a 128-column canvas.
        if (c.centre) postfx_note_center(s_hr_fbo, s_hr_tex, 1024, 512, 0, 0, 96, 240, 16, 128);
        postfx_present(1, 1, 0, 0, kW, kH);
        const std::vector<uint8_t> out = read_window();
        if (c.centre) keep_png("postfx_bloom_wide_centre.png", out);
        // The centre spans window columns 8..56; VRAM columns 0..31 land on 8..24.
        if (c.glow_at_16)
            EXPECT_GT(out[(32 * kW + 16) * 4], 206) << "a 16-column strip: brightened, less than a wide area";
        else
            EXPECT_EQ(out[(32 * kW + 16) * 4], 204);
        EXPECT_EQ(out[(32 * kW + 3) * 4], 204) << "margin of the wide surface: no glow";
        EXPECT_EQ(out[(32 * kW + 40) * 4], 204) << "centre beyond the glowing columns";
    }
    glb_wide_configure(0, 0);
    gl_renderer_set_bloom(0);
}

TEST_F(PostFx, SetterClamps) {
    EXPECT_EQ(gl_renderer_set_post_aa(3), 1);
    EXPECT_EQ(gl_renderer_post_aa(), 0);
    gl_renderer_set_post_aa(2);
    EXPECT_EQ(gl_renderer_post_aa(), 2);
    gl_renderer_set_bloom(5);
    EXPECT_EQ(gl_renderer_get_bloom(), 2.0f);
    gl_renderer_set_bloom(-1);
    EXPECT_EQ(gl_renderer_get_bloom(), 0.0f);
    EXPECT_EQ(gl_renderer_set_fmv_chroma_smoothing(7), 1);
    EXPECT_EQ(gl_renderer_note_present_depth24(0), 0);
    EXPECT_EQ(gl_renderer_post_aa_gpu_us(), 0.0);
    gl_renderer_set_bloom(0.5f);
    GlBloomStats stats{};
    gl_renderer_bloom_debug(5, 0, &stats);  // out of range: nothing changes
    EXPECT_EQ(stats.strength, 0.5f);
    EXPECT_EQ(stats.threshold, 0.55f);
    gl_renderer_bloom_debug(1.0f, 0.7f, &stats);
    EXPECT_EQ(gl_renderer_get_bloom(), 1.0f);
    EXPECT_EQ(stats.threshold, 0.7f);
    gl_renderer_bloom_debug(-1, 0.55f, nullptr);
    setenv("PSX_BLOOM", "9", 1);
    gl_renderer_set_bloom(0.1f);
    EXPECT_EQ(gl_renderer_get_bloom(), 2.0f) << "the variable replaces the argument, clamped";
    unsetenv("PSX_BLOOM");
    gl_renderer_set_bloom(0);
}

TEST_F(PostFx, MaskPresetAndTheEnvironmentPath) {
    const std::string masked = write_preset(
        "masked.pfx", "pfx 1\npass a\nshader builtin:bloom_composite\ninput u_bloom source\ninput u_mask mask\n"
                      "uniform u_strength 1\n");
    const std::string other = write_preset("other.pfx", "pfx 1\npass a\nshader builtin:fxaa\ninput u_tex source\n");
    EXPECT_EQ(s_bcls_on, 0);
    testing::internal::CaptureStdout();
    setenv("PSX_POST_SHADER", masked.c_str(), 1);
    gl_renderer_set_post_shader(other.c_str());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "quillomar: post shader '" + masked + "' (1 passes, mask)\n");
    EXPECT_EQ(s_bcls_on, 1) << "the loaded preset reads the mask";
    unsetenv("PSX_POST_SHADER");
    gl_renderer_set_post_shader(other.c_str());
    EXPECT_STREQ(s_pfx_user_path, masked.c_str()) << "the variable fixed the path for the run";
    // Let later tests set their own paths again.
    s_pfx_user_env = 0;
}

}  // namespace
