// The volume descriptor check and path-table cache load, and the directory
// lookup by parent number and name.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Keeps a table of the disc's directories in memory and searches it. The load reads two sectors in
// turn into one shared buffer, first the descriptor and then the path table, and turns the second
// into fixed 44-byte records closed by a record with parent 0. The lookup walks those records, so
// a load must have succeeded before it is used. Numbers count from 1, and the number one lookup
// returns is the parent for the next, which is how a path is followed level by level from the
// root, number 1.
PSX_CPS_UNIT_GAME

namespace {
// A record is number, parent, location (4 bytes each) and a 32-byte name, 44 in all, with the
// number at 0x8009AF58. 128 records take 0x1600 bytes and end exactly at kSectorBuf, so a record
// too many would land in the sector buffer. kSectorEnd is the buffer plus 2048.
constexpr u32 kCachedDir = 0x80079750u, kSectorBuf = 0x8009C558u, kSectorEnd = 0x8009CD58u,
              kPtLocation = 0x8009AF60u, kPtName = 0x8009AF64u, kPtParent = 0x8009AF5Cu,
              kPrintf = 0x8002797Cu, kMemcpy = 0x8002781Cu, kStrcmp = 0x800278CCu,
              kSectorRead = 0x8002F784u, kBoundedCmp = 0x8002F7F8u, kStdId = 0x8007B390u;
}  // namespace

// Load: sector 16 must carry the standard identifier; the first sector of
// the type L path table then fills up to 128 records (number, parent,
// location, name). A record not lying wholly in the sector ends the parse;
// names are cut to 31 bytes. The directory cache is invalidated. 1 or 0.
// Frame 64: s0-s6 sp+32..56, ra sp+60, the path-table sector at sp+24.
PSX_GAME_ALIAS_BODY(8002F180, 8002F180, 0x2C4) {
    PSX_GAME_ALIAS_ENTRY(8002F180);
    PSX_GAME_ALIAS_ENTRY(8002F2D0);
    PSX_GAME_ALIAS_ENTRY(8002F370);
    PSX_GAME_ALIAS_ENTRY(8002F380);
    PSX_GAME_ALIAS_ENTRY(8002F3AC);
    PSX_GAME_ALIAS_ENTRY(8002F3C4);
    PSX_GAME_ALIAS_ENTRY(8002F3EC);
    PSX_GAME_ALIAS_ENTRY(8002F41C);
    PSX_GAME_ALIAS_ENTRY(8002F430);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002F1BC);
        PSX_RESUME_AT(8002F1CC);
        PSX_RESUME_AT(8002F1D8);
        PSX_RESUME_AT(8002F1EC);
        PSX_RESUME_AT(8002F1F4);
        PSX_RESUME_AT(8002F204);
        PSX_RESUME_AT(8002F20C);
        PSX_RESUME_AT(8002F218);
        PSX_RESUME_AT(8002F22C);
        PSX_RESUME_AT(8002F234);
        PSX_RESUME_AT(8002F258);
        PSX_RESUME_AT(8002F264);
        PSX_RESUME_AT(8002F270);
        PSX_RESUME_AT(8002F284);
        PSX_RESUME_AT(8002F28C);
        PSX_RESUME_AT(8002F2A0);
        PSX_RESUME_AT(8002F2B0);
        PSX_RESUME_AT(8002F2E0);
        PSX_RESUME_AT(8002F2F0);
        PSX_RESUME_AT(8002F33C);
        PSX_RESUME_AT(8002F3D0);
        PSX_RESUME_AT(8002F400);
        PSX_RESUME_AT(8002F418);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002F180);
        PSX_BODY_ENTRY_AT(8002F2D0);
        PSX_BODY_ENTRY_AT(8002F370);
        PSX_BODY_ENTRY_AT(8002F380);
        PSX_BODY_ENTRY_AT(8002F3AC);
        PSX_BODY_ENTRY_AT(8002F3C4);
        PSX_BODY_ENTRY_AT(8002F3EC);
        PSX_BODY_ENTRY_AT(8002F41C);
        PSX_BODY_ENTRY_AT(8002F430);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002F180):
    PSX_BLOCK(8002F180, 15);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x8002F184u, S0, SP, 0x20);
    sw(ctx, 0x8002F188u, S1, SP, 0x24);
    sw(ctx, 0x8002F18Cu, S2, SP, 0x28);
    sw(ctx, 0x8002F190u, S3, SP, 0x2C);
    sw(ctx, 0x8002F194u, S4, SP, 0x30);
    sw(ctx, 0x8002F198u, S5, SP, 0x34);
    sw(ctx, 0x8002F19Cu, S6, SP, 0x38);
    sw(ctx, 0x8002F1A0u, RA, SP, 0x3C);
    // S0 keeps the buffer address across the calls, up to the parse, where it is given a new use.
    li32(ctx, S0, kSectorBuf);
    addiu(ctx, A0, ZERO, 1);
    addiu(ctx, A1, ZERO, 16);                       // the volume descriptor
    jal(ctx, 0x8002F1B4u);
    move(ctx, A2, S0);
    PSX_CALL(kSectorRead);
