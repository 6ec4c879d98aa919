// The text string drawer: one string in one of the two proportional fonts,
// each glyph a textured quad cut from the font sheet with a black shadow one
// pixel right and down behind it, taken from the frame's packet pools and
// linked into the ordering table; line breaks, colour codes, centring or
// right alignment, a line limit, and the three result words.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kTdTexId = 0x8007B8DCu, kTdClutId = 0x8007B8FCu, kTdCellW = 0x8007B928u, kTdCellH = 0x8007B978u,
              kTdGlyphs0 = 0x8007BE20u, kTdSheetY = 0x8007B8EEu, kTdEndFlag = 0x8007B9D8u, kTdAdvance = 0x8007B9E4u,
              kTdLineLimit = 0x8007B9E6u, kTdSecondLine = 0x8007B9ECu, kTdFnGlyph = 0x80016510u;
constexpr u32 kTdGlyphStep = 0x8007BFB0u - kTdGlyphs0;
// Frame slots (frame 0x70): s0-s7 0x10-0x2C, fp 0x30, ra 0x34.
constexpr s32 kFCw = 0x38, kFCh = 0x3C, kFTex = 0x40, kFClut = 0x44, kFFont = 0x48, kFGlyphs = 0x4C,
              kFTop = 0x50, kFBottom = 0x54, kFDepth = 0x58, kFBroken = 0x5C, kFWidth = 0x60, kFMeasure = 0x64,
              kFAdvance = 0x68;

// rd := 1 when rs holds the byte value, else 0.
void is_byte(CPUState* c, u32 rd, u32 rs, u32 value) {
    xori(c, rd, rs, value);
    sltiu(c, rd, rd, 1);
}
void or_is_byte(CPUState* c, u32 rd, u32 rs, u32 value) {
    is_byte(c, T9, rs, value);
    or_(c, rd, rd, T9);
}
// The font's halfword at table + 2 x font (font in t0) into rd.
void font_half(CPUState* c, u32 rd, u32 table, bool is_signed) {
    sll(c, T1, T0, 1);
    li32(c, T2, table);
    addu(c, T2, T2, T1);
    if (is_signed)
        lh(c, rd, T2, 0);
    else
        lhu(c, rd, T2, 0);
}
// The total advance += rs.
void add_advance(CPUState* c, u32 pc, u32 rs) {
    lui(c, T9, hi_adj(kTdAdvance));
    lhu(c, T8, T9, lo16(kTdAdvance));
    addu(c, T8, T8, rs);
    sh(c, pc, T8, T9, lo16(kTdAdvance));
}

// One quad at t0: screen x, y in t1, t2; u, v in t3, t4; cw, ch in t5, t6;
// colours top t7, bottom t8; CLUT a1, page a2. Font 1: 2Ch (one colour);
// font 0: 3Ch (top colour on vertices 0 and 2, bottom on 1 and 3). Bytes the
// packet does not name are left alone.
void write_quad(CPUState* c, u32 pc, bool font1) {
    lui(c, A3, 0x00FF);
    ori(c, A3, A3, 0xFFFF);
    and_(c, V1, T7, A3);
    lui(c, A3, font1 ? 0x2C00 : 0x3C00);
    or_(c, V1, V1, A3);
    sw(c, pc, V1, T0, 4);
    addu(c, V1, T2, T6);
    addiu(c, V1, V1, -1);                           // y + ch - 1
    addu(c, A0, T1, T5);                            // x + cw
    sh(c, pc, T1, T0, 8);
    sh(c, pc, T2, T0, 10);
    sb(c, pc, T3, T0, 12);
    sb(c, pc, T4, T0, 13);
    sh(c, pc, A1, T0, 14);
    const s32 v1 = font1 ? 0x10 : 0x14, v2 = font1 ? 0x18 : 0x20, v3 = font1 ? 0x20 : 0x2C;
    if (!font1) {
        sw(c, pc, T8, T0, 0x10);
        sw(c, pc, T7, T0, 0x1C);
        sw(c, pc, T8, T0, 0x28);
    }
    sh(c, pc, T1, T0, v1);
    sh(c, pc, V1, T0, v1 + 2);
    sb(c, pc, T3, T0, v1 + 4);
    addu(c, A3, T4, T6);
    addiu(c, A3, A3, -1);
    sb(c, pc, A3, T0, v1 + 5);
    sh(c, pc, A2, T0, v1 + 6);
    sh(c, pc, A0, T0, v2);
    sh(c, pc, T2, T0, v2 + 2);
    addu(c, A3, T3, T5);
    sb(c, pc, A3, T0, v2 + 4);
    sb(c, pc, T4, T0, v2 + 5);
    sh(c, pc, A0, T0, v3);
    sh(c, pc, V1, T0, v3 + 2);
    addu(c, A3, T3, T5);
    sb(c, pc, A3, T0, v3 + 4);
    addu(c, A3, T4, T6);
    addiu(c, A3, A3, -1);
    sb(c, pc, A3, T0, v3 + 5);
}
// The packet at t0 linked at the depth in frame slot + extra: entry E =
// anchor - 4 x depth; tag = E's word | length << 24; E := t0's low 24 bits.
void link_at_depth(CPUState* c, u32 pc, s32 extra, u32 length) {
    lw(c, V1, SP, kFDepth);
    addiu(c, V1, V1, extra);
    sll(c, V1, V1, 2);
    lui(c, A3, 0x1F80);
    lw(c, A0, A3, 0xB0);
    subu(c, A0, A0, V1);
    lw(c, V1, A0, 0);
    lui(c, A3, length << 8);
    or_(c, V1, V1, A3);
    sw(c, pc, V1, T0, 0);
    lui(c, A3, 0x00FF);
    ori(c, A3, A3, 0xFFFF);
    and_(c, V1, T0, A3);
    sw(c, pc, V1, A0, 0);
}

}  // namespace

