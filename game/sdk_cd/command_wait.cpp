// The completion wait: until the sync state reads 2 (complete) or 5 (error),
// or one look when a0 is not 0. A taken state is set back to 2 and the sync
// result copied to a1 (when not 0). Time-out after 960 vertical blanks or
// 0x3C0000 passes: banner, details, interrupt clear, -1. Inside the interrupt
// dispatcher it serves the controller itself (switch and callbacks).
// Frame 64: sp+16 fifth print argument, s0-s7 at sp+24..52, fp sp+56, ra sp+60;
// s6 = mode, s7 = destination, s2 = sync state address, s5 = ready state
// address, s3 = 2, s4 = state names, fp = command names, s0 = switch result,
// s1 = saved index.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80030BEC, 80030BEC, 0x280) {
    PSX_GAME_ALIAS_ENTRY(80030BEC);
    PSX_GAME_ALIAS_ENTRY(80030C6C);
    PSX_GAME_ALIAS_ENTRY(80030C74);
    PSX_GAME_ALIAS_ENTRY(80030D20);
    PSX_GAME_ALIAS_ENTRY(80030D24);
    PSX_GAME_ALIAS_ENTRY(80030D40);
    PSX_GAME_ALIAS_ENTRY(80030D54);
    PSX_GAME_ALIAS_ENTRY(80030DDC);
    PSX_GAME_ALIAS_ENTRY(80030E00);
    PSX_GAME_ALIAS_ENTRY(80030E34);
    PSX_GAME_ALIAS_ENTRY(80030E3C);
    PSX_GAME_ALIAS_ENTRY(80030C20);
    PSX_GAME_ALIAS_ENTRY(80030C30);
    PSX_GAME_ALIAS_ENTRY(80030CF0);
    PSX_GAME_ALIAS_ENTRY(80030D60);
    PSX_GAME_ALIAS_ENTRY(80030DE0);
    PSX_GAME_ALIAS_ENTRY(80030E60);
    PSX_GAME_ALIAS_ENTRY(80030C70);
    PSX_GAME_BODY_PIECE(80030BEC, 0x34);  // prologue
    PSX_GAME_BODY_PIECE(80030C20, 0x10);  // vertical-blank count
    PSX_GAME_BODY_PIECE(80030C30, 0x3C);  // constants and time-out record
    PSX_GAME_BODY_PIECE(80030C6C, 0x8);  // pass head
    PSX_GAME_BODY_PIECE(80030C70, 0x4);  // its delay slot
    PSX_GAME_BODY_PIECE(80030C74, 0x7C);  // time-out test, diagnostics
    PSX_GAME_BODY_PIECE(80030CF0, 0x30);  // diagnostics, reset
    PSX_GAME_BODY_PIECE(80030D20, 0x4);  // no time-out
    PSX_GAME_BODY_PIECE(80030D24, 0x1C);  // leave after a time-out
    PSX_GAME_BODY_PIECE(80030D40, 0x14);  // register index saved
    PSX_GAME_BODY_PIECE(80030D54, 0xC);  // interrupt handler call
    PSX_GAME_BODY_PIECE(80030D60, 0x7C);  // callbacks
    PSX_GAME_BODY_PIECE(80030DDC, 0x4);  // command state byte
    PSX_GAME_BODY_PIECE(80030DE0, 0x20);  // state test
    PSX_GAME_BODY_PIECE(80030E00, 0x34);  // result copy
    PSX_GAME_BODY_PIECE(80030E34, 0x8);  // mode test
    PSX_GAME_BODY_PIECE(80030E3C, 0x30);  // epilogue
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80030C28);
        PSX_RESUME_AT(80030C8C);
        PSX_RESUME_AT(80030CB8);
        PSX_RESUME_AT(80030CC4);
        PSX_RESUME_AT(80030D10);
        PSX_RESUME_AT(80030D18);
        PSX_RESUME_AT(80030D2C);
        PSX_RESUME_AT(80030D34);
        PSX_RESUME_AT(80030D5C);
        PSX_RESUME_AT(80030D68);
        PSX_RESUME_AT(80030D74);
        PSX_RESUME_AT(80030D80);
        PSX_RESUME_AT(80030D94);
        PSX_RESUME_AT(80030DA4);
        PSX_RESUME_AT(80030DB0);
        PSX_RESUME_AT(80030DC4);
        PSX_RESUME_AT(80030DCC);
        PSX_RESUME_AT(80030DE8);
        PSX_RESUME_AT(80030E0C);
        PSX_RESUME_AT(80030E30);
        PSX_RESUME_AT(80030D98);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80030BEC);
        PSX_BODY_ENTRY_AT(80030C6C);
        PSX_BODY_ENTRY_AT(80030C74);
        PSX_BODY_ENTRY_AT(80030D20);
        PSX_BODY_ENTRY_AT(80030D24);
        PSX_BODY_ENTRY_AT(80030D40);
        PSX_BODY_ENTRY_AT(80030D54);
        PSX_BODY_ENTRY_AT(80030DDC);
        PSX_BODY_ENTRY_AT(80030E00);
        PSX_BODY_ENTRY_AT(80030E34);
        PSX_BODY_ENTRY_AT(80030E3C);
        PSX_BODY_ENTRY_AT(80030C20);
        PSX_BODY_ENTRY_AT(80030C30);
        PSX_BODY_ENTRY_AT(80030CF0);
        PSX_BODY_ENTRY_AT(80030D60);
        PSX_BODY_ENTRY_AT(80030DE0);
        PSX_BODY_ENTRY_AT(80030E60);
        PSX_BODY_ENTRY_AT(80030C70);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80030BEC):
    PSX_BLOCK(80030BEC, 16);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x80030BF0u, S6, SP, 0x30);
    sw(ctx, 0x80030BF4u, S7, SP, 0x34);
    sw(ctx, 0x80030BF8u, FP, SP, 0x38);
    sw(ctx, 0x80030BFCu, RA, SP, 0x3C);
    sw(ctx, 0x80030C00u, S5, SP, 0x2C);
    sw(ctx, 0x80030C04u, S4, SP, 0x28);
    sw(ctx, 0x80030C08u, S3, SP, 0x24);
    sw(ctx, 0x80030C0Cu, S2, SP, 0x20);
    sw(ctx, 0x80030C10u, S1, SP, 0x1C);
    move(ctx, S6, A0);
    move(ctx, S7, A1);
    PSX_LABEL(80030C20):
    PSX_BLOCK(80030C20, 4);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80030C20u);
    sw(ctx, 0x80030C24u, S0, SP, 0x18);
    PSX_CALL(0x80029018u);
