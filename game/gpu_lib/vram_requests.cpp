// VRAM transfer requests: the rectangle check (0x8002AC8C), which reports
// bad rectangles at debug level 1 and traces every call at level 2 but never
// changes one, and the five front ends that hand a request to the driver's
// enqueue slot: two fills (0x8002ADA8, 0x8002AE38 with the colour word's bit
// 31 set), an image load (0x8002AED0), an image store (0x8002AF30) and a
// VRAM-to-VRAM move through move_packet (0x8002AF90; 0x8002B044, its last
// word, is an entry of its own).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Rectangle check: a0 the caller's name text, a1 the rectangle. v0 = 0 after
// a passed check at level 1, 2 at levels other than 1 and 2, else what the
// trace routine returned. s0 = the rectangle; a1 keeps the name for the first line.
PSX_GAME_ROUTINE(8002AC8C, 0x11C) {
    PSX_GAME_ENTRY(8002AC8C) {
        PSX_RESUME_AT(8002ACB4);
        PSX_RESUME_AT(8002ACC0);
        PSX_RESUME_AT(8002ACC8);
        PSX_RESUME_AT(8002ACE0);
        PSX_RESUME_AT(8002ACF8);
        PSX_RESUME_AT(8002AD10);
        PSX_RESUME_AT(8002AD28);
        PSX_RESUME_AT(8002AD30);
        PSX_RESUME_AT(8002AD38);
        PSX_RESUME_AT(8002AD40);
        PSX_RESUME_AT(8002AD48);
        PSX_RESUME_AT(8002AD54);
        PSX_RESUME_AT(8002AD5C);
        PSX_RESUME_AT(8002AD70);
        PSX_RESUME_AT(8002AD98);
        PSX_RESUME_DEFAULT(8002AC8C);
    }
    PSX_BLOCK(8002AC8C, 10);
    {
        addiu(ctx, SP, SP, -32);                    // 8002AC8C
        sw(ctx, 0x8002AC90u, S0, SP, 24);           // 8002AC90
        move(ctx, S0, A1);                          // 8002AC94 the rectangle
        sw(ctx, 0x8002AC98u, RA, SP, 28);           // 8002AC98
        move(ctx, A1, A0);                          // 8002AC9C the name
        lui(ctx, V1, 0x8007);                       // 8002ACA0
        lbu(ctx, V1, V1, 0x42A2);                   // 8002ACA4 debug_level
        addiu(ctx, V0, ZERO, 1);                    // 8002ACA8
        const bool t = beq(ctx, V1, V0);            // 8002ACAC level 1: check
        lui(ctx, A0, 0x8008);                       // 8002ACB0
        PSX_BRANCH(t, 8002ACC8, 0x8002ACB4u);
    }
PSX_LABEL(8002ACB4):
    PSX_BLOCK(8002ACB4, 3);
    {
        addiu(ctx, V0, ZERO, 2);                    // 8002ACB4
        const bool t = beq(ctx, V1, V0);            // 8002ACB8 level 2: trace
        nop(ctx);                                   // 8002ACBC
        PSX_BRANCH(t, 8002AD48, 0x8002ACC0u);
    }
PSX_LABEL(8002ACC0):
    PSX_BLOCK(8002ACC0, 2);
    j(ctx);                                         // 8002ACC0 other levels: v0 = 2
    nop(ctx);                                       // 8002ACC4
    PSX_GOTO(8002AD98);
PSX_LABEL(8002ACC8):
    PSX_BLOCK(8002ACC8, 6);
    {
        lh(ctx, V0, S0, 0);                         // 8002ACC8 x
        lh(ctx, V1, S0, 4);                         // 8002ACCC w
        lh(ctx, T0, S0, 2);                         // 8002ACD0 y
        lh(ctx, T1, S0, 6);                         // 8002ACD4 h
        const bool t = bltz(ctx, V0);               // 8002ACD8 x < 0
        nop(ctx);                                   // 8002ACDC
        PSX_BRANCH(t, 8002AD40, 0x8002ACE0u);
    }
PSX_LABEL(8002ACE0):
    PSX_BLOCK(8002ACE0, 6);
    {
        lui(ctx, T2, 0x8007);                       // 8002ACE0
        lh(ctx, T2, T2, 0x42A4);                    // 8002ACE4 vram_width
        addu(ctx, V0, V0, V1);                      // 8002ACE8
        slt(ctx, V0, T2, V0);                       // 8002ACEC
        const bool t = bne(ctx, V0, ZERO);          // 8002ACF0 x + w beyond it
        nop(ctx);                                   // 8002ACF4
        PSX_BRANCH(t, 8002AD40, 0x8002ACF8u);
    }
PSX_LABEL(8002ACF8):
    PSX_BLOCK(8002ACF8, 6);
    {
        lui(ctx, T3, 0x8007);                       // 8002ACF8
        lh(ctx, T3, T3, 0x42A6);                    // 8002ACFC vram_height
        addu(ctx, V0, T0, T1);                      // 8002AD00
        slt(ctx, V0, T3, V0);                       // 8002AD04
        const bool t = bne(ctx, V0, ZERO);          // 8002AD08 y + h beyond it
        nop(ctx);                                   // 8002AD0C
        PSX_BRANCH(t, 8002AD40, 0x8002AD10u);
    }
PSX_LABEL(8002AD10):
    PSX_BLOCK(8002AD10, 6);
    {
        slti(ctx, T4, V1, 1);                       // 8002AD10 w < 1
        slti(ctx, T5, T1, 1);                       // 8002AD14 h < 1
        nop(ctx);                                   // 8002AD18
        nop(ctx);                                   // 8002AD1C
        const bool t = bltz(ctx, T0);               // 8002AD20 y < 0
        nop(ctx);                                   // 8002AD24
        PSX_BRANCH(t, 8002AD40, 0x8002AD28u);
    }
PSX_LABEL(8002AD28):
    PSX_BLOCK(8002AD28, 2);
    {
        const bool t = bne(ctx, T4, ZERO);          // 8002AD28
        nop(ctx);                                   // 8002AD2C
        PSX_BRANCH(t, 8002AD40, 0x8002AD30u);
    }
PSX_LABEL(8002AD30):
    PSX_BLOCK(8002AD30, 2);
    {
        const bool t = bne(ctx, T5, ZERO);          // 8002AD30
        nop(ctx);                                   // 8002AD34
        PSX_BRANCH(t, 8002AD40, 0x8002AD38u);
    }
PSX_LABEL(8002AD38):
    PSX_BLOCK(8002AD38, 2);
    j(ctx);                                         // 8002AD38 passed
    nop(ctx);                                       // 8002AD3C
    PSX_GOTO(8002AD54);
PSX_LABEL(8002AD40):
    PSX_BLOCK(8002AD40, 2);
    j(ctx);                                         // 8002AD40 bad rectangle
    addiu(ctx, A0, A0, -0x4EE8);                    // 8002AD44 0x8007B118
    PSX_GOTO(8002AD5C);
PSX_LABEL(8002AD48):
    PSX_BLOCK(8002AD48, 3);
    lui(ctx, A0, 0x8008);                           // 8002AD48
    j(ctx);                                         // 8002AD4C
    addiu(ctx, A0, A0, -0x4EC8);                    // 8002AD50 0x8007B138
    PSX_GOTO(8002AD5C);
PSX_LABEL(8002AD54):
    PSX_BLOCK(8002AD54, 2);
    j(ctx);                                         // 8002AD54
    move(ctx, V0, ZERO);                            // 8002AD58
    PSX_GOTO(8002AD98);
PSX_LABEL(8002AD5C):
    PSX_BLOCK(8002AD5C, 5);
    {
        lui(ctx, V0, 0x8007);                       // 8002AD5C
        lw(ctx, V0, V0, 0x429C);                    // 8002AD60 trace_routine
        nop(ctx);                                   // 8002AD64
        const u32 t = jalr(ctx, 0x8002AD68u, RA, V0);// 8002AD68 a1 = the name
        nop(ctx);                                   // 8002AD6C
        PSX_CALL(t);
    }
PSX_LABEL(8002AD70):
    PSX_BLOCK(8002AD70, 10);
    {
        lh(ctx, A1, S0, 0);                         // 8002AD70 the rectangle line
        lh(ctx, A2, S0, 2);                         // 8002AD74
        lh(ctx, A3, S0, 4);                         // 8002AD78
        lh(ctx, V1, S0, 6);                         // 8002AD7C
        lui(ctx, V0, 0x8007);                       // 8002AD80
        lw(ctx, V0, V0, 0x429C);                    // 8002AD84 trace_routine
        lui(ctx, A0, 0x8008);                       // 8002AD88
        sw(ctx, 0x8002AD8Cu, V1, SP, 16);           // 8002AD8C h, the fifth argument
        const u32 t = jalr(ctx, 0x8002AD90u, RA, V0);// 8002AD90
        addiu(ctx, A0, A0, -0x4EDC);                // 8002AD94 0x8007B124
        PSX_CALL(t);
    }
PSX_LABEL(8002AD98):
    PSX_BLOCK(8002AD98, 4);
    {
        lw(ctx, RA, SP, 28);                        // 8002AD98
        lw(ctx, S0, SP, 24);                        // 8002AD9C
        const u32 t = jr(ctx, RA);                  // 8002ADA0
        addiu(ctx, SP, SP, 32);                     // 8002ADA4
        PSX_JUMP_TO(t);
    }
}

