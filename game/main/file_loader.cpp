// The data-file load front end with its directory lookup, the file
// directory load with retry, and the byte-sum check.
#include "game_dispatch.h"
#include "game/main/loader_kit.h"

using namespace psx_kit;

// Loads game data by name on a simulated MIPS machine, working on registers and memory reached
// through ctx. The directory load at 80010698 comes first: it fills kLdDir and sets kLdPrepared.
// From then on the front end at 8001034C turns a name into an offset and size inside one prepared
// file. Both pick a host or CD back end by kLdSource, retry on a 0 result and read the loaded
// length from kLdLastSize. The sum is taken over the bytes as they arrived, and decoding in place
// comes after it. Without kLdPrepared the front end does neither.
PSX_CPS_UNIT_GAME

// Front end: a0 = name, a1 = destination (0: a heap block), a2 = offset, a3
// = count (0: the whole file). With the file directory loaded the name is
// looked up (not there: the error text and -1 at once), the offset moved
// into the prepared file, a whole-file load summed against the entry (an
// entry of size 0 is an empty load: nothing read or written, the last-load
// size 0, the destination returned, or -1 for destination 0). Every
// failed try counts; a rejected try's block taken by the back end is
// released; after 31 the error text and -1. Decoding when the flag is set.
// Frame 64: s0-s5 sp+32..52 (name, destination, offset, count, tries,
// result), ra sp+56.
PSX_GAME_ROUTINE(8001034C, 0x258) {
    // Each address listed here has a PSX_LABEL of the same address below. A call continues at its
    // jal address plus 8, the MIPS return address: the jal at 80010380 comes back to 80010388. A
    // label added or moved has to be changed in both places.
    PSX_GAME_ENTRY(8001034C) {
        PSX_RESUME_AT(80010388);
        PSX_RESUME_AT(80010394);
        PSX_RESUME_AT(800103A4);
        PSX_RESUME_AT(800103B0);
        PSX_RESUME_AT(800103BC);
        PSX_RESUME_AT(800103CC);
        PSX_RESUME_AT(800103D8);
        PSX_RESUME_AT(800103FC);
        PSX_RESUME_AT(80010408);
        PSX_RESUME_AT(80010420);
        PSX_RESUME_AT(8001042C);
        PSX_RESUME_AT(80010438);
        PSX_RESUME_AT(80010448);
        PSX_RESUME_AT(80010454);
        PSX_RESUME_AT(80010468);
        PSX_RESUME_AT(80010480);
        PSX_RESUME_AT(80010494);
        PSX_RESUME_AT(800104A0);
        PSX_RESUME_AT(800104A8);
        PSX_RESUME_AT(800104B8);
        PSX_RESUME_AT(800104C4);
        PSX_RESUME_AT(800104D0);
        PSX_RESUME_AT(800104DC);
        PSX_RESUME_AT(800104E4);
        PSX_RESUME_AT(800104F8);
        PSX_RESUME_AT(80010514);
        PSX_RESUME_AT(8001051C);
        PSX_RESUME_AT(80010528);
        PSX_RESUME_AT(80010530);
        PSX_RESUME_AT(8001053C);
        PSX_RESUME_AT(80010544);
        PSX_RESUME_AT(80010548);
        PSX_RESUME_AT(80010550);
        PSX_RESUME_AT(80010580);
        PSX_RESUME_AT(80010584);
        PSX_RESUME_DEFAULT(8001034C);
    }
    PSX_BLOCK(8001034C, 15);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x80010350u, S0, SP, 0x20);
    sw(ctx, 0x80010354u, S1, SP, 0x24);
    sw(ctx, 0x80010358u, S2, SP, 0x28);
    sw(ctx, 0x8001035Cu, S3, SP, 0x2C);
    sw(ctx, 0x80010360u, S4, SP, 0x30);
    sw(ctx, 0x80010364u, S5, SP, 0x34);
    sw(ctx, 0x80010368u, RA, SP, 0x38);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    move(ctx, S3, A3);
    // Cleared before the lookup, so an unknown name or an empty entry leaves a size of 0 and not
    // that of the load before.
    sw_abs(ctx, 0x80010378u, ZERO, kLdLastSize);
    jal(ctx, 0x80010380u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnVsync);
