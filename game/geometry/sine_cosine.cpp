// Sine and cosine (0x8002DEA8-0x8002E017) from the quarter-wave table
// quarter_sine_table (1025 halfwords at 0x800743F0, T[i] = sine of i/4096 turn
// in 4.12). Angles: 4096 units per turn; only the low 12 bits of the angle (of
// its negation for a negative angle) reach the table. The quadrant is found by
// signed comparisons x < 2049, then x < 1025 or x < 3073, so the boundary angles
// belong to the quadrant below them. Also the two unreached words between the
// cosine and the geometry start-up.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Sine: a0 = angle; v0 = lookup(a & 0xFFF), or -lookup((-a) & 0xFFF) for a
// negative angle. 24-byte frame, ra at sp+16 across the call of the lookup.
PSX_GAME_ROUTINE(8002DEA8, 0x3C) {
    PSX_GAME_ENTRY(8002DEA8) {
        PSX_RESUME_AT(8002DEB4);
        PSX_RESUME_AT(8002DEBC);
        PSX_RESUME_AT(8002DEC4);
        PSX_RESUME_AT(8002DED0);
        PSX_RESUME_AT(8002DED4);
        PSX_RESUME_DEFAULT(8002DEA8);
    }
    PSX_BLOCK(8002DEA8, 3);
    addiu(ctx, SP, SP, -24);                        // 8002DEA8
    {
        const bool t = bltz(ctx, A0);               // 8002DEAC negative angle
        sw(ctx, 0x8002DEB0u, RA, SP, 16);           // 8002DEB0
        PSX_BRANCH(t, 8002DEC4, 0x8002DEB4u);
    }
PSX_LABEL(8002DEB4):
    PSX_BLOCK(8002DEB4, 2);
    jal(ctx, 0x8002DEB4u);                          // 8002DEB4
    andi(ctx, A0, A0, 0xFFF);                       // 8002DEB8
    PSX_CALL(0x8002DEE4u);
PSX_LABEL(8002DEBC):
    PSX_BLOCK(8002DEBC, 2);
    j<kLoadWalk>(ctx);                              // 8002DEBC
    nop<kLoadWalk>(ctx);                            // 8002DEC0
    PSX_GOTO(8002DED4);
PSX_LABEL(8002DEC4):
    PSX_BLOCK(8002DEC4, 3);
    subu(ctx, A0, ZERO, A0);                        // 8002DEC4 -2^31 stays -2^31
    jal(ctx, 0x8002DEC8u);                          // 8002DEC8
    andi(ctx, A0, A0, 0xFFF);                       // 8002DECC
    PSX_CALL(0x8002DEE4u);
PSX_LABEL(8002DED0):
    PSX_BLOCK(8002DED0, 1);
    subu(ctx, V0, ZERO, V0);                        // 8002DED0
PSX_LABEL(8002DED4):
    PSX_BLOCK(8002DED4, 4);
    lw<kLoadWalk>(ctx, RA, SP, 16);                 // 8002DED4
    nop<kLoadWalk>(ctx);                            // 8002DED8
    const u32 t = jr<kLoadWalk>(ctx, RA);           // 8002DEDC
    addiu(ctx, SP, SP, 24);                         // 8002DEE0
    PSX_JUMP_TO(t);
}

// Quarter-wave lookup: a0 = x in 0..4095; v0 = T[x], T[2048 - x], -T[x - 2048]
// or -T[4096 - x] by quadrant.
PSX_GAME_ROUTINE(8002DEE4, 0x90) {
    PSX_GAME_ENTRY(8002DEE4) {
        PSX_RESUME_AT(8002DEF0);
        PSX_RESUME_AT(8002DEF8);
        PSX_RESUME_AT(8002DF00);
        PSX_RESUME_AT(8002DF18);
        PSX_RESUME_AT(8002DF24);
        PSX_RESUME_AT(8002DF2C);
        PSX_RESUME_DEFAULT(8002DEE4);
    }
    PSX_BLOCK(8002DEE4, 3);
    slti(ctx, AT, A0, 2049);                        // 8002DEE4
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002DEE8 upper half
        slti(ctx, AT, A0, 1025);                    // 8002DEEC
        PSX_BRANCH(t, 8002DF18, 0x8002DEF0u);
    }
