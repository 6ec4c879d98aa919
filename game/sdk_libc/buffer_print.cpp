// Formatted print into a buffer (0x8002830C-0x80028BF7): a0 = destination, a1
// = format, then a2, a3 and the caller's stack words = the values. The entry
// stores a1-a3 in the caller's argument area, so that the values lie in
// consecutive words from the caller's sp+8 (the argument cursor) and the
// caller's sp+4 word serves as the format cursor. Ordinary bytes are copied,
// '%' reads a conversion record (bufprint_spec, from the blank record at
// 0x8007245C: flags byte, sign byte, width, precision), dispatched through the
// 45-word bufprint_case_table (0x8007AE10, characters 'L' to 'x'); numeric and
// character text is built downward in the 512-byte bufprint_field and each
// field is stored with its space fill and the byte copy 0x80028B8C. The text
// ends with a zero byte; v0 = the bytes stored before it. No bound on the
// destination.
//
// Frame (584 bytes): 16-527 bufprint_field, 528 flags (byte) and sign (byte
// 529), 532 width, 536 precision, 544 argument cursor, 552-583 saved s0-s6,
// ra. Registers: s3 destination, s2 count, s1 field text, s0 its length, s4 '
// ', s5 '-', s6 '+', a1 the format byte, a0 the value, a3 the digit table.
// Flags: 1 '-', 2 '+', 4 '#', 8 '0', 0x10 a precision (and 'p'), 0x20 'h',
// 0x40 'l' (and 'p'), 0x80 'L'.
//
// The field never grows past its 512 bytes: zeros from a precision or from
// the '0' flag stop where only the sign or the prefix still fits, so a large
// precision stores at most 512 bytes of field text (sign, prefix and digits
// kept) and the count covers exactly what was stored.
//
// The engine is one shared body over 0x80028318-0x80028B8B: its case entries
// and its continuations are entries of it; all its resume points are rows of
// its first entry.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Entry: a1-a3 into the caller's argument area, then on into the engine.
PSX_GAME_ROUTINE(8002830C, 0xC) {
    PSX_GAME_ENTRY(8002830C) {
        PSX_RESUME_DEFAULT(8002830C);
    }
    PSX_BLOCK(8002830C, 3);
    sw(ctx, 0x8002830Cu, A1, SP, 4);                // 8002830C
    sw(ctx, 0x80028310u, A2, SP, 8);                // 80028310
    sw(ctx, 0x80028314u, A3, SP, 12);               // 80028314
    PSX_FALLTHROUGH_GAME(80028318);
}

// The engine.
PSX_GAME_ALIAS_BODY(80028318, 80028318, 0x874) {
    PSX_GAME_ALIAS_ENTRY(80028318);  // set-up (serves the resume points)
    PSX_GAME_ALIAS_ENTRY(8002836C);  // format walk, parser, dispatch, decimal and octal
    PSX_GAME_ALIAS_ENTRY(80028968);  // hexadecimal zero fill, one store
    PSX_GAME_ALIAS_ENTRY(8002896C);  // the rest of that loop
    PSX_GAME_ALIAS_ENTRY(80028984);  // hexadecimal prefix; c, s, n and default
    PSX_GAME_ALIAS_ENTRY(80028AA0);  // one literal byte
    PSX_GAME_ALIAS_ENTRY(80028AAC);  // emission of a field
    PSX_GAME_ALIAS_ENTRY(80028B38);  // the next format byte
    PSX_GAME_ALIAS_ENTRY(80028B58);  // the terminating zero and the return
    PSX_GAME_ALIAS_ENTRY(800285CC);  // 'h'
    PSX_GAME_ALIAS_ENTRY(800285D8);  // 'l'
    PSX_GAME_ALIAS_ENTRY(800285E4);  // 'L'
    PSX_GAME_ALIAS_ENTRY(80028610);  // 'd' and 'i'
    PSX_GAME_ALIAS_ENTRY(80028668);  // 'u'
    PSX_GAME_ALIAS_ENTRY(80028788);  // 'o'
    PSX_GAME_ALIAS_ENTRY(80028888);  // 'p'
    PSX_GAME_ALIAS_ENTRY(8002889C);  // 'X', upper-case digits
    PSX_GAME_ALIAS_ENTRY(800288A8);  // 'x', lower-case digits
    PSX_GAME_ALIAS_ENTRY(800289B4);  // 'c'
    PSX_GAME_ALIAS_ENTRY(800289D4);  // 's'
    PSX_GAME_ALIAS_ENTRY(80028A60);  // 'n'
    PSX_GAME_ALIAS_ENTRY(80028A94);  // default
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80028378);
        PSX_RESUME_AT(80028394);
        PSX_RESUME_AT(800283B4);
        PSX_RESUME_AT(800283BC);
        PSX_RESUME_AT(800283C4);
        PSX_RESUME_AT(800283CC);
        PSX_RESUME_AT(800283D4);
        PSX_RESUME_AT(800283DC);
        PSX_RESUME_AT(800283E4);
        PSX_RESUME_AT(800283EC);
        PSX_RESUME_AT(800283F4);
        PSX_RESUME_AT(800283FC);
        PSX_RESUME_AT(80028408);
        PSX_RESUME_AT(80028414);
        PSX_RESUME_AT(8002842C);
        PSX_RESUME_AT(80028444);
        PSX_RESUME_AT(8002845C);
        PSX_RESUME_AT(8002846C);
        PSX_RESUME_AT(800284A0);
        PSX_RESUME_AT(800284AC);
        PSX_RESUME_AT(800284C8);
        PSX_RESUME_AT(800284F8);
        PSX_RESUME_AT(80028508);
        PSX_RESUME_AT(8002853C);
        PSX_RESUME_AT(8002854C);
        PSX_RESUME_AT(80028558);
        PSX_RESUME_AT(8002856C);
        PSX_RESUME_AT(80028574);
        PSX_RESUME_AT(8002857C);
        PSX_RESUME_AT(8002858C);
        PSX_RESUME_AT(800285A4);
        PSX_RESUME_AT(800285F0);
        PSX_RESUME_AT(80028638);
        PSX_RESUME_AT(80028640);
        PSX_RESUME_AT(80028648);
        PSX_RESUME_AT(80028654);
        PSX_RESUME_AT(8002865C);
        PSX_RESUME_AT(80028690);
        PSX_RESUME_AT(80028694);
        PSX_RESUME_AT(800286A8);
        PSX_RESUME_AT(800286B0);
        PSX_RESUME_AT(800286BC);
        PSX_RESUME_AT(800286C0);
        PSX_RESUME_AT(800286C8);
        PSX_RESUME_AT(800286CC);
        PSX_RESUME_AT(800286D0);
        PSX_RESUME_AT(800286E4);
        PSX_RESUME_AT(800286EC);
        PSX_RESUME_AT(80028720);
        PSX_RESUME_AT(80028734);
        PSX_RESUME_AT(8002873C);
        PSX_RESUME_AT(8002874C);
        PSX_RESUME_AT(8002875C);
        PSX_RESUME_AT(800287B0);
        PSX_RESUME_AT(800287B4);
        PSX_RESUME_AT(800287C0);
        PSX_RESUME_AT(800287C8);
        PSX_RESUME_AT(800287CC);
        PSX_RESUME_AT(800287D4);
        PSX_RESUME_AT(800287D8);
        PSX_RESUME_AT(800287DC);
        PSX_RESUME_AT(800287E4);
        PSX_RESUME_AT(800287FC);
        PSX_RESUME_AT(80028808);
        PSX_RESUME_AT(80028810);
        PSX_RESUME_AT(80028820);
        PSX_RESUME_AT(8002882C);
        PSX_RESUME_AT(80028840);
        PSX_RESUME_AT(80028848);
        PSX_RESUME_AT(800288B0);
        PSX_RESUME_AT(800288D8);
        PSX_RESUME_AT(800288DC);
        PSX_RESUME_AT(800288FC);
        PSX_RESUME_AT(80028904);
        PSX_RESUME_AT(80028914);
        PSX_RESUME_AT(80028918);
        PSX_RESUME_AT(80028920);
        PSX_RESUME_AT(80028924);
        PSX_RESUME_AT(80028928);
        PSX_RESUME_AT(80028930);
        PSX_RESUME_AT(8002894C);
        PSX_RESUME_AT(80028960);
        PSX_RESUME_AT(80028990);
        PSX_RESUME_AT(800289FC);
        PSX_RESUME_AT(80028A08);
        PSX_RESUME_AT(80028A1C);
        PSX_RESUME_AT(80028A24);
        PSX_RESUME_AT(80028A2C);
        PSX_RESUME_AT(80028A38);
        PSX_RESUME_AT(80028A40);
        PSX_RESUME_AT(80028A4C);
        PSX_RESUME_AT(80028A54);
        PSX_RESUME_AT(80028A80);
        PSX_RESUME_AT(80028A88);
        PSX_RESUME_AT(80028AC0);
        PSX_RESUME_AT(80028AC8);
        PSX_RESUME_AT(80028AE4);
        PSX_RESUME_AT(80028AE8);
        PSX_RESUME_AT(80028B08);
        PSX_RESUME_AT(80028B0C);
        PSX_RESUME_AT(80028B20);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80028318);
        PSX_BODY_ENTRY_AT(8002836C);
        PSX_BODY_ENTRY_AT(800285CC);
        PSX_BODY_ENTRY_AT(800285D8);
        PSX_BODY_ENTRY_AT(800285E4);
        PSX_BODY_ENTRY_AT(80028610);
        PSX_BODY_ENTRY_AT(80028668);
        PSX_BODY_ENTRY_AT(80028788);
        PSX_BODY_ENTRY_AT(80028888);
        PSX_BODY_ENTRY_AT(8002889C);
        PSX_BODY_ENTRY_AT(800288A8);
        PSX_BODY_ENTRY_AT(80028968);
        PSX_BODY_ENTRY_AT(8002896C);
        PSX_BODY_ENTRY_AT(80028984);
        PSX_BODY_ENTRY_AT(800289B4);
        PSX_BODY_ENTRY_AT(800289D4);
        PSX_BODY_ENTRY_AT(80028A60);
        PSX_BODY_ENTRY_AT(80028A94);
        PSX_BODY_ENTRY_AT(80028AA0);
        PSX_BODY_ENTRY_AT(80028AAC);
        PSX_BODY_ENTRY_AT(80028B38);
        PSX_BODY_ENTRY_AT(80028B58);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80028318):
    PSX_BLOCK(80028318, 21);
    addiu(ctx, SP, SP, -584);                       // 80028318
    sw(ctx, 0x8002831Cu, S0, SP, 552);              // 8002831C
    sw(ctx, 0x80028320u, S1, SP, 556);              // 80028320
    sw(ctx, 0x80028324u, S2, SP, 560);              // 80028324
    sw(ctx, 0x80028328u, S3, SP, 564);              // 80028328
    sw(ctx, 0x8002832Cu, S4, SP, 568);              // 8002832C
    sw(ctx, 0x80028330u, S5, SP, 572);              // 80028330
    sw(ctx, 0x80028334u, S6, SP, 576);              // 80028334
    sw(ctx, 0x80028338u, RA, SP, 580);              // 80028338
    move(ctx, S3, A0);                              // 8002833C the destination
    addiu(ctx, V0, SP, 592);                        // 80028340
    sw(ctx, 0x80028344u, V0, SP, 544);              // 80028344 argument cursor: the caller's sp+8
    move(ctx, S2, ZERO);                            // 80028348 count
    addiu(ctx, S4, ZERO, 0x20);                     // 8002834C
    addiu(ctx, S5, ZERO, 0x2D);                     // 80028350
    addiu(ctx, S6, ZERO, 0x2B);                     // 80028354
    lw(ctx, V0, SP, 588);                           // 80028358 format cursor (the caller's sp+4)
    nop(ctx);                                       // 8002835C
    lb(ctx, A1, V0, 0);                             // 80028360
    {
        const bool t = beq(ctx, A1, ZERO);          // 80028364 an empty format
        nop(ctx);                                   // 80028368
        PSX_BRANCH(t, 80028B58, 0x8002836Cu);
    }
