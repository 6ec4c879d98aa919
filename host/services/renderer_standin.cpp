// STAND-IN for the parts of the OpenGL renderer and its presentation effects
// not built yet (the context, surfaces, programs, backend table and batching
// are built in renderer/): no presentation, drawing option or render thread
// has a receiver.
#include "gpu/neighbour_services.h"
#include "host/services/host_services.h"

#define PSX_STANDIN __attribute__((weak))

// What the GPU core asks of the OpenGL renderer.
PSX_STANDIN bool gl_renderer_frame_generation() { return false; }
PSX_STANDIN void gl_renderer_fg_source(const uint32_t[3], const GlFgValue[3], const uint32_t[3], const int32_t[3],
                                       const int32_t[3]) {}

// What the host frame asks of the OpenGL renderer that is not built yet.
PSX_STANDIN void gl_renderer_set_frame_generation(int) {}
PSX_STANDIN void gl_renderer_set_frame_generation_method(int) {}
PSX_STANDIN void gl_renderer_frame_gen_configure(double, double) {}
