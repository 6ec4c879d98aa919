// The ISO9660 file search by backslash path and its 12-character name compare.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Resolves a path to a directory record in three stages: the path table is brought up to date, the
// components are walked to a directory number, and that directory's cached records are scanned by
// name. The stages hand over through registers: a0 holds the current directory number, s0 the read
// position in the path, s1 the write position in the name buffer and s2 the number of components
// looked up. Failures and success leave through the common exit at 8002F138 with v0 already set.
// On success v0 points into the shared cache, so a later search can overwrite that record while
// the caller's copy stays.
PSX_CPS_UNIT_GAME

namespace {
// kStamp holds the shell-open count for which the path table was last loaded, and kDirCache is the
// base of an array of 24-byte records. The other six are the addresses of the routines called
// through PSX_CALL.
constexpr u32 kStamp = 0x80079754u, kDirCache = 0x8009A958u, kPrintf = 0x8002797Cu,
              kLoad = 0x8002F180u, kLookup = 0x8002F444u, kDirRead = 0x8002F4E8u,
              kNameCmp = 0x8002F160u, kBoundedCmp = 0x8002F7F8u;
}  // namespace

// Search: a0 = the caller's 24-byte record, a1 = "\DIR\...\NAME;1". The path
// table is reloaded when the shell-open count moved; each directory is looked
// up under its parent (at most six below the root), the file's directory is
// read into the cache and scanned. Found: the record copied to a0, v0 = the
// cache record; else 0, a0 untouched. A component longer than the 31-byte
// name buffer is not found.
// Frame 80: the name buffer sp+16..47, s0-s6 sp+48..72, ra sp+76.
PSX_GAME_ALIAS_BODY(8002EE88, 8002EE88, 0x2D8) {
    // These rows and the PSX_BODY_ENTRY_AT rows list the same ten addresses and must stay in step.
    // The PSX_RESUME_AT rows hold the remaining labels, among them the return addresses of the
    // calls, such as 8002EED0 after the table load.
    PSX_GAME_ALIAS_ENTRY(8002EE88);
    PSX_GAME_ALIAS_ENTRY(8002EF00);
    PSX_GAME_ALIAS_ENTRY(8002EF08);
    PSX_GAME_ALIAS_ENTRY(8002EF20);
    PSX_GAME_ALIAS_ENTRY(8002EF34);
    PSX_GAME_ALIAS_ENTRY(8002EF3C);
    PSX_GAME_ALIAS_ENTRY(8002EF5C);
    PSX_GAME_ALIAS_ENTRY(8002EF90);
    PSX_GAME_ALIAS_ENTRY(8002EF94);
    PSX_GAME_ALIAS_ENTRY(8002F138);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002EEC8);
        PSX_RESUME_AT(8002EED0);
        PSX_RESUME_AT(8002EEE0);
        PSX_RESUME_AT(8002EF84);
        PSX_RESUME_AT(8002EF44);
        PSX_RESUME_AT(8002EF4C);
        PSX_RESUME_AT(8002EF74);
        PSX_RESUME_AT(8002EFA0);
        PSX_RESUME_AT(8002EFAC);
        PSX_RESUME_AT(8002EFC0);
        PSX_RESUME_AT(8002EFC8);
        PSX_RESUME_AT(8002EFD4);
        PSX_RESUME_AT(8002F000);
        PSX_RESUME_AT(8002F008);
        PSX_RESUME_AT(8002F014);
        PSX_RESUME_AT(8002F028);
        PSX_RESUME_AT(8002F030);
        PSX_RESUME_AT(8002F044);
        PSX_RESUME_AT(8002F058);
        PSX_RESUME_AT(8002F064);
        PSX_RESUME_AT(8002F078);
        PSX_RESUME_AT(8002F090);
        PSX_RESUME_AT(8002F098);
        PSX_RESUME_AT(8002F0A8);
        PSX_RESUME_AT(8002F0B4);
        PSX_RESUME_AT(8002F0C0);
        PSX_RESUME_AT(8002F0F0);
        PSX_RESUME_AT(8002F0FC);
        PSX_RESUME_AT(8002F108);
        PSX_RESUME_AT(8002F114);
        PSX_RESUME_AT(8002F11C);
        PSX_RESUME_AT(8002F134);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002EE88);
        PSX_BODY_ENTRY_AT(8002EF00);
        PSX_BODY_ENTRY_AT(8002EF08);
        PSX_BODY_ENTRY_AT(8002EF20);
        PSX_BODY_ENTRY_AT(8002EF34);
        PSX_BODY_ENTRY_AT(8002EF3C);
        PSX_BODY_ENTRY_AT(8002EF5C);
        PSX_BODY_ENTRY_AT(8002EF90);
        PSX_BODY_ENTRY_AT(8002EF94);
        PSX_BODY_ENTRY_AT(8002F138);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002EE88):
    PSX_BLOCK(8002EE88, 16);
    addiu(ctx, SP, SP, -0x50);
    sw(ctx, 0x8002EE8Cu, S0, SP, 0x30);
    sw(ctx, 0x8002EE90u, S1, SP, 0x34);
    sw(ctx, 0x8002EE94u, S2, SP, 0x38);
    sw(ctx, 0x8002EE98u, S3, SP, 0x3C);
    sw(ctx, 0x8002EE9Cu, S4, SP, 0x40);
    sw(ctx, 0x8002EEA0u, S5, SP, 0x44);
    sw(ctx, 0x8002EEA4u, S6, SP, 0x48);
    sw(ctx, 0x8002EEA8u, RA, SP, 0x4C);
    // Both arguments move to saved registers because a0 and a1 are reused for the calls below. s3
    // stays the path only until the record scan starts.
    move(ctx, S6, A0);
    move(ctx, S3, A1);
    lw_abs(ctx, V1, kStamp);
    lw_abs(ctx, V0, kCdShellCount);
    {
        const bool t = beq(ctx, V1, V0);            // path table current
        nop(ctx);
        PSX_BRANCH(t, 8002EEE0, 0x8002EEC8u);
    }
