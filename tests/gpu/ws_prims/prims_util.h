// Shared set-up of the primitive-tag and transform tests: a fresh GPU on the
// recording backend with a 320 x 240 display, every widescreen setting at its
// default, and packets written into guest memory and sent to GP0 the way the
// DMA channel sends them (each word with its source address).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "gpu/gpu_internal.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/widescreen/ws_util.h"

namespace prims_test {

using ws_test::poke_word;

inline void reset_prims() {
    gpu_ws_set_nw_hud_corners(0);
    gpu_ws_set_nw_hud_tag_rects(0);
    gpu_ws_set_nw_backdrop(0);
    gpu_ws_set_nw_phase_backdrop(0);
    gpu_ws_set_nw_textured_edges(0, 0);
    gpu_ws_set_auto_ui_proportional(0);
    gpu_ws_set_auto_ui_squash(0);
    gpu_ws_set_full_2d(0);
    gpu_ws_bg2d_set_host_arena(0, 0);
    gpu_ws_bg2d_configure(0x800971F8u, 0x800A21B8u, 0x800CD338u, 0x8008EC10u, 64, 3, 84, 1000);
    gpu_ws_bg2d_set_parent_links(1);
    gpu_ws_qz4v_set_freshfix(1);
    g_qz4v_refill_frame = -1;
    ws_view_layer = -1;
    ws_view_independent_mask = 0;
    for (WsViewLayer& l : ws_view_layers) l = WsViewLayer{};
    g_dbg_mode = 0;
    ws_shared_ui_copy = -1;
}

// Native-wide 16:9 on a 320-wide display (R = 53), presented wide.
inline void native_wide() {
    gpu_ws_configure(16, 9, 0, 0, 2);
    gpu_ws_set_full_2d(1);
}
// Squash 16:9 (x scaled by 3/4), presented squashed.
inline void squash(int hud_sprt = 0, uint32_t anchor_addr = 0) {
    gpu_ws_configure(16, 9, anchor_addr, hud_sprt, 1);
    gpu_ws_set_full_2d(1);
}

// A packet at addr: its header (word count in the top byte, end of list) and
// its command words.
inline void put_packet(uint32_t addr, std::initializer_list<uint32_t> words) {
    poke_word(addr, (static_cast<uint32_t>(words.size()) << 24) | 0xFFFFFFu);
    uint32_t a = addr + 4;
    for (uint32_t w : words) {
        poke_word(a, w);
        a += 4;
    }
}
inline uint32_t peek(uint32_t addr) { return doubles::ram[(addr & 0x1FFFFF) >> 2]; }
// Sends the command words of the packet at addr to GP0 with their sources.
inline void send_packet(uint32_t addr) {
    const uint32_t n = peek(addr) >> 24;
    for (uint32_t i = 0; i < n; ++i) {
        gpu_set_gp0_source(addr + 4 + 4 * i);
        gpu_write_gp0(peek(addr + 4 + 4 * i));
    }
}
inline uint32_t vertex(int x, int y) {
    return (static_cast<uint32_t>(y) & 0x7FF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF);
}
inline std::vector<std::string> draws() {
    std::vector<std::string> out;
    for (const auto& l : recording::log)
        if (l.rfind("draw_", 0) == 0) out.push_back(l);
    return out;
}

class PrimsTest : public ws_test::WsTest {
protected:
    void SetUp() override {
        ws_test::WsTest::SetUp();
        reset_prims();
        ws_test::set_draw_area(0, 0, 1023, 511);
        recording::log.clear();
    }
    void TearDown() override {
        reset_prims();
        ws_test::WsTest::TearDown();
    }
    void next_frames(int n) { s_frame_count += static_cast<uint64_t>(n); }
};

}  // namespace prims_test
