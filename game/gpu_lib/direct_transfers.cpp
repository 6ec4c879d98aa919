// Direct VRAM transfers: an image load (0x8002D340), an image store
// (0x8002D42C), a VRAM-to-VRAM move through move_packet (0x8002D518) and a
// list send (0x8002D65C) that bypass the request queue. Each arms the
// library's time-out in place, waits until DMA channel 2 is idle and the GPU
// takes a command word (one time-out check per further pass), registers the
// completion routine 0x8002D758 for channel 2 and calls the port-driver
// routine itself. 0x8002D758 puts the queue step back as channel 2's
// completion routine.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Direct image load: a0 the VRAM rectangle, a1 the pixel words; v0 = 0 once
// started, -1 on a time-out. s0 the rectangle, s1 the pixel address.
PSX_GAME_ROUTINE(8002D340, 0xEC) {
    PSX_GAME_ENTRY(8002D340) {
        PSX_RESUME_AT(8002D368);
        PSX_RESUME_AT(8002D370);
        PSX_RESUME_AT(8002D398);
        PSX_RESUME_AT(8002D3A0);
        PSX_RESUME_AT(8002D3A8);
        PSX_RESUME_AT(8002D3BC);
        PSX_RESUME_AT(8002D3C8);
        PSX_RESUME_AT(8002D3E8);
        PSX_RESUME_AT(8002D3F8);
        PSX_RESUME_AT(8002D414);
        PSX_RESUME_AT(8002D418);
        PSX_RESUME_DEFAULT(8002D340);
    }
    PSX_BLOCK(8002D340, 10);
    addiu(ctx, SP, SP, -32);                        // 8002D340
    sw(ctx, 0x8002D344u, S0, SP, 16);               // 8002D344
    move(ctx, S0, A0);                              // 8002D348 the rectangle
    sw(ctx, 0x8002D34Cu, S1, SP, 20);               // 8002D34C
    move(ctx, S1, A1);                              // 8002D350 the RAM address
    sw(ctx, 0x8002D354u, RA, SP, 24);               // 8002D354
    lui(ctx, A0, 0x8008);                           // 8002D358
    addiu(ctx, A0, A0, -0x4DC4);                    // 8002D35C 0x8007B23C
    jal(ctx, 0x8002D360u);                          // 8002D360 the rectangle check
    move(ctx, A1, S0);                              // 8002D364
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002D368):
    PSX_BLOCK(8002D368, 2);
    jal(ctx, 0x8002D368u);                          // 8002D368 vertical-blank count
    addiu(ctx, A0, ZERO, -1);                       // 8002D36C
    PSX_CALL(0x80029018u);
PSX_LABEL(8002D370):
    PSX_BLOCK(8002D370, 10);
    lui(ctx, V1, 0x8007);                           // 8002D370
    lw(ctx, V1, V1, 0x43B4);                        // 8002D374 dma2_chcr
    addiu(ctx, V0, V0, 240);                        // 8002D378
    lui(ctx, A0, 0x8007);                           // 8002D37C
    sw(ctx, 0x8002D380u, V0, A0, 0x43DC);           // 8002D380 timeout_deadline
    sw(ctx, 0x8002D384u, ZERO, A0, 0x43E0);         // 8002D384 timeout_count
    lw(ctx, V1, V1, 0);                             // 8002D388 channel 2's control
    lui(ctx, T0, 0x0100);                           // 8002D38C busy bit
    j(ctx);                                         // 8002D390 first test without a check
    nop(ctx);                                       // 8002D394
    PSX_GOTO(8002D3BC);
PSX_LABEL(8002D398):
    PSX_BLOCK(8002D398, 2);
    jal(ctx, 0x8002D398u);                          // 8002D398 time-out check
    nop(ctx);                                       // 8002D39C
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002D3A0):
    PSX_BLOCK(8002D3A0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002D3A0 timed out
        addiu(ctx, V0, ZERO, -1);                   // 8002D3A4
        PSX_BRANCH(t, 8002D418, 0x8002D3A8u);
    }
