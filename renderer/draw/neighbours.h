// Services of the content-replacement layer, the mod runtime and the host
// shell that the renderer's drawing and presentation call.
#pragma once

#include <cstdint>

// The texture-pack session: replacement images for textured draws.
#include "content/gpu_hd_textures.h"

// Mod runtime: texture banks and the netplay profile's demand for them.
const uint16_t* mod_texture_bank_pixels(int index, int* width, int* height);
int mod_texture_bank_batchable(int bank_selected, int mask_check, int semi);
extern "C" int psx_mod_netplay_is_active(void);
extern "C" int psx_mod_netplay_requires_texture_banks(void);

// Widescreen settings of the backdrop test (phase rules or geometry, and the
// geometric tolerance in pixels).
extern int g_ws_bd_phase_mode, g_ws_bd_phase_thresh;
