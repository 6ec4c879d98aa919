// Reverb requests: depth (0-127 scaled to 0..0x7FFF without a divide), type
// (0-9, negative asking for the work-area fill) and off, through the
// persistent request record at 0x8009D728.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// Depth request, a0 = left, a1 = right (low halfwords, signed): each side
// x * 32767 / 127 toward zero, as p = (x << 15) - x, the high word of
// p * 0x81020409 plus p, >> 6, minus p >> 31.
PSX_GAME_ROUTINE(80032F38, 0x34) {
    PSX_GAME_ENTRY(80032F38) { PSX_RESUME_DEFAULT(80032F38); }
    PSX_BLOCK(80032F38, 13);
    sll(ctx, A0, A0, 16);                           // 80032F38
    sra(ctx, A0, A0, 16);                           // 80032F3C
    sll(ctx, V0, A0, 15);                           // 80032F40
    subu(ctx, A0, V0, A0);                          // 80032F44 p (left)
    lui(ctx, V1, 0x8102);                           // 80032F48
    ori(ctx, V1, V1, 0x0409);                       // 80032F4C
    mult(ctx, A0, V1);                              // 80032F50
    sll(ctx, A1, A1, 16);                           // 80032F54
    sra(ctx, A1, A1, 16);                           // 80032F58
    sll(ctx, V0, A1, 15);                           // 80032F5C
    subu(ctx, A1, V0, A1);                          // 80032F60 p (right)
    mfhi(ctx, T0);                                  // 80032F64
    addu(ctx, T0, T0, A0);                          // 80032F68
    PSX_FALLTHROUGH_GAME(80032F6C);
}

// The record gets mask 6 and both depths; the reverb attributes applied.
PSX_GAME_ROUTINE(80032F6C, 0x58) {
    PSX_GAME_ENTRY(80032F6C) {
        PSX_RESUME_AT(80032FB4);
        PSX_RESUME_DEFAULT(80032F6C);
    }
    PSX_BLOCK(80032F6C, 18);
    sra(ctx, T0, T0, 6);                            // 80032F6C
    sra(ctx, V0, A0, 31);                           // 80032F70
    subu(ctx, T0, T0, V0);                          // 80032F74 left depth
    mult(ctx, A1, V1);                              // 80032F78
    addiu(ctx, SP, SP, -0x18);                      // 80032F7C
    sw(ctx, 0x80032F80u, RA, SP, 0x10);             // 80032F80
    lui(ctx, A0, hi(kReverbRecord));                // 80032F84
    addiu(ctx, A0, A0, lo(kReverbRecord));          // 80032F88
    addiu(ctx, V0, ZERO, 6);                        // 80032F8C
    sw(ctx, 0x80032F90u, V0, A0, 0);                // 80032F90 mask: both depths
    sh(ctx, 0x80032F94u, T0, A0, 8);                // 80032F94
    mfhi(ctx, T1);                                  // 80032F98
    addu(ctx, T1, T1, A1);                          // 80032F9C
    sra(ctx, T1, T1, 6);                            // 80032FA0
    sra(ctx, V0, A1, 31);                           // 80032FA4
    subu(ctx, T1, T1, V0);                          // 80032FA8 right depth
    jal(ctx, 0x80032FACu);                          // 80032FAC
    sh(ctx, 0x80032FB0u, T1, A0, 10);               // 80032FB0
    PSX_CALL(kReverbAttr);
PSX_LABEL(80032FB4):
    PSX_BLOCK(80032FB4, 4);
    lw(ctx, RA, SP, 0x10);                          // 80032FB4
    nop(ctx);                                       // 80032FB8
    {
        const u32 t = jr(ctx, RA);                  // 80032FBC
        addiu(ctx, SP, SP, 0x18);                   // 80032FC0
        PSX_JUMP_TO(t);
    }
}

