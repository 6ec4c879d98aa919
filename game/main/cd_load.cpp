// The CD-path file load: library start-up once, drive mode, the file record
// (searched, or the prepared one), destination, seek, the sector read through
// the sector callback and the tail copy.
#include "game_dispatch.h"
#include "game/main/loader_kit.h"

using namespace psx_kit;

// Loads a byte range of a disc file into memory and returns its address, or 0 on failure. The body
// settles the file record, count and destination in that order, then splits the request into head,
// whole sectors and tail, and publishes the split in global words before the seek and before the
// sector callback is installed. From there the body only polls a done byte and an error byte, and
// finishes by copying the tail itself. Failures before the seek leave straight through the zero
// return; later ones first pass the step that frees a block allocated here.
PSX_CPS_UNIT_GAME

namespace {
// v = BCD byte in r turned into its value (through t8, t9).
inline void from_bcd(CPUState* c, u32 r) {
    // Tens times ten is built as (4t + t) x 2, then the low digit is added: 0x59 gives 5, 25, 50,
    // then 59. The byte must arrive zero-extended, because the shift keeps everything above the
    // low digit as tens.
    srl(c, T8, r, 4);
    sll(c, T9, T8, 2);
    addu(c, T8, T9, T8);
    sll(c, T8, T8, 1);
    andi(c, r, r, 0xF);
    addu(c, r, r, T8);
}
// r = value turned into its BCD byte (through lo, hi, t8, t9).
inline void to_bcd(CPUState* c, u32 r) {
    // 74 divides into quotient 7 and remainder 4, packed as 0x74. Values above 99 do not fit the
    // two digits. lo and hi are overwritten, so results of an earlier division must be moved out
    // before this is used.
    addiu(c, T9, ZERO, 10);
    divu(c, r, T9);
    mflo(c, T8);
    mfhi(c, T9);
    sll(c, T8, T8, 4);
    or_(c, r, T8, T9);
}
}  // namespace

// Entry: the CD-ready flag into v0, on into the body.
PSX_GAME_ROUTINE(80010A00, 0x4) {
    // Code that enters at 80010A04 instead must bring the flag in v0 itself: the body tests v0
    // without loading it.
    PSX_GAME_ENTRY(80010A00) {
        PSX_RESUME_DEFAULT(80010A00);
    }
    PSX_BLOCK(80010A00, 1);
    lw_abs(ctx, V0, kLdCdReady);
    PSX_FALLTHROUGH_GAME(80010A04);
}

