// Texture and CLUT upload and default environments: the texture load
// (0x8002D7B8) and the two CLUT loads (0x8002D8A8 for 256 entries,
// 0x8002D918 for 16) queue a VRAM image load of a rectangle in their own
// stack frame and return the id of what they loaded; 0x8002D988 and
// 0x8002DA48 fill a draw and a display environment with defaults for a VRAM
// rectangle.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Texture load: a0 pixel data, a1 colour mode, a2 semi-transparency rate,
// a3 x; stack words y, width in pixels, height. v0 = texture-page id & 0xFFFF.
// s0 mode, s1 rate, s2 x, s3 y; the rectangle at sp+16. A colour mode
// outside 0-2 gives a rectangle of width 0 (the load refuses it) rather than
// whatever the stack held there.
PSX_GAME_ROUTINE(8002D7B8, 0xE8) {
    PSX_GAME_ENTRY(8002D7B8) {
        PSX_RESUME_AT(8002D800);
        PSX_RESUME_AT(8002D80C);
        PSX_RESUME_AT(8002D814);
        PSX_RESUME_AT(8002D81C);
        PSX_RESUME_AT(8002D828);
        PSX_RESUME_AT(8002D830);
        PSX_RESUME_AT(8002D838);
        PSX_RESUME_AT(8002D83C);
        PSX_RESUME_AT(8002D848);
        PSX_RESUME_AT(8002D85C);
        PSX_RESUME_AT(8002D860);
        PSX_RESUME_AT(8002D864);
        PSX_RESUME_AT(8002D86C);
        PSX_RESUME_AT(8002D880);
        PSX_RESUME_DEFAULT(8002D7B8);
    }
    PSX_BLOCK(8002D7B8, 18);
    {
        addiu(ctx, SP, SP, -48);                    // 8002D7B8
        sw(ctx, 0x8002D7BCu, S0, SP, 24);           // 8002D7BC
        move(ctx, S0, A1);                          // 8002D7C0 colour mode
        sw(ctx, 0x8002D7C4u, S1, SP, 28);           // 8002D7C4
        move(ctx, S1, A2);                          // 8002D7C8 semi-transparency rate
        sw(ctx, 0x8002D7CCu, S2, SP, 32);           // 8002D7CC
        move(ctx, S2, A3);                          // 8002D7D0 x
        sw(ctx, 0x8002D7D4u, S3, SP, 36);           // 8002D7D4
        lw(ctx, S3, SP, 64);                        // 8002D7D8 y
        lw(ctx, T0, SP, 68);                        // 8002D7DC width in pixels
        lw(ctx, V0, SP, 72);                        // 8002D7E0 height
        addiu(ctx, V1, ZERO, 1);                    // 8002D7E4
        sw(ctx, 0x8002D7E8u, RA, SP, 40);           // 8002D7E8
        move(ctx, A1, A0);                          // 8002D7EC the pixel data
        sh(ctx, 0x8002D7F0u, S2, SP, 16);           // 8002D7F0 rectangle x
        sh(ctx, 0x8002D7F4u, V0, SP, 22);           // 8002D7F4 rectangle h
        const bool t = beq(ctx, S0, V1);            // 8002D7F8 mode 1
        sh(ctx, 0x8002D7FCu, S3, SP, 18);           // 8002D7FC rectangle y
        PSX_BRANCH(t, 8002D848, 0x8002D800u);
    }
PSX_LABEL(8002D800):
    PSX_BLOCK(8002D800, 3);
    {
        slti(ctx, V0, S0, 2);                       // 8002D800
        const bool t = beq(ctx, V0, ZERO);          // 8002D804 mode 2 and above
        addiu(ctx, V1, ZERO, 2);                    // 8002D808
        PSX_BRANCH(t, 8002D830, 0x8002D80Cu);
    }
PSX_LABEL(8002D80C):
    PSX_BLOCK(8002D80C, 2);
    {
        const bool t = bne(ctx, S0, ZERO);          // 8002D80C negative mode
        nop(ctx);                                   // 8002D810
        PSX_BRANCH(t, 8002D838, 0x8002D814u);
    }
PSX_LABEL(8002D814):
    PSX_BLOCK(8002D814, 2);
    {
        const bool t = bgez(ctx, T0);               // 8002D814 mode 0: w / 4
        move(ctx, V0, T0);                          // 8002D818
        PSX_BRANCH(t, 8002D828, 0x8002D81Cu);
    }
PSX_LABEL(8002D81C):
    PSX_BLOCK(8002D81C, 3);
    addiu(ctx, V0, T0, 3);                          // 8002D81C toward zero
    j(ctx);                                         // 8002D820
    nop(ctx);                                       // 8002D824
    PSX_GOTO(8002D85C);
PSX_LABEL(8002D828):
    PSX_BLOCK(8002D828, 2);
    j(ctx);                                         // 8002D828
    nop(ctx);                                       // 8002D82C
    PSX_GOTO(8002D85C);
PSX_LABEL(8002D830):
    PSX_BLOCK(8002D830, 2);
    {
        const bool t = beq(ctx, S0, V1);            // 8002D830 mode 2: w
        move(ctx, V0, T0);                          // 8002D834
        PSX_BRANCH(t, 8002D83C, 0x8002D838u);
    }
PSX_LABEL(8002D838):
    PSX_BLOCK(8002D838, 1);
    move(ctx, V0, ZERO);                            // 8002D838 no such mode: width 0
PSX_LABEL(8002D83C):
    PSX_BLOCK(8002D83C, 3);
    sh(ctx, 0x8002D83Cu, V0, SP, 20);               // 8002D83C rectangle w
    j(ctx);                                         // 8002D840
    nop(ctx);                                       // 8002D844
    PSX_GOTO(8002D864);
PSX_LABEL(8002D848):
    PSX_BLOCK(8002D848, 5);
    srl(ctx, V0, T0, 31);                           // 8002D848 mode 1: w / 2
    addu(ctx, V0, T0, V0);                          // 8002D84C toward zero
    sra(ctx, V0, V0, 1);                            // 8002D850
    j(ctx);                                         // 8002D854
    nop(ctx);                                       // 8002D858
    PSX_GOTO(8002D860);
PSX_LABEL(8002D85C):
    PSX_BLOCK(8002D85C, 1);
    sra(ctx, V0, V0, 2);                            // 8002D85C
PSX_LABEL(8002D860):
    PSX_BLOCK(8002D860, 1);
    sh(ctx, 0x8002D860u, V0, SP, 20);               // 8002D860 rectangle w
PSX_LABEL(8002D864):
    PSX_BLOCK(8002D864, 2);
    jal(ctx, 0x8002D864u);                          // 8002D864 queue the load
    addiu(ctx, A0, SP, 16);                         // 8002D868
    PSX_CALL(0x8002AED0u);
PSX_LABEL(8002D86C):
    PSX_BLOCK(8002D86C, 5);
    move(ctx, A0, S0);                              // 8002D86C
    move(ctx, A1, S1);                              // 8002D870
    move(ctx, A2, S2);                              // 8002D874
    jal(ctx, 0x8002D878u);                          // 8002D878 texture-page id
    move(ctx, A3, S3);                              // 8002D87C
    PSX_CALL(0x8002DA88u);
PSX_LABEL(8002D880):
    PSX_BLOCK(8002D880, 8);
    andi(ctx, V0, V0, 0xFFFF);                      // 8002D880
    lw(ctx, RA, SP, 40);                            // 8002D884
    lw(ctx, S3, SP, 36);                            // 8002D888
    lw(ctx, S2, SP, 32);                            // 8002D88C
    lw(ctx, S1, SP, 28);                            // 8002D890
    lw(ctx, S0, SP, 24);                            // 8002D894
    const u32 t = jr(ctx, RA);                      // 8002D898
    addiu(ctx, SP, SP, 48);                         // 8002D89C
    PSX_JUMP_TO(t);
}

