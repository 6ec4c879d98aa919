// The cursor marker: the one-word entry 0x8001AB90 loads the marker radius
// (gp+0x24C) into v1 and runs on into the body 0x8001AB94. The body shrinks
// the radius by 8 per frame step down to 8, draws the 40 x 40 cursor image,
// the four green lines of a square that turns around the cursor once every
// 128 vertical blanks at the radius, and, while the cursor countdown runs
// (lowered by one per call), one or two beams from a screen corner to the
// cursor in the cursor mode's style. The lines are built at the packet
// pointer while it is below the packet limit and linked at slot 4.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001AB90, 0x4) {
    PSX_GAME_ENTRY(8001AB90) {
        PSX_RESUME_DEFAULT(8001AB90);
    }
    PSX_BLOCK(8001AB90, 1);
    lw(ctx, V1, GP, 0x24C);                         // 8001AB90 marker radius
    PSX_FALLTHROUGH_GAME(8001AB94);
}

PSX_GAME_ROUTINE(8001AB94, 0x3C8) {
    PSX_GAME_ENTRY(8001AB94) {
        PSX_RESUME_AT(8001ABC0);
        PSX_RESUME_AT(8001ABD0);
        PSX_RESUME_AT(8001ABF8);
        PSX_RESUME_AT(8001AC14);
        PSX_RESUME_AT(8001AC18);
        PSX_RESUME_AT(8001AC28);
        PSX_RESUME_AT(8001AC48);
        PSX_RESUME_AT(8001AC4C);
        PSX_RESUME_AT(8001AC68);
        PSX_RESUME_AT(8001AC7C);
        PSX_RESUME_AT(8001AC94);
        PSX_RESUME_AT(8001ACB8);
        PSX_RESUME_AT(8001ACE0);
        PSX_RESUME_AT(8001AD04);
        PSX_RESUME_AT(8001AD40);
        PSX_RESUME_AT(8001AD4C);
        PSX_RESUME_AT(8001AD6C);
        PSX_RESUME_AT(8001AD7C);
        PSX_RESUME_AT(8001AD8C);
        PSX_RESUME_AT(8001ADA8);
        PSX_RESUME_AT(8001ADB0);
        PSX_RESUME_AT(8001ADBC);
        PSX_RESUME_AT(8001ADC0);
        PSX_RESUME_AT(8001ADC8);
        PSX_RESUME_AT(8001ADD0);
        PSX_RESUME_AT(8001ADD8);
        PSX_RESUME_AT(8001AE10);
        PSX_RESUME_AT(8001AE24);
        PSX_RESUME_AT(8001AE44);
        PSX_RESUME_AT(8001AE84);
        PSX_RESUME_AT(8001AE98);
        PSX_RESUME_AT(8001AEC4);
        PSX_RESUME_AT(8001AECC);
        PSX_RESUME_AT(8001AF04);
        PSX_RESUME_AT(8001AF18);
        PSX_RESUME_AT(8001AF38);
        PSX_RESUME_DEFAULT(8001AB94);
    }
    PSX_BLOCK(8001AB94, 11);
    addiu(ctx, SP, SP, -0x48);                      // 8001AB94
    sw(ctx, 0x8001AB98u, S0, SP, 0x20);             // 8001AB98
    sw(ctx, 0x8001AB9Cu, S1, SP, 0x24);             // 8001AB9C
    sw(ctx, 0x8001ABA0u, S2, SP, 0x28);             // 8001ABA0
    sw(ctx, 0x8001ABA4u, S3, SP, 0x2C);             // 8001ABA4
    sw(ctx, 0x8001ABA8u, S4, SP, 0x30);             // 8001ABA8
    sw(ctx, 0x8001ABACu, S5, SP, 0x34);             // 8001ABAC
    sw(ctx, 0x8001ABB0u, RA, SP, 0x38);             // 8001ABB0
    slti(ctx, V0, V1, 9);                           // 8001ABB4
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001ABB8 below 9: the radius becomes 8
        addiu(ctx, V0, ZERO, 8);                    // 8001ABBC
        PSX_BRANCH(t, 8001ABD0, 0x8001ABC0u);
    }
