// GPU port driver: status read (0x8002C0C4), ordering-table clear by DMA
// channel 6 (0x8002C0DC running on into 0x8002C14C), VRAM fill (0x8002C1BC
// with its pieces 0x8002C244, 0x8002C248, 0x8002C250 and 0x8002C254), image
// load (0x8002C3EC) and store (0x8002C628), GP1 write (0x8002C8A8), empty operation (0x8002C8BC), primitive word write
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

// Image load, RAM to VRAM: a0 = rectangle, a1 = the pixel words. The width
// and height are clamped to 0 .. the VRAM limits and stored back; no words
// gives -1; after bit 26 of GPUSTAT (checked with the time-out) the copy
// command and the rest words (0-15) go by GP0, whole 16-word blocks by
// channel 2 in block mode; v0 = 0. s1 = rectangle, s2 = source, s3 = the
// state block's base, s4 = words, s5 = blocks, s0 = rest.
PSX_GAME_ROUTINE(8002C3EC, 0x23C) {
    PSX_GAME_ENTRY(8002C3EC) {
        PSX_RESUME_AT(8002C418);
        PSX_RESUME_AT(8002C428);
        PSX_RESUME_AT(8002C448);
        PSX_RESUME_AT(8002C450);
        PSX_RESUME_AT(8002C454);
        PSX_RESUME_AT(8002C464);
        PSX_RESUME_AT(8002C484);
        PSX_RESUME_AT(8002C48C);
        PSX_RESUME_AT(8002C490);
        PSX_RESUME_AT(8002C494);
        PSX_RESUME_AT(8002C4C0);
        PSX_RESUME_AT(8002C4C8);
        PSX_RESUME_AT(8002C4F4);
        PSX_RESUME_AT(8002C4F8);
        PSX_RESUME_AT(8002C500);
        PSX_RESUME_AT(8002C508);
        PSX_RESUME_AT(8002C528);
        PSX_RESUME_AT(8002C558);
        PSX_RESUME_AT(8002C55C);
        PSX_RESUME_AT(8002C594);
        PSX_RESUME_AT(8002C598);
        PSX_RESUME_AT(8002C5B4);
        PSX_RESUME_AT(8002C5BC);
        PSX_RESUME_AT(8002C600);
        PSX_RESUME_AT(8002C604);
        PSX_RESUME_DEFAULT(8002C3EC);
    }
    PSX_BLOCK(8002C3EC, 11);
    addiu(ctx, SP, SP, -48);                        // 8002C3EC
    sw(ctx, 0x8002C3F0u, S0, SP, 16);               // 8002C3F0
    sw(ctx, 0x8002C3F4u, S1, SP, 20);               // 8002C3F4
    sw(ctx, 0x8002C3F8u, S2, SP, 24);               // 8002C3F8
    sw(ctx, 0x8002C3FCu, S3, SP, 28);               // 8002C3FC
    sw(ctx, 0x8002C400u, S4, SP, 32);               // 8002C400
    sw(ctx, 0x8002C404u, S5, SP, 36);               // 8002C404
    sw(ctx, 0x8002C408u, RA, SP, 40);               // 8002C408
    move(ctx, S1, A0);                              // 8002C40C
    jal(ctx, 0x8002C410u);                          // 8002C410 arm the time-out
    move(ctx, S2, A1);                              // 8002C414
    PSX_CALL(0x8002D128u);
PSX_LABEL(8002C418):
    PSX_BLOCK(8002C418, 4);
    {
        lh(ctx, A0, S1, 4);                         // 8002C418 w
        lui(ctx, S3, 0x8007);                       // 8002C41C
        const bool t = bltz(ctx, A0);               // 8002C420 negative: 0
        move(ctx, V0, ZERO);                        // 8002C424
        PSX_BRANCH(t, 8002C450, 0x8002C428u);
    }
PSX_LABEL(8002C428):
    PSX_BLOCK(8002C428, 8);
    {
        lh(ctx, V1, S3, 0x42A4);                    // 8002C428 vram_width
        nop(ctx);                                   // 8002C42C
        slt(ctx, AT, V1, A0);                       // 8002C430
        nop(ctx);                                   // 8002C434
        nop(ctx);                                   // 8002C438
        nop(ctx);                                   // 8002C43C
        const bool t = beq(ctx, AT, ZERO);          // 8002C440 it fits: stored as it is
        sh(ctx, 0x8002C444u, A0, S1, 4);            // 8002C444
        PSX_BRANCH(t, 8002C454, 0x8002C448u);
    }
PSX_LABEL(8002C448):
    PSX_BLOCK(8002C448, 2);
    lhu(ctx, V0, S3, 0x42A4);                       // 8002C448 the limit
    nop(ctx);                                       // 8002C44C
PSX_LABEL(8002C450):
    PSX_BLOCK(8002C450, 1);
    sh(ctx, 0x8002C450u, V0, S1, 4);                // 8002C450
PSX_LABEL(8002C454):
    PSX_BLOCK(8002C454, 4);
    {
        lh(ctx, A0, S1, 6);                         // 8002C454 h
        lh(ctx, V1, S3, 0x42A6);                    // 8002C458 vram_height
        const bool t = bltz(ctx, A0);               // 8002C45C
        nop(ctx);                                   // 8002C460
        PSX_BRANCH(t, 8002C48C, 0x8002C464u);
    }
PSX_LABEL(8002C464):
    PSX_BLOCK(8002C464, 8);
    {
        slt(ctx, AT, V1, A0);                       // 8002C464
        nop(ctx);                                   // 8002C468
        nop(ctx);                                   // 8002C46C
        nop(ctx);                                   // 8002C470
        nop(ctx);                                   // 8002C474
        nop(ctx);                                   // 8002C478
        const bool t = beq(ctx, AT, ZERO);          // 8002C47C it fits
        sh(ctx, 0x8002C480u, A0, S1, 6);            // 8002C480
        PSX_BRANCH(t, 8002C494, 0x8002C484u);
    }
PSX_LABEL(8002C484):
    PSX_BLOCK(8002C484, 2);
    j(ctx);                                         // 8002C484
    lhu(ctx, V0, S3, 0x42A6);                       // 8002C488 the limit
    PSX_GOTO(8002C490);
PSX_LABEL(8002C48C):
    PSX_BLOCK(8002C48C, 1);
    move(ctx, V0, ZERO);                            // 8002C48C
PSX_LABEL(8002C490):
    PSX_BLOCK(8002C490, 1);
    sh(ctx, 0x8002C490u, V0, S1, 6);                // 8002C490
PSX_LABEL(8002C494):
    PSX_BLOCK(8002C494, 11);
    {
        lh(ctx, A0, S1, 4);                         // 8002C494
        lh(ctx, A1, S1, 6);                         // 8002C498
        nop(ctx);                                   // 8002C49C
        mult(ctx, A0, A1);                          // 8002C4A0 pixels
        mflo(ctx, V0);                              // 8002C4A4
        addiu(ctx, V0, V0, 1);                      // 8002C4A8
        sra(ctx, S4, V0, 1);                        // 8002C4AC words
        sra(ctx, S5, V0, 5);                        // 8002C4B0 blocks of 16 words
        sll(ctx, A2, S5, 4);                        // 8002C4B4
        const bool t = beq(ctx, S4, ZERO);          // 8002C4B8 no words
        subu(ctx, S0, S4, A2);                      // 8002C4BC rest
        PSX_BRANCH(t, 8002C600, 0x8002C4C0u);
    }
PSX_LABEL(8002C4C0):
    PSX_BLOCK(8002C4C0, 2);
    {
        const bool t = bltz(ctx, S4);               // 8002C4C0
        nop(ctx);                                   // 8002C4C4
        PSX_BRANCH(t, 8002C600, 0x8002C4C8u);
    }
PSX_LABEL(8002C4C8):
    PSX_BLOCK(8002C4C8, 11);
    {
        lw(ctx, V0, S3, 0x43A8);                    // 8002C4C8 gp1_port
        lw(ctx, T0, S1, 0);                         // 8002C4CC position word
        lw(ctx, V0, V0, 0);                         // 8002C4D0 GPUSTAT
        lui(ctx, V1, 0x0400);                       // 8002C4D4
        and_(ctx, V0, V0, V1);                      // 8002C4D8 bit 26
        lw(ctx, T1, S1, 4);                         // 8002C4DC size word
        nop(ctx);                                   // 8002C4E0
        nop(ctx);                                   // 8002C4E4
        nop(ctx);                                   // 8002C4E8
        const bool t = bne(ctx, V0, ZERO);          // 8002C4EC ready at once
        nop(ctx);                                   // 8002C4F0
        PSX_BRANCH(t, 8002C528, 0x8002C4F4u);
    }
PSX_LABEL(8002C4F4):
    PSX_BLOCK(8002C4F4, 1);
    nop(ctx);                                       // 8002C4F4
PSX_LABEL(8002C4F8):
    PSX_BLOCK(8002C4F8, 2);
    jal(ctx, 0x8002C4F8u);                          // 8002C4F8 check the time-out
    nop(ctx);                                       // 8002C4FC
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002C500):
    PSX_BLOCK(8002C500, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002C500 timed out
        nop(ctx);                                   // 8002C504
        PSX_BRANCH(t, 8002C600, 0x8002C508u);
    }
