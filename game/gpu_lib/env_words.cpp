// GP0 environment command words: draw mode E1h (0x8002BED8), drawing-area
// corners E3h (0x8002BEF8) and E4h (0x8002BF90) clamped to the VRAM limits
// at 0x800742A4/6, drawing offset E5h (0x8002C028) and texture window E2h
// (0x8002C044) from a rectangle. Leaf routines: v0 = the word.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Draw mode: a0 drawing into the display, a1 dither (any non-zero word),
// a2 the texture-page value; v0 = 0xE1000000 | a2 & 0x9FF | flags.
PSX_GAME_ROUTINE(8002BED8, 0x20) {
    PSX_GAME_ENTRY(8002BED8) {
        PSX_RESUME_AT(8002BEE0);
        PSX_RESUME_AT(8002BEE4);
        PSX_RESUME_AT(8002BEEC);
        PSX_RESUME_AT(8002BEF0);
        PSX_RESUME_DEFAULT(8002BED8);
    }
    PSX_BLOCK(8002BED8, 2);
    {
        const bool t = beq(ctx, A1, ZERO);          // 8002BED8 no dither
        lui(ctx, V0, 0xE100);                       // 8002BEDC
        PSX_BRANCH(t, 8002BEE4, 0x8002BEE0u);
    }
PSX_LABEL(8002BEE0):
    PSX_BLOCK(8002BEE0, 1);
    ori(ctx, V0, V0, 0x200);                        // 8002BEE0 dither
PSX_LABEL(8002BEE4):
    PSX_BLOCK(8002BEE4, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 8002BEE4 not into the display
        andi(ctx, A2, A2, 0x9FF);                   // 8002BEE8
        PSX_BRANCH(t, 8002BEF0, 0x8002BEECu);
    }
PSX_LABEL(8002BEEC):
    PSX_BLOCK(8002BEEC, 1);
    ori(ctx, V0, V0, 0x400);                        // 8002BEEC drawing into the display
PSX_LABEL(8002BEF0):
    PSX_BLOCK(8002BEF0, 2);
    const u32 t = jr(ctx, RA);                      // 8002BEF0
    or_(ctx, V0, V0, A2);                           // 8002BEF4
    PSX_JUMP_TO(t);
}

