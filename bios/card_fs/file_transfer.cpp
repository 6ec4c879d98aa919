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
        PSX_RESUME_AT(BFC02674);
        PSX_RESUME_AT(BFC02684);
        PSX_RESUME_AT(BFC0268C);
        PSX_RESUME_AT(BFC026A8);
        PSX_RESUME_AT(BFC026B4);
        PSX_RESUME_AT(BFC026D8);
        PSX_RESUME_AT(BFC026E0);
        PSX_RESUME_AT(BFC02710);
        PSX_RESUME_AT(BFC02718);
        PSX_RESUME_AT(BFC02724);
        PSX_RESUME_AT(BFC02740);
        PSX_RESUME_AT(BFC02748);
        PSX_RESUME_AT(BFC02750);
        PSX_RESUME_AT(BFC02758);
        PSX_RESUME_AT(BFC02764);
        PSX_RESUME_AT(BFC02774);
        PSX_RESUME_AT(BFC02784);
        PSX_RESUME_AT(BFC027A8);
        PSX_RESUME_AT(BFC027B4);
        PSX_RESUME_AT(BFC027C0);
        PSX_RESUME_AT(BFC027E0);
        PSX_RESUME_AT(BFC027E8);
        PSX_RESUME_AT(BFC02800);
        PSX_RESUME_AT(BFC02808);
        PSX_RESUME_AT(BFC02818);
        PSX_RESUME_AT(BFC02828);
        PSX_RESUME_AT(BFC02820);
        PSX_RESUME_AT(BFC02858);
        PSX_RESUME_AT(BFC0285C);
        PSX_RESUME_AT(BFC02864);
        PSX_RESUME_AT(BFC02870);
        PSX_RESUME_AT(BFC02878);
        PSX_RESUME_AT(BFC0287C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02640, 13);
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
    sw(ctx, 0xBFC02668u, A2, SP, 0x14);
    lw(ctx, T4, S0, 4);
    card_port_index(ctx, T3, T0, T4);
    {
        const bool t = beq(ctx, T0, ZERO);      // a unit of no slot
        nop(ctx);
        PSX_BRANCH(t, BFC02870, 0xBFC02674u);
    }
PSX_LABEL(BFC02674):
    PSX_BIOS_BLOCK(BFC02674, 4);
    move(ctx, S4, T3);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC02878, 0xBFC02684u);
    }
PSX_LABEL(BFC02684):
    PSX_BIOS_BLOCK(BFC02684, 2);
    CARD_JAL(0xBFC02684u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC0268C):
    PSX_BIOS_BLOCK(BFC0268C, 7);
    lw(ctx, T0, S0, 0x10);                      // position
    lw(ctx, T1, S0, 0x20);                      // file length
    andi(ctx, T2, T0, 0x7F);
    sltu(ctx, T3, T0, T1);
    xori(ctx, T3, T3, 1);
    or_(ctx, T2, T2, T3);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC026B4, 0xBFC026A8u);
    }
PSX_LABEL(BFC026A8):
    PSX_BIOS_BLOCK(BFC026A8, 3);
    addiu(ctx, T0, ZERO, 22);
    sw(ctx, 0xBFC026ACu, T0, S0, 0x18);
    PSX_GOTO(BFC02878);
PSX_LABEL(BFC026B4):
    PSX_BIOS_BLOCK(BFC026B4, 9);
    lw(ctx, T0, SP, 0x14);
    if ((s32)ctx->gpr[T0] < 0) addiu(ctx, T0, T0, 127);
    sra(ctx, S2, T0, 7);                        // n
    lw(ctx, T1, S0, 0x10);
    srl(ctx, S3, T1, 7);                        // f
    move(ctx, S5, ZERO);
    lw(ctx, T2, S0, 0);
    andi(ctx, T2, T2, 0x8000);
    {
        const bool t = bne(ctx, T2, ZERO);      // asynchronous
        nop(ctx);
        PSX_BRANCH(t, BFC027B4, 0xBFC026D8u);
    }