PSX_LABEL(8002C508):
    PSX_BLOCK(8002C508, 8);
    {
        lw(ctx, V0, S3, 0x43A8);                    // 8002C508
        lw(ctx, T0, S1, 0);                         // 8002C50C
        lw(ctx, V0, V0, 0);                         // 8002C510 GPUSTAT
        lui(ctx, V1, 0x0400);                       // 8002C514
        and_(ctx, V0, V0, V1);                      // 8002C518
        lw(ctx, T1, S1, 4);                         // 8002C51C
        const bool t = beq(ctx, V0, ZERO);          // 8002C520 not yet
        nop(ctx);                                   // 8002C524
        PSX_BRANCH(t, 8002C4F8, 0x8002C528u);
    }
PSX_LABEL(8002C528):
    PSX_BLOCK(8002C528, 12);
    {
        lw(ctx, V0, S3, 0x43A8);                    // 8002C528
        lui(ctx, V1, 0x0400);                       // 8002C52C
        sw(ctx, 0x8002C530u, V1, V0, 0);            // 8002C530 GP1 DMA off
        lw(ctx, V0, S3, 0x43A4);                    // 8002C534 gp0_port
        lui(ctx, V1, 0x0100);                       // 8002C538
        sw(ctx, 0x8002C53Cu, V1, V0, 0);            // 8002C53C texture-cache clear
        lui(ctx, V1, 0xA000);                       // 8002C540
        sw(ctx, 0x8002C544u, V1, V0, 0);            // 8002C544 copy to VRAM
        sw(ctx, 0x8002C548u, T0, V0, 0);            // 8002C548 position
        sw(ctx, 0x8002C54Cu, T1, V0, 0);            // 8002C54C size
        const bool t = beq(ctx, S0, ZERO);          // 8002C550 no rest words
        nop(ctx);                                   // 8002C554
        PSX_BRANCH(t, 8002C598, 0x8002C558u);
    }