PSX_LABEL(8001ABC0):
    PSX_BLOCK(8001ABC0, 4);
    lw(ctx, V0, GP, 0x174);                         // 8001ABC0 frame step
    nop(ctx);                                       // 8001ABC4
    sll(ctx, V0, V0, 3);                            // 8001ABC8
    subu(ctx, V0, V1, V0);                          // 8001ABCC R - 8 * step
PSX_LABEL(8001ABD0):
    PSX_BLOCK(8001ABD0, 10);
    sw(ctx, 0x8001ABD0u, V0, GP, 0x24C);            // 8001ABD0 the new radius
    lui(ctx, S0, 0x8009);                           // 8001ABD4
    addiu(ctx, S0, S0, -0x4744);                    // 8001ABD8 the cursor record
    lh(ctx, A0, S0, 0);                             // 8001ABDC
    lh(ctx, A1, S0, 2);                             // 8001ABE0
    addiu(ctx, A0, A0, -20);                        // 8001ABE4
    addiu(ctx, A1, A1, -20);                        // 8001ABE8
    addiu(ctx, A2, ZERO, 40);                       // 8001ABEC
    jal(ctx, 0x8001ABF0u);                          // 8001ABF0 cursor image corners
    addiu(ctx, A3, ZERO, 40);                       // 8001ABF4
    PSX_CALL(0x80012498u);
PSX_LABEL(8001ABF8):
    PSX_BLOCK(8001ABF8, 7);
    lw(ctx, V0, S0, 0x20);                          // 8001ABF8 cursor mode
    lh(ctx, V1, S0, 0xA);                           // 8001ABFC cursor countdown
    sll(ctx, A0, V0, 2);                            // 8001AC00
    addu(ctx, A0, A0, V0);                          // 8001AC04
    sll(ctx, A0, A0, 4);                            // 8001AC08 u = 80 * mode
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001AC0C
        addiu(ctx, A1, ZERO, 80);                   // 8001AC10
        PSX_BRANCH(t, 8001AC18, 0x8001AC14u);
    }
PSX_LABEL(8001AC14):
    PSX_BLOCK(8001AC14, 1);
    addiu(ctx, A0, A0, 40);                         // 8001AC14 the shifted image
PSX_LABEL(8001AC18):
    PSX_BLOCK(8001AC18, 4);
    andi(ctx, A0, A0, 0xFF);                        // 8001AC18
    addiu(ctx, A2, ZERO, 39);                       // 8001AC1C
    jal(ctx, 0x8001AC20u);                          // 8001AC20 texture coordinates
    addiu(ctx, A3, ZERO, 40);                       // 8001AC24
    PSX_CALL(0x80012624u);
PSX_LABEL(8001AC28):
    PSX_BLOCK(8001AC28, 8);
    addiu(ctx, V0, ZERO, 4);                        // 8001AC28
    sw(ctx, 0x8001AC2Cu, V0, SP, 0x10);             // 8001AC2C slot 4
    addiu(ctx, A0, ZERO, 7);                        // 8001AC30 texture 7
    addiu(ctx, A1, ZERO, 1);                        // 8001AC34 mode 1
    lui(ctx, A2, 0x00C0);                           // 8001AC38
    ori(ctx, A2, A2, 0xC0C0);                       // 8001AC3C
    jal(ctx, 0x8001AC40u);                          // 8001AC40 finish the quad
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001AC44
    PSX_CALL(0x80012794u);
PSX_LABEL(8001AC48):
    PSX_BLOCK(8001AC48, 1);
    move(ctx, S1, ZERO);                            // 8001AC48 side k = 0
