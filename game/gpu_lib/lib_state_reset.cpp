// Graphics library state and reset: the library reset (0x8002A8A8), the debug
// level set (0x8002AA1C) and get (0x8002AB1C), the driver reset (0x8002CEB0),
// the GPU type probe (0x8002D2A0, with its one-word entry 0x8002D29C), the
// byte fill (0x8002D780) and the BIOS call A0h:49h (0x8002D7A8). The state
// block lies at 0x80074298-0x800743E3: driver_ops 0x80074298, trace_routine
// 0x8007429C, gpu_type/queue_mode/debug_level/display_flag bytes at
// 0x800742A0-A3, vram_width/height 0x800742A4/A6, draw_env 0x800742B0,
// disp_env 0x8007430C, the limit tables 0x80074320/0x8007432C, the register
// pointer words 0x800743A4-C4, the queue indices 0x800743C8/CC and the saved
// masks from 0x800743D0. Hardware registers are reached through the pointer
// words only.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Library reset: a0 = mode; m = mode AND 7. 0 and 3: banner, then the full
// reset; 5: the full reset alone; others: a trace at level 2 or more and the
// driver table's reset slot with 1.
PSX_GAME_ROUTINE(8002A8A8, 0x174) {
    PSX_GAME_ENTRY(8002A8A8) {
        PSX_RESUME_AT(8002A8C8);
        PSX_RESUME_AT(8002A8D4);
        PSX_RESUME_AT(8002A8DC);
        PSX_RESUME_AT(8002A8E4);
        PSX_RESUME_AT(8002A8EC);
        PSX_RESUME_AT(8002A8F4);
        PSX_RESUME_AT(8002A910);
        PSX_RESUME_AT(8002A928);
        PSX_RESUME_AT(8002A930);
        PSX_RESUME_AT(8002A948);
        PSX_RESUME_AT(8002A950);
        PSX_RESUME_AT(8002A99C);
        PSX_RESUME_AT(8002A9AC);
        PSX_RESUME_AT(8002A9B8);
        PSX_RESUME_AT(8002A9D0);
        PSX_RESUME_AT(8002A9EC);
        PSX_RESUME_AT(8002AA08);
        PSX_RESUME_DEFAULT(8002A8A8);
    }
    PSX_BLOCK(8002A8A8, 8);
    addiu(ctx, SP, SP, -24);                        // 8002A8A8
    sw(ctx, 0x8002A8ACu, S0, SP, 16);               // 8002A8AC
    sw(ctx, 0x8002A8B0u, RA, SP, 20);               // 8002A8B0
    move(ctx, S0, A0);                              // 8002A8B4 the mode as passed
    andi(ctx, V1, A0, 7);                           // 8002A8B8 m
    addiu(ctx, AT, ZERO, 5);                        // 8002A8BC
    {
        const bool t = beq(ctx, V1, ZERO);          // 8002A8C0 0: banner
        addiu(ctx, V0, ZERO, 3);                    // 8002A8C4
        PSX_BRANCH(t, 8002A8F4, 0x8002A8C8u);
    }
PSX_LABEL(8002A8C8):
    PSX_BLOCK(8002A8C8, 3);
    {
        addiu(ctx, T0, ZERO, 1);                    // 8002A8C8
        const bool t = beq(ctx, V1, V0);            // 8002A8CC 3: banner
        addiu(ctx, T1, ZERO, 2);                    // 8002A8D0
        PSX_BRANCH(t, 8002A8F4, 0x8002A8D4u);
    }
PSX_LABEL(8002A8D4):
    PSX_BLOCK(8002A8D4, 2);
    {
        const bool t = beq(ctx, V1, AT);            // 8002A8D4 5: full reset, no banner
        nop(ctx);                                   // 8002A8D8
        PSX_BRANCH(t, 8002A910, 0x8002A8DCu);
    }
PSX_LABEL(8002A8DC):
    PSX_BLOCK(8002A8DC, 2);
    {
        const bool t = beq(ctx, V1, T0);            // 8002A8DC 1
        nop(ctx);                                   // 8002A8E0
        PSX_BRANCH(t, 8002A9B8, 0x8002A8E4u);
    }
PSX_LABEL(8002A8E4):
    PSX_BLOCK(8002A8E4, 2);
    {
        const bool t = beq(ctx, V1, T1);            // 8002A8E4 2
        nop(ctx);                                   // 8002A8E8
        PSX_BRANCH(t, 8002A9B8, 0x8002A8ECu);
    }
PSX_LABEL(8002A8EC):
    PSX_BLOCK(8002A8EC, 2);
    j(ctx);                                         // 8002A8EC 4, 6, 7
    nop(ctx);                                       // 8002A8F0
    PSX_GOTO(8002A9B8);
PSX_LABEL(8002A8F4):
    PSX_BLOCK(8002A8F4, 7);
    lui(ctx, A0, 0x8008);                           // 8002A8F4
    addiu(ctx, A0, A0, -0x4FA0);                    // 8002A8F8 banner format 0x8007B060
    lui(ctx, A1, 0x8007);                           // 8002A8FC
    addiu(ctx, A1, A1, 0x4258);                     // 8002A900
    lui(ctx, A2, 0x8007);                           // 8002A904
    jal(ctx, 0x8002A908u);                          // 8002A908 printf
    addiu(ctx, A2, A2, 0x42A0);                     // 8002A90C
    PSX_CALL(0x8002797Cu);
PSX_LABEL(8002A910):
    PSX_BLOCK(8002A910, 6);
    lui(ctx, A0, 0x8007);                           // 8002A910
    addiu(ctx, A0, A0, 0x42A0);                     // 8002A914 gpu_type .. disp_env
    move(ctx, A1, ZERO);                            // 8002A918
    nop(ctx);                                       // 8002A91C
    jal(ctx, 0x8002A920u);                          // 8002A920 cleared
    addiu(ctx, A2, ZERO, 128);                      // 8002A924
    PSX_CALL(0x8002D780u);
PSX_LABEL(8002A928):
    PSX_BLOCK(8002A928, 2);
    jal(ctx, 0x8002A928u);                          // 8002A928 interrupt manager entry +12
    nop(ctx);                                       // 8002A92C
    PSX_CALL(0x800292A8u);
PSX_LABEL(8002A930):
    PSX_BLOCK(8002A930, 6);
    lui(ctx, V0, 0x8007);                           // 8002A930
    lw(ctx, A0, V0, 0x4298);                        // 8002A934 driver_ops
    lui(ctx, V0, 0x00FF);                           // 8002A938
    ori(ctx, V0, V0, 0xFFFF);                       // 8002A93C
    jal(ctx, 0x8002A940u);                          // 8002A940 BIOS A0h:49h
    and_(ctx, A0, A0, V0);                          // 8002A944 its low 24 bits
    PSX_CALL(0x8002D7A8u);
PSX_LABEL(8002A948):
    PSX_BLOCK(8002A948, 2);
    jal(ctx, 0x8002A948u);                          // 8002A948 driver reset
    move(ctx, A0, S0);                              // 8002A94C
    PSX_CALL(0x8002CEB0u);
PSX_LABEL(8002A950):
    PSX_BLOCK(8002A950, 19);
    lui(ctx, V1, 0x8007);                           // 8002A950
    sb(ctx, 0x8002A954u, V0, V1, 0x42A0);           // 8002A954 gpu_type
    addiu(ctx, V0, ZERO, 1);                        // 8002A958
    sb(ctx, 0x8002A95Cu, V0, V1, 0x42A1);           // 8002A95C queue_mode = 1
    lbu(ctx, V0, V1, 0x42A0);                       // 8002A960
    nop(ctx);                                       // 8002A964
    sll(ctx, V0, V0, 2);                            // 8002A968
    addu(ctx, V0, V0, V1);                          // 8002A96C
    lhu(ctx, A0, V0, 0x4320);                       // 8002A970 vram_width_table[gpu_type]
    lhu(ctx, A1, V0, 0x432C);                       // 8002A974 vram_height_table[gpu_type]
    sh(ctx, 0x8002A978u, A0, V1, 0x42A4);           // 8002A978 vram_width
    sh(ctx, 0x8002A97Cu, A1, V1, 0x42A6);           // 8002A97C vram_height
    lui(ctx, A0, 0x8007);                           // 8002A980
    addiu(ctx, A0, A0, 0x42B0);                     // 8002A984 draw_env
    addiu(ctx, A1, ZERO, 0xFF);                     // 8002A988
    nop(ctx);                                       // 8002A98C
    nop(ctx);                                       // 8002A990
    jal(ctx, 0x8002A994u);                          // 8002A994 filled with 0xFF
    addiu(ctx, A2, ZERO, 92);                       // 8002A998
    PSX_CALL(0x8002D780u);
PSX_LABEL(8002A99C):
    PSX_BLOCK(8002A99C, 4);
    lui(ctx, A0, 0x8007);                           // 8002A99C
    addiu(ctx, A0, A0, 0x430C);                     // 8002A9A0 disp_env (the fill keeps a1)
    jal(ctx, 0x8002A9A4u);                          // 8002A9A4
    addiu(ctx, A2, ZERO, 20);                       // 8002A9A8
    PSX_CALL(0x8002D780u);
PSX_LABEL(8002A9AC):
    PSX_BLOCK(8002A9AC, 3);
    lui(ctx, V1, 0x8007);                           // 8002A9AC
    j(ctx);                                         // 8002A9B0
    lbu(ctx, V0, V1, 0x42A0);                       // 8002A9B4 gpu_type
    PSX_GOTO(8002AA08);
PSX_LABEL(8002A9B8):
    PSX_BLOCK(8002A9B8, 6);
    {
        lui(ctx, V0, 0x8007);                       // 8002A9B8
        lbu(ctx, V0, V0, 0x42A2);                   // 8002A9BC debug_level
        nop(ctx);                                   // 8002A9C0
        sltiu(ctx, V0, V0, 2);                      // 8002A9C4
        const bool t = bne(ctx, V0, ZERO);          // 8002A9C8 below 2: no trace
        nop(ctx);                                   // 8002A9CC
        PSX_BRANCH(t, 8002A9EC, 0x8002A9D0u);
    }
PSX_LABEL(8002A9D0):
    PSX_BLOCK(8002A9D0, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002A9D0
        lw(ctx, V0, V0, 0x429C);                    // 8002A9D4 trace_routine
        lui(ctx, A0, 0x8008);                       // 8002A9D8
        addiu(ctx, A0, A0, -0x4F80);                // 8002A9DC 0x8007B080
        move(ctx, A1, S0);                          // 8002A9E0
        const u32 t = jalr(ctx, 0x8002A9E4u, RA, V0);  // 8002A9E4
        nop(ctx);                                   // 8002A9E8
        PSX_CALL(t);
    }
PSX_LABEL(8002A9EC):
    PSX_BLOCK(8002A9EC, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002A9EC
        lw(ctx, V0, V0, 0x4298);                    // 8002A9F0 driver_ops
        nop(ctx);                                   // 8002A9F4
        lw(ctx, V0, V0, 0x34);                      // 8002A9F8 driver_reset slot
        addiu(ctx, A0, ZERO, 1);                    // 8002A9FC
        const u32 t = jalr(ctx, 0x8002AA00u, RA, V0);  // 8002AA00
        nop(ctx);                                   // 8002AA04
        PSX_CALL(t);
    }
PSX_LABEL(8002AA08):
    PSX_BLOCK(8002AA08, 5);
    lw(ctx, RA, SP, 20);                            // 8002AA08
    lw(ctx, S0, SP, 16);                            // 8002AA0C
    nop(ctx);                                       // 8002AA10
    const u32 t = jr(ctx, RA);                      // 8002AA14
    addiu(ctx, SP, SP, 24);                         // 8002AA18
    PSX_JUMP_TO(t);
}

