// Font sheet upload: a 4-bit TIM of 256 x 64 read by name, its palette and
// pixels uploaded into texture and CLUT slot 11 x font, the font's ids, cell
// size and sheet position recorded, and every glyph cell's width measured
// from the width marker in its top pixel row.
#include "game_dispatch.h"
#include "game/cd_audio_tex/image_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kFsTexId = 0x8007B8DCu, kFsClutId = 0x8007B8FCu, kFsCellW = 0x8007B928u, kFsCellH = 0x8007B978u,
              kFsGlyphs0 = 0x8007BE20u, kFsGlyphs1 = 0x8007BFB0u;
constexpr s32 kFsSheetX = 0x64, kFsSheetY = 0x66;  // gp offsets

// rd = 11 x font (s0), through t8 and t9.
void eleven_font(CPUState* c, u32 rd) {
    sll(c, T8, S0, 3);
    sll(c, T9, S0, 1);
    addu(c, T8, T8, T9);
    addu(c, rd, T8, S0);
}
// The halfword in rt stored at table + 2 x rs.
void sh_indexed(CPUState* c, u32 pc, u32 rt, u32 table, u32 rs) {
    sll(c, T8, rs, 1);
    li32(c, T9, table);
    addu(c, T9, T9, T8);
    sh(c, pc, rt, T9, 0);
}

}  // namespace

// a0 = font, a1 = name, a2 = x, a3 = y, sp+0x10 cell width, sp+0x14 cell
// height, sp+0x18 columns, sp+0x1C rows, sp+0x20 first column. A read that
// answers 0 shows the error text screen and ends the routine with the row
// buffer released. Frame 0xA8: the TIM record sp+0x28, the arguments as
// halfwords (sp+0x40 font, 0x48 x, 0x50 y, 0x58 cell width, 0x60 cell
// height, 0x68 rows), s0-s7 sp+0x80-0x9C, fp sp+0xA0, ra sp+0xA4. s0 font,
// s1 name, s2 x, s3 y, s4 columns, s5 first column, s6 row buffer, s7 data,
// fp the glyph table; v1 the grid row and a3 the column in the measuring.
PSX_GAME_ROUTINE(80015834, 0x45C) {
    PSX_GAME_ENTRY(80015834) {
        PSX_RESUME_AT(80015894);
        PSX_RESUME_AT(800158E0);
        PSX_RESUME_AT(800158F0);
        PSX_RESUME_AT(800158FC);
        PSX_RESUME_AT(80015904);
        PSX_RESUME_AT(80015918);
        PSX_RESUME_AT(80015920);
        PSX_RESUME_AT(80015928);
        PSX_RESUME_AT(80015930);
        PSX_RESUME_AT(80015938);
        PSX_RESUME_AT(80015950);
        PSX_RESUME_AT(80015968);
        PSX_RESUME_AT(80015A00);
        PSX_RESUME_AT(80015A2C);
        PSX_RESUME_AT(80015A50);
        PSX_RESUME_AT(80015A8C);
        PSX_RESUME_AT(80015AAC);
        PSX_RESUME_AT(80015AC8);
        PSX_RESUME_AT(80015AD8);
        PSX_RESUME_AT(80015B08);
        PSX_RESUME_AT(80015B2C);
        PSX_RESUME_AT(80015B30);
        PSX_RESUME_AT(80015B3C);
        PSX_RESUME_AT(80015B78);
        PSX_RESUME_AT(80015B8C);
        PSX_RESUME_AT(80015BA0);
        PSX_RESUME_AT(80015BA8);
        PSX_RESUME_AT(80015BB4);
        PSX_RESUME_AT(80015BBC);
        PSX_RESUME_AT(80015BC8);
        PSX_RESUME_AT(80015C38);
        PSX_RESUME_AT(80015C48);
        PSX_RESUME_AT(80015C50);
        PSX_RESUME_AT(80015C58);
        PSX_RESUME_DEFAULT(80015834);
    }
    PSX_BLOCK(80015834, 24);
    addiu(ctx, SP, SP, -0xA8);
    for (u32 i = 0; i < 8; ++i) sw(ctx, 0x80015838u + 4 * i, S0 + i, SP, 0x80 + 4 * (s32)i);
    sw(ctx, 0x80015858u, FP, SP, 0xA0);
    sw(ctx, 0x8001585Cu, RA, SP, 0xA4);
    sll(ctx, S0, A0, 16);
    sra(ctx, S0, S0, 16);
    move(ctx, S1, A1);
    sll(ctx, S2, A2, 16);
    sra(ctx, S2, S2, 16);
    sll(ctx, S3, A3, 16);
    sra(ctx, S3, S3, 16);
    sh(ctx, 0x80015864u, S0, SP, 0x40);
    sh(ctx, 0x80015868u, S2, SP, 0x48);
    sh(ctx, 0x8001586Cu, S3, SP, 0x50);
    lw(ctx, T0, SP, 0xB8);
    sh(ctx, 0x80015874u, T0, SP, 0x58);
    lw(ctx, T0, SP, 0xBC);
    sh(ctx, 0x8001587Cu, T0, SP, 0x60);
    lh(ctx, S4, SP, 0xC0);
    lw(ctx, T0, SP, 0xC4);
    sh(ctx, 0x80015884u, T0, SP, 0x68);
    lh(ctx, S5, SP, 0xC8);
    jal(ctx, 0x8001588Cu);
    li(ctx, A0, 0x406);
    PSX_CALL(kImFnAlloc);
PSX_LABEL(80015894):
    PSX_BLOCK(80015894, 14);                        // the row buffer; cell size and sheet position
    move(ctx, S6, V0);
    lh(ctx, T0, SP, 0x60);
    addiu(ctx, T0, T0, -1);
    sh_indexed(ctx, 0x800158A8u, T0, kFsCellH, S0);
    lh(ctx, T0, SP, 0x58);
    addiu(ctx, T0, T0, -1);
    sh_indexed(ctx, 0x800158C4u, T0, kFsCellW, S0);
    sh(ctx, 0x800158C8u, S2, GP, kFsSheetX);
    sh(ctx, 0x800158CCu, S3, GP, kFsSheetY);
PSX_LABEL(800158E0):
    PSX_BLOCK(800158E0, 4);                         // the read, again while it answers -1
    move(ctx, A0, S1);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x800158E8u);
    move(ctx, A3, ZERO);
    PSX_CALL(kImFnLoad);
