// Primitive helpers: texture-page id (0x8002DA88) and CLUT id (0x8002DAC8),
// linking a primitive into an ordering-table entry (0x8002DAE8), ending a
// list (0x8002DB28), the semi-transparency and raw-texture bits (0x8002DB48,
// 0x8002DB78), five header setters (0x8002DBA8-0x8002DC28) and the two
// draw-mode primitives (0x8002DC48, 0x8002DC78). Leaf routines on guest
// memory the caller passes.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Texture-page id: a0 colour mode, a1 semi-transparency rate, a2 x, a3 y;
// v0 = the id, not cut to 16 bits.
PSX_GAME_ROUTINE(8002DA88, 0x3C) {
    PSX_GAME_ENTRY(8002DA88) {
        PSX_RESUME_DEFAULT(8002DA88);
    }
    PSX_BLOCK(8002DA88, 15);
    andi(ctx, A0, A0, 3);                           // 8002DA88 colour mode
    sll(ctx, A0, A0, 7);                            // 8002DA8C
    andi(ctx, A1, A1, 3);                           // 8002DA90 semi-transparency rate
    sll(ctx, A1, A1, 5);                            // 8002DA94
    or_(ctx, V0, A0, A1);                           // 8002DA98
    andi(ctx, V1, A3, 0x100);                       // 8002DA9C y base 256
    srl(ctx, V1, V1, 4);                            // 8002DAA0
    or_(ctx, V0, V0, V1);                           // 8002DAA4
    andi(ctx, A2, A2, 0x3FF);                       // 8002DAA8 x base in 64-pixel units
    srl(ctx, A2, A2, 6);                            // 8002DAAC
    or_(ctx, V0, V0, A2);                           // 8002DAB0
    andi(ctx, A3, A3, 0x200);                       // 8002DAB4 y base 512
    sll(ctx, A3, A3, 2);                            // 8002DAB8
    const u32 t = jr(ctx, RA);                      // 8002DABC
    or_(ctx, V0, V0, A3);                           // 8002DAC0
    PSX_JUMP_TO(t);
}

// CLUT id: a0 x, a1 y; v0 = (y << 6 | (x >> 4) & 0x3F) & 0xFFFF.
PSX_GAME_ROUTINE(8002DAC8, 0x18) {
    PSX_GAME_ENTRY(8002DAC8) {
        PSX_RESUME_DEFAULT(8002DAC8);
    }
    PSX_BLOCK(8002DAC8, 6);
    sra(ctx, A0, A0, 4);                            // 8002DAC8 x in 16-pixel units
    andi(ctx, A0, A0, 0x3F);                        // 8002DACC
    sll(ctx, A1, A1, 6);                            // 8002DAD0 y line
    or_(ctx, V0, A1, A0);                           // 8002DAD4
    const u32 t = jr(ctx, RA);                      // 8002DAD8
    andi(ctx, V0, V0, 0xFFFF);                      // 8002DADC
    PSX_JUMP_TO(t);
}

// Link: a0 the entry, a1 the primitive. The primitive takes over the entry's
// link, the entry then links to the primitive; length bytes stay.
PSX_GAME_ROUTINE(8002DAE8, 0x3C) {
    PSX_GAME_ENTRY(8002DAE8) {
        PSX_RESUME_DEFAULT(8002DAE8);
    }
    PSX_BLOCK(8002DAE8, 15);
    lw(ctx, V1, A1, 0);                             // 8002DAE8 the primitive's tag
    lw(ctx, V0, A0, 0);                             // 8002DAEC the entry
    lui(ctx, T0, 0xFF00);                           // 8002DAF0
    and_(ctx, V1, V1, T0);                          // 8002DAF4 its length byte
    lui(ctx, T1, 0x00FF);                           // 8002DAF8
    ori(ctx, T1, T1, 0xFFFF);                       // 8002DAFC
    and_(ctx, V0, V0, T1);                          // 8002DB00 the entry's link
    or_(ctx, V1, V1, V0);                           // 8002DB04
    sw(ctx, 0x8002DB08u, V1, A1, 0);                // 8002DB08
    lw(ctx, V0, A0, 0);                             // 8002DB0C the entry again
    and_(ctx, A1, A1, T1);                          // 8002DB10
    and_(ctx, V0, V0, T0);                          // 8002DB14
    or_(ctx, V0, V0, A1);                           // 8002DB18 links to the primitive
    const u32 t = jr(ctx, RA);                      // 8002DB1C
    sw(ctx, 0x8002DB20u, V0, A0, 0);                // 8002DB20
    PSX_JUMP_TO(t);
}