// 256-entry CLUT: a0 the table, a1 x, a2 y; v0 = CLUT id & 0xFFFF. s0 x,
// s1 y; the rectangle (256 x 1) at sp+16.
PSX_GAME_ROUTINE(8002D8A8, 0x64) {
    PSX_GAME_ENTRY(8002D8A8) {
        PSX_RESUME_AT(8002D8E8);
        PSX_RESUME_AT(8002D8F4);
        PSX_RESUME_DEFAULT(8002D8A8);
    }
    PSX_BLOCK(8002D8A8, 16);
    addiu(ctx, SP, SP, -40);                        // 8002D8A8
    sw(ctx, 0x8002D8ACu, S0, SP, 24);               // 8002D8AC
    move(ctx, S0, A1);                              // 8002D8B0 x
    sw(ctx, 0x8002D8B4u, S1, SP, 28);               // 8002D8B4
    move(ctx, S1, A2);                              // 8002D8B8 y
    addiu(ctx, V0, ZERO, 256);                      // 8002D8BC
    sh(ctx, 0x8002D8C0u, V0, SP, 20);               // 8002D8C0 rectangle w
    sh(ctx, 0x8002D8C4u, S0, SP, 16);               // 8002D8C4 rectangle x
    sh(ctx, 0x8002D8C8u, S1, SP, 18);               // 8002D8C8 rectangle y
    addiu(ctx, V0, ZERO, 1);                        // 8002D8CC
    sh(ctx, 0x8002D8D0u, V0, SP, 22);               // 8002D8D0 rectangle h
    move(ctx, A1, A0);                              // 8002D8D4 the table
    sw(ctx, 0x8002D8D8u, RA, SP, 32);               // 8002D8D8
    addiu(ctx, A0, SP, 16);                         // 8002D8DC
    jal(ctx, 0x8002D8E0u);                          // 8002D8E0 queue the load
    nop(ctx);                                       // 8002D8E4
    PSX_CALL(0x8002AED0u);
PSX_LABEL(8002D8E8):
    PSX_BLOCK(8002D8E8, 3);
    move(ctx, A0, S0);                              // 8002D8E8
    jal(ctx, 0x8002D8ECu);                          // 8002D8EC CLUT id
    move(ctx, A1, S1);                              // 8002D8F0
    PSX_CALL(0x8002DAC8u);
PSX_LABEL(8002D8F4):
    PSX_BLOCK(8002D8F4, 6);
    andi(ctx, V0, V0, 0xFFFF);                      // 8002D8F4
    lw(ctx, RA, SP, 32);                            // 8002D8F8
    lw(ctx, S1, SP, 28);                            // 8002D8FC
    lw(ctx, S0, SP, 24);                            // 8002D900
    const u32 t = jr(ctx, RA);                      // 8002D904
    addiu(ctx, SP, SP, 40);                         // 8002D908
    PSX_JUMP_TO(t);
}

