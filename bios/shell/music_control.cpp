// The shell's music control: start (root counter 1 counting horizontal
// blanks, the intro module loaded), the pacing that runs one sequencer tick
// whenever the counter reaches the next deadline and holds row 59 at every
// position but 0, the stop, and the four position requests of the intro.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Music start: root counter 1 to horizontal blanks (its mode saved), the
// intro module loaded, the first tick due one interval from now. A 24-byte
// frame keeps s0 and ra at 16 and 20.
PSX_BIOS_ROUTINE(1FC0CC40, 0x58) {
    PSX_BIOS_ENTRY(1FC0CC40) {
        PSX_RESUME_AT(BFC0CC70);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CC40, 12);
    addiu(ctx, SP, SP, -24);            // 80032740
    bios_sw(ctx, 0x80032744u, S0, SP, 16); // 80032744
    bios_sw(ctx, 0x80032748u, RA, SP, 20); // 80032748
    lui(ctx, S0, 0xBF80);               // 8003274C
    lhu(ctx, V0, S0, 0x1114);           // 80032750
    lui(ctx, V1, 0x8004);               // 80032754
    sh(ctx, 0x80032758u, V0, V1, 0x4E84); // 80032758
    ori(ctx, V0, ZERO, 0x0100);         // 8003275C
    sh(ctx, 0x80032760u, V0, S0, 0x1114); // 80032760
    lui(ctx, A0, 0x8003);               // 80032764
    jal(ctx, 0x80032768u);                  // 80032768
    ori(ctx, A0, A0, 0x3B6C);       // 8003276C
    PSX_CALL(0x80033384u);
PSX_LABEL(BFC0CC70):
    SHELL_BLOCK(BFC0CC70, 10);
    lhu(ctx, V0, S0, 0x1110);           // 80032770
    lui(ctx, V1, 0x8004);               // 80032774
    bios_lw(ctx, 0x80032778u, V1, V1, 0x3D44); // 80032778
    addu(ctx, V0, V0, V1);              // 8003277C
    lui(ctx, V1, 0x8004);               // 80032780
    sh(ctx, 0x80032784u, V0, V1, 0x4E86); // 80032784
    bios_lw(ctx, 0x80032788u, RA, SP, 20); // 80032788
    bios_lw(ctx, 0x8003278Cu, S0, SP, 16); // 8003278C
    {
        const u32 t = jr(ctx, RA);          // 80032790
        addiu(ctx, SP, SP, 24);         // 80032794
        PSX_JUMP_TO(t);
    }
}

