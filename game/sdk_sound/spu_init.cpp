// SPU initialisation and the manual write: DMA channel 4 enabled, the SPU
// off, silenced, waited for and given the library's address conventions;
// in mode 0 every voice reset against the 16-byte initial sample block that
// the manual write pushes through the transfer FIFO. Every hardware wait is
// bounded at 3841 status reads and ends in the time-out text.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// SPU initialisation, a0 = mode (0: full, with the voice reset); v0 = 0.
PSX_GAME_ROUTINE(80033B08, 0x188) {
    PSX_GAME_ENTRY(80033B08) {
        PSX_RESUME_AT(80033B64);
        PSX_RESUME_AT(80033B8C);
        PSX_RESUME_AT(80033B94);
        PSX_RESUME_AT(80033BA0);
        PSX_RESUME_AT(80033B80);
        PSX_RESUME_AT(80033BB0);
        PSX_RESUME_AT(80033C2C);
        PSX_RESUME_AT(80033C40);
        PSX_RESUME_AT(80033C5C);
        PSX_RESUME_DEFAULT(80033B08);
    }
    PSX_BLOCK(80033B08, 23);
    addiu(ctx, SP, SP, -0x20);                      // 80033B08
    sw(ctx, 0x80033B0Cu, S0, SP, 0x10);             // 80033B0C
    move(ctx, S0, A0);                              // 80033B10 mode
    sw(ctx, 0x80033B14u, S1, SP, 0x14);             // 80033B14
    sw(ctx, 0x80033B18u, RA, SP, 0x18);             // 80033B18
    lui(ctx, V0, hi(kDpcrPtr));                     // 80033B1C
    lw(ctx, V0, V0, lo(kDpcrPtr));                  // 80033B20
    lui(ctx, V1, 0xB);                              // 80033B24 channel 4: priority 3, enable
    lw(ctx, A0, V0, 0);                             // 80033B28
    nop(ctx);                                       // 80033B2C
    or_(ctx, A0, A0, V1);                           // 80033B30
    sw(ctx, 0x80033B34u, A0, V0, 0);                // 80033B34
    lui(ctx, AT, hi(kTransferMethod));              // 80033B38
    sw(ctx, 0x80033B3Cu, ZERO, AT, lo(kTransferMethod));  // 80033B3C
    sw(ctx, 0x80033B40u, ZERO, AT, lo(kUnusedCF0));  // 80033B40
    sh(ctx, 0x80033B44u, ZERO, AT, lo(kTransferAddr));  // 80033B44
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80033B48
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80033B4C
    nop(ctx);                                       // 80033B50
    sh(ctx, 0x80033B54u, ZERO, V0, 0x180);          // 80033B54 main volume
    sh(ctx, 0x80033B58u, ZERO, V0, 0x182);          // 80033B58
    jal(ctx, 0x80033B5Cu);                          // 80033B5C
    sh(ctx, 0x80033B60u, ZERO, V0, 0x1AA);          // 80033B60 SPU off, muted, transfers stopped
    PSX_CALL(kDelay);
PSX_LABEL(80033B64):
    PSX_BLOCK(80033B64, 7);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80033B64
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80033B68
    nop(ctx);                                       // 80033B6C
    sh(ctx, 0x80033B70u, ZERO, V0, 0x180);          // 80033B70
    sh(ctx, 0x80033B74u, ZERO, V0, 0x182);          // 80033B74
    lhu(ctx, V1, V0, 0x1AE);                        // 80033B78 status
    addiu(ctx, S1, ZERO, 1);                        // 80033B7C reads so far
PSX_LABEL(80033B80):
    PSX_BLOCK(80033B80, 3);
    andi(ctx, V1, V1, 0x7FF);                       // 80033B80
    {
        const bool t = beq(ctx, V1, ZERO);          // 80033B84 idle
        slti(ctx, AT, S1, 0xF01);                   // 80033B88
        PSX_BRANCH(t, 80033BB0, 0x80033B8Cu);
    }
PSX_LABEL(80033B8C):
    PSX_BLOCK(80033B8C, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 80033B8C bound reached
        nop(ctx);                                   // 80033B90
        PSX_BRANCH(t, 80033BA0, 0x80033B94u);
    }
PSX_LABEL(80033B94):
    PSX_BLOCK(80033B94, 3);
    lhu(ctx, V1, V0, 0x1AE);                        // 80033B94
    j(ctx);                                         // 80033B98
    addiu(ctx, S1, S1, 1);                          // 80033B9C
    PSX_GOTO(80033B80);
PSX_LABEL(80033BA0):
    PSX_BLOCK(80033BA0, 4);
    lui(ctx, A0, hi(kTimeoutFormat));               // 80033BA0
    addiu(ctx, A0, A0, lo(kTimeoutFormat));         // 80033BA4
    jal(ctx, 0x80033BA8u);                          // 80033BA8
    addiu(ctx, A1, A0, (s32)(kTimeoutInit - kTimeoutFormat));  // 80033BAC
    PSX_CALL(kPrintf);
PSX_LABEL(80033BB0):
    PSX_BLOCK(80033BB0, 31);
    lui(ctx, AT, hi(kRoundSwitch));                 // 80033BB0 address unit: round, shift 3, 8 bytes
    addiu(ctx, V1, ZERO, 2);                        // 80033BB4
    sw(ctx, 0x80033BB8u, V1, AT, lo(kRoundSwitch));  // 80033BB8
    addiu(ctx, V1, ZERO, 3);                        // 80033BBC
    sw(ctx, 0x80033BC0u, V1, AT, lo(kAddrShift));   // 80033BC0
    addiu(ctx, V1, ZERO, 8);                        // 80033BC4
    sw(ctx, 0x80033BC8u, V1, AT, lo(kUnitBytes));   // 80033BC8
    addiu(ctx, V1, ZERO, 7);                        // 80033BCC
    sw(ctx, 0x80033BD0u, V1, AT, lo(kUnitMask));    // 80033BD0
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80033BD4
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80033BD8
    addiu(ctx, V1, ZERO, 4);                        // 80033BDC
    sh(ctx, 0x80033BE0u, V1, V0, 0x1AC);            // 80033BE0 transfer control
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80033BE4
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80033BE8
    nop(ctx);                                       // 80033BEC
    sh(ctx, 0x80033BF0u, ZERO, V0, 0x184);          // 80033BF0 reverb output volume
    sh(ctx, 0x80033BF4u, ZERO, V0, 0x186);          // 80033BF4
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80033BF8
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80033BFC
    ori(ctx, V1, ZERO, 0xFFFF);                     // 80033C00
    sh(ctx, 0x80033C04u, V1, V0, 0x18C);            // 80033C04 key off
    sh(ctx, 0x80033C08u, V1, V0, 0x18E);            // 80033C08
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80033C0C
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80033C10
    nop(ctx);                                       // 80033C14
    sh(ctx, 0x80033C18u, ZERO, V0, 0x198);          // 80033C18 reverb on
    sh(ctx, 0x80033C1Cu, ZERO, V0, 0x19A);          // 80033C1C
    lui(ctx, V1, hi(kKeyTable));                    // 80033C20
    addiu(ctx, V1, V1, lo(kKeyTable));              // 80033C24
    move(ctx, A0, ZERO);                            // 80033C28
PSX_LABEL(80033C2C):
    PSX_BLOCK(80033C2C, 5);
    sh(ctx, 0x80033C2Cu, ZERO, V1, 0);              // 80033C2C the key routines' ten halfwords
    addiu(ctx, A0, A0, 1);                          // 80033C30
    slti(ctx, AT, A0, 10);                          // 80033C34
    {
        const bool t = bne(ctx, AT, ZERO);          // 80033C38
        addiu(ctx, V1, V1, 2);                      // 80033C3C
        PSX_BRANCH(t, 80033C2C, 0x80033C40u);
    }
PSX_LABEL(80033C40):
    PSX_BLOCK(80033C40, 7);
    addiu(ctx, V1, ZERO, 0x200);                    // 80033C40
    lui(ctx, A2, hi(kSpuBasePtr));                  // 80033C44
    lw(ctx, A2, A2, lo(kSpuBasePtr));               // 80033C48
    lui(ctx, AT, hi(kTransferAddr));                // 80033C4C
    nop(ctx);                                       // 80033C50
    {
        const bool t = bne(ctx, S0, ZERO);          // 80033C54 a mode other than 0 ends here
        move(ctx, V0, ZERO);                        // 80033C58
        PSX_BRANCH_OUT(t, 0x80033D48u, 0x80033C5Cu);
    }
PSX_LABEL(80033C5C):
    PSX_BLOCK(80033C5C, 13);
    sh(ctx, 0x80033C5Cu, V1, AT, lo(kTransferAddr));  // 80033C5C transfer address 0x200 (byte 0x1000)
    sh(ctx, 0x80033C60u, ZERO, A2, 0x190);          // 80033C60 pitch modulation
    sh(ctx, 0x80033C64u, ZERO, A2, 0x192);          // 80033C64
    sh(ctx, 0x80033C68u, ZERO, A2, 0x194);          // 80033C68 noise
    sh(ctx, 0x80033C6Cu, ZERO, A2, 0x196);          // 80033C6C
    lui(ctx, A2, hi(kSpuBasePtr));                  // 80033C70
    lw(ctx, A2, A2, lo(kSpuBasePtr));               // 80033C74
    nop(ctx);                                       // 80033C78
    sh(ctx, 0x80033C7Cu, ZERO, A2, 0x1B0);          // 80033C7C CD volume
    sh(ctx, 0x80033C80u, ZERO, A2, 0x1B2);          // 80033C80
    sh(ctx, 0x80033C84u, ZERO, A2, 0x1B4);          // 80033C84 external volume
    sh(ctx, 0x80033C88u, ZERO, A2, 0x1B6);          // 80033C88
    nop(ctx);                                       // 80033C8C
    PSX_FALLTHROUGH_GAME(80033C90);
}