PSX_LABEL(80010388):
    PSX_BLOCK(80010388, 3);
    jal(ctx, 0x8001038Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnDrawSync);
PSX_LABEL(80010394):
    PSX_BLOCK(80010394, 4);
    // The counter is set once, ahead of the loop, and is shared by back end failures and rejected
    // sums.
    move(ctx, S4, ZERO);
    // Without the directory the name, offset and count go to the back end as the caller gave them,
    // and the lookup is skipped.
    lw_abs(ctx, V0, kLdPrepared);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010420, 0x800103A4u);
    }
PSX_LABEL(800103A4):
    PSX_BLOCK(800103A4, 3);
    jal(ctx, 0x800103A8u);
    move(ctx, A0, S0);
    PSX_CALL(kLdFnLookup);
PSX_LABEL(800103B0):
    PSX_BLOCK(800103B0, 3);
    move(ctx, S5, V0);
    // The lookup gives an index from 0 up, so 0 is a valid hit and only -1 means not found.
    addiu(ctx, V1, ZERO, -1);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800103D8, 0x800103BCu);
    }
PSX_LABEL(800103BC):
    PSX_BLOCK(800103BC, 4);                         // not in the directory
    move(ctx, A3, S0);
    jal(ctx, 0x800103C4u);
    nop(ctx);
    PSX_CALL(kLdFnErrText);
PSX_LABEL(800103CC):
    PSX_BLOCK(800103CC, 3);
    j(ctx);
    // The result is set in the jump's delay slot, and the jump goes to 80010584 because 80010580
    // would overwrite V0 with S5.
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(80010584);
PSX_LABEL(800103D8):
    PSX_BLOCK(800103D8, 9);
    // Entries are 40 bytes apart: index 3 lies at kLdDir + 120. The name starts at +0, the size is
    // at +0x1C, the offset at +0x20 and the expected sum at +0x24.
    times40(ctx, V0, S5);
    li32(ctx, T1, kLdDir);
    addu(ctx, T1, T1, V0);                          // the entry
    lw(ctx, T0, T1, 0x20);
    // Done once, outside the try loop. Inside it, every retry would add the entry's offset again.
    addu(ctx, S2, S2, T0);                          // offset into the prepared file
    // The entry's sum covers the whole file, so a load with a count of its own must not be
    // compared with it. The flag is cleared here and set again only when the count was 0.
    sw_abs(ctx, 0x800103F0u, ZERO, kLdSumCheck);
    {
        const bool t = bne(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010408, 0x800103FCu);
    }
PSX_LABEL(800103FC):
    PSX_BLOCK(800103FC, 3);                         // the whole file: its size, summed
    lw(ctx, S3, T1, 0x1C);
    addiu(ctx, V1, ZERO, 1);
    sw_abs(ctx, 0x80010400u, V1, kLdSumCheck);
PSX_LABEL(80010408):
    PSX_BLOCK(80010408, 6);
    lw(ctx, T0, T1, 0x24);
    sw_abs(ctx, 0x8001040Cu, T0, kLdExpSum);
    {
        // The count can be 0 here only when it was taken from the entry. T1 still points to the
        // entry because no call lies between.
        const bool t = beq(ctx, S3, ZERO);          // an empty entry: nothing to load
        nop(ctx);
        if (t) {
            // The caller's buffer holds the empty file; with destination 0
            // there is no block to give, and the call fails with -1.
            move(ctx, V0, S1);
            if (beq(ctx, S1, ZERO)) addiu(ctx, V0, ZERO, -1);
            // S5 holds the directory index at this point, not an address, so the exit must skip
            // the move at 80010580.
            PSX_GOTO(80010584);
        }
    }
PSX_LABEL(80010420):
    PSX_BLOCK(80010420, 3);                         // try loop
    // Counter values 0 to 30 let a try through, which makes 31 tries; the value 31 ends in the
    // error text.
    slti(ctx, V0, S4, 31);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010448, 0x8001042Cu);
    }
