// Display environment: the put (0x8002B454 with its pieces up to 0x8002B94C)
// turns a GpuDispEnv record into GP1 05h (every put), 08h (when the word at
// 0x10 or display_area differs from disp_env at 0x8007430C) and 06h/07h (when
// output_area differs or 08h was written), all through the driver's
// write_gp1 slot, then copies the record to disp_env. The get (0x8002B94C)
// copies disp_env out, the field-parity read (0x8002B980) returns bit 31 of
// the status word. Inside the put: s1 = the record, s0 = the 08h word and
// later the top line y1, s2 = 0x800742A2 (debug_level, the base of disp_env)
// and later the bottom line y2; a2 = the resolution index for the ranges.
// The pieces 0x8002B5D4 and 0x8002B70C are delay slots with entries of their
// own.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Put: a0 = the record; v0 = a0 (from the tail 0x8002B91C).
PSX_GAME_ROUTINE(8002B454, 0x184) {
    PSX_GAME_ENTRY(8002B454) {
        PSX_RESUME_AT(8002B488);
        PSX_RESUME_AT(8002B4A4);
        PSX_RESUME_AT(8002B4D8);
        PSX_RESUME_AT(8002B4EC);
        PSX_RESUME_AT(8002B504);
        PSX_RESUME_AT(8002B51C);
        PSX_RESUME_AT(8002B534);
        PSX_RESUME_AT(8002B54C);
        PSX_RESUME_AT(8002B554);
        PSX_RESUME_AT(8002B568);
        PSX_RESUME_AT(8002B56C);
        PSX_RESUME_AT(8002B57C);
        PSX_RESUME_AT(8002B580);
        PSX_RESUME_AT(8002B590);
        PSX_RESUME_AT(8002B594);
        PSX_RESUME_AT(8002B5A8);
        PSX_RESUME_AT(8002B5AC);
        PSX_RESUME_AT(8002B5C0);
        PSX_RESUME_AT(8002B5C8);
        PSX_RESUME_AT(8002B5D0);
        PSX_RESUME_DEFAULT(8002B454);
    }
    PSX_BLOCK(8002B454, 13);
    {
        addiu(ctx, SP, SP, -32);                    // 8002B454
        sw(ctx, 0x8002B458u, S1, SP, 20);           // 8002B458
        move(ctx, S1, A0);                          // 8002B45C the record
        sw(ctx, 0x8002B460u, S2, SP, 24);           // 8002B460
        lui(ctx, S2, 0x8007);                       // 8002B464
        addiu(ctx, S2, S2, 0x42A2);                 // 8002B468 debug_level
        sw(ctx, 0x8002B46Cu, RA, SP, 28);           // 8002B46C
        sw(ctx, 0x8002B470u, S0, SP, 16);           // 8002B470
        lbu(ctx, V0, S2, 0);                        // 8002B474
        lui(ctx, S0, 0x0800);                       // 8002B478 the GP1 08h word
        sltiu(ctx, V0, V0, 2);                      // 8002B47C
        const bool t = bne(ctx, V0, ZERO);          // 8002B480 below 2: no trace
        nop(ctx);                                   // 8002B484
        PSX_BRANCH(t, 8002B4A4, 0x8002B488u);
    }
PSX_LABEL(8002B488):
    PSX_BLOCK(8002B488, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002B488
        lw(ctx, V0, V0, 0x429C);                    // 8002B48C trace_routine
        lui(ctx, A0, 0x8008);                       // 8002B490
        addiu(ctx, A0, A0, -0x4E10);                // 8002B494 0x8007B1F0
        move(ctx, A1, S1);                          // 8002B498
        const u32 t = jalr(ctx, 0x8002B49Cu, RA, V0);  // 8002B49C
        nop(ctx);                                   // 8002B4A0
        PSX_CALL(t);
    }
PSX_LABEL(8002B4A4):
    PSX_BLOCK(8002B4A4, 13);
    {
        lw(ctx, V0, S2, -10);                       // 8002B4A4 driver_ops
        lh(ctx, V1, S1, 2);                         // 8002B4A8 display_area.y
        lw(ctx, V0, V0, 0x10);                      // 8002B4AC write_gp1
        andi(ctx, V1, V1, 0x3FF);                   // 8002B4B0
        sll(ctx, V1, V1, 10);                       // 8002B4B4
        lh(ctx, A0, S1, 0);                         // 8002B4B8 display_area.x
        lui(ctx, A1, 0x0500);                       // 8002B4BC
        andi(ctx, A0, A0, 0x3FF);                   // 8002B4C0
        or_(ctx, A0, A0, V1);                       // 8002B4C4
        or_(ctx, A0, A0, A1);                       // 8002B4C8 GP1 05h display start
        nop(ctx);                                   // 8002B4CC
        const u32 t = jalr(ctx, 0x8002B4D0u, RA, V0);  // 8002B4D0
        nop(ctx);                                   // 8002B4D4
        PSX_CALL(t);
    }
PSX_LABEL(8002B4D8):
    PSX_BLOCK(8002B4D8, 5);
    {
        lw(ctx, V1, S1, 0x10);                      // 8002B4D8 the record's flag word
        lw(ctx, V0, S2, 0x7A);                      // 8002B4DC disp_env's
        addiu(ctx, A0, S2, 0x6A);                   // 8002B4E0 disp_env
        const bool t = bne(ctx, V0, V1);            // 8002B4E4 changed: the mode
        nop(ctx);                                   // 8002B4E8
        PSX_BRANCH(t, 8002B54C, 0x8002B4ECu);
    }
PSX_LABEL(8002B4EC):
    PSX_BLOCK(8002B4EC, 6);
    {
        lhu(ctx, V0, A0, 0);                        // 8002B4EC display_area.x
        lhu(ctx, V1, S1, 0);                        // 8002B4F0
        nop(ctx);                                   // 8002B4F4
        xor_(ctx, V0, V0, V1);                      // 8002B4F8
        const bool t = bne(ctx, V0, ZERO);          // 8002B4FC
        nop(ctx);                                   // 8002B500
        PSX_BRANCH(t, 8002B54C, 0x8002B504u);
    }
PSX_LABEL(8002B504):
    PSX_BLOCK(8002B504, 6);
    {
        lhu(ctx, V0, A0, 2);                        // 8002B504 display_area.y
        lhu(ctx, V1, S1, 2);                        // 8002B508
        nop(ctx);                                   // 8002B50C
        xor_(ctx, V0, V0, V1);                      // 8002B510
        const bool t = bne(ctx, V0, ZERO);          // 8002B514
        nop(ctx);                                   // 8002B518
        PSX_BRANCH(t, 8002B54C, 0x8002B51Cu);
    }
PSX_LABEL(8002B51C):
    PSX_BLOCK(8002B51C, 6);
    {
        lhu(ctx, V0, A0, 4);                        // 8002B51C display_area.w
        lhu(ctx, V1, S1, 4);                        // 8002B520
        nop(ctx);                                   // 8002B524
        xor_(ctx, V0, V0, V1);                      // 8002B528
        const bool t = bne(ctx, V0, ZERO);          // 8002B52C
        nop(ctx);                                   // 8002B530
        PSX_BRANCH(t, 8002B54C, 0x8002B534u);
    }
PSX_LABEL(8002B534):
    PSX_BLOCK(8002B534, 6);
    {
        lhu(ctx, V0, A0, 6);                        // 8002B534 display_area.h
        lhu(ctx, V1, S1, 6);                        // 8002B538
        nop(ctx);                                   // 8002B53C
        xor_(ctx, V0, V0, V1);                      // 8002B540
        const bool t = beq(ctx, V0, ZERO);          // 8002B544 the mode unchanged: the ranges
        nop(ctx);                                   // 8002B548
        PSX_BRANCH_OUT(t, 0x8002B638u, 0x8002B54Cu);
    }
PSX_LABEL(8002B54C):
    PSX_BLOCK(8002B54C, 2);
    jal(ctx, 0x8002B54Cu);                          // 8002B54C the video mode
    nop(ctx);                                       // 8002B550
    PSX_CALL(0x80029E0Cu);
PSX_LABEL(8002B554):
    PSX_BLOCK(8002B554, 5);
    {
        sb(ctx, 0x8002B554u, V0, S1, 0x12);         // 8002B554 video_mode
        andi(ctx, V0, V0, 0xFF);                    // 8002B558
        addiu(ctx, V1, ZERO, 1);                    // 8002B55C
        const bool t = bne(ctx, V0, V1);            // 8002B560 not PAL
        nop(ctx);                                   // 8002B564
        PSX_BRANCH(t, 8002B56C, 0x8002B568u);
    }
PSX_LABEL(8002B568):
    PSX_BLOCK(8002B568, 1);
    ori(ctx, S0, S0, 0x08);                         // 8002B568 PAL timing
PSX_LABEL(8002B56C):
    PSX_BLOCK(8002B56C, 4);
    {
        lbu(ctx, V0, S1, 0x11);                     // 8002B56C depth24
        nop(ctx);                                   // 8002B570
        const bool t = beq(ctx, V0, ZERO);          // 8002B574
        nop(ctx);                                   // 8002B578
        PSX_BRANCH(t, 8002B580, 0x8002B57Cu);
    }
PSX_LABEL(8002B57C):
    PSX_BLOCK(8002B57C, 1);
    ori(ctx, S0, S0, 0x10);                         // 8002B57C 24-bit colour
PSX_LABEL(8002B580):
    PSX_BLOCK(8002B580, 4);
    {
        lbu(ctx, V0, S1, 0x10);                     // 8002B580 interlace
        nop(ctx);                                   // 8002B584
        const bool t = beq(ctx, V0, ZERO);          // 8002B588
        nop(ctx);                                   // 8002B58C
        PSX_BRANCH(t, 8002B594, 0x8002B590u);
    }
PSX_LABEL(8002B590):
    PSX_BLOCK(8002B590, 1);
    ori(ctx, S0, S0, 0x20);                         // 8002B590 interlace
PSX_LABEL(8002B594):
    PSX_BLOCK(8002B594, 5);
    {
        lbu(ctx, V0, S2, 1);                        // 8002B594 display_flag
        lh(ctx, V1, S1, 4);                         // 8002B598 display_area.w
        nop(ctx);                                   // 8002B59C
        const bool t = beq(ctx, V0, ZERO);          // 8002B5A0
        nop(ctx);                                   // 8002B5A4
        PSX_BRANCH(t, 8002B5AC, 0x8002B5A8u);
    }
PSX_LABEL(8002B5A8):
    PSX_BLOCK(8002B5A8, 1);
    ori(ctx, S0, S0, 0x80);                         // 8002B5A8
PSX_LABEL(8002B5AC):
    PSX_BLOCK(8002B5AC, 5);
    {
        slti(ctx, V0, V1, 281);                     // 8002B5AC 256 pixels: no bits
        nop(ctx);                                   // 8002B5B0
        nop(ctx);                                   // 8002B5B4
        const bool t = bne(ctx, V0, ZERO);          // 8002B5B8
        slti(ctx, V0, V1, 353);                     // 8002B5BC
        PSX_BRANCH_OUT(t, 0x8002B5F4u, 0x8002B5C0u);
    }
PSX_LABEL(8002B5C0):
    PSX_BLOCK(8002B5C0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8002B5C0 353 or more
        slti(ctx, V0, V1, 401);                     // 8002B5C4
        PSX_BRANCH(t, 8002B5D0, 0x8002B5C8u);
    }
PSX_LABEL(8002B5C8):
    PSX_BLOCK(8002B5C8, 2);
    j(ctx);                                         // 8002B5C8
    ori(ctx, S0, S0, 0x01);                         // 8002B5CC 320 pixels
    PSX_JUMP_TO(0x8002B5F4u);
PSX_LABEL(8002B5D0):
    PSX_BLOCK(8002B5D0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8002B5D0 401 or more: 512 or 640
        slti(ctx, V0, V1, 561);                     // 8002B5D4
        PSX_JUMP_TO(t ? 0x8002B5E0u : 0x8002B5D8u);
    }
}

