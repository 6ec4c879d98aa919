#pragma once
// The records of the OpenGL renderer's diagnostics as the debug commands read them:
// coherence ring, present ring and the bloom report.
#include <cstdint>

struct GlCohRecord {
    uint32_t frame;
    uint8_t kind;  // 1 flush .. 11 diff
    int16_t left, top, right, bottom;
};
struct GlPresRecord {
    uint32_t frame, ms;
    uint8_t path, r, g, b;
    uint16_t gl_error;
    int16_t src_x, src_y, src_w, src_h, img_x, img_y, img_w, img_h;
    uint8_t src_r, src_g, src_b, src_read;
};
struct GlBloomDebug {
    float strength, threshold;
    uint64_t passes, timed;
    double us_mean;
    uint64_t gen_timed;
    double gen_us_mean;
    uint64_t reused;
};

// Render-pass statistics, in the order the report prints them.
struct RenderPassStats {
    uint64_t plans, planned, wanted, refused, passes, aborted, discarded, watchdog, vram_leaks, nesting_repairs,
        device_reads;
    uint32_t last_device_read, last_device_read_width;
    uint64_t verify_checks, verify_mismatch;
    uint64_t dropped[6];  // spu, cd, timer, dma, gpu, other
    double last_pass_ms, avg_pass_ms, avg_begin_ms, avg_guest_ms, avg_end_ms, avg_restore_ms;
    uint64_t guest_cycles_last;
    int32_t disabled;
    uint64_t promotions, pass_presents, blended_presents, expired, late_presents, unmatched_flips, early_presents,
        cost_us, cost_rewarms, frame_images;
    uint64_t pass_attempts, argument_refused, status_refused, begin_refused, checkpoint_refused, spans, span_failures,
        local_views, local_attempts;
    // The last failure: `has_failure` 0 when none is recorded.
    int32_t has_failure;
    char failure_reason[128];
    uint64_t failure_attempt, failure_plan, failure_guest_cycle;
    uint32_t failure_status, failure_alpha_q16, failure_struct_size;
    uint32_t failure_rect[4];
    char gl_reason[128], gl_resource[128];
    uint32_t gl_status;
    int32_t gl_active, gl_open_gen, gl_generation, gl_valid, gl_promoted, gl_hr_scale, gl_out_scale, gl_source_path,
        gl_wide, gl_requested_w, gl_requested_h, gl_capture_w, gl_capture_h;
    int32_t gl_generation_rect[4];
    uint32_t gl_fbo_status, gl_error_before, gl_error;
    char last_abort_detail[1024];
};
// The admission plan of the render passes.
struct RenderPassPlanDiag {
    uint64_t plans, frame, zero_credit_refusals;
    double idle_ms, present_ms, prior_pass_ms, present_reserve_ms, spare_ms, frame_ms, cost_ms, budget_ms;
    uint64_t wanted, planned;
};
// The VR state record (616 bytes), in the order the report prints it.
struct OpenXrEye {
    float position_m[3], orientation_xyzw[4], fov_lrud[4];
    int32_t rotation_q12[9], translation[3], projection_q16[4];
};
struct OpenXrStats {
    uint32_t compiled, enabled, initialized, running, state, tracking, frame_open;
    int32_t result;
    char stage[32], runtime[64], last_failure[128];
    int32_t last_failure_result;
    uint32_t view_flags;
    uint64_t waits, submitted, empty, failures, predicted_time;
    float ipd_m, units_per_meter;
    uint32_t gl_version, min_gl_version, max_gl_version;
    int64_t swapchain_format;
    uint32_t submitted_layer, quad_submitted, submitted_source, native_submitted;
    uint64_t submitted_native_frame;
    float quad_distance_m, quad_width_m, quad_height_m;
    uint64_t losses;
    uint64_t submitted_pair_id, submitted_guest_cycle, submitted_predicted_time;
    OpenXrEye eyes[2];
};
// The VR input snapshot (96 bytes).
struct OpenXrInput {
    uint64_t sequence;
    uint32_t synthetic, focused, active[2];
    float stick[2][2], trigger[2], squeeze[2];
    uint32_t trigger_active[2], squeeze_active[2], buttons[2], buttons_active[2];
    uint8_t reserved[96 - 8 - 16 - 16 - 16 - 32];
};
static_assert(sizeof(OpenXrInput) == 96, "the input snapshot is 96 bytes");
// The hand snapshot (240 bytes; `size` set by the caller).
struct OpenXrHandPose {
    uint32_t active, flags;
    float position_m[3], orientation_xyzw[4];
};
struct OpenXrHands {
    uint32_t size;
    uint32_t synthetic, focused, origin_valid;
    uint64_t sequence, predicted_time;
    int32_t age_ms;
    float origin_position_m[3], origin_orientation_xyzw[4];
    uint32_t reserved;
    OpenXrHandPose pose[2][2];
    uint8_t tail[24];
};
static_assert(sizeof(OpenXrHands) == 240, "the hand snapshot is 240 bytes");
// Stereo capture record (48 bytes) and the stereo snapshots.
struct StereoCaptureRecord {
    uint64_t pair_id, guest_cycle;
    uint32_t width, height;
    int32_t view_offset[2][3];
};
static_assert(sizeof(StereoCaptureRecord) == 48, "48-byte capture records");
struct StereoStats {
    uint64_t attempts, pairs, refused, failed, shed;
    uint64_t last_pair_id, last_guest_cycle, eye_cycles[2], eye_hashes[2];
    int32_t eye_view[2][3];
    int32_t last_eye;
    char last_failure[128];
    uint64_t last_failed_attempt;
    int32_t last_failed_eye;
    char last_failed_reason[128];
    uint64_t retained_pair_id;
    double last_pair_ms, avg_pair_ms;
};
struct StereoPublished {
    uint32_t valid;
    uint64_t pair_id, guest_cycle;
    uint32_t width, height, staged_mask, mode;
    uint64_t presents;
};
