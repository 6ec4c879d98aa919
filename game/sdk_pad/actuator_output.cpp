// Actuator output: rewrites a record's six actuator_enable bytes before its
// actuator bytes are sent, from the actuator table and the game's map when the
// tables are read (each requested actuator switched on while the shared
// actuator_power stays at or below 60), else by fixed rules per type.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Works on one record, held in s0, and fills its six flag bytes at 0x57 to 0x5C. The table path
// runs from 80037D5C to 80037E4C once per actuator: find a position that requests it, charge its
// power to the shared total, raise its flags. The path at 80037E68 chooses by the type byte at
// 0xE8 instead. The routines are pieces of one function that fall through or jump to each other,
// so they rely on the frame and registers prepared at 80037CF0, and both paths end at 80037F5C,
// which takes that frame down.
PSX_CPS_UNIT_GAME

// Entry: the six flags cleared; the table rule's tests and registers (t0
// actuator, t2 its entry offset, t1 positions, t3 = 1).
PSX_GAME_ROUTINE(80037CF0, 0x6c) {
    PSX_GAME_ENTRY(80037CF0) {
        PSX_RESUME_AT(80037D0C);
        PSX_RESUME_AT(80037D18);
        PSX_RESUME_AT(80037D24);
        PSX_RESUME_AT(80037D38);
        PSX_RESUME_AT(80037D40);
        PSX_RESUME_AT(80037D44);
        PSX_RESUME_AT(80037D54);
        PSX_RESUME_DEFAULT(80037CF0);
    }
    PSX_BLOCK(80037CF0, 7);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80037CF4u, S0, SP, 0x10);
    sw(ctx, 0x80037CF8u, RA, SP, 0x14);
    move(ctx, S0, A0);
    // 0x57 is the first flag byte. Clearing all six up front lets a later path that grants nothing
    // simply leave, since the code below only ever stores 1 in a flag.
    addiu(ctx, A0, A0, 0x57);
    jal(ctx, 0x80037D04u);
    addiu(ctx, A1, ZERO, 6);
    PSX_CALL(0x80038A38u);
PSX_LABEL(80037D0C):
    PSX_BLOCK(80037D0C, 3);
    lhu(ctx, V0, S0, 0xE6);
    {
        // The table path needs both a non-zero halfword at 0xE6 and a non-zero level pointer at
        // 0x28. With 0xE6 set but the pointer null, the type rules run, and there only type 3 gets
        // a flag.
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x80037E68u, 0x80037D18u);
    }
PSX_LABEL(80037D18):
    PSX_BLOCK(80037D18, 3);
    lw<kLoadWalk>(ctx, V0, S0, 0x28);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x80037E68u, 0x80037D24u);
    }
PSX_LABEL(80037D24):
    PSX_BLOCK(80037D24, 5);
    lbu<kLoadWalk>(ctx, V0, S0, 0x34);              // n = the data length, at most 6
    addiu<kLoadWalk>(ctx, T1, ZERO, 6);
    // Length 4 gives t1 = 4, while length 9 keeps the preset 6. The bound keeps the store at
    // 80037E28 inside the six flag bytes.
    sltiu<kLoadWalk>(ctx, V1, V0, 7);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037D40, 0x80037D38u);
    }
PSX_LABEL(80037D38):
    PSX_BLOCK(80037D38, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037D44, 0x80037D40u);
    }
PSX_LABEL(80037D40):
    PSX_BLOCK(80037D40, 1);
    move(ctx, T1, V0);
PSX_LABEL(80037D44):
    PSX_BLOCK(80037D44, 4);
    lbu(ctx, V0, S0, 0xE9);
    nop<kLoadWalk>(ctx);
    {
        // With no actuators the flags stay clear and the routine ends. t3, set in the delay slot,
        // is the 1 that 80037E28 stores.
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        addiu(ctx, T3, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037D54u);
    }
PSX_LABEL(80037D54):
    PSX_BLOCK(80037D54, 2);
    move(ctx, T0, ZERO);
    // t2 is kept equal to t0 * 5, the size of a table entry, without a multiplication: actuator 2
    // has its entry at offset 10.
    move(ctx, T2, ZERO);
    PSX_FALLTHROUGH_GAME(80037D5C);
}

