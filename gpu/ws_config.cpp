// Widescreen configuration and modes: the shared settings, the current margin,
// the reveal offset and widths, the game-mode test and the per-frame decision
// to present plain 4:3, the PGXP enable and the GTE projection notes.
#include <cstdlib>

#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/mdec.h"
#include "runtime/memory/memory.h"
#include "runtime/gte/pgxp.h"

// ---- Mode and aspect ----
int ws_mode = 0;
// Target picture aspect; 4:3 means no widening.
int ws_cfg_num = 4, ws_cfg_den = 3;
// Horizontal squash as a reduced fraction, used in mode 1 and left at 1/1 in the other modes.
int ws_xnum = 1, ws_xden = 1;
uint32_t ws_anchor_addr = 0;
int ws_hud_sprt = 0;

// ---- Margins ----
int ws_margin_override = -1;
// Part of the computed margin but not of an override; the cone test subtracts it again to find its
// inner cone.
int ws_cull_guard_pixels = 0;
// Added only to the activation margin, and only when that margin is already positive.
int ws_activation_guard_pixels = 0;

// ---- Switches ----
int ws_full_2d = 0, ws_auto_ui_in_place = 0, ws_auto_ui_proportional = 0, ws_auto_ui_squash = 0, ws_clear_reveal = 0,
    ws_gte_game_mode_cfg = 0, ws_precise_nclip_cfg = 0, ws_auto_cull_on_cfg = 0, ws_auto_backdrop_on_cfg = 0,
    ws_local_view_only = 0, ws_local_view_scope = 0, ws_local_viewport_cfg = 0, ws_local_viewport_slot = 0,
    ws_local_viewport_native = 0, ws_nw_phase_backdrop = 0, ws_nw_textured_edges = 0, g_ws_tex_edge_pct = 0,
    ws_nw_hud_corners = 0, ws_nw_hud_tag_rects = 0, ws_nw_backdrop = 0, ws_nw_flat_backdrop = 0;
uint32_t ws_nw_left_hud_packet_lo = 0, ws_nw_left_hud_packet_hi = 0;
int g_ws_bd_stretch_on = 1, g_ws_bd_stretch_pct = 0;
int g_bdg_applied = 0, g_bdg_prims = 0, g_bdg_cur = 0, g_bdg_base = 0, g_bdg_w = 0, g_bdg_off = 0;

// ---- State gates ----
uint32_t ws_gameplay_state_addr = 0, ws_gameplay_state_values[16] = {};
// A count of 0 turns the gate off even if an address is set.
int ws_gameplay_state_value_count = 0;
uint32_t ws_local_viewport_state_addr = 0, ws_local_viewport_state_values[16] = {};
int ws_local_viewport_state_value_count = 0;

// ---- Auto-UI prepass state ----
uint32_t ws_ui_prepass_count = 0, ws_ui_prepass_node_count = 0, ws_ui_prepass_gen = 0;
uint16_t ws_ui_prepass_rank = 0xFFFF;
int ws_auto_ui_dense = 0;
uint64_t ws_auto_ui_candidate_count = 0, ws_auto_ui_transform_count = 0;

// ---- Scene predicates ----
WsScenePredicate s_ws_world_scene_predicate = nullptr, s_ws_native_scene_predicate = nullptr,
                 s_ws_retained_scene_predicate = nullptr;
WsSceneHold s_ws_scene_hold = {0, 1, 0, 0};

// ---- Detection state ----
int32_t ws_gte_frame = -1;
uint32_t ws_gte_count = 0, ws_gte_prev_verts = 0;
// Starting 1000 frames in the past keeps each "recent" test false from frame 0 on, since 0 minus
// this value is 1000 in unsigned arithmetic.
uint32_t ws_last_gte_stamp = static_cast<uint32_t>(-1000), ws_last_world3d_stamp = static_cast<uint32_t>(-1000),
         ws_sust_world3d_stamp = static_cast<uint32_t>(-1000), ws_last_tag_stamp = static_cast<uint32_t>(-1000);
