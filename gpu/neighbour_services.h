// Services of the host shell, debug diagnostics, content replacement, the mod
// runtime and the OpenGL renderer that the GPU calls. Declared here only;
// their subsystems define them (tests link doubles from tests/gpu/).
#pragma once

#include "runtime/services/neighbour_services.h"  // event_ring_record_aux

#include <cstdint>

struct GrBackend;

// Host shell.
#include "trace/frame_counter.h"  // s_frame_count
int psx_netplay_active();
uint32_t psx_netplay_rb_sticky_bb_pc();
int screen_kind_from_name(const char* name, int* kind);
struct ColorLutParams {
    int32_t kind;        // 0 raw, 1 crt, 2 composite, 3 trinitron
    double strength;     // negative: the kind's default
    int32_t wide_gamut;  // 1: Display P3 output primaries, else sRGB
};
struct ColorLut;
ColorLut* color_lut_create(const ColorLutParams* params);
void color_lut_destroy(ColorLut* table);
int color_lut_is_passthrough(const ColorLut* table);
void color_lut_map555(const ColorLut* table, uint16_t colour, uint8_t* r, uint8_t* g, uint8_t* b);

// Debug diagnostics (the fatal halt and the device event ring are declared by
// the guest core's neighbour services).
void gpu_timeline_note(int kind, int32_t a, int32_t b);

// Serial port: presents held while a memory-card transfer runs (netplay only).
bool sio_hold_present_for_card();

// Mod runtime.
void mod_runtime_on_vblank();
// Texture bank id (low 16 bits) of a shaded textured triangle packet in a
// registered texture-packet arena, else 0; and the precise data stored after it.
uint32_t mod_texture_packet_bank(uint32_t address, const uint32_t* words, int count);
bool mod_texture_packet_precision(uint32_t address, float weights[3], float positions[6]);

// Content replacement (texture packs, text translation).
int gpu_hd_textures_active();
int gpu_hd_textures_dump_enabled();
void gpu_hd_textures_set_vram(uint16_t* vram);
void gpu_hd_textures_invalidate(int x, int y, int w, int h);
void gpu_hd_textures_begin_copy(int sx, int sy, int dx, int dy, int w, int h);
void gpu_hd_textures_end_copy();
void gpu_hd_textures_begin_upload(int x, int y, int w, int h);
void gpu_hd_textures_track_upload(int x, int y, int w, int h);
void gpu_hd_textures_observe_draw(int texture_page, int clut_x, int clut_y, const int bounds[4],
                                  uint32_t texture_window, int semi);
void text_xlate_vram_upload(int x, int y, int w, int h);

// OpenGL renderer.
const GrBackend* gl_backend_get();
const GrBackend* vk_backend_get();
bool gl_renderer_texture_banks_supported();
bool gl_renderer_select_texture_bank(int bank);
bool gl_renderer_select_texture_bank_live_clut(int bank);
bool gl_renderer_frame_generation();
bool gl_renderer_pgxp_render_wanted();
bool gl_renderer_projective_supported();
void gl_renderer_note_wide_triangle_recovery(bool flag);
// A corner's source as the renderer takes it: view-space X in the value's low
// word, Y in its high word, Z in the sequence word (each signed 32-bit).
struct GlFgValue {
    uint64_t value;
    uint32_t sequence;
};
void gl_renderer_fg_source(const uint32_t ids[3], const GlFgValue values[3], const uint32_t words5[3],
                           const int32_t xs[3], const int32_t ys[3]);
void gl_renderer_draw_projected_triangle(const double corners[3][8], int page, int clut_x, int clut_y, int raw,
                                         int semi_mode, int texture_correction);
