// The sector handler's last stage: a stream sector of the filtered channel,
// its header in the slot at the write index (a0 = H), is checked against the
// open frame (sector number, frame number, sector count), a frame's first
// sector against the end frame and the room before the ring's last slot
// (stop, wrap to slot 0 or drop), then its 2,016-byte payload goes to the
// slot's payload area by CD DMA or by a word copy from a memory source. The
// last sector of a frame raises the hand-over (at once with a memory source,
// through the DMA completion otherwise). Outcome 6-10 in the outcome word.
// Runs in the handler's 64-byte frame and leaves through its epilogue.
//
// A following sector whose count differs from its frame's first sector, and
// a first sector with count 0, are sequence breaks: the room test is made
// once per frame with the first sector's count, so this keeps the write
// index inside the ring.
#include "game_dispatch.h"
#include "game/sdk_cd/stream_kit.h"

using namespace psx_kit;
using namespace psx_kit::stream;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(8002FF60, 8002FF60, 0x554) {
    PSX_GAME_ALIAS_ENTRY(8002FF60);
    PSX_GAME_ALIAS_ENTRY(800303C0);
    PSX_GAME_ALIAS_ENTRY(800303D0);
    PSX_GAME_ALIAS_ENTRY(80030448);
    PSX_GAME_ALIAS_ENTRY(80030480);
    PSX_GAME_ALIAS_ENTRY(800304A4);
    PSX_GAME_BODY_PIECE(8002FF60, 0x460);  // every stage up to the payload transfer
    PSX_GAME_BODY_PIECE(800303C0, 0x10);  // end-of-frame tail
    PSX_GAME_BODY_PIECE(800303D0, 0x78);  // payload of a sector that is not its frame's last
    PSX_GAME_BODY_PIECE(80030448, 0x5C);  // finish and hand-over
    PSX_GAME_BODY_PIECE(800304A4, 0x10);  // the handler's epilogue
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002FF78);
        PSX_RESUME_AT(8002FF88);
        PSX_RESUME_AT(8002FF9C);
        PSX_RESUME_AT(8002FFC4);
        PSX_RESUME_AT(8003001C);
        PSX_RESUME_AT(8003002C);
        PSX_RESUME_AT(8003003C);
        PSX_RESUME_AT(80030044);
        PSX_RESUME_AT(8003004C);
        PSX_RESUME_AT(80030058);
        PSX_RESUME_AT(80030068);
        PSX_RESUME_AT(80030090);
        PSX_RESUME_AT(800300C4);
        PSX_RESUME_AT(800300CC);
        PSX_RESUME_AT(80030108);
        PSX_RESUME_AT(80030138);
        PSX_RESUME_AT(80030148);
        PSX_RESUME_AT(80030168);
        PSX_RESUME_AT(80030170);
        PSX_RESUME_AT(800301AC);
        PSX_RESUME_AT(800301BC);
        PSX_RESUME_AT(800301E0);
        PSX_RESUME_AT(80030200);
        PSX_RESUME_AT(80030220);
        PSX_RESUME_AT(80030254);
        PSX_RESUME_AT(80030268);
        PSX_RESUME_AT(800302C8);
        PSX_RESUME_AT(800302F0);
        PSX_RESUME_AT(80030310);
        PSX_RESUME_AT(80030328);
        PSX_RESUME_AT(80030330);
        PSX_RESUME_AT(80030344);
        PSX_RESUME_AT(8003036C);
        PSX_RESUME_AT(80030374);
        PSX_RESUME_AT(800303AC);
        PSX_RESUME_AT(800303E0);
        PSX_RESUME_AT(80030408);
        PSX_RESUME_AT(80030420);
        PSX_RESUME_AT(80030470);
        PSX_RESUME_AT(80030490);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002FF60);
        PSX_BODY_ENTRY_AT(800303C0);
        PSX_BODY_ENTRY_AT(800303D0);
        PSX_BODY_ENTRY_AT(80030448);
        PSX_BODY_ENTRY_AT(80030480);
        PSX_BODY_ENTRY_AT(800304A4);
        PSX_BODY_NO_ENTRY();
    }