PSX_LABEL(8002EEC8):
    PSX_BLOCK(8002EEC8, 2);
    jal(ctx, 0x8002EEC8u);
    nop(ctx);
    PSX_CALL(kLoad);
PSX_LABEL(8002EED0):
    PSX_BLOCK(8002EED0, 4);
    {
        const bool t = beq(ctx, V0, ZERO);          // failed: the stamp stays behind
        move(ctx, V0, ZERO);
        if (t) PSX_GOTO(8002F138);
    }
    // The stamp is written after the load has succeeded. A failed load leaves it different from
    // the shell count, so the next search tries the load again. The count is read afresh here
    // rather than taken from before the call.
    lw_abs(ctx, V0, kCdShellCount);
    sw_abs(ctx, 0x8002EEDCu, V0, kStamp);
PSX_LABEL(8002EEE0):
    PSX_BLOCK(8002EEE0, 5);
    lbu(ctx, V0, S3, 0);
    addiu(ctx, S5, ZERO, 92);                       // backslash
    addiu(ctx, S4, ZERO, -1);
    {
        const bool t = bne(ctx, V0, S5);            // no leading backslash: 0, silently
        move(ctx, V0, ZERO);
        if (t) PSX_GOTO(8002F138);
    }
    j(ctx);
    nop(ctx);
    PSX_GOTO(8002EF08);
PSX_LABEL(8002EF00):
    PSX_BLOCK(8002EF00, 2);                         // a directory not found
    // Emptying the name buffer is the signal for failure. s2 is still below 8 here, so the depth
    // test at 8002EF94 passes, and the first-byte test at 8002EFC8 then leads to the message with
    // the whole path.
    j(ctx);
    sb(ctx, 0x8002EF04u, ZERO, SP, 0x10);
    PSX_GOTO(8002EF94);
