// Debug console output: a string writer, a one-byte writer, an n-byte writer,
// a writer of the byte at an address, and the debug printf with its own
// conversions (c d i p s u x %, a decimal width used by s only). Every byte
// goes to the debug console register 0x1F802080 by a byte store.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// String writer: every byte up to (not including) the terminator; v0 = 0.
PSX_BIOS_ROUTINE(1FC08338, 0x28) {
    PSX_BIOS_ENTRY(1FC08338) {
        PSX_RESUME_AT(BFC0833C);
        PSX_RESUME_AT(BFC0834C);
        PSX_RESUME_AT(BFC08354);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08338, 1);
    lui(ctx, V1, 0x1F80);                       // BFC08338
PSX_LABEL(BFC0833C):
    PSX_BIOS_BLOCK(BFC0833C, 4);
    lb(ctx, V0, A0, 0);                         // BFC0833C
    addiu(ctx, A0, A0, 1);                      // BFC08340
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC08344
        nop(ctx);                               // BFC08348
        PSX_BRANCH(t, BFC08354, 0xBFC0834Cu);
    }
PSX_LABEL(BFC0834C):
    PSX_BIOS_BLOCK(BFC0834C, 2);
    j(ctx);                                     // BFC0834C
    sb(ctx, 0xBFC08350u, V0, V1, 0x2080);       // BFC08350
    PSX_GOTO(BFC0833C);
PSX_LABEL(BFC08354):
    PSX_BIOS_BLOCK(BFC08354, 2);
    const u32 t = jr(ctx, RA);                  // BFC08354
    nop(ctx);                                   // BFC08358
    PSX_JUMP_TO(t);
}

// One byte: v0 = 0x1F800000; the low byte of a0 to the console.
PSX_BIOS_ROUTINE(1FC08360, 0xC) {
    enter_bios(ctx, 0x1FC08360u);
    PSX_BIOS_BLOCK(BFC08360, 3);
    lui(ctx, V0, 0x1F80);                       // BFC08360
    const u32 t = jr(ctx, RA);                  // BFC08364
    sb(ctx, 0xBFC08368u, A0, V0, 0x2080);       // BFC08368
    PSX_JUMP_TO(t);
}