// 1. Sequence check: the expected sector number, then (with a frame open)
// the frame number's low 16 bits.
PSX_LABEL(8002FF60):
    PSX_BLOCK(8002FF60, 6);
    lhu(ctx, V0, A0, 4);
    lui(ctx, AT, hi_adj(kExpected));
    lh(ctx, V1, AT, lo16(kExpected));
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8002FF9C, 0x8002FF78u);
    }
PSX_LABEL(8002FF78):
    PSX_BLOCK(8002FF78, 4);
    lw_abs(ctx, V1, kFrameNo);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003001C, 0x8002FF88u);
    }
PSX_LABEL(8002FF88):
    PSX_BLOCK(8002FF88, 5);
    lhu(ctx, V0, A0, 8);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8003001C, 0x8002FF9Cu);
    }
// 2. Sequence break: the open frame's headers cleared, W back to F, the
// sector dropped; outcome 6.
PSX_LABEL(8002FF9C):
    PSX_BLOCK(8002FF9C, 10);
    sw_abs(ctx, 0x8002FFA0u, ZERO, kFrameNo);
    sh_abs(ctx, 0x8002FFA8u, ZERO, kExpected);
    lw_abs(ctx, A0, kFrameIdx);
    lw_abs(ctx, V0, kWriteIdx);
    jal(ctx, 0x8002FFBCu);
    subu(ctx, A1, V0, A0);
    PSX_CALL(kClearHeaders);
PSX_LABEL(8002FFC4):
    PSX_BLOCK(8002FFC4, 22);
    lw_abs(ctx, V0, kFrameIdx);
    sw_abs(ctx, 0x8002FFCCu, V0, kWriteIdx);
    lw_abs(ctx, V0, kHeader);
    sh(ctx, 0x8002FFD8u, ZERO, V0, 0);
    skip_memory_sector(ctx, 0x8002FFFCu);
    outcome(ctx, 0x8003000Cu, 6);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kEpilogue);
// 3. Frame test: a following sector must carry its frame's count.
PSX_LABEL(8003001C):
    PSX_BLOCK(8003001C, 4);
    lw_abs(ctx, A0, kHeader);
    lhu(ctx, V0, A0, 4);
    {
        const bool t = beq(ctx, V0, ZERO);          // a first sector
        nop(ctx);
        PSX_BRANCH(t, 80030044, 0x8003002Cu);
    }
PSX_LABEL(8003002C):
    PSX_BLOCK(8003002C, 4);
    lw_abs(ctx, V1, kFrameIdx);                     // the frame's first slot
    lw_abs(ctx, V0, kRingBase);
    sll(ctx, V1, V1, 5);
    addu(ctx, V1, V0, V1);
    lhu(ctx, V1, V1, 6);
    lhu(ctx, V0, A0, 6);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8002FF9C, 0x8003003Cu);
    }
PSX_LABEL(8003003C):
    PSX_BLOCK(8003003C, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80030268);
// 3.1 A first sector: a count of 0 never ends its frame.
PSX_LABEL(80030044):
    PSX_BLOCK(80030044, 2);
    lhu(ctx, V0, A0, 6);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FF9C, 0x8003004Cu);
    }
PSX_LABEL(8003004C):
    PSX_BLOCK(8003004C, 3);
    sh_abs(ctx, 0x8003004Cu, ZERO, kExpected);
    lhu(ctx, V0, A0, 8);
    sw_abs(ctx, 0x80030054u, V0, kFrameNo);
    lw_abs(ctx, V1, kEndFrame);
    {
        const bool t = beq(ctx, V1, ZERO);          // no end frame: the room test
        nop(ctx);
        PSX_BRANCH(t, 80030108, 0x80030058u);
    }
// 3.2 The end frame: not below it ends the stream.
PSX_LABEL(80030058):
    PSX_BLOCK(80030058, 4);
    sltu(ctx, V0, V0, V1);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030108, 0x80030068u);
    }
// 4. End frame reached: the open frame discarded, waiting for the start
// frame again, the end-of-stream callback; outcome 7.
PSX_LABEL(80030068):
    PSX_BLOCK(80030068, 10);
    sw_abs(ctx, 0x8003006Cu, ZERO, kFrameNo);
    sh_abs(ctx, 0x80030074u, ZERO, kExpected);
    lw_abs(ctx, A0, kFrameIdx);
    lw_abs(ctx, V0, kWriteIdx);
    jal(ctx, 0x80030088u);
    subu(ctx, A1, V0, A0);
    PSX_CALL(kClearHeaders);
