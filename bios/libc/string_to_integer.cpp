// String to integer conversion (ROM 0xBFC086E8-0xBFC088EF): base 2-36 or 0
// for automatic (a leading 0 octal, 0x hexadecimal), the end position one past
// the character that stopped the scan, errors 22 (base) and 34 (range) into
// the word 0x4C74 and the word that 0x4B88 names. And the decimal front end
// (0xBFC05ED4) that stores the value through a1 and returns the end position.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(1FC086E8, 0x208) {
    // The resume list and the PSX_LABELs below hold the same addresses, so splitting or merging a
    // block means changing both. The second number of PSX_BIOS_BLOCK matches the block's
    // instruction count, with the branch and its delay slot included.
    PSX_BIOS_ENTRY(1FC086E8) {
        PSX_RESUME_AT(BFC086F4);
        PSX_RESUME_AT(BFC086FC);
        PSX_RESUME_AT(BFC08720);
        PSX_RESUME_AT(BFC08728);
        PSX_RESUME_AT(BFC0872C);
        PSX_RESUME_AT(BFC08758);
        PSX_RESUME_AT(BFC08760);
        PSX_RESUME_AT(BFC08770);
        PSX_RESUME_AT(BFC08778);
        PSX_RESUME_AT(BFC08788);
        PSX_RESUME_AT(BFC08790);
        PSX_RESUME_AT(BFC08794);
        PSX_RESUME_AT(BFC0879C);
        PSX_RESUME_AT(BFC087A0);
        PSX_RESUME_AT(BFC087A8);
        PSX_RESUME_AT(BFC087B8);
        PSX_RESUME_AT(BFC087C0);
        PSX_RESUME_AT(BFC087CC);
        PSX_RESUME_AT(BFC087D4);
        PSX_RESUME_AT(BFC087DC);
        PSX_RESUME_AT(BFC087E8);
        PSX_RESUME_AT(BFC087F0);
        PSX_RESUME_AT(BFC087F4);
        PSX_RESUME_AT(BFC08804);
        PSX_RESUME_AT(BFC08818);
        PSX_RESUME_AT(BFC08820);
        PSX_RESUME_AT(BFC08848);
        PSX_RESUME_AT(BFC08850);
        PSX_RESUME_AT(BFC08858);
        PSX_RESUME_AT(BFC08860);
        PSX_RESUME_AT(BFC08868);
        PSX_RESUME_AT(BFC0886C);
        PSX_RESUME_AT(BFC08870);
        PSX_RESUME_AT(BFC08878);
        PSX_RESUME_AT(BFC08880);
        PSX_RESUME_AT(BFC08894);
        PSX_RESUME_AT(BFC08898);
        PSX_RESUME_AT(BFC088A8);
        PSX_RESUME_AT(BFC088BC);
        PSX_RESUME_AT(BFC088CC);
        PSX_RESUME_AT(BFC088D4);
        PSX_RESUME_AT(BFC088DC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC086E8, 3);
    // The compare is unsigned, so a negative base such as -1 (0xFFFFFFFF) fails it too and takes
    // the error path.
    sltiu(ctx, V0, A2, 37);                      // BFC086E8
    {
        // The condition is read before the delay slot runs, which lets the li reuse V0 for the 1
        // that the next block compares the base with. With the two lines swapped, this branch
        // could not be taken.
        const bool t = beq(ctx, V0, ZERO);       // 37 or above
        li(ctx, V0, 1);
        PSX_BRANCH(t, BFC086FC, 0xBFC086F4u);
    }
PSX_LABEL(BFC086F4):
    PSX_BIOS_BLOCK(BFC086F4, 2);
    {
        const bool t = bne(ctx, A2, V0);         // base 1 is invalid too
        nop(ctx);
        PSX_BRANCH(t, BFC08720, 0xBFC086FCu);
    }
PSX_LABEL(BFC086FC):
    PSX_BIOS_BLOCK(BFC086FC, 9);
    li(ctx, V0, 22);                             // invalid base
    lui(ctx, T8, 0);                             // the error words' high half
    sw(ctx, 0xBFC08704u, V0, T8, 0x4C74);
    lui(ctx, V1, 0);
    lw(ctx, V1, V1, 0x4B88);
    nop(ctx);
    sw(ctx, 0xBFC08714u, V0, V1, 0);
    {
        // This exit returns 0 without writing through A1, so the caller's end position keeps its
        // old content after error 22.
        const u32 t = jr(ctx, RA);
        move(ctx, V0, ZERO);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC08720):
    PSX_BIOS_BLOCK(BFC08720, 2);
    {
        const bool t = beq(ctx, A2, ZERO);       // automatic base
        // Sits in the delay slot and so runs on both paths. T0 = 1 marks the automatic base, and
        // the next block clears it again when a base was given.
        li(ctx, T0, 1);
        PSX_BRANCH(t, BFC088D4, 0xBFC08728u);
    }
PSX_LABEL(BFC08728):
    PSX_BIOS_BLOCK(BFC08728, 1);
    move(ctx, T0, ZERO);
PSX_LABEL(BFC0872C):
    PSX_BIOS_BLOCK(BFC0872C, 11);
    // Scan state: V0 magnitude, T1 minus flag, T2 set once a 0 prefix was seen, T3 the positive
    // limit. A3 is the started flag but also carries digit values, so 087CC sets it back to 1
    // after each accepted digit.
    lui(ctx, T3, 0x7FFF);
    ori(ctx, T3, T3, 0xFFFF);
    move(ctx, V0, ZERO);
    move(ctx, T1, ZERO);
    move(ctx, A3, ZERO);
    move(ctx, T2, ZERO);
    li(ctx, T4, 32);
    li(ctx, T5, -3);
    li(ctx, T6, 48);
    j(ctx);
    li(ctx, T7, 120);
    PSX_GOTO(BFC08778);
PSX_LABEL(BFC08758):
    PSX_BIOS_BLOCK(BFC08758, 2);
    {
        const bool t = beq(ctx, V1, T4);         // space
        addiu(ctx, T8, V1, -9);
        PSX_BRANCH(t, BFC08770, 0xBFC08760u);
    }
PSX_LABEL(BFC08760):
    PSX_BIOS_BLOCK(BFC08760, 4);
    // Masking to a byte lets one unsigned compare check both ends of the range: 8 - 9 becomes 255
    // and fails like 14 - 9 = 5.
    andi(ctx, T8, T8, 0xFF);
    sltiu(ctx, T8, T8, 5);                       // bytes 9-13
    {
        const bool t = beq(ctx, T8, ZERO);
        addiu(ctx, T8, V1, -43);
        PSX_BRANCH(t, BFC087A8, 0xBFC08770u);
    }
PSX_LABEL(BFC08770):
    PSX_BIOS_BLOCK(BFC08770, 2);
    {
        // Once started, white space goes to the letter tests and fails both (32 - 97 masks to 191,
        // 32 - 65 to 223). A gap after a sign therefore ends the scan, and "- 5" gives 0.
        const bool t = bne(ctx, A3, ZERO);       // white space after the start ends the scan
        nop(ctx);
        PSX_BRANCH(t, BFC088A8, 0xBFC08778u);
    }
PSX_LABEL(BFC08778):
    PSX_BIOS_BLOCK(BFC08778, 4);
    // The load sign-extends, so bytes from 0x80 up arrive negative and the range tests mask with
    // 0xFF. A0 advances before the character is judged: for "-12," at address P, the stored end is
    // P + 4.
    lb(ctx, V1, A0, 0);                          // the next character
    addiu(ctx, A0, A0, 1);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08758, 0xBFC08788u);
    }
