// Widescreen parts not built yet, at their off defaults (see ws_defaults.h):
// packet tags, HUD anchors, auto-UI and screen transforms, the backdrop
// coverage grid, background packets and the UI prepass.
#include "gpu/ws_defaults.h"


// Gives callers neutral answers: tag, anchor and prepass queries find nothing, and transforms
// leave their coordinates untouched. Only the view packet, which forwards the current view, and
// the linked-list rank do real work. The rank restarts at each list's begin and end and rises
// while its nodes are walked.
int ws_census_on = 1;

uint32_t g_bg2d_host_base = 0, g_bg2d_host_size = 0, g_bg2d_host_generation = 0;

uint32_t ws_last_3d_stamp = 0, ws_last_ovh_stamp = 0, ws_sust_ovh_stamp = 0;
int32_t ws_ovh_frame = -1;
uint32_t ws_ovh_count = 0, ws_ovh_prev = 0;

WsBdxGrid ws_bdx = {};
void ws_bdx_clear_coverage() {}
void ws_bdx_clear_tail() {}
void ws_bdx_evaluate() {}
void ws_bdx_rect(int, int, int, int) {}

void ws_view_packet(WsView* out) { ws_view_current(out); }

int ws_tagged_world_primitive() { return 0; }
int psx_ws_prim_is_tagged() { return 0; }
int psx_ws_prim_in_backdrop() { return 0; }
bool ws_explicit_hud_anchor(int*) { return false; }
bool ws_tagged_anchor(int*) { return false; }
const void* ws_auto_ui_item() { return nullptr; }
int gpu_ui_prepass_shared(uint32_t) { return 0; }

bool ws_auto_ui_transform_part(int32_t*, int32_t*, int) { return false; }
void ws_auto_ui_transform_quad(int32_t*, int32_t*) {}
bool ws_auto_ui_transform_rect(int32_t&, int32_t&, int32_t&, int32_t&) { return false; }
void ws_nw_hud_shift_vertices(int32_t*, int) {}
int ws_nw_hud_shift(int32_t, int32_t) { return 0; }
int ws_sprt_fixed_transform(int32_t&, int32_t&, int, int32_t&) { return 0; }
void ws_screen_transform_quad(int32_t*) {}
void ws_nw_backdrop_stretch_quad(int32_t*, int32_t*) {}
bool ws_nw_radial_mask_transform(int32_t*, int32_t*) { return false; }


// -1 means that no empty node has been met yet.
int32_t gp0_ot_rank = -1;
void gpu_ws_begin_linked_list() { gp0_ot_rank = -1; }
void gpu_ws_end_linked_list() { gp0_ot_rank = -1; }
// Only nodes without payload raise the rank: word counts 0, 0, 5, 0 give ranks 0, 1, 1, 2, so a
// packet shares the rank of the empty node before it.
void gpu_set_gp0_linked_list_node(uint32_t, uint32_t words) {
    if (words == 0) ++gp0_ot_rank;
}
void gpu_ws_restore_linked_list_rank(int32_t rank) { gp0_ot_rank = rank; }
void gpu_ws_prepass_linked_list(uint32_t) {}
void gpu_ws_validate_linked_list_header(uint32_t, uint32_t) {}
