// The memory-card device's direct read and write: the file control block's
// position and length (from the open), the file's chain through the block
// mapping and every frame through the broken-sector lookup, the frames moved
// by the card requests B(4Fh) and B(4Eh) with a wait each (synchronous), or the
// first frame started for the completion routine (asynchronous).
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Read (a0 file control block, a1 buffer, a2 byte count): whole frames of 128
// bytes from the position on, a run of consecutive card frames per block.
// Synchronous: the byte count when every frame came, else -(the port's last
// failure number); the position moves by the runs completed. Asynchronous
// (mode bit 0x8000): the first frame started and 0, the completion routine
// carrying on; -1 with error 16 when it is refused. -1 with error 22 for a
// position off a frame or not below the file length; -1 for a busy port and,
// with error 16, for a unit of no slot. A run the file's chain does not reach
// ends the transfer as a refused frame does: no frame outside the chain.
// Frame 0x40: the run's length at +0x10, the byte count at +0x14, ra, s0 block,
// s1 buffer, s2 frames left, s3 file frame, s4 port index, s5 frames done,
// s6 frames left in the run, s7 card frame.
PSX_BIOS_ROUTINE(1FC02640, 0x364) {
    PSX_BIOS_ENTRY(1FC02640) {
        PSX_RESUME_AT(BFC02688);
        PSX_RESUME_AT(BFC02698);
        PSX_RESUME_AT(BFC026A0);
        PSX_RESUME_AT(BFC026C0);
        PSX_RESUME_AT(BFC026CC);
        PSX_RESUME_AT(BFC026FC);
        PSX_RESUME_AT(BFC02704);
        PSX_RESUME_AT(BFC0271C);
        PSX_RESUME_AT(BFC02720);
        PSX_RESUME_AT(BFC02738);
        PSX_RESUME_AT(BFC02740);
        PSX_RESUME_AT(BFC0274C);
        PSX_RESUME_AT(BFC02758);
        PSX_RESUME_AT(BFC0275C);
        PSX_RESUME_AT(BFC02770);
        PSX_RESUME_AT(BFC02778);
        PSX_RESUME_AT(BFC02780);
        PSX_RESUME_AT(BFC02788);
        PSX_RESUME_AT(BFC02790);
        PSX_RESUME_AT(BFC027A0);
        PSX_RESUME_AT(BFC027B4);
        PSX_RESUME_AT(BFC027DC);
        PSX_RESUME_AT(BFC027E8);
        PSX_RESUME_AT(BFC027F8);
        PSX_RESUME_AT(BFC02818);
        PSX_RESUME_AT(BFC02820);
        PSX_RESUME_AT(BFC02838);
        PSX_RESUME_AT(BFC02840);
        PSX_RESUME_AT(BFC02850);
        PSX_RESUME_AT(BFC02864);
        PSX_RESUME_AT(BFC02870);
        PSX_RESUME_AT(BFC0287C);
        PSX_RESUME_AT(BFC02880);
        PSX_RESUME_AT(BFC028A0);
        PSX_RESUME_AT(BFC028A8);
        PSX_RESUME_AT(BFC028B0);
        PSX_RESUME_AT(BFC028BC);
        PSX_RESUME_AT(BFC028C4);
        PSX_RESUME_AT(BFC028C8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02640, 18);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0xBFC02644u, RA, SP, 0x18);
    sw(ctx, 0xBFC02648u, S0, SP, 0x1C);
    sw(ctx, 0xBFC0264Cu, S1, SP, 0x20);
    sw(ctx, 0xBFC02650u, S2, SP, 0x24);
    sw(ctx, 0xBFC02654u, S3, SP, 0x28);
    sw(ctx, 0xBFC02658u, S4, SP, 0x2C);
    sw(ctx, 0xBFC0265Cu, S5, SP, 0x30);
    sw(ctx, 0xBFC02660u, S6, SP, 0x34);
    sw(ctx, 0xBFC02664u, S7, SP, 0x38);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    sw(ctx, 0xBFC02670u, A2, SP, 0x14);
    lw(ctx, T4, S0, 4);
    card_port_index(ctx, T3, T0, T4);
    {
        const bool t = beq(ctx, T0, ZERO);      // a unit of no slot
        move(ctx, S4, T3);
        PSX_BRANCH(t, BFC028BC, 0xBFC02688u);
    }
PSX_LABEL(BFC02688):
    PSX_BIOS_BLOCK(BFC02688, 4);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC028C4, 0xBFC02698u);
    }