// The initial sample block to SPU RAM 0x1000 by the manual write.
PSX_GAME_ROUTINE(80033C90, 0x10) {
    PSX_GAME_ENTRY(80033C90) { PSX_RESUME_DEFAULT(80033C90); }
    PSX_BLOCK(80033C90, 4);
    lui(ctx, A0, hi(kInitialBlock));                // 80033C90
    addiu(ctx, A0, A0, lo(kInitialBlock));          // 80033C94
    jal(ctx, 0x80033C98u);                          // 80033C98
    addiu(ctx, A1, ZERO, 16);                       // 80033C9C
    PSX_CALL(0x80033D88u);
}

// Every voice silent at the block (pitch 0x3FFF, start 0x200, ADSR 0), keyed
// on and off with four delay loops after each.
PSX_GAME_ROUTINE(80033CA0, 0xA8) {
    PSX_GAME_ENTRY(80033CA0) {
        PSX_RESUME_AT(80033CB4);
        PSX_RESUME_AT(80033CDC);
        PSX_RESUME_AT(80033CFC);
        PSX_RESUME_AT(80033D04);
        PSX_RESUME_AT(80033D0C);
        PSX_RESUME_AT(80033D14);
        PSX_RESUME_AT(80033D2C);
        PSX_RESUME_AT(80033D34);
        PSX_RESUME_AT(80033D3C);
        PSX_RESUME_AT(80033D44);
        PSX_RESUME_DEFAULT(80033CA0);
    }
    PSX_BLOCK(80033CA0, 5);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033CA0
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033CA4
    addiu(ctx, A1, ZERO, 0x3FFF);                   // 80033CA8
    addiu(ctx, A2, ZERO, 0x200);                    // 80033CAC
    move(ctx, V0, ZERO);                            // 80033CB0
PSX_LABEL(80033CB4):
    PSX_BLOCK(80033CB4, 10);
    sh(ctx, 0x80033CB4u, ZERO, V1, 0);              // 80033CB4 volume left
    sh(ctx, 0x80033CB8u, ZERO, V1, 2);              // 80033CB8 volume right
    sh(ctx, 0x80033CBCu, A1, V1, 4);                // 80033CBC pitch
    sh(ctx, 0x80033CC0u, A2, V1, 6);                // 80033CC0 start address
    sh(ctx, 0x80033CC4u, ZERO, V1, 8);              // 80033CC4 ADSR
    sh(ctx, 0x80033CC8u, ZERO, V1, 10);             // 80033CC8
    addiu(ctx, V0, V0, 1);                          // 80033CCC
    slti(ctx, AT, V0, 24);                          // 80033CD0
    {
        const bool t = bne(ctx, AT, ZERO);          // 80033CD4
        addiu(ctx, V1, V1, 16);                     // 80033CD8
        PSX_BRANCH(t, 80033CB4, 0x80033CDCu);
    }
PSX_LABEL(80033CDC):
    PSX_BLOCK(80033CDC, 8);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033CDC
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033CE0
    ori(ctx, V0, ZERO, 0xFFFF);                     // 80033CE4
    sh(ctx, 0x80033CE8u, V0, V1, 0x188);            // 80033CE8 key on, every voice
    addiu(ctx, S1, ZERO, 0xFF);                     // 80033CEC
    sh(ctx, 0x80033CF0u, S1, V1, 0x18A);            // 80033CF0
    jal(ctx, 0x80033CF4u);                          // 80033CF4
    nop(ctx);                                       // 80033CF8
    PSX_CALL(kDelay);
PSX_LABEL(80033CFC):
    PSX_BLOCK(80033CFC, 2);
    jal(ctx, 0x80033CFCu);                          // 80033CFC
    nop(ctx);                                       // 80033D00
    PSX_CALL(kDelay);
PSX_LABEL(80033D04):
    PSX_BLOCK(80033D04, 2);
    jal(ctx, 0x80033D04u);                          // 80033D04
    nop(ctx);                                       // 80033D08
    PSX_CALL(kDelay);
PSX_LABEL(80033D0C):
    PSX_BLOCK(80033D0C, 2);
    jal(ctx, 0x80033D0Cu);                          // 80033D0C
    nop(ctx);                                       // 80033D10
    PSX_CALL(kDelay);
PSX_LABEL(80033D14):
    PSX_BLOCK(80033D14, 6);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033D14
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033D18
    ori(ctx, V0, ZERO, 0xFFFF);                     // 80033D1C
    sh(ctx, 0x80033D20u, V0, V1, 0x18C);            // 80033D20 key off, every voice
    jal(ctx, 0x80033D24u);                          // 80033D24
    sh(ctx, 0x80033D28u, S1, V1, 0x18E);            // 80033D28
    PSX_CALL(kDelay);
PSX_LABEL(80033D2C):
    PSX_BLOCK(80033D2C, 2);
    jal(ctx, 0x80033D2Cu);                          // 80033D2C
    nop(ctx);                                       // 80033D30
    PSX_CALL(kDelay);
PSX_LABEL(80033D34):
    PSX_BLOCK(80033D34, 2);
    jal(ctx, 0x80033D34u);                          // 80033D34
    nop(ctx);                                       // 80033D38
    PSX_CALL(kDelay);
PSX_LABEL(80033D3C):
    PSX_BLOCK(80033D3C, 2);
    jal(ctx, 0x80033D3Cu);                          // 80033D3C
    nop(ctx);                                       // 80033D40
    PSX_CALL(kDelay);
PSX_LABEL(80033D44):
    PSX_BLOCK(80033D44, 1);
    move(ctx, V0, ZERO);                            // 80033D44
    PSX_FALLTHROUGH_GAME(80033D48);
}

