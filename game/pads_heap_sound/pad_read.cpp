// The per-frame pad read: the controller update over the four records, the
// pad read of one port (with its multitap descent and the three handlers
// entered through the kind's handler table) and the two button tests.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(800133AC, 800133AC, 0x250) {
    PSX_GAME_ALIAS_ENTRY(800133AC);
    PSX_GAME_ALIAS_ENTRY(80013580);
    PSX_GAME_ALIAS_ENTRY(8001358C);
    PSX_GAME_ALIAS_ENTRY(800135A8);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800133E0);
        PSX_RESUME_AT(800133E8);
        PSX_RESUME_AT(800133F0);
        PSX_RESUME_AT(800133FC);
        PSX_RESUME_AT(80013414);
        PSX_RESUME_AT(80013418);
        PSX_RESUME_AT(8001342C);
        PSX_RESUME_AT(80013438);
        PSX_RESUME_AT(80013444);
        PSX_RESUME_AT(80013458);
        PSX_RESUME_AT(80013460);
        PSX_RESUME_AT(8001346C);
        PSX_RESUME_AT(8001347C);
        PSX_RESUME_AT(80013484);
        PSX_RESUME_AT(8001348C);
        PSX_RESUME_AT(80013498);
        PSX_RESUME_AT(800134A8);
        PSX_RESUME_AT(800134B0);
        PSX_RESUME_AT(800134B8);
        PSX_RESUME_AT(800134BC);
        PSX_RESUME_AT(800134C0);
        PSX_RESUME_AT(800134D0);
        PSX_RESUME_AT(800134DC);
        PSX_RESUME_AT(800134E8);
        PSX_RESUME_AT(800134F0);
        PSX_RESUME_AT(80013500);
        PSX_RESUME_AT(80013508);
        PSX_RESUME_AT(80013514);
        PSX_RESUME_AT(80013520);
        PSX_RESUME_AT(80013528);
        PSX_RESUME_AT(80013530);
        PSX_RESUME_AT(80013534);
        PSX_RESUME_AT(80013544);
        PSX_RESUME_AT(80013554);
        PSX_RESUME_AT(80013568);
        PSX_RESUME_AT(800135B8);
        PSX_RESUME_AT(800135D4);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800133AC);
        PSX_BODY_ENTRY_AT(80013580);
        PSX_BODY_ENTRY_AT(8001358C);
        PSX_BODY_ENTRY_AT(800135A8);
        PSX_BODY_NO_ENTRY();
    }
    // Pad read (a0 = port, a1 = receive buffer or slot block): the multitap
    // test at a connector, the record by slot or connector, the library's
    // state; a multitap read slot by slot; otherwise the record's present and
    // actuator flags, the actuator bytes registered (and the actuator map
    // sent) until the set-up is complete, the kind, and through the handler of
    // the kind the buttons and the port code. s1 = record + 0x14, s2 = port,
    // s3 = buffer, s4 = record, s5 = buttons.
PSX_LABEL(800133AC):
    PSX_BLOCK(800133AC, 13);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x800133B0u, RA, SP, 0x28);
    sw(ctx, 0x800133B4u, S5, SP, 0x24);
    sw(ctx, 0x800133B8u, S4, SP, 0x20);
    sw(ctx, 0x800133BCu, S3, SP, 0x1C);
    sw(ctx, 0x800133C0u, S2, SP, 0x18);
    sw(ctx, 0x800133C4u, S1, SP, 0x14);
    sw(ctx, 0x800133C8u, S0, SP, 0x10);
    move(ctx, S2, A0);  // port
    move(ctx, S3, A1);  // buffer or slot block
    andi(ctx, V0, S2, 0xF);
    {
    const bool t = bne(ctx, V0, ZERO);
        move(ctx, S5, ZERO);  // button accumulator
        PSX_BRANCH(t, 800133FC, 0x800133E0u);
    }
PSX_LABEL(800133E0):
    PSX_BLOCK(800133E0, 2);
    jal(ctx, 0x800133E0u);
    move(ctx, A0, S2);
    PSX_CALL(0x80037368u);
