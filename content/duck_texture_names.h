// DuckStation-format texture names: the key record, its text form (the file
// name stem), the parser and formatter with their shared validity rule, the
// accepted image extensions, and XXH3-64 hashing of VRAM words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

struct DuckTextureKey {
    uint64_t hash;            // XXH3-64 of the source VRAM rectangle
    uint64_t palette_hash;    // XXH3-64 of the palette words (P4/P8), 0 for C16
    uint16_t source_width;    // hashed rectangle in VRAM words, 1..1024
    uint16_t source_height;   // rows, 1..512
    uint16_t offset_x;        // replaced area inside the source, in texels
    uint16_t offset_y;        // rows
    uint16_t width;           // texels
    uint16_t height;          // rows
    uint8_t kind;             // 0 "texupload", 1 "texpage"
    uint8_t format;           // 0 P4, 1 P8, 2 C16
    uint8_t semi_transparent; // the "ST" mark
    uint8_t palette_min;
    uint8_t palette_max;
};

constexpr std::size_t kDuckStemBufferSize = 192;
constexpr std::size_t kDuckVramWords = 524288;

// 1 with *out set when `name` is a valid texture name (stem with an optional
// image extension); 0 otherwise, *out untouched.
int duck_texture_parse_name(const char* name, DuckTextureKey* out);
// 1 when the key is valid and its whole stem fits in `size` bytes.
int duck_texture_format_name(const DuckTextureKey* key, char* buffer, size_t size);
// The stem of a key, or "" for an invalid key.
std::string stem(const DuckTextureKey& key);
// The validity rule the parser and the formatter share.
bool valid_key(const DuckTextureKey& key);
// True for ".png", ".jpg", ".jpeg" and ".webp" in any ASCII letter case.
bool image_extension(const std::filesystem::path& path);

// XXH3-64 (seed 0) of the words as little-endian bytes; 0 for more than the
// whole of VRAM or null words with a non-zero count.
uint64_t duck_texture_hash_words_le(const uint16_t* words, size_t count);
// XXH3-64 of a VRAM rectangle, row by row; 0 for a rectangle outside VRAM.
uint64_t duck_texture_hash_rect(const uint16_t* vram, size_t vram_words, unsigned x, unsigned y, unsigned width,
                                unsigned height);
// Texels per VRAM word as a shift (2 P4, 1 P8, 0 C16).
inline unsigned duck_texel_shift(unsigned format) { return format == 0 ? 2u : format == 1 ? 1u : 0u; }