PSX_LABEL(8002836C):
    PSX_BLOCK(8002836C, 3);
    addiu(ctx, V0, ZERO, 0x25);                     // 8002836C
    {
        const bool t = bne(ctx, A1, V0);            // 80028370 not '%': a literal byte
        nop(ctx);                                   // 80028374
        PSX_BRANCH(t, 80028AA0, 0x80028378u);
    }
PSX_LABEL(80028378):
    PSX_BLOCK(80028378, 7);
    lui(ctx, V0, 0x8007);                           // 80028378
    lw(ctx, V1, V0, 0x245C);                        // 8002837C bufprint_blank_spec
    lw(ctx, A0, V0, 0x2460);                        // 80028380
    lw(ctx, V0, V0, 0x2464);                        // 80028384
    sw(ctx, 0x80028388u, V1, SP, 528);              // 80028388 into bufprint_spec
    sw(ctx, 0x8002838Cu, A0, SP, 532);              // 8002838C
    sw(ctx, 0x80028390u, V0, SP, 536);              // 80028390
PSX_LABEL(80028394):
    PSX_BLOCK(80028394, 8);
    lw(ctx, V0, SP, 588);                           // 80028394 flags
    nop(ctx);                                       // 80028398
    addiu(ctx, V0, V0, 1);                          // 8002839C
    sw(ctx, 0x800283A0u, V0, SP, 588);              // 800283A0
    lb(ctx, A1, V0, 0);                             // 800283A4
    lw(ctx, V0, SP, 528);                           // 800283A8
    {
        const bool t = bne(ctx, A1, S5);            // 800283AC
        addiu(ctx, V1, ZERO, 0x23);                 // 800283B0
        PSX_BRANCH(t, 800283BC, 0x800283B4u);
    }
PSX_LABEL(800283B4):
    PSX_BLOCK(800283B4, 2);
    j(ctx);                                         // 800283B4
    ori(ctx, V0, V0, 1);                            // 800283B8 '-'
    PSX_GOTO(800283FC);
PSX_LABEL(800283BC):
    PSX_BLOCK(800283BC, 2);
    {
        const bool t = bne(ctx, A1, S6);            // 800283BC
        nop(ctx);                                   // 800283C0
        PSX_BRANCH(t, 800283CC, 0x800283C4u);
    }
PSX_LABEL(800283C4):
    PSX_BLOCK(800283C4, 2);
    j(ctx);                                         // 800283C4
    ori(ctx, V0, V0, 2);                            // 800283C8 '+'
    PSX_GOTO(800283FC);
PSX_LABEL(800283CC):
    PSX_BLOCK(800283CC, 2);
    {
        const bool t = bne(ctx, A1, V1);            // 800283CC
        addiu(ctx, V1, ZERO, 0x30);                 // 800283D0
        PSX_BRANCH(t, 800283DC, 0x800283D4u);
    }
PSX_LABEL(800283D4):
    PSX_BLOCK(800283D4, 2);
    j(ctx);                                         // 800283D4
    ori(ctx, V0, V0, 4);                            // 800283D8 '#'
    PSX_GOTO(800283FC);
PSX_LABEL(800283DC):
    PSX_BLOCK(800283DC, 2);
    {
        const bool t = bne(ctx, A1, V1);            // 800283DC
        nop(ctx);                                   // 800283E0
        PSX_BRANCH(t, 800283EC, 0x800283E4u);
    }
PSX_LABEL(800283E4):
    PSX_BLOCK(800283E4, 2);
    j(ctx);                                         // 800283E4
    ori(ctx, V0, V0, 8);                            // 800283E8 '0'
    PSX_GOTO(800283FC);