PSX_LABEL(BFC02698):
    PSX_BIOS_BLOCK(BFC02698, 2);
    CARD_JAL(0xBFC02698u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC026A0):
    PSX_BIOS_BLOCK(BFC026A0, 8);
    lw(ctx, T0, S0, 0x10);                      // position
    lw(ctx, T1, S0, 0x20);                      // file length
    andi(ctx, T2, T0, 0x7F);
    sltu(ctx, T3, T0, T1);
    xori(ctx, T3, T3, 1);
    or_(ctx, T2, T2, T3);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC026CC, 0xBFC026C0u);
    }
PSX_LABEL(BFC026C0):
    PSX_BIOS_BLOCK(BFC026C0, 3);
    addiu(ctx, T0, ZERO, 22);
    j(ctx);
    sw(ctx, 0xBFC026C8u, T0, S0, 0x18);
    PSX_GOTO(BFC028C4);
PSX_LABEL(BFC026CC):
    // n = count / 128 rounded toward zero, f = position / 128.
    PSX_BIOS_BLOCK(BFC026CC, 12);
    lw(ctx, T0, SP, 0x14);
    sra(ctx, T1, T0, 31);
    srl(ctx, T1, T1, 25);
    addu(ctx, T0, T0, T1);
    sra(ctx, S2, T0, 7);                        // n
    lw(ctx, T1, S0, 0x10);
    srl(ctx, S3, T1, 7);                        // f
    move(ctx, S5, ZERO);
    lw(ctx, T2, S0, 0);
    andi(ctx, T2, T2, 0x8000);
    {
        const bool t = bne(ctx, T2, ZERO);      // asynchronous
        nop(ctx);
        PSX_BRANCH(t, BFC027E8, 0xBFC026FCu);
    }
PSX_LABEL(BFC026FC):
    PSX_BIOS_BLOCK(BFC026FC, 2);
    {
        const bool t = blez(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC027B4, 0xBFC02704u);
    }
PSX_LABEL(BFC02704):
    // r = the smaller of n and the frames left in f's block.
    PSX_BIOS_BLOCK(BFC02704, 6);
    andi(ctx, T0, S3, 63);
    addiu(ctx, T1, ZERO, 64);
    subu(ctx, T1, T1, T0);
    slt(ctx, T2, S2, T1);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02720, 0xBFC0271Cu);
    }
PSX_LABEL(BFC0271C):
    PSX_BIOS_BLOCK(BFC0271C, 1);
    move(ctx, T1, S2);
PSX_LABEL(BFC02720):
    PSX_BIOS_BLOCK(BFC02720, 6);
    sw(ctx, 0xBFC02720u, T1, SP, 0x10);         // r
    move(ctx, S6, T1);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    jal(ctx, 0xBFC02730u);                      // block mapping
    move(ctx, A2, S3);
    PSX_CALL(0xBFC02594u);
PSX_LABEL(BFC02738):
    PSX_BIOS_BLOCK(BFC02738, 2);
    {
        const bool t = bltz(ctx, V0);           // past the chain
        move(ctx, S7, V0);
        PSX_BRANCH(t, BFC027B4, 0xBFC02740u);
    }
PSX_LABEL(BFC02740):
    PSX_BIOS_BLOCK(BFC02740, 3);
    move(ctx, A0, S4);
    jal(ctx, 0xBFC02744u);                      // broken-sector lookup
    move(ctx, A1, S7);
    PSX_CALL(0xBFC025ECu);
PSX_LABEL(BFC0274C):
    PSX_BIOS_BLOCK(BFC0274C, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);
        move(ctx, A1, S7);
        PSX_BRANCH(t, BFC0275C, 0xBFC02758u);
    }
PSX_LABEL(BFC02758):
    PSX_BIOS_BLOCK(BFC02758, 1);
    move(ctx, A1, V0);                          // its replacement
