// Native-wide layout: the wide target handed to the backend, view tracking of
// a scrolling camera (how the extra width is split between left and right) and
// the local viewport split of a two-player vertical split screen.
#include <algorithm>

#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "runtime/memory/memory.h"

// Guest addresses; tracking needs all four, and zero means unset.
uint32_t ws_view_camera_addr = 0, ws_view_min_addr = 0, ws_view_max_addr = 0, ws_view_active_addr = 0;
int32_t ws_view_bounds_override = 0, ws_view_bounds_min = 0, ws_view_bounds_max = 0;
// Frame of the last sample, -1 while there is none.
int32_t ws_view_frame = -1;

namespace {
WsView ws_view = {};

int16_t guest_s16(uint32_t addr) { return static_cast<int16_t>(psx_read_half(addr)); }
// Reads the aligned word and shifts out the byte in little-endian order: an address ending in 2
// takes bits 16 to 23.
uint8_t guest_u8(uint32_t addr) { return static_cast<uint8_t>(psx_read_word(addr & ~3u) >> (8 * (addr & 3))); }

GpuDisplayInfo display() {
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return info;
}

// The width the view rules compare with 384: the split's half width, else the
// display width (0 passes).
int view_width() {
    int half = 0;
    if (ws_local_viewport_layout(nullptr, &half, nullptr, nullptr)) return half;
    return static_cast<int>(display().width);
}

// Both halves must have been seen within the last 8 age steps; one recent half is not enough.
bool split_ages_recent() { return split_recent_left_age <= 8 && split_recent_right_age <= 8; }
}  // namespace

bool ws_view_configured() {
    return ws_view_camera_addr && ws_view_min_addr && ws_view_max_addr && ws_view_active_addr;
}

// A new anchor discards the bounds override and the last sample, so ws_view_current gives the even
// split until ws_view_sample runs again.
void gpu_ws_set_view_anchor(uint32_t camera_addr, uint32_t min_addr, uint32_t max_addr, uint32_t active_addr) {
    ws_view_camera_addr = camera_addr;
    ws_view_min_addr = min_addr;
    ws_view_max_addr = max_addr;
    ws_view_active_addr = active_addr;
    ws_view_bounds_override = 0;
    ws_view_frame = -1;
    ws_view = {};
    gr_wide_set_view(0, 0, 0, 0);
}

int gpu_ws_set_view_bounds_override(int enable, int min, int max) {
    // Reversed bounds switch the override off, though the values are still stored. The result
    // tells whether it is in force.
    ws_view_bounds_override = enable != 0 && max >= min;
    ws_view_bounds_min = min;
    ws_view_bounds_max = max;
    return ws_view_bounds_override;
}

// Splits the extra width, twice the configured offset, between the two sides so that no more is
// revealed than the level has beyond the camera limits. When the conditions fail, the earlier
// sample stays and ages out.
void ws_view_sample() {
    if (!ws_view_configured() || !ws_native_wide_active() || view_width() > 384) return;
    const int r = ws_nw_configured_offset();
    const int cam = guest_s16(ws_view_camera_addr);
    const int lo = ws_view_bounds_override ? static_cast<int16_t>(ws_view_bounds_min) : guest_s16(ws_view_min_addr);
    const int hi = ws_view_bounds_override ? static_cast<int16_t>(ws_view_bounds_max) : guest_s16(ws_view_max_addr);
    // The even split is the starting value and remains when the camera lies outside its bounds.
    WsView v = {r, r, 0, 0, 0};
    if (hi >= cam && cam >= lo && r > 0 && lo <= hi) {
        // The left side takes up to r, the right side takes what is left over, then the left side
        // takes what the right could not use. With r 40 and bounds 0 to 1000, camera 10 gives left
        // 10 and right 70, shift -30; camera 990 gives left 70 and right 10, shift 30.
        const int a = std::min(cam - lo, r);
        const int right = std::min(2 * r - a, hi - cam);
        const int left = std::min(2 * r - right, cam - lo);
        // Width that neither side can fill becomes padding, so reveals and pads add up to 2r. With
        // r 40, bounds 0 to 20 and camera 10, each side reveals 10 and is padded by 30, and the
        // shift is 0.
        const int rest = 2 * r - right - left;
        v.left_reveal = left;
        v.right_reveal = right;
        v.pad_left = rest / 2;
        v.pad_right = rest - v.pad_left;
        v.shift = left - r + v.pad_left;
    }
    // A zero active byte overrides the computed split with the even one.
    if (guest_u8(ws_view_active_addr) == 0) v = {r, r, 0, 0, 0};
    ws_view = v;
    ws_view_frame = static_cast<int32_t>(s_frame_count);
}

void ws_view_current(WsView* out) {
    // A sample serves its own frame and the next; after that the even split applies, or all zeros
    // when native-wide is off.
    if (ws_view_configured() && ws_native_wide_active() && view_width() <= 384 && ws_view_frame >= 0 &&
        s_frame_count - static_cast<uint32_t>(ws_view_frame) < 2) {
        *out = ws_view;
        return;
    }
    const int r = ws_native_wide_active() ? ws_nw_configured_offset() : 0;
    *out = {r, r, 0, 0, 0};
}

