/*
 * Decodes 8-bit RGB PNGs and records how their deflate stream is cut into blocks. Chunks are
 * checked and their IDAT data joined first, then the block headers are walked, and last zlib
 * inflates the same bytes into rows. Every early return leaves ok false, though the size, block
 * lists or some pixels may already be filled, so callers must test ok first.
 */
#include "png_read.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace {
uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
}  // namespace

PngImage png_read_bytes(const std::vector<uint8_t>& b) {
    PngImage img;
    static const uint8_t sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 8 || !std::equal(sig, sig + 8, b.begin())) return img;
    std::vector<uint8_t> z;
    bool end = false;
    // Twelve bytes are a chunk's length, type and CRC, so an empty chunk still fits.
    for (size_t at = 8; at + 12 <= b.size() && !end;) {
        const uint32_t len = be32(&b[at]);
        if (at + 12 + (size_t)len > b.size()) return img;
        const std::string type(b.begin() + (long)at + 4, b.begin() + (long)at + 8);
        const uint8_t* data = &b[at + 8];
        // The CRC covers type and data, not the length.
        if (crc32(crc32(0, &b[at + 4], 4), data, len) != be32(data + len)) return img;
        if (type == "IHDR" && len == 13) {
            img.width = (int)be32(data);
            img.height = (int)be32(data + 4);
            if (data[8] != 8 || data[9] != 2) return img;
        } else if (type == "IDAT") {
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            end = true;
        }
        at += 12 + len;
    }
    if (!end || img.width <= 0 || img.height <= 0) return img;
    // The stored blocks' layout.
    for (size_t at = 2; at + 5 <= z.size();) {
        const int final_flag = z[at] & 1;
        const uint32_t len = (uint32_t)z[at + 1] | (uint32_t)z[at + 2] << 8;
        img.block_len.push_back(len);
        img.block_final.push_back(final_flag);
        at += 5 + len;
        if (final_flag) break;
    }
    // One filter byte leads each row: width 3 gives 10 bytes.
    const size_t row = (size_t)img.width * 3 + 1;
    std::vector<uint8_t> raw(row * (size_t)img.height);
    uLongf got = (uLongf)raw.size();
    // Too much data makes zlib fail; too little shows in got.
    if (uncompress(raw.data(), &got, z.data(), (uLong)z.size()) != Z_OK || got != raw.size()) return img;
    img.rgb.resize((size_t)img.width * img.height * 3);
    for (int y = 0; y < img.height; ++y) {
        // Only filter 0 is accepted, so rows are copied unchanged.
        if (raw[row * (size_t)y] != 0) return img;
        std::copy(raw.begin() + (long)(row * (size_t)y + 1), raw.begin() + (long)(row * (size_t)(y + 1)),
                  img.rgb.begin() + (long)((size_t)y * img.width * 3));
    }
    img.ok = true;
    return img;
}

PngImage png_read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return PngImage{};
    return png_read_bytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}
