// The game-facing controller calls: actuator data and the actuator map
// request with its two continuations, the analog-mode request with its two,
// and the information queries (multitap, phase, items, actuator entries).
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Runs the game's controller requests and queries at register level, on one record per port. Apart
// from the multitap query, which indexes the records directly, the game's calls first fetch the
// record through the lookup hook and keep later arguments in saved registers across that call. The
// two requests send nothing themselves: they set the state byte at 0x46 and leave a step routine
// at 0x14 and a completion routine at 0x18. The step hands a command to 800395DC, and the
// completion returns 1 to go on or 0 once it has ended or reset the request. The queries read the
// record and change nothing in it.
PSX_CPS_UNIT_GAME

// Actuator data (a0 = port, a1 = level bytes, a2 = count): stored as given;
// v0 = the record.
PSX_GAME_ROUTINE(80037058, 0x20) {
    PSX_GAME_ENTRY(80037058) {
        PSX_RESUME_DEFAULT(80037058);
    }
    PSX_BLOCK(80037058, 9);
    // The lookup receives a0 just as the caller passed it. The level pointer and the count are
    // needed after the call, so they move to s0 and s1, whose old values are saved first. The call
    // returns to 8003707C, a routine of its own, and the stores and the stack unwinding happen
    // there.
    lui(ctx, V0, hi(kHookRecordLookup));
    lw(ctx, V0, V0, lo(kHookRecordLookup));
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80037064u, S0, SP, 0x10);
    sw(ctx, 0x80037068u, S1, SP, 0x14);
    sw(ctx, 0x8003706Cu, RA, SP, 0x18);
    move(ctx, S0, A1);
    {
        const u32 t = jalr(ctx, 0x80037074u, RA, V0);
        move(ctx, S1, A2);
        PSX_CALL(t);
    }
}

// Entry on the delay slot of the lookup call: it repeats the move of the count into s1 and joins
// the tail. On the ordinary path the move has already run by the time the call leaves.
PSX_GAME_ROUTINE(80037078, 0x4) {
    PSX_GAME_ENTRY(80037078) {
        PSX_RESUME_DEFAULT(80037078);
    }
    PSX_BLOCK(80037078, 1);
    move(ctx, S1, A2);
    PSX_FALLTHROUGH_GAME(8003707C);
}

// Tail of the actuator data call, entered with v0 = the record and the frame of 80037058 still
// open. Nothing here writes v0, which is how the record reaches the caller.
PSX_GAME_ROUTINE(8003707C, 0x1c) {
    PSX_GAME_ENTRY(8003707C) {
        PSX_RESUME_DEFAULT(8003707C);
    }
    PSX_BLOCK(8003707C, 7);
    // The address is stored and the level bytes are not copied, so the game's buffer has to stay
    // in place. The transmit routine reads through 0x28 during a poll, and a level changed in the
    // buffer takes effect without another call.
    sw(ctx, 0x8003707Cu, S0, V0, 0x28);
    // A byte store keeps the low eight bits of the count: 6 stays 6, but 256 becomes 0, and a poll
    // then sends 0x00 in place of the levels.
    sb(ctx, 0x80037080u, S1, V0, 0x34);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Actuator map request (a0 = port, a1 = the game's 6-byte map): refused (0)
// unless the port check passes; else state 1 first, then the step and
// completion routines and the map.
PSX_GAME_ROUTINE(80037098, 0x3c) {
    PSX_GAME_ENTRY(80037098) {
        PSX_RESUME_AT(800370B8);
        PSX_RESUME_AT(800370D0);
        PSX_RESUME_DEFAULT(80037098);
    }
    PSX_BLOCK(80037098, 8);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8003709Cu, S0, SP, 0x10);
    sw(ctx, 0x800370A0u, S1, SP, 0x14);
    sw(ctx, 0x800370A4u, RA, SP, 0x18);
    load_word(ctx, V0, kHookRecordLookup);
    {
        const u32 t = jalr(ctx, 0x800370B0u, RA, V0);
        move(ctx, S1, A1);
        PSX_CALL(t);
    }
PSX_LABEL(800370B8):
    PSX_BLOCK(800370B8, 6);
    move(ctx, S0, V0);
    // The port check is given the record and not the port, so it has to come after the lookup.
    load_word(ctx, V0, kHookPortCheck);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x800370C8u, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(800370D0):
    PSX_BLOCK(800370D0, 2);
    {
        // A result of 0 passes and any other value refuses. The test is taken before the delay
        // slot clears v0, so a refused request reaches the exit with 0 already in place, while the
        // accepted path later puts 1 there.
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80037100u, 0x800370D8u);
    }
    PSX_FALLTHROUGH_GAME(800370D8);
}

