// String routines of the C library: case conversion, bounded byte search, the
// NUL-terminated string routines (characters read as signed bytes) and the
// 16-byte word copy that places the vector stubs. ROM code, 0xBFC05858 up to
// 0xBFC05B24.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Converts the case of single characters and scans, copies, joins and compares byte strings in
// guest memory, with a fixed 16-byte copy at the end. Most routines are leaf loops that work in
// argument and v registers and use no stack; the copying ones keep the destination in v0 as their
// result. The substring search is the exception: it saves ra, calls the length and bounded compare
// routines by address, and depends on exactly which registers those two leave alone. Delay slots
// do part of the work, so a store or increment written after a branch also happens when the loop
// ends.
PSX_CPS_UNIT_BIOS

// toupper: only 0x61-0x7A change.
PSX_BIOS_ROUTINE(1FC05858, 0x20) {
    PSX_BIOS_ENTRY(1FC05858) {
        PSX_RESUME_AT(BFC05868);
        PSX_RESUME_AT(BFC05870);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05858, 4);
    // Subtracting first lets one unsigned compare test both ends: codes below 0x61 wrap to large
    // values and fail as well. The whole register is tested, so 0x161 is left alone.
    addiu(ctx, V1, A0, -0x61);                  // BFC05858
    sltiu(ctx, V1, V1, 26);                     // BFC0585C
    {
        const bool t = beq(ctx, V1, ZERO);      // BFC05860
        // Sets the result for the unchanged case; the block below replaces it for a lower-case
        // letter.
        move(ctx, V0, A0);                      // BFC05864
        PSX_BRANCH(t, BFC05870, 0xBFC05868u);
    }
PSX_LABEL(BFC05868):
    PSX_BIOS_BLOCK(BFC05868, 2);
    addiu(ctx, V1, ZERO, -0x21);                // BFC05868 v1 = 0xFFFFFFDF
    // Clears bit 5, the only difference between the two cases in ASCII: 0x61 becomes 0x41.
    and_(ctx, V0, A0, V1);                      // BFC0586C
PSX_LABEL(BFC05870):
    PSX_BIOS_BLOCK(BFC05870, 2);
    const u32 t = jr(ctx, RA);                  // BFC05870
    nop(ctx);                                   // BFC05874
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x25);

