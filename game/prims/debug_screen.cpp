// Debug text screen re-initialisation (0x80012EB4): the GTE started with the
// offset (184, 120) and the game's projection distance, the video mode from
// the selector, both buffer records filled for the same 368 x 240 rectangle at
// VRAM (0, 0) with drawing into the displayed area allowed, the buffers reset
// (buffer 0 current, both ordering tables cleared) and buffer 0's display and
// draw environments put. The GPU waits poll without a bound.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80012EB4, 0x2E8) {
    PSX_GAME_ENTRY(80012EB4) {
        PSX_RESUME_AT(80012EC8);
        PSX_RESUME_AT(80012F28);
        PSX_RESUME_AT(80012F38);
        PSX_RESUME_AT(80012F4C);
        PSX_RESUME_AT(80012F50);
        PSX_RESUME_AT(80012F58);
        PSX_RESUME_AT(80012F60);
        PSX_RESUME_AT(80012F90);
        PSX_RESUME_AT(80012FB0);
        PSX_RESUME_AT(80012FD0);
        PSX_RESUME_AT(80012FF0);
        PSX_RESUME_AT(800130E4);
        PSX_RESUME_AT(800130EC);
        PSX_RESUME_AT(800130F4);
        PSX_RESUME_AT(80013104);
        PSX_RESUME_AT(8001312C);
        PSX_RESUME_AT(80013154);
        PSX_RESUME_AT(8001315C);
        PSX_RESUME_AT(80013164);
        PSX_RESUME_AT(8001316C);
        PSX_RESUME_AT(8001317C);
        PSX_RESUME_AT(80013184);
        PSX_RESUME_DEFAULT(80012EB4);
    }
    PSX_BLOCK(80012EB4, 5);
    addiu(ctx, SP, SP, -40);                        // 80012EB4
    sw(ctx, 0x80012EB8u, RA, SP, 32);               // 80012EB8
    sw(ctx, 0x80012EBCu, S1, SP, 28);               // 80012EBC
    jal(ctx, 0x80012EC0u);                          // 80012EC0 GTE start-up
    sw(ctx, 0x80012EC4u, S0, SP, 24);               // 80012EC4
    PSX_CALL(0x8002E020u);
PSX_LABEL(80012EC8):
    PSX_BLOCK(80012EC8, 24);
    addiu(ctx, V0, ZERO, 368);                      // 80012EC8
    sh(ctx, 0x80012ECCu, V0, GP, 0xF8);             // 80012ECC screen width
    addiu(ctx, V0, ZERO, 240);                      // 80012ED0
    sh(ctx, 0x80012ED4u, V0, GP, 0xE8);             // 80012ED4 screen height
    lhu(ctx, A2, GP, 0xF8);                         // 80012ED8
    lhu(ctx, V1, GP, 0xE8);                         // 80012EDC
    nop(ctx);                                       // 80012EE0
    sll(ctx, A0, A2, 16);                           // 80012EE4
    sra(ctx, A0, A0, 16);                           // 80012EE8
    srl(ctx, T0, A0, 31);                           // 80012EEC
    addu(ctx, A0, A0, T0);                          // 80012EF0 halved toward zero
    sra(ctx, A0, A0, 1);                            // 80012EF4
    sll(ctx, A1, V1, 16);                           // 80012EF8
    sra(ctx, A1, A1, 16);                           // 80012EFC
    srl(ctx, T0, A1, 31);                           // 80012F00
    addu(ctx, A1, A1, T0);                          // 80012F04
    lhu(ctx, V0, GP, 0x140);                        // 80012F08 the game's projection distance
    nop(ctx);                                       // 80012F0C
    lui(ctx, AT, 0x8008);                           // 80012F10
    sh(ctx, 0x80012F14u, A2, AT, -0x670);           // 80012F14 display width
    sh(ctx, 0x80012F18u, V1, AT, -0x66E);           // 80012F18 display height
    sh(ctx, 0x80012F1Cu, V0, AT, -0x66C);           // 80012F1C projection distance
    jal(ctx, 0x80012F20u);                          // 80012F20 GTE screen offset
    sra(ctx, A1, A1, 1);                            // 80012F24
    PSX_CALL(0x8002E528u);
PSX_LABEL(80012F28):
    PSX_BLOCK(80012F28, 4);
    lui(ctx, A0, 0x8008);                           // 80012F28
    lh(ctx, A0, A0, -0x66C);                        // 80012F2C
    jal(ctx, 0x80012F30u);                          // 80012F30 GTE projection distance
    nop(ctx);                                       // 80012F34
    PSX_CALL(0x8002E548u);