// a0 = flags (bit 0 centre, bit 1 right-align, bit 2 font 1), a1 = x, a2 =
// y, a3 = text, sp+0x10 top colour, sp+0x14 bottom colour, sp+0x18 depth.
// v0 = 1 at the end of the text, 0 at the line limit. A CR skips the byte
// after it unless that byte ends the text. s0 the text, s1 pen x, s2 pen y,
// s3 flags, s4 x, s5 the line's start, s6/s7 the current colours, fp the
// line count.
PSX_GAME_ROUTINE(80015C90, 0x880) {
    PSX_GAME_ENTRY(80015C90) {
        PSX_RESUME_AT(80015D20);
        PSX_RESUME_AT(80015D30);
        PSX_RESUME_AT(80015D40);
        PSX_RESUME_AT(80015D78);
        PSX_RESUME_AT(80015D80);
        PSX_RESUME_AT(80015D88);
        PSX_RESUME_AT(80015D90);
        PSX_RESUME_AT(80015DA0);
        PSX_RESUME_AT(80015DB0);
        PSX_RESUME_AT(80015DD0);
        PSX_RESUME_AT(80015DE0);
        PSX_RESUME_AT(80015DF0);
        PSX_RESUME_AT(80015E00);
        PSX_RESUME_AT(80015E10);
        PSX_RESUME_AT(80015E40);
        PSX_RESUME_AT(80015E80);
        PSX_RESUME_AT(80015E88);
        PSX_RESUME_AT(80015E90);
        PSX_RESUME_AT(80015E98);
        PSX_RESUME_AT(80015EA0);
        PSX_RESUME_AT(80015EA8);
        PSX_RESUME_AT(80015EB0);
        PSX_RESUME_AT(80015EB8);
        PSX_RESUME_AT(80015EDC);
        PSX_RESUME_AT(80015ED8);
        PSX_RESUME_AT(80015EE8);
        PSX_RESUME_AT(80015EF8);
        PSX_RESUME_AT(80015F00);
        PSX_RESUME_AT(80015F20);
        PSX_RESUME_AT(80015F60);
        PSX_RESUME_AT(80015F80);
        PSX_RESUME_AT(80016000);
        PSX_RESUME_AT(80016080);
        PSX_RESUME_AT(80016180);
        PSX_RESUME_AT(80016200);
        PSX_RESUME_AT(80016280);
        PSX_RESUME_AT(80016400);
        PSX_RESUME_AT(80016420);
        PSX_RESUME_AT(80016428);
        PSX_RESUME_AT(80016430);
        PSX_RESUME_AT(80016440);
        PSX_RESUME_AT(80016460);
        PSX_RESUME_AT(80016480);
        PSX_RESUME_AT(800164A0);
        PSX_RESUME_AT(800164B0);
        PSX_RESUME_DEFAULT(80015C90);
    }
    PSX_BLOCK(80015C90, 36);                        // frame, the font's values, the colours
    addiu(ctx, SP, SP, -0x70);
    for (u32 i = 0; i < 8; ++i) sw(ctx, 0x80015C94u + 4 * i, S0 + i, SP, 0x10 + 4 * (s32)i);
    sw(ctx, 0x80015CB4u, FP, SP, 0x30);
    sw(ctx, 0x80015CB8u, RA, SP, 0x34);
    move(ctx, S3, A0);
    move(ctx, S4, A1);
    move(ctx, S2, A2);
    move(ctx, S0, A3);
    lui(ctx, T9, hi_adj(kTdAdvance));
    sh(ctx, 0x80015CCCu, ZERO, T9, lo16(kTdAdvance));
    move(ctx, FP, ZERO);
    sw(ctx, 0x80015CD4u, ZERO, SP, kFBroken);
    srl(ctx, T0, S3, 2);
    andi(ctx, T0, T0, 1);
    sw(ctx, 0x80015CE0u, T0, SP, kFFont);
    font_half(ctx, V0, kTdCellW, true);
    sw(ctx, 0x80015CE8u, V0, SP, kFCw);
    font_half(ctx, V0, kTdCellH, true);
    sw(ctx, 0x80015CF0u, V0, SP, kFCh);
    font_half(ctx, V0, kTdTexId, false);
    sw(ctx, 0x80015CF8u, V0, SP, kFTex);
    font_half(ctx, V0, kTdClutId, false);
    sw(ctx, 0x80015D00u, V0, SP, kFClut);
    subu(ctx, T1, ZERO, T0);
    andi(ctx, T1, T1, kTdGlyphStep);
    li32(ctx, T2, kTdGlyphs0);
    addu(ctx, T2, T2, T1);
    sw(ctx, 0x80015D10u, T2, SP, kFGlyphs);
    lw(ctx, S6, SP, 0x80);
    lw(ctx, S7, SP, 0x84);
    sw(ctx, 0x80015D14u, S6, SP, kFTop);
    sw(ctx, 0x80015D18u, S7, SP, kFBottom);
    lw(ctx, T0, SP, 0x88);
    sw(ctx, 0x80015D1Cu, T0, SP, kFDepth);
PSX_LABEL(80015D20):
    PSX_BLOCK(80015D20, 4);                         // a line: pen at x; measured when aligned
    move(ctx, S1, S4);
    move(ctx, S5, S0);
    andi(ctx, T0, S3, 3);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015E40, 0x80015D30u);
    }