PSX_LABEL(8002D3A8):
    PSX_BLOCK(8002D3A8, 5);
    lui(ctx, V1, 0x8007);                           // 8002D3A8
    lw(ctx, V1, V1, 0x43B4);                        // 8002D3AC dma2_chcr
    lui(ctx, T0, 0x0100);                           // 8002D3B0
    lw(ctx, V1, V1, 0);                             // 8002D3B4 channel 2's control
    nop(ctx);                                       // 8002D3B8
PSX_LABEL(8002D3BC):
    PSX_BLOCK(8002D3BC, 3);
    {
        and_(ctx, V0, V1, T0);                      // 8002D3BC
        const bool t = bne(ctx, V0, ZERO);          // 8002D3C0 channel 2 busy
        nop(ctx);                                   // 8002D3C4
        PSX_BRANCH(t, 8002D398, 0x8002D3C8u);
    }
PSX_LABEL(8002D3C8):
    PSX_BLOCK(8002D3C8, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002D3C8
        lw(ctx, V0, V0, 0x43A8);                    // 8002D3CC gp1_port
        lui(ctx, V1, 0x0400);                       // 8002D3D0
        lw(ctx, V0, V0, 0);                         // 8002D3D4 GPUSTAT
        nop(ctx);                                   // 8002D3D8
        and_(ctx, V0, V0, V1);                      // 8002D3DC
        const bool t = beq(ctx, V0, ZERO);          // 8002D3E0 no command word taken yet
        nop(ctx);                                   // 8002D3E4
        PSX_BRANCH(t, 8002D398, 0x8002D3E8u);
    }
PSX_LABEL(8002D3E8):
    PSX_BLOCK(8002D3E8, 4);
    lui(ctx, A1, 0x8003);                           // 8002D3E8
    addiu(ctx, A1, A1, -0x28A8);                    // 8002D3EC 0x8002D758
    jal(ctx, 0x8002D3F0u);                          // 8002D3F0 channel 2's completion routine
    addiu(ctx, A0, ZERO, 2);                        // 8002D3F4
    PSX_CALL(0x80029308u);
PSX_LABEL(8002D3F8):
    PSX_BLOCK(8002D3F8, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002D3F8
        lw(ctx, V0, V0, 0x4298);                    // 8002D3FC driver_ops
        move(ctx, A0, S0);                          // 8002D400
        lw(ctx, V0, V0, 0x20);                      // 8002D404 load_image
        move(ctx, A1, S1);                          // 8002D408
        const u32 t = jalr(ctx, 0x8002D40Cu, RA, V0);// 8002D40C
        nop(ctx);                                   // 8002D410
        PSX_CALL(t);
    }
PSX_LABEL(8002D414):
    PSX_BLOCK(8002D414, 1);
    move(ctx, V0, ZERO);                            // 8002D414 the driver's result is dropped
PSX_LABEL(8002D418):
    PSX_BLOCK(8002D418, 5);
    {
        lw(ctx, RA, SP, 24);                        // 8002D418
        lw(ctx, S1, SP, 20);                        // 8002D41C
        lw(ctx, S0, SP, 16);                        // 8002D420
        const u32 t = jr(ctx, RA);                  // 8002D424
        addiu(ctx, SP, SP, 32);                     // 8002D428
        PSX_JUMP_TO(t);
    }
}

