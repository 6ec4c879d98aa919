// The stream layer's data-ready sector handler: called for each data event
// while the ring read is installed, it takes the state from its own data
// query, picks the slot at the write index, reads the sector's leading bytes
// from the drive, moves the first 32 bytes of user data into the slot's
// header (DMA, or a word copy from a memory source), and filters the sector
// by record type, start frame and channel. A passing sector goes on to the
// sector copy at 0x8002FF60 in the same frame; every other outcome is stored
// in the outcome word. Frame 64: stack arguments at sp+16..24, status copies
// at sp+34/36, the drive's sector header at sp+40, the query result at sp+48,
// ra at sp+56; the epilogue 0x800304A4 closes it.
#include "game_dispatch.h"
#include "game/sdk_cd/stream_kit.h"

using namespace psx_kit;
using namespace psx_kit::stream;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(8002FB98, 8002FB98, 0x3C8) {
    PSX_GAME_ALIAS_ENTRY(8002FB98);
    PSX_GAME_ALIAS_ENTRY(8002FC70);
    PSX_GAME_ALIAS_ENTRY(8002FC80);
    PSX_GAME_ALIAS_ENTRY(8002FC90);
    PSX_GAME_ALIAS_ENTRY(8002FCA0);
    PSX_GAME_ALIAS_ENTRY(8002FCA4);
    PSX_GAME_ALIAS_ENTRY(8002FCC0);
    PSX_GAME_ALIAS_ENTRY(8002FCCC);
    PSX_GAME_ALIAS_ENTRY(8002FDD0);
    PSX_GAME_ALIAS_ENTRY(8002FDE0);
    PSX_GAME_ALIAS_ENTRY(8002FDF0);
    PSX_GAME_ALIAS_ENTRY(8002FE90);
    PSX_GAME_ALIAS_ENTRY(8002FEA0);
    PSX_GAME_ALIAS_ENTRY(8002FEE8);
    PSX_GAME_ALIAS_ENTRY(8002FF30);
    PSX_GAME_ALIAS_ENTRY(8002FF34);
    PSX_GAME_ALIAS_ENTRY(8002FF40);
    PSX_GAME_ALIAS_ENTRY(8002FF44);
    PSX_GAME_BODY_PIECE(8002FB98, 0xD8);  // frame, busy channel, data query, status, write index
    PSX_GAME_BODY_PIECE(8002FC70, 0x20);  // slot pick and free test
    PSX_GAME_BODY_PIECE(8002FC90, 0x3C);  // ring full
    PSX_GAME_BODY_PIECE(8002FCCC, 0x104);  // drive set-up, leading bytes, header by word copy
    PSX_GAME_BODY_PIECE(8002FDD0, 0x20);  // DMA transfer call
    PSX_GAME_BODY_PIECE(8002FDF0, 0xA0);  // after the transfer: busy bit, header bytes, start-frame wait
    PSX_GAME_BODY_PIECE(8002FE90, 0x58);  // start-frame compare
    PSX_GAME_BODY_PIECE(8002FEE8, 0x4C);  // type and channel tests
    PSX_GAME_BODY_PIECE(8002FF30, 0x30);  // reject (from the delay slot at 0x8002FF30)
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002FBB0);
        PSX_RESUME_AT(8002FBC4);
        PSX_RESUME_AT(8002FBE4);
        PSX_RESUME_AT(8002FBF8);
        PSX_RESUME_AT(8002FC10);
        PSX_RESUME_AT(8002FC1C);
        PSX_RESUME_AT(8002FC24);
        PSX_RESUME_AT(8002FC30);
        PSX_RESUME_AT(8002FC54);
        PSX_RESUME_AT(8002FC60);
        PSX_RESUME_AT(8002FD40);
        PSX_RESUME_AT(8002FD44);
        PSX_RESUME_AT(8002FD68);
        PSX_RESUME_AT(8002FD78);
        PSX_RESUME_AT(8002FD8C);
        PSX_RESUME_AT(8002FDA0);
        PSX_RESUME_AT(8002FDC4);
        PSX_RESUME_AT(8002FDCC);
        PSX_RESUME_AT(8002FE10);
        PSX_RESUME_AT(8002FE14);
        PSX_RESUME_AT(8002FE28);
        PSX_RESUME_AT(8002FE7C);
        PSX_RESUME_AT(8002FEAC);
        PSX_RESUME_AT(8002FEC4);
        PSX_RESUME_AT(8002FEE0);
        PSX_RESUME_AT(8002FF04);
        PSX_RESUME_AT(8002FF20);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002FB98);
        PSX_BODY_ENTRY_AT(8002FC70);
        PSX_BODY_ENTRY_AT(8002FC80);
        PSX_BODY_ENTRY_AT(8002FC90);
        PSX_BODY_ENTRY_AT(8002FCA0);
        PSX_BODY_ENTRY_AT(8002FCA4);
        PSX_BODY_ENTRY_AT(8002FCC0);
        PSX_BODY_ENTRY_AT(8002FCCC);
        PSX_BODY_ENTRY_AT(8002FDD0);
        PSX_BODY_ENTRY_AT(8002FDE0);
        PSX_BODY_ENTRY_AT(8002FDF0);
        PSX_BODY_ENTRY_AT(8002FE90);
        PSX_BODY_ENTRY_AT(8002FEA0);
        PSX_BODY_ENTRY_AT(8002FEE8);
        PSX_BODY_ENTRY_AT(8002FF30);
        PSX_BODY_ENTRY_AT(8002FF34);
        PSX_BODY_ENTRY_AT(8002FF40);
        PSX_BODY_ENTRY_AT(8002FF44);
        PSX_BODY_NO_ENTRY();
    }
