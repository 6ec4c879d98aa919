// Exchange set-up of one connector at a VBlank: port reset, mode and baud,
// the first time-out, the select, the hand-over of the connector's pending
// replies, the leftover SIO0 interrupt and its recovery sequence.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

namespace {

inline void sio_base(CPUState* ctx, u32 r) { load_word(ctx, r, kSioPtr); }
inline void istat_base(CPUState* ctx, u32 r) { load_word(ctx, r, kIstatPtr); }

}  // namespace

// a0 = the connector record of current_connector; v0 = 1 when the exchange
// may run, 0 when the connector is finished without one.
PSX_GAME_ROUTINE(80038C60, 0x11c) {
    PSX_GAME_ENTRY(80038C60) {
                PSX_RESUME_AT(80038CA8);
        PSX_RESUME_AT(80038CAC);
        PSX_RESUME_AT(80038CB4);
        PSX_RESUME_AT(80038CCC);
        PSX_RESUME_AT(80038CD0);
        PSX_RESUME_AT(80038CF0);
        PSX_RESUME_AT(80038CF8);
        PSX_RESUME_AT(80038CFC);
        PSX_RESUME_AT(80038D44);
        PSX_RESUME_AT(80038D68);
PSX_RESUME_DEFAULT(80038C60);
    }
    PSX_BLOCK(80038C60, 18);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80038C64u, S0, SP, 0x10);
    sw(ctx, 0x80038C68u, S1, SP, 0x14);
    sw(ctx, 0x80038C6Cu, RA, SP, 0x18);
    move(ctx, S0, A0);
    sio_base(ctx, V0);
    addiu(ctx, V1, ZERO, 0x40);
    sh(ctx, 0x80038C80u, V1, V0, 0xA);
    sh(ctx, 0x80038C84u, ZERO, V0, 0xA);
    addiu(ctx, V1, ZERO, 0xD);
    sh(ctx, 0x80038C8Cu, V1, V0, 8);
    addiu(ctx, V1, ZERO, 0x88);
    sh(ctx, 0x80038C94u, V1, V0, 0xE);
    lbu(ctx, V0, S0, 0xE8);
    addiu(ctx, V1, ZERO, 8);
    {
        const bool t = bne(ctx, V0, V1);
        addiu(ctx, A0, ZERO, 0x91);
        PSX_BRANCH(t, 80038CAC, 0x80038CA8u);
    }
PSX_LABEL(80038CA8):
    PSX_BLOCK(80038CA8, 1);
    addiu(ctx, A0, ZERO, 0x50);
PSX_LABEL(80038CAC):
    PSX_BLOCK(80038CAC, 2);
    jal(ctx, 0x80038CACu);
    nop(ctx);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038CB4):
    PSX_BLOCK(80038CB4, 6);
    load_address(ctx, S1, kPendingReplies);
    load_word(ctx, V0, kCurrentConnector);
    {
        const bool t = bne(ctx, V0, ZERO);
        ori(ctx, V1, ZERO, 0x3003);
        PSX_BRANCH(t, 80038CD0, 0x80038CCCu);
    }
PSX_LABEL(80038CCC):
    PSX_BLOCK(80038CCC, 1);
    ori(ctx, V1, ZERO, 0x1003);
PSX_LABEL(80038CD0):
    PSX_BLOCK(80038CD0, 8);
    // The select; a1 = &pending_replies[current_connector], v1 its value.
    sio_base(ctx, V0);
    lui(ctx, A1, hi(kCurrentConnector));
    sh(ctx, 0x80038CDCu, V1, V0, 0xA);
    lw(ctx, A1, A1, lo(kCurrentConnector));
    sll(ctx, A1, A1, 2);
    addu(ctx, A1, S1, A1);
    lw(ctx, V1, A1, 0);
PSX_LABEL(80038CF0):
    PSX_BLOCK(80038CF0, 2);
    {
        const bool t = blez(ctx, V1);
        nop(ctx);
        PSX_BRANCH(t, 80038D68, 0x80038CF8u);
    }
