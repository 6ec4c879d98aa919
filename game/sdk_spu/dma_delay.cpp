// SPU DMA set-up and the settle delay: the SPU channel's priority in the DMA
// control register, the SPU bus configuration before a DMA write or read, a
// busy wait of 60 rounds through two stack words, and the hook-up of DMA
// channel 4's completion routine. Delay-slot words that begin a piece of
// their own belong to that piece's code range only.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// a0 = 0: priority 5, else priority 3; the priority bits are first cleared.
// v0 = the register's address.
PSX_GAME_ROUTINE(80034538, 0x28) {
    PSX_GAME_ENTRY(80034538) {
        PSX_RESUME_AT(80034558);
        PSX_RESUME_DEFAULT(80034538);
    }
    PSX_BLOCK(80034538, 8);
    lui(ctx, V0, hi(kDpcrPtr));                     // 80034538
    lw(ctx, V0, V0, lo(kDpcrPtr));                  // 8003453C
    lui(ctx, A1, 0xFFF8);                           // 80034540
    lw(ctx, V1, V0, 0);                             // 80034544
    ori(ctx, A1, A1, 0xFFFF);                       // 80034548
    and_(ctx, V1, V1, A1);                          // 8003454C bits 16-18 cleared
    {
        const bool t = beq(ctx, A0, ZERO);          // 80034550 priority 5
        sw(ctx, 0x80034554u, V1, V0, 0);            // 80034554
        PSX_BRANCH_OUT(t, 0x80034570u, 0x80034558u);
    }
PSX_LABEL(80034558):
    PSX_BLOCK(80034558, 2);
    lui(ctx, V0, hi(kDpcrPtr));                     // 80034558
    lw(ctx, V0, V0, lo(kDpcrPtr));                  // 8003455C
    PSX_FALLTHROUGH_GAME(80034560);
}

PSX_GAME_ROUTINE(80034560, 0x10) {
    PSX_GAME_ENTRY(80034560) { PSX_RESUME_DEFAULT(80034560); }
    PSX_BLOCK(80034560, 4);
    lw(ctx, V1, V0, 0);                             // 80034560
    lui(ctx, A1, 3);                                // 80034564 priority 3
    j(ctx);                                         // 80034568
    nop(ctx);                                       // 8003456C
    PSX_JUMP_TO(0x80034584u);
}

PSX_GAME_ROUTINE(80034570, 0x14) {
    PSX_GAME_ENTRY(80034570) { PSX_RESUME_DEFAULT(80034570); }
    PSX_BLOCK(80034570, 5);
    lui(ctx, V0, hi(kDpcrPtr));                     // 80034570
    lw(ctx, V0, V0, lo(kDpcrPtr));                  // 80034574
    nop(ctx);                                       // 80034578
    lw(ctx, V1, V0, 0);                             // 8003457C
    lui(ctx, A1, 5);                                // 80034580 priority 5
    PSX_FALLTHROUGH_GAME(80034584);
}

PSX_GAME_ROUTINE(80034584, 0xC) {
    PSX_GAME_ENTRY(80034584) { PSX_RESUME_DEFAULT(80034584); }
    PSX_BLOCK(80034584, 3);
    or_(ctx, V1, V1, A1);                           // 80034584
    {
        const u32 t = jr(ctx, RA);                  // 80034588
        sw(ctx, 0x8003458Cu, V1, V0, 0);            // 8003458C
        PSX_JUMP_TO(t);
    }
}

// Bus configuration before a DMA write: bits 24-27 = 0, bit 29 set; v0 = the
// value written.
PSX_GAME_ROUTINE(80034590, 0x10) {
    PSX_GAME_ENTRY(80034590) { PSX_RESUME_DEFAULT(80034590); }
    PSX_BLOCK(80034590, 4);
    lui(ctx, V1, hi(kBusConfigPtr));                // 80034590
    lw(ctx, V1, V1, lo(kBusConfigPtr));             // 80034594
    lui(ctx, A0, 0xF0FF);                           // 80034598
    lw(ctx, V0, V1, 0);                             // 8003459C
    PSX_FALLTHROUGH_GAME(800345A0);
}

PSX_GAME_ROUTINE(800345A0, 0x10) {
    PSX_GAME_ENTRY(800345A0) { PSX_RESUME_DEFAULT(800345A0); }
    PSX_BLOCK(800345A0, 4);
    ori(ctx, A0, A0, 0xFFFF);                       // 800345A0
    and_(ctx, V0, V0, A0);                          // 800345A4
    lui(ctx, A0, 0x2000);                           // 800345A8
    or_(ctx, V0, V0, A0);                           // 800345AC
    PSX_FALLTHROUGH_GAME(800345B0);
}

PSX_GAME_ROUTINE(800345B0, 0x8) {
    PSX_GAME_ENTRY(800345B0) { PSX_RESUME_DEFAULT(800345B0); }
    PSX_BLOCK(800345B0, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800345B0
        sw(ctx, 0x800345B4u, V0, V1, 0);            // 800345B4
        PSX_JUMP_TO(t);
    }
}

