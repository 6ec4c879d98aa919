// Replaced draws through the OpenGL renderer (Mesa's llvmpipe under the X
// server the test command starts): a texture uploaded through the GPU's VRAM
// transfer, a pack that replaces it, the textured sprite drawn until the
// replacement is decoded, and the renderer's VRAM surface read back as
// console words. Replacements are made of 4 x 4 blocks of exact 5-bit colours,
// so every texel of the sprite has one known word.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/duck_texture_names.h"
#include "content/gpu_hd_textures.h"
#include "content/hd_texture_pack.h"
#include "gpu/gr_backend.h"
#include "renderer/gl/gl_backend.h"
#include "tests/content/content_test_util.h"
#include "tests/renderer/gl_fixture.h"

void gl_renderer_shutdown();
void gl_renderer_sync_cpu();
int gl_renderer_restage_vram_after_savestate();
void gl_renderer_set_dithering(int mode);
int gl_renderer_read_display_hires(int x, int y, int w, int h, uint32_t* dst, int capacity_texels, int* out_w,
                                   int* out_h);

using namespace content_test;

namespace {

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%x", v);
    return b;
}

// The 5-bit colour a replacement gives texel (u, v): never the texture's own.
uint16_t replaced_word(int u, int v, int salt) {
    return uint16_t(((u * 3 + salt) & 31) | (((v * 5 + 7) & 31) << 5) | (((u + v + salt) & 31) << 10));
}

uint8_t expand5(unsigned c) { return uint8_t(c << 3 | c >> 2); }

// A replacement of `texels_u` x `texels_v` texels, each a 4 x 4 block of
// replaced_word(u, v, salt) in full 8-bit channels.
std::vector<uint8_t> block_image(int texels_u, int texels_v, int salt) {
    const int w = texels_u * 4, h = texels_v * 4;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t c = replaced_word(x / 4, y / 4, salt);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = expand5(c & 31);
            p[1] = expand5((c >> 5) & 31);
            p[2] = expand5((c >> 10) & 31);
            p[3] = 255;
        }
    return px;
}

// The renderer's VRAM surface (scale 1) as 15-bit words, through its own
// readback, which first draws every batched primitive.
std::vector<uint16_t> read_words(int x, int y, int w, int h) {
    std::vector<uint32_t> argb(size_t(w) * h);
    int got_w = 0, got_h = 0;
    if (gl_renderer_read_display_hires(x, y, w, h, argb.data(), int(argb.size()), &got_w, &got_h) != w * h) return {};
    std::vector<uint16_t> words(argb.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t c = argb[i];
        words[i] = uint16_t(((c >> 16 & 255) >> 3) | ((c >> 8 & 255) >> 3) << 5 | ((c & 255) >> 3) << 10);
    }
    return words;
}

class GlReplaced : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_NE(gl_test::hidden_window(), nullptr) << "no display";
        gr_set_backend(1);
        ASSERT_EQ(gr_backend(), 1);
        gr_init(vram.data());
        gl_renderer_set_dithering(0);
        std::string out;
        ASSERT_EQ(gl_test::init_at(1, &out), 1) << out;
        gl_renderer_restage_vram_after_savestate();
        gr_set_draw_area(0, 0, 1023, 511);
        gr_set_draw_offset(0, 0);
        gr_set_mask_bits(0, 0);
        gr_set_semi_transparency(0, 0);
        gr_set_texture_window(0);
        gr_set_color_modulation(128, 128, 128, 1);  // raw texels
        gr_set_texture_filter(0);
        running = true;
    }
    void TearDown() override {
        gpu_hd_textures_shutdown();
        if (running) gl_renderer_shutdown();
        gr_set_backend(0);
        ScratchDir::TearDown();
    }
    int configure(const fs::path& root) {
        error[0] = '\0';
        return gpu_hd_textures_configure(root.string().c_str(), 1, 0, error, sizeof error);
    }
    GpuHdTexturesDiag diag() {
        GpuHdTexturesDiag d{};
        gpu_hd_textures_get_diag(&d);
        return d;
    }
    // Draws the sprite until a draw is replaced (the first ones queue the
    // decode and draw the VRAM texels); bounded to five seconds.
    bool draw_until_applied(int x, int y, int w, int h, int clut_x, int clut_y, int tpage) {
        for (int i = 0; i < 500; ++i) {
            const uint64_t before = diag().applied_draws;
            gr_draw_textured_rect(x, y, w, h, 0, 0, clut_x, clut_y, tpage);
            if (diag().applied_draws > before) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::vector<uint16_t> vram = std::vector<uint16_t>(524288, 0);
    bool running = false;
    char error[512];
};

TEST_F(GlReplaced, HashNamedReplacementReachesTheVramSurface) {
    // A 16 x 16 15-bit texture at (640, 0), uploaded through the GPU's transfer.
    std::vector<uint16_t> tex(256);
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) tex[size_t(v) * 16 + u] = uint16_t(0x0421 * ((u + v) % 8) + 1);
    const uint32_t crc = hd_texture_crc32_words_le(tex.data(), tex.size());
    write_file(dir / (hex(crc) + "-0.png"), encode_png(64, 64, block_image(16, 16, 0)));
    ASSERT_EQ(configure(dir), 1) << error;
    EXPECT_EQ(diag().replacement_count, 1u);
    gr_vram_transfer_in(640, 0, 16, 16, tex.data());

    const int tpage = 10 | (2 << 7);
    ASSERT_TRUE(draw_until_applied(100, 100, 16, 16, 0, 0, tpage)) << "matched " << diag().matched_draws;
    EXPECT_EQ(diag().gl_uploads, 1u);
    gl_renderer_sync_cpu();

    const std::vector<uint16_t> surface = read_words(100, 100, 16, 16);
    ASSERT_EQ(surface.size(), 256u);
    int wrong = 0;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) {
            const uint16_t got = surface[size_t(v) * 16 + u] & 0x7FFF;
            if (got != replaced_word(u, v, 0) && wrong++ == 0)
                ADD_FAILURE() << "texel " << u << "," << v << ": " << std::hex << got << " want "
                              << replaced_word(u, v, 0);
        }
    EXPECT_EQ(wrong, 0);
    // The CPU copy keeps the console's own picture of the draw: the texels.
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u)
            ASSERT_EQ(vram[size_t(100 + v) * 1024 + 100 + u], tex[size_t(v) * 16 + u]) << u << "," << v;
}

