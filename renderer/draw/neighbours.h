// Services of the content-replacement layer, the mod runtime and the host
// shell that the renderer's drawing and presentation call.
#pragma once

#include <cstdint>

// A replacement image for a textured draw (RGBA8 rows).
struct GpuHdTextureImage {
    const uint8_t* pixels;
    uint32_t width, height;
    uint32_t stride;  // bytes per row
    uint64_t key;
    uint64_t generation;
    int32_t origin_x, origin_y, extent_w, extent_h;  // in texels of the texture page
    int32_t mode;                                    // 0: none
    void* owner;
};
int gpu_hd_textures_acquire_gl_draw(int tpage, int clut_x, int clut_y, const int limits[4], uint32_t window_word,
                                    int semi, GpuHdTextureImage* image);
void gpu_hd_textures_release_image(GpuHdTextureImage* image);
void gpu_hd_textures_note_applied();
void gpu_hd_textures_note_gl_cache(int evicted);
void gpu_hd_textures_bind_vram(uint16_t* vram);
void gpu_hd_textures_restage();

// Mod runtime: texture banks and the netplay profile's demand for them.
const uint16_t* mod_texture_bank_pixels(int index, int* width, int* height);
int mod_texture_bank_batchable(int bank_selected, int mask_check, int semi);
int psx_mod_netplay_is_active();
int psx_mod_netplay_requires_texture_banks();

// Widescreen settings of the backdrop test (phase rules or geometry, and the
// geometric tolerance in pixels).
extern int g_ws_bd_phase_mode, g_ws_bd_phase_thresh;
