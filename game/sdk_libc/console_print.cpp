// Console formatted print (0x8002797C-0x8002804F): the front gathers a1-a3
// into the caller's home slots, so that they and the caller's stacked words
// form one array of 32-bit argument slots, and calls the engine with a0 = 1,
// a1 = the format, a2 = the first slot. The engine puts literal bytes through
// the buffered console output (0x800280AC) uncounted and turns each directive
// into a field through a 121-word case table in the executable's data
// (0x8007ABF8, codes 0-120; 0x79 and above take the default case); at the end
// of the format it flushes once (0x800281A8) and returns the count of the
// directives' characters. A null format returns 0 with no output and no flush.
//
// Engine frame (120 bytes): 16-55 conversion buffer (digits from sp+55 down,
// a character at sp+16), 56 count, 60 precision slot, 64 trailing zeros, 68
// width, 72 digit table, 80-119 saved s0-s7, fp, ra. Registers: s7 format
// byte, s1 next argument slot, s3 flags, fp sign, s4 precision then printed
// length L, s5 content length M, s6 text length, s2 text, s0 digits and fill
// counter, a1 base, v1 value.
// Flags: 1 l (whole word), 2 further modifier, 4 h (low 16 bits sign-extended),
// 8 #, 0x10 - (fill on the right), 0x20 0 (zero fill), 0x40 0x/0X prefix.
//
// The case entries and the engine's continuations are entries of one shared
// body over 0x80027A0C-0x8002804F; every resume point of the body is served
// through its first entry.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Front: a0 = format, a1-a3 and the caller's stack words = the arguments.
PSX_GAME_ROUTINE(8002797C, 0x3C) {
    PSX_GAME_ENTRY(8002797C) {
        PSX_RESUME_AT(800279A8);
        PSX_RESUME_DEFAULT(8002797C);
    }
    PSX_BLOCK(8002797C, 11);
    addiu(ctx, SP, SP, -24);                        // 8002797C
    sw(ctx, 0x80027980u, A0, SP, 24);               // 80027980 the caller's home slots
    sw(ctx, 0x80027984u, A1, SP, 28);               // 80027984
    sw(ctx, 0x80027988u, A2, SP, 32);               // 80027988
    sw(ctx, 0x8002798Cu, A3, SP, 36);               // 8002798C
    sw(ctx, 0x80027990u, RA, SP, 16);               // 80027990
    addiu(ctx, A0, ZERO, 1);                        // 80027994
    lw(ctx, A1, SP, 24);                            // 80027998 the format
    addiu(ctx, A2, SP, 28);                         // 8002799C the first argument slot
    jal(ctx, 0x800279A0u);                          // 800279A0
    nop(ctx);                                       // 800279A4
    PSX_CALL(0x800279BCu);
PSX_LABEL(800279A8):
    PSX_BLOCK(800279A8, 4);
    lw(ctx, RA, SP, 16);                            // 800279A8
    nop(ctx);                                       // 800279AC
    const u32 t = jr(ctx, RA);                      // 800279B0
    addiu(ctx, SP, SP, 24);                         // 800279B4
    PSX_JUMP_TO(t);
}

// Engine: prologue, the null-format test and the set-up; falls through into
// the main loop.
PSX_GAME_ROUTINE(800279BC, 0x50) {
    PSX_GAME_ENTRY(800279BC) {
        PSX_RESUME_AT(800279F4);
        PSX_RESUME_DEFAULT(800279BC);
    }
    PSX_BLOCK(800279BC, 14);
    addiu(ctx, SP, SP, -120);                       // 800279BC
    sw(ctx, 0x800279C0u, S0, SP, 80);               // 800279C0
    sw(ctx, 0x800279C4u, S1, SP, 84);               // 800279C4
    sw(ctx, 0x800279C8u, S2, SP, 88);               // 800279C8
    sw(ctx, 0x800279CCu, S3, SP, 92);               // 800279CC
    sw(ctx, 0x800279D0u, S4, SP, 96);               // 800279D0
    sw(ctx, 0x800279D4u, S5, SP, 100);              // 800279D4
    sw(ctx, 0x800279D8u, S6, SP, 104);              // 800279D8
    sw(ctx, 0x800279DCu, S7, SP, 108);              // 800279DC
    sw(ctx, 0x800279E0u, FP, SP, 112);              // 800279E0
    sw(ctx, 0x800279E4u, RA, SP, 116);              // 800279E4
    move(ctx, S1, A2);                              // 800279E8 argument slots
    {
        const bool t = beq(ctx, A1, ZERO);          // 800279EC null format: return 0
        move(ctx, V0, ZERO);                        // 800279F0
        PSX_BRANCH_OUT(t, 0x80028020u, 0x800279F4u);
    }
PSX_LABEL(800279F4):
    PSX_BLOCK(800279F4, 6);
    move(ctx, S7, A1);                              // 800279F4
    lui(ctx, V0, 0x8008);                           // 800279F8
    addiu(ctx, V0, V0, -0x5438);                    // 800279FC 0x8007ABC8, the lower-case digits
    sw(ctx, 0x80027A00u, V0, SP, 72);               // 80027A00
    sw(ctx, 0x80027A04u, ZERO, SP, 56);             // 80027A04 count = 0
    nop(ctx);                                       // 80027A08
    PSX_FALLTHROUGH_GAME(80027A0C);
}