// Type request, a0 = type (low halfword signed; negative: type -a0 with the
// work-area fill); v0 = the type, or -1 when its magnitude is 10 or more.
PSX_GAME_ROUTINE(80032FC8, 0x80) {
    PSX_GAME_ENTRY(80032FC8) {
        PSX_RESUME_AT(80032FE4);
        PSX_RESUME_AT(80032FEC);
        PSX_RESUME_AT(80032FFC);
        PSX_RESUME_AT(80033010);
        PSX_RESUME_AT(80033014);
        PSX_RESUME_AT(80033034);
        PSX_RESUME_AT(8003303C);
        PSX_RESUME_DEFAULT(80032FC8);
    }
    PSX_BLOCK(80032FC8, 7);
    addiu(ctx, SP, SP, -0x18);                      // 80032FC8
    sw(ctx, 0x80032FCCu, S0, SP, 0x10);             // 80032FCC
    sw(ctx, 0x80032FD0u, RA, SP, 0x14);             // 80032FD0
    move(ctx, V1, ZERO);                            // 80032FD4 fill flag
    sll(ctx, V0, A0, 16);                           // 80032FD8
    {
        const bool t = bgez(ctx, V0);               // 80032FDC
        move(ctx, S0, A0);                          // 80032FE0
        PSX_BRANCH(t, 80032FEC, 0x80032FE4u);
    }
PSX_LABEL(80032FE4):
    PSX_BLOCK(80032FE4, 2);
    addiu(ctx, V1, ZERO, 1);                        // 80032FE4
    subu(ctx, S0, ZERO, A0);                        // 80032FE8
PSX_LABEL(80032FEC):
    PSX_BLOCK(80032FEC, 4);
    andi(ctx, V0, S0, 0xFFFF);                      // 80032FEC
    sltiu(ctx, V0, V0, 10);                         // 80032FF0
    {
        const bool t = beq(ctx, V0, ZERO);          // 80032FF4 out of range
        lui(ctx, A0, hi(kReverbRecord));            // 80032FF8
        PSX_BRANCH_OUT(t, 0x80033050u, 0x80032FFCu);
    }
PSX_LABEL(80032FFC):
    PSX_BLOCK(80032FFC, 5);
    addiu(ctx, A0, A0, lo(kReverbRecord));          // 80032FFC
    addiu(ctx, V0, ZERO, 1);                        // 80033000
    sw(ctx, 0x80033004u, V0, A0, 0);                // 80033004 mask: mode only
    {
        const bool t = beq(ctx, V1, ZERO);          // 80033008
        move(ctx, V0, S0);                          // 8003300C
        PSX_BRANCH(t, 80033014, 0x80033010u);
    }
PSX_LABEL(80033010):
    PSX_BLOCK(80033010, 1);
    ori(ctx, V0, S0, 0x100);                        // 80033010 fill the work area
PSX_LABEL(80033014):
    PSX_BLOCK(80033014, 8);
    sll(ctx, V0, V0, 16);                           // 80033014
    sra(ctx, V0, V0, 16);                           // 80033018
    sw(ctx, 0x8003301Cu, V0, A0, 4);                // 8003301C mode
    sll(ctx, S0, S0, 16);                           // 80033020
    sra(ctx, S0, S0, 16);                           // 80033024 type
    nop(ctx);                                       // 80033028
    {
        const bool t = bne(ctx, S0, ZERO);          // 8003302C
        nop(ctx);                                   // 80033030
        PSX_BRANCH(t, 8003303C, 0x80033034u);
    }
PSX_LABEL(80033034):
    PSX_BLOCK(80033034, 2);
    jal(ctx, 0x80033034u);                          // 80033034 type 0: reverb off first
    move(ctx, A0, ZERO);                            // 80033038
    PSX_CALL(kReverbSwitch);
PSX_LABEL(8003303C):
    PSX_BLOCK(8003303C, 3);
    lui(ctx, A0, hi(kReverbRecord));                // 8003303C
    jal(ctx, 0x80033040u);                          // 80033040
    addiu(ctx, A0, A0, lo(kReverbRecord));          // 80033044
    PSX_CALL(kReverbAttr);
}

// Result = type.
PSX_GAME_ROUTINE(80033048, 0x8) {
    PSX_GAME_ENTRY(80033048) { PSX_RESUME_DEFAULT(80033048); }
    PSX_BLOCK(80033048, 2);
    j(ctx);                                         // 80033048
    move(ctx, V0, S0);                              // 8003304C
    PSX_JUMP_TO(0x80033054u);
}

// Result = -1.
PSX_GAME_ROUTINE(80033050, 0x4) {
    PSX_GAME_ENTRY(80033050) { PSX_RESUME_DEFAULT(80033050); }
    PSX_BLOCK(80033050, 1);
    addiu(ctx, V0, ZERO, -1);                       // 80033050
    PSX_FALLTHROUGH_GAME(80033054);
}

PSX_GAME_ROUTINE(80033054, 0x10) {
    PSX_GAME_ENTRY(80033054) { PSX_RESUME_DEFAULT(80033054); }
    PSX_BLOCK(80033054, 4);
    lw(ctx, RA, SP, 0x14);                          // 80033054
    lw(ctx, S0, SP, 0x10);                          // 80033058
    {
        const u32 t = jr(ctx, RA);                  // 8003305C
        addiu(ctx, SP, SP, 0x18);                   // 80033060
        PSX_JUMP_TO(t);
    }
}

// Off request: the reverb switch with 0; v0 = its result.
PSX_GAME_ROUTINE(80033068, 0x20) {
    PSX_GAME_ENTRY(80033068) {
        PSX_RESUME_AT(80033078);
        PSX_RESUME_DEFAULT(80033068);
    }
    PSX_BLOCK(80033068, 4);
    addiu(ctx, SP, SP, -0x18);                      // 80033068
    sw(ctx, 0x8003306Cu, RA, SP, 0x10);             // 8003306C
    jal(ctx, 0x80033070u);                          // 80033070
    move(ctx, A0, ZERO);                            // 80033074
    PSX_CALL(kReverbSwitch);
PSX_LABEL(80033078):
    PSX_BLOCK(80033078, 4);
    lw(ctx, RA, SP, 0x10);                          // 80033078
    nop(ctx);                                       // 8003307C
    {
        const u32 t = jr(ctx, RA);                  // 80033080
        addiu(ctx, SP, SP, 0x18);                   // 80033084
        PSX_JUMP_TO(t);
    }
}