PSX_LABEL(800158F0):
    PSX_BLOCK(800158F0, 4);
    move(ctx, S7, V0);
    li(ctx, V1, -1);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800158E0, 0x800158FCu);
    }
PSX_LABEL(800158FC):
    PSX_BLOCK(800158FC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015920, 0x80015904u);
    }
PSX_LABEL(80015904):
    PSX_BLOCK(80015904, 5);                         // nothing read: the error text screen
    move(ctx, A0, ZERO);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80015910u);
    move(ctx, A3, S1);
    PSX_CALL(kImFnErrText);
PSX_LABEL(80015918):
    PSX_BLOCK(80015918, 2);                         // and on to the row buffer's release
    j(ctx);
    nop(ctx);
    PSX_GOTO(80015C48);
PSX_LABEL(80015920):
    PSX_BLOCK(80015920, 4);                         // busy
    li(ctx, V0, 1);
    sh(ctx, 0x80015920u, V0, GP, kImBusy);
    jal(ctx, 0x80015920u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015928):
    PSX_BLOCK(80015928, 2);
    jal(ctx, 0x80015928u);
    move(ctx, A0, S7);
    PSX_CALL(kImFnTimStart);
PSX_LABEL(80015930):
    PSX_BLOCK(80015930, 2);
    jal(ctx, 0x80015930u);
    addiu(ctx, A0, SP, 0x28);
    PSX_CALL(kImFnTimNext);
PSX_LABEL(80015938):
    PSX_BLOCK(80015938, 11);                        // 512 bytes of the CLUT to the saved palette of 11 x font
    lw(ctx, T0, SP, 0x30);
    eleven_font(ctx, T2);
    sll(ctx, T2, T2, 9);
    li32(ctx, T1, kImSaved);
    addu(ctx, T1, T1, T2);
    addiu(ctx, T3, T0, 512);