// n bytes from a0: the loop ends only when the position equals the end.
PSX_BIOS_ROUTINE(1FC09198, 0x48) {
    PSX_BIOS_ENTRY(1FC09198) {
        PSX_RESUME_AT(BFC091B0);
        PSX_RESUME_AT(BFC091B8);
        PSX_RESUME_AT(BFC091CC);
        PSX_RESUME_AT(BFC091D8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC09198, 6);
    addiu(ctx, SP, SP, -32);                    // BFC09198
    bios_sw(ctx, 0xBFC0919Cu, S1, SP, 24);      // BFC0919C
    bios_sw(ctx, 0xBFC091A0u, S0, SP, 20);      // BFC091A0
    bios_sw(ctx, 0xBFC091A4u, RA, SP, 28);      // BFC091A4
    move(ctx, S0, A0);                          // BFC091A8
    addu(ctx, S1, A0, A1);                      // BFC091AC the end
PSX_LABEL(BFC091B0):
    PSX_BIOS_BLOCK(BFC091B0, 2);
    {
        const bool t = bne(ctx, S0, S1);        // BFC091B0
        nop(ctx);                               // BFC091B4
        PSX_BRANCH(t, BFC091CC, 0xBFC091B8u);
    }
PSX_LABEL(BFC091B8):
    PSX_BIOS_BLOCK(BFC091B8, 5);
    {
        bios_lw(ctx, 0xBFC091B8u, RA, SP, 28);  // BFC091B8
        bios_lw(ctx, 0xBFC091BCu, S1, SP, 24);  // BFC091BC
        bios_lw(ctx, 0xBFC091C0u, S0, SP, 20);  // BFC091C0
        const u32 t = jr(ctx, RA);              // BFC091C4
        addiu(ctx, SP, SP, 32);                 // BFC091C8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC091CC):
    PSX_BIOS_BLOCK(BFC091CC, 3);
    lb(ctx, A0, S0, 0);                         // BFC091CC
    jal(ctx, 0xBFC091D0u);                      // BFC091D0 one byte
    addiu(ctx, S0, S0, 1);                      // BFC091D4
    PSX_CALL(0xBFC08360u);
PSX_LABEL(BFC091D8):
    PSX_BIOS_BLOCK(BFC091D8, 2);
    j(ctx);                                     // BFC091D8
    nop(ctx);                                   // BFC091DC
    PSX_GOTO(BFC091B0);
}

// The byte at a0: a tail jump to the one-byte writer.
PSX_BIOS_ROUTINE(1FC091E0, 0xC) {
    enter_bios(ctx, 0x1FC091E0u);
    PSX_BIOS_BLOCK(BFC091E0, 2);
    j(ctx);                                     // BFC091E0
    lb(ctx, A0, A0, 0);                         // BFC091E4
    PSX_JUMP_TO(0xBFC08360u);
}

// Debug printf. Frame of 104 bytes: ra at sp+100, s7-s0 at sp+96 down to
// sp+68, the argument pointer at sp+56, the conversion-c word (for s the
// string's length) at sp+52 and the decimal digits below sp+48; a1-a3 go to
// the caller's argument slots so that every argument word lies in one
// ascending array.
PSX_BIOS_ROUTINE(1FC091EC, 0x40C) {
    PSX_BIOS_ENTRY(1FC091EC) {
        PSX_RESUME_AT(BFC09224);
        PSX_RESUME_AT(BFC0923C);
        PSX_RESUME_AT(BFC09240);
        PSX_RESUME_AT(BFC09250);
        PSX_RESUME_AT(BFC09260);
        PSX_RESUME_AT(BFC09268);
        PSX_RESUME_AT(BFC09270);
        PSX_RESUME_AT(BFC09274);
        PSX_RESUME_AT(BFC09290);
        PSX_RESUME_AT(BFC0929C);
        PSX_RESUME_AT(BFC092A4);
        PSX_RESUME_AT(BFC092AC);
        PSX_RESUME_AT(BFC092B4);
        PSX_RESUME_AT(BFC092BC);
        PSX_RESUME_AT(BFC092C0);
        PSX_RESUME_AT(BFC092CC);
        PSX_RESUME_AT(BFC092D4);
        PSX_RESUME_AT(BFC092E0);
        PSX_RESUME_AT(BFC092F8);
        PSX_RESUME_AT(BFC09304);
        PSX_RESUME_AT(BFC09310);
        PSX_RESUME_AT(BFC09328);
        PSX_RESUME_AT(BFC09334);
        PSX_RESUME_AT(BFC09338);
        PSX_RESUME_AT(BFC09348);
        PSX_RESUME_AT(BFC0935C);
        PSX_RESUME_AT(BFC09368);
        PSX_RESUME_AT(BFC09370);
        PSX_RESUME_AT(BFC09374);
        PSX_RESUME_AT(BFC0939C);
        PSX_RESUME_AT(BFC093B0);
        PSX_RESUME_AT(BFC093B8);
        PSX_RESUME_AT(BFC093C0);
        PSX_RESUME_AT(BFC093CC);
        PSX_RESUME_AT(BFC093D4);
        PSX_RESUME_AT(BFC093DC);
        PSX_RESUME_AT(BFC093E4);
        PSX_RESUME_AT(BFC09400);
        PSX_RESUME_AT(BFC09408);
        PSX_RESUME_AT(BFC09414);
        PSX_RESUME_AT(BFC0941C);
        PSX_RESUME_AT(BFC09424);
        PSX_RESUME_AT(BFC09430);
        PSX_RESUME_AT(BFC09454);
        PSX_RESUME_AT(BFC09464);
        PSX_RESUME_AT(BFC09470);
        PSX_RESUME_AT(BFC09474);
        PSX_RESUME_AT(BFC09480);
        PSX_RESUME_AT(BFC09488);
        PSX_RESUME_AT(BFC09494);
        PSX_RESUME_AT(BFC0949C);
        PSX_RESUME_AT(BFC094A4);
        PSX_RESUME_AT(BFC094AC);
        PSX_RESUME_AT(BFC094C8);
        PSX_RESUME_AT(BFC094CC);
        PSX_RESUME_AT(BFC094E0);
        PSX_RESUME_AT(BFC094E8);
        PSX_RESUME_AT(BFC094F4);
        PSX_RESUME_AT(BFC09508);
        PSX_RESUME_AT(BFC09510);
        PSX_RESUME_AT(BFC09518);
        PSX_RESUME_AT(BFC09520);
        PSX_RESUME_AT(BFC09528);
        PSX_RESUME_AT(BFC09530);
        PSX_RESUME_AT(BFC09538);
        PSX_RESUME_AT(BFC09560);
        PSX_RESUME_AT(BFC0956C);
        PSX_RESUME_AT(BFC0957C);
        PSX_RESUME_AT(BFC09584);
        PSX_RESUME_AT(BFC0958C);
        PSX_RESUME_AT(BFC09594);
        PSX_RESUME_AT(BFC095C0);
        PSX_RESUME_AT(BFC095C8);
        PSX_RESUME_AT(BFC095D0);
        PSX_RESUME_AT(BFC095D8);
        PSX_RESUME_AT(BFC095E8);
        PSX_RESUME_AT(BFC095F0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // 1. Frame, saved registers, a1-a3 into the caller's argument slots.
    PSX_BIOS_BLOCK(BFC091EC, 14);
    addiu(ctx, SP, SP, -104);
    bios_sw(ctx, 0xBFC091F0u, RA, SP, 100);
    bios_sw(ctx, 0xBFC091F4u, S7, SP, 96);
    bios_sw(ctx, 0xBFC091F8u, S6, SP, 92);
    bios_sw(ctx, 0xBFC091FCu, S5, SP, 88);
    bios_sw(ctx, 0xBFC09200u, S4, SP, 84);
    bios_sw(ctx, 0xBFC09204u, S3, SP, 80);
    bios_sw(ctx, 0xBFC09208u, S2, SP, 76);
    bios_sw(ctx, 0xBFC0920Cu, S1, SP, 72);
    bios_sw(ctx, 0xBFC09210u, S0, SP, 68);
    bios_sw(ctx, 0xBFC09214u, A1, SP, 108);
    bios_sw(ctx, 0xBFC09218u, A2, SP, 112);
    {
        const bool t = beq(ctx, A0, ZERO);      // a null format prints nothing
        bios_sw(ctx, 0xBFC09220u, A3, SP, 116);
        PSX_BRANCH(t, BFC09594, 0xBFC09224u);
    }
PSX_LABEL(BFC09224):
    // 2. Set-up.
    PSX_BIOS_BLOCK(BFC09224, 6);
    addiu(ctx, V0, SP, 108);
    bios_sw(ctx, 0xBFC09228u, V0, SP, 56);      // argument pointer
    move(ctx, S0, ZERO);
    addiu(ctx, S3, ZERO, 0x25);                 // '%'
    lui(ctx, S2, 0xBFC2);
    addiu(ctx, S2, S2, -0x1B40);                // 0xBFC1E4C0, the digit table
PSX_LABEL(BFC0923C):
    // 3. Scan a literal run: a2 the byte's address, a1 the byte after it.
    PSX_BIOS_BLOCK(BFC0923C, 1);
    move(ctx, A1, A0);
PSX_LABEL(BFC09240):
    PSX_BIOS_BLOCK(BFC09240, 4);
    lb(ctx, V0, A1, 0);
    move(ctx, A2, A1);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A1, A1, 1);
        PSX_BRANCH(t, BFC09260, 0xBFC09250u);
    }
PSX_LABEL(BFC09250):
    // 8. End of the format: the last run, counted from its first byte.
    PSX_BIOS_BLOCK(BFC09250, 4);
    lb(ctx, V0, A0, 0);
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC095C0);
PSX_LABEL(BFC09260):
    PSX_BIOS_BLOCK(BFC09260, 2);
    {
        const bool t = bne(ctx, V0, S3);        // not '%': scan on
        move(ctx, S1, A1);                      // the byte after '%'
        PSX_BRANCH(t, BFC09240, 0xBFC09268u);
    }
PSX_LABEL(BFC09268):
    // 4. The run before the '%' (possibly empty).
    PSX_BIOS_BLOCK(BFC09268, 2);
    jal(ctx, 0xBFC09268u);                      // n bytes
    subu(ctx, A1, A2, A0);
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC09270):
    // 5. Width digits: a digit is taken in at 0xBFC093C0.
    PSX_BIOS_BLOCK(BFC09270, 1);
    move(ctx, S4, ZERO);
PSX_LABEL(BFC09274):
    PSX_BIOS_BLOCK(BFC09274, 7);
    lb(ctx, V0, S1, 0);
    nop(ctx);
    addiu(ctx, V1, V0, -0x30);
    andi(ctx, V1, V1, 0xFF);
    sltiu(ctx, A2, V1, 10);
    {
        const bool t = bne(ctx, A2, ZERO);      // a width digit
        sll(ctx, A3, S4, 2);
        PSX_BRANCH(t, BFC093C0, 0xBFC09290u);
    }
PSX_LABEL(BFC09290):
    // 6. Dispatch on the conversion character in v0: '%', then c < 'j' (0xBFC092E0),
    // 'u', 'x', c < 'v' (0xBFC093D4); anything else is unrecognised.
    PSX_BIOS_BLOCK(BFC09290, 3);
    addiu(ctx, V1, ZERO, 0x25);
    {
        const bool t = beq(ctx, V0, V1);        // '%'
        slti(ctx, A2, V0, 0x6A);
        PSX_BRANCH(t, BFC09494, 0xBFC0929Cu);
    }
PSX_LABEL(BFC0929C):
    PSX_BIOS_BLOCK(BFC0929C, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // below 'j'
        addiu(ctx, V1, ZERO, 0x75);
        PSX_BRANCH(t, BFC092E0, 0xBFC092A4u);
    }
PSX_LABEL(BFC092A4):
    PSX_BIOS_BLOCK(BFC092A4, 2);
    {
        const bool t = beq(ctx, V0, V1);        // 'u'
        addiu(ctx, V1, ZERO, 0x78);
        PSX_BRANCH(t, BFC09338, 0xBFC092ACu);
    }
PSX_LABEL(BFC092AC):
    PSX_BIOS_BLOCK(BFC092AC, 2);
    {
        const bool t = beq(ctx, V0, V1);        // 'x'
        slti(ctx, A2, V0, 0x76);
        PSX_BRANCH(t, BFC09430, 0xBFC092B4u);
    }
PSX_LABEL(BFC092B4):
    PSX_BIOS_BLOCK(BFC092B4, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // below 'v': 'p' or 's'
        addiu(ctx, V1, ZERO, 0x70);
        PSX_BRANCH(t, BFC093D4, 0xBFC092BCu);
    }
PSX_LABEL(BFC092BC):
    // Unrecognised: the message, the character, the closing byte.
    PSX_BIOS_BLOCK(BFC092BC, 1);
    lui(ctx, A0, 0xBFC1);
PSX_LABEL(BFC092C0):
    PSX_BIOS_BLOCK(BFC092C0, 3);
    addiu(ctx, A0, A0, -0x6070);                // 0xBFC09F90
    jal(ctx, 0xBFC092C4u);                      // n bytes
    addiu(ctx, A1, ZERO, 22);
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC092CC):
    PSX_BIOS_BLOCK(BFC092CC, 2);
    jal(ctx, 0xBFC092CCu);                      // the byte at s1
    move(ctx, A0, S1);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC092D4):
    PSX_BIOS_BLOCK(BFC092D4, 3);
    lui(ctx, A0, 0xBFC1);
    j(ctx);                                     // 0xBFC09FA8
    addiu(ctx, A0, A0, -0x6058);
    PSX_GOTO(BFC0949C);
