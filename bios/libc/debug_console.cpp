// Debug console output: a string writer, a one-byte writer, an n-byte writer,
// a writer of the byte at an address, and the debug printf with its own
// conversions (c d i p s u x %, a decimal width used by s only). Every byte
// goes to the debug console register 0x1F802080 by a byte store.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// Kernel-call free helpers of the debug printf: its argument words form one
// ascending array whose pointer lives at sp+56.
inline void next_argument(CPUState* ctx, u32 at, u32 reg) {
    bios_lw(ctx, at, V1, SP, 56);        // the argument pointer
    nop(ctx);
    bios_lw(ctx, at + 8, reg, V1, 0);    // the word
    addiu(ctx, V1, V1, 4);
    bios_sw(ctx, at + 16, V1, SP, 56);
}

// a0 = a 32-bit constant (lui and addiu).
inline void load_address(CPUState* ctx, u32 reg, u32 value) {
    lui(ctx, reg, (value + 0x8000u) >> 16);
    addiu(ctx, reg, reg, (s32)(s16)(value & 0xFFFFu));
}

}  // namespace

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
// sp+68, the argument pointer at sp+56, the conversion-c word at sp+52 and the
// decimal digits below sp+48; a1-a3 go to the caller's argument slots so that
// every argument word lies in one ascending array.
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
    addiu(ctx, SP, SP, -104);                   // BFC091EC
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
        const bool t = beq(ctx, A0, ZERO);      // BFC0921C a null format prints nothing
        bios_sw(ctx, 0xBFC09220u, A3, SP, 116); // BFC09220
        PSX_BRANCH(t, BFC09594, 0xBFC09224u);
    }
    // 2. Set-up.
PSX_LABEL(BFC09224):
    PSX_BIOS_BLOCK(BFC09224, 6);
    addiu(ctx, V0, SP, 108);                    // BFC09224
    bios_sw(ctx, 0xBFC09228u, V0, SP, 56);      // BFC09228 argument pointer
    move(ctx, S0, ZERO);                        // BFC0922C
    addiu(ctx, S3, ZERO, 0x25);                 // BFC09230 '%'
    load_address(ctx, S2, 0xBFC1E4C0u);         // BFC09234 the digit table
    // 3. Scan a literal run.
PSX_LABEL(BFC0923C):
    PSX_BIOS_BLOCK(BFC0923C, 1);
    move(ctx, A1, A0);                          // BFC0923C
PSX_LABEL(BFC09240):
    PSX_BIOS_BLOCK(BFC09240, 4);
    {
        lb(ctx, V0, A1, 0);                     // BFC09240
        nop(ctx);
        const bool t = bne(ctx, V0, ZERO);      // BFC09248
        nop(ctx);
        PSX_BRANCH(t, BFC09260, 0xBFC09250u);
    }
    // 8. End of the format: the last run, when it is not empty.
PSX_LABEL(BFC09250):
    PSX_BIOS_BLOCK(BFC09250, 4);
    {
        lb(ctx, V0, A0, 0);                     // BFC09250
        nop(ctx);
        const bool t = beq(ctx, V0, ZERO);      // BFC09258
        move(ctx, A1, ZERO);
        if (t) PSX_GOTO(BFC09594);
        PSX_GOTO(BFC095C0);
    }
PSX_LABEL(BFC09260):
    PSX_BIOS_BLOCK(BFC09260, 2);
    {
        const bool t = bne(ctx, V0, S3);        // BFC09260 not '%': scan on
        addiu(ctx, S1, A1, 1);                  // BFC09264 the byte after '%'
        if (t) addiu(ctx, A1, A1, 1);
        PSX_BRANCH(t, BFC09240, 0xBFC09268u);
    }
    // 4. The run before the '%' (possibly empty).
