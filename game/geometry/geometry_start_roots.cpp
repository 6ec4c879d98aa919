// Geometry start-up (0x8002E020) and the two roots on the GTE's leading-bit
// counter: the integer square root (0x8002E0A8, zero exit 0x8002E124) and the
// inverse square root in split form (0x8002E138, exit 0x8002E1BC). A root
// normalises x by an even shift e = LZCR & ~1 to a mantissa m in 64..255 and
// reads entry m - 64 of sqrt_table (0x80074C10, 2^9·sqrt(m)) or inv_sqrt_table
// (0x80074DA4, 2^15/sqrt(m)); s = (31 - e) >> 1. A negative argument leaves
// through the exit at once (LZCS still receives it), so no index ever falls
// below the tables.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Start-up: patches the BIOS exception handler (0x8002E968; ra kept in the
// word 0x80074C00, no frame), makes coprocessor 2 usable and loads ZSF3,
// ZSF4, H, DQA, DQB, OFX and OFY.
PSX_GAME_ROUTINE(8002E020, 0x80) {
    PSX_GAME_ENTRY(8002E020) {
        PSX_RESUME_AT(8002E030);
        PSX_RESUME_DEFAULT(8002E020);
    }
    PSX_BLOCK(8002E020, 4);
    lui(ctx, AT, 0x8007);                           // 8002E020
    sw(ctx, 0x8002E024u, RA, AT, 0x4C00);           // 8002E024 geometry_start_saved_ra
    jal(ctx, 0x8002E028u);                          // 8002E028
    nop(ctx);                                       // 8002E02C
    PSX_CALL(0x8002E968u);
PSX_LABEL(8002E030):
    PSX_BLOCK(8002E030, 20);
    lui(ctx, AT, 0x8007);                           // 8002E030
    lw(ctx, RA, AT, 0x4C00);                        // 8002E034
    nop(ctx);                                       // 8002E038
    mfc0(ctx, V0, 12);                              // 8002E03C SR
    lui(ctx, V1, 0x4000);                           // 8002E040
    or_(ctx, V0, V0, V1);                           // 8002E044 GTE usable
    mtc0(ctx, V0, 12);                              // 8002E048
    addiu(ctx, V0, ZERO, 341);                      // 8002E04C
    ctc2(ctx, V0, 29);                              // 8002E050 ZSF3
    addiu(ctx, V0, ZERO, 256);                      // 8002E054
    ctc2(ctx, V0, 30);                              // 8002E058 ZSF4
    addiu(ctx, V0, ZERO, 1000);                     // 8002E05C
    ctc2(ctx, V0, 26);                              // 8002E060 H
    addiu(ctx, V0, ZERO, -4194);                    // 8002E064
    ctc2(ctx, V0, 27);                              // 8002E068 DQA
    lui(ctx, V0, 0x0140);                           // 8002E06C
    ctc2(ctx, V0, 28);                              // 8002E070 DQB
    ctc2(ctx, ZERO, 24);                            // 8002E074 OFX
    const u32 t = jr(ctx, RA);                      // 8002E078
    ctc2(ctx, ZERO, 25);                            // 8002E07C OFY
    PSX_JUMP_TO(t);
}

// Integer square root: a0 = x (0..2^31 - 1); v0 = (sqrt_table[k] << s) >> 12,
// the last shift logical; 0 for 0 and for negative x.
PSX_GAME_ROUTINE(8002E0A8, 0x7C) {
    PSX_GAME_ENTRY(8002E0A8) {
        PSX_RESUME_AT(8002E0B0);
        PSX_RESUME_AT(8002E0C0);
        PSX_RESUME_AT(8002E0DC);
        PSX_RESUME_AT(8002E0E4);
        PSX_RESUME_AT(8002E0F0);
        PSX_RESUME_DEFAULT(8002E0A8);
    }
    PSX_BLOCK(8002E0A8, 2);
    {
        const bool t = bltz(ctx, A0);               // 8002E0A8 negative: 0
        mtc2(ctx, A0, 30);                          // 8002E0AC LZCS
        PSX_BRANCH_OUT(t, 0x8002E124u, 0x8002E0B0u);
    }
PSX_LABEL(8002E0B0):
    PSX_BLOCK(8002E0B0, 4);
    mfc2(ctx, V0, 31);                              // 8002E0B0 n = LZCR
    addiu(ctx, AT, ZERO, 32);                       // 8002E0B4
    {
        const bool t = beq(ctx, V0, AT);            // 8002E0B8 zero
        addiu(ctx, AT, ZERO, -2);                   // 8002E0BC
        PSX_BRANCH_OUT(t, 0x8002E124u, 0x8002E0C0u);
    }
PSX_LABEL(8002E0C0):
    PSX_BLOCK(8002E0C0, 7);
    and_(ctx, V0, V0, AT);                          // 8002E0C0 e
    addiu(ctx, T0, ZERO, 31);                       // 8002E0C4
    subu(ctx, T0, T0, V0);                          // 8002E0C8
    sra(ctx, T0, T0, 1);                            // 8002E0CC s
    addiu(ctx, T1, V0, -24);                        // 8002E0D0
    {
        const bool t = bltz(ctx, T1);               // 8002E0D4
        nop(ctx);                                   // 8002E0D8
        PSX_BRANCH(t, 8002E0E4, 0x8002E0DCu);
    }
PSX_LABEL(8002E0DC):
    PSX_BLOCK(8002E0DC, 2);
    j(ctx);                                         // 8002E0DC
    sllv(ctx, T1, A0, T1);                          // 8002E0E0 m = x << (e - 24)
    PSX_GOTO(8002E0F0);
PSX_LABEL(8002E0E4):
    PSX_BLOCK(8002E0E4, 3);
    addiu(ctx, T1, ZERO, 24);                       // 8002E0E4
    subu(ctx, T1, T1, V0);                          // 8002E0E8
    srav(ctx, T1, A0, T1);                          // 8002E0EC m = x >> (24 - e)
PSX_LABEL(8002E0F0):
    PSX_BLOCK(8002E0F0, 9);
    addiu(ctx, T1, T1, -64);                        // 8002E0F0 k
    sll(ctx, T1, T1, 1);                            // 8002E0F4
    lui(ctx, AT, 0x8007);                           // 8002E0F8
    addu(ctx, AT, AT, T1);                          // 8002E0FC
    lh(ctx, V0, AT, 0x4C10);                        // 8002E100 sqrt_table[k]
    nop(ctx);                                       // 8002E104
    sllv(ctx, V0, V0, T0);                          // 8002E108
    const u32 t = jr(ctx, RA);                      // 8002E10C
    srl(ctx, V0, V0, 12);                           // 8002E110
    PSX_JUMP_TO(t);
}

