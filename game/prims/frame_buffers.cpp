// Frame buffers and the primitive work area: the buffer reset (0x80011FB4),
// an empty routine (0x8001205C), the frame flip (0x8001206C), the sprite-pool
// initialisation (0x8001218C running on into 0x80012190) and the work-area
// set-up (0x800121F8 running on into 0x800121FC). The two buffer records lie
// at 0x800828C0 and 0x80082960 (160 bytes each: draw and display environment,
// ordering table and eleven pool bases); the work area is the scratchpad
// words +0x60..+0xB5 (cursor and limit of ten pools, ordering-table end
// pointer +0xB0 and length +0xB4) for the buffer being filled.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Buffer reset: a vertical blank, the GPU idle, buffer 0 current with its work
// area, both ordering tables cleared (buffer 1's first), then a vertical
// blank and the GPU idle again. The GPU waits poll without a bound.
PSX_GAME_ROUTINE(80011FB4, 0xA8) {
    PSX_GAME_ENTRY(80011FB4) {
        PSX_RESUME_AT(80011FC4);
        PSX_RESUME_AT(80011FCC);
        PSX_RESUME_AT(80011FD4);
        PSX_RESUME_AT(80011FE4);
        PSX_RESUME_AT(8001200C);
        PSX_RESUME_AT(80012034);
        PSX_RESUME_AT(8001203C);
        PSX_RESUME_AT(80012044);
        PSX_RESUME_AT(8001204C);
        PSX_RESUME_DEFAULT(80011FB4);
    }
    PSX_BLOCK(80011FB4, 4);
    addiu(ctx, SP, SP, -24);                        // 80011FB4
    sw(ctx, 0x80011FB8u, RA, SP, 16);               // 80011FB8
    jal(ctx, 0x80011FBCu);                          // 80011FBC wait for a vertical blank
    move(ctx, A0, ZERO);                            // 80011FC0
    PSX_CALL(0x80029018u);
PSX_LABEL(80011FC4):
    PSX_BLOCK(80011FC4, 2);
    jal(ctx, 0x80011FC4u);                          // 80011FC4 draw sync, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 80011FC8
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80011FCC):
    PSX_BLOCK(80011FCC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011FCC drawing still outstanding
        nop(ctx);                                   // 80011FD0
        PSX_BRANCH(t, 80011FC4, 0x80011FD4u);
    }
PSX_LABEL(80011FD4):
    PSX_BLOCK(80011FD4, 4);
    lui(ctx, AT, 0x8008);                           // 80011FD4
    sh(ctx, 0x80011FD8u, ZERO, AT, -0x66A);         // 80011FD8 buffer index 0
    jal(ctx, 0x80011FDCu);                          // 80011FDC the work-area set-up
    nop(ctx);                                       // 80011FE0
    PSX_CALL(0x800121F8u);
PSX_LABEL(80011FE4):
    PSX_BLOCK(80011FE4, 10);
    lui(ctx, V0, 0x8008);                           // 80011FE4
    lw(ctx, V0, V0, 0x29D0);                        // 80011FE8 buffer 1's ordering table
    lui(ctx, A1, 0x1F80);                           // 80011FEC
    lh(ctx, A1, A1, 0xB4);                          // 80011FF0 its length
    sll(ctx, V1, A1, 2);                            // 80011FF4
    addu(ctx, V0, V0, V1);                          // 80011FF8
    lui(ctx, AT, 0x1F80);                           // 80011FFC
    sw(ctx, 0x80012000u, V0, AT, 0xB0);             // 80012000 end pointer
    jal(ctx, 0x80012004u);                          // 80012004 clear it
    subu(ctx, A0, V0, V1);                          // 80012008
    PSX_CALL(0x8002B048u);
PSX_LABEL(8001200C):
    PSX_BLOCK(8001200C, 10);
    lui(ctx, V0, 0x8008);                           // 8001200C
    lw(ctx, V0, V0, 0x2930);                        // 80012010 buffer 0's ordering table
    lui(ctx, A1, 0x1F80);                           // 80012014
    lh(ctx, A1, A1, 0xB4);                          // 80012018
    sll(ctx, V1, A1, 2);                            // 8001201C
    addu(ctx, V0, V0, V1);                          // 80012020
    lui(ctx, AT, 0x1F80);                           // 80012024
    sw(ctx, 0x80012028u, V0, AT, 0xB0);             // 80012028 end pointer
    jal(ctx, 0x8001202Cu);                          // 8001202C clear it
    subu(ctx, A0, V0, V1);                          // 80012030
    PSX_CALL(0x8002B048u);
