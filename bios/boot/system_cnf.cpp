// The boot configuration text (SYSTEM.CNF at 0x8598): the key parser that
// reads one hexadecimal setting, and the string routines the boot uses: the
// white-space test, the bounded compare, string copy and string append.
// Characters are read as signed bytes.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kIsSpace = 0xBFC0699Cu, kStrncmp = 0xBFC069B8u;
}  // namespace

// White-space test (a0 = character): v0 = 1 for 0x20 and 0x09-0x0D, else 0.
// Changes v0, v1 and a0 only.
PSX_BIOS_ROUTINE(1FC0699C, 0x1C) {
    PSX_BIOS_ENTRY(1FC0699C) {
        PSX_RESUME_AT(BFC069A8);
        PSX_RESUME_AT(BFC069B0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0699C, 3);
    addiu(ctx, V1, ZERO, 0x20);                  // BFC0699C
    {
        const bool t = beq(ctx, A0, V1);         // BFC069A0
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC069B0, 0xBFC069A8u);
    }
PSX_LABEL(BFC069A8):
    PSX_BIOS_BLOCK(BFC069A8, 2);
    addiu(ctx, A0, A0, -9);                      // BFC069A8
    sltiu(ctx, V0, A0, 5);                       // 0x09-0x0D
PSX_LABEL(BFC069B0):
    PSX_BIOS_BLOCK(BFC069B0, 2);
    const u32 t = jr(ctx, RA);                   // BFC069B0
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Bounded compare (a0 = text, a1 = key, a2 = n): 0 when the first n
// characters agree or both end together, else the first difference (text
// minus key). The index is a3; a0-a2 keep their values.
PSX_BIOS_ROUTINE(1FC069B8, 0x3C) {
    PSX_BIOS_ENTRY(1FC069B8) {
        PSX_RESUME_AT(BFC069BC);
        PSX_RESUME_AT(BFC069C4);
        PSX_RESUME_AT(BFC069CC);
        PSX_RESUME_AT(BFC069E4);
        PSX_RESUME_AT(BFC069EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC069B8, 1);
    move(ctx, A3, ZERO);                         // BFC069B8
PSX_LABEL(BFC069BC):
    PSX_BIOS_BLOCK(BFC069BC, 2);
    {
        const bool t = beq(ctx, A3, A2);         // BFC069BC i = n: 0
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC069EC, 0xBFC069C4u);
    }
PSX_LABEL(BFC069C4):
    PSX_BIOS_BLOCK(BFC069C4, 2);
    addu(ctx, V0, A0, A3);                       // BFC069C4
    lb(ctx, V0, V0, 0);                          // a
PSX_LABEL(BFC069CC):
    PSX_BIOS_BLOCK(BFC069CC, 6);
    addu(ctx, V1, A1, A3);                       // BFC069CC
    lb(ctx, V1, V1, 0);                          // b
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, V1);         // BFC069DC
        subu(ctx, V0, V0, V1);                   // a - b (0 when equal)
        PSX_BRANCH(t, BFC069EC, 0xBFC069E4u);
    }
PSX_LABEL(BFC069E4):
    PSX_BIOS_BLOCK(BFC069E4, 2);
    {
        const bool t = bne(ctx, V1, ZERO);       // BFC069E4 not at the end: on
        addiu(ctx, A3, A3, 1);
        PSX_BRANCH(t, BFC069BC, 0xBFC069ECu);
    }
PSX_LABEL(BFC069EC):
    PSX_BIOS_BLOCK(BFC069EC, 2);
    const u32 t = jr(ctx, RA);                   // BFC069EC
    nop(ctx);
    PSX_JUMP_TO(t);
}

// String copy (a0 = destination, a1 = source), terminator included; v0 ends 0.
PSX_BIOS_ROUTINE(1FC06A8C, 0x1C) {
    PSX_BIOS_ENTRY(1FC06A8C) {
        PSX_RESUME_AT(BFC06AA0);
        PSX_BIOS_RESUME_DEFAULT();
    }
PSX_LABEL(BFC06A8C):
    PSX_BIOS_BLOCK(BFC06A8C, 5);
    lb(ctx, V0, A1, 0);                          // BFC06A8C
    addiu(ctx, A1, A1, 1);
    addiu(ctx, A0, A0, 1);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06A98
        sb(ctx, 0xBFC06A9Cu, V0, A0, -1);
        PSX_BRANCH(t, BFC06A8C, 0xBFC06AA0u);
    }
PSX_LABEL(BFC06AA0):
    PSX_BIOS_BLOCK(BFC06AA0, 2);
    const u32 t = jr(ctx, RA);                   // BFC06AA0
    nop(ctx);
    PSX_JUMP_TO(t);
}

