// TTY device driver for a DUART in expansion region 2 (status 0x1F802000,
// data 0x1F802002, control 0x1F802030/0x1F802032), its input ring at 0xAF40
// (flags, two positions, 256 bytes from 0xAF4C) and the two registrations.
// The guest machine's port reports its transmitter ready and never receives:
// a write stores each byte at once (the machine hands it to the TTY capture);
// a transmitter that is not ready is waited for at most 64 polls of the status
// per byte, then the byte is stored all the same and counted as sent; reads
// wait without bound, as the device asks.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
// C0 kernel call: t2 = 0xC0, jalr, t1 = the number in the delay slot.
inline u32 c0_call(CPUState* ctx, u32 at, u32 number) {
    addiu(ctx, T2, ZERO, 0xC0);
    const u32 t = jalr(ctx, at, RA, T2);
    addiu(ctx, T1, ZERO, (s32)number);
    return t;
}
}  // namespace

// DUART initialisation: register pointers, control set-up, ring positions 0.
PSX_BIOS_ROUTINE(1FC07968, 0x58) {
    enter_bios(ctx, 0x1FC07968u);
    PSX_BIOS_BLOCK(BFC07968, 22);
    lui(ctx, T0, 0x1F80);                       // BFC07968
    ori(ctx, T1, T0, 0x2000);                   // BFC0796C
    ori(ctx, T2, ZERO, 0xB000);                 // BFC07970
    bios_sw(ctx, 0xBFC07974u, T1, T2, 0x50);    // BFC07974 base pointer
    lbu(ctx, T3, T0, 0x2032);                   // BFC07978
    addiu(ctx, T4, ZERO, -2);                   // BFC0797C
    and_(ctx, T3, T3, T4);                      // BFC07980
    sb(ctx, 0xBFC07984u, T3, T0, 0x2032);       // BFC07984 bit 0 cleared
    ori(ctx, T5, T0, 0x2030);                   // BFC07988
    bios_sw(ctx, 0xBFC0798Cu, T5, T2, 0x4C);    // BFC0798C control pointer
    lui(ctx, T6, 0xBFC0);                       // BFC07990
    lbu(ctx, T7, T6, 0);                        // BFC07994 ROM byte, discarded
    addiu(ctx, T3, ZERO, 0x20);                 // BFC07998
    sb(ctx, 0xBFC0799Cu, T3, T0, 0x2030);       // BFC0799C
    lbu(ctx, T3, T0, 0x2032);                   // BFC079A0
    ori(ctx, T3, T3, 0x10);                     // BFC079A4
    sb(ctx, 0xBFC079A8u, T3, T0, 0x2032);       // BFC079A8 bit 4 set
    lbu(ctx, T7, T6, 0);                        // BFC079AC ROM byte, discarded
    ori(ctx, T1, ZERO, 0xAF00);                 // BFC079B0
    bios_sw(ctx, 0xBFC079B4u, ZERO, T1, 0x48);  // BFC079B4
    const u32 t = jr(ctx, RA);                  // BFC079B8
    bios_sw(ctx, 0xBFC079BCu, ZERO, T1, 0x44);  // BFC079BC
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x5B);

