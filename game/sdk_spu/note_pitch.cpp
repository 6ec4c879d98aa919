// Note-to-pitch conversion: the distance in semitones from the reference
// note (fine sums carried), split into octaves by a multiply for the division
// by 12; the octave's factor from the semitone and fine tables, each octave
// below the top one halving it with half a unit added first; two octaves or
// more above the reference give 0x3FFF.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kSemitonePitch = 0x8007A140u, kFinePitch = 0x8007A158u;
}

// a0 = reference note, a1 = reference fine tune, a2 = note, a3 = fine tune;
// v0 = the pitch.
PSX_GAME_ROUTINE(80036AB8, 0xD0) {
    PSX_GAME_ENTRY(80036AB8) {
        PSX_RESUME_AT(80036B14);
        PSX_RESUME_AT(80036B1C);
        PSX_RESUME_AT(80036B60);
        PSX_RESUME_AT(80036B68);
        PSX_RESUME_AT(80036B80);
        PSX_RESUME_DEFAULT(80036AB8);
    }
    PSX_BLOCK(80036AB8, 23);
    addu(ctx, V0, A3, A1);                          // 80036AB8 fine sum
    andi(ctx, V1, V0, 0xFFFF);                      // 80036ABC
    srl(ctx, V1, V1, 7);                            // 80036AC0 semitones carried
    andi(ctx, T0, V0, 0x7F);                        // 80036AC4 fine index
    addu(ctx, V0, A2, V1);                          // 80036AC8
    subu(ctx, V0, V0, A0);                          // 80036ACC
    sll(ctx, V0, V0, 16);                           // 80036AD0
    sra(ctx, A2, V0, 16);                           // 80036AD4 d
    sra(ctx, A1, A2, 31);                           // 80036AD8 -1 when d < 0
    lui(ctx, V1, 0x2AAA);                           // 80036ADC
    ori(ctx, V1, V1, 0xAAAB);                       // 80036AE0
    mult(ctx, A2, V1);                              // 80036AE4
    mfhi(ctx, V0);                                  // 80036AE8
    sra(ctx, V0, V0, 1);                            // 80036AEC
    subu(ctx, A3, V0, A1);                          // 80036AF0 q = d / 12 toward zero
    addiu(ctx, A0, A3, -2);                         // 80036AF4 shift
    sll(ctx, V0, A3, 1);                            // 80036AF8
    addu(ctx, V0, V0, A3);                          // 80036AFC
    sll(ctx, V0, V0, 2);                            // 80036B00 12 q
    subu(ctx, V0, A2, V0);                          // 80036B04 r
    sll(ctx, AT, V0, 16);                           // 80036B08
    {
        const bool t = bgez(ctx, AT);               // 80036B0C
        move(ctx, V1, V0);                          // 80036B10
        PSX_BRANCH(t, 80036B1C, 0x80036B14u);
    }
PSX_LABEL(80036B14):
    PSX_BLOCK(80036B14, 2);
    addiu(ctx, V1, V1, 12);                         // 80036B14 into the octave below
    addiu(ctx, A0, A3, -3);                         // 80036B18
PSX_LABEL(80036B1C):
    PSX_BLOCK(80036B1C, 17);
    sll(ctx, V1, V1, 16);                           // 80036B1C
    sra(ctx, V1, V1, 16);                           // 80036B20
    sll(ctx, V1, V1, 1);                            // 80036B24
    lui(ctx, AT, hi(kSemitonePitch));               // 80036B28
    addu(ctx, AT, AT, V1);                          // 80036B2C
    lhu(ctx, T1, AT, lo(kSemitonePitch));           // 80036B30
    sll(ctx, T0, T0, 1);                            // 80036B34
    lui(ctx, AT, hi(kFinePitch));                   // 80036B38
    addu(ctx, AT, AT, T0);                          // 80036B3C
    lhu(ctx, T2, AT, lo(kFinePitch));               // 80036B40
    nop(ctx);                                       // 80036B44
    mult(ctx, T1, T2);                              // 80036B48
    sll(ctx, A0, A0, 16);                           // 80036B4C
    sra(ctx, A0, A0, 16);                           // 80036B50
    mflo(ctx, V0);                                  // 80036B54
    {
        const bool t = bltz(ctx, A0);               // 80036B58 below the top octave
        sra(ctx, V0, V0, 16);                       // 80036B5C p
        PSX_BRANCH(t, 80036B68, 0x80036B60u);
    }
PSX_LABEL(80036B60):
    PSX_BLOCK(80036B60, 2);
    j(ctx);                                         // 80036B60
    ori(ctx, V0, ZERO, 0x3FFF);                     // 80036B64 the largest pitch
    PSX_GOTO(80036B80);
PSX_LABEL(80036B68):
    PSX_BLOCK(80036B68, 6);
    subu(ctx, A0, ZERO, A0);                        // 80036B68 n octaves down
    addiu(ctx, V1, A0, -1);                         // 80036B6C
    addiu(ctx, AT, ZERO, 1);                        // 80036B70
    sllv(ctx, AT, AT, V1);                          // 80036B74 half a unit
    addu(ctx, V0, V0, AT);                          // 80036B78
    srlv(ctx, V0, V0, A0);                          // 80036B7C
PSX_LABEL(80036B80):
    PSX_BLOCK(80036B80, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80036B80
        andi(ctx, V0, V0, 0xFFFF);                  // 80036B84
        PSX_JUMP_TO(t);
    }
}
