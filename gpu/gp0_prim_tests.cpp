// Questions asked of a primitive before it is drawn: size rejection, the
// (widened) drawing-area test and its margin; plus the screen-x extent of a
// command and the split-screen note of the drawing area.
#include <algorithm>

#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/ws_defaults.h"

namespace {
int32_t sign_extend11(uint32_t v) { return static_cast<int32_t>(((v & 0x7FF) ^ 0x400)) - 0x400; }
int32_t sign_extend16(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

int32_t extent_x(uint32_t word) { return g_bg2d_host_size && gp0_wide_vertex_rule() ? sign_extend16(word) : sign_extend11(word); }
}  // namespace

void prim_sx_extent(uint32_t command, int32_t* out_min, int32_t* out_max) {
    if ((command & 0xE0) == 0x20) {
        const int stride = 1 + ((command >> 4) & 1) + ((command >> 2) & 1);
        const int count = (command & 0x08) ? 4 : 3;
        int32_t lo = 0x7FFF, hi = -0x8000;
        for (int i = 0; i < count; ++i) {
            const int32_t x = extent_x(gp0_cmd_buf[1 + i * stride]);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        *out_min = lo;
        *out_max = hi;
        return;
    }
    *out_min = *out_max = extent_x(gp0_cmd_buf[1]);
}

void split_trace_note_draw_area() {
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    const uint32_t w = info.width, h = info.height;
    if ((w & 1) || w < 256 || h < 128 || info.depth24 || info.disabled) return;
    if (info.display_x + w > 1024 || info.display_y + h > 512) return;
    const uint32_t left = static_cast<uint32_t>(draw_area_left), right = static_cast<uint32_t>(draw_area_right);
    const uint32_t top = static_cast<uint32_t>(draw_area_top), bottom = static_cast<uint32_t>(draw_area_bottom);
    if (!(left < right) || !(top < bottom)) return;
    const int32_t t = w < 288 ? 8 : static_cast<int32_t>(w / 32);
    if (split_trace_this.display_w != 0 && (split_trace_this.display_w != w || split_trace_this.display_h != h)) {
        split_trace_this.left_seen = 0;
        split_trace_this.right_seen = 0;
    }
    split_trace_this.display_w = static_cast<uint16_t>(w);
    split_trace_this.display_h = static_cast<uint16_t>(h);
    const int32_t dx = static_cast<int32_t>(info.display_x);
    const int32_t c = dx + static_cast<int32_t>(w / 2);
    const int32_t l = draw_area_left, r = draw_area_right;
    if (l <= dx + t && r >= c - t - 1 && r <= c + t - 1) split_trace_this.left_seen = 1;
    if (c - t <= l && l <= c + t && r >= dx + static_cast<int32_t>(w) - 1 - t) split_trace_this.right_seen = 1;
}
