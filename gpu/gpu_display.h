// VBlank, display geometry and display readout.
#pragma once

#include <cstdint>

struct GpuDisplayInfo {
    uint32_t display_x;
    uint32_t display_y;
    uint32_t width;
    uint32_t height;
    uint32_t frame_height;
    uint32_t frame_top;
    int32_t lines_above;
    int32_t screen_offset_y;
    uint32_t depth24;
    uint32_t disabled;
};

using GpuVblankCallback = void (*)();

void gpu_set_vblank_callback(GpuVblankCallback fn);
void gpu_vblank_tick();
void gpu_vblank_flush_present();
void gpu_vblank_arm_deferred_present();
int gpu_vblank_present_pending();
void gpu_vblank_clear_deferred_present();
void gpu_vblank_release_present_flush_guard();
void gpu_get_display_info(GpuDisplayInfo* info);
void gpu_display_pixel_rgb_in(const uint16_t* vram_image, const GpuDisplayInfo* info, int x, int y, uint8_t* r,
                              uint8_t* g, uint8_t* b);
void gpu_display_pixel_rgb(const GpuDisplayInfo* info, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b);
uint32_t gpu_display_pixel_argb(const GpuDisplayInfo* info, int x, int y);
// Row y of the display as 0xFFRRGGBB, count pixels from the display's left
// edge (the same values as gpu_display_pixel_argb, a row at a time).
void gpu_display_row_argb(const GpuDisplayInfo* info, int y, uint32_t* out, int count);
void gpu_depth24_present_row(const GpuDisplayInfo* info, int row, uint32_t* out, int count);
int gpu_depth24_rgb_limit(int x, int count);
void gpu_depth24_upload_span_reset();
int gpu_depth24_present_hold_tick();
void gpu_depth24_on_savestate_loaded();
int gpu_display_is_depth24();
void gpu_set_screen_kind(int kind);
// The screen colour model in force (the kind set, or PSX_SCREEN) as every
// 15-bit colour's 0xFFRRGGBB, built at first use; null with the plain
// expansion. *generation changes whenever the table does.
const uint32_t* gpu_screen_colour_table(uint32_t* generation);
void gpu_get_crtc_debug(int* x1, int* x2, int* y1, int* y2, int* hres1_out, int* hres2_out);
uint16_t* gpu_get_vram();