// Entry on the delay slot of that branch. It continues into the accepting path and not to the
// exit, so s0 and s1 must already hold the record and the map pointer.
PSX_GAME_ROUTINE(800370D4, 0x4) {
    PSX_GAME_ENTRY(800370D4) {
        PSX_RESUME_DEFAULT(800370D4);
    }
    PSX_BLOCK(800370D4, 1);
    move(ctx, V0, ZERO);
    PSX_FALLTHROUGH_GAME(800370D8);
}

PSX_GAME_ROUTINE(800370D8, 0x28) {
    PSX_GAME_ENTRY(800370D8) {
        PSX_RESUME_DEFAULT(800370D8);
    }
    PSX_BLOCK(800370D8, 10);
    addiu(ctx, V0, ZERO, 1);
    sb(ctx, 0x800370DCu, V0, S0, 0x46);
    load_address(ctx, V0, 0x80037114u);
    sw(ctx, 0x800370E8u, V0, S0, 0x14);
    // Just the address of the map is kept. The step and the map check both read the six bytes
    // through it later, so the game must leave the map in place until the request has ended.
    sw(ctx, 0x800370ECu, S1, S0, 0x20);
    load_address(ctx, V0, 0x8003713Cu);
    sw(ctx, 0x800370F8u, V0, S0, 0x18);
    addiu(ctx, V0, ZERO, 1);
    PSX_FALLTHROUGH_GAME(80037100);
}

// Common exit of the map request: v0 already holds 0 or 1 and is left alone while the frame opened
// at 80037098 is closed.
PSX_GAME_ROUTINE(80037100, 0x14) {
    PSX_GAME_ENTRY(80037100) {
        PSX_RESUME_DEFAULT(80037100);
    }
    PSX_BLOCK(80037100, 5);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// The map request's step: 4Dh with the game's six bytes.
PSX_GAME_ROUTINE(80037114, 0x28) {
    PSX_GAME_ENTRY(80037114) {
        PSX_RESUME_AT(8003712C);
        PSX_RESUME_DEFAULT(80037114);
    }
    PSX_BLOCK(80037114, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80037118u, RA, SP, 0x10);
    // a0 still holds the record and passes straight on to 800395DC, with the command in a1, the
    // data address in a2 and the length in a3. The state is not tested, so each run of this step
    // hands over the same command.
    lw(ctx, A2, A0, 0x20);
    addiu(ctx, A1, ZERO, 0x4D);
    jal(ctx, 0x80037124u);
    addiu(ctx, A3, ZERO, 6);
    PSX_CALL(0x800395DCu);
PSX_LABEL(8003712C):
    PSX_BLOCK(8003712C, 3);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// The map check (a0 = record): per actuator t0, the map positions naming it
// get its index when at least entry byte 2 (0 counts as 1) of them do, else
// 0xFF; then state 0xFE, v0 = 0.
PSX_GAME_ROUTINE(8003713C, 0x18) {
    PSX_GAME_ENTRY(8003713C) {
        PSX_RESUME_AT(8003714C);
        PSX_RESUME_DEFAULT(8003713C);
    }
    PSX_BLOCK(8003713C, 4);
    // 0xE9 is the number of actuators. When it is 0 both passes are skipped, the six bytes at 0x5D
    // keep what they held, and just the state changes.
    lbu(ctx, V0, A0, 0xE9);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800371F4u, 0x8003714Cu);
    }
PSX_LABEL(8003714C):
    PSX_BLOCK(8003714C, 3);
    // t0 is the actuator number and t2 the offset of its entry. They advance by 1 and by 5, so t2
    // = 5 x t0 in every round. t3 holds the 0xFF for rejected positions.
    addiu(ctx, T3, ZERO, 0xFF);
    move(ctx, T2, ZERO);
    move(ctx, T0, ZERO);
    PSX_FALLTHROUGH_GAME(80037154);
}

PSX_GAME_ROUTINE(80037154, 0x44) {
    PSX_GAME_ENTRY(80037154) {
        PSX_RESUME_AT(80037160);
        PSX_RESUME_AT(80037170);
        PSX_RESUME_AT(80037174);
        PSX_RESUME_AT(80037180);
        PSX_RESUME_AT(80037194);
        PSX_RESUME_DEFAULT(80037154);
    }
    PSX_BLOCK(80037154, 3);
    // First pass for actuator t0: a3 counts the map positions that name it. All six must be
    // counted before anything is written, because whether one position is accepted depends on the
    // total.
    lw(ctx, T4, A0, 0x20);
    move(ctx, A3, ZERO);
    move(ctx, A1, ZERO);
PSX_LABEL(80037160):
    PSX_BLOCK(80037160, 4);
    addu(ctx, V1, T4, A1);
    lbu(ctx, V1, V1, 0);
    {
        const bool t = bne(ctx, V1, T0);
        // The delay slot advances a1 on a match and a mismatch alike, so the compare with 6 below
        // sees the number of positions already done.
        addiu(ctx, A1, A1, 1);
        PSX_BRANCH(t, 80037174, 0x80037170u);
    }
PSX_LABEL(80037170):
    PSX_BLOCK(80037170, 1);
    addiu(ctx, A3, A3, 1);
PSX_LABEL(80037174):
    PSX_BLOCK(80037174, 3);
    slti(ctx, V1, A1, 6);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037160, 0x80037180u);
    }
