// Environment packet builders: the environment packet of a GpuDrawEnv
// (0x8002BC68 running on into 0x8002BCEC) with the drawing area (E3h, E4h),
// offset (E5h), draw mode (E1h), texture window (E2h), mask word 0xE6000000
// and, with fill_enable, a clear of the drawing area (GP0 02h when x and the
// clamped width are multiples of 64, else GP0 60h moved back by the drawing
// offset); the variant 0x8002BA70 (pieces 0x8002BB44, 0x8002BC4C) whose
// clear is always GP0 60h; the drawing-area packet 0x8002B9B0 and the
// drawing-offset packet 0x8002BA30 (its last words 0x8002BA64). Each writes
// the tag's count byte and leaves its link as the buffer held it. The fill
// size is clamped to 0 .. vram_width - 1 and 0 .. vram_height - 1
// (0x800742A4/6, each read signed for the test and unsigned for the value);
// the fill rectangle is kept at sp+16 .. sp+23. t0 counts the words.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Drawing-area packet: a0 = buffer, a1 = rectangle; v0 = the E4h word.
PSX_GAME_ROUTINE(8002B9B0, 0x80) {
    PSX_GAME_ENTRY(8002B9B0) {
        PSX_RESUME_AT(8002B9E0);
        PSX_RESUME_AT(8002BA18);
        PSX_RESUME_DEFAULT(8002B9B0);
    }
    PSX_BLOCK(8002B9B0, 12);
    addiu(ctx, SP, SP, -32);                        // 8002B9B0
    sw(ctx, 0x8002B9B4u, S0, SP, 16);               // 8002B9B4
    move(ctx, S0, A0);                              // 8002B9B8 the buffer
    sw(ctx, 0x8002B9BCu, S1, SP, 20);               // 8002B9BC
    move(ctx, S1, A1);                              // 8002B9C0 the rectangle
    sw(ctx, 0x8002B9C4u, RA, SP, 24);               // 8002B9C4
    addiu(ctx, V0, ZERO, 2);                        // 8002B9C8
    sb(ctx, 0x8002B9CCu, V0, S0, 3);                // 8002B9CC count byte 2
    lh(ctx, A0, S1, 0);                             // 8002B9D0 x
    lh(ctx, A1, S1, 2);                             // 8002B9D4 y
    jal(ctx, 0x8002B9D8u);                          // 8002B9D8 E3h
    nop(ctx);                                       // 8002B9DC
    PSX_CALL(0x8002BEF8u);
PSX_LABEL(8002B9E0):
    PSX_BLOCK(8002B9E0, 14);
    sw(ctx, 0x8002B9E0u, V0, S0, 4);                // 8002B9E0 word 1
    lhu(ctx, V0, S1, 0);                            // 8002B9E4 x
    lhu(ctx, V1, S1, 4);                            // 8002B9E8 w
    lhu(ctx, A2, S1, 2);                            // 8002B9EC y
    lhu(ctx, A3, S1, 6);                            // 8002B9F0 h
    addu(ctx, V0, V0, V1);                          // 8002B9F4
    addiu(ctx, V0, V0, -1);                         // 8002B9F8
    sll(ctx, A0, V0, 16);                           // 8002B9FC
    sra(ctx, A0, A0, 16);                           // 8002BA00 x + w - 1 in 16 bits
    addu(ctx, V0, A2, A3);                          // 8002BA04
    addiu(ctx, V0, V0, -1);                         // 8002BA08
    sll(ctx, A1, V0, 16);                           // 8002BA0C
    jal(ctx, 0x8002BA10u);                          // 8002BA10 E4h
    sra(ctx, A1, A1, 16);                           // 8002BA14 y + h - 1 in 16 bits
    PSX_CALL(0x8002BF90u);
PSX_LABEL(8002BA18):
    PSX_BLOCK(8002BA18, 6);
    sw(ctx, 0x8002BA18u, V0, S0, 8);                // 8002BA18 word 2
    lw(ctx, RA, SP, 24);                            // 8002BA1C
    lw(ctx, S1, SP, 20);                            // 8002BA20
    lw(ctx, S0, SP, 16);                            // 8002BA24
    const u32 t = jr(ctx, RA);                      // 8002BA28
    addiu(ctx, SP, SP, 32);                         // 8002BA2C
    PSX_JUMP_TO(t);
}

