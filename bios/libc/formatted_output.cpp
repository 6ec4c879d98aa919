// Formatted output engine: walks a format text, converts argument words by
// the conversion rows of the image and hands every piece of text to a sink
// routine (a0 = text, a1 = length, a2 = the caller's context word). The
// directive state lives in registers (s1 format, v1 its byte, s3 arguments,
// s4 sink, fp count, s7 width, a0 precision, s6 left, s5 centre, t3 '#',
// t4 '0', t5 ' ', t6 '+', t8 step, a2/a1/t2 the row) and in one 0xB8-byte
// frame that every step runs in. The printf front end and its slot A(3Fh)
// close the file.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kEngine = 0xBFC088F0u;
constexpr u32 kWalk = 0xBFC08958u;
constexpr u32 kUnknown = 0xBFC08C58u;
constexpr u32 kWriter = 0xBFC08E3Cu;       // full field writer
constexpr u32 kWriterRight = 0xBFC08E44u;  // left known clear
constexpr u32 kWriterLeft = 0xBFC08E90u;   // left set, text not empty
constexpr u32 kWriterBuf = 0xBFC090B0u;    // as kWriterRight, text at sp+0x10
constexpr u32 kPercentTail = 0xBFC08F6Cu;
constexpr u32 kRowCount = 22;

inline void load_address(CPUState* ctx, u32 reg, u32 value) {
    lui(ctx, reg, (value + 0x8000u) >> 16);
    addiu(ctx, reg, reg, (s32)(s16)(value & 0xFFFFu));
}

// v1 = the byte at s1 after s1 + 1.
inline void move_on(CPUState* ctx) {
    addiu(ctx, S1, S1, 1);
    lb(ctx, V1, S1, 0);
}

}  // namespace

// Engine entry: frame, the format walk, the directive parser, the table search.
PSX_BIOS_ROUTINE(1FC088F0, 0x368) {
    PSX_BIOS_ENTRY(1FC088F0) {
        PSX_RESUME_AT(BFC08958);
        PSX_RESUME_AT(BFC08968);
        PSX_RESUME_AT(BFC08974);
        PSX_RESUME_AT(BFC08978);
        PSX_RESUME_AT(BFC0898C);
        PSX_RESUME_AT(BFC08994);
        PSX_RESUME_AT(BFC08998);
        PSX_RESUME_AT(BFC089A8);
        PSX_RESUME_AT(BFC089B0);
        PSX_RESUME_AT(BFC089B8);
        PSX_RESUME_AT(BFC089C8);
        PSX_RESUME_AT(BFC089DC);
        PSX_RESUME_AT(BFC089E0);
        PSX_RESUME_AT(BFC08A14);
        PSX_RESUME_AT(BFC08A44);
        PSX_RESUME_AT(BFC08A4C);
        PSX_RESUME_AT(BFC08A54);
        PSX_RESUME_AT(BFC08A5C);
        PSX_RESUME_AT(BFC08A64);
        PSX_RESUME_AT(BFC08A6C);
        PSX_RESUME_AT(BFC08A70);
        PSX_RESUME_AT(BFC08A80);
        PSX_RESUME_AT(BFC08A90);
        PSX_RESUME_AT(BFC08A98);
        PSX_RESUME_AT(BFC08AA8);
        PSX_RESUME_AT(BFC08AB0);
        PSX_RESUME_AT(BFC08AB4);
        PSX_RESUME_AT(BFC08AC0);
        PSX_RESUME_AT(BFC08AD0);
        PSX_RESUME_AT(BFC08AD8);
        PSX_RESUME_AT(BFC08AE4);
        PSX_RESUME_AT(BFC08B04);
        PSX_RESUME_AT(BFC08B0C);
        PSX_RESUME_AT(BFC08B14);
        PSX_RESUME_AT(BFC08B18);
        PSX_RESUME_AT(BFC08B28);
        PSX_RESUME_AT(BFC08B30);
        PSX_RESUME_AT(BFC08B38);
        PSX_RESUME_AT(BFC08B40);
        PSX_RESUME_AT(BFC08B48);
        PSX_RESUME_AT(BFC08B50);
        PSX_RESUME_AT(BFC08B58);
        PSX_RESUME_AT(BFC08B78);
        PSX_RESUME_AT(BFC08B88);
        PSX_RESUME_AT(BFC08B90);
        PSX_RESUME_AT(BFC08B98);
        PSX_RESUME_AT(BFC08BB4);
        PSX_RESUME_AT(BFC08BC0);
        PSX_RESUME_AT(BFC08BC4);
        PSX_RESUME_AT(BFC08BD0);
        PSX_RESUME_AT(BFC08BD8);
        PSX_RESUME_AT(BFC08BEC);
        PSX_RESUME_AT(BFC08BFC);
        PSX_RESUME_AT(BFC08C20);
        PSX_RESUME_AT(BFC08C28);
        PSX_RESUME_AT(BFC08C34);
        PSX_RESUME_AT(BFC08C50);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // Frame, saved registers, the context word and the three table bases.
    PSX_BIOS_BLOCK(BFC088F0, 26);
    addiu(ctx, SP, SP, -0xB8);
    bios_sw(ctx, 0xBFC088F4u, S0, SP, 0x90);
    bios_sw(ctx, 0xBFC088F8u, S1, SP, 0x94);
    bios_sw(ctx, 0xBFC088FCu, S2, SP, 0x98);
    bios_sw(ctx, 0xBFC08900u, S3, SP, 0x9C);
    bios_sw(ctx, 0xBFC08904u, S4, SP, 0xA0);
    bios_sw(ctx, 0xBFC08908u, S5, SP, 0xA4);
    bios_sw(ctx, 0xBFC0890Cu, S6, SP, 0xA8);
    bios_sw(ctx, 0xBFC08910u, S7, SP, 0xAC);
    bios_sw(ctx, 0xBFC08914u, FP, SP, 0xB0);
    bios_sw(ctx, 0xBFC08918u, RA, SP, 0xB4);
    bios_sw(ctx, 0xBFC0891Cu, A1, SP, 0xBC);
    load_address(ctx, T0, 0xBFC1E278u);
    bios_sw(ctx, 0xBFC08928u, T0, SP, 0x78);
    lui(ctx, T0, 0xBFC2);
    bios_sw(ctx, 0xBFC08930u, T0, SP, 0x7C);
    load_address(ctx, T0, 0xBFC1E244u);
    bios_sw(ctx, 0xBFC0893Cu, T0, SP, 0x80);
    move(ctx, S4, A0);
    move(ctx, S1, A2);
    move(ctx, S3, A3);
    move(ctx, FP, ZERO);
    move(ctx, S0, ZERO);
    move(ctx, S2, ZERO);
    // Format walk: the end, a '%' or a literal run. a0 and a2 are set here
    // for the run's sink call.
PSX_LABEL(BFC08958):
    PSX_BIOS_BLOCK(BFC08958, 4);
    lb(ctx, V1, S1, 0);
    addiu(ctx, T0, ZERO, '%');
    {
        const bool t = beq(ctx, V1, ZERO);
        move(ctx, A0, S1);
        PSX_BRANCH(t, BFC089E0, 0xBFC08968u);
    }
PSX_LABEL(BFC08968):
    PSX_BIOS_BLOCK(BFC08968, 3);
    bios_lw(ctx, 0xBFC08968u, A2, SP, 0xBC);
    {
        const bool t = beq(ctx, V1, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC089B8, 0xBFC08974u);
    }
    // The run: the first byte is neither 0 nor '%'; a1 walks the bytes after it.
PSX_LABEL(BFC08974):
    PSX_BIOS_BLOCK(BFC08974, 1);
    addiu(ctx, A1, S1, 1);
PSX_LABEL(BFC08978):
    PSX_BIOS_BLOCK(BFC08978, 5);
    lb(ctx, V1, A1, 0);
    addiu(ctx, A1, A1, 1);
    nop(ctx);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08994, 0xBFC0898Cu);
    }
PSX_LABEL(BFC0898C):
    PSX_BIOS_BLOCK(BFC0898C, 2);
    {
        const bool t = bne(ctx, V1, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC08978, 0xBFC08994u);
    }
    // s1 = the byte that ended the run; one sink call for the run.
