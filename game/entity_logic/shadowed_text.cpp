// Shadowed text line: each character of a zero-terminated string becomes a
// glyph quad from the 16 x 16-cell font sheet of texture slot 15 and a black
// copy one pixel down and right, one depth index behind; characters advance
// by half their width-table byte. The line is placed at x, centred on it
// (flags bit 0) or right-aligned at it (bit 1, which wins); v0 = the advance.
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

namespace {

// The glyph cell's texture rectangle for the character in fp: 15 x 15 from
// ((c & 0x0F) x 16, c & 0xF0). Six words from at, the call among them.
#define GLYPH_CELL(at)                                                         \
    PSX_BLOCK(at, 6);                                                          \
    andi(ctx, A0, FP, 0x0F);                                                   \
    sll(ctx, A0, A0, 4);                                                       \
    andi(ctx, A1, FP, 0xF0);                                                   \
    addiu(ctx, A2, ZERO, 15);                                                  \
    jal(ctx, 0x##at##u + 16);                                                  \
    addiu(ctx, A3, ZERO, 15);                                                  \
    PSX_CALL(kQuadTexRect)

}  // namespace

PSX_GAME_ROUTINE(8001F634, 0x180) {
    PSX_GAME_ENTRY(8001F634) {
        PSX_RESUME_AT(8001F690);
        PSX_RESUME_AT(8001F6AC);
        PSX_RESUME_AT(8001F6B8);
        PSX_RESUME_AT(8001F6C0);
        PSX_RESUME_AT(8001F6C8);
        PSX_RESUME_AT(8001F6CC);
        PSX_RESUME_AT(8001F6E0);
        PSX_RESUME_AT(8001F6F8);
        PSX_RESUME_AT(8001F710);
        PSX_RESUME_AT(8001F724);
        PSX_RESUME_AT(8001F73C);
        PSX_RESUME_AT(8001F758);
        PSX_RESUME_AT(8001F774);
        PSX_RESUME_DEFAULT(8001F634);
    }
    // s0 flags, s1 X, s2 y, s3 text, s4 widths, s5 colour, s6 depth, s7 T,
    // fp the walk (a pointer while summing, the character while drawing).
    PSX_BLOCK(8001F634, 23);
    addiu(ctx, SP, SP, -64);                        // 8001F634
    sw(ctx, 0x8001F638u, S3, SP, 36);               // 8001F638
    move(ctx, S3, A3);                              // 8001F63C
    sw(ctx, 0x8001F640u, S7, SP, 52);               // 8001F640
    move(ctx, S7, ZERO);                            // 8001F644
    sw(ctx, 0x8001F648u, S0, SP, 24);               // 8001F648
    move(ctx, S0, A0);                              // 8001F64C
    sw(ctx, 0x8001F650u, S1, SP, 28);               // 8001F650
    move(ctx, S1, A1);                              // 8001F654
    sw(ctx, 0x8001F658u, S2, SP, 32);               // 8001F658
    move(ctx, S2, A2);                              // 8001F65C
    sw(ctx, 0x8001F660u, S4, SP, 40);               // 8001F660
    lw(ctx, S4, SP, 80);                            // 8001F664 widths
    sw(ctx, 0x8001F668u, S5, SP, 44);               // 8001F668
    lw(ctx, S5, SP, 84);                            // 8001F66C colour
    sw(ctx, 0x8001F670u, S6, SP, 48);               // 8001F670
    lw(ctx, S6, SP, 88);                            // 8001F674 depth
    sw(ctx, 0x8001F678u, FP, SP, 56);               // 8001F678
    sw(ctx, 0x8001F67Cu, RA, SP, 60);               // 8001F67C
    lbu(ctx, V0, S3, 0);                            // 8001F680
    move(ctx, FP, S3);                              // 8001F684
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001F688 an empty string draws nothing
        nop(ctx);                                   // 8001F68C
        PSX_BRANCH(t, 8001F774, 0x8001F690u);
    }
PSX_LABEL(8001F690):
    // T = the sum of table[c] >> 1.
    PSX_BLOCK(8001F690, 7);
    addu(ctx, V1, S4, V0);                          // 8001F690
    lbu(ctx, V1, V1, 0);                            // 8001F694
    addiu(ctx, FP, FP, 1);                          // 8001F698
    lbu(ctx, V0, FP, 0);                            // 8001F69C
    srl(ctx, V1, V1, 1);                            // 8001F6A0
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001F6A4
        addu(ctx, S7, S7, V1);                      // 8001F6A8
        PSX_BRANCH(t, 8001F690, 0x8001F6ACu);
    }
