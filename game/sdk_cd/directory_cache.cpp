// The directory cache (one directory's records as CD file records), the
// one-sector read below it and the bounded string compare.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Keeps the parsed records of one directory at a time, so that repeated look-ups in it need no
// disc access. The directory read compares the number asked for with the cached one, has the
// sector read fetch a single sector on a miss, and turns its records into 24-byte entries. The
// cached number is written only after the parse, so a failed read leaves the former entries and
// their number matching. The sector read runs position, read start and wait in that order, and
// reports success from the wait alone. The string compare shares no state with either.
PSX_CPS_UNIT_GAME

namespace {
// The sector buffer spans 0x800 bytes, one 2048-byte sector. The cache has room for 64 records of
// 24 bytes, ending at 0x8009AF58, just 8 bytes below the location table, so a larger record count
// would run into that table.
constexpr u32 kDirCache = 0x8009A958u, kCachedDir = 0x80079750u, kPtLocation = 0x8009AF60u,
              kSectorBuf = 0x8009C558u, kSectorEnd = 0x8009CD58u, kPrintf = 0x8002797Cu,
              kMemcpy = 0x8002781Cu, kToBcd = 0x80031C08u, kIssue = 0x80031E08u,
              kReadStart = 0x80032A38u, kReadWait = 0x80032BD4u, kSectorRead = 0x8002F784u;

// rd = min(rd, rs) (signed), branch-free through t1/t2.
inline void min_into(CPUState* c, u32 rd, u32 rs) {
    // Adds the difference to rd only when rs is smaller. With rd = 12 and rs = 7, T1 = -5 and the
    // mask T2 = -1, so rd becomes 7; with rs = 15 the mask is 0 and rd stays 12. T1 and T2 are
    // overwritten, so neither may be passed in or hold a value needed later.
    subu(c, T1, rs, rd);
    slt(c, T2, rs, rd);
    subu(c, T2, ZERO, T2);
    and_(c, T1, T1, T2);
    addu(c, rd, rd, T1);
}
}  // namespace

// Directory read: a0 = directory number. The cache already naming it reads
// nothing; else the directory's first sector becomes up to 64 records
// (BCD position, size, name). A record shorter than its fixed part or not
// lying wholly in the sector ends the parse; names are cut to 15 bytes.
// Frame 64: s0-s6 sp+32..56, ra sp+60; the extent at sp+24, the name length
// at sp+28, printf's fifth and sixth arguments at sp+16/20.
PSX_GAME_ALIAS_BODY(8002F4E8, 8002F4E8, 0x298) {
    PSX_GAME_ALIAS_ENTRY(8002F4E8);
    PSX_GAME_ALIAS_ENTRY(8002F550);
    PSX_GAME_ALIAS_ENTRY(8002F560);
    PSX_GAME_ALIAS_ENTRY(8002F584);
    PSX_GAME_ALIAS_ENTRY(8002F5CC);
    PSX_GAME_ALIAS_ENTRY(8002F630);
    PSX_GAME_ALIAS_ENTRY(8002F640);
    PSX_GAME_ALIAS_ENTRY(8002F65C);
    PSX_GAME_ALIAS_ENTRY(8002F678);
    PSX_GAME_ALIAS_ENTRY(8002F708);
    PSX_GAME_ALIAS_ENTRY(8002F758);
    PSX_GAME_ALIAS_ENTRY(8002F75C);
    PSX_GAME_ALIAS_ENTRY(8002F770);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002F528);
        PSX_RESUME_AT(8002F570);
        PSX_RESUME_AT(8002F57C);
        PSX_RESUME_AT(8002F594);
        PSX_RESUME_AT(8002F5A8);
        PSX_RESUME_AT(8002F5E0);
        PSX_RESUME_AT(8002F5EC);
        PSX_RESUME_AT(8002F5FC);
        PSX_RESUME_AT(8002F620);
        PSX_RESUME_AT(8002F62C);
        PSX_RESUME_AT(8002F668);
        PSX_RESUME_AT(8002F688);
        PSX_RESUME_AT(8002F6D4);
        PSX_RESUME_AT(8002F718);
        PSX_RESUME_AT(8002F730);
        PSX_RESUME_AT(8002F744);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002F4E8);
        PSX_BODY_ENTRY_AT(8002F550);
        PSX_BODY_ENTRY_AT(8002F560);
        PSX_BODY_ENTRY_AT(8002F584);
        PSX_BODY_ENTRY_AT(8002F5CC);
        PSX_BODY_ENTRY_AT(8002F630);
        PSX_BODY_ENTRY_AT(8002F640);
        PSX_BODY_ENTRY_AT(8002F65C);
        PSX_BODY_ENTRY_AT(8002F678);
        PSX_BODY_ENTRY_AT(8002F708);
        PSX_BODY_ENTRY_AT(8002F758);
        PSX_BODY_ENTRY_AT(8002F75C);
        PSX_BODY_ENTRY_AT(8002F770);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002F4E8):
    PSX_BLOCK(8002F4E8, 14);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x8002F4ECu, S0, SP, 0x20);
    sw(ctx, 0x8002F4F0u, S1, SP, 0x24);
    sw(ctx, 0x8002F4F4u, S2, SP, 0x28);
    sw(ctx, 0x8002F4F8u, S3, SP, 0x2C);
    sw(ctx, 0x8002F4FCu, S4, SP, 0x30);
    sw(ctx, 0x8002F500u, S5, SP, 0x34);
    sw(ctx, 0x8002F504u, S6, SP, 0x38);
    sw(ctx, 0x8002F508u, RA, SP, 0x3C);
    move(ctx, S6, A0);
    // A hit goes straight to the return of 1, without touching the sector buffer or the records.
    lw_abs(ctx, V0, kCachedDir);
    {
        const bool t = beq(ctx, V0, S6);
        nop(ctx);
        PSX_BRANCH(t, 8002F758, 0x8002F528u);
    }
