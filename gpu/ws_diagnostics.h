// Widescreen diagnostics: the auto-UI grouping as a JSON fragment and the
// primitive census as CSV.
#pragma once

#include <cstdint>
#include <cstdio>

// The fragment in buf (never more than size bytes, NUL included); the result
// is the length of the text in the buffer.
extern "C" int psx_ws_ui_groups_json(char* buf, int size);

int gpu_ws_census_set(int flag);
uint64_t gpu_ws_census_seq();
// Rows written; -1 when path is not a plain file name (written in the
// working folder) or the file cannot be opened; 0 when no census exists.
int gpu_ws_census_dump(uint32_t first_frame, uint32_t last_frame, const char* path);
// The same CSV (header, then the rows of those frames) into an open stream the
// caller owns; rows written, -1 without a stream.
int gpu_ws_census_write(uint32_t first_frame, uint32_t last_frame, std::FILE* f);

// The whole widescreen state in one record for the debug commands.
struct WsDebugRecord {
    int squash_active, widened_now, game_mode, present_43, margin, activation_margin, xnum, xden, mode,
        native_wide_extra, view_tracking, view_left, view_right, view_shift, view_pad_left, view_pad_right;
    uint64_t frame;
    int bg_host_generation, last_tag_stamp, last_3d_stamp, gte_prev_verts, sust_world3d_stamp, ovh_prev,
        sust_ovh_stamp;
    int auto_ui_squash, auto_ui_in_place, auto_ui_dense, prepass_rank;
    uint64_t auto_ui_candidates, auto_ui_transforms;
    uint64_t cone_calls, cone_unchanged, cone_vanilla_keep, cone_visible_keep, cone_guard_keep, cone_hysteresis_keep,
        cone_outside_reject, cone_queue_reject;
    uint32_t queue_highwater[3];
    uint64_t angle_calls, angle_unchanged;
    uint32_t angle_max, angle_max_widened;
    int backdrop_hold, grid_frame, grid_rects, last_incomplete_frame, centre_covered, incomplete, min_x, max_x,
        offset, centre_pct, left_pct, right_pct;
    uint64_t evaluations, incomplete_evaluations;
};
void gpu_ws_get_debug(WsDebugRecord* record);
