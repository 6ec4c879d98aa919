// STAND-IN for the display colour lookup tables (not built yet): no screen
// model is known by name and every table passes colours through, expanding
// 5-bit channels to 8 bits.
#include "gpu/neighbour_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int screen_kind_from_name(const char*, int*) { return 0; }
PSX_STANDIN ColorLut* color_lut_create(const ColorLutParams*) { return nullptr; }
PSX_STANDIN void color_lut_destroy(ColorLut*) {}
PSX_STANDIN int color_lut_is_passthrough(const ColorLut*) { return 1; }
PSX_STANDIN void color_lut_map555(const ColorLut*, uint16_t colour, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = static_cast<uint8_t>((colour & 31) << 3);
    *g = static_cast<uint8_t>(((colour >> 5) & 31) << 3);
    *b = static_cast<uint8_t>(((colour >> 10) & 31) << 3);
}