PSX_LABEL(80012F38):
    PSX_BLOCK(80012F38, 5);
    lui(ctx, V0, 0x8008);                           // 80012F38
    lh(ctx, V0, V0, -0x664);                        // 80012F3C video mode selector
    nop(ctx);                                       // 80012F40
    {
        const bool t = bne(ctx, V0, ZERO);          // 80012F44
        move(ctx, A0, ZERO);                        // 80012F48 mode 0 for a non-zero selector
        PSX_BRANCH(t, 80012F50, 0x80012F4Cu);
    }
PSX_LABEL(80012F4C):
    PSX_BLOCK(80012F4C, 1);
    addiu(ctx, A0, ZERO, 1);                        // 80012F4C mode 1 for selector 0
PSX_LABEL(80012F50):
    PSX_BLOCK(80012F50, 2);
    jal(ctx, 0x80012F50u);                          // 80012F50 video mode
    nop(ctx);                                       // 80012F54
    PSX_CALL(0x80029DF8u);
PSX_LABEL(80012F58):
    PSX_BLOCK(80012F58, 2);
    jal(ctx, 0x80012F58u);                          // 80012F58 draw sync, result not used
    move(ctx, A0, ZERO);                            // 80012F5C
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80012F60):
    PSX_BLOCK(80012F60, 12);
    lui(ctx, S0, 0x8008);                           // 80012F60
    addiu(ctx, S0, S0, 0x28C0);                     // 80012F64 buffer 0's record
    lui(ctx, S1, 0x8008);                           // 80012F68
    addiu(ctx, S1, S1, -0x670);                     // 80012F6C the display state
    lh(ctx, V0, S1, 2);                             // 80012F70 display height
    lh(ctx, A3, S1, 0);                             // 80012F74 display width
    move(ctx, A0, S0);                              // 80012F78
    move(ctx, A1, ZERO);                            // 80012F7C
    move(ctx, A2, ZERO);                            // 80012F80
    sw(ctx, 0x80012F84u, V0, SP, 16);               // 80012F84
    jal(ctx, 0x80012F88u);                          // 80012F88 buffer 0's draw environment
    nop(ctx);                                       // 80012F8C
    PSX_CALL(0x8002D988u);
PSX_LABEL(80012F90):
    PSX_BLOCK(80012F90, 8);
    lh(ctx, V0, S1, 2);                             // 80012F90
    lh(ctx, A3, S1, 0);                             // 80012F94
    addiu(ctx, A0, S0, 92);                         // 80012F98
    move(ctx, A1, ZERO);                            // 80012F9C
    move(ctx, A2, ZERO);                            // 80012FA0
    sw(ctx, 0x80012FA4u, V0, SP, 16);               // 80012FA4
    jal(ctx, 0x80012FA8u);                          // 80012FA8 buffer 0's display environment
    nop(ctx);                                       // 80012FAC
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80012FB0):
    PSX_BLOCK(80012FB0, 8);
    lh(ctx, V0, S1, 2);                             // 80012FB0
    lh(ctx, A3, S1, 0);                             // 80012FB4
    addiu(ctx, A0, S0, 160);                        // 80012FB8
    move(ctx, A1, ZERO);                            // 80012FBC
    move(ctx, A2, ZERO);                            // 80012FC0
    sw(ctx, 0x80012FC4u, V0, SP, 16);               // 80012FC4
    jal(ctx, 0x80012FC8u);                          // 80012FC8 buffer 1's draw environment
    nop(ctx);                                       // 80012FCC
    PSX_CALL(0x8002D988u);