PSX_LABEL(8002F528):
    PSX_BLOCK(8002F528, 10);
    // Shifts and adds build the factor: 3, then 12, 11 and 44 times (n - 1). Numbers start at 1,
    // so directory 1 uses offset 0 and directory 3 offset 88.
    addiu(ctx, V1, S6, -1);                         // location word of directory n: 44 * (n - 1)
    sll(ctx, V0, V1, 1);
    addu(ctx, V0, V0, V1);
    sll(ctx, V0, V0, 2);
    subu(ctx, V0, V0, V1);
    sll(ctx, V0, V0, 2);
    // The load sign-extends its low half, and 0xAF60 counts as negative there; hi_adj makes up for
    // it by raising the upper half by one.
    lui(ctx, A1, hi_adj(kPtLocation));
    addu(ctx, A1, A1, V0);
    lw(ctx, A1, A1, lo16(kPtLocation));
    li32(ctx, A2, kSectorBuf);
    jal(ctx, 0x8002F548u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(kSectorRead);
PSX_LABEL(8002F550):
    PSX_BLOCK(8002F550, 4);
    // The sector read gives 1 for success and 0 for failure; anything but 1 takes the failure
    // path.
    addiu(ctx, V1, ZERO, 1);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8002F584, 0x8002F560u);
    }
PSX_LABEL(8002F560):
    PSX_BLOCK(8002F560, 4);
    lw_abs(ctx, V0, kCdDebug);                      // unreadable: message at level 1
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F57C, 0x8002F570u);
    }
PSX_LABEL(8002F570):
    PSX_BLOCK(8002F570, 3);
    li32(ctx, A0, 0x8007B444u);
    jal(ctx, 0x8002F574u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F57C):
    PSX_BLOCK(8002F57C, 2);
    j(ctx);
    // Failure returns -1 without writing the cached number or a record, so the directory cached
    // before can still be found.
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(8002F75C);
PSX_LABEL(8002F584):
    PSX_BLOCK(8002F584, 4);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F5A8, 0x8002F594u);
    }