PSX_LABEL(800283EC):
    PSX_BLOCK(800283EC, 2);
    {
        const bool t = bne(ctx, A1, S4);            // 800283EC
        nop(ctx);                                   // 800283F0
        PSX_BRANCH(t, 80028408, 0x800283F4u);
    }
PSX_LABEL(800283F4):
    PSX_BLOCK(800283F4, 2);
    j(ctx);                                         // 800283F4
    sb(ctx, 0x800283F8u, S4, SP, 529);              // 800283F8 ' ': the sign
    PSX_GOTO(80028394);
PSX_LABEL(800283FC):
    PSX_BLOCK(800283FC, 3);
    sw(ctx, 0x800283FCu, V0, SP, 528);              // 800283FC
    j(ctx);                                         // 80028400
    nop(ctx);                                       // 80028404
    PSX_GOTO(80028394);
PSX_LABEL(80028408):
    PSX_BLOCK(80028408, 3);
    addiu(ctx, V0, ZERO, 0x2A);                     // 80028408
    {
        const bool t = bne(ctx, A1, V0);            // 8002840C
        lw(ctx, V0, SP, 544);                       // 80028410
        PSX_BRANCH(t, 8002845C, 0x80028414u);
    }
PSX_LABEL(80028414):
    PSX_BLOCK(80028414, 6);
    nop(ctx);                                       // 80028414
    lw(ctx, A0, V0, 0);                             // 80028418 '*': the next value
    addiu(ctx, V0, V0, 4);                          // 8002841C
    sw(ctx, 0x80028420u, V0, SP, 544);              // 80028420
    {
        const bool t = bgez(ctx, A0);               // 80028424
        sw(ctx, 0x80028428u, A0, SP, 532);          // 80028428
        PSX_BRANCH(t, 80028444, 0x8002842Cu);
    }
PSX_LABEL(8002842C):
    PSX_BLOCK(8002842C, 6);
    subu(ctx, A0, ZERO, A0);                        // 8002842C negative: '-' and its negation
    sw(ctx, 0x80028430u, A0, SP, 532);              // 80028430
    lw(ctx, V0, SP, 528);                           // 80028434
    nop(ctx);                                       // 80028438
    ori(ctx, V0, V0, 1);                            // 8002843C
    sw(ctx, 0x80028440u, V0, SP, 528);              // 80028440
PSX_LABEL(80028444):
    PSX_BLOCK(80028444, 6);
    lw(ctx, V0, SP, 588);                           // 80028444
    nop(ctx);                                       // 80028448
    addiu(ctx, V0, V0, 1);                          // 8002844C
    sw(ctx, 0x80028450u, V0, SP, 588);              // 80028450
    j(ctx);                                         // 80028454
    lb(ctx, A1, V0, 0);                             // 80028458
    PSX_GOTO(800284A0);
PSX_LABEL(8002845C):
    PSX_BLOCK(8002845C, 4);
    addiu(ctx, V0, A1, -0x30);                      // 8002845C width digits
    sltiu(ctx, V0, V0, 10);                         // 80028460
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028464
        lw(ctx, V1, SP, 532);                       // 80028468
        PSX_BRANCH(t, 800284A0, 0x8002846Cu);
    }
PSX_LABEL(8002846C):
    PSX_BLOCK(8002846C, 13);
    nop(ctx);                                       // 8002846C
    sll(ctx, V0, V1, 2);                            // 80028470
    addu(ctx, V0, V0, V1);                          // 80028474
    sll(ctx, V0, V0, 1);                            // 80028478
    addu(ctx, V0, V0, A1);                          // 8002847C
    addiu(ctx, V0, V0, -0x30);                      // 80028480
    sw(ctx, 0x80028484u, V0, SP, 532);              // 80028484
    lw(ctx, V0, SP, 588);                           // 80028488
    nop(ctx);                                       // 8002848C
    addiu(ctx, V0, V0, 1);                          // 80028490
    sw(ctx, 0x80028494u, V0, SP, 588);              // 80028494
    j(ctx);                                         // 80028498
    lb(ctx, A1, V0, 0);                             // 8002849C
    PSX_GOTO(8002845C);
PSX_LABEL(800284A0):
    PSX_BLOCK(800284A0, 3);
    addiu(ctx, V0, ZERO, 0x2E);                     // 800284A0
    {
        const bool t = bne(ctx, A1, V0);            // 800284A4
        lw(ctx, V0, SP, 588);                       // 800284A8
        PSX_BRANCH(t, 80028558, 0x800284ACu);
    }
PSX_LABEL(800284AC):
    PSX_BLOCK(800284AC, 7);
    nop(ctx);                                       // 800284AC
    addiu(ctx, V0, V0, 1);                          // 800284B0
    sw(ctx, 0x800284B4u, V0, SP, 588);              // 800284B4
    lb(ctx, A1, V0, 0);                             // 800284B8
    addiu(ctx, V1, ZERO, 0x2A);                     // 800284BC
    {
        const bool t = bne(ctx, A1, V1);            // 800284C0
        lw(ctx, V0, SP, 544);                       // 800284C4
        PSX_BRANCH(t, 800284F8, 0x800284C8u);
    }
PSX_LABEL(800284C8):
    PSX_BLOCK(800284C8, 12);
    nop(ctx);                                       // 800284C8
    lw(ctx, A0, V0, 0);                             // 800284CC '*': the next value
    addiu(ctx, V0, V0, 4);                          // 800284D0
    sw(ctx, 0x800284D4u, V0, SP, 544);              // 800284D4
    sw(ctx, 0x800284D8u, A0, SP, 536);              // 800284D8
    lw(ctx, V0, SP, 588);                           // 800284DC
    nop(ctx);                                       // 800284E0
    addiu(ctx, V0, V0, 1);                          // 800284E4
    sw(ctx, 0x800284E8u, V0, SP, 588);              // 800284E8
    lb(ctx, A1, V0, 0);                             // 800284EC
    j(ctx);                                         // 800284F0
    nop(ctx);                                       // 800284F4
    PSX_GOTO(8002853C);
PSX_LABEL(800284F8):
    PSX_BLOCK(800284F8, 4);
    addiu(ctx, V0, A1, -0x30);                      // 800284F8 precision digits
    sltiu(ctx, V0, V0, 10);                         // 800284FC
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028500
        lw(ctx, V1, SP, 536);                       // 80028504
        PSX_BRANCH(t, 8002853C, 0x80028508u);
    }
PSX_LABEL(80028508):
    PSX_BLOCK(80028508, 13);
    nop(ctx);                                       // 80028508
    sll(ctx, V0, V1, 2);                            // 8002850C
    addu(ctx, V0, V0, V1);                          // 80028510
    sll(ctx, V0, V0, 1);                            // 80028514
    addu(ctx, V0, V0, A1);                          // 80028518
    addiu(ctx, V0, V0, -0x30);                      // 8002851C
    sw(ctx, 0x80028520u, V0, SP, 536);              // 80028520
    lw(ctx, V0, SP, 588);                           // 80028524
    nop(ctx);                                       // 80028528
    addiu(ctx, V0, V0, 1);                          // 8002852C
    sw(ctx, 0x80028530u, V0, SP, 588);              // 80028530
    j(ctx);                                         // 80028534
    lb(ctx, A1, V0, 0);                             // 80028538
    PSX_GOTO(800284F8);
PSX_LABEL(8002853C):
    PSX_BLOCK(8002853C, 4);
    lw(ctx, V0, SP, 536);                           // 8002853C
    nop(ctx);                                       // 80028540
    {
        const bool t = bltz(ctx, V0);               // 80028544 a negative precision is none
        lw(ctx, V0, SP, 528);                       // 80028548
        PSX_BRANCH(t, 80028558, 0x8002854Cu);
    }
