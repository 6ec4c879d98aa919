// Debug font flush (0x8002A1C4, continued at 0x8002A1D8): the text buffered
// in one stream becomes 8 x 8 glyph sprites linked behind the stream's
// draw-mode packet (the box first, then the glyphs, last character first),
// the list goes to the graphics library's list send, and the buffer is
// emptied. Frame of 80 bytes: sp+16 list head, sp+20 max_x, sp+24 bottom
// limit, sp+28/32/36 red, green, blue (low byte used), s0-s7, fp and ra
// above. Registers over the walk: s0 read position, s1 passes left, s2/s3
// pen x/y, s4 right limit, s5 next sprite, s6 the buffer's last byte (text +
// max_chars), s7 auto_size, fp the record. A line break is a path of its
// own rather than a flag. No read goes past the first zero byte or past the
// buffer's last byte; an escape cut short by either ends the walk unchanged.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Entry: opens the frame, red = 128, and runs on into 0x8002A1D8 with a2 = 128.
PSX_GAME_ROUTINE(8002A1C4, 0x14) {
    PSX_GAME_ENTRY(8002A1C4) {
        PSX_RESUME_DEFAULT(8002A1C4);
    }
    PSX_BLOCK(8002A1C4, 5);
    addiu(ctx, SP, SP, -80);                        // 8002A1C4
    sw(ctx, 0x8002A1C8u, RA, SP, 76);               // 8002A1C8
    sw(ctx, 0x8002A1CCu, FP, SP, 72);               // 8002A1CC
    addiu(ctx, A2, ZERO, 128);                      // 8002A1D0 default colour
    sw(ctx, 0x8002A1D4u, A2, SP, 28);               // 8002A1D4 red
    PSX_FALLTHROUGH_GAME(8002A1D8);
}

