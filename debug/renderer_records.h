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