// Direct image store: a0 the VRAM rectangle, a1 the destination; as the load.
PSX_GAME_ROUTINE(8002D42C, 0xEC) {
    PSX_GAME_ENTRY(8002D42C) {
        PSX_RESUME_AT(8002D454);
        PSX_RESUME_AT(8002D45C);
        PSX_RESUME_AT(8002D484);
        PSX_RESUME_AT(8002D48C);
        PSX_RESUME_AT(8002D494);
        PSX_RESUME_AT(8002D4A8);
        PSX_RESUME_AT(8002D4B4);
        PSX_RESUME_AT(8002D4D4);
        PSX_RESUME_AT(8002D4E4);
        PSX_RESUME_AT(8002D500);
        PSX_RESUME_AT(8002D504);
        PSX_RESUME_DEFAULT(8002D42C);
    }
    PSX_BLOCK(8002D42C, 10);
    addiu(ctx, SP, SP, -32);                        // 8002D42C
    sw(ctx, 0x8002D430u, S0, SP, 16);               // 8002D430
    move(ctx, S0, A0);                              // 8002D434 the rectangle
    sw(ctx, 0x8002D438u, S1, SP, 20);               // 8002D438
    move(ctx, S1, A1);                              // 8002D43C the RAM address
    sw(ctx, 0x8002D440u, RA, SP, 24);               // 8002D440
    lui(ctx, A0, 0x8008);                           // 8002D444
    addiu(ctx, A0, A0, -0x4EA0);                    // 8002D448 0x8007B160
    jal(ctx, 0x8002D44Cu);                          // 8002D44C the rectangle check
    move(ctx, A1, S0);                              // 8002D450
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002D454):
    PSX_BLOCK(8002D454, 2);
    jal(ctx, 0x8002D454u);                          // 8002D454 vertical-blank count
    addiu(ctx, A0, ZERO, -1);                       // 8002D458
    PSX_CALL(0x80029018u);
PSX_LABEL(8002D45C):
    PSX_BLOCK(8002D45C, 10);
    lui(ctx, V1, 0x8007);                           // 8002D45C
    lw(ctx, V1, V1, 0x43B4);                        // 8002D460 dma2_chcr
    addiu(ctx, V0, V0, 240);                        // 8002D464
    lui(ctx, A0, 0x8007);                           // 8002D468
    sw(ctx, 0x8002D46Cu, V0, A0, 0x43DC);           // 8002D46C timeout_deadline
    sw(ctx, 0x8002D470u, ZERO, A0, 0x43E0);         // 8002D470 timeout_count
    lw(ctx, V1, V1, 0);                             // 8002D474 channel 2's control
    lui(ctx, T0, 0x0100);                           // 8002D478 busy bit
    j(ctx);                                         // 8002D47C first test without a check
    nop(ctx);                                       // 8002D480
    PSX_GOTO(8002D4A8);
PSX_LABEL(8002D484):
    PSX_BLOCK(8002D484, 2);
    jal(ctx, 0x8002D484u);                          // 8002D484 time-out check
    nop(ctx);                                       // 8002D488
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002D48C):
    PSX_BLOCK(8002D48C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002D48C timed out
        addiu(ctx, V0, ZERO, -1);                   // 8002D490
        PSX_BRANCH(t, 8002D504, 0x8002D494u);
    }
PSX_LABEL(8002D494):
    PSX_BLOCK(8002D494, 5);
    lui(ctx, V1, 0x8007);                           // 8002D494
    lw(ctx, V1, V1, 0x43B4);                        // 8002D498 dma2_chcr
    lui(ctx, T0, 0x0100);                           // 8002D49C
    lw(ctx, V1, V1, 0);                             // 8002D4A0 channel 2's control
    nop(ctx);                                       // 8002D4A4
PSX_LABEL(8002D4A8):
    PSX_BLOCK(8002D4A8, 3);
    {
        and_(ctx, V0, V1, T0);                      // 8002D4A8
        const bool t = bne(ctx, V0, ZERO);          // 8002D4AC channel 2 busy
        nop(ctx);                                   // 8002D4B0
        PSX_BRANCH(t, 8002D484, 0x8002D4B4u);
    }
