// Widescreen configuration, modes and margins; the guest-code site tables and
// hooks; the aspect cone and angle widening; the backdrop hooks and ring; the
// native-wide layout with view tracking and the local viewport split. All
// state is file-level and touched on the guest thread only.
#pragma once

#include <cstdint>

#include "runtime/cpu/cpu_state.h"
#include "trace/widescreen_port.h"  // g_psx_ws_interp_sites

// ---- Configuration and modes ----
extern int ws_cfg_num, ws_cfg_den;
extern uint32_t ws_anchor_addr;
extern int ws_margin_override, ws_cull_guard_pixels, ws_activation_guard_pixels;
extern int ws_full_2d, ws_auto_ui_in_place, ws_auto_ui_proportional, ws_auto_ui_squash, ws_gte_game_mode_cfg,
    ws_precise_nclip_cfg, ws_auto_cull_on_cfg, ws_auto_backdrop_on_cfg, ws_local_view_only, ws_local_view_scope,
    ws_local_viewport_slot, ws_local_viewport_native, ws_nw_phase_backdrop, ws_nw_textured_edges, g_ws_tex_edge_pct,
    ws_nw_hud_corners, ws_nw_hud_tag_rects, ws_nw_backdrop, ws_nw_flat_backdrop;
extern int g_ws_bd_stretch_on, g_ws_bd_stretch_pct;
// The backdrop stretch as the software presentation last applied it: non-zero
// once applied, the primitives stretched, the factor in percent, and the wide
// surface's inner base column, width and margin it stretched over.
extern int g_bdg_applied, g_bdg_prims, g_bdg_cur, g_bdg_base, g_bdg_w, g_bdg_off;
extern uint32_t ws_gameplay_state_addr, ws_gameplay_state_values[16];
extern int ws_gameplay_state_value_count;
extern uint32_t ws_local_viewport_state_addr, ws_local_viewport_state_values[16];
extern int ws_local_viewport_state_value_count;

// Auto-UI prepass state reset by the squash switch.
extern uint32_t ws_ui_prepass_count, ws_ui_prepass_node_count, ws_ui_prepass_gen;
extern uint16_t ws_ui_prepass_rank;
extern int ws_auto_ui_dense;
extern uint64_t ws_auto_ui_candidate_count, ws_auto_ui_transform_count;

// Scene predicates installed by plug-ins (null: none).
using WsScenePredicate = int (*)();
extern WsScenePredicate s_ws_world_scene_predicate, s_ws_native_scene_predicate, s_ws_retained_scene_predicate;
struct WsSceneHold {
    int valid, value, armed;
    uint32_t key;
};
extern WsSceneHold s_ws_scene_hold;

// Detection state.
extern int32_t ws_gte_frame;
extern uint32_t ws_gte_count, ws_gte_prev_verts;
extern uint32_t ws_last_gte_stamp, ws_last_world3d_stamp, ws_sust_world3d_stamp, ws_last_tag_stamp;
struct WsSceneLatch {
    uint32_t eval_frame, evidence_frame;
    int evaluated, held;
};
extern WsSceneLatch ws_scene_latch;
extern int32_t s_ws_fmv_frame_cache;
extern int s_ws_fmv_cached;