// End a list: the link at a0 becomes 0xFFFFFF, the length byte stays.
PSX_GAME_ROUTINE(8002DB28, 0x18) {
    PSX_GAME_ENTRY(8002DB28) {
        PSX_RESUME_DEFAULT(8002DB28);
    }
    PSX_BLOCK(8002DB28, 6);
    lw(ctx, V0, A0, 0);                             // 8002DB28
    lui(ctx, V1, 0x00FF);                           // 8002DB2C
    ori(ctx, V1, V1, 0xFFFF);                       // 8002DB30
    or_(ctx, V0, V0, V1);                           // 8002DB34 link 0xFFFFFF
    const u32 t = jr(ctx, RA);                      // 8002DB38
    sw(ctx, 0x8002DB3Cu, V0, A0, 0);                // 8002DB3C
    PSX_JUMP_TO(t);
}

// The semi-transparency bit (0x02) of the command code at a0 + 7: set when a1 is not
// 0, else cleared; v0 = the code byte stored.
PSX_GAME_ROUTINE(8002DB48, 0x28) {
    PSX_GAME_ENTRY(8002DB48) {
        PSX_RESUME_AT(8002DB50);
        PSX_RESUME_AT(8002DB5C);
        PSX_RESUME_AT(8002DB68);
        PSX_RESUME_DEFAULT(8002DB48);
    }
    PSX_BLOCK(8002DB48, 2);
    {
        const bool t = beq(ctx, A1, ZERO);          // 8002DB48 clear
        lbu(ctx, V0, A0, 7);                        // 8002DB4C the command code
        PSX_BRANCH(t, 8002DB5C, 0x8002DB50u);
    }
PSX_LABEL(8002DB50):
    PSX_BLOCK(8002DB50, 3);
    nop(ctx);                                       // 8002DB50
    j(ctx);                                         // 8002DB54
    ori(ctx, V0, V0, 0x2);                          // 8002DB58 set
    PSX_GOTO(8002DB68);
PSX_LABEL(8002DB5C):
    PSX_BLOCK(8002DB5C, 3);
    nop<kLoadWalk>(ctx);                            // 8002DB5C
    andi<kLoadWalk>(ctx, V0, V0, 0xFD);             // 8002DB60 cleared
    nop(ctx);                                       // 8002DB64
PSX_LABEL(8002DB68):
    PSX_BLOCK(8002DB68, 2);
    const u32 t = jr(ctx, RA);                      // 8002DB68
    sb(ctx, 0x8002DB6Cu, V0, A0, 7);                // 8002DB6C
    PSX_JUMP_TO(t);
}