// The end: transfer done, SPU on and unmuted (0xC000), no transfer callback.
PSX_GAME_ROUTINE(80033D48, 0x38) {
    PSX_GAME_ENTRY(80033D48) { PSX_RESUME_DEFAULT(80033D48); }
    PSX_BLOCK(80033D48, 14);
    lui(ctx, AT, hi(kTransferDone));                // 80033D48
    addiu(ctx, V1, ZERO, 1);                        // 80033D4C
    sw(ctx, 0x80033D50u, V1, AT, lo(kTransferDone));  // 80033D50
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80033D54
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 80033D58
    ori(ctx, V1, ZERO, 0xC000);                     // 80033D5C
    sh(ctx, 0x80033D60u, V1, A0, 0x1AA);            // 80033D60
    sw(ctx, 0x80033D64u, ZERO, AT, lo(kTransferCallback));  // 80033D64
    sw(ctx, 0x80033D68u, ZERO, AT, lo(kUnusedD0C));  // 80033D68
    lw(ctx, RA, SP, 0x18);                          // 80033D6C
    lw(ctx, S1, SP, 0x14);                          // 80033D70
    lw(ctx, S0, SP, 0x10);                          // 80033D74
    {
        const u32 t = jr(ctx, RA);                  // 80033D78
        addiu(ctx, SP, SP, 0x20);                   // 80033D7C
        PSX_JUMP_TO(t);
    }
}