// 1. Frame; a pending hand-over (exactly 1) ends the call at once.
PSX_LABEL(8002FB98):
    PSX_BLOCK(8002FB98, 6);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x8002FB9Cu, RA, SP, 0x38);
    addiu(ctx, A0, ZERO, 1);
    lw_abs(ctx, V1, kPending);
    {
        const bool t = beq(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH_OUT(t, kEpilogue, 0x8002FBB0u);
    }
// 2. With the mode word set, a busy watched DMA channel skips the sector.
PSX_LABEL(8002FBB0):
    PSX_BLOCK(8002FBB0, 5);
    lw_abs(ctx, V0, kMode);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FC1C, 0x8002FBC4u);
    }
PSX_LABEL(8002FBC4):
    PSX_BLOCK(8002FBC4, 8);
    lw_abs(ctx, V0, kWatchPtr);
    lw(ctx, V0, V0, 0);
    lui(ctx, V1, 0x0100);
    and_(ctx, V0, V0, V1);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FC1C, 0x8002FBE4u);
    }
PSX_LABEL(8002FBE4):
    PSX_BLOCK(8002FBE4, 5);
    addiu(ctx, V0, ZERO, 1);
    sw_abs(ctx, 0x8002FBECu, V0, kSkipped);
    lw_abs(ctx, V0, kMemSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FC10, 0x8002FBF8u);
    }
PSX_LABEL(8002FBF8):
    PSX_BLOCK(8002FBF8, 6);
    lw_abs(ctx, V0, kMemIndex);
    addiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x8002FC08u, V0, kMemIndex);
PSX_LABEL(8002FC10):
    PSX_BLOCK(8002FC10, 3);
    addiu(ctx, V0, ZERO, 1);
    lui(ctx, AT, hi_adj(kOutcome));
    j(ctx);
    sw(ctx, 0x8002FC18u, V0, AT, lo16(kOutcome));
    PSX_JUMP_TO(kEpilogue);
// 3. The data query, looking once; an error state ends the call.
PSX_LABEL(8002FC1C):
    PSX_BLOCK(8002FC1C, 2);
    jal(ctx, 0x8002FC1Cu);                          // a0 = 1 from the entry
    addiu(ctx, A1, SP, 0x30);
    PSX_CALL(kDataQuery);
PSX_LABEL(8002FC24):
    PSX_BLOCK(8002FC24, 3);
    addiu(ctx, V1, ZERO, 5);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, kEpilogue, 0x8002FC30u);
    }