PSX_LABEL(BFC026D8):
    PSX_BIOS_BLOCK(BFC026D8, 2);
    {
        const bool t = blez(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC02784, 0xBFC026E0u);
    }
PSX_LABEL(BFC026E0):
    PSX_BIOS_BLOCK(BFC026E0, 12);
    andi(ctx, T0, S3, 63);
    addiu(ctx, T1, ZERO, 64);
    subu(ctx, T1, T1, T0);                      // frames left in the block
    slt(ctx, T2, S2, T1);
    if (ctx->gpr[T2] != 0) move(ctx, T1, S2);
    sw(ctx, 0xBFC026F4u, T1, SP, 0x10);         // r
    move(ctx, S6, T1);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    move(ctx, A2, S3);
    CARD_JAL(0xBFC02708u, 0xBFC02594u);         // block mapping
PSX_LABEL(BFC02710):
    PSX_BIOS_BLOCK(BFC02710, 2);
    {
        const bool t = bltz(ctx, V0);           // past the chain
        move(ctx, S7, V0);
        PSX_BRANCH(t, BFC02784, 0xBFC02718u);
    }
PSX_LABEL(BFC02718):
    PSX_BIOS_BLOCK(BFC02718, 3);
    move(ctx, A0, S4);
    move(ctx, A1, S7);
    CARD_JAL(0xBFC0271Cu, 0xBFC025ECu);         // broken-sector lookup
PSX_LABEL(BFC02724):
    PSX_BIOS_BLOCK(BFC02724, 7);
    addiu(ctx, T0, ZERO, -1);
    move(ctx, A1, S7);
    if (ctx->gpr[V0] != ctx->gpr[T0]) move(ctx, A1, V0);  // its replacement
    lw(ctx, A0, S0, 4);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02738u, 0xB0, 0x4F);        // frame request
PSX_LABEL(BFC02740):
    PSX_BIOS_BLOCK(BFC02740, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused
        nop(ctx);
        PSX_BRANCH(t, BFC02784, 0xBFC02748u);
    }
PSX_LABEL(BFC02748):
    PSX_BIOS_BLOCK(BFC02748, 2);
    CARD_JAL(0xBFC02748u, 0xBFC0767Cu);         // wait
PSX_LABEL(BFC02750):
    PSX_BIOS_BLOCK(BFC02750, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02764, 0xBFC02758u);
    }
PSX_LABEL(BFC02758):
    PSX_BIOS_BLOCK(BFC02758, 3);
    sll(ctx, T1, S4, 2);
    sw(ctx, 0xBFC0275Cu, V0, T1, 0x51E8);       // the port's failure number
    PSX_GOTO(BFC02784);
PSX_LABEL(BFC02764):
    PSX_BIOS_BLOCK(BFC02764, 4);
    addiu(ctx, S7, S7, 1);
    addiu(ctx, S1, S1, 128);
    addiu(ctx, S6, S6, -1);
    {
        const bool t = bgtz(ctx, S6);
        nop(ctx);
        PSX_BRANCH(t, BFC02718, 0xBFC02774u);
    }
PSX_LABEL(BFC02774):
    PSX_BIOS_BLOCK(BFC02774, 4);
    lw(ctx, T0, SP, 0x10);
    addu(ctx, S5, S5, T0);                      // done
    subu(ctx, S2, S2, T0);                      // n
    addu(ctx, S3, S3, T0);                      // f
    PSX_GOTO(BFC026D8);