PSX_LABEL(8002C558):
    PSX_BLOCK(8002C558, 1);
    addiu(ctx, S0, S0, -1);                         // 8002C558 rest - 1 down to -1
PSX_LABEL(8002C55C):
    PSX_BLOCK(8002C55C, 14);
    {
        lw(ctx, A0, S2, 0);                         // 8002C55C
        addiu(ctx, S2, S2, 4);                      // 8002C560
        lw(ctx, V0, S3, 0x43A4);                    // 8002C564 gp0_port
        addiu(ctx, V1, ZERO, -1);                   // 8002C568
        sw(ctx, 0x8002C56Cu, A0, V0, 0);            // 8002C56C one word by the port
        addiu(ctx, S0, S0, -1);                     // 8002C570
        nop(ctx);                                   // 8002C574
        nop(ctx);                                   // 8002C578
        nop(ctx);                                   // 8002C57C
        nop(ctx);                                   // 8002C580
        nop(ctx);                                   // 8002C584
        nop(ctx);                                   // 8002C588
        const bool t = bne(ctx, S0, V1);            // 8002C58C
        nop(ctx);                                   // 8002C590
        PSX_BRANCH(t, 8002C55C, 0x8002C594u);
    }
PSX_LABEL(8002C594):
    PSX_BLOCK(8002C594, 1);
    nop(ctx);                                       // 8002C594
PSX_LABEL(8002C598):
    PSX_BLOCK(8002C598, 7);
    {
        sll(ctx, A1, S5, 16);                       // 8002C598
        ori(ctx, A1, A1, 0x10);                     // 8002C59C blocks of 16 words
        lui(ctx, A2, 0x0100);                       // 8002C5A0
        ori(ctx, A2, A2, 0x201);                    // 8002C5A4 start, block mode, from RAM
        nop(ctx);                                   // 8002C5A8
        const bool t = beq(ctx, S5, ZERO);          // 8002C5AC no blocks: done
        move(ctx, V0, ZERO);                        // 8002C5B0
        PSX_BRANCH(t, 8002C604, 0x8002C5B4u);
    }