PSX_LABEL(BFC0275C):
    PSX_BIOS_BLOCK(BFC0275C, 5);
    lw(ctx, A0, S0, 4);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02768u, 0xB0, 0x4F);        // frame request
PSX_LABEL(BFC02770):
    PSX_BIOS_BLOCK(BFC02770, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused
        nop(ctx);
        PSX_BRANCH(t, BFC027B4, 0xBFC02778u);
    }
PSX_LABEL(BFC02778):
    PSX_BIOS_BLOCK(BFC02778, 2);
    CARD_JAL(0xBFC02778u, 0xBFC0767Cu);         // wait
PSX_LABEL(BFC02780):
    PSX_BIOS_BLOCK(BFC02780, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        sll(ctx, T1, S4, 2);
        PSX_BRANCH(t, BFC02790, 0xBFC02788u);
    }
PSX_LABEL(BFC02788):
    PSX_BIOS_BLOCK(BFC02788, 2);
    j(ctx);                                     // the port's failure number
    sw(ctx, 0xBFC0278Cu, V0, T1, 0x51E8);
    PSX_GOTO(BFC027B4);
PSX_LABEL(BFC02790):
    PSX_BIOS_BLOCK(BFC02790, 4);
    addiu(ctx, S7, S7, 1);
    addiu(ctx, S6, S6, -1);
    {
        const bool t = bgtz(ctx, S6);
        addiu(ctx, S1, S1, 128);
        PSX_BRANCH(t, BFC02740, 0xBFC027A0u);
    }
PSX_LABEL(BFC027A0):
    PSX_BIOS_BLOCK(BFC027A0, 5);
    lw(ctx, T0, SP, 0x10);
    addu(ctx, S5, S5, T0);                      // done
    subu(ctx, S2, S2, T0);                      // n
    j(ctx);                                     // f
    addu(ctx, S3, S3, T0);
    PSX_GOTO(BFC026FC);
PSX_LABEL(BFC027B4):
    PSX_BIOS_BLOCK(BFC027B4, 10);
    sw(ctx, 0xBFC027B4u, ZERO, S0, 0x18);
    sll(ctx, T0, S5, 7);
    lw(ctx, T1, S0, 0x10);
    addu(ctx, T1, T1, T0);
    sw(ctx, 0xBFC027C4u, T1, S0, 0x10);         // position
    sll(ctx, T2, S4, 2);
    sw(ctx, 0xBFC027CCu, ZERO, T2, 0x4BA4);
    lw(ctx, T3, SP, 0x14);
    {
        const bool t = beq(ctx, T0, T3);
        move(ctx, V0, T0);
        PSX_BRANCH(t, BFC028C8, 0xBFC027DCu);
    }
PSX_LABEL(BFC027DC):
    PSX_BIOS_BLOCK(BFC027DC, 3);
    lw(ctx, T4, T2, 0x51E8);
    j(ctx);
    subu(ctx, V0, ZERO, T4);
    PSX_GOTO(BFC028C8);
PSX_LABEL(BFC027E8):
    PSX_BIOS_BLOCK(BFC027E8, 4);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC028C4, 0xBFC027F8u);
    }
PSX_LABEL(BFC027F8):
    PSX_BIOS_BLOCK(BFC027F8, 8);
    addiu(ctx, T0, ZERO, 2);                    // asynchronous read
    sw(ctx, 0xBFC027FCu, T0, T1, 0x4BA4);
    sw(ctx, 0xBFC02800u, S3, T1, 0x4BCC);       // frame of the file
    sw(ctx, 0xBFC02804u, S2, T1, 0x4BC4);       // frames left
    sw(ctx, 0xBFC02808u, S1, T1, 0x4BB4);       // buffer
    sw(ctx, 0xBFC0280Cu, S0, T1, 0x4BAC);       // file control block
    CARD_JAL(0xBFC02810u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC02818):
    PSX_BIOS_BLOCK(BFC02818, 2);
    {
        const bool t = bgtz(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC02840, 0xBFC02820u);
    }