// Drawing-offset packet: a0 = buffer, a1 = the offset (x, y); v0 = the E5h
// word; word 2 = 0.
PSX_GAME_ROUTINE(8002BA30, 0x34) {
    PSX_GAME_ENTRY(8002BA30) {
        PSX_RESUME_AT(8002BA58);
        PSX_RESUME_DEFAULT(8002BA30);
    }
    PSX_BLOCK(8002BA30, 10);
    addiu(ctx, SP, SP, -24);                        // 8002BA30
    sw(ctx, 0x8002BA34u, S0, SP, 16);               // 8002BA34
    move(ctx, S0, A0);                              // 8002BA38 the buffer
    sw(ctx, 0x8002BA3Cu, RA, SP, 20);               // 8002BA3C
    addiu(ctx, V0, ZERO, 2);                        // 8002BA40
    sb(ctx, 0x8002BA44u, V0, S0, 3);                // 8002BA44 count byte 2
    lh(ctx, A0, A1, 0);                             // 8002BA48 x
    lh(ctx, A1, A1, 2);                             // 8002BA4C y
    jal(ctx, 0x8002BA50u);                          // 8002BA50 E5h
    nop(ctx);                                       // 8002BA54
    PSX_CALL(0x8002C028u);
PSX_LABEL(8002BA58):
    PSX_BLOCK(8002BA58, 3);
    sw(ctx, 0x8002BA58u, V0, S0, 4);                // 8002BA58 word 1
    sw(ctx, 0x8002BA5Cu, ZERO, S0, 8);              // 8002BA5C word 2: GP0 no-operation
    lw(ctx, RA, SP, 20);                            // 8002BA60
    PSX_FALLTHROUGH_GAME(8002BA64);
}

// The offset packet's last three words: s0 restored, return, frame released.
PSX_GAME_ROUTINE(8002BA64, 0xC) {
    PSX_GAME_ENTRY(8002BA64) {
        PSX_RESUME_DEFAULT(8002BA64);
    }
    PSX_BLOCK(8002BA64, 3);
    lw(ctx, S0, SP, 16);                            // 8002BA64
    const u32 t = jr(ctx, RA);                      // 8002BA68
    addiu(ctx, SP, SP, 24);                         // 8002BA6C
    PSX_JUMP_TO(t);
}