// Manual write, a0 = source (halfword reads), a1 = byte count, to the SPU
// transfer address: chunks of at most 64 bytes through the FIFO, each started
// as a manual write and waited for; then transfers stopped and the status
// waited back to its entry value.
PSX_GAME_ROUTINE(80033D88, 0x48) {
    PSX_GAME_ENTRY(80033D88) {
        PSX_RESUME_AT(80033DC8);
        PSX_RESUME_DEFAULT(80033D88);
    }
    PSX_BLOCK(80033D88, 16);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033D88
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033D8C
    lui(ctx, V0, hi(kTransferAddr));                // 80033D90
    lhu(ctx, V0, V0, lo(kTransferAddr));            // 80033D94
    addiu(ctx, SP, SP, -0x28);                      // 80033D98
    lhu(ctx, A2, V1, 0x1AE);                        // 80033D9C status on entry
    sw(ctx, 0x80033DA0u, S1, SP, 0x14);             // 80033DA0
    move(ctx, S1, A1);                              // 80033DA4 bytes to send
    sw(ctx, 0x80033DA8u, S2, SP, 0x18);             // 80033DA8
    move(ctx, S2, A0);                              // 80033DAC source cursor
    sw(ctx, 0x80033DB0u, RA, SP, 0x20);             // 80033DB0
    sw(ctx, 0x80033DB4u, S3, SP, 0x1C);             // 80033DB4
    sw(ctx, 0x80033DB8u, S0, SP, 0x10);             // 80033DB8
    sh(ctx, 0x80033DBCu, V0, V1, 0x1A6);            // 80033DBC transfer address
    jal(ctx, 0x80033DC0u);                          // 80033DC0
    andi(ctx, S3, A2, 0x7FF);                       // 80033DC4
    PSX_CALL(kDelay);
PSX_LABEL(80033DC8):
    PSX_BLOCK(80033DC8, 2);
    {
        const bool t = beq(ctx, S1, ZERO);          // 80033DC8
        sltiu(ctx, V0, S1, 65);                     // 80033DCC
        PSX_BRANCH_OUT(t, 0x80033EB0u, 0x80033DD0u);
    }
    PSX_FALLTHROUGH_GAME(80033DD0);
}