PSX_LABEL(80030C28):
    PSX_BLOCK(80030C28, 18);
    li32(ctx, FP, kCdNames);
    PSX_LABEL(80030C30):
    PSX_BLOCK(80030C30, 14);
    li32(ctx, S4, kCdStateNames);
    li32(ctx, S2, kCdSyncState);
    li32(ctx, S5, kCdReadyState);
    addiu(ctx, S3, ZERO, 2);
    wait_start(ctx, 0x80030C50u, 0x8007B6ACu);
PSX_LABEL(80030C6C):
    PSX_BLOCK(80030C6C, 2);
    jal(ctx, 0x80030C6Cu);                          // a pass: the vertical-blank count
    addiu(ctx, A0, ZERO, -1);
    PSX_CALL(0x80029018u);
PSX_LABEL(80030C74):
    PSX_BLOCK(80030C74, 6);
    wait_deadline_passed(ctx);
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030CB8, 0x80030C8Cu);
    }
PSX_LABEL(80030C8C):
    PSX_BLOCK(80030C8C, 8);
    wait_pass_exceeded(ctx, 0x80030C94u);
    {
        const bool t = beq(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030D20, 0x80030CB8u);
    }
PSX_LABEL(80030CB8):
    PSX_BLOCK(80030CB8, 3);
    li32(ctx, A0, kCdBanner);                       // time-out
    jal(ctx, 0x80030CBCu);
    nop(ctx);
    PSX_CALL(0x80029228u);
PSX_LABEL(80030CC4):
    PSX_BLOCK(80030CC4, 11);
    timeout_details_regs(ctx);
    // The second part of the diagnostics, a piece of its own: the ready
    // state's name at sp+16, the format.
    PSX_LABEL(80030CF0):
    PSX_BLOCK(80030CF0, 8);
    timeout_details_stack(ctx, 0x80030CF8u);
    jal(ctx, 0x80030D08u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80030D10):
    PSX_BLOCK(80030D10, 2);
    jal(ctx, 0x80030D10u);
    nop(ctx);
    PSX_CALL(0x800315C8u);
