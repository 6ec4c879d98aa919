// The CD sector callback of the CD-path file load: head through the sector
// buffer, whole sectors straight to the destination, the tail sector into
// the buffer; the read-done or read-error byte ends the wait.
#include "game_dispatch.h"
#include "game/main/loader_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = interrupt type (low byte), a1 = the drive's result bytes. A request
// that ends inside its first sector (whole-sector count negative) ends after
// the head copy. Frame 24: s0 sp+16 (the type), ra sp+20.
PSX_GAME_ROUTINE(8001089C, 0x164) {
    PSX_GAME_ENTRY(8001089C) {
        PSX_RESUME_AT(800108B4);
        PSX_RESUME_AT(800108BC);
        PSX_RESUME_AT(800108C8);
        PSX_RESUME_AT(800108D0);
        PSX_RESUME_AT(800108D8);
        PSX_RESUME_AT(800108F0);
        PSX_RESUME_AT(80010900);
        PSX_RESUME_AT(80010910);
        PSX_RESUME_AT(80010940);
        PSX_RESUME_AT(80010958);
        PSX_RESUME_AT(80010960);
        PSX_RESUME_AT(80010968);
        PSX_RESUME_AT(80010984);
        PSX_RESUME_AT(8001098C);
        PSX_RESUME_AT(800109A0);
        PSX_RESUME_AT(800109B0);
        PSX_RESUME_AT(800109D0);
        PSX_RESUME_AT(800109DC);
        PSX_RESUME_AT(800109EC);
        PSX_RESUME_DEFAULT(8001089C);
    }
    PSX_BLOCK(8001089C, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800108A0u, S0, SP, 0x10);
    sw(ctx, 0x800108A4u, RA, SP, 0x14);
    andi(ctx, S0, A0, 0xFF);
    lbu(ctx, V0, A1, 0);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800108C8, 0x800108B4u);
    }
PSX_LABEL(800108B4):
    PSX_BLOCK(800108B4, 2);                         // lid open: callback off, error byte
    jal(ctx, 0x800108B4u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnSetReady);
PSX_LABEL(800108BC):
    PSX_BLOCK(800108BC, 3);
    addiu(ctx, V0, ZERO, 1);
    sb_abs(ctx, 0x800108C0u, V0, kLdErrByte);
PSX_LABEL(800108C8):
    PSX_BLOCK(800108C8, 2);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, S0, V0);            // data ready
        nop(ctx);
        PSX_BRANCH(t, 800108F0, 0x800108D0u);
    }
PSX_LABEL(800108D0):
    PSX_BLOCK(800108D0, 2);                         // any other type: error
    jal(ctx, 0x800108D0u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnSetReady);
PSX_LABEL(800108D8):
    PSX_BLOCK(800108D8, 6);
    addiu(ctx, V0, ZERO, 1);
    sw_abs(ctx, 0x800108DCu, V0, kLdCdError);
    sb_abs(ctx, 0x800108E4u, V0, kLdErrByte);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800109EC);
PSX_LABEL(800108F0):
    PSX_BLOCK(800108F0, 4);
    sw_abs(ctx, 0x800108F0u, ZERO, kLdCdError);
    lhu_abs(ctx, V0, kLdHead);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010958, 0x80010900u);
    }
PSX_LABEL(80010900):
    PSX_BLOCK(80010900, 4);                         // head: the sector into the buffer
    li32(ctx, A0, kLdSectorBuf);
    jal(ctx, 0x80010908u);
    addiu(ctx, A1, ZERO, 0x200);
    PSX_CALL(kLdFnTransfer);
PSX_LABEL(80010910):
    PSX_BLOCK(80010910, 12);
    lhu_abs(ctx, V1, kLdHead);                      // n
    lw_abs(ctx, A2, kLdTotal);
    slt(ctx, V0, A2, V1);                           // c = min(n, total)
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        if (!t) move(ctx, A2, V1);
    }
    li32(ctx, A1, kLdSectorBuf + 0x800);
    subu(ctx, A1, A1, V1);
    lw_abs(ctx, A0, kLdDest);
    jal(ctx, 0x80010938u);
    nop(ctx);
    PSX_CALL(kLdFnMemcpy);
PSX_LABEL(80010940):
    PSX_BLOCK(80010940, 10);
    lhu_abs(ctx, V1, kLdHead);
    sh_abs(ctx, 0x80010944u, ZERO, kLdHead);
    lw_abs(ctx, V0, kLdDest);
    addu(ctx, V0, V0, V1);                          // on by n, not c
    sw_abs(ctx, 0x8001094Cu, V0, kLdDest);
    lw_abs(ctx, V0, kLdWhole);
    {
        const bool t = bltz(ctx, V0);               // ended inside the first sector
        nop(ctx);
        if (t) PSX_GOTO(800109D0);
    }
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        if (t) PSX_GOTO(800109EC);
    }
    j(ctx);
    nop(ctx);
    PSX_GOTO(80010984);
PSX_LABEL(80010958):
    PSX_BLOCK(80010958, 2);
    lw_abs(ctx, V0, kLdWhole);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 800109A0, 0x80010960u);
    }
PSX_LABEL(80010960):
    PSX_BLOCK(80010960, 2);                         // a whole sector straight to the destination
    lw_abs(ctx, A0, kLdDest);
    jal(ctx, 0x80010960u);
    addiu(ctx, A1, ZERO, 0x200);
    PSX_CALL(kLdFnTransfer);
PSX_LABEL(80010968):
    PSX_BLOCK(80010968, 7);
    lw_abs(ctx, V0, kLdWhole);
    addiu(ctx, V0, V0, -1);
    sw_abs(ctx, 0x80010970u, V0, kLdWhole);
    lw_abs(ctx, V1, kLdDest);
    addiu(ctx, V1, V1, 0x800);
    sw_abs(ctx, 0x8001097Cu, V1, kLdDest);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800109EC, 0x80010984u);
    }
PSX_LABEL(80010984):
    PSX_BLOCK(80010984, 2);
    lhu_abs(ctx, V0, kLdTail);
    {
        const bool t = bne(ctx, V0, ZERO);          // the tail comes with the next interrupt
        nop(ctx);
        PSX_BRANCH(t, 800109EC, 0x8001098Cu);
    }
PSX_LABEL(8001098C):
    PSX_BLOCK(8001098C, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800109D0);
PSX_LABEL(800109A0):
    PSX_BLOCK(800109A0, 4);                         // the tail sector into the buffer
    li32(ctx, A0, kLdSectorBuf);
    jal(ctx, 0x800109A8u);
    addiu(ctx, A1, ZERO, 0x200);
    PSX_CALL(kLdFnTransfer);
PSX_LABEL(800109B0):
    PSX_BLOCK(800109B0, 1);
PSX_LABEL(800109D0):
    PSX_BLOCK(800109D0, 3);                         // finish
    jal(ctx, 0x800109D4u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnSetReady);
PSX_LABEL(800109DC):
    PSX_BLOCK(800109DC, 4);
    addiu(ctx, V0, ZERO, 1);
    sb_abs(ctx, 0x800109E0u, V0, kLdDone);
PSX_LABEL(800109EC):
    PSX_BLOCK(800109EC, 4);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
