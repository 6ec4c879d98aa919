// STAND-IN for the parts of the OpenGL renderer and its presentation effects
// not built yet (the context, surfaces, programs, backend table and batching
// are built in renderer/): no presentation, drawing option or render thread
// has a receiver.
#include "gpu/neighbour_services.h"
#include "host/services/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void vk_renderer_shutdown() {}
PSX_STANDIN void vk_renderer_set_display_aspect(int, int) {}
PSX_STANDIN void render_pass_reset_session() {}

// What the GPU core asks of the OpenGL renderer.
PSX_STANDIN const GrBackend* vk_backend_get() { return nullptr; }

// What the window phase hands the Vulkan renderer: no device.
PSX_STANDIN int vk_renderer_init_context(SDL_Window*) { return 0; }
PSX_STANDIN void vk_renderer_set_present_mode(int) {}

// What the savestate notices and the held-frame present ask of the Vulkan
// renderer: nothing to re-stage or hold.
PSX_STANDIN void vk_renderer_restage_vram_after_savestate() {}
PSX_STANDIN void vk_renderer_present_blank() {}
PSX_STANDIN void psx_projection_reset_session() {}