PSX_LABEL(BFC02784):
    PSX_BIOS_BLOCK(BFC02784, 10);
    sw(ctx, 0xBFC02784u, ZERO, S0, 0x18);
    sll(ctx, T0, S5, 7);
    lw(ctx, T1, S0, 0x10);
    addu(ctx, T1, T1, T0);
    sw(ctx, 0xBFC02790u, T1, S0, 0x10);         // position
    sll(ctx, T2, S4, 2);
    sw(ctx, 0xBFC02798u, ZERO, T2, 0x4BA4);
    lw(ctx, T3, SP, 0x14);
    {
        const bool t = beq(ctx, T0, T3);
        move(ctx, V0, T0);
        PSX_BRANCH(t, BFC0287C, 0xBFC027A8u);
    }
PSX_LABEL(BFC027A8):
    PSX_BIOS_BLOCK(BFC027A8, 3);
    lw(ctx, T4, T2, 0x51E8);
    subu(ctx, V0, ZERO, T4);
    PSX_GOTO(BFC0287C);
PSX_LABEL(BFC027B4):
    PSX_BIOS_BLOCK(BFC027B4, 3);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02878, 0xBFC027C0u);
    }
PSX_LABEL(BFC027C0):
    PSX_BIOS_BLOCK(BFC027C0, 8);
    addiu(ctx, T0, ZERO, 2);                    // asynchronous read
    sw(ctx, 0xBFC027C4u, T0, T1, 0x4BA4);
    sw(ctx, 0xBFC027C8u, S3, T1, 0x4BCC);       // frame of the file
    sw(ctx, 0xBFC027CCu, S2, T1, 0x4BC4);       // frames left
    sw(ctx, 0xBFC027D0u, S1, T1, 0x4BB4);       // buffer
    sw(ctx, 0xBFC027D4u, S0, T1, 0x4BAC);       // file control block
    CARD_JAL(0xBFC027D8u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC027E0):
    PSX_BIOS_BLOCK(BFC027E0, 2);
    {
        const bool t = bgtz(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC02808, 0xBFC027E8u);
    }
PSX_LABEL(BFC027E8):
    PSX_BIOS_BLOCK(BFC027E8, 7);
    sw(ctx, 0xBFC027E8u, ZERO, S0, 0x18);       // no frame: ended at once
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC027F0u, T0, ZERO, 0x4C00);
    move(ctx, A0, S4);
    addiu(ctx, A1, ZERO, 4);
    CARD_JAL(0xBFC027F8u, 0xBFC00E98u);         // finish
PSX_LABEL(BFC02800):
    PSX_BIOS_BLOCK(BFC02800, 2);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC0287C);
PSX_LABEL(BFC02808):
    PSX_BIOS_BLOCK(BFC02808, 5);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    move(ctx, A2, S3);
    CARD_JAL(0xBFC02810u, 0xBFC02594u);         // block mapping
PSX_LABEL(BFC02818):
    PSX_BIOS_BLOCK(BFC02818, 5);
    move(ctx, S7, V0);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC0281Cu, T0, S0, 0x18);
    {
        const bool t = bltz(ctx, V0);           // past the chain: as refused
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC02858, 0xBFC02820u);
    }
PSX_LABEL(BFC02820):
    PSX_BIOS_BLOCK(BFC02820, 3);
    move(ctx, A0, S4);
    move(ctx, A1, S7);
    CARD_JAL(0xBFC02820u, 0xBFC025ECu);         // broken-sector lookup
PSX_LABEL(BFC02828):
    PSX_BIOS_BLOCK(BFC02828, 8);
    addiu(ctx, T0, ZERO, -1);
    if (ctx->gpr[V0] != ctx->gpr[T0]) move(ctx, S7, V0);  // its replacement
    sll(ctx, T1, S4, 2);
    sw(ctx, 0xBFC02834u, S7, T1, 0x4BBC);
    lw(ctx, A0, S0, 4);
    move(ctx, A1, S7);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02850u, 0xB0, 0x4F);        // frame request
PSX_LABEL(BFC02858):
    PSX_BIOS_BLOCK(BFC02858, 4);
    {
        const bool t = bne(ctx, V0, ZERO);
        sll(ctx, T1, S4, 2);
        PSX_BRANCH(t, BFC02864, 0xBFC0285Cu);
    }
