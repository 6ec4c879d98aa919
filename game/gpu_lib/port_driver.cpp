// GPU port driver: status read (0x8002C0C4), ordering-table clear by DMA
// channel 6 (0x8002C0DC running on into 0x8002C14C), VRAM fill (0x8002C1BC
// with its pieces 0x8002C244, 0x8002C248, 0x8002C250 and 0x8002C254), GP1
// write (0x8002C8A8), empty operation (0x8002C8BC), primitive word write
// (0x8002C8C4), linked-list send (0x8002C904) and GPU information read
// (0x8002C94C). Every register access loads its pointer word from the state
// block first (GP0 0x800743A4, GP1 0x800743A8, channel 2 0x800743AC-B4,
// channel 6 0x800743B8-C0, DPCR 0x800743C4). The fill builds fill_packet
// (0x800990E8) and, on its general path, fill_restore_packet (0x80099110).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Status read: v0 = GPUSTAT.
PSX_GAME_ROUTINE(8002C0C4, 0x18) {
    PSX_GAME_ENTRY(8002C0C4) {
        PSX_RESUME_DEFAULT(8002C0C4);
    }
    PSX_BLOCK(8002C0C4, 6);
    lui(ctx, V0, 0x8007);                           // 8002C0C4
    lw(ctx, V0, V0, 0x43A8);                        // 8002C0C8 gp1_port
    nop(ctx);                                       // 8002C0CC
    lw(ctx, V0, V0, 0);                             // 8002C0D0 GPUSTAT
    const u32 t = jr(ctx, RA);                      // 8002C0D4
    nop(ctx);                                       // 8002C0D8
    PSX_JUMP_TO(t);
}

// Ordering-table clear: a0 = table, a1 = n. Channel 6 enabled in DPCR,
// stopped, pointed at the last entry with n words; runs on into 0x8002C14C
// with v0 = the channel 6 control register, v1 = its start word, s0 = n.
// A count of 0 starts nothing and returns 0.
PSX_GAME_ROUTINE(8002C0DC, 0x70) {
    PSX_GAME_ENTRY(8002C0DC) {
        PSX_RESUME_DEFAULT(8002C0DC);
    }
    PSX_BLOCK(8002C0DC, 28);
    addiu(ctx, SP, SP, -32);                        // 8002C0DC
    sw(ctx, 0x8002C0E0u, S0, SP, 16);               // 8002C0E0
    sw(ctx, 0x8002C0E4u, S1, SP, 20);               // 8002C0E4
    sw(ctx, 0x8002C0E8u, RA, SP, 24);               // 8002C0E8
    move(ctx, S0, A1);                              // 8002C0EC n
    lui(ctx, V1, 0x8007);                           // 8002C0F0
    lw(ctx, V0, V1, 0x43C4);                        // 8002C0F4 dma_dpcr
    nop(ctx);                                       // 8002C0F8
    lw(ctx, A2, V0, 0);                             // 8002C0FC
    lui(ctx, A3, 0x0800);                           // 8002C100
    or_(ctx, A2, A2, A3);                           // 8002C104
    sw(ctx, 0x8002C108u, A2, V0, 0);                // 8002C108 channel 6 enabled
    lw(ctx, V0, V1, 0x43C0);                        // 8002C10C dma6_chcr
    nop(ctx);                                       // 8002C110
    sw(ctx, 0x8002C114u, ZERO, V0, 0);              // 8002C114 stopped
    sll(ctx, A2, A1, 2);                            // 8002C118
    addu(ctx, A2, A0, A2);                          // 8002C11C
    addiu(ctx, A2, A2, -4);                         // 8002C120 the last entry
    lw(ctx, V0, V1, 0x43B8);                        // 8002C124 dma6_madr
    nop(ctx);                                       // 8002C128
    sw(ctx, 0x8002C12Cu, A2, V0, 0);                // 8002C12C
    lw(ctx, V0, V1, 0x43BC);                        // 8002C130 dma6_bcr
    nop(ctx);                                       // 8002C134
    sw(ctx, 0x8002C138u, A1, V0, 0);                // 8002C138 n words
    lw(ctx, V0, V1, 0x43C0);                        // 8002C13C dma6_chcr
    lui(ctx, V1, 0x1100);                           // 8002C140
    {
        // n = 0 would start the channel with block control 0, which it
        // takes as 65,536 words: the clear goes to the final status read
        // of the stopped channel instead and returns n = 0.
        const bool t = beq(ctx, S0, ZERO);          // 8002C144
        ori(ctx, V1, V1, 2);                        // 8002C148
        PSX_BRANCH_OUT(t, 0x8002C188u, 0x8002C14Cu);
    }
    PSX_FALLTHROUGH_GAME(8002C14C);
}