PSX_LABEL(BFC02820):
    PSX_BIOS_BLOCK(BFC02820, 6);
    sw(ctx, 0xBFC02820u, ZERO, S0, 0x18);       // no frame: ended at once
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC02828u, T0, ZERO, 0x4C00);
    move(ctx, A0, S4);
    jal(ctx, 0xBFC02830u);                      // finish
    addiu(ctx, A1, ZERO, 4);
    PSX_CALL(0xBFC00E98u);
PSX_LABEL(BFC02838):
    PSX_BIOS_BLOCK(BFC02838, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC028C8);
PSX_LABEL(BFC02840):
    PSX_BIOS_BLOCK(BFC02840, 4);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    jal(ctx, 0xBFC02848u);                      // block mapping
    move(ctx, A2, S3);
    PSX_CALL(0xBFC02594u);
PSX_LABEL(BFC02850):
    PSX_BIOS_BLOCK(BFC02850, 5);
    move(ctx, S7, V0);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02858u, T0, S0, 0x18);
    {
        const bool t = bltz(ctx, V0);           // past the chain: as refused
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC028A0, 0xBFC02864u);
    }
PSX_LABEL(BFC02864):
    PSX_BIOS_BLOCK(BFC02864, 3);
    move(ctx, A0, S4);
    jal(ctx, 0xBFC02868u);                      // broken-sector lookup
    move(ctx, A1, S7);
    PSX_CALL(0xBFC025ECu);
PSX_LABEL(BFC02870):
    PSX_BIOS_BLOCK(BFC02870, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC02880, 0xBFC0287Cu);
    }
PSX_LABEL(BFC0287C):
    PSX_BIOS_BLOCK(BFC0287C, 1);
    move(ctx, S7, V0);                          // its replacement
PSX_LABEL(BFC02880):
    PSX_BIOS_BLOCK(BFC02880, 8);
    sll(ctx, T1, S4, 2);
    sw(ctx, 0xBFC02884u, S7, T1, 0x4BBC);
    lw(ctx, A0, S0, 4);
    move(ctx, A1, S7);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02898u, 0xB0, 0x4F);        // frame request
PSX_LABEL(BFC028A0):
    PSX_BIOS_BLOCK(BFC028A0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        sll(ctx, T1, S4, 2);
        PSX_BRANCH(t, BFC028B0, 0xBFC028A8u);
    }
PSX_LABEL(BFC028A8):
    PSX_BIOS_BLOCK(BFC028A8, 2);
    j(ctx);                                     // refused: the port idle again
    sw(ctx, 0xBFC028ACu, ZERO, T1, 0x4BA4);
    PSX_GOTO(BFC028C4);
PSX_LABEL(BFC028B0):
    PSX_BIOS_BLOCK(BFC028B0, 3);
    sw(ctx, 0xBFC028B0u, ZERO, S0, 0x18);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC028C8);
PSX_LABEL(BFC028BC):
    PSX_BIOS_BLOCK(BFC028BC, 2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC028C0u, T0, S0, 0x18);
PSX_LABEL(BFC028C4):
    PSX_BIOS_BLOCK(BFC028C4, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(BFC028C8):
    PSX_BIOS_BLOCK(BFC028C8, 11);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S0, SP, 0x1C);
    lw(ctx, S1, SP, 0x20);
    lw(ctx, S2, SP, 0x24);
    lw(ctx, S3, SP, 0x28);
    lw(ctx, S4, SP, 0x2C);
    lw(ctx, S5, SP, 0x30);
    lw(ctx, S6, SP, 0x34);
    lw(ctx, S7, SP, 0x38);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);
        PSX_JUMP_TO(t);
    }
}