// The main loop, the directive loop, the case entries, the field output, the
// end and the epilogue.
PSX_GAME_ALIAS_BODY(800279BC, 80027A0C, 0x644) {
    PSX_GAME_ALIAS_ENTRY(80027A68);  // flag space (serves the resume points)
    PSX_GAME_ALIAS_ENTRY(80027A0C);  // main loop
    PSX_GAME_ALIAS_ENTRY(80027A78);  // flag #
    PSX_GAME_ALIAS_ENTRY(80027A80);  // width *
    PSX_GAME_ALIAS_ENTRY(80027A9C);  // flag -
    PSX_GAME_ALIAS_ENTRY(80027AA4);  // flag +
    PSX_GAME_ALIAS_ENTRY(80027AAC);  // precision
    PSX_GAME_ALIAS_ENTRY(80027B34);  // flag 0
    PSX_GAME_ALIAS_ENTRY(80027B3C);  // width digits
    PSX_GAME_ALIAS_ENTRY(80027B98);  // further modifier
    PSX_GAME_ALIAS_ENTRY(80027BA0);  // h
    PSX_GAME_ALIAS_ENTRY(80027BA8);  // l
    PSX_GAME_ALIAS_ENTRY(80027BB0);  // c
    PSX_GAME_ALIAS_ENTRY(80027BCC);  // D
    PSX_GAME_ALIAS_ENTRY(80027BD0);  // d
    PSX_GAME_ALIAS_ENTRY(80027C14);  // n
    PSX_GAME_ALIAS_ENTRY(80027C50);  // O
    PSX_GAME_ALIAS_ENTRY(80027C54);  // o
    PSX_GAME_ALIAS_ENTRY(80027C88);  // p
    PSX_GAME_ALIAS_ENTRY(80027C98);  // s
    PSX_GAME_ALIAS_ENTRY(80027CF8);  // U
    PSX_GAME_ALIAS_ENTRY(80027CFC);  // u
    PSX_GAME_ALIAS_ENTRY(80027D30);  // X
    PSX_GAME_ALIAS_ENTRY(80027D3C);  // x
    PSX_GAME_ALIAS_ENTRY(80027E6C);  // left fill
    PSX_GAME_ALIAS_ENTRY(80027E9C);  // sign, prefix, zeros, text, right fill, count
    PSX_GAME_ALIAS_ENTRY(80027FEC);  // end of the format
    PSX_GAME_ALIAS_ENTRY(80028000);  // default: the character itself, counted
    PSX_GAME_ALIAS_ENTRY(80028010);  // put a0
    PSX_GAME_ALIAS_ENTRY(80028018);  // next format byte
    PSX_GAME_ALIAS_ENTRY(80028020);  // epilogue
    PSX_GAME_BODY_PIECE(80027A0C, 0x460);  // main loop, directive loop, the case bodies
    PSX_GAME_BODY_PIECE(80027E6C, 0x30);  // left fill
    PSX_GAME_BODY_PIECE(80027E9C, 0x174);  // sign, prefix, zeros, text, right fill, count; end and default
    PSX_GAME_BODY_PIECE(80028010, 0x8);  // put a0
    PSX_GAME_BODY_PIECE(80028018, 0x8);  // next format byte
    PSX_GAME_BODY_PIECE(80028020, 0x30);  // epilogue
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80027A1C);
        PSX_RESUME_AT(80027A24);
        PSX_RESUME_AT(80027A3C);
        PSX_RESUME_AT(80027A54);
        PSX_RESUME_AT(80027A70);
        PSX_RESUME_AT(80027A94);
        PSX_RESUME_AT(80027AC0);
        PSX_RESUME_AT(80027AD4);
        PSX_RESUME_AT(80027AE0);
        PSX_RESUME_AT(80027AF8);
        PSX_RESUME_AT(80027B18);
        PSX_RESUME_AT(80027B20);
        PSX_RESUME_AT(80027B28);
        PSX_RESUME_AT(80027B44);
        PSX_RESUME_AT(80027B70);
        PSX_RESUME_AT(80027B88);
        PSX_RESUME_AT(80027BE4);
        PSX_RESUME_AT(80027BEC);
        PSX_RESUME_AT(80027BF0);
        PSX_RESUME_AT(80027BF8);
        PSX_RESUME_AT(80027C2C);
        PSX_RESUME_AT(80027C34);
        PSX_RESUME_AT(80027C3C);
        PSX_RESUME_AT(80027C40);
        PSX_RESUME_AT(80027C68);
        PSX_RESUME_AT(80027C70);
        PSX_RESUME_AT(80027C74);
        PSX_RESUME_AT(80027CAC);
        PSX_RESUME_AT(80027CB4);
        PSX_RESUME_AT(80027CBC);
        PSX_RESUME_AT(80027CC8);
        PSX_RESUME_AT(80027CD0);
        PSX_RESUME_AT(80027CE4);
        PSX_RESUME_AT(80027CEC);
        PSX_RESUME_AT(80027CF0);
        PSX_RESUME_AT(80027D10);
        PSX_RESUME_AT(80027D18);
        PSX_RESUME_AT(80027D1C);
        PSX_RESUME_AT(80027D50);
        PSX_RESUME_AT(80027D58);
        PSX_RESUME_AT(80027D5C);
        PSX_RESUME_AT(80027D68);
        PSX_RESUME_AT(80027D70);
        PSX_RESUME_AT(80027D74);
        PSX_RESUME_AT(80027D7C);
        PSX_RESUME_AT(80027D88);
        PSX_RESUME_AT(80027D90);
        PSX_RESUME_AT(80027D98);
        PSX_RESUME_AT(80027DA0);
        PSX_RESUME_AT(80027DA4);
        PSX_RESUME_AT(80027DC4);
        PSX_RESUME_AT(80027DDC);
        PSX_RESUME_AT(80027DE4);
        PSX_RESUME_AT(80027DF4);
        PSX_RESUME_AT(80027DFC);
        PSX_RESUME_AT(80027E04);
        PSX_RESUME_AT(80027E10);
        PSX_RESUME_AT(80027E14);
        PSX_RESUME_AT(80027E1C);
        PSX_RESUME_AT(80027E20);
        PSX_RESUME_AT(80027E2C);
        PSX_RESUME_AT(80027E30);
        PSX_RESUME_AT(80027E38);
        PSX_RESUME_AT(80027E48);
        PSX_RESUME_AT(80027E74);
        PSX_RESUME_AT(80027E88);
        PSX_RESUME_AT(80027EA4);
        PSX_RESUME_AT(80027EAC);
        PSX_RESUME_AT(80027EB8);
        PSX_RESUME_AT(80027EC0);
        PSX_RESUME_AT(80027ECC);
        PSX_RESUME_AT(80027EDC);
        PSX_RESUME_AT(80027EEC);
        PSX_RESUME_AT(80027EF8);
        PSX_RESUME_AT(80027F00);
        PSX_RESUME_AT(80027F14);
        PSX_RESUME_AT(80027F1C);
        PSX_RESUME_AT(80027F28);
        PSX_RESUME_AT(80027F30);
        PSX_RESUME_AT(80027F38);
        PSX_RESUME_AT(80027F48);
        PSX_RESUME_AT(80027F58);
        PSX_RESUME_AT(80027F60);
        PSX_RESUME_AT(80027F70);
        PSX_RESUME_AT(80027F7C);
        PSX_RESUME_AT(80027FA0);
        PSX_RESUME_AT(80027FAC);
        PSX_RESUME_AT(80027FB4);
        PSX_RESUME_AT(80027FC8);
        PSX_RESUME_AT(80027FCC);
        PSX_RESUME_AT(80027FF4);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80027A0C);
        PSX_BODY_ENTRY_AT(80027A68);
        PSX_BODY_ENTRY_AT(80027A78);
        PSX_BODY_ENTRY_AT(80027A80);
        PSX_BODY_ENTRY_AT(80027A9C);
        PSX_BODY_ENTRY_AT(80027AA4);
        PSX_BODY_ENTRY_AT(80027AAC);
        PSX_BODY_ENTRY_AT(80027B34);
        PSX_BODY_ENTRY_AT(80027B3C);
        PSX_BODY_ENTRY_AT(80027B98);
        PSX_BODY_ENTRY_AT(80027BA0);
        PSX_BODY_ENTRY_AT(80027BA8);
        PSX_BODY_ENTRY_AT(80027BB0);
        PSX_BODY_ENTRY_AT(80027BCC);
        PSX_BODY_ENTRY_AT(80027BD0);
        PSX_BODY_ENTRY_AT(80027C14);
        PSX_BODY_ENTRY_AT(80027C50);
        PSX_BODY_ENTRY_AT(80027C54);
        PSX_BODY_ENTRY_AT(80027C88);
        PSX_BODY_ENTRY_AT(80027C98);
        PSX_BODY_ENTRY_AT(80027CF8);
        PSX_BODY_ENTRY_AT(80027CFC);
        PSX_BODY_ENTRY_AT(80027D30);
        PSX_BODY_ENTRY_AT(80027D3C);
        PSX_BODY_ENTRY_AT(80027E6C);
        PSX_BODY_ENTRY_AT(80027E9C);
        PSX_BODY_ENTRY_AT(80027FEC);
        PSX_BODY_ENTRY_AT(80028000);
        PSX_BODY_ENTRY_AT(80028010);
        PSX_BODY_ENTRY_AT(80028018);
        PSX_BODY_ENTRY_AT(80028020);
        PSX_BODY_NO_ENTRY();
    }

    // ---- main loop: c = the format byte.