// Drawing-area top-left: a0 x, a1 y. A coordinate whose low half is negative
// gives 0, one above the limit - 1 (signed halfword) gives the limit - 1 from
// the unsigned halfword, any other is used as passed; v0 = 0xE3000000 |
// (Y & 0x3FF) << 10 | X & 0x3FF.
PSX_GAME_ROUTINE(8002BEF8, 0x98) {
    PSX_GAME_ENTRY(8002BEF8) {
        PSX_RESUME_AT(8002BF08);
        PSX_RESUME_AT(8002BF2C);
        PSX_RESUME_AT(8002BF30);
        PSX_RESUME_AT(8002BF44);
        PSX_RESUME_AT(8002BF68);
        PSX_RESUME_AT(8002BF70);
        PSX_RESUME_AT(8002BF74);
        PSX_RESUME_AT(8002BF78);
        PSX_RESUME_DEFAULT(8002BEF8);
    }
    PSX_BLOCK(8002BEF8, 4);
    {
        sll(ctx, V0, A0, 16);                       // 8002BEF8
        sra(ctx, V0, V0, 16);                       // 8002BEFC x, low half sign-extended
        const bool t = bltz(ctx, V0);               // 8002BF00 negative: X = 0
        move(ctx, T0, ZERO);                        // 8002BF04
        PSX_BRANCH(t, 8002BF30, 0x8002BF08u);
    }
PSX_LABEL(8002BF08):
    PSX_BLOCK(8002BF08, 9);
    {
        lui(ctx, V1, 0x8007);                       // 8002BF08
        lh(ctx, A2, V1, 0x42A4);                    // 8002BF0C vram_width, signed
        lhu(ctx, A3, V1, 0x42A4);                   // 8002BF10 and unsigned
        addiu(ctx, A2, A2, -1);                     // 8002BF14
        slt(ctx, A2, A2, V0);                       // 8002BF18 above the limit - 1
        nop(ctx);                                   // 8002BF1C
        nop(ctx);                                   // 8002BF20
        const bool t = bne(ctx, A2, ZERO);          // 8002BF24
        addiu(ctx, T0, A3, -1);                     // 8002BF28 X = the limit - 1
        PSX_BRANCH(t, 8002BF30, 0x8002BF2Cu);
    }
PSX_LABEL(8002BF2C):
    PSX_BLOCK(8002BF2C, 1);
    move(ctx, T0, A0);                              // 8002BF2C X = a0 as passed
PSX_LABEL(8002BF30):
    PSX_BLOCK(8002BF30, 5);
    {
        sll(ctx, V0, A1, 16);                       // 8002BF30
        sra(ctx, V0, V0, 16);                       // 8002BF34 y, low half sign-extended
        andi(ctx, T0, T0, 0x3FF);                   // 8002BF38
        const bool t = bltz(ctx, V0);               // 8002BF3C negative: Y = 0
        move(ctx, T1, ZERO);                        // 8002BF40
        PSX_BRANCH(t, 8002BF78, 0x8002BF44u);
    }
PSX_LABEL(8002BF44):
    PSX_BLOCK(8002BF44, 9);
    {
        lui(ctx, V1, 0x8007);                       // 8002BF44
        lh(ctx, A2, V1, 0x42A6);                    // 8002BF48 vram_height, signed
        lhu(ctx, A3, V1, 0x42A6);                   // 8002BF4C and unsigned
        addiu(ctx, A2, A2, -1);                     // 8002BF50
        slt(ctx, A2, A2, V0);                       // 8002BF54 above the limit - 1
        nop(ctx);                                   // 8002BF58
        nop(ctx);                                   // 8002BF5C
        const bool t = beq(ctx, A2, ZERO);          // 8002BF60
        nop(ctx);                                   // 8002BF64
        PSX_BRANCH(t, 8002BF70, 0x8002BF68u);
    }
PSX_LABEL(8002BF68):
    PSX_BLOCK(8002BF68, 2);
    j(ctx);                                         // 8002BF68
    addiu(ctx, T1, A3, -1);                         // 8002BF6C Y = the limit - 1
    PSX_GOTO(8002BF74);
PSX_LABEL(8002BF70):
    PSX_BLOCK(8002BF70, 1);
    move(ctx, T1, A1);                              // 8002BF70 Y = a1 as passed
PSX_LABEL(8002BF74):
    PSX_BLOCK(8002BF74, 1);
    andi(ctx, T1, T1, 0x3FF);                       // 8002BF74
PSX_LABEL(8002BF78):
    PSX_BLOCK(8002BF78, 6);
    sll(ctx, T1, T1, 10);                           // 8002BF78
    lui(ctx, V0, 0xE300);                           // 8002BF7C
    or_(ctx, V0, V0, T1);                           // 8002BF80
    or_(ctx, V0, V0, T0);                           // 8002BF84
    const u32 t = jr(ctx, RA);                      // 8002BF88
    nop(ctx);                                       // 8002BF8C
    PSX_JUMP_TO(t);
}