PSX_LABEL(8001042C):
    PSX_BLOCK(8001042C, 3);
    move(ctx, A3, S0);
    jal(ctx, 0x80010430u);
    nop(ctx);
    PSX_CALL(kLdFnErrText);
PSX_LABEL(80010438):
    PSX_BLOCK(80010438, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(80010584);
PSX_LABEL(80010448):
    PSX_BLOCK(80010448, 3);
    // Read again on each try; 0 selects the CD and any other value the host.
    lw_abs(ctx, V0, kLdSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010480, 0x80010454u);
    }
PSX_LABEL(80010454):
    PSX_BLOCK(80010454, 5);                         // development host
    // The arguments are rebuilt from the saved registers on each try, since a call may change A0
    // to A3. The order is name, offset, count, destination, the same for both back ends.
    move(ctx, A0, S0);
    move(ctx, A1, S2);
    move(ctx, A2, S3);
    jal(ctx, 0x80010460u);
    move(ctx, A3, S1);
    PSX_CALL(kLdFnHostLoad);
PSX_LABEL(80010468):
    PSX_BLOCK(80010468, 4);
    // A result of 0 means the try failed. Otherwise it is the address of the data: the caller's
    // destination, or a new heap block when that was 0.
    move(ctx, S5, V0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        if (t) PSX_GOTO(800104B8);
    }
    // A failed host try only counts; the library restart belongs to the CD path.
    addiu(ctx, S4, S4, 1);
    PSX_GOTO(80010420);
PSX_LABEL(80010480):
    PSX_BLOCK(80010480, 5);                         // CD
    move(ctx, A0, S0);
    move(ctx, A1, S2);
    move(ctx, A2, S3);
    jal(ctx, 0x8001048Cu);
    move(ctx, A3, S1);
    PSX_CALL(kLdFnCdLoad);
PSX_LABEL(80010494):
    PSX_BLOCK(80010494, 3);
    move(ctx, S5, V0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800104B8, 0x800104A0u);
    }
PSX_LABEL(800104A0):
    PSX_BLOCK(800104A0, 2);                         // restart the library; the try counts
    jal(ctx, 0x800104A0u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnControl);
PSX_LABEL(800104A8):
    PSX_BLOCK(800104A8, 3);
    // The restart's result is not looked at: the next try runs either way.
    addiu(ctx, S4, S4, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80010420);
PSX_LABEL(800104B8):
    PSX_BLOCK(800104B8, 3);
    // A load made without the directory has no entry to check against and returns at once,
    // skipping the decode step as well.
    lw_abs(ctx, V0, kLdPrepared);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010580, 0x800104C4u);
    }
PSX_LABEL(800104C4):
    PSX_BLOCK(800104C4, 3);
    // A partial load skips the sum but still goes on to the decode test.
    lw_abs(ctx, V0, kLdSumCheck);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010530, 0x800104D0u);
    }
PSX_LABEL(800104D0):
    PSX_BLOCK(800104D0, 3);                         // byte sum of what arrived
    // The sum is a full 32-bit word, not cut to a byte: FF and 02 give 0x101. It has to run before
    // decoding, because that step overwrites the same bytes.
    move(ctx, V0, ZERO);
    lw_abs(ctx, T0, kLdLastSize);
    move(ctx, T1, S5);
PSX_LABEL(800104DC):
    PSX_BLOCK(800104DC, 2);
    {
        // The test stands before the read, so a length of 0 touches no memory and gives the sum 0.
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800104F8, 0x800104E4u);
    }
PSX_LABEL(800104E4):
    PSX_BLOCK(800104E4, 5);
    lbu(ctx, V1, T1, 0);
    addu(ctx, V0, V0, V1);
    addiu(ctx, T1, T1, 1);
    addiu(ctx, T0, T0, -1);
    j(ctx);
    PSX_GOTO(800104DC);
PSX_LABEL(800104F8):
    PSX_BLOCK(800104F8, 7);
    lw_abs(ctx, V1, kLdExpSum);
    // The xor is 0 only for equal sums, and the unsigned test below 1 turns that into 1. So
    // kLdSumResult holds 1 for a match and 0 for a mismatch, the reverse of what the check at
    // 80010E7C returns.
    xor_(ctx, V0, V0, V1);
    sltiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x80010504u, V0, kLdSumResult);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010530, 0x80010514u);
    }