TEST_F(GlReplaced, ComposedImageIsUploadedOnceAndDrawnFromTheCache) {
    // A 4-bit draw over u 0..63 of page x 64 whose halves are two uploads of
    // 8 x 16 words, each replaced by its own block image (4x scale).
    // The names are computed on a scratch copy laid out as the uploads will be.
    Vram scratch;
    std::vector<uint16_t> palette_words(16), half(8 * 16), other(8 * 16);
    for (int i = 0; i < 16; ++i) palette_words[i] = uint16_t(0x0842 * (i % 4) + 1);
    for (size_t i = 0; i < half.size(); ++i) {
        half[i] = uint16_t(i * 0x1111u);
        other[i] = uint16_t(half[i] ^ 0x2222u);
    }
    for (int i = 0; i < 16; ++i) scratch.at(i, 480) = palette_words[i];
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 8; ++u) {
            scratch.at(64 + u, v) = half[size_t(v) * 8 + u];
            scratch.at(72 + u, v) = other[size_t(v) * 8 + u];
        }
    const uint64_t palette = duck_texture_hash_words_le(palette_words.data(), 16);
    const uint64_t hash = duck_texture_hash_rect(scratch.words.data(), scratch.words.size(), 64, 0, 8, 16);
    const uint64_t other_hash = duck_texture_hash_rect(scratch.words.data(), scratch.words.size(), 72, 0, 8, 16);
    fs::create_directories(dir / "replacements");
    const DuckTextureKey lk = make_key(0, 0, hash, palette, 8, 16, 0, 0, 32, 16, 0, 15);
    const DuckTextureKey rk = make_key(0, 0, other_hash, palette, 8, 16, 0, 0, 32, 16, 0, 15);
    write_file(dir / "replacements" / (key_stem(lk) + ".png"), encode_png(128, 64, block_image(32, 16, 0)));
    write_file(dir / "replacements" / (key_stem(rk) + ".png"), encode_png(128, 64, block_image(32, 16, 9)));
    ASSERT_EQ(configure(dir), 1) << error;
    gr_vram_transfer_in(0, 480, 16, 1, palette_words.data());
    gr_vram_transfer_in(64, 0, 8, 16, half.data());
    gr_vram_transfer_in(72, 0, 8, 16, other.data());

    // Drawn until both parts are in the composition (a partial one first
    // shows the texels on the half not decoded yet).
    const int tpage = 1;
    std::vector<uint16_t> surface;
    bool whole = false;
    for (int i = 0; i < 500 && !whole; ++i) {
        gr_draw_textured_rect(100, 200, 64, 16, 0, 0, 0, 480, tpage);
        surface = read_words(100, 200, 64, 16);
        whole = surface.size() == 1024u && (surface[0] & 0x7FFF) == replaced_word(0, 0, 0) && (surface[32] & 0x7FFF) == replaced_word(0, 0, 9);
        if (!whole) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(whole) << "builds " << diag().composition_builds;
    const GpuHdTexturesDiag first = diag();
    EXPECT_EQ(first.gl_uploads, first.composition_builds) << "each composition uploaded once";

    // The same draw again: the session finds the composition, the renderer
    // its texture; nothing is built or uploaded.
    gr_draw_textured_rect(100, 300, 64, 16, 0, 0, 0, 480, tpage);
    const GpuHdTexturesDiag again = diag();
    EXPECT_EQ(again.composition_builds, first.composition_builds);
    EXPECT_EQ(again.gl_uploads, first.gl_uploads);
    const uint64_t applied = again.applied_draws - first.applied_draws;  // one per triangle of the sprite
    EXPECT_GE(applied, 1u);
    EXPECT_EQ(again.composition_hits - first.composition_hits, applied);
    gl_renderer_sync_cpu();
    surface = read_words(100, 300, 64, 16);
    ASSERT_EQ(surface.size(), 1024u);
    int wrong = 0;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 64; ++u) {
            const uint16_t want = u < 32 ? replaced_word(u, v, 0) : replaced_word(u - 32, v, 9);
            const uint16_t got = surface[size_t(v) * 64 + u] & 0x7FFF;
            if (got != want && wrong++ == 0)
                ADD_FAILURE() << "texel " << u << "," << v << ": " << std::hex << got << " want " << want;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