// Write (a0 file control block, a1 buffer, a2 byte count): the twin of the
// read, frames from the buffer to the card, each run of a block closed by a
// card-information request and its wait; asynchronous writes end through the
// completion routine's write continuation.
// Frame 0x40 as the read's.
PSX_BIOS_ROUTINE(1FC029A4, 0x434) {
    PSX_BIOS_ENTRY(1FC029A4) {
        PSX_RESUME_AT(BFC029EC);
        PSX_RESUME_AT(BFC029FC);
        PSX_RESUME_AT(BFC02A04);
        PSX_RESUME_AT(BFC02A24);
        PSX_RESUME_AT(BFC02A30);
        PSX_RESUME_AT(BFC02A60);
        PSX_RESUME_AT(BFC02A68);
        PSX_RESUME_AT(BFC02A80);
        PSX_RESUME_AT(BFC02A84);
        PSX_RESUME_AT(BFC02A9C);
        PSX_RESUME_AT(BFC02AA4);
        PSX_RESUME_AT(BFC02AB0);
        PSX_RESUME_AT(BFC02ABC);
        PSX_RESUME_AT(BFC02AC0);
        PSX_RESUME_AT(BFC02AD4);
        PSX_RESUME_AT(BFC02ADC);
        PSX_RESUME_AT(BFC02AE4);
        PSX_RESUME_AT(BFC02AEC);
        PSX_RESUME_AT(BFC02AF4);
        PSX_RESUME_AT(BFC02B04);
        PSX_RESUME_AT(BFC02B0C);
        PSX_RESUME_AT(BFC02B14);
        PSX_RESUME_AT(BFC02B1C);
        PSX_RESUME_AT(BFC02B24);
        PSX_RESUME_AT(BFC02B2C);
        PSX_RESUME_AT(BFC02B40);
        PSX_RESUME_AT(BFC02B68);
        PSX_RESUME_AT(BFC02B74);
        PSX_RESUME_AT(BFC02B84);
        PSX_RESUME_AT(BFC02BA4);
        PSX_RESUME_AT(BFC02BAC);
        PSX_RESUME_AT(BFC02BC4);
        PSX_RESUME_AT(BFC02BCC);
        PSX_RESUME_AT(BFC02BDC);
        PSX_RESUME_AT(BFC02BF0);
        PSX_RESUME_AT(BFC02BFC);
        PSX_RESUME_AT(BFC02C08);
        PSX_RESUME_AT(BFC02C0C);
        PSX_RESUME_AT(BFC02C2C);
        PSX_RESUME_AT(BFC02C34);
        PSX_RESUME_AT(BFC02C3C);
        PSX_RESUME_AT(BFC02C48);
        PSX_RESUME_AT(BFC02C50);
        PSX_RESUME_AT(BFC02C54);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC029A4, 18);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0xBFC029A8u, RA, SP, 0x18);
    sw(ctx, 0xBFC029ACu, S0, SP, 0x1C);
    sw(ctx, 0xBFC029B0u, S1, SP, 0x20);
    sw(ctx, 0xBFC029B4u, S2, SP, 0x24);
    sw(ctx, 0xBFC029B8u, S3, SP, 0x28);
    sw(ctx, 0xBFC029BCu, S4, SP, 0x2C);
    sw(ctx, 0xBFC029C0u, S5, SP, 0x30);
    sw(ctx, 0xBFC029C4u, S6, SP, 0x34);
    sw(ctx, 0xBFC029C8u, S7, SP, 0x38);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    sw(ctx, 0xBFC029D4u, A2, SP, 0x14);
    lw(ctx, T4, S0, 4);
    card_port_index(ctx, T3, T0, T4);
    {
        const bool t = beq(ctx, T0, ZERO);      // a unit of no slot
        move(ctx, S4, T3);
        PSX_BRANCH(t, BFC02C48, 0xBFC029ECu);
    }
PSX_LABEL(BFC029EC):
    PSX_BIOS_BLOCK(BFC029EC, 4);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC02C50, 0xBFC029FCu);
    }
PSX_LABEL(BFC029FC):
    PSX_BIOS_BLOCK(BFC029FC, 2);
    CARD_JAL(0xBFC029FCu, 0xBFC07578u);         // request reset
PSX_LABEL(BFC02A04):
    PSX_BIOS_BLOCK(BFC02A04, 8);
    lw(ctx, T0, S0, 0x10);                      // position
    lw(ctx, T1, S0, 0x20);                      // file length
    andi(ctx, T2, T0, 0x7F);
    sltu(ctx, T3, T0, T1);
    xori(ctx, T3, T3, 1);
    or_(ctx, T2, T2, T3);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02A30, 0xBFC02A24u);
    }