PSX_LABEL(8002D4B4):
    PSX_BLOCK(8002D4B4, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002D4B4
        lw(ctx, V0, V0, 0x43A8);                    // 8002D4B8 gp1_port
        lui(ctx, V1, 0x0400);                       // 8002D4BC
        lw(ctx, V0, V0, 0);                         // 8002D4C0 GPUSTAT
        nop(ctx);                                   // 8002D4C4
        and_(ctx, V0, V0, V1);                      // 8002D4C8
        const bool t = beq(ctx, V0, ZERO);          // 8002D4CC no command word taken yet
        nop(ctx);                                   // 8002D4D0
        PSX_BRANCH(t, 8002D484, 0x8002D4D4u);
    }
PSX_LABEL(8002D4D4):
    PSX_BLOCK(8002D4D4, 4);
    lui(ctx, A1, 0x8003);                           // 8002D4D4
    addiu(ctx, A1, A1, -0x28A8);                    // 8002D4D8 0x8002D758
    jal(ctx, 0x8002D4DCu);                          // 8002D4DC channel 2's completion routine
    addiu(ctx, A0, ZERO, 2);                        // 8002D4E0
    PSX_CALL(0x80029308u);
PSX_LABEL(8002D4E4):
    PSX_BLOCK(8002D4E4, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002D4E4
        lw(ctx, V0, V0, 0x4298);                    // 8002D4E8 driver_ops
        move(ctx, A0, S0);                          // 8002D4EC
        lw(ctx, V0, V0, 0x1C);                      // 8002D4F0 store_image
        move(ctx, A1, S1);                          // 8002D4F4
        const u32 t = jalr(ctx, 0x8002D4F8u, RA, V0);// 8002D4F8
        nop(ctx);                                   // 8002D4FC
        PSX_CALL(t);
    }
PSX_LABEL(8002D500):
    PSX_BLOCK(8002D500, 1);
    move(ctx, V0, ZERO);                            // 8002D500 the driver's result is dropped
PSX_LABEL(8002D504):
    PSX_BLOCK(8002D504, 5);
    {
        lw(ctx, RA, SP, 24);                        // 8002D504
        lw(ctx, S1, SP, 20);                        // 8002D508
        lw(ctx, S0, SP, 16);                        // 8002D50C
        const u32 t = jr(ctx, RA);                  // 8002D510
        addiu(ctx, SP, SP, 32);                     // 8002D514
        PSX_JUMP_TO(t);
    }
}