// Environment packet whose clear is always GP0 60h: a0 = buffer, a1 =
// record; v0 = the count byte (from 0x8002BC4C). s0 = record, s1 = buffer.
PSX_GAME_ROUTINE(8002BA70, 0xD4) {
    PSX_GAME_ENTRY(8002BA70) {
        PSX_RESUME_AT(8002BA98);
        PSX_RESUME_AT(8002BAD0);
        PSX_RESUME_AT(8002BAE4);
        PSX_RESUME_AT(8002BAFC);
        PSX_RESUME_AT(8002BB08);
        PSX_RESUME_AT(8002BB24);
        PSX_RESUME_DEFAULT(8002BA70);
    }
    PSX_BLOCK(8002BA70, 10);
    addiu(ctx, SP, SP, -40);                        // 8002BA70
    sw(ctx, 0x8002BA74u, S0, SP, 24);               // 8002BA74
    move(ctx, S0, A1);                              // 8002BA78 the record
    sw(ctx, 0x8002BA7Cu, S1, SP, 28);               // 8002BA7C
    move(ctx, S1, A0);                              // 8002BA80 the buffer
    sw(ctx, 0x8002BA84u, RA, SP, 32);               // 8002BA84
    lh(ctx, A0, S0, 0);                             // 8002BA88 draw_area x
    lh(ctx, A1, S0, 2);                             // 8002BA8C y
    jal(ctx, 0x8002BA90u);                          // 8002BA90 E3h
    nop(ctx);                                       // 8002BA94
    PSX_CALL(0x8002BEF8u);
PSX_LABEL(8002BA98):
    PSX_BLOCK(8002BA98, 14);
    sw(ctx, 0x8002BA98u, V0, S1, 4);                // 8002BA98 word 1
    lhu(ctx, V0, S0, 0);                            // 8002BA9C
    lhu(ctx, V1, S0, 4);                            // 8002BAA0
    lhu(ctx, A2, S0, 2);                            // 8002BAA4
    lhu(ctx, A3, S0, 6);                            // 8002BAA8
    addu(ctx, V0, V0, V1);                          // 8002BAAC
    addiu(ctx, V0, V0, -1);                         // 8002BAB0
    sll(ctx, A0, V0, 16);                           // 8002BAB4
    sra(ctx, A0, A0, 16);                           // 8002BAB8 x + w - 1
    addu(ctx, V0, A2, A3);                          // 8002BABC
    addiu(ctx, V0, V0, -1);                         // 8002BAC0
    sll(ctx, A1, V0, 16);                           // 8002BAC4
    jal(ctx, 0x8002BAC8u);                          // 8002BAC8 E4h
    sra(ctx, A1, A1, 16);                           // 8002BACC y + h - 1
    PSX_CALL(0x8002BF90u);
PSX_LABEL(8002BAD0):
    PSX_BLOCK(8002BAD0, 5);
    sw(ctx, 0x8002BAD0u, V0, S1, 8);                // 8002BAD0 word 2
    lh(ctx, A0, S0, 8);                             // 8002BAD4 draw_offset_x
    lh(ctx, A1, S0, 10);                            // 8002BAD8 draw_offset_y
    jal(ctx, 0x8002BADCu);                          // 8002BADC E5h
    nop(ctx);                                       // 8002BAE0
    PSX_CALL(0x8002C028u);
PSX_LABEL(8002BAE4):
    PSX_BLOCK(8002BAE4, 6);
    sw(ctx, 0x8002BAE4u, V0, S1, 12);               // 8002BAE4 word 3
    lbu(ctx, A0, S0, 0x17);                         // 8002BAE8 draw_on_display
    lbu(ctx, A1, S0, 0x16);                         // 8002BAEC dither
    lhu(ctx, A2, S0, 0x14);                         // 8002BAF0 texture_page
    jal(ctx, 0x8002BAF4u);                          // 8002BAF4 E1h
    nop(ctx);                                       // 8002BAF8
    PSX_CALL(0x8002BED8u);
PSX_LABEL(8002BAFC):
    PSX_BLOCK(8002BAFC, 3);
    sw(ctx, 0x8002BAFCu, V0, S1, 16);               // 8002BAFC word 4
    jal(ctx, 0x8002BB00u);                          // 8002BB00 E2h
    addiu(ctx, A0, S0, 12);                         // 8002BB04 texture_window
    PSX_CALL(0x8002C044u);
PSX_LABEL(8002BB08):
    PSX_BLOCK(8002BB08, 7);
    {
        sw(ctx, 0x8002BB08u, V0, S1, 20);           // 8002BB08 word 5
        lui(ctx, V0, 0xE600);                       // 8002BB0C
        sw(ctx, 0x8002BB10u, V0, S1, 24);           // 8002BB10 word 6: mask bits off
        lbu(ctx, V0, S0, 0x18);                     // 8002BB14 fill_enable
        addiu(ctx, T0, ZERO, 7);                    // 8002BB18 words so far
        const bool t = beq(ctx, V0, ZERO);          // 8002BB1C no fill
        nop(ctx);                                   // 8002BB20
        PSX_BRANCH_OUT(t, 0x8002BC4Cu, 0x8002BB24u);
    }
PSX_LABEL(8002BB24):
    PSX_BLOCK(8002BB24, 8);
    lh(ctx, V0, S0, 0);                             // 8002BB24 the fill rectangle: x
    lh(ctx, V1, S0, 2);                             // 8002BB28 y
    sh(ctx, 0x8002BB2Cu, V0, SP, 16);               // 8002BB2C
    sh(ctx, 0x8002BB30u, V1, SP, 18);               // 8002BB30
    lh(ctx, A0, S0, 4);                             // 8002BB34 w
    nop(ctx);                                       // 8002BB38
    nop(ctx);                                       // 8002BB3C
    nop(ctx);                                       // 8002BB40
    PSX_FALLTHROUGH_GAME(8002BB44);
}