// Fill: a0 the rectangle, a1 red, a2 green, a3 blue; v0 = the enqueue's
// result. s0 the rectangle, s1-s3 the components.
PSX_GAME_ROUTINE(8002ADA8, 0x90) {
    PSX_GAME_ENTRY(8002ADA8) {
        PSX_RESUME_AT(8002ADE0);
        PSX_RESUME_AT(8002AE1C);
        PSX_RESUME_DEFAULT(8002ADA8);
    }
    PSX_BLOCK(8002ADA8, 14);
    addiu(ctx, SP, SP, -40);                        // 8002ADA8
    sw(ctx, 0x8002ADACu, S0, SP, 16);               // 8002ADAC
    move(ctx, S0, A0);                              // 8002ADB0
    sw(ctx, 0x8002ADB4u, S1, SP, 20);               // 8002ADB4
    move(ctx, S1, A1);                              // 8002ADB8
    sw(ctx, 0x8002ADBCu, S2, SP, 24);               // 8002ADBC
    move(ctx, S2, A2);                              // 8002ADC0
    sw(ctx, 0x8002ADC4u, S3, SP, 28);               // 8002ADC4
    move(ctx, S3, A3);                              // 8002ADC8
    sw(ctx, 0x8002ADCCu, RA, SP, 32);               // 8002ADCC
    lui(ctx, A0, 0x8008);                           // 8002ADD0
    addiu(ctx, A0, A0, -0x4EC4);                    // 8002ADD4 0x8007B13C
    jal(ctx, 0x8002ADD8u);                          // 8002ADD8 the check
    move(ctx, A1, S0);                              // 8002ADDC
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002ADE0):
    PSX_BLOCK(8002ADE0, 15);
    {
        lui(ctx, V0, 0x8007);                       // 8002ADE0
        lw(ctx, V0, V0, 0x4298);                    // 8002ADE4 driver_ops
        andi(ctx, T0, S3, 0xFF);                    // 8002ADE8 blue
        sll(ctx, T0, T0, 16);                       // 8002ADEC
        andi(ctx, V1, S2, 0xFF);                    // 8002ADF0 green
        sll(ctx, V1, V1, 8);                        // 8002ADF4
        or_(ctx, T0, T0, V1);                       // 8002ADF8
        andi(ctx, V1, S1, 0xFF);                    // 8002ADFC red
        lw(ctx, A0, V0, 0x0C);                      // 8002AE00 fill_vram
        lw(ctx, V0, V0, 0x08);                      // 8002AE04 enqueue
        move(ctx, A1, S0);                          // 8002AE08
        addiu(ctx, A2, ZERO, 8);                    // 8002AE0C
        nop(ctx);                                   // 8002AE10
        const u32 t = jalr(ctx, 0x8002AE14u, RA, V0);// 8002AE14
        or_(ctx, A3, T0, V1);                       // 8002AE18 the colour word
        PSX_CALL(t);
    }
