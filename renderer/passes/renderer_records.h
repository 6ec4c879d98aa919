#pragma once
// The records of the OpenGL renderer's diagnostics as the debug commands read them:
// coherence ring, present ring, the bloom report and the stereo records.
#include <cstdint>

// The render-pass statistics, the admission plan and the VR records are the
// engine's own.
#include "renderer/passes/pass_records.h"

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