PSX_LABEL(80027A0C):
    PSX_BLOCK(80027A0C, 4);
    lbu(ctx, A0, S7, 0);                            // 80027A0C
    nop(ctx);                                       // 80027A10
    {
        const bool t = beq(ctx, A0, ZERO);          // 80027A14 end of the format
        addiu(ctx, V0, ZERO, 0x25);                 // 80027A18
        PSX_BRANCH(t, 80027FEC, 0x80027A1Cu);
    }
PSX_LABEL(80027A1C):
    PSX_BLOCK(80027A1C, 2);
    {
        const bool t = bne(ctx, A0, V0);            // 80027A1C a literal byte: put, uncounted
        nop(ctx);                                   // 80027A20
        PSX_BRANCH(t, 80028010, 0x80027A24u);
    }
PSX_LABEL(80027A24):
    PSX_BLOCK(80027A24, 6);
    move(ctx, S3, ZERO);                            // 80027A24 a directive: flags
    addiu(ctx, S4, ZERO, -1);                       // 80027A28 no precision
    move(ctx, FP, ZERO);                            // 80027A2C no sign
    sw(ctx, 0x80027A30u, ZERO, SP, 60);             // 80027A30 precision slot
    sw(ctx, 0x80027A34u, ZERO, SP, 64);             // 80027A34 trailing zeros
    sw(ctx, 0x80027A38u, ZERO, SP, 68);             // 80027A38 width
    // ---- directive loop: the next byte selects its case.
PSX_LABEL(80027A3C):
    PSX_BLOCK(80027A3C, 6);
    addiu(ctx, S7, S7, 1);                          // 80027A3C
    lbu(ctx, V1, S7, 0);                            // 80027A40
    lui(ctx, AT, 0x8008);                           // 80027A44
    sltiu(ctx, V0, V1, 0x79);                       // 80027A48
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027A4C 0x79 and above: default
        sll(ctx, V0, V1, 2);                        // 80027A50
        PSX_BRANCH(t, 80028000, 0x80027A54u);
    }
PSX_LABEL(80027A54):
    PSX_BLOCK(80027A54, 5);
    addu(ctx, AT, AT, V0);                          // 80027A54
    lw(ctx, V0, AT, -0x5408);                       // 80027A58 case table word (0x8007ABF8 + 4c)
    nop(ctx);                                       // 80027A5C
    {
        const u32 t = jr(ctx, V0);                  // 80027A60 to the case entry
        nop(ctx);                                   // 80027A64
        PSX_JUMP_TO(t);
    }

    // ---- flag space: a sign of its own only when none is set.
PSX_LABEL(80027A68):
    PSX_BLOCK(80027A68, 2);
    {
        const bool t = bne(ctx, FP, ZERO);          // 80027A68
        nop(ctx);                                   // 80027A6C
        PSX_BRANCH(t, 80027A3C, 0x80027A70u);
    }
PSX_LABEL(80027A70):
    PSX_BLOCK(80027A70, 2);
    j(ctx);                                         // 80027A70
    addiu(ctx, FP, ZERO, 0x20);                     // 80027A74
    PSX_GOTO(80027A3C);
    // ---- flag #.
PSX_LABEL(80027A78):
    PSX_BLOCK(80027A78, 2);
    j(ctx);                                         // 80027A78
    ori(ctx, S3, S3, 8);                            // 80027A7C
    PSX_GOTO(80027A3C);
    // ---- width from the next slot; a negative one fills on the right.
PSX_LABEL(80027A80):
    PSX_BLOCK(80027A80, 5);
    addiu(ctx, S1, S1, 4);                          // 80027A80
    lw(ctx, V0, S1, -4);                            // 80027A84
    nop(ctx);                                       // 80027A88
    {
        const bool t = bgez(ctx, V0);               // 80027A8C
        sw(ctx, 0x80027A90u, V0, SP, 68);           // 80027A90
        PSX_BRANCH(t, 80027A3C, 0x80027A94u);
    }
PSX_LABEL(80027A94):
    PSX_BLOCK(80027A94, 2);
    subu(ctx, V0, ZERO, V0);                        // 80027A94
    sw(ctx, 0x80027A98u, V0, SP, 68);               // 80027A98 and on as flag -
    // ---- flag -.
PSX_LABEL(80027A9C):
    PSX_BLOCK(80027A9C, 2);
    j(ctx);                                         // 80027A9C
    ori(ctx, S3, S3, 0x10);                         // 80027AA0
    PSX_GOTO(80027A3C);
    // ---- flag +.
PSX_LABEL(80027AA4):
    PSX_BLOCK(80027AA4, 2);
    j(ctx);                                         // 80027AA4
    addiu(ctx, FP, ZERO, 0x2B);                     // 80027AA8
    PSX_GOTO(80027A3C);

    // ---- precision: '*' takes the next slot, else decimal digits (none: 0).
PSX_LABEL(80027AAC):
    PSX_BLOCK(80027AAC, 5);
    addiu(ctx, S7, S7, 1);                          // 80027AAC
    lbu(ctx, V1, S7, 0);                            // 80027AB0
    addiu(ctx, V0, ZERO, 0x2A);                     // 80027AB4
    {
        const bool t = bne(ctx, V1, V0);            // 80027AB8
        move(ctx, S0, ZERO);                        // 80027ABC
        PSX_BRANCH(t, 80027AD4, 0x80027AC0u);
    }
PSX_LABEL(80027AC0):
    PSX_BLOCK(80027AC0, 4);
    addiu(ctx, S1, S1, 4);                          // 80027AC0 s7 stays on the '*'
    lw(ctx, S4, S1, -4);                            // 80027AC4
    j(ctx);                                         // 80027AC8
    nop(ctx);                                       // 80027ACC
    PSX_GOTO(80027B20);
    nop(ctx);                                       // 80027AD0 (not reached)
PSX_LABEL(80027AD4):
    PSX_BLOCK(80027AD4, 3);
    sltiu(ctx, V0, V1, 0x80);                       // 80027AD4 a digit: below 0x80 and class bit 4
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027AD8
        lui(ctx, AT, 0x8007);                       // 80027ADC
        PSX_BRANCH(t, 80027B18, 0x80027AE0u);
    }