// Music pacing: when root counter 1 has reached music_next_tick (the signed
// 16-bit difference is not above 0), one sequencer tick; the deadline moves
// on by one interval from itself; at any position but 0 a row of 60 is held
// at 59. A 24-byte frame keeps s0 and ra at 16 and 20.
PSX_BIOS_ROUTINE(1FC0CC98, 0xDC) {
    PSX_BIOS_ENTRY(1FC0CC98) {
        PSX_RESUME_AT(BFC0CCC8);
        PSX_RESUME_AT(BFC0CCD0);
        PSX_RESUME_AT(BFC0CCEC);
        PSX_RESUME_AT(BFC0CCF8);
        PSX_RESUME_AT(BFC0CCFC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CC98, 12);
    addiu(ctx, SP, SP, -24);            // 80032798
    bios_sw(ctx, 0x8003279Cu, S0, SP, 16); // 8003279C
    bios_sw(ctx, 0x800327A0u, RA, SP, 20); // 800327A0
    lui(ctx, V1, 0xBF80);               // 800327A4
    lhu(ctx, V0, V1, 0x1110);           // 800327A8
    lui(ctx, S0, 0x8004);               // 800327AC
    lhu(ctx, V1, S0, 0x4E86);           // 800327B0
    subu(ctx, V0, V1, V0);              // 800327B4
    sll(ctx, V0, V0, 16);               // 800327B8
    sra(ctx, V0, V0, 16);               // 800327BC
    {
        const bool t = bgtz(ctx, V0);                  // 800327C0
        nop(ctx);                       // 800327C4
        SHELL_BRANCH(t, BFC0CCFC, BFC0CCC8);
    }
PSX_LABEL(BFC0CCC8):
    SHELL_BLOCK(BFC0CCC8, 2);
    jal(ctx, 0x800327C8u);                  // 800327C8
    nop(ctx);                       // 800327CC
    PSX_CALL(0x800333C4u);
PSX_LABEL(BFC0CCD0):
    SHELL_BLOCK(BFC0CCD0, 7);
    lhu(ctx, V0, S0, 0x4E86);           // 800327D0
    bios_lw(ctx, 0x800327D4u, V1, S0, 0x3D44); // 800327D4
    addu(ctx, V0, V0, V1);              // 800327D8
    sh(ctx, 0x800327DCu, V0, S0, 0x4E86); // 800327DC
    bios_lw(ctx, 0x800327E0u, V0, S0, 0x3D80); // 800327E0
    {
        const bool t = beq(ctx, V0, ZERO);             // 800327E4
        bios_lw(ctx, 0x800327E8u, V0, S0, 0x3D78); // 800327E8
        SHELL_BRANCH(t, BFC0CCFC, BFC0CCEC);
    }
PSX_LABEL(BFC0CCEC):
    SHELL_BLOCK(BFC0CCEC, 3);
    ori(ctx, V1, ZERO, 60);             // 800327EC
    {
        const bool t = bne(ctx, V0, V1);               // 800327F0
        ori(ctx, V0, ZERO, 59);         // 800327F4
        SHELL_BRANCH(t, BFC0CCFC, BFC0CCF8);
    }
PSX_LABEL(BFC0CCF8):
    SHELL_BLOCK(BFC0CCF8, 1);
    bios_sw(ctx, 0x800327F8u, V0, S0, 0x3D78); // 800327F8
    SHELL_GOTO(BFC0CCFC);
PSX_LABEL(BFC0CCFC):
    SHELL_BLOCK(BFC0CCFC, 4);
    bios_lw(ctx, 0x800327FCu, RA, SP, 20); // 800327FC
    bios_lw(ctx, 0x80032800u, S0, SP, 16); // 80032800
    {
        const u32 t = jr(ctx, RA);          // 80032804
        addiu(ctx, SP, SP, 24);         // 80032808
        PSX_JUMP_TO(t);
    }
}

// Music stop: root counter 1's mode put back, then the SPU music stop (which
// returns to the caller).
PSX_BIOS_ROUTINE(1FC0CD74, 0x18) {
    PSX_BIOS_ENTRY(1FC0CD74) {
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CD74, 5);
    lui(ctx, V1, 0x8004);               // 80032874
    lhu(ctx, V0, V1, 0x4E84);           // 80032878
    lui(ctx, V1, 0xBF80);               // 8003287C
    j(ctx);                              // 80032880
    sh(ctx, 0x80032884u, V0, V1, 0x1114); // 80032884
    PSX_JUMP_TO(0x8003338Cu);
}

// Position request A: with music_sync_flag set, past position 0 and past row
// 30 of position 1, a jump to position 2.
PSX_BIOS_ROUTINE(1FC0CD8C, 0x60) {
    PSX_BIOS_ENTRY(1FC0CD8C) {
        PSX_RESUME_AT(BFC0CD9C);
        PSX_RESUME_AT(BFC0CDA4);
        PSX_RESUME_AT(BFC0CDAC);
        PSX_RESUME_AT(BFC0CDB8);
        PSX_RESUME_AT(BFC0CDC8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CD8C, 4);
    lui(ctx, V1, 0x8004);               // 8003288C
    bios_lw(ctx, 0x80032890u, V0, V1, 0x3D3C); // 80032890
    {
        const bool t = beq(ctx, V0, ZERO);             // 80032894
        bios_lw(ctx, 0x80032898u, V0, V1, 0x3D80); // 80032898
        SHELL_BRANCH(t, BFC0CDC8, BFC0CD9C);
    }
PSX_LABEL(BFC0CD9C):
    SHELL_BLOCK(BFC0CD9C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);             // 8003289C
        addiu(ctx, V0, V0, -1);         // 800328A0
        SHELL_BRANCH(t, BFC0CDC8, BFC0CDA4);
    }
PSX_LABEL(BFC0CDA4):
    SHELL_BLOCK(BFC0CDA4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);             // 800328A4
        bios_lw(ctx, 0x800328A8u, V0, V1, 0x3D78); // 800328A8
        SHELL_BRANCH(t, BFC0CDB8, BFC0CDAC);
    }
PSX_LABEL(BFC0CDAC):
    SHELL_BLOCK(BFC0CDAC, 3);
    sltiu(ctx, V0, V0, 31);             // 800328AC
    {
        const bool t = bne(ctx, V0, ZERO);             // 800328B0
        nop(ctx);                       // 800328B4
        SHELL_BRANCH(t, BFC0CDC8, BFC0CDB8);
    }
PSX_LABEL(BFC0CDB8):
    SHELL_BLOCK(BFC0CDB8, 4);
    ori(ctx, V0, ZERO, 1);              // 800328B8
    bios_sw(ctx, 0x800328BCu, V0, V1, 0x3D5C); // 800328BC
    ori(ctx, V0, ZERO, 2);              // 800328C0
    bios_sw(ctx, 0x800328C4u, V0, V1, 0x3D58); // 800328C4
    SHELL_GOTO(BFC0CDC8);
PSX_LABEL(BFC0CDC8):
    SHELL_BLOCK(BFC0CDC8, 2);
    {
        const u32 t = jr(ctx, RA);          // 800328C8
        nop(ctx);                       // 800328CC
        PSX_JUMP_TO(t);
    }
}