// The 368-pixel test's delay slot entered on its own: v0 = (v1 < 561), then
// 0x8002B5D8.
PSX_GAME_ROUTINE(8002B5D4, 0x4) {
    PSX_GAME_ENTRY(8002B5D4) {
        PSX_RESUME_DEFAULT(8002B5D4);
    }
    PSX_BLOCK(8002B5D4, 1);
    slti(ctx, V0, V1, 561);                         // 8002B5D4
    PSX_FALLTHROUGH_GAME(8002B5D8);
}

// 368 pixels.
PSX_GAME_ROUTINE(8002B5D8, 0x8) {
    PSX_GAME_ENTRY(8002B5D8) {
        PSX_RESUME_DEFAULT(8002B5D8);
    }
    PSX_BLOCK(8002B5D8, 2);
    j(ctx);                                         // 8002B5D8
    ori(ctx, S0, S0, 0x40);                         // 8002B5DC
    PSX_JUMP_TO(0x8002B5F4u);
}

// 512 pixels when v0 (width below 561) is set, else 640.
PSX_GAME_ROUTINE(8002B5E0, 0x14) {
    PSX_GAME_ENTRY(8002B5E0) {
        PSX_RESUME_AT(8002B5E8);
        PSX_RESUME_AT(8002B5F0);
        PSX_RESUME_DEFAULT(8002B5E0);
    }
    PSX_BLOCK(8002B5E0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8002B5E0
        nop(ctx);                                   // 8002B5E4
        PSX_BRANCH(t, 8002B5F0, 0x8002B5E8u);
    }
PSX_LABEL(8002B5E8):
    PSX_BLOCK(8002B5E8, 2);
    j(ctx);                                         // 8002B5E8
    ori(ctx, S0, S0, 0x02);                         // 8002B5EC 512 pixels
    PSX_JUMP_TO(0x8002B5F4u);
PSX_LABEL(8002B5F0):
    PSX_BLOCK(8002B5F0, 1);
    ori(ctx, S0, S0, 0x03);                         // 8002B5F0 640 pixels
    PSX_FALLTHROUGH_GAME(8002B5F4);
}