// The variant's fill: width and height stored and clamped, words 7-9 of the
// GP0 60h rectangle moved back by the drawing offset; t0 = 10.
PSX_GAME_ROUTINE(8002BB44, 0x108) {
    PSX_GAME_ENTRY(8002BB44) {
        PSX_RESUME_AT(8002BB64);
        PSX_RESUME_AT(8002BB88);
        PSX_RESUME_AT(8002BB8C);
        PSX_RESUME_AT(8002BB9C);
        PSX_RESUME_AT(8002BBC0);
        PSX_RESUME_AT(8002BBC8);
        PSX_RESUME_AT(8002BBCC);
        PSX_RESUME_DEFAULT(8002BB44);
    }
    PSX_BLOCK(8002BB44, 8);
    {
        lh(ctx, A1, S0, 6);                         // 8002BB44 h
        sh(ctx, 0x8002BB48u, A0, SP, 20);           // 8002BB48
        sh(ctx, 0x8002BB4Cu, A1, SP, 22);           // 8002BB4C
        lui(ctx, A3, 0x8007);                       // 8002BB50
        lh(ctx, T2, SP, 20);                        // 8002BB54 the width
        nop(ctx);                                   // 8002BB58
        const bool t = bltz(ctx, T2);               // 8002BB5C negative: 0
        move(ctx, A0, ZERO);                        // 8002BB60
        PSX_BRANCH(t, 8002BB8C, 0x8002BB64u);
    }
PSX_LABEL(8002BB64):
    PSX_BLOCK(8002BB64, 9);
    {
        lh(ctx, V1, A3, 0x42A4);                    // 8002BB64 vram_width, signed
        lhu(ctx, T1, A3, 0x42A4);                   // 8002BB68 and unsigned
        move(ctx, A0, T2);                          // 8002BB6C
        addiu(ctx, V1, V1, -1);                     // 8002BB70
        slt(ctx, V0, V1, T2);                       // 8002BB74 above the limit - 1
        nop(ctx);                                   // 8002BB78
        nop(ctx);                                   // 8002BB7C
        const bool t = beq(ctx, V0, ZERO);          // 8002BB80
        nop(ctx);                                   // 8002BB84
        PSX_BRANCH(t, 8002BB8C, 0x8002BB88u);
    }
PSX_LABEL(8002BB88):
    PSX_BLOCK(8002BB88, 1);
    addiu(ctx, A0, T1, -1);                         // 8002BB88 the limit - 1
PSX_LABEL(8002BB8C):
    PSX_BLOCK(8002BB8C, 4);
    {
        sh(ctx, 0x8002BB8Cu, A0, SP, 20);           // 8002BB8C the clamped width
        lh(ctx, T2, SP, 22);                        // 8002BB90 the height
        const bool t = bltz(ctx, T2);               // 8002BB94 negative: 0
        move(ctx, A1, ZERO);                        // 8002BB98
        PSX_BRANCH(t, 8002BBC8, 0x8002BB9Cu);
    }
PSX_LABEL(8002BB9C):
    PSX_BLOCK(8002BB9C, 9);
    {
        lh(ctx, V1, A3, 0x42A6);                    // 8002BB9C vram_height, signed
        lhu(ctx, T1, A3, 0x42A6);                   // 8002BBA0 and unsigned
        move(ctx, A1, T2);                          // 8002BBA4
        addiu(ctx, V1, V1, -1);                     // 8002BBA8
        slt(ctx, V0, V1, T2);                       // 8002BBAC above the limit - 1
        nop(ctx);                                   // 8002BBB0
        nop(ctx);                                   // 8002BBB4
        const bool t = beq(ctx, V0, ZERO);          // 8002BBB8
        addiu(ctx, T1, T1, -1);                     // 8002BBBC the limit - 1
        PSX_BRANCH(t, 8002BBC8, 0x8002BBC0u);
    }
PSX_LABEL(8002BBC0):
    PSX_BLOCK(8002BBC0, 2);
    j(ctx);                                         // 8002BBC0
    sh(ctx, 0x8002BBC4u, T1, SP, 22);               // 8002BBC4 the height clamped
    PSX_GOTO(8002BBCC);
PSX_LABEL(8002BBC8):
    PSX_BLOCK(8002BBC8, 1);
    sh(ctx, 0x8002BBC8u, A1, SP, 22);               // 8002BBC8 the clamped height
PSX_LABEL(8002BBCC):
    PSX_BLOCK(8002BBCC, 32);
    lbu(ctx, V0, S0, 0x1B);                         // 8002BBCC fill_blue
    lbu(ctx, V1, S0, 0x1A);                         // 8002BBD0 fill_green
    lbu(ctx, A0, S0, 0x19);                         // 8002BBD4 fill_red
    sll(ctx, V0, V0, 16);                           // 8002BBD8
    sll(ctx, V1, V1, 8);                            // 8002BBDC
    or_(ctx, V0, V0, V1);                           // 8002BBE0
    or_(ctx, V0, V0, A0);                           // 8002BBE4
    lui(ctx, V1, 0x6000);                           // 8002BBE8
    or_(ctx, V0, V0, V1);                           // 8002BBEC
    sw(ctx, 0x8002BBF0u, V0, S1, 28);               // 8002BBF0 word 7: GP0 60h and the colour
    lhu(ctx, V0, SP, 16);                           // 8002BBF4 x
    lhu(ctx, A0, S0, 8);                            // 8002BBF8 draw_offset_x
    lhu(ctx, V1, SP, 18);                           // 8002BBFC y
    lhu(ctx, A1, S0, 10);                           // 8002BC00 draw_offset_y
    subu(ctx, V0, V0, A0);                          // 8002BC04
    andi(ctx, V0, V0, 0xFFFF);                      // 8002BC08
    subu(ctx, V1, V1, A1);                          // 8002BC0C
    sll(ctx, V1, V1, 16);                           // 8002BC10
    or_(ctx, V0, V0, V1);                           // 8002BC14
    sw(ctx, 0x8002BC18u, V0, S1, 32);               // 8002BC18 word 8: moved back by the offset
    lhu(ctx, V0, SP, 20);                           // 8002BC1C
    lhu(ctx, V1, SP, 22);                           // 8002BC20
    nop(ctx);                                       // 8002BC24
    sll(ctx, V1, V1, 16);                           // 8002BC28
    or_(ctx, V0, V0, V1);                           // 8002BC2C
    sw(ctx, 0x8002BC30u, V0, S1, 36);               // 8002BC30 word 9: the clamped size
    addiu(ctx, T0, ZERO, 10);                       // 8002BC34 words with the fill
    nop(ctx);                                       // 8002BC38
    nop(ctx);                                       // 8002BC3C
    nop(ctx);                                       // 8002BC40
    nop(ctx);                                       // 8002BC44
    nop(ctx);                                       // 8002BC48
    PSX_FALLTHROUGH_GAME(8002BC4C);
}

