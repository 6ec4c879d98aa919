// SPU data transfer: the transfer mode, the start address (0x1010..0x7FFF8,
// rounded to 8 bytes), the write (at most 0x7EFF0 bytes) through the sound
// start-up's RAM write, and the completion test or wait on the transfer
// event; the transfer-state word's setter and query.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kTransferMode = 0x80079C60u;  // 1: CPU writes, else DMA
}  // namespace

// Write a0 to sound memory at the start address, a1 bytes limited to
// 0x7EFF0; without a transfer callback the transfer is now outstanding.
// v0 = the count handed on.
PSX_GAME_ROUTINE(800362C8, 0x34) {
    PSX_GAME_ENTRY(800362C8) {
        PSX_RESUME_AT(800362E4);
        PSX_RESUME_AT(800362EC);
        PSX_RESUME_AT(800362F8);
        PSX_RESUME_DEFAULT(800362C8);
    }
    PSX_BLOCK(800362C8, 7);
    addiu(ctx, SP, SP, -0x18);                      // 800362C8
    sw(ctx, 0x800362CCu, S0, SP, 0x10);             // 800362CC
    lui(ctx, V0, 7);                                // 800362D0
    ori(ctx, V0, V0, 0xEFF1);                       // 800362D4
    sltu(ctx, V0, A1, V0);                          // 800362D8
    {
        const bool t = bne(ctx, V0, ZERO);          // 800362DC 0x7EFF0 or less
        sw(ctx, 0x800362E0u, RA, SP, 0x14);         // 800362E0
        PSX_BRANCH(t, 800362EC, 0x800362E4u);
    }
PSX_LABEL(800362E4):
    PSX_BLOCK(800362E4, 2);
    lui(ctx, A1, 7);                                // 800362E4
    ori(ctx, A1, A1, 0xEFF0);                       // 800362E8 the largest write
PSX_LABEL(800362EC):
    PSX_BLOCK(800362EC, 3);
    move(ctx, S0, A1);                              // 800362EC
    jal(ctx, 0x800362F0u);                          // 800362F0
    nop(ctx);                                       // 800362F4
    PSX_CALL(0x8003432Cu);
PSX_LABEL(800362F8):
    PSX_BLOCK(800362F8, 1);
    lui(ctx, V0, hi(kTransferCallback));            // 800362F8
    PSX_FALLTHROUGH_GAME(800362FC);
}

PSX_GAME_ROUTINE(800362FC, 0x28) {
    PSX_GAME_ENTRY(800362FC) {
        PSX_RESUME_AT(8003630C);
        PSX_RESUME_AT(80036310);
        PSX_RESUME_DEFAULT(800362FC);
    }
    PSX_BLOCK(800362FC, 4);
    lw(ctx, V0, V0, lo(kTransferCallback));         // 800362FC
    nop(ctx);                                       // 80036300
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036304
        lui(ctx, AT, hi(kTransferDone));            // 80036308
        PSX_BRANCH(t, 80036310, 0x8003630Cu);
    }
PSX_LABEL(8003630C):
    PSX_BLOCK(8003630C, 1);
    sw(ctx, 0x8003630Cu, ZERO, AT, lo(kTransferDone));// 8003630C outstanding
PSX_LABEL(80036310):
    PSX_BLOCK(80036310, 5);
    move(ctx, V0, S0);                              // 80036310
    lw(ctx, RA, SP, 0x14);                          // 80036314
    lw(ctx, S0, SP, 0x10);                          // 80036318
    {
        const u32 t = jr(ctx, RA);                  // 8003631C
        addiu(ctx, SP, SP, 0x18);                   // 80036320
        PSX_JUMP_TO(t);
    }
}