PSX_LABEL(80015950):
    PSX_BLOCK(80015950, 6);
    lhu(ctx, T4, T0, 0);
    addiu(ctx, T0, T0, 2);
    sh(ctx, 0x80015958u, T4, T1, 0);
    addiu(ctx, T1, T1, 2);
    {
        const bool t = bne(ctx, T0, T3);
        nop(ctx);
        PSX_BRANCH(t, 80015950, 0x80015968u);
    }
PSX_LABEL(80015968):
    PSX_BLOCK(80015968, 2);
    jal(ctx, 0x800159F8u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015A00):
    PSX_BLOCK(80015A00, 8);                         // the palette at (0, 0x1F0 + 11 x font)
    lw(ctx, A0, SP, 0x30);
    move(ctx, A1, ZERO);
    eleven_font(ctx, A2);
    jal(ctx, 0x80015A24u);
    addiu(ctx, A2, A2, 0x1F0);
    PSX_CALL(kImFnClut);
PSX_LABEL(80015A2C):
    PSX_BLOCK(80015A2C, 16);
    eleven_font(ctx, T0);
    sh_indexed(ctx, 0x80015A3Cu, V0, kImClutIds, T0);
    sh_indexed(ctx, 0x80015A40u, V0, kFsClutId, S0);
    jal(ctx, 0x80015A48u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015A50):
    PSX_BLOCK(80015A50, 11);                        // the pixels: 4-bit, rate 1, 256 x 64 at (x, y)
    lw(ctx, A0, SP, 0x38);
    move(ctx, A1, ZERO);
    li(ctx, A2, 1);
    move(ctx, A3, S2);
    sw(ctx, 0x80015A60u, S3, SP, 0x10);
    li(ctx, T0, 256);
    sw(ctx, 0x80015A68u, T0, SP, 0x14);
    li(ctx, T0, 64);
    sw(ctx, 0x80015A70u, T0, SP, 0x18);
    jal(ctx, 0x80015A84u);
    nop(ctx);
    PSX_CALL(kImFnTexture);
PSX_LABEL(80015A8C):
    PSX_BLOCK(80015A8C, 16);
    eleven_font(ctx, T0);
    sh_indexed(ctx, 0x80015A9Cu, V0, kImTexIds, T0);
    sh_indexed(ctx, 0x80015AA0u, V0, kFsTexId, S0);
    jal(ctx, 0x80015AA4u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015AAC):
    PSX_BLOCK(80015AAC, 7);                         // the glyph table: font 0's or the other
    sltu(ctx, T0, ZERO, S0);
    subu(ctx, T1, ZERO, T0);
    andi(ctx, T1, T1, kFsGlyphs1 - kFsGlyphs0);
    li32(ctx, FP, kFsGlyphs0);
    addu(ctx, FP, FP, T1);
    move(ctx, V1, ZERO);
PSX_LABEL(80015AC8):
    PSX_BLOCK(80015AC8, 4);                         // grid row r while r < rows
    lh(ctx, T0, SP, 0x68);
    slt(ctx, T1, V1, T0);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015C38, 0x80015AD8u);
    }
PSX_LABEL(80015AD8):
    PSX_BLOCK(80015AD8, 12);                        // its top pixel row, high nibble first
    lw(ctx, T2, SP, 0x38);
    lh(ctx, T3, SP, 0x60);
    mult(ctx, V1, T3);
    mflo(ctx, T4);
    sll(ctx, T4, T4, 7);
    addu(ctx, T2, T2, T4);
    sra(ctx, T5, S5, 1);
    addu(ctx, T2, T2, T5);
    move(ctx, T6, S6);
    addiu(ctx, T7, T2, 128);
