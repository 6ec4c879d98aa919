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

// What the window phase and the display cadence hand the renderers beyond
// the context: nothing presents through OpenGL yet.
PSX_STANDIN void gl_renderer_set_dynamic_resolution(int) {}
PSX_STANDIN void gl_renderer_set_interpolation(int, double, int, double, int) {}
PSX_STANDIN void gl_renderer_set_interpolation_source(int) {}
PSX_STANDIN int vk_renderer_init_context(SDL_Window*) { return 0; }
PSX_STANDIN void vk_renderer_set_present_mode(int) {}

// What the host frame asks of the OpenGL renderer that is not built yet.
PSX_STANDIN void gl_renderer_set_interpolation_suspended(int) {}
PSX_STANDIN bool gl_renderer_interpolation_owns_cadence() { return false; }

// What the frontend settings, the savestate notices and the held-frame present
// ask of the renderers: nothing to blend, re-stage, hold or suspend.
PSX_STANDIN void gl_renderer_set_interpolation_blend(int) {}
PSX_STANDIN void vk_renderer_restage_vram_after_savestate() {}
PSX_STANDIN void vk_renderer_present_blank() {}
PSX_STANDIN void psx_projection_reset_session() {}