PSX_LABEL(800133E8):
    PSX_BLOCK(800133E8, 2);
    {
    const bool t = beq(ctx, V0, ZERO);
        lw(ctx, V1, GP, 0x1B4);
        PSX_BRANCH(t, 800133FC, 0x800133F0u);
    }
PSX_LABEL(800133F0):
    PSX_BLOCK(800133F0, 3);
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x800133F4u, V0, V1, 0x84);  // a multitap at the connector
    nop(ctx);
PSX_LABEL(800133FC):
    // The record: by slot with the multitap flag, else by connector.
    PSX_BLOCK(800133FC, 6);
    lw(ctx, V1, GP, 0x1B4);
    nop<kLoadWalk>(ctx);
    lw<kLoadWalk>(ctx, V0, V1, 0x84);
    nop<kLoadWalk>(ctx);
    {
    const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        andi(ctx, A0, S2, 3);
        PSX_BRANCH(t, 80013418, 0x80013414u);
    }
PSX_LABEL(80013414):
    PSX_BLOCK(80013414, 1);
    sra(ctx, A0, S2, 4);
PSX_LABEL(80013418):
    PSX_BLOCK(80013418, 5);
    sll(ctx, A0, A0, 5);
    addu(ctx, S4, V1, A0);  // record
    addiu(ctx, S1, S4, 0x14);
    jal(ctx, 0x80013424u);
    move(ctx, A0, S2);
    PSX_CALL(0x800373B8u);
PSX_LABEL(8001342C):
    PSX_BLOCK(8001342C, 3);
    move(ctx, S0, V0);  // library state
    {
    const bool t = beq(ctx, S0, ZERO);
        andi(ctx, V0, S2, 0xF);
        PSX_BRANCH(t, 8001348C, 0x80013438u);
    }
PSX_LABEL(80013438):
    // Multitap descent: a connector's buffer whose identifier names a multitap is
    // read slot by slot; a read made by the descent itself (its return address
    // is the descent's) does not descend again.
    PSX_BLOCK(80013438, 3);
    lw(ctx, A2, SP, 0x28);
    {
    const bool t = bne(ctx, V0, ZERO);
        lbu(ctx, A3, S3, 1);
        PSX_BRANCH(t, 80013484, 0x80013444u);
    }
PSX_LABEL(80013444):
    PSX_BLOCK(80013444, 5);
    lui(ctx, T0, 0x8001);
    srl(ctx, A3, A3, 4);
    ori(ctx, T0, T0, 0x346C);
    {
    const bool t = beq(ctx, A2, T0);
        addiu(ctx, T1, ZERO, 8);
        PSX_BRANCH(t, 80013484, 0x80013458u);
    }
PSX_LABEL(80013458):
    PSX_BLOCK(80013458, 2);
    {
    const bool t = bne(ctx, A3, T1);
        addiu(ctx, S1, S3, 2);  // slot 0's block
        PSX_BRANCH(t, 80013484, 0x80013460u);
    }
PSX_LABEL(80013460):
    PSX_BLOCK(80013460, 3);
    addu(ctx, A0, S2, S5);
    jal(ctx, 0x80013464u);
    move(ctx, A1, S1);
    PSX_CALL(0x800133ACu);
PSX_LABEL(8001346C):
    PSX_BLOCK(8001346C, 4);
    addiu(ctx, S5, S5, 1);
    slti(ctx, V0, S5, 4);
    {
    const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, S1, S1, 8);
        PSX_BRANCH(t, 80013460, 0x8001347Cu);
    }
PSX_LABEL(8001347C):
    PSX_BLOCK(8001347C, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800135D4);
PSX_LABEL(80013484):
    PSX_BLOCK(80013484, 2);
    j(ctx);
    addiu(ctx, S1, S4, 0x14);
    PSX_GOTO(80013498);
PSX_LABEL(8001348C):
    // Nothing connected: buttons 0xFFFF, kind 0.
    PSX_BLOCK(8001348C, 3);
    addiu(ctx, V0, ZERO, -1);
    sh(ctx, 0x80013490u, V0, S4, 0x14);
    sh(ctx, 0x80013494u, ZERO, S4, 0x18);