// One chunk: FIFO fill, manual-write start, busy wait, two delay loops.
PSX_GAME_ROUTINE(80033DD0, 0xD8) {
    PSX_GAME_ENTRY(80033DD0) {
        PSX_RESUME_AT(80033DD8);
        PSX_RESUME_AT(80033DDC);
        PSX_RESUME_AT(80033DE8);
        PSX_RESUME_AT(80033E04);
        PSX_RESUME_AT(80033E2C);
        PSX_RESUME_AT(80033E4C);
        PSX_RESUME_AT(80033E54);
        PSX_RESUME_AT(80033E60);
        PSX_RESUME_AT(80033E40);
        PSX_RESUME_AT(80033E70);
        PSX_RESUME_AT(80033EA0);
        PSX_RESUME_DEFAULT(80033DD0);
    }
    PSX_BLOCK(80033DD0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80033DD0 64 bytes or fewer left
        move(ctx, S0, S1);                          // 80033DD4
        PSX_BRANCH(t, 80033DDC, 0x80033DD8u);
    }
PSX_LABEL(80033DD8):
    PSX_BLOCK(80033DD8, 1);
    addiu(ctx, S0, ZERO, 64);                       // 80033DD8
PSX_LABEL(80033DDC):
    PSX_BLOCK(80033DDC, 3);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033DDC
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033DE0
    move(ctx, A0, ZERO);                            // 80033DE4
PSX_LABEL(80033DE8):
    PSX_BLOCK(80033DE8, 7);
    lhu(ctx, V0, S2, 0);                            // 80033DE8
    addiu(ctx, S2, S2, 2);                          // 80033DEC
    addiu(ctx, A0, A0, 2);                          // 80033DF0
    sh(ctx, 0x80033DF4u, V0, V1, 0x1A8);            // 80033DF4 transfer FIFO
    sltu(ctx, V0, A0, S0);                          // 80033DF8
    {
        const bool t = bne(ctx, V0, ZERO);          // 80033DFC
        nop(ctx);                                   // 80033E00
        PSX_BRANCH(t, 80033DE8, 0x80033E04u);
    }
PSX_LABEL(80033E04):
    PSX_BLOCK(80033E04, 10);
    lhu(ctx, V0, V1, 0x1AA);                        // 80033E04
    nop(ctx);                                       // 80033E08
    andi(ctx, V0, V0, 0xFFCF);                      // 80033E0C
    ori(ctx, V0, V0, 0x10);                         // 80033E10 transfer mode 1, manual write
    nop(ctx);                                       // 80033E14
    nop(ctx);                                       // 80033E18
    nop(ctx);                                       // 80033E1C
    nop(ctx);                                       // 80033E20
    jal(ctx, 0x80033E24u);                          // 80033E24
    sh(ctx, 0x80033E28u, V0, V1, 0x1AA);            // 80033E28
    PSX_CALL(kDelay);
PSX_LABEL(80033E2C):
    PSX_BLOCK(80033E2C, 5);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033E2C
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033E30
    addiu(ctx, A0, ZERO, 1);                        // 80033E34 reads so far
    lhu(ctx, V0, V1, 0x1AE);                        // 80033E38
    nop(ctx);                                       // 80033E3C
PSX_LABEL(80033E40):
    PSX_BLOCK(80033E40, 3);
    andi(ctx, V0, V0, 0x400);                       // 80033E40 transfer busy
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033E44
        slti(ctx, AT, A0, 0xF01);                   // 80033E48
        PSX_BRANCH(t, 80033E70, 0x80033E4Cu);
    }