PSX_LABEL(BFC092E0):
    // Below 'j': 'c', the end of the format, 'd' or 'i'.
    PSX_BIOS_BLOCK(BFC092E0, 6);
    addiu(ctx, V1, ZERO, 0x63);
    xori(ctx, T0, V0, 0x64);
    xori(ctx, T1, V0, 0x69);
    sltu(ctx, T0, ZERO, T0);                    // not 'd'
    {
        const bool t = beq(ctx, V0, V1);        // 'c'
        sltu(ctx, T1, ZERO, T1);                // not 'i'
        PSX_BRANCH(t, BFC094AC, 0xBFC092F8u);
    }
PSX_LABEL(BFC092F8):
    PSX_BIOS_BLOCK(BFC092F8, 3);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // the format ends inside a conversion
        lui(ctx, A0, 0xBFC1);
        PSX_BRANCH(t, BFC0958C, 0xBFC09304u);
    }
PSX_LABEL(BFC09304):
    PSX_BIOS_BLOCK(BFC09304, 3);
    and_(ctx, T0, T0, T1);
    {
        const bool t = bne(ctx, T0, ZERO);      // neither 'd' nor 'i': unrecognised
        nop(ctx);
        PSX_BRANCH(t, BFC092C0, 0xBFC09310u);
    }
