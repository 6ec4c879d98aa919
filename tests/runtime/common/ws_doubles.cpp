// Doubles for the widescreen hooks the guest core calls (GPU core): no site
// table is loaded and no margin applies, so every query answers "not a site",
// every substitute is the value itself and the 4:3 decision is "widescreen
// off". Weak, so a test's own double or the real GPU library takes its place.
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/services/interp_services.h"
#include "runtime/gte/pgxp.h"

#define DOUBLE __attribute__((weak))

DOUBLE int gpu_ws_present_native_43() { return 0; }
DOUBLE int gpu_ws_precise_nclip_enabled() { return 0; }
DOUBLE void psx_ws_note_gte_project(int) {}
DOUBLE void gpu_pgxp_rederive_enable() {
    if (gte_geometry_correction_enabled()) pgxp_set_enabled(1);
}

extern "C" {
DOUBLE int g_psx_ws_interp_sites = 0;
DOUBLE int psx_ws_x_margin(void) { return 0; }
DOUBLE int psx_ws_activation_margin(void) { return 0; }
DOUBLE int psx_ws_auto_cull_on(void) { return 0; }
DOUBLE int psx_ws_backdrop_preload(void) { return 0; }
DOUBLE void psx_ws_backdrop_ring_note(u32, u32, s32, u32, u32, s32, s32, u32, u32, u32) {}
DOUBLE int psx_ws_backdrop_value(u32 value, int, s32) { return (int)value; }
DOUBLE int psx_ws_cull_bltz(s32 x) { return x < 0; }
DOUBLE int psx_ws_cull_bgez(s32 x) { return x >= 0; }
DOUBLE int psx_ws_cull_slti(s32 x, s32 imm) { return x < imm; }
DOUBLE int psx_ws_cull_slti_lower(s32 x, s32 imm) { return x < imm; }
DOUBLE int psx_ws_cull_sltiu(u32 x, s32 imm) { return x < (u32)imm; }
DOUBLE int psx_ws_cull_vxrange(u32 x, s32 imm) { return x < (u32)imm; }
DOUBLE int psx_ws_cull_bltz_at(const u32*, u32, u32) { return 0; }
DOUBLE int psx_ws_func_has_screen_cull(const u32*, u32) { return 0; }
DOUBLE int psx_ws_cull_keep_site(u32, u32, u32, u32*) { return 0; }
DOUBLE int psx_ws_cull_scale_site(u32, u32, u32, u32, u32*) { return 0; }
DOUBLE int psx_ws_aspect_cone_site(CPUState*, u32, u32, u32, u32*) { return 0; }
DOUBLE int psx_ws_angle_site(u32, u32, u32*) { return 0; }
DOUBLE s32 psx_ws_depth_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_screen_x_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_player_x_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_plane_nx(s32 v) { return v; }
DOUBLE s32 psx_ws_xclip_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_local_viewport_width(s32 v) { return v; }
DOUBLE s32 psx_ws_clip_edge_x(s32 v, s32) { return v; }
DOUBLE s32 psx_ws_clip_edge_width(void) { return 320; }
DOUBLE s32 psx_ws_backdrop_x(s32 v) { return v; }
DOUBLE int psx_ws_is_cull_bltz_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_bgez_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_branch_keep_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_bias_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_bias_lower_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_depth_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_slti_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_slti_lower_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_vxrange_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_range_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_negsub_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_plane_nx_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_xclip_load_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_clip_edge_x_load_site(u32) { return 0; }
DOUBLE int psx_ws_is_local_viewport_width_site(u32) { return 0; }
DOUBLE int psx_ws_is_backdrop_site(u32) { return 0; }
DOUBLE int psx_ws_is_cull_w_imm(s32) { return 0; }
DOUBLE int psx_ws_is_signed_x_bound_site(u32, u32) { return 0; }
DOUBLE int psx_ws_nclip_branch(u32, u32, u32, int taken) { return taken; }
DOUBLE int psx_ws_masked_reject_site(u32, u32, u32, int taken) { return taken; }
}  // extern "C"