PSX_LABEL(8002EF08):
    PSX_BLOCK(8002EF08, 6);
    sb(ctx, 0x8002EF08u, ZERO, SP, 0x10);
    addiu(ctx, A0, ZERO, 1);                        // the walk starts under the root
    move(ctx, S0, S3);
    move(ctx, S2, ZERO);
PSX_LABEL(8002EF20):
    PSX_BLOCK(8002EF20, 5);
    // Each component is collected from the start of the buffer. The leading backslash itself
    // counts as an empty component: for "\DIR\A;1" the first pass looks up an empty name under
    // directory 1, the second looks up "DIR" under the result, and the third ends at the NUL with
    // "A;1" in the buffer.
    addiu(ctx, S1, SP, 0x10);
    lbu(ctx, V0, S0, 0);
    {
        const bool t = beq(ctx, V0, S5);            // empty component
        nop(ctx);
        PSX_BRANCH(t, 8002EF5C, 0x8002EF34u);
    }
PSX_LABEL(8002EF34):
    PSX_BLOCK(8002EF34, 2);
    lbu(ctx, V0, S0, 0);
    {
        const bool t = beq(ctx, V0, S5);
        nop(ctx);
        PSX_BRANCH(t, 8002EF5C, 0x8002EF3Cu);
    }
PSX_LABEL(8002EF3C):
    PSX_BLOCK(8002EF3C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // the file name: not yet terminated
        nop(ctx);
        PSX_BRANCH(t, 8002EF94, 0x8002EF44u);
    }
PSX_LABEL(8002EF44):
    PSX_BLOCK(8002EF44, 3);
    // The test comes after those for backslash and NUL, so a component of exactly 31 characters
    // still fits. A 32nd would put the terminator at sp+0x30, where the caller's s0 is saved.
    addiu(ctx, V1, SP, 0x2F);                       // the buffer holds 31 bytes and the NUL
    {
        const bool t = beq(ctx, S1, V1);
        nop(ctx);
        PSX_BRANCH(t, 8002EF00, 0x8002EF4Cu);
    }
PSX_LABEL(8002EF4C):
    PSX_BLOCK(8002EF4C, 4);
    sb(ctx, 0x8002EF4Cu, V0, S1, 0);
    addiu(ctx, S0, S0, 1);
    addiu(ctx, S1, S1, 1);
    j(ctx);
    PSX_GOTO(8002EF34);
PSX_LABEL(8002EF5C):
    PSX_BLOCK(8002EF5C, 6);
    // Steps over the backslash before the call, so s0 already stands on the next component when
    // the lookup returns. a0 still carries the parent's number, since the copy loop does not touch
    // it.
    addiu(ctx, S0, S0, 1);
    sb(ctx, 0x8002EF60u, ZERO, S1, 0);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002EF6Cu);
    nop(ctx);
    PSX_CALL(kLookup);
PSX_LABEL(8002EF74):
    PSX_BLOCK(8002EF74, 4);
    move(ctx, A0, V0);
    {
        const bool t = beq(ctx, V0, S4);
        nop(ctx);
        PSX_BRANCH(t, 8002EF00, 0x8002EF84u);
    }
PSX_LABEL(8002EF84):
    PSX_BLOCK(8002EF84, 1);
    addiu(ctx, S2, S2, 1);
PSX_LABEL(8002EF90):
    PSX_BLOCK(8002EF90, 1);
    // The leading backslash uses up one count. With six directories s2 reaches 7 and the file name
    // is still collected; a seventh makes it 8, the loop ends, and the same test just below sends
    // the search to the depth message.
    slti(ctx, V0, S2, 8);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EF20, 0x8002EF94u);
    }