PSX_LABEL(80030D18):
    PSX_BLOCK(80030D18, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(80030D24);
PSX_LABEL(80030D20):
    PSX_BLOCK(80030D20, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(80030D24):
    PSX_BLOCK(80030D24, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // timed out: leave with -1
        nop(ctx);
        PSX_BRANCH(t, 80030E3C, 0x80030D2Cu);
    }
PSX_LABEL(80030D2C):
    PSX_BLOCK(80030D2C, 2);
    jal(ctx, 0x80030D2Cu);
    nop(ctx);
    PSX_CALL(0x800293FCu);
PSX_LABEL(80030D34):
    PSX_BLOCK(80030D34, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // not inside the dispatcher
        nop(ctx);
        PSX_BRANCH(t, 80030DDC, 0x80030D40u);
    }
PSX_LABEL(80030D40):
    PSX_BLOCK(80030D40, 5);
    cd_in(ctx, S1, kCdIndexPtr);                    // the index to restore
    andi(ctx, S1, S1, 3);
PSX_LABEL(80030D54):
    PSX_BLOCK(80030D54, 2);
    jal(ctx, 0x80030D54u);
    nop(ctx);
    PSX_CALL(0x80030688u);
PSX_LABEL(80030D5C):
    PSX_BLOCK(80030D5C, 3);
    move(ctx, S0, V0);
    PSX_LABEL(80030D60):
    PSX_BLOCK(80030D60, 2);
    {
        const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030DCC, 0x80030D68u);
    }
PSX_LABEL(80030D68):
    PSX_BLOCK(80030D68, 3);
    andi(ctx, V0, S0, 4);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030D98, 0x80030D74u);
    }
PSX_LABEL(80030D74):
    PSX_BLOCK(80030D74, 3);
    lw_abs(ctx, V0, kCdReadyCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030D98, 0x80030D80u);
    }
PSX_LABEL(80030D80):
    PSX_BLOCK(80030D80, 5);
    lbu(ctx, A0, S5, 0);
    li32(ctx, A1, kCdReadyResult);
    {
        const u32 t = jalr(ctx, 0x80030D8Cu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80030D94):
    PSX_BLOCK(80030D94, 1);
    nop(ctx);
PSX_LABEL(80030D98):
    PSX_BLOCK(80030D98, 3);
    andi(ctx, V0, S0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030D54, 0x80030DA4u);
    }
PSX_LABEL(80030DA4):
    PSX_BLOCK(80030DA4, 3);
    lw_abs(ctx, V0, kCdSyncCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030D54, 0x80030DB0u);
    }
PSX_LABEL(80030DB0):
    PSX_BLOCK(80030DB0, 5);
    lbu(ctx, A0, S2, 0);
    li32(ctx, A1, kCdSyncResult);
    {
        const u32 t = jalr(ctx, 0x80030DBCu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80030DC4):
    PSX_BLOCK(80030DC4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80030D54);
PSX_LABEL(80030DCC):
    PSX_BLOCK(80030DCC, 4);
    cd_out(ctx, 0x80030DD4u, kCdIndexPtr, S1);      // index back
PSX_LABEL(80030DDC):
    PSX_BLOCK(80030DDC, 1);
    lbu(ctx, V0, S2, 0);
    PSX_LABEL(80030DE0):
    PSX_BLOCK(80030DE0, 2);
    {
        const bool t = beq(ctx, V0, S3);            // complete
        nop(ctx);
        PSX_BRANCH(t, 80030E00, 0x80030DE8u);
    }
PSX_LABEL(80030DE8):
    PSX_BLOCK(80030DE8, 6);
    addiu(ctx, V1, ZERO, 5);
    {
        const bool t = bne(ctx, V0, V1);            // not taken: 0 or 3
        nop(ctx);
        PSX_BRANCH(t, 80030E34, 0x80030E00u);
    }
PSX_LABEL(80030E00):
    PSX_BLOCK(80030E00, 3);
    sb(ctx, 0x80030E00u, S3, S2, 0);                // an error is reported once
    {
        const bool t = beq(ctx, S7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030E30, 0x80030E0Cu);
    }
PSX_LABEL(80030E0C):
    PSX_BLOCK(80030E0C, 9);
    copy8_from(ctx, 0x80030E14u, kCdSyncResult, S7);
PSX_LABEL(80030E30):
    PSX_BLOCK(80030E30, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80030E3C);
PSX_LABEL(80030E34):
    PSX_BLOCK(80030E34, 2);
    {
        const bool t = beq(ctx, S6, ZERO);          // mode 0: another pass
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80030C6C, 0x80030E3Cu);
    }
PSX_LABEL(80030E3C):
    PSX_BLOCK(80030E3C, 12);
    lw(ctx, RA, SP, 0x3C);
    lw(ctx, FP, SP, 0x38);
    lw(ctx, S7, SP, 0x34);
    lw(ctx, S6, SP, 0x30);
    lw(ctx, S5, SP, 0x2C);
    lw(ctx, S4, SP, 0x28);
    lw(ctx, S3, SP, 0x24);
    lw(ctx, S2, SP, 0x20);
    lw(ctx, S1, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
    PSX_LABEL(80030E60):
    PSX_BLOCK(80030E60, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x80030C74.
PSX_LABEL(80030C70):
    PSX_BLOCK(80030C70, 1);
    addiu(ctx, A0, ZERO, -1);
    goto L_80030C74;
}