// Per actuator: the level mask from entry byte 2 (0: bit 0 only), the search.
PSX_GAME_ROUTINE(80037D5C, 0x30) {
    PSX_GAME_ENTRY(80037D5C) {
        PSX_RESUME_AT(80037D78);
        PSX_RESUME_AT(80037D7C);
        PSX_RESUME_DEFAULT(80037D5C);
    }
    PSX_BLOCK(80037D5C, 7);
    lw(ctx, V0, S0, 4);
    nop<kLoadWalk>(ctx);
    addu<kLoadWalk>(ctx, V0, V0, T2);
    lbu(ctx, V0, V0, 2);
    nop<kLoadWalk>(ctx);
    {
        // A level of 0x80 shows the difference: under mask 1 it gives 0 and is no request, under
        // mask 0xFF it is one.
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        addiu(ctx, A3, ZERO, 1);
        PSX_BRANCH(t, 80037D7C, 0x80037D78u);
    }
PSX_LABEL(80037D78):
    PSX_BLOCK(80037D78, 1);
    addiu(ctx, A3, ZERO, 0xFF);
PSX_LABEL(80037D7C):
    PSX_BLOCK(80037D7C, 4);
    move(ctx, A2, ZERO);
    move(ctx, T4, ZERO);
    {
        // With n = 0 there is nothing to search; a2 is still 0, so 80037DC4 moves on to the next
        // actuator.
        const bool t = blez(ctx, T1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037DC4u, 0x80037D8Cu);
    }
    PSX_FALLTHROUGH_GAME(80037D8C);
}

// Search: position t4 names the actuator and its masked level is non-zero.
PSX_GAME_ROUTINE(80037D8C, 0x2c) {
    PSX_GAME_ENTRY(80037D8C) {
        PSX_RESUME_AT(80037D9C);
        PSX_RESUME_AT(80037DB0);
        PSX_RESUME_DEFAULT(80037D8C);
    }
    PSX_BLOCK(80037D8C, 4);
    addu(ctx, V0, S0, T4);
    lbu(ctx, V0, V0, 0x5D);
    {
        // The byte at 0x5D + t4 holds the actuator number mapped to position t4. The level pointer
        // is loaded in the delay slot, so the load happens on a mismatch too, but its value is
        // used only on a match.
        const bool t = bne<kLoadWalk>(ctx, V0, T0);
        lw<kLoadWalk>(ctx, V1, S0, 0x28);
        PSX_BRANCH(t, 80037DB0, 0x80037D9Cu);
    }
PSX_LABEL(80037D9C):
    PSX_BLOCK(80037D9C, 5);
    addu<kLoadWalk>(ctx, V1, V1, T4);
    lbu<kLoadWalk>(ctx, V0, V1, 0);
    // A matching position with a masked level of 0 does not end the search, because a later
    // position mapped to the same actuator may still request it.
    and_<kLoadWalk>(ctx, V0, V0, A3);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037E04u, 0x80037DB0u);
    }
PSX_LABEL(80037DB0):
    PSX_BLOCK(80037DB0, 2);
    addiu<kLoadWalk>(ctx, T4, T4, 1);
    nop<kLoadWalk>(ctx);
    PSX_FALLTHROUGH_GAME(80037DB8);
}

// Tries positions 0 to n - 1; when they run out, control falls into 80037DC4 with a2 still 0.
PSX_GAME_ROUTINE(80037DB8, 0xc) {
    PSX_GAME_ENTRY(80037DB8) {
        PSX_RESUME_DEFAULT(80037DB8);
    }
    PSX_BLOCK(80037DB8, 3);
    slt(ctx, V0, T4, T1);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x80037D8Cu, 0x80037DC4u);
    }
    PSX_FALLTHROUGH_GAME(80037DC4);
}

