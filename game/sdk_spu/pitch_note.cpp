// Pitch-to-note conversion: the octave from the pitch's highest set bit, the
// semitone from a downward scan of the semitone table, the fine tune from a
// downward scan of the fine table over the quotient by that semitone's factor.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kSemitonePitch = 0x8007A140u, kFinePitch = 0x8007A158u;
}

// a0 = reference note, a1 = reference fine tune, a2 = pitch (low 16 bits);
// v0 = note << 8 | even fine tune. A scan that finds no entry leaves t2 (or
// t1) as it stood on entry.
PSX_GAME_ROUTINE(80036B88, 0x130) {
    PSX_GAME_ENTRY(80036B88) {
        PSX_RESUME_AT(80036B98);
        PSX_RESUME_AT(80036B9C);
        PSX_RESUME_AT(80036BA8);
        PSX_RESUME_AT(80036BB4);
        PSX_RESUME_AT(80036BB8);
        PSX_RESUME_AT(80036BC8);
        PSX_RESUME_AT(80036BE8);
        PSX_RESUME_AT(80036BFC);
        PSX_RESUME_AT(80036C04);
        PSX_RESUME_AT(80036C10);
        PSX_RESUME_AT(80036C38);
        PSX_RESUME_AT(80036C3C);
        PSX_RESUME_AT(80036C50);
        PSX_RESUME_AT(80036C64);
        PSX_RESUME_AT(80036C6C);
        PSX_RESUME_AT(80036C78);
        PSX_RESUME_DEFAULT(80036B88);
    }
    PSX_BLOCK(80036B88, 4);
    andi(ctx, V0, A2, 0xFFFF);                      // 80036B88
    sltiu(ctx, V0, V0, 0x4000);                     // 80036B8C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036B90
        move(ctx, T3, ZERO);                        // 80036B94
        PSX_BRANCH(t, 80036B9C, 0x80036B98u);
    }
PSX_LABEL(80036B98):
    PSX_BLOCK(80036B98, 1);
    addiu(ctx, A2, ZERO, 0x3FFF);                   // 80036B98 the largest pitch
PSX_LABEL(80036B9C):
    PSX_BLOCK(80036B9C, 3);
    andi(ctx, A2, A2, 0xFFFF);                      // 80036B9C p
    move(ctx, A3, ZERO);                            // 80036BA0
    addiu(ctx, T0, ZERO, 1);                        // 80036BA4
PSX_LABEL(80036BA8):
    PSX_BLOCK(80036BA8, 3);
    and_(ctx, V0, A2, T0);                          // 80036BA8 bit a3 of p
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036BAC
        nop(ctx);                                   // 80036BB0
        PSX_BRANCH(t, 80036BB8, 0x80036BB4u);
    }
PSX_LABEL(80036BB4):
    PSX_BLOCK(80036BB4, 1);
    move(ctx, T3, A3);                              // 80036BB4 octave
PSX_LABEL(80036BB8):
    PSX_BLOCK(80036BB8, 4);
    addiu(ctx, A3, A3, 1);                          // 80036BB8
    slti(ctx, V0, A3, 14);                          // 80036BBC
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036BC0
        sll(ctx, T0, T0, 1);                        // 80036BC4
        PSX_BRANCH(t, 80036BA8, 0x80036BC8u);
    }
PSX_LABEL(80036BC8):
    PSX_BLOCK(80036BC8, 8);
    addiu(ctx, V0, ZERO, 15);                       // 80036BC8
    subu(ctx, V0, V0, T3);                          // 80036BCC
    sllv(ctx, V0, A2, V0);                          // 80036BD0
    andi(ctx, A2, V0, 0xFFFF);                      // 80036BD4 m: the top bit at bit 15
    addiu(ctx, A3, ZERO, 11);                       // 80036BD8
    lui(ctx, T0, hi(kSemitonePitch + 22));          // 80036BDC
    addiu(ctx, T0, T0, lo(kSemitonePitch + 22));    // 80036BE0 entry 11
    nop(ctx);                                       // 80036BE4
PSX_LABEL(80036BE8):
    PSX_BLOCK(80036BE8, 5);
    lhu(ctx, V0, T0, 0);                            // 80036BE8
    nop(ctx);                                       // 80036BEC
    sltu(ctx, V0, A2, V0);                          // 80036BF0
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036BF4 m below the entry
        nop(ctx);                                   // 80036BF8
        PSX_BRANCH(t, 80036C04, 0x80036BFCu);
    }