PSX_LABEL(8002854C):
    PSX_BLOCK(8002854C, 3);
    nop(ctx);                                       // 8002854C
    ori(ctx, V0, V0, 0x10);                         // 80028550
    sw(ctx, 0x80028554u, V0, SP, 528);              // 80028554
PSX_LABEL(80028558):
    PSX_BLOCK(80028558, 5);
    lw(ctx, V0, SP, 528);                           // 80028558
    nop(ctx);                                       // 8002855C
    andi(ctx, V1, V0, 1);                           // 80028560
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028564 '-' turns '0' off
        addiu(ctx, V1, ZERO, -9);                   // 80028568
        PSX_BRANCH(t, 80028574, 0x8002856Cu);
    }
PSX_LABEL(8002856C):
    PSX_BLOCK(8002856C, 2);
    and_(ctx, V0, V0, V1);                          // 8002856C
    sw(ctx, 0x80028570u, V0, SP, 528);              // 80028570
PSX_LABEL(80028574):
    PSX_BLOCK(80028574, 2);
    addiu(ctx, S1, SP, 528);                        // 80028574 the field is built down from its end
    move(ctx, S0, ZERO);                            // 80028578
PSX_LABEL(8002857C):
    PSX_BLOCK(8002857C, 4);
    addiu(ctx, V0, A1, -0x4C);                      // 8002857C
    sltiu(ctx, V1, V0, 45);                         // 80028580
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028584 outside 'L'-'x': the default case
        sll(ctx, V0, V0, 2);                        // 80028588
        PSX_BRANCH(t, 80028A94, 0x8002858Cu);
    }
PSX_LABEL(8002858C):
    PSX_BLOCK(8002858C, 6);
    lui(ctx, AT, 0x8008);                           // 8002858C
    addu(ctx, AT, AT, V0);                          // 80028590
    lw(ctx, V0, AT, -0x51F0);                       // 80028594 bufprint_case_table
    nop(ctx);                                       // 80028598
    {
        const u32 t = jr(ctx, V0);                  // 8002859C
        nop(ctx);                                   // 800285A0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(800285A4):
    PSX_BLOCK(800285A4, 2);
    j(ctx);                                         // 800285A4
    addiu(ctx, S2, S2, 1);                          // 800285A8
    PSX_GOTO(80028B38);
                                                    // 800285AC-800285C8 nop (not reached)
PSX_LABEL(800285CC):
    PSX_BLOCK(800285CC, 3);
    lw(ctx, V0, SP, 528);                           // 800285CC h
    j(ctx);                                         // 800285D0
    ori(ctx, V0, V0, 0x20);                         // 800285D4
    PSX_GOTO(800285F0);
PSX_LABEL(800285D8):
    PSX_BLOCK(800285D8, 3);
    lw(ctx, V0, SP, 528);                           // 800285D8 l
    j(ctx);                                         // 800285DC
    ori(ctx, V0, V0, 0x40);                         // 800285E0
    PSX_GOTO(800285F0);
PSX_LABEL(800285E4):
    PSX_BLOCK(800285E4, 3);
    lw(ctx, V0, SP, 528);                           // 800285E4 L
    nop(ctx);                                       // 800285E8
    ori(ctx, V0, V0, 0x80);                         // 800285EC
PSX_LABEL(800285F0):
    PSX_BLOCK(800285F0, 7);
    sw(ctx, 0x800285F0u, V0, SP, 528);              // 800285F0
    lw(ctx, V0, SP, 588);                           // 800285F4
    nop(ctx);                                       // 800285F8
    addiu(ctx, V0, V0, 1);                          // 800285FC
    sw(ctx, 0x80028600u, V0, SP, 588);              // 80028600
    j(ctx);                                         // 80028604
    lb(ctx, A1, V0, 0);                             // 80028608
    PSX_GOTO(8002857C);
                                                    // 8002860C nop (not reached)
PSX_LABEL(80028610):
    PSX_BLOCK(80028610, 10);
    lw(ctx, V0, SP, 544);                           // 80028610 d
    nop(ctx);                                       // 80028614
    lw(ctx, A0, V0, 0);                             // 80028618
    addiu(ctx, V0, V0, 4);                          // 8002861C
    sw(ctx, 0x80028620u, V0, SP, 544);              // 80028620
    lw(ctx, V0, SP, 528);                           // 80028624
    nop(ctx);                                       // 80028628
    andi(ctx, V1, V0, 0x20);                        // 8002862C
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028630
        nop(ctx);                                   // 80028634
        PSX_BRANCH(t, 80028640, 0x80028638u);
    }
PSX_LABEL(80028638):
    PSX_BLOCK(80028638, 2);
    sll(ctx, A0, A0, 16);                           // 80028638 h: the low 16 bits, sign-extended
    sra(ctx, A0, A0, 16);                           // 8002863C
PSX_LABEL(80028640):
    PSX_BLOCK(80028640, 2);
    {
        const bool t = bgez(ctx, A0);               // 80028640
        andi(ctx, V1, V0, 2);                       // 80028644
        PSX_BRANCH(t, 80028654, 0x80028648u);
    }
PSX_LABEL(80028648):
    PSX_BLOCK(80028648, 3);
    subu(ctx, A0, ZERO, A0);                        // 80028648
    j(ctx);                                         // 8002864C
    sb(ctx, 0x80028650u, S5, SP, 529);              // 80028650 '-'
    PSX_GOTO(80028694);
PSX_LABEL(80028654):
    PSX_BLOCK(80028654, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028654
        nop(ctx);                                   // 80028658
        PSX_BRANCH(t, 80028694, 0x8002865Cu);
    }
PSX_LABEL(8002865C):
    PSX_BLOCK(8002865C, 2);
    j(ctx);                                         // 8002865C
    sb(ctx, 0x80028660u, S6, SP, 529);              // 80028660 '+'
    PSX_GOTO(80028694);
                                                    // 80028664 nop (not reached)
PSX_LABEL(80028668):
    PSX_BLOCK(80028668, 10);
    lw(ctx, V0, SP, 544);                           // 80028668 u
    nop(ctx);                                       // 8002866C
    lw(ctx, A0, V0, 0);                             // 80028670
    addiu(ctx, V0, V0, 4);                          // 80028674
    sw(ctx, 0x80028678u, V0, SP, 544);              // 80028678
    lw(ctx, V0, SP, 528);                           // 8002867C
    nop(ctx);                                       // 80028680
    andi(ctx, V1, V0, 0x20);                        // 80028684
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028688
        sb(ctx, 0x8002868Cu, ZERO, SP, 529);        // 8002868C no sign
        PSX_BRANCH(t, 80028694, 0x80028690u);
    }
PSX_LABEL(80028690):
    PSX_BLOCK(80028690, 1);
    andi(ctx, A0, A0, 0xFFFF);                      // 80028690
PSX_LABEL(80028694):
    PSX_BLOCK(80028694, 5);
    lw(ctx, V0, SP, 528);                           // 80028694
    lbu(ctx, T0, SP, 529);                          // 80028698 the sign
    andi(ctx, V1, V0, 0x10);                        // 8002869C
    {
        const bool t = bne(ctx, V1, ZERO);          // 800286A0 a precision is used as it is
        andi(ctx, V1, V0, 8);                       // 800286A4
        PSX_BRANCH(t, 800286D0, 0x800286A8u);
    }
PSX_LABEL(800286A8):
    PSX_BLOCK(800286A8, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 800286A8
        lw(ctx, V1, SP, 536);                       // 800286AC
        PSX_BRANCH(t, 800286C0, 0x800286B0u);
    }
PSX_LABEL(800286B0):
    PSX_BLOCK(800286B0, 3);
    lw(ctx, V1, SP, 532);                           // 800286B0 '0': the width, less 1 for a sign
    {
        const bool t = beq(ctx, T0, ZERO);          // 800286B4
        nop(ctx);                                   // 800286B8
        PSX_BRANCH(t, 800286C0, 0x800286BCu);
    }