PSX_LABEL(8001AC4C):
    PSX_BLOCK(8001AC4C, 7);
    lui(ctx, V1, 0x1F80);                           // 8001AC4C
    lw<kLoadWalk>(ctx, V0, V1, 0x60);               // 8001AC50 packet pointer
    lw<kLoadWalk>(ctx, V1, V1, 0x64);               // 8001AC54 packet limit
    nop<kLoadWalk>(ctx);                            // 8001AC58
    sltu<kLoadWalk>(ctx, V0, V0, V1);               // 8001AC5C
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001AC60 no room: the side is skipped
        nop(ctx);                                   // 8001AC64
        PSX_BRANCH(t, 8001AD6C, 0x8001AC68u);
    }
PSX_LABEL(8001AC68):
    PSX_BLOCK(8001AC68, 5);
    lui(ctx, V0, 0x1F80);                           // 8001AC68
    lw<kLoadWalk>(ctx, S3, V0, 0x60);               // 8001AC6C p
    nop<kLoadWalk>(ctx);                            // 8001AC70
    jal<kLoadWalk>(ctx, 0x8001AC74u);               // 8001AC74 a flat line
    move(ctx, A0, S3);                              // 8001AC78
    PSX_CALL(0x8002DC28u);
PSX_LABEL(8001AC7C):
    PSX_BLOCK(8001AC7C, 6);
    lw(ctx, V0, GP, 0x78);                          // 8001AC7C vertical-blank counter
    sll<kLoadWalk>(ctx, S2, S1, 10);                // 8001AC80
    sll<kLoadWalk>(ctx, V0, V0, 5);                 // 8001AC84
    addu(ctx, S2, S2, V0);                          // 8001AC88 A = 1024 k + 32 t
    jal(ctx, 0x8001AC8Cu);                          // 8001AC8C sin(A)
    move(ctx, A0, S2);                              // 8001AC90
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(8001AC94):
    PSX_BLOCK(8001AC94, 9);
    lw(ctx, V1, GP, 0x24C);                         // 8001AC94 R
    lh<kLoadWalk>(ctx, A0, S0, 0);                  // 8001AC98 X
    mult<kLoadWalk>(ctx, V0, V1);                   // 8001AC9C
    mflo<kLoadWalk>(ctx, V0);                       // 8001ACA0
    sra<kLoadWalk>(ctx, V0, V0, 12);                // 8001ACA4
    addu(ctx, V0, A0, V0);                          // 8001ACA8
    sh(ctx, 0x8001ACACu, V0, S3, 8);                // 8001ACAC first end x
    jal(ctx, 0x8001ACB0u);                          // 8001ACB0 cos(A)
    move(ctx, A0, S2);                              // 8001ACB4
    PSX_CALL(0x8002DF78u);
PSX_LABEL(8001ACB8):
    PSX_BLOCK(8001ACB8, 10);
    lw(ctx, V1, GP, 0x24C);                         // 8001ACB8
    lh<kLoadWalk>(ctx, A0, S0, 2);                  // 8001ACBC Y
    mult<kLoadWalk>(ctx, V0, V1);                   // 8001ACC0
    mflo<kLoadWalk>(ctx, V0);                       // 8001ACC4
    sra<kLoadWalk>(ctx, V0, V0, 12);                // 8001ACC8
    addu(ctx, V0, A0, V0);                          // 8001ACCC
    sh(ctx, 0x8001ACD0u, V0, S3, 0xA);              // 8001ACD0 first end y
    addiu(ctx, S2, S2, 1024);                       // 8001ACD4 B = A + 1024
    jal(ctx, 0x8001ACD8u);                          // 8001ACD8 sin(B)
    move(ctx, A0, S2);                              // 8001ACDC
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(8001ACE0):
    PSX_BLOCK(8001ACE0, 9);
    lw(ctx, V1, GP, 0x24C);                         // 8001ACE0
    lh<kLoadWalk>(ctx, A0, S0, 0);                  // 8001ACE4
    mult<kLoadWalk>(ctx, V0, V1);                   // 8001ACE8
    mflo<kLoadWalk>(ctx, V0);                       // 8001ACEC
    sra<kLoadWalk>(ctx, V0, V0, 12);                // 8001ACF0
    addu(ctx, V0, A0, V0);                          // 8001ACF4
    sh(ctx, 0x8001ACF8u, V0, S3, 0xC);              // 8001ACF8 second end x
    jal(ctx, 0x8001ACFCu);                          // 8001ACFC cos(B)
    move(ctx, A0, S2);                              // 8001AD00
    PSX_CALL(0x8002DF78u);