PSX_LABEL(80027AE0):
    PSX_BLOCK(80027AE0, 6);
    addu(ctx, AT, AT, V1);                          // 80027AE0
    lbu(ctx, V0, AT, 0x246D);                       // 80027AE4 char_class_table
    nop(ctx);                                       // 80027AE8
    andi(ctx, V0, V0, 4);                           // 80027AEC
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027AF0
        sll(ctx, V0, S0, 2);                        // 80027AF4
        PSX_BRANCH(t, 80027B18, 0x80027AF8u);
    }
PSX_LABEL(80027AF8):
    PSX_BLOCK(80027AF8, 8);
    addu(ctx, V0, V0, S0);                          // 80027AF8
    sll(ctx, V0, V0, 1);                            // 80027AFC value x 10
    addu(ctx, V0, V0, V1);                          // 80027B00
    addiu(ctx, S0, V0, -0x30);                      // 80027B04 + digit
    addiu(ctx, S7, S7, 1);                          // 80027B08
    lbu(ctx, V1, S7, 0);                            // 80027B0C
    j(ctx);                                         // 80027B10
    nop(ctx);                                       // 80027B14
    PSX_GOTO(80027AD4);
PSX_LABEL(80027B18):
    PSX_BLOCK(80027B18, 2);
    addiu(ctx, S7, S7, -1);                         // 80027B18 back onto the last digit
    move(ctx, S4, S0);                              // 80027B1C
PSX_LABEL(80027B20):
    PSX_BLOCK(80027B20, 2);
    {
        const bool t = bgez(ctx, S4);               // 80027B20
        nop(ctx);                                   // 80027B24
        PSX_BRANCH(t, 80027A3C, 0x80027B28u);
    }
PSX_LABEL(80027B28):
    PSX_BLOCK(80027B28, 2);
    j(ctx);                                         // 80027B28 negative: none
    addiu(ctx, S4, ZERO, -1);                       // 80027B2C
    PSX_GOTO(80027A3C);
                                                    // 80027B30 nop (not reached)
    // ---- flag 0.
PSX_LABEL(80027B34):
    PSX_BLOCK(80027B34, 2);
    j(ctx);                                         // 80027B34
    ori(ctx, S3, S3, 0x20);                         // 80027B38
    PSX_GOTO(80027A3C);

    // ---- width digits (s7 on the first digit, 1-9).
PSX_LABEL(80027B3C):
    PSX_BLOCK(80027B3C, 2);
    move(ctx, S0, ZERO);                            // 80027B3C
    lbu(ctx, V1, S7, 0);                            // 80027B40
PSX_LABEL(80027B44):
    PSX_BLOCK(80027B44, 10);
    sll(ctx, V0, S0, 2);                            // 80027B44
    addu(ctx, V0, V0, S0);                          // 80027B48
    sll(ctx, V0, V0, 1);                            // 80027B4C value x 10
    addu(ctx, V0, V0, V1);                          // 80027B50
    addiu(ctx, S0, V0, -0x30);                      // 80027B54 + digit
    addiu(ctx, S7, S7, 1);                          // 80027B58
    lbu(ctx, V1, S7, 0);                            // 80027B5C
    nop(ctx);                                       // 80027B60
    sltiu(ctx, V0, V1, 0x80);                       // 80027B64
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027B68
        lui(ctx, AT, 0x8007);                       // 80027B6C
        PSX_BRANCH(t, 80027B88, 0x80027B70u);
    }
PSX_LABEL(80027B70):
    PSX_BLOCK(80027B70, 6);
    addu(ctx, AT, AT, V1);                          // 80027B70
    lbu(ctx, V0, AT, 0x246D);                       // 80027B74 char_class_table
    nop(ctx);                                       // 80027B78
    andi(ctx, V0, V0, 4);                           // 80027B7C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027B80 another digit
        nop(ctx);                                   // 80027B84
        PSX_BRANCH(t, 80027B44, 0x80027B88u);
    }
PSX_LABEL(80027B88):
    PSX_BLOCK(80027B88, 3);
    sw(ctx, 0x80027B88u, S0, SP, 68);               // 80027B88 width
    j(ctx);                                         // 80027B8C
    addiu(ctx, S7, S7, -1);                         // 80027B90 back onto the last digit
    PSX_GOTO(80027A3C);
                                                    // 80027B94 nop (not reached)
    // ---- modifiers.
PSX_LABEL(80027B98):
    PSX_BLOCK(80027B98, 2);
    j(ctx);                                         // 80027B98
    ori(ctx, S3, S3, 2);                            // 80027B9C
    PSX_GOTO(80027A3C);
PSX_LABEL(80027BA0):
    PSX_BLOCK(80027BA0, 2);
    j(ctx);                                         // 80027BA0 h
    ori(ctx, S3, S3, 4);                            // 80027BA4
    PSX_GOTO(80027A3C);
PSX_LABEL(80027BA8):
    PSX_BLOCK(80027BA8, 2);
    j(ctx);                                         // 80027BA8 l
    ori(ctx, S3, S3, 1);                            // 80027BAC
    PSX_GOTO(80027A3C);

    // ---- c: the slot's low byte at sp+16.
PSX_LABEL(80027BB0):
    PSX_BLOCK(80027BB0, 7);
    addiu(ctx, S1, S1, 4);                          // 80027BB0
    lbu(ctx, V0, S1, -4);                           // 80027BB4
    addiu(ctx, S2, SP, 16);                         // 80027BB8
    sb(ctx, 0x80027BBCu, V0, SP, 16);               // 80027BBC
    addiu(ctx, S6, ZERO, 1);                        // 80027BC0
    j(ctx);                                         // 80027BC4
    move(ctx, FP, ZERO);                            // 80027BC8
    PSX_GOTO(80027E04);

    // ---- D, then d: signed decimal.
PSX_LABEL(80027BCC):
    PSX_BLOCK(80027BCC, 1);
    ori(ctx, S3, S3, 1);                            // 80027BCC
PSX_LABEL(80027BD0):
    PSX_BLOCK(80027BD0, 5);
    addiu(ctx, S1, S1, 4);                          // 80027BD0
    lw(ctx, V1, S1, -4);                            // 80027BD4
    andi(ctx, V0, S3, 1);                           // 80027BD8
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027BDC l: the whole word
        andi(ctx, V0, S3, 4);                       // 80027BE0
        PSX_BRANCH(t, 80027BF0, 0x80027BE4u);
    }
PSX_LABEL(80027BE4):
    PSX_BLOCK(80027BE4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027BE4
        nop(ctx);                                   // 80027BE8
        PSX_BRANCH(t, 80027BF0, 0x80027BECu);
    }
PSX_LABEL(80027BEC):
    PSX_BLOCK(80027BEC, 1);
    lh(ctx, V1, S1, -4);                            // 80027BEC h: low 16 bits, sign-extended
PSX_LABEL(80027BF0):
    PSX_BLOCK(80027BF0, 2);
    {
        const bool t = bgez(ctx, V1);               // 80027BF0
        addiu(ctx, A1, ZERO, 10);                   // 80027BF4
        PSX_BRANCH(t, 80027D7C, 0x80027BF8u);
    }
