// Interrupt and callback manager: the callback-table stubs, the mask access
// routines, start-up, the dispatcher that the kernel's custom exception exit
// resumes, set handler, stop, restart and the zero-fill. Its state record
// lies at 0x800725A8 (started flag, in-dispatch flag, eleven handlers, enabled
// mask, saved mask and DMA control, the register context at 0x800725E0 and
// the 4 KiB interrupt stack); the executable's data holds the callback table's
// address (0x80073630), the I_STAT, I_MASK and DPCR pointers and the
// unserved-interrupt counter (0x80073640).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Callback table +0x0C: start the manager.
PSX_GAME_ROUTINE(800292A8, 0x30) {
    PSX_GAME_ENTRY(800292A8) {
        PSX_RESUME_AT(800292C8);
        PSX_RESUME_DEFAULT(800292A8);
    }
    PSX_BLOCK(800292A8, 8);
    lui(ctx, V0, 0x8007);                           // 800292A8
    lw(ctx, V0, V0, 0x3630);                        // 800292AC the callback table's address
    addiu(ctx, SP, SP, -0x18);                      // 800292B0
    sw(ctx, 0x800292B4u, RA, SP, 0x10);             // 800292B4
    lw(ctx, V0, V0, 0xC);                           // 800292B8
    nop(ctx);                                       // 800292BC
    {
        const u32 t = jalr(ctx, 0x800292C0u, RA, V0);// 800292C0
        nop(ctx);                                   // 800292C4
        PSX_CALL(t);
    }
PSX_LABEL(800292C8):
    PSX_BLOCK(800292C8, 4);
    lw(ctx, RA, SP, 0x10);                          // 800292C8
    addiu(ctx, SP, SP, 0x18);                       // 800292CC
    {
        const u32 t = jr(ctx, RA);                  // 800292D0
        nop(ctx);                                   // 800292D4
        PSX_JUMP_TO(t);
    }
}

// Callback table +0x08: set the handler of source a0 to a1.
PSX_GAME_ROUTINE(800292D8, 0x30) {
    PSX_GAME_ENTRY(800292D8) {
        PSX_RESUME_AT(800292F8);
        PSX_RESUME_DEFAULT(800292D8);
    }
    PSX_BLOCK(800292D8, 8);
    lui(ctx, V0, 0x8007);                           // 800292D8
    lw(ctx, V0, V0, 0x3630);                        // 800292DC the callback table's address
    addiu(ctx, SP, SP, -0x18);                      // 800292E0
    sw(ctx, 0x800292E4u, RA, SP, 0x10);             // 800292E4
    lw(ctx, V0, V0, 8);                             // 800292E8
    nop(ctx);                                       // 800292EC
    {
        const u32 t = jalr(ctx, 0x800292F0u, RA, V0);// 800292F0
        nop(ctx);                                   // 800292F4
        PSX_CALL(t);
    }
PSX_LABEL(800292F8):
    PSX_BLOCK(800292F8, 4);
    lw(ctx, RA, SP, 0x10);                          // 800292F8
    addiu(ctx, SP, SP, 0x18);                       // 800292FC
    {
        const u32 t = jr(ctx, RA);                  // 80029300
        nop(ctx);                                   // 80029304
        PSX_JUMP_TO(t);
    }
}

// Callback table +0x04: set the routine of DMA channel a0 to a1.
PSX_GAME_ROUTINE(80029308, 0x30) {
    PSX_GAME_ENTRY(80029308) {
        PSX_RESUME_AT(80029328);
        PSX_RESUME_DEFAULT(80029308);
    }
    PSX_BLOCK(80029308, 8);
    lui(ctx, V0, 0x8007);                           // 80029308
    lw(ctx, V0, V0, 0x3630);                        // 8002930C the callback table's address
    addiu(ctx, SP, SP, -0x18);                      // 80029310
    sw(ctx, 0x80029314u, RA, SP, 0x10);             // 80029314
    lw(ctx, V0, V0, 4);                             // 80029318
    nop(ctx);                                       // 8002931C
    {
        const u32 t = jalr(ctx, 0x80029320u, RA, V0);// 80029320
        nop(ctx);                                   // 80029324
        PSX_CALL(t);
    }
PSX_LABEL(80029328):
    PSX_BLOCK(80029328, 4);
    lw(ctx, RA, SP, 0x10);                          // 80029328
    addiu(ctx, SP, SP, 0x18);                       // 8002932C
    {
        const u32 t = jr(ctx, RA);                  // 80029330
        nop(ctx);                                   // 80029334
        PSX_JUMP_TO(t);
    }
}

// Callback table +0x14 for vertical-blank slot 4 with the routine in a0.
PSX_GAME_ALIAS_BODY(80029338, 80029338, 0x34) {
    PSX_GAME_ALIAS_ENTRY(80029338);
    PSX_GAME_ALIAS_ENTRY(80029364);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80029358);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80029338);
        PSX_BODY_ENTRY_AT(80029364);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80029338):
    PSX_BLOCK(80029338, 8);
    lui(ctx, V0, 0x8007);                           // 80029338
    lw(ctx, V0, V0, 0x3630);                        // 8002933C
    addiu(ctx, SP, SP, -0x18);                      // 80029340
    sw(ctx, 0x80029344u, RA, SP, 0x10);             // 80029344
    lw(ctx, V0, V0, 0x14);                          // 80029348
    move(ctx, A1, A0);                              // 8002934C
    {
        const u32 t = jalr(ctx, 0x80029350u, RA, V0);// 80029350
        addiu(ctx, A0, ZERO, 4);                    // 80029354
        PSX_CALL(t);
    }
PSX_LABEL(80029358):
    PSX_BLOCK(80029358, 3);
    lw(ctx, RA, SP, 0x10);                          // 80029358
    nop(ctx);                                       // 8002935C
    addiu(ctx, SP, SP, 0x18);                       // 80029360
PSX_LABEL(80029364):
    PSX_BLOCK(80029364, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80029364 the return instruction
        nop(ctx);                                   // 80029368
        PSX_JUMP_TO(t);
    }
}

