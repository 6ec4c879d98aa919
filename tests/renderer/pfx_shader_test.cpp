// The built-in post-effect shaders under the shader environment of the
// preset format (GLSL 330 header with v_uv, o, u_rcp, u_size, u_org and one
// sampler per input), built and run on llvmpipe over small pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gr_backend.h"
#include "renderer/effects/pfx_chain.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"

namespace {

// Lives as long as the process because the backend is given a pointer to it and each test starts
// the backend again.
std::vector<uint16_t> g_vram(1024 * 512);

// Must come before the shader text, since GLSL wants #version first. The sampler names come from
// the pass's inputs, so a name the shader uses but the preset does not list fails to compile. The
// pass's own uniforms, such as u_dir, are not declared here; the shader text declares them itself.
std::string header(const PfxPass& pass) {
    std::string h =
        "#version 330 core\nin vec2 v_uv;\nout vec4 o;\nuniform vec2 u_rcp;\nuniform vec2 u_size;\nuniform ivec2 u_org;\n";
    for (int i = 0; i < pass.input_count; ++i) h += std::string("uniform sampler2D ") + pass.inputs[i].sampler + ";\n";
    return h;
}

// Gives each test a fresh GL context at scale 1 and a helper that draws a single pass without the
// chain runner, so a shader is tested apart from pass scheduling and target formats.
class PfxShaders : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        GL_BACKEND.init(g_vram.data());
        std::string out;
        ASSERT_EQ(gl_test::init_at(1, &out), 1) << out;
    }
    void TearDown() override { gl_renderer_shutdown(); }

    // Runs one pass of size w x h over an RGBA8 picture (linear filtering, as
    // the runner samples its inputs) bound to every input; the output pixels.
    std::vector<uint8_t> run(const PfxPass& pass, const std::vector<uint8_t>& picture, int w, int h) {
        GLuint program = build_program_ex(k_present_vs, (header(pass) + pass.shader).c_str(), 0);
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value. The empty result is the sign of failure, so callers compare sizes
        // before indexing.
        EXPECT_NE(program, 0u) << pass.name;
        if (!program) return {};
        GLuint src = 0, dst = 0, fbo = 0;
        g_gl.GenTextures(1, &src);
        g_gl.BindTexture(GL_TEXTURE_2D, src);
        g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        // GL's default minifying filter expects mipmaps, and this texture has one level, so
        // without this line it would be incomplete and not sample the picture.
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Samples beyond the border repeat the edge pixel; with the default wrapping they would
        // bring in colours from the opposite side.
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g_gl.GenTextures(1, &dst);
        g_gl.BindTexture(GL_TEXTURE_2D, dst);
        g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        g_gl.GenFramebuffers(1, &fbo);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, dst, 0);
        g_gl.Viewport(0, 0, w, h);
        // Backend start-up may leave these tests switched on, and any of them could change or drop
        // output pixels. The pass's own blend setting is ignored on purpose: the result is the
        // bare shader output.
        g_gl.Disable(GL_BLEND);
        g_gl.Disable(GL_SCISSOR_TEST);
        g_gl.Disable(GL_STENCIL_TEST);
        g_gl.Disable(GL_DEPTH_TEST);
        g_gl.UseProgram(program);
        g_gl.ActiveTexture(GL_TEXTURE0);
        g_gl.BindTexture(GL_TEXTURE_2D, src);
        // All samplers read texture unit 0, so a pass with several inputs sees the same picture in
        // each.
        for (int i = 0; i < pass.input_count; ++i) g_gl.Uniform1i(g_gl.GetUniformLocation(program, pass.inputs[i].sampler), 0);
        // A uniform the compiler has dropped as unused gets location -1, which GL ignores, so the
        // values can be set for any shader without a check.
        g_gl.Uniform2f(g_gl.GetUniformLocation(program, "u_rcp"), 1.0f / w, 1.0f / h);
        g_gl.Uniform2f(g_gl.GetUniformLocation(program, "u_size"), (float)w, (float)h);
        g_gl.Uniform2i(g_gl.GetUniformLocation(program, "u_org"), 0, 0);
        g_gl.Uniform4f(g_gl.GetUniformLocation(program, "u_uv_rect"), 0, 1, 1, 0);
        for (int k = 0; k < pass.uniform_count; ++k) {
            const PfxUniform& u = pass.uniforms[k];
            GLint l = g_gl.GetUniformLocation(program, u.name);
            if (u.count == 1) g_gl.Uniform1f(l, u.value[0]);
            else if (u.count == 2) g_gl.Uniform2f(l, u.value[0], u.value[1]);
            else g_gl.Uniform4f(l, u.value[0], u.value[1], u.value[2], u.value[3]);
        }
        // A core profile refuses to draw without a bound vertex array, even when no vertex
        // attributes are used.
        g_gl.BindVertexArray(s_empty_vao);
        g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        g_gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        g_gl.DeleteFramebuffers(1, &fbo);
        g_gl.DeleteTextures(1, &src);
        g_gl.DeleteTextures(1, &dst);
        g_gl.DeleteProgram(program);
        return px;
    }
};

