// The CD library's initialisation (the hardware start and the volume start,
// at most five attempts; then the default event routines in the callback
// words and the read selector 0) and the table-of-contents read (13h for the
// first and last track, 14h for the lead-out and each track, entries of
// minute, second and frame 0; the sync callback held at 0 meanwhile).
// The table's size is not known to the reader: it stores at most 30 entries
// (the lead-out and 29 tracks), the room its one caller gives it, and returns
// the number of tracks it stored.
// Reader frame 64: parameter byte sp+16, answer sp+24..31, s0-s6 at
// sp+32..56, ra sp+60; s4 = table, s0 = track, s3 = last track, s2 = entries
// stored, s1 = next entry (then the track count), s5 = 0x66666667, s6 = the
// saved sync callback.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kSetSync = 0x80031DC8u, kIssueComplete = 0x80032078u, kPrintf = 0x8002797Cu;
}

// The word after the cache-flush stub: falls through into the reader's entry.
PSX_GAME_ROUTINE(8002EA54, 0x4) {
    PSX_GAME_ENTRY(8002EA54) {
        PSX_RESUME_DEFAULT(8002EA54);
    }
    PSX_BLOCK(8002EA54, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(8002EA58);
}

// Table-of-contents read: a1 = the table, a0 = 1; the body's result.
PSX_GAME_ROUTINE(8002EA58, 0x24) {
    PSX_GAME_ENTRY(8002EA58) {
        PSX_RESUME_AT(8002EA6C);
        PSX_RESUME_DEFAULT(8002EA58);
    }
    PSX_BLOCK(8002EA58, 5);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002EA5Cu, RA, SP, 0x10);
    move(ctx, A1, A0);
    jal(ctx, 0x8002EA64u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x8002EA7Cu);
PSX_LABEL(8002EA6C):
    PSX_BLOCK(8002EA6C, 4);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ALIAS_BODY(8002EA7C, 8002EA7C, 0x22C) {
    PSX_GAME_ALIAS_ENTRY(8002EA7C);
    PSX_GAME_ALIAS_ENTRY(8002EBFC);
    PSX_GAME_ALIAS_ENTRY(8002EC4C);
    PSX_GAME_ALIAS_ENTRY(8002EC78);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002EAB4);
        PSX_RESUME_AT(8002EACC);
        PSX_RESUME_AT(8002EAD4);
        PSX_RESUME_AT(8002EB24);
        PSX_RESUME_AT(8002EB34);
        PSX_RESUME_AT(8002EB48);
        PSX_RESUME_AT(8002EB50);
        PSX_RESUME_AT(8002EB6C);
        PSX_RESUME_AT(8002EB74);
        PSX_RESUME_AT(8002EB80);
        PSX_RESUME_AT(8002EBC0);
        PSX_RESUME_AT(8002EBC8);
        PSX_RESUME_AT(8002EC08);
        PSX_RESUME_AT(8002EC10);
        PSX_RESUME_AT(8002EC30);
        PSX_RESUME_AT(8002EC3C);
        PSX_RESUME_AT(8002EC44);
        PSX_RESUME_AT(8002EC58);
        PSX_RESUME_AT(8002EC6C);
        PSX_RESUME_AT(8002EC74);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002EA7C);
        PSX_BODY_ENTRY_AT(8002EBFC);
        PSX_BODY_ENTRY_AT(8002EC4C);
        PSX_BODY_ENTRY_AT(8002EC78);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002EA7C):
    PSX_BLOCK(8002EA7C, 14);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x8002EA80u, S0, SP, 0x20);
    sw(ctx, 0x8002EA84u, S1, SP, 0x24);
    sw(ctx, 0x8002EA88u, S2, SP, 0x28);
    sw(ctx, 0x8002EA8Cu, S3, SP, 0x2C);
    sw(ctx, 0x8002EA90u, S4, SP, 0x30);
    sw(ctx, 0x8002EA94u, S5, SP, 0x34);
    sw(ctx, 0x8002EA98u, S6, SP, 0x38);
    sw(ctx, 0x8002EA9Cu, RA, SP, 0x3C);
    move(ctx, S4, A1);
    li32(ctx, S5, 0x66666667u);
    jal(ctx, 0x8002EAACu);
    move(ctx, A0, ZERO);                            // the sync callback held at 0
    PSX_CALL(kSetSync);
