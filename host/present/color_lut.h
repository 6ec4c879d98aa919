// The display colour lookup table: each 15-bit console colour mapped to the
// 24-bit colour a monitor must show to look like a chosen kind of screen. The
// GPU reaches it through the core's host view (trace/core_host_view.h, which
// holds the parameters).
#pragma once

#include <cstdint>

#include "trace/core_host_view.h"

// The screen kind named `name` ("raw", "crt", "composite", "trinitron"); non-zero when known.
int screen_kind_from_name(const char* name, int* kind);
// A table for `params` (null when none can be made); freed by color_lut_destroy.
ColorLut* color_lut_create(const ColorLutParams* params);
void color_lut_destroy(ColorLut* table);
// Non-zero when the table changes no colour.
int color_lut_is_passthrough(const ColorLut* table);
void color_lut_map555(const ColorLut* table, uint16_t colour, uint8_t* r, uint8_t* g, uint8_t* b);