PSX_LABEL(8002AE1C):
    PSX_BLOCK(8002AE1C, 7);
    {
        lw(ctx, RA, SP, 32);                        // 8002AE1C
        lw(ctx, S3, SP, 28);                        // 8002AE20
        lw(ctx, S2, SP, 24);                        // 8002AE24
        lw(ctx, S1, SP, 20);                        // 8002AE28
        lw(ctx, S0, SP, 16);                        // 8002AE2C
        const u32 t = jr(ctx, RA);                  // 8002AE30
        addiu(ctx, SP, SP, 40);                     // 8002AE34
        PSX_JUMP_TO(t);
    }
}

// Fill that may draw into the displayed area (colour word bit 31 set);
// otherwise as the fill.
PSX_GAME_ROUTINE(8002AE38, 0x98) {
    PSX_GAME_ENTRY(8002AE38) {
        PSX_RESUME_AT(8002AE70);
        PSX_RESUME_AT(8002AEB4);
        PSX_RESUME_DEFAULT(8002AE38);
    }
    PSX_BLOCK(8002AE38, 14);
    addiu(ctx, SP, SP, -40);                        // 8002AE38
    sw(ctx, 0x8002AE3Cu, S0, SP, 16);               // 8002AE3C
    move(ctx, S0, A0);                              // 8002AE40
    sw(ctx, 0x8002AE44u, S1, SP, 20);               // 8002AE44
    move(ctx, S1, A1);                              // 8002AE48
    sw(ctx, 0x8002AE4Cu, S2, SP, 24);               // 8002AE4C
    move(ctx, S2, A2);                              // 8002AE50
    sw(ctx, 0x8002AE54u, S3, SP, 28);               // 8002AE54
    move(ctx, S3, A3);                              // 8002AE58
    sw(ctx, 0x8002AE5Cu, RA, SP, 32);               // 8002AE5C
    lui(ctx, A0, 0x8008);                           // 8002AE60
    addiu(ctx, A0, A0, -0x4EB8);                    // 8002AE64 0x8007B148
    jal(ctx, 0x8002AE68u);                          // 8002AE68 the check
    move(ctx, A1, S0);                              // 8002AE6C
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002AE70):
    PSX_BLOCK(8002AE70, 17);
    {
        lui(ctx, V0, 0x8007);                       // 8002AE70
        lw(ctx, V0, V0, 0x4298);                    // 8002AE74 driver_ops
        andi(ctx, T0, S3, 0xFF);                    // 8002AE78 blue
        sll(ctx, T0, T0, 16);                       // 8002AE7C
        andi(ctx, V1, S2, 0xFF);                    // 8002AE80 green
        sll(ctx, V1, V1, 8);                        // 8002AE84
        or_(ctx, T0, T0, V1);                       // 8002AE88
        lui(ctx, T1, 0x8000);                       // 8002AE8C
        or_(ctx, T0, T0, T1);                       // 8002AE90 may draw into the displayed area
        andi(ctx, V1, S1, 0xFF);                    // 8002AE94 red
        lw(ctx, A0, V0, 0x0C);                      // 8002AE98 fill_vram
        lw(ctx, V0, V0, 0x08);                      // 8002AE9C enqueue
        move(ctx, A1, S0);                          // 8002AEA0
        addiu(ctx, A2, ZERO, 8);                    // 8002AEA4
        nop(ctx);                                   // 8002AEA8
        const u32 t = jalr(ctx, 0x8002AEACu, RA, V0);// 8002AEAC
        or_(ctx, A3, T0, V1);                       // 8002AEB0 the colour word
        PSX_CALL(t);
    }