// The clear from the channel's start on: start, arm the time-out, wait for
// bit 24 to clear with a check before every further look; v0 = n, or -1.
PSX_GAME_ROUTINE(8002C14C, 0x70) {
    PSX_GAME_ENTRY(8002C14C) {
        PSX_RESUME_AT(8002C154);
        PSX_RESUME_AT(8002C174);
        PSX_RESUME_AT(8002C178);
        PSX_RESUME_AT(8002C180);
        PSX_RESUME_AT(8002C188);
        PSX_RESUME_AT(8002C1A8);
        PSX_RESUME_DEFAULT(8002C14C);
    }
    PSX_BLOCK(8002C14C, 2);
    jal(ctx, 0x8002C14Cu);                          // 8002C14C arm the time-out
    sw(ctx, 0x8002C150u, V1, V0, 0);                // 8002C150 channel 6 started
    PSX_CALL(0x8002D128u);
PSX_LABEL(8002C154):
    PSX_BLOCK(8002C154, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002C154
        lw(ctx, V0, V0, 0x43C0);                    // 8002C158 dma6_chcr
        nop(ctx);                                   // 8002C15C
        lw(ctx, V0, V0, 0);                         // 8002C160
        lui(ctx, V1, 0x0100);                       // 8002C164
        and_(ctx, V0, V0, V1);                      // 8002C168 bit 24
        const bool t = beq(ctx, V0, ZERO);          // 8002C16C done
        move(ctx, V0, S0);                          // 8002C170
        PSX_BRANCH(t, 8002C1A8, 0x8002C174u);
    }
PSX_LABEL(8002C174):
    PSX_BLOCK(8002C174, 1);
    lui(ctx, S1, 0x0100);                           // 8002C174 bit 24 kept over the calls
PSX_LABEL(8002C178):
    PSX_BLOCK(8002C178, 2);
    jal(ctx, 0x8002C178u);                          // 8002C178 check the time-out
    nop(ctx);                                       // 8002C17C
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002C180):
    PSX_BLOCK(8002C180, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002C180 timed out
        addiu(ctx, V0, ZERO, -1);                   // 8002C184
        PSX_BRANCH(t, 8002C1A8, 0x8002C188u);
    }
PSX_LABEL(8002C188):
    PSX_BLOCK(8002C188, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002C188
        lw(ctx, V0, V0, 0x43C0);                    // 8002C18C
        nop(ctx);                                   // 8002C190
        lw(ctx, V0, V0, 0);                         // 8002C194
        nop(ctx);                                   // 8002C198
        and_(ctx, V0, V0, S1);                      // 8002C19C
        const bool t = bne(ctx, V0, ZERO);          // 8002C1A0 still busy
        move(ctx, V0, S0);                          // 8002C1A4
        PSX_BRANCH(t, 8002C178, 0x8002C1A8u);
    }
PSX_LABEL(8002C1A8):
    PSX_BLOCK(8002C1A8, 5);
    lw(ctx, RA, SP, 24);                            // 8002C1A8
    lw(ctx, S1, SP, 20);                            // 8002C1AC
    lw(ctx, S0, SP, 16);                            // 8002C1B0
    const u32 t = jr(ctx, RA);                      // 8002C1B4
    addiu(ctx, SP, SP, 32);                         // 8002C1B8
    PSX_JUMP_TO(t);
}