// Zero exit of the square root.
PSX_GAME_ROUTINE(8002E124, 0x8) {
    PSX_GAME_ENTRY(8002E124) { PSX_RESUME_DEFAULT(8002E124); }
    PSX_BLOCK(8002E124, 2);
    const u32 t = jr(ctx, RA);                      // 8002E124
    move(ctx, V0, ZERO);                            // 8002E128
    PSX_JUMP_TO(t);
}

// Inverse square root in split form: a0 = x, a1 = word for the entry, a2 =
// word for the shift; stores s at a2, then inv_sqrt_table[k] at a1; v0 = 1.
// x of 0 or negative: v0 = -1 and nothing stored.
PSX_GAME_ROUTINE(8002E138, 0x84) {
    PSX_GAME_ENTRY(8002E138) {
        PSX_RESUME_AT(8002E140);
        PSX_RESUME_AT(8002E150);
        PSX_RESUME_AT(8002E16C);
        PSX_RESUME_AT(8002E174);
        PSX_RESUME_AT(8002E180);
        PSX_RESUME_DEFAULT(8002E138);
    }
    PSX_BLOCK(8002E138, 2);
    {
        const bool t = bltz(ctx, A0);               // 8002E138 negative: -1
        mtc2(ctx, A0, 30);                          // 8002E13C LZCS
        PSX_BRANCH_OUT(t, 0x8002E1BCu, 0x8002E140u);
    }
PSX_LABEL(8002E140):
    PSX_BLOCK(8002E140, 4);
    mfc2(ctx, V0, 31);                              // 8002E140 n = LZCR
    addiu(ctx, AT, ZERO, 32);                       // 8002E144
    {
        const bool t = beq(ctx, V0, AT);            // 8002E148 zero
        addiu(ctx, AT, ZERO, -2);                   // 8002E14C
        PSX_BRANCH_OUT(t, 0x8002E1BCu, 0x8002E150u);
    }
PSX_LABEL(8002E150):
    PSX_BLOCK(8002E150, 7);
    and_(ctx, V0, V0, AT);                          // 8002E150 e
    addiu(ctx, T0, ZERO, 31);                       // 8002E154
    subu(ctx, T0, T0, V0);                          // 8002E158
    sra(ctx, T0, T0, 1);                            // 8002E15C s
    addiu(ctx, T1, V0, -24);                        // 8002E160
    {
        const bool t = bltz(ctx, T1);               // 8002E164
        nop(ctx);                                   // 8002E168
        PSX_BRANCH(t, 8002E174, 0x8002E16Cu);
    }
PSX_LABEL(8002E16C):
    PSX_BLOCK(8002E16C, 2);
    j(ctx);                                         // 8002E16C
    sllv(ctx, T1, A0, T1);                          // 8002E170
    PSX_GOTO(8002E180);
PSX_LABEL(8002E174):
    PSX_BLOCK(8002E174, 3);
    addiu(ctx, T1, ZERO, 24);                       // 8002E174
    subu(ctx, T1, T1, V0);                          // 8002E178
    srav(ctx, T1, A0, T1);                          // 8002E17C
PSX_LABEL(8002E180):
    PSX_BLOCK(8002E180, 9);
    addiu(ctx, T1, T1, -64);                        // 8002E180 k
    sll(ctx, T1, T1, 1);                            // 8002E184
    lui(ctx, AT, 0x8007);                           // 8002E188
    addu(ctx, AT, AT, T1);                          // 8002E18C
    lh(ctx, V0, AT, 0x4DA4);                        // 8002E190 inv_sqrt_table[k]
    sw(ctx, 0x8002E194u, T0, A2, 0);                // 8002E194 the shift first
    sw(ctx, 0x8002E198u, V0, A1, 0);                // 8002E198 then the entry
    const u32 t = jr(ctx, RA);                      // 8002E19C
    addiu(ctx, V0, ZERO, 1);                        // 8002E1A0
    PSX_JUMP_TO(t);
}

// Exit of the split form.
PSX_GAME_ROUTINE(8002E1BC, 0x8) {
    PSX_GAME_ENTRY(8002E1BC) { PSX_RESUME_DEFAULT(8002E1BC); }
    PSX_BLOCK(8002E1BC, 2);
    const u32 t = jr(ctx, RA);                      // 8002E1BC
    addiu(ctx, V0, ZERO, -1);                       // 8002E1C0
    PSX_JUMP_TO(t);
}