// The flush proper: a0 = stream id, a2 = 128, the frame above opened.
PSX_GAME_ROUTINE(8002A1D8, 0x308) {
    PSX_GAME_ENTRY(8002A1D8) {
        PSX_RESUME_AT(8002A214);
        PSX_RESUME_AT(8002A21C);
        PSX_RESUME_AT(8002A220);
        PSX_RESUME_AT(8002A24C);
        PSX_RESUME_AT(8002A254);
        PSX_RESUME_AT(8002A264);
        PSX_RESUME_AT(8002A27C);
        PSX_RESUME_AT(8002A2AC);
        PSX_RESUME_AT(8002A2B8);
        PSX_RESUME_AT(8002A2C8);
        PSX_RESUME_AT(8002A2D0);
        PSX_RESUME_AT(8002A2D8);
        PSX_RESUME_AT(8002A2E0);
        PSX_RESUME_AT(8002A2E8);
        PSX_RESUME_AT(8002A2F0);
        PSX_RESUME_AT(8002A2F8);
        PSX_RESUME_AT(8002A300);
        PSX_RESUME_AT(8002A314);
        PSX_RESUME_AT(8002A318);
        PSX_RESUME_AT(8002A368);
        PSX_RESUME_AT(8002A374);
        PSX_RESUME_AT(8002A384);
        PSX_RESUME_AT(8002A394);
        PSX_RESUME_AT(8002A39C);
        PSX_RESUME_AT(8002A3A8);
        PSX_RESUME_AT(8002A3B8);
        PSX_RESUME_AT(8002A3C8);
        PSX_RESUME_AT(8002A3DC);
        PSX_RESUME_AT(8002A3E4);
        PSX_RESUME_AT(8002A3F0);
        PSX_RESUME_AT(8002A3F8);
        PSX_RESUME_AT(8002A40C);
        PSX_RESUME_AT(8002A410);
        PSX_RESUME_AT(8002A420);
        PSX_RESUME_AT(8002A42C);
        PSX_RESUME_AT(8002A43C);
        PSX_RESUME_AT(8002A444);
        PSX_RESUME_AT(8002A44C);
        PSX_RESUME_AT(8002A464);
        PSX_RESUME_AT(8002A46C);
        PSX_RESUME_AT(8002A474);
        PSX_RESUME_AT(8002A490);
        PSX_RESUME_AT(8002A4A0);
        PSX_RESUME_AT(8002A4B0);
        PSX_RESUME_DEFAULT(8002A1D8);
    }
    PSX_BLOCK(8002A1D8, 15);
    sw(ctx, 0x8002A1D8u, S7, SP, 68);               // 8002A1D8
    sw(ctx, 0x8002A1DCu, S6, SP, 64);               // 8002A1DC
    sw(ctx, 0x8002A1E0u, S5, SP, 60);               // 8002A1E0
    sw(ctx, 0x8002A1E4u, S4, SP, 56);               // 8002A1E4
    sw(ctx, 0x8002A1E8u, S3, SP, 52);               // 8002A1E8
    sw(ctx, 0x8002A1ECu, S2, SP, 48);               // 8002A1EC
    sw(ctx, 0x8002A1F0u, S1, SP, 44);               // 8002A1F0
    sw(ctx, 0x8002A1F4u, S0, SP, 40);               // 8002A1F4
    sw(ctx, 0x8002A1F8u, A2, SP, 32);               // 8002A1F8 green
    sw(ctx, 0x8002A1FCu, A2, SP, 36);               // 8002A1FC blue
    sw(ctx, 0x8002A200u, ZERO, SP, 20);             // 8002A200 max_x
    lui(ctx, V1, 0x8007);                           // 8002A204
    lw(ctx, V0, V1, 0x3840);                        // 8002A208 text_stream_count
    {
        const bool t = bltz(ctx, A0);               // 8002A20C
        slt(ctx, AT, A0, V0);                       // 8002A210
        PSX_BRANCH(t, 8002A21C, 0x8002A214u);
    }
PSX_LABEL(8002A214):
    PSX_BLOCK(8002A214, 2);
    {
        const bool t = bne(ctx, AT, ZERO);          // 8002A214 an open stream
        nop(ctx);                                   // 8002A218
        PSX_BRANCH(t, 8002A220, 0x8002A21Cu);
    }
PSX_LABEL(8002A21C):
    PSX_BLOCK(8002A21C, 1);
    lw(ctx, A0, V1, 0x3844);                        // 8002A21C current_text_stream
PSX_LABEL(8002A220):
    PSX_BLOCK(8002A220, 11);
    lui(ctx, FP, 0x8007);                           // 8002A220
    addiu(ctx, FP, FP, 0x36C0);                     // 8002A224 text_streams
    sll(ctx, V0, A0, 1);                            // 8002A228
    addu(ctx, V0, V0, A0);                          // 8002A22C
    sll(ctx, V0, V0, 4);                            // 8002A230 48 id
    addu(ctx, FP, FP, V0);                          // 8002A234 the record
    lw(ctx, S0, FP, 36);                            // 8002A238 text
    lw(ctx, S1, FP, 28);                            // 8002A23C max_chars: passes left
    addiu(ctx, V0, FP, 16);                         // 8002A240 mode_tag: the head
    {
        const bool t = bne(ctx, S0, ZERO);          // 8002A244 opened
        sw(ctx, 0x8002A248u, V0, SP, 16);           // 8002A248
        PSX_BRANCH(t, 8002A27C, 0x8002A24Cu);
    }
PSX_LABEL(8002A24C):
    PSX_BLOCK(8002A24C, 2);
    j(ctx);                                         // 8002A24C never opened: 0
    move(ctx, V0, ZERO);                            // 8002A250
    PSX_GOTO(8002A4B0);
PSX_LABEL(8002A254):
    PSX_BLOCK(8002A254, 4);
    {
        lb(ctx, T5, S0, 3);                         // 8002A254 third digit
        sll(ctx, T4, T4, 4);                        // 8002A258
        const bool t = beq(ctx, T5, ZERO);          // 8002A25C
        nop(ctx);                                   // 8002A260
        PSX_BRANCH(t, 8002A42C, 0x8002A264u);
    }
PSX_LABEL(8002A264):
    PSX_BLOCK(8002A264, 6);
    {
        sll(ctx, T5, T5, 4);                        // 8002A264
        sw(ctx, 0x8002A268u, T3, SP, 28);           // 8002A268 red
        sw(ctx, 0x8002A26Cu, T4, SP, 32);           // 8002A26C green
        sw(ctx, 0x8002A270u, T5, SP, 36);           // 8002A270 blue
        j(ctx);                                     // 8002A274
        addiu(ctx, S0, S0, 3);                      // 8002A278 on the third digit
        PSX_GOTO(8002A420);
    }
PSX_LABEL(8002A27C):
    PSX_BLOCK(8002A27C, 12);
    lh(ctx, S2, FP, 8);                             // 8002A27C pen x = box_x
    lh(ctx, S3, FP, 10);                            // 8002A280 pen y = box_y
    lh(ctx, V1, FP, 14);                            // 8002A284 box_h
    lh(ctx, A1, FP, 12);                            // 8002A288 box_w
    addu(ctx, V1, S3, V1);                          // 8002A28C
    sw(ctx, 0x8002A290u, V1, SP, 24);               // 8002A290 bottom
    addu(ctx, S4, S2, A1);                          // 8002A294 right
    lw(ctx, S5, FP, 32);                            // 8002A298 sprites
    lw(ctx, S7, FP, 44);                            // 8002A29C auto_size
    addu(ctx, S6, S0, S1);                          // 8002A2A0 the buffer's last byte
    jal(ctx, 0x8002A2A4u);                          // 8002A2A4 the head ends the list
    move(ctx, A0, V0);                              // 8002A2A8
    PSX_CALL(0x8002DB28u);
PSX_LABEL(8002A2AC):
    PSX_BLOCK(8002A2AC, 3);
    {
        sltu(ctx, AT, S6, S0);                      // 8002A2AC past the buffer
        const bool t = bne(ctx, AT, ZERO);          // 8002A2B0
        nop(ctx);                                   // 8002A2B4
        PSX_BRANCH(t, 8002A42C, 0x8002A2B8u);
    }
PSX_LABEL(8002A2B8):
    PSX_BLOCK(8002A2B8, 4);
    {
        lb(ctx, V1, S0, 0);                         // 8002A2B8 c
        nop(ctx);                                   // 8002A2BC
        const bool t = beq(ctx, V1, ZERO);          // 8002A2C0 end of the text
        addiu(ctx, AT, ZERO, 0x20);                 // 8002A2C4
        PSX_BRANCH(t, 8002A42C, 0x8002A2C8u);
    }
PSX_LABEL(8002A2C8):
    PSX_BLOCK(8002A2C8, 2);
    {
        const bool t = beq(ctx, S1, ZERO);          // 8002A2C8 no pass left
        slti(ctx, T0, V1, 0x21);                    // 8002A2CC
        PSX_BRANCH(t, 8002A42C, 0x8002A2D0u);
    }
PSX_LABEL(8002A2D0):
    PSX_BLOCK(8002A2D0, 2);
    {
        const bool t = bne(ctx, V1, AT);            // 8002A2D0
        nop(ctx);                                   // 8002A2D4
        PSX_BRANCH(t, 8002A2E0, 0x8002A2D8u);
    }
PSX_LABEL(8002A2D8):
    PSX_BLOCK(8002A2D8, 2);
    j(ctx);                                         // 8002A2D8 space
    addiu(ctx, S2, S2, 8);                          // 8002A2DC
    PSX_GOTO(8002A3E4);
PSX_LABEL(8002A2E0):
    PSX_BLOCK(8002A2E0, 2);
    {
        const bool t = beq(ctx, T0, ZERO);          // 8002A2E0 0x21 and above
        addiu(ctx, AT, ZERO, 9);                    // 8002A2E4
        PSX_BRANCH(t, 8002A368, 0x8002A2E8u);
    }
PSX_LABEL(8002A2E8):
    PSX_BLOCK(8002A2E8, 2);
    {
        const bool t = bne(ctx, V1, AT);            // 8002A2E8
        addiu(ctx, AT, ZERO, 10);                   // 8002A2EC
        PSX_BRANCH(t, 8002A2F8, 0x8002A2F0u);
    }
PSX_LABEL(8002A2F0):
    PSX_BLOCK(8002A2F0, 2);
    j(ctx);                                         // 8002A2F0 tab
    addiu(ctx, S2, S2, 32);                         // 8002A2F4
    PSX_GOTO(8002A3E4);
PSX_LABEL(8002A2F8):
    PSX_BLOCK(8002A2F8, 2);
    {
        const bool t = beq(ctx, V1, AT);            // 8002A2F8 newline
        nop(ctx);                                   // 8002A2FC
        PSX_BRANCH(t, 8002A3F8, 0x8002A300u);
    }
PSX_LABEL(8002A300):
    PSX_BLOCK(8002A300, 5);
    {
        andi(ctx, T2, V1, 0xFF);                    // 8002A300 draw
        addiu(ctx, T2, T2, -0x61);                  // 8002A304
        sltiu(ctx, T2, T2, 26);                     // 8002A308 lower case
        const bool t = beq(ctx, T2, ZERO);          // 8002A30C
        addiu(ctx, A1, V1, -32);                    // 8002A310 g = c - 32
        PSX_BRANCH(t, 8002A318, 0x8002A314u);
    }
PSX_LABEL(8002A314):
    PSX_BLOCK(8002A314, 1);
    addiu(ctx, A1, V1, -64);                        // 8002A314 g = c - 64
PSX_LABEL(8002A318):
    PSX_BLOCK(8002A318, 20);
    addiu(ctx, T3, ZERO, 16);                       // 8002A318
    div(ctx, A1, T3);                               // 8002A31C
    mflo(ctx, T3);                                  // 8002A320 row
    mfhi(ctx, T4);                                  // 8002A324 column
    sll(ctx, T4, T4, 3);                            // 8002A328
    sll(ctx, T3, T3, 3);                            // 8002A32C
    sb(ctx, 0x8002A330u, T4, S5, 12);               // 8002A330 u
    sb(ctx, 0x8002A334u, T3, S5, 13);               // 8002A334 v
    sh(ctx, 0x8002A338u, S2, S5, 8);                // 8002A338 x
    sh(ctx, 0x8002A33Cu, S3, S5, 10);               // 8002A33C y
    lw(ctx, T5, SP, 28);                            // 8002A340
    lw(ctx, T6, SP, 32);                            // 8002A344
    lw(ctx, T7, SP, 36);                            // 8002A348
    sb(ctx, 0x8002A34Cu, T5, S5, 4);                // 8002A34C r
    sb(ctx, 0x8002A350u, T6, S5, 5);                // 8002A350 g
    sb(ctx, 0x8002A354u, T7, S5, 6);                // 8002A354 b
    lw(ctx, A0, SP, 16);                            // 8002A358 head
    addiu(ctx, S2, S2, 8);                          // 8002A35C
    j(ctx);                                         // 8002A360
    move(ctx, A1, S5);                              // 8002A364
    PSX_GOTO(8002A3DC);
PSX_LABEL(8002A368):
    PSX_BLOCK(8002A368, 3);
    {
        addiu(ctx, AT, ZERO, 0x7E);                 // 8002A368
        const bool t = bne(ctx, V1, AT);            // 8002A36C not the tilde: draw
        nop(ctx);                                   // 8002A370
        PSX_BRANCH(t, 8002A300, 0x8002A374u);
    }
PSX_LABEL(8002A374):
    PSX_BLOCK(8002A374, 4);
    {
        addiu(ctx, S0, S0, 1);                      // 8002A374 escape: the byte after
        sltu(ctx, AT, S6, S0);                      // 8002A378
        const bool t = bne(ctx, AT, ZERO);          // 8002A37C
        nop(ctx);                                   // 8002A380
        PSX_BRANCH(t, 8002A42C, 0x8002A384u);
    }
PSX_LABEL(8002A384):
    PSX_BLOCK(8002A384, 4);
    {
        lb(ctx, V1, S0, 0);                         // 8002A384
        addiu(ctx, AT, ZERO, 0x63);                 // 8002A388
        const bool t = beq(ctx, V1, ZERO);          // 8002A38C
        nop(ctx);                                   // 8002A390
        PSX_BRANCH(t, 8002A42C, 0x8002A394u);
    }
PSX_LABEL(8002A394):
    PSX_BLOCK(8002A394, 2);
    {
        const bool t = bne(ctx, V1, AT);            // 8002A394 not 'c': both skipped
        addiu(ctx, T2, S0, 3);                      // 8002A398 the third digit
        PSX_BRANCH(t, 8002A420, 0x8002A39Cu);
    }
PSX_LABEL(8002A39C):
    PSX_BLOCK(8002A39C, 3);
    {
        sltu(ctx, AT, S6, T2);                      // 8002A39C
        const bool t = bne(ctx, AT, ZERO);          // 8002A3A0 cut by the buffer's end
        nop(ctx);                                   // 8002A3A4
        PSX_BRANCH(t, 8002A42C, 0x8002A3A8u);
    }
PSX_LABEL(8002A3A8):
    PSX_BLOCK(8002A3A8, 4);
    {
        lb(ctx, T3, S0, 1);                         // 8002A3A8 first digit
        nop(ctx);                                   // 8002A3AC
        const bool t = beq(ctx, T3, ZERO);          // 8002A3B0
        nop(ctx);                                   // 8002A3B4
        PSX_BRANCH(t, 8002A42C, 0x8002A3B8u);
    }
PSX_LABEL(8002A3B8):
    PSX_BLOCK(8002A3B8, 4);
    {
        lb(ctx, T4, S0, 2);                         // 8002A3B8 second digit
        sll(ctx, T3, T3, 4);                        // 8002A3BC (digit - '0') x 16 in the low byte
        const bool t = beq(ctx, T4, ZERO);          // 8002A3C0
        nop(ctx);                                   // 8002A3C4
        PSX_BRANCH(t, 8002A42C, 0x8002A3C8u);
    }
PSX_LABEL(8002A3C8):
    PSX_BLOCK(8002A3C8, 2);
    j(ctx);                                         // 8002A3C8
    nop(ctx);                                       // 8002A3CC
    PSX_GOTO(8002A254);
PSX_LABEL(8002A3DC):
    PSX_BLOCK(8002A3DC, 2);
    jal(ctx, 0x8002A3DCu);                          // 8002A3DC glyph behind the head
    addiu(ctx, S5, S5, 16);                         // 8002A3E0 next sprite
    PSX_CALL(0x8002DAE8u);
PSX_LABEL(8002A3E4):
    PSX_BLOCK(8002A3E4, 3);
    {
        slt(ctx, AT, S2, S4);                       // 8002A3E4 wrap test
        const bool t = bne(ctx, AT, ZERO);          // 8002A3E8
        nop(ctx);                                   // 8002A3EC
        PSX_BRANCH(t, 8002A420, 0x8002A3F0u);
    }
PSX_LABEL(8002A3F0):
    PSX_BLOCK(8002A3F0, 2);
    {
        const bool t = bne(ctx, S7, ZERO);          // 8002A3F0 auto-sizing: no wrap
        nop(ctx);                                   // 8002A3F4
        PSX_BRANCH(t, 8002A420, 0x8002A3F8u);
    }
PSX_LABEL(8002A3F8):
    PSX_BLOCK(8002A3F8, 5);
    {
        lw(ctx, T0, SP, 20);                        // 8002A3F8 line break: max_x
        lw(ctx, T1, SP, 24);                        // 8002A3FC bottom
        slt(ctx, AT, T0, S2);                       // 8002A400
        const bool t = beq(ctx, AT, ZERO);          // 8002A404
        addiu(ctx, S3, S3, 8);                      // 8002A408 pen y
        PSX_BRANCH(t, 8002A410, 0x8002A40Cu);
    }
PSX_LABEL(8002A40C):
    PSX_BLOCK(8002A40C, 1);
    sw(ctx, 0x8002A40Cu, S2, SP, 20);               // 8002A40C max_x = pen x
PSX_LABEL(8002A410):
    PSX_BLOCK(8002A410, 4);
    {
        lh(ctx, S2, FP, 8);                         // 8002A410 pen x = box_x
        slt(ctx, AT, S3, T1);                       // 8002A414
        const bool t = beq(ctx, AT, ZERO);          // 8002A418 at the bottom: done
        nop(ctx);                                   // 8002A41C
        PSX_BRANCH(t, 8002A42C, 0x8002A420u);
    }
PSX_LABEL(8002A420):
    PSX_BLOCK(8002A420, 3);
    addiu(ctx, S0, S0, 1);                          // 8002A420 next byte
    j(ctx);                                         // 8002A424
    addiu(ctx, S1, S1, -1);                         // 8002A428
    PSX_GOTO(8002A2AC);
PSX_LABEL(8002A42C):
    PSX_BLOCK(8002A42C, 4);
    {
        lbu(ctx, V0, FP, 7);                        // 8002A42C box_code
        lw(ctx, T0, SP, 20);                        // 8002A430 max_x
        const bool t = beq(ctx, V0, ZERO);          // 8002A434 no box
        lw(ctx, A0, SP, 16);                        // 8002A438
        PSX_BRANCH(t, 8002A490, 0x8002A43Cu);
    }
PSX_LABEL(8002A43C):
    PSX_BLOCK(8002A43C, 2);
    {
        const bool t = beq(ctx, S7, ZERO);          // 8002A43C
        slt(ctx, AT, T0, S2);                       // 8002A440
        PSX_BRANCH(t, 8002A464, 0x8002A444u);
    }
PSX_LABEL(8002A444):
    PSX_BLOCK(8002A444, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 8002A444
        nop(ctx);                                   // 8002A448
        PSX_BRANCH(t, 8002A464, 0x8002A44Cu);
    }
PSX_LABEL(8002A44C):
    PSX_BLOCK(8002A44C, 6);
    sw(ctx, 0x8002A44Cu, S2, SP, 20);               // 8002A44C max_x = pen x
    nop(ctx);                                       // 8002A450
    nop(ctx);                                       // 8002A454
    nop(ctx);                                       // 8002A458
    nop(ctx);                                       // 8002A45C
    nop(ctx);                                       // 8002A460
PSX_LABEL(8002A464):
    PSX_BLOCK(8002A464, 2);
    jal(ctx, 0x8002A464u);                          // 8002A464 box behind the head
    move(ctx, A1, FP);                              // 8002A468
    PSX_CALL(0x8002DAE8u);
PSX_LABEL(8002A46C):
    PSX_BLOCK(8002A46C, 2);
    {
        const bool t = beq(ctx, S7, ZERO);          // 8002A46C fixed area
        lh(ctx, T1, FP, 8);                         // 8002A470 box_x
        PSX_BRANCH(t, 8002A490, 0x8002A474u);
    }
PSX_LABEL(8002A474):
    PSX_BLOCK(8002A474, 7);
    lw(ctx, T0, SP, 20);                            // 8002A474
    lh(ctx, T2, FP, 10);                            // 8002A478 box_y
    subu(ctx, T0, T0, T1);                          // 8002A47C
    sh(ctx, 0x8002A480u, T0, FP, 12);               // 8002A480 box_w = max_x - box_x
    subu(ctx, T2, S3, T2);                          // 8002A484
    addiu(ctx, T2, T2, 8);                          // 8002A488
    sh(ctx, 0x8002A48Cu, T2, FP, 14);               // 8002A48C box_h = pen y - box_y + 8
PSX_LABEL(8002A490):
    PSX_BLOCK(8002A490, 4);
    lw(ctx, A0, SP, 16);                            // 8002A490
    nop(ctx);                                       // 8002A494
    jal(ctx, 0x8002A498u);                          // 8002A498 list send
    nop(ctx);                                       // 8002A49C
    PSX_CALL(0x8002B218u);
PSX_LABEL(8002A4A0):
    PSX_BLOCK(8002A4A0, 4);
    lw(ctx, T0, FP, 36);                            // 8002A4A0
    sw(ctx, 0x8002A4A4u, ZERO, FP, 40);             // 8002A4A4 char_count
    sb(ctx, 0x8002A4A8u, ZERO, T0, 0);              // 8002A4A8 an empty text
    lw(ctx, V0, SP, 16);                            // 8002A4AC the head
PSX_LABEL(8002A4B0):
    PSX_BLOCK(8002A4B0, 12);
    lw(ctx, RA, SP, 76);                            // 8002A4B0
    lw(ctx, FP, SP, 72);                            // 8002A4B4
    lw(ctx, S7, SP, 68);                            // 8002A4B8
    lw(ctx, S6, SP, 64);                            // 8002A4BC
    lw(ctx, S5, SP, 60);                            // 8002A4C0
    lw(ctx, S4, SP, 56);                            // 8002A4C4
    lw(ctx, S3, SP, 52);                            // 8002A4C8
    lw(ctx, S2, SP, 48);                            // 8002A4CC
    lw(ctx, S1, SP, 44);                            // 8002A4D0
    lw(ctx, S0, SP, 40);                            // 8002A4D4
    const u32 t = jr(ctx, RA);                      // 8002A4D8
    addiu(ctx, SP, SP, 80);                         // 8002A4DC
    PSX_JUMP_TO(t);
}