// Fill: a0 = rectangle, a1 = colour word. Opens the frame, clamps the width
// to 0 .. vram_width - 1 (stored back) and tests the height: negative goes
// to 0x8002C250, above the limit to 0x8002C254 with v1 = limit - 1 (the
// delay slot at 0x8002C244), else on at 0x8002C248. t0 = the rectangle, t1
// = the colour, a0 = the height as read (unsigned).
PSX_GAME_ROUTINE(8002C1BC, 0x8C) {
    PSX_GAME_ENTRY(8002C1BC) {
        PSX_RESUME_AT(8002C1E4);
        PSX_RESUME_AT(8002C208);
        PSX_RESUME_AT(8002C210);
        PSX_RESUME_AT(8002C214);
        PSX_RESUME_AT(8002C224);
        PSX_RESUME_DEFAULT(8002C1BC);
    }
    PSX_BLOCK(8002C1BC, 10);
    {
        addiu(ctx, SP, SP, -32);                    // 8002C1BC
        sw(ctx, 0x8002C1C0u, S0, SP, 16);           // 8002C1C0
        sw(ctx, 0x8002C1C4u, S1, SP, 20);           // 8002C1C4
        sw(ctx, 0x8002C1C8u, S2, SP, 24);           // 8002C1C8
        lh(ctx, V0, A0, 4);                         // 8002C1CC w
        sw(ctx, 0x8002C1D0u, RA, SP, 28);           // 8002C1D0
        move(ctx, T0, A0);                          // 8002C1D4
        lui(ctx, V1, 0x8007);                       // 8002C1D8
        const bool t = bltz(ctx, V0);               // 8002C1DC negative: 0
        lh(ctx, T2, A0, 6);                         // 8002C1E0 h
        PSX_BRANCH(t, 8002C210, 0x8002C1E4u);
    }
PSX_LABEL(8002C1E4):
    PSX_BLOCK(8002C1E4, 9);
    {
        lh(ctx, A2, V1, 0x42A4);                    // 8002C1E4 vram_width, signed
        lhu(ctx, A3, V1, 0x42A4);                   // 8002C1E8 and unsigned
        nop(ctx);                                   // 8002C1EC
        addiu(ctx, A2, A2, -1);                     // 8002C1F0
        slt(ctx, A2, A2, V0);                       // 8002C1F4
        nop(ctx);                                   // 8002C1F8
        nop(ctx);                                   // 8002C1FC
        const bool t = beq(ctx, A2, ZERO);          // 8002C200 it fits
        nop(ctx);                                   // 8002C204
        PSX_BRANCH(t, 8002C214, 0x8002C208u);
    }
PSX_LABEL(8002C208):
    PSX_BLOCK(8002C208, 2);
    j(ctx);                                         // 8002C208
    addiu(ctx, V0, A3, -1);                         // 8002C20C the limit - 1
    PSX_GOTO(8002C214);
PSX_LABEL(8002C210):
    PSX_BLOCK(8002C210, 1);
    move(ctx, V0, ZERO);                            // 8002C210
PSX_LABEL(8002C214):
    PSX_BLOCK(8002C214, 4);
    {
        sh(ctx, 0x8002C214u, V0, T0, 4);            // 8002C214 the width stored back
        move(ctx, T1, A1);                          // 8002C218 the colour
        const bool t = bltz(ctx, T2);               // 8002C21C negative height
        lhu(ctx, A0, T0, 6);                        // 8002C220
        PSX_BRANCH_OUT(t, 0x8002C250u, 0x8002C224u);
    }
PSX_LABEL(8002C224):
    PSX_BLOCK(8002C224, 9);
    {
        lh(ctx, A2, V1, 0x42A6);                    // 8002C224 vram_height, signed
        lhu(ctx, V1, V1, 0x42A6);                   // 8002C228 and unsigned
        nop(ctx);                                   // 8002C22C
        addiu(ctx, A2, A2, -1);                     // 8002C230
        slt(ctx, A2, A2, T2);                       // 8002C234 above the limit - 1
        nop(ctx);                                   // 8002C238
        nop(ctx);                                   // 8002C23C
        const bool t = bne(ctx, A2, ZERO);          // 8002C240
        addiu(ctx, V1, V1, -1);                     // 8002C244 the limit - 1
        PSX_BRANCH_OUT(t, 0x8002C254u, 0x8002C248u);
    }
    ctx->pc = 0x8002C248u;
    PSX_LEAVE();
}

// The height test's delay slot entered on its own: v1 - 1, then 0x8002C248.
PSX_GAME_ROUTINE(8002C244, 0x4) {
    PSX_GAME_ENTRY(8002C244) {
        PSX_RESUME_DEFAULT(8002C244);
    }
    PSX_BLOCK(8002C244, 1);
    addiu(ctx, V1, V1, -1);                         // 8002C244
    PSX_FALLTHROUGH_GAME(8002C248);
}

