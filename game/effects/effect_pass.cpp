// The effect pass (0x8002497C-0x8002719B, one 0x110-byte frame) and the
// effect table reset (0x8002719C).
//
// The pass is cut into section functions where the image starts a function;
// its ten jump targets (the nine kind handlers the kind table at 0x8007A928
// names, and the next-slot ending 0x80027134) are entries of one shared body
// over the whole routine, so their rows carry the whole routine's code range.
// Translated here: the entry part (0x8002497C), the loop step with the free
// ending (0x80027130) and the epilogue (0x80027168). The other section functions and the shared body are
// not translated yet: their rows and code ranges stand, and reaching them
// ends in the unresolved-target report.
//
// Frame words: +0x88 slot index, +0x90 slot address; fp = slot + 0x16; saved
// s0-s7 at +0xE8..+0x104, fp at +0x108, ra at +0x10C.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Entry part: frame of 0x110 with s0-s7, fp, ra saved; RT := the current
// view's matrix (view pointer 0x8007BB7C, matrix at +0x3C); slot address
// 0x80094708, vertex pointer sp + 0x28, the divide-by-360 multiplier, slot
// index 0; the word at 0x8007B904 := 0x8007F368; fp := slot 0 + 0x16. On into
// the slot head.
PSX_GAME_ROUTINE(8002497C, 0x98) {
    PSX_GAME_ENTRY(8002497C) { PSX_RESUME_DEFAULT(8002497C); }
    PSX_BLOCK(8002497C, 38);
    addiu(ctx, SP, SP, -0x110);                     // 8002497C
    sw(ctx, 0x80024980u, RA, SP, 0x10C);
    sw(ctx, 0x80024984u, FP, SP, 0x108);
    sw(ctx, 0x80024988u, S7, SP, 0x104);
    sw(ctx, 0x8002498Cu, S6, SP, 0x100);
    sw(ctx, 0x80024990u, S5, SP, 0xFC);
    sw(ctx, 0x80024994u, S4, SP, 0xF8);
    sw(ctx, 0x80024998u, S3, SP, 0xF4);
    sw(ctx, 0x8002499Cu, S2, SP, 0xF0);
    sw(ctx, 0x800249A0u, S1, SP, 0xEC);
    sw(ctx, 0x800249A4u, S0, SP, 0xE8);
    lui(ctx, V0, 0x8008);                           // 800249A8
    lw(ctx, V0, V0, -0x4484);                       // 800249AC view pointer
    nop(ctx);
    lw(ctx, T0, V0, 0x3C);                          // 800249B4 view_matrix
    lw(ctx, T1, V0, 0x40);
    lw(ctx, T2, V0, 0x44);
    lw(ctx, T3, V0, 0x48);
    lw(ctx, T4, V0, 0x4C);                          // 800249C4
    ctc2(ctx, T0, 0);                               // 800249C8 RT
    ctc2(ctx, T1, 1);
    ctc2(ctx, T2, 2);
    ctc2(ctx, T3, 3);
    ctc2(ctx, T4, 4);                               // 800249D8
    lui(ctx, V0, 0x8009);                           // 800249DC
    addiu(ctx, V0, V0, 0x4708);
    sw(ctx, 0x800249E4u, V0, SP, 0x90);             // slot_ptr
    addiu(ctx, V1, SP, 0x28);                       // 800249E8
    sw(ctx, 0x800249ECu, V1, SP, 0x98);             // vertex_ptr
    lui(ctx, V1, 0xB60B);                           // 800249F0
    ori(ctx, V1, V1, 0x60B7);
    sw(ctx, 0x800249F8u, V1, SP, 0xB8);             // div360
    sw(ctx, 0x800249FCu, ZERO, SP, 0x88);           // slot_index
    lui(ctx, V1, 0x8008);                           // 80024A00
    addiu(ctx, V1, V1, -0x0C98);                    // 0x8007F368
    sw(ctx, 0x80024A08u, V1, GP, 0x7C);             // 0x8007B904
    lui(ctx, FP, 0x8009);                           // 80024A0C
    addiu(ctx, FP, FP, 0x471E);                     // 80024A10 slot 0 + 0x16
    PSX_FALLTHROUGH_GAME(80024A14);
}

// Slot head with the kind dispatch and section A's handlers.
PSX_GAME_UNTRANSLATED(80024A14, 0x868);
// Section B: the rotating-quad handlers, the kill ending, their link call.
PSX_GAME_UNTRANSLATED(8002527C, 0xD4);
PSX_GAME_UNTRANSLATED(80025350, 0x460);
PSX_GAME_UNTRANSLATED(800257B0, 0x8);
PSX_GAME_UNTRANSLATED(800257B8, 0xE0);
PSX_GAME_UNTRANSLATED(80025898, 0x198);
PSX_GAME_UNTRANSLATED(80025A30, 0xC);
// Section C: the rotating-quad update step and the first ring kind.
PSX_GAME_UNTRANSLATED(80025A3C, 0x80C);
// Section D: the rest of the first ring kind, the second ring kind.
PSX_GAME_UNTRANSLATED(80026248, 0x28);
PSX_GAME_UNTRANSLATED(80026270, 0x498);
PSX_GAME_UNTRANSLATED(80026708, 0x388);
PSX_GAME_UNTRANSLATED(80026A90, 0x68);
// Section E: the rest of the second ring kind, the ring link ending, the
// rotated-corner quad handler.
PSX_GAME_UNTRANSLATED(80026AF8, 0xC0);
PSX_GAME_UNTRANSLATED(80026BB8, 0x15C);
PSX_GAME_UNTRANSLATED(80026D14, 0x41C);