PSX_LABEL(80037180):
    PSX_BLOCK(80037180, 5);
    // t1 becomes the number of positions this actuator needs, from byte 2 of its five-byte entry.
    lw(ctx, V1, A0, 4);
    addu(ctx, V1, V1, T2);
    lbu(ctx, T1, V1, 2);
    {
        const bool t = bne(ctx, T1, ZERO);
        move(ctx, V1, ZERO);
        PSX_BRANCH_OUT(t, 0x800371A0u, 0x80037194u);
    }
PSX_LABEL(80037194):
    PSX_BLOCK(80037194, 0);
    PSX_FALLTHROUGH_GAME(8003719C);
}

PSX_GAME_ROUTINE(80037198, 0x4) {
    PSX_GAME_ENTRY(80037198) {
        PSX_RESUME_DEFAULT(80037198);
    }
    PSX_BLOCK(80037198, 1);
    move(ctx, V1, ZERO);
    PSX_FALLTHROUGH_GAME(8003719C);
}

// Reached when entry byte 2 is 0. With a need of 1, one position is enough, and an actuator that
// no position names still writes nothing.
PSX_GAME_ROUTINE(8003719C, 0x4) {
    PSX_GAME_ENTRY(8003719C) {
        PSX_RESUME_DEFAULT(8003719C);
    }
    PSX_BLOCK(8003719C, 1);
    addiu(ctx, T1, ZERO, 1);
    PSX_FALLTHROUGH_GAME(800371A0);
}

PSX_GAME_ROUTINE(800371A0, 0x54) {
    PSX_GAME_ENTRY(800371A0) {
        PSX_RESUME_AT(800371A4);
        PSX_RESUME_AT(800371B4);
        PSX_RESUME_AT(800371C0);
        PSX_RESUME_AT(800371CC);
        PSX_RESUME_AT(800371D0);
        PSX_RESUME_AT(800371E0);
        PSX_RESUME_DEFAULT(800371A0);
    }
    PSX_BLOCK(800371A0, 1);
    // Second pass: store the verdict for each position naming t0. If actuator 0 needs 2 and the
    // map names it once, 1 < 2 and that position gets 0xFF; with a need of 1 it gets 0. A position
    // naming no existing actuator matches in no round, so its byte at 0x5D keeps its earlier
    // value.
    move(ctx, A1, ZERO);
PSX_LABEL(800371A4):
    PSX_BLOCK(800371A4, 4);
    addu(ctx, V1, T4, A1);
    lbu(ctx, V1, V1, 0);
    {
        const bool t = bne(ctx, V1, T0);
        nop(ctx);
        PSX_BRANCH(t, 800371D0, 0x800371B4u);
    }
PSX_LABEL(800371B4):
    PSX_BLOCK(800371B4, 3);
    slt(ctx, V1, A3, T1);
    {
        const bool t = beq(ctx, V1, ZERO);
        // The delay slot forms record + position for both outcomes, so either store below lands at
        // 0x5D + position.
        addu(ctx, V1, A0, A1);
        PSX_BRANCH(t, 800371CC, 0x800371C0u);
    }
PSX_LABEL(800371C0):
    PSX_BLOCK(800371C0, 3);
    sb(ctx, 0x800371C0u, T3, V1, 0x5D);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // Lowering a3 cannot change the verdict: this path is taken when a3 is already below t1,
        // and it stays below for the remaining positions.
        addiu(ctx, A3, A3, -1);
        PSX_BRANCH(t, 800371D0, 0x800371CCu);
    }
PSX_LABEL(800371CC):
    PSX_BLOCK(800371CC, 1);
    sb(ctx, 0x800371CCu, T0, V1, 0x5D);
PSX_LABEL(800371D0):
    PSX_BLOCK(800371D0, 4);
    addiu(ctx, A1, A1, 1);
    slti(ctx, V1, A1, 6);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800371A4, 0x800371E0u);
    }
PSX_LABEL(800371E0):
    PSX_BLOCK(800371E0, 5);
    addiu(ctx, T0, T0, 1);
    lbu(ctx, V1, A0, 0xE9);
    // Another round starts at 80037154, where a1 and a3 are cleared again. t2 moves on in the
    // delay slot, so it has to stay paired with the increment of t0.
    slt(ctx, V1, T0, V1);
    {
        const bool t = bne(ctx, V1, ZERO);
        addiu(ctx, T2, T2, 5);
        PSX_BRANCH_OUT(t, 0x80037154u, 0x800371F4u);
    }
    PSX_FALLTHROUGH_GAME(800371F4);
}

