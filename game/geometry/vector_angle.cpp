// Angle of a vector from its components (0x8002E7E8): a0 = y, a1 = x; folds
// the vector into the first octant, forms the ratio index q with one signed
// division and reads atan_table (1025 halfwords at 0x80078F30, T[q] the angle
// whose tangent is q/1024); v0 in -2048..2048. a2 keeps the signs (bit 0 x,
// bit 1 y), a3 whether the base angle is 1024 - T[q]. -2^31, which has no
// absolute value, is taken as -2^31 + 1, so no division overflows.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8002E7E8, 0x174) {
    PSX_GAME_ENTRY(8002E7E8) {
        PSX_RESUME_AT(8002E800);
        PSX_RESUME_AT(8002E80C);
        PSX_RESUME_AT(8002E810);
        PSX_RESUME_AT(8002E818);
        PSX_RESUME_AT(8002E824);
        PSX_RESUME_AT(8002E828);
        PSX_RESUME_AT(8002E834);
        PSX_RESUME_AT(8002E83C);
        PSX_RESUME_AT(8002E844);
        PSX_RESUME_AT(8002E850);
        PSX_RESUME_AT(8002E85C);
        PSX_RESUME_AT(8002E86C);
        PSX_RESUME_AT(8002E87C);
        PSX_RESUME_AT(8002E888);
        PSX_RESUME_AT(8002E8A4);
        PSX_RESUME_AT(8002E8AC);
        PSX_RESUME_AT(8002E8B8);
        PSX_RESUME_AT(8002E8C0);
        PSX_RESUME_AT(8002E8CC);
        PSX_RESUME_AT(8002E8D0);
        PSX_RESUME_DEFAULT(8002E7E8);
    }
    PSX_BLOCK(8002E7E8, 6);
    srl(ctx, A2, A1, 31);                           // 8002E7E8 x < 0
    srl(ctx, A3, A0, 31);                           // 8002E7EC y < 0
    sll(ctx, A3, A3, 1);                            // 8002E7F0
    or_(ctx, A2, A2, A3);                           // 8002E7F4 the signs
    {
        const bool t = bgez(ctx, A1);               // 8002E7F8
        nop(ctx);                                   // 8002E7FC
        PSX_BRANCH(t, 8002E810, 0x8002E800u);
    }
PSX_LABEL(8002E800):
    PSX_BLOCK(8002E800, 3);
    subu(ctx, A1, ZERO, A1);                        // 8002E800 |x|
    {
        const bool t = bgez(ctx, A1);               // 8002E804
        nop(ctx);                                   // 8002E808
        PSX_BRANCH(t, 8002E810, 0x8002E80Cu);
    }
PSX_LABEL(8002E80C):
    PSX_BLOCK(8002E80C, 1);
    addiu(ctx, A1, A1, -1);                         // 8002E80C -2^31: 2^31 - 1
PSX_LABEL(8002E810):
    PSX_BLOCK(8002E810, 2);
    {
        const bool t = bgez(ctx, A0);               // 8002E810
        nop(ctx);                                   // 8002E814
        PSX_BRANCH(t, 8002E828, 0x8002E818u);
    }
PSX_LABEL(8002E818):
    PSX_BLOCK(8002E818, 3);
    subu(ctx, A0, ZERO, A0);                        // 8002E818 |y|
    {
        const bool t = bgez(ctx, A0);               // 8002E81C
        nop(ctx);                                   // 8002E820
        PSX_BRANCH(t, 8002E828, 0x8002E824u);
    }
PSX_LABEL(8002E824):
    PSX_BLOCK(8002E824, 1);
    addiu(ctx, A0, A0, -1);                         // 8002E824 -2^31: 2^31 - 1
PSX_LABEL(8002E828):
    PSX_BLOCK(8002E828, 3);
    or_(ctx, V0, A0, A1);                           // 8002E828
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002E82C
        slt(ctx, AT, A0, A1);                       // 8002E830 y < x
        PSX_BRANCH(t, 8002E83C, 0x8002E834u);
    }
PSX_LABEL(8002E834):
    PSX_BLOCK(8002E834, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8002E834 (0, 0): 0
        move(ctx, V0, ZERO);                        // 8002E838
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8002E83C):
    PSX_BLOCK(8002E83C, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002E83C
        move(ctx, V0, A0);                          // 8002E840
        PSX_BRANCH(t, 8002E850, 0x8002E844u);
    }