// The interlace decision by height (over 288 lines with a non-zero video
// mode byte, over 256 with 0), the GP1 08h write and video_mode = 8.
PSX_GAME_ROUTINE(8002B5F4, 0x44) {
    PSX_GAME_ENTRY(8002B5F4) {
        PSX_RESUME_AT(8002B604);
        PSX_RESUME_AT(8002B608);
        PSX_RESUME_AT(8002B610);
        PSX_RESUME_AT(8002B614);
        PSX_RESUME_AT(8002B630);
        PSX_RESUME_DEFAULT(8002B5F4);
    }
    PSX_BLOCK(8002B5F4, 4);
    {
        lbu(ctx, V0, S1, 0x12);                     // 8002B5F4 video_mode
        lh(ctx, V1, S1, 6);                         // 8002B5F8 display_area.h
        const bool t = bne(ctx, V0, ZERO);          // 8002B5FC
        slti(ctx, A0, V1, 289);                     // 8002B600 within 288 lines
        PSX_BRANCH(t, 8002B608, 0x8002B604u);
    }
PSX_LABEL(8002B604):
    PSX_BLOCK(8002B604, 1);
    slti(ctx, A0, V1, 257);                         // 8002B604 within 256 lines
PSX_LABEL(8002B608):
    PSX_BLOCK(8002B608, 2);
    {
        const bool t = bne(ctx, A0, ZERO);          // 8002B608
        nop(ctx);                                   // 8002B60C
        PSX_BRANCH(t, 8002B614, 0x8002B610u);
    }
PSX_LABEL(8002B610):
    PSX_BLOCK(8002B610, 1);
    ori(ctx, S0, S0, 0x24);                         // 8002B610 480 lines, interlaced
PSX_LABEL(8002B614):
    PSX_BLOCK(8002B614, 7);
    {
        lw(ctx, V0, S2, -10);                       // 8002B614 driver_ops
        nop(ctx);                                   // 8002B618
        lw(ctx, V0, V0, 0x10);                      // 8002B61C write_gp1
        move(ctx, A0, S0);                          // 8002B620 GP1 08h display mode
        nop(ctx);                                   // 8002B624
        const u32 t = jalr(ctx, 0x8002B628u, RA, V0);  // 8002B628
        nop(ctx);                                   // 8002B62C
        PSX_CALL(t);
    }
PSX_LABEL(8002B630):
    PSX_BLOCK(8002B630, 2);
    addiu(ctx, V0, ZERO, 8);                        // 8002B630
    sb(ctx, 0x8002B634u, V0, S1, 0x12);             // 8002B634 the marker: the ranges follow
    PSX_FALLTHROUGH_GAME(8002B638);
}