PSX_LABEL(80015D30):
    PSX_BLOCK(80015D30, 2);
    sw(ctx, 0x80015D30u, ZERO, SP, kFWidth);
    sw(ctx, 0x80015D34u, S0, SP, kFMeasure);
PSX_LABEL(80015D40):
    PSX_BLOCK(80015D40, 16);                        // measuring: the byte's class
    lw(ctx, T0, SP, kFMeasure);
    lbu(ctx, A0, T0, 0);
    is_byte(ctx, T1, A0, 0x00);                     // ends the line
    or_is_byte(ctx, T1, A0, 0x2A);
    or_is_byte(ctx, T1, A0, 0x0D);
    or_is_byte(ctx, T1, A0, 0x5F);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015DE0, 0x80015D78u);
    }
PSX_LABEL(80015D78):
    PSX_BLOCK(80015D78, 10);                        // colour codes: ignored
    is_byte(ctx, T1, A0, 0x5B);
    or_is_byte(ctx, T1, A0, 0x3C);
    or_is_byte(ctx, T1, A0, 0x5D);
    or_is_byte(ctx, T1, A0, 0x3E);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015DD0, 0x80015D80u);
    }
PSX_LABEL(80015D80):
    PSX_BLOCK(80015D80, 3);
    is_byte(ctx, T1, A0, 0x20);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015D90, 0x80015D88u);
    }
PSX_LABEL(80015D88):
    PSX_BLOCK(80015D88, 4);                         // a space: 6
    lw(ctx, T2, SP, kFWidth);
    addiu(ctx, T2, T2, 6);
    j(ctx);
    sw(ctx, 0x80015D8Cu, T2, SP, kFWidth);
    PSX_GOTO(80015DD0);
PSX_LABEL(80015D90):
    PSX_BLOCK(80015D90, 2);                         // a glyph: its width + 2
    jal(ctx, 0x80015D98u);
    nop(ctx);
    PSX_CALL(kTdFnGlyph);