PSX_LABEL(BFC09310):
    // d, i: the sign of a negative value, then the digits of its magnitude.
    PSX_BIOS_BLOCK(BFC09310, 6);
    bios_lw(ctx, 0xBFC09310u, V1, SP, 56);      // the argument pointer
    nop(ctx);
    bios_lw(ctx, 0xBFC09318u, S0, V1, 0);       // the word
    addiu(ctx, V1, V1, 4);
    {
        const bool t = bgez(ctx, S0);
        bios_sw(ctx, 0xBFC09324u, V1, SP, 56);
        PSX_BRANCH(t, BFC09338, 0xBFC09328u);
    }
PSX_LABEL(BFC09328):
    PSX_BIOS_BLOCK(BFC09328, 3);
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0xBFC0932Cu);                      // the sign byte 0xBFC09F88
    addiu(ctx, A0, A0, -0x6078);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC09334):
    PSX_BIOS_BLOCK(BFC09334, 1);
    subu(ctx, S0, ZERO, S0);
PSX_LABEL(BFC09338):
    PSX_BIOS_BLOCK(BFC09338, 4);
    lb(ctx, V0, S1, 0);                         // c again
    addiu(ctx, V1, ZERO, 0x75);
    {
        const bool t = bne(ctx, V0, V1);        // not 'u': the digits
        nop(ctx);
        PSX_BRANCH(t, BFC0935C, 0xBFC09348u);
    }
