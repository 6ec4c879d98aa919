// Projection capture and replay: the GTE's perspective transforms of a real
// frame recorded with their inputs and matrix, matched against the previous
// real frame, and during a re-run of the frame (a render pass) given a matrix
// blended between the two frames.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "renderer/framegen/fg_motion.h"
#include "runtime/cpu/cpu_state.h"

struct Projection {
    uint64_t key;
    uint32_t vxy0, vz0, vxy1, vz1, vxy2, vz2;
    uint32_t site;
    uint32_t cmd;
    PSXMotionMatrix cur;
    PSXMotionMatrix prev;
    uint8_t blend_ok;
};

struct PSXProjectionHistory {
    PSXProjectionHistory* next;
    uint32_t capacity;
    std::vector<Projection> records;
    std::vector<Projection> prev_records;
    std::unordered_map<uint64_t, std::vector<uint32_t>> index;
    std::vector<uint8_t> used;
    uint32_t captured, matched, moved, unmatched, rejected, overflow, replayed;
    uint8_t capturing, replaying, has_prev;
    double replay_pos;
};

struct PSXProjectionStats {
    uint32_t captured, matched, moved, unmatched, rejected, overflow, replayed;
};

extern "C" {
PSXProjectionHistory* psx_projection_create(uint32_t capacity);
void psx_projection_destroy(PSXProjectionHistory* history);
void psx_projection_invalidate(PSXProjectionHistory* history);
void psx_projection_capture_begin(PSXProjectionHistory* history);
void psx_projection_capture_end(PSXProjectionHistory* history, uint32_t frames, double max_move);
void psx_projection_replay_begin(PSXProjectionHistory* history, uint32_t position);
void psx_projection_replay_end(PSXProjectionHistory* history);
void psx_projection_stats(const PSXProjectionHistory* history, PSXProjectionStats* out);
int psx_projection_command(CPUState* cpu, u32 command);
}
void psx_projection_reset_session();