PSX_LABEL(80010514):
    PSX_BLOCK(80010514, 2);                         // rejected: counts; our block back
    // Counted before the branch, so both ways back to the loop use up a try.
    addiu(ctx, S4, S4, 1);
    {
        // A destination given by the caller is kept and the next try writes over it.
        const bool t = bne(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010420, 0x8001051Cu);
    }
PSX_LABEL(8001051C):
    PSX_BLOCK(8001051C, 3);
    jal(ctx, 0x80010520u);
    // S5 is the block from this try. S1 stays 0, so the next try asks for a new block, and without
    // this release each rejected try would keep one.
    move(ctx, A0, S5);
    PSX_CALL(kLdFnFree);
PSX_LABEL(80010528):
    PSX_BLOCK(80010528, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80010420);
PSX_LABEL(80010530):
    PSX_BLOCK(80010530, 3);
    lw_abs(ctx, V0, kLdDecode);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010580, 0x8001053Cu);
    }
PSX_LABEL(8001053C):
    PSX_BLOCK(8001053C, 2);
    lw_abs(ctx, T0, kLdLastSize);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010580, 0x80010544u);
    }
PSX_LABEL(80010544):
    PSX_BLOCK(80010544, 1);
    move(ctx, T1, ZERO);
PSX_LABEL(80010548):
    PSX_BLOCK(80010548, 2);                         // byte i -= key[i & 31] + i
    // The length is read from memory on each pass and compared unsigned with the index, which
    // counts from the first loaded byte.
    lw_abs(ctx, T0, kLdLastSize);
    sltu(ctx, V0, T1, T0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010580, 0x80010550u);
    }
PSX_LABEL(80010550):
    PSX_BLOCK(80010550, 12);
    addu(ctx, T2, S5, T1);
    lbu(ctx, V1, T2, 0);
    // The mask repeats the 32-byte key: index 33 uses key byte 1.
    andi(ctx, T3, T1, 31);
    li32(ctx, T4, kLdKey);
    addu(ctx, T3, T3, T4);
    lbu(ctx, T3, T3, 0);
    addu(ctx, T3, T3, T1);
    // Only the low byte is stored, so the result wraps modulo 256. With a key byte of 0x10 at
    // index 33, a stored 0x20 becomes 0x20 - (0x10 + 0x21) = -0x11, kept as 0xEF.
    subu(ctx, V1, V1, T3);
    sb(ctx, 0x80010574u, V1, T2, 0);
    addiu(ctx, T1, T1, 1);
    j(ctx);
    PSX_GOTO(80010548);
PSX_LABEL(80010580):
    PSX_BLOCK(80010580, 1);
    // Successful loads come through here and return the data address; for destination 0 that is a
    // heap block which now belongs to the caller. Paths with V0 already set enter one label
    // further on.
    move(ctx, V0, S5);
PSX_LABEL(80010584):
    PSX_BLOCK(80010584, 8);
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