PSX_LABEL(BFC09348):
    PSX_BIOS_BLOCK(BFC09348, 5);
    bios_lw(ctx, 0xBFC09348u, V1, SP, 56);      // the argument pointer
    nop(ctx);
    bios_lw(ctx, 0xBFC09350u, S0, V1, 0);       // the word
    addiu(ctx, V1, V1, 4);
    bios_sw(ctx, 0xBFC09358u, V1, SP, 56);
PSX_LABEL(BFC0935C):
    // Decimal digits, stored downwards from sp+47 before the 0 at sp+48.
    PSX_BIOS_BLOCK(BFC0935C, 3);
    sb(ctx, 0xBFC0935Cu, ZERO, SP, 48);
    addiu(ctx, T0, SP, 48);                     // p
    addiu(ctx, A2, ZERO, 10);
PSX_LABEL(BFC09368):
    PSX_BIOS_BLOCK(BFC09368, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // the division guard
        divu(ctx, S0, A2);
        PSX_BRANCH(t, BFC09374, 0xBFC09370u);
    }
PSX_LABEL(BFC09370):
    PSX_BIOS_BLOCK(BFC09370, 1);
    break_bios(ctx, 0xBFC09370u, 0x1C00u);      // never reached with 10
PSX_LABEL(BFC09374):
    PSX_BIOS_BLOCK(BFC09374, 10);
    mfhi(ctx, V1);                              // s0 mod 10
    addiu(ctx, T0, T0, -1);
    addu(ctx, V1, S2, V1);
    lbu(ctx, V1, V1, 0);
    nop(ctx);
    sltiu(ctx, A3, S0, 10);
    sb(ctx, 0xBFC0938Cu, V1, T0, 0);
    mflo(ctx, S0);                              // s0 / 10
    {
        const bool t = beq(ctx, A3, ZERO);      // s0 was 10 or more: on
        move(ctx, A1, ZERO);
        PSX_BRANCH(t, BFC09368, 0xBFC0939Cu);
    }
PSX_LABEL(BFC0939C):
    // The digit count: the byte at p is a digit, so each pass tests the byte after the count.
    PSX_BIOS_BLOCK(BFC0939C, 5);
    addu(ctx, V1, T0, A1);
    lb(ctx, V1, V1, 1);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);
        addiu(ctx, A1, A1, 1);
        PSX_BRANCH(t, BFC0939C, 0xBFC093B0u);
    }
PSX_LABEL(BFC093B0):
    PSX_BIOS_BLOCK(BFC093B0, 2);
    jal(ctx, 0xBFC093B0u);                      // n bytes
    move(ctx, A0, T0);
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC093B8):
    PSX_BIOS_BLOCK(BFC093B8, 2);
    j(ctx);
    move(ctx, S0, ZERO);
    PSX_GOTO(BFC094A4);