// Body: a0 = name, a1 = offset, a2 = count (0: to the file's end), a3 =
// destination (0: a heap block). The destination, or 0. A count of 0 or
// less after the file's size is taken returns 0 before any allocation. A
// request that ends inside its first sector is placed whole by the head, so
// no tail is copied after it.
// Frame 64: the mode byte sp+16, the result bytes sp+20, the position sp+28;
// s0-s5 sp+32..52 (name, offset, count, destination, allocated, tries), ra sp+56.
PSX_GAME_ROUTINE(80010A04, 0x300) {
    PSX_GAME_ENTRY(80010A04) {
        // The labels of the body are listed here as the addresses it can resume at; a label added
        // below needs its line here too.
        PSX_RESUME_AT(80010A38);
        PSX_RESUME_AT(80010A4C);
        PSX_RESUME_AT(80010A58);
        PSX_RESUME_AT(80010A78);
        PSX_RESUME_AT(80010A90);
        PSX_RESUME_AT(80010A98);
        PSX_RESUME_AT(80010AA0);
        PSX_RESUME_AT(80010AB0);
        PSX_RESUME_AT(80010AB8);
        PSX_RESUME_AT(80010AC4);
        PSX_RESUME_AT(80010AF0);
        PSX_RESUME_AT(80010AF4);
        PSX_RESUME_AT(80010B04);
        PSX_RESUME_AT(80010B0C);
        PSX_RESUME_AT(80010B20);
        PSX_RESUME_AT(80010B28);
        PSX_RESUME_AT(80010B34);
        PSX_RESUME_AT(80010B40);
        PSX_RESUME_AT(80010B48);
        PSX_RESUME_AT(80010B50);
        PSX_RESUME_AT(80010B58);
        PSX_RESUME_AT(80010B60);
        PSX_RESUME_AT(80010B74);
        PSX_RESUME_AT(80010C50);
        PSX_RESUME_AT(80010C5C);
        PSX_RESUME_AT(80010C64);
        PSX_RESUME_AT(80010C74);
        PSX_RESUME_AT(80010C80);
        PSX_RESUME_AT(80010C88);
        PSX_RESUME_AT(80010CA0);
        PSX_RESUME_AT(80010CAC);
        PSX_RESUME_AT(80010CB4);
        PSX_RESUME_AT(80010CD0);
        PSX_RESUME_AT(80010CD8);
        PSX_RESUME_AT(80010CE0);
        PSX_RESUME_AT(80010CE8);
        PSX_RESUME_AT(80010CEC);
        PSX_RESUME_DEFAULT(80010A04);
    }
    PSX_BLOCK(80010A04, 13);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x80010A08u, S0, SP, 0x20);
    sw(ctx, 0x80010A0Cu, S1, SP, 0x24);
    sw(ctx, 0x80010A10u, S2, SP, 0x28);
    sw(ctx, 0x80010A14u, S3, SP, 0x2C);
    sw(ctx, 0x80010A18u, S4, SP, 0x30);
    sw(ctx, 0x80010A1Cu, S5, SP, 0x34);
    sw(ctx, 0x80010A20u, RA, SP, 0x38);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    move(ctx, S3, A3);
    {
        // The move below sits in the branch's delay slot and runs on both paths, so s4 is 0 (no
        // block of ours) even when start-up is skipped.
        const bool t = bne(ctx, V0, ZERO);          // the library already started
        move(ctx, S4, ZERO);
        PSX_BRANCH(t, 80010A58, 0x80010A38u);
    }
PSX_LABEL(80010A38):
    PSX_BLOCK(80010A38, 5);                         // start-up, until it succeeds
    addiu(ctx, V0, ZERO, 1);
    // The error word stays 1 for as long as start-up keeps failing and is cleared only at
    // 80010A58. There is no limit on the tries.
    sw_abs(ctx, 0x80010A3Cu, V0, kLdCdError);
    jal(ctx, 0x80010A44u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnControl);
PSX_LABEL(80010A4C):
    PSX_BLOCK(80010A4C, 3);
    {
        // The result is tested into t before v0 is overwritten with 1. The retry thus follows the
        // call's return value, while the store after the loop finds 1 in v0.
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        if (t) PSX_GOTO(80010A38);
    }
    sw_abs(ctx, 0x80010A54u, V0, kLdCdReady);
PSX_LABEL(80010A58):
    PSX_BLOCK(80010A58, 8);                         // drive mode: double speed
    sw_abs(ctx, 0x80010A58u, ZERO, kLdCdError);
    addiu(ctx, V0, ZERO, 0x80);
    sb(ctx, 0x80010A64u, V0, SP, 0x10);
    addiu(ctx, A0, ZERO, 0x0E);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x80010A70u);
    addiu(ctx, A2, SP, 0x14);
    PSX_CALL(kLdFnCommand);
PSX_LABEL(80010A78):
    PSX_BLOCK(80010A78, 5);
    // The status is masked before the return value is looked at, since both outcomes need it: a
    // nonzero return with clean bits goes on, and set bits lead to the error word whatever the
    // return was.
    lbu(ctx, V1, SP, 0x14);
    andi(ctx, V1, V1, 0x15);                        // bad status
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010A98, 0x80010A90u);
    }
PSX_LABEL(80010A90):
    PSX_BLOCK(80010A90, 2);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010AB0, 0x80010A98u);
    }
PSX_LABEL(80010A98):
    PSX_BLOCK(80010A98, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // refused, status good: 0
        nop(ctx);
        PSX_BRANCH(t, 80010CE8, 0x80010AA0u);
    }
