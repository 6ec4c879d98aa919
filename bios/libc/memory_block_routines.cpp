// Memory block routines of the C library: byte-by-byte copy, move, compare and
// fill (ROM 0xBFC085D8-0xBFC086E7) and the three wrappers (0xBFC0604C-
// 0xBFC060E3): copy with the source first, clear, and a compare that takes a
// null pointer as equal. Bytes are read zero-extended.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// memcpy: forwards from the first byte.
PSX_BIOS_ROUTINE(1FC085D8, 0x2C) {
    PSX_BIOS_ENTRY(1FC085D8) {
        PSX_RESUME_AT(BFC085E0);
        PSX_RESUME_AT(BFC085E8);
        PSX_RESUME_AT(BFC085F0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC085D8, 2);
    move(ctx, V0, A0);                          // BFC085D8
    move(ctx, V1, ZERO);                        // BFC085DC the index
PSX_LABEL(BFC085E0):
    PSX_BIOS_BLOCK(BFC085E0, 2);
    {
        const bool t = bne(ctx, V1, A2);        // BFC085E0
        addu(ctx, A0, A1, V1);                  // BFC085E4
        PSX_BRANCH(t, BFC085F0, 0xBFC085E8u);
    }
PSX_LABEL(BFC085E8):
    PSX_BIOS_BLOCK(BFC085E8, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC085E8
        nop(ctx);                               // BFC085EC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC085F0):
    PSX_BIOS_BLOCK(BFC085F0, 5);
    lbu(ctx, A3, A0, 0);                        // BFC085F0
    addu(ctx, A0, V0, V1);                      // BFC085F4
    sb(ctx, 0xBFC085F8u, A3, A0, 0);            // BFC085F8
    j(ctx);                                     // BFC085FC
    addiu(ctx, V1, V1, 1);                      // BFC08600
    PSX_GOTO(BFC085E0);
}
PSX_BIOS_SLOT(A, 0x2A);

// memmove: backwards whenever the destination lies above the source, nothing
// when the addresses are equal.
PSX_BIOS_ROUTINE(1FC08604, 0x70) {
    PSX_BIOS_ENTRY(1FC08604) {
        PSX_RESUME_AT(BFC08610);
        PSX_RESUME_AT(BFC0861C);
        PSX_RESUME_AT(BFC08624);
        PSX_RESUME_AT(BFC08634);
        PSX_RESUME_AT(BFC0863C);
        PSX_RESUME_AT(BFC0864C);
        PSX_RESUME_AT(BFC08654);
        PSX_RESUME_AT(BFC0865C);
        PSX_RESUME_AT(BFC08664);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08604, 3);
    sltu(ctx, V1, A0, A1);                      // BFC08604
    {
        const bool t = bne(ctx, V1, ZERO);      // BFC08608 destination below source
        move(ctx, V0, A0);                      // BFC0860C
        PSX_BRANCH(t, BFC0865C, 0xBFC08610u);
    }
PSX_LABEL(BFC08610):
    PSX_BIOS_BLOCK(BFC08610, 3);
    sltu(ctx, V1, A1, A0);                      // BFC08610
    {
        const bool t = beq(ctx, V1, ZERO);      // BFC08614 equal addresses
        addu(ctx, A1, A1, A2);                  // BFC08618 the source end
        PSX_BRANCH(t, BFC08634, 0xBFC0861Cu);
    }
PSX_LABEL(BFC0861C):
    PSX_BIOS_BLOCK(BFC0861C, 2);
    addu(ctx, A3, A0, A2);                      // BFC0861C the destination end
    move(ctx, V1, A1);                          // BFC08620
PSX_LABEL(BFC08624):
    PSX_BIOS_BLOCK(BFC08624, 4);
    subu(ctx, A0, A1, V1);                      // BFC08624 bytes moved so far
    sltu(ctx, A0, A0, A2);                      // BFC08628
    {
        const bool t = bne(ctx, A0, ZERO);      // BFC0862C
        addiu(ctx, A3, A3, -1);                 // BFC08630
        PSX_BRANCH(t, BFC08664, 0xBFC08634u);
    }
PSX_LABEL(BFC08634):
    PSX_BIOS_BLOCK(BFC08634, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC08634
        nop(ctx);                               // BFC08638
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0863C):
    PSX_BIOS_BLOCK(BFC0863C, 4);
    lbu(ctx, A3, A0, 0);                        // BFC0863C
    addu(ctx, A0, V0, V1);                      // BFC08640
    sb(ctx, 0xBFC08644u, A3, A0, 0);            // BFC08644
    addiu(ctx, V1, V1, 1);                      // BFC08648
PSX_LABEL(BFC0864C):
    PSX_BIOS_BLOCK(BFC0864C, 2);
    {
        const bool t = bne(ctx, V1, A2);        // BFC0864C
        addu(ctx, A0, A1, V1);                  // BFC08650
        PSX_BRANCH(t, BFC0863C, 0xBFC08654u);
    }
PSX_LABEL(BFC08654):
    PSX_BIOS_BLOCK(BFC08654, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC08654
        nop(ctx);                               // BFC08658
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0865C):
    PSX_BIOS_BLOCK(BFC0865C, 2);
    j(ctx);                                     // BFC0865C
    move(ctx, V1, ZERO);                        // BFC08660 the index
    PSX_GOTO(BFC0864C);
PSX_LABEL(BFC08664):
    PSX_BIOS_BLOCK(BFC08664, 4);
    lbu(ctx, A0, V1, -1);                       // BFC08664
    addiu(ctx, V1, V1, -1);                     // BFC08668
    j(ctx);                                     // BFC0866C
    sb(ctx, 0xBFC08670u, A0, A3, 0);            // BFC08670
    PSX_GOTO(BFC08624);
}
PSX_BIOS_SLOT(A, 0x2C);

// memcmp: unsigned bytes; exactly -1, 0 or 1.
PSX_BIOS_ROUTINE(1FC08674, 0x50) {
    PSX_BIOS_ENTRY(1FC08674) {
        PSX_RESUME_AT(BFC08678);
        PSX_RESUME_AT(BFC08680);
        PSX_RESUME_AT(BFC08688);
        PSX_RESUME_AT(BFC086A4);
        PSX_RESUME_AT(BFC086AC);
        PSX_RESUME_AT(BFC086B4);
        PSX_RESUME_AT(BFC086BC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08674, 1);
    move(ctx, V0, ZERO);                        // BFC08674 the index
PSX_LABEL(BFC08678):
    PSX_BIOS_BLOCK(BFC08678, 2);
    {
        const bool t = bne(ctx, V0, A2);        // BFC08678
        addu(ctx, V1, A0, V0);                  // BFC0867C
        PSX_BRANCH(t, BFC08688, 0xBFC08680u);
    }
PSX_LABEL(BFC08680):
    PSX_BIOS_BLOCK(BFC08680, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC08680
        move(ctx, V0, ZERO);                    // BFC08684 equal
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC08688):
    PSX_BIOS_BLOCK(BFC08688, 7);
    addu(ctx, A3, A1, V0);                      // BFC08688
    lbu(ctx, V1, V1, 0);                        // BFC0868C
    lbu(ctx, A3, A3, 0);                        // BFC08690
    nop(ctx);                                   // BFC08694
    sltu(ctx, T0, V1, A3);                      // BFC08698
    {
        const bool t = bne(ctx, T0, ZERO);      // BFC0869C
        sltu(ctx, V1, A3, V1);                  // BFC086A0
        PSX_BRANCH(t, BFC086B4, 0xBFC086A4u);
    }
PSX_LABEL(BFC086A4):
    PSX_BIOS_BLOCK(BFC086A4, 2);
    {
        const bool t = bne(ctx, V1, ZERO);      // BFC086A4
        nop(ctx);                               // BFC086A8
        PSX_BRANCH(t, BFC086BC, 0xBFC086ACu);
    }
PSX_LABEL(BFC086AC):
    PSX_BIOS_BLOCK(BFC086AC, 2);
    j(ctx);                                     // BFC086AC
    addiu(ctx, V0, V0, 1);                      // BFC086B0
    PSX_GOTO(BFC08678);
PSX_LABEL(BFC086B4):
    PSX_BIOS_BLOCK(BFC086B4, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC086B4
        addiu(ctx, V0, ZERO, -1);               // BFC086B8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC086BC):
    PSX_BIOS_BLOCK(BFC086BC, 2);
    const u32 t = jr(ctx, RA);                  // BFC086BC
    addiu(ctx, V0, ZERO, 1);                    // BFC086C0
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x2D);

// memset: the low byte of a1, count times.
PSX_BIOS_ROUTINE(1FC086C4, 0x24) {
    PSX_BIOS_ENTRY(1FC086C4) {
        PSX_RESUME_AT(BFC086D0);
        PSX_RESUME_AT(BFC086D8);
        PSX_RESUME_AT(BFC086E0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC086C4, 3);
    move(ctx, V0, A0);                          // BFC086C4
    addu(ctx, A2, A0, A2);                      // BFC086C8 the end
    move(ctx, V1, A0);                          // BFC086CC
PSX_LABEL(BFC086D0):
    PSX_BIOS_BLOCK(BFC086D0, 2);
    {
        const bool t = bne(ctx, V1, A2);        // BFC086D0
        addiu(ctx, V1, V1, 1);                  // BFC086D4
        PSX_BRANCH(t, BFC086E0, 0xBFC086D8u);
    }
PSX_LABEL(BFC086D8):
    PSX_BIOS_BLOCK(BFC086D8, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC086D8
        nop(ctx);                               // BFC086DC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC086E0):
    PSX_BIOS_BLOCK(BFC086E0, 2);
    j(ctx);                                     // BFC086E0
    sb(ctx, 0xBFC086E4u, A1, V1, -1);           // BFC086E4
    PSX_GOTO(BFC086D0);
}
PSX_BIOS_SLOT(A, 0x2B);

// bcopy: source first; a null source or a count with bit 31 set copies
// nothing; the result is the first argument.
PSX_BIOS_ROUTINE(1FC0604C, 0x38) {
    PSX_BIOS_ENTRY(1FC0604C) {
        PSX_RESUME_AT(BFC06060);
        PSX_RESUME_AT(BFC06068);
        PSX_RESUME_AT(BFC06070);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0604C, 5);
    addiu(ctx, SP, SP, -24);                    // BFC0604C
    bios_sw(ctx, 0xBFC06050u, S0, SP, 16);      // BFC06050
    bios_sw(ctx, 0xBFC06054u, RA, SP, 20);      // BFC06054
    {
        const bool t = beq(ctx, A0, ZERO);      // BFC06058
        move(ctx, S0, A0);                      // BFC0605C
        PSX_BRANCH(t, BFC06070, 0xBFC06060u);
    }
PSX_LABEL(BFC06060):
    PSX_BIOS_BLOCK(BFC06060, 2);
    {
        const bool t = bltz(ctx, A2);           // BFC06060
        move(ctx, A0, A1);                      // BFC06064 the destination
        PSX_BRANCH(t, BFC06070, 0xBFC06068u);
    }
PSX_LABEL(BFC06068):
    PSX_BIOS_BLOCK(BFC06068, 2);
    jal(ctx, 0xBFC06068u);                      // BFC06068 memcpy
    move(ctx, A1, S0);                          // BFC0606C the source
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC06070):
    PSX_BIOS_BLOCK(BFC06070, 5);
    bios_lw(ctx, 0xBFC06070u, RA, SP, 20);      // BFC06070
    move(ctx, V0, S0);                          // BFC06074
    bios_lw(ctx, 0xBFC06078u, S0, SP, 16);      // BFC06078
    const u32 t = jr(ctx, RA);                  // BFC0607C
    addiu(ctx, SP, SP, 24);                     // BFC06080
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x27);

// bzero: the block after a fill; 0 when nothing was filled (null block, count
// 0 or with bit 31 set).
PSX_BIOS_ROUTINE(1FC06084, 0x40) {
    PSX_BIOS_ENTRY(1FC06084) {
        PSX_RESUME_AT(BFC06098);
        PSX_RESUME_AT(BFC060A0);
        PSX_RESUME_AT(BFC060A8);
        PSX_RESUME_AT(BFC060BC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06084, 5);
    addiu(ctx, SP, SP, -24);                    // BFC06084
    bios_sw(ctx, 0xBFC06088u, S0, SP, 16);      // BFC06088
    bios_sw(ctx, 0xBFC0608Cu, RA, SP, 20);      // BFC0608C
    {
        const bool t = beq(ctx, A0, ZERO);      // BFC06090
        move(ctx, S0, A0);                      // BFC06094
        PSX_BRANCH(t, BFC060A8, 0xBFC06098u);
    }
PSX_LABEL(BFC06098):
    PSX_BIOS_BLOCK(BFC06098, 2);
    {
        const bool t = blez(ctx, A1);           // BFC06098
        move(ctx, A2, A1);                      // BFC0609C
        PSX_BRANCH(t, BFC060BC, 0xBFC060A0u);
    }
PSX_LABEL(BFC060A0):
    PSX_BIOS_BLOCK(BFC060A0, 2);
    jal(ctx, 0xBFC060A0u);                      // BFC060A0 memset
    move(ctx, A1, ZERO);                        // BFC060A4
    PSX_CALL(0xBFC086C4u);
PSX_LABEL(BFC060A8):
    PSX_BIOS_BLOCK(BFC060A8, 5);
    {
        bios_lw(ctx, 0xBFC060A8u, RA, SP, 20);  // BFC060A8
        move(ctx, V0, S0);                      // BFC060AC
        bios_lw(ctx, 0xBFC060B0u, S0, SP, 16);  // BFC060B0
        const u32 t = jr(ctx, RA);              // BFC060B4
        addiu(ctx, SP, SP, 24);                 // BFC060B8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC060BC):
    PSX_BIOS_BLOCK(BFC060BC, 2);
    j(ctx);                                     // BFC060BC
    move(ctx, S0, ZERO);                        // BFC060C0 nothing filled
    PSX_GOTO(BFC060A8);
}
PSX_BIOS_SLOT(A, 0x28);

// bcmp: 0 when either pointer is 0, else a tail jump to memcmp.
PSX_BIOS_ROUTINE(1FC060C4, 0x20) {
    PSX_BIOS_ENTRY(1FC060C4) {
        PSX_RESUME_AT(BFC060CC);
        PSX_RESUME_AT(BFC060D4);
        PSX_RESUME_AT(BFC060DC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC060C4, 2);
    {
        const bool t = beq(ctx, A0, ZERO);      // BFC060C4
        nop(ctx);                               // BFC060C8
        PSX_BRANCH(t, BFC060DC, 0xBFC060CCu);
    }
PSX_LABEL(BFC060CC):
    PSX_BIOS_BLOCK(BFC060CC, 2);
    {
        const bool t = beq(ctx, A1, ZERO);      // BFC060CC
        nop(ctx);                               // BFC060D0
        PSX_BRANCH(t, BFC060DC, 0xBFC060D4u);
    }
PSX_LABEL(BFC060D4):
    PSX_BIOS_BLOCK(BFC060D4, 2);
    j(ctx);                                     // BFC060D4 memcmp returns to our caller
    nop(ctx);                                   // BFC060D8
    PSX_JUMP_TO(0xBFC08674u);
PSX_LABEL(BFC060DC):
    PSX_BIOS_BLOCK(BFC060DC, 2);
    const u32 t = jr(ctx, RA);                  // BFC060DC
    move(ctx, V0, ZERO);                        // BFC060E0
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x29);