PSX_LABEL(80030090):
    PSX_BLOCK(80030090, 13);
    lw_abs(ctx, V0, kFrameIdx);
    sw_abs(ctx, 0x80030098u, V0, kWriteIdx);
    lw_abs(ctx, V0, kHeader);
    sh(ctx, 0x800300A4u, ZERO, V0, 0);
    addiu(ctx, V0, ZERO, 1);
    sw_abs(ctx, 0x800300ACu, V0, kWaiting);
    lw_abs(ctx, V0, kEndCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800300CC, 0x800300C4u);
    }
PSX_LABEL(800300C4):
    PSX_BLOCK(800300C4, 2);
    {
        const u32 t = jalr(ctx, 0x800300C4u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(800300CC):
    PSX_BLOCK(800300CC, 15);
    skip_memory_sector(ctx, 0x800300E8u);
    outcome(ctx, 0x800300F8u, 7);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kEpilogue);
// 3.3 Room test: N - W - 1 slots before the last one.
PSX_LABEL(80030108):
    PSX_BLOCK(80030108, 12);
    lw_abs(ctx, V0, kRingSlots);
    lw_abs(ctx, V1, kWriteIdx);
    subu(ctx, V0, V0, V1);
    addiu(ctx, V0, V0, -1);
    lw_abs(ctx, A0, kHeader);
    lhu(ctx, V1, A0, 6);
    sltu(ctx, V0, V0, V1);
    {
        const bool t = beq(ctx, V0, ZERO);          // it fits
        nop(ctx);
        PSX_BRANCH(t, 80030254, 0x80030138u);
    }
// 5. No room and wrapping off: the slot marked, the stream stopped; outcome 8.
PSX_LABEL(80030138):
    PSX_BLOCK(80030138, 4);
    lw_abs(ctx, V0, kEndFrame);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800301AC, 0x80030148u);
    }
PSX_LABEL(80030148):
    PSX_BLOCK(80030148, 8);
    lw_abs(ctx, V1, kHeader);
    addiu(ctx, V0, ZERO, 1);
    sh(ctx, 0x80030150u, V0, V1, 0);
    sw_abs(ctx, 0x80030158u, V0, kWaiting);
    lw_abs(ctx, V0, kEndCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030170, 0x80030168u);
    }
PSX_LABEL(80030168):
    PSX_BLOCK(80030168, 2);
    {
        const u32 t = jalr(ctx, 0x80030168u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80030170):
    PSX_BLOCK(80030170, 15);
    skip_memory_sector(ctx, 0x8003018Cu);
    outcome(ctx, 0x8003019Cu, 8);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kEpilogue);
// 6. Wrap: slot 0 in use drops the sector (outcome 9); else the header goes
// to slot 0 and the frame starts there.
PSX_LABEL(800301AC):
    PSX_BLOCK(800301AC, 4);
    lw_abs(ctx, V0, kRingBase);
    lh(ctx, V0, V0, 0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800301E0, 0x800301BCu);
    }
PSX_LABEL(800301BC):
    PSX_BLOCK(800301BC, 9);
    lw_abs(ctx, V0, kHeader);
    sh(ctx, 0x800301C4u, ZERO, V0, 0);
    skip_memory_sector(ctx, 0x800301D0u);
    outcome(ctx, 0x800301D8u, 9);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kEpilogue);
PSX_LABEL(800301E0):
    PSX_BLOCK(800301E0, 8);
    lw_abs(ctx, A0, kHeader);
    addiu(ctx, V0, ZERO, 1);
    sh(ctx, 0x800301ECu, V0, A0, 0);                // this slot keeps the marker
    lw_abs(ctx, A1, kRingBase);
    move(ctx, T1, ZERO);
PSX_LABEL(80030200):
    PSX_BLOCK(80030200, 8);
    lw(ctx, V0, A0, 0);
    addiu(ctx, A0, A0, 4);
    sw(ctx, 0x80030208u, V0, A1, 0);
    addiu(ctx, T1, T1, 1);
    slti(ctx, V0, T1, 8);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A1, A1, 4);
        PSX_BRANCH(t, 80030200, 0x80030220u);
    }