PSX_LABEL(BFC0285C):
    PSX_BIOS_BLOCK(BFC0285C, 2);
    sw(ctx, 0xBFC0285Cu, ZERO, T1, 0x4BA4);     // refused: the port idle again
    PSX_GOTO(BFC02878);
PSX_LABEL(BFC02864):
    PSX_BIOS_BLOCK(BFC02864, 3);
    sw(ctx, 0xBFC02864u, ZERO, S0, 0x18);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC0287C);
PSX_LABEL(BFC02870):
    PSX_BIOS_BLOCK(BFC02870, 2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02874u, T0, S0, 0x18);
PSX_LABEL(BFC02878):
    PSX_BIOS_BLOCK(BFC02878, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(BFC0287C):
    PSX_BIOS_BLOCK(BFC0287C, 11);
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
        PSX_RESUME_AT(BFC029D8);
        PSX_RESUME_AT(BFC029E8);
        PSX_RESUME_AT(BFC029F0);
        PSX_RESUME_AT(BFC02A0C);
        PSX_RESUME_AT(BFC02A18);
        PSX_RESUME_AT(BFC02A3C);
        PSX_RESUME_AT(BFC02A44);
        PSX_RESUME_AT(BFC02A74);
        PSX_RESUME_AT(BFC02A7C);
        PSX_RESUME_AT(BFC02A88);
        PSX_RESUME_AT(BFC02AA4);
        PSX_RESUME_AT(BFC02AAC);
        PSX_RESUME_AT(BFC02AB4);
        PSX_RESUME_AT(BFC02ABC);
        PSX_RESUME_AT(BFC02AC8);
        PSX_RESUME_AT(BFC02C00);
        PSX_RESUME_AT(BFC02C0C);
        PSX_RESUME_AT(BFC02C14);
        PSX_RESUME_AT(BFC02C1C);
        PSX_RESUME_AT(BFC02C24);
        PSX_RESUME_AT(BFC02AD8);
        PSX_RESUME_AT(BFC02AE8);
        PSX_RESUME_AT(BFC02B0C);
        PSX_RESUME_AT(BFC02B18);
        PSX_RESUME_AT(BFC02B24);
        PSX_RESUME_AT(BFC02B44);
        PSX_RESUME_AT(BFC02B4C);
        PSX_RESUME_AT(BFC02B64);
        PSX_RESUME_AT(BFC02B6C);
        PSX_RESUME_AT(BFC02B7C);
        PSX_RESUME_AT(BFC02B8C);
        PSX_RESUME_AT(BFC02B84);
        PSX_RESUME_AT(BFC02BBC);
        PSX_RESUME_AT(BFC02BC0);
        PSX_RESUME_AT(BFC02BC8);
        PSX_RESUME_AT(BFC02BD4);
        PSX_RESUME_AT(BFC02BDC);
        PSX_RESUME_AT(BFC02BE0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC029A4, 13);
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
    sw(ctx, 0xBFC029CCu, A2, SP, 0x14);
    lw(ctx, T4, S0, 4);
    card_port_index(ctx, T3, T0, T4);
    {
        const bool t = beq(ctx, T0, ZERO);      // a unit of no slot
        nop(ctx);
        PSX_BRANCH(t, BFC02BD4, 0xBFC029D8u);
    }
PSX_LABEL(BFC029D8):
    PSX_BIOS_BLOCK(BFC029D8, 4);
    move(ctx, S4, T3);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC02BDC, 0xBFC029E8u);
    }
PSX_LABEL(BFC029E8):
    PSX_BIOS_BLOCK(BFC029E8, 2);
    CARD_JAL(0xBFC029E8u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC029F0):
    PSX_BIOS_BLOCK(BFC029F0, 7);
    lw(ctx, T0, S0, 0x10);                      // position
    lw(ctx, T1, S0, 0x20);                      // file length
    andi(ctx, T2, T0, 0x7F);
    sltu(ctx, T3, T0, T1);
    xori(ctx, T3, T3, 1);
    or_(ctx, T2, T2, T3);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02A18, 0xBFC02A0Cu);
    }