// Set the debug level: a0's low byte stored; a trace at any non-zero level;
// v0 = the previous level.
PSX_GAME_ROUTINE(8002AA1C, 0x5C) {
    PSX_GAME_ENTRY(8002AA1C) {
        PSX_RESUME_AT(8002AA44);
        PSX_RESUME_AT(8002AA64);
        PSX_RESUME_AT(8002AA68);
        PSX_RESUME_DEFAULT(8002AA1C);
    }
    PSX_BLOCK(8002AA1C, 10);
    {
        addiu(ctx, SP, SP, -24);                    // 8002AA1C
        sw(ctx, 0x8002AA20u, S0, SP, 16);           // 8002AA20
        sw(ctx, 0x8002AA24u, RA, SP, 20);           // 8002AA24
        lui(ctx, V1, 0x8007);                       // 8002AA28
        lbu(ctx, S0, V1, 0x42A2);                   // 8002AA2C the old level
        andi(ctx, V0, A0, 0xFF);                    // 8002AA30
        sb(ctx, 0x8002AA34u, A0, V1, 0x42A2);       // 8002AA34 debug_level
        nop(ctx);                                   // 8002AA38
        const bool t = beq(ctx, V0, ZERO);          // 8002AA3C level 0: no trace
        move(ctx, V0, S0);                          // 8002AA40
        PSX_BRANCH(t, 8002AA68, 0x8002AA44u);
    }
PSX_LABEL(8002AA44):
    PSX_BLOCK(8002AA44, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002AA44
        lw(ctx, V0, V0, 0x429C);                    // 8002AA48 trace_routine
        lbu(ctx, A1, V1, 0x42A2);                   // 8002AA4C debug_level
        lbu(ctx, A2, V1, 0x42A0);                   // 8002AA50 gpu_type
        lbu(ctx, A3, V1, 0x42A3);                   // 8002AA54 display_flag
        lui(ctx, A0, 0x8008);                       // 8002AA58
        const u32 t = jalr(ctx, 0x8002AA5Cu, RA, V0);  // 8002AA5C
        addiu(ctx, A0, A0, -0x4F6C);                // 8002AA60 0x8007B094
        PSX_CALL(t);
    }
PSX_LABEL(8002AA64):
    PSX_BLOCK(8002AA64, 1);
    move(ctx, V0, S0);                              // 8002AA64
PSX_LABEL(8002AA68):
    PSX_BLOCK(8002AA68, 4);
    lw(ctx, RA, SP, 20);                            // 8002AA68
    lw(ctx, S0, SP, 16);                            // 8002AA6C
    const u32 t = jr(ctx, RA);                      // 8002AA70
    addiu(ctx, SP, SP, 24);                         // 8002AA74
    PSX_JUMP_TO(t);
}

