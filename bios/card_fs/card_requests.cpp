// Card request completion and the small entries of the memory-card file
// system: the request reset, the two waits on the request-end words, the
// finish routine with the memory-card event (class 0xF4000001), the driver's
// three failure reports, the card-information request, the automatic-format
// switch, the asynchronous directory load start and the port busy check.
//
// Words: card_done_ok 0x4C00, card_done_flags 0xAE9C-0xAEA8, card_port_state
// 0x4BA4 + 4 p, card_load_phase 0x4C80 + 4 p, card_load_index 0x4C78 + 4 p,
// card_auto_format 0x4BA0. A port byte (or a reported port) outside 0x00-0x1F
// is refused as a busy port is: the operation does not start, a report only
// raises its flag.
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Request reset: the five request-end words to 0, then the four memory-card
// events withdrawn (specs 0x0004, 0x8000, 0x2000, 0x0100; the last a tail call).
PSX_BIOS_ROUTINE(1FC07578, 0x8C) {
    PSX_BIOS_ENTRY(1FC07578) {
        PSX_RESUME_AT(BFC075B0);
        PSX_RESUME_AT(BFC075C8);
        PSX_RESUME_AT(BFC075E0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07578, 14);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC0757Cu, RA, SP, 16);
    sw(ctx, 0xBFC07580u, ZERO, ZERO, 0x4C00);
    lui(ctx, T0, 1);                            // t0 - 0x5164 = 0xAE9C
    sw(ctx, 0xBFC07588u, ZERO, T0, -0x5164);
    sw(ctx, 0xBFC0758Cu, ZERO, T0, -0x5160);
    sw(ctx, 0xBFC07590u, ZERO, T0, -0x515C);
    sw(ctx, 0xBFC07594u, ZERO, T0, -0x5158);
    lui(ctx, A0, 0xF400);
    ori(ctx, A0, A0, 1);
    addiu(ctx, A1, ZERO, 0x0004);
    CARD_KCALL(0xBFC075A8u, 0xB0, 0x20);
PSX_LABEL(BFC075B0):
    PSX_BIOS_BLOCK(BFC075B0, 6);
    lui(ctx, A0, 0xF400);
    ori(ctx, A0, A0, 1);
    ori(ctx, A1, ZERO, 0x8000);
    CARD_KCALL(0xBFC075C0u, 0xB0, 0x20);
PSX_LABEL(BFC075C8):
    PSX_BIOS_BLOCK(BFC075C8, 6);
    lui(ctx, A0, 0xF400);
    ori(ctx, A0, A0, 1);
    ori(ctx, A1, ZERO, 0x2000);
    CARD_KCALL(0xBFC075D8u, 0xB0, 0x20);
PSX_LABEL(BFC075E0):
    PSX_BIOS_BLOCK(BFC075E0, 8);
    lui(ctx, A0, 0xF400);
    ori(ctx, A0, A0, 1);
    ori(ctx, A1, ZERO, 0x0100);
    lw(ctx, RA, SP, 16);
    addiu(ctx, SP, SP, 24);
    CARD_KJUMP(0xB0, 0x20);
}

// Wait, yes or no: 1 when card_done_ok is raised, 0 when a failure flag is
// (tested in the order ok, [0], [1], [2], [3]); the reset runs before the
// return. No count, no time-out: every round reads the words afresh.
PSX_BIOS_ROUTINE(1FC07604, 0x78) {
    PSX_BIOS_ENTRY(1FC07604) {
        PSX_RESUME_AT(BFC0760C);
        PSX_RESUME_AT(BFC07618);
        PSX_RESUME_AT(BFC07640);
        PSX_RESUME_AT(BFC07648);
        PSX_RESUME_AT(BFC07658);
        PSX_RESUME_AT(BFC07660);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07604, 2);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC07608u, RA, SP, 16);
PSX_LABEL(BFC0760C):
    PSX_BIOS_BLOCK(BFC0760C, 3);
    lw(ctx, T0, ZERO, 0x4C00);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC07658, 0xBFC07618u);
    }
PSX_LABEL(BFC07618):
    PSX_BIOS_BLOCK(BFC07618, 10);
    lui(ctx, T2, 1);                            // t2 - 0x5164 = 0xAE9C
    lw(ctx, T0, T2, -0x5164);
    lw(ctx, T1, T2, -0x5160);
    or_(ctx, T0, T0, T1);
    lw(ctx, T1, T2, -0x515C);
    or_(ctx, T0, T0, T1);
    lw(ctx, T1, T2, -0x5158);
    or_(ctx, T0, T0, T1);
    {
        const bool t = beq(ctx, T0, ZERO);      // nothing raised: another round
        nop(ctx);
        PSX_BRANCH(t, BFC0760C, 0xBFC07640u);
    }
