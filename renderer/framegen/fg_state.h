// Frame generation's shared state: settings and published values, the
// planner, the four frame records and the generation interval, the capture
// of the executor, the generated-frame surfaces and the reprojection
// resources. Everything but the settings, the published values and the
// counters read by other threads belongs to the render thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "renderer/framegen/fg_fit.h"
#include "renderer/framegen/fg_plan.h"
#include "renderer/gl/gl_api.h"

// Settings and published values.
extern std::atomic<int> s_fg_on;
extern int s_fg_force;
extern std::atomic<int> s_fg_reproject;
extern std::atomic<double> s_fg_refresh_hz, s_fg_guest_hz;
extern std::atomic<uint64_t> s_fg_hold_until;
extern std::atomic<const char*> s_fg_hold_reason;
extern std::atomic<double> s_fg_cost_ema_pub;
extern std::atomic<uint64_t> s_fg_generated, s_fg_real_presents;
extern std::atomic<uint32_t> s_fg_gen_cost_seq;
extern std::atomic<uint64_t> s_fg_gen_measured, s_fg_gen_cost_ns;
extern std::atomic<int> s_fg_late;

// Breaker, cost model, ceiling and pacing.
extern FgBreaker s_fg_brk;
extern int s_fg_brk_init;  // 1 + the method flag it was set up for; 0 never
extern FgCostModel s_fg_cost;
extern int s_fg_cost_init;
extern FgCeiling s_fg_ceil;
extern int s_fg_ceil_init;
extern FgPace s_fg_pace;

// Planner.
extern int s_fg_pending, s_fg_n, s_fg_k;
extern uint64_t s_fg_t0, s_fg_flip_ns, s_fg_step_ns, s_fg_due;
extern int s_fg_pa, s_fg_pb, s_fg_src_older;
extern uint64_t s_fg_bp_seen;
extern int s_fg_last_n, s_fg_last_slots, s_fg_flip_vb, s_fg_vblanks, s_fg_have_last, s_fg_last_dx, s_fg_last_dy;
extern std::atomic<uint64_t> s_fg_last_gen_ns;
extern double s_fg_fit_s;
extern const char* s_fg_hold_why;
extern const char* s_fg_noplan_why;
extern const char* s_fg_reject_why;
extern uint64_t s_fg_rejected;
extern double s_fg_swap_ema, s_fg_gen_cpu_ms, s_fg_gen_gpu_ms, s_fg_last_match_ms;
extern uint64_t s_fg_last_bp_wait_ns;
extern int s_fg_stale_last;

// Counters.
extern uint64_t s_fg_flips, s_fg_dups, s_fg_flushed, s_fg_skipped_plan, s_fg_ignored_late, s_fg_ignored_bp;
extern uint64_t s_fg_np_brk, s_fg_np_stale, s_fg_np_held, s_fg_np_room;
extern uint64_t s_fg_end_phase, s_fg_end_ahead, s_fg_end_bp;
extern uint32_t s_fg_trip_behind, s_fg_trip_late, s_fg_trip_bp;

// GPU timer ring of generated frames.
extern GLuint s_fg_q[4];
extern uint64_t s_fg_q_cpu[4];
extern uint32_t s_fg_qh, s_fg_qt;
extern int s_fg_qok;

// Fit results.
extern FgCamFit s_fg_fit;
extern FgVertPlace* s_fg_verts;
extern uint32_t s_fg_verts_cap;

// The draw state a frame starts from (27 values, in the renderer's order).
struct FgDrawState {
    int32_t semi_en, semi_mode, mask_set, mask_check, tw_mask_x, tw_mask_y, tw_off_x, tw_off_y, mod_r, mod_g,
        mod_b, mod_raw, area_x1, area_y1, area_x2, area_y2, off_x, off_y, wide_cur, wide_cur_base, view_enabled,
        view_shift, view_pad_left, view_pad_right, flat_bd, vp_w, bg_full;
};
static_assert(sizeof(FgDrawState) == 27 * 4, "the draw state is 27 values");