// Get the debug level.
PSX_GAME_ROUTINE(8002AB1C, 0x10) {
    PSX_GAME_ENTRY(8002AB1C) {
        PSX_RESUME_DEFAULT(8002AB1C);
    }
    PSX_BLOCK(8002AB1C, 4);
    lui(ctx, V0, 0x8007);                           // 8002AB1C
    lbu(ctx, V0, V0, 0x42A2);                       // 8002AB20
    const u32 t = jr(ctx, RA);                      // 8002AB24
    nop(ctx);                                       // 8002AB28
    PSX_JUMP_TO(t);
}

// Driver reset: a0 = mode, m = mode AND 7. Interrupts masked; the queue
// emptied; 0 and 5 stop channel 2, enable it in DPCR, reset the GPU and clear
// the 64 queue entries; 1 and 3 stop channel 2, enable it, acknowledge the
// GPU interrupt and reset the command buffer; the mask restored; 0 then
// probes the GPU type (v0), every other mode returns 0.
PSX_GAME_ROUTINE(8002CEB0, 0x13C) {
    PSX_GAME_ENTRY(8002CEB0) {
        PSX_RESUME_AT(8002CEC8);
        PSX_RESUME_AT(8002CEF8);
        PSX_RESUME_AT(8002CF00);
        PSX_RESUME_AT(8002CF08);
        PSX_RESUME_AT(8002CF10);
        PSX_RESUME_AT(8002CF18);
        PSX_RESUME_AT(8002CF20);
        PSX_RESUME_AT(8002CF64);
        PSX_RESUME_AT(8002CF6C);
        PSX_RESUME_AT(8002CFB8);
        PSX_RESUME_AT(8002CFC8);
        PSX_RESUME_AT(8002CFD4);
        PSX_RESUME_AT(8002CFDC);
        PSX_RESUME_DEFAULT(8002CEB0);
    }
    PSX_BLOCK(8002CEB0, 6);
    addiu(ctx, SP, SP, -24);                        // 8002CEB0
    sw(ctx, 0x8002CEB4u, S0, SP, 16);               // 8002CEB4
    sw(ctx, 0x8002CEB8u, RA, SP, 20);               // 8002CEB8
    move(ctx, S0, A0);                              // 8002CEBC
    jal(ctx, 0x8002CEC0u);                          // 8002CEC0 every interrupt masked
    move(ctx, A0, ZERO);                            // 8002CEC4
    PSX_CALL(0x80029424u);
PSX_LABEL(8002CEC8):
    PSX_BLOCK(8002CEC8, 12);
    {
        lui(ctx, V1, 0x8007);                       // 8002CEC8
        sw(ctx, 0x8002CECCu, ZERO, V1, 0x43CC);     // 8002CECC queue_read
        sw(ctx, 0x8002CED0u, V0, V1, 0x43D8);       // 8002CED0 irq_mask_reset
        lw(ctx, V0, V1, 0x43CC);                    // 8002CED4
        nop(ctx);                                   // 8002CED8
        sw(ctx, 0x8002CEDCu, V0, V1, 0x43C8);       // 8002CEDC queue_write
        andi(ctx, V1, S0, 7);                       // 8002CEE0 m
        addiu(ctx, A0, ZERO, 5);                    // 8002CEE4
        addiu(ctx, A1, ZERO, 1);                    // 8002CEE8
        addiu(ctx, A2, ZERO, 3);                    // 8002CEEC
        const bool t = beq(ctx, V1, ZERO);          // 8002CEF0 0: hard
        addiu(ctx, A3, ZERO, 2);                    // 8002CEF4
        PSX_BRANCH(t, 8002CF20, 0x8002CEF8u);
    }
PSX_LABEL(8002CEF8):
    PSX_BLOCK(8002CEF8, 2);
    {
        const bool t = beq(ctx, V1, A0);            // 8002CEF8 5: hard
        nop(ctx);                                   // 8002CEFC
        PSX_BRANCH(t, 8002CF20, 0x8002CF00u);
    }
PSX_LABEL(8002CF00):
    PSX_BLOCK(8002CF00, 2);
    {
        const bool t = beq(ctx, V1, A1);            // 8002CF00 1: soft
        nop(ctx);                                   // 8002CF04
        PSX_BRANCH(t, 8002CF6C, 0x8002CF08u);
    }
PSX_LABEL(8002CF08):
    PSX_BLOCK(8002CF08, 2);
    {
        const bool t = beq(ctx, V1, A2);            // 8002CF08 3: soft
        nop(ctx);                                   // 8002CF0C
        PSX_BRANCH(t, 8002CF6C, 0x8002CF10u);
    }
PSX_LABEL(8002CF10):
    PSX_BLOCK(8002CF10, 2);
    {
        const bool t = beq(ctx, V1, A3);            // 8002CF10 2: nothing more
        nop(ctx);                                   // 8002CF14
        PSX_BRANCH(t, 8002CFB8, 0x8002CF18u);
    }
PSX_LABEL(8002CF18):
    PSX_BLOCK(8002CF18, 2);
    j(ctx);                                         // 8002CF18 4, 6, 7
    nop(ctx);                                       // 8002CF1C
    PSX_GOTO(8002CFB8);
PSX_LABEL(8002CF20):
    PSX_BLOCK(8002CF20, 17);
    lui(ctx, V1, 0x8007);                           // 8002CF20
    lw(ctx, V0, V1, 0x43B4);                        // 8002CF24 dma2_chcr
    addiu(ctx, A0, ZERO, 0x401);                    // 8002CF28
    sw(ctx, 0x8002CF2Cu, A0, V0, 0);                // 8002CF2C channel 2 stopped
    lw(ctx, V0, V1, 0x43C4);                        // 8002CF30 dma_dpcr
    nop(ctx);                                       // 8002CF34
    lw(ctx, A0, V0, 0);                             // 8002CF38
    move(ctx, A1, ZERO);                            // 8002CF3C
    ori(ctx, A0, A0, 0x800);                        // 8002CF40
    sw(ctx, 0x8002CF44u, A0, V0, 0);                // 8002CF44 channel 2 enabled
    lw(ctx, V0, V1, 0x43A8);                        // 8002CF48 gp1_port
    nop(ctx);                                       // 8002CF4C
    sw(ctx, 0x8002CF50u, ZERO, V0, 0);              // 8002CF50 GP1 00h
    lui(ctx, A0, 0x800A);                           // 8002CF54
    addiu(ctx, A0, A0, -0x6EC8);                    // 8002CF58 the queue entries 0x80099138
    jal(ctx, 0x8002CF5Cu);                          // 8002CF5C cleared
    addiu(ctx, A2, ZERO, 0x1800);                   // 8002CF60
    PSX_CALL(0x8002D780u);
PSX_LABEL(8002CF64):
    PSX_BLOCK(8002CF64, 2);
    j(ctx);                                         // 8002CF64
    nop(ctx);                                       // 8002CF68
    PSX_GOTO(8002CFB8);
PSX_LABEL(8002CF6C):
    PSX_BLOCK(8002CF6C, 19);
    lui(ctx, V1, 0x8007);                           // 8002CF6C
    lw(ctx, V0, V1, 0x43B4);                        // 8002CF70 dma2_chcr
    addiu(ctx, A0, ZERO, 0x401);                    // 8002CF74
    sw(ctx, 0x8002CF78u, A0, V0, 0);                // 8002CF78 channel 2 stopped
    lw(ctx, V0, V1, 0x43C4);                        // 8002CF7C dma_dpcr
    nop(ctx);                                       // 8002CF80
    lw(ctx, A0, V0, 0);                             // 8002CF84
    nop(ctx);                                       // 8002CF88
    ori(ctx, A0, A0, 0x800);                        // 8002CF8C
    sw(ctx, 0x8002CF90u, A0, V0, 0);                // 8002CF90 channel 2 enabled
    lw(ctx, V0, V1, 0x43A8);                        // 8002CF94 gp1_port
    lui(ctx, A0, 0x0200);                           // 8002CF98
    sw(ctx, 0x8002CF9Cu, A0, V0, 0);                // 8002CF9C GP1 02h
    lw(ctx, V0, V1, 0x43A8);                        // 8002CFA0
    lui(ctx, A0, 0x0100);                           // 8002CFA4
    sw(ctx, 0x8002CFA8u, A0, V0, 0);                // 8002CFA8 GP1 01h
    nop(ctx);                                       // 8002CFAC
    nop(ctx);                                       // 8002CFB0
    nop(ctx);                                       // 8002CFB4
PSX_LABEL(8002CFB8):
    PSX_BLOCK(8002CFB8, 4);
    lui(ctx, V0, 0x8007);                           // 8002CFB8
    lw(ctx, A0, V0, 0x43D8);                        // 8002CFBC irq_mask_reset
    jal(ctx, 0x8002CFC0u);                          // 8002CFC0 the mask restored
    nop(ctx);                                       // 8002CFC4
    PSX_CALL(0x80029424u);
PSX_LABEL(8002CFC8):
    PSX_BLOCK(8002CFC8, 3);
    {
        andi(ctx, V1, S0, 7);                       // 8002CFC8
        const bool t = bne(ctx, V1, ZERO);          // 8002CFCC not 0: no probe
        move(ctx, V0, ZERO);                        // 8002CFD0
        PSX_BRANCH(t, 8002CFDC, 0x8002CFD4u);
    }
PSX_LABEL(8002CFD4):
    PSX_BLOCK(8002CFD4, 2);
    jal(ctx, 0x8002CFD4u);                          // 8002CFD4 GPU type
    move(ctx, A0, S0);                              // 8002CFD8
    PSX_CALL(0x8002D2A0u);
PSX_LABEL(8002CFDC):
    PSX_BLOCK(8002CFDC, 4);
    lw(ctx, RA, SP, 20);                            // 8002CFDC
    lw(ctx, S0, SP, 16);                            // 8002CFE0
    const u32 t = jr(ctx, RA);                      // 8002CFE4
    addiu(ctx, SP, SP, 24);                         // 8002CFE8
    PSX_JUMP_TO(t);
}