WsSceneLatch ws_scene_latch = {};
// Frame for which the video answer below was worked out; -1 means none yet.
int32_t s_ws_fmv_frame_cache = -1;
int s_ws_fmv_cached = 0;

// ---- PGXP enable inputs ----
int s_native_wide_projection_correction = 0;
uint64_t s_native_wide_projection_vertices = 0;

namespace {
// PSX_WS_FORCE_2D, read once: on when its first character is "1".
struct {
    // -1 until the variable has been read, then 0 or 1.
    int env = -1;
} ws_full_2d_mode;

bool force_2d_env() {
    if (ws_full_2d_mode.env < 0) {
        const char* v = std::getenv("PSX_WS_FORCE_2D");
        ws_full_2d_mode.env = (v && v[0] == '1') ? 1 : 0;
    }
    return ws_full_2d_mode.env == 1;
}

// Compares the whole 32-bit guest word, so listed values must include the upper bytes too.
bool gate_matches(uint32_t addr, const uint32_t* values, int count) {
    const uint32_t word = psx_read_word(addr);
    for (int i = 0; i < count; ++i)
        if (values[i] == word) return true;
    return false;
}

GpuDisplayInfo display() {
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return info;
}

int display_width() {
    const int w = static_cast<int>(display().width);
    // A display that reports no width is treated as 320, so later arithmetic has a usable base.
    return w == 0 ? 320 : w;
}

// The configured margin of steps 3 and 4 (after the gate and the override).
int computed_margin() {
    // In mode 2 the margin follows the configured reveal and does not drop to 0 while plain 4:3 is
    // presented. It is doubled when a view camera address is set.
    if (ws_mode == 2 && ws_aspect_wider())
        return (ws_view_camera_addr ? 2 * gpu_ws_configured_x_reveal() : gpu_ws_configured_x_reveal()) +
               ws_cull_guard_pixels;
    if (ws_xnum == ws_xden || gpu_ws_present_native_43()) return 0;
    // For 16:9 the squash is 3/4, so this is (160 + 1) / 3 = 53 pixels on a 320-wide base, plus
    // the guard.
    return ((ws_xden - ws_xnum) * 160 + ws_xnum / 2) / ws_xnum + ws_cull_guard_pixels;
}

bool video_picture() {
    const uint32_t f = s_frame_count;
    // The first query in a frame fixes the answer, so later queries in that frame agree even if
    // the display changes in between.
    if (s_ws_fmv_frame_cache == static_cast<int32_t>(f)) return s_ws_fmv_cached != 0;
    const bool v = display().depth24 != 0 || mdec_recently_active(30) != 0;
    s_ws_fmv_frame_cache = static_cast<int32_t>(f);
    s_ws_fmv_cached = v ? 1 : 0;
    return v;
}

bool local_viewport_gate_passes() {
    // With no gate configured the local viewport passes. A missing gameplay gate differs:
    // ws_game_mode then goes on to its other tests.
    return ws_local_viewport_state_addr == 0 || ws_local_viewport_state_value_count == 0 ||
           gate_matches(ws_local_viewport_state_addr, ws_local_viewport_state_values,
                        ws_local_viewport_state_value_count);
}

bool split_recent() { return split_recent_left_age <= 8 && split_recent_right_age <= 8; }

// The 2D hysteresis of the base decision; returns D.
int hysteresis_decision() {
    const uint32_t f = s_frame_count;
    WsSceneLatch& l = ws_scene_latch;
    // A sustained backdrop that was incomplete in its latest sustained frame forces plain 4:3 for
    // fewer than 7 frames and overrides any hold.
    if (ws_bdx_stats.sustained && ws_bdx_stats.last_incomplete_frame == ws_bdx_stats.sustained_frame &&
        f - ws_bdx_stats.sustained_frame < 7) {
        l.held = 0;
        return 1;
    }
    // A frame counter that has moved backwards makes the stored evidence frame meaningless, so the
    // hold is dropped.
    if (l.evaluated && f < l.eval_frame) l.held = 0;
    l.eval_frame = f;
    l.evaluated = 1;
    // Only this stamp can start a hold; the 3D stamp below merely prolongs one that is already
    // running.
    if (f - ws_sust_ovh_stamp <= 6) {
        l.held = 1;
        l.evidence_frame = f;
        return 0;
    }
    if (f - ws_last_world3d_stamp < 3 && l.held) {
        l.evidence_frame = f;
        return 0;
    }
    if (!l.held) return 1;
    // The hold outlives its last evidence by six frames: with evidence at frame 100, frames 101 to
    // 106 stay wide and 107 goes back to 4:3.
    if (f - l.evidence_frame < 7) return 0;
    l.held = 0;
    return 1;
}

// Returns 1 for plain 4:3 and 0 for wide. Leaving game mode also ends the hold, so wide must be
// earned again on return.
int base_decision() {
    if (!ws_game_mode()) {
        ws_scene_latch.held = 0;
        return 1;
    }
    if (ws_mode == 2 && s_ws_world_scene_predicate && s_ws_world_scene_predicate()) return 0;
    if (ws_local_viewport_cfg && ws_local_viewport_native && split_recent() && local_viewport_gate_passes()) return 0;
    if (ws_full_2d || force_2d_env() || ws_gte_game_mode_cfg) return 0;
    return hysteresis_decision();
}
}  // namespace

