// The shell's SPU layer: reset, voice silence, voice volume under the music
// master volume, the idle wait, the sample upload by DMA channel 4 (always to
// SPU RAM 0x1010) and the music stop. SPU registers are halfwords, the DMA
// registers, DPCR and the SPU bus register words; all through 0x1F80xxxx.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// SPU reset: channel 4 enabled in DPCR, main volume 0x3800, everything keyed
// off, modulation, noise, reverb, CD and external input off, SPUCNT 0x8000
// (on, muted). Uses v0, v1, a0.
PSX_BIOS_ROUTINE(1FC0CE9C, 0x78) {
    PSX_BIOS_ENTRY(1FC0CE9C) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0CE9C, 29);
    lui(ctx, V1, 0x1F80);                       // 8003299C
    lw(ctx, V0, V1, 0x10F0);                    // 800329A0 DPCR
    lui(ctx, A0, 0x000B);                       // 800329A4
    or_(ctx, V0, V0, A0);                       // 800329A8
    sw(ctx, 0x800329ACu, V0, V1, 0x10F0);       // 800329AC
    ori(ctx, V0, ZERO, 0x3800);                 // 800329B0
    sh(ctx, 0x800329B4u, V0, V1, 0x1D80);       // 800329B4 main volume left
    sh(ctx, 0x800329B8u, V0, V1, 0x1D82);       // 800329B8 main volume right
    sh(ctx, 0x800329BCu, ZERO, V1, 0x1DAA);     // 800329BC SPUCNT
    sh(ctx, 0x800329C0u, ZERO, V1, 0x1D88);     // 800329C0 KON
    sh(ctx, 0x800329C4u, ZERO, V1, 0x1D8A);     // 800329C4
    ori(ctx, V0, ZERO, 0xFFFF);                 // 800329C8
    sh(ctx, 0x800329CCu, V0, V1, 0x1D8C);       // 800329CC KOFF
    sh(ctx, 0x800329D0u, V0, V1, 0x1D8E);       // 800329D0
    ori(ctx, V0, ZERO, 0x0004);                 // 800329D4
    sh(ctx, 0x800329D8u, V0, V1, 0x1DAC);       // 800329D8 transfer control
    sh(ctx, 0x800329DCu, ZERO, V1, 0x1DB0);     // 800329DC CD volume
    sh(ctx, 0x800329E0u, ZERO, V1, 0x1DB2);     // 800329E0
    sh(ctx, 0x800329E4u, ZERO, V1, 0x1D90);     // 800329E4 PMON
    sh(ctx, 0x800329E8u, ZERO, V1, 0x1D92);     // 800329E8
    sh(ctx, 0x800329ECu, ZERO, V1, 0x1D94);     // 800329EC NON
    sh(ctx, 0x800329F0u, ZERO, V1, 0x1D96);     // 800329F0
    sh(ctx, 0x800329F4u, ZERO, V1, 0x1D98);     // 800329F4 EON
    sh(ctx, 0x800329F8u, ZERO, V1, 0x1D9A);     // 800329F8
    sh(ctx, 0x800329FCu, ZERO, V1, 0x1DB4);     // 800329FC external volume
    sh(ctx, 0x80032A00u, ZERO, V1, 0x1DB6);     // 80032A00
    ori(ctx, V0, ZERO, 0x8000);                 // 80032A04
    {
        const u32 t = jr(ctx, RA);              // 80032A08
        sh(ctx, 0x80032A0Cu, V0, V1, 0x1DAA);   // 80032A0C SPUCNT: on, muted
        PSX_JUMP_TO(t);
    }
}

// Voice silence: a0 = voice. Volumes, pitch, start 0, ADSR sustain level 15,
// current volume and repeat address 0, the ADSR high half last. Uses v0, a0.
PSX_BIOS_ROUTINE(1FC0CF14, 0x3C) {
    PSX_BIOS_ENTRY(1FC0CF14) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0CF14, 13);
    sll(ctx, V0, A0, 4);                        // 80032A14
    lui(ctx, A0, 0x1F80);                       // 80032A18
    addu(ctx, A0, A0, V0);                      // 80032A1C voice base - 0x1C00
    sh(ctx, 0x80032A20u, ZERO, A0, 0x1C00);     // 80032A20 volume left
    sh(ctx, 0x80032A24u, ZERO, A0, 0x1C02);     // 80032A24 volume right
    sh(ctx, 0x80032A28u, ZERO, A0, 0x1C04);     // 80032A28 pitch
    sh(ctx, 0x80032A2Cu, ZERO, A0, 0x1C06);     // 80032A2C start address
    ori(ctx, V0, ZERO, 0x000F);                 // 80032A30
    sh(ctx, 0x80032A34u, V0, A0, 0x1C08);       // 80032A34 ADSR low half
    sh(ctx, 0x80032A38u, ZERO, A0, 0x1C0C);     // 80032A38 current ADSR volume
    sh(ctx, 0x80032A3Cu, ZERO, A0, 0x1C0E);     // 80032A3C repeat address
    {
        const u32 t = jr(ctx, RA);              // 80032A40
        sh(ctx, 0x80032A44u, ZERO, A0, 0x1C0A); // 80032A44 ADSR high half
        PSX_JUMP_TO(t);
    }
}