// Callback table +0x14: set vertical-blank slot a0 to a1.
PSX_GAME_ROUTINE(8002936C, 0x30) {
    PSX_GAME_ENTRY(8002936C) {
        PSX_RESUME_AT(8002938C);
        PSX_RESUME_DEFAULT(8002936C);
    }
    PSX_BLOCK(8002936C, 8);
    lui(ctx, V0, 0x8007);                           // 8002936C
    lw(ctx, V0, V0, 0x3630);                        // 80029370 the callback table's address
    addiu(ctx, SP, SP, -0x18);                      // 80029374
    sw(ctx, 0x80029378u, RA, SP, 0x10);             // 80029378
    lw(ctx, V0, V0, 0x14);                          // 8002937C
    nop(ctx);                                       // 80029380
    {
        const u32 t = jalr(ctx, 0x80029384u, RA, V0);// 80029384
        nop(ctx);                                   // 80029388
        PSX_CALL(t);
    }
PSX_LABEL(8002938C):
    PSX_BLOCK(8002938C, 4);
    lw(ctx, RA, SP, 0x10);                          // 8002938C
    addiu(ctx, SP, SP, 0x18);                       // 80029390
    {
        const u32 t = jr(ctx, RA);                  // 80029394
        nop(ctx);                                   // 80029398
        PSX_JUMP_TO(t);
    }
}

// Callback table +0x10: stop the manager.
PSX_GAME_ROUTINE(8002939C, 0x30) {
    PSX_GAME_ENTRY(8002939C) {
        PSX_RESUME_AT(800293BC);
        PSX_RESUME_DEFAULT(8002939C);
    }
    PSX_BLOCK(8002939C, 8);
    lui(ctx, V0, 0x8007);                           // 8002939C
    lw(ctx, V0, V0, 0x3630);                        // 800293A0 the callback table's address
    addiu(ctx, SP, SP, -0x18);                      // 800293A4
    sw(ctx, 0x800293A8u, RA, SP, 0x10);             // 800293A8
    lw(ctx, V0, V0, 0x10);                          // 800293AC
    nop(ctx);                                       // 800293B0
    {
        const u32 t = jalr(ctx, 0x800293B4u, RA, V0);// 800293B4
        nop(ctx);                                   // 800293B8
        PSX_CALL(t);
    }
PSX_LABEL(800293BC):
    PSX_BLOCK(800293BC, 4);
    lw(ctx, RA, SP, 0x10);                          // 800293BC
    addiu(ctx, SP, SP, 0x18);                       // 800293C0
    {
        const u32 t = jr(ctx, RA);                  // 800293C4
        nop(ctx);                                   // 800293C8
        PSX_JUMP_TO(t);
    }
}

// Callback table +0x18: restart the manager.
PSX_GAME_ROUTINE(800293CC, 0x30) {
    PSX_GAME_ENTRY(800293CC) {
        PSX_RESUME_AT(800293EC);
        PSX_RESUME_DEFAULT(800293CC);
    }
    PSX_BLOCK(800293CC, 8);
    lui(ctx, V0, 0x8007);                           // 800293CC
    lw(ctx, V0, V0, 0x3630);                        // 800293D0 the callback table's address
    addiu(ctx, SP, SP, -0x18);                      // 800293D4
    sw(ctx, 0x800293D8u, RA, SP, 0x10);             // 800293D8
    lw(ctx, V0, V0, 0x18);                          // 800293DC
    nop(ctx);                                       // 800293E0
    {
        const u32 t = jalr(ctx, 0x800293E4u, RA, V0);// 800293E4
        nop(ctx);                                   // 800293E8
        PSX_CALL(t);
    }
PSX_LABEL(800293EC):
    PSX_BLOCK(800293EC, 4);
    lw(ctx, RA, SP, 0x10);                          // 800293EC
    addiu(ctx, SP, SP, 0x18);                       // 800293F0
    {
        const u32 t = jr(ctx, RA);                  // 800293F4
        nop(ctx);                                   // 800293F8
        PSX_JUMP_TO(t);
    }
}

// The in-dispatch flag.
PSX_GAME_ROUTINE(800293FC, 0x10) {
    PSX_GAME_ENTRY(800293FC) {
        PSX_RESUME_AT(80029408);
        PSX_RESUME_DEFAULT(800293FC);
    }
    PSX_BLOCK(800293FC, 3);
    lui(ctx, V0, 0x8007);                           // 800293FC
    {
        const u32 t = jr(ctx, RA);                  // 80029400
        lhu(ctx, V0, V0, 0x25AA);                   // 80029404
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80029408):
    PSX_BLOCK(80029408, 1);
    nop(ctx);                                       // 80029408
}

// The interrupt mask register's value.
PSX_GAME_ROUTINE(8002940C, 0x18) {
    PSX_GAME_ENTRY(8002940C) {
        PSX_RESUME_DEFAULT(8002940C);
    }
    PSX_BLOCK(8002940C, 6);
    lui(ctx, V0, 0x8007);                           // 8002940C
    lw(ctx, V0, V0, 0x3638);                        // 80029410
    nop(ctx);                                       // 80029414
    lhu(ctx, V0, V0, 0);                            // 80029418
    {
        const u32 t = jr(ctx, RA);                  // 8002941C
        nop(ctx);                                   // 80029420
        PSX_JUMP_TO(t);
    }
}

// Writes the low 16 bits of a0 to the interrupt mask register; v0 = the
// value it held.
PSX_GAME_ROUTINE(80029424, 0x18) {
    PSX_GAME_ENTRY(80029424) {
        PSX_RESUME_DEFAULT(80029424);
    }
    PSX_BLOCK(80029424, 6);
    lui<kLoadWalk>(ctx, V1, 0x8007);                // 80029424
    lw<kLoadWalk>(ctx, V1, V1, 0x3638);             // 80029428
    nop<kLoadWalk>(ctx);                            // 8002942C
    lhu(ctx, V0, V1, 0);                            // 80029430
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 80029434
        sh<kLoadWalk>(ctx, 0x80029438u, A0, V1, 0); // 80029438
        PSX_JUMP_TO(t);
    }
}