PSX_GAME_ROUTINE(800371F4, 0x14) {
    PSX_GAME_ENTRY(800371F4) {
        PSX_RESUME_DEFAULT(800371F4);
    }
    PSX_BLOCK(800371F4, 4);
    // No frame was opened on the way here, so ra is still the caller's. 0xFE is also the state the
    // mode request's completion stores when it finishes.
    addiu(ctx, V0, ZERO, 0xFE);
    sb(ctx, 0x800371F8u, V0, A0, 0x46);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, ZERO);
        PSX_JUMP_TO(t);
    }
}

// Analog-mode request (a0 = port, a1 = mode, a2 = lock): refused (0) unless
// the port check passes; mode_is_current from a full 32-bit comparison.
PSX_GAME_ROUTINE(80037208, 0x9c) {
    PSX_GAME_ENTRY(80037208) {
        PSX_RESUME_AT(80037230);
        PSX_RESUME_AT(80037248);
        PSX_RESUME_AT(80037250);
        PSX_RESUME_AT(8003728C);
        PSX_RESUME_DEFAULT(80037208);
    }
    PSX_BLOCK(80037208, 10);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8003720Cu, S0, SP, 0x10);
    sw(ctx, 0x80037210u, S1, SP, 0x14);
    sw(ctx, 0x80037214u, S2, SP, 0x18);
    sw(ctx, 0x80037218u, RA, SP, 0x1C);
    // s2 holds the mode and s1 the lock across both calls; s0 takes the record once the lookup
    // returns.
    move(ctx, S2, A1);
    load_word(ctx, V0, kHookRecordLookup);
    {
        const u32 t = jalr(ctx, 0x80037228u, RA, V0);
        move(ctx, S1, A2);
        PSX_CALL(t);
    }
PSX_LABEL(80037230):
    PSX_BLOCK(80037230, 6);
    move(ctx, S0, V0);
    load_word(ctx, V0, kHookPortCheck);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80037240u, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(80037248):
    PSX_BLOCK(80037248, 2);
    {
        // Same convention as the map request: 0 from the check accepts, and the delay slot
        // prepares the 0 of a refusal. A refused request leaves the record's request fields as
        // they were.
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 8003728C, 0x80037250u);
    }
PSX_LABEL(80037250):
    PSX_BLOCK(80037250, 15);
    addiu(ctx, V0, ZERO, 1);
    sb(ctx, 0x80037254u, V0, S0, 0x46);
    load_address(ctx, V0, 0x800372A4u);
    sw(ctx, 0x80037260u, V0, S0, 0x14);
    lbu(ctx, V1, S0, 0xE4);
    // Mode and lock go into neighbouring bytes because the step sends them as one two-byte block
    // starting at 0x51.
    sb(ctx, 0x80037268u, S2, S0, 0x51);
    sb(ctx, 0x8003726Cu, S1, S0, 0x52);
    load_address(ctx, V0, 0x800372FCu);
    sw(ctx, 0x80037278u, V0, S0, 0x18);
    // The exclusive or gives 0 for equal words, and the unsigned compare with 1 turns that into 1
    // and anything else into 0. The whole argument takes part although one byte of it is stored:
    // with current mode 1, an argument of 0x101 stores 1 at 0x51 but 0 at 0x53, which sends the
    // completion to the reset.
    xor_(ctx, V1, S2, V1);
    sltiu(ctx, V1, V1, 1);
    sb(ctx, 0x80037284u, V1, S0, 0x53);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(8003728C):
    PSX_BLOCK(8003728C, 6);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// The mode request's step: state 2 44h (mode, lock), 3 4Dh (actuator_slots).
PSX_GAME_ROUTINE(800372A4, 0x58) {
    PSX_GAME_ENTRY(800372A4) {
        PSX_RESUME_AT(800372BC);
        PSX_RESUME_AT(800372C4);
        PSX_RESUME_AT(800372CC);
        PSX_RESUME_AT(800372DC);
        PSX_RESUME_AT(800372E4);
        PSX_RESUME_AT(800372EC);
        PSX_RESUME_DEFAULT(800372A4);
    }
    PSX_BLOCK(800372A4, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800372A8u, RA, SP, 0x10);
    // The state selects the command, and any state other than 2 and 3 returns without calling
    // 800395DC. The first branch loads the 3 for the second compare in its delay slot.
    lbu(ctx, V0, A0, 0x46);
    addiu(ctx, V1, ZERO, 2);
    {
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 3);
        PSX_BRANCH(t, 800372CC, 0x800372BCu);
    }
PSX_LABEL(800372BC):
    PSX_BLOCK(800372BC, 2);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800372EC, 0x800372C4u);
    }
PSX_LABEL(800372C4):
    PSX_BLOCK(800372C4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // The data here are the record's own bytes at 0x5D, the ones the map check writes, whereas
        // the map request sends the game's buffer.
        addiu(ctx, A2, A0, 0x5D);
        PSX_BRANCH(t, 800372DC, 0x800372CCu);
    }