PSX_LABEL(8001AD04):
    PSX_BLOCK(8001AD04, 15);
    lw(ctx, V1, GP, 0x24C);                         // 8001AD04
    lh<kLoadWalk>(ctx, A0, S0, 2);                  // 8001AD08
    mult<kLoadWalk>(ctx, V0, V1);                   // 8001AD0C
    mflo<kLoadWalk>(ctx, V0);                       // 8001AD10
    sra<kLoadWalk>(ctx, V0, V0, 12);                // 8001AD14
    addu(ctx, V0, A0, V0);                          // 8001AD18
    sh(ctx, 0x8001AD1Cu, V0, S3, 0xE);              // 8001AD1C second end y
    addiu(ctx, V0, ZERO, 0x40);                     // 8001AD20
    sb(ctx, 0x8001AD24u, V0, S3, 4);                // 8001AD24 red
    addiu(ctx, V1, ZERO, 0xFF);                     // 8001AD28
    sb(ctx, 0x8001AD2Cu, V1, S3, 5);                // 8001AD2C green
    sb(ctx, 0x8001AD30u, V0, S3, 6);                // 8001AD30 blue
    move(ctx, A0, S3);                              // 8001AD34
    jal(ctx, 0x8001AD38u);                          // 8001AD38 raw-texture bit off
    move(ctx, A1, ZERO);                            // 8001AD3C
    PSX_CALL(0x8002DB78u);
PSX_LABEL(8001AD40):
    PSX_BLOCK(8001AD40, 3);
    move(ctx, A0, S3);                              // 8001AD40
    jal(ctx, 0x8001AD44u);                          // 8001AD44 semi-transparency off
    move(ctx, A1, ZERO);                            // 8001AD48
    PSX_CALL(0x8002DB48u);
PSX_LABEL(8001AD4C):
    PSX_BLOCK(8001AD4C, 8);
    addiu(ctx, V0, S3, 0x34);                       // 8001AD4C
    lui(ctx, AT, 0x1F80);                           // 8001AD50
    sw(ctx, 0x8001AD54u, V0, AT, 0x60);             // 8001AD54 packet pointer past the line
    lui(ctx, V0, 0x1F80);                           // 8001AD58
    lw<kLoadWalk>(ctx, A0, V0, 0xB0);               // 8001AD5C ordering-table end
    move<kLoadWalk>(ctx, A1, S3);                   // 8001AD60
    jal<kLoadWalk>(ctx, 0x8001AD64u);               // 8001AD64 link at slot 4
    addiu(ctx, A0, A0, -0x10);                      // 8001AD68
    PSX_CALL(0x800181C8u);
PSX_LABEL(8001AD6C):
    PSX_BLOCK(8001AD6C, 4);
    addiu(ctx, S1, S1, 1);                          // 8001AD6C
    slti(ctx, V0, S1, 4);                           // 8001AD70
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001AD74 four sides
        nop(ctx);                                   // 8001AD78
        PSX_BRANCH(t, 8001AC4C, 0x8001AD7Cu);
    }
PSX_LABEL(8001AD7C):
    PSX_BLOCK(8001AD7C, 4);
    lh(ctx, V0, S0, 0xA);                           // 8001AD7C cursor countdown
    nop(ctx);                                       // 8001AD80
    {
        const bool t = blez(ctx, V0);               // 8001AD84 no beams
        addiu(ctx, V0, V0, -1);                     // 8001AD88
        PSX_BRANCH(t, 8001AF38, 0x8001AD8Cu);
    }
