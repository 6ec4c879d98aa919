// The exchange opening steps, entries 0-3 of step_table: address byte 01h,
// command byte, third byte with the ID and the data count, first data byte
// with the 5Ah check; the command steps and the actuator output between them.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Carries out the first four steps of a controller exchange, with state handed from step to step
// through shared words and the record pointer in s0. Step 0 keeps the word that tells steps 1 and
// 2 whether the slot records get their command steps, two records in each. Step 2 turns the ID
// byte in the frame buffer into the data count, and step 3 decodes the same byte for multitap
// mode. Results return in v0, where a negative value is an error. Step 3 runs through several
// routines that share one stack frame, so sp and s0 must stay intact from 8003A1C0 to 8003A280.
PSX_CPS_UNIT_GAME

// Entry 0: the connector's command step (its v0 kept in slot_steps_wanted),
// the frame's ID cleared, 01h sent after the set-up's time-out.
PSX_GAME_ROUTINE(80039FF4, 0x48) {
    PSX_GAME_ENTRY(80039FF4) {
        // The list holds the same addresses as the labels below, return points of calls included:
        // the jalr at 8003A008 and its delay slot come back at 8003A010.
        PSX_RESUME_AT(8003A010);
        PSX_RESUME_AT(8003A02C);
        PSX_RESUME_DEFAULT(80039FF4);
    }
    // The 7 counts instructions, with load_word standing for two. Seven words are 1Ch bytes, which
    // puts the next label at 80039FF4h + 1Ch = 8003A010h.
    PSX_BLOCK(80039FF4, 7);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80039FF8u, S0, SP, 0x10);
    sw(ctx, 0x80039FFCu, RA, SP, 0x14);
    load_word(ctx, V0, kHookCommandStep);
    {
        // The target is taken into t first, then the delay slot runs, then the call is made. So s0
        // already holds the record when the hook starts, and a0 still passes it as the argument.
        const u32 t = jalr<kLoadWalk>(ctx, 0x8003A008u, RA, V0);
        move<kLoadWalk>(ctx, S0, A0);
        PSX_CALL(t);
    }
PSX_LABEL(8003A010):
    PSX_BLOCK(8003A010, 7);
    // The hook's v0 has to be saved before the next load reuses the register. A 0 here makes
    // entries 1 and 2 skip the slot records.
    store_word(ctx, 0x8003A010u, V0, kSlotStepsWanted);
    lw(ctx, V0, S0, 0x3C);
    // Entries 2 and 3 decode byte 0 of this buffer. Clearing it keeps an ID left by an earlier
    // exchange from being taken for this one's.
    sb<kLoadWalk>(ctx, 0x8003A01Cu, ZERO, V0, 0);
    addiu<kLoadWalk>(ctx, A1, ZERO, -2);
    jal<kLoadWalk>(ctx, 0x8003A024u);
    move<kLoadWalk>(ctx, A0, S0);
    // The epilogue leaves v0 alone, so the result of this call becomes the result of the step.
    PSX_CALL(0x80039084u);
PSX_LABEL(8003A02C):
    PSX_BLOCK(8003A02C, 4);
    lw<kLoadWalk>(ctx, RA, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Entry 1: the frame hooks (first connector only, when enabled), the command
// steps of slot records 0 and 1, the command byte (or 42h) paced.
PSX_GAME_ROUTINE(8003A03C, 0xd0) {
    PSX_GAME_ENTRY(8003A03C) {
        PSX_RESUME_AT(8003A064);
        PSX_RESUME_AT(8003A074);
        PSX_RESUME_AT(8003A084);
        PSX_RESUME_AT(8003A094);
        PSX_RESUME_AT(8003A0A4);
        PSX_RESUME_AT(8003A0B4);
        PSX_RESUME_AT(8003A0C8);
        PSX_RESUME_AT(8003A0D4);
        PSX_RESUME_AT(8003A0D8);
        PSX_RESUME_AT(8003A0E0);
        PSX_RESUME_DEFAULT(8003A03C);
    }
    PSX_BLOCK(8003A03C, 10);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8003A040u, S0, SP, 0x10);
    sw(ctx, 0x8003A044u, RA, SP, 0x14);
    move(ctx, S0, A0);
    load_word(ctx, V0, kCurrentConnector);
    load_word(ctx, V1, kFirstConnector);
    {
        // With another connector current, the two frame hooks are passed over, but the slot steps
        // and the command byte below still run.
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 8003A094, 0x8003A064u);
    }