PSX_LABEL(80010AA0):
    PSX_BLOCK(80010AA0, 4);
    // Only this exit leaves the error word at 1; a refusal with good status returns 0 with the
    // word still clear.
    addiu(ctx, V0, ZERO, 1);
    sw_abs(ctx, 0x80010AA4u, V0, kLdCdError);
    j(ctx);
    PSX_GOTO(80010CE8);
PSX_LABEL(80010AB0):
    PSX_BLOCK(80010AB0, 2);
    jal(ctx, 0x80010AB0u);
    addiu(ctx, A0, ZERO, 3);
    PSX_CALL(kLdFnVsync);
PSX_LABEL(80010AB8):
    PSX_BLOCK(80010AB8, 3);
    lw_abs(ctx, V0, kLdPrepared);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010AF0, 0x80010AC4u);
    }
PSX_LABEL(80010AC4):
    PSX_BLOCK(80010AC4, 11);                        // the prepared record
    // All six words are copied over the search record, so the size and seek steps below read one
    // place whichever way the record came. The name in s0 is not used on this path.
    li32(ctx, A0, kLdPrepRec);
    li32(ctx, A1, kLdCdRec);
    for (s32 off = 0; off < 24; off += 4) {
        lw(ctx, V0, A0, off);
        sw(ctx, 0x80010AD0u + (u32)off, V0, A1, off);
    }
    j(ctx);
    nop(ctx);
    PSX_GOTO(80010B20);
PSX_LABEL(80010AF0):
    PSX_BLOCK(80010AF0, 1);
    addiu(ctx, S5, ZERO, 6);                        // six searches
PSX_LABEL(80010AF4):
    PSX_BLOCK(80010AF4, 4);
    li32(ctx, A0, kLdCdRec);
    jal(ctx, 0x80010AFCu);
    move(ctx, A1, S0);
    PSX_CALL(kLdFnSearch);
PSX_LABEL(80010B04):
    PSX_BLOCK(80010B04, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010B20, 0x80010B0Cu);
    }
PSX_LABEL(80010B0C):
    PSX_BLOCK(80010B0C, 4);
    // s5 counts 6 down to 0 with no wait between tries. When it runs out, the exit can skip the
    // release step because nothing has been allocated yet.
    addiu(ctx, S5, S5, -1);
    {
        const bool t = bne(ctx, S5, ZERO);
        nop(ctx);
        if (t) PSX_GOTO(80010AF4);
    }
    j(ctx);
    nop(ctx);
    PSX_GOTO(80010CE8);
PSX_LABEL(80010B20):
    PSX_BLOCK(80010B20, 2);
    {
        const bool t = bne(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010B34, 0x80010B28u);
    }
PSX_LABEL(80010B28):
    PSX_BLOCK(80010B28, 3);                         // to the file's end
    // The second word of the record is the file size: size 5000 and offset 3000 give a count of
    // 2000. An offset at or beyond the size gives 0 or less, which the signed test below turns
    // away.
    lw_abs(ctx, V0, kLdCdRec + 4);
    subu(ctx, S2, V0, S1);
PSX_LABEL(80010B34):
    PSX_BLOCK(80010B34, 3);
    // Stored ahead of the test, so the word also records a count that is then rejected.
    sw_abs(ctx, 0x80010B34u, S2, kLdLastSize);
    {
        const bool t = blez(ctx, S2);               // nothing to load
        nop(ctx);
        PSX_BRANCH(t, 80010CE8, 0x80010B40u);
    }
PSX_LABEL(80010B40):
    PSX_BLOCK(80010B40, 2);
    {
        const bool t = bne(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010B60, 0x80010B48u);
    }
PSX_LABEL(80010B48):
    PSX_BLOCK(80010B48, 2);
    jal(ctx, 0x80010B48u);
    move(ctx, A0, S2);
    PSX_CALL(kLdFnAlloc);
PSX_LABEL(80010B50):
    PSX_BLOCK(80010B50, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010CE8, 0x80010B58u);
    }