PSX_LABEL(BFC08994):
    PSX_BIOS_BLOCK(BFC08994, 1);
    addiu(ctx, S1, A1, -1);
PSX_LABEL(BFC08998):
    PSX_BIOS_BLOCK(BFC08998, 4);
    subu(ctx, A1, S1, A0);
    addu(ctx, FP, FP, A1);
    {
        const u32 t = jalr(ctx, 0xBFC089A0u, RA, S4);
        nop(ctx);
        PSX_CALL(t);
    }
    // Back from the sink: the end of the format, or its '%'.
PSX_LABEL(BFC089A8):
    PSX_BIOS_BLOCK(BFC089A8, 2);
    lb(ctx, V1, S1, 0);
    nop(ctx);
PSX_LABEL(BFC089B0):
    PSX_BIOS_BLOCK(BFC089B0, 2);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC089E0, 0xBFC089B8u);
    }
    // '%': a directive, or a lone '%' at the end: the byte at 0xBFC09F00 and -1.
PSX_LABEL(BFC089B8):
    PSX_BIOS_BLOCK(BFC089B8, 4);
    lb(ctx, V1, S1, 1);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08AE4, 0xBFC089C8u);
    }
PSX_LABEL(BFC089C8):
    PSX_BIOS_BLOCK(BFC089C8, 5);
    load_address(ctx, A0, 0xBFC09F00u);
    addiu(ctx, A1, ZERO, 1);
    {
        const u32 t = jalr(ctx, 0xBFC089D4u, RA, S4);
        bios_lw(ctx, 0xBFC089D8u, A2, SP, 0xBC);
        PSX_CALL(t);
    }
PSX_LABEL(BFC089DC):
    PSX_BIOS_BLOCK(BFC089DC, 1);
    addiu(ctx, FP, ZERO, -1);
    // Return the count (fp).
PSX_LABEL(BFC089E0):
    PSX_BIOS_BLOCK(BFC089E0, 13);
    {
        move(ctx, V0, FP);
        bios_lw(ctx, 0xBFC089E4u, S0, SP, 0x90);
        bios_lw(ctx, 0xBFC089E8u, S1, SP, 0x94);
        bios_lw(ctx, 0xBFC089ECu, S2, SP, 0x98);
        bios_lw(ctx, 0xBFC089F0u, S3, SP, 0x9C);
        bios_lw(ctx, 0xBFC089F4u, S4, SP, 0xA0);
        bios_lw(ctx, 0xBFC089F8u, S5, SP, 0xA4);
        bios_lw(ctx, 0xBFC089FCu, S6, SP, 0xA8);
        bios_lw(ctx, 0xBFC08A00u, S7, SP, 0xAC);
        bios_lw(ctx, 0xBFC08A04u, FP, SP, 0xB0);
        bios_lw(ctx, 0xBFC08A08u, RA, SP, 0xB4);
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0xB8);
        PSX_JUMP_TO(t);
    }
    // The row found (a2 one past its index): a2, a1 = 2 x a2, t8 = its step,
    // t9/t7 the jump table and 4 x t8; 'p' takes '#' and width 8.
PSX_LABEL(BFC08A14):
    PSX_BIOS_BLOCK(BFC08A14, 12);
    addiu(ctx, A2, A2, -1);
    addu(ctx, T0, A1, A2);
    sll(ctx, T0, T0, 3);
    addu(ctx, T0, T2, T0);
    bios_lw(ctx, 0xBFC08A24u, T8, T0, 20);
    bios_lw(ctx, 0xBFC08A28u, T9, SP, 0x80);
    addiu(ctx, T1, ZERO, 'p');
    sltiu(ctx, T0, T8, 13);
    sll(ctx, T7, T8, 2);
    nop(ctx);
    {
        const bool t = beq(ctx, V1, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC08A80, 0xBFC08A44u);
    }
    // Steps 0 to 12 through the jump table; 13 or more: the field writer with
    // an empty text.
PSX_LABEL(BFC08A44):
    PSX_BIOS_BLOCK(BFC08A44, 2);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08A6C, 0xBFC08A4Cu);
    }
PSX_LABEL(BFC08A4C):
    PSX_BIOS_BLOCK(BFC08A4C, 2);
    j(ctx);
    move(ctx, S2, ZERO);
    PSX_JUMP_TO(kWriter);
    // Flags '-', '#', '+': set, then on to the next byte.
PSX_LABEL(BFC08A54):
    PSX_BIOS_BLOCK(BFC08A54, 2);
    j(ctx);
    addiu(ctx, S6, ZERO, 1);
    PSX_GOTO(BFC08B14);
PSX_LABEL(BFC08A5C):
    PSX_BIOS_BLOCK(BFC08A5C, 2);
    j(ctx);
    addiu(ctx, T3, ZERO, 1);
    PSX_GOTO(BFC08B14);
PSX_LABEL(BFC08A64):
    PSX_BIOS_BLOCK(BFC08A64, 2);
    j(ctx);
    addiu(ctx, T6, ZERO, 1);
    PSX_GOTO(BFC08B14);
    // The step's word of the jump table.
PSX_LABEL(BFC08A6C):
    PSX_BIOS_BLOCK(BFC08A6C, 1);
    addu(ctx, T9, T9, T7);
