// Character values, tokenising and span routines of the C library (ROM
// 0xBFC05E74 up to 0xBFC0604C): hexadecimal digit value, absolute value, the
// first character of a set, the longest runs inside and outside a set, and a
// tokeniser whose position lives in the word at 0x854C. Characters are read
// as signed bytes and compared as whole registers.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Five of these routines are leaf code that only computes in registers and reads guest memory; the
// tokeniser calls the set search and is the one that writes memory. The three scans share one
// shape: an outer loop over the text and an inner loop over the set, each ended by a zero byte.
// Every branch takes its condition into t before the delay-slot line runs, so that line takes
// effect on both paths and must stay between the test and the jump. No C++ local carries a value
// across a label; everything that must survive lies in ctx.
PSX_CPS_UNIT_BIOS

// Digit value: '0'-'9', 'A'-'F', 'a'-'f'; anything else 0x0098967F.
PSX_BIOS_ROUTINE(1FC05E74, 0x50) {
    PSX_BIOS_ENTRY(1FC05E74) {
        PSX_RESUME_AT(BFC05E84);
        PSX_RESUME_AT(BFC05E9C);
        PSX_RESUME_AT(BFC05EA4);
        PSX_RESUME_AT(BFC05EB4);
        PSX_RESUME_AT(BFC05EB8);
        PSX_RESUME_AT(BFC05EBC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // The second argument is the block's instruction count, delay slot included: 4 here, for
    // 0xBFC05E74 up to 0xBFC05E84. It has to follow any change to the block's instructions.
    PSX_BIOS_BLOCK(BFC05E74, 4);
    // One unsigned comparison covers both ends of the range, because a character below '0' wraps
    // to a huge value. For '7' (0x37) v0 is 7, which is already the result when the branch is
    // taken.
    addiu(ctx, V0, A0, -0x30);                   // BFC05E74
    sltiu(ctx, V1, V0, 10);
    {
        const bool t = bne(ctx, V1, ZERO);       // 0-9
        nop(ctx);
        PSX_BRANCH(t, BFC05EBC, 0xBFC05E84u);
    }
PSX_LABEL(BFC05E84):
    PSX_BIOS_BLOCK(BFC05E84, 6);
    // The mask 0xFFFFFFDF clears bit 0x20, so both cases of a letter fold to upper case: 'c'
    // (0x63) becomes 0x43, less 0x41 gives 2, below 6. The higher bits stay, so a register holding
    // more than a character fails the test. a0 itself is kept for the conversion.
    li(ctx, V0, -0x21);                          // BFC05E84
    and_(ctx, V0, A0, V0);
    addiu(ctx, V0, V0, -0x41);
    sltiu(ctx, V1, V0, 6);
    {
        const bool t = bne(ctx, V1, ZERO);
        // Upper half of the failure value, loaded on both paths; the letter path overwrites v0
        // before returning.
        lui(ctx, V0, 0x0098);
        PSX_BRANCH(t, BFC05EA4, 0xBFC05E9Cu);
    }
PSX_LABEL(BFC05E9C):
    PSX_BIOS_BLOCK(BFC05E9C, 2);
    {
        const u32 t = jr(ctx, RA);               // not a digit
        ori(ctx, V0, V0, 0x967F);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05EA4):
    PSX_BIOS_BLOCK(BFC05EA4, 4);
    addiu(ctx, V0, A0, -0x41);
    sltiu(ctx, V0, V0, 26);
    {
        const bool t = beq(ctx, V0, ZERO);       // lower case already
        nop(ctx);
        PSX_BRANCH(t, BFC05EB8, 0xBFC05EB4u);
    }
PSX_LABEL(BFC05EB4):
    PSX_BIOS_BLOCK(BFC05EB4, 1);
    // Setting bit 0x20 turns upper case into lower case, so a single subtraction serves both.
    ori(ctx, A0, A0, 0x20);
PSX_LABEL(BFC05EB8):
    PSX_BIOS_BLOCK(BFC05EB8, 1);
    // 0x57 is 'a' less 10: 'F' (0x46) became 0x66 and gives 15.
    addiu(ctx, V0, A0, -0x57);
PSX_LABEL(BFC05EBC):
    PSX_BIOS_BLOCK(BFC05EBC, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x0A);

// Absolute value; 0x80000000 comes back unchanged.
PSX_BIOS_ROUTINE(1FC05EC4, 0x10) {
    PSX_BIOS_ENTRY(1FC05EC4) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC05EC4, 4);
    // v0 becomes 0 for a non-negative value and -1 for a negative one. The xor and the subtraction
    // then negate without a branch: for -5, the xor gives 4 and 4 - (-1) is 5. With 0 both steps
    // change nothing.
    sra(ctx, V0, A0, 31);                        // BFC05EC4
    xor_(ctx, A0, A0, V0);
    const u32 t = jr(ctx, RA);
    subu(ctx, V0, A0, V0);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x0E);
// Both table numbers lead to this one body.
PSX_BIOS_SLOT(A, 0x0F);

// First character of the set a1 in the string a0, or 0.
PSX_BIOS_ROUTINE(1FC05F08, 0x40) {
    PSX_BIOS_ENTRY(1FC05F08) {
        PSX_RESUME_AT(BFC05F0C);
        PSX_RESUME_AT(BFC05F1C);
        PSX_RESUME_AT(BFC05F20);
        PSX_RESUME_AT(BFC05F28);
        PSX_RESUME_AT(BFC05F30);
        PSX_RESUME_AT(BFC05F40);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05F08, 1);
    move(ctx, V0, A0);                           // BFC05F08
PSX_LABEL(BFC05F0C):
    PSX_BIOS_BLOCK(BFC05F0C, 4);
    // v0 stays on the current text character, so it is already the result when a match is found.
    // v1 goes back to the start of the set for each character.
    lb(ctx, A0, V0, 0);
    move(ctx, V1, A1);
    {
        const bool t = bne(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05F30, 0xBFC05F1Cu);
    }
PSX_LABEL(BFC05F1C):
    PSX_BIOS_BLOCK(BFC05F1C, 1);
    move(ctx, V0, ZERO);                         // none
PSX_LABEL(BFC05F20):
    PSX_BIOS_BLOCK(BFC05F20, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05F28):
    PSX_BIOS_BLOCK(BFC05F28, 2);
    {
        const bool t = beq(ctx, A0, A2);         // found: v0
        // Also runs on a match, where v1 is no longer needed.
        addiu(ctx, V1, V1, 1);
        PSX_BRANCH(t, BFC05F20, 0xBFC05F30u);
    }
PSX_LABEL(BFC05F30):
    PSX_BIOS_BLOCK(BFC05F30, 4);
    // The set's terminator is tested before any comparison, so it never counts as a member; with
    // an empty set the scan reaches the end of the text and answers 0. Both sides must be loaded
    // with the same sign extension: byte 0xE9 is 0xFFFFFFE9 in a0 and a2 alike.
    lb(ctx, A2, V1, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, A2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05F28, 0xBFC05F40u);
    }
PSX_LABEL(BFC05F40):
    PSX_BIOS_BLOCK(BFC05F40, 2);
    j(ctx);
    addiu(ctx, V0, V0, 1);
    PSX_GOTO(BFC05F0C);
}
PSX_BIOS_SLOT(A, 0x20);

// Longest run of characters of the set a1 anywhere in a0.
PSX_BIOS_ROUTINE(1FC05F48, 0x60) {
    PSX_BIOS_ENTRY(1FC05F48) {
        PSX_RESUME_AT(BFC05F50);
        PSX_RESUME_AT(BFC05F60);
        PSX_RESUME_AT(BFC05F68);
        PSX_RESUME_AT(BFC05F70);
        PSX_RESUME_AT(BFC05F74);
        PSX_RESUME_AT(BFC05F84);
        PSX_RESUME_AT(BFC05F88);
        PSX_RESUME_AT(BFC05F90);
        PSX_RESUME_AT(BFC05FA0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05F48, 2);
    // v0 only grows, while v1 restarts at each character outside the set. For "xaaba" with the set
    // "a", v1 runs 0, 1, 2, 0, 1 and the answer is 2. An empty text or an empty set gives 0.
    move(ctx, V0, ZERO);                         // BFC05F48 longest
    move(ctx, V1, ZERO);                         // current
PSX_LABEL(BFC05F50):
    PSX_BIOS_BLOCK(BFC05F50, 4);
    lb(ctx, A3, A0, 0);
    move(ctx, A2, A1);
    {
        const bool t = bne(ctx, A3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05F74, 0xBFC05F60u);
    }
PSX_LABEL(BFC05F60):
    PSX_BIOS_BLOCK(BFC05F60, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05F68):
    PSX_BIOS_BLOCK(BFC05F68, 2);
    {
        const bool t = beq(ctx, A3, T0);         // in the set
        nop(ctx);
        PSX_BRANCH(t, BFC05F90, 0xBFC05F70u);
    }
PSX_LABEL(BFC05F70):
    PSX_BIOS_BLOCK(BFC05F70, 1);
    addiu(ctx, A2, A2, 1);
PSX_LABEL(BFC05F74):
    PSX_BIOS_BLOCK(BFC05F74, 4);
    lb(ctx, T0, A2, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05F68, 0xBFC05F84u);
    }
PSX_LABEL(BFC05F84):
    PSX_BIOS_BLOCK(BFC05F84, 1);
    // Reached only when the whole set has been tried without a match.
    move(ctx, V1, ZERO);                         // not in the set: the run ends
PSX_LABEL(BFC05F88):
    PSX_BIOS_BLOCK(BFC05F88, 2);
    j(ctx);
    addiu(ctx, A0, A0, 1);
    PSX_GOTO(BFC05F50);
PSX_LABEL(BFC05F90):
    PSX_BIOS_BLOCK(BFC05F90, 4);
    addiu(ctx, V1, V1, 1);
    // Strictly greater, so a later run of equal length leaves v0 as it is.
    sltu(ctx, T0, V0, V1);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05F88, 0xBFC05FA0u);
    }
