/*
 * Compares each picture with a kept copy and returns one span of rows covering all differences.
 * The copy is updated before the caller uploads, so a returned span must really be sent or copy
 * and texture drift apart.
 */
#include "host/present/texture_upload.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

std::vector<uint32_t> s_kept;  // the picture the texture holds in rows 0..h-1
uint64_t s_generation = 0;
int s_w = 0, s_h = 0;
bool s_valid = false;
bool s_padded = false;  // row h of the texture is black, w pixels wide

}  // namespace

TextureUploadBand texture_upload_band(uint64_t texture_generation, const uint32_t* pixels, int w, int h) {
    if (!pixels || w <= 0 || h <= 0) {
        // An unusable picture also drops the copy, so the next good one is sent whole.
        s_valid = false;
        return {0, 0};
    }
    const std::size_t row = (std::size_t)w;
    if (!s_valid || texture_generation != s_generation || w != s_w || h != s_h) {
        s_kept.assign(pixels, pixels + row * h);
        s_generation = texture_generation;
        s_w = w;
        s_h = h;
        s_valid = true;
        // The black row's place and width follow the picture size, so it has to be written again.
        s_padded = false;
        return {0, h};
    }
    const std::size_t bytes = row * sizeof(uint32_t);
    auto same = [&](int y) { return std::memcmp(pixels + row * y, s_kept.data() + row * y, bytes) == 0; };
    int first = 0;
    while (first < h && same(first)) ++first;
    if (first == h) return {0, 0};
    int last = h - 1;
    while (last > first && same(last)) --last;
    // Unchanged rows between two changes are included: changes in rows 3 and 10 give first 3,
    // count 8.
    const int count = last - first + 1;
    std::memcpy(s_kept.data() + row * first, pixels + row * first, bytes * count);
    return {first, count};
}

bool texture_upload_pad_needed() {
    if (!s_valid || s_padded) return false;
    s_padded = true;
    return true;
}

void texture_upload_reset() {
    s_valid = false;
    s_padded = false;
    s_kept.clear();
    s_kept.shrink_to_fit();
}