PSX_LABEL(BFC08A70):
    PSX_BIOS_BLOCK(BFC08A70, 4);
    {
        bios_lw(ctx, 0xBFC08A70u, T9, T9, 0);
        nop(ctx);
        const u32 t = jr(ctx, T9);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
    // 'p'.
PSX_LABEL(BFC08A80):
    PSX_BIOS_BLOCK(BFC08A80, 4);
    addiu(ctx, T3, ZERO, 1);
    nop(ctx);
    j(ctx);
    addiu(ctx, S7, ZERO, 8);
    PSX_GOTO(BFC08A44);
    // Width digits: s7 = s7 x 10 + digit while v1 is a digit.
PSX_LABEL(BFC08A90):
    PSX_BIOS_BLOCK(BFC08A90, 2);
    move(ctx, S7, ZERO);
    nop(ctx);
PSX_LABEL(BFC08A98):
    PSX_BIOS_BLOCK(BFC08A98, 4);
    addiu(ctx, T1, V1, -'0');
    sltiu(ctx, T2, T1, 10);
    {
        const bool t = beq(ctx, T2, ZERO);
        sll(ctx, T2, S7, 2);
        PSX_BRANCH(t, BFC08AC0, 0xBFC08AA8u);
    }
PSX_LABEL(BFC08AA8):
    PSX_BIOS_BLOCK(BFC08AA8, 2);
    addu(ctx, T2, T2, S7);
    sll(ctx, T2, T2, 1);
PSX_LABEL(BFC08AB0):
    PSX_BIOS_BLOCK(BFC08AB0, 1);
    addu(ctx, S7, T2, T1);
PSX_LABEL(BFC08AB4):
    PSX_BIOS_BLOCK(BFC08AB4, 3);
    lb(ctx, V1, S1, 1);
    j(ctx);
    addiu(ctx, S1, S1, 1);
    PSX_GOTO(BFC08A98);
    // A width above 90 becomes 90 (after the digits).
PSX_LABEL(BFC08AC0):
    PSX_BIOS_BLOCK(BFC08AC0, 4);
    slti(ctx, T1, S7, 91);
    nop(ctx);
    {
        const bool t = bne(ctx, T1, ZERO);
        addiu(ctx, T0, ZERO, '.');
        PSX_BRANCH(t, BFC08B90, 0xBFC08AD0u);
    }
PSX_LABEL(BFC08AD0):
    PSX_BIOS_BLOCK(BFC08AD0, 2);
    j(ctx);
    addiu(ctx, S7, ZERO, 90);
    PSX_GOTO(BFC08B90);
    // Flag ' '.
PSX_LABEL(BFC08AD8):
    PSX_BIOS_BLOCK(BFC08AD8, 3);
    addiu(ctx, S1, S1, 1);
    j(ctx);
    addiu(ctx, T5, ZERO, 1);
    PSX_GOTO(BFC08B18);
    // A directive: the flags start at 0, s1 moves past the '%'.
PSX_LABEL(BFC08AE4):
    PSX_BIOS_BLOCK(BFC08AE4, 8);
    move(ctx, S6, ZERO);
    move(ctx, S5, ZERO);
    move(ctx, T3, ZERO);
    move(ctx, T4, ZERO);
    move(ctx, T5, ZERO);
    addiu(ctx, S1, S1, 1);
    j(ctx);
    move(ctx, T6, ZERO);
    PSX_GOTO(BFC08B18);
    // Flags '0', '='.
PSX_LABEL(BFC08B04):
    PSX_BIOS_BLOCK(BFC08B04, 2);
    j(ctx);
    addiu(ctx, T4, ZERO, 1);
    PSX_GOTO(BFC08B14);
PSX_LABEL(BFC08B0C):
    PSX_BIOS_BLOCK(BFC08B0C, 2);
    j(ctx);
    addiu(ctx, S5, ZERO, 1);
    PSX_GOTO(BFC08B14);
    // Flag loop: past a flag, then the byte against each flag in turn.
PSX_LABEL(BFC08B14):
    PSX_BIOS_BLOCK(BFC08B14, 1);
    addiu(ctx, S1, S1, 1);
PSX_LABEL(BFC08B18):
    PSX_BIOS_BLOCK(BFC08B18, 4);
    lb(ctx, V1, S1, 0);
    addiu(ctx, T0, ZERO, '-');
    {
        const bool t = beq(ctx, V1, T0);
        addiu(ctx, T0, ZERO, '#');
        PSX_BRANCH(t, BFC08A54, 0xBFC08B28u);
    }
PSX_LABEL(BFC08B28):
    PSX_BIOS_BLOCK(BFC08B28, 2);
    {
        const bool t = beq(ctx, V1, T0);
        addiu(ctx, T0, ZERO, '+');
        PSX_BRANCH(t, BFC08A5C, 0xBFC08B30u);
    }
PSX_LABEL(BFC08B30):
    PSX_BIOS_BLOCK(BFC08B30, 2);
    {
        const bool t = beq(ctx, V1, T0);
        addiu(ctx, T0, ZERO, ' ');
        PSX_BRANCH(t, BFC08A64, 0xBFC08B38u);
    }
PSX_LABEL(BFC08B38):
    PSX_BIOS_BLOCK(BFC08B38, 2);
    {
        const bool t = beq(ctx, V1, T0);
        addiu(ctx, T0, ZERO, '0');
        PSX_BRANCH(t, BFC08AD8, 0xBFC08B40u);
    }
PSX_LABEL(BFC08B40):
    PSX_BIOS_BLOCK(BFC08B40, 2);
    {
        const bool t = beq(ctx, V1, T0);
        addiu(ctx, T0, ZERO, '=');
        PSX_BRANCH(t, BFC08B04, 0xBFC08B48u);
    }
PSX_LABEL(BFC08B48):
    PSX_BIOS_BLOCK(BFC08B48, 2);
    {
        const bool t = beq(ctx, V1, T0);
        addiu(ctx, T0, ZERO, '*');
        PSX_BRANCH(t, BFC08B0C, 0xBFC08B50u);
    }
    // No flag: left = left and not centre (s5 < s6); the width from '*' or digits.
PSX_LABEL(BFC08B50):
    PSX_BIOS_BLOCK(BFC08B50, 2);
    {
        const bool t = bne(ctx, V1, T0);
        sltu(ctx, S6, S5, S6);
        PSX_BRANCH(t, BFC08A90, 0xBFC08B58u);
    }
    // '*': the next argument word; a negative one is negated and sets left.
PSX_LABEL(BFC08B58):
    PSX_BIOS_BLOCK(BFC08B58, 8);
    bios_lw(ctx, 0xBFC08B58u, S7, S3, 0);
    addiu(ctx, S3, S3, 4);
    addiu(ctx, S1, S1, 1);
    sra(ctx, T2, S7, 31);
    xor_(ctx, S7, S7, T2);
    subu(ctx, S7, S7, T2);
    srl(ctx, T1, T2, 31);
    or_(ctx, S6, S6, T1);
PSX_LABEL(BFC08B78):
    PSX_BIOS_BLOCK(BFC08B78, 4);
    lb(ctx, V1, S1, 0);
    slti(ctx, T1, S7, 91);
    {
        const bool t = bne(ctx, T1, ZERO);
        addiu(ctx, T0, ZERO, '.');
        PSX_BRANCH(t, BFC08B90, 0xBFC08B88u);
    }
PSX_LABEL(BFC08B88):
    PSX_BIOS_BLOCK(BFC08B88, 2);
    addiu(ctx, S7, ZERO, 90);
    nop(ctx);
    // Precision: -1 without a '.'; else '*' or digits.
PSX_LABEL(BFC08B90):
    PSX_BIOS_BLOCK(BFC08B90, 2);
    {
        const bool t = bne(ctx, V1, T0);
        addiu(ctx, A0, ZERO, -1);
        PSX_BRANCH(t, BFC08BFC, 0xBFC08B98u);
    }
PSX_LABEL(BFC08B98):
    PSX_BIOS_BLOCK(BFC08B98, 7);
    lb(ctx, T9, S1, 1);
    addiu(ctx, T0, ZERO, '*');
    move(ctx, T1, ZERO);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, T9, T0);
        move(ctx, A0, ZERO);
        PSX_BRANCH(t, BFC08BD8, 0xBFC08BB4u);
    }
    // '.*': the absolute value of the next argument word, s1 past the '*'.
PSX_LABEL(BFC08BB4):
    PSX_BIOS_BLOCK(BFC08BB4, 3);
    bios_lw(ctx, 0xBFC08BB4u, A0, S3, 0);
    addiu(ctx, S3, S3, 4);
    addiu(ctx, S1, S1, 2);
PSX_LABEL(BFC08BC0):
    PSX_BIOS_BLOCK(BFC08BC0, 1);
    sra(ctx, T2, A0, 31);
PSX_LABEL(BFC08BC4):
    PSX_BIOS_BLOCK(BFC08BC4, 3);
    xor_(ctx, A0, A0, T2);
    subu(ctx, A0, A0, T2);
    lb(ctx, V1, S1, 0);
PSX_LABEL(BFC08BD0):
    PSX_BIOS_BLOCK(BFC08BD0, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC08BFC);
    // Precision digits, from the '.' with a0 = 0 and t1 = 0: each pass takes
    // in the digit t1 and reads the next byte.
PSX_LABEL(BFC08BD8):
    PSX_BIOS_BLOCK(BFC08BD8, 5);
    lb(ctx, V1, S1, 1);
    sll(ctx, T2, A0, 2);
    addu(ctx, T2, T2, A0);
    sll(ctx, T2, T2, 1);
    addu(ctx, A0, T2, T1);
PSX_LABEL(BFC08BEC):
    PSX_BIOS_BLOCK(BFC08BEC, 4);
    addiu(ctx, T1, V1, -'0');
    sltiu(ctx, T2, T1, 10);
    {
        const bool t = bne(ctx, T2, ZERO);
        addiu(ctx, S1, S1, 1);
        PSX_BRANCH(t, BFC08BD8, 0xBFC08BFCu);
    }
    // A precision above 60 becomes 60; one 'l' is passed over.
PSX_LABEL(BFC08BFC):
    PSX_BIOS_BLOCK(BFC08BFC, 9);
    slti(ctx, T1, A0, 61);
    addiu(ctx, T2, A0, -60);
    subu(ctx, T1, ZERO, T1);
    and_(ctx, T2, T2, T1);
    addiu(ctx, A0, T2, 60);
    addiu(ctx, T0, ZERO, 'l');
    nop(ctx);
    {
        const bool t = bne(ctx, V1, T0);
        move(ctx, A2, ZERO);
        PSX_BRANCH(t, BFC08C28, 0xBFC08C20u);
    }
PSX_LABEL(BFC08C20):
    PSX_BIOS_BLOCK(BFC08C20, 2);
    move_on(ctx);
    // Table search, row 0 first: the row a2 at t2 + 8 x (a1 + a2), a1 = 2 x a2.
PSX_LABEL(BFC08C28):
    PSX_BIOS_BLOCK(BFC08C28, 3);
    bios_lw(ctx, 0xBFC08C28u, T2, SP, 0x7C);
    move(ctx, A1, ZERO);
    addiu(ctx, T2, T2, -0x1D50);
