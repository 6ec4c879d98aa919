// Least stand-ins for the neighbouring services the GTE enhancements and
// precise geometry call, until the GPU core, the host shell, the overlay
// runtime and the mod arenas provide them. Defined weak so that the real
// implementation (or a test double) takes their place.
#include "runtime/gte_enhance.h"
#include "runtime/gte_enhance_neighbours.h"
#include "runtime/pgxp.h"

#define PSX_STANDIN __attribute__((weak))

// Widescreen is off (mode 0): the display never presents native 4:3 and
// precise NCLIP never applies.
PSX_STANDIN int gpu_ws_present_native_43() { return 0; }
PSX_STANDIN int gpu_ws_precise_nclip_enabled() { return 0; }
// No projection counting without the widescreen game-mode detection.
PSX_STANDIN void psx_ws_note_gte_project(int) {}
// Without the GPU's own feature switches, geometry correction alone decides
// whether tracking must be on.
PSX_STANDIN void gpu_pgxp_rederive_enable() {
    if (gte_geometry_correction_enabled()) pgxp_set_enabled(1);
}
// Perspective-correct texturing forces tracking on.
PSX_STANDIN void gpu_texture_correction_set(int on) {
    if (on) pgxp_set_enabled(1);
}
PSX_STANDIN int psx_overlay_shadow_diff_active() { return 0; }
extern "C" {
}