PSX_LABEL(80030220):
    PSX_BLOCK(80030220, 13);
    sw_abs(ctx, 0x80030224u, ZERO, kWriteIdx);
    lw_abs(ctx, V0, kRingBase);
    sw_abs(ctx, 0x80030230u, V0, kHeader);
// 7. Frame start at the write index.
PSX_LABEL(80030254):
    PSX_BLOCK(80030254, 5);
    lw_abs(ctx, V0, kWriteIdx);
    sw_abs(ctx, 0x8003025Cu, V0, kFrameIdx);
// 8. Placement: outcome 10 first, the next expected number, the payload
// address, the transfer settings by the mode word.
PSX_LABEL(80030268):
    PSX_BLOCK(80030268, 24);
    outcome(ctx, 0x8003026Cu, 10);
    lui(ctx, AT, hi_adj(kExpected));
    lhu(ctx, V0, AT, lo16(kExpected));
    addiu(ctx, V0, V0, 1);
    sh_abs(ctx, 0x80030280u, V0, kExpected);
    lw_abs(ctx, V1, kWriteIdx);
    sll(ctx, V0, V1, 6);
    subu(ctx, V0, V0, V1);
    sll(ctx, V0, V0, 5);                            // 2016 x W
    lw_abs(ctx, A0, kRingSlots);
    sll(ctx, A0, A0, 5);
    lw_abs(ctx, V1, kRingBase);
    addu(ctx, V1, V1, A0);
    addu(ctx, V0, V1, V0);
    sw_abs(ctx, 0x800302B4u, V0, kPayload);
    lw_abs(ctx, V0, kMode);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800302F0, 0x800302C8u);
    }
PSX_LABEL(800302C8):
    PSX_BLOCK(800302C8, 10);
    li32(ctx, V0, 0x00020943u);
    reg_word_out(ctx, 0x800302D4u, kDelayPtr, V0);
    addiu(ctx, V0, ZERO, 0x1323);
    reg_word_out(ctx, 0x800302E0u, kDelay2Ptr, V0);
    lui(ctx, T0, 0x1100);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80030310);
PSX_LABEL(800302F0):
    PSX_BLOCK(800302F0, 8);
    li32(ctx, V0, 0x21020843u);
    reg_word_out(ctx, 0x800302FCu, kDelayPtr, V0);
    li32(ctx, T0, 0x11400100u);
// 8.5 The last sector of its frame: count - 1 equals its number.
PSX_LABEL(80030310):
    PSX_BLOCK(80030310, 6);
    lw_abs(ctx, A0, kHeader);
    lhu(ctx, V0, A0, 6);
    lhu(ctx, V1, A0, 4);
    addiu(ctx, V0, V0, -1);
    {
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 1);
        PSX_BRANCH(t, 80030330, 0x80030328u);
    }
PSX_LABEL(80030328):
    PSX_BLOCK(80030328, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800303D0);
// 9. The last sector: hand-over pending, the payload with the completion
// interrupt (drive) or copied (memory source).
PSX_LABEL(80030330):
    PSX_BLOCK(80030330, 5);
    sw_abs(ctx, 0x80030334u, V1, kPending);
    lw_abs(ctx, V0, kMemSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030374, 0x80030344u);
    }
PSX_LABEL(80030344):
    PSX_BLOCK(80030344, 10);
    lw_abs(ctx, A0, kPayload);
    lw_abs(ctx, V0, kMemIndex);
    sll(ctx, V0, V0, 11);
    lw_abs(ctx, A1, kMemSource);
    addu(ctx, A1, A1, V0);
    addiu(ctx, A1, A1, 32);
    addiu(ctx, A2, ZERO, 504);
    jal(ctx, 0x80030364u);
    addiu(ctx, A3, ZERO, 1);
    PSX_CALL(kWordCopy);
PSX_LABEL(8003036C):
    PSX_BLOCK(8003036C, 2);
    lw_abs(ctx, V0, kMemIndex);
    addiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x8003036Cu, V0, kMemIndex);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800303AC);