PSX_LABEL(8002F594):
    PSX_BLOCK(8002F594, 4);
    li32(ctx, A0, 0x8007B464u);
    jal(ctx, 0x8002F5A0u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F5A8):
    PSX_BLOCK(8002F5A8, 7);
    // These four live in saved registers because the position conversion, the memory copy and the
    // printing calls come between their uses. S1 grows along with S2, which spares a
    // multiplication per record.
    li32(ctx, S0, kSectorBuf);                      // record cursor
    move(ctx, S2, ZERO);                            // records stored
    li32(ctx, S5, kDirCache);
    move(ctx, S1, ZERO);                            // 24 * index
PSX_LABEL(8002F5CC):
    PSX_BLOCK(8002F5CC, 4);
    lbu(ctx, V0, S0, 0);                            // record length
    // The identifier starts at byte 33, so 34 is the least length that leaves room for one
    // character. A length of 0, which ISO 9660 uses to fill up a sector, ends the parse too and
    // would otherwise keep the cursor in place.
    sltiu(ctx, V1, V0, 34);                         // 0, or shorter than its fixed part: the end
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F708, 0x8002F5E0u);
    }
PSX_LABEL(8002F5E0):
    PSX_BLOCK(8002F5E0, 5);
    // A record may end exactly at the sector's end. With the cursor at 0x8009CD40, a length of 34
    // would reach 0x8009CD62, beyond 0x8009CD58, and the parse stops before any field is read.
    addu(ctx, V1, S0, V0);
    li32(ctx, T0, kSectorEnd);
    sltu(ctx, V1, T0, V1);                          // not wholly in the sector: the end
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F708, 0x8002F5ECu);
    }
PSX_LABEL(8002F5EC):
    PSX_BLOCK(8002F5EC, 6);
    // Layout of the 24 bytes: position from 0, data length at 4, name at 8 with 16 bytes for up to
    // 15 characters and the closing zero.
    addu(ctx, S4, S5, S1);                          // the cache record
    // The pair gathers bytes 2 to 5 into one little-endian word; a plain word load would fault,
    // since record fields need not be aligned.
    lwl(ctx, V0, S0, 5);                            // extent location (unaligned)
    lwr(ctx, V0, S0, 2);
    sw(ctx, 0x8002F5F0u, V0, SP, 0x18);
    lw(ctx, A0, SP, 0x18);
    jal(ctx, 0x8002F5F4u);
    move(ctx, A1, S4);
    PSX_CALL(kToBcd);
PSX_LABEL(8002F5FC):
    PSX_BLOCK(8002F5FC, 20);
    lwl(ctx, V0, S0, 13);                           // data length
    lwr(ctx, V0, S0, 10);
    sw(ctx, 0x8002F604u, V0, S4, 4);
    // The smallest of three values wins, so neither a wrong identifier length nor a long name can
    // overrun. A record of 40 bytes claiming 12 characters gets 40 - 33 = 7; one of 60 bytes
    // claiming 20 gets 15. The room is at least 1, as shorter records have ended the parse.
    lbu(ctx, V0, S0, 32);                           // name length: identifier, record room, 15
    lbu(ctx, V1, S0, 0);
    addiu(ctx, V1, V1, -33);
    min_into(ctx, V0, V1);
    addiu(ctx, V1, ZERO, 15);
    min_into(ctx, V0, V1);
    // Kept in the frame because the copy call may overwrite V0, and the closing zero needs the
    // length afterwards.
    sb(ctx, 0x8002F61Cu, V0, SP, 0x1C);
    addiu(ctx, S3, S4, 8);                          // name field
    {
        // The first two records of an ISO 9660 directory stand for itself and its parent, and
        // their identifiers are single bytes 0 and 1, not readable text. They get fixed names
        // instead; later records copy theirs.
        const bool t = beq(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F630, 0x8002F620u);
    }
PSX_LABEL(8002F620):
    PSX_BLOCK(8002F620, 4);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, S2, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F640, 0x8002F62Cu);
    }