// Bus configuration before a DMA read: bits 24-27 = 2, bit 29 set.
PSX_GAME_ROUTINE(800345B8, 0x28) {
    PSX_GAME_ENTRY(800345B8) { PSX_RESUME_DEFAULT(800345B8); }
    PSX_BLOCK(800345B8, 10);
    lui(ctx, V1, hi(kBusConfigPtr));                // 800345B8
    lw(ctx, V1, V1, lo(kBusConfigPtr));             // 800345BC
    lui(ctx, A0, 0xF0FF);                           // 800345C0
    lw(ctx, V0, V1, 0);                             // 800345C4
    ori(ctx, A0, A0, 0xFFFF);                       // 800345C8
    and_(ctx, V0, V0, A0);                          // 800345CC
    lui(ctx, A0, 0x2200);                           // 800345D0
    or_(ctx, V0, V0, A0);                           // 800345D4
    {
        const u32 t = jr(ctx, RA);                  // 800345D8
        sw(ctx, 0x800345DCu, V0, V1, 0);            // 800345DC
        PSX_JUMP_TO(t);
    }
}

// Settle delay: work value 13 and round counter 0 in an 8-byte frame, 60
// rounds of value x 13 and counter + 1 through the stack; v0 = 0.
PSX_GAME_ROUTINE(800345E0, 0x14) {
    PSX_GAME_ENTRY(800345E0) { PSX_RESUME_DEFAULT(800345E0); }
    PSX_BLOCK(800345E0, 5);
    addiu(ctx, SP, SP, -8);                         // 800345E0
    addiu(ctx, V0, ZERO, 13);                       // 800345E4
    sw(ctx, 0x800345E8u, V0, SP, 4);                // 800345E8
    j(ctx);                                         // 800345EC
    sw(ctx, 0x800345F0u, ZERO, SP, 0);              // 800345F0 counter 0
    PSX_JUMP_TO(0x80034620u);
}

// The jump's delay-slot store as an entry of its own.
PSX_GAME_ROUTINE(800345F0, 0x4) {
    PSX_GAME_ENTRY(800345F0) { PSX_RESUME_DEFAULT(800345F0); }
    PSX_BLOCK(800345F0, 1);
    sw(ctx, 0x800345F0u, ZERO, SP, 0);              // 800345F0
    PSX_FALLTHROUGH_GAME(800345F4);
}

PSX_GAME_ROUTINE(800345F4, 0xC) {
    PSX_GAME_ENTRY(800345F4) { PSX_RESUME_DEFAULT(800345F4); }
    PSX_BLOCK(800345F4, 3);
    lw(ctx, V0, SP, 4);                             // 800345F4
    nop(ctx);                                       // 800345F8
    sll(ctx, V1, V0, 1);                            // 800345FC
    PSX_FALLTHROUGH_GAME(80034600);
}

PSX_GAME_ROUTINE(80034600, 0x10) {
    PSX_GAME_ENTRY(80034600) { PSX_RESUME_DEFAULT(80034600); }
    PSX_BLOCK(80034600, 4);
    addu(ctx, V1, V1, V0);                          // 80034600
    sll(ctx, V1, V1, 2);                            // 80034604
    addu(ctx, V1, V1, V0);                          // 80034608 x 13
    sw(ctx, 0x8003460Cu, V1, SP, 4);                // 8003460C
    PSX_FALLTHROUGH_GAME(80034610);
}

PSX_GAME_ROUTINE(80034610, 0x10) {
    PSX_GAME_ENTRY(80034610) { PSX_RESUME_DEFAULT(80034610); }
    PSX_BLOCK(80034610, 4);
    lw(ctx, V0, SP, 0);                             // 80034610
    nop(ctx);                                       // 80034614
    addiu(ctx, V0, V0, 1);                          // 80034618
    sw(ctx, 0x8003461Cu, V0, SP, 0);                // 8003461C
    PSX_FALLTHROUGH_GAME(80034620);
}

PSX_GAME_ROUTINE(80034620, 0x1C) {
    PSX_GAME_ENTRY(80034620) {
        PSX_RESUME_AT(80034634);
        PSX_RESUME_DEFAULT(80034620);
    }
    PSX_BLOCK(80034620, 5);
    lw(ctx, V0, SP, 0);                             // 80034620
    nop(ctx);                                       // 80034624
    slti(ctx, V0, V0, 60);                          // 80034628
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003462C another round
        nop(ctx);                                   // 80034630
        PSX_BRANCH_OUT(t, 0x800345F4u, 0x80034634u);
    }
PSX_LABEL(80034634):
    PSX_BLOCK(80034634, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80034634
        addiu(ctx, SP, SP, 8);                      // 80034638
        PSX_JUMP_TO(t);
    }
}

// DMA channel 4's completion routine: the channel setter with 4 and a0;
// v0 = its result.
PSX_GAME_ROUTINE(80034648, 0x24) {
    PSX_GAME_ENTRY(80034648) {
        PSX_RESUME_AT(8003465C);
        PSX_RESUME_DEFAULT(80034648);
    }
    PSX_BLOCK(80034648, 5);
    addiu(ctx, SP, SP, -0x18);                      // 80034648
    sw(ctx, 0x8003464Cu, RA, SP, 0x10);             // 8003464C
    move(ctx, A1, A0);                              // 80034650
    jal(ctx, 0x80034654u);                          // 80034654
    addiu(ctx, A0, ZERO, 4);                        // 80034658
    PSX_CALL(0x80029308u);
PSX_LABEL(8003465C):
    PSX_BLOCK(8003465C, 4);
    lw(ctx, RA, SP, 0x10);                          // 8003465C
    nop(ctx);                                       // 80034660
    {
        const u32 t = jr(ctx, RA);                  // 80034664
        addiu(ctx, SP, SP, 0x18);                   // 80034668
        PSX_JUMP_TO(t);
    }
}