PSX_LABEL(BFC093C0):
    // A width digit: s4 = 10 x s4 + d (a3 = 4 x s4 from the loop's delay slot).
    PSX_BIOS_BLOCK(BFC093C0, 3);
    addu(ctx, A3, A3, S4);
    sll(ctx, A3, A3, 1);
    addu(ctx, S4, A3, V1);
PSX_LABEL(BFC093CC):
    PSX_BIOS_BLOCK(BFC093CC, 2);
    j(ctx);
    addiu(ctx, S1, S1, 1);
    PSX_GOTO(BFC09274);
PSX_LABEL(BFC093D4):
    // From 'j' to 'u': 'p', then 's', which the string step follows.
    PSX_BIOS_BLOCK(BFC093D4, 2);
    {
        const bool t = beq(ctx, V0, V1);        // 'p'
        addiu(ctx, V1, ZERO, 0x73);
        PSX_BRANCH(t, BFC09538, 0xBFC093DCu);
    }
PSX_LABEL(BFC093DC):
    PSX_BIOS_BLOCK(BFC093DC, 2);
    {
        const bool t = bne(ctx, V0, V1);        // not 's': unrecognised
        lui(ctx, A0, 0xBFC1);
        PSX_BRANCH(t, BFC092C0, 0xBFC093E4u);
    }
PSX_LABEL(BFC093E4):
    // s: the string's address; a null string prints only the padding.
    PSX_BIOS_BLOCK(BFC093E4, 7);
    bios_lw(ctx, 0xBFC093E4u, V1, SP, 56);      // the argument pointer
    nop(ctx);
    bios_lw(ctx, 0xBFC093ECu, S5, V1, 0);       // the word
    addiu(ctx, V1, V1, 4);
    bios_sw(ctx, 0xBFC093F4u, V1, SP, 56);
    {
        const bool t = bne(ctx, S5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC094C8, 0xBFC09400u);
    }
PSX_LABEL(BFC09400):
    PSX_BIOS_BLOCK(BFC09400, 2);
    lui(ctx, S6, 0xBFC1);
    addiu(ctx, S6, S6, -0x607C);                // 0xBFC09F84, the pad character
PSX_LABEL(BFC09408):
    PSX_BIOS_BLOCK(BFC09408, 3);
    slt(ctx, V0, S5, S4);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC09424, 0xBFC09414u);
    }
PSX_LABEL(BFC09414):
    PSX_BIOS_BLOCK(BFC09414, 2);
    jal(ctx, 0xBFC09414u);                      // a pad character
    move(ctx, A0, S6);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC0941C):
    PSX_BIOS_BLOCK(BFC0941C, 2);
    j(ctx);
    addiu(ctx, S5, S5, 1);
    PSX_GOTO(BFC09408);
PSX_LABEL(BFC09424):
    PSX_BIOS_BLOCK(BFC09424, 3);
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC094A4);
PSX_LABEL(BFC09430):
    // x: hexadecimal digits without leading zeros.
    PSX_BIOS_BLOCK(BFC09430, 9);
    bios_lw(ctx, 0xBFC09430u, V1, SP, 56);      // the argument pointer
    addiu(ctx, S4, ZERO, 28);
    bios_lw(ctx, 0xBFC09438u, S0, V1, 0);       // the word
    addiu(ctx, V1, V1, 4);
    bios_sw(ctx, 0xBFC09440u, V1, SP, 56);
    move(ctx, V0, ZERO);
    lui(ctx, S5, 0xBFC2);
    addiu(ctx, S5, S5, -0x1B40);
    addiu(ctx, S6, ZERO, -4);
PSX_LABEL(BFC09454):
    PSX_BIOS_BLOCK(BFC09454, 4);
    srlv(ctx, V1, S0, S4);
    or_(ctx, A3, V0, V1);
    {
        const bool t = beq(ctx, A3, ZERO);      // a leading zero: skipped
        andi(ctx, V1, V1, 0xF);
        PSX_BRANCH(t, BFC09474, 0xBFC09464u);
    }
PSX_LABEL(BFC09464):
    PSX_BIOS_BLOCK(BFC09464, 3);
    addu(ctx, A0, S5, V1);
    jal(ctx, 0xBFC09468u);                      // the digit
    nop(ctx);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC09470):
    PSX_BIOS_BLOCK(BFC09470, 1);
    addiu(ctx, V0, ZERO, 1);                    // a digit was printed