PSX_LABEL(8002F62C):
    PSX_BLOCK(8002F62C, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(8002F65C);
PSX_LABEL(8002F630):
    PSX_BLOCK(8002F630, 4);
    // The closing zero comes with the fixed bytes, so this path and the next one skip the
    // terminator below.
    lui(ctx, V0, hi_adj(0x8007B480u));              // record 0: the fixed two bytes
    lhu(ctx, V0, V0, lo16(0x8007B480u));
    j(ctx);
    sh(ctx, 0x8002F63Cu, V0, S3, 0);
    PSX_GOTO(8002F678);
PSX_LABEL(8002F640):
    PSX_BLOCK(8002F640, 7);
    lui(ctx, V0, hi_adj(0x8007B484u));              // record 1: the fixed three bytes
    lhu(ctx, V0, V0, lo16(0x8007B484u));
    sh(ctx, 0x8002F648u, V0, S3, 0);
    lbu_abs(ctx, V0, 0x8007B486u);
    j(ctx);
    sb(ctx, 0x8002F658u, V0, S3, 2);
    PSX_GOTO(8002F678);
PSX_LABEL(8002F65C):
    PSX_BLOCK(8002F65C, 4);
    lbu(ctx, A2, SP, 0x1C);
    move(ctx, A0, S3);
    jal(ctx, 0x8002F660u);
    addiu(ctx, A1, S0, 33);
    PSX_CALL(kMemcpy);
PSX_LABEL(8002F668):
    PSX_BLOCK(8002F668, 4);
    // At the full 15 characters the zero lands on S3 + 15, the last byte of this cache record.
    lbu(ctx, V0, SP, 0x1C);
    addu(ctx, V0, S3, V0);
    sb(ctx, 0x8002F670u, ZERO, V0, 0);
PSX_LABEL(8002F678):
    PSX_BLOCK(8002F678, 4);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F6D4, 0x8002F688u);
    }
PSX_LABEL(8002F688):
    PSX_BLOCK(8002F688, 12);
    // The line is printed from the cache record, not from the sector, so at level 2 it shows what
    // was stored.
    lw(ctx, V0, S4, 4);
    sw(ctx, 0x8002F68Cu, V0, SP, 0x10);
    sw(ctx, 0x8002F690u, S3, SP, 0x14);
    lbu(ctx, A1, S4, 0);
    lbu(ctx, A2, S4, 1);
    lbu(ctx, A3, S4, 2);
    li32(ctx, A0, 0x8007B488u);
    jal(ctx, 0x8002F6CCu);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F6D4):
    PSX_BLOCK(8002F6D4, 12);
    addiu(ctx, S2, S2, 1);
    // The length is read again from the sector, because the calls since the first read may have
    // changed V0.
    lbu(ctx, V0, S0, 0);
    addu(ctx, S0, S0, V0);
    addiu(ctx, S1, S1, 24);
    // The count is tested before the cursor: a 65th record would be written over the location
    // table.
    addiu(ctx, V0, ZERO, 64);
    {
        const bool t = beq(ctx, S2, V0);
        nop(ctx);
        if (t) PSX_GOTO(8002F708);
    }
    li32(ctx, V0, kSectorEnd);
    sltu(ctx, V0, S0, V0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F5CC, 0x8002F708u);
    }
PSX_LABEL(8002F708):
    PSX_BLOCK(8002F708, 4);
    // Written only now, with the records in place. A directory without usable records is marked as
    // cached too, and then record 0 takes the end mark.
    sw_abs(ctx, 0x8002F70Cu, S6, kCachedDir);
    // A full cache gets no end mark. For 64 records it would land at 24 * 64 + 8 = 0x608 past the
    // cache start, which is 0x8009AF60, the location word of directory 1.
    slti(ctx, V0, S2, 64);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F730, 0x8002F718u);
    }
PSX_LABEL(8002F718):
    PSX_BLOCK(8002F718, 6);
    // An empty name marks the end: after 5 records the zero goes to offset 5 * 24 + 8 = 128.
    // Whoever walks the records must stop there or after 64.
    sll(ctx, V0, S2, 1);                            // end mark in record count: 24 * count
    addu(ctx, V0, V0, S2);
    sll(ctx, V0, V0, 3);
    addu(ctx, V0, S5, V0);
    sb(ctx, 0x8002F728u, ZERO, V0, 8);
PSX_LABEL(8002F730):
    PSX_BLOCK(8002F730, 5);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F758, 0x8002F744u);
    }