// Start-up: masks and acknowledges every source, parks the DMA channels,
// zeroes the state record and saves the register context that the kernel
// resumes at the end of every interrupt exception: the save returns 0 and
// the start-up goes on; a resumption arrives with v0 = 1 and enters the
// dispatcher. Then the context becomes the custom exception exit and the
// vertical-blank and DMA parts are set up. v0 = the state record, or 0 when
// the manager already runs.
PSX_GAME_ALIAS_BODY(8002943C, 8002943C, 0xD8) {
    PSX_GAME_ALIAS_ENTRY(8002943C);
    PSX_GAME_ALIAS_ENTRY(800294A4);
    PSX_GAME_ALIAS_ENTRY(80029504);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002945C);
        PSX_RESUME_AT(8002949C);
        PSX_RESUME_AT(800294AC);
        PSX_RESUME_AT(800294B4);
        PSX_RESUME_AT(800294C8);
        PSX_RESUME_AT(800294D4);
        PSX_RESUME_AT(800294E8);
        PSX_RESUME_AT(800294FC);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002943C);
        PSX_BODY_ENTRY_AT(800294A4);
        PSX_BODY_ENTRY_AT(80029504);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002943C):
    PSX_BLOCK(8002943C, 8);
    addiu(ctx, SP, SP, -0x18);                      // 8002943C
    sw(ctx, 0x80029440u, S0, SP, 0x10);             // 80029440
    sw(ctx, 0x80029444u, RA, SP, 0x14);             // 80029444
    lui(ctx, S0, 0x8007);                           // 80029448
    lhu(ctx, V0, S0, 0x25A8);                       // 8002944C started flag
    nop(ctx);                                       // 80029450
    {
        const bool t = bne(ctx, V0, ZERO);          // 80029454
        move(ctx, V0, ZERO);                        // 80029458
        PSX_BRANCH(t, 80029504, 0x8002945Cu);
    }
PSX_LABEL(8002945C):
    PSX_BLOCK(8002945C, 16);
    lui(ctx, V0, 0x8007);                           // 8002945C
    lw(ctx, V0, V0, 0x3638);                        // 80029460 I_MASK
    lui(ctx, V1, 0x8007);                           // 80029464
    lw(ctx, V1, V1, 0x3634);                        // 80029468 I_STAT
    sh(ctx, 0x8002946Cu, ZERO, V0, 0);              // 8002946C
    lhu(ctx, V0, V0, 0);                            // 80029470
    lui(ctx, A0, 0x8007);                           // 80029474
    sh(ctx, 0x80029478u, V0, V1, 0);                // 80029478 acknowledge every source
    lui(ctx, V0, 0x8007);                           // 8002947C
    lw(ctx, V0, V0, 0x363C);                        // 80029480 DPCR
    lui(ctx, V1, 0x3333);                           // 80029484
    ori(ctx, V1, V1, 0x3333);                       // 80029488
    sw(ctx, 0x8002948Cu, V1, V0, 0);                // 8002948C priority 3, every channel disabled
    addiu(ctx, A0, A0, 0x25A8);                     // 80029490
    jal(ctx, 0x80029494u);                          // 80029494 zero the state record
    addiu(ctx, A1, ZERO, 0x41A);                    // 80029498
    PSX_CALL(0x80029944u);
PSX_LABEL(8002949C):
    PSX_BLOCK(8002949C, 2);
    jal(ctx, 0x8002949Cu);                          // 8002949C save the context
    addiu(ctx, A0, S0, 0x25E0);                     // 800294A0
    PSX_CALL(0x80029968u);
PSX_LABEL(800294A4):
    PSX_BLOCK(800294A4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800294A4 0: the save's own return
        nop(ctx);                                   // 800294A8
        PSX_BRANCH(t, 800294B4, 0x800294ACu);
    }
PSX_LABEL(800294AC):
    PSX_BLOCK(800294AC, 2);
    jal(ctx, 0x800294ACu);                          // 800294AC resumed by the kernel: dispatch (no return)
    nop(ctx);                                       // 800294B0
    PSX_CALL(0x80029514u);
PSX_LABEL(800294B4):
    PSX_BLOCK(800294B4, 5);
    lui(ctx, V0, 0x8007);                           // 800294B4
    addiu(ctx, V0, V0, 0x35C0);                     // 800294B8
    sw(ctx, 0x800294BCu, V0, S0, 0x25E4);           // 800294BC the context's sp: the interrupt stack
    jal(ctx, 0x800294C0u);                          // 800294C0 B(19h)
    addiu(ctx, A0, S0, 0x25E0);                     // 800294C4
    PSX_CALL(0x80029A28u);
PSX_LABEL(800294C8):
    PSX_BLOCK(800294C8, 3);
    addiu(ctx, V0, ZERO, 1);                        // 800294C8
    jal(ctx, 0x800294CCu);                          // 800294CC vertical-blank set-up
    sh(ctx, 0x800294D0u, V0, S0, 0x25A8);           // 800294D0 started
    PSX_CALL(0x80029A38u);
PSX_LABEL(800294D4):
    PSX_BLOCK(800294D4, 5);
    lui(ctx, V1, 0x8007);                           // 800294D4
    lw(ctx, V1, V1, 0x3630);                        // 800294D8
    nop(ctx);                                       // 800294DC
    jal(ctx, 0x800294E0u);                          // 800294E0 DMA set-up
    sw(ctx, 0x800294E4u, V0, V1, 0x14);             // 800294E4
    PSX_CALL(0x80029B58u);
PSX_LABEL(800294E8):
    PSX_BLOCK(800294E8, 5);
    lui(ctx, V1, 0x8007);                           // 800294E8
    lw(ctx, V1, V1, 0x3630);                        // 800294EC
    nop(ctx);                                       // 800294F0
    jal(ctx, 0x800294F4u);                          // 800294F4 A(72h)
    sw(ctx, 0x800294F8u, V0, V1, 4);                // 800294F8
    PSX_CALL(0x800299F0u);
PSX_LABEL(800294FC):
    PSX_BLOCK(800294FC, 2);
    jal(ctx, 0x800294FCu);                          // 800294FC leave the critical section
    addiu(ctx, V0, S0, 0x25A8);                     // 80029500
    PSX_CALL(0x80028FD8u);