// Start address of the next write, a0 = byte address (0x1010..0x7FFF8);
// v0 = the rounded byte address, or 0 with nothing stored.
PSX_GAME_ROUTINE(80036328, 0x54) {
    PSX_GAME_ENTRY(80036328) {
        PSX_RESUME_AT(80036348);
        PSX_RESUME_AT(80036350);
        PSX_RESUME_AT(80036370);
        PSX_RESUME_AT(80036374);
        PSX_RESUME_DEFAULT(80036328);
    }
    PSX_BLOCK(80036328, 8);
    addiu(ctx, SP, SP, -0x18);                      // 80036328
    sw(ctx, 0x8003632Cu, RA, SP, 0x10);             // 8003632C
    addiu(ctx, V0, A0, -0x1010);                    // 80036330
    lui(ctx, V1, 7);                                // 80036334
    ori(ctx, V1, V1, 0xEFE8);                       // 80036338
    sltu(ctx, V0, V1, V0);                          // 8003633C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036340 below 0x1010 or above 0x7FFF8
        move(ctx, A1, A0);                          // 80036344
        PSX_BRANCH(t, 80036370, 0x80036348u);
    }
PSX_LABEL(80036348):
    PSX_BLOCK(80036348, 2);
    jal(ctx, 0x80036348u);                          // 80036348
    addiu(ctx, A0, ZERO, -1);                       // 8003634C the units, 16 bits
    PSX_CALL(0x80034458u);
PSX_LABEL(80036350):
    PSX_BLOCK(80036350, 8);
    lui(ctx, AT, hi(kTransferAddr));                // 80036350
    sh(ctx, 0x80036354u, V0, AT, lo(kTransferAddr));// 80036354
    lhu(ctx, V0, AT, lo(kTransferAddr));            // 80036358
    lw(ctx, V1, AT, lo(kAddrShift));                // 8003635C
    nop(ctx);                                       // 80036360
    sllv(ctx, V0, V0, V1);                          // 80036364 the byte address the write uses
    j(ctx);                                         // 80036368
    nop(ctx);                                       // 8003636C
    PSX_GOTO(80036374);
PSX_LABEL(80036370):
    PSX_BLOCK(80036370, 1);
    move(ctx, V0, ZERO);                            // 80036370 refused
PSX_LABEL(80036374):
    PSX_BLOCK(80036374, 2);
    lw(ctx, RA, SP, 0x10);                          // 80036374
    addiu(ctx, SP, SP, 0x18);                       // 80036378
    PSX_FALLTHROUGH_GAME(8003637C);
}

PSX_GAME_ROUTINE(8003637C, 0x8) {
    PSX_GAME_ENTRY(8003637C) { PSX_RESUME_DEFAULT(8003637C); }
    PSX_BLOCK(8003637C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8003637C
        nop(ctx);                                   // 80036380
        PSX_JUMP_TO(t);
    }
}

// Transfer mode, a0 = 1 for CPU writes, else DMA; v0 = 1 or 0 as stored.
PSX_GAME_ROUTINE(80036388, 0x30) {
    PSX_GAME_ENTRY(80036388) {
        PSX_RESUME_AT(80036390);
        PSX_RESUME_AT(80036398);
        PSX_RESUME_AT(800363A0);
        PSX_RESUME_AT(800363A4);
        PSX_RESUME_DEFAULT(80036388);
    }
    PSX_BLOCK(80036388, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 80036388
        addiu(ctx, V1, A0, -1);                     // 8003638C
        PSX_BRANCH(t, 80036398, 0x80036390u);
    }
PSX_LABEL(80036390):
    PSX_BLOCK(80036390, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 80036390 mode 1: CPU writes
        nop(ctx);                                   // 80036394
        PSX_BRANCH(t, 800363A0, 0x80036398u);
    }
PSX_LABEL(80036398):
    PSX_BLOCK(80036398, 2);
    j(ctx);                                         // 80036398
    move(ctx, V0, ZERO);                            // 8003639C DMA
    PSX_GOTO(800363A4);
PSX_LABEL(800363A0):
    PSX_BLOCK(800363A0, 1);
    addiu(ctx, V0, ZERO, 1);                        // 800363A0
PSX_LABEL(800363A4):
    PSX_BLOCK(800363A4, 5);
    lui(ctx, AT, hi(kTransferMode));                // 800363A4
    sw(ctx, 0x800363A8u, A0, AT, lo(kTransferMode));// 800363A8
    sw(ctx, 0x800363ACu, V0, AT, lo(kTransferMethod));// 800363AC
    {
        const u32 t = jr(ctx, RA);                  // 800363B0
        nop(ctx);                                   // 800363B4
        PSX_JUMP_TO(t);
    }
}