// Height within the limit: v1 = the height as read.
PSX_GAME_ROUTINE(8002C248, 0x8) {
    PSX_GAME_ENTRY(8002C248) {
        PSX_RESUME_DEFAULT(8002C248);
    }
    PSX_BLOCK(8002C248, 2);
    j(ctx);                                         // 8002C248
    move(ctx, V1, A0);                              // 8002C24C
    PSX_JUMP_TO(0x8002C254u);
}

// Negative height: v1 = 0.
PSX_GAME_ROUTINE(8002C250, 0x4) {
    PSX_GAME_ENTRY(8002C250) {
        PSX_RESUME_DEFAULT(8002C250);
    }
    PSX_BLOCK(8002C250, 1);
    move(ctx, V1, ZERO);                            // 8002C250
    PSX_FALLTHROUGH_GAME(8002C254);
}

// The rest of the fill: the height stored back; x and width multiples of 64
// take the fill command (6 words), any other the opaque rectangle with the
// drawing area opened and a restore packet that sets back the area and
// offset the GPU reports; the list sent; v0 = 0.
PSX_GAME_ROUTINE(8002C254, 0x198) {
    PSX_GAME_ENTRY(8002C254) {
        PSX_RESUME_AT(8002C268);
        PSX_RESUME_AT(8002C27C);
        PSX_RESUME_AT(8002C324);
        PSX_RESUME_AT(8002C334);
        PSX_RESUME_AT(8002C348);
        PSX_RESUME_AT(8002C354);
        PSX_RESUME_AT(8002C3C4);
        PSX_RESUME_AT(8002C3D0);
        PSX_RESUME_DEFAULT(8002C254);
    }
    PSX_BLOCK(8002C254, 5);
    {
        lhu(ctx, V0, T0, 0);                        // 8002C254 x
        sh(ctx, 0x8002C258u, V1, T0, 6);            // 8002C258 the height stored back
        andi(ctx, V0, V0, 0x3F);                    // 8002C25C
        const bool t = bne(ctx, V0, ZERO);          // 8002C260 x not a multiple of 64
        lhu(ctx, A2, T0, 4);                        // 8002C264 w
        PSX_BRANCH(t, 8002C27C, 0x8002C268u);
    }
PSX_LABEL(8002C268):
    PSX_BLOCK(8002C268, 5);
    {
        nop(ctx);                                   // 8002C268
        andi(ctx, A2, A2, 0x3F);                    // 8002C26C
        nop(ctx);                                   // 8002C270
        const bool t = beq(ctx, A2, ZERO);          // 8002C274 both multiples of 64
        nop(ctx);                                   // 8002C278
        PSX_BRANCH(t, 8002C354, 0x8002C27Cu);
    }
PSX_LABEL(8002C27C):
    PSX_BLOCK(8002C27C, 42);
    lui(ctx, S0, 0x800A);                           // 8002C27C
    addiu(ctx, S0, S0, -0x6F18);                    // 8002C280 fill_packet
    lui(ctx, V0, 0x0809);                           // 8002C284
    ori(ctx, V0, V0, 0x9110);                       // 8002C288 8 words, then the restore packet
    sw(ctx, 0x8002C28Cu, V0, S0, 0);                // 8002C28C
    lui(ctx, S1, 0xE300);                           // 8002C290
    sw(ctx, 0x8002C294u, S1, S0, 4);                // 8002C294 drawing area from (0, 0)
    lui(ctx, V0, 0xE4FF);                           // 8002C298
    ori(ctx, V0, V0, 0xFFFF);                       // 8002C29C
    sw(ctx, 0x8002C2A0u, V0, S0, 8);                // 8002C2A0 to the end of VRAM
    lui(ctx, S2, 0xE500);                           // 8002C2A4
    sw(ctx, 0x8002C2A8u, S2, S0, 12);               // 8002C2A8 offset 0
    lui(ctx, V0, 0xE600);                           // 8002C2AC
    sw(ctx, 0x8002C2B0u, V0, S0, 16);               // 8002C2B0 mask bit untouched
    lui(ctx, V1, 0x8007);                           // 8002C2B4
    lw(ctx, V0, V1, 0x43A8);                        // 8002C2B8 gp1_port
    nop(ctx);                                       // 8002C2BC
    lw(ctx, V0, V0, 0);                             // 8002C2C0 GPUSTAT
    srl(ctx, A1, T1, 31);                           // 8002C2C4
    sll(ctx, A1, A1, 10);                           // 8002C2C8 colour bit 31 to bit 10
    andi(ctx, V0, V0, 0x7FF);                       // 8002C2CC
    or_(ctx, V0, V0, A1);                           // 8002C2D0
    lui(ctx, A1, 0xE100);                           // 8002C2D4
    or_(ctx, V0, V0, A1);                           // 8002C2D8
    sw(ctx, 0x8002C2DCu, V0, S0, 20);               // 8002C2DC draw mode
    lui(ctx, A1, 0x00FF);                           // 8002C2E0
    ori(ctx, A1, A1, 0xFFFF);                       // 8002C2E4
    and_(ctx, V0, T1, A1);                          // 8002C2E8
    lui(ctx, A1, 0x6000);                           // 8002C2EC
    or_(ctx, V0, V0, A1);                           // 8002C2F0
    sw(ctx, 0x8002C2F4u, V0, S0, 24);               // 8002C2F4 opaque rectangle
    lw(ctx, V0, T0, 0);                             // 8002C2F8 position word
    lw(ctx, V1, T0, 4);                             // 8002C2FC size word
    sw(ctx, 0x8002C300u, V0, S0, 28);               // 8002C300
    sw(ctx, 0x8002C304u, V1, S0, 32);               // 8002C304
    lui(ctx, V0, 0x03FF);                           // 8002C308
    ori(ctx, V0, V0, 0xFFFF);                       // 8002C30C
    sw(ctx, 0x8002C310u, V0, S0, 40);               // 8002C310 restore packet: 3 words, end
    nop(ctx);                                       // 8002C314
    addiu(ctx, A0, ZERO, 3);                        // 8002C318
    jal(ctx, 0x8002C31Cu);                          // 8002C31C drawing area top-left
    nop(ctx);                                       // 8002C320
    PSX_CALL(0x8002C94Cu);
PSX_LABEL(8002C324):
    PSX_BLOCK(8002C324, 4);
    or_(ctx, V0, V0, S1);                           // 8002C324
    sw(ctx, 0x8002C328u, V0, S0, 44);               // 8002C328
    jal(ctx, 0x8002C32Cu);                          // 8002C32C bottom-right
    addiu(ctx, A0, ZERO, 4);                        // 8002C330
    PSX_CALL(0x8002C94Cu);
PSX_LABEL(8002C334):
    PSX_BLOCK(8002C334, 5);
    lui(ctx, V1, 0xE400);                           // 8002C334
    or_(ctx, V0, V0, V1);                           // 8002C338
    sw(ctx, 0x8002C33Cu, V0, S0, 48);               // 8002C33C
    jal(ctx, 0x8002C340u);                          // 8002C340 drawing offset
    addiu(ctx, A0, ZERO, 5);                        // 8002C344
    PSX_CALL(0x8002C94Cu);
PSX_LABEL(8002C348):
    PSX_BLOCK(8002C348, 3);
    or_(ctx, V0, V0, S2);                           // 8002C348
    j(ctx);                                         // 8002C34C
    sw(ctx, 0x8002C350u, V0, S0, 52);               // 8002C350
    PSX_GOTO(8002C3C4);
PSX_LABEL(8002C354):
    PSX_BLOCK(8002C354, 28);
    lui(ctx, S0, 0x800A);                           // 8002C354
    addiu(ctx, S0, S0, -0x6F18);                    // 8002C358 fill_packet
    lui(ctx, V0, 0x05FF);                           // 8002C35C
    ori(ctx, V0, V0, 0xFFFF);                       // 8002C360 5 words, end of list
    sw(ctx, 0x8002C364u, V0, S0, 0);                // 8002C364
    lui(ctx, V0, 0xE600);                           // 8002C368
    sw(ctx, 0x8002C36Cu, V0, S0, 4);                // 8002C36C
    lui(ctx, V1, 0x8007);                           // 8002C370
    lw(ctx, V0, V1, 0x43A8);                        // 8002C374 gp1_port
    nop(ctx);                                       // 8002C378
    lw(ctx, V0, V0, 0);                             // 8002C37C GPUSTAT
    srl(ctx, A1, T1, 31);                           // 8002C380
    sll(ctx, A1, A1, 10);                           // 8002C384
    andi(ctx, V0, V0, 0x7FF);                       // 8002C388
    or_(ctx, V0, V0, A1);                           // 8002C38C
    lui(ctx, A1, 0xE100);                           // 8002C390
    or_(ctx, V0, V0, A1);                           // 8002C394
    sw(ctx, 0x8002C398u, V0, S0, 8);                // 8002C398 draw mode
    lui(ctx, A1, 0x00FF);                           // 8002C39C
    ori(ctx, A1, A1, 0xFFFF);                       // 8002C3A0
    and_(ctx, V0, T1, A1);                          // 8002C3A4
    lui(ctx, A1, 0x0200);                           // 8002C3A8
    or_(ctx, V0, V0, A1);                           // 8002C3AC
    sw(ctx, 0x8002C3B0u, V0, S0, 12);               // 8002C3B0 VRAM fill
    lw(ctx, V0, T0, 0);                             // 8002C3B4
    lw(ctx, V1, T0, 4);                             // 8002C3B8
    sw(ctx, 0x8002C3BCu, V0, S0, 16);               // 8002C3BC
    sw(ctx, 0x8002C3C0u, V1, S0, 20);               // 8002C3C0
PSX_LABEL(8002C3C4):
    PSX_BLOCK(8002C3C4, 3);
    lui(ctx, A0, 0x800A);                           // 8002C3C4
    jal(ctx, 0x8002C3C8u);                          // 8002C3C8 sent
    addiu(ctx, A0, A0, -0x6F18);                    // 8002C3CC
    PSX_CALL(0x8002C904u);
PSX_LABEL(8002C3D0):
    PSX_BLOCK(8002C3D0, 7);
    lw(ctx, RA, SP, 28);                            // 8002C3D0
    lw(ctx, S2, SP, 24);                            // 8002C3D4
    lw(ctx, S1, SP, 20);                            // 8002C3D8
    lw(ctx, S0, SP, 16);                            // 8002C3DC
    move(ctx, V0, ZERO);                            // 8002C3E0
    const u32 t = jr(ctx, RA);                      // 8002C3E4
    addiu(ctx, SP, SP, 32);                         // 8002C3E8
    PSX_JUMP_TO(t);
}