PSX_LABEL(80013498):
    // No valid answer: nothing more.
    PSX_BLOCK(80013498, 4);
    lbu(ctx, V0, S3, 0);
    nop(ctx);
    {
    const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800135D4, 0x800134A8u);
    }
PSX_LABEL(800134A8):
    PSX_BLOCK(800134A8, 2);
    {
    const bool t = beq(ctx, S0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, 800134C0, 0x800134B0u);
    }
PSX_LABEL(800134B0):
    PSX_BLOCK(800134B0, 2);
    {
    const bool t = bne(ctx, S0, V0);
        nop(ctx);
        PSX_BRANCH(t, 800134BC, 0x800134B8u);
    }
PSX_LABEL(800134B8):
    PSX_BLOCK(800134B8, 1);
    sb(ctx, 0x800134B8u, ZERO, S4, 0x1D);
PSX_LABEL(800134BC):
    PSX_BLOCK(800134BC, 1);
    sw(ctx, 0x800134BCu, V0, S4, 0);  // present
PSX_LABEL(800134C0):
    // Actuator set-up while it is not complete.
    PSX_BLOCK(800134C0, 4);
    lbu(ctx, V0, S4, 0x1D);
    nop(ctx);
    {
    const bool t = bne(ctx, V0, ZERO);
        move(ctx, A0, S2);
        PSX_BRANCH(t, 80013514, 0x800134D0u);
    }
PSX_LABEL(800134D0):
    PSX_BLOCK(800134D0, 3);
    addiu(ctx, A1, S4, 0x1B);
    jal(ctx, 0x800134D4u);
    addiu(ctx, A2, ZERO, 2);
    PSX_CALL(0x80037058u);
PSX_LABEL(800134DC):
    PSX_BLOCK(800134DC, 3);
    addiu(ctx, V0, ZERO, 2);
    {
    const bool t = beq(ctx, S0, V0);
        addiu(ctx, V0, ZERO, 6);
        PSX_BRANCH(t, 80013508, 0x800134E8u);
    }
PSX_LABEL(800134E8):
    PSX_BLOCK(800134E8, 2);
    {
    const bool t = bne(ctx, S0, V0);
        move(ctx, A0, S2);
        PSX_BRANCH(t, 80013514, 0x800134F0u);
    }
PSX_LABEL(800134F0):
    PSX_BLOCK(800134F0, 4);
    move(ctx, A0, S2);
    lui(ctx, A1, 0x8007);
    jal(ctx, 0x800134F8u);
    addiu(ctx, A1, A1, 0x21D8);  // the actuator map
    PSX_CALL(0x80037098u);
PSX_LABEL(80013500):
    PSX_BLOCK(80013500, 2);
    {
    const bool t = beq(ctx, V0, ZERO);
        move(ctx, A0, S2);
        PSX_BRANCH(t, 80013514, 0x80013508u);
    }
PSX_LABEL(80013508):
    PSX_BLOCK(80013508, 3);
    addiu(ctx, V0, ZERO, 1);
    sb(ctx, 0x8001350Cu, V0, S4, 0x1D);
    move(ctx, A0, S2);
PSX_LABEL(80013514):
    PSX_BLOCK(80013514, 3);
    addiu(ctx, A1, ZERO, -1);
    jal(ctx, 0x80013518u);
    move(ctx, A2, ZERO);
    PSX_CALL(0x80037588u);
PSX_LABEL(80013520):
    PSX_BLOCK(80013520, 2);
    {
    const bool t = bgtz(ctx, V0);
        addiu(ctx, V1, ZERO, 1);
        PSX_BRANCH(t, 80013530, 0x80013528u);
    }
PSX_LABEL(80013528):
    PSX_BLOCK(80013528, 2);
    j(ctx);
    sw(ctx, 0x8001352Cu, ZERO, S4, 4);
    PSX_GOTO(80013534);
PSX_LABEL(80013530):
    PSX_BLOCK(80013530, 1);
    sw(ctx, 0x80013530u, V1, S4, 4);  // actuators reported
