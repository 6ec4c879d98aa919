// STAND-IN for the render passes' in-between slots and the VR session (not
// built): no slot is ever filled or promoted, no in-between frame is
// presented and no VR session is active.
#include "renderer/effects/blend_passes.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void render_pass_inbetween_reset() {}
PSX_STANDIN void render_pass_inbetween_match_flip() {}
PSX_STANDIN int render_pass_inbetween_promote(uint64_t, double, char*, int, unsigned long long*, RenderPassDumpImage*,
                                              int, int* count) {
    if (count) *count = 0;
    return 0;
}
PSX_STANDIN void render_pass_dump_done() {}
PSX_STANDIN int render_pass_inbetween_present(uint64_t) { return 0; }
PSX_STANDIN int psx_openxr_session_active() { return 0; }
PSX_STANDIN void render_pass_invalidate_backups() {}