PSX_LABEL(8001AD8C):
    PSX_BLOCK(8001AD8C, 7);
    sh(ctx, 0x8001AD8Cu, V0, S0, 0xA);              // 8001AD8C countdown - 1
    lw(ctx, S4, S0, 0x20);                          // 8001AD90 cursor mode
    lhu(ctx, V0, S0, 6);                            // 8001AD94 corner selector
    move(ctx, S1, ZERO);                            // 8001AD98 edge x 0
    andi(ctx, V1, V0, 1);                           // 8001AD9C
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001ADA0 a left corner
        addiu(ctx, S2, ZERO, 1);                    // 8001ADA4 inwards: +x
        PSX_BRANCH(t, 8001ADB0, 0x8001ADA8u);
    }
PSX_LABEL(8001ADA8):
    PSX_BLOCK(8001ADA8, 2);
    lh(ctx, S1, GP, 0xF8);                          // 8001ADA8 edge x W
    addiu(ctx, S2, ZERO, -1);                       // 8001ADAC inwards: -x
PSX_LABEL(8001ADB0):
    PSX_BLOCK(8001ADB0, 3);
    andi(ctx, V1, V0, 2);                           // 8001ADB0
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001ADB4 a top corner
        move(ctx, S3, ZERO);                        // 8001ADB8 edge y 0
        PSX_BRANCH(t, 8001ADC0, 0x8001ADBCu);
    }
PSX_LABEL(8001ADBC):
    PSX_BLOCK(8001ADBC, 1);
    lh(ctx, S3, GP, 0xE8);                          // 8001ADBC edge y H
PSX_LABEL(8001ADC0):
    PSX_BLOCK(8001ADC0, 2);
    {
        const bool t = beq(ctx, S4, ZERO);          // 8001ADC0 mode 0: two beams
        addiu(ctx, V0, ZERO, 1);                    // 8001ADC4
        PSX_BRANCH(t, 8001ADD8, 0x8001ADC8u);
    }
PSX_LABEL(8001ADC8):
    PSX_BLOCK(8001ADC8, 2);
    {
        const bool t = beq(ctx, S4, V0);            // 8001ADC8 mode 1: one thin beam
        nop(ctx);                                   // 8001ADCC
        PSX_BRANCH(t, 8001AECC, 0x8001ADD0u);
    }
PSX_LABEL(8001ADD0):
    PSX_BLOCK(8001ADD0, 2);
    j(ctx);                                         // 8001ADD0 any other mode: no beam
    nop(ctx);                                       // 8001ADD4
    PSX_GOTO(8001AF38);
PSX_LABEL(8001ADD8):
    PSX_BLOCK(8001ADD8, 14);
    lh(ctx, V0, S0, 0);                             // 8001ADD8
    lh(ctx, V1, S0, 2);                             // 8001ADDC
    sw(ctx, 0x8001ADE0u, V0, SP, 0x10);             // 8001ADE0 corners 2 and 3 at the cursor
    sw(ctx, 0x8001ADE4u, V1, SP, 0x14);             // 8001ADE4
    sw(ctx, 0x8001ADE8u, V0, SP, 0x18);             // 8001ADE8
    sw(ctx, 0x8001ADECu, V1, SP, 0x1C);             // 8001ADEC
    sll(ctx, A2, S2, 2);                            // 8001ADF0
    addu(ctx, A2, A2, S2);                          // 8001ADF4
    sll(ctx, A2, A2, 2);                            // 8001ADF8
    addu(ctx, A2, S1, A2);                          // 8001ADFC 20 inwards
    move(ctx, A0, S1);                              // 8001AE00 the corner
    move(ctx, A1, S3);                              // 8001AE04
    jal(ctx, 0x8001AE08u);                          // 8001AE08 narrow beam corners
    move(ctx, A3, S3);                              // 8001AE0C
    PSX_CALL(0x8001255Cu);
