// Gouraud and flat primitive field setters. Gouraud quad (cursor scratchpad
// +0x88, limit +0x8C, 36-byte slots): centred square 0x80012B24, corner and
// size 0x80012B60, four vertices 0x80012BC0, link 0x80012BFC. Gouraud
// triangle (+0x90/+0x94, 28-byte slots): three vertices 0x80012C94, link
// 0x80012CC0. Flat quad (+0xA8/+0xAC, 24-byte slots): centred square
// 0x80012D50, corner and size 0x80012D8C, four vertices 0x80012DF0, link
// 0x80012E2C. The link routines store the colour words whole (the command
// code then replaces colour 0's top byte) and link at a depth of the current
// ordering table only while the cursor is below its limit.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Gouraud quad, centred square: a0, a1 centre, a2 half side.
PSX_GAME_ROUTINE(80012B24, 0x3C) {
    PSX_GAME_ENTRY(80012B24) {
        PSX_RESUME_DEFAULT(80012B24);
    }
    PSX_BLOCK(80012B24, 15);
    subu(ctx, V1, A0, A2);                          // 80012B24 left
    subu(ctx, A3, A1, A2);                          // 80012B28 top
    addu(ctx, A1, A1, A2);                          // 80012B2C bottom
    lui(ctx, V0, 0x1F80);                           // 80012B30
    lw(ctx, V0, V0, 0x88);                          // 80012B34 the cursor
    addu(ctx, A0, A0, A2);                          // 80012B38 right
    sh(ctx, 0x80012B3Cu, V1, V0, 8);                // 80012B3C X0
    sh(ctx, 0x80012B40u, A3, V0, 10);               // 80012B40 Y0
    sh(ctx, 0x80012B44u, V1, V0, 16);               // 80012B44 X1
    sh(ctx, 0x80012B48u, A1, V0, 18);               // 80012B48 Y1
    sh(ctx, 0x80012B4Cu, A0, V0, 24);               // 80012B4C X2
    sh(ctx, 0x80012B50u, A3, V0, 26);               // 80012B50 Y2
    sh(ctx, 0x80012B54u, A0, V0, 32);               // 80012B54 X3
    {
        const u32 t = jr(ctx, RA);                  // 80012B58
        sh(ctx, 0x80012B5Cu, A1, V0, 34);           // 80012B5C Y3
        PSX_JUMP_TO(t);
    }
}

// Gouraud quad, corner and size: a0 left, a1 top, a2 width, a3 height.
PSX_GAME_ROUTINE(80012B60, 0x60) {
    PSX_GAME_ENTRY(80012B60) {
        PSX_RESUME_DEFAULT(80012B60);
    }
    PSX_BLOCK(80012B60, 24);
    lui(ctx, V0, 0x1F80);                           // 80012B60
    lw(ctx, V0, V0, 0x88);                          // 80012B64 the cursor
    nop(ctx);                                       // 80012B68
    sh(ctx, 0x80012B6Cu, A0, V0, 24);               // 80012B6C X2
    lhu(ctx, V1, V0, 24);                           // 80012B70
    sh(ctx, 0x80012B74u, A0, V0, 32);               // 80012B74 X3
    sh(ctx, 0x80012B78u, A0, V0, 16);               // 80012B78 X1
    sh(ctx, 0x80012B7Cu, A0, V0, 8);                // 80012B7C X0
    lhu(ctx, A0, V0, 32);                           // 80012B80
    sh(ctx, 0x80012B84u, A1, V0, 34);               // 80012B84 Y3
    sh(ctx, 0x80012B88u, A1, V0, 18);               // 80012B88 Y1
    sh(ctx, 0x80012B8Cu, A1, V0, 26);               // 80012B8C Y2
    sh(ctx, 0x80012B90u, A1, V0, 10);               // 80012B90 Y0
    addu(ctx, V1, V1, A2);                          // 80012B94
    sh(ctx, 0x80012B98u, V1, V0, 24);               // 80012B98 X2 = left + w
    lhu(ctx, V1, V0, 18);                           // 80012B9C
    addu(ctx, A0, A0, A2);                          // 80012BA0
    sh(ctx, 0x80012BA4u, A0, V0, 32);               // 80012BA4 X3 = left + w
    lhu(ctx, A0, V0, 34);                           // 80012BA8
    addu(ctx, V1, V1, A3);                          // 80012BAC
    addu(ctx, A0, A0, A3);                          // 80012BB0
    sh(ctx, 0x80012BB4u, V1, V0, 18);               // 80012BB4 Y1 = top + h
    {
        const u32 t = jr(ctx, RA);                  // 80012BB8
        sh(ctx, 0x80012BBCu, A0, V0, 34);           // 80012BBC Y3 = top + h
        PSX_JUMP_TO(t);
    }
}