// The range change test (output_area against disp_env's, or the marker 8),
// the second video-mode call, y1 (s0), y2 (s2) and the resolution index
// 0-2 (a2) for the ranges; 401 pixels or more continue at 0x8002B710.
PSX_GAME_ROUTINE(8002B638, 0xD8) {
    PSX_GAME_ENTRY(8002B638) {
        PSX_RESUME_AT(8002B658);
        PSX_RESUME_AT(8002B670);
        PSX_RESUME_AT(8002B688);
        PSX_RESUME_AT(8002B6A0);
        PSX_RESUME_AT(8002B6B0);
        PSX_RESUME_AT(8002B6B8);
        PSX_RESUME_AT(8002B6CC);
        PSX_RESUME_AT(8002B6D0);
        PSX_RESUME_AT(8002B6E0);
        PSX_RESUME_AT(8002B6E4);
        PSX_RESUME_AT(8002B6F8);
        PSX_RESUME_AT(8002B704);
        PSX_RESUME_DEFAULT(8002B638);
    }
    PSX_BLOCK(8002B638, 8);
    {
        addiu(ctx, A1, ZERO, 8);                    // 8002B638 the marker
        addiu(ctx, A0, S2, 0x72);                   // 8002B63C disp_env.output_area
        lhu(ctx, V0, A0, 0);                        // 8002B640 x
        lhu(ctx, V1, S1, 8);                        // 8002B644
        nop(ctx);                                   // 8002B648
        xor_(ctx, V0, V0, V1);                      // 8002B64C
        const bool t = bne(ctx, V0, ZERO);          // 8002B650
        nop(ctx);                                   // 8002B654
        PSX_BRANCH(t, 8002B6B0, 0x8002B658u);
    }
PSX_LABEL(8002B658):
    PSX_BLOCK(8002B658, 6);
    {
        lhu(ctx, V0, A0, 2);                        // 8002B658 y
        lhu(ctx, V1, S1, 10);                       // 8002B65C
        nop(ctx);                                   // 8002B660
        xor_(ctx, V0, V0, V1);                      // 8002B664
        const bool t = bne(ctx, V0, ZERO);          // 8002B668
        nop(ctx);                                   // 8002B66C
        PSX_BRANCH(t, 8002B6B0, 0x8002B670u);
    }
PSX_LABEL(8002B670):
    PSX_BLOCK(8002B670, 6);
    {
        lhu(ctx, V0, A0, 4);                        // 8002B670 w
        lhu(ctx, V1, S1, 12);                       // 8002B674
        nop(ctx);                                   // 8002B678
        xor_(ctx, V0, V0, V1);                      // 8002B67C
        const bool t = bne(ctx, V0, ZERO);          // 8002B680
        nop(ctx);                                   // 8002B684
        PSX_BRANCH(t, 8002B6B0, 0x8002B688u);
    }
PSX_LABEL(8002B688):
    PSX_BLOCK(8002B688, 6);
    {
        lhu(ctx, V0, A0, 6);                        // 8002B688 h
        lhu(ctx, V1, S1, 14);                       // 8002B68C
        nop(ctx);                                   // 8002B690
        xor_(ctx, V0, V0, V1);                      // 8002B694
        const bool t = bne(ctx, V0, ZERO);          // 8002B698
        nop(ctx);                                   // 8002B69C
        PSX_BRANCH(t, 8002B6B0, 0x8002B6A0u);
    }
PSX_LABEL(8002B6A0):
    PSX_BLOCK(8002B6A0, 4);
    {
        lbu(ctx, V0, S1, 0x12);                     // 8002B6A0 video_mode
        nop(ctx);                                   // 8002B6A4
        const bool t = bne(ctx, V0, A1);            // 8002B6A8 no 08h written: nothing to program
        nop(ctx);                                   // 8002B6AC
        PSX_BRANCH_OUT(t, 0x8002B91Cu, 0x8002B6B0u);
    }
PSX_LABEL(8002B6B0):
    PSX_BLOCK(8002B6B0, 2);
    jal(ctx, 0x8002B6B0u);                          // 8002B6B0 the video mode
    nop(ctx);                                       // 8002B6B4
    PSX_CALL(0x80029E0Cu);
PSX_LABEL(8002B6B8):
    PSX_BLOCK(8002B6B8, 5);
    {
        sb(ctx, 0x8002B6B8u, V0, S1, 0x12);         // 8002B6B8 video_mode
        andi(ctx, V0, V0, 0xFF);                    // 8002B6BC
        lh(ctx, V1, S1, 10);                        // 8002B6C0 output_area.y
        const bool t = beq(ctx, V0, ZERO);          // 8002B6C4
        addiu(ctx, S0, V1, 16);                     // 8002B6C8 y1, NTSC
        PSX_BRANCH(t, 8002B6D0, 0x8002B6CCu);
    }
PSX_LABEL(8002B6CC):
    PSX_BLOCK(8002B6CC, 1);
    addiu(ctx, S0, V1, 19);                         // 8002B6CC y1, PAL
PSX_LABEL(8002B6D0):
    PSX_BLOCK(8002B6D0, 4);
    {
        lh(ctx, V0, S1, 14);                        // 8002B6D0 output_area.h
        nop(ctx);                                   // 8002B6D4
        const bool t = beq(ctx, V0, ZERO);          // 8002B6D8 0: 240 lines
        addiu(ctx, S2, S0, 240);                    // 8002B6DC
        PSX_BRANCH(t, 8002B6E4, 0x8002B6E0u);
    }
PSX_LABEL(8002B6E0):
    PSX_BLOCK(8002B6E0, 1);
    addu(ctx, S2, S0, V0);                          // 8002B6E0 y2 = y1 + h
PSX_LABEL(8002B6E4):
    PSX_BLOCK(8002B6E4, 5);
    {
        lh(ctx, V1, S1, 4);                         // 8002B6E4 display_area.w
        nop(ctx);                                   // 8002B6E8
        slti(ctx, V0, V1, 281);                     // 8002B6EC
        const bool t = bne(ctx, V0, ZERO);          // 8002B6F0
        move(ctx, A2, ZERO);                        // 8002B6F4 index 0
        PSX_BRANCH_OUT(t, 0x8002B720u, 0x8002B6F8u);
    }
PSX_LABEL(8002B6F8):
    PSX_BLOCK(8002B6F8, 3);
    {
        slti(ctx, V0, V1, 353);                     // 8002B6F8
        const bool t = bne(ctx, V0, ZERO);          // 8002B6FC
        addiu(ctx, A2, ZERO, 1);                    // 8002B700 index 1
        PSX_BRANCH_OUT(t, 0x8002B720u, 0x8002B704u);
    }
PSX_LABEL(8002B704):
    PSX_BLOCK(8002B704, 3);
    {
        slti(ctx, V0, V1, 401);                     // 8002B704
        const bool t = bne(ctx, V0, ZERO);          // 8002B708
        addiu(ctx, A2, ZERO, 2);                    // 8002B70C index 2
        PSX_JUMP_TO(t ? 0x8002B720u : 0x8002B710u);
    }
}