PSX_LABEL(BFC07640):
    // A failure flag: reset, 0.
    PSX_BIOS_BLOCK(BFC07640, 2);
    CARD_JAL(0xBFC07640u, 0xBFC07578u);
PSX_LABEL(BFC07648):
    PSX_BIOS_BLOCK(BFC07648, 4);
    move(ctx, V0, ZERO);
    lw(ctx, RA, SP, 16);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC07658):
    // Ended well: reset, 1.
    PSX_BIOS_BLOCK(BFC07658, 2);
    CARD_JAL(0xBFC07658u, 0xBFC07578u);
PSX_LABEL(BFC07660):
    PSX_BIOS_BLOCK(BFC07660, 4);
    addiu(ctx, V0, ZERO, 1);
    lw(ctx, RA, SP, 16);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}

// Wait, failure number: 0 when card_done_ok is raised, else k + 1 for the
// first raised card_done_flags[k]; the reset runs before the return. The
// block behind it (0xBFC076F4) calls the serial interrupt handler 0x3554 with
// the return address 0xBFC07704.
PSX_BIOS_ROUTINE(1FC0767C, 0x88) {
    PSX_BIOS_ENTRY(1FC0767C) {
        PSX_RESUME_AT(BFC07684);
        PSX_RESUME_AT(BFC07690);
        PSX_RESUME_AT(BFC0769C);
        PSX_RESUME_AT(BFC076A8);
        PSX_RESUME_AT(BFC076B4);
        PSX_RESUME_AT(BFC076C0);
        PSX_RESUME_AT(BFC076CC);
        PSX_RESUME_AT(BFC076F4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0767C, 2);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC07680u, RA, SP, 16);
PSX_LABEL(BFC07684):
    PSX_BIOS_BLOCK(BFC07684, 3);
    lw(ctx, T0, ZERO, 0x4C00);
    {
        const bool t = bne(ctx, T0, ZERO);
        move(ctx, V1, ZERO);
        PSX_BRANCH(t, BFC076C0, 0xBFC07690u);
    }
PSX_LABEL(BFC07690):
    PSX_BIOS_BLOCK(BFC07690, 3);
    lw(ctx, T0, ZERO, (s32)0xAE9C);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, V1, ZERO, 1);
        PSX_BRANCH(t, BFC076C0, 0xBFC0769Cu);
    }
PSX_LABEL(BFC0769C):
    PSX_BIOS_BLOCK(BFC0769C, 3);
    lw(ctx, T0, ZERO, (s32)0xAEA0);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, V1, ZERO, 2);
        PSX_BRANCH(t, BFC076C0, 0xBFC076A8u);
    }
PSX_LABEL(BFC076A8):
    PSX_BIOS_BLOCK(BFC076A8, 3);
    lw(ctx, T0, ZERO, (s32)0xAEA4);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, V1, ZERO, 3);
        PSX_BRANCH(t, BFC076C0, 0xBFC076B4u);
    }
PSX_LABEL(BFC076B4):
    PSX_BIOS_BLOCK(BFC076B4, 3);
    lw(ctx, T0, ZERO, (s32)0xAEA8);
    {
        const bool t = beq(ctx, T0, ZERO);       // none pending: round again
        addiu(ctx, V1, ZERO, 4);
        PSX_BRANCH(t, BFC07684, 0xBFC076C0u);
    }
PSX_LABEL(BFC076C0):
    PSX_BIOS_BLOCK(BFC076C0, 3);
    sw(ctx, 0xBFC076C0u, V1, SP, 20);
    CARD_JAL(0xBFC076C4u, 0xBFC07578u);
