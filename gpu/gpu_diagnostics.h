// Getters for the debug command server and the diagnostics: command counters,
// the drawing environment, single VRAM pixels, the transfer histories, the
// perspective texture-correction switch and the shaded-quad capture.
#pragma once

#include <cstdint>

uint64_t gpu_get_gp0_count();
void gpu_get_gp0_stats(uint64_t* nop, uint64_t* fill, uint64_t* draw, uint64_t* env, uint64_t* copy);
uint32_t gpu_get_opcode_count(uint32_t op);
void gpu_get_draw_area(int32_t out[6]);
uint16_t gpu_vram_peek(int x, int y);

int gpu_get_a0_count();
int gpu_get_a0_history(int i, int* x, int* y, int* w, int* h, uint32_t* word0, uint32_t* word1, uint32_t* words);
int gpu_get_a0_extra(int i, uint32_t* func, uint32_t* sp, uint32_t* ra, uint32_t* r17, uint32_t stack[10]);
int gpu_get_a0_src(int i, uint32_t* r18, uint32_t* r4, uint32_t* r5, uint32_t* frame);

uint64_t gpu_get_c0_total();
int gpu_get_c0_count();
int gpu_get_c0_history(int i, int* x, int* y, int* w, int* h, uint32_t* func, uint32_t* sp, uint32_t* r17,
                       uint32_t* word0, uint32_t* word1, uint32_t* count);
uint32_t gpu_get_c0_frame(int i);

void gpu_texture_correction_set(int on);
int gpu_texture_correction_enabled();
int gpu_texture_correction_hits();
void gpu_texture_correction_stats(uint64_t* attempts, uint64_t* armed, uint64_t* no_correction, uint64_t* no_source,
                                  uint64_t* no_depth);

void gpu_arm_shaded_quad_capture();
// Disarms the capture; *buf receives the buffer of 48-byte records.
int gpu_get_shaded_quad_capture(const uint8_t** buf);

// The GP0 command ring is not kept in this system: an empty interface.
void gpu_gp0_ring_set_frozen(int frozen);
uint32_t gpu_gp0_ring_total();
uint32_t gpu_gp0_ring_capacity();
int gpu_gp0_ring_dump_frame(uint32_t frame, void* entries, int max);
int gpu_gp0_ring_max_words();
void gpu_gp0_ring_frame_span(uint32_t* first, uint32_t* last);