// Gouraud quad, four vertices: a0-a3 X0, Y0, X1, Y1; stack X2, Y2, X3, Y3.
PSX_GAME_ROUTINE(80012BC0, 0x3C) {
    PSX_GAME_ENTRY(80012BC0) {
        PSX_RESUME_DEFAULT(80012BC0);
    }
    PSX_BLOCK(80012BC0, 15);
    lui(ctx, V0, 0x1F80);                           // 80012BC0
    lw(ctx, V0, V0, 0x88);                          // 80012BC4 the cursor
    lw(ctx, V1, SP, 16);                            // 80012BC8
    lw(ctx, T0, SP, 20);                            // 80012BCC
    lw(ctx, T1, SP, 24);                            // 80012BD0
    lw(ctx, T2, SP, 28);                            // 80012BD4
    sh(ctx, 0x80012BD8u, A0, V0, 8);                // 80012BD8
    sh(ctx, 0x80012BDCu, A1, V0, 10);               // 80012BDC
    sh(ctx, 0x80012BE0u, A2, V0, 16);               // 80012BE0
    sh(ctx, 0x80012BE4u, A3, V0, 18);               // 80012BE4
    sh(ctx, 0x80012BE8u, V1, V0, 24);               // 80012BE8
    sh(ctx, 0x80012BECu, T0, V0, 26);               // 80012BEC
    sh(ctx, 0x80012BF0u, T1, V0, 32);               // 80012BF0
    {
        const u32 t = jr(ctx, RA);                  // 80012BF4
        sh(ctx, 0x80012BF8u, T2, V0, 34);           // 80012BF8
        PSX_JUMP_TO(t);
    }
}