// 4. The drive's status byte: bit 2 gives outcome 3.
PSX_LABEL(8002FC30):
    PSX_BLOCK(8002FC30, 9);
    lbu(ctx, V0, SP, 0x30);
    lbu(ctx, V1, SP, 0x31);
    sh(ctx, 0x8002FC38u, V0, SP, 0x22);
    sh(ctx, 0x8002FC3Cu, V1, SP, 0x24);
    lhu(ctx, V0, SP, 0x22);
    andi(ctx, V0, V0, 4);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FC60, 0x8002FC54u);
    }
PSX_LABEL(8002FC54):
    PSX_BLOCK(8002FC54, 3);
    addiu(ctx, V0, ZERO, 3);
    lui(ctx, AT, hi_adj(kOutcome));
    j(ctx);
    sw(ctx, 0x8002FC5Cu, V0, AT, lo16(kOutcome));
    PSX_JUMP_TO(kEpilogue);
// 5. The slot at the write index; its header address kept even when full.
PSX_LABEL(8002FC60):
    PSX_BLOCK(8002FC60, 4);
    lw_abs(ctx, V0, kWriteIdx);
    lw_abs(ctx, V1, kRingBase);
    sll(ctx, V0, V0, 5);
    addu(ctx, A0, V1, V0);
PSX_LABEL(8002FC70):
    PSX_BLOCK(8002FC70, 4);
    sw_abs(ctx, 0x8002FC74u, A0, kHeader);
    lw_abs(ctx, A0, kHeader);
PSX_LABEL(8002FC80):
    PSX_BLOCK(8002FC80, 4);
    lhu(ctx, V0, A0, 0);
    {
        const bool t = beq(ctx, V0, ZERO);          // free: take the sector
        nop(ctx);
        PSX_BRANCH(t, 8002FCCC, 0x8002FC90u);
    }
// Ring full: the sector stays in the drive.
PSX_LABEL(8002FC90):
    PSX_BLOCK(8002FC90, 5);
    lw_abs(ctx, V0, kMemSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 4);
        PSX_BRANCH(t, 8002FCC0, 0x8002FCA4u);
    }
    goto L_8002FCA4;
// Entered only through its row: the delay slot above, then on.
PSX_LABEL(8002FCA0):
    PSX_BLOCK(8002FCA0, 1);
    addiu(ctx, V1, ZERO, 4);
PSX_LABEL(8002FCA4):
    PSX_BLOCK(8002FCA4, 7);
    lw_abs(ctx, V0, kMemIndex);
    addiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x8002FCB4u, V0, kMemIndex);
    addiu(ctx, V1, ZERO, 4);
PSX_LABEL(8002FCC0):
    PSX_BLOCK(8002FCC0, 3);
    lui(ctx, AT, hi_adj(kOutcome));
    j(ctx);
    sw(ctx, 0x8002FCC8u, V1, AT, lo16(kOutcome));
    PSX_JUMP_TO(kEpilogue);
// 6. Drive set-up: index 0, request cleared, index 0, data requested, the
// delay registers for the transfer. 7. Whole sectors: the 4-byte header
// into sp+40, the 8-byte subheader read and dropped.
PSX_LABEL(8002FCCC):
    PSX_BLOCK(8002FCCC, 29);
    cd_out(ctx, 0x8002FCD4u, kStatusPtr, ZERO);
    cd_out(ctx, 0x8002FCE0u, kRequestPtr, ZERO);
    cd_out(ctx, 0x8002FCECu, kStatusPtr, ZERO);
    addiu(ctx, V0, ZERO, 0x80);
    cd_out(ctx, 0x8002FCFCu, kRequestPtr, V0);
    li32(ctx, V0, 0x00020943u);
    reg_word_out(ctx, 0x8002FD0Cu, kDelayPtr, V0);
    addiu(ctx, V0, ZERO, 0x1323);
    reg_word_out(ctx, 0x8002FD1Cu, kDelay2Ptr, V0);
    lw_abs(ctx, V0, kLayout);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FD8C, 0x8002FD40u);
    }