// Direct move: a0 the source rectangle, a1 destination x, a2 destination y;
// v0 = 0 once started, -1 on a time-out or when w or h is 0 (after the
// registration). s0 the rectangle, s1 destination y, s2 destination x.
PSX_GAME_ROUTINE(8002D518, 0x144) {
    PSX_GAME_ENTRY(8002D518) {
        PSX_RESUME_AT(8002D548);
        PSX_RESUME_AT(8002D550);
        PSX_RESUME_AT(8002D578);
        PSX_RESUME_AT(8002D580);
        PSX_RESUME_AT(8002D588);
        PSX_RESUME_AT(8002D59C);
        PSX_RESUME_AT(8002D5A8);
        PSX_RESUME_AT(8002D5C8);
        PSX_RESUME_AT(8002D5D8);
        PSX_RESUME_AT(8002D5E8);
        PSX_RESUME_AT(8002D5F8);
        PSX_RESUME_AT(8002D600);
        PSX_RESUME_AT(8002D640);
        PSX_RESUME_AT(8002D644);
        PSX_RESUME_DEFAULT(8002D518);
    }
    PSX_BLOCK(8002D518, 12);
    addiu(ctx, SP, SP, -32);                        // 8002D518
    sw(ctx, 0x8002D51Cu, S0, SP, 16);               // 8002D51C
    move(ctx, S0, A0);                              // 8002D520 the rectangle
    sw(ctx, 0x8002D524u, S2, SP, 24);               // 8002D524
    move(ctx, S2, A1);                              // 8002D528 destination x
    sw(ctx, 0x8002D52Cu, S1, SP, 20);               // 8002D52C
    move(ctx, S1, A2);                              // 8002D530 destination y
    sw(ctx, 0x8002D534u, RA, SP, 28);               // 8002D534
    lui(ctx, A0, 0x8008);                           // 8002D538
    addiu(ctx, A0, A0, -0x4E94);                    // 8002D53C 0x8007B16C
    jal(ctx, 0x8002D540u);                          // 8002D540 the rectangle check
    move(ctx, A1, S0);                              // 8002D544
    PSX_CALL(0x8002AC8Cu);
PSX_LABEL(8002D548):
    PSX_BLOCK(8002D548, 2);
    jal(ctx, 0x8002D548u);                          // 8002D548 vertical-blank count
    addiu(ctx, A0, ZERO, -1);                       // 8002D54C
    PSX_CALL(0x80029018u);
PSX_LABEL(8002D550):
    PSX_BLOCK(8002D550, 10);
    lui(ctx, V1, 0x8007);                           // 8002D550
    lw(ctx, V1, V1, 0x43B4);                        // 8002D554 dma2_chcr
    addiu(ctx, V0, V0, 240);                        // 8002D558
    lui(ctx, A0, 0x8007);                           // 8002D55C
    sw(ctx, 0x8002D560u, V0, A0, 0x43DC);           // 8002D560 timeout_deadline
    sw(ctx, 0x8002D564u, ZERO, A0, 0x43E0);         // 8002D564 timeout_count
    lw(ctx, V1, V1, 0);                             // 8002D568 channel 2's control
    lui(ctx, T0, 0x0100);                           // 8002D56C busy bit
    j(ctx);                                         // 8002D570 first test without a check
    nop(ctx);                                       // 8002D574
    PSX_GOTO(8002D59C);
PSX_LABEL(8002D578):
    PSX_BLOCK(8002D578, 2);
    jal(ctx, 0x8002D578u);                          // 8002D578 time-out check
    nop(ctx);                                       // 8002D57C
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002D580):
    PSX_BLOCK(8002D580, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002D580 timed out
        addiu(ctx, V0, ZERO, -1);                   // 8002D584
        PSX_BRANCH(t, 8002D644, 0x8002D588u);
    }
PSX_LABEL(8002D588):
    PSX_BLOCK(8002D588, 5);
    lui(ctx, V1, 0x8007);                           // 8002D588
    lw(ctx, V1, V1, 0x43B4);                        // 8002D58C dma2_chcr
    lui(ctx, T0, 0x0100);                           // 8002D590
    lw(ctx, V1, V1, 0);                             // 8002D594 channel 2's control
    nop(ctx);                                       // 8002D598
PSX_LABEL(8002D59C):
    PSX_BLOCK(8002D59C, 3);
    {
        and_(ctx, V0, V1, T0);                      // 8002D59C
        const bool t = bne(ctx, V0, ZERO);          // 8002D5A0 channel 2 busy
        nop(ctx);                                   // 8002D5A4
        PSX_BRANCH(t, 8002D578, 0x8002D5A8u);
    }
PSX_LABEL(8002D5A8):
    PSX_BLOCK(8002D5A8, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002D5A8
        lw(ctx, V0, V0, 0x43A8);                    // 8002D5AC gp1_port
        lui(ctx, V1, 0x0400);                       // 8002D5B0
        lw(ctx, V0, V0, 0);                         // 8002D5B4 GPUSTAT
        nop(ctx);                                   // 8002D5B8
        and_(ctx, V0, V0, V1);                      // 8002D5BC
        const bool t = beq(ctx, V0, ZERO);          // 8002D5C0 no command word taken yet
        nop(ctx);                                   // 8002D5C4
        PSX_BRANCH(t, 8002D578, 0x8002D5C8u);
    }
PSX_LABEL(8002D5C8):
    PSX_BLOCK(8002D5C8, 4);
    lui(ctx, A1, 0x8003);                           // 8002D5C8
    addiu(ctx, A1, A1, -0x28A8);                    // 8002D5CC 0x8002D758
    jal(ctx, 0x8002D5D0u);                          // 8002D5D0 channel 2's completion routine
    addiu(ctx, A0, ZERO, 2);                        // 8002D5D4
    PSX_CALL(0x80029308u);