PSX_GAME_UNTRANSLATED(8002C3EC, 0x23C);
PSX_GAME_UNTRANSLATED(8002C628, 0x280);

// GP1 write: a0 to GP1; v0 = the port's address.
PSX_GAME_ROUTINE(8002C8A8, 0x14) {
    PSX_GAME_ENTRY(8002C8A8) {
        PSX_RESUME_DEFAULT(8002C8A8);
    }
    PSX_BLOCK(8002C8A8, 5);
    lui(ctx, V0, 0x8007);                           // 8002C8A8
    lw(ctx, V0, V0, 0x43A8);                        // 8002C8AC gp1_port
    nop(ctx);                                       // 8002C8B0
    const u32 t = jr(ctx, RA);                      // 8002C8B4
    sw(ctx, 0x8002C8B8u, A0, V0, 0);                // 8002C8B8
    PSX_JUMP_TO(t);
}

// Empty operation.
PSX_GAME_ROUTINE(8002C8BC, 0x8) {
    PSX_GAME_ENTRY(8002C8BC) {
        PSX_RESUME_DEFAULT(8002C8BC);
    }
    PSX_BLOCK(8002C8BC, 2);
    const u32 t = jr(ctx, RA);                      // 8002C8BC
    nop(ctx);                                       // 8002C8C0
    PSX_JUMP_TO(t);
}