PSX_LABEL(8002F744):
    PSX_BLOCK(8002F744, 5);
    li32(ctx, A0, 0x8007B4A4u);
    move(ctx, A1, S2);
    jal(ctx, 0x8002F750u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F758):
    PSX_BLOCK(8002F758, 1);
    // Shared by a cache hit and a finished parse; the failure path joins one word later to keep
    // its -1.
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(8002F75C):
    PSX_BLOCK(8002F75C, 5);
    lw(ctx, RA, SP, 0x3C);
    lw(ctx, S6, SP, 0x38);
    lw(ctx, S5, SP, 0x34);
    lw(ctx, S4, SP, 0x30);
    lw(ctx, S3, SP, 0x2C);
PSX_LABEL(8002F770):
    PSX_BLOCK(8002F770, 5);
    // An entry at this point restores only S2, S1 and S0, and needs the 64-byte frame still in
    // place.
    lw(ctx, S2, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);                   // 8002F780
        PSX_JUMP_TO(t);
    }
}

// The directory read's return delay slot, its own entry: releases 64 bytes
// and runs on into the sector read.
PSX_GAME_ROUTINE(8002F780, 0x4) {
    PSX_GAME_ENTRY(8002F780) {
        PSX_RESUME_DEFAULT(8002F780);
    }
    PSX_BLOCK(8002F780, 1);
    addiu(ctx, SP, SP, 0x40);
    PSX_FALLTHROUGH_GAME(8002F784);
}

// Sector read: a0 sectors from logical sector a1 to a2; set position (02h),
// read start in mode 0x80, wait. 1 when the wait gave 0, else 0.
// Frame 40: s0 sp+24, s1 sp+28, ra sp+32, the position at sp+16.
PSX_GAME_ROUTINE(8002F784, 0x74) {
    PSX_GAME_ENTRY(8002F784) {
        PSX_RESUME_AT(8002F7A8);
        PSX_RESUME_AT(8002F7B8);
        PSX_RESUME_AT(8002F7C8);
        PSX_RESUME_AT(8002F7D4);
        PSX_RESUME_DEFAULT(8002F784);
    }
    PSX_BLOCK(8002F784, 9);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x8002F788u, S1, SP, 0x1C);
    // Count and destination are needed only after two calls, so they move to saved registers
    // first. The sector number must leave A1 before the delay slot puts the position's address
    // there.
    move(ctx, S1, A0);
    sw(ctx, 0x8002F790u, S0, SP, 0x18);
    move(ctx, S0, A2);
    sw(ctx, 0x8002F798u, RA, SP, 0x20);
    move(ctx, A0, A1);
    jal(ctx, 0x8002F7A0u);
    // The position sits just above the 16 bytes at the stack pointer that the calling convention
    // lets a callee use for its arguments.
    addiu(ctx, A1, SP, 0x10);
    PSX_CALL(kToBcd);
PSX_LABEL(8002F7A8):
    PSX_BLOCK(8002F7A8, 4);
    // The position must be set before the read starts, since the start call gets a count, a
    // destination and a mode but no sector.
    addiu(ctx, A0, ZERO, 2);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002F7B0u);
    move(ctx, A2, ZERO);
    PSX_CALL(kIssue);
PSX_LABEL(8002F7B8):
    PSX_BLOCK(8002F7B8, 4);
    move(ctx, A0, S1);
    move(ctx, A1, S0);
    jal(ctx, 0x8002F7C0u);
    addiu(ctx, A2, ZERO, 0x80);
    PSX_CALL(kReadStart);
PSX_LABEL(8002F7C8):
    PSX_BLOCK(8002F7C8, 3);
    // The data is complete in the destination only after this wait, so the buffer must not be used
    // before the routine returns.
    move(ctx, A0, ZERO);
    jal(ctx, 0x8002F7CCu);
    move(ctx, A1, ZERO);
    PSX_CALL(kReadWait);
