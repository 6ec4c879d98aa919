// Conversion of VRAM (or its hi-res surface) to 32-bit host pixels.
#include "gpu/sw_internal.h"

using namespace swr;

namespace {
inline uint32_t widen(uint32_t c5) { return (c5 << 3) | (c5 >> 2); }

inline uint32_t convert555(uint16_t p) {
    return 0xFF000000u | widen(p & 0x1F) << 16 | widen((p >> 5) & 0x1F) << 8 | widen((p >> 10) & 0x1F);
}

void convert_rows(uint32_t* out, int pitch, const uint16_t* surface, int surf_w, int surf_h, int x, int y, int w,
                  int h) {
    for (int i = 0; i < h; ++i) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(i) * pitch);
        const uint16_t* src = surface + static_cast<size_t>((y + i) % surf_h) * surf_w;
        const int x0 = x % surf_w;
        if (x0 + w <= surf_w) {
            const uint16_t* s = src + x0;
            for (int j = 0; j < w; ++j) dst[j] = convert555(s[j]);
        } else {
            for (int j = 0; j < w; ++j) dst[j] = convert555(src[(x + j) % surf_w]);
        }
    }
}
}  // namespace

int sw_render_display(uint32_t* out, int pitch, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return 0;
    convert_rows(out, pitch, g_vram, 1024, 512, x & 0x3FF, y & 0x1FF, w, h);
    return w * h;
}

int sw_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h) {
    const int s = g_scale;
    if (!g_hr || s <= 1) return sw_render_display(out, pitch, x, y, w, h);
    if (h * s <= 0 || w * s <= 0) return 0;
    convert_rows(out, pitch, g_hr, g_hr_w, g_hr_h, ((x * s) % g_hr_w + g_hr_w) % g_hr_w,
                 ((y * s) % g_hr_h + g_hr_h) % g_hr_h, w * s, h * s);
    return (w * s) * (h * s);
}
