// Conversion of VRAM (or its hi-res surface) to 32-bit host pixels.
#include <algorithm>

#include "gpu/gpu_display.h"
#include "gpu/sw_internal.h"

using namespace swr;

namespace {
// Turns a rectangle of 16-bit pixels into 32-bit ones, wrapping at the surface's right and bottom
// edges. Both entry points reduce the origin to a non-negative position inside the surface, then
// convert_rows splits each row into unbroken runs for display_convert_row.
void convert_rows(uint32_t* out, int pitch, const uint16_t* surface, int surf_w, int surf_h, int x, int y, int w,
                  int h) {
    const uint32_t* table = display_colour_table();
    for (int i = 0; i < h; ++i) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(i) * pitch);
        const uint16_t* src = surface + static_cast<size_t>((y + i) % surf_h) * surf_w;
        const int x0 = x % surf_w;
        // Up to the right edge of the surface, then on from its column 0.
        int done = 0, column = x0;
        // With x0 = 1000 and w = 64 on a 1024-wide surface, the runs are 24 pixels, then 40 from
        // column 0.
        while (done < w) {
            const int run = std::min(w - done, surf_w - column);
            display_convert_row(dst + done, src + column, run, table);
            done += run;
            column = 0;
        }
    }
}
}  // namespace

namespace swr {

const uint32_t* display_colour_table() { return gpu_screen_colour_table(nullptr); }

void display_convert_row(uint32_t* dst, const uint16_t* src, int n, const uint32_t* table) {
    if (table) {
        // Bit 15 is masked off, so the table needs 32768 entries.
        for (int j = 0; j < n; ++j) dst[j] = table[src[j] & 0x7FFFu];
        return;
    }
    for (int j = 0; j < n; ++j) {
        const uint32_t p = src[j];
        // Full red, 0x001F, becomes 0xFFF80000.
        dst[j] = 0xFF000000u | (p & 0x1Fu) << 19 | (p & 0x3E0u) << 6 | (p & 0x7C00u) >> 7;
    }
}

}  // namespace swr

int sw_render_display(uint32_t* out, int pitch, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return 0;
    convert_rows(out, pitch, g_vram, 1024, 512, x & 0x3FF, y & 0x1FF, w, h);
    return w * h;
}

int sw_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h) {
    const int s = g_scale;
    if (!g_hr || s <= 1) return sw_render_display(out, pitch, x, y, w, h);
    if (h * s <= 0 || w * s <= 0) return 0;
    // The remainder of a negative number is negative, hence the second step: x = -1 at scale 2
    // gives -2, then 2046.
    convert_rows(out, pitch, g_hr, g_hr_w, g_hr_h, ((x * s) % g_hr_w + g_hr_w) % g_hr_w,
                 ((y * s) % g_hr_h + g_hr_h) % g_hr_h, w * s, h * s);
    return (w * s) * (h * s);
}