// Gouraud quad, finish and link: a0-a3 the colour words of vertices 0-3,
// stack words command code and depth.
PSX_GAME_ROUTINE(80012BFC, 0x98) {
    PSX_GAME_ENTRY(80012BFC) {
        PSX_RESUME_AT(80012C40);
        PSX_RESUME_AT(80012C8C);
        PSX_RESUME_DEFAULT(80012BFC);
    }
    PSX_BLOCK(80012BFC, 17);
    lui(ctx, V0, 0x1F80);                           // 80012BFC
    lw(ctx, V0, V0, 0x88);                          // 80012C00 the cursor
    lw(ctx, V1, SP, 16);                            // 80012C04 command code
    lw(ctx, T0, SP, 20);                            // 80012C08 depth
    sw(ctx, 0x80012C0Cu, A0, V0, 4);                // 80012C0C colour 0
    sw(ctx, 0x80012C10u, A1, V0, 12);               // 80012C10 colour 1
    sw(ctx, 0x80012C14u, A2, V0, 20);               // 80012C14 colour 2
    sw(ctx, 0x80012C18u, A3, V0, 28);               // 80012C18 colour 3
    sb(ctx, 0x80012C1Cu, V1, V0, 7);                // 80012C1C command code
    lui(ctx, A2, 0x1F80);                           // 80012C20
    lw(ctx, A2, A2, 0x88);                          // 80012C24
    lui(ctx, V0, 0x1F80);                           // 80012C28
    lw(ctx, V0, V0, 0x8C);                          // 80012C2C the limit
    nop(ctx);                                       // 80012C30
    sltu(ctx, V0, A2, V0);                          // 80012C34
    {
        const bool t = beq(ctx, V0, ZERO);          // 80012C38 pool used up: not linked
        lui(ctx, A1, 0x00FF);                       // 80012C3C
        PSX_BRANCH(t, 80012C8C, 0x80012C40u);
    }
PSX_LABEL(80012C40):
    PSX_BLOCK(80012C40, 19);
    lui(ctx, A0, 0x1F80);                           // 80012C40
    lw(ctx, A0, A0, 0xB0);                          // 80012C44 ordering-table end
    sll(ctx, V0, T0, 2);                            // 80012C48
    subu(ctx, A0, A0, V0);                          // 80012C4C the entry of the depth
    lw(ctx, V0, A0, 0);                             // 80012C50
    lui(ctx, V1, 0x0800);                           // 80012C54
    or_(ctx, V0, V0, V1);                           // 80012C58
    sw(ctx, 0x80012C5Cu, V0, A2, 0);                // 80012C5C tag: length 8, the entry's chain
    lui(ctx, V0, 0x1F80);                           // 80012C60
    lw(ctx, V0, V0, 0x88);                          // 80012C64
    ori(ctx, A1, A1, 0xFFFF);                       // 80012C68
    and_(ctx, V0, V0, A1);                          // 80012C6C
    sw(ctx, 0x80012C70u, V0, A0, 0);                // 80012C70 the entry heads with the packet
    lui(ctx, V0, 0x1F80);                           // 80012C74
    lw(ctx, V0, V0, 0x88);                          // 80012C78
    nop(ctx);                                       // 80012C7C
    addiu(ctx, V0, V0, 36);                         // 80012C80
    lui(ctx, AT, 0x1F80);                           // 80012C84
    sw(ctx, 0x80012C88u, V0, AT, 0x88);             // 80012C88 the cursor moves on
PSX_LABEL(80012C8C):
    PSX_BLOCK(80012C8C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80012C8C
        nop(ctx);                                   // 80012C90
        PSX_JUMP_TO(t);
    }
}

// Gouraud triangle, three vertices: a0-a3 X0, Y0, X1, Y1; stack X2, Y2.
PSX_GAME_ROUTINE(80012C94, 0x2C) {
    PSX_GAME_ENTRY(80012C94) {
        PSX_RESUME_DEFAULT(80012C94);
    }
    PSX_BLOCK(80012C94, 11);
    lui(ctx, V0, 0x1F80);                           // 80012C94
    lw(ctx, V0, V0, 0x90);                          // 80012C98 the cursor
    lw(ctx, V1, SP, 16);                            // 80012C9C
    lw(ctx, T0, SP, 20);                            // 80012CA0
    sh(ctx, 0x80012CA4u, A0, V0, 8);                // 80012CA4
    sh(ctx, 0x80012CA8u, A1, V0, 10);               // 80012CA8
    sh(ctx, 0x80012CACu, A2, V0, 16);               // 80012CAC
    sh(ctx, 0x80012CB0u, A3, V0, 18);               // 80012CB0
    sh(ctx, 0x80012CB4u, V1, V0, 24);               // 80012CB4
    {
        const u32 t = jr(ctx, RA);                  // 80012CB8
        sh(ctx, 0x80012CBCu, T0, V0, 26);           // 80012CBC
        PSX_JUMP_TO(t);
    }
}

