// Drawing operations of the software rasteriser not yet built in this step:
// they draw nothing.
#include "gpu/sw_raster.h"

// Gives nine drawing slots of SW_BACKEND a function to point at, so a call through the table is
// valid but leaves VRAM, the hi-res surface and the dirty rows untouched. The parameter lists must
// keep matching the slot types in GrBackend.
void sw_draw_flat_triangle(int, int, int, int, int, int, uint16_t) {}
void sw_draw_gouraud_triangle(int, int, uint16_t, int, int, uint16_t, int, int, uint16_t) {}
void sw_draw_textured_triangle(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int) {}
void sw_draw_shaded_textured_triangle(int, int, int, int, uint32_t, int, int, int, int, uint32_t, int, int, int, int,
                                      uint32_t, int, int, int, int) {}
void sw_draw_flat_rect(int, int, int, int, uint16_t) {}
void sw_draw_textured_rect(int, int, int, int, int, int, int, int, int) {}
void sw_draw_textured_rect_scaled(int, int, int, int, int, int, int, int, int, int, int) {}
void sw_draw_line(int, int, int, int, uint16_t) {}
void sw_draw_shaded_line(int, int, uint16_t, int, int, uint16_t) {}
