// Motion tracking for plug-ins: guest transforms, vectors and angles tracked
// frame by frame, paired across two frames within plausibility limits, and
// blended at a fraction of the interval (rotations through quaternions),
// either returned or written back to guest memory.
#pragma once

#include <cstdint>

extern "C" {

// A guest transform (32 bytes, also its layout in guest memory).
struct PSXMotionMatrix {
    int16_t m[9];  // rotation row by row, 4096 = 1.0
    int16_t pad;
    int32_t t[3];  // translation at byte offsets 20, 24, 28
};
static_assert(sizeof(PSXMotionMatrix) == 32, "a guest transform is 32 bytes");

struct PSXMotionEntry {
    uint32_t addr, key, seq;
    uint8_t type;  // 1..7
    int32_t v[9];
    int32_t t[3];
};

struct PSXMotionSet {
    uint32_t capacity;
    PSXMotionEntry* entries[2];
    uint32_t count[2];
    uint32_t frame_id[2];
    int32_t open[2];
    int32_t prepared[2];
    int32_t cur;
    int32_t prev_valid;
    uint32_t (*pairs)[2];
    uint32_t pair_count;
    uint32_t gap;
};

struct PSXMotionLimits {
    double max_move;   // per frame; <= 0 unlimited
    double max_angle;  // radians; <= 0 pi
};

struct PSXMotionStats {
    uint32_t merged, pairs, rejected, unmatched, gap;
};

uint32_t psx_motion_identity(uint32_t a, uint32_t b, uint32_t c);
PSXMotionSet* psx_motion_set_create(uint32_t capacity);
void psx_motion_set_destroy(PSXMotionSet* set);
void psx_motion_invalidate(PSXMotionSet* set);
void psx_motion_begin(PSXMotionSet* set, uint32_t frame_id);
int psx_motion_track(PSXMotionSet* set, uint32_t type, uint32_t addr, uint32_t key);
void psx_motion_read_matrix(uint32_t addr, PSXMotionMatrix* out);
void psx_motion_write_matrix(uint32_t addr, const PSXMotionMatrix* matrix, int write_rotation);
uint32_t psx_motion_prepare(PSXMotionSet* set, const PSXMotionLimits* limits, PSXMotionStats* stats);
void psx_motion_apply(PSXMotionSet* set, double x);
uint32_t psx_motion_blend_at(PSXMotionSet* set, uint32_t type, uint32_t addr, double x, void* out);
int psx_motion_blend_matrix(const PSXMotionMatrix* a, const PSXMotionMatrix* b, double x, double max_angle,
                            PSXMotionMatrix* out);

}  // extern "C"