PSX_LABEL(80012034):
    PSX_BLOCK(80012034, 2);
    jal(ctx, 0x80012034u);                          // 80012034 wait for a vertical blank
    move(ctx, A0, ZERO);                            // 80012038
    PSX_CALL(0x80029018u);
PSX_LABEL(8001203C):
    PSX_BLOCK(8001203C, 2);
    jal(ctx, 0x8001203Cu);                          // 8001203C draw sync, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 80012040
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80012044):
    PSX_BLOCK(80012044, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80012044
        nop(ctx);                                   // 80012048
        PSX_BRANCH(t, 8001203C, 0x8001204Cu);
    }
PSX_LABEL(8001204C):
    PSX_BLOCK(8001204C, 4);
    lw(ctx, RA, SP, 16);                            // 8001204C
    nop(ctx);                                       // 80012050
    {
        const u32 t = jr(ctx, RA);                  // 80012054
        addiu(ctx, SP, SP, 24);                     // 80012058
        PSX_JUMP_TO(t);
    }
}

// Empty routine.
PSX_GAME_ROUTINE(8001205C, 0x10) {
    PSX_GAME_ENTRY(8001205C) {
        PSX_RESUME_DEFAULT(8001205C);
    }
    PSX_BLOCK(8001205C, 4);
    addiu(ctx, SP, SP, -16);                        // 8001205C
    addiu(ctx, SP, SP, 16);                         // 80012060
    {
        const u32 t = jr(ctx, RA);                  // 80012064
        nop(ctx);                                   // 80012068
        PSX_JUMP_TO(t);
    }
}

// Frame flip: waits for the GPU, writes the screen position into both display
// environments, makes the other buffer current and puts its environments,
// sends the ordering table filled in the ending frame, reloads the work area
// and clears the new buffer's table.
PSX_GAME_ROUTINE(8001206C, 0x120) {
    PSX_GAME_ENTRY(8001206C) {
        PSX_RESUME_AT(80012078);
        PSX_RESUME_AT(80012080);
        PSX_RESUME_AT(80012088);
        PSX_RESUME_AT(80012114);
        PSX_RESUME_AT(80012138);
        PSX_RESUME_AT(80012154);
        PSX_RESUME_AT(8001215C);
        PSX_RESUME_AT(80012178);
        PSX_RESUME_DEFAULT(8001206C);
    }
    PSX_BLOCK(8001206C, 3);
    addiu(ctx, SP, SP, -24);                        // 8001206C
    sw(ctx, 0x80012070u, RA, SP, 20);               // 80012070
    sw(ctx, 0x80012074u, S0, SP, 16);               // 80012074
PSX_LABEL(80012078):
    PSX_BLOCK(80012078, 2);
    jal(ctx, 0x80012078u);                          // 80012078 draw sync, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 8001207C
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80012080):
    PSX_BLOCK(80012080, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80012080
        nop(ctx);                                   // 80012084
        PSX_BRANCH(t, 80012078, 0x80012088u);
    }