// 16-entry CLUT: the same for a table 16 wide.
PSX_GAME_ROUTINE(8002D918, 0x64) {
    PSX_GAME_ENTRY(8002D918) {
        PSX_RESUME_AT(8002D958);
        PSX_RESUME_AT(8002D964);
        PSX_RESUME_DEFAULT(8002D918);
    }
    PSX_BLOCK(8002D918, 16);
    addiu(ctx, SP, SP, -40);                        // 8002D918
    sw(ctx, 0x8002D91Cu, S0, SP, 24);               // 8002D91C
    move(ctx, S0, A1);                              // 8002D920 x
    sw(ctx, 0x8002D924u, S1, SP, 28);               // 8002D924
    move(ctx, S1, A2);                              // 8002D928 y
    addiu(ctx, V0, ZERO, 16);                       // 8002D92C
    sh(ctx, 0x8002D930u, V0, SP, 20);               // 8002D930 rectangle w
    sh(ctx, 0x8002D934u, S0, SP, 16);               // 8002D934 rectangle x
    sh(ctx, 0x8002D938u, S1, SP, 18);               // 8002D938 rectangle y
    addiu(ctx, V0, ZERO, 1);                        // 8002D93C
    sh(ctx, 0x8002D940u, V0, SP, 22);               // 8002D940 rectangle h
    move(ctx, A1, A0);                              // 8002D944 the table
    sw(ctx, 0x8002D948u, RA, SP, 32);               // 8002D948
    addiu(ctx, A0, SP, 16);                         // 8002D94C
    jal(ctx, 0x8002D950u);                          // 8002D950 queue the load
    nop(ctx);                                       // 8002D954
    PSX_CALL(0x8002AED0u);
PSX_LABEL(8002D958):
    PSX_BLOCK(8002D958, 3);
    move(ctx, A0, S0);                              // 8002D958
    jal(ctx, 0x8002D95Cu);                          // 8002D95C CLUT id
    move(ctx, A1, S1);                              // 8002D960
    PSX_CALL(0x8002DAC8u);
PSX_LABEL(8002D964):
    PSX_BLOCK(8002D964, 6);
    andi(ctx, V0, V0, 0xFFFF);                      // 8002D964
    lw(ctx, RA, SP, 32);                            // 8002D968
    lw(ctx, S1, SP, 28);                            // 8002D96C
    lw(ctx, S0, SP, 24);                            // 8002D970
    const u32 t = jr(ctx, RA);                      // 8002D974
    addiu(ctx, SP, SP, 40);                         // 8002D978
    PSX_JUMP_TO(t);
}