// Primitive word write: GP1 DMA off, then a1 words from a0 to GP0 with no
// status test; v0 = 0.
PSX_GAME_ROUTINE(8002C8C4, 0x40) {
    PSX_GAME_ENTRY(8002C8C4) {
        PSX_RESUME_AT(8002C8DC);
        PSX_RESUME_AT(8002C8E0);
        PSX_RESUME_AT(8002C8FC);
        PSX_RESUME_DEFAULT(8002C8C4);
    }
    PSX_BLOCK(8002C8C4, 6);
    {
        lui(ctx, V0, 0x8007);                       // 8002C8C4
        lw(ctx, V0, V0, 0x43A8);                    // 8002C8C8 gp1_port
        lui(ctx, V1, 0x0400);                       // 8002C8CC
        sw(ctx, 0x8002C8D0u, V1, V0, 0);            // 8002C8D0 DMA direction off
        const bool t = beq(ctx, A1, ZERO);          // 8002C8D4 no words
        addiu(ctx, A1, A1, -1);                     // 8002C8D8
        PSX_BRANCH(t, 8002C8FC, 0x8002C8DCu);
    }
PSX_LABEL(8002C8DC):
    PSX_BLOCK(8002C8DC, 1);
    addiu(ctx, V1, ZERO, -1);                       // 8002C8DC
PSX_LABEL(8002C8E0):
    PSX_BLOCK(8002C8E0, 7);
    {
        lw(ctx, V0, A0, 0);                         // 8002C8E0
        addiu(ctx, A0, A0, 4);                      // 8002C8E4
        lui(ctx, AT, 0x8007);                       // 8002C8E8
        lw(ctx, AT, AT, 0x43A4);                    // 8002C8EC gp0_port
        addiu(ctx, A1, A1, -1);                     // 8002C8F0
        const bool t = bne(ctx, A1, V1);            // 8002C8F4 down to -1
        sw(ctx, 0x8002C8F8u, V0, AT, 0);            // 8002C8F8 GP0
        PSX_BRANCH(t, 8002C8E0, 0x8002C8FCu);
    }
PSX_LABEL(8002C8FC):
    PSX_BLOCK(8002C8FC, 2);
    const u32 t = jr(ctx, RA);                      // 8002C8FC
    move(ctx, V0, ZERO);                            // 8002C900
    PSX_JUMP_TO(t);
}