void gpu_ws_configure(int num, int den, uint32_t anchor_addr, int hud_sprt, int mode);
void gpu_ws_set_margin_override(int value);
void gpu_ws_set_cull_guard_pixels(int value);
void gpu_ws_set_activation_guard_pixels(int value);
void gpu_ws_set_full_2d(int flag);
void gpu_ws_set_auto_ui_in_place(int flag);
void gpu_ws_set_auto_ui_proportional(int flag);
void gpu_ws_set_auto_ui_squash(int flag);
void gpu_ws_set_clear_reveal(int flag);
void gpu_ws_set_gte_game_mode(int flag);
void gpu_ws_set_precise_nclip(int flag);
void gpu_ws_set_auto_hooks(int cull, int backdrop);
void gpu_ws_set_local_view_only(int flag);
void gpu_ws_set_local_view_scope(int flag);
void gpu_ws_set_local_viewport_native_wide(int flag);
void gpu_ws_set_nw_phase_backdrop(int flag);
void gpu_ws_set_nw_textured_edges(int flag, int percent);
void gpu_ws_set_nw_hud_corners(int flag);
int gpu_ws_set_nw_hud_tag_rects(int flag);
void gpu_ws_set_nw_left_hud_packet_range(uint32_t lo, uint32_t hi);
void gpu_ws_set_nw_backdrop(int flag);
void gpu_ws_set_nw_flat_backdrop(int flag);
int gpu_ws_nw_flat_backdrop_enabled();
void gpu_ws_set_gameplay_state_gate(uint32_t addr, const uint32_t* values, int count);
void gpu_ws_set_local_viewport_state_gate(uint32_t addr, const uint32_t* values, int count);
void psx_mod_set_world_scene_predicate(WsScenePredicate predicate);
void gpu_ws_set_native_scene_predicate(WsScenePredicate predicate);
void psx_mod_set_retained_scene_predicate(WsScenePredicate predicate);
void psx_mod_set_native_wide_projection_correction(int flag);
void psx_mod_set_native_wide_near_clip();
void gpu_pgxp_rederive_enable();

int ws_native_wide_active();
int ws_game_mode();
int gpu_ws_configured_x_reveal();
int ws_nw_extra();
int ws_nw_present_width();
int ws_disp_w();
int gpu_ws_display_width();
int gpu_ws_precise_nclip_enabled();
int gpu_ws_local_view_only();
int gpu_ws_native_wide_projection_correction(uint64_t* vertices);
void psx_ws_note_gte_project(int n);
// Wider than 4:3 with the configured aspect.
inline bool ws_aspect_wider() { return ws_cfg_num * 3 > ws_cfg_den * 4; }
// The local-view gate: margins are 0 outside the local view's scope.
inline bool ws_local_view_gated() { return ws_local_view_only && !ws_local_view_scope; }

// ---- Backdrop coverage statistics read by the 2D hysteresis ----
struct WsBdxStats {
    uint32_t frame, rect_count;
    int32_t min_x, max_x, offset;
    int centre_covered, incomplete;
    int centre_pct, left_pct, right_pct;
    int seen, sustained;
    uint32_t last_incomplete_frame, sustained_frame;
    uint64_t evaluations, incomplete_evaluations;
};
extern WsBdxStats ws_bdx_stats;

// ---- Native-wide layout, view tracking and the local viewport split ----
extern int32_t ws_view_bounds_override, ws_view_bounds_min, ws_view_bounds_max;
extern int32_t ws_view_frame;
void gpu_ws_set_view_anchor(uint32_t camera_addr, uint32_t min_addr, uint32_t max_addr, uint32_t active_addr);
int gpu_ws_set_view_bounds_override(int enable, int min, int max);
void ws_view_sample();
bool ws_view_configured();
void gpu_ws_set_netplay_local_viewport(int enable, int slot);
int ws_vertical_split_active();
int gpu_last_frame_vertical_split_screen();
void gpu_vertical_split_debug(int* split, int* left_age, int* right_age);
int gpu_ws_netplay_local_viewport_base_x();
int ws_disp_x();
int gpu_ws_netplay_local_viewport_width();