PSX_LABEL(BFC09268):
    PSX_BIOS_BLOCK(BFC09268, 2);
    jal(ctx, 0xBFC09268u);                      // BFC09268 n bytes
    subu(ctx, A1, A1, A0);                      // BFC0926C
    PSX_CALL(0xBFC09198u);
    // 5. Width digits.
PSX_LABEL(BFC09270):
    PSX_BIOS_BLOCK(BFC09270, 1);
    move(ctx, S4, ZERO);                        // BFC09270
PSX_LABEL(BFC09274):
    PSX_BIOS_BLOCK(BFC09274, 7);
    {
        lb(ctx, V0, S1, 0);                     // BFC09274
        nop(ctx);
        addiu(ctx, V1, V0, -0x30);
        andi(ctx, V1, V1, 0xFF);
        sltiu(ctx, A2, V1, 10);
        const bool t = bne(ctx, A2, ZERO);      // a width digit
        if (t) {
            sll(ctx, A3, S4, 2);                // s4 = s4 * 10 + d
            addu(ctx, A3, A3, S4);
            sll(ctx, A3, A3, 1);
            addu(ctx, S4, A3, V1);
        }
        addu(ctx, S1, S1, A2);
        PSX_BRANCH(t, BFC09274, 0xBFC09290u);
    }
    // 6. Dispatch on the conversion character (in v0).
PSX_LABEL(BFC09290):
PSX_LABEL(BFC0929C):
PSX_LABEL(BFC092A4):
PSX_LABEL(BFC092AC):
PSX_LABEL(BFC092B4):
PSX_LABEL(BFC092E0):
PSX_LABEL(BFC092F8):
PSX_LABEL(BFC09304):
    PSX_BIOS_BLOCK(BFC09290, 4);
    addiu(ctx, V1, ZERO, 0x69);                 // BFC09290
    slti(ctx, A2, V0, 0x6A);
    nop(ctx);
    nop(ctx);
    switch (ctx->gpr[V0]) {
    case 'd':
    case 'i': PSX_GOTO(BFC09310);
    case 'u': PSX_GOTO(BFC09338);
    case 'x': PSX_GOTO(BFC09430);
    case 'p': PSX_GOTO(BFC09538);
    case 's': PSX_GOTO(BFC093E4);
    case 'c': PSX_GOTO(BFC094AC);
    case '%': PSX_GOTO(BFC09494);
    case 0: PSX_GOTO(BFC0958C);
    default: PSX_GOTO(BFC092BC);
    }
    // Unrecognised: the message, the character, the closing byte.
PSX_LABEL(BFC092BC):
PSX_LABEL(BFC092C0):
    PSX_BIOS_BLOCK(BFC092BC, 4);
    load_address(ctx, A0, 0xBFC09F90u);         // BFC092BC
    jal(ctx, 0xBFC092C4u);                      // BFC092C4 n bytes
    addiu(ctx, A1, ZERO, 22);                   // BFC092C8
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC092CC):
    PSX_BIOS_BLOCK(BFC092CC, 2);
    jal(ctx, 0xBFC092CCu);                      // BFC092CC the byte at s1
    move(ctx, A0, S1);                          // BFC092D0
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC092D4):
    PSX_BIOS_BLOCK(BFC092D4, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC092D4
    j(ctx);                                     // BFC092D8
    addiu(ctx, A0, A0, -0x6058);                // BFC092DC 0xBFC09FA8
    PSX_GOTO(BFC0949C);
    // d, i: the sign of a negative value, then the digits of its magnitude.
PSX_LABEL(BFC09310):
    PSX_BIOS_BLOCK(BFC09310, 7);
    {
        next_argument(ctx, 0xBFC09310u, S0);
        const bool t = bgez(ctx, S0);           // BFC09324
        nop(ctx);
        PSX_BRANCH(t, BFC09338, 0xBFC09328u);
    }
PSX_LABEL(BFC09328):
    PSX_BIOS_BLOCK(BFC09328, 3);
    load_address(ctx, A0, 0xBFC09F88u);         // BFC09328
    jal(ctx, 0xBFC0932Cu);                      // the sign byte
    nop(ctx);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC09334):
    PSX_BIOS_BLOCK(BFC09334, 1);
    subu(ctx, S0, ZERO, S0);                    // BFC09334