// File directory load: 0x2990 bytes of the named file into the directory,
// tried until a load succeeds (the error text before every try from the
// 32nd); then the prepared-file flag, and on the CD path a library restart
// and the search of the prepared file's record. Decoded when the flag is set.
// Frame 40: s0-s2 sp+16..24 (name, tries, result), ra sp+28.
PSX_GAME_ROUTINE(80010698, 0x19C) {
    // The same pairing of resume addresses and labels holds here, for example the jal at 800106C0
    // and the label 800106C8.
    PSX_GAME_ENTRY(80010698) {
        PSX_RESUME_AT(800106C8);
        PSX_RESUME_AT(800106D4);
        PSX_RESUME_AT(800106DC);
        PSX_RESUME_AT(800106E8);
        PSX_RESUME_AT(800106F8);
        PSX_RESUME_AT(80010704);
        PSX_RESUME_AT(80010718);
        PSX_RESUME_AT(80010720);
        PSX_RESUME_AT(80010738);
        PSX_RESUME_AT(80010744);
        PSX_RESUME_AT(80010750);
        PSX_RESUME_AT(80010764);
        PSX_RESUME_AT(80010770);
        PSX_RESUME_AT(80010778);
        PSX_RESUME_AT(80010784);
        PSX_RESUME_AT(80010790);
        PSX_RESUME_AT(800107A0);
        PSX_RESUME_AT(800107A8);
        PSX_RESUME_AT(800107B0);
        PSX_RESUME_AT(800107BC);
        PSX_RESUME_AT(800107C8);
        PSX_RESUME_AT(800107D4);
        PSX_RESUME_AT(800107D8);
        PSX_RESUME_AT(800107E0);
        PSX_RESUME_AT(80010810);
        PSX_RESUME_DEFAULT(80010698);
    }
    PSX_BLOCK(80010698, 11);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x8001069Cu, S0, SP, 0x10);
    sw(ctx, 0x800106A0u, S1, SP, 0x14);
    sw(ctx, 0x800106A4u, S2, SP, 0x18);
    sw(ctx, 0x800106A8u, RA, SP, 0x1C);
    move(ctx, S0, A0);
    move(ctx, S1, ZERO);
    sw_abs(ctx, 0x800106B4u, ZERO, kLdLastSize);
    jal(ctx, 0x800106C0u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnVsync);
PSX_LABEL(800106C8):
    PSX_BLOCK(800106C8, 3);
    jal(ctx, 0x800106CCu);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnDrawSync);
PSX_LABEL(800106D4):
    PSX_BLOCK(800106D4, 2);
    // The flag must be 0 during the load. While it is set, the host back end opens the prepared
    // file in place of the name it was given. It also keeps the front end off a directory that is
    // being replaced.
    sw_abs(ctx, 0x800106D4u, ZERO, kLdPrepared);
PSX_LABEL(800106DC):
    PSX_BLOCK(800106DC, 3);                         // try loop
    // Unlike the front end, this loop has no way out on failure: from the counter value 31 on, the
    // error text comes first and the load is then tried again.
    slti(ctx, V0, S1, 31);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800106F8, 0x800106E8u);
    }
PSX_LABEL(800106E8):
    PSX_BLOCK(800106E8, 4);
    move(ctx, A3, S0);
    jal(ctx, 0x800106F0u);
    nop(ctx);
    PSX_CALL(kLdFnErrText);
PSX_LABEL(800106F8):
    PSX_BLOCK(800106F8, 3);
    lw_abs(ctx, V0, kLdSource);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010720, 0x80010704u);
    }
PSX_LABEL(80010704):
    PSX_BLOCK(80010704, 5);
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    // The size is fixed at 0x2990 (10640) bytes. The lookup reads 256 entries of 40 bytes, 10240
    // in all, and so stays within what is loaded here.
    addiu(ctx, A2, ZERO, 0x2990);
    // The destination is the directory itself, never 0, so the back end takes no heap block and
    // there is nothing to release after a failed try.
    li32(ctx, A3, kLdDir);
    jal(ctx, 0x80010710u);
    nop(ctx);
    PSX_CALL(kLdFnHostLoad);
PSX_LABEL(80010718):
    PSX_BLOCK(80010718, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80010738);
PSX_LABEL(80010720):
    PSX_BLOCK(80010720, 6);
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 0x2990);
    li32(ctx, A3, kLdDir);
    jal(ctx, 0x80010730u);
    nop(ctx);
    PSX_CALL(kLdFnCdLoad);
PSX_LABEL(80010738):
    PSX_BLOCK(80010738, 3);
    move(ctx, S2, V0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010750, 0x80010744u);
    }
PSX_LABEL(80010744):
    PSX_BLOCK(80010744, 3);
    // Only the counter changes between tries; the library restart below runs once, after a load
    // has succeeded.
    addiu(ctx, S1, S1, 1);
    j(ctx);
    PSX_GOTO(800106DC);
PSX_LABEL(80010750):
    PSX_BLOCK(80010750, 5);
    // Set only after a successful load. From here on the front end resolves names through the
    // directory.
    addiu(ctx, V0, ZERO, 1);
    sw_abs(ctx, 0x80010754u, V0, kLdPrepared);
    lw_abs(ctx, V0, kLdSource);
    {
        // The host path needs no disc record and goes straight to the decode test.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800107B0, 0x80010764u);
    }
