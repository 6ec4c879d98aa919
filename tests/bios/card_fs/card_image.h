// A small memory-card image writer: 131072 bytes, frames of 128 bytes, the
// header frame, directory frames 1-15 and broken-sector frames 16-35 with
// their XOR checksums.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace card_image {

using Image = std::vector<uint8_t>;

inline void seal(Image& img, uint32_t frame) {
    uint8_t x = 0;
    for (int i = 0; i < 127; ++i) x ^= img[frame * 128 + i];
    img[frame * 128 + 127] = x;
}

// A formatted card: "MC", 15 free entries, 20 free list words.
inline Image formatted() {
    Image img(131072, 0);
    img[0] = 0x4D;
    img[1] = 0x43;
    seal(img, 0);
    for (uint32_t n = 1; n <= 15; ++n) {
        img[n * 128] = 0xA0;
        img[n * 128 + 8] = img[n * 128 + 9] = 0xFF;
        seal(img, n);
    }
    for (uint32_t f = 16; f < 36; ++f) {
        std::memset(&img[f * 128], 0xFF, 4);
        seal(img, f);
    }
    return img;
}

inline void put32(Image& img, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) img[at + i] = (uint8_t)(v >> (8 * i));
}

// Directory entry e (frame e + 1), sealed.
inline void entry(Image& img, uint32_t e, uint32_t state, int32_t size, int16_t link, const std::string& name) {
    const uint32_t at = (e + 1) * 128;
    std::memset(&img[at], 0, 127);
    put32(img, at, state);
    put32(img, at + 4, (uint32_t)size);
    img[at + 8] = (uint8_t)link;
    img[at + 9] = (uint8_t)((uint16_t)link >> 8);
    std::memcpy(&img[at + 10], name.data(), name.size() < 20 ? name.size() : 20);
    seal(img, e + 1);
}

// Broken-sector word j (frame 16 + j), sealed.
inline void broken(Image& img, uint32_t j, uint32_t frame) {
    put32(img, (16 + j) * 128, frame);
    seal(img, 16 + j);
}

}  // namespace card_image