PSX_LABEL(80027BF8):
    PSX_BLOCK(80027BF8, 3);
    subu(ctx, V1, ZERO, V1);                        // 80027BF8 negative: negate, sign '-'
    j(ctx);                                         // 80027BFC
    addiu(ctx, FP, ZERO, 0x2D);                     // 80027C00
    PSX_GOTO(80027D7C);
                                                    // 80027C04-80027C10 nop (not reached)
    // ---- n: store the count through the slot's address.
PSX_LABEL(80027C14):
    PSX_BLOCK(80027C14, 6);
    addiu(ctx, S1, S1, 4);                          // 80027C14
    lw(ctx, A0, S1, -4);                            // 80027C18
    lw(ctx, V0, SP, 56);                            // 80027C1C the count
    andi(ctx, V1, S3, 1);                           // 80027C20
    {
        const bool t = bne(ctx, V1, ZERO);          // 80027C24 l: a word
        andi(ctx, V1, S3, 4);                       // 80027C28
        PSX_BRANCH(t, 80027C3C, 0x80027C2Cu);
    }
PSX_LABEL(80027C2C):
    PSX_BLOCK(80027C2C, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 80027C2C
        nop(ctx);                                   // 80027C30
        PSX_BRANCH(t, 80027C3C, 0x80027C34u);
    }
PSX_LABEL(80027C34):
    PSX_BLOCK(80027C34, 2);
    j(ctx);                                         // 80027C34 h: a halfword
    sh(ctx, 0x80027C38u, V0, A0, 0);                // 80027C38
    PSX_GOTO(80027C40);
PSX_LABEL(80027C3C):
    PSX_BLOCK(80027C3C, 1);
    sw(ctx, 0x80027C3Cu, V0, A0, 0);                // 80027C3C
PSX_LABEL(80027C40):
    PSX_BLOCK(80027C40, 2);
    j(ctx);                                         // 80027C40 past the conversion
    nop(ctx);                                       // 80027C44
    PSX_GOTO(80028018);
                                                    // 80027C48-80027C4C nop (not reached)
    // ---- O, then o: octal.
PSX_LABEL(80027C50):
    PSX_BLOCK(80027C50, 1);
    ori(ctx, S3, S3, 1);                            // 80027C50
PSX_LABEL(80027C54):
    PSX_BLOCK(80027C54, 5);
    addiu(ctx, S1, S1, 4);                          // 80027C54
    lw(ctx, V1, S1, -4);                            // 80027C58
    andi(ctx, V0, S3, 1);                           // 80027C5C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027C60
        andi(ctx, V0, S3, 4);                       // 80027C64
        PSX_BRANCH(t, 80027C74, 0x80027C68u);
    }
PSX_LABEL(80027C68):
    PSX_BLOCK(80027C68, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027C68
        nop(ctx);                                   // 80027C6C
        PSX_BRANCH(t, 80027C74, 0x80027C70u);
    }
PSX_LABEL(80027C70):
    PSX_BLOCK(80027C70, 1);
    lh(ctx, V1, S1, -4);                            // 80027C70
PSX_LABEL(80027C74):
    PSX_BLOCK(80027C74, 3);
    addiu(ctx, A1, ZERO, 8);                        // 80027C74
    j(ctx);                                         // 80027C78
    move(ctx, FP, ZERO);                            // 80027C7C
    PSX_GOTO(80027D7C);
                                                    // 80027C80-80027C84 nop (not reached)
    // ---- p: the whole slot in hexadecimal, never a prefix.
PSX_LABEL(80027C88):
    PSX_BLOCK(80027C88, 3);
    addiu(ctx, S1, S1, 4);                          // 80027C88
    j(ctx);                                         // 80027C8C
    lw(ctx, V1, S1, -4);                            // 80027C90
    PSX_GOTO(80027D74);
                                                    // 80027C94 nop (not reached)
    // ---- s: the string (or the null text), bounded by the precision.
PSX_LABEL(80027C98):
    PSX_BLOCK(80027C98, 5);
    addiu(ctx, S1, S1, 4);                          // 80027C98
    lw(ctx, S2, S1, -4);                            // 80027C9C
    nop(ctx);                                       // 80027CA0
    {
        const bool t = bne(ctx, S2, ZERO);          // 80027CA4
        nop(ctx);                                   // 80027CA8
        PSX_BRANCH(t, 80027CB4, 0x80027CACu);
    }
PSX_LABEL(80027CAC):
    PSX_BLOCK(80027CAC, 2);
    lui(ctx, S2, 0x8008);                           // 80027CAC
    addiu(ctx, S2, S2, -0x5424);                    // 80027CB0 0x8007ABDC, the null text
PSX_LABEL(80027CB4):
    PSX_BLOCK(80027CB4, 2);
    {
        const bool t = bltz(ctx, S4);               // 80027CB4 no precision: its length
        move(ctx, A0, S2);                          // 80027CB8
        PSX_BRANCH(t, 80027CE4, 0x80027CBCu);
    }
PSX_LABEL(80027CBC):
    PSX_BLOCK(80027CBC, 3);
    move(ctx, A1, ZERO);                            // 80027CBC
    jal(ctx, 0x80027CC0u);                          // 80027CC0 the first zero byte within s4
    move(ctx, A2, S4);                              // 80027CC4
    PSX_CALL(0x8002805Cu);
PSX_LABEL(80027CC8):
    PSX_BLOCK(80027CC8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027CC8 none: s4 bytes
        move(ctx, S6, S4);                          // 80027CCC
        PSX_BRANCH(t, 80027CF0, 0x80027CD0u);
    }
PSX_LABEL(80027CD0):
    PSX_BLOCK(80027CD0, 2);
    j(ctx);                                         // 80027CD0
    subu(ctx, S6, V0, S2);                          // 80027CD4 up to the zero byte
    PSX_GOTO(80027CF0);
                                                    // 80027CD8-80027CE0 nop (not reached)
PSX_LABEL(80027CE4):
    PSX_BLOCK(80027CE4, 2);
    jal(ctx, 0x80027CE4u);                          // 80027CE4 the string length
    nop(ctx);                                       // 80027CE8
    PSX_CALL(0x8002793Cu);
PSX_LABEL(80027CEC):
    PSX_BLOCK(80027CEC, 1);
    move(ctx, S6, V0);                              // 80027CEC
PSX_LABEL(80027CF0):
    PSX_BLOCK(80027CF0, 2);
    j(ctx);                                         // 80027CF0
    move(ctx, FP, ZERO);                            // 80027CF4
    PSX_GOTO(80027E04);

    // ---- U, then u: unsigned decimal.
PSX_LABEL(80027CF8):
    PSX_BLOCK(80027CF8, 1);
    ori(ctx, S3, S3, 1);                            // 80027CF8
PSX_LABEL(80027CFC):
    PSX_BLOCK(80027CFC, 5);
    addiu(ctx, S1, S1, 4);                          // 80027CFC
    lw(ctx, V1, S1, -4);                            // 80027D00
    andi(ctx, V0, S3, 1);                           // 80027D04
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027D08
        andi(ctx, V0, S3, 4);                       // 80027D0C
        PSX_BRANCH(t, 80027D1C, 0x80027D10u);
    }