// String append (a0 = destination text, a1 = source): the source from the
// destination's terminator on, terminated; v0 ends 0.
PSX_BIOS_ROUTINE(1FC06AA8, 0x3C) {
    PSX_BIOS_ENTRY(1FC06AA8) {
        PSX_RESUME_AT(BFC06AB8);
        PSX_RESUME_AT(BFC06AC0);
        PSX_RESUME_AT(BFC06AC8);
        PSX_RESUME_AT(BFC06AD0);
        PSX_RESUME_AT(BFC06AD8);
        PSX_BIOS_RESUME_DEFAULT();
    }
PSX_LABEL(BFC06AA8):
    PSX_BIOS_BLOCK(BFC06AA8, 4);
    lb(ctx, V0, A0, 0);                          // BFC06AA8
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06AB0
        addiu(ctx, A0, A0, 1);
        PSX_BRANCH(t, BFC06AA8, 0xBFC06AB8u);
    }
PSX_LABEL(BFC06AB8):
    PSX_BIOS_BLOCK(BFC06AB8, 2);
    j(ctx);                                      // BFC06AB8
    addiu(ctx, A0, A0, -1);                      // back on the terminator
    PSX_GOTO(BFC06AC8);
PSX_LABEL(BFC06AC0):
    PSX_BIOS_BLOCK(BFC06AC0, 2);
    sb(ctx, 0xBFC06AC0u, V0, A0, 0);             // BFC06AC0
    addiu(ctx, A0, A0, 1);
PSX_LABEL(BFC06AC8):
    PSX_BIOS_BLOCK(BFC06AC8, 2);
    lb(ctx, V0, A1, 0);                          // BFC06AC8
    addiu(ctx, A1, A1, 1);
PSX_LABEL(BFC06AD0):
    PSX_BIOS_BLOCK(BFC06AD0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06AD0
        nop(ctx);
        PSX_BRANCH(t, BFC06AC0, 0xBFC06AD8u);
    }
PSX_LABEL(BFC06AD8):
    PSX_BIOS_BLOCK(BFC06AD8, 2);
    const u32 t = jr(ctx, RA);                   // BFC06AD8
    sb(ctx, 0xBFC06ADCu, ZERO, A0, 0);           // the terminator
    PSX_JUMP_TO(t);
}

// Key parser (a0 = destination word, a1 = key): the first line of the text at
// 0x8598 that starts with the key; after white space and '=' a hexadecimal
// value (white space before it skipped, the last 8 digits count) ended by
// white space or the end of the text is stored and reported through printf
// (v0 = its result). A line that breaks the form stores nothing (v0 = 0). A
// key followed only by white space up to the end of the text stores 0, and
// nothing past the terminator is read.
// Frame 40: s0 (destination) 0x10, s1 (key) 0x14, s2 (key length, then the
// value) 0x18, s3 (position) 0x1C, ra 0x20; t4 is the seen-a-digit flag (the
// white-space test keeps it).
PSX_BIOS_ROUTINE(1FC06AE4, 0x170) {
    PSX_BIOS_ENTRY(1FC06AE4) {
        PSX_RESUME_AT(BFC06B08);
        PSX_RESUME_AT(BFC06B1C);
        PSX_RESUME_AT(BFC06B28);
        PSX_RESUME_AT(BFC06B38);
        PSX_RESUME_AT(BFC06B40);
        PSX_RESUME_AT(BFC06B48);
        PSX_RESUME_AT(BFC06B58);
        PSX_RESUME_AT(BFC06B60);
        PSX_RESUME_AT(BFC06B64);
        PSX_RESUME_AT(BFC06B74);
        PSX_RESUME_AT(BFC06B7C);
        PSX_RESUME_AT(BFC06B84);
        PSX_RESUME_AT(BFC06B8C);
        PSX_RESUME_AT(BFC06B98);
        PSX_RESUME_AT(BFC06BA0);
        PSX_RESUME_AT(BFC06BAC);
        PSX_RESUME_AT(BFC06BB4);
        PSX_RESUME_AT(BFC06BBC);
        PSX_RESUME_AT(BFC06BCC);
        PSX_RESUME_AT(BFC06BE0);
        PSX_RESUME_AT(BFC06BE8);
        PSX_RESUME_AT(BFC06BF0);
        PSX_RESUME_AT(BFC06BF8);
        PSX_RESUME_AT(BFC06C00);
        PSX_RESUME_AT(BFC06C1C);
        PSX_RESUME_AT(BFC06C38);
        PSX_RESUME_AT(BFC06C44);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06AE4, 9);
    addiu(ctx, SP, SP, -40);                     // BFC06AE4
    bios_sw(ctx, 0xBFC06AE8u, S0, SP, 0x10);
    bios_sw(ctx, 0xBFC06AECu, S1, SP, 0x14);
    bios_sw(ctx, 0xBFC06AF0u, S2, SP, 0x18);
    bios_sw(ctx, 0xBFC06AF4u, S3, SP, 0x1C);
    bios_sw(ctx, 0xBFC06AF8u, RA, SP, 0x20);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, ZERO);                         // BFC06B04