PSX_LABEL(8002AEB4):
    PSX_BLOCK(8002AEB4, 7);
    {
        lw(ctx, RA, SP, 32);                        // 8002AEB4
        lw(ctx, S3, SP, 28);                        // 8002AEB8
        lw(ctx, S2, SP, 24);                        // 8002AEBC
        lw(ctx, S1, SP, 20);                        // 8002AEC0
        lw(ctx, S0, SP, 16);                        // 8002AEC4
        const u32 t = jr(ctx, RA);                  // 8002AEC8
        addiu(ctx, SP, SP, 40);                     // 8002AECC
        PSX_JUMP_TO(t);
    }
}

// Image load: a0 the VRAM rectangle, a1 the pixel words in RAM; v0 = the
// enqueue's result.
PSX_GAME_ROUTINE(8002AED0, 0x60) {
    PSX_GAME_ENTRY(8002AED0) {
        PSX_RESUME_AT(8002AEF8);
        PSX_RESUME_AT(8002AF1C);
        PSX_RESUME_DEFAULT(8002AED0);
    }
    PSX_BLOCK(8002AED0, 10);
    addiu(ctx, SP, SP, -32);                        // 8002AED0
    sw(ctx, 0x8002AED4u, S0, SP, 16);               // 8002AED4
    move(ctx, S0, A0);                              // 8002AED8 the rectangle
    sw(ctx, 0x8002AEDCu, S1, SP, 20);               // 8002AEDC
    move(ctx, S1, A1);                              // 8002AEE0 the RAM address
    sw(ctx, 0x8002AEE4u, RA, SP, 24);               // 8002AEE4
    lui(ctx, A0, 0x8008);                           // 8002AEE8
    addiu(ctx, A0, A0, -0x4EAC);                    // 8002AEEC 0x8007B154
    jal(ctx, 0x8002AEF0u);                          // 8002AEF0 the check
    move(ctx, A1, S0);                              // 8002AEF4
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002AEF8):
    PSX_BLOCK(8002AEF8, 9);
    {
        lui(ctx, V0, 0x8007);                       // 8002AEF8
        lw(ctx, V0, V0, 0x4298);                    // 8002AEFC driver_ops
        move(ctx, A1, S0);                          // 8002AF00
        addiu(ctx, A2, ZERO, 8);                    // 8002AF04
        lw(ctx, A0, V0, 0x20);                      // 8002AF08 load_image
        lw(ctx, V0, V0, 0x08);                      // 8002AF0C enqueue
        move(ctx, A3, S1);                          // 8002AF10
        const u32 t = jalr(ctx, 0x8002AF14u, RA, V0);// 8002AF14
        nop(ctx);                                   // 8002AF18
        PSX_CALL(t);
    }