PSX_LABEL(80027D10):
    PSX_BLOCK(80027D10, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027D10
        nop(ctx);                                   // 80027D14
        PSX_BRANCH(t, 80027D1C, 0x80027D18u);
    }
PSX_LABEL(80027D18):
    PSX_BLOCK(80027D18, 1);
    lh(ctx, V1, S1, -4);                            // 80027D18
PSX_LABEL(80027D1C):
    PSX_BLOCK(80027D1C, 3);
    addiu(ctx, A1, ZERO, 10);                       // 80027D1C
    j(ctx);                                         // 80027D20
    move(ctx, FP, ZERO);                            // 80027D24
    PSX_GOTO(80027D7C);
                                                    // 80027D28-80027D2C nop (not reached)
    // ---- X: the upper-case digits, then x: hexadecimal.
PSX_LABEL(80027D30):
    PSX_BLOCK(80027D30, 3);
    lui(ctx, V0, 0x8008);                           // 80027D30
    addiu(ctx, V0, V0, -0x541C);                    // 80027D34 0x8007ABE4
    sw(ctx, 0x80027D38u, V0, SP, 72);               // 80027D38
PSX_LABEL(80027D3C):
    PSX_BLOCK(80027D3C, 5);
    addiu(ctx, S1, S1, 4);                          // 80027D3C
    lw(ctx, V1, S1, -4);                            // 80027D40
    andi(ctx, V0, S3, 1);                           // 80027D44
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027D48
        andi(ctx, V0, S3, 4);                       // 80027D4C
        PSX_BRANCH(t, 80027D5C, 0x80027D50u);
    }
PSX_LABEL(80027D50):
    PSX_BLOCK(80027D50, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027D50
        nop(ctx);                                   // 80027D54
        PSX_BRANCH(t, 80027D5C, 0x80027D58u);
    }
PSX_LABEL(80027D58):
    PSX_BLOCK(80027D58, 1);
    lh(ctx, V1, S1, -4);                            // 80027D58
PSX_LABEL(80027D5C):
    PSX_BLOCK(80027D5C, 3);
    andi(ctx, V0, S3, 8);                           // 80027D5C # and a value that is not 0: prefix
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027D60
        nop(ctx);                                   // 80027D64
        PSX_BRANCH(t, 80027D74, 0x80027D68u);
    }
PSX_LABEL(80027D68):
    PSX_BLOCK(80027D68, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 80027D68
        nop(ctx);                                   // 80027D6C
        PSX_BRANCH(t, 80027D74, 0x80027D70u);
    }
PSX_LABEL(80027D70):
    PSX_BLOCK(80027D70, 1);
    ori(ctx, S3, S3, 0x40);                         // 80027D70
PSX_LABEL(80027D74):
    PSX_BLOCK(80027D74, 2);
    addiu(ctx, A1, ZERO, 16);                       // 80027D74 (p joins here)
    move(ctx, FP, ZERO);                            // 80027D78

    // ---- digit generation: v1 in base a1 from sp+55 down.
PSX_LABEL(80027D7C):
    PSX_BLOCK(80027D7C, 3);
    sw(ctx, 0x80027D7Cu, S4, SP, 60);               // 80027D7C precision slot
    {
        const bool t = bltz(ctx, S4);               // 80027D80
        addiu(ctx, S2, SP, 56);                     // 80027D84 one past the buffer
        PSX_BRANCH(t, 80027D90, 0x80027D88u);
    }
PSX_LABEL(80027D88):
    PSX_BLOCK(80027D88, 2);
    addiu(ctx, V0, ZERO, -0x21);                    // 80027D88 a precision ends zero fill
    and_(ctx, S3, S3, V0);                          // 80027D8C
PSX_LABEL(80027D90):
    PSX_BLOCK(80027D90, 2);
    {
        const bool t = bne(ctx, V1, ZERO);          // 80027D90
        lw(ctx, A2, SP, 72);                        // 80027D94 the digit table
        PSX_BRANCH(t, 80027DA4, 0x80027D98u);
    }
PSX_LABEL(80027D98):
    PSX_BLOCK(80027D98, 2);
    {
        const bool t = beq(ctx, S4, ZERO);          // 80027D98 0 with precision 0: no digits
        nop(ctx);                                   // 80027D9C
        PSX_BRANCH(t, 80027DFC, 0x80027DA0u);
    }
PSX_LABEL(80027DA0):
    PSX_BLOCK(80027DA0, 1);
    nop(ctx);                                       // 80027DA0
PSX_LABEL(80027DA4):
    PSX_BLOCK(80027DA4, 8);
    divu(ctx, V1, A1);                              // 80027DA4
    mfhi(ctx, V0);                                  // 80027DA8 digit
    mflo(ctx, V1);                                  // 80027DAC
    addu(ctx, V0, A2, V0);                          // 80027DB0
    lbu(ctx, V0, V0, 0);                            // 80027DB4
    addiu(ctx, S2, S2, -1);                         // 80027DB8
    {
        const bool t = bne(ctx, V1, ZERO);          // 80027DBC
        sb(ctx, 0x80027DC0u, V0, S2, 0);            // 80027DC0
        PSX_BRANCH(t, 80027DA4, 0x80027DC4u);
    }
PSX_LABEL(80027DC4):
    PSX_BLOCK(80027DC4, 6);
    lui(ctx, V0, 0x8008);                           // 80027DC4
    addiu(ctx, V0, V0, -0x5438);                    // 80027DC8 back to the lower-case digits
    sw(ctx, 0x80027DCCu, V0, SP, 72);               // 80027DCC
    andi(ctx, V0, S3, 8);                           // 80027DD0 # in octal: a leading 0
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027DD4
        addiu(ctx, V0, ZERO, 8);                    // 80027DD8
        PSX_BRANCH(t, 80027DFC, 0x80027DDCu);
    }
PSX_LABEL(80027DDC):
    PSX_BLOCK(80027DDC, 2);
    {
        const bool t = bne(ctx, A1, V0);            // 80027DDC
        nop(ctx);                                   // 80027DE0
        PSX_BRANCH(t, 80027DFC, 0x80027DE4u);
    }
PSX_LABEL(80027DE4):
    PSX_BLOCK(80027DE4, 4);
    lb(ctx, V0, S2, 0);                             // 80027DE4 the most significant digit
    addiu(ctx, V1, ZERO, 0x30);                     // 80027DE8
    {
        const bool t = beq(ctx, V0, V1);            // 80027DEC
        nop(ctx);                                   // 80027DF0
        PSX_BRANCH(t, 80027DFC, 0x80027DF4u);
    }
PSX_LABEL(80027DF4):
    PSX_BLOCK(80027DF4, 2);
    addiu(ctx, S2, S2, -1);                         // 80027DF4
    sb(ctx, 0x80027DF8u, V1, S2, 0);                // 80027DF8
PSX_LABEL(80027DFC):
    PSX_BLOCK(80027DFC, 2);
    addiu(ctx, V0, SP, 56);                         // 80027DFC
    subu(ctx, S6, V0, S2);                          // 80027E00 text length

    // ---- field output: L = text + sign + prefix, M = max(precision, L).