PSX_LABEL(80015DA0):
    PSX_BLOCK(80015DA0, 2);
    {
        const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 80015DD0, 0x80015DB0u);
    }
PSX_LABEL(80015DB0):
    PSX_BLOCK(80015DB0, 8);
    sll(ctx, V0, V0, 2);
    lw(ctx, T0, SP, kFGlyphs);
    addu(ctx, T0, T0, V0);
    lh(ctx, T1, T0, 2);
    lw(ctx, T2, SP, kFWidth);
    addiu(ctx, T1, T1, 2);
    addu(ctx, T2, T2, T1);
    sw(ctx, 0x80015DCCu, T2, SP, kFWidth);
PSX_LABEL(80015DD0):
    PSX_BLOCK(80015DD0, 4);                         // the next byte
    lw(ctx, T0, SP, kFMeasure);
    addiu(ctx, T0, T0, 1);
    j(ctx);
    sw(ctx, 0x80015DDCu, T0, SP, kFMeasure);
    PSX_GOTO(80015D40);
PSX_LABEL(80015DE0):
    PSX_BLOCK(80015DE0, 4);                         // measured W: bit 0 moves W >> 1 left
    lw(ctx, T2, SP, kFWidth);
    sra(ctx, T3, T2, 1);
    andi(ctx, T0, S3, 1);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015E00, 0x80015DF0u);
    }
PSX_LABEL(80015DF0):
    PSX_BLOCK(80015DF0, 2);
    subu(ctx, S1, S1, T3);
    move(ctx, T2, T3);                              // with bit 1 as well: W >> 1 again
PSX_LABEL(80015E00):
    PSX_BLOCK(80015E00, 3);
    andi(ctx, T0, S3, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015E40, 0x80015E10u);
    }
PSX_LABEL(80015E10):
    PSX_BLOCK(80015E10, 1);
    subu(ctx, S1, S1, T2);
PSX_LABEL(80015E40):
    PSX_BLOCK(80015E40, 16);                        // drawing: the byte's class
    lbu(ctx, A0, S0, 0);
    is_byte(ctx, T1, A0, 0x2A);                     // end of the text
    or_is_byte(ctx, T1, A0, 0x00);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800164A0, 0x80015E80u);
    }
PSX_LABEL(80015E80):
    PSX_BLOCK(80015E80, 3);                         // CR: the byte after it too
    is_byte(ctx, T1, A0, 0x0D);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016420, 0x80015E88u);
    }
PSX_LABEL(80015E88):
    PSX_BLOCK(80015E88, 3);                         // '_'; every byte from here on is consumed
    is_byte(ctx, T1, A0, 0x5F);
    {
        const bool t = bne(ctx, T1, ZERO);
        addiu(ctx, S0, S0, 1);
        PSX_BRANCH(t, 80016430, 0x80015E90u);
    }
PSX_LABEL(80015E90):
    PSX_BLOCK(80015E90, 3);                         // '[': red and green high nibbles
    is_byte(ctx, T1, A0, 0x5B);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015EA0, 0x80015E98u);
    }
PSX_LABEL(80015E98):
    PSX_BLOCK(80015E98, 7);
    lw(ctx, S6, SP, kFTop);
    lw(ctx, S7, SP, kFBottom);
    andi(ctx, S6, S6, 0xF0F0);
    j(ctx);
    andi(ctx, S7, S7, 0xF0F0);
    PSX_GOTO(80015E40);
PSX_LABEL(80015EA0):
    PSX_BLOCK(80015EA0, 4);                         // ']' and '>': the arguments
    is_byte(ctx, T1, A0, 0x5D);
    or_is_byte(ctx, T1, A0, 0x3E);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015EB0, 0x80015EA8u);
    }
PSX_LABEL(80015EA8):
    PSX_BLOCK(80015EA8, 3);
    lw(ctx, S6, SP, kFTop);
    j(ctx);
    lw(ctx, S7, SP, kFBottom);
    PSX_GOTO(80015E40);
PSX_LABEL(80015EB0):
    PSX_BLOCK(80015EB0, 3);                         // '<': blue's high nibble
    is_byte(ctx, T1, A0, 0x3C);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015ED8, 0x80015EB8u);
    }