PSX_LABEL(8002EAB4):
    PSX_BLOCK(8002EAB4, 6);
    move(ctx, S6, V0);
    addiu(ctx, A0, ZERO, 0x13);                     // first and last track
    move(ctx, A1, ZERO);
    jal(ctx, 0x8002EAC4u);
    addiu(ctx, A2, SP, 0x18);
    PSX_CALL(kIssueComplete);
PSX_LABEL(8002EACC):
    PSX_BLOCK(8002EACC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EC4C, 0x8002EAD4u);
    }
PSX_LABEL(8002EAD4):
    PSX_BLOCK(8002EAD4, 20);
    lbu(ctx, V0, SP, 0x19);                         // BCD(first)
    srl(ctx, T0, V0, 4);
    sll(ctx, T1, T0, 2);
    addu(ctx, T0, T1, T0);
    sll(ctx, T0, T0, 1);
    andi(ctx, V0, V0, 0xF);
    addu(ctx, S0, T0, V0);
    lbu(ctx, V0, SP, 0x1A);                         // BCD(last)
    srl(ctx, T0, V0, 4);
    sll(ctx, T1, T0, 2);
    addu(ctx, T0, T1, T0);
    sll(ctx, T0, T0, 1);
    andi(ctx, V0, V0, 0xF);
    addu(ctx, S3, T0, V0);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EB34, 0x8002EB24u);
    }
PSX_LABEL(8002EB24):
    PSX_BLOCK(8002EB24, 4);
    li32(ctx, A0, 0x8007B278u);
    move(ctx, A1, S0);
    jal(ctx, 0x8002EB2Cu);
    move(ctx, A2, S3);
    PSX_CALL(kPrintf);
PSX_LABEL(8002EB34):
    PSX_BLOCK(8002EB34, 5);
    sb(ctx, 0x8002EB34u, ZERO, SP, 0x10);           // track 0: the lead-out
    addiu(ctx, A0, ZERO, 0x14);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002EB40u);
    addiu(ctx, A2, SP, 0x18);
    PSX_CALL(kIssueComplete);
PSX_LABEL(8002EB48):
    PSX_BLOCK(8002EB48, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EC4C, 0x8002EB50u);
    }
PSX_LABEL(8002EB50):
    PSX_BLOCK(8002EB50, 8);
    lbu(ctx, V0, SP, 0x19);
    sb(ctx, 0x8002EB54u, V0, S4, 0);
    lbu(ctx, V0, SP, 0x1A);
    sb(ctx, 0x8002EB5Cu, V0, S4, 1);
    sb(ctx, 0x8002EB60u, ZERO, S4, 2);
    addiu(ctx, S2, ZERO, 1);
    slt(ctx, V0, S3, S0);
    {
        const bool t = bne(ctx, V0, ZERO);          // no tracks
        nop(ctx);
        PSX_BRANCH(t, 8002EBFC, 0x8002EB6Cu);
    }
PSX_LABEL(8002EB6C):
    PSX_BLOCK(8002EB6C, 1);
    addiu(ctx, S1, S4, 4);
PSX_LABEL(8002EB74):
    PSX_BLOCK(8002EB74, 3);
    slti(ctx, V0, S2, 30);
    {
        const bool t = beq(ctx, V0, ZERO);          // the table's 30 entries are full
        nop(ctx);
        PSX_BRANCH(t, 8002EBFC, 0x8002EB80u);
    }
