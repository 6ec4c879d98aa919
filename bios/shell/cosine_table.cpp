// The shell's cosine table: 512 words of 8.24 for one quarter turn, built once
// by the integer three-term recurrence T[k+1] = floor(T[k] x c / 2^23) - T[k-1]
// with c = 0x00FFFFB1, T[0] = 1.0 and T[511] = 0, and the lookup that folds an
// angle of 2048 steps per turn onto it. The table lies in the shell's
// zero-initialised data at 0x80044598.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Table builder: no arguments; uses a0-a2, v0, v1, t0, t1, HI and LO.
PSX_BIOS_ROUTINE(1FC0B8CC, 0x5C) {
    PSX_BIOS_ENTRY(1FC0B8CC) {
        PSX_RESUME_AT(BFC0B8EC);
        PSX_RESUME_AT(BFC0B920);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B8CC, 8);
    lui(ctx, A0, 0x8004);                       // 800313CC
    addiu(ctx, A0, A0, 0x4598);                 // 800313D0 a0 = &T[0]
    lui(ctx, V0, 0x0100);                       // 800313D4 1.0
    bios_sw(ctx, 0x800313D8u, V0, A0, 0);       // 800313D8 T[0]
    lui(ctx, A1, 0x00FF);                       // 800313DC
    ori(ctx, A1, A1, 0xFFB1);                   // 800313E0 c
    bios_sw(ctx, 0x800313E4u, A1, A0, 4);       // 800313E4 T[1] = c
    addiu(ctx, A2, A0, 0x7F4);                  // 800313E8 a0 at &T[509] ends the loop
    SHELL_GOTO(BFC0B8EC);
PSX_LABEL(BFC0B8EC):
    SHELL_BLOCK(BFC0B8EC, 13);
    bios_lw(ctx, 0x800313ECu, V0, A0, 4);       // 800313EC T[k]
    bios_lw(ctx, 0x800313F0u, V1, A0, 0);       // 800313F0 T[k-1]
    mult(ctx, V0, A1);                          // 800313F4
    mflo(ctx, T0);                              // 800313F8
    mfhi(ctx, T1);                              // 800313FC
    srl(ctx, T0, T0, 23);                       // 80031400
    sll(ctx, T1, T1, 9);                        // 80031404
    addu(ctx, T0, T0, T1);                      // 80031408 bits 23..54 of the product
    subu(ctx, T0, T0, V1);                      // 8003140C
    bios_sw(ctx, 0x80031410u, T0, A0, 8);       // 80031410 T[k+1]
    addiu(ctx, A0, A0, 4);                      // 80031414
    {
        const bool t = bne(ctx, A0, A2);        // 80031418
        nop(ctx);                               // 8003141C
        SHELL_BRANCH(t, BFC0B8EC, BFC0B920);
    }
PSX_LABEL(BFC0B920):
    SHELL_BLOCK(BFC0B920, 2);
    {
        const u32 t = jr(ctx, RA);              // 80031420
        bios_sw(ctx, 0x80031424u, ZERO, A0, 8); // 80031424 T[511] = 0
        PSX_JUMP_TO(t);
    }
}

// Lookup: a0 = angle (low 11 bits count) -> v0 = its cosine in 8.24.
// Uses v0 and v1 only (the rotation builder keeps its arguments in a1 and a2).
PSX_BIOS_ROUTINE(1FC0C354, 0x6C) {
    PSX_BIOS_ENTRY(1FC0C354) {
        PSX_RESUME_AT(BFC0C368);
        PSX_RESUME_AT(BFC0C37C);
        PSX_RESUME_AT(BFC0C388);
        PSX_RESUME_AT(BFC0C38C);
        PSX_RESUME_AT(BFC0C3A0);
        PSX_RESUME_AT(BFC0C3AC);
        PSX_RESUME_AT(BFC0C3B4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0C354, 5);
    andi(ctx, V1, A0, 0x7FF);                   // 80031E54 q
    andi(ctx, V0, A0, 0x600);                   // 80031E58 quadrant
    sll(ctx, V1, V1, 2);                        // 80031E5C 4q
    {
        const bool t = bne(ctx, V0, ZERO);      // 80031E60
        nop(ctx);                               // 80031E64
        SHELL_BRANCH(t, BFC0C37C, BFC0C368);
    }
PSX_LABEL(BFC0C368):
    SHELL_BLOCK(BFC0C368, 5);                   // T[v1 / 4]
    lui(ctx, V0, 0x8004);                       // 80031E68
    addu(ctx, V1, V1, V0);                      // 80031E6C
    bios_lw(ctx, 0x80031E70u, V0, V1, 0x4598);  // 80031E70
    {
        const u32 t = jr(ctx, RA);              // 80031E74
        nop(ctx);                               // 80031E78
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0C37C):
    SHELL_BLOCK(BFC0C37C, 3);
    andi(ctx, V0, A0, 0x400);                   // 80031E7C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80031E80
        addiu(ctx, V0, ZERO, 4092);             // 80031E84
        SHELL_BRANCH(t, BFC0C3A0, BFC0C388);
    }
PSX_LABEL(BFC0C388):
    SHELL_BLOCK(BFC0C388, 1);                   // q 512..1023: -T[1023 - q]
    subu(ctx, V1, V0, V1);                      // 80031E88
    SHELL_GOTO(BFC0C38C);
PSX_LABEL(BFC0C38C):
    SHELL_BLOCK(BFC0C38C, 5);                   // -T[v1 / 4]
    lui(ctx, V0, 0x8004);                       // 80031E8C
    addu(ctx, V1, V1, V0);                      // 80031E90
    bios_lw(ctx, 0x80031E94u, V0, V1, 0x4598);  // 80031E94
    {
        const u32 t = jr(ctx, RA);              // 80031E98
        subu(ctx, V0, ZERO, V0);                // 80031E9C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0C3A0):
    SHELL_BLOCK(BFC0C3A0, 3);                   // q 1024..2047
    sltiu(ctx, V0, V1, 6144);                   // 80031EA0
    {
        const bool t = bne(ctx, V0, ZERO);      // 80031EA4 q < 1536: -T[q - 1024]
        addiu(ctx, V1, V1, -4096);              // 80031EA8
        SHELL_BRANCH(t, BFC0C38C, BFC0C3AC);
    }
PSX_LABEL(BFC0C3AC):
    SHELL_BLOCK(BFC0C3AC, 2);                   // q 1536..2047: T[2047 - q]
    addiu(ctx, V0, ZERO, 4092);                 // 80031EAC
    subu(ctx, V1, V0, V1);                      // 80031EB0
    SHELL_GOTO(BFC0C3B4);
PSX_LABEL(BFC0C3B4):
    SHELL_BLOCK(BFC0C3B4, 2);
    j(ctx);                                     // 80031EB4
    nop(ctx);                                   // 80031EB8
    SHELL_GOTO(BFC0C368);
}
