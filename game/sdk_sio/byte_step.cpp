// Byte step: one entry of step_table per call for the current connector, then
// the acknowledge of the byte just sent (60 units) or the end of the exchange
// through the connector step; the index is held at 4 from the fifth call on.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Runs one step of a serial exchange per call: a shared index picks a routine from a table, moves
// on by one, and the routine's result decides what follows. The first routine makes the call and
// drops into the second with the result in a0 and the connector record in s0. A negative result
// goes to the interrupt step hook and ends the call; otherwise the index, read again from memory,
// decides whether an acknowledge is awaited. The stack frame opened in the first routine is closed
// at the end of the second, so the two run as a pair.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80038F94, 0x40) {
    PSX_GAME_ENTRY(80038F94) {
        PSX_RESUME_AT(80038FD0);
        PSX_RESUME_DEFAULT(80038F94);
    }
    PSX_BLOCK(80038F94, 15);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80038F98u, S0, SP, 0x10);
    sw(ctx, 0x80038F9Cu, RA, SP, 0x14);
    // s0 keeps the record across the calls, which may overwrite a0; the test of the ID byte in the
    // second routine still needs it.
    move(ctx, S0, A0);
    lui(ctx, V1, hi(kByteStep));
    lw(ctx, V0, V1, lo(kByteStep));
    nop<kLoadWalk>(ctx);
    // Table entries are one-word routine addresses, so index 4 reads the word at kStepTable + 16.
    // The index is used as read, with no range test here.
    sll<kLoadWalk>(ctx, A1, V0, 2);
    lui(ctx, AT, hi(kStepTable));
    addu(ctx, AT, AT, A1);
    lw(ctx, A1, AT, lo(kStepTable));
    nop<kLoadWalk>(ctx);
    addiu<kLoadWalk>(ctx, V0, V0, 1);
    {
        // The step routine gets the record in a0, untouched since entry. ra becomes 80038FD0, the
        // word after the delay slot, hence that resume point.
        const u32 t = jalr<kLoadWalk>(ctx, 0x80038FC8u, RA, A1);
        sw(ctx, 0x80038FCCu, V0, V1, lo(kByteStep));  // the step routine already sees k + 1
        PSX_CALL(t);
    }
PSX_LABEL(80038FD0):
    PSX_BLOCK(80038FD0, 1);
    move<kLoadWalk>(ctx, A0, V0);
    PSX_FALLTHROUGH_GAME(80038FD4);
}

// After the step routine (a0 = its v0).
PSX_GAME_ROUTINE(80038FD4, 0xb0) {
    PSX_GAME_ENTRY(80038FD4) {
        PSX_RESUME_AT(80038FDC);
        PSX_RESUME_AT(80038FEC);
        PSX_RESUME_AT(80038FF4);
        PSX_RESUME_AT(80039004);
        PSX_RESUME_AT(8003900C);
        PSX_RESUME_AT(80039020);
        PSX_RESUME_AT(80039028);
        PSX_RESUME_AT(80039030);
        PSX_RESUME_AT(80039038);
        PSX_RESUME_AT(80039048);
        PSX_RESUME_AT(8003905C);
        PSX_RESUME_AT(80039064);
        PSX_RESUME_DEFAULT(80038FD4);
    }
    PSX_BLOCK(80038FD4, 2);
    {
        // On a negative result a0 still holds the code when the hook is called, so the hook
        // receives it as its argument.
        const bool t = bgez(ctx, A0);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 80038FF4, 0x80038FDCu);
    }
PSX_LABEL(80038FDC):
    PSX_BLOCK(80038FDC, 4);
    load_word(ctx, V0, kHookInterruptStep);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x80038FE4u, RA, V0);
        nop<kLoadWalk>(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038FEC):
    PSX_BLOCK(80038FEC, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039064, 0x80038FF4u);
    }
PSX_LABEL(80038FF4):
    PSX_BLOCK(80038FF4, 4);
    // Read again because the step routine may have changed it; 0 leaves without an acknowledge
    // wait.
    load_word(ctx, V0, kByteStep);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        addiu<kLoadWalk>(ctx, V1, ZERO, 3);
        PSX_BRANCH(t, 80039064, 0x80039004u);
    }
PSX_LABEL(80039004):
    PSX_BLOCK(80039004, 2);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80039020, 0x8003900Cu);
    }
PSX_LABEL(8003900C):
    PSX_BLOCK(8003900C, 5);
    // After the third byte of a frame whose ID is 80h the paced exchange has
    // acknowledged already.
    lw(ctx, V0, S0, 0x3C);
    lbu<kLoadWalk>(ctx, V0, V0, 0);
    addiu<kLoadWalk>(ctx, V1, ZERO, 0x80);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80039048, 0x80039020u);
    }
PSX_LABEL(80039020):
    PSX_BLOCK(80039020, 2);
    jal(ctx, 0x80039020u);
    addiu(ctx, A0, ZERO, 0x3C);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80039028):
    PSX_BLOCK(80039028, 2);
    jal(ctx, 0x80039028u);
    nop(ctx);
    PSX_CALL(0x80039524u);
PSX_LABEL(80039030):
    PSX_BLOCK(80039030, 2);
    {
        // Nonzero carries on; zero reports -3 to the hook.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039048, 0x80039038u);
    }
PSX_LABEL(80039038):
    PSX_BLOCK(80039038, 4);
    load_word(ctx, V0, kHookInterruptStep);
    {
        const u32 t = jalr(ctx, 0x80039040u, RA, V0);
        addiu(ctx, A0, ZERO, -3);
        PSX_CALL(t);
    }
PSX_LABEL(80039048):
    PSX_BLOCK(80039048, 5);
    load_word(ctx, V0, kByteStep);
    // After the fifth call the index is 5, fails the test and is stored back as 4; 1 to 4 stay as
    // they are.
    slti<kLoadWalk>(ctx, V1, V0, 5);
    {
        const bool t = bne<kLoadWalk>(ctx, V1, ZERO);
        addiu<kLoadWalk>(ctx, V0, V0, -1);
        PSX_BRANCH(t, 80039064, 0x8003905Cu);
    }
PSX_LABEL(8003905C):
    PSX_BLOCK(8003905C, 2);
    store_word(ctx, 0x8003905Cu, V0, kByteStep);
PSX_LABEL(80039064):
    PSX_BLOCK(80039064, 4);
    lw<kLoadWalk>(ctx, RA, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