// The delay-slot word of the routine before the probe, entered on its own:
// a no-operation that runs on into the probe.
PSX_GAME_ROUTINE(8002D29C, 0x4) {
    PSX_GAME_ENTRY(8002D29C) {
        PSX_RESUME_DEFAULT(8002D29C);
    }
    PSX_BLOCK(8002D29C, 1);
    nop(ctx);                                       // 8002D29C
    PSX_FALLTHROUGH_GAME(8002D2A0);
}

// GPU type probe: a0 = mode (bit 3 used). GP1 10h index 7; a GPUREAD answer
// of 2 (low 24 bits) gives 1, or 2 with GP1 09h when bit 3 is set; any other
// answer gets one GP0 E1h word from GPUSTAT and one further GPUREAD, and 0.
PSX_GAME_ROUTINE(8002D2A0, 0xA0) {
    PSX_GAME_ENTRY(8002D2A0) {
        PSX_RESUME_AT(8002D2D8);
        PSX_RESUME_AT(8002D310);
        PSX_RESUME_AT(8002D31C);
        PSX_RESUME_AT(8002D334);
        PSX_RESUME_AT(8002D338);
        PSX_RESUME_DEFAULT(8002D2A0);
    }
    PSX_BLOCK(8002D2A0, 14);
    {
        lui(ctx, V1, 0x8007);                       // 8002D2A0
        lw(ctx, V0, V1, 0x43A8);                    // 8002D2A4 gp1_port
        lui(ctx, A1, 0x1000);                       // 8002D2A8
        ori(ctx, A1, A1, 7);                        // 8002D2AC
        sw(ctx, 0x8002D2B0u, A1, V0, 0);            // 8002D2B0 GP1 10h, index 7
        lw(ctx, V0, V1, 0x43A4);                    // 8002D2B4 gp0_port
        nop(ctx);                                   // 8002D2B8
        lw(ctx, V0, V0, 0);                         // 8002D2BC GPUREAD
        lui(ctx, A1, 0x00FF);                       // 8002D2C0
        ori(ctx, A1, A1, 0xFFFF);                   // 8002D2C4
        and_(ctx, V0, V0, A1);                      // 8002D2C8
        addiu(ctx, A1, ZERO, 2);                    // 8002D2CC
        const bool t = beq(ctx, V0, A1);            // 8002D2D0 version 2
        andi(ctx, A0, A0, 8);                       // 8002D2D4
        PSX_BRANCH(t, 8002D310, 0x8002D2D8u);
    }
PSX_LABEL(8002D2D8):
    PSX_BLOCK(8002D2D8, 14);
    lw(ctx, V0, V1, 0x43A8);                        // 8002D2D8
    nop(ctx);                                       // 8002D2DC
    lw(ctx, V0, V0, 0);                             // 8002D2E0 GPUSTAT
    lui(ctx, A1, 0xE100);                           // 8002D2E4
    ori(ctx, A1, A1, 0x1000);                       // 8002D2E8
    andi(ctx, V0, V0, 0x3FFF);                      // 8002D2EC
    or_(ctx, V0, V0, A1);                           // 8002D2F0
    lw(ctx, A1, V1, 0x43A4);                        // 8002D2F4 gp0_port
    nop(ctx);                                       // 8002D2F8
    sw(ctx, 0x8002D2FCu, V0, A1, 0);                // 8002D2FC E1h from the status
    lw(ctx, A1, A1, 0);                             // 8002D300 GPUREAD, not used
    nop(ctx);                                       // 8002D304
    j(ctx);                                         // 8002D308
    move(ctx, V0, ZERO);                            // 8002D30C type 0
    PSX_GOTO(8002D338);
PSX_LABEL(8002D310):
    PSX_BLOCK(8002D310, 3);
    {
        lui(ctx, A1, 0x0900);                       // 8002D310
        const bool t = beq(ctx, A0, ZERO);          // 8002D314 bit 3 clear: type 1
        ori(ctx, A1, A1, 1);                        // 8002D318
        PSX_BRANCH(t, 8002D334, 0x8002D31Cu);
    }
PSX_LABEL(8002D31C):
    PSX_BLOCK(8002D31C, 6);
    lw(ctx, V0, V1, 0x43A8);                        // 8002D31C
    nop(ctx);                                       // 8002D320
    sw(ctx, 0x8002D324u, A1, V0, 0);                // 8002D324 GP1 09h
    addiu(ctx, V0, ZERO, 2);                        // 8002D328
    j(ctx);                                         // 8002D32C
    nop(ctx);                                       // 8002D330
    PSX_GOTO(8002D338);
PSX_LABEL(8002D334):
    PSX_BLOCK(8002D334, 1);
    addiu(ctx, V0, ZERO, 1);                        // 8002D334
PSX_LABEL(8002D338):
    PSX_BLOCK(8002D338, 2);
    const u32 t = jr(ctx, RA);                      // 8002D338
    nop(ctx);                                       // 8002D33C
    PSX_JUMP_TO(t);
}