PSX_LABEL(BFC08C34):
    PSX_BIOS_BLOCK(BFC08C34, 7);
    addu(ctx, T0, A1, A2);
    sll(ctx, T0, T0, 3);
    addu(ctx, T0, T2, T0);
    bios_lw(ctx, 0xBFC08C40u, T0, T0, 0);
    addiu(ctx, A2, A2, 1);
    {
        const bool t = beq(ctx, T0, V1);
        sltiu(ctx, T1, A2, kRowCount);
        PSX_BRANCH(t, BFC08A14, 0xBFC08C50u);
    }
    // No row: on into the unrecognised conversion at 0xBFC08C58.
PSX_LABEL(BFC08C50):
    PSX_BIOS_BLOCK(BFC08C50, 2);
    {
        const bool t = bne(ctx, T1, ZERO);
        sll(ctx, A1, A2, 1);
        PSX_BRANCH(t, BFC08C34, 0xBFC08C58u);
    }
    PSX_FALLTHROUGH_BIOS(kUnknown);
}

// Unrecognised conversion: '%' and the byte (just '%' at the format's end),
// then the field writer with an empty text, its length cleared in the call's
// delay slot. At the format's end s1 steps back onto the 0 byte.
PSX_BIOS_ROUTINE(1FC08C58, 0x44) {
    PSX_BIOS_ENTRY(1FC08C58) {
        PSX_RESUME_AT(BFC08C84);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08C58, 11);
    addiu(ctx, T0, ZERO, '%');
    sb(ctx, 0xBFC08C5Cu, T0, SP, 0x10);
    sb(ctx, 0xBFC08C60u, V1, SP, 0x11);
    sltu(ctx, A1, ZERO, V1);
    addiu(ctx, A1, A1, 1);
    bios_sw(ctx, 0xBFC08C6Cu, A1, SP, 0x84);
    bios_sw(ctx, 0xBFC08C70u, V1, SP, 0x88);
    addiu(ctx, A0, SP, 0x10);
    bios_lw(ctx, 0xBFC08C78u, A2, SP, 0xBC);
    {
        const u32 t = jalr(ctx, 0xBFC08C7Cu, RA, S4);
        move(ctx, S2, ZERO);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08C84):
    PSX_BIOS_BLOCK(BFC08C84, 6);
    bios_lw(ctx, 0xBFC08C84u, A1, SP, 0x84);
    bios_lw(ctx, 0xBFC08C88u, V1, SP, 0x88);
    addu(ctx, FP, FP, A1);
    sltiu(ctx, T0, V1, 1);
    j(ctx);
    subu(ctx, S1, S1, T0);
    PSX_JUMP_TO(kWriter);
}

// Integer step: the digits of the next argument word in the row's base, built
// downward to sp+0x74 (an ordinal suffix last for step 12), precision zeros,
// the sign and the '#' prefix; then the field writer, which this routine
// holds from 0xBFC08E3C (its centre fill loop and its entry for a text at
// sp+0x10 lie at the end of the caret-string step).
PSX_BIOS_ROUTINE(1FC08C9C, 0x29C) {
    constexpr u32 kCentreLoopTest = 0xBFC090C8u;  // the centre's 52-piece loop test
    constexpr u32 kCentreRest = 0xBFC090D0u;      // the centre's last piece
    PSX_BIOS_ENTRY(1FC08C9C) {
        PSX_RESUME_AT(BFC08CBC);
        PSX_RESUME_AT(BFC08CC8);
        PSX_RESUME_AT(BFC08CE4);
        PSX_RESUME_AT(BFC08CEC);
        PSX_RESUME_AT(BFC08CF4);
        PSX_RESUME_AT(BFC08CFC);
        PSX_RESUME_AT(BFC08D0C);
        PSX_RESUME_AT(BFC08D10);
        PSX_RESUME_AT(BFC08D1C);
        PSX_RESUME_AT(BFC08D28);
        PSX_RESUME_AT(BFC08D2C);
        PSX_RESUME_AT(BFC08D40);
        PSX_RESUME_AT(BFC08D48);
        PSX_RESUME_AT(BFC08D4C);
        PSX_RESUME_AT(BFC08D60);
        PSX_RESUME_AT(BFC08D64);
        PSX_RESUME_AT(BFC08D6C);
        PSX_RESUME_AT(BFC08D7C);
        PSX_RESUME_AT(BFC08D84);
        PSX_RESUME_AT(BFC08D88);
        PSX_RESUME_AT(BFC08DB0);
        PSX_RESUME_AT(BFC08DC8);
        PSX_RESUME_AT(BFC08DD4);
        PSX_RESUME_AT(BFC08DE8);
        PSX_RESUME_AT(BFC08DF0);
        PSX_RESUME_AT(BFC08DF8);
        PSX_RESUME_AT(BFC08E10);
        PSX_RESUME_AT(BFC08E24);
        PSX_RESUME_AT(BFC08E34);
        PSX_RESUME_AT(BFC08E3C);
        PSX_RESUME_AT(BFC08E44);
        PSX_RESUME_AT(BFC08E50);
        PSX_RESUME_AT(BFC08E58);
        PSX_RESUME_AT(BFC08E60);
        PSX_RESUME_AT(BFC08E64);
        PSX_RESUME_AT(BFC08E70);
        PSX_RESUME_AT(BFC08E78);
        PSX_RESUME_AT(BFC08E88);
        PSX_RESUME_AT(BFC08E90);
        PSX_RESUME_AT(BFC08EA0);
        PSX_RESUME_AT(BFC08EA8);
        PSX_RESUME_AT(BFC08EB0);
        PSX_RESUME_AT(BFC08EB8);
        PSX_RESUME_AT(BFC08EBC);
        PSX_RESUME_AT(BFC08EC8);
        PSX_RESUME_AT(BFC08ED0);
        PSX_RESUME_AT(BFC08EE0);
        PSX_RESUME_AT(BFC08EE8);
        PSX_RESUME_AT(BFC08EF0);
        PSX_RESUME_AT(BFC08EF8);
        PSX_RESUME_AT(BFC08F00);
        PSX_RESUME_AT(BFC08F0C);
        PSX_RESUME_AT(BFC08F14);
        PSX_RESUME_AT(BFC08F1C);
        PSX_RESUME_AT(BFC08F28);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // The row in t1, the value in v0, the base in t0; s3 past the argument,
    // s2 the text's end.
    PSX_BIOS_BLOCK(BFC08C9C, 8);
    addu(ctx, T1, A1, A2);
    sll(ctx, T1, T1, 3);
    addu(ctx, T1, T2, T1);
    bios_lw(ctx, 0xBFC08CA8u, V0, S3, 0);
    bios_lw(ctx, 0xBFC08CACu, T0, T1, 4);
    addiu(ctx, S3, S3, 4);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, S2, SP, 0x74);
        PSX_BRANCH(t, BFC08CC8, 0xBFC08CBCu);
    }
PSX_LABEL(BFC08CBC):
    // A value of 0 in base 8 takes no '#' prefix.
    PSX_BIOS_BLOCK(BFC08CBC, 3);
    xori(ctx, AT, T0, 8);
    sltu(ctx, AT, ZERO, AT);
    and_(ctx, T3, T3, AT);
PSX_LABEL(BFC08CC8):
    // Signedness; the digits go down from s2 in t9; the prefix address in a1.
    PSX_BIOS_BLOCK(BFC08CC8, 7);
    bios_lw(ctx, 0xBFC08CC8u, A3, T1, 12);
    move(ctx, T7, ZERO);
    move(ctx, T9, S2);
    bios_lw(ctx, 0xBFC08CD4u, A1, T1, 16);
    nop(ctx);
    {
        const bool t = beq(ctx, A3, ZERO);      // unsigned: no sign
        nop(ctx);
        PSX_BRANCH(t, BFC08D10, 0xBFC08CE4u);
    }
PSX_LABEL(BFC08CE4):
    PSX_BIOS_BLOCK(BFC08CE4, 2);
    {
        const bool t = bgez(ctx, V0);
        addiu(ctx, T7, ZERO, '-');
        PSX_BRANCH(t, BFC08CF4, 0xBFC08CECu);
    }