// The 368-pixel index test's delay slot entered on its own: a2 = 2, then
// 0x8002B710.
PSX_GAME_ROUTINE(8002B70C, 0x4) {
    PSX_GAME_ENTRY(8002B70C) {
        PSX_RESUME_DEFAULT(8002B70C);
    }
    PSX_BLOCK(8002B70C, 1);
    addiu(ctx, A2, ZERO, 2);                        // 8002B70C
    PSX_FALLTHROUGH_GAME(8002B710);
}

// Index 3 below 561 pixels, else 4.
PSX_GAME_ROUTINE(8002B710, 0x10) {
    PSX_GAME_ENTRY(8002B710) {
        PSX_RESUME_AT(8002B71C);
        PSX_RESUME_DEFAULT(8002B710);
    }
    PSX_BLOCK(8002B710, 3);
    {
        slti(ctx, V0, V1, 561);                     // 8002B710
        const bool t = bne(ctx, V0, ZERO);          // 8002B714
        addiu(ctx, A2, ZERO, 3);                    // 8002B718 index 3
        PSX_BRANCH_OUT(t, 0x8002B720u, 0x8002B71Cu);
    }
PSX_LABEL(8002B71C):
    PSX_BLOCK(8002B71C, 1);
    addiu(ctx, A2, ZERO, 4);                        // 8002B71C index 4
    PSX_FALLTHROUGH_GAME(8002B720);
}

