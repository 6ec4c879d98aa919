// Display re-initialisation (0x80011530): a0 display-on flag, a1 clear-first
// flag, a2 and a3 the screen position. Optionally clears the frame-buffer
// area in buffer 0's old background colour, blackens both background
// colours, records the position, runs the 512-wide set-up, points the
// current buffer record word at the current record, prepares both sprite
// pools, resets the buffers and switches the display on or off after a
// vertical blank.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80011530, 0x118) {
    PSX_GAME_ENTRY(80011530) {
        PSX_RESUME_AT(80011560);
        PSX_RESUME_AT(80011568);
        PSX_RESUME_AT(80011570);
        PSX_RESUME_AT(80011578);
        PSX_RESUME_AT(800115B0);
        PSX_RESUME_AT(800115E4);
        PSX_RESUME_AT(800115F0);
        PSX_RESUME_AT(800115F8);
        PSX_RESUME_AT(80011600);
        PSX_RESUME_AT(80011608);
        PSX_RESUME_AT(8001160C);
        PSX_RESUME_AT(80011614);
        PSX_RESUME_DEFAULT(80011530);
    }
    PSX_BLOCK(80011530, 12);
    addiu(ctx, SP, SP, -40);                        // 80011530
    sw(ctx, 0x80011534u, S0, SP, 16);               // 80011534
    sw(ctx, 0x80011538u, S1, SP, 20);               // 80011538
    sw(ctx, 0x8001153Cu, S2, SP, 24);               // 8001153C
    sw(ctx, 0x80011540u, S3, SP, 28);               // 80011540
    sw(ctx, 0x80011544u, RA, SP, 32);               // 80011544
    move(ctx, S0, A0);                              // 80011548 display-on flag
    move(ctx, S1, A1);                              // 8001154C clear-first flag
    move(ctx, S2, A2);                              // 80011550 screen position x
    move(ctx, S3, A3);                              // 80011554 and y
    jal(ctx, 0x80011558u);                          // 80011558 wait for a vertical blank
    move(ctx, A0, ZERO);                            // 8001155C
    PSX_CALL(0x80029018u);
PSX_LABEL(80011560):
    PSX_BLOCK(80011560, 2);
    {
        const bool t = beq(ctx, S1, ZERO);          // 80011560
        nop(ctx);                                   // 80011564
        PSX_BRANCH(t, 80011578, 0x80011568u);
    }
PSX_LABEL(80011568):
    PSX_BLOCK(80011568, 2);
    jal(ctx, 0x80011568u);                          // 80011568 another vertical blank
    move(ctx, A0, ZERO);                            // 8001156C
    PSX_CALL(0x80029018u);
PSX_LABEL(80011570):
    PSX_BLOCK(80011570, 2);
    jal(ctx, 0x80011570u);                          // 80011570 clear in buffer 0's colour, previous width
    nop(ctx);                                       // 80011574
    PSX_CALL(0x80011E68u);
PSX_LABEL(80011578):
    PSX_BLOCK(80011578, 14);
    lui(ctx, V0, 0x8008);                           // 80011578
    addiu(ctx, V0, V0, 0x28C0);                     // 8001157C buffer 0's record
    sb(ctx, 0x80011580u, ZERO, V0, 0xB9);           // 80011580 red, buffer 1 then 0
    sb(ctx, 0x80011584u, ZERO, V0, 0x19);           // 80011584
    sb(ctx, 0x80011588u, ZERO, V0, 0xBA);           // 80011588 green
    sb(ctx, 0x8001158Cu, ZERO, V0, 0x1A);           // 8001158C
    sb(ctx, 0x80011590u, ZERO, V0, 0xBB);           // 80011590 blue
    sb(ctx, 0x80011594u, ZERO, V0, 0x1B);           // 80011594
    lui(ctx, AT, 0x8008);                           // 80011598
    sh(ctx, 0x8001159Cu, S2, AT, -0x668);           // 8001159C screen position x
    lui(ctx, AT, 0x8008);                           // 800115A0
    sh(ctx, 0x800115A4u, S3, AT, -0x666);           // 800115A4 screen position y
    jal(ctx, 0x800115A8u);                          // 800115A8 the 512-wide set-up
    nop(ctx);                                       // 800115AC
    PSX_CALL(0x80011880u);
PSX_LABEL(800115B0):
    PSX_BLOCK(800115B0, 13);
    lui(ctx, V0, 0x8008);                           // 800115B0
    lh(ctx, V0, V0, -0x66A);                        // 800115B4 buffer index
    nop(ctx);                                       // 800115B8
    sll(ctx, V1, V0, 2);                            // 800115BC
    addu(ctx, V1, V1, V0);                          // 800115C0
    sll(ctx, V1, V1, 5);                            // 800115C4
    lui(ctx, V0, 0x8008);                           // 800115C8
    addiu(ctx, V0, V0, 0x28C0);                     // 800115CC
    addu(ctx, V1, V1, V0);                          // 800115D0
    sw(ctx, 0x800115D4u, V1, GP, 0x138);            // 800115D4 current buffer record
    lui(ctx, A0, 0x8008);                           // 800115D8
    jal(ctx, 0x800115DCu);                          // 800115DC buffer 0's sprite pool
    addiu(ctx, A0, A0, 0x28C0);                     // 800115E0
    PSX_CALL(0x8001218Cu);
PSX_LABEL(800115E4):
    PSX_BLOCK(800115E4, 3);
    lui(ctx, A0, 0x8008);                           // 800115E4
    jal(ctx, 0x800115E8u);                          // 800115E8 buffer 1's sprite pool
    addiu(ctx, A0, A0, 0x2960);                     // 800115EC
    PSX_CALL(0x8001218Cu);
PSX_LABEL(800115F0):
    PSX_BLOCK(800115F0, 2);
    jal(ctx, 0x800115F0u);                          // 800115F0 buffer reset
    nop(ctx);                                       // 800115F4
    PSX_CALL(0x80011FB4u);
PSX_LABEL(800115F8):
    PSX_BLOCK(800115F8, 2);
    jal(ctx, 0x800115F8u);                          // 800115F8 wait for a vertical blank
    move(ctx, A0, ZERO);                            // 800115FC
    PSX_CALL(0x80029018u);
PSX_LABEL(80011600):
    PSX_BLOCK(80011600, 2);
    {
        const bool t = beq(ctx, S0, ZERO);          // 80011600
        move(ctx, A0, ZERO);                        // 80011604 display off
        PSX_BRANCH(t, 8001160C, 0x80011608u);
    }
PSX_LABEL(80011608):
    PSX_BLOCK(80011608, 1);
    addiu(ctx, A0, ZERO, 1);                        // 80011608 display on
PSX_LABEL(8001160C):
    PSX_BLOCK(8001160C, 2);
    jal(ctx, 0x8001160Cu);                          // 8001160C display enable
    nop(ctx);                                       // 80011610
    PSX_CALL(0x8002AB8Cu);
PSX_LABEL(80011614):
    PSX_BLOCK(80011614, 7);
    lw(ctx, RA, SP, 32);                            // 80011614
    lw(ctx, S3, SP, 28);                            // 80011618
    lw(ctx, S2, SP, 24);                            // 8001161C
    lw(ctx, S1, SP, 20);                            // 80011620
    lw(ctx, S0, SP, 16);                            // 80011624
    {
        const u32 t = jr(ctx, RA);                  // 80011628
        addiu(ctx, SP, SP, 40);                     // 8001162C
        PSX_JUMP_TO(t);
    }
}