PSX_LABEL(BFC08CEC):
    // Negative: the magnitude is the negation, taken as unsigned.
    PSX_BIOS_BLOCK(BFC08CEC, 2);
    j(ctx);
    subu(ctx, V0, ZERO, V0);
    PSX_GOTO(BFC08D10);
PSX_LABEL(BFC08CF4):
    PSX_BIOS_BLOCK(BFC08CF4, 2);
    {
        const bool t = bne(ctx, T6, ZERO);      // '+'
        addiu(ctx, T7, ZERO, '+');
        PSX_BRANCH(t, BFC08D10, 0xBFC08CFCu);
    }
PSX_LABEL(BFC08CFC):
    PSX_BIOS_BLOCK(BFC08CFC, 4);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, T5, ZERO);      // no ' ' either: no sign
        move(ctx, T7, ZERO);
        PSX_BRANCH(t, BFC08D10, 0xBFC08D0Cu);
    }
PSX_LABEL(BFC08D0C):
    PSX_BIOS_BLOCK(BFC08D0C, 1);
    addiu(ctx, T7, ZERO, ' ');
PSX_LABEL(BFC08D10):
    // The '0' flag: the precision at least the width less the sign.
    PSX_BIOS_BLOCK(BFC08D10, 3);
    sltu(ctx, AT, ZERO, T7);
    {
        const bool t = beq(ctx, T4, ZERO);
        subu(ctx, AT, S7, AT);
        PSX_BRANCH(t, BFC08D2C, 0xBFC08D1Cu);
    }
PSX_LABEL(BFC08D1C):
    PSX_BIOS_BLOCK(BFC08D1C, 3);
    slt(ctx, A3, A0, AT);
    {
        const bool t = beq(ctx, A3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08D2C, 0xBFC08D28u);
    }
PSX_LABEL(BFC08D28):
    PSX_BIOS_BLOCK(BFC08D28, 1);
    move(ctx, A0, AT);
PSX_LABEL(BFC08D2C):
    // Step 12: the ordinal suffix, from the magnitude mod 10 and mod 100.
    PSX_BIOS_BLOCK(BFC08D2C, 5);
    addiu(ctx, AT, ZERO, 12);
    addiu(ctx, A3, ZERO, 10);
    nop(ctx);
    {
        const bool t = bne(ctx, T8, AT);
        divu(ctx, V0, A3);
        PSX_BRANCH(t, BFC08D7C, 0xBFC08D40u);
    }
PSX_LABEL(BFC08D40):
    PSX_BIOS_BLOCK(BFC08D40, 2);
    {
        const bool t = bne(ctx, A3, ZERO);
        addiu(ctx, A3, ZERO, 100);
        PSX_BRANCH(t, BFC08D4C, 0xBFC08D48u);
    }
PSX_LABEL(BFC08D48):
    PSX_BIOS_BLOCK(BFC08D48, 1);
    break_bios(ctx, 0xBFC08D48u, 0x1C00u);
PSX_LABEL(BFC08D4C):
    // v1 = r, the magnitude mod 10; at = r is 1, 2 or 3.
    PSX_BIOS_BLOCK(BFC08D4C, 5);
    mfhi(ctx, V1);
    addiu(ctx, AT, V1, -1);
    sltiu(ctx, AT, AT, 3);
    {
        const bool t = bne(ctx, A3, ZERO);
        divu(ctx, V0, A3);
        PSX_BRANCH(t, BFC08D64, 0xBFC08D60u);
    }
PSX_LABEL(BFC08D60):
    PSX_BIOS_BLOCK(BFC08D60, 1);
    break_bios(ctx, 0xBFC08D60u, 0x1C00u);
PSX_LABEL(BFC08D64):
    PSX_BIOS_BLOCK(BFC08D64, 2);
    mfhi(ctx, A3);                              // the magnitude mod 100
    addiu(ctx, A3, A3, -11);
PSX_LABEL(BFC08D6C):
    // k = r when r is 1-3 and the magnitude mod 100 is not 11-13, else 0;
    // byte k of "tsnr" and byte k of "htdd" make the suffix halfword. These
    // are more instructions than the block's words: the routine stays listed.
    PSX_BIOS_BLOCK(BFC08D6C, 4);
    sltiu(ctx, A3, A3, 3);
    sltu(ctx, AT, A3, AT);
    subu(ctx, AT, ZERO, AT);
    and_(ctx, AT, AT, V1);
    sll(ctx, AT, AT, 3);
    lui(ctx, A3, 0x726E);
    ori(ctx, A3, A3, 0x7374);
    srlv(ctx, A3, A3, AT);
    andi(ctx, A3, A3, 0xFF);
    lui(ctx, T5, 0x6464);
    ori(ctx, T5, T5, 0x7468);
    srlv(ctx, T5, T5, AT);
    sll(ctx, T5, T5, 8);
    or_(ctx, A3, A3, T5);
    sh(ctx, 0xBFC08D74u, A3, SP, 0x72);
    addiu(ctx, T9, SP, 0x72);
PSX_LABEL(BFC08D7C):
    // Digits, least significant first, each division guarded.
    PSX_BIOS_BLOCK(BFC08D7C, 2);
    {
        const bool t = bne(ctx, T0, ZERO);
        divu(ctx, V0, T0);
        PSX_BRANCH(t, BFC08D88, 0xBFC08D84u);
    }
PSX_LABEL(BFC08D84):
    PSX_BIOS_BLOCK(BFC08D84, 1);
    break_bios(ctx, 0xBFC08D84u, 0x1C00u);
PSX_LABEL(BFC08D88):
    PSX_BIOS_BLOCK(BFC08D88, 10);
    bios_lw(ctx, 0xBFC08D88u, A3, T1, 8);       // the alphabet
    mfhi(ctx, AT);
    sltu(ctx, A2, V0, T0);                      // the last digit
    addu(ctx, A3, A3, AT);
    lbu(ctx, A3, A3, 0);
    mflo(ctx, V0);
    addiu(ctx, T9, T9, -1);
    sb(ctx, 0xBFC08DA4u, A3, T9, 0);
    {
        const bool t = beq(ctx, A2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08D7C, 0xBFC08DB0u);
    }
PSX_LABEL(BFC08DB0):
    // Zeros while the length is below the precision (signed), down to
    // a3 = sp+0x74 less the precision; a2 = '#' with a prefix address.
    PSX_BIOS_BLOCK(BFC08DB0, 6);
    subu(ctx, A2, S2, T9);
    slt(ctx, AT, A2, A0);
    subu(ctx, A3, S2, A0);
    sltu(ctx, A2, ZERO, A1);
    {
        const bool t = beq(ctx, AT, ZERO);
        addiu(ctx, AT, ZERO, '0');
        PSX_BRANCH(t, BFC08DD4, 0xBFC08DC8u);
    }
PSX_LABEL(BFC08DC8):
    PSX_BIOS_BLOCK(BFC08DC8, 3);
    addiu(ctx, T9, T9, -1);
    {
        const bool t = bne(ctx, T9, A3);
        sb(ctx, 0xBFC08DD0u, AT, T9, 0);
        PSX_BRANCH(t, BFC08DC8, 0xBFC08DD4u);
    }
PSX_LABEL(BFC08DD4):
    // The sign.
    PSX_BIOS_BLOCK(BFC08DD4, 5);
    and_(ctx, A2, A2, T3);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, T7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08DF0, 0xBFC08DE8u);
    }
PSX_LABEL(BFC08DE8):
    PSX_BIOS_BLOCK(BFC08DE8, 2);
    addiu(ctx, T9, T9, -1);
    sb(ctx, 0xBFC08DECu, T7, T9, 0);
PSX_LABEL(BFC08DF0):
    // The '#' prefix, stored from its first byte on, each in front of the
    // last, unless the text already begins with its first byte.
    PSX_BIOS_BLOCK(BFC08DF0, 2);
    {
        const bool t = beq(ctx, A2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08E34, 0xBFC08DF8u);
    }
PSX_LABEL(BFC08DF8):
    PSX_BIOS_BLOCK(BFC08DF8, 6);
    lb(ctx, A3, A1, 0);
    lb(ctx, AT, T9, 0);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, A3, AT);
        nop(ctx);
        PSX_BRANCH(t, BFC08E34, 0xBFC08E10u);
    }