PSX_LABEL(BFC076CC):
    PSX_BIOS_BLOCK(BFC076CC, 4);
    lw(ctx, V0, SP, 20);
    lw(ctx, RA, SP, 16);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC076F4):
    PSX_BIOS_BLOCK(BFC076F4, 4);
    lui(ctx, V0, 0);
    addiu(ctx, V0, V0, 0x3554);
    {
        const u32 t = jalr(ctx, 0xBFC076FCu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
}

// Finish (a0 port index, a1 spec): the port's state, load phase and load
// index to 0, then B(07h)(0xF4000001, spec) as a tail call. A port index other
// than 0 or 1 returns 0 with nothing written.
PSX_BIOS_ROUTINE(1FC00E98, 0x48) {
    PSX_BIOS_ENTRY(1FC00E98) {
        PSX_RESUME_AT(BFC00EA8);
        PSX_RESUME_AT(BFC00ED8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00E98, 4);
    sltiu(ctx, T0, A0, 2);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T1, A0, 2);
        PSX_BRANCH(t, BFC00ED8, 0xBFC00EA8u);
    }
PSX_LABEL(BFC00EA8):
    PSX_BIOS_BLOCK(BFC00EA8, 8);
    sw(ctx, 0xBFC00EA8u, ZERO, T1, 0x4BA4);
    sw(ctx, 0xBFC00EACu, ZERO, T1, 0x4C80);
    sw(ctx, 0xBFC00EB0u, ZERO, T1, 0x4C78);
    lui(ctx, A0, 0xF400);
    ori(ctx, A0, A0, 1);
    CARD_KJUMP(0xB0, 0x07);
PSX_LABEL(BFC00ED8):
    PSX_BIOS_BLOCK(BFC00ED8, 2);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, ZERO);
        PSX_JUMP_TO(t);
    }
}

// Error report (through A(A8h)): card_done_flags[0] = 1; when the reported
// port is busy its operation ends through the finish routine with spec 0x8000,
// else the result is 0 and no event is delivered.
PSX_BIOS_ROUTINE(1FC01570, 0x70) {
    PSX_BIOS_ENTRY(1FC01570) {
        PSX_RESUME_AT(BFC0158C);
        PSX_RESUME_AT(BFC0159C);
        PSX_RESUME_AT(BFC015A8);
        PSX_RESUME_AT(BFC015B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01570, 7);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC01574u, RA, SP, 16);
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC0157Cu, T0, ZERO, (s32)0xAE9C);
    CARD_KCALL(0xBFC01584u, 0xB0, 0x58);
PSX_LABEL(BFC0158C):
    PSX_BIOS_BLOCK(BFC0158C, 4);
    card_port_index(ctx, T3, T0, V0);
    {
        const bool t = beq(ctx, T0, ZERO);      // not a port of the two slots
        sll(ctx, T1, T3, 2);
        PSX_BRANCH(t, BFC015B8, 0xBFC0159Cu);
    }
PSX_LABEL(BFC0159C):
    PSX_BIOS_BLOCK(BFC0159C, 3);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = beq(ctx, T2, ZERO);      // idle: only the flag
        move(ctx, A0, T3);
        PSX_BRANCH(t, BFC015B8, 0xBFC015A8u);
    }
PSX_LABEL(BFC015A8):
    PSX_BIOS_BLOCK(BFC015A8, 4);
    ori(ctx, A1, ZERO, 0x8000);
    lw(ctx, RA, SP, 16);
    j(ctx);
    addiu(ctx, SP, SP, 24);
    PSX_JUMP_TO(0xBFC00E98u);
PSX_LABEL(BFC015B8):
    PSX_BIOS_BLOCK(BFC015B8, 4);
    lw(ctx, RA, SP, 16);
    move(ctx, V0, ZERO);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xA8);

// Time-out report (through A(A9h)): card_done_flags[1] = 1; when the reported
// port is busy its operation ends through the finish routine with spec 0x0100,
// else the result is 0 and no event is delivered.
PSX_BIOS_ROUTINE(1FC015E0, 0x70) {
    PSX_BIOS_ENTRY(1FC015E0) {
        PSX_RESUME_AT(BFC015FC);
        PSX_RESUME_AT(BFC0160C);
        PSX_RESUME_AT(BFC01618);
        PSX_RESUME_AT(BFC01628);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC015E0, 7);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC015E4u, RA, SP, 16);
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC015ECu, T0, ZERO, (s32)0xAEA0);
    CARD_KCALL(0xBFC015F4u, 0xB0, 0x58);
PSX_LABEL(BFC015FC):
    PSX_BIOS_BLOCK(BFC015FC, 4);
    card_port_index(ctx, T3, T0, V0);
    {
        const bool t = beq(ctx, T0, ZERO);      // not a port of the two slots
        sll(ctx, T1, T3, 2);
        PSX_BRANCH(t, BFC01628, 0xBFC0160Cu);
    }