PSX_LABEL(800372CC):
    PSX_BLOCK(800372CC, 4);
    addiu(ctx, A1, ZERO, 0x44);
    addiu(ctx, A2, A0, 0x51);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, A3, ZERO, 2);
        PSX_BRANCH(t, 800372E4, 0x800372DCu);
    }
PSX_LABEL(800372DC):
    PSX_BLOCK(800372DC, 2);
    addiu(ctx, A1, ZERO, 0x4D);
    addiu(ctx, A3, ZERO, 6);
// Both commands meet here with a1 to a3 filled in and a0 still the record from entry.
PSX_LABEL(800372E4):
    PSX_BLOCK(800372E4, 2);
    jal(ctx, 0x800372E4u);
    nop(ctx);
    PSX_CALL(0x800395DCu);
PSX_LABEL(800372EC):
    PSX_BLOCK(800372EC, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// The mode request's completion: another mode resets the record (it is
// identified and surveyed again); the current one goes on to 4Dh, then ends.
PSX_GAME_ROUTINE(800372FC, 0x6c) {
    PSX_GAME_ENTRY(800372FC) {
        PSX_RESUME_AT(80037314);
        PSX_RESUME_AT(80037324);
        PSX_RESUME_AT(8003732C);
        PSX_RESUME_AT(80037334);
        PSX_RESUME_AT(80037348);
        PSX_RESUME_AT(8003734C);
        PSX_RESUME_DEFAULT(800372FC);
    }
    PSX_BLOCK(800372FC, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80037300u, RA, SP, 0x10);
    // The flag was settled when the request was made. The modes are not compared again, so a
    // change of 0xE4 in the meantime does not alter the path taken.
    lbu(ctx, V0, A0, 0x53);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037334, 0x80037314u);
    }
PSX_LABEL(80037314):
    PSX_BLOCK(80037314, 4);
    lbu(ctx, V0, A0, 0x46);
    addiu(ctx, V1, ZERO, 2);
    {
        const bool t = bne(ctx, V0, V1);
        addiu(ctx, T0, ZERO, 0xFE);
        PSX_BRANCH(t, 8003732C, 0x80037324u);
    }
PSX_LABEL(80037324):
    PSX_BLOCK(80037324, 2);
    {
        // In state 2 the result is 1 and the state byte is left alone. This routine does not
        // advance it to 3, the state in which the step sends 4Dh.
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, 8003734C, 0x8003732Cu);
    }
PSX_LABEL(8003732C):
    PSX_BLOCK(8003732C, 2);
    {
        // With the flag set, any state other than 2 ends the request: the delay slot stores 0xFE,
        // loaded into t0 by the earlier branch, and the result is 0.
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x80037330u, T0, A0, 0x46);
        PSX_BRANCH(t, 80037348, 0x80037334u);
    }
PSX_LABEL(80037334):
    PSX_BLOCK(80037334, 5);
    // The reset hook gets the record in a0, untouched since entry. No 0xFE is stored on this path,
    // and whatever the hook returns is replaced by 0.
    load_word(ctx, V0, kHookRecordReset);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80037340u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80037348):
    PSX_BLOCK(80037348, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(8003734C):
    // The range runs on past the return; the words after it are filler.
    PSX_BLOCK(8003734C, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Multitap query (a0 = port): 1 when multitap addressing is on and the
// connector record (record_base + (port >> 4) x 240) has type 8.
PSX_GAME_ROUTINE(80037368, 0x50) {
    PSX_GAME_ENTRY(80037368) {
        PSX_RESUME_AT(8003737C);
        PSX_RESUME_AT(80037384);
        PSX_RESUME_AT(800373AC);
        PSX_RESUME_DEFAULT(80037368);
    }
    PSX_BLOCK(80037368, 5);
    load_word(ctx, V0, kMultitapEnabled);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        // The shift sits in the delay slot and runs on both paths, though the index matters just
        // when multitap addressing is on.
        sra(ctx, A0, A0, 4);
        PSX_BRANCH(t, 80037384, 0x8003737Cu);
    }
PSX_LABEL(8003737C):
    PSX_BLOCK(8003737C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 800373AC, 0x80037384u);
    }
PSX_LABEL(80037384):
    PSX_BLOCK(80037384, 10);
    // Multiplies by 240 with shifts: (i x 16 - i) x 16. Port 0x10 gives i = 1, then 15, then 240.
    // The low four bits of the port drop out, so 0x10 to 0x1F give the same answer. The port is
    // not looked up through the hook, so its upper part must name an existing record.
    sll(ctx, V1, A0, 4);
    subu(ctx, V1, V1, A0);
    sll(ctx, V1, V1, 4);
    load_word(ctx, V0, kRecordBase);
    nop<kLoadWalk>(ctx);
    addu<kLoadWalk>(ctx, V0, V0, V1);
    lbu(ctx, V0, V0, 0xE8);
    // The exclusive or leaves 0 for type 8 alone, and the unsigned compare with 1 makes that 1 and
    // any other type 0.
    xori(ctx, V0, V0, 8);
    sltiu<kLoadWalk>(ctx, V0, V0, 1);
PSX_LABEL(800373AC):
    PSX_BLOCK(800373AC, 2);
    // The range runs on past the return; the word after it is filler.
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Phase query (a0 = port): the phase of a quiet record; else 2 and 3 report
// 1, 6 reports 4.
PSX_GAME_ROUTINE(800373B8, 0xd0) {
    PSX_GAME_ENTRY(800373B8) {
        PSX_RESUME_AT(800373D0);
        PSX_RESUME_AT(800373E4);
        PSX_RESUME_AT(800373F4);
        PSX_RESUME_AT(80037404);
        PSX_RESUME_AT(80037414);
        PSX_RESUME_AT(8003742C);
        PSX_RESUME_AT(8003743C);
        PSX_RESUME_AT(80037444);
        PSX_RESUME_AT(8003744C);
        PSX_RESUME_AT(80037454);
        PSX_RESUME_AT(80037460);
        PSX_RESUME_AT(80037468);
        PSX_RESUME_AT(80037470);
        PSX_RESUME_AT(80037474);
        PSX_RESUME_DEFAULT(800373B8);
    }
    PSX_BLOCK(800373B8, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800373BCu, RA, SP, 0x10);
    load_word(ctx, V0, kHookRecordLookup);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x800373C8u, RA, V0);
        nop<kLoadWalk>(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(800373D0):
    PSX_BLOCK(800373D0, 5);
    // Quiet means that the bytes at 0x37 and 0x38 are 0, that 0x39 is 0 unless the record is its
    // own parent, and that the byte 0x30 points at is 0. The first failed test leaves for
    // 8003742C. v0 must keep the record throughout, since both outcomes read the phase from it.
    lbu(ctx, V1, V0, 0x37);
    nop(ctx);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003742C, 0x800373E4u);
    }