PSX_LABEL(8002DEF0):
    PSX_BLOCK(8002DEF0, 2);
    {
        const bool t = bne(ctx, AT, ZERO);          // 8002DEF0 first quadrant: T[x]
        move(ctx, V1, A0);                          // 8002DEF4
        PSX_BRANCH(t, 8002DF00, 0x8002DEF8u);
    }
PSX_LABEL(8002DEF8):
    PSX_BLOCK(8002DEF8, 2);
    addiu(ctx, V1, ZERO, 2048);                     // 8002DEF8 second: T[2048 - x]
    subu(ctx, V1, V1, A0);                          // 8002DEFC
PSX_LABEL(8002DF00):
    PSX_BLOCK(8002DF00, 6);
    sll(ctx, V1, V1, 1);                            // 8002DF00
    lui(ctx, AT, 0x8007);                           // 8002DF04
    addu(ctx, AT, AT, V1);                          // 8002DF08
    lh(ctx, V0, AT, 0x43F0);                        // 8002DF0C T[v1]
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 8002DF10
        nop<kLoadWalk>(ctx);                        // 8002DF14
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8002DF18):
    PSX_BLOCK(8002DF18, 3);
    slti(ctx, AT, A0, 3073);                        // 8002DF18
    {
        const bool t = bne(ctx, AT, ZERO);          // 8002DF1C third: -T[x - 2048]
        addiu(ctx, V1, A0, -2048);                  // 8002DF20
        PSX_BRANCH(t, 8002DF2C, 0x8002DF24u);
    }
PSX_LABEL(8002DF24):
    PSX_BLOCK(8002DF24, 2);
    addiu(ctx, V1, ZERO, 4096);                     // 8002DF24 fourth: -T[4096 - x]
    subu(ctx, V1, V1, A0);                          // 8002DF28
PSX_LABEL(8002DF2C):
    PSX_BLOCK(8002DF2C, 6);
    sll(ctx, V1, V1, 1);                            // 8002DF2C
    lui(ctx, AT, 0x8007);                           // 8002DF30
    addu(ctx, AT, AT, V1);                          // 8002DF34
    lh(ctx, V0, AT, 0x43F0);                        // 8002DF38
    const u32 t = jr<kLoadWalk>(ctx, RA);           // 8002DF3C
    subu<kLoadWalk>(ctx, V0, ZERO, V0);             // 8002DF40
    PSX_JUMP_TO(t);
}

// Cosine: a0 = angle; x = a & 0xFFF, or (-a) & 0xFFF for a negative angle;
// v0 = T[1024 - x], -T[x - 1024], -T[3072 - x] or T[x - 3072] by quadrant.
PSX_GAME_ROUTINE(8002DF78, 0xA0) {
    PSX_GAME_ENTRY(8002DF78) {
        PSX_RESUME_AT(8002DF80);
        PSX_RESUME_AT(8002DF84);
        PSX_RESUME_AT(8002DF94);
        PSX_RESUME_AT(8002DF9C);
        PSX_RESUME_AT(8002DFA4);
        PSX_RESUME_AT(8002DFAC);
        PSX_RESUME_AT(8002DFB8);
        PSX_RESUME_AT(8002DFC0);
        PSX_RESUME_AT(8002DFC4);
        PSX_RESUME_AT(8002DFDC);
        PSX_RESUME_DEFAULT(8002DF78);
    }
    PSX_BLOCK(8002DF78, 2);
    {
        const bool t = bgez(ctx, A0);               // 8002DF78
        nop(ctx);                                   // 8002DF7C
        PSX_BRANCH(t, 8002DF84, 0x8002DF80u);
    }
PSX_LABEL(8002DF80):
    PSX_BLOCK(8002DF80, 1);
    subu(ctx, A0, ZERO, A0);                        // 8002DF80 negative angle
PSX_LABEL(8002DF84):
    PSX_BLOCK(8002DF84, 4);
    andi(ctx, A0, A0, 0xFFF);                       // 8002DF84
    slti(ctx, AT, A0, 2049);                        // 8002DF88
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002DF8C upper half
        slti(ctx, AT, A0, 1025);                    // 8002DF90
        PSX_BRANCH(t, 8002DFAC, 0x8002DF94u);
    }