// The raw-texture bit (0x01) of the command code at a0 + 7: set when a1 is not
// 0, else cleared; v0 = the code byte stored.
PSX_GAME_ROUTINE(8002DB78, 0x28) {
    PSX_GAME_ENTRY(8002DB78) {
        PSX_RESUME_AT(8002DB80);
        PSX_RESUME_AT(8002DB8C);
        PSX_RESUME_AT(8002DB98);
        PSX_RESUME_DEFAULT(8002DB78);
    }
    PSX_BLOCK(8002DB78, 2);
    {
        const bool t = beq(ctx, A1, ZERO);          // 8002DB78 clear
        lbu(ctx, V0, A0, 7);                        // 8002DB7C the command code
        PSX_BRANCH(t, 8002DB8C, 0x8002DB80u);
    }
PSX_LABEL(8002DB80):
    PSX_BLOCK(8002DB80, 3);
    nop(ctx);                                       // 8002DB80
    j(ctx);                                         // 8002DB84
    ori(ctx, V0, V0, 0x1);                          // 8002DB88 set
    PSX_GOTO(8002DB98);
PSX_LABEL(8002DB8C):
    PSX_BLOCK(8002DB8C, 3);
    nop<kLoadWalk>(ctx);                            // 8002DB8C
    andi<kLoadWalk>(ctx, V0, V0, 0xFE);             // 8002DB90 cleared
    nop(ctx);                                       // 8002DB94
PSX_LABEL(8002DB98):
    PSX_BLOCK(8002DB98, 2);
    const u32 t = jr(ctx, RA);                      // 8002DB98
    sb(ctx, 0x8002DB9Cu, V0, A0, 7);                // 8002DB9C
    PSX_JUMP_TO(t);
}

// Header of a four-point Gouraud textured polygon: length 12, code 0x3C.
PSX_GAME_ROUTINE(8002DBA8, 0x14) {
    PSX_GAME_ENTRY(8002DBA8) {
        PSX_RESUME_DEFAULT(8002DBA8);
    }
    PSX_BLOCK(8002DBA8, 5);
    addiu(ctx, V0, ZERO, 12);                       // 8002DBA8 length byte
    sb(ctx, 0x8002DBACu, V0, A0, 3);                // 8002DBAC
    addiu(ctx, V0, ZERO, 0x3C);                     // 8002DBB0 command code
    const u32 t = jr(ctx, RA);                      // 8002DBB4
    sb(ctx, 0x8002DBB8u, V0, A0, 7);                // 8002DBB8
    PSX_JUMP_TO(t);
}

// Header of a 8 x 8 textured rectangle: length 3, code 0x74.
PSX_GAME_ROUTINE(8002DBC8, 0x14) {
    PSX_GAME_ENTRY(8002DBC8) {
        PSX_RESUME_DEFAULT(8002DBC8);
    }
    PSX_BLOCK(8002DBC8, 5);
    addiu(ctx, V0, ZERO, 3);                        // 8002DBC8 length byte
    sb(ctx, 0x8002DBCCu, V0, A0, 3);                // 8002DBCC
    addiu(ctx, V0, ZERO, 0x74);                     // 8002DBD0 command code
    const u32 t = jr(ctx, RA);                      // 8002DBD4
    sb(ctx, 0x8002DBD8u, V0, A0, 7);                // 8002DBD8
    PSX_JUMP_TO(t);
}

// Header of a textured rectangle: length 4, code 0x64.
PSX_GAME_ROUTINE(8002DBE8, 0x14) {
    PSX_GAME_ENTRY(8002DBE8) {
        PSX_RESUME_DEFAULT(8002DBE8);
    }
    PSX_BLOCK(8002DBE8, 5);
    addiu(ctx, V0, ZERO, 4);                        // 8002DBE8 length byte
    sb(ctx, 0x8002DBECu, V0, A0, 3);                // 8002DBEC
    addiu(ctx, V0, ZERO, 0x64);                     // 8002DBF0 command code
    const u32 t = jr(ctx, RA);                      // 8002DBF4
    sb(ctx, 0x8002DBF8u, V0, A0, 7);                // 8002DBF8
    PSX_JUMP_TO(t);
}

// Header of a monochrome rectangle: length 3, code 0x60.
PSX_GAME_ROUTINE(8002DC08, 0x14) {
    PSX_GAME_ENTRY(8002DC08) {
        PSX_RESUME_DEFAULT(8002DC08);
    }
    PSX_BLOCK(8002DC08, 5);
    addiu(ctx, V0, ZERO, 3);                        // 8002DC08 length byte
    sb(ctx, 0x8002DC0Cu, V0, A0, 3);                // 8002DC0C
    addiu(ctx, V0, ZERO, 0x60);                     // 8002DC10 command code
    const u32 t = jr(ctx, RA);                      // 8002DC14
    sb(ctx, 0x8002DC18u, V0, A0, 7);                // 8002DC18
    PSX_JUMP_TO(t);
}