PSX_LABEL(8002FD40):
    PSX_BLOCK(8002FD40, 1);
    move(ctx, T0, ZERO);
PSX_LABEL(8002FD44):
    PSX_BLOCK(8002FD44, 9);
    cd_in(ctx, V0, kDataPtr);                       // pointer reloaded for each byte
    addiu(ctx, V1, SP, 0x28);
    addu(ctx, V1, V1, T0);
    sb(ctx, 0x8002FD58u, V0, V1, 0);
    addiu(ctx, T0, T0, 1);
    slti(ctx, V0, T0, 4);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FD44, 0x8002FD68u);
    }
PSX_LABEL(8002FD68):
    PSX_BLOCK(8002FD68, 4);
    lw_abs(ctx, V1, kDataPtr);                      // the subheader: pointer loaded once
    move(ctx, T0, ZERO);
PSX_LABEL(8002FD78):
    PSX_BLOCK(8002FD78, 5);
    lbu(ctx, V0, V1, 0);
    addiu(ctx, T0, T0, 1);
    slti(ctx, V0, T0, 8);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FD78, 0x8002FD8Cu);
    }
// 8. The header: word copy from a memory source, else 8 words by DMA.
PSX_LABEL(8002FD8C):
    PSX_BLOCK(8002FD8C, 5);
    lui(ctx, T0, 0x1100);
    lw_abs(ctx, V0, kMemSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FDD0, 0x8002FDA0u);
    }
PSX_LABEL(8002FDA0):
    PSX_BLOCK(8002FDA0, 9);
    lw_abs(ctx, A0, kHeader);
    lw_abs(ctx, V1, kMemIndex);
    lw_abs(ctx, A1, kMemSource);
    sll(ctx, V1, V1, 11);
    addu(ctx, A1, A1, V1);
    addiu(ctx, A2, ZERO, 8);
    jal(ctx, 0x8002FDBCu);
    move(ctx, A3, ZERO);
    PSX_CALL(kWordCopy);
PSX_LABEL(8002FDC4):
    PSX_BLOCK(8002FDC4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(8002FDF0);
PSX_LABEL(8002FDCC):
    PSX_BLOCK(8002FDCC, 1);
    nop(ctx);
PSX_LABEL(8002FDD0):
    PSX_BLOCK(8002FDD0, 4);
    addiu(ctx, A0, ZERO, 3);
    lw_abs(ctx, A1, kHeader);
    move(ctx, A2, ZERO);
    addiu(ctx, A3, ZERO, 8);
PSX_LABEL(8002FDE0):
    PSX_BLOCK(8002FDE0, 4);
    sw(ctx, 0x8002FDE0u, T0, SP, 0x10);
    sw(ctx, 0x8002FDE4u, ZERO, SP, 0x14);
    jal(ctx, 0x8002FDE8u);
    sw(ctx, 0x8002FDECu, ZERO, SP, 0x18);
    PSX_CALL(kDmaStart);
// 9. The CD DMA channel's busy bit until it clears (no limit).
PSX_LABEL(8002FDF0):
    PSX_BLOCK(8002FDF0, 8);
    lw_abs(ctx, V1, kChcrPtr);
    lui(ctx, A0, 0x0100);
    lw(ctx, V0, V1, 0);
    and_(ctx, V0, V0, A0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FE28, 0x8002FE10u);
    }
PSX_LABEL(8002FE10):
    PSX_BLOCK(8002FE10, 1);
    nop(ctx);
PSX_LABEL(8002FE14):
    PSX_BLOCK(8002FE14, 5);
    lw(ctx, V0, V1, 0);
    and_(ctx, V0, V0, A0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FE14, 0x8002FE28u);
    }