// The variant's tail: count byte t0 - 1 into the tag, v0 = it, return.
PSX_GAME_ROUTINE(8002BC4C, 0x1C) {
    PSX_GAME_ENTRY(8002BC4C) {
        PSX_RESUME_DEFAULT(8002BC4C);
    }
    PSX_BLOCK(8002BC4C, 7);
    addiu(ctx, V0, T0, -1);                         // 8002BC4C
    sb(ctx, 0x8002BC50u, V0, S1, 3);                // 8002BC50 count byte
    lw(ctx, RA, SP, 32);                            // 8002BC54
    lw(ctx, S1, SP, 28);                            // 8002BC58
    lw(ctx, S0, SP, 24);                            // 8002BC5C
    const u32 t = jr(ctx, RA);                      // 8002BC60
    addiu(ctx, SP, SP, 40);                         // 8002BC64
    PSX_JUMP_TO(t);
}

// Environment packet: a0 = buffer, a1 = record; words 1-3 here, the rest in
// 0x8002BCEC. s0 = record, s1 = buffer.
PSX_GAME_ROUTINE(8002BC68, 0x84) {
    PSX_GAME_ENTRY(8002BC68) {
        PSX_RESUME_AT(8002BC90);
        PSX_RESUME_AT(8002BCC8);
        PSX_RESUME_AT(8002BCDC);
        PSX_RESUME_DEFAULT(8002BC68);
    }
    PSX_BLOCK(8002BC68, 10);
    addiu(ctx, SP, SP, -40);                        // 8002BC68
    sw(ctx, 0x8002BC6Cu, S0, SP, 24);               // 8002BC6C
    move(ctx, S0, A1);                              // 8002BC70 the record
    sw(ctx, 0x8002BC74u, S1, SP, 28);               // 8002BC74
    move(ctx, S1, A0);                              // 8002BC78 the buffer
    sw(ctx, 0x8002BC7Cu, RA, SP, 32);               // 8002BC7C
    lh(ctx, A0, S0, 0);                             // 8002BC80 draw_area x
    lh(ctx, A1, S0, 2);                             // 8002BC84 y
    jal(ctx, 0x8002BC88u);                          // 8002BC88 E3h
    nop(ctx);                                       // 8002BC8C
    PSX_CALL(0x8002BEF8u);
PSX_LABEL(8002BC90):
    PSX_BLOCK(8002BC90, 14);
    sw(ctx, 0x8002BC90u, V0, S1, 4);                // 8002BC90 word 1
    lhu(ctx, V0, S0, 0);                            // 8002BC94
    lhu(ctx, V1, S0, 4);                            // 8002BC98
    lhu(ctx, A2, S0, 2);                            // 8002BC9C
    lhu(ctx, A3, S0, 6);                            // 8002BCA0
    addu(ctx, V0, V0, V1);                          // 8002BCA4
    addiu(ctx, V0, V0, -1);                         // 8002BCA8
    sll(ctx, A0, V0, 16);                           // 8002BCAC
    sra(ctx, A0, A0, 16);                           // 8002BCB0 x + w - 1
    addu(ctx, V0, A2, A3);                          // 8002BCB4
    addiu(ctx, V0, V0, -1);                         // 8002BCB8
    sll(ctx, A1, V0, 16);                           // 8002BCBC
    jal(ctx, 0x8002BCC0u);                          // 8002BCC0 E4h
    sra(ctx, A1, A1, 16);                           // 8002BCC4 y + h - 1
    PSX_CALL(0x8002BF90u);
PSX_LABEL(8002BCC8):
    PSX_BLOCK(8002BCC8, 5);
    sw(ctx, 0x8002BCC8u, V0, S1, 8);                // 8002BCC8 word 2
    lh(ctx, A0, S0, 8);                             // 8002BCCC draw_offset_x
    lh(ctx, A1, S0, 10);                            // 8002BCD0 draw_offset_y
    jal(ctx, 0x8002BCD4u);                          // 8002BCD4 E5h
    nop(ctx);                                       // 8002BCD8
    PSX_CALL(0x8002C028u);
PSX_LABEL(8002BCDC):
    PSX_BLOCK(8002BCDC, 4);
    sw(ctx, 0x8002BCDCu, V0, S1, 12);               // 8002BCDC word 3
    lbu(ctx, A0, S0, 0x17);                         // 8002BCE0 draw_on_display
    lbu(ctx, A1, S0, 0x16);                         // 8002BCE4 dither
    lhu(ctx, A2, S0, 0x14);                         // 8002BCE8 texture_page
    PSX_FALLTHROUGH_GAME(8002BCEC);
}

