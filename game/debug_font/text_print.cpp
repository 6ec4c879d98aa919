// Debug text print (0x8002A4E0-0x8002A8A3): formats text into a debug text
// stream. a0 is a stream id when 0 <= a0 < text_stream_count (the format is
// then the second argument word), else it is the format and the text goes to
// current_text_stream, whose text must have been opened (else -1). The entry
// stores a0-a3 into the caller's argument words, so that every argument lies
// in consecutive words. Literal bytes, "%%", a '0' flag, a decimal width and
// the conversions of text_print_case_table (0x8007AFA0, 33 words for 'X' to
// 'x'): decimal, hexadecimal through the digit string at text_hex_digits
// (0x8007424C), one character and a string (its length from 0x8002793C).
// Each stored character rewrites char_count at once; the store that fills the
// stream ends the call with -1. v0 = char_count after the terminating zero.
//
// Frame (568 bytes): 16-527 conversion buffer (characters from sp+527 down),
// 528 argument pointer, 536-563 saved s0-s5, ra; the caller's argument words
// from 568. Registers: s0 record, s1 format, s2 width, s3 zero flag, s4
// count n of the field's characters, s5 their first byte, a3 '%', a1 the
// format byte.
//
// A letter that selects no conversion (outside 'X'-'x', or sent to the common
// step 0x8002A7C4) reads no argument and stores nothing (n and the width both
// 0); when the format ends right after '%' or the width, the end is taken at
// its zero byte. The zero fill stops at the bottom of the conversion buffer.
//
// Everything after the entry is one shared body: its case entries and the
// continuations are entries of it, its resume points rows of its first entry.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Entry: a0-a3 into the caller's four argument words.
PSX_GAME_ROUTINE(8002A4E0, 0x10) {
    PSX_GAME_ENTRY(8002A4E0) {
        PSX_RESUME_DEFAULT(8002A4E0);
    }
    PSX_BLOCK(8002A4E0, 4);
    sw(ctx, 0x8002A4E0u, A0, SP, 0);                // 8002A4E0
    sw(ctx, 0x8002A4E4u, A1, SP, 4);                // 8002A4E4
    sw(ctx, 0x8002A4E8u, A2, SP, 8);                // 8002A4E8
    sw(ctx, 0x8002A4ECu, A3, SP, 12);               // 8002A4EC
    PSX_FALLTHROUGH_GAME(8002A4F0);
}