PSX_LABEL(8002EF94):
    PSX_BLOCK(8002EF94, 3);
    slti(ctx, V0, S2, 8);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002EFC8, 0x8002EFA0u);
    }
PSX_LABEL(8002EFA0):
    PSX_BLOCK(8002EFA0, 3);                         // too deep
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002EFC0, 0x8002EFACu);
    }
PSX_LABEL(8002EFAC):
    PSX_BLOCK(8002EFAC, 5);
    li32(ctx, A0, 0x8007B2D8u);
    move(ctx, A1, S3);
    jal(ctx, 0x8002EFB8u);
    move(ctx, A2, S2);
    PSX_CALL(kPrintf);
PSX_LABEL(8002EFC0):
    PSX_BLOCK(8002EFC0, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(8002F138);
PSX_LABEL(8002EFC8):
    PSX_BLOCK(8002EFC8, 3);
    // For the bare path "\" the buffer still holds the empty first component, so the search ends
    // here without reading a directory.
    lbu(ctx, V0, SP, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);          // no directory or no file name
        nop(ctx);
        PSX_BRANCH(t, 8002F0F0, 0x8002EFD4u);
    }
PSX_LABEL(8002EFD4):
    PSX_BLOCK(8002EFD4, 3);
    // The walk stopped at the path's NUL without storing one, so the file name is closed here at
    // s1. a0 is still the number from the last lookup and goes to the directory read as its
    // argument.
    sb(ctx, 0x8002EFD4u, ZERO, S1, 0);
    jal(ctx, 0x8002EFF8u);
    nop(ctx);
    PSX_CALL(kDirRead);
PSX_LABEL(8002F000):
    PSX_BLOCK(8002F000, 2);
    {
        const bool t = bne(ctx, V0, S4);
        nop(ctx);
        PSX_BRANCH(t, 8002F030, 0x8002F008u);
    }
PSX_LABEL(8002F008):
    PSX_BLOCK(8002F008, 3);
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F028, 0x8002F014u);
    }
PSX_LABEL(8002F014):
    PSX_BLOCK(8002F014, 4);
    li32(ctx, A0, 0x8007B30Cu);
    jal(ctx, 0x8002F020u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F028):
    PSX_BLOCK(8002F028, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(8002F138);
PSX_LABEL(8002F030):
    PSX_BLOCK(8002F030, 4);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F058, 0x8002F044u);
    }
PSX_LABEL(8002F044):
    PSX_BLOCK(8002F044, 5);
    li32(ctx, A0, 0x8007B328u);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002F050u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F058):
    PSX_BLOCK(8002F058, 3);
    move(ctx, S2, ZERO);                            // record index
    move(ctx, S1, ZERO);                            // 24 * index
    li32(ctx, S0, kDirCache);
PSX_LABEL(8002F064):
    PSX_BLOCK(8002F064, 4);
    // The name starts 8 bytes into a record, and a zero first byte ends the list early. s3 now
    // becomes the name pointer and the path is lost, which is why the message for a missing file
    // prints the buffer instead.
    addu(ctx, V0, S0, S1);
    lbu(ctx, V1, V0, 8);
    {
        const bool t = beq(ctx, V1, ZERO);          // end mark: not there
        addiu(ctx, S3, V0, 8);
        PSX_BRANCH(t, 8002F108, 0x8002F078u);
    }
PSX_LABEL(8002F078):
    PSX_BLOCK(8002F078, 4);
    move(ctx, A0, S3);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002F088u);
    nop(ctx);
    PSX_CALL(kNameCmp);
PSX_LABEL(8002F090):
    PSX_BLOCK(8002F090, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F0A8, 0x8002F098u);
    }
PSX_LABEL(8002F098):
    PSX_BLOCK(8002F098, 4);
    addiu(ctx, S2, S2, 1);
    addiu(ctx, S1, S1, 24);
    // The scan is bounded at 64 records, 64 * 24 = 1536 bytes, so a full cache without an end mark
    // still stops.
    slti(ctx, V0, S2, 64);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        if (t) PSX_GOTO(8002F064);
        PSX_GOTO(8002F108);
    }
