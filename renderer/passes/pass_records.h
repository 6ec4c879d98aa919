// The render passes' and the VR layer's records, in one layout for the
// engine that fills them and the diagnostics that print them.
#pragma once

#include <cstddef>
#include <cstdint>

// The GL side's record of its last begin.
struct PassBeginDiag {
    const char* reason;
    const char* stage;
    uint32_t gl_code;
    uint32_t fbo_status;
    uint32_t gl_error_before, gl_error_after;
    uint32_t already_active, opens_generation, write_slot;
    uint32_t slot_open, slot_sealed;
    uint32_t hr_scale, out_scale, source_path;
    uint32_t wide_capture, capture_w, capture_h;
    uint32_t interp_w, interp_h;
    uint32_t slot_rect[4];
};

namespace render_pass {

// The transaction being attempted; copied whole into the statistics on a refusal.
struct RenderPassAttempt {
    const char* reason;
    uint64_t attempt;
    uint64_t plan_serial;
    uint64_t guest_cycle;
    uint32_t status;
    uint32_t argument;
    uint32_t request_size;
    uint16_t x, y, w, h;
    PassBeginDiag gl;
};

struct RenderPassStats {
    uint64_t plans, planned, candidates, empty_plans;
    uint64_t attempts, argument_refusals, status_refusals, gl_begin_refusals, checkpoint_failures;
    RenderPassAttempt last_refusal;
    uint64_t committed, local_commits, local_requests;
    uint64_t faults, callback_failures, watchdog_overruns, refused_vram_writes, refused_device_reads;
    uint32_t last_device_read, last_device_read_size;
    uint64_t unbalanced_aborts;
    char abort_detail[192];
    uint64_t verifications, verify_mismatches;
    uint64_t spans, span_failures;
    uint64_t dropped[6];
    double last_ms, avg_ms, avg_prepare_ms, avg_run_ms, avg_end_ms, avg_restore_ms;
    uint64_t last_span_cycles;
    uint32_t disabled;
    uint32_t watchdog_fired;
};

}  // namespace render_pass

// The admission plan of the last planning step.
struct RenderPassPlanDiag {
    uint64_t plans, frame, starved;
    double idle_ms, present_ms, pass_ms, present_reserve_ms, available_ms, window_ms, cost_ms, budget_ms;
    uint32_t candidates, planned;
};

// One eye of the VR state record.
struct PsxOpenXrEye {
    float position_m[3], orientation_xyzw[4], fov_lrud[4];
    int32_t rotation_q12[9], translation[3], projection_q16[4];
};

// The VR state record (616 bytes). A session counts as active only when the
// first four words are non-zero; the fourth also lets the desktop mirror show
// it and the seventh marks it busy. `reason` is the last failure's text.
struct PsxOpenXrStats {
    uint32_t compiled, enabled, initialized, running, state, tracking, frame_open;
    int32_t result;
    int64_t swapchain_format;
    const char* reason;
    int32_t last_failure_result;
    uint32_t view_flags;
    uint64_t waits, submitted, empty, failures, predicted_time;
    float ipd_m, units_per_meter;
    uint32_t gl_version, min_gl_version, max_gl_version;
    uint32_t submitted_layer, quad_submitted, submitted_source, native_submitted;
    uint64_t submitted_native_frame;
    float quad_distance_m, quad_width_m, quad_height_m;
    uint64_t losses;
    uint64_t submitted_pair_id, submitted_guest_cycle, submitted_predicted_time;
    PsxOpenXrEye eyes[2];
    char stage[32], runtime[64];
    uint8_t reserved[616 - 504];
};
static_assert(sizeof(PsxOpenXrStats) == 616, "the VR state record is 616 bytes");
static_assert(offsetof(PsxOpenXrStats, frame_open) == 24, "the busy flag is the seventh word");

// The VR input snapshot (96 bytes): its size word first, the input sequence
// at byte 40.
struct PsxOpenXrInput {
    uint32_t struct_size;
    uint32_t synthetic, focused, active[2];
    float stick[2][2];
    uint32_t reserved;
    uint64_t sequence;
    float trigger[2], squeeze[2];
    uint32_t trigger_active[2], squeeze_active[2], buttons[2], buttons_active[2];
};
static_assert(sizeof(PsxOpenXrInput) == 96, "the input snapshot is 96 bytes");
static_assert(offsetof(PsxOpenXrInput, sequence) == 40, "the input sequence is at byte 40");

// The hand snapshot (240 bytes; `size` set by the caller): the sequence at
// byte 16, the age at byte 32 (-1: no hand).
struct PsxOpenXrHandPose {
    uint32_t active, flags;
    float position_m[3], orientation_xyzw[4];
};
struct PsxOpenXrHands {
    uint32_t size;
    uint32_t synthetic, focused, origin_valid;
    uint64_t sequence, predicted_time;
    int32_t age_ms;
    float origin_position_m[3], origin_orientation_xyzw[4];
    uint32_t reserved;
    PsxOpenXrHandPose pose[2][2];
    uint8_t tail[24];
};
static_assert(sizeof(PsxOpenXrHands) == 240, "the hand snapshot is 240 bytes");
static_assert(offsetof(PsxOpenXrHands, sequence) == 16 && offsetof(PsxOpenXrHands, age_ms) == 32,
              "sequence and age where the VR layer writes them");