PSX_LABEL(8002D5D8):
    PSX_BLOCK(8002D5D8, 4);
    {
        lh(ctx, V0, S0, 4);                         // 8002D5D8 w
        nop(ctx);                                   // 8002D5DC
        const bool t = beq(ctx, V0, ZERO);          // 8002D5E0
        nop(ctx);                                   // 8002D5E4
        PSX_BRANCH(t, 8002D5F8, 0x8002D5E8u);
    }
PSX_LABEL(8002D5E8):
    PSX_BLOCK(8002D5E8, 4);
    {
        lh(ctx, V0, S0, 6);                         // 8002D5E8 h
        nop(ctx);                                   // 8002D5EC
        const bool t = bne(ctx, V0, ZERO);          // 8002D5F0
        nop(ctx);                                   // 8002D5F4
        PSX_BRANCH(t, 8002D600, 0x8002D5F8u);
    }
PSX_LABEL(8002D5F8):
    PSX_BLOCK(8002D5F8, 2);
    j(ctx);                                         // 8002D5F8 an empty size: -1, nothing started
    addiu(ctx, V0, ZERO, -1);                       // 8002D5FC
    PSX_GOTO(8002D644);
PSX_LABEL(8002D600):
    PSX_BLOCK(8002D600, 16);
    {
        sll(ctx, V0, S1, 16);                       // 8002D600
        andi(ctx, V1, S2, 0xFFFF);                  // 8002D604
        or_(ctx, V0, V0, V1);                       // 8002D608
        lui(ctx, A0, 0x8007);                       // 8002D60C
        sw(ctx, 0x8002D610u, V0, A0, 0x4344);       // 8002D610 destination
        lw(ctx, A1, S0, 0);                         // 8002D614
        lw(ctx, V1, S0, 4);                         // 8002D618
        sw(ctx, 0x8002D61Cu, A1, A0, 0x4340);       // 8002D61C source
        sw(ctx, 0x8002D620u, V1, A0, 0x4348);       // 8002D620 size
        lui(ctx, V0, 0x8007);                       // 8002D624
        lw(ctx, V0, V0, 0x4298);                    // 8002D628 driver_ops
        addiu(ctx, A0, A0, 0x4338);                 // 8002D62C move_packet itself
        lw(ctx, V0, V0, 0x18);                      // 8002D630 send_list
        nop(ctx);                                   // 8002D634
        const u32 t = jalr(ctx, 0x8002D638u, RA, V0);// 8002D638
        nop(ctx);                                   // 8002D63C
        PSX_CALL(t);
    }
PSX_LABEL(8002D640):
    PSX_BLOCK(8002D640, 1);
    move(ctx, V0, ZERO);                            // 8002D640
PSX_LABEL(8002D644):
    PSX_BLOCK(8002D644, 6);
    {
        lw(ctx, RA, SP, 28);                        // 8002D644
        lw(ctx, S2, SP, 24);                        // 8002D648
        lw(ctx, S1, SP, 20);                        // 8002D64C
        lw(ctx, S0, SP, 16);                        // 8002D650
        const u32 t = jr(ctx, RA);                  // 8002D654
        addiu(ctx, SP, SP, 32);                     // 8002D658
        PSX_JUMP_TO(t);
    }
}