PSX_LABEL(BFC0160C):
    PSX_BIOS_BLOCK(BFC0160C, 3);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = beq(ctx, T2, ZERO);      // idle: only the flag
        move(ctx, A0, T3);
        PSX_BRANCH(t, BFC01628, 0xBFC01618u);
    }
PSX_LABEL(BFC01618):
    PSX_BIOS_BLOCK(BFC01618, 4);
    ori(ctx, A1, ZERO, 0x0100);
    lw(ctx, RA, SP, 16);
    j(ctx);
    addiu(ctx, SP, SP, 24);
    PSX_JUMP_TO(0xBFC00E98u);
PSX_LABEL(BFC01628):
    PSX_BIOS_BLOCK(BFC01628, 4);
    lw(ctx, RA, SP, 16);
    move(ctx, V0, ZERO);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xA9);

// New-card report (through A(AAh)): card_done_flags[2] = 1; when the reported
// port is busy its operation ends through the finish routine with spec 0x2000,
// else the result is 0 and no event is delivered.
PSX_BIOS_ROUTINE(1FC01650, 0x70) {
    PSX_BIOS_ENTRY(1FC01650) {
        PSX_RESUME_AT(BFC0166C);
        PSX_RESUME_AT(BFC0167C);
        PSX_RESUME_AT(BFC01688);
        PSX_RESUME_AT(BFC01698);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01650, 7);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC01654u, RA, SP, 16);
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC0165Cu, T0, ZERO, (s32)0xAEA4);
    CARD_KCALL(0xBFC01664u, 0xB0, 0x58);
PSX_LABEL(BFC0166C):
    PSX_BIOS_BLOCK(BFC0166C, 4);
    card_port_index(ctx, T3, T0, V0);
    {
        const bool t = beq(ctx, T0, ZERO);      // not a port of the two slots
        sll(ctx, T1, T3, 2);
        PSX_BRANCH(t, BFC01698, 0xBFC0167Cu);
    }
PSX_LABEL(BFC0167C):
    PSX_BIOS_BLOCK(BFC0167C, 3);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = beq(ctx, T2, ZERO);      // idle: only the flag
        move(ctx, A0, T3);
        PSX_BRANCH(t, BFC01698, 0xBFC01688u);
    }
PSX_LABEL(BFC01688):
    PSX_BIOS_BLOCK(BFC01688, 4);
    ori(ctx, A1, ZERO, 0x2000);
    lw(ctx, RA, SP, 16);
    j(ctx);
    addiu(ctx, SP, SP, 24);
    PSX_JUMP_TO(0xBFC00E98u);
PSX_LABEL(BFC01698):
    PSX_BIOS_BLOCK(BFC01698, 4);
    lw(ctx, RA, SP, 16);
    move(ctx, V0, ZERO);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xAA);

// Card-information request (a0 port byte, a1-a3 handed on): port state 1,
// then B(4Dh); a refused request puts the state back to 0. 1 when accepted.
PSX_BIOS_ROUTINE(1FC00CFC, 0x64) {
    PSX_BIOS_ENTRY(1FC00CFC) {
        PSX_RESUME_AT(BFC00D18);
        PSX_RESUME_AT(BFC00D30);
        PSX_RESUME_AT(BFC00D3C);
        PSX_RESUME_AT(BFC00D40);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00CFC, 7);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC00D00u, RA, SP, 16);
    sw(ctx, 0xBFC00D04u, S0, SP, 20);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC00D40, 0xBFC00D18u);
    }
PSX_LABEL(BFC00D18):
    PSX_BIOS_BLOCK(BFC00D18, 6);
    sll(ctx, S0, T3, 2);
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC00D20u, T0, S0, 0x4BA4);
    CARD_KCALL(0xBFC00D28u, 0xB0, 0x4D);
PSX_LABEL(BFC00D30):
    PSX_BIOS_BLOCK(BFC00D30, 3);
    sltu(ctx, V0, ZERO, V0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00D40, 0xBFC00D3Cu);
    }
PSX_LABEL(BFC00D3C):
    PSX_BIOS_BLOCK(BFC00D3C, 1);
    sw(ctx, 0xBFC00D3Cu, ZERO, S0, 0x4BA4);
PSX_LABEL(BFC00D40):
    PSX_BIOS_BLOCK(BFC00D40, 4);
    lw(ctx, RA, SP, 16);
    lw(ctx, S0, SP, 20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xAB);