PSX_GAME_ALIAS_BODY(8002A4F0, 8002A4F0, 0x3B4) {
    PSX_GAME_ALIAS_ENTRY(8002A4F0);  // frame, choice of the form (serves the resume points)
    PSX_GAME_ALIAS_ENTRY(8002A560);  // format-first: the current stream's text
    PSX_GAME_ALIAS_ENTRY(8002A568);  // failure: -1
    PSX_GAME_ALIAS_ENTRY(8002A570);  // explicit form: format and argument pointer
    PSX_GAME_ALIAS_ENTRY(8002A578);  // the record, char_count and max_chars
    PSX_GAME_ALIAS_ENTRY(8002A5A4);  // full test, empty format, loop constants
    PSX_GAME_ALIAS_ENTRY(8002A5CC);  // main loop, width, dispatch
    PSX_GAME_ALIAS_ENTRY(8002A68C);  // 'd'
    PSX_GAME_ALIAS_ENTRY(8002A70C);  // 'x' and 'X', zero fill
    PSX_GAME_ALIAS_ENTRY(8002A778);  // one zero-fill '0'
    PSX_GAME_ALIAS_ENTRY(8002A77C);  // end of the zero fill
    PSX_GAME_ALIAS_ENTRY(8002A784);  // 'c'
    PSX_GAME_ALIAS_ENTRY(8002A7A4);  // 's'
    PSX_GAME_ALIAS_ENTRY(8002A7C4);  // common step: no conversion
    PSX_GAME_ALIAS_ENTRY(8002A7C8);  // width 0 of the common step
    PSX_GAME_ALIAS_ENTRY(8002A808);  // copy of the field
    PSX_GAME_ALIAS_ENTRY(8002A858);  // next format byte
    PSX_GAME_ALIAS_ENTRY(8002A868);  // terminating zero and result
    PSX_GAME_ALIAS_ENTRY(8002A880);  // epilogue
    PSX_GAME_ALIAS_ENTRY(8002A898);  // last restore and return
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002A528);
        PSX_RESUME_AT(8002A530);
        PSX_RESUME_AT(8002A5AC);
        PSX_RESUME_AT(8002A5BC);
        PSX_RESUME_AT(8002A5DC);
        PSX_RESUME_AT(8002A5EC);
        PSX_RESUME_AT(8002A608);
        PSX_RESUME_AT(8002A634);
        PSX_RESUME_AT(8002A63C);
        PSX_RESUME_AT(8002A640);
        PSX_RESUME_AT(8002A64C);
        PSX_RESUME_AT(8002A664);
        PSX_RESUME_AT(8002A670);
        PSX_RESUME_AT(8002A6A8);
        PSX_RESUME_AT(8002A6B0);
        PSX_RESUME_AT(8002A6B8);
        PSX_RESUME_AT(8002A6EC);
        PSX_RESUME_AT(8002A6F4);
        PSX_RESUME_AT(8002A704);
        PSX_RESUME_AT(8002A728);
        PSX_RESUME_AT(8002A748);
        PSX_RESUME_AT(8002A750);
        PSX_RESUME_AT(8002A754);
        PSX_RESUME_AT(8002A760);
        PSX_RESUME_AT(8002A768);
        PSX_RESUME_AT(8002A7C0);
        PSX_RESUME_AT(8002A7CC);
        PSX_RESUME_AT(8002A7D8);
        PSX_RESUME_AT(8002A800);
        PSX_RESUME_AT(8002A810);
        PSX_RESUME_AT(8002A840);
        PSX_RESUME_AT(8002A848);
        PSX_RESUME_AT(8002A850);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002A4F0);
        PSX_BODY_ENTRY_AT(8002A560);
        PSX_BODY_ENTRY_AT(8002A568);
        PSX_BODY_ENTRY_AT(8002A570);
        PSX_BODY_ENTRY_AT(8002A578);
        PSX_BODY_ENTRY_AT(8002A5A4);
        PSX_BODY_ENTRY_AT(8002A5CC);
        PSX_BODY_ENTRY_AT(8002A68C);
        PSX_BODY_ENTRY_AT(8002A70C);
        PSX_BODY_ENTRY_AT(8002A778);
        PSX_BODY_ENTRY_AT(8002A77C);
        PSX_BODY_ENTRY_AT(8002A784);
        PSX_BODY_ENTRY_AT(8002A7A4);
        PSX_BODY_ENTRY_AT(8002A7C4);
        PSX_BODY_ENTRY_AT(8002A7C8);
        PSX_BODY_ENTRY_AT(8002A808);
        PSX_BODY_ENTRY_AT(8002A858);
        PSX_BODY_ENTRY_AT(8002A868);
        PSX_BODY_ENTRY_AT(8002A880);
        PSX_BODY_ENTRY_AT(8002A898);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002A4F0):
    PSX_BLOCK(8002A4F0, 14);
    addiu(ctx, SP, SP, -568);                       // 8002A4F0
    sw(ctx, 0x8002A4F4u, S0, SP, 536);              // 8002A4F4
    sw(ctx, 0x8002A4F8u, S1, SP, 540);              // 8002A4F8
    sw(ctx, 0x8002A4FCu, S2, SP, 544);              // 8002A4FC
    sw(ctx, 0x8002A500u, S3, SP, 548);              // 8002A500
    sw(ctx, 0x8002A504u, S4, SP, 552);              // 8002A504
    sw(ctx, 0x8002A508u, S5, SP, 556);              // 8002A508
    sw(ctx, 0x8002A50Cu, RA, SP, 560);              // 8002A50C
    lui(ctx, V0, 0x8007);                           // 8002A510
    lw(ctx, V0, V0, 0x3840);                        // 8002A514 text_stream_count
    move(ctx, V1, A0);                              // 8002A518 stream of the explicit form
    slt(ctx, AT, A0, V0);                           // 8002A51C
    {
        const bool t = bltz(ctx, A0);               // 8002A520 negative: the format
        nop(ctx);                                   // 8002A524
        PSX_BRANCH(t, 8002A530, 0x8002A528u);
    }