PSX_LABEL(80029504):
    PSX_BLOCK(80029504, 4);
    lw(ctx, RA, SP, 0x14);                          // 80029504
    lw(ctx, S0, SP, 0x10);                          // 80029508
    {
        const u32 t = jr(ctx, RA);                  // 8002950C
        addiu(ctx, SP, SP, 0x18);                   // 80029510
        PSX_JUMP_TO(t);
    }
}

// Dispatcher, entered through the resumed context on the interrupt stack:
// serves every pending source that is enabled in the manager, in ascending
// order pass after pass (each acknowledged before its handler runs), counts
// exits that leave an unmasked source pending, and leaves the exception
// through B(17h).
PSX_GAME_ALIAS_BODY(80029514, 80029514, 0x1D0) {
    PSX_GAME_ALIAS_ENTRY(80029514);
    PSX_GAME_ALIAS_ENTRY(800295A8);
    PSX_GAME_ALIAS_ENTRY(800295B4);
    PSX_GAME_ALIAS_ENTRY(800295C8);
    PSX_GAME_ALIAS_ENTRY(800295F0);
    PSX_GAME_ALIAS_ENTRY(80029604);
    PSX_GAME_ALIAS_ENTRY(80029634);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80029548);
        PSX_RESUME_AT(80029564);
        PSX_RESUME_AT(8002956C);
        PSX_RESUME_AT(80029570);
        PSX_RESUME_AT(800295A0);
        PSX_RESUME_AT(800295C0);
        PSX_RESUME_AT(800295E4);
        PSX_RESUME_AT(80029630);
        PSX_RESUME_AT(8002965C);
        PSX_RESUME_AT(80029664);
        PSX_RESUME_AT(8002967C);
        PSX_RESUME_AT(800296A0);
        PSX_RESUME_AT(800296C4);
        PSX_RESUME_AT(800296C8);
        PSX_RESUME_AT(800296D0);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80029514);
        PSX_BODY_ENTRY_AT(800295A8);
        PSX_BODY_ENTRY_AT(800295B4);
        PSX_BODY_ENTRY_AT(800295C8);
        PSX_BODY_ENTRY_AT(800295F0);
        PSX_BODY_ENTRY_AT(80029604);
        PSX_BODY_ENTRY_AT(80029634);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80029514):
    PSX_BLOCK(80029514, 13);
    addiu(ctx, SP, SP, -0x28);                      // 80029514
    sw(ctx, 0x80029518u, S0, SP, 0x10);             // 80029518
    sw(ctx, 0x8002951Cu, S1, SP, 0x14);             // 8002951C
    sw(ctx, 0x80029520u, S2, SP, 0x18);             // 80029520
    sw(ctx, 0x80029524u, S3, SP, 0x1C);             // 80029524
    sw(ctx, 0x80029528u, S4, SP, 0x20);             // 80029528
    sw(ctx, 0x8002952Cu, RA, SP, 0x24);             // 8002952C
    lui(ctx, S0, 0x8007);                           // 80029530
    addiu(ctx, S0, S0, 0x25A8);                     // 80029534
    lhu(ctx, V0, S0, 0);                            // 80029538 started flag
    nop<kLoadWalk>(ctx);                            // 8002953C
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO); // 80029540
        addiu(ctx, V0, ZERO, 1);                    // 80029544
        PSX_BRANCH(t, 80029570, 0x80029548u);
    }
PSX_LABEL(80029548):
    PSX_BLOCK(80029548, 7);
    lui(ctx, V0, 0x8007);                           // 80029548 not started: one line, then leave
    lw(ctx, V0, V0, 0x3634);                        // 8002954C
    nop(ctx);                                       // 80029550
    lhu(ctx, A1, V0, 0);                            // 80029554
    lui(ctx, A0, 0x8008);                           // 80029558
    jal(ctx, 0x8002955Cu);                          // 8002955C
    addiu(ctx, A0, A0, -0x50E4);                    // 80029560 0x8007AF1C
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80029564):
    PSX_BLOCK(80029564, 2);
    jal(ctx, 0x80029564u);                          // 80029564 B(17h)
    nop(ctx);                                       // 80029568
    PSX_CALL(0x80029A08u);
PSX_LABEL(8002956C):
    PSX_BLOCK(8002956C, 1);
    nop(ctx);                                       // 8002956C
PSX_LABEL(80029570):
    PSX_BLOCK(80029570, 12);
    sh(ctx, 0x80029570u, V0, S0, 2);                // 80029570 in dispatch
    lui(ctx, V0, 0x8007);                           // 80029574
    lw(ctx, V0, V0, 0x3634);                        // 80029578
    lui<kLoadWalk>(ctx, V1, 0x8007);                // 8002957C
    lw<kLoadWalk>(ctx, V1, V1, 0x3638);             // 80029580
    lhu(ctx, A0, V0, 0);                            // 80029584 I_STAT
    lhu(ctx, A1, V1, 0);                            // 80029588 I_MASK
    lhu<kLoadWalk>(ctx, V0, S0, 0x30);              // 8002958C enabled mask
    and_<kLoadWalk>(ctx, V1, A1, V0);               // 80029590
    and_<kLoadWalk>(ctx, S1, V1, A0);               // 80029594 pending
    {
        const bool t = beq<kLoadWalk>(ctx, S1, ZERO); // 80029598
        nop<kLoadWalk>(ctx);                        // 8002959C
        PSX_BRANCH(t, 80029634, 0x800295A0u);
    }
PSX_LABEL(800295A0):
    PSX_BLOCK(800295A0, 2);
    nop<kLoadWalk>(ctx);                            // 800295A0
    nop(ctx);                                       // 800295A4
PSX_LABEL(800295A8):
    PSX_BLOCK(800295A8, 3);
    move(ctx, S2, ZERO);                            // 800295A8 a pass: n = 0
    addiu(ctx, S3, S0, 4);                          // 800295AC handler n
    addiu(ctx, S4, ZERO, 1);                        // 800295B0 1 << n