PSX_LABEL(8002C5B4):
    PSX_BLOCK(8002C5B4, 2);
    {
        const bool t = bltz(ctx, S5);               // 8002C5B4
        nop(ctx);                                   // 8002C5B8
        PSX_BRANCH(t, 8002C600, 0x8002C5BCu);
    }
PSX_LABEL(8002C5BC):
    PSX_BLOCK(8002C5BC, 17);
    lw(ctx, V0, S3, 0x43A8);                        // 8002C5BC
    lui(ctx, V1, 0x0400);                           // 8002C5C0
    ori(ctx, V1, V1, 2);                            // 8002C5C4
    sw(ctx, 0x8002C5C8u, V1, V0, 0);                // 8002C5C8 GP1 DMA to GP0
    lw(ctx, V0, S3, 0x43AC);                        // 8002C5CC dma2_madr
    nop(ctx);                                       // 8002C5D0
    sw(ctx, 0x8002C5D4u, S2, V0, 0);                // 8002C5D4 after the rest words
    lw(ctx, V0, S3, 0x43B0);                        // 8002C5D8 dma2_bcr
    nop(ctx);                                       // 8002C5DC
    sw(ctx, 0x8002C5E0u, A1, V0, 0);                // 8002C5E0
    lw(ctx, V0, S3, 0x43B4);                        // 8002C5E4 dma2_chcr
    nop(ctx);                                       // 8002C5E8
    sw(ctx, 0x8002C5ECu, A2, V0, 0);                // 8002C5EC started
    nop(ctx);                                       // 8002C5F0
    nop(ctx);                                       // 8002C5F4
    j(ctx);                                         // 8002C5F8
    move(ctx, V0, ZERO);                            // 8002C5FC
    PSX_GOTO(8002C604);
PSX_LABEL(8002C600):
    PSX_BLOCK(8002C600, 1);
    addiu(ctx, V0, ZERO, -1);                       // 8002C600
PSX_LABEL(8002C604):
    PSX_BLOCK(8002C604, 9);
    lw(ctx, RA, SP, 40);                            // 8002C604
    lw(ctx, S5, SP, 36);                            // 8002C608
    lw(ctx, S4, SP, 32);                            // 8002C60C
    lw(ctx, S3, SP, 28);                            // 8002C610
    lw(ctx, S2, SP, 24);                            // 8002C614
    lw(ctx, S1, SP, 20);                            // 8002C618
    lw(ctx, S0, SP, 16);                            // 8002C61C
    const u32 t = jr(ctx, RA);                      // 8002C620
    addiu(ctx, SP, SP, 48);                         // 8002C624
    PSX_JUMP_TO(t);
}