// tolower: only 0x41-0x5A change.
PSX_BIOS_ROUTINE(1FC05878, 0x1C) {
    PSX_BIOS_ENTRY(1FC05878) {
        PSX_RESUME_AT(BFC05888);
        PSX_RESUME_AT(BFC0588C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05878, 4);
    // The same one-compare range test as in the upper-case routine: values below 0x41 wrap round
    // and fail.
    addiu(ctx, V1, A0, -0x41);                  // BFC05878
    sltiu(ctx, V1, V1, 26);                     // BFC0587C
    {
        const bool t = beq(ctx, V1, ZERO);      // BFC05880
        move(ctx, V0, A0);                      // BFC05884
        PSX_BRANCH(t, BFC0588C, 0xBFC05888u);
    }
PSX_LABEL(BFC05888):
    PSX_BIOS_BLOCK(BFC05888, 1);
    // Sets bit 5, so 0x41 becomes 0x61. The range test is needed because other codes, such as
    // 0x5F, would be changed too.
    ori(ctx, V0, A0, 0x20);                     // BFC05888
PSX_LABEL(BFC0588C):
    PSX_BIOS_BLOCK(BFC0588C, 2);
    const u32 t = jr(ctx, RA);                  // BFC0588C
    nop(ctx);                                   // BFC05890
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x26);

// memchr: zero-extended bytes compared with the whole a1.
PSX_BIOS_ROUTINE(1FC05894, 0x34) {
    PSX_BIOS_ENTRY(1FC05894) {
        PSX_RESUME_AT(BFC0589C);
        PSX_RESUME_AT(BFC058A4);
        PSX_RESUME_AT(BFC058A8);
        PSX_RESUME_AT(BFC058B0);
        PSX_RESUME_AT(BFC058C0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05894, 2);
    move(ctx, V0, A0);                          // BFC05894
    // a2 turns from a count into the address after the last byte, so one pointer compare serves as
    // the loop test.
    addu(ctx, A2, A0, A2);                      // BFC05898 the end
PSX_LABEL(BFC0589C):
    PSX_BIOS_BLOCK(BFC0589C, 2);
    {
        // Tested before the load, so a count of 0 reads nothing and returns 0. The test is for
        // equality: v0 has to land exactly on the end, which steps of one do.
        const bool t = bne(ctx, V0, A2);        // BFC0589C
        nop(ctx);                               // BFC058A0
        PSX_BRANCH(t, BFC058B0, 0xBFC058A4u);
    }
PSX_LABEL(BFC058A4):
    PSX_BIOS_BLOCK(BFC058A4, 1);
    move(ctx, V0, ZERO);                        // BFC058A4 not found
PSX_LABEL(BFC058A8):
    PSX_BIOS_BLOCK(BFC058A8, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC058A8
        nop(ctx);                               // BFC058AC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC058B0):
    PSX_BIOS_BLOCK(BFC058B0, 4);
    // The loaded value is 0-0xFF, so an a1 outside that range, such as -1, matches no byte.
    lbu(ctx, V1, V0, 0);                        // BFC058B0
    nop(ctx);                                   // BFC058B4
    {
        // v0 is both cursor and result, so a match needs no further move before the return.
        const bool t = beq(ctx, V1, A1);        // BFC058B8 found: v0
        nop(ctx);                               // BFC058BC
        PSX_BRANCH(t, BFC058A8, 0xBFC058C0u);
    }
PSX_LABEL(BFC058C0):
    PSX_BIOS_BLOCK(BFC058C0, 2);
    j(ctx);                                     // BFC058C0
    addiu(ctx, V0, V0, 1);                      // BFC058C4
    PSX_GOTO(BFC0589C);
}
PSX_BIOS_SLOT(A, 0x2E);

// strcat
PSX_BIOS_ROUTINE(1FC058C8, 0x44) {
    PSX_BIOS_ENTRY(1FC058C8) {
        PSX_RESUME_AT(BFC058D0);
        PSX_RESUME_AT(BFC058E0);
        PSX_RESUME_AT(BFC058F0);
        PSX_RESUME_AT(BFC058F8);
        PSX_RESUME_AT(BFC05900);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC058C8, 2);
    // v0 keeps the start of the destination as the result while v1 moves along it.
    move(ctx, V0, A0);                          // BFC058C8
    move(ctx, V1, A0);                          // BFC058CC
PSX_LABEL(BFC058D0):
    PSX_BIOS_BLOCK(BFC058D0, 4);
    // First loop: v1 stops on the destination's terminator, not after it, so the first copied
    // character replaces it.
    lb(ctx, A0, V1, 0);                         // BFC058D0
    nop(ctx);                                   // BFC058D4
    {
        const bool t = bne(ctx, A0, ZERO);      // BFC058D8
        nop(ctx);                               // BFC058DC
        PSX_BRANCH(t, BFC058F8, 0xBFC058E0u);
    }
PSX_LABEL(BFC058E0):
    PSX_BIOS_BLOCK(BFC058E0, 4);
    // Second loop: the source byte is tested before it is stored. The terminator therefore leaves
    // the loop uncopied and is written by the return block.
    lb(ctx, A0, A1, 0);                         // BFC058E0
    addiu(ctx, A1, A1, 1);                      // BFC058E4
    {
        const bool t = bne(ctx, A0, ZERO);      // BFC058E8
        nop(ctx);                               // BFC058EC
        PSX_BRANCH(t, BFC05900, 0xBFC058F0u);
    }
PSX_LABEL(BFC058F0):
    PSX_BIOS_BLOCK(BFC058F0, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC058F0
        // v1 is the next free position here. For an empty source that is the old terminator, which
        // is simply written again. The destination needs room for both lengths plus one byte.
        sb(ctx, 0xBFC058F4u, ZERO, V1, 0);      // BFC058F4 the terminator
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC058F8):
    PSX_BIOS_BLOCK(BFC058F8, 2);
    j(ctx);                                     // BFC058F8
    addiu(ctx, V1, V1, 1);                      // BFC058FC
    PSX_GOTO(BFC058D0);
PSX_LABEL(BFC05900):
    PSX_BIOS_BLOCK(BFC05900, 3);
    addiu(ctx, V1, V1, 1);                      // BFC05900
    j(ctx);                                     // BFC05904
    // v1 has already moved on, hence the offset -1.
    sb(ctx, 0xBFC05908u, A0, V1, -1);           // BFC05908
    PSX_GOTO(BFC058E0);
}
PSX_BIOS_SLOT(A, 0x15);

// strcpy: forwards, one byte at a time, the terminator included.
PSX_BIOS_ROUTINE(1FC0590C, 0x24) {
    PSX_BIOS_ENTRY(1FC0590C) {
        PSX_RESUME_AT(BFC05914);
        PSX_RESUME_AT(BFC05928);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0590C, 2);
    move(ctx, V0, A0);                          // BFC0590C
    // v1 is the moving pointer; v0 stays at the destination's start for the return.
    move(ctx, V1, A0);                          // BFC05910
PSX_LABEL(BFC05914):
    PSX_BIOS_BLOCK(BFC05914, 5);
    lb(ctx, A0, A1, 0);                         // BFC05914
    // Both pointers advance before the test, so the store below uses offset -1.
    addiu(ctx, A1, A1, 1);                      // BFC05918
    addiu(ctx, V1, V1, 1);                      // BFC0591C
    {
        const bool t = bne(ctx, A0, ZERO);      // BFC05920
        // In the delay slot the store also runs when the byte is 0, which is how the terminator
        // gets copied before the loop ends. An empty source writes this one byte.
        sb(ctx, 0xBFC05924u, A0, V1, -1);       // BFC05924
        PSX_BRANCH(t, BFC05914, 0xBFC05928u);
    }
PSX_LABEL(BFC05928):
    PSX_BIOS_BLOCK(BFC05928, 2);
    const u32 t = jr(ctx, RA);                  // BFC05928
    nop(ctx);                                   // BFC0592C
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x19);

// strncpy: exactly a2 bytes, zeros after the source's terminator.
PSX_BIOS_ROUTINE(1FC05930, 0x3C) {
    PSX_BIOS_ENTRY(1FC05930) {
        PSX_RESUME_AT(BFC05940);
        PSX_RESUME_AT(BFC05948);
        PSX_RESUME_AT(BFC05950);
        PSX_RESUME_AT(BFC05958);
        PSX_RESUME_AT(BFC05964);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05930, 4);
    move(ctx, V0, A0);                          // BFC05930
    // The loop is bounded by this address and not by the source. A source of a2 or more characters
    // fills the field and leaves it without a terminator.
    addu(ctx, A2, A0, A2);                      // BFC05934 the end
    move(ctx, V1, A0);                          // BFC05938
    // While a3 is 0 the source is read; once it is 1 the rest of the field is filled with zeros.
    move(ctx, A3, ZERO);                        // BFC0593C the source-ended flag
PSX_LABEL(BFC05940):
    PSX_BIOS_BLOCK(BFC05940, 2);
    {
        const bool t = bne(ctx, V1, A2);        // BFC05940
        // The branch compares the old v1; the increment comes after it, so the store further down
        // addresses the current byte with -1. With a count of 0 nothing is read or written.
        addiu(ctx, V1, V1, 1);                  // BFC05944
        PSX_BRANCH(t, BFC05950, 0xBFC05948u);
    }
PSX_LABEL(BFC05948):
    PSX_BIOS_BLOCK(BFC05948, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC05948
        nop(ctx);                               // BFC0594C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05950):
    PSX_BIOS_BLOCK(BFC05950, 2);
    {
        const bool t = bne(ctx, A3, ZERO);      // BFC05950
        // Supplies the zero for padding. When the source is still being read, the load below
        // overwrites it.
        move(ctx, A0, ZERO);                    // BFC05954
        PSX_BRANCH(t, BFC05964, 0xBFC05958u);
    }
PSX_LABEL(BFC05958):
    PSX_BIOS_BLOCK(BFC05958, 3);
    lb(ctx, A0, A1, 0);                         // BFC05958
    addiu(ctx, A1, A1, 1);                      // BFC0595C
    // Unsigned, so only the value 0 sets the flag; sign-extended bytes from 0x80 up are large
    // numbers here. Copying "ab" with a2 = 4 sets it at the third byte, and the fourth is padded
    // without reading past the source's terminator.
    sltiu(ctx, A3, A0, 1);                      // BFC05960
PSX_LABEL(BFC05964):
    PSX_BIOS_BLOCK(BFC05964, 2);
    j(ctx);                                     // BFC05964
    sb(ctx, 0xBFC05968u, A0, V1, -1);           // BFC05968
    PSX_GOTO(BFC05940);
}
PSX_BIOS_SLOT(A, 0x1A);

// strchr: the character 0 is never found.
PSX_BIOS_ROUTINE(1FC0596C, 0x30) {
    PSX_BIOS_ENTRY(1FC0596C) {
        PSX_RESUME_AT(BFC05970);
        PSX_RESUME_AT(BFC05980);
        PSX_RESUME_AT(BFC05984);
        PSX_RESUME_AT(BFC0598C);
        PSX_RESUME_AT(BFC05994);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0596C, 1);
    // v0 walks the string and is the result on a match, so a0 keeps the start of the string.
    move(ctx, V0, A0);                          // BFC0596C
PSX_LABEL(BFC05970):
    PSX_BIOS_BLOCK(BFC05970, 4);
    // The load sign-extends: a byte 0xE9 becomes 0xFFFFFFE9 and is compared with the whole of a1,
    // so it matches a1 = -23 and not a1 = 0xE9.
    lb(ctx, V1, V0, 0);                         // BFC05970
    nop(ctx);                                   // BFC05974
    {
        // The end of the string is tested before the wanted character, so searching for 0 ends
        // here with 0 as the result.
        const bool t = bne(ctx, V1, ZERO);      // BFC05978
        nop(ctx);                               // BFC0597C
        PSX_BRANCH(t, BFC0598C, 0xBFC05980u);
    }
PSX_LABEL(BFC05980):
    PSX_BIOS_BLOCK(BFC05980, 1);
    move(ctx, V0, ZERO);                        // BFC05980
PSX_LABEL(BFC05984):
    PSX_BIOS_BLOCK(BFC05984, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC05984
        nop(ctx);                               // BFC05988
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0598C):
    PSX_BIOS_BLOCK(BFC0598C, 2);
    {
        const bool t = beq(ctx, V1, A1);        // BFC0598C found: v0
        nop(ctx);                               // BFC05990
        PSX_BRANCH(t, BFC05984, 0xBFC05994u);
    }
PSX_LABEL(BFC05994):
    PSX_BIOS_BLOCK(BFC05994, 2);
    j(ctx);                                     // BFC05994
    addiu(ctx, V0, V0, 1);                      // BFC05998
    PSX_GOTO(BFC05970);
}
// Two table numbers lead to this one routine, so a change here affects callers of both.
PSX_BIOS_SLOT(A, 0x1E);
PSX_BIOS_SLOT(A, 0x1C);

// strrchr: the last match; the character 0 is never found.
PSX_BIOS_ROUTINE(1FC0599C, 0x30) {
    PSX_BIOS_ENTRY(1FC0599C) {
        PSX_RESUME_AT(BFC059A0);
        PSX_RESUME_AT(BFC059B0);
        PSX_RESUME_AT(BFC059B8);
        PSX_RESUME_AT(BFC059C0);
        PSX_RESUME_AT(BFC059C4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0599C, 1);
    // The result starts as 0 and stays so if nothing matches.
    move(ctx, V0, ZERO);                        // BFC0599C
PSX_LABEL(BFC059A0):
    PSX_BIOS_BLOCK(BFC059A0, 4);
    // a0 is the cursor here, unlike in the forward search, because v0 has to hold the latest match
    // while the scan goes on to the end.
    lb(ctx, V1, A0, 0);                         // BFC059A0
    nop(ctx);                                   // BFC059A4
    {
        const bool t = bne(ctx, V1, ZERO);      // BFC059A8
        nop(ctx);                               // BFC059AC
        PSX_BRANCH(t, BFC059B8, 0xBFC059B0u);
    }
PSX_LABEL(BFC059B0):
    PSX_BIOS_BLOCK(BFC059B0, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC059B0
        nop(ctx);                               // BFC059B4
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC059B8):
    PSX_BIOS_BLOCK(BFC059B8, 2);
    {
        const bool t = bne(ctx, V1, A1);        // BFC059B8
        nop(ctx);                               // BFC059BC
        PSX_BRANCH(t, BFC059C4, 0xBFC059C0u);
    }
PSX_LABEL(BFC059C0):
    PSX_BIOS_BLOCK(BFC059C0, 1);
    // A later match overwrites an earlier one: for "abca" and 'a', v0 is first the address of
    // index 0 and finally that of index 3.
    move(ctx, V0, A0);                          // BFC059C0
PSX_LABEL(BFC059C4):
    PSX_BIOS_BLOCK(BFC059C4, 2);
    j(ctx);                                     // BFC059C4
    addiu(ctx, A0, A0, 1);                      // BFC059C8
    PSX_GOTO(BFC059A0);
}
// This routine too is reached through two table numbers.
PSX_BIOS_SLOT(A, 0x1F);
PSX_BIOS_SLOT(A, 0x1D);

// strlen: changes v0 and v1 only (the substring search relies on it).
PSX_BIOS_ROUTINE(1FC059CC, 0x28) {
    PSX_BIOS_ENTRY(1FC059CC) {
        PSX_RESUME_AT(BFC059D0);
        PSX_RESUME_AT(BFC059E4);
        PSX_RESUME_AT(BFC059EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC059CC, 1);
    // v0 is both index and result: it counts the bytes before the terminator, so an empty string
    // gives 0.
    move(ctx, V0, ZERO);                        // BFC059CC
PSX_LABEL(BFC059D0):
    PSX_BIOS_BLOCK(BFC059D0, 5);
    // The address is formed in v1, which the load then reuses for the byte. Keeping a0 as the
    // base, instead of moving it, leaves the argument intact for the caller.
    addu(ctx, V1, A0, V0);                      // BFC059D0
    lb(ctx, V1, V1, 0);                         // BFC059D4
    nop(ctx);                                   // BFC059D8
    {
        const bool t = bne(ctx, V1, ZERO);      // BFC059DC
        nop(ctx);                               // BFC059E0
        PSX_BRANCH(t, BFC059EC, 0xBFC059E4u);
    }
PSX_LABEL(BFC059E4):
    PSX_BIOS_BLOCK(BFC059E4, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC059E4
        nop(ctx);                               // BFC059E8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC059EC):
    PSX_BIOS_BLOCK(BFC059EC, 2);
    j(ctx);                                     // BFC059EC
    addiu(ctx, V0, V0, 1);                      // BFC059F0
    PSX_GOTO(BFC059D0);
}
PSX_BIOS_SLOT(A, 0x1B);

// strncat: at most a2 characters, always a terminator.
PSX_BIOS_ROUTINE(1FC059F4, 0x50) {
    PSX_BIOS_ENTRY(1FC059F4) {
        PSX_RESUME_AT(BFC059FC);
        PSX_RESUME_AT(BFC05A0C);
        PSX_RESUME_AT(BFC05A10);
        PSX_RESUME_AT(BFC05A18);
        PSX_RESUME_AT(BFC05A28);
        PSX_RESUME_AT(BFC05A30);
        PSX_RESUME_AT(BFC05A38);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC059F4, 2);
    // Return value and cursor are split as in the unbounded join: v0 stays, v1 moves.
    move(ctx, V0, A0);                          // BFC059F4
    move(ctx, V1, A0);                          // BFC059F8
PSX_LABEL(BFC059FC):
    PSX_BIOS_BLOCK(BFC059FC, 4);
    lb(ctx, A0, V1, 0);                         // BFC059FC
    nop(ctx);                                   // BFC05A00
    {
        const bool t = bne(ctx, A0, ZERO);      // BFC05A04
        nop(ctx);                               // BFC05A08
        PSX_BRANCH(t, BFC05A30, 0xBFC05A0Cu);
    }
PSX_LABEL(BFC05A0C):
    PSX_BIOS_BLOCK(BFC05A0C, 1);
    // The limit counts from the destination's terminator, so a2 bounds the characters added and
    // not the total length. With "ab" in the destination and a2 = 3, up to three characters go to
    // offsets 2-4 and the terminator to offset 5 at most.
    addu(ctx, A2, V1, A2);                      // BFC05A0C the end
PSX_LABEL(BFC05A10):
    PSX_BIOS_BLOCK(BFC05A10, 2);
    {
        // Checked before the source is read, so a count of 0 reads no source byte, and a source
        // without a terminator is read for a2 bytes at most.
        const bool t = beq(ctx, V1, A2);        // BFC05A10
        nop(ctx);                               // BFC05A14
        PSX_BRANCH(t, BFC05A28, 0xBFC05A18u);
    }
PSX_LABEL(BFC05A18):
    PSX_BIOS_BLOCK(BFC05A18, 4);
    lb(ctx, A0, A1, 0);                         // BFC05A18
    addiu(ctx, A1, A1, 1);                      // BFC05A1C
    {
        // A 0 byte in the source falls through to the return block, the same place the limit leads
        // to.
        const bool t = bne(ctx, A0, ZERO);      // BFC05A20
        nop(ctx);                               // BFC05A24
        PSX_BRANCH(t, BFC05A38, 0xBFC05A28u);
    }
PSX_LABEL(BFC05A28):
    PSX_BIOS_BLOCK(BFC05A28, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC05A28
        // Reached from both ends of the loop, with v1 on the next free byte. The space needed
        // beyond the old text is therefore up to a2 + 1 bytes.
        sb(ctx, 0xBFC05A2Cu, ZERO, V1, 0);      // BFC05A2C the terminator
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05A30):
    PSX_BIOS_BLOCK(BFC05A30, 2);
    j(ctx);                                     // BFC05A30
    addiu(ctx, V1, V1, 1);                      // BFC05A34
    PSX_GOTO(BFC059FC);
PSX_LABEL(BFC05A38):
    PSX_BIOS_BLOCK(BFC05A38, 3);
    addiu(ctx, V1, V1, 1);                      // BFC05A38
    j(ctx);                                     // BFC05A3C
    // Stores at the position v1 had before the increment, then goes back to the limit check.
    sb(ctx, 0xBFC05A40u, A0, V1, -1);           // BFC05A40
    PSX_GOTO(BFC05A10);
}
PSX_BIOS_SLOT(A, 0x16);

// strcmp: signed bytes, the exact difference.
PSX_BIOS_ROUTINE(1FC05A44, 0x24) {
    PSX_BIOS_ENTRY(1FC05A44) {
        PSX_RESUME_AT(BFC05A58);
        PSX_RESUME_AT(BFC05A60);
        PSX_BIOS_RESUME_DEFAULT();
    }
PSX_LABEL(BFC05A44):
    PSX_BIOS_BLOCK(BFC05A44, 5);
    // Both bytes are sign-extended, so 0x80 sorts below 0x01: the difference is -128 - 1 = -129.
    // Reading them unsigned would reverse the order of such strings.
    lb(ctx, V0, A0, 0);                         // BFC05A44
    lb(ctx, V1, A1, 0);                         // BFC05A48
    addiu(ctx, A0, A0, 1);                      // BFC05A4C
    {
        // A string that ends early differs here as well, since its 0 is compared with the other's
        // next character.
        const bool t = bne(ctx, V0, V1);        // BFC05A50
        nop(ctx);                               // BFC05A54
        PSX_BRANCH(t, BFC05A60, 0xBFC05A58u);
    }
PSX_LABEL(BFC05A58):
    PSX_BIOS_BLOCK(BFC05A58, 2);
    {
        // The bytes are equal at this point, so testing one of them finds the end of both strings.
        // The fall-through then returns 0 from the subtraction.
        const bool t = bne(ctx, V0, ZERO);      // BFC05A58
        // a0 moved in the block above and a1 moves here, so both stay in step for the next round.
        addiu(ctx, A1, A1, 1);                  // BFC05A5C
        PSX_BRANCH(t, BFC05A44, 0xBFC05A60u);
    }
PSX_LABEL(BFC05A60):
    PSX_BIOS_BLOCK(BFC05A60, 2);
    const u32 t = jr(ctx, RA);                  // BFC05A60
    subu(ctx, V0, V0, V1);                      // BFC05A64
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x17);

// strncmp: leaves a0, a1 and a2 unchanged (the substring search relies on it).
PSX_BIOS_ROUTINE(1FC05A68, 0x3C) {
    PSX_BIOS_ENTRY(1FC05A68) {
        PSX_RESUME_AT(BFC05A6C);
        PSX_RESUME_AT(BFC05A74);
        PSX_RESUME_AT(BFC05A7C);
        PSX_RESUME_AT(BFC05A94);
        PSX_RESUME_AT(BFC05A9C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05A68, 1);
    // An index is used instead of moving the pointers, which is what keeps a0 and a1 intact.
    move(ctx, V1, ZERO);                        // BFC05A68 the index
PSX_LABEL(BFC05A6C):
    PSX_BIOS_BLOCK(BFC05A6C, 2);
    {
        const bool t = bne(ctx, V1, A2);        // BFC05A6C
        // The second string's address is formed here on both outcomes, but it is read only when
        // the index is below the count.
        addu(ctx, A3, A1, V1);                  // BFC05A70
        PSX_BRANCH(t, BFC05A7C, 0xBFC05A74u);
    }
PSX_LABEL(BFC05A74):
    PSX_BIOS_BLOCK(BFC05A74, 2);
    {
        const u32 t = jr(ctx, RA);              // BFC05A74
        // All a2 characters were equal, or a2 was 0; no byte past the limit has been read.
        move(ctx, V0, ZERO);                    // BFC05A78
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05A7C):
    PSX_BIOS_BLOCK(BFC05A7C, 6);
    addu(ctx, V0, A0, V1);                      // BFC05A7C
    lb(ctx, V0, V0, 0);                         // BFC05A80
    lb(ctx, A3, A3, 0);                         // BFC05A84
    nop(ctx);                                   // BFC05A88
    {
        // Unequal bytes go straight to the subtraction, which needs v0 and a3 still loaded.
        const bool t = bne(ctx, V0, A3);        // BFC05A8C
        nop(ctx);                               // BFC05A90
        PSX_BRANCH(t, BFC05A9C, 0xBFC05A94u);
    }
PSX_LABEL(BFC05A94):
    PSX_BIOS_BLOCK(BFC05A94, 2);
    {
        // Equal zeros end the comparison before the count does; otherwise bytes after both
        // terminators would be compared.
        const bool t = bne(ctx, V0, ZERO);      // BFC05A94
        addiu(ctx, V1, V1, 1);                  // BFC05A98
        PSX_BRANCH(t, BFC05A6C, 0xBFC05A9Cu);
    }
PSX_LABEL(BFC05A9C):
    PSX_BIOS_BLOCK(BFC05A9C, 2);
    const u32 t = jr(ctx, RA);                  // BFC05A9C
    // Returns the signed difference at the first mismatch, or 0 when both strings ended together.
    subu(ctx, V0, V0, A3);                      // BFC05AA0
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x18);

// strstr: the pattern's length through strlen, then strncmp at each position.
PSX_BIOS_ROUTINE(1FC05AA4, 0x58) {
    PSX_BIOS_ENTRY(1FC05AA4) {
        PSX_RESUME_AT(BFC05AB8);
        PSX_RESUME_AT(BFC05AC0);
        PSX_RESUME_AT(BFC05AD0);
        PSX_RESUME_AT(BFC05AD4);
        PSX_RESUME_AT(BFC05AE4);
        PSX_RESUME_AT(BFC05AEC);
        PSX_RESUME_AT(BFC05AF4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05AA4, 5);
    addiu(ctx, SP, SP, -24);                    // BFC05AA4
    // The text pointer waits in a3 while a0 carries the pattern to the length routine, which does
    // not touch a3. No stack slot is needed for it.
    move(ctx, A3, A0);                          // BFC05AA8
    // The calls below overwrite ra, so the caller's return address has to be in the frame first.
    bios_sw(ctx, 0xBFC05AACu, RA, SP, 20);      // BFC05AAC
    jal(ctx, 0xBFC05AB0u);                      // BFC05AB0 strlen(pattern)
    move(ctx, A0, A1);                          // BFC05AB4
    PSX_CALL(0xBFC059CCu);
PSX_LABEL(BFC05AB8):
    PSX_BIOS_BLOCK(BFC05AB8, 2);
    move(ctx, A2, V0);                          // BFC05AB8 the pattern length
    // Moves the position to a0 before the first compare, because that routine uses a3 as scratch.
    // From here on a0, a1 and a2 hold position, pattern and length across every call.
    move(ctx, A0, A3);                          // BFC05ABC
PSX_LABEL(BFC05AC0):
    PSX_BIOS_BLOCK(BFC05AC0, 4);
    lb(ctx, V0, A0, 0);                         // BFC05AC0
    nop(ctx);                                   // BFC05AC4
    {
        // The end of the text is tested before comparing, so an empty text gives 0 even for an
        // empty pattern. In any other text an empty pattern compares 0 characters and matches at
        // the first position.
        const bool t = bne(ctx, V0, ZERO);      // BFC05AC8
        nop(ctx);                               // BFC05ACC
        PSX_BRANCH(t, BFC05AE4, 0xBFC05AD0u);
    }
PSX_LABEL(BFC05AD0):
    PSX_BIOS_BLOCK(BFC05AD0, 1);
    // a0 carries the result into the shared exit: 0 here, the matching position when a compare
    // succeeds.
    move(ctx, A0, ZERO);                        // BFC05AD0 not found
PSX_LABEL(BFC05AD4):
    PSX_BIOS_BLOCK(BFC05AD4, 4);
    {
        // ra is reloaded before the jump reads it, and the frame is released in the delay slot.
        bios_lw(ctx, 0xBFC05AD4u, RA, SP, 20);  // BFC05AD4
        move(ctx, V0, A0);                      // BFC05AD8
        const u32 t = jr(ctx, RA);              // BFC05ADC
        addiu(ctx, SP, SP, 24);                 // BFC05AE0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05AE4):
    PSX_BIOS_BLOCK(BFC05AE4, 2);
    // Near the end of the text the compare stops at the terminator, since the pattern's characters
    // within its length are not 0. It therefore does not read beyond the text.
    jal(ctx, 0xBFC05AE4u);                      // BFC05AE4 strncmp(position, pattern, length)
    nop(ctx);                                   // BFC05AE8
    PSX_CALL(0xBFC05A68u);
PSX_LABEL(BFC05AEC):
    PSX_BIOS_BLOCK(BFC05AEC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC05AEC found: a0
        nop(ctx);                               // BFC05AF0
        PSX_BRANCH(t, BFC05AD4, 0xBFC05AF4u);
    }
PSX_LABEL(BFC05AF4):
    PSX_BIOS_BLOCK(BFC05AF4, 2);
    j(ctx);                                     // BFC05AF4
    // Moves on by one byte, not by the length of a partial match, so overlapping candidates are
    // tried. Finding "aab" in "aaab" fails at index 0 and succeeds at index 1.
    addiu(ctx, A0, A0, 1);                      // BFC05AF8
    PSX_GOTO(BFC05AC0);
}
PSX_BIOS_SLOT(A, 0x24);

// 16-byte copy, source first: four words by word loads and stores; v0 = 16.
PSX_BIOS_ROUTINE(1FC05AFC, 0x28) {
    PSX_BIOS_ENTRY(1FC05AFC) {
        PSX_RESUME_AT(BFC05B04);
        PSX_RESUME_AT(BFC05B1C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05AFC, 2);
    // v0 is the byte offset for both sides and, at the end, the returned 16.
    move(ctx, V0, ZERO);                        // BFC05AFC
    addiu(ctx, V1, ZERO, 16);                   // BFC05B00
PSX_LABEL(BFC05B04):
    PSX_BIOS_BLOCK(BFC05B04, 6);
    addu(ctx, A3, A0, V0);                      // BFC05B04
    // a3 is first the source address and then the word loaded from it. Word loads and stores need
    // a0 and a1 aligned to 4 bytes.
    bios_lw(ctx, 0xBFC05B08u, A3, A3, 0);       // BFC05B08
    addu(ctx, A2, A1, V0);                      // BFC05B0C
    // Advanced only after both addresses have been formed from it; the offsets used are 0, 4, 8
    // and 12.
    addiu(ctx, V0, V0, 4);                      // BFC05B10
    {
        const bool t = bne(ctx, V0, V1);        // BFC05B14
        // The store is in the delay slot, so the fourth word is written even though the branch is
        // no longer taken.
        bios_sw(ctx, 0xBFC05B18u, A3, A2, 0);   // BFC05B18
        PSX_BRANCH(t, BFC05B04, 0xBFC05B1Cu);
    }
PSX_LABEL(BFC05B1C):
    PSX_BIOS_BLOCK(BFC05B1C, 2);
    const u32 t = jr(ctx, RA);                  // BFC05B1C
    nop(ctx);                                   // BFC05B20
    PSX_JUMP_TO(t);
}
