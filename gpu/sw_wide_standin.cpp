// Wide surfaces of the software rasteriser, as they stand until the
// widescreen subsystem provides them: no wide width is ever configured, so
// no surface exists, no draw has a wide target and readouts return 0.
#include "gpu/sw_raster.h"

void sw_wide_configure(int, int) {}
void sw_wide_set_view(int, int, int, int) {}
uint16_t* sw_wide_set_target(int) { return nullptr; }
void sw_wide_disable_target() {}
void sw_wide_clear(int, int, int, uint16_t) {}
void sw_wide_clear_margins(int, int, int, uint16_t, int) {}
int sw_render_wide_display(uint32_t*, int, int, int, int) { return 0; }
int sw_wide_dump_full(uint32_t*, int, int*, int*, int) { return 0; }
void sw_wide_free_all() {}

// Draws a background tile into the current wide surface; there is none.
void sw_wide_emit_tile(int, int, int, int, int, int, int, int, uint32_t, int, int, int) {}