PSX_LABEL(BFC02A0C):
    PSX_BIOS_BLOCK(BFC02A0C, 3);
    addiu(ctx, T0, ZERO, 22);
    sw(ctx, 0xBFC02A10u, T0, S0, 0x18);
    PSX_GOTO(BFC02BDC);
PSX_LABEL(BFC02A18):
    PSX_BIOS_BLOCK(BFC02A18, 9);
    lw(ctx, T0, SP, 0x14);
    if ((s32)ctx->gpr[T0] < 0) addiu(ctx, T0, T0, 127);
    sra(ctx, S2, T0, 7);                        // n
    lw(ctx, T1, S0, 0x10);
    srl(ctx, S3, T1, 7);                        // f
    move(ctx, S5, ZERO);
    lw(ctx, T2, S0, 0);
    andi(ctx, T2, T2, 0x8000);
    {
        const bool t = bne(ctx, T2, ZERO);      // asynchronous
        nop(ctx);
        PSX_BRANCH(t, BFC02B18, 0xBFC02A3Cu);
    }
PSX_LABEL(BFC02A3C):
    PSX_BIOS_BLOCK(BFC02A3C, 2);
    {
        const bool t = blez(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC02AE8, 0xBFC02A44u);
    }
PSX_LABEL(BFC02A44):
    PSX_BIOS_BLOCK(BFC02A44, 12);
    andi(ctx, T0, S3, 63);
    addiu(ctx, T1, ZERO, 64);
    subu(ctx, T1, T1, T0);                      // frames left in the block
    slt(ctx, T2, S2, T1);
    if (ctx->gpr[T2] != 0) move(ctx, T1, S2);
    sw(ctx, 0xBFC02A58u, T1, SP, 0x10);         // r
    move(ctx, S6, T1);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    move(ctx, A2, S3);
    CARD_JAL(0xBFC02A6Cu, 0xBFC02594u);         // block mapping
PSX_LABEL(BFC02A74):
    PSX_BIOS_BLOCK(BFC02A74, 2);
    {
        const bool t = bltz(ctx, V0);           // past the chain
        move(ctx, S7, V0);
        PSX_BRANCH(t, BFC02AE8, 0xBFC02A7Cu);
    }
PSX_LABEL(BFC02A7C):
    PSX_BIOS_BLOCK(BFC02A7C, 3);
    move(ctx, A0, S4);
    move(ctx, A1, S7);
    CARD_JAL(0xBFC02A80u, 0xBFC025ECu);         // broken-sector lookup
PSX_LABEL(BFC02A88):
    PSX_BIOS_BLOCK(BFC02A88, 7);
    addiu(ctx, T0, ZERO, -1);
    move(ctx, A1, S7);
    if (ctx->gpr[V0] != ctx->gpr[T0]) move(ctx, A1, V0);  // its replacement
    lw(ctx, A0, S0, 4);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02A9Cu, 0xB0, 0x4E);        // frame request
PSX_LABEL(BFC02AA4):
    PSX_BIOS_BLOCK(BFC02AA4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused
        nop(ctx);
        PSX_BRANCH(t, BFC02AE8, 0xBFC02AACu);
    }
PSX_LABEL(BFC02AAC):
    PSX_BIOS_BLOCK(BFC02AAC, 2);
    CARD_JAL(0xBFC02AACu, 0xBFC0767Cu);         // wait
PSX_LABEL(BFC02AB4):
    PSX_BIOS_BLOCK(BFC02AB4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02AC8, 0xBFC02ABCu);
    }