// Automatic-format switch: stores a0 in card_auto_format, returns the old value.
PSX_BIOS_ROUTINE(1FC017C0, 0x10) {
    enter_bios(ctx, 0x1FC017C0u);
    PSX_BIOS_BLOCK(BFC017C0, 4);
    lw(ctx, V0, ZERO, 0x4BA0);
    sw(ctx, 0xBFC017C4u, A0, ZERO, 0x4BA0);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0xAD);

// Asynchronous directory load start (a0 port byte): state 4, the read of the
// header frame into the port's frame buffer, and phase 1 once the driver took
// it; 1 when taken. A port that is busy (an operation running) is refused
// with 0 and its operation goes on untouched.
PSX_BIOS_ROUTINE(1FC016C0, 0x9C) {
    PSX_BIOS_ENTRY(1FC016C0) {
        PSX_RESUME_AT(BFC016DC);
        PSX_RESUME_AT(BFC016EC);
        PSX_RESUME_AT(BFC0170C);
        PSX_RESUME_AT(BFC01714);
        PSX_RESUME_AT(BFC0172C);
        PSX_RESUME_AT(BFC01734);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC016C0, 7);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC016C4u, RA, SP, 16);
    sw(ctx, 0xBFC016C8u, S0, SP, 20);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01734, 0xBFC016DCu);
    }
PSX_LABEL(BFC016DC):
    PSX_BIOS_BLOCK(BFC016DC, 4);
    sll(ctx, S0, T3, 2);
    lw(ctx, T1, S0, 0x4BA4);
    {
        const bool t = bne(ctx, T1, ZERO);      // busy: refused
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01734, 0xBFC016ECu);
    }
PSX_LABEL(BFC016EC):
    PSX_BIOS_BLOCK(BFC016EC, 8);
    addiu(ctx, T1, ZERO, 4);
    sw(ctx, 0xBFC016F0u, T1, S0, 0x4BA4);
    sll(ctx, A2, T3, 7);
    addiu(ctx, A2, A2, 0x4D28);                 // the port's frame buffer
    move(ctx, A1, ZERO);                        // header frame
    CARD_KCALL(0xBFC01704u, 0xB0, 0x4F);
PSX_LABEL(BFC0170C):
    PSX_BIOS_BLOCK(BFC0170C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC0172C, 0xBFC01714u);
    }
PSX_LABEL(BFC01714):
    PSX_BIOS_BLOCK(BFC01714, 6);
    addiu(ctx, T1, ZERO, 4);
    sw(ctx, 0xBFC01718u, T1, S0, 0x4BA4);
    addiu(ctx, T1, ZERO, 1);
    sw(ctx, 0xBFC01720u, T1, S0, 0x4C80);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(BFC01734);
PSX_LABEL(BFC0172C):
    PSX_BIOS_BLOCK(BFC0172C, 2);
    sw(ctx, 0xBFC0172Cu, ZERO, S0, 0x4BA4);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC01734):
    PSX_BIOS_BLOCK(BFC01734, 4);
    lw(ctx, RA, SP, 16);
    lw(ctx, S0, SP, 20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xAC);

// Port busy check (a0 file control block): 1 when the unit's port has an
// operation running (or the unit is no port of the two slots); else the
// request reset and 0.
PSX_BIOS_ROUTINE(1FC017D0, 0x60) {
    PSX_BIOS_ENTRY(1FC017D0) {
        PSX_RESUME_AT(BFC017EC);
        PSX_RESUME_AT(BFC017FC);
        PSX_RESUME_AT(BFC01804);
        PSX_RESUME_AT(BFC01808);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC017D0, 7);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC017D4u, RA, SP, 16);
    lw(ctx, T4, A0, 4);                         // unit
    card_port_index(ctx, T3, T0, T4);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC01808, 0xBFC017ECu);
    }
PSX_LABEL(BFC017EC):
    PSX_BIOS_BLOCK(BFC017EC, 4);
    sll(ctx, T1, T3, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC01808, 0xBFC017FCu);
    }
PSX_LABEL(BFC017FC):
    PSX_BIOS_BLOCK(BFC017FC, 2);
    CARD_JAL(0xBFC017FCu, 0xBFC07578u);
PSX_LABEL(BFC01804):
    PSX_BIOS_BLOCK(BFC01804, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC01808):
    PSX_BIOS_BLOCK(BFC01808, 3);
    lw(ctx, RA, SP, 16);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