PSX_LABEL(8002A528):
    PSX_BLOCK(8002A528, 2);
    {
        const bool t = bne(ctx, AT, ZERO);          // 8002A528 a valid id
        nop(ctx);                                   // 8002A52C
        PSX_BRANCH(t, 8002A570, 0x8002A530u);
    }
PSX_LABEL(8002A530):
    PSX_BLOCK(8002A530, 12);
    lui(ctx, V0, 0x8007);                           // 8002A530
    lw(ctx, V1, V0, 0x3844);                        // 8002A534 current_text_stream
    nop(ctx);                                       // 8002A538
    sll(ctx, V0, V1, 1);                            // 8002A53C
    addu(ctx, V0, V0, V1);                          // 8002A540
    sll(ctx, V0, V0, 4);                            // 8002A544 48 x stream
    lui(ctx, AT, 0x8007);                           // 8002A548
    addu(ctx, AT, AT, V0);                          // 8002A54C
    lw(ctx, V0, AT, 0x36E4);                        // 8002A550 its text
    move(ctx, S1, A0);                              // 8002A554 format = a0
    addiu(ctx, A2, SP, 572);                        // 8002A558 arguments from the second word
    nop(ctx);                                       // 8002A55C
PSX_LABEL(8002A560):
    PSX_BLOCK(8002A560, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002A560 opened
        nop(ctx);                                   // 8002A564
        PSX_BRANCH(t, 8002A578, 0x8002A568u);
    }
PSX_LABEL(8002A568):
    PSX_BLOCK(8002A568, 2);
    j(ctx);                                         // 8002A568
    addiu(ctx, V0, ZERO, -1);                       // 8002A56C
    PSX_GOTO(8002A880);
PSX_LABEL(8002A570):
    PSX_BLOCK(8002A570, 2);
    lw(ctx, S1, SP, 572);                           // 8002A570 format = the second word
    addiu(ctx, A2, SP, 576);                        // 8002A574 arguments from the third
PSX_LABEL(8002A578):
    PSX_BLOCK(8002A578, 11);
    sw(ctx, 0x8002A578u, A2, SP, 528);              // 8002A578 argument pointer
    sll(ctx, V0, V1, 1);                            // 8002A57C
    addu(ctx, V0, V0, V1);                          // 8002A580
    sll(ctx, V0, V0, 4);                            // 8002A584
    lui(ctx, S0, 0x8007);                           // 8002A588
    addiu(ctx, S0, S0, 0x36C0);                     // 8002A58C text_streams
    addu(ctx, S0, S0, V0);                          // 8002A590 the record
    lw(ctx, V1, S0, 40);                            // 8002A594 char_count
    lw(ctx, V0, S0, 28);                            // 8002A598 max_chars
    nop(ctx);                                       // 8002A59C
    slt(ctx, AT, V1, V0);                           // 8002A5A0
PSX_LABEL(8002A5A4):
    PSX_BLOCK(8002A5A4, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002A5A4 already full: -1
        nop(ctx);                                   // 8002A5A8
        PSX_BRANCH(t, 8002A568, 0x8002A5ACu);
    }