// Free ending and loop step: kind = v0 (-1 from the slot head's delay slot);
// index + 1, address + 24, fp + 24; below 40 back to the slot head, else on
// into the epilogue. 0x80027134, one word in, is the shared body's entry.
PSX_GAME_ROUTINE(80027130, 0x38) {
    PSX_GAME_ENTRY(80027130) { PSX_RESUME_DEFAULT(80027130); }
    PSX_BLOCK(80027130, 14);
    sh(ctx, 0x80027130u, V0, FP, 0);                // kind
    lw(ctx, V0, SP, 0x88);                          // 80027134 slot index
    nop(ctx);
    addiu(ctx, V0, V0, 1);                          // 8002713C
    sw(ctx, 0x80027140u, V0, SP, 0x88);
    lw(ctx, V1, SP, 0x90);                          // 80027144 slot address
    nop(ctx);
    addiu(ctx, V1, V1, 0x18);                       // 8002714C
    sw(ctx, 0x80027150u, V1, SP, 0x90);
    lw(ctx, V0, SP, 0x88);                          // 80027154
    nop(ctx);
    slti(ctx, V0, V0, 40);                          // 8002715C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027160
        addiu(ctx, FP, FP, 0x18);                   // 80027164
        PSX_BRANCH_OUT(t, 0x80024A14u, 0x80027168u);
    }
    PSX_FALLTHROUGH_GAME(80027168);
}

// Epilogue: the saved registers back, the frame released, return.
PSX_GAME_ROUTINE(80027168, 0x34) {
    PSX_GAME_ENTRY(80027168) { PSX_RESUME_DEFAULT(80027168); }
    PSX_BLOCK(80027168, 13);
    lw(ctx, RA, SP, 0x10C);                         // 80027168
    lw(ctx, FP, SP, 0x108);
    lw(ctx, S7, SP, 0x104);
    lw(ctx, S6, SP, 0x100);
    lw(ctx, S5, SP, 0xFC);
    lw(ctx, S4, SP, 0xF8);
    lw(ctx, S3, SP, 0xF4);
    lw(ctx, S2, SP, 0xF0);
    lw(ctx, S1, SP, 0xEC);
    lw(ctx, S0, SP, 0xE8);                          // 8002718C
    addiu(ctx, SP, SP, 0x110);                      // 80027190
    {
        const u32 t = jr(ctx, RA);                  // 80027194
        nop(ctx);                                   // 80027198
        PSX_JUMP_TO(t);
    }
}

// The shared body over the whole routine, entered at the kind handlers and
// the next-slot ending.
PSX_GAME_UNTRANSLATED_BODY(8002497C, 8002497C, 0x2820);
PSX_GAME_ALIAS_ENTRY(80024BCC);
PSX_GAME_ALIAS_ENTRY(80024E1C);
PSX_GAME_ALIAS_ENTRY(80024FC0);
PSX_GAME_ALIAS_ENTRY(800251C0);
PSX_GAME_ALIAS_ENTRY(8002548C);
PSX_GAME_ALIAS_ENTRY(80025758);
PSX_GAME_ALIAS_ENTRY(80025A80);
PSX_GAME_ALIAS_ENTRY(800263D0);
PSX_GAME_ALIAS_ENTRY(80026D24);
PSX_GAME_ALIAS_ENTRY(80027134);

// Effect table reset: life = -1 in 50 records from 0x80094708 (the 40 the
// pass and the spawner use and the ten after them); v0 = -1, v1 =
// 0x80094BB8, a0 = -1 on return.
PSX_GAME_ROUTINE(8002719C, 0x28) {
    PSX_GAME_ENTRY(8002719C) {
        PSX_RESUME_AT(800271AC);
        PSX_RESUME_AT(800271BC);
        PSX_RESUME_DEFAULT(8002719C);
    }
    PSX_BLOCK(8002719C, 4);
    lui(ctx, V1, 0x8009);                           // 8002719C
    addiu(ctx, V1, V1, 0x4708);
    li(ctx, A0, -1);                                // 800271A4
    li(ctx, V0, 0x31);                              // 800271A8 49
PSX_LABEL(800271AC):
    PSX_BLOCK(800271AC, 4);
    sh(ctx, 0x800271ACu, A0, V1, 0x0C);             // life
    addiu(ctx, V0, V0, -1);                         // 800271B0
    {
        const bool t = bgez(ctx, V0);               // 800271B4
        addiu(ctx, V1, V1, 0x18);                   // 800271B8
        PSX_BRANCH(t, 800271AC, 0x800271BCu);
    }
PSX_LABEL(800271BC):
    PSX_BLOCK(800271BC, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800271BC
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