PSX_LABEL(8003A064):
    PSX_BLOCK(8003A064, 4);
    load_word(ctx, V0, kFrameHookEnable);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 8003A094, 0x8003A074u);
    }
PSX_LABEL(8003A074):
    PSX_BLOCK(8003A074, 4);
    load_word(ctx, V0, kFrameHookA);
    {
        const u32 t = jalr(ctx, 0x8003A07Cu, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(8003A084):
    PSX_BLOCK(8003A084, 4);
    load_word(ctx, V0, kFrameHookB);
    {
        // No argument is loaded for this hook, unlike the one before it. Both must preserve s0,
        // which is still the record pointer further down.
        const u32 t = jalr(ctx, 0x8003A08Cu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(8003A094):
    PSX_BLOCK(8003A094, 4);
    load_word(ctx, V0, kSlotStepsWanted);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 8003A0C8, 0x8003A0A4u);
    }
PSX_LABEL(8003A0A4):
    PSX_BLOCK(8003A0A4, 4);
    load_word(ctx, V0, kHookCommandStep);
    {
        const u32 t = jalr(ctx, 0x8003A0ACu, RA, V0);
        // The word at 0Ch points to the slot records, which are F0h bytes apart: record 0 at the
        // base and record 1 at F0h. Entry 2 goes on at 2 x F0h = 1E0h and 3 x F0h = 2D0h.
        lw(ctx, A0, S0, 0x0C);
        PSX_CALL(t);
    }
PSX_LABEL(8003A0B4):
    PSX_BLOCK(8003A0B4, 5);
    load_word(ctx, V0, kHookCommandStep);
    // The base is fetched again because a0 need not survive the hook call before it.
    lw(ctx, A0, S0, 0x0C);
    {
        const u32 t = jalr(ctx, 0x8003A0C0u, RA, V0);
        addiu(ctx, A0, A0, 0xF0);
        PSX_CALL(t);
    }
PSX_LABEL(8003A0C8):
    PSX_BLOCK(8003A0C8, 3);
    // a1 is both the value tested and the byte to send. A queued 43h goes out as 43h, while 0
    // falls through and is replaced.
    lbu<kLoadWalk>(ctx, A1, S0, 0x37);
    {
        const bool t = bne<kLoadWalk>(ctx, A1, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 8003A0D8, 0x8003A0D4u);
    }
PSX_LABEL(8003A0D4):
    PSX_BLOCK(8003A0D4, 1);
    addiu<kLoadWalk>(ctx, A1, ZERO, 0x42);
PSX_LABEL(8003A0D8):
    PSX_BLOCK(8003A0D8, 2);
    jal(ctx, 0x8003A0D8u);
    move(ctx, A0, S0);
    PSX_CALL(0x800392A8u);
PSX_LABEL(8003A0E0):
    PSX_BLOCK(8003A0E0, 2);
    lw<kLoadWalk>(ctx, RA, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    // The frame of 18h bytes is still open at this point. ra and s0 are restored here, and
    // 8003A10C pops the frame and returns with v0 as the send call left it.
    PSX_FALLTHROUGH_GAME(8003A10C);
}

PSX_GAME_ROUTINE(8003A10C, 0x8) {
    PSX_GAME_ENTRY(8003A10C) {
        PSX_RESUME_DEFAULT(8003A10C);
    }
    PSX_BLOCK(8003A10C, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Entry 2: the command steps of slot records 2 and 3, the third byte (00h with
// a command queued, else the low byte of multitap_enabled); the ID byte gives
// data_bytes_left = 2 x its low nibble, or 32 when that is 0.
PSX_GAME_ROUTINE(8003A114, 0xac) {
    PSX_GAME_ENTRY(8003A114) {
        PSX_RESUME_AT(8003A134);
        PSX_RESUME_AT(8003A148);
        PSX_RESUME_AT(8003A15C);
        PSX_RESUME_AT(8003A168);
        PSX_RESUME_AT(8003A174);
        PSX_RESUME_AT(8003A17C);
        PSX_RESUME_AT(8003A184);
        PSX_RESUME_AT(8003A19C);
        PSX_RESUME_AT(8003A1A0);
        PSX_RESUME_AT(8003A1AC);
        PSX_RESUME_DEFAULT(8003A114);
    }
    PSX_BLOCK(8003A114, 8);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8003A118u, S0, SP, 0x10);
    sw(ctx, 0x8003A11Cu, RA, SP, 0x14);
    move(ctx, S0, A0);
    load_word(ctx, V0, kSlotStepsWanted);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 8003A15C, 0x8003A134u);
    }
PSX_LABEL(8003A134):
    PSX_BLOCK(8003A134, 5);
    load_word(ctx, V0, kHookCommandStep);
    lw(ctx, A0, S0, 0x0C);
    {
        const u32 t = jalr(ctx, 0x8003A140u, RA, V0);
        addiu(ctx, A0, A0, 0x1E0);
        PSX_CALL(t);
    }
PSX_LABEL(8003A148):
    PSX_BLOCK(8003A148, 5);
    load_word(ctx, V0, kHookCommandStep);
    lw(ctx, A0, S0, 0x0C);
    {
        const u32 t = jalr(ctx, 0x8003A154u, RA, V0);
        addiu(ctx, A0, A0, 0x2D0);
        PSX_CALL(t);
    }
PSX_LABEL(8003A15C):
    PSX_BLOCK(8003A15C, 3);
    lbu<kLoadWalk>(ctx, V0, S0, 0x37);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        // The delay slot runs whichever way the branch goes, so a1 is 0 for a queued command.
        // Without one, the next block overwrites it.
        move<kLoadWalk>(ctx, A1, ZERO);
        PSX_BRANCH(t, 8003A174, 0x8003A168u);
    }
PSX_LABEL(8003A168):
    PSX_BLOCK(8003A168, 3);
    load_word(ctx, A1, kMultitapEnabled);
    andi<kLoadWalk>(ctx, A1, A1, 0xFF);
PSX_LABEL(8003A174):
    PSX_BLOCK(8003A174, 2);
    jal<kLoadWalk>(ctx, 0x8003A174u);
    move<kLoadWalk>(ctx, A0, S0);
    PSX_CALL(0x800392A8u);
PSX_LABEL(8003A17C):
    PSX_BLOCK(8003A17C, 2);
    {
        // A negative result goes straight to the epilogue as it is. The ID is not decoded then,
        // and data_bytes_left keeps its former value.
        const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8003A1AC, 0x8003A184u);
    }
PSX_LABEL(8003A184):
    PSX_BLOCK(8003A184, 6);
    lw(ctx, V0, S0, 0x3C);
    lbu<kLoadWalk>(ctx, V0, V0, 0);
    // An ID of 73h has the low nibble 3 and gives 6 data bytes; 80h gives 0 and falls through to
    // 32. The ID comes from the frame buffer, not from the send call's v0.
    andi<kLoadWalk>(ctx, V0, V0, 0xF);
    sll<kLoadWalk>(ctx, V0, V0, 1);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A1A0, 0x8003A19Cu);
    }