PSX_LABEL(BFC02A24):
    PSX_BIOS_BLOCK(BFC02A24, 3);
    addiu(ctx, T0, ZERO, 22);
    j(ctx);
    sw(ctx, 0xBFC02A2Cu, T0, S0, 0x18);
    PSX_GOTO(BFC02C50);
PSX_LABEL(BFC02A30):
    // n = count / 128 rounded toward zero, f = position / 128.
    PSX_BIOS_BLOCK(BFC02A30, 12);
    lw(ctx, T0, SP, 0x14);
    sra(ctx, T1, T0, 31);
    srl(ctx, T1, T1, 25);
    addu(ctx, T0, T0, T1);
    sra(ctx, S2, T0, 7);                        // n
    lw(ctx, T1, S0, 0x10);
    srl(ctx, S3, T1, 7);                        // f
    move(ctx, S5, ZERO);
    lw(ctx, T2, S0, 0);
    andi(ctx, T2, T2, 0x8000);
    {
        const bool t = bne(ctx, T2, ZERO);      // asynchronous
        nop(ctx);
        PSX_BRANCH(t, BFC02B74, 0xBFC02A60u);
    }
PSX_LABEL(BFC02A60):
    PSX_BIOS_BLOCK(BFC02A60, 2);
    {
        const bool t = blez(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC02B40, 0xBFC02A68u);
    }
PSX_LABEL(BFC02A68):
    // r = the smaller of n and the frames left in f's block.
    PSX_BIOS_BLOCK(BFC02A68, 6);
    andi(ctx, T0, S3, 63);
    addiu(ctx, T1, ZERO, 64);
    subu(ctx, T1, T1, T0);
    slt(ctx, T2, S2, T1);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02A84, 0xBFC02A80u);
    }
PSX_LABEL(BFC02A80):
    PSX_BIOS_BLOCK(BFC02A80, 1);
    move(ctx, T1, S2);
PSX_LABEL(BFC02A84):
    PSX_BIOS_BLOCK(BFC02A84, 6);
    sw(ctx, 0xBFC02A84u, T1, SP, 0x10);         // r
    move(ctx, S6, T1);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    jal(ctx, 0xBFC02A94u);                      // block mapping
    move(ctx, A2, S3);
    PSX_CALL(0xBFC02594u);
PSX_LABEL(BFC02A9C):
    PSX_BIOS_BLOCK(BFC02A9C, 2);
    {
        const bool t = bltz(ctx, V0);           // past the chain
        move(ctx, S7, V0);
        PSX_BRANCH(t, BFC02B40, 0xBFC02AA4u);
    }
PSX_LABEL(BFC02AA4):
    PSX_BIOS_BLOCK(BFC02AA4, 3);
    move(ctx, A0, S4);
    jal(ctx, 0xBFC02AA8u);                      // broken-sector lookup
    move(ctx, A1, S7);
    PSX_CALL(0xBFC025ECu);
PSX_LABEL(BFC02AB0):
    PSX_BIOS_BLOCK(BFC02AB0, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);
        move(ctx, A1, S7);
        PSX_BRANCH(t, BFC02AC0, 0xBFC02ABCu);
    }
PSX_LABEL(BFC02ABC):
    PSX_BIOS_BLOCK(BFC02ABC, 1);
    move(ctx, A1, V0);                          // its replacement
PSX_LABEL(BFC02AC0):
    PSX_BIOS_BLOCK(BFC02AC0, 5);
    lw(ctx, A0, S0, 4);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02ACCu, 0xB0, 0x4E);        // frame request
PSX_LABEL(BFC02AD4):
    PSX_BIOS_BLOCK(BFC02AD4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused
        nop(ctx);
        PSX_BRANCH(t, BFC02B40, 0xBFC02ADCu);
    }
PSX_LABEL(BFC02ADC):
    PSX_BIOS_BLOCK(BFC02ADC, 2);
    CARD_JAL(0xBFC02ADCu, 0xBFC0767Cu);         // wait
PSX_LABEL(BFC02AE4):
    PSX_BIOS_BLOCK(BFC02AE4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        sll(ctx, T1, S4, 2);
        PSX_BRANCH(t, BFC02AF4, 0xBFC02AECu);
    }