PSX_LABEL(80012FD0):
    PSX_BLOCK(80012FD0, 8);
    lh(ctx, V0, S1, 2);                             // 80012FD0
    lh(ctx, A3, S1, 0);                             // 80012FD4
    addiu(ctx, A0, S0, 252);                        // 80012FD8
    move(ctx, A1, ZERO);                            // 80012FDC
    move(ctx, A2, ZERO);                            // 80012FE0
    sw(ctx, 0x80012FE4u, V0, SP, 16);               // 80012FE4
    jal(ctx, 0x80012FE8u);                          // 80012FE8 buffer 1's display environment
    nop(ctx);                                       // 80012FEC
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80012FF0):
    PSX_BLOCK(80012FF0, 61);
    addiu(ctx, V0, ZERO, 256);                      // 80012FF0
    lui(ctx, AT, 0x8008);                           // 80012FF4
    sh(ctx, 0x80012FF8u, ZERO, AT, 0x28C2);         // 80012FF8 drawing-area y of buffer 0
    lui(ctx, AT, 0x8008);                           // 80012FFC
    sh(ctx, 0x80013000u, ZERO, AT, 0x2962);         // 80013000 and of buffer 1
    lui(ctx, AT, 0x8008);                           // 80013004
    sh(ctx, 0x80013008u, ZERO, AT, 0x28C0);         // 80013008 drawing-area x of buffer 0
    lui(ctx, AT, 0x8008);                           // 8001300C
    sh(ctx, 0x80013010u, ZERO, AT, 0x2960);         // 80013010 and of buffer 1
    lui(ctx, AT, 0x8008);                           // 80013014
    sh(ctx, 0x80013018u, V0, AT, 0x29C8);           // 80013018 screen-rectangle w of buffer 1
    lui(ctx, AT, 0x8008);                           // 8001301C
    sh(ctx, 0x80013020u, V0, AT, 0x2928);           // 80013020 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 80013024
    sb(ctx, 0x80013028u, ZERO, AT, 0x2978);         // 80013028 background-clear flag of buffer 1
    lui(ctx, AT, 0x8008);                           // 8001302C
    sb(ctx, 0x80013030u, ZERO, AT, 0x28D8);         // 80013030 and of buffer 0
    lhu(ctx, T0, S1, 0);                            // 80013034 display width
    lhu(ctx, T1, S1, 2);                            // 80013038 display height
    lhu(ctx, T2, S1, 8);                            // 8001303C display x
    lhu(ctx, T3, S1, 10);                           // 80013040 display y
    nop(ctx);                                       // 80013044
    addiu(ctx, V0, ZERO, 1);                        // 80013048
    lui(ctx, AT, 0x8008);                           // 8001304C
    sb(ctx, 0x80013050u, V0, AT, 0x2976);           // 80013050 dither flag of buffer 1
    lui(ctx, AT, 0x8008);                           // 80013054
    sb(ctx, 0x80013058u, V0, AT, 0x28D6);           // 80013058 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 8001305C
    sb(ctx, 0x80013060u, V0, AT, 0x2977);           // 80013060 drawing into the displayed area, buffer 1
    lui(ctx, AT, 0x8008);                           // 80013064
    sb(ctx, 0x80013068u, V0, AT, 0x28D7);           // 80013068 and buffer 0
    lui(ctx, AT, 0x8008);                           // 8001306C
    sh(ctx, 0x80013070u, ZERO, AT, 0x2974);         // 80013070 texture page of buffer 1
    lui(ctx, AT, 0x8008);                           // 80013074
    sh(ctx, 0x80013078u, ZERO, AT, 0x28D4);         // 80013078 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 8001307C
    sb(ctx, 0x80013080u, ZERO, AT, 0x29CC);         // 80013080 interlace flag of buffer 1
    lui(ctx, AT, 0x8008);                           // 80013084
    sb(ctx, 0x80013088u, ZERO, AT, 0x292C);         // 80013088 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 8001308C
    sb(ctx, 0x80013090u, ZERO, AT, 0x29CD);         // 80013090 24-bit colour flag of buffer 1
    lui(ctx, AT, 0x8008);                           // 80013094
    sb(ctx, 0x80013098u, ZERO, AT, 0x292D);         // 80013098 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 8001309C
    sh(ctx, 0x800130A0u, T0, AT, 0x2964);           // 800130A0 drawing-area w of buffer 1
    lui(ctx, AT, 0x8008);                           // 800130A4
    sh(ctx, 0x800130A8u, T0, AT, 0x28C4);           // 800130A8 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 800130AC
    sh(ctx, 0x800130B0u, T1, AT, 0x2966);           // 800130B0 drawing-area h of buffer 1
    lui(ctx, AT, 0x8008);                           // 800130B4
    sh(ctx, 0x800130B8u, T1, AT, 0x28C6);           // 800130B8 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 800130BC
    sh(ctx, 0x800130C0u, T2, AT, 0x29C4);           // 800130C0 screen-rectangle x of buffer 1
    lui(ctx, AT, 0x8008);                           // 800130C4
    sh(ctx, 0x800130C8u, T2, AT, 0x2924);           // 800130C8 and of buffer 0
    lui(ctx, AT, 0x8008);                           // 800130CC
    sh(ctx, 0x800130D0u, T3, AT, 0x29C6);           // 800130D0 screen-rectangle y of buffer 1
    lui(ctx, AT, 0x8008);                           // 800130D4
    sh(ctx, 0x800130D8u, T3, AT, 0x2926);           // 800130D8 and of buffer 0
    jal(ctx, 0x800130DCu);                          // 800130DC wait for a vertical blank
    move(ctx, A0, ZERO);                            // 800130E0
    PSX_CALL(0x80029018u);