PSX_LABEL(800286BC):
    PSX_BLOCK(800286BC, 1);
    addiu(ctx, V1, V1, -1);                         // 800286BC
PSX_LABEL(800286C0):
    PSX_BLOCK(800286C0, 2);
    {
        const bool t = bgtz(ctx, V1);               // 800286C0
        nop(ctx);                                   // 800286C4
        PSX_BRANCH(t, 800286CC, 0x800286C8u);
    }
PSX_LABEL(800286C8):
    PSX_BLOCK(800286C8, 1);
    addiu(ctx, V1, ZERO, 1);                        // 800286C8
PSX_LABEL(800286CC):
    PSX_BLOCK(800286CC, 1);
    sw(ctx, 0x800286CCu, V1, SP, 536);              // 800286CC
PSX_LABEL(800286D0):
    PSX_BLOCK(800286D0, 5);
    sltu(ctx, T0, ZERO, T0);                        // 800286D0 room in the field: 512 less the sign
    addiu(ctx, V1, ZERO, 512);                      // 800286D4
    subu(ctx, T0, V1, T0);                          // 800286D8
    lui(ctx, A3, 0xCCCC);                           // 800286DC
    ori(ctx, A3, A3, 0xCCCD);                       // 800286E0
PSX_LABEL(800286E4):
    PSX_BLOCK(800286E4, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 800286E4
        nop(ctx);                                   // 800286E8
        PSX_BRANCH(t, 80028720, 0x800286ECu);
    }
PSX_LABEL(800286EC):
    PSX_BLOCK(800286EC, 13);
    multu(ctx, A0, A3);                             // 800286EC
    mfhi(ctx, V0);                                  // 800286F0
    srl(ctx, V0, V0, 3);                            // 800286F4 v / 10
    sll(ctx, V1, V0, 2);                            // 800286F8
    addu(ctx, V1, V1, V0);                          // 800286FC
    sll(ctx, V1, V1, 1);                            // 80028700
    subu(ctx, V1, A0, V1);                          // 80028704
    addiu(ctx, V1, V1, 0x30);                       // 80028708
    addiu(ctx, S1, S1, -1);                         // 8002870C
    sb(ctx, 0x80028710u, V1, S1, 0);                // 80028710
    addiu(ctx, S0, S0, 1);                          // 80028714
    j(ctx);                                         // 80028718
    move(ctx, A0, V0);                              // 8002871C
    PSX_GOTO(800286E4);
PSX_LABEL(80028720):
    PSX_BLOCK(80028720, 5);
    lw(ctx, V0, SP, 536);                           // 80028720 zeros up to the precision, while the field has room
    nop(ctx);                                       // 80028724
    slt(ctx, V1, S0, V0);                           // 80028728
    {
        const bool t = beq(ctx, V1, ZERO);          // 8002872C
        slt(ctx, V1, S0, T0);                       // 80028730
        PSX_BRANCH(t, 8002874C, 0x80028734u);
    }
PSX_LABEL(80028734):
    PSX_BLOCK(80028734, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028734
        addiu(ctx, V1, ZERO, 0x30);                 // 80028738
        PSX_BRANCH(t, 8002874C, 0x8002873Cu);
    }
PSX_LABEL(8002873C):
    PSX_BLOCK(8002873C, 4);
    addiu(ctx, S1, S1, -1);                         // 8002873C
    sb(ctx, 0x80028740u, V1, S1, 0);                // 80028740
    j(ctx);                                         // 80028744
    addiu(ctx, S0, S0, 1);                          // 80028748
    PSX_GOTO(80028720);
PSX_LABEL(8002874C):
    PSX_BLOCK(8002874C, 4);
    lb(ctx, V0, SP, 529);                           // 8002874C
    nop(ctx);                                       // 80028750
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028754
        nop(ctx);                                   // 80028758
        PSX_BRANCH(t, 80028AAC, 0x8002875Cu);
    }
PSX_LABEL(8002875C):
    PSX_BLOCK(8002875C, 4);
    addiu(ctx, S1, S1, -1);                         // 8002875C
    sb(ctx, 0x80028760u, V0, S1, 0);                // 80028760
    j(ctx);                                         // 80028764
    addiu(ctx, S0, S0, 1);                          // 80028768
    PSX_GOTO(80028AAC);
                                                    // 8002876C-80028784 nop (not reached)
PSX_LABEL(80028788):
    PSX_BLOCK(80028788, 10);
    lw(ctx, V0, SP, 544);                           // 80028788 o
    nop(ctx);                                       // 8002878C
    lw(ctx, A0, V0, 0);                             // 80028790
    addiu(ctx, V0, V0, 4);                          // 80028794
    sw(ctx, 0x80028798u, V0, SP, 544);              // 80028798
    lw(ctx, V0, SP, 528);                           // 8002879C
    nop(ctx);                                       // 800287A0
    andi(ctx, V1, V0, 0x20);                        // 800287A4
    {
        const bool t = beq(ctx, V1, ZERO);          // 800287A8
        nop(ctx);                                   // 800287AC
        PSX_BRANCH(t, 800287B4, 0x800287B0u);
    }
PSX_LABEL(800287B0):
    PSX_BLOCK(800287B0, 1);
    andi(ctx, A0, A0, 0xFFFF);                      // 800287B0
PSX_LABEL(800287B4):
    PSX_BLOCK(800287B4, 3);
    andi(ctx, V1, V0, 0x10);                        // 800287B4
    {
        const bool t = bne(ctx, V1, ZERO);          // 800287B8
        andi(ctx, V1, V0, 8);                       // 800287BC
        PSX_BRANCH(t, 800287DC, 0x800287C0u);
    }
PSX_LABEL(800287C0):
    PSX_BLOCK(800287C0, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 800287C0
        lw(ctx, V1, SP, 536);                       // 800287C4
        PSX_BRANCH(t, 800287CC, 0x800287C8u);
    }
PSX_LABEL(800287C8):
    PSX_BLOCK(800287C8, 1);
    lw(ctx, V1, SP, 532);                           // 800287C8 '0': the width
PSX_LABEL(800287CC):
    PSX_BLOCK(800287CC, 2);
    {
        const bool t = bgtz(ctx, V1);               // 800287CC
        nop(ctx);                                   // 800287D0
        PSX_BRANCH(t, 800287D8, 0x800287D4u);
    }
PSX_LABEL(800287D4):
    PSX_BLOCK(800287D4, 1);
    addiu(ctx, V1, ZERO, 1);                        // 800287D4
PSX_LABEL(800287D8):
    PSX_BLOCK(800287D8, 1);
    sw(ctx, 0x800287D8u, V1, SP, 536);              // 800287D8
PSX_LABEL(800287DC):
    PSX_BLOCK(800287DC, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 800287DC
        andi(ctx, V1, A0, 7);                       // 800287E0
        PSX_BRANCH(t, 800287FC, 0x800287E4u);
    }
PSX_LABEL(800287E4):
    PSX_BLOCK(800287E4, 6);
    addiu(ctx, V1, V1, 0x30);                       // 800287E4
    addiu(ctx, S1, S1, -1);                         // 800287E8
    sb(ctx, 0x800287ECu, V1, S1, 0);                // 800287EC
    addiu(ctx, S0, S0, 1);                          // 800287F0
    j(ctx);                                         // 800287F4
    srl(ctx, A0, A0, 3);                            // 800287F8
    PSX_GOTO(800287DC);
PSX_LABEL(800287FC):
    PSX_BLOCK(800287FC, 3);
    andi(ctx, V1, V0, 4);                           // 800287FC '#': a leading 0 unless the text begins with one
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028800
        nop(ctx);                                   // 80028804
        PSX_BRANCH(t, 8002882C, 0x80028808u);
    }
PSX_LABEL(80028808):
    PSX_BLOCK(80028808, 2);
    {
        const bool t = beq(ctx, S0, ZERO);          // 80028808
        nop(ctx);                                   // 8002880C
        PSX_BRANCH(t, 8002882C, 0x80028810u);
    }