PSX_LABEL(80013534):
    PSX_BLOCK(80013534, 4);
    move(ctx, A0, S2);
    addiu(ctx, A1, ZERO, 1);
    jal(ctx, 0x8001353Cu);
    move(ctx, A2, ZERO);
    PSX_CALL(0x80037488u);
PSX_LABEL(80013544):
    PSX_BLOCK(80013544, 4);
    sh(ctx, 0x80013544u, V0, S4, 0x18);  // kind
    addiu(ctx, V1, ZERO, 1);
    {
    const bool t = beq(ctx, S0, V1);
        sll(ctx, V0, V0, 16);
        PSX_BRANCH(t, 800135D4, 0x80013554u);
    }
PSX_LABEL(80013554):
    PSX_BLOCK(80013554, 5);
    sra(ctx, V0, V0, 16);
    nop(ctx);
    sltiu(ctx, V1, V0, 8);
    {
    const bool t = beq(ctx, V1, ZERO);
        sll(ctx, V0, V0, 2);
        PSX_BRANCH(t, 800135B8, 0x80013568u);
    }
PSX_LABEL(80013568):
    PSX_BLOCK(80013568, 6);
    lui(ctx, V1, 0x8008);
    addu(ctx, V1, V1, V0);
    lw(ctx, V0, V1, -0x59C4);  // the handler of the kind
    nop(ctx);
    {
        const u32 t = jr(ctx, V0);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80013580):
    // Handler: nothing held, kind 0.
    PSX_BLOCK(80013580, 3);
    addiu(ctx, S5, ZERO, -1);
    j(ctx);
    sh(ctx, 0x80013588u, ZERO, S4, 0x18);
    PSX_GOTO(800135B8);
PSX_LABEL(8001358C):
    // Handler: present, the two button bytes.
    PSX_BLOCK(8001358C, 7);
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x80013590u, V0, S4, 0);
    lbu(ctx, V0, S3, 2);
    lbu(ctx, V1, S3, 3);
    sll(ctx, V0, V0, 8);
    j(ctx);
    or_(ctx, S5, V0, V1);
    PSX_GOTO(800135B8);
PSX_LABEL(800135A8):
    // Handler: the two button bytes.
    PSX_BLOCK(800135A8, 4);
    lbu(ctx, V0, S3, 2);
    lbu(ctx, V1, S3, 3);
    sll(ctx, V0, V0, 8);
    or_(ctx, S5, V0, V1);
PSX_LABEL(800135B8):
    // Tail: buttons, port code (port + multitap flag x 0x80).
    PSX_BLOCK(800135B8, 7);
    lw(ctx, V1, GP, 0x1B4);
    sh(ctx, 0x800135BCu, S5, S1, 0);
    lw(ctx, V0, V1, 0x84);
    nop(ctx);
    sll(ctx, V0, V0, 7);
    addu(ctx, V0, S2, V0);
    sw(ctx, 0x800135D0u, V0, S4, 0x10);