PSX_LABEL(BFC09338):
    PSX_BIOS_BLOCK(BFC09338, 4);
    {
        lb(ctx, V0, S1, 0);                     // BFC09338 c again
        addiu(ctx, V1, ZERO, 0x75);
        const bool t = bne(ctx, V0, V1);        // not 'u': the digits
        nop(ctx);
        PSX_BRANCH(t, BFC0935C, 0xBFC09348u);
    }
PSX_LABEL(BFC09348):
    PSX_BIOS_BLOCK(BFC09348, 5);
    next_argument(ctx, 0xBFC09348u, S0);
    // Decimal digits, stored downwards from sp+47 before the 0 at sp+48.
PSX_LABEL(BFC0935C):
    PSX_BIOS_BLOCK(BFC0935C, 3);
    sb(ctx, 0xBFC0935Cu, ZERO, SP, 48);         // BFC0935C
    addiu(ctx, T0, SP, 48);                     // p
    addiu(ctx, A2, ZERO, 10);
PSX_LABEL(BFC09368):
    PSX_BIOS_BLOCK(BFC09368, 2);
    {
        addiu(ctx, T0, T0, -1);                 // BFC09368
        divu(ctx, S0, A2);
        const bool t = bne(ctx, A2, ZERO);      // the division guard
        nop(ctx);
        PSX_BRANCH(t, BFC09374, 0xBFC09370u);
    }
PSX_LABEL(BFC09370):
    PSX_BIOS_BLOCK(BFC09370, 1);
    break_bios(ctx, 0xBFC09370u, 0x1C00u);      // BFC09370 never reached with 10
PSX_LABEL(BFC09374):
    PSX_BIOS_BLOCK(BFC09374, 9);
    {
        mfhi(ctx, V1);                          // BFC09374 s0 mod 10
        addu(ctx, V1, S2, V1);
        lbu(ctx, V1, V1, 0);
        sltiu(ctx, A3, S0, 10);
        sb(ctx, 0xBFC09384u, V1, T0, 0);
        mflo(ctx, S0);                          // s0 / 10
        move(ctx, A1, ZERO);
        const bool t = beq(ctx, A3, ZERO);      // s0 was 10 or more: on
        nop(ctx);
        PSX_BRANCH(t, BFC09368, 0xBFC0939Cu);
    }
PSX_LABEL(BFC0939C):
    PSX_BIOS_BLOCK(BFC0939C, 5);
    {
        addu(ctx, V1, T0, A1);                  // BFC0939C count the digits
        lb(ctx, V1, V1, 0);
        nop(ctx);
        const bool t = bne(ctx, V1, ZERO);
        if (t) addiu(ctx, A1, A1, 1);
        else nop(ctx);
        PSX_BRANCH(t, BFC0939C, 0xBFC093B0u);
    }
PSX_LABEL(BFC093B0):
    PSX_BIOS_BLOCK(BFC093B0, 2);
    jal(ctx, 0xBFC093B0u);                      // BFC093B0 n bytes
    move(ctx, A0, T0);                          // BFC093B4
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC093B8):
PSX_LABEL(BFC093C0):
PSX_LABEL(BFC093CC):
PSX_LABEL(BFC093D4):
PSX_LABEL(BFC093DC):
    PSX_BIOS_BLOCK(BFC093B8, 2);
    j(ctx);                                     // BFC093B8
    move(ctx, S0, ZERO);                        // BFC093BC
    PSX_GOTO(BFC094A4);
    // s: the string's address; a null string prints only the padding.