PSX_LABEL(80015EB8):
    PSX_BLOCK(80015EB8, 4);
    lui(ctx, T2, 0x00F0);
    lw(ctx, S6, SP, kFTop);
    lw(ctx, S7, SP, kFBottom);
    and_(ctx, S6, S6, T2);
    j(ctx);
    and_(ctx, S7, S7, T2);
    PSX_GOTO(80015E40);
PSX_LABEL(80015ED8):
    PSX_BLOCK(80015ED8, 3);                         // a space: 6 on
    is_byte(ctx, T1, A0, 0x20);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015EE8, 0x80015EDCu);
    }
PSX_LABEL(80015EDC):
    PSX_BLOCK(80015EDC, 6);
    li(ctx, T3, 6);
    addu(ctx, S1, S1, T3);
    add_advance(ctx, 0x80015EE0u, T3);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80015E40);
PSX_LABEL(80015EE8):
    PSX_BLOCK(80015EE8, 2);                         // a glyph
    jal(ctx, 0x80015EF0u);
    nop(ctx);
    PSX_CALL(kTdFnGlyph);
PSX_LABEL(80015EF8):
    PSX_BLOCK(80015EF8, 2);
    {
        const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 80015E40, 0x80015F00u);
    }
PSX_LABEL(80015F00):
    PSX_BLOCK(80015F00, 6);                         // its entry: width 0 is not drawn
    sll(ctx, V0, V0, 2);
    lw(ctx, T0, SP, kFGlyphs);
    addu(ctx, V0, T0, V0);
    lh(ctx, T1, V0, 2);
    {
        const bool t = beq(ctx, T1, ZERO);
        sw(ctx, 0x80015F14u, T1, SP, kFAdvance);
        PSX_BRANCH(t, 80015E40, 0x80015F20u);
    }
PSX_LABEL(80015F20):
    PSX_BLOCK(80015F20, 16);                        // u, v = sheet row + 1 + r x (ch + 1)
    lbu(ctx, T3, V0, 0);
    lbu(ctx, T9, V0, 1);
    andi(ctx, T9, T9, 7);
    lw(ctx, T5, SP, kFCw);
    lw(ctx, T6, SP, kFCh);
    addiu(ctx, A3, T6, 1);
    mult(ctx, T9, A3);
    mflo(ctx, T9);
    lbu_abs(ctx, T4, kTdSheetY);
    addiu(ctx, T4, T4, 1);
    addu(ctx, T4, T4, T9);
    lw(ctx, A1, SP, kFClut);
    lw(ctx, A2, SP, kFTex);
    lw(ctx, T0, SP, kFFont);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016180, 0x80015F60u);
    }
PSX_LABEL(80015F60):
    PSX_BLOCK(80015F60, 6);                         // font 1: a textured-quad slot free?
    lui(ctx, T9, 0x1F80);
    lw(ctx, T0, T9, 0x60);
    lw(ctx, V1, T9, 0x64);
    sltu(ctx, V1, T0, V1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016400, 0x80015F80u);
    }
PSX_LABEL(80015F80):
    PSX_BLOCK(80015F80, 60);                        // the glyph at depth
    move(ctx, T1, S1);
    move(ctx, T2, S2);
    move(ctx, T7, S6);
    move(ctx, T8, S7);
    write_quad(ctx, 0x80015F90u, true);
    link_at_depth(ctx, 0x80015FF0u, 0, 0x09);
    addiu(ctx, T0, T0, 0x34);
    lui(ctx, T9, 0x1F80);
    sw(ctx, 0x80015FF8u, T0, T9, 0x60);
PSX_LABEL(80016000):
    PSX_BLOCK(80016000, 5);
    lui(ctx, T9, 0x1F80);
    lw(ctx, V1, T9, 0x64);
    sltu(ctx, V1, T0, V1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016400, 0x80016080u);
    }
PSX_LABEL(80016080):
    PSX_BLOCK(80016080, 60);                        // its shadow at depth + 1
    addiu(ctx, T1, S1, 1);
    addiu(ctx, T2, S2, 1);
    move(ctx, T7, ZERO);
    move(ctx, T8, ZERO);
    lw(ctx, T5, SP, kFCw);
    lw(ctx, T6, SP, kFCh);
    write_quad(ctx, 0x80016090u, true);
    link_at_depth(ctx, 0x800160F0u, 1, 0x09);
    addiu(ctx, T0, T0, 0x34);
    lui(ctx, T9, 0x1F80);
    j(ctx);
    sw(ctx, 0x80016098u, T0, T9, 0x60);
    PSX_GOTO(80016400);