// The ranges: c = clocks_per_pixel[r] (0x8007439C), (first, last) =
// display_range_table[M * 5 + r] (0x80074374); x1 = first + output_area.x *
// c, x2 = x1 + (last - first), scaled by output_area.w / 256 when it is
// non-zero; then the clamps of the mode's column (x1 into 500-3250 NTSC or
// 540-3220 PAL, x2 at least x1 + 4c, else at most 3290 or 3260; y1 into
// 16-257 or 19-303, y2 at least y1 + 2, else at most 258 or 305), GP1 06h and
// 07h. The 07h call returns into the tail's entry 0x8002B91C.
PSX_GAME_ROUTINE(8002B720, 0x1FC) {
    PSX_GAME_ENTRY(8002B720) {
        PSX_RESUME_AT(8002B77C);
        PSX_RESUME_AT(8002B788);
        PSX_RESUME_AT(8002B79C);
        PSX_RESUME_AT(8002B7A4);
        PSX_RESUME_AT(8002B7B0);
        PSX_RESUME_AT(8002B7B4);
        PSX_RESUME_AT(8002B7D8);
        PSX_RESUME_AT(8002B7E4);
        PSX_RESUME_AT(8002B7E8);
        PSX_RESUME_AT(8002B7EC);
        PSX_RESUME_AT(8002B7F4);
        PSX_RESUME_AT(8002B800);
        PSX_RESUME_AT(8002B808);
        PSX_RESUME_AT(8002B80C);
        PSX_RESUME_AT(8002B820);
        PSX_RESUME_AT(8002B828);
        PSX_RESUME_AT(8002B834);
        PSX_RESUME_AT(8002B840);
        PSX_RESUME_AT(8002B844);
        PSX_RESUME_AT(8002B868);
        PSX_RESUME_AT(8002B874);
        PSX_RESUME_AT(8002B878);
        PSX_RESUME_AT(8002B87C);
        PSX_RESUME_AT(8002B884);
        PSX_RESUME_AT(8002B890);
        PSX_RESUME_AT(8002B898);
        PSX_RESUME_AT(8002B89C);
        PSX_RESUME_AT(8002B8B0);
        PSX_RESUME_AT(8002B8B4);
        PSX_RESUME_AT(8002B8BC);
        PSX_RESUME_AT(8002B8C0);
        PSX_RESUME_AT(8002B8F0);
        PSX_RESUME_DEFAULT(8002B720);
    }
    PSX_BLOCK(8002B720, 23);
    {
        lbu(ctx, T4, S1, 0x12);                     // 8002B720 M
        lui(ctx, A3, 0x8007);                       // 8002B724
        addu(ctx, A3, A3, A2);                      // 8002B728
        lbu(ctx, A3, A3, 0x439C);                   // 8002B72C c = clocks_per_pixel[r]
        sll(ctx, V1, T4, 2);                        // 8002B730
        addu(ctx, V1, V1, T4);                      // 8002B734 M * 5
        addu(ctx, V1, V1, A2);                      // 8002B738 + r
        sll(ctx, V1, V1, 2);                        // 8002B73C
        lui(ctx, A0, 0x8007);                       // 8002B740
        addu(ctx, A0, A0, V1);                      // 8002B744
        lhu(ctx, T0, A0, 0x4374);                   // 8002B748 first
        lhu(ctx, T1, A0, 0x4376);                   // 8002B74C last
        lh(ctx, V0, S1, 8);                         // 8002B750 output_area.x
        nop(ctx);                                   // 8002B754
        mult(ctx, V0, A3);                          // 8002B758
        lh(ctx, T2, S1, 12);                        // 8002B75C output_area.w
        mflo(ctx, V0);                              // 8002B760
        addu(ctx, T3, T0, V0);                      // 8002B764 x1
        subu(ctx, T1, T1, T0);                      // 8002B768 the standard width
        nop(ctx);                                   // 8002B76C
        nop(ctx);                                   // 8002B770
        const bool t = beq(ctx, T2, ZERO);          // 8002B774 w 0: the standard width
        nop(ctx);                                   // 8002B778
        PSX_BRANCH(t, 8002B788, 0x8002B77Cu);
    }
PSX_LABEL(8002B77C):
    PSX_BLOCK(8002B77C, 3);
    mult(ctx, T1, T2);                              // 8002B77C
    mflo(ctx, T1);                                  // 8002B780
    sra(ctx, T1, T1, 8);                            // 8002B784 scaled by w / 256
PSX_LABEL(8002B788):
    PSX_BLOCK(8002B788, 5);
    {
        addu(ctx, T5, T3, T1);                      // 8002B788 x2
        addiu(ctx, A0, ZERO, 500);                  // 8002B78C x1 minimum, NTSC
        nop(ctx);                                   // 8002B790
        const bool t = beq(ctx, T4, ZERO);          // 8002B794
        addiu(ctx, A1, ZERO, 3250);                 // 8002B798 x1 maximum, NTSC
        PSX_BRANCH(t, 8002B7A4, 0x8002B79Cu);
    }
PSX_LABEL(8002B79C):
    PSX_BLOCK(8002B79C, 2);
    addiu(ctx, A0, ZERO, 540);                      // 8002B79C PAL
    addiu(ctx, A1, ZERO, 3220);                     // 8002B7A0
PSX_LABEL(8002B7A4):
    PSX_BLOCK(8002B7A4, 3);
    {
        slt(ctx, V0, T3, A0);                       // 8002B7A4 x1 below the minimum
        const bool t = beq(ctx, V0, ZERO);          // 8002B7A8
        nop(ctx);                                   // 8002B7AC
        PSX_BRANCH(t, 8002B7B4, 0x8002B7B0u);
    }
PSX_LABEL(8002B7B0):
    PSX_BLOCK(8002B7B0, 1);
    move(ctx, T3, A0);                              // 8002B7B0
PSX_LABEL(8002B7B4):
    PSX_BLOCK(8002B7B4, 9);
    {
        sll(ctx, A3, A3, 2);                        // 8002B7B4 4c
        addiu(ctx, T6, A1, 40);                     // 8002B7B8 x2 maximum: 3290 or 3260
        slt(ctx, V0, A1, T3);                       // 8002B7BC x1 above the maximum
        nop(ctx);                                   // 8002B7C0
        nop(ctx);                                   // 8002B7C4
        nop(ctx);                                   // 8002B7C8
        nop(ctx);                                   // 8002B7CC
        const bool t = beq(ctx, V0, ZERO);          // 8002B7D0
        nop(ctx);                                   // 8002B7D4
        PSX_BRANCH(t, 8002B7E4, 0x8002B7D8u);
    }
PSX_LABEL(8002B7D8):
    PSX_BLOCK(8002B7D8, 3);
    move(ctx, T3, A1);                              // 8002B7D8
    nop(ctx);                                       // 8002B7DC
    nop(ctx);                                       // 8002B7E0
PSX_LABEL(8002B7E4):
    PSX_BLOCK(8002B7E4, 1);
    addu(ctx, V1, T3, A3);                          // 8002B7E4 x1 + 4c
PSX_LABEL(8002B7E8):
    PSX_BLOCK(8002B7E8, 1);
    slt(ctx, V0, T5, V1);                           // 8002B7E8
PSX_LABEL(8002B7EC):
    PSX_BLOCK(8002B7EC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002B7EC x2 too close: x1 + 4c
        nop(ctx);                                   // 8002B7F0
        PSX_BRANCH(t, 8002B800, 0x8002B7F4u);
    }
PSX_LABEL(8002B7F4):
    PSX_BLOCK(8002B7F4, 3);
    {
        slt(ctx, V0, T6, T5);                       // 8002B7F4 x2 above its maximum
        const bool t = beq(ctx, V0, ZERO);          // 8002B7F8
        move(ctx, V1, T6);                          // 8002B7FC
        PSX_BRANCH(t, 8002B808, 0x8002B800u);
    }
PSX_LABEL(8002B800):
    PSX_BLOCK(8002B800, 2);
    move(ctx, T5, V1);                              // 8002B800
    nop(ctx);                                       // 8002B804
PSX_LABEL(8002B808):
    PSX_BLOCK(8002B808, 1);
    addiu(ctx, T7, ZERO, 16);                       // 8002B808 y1 minimum, NTSC
PSX_LABEL(8002B80C):
    PSX_BLOCK(8002B80C, 5);
    {
        addiu(ctx, T8, ZERO, 257);                  // 8002B80C y1 maximum
        addiu(ctx, T9, ZERO, 258);                  // 8002B810 y2 maximum
        nop(ctx);                                   // 8002B814
        const bool t = beq(ctx, T4, ZERO);          // 8002B818
        nop(ctx);                                   // 8002B81C
        PSX_BRANCH(t, 8002B834, 0x8002B820u);
    }
PSX_LABEL(8002B820):
    PSX_BLOCK(8002B820, 2);
    addiu(ctx, T7, ZERO, 19);                       // 8002B820 PAL
    addiu(ctx, T8, ZERO, 303);                      // 8002B824
PSX_LABEL(8002B828):
    PSX_BLOCK(8002B828, 3);
    addiu(ctx, T9, ZERO, 305);                      // 8002B828
    nop(ctx);                                       // 8002B82C
    nop(ctx);                                       // 8002B830
PSX_LABEL(8002B834):
    PSX_BLOCK(8002B834, 3);
    {
        slt(ctx, V0, S0, T7);                       // 8002B834 y1 below the minimum
        const bool t = beq(ctx, V0, ZERO);          // 8002B838
        nop(ctx);                                   // 8002B83C
        PSX_BRANCH(t, 8002B844, 0x8002B840u);
    }
PSX_LABEL(8002B840):
    PSX_BLOCK(8002B840, 1);
    move(ctx, S0, T7);                              // 8002B840
PSX_LABEL(8002B844):
    PSX_BLOCK(8002B844, 9);
    {
        slt(ctx, V0, T8, S0);                       // 8002B844 y1 above the maximum
        nop(ctx);                                   // 8002B848
        nop(ctx);                                   // 8002B84C
        nop(ctx);                                   // 8002B850
        nop(ctx);                                   // 8002B854
        nop(ctx);                                   // 8002B858
        nop(ctx);                                   // 8002B85C
        const bool t = beq(ctx, V0, ZERO);          // 8002B860
        nop(ctx);                                   // 8002B864
        PSX_BRANCH(t, 8002B874, 0x8002B868u);
    }
PSX_LABEL(8002B868):
    PSX_BLOCK(8002B868, 3);
    move(ctx, S0, T8);                              // 8002B868
    nop(ctx);                                       // 8002B86C
    nop(ctx);                                       // 8002B870
PSX_LABEL(8002B874):
    PSX_BLOCK(8002B874, 1);
    addiu(ctx, V1, S0, 2);                          // 8002B874 y1 + 2
PSX_LABEL(8002B878):
    PSX_BLOCK(8002B878, 1);
    slt(ctx, V0, S2, V1);                           // 8002B878
PSX_LABEL(8002B87C):
    PSX_BLOCK(8002B87C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002B87C y2 too close: y1 + 2
        nop(ctx);                                   // 8002B880
        PSX_BRANCH(t, 8002B890, 0x8002B884u);
    }
PSX_LABEL(8002B884):
    PSX_BLOCK(8002B884, 3);
    {
        slt(ctx, V0, T9, S2);                       // 8002B884 y2 above its maximum
        const bool t = beq(ctx, V0, ZERO);          // 8002B888
        move(ctx, V1, T9);                          // 8002B88C
        PSX_BRANCH(t, 8002B898, 0x8002B890u);
    }
PSX_LABEL(8002B890):
    PSX_BLOCK(8002B890, 2);
    move(ctx, S2, V1);                              // 8002B890
    nop(ctx);                                       // 8002B894
PSX_LABEL(8002B898):
    PSX_BLOCK(8002B898, 1);
    nop(ctx);                                       // 8002B898
PSX_LABEL(8002B89C):
    PSX_BLOCK(8002B89C, 5);
    nop(ctx);                                       // 8002B89C
    nop(ctx);                                       // 8002B8A0
    nop(ctx);                                       // 8002B8A4
    nop(ctx);                                       // 8002B8A8
    nop(ctx);                                       // 8002B8AC
PSX_LABEL(8002B8B0):
    PSX_BLOCK(8002B8B0, 1);
    nop(ctx);                                       // 8002B8B0
PSX_LABEL(8002B8B4):
    PSX_BLOCK(8002B8B4, 2);
    nop(ctx);                                       // 8002B8B4
    nop(ctx);                                       // 8002B8B8
PSX_LABEL(8002B8BC):
    PSX_BLOCK(8002B8BC, 1);
    nop(ctx);                                       // 8002B8BC
PSX_LABEL(8002B8C0):
    PSX_BLOCK(8002B8C0, 12);
    {
        lui(ctx, V0, 0x8007);                       // 8002B8C0
        lw(ctx, V0, V0, 0x4298);                    // 8002B8C4 driver_ops
        andi(ctx, T3, T3, 0xFFF);                   // 8002B8C8
        andi(ctx, T5, T5, 0xFFF);                   // 8002B8CC
        sll(ctx, T5, T5, 12);                       // 8002B8D0
        lw(ctx, V0, V0, 0x10);                      // 8002B8D4 write_gp1
        or_(ctx, A0, T3, T5);                       // 8002B8D8
        lui(ctx, T0, 0x0600);                       // 8002B8DC
        or_(ctx, A0, A0, T0);                       // 8002B8E0 GP1 06h horizontal range
        nop(ctx);                                   // 8002B8E4
        const u32 t = jalr(ctx, 0x8002B8E8u, RA, V0);  // 8002B8E8
        nop(ctx);                                   // 8002B8EC
        PSX_CALL(t);
    }
PSX_LABEL(8002B8F0):
    PSX_BLOCK(8002B8F0, 11);
    {
        lui(ctx, V0, 0x8007);                       // 8002B8F0
        lw(ctx, V0, V0, 0x4298);                    // 8002B8F4 driver_ops
        andi(ctx, A0, S0, 0x3FF);                   // 8002B8F8
        andi(ctx, V1, S2, 0x3FF);                   // 8002B8FC
        lw(ctx, V0, V0, 0x10);                      // 8002B900 write_gp1
        sll(ctx, V1, V1, 10);                       // 8002B904
        or_(ctx, A0, A0, V1);                       // 8002B908
        lui(ctx, V1, 0x0700);                       // 8002B90C
        or_(ctx, A0, A0, V1);                       // 8002B910 GP1 07h vertical range
        const u32 t = jalr(ctx, 0x8002B914u, RA, V0);  // 8002B914 returns into 0x8002B91C
        nop(ctx);                                   // 8002B918
        PSX_CALL(t);
    }
}

