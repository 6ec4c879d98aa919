// Screen points, tween restart and colour blend of the shell's scenes.
// Tween records: seven 24-byte records at 0x80043C74 (from, to, target,
// progress, step, kind); tween_frame_step at 0x80044DD4. A screen point is two
// 15.17 words (x, y) with (0,0) at the centre of the 640x480 picture.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Point output: a0 = screen point -> GP0 := ((y >> 17) + 240) << 16 |
// (((x >> 17) + 320) & 0xFFFF); v0 = that word. Writes only v0 and v1.
PSX_BIOS_ROUTINE(1FC0C0DC, 0x34) {
    PSX_BIOS_ENTRY(1FC0C0DC) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0C0DC, 12);
    bios_lw(ctx, 0x80031BDCu, V0, A0, 4);       // 80031BDC y
    bios_lw(ctx, 0x80031BE0u, V1, A0, 0);       // 80031BE0 x
    sra(ctx, V0, V0, 17);                       // 80031BE4
    addiu(ctx, V0, V0, 240);                    // 80031BE8
    sll(ctx, V0, V0, 16);                       // 80031BEC
    sra(ctx, V1, V1, 17);                       // 80031BF0
    addiu(ctx, V1, V1, 320);                    // 80031BF4
    andi(ctx, V1, V1, 0xFFFF);                  // 80031BF8
    or_(ctx, V0, V0, V1);                       // 80031BFC
    lui(ctx, V1, 0x1F80);                       // 80031C00
    const u32 t = jr(ctx, RA);                  // 80031C04
    bios_sw(ctx, 0x80031C08u, V0, V1, 0x1810);  // 80031C08 GP0
    PSX_JUMP_TO(t);
}