PSX_LABEL(80033E4C):
    PSX_BLOCK(80033E4C, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 80033E4C
        nop(ctx);                                   // 80033E50
        PSX_BRANCH(t, 80033E60, 0x80033E54u);
    }
PSX_LABEL(80033E54):
    PSX_BLOCK(80033E54, 3);
    lhu(ctx, V0, V1, 0x1AE);                        // 80033E54
    j(ctx);                                         // 80033E58
    addiu(ctx, A0, A0, 1);                          // 80033E5C
    PSX_GOTO(80033E40);
PSX_LABEL(80033E60):
    PSX_BLOCK(80033E60, 4);
    lui(ctx, A0, hi(kTimeoutFormat));               // 80033E60
    addiu(ctx, A0, A0, lo(kTimeoutFormat));         // 80033E64
    jal(ctx, 0x80033E68u);                          // 80033E68
    addiu(ctx, A1, A0, (s32)(kTimeoutWrite - kTimeoutFormat));  // 80033E6C
    PSX_CALL(kPrintf);
PSX_LABEL(80033E70):
    PSX_BLOCK(80033E70, 12);
    nop(ctx);                                       // 80033E70
    nop(ctx);                                       // 80033E74
    nop(ctx);                                       // 80033E78
    nop(ctx);                                       // 80033E7C
    nop(ctx);                                       // 80033E80
    nop(ctx);                                       // 80033E84
    nop(ctx);                                       // 80033E88
    nop(ctx);                                       // 80033E8C
    nop(ctx);                                       // 80033E90
    nop(ctx);                                       // 80033E94
    jal(ctx, 0x80033E98u);                          // 80033E98
    subu(ctx, S1, S1, S0);                          // 80033E9C
    PSX_CALL(kDelay);