PSX_LABEL(80027E04):
    PSX_BLOCK(80027E04, 3);
    move(ctx, S4, S6);                              // 80027E04
    {
        const bool t = beq(ctx, FP, ZERO);          // 80027E08
        andi(ctx, V0, S3, 0x40);                    // 80027E0C
        PSX_BRANCH(t, 80027E14, 0x80027E10u);
    }
PSX_LABEL(80027E10):
    PSX_BLOCK(80027E10, 1);
    addiu(ctx, S4, S4, 1);                          // 80027E10
PSX_LABEL(80027E14):
    PSX_BLOCK(80027E14, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027E14
        lw(ctx, S5, SP, 60);                        // 80027E18
        PSX_BRANCH(t, 80027E20, 0x80027E1Cu);
    }
PSX_LABEL(80027E1C):
    PSX_BLOCK(80027E1C, 1);
    addiu(ctx, S4, S4, 2);                          // 80027E1C
PSX_LABEL(80027E20):
    PSX_BLOCK(80027E20, 3);
    slt(ctx, V0, S5, S4);                           // 80027E20
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027E24
        andi(ctx, V0, S3, 0x30);                    // 80027E28
        PSX_BRANCH(t, 80027E30, 0x80027E2Cu);
    }
PSX_LABEL(80027E2C):
    PSX_BLOCK(80027E2C, 1);
    move(ctx, S5, S4);                              // 80027E2C
PSX_LABEL(80027E30):
    PSX_BLOCK(80027E30, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027E30 - or 0: no left fill
        lw(ctx, S0, SP, 68);                        // 80027E34 width
        PSX_BRANCH(t, 80027E9C, 0x80027E38u);
    }
PSX_LABEL(80027E38):
    PSX_BLOCK(80027E38, 4);
    nop(ctx);                                       // 80027E38
    slt(ctx, V0, S5, S0);                           // 80027E3C M < width (signed)
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027E40
        subu(ctx, S0, S0, S5);                      // 80027E44 spaces to put
        PSX_BRANCH(t, 80027E9C, 0x80027E48u);
    }
PSX_LABEL(80027E48):
    PSX_BLOCK(80027E48, 9);
    for (u32 i = 0; i < 9; ++i) nop(ctx);           // 80027E48-80027E68
    // ---- left fill with spaces.
PSX_LABEL(80027E6C):
    PSX_BLOCK(80027E6C, 2);
    {
        const bool t = blez(ctx, S0);               // 80027E6C
        nop(ctx);                                   // 80027E70
        PSX_BRANCH(t, 80027E9C, 0x80027E74u);
    }
PSX_LABEL(80027E74):
    PSX_BLOCK(80027E74, 5);
    addiu(ctx, S0, S0, -1);                         // 80027E74
    nop(ctx);                                       // 80027E78
    nop(ctx);                                       // 80027E7C
    jal(ctx, 0x80027E80u);                          // 80027E80
    addiu(ctx, A0, ZERO, 0x20);                     // 80027E84
    PSX_CALL(0x800280ACu);
PSX_LABEL(80027E88):
    PSX_BLOCK(80027E88, 2);
    j(ctx);                                         // 80027E88
    nop(ctx);                                       // 80027E8C
    PSX_GOTO(80027E6C);
                                                    // 80027E90-80027E98 nop (not reached)
    // ---- sign and prefix.
PSX_LABEL(80027E9C):
    PSX_BLOCK(80027E9C, 2);
    {
        const bool t = beq(ctx, FP, ZERO);          // 80027E9C
        nop(ctx);                                   // 80027EA0
        PSX_BRANCH(t, 80027EAC, 0x80027EA4u);
    }
PSX_LABEL(80027EA4):
    PSX_BLOCK(80027EA4, 2);
    jal(ctx, 0x80027EA4u);                          // 80027EA4 the sign
    move(ctx, A0, FP);                              // 80027EA8
    PSX_CALL(0x800280ACu);
PSX_LABEL(80027EAC):
    PSX_BLOCK(80027EAC, 3);
    andi(ctx, V0, S3, 0x40);                        // 80027EAC
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027EB0
        nop(ctx);                                   // 80027EB4
        PSX_BRANCH(t, 80027ECC, 0x80027EB8u);
    }
PSX_LABEL(80027EB8):
    PSX_BLOCK(80027EB8, 2);
    jal(ctx, 0x80027EB8u);                          // 80027EB8 0
    addiu(ctx, A0, ZERO, 0x30);                     // 80027EBC
    PSX_CALL(0x800280ACu);
PSX_LABEL(80027EC0):
    PSX_BLOCK(80027EC0, 3);
    lb(ctx, A0, S7, 0);                             // 80027EC0 then x or X from the format
    jal(ctx, 0x80027EC4u);                          // 80027EC4
    nop(ctx);                                       // 80027EC8
    PSX_CALL(0x800280ACu);
    // ---- zero fill: 0 set and - not, M < width.
PSX_LABEL(80027ECC):
    PSX_BLOCK(80027ECC, 4);
    andi(ctx, V0, S3, 0x30);                        // 80027ECC
    addiu(ctx, V1, ZERO, 0x20);                     // 80027ED0
    {
        const bool t = bne(ctx, V0, V1);            // 80027ED4
        lw(ctx, S0, SP, 68);                        // 80027ED8
        PSX_BRANCH(t, 80027F00, 0x80027EDCu);
    }
PSX_LABEL(80027EDC):
    PSX_BLOCK(80027EDC, 4);
    nop(ctx);                                       // 80027EDC
    slt(ctx, V0, S5, S0);                           // 80027EE0
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027EE4
        subu(ctx, S0, S0, S5);                      // 80027EE8
        PSX_BRANCH(t, 80027F00, 0x80027EECu);
    }
PSX_LABEL(80027EEC):
    PSX_BLOCK(80027EEC, 3);
    addiu(ctx, S0, S0, -1);                         // 80027EEC
    jal(ctx, 0x80027EF0u);                          // 80027EF0
    addiu(ctx, A0, ZERO, 0x30);                     // 80027EF4
    PSX_CALL(0x800280ACu);
PSX_LABEL(80027EF8):
    PSX_BLOCK(80027EF8, 2);
    {
        const bool t = bgtz(ctx, S0);               // 80027EF8
        nop(ctx);                                   // 80027EFC
        PSX_BRANCH(t, 80027EEC, 0x80027F00u);
    }
    // ---- precision zeros: L below the precision slot.
PSX_LABEL(80027F00):
    PSX_BLOCK(80027F00, 5);
    lw(ctx, S0, SP, 60);                            // 80027F00
    nop(ctx);                                       // 80027F04
    slt(ctx, V0, S4, S0);                           // 80027F08
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027F0C
        subu(ctx, S0, S0, S4);                      // 80027F10
        PSX_BRANCH(t, 80027F30, 0x80027F14u);
    }
