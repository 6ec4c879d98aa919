// Widescreen state and operations that the GPU core, the decoder and the
// primitive tests read. Configuration, modes, margins, the 4:3 decision and
// the native-wide layout are working (widescreen.h); the packet tags, HUD
// anchors, auto-UI and screen transforms, backdrop grid, background packets
// and UI prepass are still at their off defaults (ws_defaults.cpp): each of
// those transforms leaves the primitive unchanged.
#pragma once

#include <cstdint>

#include "gpu/widescreen.h"

// Configuration (mode 0: widescreen off).
extern int ws_mode;
extern int ws_clear_reveal;
extern int ws_xnum, ws_xden;
extern int ws_hud_sprt;
extern int ws_local_viewport_cfg;
extern uint32_t ws_nw_left_hud_packet_lo, ws_nw_left_hud_packet_hi;
extern uint32_t ws_view_camera_addr, ws_view_min_addr, ws_view_max_addr, ws_view_active_addr;
extern int s_native_wide_projection_correction;
extern uint64_t s_native_wide_projection_vertices;
extern int ws_census_on;

// Host-built background packets.
extern uint32_t g_bg2d_host_base, g_bg2d_host_size, g_bg2d_host_generation;

// Per-frame stamps and counters reset by gpu_reset_state.
extern uint32_t ws_last_3d_stamp, ws_last_ovh_stamp, ws_sust_ovh_stamp;
extern int32_t ws_ovh_frame;
extern uint32_t ws_ovh_count, ws_ovh_prev;

// Backdrop coverage grid record (set up by the command front each frame).
struct WsBdxGrid {
    uint32_t frame;
    int active, pending;
    int width, height, offset;
    int origin_x, columns;
    int band_height, bands;
    int32_t min_x, max_x;
    uint32_t rect_count;
};
extern WsBdxGrid ws_bdx;
void ws_bdx_clear_coverage();
void ws_bdx_clear_tail();
void ws_bdx_evaluate();
void ws_bdx_rect(int x0, int y0, int x1, int y1);

// View window: left reveal, right reveal, shift, left pad, right pad.
struct WsView {
    int32_t left_reveal, right_reveal, shift, pad_left, pad_right;
};
void ws_view_current(WsView* out);
void ws_view_packet(WsView* out);
int ws_local_viewport_layout(int* base_x, int* half_width, int* full_width, int* reveal);
bool ws_local_viewport_gate_ok();
void ws_nw_sync_target();

int gpu_ws_present_native_43();
int ws_nw_configured_offset();
int ws_tagged_world_primitive();
int psx_ws_prim_is_tagged();
int psx_ws_prim_in_backdrop();
bool ws_explicit_hud_anchor(int* out);
bool ws_tagged_anchor(int* out);
const void* ws_auto_ui_item();
int gpu_ui_prepass_shared(uint32_t key);

// Primitive transforms.
bool ws_auto_ui_transform_part(int32_t* xs, int32_t* ys, int n);
void ws_auto_ui_transform_quad(int32_t* xs, int32_t* ys);
bool ws_auto_ui_transform_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void ws_nw_hud_shift_vertices(int32_t* xs, int n);
int ws_nw_hud_shift(int32_t x, int32_t width);
int ws_sprt_fixed_transform(int32_t& x, int32_t& y, int size, int32_t& height);
void ws_screen_transform_quad(int32_t* xs);
void ws_nw_backdrop_stretch_quad(int32_t* xs, int32_t* ys);
bool ws_nw_radial_mask_transform(int32_t* xs, int32_t* ys);
void ws_gpu_reset();

// Linked-list markers called by the DMA linked-list walk. The ordering-table
// rank counts the empty nodes (ordering-table entries) of the running walk;
// -1 outside a walk. The UI prepass and header validation take no action while
// widescreen is off.
extern int32_t gp0_ot_rank;
void gpu_ws_begin_linked_list();
void gpu_ws_end_linked_list();
void gpu_set_gp0_linked_list_node(uint32_t addr, uint32_t words);
void gpu_ws_restore_linked_list_rank(int32_t rank);
void gpu_ws_prepass_linked_list(uint32_t head);
void gpu_ws_validate_linked_list_header(uint32_t addr, uint32_t header);