PSX_LABEL(BFC08E10):
    PSX_BIOS_BLOCK(BFC08E10, 5);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, A3, ZERO);      // the prefix's end
        addiu(ctx, A1, A1, 1);
        PSX_BRANCH(t, BFC08E34, 0xBFC08E24u);
    }
PSX_LABEL(BFC08E24):
    PSX_BIOS_BLOCK(BFC08E24, 4);
    addiu(ctx, T9, T9, -1);
    sb(ctx, 0xBFC08E28u, A3, T9, 0);
    j(ctx);
    lb(ctx, A3, A1, 0);
    PSX_GOTO(BFC08E10);
PSX_LABEL(BFC08E34):
    PSX_BIOS_BLOCK(BFC08E34, 2);
    move(ctx, S0, T9);
    subu(ctx, S2, S2, T9);
    // Field writer: text s0/s2 in a field of width s7, left s6, centre s5.
    // Every fill is counted once before its pieces; a fill of n goes as
    // pieces of 52 while more than 52 are left, then the rest (1 to 52):
    // s5 (or s6 for the centre) holds n - 52 across the sink calls.
PSX_LABEL(BFC08E3C):
    PSX_BIOS_BLOCK(BFC08E3C, 2);
    {
        const bool t = bne(ctx, S6, ZERO);      // left: the text first
        nop(ctx);
        PSX_BRANCH(t, BFC08E88, 0xBFC08E44u);
    }
PSX_LABEL(BFC08E44):
    // Fill s6 = width - length; none: the text alone. a0 = the fill text.
    PSX_BIOS_BLOCK(BFC08E44, 3);
    subu(ctx, S6, S7, S2);
    {
        const bool t = blez(ctx, S6);
        bios_lw(ctx, 0xBFC08E4Cu, A0, SP, 0x78);
        PSX_BRANCH(t, BFC08F14, 0xBFC08E50u);
    }
PSX_LABEL(BFC08E50):
    PSX_BIOS_BLOCK(BFC08E50, 2);
    {
        const bool t = bne(ctx, S5, ZERO);      // centred: half the fill before
        addiu(ctx, S5, S6, -52);
        PSX_BRANCH(t, BFC08EE8, 0xBFC08E58u);
    }
PSX_LABEL(BFC08E58):
    // All the fill before the text.
    PSX_BIOS_BLOCK(BFC08E58, 2);
    {
        const bool t = blez(ctx, S5);
        addu(ctx, FP, FP, S6);
        PSX_BRANCH(t, BFC08E78, 0xBFC08E60u);
    }
PSX_LABEL(BFC08E60):
    PSX_BIOS_BLOCK(BFC08E60, 1);
    addiu(ctx, S5, S5, -52);
PSX_LABEL(BFC08E64):
    PSX_BIOS_BLOCK(BFC08E64, 3);
    bios_lw(ctx, 0xBFC08E64u, A2, SP, 0xBC);
    {
        const u32 t = jalr(ctx, 0xBFC08E68u, RA, S4);
        addiu(ctx, A1, ZERO, 52);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08E70):
    PSX_BIOS_BLOCK(BFC08E70, 2);
    {
        const bool t = bgtz(ctx, S5);
        bios_lw(ctx, 0xBFC08E74u, A0, SP, 0x78);
        PSX_BRANCH(t, BFC08E60, 0xBFC08E78u);
    }
PSX_LABEL(BFC08E78):
    // The last piece; nothing is left after the text (width = length).
    PSX_BIOS_BLOCK(BFC08E78, 4);
    bios_lw(ctx, 0xBFC08E78u, A2, SP, 0xBC);
    move(ctx, S7, S2);
    {
        const u32 t = jalr(ctx, 0xBFC08E80u, RA, S4);
        addiu(ctx, A1, S5, 52);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08E88):
    // The text, when there is one; counted with what follows it.
    PSX_BIOS_BLOCK(BFC08E88, 2);
    {
        const bool t = blez(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, BFC08EA0, 0xBFC08E90u);
    }
PSX_LABEL(BFC08E90):
    PSX_BIOS_BLOCK(BFC08E90, 4);
    move(ctx, A0, S0);
    bios_lw(ctx, 0xBFC08E94u, A2, SP, 0xBC);
    {
        const u32 t = jalr(ctx, 0xBFC08E98u, RA, S4);
        move(ctx, A1, S2);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08EA0):
    // The fill after the text: width - length (the width less any fill
    // written before it); none: count the text and finish.
    PSX_BIOS_BLOCK(BFC08EA0, 2);
    subu(ctx, S6, S7, S2);
    addiu(ctx, S5, S6, -52);
PSX_LABEL(BFC08EA8):
    PSX_BIOS_BLOCK(BFC08EA8, 2);
    {
        const bool t = blez(ctx, S6);
        bios_lw(ctx, 0xBFC08EACu, A0, SP, 0x78);
        PSX_BRANCH(t, BFC08F28, 0xBFC08EB0u);
    }
PSX_LABEL(BFC08EB0):
    PSX_BIOS_BLOCK(BFC08EB0, 2);
    {
        const bool t = blez(ctx, S5);
        addu(ctx, FP, FP, S7);                  // the text and the fill after it
        PSX_BRANCH(t, BFC08ED0, 0xBFC08EB8u);
    }
PSX_LABEL(BFC08EB8):
    PSX_BIOS_BLOCK(BFC08EB8, 1);
    addiu(ctx, S5, S5, -52);
PSX_LABEL(BFC08EBC):
    PSX_BIOS_BLOCK(BFC08EBC, 3);
    bios_lw(ctx, 0xBFC08EBCu, A2, SP, 0xBC);
    {
        const u32 t = jalr(ctx, 0xBFC08EC0u, RA, S4);
        addiu(ctx, A1, ZERO, 52);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08EC8):
    PSX_BIOS_BLOCK(BFC08EC8, 2);
    {
        const bool t = bgtz(ctx, S5);
        bios_lw(ctx, 0xBFC08ECCu, A0, SP, 0x78);
        PSX_BRANCH(t, BFC08EB8, 0xBFC08ED0u);
    }
PSX_LABEL(BFC08ED0):
    PSX_BIOS_BLOCK(BFC08ED0, 4);
    bios_lw(ctx, 0xBFC08ED0u, A2, SP, 0xBC);
    addiu(ctx, A1, S5, 52);
    {
        const u32 t = jalr(ctx, 0xBFC08ED8u, RA, S4);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08EE0):
    // Past the conversion character; back to the walk.
    PSX_BIOS_BLOCK(BFC08EE0, 2);
    j(ctx);
    addiu(ctx, S1, S1, 1);
    PSX_JUMP_TO(kWalk);
PSX_LABEL(BFC08EE8):
    // Centred: t0 = half the fill (rounded down) before the text, the width
    // less it; none (a fill of 1): the text.
    PSX_BIOS_BLOCK(BFC08EE8, 2);
    sra(ctx, T0, S6, 1);
    subu(ctx, S7, S7, T0);
PSX_LABEL(BFC08EF0):
    PSX_BIOS_BLOCK(BFC08EF0, 2);
    {
        const bool t = blez(ctx, T0);
        addiu(ctx, S6, T0, -52);
        PSX_BRANCH_OUT(t, 0xBFC090E0u, 0xBFC08EF8u);
    }
PSX_LABEL(BFC08EF8):
    PSX_BIOS_BLOCK(BFC08EF8, 2);
    {
        const bool t = blez(ctx, S6);
        addu(ctx, FP, FP, T0);
        PSX_BRANCH_OUT(t, kCentreRest, 0xBFC08F00u);
    }
PSX_LABEL(BFC08F00):
    // The first piece of 52; the loop goes on at the end of the caret step.
    PSX_BIOS_BLOCK(BFC08F00, 3);
    bios_lw(ctx, 0xBFC08F00u, A2, SP, 0xBC);
    {
        const u32 t = jalr(ctx, 0xBFC08F04u, RA, S4);
        addiu(ctx, A1, ZERO, 52);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08F0C):
    PSX_BIOS_BLOCK(BFC08F0C, 2);
    j(ctx);
    addiu(ctx, S6, S6, -52);
    PSX_JUMP_TO(kCentreLoopTest);