PSX_LABEL(80010764):
    PSX_BLOCK(80010764, 3);                         // CD: restart the library
    jal(ctx, 0x80010768u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnControl);
PSX_LABEL(80010770):
    PSX_BLOCK(80010770, 2);
    {
        // A result of 0 is reported with the text in kLdMsgBuf, but the flow goes on and
        // kLdPrepared stays set.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010784, 0x80010778u);
    }
PSX_LABEL(80010778):
    PSX_BLOCK(80010778, 3);
    li32(ctx, A3, kLdMsgBuf);
    jal(ctx, 0x8001077Cu);
    nop(ctx);
    PSX_CALL(kLdFnErrText);
PSX_LABEL(80010784):
    PSX_BLOCK(80010784, 3);
    jal(ctx, 0x80010788u);
    // This wait separates the restart from the search that follows, and it is made whether or not
    // the restart succeeded.
    addiu(ctx, A0, ZERO, 3);
    PSX_CALL(kLdFnVsync);
PSX_LABEL(80010790):
    PSX_BLOCK(80010790, 4);                         // the prepared file's record
    li32(ctx, A0, kLdPrepRec);
    li32(ctx, A1, kLdNameBuf);
    jal(ctx, 0x80010798u);
    nop(ctx);
    PSX_CALL(kLdFnSearch);
PSX_LABEL(800107A0):
    PSX_BLOCK(800107A0, 2);
    {
        // A failed search is also only reported; decoding and the return go on as usual.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800107B0, 0x800107A8u);
    }
PSX_LABEL(800107A8):
    PSX_BLOCK(800107A8, 2);
    li32(ctx, A3, kLdMsgBuf);
    jal(ctx, 0x800107A8u);
    PSX_CALL(kLdFnErrText);
PSX_LABEL(800107B0):
    PSX_BLOCK(800107B0, 3);
    // Decoding has to be finished before the first lookup, which compares the names in the
    // directory as they stand, while the front end reads sizes and offsets from the same bytes.
    lw_abs(ctx, V0, kLdDecode);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010810, 0x800107BCu);
    }
PSX_LABEL(800107BC):
    PSX_BLOCK(800107BC, 3);
    lw_abs(ctx, V0, kLdPrepared);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010810, 0x800107C8u);
    }
PSX_LABEL(800107C8):
    PSX_BLOCK(800107C8, 3);
    lw_abs(ctx, T0, kLdLastSize);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010810, 0x800107D4u);
    }
PSX_LABEL(800107D4):
    PSX_BLOCK(800107D4, 1);
    move(ctx, T1, ZERO);
PSX_LABEL(800107D8):
    PSX_BLOCK(800107D8, 2);
    // The bound is the length the back end recorded. For the host back end that is the requested
    // count, 0x2990.
    lw_abs(ctx, T0, kLdLastSize);
    sltu(ctx, V0, T1, T0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010810, 0x800107E0u);
    }
PSX_LABEL(800107E0):
    PSX_BLOCK(800107E0, 12);                        // byte i -= key[i & 31] + i
    addu(ctx, T2, S2, T1);
    lbu(ctx, V1, T2, 0);
    // The last index, 0x298F, uses key byte 15. Of the index added below, only the low byte, 0x8F,
    // affects the stored result.
    andi(ctx, T3, T1, 31);
    li32(ctx, T4, kLdKey);
    addu(ctx, T3, T3, T4);
    lbu(ctx, T3, T3, 0);
    addu(ctx, T3, T3, T1);
    subu(ctx, V1, V1, T3);
    sb(ctx, 0x80010804u, V1, T2, 0);
    addiu(ctx, T1, T1, 1);
    j(ctx);
    PSX_GOTO(800107D8);
PSX_LABEL(80010810):
    PSX_BLOCK(80010810, 9);
    // The loop above ends only on a nonzero result, so the value returned here is never 0.
    move(ctx, V0, S2);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Directory lookup: the index (0-255) of the first entry named a0, or -1.