PSX_LABEL(BFC08788):
    PSX_BIOS_BLOCK(BFC08788, 2);
    {
        // Text without any digit leaves here as well, with V0 still 0 and the error words
        // untouched. A zero A1 means the caller does not want the end position.
        const bool t = beq(ctx, A1, ZERO);       // normal end
        nop(ctx);
        PSX_BRANCH(t, BFC08794, 0xBFC08790u);
    }
PSX_LABEL(BFC08790):
    PSX_BIOS_BLOCK(BFC08790, 1);
    sw(ctx, 0xBFC08790u, A0, A1, 0);
PSX_LABEL(BFC08794):
    PSX_BIOS_BLOCK(BFC08794, 2);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC087A0, 0xBFC0879Cu);
    }
PSX_LABEL(BFC0879C):
    PSX_BIOS_BLOCK(BFC0879C, 1);
    // A magnitude of 0x80000000 negates to itself, which is already the lowest 32-bit value.
    subu(ctx, V0, ZERO, V0);
PSX_LABEL(BFC087A0):
    PSX_BIOS_BLOCK(BFC087A0, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC087A8):
    PSX_BIOS_BLOCK(BFC087A8, 4);
    // T5 is -3, which clears bit 1: '+' gives 43 - 43 = 0 and '-' gives 45 - 43 = 2, also cleared
    // to 0. A ',' gives 1 and stays nonzero.
    and_(ctx, T8, T8, T5);
    andi(ctx, T8, T8, 0xFF);                     // 0 for '+' and '-'
    {
        const bool t = bne(ctx, T8, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC087D4, 0xBFC087B8u);
    }