PSX_LABEL(BFC093E4):
    PSX_BIOS_BLOCK(BFC093E4, 7);
    {
        next_argument(ctx, 0xBFC093E4u, S5);
        const bool t = bne(ctx, S5, ZERO);      // BFC093F8
        nop(ctx);
        PSX_BRANCH(t, BFC094CC, 0xBFC09400u);
    }
PSX_LABEL(BFC09400):
    PSX_BIOS_BLOCK(BFC09400, 2);
    load_address(ctx, S6, 0xBFC09F84u);         // BFC09400 the pad character
PSX_LABEL(BFC09408):
    PSX_BIOS_BLOCK(BFC09408, 3);
    {
        slt(ctx, V0, S5, S4);                   // BFC09408
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC09414, 0xBFC09424u);
        goto L_BFC09424;
    }
PSX_LABEL(BFC09414):
    PSX_BIOS_BLOCK(BFC09414, 2);
    jal(ctx, 0xBFC09414u);                      // BFC09414 a pad character
    move(ctx, A0, S6);                          // BFC09418
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC0941C):
    PSX_BIOS_BLOCK(BFC0941C, 2);
    j(ctx);                                     // BFC0941C
    addiu(ctx, S5, S5, 1);                      // BFC09420
    PSX_GOTO(BFC09408);
PSX_LABEL(BFC09424):
    PSX_BIOS_BLOCK(BFC09424, 2);
    j(ctx);                                     // BFC09424
    nop(ctx);
    PSX_GOTO(BFC094A4);
    // x: hexadecimal digits without leading zeros.
PSX_LABEL(BFC09430):
    PSX_BIOS_BLOCK(BFC09430, 9);
    next_argument(ctx, 0xBFC09430u, S0);
    addiu(ctx, S4, ZERO, 28);
    move(ctx, V0, ZERO);
    load_address(ctx, S5, 0xBFC1E4C0u);
    addiu(ctx, S6, ZERO, -4);
PSX_LABEL(BFC09454):
    PSX_BIOS_BLOCK(BFC09454, 4);
    {
        srlv(ctx, V1, S0, S4);                  // BFC09454
        or_(ctx, A3, V0, V1);
        const bool t = beq(ctx, A3, ZERO);      // a leading zero: skipped
        andi(ctx, V1, V1, 0xF);
        PSX_BRANCH(t, BFC09474, 0xBFC09464u);
    }
PSX_LABEL(BFC09464):
    PSX_BIOS_BLOCK(BFC09464, 3);
    addu(ctx, A0, S5, V1);                      // BFC09464
    jal(ctx, 0xBFC09468u);                      // the digit
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC09470):
    PSX_BIOS_BLOCK(BFC09470, 1);
    addiu(ctx, V0, ZERO, 1);                    // BFC09470 a digit was printed
PSX_LABEL(BFC09474):
    PSX_BIOS_BLOCK(BFC09474, 3);
    {
        addiu(ctx, S4, S4, -4);                 // BFC09474
        const bool t = bne(ctx, S4, S6);
        nop(ctx);
        PSX_BRANCH(t, BFC09454, 0xBFC09480u);
    }
PSX_LABEL(BFC09480):
    PSX_BIOS_BLOCK(BFC09480, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // BFC09480 the value was not 0
        nop(ctx);
        PSX_BRANCH(t, BFC094A4, 0xBFC09488u);
    }
PSX_LABEL(BFC09488):
    PSX_BIOS_BLOCK(BFC09488, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC09488
    j(ctx);
    addiu(ctx, A0, A0, -0x60E4);                // 0xBFC09F1C
    PSX_GOTO(BFC0949C);
    // %: the byte at 0xBFC09F00.
PSX_LABEL(BFC09494):
    PSX_BIOS_BLOCK(BFC09494, 2);
    load_address(ctx, A0, 0xBFC09F00u);         // BFC09494
    // Print the byte at a0, then the next literal run.
PSX_LABEL(BFC0949C):
    PSX_BIOS_BLOCK(BFC0949C, 2);
    jal(ctx, 0xBFC0949Cu);                      // BFC0949C
    nop(ctx);
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC094A4):
    PSX_BIOS_BLOCK(BFC094A4, 2);
    j(ctx);                                     // BFC094A4
    addiu(ctx, A0, S1, 1);                      // BFC094A8 after the conversion character
    PSX_GOTO(BFC0923C);
    // c: the argument's least significant byte, through sp+52.