// The put's tail: the record copied to disp_env, v0 = the record, the
// frame released.
PSX_GAME_ROUTINE(8002B91C, 0x30) {
    PSX_GAME_ENTRY(8002B91C) {
        PSX_RESUME_AT(8002B930);
        PSX_RESUME_DEFAULT(8002B91C);
    }
    PSX_BLOCK(8002B91C, 5);
    lui(ctx, A0, 0x8007);                           // 8002B91C
    addiu(ctx, A0, A0, 0x430C);                     // 8002B920 disp_env
    move(ctx, A1, S1);                              // 8002B924
    jal(ctx, 0x8002B928u);                          // 8002B928 copy 20 bytes
    addiu(ctx, A2, ZERO, 20);                       // 8002B92C
    PSX_CALL(0x8002781Cu);
PSX_LABEL(8002B930):
    PSX_BLOCK(8002B930, 7);
    move(ctx, V0, S1);                              // 8002B930
    lw(ctx, RA, SP, 28);                            // 8002B934
    lw(ctx, S2, SP, 24);                            // 8002B938
    lw(ctx, S1, SP, 20);                            // 8002B93C
    lw(ctx, S0, SP, 16);                            // 8002B940
    const u32 t = jr(ctx, RA);                      // 8002B944
    addiu(ctx, SP, SP, 32);                         // 8002B948
    PSX_JUMP_TO(t);
}