PSX_LABEL(800373E4):
    PSX_BLOCK(800373E4, 4);
    lbu(ctx, V1, V0, 0x38);
    nop(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003742C, 0x800373F4u);
    }
PSX_LABEL(800373F4):
    PSX_BLOCK(800373F4, 4);
    lw(ctx, A0, V0, 0x10);                          // parent: a slot record tests prev_command
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, A0, V0);
        nop(ctx);
        PSX_BRANCH(t, 80037414, 0x80037404u);
    }
PSX_LABEL(80037404):
    PSX_BLOCK(80037404, 4);
    lbu(ctx, V1, V0, 0x39);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003742C, 0x80037414u);
    }
PSX_LABEL(80037414):
    PSX_BLOCK(80037414, 6);
    // The pointer is followed whenever the earlier tests pass, so 0x30 has to hold a readable
    // address before the phase is asked for.
    lw(ctx, A0, V0, 0x30);
    nop<kLoadWalk>(ctx);
    lbu<kLoadWalk>(ctx, A0, A0, 0);
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037470, 0x8003742Cu);
    }
PSX_LABEL(8003742C):
    PSX_BLOCK(8003742C, 4);
    // Not quiet: 2 and 3 report 1, 6 reports 4, the others themselves.
    lbu(ctx, V1, V0, 0x49);
    addiu(ctx, A0, ZERO, 6);
    {
        // 6 is picked out first, then values below 2, then those below 4; each delay slot prepares
        // the next compare in a0. Phase 3 is not 6 and not below 2 but is below 4, so it reports
        // 1. Phase 5 fails all three tests and is reported as 5.
        const bool t = beq(ctx, V1, A0);
        slti(ctx, A0, V1, 2);
        PSX_BRANCH(t, 80037468, 0x8003743Cu);
    }
PSX_LABEL(8003743C):
    PSX_BLOCK(8003743C, 2);
    {
        const bool t = bne(ctx, A0, ZERO);
        slti(ctx, A0, V1, 4);
        PSX_BRANCH(t, 80037454, 0x80037444u);
    }
PSX_LABEL(80037444):
    PSX_BLOCK(80037444, 2);
    {
        const bool t = bne(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037460, 0x8003744Cu);
    }
PSX_LABEL(8003744C):
    PSX_BLOCK(8003744C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037454, 0x80037454u);
    }
PSX_LABEL(80037454):
    PSX_BLOCK(80037454, 3);
    move(ctx, V0, V1);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037474, 0x80037460u);
    }
PSX_LABEL(80037460):
    PSX_BLOCK(80037460, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, 80037474, 0x80037468u);
    }
PSX_LABEL(80037468):
    PSX_BLOCK(80037468, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 4);
        PSX_BRANCH(t, 80037474, 0x80037470u);
    }
PSX_LABEL(80037470):
    PSX_BLOCK(80037470, 1);
    lbu(ctx, V0, V0, 0x49);                         // quiet: the phase itself
PSX_LABEL(80037474):
    PSX_BLOCK(80037474, 4);
    // The range runs on past the return; the word after it is filler.
    lw(ctx, RA, SP, 0x10);
    nop<kLoadWalk>(ctx);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Item query (a0 = port, a1 = item, a2 = index): 1 type, 2 current mode id,
