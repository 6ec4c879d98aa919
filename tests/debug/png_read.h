#pragma once
// Reads back a PNG written by the program: chunk framing, the zlib stream inflated by
// zlib (an independent decoder), the filter bytes, and the stored-block layout.
#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;         // rows top to bottom, 3 bytes per pixel
    std::vector<uint32_t> block_len;  // the stored deflate blocks' lengths, in order
    std::vector<int> block_final;     // their final flags
};

PngImage png_read_file(const std::string& path);
PngImage png_read_bytes(const std::vector<uint8_t>& bytes);
