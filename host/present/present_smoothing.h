// 60 FPS smoothing (the first new frame after a repeated one is shown blended
// with its predecessor, so 30 fps motion reads as 60) and the optional frame
// blend of consecutive pictures. Both work on packed 0xAARRGGBB pixels.
#pragma once

#include <cstdint>
#include <vector>

struct Smooth60State {
    std::vector<uint32_t> prev;
    uint64_t hash = 0;
    uint32_t width = 0, height = 0;
    bool valid = false;
    bool prev_repeat = false;
    bool announced = false;
};

extern bool g_smooth_60fps;
extern Smooth60State g_smooth_60_state;

void smooth_60_reset();
void smooth_60_present(uint32_t* pixels, uint32_t width, uint32_t height, bool allow);

// Frame blend of PSX_FRAME_BLEND: with `enabled`, blends `pixels` (n of them,
// at most 327680) with the previous picture of the same size and keeps the
// current one for the next frame. Returns true when blended.
bool frame_blend_apply(uint32_t* pixels, uint32_t n, bool enabled);
// Whether PSX_FRAME_BLEND (read once) turns the blend on.
bool frame_blend_configured();
void frame_blend_reset();
