// Software presentation's own records: the present ring (one record per
// presented or blank frame, for diagnostics) and the 24-bit display staging
// with its FMV cut-over blanking.
#pragma once

#include <cstdint>

#include "gpu/gpu_display.h"
#include "platform/sdl3/sdl3_render.h"

enum PresentKind : uint8_t { PRESENT_BLANK = 0, PRESENT_NATIVE43 = 1, PRESENT_WIDE = 2, PRESENT_CANONICAL = 3 };

struct PresentRingRecord {
    uint32_t frame;          // low 32 bits of the frame counter
    uint16_t width;          // display width
    uint16_t height;         // rows presented
    uint16_t present_width;  // width presented (0 for blank)
    uint16_t wide_margin;    // native-widescreen margin in pixels
    uint8_t kind;            // PresentKind
    uint8_t wide_fallback;   // a wide render failed and the frame fell back to canonical
    uint8_t ws_game_mode;
    uint8_t native43;        // the GPU core's native-4:3 present flag
    int32_t frames_since_tag;
    uint16_t gte_verts;
    uint16_t overhead;
    uint8_t backdrop_recent;
    uint8_t pad[3];
};
static_assert(sizeof(PresentRingRecord) == 28, "the ring's record is 28 bytes");

constexpr uint32_t kPresentRingSize = 4096;

// Writes the next record (with the widescreen tracker's values) and returns
// it, so the caller can patch kind, wide_fallback and present_width.
PresentRingRecord* present_ring_commit(int kind, int width, int height, int present_width);
uint64_t present_ring_total();
// The record of the given running index while it is still in the ring.
bool present_ring_get(uint64_t index, PresentRingRecord* out);
void present_ring_reset();

// Once per presented or blank frame: counts the frames to blank when a new
// 24-bit movie starts after a gap in MDEC activity.
void depth24_cutover_tick(bool depth24);
// The 24-bit display into `pixels` (stride pixels a row, the full frame
// height): black, the visible rows converted, the first two frames of a new
// movie black again, and the trailing margin's garbage columns black.
void depth24_stage_scanout(const GpuDisplayInfo* d, uint32_t* pixels, int stride);
void depth24_cutover_reset();
// After a savestate load: no frames left to blank, and a display already in
// 24-bit counts as a movie that continues (no gap, MDEC seen).
void depth24_cutover_after_load(bool depth24);
// After a rewind snapshot: no frames left to blank; and, while a movie plays,
// no gap seen, with `mdec_recent` as the last MDEC mark.
void depth24_cutover_clear_blank();
void depth24_cutover_continue_movie(bool mdec_recent);
int32_t depth24_cutover_blank_left();

// The source and destination of the last SDL present, kept for re-presenting
// it (the netplay hold and the pause present).
extern sdl3::SDL_Rect s_sw_hold_src;
extern sdl3::SDL_Rect s_sw_hold_dst;
extern bool s_sw_hold_valid;
// Copies `texture` into the renderer: the integer rectangles become float
// ones; a missing rectangle stays missing (the whole texture or target).
bool psx_sdl_render_copy(SDL_Renderer* renderer, SDL_Texture* texture, const sdl3::SDL_Rect* src,
                         const sdl3::SDL_Rect* dst);