PSX_LABEL(BFC05FA0):
    PSX_BIOS_BLOCK(BFC05FA0, 2);
    j(ctx);
    move(ctx, V0, V1);
    PSX_GOTO(BFC05F88);
}
PSX_BIOS_SLOT(A, 0x21);

// Longest run of characters outside the set a1 anywhere in a0.
PSX_BIOS_ROUTINE(1FC05FA8, 0x60) {
    PSX_BIOS_ENTRY(1FC05FA8) {
        PSX_RESUME_AT(BFC05FB0);
        PSX_RESUME_AT(BFC05FC0);
        PSX_RESUME_AT(BFC05FC8);
        PSX_RESUME_AT(BFC05FD0);
        PSX_RESUME_AT(BFC05FD4);
        PSX_RESUME_AT(BFC05FE4);
        PSX_RESUME_AT(BFC05FF4);
        PSX_RESUME_AT(BFC05FF8);
        PSX_RESUME_AT(BFC06000);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05FA8, 2);
    // The same two counters with the roles reversed: a match clears v1, and running out of set
    // characters extends it. "ab,cde" with the set "," gives 3. An empty set matches nothing, so
    // the answer is the length of the text.
    move(ctx, V0, ZERO);                         // BFC05FA8
    move(ctx, V1, ZERO);
PSX_LABEL(BFC05FB0):
    PSX_BIOS_BLOCK(BFC05FB0, 4);
    lb(ctx, A3, A0, 0);
    move(ctx, A2, A1);
    {
        const bool t = bne(ctx, A3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05FD4, 0xBFC05FC0u);
    }
PSX_LABEL(BFC05FC0):
    PSX_BIOS_BLOCK(BFC05FC0, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05FC8):
    PSX_BIOS_BLOCK(BFC05FC8, 2);
    {
        const bool t = beq(ctx, A3, T0);         // in the set: the run ends
        nop(ctx);
        PSX_BRANCH(t, BFC06000, 0xBFC05FD0u);
    }
PSX_LABEL(BFC05FD0):
    PSX_BIOS_BLOCK(BFC05FD0, 1);
    addiu(ctx, A2, A2, 1);
PSX_LABEL(BFC05FD4):
    PSX_BIOS_BLOCK(BFC05FD4, 4);
    lb(ctx, T0, A2, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05FC8, 0xBFC05FE4u);
    }