PSX_LABEL(BFC08F14):
    // No room for fill: the text alone.
    PSX_BIOS_BLOCK(BFC08F14, 2);
    {
        const bool t = blez(ctx, S2);
        move(ctx, A0, S0);
        PSX_BRANCH(t, BFC08F28, 0xBFC08F1Cu);
    }
PSX_LABEL(BFC08F1C):
    PSX_BIOS_BLOCK(BFC08F1C, 3);
    bios_lw(ctx, 0xBFC08F1Cu, A2, SP, 0xBC);
    {
        const u32 t = jalr(ctx, 0xBFC08F20u, RA, S4);
        move(ctx, A1, S2);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08F28):
    // The text's count; past the conversion character, back to the walk.
    PSX_BIOS_BLOCK(BFC08F28, 4);
    addu(ctx, FP, FP, S2);
    nop(ctx);
    j(ctx);
    addiu(ctx, S1, S1, 1);
    PSX_JUMP_TO(kWalk);
}

// 64-bit argument: the pointer to the next 8-byte boundary and past it.
PSX_BIOS_ROUTINE(1FC08F38, 0x14) {
    enter_bios(ctx, 0x1FC08F38u);
    PSX_BIOS_BLOCK(BFC08F38, 5);
    addiu(ctx, S3, S3, 7);
    addiu(ctx, T0, ZERO, -8);
    and_(ctx, S3, S3, T0);
    addiu(ctx, S3, S3, 8);
    move(ctx, S2, ZERO);
    PSX_JUMP_TO(kWriter);
}

// Count store: fp to the address in the next argument word; nothing written.
PSX_BIOS_ROUTINE(1FC08F4C, 0x18) {
    enter_bios(ctx, 0x1FC08F4Cu);
    PSX_BIOS_BLOCK(BFC08F4C, 6);
    bios_lw(ctx, 0xBFC08F4Cu, T0, S3, 0);
    addiu(ctx, S3, S3, 4);
    bios_sw(ctx, 0xBFC08F54u, FP, T0, 0);
    move(ctx, S7, ZERO);
    j(ctx);
    move(ctx, S2, ZERO);
    PSX_JUMP_TO(kWriter);
}

// '%' as a one-character text; the tail (length 1, s0 = sp+0x10 for the
// left-justified entry) also ends the character step.
PSX_BIOS_ROUTINE(1FC08F64, 0x1C) {
    PSX_BIOS_ENTRY(1FC08F64) {
        PSX_RESUME_AT(BFC08F6C);
        PSX_RESUME_AT(BFC08F74);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08F64, 2);
    addiu(ctx, T0, ZERO, '%');
    sb(ctx, 0xBFC08F68u, T0, SP, 0x10);
PSX_LABEL(BFC08F6C):
    PSX_BIOS_BLOCK(BFC08F6C, 2);
    {
        const bool t = beq(ctx, S6, ZERO);
        addiu(ctx, S2, ZERO, 1);
        PSX_BRANCH_OUT(t, kWriterBuf, 0xBFC08F74u);
    }
PSX_LABEL(BFC08F74):
    PSX_BIOS_BLOCK(BFC08F74, 3);
    addiu(ctx, S0, SP, 0x10);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kWriterLeft);
}

// Character: from the argument word (step 7) or the next format byte, read
// in the step test's delay slot; a precision repeats it that many times.
PSX_BIOS_ROUTINE(1FC08F80, 0x54) {
    PSX_BIOS_ENTRY(1FC08F80) {
        PSX_RESUME_AT(BFC08F8C);
        PSX_RESUME_AT(BFC08F94);
        PSX_RESUME_AT(BFC08F9C);
        PSX_RESUME_AT(BFC08FA8);
        PSX_RESUME_AT(BFC08FB4);
        PSX_RESUME_AT(BFC08FC0);
        PSX_RESUME_AT(BFC08FCC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08F80, 3);
    addiu(ctx, T0, ZERO, 7);
    {
        const bool t = beq(ctx, T8, T0);
        lb(ctx, V0, S1, 1);
        PSX_BRANCH(t, BFC08F94, 0xBFC08F8Cu);
    }
PSX_LABEL(BFC08F8C):
    // From the format: s1 onto that byte, so the final advance passes it.
    PSX_BIOS_BLOCK(BFC08F8C, 2);
    j(ctx);
    addiu(ctx, S1, S1, 1);
    PSX_GOTO(BFC08F9C);
PSX_LABEL(BFC08F94):
    PSX_BIOS_BLOCK(BFC08F94, 2);
    bios_lw(ctx, 0xBFC08F94u, V0, S3, 0);
    addiu(ctx, S3, S3, 4);
PSX_LABEL(BFC08F9C):
    PSX_BIOS_BLOCK(BFC08F9C, 3);
    sb(ctx, 0xBFC08F9Cu, V0, SP, 0x10);
    {
        const bool t = bltz(ctx, A0);           // no precision: one character
        move(ctx, T1, SP);
        PSX_BRANCH(t, BFC08FCC, 0xBFC08FA8u);
    }
PSX_LABEL(BFC08FA8):
    // t1 runs from sp to t9 = sp + precision, storing at t1 + 0x10.
    PSX_BIOS_BLOCK(BFC08FA8, 3);
    addu(ctx, T9, SP, A0);
    {
        const bool t = blez(ctx, A0);
        nop(ctx);
        PSX_BRANCH(t, BFC08FC0, 0xBFC08FB4u);
    }
PSX_LABEL(BFC08FB4):
    PSX_BIOS_BLOCK(BFC08FB4, 3);
    addiu(ctx, T1, T1, 1);
    {
        const bool t = bne(ctx, T1, T9);
        sb(ctx, 0xBFC08FBCu, V0, T1, 0x0F);
        PSX_BRANCH(t, BFC08FB4, 0xBFC08FC0u);
    }
PSX_LABEL(BFC08FC0):
    PSX_BIOS_BLOCK(BFC08FC0, 3);
    move(ctx, S2, A0);
    j(ctx);
    addiu(ctx, S0, SP, 0x10);
    PSX_JUMP_TO(kWriter);
PSX_LABEL(BFC08FCC):
    PSX_BIOS_BLOCK(BFC08FCC, 2);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kPercentTail);
}

// String: the argument's text in place (the placeholder for 0), cut to the
// precision. The count loop passes the 0 byte by one; the precision test's
// delay slot takes it back.
PSX_BIOS_ROUTINE(1FC08FD4, 0x54) {
    PSX_BIOS_ENTRY(1FC08FD4) {
        PSX_RESUME_AT(BFC08FE4);
        PSX_RESUME_AT(BFC08FEC);
        PSX_RESUME_AT(BFC08FF0);
        PSX_RESUME_AT(BFC09004);
        PSX_RESUME_AT(BFC0900C);
        PSX_RESUME_AT(BFC09018);
        PSX_RESUME_AT(BFC09020);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08FD4, 4);
    bios_lw(ctx, 0xBFC08FD4u, S0, S3, 0);
    addiu(ctx, S3, S3, 4);
    {
        const bool t = bne(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08FEC, 0xBFC08FE4u);
    }
PSX_LABEL(BFC08FE4):
    PSX_BIOS_BLOCK(BFC08FE4, 2);
    load_address(ctx, S0, 0xBFC09EF8u);
PSX_LABEL(BFC08FEC):
    PSX_BIOS_BLOCK(BFC08FEC, 1);
    move(ctx, S2, ZERO);
PSX_LABEL(BFC08FF0):
    PSX_BIOS_BLOCK(BFC08FF0, 5);
    addu(ctx, T0, S0, S2);
    lb(ctx, T0, T0, 0);
    addiu(ctx, S2, S2, 1);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC08FF0, 0xBFC09004u);
    }
PSX_LABEL(BFC09004):
    PSX_BIOS_BLOCK(BFC09004, 2);
    {
        const bool t = bltz(ctx, A0);           // no precision
        addiu(ctx, S2, S2, -1);
        PSX_BRANCH(t, BFC09020, 0xBFC0900Cu);
    }
PSX_LABEL(BFC0900C):
    PSX_BIOS_BLOCK(BFC0900C, 3);
    slt(ctx, T0, A0, S2);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC09020, 0xBFC09018u);
    }
PSX_LABEL(BFC09018):
    PSX_BIOS_BLOCK(BFC09018, 2);
    j(ctx);
    move(ctx, S2, A0);
    PSX_JUMP_TO(kWriter);