PSX_LABEL(80010B58):
    PSX_BLOCK(80010B58, 2);
    // s3 keeps the start of the destination to the end, for the return value and for the release.
    // s4 marks the block as one to free on failure; a caller's buffer leaves it 0.
    move(ctx, S3, V0);
    addiu(ctx, S4, ZERO, 1);                        // allocated here
PSX_LABEL(80010B60):
    PSX_BLOCK(80010B60, 7);
    sw_abs(ctx, 0x80010B60u, S3, kLdDest);
    // Must be cleared before the read starts, or an error left from an earlier load would end the
    // wait loop at once.
    sb_abs(ctx, 0x80010B68u, ZERO, kLdErrByte);
    jal(ctx, 0x80010B6Cu);
    addiu(ctx, A0, ZERO, 3);
    PSX_CALL(kLdFnVsync);
PSX_LABEL(80010B74):
    PSX_BLOCK(80010B74, 60);
    // The seek can only land on a sector boundary, so the head is what the first sector holds from
    // the offset on. Offset 3000 and count 5000: 3000 & 2047 = 952, head 1096, 3904 left, which is
    // 1 whole sector and a tail of 1856. An offset on a boundary gives head 0.
    andi(ctx, V0, S1, 0x7FF);                       // head = (2048 - (offset & 2047)) mod 2048
    addiu(ctx, V1, ZERO, 0x800);
    subu(ctx, V0, V1, V0);
    andi(ctx, V0, V0, 0x7FF);
    sh_abs(ctx, 0x80010B84u, V0, kLdHead);
    subu(ctx, V1, S2, V0);
    andi(ctx, T0, V1, 0x7FF);
    sh_abs(ctx, 0x80010B94u, T0, kLdTail);
    // The shift is arithmetic so that a request shorter than its head stays negative: offset 100
    // and count 50 give head 1948, -1898 left and -1 whole sectors. The tail check after the read
    // relies on that sign.
    sra(ctx, V1, V1, 11);
    sw_abs(ctx, 0x80010B9Cu, V1, kLdWhole);
    sw_abs(ctx, 0x80010BA4u, S2, kLdTotal);
    sb_abs(ctx, 0x80010BACu, ZERO, kLdDone);
    sw_abs(ctx, 0x80010BB4u, S3, kLdDest);
    // Seek position: the record's position plus offset / 2048 sectors.
    li32(ctx, T0, kLdCdRec);
    // The position is three BCD bytes: minutes, seconds, sectors. They are made binary so that the
    // sector sum can carry.
    lbu(ctx, A0, T0, 0);
    lbu(ctx, A1, T0, 1);
    lbu(ctx, A2, T0, 2);
    from_bcd(ctx, A0);
    from_bcd(ctx, A1);
    from_bcd(ctx, A2);
    // Carries at 75 sectors a second and 60 seconds a minute. From 00:02:70, an offset of 20480
    // adds 10 sectors: 80 becomes 1 second and 5 sectors, giving 00:03:05. Offset bits below 2048
    // drop out here and are covered by the head.
    sra(ctx, V0, S1, 11);
    addu(ctx, A2, A2, V0);
    addiu(ctx, V1, ZERO, 75);
    divu(ctx, A2, V1);
    mflo(ctx, V0);
    mfhi(ctx, A2);
    addu(ctx, A1, A1, V0);
    addiu(ctx, V1, ZERO, 60);
    divu(ctx, A1, V1);
    mflo(ctx, V0);
    mfhi(ctx, A1);
    addu(ctx, A0, A0, V0);
    to_bcd(ctx, A0);
    to_bcd(ctx, A1);
    to_bcd(ctx, A2);
    sb(ctx, 0x80010C30u, A0, SP, 0x1C);
    sb(ctx, 0x80010C34u, A1, SP, 0x1D);
    sb(ctx, 0x80010C38u, A2, SP, 0x1E);
    addiu(ctx, A0, ZERO, 0x15);                     // seek
    addiu(ctx, A1, SP, 0x1C);
    jal(ctx, 0x80010C48u);
    addiu(ctx, A2, SP, 0x14);
    PSX_CALL(kLdFnCommand);