// ---- Set-up ----

void gpu_ws_configure(int num, int den, uint32_t anchor_addr, int hud_sprt, int mode) {
    if (num <= 0) num = 4;
    if (den <= 0) den = 3;
    ws_cfg_num = num;
    ws_cfg_den = den;
    ws_mode = mode;
    if (mode == 1) {
        // Euclid's algorithm reduces the fraction. For 16:9 it starts with 36 and 48, finds 12 and
        // leaves 3/4.
        int a = den * 4, b = num * 3;
        while (b != 0) {
            const int r = a % b;
            a = b;
            b = r;
        }
        ws_xnum = den * 4 / a;
        ws_xden = num * 3 / a;
    } else {
        ws_xnum = ws_xden = 1;
    }
    ws_anchor_addr = anchor_addr;
    ws_hud_sprt = hud_sprt;
    // Comes last because the mode and aspect must already be stored when the target is brought
    // into line.
    ws_nw_sync_target();
}

// A negative value returns to the computed margin, while 0 forces no margin at all.
void gpu_ws_set_margin_override(int value) { ws_margin_override = value; }
void gpu_ws_set_cull_guard_pixels(int value) { ws_cull_guard_pixels = value < 0 ? 0 : value > 256 ? 256 : value; }
void gpu_ws_set_activation_guard_pixels(int value) {
    ws_activation_guard_pixels = value < 0 ? 0 : value > 256 ? 256 : value;
}
void gpu_ws_set_full_2d(int flag) { ws_full_2d = flag != 0; }
void gpu_ws_set_auto_ui_in_place(int flag) { ws_auto_ui_in_place = flag != 0; }
void gpu_ws_set_auto_ui_proportional(int flag) { ws_auto_ui_proportional = flag != 0; }
// Changing the switch also throws away the prepass results and counters; the generation moves on
// instead of restarting.
void gpu_ws_set_auto_ui_squash(int flag) {
    ws_auto_ui_squash = flag != 0;
    ws_ui_prepass_count = ws_ui_prepass_node_count = 0;
    ++ws_ui_prepass_gen;
    ws_ui_prepass_rank = 0xFFFF;
    ws_auto_ui_dense = 0;
    ws_auto_ui_candidate_count = ws_auto_ui_transform_count = 0;
}
void gpu_ws_set_clear_reveal(int flag) { ws_clear_reveal = flag != 0; }
void gpu_ws_set_gte_game_mode(int flag) { ws_gte_game_mode_cfg = flag != 0; }
void gpu_ws_set_precise_nclip(int flag) {
    ws_precise_nclip_cfg = flag != 0;
    // Precise clipping is one of the inputs that keep PGXP on, so the enable is worked out anew
    // after each change.
    gpu_pgxp_rederive_enable();
}
void gpu_ws_set_auto_hooks(int cull, int backdrop) {
    ws_auto_cull_on_cfg = cull != 0;
    ws_auto_backdrop_on_cfg = backdrop != 0;
    ws_interp_sites_refresh();
}
void gpu_ws_set_local_view_only(int flag) { ws_local_view_only = flag != 0; }
void gpu_ws_set_local_view_scope(int flag) { ws_local_view_scope = flag != 0; }
void gpu_ws_set_local_viewport_native_wide(int flag) { ws_local_viewport_native = flag != 0; }
void gpu_ws_set_nw_phase_backdrop(int flag) { ws_nw_phase_backdrop = flag != 0; }
void gpu_ws_set_nw_textured_edges(int flag, int percent) {
    ws_nw_textured_edges = flag != 0;
    g_ws_tex_edge_pct = percent;
}
void gpu_ws_set_nw_hud_corners(int flag) { ws_nw_hud_corners = flag != 0; }
int gpu_ws_set_nw_hud_tag_rects(int flag) { return ws_nw_hud_tag_rects = flag != 0; }
void gpu_ws_set_nw_left_hud_packet_range(uint32_t lo, uint32_t hi) {
    // Stored as physical addresses, so the caller may pass either segment form.
    ws_nw_left_hud_packet_lo = lo & 0x1FFFFFFFu;
    ws_nw_left_hud_packet_hi = hi & 0x1FFFFFFFu;
}
void gpu_ws_set_nw_backdrop(int flag) { ws_nw_backdrop = flag != 0; }
void gpu_ws_set_nw_flat_backdrop(int flag) { ws_nw_flat_backdrop = flag != 0; }
int gpu_ws_nw_flat_backdrop_enabled() { return ws_nw_flat_backdrop; }