// Frame 32: s0 sp+16 (index), s1 sp+20 (name), ra sp+24.
PSX_GAME_ROUTINE(80010834, 0x68) {
    PSX_GAME_ENTRY(80010834) {
        PSX_RESUME_AT(80010848);
        PSX_RESUME_AT(80010864);
        PSX_RESUME_AT(8001086C);
        PSX_RESUME_AT(80010880);
        PSX_RESUME_AT(80010884);
        PSX_RESUME_DEFAULT(80010834);
    }
    PSX_BLOCK(80010834, 5);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80010838u, S0, SP, 0x10);
    sw(ctx, 0x8001083Cu, S1, SP, 0x14);
    sw(ctx, 0x80010840u, RA, SP, 0x18);
    // The name and the index are kept in saved registers because the compare call may change the
    // argument registers.
    move(ctx, S1, A0);
    move(ctx, S0, ZERO);
PSX_LABEL(80010848):
    PSX_BLOCK(80010848, 7);
    // The address is worked out anew from the index for each entry: index 2 gives kLdDir + 80.
    times40(ctx, V0, S0);
    li32(ctx, A0, kLdDir);
    addu(ctx, A0, A0, V0);
    jal(ctx, 0x8001085Cu);
    move(ctx, A1, S1);
    PSX_CALL(kLdFnStrcmp);
PSX_LABEL(80010864):
    PSX_BLOCK(80010864, 2);
    {
        // The compare gives 0 for equal strings, so the match is exact, including case. The search
        // stops at the first hit, and a later entry of the same name is never reached.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010880, 0x8001086Cu);
    }
PSX_LABEL(8001086C):
    PSX_BLOCK(8001086C, 5);
    addiu(ctx, S0, S0, 1);
    // There is no end marker: a name that is missing costs all 256 compares.
    slti(ctx, V0, S0, 256);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        if (t) PSX_GOTO(80010848);
    }
    j(ctx);
    // The jump passes over 80010880, which would replace the -1 with the index, 256 by then.
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(80010884);
PSX_LABEL(80010880):
    PSX_BLOCK(80010880, 1);
    move(ctx, V0, S0);
PSX_LABEL(80010884):
    PSX_BLOCK(80010884, 6);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Byte-sum check: 0 when the unsigned sum of a2 bytes from a1 (none for a
// count of 0 or less) equals a0, else 1. Opens an 8-byte frame it does not use.
PSX_GAME_ROUTINE(80010E7C, 0x3C) {
    PSX_GAME_ENTRY(80010E7C) {
        PSX_RESUME_AT(80010E88);
        PSX_RESUME_AT(80010EA0);
        PSX_RESUME_DEFAULT(80010E7C);
    }
    PSX_BLOCK(80010E7C, 3);
    addiu(ctx, SP, SP, -8);
    {
        // The branch is decided before its delay slot runs, and the slot clears the sum on both
        // paths. A count of 0 or less therefore reaches the compare with a sum of 0, which matches
        // only an expected 0.
        const bool t = blez(ctx, A2);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80010EA0, 0x80010E88u);
    }
PSX_LABEL(80010E88):
    PSX_BLOCK(80010E88, 6);
    lbu(ctx, V1, A1, 0);
    addiu(ctx, A2, A2, -1);
    addu(ctx, V0, V0, V1);
    {
        // The count is tested after its decrement, so a count of 2 reads exactly two bytes. The
        // delay slot moves the pointer on the last pass too, which has no effect on the result.
        const bool t = bgtz(ctx, A2);
        addiu(ctx, A1, A1, 1);
        PSX_BRANCH(t, 80010E88, 0x80010EA0u);
    }
PSX_LABEL(80010EA0):
    PSX_BLOCK(80010EA0, 4);
    xor_(ctx, V0, V0, A0);
    // Any differing bit makes the xor nonzero, and the unsigned compare with 0 reduces that to 1.
    // Bytes FF and 02 against an expected 0x101 give 0.
    sltu(ctx, V0, ZERO, V0);
    {
        // RA is never saved because this routine makes no calls.
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 8);
        PSX_JUMP_TO(t);
    }
}