PSX_LABEL(8002F1BC):
    PSX_BLOCK(8002F1BC, 4);
    move(ctx, S1, V0);
    // Only a result of exactly 1 counts as a successful read; any other value takes the failure
    // path.
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, S1, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F1F4, 0x8002F1CCu);
    }
PSX_LABEL(8002F1CC):
    PSX_BLOCK(8002F1CC, 3);
    // Failure messages need a debug level of at least 1; the progress messages further down need
    // at least 2.
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F1EC, 0x8002F1D8u);
    }
PSX_LABEL(8002F1D8):
    PSX_BLOCK(8002F1D8, 4);
    li32(ctx, A0, 0x8007B364u);
    jal(ctx, 0x8002F1E4u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F1EC):
    PSX_BLOCK(8002F1EC, 2);
    // Failure leaves through the shared epilogue with V0 = 0. The records and the cached directory
    // stay as they were, but the sector buffer may already have changed.
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(8002F41C);
PSX_LABEL(8002F1F4):
    PSX_BLOCK(8002F1F4, 4);
    // Byte 0, the descriptor type, is stepped over; just the five identifier characters are
    // compared, and 0 means they match.
    addiu(ctx, A0, S0, 1);                          // "CD001" at bytes 1-5
    li32(ctx, A1, kStdId);
    jal(ctx, 0x8002F1FCu);
    addiu(ctx, A2, ZERO, 5);
    PSX_CALL(kBoundedCmp);
PSX_LABEL(8002F204):
    PSX_BLOCK(8002F204, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F234, 0x8002F20Cu);
    }
PSX_LABEL(8002F20C):
    PSX_BLOCK(8002F20C, 3);
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F22C, 0x8002F218u);
    }
PSX_LABEL(8002F218):
    PSX_BLOCK(8002F218, 4);
    li32(ctx, A0, 0x8007B398u);
    jal(ctx, 0x8002F224u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F22C):
    PSX_BLOCK(8002F22C, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(8002F41C);
PSX_LABEL(8002F234):
    PSX_BLOCK(8002F234, 8);
    // The pair assembles a little-endian word from bytes 140 to 143: 12 00 00 00 in hex gives
    // sector 18. It is kept in the frame because the call may change A1 and the failure message
    // still needs the number.
    lwl(ctx, V0, S0, 143);                          // type L path-table sector (unaligned)
    lwr(ctx, V0, S0, 140);
    sw(ctx, 0x8002F23Cu, V0, SP, 0x18);
    addiu(ctx, A0, ZERO, 1);
    lw(ctx, A1, SP, 0x18);
    jal(ctx, 0x8002F250u);
    // The path table overwrites the descriptor in the same buffer, so its location had to be
    // fetched first.
    move(ctx, A2, S0);
    PSX_CALL(kSectorRead);
PSX_LABEL(8002F258):
    PSX_BLOCK(8002F258, 3);
    addiu(ctx, V1, ZERO, 1);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8002F28C, 0x8002F264u);
    }
PSX_LABEL(8002F264):
    PSX_BLOCK(8002F264, 3);
    lw_abs(ctx, V0, kCdDebug);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 8002F284, 0x8002F270u);
    }
PSX_LABEL(8002F270):
    PSX_BLOCK(8002F270, 5);
    li32(ctx, A0, 0x8007B3C8u);
    lw(ctx, A1, SP, 0x18);
    jal(ctx, 0x8002F27Cu);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F284):
    PSX_BLOCK(8002F284, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(8002F41C);
PSX_LABEL(8002F28C):
    PSX_BLOCK(8002F28C, 4);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F2B0, 0x8002F2A0u);
    }