PSX_LABEL(BFC06B08):
    PSX_BIOS_BLOCK(BFC06B08, 5);
    addu(ctx, V0, S1, S2);                       // BFC06B08 key length
    lb(ctx, V0, V0, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06B14
        addiu(ctx, S2, S2, 1);
        PSX_BRANCH(t, BFC06B08, 0xBFC06B1Cu);
    }
PSX_LABEL(BFC06B1C):
    PSX_BIOS_BLOCK(BFC06B1C, 3);
    addiu(ctx, S2, S2, -1);                      // BFC06B1C n
    j(ctx);                                      // BFC06B20
    ori(ctx, S3, ZERO, 0x8598);                  // the first line
    PSX_GOTO(BFC06B48);
PSX_LABEL(BFC06B28):
    PSX_BIOS_BLOCK(BFC06B28, 4);
    lb(ctx, V0, S3, 0);                          // BFC06B28 on to the next line
    addiu(ctx, S3, S3, 1);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC06B30 the end: key absent
        addiu(ctx, T0, ZERO, 0x0A);
        PSX_BRANCH(t, BFC06B8C, 0xBFC06B38u);
    }
PSX_LABEL(BFC06B38):
    PSX_BIOS_BLOCK(BFC06B38, 2);
    {
        const bool t = beq(ctx, V0, T0);         // BFC06B38 line feed
        addiu(ctx, T0, ZERO, 0x0D);
        PSX_BRANCH(t, BFC06B48, 0xBFC06B40u);
    }
PSX_LABEL(BFC06B40):
    PSX_BIOS_BLOCK(BFC06B40, 2);
    {
        const bool t = bne(ctx, V0, T0);         // BFC06B40 not a carriage return
        nop(ctx);
        PSX_BRANCH(t, BFC06B28, 0xBFC06B48u);
    }
PSX_LABEL(BFC06B48):
    PSX_BIOS_BLOCK(BFC06B48, 4);
    move(ctx, A0, S3);                           // BFC06B48 a line start
    move(ctx, A1, S1);
    jal(ctx, 0xBFC06B50u);
    move(ctx, A2, S2);
    PSX_CALL(kStrncmp);
PSX_LABEL(BFC06B58):
    PSX_BIOS_BLOCK(BFC06B58, 2);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06B58 not the key
        nop(ctx);
        PSX_BRANCH(t, BFC06B28, 0xBFC06B60u);
    }
PSX_LABEL(BFC06B60):
    PSX_BIOS_BLOCK(BFC06B60, 1);
    addu(ctx, S3, S3, S2);                       // BFC06B60 after the key
PSX_LABEL(BFC06B64):
    PSX_BIOS_BLOCK(BFC06B64, 4);
    lb(ctx, A0, S3, 0);                          // BFC06B64 white space, then '='
    addiu(ctx, T0, ZERO, 0x3D);
    {
        const bool t = beq(ctx, A0, T0);         // BFC06B6C
        addiu(ctx, S3, S3, 1);
        PSX_BRANCH(t, BFC06B98, 0xBFC06B74u);
    }
PSX_LABEL(BFC06B74):
    PSX_BIOS_BLOCK(BFC06B74, 2);
    {
        const bool t = beq(ctx, A0, ZERO);       // BFC06B74 the end: the value 0
        move(ctx, S2, ZERO);
        PSX_BRANCH(t, BFC06C00, 0xBFC06B7Cu);
    }
PSX_LABEL(BFC06B7C):
    PSX_BIOS_BLOCK(BFC06B7C, 2);
    jal(ctx, 0xBFC06B7Cu);                       // BFC06B7C
    nop(ctx);
    PSX_CALL(kIsSpace);
PSX_LABEL(BFC06B84):
    PSX_BIOS_BLOCK(BFC06B84, 2);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06B84 anything else: invalid
        nop(ctx);
        PSX_BRANCH(t, BFC06B64, 0xBFC06B8Cu);
    }
PSX_LABEL(BFC06B8C):
    PSX_BIOS_BLOCK(BFC06B8C, 3);
    bios_lw(ctx, 0xBFC06B8Cu, T9, SP, 0x20);     // BFC06B8C nothing stored: v0 = 0
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC06C1C);
PSX_LABEL(BFC06B98):
    PSX_BIOS_BLOCK(BFC06B98, 2);
    move(ctx, S2, ZERO);                         // BFC06B98 v
    move(ctx, T4, ZERO);                         // no digit yet