// Completion of the last write, a0 = 1 to wait (no bound: the event is
// tested until it is ready), else one test; v0 = 1 complete, 0 not yet.
PSX_GAME_ROUTINE(800363B8, 0xA4) {
    PSX_GAME_ENTRY(800363B8) {
        PSX_RESUME_AT(800363E0);
        PSX_RESUME_AT(800363E8);
        PSX_RESUME_AT(800363F8);
        PSX_RESUME_AT(80036408);
        PSX_RESUME_AT(80036410);
        PSX_RESUME_AT(80036418);
        PSX_RESUME_AT(80036428);
        PSX_RESUME_AT(80036430);
        PSX_RESUME_AT(80036438);
        PSX_RESUME_AT(80036440);
        PSX_RESUME_AT(80036448);
        PSX_RESUME_DEFAULT(800363B8);
    }
    PSX_BLOCK(800363B8, 10);
    addiu(ctx, SP, SP, -0x20);                      // 800363B8
    sw(ctx, 0x800363BCu, S1, SP, 0x14);             // 800363BC
    sw(ctx, 0x800363C0u, RA, SP, 0x18);             // 800363C0
    sw(ctx, 0x800363C4u, S0, SP, 0x10);             // 800363C4
    move(ctx, S1, A0);                              // 800363C8 1: wait
    addiu(ctx, S0, ZERO, 1);                        // 800363CC
    lui(ctx, V0, hi(kTransferMode));                // 800363D0
    lw(ctx, V1, V0, lo(kTransferMode));             // 800363D4
    {
        const bool t = bne(ctx, V1, S0);            // 800363D8
        nop(ctx);                                   // 800363DC
        PSX_BRANCH(t, 800363E8, 0x800363E0u);
    }
PSX_LABEL(800363E0):
    PSX_BLOCK(800363E0, 2);
    j(ctx);                                         // 800363E0 CPU writes are complete
    addiu(ctx, V0, ZERO, 1);                        // 800363E4
    PSX_GOTO(80036448);
PSX_LABEL(800363E8):
    PSX_BLOCK(800363E8, 4);
    lw(ctx, V1, V0, lo(kTransferDone));             // 800363E8
    nop(ctx);                                       // 800363EC
    {
        const bool t = beq(ctx, V1, S0);            // 800363F0 none outstanding
        nop(ctx);                                   // 800363F4
        PSX_BRANCH(t, 80036440, 0x800363F8u);
    }
PSX_LABEL(800363F8):
    PSX_BLOCK(800363F8, 4);
    lw(ctx, A0, V0, lo(kEventHandle));              // 800363F8
    nop(ctx);                                       // 800363FC
    jal(ctx, 0x80036400u);                          // 80036400
    nop(ctx);                                       // 80036404
    PSX_CALL(0x80036468u);
PSX_LABEL(80036408):
    PSX_BLOCK(80036408, 2);
    {
        const bool t = bne(ctx, S1, S0);            // 80036408 test once
        nop(ctx);                                   // 8003640C
        PSX_BRANCH(t, 80036430, 0x80036410u);
    }
PSX_LABEL(80036410):
    PSX_BLOCK(80036410, 2);
    j(ctx);                                         // 80036410
    nop(ctx);                                       // 80036414
    PSX_GOTO(80036428);
PSX_LABEL(80036418):
    PSX_BLOCK(80036418, 4);
    lui(ctx, V0, hi(kEventHandle));                 // 80036418
    lw(ctx, A0, V0, lo(kEventHandle));              // 8003641C
    jal(ctx, 0x80036420u);                          // 80036420
    nop(ctx);                                       // 80036424
    PSX_CALL(0x80036468u);
PSX_LABEL(80036428):
    PSX_BLOCK(80036428, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036428 not yet: test again
        nop(ctx);                                   // 8003642C
        PSX_BRANCH(t, 80036418, 0x80036430u);
    }
PSX_LABEL(80036430):
    PSX_BLOCK(80036430, 2);
    {
        const bool t = bne(ctx, V0, S0);            // 80036430
        nop(ctx);                                   // 80036434
        PSX_BRANCH(t, 80036448, 0x80036438u);
    }
PSX_LABEL(80036438):
    PSX_BLOCK(80036438, 2);
    lui(ctx, AT, hi(kTransferDone));                // 80036438
    sw(ctx, 0x8003643Cu, S0, AT, lo(kTransferDone));// 8003643C
PSX_LABEL(80036440):
    PSX_BLOCK(80036440, 2);
    j(ctx);                                         // 80036440
    addiu(ctx, V0, ZERO, 1);                        // 80036444
    PSX_GOTO(80036448);
PSX_LABEL(80036448):
    PSX_BLOCK(80036448, 5);
    lw(ctx, RA, SP, 0x18);                          // 80036448
    lw(ctx, S1, SP, 0x14);                          // 8003644C
    lw(ctx, S0, SP, 0x10);                          // 80036450
    {
        const u32 t = jr(ctx, RA);                  // 80036454
        addiu(ctx, SP, SP, 0x20);                   // 80036458
        PSX_JUMP_TO(t);
    }
}

