// The CD library's interrupt switch: services one pending interrupt of the
// CD-ROM controller (type read until stable, response drained into an 8-byte
// buffer, acknowledge, drive status recorded) and files it by type in the
// sync or ready state and result; v0 bit 2 = a sync event, bit 4 = a ready
// event, 0 = nothing pending or a type it does not serve.
// Frame 48: type byte at sp+16, response at sp+24..31, s0 at sp+32, s1 at
// sp+36, ra at sp+40; s0 = response bytes read, s1 = error bits.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80030688, 80030688, 0x564) {
    PSX_GAME_ALIAS_ENTRY(80030688);
    PSX_GAME_ALIAS_ENTRY(80030704);
    PSX_GAME_ALIAS_ENTRY(80030740);
    PSX_GAME_ALIAS_ENTRY(80030790);
    PSX_GAME_ALIAS_ENTRY(800307C0);
    PSX_GAME_ALIAS_ENTRY(800307D8);
    PSX_GAME_ALIAS_ENTRY(80030810);
    PSX_GAME_ALIAS_ENTRY(8003081C);
    PSX_GAME_ALIAS_ENTRY(8003083C);
    PSX_GAME_ALIAS_ENTRY(800308BC);
    PSX_GAME_ALIAS_ENTRY(800308EC);
    PSX_GAME_ALIAS_ENTRY(800308F4);
    PSX_GAME_ALIAS_ENTRY(80030938);
    PSX_GAME_ALIAS_ENTRY(80030984);
    PSX_GAME_ALIAS_ENTRY(800309EC);
    PSX_GAME_ALIAS_ENTRY(800309F4);
    PSX_GAME_ALIAS_ENTRY(800309F8);
    PSX_GAME_ALIAS_ENTRY(80030A38);
    PSX_GAME_ALIAS_ENTRY(80030A40);
    PSX_GAME_ALIAS_ENTRY(80030A4C);
    PSX_GAME_ALIAS_ENTRY(80030A58);
    PSX_GAME_ALIAS_ENTRY(80030A74);
    PSX_GAME_ALIAS_ENTRY(80030AB8);
    PSX_GAME_ALIAS_ENTRY(80030B38);
    PSX_GAME_ALIAS_ENTRY(80030BB8);
    PSX_GAME_ALIAS_ENTRY(80030BD4);
    PSX_GAME_ALIAS_ENTRY(80030BD8);
    PSX_GAME_ALIAS_ENTRY(80030BE0);
    PSX_GAME_ALIAS_ENTRY(800308B0);
    PSX_GAME_ALIAS_ENTRY(800308F0);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800306D4);
        PSX_RESUME_AT(800306EC);
        PSX_RESUME_AT(80030724);
        PSX_RESUME_AT(80030770);
        PSX_RESUME_AT(8003077C);
        PSX_RESUME_AT(800307E4);
        PSX_RESUME_AT(800307F0);
        PSX_RESUME_AT(80030804);
        PSX_RESUME_AT(80030870);
        PSX_RESUME_AT(80030888);
        PSX_RESUME_AT(800308D4);
        PSX_RESUME_AT(8003095C);
        PSX_RESUME_AT(80030A68);
        PSX_RESUME_AT(80030BC4);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80030688);
        PSX_BODY_ENTRY_AT(80030704);
        PSX_BODY_ENTRY_AT(80030740);
        PSX_BODY_ENTRY_AT(80030790);
        PSX_BODY_ENTRY_AT(800307C0);
        PSX_BODY_ENTRY_AT(800307D8);
        PSX_BODY_ENTRY_AT(80030810);
        PSX_BODY_ENTRY_AT(8003081C);
        PSX_BODY_ENTRY_AT(8003083C);
        PSX_BODY_ENTRY_AT(800308BC);
        PSX_BODY_ENTRY_AT(800308EC);
        PSX_BODY_ENTRY_AT(800308F4);
        PSX_BODY_ENTRY_AT(80030938);
        PSX_BODY_ENTRY_AT(80030984);
        PSX_BODY_ENTRY_AT(800309EC);
        PSX_BODY_ENTRY_AT(800309F4);
        PSX_BODY_ENTRY_AT(800309F8);
        PSX_BODY_ENTRY_AT(80030A38);
        PSX_BODY_ENTRY_AT(80030A40);
        PSX_BODY_ENTRY_AT(80030A4C);
        PSX_BODY_ENTRY_AT(80030A58);
        PSX_BODY_ENTRY_AT(80030A74);
        PSX_BODY_ENTRY_AT(80030AB8);
        PSX_BODY_ENTRY_AT(80030B38);
        PSX_BODY_ENTRY_AT(80030BB8);
        PSX_BODY_ENTRY_AT(80030BD4);
        PSX_BODY_ENTRY_AT(80030BD8);
        PSX_BODY_ENTRY_AT(80030BE0);
        PSX_BODY_ENTRY_AT(800308B0);
        PSX_BODY_ENTRY_AT(800308F0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80030688):
    PSX_BLOCK(80030688, 19);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x8003068Cu, RA, SP, 0x28);
    sw(ctx, 0x80030690u, S1, SP, 0x24);
    sw(ctx, 0x80030694u, S0, SP, 0x20);
    addiu(ctx, V0, ZERO, 1);
    cd_out(ctx, 0x800306A0u, kCdIndexPtr, V0);      // index 1
    cd_in(ctx, V0, kCdReg3Ptr);                     // interrupt flags
    andi(ctx, V0, V0, 7);
    sb(ctx, 0x800306B8u, V0, SP, 0x10);             // the type byte
    {
        const bool t = beq(ctx, V0, ZERO);          // nothing pending: v0 = 0
        move(ctx, S1, ZERO);
        PSX_BRANCH(t, 80030BD8, 0x800306D4u);
    }