PSX_LABEL(BFC02ABC):
    PSX_BIOS_BLOCK(BFC02ABC, 3);
    sll(ctx, T1, S4, 2);
    sw(ctx, 0xBFC02AC0u, V0, T1, 0x51E8);       // the port's failure number
    PSX_GOTO(BFC02AE8);
PSX_LABEL(BFC02AC8):
    PSX_BIOS_BLOCK(BFC02AC8, 4);
    addiu(ctx, S7, S7, 1);
    addiu(ctx, S1, S1, 128);
    addiu(ctx, S6, S6, -1);
    {
        const bool t = bgtz(ctx, S6);
        nop(ctx);
        PSX_BRANCH(t, BFC02A7C, 0xBFC02C00u);
    }
    // The run's frames written: a card-information request closes it.
PSX_LABEL(BFC02C00):
    PSX_BIOS_BLOCK(BFC02C00, 3);
    lw(ctx, A0, S0, 4);
    CARD_JAL(0xBFC02C04u, 0xBFC00CFCu);         // card-information request
PSX_LABEL(BFC02C0C):
    PSX_BIOS_BLOCK(BFC02C0C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused
        nop(ctx);
        PSX_BRANCH(t, BFC02AE8, 0xBFC02C14u);
    }
PSX_LABEL(BFC02C14):
    PSX_BIOS_BLOCK(BFC02C14, 2);
    CARD_JAL(0xBFC02C14u, 0xBFC0767Cu);         // wait
PSX_LABEL(BFC02C1C):
    PSX_BIOS_BLOCK(BFC02C1C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02AD8, 0xBFC02C24u);
    }
PSX_LABEL(BFC02C24):
    PSX_BIOS_BLOCK(BFC02C24, 3);
    sll(ctx, T1, S4, 2);
    sw(ctx, 0xBFC02C28u, V0, T1, 0x51E8);       // the port's failure number
    PSX_GOTO(BFC02AE8);
PSX_LABEL(BFC02AD8):
    PSX_BIOS_BLOCK(BFC02AD8, 4);
    lw(ctx, T0, SP, 0x10);
    addu(ctx, S5, S5, T0);                      // done
    subu(ctx, S2, S2, T0);                      // n
    addu(ctx, S3, S3, T0);                      // f
    PSX_GOTO(BFC02A3C);
PSX_LABEL(BFC02AE8):
    PSX_BIOS_BLOCK(BFC02AE8, 10);
    sw(ctx, 0xBFC02AE8u, ZERO, S0, 0x18);
    sll(ctx, T0, S5, 7);
    lw(ctx, T1, S0, 0x10);
    addu(ctx, T1, T1, T0);
    sw(ctx, 0xBFC02AF4u, T1, S0, 0x10);         // position
    sll(ctx, T2, S4, 2);
    sw(ctx, 0xBFC02AFCu, ZERO, T2, 0x4BA4);
    lw(ctx, T3, SP, 0x14);
    {
        const bool t = beq(ctx, T0, T3);
        move(ctx, V0, T0);
        PSX_BRANCH(t, BFC02BE0, 0xBFC02B0Cu);
    }
PSX_LABEL(BFC02B0C):
    PSX_BIOS_BLOCK(BFC02B0C, 3);
    lw(ctx, T4, T2, 0x51E8);
    subu(ctx, V0, ZERO, T4);
    PSX_GOTO(BFC02BE0);
PSX_LABEL(BFC02B18):
    PSX_BIOS_BLOCK(BFC02B18, 3);
    sll(ctx, T1, S4, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02BDC, 0xBFC02B24u);
    }
