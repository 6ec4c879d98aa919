// Software presentation's own records: the present ring (one record per
// presented or blank frame, for diagnostics) and the 24-bit display staging
// with its FMV cut-over blanking.
#pragma once

#include <cstdint>

#include "gpu/gpu_display.h"
#include "platform/sdl3/sdl3_render.h"
#include "trace/host_records.h"

// PresentKind and PresentRingRecord: trace/host_records.h (the debug commands read the ring).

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