PSX_LABEL(8001AE10):
    PSX_BLOCK(8001AE10, 5);
    addiu(ctx, A0, ZERO, 0x90);                     // 8001AE10
    addiu(ctx, A1, ZERO, 0xA0);                     // 8001AE14
    addiu(ctx, A2, ZERO, 0x2F);                     // 8001AE18
    jal(ctx, 0x8001AE1Cu);                          // 8001AE1C texture coordinates
    move(ctx, A3, ZERO);                            // 8001AE20
    PSX_CALL(0x80012624u);
PSX_LABEL(8001AE24):
    PSX_BLOCK(8001AE24, 8);
    addiu(ctx, V0, ZERO, 4);                        // 8001AE24
    sw(ctx, 0x8001AE28u, V0, SP, 0x10);             // 8001AE28 slot 4
    addiu(ctx, A0, ZERO, 6);                        // 8001AE2C texture 6
    addiu(ctx, A1, ZERO, 1);                        // 8001AE30 mode 1
    lui(ctx, A2, 0x0040);                           // 8001AE34
    ori(ctx, A2, A2, 0x60A0);                       // 8001AE38
    jal(ctx, 0x8001AE3Cu);                          // 8001AE3C finish the narrow beam
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001AE40
    PSX_CALL(0x80012794u);
PSX_LABEL(8001AE44):
    PSX_BLOCK(8001AE44, 16);
    lh(ctx, V0, S0, 0);                             // 8001AE44
    lh(ctx, V1, S0, 2);                             // 8001AE48
    sw(ctx, 0x8001AE4Cu, V0, SP, 0x10);             // 8001AE4C
    sw(ctx, 0x8001AE50u, V1, SP, 0x14);             // 8001AE50
    sw(ctx, 0x8001AE54u, V0, SP, 0x18);             // 8001AE54
    sw(ctx, 0x8001AE58u, V1, SP, 0x1C);             // 8001AE58
    sll(ctx, V0, S2, 2);                            // 8001AE5C
    addu(ctx, V0, V0, S2);                          // 8001AE60
    sll(ctx, V0, V0, 1);                            // 8001AE64 10 inwards
    subu(ctx, A0, S1, V0);                          // 8001AE68 10 outside the corner
    sll(ctx, V1, V0, 1);                            // 8001AE6C
    addu(ctx, V1, V1, V0);                          // 8001AE70
    addu(ctx, A2, S1, V1);                          // 8001AE74 30 inwards
    move(ctx, A1, S3);                              // 8001AE78
    jal(ctx, 0x8001AE7Cu);                          // 8001AE7C wide beam corners
    move(ctx, A3, S3);                              // 8001AE80
    PSX_CALL(0x8001255Cu);
PSX_LABEL(8001AE84):
    PSX_BLOCK(8001AE84, 5);
    addiu(ctx, A0, ZERO, 0x90);                     // 8001AE84
    addiu(ctx, A1, ZERO, 0xA0);                     // 8001AE88
    addiu(ctx, A2, ZERO, 0x2F);                     // 8001AE8C
    jal(ctx, 0x8001AE90u);                          // 8001AE90
    move(ctx, A3, ZERO);                            // 8001AE94
    PSX_CALL(0x80012624u);
PSX_LABEL(8001AE98):
    PSX_BLOCK(8001AE98, 11);
    lhu(ctx, V0, S0, 6);                            // 8001AE98
    andi(ctx, V0, V0, 3);                           // 8001AE9C
    sltu(ctx, V0, ZERO, V0);                        // 8001AEA0
    addiu(ctx, V0, V0, 3);                          // 8001AEA4 slot 3 at corner 0, else 4
    sw(ctx, 0x8001AEA8u, V0, SP, 0x10);             // 8001AEA8
    addiu(ctx, A0, ZERO, 6);                        // 8001AEAC
    addiu(ctx, A1, ZERO, 3);                        // 8001AEB0 mode 3
    lui(ctx, A2, 0x0040);                           // 8001AEB4
    ori(ctx, A2, A2, 0xA0FF);                       // 8001AEB8
    jal(ctx, 0x8001AEBCu);                          // 8001AEBC finish the wide beam
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001AEC0
    PSX_CALL(0x80012794u);
