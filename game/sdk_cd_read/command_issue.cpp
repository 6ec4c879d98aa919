// The three command issue routines: up to four tries, each holding the sync
// callback off, querying the status first while the lid bit is set (not for
// 01h itself), sending the position with 02h first for a command the position
// table marks when parameters are given, then the command with the kept
// callback back. 1 = success, 0 = failure; the callback word holds its entry
// value on every return.
//   func_80031E08: the command waits for its first response;
//   func_80031F44: the command is only written (no result buffer);
//   func_80032078: as the first, then the completion wait must return 2.
// Frame 0x38: s0-s7, fp, ra at sp+0x10..0x34; s0 = command, s1 = parameters,
// s2 = result buffer, s3 = tries left, s4 = position table entry address,
// s5 = the kept sync callback.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kCdPosTable = 0x80079B20u, kCdHub = 0x80031134u, kCdCmdWait = 0x80030BECu;
}

PSX_GAME_ALIAS_BODY(80031E08, 80031E08, 0x13C) {
    PSX_GAME_ALIAS_ENTRY(80031E08);
    PSX_GAME_ALIAS_ENTRY(80031E30);
    PSX_GAME_ALIAS_ENTRY(80031E50);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80031E64);
        PSX_RESUME_AT(80031E74);
        PSX_RESUME_AT(80031E8C);
        PSX_RESUME_AT(80031E94);
        PSX_RESUME_AT(80031EA0);
        PSX_RESUME_AT(80031EB8);
        PSX_RESUME_AT(80031EC0);
        PSX_RESUME_AT(80031EE0);
        PSX_RESUME_AT(80031EE8);
        PSX_RESUME_AT(80031EF8);
        PSX_RESUME_AT(80031F00);
        PSX_RESUME_AT(80031F08);
        PSX_RESUME_AT(80031F10);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031E08);
        PSX_BODY_ENTRY_AT(80031E30);
        PSX_BODY_ENTRY_AT(80031E50);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031E08):
    PSX_BLOCK(80031E08, 20);
    addiu(ctx, SP, SP, -0x38);
    sw(ctx, 0x80031E0Cu, S0, SP, 0x10);
    sw(ctx, 0x80031E10u, S1, SP, 0x14);
    sw(ctx, 0x80031E14u, S2, SP, 0x18);
    sw(ctx, 0x80031E18u, S3, SP, 0x1C);
    sw(ctx, 0x80031E1Cu, S4, SP, 0x20);
    sw(ctx, 0x80031E20u, S5, SP, 0x24);
    sw(ctx, 0x80031E24u, S6, SP, 0x28);
    sw(ctx, 0x80031E28u, S7, SP, 0x2C);
    sw(ctx, 0x80031E2Cu, FP, SP, 0x30);
    sw(ctx, 0x80031E30u, RA, SP, 0x34);
    andi(ctx, S0, A0, 0xFF);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    addiu(ctx, S3, ZERO, 3);                        // at most four tries
PSX_LABEL(80031E30):
    PSX_BLOCK(80031E30, 8);
    sll(ctx, T0, S0, 2);                            // the position table entry
    li32(ctx, S4, kCdPosTable);
    addu(ctx, S4, S4, T0);
    lw_abs(ctx, S5, kCdSyncCb);                     // the callback kept
PSX_LABEL(80031E50):
    PSX_BLOCK(80031E50, 6);
    sw_abs(ctx, 0x80031E50u, ZERO, kCdSyncCb);        // held off for the preliminary commands
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, S0, V0);            // 01h needs no status query first
        nop(ctx);
        PSX_BRANCH(t, 80031E8C, 0x80031E64u);
    }
PSX_LABEL(80031E64):
    PSX_BLOCK(80031E64, 4);
    lbu_abs(ctx, V0, kCdStatus);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);          // the lid is closed
        nop(ctx);
        PSX_BRANCH(t, 80031E8C, 0x80031E74u);
    }
PSX_LABEL(80031E74):
    PSX_BLOCK(80031E74, 6);
    addiu(ctx, A0, ZERO, 1);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80031E84u);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80031E8C):
    PSX_BLOCK(80031E8C, 2);
    {
        const bool t = beq(ctx, S1, ZERO);          // no parameters: no position
        nop(ctx);
        PSX_BRANCH(t, 80031EC0, 0x80031E94u);
    }
PSX_LABEL(80031E94):
    PSX_BLOCK(80031E94, 3);
    lw(ctx, V0, S4, 0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031EC0, 0x80031EA0u);
    }