// Default draw environment: a0 the record, a1 x, a2 y, a3 w; stack word h.
// v0 = a0. The packet area (0x1C-0x5B) is left as it was. s0 the record,
// s1 x, s2 y, s3 w, s4 h.
PSX_GAME_ROUTINE(8002D988, 0xB4) {
    PSX_GAME_ENTRY(8002D988) {
        PSX_RESUME_AT(8002D9BC);
        PSX_RESUME_AT(8002D9F4);
        PSX_RESUME_AT(8002D9FC);
        PSX_RESUME_AT(8002DA00);
        PSX_RESUME_DEFAULT(8002D988);
    }
    PSX_BLOCK(8002D988, 13);
    addiu(ctx, SP, SP, -40);                        // 8002D988
    sw(ctx, 0x8002D98Cu, S0, SP, 16);               // 8002D98C
    move(ctx, S0, A0);                              // 8002D990 the record
    sw(ctx, 0x8002D994u, S1, SP, 20);               // 8002D994
    move(ctx, S1, A1);                              // 8002D998 x
    sw(ctx, 0x8002D99Cu, S2, SP, 24);               // 8002D99C
    move(ctx, S2, A2);                              // 8002D9A0 y
    sw(ctx, 0x8002D9A4u, S3, SP, 28);               // 8002D9A4
    move(ctx, S3, A3);                              // 8002D9A8 w
    sw(ctx, 0x8002D9ACu, S4, SP, 32);               // 8002D9AC
    sw(ctx, 0x8002D9B0u, RA, SP, 36);               // 8002D9B0
    jal(ctx, 0x8002D9B4u);                          // 8002D9B4 video mode word
    lw(ctx, S4, SP, 56);                            // 8002D9B8 h
    PSX_CALL(0x80029E0Cu);
PSX_LABEL(8002D9BC):
    PSX_BLOCK(8002D9BC, 14);
    {
        sh(ctx, 0x8002D9BCu, S1, S0, 0x00);         // 8002D9BC draw_area
        sh(ctx, 0x8002D9C0u, S2, S0, 0x02);         // 8002D9C0
        sh(ctx, 0x8002D9C4u, S3, S0, 0x04);         // 8002D9C4
        sh(ctx, 0x8002D9C8u, ZERO, S0, 0x0C);       // 8002D9C8 texture_window
        sh(ctx, 0x8002D9CCu, ZERO, S0, 0x0E);       // 8002D9CC
        sh(ctx, 0x8002D9D0u, ZERO, S0, 0x10);       // 8002D9D0
        sh(ctx, 0x8002D9D4u, ZERO, S0, 0x12);       // 8002D9D4
        sb(ctx, 0x8002D9D8u, ZERO, S0, 0x19);       // 8002D9D8 fill colour
        sb(ctx, 0x8002D9DCu, ZERO, S0, 0x1A);       // 8002D9DC
        sb(ctx, 0x8002D9E0u, ZERO, S0, 0x1B);       // 8002D9E0
        addiu(ctx, V1, ZERO, 1);                    // 8002D9E4
        sb(ctx, 0x8002D9E8u, V1, S0, 0x16);         // 8002D9E8 dither
        const bool t = bne(ctx, V0, ZERO);          // 8002D9EC not NTSC: 288 lines
        sh(ctx, 0x8002D9F0u, S4, S0, 0x06);         // 8002D9F0 draw_area h
        PSX_BRANCH(t, 8002D9FC, 0x8002D9F4u);
    }
PSX_LABEL(8002D9F4):
    PSX_BLOCK(8002D9F4, 2);
    j(ctx);                                         // 8002D9F4
    slti(ctx, V0, S4, 257);                         // 8002D9F8 NTSC: 256 lines
    PSX_GOTO(8002DA00);
PSX_LABEL(8002D9FC):
    PSX_BLOCK(8002D9FC, 1);
    slti(ctx, V0, S4, 289);                         // 8002D9FC
PSX_LABEL(8002DA00):
    PSX_BLOCK(8002DA00, 15);
    sb(ctx, 0x8002DA00u, V0, S0, 0x17);             // 8002DA00 draw_on_display
    sh(ctx, 0x8002DA04u, S1, S0, 0x08);             // 8002DA04 draw_offset_x
    sh(ctx, 0x8002DA08u, S2, S0, 0x0A);             // 8002DA08 draw_offset_y
    addiu(ctx, V1, ZERO, 10);                       // 8002DA0C
    sh(ctx, 0x8002DA10u, V1, S0, 0x14);             // 8002DA10 texture_page
    sb(ctx, 0x8002DA14u, ZERO, S0, 0x18);           // 8002DA14 fill_enable
    move(ctx, V0, S0);                              // 8002DA18
    lw(ctx, RA, SP, 36);                            // 8002DA1C
    lw(ctx, S4, SP, 32);                            // 8002DA20
    lw(ctx, S3, SP, 28);                            // 8002DA24
    lw(ctx, S2, SP, 24);                            // 8002DA28
    lw(ctx, S1, SP, 20);                            // 8002DA2C
    lw(ctx, S0, SP, 16);                            // 8002DA30
    const u32 t = jr(ctx, RA);                      // 8002DA34
    addiu(ctx, SP, SP, 40);                         // 8002DA38
    PSX_JUMP_TO(t);
}