PSX_LABEL(BFC094AC):
    PSX_BIOS_BLOCK(BFC094AC, 7);
    next_argument(ctx, 0xBFC094ACu, V0);
    bios_sw(ctx, 0xBFC094C0u, V0, SP, 52);
    j(ctx);
    addiu(ctx, A0, SP, 52);
    PSX_GOTO(BFC0949C);
    // s with a string: padding to the width, then the whole string.
PSX_LABEL(BFC094C8):
PSX_LABEL(BFC094CC):
    PSX_BIOS_BLOCK(BFC094CC, 1);
    move(ctx, V0, ZERO);                        // BFC094CC
PSX_LABEL(BFC094E0):
    PSX_BIOS_BLOCK(BFC094E0, 4);
    {
        addu(ctx, V1, S5, V0);                  // BFC094E0 the length
        lb(ctx, V1, V1, 0);
        const bool t = bne(ctx, V1, ZERO);
        if (t) addiu(ctx, V0, V0, 1);
        else nop(ctx);
        PSX_BRANCH(t, BFC094E0, 0xBFC094E8u);
    }
PSX_LABEL(BFC094E8):
    PSX_BIOS_BLOCK(BFC094E8, 3);
    move(ctx, S7, V0);                          // BFC094E8
    load_address(ctx, S6, 0xBFC09F84u);
PSX_LABEL(BFC094F4):
    PSX_BIOS_BLOCK(BFC094F4, 3);
    {
        slt(ctx, V0, S7, S4);                   // BFC094F4
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC09518, 0xBFC09528u);
        goto L_BFC09528;
    }
PSX_LABEL(BFC09508):
    PSX_BIOS_BLOCK(BFC09508, 2);
    jal(ctx, 0xBFC09508u);                      // BFC09508 the string
    move(ctx, A0, S5);                          // BFC0950C
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC09510):
    PSX_BIOS_BLOCK(BFC09510, 2);
    j(ctx);                                     // BFC09510
    nop(ctx);
    PSX_GOTO(BFC094A4);
PSX_LABEL(BFC09518):
    PSX_BIOS_BLOCK(BFC09518, 2);
    jal(ctx, 0xBFC09518u);                      // BFC09518 a pad character
    move(ctx, A0, S6);                          // BFC0951C
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC09520):
    PSX_BIOS_BLOCK(BFC09520, 2);
    j(ctx);                                     // BFC09520
    addiu(ctx, S7, S7, 1);                      // BFC09524
    PSX_GOTO(BFC094F4);
PSX_LABEL(BFC09528):
    PSX_BIOS_BLOCK(BFC09528, 1);
    move(ctx, A1, ZERO);                        // BFC09528 the length again
PSX_LABEL(BFC09530):
    PSX_BIOS_BLOCK(BFC09530, 4);
    {
        addu(ctx, V1, S5, A1);                  // BFC09530
        lb(ctx, V1, V1, 0);
        const bool t = bne(ctx, V1, ZERO);
        if (t) addiu(ctx, A1, A1, 1);
        else nop(ctx);
        if (t) PSX_GOTO(BFC09530);
        PSX_GOTO(BFC09508);
    }
    // p: the prefix, then eight hexadecimal digits.
PSX_LABEL(BFC09538):
    PSX_BIOS_BLOCK(BFC09538, 9);
    next_argument(ctx, 0xBFC09538u, S6);
    load_address(ctx, A0, 0xBFC09F8Cu);
    jal(ctx, 0xBFC09558u);                      // BFC09558 n bytes
    addiu(ctx, A1, ZERO, 2);                    // BFC0955C
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC09560):
    PSX_BIOS_BLOCK(BFC09560, 3);
    addiu(ctx, S4, ZERO, 28);                   // BFC09560
    load_address(ctx, S5, 0xBFC1E4C0u);
    addiu(ctx, S7, ZERO, -4);