PSX_LABEL(80038CF8):
    PSX_BLOCK(80038CF8, 1);
    nop(ctx);
PSX_LABEL(80038CFC):
    PSX_BLOCK(80038CFC, 18);
    // Slot records from the highest pending index down to slot 0.
    load_word(ctx, A1, kCurrentConnector);
    sll(ctx, A1, A1, 2);
    addu(ctx, A1, S1, A1);
    lw(ctx, V1, A1, 0);
    nop(ctx);
    addiu(ctx, V1, V1, -1);
    sw(ctx, 0x80038D18u, V1, A1, 0);
    lw(ctx, A0, S0, 0x0C);
    sll(ctx, A2, V1, 4);
    subu(ctx, A2, A2, V1);
    sll(ctx, A2, A2, 4);
    addu(ctx, A0, A0, A2);
    load_word(ctx, V0, kHookReply);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80038D3Cu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038D44):
    PSX_BLOCK(80038D44, 9);
    load_word(ctx, A1, kCurrentConnector);
    sll(ctx, A1, A1, 2);
    addu(ctx, A1, S1, A1);
    lw(ctx, V1, A1, 0);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bgtz(ctx, V1);
        nop(ctx);
        PSX_BRANCH(t, 80038CFC, 0x80038D68u);
    }
PSX_LABEL(80038D68):
    PSX_BLOCK(80038D68, 5);
    // Pending below 0: no reply of the record itself.
    move(ctx, A0, S0);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);
        addiu(ctx, V1, ZERO, -1);
        PSX_BRANCH_OUT(t, 0x80038DBCu, 0x80038D7Cu);
    }
    PSX_FALLTHROUGH_GAME(80038D7C);
}

// The connector record's own pending reply: -1 stored first, then the reply
// handler and the command shift.
PSX_GAME_ROUTINE(80038D7C, 0x40) {
    PSX_GAME_ENTRY(80038D7C) {
        PSX_RESUME_AT(80038D90);
        PSX_RESUME_AT(80038DA8);
        PSX_RESUME_DEFAULT(80038D7C);
    }
    PSX_BLOCK(80038D7C, 5);
    // v1 = -1 stored before the call, a0 = the record, a1 = the pending word.
    load_word(ctx, V0, kHookReply);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80038D88u, RA, V0);
        sw(ctx, 0x80038D8Cu, V1, A1, 0);
        PSX_CALL(t);
    }
PSX_LABEL(80038D90):
    PSX_BLOCK(80038D90, 6);
    load_word(ctx, V0, kHookCommandShift);
    nop(ctx);
    move(ctx, A0, S0);
    {
        const u32 t = jalr(ctx, 0x80038DA0u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038DA8):
    PSX_BLOCK(80038DA8, 5);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80038DBC);
}

// Leftover interrupt (status bit 9): acknowledged; when it stays set, the
// recovery clocks 01h, 42h, 01h through the connector and reports no data.
PSX_GAME_ROUTINE(80038DBC, 0x104) {
    PSX_GAME_ENTRY(80038DBC) {
        PSX_RESUME_AT(80038DD4);
        PSX_RESUME_AT(80038DF0);
        PSX_RESUME_AT(80038DF8);
        PSX_RESUME_AT(80038E00);
        PSX_RESUME_AT(80038E18);
        PSX_RESUME_AT(80038E20);
        PSX_RESUME_AT(80038E28);
        PSX_RESUME_AT(80038E30);
        PSX_RESUME_AT(80038E44);
        PSX_RESUME_AT(80038E5C);
        PSX_RESUME_AT(80038E64);
        PSX_RESUME_AT(80038E6C);
        PSX_RESUME_AT(80038E74);
        PSX_RESUME_AT(80038E8C);
        PSX_RESUME_AT(80038E94);
        PSX_RESUME_AT(80038E9C);
        PSX_RESUME_AT(80038EA4);
        PSX_RESUME_DEFAULT(80038DBC);
    }
    PSX_BLOCK(80038DBC, 6);
    sio_base(ctx, V0);
    lhu(ctx, V1, V0, 4);
    andi(ctx, V1, V1, 0x200);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038F5Cu, 0x80038DD4u);
    }
