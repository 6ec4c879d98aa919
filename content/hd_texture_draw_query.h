// The description of one textured draw that the texture-pack session builds
// from the GPU state and hands to the texture packs, which only read it.
#pragma once

#include <cstdint>

struct HdTextureDrawQuery {
    uint16_t page_x;  // texture page x in VRAM words, a multiple of 64
    uint16_t page_y;  // 0 or 256
    uint8_t depth;    // 0 4-bit palette texels, 1 8-bit palette texels, 2 15-bit direct colour
    uint8_t u_min;    // inclusive texel bounds inside the page, after the texture window
    uint8_t u_max;
    uint8_t v_min;
    uint8_t v_max;
    uint16_t clut_x;  // palette position in VRAM words
    uint16_t clut_y;
    const uint16_t* vram;  // the 1024 x 512 words of native VRAM
    uint64_t vram_words;   // words behind `vram` (524288)
};