PSX_LABEL(BFC02AEC):
    PSX_BIOS_BLOCK(BFC02AEC, 2);
    j(ctx);                                     // the port's failure number
    sw(ctx, 0xBFC02AF0u, V0, T1, 0x51E8);
    PSX_GOTO(BFC02B40);
PSX_LABEL(BFC02AF4):
    PSX_BIOS_BLOCK(BFC02AF4, 4);
    addiu(ctx, S7, S7, 1);
    addiu(ctx, S6, S6, -1);
    {
        const bool t = bgtz(ctx, S6);
        addiu(ctx, S1, S1, 128);
        PSX_BRANCH(t, BFC02AA4, 0xBFC02B04u);
    }
PSX_LABEL(BFC02B04):
    // The run's frames written: a card-information request closes it.
    PSX_BIOS_BLOCK(BFC02B04, 2);
    jal(ctx, 0xBFC02B04u);                      // card-information request
    lw(ctx, A0, S0, 4);
    PSX_CALL(0xBFC00CFCu);
PSX_LABEL(BFC02B0C):
    PSX_BIOS_BLOCK(BFC02B0C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused
        nop(ctx);
        PSX_BRANCH(t, BFC02B40, 0xBFC02B14u);
    }
PSX_LABEL(BFC02B14):
    PSX_BIOS_BLOCK(BFC02B14, 2);
    CARD_JAL(0xBFC02B14u, 0xBFC0767Cu);         // wait
PSX_LABEL(BFC02B1C):
    PSX_BIOS_BLOCK(BFC02B1C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        sll(ctx, T1, S4, 2);
        PSX_BRANCH(t, BFC02B2C, 0xBFC02B24u);
    }
PSX_LABEL(BFC02B24):
    PSX_BIOS_BLOCK(BFC02B24, 2);
    j(ctx);                                     // the port's failure number
    sw(ctx, 0xBFC02B28u, V0, T1, 0x51E8);
    PSX_GOTO(BFC02B40);
PSX_LABEL(BFC02B2C):
    PSX_BIOS_BLOCK(BFC02B2C, 5);
    lw(ctx, T0, SP, 0x10);
    addu(ctx, S5, S5, T0);                      // done
    subu(ctx, S2, S2, T0);                      // n
    j(ctx);                                     // f
    addu(ctx, S3, S3, T0);
    PSX_GOTO(BFC02A60);
PSX_LABEL(BFC02B40):
    PSX_BIOS_BLOCK(BFC02B40, 10);
    sw(ctx, 0xBFC02B40u, ZERO, S0, 0x18);
    sll(ctx, T0, S5, 7);
    lw(ctx, T1, S0, 0x10);
    addu(ctx, T1, T1, T0);
    sw(ctx, 0xBFC02B50u, T1, S0, 0x10);         // position
    sll(ctx, T2, S4, 2);
    sw(ctx, 0xBFC02B58u, ZERO, T2, 0x4BA4);
    lw(ctx, T3, SP, 0x14);
    {
        const bool t = beq(ctx, T0, T3);
        move(ctx, V0, T0);
        PSX_BRANCH(t, BFC02C54, 0xBFC02B68u);
    }
PSX_LABEL(BFC02B68):
    PSX_BIOS_BLOCK(BFC02B68, 3);
    lw(ctx, T4, T2, 0x51E8);
    j(ctx);
    subu(ctx, V0, ZERO, T4);
    PSX_GOTO(BFC02C54);
PSX_LABEL(BFC02B74):
    PSX_BIOS_BLOCK(BFC02B74, 4);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02C50, 0xBFC02B84u);
    }
PSX_LABEL(BFC02B84):
    PSX_BIOS_BLOCK(BFC02B84, 8);
    addiu(ctx, T0, ZERO, 3);                    // asynchronous write
    sw(ctx, 0xBFC02B88u, T0, T1, 0x4BA4);
    sw(ctx, 0xBFC02B8Cu, S3, T1, 0x4BCC);       // frame of the file
    sw(ctx, 0xBFC02B90u, S2, T1, 0x4BC4);       // frames left
    sw(ctx, 0xBFC02B94u, S1, T1, 0x4BB4);       // buffer
    sw(ctx, 0xBFC02B98u, S0, T1, 0x4BAC);       // file control block
    CARD_JAL(0xBFC02B9Cu, 0xBFC07578u);         // request reset