PSX_LABEL(BFC09020):
    PSX_BIOS_BLOCK(BFC09020, 2);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kWriter);
}

// Caret string: printable bytes as they are, others as '^' and a letter;
// at most 100 characters, cut to the precision. Its end holds the field
// writer's entry for a text at sp+0x10 (left known clear) and the centred
// fill: its loop of 52-pieces, its last piece and the text after it.
PSX_BIOS_ROUTINE(1FC09028, 0xE0) {
    constexpr u32 kWriterAfter = 0xBFC08EA0u;  // the writer's fill after the text
    PSX_BIOS_ENTRY(1FC09028) {
        PSX_RESUME_AT(BFC0903C);
        PSX_RESUME_AT(BFC0904C);
        PSX_RESUME_AT(BFC09058);
        PSX_RESUME_AT(BFC09074);
        PSX_RESUME_AT(BFC09084);
        PSX_RESUME_AT(BFC0908C);
        PSX_RESUME_AT(BFC09094);
        PSX_RESUME_AT(BFC09098);
        PSX_RESUME_AT(BFC090A0);
        PSX_RESUME_AT(BFC090B0);
        PSX_RESUME_AT(BFC090B8);
        PSX_RESUME_AT(BFC090C8);
        PSX_RESUME_AT(BFC090D0);
        PSX_RESUME_AT(BFC090E0);
        PSX_RESUME_AT(BFC090E8);
        PSX_RESUME_AT(BFC090F0);
        PSX_RESUME_AT(BFC090F8);
        PSX_RESUME_AT(BFC09100);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // t0 the source, t1 the next byte of the text at s0 = sp+0x10.
    PSX_BIOS_BLOCK(BFC09028, 5);
    bios_lw(ctx, 0xBFC09028u, T0, S3, 0);
    addiu(ctx, S3, S3, 4);
    move(ctx, S2, ZERO);
    addiu(ctx, T1, SP, 0x10);
    move(ctx, S0, T1);
PSX_LABEL(BFC0903C):
    PSX_BIOS_BLOCK(BFC0903C, 4);
    lbu(ctx, V0, T0, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // the source's end
        addiu(ctx, AT, V0, -0x20);
        PSX_BRANCH(t, BFC09084, 0xBFC0904Cu);
    }
PSX_LABEL(BFC0904C):
    PSX_BIOS_BLOCK(BFC0904C, 3);
    sltiu(ctx, AT, AT, 0x5F);
    {
        const bool t = bne(ctx, AT, ZERO);      // printable: the byte as it is
        sb(ctx, 0xBFC09054u, V0, T1, 0);
        PSX_BRANCH(t, BFC090A0, 0xBFC09058u);
    }
PSX_LABEL(BFC09058):
    PSX_BIOS_BLOCK(BFC09058, 7);
    addiu(ctx, AT, ZERO, '^');                  // over the byte stored above
    sb(ctx, 0xBFC0905Cu, AT, T1, 0);
    andi(ctx, V0, V0, 0x1F);
    addiu(ctx, V0, V0, 0x40);
    sb(ctx, 0xBFC09068u, V0, T1, 1);
    addiu(ctx, T1, T1, 2);
    addiu(ctx, S2, S2, 2);
PSX_LABEL(BFC09074):
    PSX_BIOS_BLOCK(BFC09074, 4);
    addiu(ctx, T0, T0, 1);
    slti(ctx, AT, S2, 99);
    {
        const bool t = bne(ctx, AT, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC0903C, 0xBFC09084u);
    }
PSX_LABEL(BFC09084):
    PSX_BIOS_BLOCK(BFC09084, 2);
    {
        const bool t = bltz(ctx, A0);           // no precision
        slt(ctx, AT, A0, S2);
        PSX_BRANCH(t, BFC09098, 0xBFC0908Cu);
    }
PSX_LABEL(BFC0908C):
    PSX_BIOS_BLOCK(BFC0908C, 2);
    {
        const bool t = beq(ctx, AT, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC09098, 0xBFC09094u);
    }
PSX_LABEL(BFC09094):
    PSX_BIOS_BLOCK(BFC09094, 1);
    move(ctx, S2, A0);
PSX_LABEL(BFC09098):
    PSX_BIOS_BLOCK(BFC09098, 2);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kWriter);
PSX_LABEL(BFC090A0):
    PSX_BIOS_BLOCK(BFC090A0, 4);
    addiu(ctx, T1, T1, 1);
    addiu(ctx, S2, S2, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC09074);
PSX_LABEL(BFC090B0):
    // The field writer with the text at sp+0x10, left clear.
    PSX_BIOS_BLOCK(BFC090B0, 2);
    j(ctx);
    addiu(ctx, S0, SP, 0x10);
    PSX_JUMP_TO(kWriterRight);
PSX_LABEL(BFC090B8):
    // Centred fill before the text: s6 = what is left less 52; a0 = the
    // fill text. A piece of 52 while more than 52 are left.
    PSX_BIOS_BLOCK(BFC090B8, 4);
    addiu(ctx, S6, S6, -52);
    bios_lw(ctx, 0xBFC090BCu, A2, SP, 0xBC);
    {
        const u32 t = jalr(ctx, 0xBFC090C0u, RA, S4);
        addiu(ctx, A1, ZERO, 52);
        PSX_CALL(t);
    }
PSX_LABEL(BFC090C8):
    PSX_BIOS_BLOCK(BFC090C8, 2);
    {
        const bool t = bgtz(ctx, S6);
        bios_lw(ctx, 0xBFC090CCu, A0, SP, 0x78);
        PSX_BRANCH(t, BFC090B8, 0xBFC090D0u);
    }
PSX_LABEL(BFC090D0):
    // The rest, 1 to 52.
    PSX_BIOS_BLOCK(BFC090D0, 4);
    bios_lw(ctx, 0xBFC090D0u, A2, SP, 0xBC);
    addiu(ctx, A1, S6, 52);
    {
        const u32 t = jalr(ctx, 0xBFC090D8u, RA, S4);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC090E0):
    // The text, when there is one; then the fill after it, which counts it.
    PSX_BIOS_BLOCK(BFC090E0, 2);
    {
        const bool t = blez(ctx, S2);
        move(ctx, A0, S0);
        PSX_BRANCH(t, BFC09100, 0xBFC090E8u);
    }
PSX_LABEL(BFC090E8):
    PSX_BIOS_BLOCK(BFC090E8, 2);
    bios_lw(ctx, 0xBFC090E8u, A2, SP, 0xBC);
    move(ctx, A1, S2);
PSX_LABEL(BFC090F0):
    PSX_BIOS_BLOCK(BFC090F0, 2);
    {
        const u32 t = jalr(ctx, 0xBFC090F0u, RA, S4);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC090F8):
    PSX_BIOS_BLOCK(BFC090F8, 2);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kWriterAfter);
PSX_LABEL(BFC09100):
    PSX_BIOS_BLOCK(BFC09100, 2);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kWriterAfter);
}

// printf: a1-a3 to the caller's home slots so that the arguments form one
// array, then the engine with the B(3Dh) sink and context 0.
PSX_BIOS_ROUTINE(1FC04F64, 0x40) {
    PSX_BIOS_ENTRY(1FC04F64) {
        PSX_RESUME_AT(BFC04F94);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04F64, 12);
    addiu(ctx, SP, SP, -32);
    bios_sw(ctx, 0xBFC04F68u, RA, SP, 24);
    bios_sw(ctx, 0xBFC04F6Cu, A1, SP, 36);
    bios_sw(ctx, 0xBFC04F70u, A2, SP, 40);
    bios_sw(ctx, 0xBFC04F74u, A3, SP, 44);
    move(ctx, A2, A0);
    addiu(ctx, A3, SP, 36);
    move(ctx, A1, ZERO);
    load_address(ctx, A0, 0xBFC04668u);
    jal(ctx, 0xBFC04F8Cu);
    nop(ctx);
    PSX_CALL(kEngine);
PSX_LABEL(BFC04F94):
    PSX_BIOS_BLOCK(BFC04F94, 4);
    {
        bios_lw(ctx, 0xBFC04F94u, RA, SP, 24);
        nop(ctx);
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x3F);