// Gouraud triangle, finish and link: a0-a2 the colour words, a3 command
// code, stack word depth.
PSX_GAME_ROUTINE(80012CC0, 0x90) {
    PSX_GAME_ENTRY(80012CC0) {
        PSX_RESUME_AT(80012CFC);
        PSX_RESUME_AT(80012D48);
        PSX_RESUME_DEFAULT(80012CC0);
    }
    PSX_BLOCK(80012CC0, 15);
    lui(ctx, V0, 0x1F80);                           // 80012CC0
    lw(ctx, V0, V0, 0x90);                          // 80012CC4 the cursor
    lw(ctx, V1, SP, 16);                            // 80012CC8 depth
    sw(ctx, 0x80012CCCu, A0, V0, 4);                // 80012CCC colour 0
    sw(ctx, 0x80012CD0u, A1, V0, 12);               // 80012CD0 colour 1
    sw(ctx, 0x80012CD4u, A2, V0, 20);               // 80012CD4 colour 2
    sb(ctx, 0x80012CD8u, A3, V0, 7);                // 80012CD8 command code
    lui(ctx, A2, 0x1F80);                           // 80012CDC
    lw(ctx, A2, A2, 0x90);                          // 80012CE0
    lui(ctx, V0, 0x1F80);                           // 80012CE4
    lw(ctx, V0, V0, 0x94);                          // 80012CE8 the limit
    nop(ctx);                                       // 80012CEC
    sltu(ctx, V0, A2, V0);                          // 80012CF0
    {
        const bool t = beq(ctx, V0, ZERO);          // 80012CF4 pool used up: not linked
        lui(ctx, A1, 0x00FF);                       // 80012CF8
        PSX_BRANCH(t, 80012D48, 0x80012CFCu);
    }
PSX_LABEL(80012CFC):
    PSX_BLOCK(80012CFC, 19);
    lui(ctx, A0, 0x1F80);                           // 80012CFC
    lw(ctx, A0, A0, 0xB0);                          // 80012D00 ordering-table end
    sll(ctx, V0, V1, 2);                            // 80012D04
    subu(ctx, A0, A0, V0);                          // 80012D08 the entry of the depth
    lw(ctx, V0, A0, 0);                             // 80012D0C
    lui(ctx, V1, 0x0600);                           // 80012D10
    or_(ctx, V0, V0, V1);                           // 80012D14
    sw(ctx, 0x80012D18u, V0, A2, 0);                // 80012D18 tag: length 6, the entry's chain
    lui(ctx, V0, 0x1F80);                           // 80012D1C
    lw(ctx, V0, V0, 0x90);                          // 80012D20
    ori(ctx, A1, A1, 0xFFFF);                       // 80012D24
    and_(ctx, V0, V0, A1);                          // 80012D28
    sw(ctx, 0x80012D2Cu, V0, A0, 0);                // 80012D2C the entry heads with the packet
    lui(ctx, V0, 0x1F80);                           // 80012D30
    lw(ctx, V0, V0, 0x90);                          // 80012D34
    nop(ctx);                                       // 80012D38
    addiu(ctx, V0, V0, 28);                         // 80012D3C
    lui(ctx, AT, 0x1F80);                           // 80012D40
    sw(ctx, 0x80012D44u, V0, AT, 0x90);             // 80012D44 the cursor moves on
PSX_LABEL(80012D48):
    PSX_BLOCK(80012D48, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80012D48
        nop(ctx);                                   // 80012D4C
        PSX_JUMP_TO(t);
    }
}

// Flat quad, centred square: a0, a1 centre, a2 half side.
PSX_GAME_ROUTINE(80012D50, 0x3C) {
    PSX_GAME_ENTRY(80012D50) {
        PSX_RESUME_DEFAULT(80012D50);
    }
    PSX_BLOCK(80012D50, 15);
    subu(ctx, V1, A0, A2);                          // 80012D50 left
    subu(ctx, A3, A1, A2);                          // 80012D54 top
    addu(ctx, A1, A1, A2);                          // 80012D58 bottom
    lui(ctx, V0, 0x1F80);                           // 80012D5C
    lw(ctx, V0, V0, 0xA8);                          // 80012D60 the cursor
    addu(ctx, A0, A0, A2);                          // 80012D64 right
    sh(ctx, 0x80012D68u, V1, V0, 8);                // 80012D68 X0
    sh(ctx, 0x80012D6Cu, A3, V0, 10);               // 80012D6C Y0
    sh(ctx, 0x80012D70u, V1, V0, 12);               // 80012D70 X1
    sh(ctx, 0x80012D74u, A1, V0, 14);               // 80012D74 Y1
    sh(ctx, 0x80012D78u, A0, V0, 16);               // 80012D78 X2
    sh(ctx, 0x80012D7Cu, A3, V0, 18);               // 80012D7C Y2
    sh(ctx, 0x80012D80u, A0, V0, 20);               // 80012D80 X3
    {
        const u32 t = jr(ctx, RA);                  // 80012D84
        sh(ctx, 0x80012D88u, A1, V0, 22);           // 80012D88 Y3
        PSX_JUMP_TO(t);
    }
}