PSX_LABEL(8002F2A0):
    PSX_BLOCK(8002F2A0, 4);
    li32(ctx, A0, 0x8007B3ECu);
    jal(ctx, 0x8002F2A8u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F2B0):
    PSX_BLOCK(8002F2B0, 8);
    // From here S1 walks the sector and S0 becomes the byte offset of the record being filled. At
    // the top of each pass S3 is the number of stored records plus 1 and S0 is 44 times the stored
    // count; the end mark and the final message rely on both.
    move(ctx, S1, S0);                              // cursor
    li32(ctx, S5, kSectorEnd);
    move(ctx, A3, ZERO);                            // records stored
    addiu(ctx, S3, ZERO, 1);                        // the new record's number
    li32(ctx, S4, kPtLocation);
    li32(ctx, S6, kPtName);
    move(ctx, S0, ZERO);                            // 44 * index
PSX_LABEL(8002F2D0):
    PSX_BLOCK(8002F2D0, 4);
    // Identifiers have at least one byte, so a length of 0 means the table has ended and padding
    // follows.
    lbu(ctx, V0, S1, 0);                            // identifier length
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F3C4, 0x8002F2E0u);
    }
PSX_LABEL(8002F2E0):
    PSX_BLOCK(8002F2E0, 4);
    // The entry ends at cursor + 8 + n, and ending exactly on kSectorEnd is still accepted. At
    // offset 2030 a name of 10 bytes ends at 2048 and is stored; one of 11 would end at 2049 and
    // stops the parse.
    addu(ctx, V1, S1, V0);
    addiu(ctx, V1, V1, 8);
    sltu(ctx, V1, S5, V1);                          // not wholly in the sector: the end
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F3C4, 0x8002F2F0u);
    }
PSX_LABEL(8002F2F0):
    PSX_BLOCK(8002F2F0, 19);
    // V1 points at the location field, and the number and parent are reached at -8 and -4 from it.
    // For the second record S0 is 44, so V1 is 0x8009AF8C.
    addu(ctx, V1, S4, S0);
    // Bytes 2 to 5 of the entry. Entries begin on even offsets, so this word can straddle two
    // aligned words, which a plain lw could not read.
    lwl(ctx, T0, S1, 5);                            // location (unaligned)
    lwr(ctx, T0, S1, 2);
    sw(ctx, 0x8002F2FCu, T0, V1, 0);
    sw(ctx, 0x8002F300u, S3, V1, -8);               // number
    // Stored numbers stop at 128, so one byte can hold any number that the lookup returns.
    lbu(ctx, T0, S1, 6);                            // parent (low byte)
    sw(ctx, 0x8002F308u, T0, V1, -4);
    addu(ctx, S2, S6, S0);                          // name field
    // The field has 32 bytes and one is kept for the terminator: a length of 31 is copied whole,
    // 40 becomes 31. The delay slot sets A2 to the full length on both paths, and the line after
    // it cuts it when the branch is not taken.
    sltiu(ctx, T0, V0, 32);                         // at most 31 bytes of name
    {
        const bool t = bne(ctx, T0, ZERO);
        move(ctx, A2, V0);
        if (!t) addiu(ctx, A2, ZERO, 31);
    }
    move(ctx, A0, S2);
    addiu(ctx, A1, S1, 8);
    jal(ctx, 0x8002F334u);
    nop(ctx);
    PSX_CALL(kMemcpy);
PSX_LABEL(8002F33C):
    PSX_BLOCK(8002F33C, 13);
    addiu(ctx, A3, S3, -1);
    // Read again because the copy call may change V0.
    lbu(ctx, V0, S1, 0);
    // The same cut as for the copy, so the zero goes right after the last copied byte, at the
    // latest in name[31]. The root's identifier is a single zero byte, so its stored name is the
    // empty string.
    sltiu(ctx, T0, V0, 32);
    {
        const bool t = bne(ctx, T0, ZERO);
        move(ctx, V1, V0);
        if (!t) addiu(ctx, V1, ZERO, 31);
    }
    addu(ctx, V1, S2, V1);
    sb(ctx, 0x8002F35Cu, ZERO, V1, 0);