PSX_LABEL(800130E4):
    PSX_BLOCK(800130E4, 2);
    jal(ctx, 0x800130E4u);                          // 800130E4 draw sync, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 800130E8
    PSX_CALL(0x8002AC24u);
PSX_LABEL(800130EC):
    PSX_BLOCK(800130EC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 800130EC drawing still outstanding
        nop(ctx);                                   // 800130F0
        PSX_BRANCH(t, 800130E4, 0x800130F4u);
    }
PSX_LABEL(800130F4):
    PSX_BLOCK(800130F4, 4);
    lui(ctx, AT, 0x8008);                           // 800130F4
    sh(ctx, 0x800130F8u, ZERO, AT, -0x66A);         // 800130F8 buffer index 0
    jal(ctx, 0x800130FCu);                          // 800130FC the work-area set-up
    nop(ctx);                                       // 80013100
    PSX_CALL(0x800121F8u);
PSX_LABEL(80013104):
    PSX_BLOCK(80013104, 10);
    lui(ctx, V0, 0x8008);                           // 80013104
    lw(ctx, V0, V0, 0x29D0);                        // 80013108 buffer 1's ordering table
    lui(ctx, A1, 0x1F80);                           // 8001310C
    lh(ctx, A1, A1, 0xB4);                          // 80013110
    sll(ctx, V1, A1, 2);                            // 80013114
    addu(ctx, V0, V0, V1);                          // 80013118
    lui(ctx, AT, 0x1F80);                           // 8001311C
    sw(ctx, 0x80013120u, V0, AT, 0xB0);             // 80013120 end pointer
    jal(ctx, 0x80013124u);                          // 80013124 clear it
    subu(ctx, A0, V0, V1);                          // 80013128
    PSX_CALL(0x8002B048u);
PSX_LABEL(8001312C):
    PSX_BLOCK(8001312C, 10);
    lui(ctx, V0, 0x8008);                           // 8001312C
    lw(ctx, V0, V0, 0x2930);                        // 80013130 buffer 0's ordering table
    lui(ctx, A1, 0x1F80);                           // 80013134
    lh(ctx, A1, A1, 0xB4);                          // 80013138
    sll(ctx, V1, A1, 2);                            // 8001313C
    addu(ctx, V0, V0, V1);                          // 80013140
    lui(ctx, AT, 0x1F80);                           // 80013144
    sw(ctx, 0x80013148u, V0, AT, 0xB0);             // 80013148 end pointer
    jal(ctx, 0x8001314Cu);                          // 8001314C clear it
    subu(ctx, A0, V0, V1);                          // 80013150
    PSX_CALL(0x8002B048u);
PSX_LABEL(80013154):
    PSX_BLOCK(80013154, 2);
    jal(ctx, 0x80013154u);                          // 80013154 wait for a vertical blank
    move(ctx, A0, ZERO);                            // 80013158
    PSX_CALL(0x80029018u);
PSX_LABEL(8001315C):
    PSX_BLOCK(8001315C, 2);
    jal(ctx, 0x8001315Cu);                          // 8001315C draw sync, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 80013160
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80013164):
    PSX_BLOCK(80013164, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80013164
        nop(ctx);                                   // 80013168
        PSX_BRANCH(t, 8001315C, 0x8001316Cu);
    }
PSX_LABEL(8001316C):
    PSX_BLOCK(8001316C, 4);
    lui(ctx, S0, 0x8008);                           // 8001316C
    addiu(ctx, S0, S0, 0x291C);                     // 80013170 buffer 0's display environment
    jal(ctx, 0x80013174u);                          // 80013174 put it
    move(ctx, A0, S0);                              // 80013178
    PSX_CALL(0x8002B454u);
PSX_LABEL(8001317C):
    PSX_BLOCK(8001317C, 2);
    jal(ctx, 0x8001317Cu);                          // 8001317C buffer 0's draw environment
    addiu(ctx, A0, S0, -92);                        // 80013180
    PSX_CALL(0x8002B288u);
PSX_LABEL(80013184):
    PSX_BLOCK(80013184, 6);
    lw(ctx, RA, SP, 32);                            // 80013184
    lw(ctx, S1, SP, 28);                            // 80013188
    lw(ctx, S0, SP, 24);                            // 8001318C
    nop(ctx);                                       // 80013190
    {
        const u32 t = jr(ctx, RA);                  // 80013194
        addiu(ctx, SP, SP, 40);                     // 80013198
        PSX_JUMP_TO(t);
    }
}