// Header of a monochrome line: length 3, code 0x40.
PSX_GAME_ROUTINE(8002DC28, 0x14) {
    PSX_GAME_ENTRY(8002DC28) {
        PSX_RESUME_DEFAULT(8002DC28);
    }
    PSX_BLOCK(8002DC28, 5);
    addiu(ctx, V0, ZERO, 3);                        // 8002DC28 length byte
    sb(ctx, 0x8002DC2Cu, V0, A0, 3);                // 8002DC2C
    addiu(ctx, V0, ZERO, 0x40);                     // 8002DC30 command code
    const u32 t = jr(ctx, RA);                      // 8002DC34
    sb(ctx, 0x8002DC38u, V0, A0, 7);                // 8002DC38
    PSX_JUMP_TO(t);
}

// Draw-mode primitive with one word: a0 the primitive, a1 drawing into the
// display, a2 dither, a3 the texture-page id; length 1 and the E1h word.
PSX_GAME_ROUTINE(8002DC48, 0x2C) {
    PSX_GAME_ENTRY(8002DC48) {
        PSX_RESUME_AT(8002DC58);
        PSX_RESUME_AT(8002DC5C);
        PSX_RESUME_AT(8002DC64);
        PSX_RESUME_AT(8002DC68);
        PSX_RESUME_DEFAULT(8002DC48);
    }
    PSX_BLOCK(8002DC48, 4);
    {
        addiu(ctx, V0, ZERO, 1);                    // 8002DC48
        sb(ctx, 0x8002DC4Cu, V0, A0, 3);            // 8002DC4C length 1
        const bool t = beq(ctx, A2, ZERO);          // 8002DC50 no dither
        lui(ctx, V0, 0xE100);                       // 8002DC54
        PSX_BRANCH(t, 8002DC5C, 0x8002DC58u);
    }
PSX_LABEL(8002DC58):
    PSX_BLOCK(8002DC58, 1);
    ori(ctx, V0, V0, 0x200);                        // 8002DC58 dither
PSX_LABEL(8002DC5C):
    PSX_BLOCK(8002DC5C, 2);
    {
        const bool t = beq(ctx, A1, ZERO);          // 8002DC5C not into the display
        andi(ctx, A3, A3, 0x9FF);                   // 8002DC60
        PSX_BRANCH(t, 8002DC68, 0x8002DC64u);
    }
PSX_LABEL(8002DC64):
    PSX_BLOCK(8002DC64, 1);
    ori(ctx, A3, A3, 0x400);                        // 8002DC64 drawing into the display
PSX_LABEL(8002DC68):
    PSX_BLOCK(8002DC68, 3);
    or_(ctx, V0, V0, A3);                           // 8002DC68
    const u32 t = jr(ctx, RA);                      // 8002DC6C
    sw(ctx, 0x8002DC70u, V0, A0, 4);                // 8002DC70 the E1h word
    PSX_JUMP_TO(t);
}