// Drawing-area bottom-right: the same clamps, word E4h.
PSX_GAME_ROUTINE(8002BF90, 0x98) {
    PSX_GAME_ENTRY(8002BF90) {
        PSX_RESUME_AT(8002BFA0);
        PSX_RESUME_AT(8002BFC4);
        PSX_RESUME_AT(8002BFC8);
        PSX_RESUME_AT(8002BFDC);
        PSX_RESUME_AT(8002C000);
        PSX_RESUME_AT(8002C008);
        PSX_RESUME_AT(8002C00C);
        PSX_RESUME_AT(8002C010);
        PSX_RESUME_DEFAULT(8002BF90);
    }
    PSX_BLOCK(8002BF90, 4);
    {
        sll(ctx, V0, A0, 16);                       // 8002BF90
        sra(ctx, V0, V0, 16);                       // 8002BF94 x, low half sign-extended
        const bool t = bltz(ctx, V0);               // 8002BF98 negative: X = 0
        move(ctx, T0, ZERO);                        // 8002BF9C
        PSX_BRANCH(t, 8002BFC8, 0x8002BFA0u);
    }
PSX_LABEL(8002BFA0):
    PSX_BLOCK(8002BFA0, 9);
    {
        lui(ctx, V1, 0x8007);                       // 8002BFA0
        lh(ctx, A2, V1, 0x42A4);                    // 8002BFA4 vram_width, signed
        lhu(ctx, A3, V1, 0x42A4);                   // 8002BFA8 and unsigned
        addiu(ctx, A2, A2, -1);                     // 8002BFAC
        slt(ctx, A2, A2, V0);                       // 8002BFB0 above the limit - 1
        nop(ctx);                                   // 8002BFB4
        nop(ctx);                                   // 8002BFB8
        const bool t = bne(ctx, A2, ZERO);          // 8002BFBC
        addiu(ctx, T0, A3, -1);                     // 8002BFC0 X = the limit - 1
        PSX_BRANCH(t, 8002BFC8, 0x8002BFC4u);
    }
PSX_LABEL(8002BFC4):
    PSX_BLOCK(8002BFC4, 1);
    move(ctx, T0, A0);                              // 8002BFC4 X = a0 as passed
PSX_LABEL(8002BFC8):
    PSX_BLOCK(8002BFC8, 5);
    {
        sll(ctx, V0, A1, 16);                       // 8002BFC8
        sra(ctx, V0, V0, 16);                       // 8002BFCC y, low half sign-extended
        andi(ctx, T0, T0, 0x3FF);                   // 8002BFD0
        const bool t = bltz(ctx, V0);               // 8002BFD4 negative: Y = 0
        move(ctx, T1, ZERO);                        // 8002BFD8
        PSX_BRANCH(t, 8002C010, 0x8002BFDCu);
    }
PSX_LABEL(8002BFDC):
    PSX_BLOCK(8002BFDC, 9);
    {
        lui(ctx, V1, 0x8007);                       // 8002BFDC
        lh(ctx, A2, V1, 0x42A6);                    // 8002BFE0 vram_height, signed
        lhu(ctx, A3, V1, 0x42A6);                   // 8002BFE4 and unsigned
        addiu(ctx, A2, A2, -1);                     // 8002BFE8
        slt(ctx, A2, A2, V0);                       // 8002BFEC above the limit - 1
        nop(ctx);                                   // 8002BFF0
        nop(ctx);                                   // 8002BFF4
        const bool t = beq(ctx, A2, ZERO);          // 8002BFF8
        nop(ctx);                                   // 8002BFFC
        PSX_BRANCH(t, 8002C008, 0x8002C000u);
    }
PSX_LABEL(8002C000):
    PSX_BLOCK(8002C000, 2);
    j(ctx);                                         // 8002C000
    addiu(ctx, T1, A3, -1);                         // 8002C004 Y = the limit - 1
    PSX_GOTO(8002C00C);
PSX_LABEL(8002C008):
    PSX_BLOCK(8002C008, 1);
    move(ctx, T1, A1);                              // 8002C008 Y = a1 as passed
PSX_LABEL(8002C00C):
    PSX_BLOCK(8002C00C, 1);
    andi(ctx, T1, T1, 0x3FF);                       // 8002C00C
PSX_LABEL(8002C010):
    PSX_BLOCK(8002C010, 6);
    sll(ctx, T1, T1, 10);                           // 8002C010
    lui(ctx, V0, 0xE400);                           // 8002C014
    or_(ctx, V0, V0, T1);                           // 8002C018
    or_(ctx, V0, V0, T0);                           // 8002C01C
    const u32 t = jr(ctx, RA);                      // 8002C020
    nop(ctx);                                       // 8002C024
    PSX_JUMP_TO(t);
}