void gpu_ws_set_netplay_local_viewport(int enable, int slot) {
    ws_local_viewport_cfg = enable != 0;
    // Only slot 1 selects the right half; any other number means the left one.
    ws_local_viewport_slot = slot == 1;
    ws_nw_sync_target();
}

bool ws_local_viewport_gate_ok() {
    // Without an address or a list of values the gate is open; otherwise the guest word must equal
    // one of the values.
    if (ws_local_viewport_state_addr == 0 || ws_local_viewport_state_value_count == 0) return true;
    const uint32_t word = psx_read_word(ws_local_viewport_state_addr);
    for (int i = 0; i < ws_local_viewport_state_value_count; ++i)
        if (ws_local_viewport_state_values[i] == word) return true;
    return false;
}

// Lays out one player's half so that it fills the whole wide picture. Every out pointer may be
// null, and callers must test the result before using the values.
int ws_local_viewport_layout(int* base_x, int* half_width, int* full_width, int* reveal) {
    if (!ws_local_viewport_cfg || ws_mode != 2 || !ws_aspect_wider() || !split_ages_recent() ||
        !ws_local_viewport_gate_ok())
        return 0;
    const GpuDisplayInfo info = display();
    const int64_t w = info.width;
    // The width has to be even to split into equal halves; 24-bit and disabled displays are left
    // alone.
    if (w < 2 || (w & 1) || info.height == 0 || info.depth24 || info.disabled) return 0;
    const int64_t h = w / 2;
    // Extra width over the half, from the display width rescaled from 4:3 to the configured aspect
    // and rounded. For 320 at 16:9 the wide width is 427, the half 160 and the extra 267, so the
    // reveal is 133 per side and the full width 426.
    const int64_t e = std::max((w * ws_cfg_num * 3 + ws_cfg_den * 2) / (ws_cfg_den * 4), h) - h;
    if (base_x) *base_x = static_cast<int>(info.display_x + (ws_local_viewport_slot ? h : 0));
    if (half_width) *half_width = static_cast<int>(h);
    if (reveal) *reveal = static_cast<int>(e / 2);
    if (full_width) *full_width = static_cast<int>(h + 2 * (e / 2));
    // An extra of 0 or 1 gives no reveal on either side, so the layout counts as inactive even
    // though the values were written.
    return e > 1 ? 1 : 0;
}

// Reports the split itself, whether or not the local viewport is configured.
int ws_vertical_split_active() { return split_ages_recent() && ws_local_viewport_gate_ok() ? 1 : 0; }
int gpu_last_frame_vertical_split_screen() { return ws_vertical_split_active(); }

void gpu_vertical_split_debug(int* split, int* left_age, int* right_age) {
    if (split) *split = ws_vertical_split_active();
    if (left_age) *left_age = split_recent_left_age;
    if (right_age) *right_age = split_recent_right_age;
}

int gpu_ws_netplay_local_viewport_base_x() {
    int base = 0;
    return ws_local_viewport_layout(&base, nullptr, nullptr, nullptr) ? base : 0;
}
// The left edge of the chosen half, or 0 without the layout: 160 for slot 1 on a 320 display that
// starts at 0.
int ws_disp_x() { return gpu_ws_netplay_local_viewport_base_x(); }
int gpu_ws_netplay_local_viewport_width() {
    int full = 0;
    return ws_local_viewport_layout(nullptr, nullptr, &full, nullptr) ? full : 0;
}

// Chooses which framebuffer the backend widens, judged by the current draw area. Every path ends
// by setting a target or disabling it, so an old target does not linger.
void ws_nw_sync_target() {
    if (!ws_native_wide_active()) {
        gr_wide_set_view(0, 0, 0, 0);
        gr_wide_disable_target();
        return;
    }
    gr_wide_configure(ws_nw_present_width(), ws_nw_configured_offset());
    const GpuDisplayInfo info = display();
    int base = 0, half = 0;
    if (ws_local_viewport_layout(&base, &half, nullptr, nullptr) && half > 0 && info.height > 0) {
        // The right and bottom edges of the draw area are inclusive, hence >= at the start of the
        // half and < at its end.
        if (draw_area_right >= base && draw_area_left < base + half && draw_area_bottom >= draw_area_top) {
            gr_wide_set_target(base);
            return;
        }
    } else if (!ws_local_viewport_cfg) {
        // Reached only while the local viewport is not configured. When it is configured but its
        // layout is inactive, the target ends up disabled.
        const int32_t dx = static_cast<int32_t>(info.display_x), dy = static_cast<int32_t>(info.display_y);
        const int32_t dw = static_cast<int32_t>(info.width), dh = static_cast<int32_t>(info.height);
        if (!info.depth24 && !info.disabled && dw > 0 && dh > 0 && draw_area_right >= dx &&
            draw_area_left < dx + dw && draw_area_bottom >= dy && draw_area_top < dy + dh) {
            gr_wide_set_target(dx);
            return;
        }
        // A draw area that misses the displayed picture may still be a known framebuffer, such as
        // the hidden one of a double-buffered game; its left edge has to match exactly.
        for (int i = 0; i < ws_fb_n; ++i)
            if (ws_fb_base[i] == draw_area_left) {
                gr_wide_set_target(ws_fb_base[i]);
                return;
            }
    }
    gr_wide_disable_target();
}
