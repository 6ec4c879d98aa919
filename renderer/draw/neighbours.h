// Services of the content-replacement layer, the mod runtime and the host
// shell that the renderer's drawing and presentation call.
#pragma once

#include <cstdint>

// The texture-pack session: replacement images for textured draws.
#include "content/gpu_hd_textures.h"

// Mod runtime (a floor above, through its port): texture banks and the
// netplay profile's demand for them.
#include "trace/mods_port.h"

// Widescreen settings of the backdrop test (g_ws_bd_phase_mode and
// g_ws_bd_phase_thresh: phase rules or geometry, and the geometric tolerance).
#include "gpu/widescreen.h"
