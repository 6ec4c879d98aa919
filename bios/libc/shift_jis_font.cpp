// Shift-JIS font lookup: the glyph number of a code through the range table
// at 0xBFC0A1B8, and the ROM address of its 30-byte glyph (non-kanji glyphs
// from 0xBFC66000, kanji glyphs from 0xBFC69D68).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// a0 = code (low 16 bits); v0 = glyph number, 0 for a code outside
// 0x8140-0x9872. The table's entries are (first code, glyph number) half-word
// pairs in ascending order; the search stops at the first entry above the
// code, so the last entry must lie above 0x9872. Changes v0, v1, a0, a1.
PSX_BIOS_ROUTINE(1FC03DE0, 0x90) {
    PSX_BIOS_ENTRY(1FC03DE0) {
        PSX_RESUME_AT(BFC03DF0);
        PSX_RESUME_AT(BFC03DF8);
        PSX_RESUME_AT(BFC03E0C);
        PSX_RESUME_AT(BFC03E10);
        PSX_RESUME_AT(BFC03E2C);
        PSX_RESUME_AT(BFC03E54);
        PSX_RESUME_AT(BFC03E68);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03DE0, 4);
    andi(ctx, A0, A0, 0xFFFF);                   // BFC03DE0
    lui(ctx, V1, 0xBFC1);
    j(ctx);                                      // BFC03DE8
    nop(ctx);
    PSX_GOTO(BFC03DF0);
PSX_LABEL(BFC03DF0):
    PSX_BIOS_BLOCK(BFC03DF0, 2);
    j(ctx);                                      // BFC03DF0
    addiu(ctx, V1, V1, (s32)0xA1B8 - 0x10000);   // the range table
    PSX_GOTO(BFC03DF8);
PSX_LABEL(BFC03DF8):
    PSX_BIOS_BLOCK(BFC03DF8, 5);
    addiu(ctx, A1, A0, 0x7EC0);                  // BFC03DF8 code - 0x8140
    andi(ctx, A1, A1, 0xFFFF);
    sltiu(ctx, A1, A1, 0x1733);
    {
        const bool t = beq(ctx, A1, ZERO);       // BFC03E04 outside: 0
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC03E54, 0xBFC03E0Cu);
    }
PSX_LABEL(BFC03E0C):
    PSX_BIOS_BLOCK(BFC03E0C, 1);
    addiu(ctx, V0, ZERO, 1);                     // BFC03E0C entry 0 is never compared
PSX_LABEL(BFC03E10):
    PSX_BIOS_BLOCK(BFC03E10, 7);
    sll(ctx, A1, V0, 2);                         // BFC03E10
    addu(ctx, A1, A1, V1);
    lhu(ctx, A1, A1, 0);                         // first code of entry v0
    nop(ctx);
    sltu(ctx, A1, A0, A1);
    {
        const bool t = beq(ctx, A1, ZERO);       // BFC03E24 not below it: next entry
        nop(ctx);
        PSX_BRANCH(t, BFC03E68, 0xBFC03E2Cu);
    }
PSX_LABEL(BFC03E2C):
    PSX_BIOS_BLOCK(BFC03E2C, 10);
    addiu(ctx, V0, V0, -1);                      // BFC03E2C the entry before
    sll(ctx, V0, V0, 2);
    addu(ctx, V1, V1, V0);
    lhu(ctx, A1, V1, 2);                         // its glyph number
    lhu(ctx, V0, V1, 0);                         // its first code
    addu(ctx, A0, A0, A1);
    subu(ctx, A0, A0, V0);
    andi(ctx, V0, A0, 0xFFFF);
    j(ctx);                                      // BFC03E4C
    nop(ctx);
    PSX_GOTO(BFC03E54);
PSX_LABEL(BFC03E54):
    PSX_BIOS_BLOCK(BFC03E54, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC03E54
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC03E68):
    PSX_BIOS_BLOCK(BFC03E68, 2);
    j(ctx);                                      // BFC03E68
    addiu(ctx, V0, V0, 1);
    PSX_GOTO(BFC03E10);
}
PSX_BIOS_SLOT(B, 0x53);

// a0 = code; v0 = KSEG1 address of its glyph (area base + 30 x glyph number,
// in 32 bits), or 0xFFFFFFFF for a code outside 0x8140-0x84BE and
// 0x889F-0x9872. The area base stays in a2 across the index call.
PSX_BIOS_ROUTINE(1FC03E70, 0x90) {
    PSX_BIOS_ENTRY(1FC03E70) {
        PSX_RESUME_AT(BFC03E84);
        PSX_RESUME_AT(BFC03E94);
        PSX_RESUME_AT(BFC03EA4);
        PSX_RESUME_AT(BFC03EC0);
        PSX_RESUME_AT(BFC03ED0);
        PSX_RESUME_AT(BFC03EF8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03E70, 5);
    addiu(ctx, V0, A0, 0x7EC0);                  // BFC03E70 code - 0x8140
    andi(ctx, V0, V0, 0xFFFF);
    sltiu(ctx, V0, V0, 0x37F);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC03E7C not non-kanji
        addiu(ctx, V1, A0, 0x7761);              // code - 0x889F
        PSX_BRANCH(t, BFC03EC0, 0xBFC03E84u);
    }
PSX_LABEL(BFC03E84):
    PSX_BIOS_BLOCK(BFC03E84, 4);
    lui(ctx, A2, 0xBFC6);                        // BFC03E84 non-kanji area
    ori(ctx, A2, A2, 0x6000);
    j(ctx);                                      // BFC03E8C
    nop(ctx);
    PSX_GOTO(BFC03E94);
PSX_LABEL(BFC03E94):
    PSX_BIOS_BLOCK(BFC03E94, 4);
    addiu(ctx, SP, SP, -24);                     // BFC03E94
    bios_sw(ctx, 0xBFC03E98u, RA, SP, 20);
    jal(ctx, 0xBFC03E9Cu);                       // the glyph number
    andi(ctx, A0, A0, 0xFFFF);
    PSX_CALL(0xBFC03DE0u);
PSX_LABEL(BFC03EA4):
    PSX_BIOS_BLOCK(BFC03EA4, 7);
    sll(ctx, V1, V0, 4);                         // BFC03EA4 30 x number
    subu(ctx, V1, V1, V0);
    sll(ctx, V1, V1, 1);
    bios_lw(ctx, 0xBFC03EB0u, RA, SP, 20);
    addu(ctx, V0, A2, V1);
    {
        const u32 t = jr(ctx, RA);               // BFC03EB8
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC03EC0):
    PSX_BIOS_BLOCK(BFC03EC0, 4);
    andi(ctx, V1, V1, 0xFFFF);                   // BFC03EC0
    sltiu(ctx, V1, V1, 0xFD4);
    {
        const bool t = beq(ctx, V1, ZERO);       // BFC03EC8 no glyph: -1
        addiu(ctx, V0, ZERO, -1);
        PSX_BRANCH(t, BFC03EF8, 0xBFC03ED0u);
    }
PSX_LABEL(BFC03ED0):
    PSX_BIOS_BLOCK(BFC03ED0, 4);
    lui(ctx, A2, 0xBFC7);                        // BFC03ED0 kanji area
    addiu(ctx, A2, A2, -0x6298);                 // 0xBFC69D68
    j(ctx);                                      // BFC03ED8
    nop(ctx);
    PSX_GOTO(BFC03E94);
PSX_LABEL(BFC03EF8):
    PSX_BIOS_BLOCK(BFC03EF8, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC03EF8
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x51);