PSX_LABEL(80012088):
    PSX_BLOCK(80012088, 35);
    lui(ctx, S0, 0x8008);                           // 80012088
    addiu(ctx, S0, S0, 0x2924);                     // 8001208C buffer 0's screen-rectangle x
    lui(ctx, A2, 0x8008);                           // 80012090
    addiu(ctx, A2, A2, 0x291C);                     // 80012094 buffer 0's display environment
    lhu(ctx, V1, GP, 0x58);                         // 80012098 horizontal offset step
    lui(ctx, V0, 0x8008);                           // 8001209C
    lhu(ctx, V0, V0, -0x66A);                       // 800120A0 buffer index
    lhu(ctx, A0, GP, 0x178);                        // 800120A4 horizontal offset count
    lui(ctx, A1, 0x8008);                           // 800120A8
    lhu(ctx, A1, A1, -0x666);                       // 800120AC display y
    nop(ctx);                                       // 800120B0
    sll(ctx, V1, V1, 16);                           // 800120B4
    sra(ctx, V1, V1, 18);                           // 800120B8 the signed step >> 2
    mult(ctx, A0, V1);                              // 800120BC
    sw(ctx, 0x800120C0u, ZERO, GP, 0x18C);          // 800120C0 per-frame sprite counter
    xori(ctx, V0, V0, 1);                           // 800120C4
    andi(ctx, V0, V0, 1);                           // 800120C8 the new buffer index
    sll(ctx, A0, V0, 2);                            // 800120CC
    addu(ctx, A0, A0, V0);                          // 800120D0
    sll(ctx, A0, A0, 5);                            // 800120D4
    addu(ctx, A0, A2, A0);                          // 800120D8 the new buffer's display environment
    lui(ctx, V1, 0x8008);                           // 800120DC
    lhu(ctx, V1, V1, -0x668);                       // 800120E0 display x
    nop(ctx);                                       // 800120E4
    lui(ctx, AT, 0x8008);                           // 800120E8
    sh(ctx, 0x800120ECu, A1, AT, 0x29C6);           // 800120EC screen y of buffer 1
    sh(ctx, 0x800120F0u, A1, S0, 2);                // 800120F0 screen y of buffer 0
    lui(ctx, AT, 0x8008);                           // 800120F4
    sh(ctx, 0x800120F8u, V0, AT, -0x66A);           // 800120F8 buffer index
    mflo(ctx, T0);                                  // 800120FC
    addu(ctx, V1, V1, T0);                          // 80012100 display x + count x step
    lui(ctx, AT, 0x8008);                           // 80012104
    sh(ctx, 0x80012108u, V1, AT, 0x29C4);           // 80012108 screen x of buffer 1
    jal(ctx, 0x8001210Cu);                          // 8001210C display environment put
    sh(ctx, 0x80012110u, V1, S0, 0);                // 80012110 screen x of buffer 0
    PSX_CALL(0x8002B454u);
PSX_LABEL(80012114):
    PSX_BLOCK(80012114, 9);
    lui(ctx, V0, 0x8008);                           // 80012114
    lhu(ctx, V0, V0, -0x66A);                       // 80012118 the index read again
    addiu(ctx, A1, S0, -0x64);                      // 8001211C
    andi(ctx, V0, V0, 1);                           // 80012120
    sll(ctx, A0, V0, 2);                            // 80012124
    addu(ctx, A0, A0, V0);                          // 80012128
    sll(ctx, A0, A0, 5);                            // 8001212C
    jal(ctx, 0x80012130u);                          // 80012130 draw environment put
    addu(ctx, A0, A1, A0);                          // 80012134
    PSX_CALL(0x8002B288u);
PSX_LABEL(80012138):
    PSX_BLOCK(80012138, 7);
    lui(ctx, V1, 0x1F80);                           // 80012138
    lh(ctx, V1, V1, 0xB4);                          // 8001213C ordering-table length
    lui(ctx, V0, 0x1F80);                           // 80012140
    lw(ctx, V0, V0, 0xB0);                          // 80012144 end pointer: the table of the ending frame
    sll(ctx, V1, V1, 2);                            // 80012148
    jal(ctx, 0x8001214Cu);                          // 8001214C list transfer from entry 0
    subu(ctx, A0, V0, V1);                          // 80012150
    PSX_CALL(0x8002B218u);
PSX_LABEL(80012154):
    PSX_BLOCK(80012154, 2);
    jal(ctx, 0x80012154u);                          // 80012154 the work-area set-up for the new buffer
    nop(ctx);                                       // 80012158
    PSX_CALL(0x800121F8u);
PSX_LABEL(8001215C):
    PSX_BLOCK(8001215C, 7);
    lui(ctx, A1, 0x1F80);                           // 8001215C
    lh(ctx, A1, A1, 0xB4);                          // 80012160
    lui(ctx, V0, 0x1F80);                           // 80012164
    lw(ctx, V0, V0, 0xB0);                          // 80012168
    sll(ctx, V1, A1, 2);                            // 8001216C
    jal(ctx, 0x80012170u);                          // 80012170 clear the new buffer's table
    subu(ctx, A0, V0, V1);                          // 80012174
    PSX_CALL(0x8002B048u);
PSX_LABEL(80012178):
    PSX_BLOCK(80012178, 5);
    lw(ctx, RA, SP, 20);                            // 80012178
    lw(ctx, S0, SP, 16);                            // 8001217C
    nop(ctx);                                       // 80012180
    {
        const u32 t = jr(ctx, RA);                  // 80012184
        addiu(ctx, SP, SP, 24);                     // 80012188
        PSX_JUMP_TO(t);
    }
}

