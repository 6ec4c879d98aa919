// 60 FPS smoothing and frame blend (see present_smoothing.h).
#include "host/present/present_smoothing.h"
#include "host/startup/startup_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Read by smooth_60_present on each call, so switching it off also drops the kept picture there.
bool g_smooth_60fps = false;
Smooth60State g_smooth_60_state;

namespace {

// The low bit of each channel is dropped before the sum, so no channel carries into the next: 0xFF
// mixed with 0xFF gives 0xFE. Alpha comes out opaque.
inline uint32_t half_mix(uint32_t a, uint32_t b) {
    return 0xFF000000u | (((a >> 1) & 0x7F7F7Fu) + ((b >> 1) & 0x7F7F7Fu));
}

uint32_t prev_buf[327680];
uint32_t prev_px = 0;
// -1 means the environment has not been read yet.
int blend_cfg = -1;

}  // namespace

void smooth_60_reset() {
    Smooth60State& s = g_smooth_60_state;
    s.prev.clear();
    s.hash = 0;
    s.width = s.height = 0;
    s.valid = false;
    s.prev_repeat = false;
}

void smooth_60_present(uint32_t* pixels, uint32_t width, uint32_t height, bool allow) {
    Smooth60State& s = g_smooth_60_state;
    if (!pixels || !allow || !g_smooth_60fps) {
        // Dropping the history here keeps a later frame from being blended with a picture from
        // before the pause.
        if (s.valid) smooth_60_reset();
        return;
    }
    const uint64_t n = (uint64_t)width * height;
    if (n == 0) {
        smooth_60_reset();
        return;
    }
    // About 4096 pixels are sampled: 320x240 gives 76800 / 4096 = 18, so every 18th pixel.
    const uint64_t step = n / 4096 > 1 ? n / 4096 : 1;
    uint64_t h = 0x14650FB0739D0383ull;
    for (uint64_t i = 0; i < n; i += step) h = (h ^ pixels[i]) * 0x100000001B3ull;
    h = (h ^ n) * 0x100000001B3ull;
    if (!s.valid || s.width != width || s.height != height) {
        s.prev.assign(pixels, pixels + n);
        s.hash = h;
        s.width = width;
        s.height = height;
        s.valid = true;
        s.prev_repeat = false;
        return;
    }
    // The hash covers sampled pixels alone, so equal hashes still need the full compare.
    if (h == s.hash && std::memcmp(pixels, s.prev.data(), n * 4) == 0) {
        s.prev_repeat = true;
        return;
    }
    // Two new pictures in a row mean motion at full rate, which is shown unblended. In the
    // sequence A A B B, the second A sets prev_repeat and the first B is blended.
    if (!s.prev_repeat) {
        s.hash = h;
        s.prev.assign(pixels, pixels + n);
        return;
    }
    s.prev_repeat = false;
    s.hash = h;
    // Scene cut: most sampled pixels changed a lot; a cut is not blended.
    uint64_t samples = 0, big = 0, sum = 0;
    for (uint64_t i = 0; i < n; i += step) {
        const uint32_t a = pixels[i], b = s.prev[i];
        uint32_t d = 0;
        for (int sh = 0; sh < 24; sh += 8) {
            const int x = (int)((a >> sh) & 0xFF) - (int)((b >> sh) & 0xFF);
            d += (uint32_t)(x < 0 ? -x : x);
        }
        ++samples;
        big += d >= 321;
        sum += d;
    }
    // A cut needs over three quarters of the samples to differ by 321 or more, and an average
    // above 360 of the possible 765.
    if (big * 4 > samples * 3 && sum > 360 * samples) {
        s.prev.assign(pixels, pixels + n);
        return;
    }
    if (!s.announced) {
        std::printf("quillomar: 60 FPS smoothing active (guest timing preserved)\n");
        std::fflush(stdout);
        s.announced = true;
    }
    for (uint64_t i = 0; i < n; ++i) {
        const uint32_t cur = pixels[i];
        pixels[i] = half_mix(cur, s.prev[i]);
        // The unblended picture is kept, so its repeat compares equal and blends do not pile up.
        s.prev[i] = cur;
    }
}

bool frame_blend_configured() {
    if (blend_cfg < 0) {
        const char* v = std::getenv("PSX_FRAME_BLEND");
        blend_cfg = (v && v[0] == '1') ? 1 : 0;
    }
    return blend_cfg == 1;
}

bool frame_blend_apply(uint32_t* pixels, uint32_t n, bool enabled) {
    if (!enabled || !pixels || n > 327680) return false;
    if (n == prev_px) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t cur = pixels[i];
            pixels[i] = half_mix(cur, prev_buf[i]);
            prev_buf[i] = cur;
        }
        return true;
    }
    // With no earlier picture of this pixel count, the picture is stored and shown as it is.
    std::memcpy(prev_buf, pixels, (std::size_t)n * 4);
    prev_px = n;
    return false;
}

void frame_blend_reset() { prev_px = 0; }