// Byte fill: a0 = destination, a1 = value (low byte), a2 = count (unsigned);
// v0 = v1 = 0xFFFFFFFF after a fill, a0 one past the last byte; a count of 0
// changes v0 only.
PSX_GAME_ROUTINE(8002D780, 0x24) {
    PSX_GAME_ENTRY(8002D780) {
        PSX_RESUME_AT(8002D788);
        PSX_RESUME_AT(8002D78C);
        PSX_RESUME_AT(8002D79C);
        PSX_RESUME_DEFAULT(8002D780);
    }
    PSX_BLOCK(8002D780, 2);
    {
        const bool t = beq(ctx, A2, ZERO);          // 8002D780
        addiu(ctx, V0, ZERO, -1);                   // 8002D784
        PSX_BRANCH(t, 8002D79C, 0x8002D788u);
    }
PSX_LABEL(8002D788):
    PSX_BLOCK(8002D788, 1);
    addiu(ctx, V1, A2, -1);                         // 8002D788 down-counter
PSX_LABEL(8002D78C):
    PSX_BLOCK(8002D78C, 4);
    {
        sb(ctx, 0x8002D78Cu, A1, A0, 0);            // 8002D78C
        addiu(ctx, V1, V1, -1);                     // 8002D790
        const bool t = bne(ctx, V1, V0);            // 8002D794
        addiu(ctx, A0, A0, 1);                      // 8002D798
        PSX_BRANCH(t, 8002D78C, 0x8002D79Cu);
    }
PSX_LABEL(8002D79C):
    PSX_BLOCK(8002D79C, 2);
    const u32 t = jr(ctx, RA);                      // 8002D79C
    nop(ctx);                                       // 8002D7A0
    PSX_JUMP_TO(t);
}

// BIOS call A0h:49h: the BIOS returns straight to the caller. The word after
// the jump has a block of its own and runs on into the texture upload.
PSX_GAME_ROUTINE(8002D7A8, 0x10) {
    PSX_GAME_ENTRY(8002D7A8) {
        PSX_RESUME_AT(8002D7B4);
        PSX_RESUME_DEFAULT(8002D7A8);
    }
    PSX_BLOCK(8002D7A8, 3);
    addiu(ctx, T2, ZERO, 0xA0);                     // 8002D7A8
    {
        const u32 t = jr(ctx, T2);                  // 8002D7AC
        addiu(ctx, T1, ZERO, 0x49);                 // 8002D7B0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8002D7B4):
    PSX_BLOCK(8002D7B4, 1);
    nop(ctx);                                       // 8002D7B4
    PSX_FALLTHROUGH_GAME(8002D7B8);
}