PSX_LABEL(80015B08):
    PSX_BLOCK(80015B08, 9);
    lbu(ctx, T4, T2, 0);
    addiu(ctx, T2, T2, 1);
    srl(ctx, T5, T4, 4);
    sb(ctx, 0x80015B14u, T5, T6, 0);
    andi(ctx, T5, T4, 15);
    sb(ctx, 0x80015B1Cu, T5, T6, 1);
    addiu(ctx, T6, T6, 2);
    {
        const bool t = bne(ctx, T2, T7);
        nop(ctx);
        PSX_BRANCH(t, 80015B08, 0x80015B2Cu);
    }
PSX_LABEL(80015B2C):
    PSX_BLOCK(80015B2C, 1);
    move(ctx, A3, ZERO);
PSX_LABEL(80015B30):
    PSX_BLOCK(80015B30, 3);                         // column c while c < columns
    slt(ctx, T0, A3, S4);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015BC8, 0x80015B3Cu);
    }
PSX_LABEL(80015B3C):
    PSX_BLOCK(80015B3C, 15);                        // entry k: first + left + r x 256
    mult(ctx, V1, S4);
    mflo(ctx, T0);
    addu(ctx, T0, T0, A3);
    sll(ctx, T0, T0, 2);
    addu(ctx, T0, T0, FP);
    lh(ctx, T1, SP, 0x58);
    mult(ctx, A3, T1);
    mflo(ctx, T1);                                  // left
    sll(ctx, T2, V1, 8);
    addu(ctx, T2, T2, T1);
    addu(ctx, T2, T2, S5);
    sh(ctx, 0x80015B68u, T2, T0, 0);
    move(ctx, T4, ZERO);                            // distance n
PSX_LABEL(80015B78):
    PSX_BLOCK(80015B78, 5);                         // the marker at left + n, within the row
    addu(ctx, T6, T1, T4);
    slti(ctx, T7, T6, 256);
    {
        const bool t = beq(ctx, T7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015BB4, 0x80015B8Cu);
    }
PSX_LABEL(80015B8C):
    PSX_BLOCK(80015B8C, 5);
    addu(ctx, T6, S6, T6);
    lbu(ctx, T7, T6, 0);
    {
        const bool t = bne(ctx, T7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015BA8, 0x80015BA0u);
    }
PSX_LABEL(80015BA0):
    PSX_BLOCK(80015BA0, 2);
    j(ctx);
    addiu(ctx, T4, T4, 1);
    PSX_GOTO(80015B78);
PSX_LABEL(80015BA8):
    PSX_BLOCK(80015BA8, 3);                         // width = distance + 1
    addiu(ctx, T4, T4, 1);
    j(ctx);
    sh(ctx, 0x80015BB0u, T4, T0, 2);
    PSX_GOTO(80015BBC);
PSX_LABEL(80015BB4):
    PSX_BLOCK(80015BB4, 2);                         // no marker up to the row's end: width 0
    sh(ctx, 0x80015BB4u, ZERO, T0, 2);
    nop(ctx);
PSX_LABEL(80015BBC):
    PSX_BLOCK(80015BBC, 3);
    addiu(ctx, A3, A3, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80015B30);
PSX_LABEL(80015BC8):
    PSX_BLOCK(80015BC8, 3);
    addiu(ctx, V1, V1, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80015AC8);
PSX_LABEL(80015C38):
    PSX_BLOCK(80015C38, 2);                         // the data and the row buffer released
    jal(ctx, 0x80015C40u);
    move(ctx, A0, S7);
    PSX_CALL(kImFnFree);
PSX_LABEL(80015C48):
    PSX_BLOCK(80015C48, 2);
    jal(ctx, 0x80015C48u);
    move(ctx, A0, S6);
    PSX_CALL(kImFnFree);
PSX_LABEL(80015C50):
    PSX_BLOCK(80015C50, 2);
    jal(ctx, 0x80015C50u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015C58):
    PSX_BLOCK(80015C58, 13);
    sh(ctx, 0x80015C58u, ZERO, GP, kImBusy);
    lw(ctx, RA, SP, 0xA4);
    lw(ctx, FP, SP, 0xA0);
    for (u32 i = 0; i < 8; ++i) lw(ctx, S0 + i, SP, 0x80 + 4 * (s32)i);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0xA8);
        PSX_JUMP_TO(t);
    }
}