PSX_LABEL(BFC06BA0):
    PSX_BIOS_BLOCK(BFC06BA0, 3);
    lb(ctx, A0, S3, 0);                          // BFC06BA0
    {
        const bool t = bne(ctx, T4, ZERO);       // after a digit: no skipping
        nop(ctx);
        PSX_BRANCH(t, BFC06BBC, 0xBFC06BACu);
    }
PSX_LABEL(BFC06BAC):
    PSX_BIOS_BLOCK(BFC06BAC, 2);
    jal(ctx, 0xBFC06BACu);                       // BFC06BAC
    nop(ctx);
    PSX_CALL(kIsSpace);
PSX_LABEL(BFC06BB4):
    PSX_BIOS_BLOCK(BFC06BB4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06BB4 skipped
        lb(ctx, A0, S3, 0);                      // the character again
        PSX_BRANCH(t, BFC06C44, 0xBFC06BBCu);
    }
PSX_LABEL(BFC06BBC):
    PSX_BIOS_BLOCK(BFC06BBC, 4);
    addiu(ctx, T0, A0, -0x30);                   // BFC06BBC '0'-'9'
    sltiu(ctx, T1, T0, 10);
    {
        const bool t = bne(ctx, T1, ZERO);       // BFC06BC4
        andi(ctx, T2, A0, 0xDF);
        PSX_BRANCH(t, BFC06C38, 0xBFC06BCCu);
    }
PSX_LABEL(BFC06BCC):
    PSX_BIOS_BLOCK(BFC06BCC, 5);
    addiu(ctx, T2, T2, -0x41);                   // BFC06BCC 'A'-'F' in either case
    sltiu(ctx, T1, T2, 6);
    ori(ctx, T0, A0, 0x20);
    {
        const bool t = bne(ctx, T1, ZERO);       // BFC06BD8
        addiu(ctx, T0, T0, -0x57);               // 10-15
        PSX_BRANCH(t, BFC06C38, 0xBFC06BE0u);
    }
PSX_LABEL(BFC06BE0):
    PSX_BIOS_BLOCK(BFC06BE0, 2);
    {
        const bool t = beq(ctx, A0, ZERO);       // BFC06BE0 the end of the text
        nop(ctx);
        PSX_BRANCH(t, BFC06C00, 0xBFC06BE8u);
    }
PSX_LABEL(BFC06BE8):
    PSX_BIOS_BLOCK(BFC06BE8, 2);
    {
        const bool t = beq(ctx, T4, ZERO);       // BFC06BE8 no digit yet: invalid
        nop(ctx);
        PSX_BRANCH(t, BFC06B8C, 0xBFC06BF0u);
    }
PSX_LABEL(BFC06BF0):
    PSX_BIOS_BLOCK(BFC06BF0, 2);
    jal(ctx, 0xBFC06BF0u);                       // BFC06BF0 white space ends it
    nop(ctx);
    PSX_CALL(kIsSpace);
PSX_LABEL(BFC06BF8):
    PSX_BIOS_BLOCK(BFC06BF8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC06BF8 anything else: invalid
        nop(ctx);
        PSX_BRANCH(t, BFC06B8C, 0xBFC06C00u);
    }
PSX_LABEL(BFC06C00):
    PSX_BIOS_BLOCK(BFC06C00, 7);
    bios_sw(ctx, 0xBFC06C00u, S2, S0, 0);        // BFC06C00 store and report
    move(ctx, A2, S2);
    move(ctx, A1, S1);
    lui(ctx, A0, 0xBFC1);
    addiu(ctx, A0, A0, -0x656C);                 // 0xBFC09A94
    lui(ctx, T9, 0xBFC0);
    ori(ctx, T9, T9, 0x4F64);                    // printf, as a tail call
PSX_LABEL(BFC06C1C):
    PSX_BIOS_BLOCK(BFC06C1C, 7);
    bios_lw(ctx, 0xBFC06C1Cu, RA, SP, 0x20);     // BFC06C1C
    bios_lw(ctx, 0xBFC06C20u, S3, SP, 0x1C);
    bios_lw(ctx, 0xBFC06C24u, S2, SP, 0x18);
    bios_lw(ctx, 0xBFC06C28u, S1, SP, 0x14);
    bios_lw(ctx, 0xBFC06C2Cu, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, T9);               // BFC06C30
        addiu(ctx, SP, SP, 40);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC06C38):
    PSX_BIOS_BLOCK(BFC06C38, 3);
    sll(ctx, S2, S2, 4);                         // BFC06C38 a digit
    or_(ctx, S2, S2, T0);
    addiu(ctx, T4, ZERO, 1);
PSX_LABEL(BFC06C44):
    PSX_BIOS_BLOCK(BFC06C44, 2);
    j(ctx);                                      // BFC06C44
    addiu(ctx, S3, S3, 1);
    PSX_GOTO(BFC06BA0);
}
