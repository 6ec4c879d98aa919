// Fills the machine core's widescreen port (trace/widescreen_port.h) with the
// GPU layer's entries, before main, in every program that keeps this file:
// those that link widescreen_port_filling (the whole machine does). An entry a
// test's double filled first is kept.
#include "gpu/gpu_diagnostics.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "trace/widescreen_port.h"

namespace {
// Fills one entry unless it holds something other than its empty answer.
template <typename Fn>
void fill(Fn*& entry, Fn* empty, Fn* fn) {
    // Comparing with the empty answer is what keeps an entry a test has filled, and it makes a
    // second call harmless. All three arguments must have the same function type, so a wrong
    // signature fails to compile.
    if (entry == empty) entry = fn;
}
}  // namespace

void widescreen_port_install() {
    // The live table that is filled in place.
    WidescreenPort& p = g_widescreen_port;
    // The reference table is only read, to recognise entries that are still empty.
    const WidescreenPort& e = k_widescreen_port_empty;
    // Each line has to name the same member of p and e. Members that share a signature would
    // compile when mixed up, and the entry could then be compared with the wrong empty answer and
    // stay unfilled. The lines do not depend on each other, so their order is free, and a port
    // member without a line keeps what it held.
    fill(p.x_margin, e.x_margin, psx_ws_x_margin);
    fill(p.activation_margin, e.activation_margin, psx_ws_activation_margin);
    fill(p.auto_cull_on, e.auto_cull_on, psx_ws_auto_cull_on);
    fill(p.backdrop_preload, e.backdrop_preload, psx_ws_backdrop_preload);
    fill(p.backdrop_ring_note, e.backdrop_ring_note, psx_ws_backdrop_ring_note);
    fill(p.backdrop_value, e.backdrop_value, psx_ws_backdrop_value);
    fill(p.cull_bltz, e.cull_bltz, psx_ws_cull_bltz);
    fill(p.cull_bgez, e.cull_bgez, psx_ws_cull_bgez);
    fill(p.cull_slti, e.cull_slti, psx_ws_cull_slti);
    fill(p.cull_slti_lower, e.cull_slti_lower, psx_ws_cull_slti_lower);
    fill(p.cull_sltiu, e.cull_sltiu, psx_ws_cull_sltiu);
    fill(p.cull_vxrange, e.cull_vxrange, psx_ws_cull_vxrange);
    fill(p.cull_bltz_at, e.cull_bltz_at, psx_ws_cull_bltz_at);
    fill(p.func_has_screen_cull, e.func_has_screen_cull, psx_ws_func_has_screen_cull);
    fill(p.cull_keep_site, e.cull_keep_site, psx_ws_cull_keep_site);
    fill(p.cull_scale_site, e.cull_scale_site, psx_ws_cull_scale_site);
    fill(p.aspect_cone_site, e.aspect_cone_site, psx_ws_aspect_cone_site);
    fill(p.angle_site, e.angle_site, psx_ws_angle_site);
    fill(p.depth_bound, e.depth_bound, psx_ws_depth_bound);
    fill(p.screen_x_bound, e.screen_x_bound, psx_ws_screen_x_bound);
    fill(p.player_x_bound, e.player_x_bound, psx_ws_player_x_bound);
    fill(p.plane_nx, e.plane_nx, psx_ws_plane_nx);
    fill(p.xclip_bound, e.xclip_bound, psx_ws_xclip_bound);
    fill(p.local_viewport_width, e.local_viewport_width, psx_ws_local_viewport_width);
    fill(p.clip_edge_x, e.clip_edge_x, psx_ws_clip_edge_x);
    fill(p.backdrop_x, e.backdrop_x, psx_ws_backdrop_x);
    fill(p.clip_edge_width, e.clip_edge_width, psx_ws_clip_edge_width);
    fill(p.is_cull_bltz_site, e.is_cull_bltz_site, psx_ws_is_cull_bltz_site);
    fill(p.is_cull_bgez_site, e.is_cull_bgez_site, psx_ws_is_cull_bgez_site);
    fill(p.is_cull_branch_keep_site, e.is_cull_branch_keep_site, psx_ws_is_cull_branch_keep_site);
    fill(p.is_cull_bias_site, e.is_cull_bias_site, psx_ws_is_cull_bias_site);
    fill(p.is_cull_bias_lower_site, e.is_cull_bias_lower_site, psx_ws_is_cull_bias_lower_site);
    fill(p.is_cull_depth_site, e.is_cull_depth_site, psx_ws_is_cull_depth_site);
    fill(p.is_cull_slti_site, e.is_cull_slti_site, psx_ws_is_cull_slti_site);
    fill(p.is_cull_slti_lower_site, e.is_cull_slti_lower_site, psx_ws_is_cull_slti_lower_site);
    fill(p.is_cull_vxrange_site, e.is_cull_vxrange_site, psx_ws_is_cull_vxrange_site);
    fill(p.is_cull_range_site, e.is_cull_range_site, psx_ws_is_cull_range_site);
    fill(p.is_cull_negsub_site, e.is_cull_negsub_site, psx_ws_is_cull_negsub_site);
    fill(p.is_cull_plane_nx_site, e.is_cull_plane_nx_site, psx_ws_is_cull_plane_nx_site);
    fill(p.is_cull_xclip_load_site, e.is_cull_xclip_load_site, psx_ws_is_cull_xclip_load_site);
    fill(p.is_cull_clip_edge_x_load_site, e.is_cull_clip_edge_x_load_site, psx_ws_is_cull_clip_edge_x_load_site);
    fill(p.is_local_viewport_width_site, e.is_local_viewport_width_site, psx_ws_is_local_viewport_width_site);
    fill(p.is_backdrop_site, e.is_backdrop_site, psx_ws_is_backdrop_site);
    fill(p.is_signed_x_bound_site, e.is_signed_x_bound_site, psx_ws_is_signed_x_bound_site);
    fill(p.is_cull_w_imm, e.is_cull_w_imm, psx_ws_is_cull_w_imm);
    fill(p.nclip_branch, e.nclip_branch, psx_ws_nclip_branch);
    fill(p.masked_reject_site, e.masked_reject_site, psx_ws_masked_reject_site);
    // Only addresses are stored here and none of these functions is called, so the GPU state need
    // not be set up yet when this runs ahead of main.
    fill(p.present_native_43, e.present_native_43, gpu_ws_present_native_43);
    fill(p.precise_nclip_enabled, e.precise_nclip_enabled, gpu_ws_precise_nclip_enabled);
    fill(p.note_gte_project, e.note_gte_project, psx_ws_note_gte_project);
    // This entry and the next are setters for rendering options rather than widescreen queries;
    // callers of the port reach them through the same table.
    fill(p.pgxp_rederive_enable, e.pgxp_rederive_enable, gpu_pgxp_rederive_enable);
    fill(p.texture_correction_set, e.texture_correction_set, gpu_texture_correction_set);
}

// The anchor that widescreen_port_filling tells the linker to keep.
extern "C" const bool g_widescreen_port_installed = (widescreen_port_install(), true);
