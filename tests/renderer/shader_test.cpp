// The textured and pack programs on a 1x VRAM fixture: palette entry 0 is
// transparent, a window with mask 0 clamps to the limits, the first pass
// drops STP texels, and the pack turns white with the mask bit into 0xFFFF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"

namespace {

// Runs the textured and pack programs on a real GL context and reads back 16-bit words to check
// single pixels. Texels and palettes go straight into the raw texture through put_words, past this
// zeroed CPU copy, which only serves to initialise the backend. A TexQuad then becomes six
// vertices, drawn either through the batch or directly when a test must choose the pass. The
// fixture starts a fresh renderer at scale 1 for each test, with a green strip that shows where a
// texel was dropped.
std::vector<uint16_t> g_vram(1024 * 512);

void put_words(int x, int y, const std::vector<uint16_t>& words) {
    g_gl.BindTexture(GL_TEXTURE_2D, s_raw_tex);
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The integer format passes the words unconverted, bit 15 included. Only one row is written,
    // so x plus the word count must stay within 1024.
    g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, (GLsizei)words.size(), 1, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                       words.data());
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
}

struct TexQuad {
    int x, y, w;          // one row of w pixels at (x, y)
    int u0;               // first texel
    // Depth 0 reads four texels per word through the palette at (clx, cly); depth 2 takes the
    // words as colours.
    int tpx, tpy, clx, cly, depth;
    // Inclusive, in the order u low, v low, u high, v high.
    int limits[4];
    // Bits 0-4 hold the x mask and bits 10-14 the x offset, both in units of 8 texels.
    int twin;
};

// Two triangles of one row, raw texture colour, opaque.
void quad_vertices(const TexQuad& q, float* out) {
    const float xs[6] = {(float)q.x, (float)(q.x + q.w), (float)q.x, (float)(q.x + q.w), (float)(q.x + q.w),
                         (float)q.x};
    const float ys[6] = {(float)q.y, (float)q.y, (float)(q.y + 1), (float)q.y, (float)(q.y + 1), (float)(q.y + 1)};
    for (int i = 0; i < 6; ++i) {
        float* v = out + i * TEXV;
        // Slots not set below, such as 18 and 19, must not carry stack garbage into the buffer.
        for (int k = 0; k < TEXV; ++k) v[k] = 0.0f;
        v[0] = xs[i];
        v[1] = ys[i];
        // u advances by one per pixel, so the centre of pixel k lands at u0 + k + 0.5, inside
        // texel u0 + k.
        v[2] = (float)q.u0 + (xs[i] - (float)q.x);
        v[3] = 0.0f;
        v[4] = v[5] = v[6] = 128.0f / 255.0f;
        v[7] = 1.0f;
        v[8] = (float)q.tpx;
        v[9] = (float)q.tpy;
        v[10] = (float)q.clx;
        v[11] = (float)q.cly;
        v[12] = (float)q.depth;
        v[13] = 1.0f;
        for (int k = 0; k < 4; ++k) v[14 + k] = (float)q.limits[k];
        v[20] = (float)q.twin;
    }
}

// Draws the quad with the textured program in one pass (semipass as given).
void draw_direct(const TexQuad& q, int semipass) {
    float verts[6 * TEXV];
    quad_vertices(q, verts);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    g_gl.Viewport(0, 0, 1024, 512);
    g_gl.UseProgram(s_tex_prog);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_raw_tex);
    g_gl.ActiveTexture(GL_TEXTURE1);
    g_gl.BindTexture(GL_TEXTURE_2D, s_raw_tex);
    g_gl.ActiveTexture(GL_TEXTURE2);
    g_gl.BindTexture(GL_TEXTURE_2D, s_up_tex);
    // put_words binds on whichever unit is active, so unit 0 is made current again.
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.Uniform1i(s_tex_u.semipass, semipass);
    g_gl.Uniform1i(s_tex_u.semimode, -1);
    g_gl.Uniform1i(s_tex_u.maskset, 0);
    g_gl.BindVertexArray(s_tex_vao);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_tex_vbo);
    g_gl.BufferData(GL_ARRAY_BUFFER, sizeof verts, verts, GL_STREAM_DRAW);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 6);
    // Uniform values stay with the program, so a later draw would otherwise inherit the first-pass
    // mode.
    g_gl.Uniform1i(s_tex_u.semipass, 0);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Through the textured batch, as the textured path appends.
void draw_batched(const TexQuad& q) {
    float verts[6 * TEXV];
    quad_vertices(q, verts);
    GlTexKey key{};
    key.semi = -1;
    // Only the x half of the window is passed on; the other two entries stay zero. For 1 | 1 << 10
    // both entries set here are 1.
    key.twin[0] = q.twin & 31;
    key.twin[2] = (q.twin >> 10) & 31;
    const uint64_t cls = gl_batch_classify(-1, 0, 0);
    for (int t = 0; t < 2; ++t) {
        float* at = tex_batch_append_triangle(key, cls);
        // The three vertices must be in place before the triangle is ended.
        std::copy(verts + t * 3 * TEXV, verts + (t + 1) * 3 * TEXV, at);
        tex_batch_end_triangle(cls);
    }
    flush_tex_batch_impl();
}