PSX_LABEL(8002EB80):
    PSX_BLOCK(8002EB80, 16);
    mult(ctx, S0, S5);                              // q = t / 10
    mfhi(ctx, T0);
    sra(ctx, T0, T0, 2);
    sra(ctx, T1, S0, 31);
    subu(ctx, T0, T0, T1);
    sll(ctx, T1, T0, 2);                            // t - 10q
    addu(ctx, T1, T1, T0);
    sll(ctx, T1, T1, 1);
    subu(ctx, T1, S0, T1);
    sll(ctx, T0, T0, 4);
    addu(ctx, T0, T0, T1);
    sb(ctx, 0x8002EBACu, T0, SP, 0x10);             // the track in BCD
    addiu(ctx, A0, ZERO, 0x14);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002EBB8u);
    addiu(ctx, A2, SP, 0x18);
    PSX_CALL(kIssueComplete);
PSX_LABEL(8002EBC0):
    PSX_BLOCK(8002EBC0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, S2, S2, 1);
        PSX_BRANCH(t, 8002EC4C, 0x8002EBC8u);
    }
PSX_LABEL(8002EBC8):
    PSX_BLOCK(8002EBC8, 13);
    lbu(ctx, V0, SP, 0x19);
    sb(ctx, 0x8002EBCCu, V0, S1, 0);
    lbu(ctx, V0, SP, 0x1A);
    sb(ctx, 0x8002EBD4u, V0, S1, 1);
    sb(ctx, 0x8002EBD8u, ZERO, S1, 2);
    addiu(ctx, S1, S1, 4);
    addiu(ctx, S0, S0, 1);
    slt(ctx, V0, S3, S0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EB74, 0x8002EBFCu);
    }
// Success: the listing at debug level 2, the callback back, the track count.
PSX_LABEL(8002EBFC):
    PSX_BLOCK(8002EBFC, 4);
    addiu(ctx, S1, S2, -1);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EC3C, 0x8002EC08u);
    }
PSX_LABEL(8002EC08):
    PSX_BLOCK(8002EC08, 2);
    {
        const bool t = bltz(ctx, S1);
        move(ctx, S0, ZERO);
        PSX_BRANCH(t, 8002EC3C, 0x8002EC10u);
    }
PSX_LABEL(8002EC10):
    PSX_BLOCK(8002EC10, 8);
    sll(ctx, T0, S0, 2);
    addu(ctx, T0, S4, T0);
    lbu(ctx, A1, T0, 0);
    lbu(ctx, A2, T0, 1);
    li32(ctx, A0, 0x8007B288u);
    jal(ctx, 0x8002EC28u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002EC30):
    PSX_BLOCK(8002EC30, 3);
    addiu(ctx, S0, S0, 1);
    slt(ctx, V0, S1, S0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EC10, 0x8002EC3Cu);
    }
PSX_LABEL(8002EC3C):
    PSX_BLOCK(8002EC3C, 2);
    jal(ctx, 0x8002EC3Cu);
    move(ctx, A0, S6);
    PSX_CALL(kSetSync);
PSX_LABEL(8002EC44):
    PSX_BLOCK(8002EC44, 2);
    j(ctx);
    move(ctx, V0, S1);
    PSX_GOTO(8002EC78);
// Failure: a line unless the debug level is 0, the callback back, 0.
PSX_LABEL(8002EC4C):
    PSX_BLOCK(8002EC4C, 3);
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EC6C, 0x8002EC58u);
    }
PSX_LABEL(8002EC58):
    PSX_BLOCK(8002EC58, 4);
    li32(ctx, A0, 0x8007B2A4u);
    jal(ctx, 0x8002EC64u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002EC6C):
    PSX_BLOCK(8002EC6C, 2);
    jal(ctx, 0x8002EC6Cu);
    move(ctx, A0, S6);
    PSX_CALL(kSetSync);
PSX_LABEL(8002EC74):
    PSX_BLOCK(8002EC74, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(8002EC78):
    PSX_BLOCK(8002EC78, 12);
    lw(ctx, RA, SP, 0x3C);
    lw(ctx, S6, SP, 0x38);
    lw(ctx, S5, SP, 0x34);
    lw(ctx, S4, SP, 0x30);
    lw(ctx, S3, SP, 0x2C);
    lw(ctx, S2, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);
        PSX_JUMP_TO(t);
    }
}