TEST_F(PfxShaders, EveryBuiltInPassBuilds) {
    for (const char* preset : {"bloom", "fxaa", "fxaa_hq"}) {
        PfxChain chain;
        char err[256];
        ASSERT_EQ(pfx_chain_builtin(preset, &chain, err, sizeof(err)), 1) << err;
        for (int i = 0; i < chain.pass_count; ++i) {
            SCOPED_TRACE(std::string(preset) + "/" + chain.passes[i].name);
            // Built just as run() builds it, from the header plus the shader, so a failure here
            // points to the shader or its inputs and not to drawing.
            std::string fs = header(chain.passes[i]) + chain.passes[i].shader;
            GLuint program = build_program_ex(k_present_vs, fs.c_str(), 0);
            EXPECT_NE(program, 0u);
            if (program) g_gl.DeleteProgram(program);
        }
        pfx_chain_free(&chain);
    }
}

TEST_F(PfxShaders, BlurKeepsAFlatPictureAndFxaaSmoothsAnEdge) {
    const int w = 16, h = 16;
    std::vector<uint8_t> flat(w * h * 4);
    // The three colour channels differ so that a mix-up between them would show.
    for (int i = 0; i < w * h; ++i) flat[i * 4] = 200, flat[i * 4 + 1] = 100, flat[i * 4 + 2] = 50, flat[i * 4 + 3] = 255;
    PfxChain bloom, fxaa;
    char err[256];
    ASSERT_EQ(pfx_chain_builtin("bloom", &bloom, err, sizeof(err)), 1);
    ASSERT_EQ(pfx_chain_builtin("fxaa", &fxaa, err, sizeof(err)), 1);
    // The Gaussian weights sum to one: a flat picture stays flat.
    std::vector<uint8_t> blurred = run(bloom.passes[3], flat, w, h);
    // Pass 3 is h2, the horizontal blur with step 2. The size check also stops here when the
    // program did not build, before the loop reads an empty vector.
    ASSERT_EQ(blurred.size(), flat.size());
    for (int i = 0; i < w * h; ++i) {
        // One level of tolerance allows for rounding to the 8-bit target.
        ASSERT_NEAR(blurred[i * 4], 200, 1) << i;
        ASSERT_NEAR(blurred[i * 4 + 2], 50, 1) << i;
    }
    // FXAA leaves a flat picture unchanged and softens a hard diagonal step.
    EXPECT_EQ(run(fxaa.passes[0], flat, w, h), flat);
    std::vector<uint8_t> step(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // White above the diagonal and black on and below it, so rows 0 to 14 each have one
            // hard step and row 15 is all black.
            uint8_t v = x > y ? 255 : 0;
            uint8_t* p = &step[(y * w + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    std::vector<uint8_t> smooth = run(fxaa.passes[0], step, w, h);
    ASSERT_EQ(smooth.size(), step.size());
    int blended = 0;
    // The input holds just 0 and 255, so a value between 10 and 245 must come from smoothing. More
    // than 8 such pixels are required, while the edge crosses 15 rows.
    for (int i = 0; i < w * h; ++i)
        if (smooth[i * 4] > 10 && smooth[i * 4] < 245) ++blended;
    EXPECT_GT(blended, w / 2) << "edge pixels take in-between values";
    // Pixels far from the edge keep their colour.
    EXPECT_EQ(smooth[(2 * w + 12) * 4], 255);
    // This is x = 2, y = 12 and the check above is x = 12, y = 2, each ten columns from the
    // diagonal.
    EXPECT_EQ(smooth[(12 * w + 2) * 4], 0);
    pfx_chain_free(&bloom);
    pfx_chain_free(&fxaa);
}

}  // namespace