// Sprite-pool initialisation, entry word: v0 = sprite capacity.
PSX_GAME_ROUTINE(8001218C, 0x4) {
    PSX_GAME_ENTRY(8001218C) {
        PSX_RESUME_DEFAULT(8001218C);
    }
    PSX_BLOCK(8001218C, 1);
    lw(ctx, V0, GP, 0x6C);                          // 8001218C
    PSX_FALLTHROUGH_GAME(80012190);
}

// a0 = buffer record: the textured rectangle at +8 of each of the capacity
// records of its sprite pool gets its length and command code.
PSX_GAME_ROUTINE(80012190, 0x68) {
    PSX_GAME_ENTRY(80012190) {
        PSX_RESUME_AT(800121B0);
        PSX_RESUME_AT(800121B4);
        PSX_RESUME_AT(800121C8);
        PSX_RESUME_AT(800121DC);
        PSX_RESUME_DEFAULT(80012190);
    }
    PSX_BLOCK(80012190, 8);
    addiu(ctx, SP, SP, -40);                        // 80012190
    sw(ctx, 0x80012194u, S2, SP, 32);               // 80012194
    move(ctx, S2, A0);                              // 80012198
    sw(ctx, 0x8001219Cu, S0, SP, 24);               // 8001219C
    sw(ctx, 0x800121A0u, RA, SP, 36);               // 800121A0
    sw(ctx, 0x800121A4u, S1, SP, 28);               // 800121A4
    {
        const bool t = blez(ctx, V0);               // 800121A8 no sprite record
        move(ctx, S0, ZERO);                        // 800121AC
        PSX_BRANCH(t, 800121DC, 0x800121B0u);
    }
PSX_LABEL(800121B0):
    PSX_BLOCK(800121B0, 1);
    move(ctx, S1, ZERO);                            // 800121B0
PSX_LABEL(800121B4):
    PSX_BLOCK(800121B4, 5);
    lw(ctx, A0, S2, 0x7C);                          // 800121B4 the sprite pool
    addiu(ctx, S0, S0, 1);                          // 800121B8
    addu(ctx, A0, A0, S1);                          // 800121BC
    jal(ctx, 0x800121C0u);                          // 800121C0 textured-rectangle packet set-up
    addiu(ctx, A0, A0, 8);                          // 800121C4
    PSX_CALL(0x8002DBE8u);
PSX_LABEL(800121C8):
    PSX_BLOCK(800121C8, 5);
    lw(ctx, V0, GP, 0x6C);                          // 800121C8 the capacity read again
    nop(ctx);                                       // 800121CC
    slt(ctx, V0, S0, V0);                           // 800121D0
    {
        const bool t = bne(ctx, V0, ZERO);          // 800121D4
        addiu(ctx, S1, S1, 28);                     // 800121D8
        PSX_BRANCH(t, 800121B4, 0x800121DCu);
    }
PSX_LABEL(800121DC):
    PSX_BLOCK(800121DC, 7);
    lw(ctx, RA, SP, 36);                            // 800121DC
    lw(ctx, S2, SP, 32);                            // 800121E0
    lw(ctx, S1, SP, 28);                            // 800121E4
    lw(ctx, S0, SP, 24);                            // 800121E8
    nop(ctx);                                       // 800121EC
    {
        const u32 t = jr(ctx, RA);                  // 800121F0
        addiu(ctx, SP, SP, 40);                     // 800121F4
        PSX_JUMP_TO(t);
    }
}

// Work-area set-up, entry word: v0 = pools-allocated flag.
PSX_GAME_ROUTINE(800121F8, 0x4) {
    PSX_GAME_ENTRY(800121F8) {
        PSX_RESUME_DEFAULT(800121F8);
    }
    PSX_BLOCK(800121F8, 1);
    lw(ctx, V0, GP, 0xEC);                          // 800121F8
    PSX_FALLTHROUGH_GAME(800121FC);
}