extern "C" {
// ---- Guest-code site tables and hooks ----
int psx_ws_x_margin(void);
int psx_ws_activation_margin(void);
int psx_ws_auto_cull_on(void);
int gpu_ws_set_explicit_cull_sites(const uint32_t* bias, int bias_count, const uint32_t* slti, int slti_count,
                                   const uint32_t* range, int range_count);
int gpu_ws_set_bias_lower_cull_sites(const uint32_t* list, int n);
int gpu_ws_set_slti_lower_cull_sites(const uint32_t* list, int n);
int gpu_ws_set_negsub_cull_sites(const uint32_t* list, int n);
int gpu_ws_set_vxrange_cull_sites(const uint32_t* list, int n);
int gpu_ws_set_depth_cull_sites(const uint32_t* list, int n);
int gpu_ws_set_plane_nx_sites(const uint32_t* list, int n);
int gpu_ws_set_xclip_load_sites(const uint32_t* list, int n);
int gpu_ws_set_branch_cull_sites(const uint32_t* bltz, int bltz_count, const uint32_t* bgez, int bgez_count,
                                 const uint32_t* keep, int keep_count);
int gpu_ws_set_clip_edge_x_load_sites(const uint32_t* list, int n, int width);
void gpu_ws_set_masked_reject_sites(const uint32_t* addrs, const uint32_t* instrs, const uint32_t* masks, int count);
void gpu_ws_set_cull_keep_sites(const uint32_t* addrs, const uint32_t* instrs, const uint32_t* keeps, int count);
void gpu_ws_set_cull_scale_sites(const uint32_t* addrs, const uint32_t* instrs, const uint32_t* operands,
                                 const int32_t* half_extents, int count);
int psx_mod_set_native_wide_nclip_sites(const uint32_t* addrs, const uint32_t* instrs, int count);
int psx_mod_set_native_wide_nclip_previous_site(uint32_t addr, uint32_t instr);
void gpu_ws_set_signed_x_bound_sites(const uint32_t* addrs, const uint32_t* instrs, int count);
void gpu_ws_set_local_viewport_width_sites(const uint32_t* addrs, int count);
void psx_ws_set_backdrop_sites(const uint32_t* addrs, int count);
void gpu_ws_set_cull_imms(const uint32_t* widths, int nw, const uint32_t* heights, int nh);
uint32_t gpu_ws_native_wide_nclip_rescues(void);

int psx_ws_is_cull_bias_site(u32 pc);
int psx_ws_is_cull_bias_lower_site(u32 pc);
int psx_ws_is_cull_slti_site(u32 pc);
int psx_ws_is_cull_slti_lower_site(u32 pc);
int psx_ws_is_cull_negsub_site(u32 pc);
int psx_ws_is_cull_vxrange_site(u32 pc);
int psx_ws_is_cull_depth_site(u32 pc);
int psx_ws_is_cull_range_site(u32 pc);
int psx_ws_is_cull_plane_nx_site(u32 pc);
int psx_ws_is_cull_xclip_load_site(u32 pc);
int psx_ws_is_cull_bltz_site(u32 pc);
int psx_ws_is_cull_bgez_site(u32 pc);
int psx_ws_is_cull_branch_keep_site(u32 pc);
int psx_ws_is_cull_clip_edge_x_load_site(u32 pc);
int psx_ws_is_local_viewport_width_site(u32 pc);
int psx_ws_is_backdrop_site(u32 pc);
int psx_ws_is_signed_x_bound_site(u32 pc, u32 word);
int psx_ws_is_cull_w_imm(s32 imm);
s32 psx_ws_clip_edge_width(void);

int psx_ws_cull_slti(s32 x, s32 bound);
int psx_ws_cull_slti_lower(s32 x, s32 word);
int psx_ws_cull_sltiu(u32 x, s32 bound);
int psx_ws_cull_vxrange(u32 x, s32 word);
int psx_ws_cull_bltz(s32 x);
int psx_ws_cull_bgez(s32 x);
int psx_ws_cull_bltz_hi(s32 x);
s32 psx_ws_cull_lui_hi(s32 imm);
s32 psx_ws_screen_x_bound(s32 v);
s32 psx_ws_player_x_bound(s32 v);
s32 psx_ws_clip_edge_x(s32 v, s32 width);
s32 psx_ws_xclip_bound(s32 v);
s32 psx_ws_depth_bound(s32 v);
s32 psx_ws_plane_nx(s32 v);
s32 psx_ws_cull_scale(s32 v, s32 half);
int psx_ws_cull_keep_result(int result, int keep);
int psx_ws_masked_reject(u32 value, u32 mask);
s32 psx_ws_local_viewport_width(s32 w);
int psx_ws_cull_keep_site(u32 pc, u32 word, u32 result, u32* out);
int psx_ws_cull_scale_site(u32 pc, u32 word, u32 a, u32 b, u32* out);
int psx_ws_masked_reject_site(u32 pc, u32 word, u32 rs_value, int taken);
int psx_ws_nclip_branch(u32 pc, u32 word, u32 rs_value, int taken);
int psx_ws_func_has_screen_cull(const u32* words, u32 count);
int psx_ws_cull_bltz_at(const u32* words, u32 count, u32 n);

// ---- Aspect cone and angle widening ----
void gpu_ws_set_angle_sites(const uint32_t* addrs, const uint32_t* instrs, int count);
int psx_ws_angle_site(u32 pc, u32 word, u32* out);
s32 psx_ws_angle_widen(s32 angle);
s32 psx_ws_widen_angle_q12(s32 angle, s32 margin);
void gpu_ws_set_aspect_cone(const uint32_t* addrs, const uint32_t* instrs, const int32_t* cos_values,
                            const uint32_t* object_regs, const uint32_t* x_regs, const uint32_t* y_regs,
                            const uint32_t* z_regs, const uint32_t* queue_checks, int count, uint32_t forward_addr,
                            int type_offset, int hysteresis_pixels, int queue_reserve,
                            const uint32_t* queue_count_addrs, const uint32_t* queue_capacities,
                            const uint32_t* queue_type_masks);
int psx_ws_aspect_cone_site(CPUState* ctx, u32 pc, u32 word, u32 plain, u32* out);
int psx_ws_aspect_cone_result(u32 addr, int plain, u32 object, s32 x, s32 y, s32 z);
int psx_ws_aspect_cone_contains(s32 x, s32 y, s32 z, s32 fx, s32 fy, s32 fz, s32 cos_q10, s32 margin);
int gpu_ws_get_aspect_cone_site_debug(u32 addr, void* out);

// ---- Backdrop hooks and ring ----
extern int g_ws_bd_margin;
// The renderer's backdrop test: by the phase rules (non-zero) or by geometry,
// with the geometric tolerance in pixels (both 0 until set by the diagnostics).
extern int g_ws_bd_phase_mode, g_ws_bd_phase_thresh;
s32 psx_ws_backdrop_x(s32 v);
int psx_ws_backdrop_preload(void);
int psx_ws_backdrop_value(u32 value, int right, s32 width);
void psx_ws_backdrop_ring_note(u32 pc, u32 kind, s32 width, u32 input, u32 result, s32 extent, s32 camera, u32 count,
                               u32 base, u32 list);
int psx_ws_backdrop_ring_json(char* buf, int size);
void gpu_ws_set_adaptive_backdrop_preload(int flag);
}

