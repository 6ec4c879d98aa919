// Helpers of the content tests: a scratch folder per test, a VRAM array,
// image fixtures made with stb_image_write and libwebp, and texture keys.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/duck_texture_pack.h"

namespace content_test {

namespace fs = std::filesystem;

// A fresh folder under the test binary folder, removed afterwards.
class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    fs::path dir;
};

void write_file(const fs::path& path, const std::string& bytes);
std::string read_file(const fs::path& path);

// Encoded images of `w` x `h` RGBA pixels (pixel i = colour pattern).
std::vector<uint8_t> rgba_pattern(int w, int h);
std::string encode_png(int w, int h, const std::vector<uint8_t>& rgba);
std::string encode_jpeg(int w, int h, const std::vector<uint8_t>& rgba);
std::string encode_webp(int w, int h, const std::vector<uint8_t>& rgba);
// A PNG of colour type 6 with an empty IDAT: enough for the header probe.
std::string png_header_only(uint32_t w, uint32_t h);
// A PNG of w x h pixels (red = x * 16, green = y * 16, blue 0x5A, opaque)
// with about `bytes` bytes of compressed zeros that inflate some 160 times:
// in the image data's own stream after the rows, or as zTXt chunks before or
// after the image data; or with `bytes` bytes of empty deflate blocks (each
// with codes of its own) in the image data's stream ahead of the rows (which
// then are compressed).
enum class PngBomb { data_after_rows, text_before_rows, text_after_rows, empty_blocks_before_rows };
std::string png_with_deflate_bomb(uint32_t w, uint32_t h, PngBomb where, size_t bytes);
// A PNG of w x h RGBA pixels (png_laid_out_pixel) whose image data is laid
// out as asked: Adam7-interlaced or not, deflated (or stored) with an empty
// stored block after every row or not, with `empty_blocks` bytes of empty
// deflate blocks (each with codes of its own) ahead of the rows or after the
// row numbered `empty_after_row` (counted over every pass) or some after every
// row, and cut into IDAT
// chunks of `chunk` bytes. `filler_at` gets the file offset of those blocks.
struct PngLayout {
    uint32_t w = 16, h = 16;
    bool noise = false;  // pixels that do not compress; else a gradient
    bool interlaced = false;
    bool stored = false;
    bool flush_every_row = false;
    size_t chunk = 1 << 20;
    size_t empty_blocks = 0;
    int64_t empty_after_row = -1;  // -1: ahead of the rows
    size_t empty_after_every_row = 0;  // bytes of empty blocks after each row besides
};
std::string png_laid_out(const PngLayout& layout, size_t* filler_at = nullptr);
std::array<uint8_t, 4> png_laid_out_pixel(const PngLayout& layout, uint32_t x, uint32_t y);
// A lossless WebP header only (VP8L), and an animated WebP header (VP8X).
std::string webp_header_only(uint32_t w, uint32_t h);
std::string webp_animated_header(uint32_t w, uint32_t h);

// A VRAM array of 1024 x 512 words.
struct Vram {
    std::vector<uint16_t> words = std::vector<uint16_t>(524288, 0);
    uint16_t& at(unsigned x, unsigned y) { return words[static_cast<size_t>(y) * 1024 + x]; }
    const uint16_t* data() const { return words.data(); }
    size_t size() const { return words.size(); }
};

// A texture-upload or texture-page key with the given geometry.
DuckTextureKey make_key(uint8_t kind, uint8_t format, uint64_t hash, uint64_t palette_hash, unsigned sw, unsigned sh,
                        unsigned ox, unsigned oy, unsigned w, unsigned h, unsigned pmin = 0, unsigned pmax = 0,
                        bool semi = false);
std::string key_stem(const DuckTextureKey& key);

// Opens a pack or fails the test.
DuckTexturePack* open_pack(const fs::path& root);

HdTextureDrawQuery make_query(const Vram& vram, unsigned page_x, unsigned page_y, unsigned depth, unsigned u0,
                              unsigned u1, unsigned v0, unsigned v1, unsigned clut_x = 0, unsigned clut_y = 0);

}  // namespace content_test
