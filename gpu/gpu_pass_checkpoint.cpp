// The render-pass checkpoint of the presentation effects: the GPU stream and
// every widescreen detection table and stamp saved before a pass, restored
// once to replay it, and a hash of the state to detect divergence.
#include <cstring>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_snapshot.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"

namespace {

// Values the re-targeting of the backend may change; restored twice.
struct DetectionValues {
    int32_t gte_frame;
    uint32_t gte_count, gte_prev_verts, last_gte_stamp;
    uint32_t last_world3d_stamp, sust_world3d_stamp;
    int32_t ovh_frame;
    uint32_t ovh_count, ovh_prev, last_ovh_stamp, sust_ovh_stamp;
    WsSceneLatch scene_latch;
    WsBdxGrid bdx;
    WsSceneHold scene_hold;
    int32_t fmv_frame_cache;
    int fmv_cached;
};

// Whole copies of the widescreen tables with their counters. A field added here has to be added to
// both presentation_save and presentation_restore, or a replayed pass starts from a value the
// first pass left behind.
struct Presentation {
    WsScreenTag tags[WS_TAG_SLOTS];
    WsAnchorTag hud_anchor[WS_TAG_SLOTS], background[WS_TAG_SLOTS], reveal_clear[WS_TAG_SLOTS],
        screen_mask[WS_TAG_SLOTS];
    WsRadialTag radial[WS_SMALL_TAG_SLOTS];
    WsRepeatTag repeat[WS_SMALL_TAG_SLOTS];
    WsRoleTag roles[WS_TAG_SLOTS];
    WsUiItem prepass[WS_UI_PREPASS_MAX];
    WsPrepassNode nodes[WS_UI_PREPASS_NODE_MAX];
    uint32_t prepass_count, node_count;
    uint16_t prepass_rank;
    int dense;
    int32_t shared_ui_copy;
    uint32_t background_tag_frame;
    int background_tags_used;
    uint32_t last_tag_stamp;
    uint32_t bg_phase_frame;
    int bg_phase_over;
    DetectionValues detection;
};

// Fixed room for the register stream; a snapshot that does not fit is refused by the save, not cut
// short.
uint8_t s_pass_regs[512];
// Zero means that there is no checkpoint to restore.
size_t s_pass_regs_len = 0;
uint32_t s_pass_poll_count = 0;
int32_t s_pass_doff_min, s_pass_doff_max, s_pass_doff_cnt;
SplitTrace s_pass_split;
Presentation s_pass_presentation;

DetectionValues detection_now() {
    // The values are assigned by position, so this list must follow the field order of
    // DetectionValues. Two swapped neighbours of the same type would compile without complaint.
    return {ws_gte_frame,       ws_gte_count,     ws_gte_prev_verts,      ws_last_gte_stamp,
            ws_last_world3d_stamp, ws_sust_world3d_stamp, ws_ovh_frame, ws_ovh_count,
            ws_ovh_prev,        ws_last_ovh_stamp, ws_sust_ovh_stamp,     ws_scene_latch,
            ws_bdx,             s_ws_scene_hold,  s_ws_fmv_frame_cache,   s_ws_fmv_cached};
}

void detection_restore(const DetectionValues& d) {
    ws_gte_frame = d.gte_frame;
    ws_gte_count = d.gte_count;
    ws_gte_prev_verts = d.gte_prev_verts;
    ws_last_gte_stamp = d.last_gte_stamp;
    ws_last_world3d_stamp = d.last_world3d_stamp;
    ws_sust_world3d_stamp = d.sust_world3d_stamp;
    ws_ovh_frame = d.ovh_frame;
    ws_ovh_count = d.ovh_count;
    ws_ovh_prev = d.ovh_prev;
    ws_last_ovh_stamp = d.last_ovh_stamp;
    ws_sust_ovh_stamp = d.sust_ovh_stamp;
    ws_scene_latch = d.scene_latch;
    ws_bdx = d.bdx;
    s_ws_scene_hold = d.scene_hold;
    s_ws_fmv_frame_cache = d.fmv_frame_cache;
    s_ws_fmv_cached = d.fmv_cached;
}

// Type and length are deduced from both arrays, so copying between tables that differ in either
// does not compile. The bytes are copied raw, which requires plain data without pointers into
// itself.
template <class T, size_t N>
void copy_table(T (&dst)[N], const T (&src)[N]) {
    std::memcpy(dst, src, sizeof dst);
}

void presentation_save(Presentation& p) {
    copy_table(p.tags, ws_tags);
    copy_table(p.hud_anchor, ws_hud_anchor_tags);
    copy_table(p.background, ws_background_tags);
    copy_table(p.reveal_clear, ws_reveal_clear_tags);
    copy_table(p.screen_mask, ws_screen_mask_tags);
    copy_table(p.radial, ws_radial_screen_mask_tags);
    copy_table(p.repeat, ws_repeat_rect_tags);
    copy_table(p.roles, ws_primitive_roles);
    copy_table(p.prepass, ws_ui_prepass);
    copy_table(p.nodes, ws_ui_prepass_nodes);
    // The tables above are copied in full, whatever part is in use; these counts say how much of
    // them is valid and must travel with them.
    p.prepass_count = ws_ui_prepass_count;
    p.node_count = ws_ui_prepass_node_count;
    p.prepass_rank = ws_ui_prepass_rank;
    p.dense = ws_auto_ui_dense;
    p.shared_ui_copy = ws_shared_ui_copy;
    p.background_tag_frame = ws_background_tag_frame;
    p.background_tags_used = ws_background_tags_used;
    p.last_tag_stamp = ws_last_tag_stamp;
    p.bg_phase_frame = s_bg_phase_frame;
    p.bg_phase_over = s_bg_phase_over;
    p.detection = detection_now();
}

void presentation_restore(const Presentation& p) {
    copy_table(ws_tags, p.tags);
    copy_table(ws_hud_anchor_tags, p.hud_anchor);
    copy_table(ws_background_tags, p.background);
    copy_table(ws_reveal_clear_tags, p.reveal_clear);
    copy_table(ws_screen_mask_tags, p.screen_mask);
    copy_table(ws_radial_screen_mask_tags, p.radial);
    copy_table(ws_repeat_rect_tags, p.repeat);
    copy_table(ws_primitive_roles, p.roles);
    // Called once the tag and role tables hold their old contents again, so that whatever it
    // updates is based on the restored entries.
    ws_tags_note_restored();
    copy_table(ws_ui_prepass, p.prepass);
    copy_table(ws_ui_prepass_nodes, p.nodes);
    ws_ui_prepass_count = p.prepass_count;
    ws_ui_prepass_node_count = p.node_count;
    ws_ui_prepass_rank = p.prepass_rank;
    ws_auto_ui_dense = p.dense;
    ws_shared_ui_copy = p.shared_ui_copy;
    ws_background_tag_frame = p.background_tag_frame;
    ws_background_tags_used = p.background_tags_used;
    ws_last_tag_stamp = p.last_tag_stamp;
    s_bg_phase_frame = p.bg_phase_frame;
    s_bg_phase_over = p.bg_phase_over;
    detection_restore(p.detection);
}

}  // namespace