// Statistics of the angle and cone hooks (read by the diagnostics).
extern uint64_t ws_angle_calls, ws_angle_43_identity;
extern uint32_t ws_angle_max_vanilla, ws_angle_max_widened;
extern uint64_t ws_aspect_cone_calls, ws_aspect_cone_43_identity, ws_aspect_cone_vanilla_keep,
    ws_aspect_cone_visible_keep, ws_aspect_cone_guard_keep, ws_aspect_cone_hysteresis_keep,
    ws_aspect_cone_outside_reject, ws_aspect_cone_queue_reject;
extern uint32_t ws_aspect_cone_queue_highwater[3];
extern uint32_t s_bd_ring_seq;
// Recomputes g_psx_ws_interp_sites and the site filter from the tables and
// the automatic hooks; every table setter calls it.
void ws_interp_sites_refresh();
// A filter of every listed site address (one bit per hashed physical word
// address, 4096 bits): a clear bit means the address is in no table, so the
// interpreter's per-instruction lookups answer "not a site" without searching.
extern uint64_t ws_site_filter[64];
inline uint32_t ws_site_hash(uint32_t addr) { return (((addr & 0x1FFFFFFCu) >> 2) * 0x9E3779B1u) >> 20; }
inline bool ws_site_maybe(uint32_t pc) {
    const uint32_t h = ws_site_hash(pc);
    return (ws_site_filter[h >> 6] >> (h & 63)) & 1u;
}
inline void ws_site_filter_add(uint32_t addr) {
    const uint32_t h = ws_site_hash(addr);
    ws_site_filter[h >> 6] |= 1ull << (h & 63);
}
// Adds the angle and aspect-cone sites to the filter; non-zero when any.
int ws_interp_cone_angle_sites();