PSX_LABEL(800306D4):
    PSX_BLOCK(800306D4, 6);
    cd_in(ctx, V0, kCdReg3Ptr);                     // the type again until two reads agree
    andi(ctx, V0, V0, 7);
    lbu(ctx, V1, SP, 0x10);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80030704, 0x800306ECu);
    }
PSX_LABEL(800306EC):
    PSX_BLOCK(800306EC, 5);
    cd_in(ctx, V0, kCdReg3Ptr);
    andi(ctx, V0, V0, 7);
    sb(ctx, 0x800306F8u, V0, SP, 0x10);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800306D4);
PSX_LABEL(80030704):
    PSX_BLOCK(80030704, 8);
    move(ctx, S0, ZERO);
PSX_LABEL(80030724):
    PSX_BLOCK(80030724, 7);
    cd_in(ctx, V0, kCdIndexPtr);                    // response byte waiting?
    andi(ctx, V0, V0, 0x20);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030770, 0x80030740u);
    }
PSX_LABEL(80030740):
    PSX_BLOCK(80030740, 10);
    cd_in(ctx, V0, kCdReg1Ptr);
    addiu(ctx, V1, SP, 0x18);
    addu(ctx, V1, V1, S0);
    sb(ctx, 0x80030754u, V0, V1, 0);
    addiu(ctx, S0, S0, 1);
    slti(ctx, V0, S0, 8);
    {
        const bool t = bne(ctx, V0, ZERO);          // at most 8 bytes
        nop(ctx);
        PSX_BRANCH(t, 80030724, 0x80030770u);
    }
PSX_LABEL(80030770):
    PSX_BLOCK(80030770, 3);
    move(ctx, T0, S0);
    slti(ctx, V0, T0, 8);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030790, 0x8003077Cu);
    }
PSX_LABEL(8003077C):
    PSX_BLOCK(8003077C, 5);
    addiu(ctx, V1, SP, 0x18);                       // zero fill to 8 bytes
    addu(ctx, V1, V1, T0);
    sb(ctx, 0x80030784u, ZERO, V1, 0);
    addiu(ctx, T0, T0, 1);
    slti(ctx, V0, T0, 8);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003077C, 0x80030790u);
    }
PSX_LABEL(80030790):
    PSX_BLOCK(80030790, 12);
    addiu(ctx, V0, ZERO, 1);                        // acknowledge: index 1, 7 to 3, 7 to 2
    cd_out(ctx, 0x80030798u, kCdIndexPtr, V0);
    addiu(ctx, V0, ZERO, 7);
    cd_out(ctx, 0x800307A4u, kCdReg3Ptr, V0);
    cd_out(ctx, 0x800307ACu, kCdReg2Ptr, V0);
    lbu(ctx, V0, SP, 0x10);
    addiu(ctx, V1, ZERO, 3);
    {
        const bool t = bne(ctx, V0, V1);            // not an acknowledge: record
        nop(ctx);
        PSX_BRANCH(t, 800307D8, 0x800307C0u);
    }
PSX_LABEL(800307C0):
    PSX_BLOCK(800307C0, 6);
    lbu_abs(ctx, V0, kCdLastCmd);
    table_word(ctx, V0, kCdStatusTable, V0);
    {
        const bool t = beq(ctx, V0, ZERO);          // an acknowledge without status
        nop(ctx);
        PSX_BRANCH(t, 80030810, 0x800307D8u);
    }
PSX_LABEL(800307D8):
    PSX_BLOCK(800307D8, 6);
    lw_abs(ctx, V1, kCdStatus);
    andi(ctx, V1, V1, 0x10);
    {
        const bool t = bne(ctx, V1, ZERO);          // the shell was open already
        nop(ctx);
        PSX_BRANCH(t, 80030804, 0x800307E4u);
    }