PSX_LABEL(80010C50):
    PSX_BLOCK(80010C50, 3);
    {
        // From here on failures go to 80010CD8, not straight to the zero return, because a block
        // may now be held.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010CD8, 0x80010C5Cu);
    }
PSX_LABEL(80010C5C):
    PSX_BLOCK(80010C5C, 2);
    lbu(ctx, V1, SP, 0x14);
    andi(ctx, V1, V1, 0x15);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010CD8, 0x80010C64u);
    }
PSX_LABEL(80010C64):
    PSX_BLOCK(80010C64, 4);
    // Installed before the read is started, so that the first sector already finds its handler,
    // and after the split words above are filled in.
    li32(ctx, A0, kLdFnCallback);
    jal(ctx, 0x80010C6Cu);
    nop(ctx);
    PSX_CALL(kLdFnSetReady);
PSX_LABEL(80010C74):
    PSX_BLOCK(80010C74, 3);
    jal(ctx, 0x80010C78u);
    addiu(ctx, A0, ZERO, 0x80);
    PSX_CALL(kLdFnReadSetup);
PSX_LABEL(80010C80):
    PSX_BLOCK(80010C80, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010CD8, 0x80010C88u);
    }
PSX_LABEL(80010C88):
    PSX_BLOCK(80010C88, 6);                         // wait for done or error
    // The loop writes neither byte and has no time limit; it ends only when one of them is changed
    // from outside it.
    lbu_abs(ctx, V0, kLdDone);
    lbu_abs(ctx, V1, kLdErrByte);
    addu(ctx, V0, V0, V1);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010C88, 0x80010CA0u);
    }
PSX_LABEL(80010CA0):
    PSX_BLOCK(80010CA0, 3);
    // Done is tested alone, so if both bytes are set the load counts as a success.
    lbu_abs(ctx, V0, kLdDone);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010CD8, 0x80010CACu);
    }
PSX_LABEL(80010CAC):
    PSX_BLOCK(80010CAC, 6);
    // The sign has to be tested before the tail length. With offset 100 and count 50 the tail word
    // holds -1898 & 2047 = 150, and going by it alone would copy 150 bytes that were not asked
    // for.
    lw_abs(ctx, V0, kLdWhole);
    {
        const bool t = bltz(ctx, V0);               // ended inside its first sector: no tail
        nop(ctx);
        if (t) PSX_GOTO(80010CD0);
    }
    lhu_abs(ctx, A2, kLdTail);
    {
        const bool t = beq(ctx, A2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010CD0, 0x80010CB4u);
    }
PSX_LABEL(80010CB4):
    PSX_BLOCK(80010CB4, 7);                         // the tail from the sector buffer
    // The target is the destination word as it stands after the read, not s3, which still holds
    // the start. a2 already carries the length from the test above.
    lw_abs(ctx, A0, kLdDest);
    li32(ctx, A1, kLdSectorBuf);
    jal(ctx, 0x80010CC8u);
    nop(ctx);
    PSX_CALL(kLdFnMemcpy);
PSX_LABEL(80010CD0):
    PSX_BLOCK(80010CD0, 2);
    // Jumps past 80010CE8, which would replace the address in v0 with 0.
    j(ctx);
    move(ctx, V0, S3);
    PSX_GOTO(80010CEC);
PSX_LABEL(80010CD8):
    PSX_BLOCK(80010CD8, 2);                         // failed: release a block of ours
    {
        // s4 is 0 for a caller's buffer, which stays with the caller even though the load failed
        // and may have written part of it.
        const bool t = beq(ctx, S4, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010CE8, 0x80010CE0u);
    }
PSX_LABEL(80010CE0):
    PSX_BLOCK(80010CE0, 2);
    jal(ctx, 0x80010CE0u);
    move(ctx, A0, S3);
    PSX_CALL(kLdFnFree);
PSX_LABEL(80010CE8):
    PSX_BLOCK(80010CE8, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(80010CEC):
    PSX_BLOCK(80010CEC, 10);
    // Both outcomes restore the registers here, so v0 must be final before this label and is left
    // alone below.
    lw(ctx, RA, SP, 0x38);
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