// Draw-mode primitive with two words: as the one-word form with length 2, then
// the E2h word from the rectangle at sp + 16, or 0 when it is 0.
PSX_GAME_ROUTINE(8002DC78, 0x94) {
    PSX_GAME_ENTRY(8002DC78) {
        PSX_RESUME_AT(8002DC90);
        PSX_RESUME_AT(8002DC94);
        PSX_RESUME_AT(8002DC9C);
        PSX_RESUME_AT(8002DCA0);
        PSX_RESUME_AT(8002DCAC);
        PSX_RESUME_AT(8002DD00);
        PSX_RESUME_AT(8002DD04);
        PSX_RESUME_DEFAULT(8002DC78);
    }
    PSX_BLOCK(8002DC78, 6);
    {
        lw(ctx, T0, SP, 16);                        // 8002DC78 the window rectangle, fifth argument
        addiu(ctx, V0, ZERO, 2);                    // 8002DC7C
        sb(ctx, 0x8002DC80u, V0, A0, 3);            // 8002DC80 length 2
        lui(ctx, V0, 0xE100);                       // 8002DC84
        const bool t = beq(ctx, A2, ZERO);          // 8002DC88 no dither
        nop(ctx);                                   // 8002DC8C
        PSX_BRANCH(t, 8002DC94, 0x8002DC90u);
    }
PSX_LABEL(8002DC90):
    PSX_BLOCK(8002DC90, 1);
    ori(ctx, V0, V0, 0x200);                        // 8002DC90 dither
PSX_LABEL(8002DC94):
    PSX_BLOCK(8002DC94, 2);
    {
        const bool t = beq(ctx, A1, ZERO);          // 8002DC94 not into the display
        andi(ctx, A3, A3, 0x9FF);                   // 8002DC98
        PSX_BRANCH(t, 8002DCA0, 0x8002DC9Cu);
    }
PSX_LABEL(8002DC9C):
    PSX_BLOCK(8002DC9C, 1);
    ori(ctx, A3, A3, 0x400);                        // 8002DC9C drawing into the display
PSX_LABEL(8002DCA0):
    PSX_BLOCK(8002DCA0, 3);
    {
        or_(ctx, V0, V0, A3);                       // 8002DCA0
        const bool t = beq(ctx, T0, ZERO);          // 8002DCA4 no rectangle
        sw(ctx, 0x8002DCA8u, V0, A0, 4);            // 8002DCA8 the E1h word
        PSX_BRANCH(t, 8002DD00, 0x8002DCACu);
    }
PSX_LABEL(8002DCAC):
    PSX_BLOCK(8002DCAC, 21);
    lbu(ctx, T1, T0, 2);                            // 8002DCAC y, low byte
    lbu(ctx, T2, T0, 0);                            // 8002DCB0 x, low byte
    lh(ctx, T3, T0, 6);                             // 8002DCB4 h
    lh(ctx, T4, T0, 4);                             // 8002DCB8 w
    srl(ctx, T1, T1, 3);                            // 8002DCBC offset y
    sll(ctx, T1, T1, 15);                           // 8002DCC0
    srl(ctx, T2, T2, 3);                            // 8002DCC4 offset x
    sll(ctx, T2, T2, 10);                           // 8002DCC8
    subu(ctx, T3, ZERO, T3);                        // 8002DCCC
    sll(ctx, T3, T3, 2);                            // 8002DCD0
    andi(ctx, T3, T3, 0x3E0);                       // 8002DCD4 mask y in bits 5-9
    subu(ctx, T4, ZERO, T4);                        // 8002DCD8
    andi(ctx, T4, T4, 0xFF);                        // 8002DCDC
    srl(ctx, V0, T4, 3);                            // 8002DCE0 mask x
    lui(ctx, T5, 0xE200);                           // 8002DCE4
    or_(ctx, T5, T5, T1);                           // 8002DCE8
    or_(ctx, T5, T5, T2);                           // 8002DCEC
    or_(ctx, T5, T5, T3);                           // 8002DCF0
    or_(ctx, T5, T5, V0);                           // 8002DCF4
    j(ctx);                                         // 8002DCF8
    sw(ctx, 0x8002DCFCu, T5, A0, 8);                // 8002DCFC the E2h word
    PSX_GOTO(8002DD04);
PSX_LABEL(8002DD00):
    PSX_BLOCK(8002DD00, 1);
    sw(ctx, 0x8002DD00u, ZERO, A0, 8);              // 8002DD00 no rectangle: 0
PSX_LABEL(8002DD04):
    PSX_BLOCK(8002DD04, 2);
    const u32 t = jr(ctx, RA);                      // 8002DD04
    nop(ctx);                                       // 8002DD08
    PSX_JUMP_TO(t);
}