PSX_LABEL(8002A5AC):
    PSX_BLOCK(8002A5AC, 4);
    lb(ctx, A1, S1, 0);                             // 8002A5AC
    nop(ctx);                                       // 8002A5B0
    {
        const bool t = beq(ctx, A1, ZERO);          // 8002A5B4 an empty format
        nop(ctx);                                   // 8002A5B8
        PSX_BRANCH(t, 8002A868, 0x8002A5BCu);
    }
PSX_LABEL(8002A5BC):
    PSX_BLOCK(8002A5BC, 4);
    addiu(ctx, A3, ZERO, 0x25);                     // 8002A5BC '%'
    move(ctx, S2, ZERO);                            // 8002A5C0
    move(ctx, S3, ZERO);                            // 8002A5C4
    move(ctx, S4, ZERO);                            // 8002A5C8
PSX_LABEL(8002A5CC):
    PSX_BLOCK(8002A5CC, 4);
    addiu(ctx, S4, ZERO, 1);                        // 8002A5CC a literal byte: one character
    addiu(ctx, S2, ZERO, 1);                        // 8002A5D0 width 1
    {
        const bool t = bne(ctx, A1, A3);            // 8002A5D4 not '%'
        move(ctx, S5, S1);                          // 8002A5D8 the byte in the format
        PSX_BRANCH(t, 8002A7CC, 0x8002A5DCu);
    }
PSX_LABEL(8002A5DC):
    PSX_BLOCK(8002A5DC, 4);
    lb(ctx, A1, S1, 1);                             // 8002A5DC
    addiu(ctx, S1, S1, 1);                          // 8002A5E0
    {
        const bool t = beq(ctx, A1, A3);            // 8002A5E4 "%%": one '%'
        move(ctx, S5, S1);                          // 8002A5E8
        PSX_BRANCH(t, 8002A7CC, 0x8002A5ECu);
    }
PSX_LABEL(8002A5EC):
    PSX_BLOCK(8002A5EC, 7);
    xori(ctx, V0, A1, 0x30);                        // 8002A5EC
    sltiu(ctx, S3, V0, 1);                          // 8002A5F0 zero flag
    move(ctx, S2, ZERO);                            // 8002A5F4 width 0
    addiu(ctx, V0, A1, -0x30);                      // 8002A5F8
    sltiu(ctx, AT, V0, 10);                         // 8002A5FC
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002A600 no digit
        nop(ctx);                                   // 8002A604
        PSX_BRANCH(t, 8002A634, 0x8002A608u);
    }
PSX_LABEL(8002A608):
    PSX_BLOCK(8002A608, 11);
    sll(ctx, V1, S2, 2);                            // 8002A608
    addu(ctx, V1, V1, S2);                          // 8002A60C
    sll(ctx, V1, V1, 1);                            // 8002A610 10 x width
    addu(ctx, S2, V1, V0);                          // 8002A614 + digit
    addiu(ctx, S1, S1, 1);                          // 8002A618
    lb(ctx, A1, S1, 0);                             // 8002A61C
    nop(ctx);                                       // 8002A620
    addiu(ctx, V0, A1, -0x30);                      // 8002A624
    sltiu(ctx, AT, V0, 10);                         // 8002A628
    {
        const bool t = bne(ctx, AT, ZERO);          // 8002A62C another digit
        nop(ctx);                                   // 8002A630
        PSX_BRANCH(t, 8002A608, 0x8002A634u);
    }
PSX_LABEL(8002A634):
    PSX_BLOCK(8002A634, 2);
    {
        const bool t = bgtz(ctx, S2);               // 8002A634
        addiu(ctx, V0, A1, -0x58);                  // 8002A638 letter - 'X'
        PSX_BRANCH(t, 8002A640, 0x8002A63Cu);
    }
PSX_LABEL(8002A63C):
    PSX_BLOCK(8002A63C, 1);
    addiu(ctx, S2, ZERO, 1);                        // 8002A63C a width of 0 or less is 1