PSX_LABEL(80031EA0):
    PSX_BLOCK(80031EA0, 6);
    addiu(ctx, A0, ZERO, 2);                        // the position first
    move(ctx, A1, S1);
    move(ctx, A2, S2);
    jal(ctx, 0x80031EB0u);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80031EB8):
    PSX_BLOCK(80031EB8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // a failed position fails the try
        nop(ctx);
        PSX_BRANCH(t, 80031EE8, 0x80031EC0u);
    }
PSX_LABEL(80031EC0):
    PSX_BLOCK(80031EC0, 8);
    sw_abs(ctx, 0x80031EC0u, S5, kCdSyncCb);          // the callback back for the command itself
    move(ctx, A0, S0);
    move(ctx, A1, S1);
    move(ctx, A2, S2);
    jal(ctx, 0x80031ED8u);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80031EE0):
    PSX_BLOCK(80031EE0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // accepted
        nop(ctx);
        PSX_BRANCH(t, 80031F00, 0x80031EE8u);
    }
PSX_LABEL(80031EE8):
    PSX_BLOCK(80031EE8, 4);
    addiu(ctx, S3, S3, -1);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, S3, T0);            // the fourth try failed
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80031F08, 0x80031EF8u);
    }
PSX_LABEL(80031EF8):
    PSX_BLOCK(80031EF8, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80031E50);
PSX_LABEL(80031F00):
    PSX_BLOCK(80031F00, 4);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(80031F10);
PSX_LABEL(80031F08):
    PSX_BLOCK(80031F08, 2);
    sw_abs(ctx, 0x80031F08u, S5, kCdSyncCb);
PSX_LABEL(80031F10):
    PSX_BLOCK(80031F10, 12);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S5, SP, 0x24);
    lw(ctx, S6, SP, 0x28);
    lw(ctx, S7, SP, 0x2C);
    lw(ctx, FP, SP, 0x30);
    lw(ctx, RA, SP, 0x34);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ALIAS_BODY(80031F44, 80031F44, 0x134) {
    PSX_GAME_ALIAS_ENTRY(80031F44);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80031F8C);
        PSX_RESUME_AT(80031FA0);
        PSX_RESUME_AT(80031FB0);
        PSX_RESUME_AT(80031FC8);
        PSX_RESUME_AT(80031FD0);
        PSX_RESUME_AT(80031FDC);
        PSX_RESUME_AT(80031FF4);
        PSX_RESUME_AT(80031FFC);
        PSX_RESUME_AT(8003201C);
        PSX_RESUME_AT(80032024);
        PSX_RESUME_AT(80032034);
        PSX_RESUME_AT(8003203C);
        PSX_RESUME_AT(80032044);
        PSX_RESUME_AT(8003204C);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031F44);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031F44):
    PSX_BLOCK(80031F44, 20);
    addiu(ctx, SP, SP, -0x38);
    sw(ctx, 0x80031F48u, S0, SP, 0x10);
    sw(ctx, 0x80031F4Cu, S1, SP, 0x14);
    sw(ctx, 0x80031F50u, S2, SP, 0x18);
    sw(ctx, 0x80031F54u, S3, SP, 0x1C);
    sw(ctx, 0x80031F58u, S4, SP, 0x20);
    sw(ctx, 0x80031F5Cu, S5, SP, 0x24);
    sw(ctx, 0x80031F60u, S6, SP, 0x28);
    sw(ctx, 0x80031F64u, S7, SP, 0x2C);
    sw(ctx, 0x80031F68u, FP, SP, 0x30);
    sw(ctx, 0x80031F6Cu, RA, SP, 0x34);
    andi(ctx, S0, A0, 0xFF);
    move(ctx, S1, A1);
    move(ctx, S2, ZERO);                            // no result buffer
    addiu(ctx, S3, ZERO, 3);                        // at most four tries
    sll(ctx, T0, S0, 2);                            // the position table entry
    li32(ctx, S4, kCdPosTable);
    addu(ctx, S4, S4, T0);
    lw_abs(ctx, S5, kCdSyncCb);                     // the callback kept
PSX_LABEL(80031F8C):
    PSX_BLOCK(80031F8C, 6);
    sw_abs(ctx, 0x80031F8Cu, ZERO, kCdSyncCb);        // held off for the preliminary commands
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, S0, V0);            // 01h needs no status query first
        nop(ctx);
        PSX_BRANCH(t, 80031FC8, 0x80031FA0u);
    }