// Voice volume: a0 = voice, a1 = left, a2 = right level. Each register gets
// the low 16 bits of (music_master_volume x level) >> 16 (logical shift).
// Uses v0, v1, a0, HI and LO.
PSX_BIOS_ROUTINE(1FC0CF50, 0x40) {
    PSX_BIOS_ENTRY(1FC0CF50) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0CF50, 14);
    lui(ctx, V0, 0x8004);                       // 80032A50
    bios_lw(ctx, 0x80032A54u, V0, V0, 0x3D40);  // 80032A54 music_master_volume
    sll(ctx, A0, A0, 4);                        // 80032A58
    lui(ctx, V1, 0x1F80);                       // 80032A5C
    addu(ctx, A0, A0, V1);                      // 80032A60
    mult(ctx, V0, A1);                          // 80032A64
    mflo(ctx, V1);                              // 80032A68
    srl(ctx, V1, V1, 16);                       // 80032A6C
    sh(ctx, 0x80032A70u, V1, A0, 0x1C00);       // 80032A70 left
    mult(ctx, V0, A2);                          // 80032A74
    mflo(ctx, V1);                              // 80032A78
    srl(ctx, V1, V1, 16);                       // 80032A7C
    {
        const u32 t = jr(ctx, RA);              // 80032A80
        sh(ctx, 0x80032A84u, V1, A0, 0x1C02);   // 80032A84 right
        PSX_JUMP_TO(t);
    }
}

// Idle wait: a delay of 2045 steps, then SPUSTAT bits 0-10; again until they
// read 0. Uses v0, v1 only (the row pass keeps a1 and t1 across it).
PSX_BIOS_ROUTINE(1FC0CF90, 0x30) {
    PSX_BIOS_ENTRY(1FC0CF90) {
        PSX_RESUME_AT(BFC0CF94);
        PSX_RESUME_AT(BFC0CFA0);
        PSX_RESUME_AT(BFC0CFB8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CF90, 1);
    ori(ctx, V1, ZERO, 2045);                   // 80032A90
    SHELL_GOTO(BFC0CF94);
PSX_LABEL(BFC0CF94):
    SHELL_BLOCK(BFC0CF94, 3);
    addiu(ctx, V1, V1, -1);                     // 80032A94
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032A98
        nop(ctx);                               // 80032A9C
        SHELL_BRANCH(t, BFC0CF94, BFC0CFA0);
    }
PSX_LABEL(BFC0CFA0):
    SHELL_BLOCK(BFC0CFA0, 6);
    lui(ctx, V0, 0x1F80);                       // 80032AA0
    lhu(ctx, V0, V0, 0x1DAE);                   // 80032AA4 SPUSTAT
    nop(ctx);                                   // 80032AA8
    andi(ctx, V0, V0, 0x07FF);                  // 80032AAC
    {
        const bool t = bne(ctx, V0, ZERO);      // 80032AB0
        ori(ctx, V1, ZERO, 2045);               // 80032AB4 the delay again
        SHELL_BRANCH(t, BFC0CF94, BFC0CFB8);
    }
PSX_LABEL(BFC0CFB8):
    SHELL_BLOCK(BFC0CFB8, 2);
    {
        const u32 t = jr(ctx, RA);              // 80032AB8
        nop(ctx);                               // 80032ABC
        PSX_JUMP_TO(t);
    }
}

// Sample upload: a0 = source in guest RAM, a1 = bytes. Whole 64-byte blocks
// (a partial one counts whole) by DMA channel 4 to SPU RAM 0x1010; SPUCNT is
// left in transfer mode 2. Uses v0, v1, a0, a1, a2.
PSX_BIOS_ROUTINE(1FC0D588, 0x9C) {
    PSX_BIOS_ENTRY(1FC0D588) {
        PSX_RESUME_AT(BFC0D598);
        PSX_RESUME_AT(BFC0D59C);
        PSX_RESUME_AT(BFC0D5B8);
        PSX_RESUME_AT(BFC0D5D0);
        PSX_RESUME_AT(BFC0D600);
        PSX_RESUME_AT(BFC0D614);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D588, 4);
    srl(ctx, V1, A1, 6);                        // 80033088 whole blocks
    andi(ctx, V0, A1, 0x3F);                    // 8003308C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80033090
        lui(ctx, V0, 0x1F80);                   // 80033094
        SHELL_BRANCH(t, BFC0D59C, BFC0D598);
    }
PSX_LABEL(BFC0D598):
    SHELL_BLOCK(BFC0D598, 1);
    addiu(ctx, V1, V1, 1);                      // 80033098 the partial block
    SHELL_GOTO(BFC0D59C);