PSX_LABEL(80033EA0):
    PSX_BLOCK(80033EA0, 2);
    jal(ctx, 0x80033EA0u);                          // 80033EA0
    nop(ctx);                                       // 80033EA4
    PSX_CALL(kDelay);
}

// Loop test: back to the next chunk while bytes are left.
PSX_GAME_ROUTINE(80033EA8, 0x8) {
    PSX_GAME_ENTRY(80033EA8) { PSX_RESUME_DEFAULT(80033EA8); }
    PSX_BLOCK(80033EA8, 2);
    {
        const bool t = bne(ctx, S1, ZERO);          // 80033EA8
        sltiu(ctx, V0, S1, 65);                     // 80033EAC
        PSX_BRANCH_OUT(t, 0x80033DD0u, 0x80033EB0u);
    }
    PSX_FALLTHROUGH_GAME(80033EB0);
}

// The end: transfers stopped, the status waited back to its entry value.
PSX_GAME_ROUTINE(80033EB0, 0x70) {
    PSX_GAME_ENTRY(80033EB0) {
        PSX_RESUME_AT(80033ED4);
        PSX_RESUME_AT(80033EE0);
        PSX_RESUME_AT(80033EE8);
        PSX_RESUME_AT(80033EF4);
        PSX_RESUME_AT(80033F04);
        PSX_RESUME_DEFAULT(80033EB0);
    }
    PSX_BLOCK(80033EB0, 9);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033EB0
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033EB4
    nop(ctx);                                       // 80033EB8
    lhu(ctx, V0, V1, 0x1AA);                        // 80033EBC
    nop(ctx);                                       // 80033EC0
    andi(ctx, V0, V0, 0xFFCF);                      // 80033EC4 transfer mode 0, stop
    sh(ctx, 0x80033EC8u, V0, V1, 0x1AA);            // 80033EC8
    lhu(ctx, V0, V1, 0x1AE);                        // 80033ECC
    addiu(ctx, A0, ZERO, 1);                        // 80033ED0
PSX_LABEL(80033ED4):
    PSX_BLOCK(80033ED4, 3);
    andi(ctx, V0, V0, 0x7FF);                       // 80033ED4
    {
        const bool t = beq(ctx, V0, S3);            // 80033ED8 back to the entry status
        slti(ctx, AT, A0, 0xF01);                   // 80033EDC
        PSX_BRANCH(t, 80033F04, 0x80033EE0u);
    }
PSX_LABEL(80033EE0):
    PSX_BLOCK(80033EE0, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 80033EE0
        nop(ctx);                                   // 80033EE4
        PSX_BRANCH(t, 80033EF4, 0x80033EE8u);
    }
PSX_LABEL(80033EE8):
    PSX_BLOCK(80033EE8, 3);
    lhu(ctx, V0, V1, 0x1AE);                        // 80033EE8
    j(ctx);                                         // 80033EEC
    addiu(ctx, A0, A0, 1);                          // 80033EF0
    PSX_GOTO(80033ED4);
PSX_LABEL(80033EF4):
    PSX_BLOCK(80033EF4, 4);
    lui(ctx, A0, hi(kTimeoutFormat));               // 80033EF4
    addiu(ctx, A0, A0, lo(kTimeoutFormat));         // 80033EF8
    jal(ctx, 0x80033EFCu);                          // 80033EFC
    addiu(ctx, A1, A0, (s32)(kTimeoutEnd - kTimeoutFormat));  // 80033F00
    PSX_CALL(kPrintf);
PSX_LABEL(80033F04):
    PSX_BLOCK(80033F04, 7);
    lw(ctx, RA, SP, 0x20);                          // 80033F04
    lw(ctx, S3, SP, 0x1C);                          // 80033F08
    lw(ctx, S2, SP, 0x18);                          // 80033F0C
    lw(ctx, S1, SP, 0x14);                          // 80033F10
    lw(ctx, S0, SP, 0x10);                          // 80033F14
    {
        const u32 t = jr(ctx, RA);                  // 80033F18
        addiu(ctx, SP, SP, 0x28);                   // 80033F1C
        PSX_JUMP_TO(t);
    }
}