// Not requested: the next actuator. The branch's delay slot is an entry of
// its own.
PSX_GAME_ROUTINE(80037DC4, 0x4) {
    PSX_GAME_ENTRY(80037DC4) {
        PSX_RESUME_DEFAULT(80037DC4);
    }
    PSX_BLOCK(80037DC4, 2);
    {
        const bool t = beq(ctx, A2, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037E4Cu, 0x80037DCCu);
    }
    PSX_FALLTHROUGH_GAME(80037DCC);
}

// Entering here passes over the a2 test and goes straight to the budget.
PSX_GAME_ROUTINE(80037DC8, 0x4) {
    PSX_GAME_ENTRY(80037DC8) {
        PSX_RESUME_DEFAULT(80037DC8);
    }
    PSX_BLOCK(80037DC8, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80037DCC);
}

// Budget: the actuator's power (entry byte 3) added while the sum stays below 61.
PSX_GAME_ROUTINE(80037DCC, 0x38) {
    PSX_GAME_ENTRY(80037DCC) {
        PSX_RESUME_AT(80037DF8);
        PSX_RESUME_DEFAULT(80037DCC);
    }
    PSX_BLOCK(80037DCC, 11);
    lw(ctx, V0, S0, 4);
    nop(ctx);
    addu(ctx, V0, V0, T2);
    lbu(ctx, V0, V0, 3);
    load_word(ctx, V1, kActuatorPower);
    nop(ctx);
    addu(ctx, V1, V1, V0);
    // With 50 already used, a power of 10 makes 60 and passes, while 20 makes 70 and is refused.
    // The total is stored only on success, so after that refusal a later actuator of power 10
    // still fits.
    slti(ctx, V0, V1, 0x3D);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037E0Cu, 0x80037DF8u);
    }
PSX_LABEL(80037DF8):
    PSX_BLOCK(80037DF8, 3);
    lui(ctx, AT, hi(kActuatorPower));
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // The new total is stored in the delay slot, once per granted actuator, however many
        // positions it drives.
        sw(ctx, 0x80037E00u, V1, AT, lo(kActuatorPower));
        PSX_BRANCH_OUT(t, 0x80037E10u, 0x80037E04u);
    }
}

// A request was found: a2 becomes 1 in the delay slot, and the test at 80037DC4 then falls through
// to the budget.
PSX_GAME_ROUTINE(80037E04, 0x8) {
    PSX_GAME_ENTRY(80037E04) {
        PSX_RESUME_DEFAULT(80037E04);
    }
    PSX_BLOCK(80037E04, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, A2, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80037DC4u, 0x80037E0Cu);
    }
}

// Over the budget: stays off.
PSX_GAME_ROUTINE(80037E0C, 0x4) {
    PSX_GAME_ENTRY(80037E0C) {
        PSX_RESUME_DEFAULT(80037E0C);
    }
    PSX_BLOCK(80037E0C, 1);
    // From here on a2 means granted rather than requested; 0 makes the next test skip the flag
    // loop.
    move(ctx, A2, ZERO);
    PSX_FALLTHROUGH_GAME(80037E10);
}

// Switched on: every position below n that names the actuator.
PSX_GAME_ROUTINE(80037E10, 0x3c) {
    PSX_GAME_ENTRY(80037E10) {
        PSX_RESUME_AT(80037E18);
        PSX_RESUME_AT(80037E28);
        PSX_RESUME_AT(80037E38);
        PSX_RESUME_AT(80037E3C);
        PSX_RESUME_DEFAULT(80037E10);
    }
    PSX_BLOCK(80037E10, 2);
    {
        const bool t = beq(ctx, A2, ZERO);
        // The scan restarts at position 0, since positions before the requesting one may name the
        // same actuator. With map 0, 1, 0 and levels 0, 0, 5, actuator 0 is found at position 2,
        // yet flags 0 and 2 are both raised.
        move(ctx, T4, ZERO);
        PSX_BRANCH_OUT(t, 0x80037E4Cu, 0x80037E18u);
    }
PSX_LABEL(80037E18):
    PSX_BLOCK(80037E18, 4);
    addu(ctx, V0, S0, T4);
    lbu(ctx, V0, V0, 0x5D);
    {
        const bool t = bne(ctx, V0, T0);
        addu(ctx, V1, S0, T4);
        PSX_BRANCH(t, 80037E38, 0x80037E28u);
    }
PSX_LABEL(80037E28):
    PSX_BLOCK(80037E28, 4);
    sb(ctx, 0x80037E28u, T3, V1, 0x57);
    addiu(ctx, T4, T4, 1);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037E3C, 0x80037E38u);
    }