// Direct list send: a0 the list; v0 = 0 once started, -1 on a time-out.
PSX_GAME_ROUTINE(8002D65C, 0xFC) {
    PSX_GAME_ENTRY(8002D65C) {
        PSX_RESUME_AT(8002D67C);
        PSX_RESUME_AT(8002D698);
        PSX_RESUME_AT(8002D6A0);
        PSX_RESUME_AT(8002D6C8);
        PSX_RESUME_AT(8002D6D0);
        PSX_RESUME_AT(8002D6D8);
        PSX_RESUME_AT(8002D6EC);
        PSX_RESUME_AT(8002D6F8);
        PSX_RESUME_AT(8002D718);
        PSX_RESUME_AT(8002D728);
        PSX_RESUME_AT(8002D744);
        PSX_RESUME_AT(8002D748);
        PSX_RESUME_DEFAULT(8002D65C);
    }
    PSX_BLOCK(8002D65C, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002D65C
        lbu(ctx, V0, V0, 0x42A2);                   // 8002D660 debug_level
        addiu(ctx, SP, SP, -24);                    // 8002D664
        sw(ctx, 0x8002D668u, S0, SP, 16);           // 8002D668
        sltiu(ctx, V0, V0, 2);                      // 8002D66C
        sw(ctx, 0x8002D670u, RA, SP, 20);           // 8002D670
        const bool t = bne(ctx, V0, ZERO);          // 8002D674 below 2: no trace
        move(ctx, S0, A0);                          // 8002D678 the list
        PSX_BRANCH(t, 8002D698, 0x8002D67Cu);
    }
PSX_LABEL(8002D67C):
    PSX_BLOCK(8002D67C, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002D67C
        lw(ctx, V0, V0, 0x429C);                    // 8002D680 trace_routine
        lui(ctx, A0, 0x8008);                       // 8002D684
        addiu(ctx, A0, A0, -0x4E58);                // 8002D688 0x8007B1A8
        move(ctx, A1, S0);                          // 8002D68C
        const u32 t = jalr(ctx, 0x8002D690u, RA, V0);// 8002D690
        nop(ctx);                                   // 8002D694
        PSX_CALL(t);
    }
PSX_LABEL(8002D698):
    PSX_BLOCK(8002D698, 2);
    jal(ctx, 0x8002D698u);                          // 8002D698 vertical-blank count
    addiu(ctx, A0, ZERO, -1);                       // 8002D69C
    PSX_CALL(0x80029018u);
PSX_LABEL(8002D6A0):
    PSX_BLOCK(8002D6A0, 10);
    lui(ctx, V1, 0x8007);                           // 8002D6A0
    lw(ctx, V1, V1, 0x43B4);                        // 8002D6A4 dma2_chcr
    addiu(ctx, V0, V0, 240);                        // 8002D6A8
    lui(ctx, A0, 0x8007);                           // 8002D6AC
    sw(ctx, 0x8002D6B0u, V0, A0, 0x43DC);           // 8002D6B0 timeout_deadline
    sw(ctx, 0x8002D6B4u, ZERO, A0, 0x43E0);         // 8002D6B4 timeout_count
    lw(ctx, V1, V1, 0);                             // 8002D6B8 channel 2's control
    lui(ctx, T0, 0x0100);                           // 8002D6BC busy bit
    j(ctx);                                         // 8002D6C0 first test without a check
    nop(ctx);                                       // 8002D6C4
    PSX_GOTO(8002D6EC);
PSX_LABEL(8002D6C8):
    PSX_BLOCK(8002D6C8, 2);
    jal(ctx, 0x8002D6C8u);                          // 8002D6C8 time-out check
    nop(ctx);                                       // 8002D6CC
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002D6D0):
    PSX_BLOCK(8002D6D0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002D6D0 timed out
        addiu(ctx, V0, ZERO, -1);                   // 8002D6D4
        PSX_BRANCH(t, 8002D748, 0x8002D6D8u);
    }
PSX_LABEL(8002D6D8):
    PSX_BLOCK(8002D6D8, 5);
    lui(ctx, V1, 0x8007);                           // 8002D6D8
    lw(ctx, V1, V1, 0x43B4);                        // 8002D6DC dma2_chcr
    lui(ctx, T0, 0x0100);                           // 8002D6E0
    lw(ctx, V1, V1, 0);                             // 8002D6E4 channel 2's control
    nop(ctx);                                       // 8002D6E8
