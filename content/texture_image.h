// Replacement texture images: a header probe that decides, before any pixel
// is decoded, whether a file in memory is an accepted image (PNG, JPEG or a
// still WebP) that fits the memory limits, and the decode to 8-bit RGBA.
// Every refusal is one fixed sentence in `error`; nothing throws.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct TextureImageProbe {
    uint32_t width;
    uint32_t height;
    uint32_t kind;  // 0 PNG, 1 JPEG, 2 WebP
};

struct DecodedTextureImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom, R G B A
};

constexpr uint64_t kTextureImageMaxEncodedBytes = 67108864;
constexpr uint32_t kTextureImageMaxSide = 8192;
constexpr uint64_t kTextureImageMaxPixels = 16777216;

// Zeroes `probe` and empties `error` first; true with `probe` filled, or false
// with the message in `error`.
bool texture_image_probe(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, TextureImageProbe& probe,
                         std::string& error);
// Resets `image` first; true with `image` filled, or false with `image` empty
// and the message in `error`. The probe always runs first. A PNG or JPEG
// decode looks at `cancel` (when given) between rows and pieces of input and
// gives up once another thread sets it (a pack's worker told to stop), failing
// as a broken payload; a cancel set while a row is decoded is seen before the
// next row.
bool texture_image_decode(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, DecodedTextureImage& image,
                          std::string& error, const std::atomic<bool>* cancel = nullptr);

// Called on the decoding thread after each row of a PNG or JPEG decode is in
// place (the row's number; every pass of an interlaced PNG counts its rows
// again); null (the default) calls nothing. For tests that act at a known row.
void texture_image_set_row_observer(void (*observer)(uint32_t row));