PSX_LABEL(8002F370):
    PSX_BLOCK(8002F370, 8);
    // Uses the full length even when the stored name was cut; otherwise the cursor would land
    // inside the entry. Names of odd length carry a pad byte: 5 gives 8 + 5 + 1 = 14, 8 gives 16.
    lbu(ctx, V0, S1, 0);                            // advance by 8 + n + (n & 1)
    andi(ctx, V1, V0, 1);
    addu(ctx, V0, V0, V1);
    addiu(ctx, V0, V0, 8);
    addu(ctx, S1, S1, V0);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F3AC, 0x8002F380u);
    }
PSX_LABEL(8002F380):
    PSX_BLOCK(8002F380, 10);
    addu(ctx, V1, S4, S0);
    lw(ctx, A1, V1, 0);
    move(ctx, A2, S3);
    lw(ctx, A3, V1, -4);
    // The fifth argument of a call goes on the stack at sp+0x10. A3 is used for the parent here,
    // so the record count is taken again from S3 in the next block.
    sw(ctx, 0x8002F390u, S2, SP, 0x10);
    li32(ctx, A0, 0x8007B40Cu);
    jal(ctx, 0x8002F3A4u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F3AC):
    PSX_BLOCK(8002F3AC, 9);
    // S3 still has the number just stored, which equals the count. The delay slot raises it on
    // both paths, so after record 128 it is 129 and the final message's S3 - 1 is still right.
    move(ctx, A3, S3);                              // records stored
    addiu(ctx, S0, S0, 44);
    addiu(ctx, V0, ZERO, 128);
    {
        const bool t = beq(ctx, A3, V0);
        addiu(ctx, S3, S3, 1);
        if (t) PSX_GOTO(8002F3EC);                  // 128 stored: no end mark
    }
    // The length byte of the next entry is read only while the cursor is below the sector end.
    sltu(ctx, V0, S1, S5);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F2D0, 0x8002F3C4u);
    }
PSX_LABEL(8002F3C4):
    PSX_BLOCK(8002F3C4, 3);
    // A zero length, an entry that does not fit and a cursor at the sector end all meet here.
    // After three records S3 is 4 and S0 is 132, so the mark goes into the fourth record.
    addiu(ctx, A3, S3, -1);
    // A mark for index 128 would be written at 0x8009C55C, inside the sector buffer, so a full
    // table gets none and the lookup stops by its count instead.
    slti(ctx, V0, A3, 128);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F3EC, 0x8002F3D0u);
    }
PSX_LABEL(8002F3D0):
    PSX_BLOCK(8002F3D0, 4);
    addu(ctx, V0, S4, S0);
    // Only the parent word is cleared. Records of an earlier, longer load may remain behind it,
    // but the lookup does not go past the mark, and 0 cannot be a real parent because numbers
    // start at 1.
    sw(ctx, 0x8002F3D4u, ZERO, V0, -4);             // end mark: parent 0
PSX_LABEL(8002F3EC):
    PSX_BLOCK(8002F3EC, 5);
    // The numbers may now stand for other directories than before the load, so a directory cached
    // under an old number must not be reused.
    sw_abs(ctx, 0x8002F3F0u, ZERO, kCachedDir);     // the directory cache reads again
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F418, 0x8002F400u);
    }
PSX_LABEL(8002F400):
    PSX_BLOCK(8002F400, 6);
    li32(ctx, A0, 0x8007B420u);
    addiu(ctx, A1, S3, -1);
    jal(ctx, 0x8002F410u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(8002F418):
    PSX_BLOCK(8002F418, 1);
    // Success does not depend on the count: an empty table, with its mark in the first record,
    // also returns 1.
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(8002F41C):
    PSX_BLOCK(8002F41C, 5);
    // Shared by success and failure; V0 was set before the jump and must survive the restores.
    lw(ctx, RA, SP, 0x3C);
    lw(ctx, S6, SP, 0x38);
    lw(ctx, S5, SP, 0x34);
    lw(ctx, S4, SP, 0x30);
    lw(ctx, S3, SP, 0x2C);
PSX_LABEL(8002F430):
    PSX_BLOCK(8002F430, 5);
    lw(ctx, S2, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);
        PSX_JUMP_TO(t);
    }
}