PSX_LABEL(80036BFC):
    PSX_BLOCK(80036BFC, 2);
    j(ctx);                                         // 80036BFC
    move(ctx, T2, A3);                              // 80036C00 semitone
    PSX_GOTO(80036C10);
PSX_LABEL(80036C04):
    PSX_BLOCK(80036C04, 3);
    addiu(ctx, A3, A3, -1);                         // 80036C04
    {
        const bool t = bgez(ctx, A3);               // 80036C08
        addiu(ctx, T0, T0, -2);                     // 80036C0C
        PSX_BRANCH(t, 80036BE8, 0x80036C10u);
    }
PSX_LABEL(80036C10):
    PSX_BLOCK(80036C10, 10);
    andi(ctx, V0, T2, 0xFFFF);                      // 80036C10
    sll(ctx, V0, V0, 1);                            // 80036C14
    lui(ctx, V1, hi(kSemitonePitch));               // 80036C18
    addu(ctx, V1, V1, V0);                          // 80036C1C
    lhu(ctx, V1, V1, lo(kSemitonePitch));           // 80036C20 d
    sll(ctx, V0, A2, 15);                           // 80036C24
    divu(ctx, V0, V1);                              // 80036C28
    nop(ctx);                                       // 80036C2C
    {
        const bool t = bne(ctx, V1, ZERO);          // 80036C30
        nop(ctx);                                   // 80036C34
        PSX_BRANCH(t, 80036C3C, 0x80036C38u);
    }
PSX_LABEL(80036C38):
    PSX_BLOCK(80036C38, 1);
    nop(ctx);                                       // 80036C38 the zero-divisor guard: charged only
PSX_LABEL(80036C3C):
    PSX_BLOCK(80036C3C, 5);
    mflo(ctx, V0);                                  // 80036C3C
    andi(ctx, A2, V0, 0xFFFF);                      // 80036C40 q
    addiu(ctx, A3, ZERO, 127);                      // 80036C44
    lui(ctx, T0, hi(kFinePitch + 254));             // 80036C48
    addiu(ctx, T0, T0, lo(kFinePitch + 254));       // 80036C4C entry 127
PSX_LABEL(80036C50):
    PSX_BLOCK(80036C50, 5);
    lhu(ctx, V0, T0, 0);                            // 80036C50
    nop(ctx);                                       // 80036C54
    sltu(ctx, V0, A2, V0);                          // 80036C58
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036C5C
        nop(ctx);                                   // 80036C60
        PSX_BRANCH(t, 80036C6C, 0x80036C64u);
    }
PSX_LABEL(80036C64):
    PSX_BLOCK(80036C64, 2);
    j(ctx);                                         // 80036C64
    move(ctx, T1, A3);                              // 80036C68 fine index
    PSX_GOTO(80036C78);
PSX_LABEL(80036C6C):
    PSX_BLOCK(80036C6C, 3);
    addiu(ctx, A3, A3, -1);                         // 80036C6C
    {
        const bool t = bgez(ctx, A3);               // 80036C70
        addiu(ctx, T0, T0, -2);                     // 80036C74
        PSX_BRANCH(t, 80036C50, 0x80036C78u);
    }
PSX_LABEL(80036C78):
    PSX_BLOCK(80036C78, 16);
    addu(ctx, V0, A1, T1);                          // 80036C78
    addiu(ctx, V0, V0, 1);                          // 80036C7C F
    andi(ctx, V1, V0, 0xFFFF);                      // 80036C80
    srl(ctx, V1, V1, 7);                            // 80036C84 semitones carried
    andi(ctx, A2, V0, 0x7E);                        // 80036C88
    addiu(ctx, T0, T3, -12);                        // 80036C8C
    sll(ctx, V0, T0, 1);                            // 80036C90
    addu(ctx, V0, V0, T0);                          // 80036C94
    sll(ctx, V0, V0, 2);                            // 80036C98 12 (t3 - 12)
    addu(ctx, V0, A0, V0);                          // 80036C9C
    addu(ctx, V0, V0, T2);                          // 80036CA0
    addu(ctx, V0, V0, V1);                          // 80036CA4 N
    andi(ctx, V0, V0, 0xFFFF);                      // 80036CA8
    sll(ctx, V0, V0, 8);                            // 80036CAC
    {
        const u32 t = jr(ctx, RA);                  // 80036CB0
        or_(ctx, V0, V0, A2);                       // 80036CB4
        PSX_JUMP_TO(t);
    }
}