PSX_LABEL(80028810):
    PSX_BLOCK(80028810, 4);
    lb(ctx, V1, S1, 0);                             // 80028810
    addiu(ctx, A0, ZERO, 0x30);                     // 80028814
    {
        const bool t = beq(ctx, V1, A0);            // 80028818
        nop(ctx);                                   // 8002881C
        PSX_BRANCH(t, 8002882C, 0x80028820u);
    }
PSX_LABEL(80028820):
    PSX_BLOCK(80028820, 3);
    addiu(ctx, S1, S1, -1);                         // 80028820
    sb(ctx, 0x80028824u, A0, S1, 0);                // 80028824
    addiu(ctx, S0, S0, 1);                          // 80028828
PSX_LABEL(8002882C):
    PSX_BLOCK(8002882C, 5);
    lw(ctx, V0, SP, 536);                           // 8002882C zeros up to the precision, while the field has room
    nop(ctx);                                       // 80028830
    slt(ctx, V1, S0, V0);                           // 80028834
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028838
        slti(ctx, V1, S0, 512);                     // 8002883C
        PSX_BRANCH(t, 80028AAC, 0x80028840u);
    }
PSX_LABEL(80028840):
    PSX_BLOCK(80028840, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028840
        addiu(ctx, V1, ZERO, 0x30);                 // 80028844
        PSX_BRANCH(t, 80028AAC, 0x80028848u);
    }
PSX_LABEL(80028848):
    PSX_BLOCK(80028848, 4);
    addiu(ctx, S1, S1, -1);                         // 80028848
    sb(ctx, 0x8002884Cu, V1, S1, 0);                // 8002884C
    j(ctx);                                         // 80028850
    addiu(ctx, S0, S0, 1);                          // 80028854
    PSX_GOTO(8002882C);
                                                    // 80028858-80028884 nop (not reached)
PSX_LABEL(80028888):
    PSX_BLOCK(80028888, 5);
    lw(ctx, V0, SP, 528);                           // 80028888 p: precision 8, bits 4 and 6
    addiu(ctx, V1, ZERO, 8);                        // 8002888C
    sw(ctx, 0x80028890u, V1, SP, 536);              // 80028890
    ori(ctx, V0, V0, 0x50);                         // 80028894
    sw(ctx, 0x80028898u, V0, SP, 528);              // 80028898
PSX_LABEL(8002889C):
    PSX_BLOCK(8002889C, 3);
    lui(ctx, A3, 0x8008);                           // 8002889C hexadecimal with bufprint_digits_1
    j(ctx);                                         // 800288A0
    addiu(ctx, A3, A3, -0x5218);                    // 800288A4
    PSX_GOTO(800288B0);
PSX_LABEL(800288A8):
    PSX_BLOCK(800288A8, 2);
    lui(ctx, A3, 0x8008);                           // 800288A8 hexadecimal with bufprint_digits_2
    addiu(ctx, A3, A3, -0x5204);                    // 800288AC
PSX_LABEL(800288B0):
    PSX_BLOCK(800288B0, 10);
    lw(ctx, V0, SP, 544);                           // 800288B0
    nop(ctx);                                       // 800288B4
    lw(ctx, A0, V0, 0);                             // 800288B8
    addiu(ctx, V0, V0, 4);                          // 800288BC
    sw(ctx, 0x800288C0u, V0, SP, 544);              // 800288C0
    lw(ctx, V0, SP, 528);                           // 800288C4
    nop(ctx);                                       // 800288C8
    andi(ctx, V1, V0, 0x20);                        // 800288CC
    {
        const bool t = beq(ctx, V1, ZERO);          // 800288D0
        nop(ctx);                                   // 800288D4
        PSX_BRANCH(t, 800288DC, 0x800288D8u);
    }
PSX_LABEL(800288D8):
    PSX_BLOCK(800288D8, 1);
    andi(ctx, A0, A0, 0xFFFF);                      // 800288D8
PSX_LABEL(800288DC):
    PSX_BLOCK(800288DC, 8);
    andi(ctx, T0, V0, 4);                           // 800288DC room in the field: 512 less the prefix
    sltu(ctx, T0, ZERO, T0);                        // 800288E0
    sll(ctx, T0, T0, 1);                            // 800288E4
    addiu(ctx, V1, ZERO, 512);                      // 800288E8
    subu(ctx, T0, V1, T0);                          // 800288EC
    andi(ctx, V1, V0, 0x10);                        // 800288F0
    {
        const bool t = bne(ctx, V1, ZERO);          // 800288F4
        andi(ctx, V1, V0, 8);                       // 800288F8
        PSX_BRANCH(t, 80028928, 0x800288FCu);
    }
PSX_LABEL(800288FC):
    PSX_BLOCK(800288FC, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 800288FC
        lw(ctx, V1, SP, 536);                       // 80028900
        PSX_BRANCH(t, 80028918, 0x80028904u);
    }
PSX_LABEL(80028904):
    PSX_BLOCK(80028904, 4);
    lw(ctx, V1, SP, 532);                           // 80028904 '0': the width, less 2 for the prefix
    andi(ctx, A2, V0, 4);                           // 80028908
    {
        const bool t = beq(ctx, A2, ZERO);          // 8002890C
        nop(ctx);                                   // 80028910
        PSX_BRANCH(t, 80028918, 0x80028914u);
    }
PSX_LABEL(80028914):
    PSX_BLOCK(80028914, 1);
    addiu(ctx, V1, V1, -2);                         // 80028914
PSX_LABEL(80028918):
    PSX_BLOCK(80028918, 2);
    {
        const bool t = bgtz(ctx, V1);               // 80028918
        nop(ctx);                                   // 8002891C
        PSX_BRANCH(t, 80028924, 0x80028920u);
    }
PSX_LABEL(80028920):
    PSX_BLOCK(80028920, 1);
    addiu(ctx, V1, ZERO, 1);                        // 80028920
PSX_LABEL(80028924):
    PSX_BLOCK(80028924, 1);
    sw(ctx, 0x80028924u, V1, SP, 536);              // 80028924
PSX_LABEL(80028928):
    PSX_BLOCK(80028928, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 80028928
        andi(ctx, V1, A0, 15);                      // 8002892C
        PSX_BRANCH(t, 8002894C, 0x80028930u);
    }
PSX_LABEL(80028930):
    PSX_BLOCK(80028930, 7);
    addu(ctx, V1, A3, V1);                          // 80028930
    lbu(ctx, V1, V1, 0);                            // 80028934
    addiu(ctx, S1, S1, -1);                         // 80028938
    sb(ctx, 0x8002893Cu, V1, S1, 0);                // 8002893C
    addiu(ctx, S0, S0, 1);                          // 80028940
    j(ctx);                                         // 80028944
    srl(ctx, A0, A0, 4);                            // 80028948
    PSX_GOTO(80028928);
PSX_LABEL(8002894C):
    PSX_BLOCK(8002894C, 5);
    lw(ctx, V1, SP, 536);                           // 8002894C zeros up to the precision, while the field has room
    nop(ctx);                                       // 80028950
    slt(ctx, A2, S0, V1);                           // 80028954
    {
        const bool t = beq(ctx, A2, ZERO);          // 80028958
        slt(ctx, A2, S0, T0);                       // 8002895C
        PSX_BRANCH(t, 80028984, 0x80028960u);
    }
PSX_LABEL(80028960):
    PSX_BLOCK(80028960, 2);
    {
        const bool t = beq(ctx, A2, ZERO);          // 80028960
        addiu(ctx, V1, ZERO, 0x30);                 // 80028964
        PSX_BRANCH(t, 80028984, 0x80028968u);
    }
PSX_LABEL(80028968):
    PSX_BLOCK(80028968, 1);
    addiu(ctx, S1, S1, -1);                         // 80028968