PSX_LABEL(BFC0956C):
    PSX_BIOS_BLOCK(BFC0956C, 4);
    srlv(ctx, V1, S6, S4);                      // BFC0956C
    andi(ctx, V1, V1, 0xF);
    jal(ctx, 0xBFC09574u);                      // BFC09574 the digit
    addu(ctx, A0, S5, V1);                      // BFC09578
    PSX_CALL(0xBFC091E0u);
PSX_LABEL(BFC0957C):
    PSX_BIOS_BLOCK(BFC0957C, 2);
    {
        addiu(ctx, S4, S4, -4);                 // BFC0957C
        const bool t = bne(ctx, S4, S7);
        nop(ctx);
        PSX_BRANCH(t, BFC0956C, 0xBFC09584u);
    }
PSX_LABEL(BFC09584):
    PSX_BIOS_BLOCK(BFC09584, 2);
    j(ctx);                                     // BFC09584
    nop(ctx);
    PSX_GOTO(BFC094A4);
    // 0: the format ends inside a conversion.
PSX_LABEL(BFC0958C):
    PSX_BIOS_BLOCK(BFC0958C, 2);
    load_address(ctx, A0, 0xBFC09F00u);         // BFC0958C
    jal(ctx, 0xBFC0958Cu);
    PSX_CALL(0xBFC091E0u);
    // 9. Exit.
PSX_LABEL(BFC09594):
    PSX_BIOS_BLOCK(BFC09594, 11);
    {
        bios_lw(ctx, 0xBFC09594u, RA, SP, 100);
        bios_lw(ctx, 0xBFC09598u, S7, SP, 96);
        bios_lw(ctx, 0xBFC0959Cu, S6, SP, 92);
        bios_lw(ctx, 0xBFC095A0u, S5, SP, 88);
        bios_lw(ctx, 0xBFC095A4u, S4, SP, 84);
        bios_lw(ctx, 0xBFC095A8u, S3, SP, 80);
        bios_lw(ctx, 0xBFC095ACu, S2, SP, 76);
        bios_lw(ctx, 0xBFC095B0u, S1, SP, 72);
        bios_lw(ctx, 0xBFC095B4u, S0, SP, 68);
        const u32 t = jr(ctx, RA);              // BFC095B8
        addiu(ctx, SP, SP, 104);                // BFC095BC
        PSX_JUMP_TO(t);
    }
    // 8 (continued): count the last run and write it.
PSX_LABEL(BFC095C0):
    PSX_BIOS_BLOCK(BFC095C0, 1);
    move(ctx, A1, ZERO);                        // BFC095C0
PSX_LABEL(BFC095C8):
PSX_LABEL(BFC095D0):
PSX_LABEL(BFC095D8):
    PSX_BIOS_BLOCK(BFC095C8, 4);
    {
        addu(ctx, V1, A0, A1);                  // BFC095C8
        lb(ctx, V1, V1, 0);
        const bool t = bne(ctx, V1, ZERO);
        if (t) addiu(ctx, A1, A1, 1);
        else nop(ctx);
        PSX_BRANCH(t, BFC095C8, 0xBFC095E8u);
    }
PSX_LABEL(BFC095E8):
    PSX_BIOS_BLOCK(BFC095E8, 2);
    jal(ctx, 0xBFC095E8u);                      // BFC095E8 n bytes
    nop(ctx);
    PSX_CALL(0xBFC09198u);
PSX_LABEL(BFC095F0):
    PSX_BIOS_BLOCK(BFC095F0, 2);
    j(ctx);                                     // BFC095F0
    nop(ctx);
    PSX_GOTO(BFC09594);
}
