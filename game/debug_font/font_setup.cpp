// Debug font set-up: stream select (0x80029E28), font load (0x80029E68) and
// stream open (0x80029F08). Eight text_stream records of 48 bytes at
// 0x800736C0, text_stream_count 0x80073840, current_text_stream 0x80073844,
// text_chars_used 0x80074248; the text pool 0x80094CD8 (max_chars + 1 bytes a
// stream) and the glyph sprite pool 0x800950E0 (16 bytes a character) hold
// 1024 characters in all; font_tpage_id 0x800990E0, font_clut_id 0x800990E2.
// The open cuts a capacity to the room left (a negative one counts as 0),
// comparing it with 1024 - text_chars_used so that no sum can wrap.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Stream select: a0 = id; ignored when negative, above text_stream_count or
// 8 or more; else current_text_stream = id and gpu_trace_hook = 0x8002A4E0.
PSX_GAME_ROUTINE(80029E28, 0x40) {
    PSX_GAME_ENTRY(80029E28) {
        PSX_RESUME_AT(80029E30);
        PSX_RESUME_AT(80029E48);
        PSX_RESUME_AT(80029E50);
        PSX_RESUME_AT(80029E60);
        PSX_RESUME_DEFAULT(80029E28);
    }
    PSX_BLOCK(80029E28, 2);
    {
        const bool t = bltz(ctx, A0);               // 80029E28
        nop(ctx);                                   // 80029E2C
        PSX_BRANCH(t, 80029E60, 0x80029E30u);
    }
PSX_LABEL(80029E30):
    PSX_BLOCK(80029E30, 6);
    lui(ctx, V0, 0x8007);                           // 80029E30
    lw(ctx, V0, V0, 0x3840);                        // 80029E34 text_stream_count
    nop(ctx);                                       // 80029E38
    slt(ctx, AT, V0, A0);                           // 80029E3C
    {
        const bool t = bne(ctx, AT, ZERO);          // 80029E40 above the count
        slti(ctx, AT, A0, 8);                       // 80029E44
        PSX_BRANCH(t, 80029E60, 0x80029E48u);
    }
PSX_LABEL(80029E48):
    PSX_BLOCK(80029E48, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 80029E48 8 or more
        lui(ctx, AT, 0x8007);                       // 80029E4C
        PSX_BRANCH(t, 80029E60, 0x80029E50u);
    }
PSX_LABEL(80029E50):
    PSX_BLOCK(80029E50, 4);
    sw(ctx, 0x80029E50u, A0, AT, 0x3844);           // 80029E50 current_text_stream
    lui(ctx, V0, 0x8003);                           // 80029E54
    addiu(ctx, V0, V0, -0x5B20);                    // 80029E58 0x8002A4E0
    sw(ctx, 0x80029E5Cu, V0, AT, 0x429C);           // 80029E5C gpu_trace_hook
PSX_LABEL(80029E60):
    PSX_BLOCK(80029E60, 2);
    const u32 t = jr(ctx, RA);                      // 80029E60
    nop(ctx);                                       // 80029E64
    PSX_JUMP_TO(t);
}