PSX_LABEL(8003A19C):
    PSX_BLOCK(8003A19C, 1);
    addiu(ctx, V0, ZERO, 0x20);
PSX_LABEL(8003A1A0):
    PSX_BLOCK(8003A1A0, 3);
    store_word(ctx, 0x8003A1A0u, V0, kDataBytesLeft);
    // The count in v0 is replaced by 0 for success. The error branch lands after this line, so its
    // negative code survives.
    move(ctx, V0, ZERO);
PSX_LABEL(8003A1AC):
    PSX_BLOCK(8003A1AC, 4);
    lw(ctx, RA, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Entry 3: multitap_active (multitap addressing on, ID high nibble 8, no
// command queued), the actuator preparation test up to prev_command.
PSX_GAME_ROUTINE(8003A1C0, 0x88) {
    PSX_GAME_ENTRY(8003A1C0) {
        PSX_RESUME_AT(8003A1E0);
        PSX_RESUME_AT(8003A1F8);
        PSX_RESUME_AT(8003A200);
        PSX_RESUME_AT(8003A210);
        PSX_RESUME_AT(8003A21C);
        PSX_RESUME_AT(8003A228);
        PSX_RESUME_AT(8003A234);
        PSX_RESUME_DEFAULT(8003A1C0);
    }
    PSX_BLOCK(8003A1C0, 8);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8003A1C4u, S0, SP, 0x10);
    sw(ctx, 0x8003A1C8u, RA, SP, 0x14);
    move(ctx, S0, A0);
    load_word(ctx, V0, kMultitapEnabled);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        // a1 starts as 0 on both paths. The two failing tests can therefore jump to the store at
        // 8003A200 without setting it themselves.
        move<kLoadWalk>(ctx, A1, ZERO);
        PSX_BRANCH(t, 8003A200, 0x8003A1E0u);
    }
PSX_LABEL(8003A1E0):
    PSX_BLOCK(8003A1E0, 6);
    lw<kLoadWalk>(ctx, V0, S0, 0x3C);
    lbu<kLoadWalk>(ctx, V0, V0, 0);
    // An ID of 80h shifts down to 8 and passes, while 73h gives 7 and leaves a1 at 0.
    srl<kLoadWalk>(ctx, V0, V0, 4);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8003A200, 0x8003A1F8u);
    }
