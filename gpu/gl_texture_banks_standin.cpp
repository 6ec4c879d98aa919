// STAND-IN for the OpenGL renderer's texture banks (not built): no bank can
// be selected, so bank draws are dropped as under the software rasteriser.
#include "gpu/neighbour_services.h"

__attribute__((weak)) bool gl_renderer_select_texture_bank(int) { return false; }
__attribute__((weak)) bool gl_renderer_select_texture_bank_live_clut(int) { return false; }