PSX_LABEL(80030374):
    PSX_BLOCK(80030374, 14);
    addiu(ctx, A0, ZERO, 3);
    lw_abs(ctx, A1, kPayload);
    move(ctx, A2, ZERO);
    addiu(ctx, A3, ZERO, 504);
    sw(ctx, 0x8003038Cu, T0, SP, 0x10);
    sw(ctx, 0x80030390u, V1, SP, 0x14);            // 1: the completion interrupt
    sw(ctx, 0x80030394u, ZERO, SP, 0x18);
    jal(ctx, 0x800303A4u);
    nop(ctx);
    PSX_CALL(kDmaStart);
// The frame's end: no frame open, the next channel becomes the filter.
PSX_LABEL(800303AC):
    PSX_BLOCK(800303AC, 5);
    sh_abs(ctx, 0x800303B0u, ZERO, kExpected);
    sw_abs(ctx, 0x800303B8u, ZERO, kFrameNo);
    lw_abs(ctx, V0, kNextChan);
PSX_LABEL(800303C0):
    PSX_BLOCK(800303C0, 4);
    sw_abs(ctx, 0x800303C4u, V0, kChannel);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80030448);
// 9. Another sector: copied, or by DMA without the completion interrupt
// (the DMA start returns straight to the finish).
PSX_LABEL(800303D0):
    PSX_BLOCK(800303D0, 4);
    lw_abs(ctx, V0, kMemSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030420, 0x800303E0u);
    }
PSX_LABEL(800303E0):
    PSX_BLOCK(800303E0, 10);
    lw_abs(ctx, A0, kPayload);
    lw_abs(ctx, V0, kMemIndex);
    sll(ctx, V0, V0, 11);
    lw_abs(ctx, A1, kMemSource);
    addu(ctx, A1, A1, V0);
    addiu(ctx, A1, A1, 32);
    addiu(ctx, A2, ZERO, 504);
    jal(ctx, 0x80030400u);
    move(ctx, A3, ZERO);
    PSX_CALL(kWordCopy);
PSX_LABEL(80030408):
    PSX_BLOCK(80030408, 6);
    lw_abs(ctx, V0, kMemIndex);
    addiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x80030414u, V0, kMemIndex);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80030448);
PSX_LABEL(80030420):
    PSX_BLOCK(80030420, 10);
    addiu(ctx, A0, ZERO, 3);
    lw_abs(ctx, A1, kPayload);
    move(ctx, A2, ZERO);
    addiu(ctx, A3, ZERO, 504);
    sw(ctx, 0x80030434u, T0, SP, 0x10);
    sw(ctx, 0x80030438u, ZERO, SP, 0x14);
    sw(ctx, 0x8003043Cu, ZERO, SP, 0x18);
    jal(ctx, 0x80030440u);
    nop(ctx);
    PSX_CALL(kDmaStart);
// 10. Finish: the delay register back, the slot stored (3), W + 1; with a
// memory source and the hand-over pending, the frame handed out now.
PSX_LABEL(80030448):
    PSX_BLOCK(80030448, 10);
    addiu(ctx, V0, ZERO, 0x1325);
    reg_word_out(ctx, 0x80030450u, kDelay2Ptr, V0);
    lw_abs(ctx, V1, kHeader);
    addiu(ctx, V0, ZERO, 3);
    sh(ctx, 0x8003045Cu, V0, V1, 0);
    lw_abs(ctx, V0, kWriteIdx);
    addiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x80030468u, V0, kWriteIdx);
    lw_abs(ctx, V0, kMemSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800304A4, 0x80030470u);
    }
PSX_LABEL(80030470):
    PSX_BLOCK(80030470, 4);
    nop(ctx);
PSX_LABEL(80030480):
    PSX_BLOCK(80030480, 4);
    lw_abs(ctx, V0, kPending);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800304A4, 0x80030490u);
    }
PSX_LABEL(80030490):
    PSX_BLOCK(80030490, 5);
    jal(ctx, 0x8003049Cu);
    nop(ctx);
    PSX_CALL(kHandOver);
// The handler's epilogue.
PSX_LABEL(800304A4):
    PSX_BLOCK(800304A4, 4);
    lw(ctx, RA, SP, 0x38);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);
        PSX_JUMP_TO(t);
    }
}