// 3 current mode, 4 the mode table (count for a negative index), 100 the
// error count; else 0. A mode table pointer of 0 gives 0.
PSX_GAME_ROUTINE(80037488, 0x100) {
    PSX_GAME_ENTRY(80037488) {
        PSX_RESUME_AT(800374AC);
        PSX_RESUME_AT(800374BC);
        PSX_RESUME_AT(800374C4);
        PSX_RESUME_AT(800374CC);
        PSX_RESUME_AT(800374D4);
        PSX_RESUME_AT(800374DC);
        PSX_RESUME_AT(800374E8);
        PSX_RESUME_AT(800374F0);
        PSX_RESUME_AT(800374F8);
        PSX_RESUME_AT(80037504);
        PSX_RESUME_AT(80037510);
        PSX_RESUME_AT(8003751C);
        PSX_RESUME_AT(80037524);
        PSX_RESUME_AT(80037530);
        PSX_RESUME_AT(80037544);
        PSX_RESUME_AT(8003755C);
        PSX_RESUME_AT(80037568);
        PSX_RESUME_AT(8003756C);
        PSX_RESUME_DEFAULT(80037488);
    }
    PSX_BLOCK(80037488, 9);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8003748Cu, S0, SP, 0x10);
    sw(ctx, 0x80037490u, S1, SP, 0x14);
    sw(ctx, 0x80037494u, RA, SP, 0x18);
    move(ctx, S0, A1);
    load_word(ctx, V0, kHookRecordLookup);
    {
        const u32 t = jalr(ctx, 0x800374A4u, RA, V0);
        move(ctx, S1, A2);
        PSX_CALL(t);
    }
PSX_LABEL(800374AC):
    PSX_BLOCK(800374AC, 4);
    // Each delay slot loads the next item number into v1 while the current compare is decided, so
    // adding an item means moving the constants along by one branch. v0 remains the record until
    // the selected block replaces it with the answer.
    addiu(ctx, V1, ZERO, 1);
    nop(ctx);
    {
        const bool t = beq(ctx, S0, V1);
        addiu(ctx, V1, ZERO, 2);
        PSX_BRANCH(t, 800374E8, 0x800374BCu);
    }
PSX_LABEL(800374BC):
    PSX_BLOCK(800374BC, 2);
    {
        const bool t = beq(ctx, S0, V1);
        addiu(ctx, V1, ZERO, 3);
        PSX_BRANCH(t, 800374F0, 0x800374C4u);
    }
PSX_LABEL(800374C4):
    PSX_BLOCK(800374C4, 2);
    {
        const bool t = beq(ctx, S0, V1);
        addiu(ctx, V1, ZERO, 4);
        PSX_BRANCH(t, 80037544, 0x800374CCu);
    }
PSX_LABEL(800374CC):
    PSX_BLOCK(800374CC, 2);
    {
        const bool t = beq(ctx, S0, V1);
        addiu(ctx, V1, ZERO, 0x64);
        PSX_BRANCH(t, 800374F8, 0x800374D4u);
    }
PSX_LABEL(800374D4):
    PSX_BLOCK(800374D4, 2);
    {
        const bool t = bne(ctx, S0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8003755C, 0x800374DCu);
    }
PSX_LABEL(800374DC):
    PSX_BLOCK(800374DC, 3);
    lw(ctx, V0, V0, 0x4C);                          // 100: the error count
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003756C, 0x800374E8u);
    }
PSX_LABEL(800374E8):
    PSX_BLOCK(800374E8, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        lbu(ctx, V0, V0, 0xE8);
        PSX_BRANCH(t, 8003756C, 0x800374F0u);
    }
PSX_LABEL(800374F0):
    PSX_BLOCK(800374F0, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        lhu(ctx, V0, V0, 0xE6);
        PSX_BRANCH(t, 8003756C, 0x800374F8u);
    }
PSX_LABEL(800374F8):
    PSX_BLOCK(800374F8, 3);
    lbu(ctx, A1, V0, 0xE3);                         // 4: the mode table
    {
        // The sign has to be tested before the range: the compare below is signed, and a negative
        // index would pass it as smaller than the count.
        const bool t = bgez(ctx, S1);
        nop(ctx);
        PSX_BRANCH(t, 80037510, 0x80037504u);
    }
PSX_LABEL(80037504):
    PSX_BLOCK(80037504, 3);
    move(ctx, V0, A1);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003756C, 0x80037510u);
    }
PSX_LABEL(80037510):
    PSX_BLOCK(80037510, 3);
    // Valid indexes run from 0 to count - 1, so with three modes index 2 is read and index 3 gives
    // 0.
    slt(ctx, A0, S1, A1);
    {
        const bool t = beq(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037568, 0x8003751Cu);
    }