PSX_LABEL(80037E38):
    PSX_BLOCK(80037E38, 1);
    addiu(ctx, T4, T4, 1);
PSX_LABEL(80037E3C):
    PSX_BLOCK(80037E3C, 4);
    // The test sits after the body, so the body runs at least once. That is right here, because a2
    // = 1 requires a position below n.
    slt(ctx, V0, T4, T1);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037E18, 0x80037E4Cu);
    }
    PSX_FALLTHROUGH_GAME(80037E4C);
}

// The next actuator while below actuator_count (read again).
PSX_GAME_ROUTINE(80037E4C, 0x1c) {
    PSX_GAME_ENTRY(80037E4C) {
        PSX_RESUME_AT(80037E60);
        PSX_RESUME_DEFAULT(80037E4C);
    }
    PSX_BLOCK(80037E4C, 5);
    addiu(ctx, T0, T0, 1);
    lbu(ctx, V0, S0, 0xE9);
    slt<kLoadWalk>(ctx, V0, T0, V0);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        // The delay slot moves t2 on by one entry together with t0, which keeps t2 = t0 * 5 at the
        // top of the loop.
        addiu(ctx, T2, T2, 5);
        PSX_BRANCH_OUT(t, 0x80037D5Cu, 0x80037E60u);
    }
PSX_LABEL(80037E60):
    PSX_BLOCK(80037E60, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037E68u);
    }
}

// Type rules (no tables, or no level bytes).
PSX_GAME_ROUTINE(80037E68, 0xf4) {
    PSX_GAME_ENTRY(80037E68) {
        PSX_RESUME_AT(80037E80);
        PSX_RESUME_AT(80037E88);
        PSX_RESUME_AT(80037E94);
        PSX_RESUME_AT(80037EA4);
        PSX_RESUME_AT(80037EBC);
        PSX_RESUME_AT(80037ECC);
        PSX_RESUME_AT(80037EE4);
        PSX_RESUME_AT(80037F00);
        PSX_RESUME_AT(80037F0C);
        PSX_RESUME_AT(80037F14);
        PSX_RESUME_AT(80037F20);
        PSX_RESUME_DEFAULT(80037E68);
    }
    PSX_BLOCK(80037E68, 6);
    lbu(ctx, V0, S0, 0xE8);
    nop(ctx);
    // Subtracting 4 and comparing unsigned tests for 4 and 5 in one step: type 3 gives 0xFFFFFFFF
    // and type 6 gives 2, neither of which is below 2.
    addiu(ctx, V1, V0, -4);
    sltiu(ctx, V1, V1, 2);
    {
        const bool t = bne(ctx, V1, ZERO);
        addiu(ctx, A0, ZERO, 7);
        PSX_BRANCH(t, 80037E88, 0x80037E80u);
    }
PSX_LABEL(80037E80):
    PSX_BLOCK(80037E80, 2);
    {
        const bool t = bne(ctx, V0, A0);
        nop(ctx);
        PSX_BRANCH(t, 80037F00, 0x80037E88u);
    }
PSX_LABEL(80037E88):
    PSX_BLOCK(80037E88, 3);
    // Types 4, 5, 7 without tables and with two level bytes: positions 0 and
    // 1 together, for 10 units, when level 0 & 0xC0 is 0x40 and level 1 bit 0.
    lhu(ctx, V1, S0, 0xE6);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037F00, 0x80037E94u);
    }