// Position request B: with music_sync_flag clear, the flag set and a jump to
// position 2.
PSX_BIOS_ROUTINE(1FC0CDEC, 0x34) {
    PSX_BIOS_ENTRY(1FC0CDEC) {
        PSX_RESUME_AT(BFC0CDFC);
        PSX_RESUME_AT(BFC0CE10);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CDEC, 4);
    lui(ctx, V1, 0x8004);               // 800328EC
    bios_lw(ctx, 0x800328F0u, V0, V1, 0x3D3C); // 800328F0
    {
        const bool t = bne(ctx, V0, ZERO);             // 800328F4
        nop(ctx);                       // 800328F8
        SHELL_BRANCH(t, BFC0CE10, BFC0CDFC);
    }
PSX_LABEL(BFC0CDFC):
    SHELL_BLOCK(BFC0CDFC, 5);
    ori(ctx, V0, ZERO, 1);              // 800328FC
    bios_sw(ctx, 0x80032900u, V0, V1, 0x3D3C); // 80032900
    bios_sw(ctx, 0x80032904u, V0, V1, 0x3D5C); // 80032904
    ori(ctx, V0, ZERO, 2);              // 80032908
    bios_sw(ctx, 0x8003290Cu, V0, V1, 0x3D58); // 8003290C
    SHELL_GOTO(BFC0CE10);
PSX_LABEL(BFC0CE10):
    SHELL_BLOCK(BFC0CE10, 2);
    {
        const u32 t = jr(ctx, RA);          // 80032910
        nop(ctx);                       // 80032914
        PSX_JUMP_TO(t);
    }
}

// Position request C: music_sync_flag cleared; past position 0 and past row
// 30 of position 1, a jump to position 3.
PSX_BIOS_ROUTINE(1FC0CE20, 0x58) {
    PSX_BIOS_ENTRY(1FC0CE20) {
        PSX_RESUME_AT(BFC0CE34);
        PSX_RESUME_AT(BFC0CE3C);
        PSX_RESUME_AT(BFC0CE48);
        PSX_RESUME_AT(BFC0CE58);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CE20, 5);
    lui(ctx, V1, 0x8004);               // 80032920
    bios_sw(ctx, 0x80032924u, ZERO, V1, 0x3D3C); // 80032924
    bios_lw(ctx, 0x80032928u, V0, V1, 0x3D80); // 80032928
    {
        const bool t = beq(ctx, V0, ZERO);             // 8003292C
        addiu(ctx, V0, V0, -1);         // 80032930
        SHELL_BRANCH(t, BFC0CE58, BFC0CE34);
    }
PSX_LABEL(BFC0CE34):
    SHELL_BLOCK(BFC0CE34, 2);
    {
        const bool t = bne(ctx, V0, ZERO);             // 80032934
        bios_lw(ctx, 0x80032938u, V0, V1, 0x3D78); // 80032938
        SHELL_BRANCH(t, BFC0CE48, BFC0CE3C);
    }
PSX_LABEL(BFC0CE3C):
    SHELL_BLOCK(BFC0CE3C, 3);
    sltiu(ctx, V0, V0, 31);             // 8003293C
    {
        const bool t = bne(ctx, V0, ZERO);             // 80032940
        nop(ctx);                       // 80032944
        SHELL_BRANCH(t, BFC0CE58, BFC0CE48);
    }
PSX_LABEL(BFC0CE48):
    SHELL_BLOCK(BFC0CE48, 4);
    ori(ctx, V0, ZERO, 1);              // 80032948
    bios_sw(ctx, 0x8003294Cu, V0, V1, 0x3D5C); // 8003294C
    ori(ctx, V0, ZERO, 3);              // 80032950
    bios_sw(ctx, 0x80032954u, V0, V1, 0x3D58); // 80032954
    SHELL_GOTO(BFC0CE58);
PSX_LABEL(BFC0CE58):
    SHELL_BLOCK(BFC0CE58, 2);
    {
        const u32 t = jr(ctx, RA);          // 80032958
        nop(ctx);                       // 8003295C
        PSX_JUMP_TO(t);
    }
}

// Position request D: music_sync_flag cleared, a jump to position 4.
PSX_BIOS_ROUTINE(1FC0CE78, 0x24) {
    PSX_BIOS_ENTRY(1FC0CE78) {
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CE78, 7);
    lui(ctx, V1, 0x8004);               // 80032978
    bios_sw(ctx, 0x8003297Cu, ZERO, V1, 0x3D3C); // 8003297C
    ori(ctx, V0, ZERO, 1);              // 80032980
    bios_sw(ctx, 0x80032984u, V0, V1, 0x3D5C); // 80032984
    ori(ctx, V0, ZERO, 4);              // 80032988
    {
        const u32 t = jr(ctx, RA);          // 8003298C
        bios_sw(ctx, 0x80032990u, V0, V1, 0x3D58); // 80032990
        PSX_JUMP_TO(t);
    }
}