PSX_LABEL(8003751C):
    PSX_BLOCK(8003751C, 2);
    lw(ctx, V1, V0, 0);
    nop(ctx);
PSX_LABEL(80037524):
    PSX_BLOCK(80037524, 3);
    sll(ctx, A0, S1, 1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037568, 0x80037530u);
    }
PSX_LABEL(80037530):
    PSX_BLOCK(80037530, 5);
    // Entries are halfwords, so index 2 lies at byte 4 of the table.
    addu(ctx, V1, V1, A0);
    lhu(ctx, V0, V1, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003756C, 0x80037544u);
    }
PSX_LABEL(80037544):
    PSX_BLOCK(80037544, 6);
    lbu(ctx, V0, V0, 0xE4);                         // 3: the current mode
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003756C, 0x8003755Cu);
    }
PSX_LABEL(8003755C):
    PSX_BLOCK(8003755C, 3);
    // A 0 can also be a stored value, such as a mode id of 0, so the result alone does not tell an
    // unknown item from a real answer.
    move(ctx, V0, ZERO);                            // any other item
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003756C, 0x80037568u);
    }
PSX_LABEL(80037568):
    PSX_BLOCK(80037568, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(8003756C):
    PSX_BLOCK(8003756C, 5);
    // The range runs on past the return; the words after it are filler.
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Actuator entry query (a0 = port, a1 = index, a2 = selector): a negative
// index gives actuator_count; an index out of range, a selector outside 1-5
// or a table pointer of 0 give 0; else the selected entry byte, reached
// through the jump table at 0x8007B868.
PSX_GAME_ROUTINE(80037588, 0x80) {
    PSX_GAME_ENTRY(80037588) {
        PSX_RESUME_AT(800375AC);
        PSX_RESUME_AT(800375B4);
        PSX_RESUME_AT(800375C0);
        PSX_RESUME_AT(800375D4);
        PSX_RESUME_AT(800375F0);
        PSX_RESUME_DEFAULT(80037588);
    }
    PSX_BLOCK(80037588, 9);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8003758Cu, S0, SP, 0x10);
    sw(ctx, 0x80037590u, S1, SP, 0x14);
    sw(ctx, 0x80037594u, RA, SP, 0x18);
    move(ctx, S0, A1);
    load_word(ctx, V0, kHookRecordLookup);
    {
        const u32 t = jalr(ctx, 0x800375A4u, RA, V0);
        move(ctx, S1, A2);
        PSX_CALL(t);
    }
PSX_LABEL(800375AC):
    PSX_BLOCK(800375AC, 2);
    {
        const bool t = bgez(ctx, S0);
        nop(ctx);
        PSX_BRANCH(t, 800375C0, 0x800375B4u);
    }
PSX_LABEL(800375B4):
    PSX_BLOCK(800375B4, 3);
    lbu(ctx, V0, V0, 0xE9);
    {
        // Control leaves with the 0x20-byte frame still open and v0 holding the count, so the
        // restoring of s0, s1 and ra belongs to the code at the target.
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037648u, 0x800375C0u);
    }
PSX_LABEL(800375C0):
    PSX_BLOCK(800375C0, 5);
    lbu(ctx, V1, V0, 0xE9);
    nop(ctx);
    slt(ctx, V1, S0, V1);
    {
        const bool t = beq(ctx, V1, ZERO);
        // v1 first holds the range result and then the entry table pointer. The branch has already
        // been decided when the delay slot reloads it.
        lw(ctx, V1, V0, 4);
        PSX_BRANCH_OUT(t, 0x80037644u, 0x800375D4u);
    }
PSX_LABEL(800375D4):
    PSX_BLOCK(800375D4, 7);
    lui(ctx, AT, hi(0x8007B868u));
    // Selector 0 becomes 0xFFFFFFFF here, so a single unsigned compare with 5 rejects both ends of
    // the range. The test for a missing table is merged in, and one branch serves both.
    addiu(ctx, A1, S1, -1);
    sltiu(ctx, T0, A1, 5);                          // a selector of 1-5
    sltu(ctx, T1, ZERO, V1);                        // and an entry table
    and_(ctx, T0, T0, T1);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, A0, S0, 2);
        PSX_BRANCH_OUT(t, 0x80037644u, 0x800375F0u);
    }
PSX_LABEL(800375F0):
    PSX_BLOCK(800375F0, 6);
    // Completes index x 5, as the delay slot above made index x 4. For index 2 and selector 3 the
    // entry offset is 10 and the jump table offset is (3 - 1) x 4 = 8.
    addu(ctx, A0, A0, S0);
    sll(ctx, A1, A1, 2);
    addu(ctx, AT, AT, A1);
    lw(ctx, A1, AT, lo(0x8007B868u));
    {
        const u32 t = jr(ctx, A1);
        // The delay slot runs before the target does, so each selector's code finds the address of
        // its entry in v1.
        addu(ctx, V1, V1, A0);
        PSX_JUMP_TO(t);
    }
}