// Initialisation: up to five attempts; on success the default routines.
PSX_GAME_ALIAS_BODY(8002ECA8, 8002ECA8, 0x90) {
    PSX_GAME_ALIAS_ENTRY(8002ECA8);
    PSX_GAME_ALIAS_ENTRY(8002ED28);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002ECB8);
        PSX_RESUME_AT(8002ECC0);
        PSX_RESUME_AT(8002ECCC);
        PSX_RESUME_AT(8002ECDC);
        PSX_RESUME_AT(8002ECE4);
        PSX_RESUME_AT(8002ED14);
        PSX_RESUME_AT(8002ED24);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002ECA8);
        PSX_BODY_ENTRY_AT(8002ED28);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002ECA8):
    PSX_BLOCK(8002ECA8, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002ECACu, S0, SP, 0x10);
    sw(ctx, 0x8002ECB0u, RA, SP, 0x14);
    addiu(ctx, S0, ZERO, 4);
PSX_LABEL(8002ECB8):
    PSX_BLOCK(8002ECB8, 2);
    jal(ctx, 0x8002ECB8u);                          // one attempt
    nop(ctx);
    PSX_CALL(0x8002ED38u);
PSX_LABEL(8002ECC0):
    PSX_BLOCK(8002ECC0, 3);
    addiu(ctx, V1, ZERO, 1);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8002ECE4, 0x8002ECCCu);
    }
PSX_LABEL(8002ECCC):
    PSX_BLOCK(8002ECCC, 4);
    addiu(ctx, S0, S0, -1);
    addiu(ctx, V0, ZERO, -1);
    {
        const bool t = bne(ctx, S0, V0);            // five attempts at most
        nop(ctx);
        PSX_BRANCH(t, 8002ECB8, 0x8002ECDCu);
    }
PSX_LABEL(8002ECDC):
    PSX_BLOCK(8002ECDC, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(8002ED14);
PSX_LABEL(8002ECE4):
    PSX_BLOCK(8002ECE4, 12);
    li32(ctx, V0, 0x8002ED74u);
    sw_abs(ctx, 0x8002ECECu, V0, kCdSyncCb);
    li32(ctx, V0, 0x8002ED9Cu);
    sw_abs(ctx, 0x8002ECF8u, V0, kCdReadyCb);
    li32(ctx, V0, 0x8002EDC4u);
    sw_abs(ctx, 0x8002ED04u, V0, 0x80079740u);
    sw_abs(ctx, 0x8002ED0Cu, ZERO, 0x80079744u);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(8002ED28);
PSX_LABEL(8002ED14):
    PSX_BLOCK(8002ED14, 4);
    li32(ctx, A0, 0x8007B2B8u);
    jal(ctx, 0x8002ED1Cu);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002ED24):
    PSX_BLOCK(8002ED24, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(8002ED28):
    PSX_BLOCK(8002ED28, 4);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// One attempt: the hardware start, then the volume start; 1 when both give 0.
PSX_GAME_ROUTINE(8002ED38, 0x3C) {
    PSX_GAME_ENTRY(8002ED38) {
        PSX_RESUME_AT(8002ED48);
        PSX_RESUME_AT(8002ED50);
        PSX_RESUME_AT(8002ED58);
        PSX_RESUME_AT(8002ED60);
        PSX_RESUME_DEFAULT(8002ED38);
    }
    PSX_BLOCK(8002ED38, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002ED3Cu, RA, SP, 0x10);
    jal(ctx, 0x8002ED40u);
    nop(ctx);
    PSX_CALL(0x800317D8u);
PSX_LABEL(8002ED48):
    PSX_BLOCK(8002ED48, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 8002ED60, 0x8002ED50u);
    }
PSX_LABEL(8002ED50):
    PSX_BLOCK(8002ED50, 2);
    jal(ctx, 0x8002ED50u);
    nop(ctx);
    PSX_CALL(0x8003169Cu);
PSX_LABEL(8002ED58):
    PSX_BLOCK(8002ED58, 2);
    sltiu(ctx, V0, V0, 1);
    nop(ctx);
PSX_LABEL(8002ED60):
    PSX_BLOCK(8002ED60, 3);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