// The rest of the environment packet: words 4-6, the fill (words 7-9) and
// the count byte; v0 = the count byte.
PSX_GAME_ROUTINE(8002BCEC, 0x1EC) {
    PSX_GAME_ENTRY(8002BCEC) {
        PSX_RESUME_AT(8002BCF4);
        PSX_RESUME_AT(8002BD00);
        PSX_RESUME_AT(8002BD1C);
        PSX_RESUME_AT(8002BD5C);
        PSX_RESUME_AT(8002BD80);
        PSX_RESUME_AT(8002BD84);
        PSX_RESUME_AT(8002BD94);
        PSX_RESUME_AT(8002BDB8);
        PSX_RESUME_AT(8002BDC0);
        PSX_RESUME_AT(8002BDC4);
        PSX_RESUME_AT(8002BDD8);
        PSX_RESUME_AT(8002BDEC);
        PSX_RESUME_AT(8002BE64);
        PSX_RESUME_AT(8002BEBC);
        PSX_RESUME_DEFAULT(8002BCEC);
    }
    PSX_BLOCK(8002BCEC, 2);
    jal(ctx, 0x8002BCECu);                          // 8002BCEC E1h
    nop(ctx);                                       // 8002BCF0
    PSX_CALL(0x8002BED8u);
PSX_LABEL(8002BCF4):
    PSX_BLOCK(8002BCF4, 3);
    sw(ctx, 0x8002BCF4u, V0, S1, 16);               // 8002BCF4 word 4
    jal(ctx, 0x8002BCF8u);                          // 8002BCF8 E2h
    addiu(ctx, A0, S0, 12);                         // 8002BCFC texture_window
    PSX_CALL(0x8002C044u);
PSX_LABEL(8002BD00):
    PSX_BLOCK(8002BD00, 7);
    {
        sw(ctx, 0x8002BD00u, V0, S1, 20);           // 8002BD00 word 5
        lui(ctx, V0, 0xE600);                       // 8002BD04
        sw(ctx, 0x8002BD08u, V0, S1, 24);           // 8002BD08 word 6: mask bits off
        lbu(ctx, V0, S0, 0x18);                     // 8002BD0C fill_enable
        addiu(ctx, T0, ZERO, 7);                    // 8002BD10 words so far
        const bool t = beq(ctx, V0, ZERO);          // 8002BD14 no fill
        nop(ctx);                                   // 8002BD18
        PSX_BRANCH(t, 8002BEBC, 0x8002BD1Cu);
    }
PSX_LABEL(8002BD1C):
    PSX_BLOCK(8002BD1C, 16);
    {
        lh(ctx, V0, S0, 0);                         // 8002BD1C the fill rectangle: draw_area
        lh(ctx, V1, S0, 2);                         // 8002BD20
        lh(ctx, A0, S0, 4);                         // 8002BD24
        lh(ctx, A1, S0, 6);                         // 8002BD28
        sh(ctx, 0x8002BD2Cu, V0, SP, 16);           // 8002BD2C
        sh(ctx, 0x8002BD30u, V1, SP, 18);           // 8002BD30
        sh(ctx, 0x8002BD34u, A0, SP, 20);           // 8002BD34
        sh(ctx, 0x8002BD38u, A1, SP, 22);           // 8002BD38
        lui(ctx, A3, 0x8007);                       // 8002BD3C
        lh(ctx, T2, SP, 20);                        // 8002BD40 the width
        nop(ctx);                                   // 8002BD44
        nop(ctx);                                   // 8002BD48
        nop(ctx);                                   // 8002BD4C
        nop(ctx);                                   // 8002BD50
        const bool t = bltz(ctx, T2);               // 8002BD54 negative: 0
        move(ctx, A0, ZERO);                        // 8002BD58
        PSX_BRANCH(t, 8002BD84, 0x8002BD5Cu);
    }
PSX_LABEL(8002BD5C):
    PSX_BLOCK(8002BD5C, 9);
    {
        lh(ctx, V1, A3, 0x42A4);                    // 8002BD5C vram_width, signed
        lhu(ctx, T1, A3, 0x42A4);                   // 8002BD60 and unsigned
        move(ctx, A0, T2);                          // 8002BD64
        addiu(ctx, V1, V1, -1);                     // 8002BD68
        slt(ctx, V0, V1, T2);                       // 8002BD6C above the limit - 1
        nop(ctx);                                   // 8002BD70
        nop(ctx);                                   // 8002BD74
        const bool t = beq(ctx, V0, ZERO);          // 8002BD78
        nop(ctx);                                   // 8002BD7C
        PSX_BRANCH(t, 8002BD84, 0x8002BD80u);
    }
PSX_LABEL(8002BD80):
    PSX_BLOCK(8002BD80, 1);
    addiu(ctx, A0, T1, -1);                         // 8002BD80 the limit - 1
PSX_LABEL(8002BD84):
    PSX_BLOCK(8002BD84, 4);
    {
        sh(ctx, 0x8002BD84u, A0, SP, 20);           // 8002BD84 the clamped width
        lh(ctx, T2, SP, 22);                        // 8002BD88 the height
        const bool t = bltz(ctx, T2);               // 8002BD8C negative: 0
        move(ctx, A1, ZERO);                        // 8002BD90
        PSX_BRANCH(t, 8002BDC0, 0x8002BD94u);
    }
PSX_LABEL(8002BD94):
    PSX_BLOCK(8002BD94, 9);
    {
        lh(ctx, V1, A3, 0x42A6);                    // 8002BD94 vram_height, signed
        lhu(ctx, T1, A3, 0x42A6);                   // 8002BD98 and unsigned
        move(ctx, A1, T2);                          // 8002BD9C
        addiu(ctx, V1, V1, -1);                     // 8002BDA0
        slt(ctx, V0, V1, T2);                       // 8002BDA4 above the limit - 1
        nop(ctx);                                   // 8002BDA8
        nop(ctx);                                   // 8002BDAC
        const bool t = beq(ctx, V0, ZERO);          // 8002BDB0
        addiu(ctx, T1, T1, -1);                     // 8002BDB4 the limit - 1
        PSX_BRANCH(t, 8002BDC0, 0x8002BDB8u);
    }
PSX_LABEL(8002BDB8):
    PSX_BLOCK(8002BDB8, 2);
    j(ctx);                                         // 8002BDB8
    sh(ctx, 0x8002BDBCu, T1, SP, 22);               // 8002BDBC the height clamped
    PSX_GOTO(8002BDC4);
PSX_LABEL(8002BDC0):
    PSX_BLOCK(8002BDC0, 1);
    sh(ctx, 0x8002BDC0u, A1, SP, 22);               // 8002BDC0 the clamped height
PSX_LABEL(8002BDC4):
    PSX_BLOCK(8002BDC4, 5);
    {
        lh(ctx, V0, SP, 16);                        // 8002BDC4 x
        nop(ctx);                                   // 8002BDC8
        andi(ctx, V0, V0, 0x3F);                    // 8002BDCC
        const bool t = bne(ctx, V0, ZERO);          // 8002BDD0 not a multiple of 64: GP0 60h
        nop(ctx);                                   // 8002BDD4
        PSX_BRANCH(t, 8002BE64, 0x8002BDD8u);
    }
PSX_LABEL(8002BDD8):
    PSX_BLOCK(8002BDD8, 5);
    {
        lhu(ctx, V0, SP, 20);                       // 8002BDD8 the clamped width
        nop(ctx);                                   // 8002BDDC
        andi(ctx, V0, V0, 0x3F);                    // 8002BDE0
        const bool t = bne(ctx, V0, ZERO);          // 8002BDE4
        nop(ctx);                                   // 8002BDE8
        PSX_BRANCH(t, 8002BE64, 0x8002BDECu);
    }
PSX_LABEL(8002BDEC):
    PSX_BLOCK(8002BDEC, 30);
    lbu(ctx, V0, S0, 0x1B);                         // 8002BDEC fill_blue
    lbu(ctx, V1, S0, 0x1A);                         // 8002BDF0 fill_green
    lbu(ctx, A0, S0, 0x19);                         // 8002BDF4 fill_red
    sll(ctx, V0, V0, 16);                           // 8002BDF8
    sll(ctx, V1, V1, 8);                            // 8002BDFC
    or_(ctx, V0, V0, V1);                           // 8002BE00
    or_(ctx, V0, V0, A0);                           // 8002BE04
    lui(ctx, V1, 0x0200);                           // 8002BE08
    or_(ctx, V0, V0, V1);                           // 8002BE0C
    sw(ctx, 0x8002BE10u, V0, S1, 28);               // 8002BE10 word 7: GP0 02h and the colour
    lhu(ctx, V0, SP, 16);                           // 8002BE14 x
    lhu(ctx, V1, SP, 18);                           // 8002BE18 y
    nop(ctx);                                       // 8002BE1C
    sll(ctx, V1, V1, 16);                           // 8002BE20
    or_(ctx, V0, V0, V1);                           // 8002BE24
    sw(ctx, 0x8002BE28u, V0, S1, 32);               // 8002BE28 word 8: the area's corner as it is
    lhu(ctx, V0, SP, 20);                           // 8002BE2C
    lhu(ctx, V1, SP, 22);                           // 8002BE30
    nop(ctx);                                       // 8002BE34
    sll(ctx, V1, V1, 16);                           // 8002BE38
    or_(ctx, V0, V0, V1);                           // 8002BE3C
    sw(ctx, 0x8002BE40u, V0, S1, 36);               // 8002BE40 word 9: the clamped size
    nop(ctx);                                       // 8002BE44
    nop(ctx);                                       // 8002BE48
    nop(ctx);                                       // 8002BE4C
    nop(ctx);                                       // 8002BE50
    nop(ctx);                                       // 8002BE54
    nop(ctx);                                       // 8002BE58
    j(ctx);                                         // 8002BE5C
    addiu(ctx, T0, ZERO, 10);                       // 8002BE60 words with the fill
    PSX_GOTO(8002BEBC);
PSX_LABEL(8002BE64):
    PSX_BLOCK(8002BE64, 22);
    lw(ctx, V0, S0, 0x18);                          // 8002BE64 fill_enable and the colour bytes
    lui(ctx, V1, 0x6000);                           // 8002BE68
    srl(ctx, V0, V0, 8);                            // 8002BE6C the colour
    or_(ctx, V0, V0, V1);                           // 8002BE70
    sw(ctx, 0x8002BE74u, V0, S1, 28);               // 8002BE74 word 7: GP0 60h and the colour
    lhu(ctx, V0, SP, 16);                           // 8002BE78 x
    lhu(ctx, A0, S0, 8);                            // 8002BE7C draw_offset_x
    lhu(ctx, V1, SP, 18);                           // 8002BE80 y
    lhu(ctx, A1, S0, 10);                           // 8002BE84 draw_offset_y
    subu(ctx, V0, V0, A0);                          // 8002BE88
    andi(ctx, V0, V0, 0xFFFF);                      // 8002BE8C
    subu(ctx, V1, V1, A1);                          // 8002BE90
    sll(ctx, V1, V1, 16);                           // 8002BE94
    or_(ctx, V0, V0, V1);                           // 8002BE98
    sw(ctx, 0x8002BE9Cu, V0, S1, 32);               // 8002BE9C word 8: moved back by the offset
    lw(ctx, V0, SP, 20);                            // 8002BEA0 the clamped size
    addiu(ctx, T0, ZERO, 10);                       // 8002BEA4 words with the fill
    sw(ctx, 0x8002BEA8u, V0, S1, 36);               // 8002BEA8 word 9
    nop(ctx);                                       // 8002BEAC
    nop(ctx);                                       // 8002BEB0
    nop(ctx);                                       // 8002BEB4
    nop(ctx);                                       // 8002BEB8
PSX_LABEL(8002BEBC):
    PSX_BLOCK(8002BEBC, 7);
    addiu(ctx, V0, T0, -1);                         // 8002BEBC
    sb(ctx, 0x8002BEC0u, V0, S1, 3);                // 8002BEC0 count byte
    lw(ctx, RA, SP, 32);                            // 8002BEC4
    lw(ctx, S1, SP, 28);                            // 8002BEC8
    lw(ctx, S0, SP, 24);                            // 8002BECC
    const u32 t = jr(ctx, RA);                      // 8002BED0
    addiu(ctx, SP, SP, 40);                         // 8002BED4
    PSX_JUMP_TO(t);
}