// Default display environment: a0 the record, a1 x, a2 y, a3 w; stack word
// h. v0 = a0; all 20 bytes written.
PSX_GAME_ROUTINE(8002DA48, 0x3C) {
    PSX_GAME_ENTRY(8002DA48) {
        PSX_RESUME_DEFAULT(8002DA48);
    }
    PSX_BLOCK(8002DA48, 15);
    lw(ctx, V0, SP, 16);                            // 8002DA48 h
    sh(ctx, 0x8002DA4Cu, A1, A0, 0x00);             // 8002DA4C display_area
    sh(ctx, 0x8002DA50u, A2, A0, 0x02);             // 8002DA50
    sh(ctx, 0x8002DA54u, A3, A0, 0x04);             // 8002DA54
    sh(ctx, 0x8002DA58u, ZERO, A0, 0x08);           // 8002DA58 output_area
    sh(ctx, 0x8002DA5Cu, ZERO, A0, 0x0A);           // 8002DA5C
    sh(ctx, 0x8002DA60u, ZERO, A0, 0x0C);           // 8002DA60
    sh(ctx, 0x8002DA64u, ZERO, A0, 0x0E);           // 8002DA64
    sb(ctx, 0x8002DA68u, ZERO, A0, 0x11);           // 8002DA68 depth24
    sb(ctx, 0x8002DA6Cu, ZERO, A0, 0x10);           // 8002DA6C interlace
    sb(ctx, 0x8002DA70u, ZERO, A0, 0x13);           // 8002DA70 spare
    sb(ctx, 0x8002DA74u, ZERO, A0, 0x12);           // 8002DA74 video_mode
    sh(ctx, 0x8002DA78u, V0, A0, 0x06);             // 8002DA78 display_area h
    const u32 t = jr(ctx, RA);                      // 8002DA7C
    move(ctx, V0, A0);                              // 8002DA80
    PSX_JUMP_TO(t);
}
