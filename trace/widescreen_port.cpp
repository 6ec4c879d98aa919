// The widescreen port's table, holding the answers of a machine with no
// widescreen layer until the GPU layer fills it, and the site word it sets.
#include "trace/widescreen_port.h"

namespace {
// Shared by the margin, on/off and preload entries, where 0 means no extra pixels or switched off.
int zero() { return 0; }
void note_ring(uint32_t, uint32_t, int32_t, uint32_t, uint32_t, int32_t, int32_t, uint32_t, uint32_t, uint32_t) {}
// The cast keeps the bit pattern, so 0xFFFFFFFF comes back as -1; the side and width arguments
// play no part.
int backdrop_value(uint32_t value, int, int32_t) { return static_cast<int>(value); }
int cull_bltz(int32_t x) { return x < 0; }
int cull_bgez(int32_t x) { return x >= 0; }
int cull_slt(int32_t x, int32_t imm) { return x < imm; }
// The immediate is converted to unsigned before the compare, as MIPS SLTIU does. With imm 320, x =
// 100 gives 1, while -5 arrives as 0xFFFFFFFB and gives 0, so one compare rejects both sides of
// the range.
int cull_sltu(uint32_t x, int32_t imm) { return x < static_cast<uint32_t>(imm); }
int no_window_site(const uint32_t*, uint32_t, uint32_t) { return 0; }
int no_window_cull(const uint32_t*, uint32_t) { return 0; }
// Returns 0 without writing the out word, as do the three stubs below, so a caller may read that
// word only after a non-zero return.
int no_keep_site(uint32_t, uint32_t, uint32_t, uint32_t*) { return 0; }
int no_scale_site(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*) { return 0; }
int no_cone_site(CPUState*, uint32_t, uint32_t, uint32_t, uint32_t*) { return 0; }
int no_angle_site(uint32_t, uint32_t, uint32_t*) { return 0; }
int32_t same(int32_t v) { return v; }
int32_t same_edge(int32_t v, int32_t) { return v; }
int32_t screen_width() { return 320; }
int not_site(uint32_t) { return 0; }
int not_keyed_site(uint32_t, uint32_t) { return 0; }
int not_imm(int32_t) { return 0; }
// Hands back the branch outcome the guest already computed, so the branch goes the way it would
// have gone anyway.
int guest_decision(uint32_t, uint32_t, uint32_t, int taken) { return taken; }
void no_projection(int) {}

// Designated initializers must follow the member order of the struct. An entry left out here would
// silently become null, and the inline wrappers test only the last two for null before calling.
constexpr WidescreenPort kEmpty{
    .x_margin = zero,
    .activation_margin = zero,
    .auto_cull_on = zero,
    .backdrop_preload = zero,
    .backdrop_ring_note = note_ring,
    .backdrop_value = backdrop_value,
    .cull_bltz = cull_bltz,
    .cull_bgez = cull_bgez,
    .cull_slti = cull_slt,
    .cull_slti_lower = cull_slt,
    .cull_sltiu = cull_sltu,
    .cull_vxrange = cull_sltu,
    .cull_bltz_at = no_window_site,
    .func_has_screen_cull = no_window_cull,
    .cull_keep_site = no_keep_site,
    .cull_scale_site = no_scale_site,
    .aspect_cone_site = no_cone_site,
    .angle_site = no_angle_site,
    .depth_bound = same,
    .screen_x_bound = same,
    .player_x_bound = same,
    .plane_nx = same,
    .xclip_bound = same,
    .local_viewport_width = same,
    .clip_edge_x = same_edge,
    .backdrop_x = same,
    .clip_edge_width = screen_width,
    .is_cull_bltz_site = not_site,
    .is_cull_bgez_site = not_site,
    .is_cull_branch_keep_site = not_site,
    .is_cull_bias_site = not_site,
    .is_cull_bias_lower_site = not_site,
    .is_cull_depth_site = not_site,
    .is_cull_slti_site = not_site,
    .is_cull_slti_lower_site = not_site,
    .is_cull_vxrange_site = not_site,
    .is_cull_range_site = not_site,
    .is_cull_negsub_site = not_site,
    .is_cull_plane_nx_site = not_site,
    .is_cull_xclip_load_site = not_site,
    .is_cull_clip_edge_x_load_site = not_site,
    .is_local_viewport_width_site = not_site,
    .is_backdrop_site = not_site,
    .is_signed_x_bound_site = not_keyed_site,
    .is_cull_w_imm = not_imm,
    .nclip_branch = guest_decision,
    .masked_reject_site = guest_decision,
    .present_native_43 = zero,
    .precise_nclip_enabled = zero,
    .note_gte_project = no_projection,
    .pgxp_rederive_enable = nullptr,
    .texture_correction_set = nullptr,
};
}  // namespace

const WidescreenPort k_widescreen_port_empty = kEmpty;
// Copied from a constexpr value, so it is set before any dynamic initializer runs; a fill made
// during start-up cannot be overwritten by these defaults.
WidescreenPort g_widescreen_port = kEmpty;

extern "C" {
int g_psx_ws_interp_sites = 0;
}