PSX_LABEL(8002896C):
    PSX_BLOCK(8002896C, 3);
    sb(ctx, 0x8002896Cu, V1, S1, 0);                // 8002896C
    j(ctx);                                         // 80028970
    addiu(ctx, S0, S0, 1);                          // 80028974
    PSX_GOTO(8002894C);
                                                    // 80028978-80028980 nop (not reached)
PSX_LABEL(80028984):
    PSX_BLOCK(80028984, 3);
    andi(ctx, V1, V0, 4);                           // 80028984 '#': the conversion character, then 0
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028988
        nop(ctx);                                   // 8002898C
        PSX_BRANCH(t, 80028AAC, 0x80028990u);
    }
PSX_LABEL(80028990):
    PSX_BLOCK(80028990, 7);
    addiu(ctx, S1, S1, -1);                         // 80028990
    sb(ctx, 0x80028994u, A1, S1, 0);                // 80028994
    addiu(ctx, V1, ZERO, 0x30);                     // 80028998
    addiu(ctx, S1, S1, -1);                         // 8002899C
    sb(ctx, 0x800289A0u, V1, S1, 0);                // 800289A0
    j(ctx);                                         // 800289A4
    addiu(ctx, S0, S0, 2);                          // 800289A8
    PSX_GOTO(80028AAC);
                                                    // 800289AC-800289B0 nop (not reached)
PSX_LABEL(800289B4):
    PSX_BLOCK(800289B4, 8);
    lw(ctx, V0, SP, 544);                           // 800289B4 c
    addiu(ctx, S1, S1, -1);                         // 800289B8
    lw(ctx, A0, V0, 0);                             // 800289BC
    addiu(ctx, V0, V0, 4);                          // 800289C0
    sw(ctx, 0x800289C4u, V0, SP, 544);              // 800289C4
    sb(ctx, 0x800289C8u, A0, S1, 0);                // 800289C8
    j(ctx);                                         // 800289CC
    addiu(ctx, S0, ZERO, 1);                        // 800289D0
    PSX_GOTO(80028AAC);
PSX_LABEL(800289D4):
    PSX_BLOCK(800289D4, 10);
    lw(ctx, V0, SP, 544);                           // 800289D4 s
    nop(ctx);                                       // 800289D8
    lw(ctx, S1, V0, 0);                             // 800289DC
    addiu(ctx, V0, V0, 4);                          // 800289E0
    sw(ctx, 0x800289E4u, V0, SP, 544);              // 800289E4
    lw(ctx, V0, SP, 528);                           // 800289E8
    nop(ctx);                                       // 800289EC
    andi(ctx, V1, V0, 4);                           // 800289F0
    {
        const bool t = beq(ctx, V1, ZERO);          // 800289F4
        andi(ctx, V1, V0, 0x10);                    // 800289F8
        PSX_BRANCH(t, 80028A24, 0x800289FCu);
    }
PSX_LABEL(800289FC):
    PSX_BLOCK(800289FC, 3);
    lbu(ctx, S0, S1, 0);                            // 800289FC '#': a counted string
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028A00
        addiu(ctx, S1, S1, 1);                      // 80028A04
        PSX_BRANCH(t, 80028AAC, 0x80028A08u);
    }
PSX_LABEL(80028A08):
    PSX_BLOCK(80028A08, 5);
    lw(ctx, V1, SP, 536);                           // 80028A08
    nop(ctx);                                       // 80028A0C
    slt(ctx, A0, V1, S0);                           // 80028A10
    {
        const bool t = beq(ctx, A0, ZERO);          // 80028A14
        nop(ctx);                                   // 80028A18
        PSX_BRANCH(t, 80028AAC, 0x80028A1Cu);
    }
PSX_LABEL(80028A1C):
    PSX_BLOCK(80028A1C, 2);
    j(ctx);                                         // 80028A1C
    move(ctx, S0, V1);                              // 80028A20
    PSX_GOTO(80028AAC);
PSX_LABEL(80028A24):
    PSX_BLOCK(80028A24, 2);
    {
        const bool t = bne(ctx, V1, ZERO);          // 80028A24
        move(ctx, A0, S1);                          // 80028A28
        PSX_BRANCH(t, 80028A40, 0x80028A2Cu);
    }
PSX_LABEL(80028A2C):
    PSX_BLOCK(80028A2C, 3);
    nop(ctx);                                       // 80028A2C
    jal(ctx, 0x80028A30u);                          // 80028A30 its length
    nop(ctx);                                       // 80028A34
    PSX_CALL(0x8002793Cu);
PSX_LABEL(80028A38):
    PSX_BLOCK(80028A38, 2);
    j(ctx);                                         // 80028A38
    move(ctx, S0, V0);                              // 80028A3C
    PSX_GOTO(80028AAC);
PSX_LABEL(80028A40):
    PSX_BLOCK(80028A40, 3);
    move(ctx, A1, ZERO);                            // 80028A40
    jal(ctx, 0x80028A44u);                          // 80028A44 its first zero byte within the precision
    lw(ctx, A2, SP, 536);                           // 80028A48
    PSX_CALL(0x8002805Cu);
PSX_LABEL(80028A4C):
    PSX_BLOCK(80028A4C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028A4C
        lw(ctx, S0, SP, 536);                       // 80028A50
        PSX_BRANCH(t, 80028AAC, 0x80028A54u);
    }
PSX_LABEL(80028A54):
    PSX_BLOCK(80028A54, 2);
    j(ctx);                                         // 80028A54
    subu(ctx, S0, V0, S1);                          // 80028A58
    PSX_GOTO(80028AAC);
                                                    // 80028A5C nop (not reached)
PSX_LABEL(80028A60):
    PSX_BLOCK(80028A60, 8);
    lw(ctx, V0, SP, 544);                           // 80028A60 n
    lw(ctx, V1, SP, 528);                           // 80028A64
    lw(ctx, A0, V0, 0);                             // 80028A68
    addiu(ctx, V0, V0, 4);                          // 80028A6C
    sw(ctx, 0x80028A70u, V0, SP, 544);              // 80028A70
    andi(ctx, V1, V1, 0x20);                        // 80028A74
    {
        const bool t = beq(ctx, V1, ZERO);          // 80028A78
        nop(ctx);                                   // 80028A7C
        PSX_BRANCH(t, 80028A88, 0x80028A80u);
    }
PSX_LABEL(80028A80):
    PSX_BLOCK(80028A80, 2);
    j(ctx);                                         // 80028A80
    sh(ctx, 0x80028A84u, S2, A0, 0);                // 80028A84
    PSX_GOTO(80028B38);
PSX_LABEL(80028A88):
    PSX_BLOCK(80028A88, 2);
    j(ctx);                                         // 80028A88
    sw(ctx, 0x80028A8Cu, S2, A0, 0);                // 80028A8C
    PSX_GOTO(80028B38);
                                                    // 80028A90 nop (not reached)
PSX_LABEL(80028A94):
    PSX_BLOCK(80028A94, 3);
    addiu(ctx, V0, ZERO, 0x25);                     // 80028A94 default: '%' is stored, anything else ends the text
    {
        const bool t = bne(ctx, A1, V0);            // 80028A98
        nop(ctx);                                   // 80028A9C
        PSX_BRANCH(t, 80028B58, 0x80028AA0u);
    }
PSX_LABEL(80028AA0):
    PSX_BLOCK(80028AA0, 3);
    addu(ctx, V0, S3, S2);                          // 80028AA0 a literal byte
    j(ctx);                                         // 80028AA4
    sb(ctx, 0x80028AA8u, A1, V0, 0);                // 80028AA8
    PSX_GOTO(800285A4);
PSX_LABEL(80028AAC):
    PSX_BLOCK(80028AAC, 5);
    lw(ctx, V0, SP, 532);                           // 80028AAC emission: spaces before the text unless '-'
    lw(ctx, V1, SP, 528);                           // 80028AB0
    slt(ctx, A0, S0, V0);                           // 80028AB4
    {
        const bool t = beq(ctx, A0, ZERO);          // 80028AB8
        andi(ctx, V1, V1, 1);                       // 80028ABC
        PSX_BRANCH(t, 80028AE8, 0x80028AC0u);
    }
