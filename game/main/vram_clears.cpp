// VRAM clears: 0x80011E68 in buffer 0's background colour and 0x80011F04 in
// the colour of its arguments (low 8 bits each). Both wait until draw sync
// reports no drawing outstanding (no bound of their own), then fill the
// frame-buffer area, 384 or 512 columns (the wide-display flag) by 496
// lines, described by a rectangle of their own in the BSS.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Clear to buffer 0's background colour.
PSX_GAME_ROUTINE(80011E68, 0x9C) {
    PSX_GAME_ENTRY(80011E68) {
        PSX_RESUME_AT(80011E70);
        PSX_RESUME_AT(80011E78);
        PSX_RESUME_AT(80011E80);
        PSX_RESUME_AT(80011EB4);
        PSX_RESUME_AT(80011EC8);
        PSX_RESUME_AT(80011EE0);
        PSX_RESUME_DEFAULT(80011E68);
    }
    PSX_BLOCK(80011E68, 2);
    addiu(ctx, SP, SP, -24);                        // 80011E68
    sw(ctx, 0x80011E6Cu, RA, SP, 16);               // 80011E6C
PSX_LABEL(80011E70):
    PSX_BLOCK(80011E70, 2);
    jal(ctx, 0x80011E70u);                          // 80011E70 draw sync, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 80011E74
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80011E78):
    PSX_BLOCK(80011E78, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011E78 drawing outstanding
        nop(ctx);                                   // 80011E7C
        PSX_BRANCH(t, 80011E70, 0x80011E80u);
    }
PSX_LABEL(80011E80):
    PSX_BLOCK(80011E80, 13);
    lui(ctx, V1, 0x8009);                           // 80011E80
    addiu(ctx, V1, V1, -0x6C30);                    // 80011E84 the clear rectangle
    addiu(ctx, V0, ZERO, 384);                      // 80011E88
    sh(ctx, 0x80011E8Cu, ZERO, V1, 0);              // 80011E8C x
    sh(ctx, 0x80011E90u, V0, V1, 4);                // 80011E90 width
    addiu(ctx, V0, ZERO, 496);                      // 80011E94
    sh(ctx, 0x80011E98u, ZERO, V1, 2);              // 80011E98 y
    sh(ctx, 0x80011E9Cu, V0, V1, 6);                // 80011E9C height
    lui(ctx, V0, 0x8008);                           // 80011EA0
    lw(ctx, V0, V0, -0x608);                        // 80011EA4 wide-display flag
    nop(ctx);                                       // 80011EA8
    {
        const bool t = beq(ctx, V0, ZERO);          // 80011EAC
        addiu(ctx, V0, ZERO, 512);                  // 80011EB0
        PSX_BRANCH(t, 80011EC8, 0x80011EB4u);
    }
PSX_LABEL(80011EB4):
    PSX_BLOCK(80011EB4, 5);
    sh(ctx, 0x80011EB4u, ZERO, V1, 0);              // 80011EB4
    sh(ctx, 0x80011EB8u, ZERO, V1, 2);              // 80011EB8
    sh(ctx, 0x80011EBCu, V0, V1, 4);                // 80011EBC 512 wide
    addiu(ctx, V0, ZERO, 496);                      // 80011EC0
    sh(ctx, 0x80011EC4u, V0, V1, 6);                // 80011EC4
PSX_LABEL(80011EC8):
    PSX_BLOCK(80011EC8, 6);
    lui(ctx, A3, 0x8008);                           // 80011EC8
    lbu(ctx, A1, A3, 0x28D9);                       // 80011ECC buffer 0's background red
    lbu(ctx, A2, A3, 0x28DA);                       // 80011ED0 green
    lbu(ctx, A3, A3, 0x28DB);                       // 80011ED4 blue
    jal(ctx, 0x80011ED8u);                          // 80011ED8 VRAM rectangle fill
    move(ctx, A0, V1);                              // 80011EDC
    PSX_CALL(0x8002ADA8u);
PSX_LABEL(80011EE0):
    PSX_BLOCK(80011EE0, 4);
    lw(ctx, RA, SP, 16);                            // 80011EE0
    nop(ctx);                                       // 80011EE4
    {
        const u32 t = jr(ctx, RA);                  // 80011EE8
        addiu(ctx, SP, SP, 24);                     // 80011EEC
        PSX_JUMP_TO(t);
    }
}