// Image store, VRAM to RAM: a0 = rectangle, a1 = destination. Clamped as
// the load; no words gives -1; after bit 26 the copy command goes by GP0,
// then after bit 27 (both waits checked with the time-out) the rest words
// are read from GPUREAD and whole blocks go by channel 2 to RAM; v0 = 0.
// s1 = rectangle, s2 = destination, s3 = base, s4 = blocks, s0 = rest.
PSX_GAME_ROUTINE(8002C628, 0x280) {
    PSX_GAME_ENTRY(8002C628) {
        PSX_RESUME_AT(8002C650);
        PSX_RESUME_AT(8002C660);
        PSX_RESUME_AT(8002C67C);
        PSX_RESUME_AT(8002C684);
        PSX_RESUME_AT(8002C688);
        PSX_RESUME_AT(8002C698);
        PSX_RESUME_AT(8002C6B8);
        PSX_RESUME_AT(8002C6C0);
        PSX_RESUME_AT(8002C6C4);
        PSX_RESUME_AT(8002C6C8);
        PSX_RESUME_AT(8002C6F4);
        PSX_RESUME_AT(8002C6FC);
        PSX_RESUME_AT(8002C728);
        PSX_RESUME_AT(8002C72C);
        PSX_RESUME_AT(8002C734);
        PSX_RESUME_AT(8002C73C);
        PSX_RESUME_AT(8002C75C);
        PSX_RESUME_AT(8002C7D4);
        PSX_RESUME_AT(8002C7D8);
        PSX_RESUME_AT(8002C7E0);
        PSX_RESUME_AT(8002C7E8);
        PSX_RESUME_AT(8002C808);
        PSX_RESUME_AT(8002C818);
        PSX_RESUME_AT(8002C838);
        PSX_RESUME_AT(8002C840);
        PSX_RESUME_AT(8002C884);
        PSX_RESUME_AT(8002C888);
        PSX_RESUME_DEFAULT(8002C628);
    }
    PSX_BLOCK(8002C628, 10);
    addiu(ctx, SP, SP, -40);                        // 8002C628
    sw(ctx, 0x8002C62Cu, S0, SP, 16);               // 8002C62C
    sw(ctx, 0x8002C630u, S1, SP, 20);               // 8002C630
    sw(ctx, 0x8002C634u, S2, SP, 24);               // 8002C634
    sw(ctx, 0x8002C638u, S3, SP, 28);               // 8002C638
    sw(ctx, 0x8002C63Cu, S4, SP, 32);               // 8002C63C
    sw(ctx, 0x8002C640u, RA, SP, 36);               // 8002C640
    move(ctx, S1, A0);                              // 8002C644
    jal(ctx, 0x8002C648u);                          // 8002C648 arm the time-out
    move(ctx, S2, A1);                              // 8002C64C
    PSX_CALL(0x8002D128u);
PSX_LABEL(8002C650):
    PSX_BLOCK(8002C650, 4);
    {
        lh(ctx, A0, S1, 4);                         // 8002C650 w
        lui(ctx, S3, 0x8007);                       // 8002C654
        const bool t = bltz(ctx, A0);               // 8002C658
        move(ctx, V0, ZERO);                        // 8002C65C
        PSX_BRANCH(t, 8002C684, 0x8002C660u);
    }
PSX_LABEL(8002C660):
    PSX_BLOCK(8002C660, 7);
    {
        lh(ctx, V1, S3, 0x42A4);                    // 8002C660 vram_width
        nop(ctx);                                   // 8002C664
        slt(ctx, AT, V1, A0);                       // 8002C668
        nop(ctx);                                   // 8002C66C
        nop(ctx);                                   // 8002C670
        const bool t = beq(ctx, AT, ZERO);          // 8002C674 it fits
        sh(ctx, 0x8002C678u, A0, S1, 4);            // 8002C678
        PSX_BRANCH(t, 8002C688, 0x8002C67Cu);
    }
PSX_LABEL(8002C67C):
    PSX_BLOCK(8002C67C, 2);
    lhu(ctx, V0, S3, 0x42A4);                       // 8002C67C the limit
    nop(ctx);                                       // 8002C680
PSX_LABEL(8002C684):
    PSX_BLOCK(8002C684, 1);
    sh(ctx, 0x8002C684u, V0, S1, 4);                // 8002C684
PSX_LABEL(8002C688):
    PSX_BLOCK(8002C688, 4);
    {
        lh(ctx, A0, S1, 6);                         // 8002C688 h
        lh(ctx, V1, S3, 0x42A6);                    // 8002C68C vram_height
        const bool t = bltz(ctx, A0);               // 8002C690
        nop(ctx);                                   // 8002C694
        PSX_BRANCH(t, 8002C6C0, 0x8002C698u);
    }
PSX_LABEL(8002C698):
    PSX_BLOCK(8002C698, 8);
    {
        slt(ctx, AT, V1, A0);                       // 8002C698
        nop(ctx);                                   // 8002C69C
        nop(ctx);                                   // 8002C6A0
        nop(ctx);                                   // 8002C6A4
        nop(ctx);                                   // 8002C6A8
        nop(ctx);                                   // 8002C6AC
        const bool t = beq(ctx, AT, ZERO);          // 8002C6B0 it fits
        sh(ctx, 0x8002C6B4u, A0, S1, 6);            // 8002C6B4
        PSX_BRANCH(t, 8002C6C8, 0x8002C6B8u);
    }
PSX_LABEL(8002C6B8):
    PSX_BLOCK(8002C6B8, 2);
    j(ctx);                                         // 8002C6B8
    lhu(ctx, V0, S3, 0x42A6);                       // 8002C6BC the limit
    PSX_GOTO(8002C6C4);
PSX_LABEL(8002C6C0):
    PSX_BLOCK(8002C6C0, 1);
    move(ctx, V0, ZERO);                            // 8002C6C0
PSX_LABEL(8002C6C4):
    PSX_BLOCK(8002C6C4, 1);
    sh(ctx, 0x8002C6C4u, V0, S1, 6);                // 8002C6C4
PSX_LABEL(8002C6C8):
    PSX_BLOCK(8002C6C8, 11);
    {
        lh(ctx, A0, S1, 4);                         // 8002C6C8
        lh(ctx, A1, S1, 6);                         // 8002C6CC
        nop(ctx);                                   // 8002C6D0
        mult(ctx, A0, A1);                          // 8002C6D4 pixels
        mflo(ctx, V0);                              // 8002C6D8
        addiu(ctx, V0, V0, 1);                      // 8002C6DC
        sra(ctx, A2, V0, 1);                        // 8002C6E0 words
        sra(ctx, S4, V0, 5);                        // 8002C6E4 blocks
        sll(ctx, A3, S4, 4);                        // 8002C6E8
        const bool t = beq(ctx, A2, ZERO);          // 8002C6EC no words
        subu(ctx, S0, A2, A3);                      // 8002C6F0 rest
        PSX_BRANCH(t, 8002C884, 0x8002C6F4u);
    }
PSX_LABEL(8002C6F4):
    PSX_BLOCK(8002C6F4, 2);
    {
        const bool t = bltz(ctx, A2);               // 8002C6F4
        nop(ctx);                                   // 8002C6F8
        PSX_BRANCH(t, 8002C884, 0x8002C6FCu);
    }
PSX_LABEL(8002C6FC):
    PSX_BLOCK(8002C6FC, 11);
    {
        lw(ctx, V0, S3, 0x43A8);                    // 8002C6FC gp1_port
        nop(ctx);                                   // 8002C700
        lw(ctx, V0, V0, 0);                         // 8002C704 GPUSTAT
        lui(ctx, V1, 0x0400);                       // 8002C708
        and_(ctx, V0, V0, V1);                      // 8002C70C bit 26
        nop(ctx);                                   // 8002C710
        nop(ctx);                                   // 8002C714
        nop(ctx);                                   // 8002C718
        nop(ctx);                                   // 8002C71C
        const bool t = bne(ctx, V0, ZERO);          // 8002C720 ready at once
        nop(ctx);                                   // 8002C724
        PSX_BRANCH(t, 8002C75C, 0x8002C728u);
    }
PSX_LABEL(8002C728):
    PSX_BLOCK(8002C728, 1);
    nop(ctx);                                       // 8002C728
PSX_LABEL(8002C72C):
    PSX_BLOCK(8002C72C, 2);
    jal(ctx, 0x8002C72Cu);                          // 8002C72C check the time-out
    nop(ctx);                                       // 8002C730
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002C734):
    PSX_BLOCK(8002C734, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002C734 timed out
        nop(ctx);                                   // 8002C738
        PSX_BRANCH(t, 8002C884, 0x8002C73Cu);
    }