PSX_LABEL(80037E94):
    PSX_BLOCK(80037E94, 4);
    lbu(ctx, V1, S0, 0x34);
    // Fewer than two level bytes means the later rules decide: a type 4 record with length 1 goes
    // on to 80037F20 and gets all six flags.
    sltiu(ctx, V1, V1, 2);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037F00, 0x80037EA4u);
    }
PSX_LABEL(80037EA4):
    PSX_BLOCK(80037EA4, 6);
    lw(ctx, A0, S0, 0x28);
    lbu(ctx, V1, A0, 0);
    // Only the top two bits count, so 0x40 to 0x7F pass, while 0x80 and 0xC0 do not. A failure
    // here or in the next two tests ends the routine with the flags clear; the later rules are not
    // tried.
    andi(ctx, V1, V1, 0xC0);
    addiu(ctx, A1, ZERO, 0x40);
    {
        const bool t = bne(ctx, V1, A1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037EBCu);
    }
PSX_LABEL(80037EBC):
    PSX_BLOCK(80037EBC, 4);
    lbu(ctx, V1, A0, 1);
    andi(ctx, V1, V1, 1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037ECCu);
    }
PSX_LABEL(80037ECC):
    PSX_BLOCK(80037ECC, 6);
    load_word(ctx, V1, kActuatorPower);
    addiu(ctx, V1, V1, 10);
    // The pair costs 10 as a whole, so 50 is the highest earlier total that passes; 51 would make
    // 61.
    slti(ctx, A1, V1, 0x3D);
    {
        const bool t = beq(ctx, A1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037EE4u);
    }
PSX_LABEL(80037EE4):
    PSX_BLOCK(80037EE4, 7);
    addiu(ctx, A1, ZERO, 1);
    sb(ctx, 0x80037EE8u, A1, S0, 0x58);
    sb(ctx, 0x80037EECu, A1, S0, 0x57);
    store_word(ctx, 0x80037EF0u, V1, kActuatorPower);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037F00u);
    }
PSX_LABEL(80037F00):
    PSX_BLOCK(80037F00, 3);
    addiu(ctx, V1, ZERO, 3);
    {
        const bool t = bne(ctx, V0, V1);
        // The comparison with 3 is already made when the delay slot replaces v1 with 1, the flag
        // value both following blocks store. Type 3 raises position 0 alone, whatever its level
        // byte, and the power total is neither read nor changed.
        addiu(ctx, V1, ZERO, 1);
        PSX_BRANCH(t, 80037F14, 0x80037F0Cu);
    }
PSX_LABEL(80037F0C):
    PSX_BLOCK(80037F0C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x80037F10u, V1, S0, 0x57);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037F14u);
    }
PSX_LABEL(80037F14):
    PSX_BLOCK(80037F14, 3);
    lhu(ctx, A0, S0, 0xE6);
    {
        // Types other than 3 arrive here, including 4, 5 and 7 when they were sent on from above.
        // A non-zero halfword at 0xE6 leaves their flags clear.
        const bool t = bne(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037F5Cu, 0x80037F20u);
    }
PSX_LABEL(80037F20):
    PSX_BLOCK(80037F20, 6);
    // All six positions go on regardless of the level bytes and the data length, and nothing is
    // charged to the power total.
    sb(ctx, 0x80037F20u, V1, S0, 0x5C);
    sb(ctx, 0x80037F24u, V1, S0, 0x5B);
    sb(ctx, 0x80037F28u, V1, S0, 0x5A);
    sb(ctx, 0x80037F2Cu, V1, S0, 0x59);
    sb(ctx, 0x80037F30u, V1, S0, 0x58);
    sb(ctx, 0x80037F34u, V1, S0, 0x57);
    // The range runs on to the epilogue; the words before it are filler.
    PSX_FALLTHROUGH_GAME(80037F5C);
}

PSX_GAME_ROUTINE(80037F5C, 0x10) {
    PSX_GAME_ENTRY(80037F5C) {
        PSX_RESUME_DEFAULT(80037F5C);
    }
    PSX_BLOCK(80037F5C, 4);
    // Takes down the frame built at 80037CF0. s0 has to be restored because the whole routine used
    // it as the record pointer.
    lw(ctx, RA, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