PSX_LABEL(BFC05FE4):
    PSX_BIOS_BLOCK(BFC05FE4, 4);
    addiu(ctx, V1, V1, 1);                       // outside the set
    sltu(ctx, T0, V0, V1);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC05FF8, 0xBFC05FF4u);
    }
PSX_LABEL(BFC05FF4):
    PSX_BIOS_BLOCK(BFC05FF4, 1);
    move(ctx, V0, V1);
PSX_LABEL(BFC05FF8):
    PSX_BIOS_BLOCK(BFC05FF8, 2);
    j(ctx);
    addiu(ctx, A0, A0, 1);
    PSX_GOTO(BFC05FB0);
PSX_LABEL(BFC06000):
    PSX_BIOS_BLOCK(BFC06000, 2);
    j(ctx);
    // Only the current run is dropped; v0 keeps the longest one, and the scan continues with the
    // next character.
    move(ctx, V1, ZERO);
    PSX_GOTO(BFC05FF8);
}
PSX_BIOS_SLOT(A, 0x22);

// Tokeniser: a0 = text or 0 to go on, a1 = delimiters. The first delimiter
// becomes 0; leading delimiters are not skipped.
PSX_BIOS_ROUTINE(1FC06008, 0x44) {
    PSX_BIOS_ENTRY(1FC06008) {
        PSX_RESUME_AT(BFC0601C);
        PSX_RESUME_AT(BFC06028);
        PSX_RESUME_AT(BFC06030);
        PSX_RESUME_AT(BFC06038);
        PSX_RESUME_AT(BFC0603C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06008, 5);
    addiu(ctx, SP, SP, -24);                     // BFC06008
    lui(ctx, T0, 0x0001);
    // a3 holds the token's start and t0 the base of the saved position across the call below. This
    // works because the set search changes only v0, v1, a0 and a2; using a3 or t0 there would
    // break the tokeniser.
    move(ctx, A3, A0);
    {
        const bool t = bne(ctx, A0, ZERO);
        // Stored on both paths, since the call overwrites ra and the common exit reloads it from
        // here.
        sw(ctx, 0xBFC06018u, RA, SP, 20);
        PSX_BRANCH(t, BFC06028, 0xBFC0601Cu);
    }
PSX_LABEL(BFC0601C):
    PSX_BIOS_BLOCK(BFC0601C, 3);
    // The offset is a signed 16-bit value, hence the base 0x10000: 0x10000 - 0x7AB4 = 0x854C. A
    // saved 0 means the text is used up, and the routine returns 0 without searching.
    lw(ctx, A3, T0, (s32)0x854C - 0x10000);      // the saved position
    {
        const bool t = beq(ctx, A3, ZERO);
        move(ctx, A0, A3);
        PSX_BRANCH(t, BFC0603C, 0xBFC06028u);
    }
PSX_LABEL(BFC06028):
    PSX_BIOS_BLOCK(BFC06028, 2);
    jal(ctx, 0xBFC06028u);                       // the first delimiter
    nop(ctx);
    PSX_CALL(0xBFC05F08u);
PSX_LABEL(BFC06030):
    PSX_BIOS_BLOCK(BFC06030, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        // Runs whether or not a delimiter was found. Without one it stores 0, so this token is the
        // last and the next continuing call answers 0.
        sw(ctx, 0xBFC06034u, V0, T0, (s32)0x854C - 0x10000);
        PSX_BRANCH(t, BFC0603C, 0xBFC06038u);
    }
PSX_LABEL(BFC06038):
    PSX_BIOS_BLOCK(BFC06038, 3);
    // For "a,b" at 0x1000 with ",", the byte at 0x1001 becomes 0 and 0x1002 is saved. The next
    // call returns 0x1002 and saves 0. For "a," the second call returns an empty token, the
    // address of the terminator. The caller's text is changed in place, and starting another text
    // replaces the single saved position.
    sb(ctx, 0xBFC06038u, ZERO, V0, 0);
    addiu(ctx, V0, V0, 1);
    sw(ctx, 0xBFC06040u, V0, T0, (s32)0x854C - 0x10000);
PSX_LABEL(BFC0603C):
    PSX_BIOS_BLOCK(BFC0603C, 4);
    lw(ctx, RA, SP, 20);
    move(ctx, V0, A3);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x23);