PSX_LABEL(80038DD4):
    PSX_BLOCK(80038DD4, 7);
    lhu(ctx, V1, V0, 0xA);
    ori(ctx, V1, V1, 0x10);
    sh(ctx, 0x80038DDCu, V1, V0, 0xA);
    lhu(ctx, V1, V0, 4);
    andi(ctx, V1, V1, 0x200);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038F4Cu, 0x80038DF0u);
    }
PSX_LABEL(80038DF0):
    PSX_BLOCK(80038DF0, 2);
    jal(ctx, 0x80038DF0u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80038DF8):
    PSX_BLOCK(80038DF8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038DF0, 0x80038E00u);
    }
PSX_LABEL(80038E00):
    PSX_BLOCK(80038E00, 6);
    sio_base(ctx, V0);
    addiu(ctx, V1, ZERO, 1);
    sb(ctx, 0x80038E0Cu, V1, V0, 0);
    jal(ctx, 0x80038E10u);
    addiu(ctx, A0, ZERO, 0x7D0);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038E18):
    PSX_BLOCK(80038E18, 2);
    jal(ctx, 0x80038E18u);
    nop(ctx);
    PSX_CALL(0x80039524u);
PSX_LABEL(80038E20):
    PSX_BLOCK(80038E20, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038E28u);
    }
PSX_LABEL(80038E28):
    PSX_BLOCK(80038E28, 2);
    jal(ctx, 0x80038E28u);
    nop(ctx);
    PSX_CALL(0x800395B4u);
PSX_LABEL(80038E30):
    PSX_BLOCK(80038E30, 5);
    sio_base(ctx, V0);
    lbu(ctx, V0, V0, 0);
    jal(ctx, 0x80038E3Cu);
    addiu(ctx, A0, ZERO, 0x1AE);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038E44):
    PSX_BLOCK(80038E44, 6);
    istat_base(ctx, V0);
    lw(ctx, V0, V0, 0);
    andi(ctx, V0, V0, 0x80);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038E74, 0x80038E5Cu);
    }
PSX_LABEL(80038E5C):
    PSX_BLOCK(80038E5C, 2);
    jal(ctx, 0x80038E5Cu);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80038E64):
    PSX_BLOCK(80038E64, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038E44, 0x80038E6Cu);
    }
PSX_LABEL(80038E6C):
    PSX_BLOCK(80038E6C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038E74u);
    }
PSX_LABEL(80038E74):
    PSX_BLOCK(80038E74, 6);
    sio_base(ctx, V0);
    addiu(ctx, V1, ZERO, 0x42);
    sb(ctx, 0x80038E80u, V1, V0, 0);
    jal(ctx, 0x80038E84u);
    addiu(ctx, A0, ZERO, 0x3C);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038E8C):
    PSX_BLOCK(80038E8C, 2);
    jal(ctx, 0x80038E8Cu);
    nop(ctx);
    PSX_CALL(0x80039524u);
PSX_LABEL(80038E94):
    PSX_BLOCK(80038E94, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038E9Cu);
    }
PSX_LABEL(80038E9C):
    PSX_BLOCK(80038E9C, 2);
    jal(ctx, 0x80038E9Cu);
    nop(ctx);
    PSX_CALL(0x800395B4u);
PSX_LABEL(80038EA4):
    PSX_BLOCK(80038EA4, 3);
    sio_base(ctx, V0);
    lbu(ctx, V0, V0, 0);
    PSX_FALLTHROUGH_GAME(80038EC0);
}