struct FgFrame {
    uint8_t* cmd;
    uint64_t cmd_used, cmd_cap;
    uint32_t* off;
    uint32_t ncmd, off_cap;
    FgPrimList prims;
    int32_t* map;
    uint32_t map_cap;
    FgDrawState state;
    int32_t valid, wide;
    int32_t disp_x, disp_y, disp_w, disp_h;
    int32_t wide_w, wide_off, out_scale;
    int32_t present_filter, present_aspect;
};

struct FgRawPrim {
    uint32_t cmd_index;
    uint32_t key;
    uint32_t src_id[3];
    float x[3], y[3];
    float src[12];  // X, Y, Z of vertices 0..2, then H of vertices 0..2
    int32_t area[4];
};

extern FgFrame s_fg_l[4];
extern int s_fg_cur, s_fg_newer, s_fg_older, s_fg_partial;

// Capture of the executor.
extern int32_t s_fg_buf[4][4];
extern int s_fg_nbuf, s_fg_cur_buf;
extern int32_t s_fg_pc_valid, s_fg_pc[6];
extern uint8_t s_fg_src_valid;
extern uint32_t s_fg_src[21];
extern uint32_t s_fg_src_seen;
extern FgRawPrim* s_fg_raw;
extern uint32_t s_fg_nraw, s_fg_rawcap;
extern std::atomic<uint8_t> s_fg_broken;

// The kept real present and the real window image.
extern uint8_t* s_fg_real_p;
extern uint32_t s_fg_real_p_bytes, s_fg_real_p_cap;
extern uint16_t s_fg_real_p_op;
extern int s_fg_capture_real, s_fg_real_kept;
extern GLuint s_fg_real_fbo, s_fg_real_tex;
extern int s_fg_real_w, s_fg_real_h;

// Flags read by drawing and presentation.
extern int s_fg_replay_objects_only, s_fg_reprojected_now, s_fg_presenting;

// Generated-frame surfaces.
extern GLuint s_fg_hr_tex, s_fg_hr_rb, s_fg_hr_fbo;
extern int s_fg_hr_S;
extern GLuint s_fg_w_tex, s_fg_w_rb, s_fg_w_fbo;
extern int s_fg_w_S, s_fg_w_w;

// Reprojection.
extern GLuint s_rp_ls_tex[2], s_rp_ls_fbo[2];
extern int s_rp_ls_w[2], s_rp_ls_h[2], s_rp_ls_S[2], s_rp_ls_li[2], s_rp_ls_new;
extern GLuint s_rp_ztex, s_rp_zfbo;
extern int s_rp_zw, s_rp_zh;
extern uint64_t s_rp_key;
extern float* s_rp_v;
extern uint32_t s_rp_vcap, s_rp_vn;  // floats
extern uint8_t* s_rp_needle;
extern uint32_t s_rp_needle_cap, s_rp_needle_n;
extern GLuint s_rp_zprog, s_rp_wprog, s_rp_rprog, s_rp_vao, s_rp_vbo, s_rp_evao;
extern int s_rp_dbg, s_rp_noprev;
extern uint64_t s_rp_frames, s_rp_fallback;
extern uint32_t s_rp_zn;
extern double s_rp_t_z, s_rp_t_w;

// Replay.
extern float* s_fg_px;
extern float* s_fg_py;
extern uint32_t s_fg_pos_cap;
extern float s_fg_margin[16];

// Shared helpers.
void fg_cost_ready();  // creates the cost model and sets its clamp to the method
void fg_ceiling_ready();
FgDrawState fg_current_state();
void fg_open_record(int r);  // empties record r and stamps the current draw state
// The capture reset shared by the switches and the render-thread start.
void fg_capture_reset();
// Releases the reprojection resources (with a GL context only).
void rp_free();
// Releases the generated-frame surfaces and the real-frame copy.
void fg_surfaces_free();
// Releases every GL object of frame generation (renderer shutdown).
void fg_release();