PSX_LABEL(BFC087B8):
    PSX_BIOS_BLOCK(BFC087B8, 2);
    {
        // A late sign falls through the digit and letter tests and stops the scan, so "5-3" gives
        // 5 and "--5" gives 0.
        const bool t = bne(ctx, A3, ZERO);       // a sign after the start
        nop(ctx);
        PSX_BRANCH(t, BFC08894, 0xBFC087C0u);
    }
PSX_LABEL(BFC087C0):
    PSX_BIOS_BLOCK(BFC087C0, 3);
    xori(ctx, T8, V1, 45);
    sltiu(ctx, T8, T8, 1);
    or_(ctx, T1, T1, T8);                        // minus
PSX_LABEL(BFC087CC):
    PSX_BIOS_BLOCK(BFC087CC, 2);
    // Signs and accepted digits both come back through here.
    j(ctx);
    li(ctx, A3, 1);                              // started
    PSX_GOTO(BFC08778);
PSX_LABEL(BFC087D4):
    PSX_BIOS_BLOCK(BFC087D4, 2);
    {
        const bool t = bne(ctx, V1, T6);         // not '0'
        nop(ctx);
        PSX_BRANCH(t, BFC08850, 0xBFC087DCu);
    }
PSX_LABEL(BFC087DC):
    PSX_BIOS_BLOCK(BFC087DC, 3);
    // A '0' can be a prefix only while the value is 0 and no prefix was seen. In "10" or "007" the
    // later zeros are plain digits.
    or_(ctx, V1, V0, T2);
    {
        const bool t = bne(ctx, V1, ZERO);
        move(ctx, A3, ZERO);                     // the digit value 0
        PSX_BRANCH(t, BFC087F0, 0xBFC087E8u);
    }
PSX_LABEL(BFC087E8):
    PSX_BIOS_BLOCK(BFC087E8, 2);
    {
        const bool t = bne(ctx, T0, ZERO);       // automatic: octal prefix
        nop(ctx);
        PSX_BRANCH(t, BFC088DC, 0xBFC087F0u);
    }
PSX_LABEL(BFC087F0):
    PSX_BIOS_BLOCK(BFC087F0, 1);
    sll(ctx, V1, A3, 24);
PSX_LABEL(BFC087F4):
    PSX_BIOS_BLOCK(BFC087F4, 4);
    // There are two ways in: decimal digits come from A3 through 087F0, while letters arrive
    // already shifted in V1.
    sra(ctx, V1, V1, 24);                        // the digit
    slt(ctx, A3, V1, A2);
    {
        const bool t = beq(ctx, A3, ZERO);       // not a digit of the base
        // This runs in the delay slot even when the scan ends. Its low word is read only in the
        // next block, by mflo.
        mult(ctx, A2, V0);
        PSX_BRANCH(t, BFC08788, 0xBFC08804u);
    }