void gpu_ws_set_gameplay_state_gate(uint32_t addr, const uint32_t* values, int count) {
    if (count < 0 || !values) count = 0;
    if (count > 16) count = 16;
    ws_gameplay_state_addr = addr;
    for (int i = 0; i < count; ++i) ws_gameplay_state_values[i] = values[i];
    ws_gameplay_state_value_count = count;
}

void gpu_ws_set_local_viewport_state_gate(uint32_t addr, const uint32_t* values, int count) {
    // An empty or missing list clears the address as well, which leaves the gate passing.
    const bool given = values && count > 0;
    ws_local_viewport_state_addr = given ? addr : 0;
    ws_local_viewport_state_value_count = given ? (count < 16 ? count : 16) : 0;
    for (int i = 0; i < ws_local_viewport_state_value_count; ++i) ws_local_viewport_state_values[i] = values[i];
}

void psx_mod_set_world_scene_predicate(WsScenePredicate predicate) { s_ws_world_scene_predicate = predicate; }
void gpu_ws_set_native_scene_predicate(WsScenePredicate predicate) { s_ws_native_scene_predicate = predicate; }
void psx_mod_set_retained_scene_predicate(WsScenePredicate predicate) {
    s_ws_retained_scene_predicate = predicate;
    // A new predicate must not inherit an answer held for the old one.
    s_ws_scene_hold = {0, 1, 0, 0};
}

// Any of the three corrections switches PGXP on; otherwise the projection correction alone
// decides. Callers change their own input first and then call this.
void gpu_pgxp_rederive_enable() {
    if (s_texture_correction_enabled || gte_geometry_correction_enabled() || ws_precise_nclip_cfg)
        pgxp_set_enabled(1);
    else
        pgxp_set_enabled(s_native_wide_projection_correction);
}