PSX_LABEL(800295B4):
    PSX_BLOCK(800295B4, 3);
    slti(ctx, V0, S2, 0xB);                         // 800295B4
    {
        const bool t = beq(ctx, V0, ZERO);          // 800295B8 n = 11
        andi(ctx, V1, S1, 0x1);                     // 800295BC
        PSX_BRANCH(t, 80029604, 0x800295C0u);
    }
PSX_LABEL(800295C0):
    PSX_BLOCK(800295C0, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 800295C0
        nop(ctx);                                   // 800295C4
        PSX_BRANCH(t, 800295F0, 0x800295C8u);
    }
PSX_LABEL(800295C8):
    PSX_BLOCK(800295C8, 7);
    lw(ctx, T0, S3, 0);                             // 800295C8
    lui<kLoadWalk>(ctx, V0, 0x8007);                // 800295CC
    lw<kLoadWalk>(ctx, V0, V0, 0x3634);             // 800295D0
    nor<kLoadWalk>(ctx, V1, ZERO, S4);              // 800295D4
    sh<kLoadWalk>(ctx, 0x800295D8u, V1, V0, 0);     // 800295D8 acknowledge source n alone
    {
        const bool t = beq(ctx, T0, ZERO);          // 800295DC
        nop(ctx);                                   // 800295E0
        PSX_BRANCH(t, 800295F0, 0x800295E4u);
    }
PSX_LABEL(800295E4):
    PSX_BLOCK(800295E4, 3);
    nop(ctx);                                       // 800295E4
    {
        const u32 t = jalr(ctx, 0x800295E8u, RA, T0);// 800295E8
        nop(ctx);                                   // 800295EC
        PSX_CALL(t);
    }
PSX_LABEL(800295F0):
    PSX_BLOCK(800295F0, 5);
    srl<kLoadWalk>(ctx, S1, S1, 1);                 // 800295F0
    sll(ctx, S4, S4, 1);                            // 800295F4
    addiu(ctx, S2, S2, 1);                          // 800295F8
    {
        const bool t = bne(ctx, S1, ZERO);          // 800295FC until no bit is left
        addiu(ctx, S3, S3, 4);                      // 80029600
        PSX_BRANCH(t, 800295B4, 0x80029604u);
    }
PSX_LABEL(80029604):
    PSX_BLOCK(80029604, 11);
    lui(ctx, V0, 0x8007);                           // 80029604 pending again?
    lw(ctx, V0, V0, 0x3634);                        // 80029608
    lui<kLoadWalk>(ctx, V1, 0x8007);                // 8002960C
    lw<kLoadWalk>(ctx, V1, V1, 0x3638);             // 80029610
    lhu(ctx, A0, V0, 0);                            // 80029614
    lhu(ctx, A1, V1, 0);                            // 80029618
    lhu<kLoadWalk>(ctx, V0, S0, 0x30);              // 8002961C
    and_<kLoadWalk>(ctx, V1, A1, V0);               // 80029620
    and_<kLoadWalk>(ctx, S1, V1, A0);               // 80029624
    {
        const bool t = bne<kLoadWalk>(ctx, S1, ZERO); // 80029628
        nop<kLoadWalk>(ctx);                        // 8002962C
        PSX_BRANCH(t, 800295A8, 0x80029630u);
    }
PSX_LABEL(80029630):
    PSX_BLOCK(80029630, 1);
    nop<kLoadWalk>(ctx);                            // 80029630
PSX_LABEL(80029634):
    PSX_BLOCK(80029634, 10);
    lui(ctx, V0, 0x8007);                           // 80029634 tail
    lw(ctx, V0, V0, 0x3634);                        // 80029638
    lui<kLoadWalk>(ctx, V1, 0x8007);                // 8002963C
    lw<kLoadWalk>(ctx, V1, V1, 0x3638);             // 80029640
    lhu(ctx, V0, V0, 0);                            // 80029644
    lhu(ctx, V1, V1, 0);                            // 80029648
    nop<kLoadWalk>(ctx);                            // 8002964C
    and_<kLoadWalk>(ctx, V0, V0, V1);               // 80029650
    {
        const bool t = bne(ctx, V0, ZERO);          // 80029654
        lui(ctx, V1, 0x8007);                       // 80029658
        PSX_BRANCH(t, 80029664, 0x8002965Cu);
    }
PSX_LABEL(8002965C):
    PSX_BLOCK(8002965C, 2);
    j(ctx);                                         // 8002965C
    sw(ctx, 0x80029660u, ZERO, V1, 0x3640);         // 80029660 nothing left: the count restarts
    PSX_GOTO(800296C4);
PSX_LABEL(80029664):
    PSX_BLOCK(80029664, 6);
    lw(ctx, V0, V1, 0x3640);                        // 80029664
    nop(ctx);                                       // 80029668
    addiu(ctx, A0, V0, 1);                          // 8002966C
    slti(ctx, V0, V0, 0x801);                       // 80029670
    {
        const bool t = bne(ctx, V0, ZERO);          // 80029674
        sw(ctx, 0x80029678u, A0, V1, 0x3640);       // 80029678
        PSX_BRANCH(t, 800296C4, 0x8002967Cu);
    }
PSX_LABEL(8002967C):
    PSX_BLOCK(8002967C, 9);
    lui(ctx, V0, 0x8007);                           // 8002967C the 2,050th such exit
    lw(ctx, V0, V0, 0x3634);                        // 80029680
    lui(ctx, V1, 0x8007);                           // 80029684
    lw(ctx, V1, V1, 0x3638);                        // 80029688
    lhu(ctx, A1, V0, 0);                            // 8002968C
    lhu(ctx, A2, V1, 0);                            // 80029690
    lui(ctx, A0, 0x8008);                           // 80029694
    jal(ctx, 0x80029698u);                          // 80029698
    addiu(ctx, A0, A0, -0x50C8);                    // 8002969C 0x8007AF38
    PSX_CALL(0x8002797Cu);
