// STAND-IN for the GPU core's netplay local-viewport switches (not built):
// widescreen runs in mode 0 with no local viewport; and the GPU query of its
// texture correction flag (not declared by the GPU yet).
#include "gpu/gpu_internal.h"
#include "host/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void gpu_ws_set_netplay_local_viewport(int, int) {}
PSX_STANDIN void gpu_ws_set_local_view_only(int) {}
PSX_STANDIN void gpu_ws_set_auto_ui_proportional(int) {}
PSX_STANDIN void gpu_ws_set_native_scene_predicate(int (*)(void)) {}
PSX_STANDIN void gpu_ws_bg2d_configure(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

// The GPU's perspective texture correction flag, read from its state.
PSX_STANDIN int gpu_texture_correction_enabled() { return s_texture_correction_enabled; }