PSX_LABEL(BFC08804):
    PSX_BIOS_BLOCK(BFC08804, 5);
    {
        // Out of range when magnitude x base + digit, exactly, passes
        // 0x7FFFFFFF (0x80000000 after a minus sign).
        const u64 full = (u64)ctx->gpr[V0] * (u64)ctx->gpr[A2] + (u64)(s64)(s32)ctx->gpr[V1];
        // The limit is added in 64 bits, so it cannot wrap. In base 10, magnitude 214748364 and
        // digit 8 make 0x80000000: out of range without a minus sign, but exactly the limit with
        // one.
        const bool over = full > (u64)ctx->gpr[T3] + ctx->gpr[T1];
        mflo(ctx, A3);
        // V1 becomes the new magnitude, which 08818 copies to V0 when the value is in range.
        addu(ctx, V1, V1, A3);
        sltu(ctx, T8, T3, V1);
        const bool t = over;
        nop(ctx);
        PSX_BRANCH(t, BFC08820, 0xBFC08818u);
    }
PSX_LABEL(BFC08818):
    PSX_BIOS_BLOCK(BFC08818, 2);
    j(ctx);
    move(ctx, V0, V1);
    PSX_GOTO(BFC087CC);
PSX_LABEL(BFC08820):
    PSX_BIOS_BLOCK(BFC08820, 10);
    li(ctx, V1, 34);                             // out of range
    lui(ctx, T8, 0);
    sw(ctx, 0xBFC08828u, V1, T8, 0x4C74);
    lui(ctx, A2, 0);
    lw(ctx, A2, A2, 0x4B88);
    nop(ctx);
    sw(ctx, 0xBFC08838u, V1, A2, 0);
    // The result is pinned to 0x7FFFFFFF, or 0x80000000 after a minus sign. The second is already
    // the negative value, so both exits bypass the negation at 0879C. The end position is one past
    // the digit that overflowed, and later digits stay unread.
    addu(ctx, V0, T3, T1);
    {
        const bool t = beq(ctx, A1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC087A0, 0xBFC08848u);
    }
PSX_LABEL(BFC08848):
    PSX_BIOS_BLOCK(BFC08848, 2);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0xBFC0884Cu, A0, A1, 0);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC08850):
    PSX_BIOS_BLOCK(BFC08850, 2);
    {
        // Only the lower-case 'x' can open the hexadecimal prefix. An 'X' goes on to the letter
        // tests and counts as digit 33.
        const bool t = bne(ctx, V1, T7);         // not 'x'
        addiu(ctx, A3, V1, -48);
        PSX_BRANCH(t, BFC08898, 0xBFC08858u);
    }
PSX_LABEL(BFC08858):
    PSX_BIOS_BLOCK(BFC08858, 2);
    {
        // With a nonzero value the 'x' is an ordinary digit, 120 - 87 = 33, valid in bases 34 to
        // 36 and the end of the scan in smaller ones.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08868, 0xBFC08860u);
    }
PSX_LABEL(BFC08860):
    PSX_BIOS_BLOCK(BFC08860, 2);
    {
        const bool t = bne(ctx, T2, ZERO);       // after the 0 prefix
        nop(ctx);
        PSX_BRANCH(t, BFC08878, 0xBFC08868u);
    }
PSX_LABEL(BFC08868):
    PSX_BIOS_BLOCK(BFC08868, 1);
    li(ctx, V1, 120);
PSX_LABEL(BFC0886C):
    PSX_BIOS_BLOCK(BFC0886C, 1);
    addiu(ctx, V1, V1, -87);                     // 'a'-'z': 10-35
PSX_LABEL(BFC08870):
    PSX_BIOS_BLOCK(BFC08870, 2);
    j(ctx);
    sll(ctx, V1, V1, 24);
    PSX_GOTO(BFC087F4);
PSX_LABEL(BFC08878):
    PSX_BIOS_BLOCK(BFC08878, 2);
    {
        // T0 is 0 when the base was given or the hexadecimal prefix was already taken, and 'x' is
        // then digit 33 as well.
        const bool t = beq(ctx, T0, ZERO);
        li(ctx, V1, 120);
        PSX_BRANCH(t, BFC0886C, 0xBFC08880u);
    }
PSX_LABEL(BFC08880):
    PSX_BIOS_BLOCK(BFC08880, 5);
    // T0 is 1 here and sets both flags, so it must be cleared last. "0x1F" runs as base 8 at '0',
    // base 16 at 'x', then 1, then 1 x 16 + 15 = 31.
    move(ctx, A3, T0);                           // hexadecimal prefix
    move(ctx, T2, T0);
    li(ctx, A2, 16);
    j(ctx);
    move(ctx, T0, ZERO);
    PSX_GOTO(BFC08778);
