// Library time-out: the arm (0x8002D128) sets timeout_deadline (0x800743DC)
// to the vertical-blank count + 240 and clears timeout_count (0x800743E0);
// the check (0x8002D15C) times out when the deadline is below the count or
// after more than 0xF0000 checks, then prints its report at every debug
// level, empties the request queue, stops DMA channel 2, enables it in DPCR,
// acknowledges the GPU interrupt and resets the command buffer with every
// interrupt masked, and returns -1. Its last word is the one-word entry
// 0x8002D29C (lib_state_reset.cpp).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Arm: v0 = the new deadline.
PSX_GAME_ROUTINE(8002D128, 0x34) {
    PSX_GAME_ENTRY(8002D128) {
        PSX_RESUME_AT(8002D138);
        PSX_RESUME_DEFAULT(8002D128);
    }
    PSX_BLOCK(8002D128, 4);
    addiu(ctx, SP, SP, -24);                        // 8002D128
    sw(ctx, 0x8002D12Cu, RA, SP, 16);               // 8002D12C
    jal(ctx, 0x8002D130u);                          // 8002D130 the vertical-blank count
    addiu(ctx, A0, ZERO, -1);                       // 8002D134
    PSX_CALL(0x80029018u);
PSX_LABEL(8002D138):
    PSX_BLOCK(8002D138, 9);
    lui<kLoadWalk>(ctx, V1, 0x8007);                // 8002D138
    addiu(ctx, V0, V0, 240);                        // 8002D13C
    sw(ctx, 0x8002D140u, V0, V1, 0x43DC);           // 8002D140 timeout_deadline
    sw(ctx, 0x8002D144u, ZERO, V1, 0x43E0);         // 8002D144 timeout_count
    lw(ctx, RA, SP, 16);                            // 8002D148
    lw<kLoadWalk>(ctx, V0, V1, 0x43DC);             // 8002D14C
    nop<kLoadWalk>(ctx);                            // 8002D150
    const u32 t = jr<kLoadWalk>(ctx, RA);           // 8002D154
    addiu<kLoadWalk>(ctx, SP, SP, 24);              // 8002D158
    PSX_JUMP_TO(t);
}