// Font load: a0 = VRAM x, a1 = VRAM y. The colour table to (x, y + 128), the
// 4-bit 128 x 32 image to (x, y); their ids kept; all streams closed.
PSX_GAME_ROUTINE(80029E68, 0xA0) {
    PSX_GAME_ENTRY(80029E68) {
        PSX_RESUME_AT(80029E9C);
        PSX_RESUME_AT(80029ECC);
        PSX_RESUME_AT(80029EF0);
        PSX_RESUME_DEFAULT(80029E68);
    }
    PSX_BLOCK(80029E68, 13);
    addiu(ctx, SP, SP, -48);                        // 80029E68
    sw(ctx, 0x80029E6Cu, S0, SP, 32);               // 80029E6C
    sw(ctx, 0x80029E70u, S1, SP, 36);               // 80029E70
    sw(ctx, 0x80029E74u, S2, SP, 40);               // 80029E74
    sw(ctx, 0x80029E78u, RA, SP, 44);               // 80029E78
    move(ctx, S0, A0);                              // 80029E7C x
    move(ctx, S1, A1);                              // 80029E80 y
    lui(ctx, A0, 0x8007);                           // 80029E84
    addiu(ctx, A0, A0, 0x3848);                     // 80029E88 font_clut_data
    move(ctx, A1, S0);                              // 80029E8C
    lui(ctx, S2, 0x800A);                           // 80029E90 base of the two ids
    jal(ctx, 0x80029E94u);                          // 80029E94 CLUT upload
    addiu(ctx, A2, S1, 128);                        // 80029E98
    PSX_CALL(0x8002D918u);
PSX_LABEL(80029E9C):
    PSX_BLOCK(80029E9C, 12);
    sh(ctx, 0x80029E9Cu, V0, S2, -0x6F1E);          // 80029E9C font_clut_id
    lui(ctx, A0, 0x8007);                           // 80029EA0
    addiu(ctx, A0, A0, 0x3A48);                     // 80029EA4 font_image
    move(ctx, A1, ZERO);                            // 80029EA8 4-bit
    move(ctx, A2, ZERO);                            // 80029EAC rate 0
    move(ctx, A3, S0);                              // 80029EB0
    sw(ctx, 0x80029EB4u, S1, SP, 16);               // 80029EB4 y
    addiu(ctx, V0, ZERO, 128);                      // 80029EB8
    sw(ctx, 0x80029EBCu, V0, SP, 20);               // 80029EBC width
    addiu(ctx, V0, ZERO, 32);                       // 80029EC0
    jal(ctx, 0x80029EC4u);                          // 80029EC4 texture upload
    sw(ctx, 0x80029EC8u, V0, SP, 24);               // 80029EC8 height
    PSX_CALL(0x8002D7B8u);
PSX_LABEL(80029ECC):
    PSX_BLOCK(80029ECC, 9);
    sh(ctx, 0x80029ECCu, V0, S2, -0x6F20);          // 80029ECC font_tpage_id
    lui(ctx, AT, 0x8007);                           // 80029ED0
    sw(ctx, 0x80029ED4u, ZERO, AT, 0x3840);         // 80029ED4 no stream open
    lui(ctx, A0, 0x8007);                           // 80029ED8
    addiu(ctx, A0, A0, 0x36C0);                     // 80029EDC text_streams
    move(ctx, A1, ZERO);                            // 80029EE0
    addiu(ctx, A2, ZERO, 384);                      // 80029EE4
    jal(ctx, 0x80029EE8u);                          // 80029EE8 cleared
    nop(ctx);                                       // 80029EEC
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80029EF0):
    PSX_BLOCK(80029EF0, 6);
    lw(ctx, RA, SP, 44);                            // 80029EF0
    lw(ctx, S2, SP, 40);                            // 80029EF4
    lw(ctx, S1, SP, 36);                            // 80029EF8
    lw(ctx, S0, SP, 32);                            // 80029EFC
    const u32 t = jr(ctx, RA);                      // 80029F00
    addiu(ctx, SP, SP, 48);                         // 80029F04
    PSX_JUMP_TO(t);
}