PSX_LABEL(80031FA0):
    PSX_BLOCK(80031FA0, 4);
    lbu_abs(ctx, V0, kCdStatus);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);          // the lid is closed
        nop(ctx);
        PSX_BRANCH(t, 80031FC8, 0x80031FB0u);
    }
PSX_LABEL(80031FB0):
    PSX_BLOCK(80031FB0, 6);
    addiu(ctx, A0, ZERO, 1);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80031FC0u);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80031FC8):
    PSX_BLOCK(80031FC8, 2);
    {
        const bool t = beq(ctx, S1, ZERO);          // no parameters: no position
        nop(ctx);
        PSX_BRANCH(t, 80031FFC, 0x80031FD0u);
    }
PSX_LABEL(80031FD0):
    PSX_BLOCK(80031FD0, 3);
    lw(ctx, V0, S4, 0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031FFC, 0x80031FDCu);
    }
PSX_LABEL(80031FDC):
    PSX_BLOCK(80031FDC, 6);
    addiu(ctx, A0, ZERO, 2);                        // the position first
    move(ctx, A1, S1);
    move(ctx, A2, S2);
    jal(ctx, 0x80031FECu);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80031FF4):
    PSX_BLOCK(80031FF4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // a failed position fails the try
        nop(ctx);
        PSX_BRANCH(t, 80032024, 0x80031FFCu);
    }
PSX_LABEL(80031FFC):
    PSX_BLOCK(80031FFC, 8);
    sw_abs(ctx, 0x80031FFCu, S5, kCdSyncCb);          // the callback back for the command itself
    move(ctx, A0, S0);
    move(ctx, A1, S1);
    move(ctx, A2, S2);
    jal(ctx, 0x80032014u);
    addiu(ctx, A3, ZERO, 1);                        // no wait
    PSX_CALL(kCdHub);
PSX_LABEL(8003201C):
    PSX_BLOCK(8003201C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // accepted
        nop(ctx);
        PSX_BRANCH(t, 8003203C, 0x80032024u);
    }
PSX_LABEL(80032024):
    PSX_BLOCK(80032024, 4);
    addiu(ctx, S3, S3, -1);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, S3, T0);            // the fourth try failed
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80032044, 0x80032034u);
    }
PSX_LABEL(80032034):
    PSX_BLOCK(80032034, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80031F8C);
PSX_LABEL(8003203C):
    PSX_BLOCK(8003203C, 4);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(8003204C);
PSX_LABEL(80032044):
    PSX_BLOCK(80032044, 2);
    sw_abs(ctx, 0x80032044u, S5, kCdSyncCb);
PSX_LABEL(8003204C):
    PSX_BLOCK(8003204C, 12);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S5, SP, 0x24);
    lw(ctx, S6, SP, 0x28);
    lw(ctx, S7, SP, 0x2C);
    lw(ctx, FP, SP, 0x30);
    lw(ctx, RA, SP, 0x34);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ALIAS_BODY(80032078, 80032078, 0x150) {
    PSX_GAME_ALIAS_ENTRY(80032078);
    PSX_GAME_ALIAS_ENTRY(800320D8);
    PSX_GAME_ALIAS_ENTRY(80032134);
    PSX_GAME_ALIAS_ENTRY(8003213C);
    PSX_GAME_ALIAS_ENTRY(80032160);
    PSX_GAME_ALIAS_ENTRY(80032174);
    PSX_GAME_ALIAS_ENTRY(80032130);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800320EC);
        PSX_RESUME_AT(800320FC);
        PSX_RESUME_AT(80032110);
        PSX_RESUME_AT(80032118);
        PSX_RESUME_AT(80032124);
        PSX_RESUME_AT(80032158);
        PSX_RESUME_AT(80032170);
        PSX_RESUME_AT(80032184);
        PSX_RESUME_AT(8003218C);
        PSX_RESUME_AT(80032194);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032078);
        PSX_BODY_ENTRY_AT(800320D8);
        PSX_BODY_ENTRY_AT(80032134);
        PSX_BODY_ENTRY_AT(8003213C);
        PSX_BODY_ENTRY_AT(80032160);
        PSX_BODY_ENTRY_AT(80032174);
        PSX_BODY_ENTRY_AT(80032130);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032078):
    PSX_BLOCK(80032078, 20);
    addiu(ctx, SP, SP, -0x38);
    sw(ctx, 0x8003207Cu, S0, SP, 0x10);
    sw(ctx, 0x80032080u, S1, SP, 0x14);
    sw(ctx, 0x80032084u, S2, SP, 0x18);
    sw(ctx, 0x80032088u, S3, SP, 0x1C);
    sw(ctx, 0x8003208Cu, S4, SP, 0x20);
    sw(ctx, 0x80032090u, S5, SP, 0x24);
    sw(ctx, 0x80032094u, S6, SP, 0x28);
    sw(ctx, 0x80032098u, S7, SP, 0x2C);
    sw(ctx, 0x8003209Cu, FP, SP, 0x30);
    sw(ctx, 0x800320A0u, RA, SP, 0x34);
    andi(ctx, S0, A0, 0xFF);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    addiu(ctx, S3, ZERO, 3);                        // at most four tries
    sll(ctx, T0, S0, 2);                            // the position table entry
    li32(ctx, S4, kCdPosTable);
    addu(ctx, S4, S4, T0);
    lw_abs(ctx, S5, kCdSyncCb);                     // the callback kept