PSX_LABEL(800307E4):
    PSX_BLOCK(800307E4, 3);
    lbu(ctx, V0, SP, 0x18);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030804, 0x800307F0u);
    }
PSX_LABEL(800307F0):
    PSX_BLOCK(800307F0, 5);
    lw_abs(ctx, V0, kCdShellCount);                 // one more shell opening
    addiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x80030800u, V0, kCdShellCount);
PSX_LABEL(80030804):
    PSX_BLOCK(80030804, 3);
    lbu(ctx, V0, SP, 0x18);
    andi(ctx, S1, V0, 0x1D);                        // error bits
    sw_abs(ctx, 0x8003080Cu, V0, kCdStatus);
    lbu(ctx, V1, SP, 0x19);
    sw_abs(ctx, 0x80030810u, V1, kCdSecond);
PSX_LABEL(80030810):
    PSX_BLOCK(80030810, 3);
    lbu(ctx, V0, SP, 0x10);
    addiu(ctx, V1, ZERO, 5);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800308BC, 0x8003081Cu);
    }
PSX_LABEL(8003081C):
    PSX_BLOCK(8003081C, 8);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 3);
    {
        const bool t = bne(ctx, V0, ZERO);          // error lines from level 3 on
        nop(ctx);
        PSX_BRANCH(t, 800308BC, 0x8003083Cu);
    }
PSX_LABEL(8003083C):
    PSX_BLOCK(8003083C, 4);
    li32(ctx, A0, 0x8007B650u);
    jal(ctx, 0x80030868u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80030870):
    PSX_BLOCK(80030870, 6);
    lw_abs(ctx, V0, kCdDebug);                      // read again
    slti(ctx, V0, V0, 3);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800308BC, 0x80030888u);
    }