PSX_LABEL(80028AC0):
    PSX_BLOCK(80028AC0, 2);
    {
        const bool t = bne(ctx, V1, ZERO);          // 80028AC0
        nop(ctx);                                   // 80028AC4
        PSX_BRANCH(t, 80028AE8, 0x80028AC8u);
    }
PSX_LABEL(80028AC8):
    PSX_BLOCK(80028AC8, 7);
    addu(ctx, A0, S3, S2);                          // 80028AC8
    sb(ctx, 0x80028ACCu, S4, A0, 0);                // 80028ACC
    addiu(ctx, S2, S2, 1);                          // 80028AD0
    addiu(ctx, V0, V0, -1);                         // 80028AD4
    slt(ctx, A0, S0, V0);                           // 80028AD8
    {
        const bool t = bne(ctx, A0, ZERO);          // 80028ADC
        nop(ctx);                                   // 80028AE0
        PSX_BRANCH(t, 80028AC8, 0x80028AE4u);
    }
PSX_LABEL(80028AE4):
    PSX_BLOCK(80028AE4, 1);
    sw(ctx, 0x80028AE4u, V0, SP, 532);              // 80028AE4 the width counted down to the length
PSX_LABEL(80028AE8):
    PSX_BLOCK(80028AE8, 8);
    addu(ctx, A0, S3, S2);                          // 80028AE8
    move(ctx, A1, S1);                              // 80028AEC
    nop(ctx);                                       // 80028AF0
    nop(ctx);                                       // 80028AF4
    nop(ctx);                                       // 80028AF8
    nop(ctx);                                       // 80028AFC
    jal(ctx, 0x80028B00u);                          // 80028B00 the text
    move(ctx, A2, S0);                              // 80028B04
    PSX_CALL(0x80028B8Cu);
PSX_LABEL(80028B08):
    PSX_BLOCK(80028B08, 1);
    addu(ctx, S2, S2, S0);                          // 80028B08
PSX_LABEL(80028B0C):
    PSX_BLOCK(80028B0C, 5);
    lw(ctx, V0, SP, 532);                           // 80028B0C spaces after the text up to the width
    nop(ctx);                                       // 80028B10
    slt(ctx, A0, S0, V0);                           // 80028B14
    {
        const bool t = beq(ctx, A0, ZERO);          // 80028B18
        addu(ctx, A0, S3, S2);                      // 80028B1C
        PSX_BRANCH(t, 80028B38, 0x80028B20u);
    }
PSX_LABEL(80028B20):
    PSX_BLOCK(80028B20, 4);
    sb(ctx, 0x80028B20u, S4, A0, 0);                // 80028B20
    addiu(ctx, S2, S2, 1);                          // 80028B24
    j(ctx);                                         // 80028B28
    addiu(ctx, S0, S0, 1);                          // 80028B2C
    PSX_GOTO(80028B0C);
                                                    // 80028B30-80028B34 nop (not reached)
PSX_LABEL(80028B38):
    PSX_BLOCK(80028B38, 8);
    lw(ctx, V0, SP, 588);                           // 80028B38 the next format byte
    nop(ctx);                                       // 80028B3C
    addiu(ctx, V0, V0, 1);                          // 80028B40
    sw(ctx, 0x80028B44u, V0, SP, 588);              // 80028B44
    lb(ctx, A1, V0, 0);                             // 80028B48
    nop(ctx);                                       // 80028B4C
    {
        const bool t = bne(ctx, A1, ZERO);          // 80028B50
        nop(ctx);                                   // 80028B54
        PSX_BRANCH(t, 8002836C, 0x80028B58u);
    }
PSX_LABEL(80028B58):
    PSX_BLOCK(80028B58, 13);
    addu(ctx, V0, S3, S2);                          // 80028B58 the terminating zero, not counted
    sb(ctx, 0x80028B5Cu, ZERO, V0, 0);              // 80028B5C
    move(ctx, V0, S2);                              // 80028B60
    lw(ctx, S0, SP, 552);                           // 80028B64
    lw(ctx, S1, SP, 556);                           // 80028B68
    lw(ctx, S2, SP, 560);                           // 80028B6C
    lw(ctx, S3, SP, 564);                           // 80028B70
    lw(ctx, S4, SP, 568);                           // 80028B74
    lw(ctx, S5, SP, 572);                           // 80028B78
    lw(ctx, S6, SP, 576);                           // 80028B7C
    lw(ctx, RA, SP, 580);                           // 80028B80
    {
        const u32 t = jr(ctx, RA);                  // 80028B84
        addiu(ctx, SP, SP, 584);                    // 80028B88
        PSX_JUMP_TO(t);
    }
}

// Byte copy: a0 = destination, a1 = source, a2 = count (signed; 0 or less
// copies nothing); forwards when the destination lies below the source, else
// backwards from the last byte, so overlapping ranges copy correctly.
PSX_GAME_ROUTINE(80028B8C, 0x6C) {
    PSX_GAME_ENTRY(80028B8C) {
        PSX_RESUME_AT(80028B94);
        PSX_RESUME_AT(80028B9C);
        PSX_RESUME_AT(80028BB4);
        PSX_RESUME_AT(80028BBC);
        PSX_RESUME_AT(80028BC4);
        PSX_RESUME_AT(80028BDC);
        PSX_RESUME_DEFAULT(80028B8C);
    }
    PSX_BLOCK(80028B8C, 2);
    {
        const bool t = blez(ctx, A2);               // 80028B8C
        sltu(ctx, V0, A0, A1);                      // 80028B90
        PSX_BRANCH(t, 80028BDC, 0x80028B94u);
    }
PSX_LABEL(80028B94):
    PSX_BLOCK(80028B94, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028B94 destination below the source: forwards
        nop(ctx);                                   // 80028B98
        PSX_BRANCH(t, 80028BBC, 0x80028B9Cu);
    }
PSX_LABEL(80028B9C):
    PSX_BLOCK(80028B9C, 6);
    lbu(ctx, V1, A1, 0);                            // 80028B9C
    addiu(ctx, A1, A1, 1);                          // 80028BA0
    addiu(ctx, A2, A2, -1);                         // 80028BA4
    sb(ctx, 0x80028BA8u, V1, A0, 0);                // 80028BA8
    {
        const bool t = bgtz(ctx, A2);               // 80028BAC
        addiu(ctx, A0, A0, 1);                      // 80028BB0
        PSX_BRANCH(t, 80028B9C, 0x80028BB4u);
    }
PSX_LABEL(80028BB4):
    PSX_BLOCK(80028BB4, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028BB4
        nop(ctx);                                   // 80028BB8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80028BBC):
    PSX_BLOCK(80028BBC, 2);
    addu(ctx, A0, A0, A2);                          // 80028BBC else backwards from the last byte
    addu(ctx, A1, A1, A2);                          // 80028BC0
PSX_LABEL(80028BC4):
    PSX_BLOCK(80028BC4, 6);
    addiu(ctx, A1, A1, -1);                         // 80028BC4
    lbu(ctx, V1, A1, 0);                            // 80028BC8
    addiu(ctx, A0, A0, -1);                         // 80028BCC
    addiu(ctx, A2, A2, -1);                         // 80028BD0
    {
        const bool t = bgtz(ctx, A2);               // 80028BD4
        sb(ctx, 0x80028BD8u, V1, A0, 0);            // 80028BD8
        PSX_BRANCH(t, 80028BC4, 0x80028BDCu);
    }
PSX_LABEL(80028BDC):
    PSX_BLOCK(80028BDC, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028BDC
        nop(ctx);                                   // 80028BE0
        PSX_JUMP_TO(t);
    }
                                                    // 80028BE4-80028BF4 nop (not reached)
}