PSX_LABEL(BFC0D59C):
    SHELL_BLOCK(BFC0D59C, 7);
    ori(ctx, A1, ZERO, 0x0202);                 // 8003309C
    sh(ctx, 0x800330A0u, A1, V0, 0x1DA6);       // 800330A0 transfer address
    lhu(ctx, A1, V0, 0x1DAA);                   // 800330A4 SPUCNT
    nop(ctx);                                   // 800330A8
    andi(ctx, A1, A1, 0xFFCF);                  // 800330AC
    ori(ctx, A1, A1, 0x0020);                   // 800330B0 DMA write
    sh(ctx, 0x800330B4u, A1, V0, 0x1DAA);       // 800330B4
    SHELL_GOTO(BFC0D5B8);
PSX_LABEL(BFC0D5B8):
    SHELL_BLOCK(BFC0D5B8, 6);
    lhu(ctx, A1, V0, 0x1DAA);                   // 800330B8
    nop(ctx);                                   // 800330BC
    andi(ctx, A1, A1, 0x0030);                  // 800330C0
    xori(ctx, A1, A1, 0x0020);                  // 800330C4
    {
        const bool t = bne(ctx, A1, ZERO);      // 800330C8 until the mode reads back
        nop(ctx);                               // 800330CC
        SHELL_BRANCH(t, BFC0D5B8, BFC0D5D0);
    }
PSX_LABEL(BFC0D5D0):
    SHELL_BLOCK(BFC0D5D0, 12);
    lw(ctx, A1, V0, 0x1014);                    // 800330D0 SPU bus configuration
    lui(ctx, A2, 0xF0FF);                       // 800330D4
    ori(ctx, A2, A2, 0xFFFF);                   // 800330D8
    and_(ctx, A1, A1, A2);                      // 800330DC
    sw(ctx, 0x800330E0u, A1, V0, 0x1014);       // 800330E0
    sw(ctx, 0x800330E4u, A0, V0, 0x10C0);       // 800330E4 MADR
    sll(ctx, V1, V1, 16);                       // 800330E8
    ori(ctx, V1, V1, 0x0010);                   // 800330EC
    sw(ctx, 0x800330F0u, V1, V0, 0x10C4);       // 800330F0 BCR: blocks of 16 words
    lui(ctx, A1, 0x0100);                       // 800330F4
    ori(ctx, A1, A1, 0x0201);                   // 800330F8
    sw(ctx, 0x800330FCu, A1, V0, 0x10C8);       // 800330FC CHCR: start
    SHELL_GOTO(BFC0D600);
PSX_LABEL(BFC0D600):
    SHELL_BLOCK(BFC0D600, 5);
    lw(ctx, A1, V0, 0x10C8);                    // 80033100
    lui(ctx, A2, 0x0100);                       // 80033104
    and_(ctx, A1, A1, A2);                      // 80033108
    {
        const bool t = bne(ctx, A1, ZERO);      // 8003310C until the channel is done
        nop(ctx);                               // 80033110
        SHELL_BRANCH(t, BFC0D600, BFC0D614);
    }
PSX_LABEL(BFC0D614):
    SHELL_BLOCK(BFC0D614, 2);
    {
        const u32 t = jr(ctx, RA);              // 80033114
        nop(ctx);                               // 80033118
        PSX_JUMP_TO(t);
    }
}

// Music stop: SPU reset, then voices 0..23 silenced. A 24-byte frame keeps ra
// at 20. Uses v0, v1, a0, a1.
PSX_BIOS_ROUTINE(1FC0D88C, 0x38) {
    PSX_BIOS_ENTRY(1FC0D88C) {
        PSX_RESUME_AT(BFC0D89C);
        PSX_RESUME_AT(BFC0D8A4);
        PSX_RESUME_AT(BFC0D8B4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D88C, 4);
    addiu(ctx, SP, SP, -24);                    // 8003338C
    bios_sw(ctx, 0x80033390u, RA, SP, 20);      // 80033390
    jal(ctx, 0x80033394u);                      // 80033394 SPU reset
    move(ctx, A1, ZERO);                        // 80033398 voice 0
    PSX_CALL(0x8003299Cu);
PSX_LABEL(BFC0D89C):
    SHELL_BLOCK(BFC0D89C, 2);
    jal(ctx, 0x8003339Cu);                      // 8003339C voice silence
    move(ctx, A0, A1);                          // 800333A0
    PSX_CALL(0x80032A14u);
PSX_LABEL(BFC0D8A4):
    SHELL_BLOCK(BFC0D8A4, 4);
    addiu(ctx, A1, A1, 1);                      // 800333A4
    slti(ctx, V0, A1, 24);                      // 800333A8
    {
        const bool t = bne(ctx, V0, ZERO);      // 800333AC
        nop(ctx);                               // 800333B0
        SHELL_BRANCH(t, BFC0D89C, BFC0D8B4);
    }
PSX_LABEL(BFC0D8B4):
    SHELL_BLOCK(BFC0D8B4, 4);
    bios_lw(ctx, 0x800333B4u, RA, SP, 20);      // 800333B4
    nop(ctx);                                   // 800333B8
    {
        const u32 t = jr(ctx, RA);              // 800333BC
        addiu(ctx, SP, SP, 24);                 // 800333C0
        PSX_JUMP_TO(t);
    }
}