PSX_LABEL(80030888):
    PSX_BLOCK(80030888, 10);
    lbu_abs(ctx, V0, kCdLastCmd);
    table_word(ctx, A1, kCdNames, V0);
    lw_abs(ctx, A2, kCdStatus);
    lw_abs(ctx, A3, kCdSecond);
    PSX_LABEL(800308B0):
    PSX_BLOCK(800308B0, 3);
    li32(ctx, A0, 0x8007B65Cu);
    jal(ctx, 0x800308B4u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(800308BC):
    PSX_BLOCK(800308BC, 6);
    lbu(ctx, V0, SP, 0x10);                         // dispatch by type
    addiu(ctx, V0, V0, -1);
    sltiu(ctx, V1, V0, 5);
    {
        const bool t = beq(ctx, V1, ZERO);          // 0, 6, 7: the default path
        nop(ctx);
        PSX_BRANCH(t, 80030BB8, 0x800308D4u);
    }
PSX_LABEL(800308D4):
    PSX_BLOCK(800308D4, 6);
    table_word(ctx, V0, 0x8007B698u, V0);           // the type jump table
    {
        const u32 t = jr(ctx, V0);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
// Acknowledge.
PSX_LABEL(800308EC):
    PSX_BLOCK(800308EC, 2);
    {
        const bool t = beq(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030938, 0x800308F4u);
    }
PSX_LABEL(800308F4):
    PSX_BLOCK(800308F4, 17);
    addiu(ctx, V0, ZERO, 5);                        // error: sync state 5
    sb_abs(ctx, 0x800308F8u, V0, kCdSyncState);
    copy8_to(ctx, 0x80030910u, 0x18, kCdSyncResult);
    j(ctx);
    addiu(ctx, V0, ZERO, 2);
    PSX_GOTO(80030BD8);
PSX_LABEL(80030938):
    PSX_BLOCK(80030938, 10);
    lbu_abs(ctx, V0, kCdLastCmd);
    table_word(ctx, V0, kCdSecondIrq, V0);
    {
        const bool t = beq(ctx, V0, ZERO);          // no completion follows
        nop(ctx);
        PSX_BRANCH(t, 80030984, 0x8003095Cu);
    }
PSX_LABEL(8003095C):
    PSX_BLOCK(8003095C, 8);
    addiu(ctx, V0, ZERO, 3);
    sb_abs(ctx, 0x80030960u, V0, kCdSyncState);
    copy8_to(ctx, 0x80030968u, 0x18, kCdSyncResult);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(80030BD8);
PSX_LABEL(80030984):
    PSX_BLOCK(80030984, 8);
    addiu(ctx, V0, ZERO, 2);
    sb_abs(ctx, 0x80030988u, V0, kCdSyncState);
    copy8_to(ctx, 0x80030990u, 0x18, kCdSyncResult);
    j(ctx);
    addiu(ctx, V0, ZERO, 2);
    PSX_GOTO(80030BD8);
// Complete.
PSX_LABEL(800309EC):
    PSX_BLOCK(800309EC, 2);
    {
        const bool t = beq(ctx, S1, ZERO);
        addiu(ctx, V1, ZERO, 2);
        PSX_BRANCH(t, 800309F8, 0x800309F4u);
    }
PSX_LABEL(800309F4):
    PSX_BLOCK(800309F4, 1);
    addiu(ctx, V1, ZERO, 5);
PSX_LABEL(800309F8):
    PSX_BLOCK(800309F8, 8);
    sb_abs(ctx, 0x800309F8u, V1, kCdSyncState);
    copy8_to(ctx, 0x80030A00u, 0x18, kCdSyncResult);
    j(ctx);
    addiu(ctx, V0, ZERO, 2);
    PSX_GOTO(80030BD8);
// Data ready.
PSX_LABEL(80030A38):
    PSX_BLOCK(80030A38, 2);
    {
        const bool t = beq(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030A58, 0x80030A40u);
    }
PSX_LABEL(80030A40):
    PSX_BLOCK(80030A40, 2);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = bne(ctx, S0, V0);            // a one-byte response keeps no error
        nop(ctx);
        PSX_BRANCH(t, 80030A58, 0x80030A4Cu);
    }
PSX_LABEL(80030A4C):
    PSX_BLOCK(80030A4C, 1);
    move(ctx, S1, ZERO);
PSX_LABEL(80030A58):
    PSX_BLOCK(80030A58, 4);
    {
        const bool t = beq(ctx, S1, ZERO);
        addiu(ctx, V1, ZERO, 1);
        PSX_BRANCH(t, 80030A74, 0x80030A68u);
    }
PSX_LABEL(80030A68):
    PSX_BLOCK(80030A68, 1);
    addiu(ctx, V1, ZERO, 5);
PSX_LABEL(80030A74):
    PSX_BLOCK(80030A74, 12);
    sb_abs(ctx, 0x80030A74u, V1, kCdReadyState);
    copy8_to(ctx, 0x80030A7Cu, 0x18, kCdReadyResult);
    cd_out(ctx, 0x80030A88u, kCdIndexPtr, ZERO);    // index 0, request register 0
    cd_out(ctx, 0x80030A90u, kCdReg3Ptr, ZERO);
    j(ctx);
    addiu(ctx, V0, ZERO, 4);
    PSX_GOTO(80030BD8);
// Data end.
PSX_LABEL(80030AB8):
    PSX_BLOCK(80030AB8, 11);
    addiu(ctx, V0, ZERO, 4);
    sb_abs(ctx, 0x80030AC0u, V0, kCdDataEnd);
    lbu_abs(ctx, V0, kCdDataEnd);
    sb_abs(ctx, 0x80030ACCu, V0, kCdReadyState);
    copy8_to(ctx, 0x80030AD4u, 0x18, kCdEndResult);
    copy8_to(ctx, 0x80030B00u, 0x18, kCdReadyResult);
    j(ctx);
    addiu(ctx, V0, ZERO, 4);
    PSX_GOTO(80030BD8);
// Error.
PSX_LABEL(80030B38):
    PSX_BLOCK(80030B38, 11);
    addiu(ctx, V0, ZERO, 5);
    sb_abs(ctx, 0x80030B40u, V0, kCdReadyState);
    lbu_abs(ctx, V0, kCdReadyState);
    sb_abs(ctx, 0x80030B4Cu, V0, kCdSyncState);
    copy8_to(ctx, 0x80030B54u, 0x18, kCdSyncResult);
    copy8_to(ctx, 0x80030B80u, 0x18, kCdReadyResult);
    j(ctx);
    addiu(ctx, V0, ZERO, 6);
    PSX_GOTO(80030BD8);
// Types 6 and 7: reported whatever the debug level; v0 = 0.
PSX_LABEL(80030BB8):
    PSX_BLOCK(80030BB8, 3);
    li32(ctx, A0, 0x8007B678u);
    jal(ctx, 0x80030BBCu);
    nop(ctx);
    PSX_CALL(0x80029228u);
PSX_LABEL(80030BC4):
    PSX_BLOCK(80030BC4, 4);
    li32(ctx, A0, 0x8007B68Cu);
    lbu(ctx, A1, SP, 0x10);
    jal(ctx, 0x80030BCCu);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80030BD4):
    PSX_BLOCK(80030BD4, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(80030BD8):
    PSX_BLOCK(80030BD8, 5);
    lw(ctx, RA, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    PSX_LABEL(80030BE0):
    PSX_BLOCK(80030BE0, 3);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x800308F4.
PSX_LABEL(800308F0):
    PSX_BLOCK(800308F0, 1);
    nop(ctx);
    goto L_800308F4;
}