class GlShaders : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        // The backend keeps working from this array, so it has to outlive the renderer.
        GL_BACKEND.init(g_vram.data());
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_mask_bits(0, 0);
        std::string out;
        ASSERT_EQ(gl_test::init_at(1, &out), 1) << out;
        // Covers rows 100-107, which hold the rows the tests draw to.
        fill_segment(0, 100, 64, 8, 0.0f, 1.0f, 0.0f);  // background 0x03E0
    }
    // Also runs after a fatal failure in SetUp, possibly with no renderer started.
    void TearDown() override { gl_renderer_shutdown(); }
};

TEST_F(GlShaders, PaletteEntryZeroIsTransparent) {
    put_words(64, 0, {0x1010});            // 4-bit texels 0, 1, 0, 1
    put_words(0, 256, {0x0000, 0x001F});   // palette: entry 0 zero, entry 1 red
    draw_batched(TexQuad{0, 100, 4, 0, 64, 0, 0, 256, 0, {0, 0, 3, 0}, 0});
    EXPECT_EQ(gl_test::read_surface_words(0, 100, 4, 1), (std::vector<uint16_t>{0x03E0, 0x001F, 0x03E0, 0x001F}));
}

TEST_F(GlShaders, WindowMaskZeroClampsToLimits) {
    put_words(128, 0, {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008});
    // Offset x 1 with mask 0: the limits (texels 0-3) hold, nothing wraps.
    draw_batched(TexQuad{0, 101, 8, 0, 128, 0, 0, 0, 2, {0, 0, 3, 0}, 1 << 10});
    EXPECT_EQ(gl_test::read_surface_words(0, 101, 8, 1),
              (std::vector<uint16_t>{1, 2, 3, 4, 4, 4, 4, 4}));
    // With a mask the window applies: mask x 1 (8 texels), offset x 1 maps
    // texels 0-7 onto 8-15.
    put_words(136, 0, {0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018});
    // Texel 0 becomes (0 & ~8) | 8 = 8, which is word 136. The wide limits 0-255 keep clamping out
    // of the result.
    draw_batched(TexQuad{0, 102, 2, 0, 128, 0, 0, 0, 2, {0, 0, 255, 0}, 1 | 1 << 10});
    EXPECT_EQ(gl_test::read_surface_words(0, 102, 2, 1), (std::vector<uint16_t>{0x11, 0x12}));
}

TEST_F(GlShaders, FirstPassDropsStpTexelsAndZeroAlways) {
    put_words(200, 0, {0x8000, 0x0000});
    const TexQuad q{0, 103, 2, 0, 200, 0, 0, 0, 2, {0, 0, 1, 0}, 0};
    // The first pass has to be checked while the background is intact, since the next draw writes
    // 0x8000 over pixel 0.
    draw_direct(q, 1);
    EXPECT_EQ(gl_test::read_surface_words(0, 103, 2, 1), (std::vector<uint16_t>{0x03E0, 0x03E0}));
    draw_direct(q, 0);
    EXPECT_EQ(gl_test::read_surface_words(0, 103, 2, 1), (std::vector<uint16_t>{0x8000, 0x03E0}));
}

TEST_F(GlShaders, PackTurnsWhiteWithMaskIntoFFFF) {
    struct Case {
        float c, a;
        uint16_t word;
    };
    // 248 / 255 must still pack as full: 248 >> 3 is 31, whereas rounding 30.15 would give 30. 16
    // in all three channels is 0x4210.
    for (Case c : {Case{1.0f, 1.0f, 0xFFFF}, Case{248.0f / 255.0f, 1.0f, 0xFFFF}, Case{1.0f, 0.0f, 0x7FFF},
                   Case{16.0f / 31.0f, 0.0f, 0x4210}}) {
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
        g_gl.Enable(GL_SCISSOR_TEST);
        // Clears obey the scissor, so just the pixel read back later changes.
        g_gl.Scissor(10, 10, 1, 1);
        g_gl.ClearColor(c.c, c.c, c.c, c.a);
        g_gl.Clear(GL_COLOR_BUFFER_BIT);
        g_gl.Disable(GL_SCISSOR_TEST);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_raw_fbo);
        g_gl.Viewport(0, 0, 1024, 512);
        g_gl.UseProgram(s_pack_prog);
        g_gl.Uniform1i(s_pack_u.hr, 0);
        g_gl.Uniform1i(s_pack_u.scale, 1);
        g_gl.ActiveTexture(GL_TEXTURE0);
        g_gl.BindTexture(GL_TEXTURE_2D, s_hr_tex);
        // The draw takes no vertex attributes, but a core profile still requires a bound vertex
        // array.
        g_gl.BindVertexArray(s_empty_vao);
        g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
        uint16_t word = 0;
        g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reads from the framebuffer still bound, so this must come before the unbinding below.
        g_gl.ReadPixels(10, 10, 1, 1, GL_RED_INTEGER, GL_UNSIGNED_SHORT, &word);
        g_gl.BindVertexArray(0);
        g_gl.UseProgram(0);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        EXPECT_EQ(word, c.word) << c.c << " " << c.a;
    }
}

}  // namespace