// Stream open: a0 = x, a1 = y, a2 = w, a3 = h, sp+16 = box mode, sp+20 =
// capacity; v0 = the new id, or -1 with eight streams open. s0 = id, s1 =
// record, s2 = capacity, s3-s6 = x, y, w, h (then the sprite walk), s7 = box
// mode; the texture-window rectangle (0, 0, 256, 256) at sp+24.
PSX_GAME_ROUTINE(80029F08, 0x2BC) {
    PSX_GAME_ENTRY(80029F08) {
        PSX_RESUME_AT(80029F60);
        PSX_RESUME_AT(80029F68);
        PSX_RESUME_AT(80029F6C);
        PSX_RESUME_AT(80029F94);
        PSX_RESUME_AT(80029F98);
        PSX_RESUME_AT(80029FAC);
        PSX_RESUME_AT(80029FB0);
        PSX_RESUME_AT(80029FE0);
        PSX_RESUME_AT(80029FE8);
        PSX_RESUME_AT(8002A008);
        PSX_RESUME_AT(8002A07C);
        PSX_RESUME_AT(8002A088);
        PSX_RESUME_AT(8002A0EC);
        PSX_RESUME_AT(8002A144);
        PSX_RESUME_AT(8002A150);
        PSX_RESUME_AT(8002A164);
        PSX_RESUME_AT(8002A184);
        PSX_RESUME_AT(8002A188);
        PSX_RESUME_DEFAULT(80029F08);
    }
    PSX_BLOCK(80029F08, 22);
    addiu(ctx, SP, SP, -72);                        // 80029F08
    sw(ctx, 0x80029F0Cu, S0, SP, 32);               // 80029F0C
    sw(ctx, 0x80029F10u, S1, SP, 36);               // 80029F10
    sw(ctx, 0x80029F14u, S2, SP, 40);               // 80029F14
    sw(ctx, 0x80029F18u, S3, SP, 44);               // 80029F18
    sw(ctx, 0x80029F1Cu, S4, SP, 48);               // 80029F1C
    sw(ctx, 0x80029F20u, S5, SP, 52);               // 80029F20
    sw(ctx, 0x80029F24u, S6, SP, 56);               // 80029F24
    sw(ctx, 0x80029F28u, S7, SP, 60);               // 80029F28
    sw(ctx, 0x80029F2Cu, RA, SP, 64);               // 80029F2C
    move(ctx, S3, A0);                              // 80029F30 x
    move(ctx, S4, A1);                              // 80029F34 y
    move(ctx, S5, A2);                              // 80029F38 w
    move(ctx, S6, A3);                              // 80029F3C h
    lw(ctx, S7, SP, 88);                            // 80029F40 box mode
    lw(ctx, S2, SP, 92);                            // 80029F44 capacity
    lui(ctx, V0, 0x8007);                           // 80029F48
    lw(ctx, S0, V0, 0x3840);                        // 80029F4C n = text_stream_count
    nop(ctx);                                       // 80029F50
    slti(ctx, AT, S0, 8);                           // 80029F54
    {
        const bool t = beq(ctx, AT, ZERO);          // 80029F58 eight open: -1
        lui(ctx, AT, 0x8007);                       // 80029F5C
        PSX_BRANCH(t, 8002A184, 0x80029F60u);
    }
PSX_LABEL(80029F60):
    PSX_BLOCK(80029F60, 2);
    {
        const bool t = bne(ctx, S0, ZERO);          // 80029F60
        sll(ctx, V0, S0, 1);                        // 80029F64
        PSX_BRANCH(t, 80029F6C, 0x80029F68u);
    }
PSX_LABEL(80029F68):
    PSX_BLOCK(80029F68, 1);
    sw(ctx, 0x80029F68u, ZERO, AT, 0x4248);         // 80029F68 first open: text_chars_used = 0
PSX_LABEL(80029F6C):
    PSX_BLOCK(80029F6C, 10);
    addu(ctx, V0, V0, S0);                          // 80029F6C
    sll(ctx, V0, V0, 4);                            // 80029F70 48 n
    lui(ctx, S1, 0x8007);                           // 80029F74
    addiu(ctx, S1, S1, 0x36C0);                     // 80029F78
    addu(ctx, S1, S1, V0);                          // 80029F7C the record
    sltiu(ctx, V0, S5, 1);                          // 80029F80
    sw(ctx, 0x80029F84u, V0, S1, 44);               // 80029F84 auto_size = (w == 0)
    lw(ctx, V1, AT, 0x4248);                        // 80029F88 text_chars_used
    {
        const bool t = bgez(ctx, S2);               // 80029F8C
        nop(ctx);                                   // 80029F90
        PSX_BRANCH(t, 80029F98, 0x80029F94u);
    }
PSX_LABEL(80029F94):
    PSX_BLOCK(80029F94, 1);
    move(ctx, S2, ZERO);                            // 80029F94 a negative capacity is 0
PSX_LABEL(80029F98):
    PSX_BLOCK(80029F98, 5);
    addiu(ctx, V0, ZERO, 1024);                     // 80029F98
    subu(ctx, V0, V0, V1);                          // 80029F9C room left
    slt(ctx, AT, V0, S2);                           // 80029FA0
    {
        const bool t = beq(ctx, AT, ZERO);          // 80029FA4 it fits
        sh(ctx, 0x80029FA8u, ZERO, SP, 24);         // 80029FA8 rectangle x
        PSX_BRANCH(t, 80029FB0, 0x80029FACu);
    }
PSX_LABEL(80029FAC):
    PSX_BLOCK(80029FAC, 1);
    move(ctx, S2, V0);                              // 80029FAC capacity cut to the room left
PSX_LABEL(80029FB0):
    PSX_BLOCK(80029FB0, 12);
    sh(ctx, 0x80029FB0u, ZERO, SP, 26);             // 80029FB0 rectangle y
    addiu(ctx, V0, ZERO, 256);                      // 80029FB4
    sh(ctx, 0x80029FB8u, V0, SP, 28);               // 80029FB8 w
    sh(ctx, 0x80029FBCu, V0, SP, 30);               // 80029FBC h
    addiu(ctx, V0, SP, 24);                         // 80029FC0
    sw(ctx, 0x80029FC4u, V0, SP, 16);               // 80029FC4
    lui(ctx, V0, 0x800A);                           // 80029FC8
    lhu(ctx, A3, V0, -0x6F20);                      // 80029FCC font_tpage_id
    addiu(ctx, A0, S1, 16);                         // 80029FD0 mode_tag
    move(ctx, A1, ZERO);                            // 80029FD4
    jal(ctx, 0x80029FD8u);                          // 80029FD8 draw-mode set-up
    move(ctx, A2, ZERO);                            // 80029FDC
    PSX_CALL(0x8002DC78u);
PSX_LABEL(80029FE0):
    PSX_BLOCK(80029FE0, 2);
    {
        const bool t = beq(ctx, S7, ZERO);          // 80029FE0 no box
        nop(ctx);                                   // 80029FE4
        PSX_BRANCH(t, 8002A088, 0x80029FE8u);
    }
PSX_LABEL(80029FE8):
    PSX_BLOCK(80029FE8, 8);
    addiu(ctx, V0, ZERO, 2);                        // 80029FE8
    xor_(ctx, V0, S7, V0);                          // 80029FEC
    sltiu(ctx, V0, V0, 1);                          // 80029FF0 semi-transparent: mode 2
    sw(ctx, 0x80029FF4u, V0, SP, 20);               // 80029FF4
    nop(ctx);                                       // 80029FF8
    move(ctx, A0, S1);                              // 80029FFC box_tag
    jal(ctx, 0x8002A000u);                          // 8002A000 flat-rectangle set-up
    nop(ctx);                                       // 8002A004
    PSX_CALL(0x8002DC08u);
PSX_LABEL(8002A008):
    PSX_BLOCK(8002A008, 6);
    sb(ctx, 0x8002A008u, ZERO, S1, 4);              // 8002A008 box colour 0, 0, 0
    sb(ctx, 0x8002A00Cu, ZERO, S1, 5);              // 8002A00C
    sb(ctx, 0x8002A010u, ZERO, S1, 6);              // 8002A010
    lw(ctx, A1, SP, 20);                            // 8002A014
    j(ctx);                                         // 8002A018
    move(ctx, A0, S1);                              // 8002A01C
    PSX_GOTO(8002A07C);
PSX_LABEL(8002A07C):
    PSX_BLOCK(8002A07C, 3);
    nop(ctx);                                       // 8002A07C
    jal(ctx, 0x8002A080u);                          // 8002A080 semi-transparency switch
    nop(ctx);                                       // 8002A084
    PSX_CALL(0x8002DB48u);
PSX_LABEL(8002A088):
    PSX_BLOCK(8002A088, 25);
    sh(ctx, 0x8002A088u, S3, S1, 8);                // 8002A088 box_x
    sh(ctx, 0x8002A08Cu, S4, S1, 10);               // 8002A08C box_y
    sh(ctx, 0x8002A090u, S5, S1, 12);               // 8002A090 box_w
    sh(ctx, 0x8002A094u, S6, S1, 14);               // 8002A094 box_h
    lui(ctx, AT, 0x8007);                           // 8002A098
    lw(ctx, V1, AT, 0x4248);                        // 8002A09C text_chars_used
    lui(ctx, V0, 0x8009);                           // 8002A0A0
    addiu(ctx, V0, V0, 0x4CD8);                     // 8002A0A4 text_pool
    addu(ctx, V0, V0, V1);                          // 8002A0A8
    addu(ctx, V0, V0, S0);                          // 8002A0AC + n
    sw(ctx, 0x8002A0B0u, V0, S1, 36);               // 8002A0B0 text
    sw(ctx, 0x8002A0B4u, S2, S1, 28);               // 8002A0B4 max_chars
    sll(ctx, S3, V1, 4);                            // 8002A0B8
    lui(ctx, V0, 0x8009);                           // 8002A0BC
    addiu(ctx, V0, V0, 0x50E0);                     // 8002A0C0 glyph_sprite_pool
    addu(ctx, S3, S3, V0);                          // 8002A0C4
    sw(ctx, 0x8002A0C8u, S3, S1, 32);               // 8002A0C8 sprites
    sw(ctx, 0x8002A0CCu, ZERO, S1, 40);             // 8002A0CC char_count
    lw(ctx, V0, S1, 36);                            // 8002A0D0
    nop(ctx);                                       // 8002A0D4
    sb(ctx, 0x8002A0D8u, ZERO, V0, 0);              // 8002A0D8 an empty text
    move(ctx, S4, S2);                              // 8002A0DC sprites to prepare
    lui(ctx, S5, 0x800A);                           // 8002A0E0
    {
        const bool t = blez(ctx, S4);               // 8002A0E4
        nop(ctx);                                   // 8002A0E8
        PSX_BRANCH(t, 8002A164, 0x8002A0ECu);
    }
PSX_LABEL(8002A0EC):
    PSX_BLOCK(8002A0EC, 2);
    j(ctx);                                         // 8002A0EC
    nop(ctx);                                       // 8002A0F0
    PSX_GOTO(8002A144);
PSX_LABEL(8002A144):
    PSX_BLOCK(8002A144, 3);
    move(ctx, A0, S3);                              // 8002A144
    jal(ctx, 0x8002A148u);                          // 8002A148 sprite set-up
    nop(ctx);                                       // 8002A14C
    PSX_CALL(0x8002DBC8u);
PSX_LABEL(8002A150):
    PSX_BLOCK(8002A150, 5);
    lhu(ctx, V0, S5, -0x6F1E);                      // 8002A150 font_clut_id
    addiu(ctx, S4, S4, -1);                         // 8002A154
    sh(ctx, 0x8002A158u, V0, S3, 14);               // 8002A158 clut
    {
        const bool t = bgtz(ctx, S4);               // 8002A15C
        addiu(ctx, S3, S3, 16);                     // 8002A160
        PSX_BRANCH(t, 8002A144, 0x8002A164u);
    }
PSX_LABEL(8002A164):
    PSX_BLOCK(8002A164, 8);
    lui(ctx, AT, 0x8007);                           // 8002A164
    lw(ctx, V0, AT, 0x4248);                        // 8002A168
    addiu(ctx, V1, S0, 1);                          // 8002A16C
    addu(ctx, V0, V0, S2);                          // 8002A170
    sw(ctx, 0x8002A174u, V0, AT, 0x4248);           // 8002A174 text_chars_used + cap
    sw(ctx, 0x8002A178u, V1, AT, 0x3840);           // 8002A178 text_stream_count = n + 1
    j(ctx);                                         // 8002A17C
    move(ctx, V0, S0);                              // 8002A180 the id
    PSX_GOTO(8002A188);
PSX_LABEL(8002A184):
    PSX_BLOCK(8002A184, 1);
    addiu(ctx, V0, ZERO, -1);                       // 8002A184
PSX_LABEL(8002A188):
    PSX_BLOCK(8002A188, 11);
    lw(ctx, RA, SP, 64);                            // 8002A188
    lw(ctx, S7, SP, 60);                            // 8002A18C
    lw(ctx, S6, SP, 56);                            // 8002A190
    lw(ctx, S5, SP, 52);                            // 8002A194
    lw(ctx, S4, SP, 48);                            // 8002A198
    lw(ctx, S3, SP, 44);                            // 8002A19C
    lw(ctx, S2, SP, 40);                            // 8002A1A0
    lw(ctx, S1, SP, 36);                            // 8002A1A4
    lw(ctx, S0, SP, 32);                            // 8002A1A8
    const u32 t = jr(ctx, RA);                      // 8002A1AC
    addiu(ctx, SP, SP, 72);                         // 8002A1B0
    PSX_JUMP_TO(t);
}