PSX_LABEL(8001AEC4):
    PSX_BLOCK(8001AEC4, 2);
    j(ctx);                                         // 8001AEC4
    nop(ctx);                                       // 8001AEC8
    PSX_GOTO(8001AF38);
PSX_LABEL(8001AECC):
    PSX_BLOCK(8001AECC, 14);
    lh(ctx, V0, S0, 0);                             // 8001AECC
    lh(ctx, V1, S0, 2);                             // 8001AED0
    sw(ctx, 0x8001AED4u, V0, SP, 0x10);             // 8001AED4
    sw(ctx, 0x8001AED8u, V1, SP, 0x14);             // 8001AED8
    sw(ctx, 0x8001AEDCu, V0, SP, 0x18);             // 8001AEDC
    sw(ctx, 0x8001AEE0u, V1, SP, 0x1C);             // 8001AEE0
    sll(ctx, A2, S2, 2);                            // 8001AEE4
    addu(ctx, A2, A2, S2);                          // 8001AEE8
    sll(ctx, A2, A2, 1);                            // 8001AEEC
    addu(ctx, A2, S1, A2);                          // 8001AEF0 10 inwards
    move(ctx, A0, S1);                              // 8001AEF4
    move(ctx, A1, S3);                              // 8001AEF8
    jal(ctx, 0x8001AEFCu);                          // 8001AEFC thin beam corners
    move(ctx, A3, S3);                              // 8001AF00
    PSX_CALL(0x8001255Cu);
PSX_LABEL(8001AF04):
    PSX_BLOCK(8001AF04, 5);
    move(ctx, A0, ZERO);                            // 8001AF04
    addiu(ctx, A1, ZERO, 0xFC);                     // 8001AF08
    addiu(ctx, A2, ZERO, 0xFF);                     // 8001AF0C
    jal(ctx, 0x8001AF10u);                          // 8001AF10
    addiu(ctx, A3, ZERO, 3);                        // 8001AF14
    PSX_CALL(0x80012624u);
PSX_LABEL(8001AF18):
    PSX_BLOCK(8001AF18, 8);
    addiu(ctx, V0, ZERO, 4);                        // 8001AF18
    sw(ctx, 0x8001AF1Cu, V0, SP, 0x10);             // 8001AF1C
    addiu(ctx, A0, ZERO, 6);                        // 8001AF20
    addiu(ctx, A1, ZERO, 1);                        // 8001AF24
    lui(ctx, A2, 0x0080);                           // 8001AF28
    ori(ctx, A2, A2, 0x8080);                       // 8001AF2C
    jal(ctx, 0x8001AF30u);                          // 8001AF30 finish the thin beam
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001AF34
    PSX_CALL(0x80012794u);
PSX_LABEL(8001AF38):
    PSX_BLOCK(8001AF38, 9);
    lw(ctx, RA, SP, 0x38);                          // 8001AF38
    lw(ctx, S5, SP, 0x34);                          // 8001AF3C
    lw(ctx, S4, SP, 0x30);                          // 8001AF40
    lw(ctx, S3, SP, 0x2C);                          // 8001AF44
    lw(ctx, S2, SP, 0x28);                          // 8001AF48
    lw(ctx, S1, SP, 0x24);                          // 8001AF4C
    lw(ctx, S0, SP, 0x20);                          // 8001AF50
    {
        const u32 t = jr(ctx, RA);                  // 8001AF54
        addiu(ctx, SP, SP, 0x48);                   // 8001AF58
        PSX_JUMP_TO(t);
    }
}