PSX_LABEL(8002A640):
    PSX_BLOCK(8002A640, 3);
    sltiu(ctx, AT, V0, 33);                         // 8002A640
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002A644 outside 'X'-'x'
        sll(ctx, V0, V0, 2);                        // 8002A648
        PSX_BRANCH(t, 8002A664, 0x8002A64Cu);
    }
PSX_LABEL(8002A64C):
    PSX_BLOCK(8002A64C, 6);
    lui(ctx, AT, 0x8008);                           // 8002A64C
    addu(ctx, AT, AT, V0);                          // 8002A650
    lw(ctx, V0, AT, -0x5060);                       // 8002A654 text_print_case_table
    move(ctx, S4, ZERO);                            // 8002A658 n = 0
    {
        const u32 t = jr(ctx, V0);                  // 8002A65C
        move(ctx, V0, ZERO);                        // 8002A660
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8002A664):
    PSX_BLOCK(8002A664, 3);
    move(ctx, S2, ZERO);                            // 8002A664 no conversion: width 0
    {
        const bool t = bne(ctx, A1, ZERO);          // 8002A668 a letter: nothing stored, past it
        move(ctx, S4, ZERO);                        // 8002A66C n = 0
        PSX_BRANCH(t, 8002A7CC, 0x8002A670u);
    }
PSX_LABEL(8002A670):
    PSX_BLOCK(8002A670, 2);
    j(ctx);                                         // 8002A670 the format's zero: the end
    nop(ctx);                                       // 8002A674
    PSX_GOTO(8002A868);
    // 0x8002A678-0x8002A68B: never reached.
PSX_LABEL(8002A68C):
    PSX_BLOCK(8002A68C, 7);
    lw(ctx, V0, SP, 528);                           // 8002A68C 'd'
    addiu(ctx, S5, SP, 528);                        // 8002A690 the buffer's top
    lw(ctx, V1, V0, 0);                             // 8002A694 the value
    addiu(ctx, V0, V0, 4);                          // 8002A698
    sw(ctx, 0x8002A69Cu, V0, SP, 528);              // 8002A69C
    {
        const bool t = bgez(ctx, V1);               // 8002A6A0
        move(ctx, A2, ZERO);                        // 8002A6A4 no sign
        PSX_BRANCH(t, 8002A6B0, 0x8002A6A8u);
    }
PSX_LABEL(8002A6A8):
    PSX_BLOCK(8002A6A8, 2);
    subu(ctx, V1, ZERO, V1);                        // 8002A6A8 the magnitude, unsigned
    addiu(ctx, A2, ZERO, 1);                        // 8002A6AC
PSX_LABEL(8002A6B0):
    PSX_BLOCK(8002A6B0, 2);
    lui(ctx, A0, 0xCCCC);                           // 8002A6B0
    ori(ctx, A0, A0, 0xCCCD);                       // 8002A6B4 the reciprocal of ten
PSX_LABEL(8002A6B8):
    PSX_BLOCK(8002A6B8, 13);
    multu(ctx, V1, A0);                             // 8002A6B8
    mfhi(ctx, V0);                                  // 8002A6BC
    srl(ctx, V0, V0, 3);                            // 8002A6C0 q = value / 10
    sll(ctx, A1, V0, 2);                            // 8002A6C4
    addu(ctx, A1, A1, V0);                          // 8002A6C8
    sll(ctx, A1, A1, 1);                            // 8002A6CC
    subu(ctx, A1, V1, A1);                          // 8002A6D0
    addiu(ctx, A1, A1, 0x30);                       // 8002A6D4 the digit
    addiu(ctx, S5, S5, -1);                         // 8002A6D8
    sb(ctx, 0x8002A6DCu, A1, S5, 0);                // 8002A6DC
    addiu(ctx, S4, S4, 1);                          // 8002A6E0
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002A6E4
        move(ctx, V1, V0);                          // 8002A6E8
        PSX_BRANCH(t, 8002A6B8, 0x8002A6ECu);
    }