PSX_LABEL(8003A1F8):
    PSX_BLOCK(8003A1F8, 2);
    lbu(ctx, V0, S0, 0x37);
    // Comparing unsigned with 1 turns the command byte into a flag: 0 gives 1, and a queued 43h
    // gives 0.
    sltiu(ctx, A1, V0, 1);
PSX_LABEL(8003A200):
    PSX_BLOCK(8003A200, 4);
    // The three paths through this routine meet here, so the word is rewritten for each exchange,
    // also when multitap addressing is off.
    store_word(ctx, 0x8003A200u, A1, kMultitapActive);
    {
        const bool t = bne(ctx, A1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A280u, 0x8003A210u);
    }
PSX_LABEL(8003A210):
    PSX_BLOCK(8003A210, 3);
    // This test is still needed after the one on a1. That flag is also 0 when addressing is off or
    // the ID is not 8xh, and a queued command must keep the actuator output from running in those
    // cases too.
    lbu(ctx, V0, S0, 0x37);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x8003A280u, 0x8003A21Cu);
    }
PSX_LABEL(8003A21C):
    PSX_BLOCK(8003A21C, 3);
    lbu<kLoadWalk>(ctx, V0, S0, 0x38);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x8003A280u, 0x8003A228u);
    }
PSX_LABEL(8003A228):
    PSX_BLOCK(8003A228, 3);
    // A record whose word at 10h points back to itself goes directly to 8003A254, so its byte 39h
    // is not examined.
    lw<kLoadWalk>(ctx, V0, S0, 0x10);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, S0);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x8003A254u, 0x8003A234u);
    }
PSX_LABEL(8003A234):
    PSX_BLOCK(8003A234, 1);
    // v0 carries this byte across the routine boundary to the test at 8003A248.
    lbu(ctx, V0, S0, 0x39);
    PSX_FALLTHROUGH_GAME(8003A248);
}

// Entry 3: a slot record passes only with prev_command 0.
PSX_GAME_ROUTINE(8003A248, 0xc) {
    PSX_GAME_ENTRY(8003A248) {
        PSX_RESUME_AT(8003A250);
        PSX_RESUME_DEFAULT(8003A248);
    }
    PSX_BLOCK(8003A248, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A280u, 0x8003A250u);
    }