// Clear to a colour: a0 red, a1 green, a2 blue.
PSX_GAME_ROUTINE(80011F04, 0xB0) {
    PSX_GAME_ENTRY(80011F04) {
        PSX_RESUME_AT(80011F24);
        PSX_RESUME_AT(80011F2C);
        PSX_RESUME_AT(80011F34);
        PSX_RESUME_AT(80011F68);
        PSX_RESUME_AT(80011F7C);
        PSX_RESUME_AT(80011F90);
        PSX_RESUME_DEFAULT(80011F04);
    }
    PSX_BLOCK(80011F04, 8);
    addiu(ctx, SP, SP, -32);                        // 80011F04
    sw(ctx, 0x80011F08u, S0, SP, 16);               // 80011F08
    sw(ctx, 0x80011F0Cu, S1, SP, 20);               // 80011F0C
    sw(ctx, 0x80011F10u, S2, SP, 24);               // 80011F10
    sw(ctx, 0x80011F14u, RA, SP, 28);               // 80011F14
    move(ctx, S0, A0);                              // 80011F18
    move(ctx, S1, A1);                              // 80011F1C
    move(ctx, S2, A2);                              // 80011F20
PSX_LABEL(80011F24):
    PSX_BLOCK(80011F24, 2);
    jal(ctx, 0x80011F24u);                          // 80011F24 draw sync, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 80011F28
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80011F2C):
    PSX_BLOCK(80011F2C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011F2C drawing outstanding
        nop(ctx);                                   // 80011F30
        PSX_BRANCH(t, 80011F24, 0x80011F34u);
    }
PSX_LABEL(80011F34):
    PSX_BLOCK(80011F34, 13);
    lui(ctx, V1, 0x8009);                           // 80011F34
    addiu(ctx, V1, V1, -0x6C20);                    // 80011F38 the colour clear rectangle
    addiu(ctx, V0, ZERO, 384);                      // 80011F3C
    sh(ctx, 0x80011F40u, ZERO, V1, 0);              // 80011F40 x
    sh(ctx, 0x80011F44u, V0, V1, 4);                // 80011F44 width
    addiu(ctx, V0, ZERO, 496);                      // 80011F48
    sh(ctx, 0x80011F4Cu, ZERO, V1, 2);              // 80011F4C y
    sh(ctx, 0x80011F50u, V0, V1, 6);                // 80011F50 height
    lui(ctx, V0, 0x8008);                           // 80011F54
    lw(ctx, V0, V0, -0x608);                        // 80011F58 wide-display flag
    nop(ctx);                                       // 80011F5C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80011F60
        addiu(ctx, V0, ZERO, 512);                  // 80011F64
        PSX_BRANCH(t, 80011F7C, 0x80011F68u);
    }
PSX_LABEL(80011F68):
    PSX_BLOCK(80011F68, 5);
    sh(ctx, 0x80011F68u, ZERO, V1, 0);              // 80011F68
    sh(ctx, 0x80011F6Cu, ZERO, V1, 2);              // 80011F6C
    sh(ctx, 0x80011F70u, V0, V1, 4);                // 80011F70 512 wide
    addiu(ctx, V0, ZERO, 496);                      // 80011F74
    sh(ctx, 0x80011F78u, V0, V1, 6);                // 80011F78
PSX_LABEL(80011F7C):
    PSX_BLOCK(80011F7C, 5);
    andi(ctx, A1, S0, 0xFF);                        // 80011F7C
    andi(ctx, A2, S1, 0xFF);                        // 80011F80
    andi(ctx, A3, S2, 0xFF);                        // 80011F84
    jal(ctx, 0x80011F88u);                          // 80011F88 VRAM rectangle fill
    move(ctx, A0, V1);                              // 80011F8C
    PSX_CALL(0x8002ADA8u);
PSX_LABEL(80011F90):
    PSX_BLOCK(80011F90, 6);
    lw(ctx, RA, SP, 28);                            // 80011F90
    lw(ctx, S2, SP, 24);                            // 80011F94
    lw(ctx, S1, SP, 20);                            // 80011F98
    lw(ctx, S0, SP, 16);                            // 80011F9C
    {
        const u32 t = jr(ctx, RA);                  // 80011FA0
        addiu(ctx, SP, SP, 32);                     // 80011FA4
        PSX_JUMP_TO(t);
    }
}