PSX_LABEL(8002A6EC):
    PSX_BLOCK(8002A6EC, 2);
    {
        const bool t = beq(ctx, A2, ZERO);          // 8002A6EC
        addiu(ctx, V0, ZERO, 0x2D);                 // 8002A6F0 '-'
        PSX_BRANCH(t, 8002A704, 0x8002A6F4u);
    }
PSX_LABEL(8002A6F4):
    PSX_BLOCK(8002A6F4, 4);
    addiu(ctx, S5, S5, -1);                         // 8002A6F4
    sb(ctx, 0x8002A6F8u, V0, S5, 0);                // 8002A6F8
    addiu(ctx, S4, S4, 1);                          // 8002A6FC
    nop(ctx);                                       // 8002A700
PSX_LABEL(8002A704):
    PSX_BLOCK(8002A704, 2);
    j(ctx);                                         // 8002A704
    nop(ctx);                                       // 8002A708
    PSX_GOTO(8002A7CC);
PSX_LABEL(8002A70C):
    PSX_BLOCK(8002A70C, 7);
    lw(ctx, V0, SP, 528);                           // 8002A70C 'x' and 'X'
    addiu(ctx, S5, SP, 528);                        // 8002A710
    lw(ctx, V1, V0, 0);                             // 8002A714 the value
    addiu(ctx, V0, V0, 4);                          // 8002A718
    sw(ctx, 0x8002A71Cu, V0, SP, 528);              // 8002A71C
    lui(ctx, A0, 0x8007);                           // 8002A720
    lw(ctx, A0, A0, 0x424C);                        // 8002A724 text_hex_digits
PSX_LABEL(8002A728):
    PSX_BLOCK(8002A728, 8);
    andi(ctx, V0, V1, 15);                          // 8002A728
    addu(ctx, V0, A0, V0);                          // 8002A72C
    lbu(ctx, V0, V0, 0);                            // 8002A730 the digit
    addiu(ctx, S5, S5, -1);                         // 8002A734
    sb(ctx, 0x8002A738u, V0, S5, 0);                // 8002A738
    srl(ctx, V1, V1, 4);                            // 8002A73C
    {
        const bool t = bne(ctx, V1, ZERO);          // 8002A740
        addiu(ctx, S4, S4, 1);                      // 8002A744
        PSX_BRANCH(t, 8002A728, 0x8002A748u);
    }
PSX_LABEL(8002A748):
    PSX_BLOCK(8002A748, 2);
    {
        const bool t = beq(ctx, S3, ZERO);          // 8002A748 no zero flag
        addiu(ctx, V0, ZERO, 0x30);                 // 8002A74C
        PSX_BRANCH(t, 8002A77C, 0x8002A750u);
    }
PSX_LABEL(8002A750):
    PSX_BLOCK(8002A750, 1);
    nop(ctx);                                       // 8002A750
PSX_LABEL(8002A754):
    PSX_BLOCK(8002A754, 3);
    slt(ctx, AT, S4, S2);                           // 8002A754
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002A758 the width reached
        addiu(ctx, V1, SP, 16);                     // 8002A75C the buffer's bottom
        PSX_BRANCH(t, 8002A77C, 0x8002A760u);
    }
PSX_LABEL(8002A760):
    PSX_BLOCK(8002A760, 2);
    {
        const bool t = beq(ctx, S5, V1);            // 8002A760 the buffer full
        nop(ctx);                                   // 8002A764
        PSX_BRANCH(t, 8002A77C, 0x8002A768u);
    }
PSX_LABEL(8002A768):
    PSX_BLOCK(8002A768, 4);
    addiu(ctx, S5, S5, -1);                         // 8002A768
    addiu(ctx, S4, S4, 1);                          // 8002A76C
    j(ctx);                                         // 8002A770
    sb(ctx, 0x8002A774u, V0, S5, 0);                // 8002A774 a '0' in front
    PSX_GOTO(8002A754);