PSX_LABEL(BFC02B24):
    PSX_BIOS_BLOCK(BFC02B24, 8);
    addiu(ctx, T0, ZERO, 3);                    // asynchronous write
    sw(ctx, 0xBFC02B28u, T0, T1, 0x4BA4);
    sw(ctx, 0xBFC02B2Cu, S3, T1, 0x4BCC);       // frame of the file
    sw(ctx, 0xBFC02B30u, S2, T1, 0x4BC4);       // frames left
    sw(ctx, 0xBFC02B34u, S1, T1, 0x4BB4);       // buffer
    sw(ctx, 0xBFC02B38u, S0, T1, 0x4BAC);       // file control block
    CARD_JAL(0xBFC02B3Cu, 0xBFC07578u);         // request reset
PSX_LABEL(BFC02B44):
    PSX_BIOS_BLOCK(BFC02B44, 2);
    {
        const bool t = bgtz(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC02B6C, 0xBFC02B4Cu);
    }
PSX_LABEL(BFC02B4C):
    PSX_BIOS_BLOCK(BFC02B4C, 7);
    sw(ctx, 0xBFC02B4Cu, ZERO, S0, 0x18);       // no frame: ended at once
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC02B54u, T0, ZERO, 0x4C00);
    move(ctx, A0, S4);
    addiu(ctx, A1, ZERO, 4);
    CARD_JAL(0xBFC02B5Cu, 0xBFC00E98u);         // finish
PSX_LABEL(BFC02B64):
    PSX_BIOS_BLOCK(BFC02B64, 2);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC02BE0);
PSX_LABEL(BFC02B6C):
    PSX_BIOS_BLOCK(BFC02B6C, 5);
    move(ctx, A0, S4);
    lw(ctx, A1, S0, 0x24);
    move(ctx, A2, S3);
    CARD_JAL(0xBFC02B74u, 0xBFC02594u);         // block mapping
PSX_LABEL(BFC02B7C):
    PSX_BIOS_BLOCK(BFC02B7C, 5);
    move(ctx, S7, V0);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02B80u, T0, S0, 0x18);
    {
        const bool t = bltz(ctx, V0);           // past the chain: as refused
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC02BBC, 0xBFC02B84u);
    }
PSX_LABEL(BFC02B84):
    PSX_BIOS_BLOCK(BFC02B84, 3);
    move(ctx, A0, S4);
    move(ctx, A1, S7);
    CARD_JAL(0xBFC02B84u, 0xBFC025ECu);         // broken-sector lookup
PSX_LABEL(BFC02B8C):
    PSX_BIOS_BLOCK(BFC02B8C, 8);
    addiu(ctx, T0, ZERO, -1);
    if (ctx->gpr[V0] != ctx->gpr[T0]) move(ctx, S7, V0);  // its replacement
    sll(ctx, T1, S4, 2);
    sw(ctx, 0xBFC02B98u, S7, T1, 0x4BBC);
    lw(ctx, A0, S0, 4);
    move(ctx, A1, S7);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC02BB4u, 0xB0, 0x4E);        // frame request
PSX_LABEL(BFC02BBC):
    PSX_BIOS_BLOCK(BFC02BBC, 4);
    {
        const bool t = bne(ctx, V0, ZERO);
        sll(ctx, T1, S4, 2);
        PSX_BRANCH(t, BFC02BC8, 0xBFC02BC0u);
    }
PSX_LABEL(BFC02BC0):
    PSX_BIOS_BLOCK(BFC02BC0, 2);
    sw(ctx, 0xBFC02BC0u, ZERO, T1, 0x4BA4);     // refused: the port idle again
    PSX_GOTO(BFC02BDC);
PSX_LABEL(BFC02BC8):
    PSX_BIOS_BLOCK(BFC02BC8, 3);
    sw(ctx, 0xBFC02BC8u, ZERO, S0, 0x18);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC02BE0);
PSX_LABEL(BFC02BD4):
    PSX_BIOS_BLOCK(BFC02BD4, 2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02BD8u, T0, S0, 0x18);
PSX_LABEL(BFC02BDC):
    PSX_BIOS_BLOCK(BFC02BDC, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(BFC02BE0):
    PSX_BIOS_BLOCK(BFC02BE0, 11);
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