// Recovery after 42h: I_STAT bit 7, then the third byte 01h.
PSX_GAME_ROUTINE(80038EC0, 0x8c) {
    PSX_GAME_ENTRY(80038EC0) {
        PSX_RESUME_AT(80038EC8);
        PSX_RESUME_AT(80038EE0);
        PSX_RESUME_AT(80038EE8);
        PSX_RESUME_AT(80038EF0);
        PSX_RESUME_AT(80038EF8);
        PSX_RESUME_AT(80038F10);
        PSX_RESUME_AT(80038F18);
        PSX_RESUME_AT(80038F20);
        PSX_RESUME_AT(80038F28);
        PSX_RESUME_DEFAULT(80038EC0);
    }
    PSX_BLOCK(80038EC0, 2);
    jal(ctx, 0x80038EC0u);
    addiu(ctx, A0, ZERO, 0x1AE);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038EC8):
    PSX_BLOCK(80038EC8, 6);
    istat_base(ctx, V0);
    lw(ctx, V0, V0, 0);
    andi(ctx, V0, V0, 0x80);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038EF8, 0x80038EE0u);
    }
PSX_LABEL(80038EE0):
    PSX_BLOCK(80038EE0, 2);
    jal(ctx, 0x80038EE0u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80038EE8):
    PSX_BLOCK(80038EE8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038EC8, 0x80038EF0u);
    }
PSX_LABEL(80038EF0):
    PSX_BLOCK(80038EF0, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038EF8u);
    }
PSX_LABEL(80038EF8):
    PSX_BLOCK(80038EF8, 6);
    sio_base(ctx, V0);
    addiu(ctx, V1, ZERO, 1);
    sb(ctx, 0x80038F04u, V1, V0, 0);
    jal(ctx, 0x80038F08u);
    addiu(ctx, A0, ZERO, 0x3C);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038F10):
    PSX_BLOCK(80038F10, 2);
    jal(ctx, 0x80038F10u);
    nop(ctx);
    PSX_CALL(0x80039524u);
PSX_LABEL(80038F18):
    PSX_BLOCK(80038F18, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038F20u);
    }
PSX_LABEL(80038F20):
    PSX_BLOCK(80038F20, 2);
    jal(ctx, 0x80038F20u);
    nop(ctx);
    PSX_CALL(0x800395B4u);
PSX_LABEL(80038F28):
    PSX_BLOCK(80038F28, 5);
    sio_base(ctx, V0);
    lbu(ctx, V0, V0, 0);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038F3Cu);
    }
}

// A cleared leftover interrupt: I_STAT bit 7 acknowledged.
PSX_GAME_ROUTINE(80038F4C, 0x10) {
    PSX_GAME_ENTRY(80038F4C) {
        PSX_RESUME_DEFAULT(80038F4C);
    }
    PSX_BLOCK(80038F4C, 4);
    istat_base(ctx, V0);
    addiu(ctx, V1, ZERO, -0x81);
    sw(ctx, 0x80038F58u, V1, V0, 0);
    PSX_FALLTHROUGH_GAME(80038F5C);
}

// The result: 0 while hold_flag holds a queued command back, else 1.
PSX_GAME_ROUTINE(80038F5C, 0x20) {
    PSX_GAME_ENTRY(80038F5C) {
        PSX_RESUME_AT(80038F6C);
        PSX_RESUME_DEFAULT(80038F5C);
    }
    PSX_BLOCK(80038F5C, 4);
    lbu(ctx, V0, S0, 0x50);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038F7Cu, 0x80038F6Cu);
    }
PSX_LABEL(80038F6C):
    PSX_BLOCK(80038F6C, 4);
    lbu(ctx, V0, S0, 0x37);                         // held: 1 only with no command
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038F7Cu);
    }
    PSX_FALLTHROUGH_GAME(80038F7C);
}

PSX_GAME_ROUTINE(80038F7C, 0x4) {
    PSX_GAME_ENTRY(80038F7C) {
        PSX_RESUME_DEFAULT(80038F7C);
    }
    PSX_BLOCK(80038F7C, 1);
    addiu(ctx, V0, ZERO, 1);
    PSX_FALLTHROUGH_GAME(80038F80);
}

PSX_GAME_ROUTINE(80038F80, 0x14) {
    PSX_GAME_ENTRY(80038F80) {
        PSX_RESUME_DEFAULT(80038F80);
    }
    PSX_BLOCK(80038F80, 5);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