PSX_LABEL(BFC09474):
    PSX_BIOS_BLOCK(BFC09474, 3);
    addiu(ctx, S4, S4, -4);
    {
        const bool t = bne(ctx, S4, S6);
        nop(ctx);
        PSX_BRANCH(t, BFC09454, 0xBFC09480u);
    }
PSX_LABEL(BFC09480):
    PSX_BIOS_BLOCK(BFC09480, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // the value was not 0
        nop(ctx);
        PSX_BRANCH(t, BFC094A4, 0xBFC09488u);
    }
PSX_LABEL(BFC09488):
    PSX_BIOS_BLOCK(BFC09488, 3);
    lui(ctx, A0, 0xBFC1);
    j(ctx);                                     // 0xBFC09F1C
    addiu(ctx, A0, A0, -0x60E4);
    PSX_GOTO(BFC0949C);
PSX_LABEL(BFC09494):
    // %: the byte at 0xBFC09F00.
    PSX_BIOS_BLOCK(BFC09494, 2);
    lui(ctx, A0, 0xBFC1);
    addiu(ctx, A0, A0, -0x6100);
PSX_LABEL(BFC0949C):
    // Print the byte at a0, then the next literal run.
    PSX_BIOS_BLOCK(BFC0949C, 2);
    jal(ctx, 0xBFC0949Cu);
    nop(ctx);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC094A4):
    PSX_BIOS_BLOCK(BFC094A4, 2);
    j(ctx);                                     // after the conversion character
    addiu(ctx, A0, S1, 1);
    PSX_GOTO(BFC0923C);
PSX_LABEL(BFC094AC):
    // c: the argument's least significant byte, through sp+52.
    PSX_BIOS_BLOCK(BFC094AC, 7);
    bios_lw(ctx, 0xBFC094ACu, V1, SP, 56);      // the argument pointer
    addiu(ctx, A0, SP, 52);
    bios_lw(ctx, 0xBFC094B4u, V0, V1, 0);       // the word
    addiu(ctx, V1, V1, 4);
    bios_sw(ctx, 0xBFC094BCu, V1, SP, 56);
    j(ctx);
    bios_sw(ctx, 0xBFC094C4u, V0, SP, 52);
    PSX_GOTO(BFC0949C);
PSX_LABEL(BFC094C8):
    // s with a string: its length L (kept at sp+52), padding to the width, then the string.
    PSX_BIOS_BLOCK(BFC094C8, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC094CC):
    PSX_BIOS_BLOCK(BFC094CC, 5);
    addu(ctx, V1, S5, V0);
    lb(ctx, V1, V1, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, V1, ZERO);
        lui(ctx, S6, 0xBFC1);
        PSX_BRANCH(t, BFC094E8, 0xBFC094E0u);
    }
PSX_LABEL(BFC094E0):
    PSX_BIOS_BLOCK(BFC094E0, 2);
    j(ctx);
    addiu(ctx, V0, V0, 1);
    PSX_GOTO(BFC094CC);
PSX_LABEL(BFC094E8):
    PSX_BIOS_BLOCK(BFC094E8, 3);
    move(ctx, S7, V0);
    addiu(ctx, S6, S6, -0x607C);                // the pad character
    bios_sw(ctx, 0xBFC094F0u, V0, SP, 52);
PSX_LABEL(BFC094F4):
    PSX_BIOS_BLOCK(BFC094F4, 5);
    slt(ctx, V0, S7, S4);
    bios_lw(ctx, 0xBFC094F8u, A1, SP, 52);      // L
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);      // a pad character
        nop(ctx);
        PSX_BRANCH(t, BFC09518, 0xBFC09508u);
    }
PSX_LABEL(BFC09508):
    PSX_BIOS_BLOCK(BFC09508, 2);
    jal(ctx, 0xBFC09508u);                      // the string
    move(ctx, A0, S5);
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC09510):
    PSX_BIOS_BLOCK(BFC09510, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC094A4);
PSX_LABEL(BFC09518):
    PSX_BIOS_BLOCK(BFC09518, 2);
    jal(ctx, 0xBFC09518u);                      // a pad character
    move(ctx, A0, S6);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC09520):
    PSX_BIOS_BLOCK(BFC09520, 2);
    j(ctx);
    addiu(ctx, S7, S7, 1);
    PSX_GOTO(BFC094F4);