PSX_LABEL(80016180):
    PSX_BLOCK(80016180, 6);                         // font 0: a shaded-textured-quad slot free?
    lui(ctx, T9, 0x1F80);
    lw(ctx, T0, T9, 0x80);
    lw(ctx, V1, T9, 0x84);
    sltu(ctx, V1, T0, V1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016400, 0x80016200u);
    }
PSX_LABEL(80016200):
    PSX_BLOCK(80016200, 64);
    move(ctx, T1, S1);
    move(ctx, T2, S2);
    move(ctx, T7, S6);
    move(ctx, T8, S7);
    write_quad(ctx, 0x80016210u, false);
    link_at_depth(ctx, 0x80016270u, 0, 0x0C);
    addiu(ctx, T0, T0, 0x40);
    lui(ctx, T9, 0x1F80);
    sw(ctx, 0x80016278u, T0, T9, 0x80);
    lw(ctx, V1, T9, 0x84);
    sltu(ctx, V1, T0, V1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016400, 0x80016280u);
    }
PSX_LABEL(80016280):
    PSX_BLOCK(80016280, 64);
    addiu(ctx, T1, S1, 1);
    addiu(ctx, T2, S2, 1);
    move(ctx, T7, ZERO);
    move(ctx, T8, ZERO);
    lw(ctx, T5, SP, kFCw);
    lw(ctx, T6, SP, kFCh);
    write_quad(ctx, 0x80016290u, false);
    link_at_depth(ctx, 0x800162F0u, 1, 0x0C);
    addiu(ctx, T0, T0, 0x40);
    lui(ctx, T9, 0x1F80);
    sw(ctx, 0x800162F8u, T0, T9, 0x80);
PSX_LABEL(80016400):
    PSX_BLOCK(80016400, 8);                         // drawn or not: w + 2 on
    lw(ctx, T3, SP, kFAdvance);
    addiu(ctx, T3, T3, 2);
    addu(ctx, S1, S1, T3);
    add_advance(ctx, 0x80016410u, T3);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80015E40);
PSX_LABEL(80016420):
    PSX_BLOCK(80016420, 2);                         // CR: skip it and the next byte unless that ends the text
    lbu(ctx, T1, S0, 1);
    {
        const bool t = beq(ctx, T1, ZERO);
        addiu(ctx, S0, S0, 1);
        PSX_BRANCH(t, 80016430, 0x80016428u);
    }
PSX_LABEL(80016428):
    PSX_BLOCK(80016428, 1);
    addiu(ctx, S0, S0, 1);
PSX_LABEL(80016430):
    PSX_BLOCK(80016430, 4);                         // line break: y + ch - 1
    lw(ctx, T0, SP, kFCh);
    addu(ctx, S2, S2, T0);
    addiu(ctx, S2, S2, -1);
    lw(ctx, T1, SP, kFBroken);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016460, 0x80016440u);
    }
PSX_LABEL(80016440):
    PSX_BLOCK(80016440, 4);                         // the first break: where line 2 begins
    sw_abs(ctx, 0x80016440u, S0, kTdSecondLine);
    li(ctx, T1, 1);
    sw(ctx, 0x80016448u, T1, SP, kFBroken);
PSX_LABEL(80016460):
    PSX_BLOCK(80016460, 6);                         // another line while below the limit
    addiu(ctx, FP, FP, 1);
    lui(ctx, T9, hi_adj(kTdLineLimit));
    lh(ctx, T1, T9, lo16(kTdLineLimit));
    slt(ctx, T1, FP, T1);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015D20, 0x80016480u);
    }
PSX_LABEL(80016480):
    PSX_BLOCK(80016480, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(800164B0);
PSX_LABEL(800164A0):
    PSX_BLOCK(800164A0, 4);                         // end of the text
    li(ctx, T1, 1);
    lui(ctx, T9, hi_adj(kTdEndFlag));
    sh(ctx, 0x800164A8u, T1, T9, lo16(kTdEndFlag));
    li(ctx, V0, 1);
PSX_LABEL(800164B0):
    PSX_BLOCK(800164B0, 14);
    lw(ctx, RA, SP, 0x34);
    lw(ctx, FP, SP, 0x30);
    for (u32 i = 0; i < 8; ++i) lw(ctx, S0 + i, SP, 0x10 + 4 * (s32)i);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x70);
        PSX_JUMP_TO(t);
    }
}