PSX_LABEL(8002C73C):
    PSX_BLOCK(8002C73C, 8);
    {
        lw(ctx, V0, S3, 0x43A8);                    // 8002C73C
        nop(ctx);                                   // 8002C740
        lw(ctx, V0, V0, 0);                         // 8002C744
        lui(ctx, V1, 0x0400);                       // 8002C748
        and_(ctx, V0, V0, V1);                      // 8002C74C
        nop(ctx);                                   // 8002C750
        const bool t = beq(ctx, V0, ZERO);          // 8002C754 not yet
        nop(ctx);                                   // 8002C758
        PSX_BRANCH(t, 8002C72C, 0x8002C75Cu);
    }
PSX_LABEL(8002C75C):
    PSX_BLOCK(8002C75C, 30);
    {
        lw(ctx, V0, S3, 0x43A8);                    // 8002C75C
        lui(ctx, V1, 0x0400);                       // 8002C760
        sw(ctx, 0x8002C764u, V1, V0, 0);            // 8002C764 GP1 DMA off
        lw(ctx, V0, S3, 0x43A4);                    // 8002C768 gp0_port
        lui(ctx, V1, 0x0100);                       // 8002C76C
        sw(ctx, 0x8002C770u, V1, V0, 0);            // 8002C770 texture-cache clear
        lw(ctx, V0, S3, 0x43A4);                    // 8002C774
        lui(ctx, V1, 0xC000);                       // 8002C778
        sw(ctx, 0x8002C77Cu, V1, V0, 0);            // 8002C77C copy to the CPU
        lw(ctx, V0, S3, 0x43A4);                    // 8002C780
        lw(ctx, V1, S1, 0);                         // 8002C784
        lw(ctx, A0, S1, 4);                         // 8002C788
        sw(ctx, 0x8002C78Cu, V1, V0, 0);            // 8002C78C position
        lw(ctx, V0, S3, 0x43A4);                    // 8002C790
        nop(ctx);                                   // 8002C794
        sw(ctx, 0x8002C798u, A0, V0, 0);            // 8002C798 size
        lw(ctx, V0, S3, 0x43A8);                    // 8002C79C
        nop(ctx);                                   // 8002C7A0
        lw(ctx, V0, V0, 0);                         // 8002C7A4 GPUSTAT
        lui(ctx, V1, 0x0800);                       // 8002C7A8
        and_(ctx, V0, V0, V1);                      // 8002C7AC bit 27
        nop(ctx);                                   // 8002C7B0
        nop(ctx);                                   // 8002C7B4
        nop(ctx);                                   // 8002C7B8
        nop(ctx);                                   // 8002C7BC
        nop(ctx);                                   // 8002C7C0
        nop(ctx);                                   // 8002C7C4
        nop(ctx);                                   // 8002C7C8
        const bool t = bne(ctx, V0, ZERO);          // 8002C7CC ready at once
        nop(ctx);                                   // 8002C7D0
        PSX_BRANCH(t, 8002C808, 0x8002C7D4u);
    }
