// Shared set-up of the widescreen tests: every widescreen setting back at its
// default, a fresh GPU on the recording backend and a 320 x 240 display.
#pragma once

#include <gtest/gtest.h>

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/common/gpu_doubles.h"
#include "tests/gpu/common/gpu_test_util.h"
#include "tests/gpu/common/recording_backend.h"

namespace ws_test {

// Brings the global widescreen settings and a fresh GPU to a known state around each test, and
// offers helpers that shape the display and guest memory. WsTest::SetUp resets the doubles,
// activates the backend, starts the GPU, then applies the defaults and a 320-wide display, and
// empties the logs last, so that a test sees its own commands alone. The display helpers go
// through the GPU's command ports, while the poke helpers write the doubles' RAM directly.
inline void reset_widescreen() {
    gpu_ws_configure(4, 3, 0, 0, 0);
    gpu_ws_set_margin_override(-1);
    gpu_ws_set_cull_guard_pixels(0);
    gpu_ws_set_activation_guard_pixels(0);
    gpu_ws_set_full_2d(0);
    gpu_ws_set_gte_game_mode(0);
    gpu_ws_set_precise_nclip(0);
    gpu_ws_set_auto_hooks(0, 0);
    gpu_ws_set_local_view_only(0);
    gpu_ws_set_local_view_scope(0);
    gpu_ws_set_local_viewport_native_wide(0);
    gpu_ws_set_netplay_local_viewport(0, 0);
    gpu_ws_set_clear_reveal(0);
    gpu_ws_set_nw_left_hud_packet_range(0, 0);
    gpu_ws_set_gameplay_state_gate(0, nullptr, 0);
    gpu_ws_set_local_viewport_state_gate(0, nullptr, 0);
    psx_mod_set_world_scene_predicate(nullptr);
    gpu_ws_set_native_scene_predicate(nullptr);
    psx_mod_set_retained_scene_predicate(nullptr);
    psx_mod_set_native_wide_projection_correction(0);
    gpu_ws_set_view_anchor(0, 0, 0, 0);
    gpu_ws_set_adaptive_backdrop_preload(0);
    // A null list with a count of 0 empties a site table. A new kind of site needs its own line
    // here, or the sites of one test stay listed for the next.
    gpu_ws_set_explicit_cull_sites(nullptr, 0, nullptr, 0, nullptr, 0);
    gpu_ws_set_bias_lower_cull_sites(nullptr, 0);
    gpu_ws_set_slti_lower_cull_sites(nullptr, 0);
    gpu_ws_set_negsub_cull_sites(nullptr, 0);
    gpu_ws_set_vxrange_cull_sites(nullptr, 0);
    gpu_ws_set_depth_cull_sites(nullptr, 0);
    gpu_ws_set_plane_nx_sites(nullptr, 0);
    gpu_ws_set_xclip_load_sites(nullptr, 0);
    gpu_ws_set_branch_cull_sites(nullptr, 0, nullptr, 0, nullptr, 0);
    gpu_ws_set_clip_edge_x_load_sites(nullptr, 0, 0);
    gpu_ws_set_masked_reject_sites(nullptr, nullptr, nullptr, 0);
    gpu_ws_set_cull_keep_sites(nullptr, nullptr, nullptr, 0);
    gpu_ws_set_cull_scale_sites(nullptr, nullptr, nullptr, nullptr, 0);
    psx_mod_set_native_wide_nclip_sites(nullptr, nullptr, 0);
    gpu_ws_set_signed_x_bound_sites(nullptr, nullptr, 0);
    gpu_ws_set_local_viewport_width_sites(nullptr, 0);
    psx_ws_set_backdrop_sites(nullptr, 0);
    gpu_ws_set_angle_sites(nullptr, nullptr, 0);
    gpu_ws_set_aspect_cone(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                           nullptr, nullptr, nullptr);
}

// Display of the given width (256, 320, 512 or 640) at (x, y), enabled,
// 15-bit, 240 lines.
inline void show_display(int width, int x = 0, int y = 0) {
    // Any width other than 256, 320 and 512 gets code 3, so 368 would silently become 640.
    const uint32_t hres = width == 256 ? 0 : width == 320 ? 1 : width == 512 ? 2 : 3;
    gpu_write_gp1(0x08000000u | hres);
    // x fills bits 0 to 9 and y starts at bit 10: (16, 240) gives 0x0503C010. Nothing is masked,
    // so x must stay below 1024.
    gpu_write_gp1(0x05000000u | static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 10));
    gpu_write_gp1(0x03000000u);
}

// Both corners are inclusive: (0, 0, 1023, 511) opens the whole VRAM.
inline void set_draw_area(int left, int top, int right, int bottom) {
    gp0({0xE3000000u | static_cast<uint32_t>(left) | (static_cast<uint32_t>(top) << 10),
         0xE4000000u | static_cast<uint32_t>(right) | (static_cast<uint32_t>(bottom) << 10)});
}

// The mask drops the segment bits and wraps at 2 MB: 0x80030000 becomes word 0xC000. The low two
// address bits are ignored.
inline void poke_word(uint32_t addr, uint32_t value) { doubles::ram[(addr & 0x1FFFFF) >> 2] = value; }
inline void poke_half(uint32_t addr, uint16_t value) {
    uint32_t& w = doubles::ram[(addr & 0x1FFFFF) >> 2];
    const int shift = 8 * static_cast<int>(addr & 2);
    // Replaces one half and keeps the other: 0x1234 at an address ending in 2 turns 0xAAAABBBB
    // into 0x1234BBBB.
    w = (w & ~(0xFFFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}
inline void poke_byte(uint32_t addr, uint8_t value) {
    uint32_t& w = doubles::ram[(addr & 0x1FFFFF) >> 2];
    const int shift = 8 * static_cast<int>(addr & 3);
    w = (w & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}

// A fresh GPU with a 320-wide display and every widescreen setting at its
// default; logs are empty.
class WsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doubles::reset();
        s_frame_count = 1000;
        recording::activate();
        ws_fb_n = 0;
        gpu_init();
        reset_widescreen();
        show_display(320);
        recording::log.clear();
        doubles::calls.clear();
    }
    // The settings outlive the fixture, so they are put back for whatever test follows.
    void TearDown() override { reset_widescreen(); }
};

}  // namespace ws_test