PSX_LABEL(8002AF1C):
    PSX_BLOCK(8002AF1C, 5);
    {
        lw(ctx, RA, SP, 24);                        // 8002AF1C
        lw(ctx, S1, SP, 20);                        // 8002AF20
        lw(ctx, S0, SP, 16);                        // 8002AF24
        const u32 t = jr(ctx, RA);                  // 8002AF28
        addiu(ctx, SP, SP, 32);                     // 8002AF2C
        PSX_JUMP_TO(t);
    }
}

// Image store: a0 the VRAM rectangle, a1 the destination in RAM; v0 = the
// enqueue's result.
PSX_GAME_ROUTINE(8002AF30, 0x60) {
    PSX_GAME_ENTRY(8002AF30) {
        PSX_RESUME_AT(8002AF58);
        PSX_RESUME_AT(8002AF7C);
        PSX_RESUME_DEFAULT(8002AF30);
    }
    PSX_BLOCK(8002AF30, 10);
    addiu(ctx, SP, SP, -32);                        // 8002AF30
    sw(ctx, 0x8002AF34u, S0, SP, 16);               // 8002AF34
    move(ctx, S0, A0);                              // 8002AF38 the rectangle
    sw(ctx, 0x8002AF3Cu, S1, SP, 20);               // 8002AF3C
    move(ctx, S1, A1);                              // 8002AF40 the RAM address
    sw(ctx, 0x8002AF44u, RA, SP, 24);               // 8002AF44
    lui(ctx, A0, 0x8008);                           // 8002AF48
    addiu(ctx, A0, A0, -0x4EA0);                    // 8002AF4C 0x8007B160
    jal(ctx, 0x8002AF50u);                          // 8002AF50 the check
    move(ctx, A1, S0);                              // 8002AF54
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002AF58):
    PSX_BLOCK(8002AF58, 9);
    {
        lui(ctx, V0, 0x8007);                       // 8002AF58
        lw(ctx, V0, V0, 0x4298);                    // 8002AF5C driver_ops
        move(ctx, A1, S0);                          // 8002AF60
        addiu(ctx, A2, ZERO, 8);                    // 8002AF64
        lw(ctx, A0, V0, 0x1C);                      // 8002AF68 store_image
        lw(ctx, V0, V0, 0x08);                      // 8002AF6C enqueue
        move(ctx, A3, S1);                          // 8002AF70
        const u32 t = jalr(ctx, 0x8002AF74u, RA, V0);// 8002AF74
        nop(ctx);                                   // 8002AF78
        PSX_CALL(t);
    }
PSX_LABEL(8002AF7C):
    PSX_BLOCK(8002AF7C, 5);
    {
        lw(ctx, RA, SP, 24);                        // 8002AF7C
        lw(ctx, S1, SP, 20);                        // 8002AF80
        lw(ctx, S0, SP, 16);                        // 8002AF84
        const u32 t = jr(ctx, RA);                  // 8002AF88
        addiu(ctx, SP, SP, 32);                     // 8002AF8C
        PSX_JUMP_TO(t);
    }
}