// Linked-list send: GP1 DMA to GP0, channel 2 from a0 in linked-list mode;
// returns at once, v0 = the channel 2 control port's address.
PSX_GAME_ROUTINE(8002C904, 0x48) {
    PSX_GAME_ENTRY(8002C904) {
        PSX_RESUME_DEFAULT(8002C904);
    }
    PSX_BLOCK(8002C904, 18);
    lui(ctx, A1, 0x8007);                           // 8002C904
    lw(ctx, V0, A1, 0x43A8);                        // 8002C908 gp1_port
    lui(ctx, V1, 0x0400);                           // 8002C90C
    ori(ctx, V1, V1, 2);                            // 8002C910
    sw(ctx, 0x8002C914u, V1, V0, 0);                // 8002C914 DMA direction to GP0
    lw(ctx, V0, A1, 0x43AC);                        // 8002C918 dma2_madr
    nop(ctx);                                       // 8002C91C
    sw(ctx, 0x8002C920u, A0, V0, 0);                // 8002C920 the list
    lw(ctx, V0, A1, 0x43B0);                        // 8002C924 dma2_bcr
    nop(ctx);                                       // 8002C928
    sw(ctx, 0x8002C92Cu, ZERO, V0, 0);              // 8002C92C
    lw(ctx, V0, A1, 0x43B4);                        // 8002C930 dma2_chcr
    lui(ctx, V1, 0x0100);                           // 8002C934
    ori(ctx, V1, V1, 0x401);                        // 8002C938
    nop(ctx);                                       // 8002C93C
    nop(ctx);                                       // 8002C940
    const u32 t = jr(ctx, RA);                      // 8002C944
    sw(ctx, 0x8002C948u, V1, V0, 0);                // 8002C948 started, linked-list mode
    PSX_JUMP_TO(t);
}

// GPU information read: a0 = index; v0 = GPUREAD AND 0x00FFFFFF.
PSX_GAME_ROUTINE(8002C94C, 0x30) {
    PSX_GAME_ENTRY(8002C94C) {
        PSX_RESUME_DEFAULT(8002C94C);
    }
    PSX_BLOCK(8002C94C, 12);
    lui(ctx, V1, 0x8007);                           // 8002C94C
    lw(ctx, V0, V1, 0x43A8);                        // 8002C950 gp1_port
    lui(ctx, AT, 0x1000);                           // 8002C954
    or_(ctx, AT, A0, AT);                           // 8002C958
    sw(ctx, 0x8002C95Cu, AT, V0, 0);                // 8002C95C GP1 10h
    lw(ctx, V0, V1, 0x43A4);                        // 8002C960 gp0_port
    nop(ctx);                                       // 8002C964
    lw(ctx, V0, V0, 0);                             // 8002C968 GPUREAD
    lui(ctx, AT, 0x00FF);                           // 8002C96C
    ori(ctx, AT, AT, 0xFFFF);                       // 8002C970
    const u32 t = jr(ctx, RA);                      // 8002C974
    and_(ctx, V0, V0, AT);                          // 8002C978
    PSX_JUMP_TO(t);
}