PSX_LABEL(BFC08894):
    PSX_BIOS_BLOCK(BFC08894, 1);
    addiu(ctx, A3, V1, -48);
PSX_LABEL(BFC08898):
    PSX_BIOS_BLOCK(BFC08898, 4);
    // Characters below '0' wrap to large bytes here and fail the compare, as '/' does with 255.
    andi(ctx, A3, A3, 0xFF);
    sltiu(ctx, T8, A3, 10);
    {
        const bool t = bne(ctx, T8, ZERO);       // a decimal digit
        nop(ctx);
        PSX_BRANCH(t, BFC087F0, 0xBFC088A8u);
    }
PSX_LABEL(BFC088A8):
    PSX_BIOS_BLOCK(BFC088A8, 5);
    addiu(ctx, A3, V1, -97);
    andi(ctx, A3, A3, 0xFF);
    sltiu(ctx, A3, A3, 26);
    {
        const bool t = bne(ctx, A3, ZERO);       // 'a'-'z'
        addiu(ctx, A3, V1, -65);
        PSX_BRANCH(t, BFC0886C, 0xBFC088BCu);
    }
PSX_LABEL(BFC088BC):
    PSX_BIOS_BLOCK(BFC088BC, 4);
    andi(ctx, A3, A3, 0xFF);
    sltiu(ctx, A3, A3, 26);
    {
        const bool t = beq(ctx, A3, ZERO);       // no letter: the end
        nop(ctx);
        PSX_BRANCH(t, BFC08788, 0xBFC088CCu);
    }
PSX_LABEL(BFC088CC):
    PSX_BIOS_BLOCK(BFC088CC, 2);
    j(ctx);
    addiu(ctx, V1, V1, -55);                     // 'A'-'Z': 10-35
    PSX_GOTO(BFC08870);
PSX_LABEL(BFC088D4):
    PSX_BIOS_BLOCK(BFC088D4, 2);
    j(ctx);
    li(ctx, A2, 10);
    PSX_GOTO(BFC0872C);
PSX_LABEL(BFC088DC):
    PSX_BIOS_BLOCK(BFC088DC, 5);
    // T0 stays 1 so that a following 'x' can still change the base to 16. "017" gives 1 x 8 + 7 =
    // 15, and a lone "0" gives 0.
    move(ctx, A3, T0);                           // octal prefix
    move(ctx, T2, T0);
    move(ctx, V0, ZERO);
    j(ctx);
    li(ctx, A2, 8);
    PSX_GOTO(BFC08778);
}
PSX_BIOS_SLOT(A, 0x0C);

// Decimal front end: a0 text, a1 the word for the value; v0 = end position.
PSX_BIOS_ROUTINE(1FC05ED4, 0x34) {
    PSX_BIOS_ENTRY(1FC05ED4) {
        PSX_RESUME_AT(BFC05EF0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05ED4, 7);
    addiu(ctx, SP, SP, -32);                     // BFC05ED4
    li(ctx, A2, 10);
    sw(ctx, 0xBFC05EDCu, S0, SP, 24);
    // A1 is about to be reused for the call, so the caller's pointer moves to S0, whose old value
    // was saved just above.
    move(ctx, S0, A1);
    sw(ctx, 0xBFC05EE4u, RA, SP, 28);
    jal(ctx, 0xBFC05EE8u);
    // The conversion writes its end position to this stack slot. Base 10 passes the base check and
    // the address is nonzero, so the slot is filled on every return.
    addiu(ctx, A1, SP, 16);
    PSX_CALL(0xBFC086E8u);
PSX_LABEL(BFC05EF0):
    PSX_BIOS_BLOCK(BFC05EF0, 6);
    // The value must be stored first: the loads below replace V0 with the end position and S0 with
    // the caller's register.
    bios_sw(ctx, 0xBFC05EF0u, V0, S0, 0);
    lw(ctx, RA, SP, 28);
    lw(ctx, V0, SP, 16);
    lw(ctx, S0, SP, 24);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x12);