PSX_LABEL(800320D8):
    PSX_BLOCK(800320D8, 6);
    sw_abs(ctx, 0x800320D8u, ZERO, kCdSyncCb);        // held off for the preliminary commands
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, S0, V0);            // 01h needs no status query first
        nop(ctx);
        PSX_BRANCH(t, 80032110, 0x800320ECu);
    }
PSX_LABEL(800320EC):
    PSX_BLOCK(800320EC, 4);
    lbu_abs(ctx, V0, kCdStatus);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);          // the lid is closed
        nop(ctx);
        PSX_BRANCH(t, 80032110, 0x800320FCu);
    }
PSX_LABEL(800320FC):
    PSX_BLOCK(800320FC, 6);
    addiu(ctx, A0, ZERO, 1);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80032108u);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80032110):
    PSX_BLOCK(80032110, 2);
    {
        const bool t = beq(ctx, S1, ZERO);          // no parameters: no position
        nop(ctx);
        PSX_BRANCH(t, 8003213C, 0x80032118u);
    }
PSX_LABEL(80032118):
    PSX_BLOCK(80032118, 3);
    lw(ctx, V0, S4, 0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003213C, 0x80032124u);
    }
PSX_LABEL(80032124):
    PSX_BLOCK(80032124, 6);
    addiu(ctx, A0, ZERO, 2);                        // the position first
    move(ctx, A1, S1);
    move(ctx, A2, S2);
    jal(ctx, 0x8003212Cu);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80032134):
    PSX_BLOCK(80032134, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // a failed position fails the try
        nop(ctx);
        PSX_BRANCH(t, 80032160, 0x8003213Cu);
    }
PSX_LABEL(8003213C):
    PSX_BLOCK(8003213C, 8);
    sw_abs(ctx, 0x8003213Cu, S5, kCdSyncCb);          // the callback back for the command itself
    move(ctx, A0, S0);
    move(ctx, A1, S1);
    move(ctx, A2, S2);
    jal(ctx, 0x80032150u);
    move(ctx, A3, ZERO);
    PSX_CALL(kCdHub);
PSX_LABEL(80032158):
    PSX_BLOCK(80032158, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // accepted
        nop(ctx);
        PSX_BRANCH(t, 80032174, 0x80032160u);
    }
PSX_LABEL(80032160):
    PSX_BLOCK(80032160, 4);
    addiu(ctx, S3, S3, -1);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, S3, T0);            // the fourth try failed
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 8003218C, 0x80032170u);
    }
PSX_LABEL(80032170):
    PSX_BLOCK(80032170, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800320D8);
PSX_LABEL(80032174):
    PSX_BLOCK(80032174, 4);
    move(ctx, A0, ZERO);
    jal(ctx, 0x8003217Cu);
    move(ctx, A1, S2);
    PSX_CALL(kCdCmdWait);
PSX_LABEL(80032184):
    PSX_BLOCK(80032184, 2);
    xori(ctx, V0, V0, 2);                           // 1 when the wait returned 2
    sltiu(ctx, V0, V0, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032194);
PSX_LABEL(8003218C):
    PSX_BLOCK(8003218C, 2);
    sw_abs(ctx, 0x8003218Cu, S5, kCdSyncCb);
PSX_LABEL(80032194):
    PSX_BLOCK(80032194, 12);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S5, SP, 0x24);
    lw(ctx, S6, SP, 0x28);
    lw(ctx, S7, SP, 0x2C);
    lw(ctx, FP, SP, 0x30);
    lw(ctx, RA, SP, 0x34);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x80032134.
PSX_LABEL(80032130):
    PSX_BLOCK(80032130, 1);
    move(ctx, A3, ZERO);
    goto L_80032134;
}
