// Replaced draws through the OpenGL renderer (Mesa's llvmpipe under the X
// server the test command starts): a texture uploaded through the GPU's VRAM
// transfer, a pack that replaces it, the textured sprite drawn until the
// replacement is decoded, and the renderer's VRAM surface read back as
// console words. Replacements are made of 4 x 4 blocks of exact 5-bit colours,
// so every texel of the sprite has one known word.
#include "tests/content/gl_replaced_fixture.h"

using namespace content_test;

namespace {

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