PSX_LABEL(8002A778):
    PSX_BLOCK(8002A778, 1);
    sb(ctx, 0x8002A778u, V0, S5, 0);                // 8002A778
PSX_LABEL(8002A77C):
    PSX_BLOCK(8002A77C, 2);
    j(ctx);                                         // 8002A77C
    nop(ctx);                                       // 8002A780
    PSX_GOTO(8002A7CC);
PSX_LABEL(8002A784):
    PSX_BLOCK(8002A784, 8);
    lw(ctx, V0, SP, 528);                           // 8002A784 'c'
    addiu(ctx, S5, SP, 527);                        // 8002A788
    lbu(ctx, V1, V0, 0);                            // 8002A78C the word's first byte
    addiu(ctx, V0, V0, 4);                          // 8002A790
    sw(ctx, 0x8002A794u, V0, SP, 528);              // 8002A794
    sb(ctx, 0x8002A798u, V1, S5, 0);                // 8002A798
    j(ctx);                                         // 8002A79C
    addiu(ctx, S4, ZERO, 1);                        // 8002A7A0
    PSX_GOTO(8002A7CC);
PSX_LABEL(8002A7A4):
    PSX_BLOCK(8002A7A4, 7);
    lw(ctx, V0, SP, 528);                           // 8002A7A4 's'
    nop(ctx);                                       // 8002A7A8
    lw(ctx, S5, V0, 0);                             // 8002A7AC the string
    addiu(ctx, V0, V0, 4);                          // 8002A7B0
    sw(ctx, 0x8002A7B4u, V0, SP, 528);              // 8002A7B4
    jal(ctx, 0x8002A7B8u);                          // 8002A7B8 its length
    move(ctx, A0, S5);                              // 8002A7BC
    PSX_CALL(0x8002793Cu);
PSX_LABEL(8002A7C0):
    PSX_BLOCK(8002A7C0, 2);
    j(ctx);                                         // 8002A7C0
    move(ctx, S4, V0);                              // 8002A7C4 n
    PSX_GOTO(8002A7CC);
PSX_LABEL(8002A7C4):
    PSX_BLOCK(8002A7C4, 1);
    move(ctx, S4, V0);                              // 8002A7C4 common step: n = 0
PSX_LABEL(8002A7C8):
    PSX_BLOCK(8002A7C8, 1);
    move(ctx, S2, ZERO);                            // 8002A7C8 and width 0: nothing stored
PSX_LABEL(8002A7CC):
    PSX_BLOCK(8002A7CC, 3);
    slt(ctx, AT, S4, S2);                           // 8002A7CC space fill
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002A7D0
        addiu(ctx, A0, ZERO, 0x20);                 // 8002A7D4
        PSX_BRANCH(t, 8002A808, 0x8002A7D8u);
    }
PSX_LABEL(8002A7D8):
    PSX_BLOCK(8002A7D8, 10);
    lw(ctx, V0, S0, 36);                            // 8002A7D8 text
    lw(ctx, V1, S0, 40);                            // 8002A7DC char_count
    addiu(ctx, S2, S2, -1);                         // 8002A7E0
    addu(ctx, V0, V0, V1);                          // 8002A7E4
    sb(ctx, 0x8002A7E8u, A0, V0, 0);                // 8002A7E8
    lw(ctx, V0, S0, 28);                            // 8002A7EC max_chars
    addiu(ctx, V1, V1, 1);                          // 8002A7F0
    slt(ctx, AT, V1, V0);                           // 8002A7F4
    {
        const bool t = bne(ctx, AT, ZERO);          // 8002A7F8 not full
        sw(ctx, 0x8002A7FCu, V1, S0, 40);           // 8002A7FC char_count
        PSX_BRANCH(t, 8002A7CC, 0x8002A800u);
    }
PSX_LABEL(8002A800):
    PSX_BLOCK(8002A800, 2);
    j(ctx);                                         // 8002A800 full: -1
    nop(ctx);                                       // 8002A804
    PSX_GOTO(8002A568);