// Flat quad, corner and size: a0 left, a1 top, a2 width, a3 height, through
// two registers holding the same cursor.
PSX_GAME_ROUTINE(80012D8C, 0x64) {
    PSX_GAME_ENTRY(80012D8C) {
        PSX_RESUME_DEFAULT(80012D8C);
    }
    PSX_BLOCK(80012D8C, 25);
    lui(ctx, T1, 0x1F80);                           // 80012D8C
    lw(ctx, T1, T1, 0xA8);                          // 80012D90 the cursor
    lui(ctx, T0, 0x1F80);                           // 80012D94
    lw(ctx, T0, T0, 0xA8);                          // 80012D98 the cursor again
    sh(ctx, 0x80012D9Cu, A0, T1, 20);               // 80012D9C X3
    sh(ctx, 0x80012DA0u, A0, T1, 16);               // 80012DA0 X2
    sh(ctx, 0x80012DA4u, A0, T1, 12);               // 80012DA4 X1
    lhu(ctx, V0, T0, 16);                           // 80012DA8
    lhu(ctx, V1, T0, 20);                           // 80012DAC
    sh(ctx, 0x80012DB0u, A0, T0, 8);                // 80012DB0 X0
    addu(ctx, V0, V0, A2);                          // 80012DB4
    addu(ctx, V1, V1, A2);                          // 80012DB8
    sh(ctx, 0x80012DBCu, V0, T0, 16);               // 80012DBC X2 = left + w
    sh(ctx, 0x80012DC0u, V1, T0, 20);               // 80012DC0 X3 = left + w
    sh(ctx, 0x80012DC4u, A1, T1, 22);               // 80012DC4 Y3
    sh(ctx, 0x80012DC8u, A1, T1, 14);               // 80012DC8 Y1
    sh(ctx, 0x80012DCCu, A1, T1, 18);               // 80012DCC Y2
    lhu(ctx, V0, T0, 14);                           // 80012DD0
    lhu(ctx, V1, T0, 22);                           // 80012DD4
    sh(ctx, 0x80012DD8u, A1, T0, 10);               // 80012DD8 Y0
    addu(ctx, V0, V0, A3);                          // 80012DDC
    addu(ctx, V1, V1, A3);                          // 80012DE0
    sh(ctx, 0x80012DE4u, V0, T0, 14);               // 80012DE4 Y1 = top + h
    {
        const u32 t = jr(ctx, RA);                  // 80012DE8
        sh(ctx, 0x80012DECu, V1, T0, 22);           // 80012DEC Y3 = top + h
        PSX_JUMP_TO(t);
    }
}

// Flat quad, four vertices: a0-a3 X0, Y0, X1, Y1; stack X2, Y2, X3, Y3.
PSX_GAME_ROUTINE(80012DF0, 0x3C) {
    PSX_GAME_ENTRY(80012DF0) {
        PSX_RESUME_DEFAULT(80012DF0);
    }
    PSX_BLOCK(80012DF0, 15);
    lui(ctx, V0, 0x1F80);                           // 80012DF0
    lw(ctx, V0, V0, 0xA8);                          // 80012DF4 the cursor
    lw(ctx, V1, SP, 16);                            // 80012DF8
    lw(ctx, T0, SP, 20);                            // 80012DFC
    lw(ctx, T1, SP, 24);                            // 80012E00
    lw(ctx, T2, SP, 28);                            // 80012E04
    sh(ctx, 0x80012E08u, A0, V0, 8);                // 80012E08
    sh(ctx, 0x80012E0Cu, A1, V0, 10);               // 80012E0C
    sh(ctx, 0x80012E10u, A2, V0, 12);               // 80012E10
    sh(ctx, 0x80012E14u, A3, V0, 14);               // 80012E14
    sh(ctx, 0x80012E18u, V1, V0, 16);               // 80012E18
    sh(ctx, 0x80012E1Cu, T0, V0, 18);               // 80012E1C
    sh(ctx, 0x80012E20u, T1, V0, 20);               // 80012E20
    {
        const u32 t = jr(ctx, RA);                  // 80012E24
        sh(ctx, 0x80012E28u, T2, V0, 22);           // 80012E28
        PSX_JUMP_TO(t);
    }
}