PSX_LABEL(8002DF94):
    PSX_BLOCK(8002DF94, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002DF94
        addiu(ctx, V1, ZERO, 1024);                 // 8002DF98
        PSX_BRANCH(t, 8002DFA4, 0x8002DF9Cu);
    }
PSX_LABEL(8002DF9C):
    PSX_BLOCK(8002DF9C, 2);
    j(ctx);                                         // 8002DF9C first: T[1024 - x]
    subu(ctx, V1, V1, A0);                          // 8002DFA0
    PSX_GOTO(8002DFC4);
PSX_LABEL(8002DFA4):
    PSX_BLOCK(8002DFA4, 2);
    j(ctx);                                         // 8002DFA4 second: -T[x - 1024]
    addiu(ctx, V1, A0, -1024);                      // 8002DFA8
    PSX_GOTO(8002DFDC);
PSX_LABEL(8002DFAC):
    PSX_BLOCK(8002DFAC, 3);
    slti(ctx, AT, A0, 3073);                        // 8002DFAC
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002DFB0
        addiu(ctx, V1, ZERO, 3072);                 // 8002DFB4
        PSX_BRANCH(t, 8002DFC0, 0x8002DFB8u);
    }
PSX_LABEL(8002DFB8):
    PSX_BLOCK(8002DFB8, 2);
    j(ctx);                                         // 8002DFB8 third: -T[3072 - x]
    subu(ctx, V1, V1, A0);                          // 8002DFBC
    PSX_GOTO(8002DFDC);
PSX_LABEL(8002DFC0):
    PSX_BLOCK(8002DFC0, 1);
    addiu(ctx, V1, A0, -3072);                      // 8002DFC0 fourth: T[x - 3072]
PSX_LABEL(8002DFC4):
    PSX_BLOCK(8002DFC4, 6);
    sll(ctx, V1, V1, 1);                            // 8002DFC4
    lui(ctx, AT, 0x8007);                           // 8002DFC8
    addu(ctx, AT, AT, V1);                          // 8002DFCC
    lh(ctx, V0, AT, 0x43F0);                        // 8002DFD0
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 8002DFD4
        nop<kLoadWalk>(ctx);                        // 8002DFD8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8002DFDC):
    PSX_BLOCK(8002DFDC, 6);
    sll(ctx, V1, V1, 1);                            // 8002DFDC
    lui(ctx, AT, 0x8007);                           // 8002DFE0
    addu(ctx, AT, AT, V1);                          // 8002DFE4
    lh(ctx, V0, AT, 0x43F0);                        // 8002DFE8
    const u32 t = jr<kLoadWalk>(ctx, RA);           // 8002DFEC
    subu<kLoadWalk>(ctx, V0, ZERO, V0);             // 8002DFF0
    PSX_JUMP_TO(t);
}

// Two words that no guest code reaches: hi into t6, then on into the geometry
// start-up.
PSX_GAME_ROUTINE(8002E018, 0x8) {
    PSX_GAME_ENTRY(8002E018) { PSX_RESUME_DEFAULT(8002E018); }
    PSX_BLOCK(8002E018, 2);
    mfhi(ctx, T6);                                  // 8002E018
    nop(ctx);                                       // 8002E01C
    PSX_FALLTHROUGH_GAME(8002E020);
}