// Move: a0 the source rectangle, a1 destination x, a2 destination y; v0 = -1
// when w or h is 0 (nothing queued, move_packet untouched), else the
// enqueue's result for move_packet (0x80074338, 20 bytes) sent as a list.
PSX_GAME_ROUTINE(8002AF90, 0xB8) {
    PSX_GAME_ENTRY(8002AF90) {
        PSX_RESUME_AT(8002AFC0);
        PSX_RESUME_AT(8002AFD0);
        PSX_RESUME_AT(8002AFE0);
        PSX_RESUME_AT(8002AFE8);
        PSX_RESUME_AT(8002B030);
        PSX_RESUME_DEFAULT(8002AF90);
    }
    PSX_BLOCK(8002AF90, 12);
    addiu(ctx, SP, SP, -32);                        // 8002AF90
    sw(ctx, 0x8002AF94u, S0, SP, 16);               // 8002AF94
    move(ctx, S0, A0);                              // 8002AF98 the rectangle
    sw(ctx, 0x8002AF9Cu, S1, SP, 20);               // 8002AF9C
    move(ctx, S1, A1);                              // 8002AFA0 destination x
    sw(ctx, 0x8002AFA4u, S2, SP, 24);               // 8002AFA4
    move(ctx, S2, A2);                              // 8002AFA8 destination y
    sw(ctx, 0x8002AFACu, RA, SP, 28);               // 8002AFAC
    lui(ctx, A0, 0x8008);                           // 8002AFB0
    addiu(ctx, A0, A0, -0x4E94);                    // 8002AFB4 0x8007B16C
    jal(ctx, 0x8002AFB8u);                          // 8002AFB8 the check
    move(ctx, A1, S0);                              // 8002AFBC
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002AFC0):
    PSX_BLOCK(8002AFC0, 4);
    {
        lh(ctx, V0, S0, 4);                         // 8002AFC0 w
        nop(ctx);                                   // 8002AFC4
        const bool t = beq(ctx, V0, ZERO);          // 8002AFC8
        nop(ctx);                                   // 8002AFCC
        PSX_BRANCH(t, 8002AFE0, 0x8002AFD0u);
    }
PSX_LABEL(8002AFD0):
    PSX_BLOCK(8002AFD0, 4);
    {
        lh(ctx, V0, S0, 6);                         // 8002AFD0 h
        nop(ctx);                                   // 8002AFD4
        const bool t = bne(ctx, V0, ZERO);          // 8002AFD8
        nop(ctx);                                   // 8002AFDC
        PSX_BRANCH(t, 8002AFE8, 0x8002AFE0u);
    }
PSX_LABEL(8002AFE0):
    PSX_BLOCK(8002AFE0, 2);
    j(ctx);                                         // 8002AFE0 an empty size: -1
    addiu(ctx, V0, ZERO, -1);                       // 8002AFE4
    PSX_GOTO(8002B030);
PSX_LABEL(8002AFE8):
    PSX_BLOCK(8002AFE8, 18);
    {
        sll(ctx, V0, S2, 16);                       // 8002AFE8
        andi(ctx, V1, S1, 0xFFFF);                  // 8002AFEC
        or_(ctx, V0, V0, V1);                       // 8002AFF0
        lui(ctx, A1, 0x8007);                       // 8002AFF4
        sw(ctx, 0x8002AFF8u, V0, A1, 0x4344);       // 8002AFF8 destination
        lw(ctx, V0, S0, 0);                         // 8002AFFC
        lw(ctx, V1, S0, 4);                         // 8002B000
        sw(ctx, 0x8002B004u, V0, A1, 0x4340);       // 8002B004 source
        sw(ctx, 0x8002B008u, V1, A1, 0x4348);       // 8002B008 size
        lui(ctx, V0, 0x8007);                       // 8002B00C
        lw(ctx, V0, V0, 0x4298);                    // 8002B010 driver_ops
        addiu(ctx, A1, A1, 0x4338);                 // 8002B014 move_packet
        addiu(ctx, A2, ZERO, 20);                   // 8002B018
        lw(ctx, A0, V0, 0x18);                      // 8002B01C send_list
        lw(ctx, V0, V0, 0x08);                      // 8002B020 enqueue
        move(ctx, A3, ZERO);                        // 8002B024
        const u32 t = jalr(ctx, 0x8002B028u, RA, V0);// 8002B028
        nop(ctx);                                   // 8002B02C
        PSX_CALL(t);
    }
PSX_LABEL(8002B030):
    PSX_BLOCK(8002B030, 6);
    {
        lw(ctx, RA, SP, 28);                        // 8002B030
        lw(ctx, S2, SP, 24);                        // 8002B034
        lw(ctx, S1, SP, 20);                        // 8002B038
        lw(ctx, S0, SP, 16);                        // 8002B03C
        const u32 t = jr(ctx, RA);                  // 8002B040
        addiu(ctx, SP, SP, 32);                     // 8002B044
        PSX_JUMP_TO(t);
    }
}