PSX_LABEL(800296A0):
    PSX_BLOCK(800296A0, 9);
    lui(ctx, AT, 0x8007);                           // 800296A0
    sw(ctx, 0x800296A4u, ZERO, AT, 0x3640);         // 800296A4
    lui(ctx, V0, 0x8007);                           // 800296A8
    lw(ctx, V0, V0, 0x3634);                        // 800296AC
    nop(ctx);                                       // 800296B0
    sh(ctx, 0x800296B4u, ZERO, V0, 0);              // 800296B4 acknowledge every source
    nop(ctx);                                       // 800296B8
    nop(ctx);                                       // 800296BC
    nop(ctx);                                       // 800296C0
PSX_LABEL(800296C4):
    PSX_BLOCK(800296C4, 1);
    sh(ctx, 0x800296C4u, ZERO, S0, 2);              // 800296C4 out of dispatch
PSX_LABEL(800296C8):
    PSX_BLOCK(800296C8, 2);
    jal(ctx, 0x800296C8u);                          // 800296C8 B(17h)
    nop(ctx);                                       // 800296CC
    PSX_CALL(0x80029A08u);
PSX_LABEL(800296D0):
    PSX_BLOCK(800296D0, 2);
    j(ctx);                                         // 800296D0
    nop(ctx);                                       // 800296D4
    PSX_GOTO(800296C8);
}

// Set handler: a0 = source, a1 = routine or 0; v0 = the previous routine.
// Holds the interrupt mask at 0 while the table, the enabled mask and the
// kernel's settings for the vertical blank and root counters change. A
// source above 10 has no entry: nothing is stored and v0 = 0.
PSX_GAME_ROUTINE(800296E4, 0x148) {
    PSX_GAME_ENTRY(800296E4) {
        PSX_RESUME_AT(80029714);
        PSX_RESUME_AT(80029730);
        PSX_RESUME_AT(80029740);
        PSX_RESUME_AT(80029778);
        PSX_RESUME_AT(80029788);
        PSX_RESUME_AT(80029798);
        PSX_RESUME_AT(800297A4);
        PSX_RESUME_AT(800297AC);
        PSX_RESUME_AT(800297B8);
        PSX_RESUME_AT(800297C0);
        PSX_RESUME_AT(800297D0);
        PSX_RESUME_AT(800297DC);
        PSX_RESUME_AT(800297EC);
        PSX_RESUME_DEFAULT(800296E4);
    }
    PSX_BLOCK(800296E4, 12);
    addiu(ctx, SP, SP, -0x28);                      // 800296E4
    sw(ctx, 0x800296E8u, S0, SP, 0x10);             // 800296E8
    sw(ctx, 0x800296ECu, S1, SP, 0x14);             // 800296EC
    sw(ctx, 0x800296F0u, S2, SP, 0x18);             // 800296F0
    sw(ctx, 0x800296F4u, S3, SP, 0x1C);             // 800296F4
    sw(ctx, 0x800296F8u, S4, SP, 0x20);             // 800296F8
    sw(ctx, 0x800296FCu, RA, SP, 0x24);             // 800296FC
    move(ctx, S0, A0);                              // 80029700
    move(ctx, S1, A1);                              // 80029704
    sltiu(ctx, V0, A0, 0xB);                        // 80029708
    {
        const bool t = beq(ctx, V0, ZERO);          // 8002970C
        move(ctx, S2, ZERO);                        // 80029710
        PSX_BRANCH(t, 800297EC, 0x80029714u);
    }
PSX_LABEL(80029714):
    PSX_BLOCK(80029714, 7);
    sll(ctx, V0, S0, 2);                            // 80029714
    lui(ctx, V1, 0x8007);                           // 80029718
    addu(ctx, V1, V1, V0);                          // 8002971C
    lw(ctx, S2, V1, 0x25AC);                        // 80029720 old routine
    nop(ctx);                                       // 80029724
    {
        const bool t = beq(ctx, S1, S2);            // 80029728
        lui(ctx, V0, 0x8007);                       // 8002972C
        PSX_BRANCH(t, 800297EC, 0x80029730u);
    }
PSX_LABEL(80029730):
    PSX_BLOCK(80029730, 4);
    lhu(ctx, V0, V0, 0x25A8);                       // 80029730
    nop(ctx);                                       // 80029734
    {
        const bool t = beq(ctx, V0, ZERO);          // 80029738 not started
        lui(ctx, V0, 0x8007);                       // 8002973C
        PSX_BRANCH(t, 800297EC, 0x80029740u);
    }
PSX_LABEL(80029740):
    PSX_BLOCK(80029740, 14);
    lw(ctx, V0, V0, 0x3638);                        // 80029740
    nop(ctx);                                       // 80029744
    lhu(ctx, S3, V0, 0);                            // 80029748 m
    sh(ctx, 0x8002974Cu, ZERO, V0, 0);              // 8002974C I_MASK = 0
    addiu(ctx, V1, ZERO, 1);                        // 80029750
    sllv(ctx, V1, V1, S0);                          // 80029754
    lui(ctx, A0, 0x8007);                           // 80029758
    lhu(ctx, A1, A0, 0x25D8);                       // 8002975C enabled mask
    sll(ctx, V0, S0, 2);                            // 80029760
    lui(ctx, AT, 0x8007);                           // 80029764
    addu(ctx, AT, AT, V0);                          // 80029768
    sw(ctx, 0x8002976Cu, S1, AT, 0x25AC);           // 8002976C entry n
    {
        const bool t = beq(ctx, S1, ZERO);          // 80029770
        nor(ctx, T0, ZERO, V1);                     // 80029774
        PSX_BRANCH(t, 80029788, 0x80029778u);
    }
PSX_LABEL(80029778):
    PSX_BLOCK(80029778, 4);
    or_(ctx, A1, A1, V1);                           // 80029778
    or_(ctx, S3, S3, V1);                           // 8002977C
    j(ctx);                                         // 80029780
    addiu(ctx, S4, ZERO, 0);                        // 80029784
    PSX_GOTO(80029798);
PSX_LABEL(80029788):
    PSX_BLOCK(80029788, 4);
    and_(ctx, A1, A1, T0);                          // 80029788
    and_(ctx, S3, S3, T0);                          // 8002978C
    addiu(ctx, S4, ZERO, 1);                        // 80029790
    nop(ctx);                                       // 80029794
PSX_LABEL(80029798):
    PSX_BLOCK(80029798, 3);
    sh(ctx, 0x80029798u, A1, A0, 0x25D8);           // 80029798
    {
        const bool t = bne(ctx, S0, ZERO);          // 8002979C
        nop(ctx);                                   // 800297A0
        PSX_BRANCH(t, 800297C0, 0x800297A4u);
    }
PSX_LABEL(800297A4):
    PSX_BLOCK(800297A4, 2);
    jal(ctx, 0x800297A4u);                          // 800297A4 B(5Bh)(flag)
    move(ctx, A0, S4);                              // 800297A8
    PSX_CALL(0x80029288u);
PSX_LABEL(800297AC):
    PSX_BLOCK(800297AC, 3);
    addiu(ctx, A0, ZERO, 3);                        // 800297AC
    jal(ctx, 0x800297B0u);                          // 800297B0 C(0Ah)(3, flag)
    move(ctx, A1, S4);                              // 800297B4
    PSX_CALL(0x80029298u);
PSX_LABEL(800297B8):
    PSX_BLOCK(800297B8, 2);
    j(ctx);                                         // 800297B8
    nop(ctx);                                       // 800297BC
    PSX_GOTO(800297DC);
PSX_LABEL(800297C0):
    PSX_BLOCK(800297C0, 4);
    addiu(ctx, V0, S0, -4);                         // 800297C0
    sltiu(ctx, V0, V0, 3);                          // 800297C4
    {
        const bool t = beq(ctx, V0, ZERO);          // 800297C8 only sources 4 to 6
        nop(ctx);                                   // 800297CC
        PSX_BRANCH(t, 800297DC, 0x800297D0u);
    }
PSX_LABEL(800297D0):
    PSX_BLOCK(800297D0, 3);
    addiu(ctx, A0, S0, -4);                         // 800297D0
    jal(ctx, 0x800297D4u);                          // 800297D4 C(0Ah)(counter, flag)
    move(ctx, A1, S4);                              // 800297D8
    PSX_CALL(0x80029298u);
PSX_LABEL(800297DC):
    PSX_BLOCK(800297DC, 4);
    lui(ctx, V0, 0x8007);                           // 800297DC
    lw(ctx, V0, V0, 0x3638);                        // 800297E0
    nop(ctx);                                       // 800297E4
    sh(ctx, 0x800297E8u, S3, V0, 0);                // 800297E8 I_MASK = m
PSX_LABEL(800297EC):
    PSX_BLOCK(800297EC, 9);
    move(ctx, V0, S2);                              // 800297EC
    lw(ctx, RA, SP, 0x24);                          // 800297F0
    lw(ctx, S4, SP, 0x20);                          // 800297F4
    lw(ctx, S3, SP, 0x1C);                          // 800297F8
    lw(ctx, S2, SP, 0x18);                          // 800297FC
    lw(ctx, S1, SP, 0x14);                          // 80029800
    lw(ctx, S0, SP, 0x10);                          // 80029804
    {
        const u32 t = jr(ctx, RA);                  // 80029808
        addiu(ctx, SP, SP, 0x28);                   // 8002980C
        PSX_JUMP_TO(t);
    }
}