// Allocates the pools when v0 is 0, then loads the work area from the current
// buffer record: end pointer, the cursor and limit of each of the ten pools
// (limit = base + capacity x stride), and the current buffer record word.
PSX_GAME_ROUTINE(800121FC, 0x220) {
    PSX_GAME_ENTRY(800121FC) {
        PSX_RESUME_AT(80012208);
        PSX_RESUME_AT(80012210);
        PSX_RESUME_DEFAULT(800121FC);
    }
    PSX_BLOCK(800121FC, 3);
    addiu(ctx, SP, SP, -24);                        // 800121FC
    {
        const bool t = bne(ctx, V0, ZERO);          // 80012200
        sw(ctx, 0x80012204u, RA, SP, 16);           // 80012204
        PSX_BRANCH(t, 80012210, 0x80012208u);
    }
PSX_LABEL(80012208):
    PSX_BLOCK(80012208, 2);
    jal(ctx, 0x80012208u);                          // 80012208 pool allocation
    nop(ctx);                                       // 8001220C
    PSX_CALL(0x80010EB8u);
PSX_LABEL(80012210):
    PSX_BLOCK(80012210, 108);
    lui(ctx, V1, 0x8008);                           // 80012210
    lhu(ctx, V0, V1, -0x66A);                       // 80012214 buffer index
    lui(ctx, A1, 0x1F80);                           // 80012218
    andi(ctx, V0, V0, 1);                           // 8001221C
    sll(ctx, V1, V0, 2);                            // 80012220
    addu(ctx, V1, V1, V0);                          // 80012224
    sll(ctx, V1, V1, 5);                            // 80012228 160 x b
    lui(ctx, A0, 0x8008);                           // 8001222C
    addiu(ctx, A0, A0, 0x28C0);                     // 80012230
    addu(ctx, A0, A0, V1);                          // 80012234 the record
    lh(ctx, V0, A1, 0xB4);                          // 80012238 ordering-table length
    lw(ctx, V1, A0, 0x70);                          // 8001223C the table
    sll(ctx, V0, V0, 2);                            // 80012240
    addu(ctx, V1, V1, V0);                          // 80012244
    sw(ctx, 0x80012248u, V1, A1, 0xB0);             // 80012248 end pointer
    lw(ctx, V0, A0, 0x74);                          // 8001224C textured-quad pool
    lw(ctx, T0, GP, 0xD0);                          // 80012250 its capacity
    sw(ctx, 0x80012254u, V0, A1, 0x60);             // 80012254
    lw(ctx, V0, A0, 0x74);                          // 80012258
    sll(ctx, V1, T0, 1);                            // 8001225C
    addu(ctx, V1, V1, T0);                          // 80012260
    sll(ctx, V1, V1, 2);                            // 80012264
    addu(ctx, V1, V1, T0);                          // 80012268
    sll(ctx, V1, V1, 2);                            // 8001226C x 52
    addu(ctx, V0, V0, V1);                          // 80012270
    sw(ctx, 0x80012274u, V0, A1, 0x64);             // 80012274
    lw(ctx, V0, A0, 0x98);                          // 80012278 20-byte reserve pool
    lw(ctx, T0, GP, 0xA4);                          // 8001227C
    sw(ctx, 0x80012280u, V0, A1, 0x68);             // 80012280
    lw(ctx, V0, A0, 0x98);                          // 80012284
    sll(ctx, V1, T0, 2);                            // 80012288
    addu(ctx, V1, V1, T0);                          // 8001228C
    sll(ctx, V1, V1, 2);                            // 80012290 x 20
    addu(ctx, V0, V0, V1);                          // 80012294
    sw(ctx, 0x80012298u, V0, A1, 0x6C);             // 80012298
    lw(ctx, V0, A0, 0x9C);                          // 8001229C 28-byte reserve pool
    lw(ctx, T0, GP, 0xDC);                          // 800122A0
    sw(ctx, 0x800122A4u, V0, A1, 0x70);             // 800122A4
    lw(ctx, T1, A0, 0x78);                          // 800122A8 gouraud-textured-quad pool
    lw(ctx, T2, GP, 0xD4);                          // 800122AC
    sw(ctx, 0x800122B0u, A0, GP, 0x138);            // 800122B0 current buffer record
    sll(ctx, V1, T0, 3);                            // 800122B4
    subu(ctx, V1, V1, T0);                          // 800122B8
    sll(ctx, V1, V1, 2);                            // 800122BC x 28
    sw(ctx, 0x800122C0u, T1, A1, 0x80);             // 800122C0
    lw(ctx, V0, A0, 0x9C);                          // 800122C4
    lw(ctx, T1, A0, 0x78);                          // 800122C8
    addu(ctx, V0, V0, V1);                          // 800122CC
    sw(ctx, 0x800122D0u, V0, A1, 0x74);             // 800122D0
    sll(ctx, V1, T2, 6);                            // 800122D4 x 64
    addu(ctx, T1, T1, V1);                          // 800122D8
    lw(ctx, V0, A0, 0x80);                          // 800122DC first 40-byte reserve pool
    lw(ctx, T0, GP, 0x118);                         // 800122E0
    sw(ctx, 0x800122E4u, T1, A1, 0x84);             // 800122E4
    sw(ctx, 0x800122E8u, V0, A1, 0x78);             // 800122E8
    lw(ctx, V0, A0, 0x80);                          // 800122EC
    sll(ctx, V1, T0, 2);                            // 800122F0
    addu(ctx, V1, V1, T0);                          // 800122F4
    sll(ctx, V1, V1, 3);                            // 800122F8 x 40
    addu(ctx, V0, V0, V1);                          // 800122FC
    sw(ctx, 0x80012300u, V0, A1, 0x7C);             // 80012300
    lw(ctx, V0, A0, 0x94);                          // 80012304 gouraud-quad pool
    lw(ctx, T0, GP, 0xC4);                          // 80012308
    sw(ctx, 0x8001230Cu, V0, A1, 0x88);             // 8001230C
    lw(ctx, V0, A0, 0x94);                          // 80012310
    sll(ctx, V1, T0, 3);                            // 80012314
    addu(ctx, V1, V1, T0);                          // 80012318
    sll(ctx, V1, V1, 2);                            // 8001231C x 36
    addu(ctx, V0, V0, V1);                          // 80012320
    sw(ctx, 0x80012324u, V0, A1, 0x8C);             // 80012324
    lw(ctx, V0, A0, 0x90);                          // 80012328 gouraud-triangle pool
    lw(ctx, T0, GP, 0xBC);                          // 8001232C
    sw(ctx, 0x80012330u, V0, A1, 0x90);             // 80012330
    lw(ctx, T1, A0, 0x84);                          // 80012334 textured-triangle pool
    lw(ctx, T2, GP, 0x10C);                         // 80012338
    sw(ctx, 0x8001233Cu, T1, A1, 0x98);             // 8001233C
    lw(ctx, V0, A0, 0x90);                          // 80012340
    sll(ctx, V1, T0, 3);                            // 80012344
    subu(ctx, V1, V1, T0);                          // 80012348
    sll(ctx, V1, V1, 2);                            // 8001234C x 28
    addu(ctx, V0, V0, V1);                          // 80012350
    sw(ctx, 0x80012354u, V0, A1, 0x94);             // 80012354
    lw(ctx, V0, A0, 0x88);                          // 80012358 second 40-byte reserve pool
    lw(ctx, T0, GP, 0x114);                         // 8001235C
    sw(ctx, 0x80012360u, V0, A1, 0xA0);             // 80012360
    lw(ctx, T1, A0, 0x84);                          // 80012364
    sll(ctx, V1, T2, 5);                            // 80012368 x 32
    addu(ctx, T1, T1, V1);                          // 8001236C
    sw(ctx, 0x80012370u, T1, A1, 0x9C);             // 80012370
    lw(ctx, T1, A0, 0x8C);                          // 80012374 flat-quad pool
    lw(ctx, T2, GP, 0xC0);                          // 80012378
    sw(ctx, 0x8001237Cu, T1, A1, 0xA8);             // 8001237C
    lw(ctx, V0, A0, 0x88);                          // 80012380
    sll(ctx, V1, T0, 2);                            // 80012384
    addu(ctx, V1, V1, T0);                          // 80012388
    sll(ctx, V1, V1, 3);                            // 8001238C x 40
    addu(ctx, V0, V0, V1);                          // 80012390
    sw(ctx, 0x80012394u, V0, A1, 0xA4);             // 80012394
    lw(ctx, T1, A0, 0x8C);                          // 80012398
    sll(ctx, V1, T2, 1);                            // 8001239C
    addu(ctx, V1, V1, T2);                          // 800123A0
    sll(ctx, V1, V1, 3);                            // 800123A4 x 24
    addu(ctx, T1, T1, V1);                          // 800123A8
    sw(ctx, 0x800123ACu, T1, A1, 0xAC);             // 800123AC
    lw(ctx, RA, SP, 16);                            // 800123B0
    nop(ctx);                                       // 800123B4
    {
        const u32 t = jr(ctx, RA);                  // 800123B8
        addiu(ctx, SP, SP, 24);                     // 800123BC
        PSX_JUMP_TO(t);
    }
}