// 10. The drive's header bytes to H+28..31; the delay registers back.
PSX_LABEL(8002FE28):
    PSX_BLOCK(8002FE28, 16);
    lw_abs(ctx, A0, kHeader);
    lwl(ctx, V1, SP, 0x2B);
    lwr(ctx, V1, SP, 0x28);
    swl(ctx, 0x8002FE38u, V1, A0, 0x1F);
    swr(ctx, 0x8002FE3Cu, V1, A0, 0x1C);
    li32(ctx, V0, 0x00020843u);
    reg_word_out(ctx, 0x8002FE4Cu, kDelayPtr, V0);
    addiu(ctx, V0, ZERO, 0x1325);
    reg_word_out(ctx, 0x8002FE58u, kDelay2Ptr, V0);
// 11. Waiting for the start frame (flag 1 and a start frame set).
    lw_abs(ctx, V1, kWaiting);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = bne(ctx, V1, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002FEE8, 0x8002FE7Cu);
    }
PSX_LABEL(8002FE7C):
    PSX_BLOCK(8002FE7C, 5);
    lw_abs(ctx, V0, kStartFrame);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FEE8, 0x8002FE90u);
    }
PSX_LABEL(8002FE90):
    PSX_BLOCK(8002FE90, 4);
    lw_abs(ctx, V1, kHeader);
    lhu(ctx, V1, V1, 8);                            // halfword against the word
PSX_LABEL(8002FEA0):
    PSX_BLOCK(8002FEA0, 3);
    {
        const bool t = bne(ctx, V1, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002FEC4, 0x8002FEACu);
    }
PSX_LABEL(8002FEAC):
    PSX_BLOCK(8002FEAC, 6);
    sw_abs(ctx, 0x8002FEB0u, ZERO, kWaiting);       // the start frame came
    j(ctx);
    nop(ctx);
    PSX_GOTO(8002FEE8);
// Another frame: the slot is free again, the memory sector skipped.
PSX_LABEL(8002FEC4):
    PSX_BLOCK(8002FEC4, 7);
    lw_abs(ctx, V0, kHeader);
    sh(ctx, 0x8002FECCu, ZERO, V0, 0);
    skip_memory_sector(ctx, 0x8002FED8u);
PSX_LABEL(8002FEE0):
    PSX_BLOCK(8002FEE0, 2);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kEpilogue);
// 12-13. A stream record (0x0160) of the filtered channel goes on to the
// sector copy with a0 = H.
PSX_LABEL(8002FEE8):
    PSX_BLOCK(8002FEE8, 7);
    lw_abs(ctx, A0, kHeader);
    lhu(ctx, V0, A0, 0);
    addiu(ctx, V1, ZERO, 0x0160);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8002FF20, 0x8002FF04u);
    }
PSX_LABEL(8002FF04):
    PSX_BLOCK(8002FF04, 7);
    lhu(ctx, V0, A0, 2);
    srl(ctx, V0, V0, 10);
    andi(ctx, V0, V0, 0x1F);
    lw_abs(ctx, V1, kChannel);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, kCopyStage, 0x8002FF20u);
    }
// 14. Reject: a memory source starts again at its first sector; outcome 5,
// the slot free.
PSX_LABEL(8002FF20):
    PSX_BLOCK(8002FF20, 5);
    lw_abs(ctx, V0, kMemSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FF40, 0x8002FF34u);
    }
    goto L_8002FF34;
// Entered only through its row: the delay slot above, then on.
PSX_LABEL(8002FF30):
    PSX_BLOCK(8002FF30, 1);
    nop(ctx);
PSX_LABEL(8002FF34):
    PSX_BLOCK(8002FF34, 3);
    lui(ctx, AT, hi_adj(kMemIndex));
    j(ctx);
    sw(ctx, 0x8002FF3Cu, ZERO, AT, lo16(kMemIndex));
    PSX_GOTO(8002FF44);
PSX_LABEL(8002FF40):
    PSX_BLOCK(8002FF40, 1);
    lhu(ctx, V0, A0, 0);                            // overwritten at once
PSX_LABEL(8002FF44):
    PSX_BLOCK(8002FF44, 7);
    outcome(ctx, 0x8002FF4Cu, 5);
    lw_abs(ctx, V1, kHeader);
    sh(ctx, 0x8002FF54u, ZERO, V1, 0);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kEpilogue);
}