// The delay-slot word above as an entry of its own.
PSX_GAME_ROUTINE(8003649C, 0x4) {
    PSX_GAME_ENTRY(8003649C) { PSX_RESUME_DEFAULT(8003649C); }
    PSX_BLOCK(8003649C, 1);
    nop(ctx);                                       // 8003649C
    PSX_FALLTHROUGH_GAME(800364A0);
}

// Is a transfer outstanding? v0 = 1 unless the done word is 1.
PSX_GAME_ROUTINE(800364A0, 0x18) {
    PSX_GAME_ENTRY(800364A0) { PSX_RESUME_DEFAULT(800364A0); }
    PSX_BLOCK(800364A0, 6);
    lui(ctx, V0, hi(kTransferDone));                // 800364A0
    lw(ctx, V0, V0, lo(kTransferDone));             // 800364A4
    nop(ctx);                                       // 800364A8
    xori(ctx, V0, V0, 1);                           // 800364AC
    {
        const u32 t = jr(ctx, RA);                  // 800364B0
        sltu(ctx, V0, ZERO, V0);                    // 800364B4
        PSX_JUMP_TO(t);
    }
}


// B0h:0Bh (test event); the word after the delay slot falls into the next
// routine.
PSX_GAME_ROUTINE(80036468, 0x10) {
    PSX_GAME_ENTRY(80036468) {
        PSX_RESUME_AT(80036474);
        PSX_RESUME_DEFAULT(80036468);
    }
    PSX_BLOCK(80036468, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80036468
    {
        const u32 t = jr(ctx, T2);                  // 8003646C
        addiu(ctx, T1, ZERO, 0xB);                  // 80036470
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80036474):
    PSX_BLOCK(80036474, 1);
    nop(ctx);                                       // 80036474
    PSX_FALLTHROUGH_GAME(80036478);
}

// Transfer state, a0 = 1: outstanding, else none; v0 = 1. The return's delay
// slot is the next piece's word.
PSX_GAME_ROUTINE(80036478, 0x28) {
    PSX_GAME_ENTRY(80036478) {
        PSX_RESUME_AT(80036484);
        PSX_RESUME_AT(8003648C);
        PSX_RESUME_AT(80036494);
        PSX_RESUME_DEFAULT(80036478);
    }
    PSX_BLOCK(80036478, 3);
    addiu(ctx, V0, ZERO, 1);                        // 80036478
    {
        const bool t = bne(ctx, A0, V0);            // 8003647C
        lui(ctx, AT, hi(kTransferDone));            // 80036480
        PSX_BRANCH(t, 8003648C, 0x80036484u);
    }
PSX_LABEL(80036484):
    PSX_BLOCK(80036484, 2);
    j(ctx);                                         // 80036484
    sw(ctx, 0x80036488u, ZERO, AT, lo(kTransferDone));  // 80036488 outstanding
    PSX_GOTO(80036494);
PSX_LABEL(8003648C):
    PSX_BLOCK(8003648C, 2);
    sw(ctx, 0x8003648Cu, V0, AT, lo(kTransferDone));  // 8003648C none outstanding
    nop(ctx);                                       // 80036490
PSX_LABEL(80036494):
    PSX_BLOCK(80036494, 3);
    nop(ctx);                                       // 80036494
    {
        const u32 t = jr(ctx, RA);                  // 80036498
        nop(ctx);                                   // 8003649C
        PSX_JUMP_TO(t);
    }
}