// Stop: masks every source, disables the DMA channels (keeping their
// priorities), gives the kernel its default exception exit back and keeps
// the critical section entered; v0 = the state record, or 0 when the
// manager was not running.
PSX_GAME_ROUTINE(8002982C, 0xA0) {
    PSX_GAME_ENTRY(8002982C) {
        PSX_RESUME_AT(8002984C);
        PSX_RESUME_AT(80029854);
        PSX_RESUME_AT(800298B4);
        PSX_RESUME_AT(800298BC);
        PSX_RESUME_DEFAULT(8002982C);
    }
    PSX_BLOCK(8002982C, 8);
    addiu(ctx, SP, SP, -0x18);                      // 8002982C
    sw(ctx, 0x80029830u, S0, SP, 0x10);             // 80029830
    sw(ctx, 0x80029834u, RA, SP, 0x14);             // 80029834
    lui(ctx, S0, 0x8007);                           // 80029838
    lhu(ctx, V0, S0, 0x25A8);                       // 8002983C
    nop(ctx);                                       // 80029840
    {
        const bool t = beq(ctx, V0, ZERO);          // 80029844
        move(ctx, V0, ZERO);                        // 80029848
        PSX_BRANCH(t, 800298BC, 0x8002984Cu);
    }
PSX_LABEL(8002984C):
    PSX_BLOCK(8002984C, 2);
    jal(ctx, 0x8002984Cu);                          // 8002984C enter the critical section
    nop(ctx);                                       // 80029850
    PSX_CALL(0x80028FC8u);
PSX_LABEL(80029854):
    PSX_BLOCK(80029854, 24);
    lui(ctx, V0, 0x8007);                           // 80029854
    lw(ctx, V0, V0, 0x3638);                        // 80029858
    nop(ctx);                                       // 8002985C
    lhu(ctx, V1, V0, 0);                            // 80029860
    nop(ctx);                                       // 80029864
    sh(ctx, 0x80029868u, V1, S0, 0x25DA);           // 80029868 saved I_MASK
    lui(ctx, A0, 0x8007);                           // 8002986C
    lw(ctx, A0, A0, 0x363C);                        // 80029870
    nop(ctx);                                       // 80029874
    lw(ctx, V1, A0, 0);                             // 80029878
    nop(ctx);                                       // 8002987C
    sw(ctx, 0x80029880u, V1, S0, 0x25DC);           // 80029880 saved DPCR
    sh(ctx, 0x80029884u, ZERO, V0, 0);              // 80029884
    lhu(ctx, V1, V0, 0);                            // 80029888
    lui(ctx, A1, 0x8007);                           // 8002988C
    lw(ctx, A1, A1, 0x3634);                        // 80029890
    nop(ctx);                                       // 80029894
    sh(ctx, 0x80029898u, V1, A1, 0);                // 80029898 I_STAT = the mask read back (0)
    lw(ctx, V1, A0, 0);                             // 8002989C
    lui(ctx, V0, 0x7777);                           // 800298A0
    ori(ctx, V0, V0, 0x7777);                       // 800298A4
    and_(ctx, V1, V1, V0);                          // 800298A8
    jal(ctx, 0x800298ACu);                          // 800298AC B(18h)
    sw(ctx, 0x800298B0u, V1, A0, 0);                // 800298B0 DPCR without the enables
    PSX_CALL(0x80029A18u);
PSX_LABEL(800298B4):
    PSX_BLOCK(800298B4, 2);
    sh(ctx, 0x800298B4u, ZERO, S0, 0x25A8);         // 800298B4
    addiu(ctx, V0, S0, 0x25A8);                     // 800298B8
PSX_LABEL(800298BC):
    PSX_BLOCK(800298BC, 4);
    lw(ctx, RA, SP, 0x14);                          // 800298BC
    lw(ctx, S0, SP, 0x10);                          // 800298C0
    {
        const u32 t = jr(ctx, RA);                  // 800298C4
        addiu(ctx, SP, SP, 0x18);                   // 800298C8
        PSX_JUMP_TO(t);
    }
}

