// The text drawer's glyph index of one character byte: letters of either
// case share glyphs 0-25, digits are 32-41, a few punctuation marks and
// code-page-850 capitals have glyphs of their own, anything else -1.
#include <initializer_list>

#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

struct Special {
    u32 glyph;
    std::initializer_list<u32> bytes;
};
const Special kSpecials[] = {
    {26, {0x2C, 0x2D, 0x2E}}, {27, {0xB5, 0xB7}}, {28, {0xA5}}, {29, {0xC7}}, {30, {0xB6}}, {31, {0x8E}},
    {42, {0x3F}}, {43, {0xE0, 0xE3}}, {44, {0xAD}}, {45, {0xE5}}, {46, {0xE2}}, {47, {0x99}},
    {48, {0xE9, 0xEB}}, {49, {0xA8}}, {50, {0xEA}}, {51, {0x9A}}, {52, {0x90, 0xD4}}, {53, {0x27}},
    {54, {0xD2}}, {55, {0xD3}}, {56, {0xED}}, {57, {0xDE}}, {58, {0xD6}}, {59, {0xD7}}, {60, {0x9D}},
    {61, {0x80}}, {62, {0xE1}}, {63, {0x21}},
};

// v1 += (glyph + 1) when t0 (0 or 1) is set.
void add_when(CPUState* c, u32 value) {
    subu(c, T0, ZERO, T0);
    andi(c, T0, T0, value);
    addu(c, V1, V1, T0);
}
// v1 += (a0 - base + offset + 1) when a0 lies in base .. base + n - 1.
void add_range(CPUState* c, u32 base, u32 n, s32 offset) {
    addiu(c, T1, A0, -(s32)base);
    sltiu(c, T0, T1, (s32)n);
    subu(c, T0, ZERO, T0);
    addiu(c, T1, T1, offset + 1);
    and_(c, T0, T0, T1);
    addu(c, V1, V1, T0);
}

}  // namespace

// a0 = the character (low 8 bits). v0 = glyph index or -1; no memory touched.
// One straight block: every class adds its glyph + 1 when it matches.
PSX_GAME_ROUTINE(80016510, 0x268) {
    PSX_GAME_ENTRY(80016510) {
        PSX_RESUME_DEFAULT(80016510);
    }
    PSX_BLOCK(80016510, 150);
    andi(ctx, A0, A0, 0xFF);
    move(ctx, V1, ZERO);
    add_range(ctx, 0x61, 26, 0);                    // lower case
    add_range(ctx, 0x41, 26, 0);                    // capitals
    add_range(ctx, 0x30, 10, 32);                   // digits
    for (const Special& s : kSpecials)
        for (u32 b : s.bytes) {
            xori(ctx, T0, A0, b);
            sltiu(ctx, T0, T0, 1);
            add_when(ctx, s.glyph + 1);
        }
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, V0, V1, -1);
        PSX_JUMP_TO(t);
    }
}