PSX_LABEL(BFC09528):
    // Words no path reaches.
    PSX_BIOS_BLOCK(BFC09528, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC094A4);
PSX_LABEL(BFC09530):
    PSX_BIOS_BLOCK(BFC09530, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC094A4);
PSX_LABEL(BFC09538):
    // p: the prefix, then eight hexadecimal digits, s4 from 28 down to 0.
    PSX_BIOS_BLOCK(BFC09538, 10);
    bios_lw(ctx, 0xBFC09538u, V1, SP, 56);      // the argument pointer
    nop(ctx);
    bios_lw(ctx, 0xBFC09540u, S6, V1, 0);       // the word
    addiu(ctx, V1, V1, 4);
    bios_sw(ctx, 0xBFC09548u, V1, SP, 56);
    lui(ctx, A0, 0xBFC1);
    addiu(ctx, A0, A0, -0x6074);                // 0xBFC09F8C
    addiu(ctx, A1, ZERO, 2);
    jal(ctx, 0xBFC09558u);                      // n bytes
    addiu(ctx, S7, ZERO, -4);
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC09560):
    PSX_BIOS_BLOCK(BFC09560, 3);
    addiu(ctx, S4, ZERO, 28);
    lui(ctx, S5, 0xBFC2);
    addiu(ctx, S5, S5, -0x1B40);
PSX_LABEL(BFC0956C):
    PSX_BIOS_BLOCK(BFC0956C, 4);
    srlv(ctx, V1, S6, S4);
    andi(ctx, V1, V1, 0xF);
    jal(ctx, 0xBFC09574u);                      // the digit
    addu(ctx, A0, S5, V1);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC0957C):
    PSX_BIOS_BLOCK(BFC0957C, 2);
    {
        const bool t = bne(ctx, S4, ZERO);
        addiu(ctx, S4, S4, -4);
        PSX_BRANCH(t, BFC0956C, 0xBFC09584u);
    }
PSX_LABEL(BFC09584):
    PSX_BIOS_BLOCK(BFC09584, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC094A4);
PSX_LABEL(BFC0958C):
    // 0: the format ends inside a conversion (a0's upper half set by the dispatch).
    PSX_BIOS_BLOCK(BFC0958C, 2);
    jal(ctx, 0xBFC0958Cu);                      // the byte at 0xBFC09F00
    addiu(ctx, A0, A0, -0x6100);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC09594):
    // 9. Exit.
    PSX_BIOS_BLOCK(BFC09594, 11);
    bios_lw(ctx, 0xBFC09594u, RA, SP, 100);
    bios_lw(ctx, 0xBFC09598u, S7, SP, 96);
    bios_lw(ctx, 0xBFC0959Cu, S6, SP, 92);
    bios_lw(ctx, 0xBFC095A0u, S5, SP, 88);
    bios_lw(ctx, 0xBFC095A4u, S4, SP, 84);
    bios_lw(ctx, 0xBFC095A8u, S3, SP, 80);
    bios_lw(ctx, 0xBFC095ACu, S2, SP, 76);
    bios_lw(ctx, 0xBFC095B0u, S1, SP, 72);
    bios_lw(ctx, 0xBFC095B4u, S0, SP, 68);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 104);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC095C0):
    // 8 (continued): the last run, when it is not empty, counted and written.
    PSX_BIOS_BLOCK(BFC095C0, 2);
    move(ctx, A1, ZERO);
    nop(ctx);
PSX_LABEL(BFC095C8):
    PSX_BIOS_BLOCK(BFC095C8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC09594, 0xBFC095D0u);
    }
PSX_LABEL(BFC095D0):
    PSX_BIOS_BLOCK(BFC095D0, 2);
    addiu(ctx, A1, A1, 1);
    addu(ctx, V1, A0, A1);
PSX_LABEL(BFC095D8):
    PSX_BIOS_BLOCK(BFC095D8, 4);
    lb(ctx, V1, V1, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC095D0, 0xBFC095E8u);
    }
PSX_LABEL(BFC095E8):
    PSX_BIOS_BLOCK(BFC095E8, 2);
    jal(ctx, 0xBFC095E8u);                      // n bytes
    nop(ctx);
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC095F0):
    PSX_BIOS_BLOCK(BFC095F0, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC09594);
}