PSX_LABEL(8002C7D4):
    PSX_BLOCK(8002C7D4, 1);
    nop(ctx);                                       // 8002C7D4
PSX_LABEL(8002C7D8):
    PSX_BLOCK(8002C7D8, 2);
    jal(ctx, 0x8002C7D8u);                          // 8002C7D8 check the time-out
    nop(ctx);                                       // 8002C7DC
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002C7E0):
    PSX_BLOCK(8002C7E0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002C7E0 timed out
        nop(ctx);                                   // 8002C7E4
        PSX_BRANCH(t, 8002C884, 0x8002C7E8u);
    }
PSX_LABEL(8002C7E8):
    PSX_BLOCK(8002C7E8, 8);
    {
        lw(ctx, V0, S3, 0x43A8);                    // 8002C7E8
        nop(ctx);                                   // 8002C7EC
        lw(ctx, V0, V0, 0);                         // 8002C7F0
        lui(ctx, V1, 0x0800);                       // 8002C7F4
        and_(ctx, V0, V0, V1);                      // 8002C7F8
        nop(ctx);                                   // 8002C7FC
        const bool t = beq(ctx, V0, ZERO);          // 8002C800 not yet
        nop(ctx);                                   // 8002C804
        PSX_BRANCH(t, 8002C7D8, 0x8002C808u);
    }
PSX_LABEL(8002C808):
    PSX_BLOCK(8002C808, 4);
    {
        addiu(ctx, V1, ZERO, -1);                   // 8002C808
        nop(ctx);                                   // 8002C80C
        const bool t = beq(ctx, S0, ZERO);          // 8002C810 no rest words
        addiu(ctx, S0, S0, -1);                     // 8002C814
        PSX_BRANCH(t, 8002C838, 0x8002C818u);
    }
PSX_LABEL(8002C818):
    PSX_BLOCK(8002C818, 8);
    {
        lw(ctx, V0, S3, 0x43A4);                    // 8002C818 gp0_port
        nop(ctx);                                   // 8002C81C
        lw(ctx, A0, V0, 0);                         // 8002C820 GPUREAD
        addiu(ctx, S0, S0, -1);                     // 8002C824
        sw(ctx, 0x8002C828u, A0, S2, 0);            // 8002C828
        addiu(ctx, S2, S2, 4);                      // 8002C82C
        const bool t = bne(ctx, S0, V1);            // 8002C830
        nop(ctx);                                   // 8002C834
        PSX_BRANCH(t, 8002C818, 0x8002C838u);
    }
PSX_LABEL(8002C838):
    PSX_BLOCK(8002C838, 2);
    {
        const bool t = beq(ctx, S4, ZERO);          // 8002C838 no blocks: done
        move(ctx, V0, ZERO);                        // 8002C83C
        PSX_BRANCH(t, 8002C888, 0x8002C840u);
    }