PSX_LABEL(8002A808):
    PSX_BLOCK(8002A808, 2);
    {
        const bool t = blez(ctx, S4);               // 8002A808 copy
        nop(ctx);                                   // 8002A80C
        PSX_BRANCH(t, 8002A858, 0x8002A810u);
    }
PSX_LABEL(8002A810):
    PSX_BLOCK(8002A810, 12);
    lbu(ctx, A0, S5, 0);                            // 8002A810
    lw(ctx, V0, S0, 36);                            // 8002A814 text
    lw(ctx, V1, S0, 40);                            // 8002A818 char_count
    addiu(ctx, S5, S5, 1);                          // 8002A81C
    addu(ctx, V0, V0, V1);                          // 8002A820
    sb(ctx, 0x8002A824u, A0, V0, 0);                // 8002A824
    lw(ctx, V0, S0, 28);                            // 8002A828 max_chars
    addiu(ctx, V1, V1, 1);                          // 8002A82C
    sw(ctx, 0x8002A830u, V1, S0, 40);               // 8002A830 char_count
    slt(ctx, AT, V1, V0);                           // 8002A834
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002A838 full
        addiu(ctx, S4, S4, -1);                     // 8002A83C
        PSX_BRANCH(t, 8002A850, 0x8002A840u);
    }
PSX_LABEL(8002A840):
    PSX_BLOCK(8002A840, 2);
    {
        const bool t = bgtz(ctx, S4);               // 8002A840
        nop(ctx);                                   // 8002A844
        PSX_BRANCH(t, 8002A810, 0x8002A848u);
    }
PSX_LABEL(8002A848):
    PSX_BLOCK(8002A848, 2);
    j(ctx);                                         // 8002A848
    nop(ctx);                                       // 8002A84C
    PSX_GOTO(8002A858);
PSX_LABEL(8002A850):
    PSX_BLOCK(8002A850, 2);
    j(ctx);                                         // 8002A850 full: -1
    addiu(ctx, V0, ZERO, -1);                       // 8002A854
    PSX_GOTO(8002A880);
PSX_LABEL(8002A858):
    PSX_BLOCK(8002A858, 4);
    lb(ctx, A1, S1, 1);                             // 8002A858 past the letter
    addiu(ctx, S1, S1, 1);                          // 8002A85C
    {
        const bool t = bne(ctx, A1, ZERO);          // 8002A860
        nop(ctx);                                   // 8002A864
        PSX_BRANCH(t, 8002A5CC, 0x8002A868u);
    }
PSX_LABEL(8002A868):
    PSX_BLOCK(8002A868, 6);
    lw(ctx, V0, S0, 36);                            // 8002A868 text
    lw(ctx, V1, S0, 40);                            // 8002A86C char_count
    nop(ctx);                                       // 8002A870
    addu(ctx, V0, V0, V1);                          // 8002A874
    sb(ctx, 0x8002A878u, ZERO, V0, 0);              // 8002A878 the terminating zero
    move(ctx, V0, V1);                              // 8002A87C the result
PSX_LABEL(8002A880):
    PSX_BLOCK(8002A880, 6);
    lw(ctx, RA, SP, 560);                           // 8002A880
    lw(ctx, S5, SP, 556);                           // 8002A884
    lw(ctx, S4, SP, 552);                           // 8002A888
    lw(ctx, S3, SP, 548);                           // 8002A88C
    lw(ctx, S2, SP, 544);                           // 8002A890
    lw(ctx, S1, SP, 540);                           // 8002A894
PSX_LABEL(8002A898):
    PSX_BLOCK(8002A898, 3);
    lw(ctx, S0, SP, 536);                           // 8002A898
    const u32 t = jr(ctx, RA);                      // 8002A89C
    addiu(ctx, SP, SP, 568);                        // 8002A8A0
    PSX_JUMP_TO(t);
}