// Check: v0 = 0 to go on, -1 after a time-out (report and recovery done).
PSX_GAME_ROUTINE(8002D15C, 0x144) {
    PSX_GAME_ENTRY(8002D15C) {
        PSX_RESUME_AT(8002D16C);
        PSX_RESUME_AT(8002D184);
        PSX_RESUME_AT(8002D1B0);
        PSX_RESUME_AT(8002D200);
        PSX_RESUME_AT(8002D208);
        PSX_RESUME_AT(8002D284);
        PSX_RESUME_AT(8002D28C);
        PSX_RESUME_AT(8002D290);
        PSX_RESUME_DEFAULT(8002D15C);
    }
    PSX_BLOCK(8002D15C, 4);
    addiu(ctx, SP, SP, -32);                        // 8002D15C
    sw(ctx, 0x8002D160u, RA, SP, 24);               // 8002D160
    jal(ctx, 0x8002D164u);                          // 8002D164 now
    addiu(ctx, A0, ZERO, -1);                       // 8002D168
    PSX_CALL(0x80029018u);
PSX_LABEL(8002D16C):
    PSX_BLOCK(8002D16C, 6);
    {
        lui(ctx, V1, 0x8007);                       // 8002D16C
        lw(ctx, A0, V1, 0x43DC);                    // 8002D170 timeout_deadline
        nop(ctx);                                   // 8002D174
        slt(ctx, A0, A0, V0);                       // 8002D178
        const bool t = bne(ctx, A0, ZERO);          // 8002D17C past the deadline
        nop(ctx);                                   // 8002D180
        PSX_BRANCH(t, 8002D1B0, 0x8002D184u);
    }
PSX_LABEL(8002D184):
    PSX_BLOCK(8002D184, 11);
    {
        lui(ctx, V0, 0x8007);                       // 8002D184
        lw(ctx, V0, V0, 0x43E0);                    // 8002D188 timeout_count
        nop(ctx);                                   // 8002D18C
        addiu(ctx, A0, V0, 1);                      // 8002D190
        lui(ctx, AT, 0x8007);                       // 8002D194
        sw(ctx, 0x8002D198u, A0, AT, 0x43E0);       // 8002D198 counted
        lui(ctx, A1, 0x000F);                       // 8002D19C
        slt(ctx, V0, A1, V0);                       // 8002D1A0 more than 0xF0000 before
        nop(ctx);                                   // 8002D1A4
        const bool t = beq(ctx, V0, ZERO);          // 8002D1A8 go on
        nop(ctx);                                   // 8002D1AC
        PSX_BRANCH(t, 8002D28C, 0x8002D1B0u);
    }
PSX_LABEL(8002D1B0):
    PSX_BLOCK(8002D1B0, 20);
    lui(ctx, V1, 0x8007);                           // 8002D1B0
    lw(ctx, A1, V1, 0x43C8);                        // 8002D1B4 queue_write
    lw(ctx, V0, V1, 0x43CC);                        // 8002D1B8 queue_read
    nop(ctx);                                       // 8002D1BC
    subu(ctx, A1, A1, V0);                          // 8002D1C0
    andi(ctx, A1, A1, 63);                          // 8002D1C4 requests waiting
    lw(ctx, V0, V1, 0x43A8);                        // 8002D1C8 gp1_port
    nop(ctx);                                       // 8002D1CC
    lw(ctx, A2, V0, 0);                             // 8002D1D0 GPUSTAT
    lw(ctx, V0, V1, 0x43B4);                        // 8002D1D4 dma2_chcr
    nop(ctx);                                       // 8002D1D8
    lw(ctx, A3, V0, 0);                             // 8002D1DC
    lw(ctx, V0, V1, 0x43AC);                        // 8002D1E0 dma2_madr
    nop(ctx);                                       // 8002D1E4
    lw(ctx, V0, V0, 0);                             // 8002D1E8
    lui(ctx, A0, 0x8008);                           // 8002D1EC
    addiu(ctx, A0, A0, -0x4DF8);                    // 8002D1F0 report 0x8007B208
    sw(ctx, 0x8002D1F4u, V0, SP, 16);               // 8002D1F4 fifth argument
    jal(ctx, 0x8002D1F8u);                          // 8002D1F8 printf
    nop(ctx);                                       // 8002D1FC
    PSX_CALL(0x8002797Cu);
PSX_LABEL(8002D200):
    PSX_BLOCK(8002D200, 2);
    jal(ctx, 0x8002D200u);                          // 8002D200 every interrupt masked
    move(ctx, A0, ZERO);                            // 8002D204
    PSX_CALL(0x80029424u);
PSX_LABEL(8002D208):
    PSX_BLOCK(8002D208, 31);
    lui(ctx, AT, 0x8007);                           // 8002D208
    sw(ctx, 0x8002D20Cu, ZERO, AT, 0x43CC);         // 8002D20C queue_read
    lui(ctx, AT, 0x8007);                           // 8002D210
    sw(ctx, 0x8002D214u, V0, AT, 0x43D8);           // 8002D214 irq_mask_reset
    lui(ctx, V0, 0x8007);                           // 8002D218
    lw(ctx, V0, V0, 0x43CC);                        // 8002D21C
    lui(ctx, AT, 0x8007);                           // 8002D220
    sw(ctx, 0x8002D224u, V0, AT, 0x43C8);           // 8002D224 queue_write
    lui(ctx, V0, 0x8007);                           // 8002D228
    lw(ctx, V0, V0, 0x43B4);                        // 8002D22C dma2_chcr
    addiu(ctx, V1, ZERO, 0x401);                    // 8002D230
    sw(ctx, 0x8002D234u, V1, V0, 0);                // 8002D234 channel 2 stopped
    lui(ctx, V0, 0x8007);                           // 8002D238
    lw(ctx, V0, V0, 0x43C4);                        // 8002D23C dma_dpcr
    nop(ctx);                                       // 8002D240
    lw(ctx, V1, V0, 0);                             // 8002D244
    nop(ctx);                                       // 8002D248
    ori(ctx, V1, V1, 0x800);                        // 8002D24C
    sw(ctx, 0x8002D250u, V1, V0, 0);                // 8002D250 channel 2 enabled
    lui(ctx, V0, 0x8007);                           // 8002D254
    lw(ctx, V0, V0, 0x43A8);                        // 8002D258 gp1_port
    lui(ctx, V1, 0x0200);                           // 8002D25C
    sw(ctx, 0x8002D260u, V1, V0, 0);                // 8002D260 GP1 02h
    lui(ctx, V0, 0x8007);                           // 8002D264
    lw(ctx, V0, V0, 0x43A8);                        // 8002D268
    lui(ctx, V1, 0x0100);                           // 8002D26C
    sw(ctx, 0x8002D270u, V1, V0, 0);                // 8002D270 GP1 01h
    lui(ctx, A0, 0x8007);                           // 8002D274
    lw(ctx, A0, A0, 0x43D8);                        // 8002D278 irq_mask_reset
    jal(ctx, 0x8002D27Cu);                          // 8002D27C the mask restored
    nop(ctx);                                       // 8002D280
    PSX_CALL(0x80029424u);
PSX_LABEL(8002D284):
    PSX_BLOCK(8002D284, 2);
    j(ctx);                                         // 8002D284
    addiu(ctx, V0, ZERO, -1);                       // 8002D288 timed out
    PSX_GOTO(8002D290);
PSX_LABEL(8002D28C):
    PSX_BLOCK(8002D28C, 1);
    move(ctx, V0, ZERO);                            // 8002D28C
PSX_LABEL(8002D290):
    PSX_BLOCK(8002D290, 4);
    lw(ctx, RA, SP, 24);                            // 8002D290
    addiu(ctx, SP, SP, 32);                         // 8002D294
    const u32 t = jr(ctx, RA);                      // 8002D298
    nop(ctx);                                       // 8002D29C
    PSX_JUMP_TO(t);
}