PSX_LABEL(8002F7D4):
    PSX_BLOCK(8002F7D4, 6);
    // The unsigned test turns 0 into 1 and any other value into 0, including -1, which counts as
    // 0xFFFFFFFF here.
    sltiu(ctx, V0, V0, 1);
    lw(ctx, RA, SP, 0x20);
    lw(ctx, S1, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Bounded compare of at most a2 characters (leaf): 0 equal, else the
// difference of the first differing signed bytes; a null pointer gives 0
// (both), -1 (first) or 1 (second).
PSX_GAME_ROUTINE(8002F7F8, 0x80) {
    PSX_GAME_ENTRY(8002F7F8) {
        PSX_RESUME_AT(8002F800);
        PSX_RESUME_AT(8002F808);
        PSX_RESUME_AT(8002F80C);
        PSX_RESUME_AT(8002F814);
        PSX_RESUME_AT(8002F820);
        PSX_RESUME_AT(8002F82C);
        PSX_RESUME_AT(8002F840);
        PSX_RESUME_AT(8002F850);
        PSX_RESUME_AT(8002F860);
        PSX_RESUME_AT(8002F868);
        PSX_RESUME_DEFAULT(8002F7F8);
    }
    PSX_BLOCK(8002F7F8, 4);
    {
        const bool t = beq(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F808, 0x8002F800u);
    }
PSX_LABEL(8002F800):
    PSX_BLOCK(8002F800, 2);
    {
        const bool t = bne(ctx, A1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F820, 0x8002F808u);
    }
PSX_LABEL(8002F808):
    PSX_BLOCK(8002F808, 3);                         // a null pointer
    {
        // A0 not null means that A1 was the null one, so the answer is 1.
        const bool t = bne(ctx, A0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 8002F814, 0x8002F80Cu);
    }
PSX_LABEL(8002F80C):
    PSX_BLOCK(8002F80C, 2);
    {
        const bool t = beq(ctx, A1, ZERO);          // both null: 0
        addiu(ctx, V0, ZERO, -1);                   // first null: -1
        if (t) move(ctx, V0, ZERO);
        PSX_GOTO(8002F868);
    }
PSX_LABEL(8002F814):
    PSX_BLOCK(8002F814, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(8002F868);
PSX_LABEL(8002F820):
    PSX_BLOCK(8002F820, 3);
    // Counting down before the first load means a limit of 0 gives 0 without reading either
    // string. A limit of 3 passes through 2, 1 and 0, thus three characters at most.
    addiu(ctx, A2, A2, -1);
    {
        const bool t = bltz(ctx, A2);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 8002F868, 0x8002F82Cu);
    }
PSX_LABEL(8002F82C):
    PSX_BLOCK(8002F82C, 5);
    // Signed loads matter for the order: a byte of 0x80 counts as -128 and sorts before plain
    // letters.
    lb(ctx, V1, A0, 0);
    lb(ctx, T0, A1, 0);
    addiu(ctx, A1, A1, 1);
    {
        const bool t = bne(ctx, V1, T0);
        // The difference is worked out on both ways, but is the result only when the branch is
        // taken: "A" against "C" gives -2, and "AB" against "A" gives 66, as the second string's
        // zero takes part.
        subu(ctx, V0, V1, T0);
        PSX_BRANCH(t, 8002F868, 0x8002F840u);
    }
PSX_LABEL(8002F840):
    PSX_BLOCK(8002F840, 4);
    addiu(ctx, A0, A0, 1);
    {
        // Both bytes are equal here, so a zero means both strings end together. Stopping now keeps
        // the loop from reading past their ends.
        const bool t = beq(ctx, V1, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 8002F868, 0x8002F850u);
    }
PSX_LABEL(8002F850):
    PSX_BLOCK(8002F850, 4);
    addiu(ctx, A2, A2, -1);
    {
        const bool t = bgez(ctx, A2);
        nop(ctx);
        PSX_BRANCH(t, 8002F82C, 0x8002F860u);
    }
PSX_LABEL(8002F860):
    PSX_BLOCK(8002F860, 2);
    // The limit ran out with no difference found, so text beyond it does not count.
    move(ctx, V0, ZERO);
PSX_LABEL(8002F868):
    PSX_BLOCK(8002F868, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
