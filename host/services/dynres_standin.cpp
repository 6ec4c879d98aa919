// STAND-IN for the OpenGL renderer's frame-generation readers (not built):
// frame generation produces nothing.
#include "host/present/dynres.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void gl_renderer_frame_gen_costs(uint64_t* generated, uint64_t* measured, uint64_t* cost_ns) {
    if (generated) *generated = 0;
    if (measured) *measured = 0;
    if (cost_ns) *cost_ns = 0;
}
PSX_STANDIN void gl_renderer_frame_gen_counts(uint64_t* generated, uint64_t* real) {
    if (generated) *generated = 0;
    if (real) *real = 0;
}
PSX_STANDIN void gl_renderer_frame_gen_hold(int, double) {}