// Restart: the saved context becomes the exception exit again, the saved
// mask and DMA control are written back and the critical section is left;
// v0 = the state record, or 0 when the manager runs or was never started
// (no context saved: its ra word is 0).
PSX_GAME_ROUTINE(800298CC, 0x78) {
    PSX_GAME_ENTRY(800298CC) {
        PSX_RESUME_AT(800298EC);
        PSX_RESUME_AT(800298F4);
        PSX_RESUME_AT(800298FC);
        PSX_RESUME_AT(80029930);
        PSX_RESUME_AT(80029934);
        PSX_RESUME_DEFAULT(800298CC);
    }
    PSX_BLOCK(800298CC, 8);
    addiu(ctx, SP, SP, -0x18);                      // 800298CC
    sw(ctx, 0x800298D0u, S0, SP, 0x10);             // 800298D0
    sw(ctx, 0x800298D4u, RA, SP, 0x14);             // 800298D4
    lui(ctx, S0, 0x8007);                           // 800298D8
    lhu(ctx, V0, S0, 0x25A8);                       // 800298DC
    lw(ctx, V1, S0, 0x25E0);                        // 800298E0 the context's ra word
    {
        const bool t = bne(ctx, V0, ZERO);          // 800298E4
        move(ctx, V0, ZERO);                        // 800298E8
        PSX_BRANCH(t, 80029934, 0x800298ECu);
    }
PSX_LABEL(800298EC):
    PSX_BLOCK(800298EC, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 800298EC
        nop(ctx);                                   // 800298F0
        PSX_BRANCH(t, 80029934, 0x800298F4u);
    }
PSX_LABEL(800298F4):
    PSX_BLOCK(800298F4, 2);
    jal(ctx, 0x800298F4u);                          // 800298F4 B(19h)
    addiu(ctx, A0, S0, 0x25E0);                     // 800298F8
    PSX_CALL(0x80029A28u);
PSX_LABEL(800298FC):
    PSX_BLOCK(800298FC, 13);
    addiu(ctx, V0, ZERO, 1);                        // 800298FC
    sh(ctx, 0x80029900u, V0, S0, 0x25A8);           // 80029900
    lui(ctx, V0, 0x8007);                           // 80029904
    lw(ctx, V0, V0, 0x3638);                        // 80029908
    lhu(ctx, V1, S0, 0x25DA);                       // 8002990C
    nop(ctx);                                       // 80029910
    sh(ctx, 0x80029914u, V1, V0, 0);                // 80029914
    lui(ctx, V0, 0x8007);                           // 80029918
    lw(ctx, V0, V0, 0x363C);                        // 8002991C
    lw(ctx, V1, S0, 0x25DC);                        // 80029920
    nop(ctx);                                       // 80029924
    jal(ctx, 0x80029928u);                          // 80029928 leave the critical section
    sw(ctx, 0x8002992Cu, V1, V0, 0);                // 8002992C
    PSX_CALL(0x80028FD8u);
PSX_LABEL(80029930):
    PSX_BLOCK(80029930, 1);
    addiu(ctx, V0, S0, 0x25A8);                     // 80029930
PSX_LABEL(80029934):
    PSX_BLOCK(80029934, 4);
    lw(ctx, RA, SP, 0x14);                          // 80029934
    lw(ctx, S0, SP, 0x10);                          // 80029938
    {
        const u32 t = jr(ctx, RA);                  // 8002993C
        addiu(ctx, SP, SP, 0x18);                   // 80029940
        PSX_JUMP_TO(t);
    }
}

// Zero-fill: a1 words from a0 up; a count of 0 or below stores nothing.
PSX_GAME_ROUTINE(80029944, 0x24) {
    PSX_GAME_ENTRY(80029944) {
        PSX_RESUME_AT(8002994C);
        PSX_RESUME_AT(8002995C);
        PSX_RESUME_AT(80029960);
        PSX_RESUME_DEFAULT(80029944);
    }
    PSX_BLOCK(80029944, 2);
    {
        const bool t = blez(ctx, A1);               // 80029944
        nop(ctx);                                   // 80029948
        PSX_BRANCH(t, 80029960, 0x8002994Cu);
    }
PSX_LABEL(8002994C):
    PSX_BLOCK(8002994C, 4);
    sw(ctx, 0x8002994Cu, ZERO, A0, 0);              // 8002994C
    addiu(ctx, A1, A1, -1);                         // 80029950
    {
        const bool t = bgtz(ctx, A1);               // 80029954
        addiu(ctx, A0, A0, 4);                      // 80029958
        PSX_BRANCH(t, 8002994C, 0x8002995Cu);
    }
PSX_LABEL(8002995C):
    PSX_BLOCK(8002995C, 1);
    nop(ctx);                                       // 8002995C
PSX_LABEL(80029960):
    PSX_BLOCK(80029960, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80029960
        nop(ctx);                                   // 80029964
        PSX_JUMP_TO(t);
    }
}