// Drawing offset: v0 = 0xE5000000 | (a1 & 0x7FF) << 11 | a0 & 0x7FF.
PSX_GAME_ROUTINE(8002C028, 0x1C) {
    PSX_GAME_ENTRY(8002C028) {
        PSX_RESUME_DEFAULT(8002C028);
    }
    PSX_BLOCK(8002C028, 7);
    andi(ctx, A1, A1, 0x7FF);                       // 8002C028
    sll(ctx, A1, A1, 11);                           // 8002C02C
    andi(ctx, A0, A0, 0x7FF);                       // 8002C030
    lui(ctx, V0, 0xE500);                           // 8002C034
    or_(ctx, V0, V0, A1);                           // 8002C038
    const u32 t = jr(ctx, RA);                      // 8002C03C
    or_(ctx, V0, V0, A0);                           // 8002C040
    PSX_JUMP_TO(t);
}

// Texture window: a0 = a rectangle or 0 (v0 = 0). Offsets from the low bytes
// of x and y, masks from (0 - w) and (0 - h) AND 0xFF, all in 8-pixel units,
// stored at the routine's 16-byte frame +0, +8, +4, +12 on the way.
PSX_GAME_ROUTINE(8002C044, 0x80) {
    PSX_GAME_ENTRY(8002C044) {
        PSX_RESUME_AT(8002C04C);
        PSX_RESUME_AT(8002C054);
        PSX_RESUME_AT(8002C0BC);
        PSX_RESUME_DEFAULT(8002C044);
    }
    PSX_BLOCK(8002C044, 2);
    {
        const bool t = bne(ctx, A0, ZERO);          // 8002C044 a rectangle
        addiu(ctx, SP, SP, -16);                    // 8002C048
        PSX_BRANCH(t, 8002C054, 0x8002C04Cu);
    }
PSX_LABEL(8002C04C):
    PSX_BLOCK(8002C04C, 2);
    j(ctx);                                         // 8002C04C
    move(ctx, V0, ZERO);                            // 8002C050 none: 0
    PSX_GOTO(8002C0BC);
PSX_LABEL(8002C054):
    PSX_BLOCK(8002C054, 26);
    lbu(ctx, V0, A0, 0);                            // 8002C054 x, low byte
    lh(ctx, V1, A0, 4);                             // 8002C058 w
    srl(ctx, V0, V0, 3);                            // 8002C05C offset x
    sw(ctx, 0x8002C060u, V0, SP, 0);                // 8002C060
    subu(ctx, V1, ZERO, V1);                        // 8002C064
    andi(ctx, V1, V1, 0xFF);                        // 8002C068
    srl(ctx, V1, V1, 3);                            // 8002C06C mask x
    sw(ctx, 0x8002C070u, V1, SP, 8);                // 8002C070
    lbu(ctx, A1, A0, 2);                            // 8002C074 y, low byte
    lh(ctx, A2, A0, 6);                             // 8002C078 h
    srl(ctx, A1, A1, 3);                            // 8002C07C offset y
    sw(ctx, 0x8002C080u, A1, SP, 4);                // 8002C080
    subu(ctx, A2, ZERO, A2);                        // 8002C084
    andi(ctx, A2, A2, 0xFF);                        // 8002C088
    srl(ctx, A2, A2, 3);                            // 8002C08C mask y
    sw(ctx, 0x8002C090u, A2, SP, 12);               // 8002C090
    sll(ctx, A1, A1, 15);                           // 8002C094
    sll(ctx, V0, V0, 10);                           // 8002C098
    sll(ctx, A2, A2, 5);                            // 8002C09C
    lui(ctx, A3, 0xE200);                           // 8002C0A0
    or_(ctx, A3, A3, A1);                           // 8002C0A4
    or_(ctx, A3, A3, V0);                           // 8002C0A8
    or_(ctx, A3, A3, A2);                           // 8002C0AC
    or_(ctx, V0, A3, V1);                           // 8002C0B0
    nop(ctx);                                       // 8002C0B4
    nop(ctx);                                       // 8002C0B8
PSX_LABEL(8002C0BC):
    PSX_BLOCK(8002C0BC, 2);
    const u32 t = jr(ctx, RA);                      // 8002C0BC
    addiu(ctx, SP, SP, 16);                         // 8002C0C0
    PSX_JUMP_TO(t);
}