// Flat quad, finish and link: a0 colour word, a1 command code, a2 depth.
PSX_GAME_ROUTINE(80012E2C, 0x88) {
    PSX_GAME_ENTRY(80012E2C) {
        PSX_RESUME_AT(80012E60);
        PSX_RESUME_AT(80012EAC);
        PSX_RESUME_DEFAULT(80012E2C);
    }
    PSX_BLOCK(80012E2C, 13);
    lui(ctx, V0, 0x1F80);                           // 80012E2C
    lw(ctx, V0, V0, 0xA8);                          // 80012E30 the cursor
    nop(ctx);                                       // 80012E34
    sw(ctx, 0x80012E38u, A0, V0, 4);                // 80012E38 colour
    sb(ctx, 0x80012E3Cu, A1, V0, 7);                // 80012E3C command code
    lui(ctx, A3, 0x1F80);                           // 80012E40
    lw(ctx, A3, A3, 0xA8);                          // 80012E44
    lui(ctx, V0, 0x1F80);                           // 80012E48
    lw(ctx, V0, V0, 0xAC);                          // 80012E4C the limit
    nop(ctx);                                       // 80012E50
    sltu(ctx, V0, A3, V0);                          // 80012E54
    {
        const bool t = beq(ctx, V0, ZERO);          // 80012E58 pool used up: not linked
        lui(ctx, A1, 0x00FF);                       // 80012E5C
        PSX_BRANCH(t, 80012EAC, 0x80012E60u);
    }
PSX_LABEL(80012E60):
    PSX_BLOCK(80012E60, 19);
    lui(ctx, A0, 0x1F80);                           // 80012E60
    lw(ctx, A0, A0, 0xB0);                          // 80012E64 ordering-table end
    sll(ctx, V0, A2, 2);                            // 80012E68
    subu(ctx, A0, A0, V0);                          // 80012E6C the entry of the depth
    lw(ctx, V0, A0, 0);                             // 80012E70
    lui(ctx, V1, 0x0500);                           // 80012E74
    or_(ctx, V0, V0, V1);                           // 80012E78
    sw(ctx, 0x80012E7Cu, V0, A3, 0);                // 80012E7C tag: length 5, the entry's chain
    lui(ctx, V0, 0x1F80);                           // 80012E80
    lw(ctx, V0, V0, 0xA8);                          // 80012E84
    ori(ctx, A1, A1, 0xFFFF);                       // 80012E88
    and_(ctx, V0, V0, A1);                          // 80012E8C
    sw(ctx, 0x80012E90u, V0, A0, 0);                // 80012E90 the entry heads with the packet
    lui(ctx, V0, 0x1F80);                           // 80012E94
    lw(ctx, V0, V0, 0xA8);                          // 80012E98
    nop(ctx);                                       // 80012E9C
    addiu(ctx, V0, V0, 24);                         // 80012EA0
    lui(ctx, AT, 0x1F80);                           // 80012EA4
    sw(ctx, 0x80012EA8u, V0, AT, 0xA8);             // 80012EA8 the cursor moves on
PSX_LABEL(80012EAC):
    PSX_BLOCK(80012EAC, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80012EAC
        nop(ctx);                                   // 80012EB0
        PSX_JUMP_TO(t);
    }
}