// Takes the register stream first and the rest after it, and returns 1 when a checkpoint is held.
// The poll count, the drawing-offset statistics and the split trace are kept in variables of their
// own beside the stream.
int gpu_pass_checkpoint_save() {
    const int bytes = gpu_snapshot_bytes();
    // An empty or oversized snapshot is turned down before anything is written, so a checkpoint
    // saved earlier remains usable.
    if (bytes <= 0 || bytes > static_cast<int>(sizeof s_pass_regs)) return 0;
    const int written = gpu_snapshot_write_sized(s_pass_regs, sizeof s_pass_regs);
    if (written != bytes) return 0;
    s_pass_regs_len = static_cast<size_t>(written);
    s_pass_poll_count = gpustat_poll_count;
    s_pass_doff_min = g_doff_min_this;
    s_pass_doff_max = g_doff_max_this;
    s_pass_doff_cnt = g_doff_cnt_this;
    s_pass_split = split_trace_this;
    presentation_save(s_pass_presentation);
    return 1;
}

// Puts the state back in the order registers, counters, widescreen tables, backend. It returns 0
// when nothing is saved or the stream is not accepted.
int gpu_pass_checkpoint_restore() {
    if (s_pass_regs_len == 0) return 0;
    const size_t len = s_pass_regs_len;
    s_pass_regs_len = 0;  // a checkpoint is restored at most once
    // A failure here returns before the counters and tables are touched. The length is already
    // zero, so calling again does not retry the same stream.
    if (!gpu_snapshot_apply_quiet(s_pass_regs, len)) return 0;
    gpustat_poll_count = s_pass_poll_count;
    g_doff_min_this = s_pass_doff_min;
    g_doff_max_this = s_pass_doff_max;
    g_doff_cnt_this = s_pass_doff_cnt;
    split_trace_this = s_pass_split;
    presentation_restore(s_pass_presentation);

    // The backend is handed the drawing state from the restored variables, so these calls must
    // follow the snapshot; before it they would pass on the values of the pass just finished.
    gr_set_texture_window(texture_window_value);
    gr_set_draw_area(draw_area_left, draw_area_top, draw_area_right, draw_area_bottom);
    gr_set_draw_offset(draw_offset_x, draw_offset_y);
    gr_set_mask_bits(set_mask_bit, check_mask_bit);
    gr_set_dither(dither_enabled);
    ws_nw_sync_target();
    // The sync above can alter the detection values that presentation_restore has already put
    // back, so they are written a second time. This has to stay after the last backend call.
    detection_restore(s_pass_presentation.detection);
    return 1;
}

// Hashes the snapshot stream in FNV-1a manner, xor before multiply, so the order of the bytes
// matters as well as their values. The widescreen tables are not included, so two states that
// differ just there hash alike. If no snapshot can be written the result is 0.
uint64_t gpu_pass_state_hash() {
    constexpr uint64_t prime = 0x100000001B3ull;
    uint8_t stream[512];
    const int n = gpu_snapshot_write_sized(stream, sizeof stream);
    if (n <= 0) return 0;
    uint64_t h = 0x14650FB0739D0383ull;
    for (int i = 0; i < n; ++i) {
        h ^= stream[i];
        h *= prime;
    }
    // The poll count is mixed in separately, in one step as a whole number, so that passes that
    // polled the status a different number of times are told apart.
    h ^= gpustat_poll_count;
    h *= prime;
    return h;
}