PSX_LABEL(8002D6EC):
    PSX_BLOCK(8002D6EC, 3);
    {
        and_(ctx, V0, V1, T0);                      // 8002D6EC
        const bool t = bne(ctx, V0, ZERO);          // 8002D6F0 channel 2 busy
        nop(ctx);                                   // 8002D6F4
        PSX_BRANCH(t, 8002D6C8, 0x8002D6F8u);
    }
PSX_LABEL(8002D6F8):
    PSX_BLOCK(8002D6F8, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002D6F8
        lw(ctx, V0, V0, 0x43A8);                    // 8002D6FC gp1_port
        lui(ctx, V1, 0x0400);                       // 8002D700
        lw(ctx, V0, V0, 0);                         // 8002D704 GPUSTAT
        nop(ctx);                                   // 8002D708
        and_(ctx, V0, V0, V1);                      // 8002D70C
        const bool t = beq(ctx, V0, ZERO);          // 8002D710 no command word taken yet
        nop(ctx);                                   // 8002D714
        PSX_BRANCH(t, 8002D6C8, 0x8002D718u);
    }
PSX_LABEL(8002D718):
    PSX_BLOCK(8002D718, 4);
    lui(ctx, A1, 0x8003);                           // 8002D718
    addiu(ctx, A1, A1, -0x28A8);                    // 8002D71C 0x8002D758
    jal(ctx, 0x8002D720u);                          // 8002D720 channel 2's completion routine
    addiu(ctx, A0, ZERO, 2);                        // 8002D724
    PSX_CALL(0x80029308u);
PSX_LABEL(8002D728):
    PSX_BLOCK(8002D728, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002D728
        lw(ctx, V0, V0, 0x4298);                    // 8002D72C driver_ops
        move(ctx, A0, S0);                          // 8002D730
        lw(ctx, V0, V0, 0x18);                      // 8002D734 send_list
        nop(ctx);                                   // 8002D738
        const u32 t = jalr(ctx, 0x8002D73Cu, RA, V0);// 8002D73C
        nop(ctx);                                   // 8002D740
        PSX_CALL(t);
    }
PSX_LABEL(8002D744):
    PSX_BLOCK(8002D744, 1);
    move(ctx, V0, ZERO);                            // 8002D744
PSX_LABEL(8002D748):
    PSX_BLOCK(8002D748, 4);
    {
        lw(ctx, RA, SP, 20);                        // 8002D748
        lw(ctx, S0, SP, 16);                        // 8002D74C
        const u32 t = jr(ctx, RA);                  // 8002D750
        addiu(ctx, SP, SP, 24);                     // 8002D754
        PSX_JUMP_TO(t);
    }
}

// Completion routine of the direct transfers (channel 2, interrupt time): the
// queue step becomes channel 2's completion routine again, not run here.
PSX_GAME_ROUTINE(8002D758, 0x28) {
    PSX_GAME_ENTRY(8002D758) {
        PSX_RESUME_AT(8002D770);
        PSX_RESUME_DEFAULT(8002D758);
    }
    PSX_BLOCK(8002D758, 6);
    addiu(ctx, SP, SP, -24);                        // 8002D758
    sw(ctx, 0x8002D75Cu, RA, SP, 16);               // 8002D75C
    lui(ctx, A1, 0x8003);                           // 8002D760
    addiu(ctx, A1, A1, -0x33B0);                    // 8002D764 0x8002CC50
    jal(ctx, 0x8002D768u);                          // 8002D768
    addiu(ctx, A0, ZERO, 2);                        // 8002D76C
    PSX_CALL(0x80029308u);
PSX_LABEL(8002D770):
    PSX_BLOCK(8002D770, 4);
    {
        lw(ctx, RA, SP, 16);                        // 8002D770
        nop(ctx);                                   // 8002D774
        const u32 t = jr(ctx, RA);                  // 8002D778
        addiu(ctx, SP, SP, 24);                     // 8002D77C
        PSX_JUMP_TO(t);
    }
}