// Lookup: the number (index + 1) of the first record with parent a0 and
// name a1 (string compare), or -1 at the end mark or after 128 records.
// Frame 40: s0-s4 sp+16..32, ra sp+36.
PSX_GAME_ROUTINE(8002F444, 0xA4) {
    PSX_GAME_ENTRY(8002F444) {
        PSX_RESUME_AT(8002F46C);
        PSX_RESUME_AT(8002F480);
        PSX_RESUME_AT(8002F48C);
        PSX_RESUME_AT(8002F4A0);
        PSX_RESUME_AT(8002F4A8);
        PSX_RESUME_AT(8002F4B8);
        PSX_RESUME_AT(8002F4C0);
        PSX_RESUME_AT(8002F4C8);
        PSX_RESUME_DEFAULT(8002F444);
    }
    PSX_BLOCK(8002F444, 10);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x8002F448u, S0, SP, 0x10);
    sw(ctx, 0x8002F44Cu, S1, SP, 0x14);
    sw(ctx, 0x8002F450u, S2, SP, 0x18);
    sw(ctx, 0x8002F454u, S3, SP, 0x1C);
    sw(ctx, 0x8002F458u, S4, SP, 0x20);
    sw(ctx, 0x8002F45Cu, RA, SP, 0x24);
    // Parent and name move to saved registers to survive the compare calls. S0 is the index and S1
    // is 44 times it; the two must advance together.
    move(ctx, S3, A0);
    move(ctx, S4, A1);
    move(ctx, S0, ZERO);
    move(ctx, S1, ZERO);
PSX_LABEL(8002F46C):
    PSX_BLOCK(8002F46C, 5);
    // The address is split so that the record offset can be added in between. The low half is
    // signed, so the upper half is adjusted: 0x8009AF5C is 0x800A0000 - 0x50A4.
    lui(ctx, V0, hi_adj(kPtParent));
    addu(ctx, V0, V0, S1);
    lw(ctx, V0, V0, lo16(kPtParent));
    {
        // Tested before the parent compare, so asking for parent 0 gives -1 and never matches the
        // mark itself.
        const bool t = beq(ctx, V0, ZERO);          // end mark
        nop(ctx);
        PSX_BRANCH(t, 8002F4C0, 0x8002F480u);
    }
PSX_LABEL(8002F480):
    PSX_BLOCK(8002F480, 3);
    {
        // The number is compared first, so the string compare runs only for children of the wanted
        // directory.
        const bool t = bne(ctx, V0, S3);
        nop(ctx);
        PSX_BRANCH(t, 8002F4A8, 0x8002F48Cu);
    }
PSX_LABEL(8002F48C):
    PSX_BLOCK(8002F48C, 5);
    // The stored name may have been cut to 31 bytes, so a longer name asked for in full does not
    // equal its record.
    li32(ctx, S2, kPtName);
    addu(ctx, S2, S2, S1);
    move(ctx, A0, S4);
    jal(ctx, 0x8002F498u);
    move(ctx, A1, S2);
    PSX_CALL(kStrcmp);
PSX_LABEL(8002F4A0):
    PSX_BLOCK(8002F4A0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F4B8, 0x8002F4A8u);
    }
PSX_LABEL(8002F4A8):
    PSX_BLOCK(8002F4A8, 4);
    // Reached on a wrong parent or a wrong name. After index 127 the index becomes 128, the loop
    // ends and -1 is returned; this is the way out of a full table, which has no mark.
    addiu(ctx, S0, S0, 1);
    addiu(ctx, S1, S1, 44);
    slti(ctx, V0, S0, 128);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        if (t) PSX_GOTO(8002F46C);
        j(ctx);
        addiu(ctx, V0, ZERO, -1);
        PSX_GOTO(8002F4C8);
    }
PSX_LABEL(8002F4B8):
    PSX_BLOCK(8002F4B8, 2);
    j(ctx);
    // A match at index 4 returns 5, the same number the load stored in that record, ready to be
    // passed as the parent for the next level.
    addiu(ctx, V0, S0, 1);
    PSX_GOTO(8002F4C8);
PSX_LABEL(8002F4C0):
    PSX_BLOCK(8002F4C0, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(8002F4C8):
    PSX_BLOCK(8002F4C8, 8);
    // The three ways out, found, end mark and table exhausted, join here with V0 already set.
    lw(ctx, RA, SP, 0x24);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}
