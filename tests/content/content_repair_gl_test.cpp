// A 16-bit replacement through the OpenGL renderer: the session decodes it
// with its stored values, so the renderer's VRAM surface shows the same words
// as its 8-bit twin would, not lighter ones.
#include <png.h>

#include "tests/content/gl_replaced_fixture.h"

using namespace content_test;

namespace {

// A 16-bit RGBA PNG whose samples are the 8-bit ones times 257 (the same value
// on the 16-bit scale), with a gAMA chunk of 1.0 as image editors write it.
std::string encode_png16(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 16, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_gAMA(png, info, 1.0);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w) * 8);
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w * 4; ++i) row[size_t(i) * 2] = row[size_t(i) * 2 + 1] = rgba[size_t(y) * w * 4 + i];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST_F(GlReplaced, SixteenBitReplacementShowsItsStoredColours) {
    std::vector<uint16_t> tex(256);
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) tex[size_t(v) * 16 + u] = uint16_t(0x0842 * ((u * v) % 5) + 3);
    const uint32_t crc = hd_texture_crc32_words_le(tex.data(), tex.size());
    const std::string file = encode_png16(64, 64, block_image(16, 16, 4));
    ASSERT_FALSE(file.empty());
    write_file(dir / (hex(crc) + "-0.png"), file);
    ASSERT_EQ(configure(dir), 1) << error;
    gr_vram_transfer_in(640, 0, 16, 16, tex.data());

    const int tpage = 10 | (2 << 7);
    ASSERT_TRUE(draw_until_applied(100, 100, 16, 16, 0, 0, tpage)) << "matched " << diag().matched_draws;
    gl_renderer_sync_cpu();
    const std::vector<uint16_t> surface = read_words(100, 100, 16, 16);
    ASSERT_EQ(surface.size(), 256u);
    int wrong = 0;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u) {
            const uint16_t got = surface[size_t(v) * 16 + u] & 0x7FFF;
            if (got != replaced_word(u, v, 4) && wrong++ == 0)
                ADD_FAILURE() << "texel " << u << "," << v << ": " << std::hex << got << " want "
                              << replaced_word(u, v, 4);
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