// Tween restart: a0 = colour scheme. Records 0-5 take their from value from
// their target and progress 0; records 0, 1, 3, 4, 5 get step T (the frame
// step); then the scheme's targets (colour records: a halfword at +4 and a
// byte at +6) and steps. v0 = the records, v1 = T; writes a1, a2 and, in
// scheme 3, a0.
PSX_BIOS_ROUTINE(1FC0C110, 0x19C) {
    PSX_BIOS_ENTRY(1FC0C110) {
        PSX_RESUME_AT(BFC0C19C);
        PSX_RESUME_AT(BFC0C1A8);
        PSX_RESUME_AT(BFC0C1B4);
        PSX_RESUME_AT(BFC0C1BC);
        PSX_RESUME_AT(BFC0C1D4);
        PSX_RESUME_AT(BFC0C1F4);
        PSX_RESUME_AT(BFC0C210);
        PSX_RESUME_AT(BFC0C240);
        PSX_RESUME_AT(BFC0C280);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0C110, 35);
    lui(ctx, V0, 0x8004);                       // 80031C10
    lui(ctx, V1, 0x8004);                       // 80031C14
    bios_lw(ctx, 0x80031C18u, V1, V1, 0x4DD4);  // 80031C18 T
    addiu(ctx, V0, V0, 0x3C74);                 // 80031C1C the records
    // Records 0 to 5: target, progress := 0, the value there, step := T
    // (record 2: a1 := 1 in its place), from := the value (record 5's from in
    // the branch's delay slot).
    bios_lw(ctx, 0x80031C20u, A2, V0, 8);       // 80031C20 record 0
    bios_sw(ctx, 0x80031C24u, ZERO, V0, 12);    // 80031C24
    bios_lw(ctx, 0x80031C28u, A2, A2, 0);       // 80031C28
    bios_sw(ctx, 0x80031C2Cu, V1, V0, 16);      // 80031C2C
    bios_sw(ctx, 0x80031C30u, A2, V0, 0);       // 80031C30
    bios_lw(ctx, 0x80031C34u, A2, V0, 32);      // 80031C34 record 1
    bios_sw(ctx, 0x80031C38u, ZERO, V0, 36);    // 80031C38
    bios_lw(ctx, 0x80031C3Cu, A2, A2, 0);       // 80031C3C
    bios_sw(ctx, 0x80031C40u, V1, V0, 40);      // 80031C40
    bios_sw(ctx, 0x80031C44u, A2, V0, 24);      // 80031C44
    bios_lw(ctx, 0x80031C48u, A2, V0, 56);      // 80031C48 record 2
    bios_sw(ctx, 0x80031C4Cu, ZERO, V0, 60);    // 80031C4C
    bios_lw(ctx, 0x80031C50u, A2, A2, 0);       // 80031C50
    addiu(ctx, A1, ZERO, 1);                    // 80031C54 record 2's step stays
    bios_sw(ctx, 0x80031C58u, A2, V0, 48);      // 80031C58
    bios_lw(ctx, 0x80031C5Cu, A2, V0, 80);      // 80031C5C record 3
    bios_sw(ctx, 0x80031C60u, ZERO, V0, 84);    // 80031C60
    bios_lw(ctx, 0x80031C64u, A2, A2, 0);       // 80031C64
    bios_sw(ctx, 0x80031C68u, V1, V0, 88);      // 80031C68
    bios_sw(ctx, 0x80031C6Cu, A2, V0, 72);      // 80031C6C
    bios_lw(ctx, 0x80031C70u, A2, V0, 104);     // 80031C70 record 4
    bios_sw(ctx, 0x80031C74u, ZERO, V0, 108);   // 80031C74
    bios_lw(ctx, 0x80031C78u, A2, A2, 0);       // 80031C78
    bios_sw(ctx, 0x80031C7Cu, V1, V0, 112);     // 80031C7C
    bios_sw(ctx, 0x80031C80u, A2, V0, 96);      // 80031C80
    bios_lw(ctx, 0x80031C84u, A2, V0, 128);     // 80031C84 record 5
    bios_sw(ctx, 0x80031C88u, ZERO, V0, 132);   // 80031C88
    bios_lw(ctx, 0x80031C8Cu, A2, A2, 0);       // 80031C8C
    bios_sw(ctx, 0x80031C90u, V1, V0, 136);     // 80031C90
    {
        const bool t = beq(ctx, A0, A1);        // 80031C94 scheme 1
        bios_sw(ctx, 0x80031C98u, A2, V0, 120); // 80031C98 record 5's from
        SHELL_BRANCH(t, BFC0C1F4, BFC0C19C);
    }
PSX_LABEL(BFC0C19C):
    SHELL_BLOCK(BFC0C19C, 3);
    addiu(ctx, A1, ZERO, 2);                    // 80031C9C
    {
        const bool t = beq(ctx, A0, A1);        // 80031CA0 scheme 2
        addiu(ctx, A1, ZERO, 3);                // 80031CA4
        SHELL_BRANCH(t, BFC0C210, BFC0C1A8);
    }
PSX_LABEL(BFC0C1A8):
    SHELL_BLOCK(BFC0C1A8, 3);
    ori(ctx, A2, ZERO, 0x4000);                 // 80031CA8 scheme 0's record 0 R, G
    {
        const bool t = beq(ctx, A0, A1);        // 80031CAC scheme 3
        addiu(ctx, A1, ZERO, 4);                // 80031CB0
        SHELL_BRANCH(t, BFC0C240, BFC0C1B4);
    }
PSX_LABEL(BFC0C1B4):
    SHELL_BLOCK(BFC0C1B4, 2);
    {
        const bool t = beq(ctx, A0, A1);        // 80031CB4 scheme 4
        sh(ctx, 0x80031CB8u, A2, V0, 4);   // 80031CB8 (scheme 4 writes it again)
        SHELL_BRANCH(t, BFC0C280, BFC0C1BC);
    }
PSX_LABEL(BFC0C1BC):
    SHELL_BLOCK(BFC0C1BC, 6);                   // scheme 0 and any other value
    ori(ctx, A1, ZERO, 0x5B);                   // 80031CBC
    sb(ctx, 0x80031CC0u, A1, V0, 6);            // 80031CC0 record 0 (0x00, 0x40, 0x5B)
    ori(ctx, A1, ZERO, 0xDC9C);                 // 80031CC4
    sh(ctx, 0x80031CC8u, A1, V0, 28);      // 80031CC8
    ori(ctx, A1, ZERO, 0xDA);                   // 80031CCC record 1 (0x9C, 0xDC, 0xDA)
    nop(ctx);                                   // 80031CD0
    SHELL_GOTO(BFC0C1D4);
PSX_LABEL(BFC0C1D4):
    SHELL_BLOCK(BFC0C1D4, 8);                   // a1 = record 1's B; the word targets
    sb(ctx, 0x80031CD4u, A1, V0, 30);           // 80031CD4
    ori(ctx, A1, ZERO, 0x3000);                 // 80031CD8
    bios_sw(ctx, 0x80031CDCu, A1, V0, 76);      // 80031CDC record 3
    ori(ctx, A1, ZERO, 0x2AAA);                 // 80031CE0
    bios_sw(ctx, 0x80031CE4u, A1, V0, 100);     // 80031CE4 record 4
    ori(ctx, A1, ZERO, 0x2000);                 // 80031CE8
    {
        const u32 t = jr(ctx, RA);              // 80031CEC
        bios_sw(ctx, 0x80031CF0u, A1, V0, 124); // 80031CF0 record 5
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0C1F4):
    SHELL_BLOCK(BFC0C1F4, 7);                   // scheme 1
    ori(ctx, A1, ZERO, 0x5B24);                 // 80031CF4
    sh(ctx, 0x80031CF8u, A1, V0, 4);       // 80031CF8 record 0 (0x24, 0x5B, 0x00)
    sb(ctx, 0x80031CFCu, ZERO, V0, 6);          // 80031CFC
    ori(ctx, A1, ZERO, 0xE098);                 // 80031D00
    sh(ctx, 0x80031D04u, A1, V0, 28);      // 80031D04 record 1 (0x98, 0xE0, 0x9B)
    j(ctx);                                     // 80031D08
    ori(ctx, A1, ZERO, 0x9B);                   // 80031D0C
    SHELL_GOTO(BFC0C1D4);
PSX_LABEL(BFC0C210):
    SHELL_BLOCK(BFC0C210, 12);                  // scheme 2
    ori(ctx, A1, ZERO, 0x123C);                 // 80031D10
    sh(ctx, 0x80031D14u, A1, V0, 4);       // 80031D14 record 0 (0x3C, 0x12, 0x00)
    sb(ctx, 0x80031D18u, ZERO, V0, 6);          // 80031D18
    ori(ctx, A1, ZERO, 0x9CDC);                 // 80031D1C
    sh(ctx, 0x80031D20u, A1, V0, 28);      // 80031D20 record 1 (0xDC, 0x9C, 0x9C)
    ori(ctx, A1, ZERO, 0x9C);                   // 80031D24
    sb(ctx, 0x80031D28u, A1, V0, 30);           // 80031D28
    bios_sw(ctx, 0x80031D2Cu, ZERO, V0, 76);    // 80031D2C record 3: 0
    ori(ctx, A1, ZERO, 0x0AAA);                 // 80031D30
    bios_sw(ctx, 0x80031D34u, A1, V0, 100);     // 80031D34 record 4
    {
        const u32 t = jr(ctx, RA);              // 80031D38
        bios_sw(ctx, 0x80031D3Cu, ZERO, V0, 124);  // 80031D3C record 5: 0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0C240):
    SHELL_BLOCK(BFC0C240, 16);                  // scheme 3: white, slow colour steps
    ori(ctx, A1, ZERO, 0xFFFF);                 // 80031D40
    sh(ctx, 0x80031D44u, A1, V0, 4);       // 80031D44
    sb(ctx, 0x80031D48u, A1, V0, 6);            // 80031D48
    sh(ctx, 0x80031D4Cu, A1, V0, 28);      // 80031D4C
    sb(ctx, 0x80031D50u, A1, V0, 30);           // 80031D50
    sh(ctx, 0x80031D54u, A1, V0, 52);      // 80031D54
    sb(ctx, 0x80031D58u, A1, V0, 54);           // 80031D58
    sra(ctx, A0, V1, 2);                        // 80031D5C T >> 2
    bios_sw(ctx, 0x80031D60u, A0, V0, 16);      // 80031D60 records 0, 1, 2, 6
    bios_sw(ctx, 0x80031D64u, A0, V0, 40);      // 80031D64
    bios_sw(ctx, 0x80031D68u, A0, V0, 64);      // 80031D68
    bios_sw(ctx, 0x80031D6Cu, A0, V0, 160);     // 80031D6C
    bios_sw(ctx, 0x80031D70u, ZERO, V0, 88);    // 80031D70 records 3, 4, 5 idle
    bios_sw(ctx, 0x80031D74u, ZERO, V0, 112);   // 80031D74
    {
        const u32 t = jr(ctx, RA);              // 80031D78
        bios_sw(ctx, 0x80031D7Cu, ZERO, V0, 136);  // 80031D7C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0C280):
    SHELL_BLOCK(BFC0C280, 11);                  // scheme 4: black
    sh(ctx, 0x80031D80u, ZERO, V0, 4);     // 80031D80
    sb(ctx, 0x80031D84u, ZERO, V0, 6);          // 80031D84
    sh(ctx, 0x80031D88u, ZERO, V0, 28);    // 80031D88
    sb(ctx, 0x80031D8Cu, ZERO, V0, 30);         // 80031D8C
    sh(ctx, 0x80031D90u, ZERO, V0, 52);    // 80031D90
    sb(ctx, 0x80031D94u, ZERO, V0, 54);         // 80031D94
    sra(ctx, A1, V1, 2);                        // 80031D98 T >> 2
    bios_sw(ctx, 0x80031D9Cu, A1, V0, 16);      // 80031D9C records 0, 1, 2
    bios_sw(ctx, 0x80031DA0u, A1, V0, 40);      // 80031DA0
    {
        const u32 t = jr(ctx, RA);              // 80031DA4
        bios_sw(ctx, 0x80031DA8u, A1, V0, 64);  // 80031DA8
        PSX_JUMP_TO(t);
    }
}

// Colour blend: a0 = destination; a1-a3 = colour A's R, G, B (whole words);
// 16, 20, 24(sp) = colour B's R, G, B (low bytes); 28(sp) = weight t.
// Byte i := ((A_i x (256 - t) + B_i x t) >> 8) & 0xFF; v0 = a0. Writes only
// t0, v0, v1, a1, HI and LO.
PSX_BIOS_ROUTINE(1FC0C2C8, 0x8C) {
    PSX_BIOS_ENTRY(1FC0C2C8) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0C2C8, 29);
    bios_lw(ctx, 0x80031DC8u, T0, SP, 28);      // 80031DC8 t
    addiu(ctx, V0, ZERO, 256);                  // 80031DCC
    subu(ctx, V0, V0, T0);                      // 80031DD0 u
    static const u32 a_reg[3] = {A1, A2, A3};
    u32 pc = 0x80031DD4u;
    for (u32 i = 0; i < 3; ++i, pc += 32) {
        mult(ctx, a_reg[i], V0);
        mflo(ctx, A1);
        lbu(ctx, V1, SP, 16 + 4 * (s32)i);
        mult(ctx, V1, T0);
        mflo(ctx, V1);
        addu(ctx, A1, A1, V1);
        srl(ctx, A1, A1, 8);
        sb(ctx, pc + 28, A1, A0, (s32)i);
    }
    const u32 t = jr(ctx, RA);                  // 80031E34
    move(ctx, V0, A0);                          // 80031E38
    PSX_JUMP_TO(t);
}