PSX_LABEL(80027F14):
    PSX_BLOCK(80027F14, 2);
    nop(ctx);                                       // 80027F14
    nop(ctx);                                       // 80027F18
PSX_LABEL(80027F1C):
    PSX_BLOCK(80027F1C, 3);
    addiu(ctx, S0, S0, -1);                         // 80027F1C
    jal(ctx, 0x80027F20u);                          // 80027F20
    addiu(ctx, A0, ZERO, 0x30);                     // 80027F24
    PSX_CALL(0x800280ACu);
PSX_LABEL(80027F28):
    PSX_BLOCK(80027F28, 2);
    {
        const bool t = bgtz(ctx, S0);               // 80027F28
        nop(ctx);                                   // 80027F2C
        PSX_BRANCH(t, 80027F1C, 0x80027F30u);
    }
    // ---- the text: s6 bytes from s2.
PSX_LABEL(80027F30):
    PSX_BLOCK(80027F30, 2);
    {
        const bool t = blez(ctx, S6);               // 80027F30
        nop(ctx);                                   // 80027F34
        PSX_BRANCH(t, 80027F60, 0x80027F38u);
    }
PSX_LABEL(80027F38):
    PSX_BLOCK(80027F38, 4);
    for (u32 i = 0; i < 4; ++i) nop(ctx);           // 80027F38-80027F44
PSX_LABEL(80027F48):
    PSX_BLOCK(80027F48, 4);
    lb(ctx, A0, S2, 0);                             // 80027F48
    addiu(ctx, S2, S2, 1);                          // 80027F4C
    jal(ctx, 0x80027F50u);                          // 80027F50
    addiu(ctx, S6, S6, -1);                         // 80027F54
    PSX_CALL(0x800280ACu);
PSX_LABEL(80027F58):
    PSX_BLOCK(80027F58, 2);
    {
        const bool t = bgtz(ctx, S6);               // 80027F58
        nop(ctx);                                   // 80027F5C
        PSX_BRANCH(t, 80027F48, 0x80027F60u);
    }
    // ---- right fill: - set and M < width.
PSX_LABEL(80027F60):
    PSX_BLOCK(80027F60, 4);
    andi(ctx, V0, S3, 0x10);                        // 80027F60
    lw(ctx, S0, SP, 68);                            // 80027F64
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027F68
        nop(ctx);                                   // 80027F6C
        PSX_BRANCH(t, 80027FB4, 0x80027F70u);
    }
PSX_LABEL(80027F70):
    PSX_BLOCK(80027F70, 3);
    slt(ctx, V0, S5, S0);                           // 80027F70
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027F74
        subu(ctx, S0, S0, S5);                      // 80027F78
        PSX_BRANCH(t, 80027FB4, 0x80027F7Cu);
    }
PSX_LABEL(80027F7C):
    PSX_BLOCK(80027F7C, 9);
    for (u32 i = 0; i < 9; ++i) nop(ctx);           // 80027F7C-80027F9C
PSX_LABEL(80027FA0):
    PSX_BLOCK(80027FA0, 3);
    addiu(ctx, S0, S0, -1);                         // 80027FA0
    jal(ctx, 0x80027FA4u);                          // 80027FA4
    addiu(ctx, A0, ZERO, 0x20);                     // 80027FA8
    PSX_CALL(0x800280ACu);
PSX_LABEL(80027FAC):
    PSX_BLOCK(80027FAC, 2);
    {
        const bool t = bgtz(ctx, S0);               // 80027FAC
        nop(ctx);                                   // 80027FB0
        PSX_BRANCH(t, 80027FA0, 0x80027FB4u);
    }
    // ---- count += max(width, M), signed.
PSX_LABEL(80027FB4):
    PSX_BLOCK(80027FB4, 5);
    lw(ctx, V0, SP, 68);                            // 80027FB4
    nop(ctx);                                       // 80027FB8
    slt(ctx, V1, V0, S5);                           // 80027FBC
    {
        const bool t = beq(ctx, V1, ZERO);          // 80027FC0
        lw(ctx, V1, SP, 56);                        // 80027FC4
        PSX_BRANCH(t, 80027FCC, 0x80027FC8u);
    }
PSX_LABEL(80027FC8):
    PSX_BLOCK(80027FC8, 1);
    move(ctx, V0, S5);                              // 80027FC8
PSX_LABEL(80027FCC):
    PSX_BLOCK(80027FCC, 4);
    addu(ctx, V1, V1, V0);                          // 80027FCC
    sw(ctx, 0x80027FD0u, V1, SP, 56);               // 80027FD0
    j(ctx);                                         // 80027FD4 past the conversion
    nop(ctx);                                       // 80027FD8
    PSX_GOTO(80028018);
                                                    // 80027FDC-80027FE8 nop (not reached)
    // ---- end of the format: flush once, return the count.
PSX_LABEL(80027FEC):
    PSX_BLOCK(80027FEC, 2);
    jal(ctx, 0x80027FECu);                          // 80027FEC
    nop(ctx);                                       // 80027FF0
    PSX_CALL(0x800281A8u);
PSX_LABEL(80027FF4):
    PSX_BLOCK(80027FF4, 2);
    j(ctx);                                         // 80027FF4
    lw(ctx, V0, SP, 56);                            // 80027FF8
    PSX_GOTO(80028020);
                                                    // 80027FFC nop (not reached)
    // ---- default: the character itself, counted as 1.
PSX_LABEL(80028000):
    PSX_BLOCK(80028000, 4);
    lw(ctx, V0, SP, 56);                            // 80028000
    lb(ctx, A0, S7, 0);                             // 80028004
    addiu(ctx, V0, V0, 1);                          // 80028008
    sw(ctx, 0x8002800Cu, V0, SP, 56);               // 8002800C
    // ---- put a0, then the next format byte.
PSX_LABEL(80028010):
    PSX_BLOCK(80028010, 2);
    jal(ctx, 0x80028010u);                          // 80028010
    nop(ctx);                                       // 80028014
    PSX_CALL(0x800280ACu);
PSX_LABEL(80028018):
    PSX_BLOCK(80028018, 2);
    j(ctx);                                         // 80028018
    addiu(ctx, S7, S7, 1);                          // 8002801C
    PSX_GOTO(80027A0C);
    // ---- epilogue.
PSX_LABEL(80028020):
    PSX_BLOCK(80028020, 12);
    lw(ctx, S0, SP, 80);                            // 80028020
    lw(ctx, S1, SP, 84);                            // 80028024
    lw(ctx, S2, SP, 88);                            // 80028028
    lw(ctx, S3, SP, 92);                            // 8002802C
    lw(ctx, S4, SP, 96);                            // 80028030
    lw(ctx, S5, SP, 100);                           // 80028034
    lw(ctx, S6, SP, 104);                           // 80028038
    lw(ctx, S7, SP, 108);                           // 8002803C
    lw(ctx, FP, SP, 112);                           // 80028040
    lw(ctx, RA, SP, 116);                           // 80028044
    const u32 t = jr(ctx, RA);                      // 80028048
    addiu(ctx, SP, SP, 120);                        // 8002804C
    PSX_JUMP_TO(t);
}
