// Call points where the precise-geometry layer and the display enhancements
// observe or bend GTE commands. Every entry may be null; a null entry leaves
// the console's own arithmetic untouched. The GTE checks the side-effect switch
// itself where noted; the other entries decide for themselves
// (gte_replay_side_effects_active()). An entry given the GTEState sees the
// registers its command unpacks (gte.cpp's table of register groups): the
// projection entries see V0-V2, SXY, SZ, IR, MAC, RT/TR and OFX-DQB; NCLIP's
// sees SXY, SZ, MAC and OFX-DQB. An entry that reads another register adds its
// group to the command's row there.
#pragma once

#include "runtime/gte/gte.h"

// One projected vertex, after the screen FIFO has been pushed.
struct GteProjectedVertex {
    s64 acc[3];       // unshifted sums of the three rows (before the shift)
    s32 shift;        // 12 when sf is set, else 0
    s32 lm;           // command's lm bit
    s64 sx, sy;       // full screen sums (16.16)
    u32 sz3;          // new SZ3
    u32 hs;           // projection distance used for the division
    s32 num, den;     // horizontal factor applied to X (1, 1 when none)
    s32 squashed;     // 1 when the horizontal squash applied
    s32 pose_projected;  // 1 when the render pose's projection replaced SX/SY
    u32 sxy2;         // new SXY2 word
};

// Inputs and results of one MVMVA.
struct GteMvmvaRecord {
    s32 mx, v, cv, shift;
    s16 matrix[9];
    s16 vector[3];
    s64 translation[3];  // already shifted left by 12
    s32 mac[3];
    s32 ir[3];
    u32 flag;
};

struct GteHooks {
    // Widescreen projection counting (1 for RTPS, 3 for RTPT); only called
    // while the side-effect switch is clear.
    void (*note_projections)(u32 count);
    // Perspective transform, per vertex:
    // translation used for the rows (may add the render view offset);
    void (*rtps_translation)(s64 tr[3]);
    // the three row sums after accumulation (may rotate them by the render pose);
    void (*rtps_rotate)(s64 acc[3]);
    // the projection distance used for the division (FOV scale);
    u32 (*scale_h)(u32 h);
    // horizontal factor: returns the screen X term for x = IR1 * Q and fills
    // the factor used and whether it was the widescreen squash;
    s64 (*rtps_screen_x)(const Quillomar::GTE::GTEState* s, s64 x, s32* num, s32* den,
                         s32* squashed);
    // the render pose's own projection: returns 1 when it replaced SX and SY;
    int (*rtps_pose_project)(const Quillomar::GTE::GTEState* s, u32 hs, s64* sx, s64* sy);
    // the vertex is projected (precise position, projection record, geometry cache).
    void (*rtps_projected)(Quillomar::GTE::GTEState* s, const GteProjectedVertex* vtx);
    // NCLIP: precise winding; returns the MAC0 to store (mac0 when unchanged).
    s32 (*nclip_adjust)(Quillomar::GTE::GTEState* s, s64 determinant, s32 mac0);
    // MVMVA inputs and results; only called while the side-effect switch is clear.
    void (*mvmva_note)(const GteMvmvaRecord* rec);
    // After every command, with its function number.
    void (*op_end)(u32 function);
    // After RTPS or RTPT (before write-back), while the side-effect switch is
    // clear: frame-generation source notes.
    void (*projection_done)(CPUState* cpu, const Quillomar::GTE::GTEState* s, u32 function);
    // A screen-XY data register (12-15) written by MTC2/LWC2; only called while
    // the side-effect switch is clear.
    void (*reg_written)(u32 n, u32 value);
    // Suspension of precise tracking around replayed execution.
    void (*suppress_begin)(void);
    void (*suppress_end)(void);
    // After a state load: drop every precise shadow, invalidate the geometry timeline.
    void (*state_loaded)(void);
};

extern GteHooks g_gte_hooks;