// Get: a0 = the destination; disp_env copied there; v0 = a0.
PSX_GAME_ROUTINE(8002B94C, 0x34) {
    PSX_GAME_ENTRY(8002B94C) {
        PSX_RESUME_AT(8002B96C);
        PSX_RESUME_DEFAULT(8002B94C);
    }
    PSX_BLOCK(8002B94C, 8);
    addiu(ctx, SP, SP, -24);                        // 8002B94C
    sw(ctx, 0x8002B950u, S0, SP, 16);               // 8002B950
    move(ctx, S0, A0);                              // 8002B954
    sw(ctx, 0x8002B958u, RA, SP, 20);               // 8002B958
    lui(ctx, A1, 0x8007);                           // 8002B95C
    addiu(ctx, A1, A1, 0x430C);                     // 8002B960 disp_env
    jal(ctx, 0x8002B964u);                          // 8002B964 copy 20 bytes
    addiu(ctx, A2, ZERO, 20);                       // 8002B968
    PSX_CALL(0x8002781Cu);
PSX_LABEL(8002B96C):
    PSX_BLOCK(8002B96C, 5);
    move(ctx, V0, S0);                              // 8002B96C
    lw(ctx, RA, SP, 20);                            // 8002B970
    lw(ctx, S0, SP, 16);                            // 8002B974
    const u32 t = jr(ctx, RA);                      // 8002B978
    addiu(ctx, SP, SP, 24);                         // 8002B97C
    PSX_JUMP_TO(t);
}

// Field parity: v0 = bit 31 of the word the driver's read_status slot returns.
PSX_GAME_ROUTINE(8002B980, 0x30) {
    PSX_GAME_ENTRY(8002B980) {
        PSX_RESUME_AT(8002B9A0);
        PSX_RESUME_DEFAULT(8002B980);
    }
    PSX_BLOCK(8002B980, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002B980
        lw(ctx, V0, V0, 0x4298);                    // 8002B984 driver_ops
        addiu(ctx, SP, SP, -24);                    // 8002B988
        lw(ctx, V0, V0, 0x38);                      // 8002B98C read_status
        sw(ctx, 0x8002B990u, RA, SP, 16);           // 8002B990
        nop(ctx);                                   // 8002B994
        const u32 t = jalr(ctx, 0x8002B998u, RA, V0);  // 8002B998
        nop(ctx);                                   // 8002B99C
        PSX_CALL(t);
    }
PSX_LABEL(8002B9A0):
    PSX_BLOCK(8002B9A0, 4);
    lw(ctx, RA, SP, 16);                            // 8002B9A0
    srl(ctx, V0, V0, 31);                           // 8002B9A4
    const u32 t = jr(ctx, RA);                      // 8002B9A8
    addiu(ctx, SP, SP, 24);                         // 8002B9AC
    PSX_JUMP_TO(t);
}