PSX_LABEL(8002C840):
    PSX_BLOCK(8002C840, 17);
    lw(ctx, V0, S3, 0x43A8);                        // 8002C840
    lui(ctx, V1, 0x0400);                           // 8002C844
    ori(ctx, V1, V1, 3);                            // 8002C848
    sw(ctx, 0x8002C84Cu, V1, V0, 0);                // 8002C84C GP1 DMA from GPUREAD
    lw(ctx, V0, S3, 0x43AC);                        // 8002C850 dma2_madr
    sll(ctx, A1, S4, 16);                           // 8002C854
    sw(ctx, 0x8002C858u, S2, V0, 0);                // 8002C858 after the rest words
    ori(ctx, A1, A1, 0x10);                         // 8002C85C
    lw(ctx, V0, S3, 0x43B0);                        // 8002C860 dma2_bcr
    nop(ctx);                                       // 8002C864
    sw(ctx, 0x8002C868u, A1, V0, 0);                // 8002C868
    lw(ctx, V0, S3, 0x43B4);                        // 8002C86C dma2_chcr
    lui(ctx, V1, 0x0100);                           // 8002C870
    ori(ctx, V1, V1, 0x200);                        // 8002C874
    sw(ctx, 0x8002C878u, V1, V0, 0);                // 8002C878 started, block mode, to RAM
    j(ctx);                                         // 8002C87C
    move(ctx, V0, ZERO);                            // 8002C880
    PSX_GOTO(8002C888);
PSX_LABEL(8002C884):
    PSX_BLOCK(8002C884, 1);
    addiu(ctx, V0, ZERO, -1);                       // 8002C884
PSX_LABEL(8002C888):
    PSX_BLOCK(8002C888, 8);
    lw(ctx, RA, SP, 36);                            // 8002C888
    lw(ctx, S4, SP, 32);                            // 8002C88C
    lw(ctx, S3, SP, 28);                            // 8002C890
    lw(ctx, S2, SP, 24);                            // 8002C894
    lw(ctx, S1, SP, 20);                            // 8002C898
    lw(ctx, S0, SP, 16);                            // 8002C89C
    const u32 t = jr(ctx, RA);                      // 8002C8A0
    addiu(ctx, SP, SP, 40);                         // 8002C8A4
    PSX_JUMP_TO(t);
}

// GP1 write: a0 to GP1; v0 = the port's address.
PSX_GAME_ROUTINE(8002C8A8, 0x14) {
    PSX_GAME_ENTRY(8002C8A8) {
        PSX_RESUME_DEFAULT(8002C8A8);
    }
    PSX_BLOCK(8002C8A8, 5);
    lui(ctx, V0, 0x8007);                           // 8002C8A8
    lw(ctx, V0, V0, 0x43A8);                        // 8002C8AC gp1_port
    nop<kLoadWalk>(ctx);                            // 8002C8B0
    const u32 t = jr<kLoadWalk>(ctx, RA);           // 8002C8B4
    sw<kLoadWalk>(ctx, 0x8002C8B8u, A0, V0, 0);     // 8002C8B8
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
    lui<kLoadWalk>(ctx, V1, 0x0400);                // 8002C90C
    ori<kLoadWalk>(ctx, V1, V1, 2);                 // 8002C910
    sw<kLoadWalk>(ctx, 0x8002C914u, V1, V0, 0);     // 8002C914 DMA direction to GP0
    lw(ctx, V0, A1, 0x43AC);                        // 8002C918 dma2_madr
    nop<kLoadWalk>(ctx);                            // 8002C91C
    sw<kLoadWalk>(ctx, 0x8002C920u, A0, V0, 0);     // 8002C920 the list
    lw(ctx, V0, A1, 0x43B0);                        // 8002C924 dma2_bcr
    nop<kLoadWalk>(ctx);                            // 8002C928
    sw<kLoadWalk>(ctx, 0x8002C92Cu, ZERO, V0, 0);   // 8002C92C
    lw(ctx, V0, A1, 0x43B4);                        // 8002C930 dma2_chcr
    lui<kLoadWalk>(ctx, V1, 0x0100);                // 8002C934
    ori<kLoadWalk>(ctx, V1, V1, 0x401);             // 8002C938
    nop<kLoadWalk>(ctx);                            // 8002C93C
    nop<kLoadWalk>(ctx);                            // 8002C940
    const u32 t = jr<kLoadWalk>(ctx, RA);           // 8002C944
    sw<kLoadWalk>(ctx, 0x8002C948u, V1, V0, 0);     // 8002C948 started, linked-list mode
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