void psx_mod_set_native_wide_projection_correction(int flag) {
    s_native_wide_projection_correction = flag != 0;
    s_native_wide_projection_vertices = 0;
    pgxp_set_projection_tracking(s_native_wide_projection_correction);
    gpu_pgxp_rederive_enable();
}

void psx_mod_set_native_wide_near_clip() {}

// ---- Queries ----

extern "C" int psx_ws_x_margin(void) {
    // The local view gate beats even the override, and the override beats the computed margin.
    if (ws_local_view_gated()) return 0;
    if (ws_margin_override >= 0) return ws_margin_override;
    return computed_margin();
}

// Keeps a zero margin at zero, so the activation guard never widens a plain 4:3 picture by itself.
extern "C" int psx_ws_activation_margin(void) {
    if (ws_local_view_gated()) return 0;
    const int base = ws_margin_override >= 0 ? ws_margin_override : computed_margin();
    return base <= 0 ? 0 : base + ws_activation_guard_pixels;
}

int ws_native_wide_active() { return ws_mode == 2 && !gpu_ws_present_native_43(); }

int ws_game_mode() {
    if (ws_mode == 2 && s_ws_world_scene_predicate && s_ws_world_scene_predicate()) return 1;
    if (ws_local_viewport_cfg && ws_local_viewport_native && split_recent() && local_viewport_gate_passes()) return 1;
    // A configured gate gives the final answer: the forced 2D switches and the stamps below it are
    // not consulted.
    if (ws_gameplay_state_addr && ws_gameplay_state_value_count > 0)
        return gate_matches(ws_gameplay_state_addr, ws_gameplay_state_values, ws_gameplay_state_value_count) ? 1 : 0;
    if (force_2d_env() || ws_full_2d) return 1;
    const uint32_t f = s_frame_count;
    // One frame with enough projected vertices keeps game mode on for 45 further frames.
    if (ws_gte_game_mode_cfg && f - ws_last_gte_stamp < 46) return 1;
    return f - ws_last_tag_stamp < 3 ? 1 : 0;
}

int gpu_ws_present_native_43() {
    if (ws_mode == 0) return 0;
    if (s_ws_native_scene_predicate && s_ws_native_scene_predicate()) return 1;
    // Evaluated before the retained predicate is asked, because it also updates the scene latch,
    // even on frames where a held answer wins.
    const int d = base_decision();
    const bool plain = ws_mode != 2 || !s_ws_retained_scene_predicate;
    if (d == 1 && plain) return 1;
    const bool video = video_picture();
    if (plain) return video ? 1 : 0;
    const int a = s_ws_retained_scene_predicate();
    WsSceneHold& h = s_ws_scene_hold;
    // Video is shown in 4:3 and stored as the answer to hold, while disarming means a later result
    // of 2 can't hold on its own.
    if (video) {
        h.valid = 1;
        h.value = 1;
        h.armed = 0;
        return 1;
    }
    const GpuDisplayInfo info = display();
    // Packs the display origin into one number: y 256 and x 320 give 262464. They don't overlap
    // while x stays below 1024.
    const uint32_t key = info.display_y * 1024u | info.display_x;
    bool hold = false;
    // A result of 1 holds the stored answer and remembers the display origin; 2 goes on holding
    // only while that origin is unchanged. Other results release the hold and take the fresh
    // decision.
    if (a == 1) {
        h.key = key;
        h.armed = 1;
        hold = true;
    } else if (a == 2) {
        hold = h.armed && h.key == key;
    }
    if (hold) {
        if (h.valid) return h.value;
        h.valid = 1;
        h.value = d;
        return d;
    }
    h.armed = 0;
    h.valid = 1;
    h.value = d;
    return d;
}