PSX_LABEL(8002F0A8):
    PSX_BLOCK(8002F0A8, 3);                         // found
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F0C0, 0x8002F0B4u);
    }
PSX_LABEL(8002F0B4):
    PSX_BLOCK(8002F0B4, 3);
    li32(ctx, A0, 0x8007B348u);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002F0B8u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F0C0):
    PSX_BLOCK(8002F0C0, 12);
    // Record address again from base and offset, for instance 0x8009A958 + 48 for index 2. It
    // stays in v0 as the return value while v1 carries the six words to the caller's record.
    addu(ctx, V0, S0, S1);
    for (s32 off = 0; off < 24; off += 4) {
        lw(ctx, V1, V0, off);
        sw(ctx, 0x8002F0C8u + (u32)off * 2, V1, S6, off);
    }
    j(ctx);
    nop(ctx);
    PSX_GOTO(8002F138);
PSX_LABEL(8002F0F0):
    PSX_BLOCK(8002F0F0, 3);                         // a directory of the path not found
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F134, 0x8002F0FCu);
    }
PSX_LABEL(8002F0FC):
    PSX_BLOCK(8002F0FC, 3);
    // This message can still print the full path, as it is reached only before the scan has
    // changed s3. It sets a0 and a1 and then shares the print call at 8002F11C with the
    // missing-file message.
    li32(ctx, A0, 0x8007B2F4u);
    j(ctx);
    move(ctx, A1, S3);
    PSX_GOTO(8002F11C);
PSX_LABEL(8002F108):
    PSX_BLOCK(8002F108, 3);                         // not among the cached records
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F134, 0x8002F114u);
    }
PSX_LABEL(8002F114):
    PSX_BLOCK(8002F114, 2);
    li32(ctx, A0, 0x8007B354u);
    addiu(ctx, A1, SP, 0x10);
PSX_LABEL(8002F11C):
    PSX_BLOCK(8002F11C, 6);
    jal(ctx, 0x8002F12Cu);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F134):
    PSX_BLOCK(8002F134, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(8002F138):
    PSX_BLOCK(8002F138, 10);
    lw(ctx, RA, SP, 0x4C);
    lw(ctx, S6, SP, 0x48);
    lw(ctx, S5, SP, 0x44);
    lw(ctx, S4, SP, 0x40);
    lw(ctx, S3, SP, 0x3C);
    lw(ctx, S2, SP, 0x38);
    lw(ctx, S1, SP, 0x34);
    lw(ctx, S0, SP, 0x30);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x50);
        PSX_JUMP_TO(t);
    }
}

// Name compare: 1 when the first 12 characters agree (bounded compare).
// Frame 24: ra at sp+16.
PSX_GAME_ROUTINE(8002F160, 0x20) {
    PSX_GAME_ENTRY(8002F160) {
        PSX_RESUME_AT(8002F170);
        PSX_RESUME_DEFAULT(8002F160);
    }
    // a0 and a1 pass through unchanged, so only the length is added. A full name such as
    // "FILENAME.EXT;1" is compared up to "EXT", while in "A.TXT;1" the version suffix lies within
    // the 12 characters and takes part. ra needs saving because the call overwrites it.
    PSX_BLOCK(8002F160, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002F164u, RA, SP, 0x10);
    jal(ctx, 0x8002F168u);
    addiu(ctx, A2, ZERO, 12);
    PSX_CALL(kBoundedCmp);
PSX_LABEL(8002F170):
    PSX_BLOCK(8002F170, 4);
    lw(ctx, RA, SP, 0x10);
    // Turns the compare result into a yes or no: 0 becomes 1, and anything else becomes 0,
    // including a negative result, because the test is unsigned.
    sltiu(ctx, V0, V0, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