PSX_LABEL(8001F6AC):
    PSX_BLOCK(8001F6AC, 3);
    andi(ctx, V0, S0, 1);                           // 8001F6AC
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001F6B0
        andi(ctx, V0, S0, 2);                       // 8001F6B4
        PSX_BRANCH(t, 8001F6C0, 0x8001F6B8u);
    }
PSX_LABEL(8001F6B8):
    PSX_BLOCK(8001F6B8, 2);
    sra(ctx, V1, S7, 1);                            // 8001F6B8
    subu(ctx, S1, S1, V1);                          // 8001F6BC centred: X = x - (T >> 1)
PSX_LABEL(8001F6C0):
    PSX_BLOCK(8001F6C0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001F6C0
        lbu(ctx, FP, S3, 0);                        // 8001F6C4 the first character
        PSX_BRANCH(t, 8001F6CC, 0x8001F6C8u);
    }
PSX_LABEL(8001F6C8):
    PSX_BLOCK(8001F6C8, 1);
    subu(ctx, S1, A1, S7);                          // 8001F6C8 right-aligned: X = x - T
PSX_LABEL(8001F6CC):
    // The glyph.
    PSX_BLOCK(8001F6CC, 5);
    move(ctx, A0, S1);                              // 8001F6CC
    move(ctx, A1, S2);                              // 8001F6D0
    addiu(ctx, A2, ZERO, 16);                       // 8001F6D4
    jal(ctx, 0x8001F6D8u);                          // 8001F6D8
    addiu(ctx, A3, ZERO, 16);                       // 8001F6DC
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F6E0):
    GLYPH_CELL(8001F6E0);                           // 8001F6E0-8001F6F4
PSX_LABEL(8001F6F8):
    PSX_BLOCK(8001F6F8, 6);
    sw(ctx, 0x8001F6F8u, S6, SP, 16);               // 8001F6F8 depth
    addiu(ctx, A0, ZERO, 15);                       // 8001F6FC
    move(ctx, A1, ZERO);                            // 8001F700
    move(ctx, A2, S5);                              // 8001F704
    jal(ctx, 0x8001F708u);                          // 8001F708
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001F70C
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8001F710):
    // Its shadow, one pixel down and right.
    PSX_BLOCK(8001F710, 5);
    addiu(ctx, A0, S1, 1);                          // 8001F710
    addiu(ctx, A1, S2, 1);                          // 8001F714
    addiu(ctx, A2, ZERO, 16);                       // 8001F718
    jal(ctx, 0x8001F71Cu);                          // 8001F71C
    addiu(ctx, A3, ZERO, 16);                       // 8001F720
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F724):
    GLYPH_CELL(8001F724);                           // 8001F724-8001F738
PSX_LABEL(8001F73C):
    PSX_BLOCK(8001F73C, 7);
    addiu(ctx, V0, S6, 1);                          // 8001F73C one depth behind
    sw(ctx, 0x8001F740u, V0, SP, 16);               // 8001F740
    addiu(ctx, A0, ZERO, 15);                       // 8001F744
    move(ctx, A1, ZERO);                            // 8001F748
    move(ctx, A2, ZERO);                            // 8001F74C black
    jal(ctx, 0x8001F750u);                          // 8001F750
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001F754
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8001F758):
    // X += table[c] >> 1; the next character.
    PSX_BLOCK(8001F758, 7);
    addu(ctx, V0, S4, FP);                          // 8001F758
    lbu(ctx, V0, V0, 0);                            // 8001F75C
    addiu(ctx, S3, S3, 1);                          // 8001F760
    lbu(ctx, FP, S3, 0);                            // 8001F764
    srl(ctx, V0, V0, 1);                            // 8001F768
    {
        const bool t = bne(ctx, FP, ZERO);          // 8001F76C
        addu(ctx, S1, S1, V0);                      // 8001F770
        PSX_BRANCH(t, 8001F6CC, 0x8001F774u);
    }
PSX_LABEL(8001F774):
    PSX_BLOCK(8001F774, 13);
    move(ctx, V0, S7);                              // 8001F774 T
    lw(ctx, RA, SP, 60);                            // 8001F778
    lw(ctx, FP, SP, 56);                            // 8001F77C
    lw(ctx, S7, SP, 52);                            // 8001F780
    lw(ctx, S6, SP, 48);                            // 8001F784
    lw(ctx, S5, SP, 44);                            // 8001F788
    lw(ctx, S4, SP, 40);                            // 8001F78C
    lw(ctx, S3, SP, 36);                            // 8001F790
    lw(ctx, S2, SP, 32);                            // 8001F794
    lw(ctx, S1, SP, 28);                            // 8001F798
    lw(ctx, S0, SP, 24);                            // 8001F79C
    {
        const u32 t = jr(ctx, RA);                  // 8001F7A0
        addiu(ctx, SP, SP, 64);                     // 8001F7A4
        PSX_JUMP_TO(t);
    }
}