int ws_nw_configured_offset() {
    if (ws_mode != 2 || !ws_aspect_wider()) return 0;
    int reveal = 0;
    if (ws_local_viewport_layout(nullptr, nullptr, nullptr, &reveal)) return reveal;
    const int64_t w = display_width();
    const int64_t num = ws_cfg_num, den = ws_cfg_den;
    // Half of the extra width, rounded to nearest. At 16:9 and width 320 it is (12 * 320 + 36) /
    // 72 = 53. The 64-bit operands keep the products from overflowing.
    return static_cast<int>(((num * 3 - den * 4) * w + den * 4) / (den * 8));
}

int gpu_ws_configured_x_reveal() { return ws_nw_configured_offset(); }
int ws_nw_extra() { return ws_native_wide_active() ? 2 * ws_nw_configured_offset() : 0; }

int ws_disp_w() {
    int half = 0;
    if (ws_local_viewport_layout(nullptr, &half, nullptr, nullptr)) return half;
    return display_width();
}
int gpu_ws_display_width() { return ws_disp_w(); }

// A local viewport layout supplies its own full width. Otherwise a 320-wide display at 16:9 gives
// 320 + 2 * 53 = 426 while native wide is active.
int ws_nw_present_width() {
    int full = 0;
    if (ws_local_viewport_layout(nullptr, nullptr, &full, nullptr)) return full;
    const int w = display_width();
    return ws_native_wide_active() ? w + 2 * ws_nw_configured_offset() : w;
}

// Stays off without a margin, even when configured, so an unwidened picture keeps the plain
// clipping.
int gpu_ws_precise_nclip_enabled() { return ws_precise_nclip_cfg && psx_ws_x_margin() > 0 ? 1 : 0; }
int gpu_ws_local_view_only() { return ws_local_view_only; }
int gpu_ws_native_wide_projection_correction(uint64_t* vertices) {
    if (vertices) *vertices = s_native_wide_projection_vertices;
    return s_native_wide_projection_correction;
}

void psx_ws_note_gte_project(int n) {
    const uint32_t f = s_frame_count;
    if (ws_gte_frame < 0 || static_cast<uint32_t>(ws_gte_frame) != f) {
        // The old count is carried over only if it belongs to the frame just before; after a gap
        // the previous count is 0.
        ws_gte_prev_verts = (ws_gte_frame >= 0 && static_cast<uint32_t>(ws_gte_frame) + 1 == f) ? ws_gte_count : 0;
        ws_gte_count = 0;
        ws_gte_frame = static_cast<int32_t>(f);
    }
    ws_gte_count += static_cast<uint32_t>(n);
    if (ws_gte_game_mode_cfg && ws_gte_count >= 3) ws_last_gte_stamp = f;
    // 48 vertices in a frame count as world 3D, stamped once per frame. The sustained stamp needs
    // the frame before to qualify too, so it must be tested before the stamp is overwritten.
    if (ws_gte_count >= 48 && ws_last_world3d_stamp != f) {
        if (ws_last_world3d_stamp == f - 1) ws_sust_world3d_stamp = f;
        ws_last_world3d_stamp = f;
    }
}

// Widescreen detection state cleared by a GPU reset (the overhang and 3D
// stamps belong to the command front, which resets them itself).
void ws_gpu_reset() {
    // Measured from the current frame, so each recency window has run out right after the reset,
    // whatever the counter shows.
    const uint32_t never = s_frame_count - 1000;
    ws_scene_latch = {};
    ws_bdx = {};
    ws_bdx_stats = {};
    ws_tags_reset();
    ws_last_gte_stamp = ws_last_world3d_stamp = ws_sust_world3d_stamp = ws_last_tag_stamp = never;
    ws_gte_frame = -1;
    ws_gte_prev_verts = ws_gte_count = 0;
    s_ws_fmv_frame_cache = -1;
    s_ws_fmv_cached = 0;
    s_ws_scene_hold = {0, 1, 0, 0};
}