PSX_LABEL(8002E844):
    PSX_BLOCK(8002E844, 3);
    move(ctx, V1, A1);                              // 8002E844 n = y, d = x: T[q]
    j(ctx);                                         // 8002E848
    move(ctx, A3, ZERO);                            // 8002E84C
    PSX_GOTO(8002E85C);
PSX_LABEL(8002E850):
    PSX_BLOCK(8002E850, 3);
    move(ctx, V0, A1);                              // 8002E850 n = x, d = y: 1024 - T[q]
    move(ctx, V1, A0);                              // 8002E854
    addiu(ctx, A3, ZERO, 1);                        // 8002E858
PSX_LABEL(8002E85C):
    PSX_BLOCK(8002E85C, 4);
    lui(ctx, AT, 0x7FE0);                           // 8002E85C
    and_(ctx, AT, V0, AT);                          // 8002E860 n >= 2^21?
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002E864
        nop(ctx);                                   // 8002E868
        PSX_BRANCH(t, 8002E87C, 0x8002E86Cu);
    }
PSX_LABEL(8002E86C):
    PSX_BLOCK(8002E86C, 4);
    sra(ctx, V1, V1, 10);                           // 8002E86C
    div(ctx, V0, V1);                               // 8002E870 q = n / (d >> 10)
    j(ctx);                                         // 8002E874
    nop(ctx);                                       // 8002E878
    PSX_GOTO(8002E888);
PSX_LABEL(8002E87C):
    PSX_BLOCK(8002E87C, 3);
    sll(ctx, V0, V0, 10);                           // 8002E87C
    div(ctx, V0, V1);                               // 8002E880 q = (n << 10) / d
    nop(ctx);                                       // 8002E884
PSX_LABEL(8002E888):
    PSX_BLOCK(8002E888, 7);
    mflo(ctx, V0);                                  // 8002E888 q
    sll(ctx, V0, V0, 1);                            // 8002E88C
    lui(ctx, AT, 0x8008);                           // 8002E890
    addu(ctx, AT, AT, V0);                          // 8002E894
    lh(ctx, V0, AT, -0x70D0);                       // 8002E898 atan_table[q]
    {
        const bool t = beq<kLoadWalk>(ctx, A3, ZERO); // 8002E89C
        nop<kLoadWalk>(ctx);                        // 8002E8A0
        PSX_BRANCH(t, 8002E8AC, 0x8002E8A4u);
    }
PSX_LABEL(8002E8A4):
    PSX_BLOCK(8002E8A4, 2);
    addiu(ctx, AT, ZERO, 1024);                     // 8002E8A4
    subu(ctx, V0, AT, V0);                          // 8002E8A8 1024 - T[q]
PSX_LABEL(8002E8AC):
    PSX_BLOCK(8002E8AC, 3);
    andi<kLoadWalk>(ctx, AT, A2, 1);                // 8002E8AC
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002E8B0
        nop(ctx);                                   // 8002E8B4
        PSX_BRANCH(t, 8002E8C0, 0x8002E8B8u);
    }
PSX_LABEL(8002E8B8):
    PSX_BLOCK(8002E8B8, 2);
    addiu(ctx, AT, ZERO, 2048);                     // 8002E8B8 x negative
    subu(ctx, V0, AT, V0);                          // 8002E8BC
PSX_LABEL(8002E8C0):
    PSX_BLOCK(8002E8C0, 3);
    andi(ctx, AT, A2, 2);                           // 8002E8C0
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002E8C4
        nop(ctx);                                   // 8002E8C8
        PSX_BRANCH(t, 8002E8D0, 0x8002E8CCu);
    }
PSX_LABEL(8002E8CC):
    PSX_BLOCK(8002E8CC, 1);
    subu(ctx, V0, ZERO, V0);                        // 8002E8CC y negative
PSX_LABEL(8002E8D0):
    PSX_BLOCK(8002E8D0, 2);
    const u32 t = jr(ctx, RA);                      // 8002E8D0
    nop(ctx);                                       // 8002E8D4
    PSX_JUMP_TO(t);
}
