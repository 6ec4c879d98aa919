// STAND-IN for frame blending's matching and promotion of the render passes'
// in-between slots (not built): no slot is ever marked or promoted.
#include "renderer/effects/blend_passes.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void render_pass_inbetween_match_flip() {}
PSX_STANDIN int render_pass_inbetween_promote(uint64_t, double, char*, int, unsigned long long*, RenderPassDumpImage*,
                                              int, int* count) {
    if (count) *count = 0;
    return 0;
}