PSX_LABEL(8003A250):
    PSX_BLOCK(8003A250, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(8003A254);
}

PSX_GAME_ROUTINE(8003A254, 0x8) {
    PSX_GAME_ENTRY(8003A254) {
        PSX_RESUME_DEFAULT(8003A254);
    }
    PSX_BLOCK(8003A254, 2);
    // v0 becomes a pointer here, and 8003A25C reads its first byte. Nothing may change v0 between
    // the two.
    lw(ctx, V0, S0, 0x30);
    nop<kLoadWalk>(ctx);
    PSX_FALLTHROUGH_GAME(8003A25C);
}

// Entry 3: the game's status byte 0 (valid data), then the actuator output.
PSX_GAME_ROUTINE(8003A25C, 0x24) {
    PSX_GAME_ENTRY(8003A25C) {
        PSX_RESUME_AT(8003A268);
        PSX_RESUME_AT(8003A278);
        PSX_RESUME_DEFAULT(8003A25C);
    }
    PSX_BLOCK(8003A25C, 3);
    lbu(ctx, V0, V0, 0);
    {
        // A status byte other than 0 skips the actuator hook only; the exchange itself goes on at
        // 8003A280.
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x8003A280u, 0x8003A268u);
    }
PSX_LABEL(8003A268):
    PSX_BLOCK(8003A268, 4);
    load_word(ctx, V0, kHookActuatorOutput);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x8003A270u, RA, V0);
        move<kLoadWalk>(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(8003A278):
    PSX_BLOCK(8003A278, 0);
    PSX_FALLTHROUGH_GAME(8003A280);
}

// Entry 3: the first data byte from the transmit byte hook, paced; 5Ah or 00h
// accepted, any other byte -4.
PSX_GAME_ROUTINE(8003A280, 0x5c) {
    PSX_GAME_ENTRY(8003A280) {
        PSX_RESUME_AT(8003A298);
        PSX_RESUME_AT(8003A2A4);
        PSX_RESUME_AT(8003A2B0);
        PSX_RESUME_AT(8003A2B8);
        PSX_RESUME_AT(8003A2C0);
        PSX_RESUME_AT(8003A2C4);
        PSX_RESUME_DEFAULT(8003A280);
    }
    PSX_BLOCK(8003A280, 6);
    // The paths that skipped the actuator output arrive here too, with the record in s0 and the
    // frame from 8003A1C0 still open. The hook receives the record in a0 and multitap_active in
    // a1.
    load_word(ctx, A1, kMultitapActive);
    load_word(ctx, V0, kHookTransmitByte);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x8003A290u, RA, V0);
        move<kLoadWalk>(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(8003A298):
    PSX_BLOCK(8003A298, 3);
    // The hook's result is cut to its low byte before it is passed on for sending.
    andi(ctx, A1, V0, 0xFF);
    jal(ctx, 0x8003A29Cu);
    move(ctx, A0, S0);
    PSX_CALL(0x800392A8u);
PSX_LABEL(8003A2A4):
    PSX_BLOCK(8003A2A4, 3);
    addiu(ctx, V1, ZERO, 0x5A);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8003A2C4, 0x8003A2B0u);
    }
PSX_LABEL(8003A2B0):
    PSX_BLOCK(8003A2B0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A2C4, 0x8003A2B8u);
    }
PSX_LABEL(8003A2B8):
    PSX_BLOCK(8003A2B8, 2);
    {
        // The sign test must come before the -4, or an error code from the send call would be
        // lost. The step thus returns 5Ah, 0, that error code, or -4; a received FFh is 255 here
        // and ends as -4.
        const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8003A2C4, 0x8003A2C0u);
    }
PSX_LABEL(8003A2C0):
    PSX_BLOCK(8003A2C0, 1);
    addiu(ctx, V0, ZERO, -4);
PSX_LABEL(8003A2C4):
    PSX_BLOCK(8003A2C4, 4);
    // These offsets match the saves made in 8003A1C0, not in this routine, so both frames have to
    // be changed together.
    lw(ctx, RA, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