// TTY open: POST 0x0C; unit 2 or more: error 6 and -1; otherwise the
// character-device bit and an empty ring, 0.
PSX_BIOS_ROUTINE(1FC079C8, 0x50) {
    PSX_BIOS_ENTRY(1FC079C8) {
        PSX_RESUME_AT(BFC079E4);
        PSX_RESUME_AT(BFC079F4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC079C8, 7);
    addiu(ctx, T0, ZERO, 0x0C);                 // BFC079C8
    lui(ctx, T1, 0xBF80);                       // BFC079CC
    sb(ctx, 0xBFC079D0u, T0, T1, 0x2041);       // BFC079D0 POST
    bios_lw(ctx, 0xBFC079D4u, T2, A0, 4);       // BFC079D4 unit
    sltiu(ctx, T3, T2, 2);                      // BFC079D8
    {
        const bool t = bne(ctx, T3, ZERO);      // BFC079DC
        nop(ctx);                               // BFC079E0
        PSX_BRANCH(t, BFC079F4, 0xBFC079E4u);
    }
PSX_LABEL(BFC079E4):
    PSX_BIOS_BLOCK(BFC079E4, 4);
    {
        addiu(ctx, T0, ZERO, 6);                // BFC079E4
        bios_sw(ctx, 0xBFC079E8u, T0, A0, 0x18);  // BFC079E8
        const u32 t = jr(ctx, RA);              // BFC079EC
        addiu(ctx, V0, ZERO, -1);               // BFC079F0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC079F4):
    PSX_BIOS_BLOCK(BFC079F4, 9);
    bios_lw(ctx, 0xBFC079F4u, T0, A0, 0);       // BFC079F4
    ori(ctx, T0, T0, 0x1000);                   // BFC079F8
    bios_sw(ctx, 0xBFC079FCu, T0, A0, 0);       // BFC079FC
    ori(ctx, T1, ZERO, 0xAF4C);                 // BFC07A00
    ori(ctx, T2, ZERO, 0xAF00);                 // BFC07A04
    bios_sw(ctx, 0xBFC07A08u, T1, T2, 0x48);    // BFC07A08
    bios_sw(ctx, 0xBFC07A0Cu, T1, T2, 0x44);    // BFC07A0C
    const u32 t = jr(ctx, RA);                  // BFC07A10
    move(ctx, V0, ZERO);                        // BFC07A14
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x5C);

// Receive poll: 0 when no character waits, else 0x100 + the character after
// the receiver is acknowledged.
PSX_BIOS_ROUTINE(1FC07A24, 0x4C) {
    PSX_BIOS_ENTRY(1FC07A24) {
        PSX_RESUME_AT(BFC07A3C);
        PSX_RESUME_AT(BFC07A44);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07A24, 6);
    ori(ctx, T0, ZERO, 0xB000);                 // BFC07A24
    bios_lw(ctx, 0xBFC07A28u, T1, T0, 0x50);    // BFC07A28 base
    lbu(ctx, T2, T1, 0);                        // BFC07A2C status
    andi(ctx, T2, T2, 0x10);                    // BFC07A30
    {
        const bool t = bne(ctx, T2, ZERO);      // BFC07A34
        nop(ctx);                               // BFC07A38
        PSX_BRANCH(t, BFC07A44, 0xBFC07A3Cu);
    }
PSX_LABEL(BFC07A3C):
    PSX_BIOS_BLOCK(BFC07A3C, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC07A3C
        move(ctx, V0, ZERO);                    // BFC07A40
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC07A44):
    PSX_BIOS_BLOCK(BFC07A44, 11);
    lbu(ctx, T3, T1, 2);                        // BFC07A44 the character
    bios_lw(ctx, 0xBFC07A48u, T4, T0, 0x4C);    // BFC07A48 control
    addiu(ctx, T5, ZERO, 0x20);                 // BFC07A4C
    sb(ctx, 0xBFC07A50u, T5, T4, 0);            // BFC07A50
    lbu(ctx, T5, T4, 2);                        // BFC07A54
    ori(ctx, T5, T5, 0x10);                     // BFC07A58
    sb(ctx, 0xBFC07A5Cu, T5, T4, 2);            // BFC07A5C
    lui(ctx, T6, 0xBFC0);                       // BFC07A60
    lbu(ctx, T6, T6, 0);                        // BFC07A64 ROM byte, discarded
    const u32 t = jr(ctx, RA);                  // BFC07A68
    addiu(ctx, V0, T3, 0x100);                  // BFC07A6C
    PSX_JUMP_TO(t);
}

// Transfer: direction 1 reads characters from the ring (draining the DUART
// into it first; an empty ring ends a non-blocking read and makes a blocking
// one wait through C(16h)); direction 2 sends the descriptor's bytes (needs
// status bit 0x2), each after the output hold (ring flag bit 1) is released
// and the transmitter is ready or 64 polls have passed. Another direction
// continues into C(19h). The result is the count at entry less the count left.
// Frame 40: s0 the descriptor, s1 the count at entry, s2 the polls of the
// current byte, ra at sp+28, the byte at sp+32.
PSX_BIOS_ROUTINE(1FC07A74, 0x1F4) {
    PSX_BIOS_ENTRY(1FC07A74) {
        PSX_RESUME_AT(BFC07A9C);
        PSX_RESUME_AT(BFC07AA8);
        PSX_RESUME_AT(BFC07AB0);
        PSX_RESUME_AT(BFC07AB8);
        PSX_RESUME_AT(BFC07AC8);
        PSX_RESUME_AT(BFC07AD0);
        PSX_RESUME_AT(BFC07AE4);
        PSX_RESUME_AT(BFC07AF4);
        PSX_RESUME_AT(BFC07B00);
        PSX_RESUME_AT(BFC07B08);
        PSX_RESUME_AT(BFC07B18);
        PSX_RESUME_AT(BFC07B40);
        PSX_RESUME_AT(BFC07B48);
        PSX_RESUME_AT(BFC07B58);
        PSX_RESUME_AT(BFC07B64);
        PSX_RESUME_AT(BFC07B7C);
        PSX_RESUME_AT(BFC07B90);
        PSX_RESUME_AT(BFC07B9C);
        PSX_RESUME_AT(BFC07BA4);
        PSX_RESUME_AT(BFC07BC0);
        PSX_RESUME_AT(BFC07BC8);
        PSX_RESUME_AT(BFC07BD4);
        PSX_RESUME_AT(BFC07BDC);
        PSX_RESUME_AT(BFC07C1C);
        PSX_RESUME_AT(BFC07C44);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07A74, 10);
    addiu(ctx, SP, SP, -40);                    // BFC07A74
    bios_sw(ctx, 0xBFC07A78u, S0, SP, 16);      // BFC07A78
    bios_sw(ctx, 0xBFC07A7Cu, S1, SP, 20);      // BFC07A7C
    bios_sw(ctx, 0xBFC07A80u, S2, SP, 24);      // BFC07A80
    bios_sw(ctx, 0xBFC07A84u, RA, SP, 28);      // BFC07A84
    move(ctx, S0, A0);                          // BFC07A88
    bios_lw(ctx, 0xBFC07A8Cu, S1, A0, 0x0C);    // BFC07A8C the count at entry
    addiu(ctx, T0, ZERO, 1);                    // BFC07A90
    {
        const bool t = bne(ctx, A1, T0);        // BFC07A94
        addiu(ctx, T0, ZERO, 2);                // BFC07A98
        PSX_BRANCH(t, BFC07B40, 0xBFC07A9Cu);
    }
PSX_LABEL(BFC07A9C):
    PSX_BIOS_BLOCK(BFC07A9C, 3);
    bios_lw(ctx, 0xBFC07A9Cu, T1, S0, 0x0C);    // BFC07A9C read: count left
    {
        const bool t = blez(ctx, T1);           // BFC07AA0
        nop(ctx);                               // BFC07AA4
        PSX_BRANCH(t, BFC07C44, 0xBFC07AA8u);
    }
PSX_LABEL(BFC07AA8):
    PSX_BIOS_BLOCK(BFC07AA8, 2);
    jal(ctx, 0xBFC07AA8u);                      // BFC07AA8 drain the DUART
    nop(ctx);                                   // BFC07AAC
    PSX_CALL(0xBFC07A24u);
PSX_LABEL(BFC07AB0):
    PSX_BIOS_BLOCK(BFC07AB0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC07AB0
        move(ctx, A1, V0);                      // BFC07AB4
        PSX_BRANCH(t, BFC07AD0, 0xBFC07AB8u);
    }
PSX_LABEL(BFC07AB8):
    PSX_BIOS_BLOCK(BFC07AB8, 4);
    ori(ctx, A0, ZERO, 0xAF40);                 // BFC07AB8
    PSX_CALL(c0_call(ctx, 0xBFC07AC0u, 0x15));  // BFC07ABC-BFC07AC4 C(15h): into the ring
PSX_LABEL(BFC07AC8):
    PSX_BIOS_BLOCK(BFC07AC8, 2);
    j(ctx);                                     // BFC07AC8
    nop(ctx);                                   // BFC07ACC
    PSX_GOTO(BFC07AA8);
PSX_LABEL(BFC07AD0):
    PSX_BIOS_BLOCK(BFC07AD0, 5);
    ori(ctx, T0, ZERO, 0xAF00);                 // BFC07AD0
    bios_lw(ctx, 0xBFC07AD4u, T1, T0, 0x44);    // BFC07AD4
    bios_lw(ctx, 0xBFC07AD8u, T2, T0, 0x48);    // BFC07AD8
    {
        const bool t = bne(ctx, T1, T2);        // BFC07ADC the ring holds some
        nop(ctx);                               // BFC07AE0
        PSX_BRANCH(t, BFC07B08, 0xBFC07AE4u);
    }
PSX_LABEL(BFC07AE4):
    PSX_BIOS_BLOCK(BFC07AE4, 4);
    bios_lw(ctx, 0xBFC07AE4u, T3, S0, 0);       // BFC07AE4 status
    andi(ctx, T3, T3, 4);                       // BFC07AE8
    {
        const bool t = bne(ctx, T3, ZERO);      // BFC07AEC non-blocking: done
        nop(ctx);                               // BFC07AF0
        PSX_BRANCH(t, BFC07C44, 0xBFC07AF4u);
    }
PSX_LABEL(BFC07AF4):
    PSX_BIOS_BLOCK(BFC07AF4, 3);
    PSX_CALL(c0_call(ctx, 0xBFC07AF8u, 0x16));  // BFC07AF4-BFC07AFC C(16h): wait
PSX_LABEL(BFC07B00):
    PSX_BIOS_BLOCK(BFC07B00, 2);
    j(ctx);                                     // BFC07B00
    nop(ctx);                                   // BFC07B04
    PSX_GOTO(BFC07AD0);
PSX_LABEL(BFC07B08):
    PSX_BIOS_BLOCK(BFC07B08, 4);
    ori(ctx, A0, ZERO, 0xAF40);                 // BFC07B08
    PSX_CALL(c0_call(ctx, 0xBFC07B10u, 0x17));  // BFC07B0C-BFC07B14 C(17h): take one
PSX_LABEL(BFC07B18):
    PSX_BIOS_BLOCK(BFC07B18, 10);
    bios_lw(ctx, 0xBFC07B18u, T0, S0, 0x08);    // BFC07B18
    nop(ctx);                                   // BFC07B1C
    sb(ctx, 0xBFC07B20u, V0, T0, 0);            // BFC07B20
    addiu(ctx, T0, T0, 1);                      // BFC07B24
    bios_sw(ctx, 0xBFC07B28u, T0, S0, 0x08);    // BFC07B28 buffer + 1
    bios_lw(ctx, 0xBFC07B2Cu, T1, S0, 0x0C);    // BFC07B2C
    nop(ctx);                                   // BFC07B30
    addiu(ctx, T1, T1, -1);                     // BFC07B34
    j(ctx);                                     // BFC07B38
    bios_sw(ctx, 0xBFC07B3Cu, T1, S0, 0x0C);    // BFC07B3C count - 1
    PSX_GOTO(BFC07A9C);
PSX_LABEL(BFC07B40):
    PSX_BIOS_BLOCK(BFC07B40, 2);
    {
        const bool t = bne(ctx, A1, T0);        // BFC07B40 neither direction
        nop(ctx);                               // BFC07B44
        PSX_BRANCH(t, BFC07C1C, 0xBFC07B48u);
    }
PSX_LABEL(BFC07B48):
    PSX_BIOS_BLOCK(BFC07B48, 4);
    bios_lw(ctx, 0xBFC07B48u, T0, S0, 0);       // BFC07B48 status
    andi(ctx, T0, T0, 2);                       // BFC07B4C
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC07B50 not writable
        nop(ctx);                               // BFC07B54
        PSX_BRANCH(t, BFC07C1C, 0xBFC07B58u);
    }
PSX_LABEL(BFC07B58):
    PSX_BIOS_BLOCK(BFC07B58, 3);
    bios_lw(ctx, 0xBFC07B58u, T1, S0, 0x0C);    // BFC07B58 write: count left
    {
        const bool t = blez(ctx, T1);           // BFC07B5C
        nop(ctx);                               // BFC07B60
        PSX_BRANCH(t, BFC07C44, 0xBFC07B64u);
    }
PSX_LABEL(BFC07B64):
    PSX_BIOS_BLOCK(BFC07B64, 6);
    bios_lw(ctx, 0xBFC07B64u, T0, S0, 0x08);    // BFC07B64
    nop(ctx);                                   // BFC07B68
    lbu(ctx, T2, T0, 0);                        // BFC07B6C the byte
    addiu(ctx, T0, T0, 1);                      // BFC07B70
    bios_sw(ctx, 0xBFC07B74u, T0, S0, 0x08);    // BFC07B74 buffer + 1
    bios_sw(ctx, 0xBFC07B78u, T2, SP, 32);      // BFC07B78
PSX_LABEL(BFC07B7C):
    PSX_BIOS_BLOCK(BFC07B7C, 5);
    ori(ctx, T4, ZERO, 0xAF00);                 // BFC07B7C
    bios_lw(ctx, 0xBFC07B80u, T3, T4, 0x40);    // BFC07B80 ring flags
    andi(ctx, T3, T3, 2);                       // BFC07B84
    {
        const bool t = beq(ctx, T3, ZERO);      // BFC07B88 output not held
        move(ctx, S2, ZERO);                    // BFC07B8C
        PSX_BRANCH(t, BFC07BA4, 0xBFC07B90u);
    }
PSX_LABEL(BFC07B90):
    PSX_BIOS_BLOCK(BFC07B90, 3);
    PSX_CALL(c0_call(ctx, 0xBFC07B94u, 0x16));  // BFC07B90-BFC07B98 C(16h)
PSX_LABEL(BFC07B9C):
    PSX_BIOS_BLOCK(BFC07B9C, 2);
    j(ctx);                                     // BFC07B9C
    nop(ctx);                                   // BFC07BA0
    PSX_GOTO(BFC07B7C);
PSX_LABEL(BFC07BA4):
    PSX_BIOS_BLOCK(BFC07BA4, 7);
    ori(ctx, T4, ZERO, 0xB000);                 // BFC07BA4
    bios_lw(ctx, 0xBFC07BA8u, T5, T4, 0x50);    // BFC07BA8 base
    nop(ctx);                                   // BFC07BAC
    lbu(ctx, T6, T5, 0);                        // BFC07BB0 status
    andi(ctx, T6, T6, 8);                       // BFC07BB4
    {
        const bool t = bne(ctx, T6, ZERO);      // BFC07BB8 ready
        sltiu(ctx, T7, S2, 63);                 // BFC07BBC
        PSX_BRANCH(t, BFC07BDC, 0xBFC07BC0u);
    }
PSX_LABEL(BFC07BC0):
    PSX_BIOS_BLOCK(BFC07BC0, 2);
    {
        const bool t = beq(ctx, T7, ZERO);      // BFC07BC0 the 64th poll: send anyway
        addiu(ctx, S2, S2, 1);                  // BFC07BC4
        PSX_BRANCH(t, BFC07BDC, 0xBFC07BC8u);
    }
PSX_LABEL(BFC07BC8):
    PSX_BIOS_BLOCK(BFC07BC8, 3);
    PSX_CALL(c0_call(ctx, 0xBFC07BCCu, 0x16));  // BFC07BC8-BFC07BD0 C(16h)
PSX_LABEL(BFC07BD4):
    PSX_BIOS_BLOCK(BFC07BD4, 2);
    j(ctx);                                     // BFC07BD4
    nop(ctx);                                   // BFC07BD8
    PSX_GOTO(BFC07BA4);
PSX_LABEL(BFC07BDC):
    PSX_BIOS_BLOCK(BFC07BDC, 16);
    ori(ctx, T4, ZERO, 0xB000);                 // BFC07BDC
    bios_lw(ctx, 0xBFC07BE0u, T5, T4, 0x50);    // BFC07BE0
    bios_lw(ctx, 0xBFC07BE4u, T2, SP, 32);      // BFC07BE4
    sb(ctx, 0xBFC07BE8u, T2, T5, 2);            // BFC07BE8 send
    bios_lw(ctx, 0xBFC07BECu, T6, T4, 0x4C);    // BFC07BEC control
    nop(ctx);                                   // BFC07BF0
    lbu(ctx, T7, T6, 2);                        // BFC07BF4
    ori(ctx, T7, T7, 0x10);                     // BFC07BF8
    sb(ctx, 0xBFC07BFCu, T7, T6, 2);            // BFC07BFC
    lui(ctx, T8, 0xBFC0);                       // BFC07C00
    lbu(ctx, T8, T8, 0);                        // BFC07C04 ROM byte, discarded
    bios_lw(ctx, 0xBFC07C08u, T1, S0, 0x0C);    // BFC07C08
    nop(ctx);                                   // BFC07C0C
    addiu(ctx, T1, T1, -1);                     // BFC07C10
    j(ctx);                                     // BFC07C14
    bios_sw(ctx, 0xBFC07C18u, T1, S0, 0x0C);    // BFC07C18 count - 1
    PSX_GOTO(BFC07B58);
PSX_LABEL(BFC07C1C):
    PSX_BIOS_BLOCK(BFC07C1C, 10);
    {
        lui(ctx, A0, 0xBFC1);                   // BFC07C1C
        addiu(ctx, A0, A0, -0x62F8);            // BFC07C20 0xBFC09D08
        bios_lw(ctx, 0xBFC07C24u, RA, SP, 28);  // BFC07C24
        bios_lw(ctx, 0xBFC07C28u, S2, SP, 24);  // BFC07C28
        bios_lw(ctx, 0xBFC07C2Cu, S1, SP, 20);  // BFC07C2C
        bios_lw(ctx, 0xBFC07C30u, S0, SP, 16);  // BFC07C30
        addiu(ctx, SP, SP, 40);                 // BFC07C34
        addiu(ctx, T2, ZERO, 0xC0);             // BFC07C38
        const u32 t = jr(ctx, T2);              // BFC07C3C C(19h) as a tail call
        addiu(ctx, T1, ZERO, 0x19);             // BFC07C40
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC07C44):
    PSX_BIOS_BLOCK(BFC07C44, 9);
    bios_lw(ctx, 0xBFC07C44u, T0, S0, 0x0C);    // BFC07C44
    nop(ctx);                                   // BFC07C48
    subu(ctx, V0, S1, T0);                      // BFC07C4C characters moved
    bios_lw(ctx, 0xBFC07C50u, RA, SP, 28);      // BFC07C50
    bios_lw(ctx, 0xBFC07C54u, S2, SP, 24);      // BFC07C54
    bios_lw(ctx, 0xBFC07C58u, S1, SP, 20);      // BFC07C58
    bios_lw(ctx, 0xBFC07C5Cu, S0, SP, 16);      // BFC07C5C
    const u32 t = jr(ctx, RA);                  // BFC07C60
    addiu(ctx, SP, SP, 40);                     // BFC07C64
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x5D);

// ioctl: 0x6602 moves the waiting DUART input into the ring (a received 0
// ends the scan); 0x7401 sets or clears ring flag bit 0; 0x7402 empties the
// ring; 0x7403 reopens (tail jump to the open); others: error 22 and -1.
PSX_BIOS_ROUTINE(1FC07CA4, 0xD0) {
    PSX_BIOS_ENTRY(1FC07CA4) {
        PSX_RESUME_AT(BFC07CB8);
        PSX_RESUME_AT(BFC07CC0);
        PSX_RESUME_AT(BFC07CC8);
        PSX_RESUME_AT(BFC07CD0);
        PSX_RESUME_AT(BFC07CE0);
        PSX_RESUME_AT(BFC07CEC);
        PSX_RESUME_AT(BFC07CF8);
        PSX_RESUME_AT(BFC07D08);
        PSX_RESUME_AT(BFC07D14);
        PSX_RESUME_AT(BFC07D20);
        PSX_RESUME_AT(BFC07D34);
        PSX_RESUME_AT(BFC07D3C);
        PSX_RESUME_AT(BFC07D4C);
        PSX_RESUME_AT(BFC07D5C);
        PSX_RESUME_AT(BFC07D64);
        PSX_RESUME_AT(BFC07D68);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07CA4, 5);
    addiu(ctx, SP, SP, -24);                    // BFC07CA4
    bios_sw(ctx, 0xBFC07CA8u, RA, SP, 20);      // BFC07CA8
    ori(ctx, T0, ZERO, 0x7402);                 // BFC07CAC
    {
        const bool t = beq(ctx, A1, T0);        // BFC07CB0
        slti(ctx, T1, A1, 0x7403);              // BFC07CB4
        PSX_BRANCH(t, BFC07D20, 0xBFC07CB8u);
    }
PSX_LABEL(BFC07CB8):
    PSX_BIOS_BLOCK(BFC07CB8, 2);
    {
        const bool t = beq(ctx, T1, ZERO);      // BFC07CB8
        ori(ctx, T0, ZERO, 0x6602);             // BFC07CBC
        PSX_BRANCH(t, BFC07CE0, 0xBFC07CC0u);
    }
PSX_LABEL(BFC07CC0):
    PSX_BIOS_BLOCK(BFC07CC0, 2);
    {
        const bool t = beq(ctx, A1, T0);        // BFC07CC0
        ori(ctx, T0, ZERO, 0x7401);             // BFC07CC4
        PSX_BRANCH(t, BFC07D34, 0xBFC07CC8u);
    }
PSX_LABEL(BFC07CC8):
    PSX_BIOS_BLOCK(BFC07CC8, 2);
    {
        const bool t = beq(ctx, A1, T0);        // BFC07CC8
        nop(ctx);                               // BFC07CCC
        PSX_BRANCH(t, BFC07CF8, 0xBFC07CD0u);
    }
PSX_LABEL(BFC07CD0):
    PSX_BIOS_BLOCK(BFC07CD0, 4);
    addiu(ctx, T0, ZERO, 22);                   // BFC07CD0 not a command of ours
    bios_sw(ctx, 0xBFC07CD4u, T0, A0, 0x18);    // BFC07CD4
    j(ctx);                                     // BFC07CD8
    addiu(ctx, V0, ZERO, -1);                   // BFC07CDC
    PSX_GOTO(BFC07D68);
PSX_LABEL(BFC07CE0):
    PSX_BIOS_BLOCK(BFC07CE0, 3);
    ori(ctx, T0, ZERO, 0x7403);                 // BFC07CE0
    {
        const bool t = bne(ctx, A1, T0);        // BFC07CE4
        nop(ctx);                               // BFC07CE8
        PSX_BRANCH(t, BFC07CD0, 0xBFC07CECu);
    }
PSX_LABEL(BFC07CEC):
    PSX_BIOS_BLOCK(BFC07CEC, 3);
    bios_lw(ctx, 0xBFC07CECu, RA, SP, 20);      // BFC07CEC
    j(ctx);                                     // BFC07CF0 the open, as a tail call
    addiu(ctx, SP, SP, 24);                     // BFC07CF4
    PSX_JUMP_TO(0xBFC079C8u);
PSX_LABEL(BFC07CF8):
    PSX_BIOS_BLOCK(BFC07CF8, 4);
    ori(ctx, T2, ZERO, 0xAF00);                 // BFC07CF8
    bios_lw(ctx, 0xBFC07CFCu, T3, T2, 0x40);    // BFC07CFC ring flags
    {
        const bool t = beq(ctx, A2, ZERO);      // BFC07D00
        addiu(ctx, T4, ZERO, -2);               // BFC07D04
        PSX_BRANCH(t, BFC07D14, 0xBFC07D08u);
    }
PSX_LABEL(BFC07D08):
    PSX_BIOS_BLOCK(BFC07D08, 3);
    ori(ctx, T3, T3, 1);                        // BFC07D08
    j(ctx);                                     // BFC07D0C
    bios_sw(ctx, 0xBFC07D10u, T3, T2, 0x40);    // BFC07D10
    PSX_GOTO(BFC07D64);
PSX_LABEL(BFC07D14):
    PSX_BIOS_BLOCK(BFC07D14, 3);
    and_(ctx, T3, T3, T4);                      // BFC07D14
    j(ctx);                                     // BFC07D18
    bios_sw(ctx, 0xBFC07D1Cu, T3, T2, 0x40);    // BFC07D1C
    PSX_GOTO(BFC07D64);
PSX_LABEL(BFC07D20):
    PSX_BIOS_BLOCK(BFC07D20, 5);
    ori(ctx, T2, ZERO, 0xAF00);                 // BFC07D20
    ori(ctx, T3, ZERO, 0xAF4C);                 // BFC07D24
    bios_sw(ctx, 0xBFC07D28u, T3, T2, 0x48);    // BFC07D28
    j(ctx);                                     // BFC07D2C
    bios_sw(ctx, 0xBFC07D30u, T3, T2, 0x44);    // BFC07D30 the ring is empty
    PSX_GOTO(BFC07D64);
PSX_LABEL(BFC07D34):
    PSX_BIOS_BLOCK(BFC07D34, 2);
    jal(ctx, 0xBFC07D34u);                      // BFC07D34 receive poll
    nop(ctx);                                   // BFC07D38
    PSX_CALL(0xBFC07A24u);
PSX_LABEL(BFC07D3C):
    PSX_BIOS_BLOCK(BFC07D3C, 4);
    sll(ctx, A1, V0, 24);                       // BFC07D3C
    sra(ctx, A1, A1, 24);                       // BFC07D40 the low byte, signed
    {
        const bool t = beq(ctx, A1, ZERO);      // BFC07D44
        nop(ctx);                               // BFC07D48
        PSX_BRANCH(t, BFC07D64, 0xBFC07D4Cu);
    }
PSX_LABEL(BFC07D4C):
    PSX_BIOS_BLOCK(BFC07D4C, 4);
    ori(ctx, A0, ZERO, 0xAF40);                 // BFC07D4C
    PSX_CALL(c0_call(ctx, 0xBFC07D54u, 0x15));  // BFC07D50-BFC07D58 C(15h)
PSX_LABEL(BFC07D5C):
    PSX_BIOS_BLOCK(BFC07D5C, 2);
    j(ctx);                                     // BFC07D5C
    nop(ctx);                                   // BFC07D60
    PSX_GOTO(BFC07D34);
PSX_LABEL(BFC07D64):
    PSX_BIOS_BLOCK(BFC07D64, 1);
    move(ctx, V0, ZERO);                        // BFC07D64
PSX_LABEL(BFC07D68):
    PSX_BIOS_BLOCK(BFC07D68, 3);
    bios_lw(ctx, 0xBFC07D68u, RA, SP, 20);      // BFC07D68
    const u32 t = jr(ctx, RA);                  // BFC07D6C
    addiu(ctx, SP, SP, 24);                     // BFC07D70
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x5E);

// The two registrations: B(47h) with one of the TTY records, as tail calls.
PSX_BIOS_ROUTINE(1FC07D94, 0x14) {
    enter_bios(ctx, 0x1FC07D94u);
    PSX_BIOS_BLOCK(BFC07D94, 5);
    lui(ctx, A0, 0xBFC1);                       // BFC07D94
    addiu(ctx, A0, A0, -0x5C30);                // BFC07D98 0xBFC0A3D0
    addiu(ctx, T2, ZERO, 0xB0);                 // BFC07D9C
    const u32 t = jr(ctx, T2);                  // BFC07DA0
    addiu(ctx, T1, ZERO, 0x47);                 // BFC07DA4
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x98);

PSX_BIOS_ROUTINE(1FC07DA8, 0x14) {
    enter_bios(ctx, 0x1FC07DA8u);
    PSX_BIOS_BLOCK(BFC07DA8, 5);
    lui(ctx, A0, 0xBFC1);                       // BFC07DA8
    addiu(ctx, A0, A0, -0x5C80);                // BFC07DAC 0xBFC0A380
    addiu(ctx, T2, ZERO, 0xB0);                 // BFC07DB0
    const u32 t = jr(ctx, T2);                  // BFC07DB4
    addiu(ctx, T1, ZERO, 0x47);                 // BFC07DB8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x99);