PSX_LABEL(BFC02BA4):
    PSX_BIOS_BLOCK(BFC02BA4, 2);
    {
        const bool t = bgtz(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC02BCC, 0xBFC02BACu);
    }
PSX_LABEL(BFC02BAC):
    PSX_BIOS_BLOCK(BFC02BAC, 6);
    sw(ctx, 0xBFC02BACu, ZERO, S0, 0x18);       // no frame: ended at once
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC02BB4u, T0, ZERO, 0x4C00);
    move(ctx, A0, S4);
    jal(ctx, 0xBFC02BBCu);                      // finish
    addiu(ctx, A1, ZERO, 4);
    PSX_CALL(0xBFC00E98u);
PSX_LABEL(BFC02BC4):
    PSX_BIOS_BLOCK(BFC02BC4, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC02C54);
PSX_LABEL(BFC02BCC):
    PSX_BIOS_BLOCK(BFC02BCC, 4);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    jal(ctx, 0xBFC02BD4u);                      // block mapping
    move(ctx, A2, S3);
    PSX_CALL(0xBFC02594u);
PSX_LABEL(BFC02BDC):
    PSX_BIOS_BLOCK(BFC02BDC, 5);
    move(ctx, S7, V0);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02BE4u, T0, S0, 0x18);
    {
        const bool t = bltz(ctx, V0);           // past the chain: as refused
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC02C2C, 0xBFC02BF0u);
    }
PSX_LABEL(BFC02BF0):
    PSX_BIOS_BLOCK(BFC02BF0, 3);
    move(ctx, A0, S4);
    jal(ctx, 0xBFC02BF4u);                      // broken-sector lookup
    move(ctx, A1, S7);
    PSX_CALL(0xBFC025ECu);
PSX_LABEL(BFC02BFC):
    PSX_BIOS_BLOCK(BFC02BFC, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC02C0C, 0xBFC02C08u);
    }
PSX_LABEL(BFC02C08):
    PSX_BIOS_BLOCK(BFC02C08, 1);
    move(ctx, S7, V0);                          // its replacement
PSX_LABEL(BFC02C0C):
    PSX_BIOS_BLOCK(BFC02C0C, 8);
    sll(ctx, T1, S4, 2);
    sw(ctx, 0xBFC02C10u, S7, T1, 0x4BBC);
    lw(ctx, A0, S0, 4);
    move(ctx, A1, S7);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02C24u, 0xB0, 0x4E);        // frame request
PSX_LABEL(BFC02C2C):
    PSX_BIOS_BLOCK(BFC02C2C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        sll(ctx, T1, S4, 2);
        PSX_BRANCH(t, BFC02C3C, 0xBFC02C34u);
    }
PSX_LABEL(BFC02C34):
    PSX_BIOS_BLOCK(BFC02C34, 2);
    j(ctx);                                     // refused: the port idle again
    sw(ctx, 0xBFC02C38u, ZERO, T1, 0x4BA4);
    PSX_GOTO(BFC02C50);
PSX_LABEL(BFC02C3C):
    PSX_BIOS_BLOCK(BFC02C3C, 3);
    sw(ctx, 0xBFC02C3Cu, ZERO, S0, 0x18);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC02C54);
PSX_LABEL(BFC02C48):
    PSX_BIOS_BLOCK(BFC02C48, 2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02C4Cu, T0, S0, 0x18);
PSX_LABEL(BFC02C50):
    PSX_BIOS_BLOCK(BFC02C50, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(BFC02C54):
    PSX_BIOS_BLOCK(BFC02C54, 11);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S0, SP, 0x1C);
    lw(ctx, S1, SP, 0x20);
    lw(ctx, S2, SP, 0x24);
    lw(ctx, S3, SP, 0x28);
    lw(ctx, S4, SP, 0x2C);
    lw(ctx, S5, SP, 0x30);
    lw(ctx, S6, SP, 0x34);
    lw(ctx, S7, SP, 0x38);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);
        PSX_JUMP_TO(t);
    }
}