PSX_LABEL(800135D4):
    PSX_BLOCK(800135D4, 10);
    lw(ctx, RA, SP, 0x28);
    lw<kLoadWalk>(ctx, S5, SP, 0x24);
    lw<kLoadWalk>(ctx, S4, SP, 0x20);
    lw<kLoadWalk>(ctx, S3, SP, 0x1C);
    lw<kLoadWalk>(ctx, S2, SP, 0x18);
    lw<kLoadWalk>(ctx, S1, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    nop<kLoadWalk>(ctx);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(800135FC, 0x1C) {
    PSX_GAME_ENTRY(800135FC) {
        PSX_RESUME_DEFAULT(800135FC);
    }
    // First-player test (a0 = button mask): 1 when the block's first-player word
    // has every masked bit clear (all those buttons held), else 0.
    PSX_BLOCK(800135FC, 7);
    lw(ctx, V0, GP, 0x1B4);
    nop<kLoadWalk>(ctx);
    lw<kLoadWalk>(ctx, V0, V0, 0x8C);
    nop<kLoadWalk>(ctx);
    and_<kLoadWalk>(ctx, V0, V0, A0);
    {
        const u32 t = jr(ctx, RA);
        sltiu(ctx, V0, V0, 1);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013618, 0x20) {
    PSX_GAME_ENTRY(80013618) {
        PSX_RESUME_DEFAULT(80013618);
    }
    // Record test (a0 = button mask, a1 = record 0-3): the same on the record's
    // test word.
    PSX_BLOCK(80013618, 8);
    lw(ctx, V0, GP, 0x1B4);
    sll(ctx, A1, A1, 5);
    addu(ctx, V0, V0, A1);
    lw(ctx, V0, V0, 8);
    nop(ctx);
    and_(ctx, V0, V0, A0);
    {
        const u32 t = jr(ctx, RA);
        sltiu(ctx, V0, V0, 1);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013638, 0x140) {
    PSX_GAME_ENTRY(80013638) {
        PSX_RESUME_AT(80013654);
        PSX_RESUME_AT(8001366C);
        PSX_RESUME_AT(8001367C);
        PSX_RESUME_AT(80013694);
        PSX_RESUME_AT(8001369C);
        PSX_RESUME_AT(800136BC);
        PSX_RESUME_AT(800136CC);
        PSX_RESUME_AT(800136E0);
        PSX_RESUME_AT(800136E8);
        PSX_RESUME_AT(80013700);
        PSX_RESUME_AT(80013708);
        PSX_RESUME_AT(8001372C);
        PSX_RESUME_AT(80013730);
        PSX_RESUME_AT(80013744);
        PSX_RESUME_AT(8001374C);
        PSX_RESUME_AT(80013758);
        PSX_RESUME_AT(80013768);
        PSX_RESUME_DEFAULT(80013638);
    }
    // Controller update: records reset (test word 0xFFFFFFFF, absent), connector
    // 1 read, connector 2 read unless a multitap was found; each record's test
    // word and actuator bytes (1 and 0xFF for a vibration request) for 2 records,
    // or 4 with a multitap; the first player's word; the vibration requests
    // cleared from record 3 down to record 0.
    PSX_BLOCK(80013638, 7);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8001363Cu, RA, SP, 0x10);
    lw(ctx, V0, GP, 0x1B4);
    addiu(ctx, V1, ZERO, -1);
    nop(ctx);
    addiu(ctx, A0, V0, 0x80);  // past record 3
    sw(ctx, 0x80013650u, ZERO, V0, 0x84);
PSX_LABEL(80013654):
    PSX_BLOCK(80013654, 6);
    sw(ctx, 0x80013654u, V1, V0, 8);
    sw(ctx, 0x80013658u, ZERO, V0, 0);
    addiu(ctx, V0, V0, 32);
    nop(ctx);
    {
    const bool t = bne(ctx, V0, A0);
        nop(ctx);
        PSX_BRANCH(t, 80013654, 0x8001366Cu);
    }
PSX_LABEL(8001366C):
    PSX_BLOCK(8001366C, 4);
    lw(ctx, A1, GP, 0x1B4);
    move(ctx, A0, ZERO);
    jal(ctx, 0x80013674u);
    addiu(ctx, A1, A1, 0x90);
    PSX_CALL(0x800133ACu);
PSX_LABEL(8001367C):
    PSX_BLOCK(8001367C, 6);
    lw(ctx, V0, GP, 0x1B4);
    nop(ctx);
    lw(ctx, V1, V0, 0x84);
    nop(ctx);
    {
    const bool t = bne(ctx, V1, ZERO);
        addiu(ctx, A1, V0, 0xB2);
        PSX_BRANCH(t, 8001369C, 0x80013694u);
    }
PSX_LABEL(80013694):
    PSX_BLOCK(80013694, 2);
    jal(ctx, 0x80013694u);
    addiu(ctx, A0, ZERO, 0x10);
    PSX_CALL(0x800133ACu);
PSX_LABEL(8001369C):
    // v0 = record, a0 = the last record to derive, t0 = 0xFFFFFFFF.
    PSX_BLOCK(8001369C, 8);
    lw(ctx, V0, GP, 0x1B4);
    nop(ctx);
    lw(ctx, A0, V0, 0x84);
    addiu(ctx, T0, ZERO, -1);
    sll(ctx, A0, A0, 6);
    addiu(ctx, A0, A0, 32);
    addu(ctx, A0, A0, V0);
    nop(ctx);
PSX_LABEL(800136BC):
    PSX_BLOCK(800136BC, 4);
    lw(ctx, A1, V0, 0);
    nop<kLoadWalk>(ctx);
    {
    const bool t = beq<kLoadWalk>(ctx, A1, ZERO);
        sw(ctx, 0x800136C8u, T0, V0, 8);  // absent: nothing held
        PSX_BRANCH(t, 80013700, 0x800136CCu);
    }
PSX_LABEL(800136CC):
    PSX_BLOCK(800136CC, 5);
    lh(ctx, A2, V0, 0x14);
    lw(ctx, A3, V0, 0xC);
    sw(ctx, 0x800136D4u, A2, V0, 8);      // present: the buttons
    {
    const bool t = bne(ctx, A3, ZERO);
        sb(ctx, 0x800136DCu, ZERO, V0, 0x1B);
        PSX_BRANCH(t, 800136E8, 0x800136E0u);
    }
PSX_LABEL(800136E0):
    PSX_BLOCK(800136E0, 2);
    j(ctx);
    sb(ctx, 0x800136E4u, ZERO, V0, 0x1C);
    PSX_GOTO(80013700);
PSX_LABEL(800136E8):
    PSX_BLOCK(800136E8, 6);
    addiu(ctx, A1, ZERO, 1);
    sb(ctx, 0x800136ECu, A1, V0, 0x1B);
    addiu(ctx, A1, ZERO, 0xFF);
    sb(ctx, 0x800136F4u, A1, V0, 0x1C);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80013700);
PSX_LABEL(80013700):
    PSX_BLOCK(80013700, 2);
    {
    const bool t = bne(ctx, V0, A0);
        addiu(ctx, V0, V0, 32);
        PSX_BRANCH(t, 800136BC, 0x80013708u);
    }
PSX_LABEL(80013708):
    // The first player's word: record 0's test word (0xFFFFFFFF when it holds
    // nothing or is absent); a held button also clears block word +0x80.
    PSX_BLOCK(80013708, 9);
    lw(ctx, V1, GP, 0x1B4);
    addiu(ctx, A0, ZERO, -1);
    nop(ctx);
    sw(ctx, 0x80013714u, A0, V1, 0x8C);
    lw(ctx, V0, V1, 8);
    nop(ctx);
    sw(ctx, 0x80013720u, V0, V1, 0x8C);
    {
    const bool t = beq(ctx, V0, A0);
        nop(ctx);
        PSX_BRANCH(t, 80013730, 0x8001372Cu);
    }
PSX_LABEL(8001372C):
    PSX_BLOCK(8001372C, 1);
    sw(ctx, 0x8001372Cu, ZERO, V1, 0x80);
PSX_LABEL(80013730):
    PSX_BLOCK(80013730, 5);
    lw(ctx, V1, GP, 0x1B4);
    addiu(ctx, A0, ZERO, 4);
    addiu(ctx, V0, V1, 0x6C);             // record 3's vibration request
    j(ctx);
    nop(ctx);
    PSX_GOTO(8001374C);
PSX_LABEL(80013744):
    PSX_BLOCK(80013744, 2);
    sw(ctx, 0x80013744u, ZERO, V0, 0);
    addiu(ctx, V0, V0, -32);
PSX_LABEL(8001374C):
    PSX_BLOCK(8001374C, 3);
    addiu(ctx, A0, A0, -1);
    {
    const bool t = bgez(ctx, A0);
        nop(ctx);
        PSX_BRANCH(t, 80013744, 0x80013758u);
    }
PSX_LABEL(80013758):
    PSX_BLOCK(80013758, 4);
    nop(ctx);
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80013768);
PSX_LABEL(80013768):
    PSX_BLOCK(80013768, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
