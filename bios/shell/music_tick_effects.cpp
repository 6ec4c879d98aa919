// The music player's per-tick pass: on every sequencer tick that reads no row
// it walks the channels of the row being played (at most 24) and carries out
// each channel's continuous effect through tick_effect_table: arpeggio,
// portamentos, tone portamento, vibrato, tremolo, volume slides, retrigger
// and note cut. The pitch update and the volume update are shared tails. A
// 24-byte frame (ra at 20) opens before the first handler runs and stays
// open for the rest of the pass; a pass that dispatches nothing uses no stack.
//
// Registers through the pass: t1 channel, t3 channels to walk, t5 note
// address, a3 channel record, t6 voice base; per channel t7 effect, t0
// parameter, t4 x, t2 y. The handlers change v0, v1, a0-a2, t8, HI and LO.
//
// Where the guest arithmetic has no valid divisor the player writes nothing:
// a period of 0 or below leaves the pitch register as it is, and E90 keys no
// voice on. An arpeggio index past period_table reads its last entry.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kNext = 0x80032C1Cu;       // next channel (framed loop)
constexpr u32 kPitchUpdate = 0x80032BDCu;
constexpr u32 kVolumeUpdate = 0x80032F6Cu;
}  // namespace

// Pass entry: row pointer, channel count (held to 24), channel 0; the loop
// head before the frame is open, and the return of a pass that opened none.
PSX_BIOS_ROUTINE(1FC0D024, 0x4C) {
    PSX_BIOS_ENTRY(1FC0D024) {
        PSX_RESUME_AT(BFC0D04C);
        PSX_RESUME_AT(BFC0D050);
        PSX_RESUME_AT(BFC0D058);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D024, 10);
    lui(ctx, V0, 0x8004);                       // 80032B24
    bios_lw(ctx, 0x80032B28u, T5, V0, 0x3D68);  // 80032B28 music_row_pointer
    bios_lw(ctx, 0x80032B2Cu, T3, V0, 0x3D88);  // 80032B2C music_channel_count
    move(ctx, T1, ZERO);                        // 80032B30
    lui(ctx, A3, 0x8004);                       // 80032B34
    ori(ctx, A3, A3, 0x4E88);                   // 80032B38 music_channels
    lui(ctx, T6, 0x1F80);                       // 80032B3C
    sltiu(ctx, V0, T3, 25);                     // 80032B40
    {
        const bool t = bne(ctx, V0, ZERO);      // 80032B44
        ori(ctx, T6, T6, 0x1C00);               // 80032B48 voice 0
        SHELL_BRANCH(t, BFC0D050, BFC0D04C);
    }
PSX_LABEL(BFC0D04C):
    SHELL_BLOCK(BFC0D04C, 1);
    ori(ctx, T3, ZERO, 24);                     // 80032B4C records and voices end at 24
    SHELL_GOTO(BFC0D050);
PSX_LABEL(BFC0D050):
    SHELL_BLOCK(BFC0D050, 2);
    {
        const bool t = bne(ctx, T1, T3);        // 80032B50
        nop(ctx);                               // 80032B54
        SHELL_BRANCH_OUT(t, 0x80033048u, BFC0D058);
    }
PSX_LABEL(BFC0D058):
    SHELL_BLOCK(BFC0D058, 2);
    {
        const u32 t = jr(ctx, RA);              // 80032B58
        nop(ctx);                               // 80032B5C
        PSX_JUMP_TO(t);
    }
}

// Framed loop: decode of the channel's effect; 15 is skipped.
PSX_BIOS_ROUTINE(1FC0D070, 0x1C) {
    PSX_BIOS_ENTRY(1FC0D070) {
        PSX_RESUME_AT(BFC0D088);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D070, 6);
    lbu(ctx, V0, T5, 2);                        // 80032B70
    lbu(ctx, T0, T5, 3);                        // 80032B74 parameter
    andi(ctx, T7, V0, 0xF);                     // 80032B78 effect
    sltiu(ctx, V0, T7, 15);                     // 80032B7C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80032B80
        srl(ctx, T4, T0, 4);                    // 80032B84 x
        SHELL_BRANCH_OUT(t, kNext, BFC0D088);
    }
PSX_LABEL(BFC0D088):
    SHELL_BLOCK(BFC0D088, 1);
    andi(ctx, T2, T0, 0xF);                     // 80032B88 y
    PSX_FALLTHROUGH_BIOS(0x80032B8Cu);
}

// Jump through tick_effect_table.
PSX_BIOS_ROUTINE(1FC0D08C, 0x18) {
    PSX_BIOS_ENTRY(1FC0D08C) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0D08C, 6);
    sll(ctx, V0, T7, 2);                        // 80032B8C
    lui(ctx, V1, 0x8004);                       // 80032B90
    addu(ctx, V1, V1, V0);                      // 80032B94
    bios_lw(ctx, 0x80032B98u, V0, V1, 0x372C);  // 80032B98 tick_effect_table[effect]
    {
        const u32 t = jr(ctx, V0);              // 80032B9C
        nop(ctx);                               // 80032BA0
        PSX_JUMP_TO(t);
    }
}

// Effect 0, arpeggio: tick mod 3 picks the note, note + x or note + y; then
// the pitch update (0x80032BDC, v0 = period): 7093789 / (2p), << 12, / 44100
// to voice base + 4. A period of 0 or below writes nothing.
PSX_BIOS_ROUTINE(1FC0D0A4, 0x78) {
    PSX_BIOS_ENTRY(1FC0D0A4) {
        PSX_RESUME_AT(BFC0D0AC);
        PSX_RESUME_AT(BFC0D0CC);
        PSX_RESUME_AT(BFC0D0D4);
        PSX_RESUME_AT(BFC0D0DC);
        PSX_RESUME_AT(BFC0D0E4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D0A4, 2);
    {
        const bool t = beq(ctx, T0, ZERO);      // 80032BA4 000: nothing
        lui(ctx, V0, 0x8004);                   // 80032BA8
        SHELL_BRANCH_OUT(t, kNext, BFC0D0AC);
    }
PSX_LABEL(BFC0D0AC):
    SHELL_BLOCK(BFC0D0AC, 8);
    lbu(ctx, V0, V0, 0x3D70);                   // 80032BAC music_tick, low byte
    lhu(ctx, A0, A3, 0);                        // 80032BB0 note
    ori(ctx, V1, ZERO, 3);                      // 80032BB4
    divu(ctx, V0, V1);                          // 80032BB8
    mfhi(ctx, V0);                              // 80032BBC
    ori(ctx, V1, ZERO, 1);                      // 80032BC0
    {
        const bool t = beq(ctx, V0, V1);        // 80032BC4
        ori(ctx, V1, ZERO, 2);                  // 80032BC8
        SHELL_BRANCH_OUT(t, 0x80032C40u, BFC0D0CC);
    }
PSX_LABEL(BFC0D0CC):
    SHELL_BLOCK(BFC0D0CC, 2);
    {
        const bool t = beq(ctx, V0, V1);        // 80032BCC
        nop(ctx);                               // 80032BD0
        SHELL_BRANCH_OUT(t, 0x80032C68u, BFC0D0D4);
    }
PSX_LABEL(BFC0D0D4):
    SHELL_BLOCK(BFC0D0D4, 2);
    lh(ctx, V0, A3, 2);                         // 80032BD4 period
    nop(ctx);                                   // 80032BD8
    SHELL_GOTO(BFC0D0DC);
PSX_LABEL(BFC0D0DC):
    SHELL_BLOCK(BFC0D0DC, 2);                   // pitch update
    {
        const bool t = blez(ctx, V0);           // 80032BDC
        sll(ctx, V0, V0, 1);                    // 80032BE0
        SHELL_BRANCH_OUT(t, kNext, BFC0D0E4);
    }
PSX_LABEL(BFC0D0E4):
    SHELL_BLOCK(BFC0D0E4, 10);
    lui(ctx, V1, 0x006C);                       // 80032BE4
    ori(ctx, V1, V1, 0x3E1D);                   // 80032BE8 7093789
    div(ctx, V1, V0);                           // 80032BEC
    mflo(ctx, V0);                              // 80032BF0
    sll(ctx, V0, V0, 12);                       // 80032BF4
    ori(ctx, V1, ZERO, 44100);                  // 80032BF8
    div(ctx, V0, V1);                           // 80032BFC
    mflo(ctx, V0);                              // 80032C00
    j(ctx);                                     // 80032C04
    sh(ctx, 0x80032C08u, V0, T6, 4);            // 80032C08 pitch
    PSX_JUMP_TO(kNext);
}

// Next channel of the framed loop; at the end the frame closes and the pass
// returns.
PSX_BIOS_ROUTINE(1FC0D11C, 0x24) {
    PSX_BIOS_ENTRY(1FC0D11C) {
        PSX_RESUME_AT(BFC0D130);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D11C, 5);
    addiu(ctx, T1, T1, 1);                      // 80032C1C
    addiu(ctx, T5, T5, 4);                      // 80032C20
    addiu(ctx, A3, A3, 16);                     // 80032C24
    {
        const bool t = bne(ctx, T1, T3);        // 80032C28
        addiu(ctx, T6, T6, 16);                 // 80032C2C
        SHELL_BRANCH_OUT(t, 0x80032B70u, BFC0D130);
    }
PSX_LABEL(BFC0D130):
    SHELL_BLOCK(BFC0D130, 4);
    bios_lw(ctx, 0x80032C30u, RA, SP, 20);      // 80032C30
    nop(ctx);                                   // 80032C34
    {
        const u32 t = jr(ctx, RA);              // 80032C38
        addiu(ctx, SP, SP, 24);                 // 80032C3C
        PSX_JUMP_TO(t);
    }
}

// Arpeggio with x (a0 = note), and the period-table lookup (0x80032C44,
// v0 = index, held to 575) that goes on to the pitch update.
PSX_BIOS_ROUTINE(1FC0D140, 0x28) {
    PSX_BIOS_ENTRY(1FC0D140) {
        PSX_RESUME_AT(BFC0D144);
        PSX_RESUME_AT(BFC0D150);
        PSX_RESUME_AT(BFC0D154);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D140, 1);
    addu(ctx, V0, A0, T4);                      // 80032C40 note + x
    SHELL_GOTO(BFC0D144);
PSX_LABEL(BFC0D144):
    SHELL_BLOCK(BFC0D144, 3);
    sltiu(ctx, V1, V0, 576);                    // 80032C44
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032C48
        lui(ctx, V1, 0x8004);                   // 80032C4C
        SHELL_BRANCH(t, BFC0D154, BFC0D150);
    }
PSX_LABEL(BFC0D150):
    SHELL_BLOCK(BFC0D150, 1);
    ori(ctx, V0, ZERO, 575);                    // 80032C50
    SHELL_GOTO(BFC0D154);
PSX_LABEL(BFC0D154):
    SHELL_BLOCK(BFC0D154, 5);
    sll(ctx, V0, V0, 1);                        // 80032C54
    addu(ctx, V1, V1, V0);                      // 80032C58
    lhu(ctx, V0, V1, 0x37D4);                   // 80032C5C period_table[index]
    j(ctx);                                     // 80032C60
    nop(ctx);                                   // 80032C64
    PSX_JUMP_TO(kPitchUpdate);
}

// Arpeggio with y.
PSX_BIOS_ROUTINE(1FC0D168, 0xC) {
    PSX_BIOS_ENTRY(1FC0D168) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0D168, 2);
    j(ctx);                                     // 80032C68
    addu(ctx, V0, A0, T2);                      // 80032C6C note + y
    PSX_JUMP_TO(0x80032C44u);
}

// Effect 1, portamento up: period - parameter, at least 108; the period store
// (0x80032C90) then the pitch update.
PSX_BIOS_ROUTINE(1FC0D174, 0x24) {
    PSX_BIOS_ENTRY(1FC0D174) {
        PSX_RESUME_AT(BFC0D18C);
        PSX_RESUME_AT(BFC0D190);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D174, 6);
    lh(ctx, V0, A3, 2);                         // 80032C74 period
    nop(ctx);                                   // 80032C78
    subu(ctx, V0, V0, T0);                      // 80032C7C
    slti(ctx, V1, V0, 108);                     // 80032C80
    {
        const bool t = beq(ctx, V1, ZERO);      // 80032C84
        nop(ctx);                               // 80032C88
        SHELL_BRANCH(t, BFC0D190, BFC0D18C);
    }
PSX_LABEL(BFC0D18C):
    SHELL_BLOCK(BFC0D18C, 1);
    ori(ctx, V0, ZERO, 108);                    // 80032C8C
    SHELL_GOTO(BFC0D190);
PSX_LABEL(BFC0D190):
    SHELL_BLOCK(BFC0D190, 2);
    j(ctx);                                     // 80032C90
    sh(ctx, 0x80032C94u, V0, A3, 2);            // 80032C94 period
    PSX_JUMP_TO(kPitchUpdate);
}

// Effect 2, portamento down: period + parameter, at most 907.
PSX_BIOS_ROUTINE(1FC0D198, 0x20) {
    PSX_BIOS_ENTRY(1FC0D198) {
        PSX_RESUME_AT(BFC0D1B0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D198, 6);
    lh(ctx, V0, A3, 2);                         // 80032C98 period
    nop(ctx);                                   // 80032C9C
    addu(ctx, V0, V0, T0);                      // 80032CA0
    slti(ctx, V1, V0, 908);                     // 80032CA4
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032CA8
        nop(ctx);                               // 80032CAC
        SHELL_BRANCH_OUT(t, 0x80032C90u, BFC0D1B0);
    }
PSX_LABEL(BFC0D1B0):
    SHELL_BLOCK(BFC0D1B0, 2);
    j(ctx);                                     // 80032CB0
    ori(ctx, V0, ZERO, 907);                    // 80032CB4
    PSX_JUMP_TO(0x80032C90u);
}

// Effect 5: volume slide (x up to 63, else y down to 0), the volume sent,
// and the call returns into tone portamento (0x80032D14).
PSX_BIOS_ROUTINE(1FC0D1B8, 0x5C) {
    PSX_BIOS_ENTRY(1FC0D1B8) {
        PSX_RESUME_AT(BFC0D1C8);
        PSX_RESUME_AT(BFC0D1D8);
        PSX_RESUME_AT(BFC0D1DC);
        PSX_RESUME_AT(BFC0D1E4);
        PSX_RESUME_AT(BFC0D1F0);
        PSX_RESUME_AT(BFC0D1F4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D1B8, 4);
    lbu(ctx, V0, A3, 7);                        // 80032CB8 volume
    nop(ctx);                                   // 80032CBC
    {
        const bool t = beq(ctx, T4, ZERO);      // 80032CC0 x = 0: downward
        nop(ctx);                               // 80032CC4
        SHELL_BRANCH(t, BFC0D1E4, BFC0D1C8);
    }
PSX_LABEL(BFC0D1C8):
    SHELL_BLOCK(BFC0D1C8, 4);
    addu(ctx, V0, V0, T4);                      // 80032CC8
    sltiu(ctx, V1, V0, 64);                     // 80032CCC
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032CD0
        nop(ctx);                               // 80032CD4
        SHELL_BRANCH(t, BFC0D1DC, BFC0D1D8);
    }
PSX_LABEL(BFC0D1D8):
    SHELL_BLOCK(BFC0D1D8, 1);
    ori(ctx, V0, ZERO, 63);                     // 80032CD8
    SHELL_GOTO(BFC0D1DC);
PSX_LABEL(BFC0D1DC):
    SHELL_BLOCK(BFC0D1DC, 2);
    j(ctx);                                     // 80032CDC
    nop(ctx);                                   // 80032CE0
    SHELL_GOTO(BFC0D1F4);
PSX_LABEL(BFC0D1E4):
    SHELL_BLOCK(BFC0D1E4, 3);
    subu(ctx, V0, V0, T2);                      // 80032CE4
    {
        const bool t = bgez(ctx, V0);           // 80032CE8
        nop(ctx);                               // 80032CEC
        SHELL_BRANCH(t, BFC0D1F4, BFC0D1F0);
    }
PSX_LABEL(BFC0D1F0):
    SHELL_BLOCK(BFC0D1F0, 1);
    move(ctx, V0, ZERO);                        // 80032CF0
    SHELL_GOTO(BFC0D1F4);
PSX_LABEL(BFC0D1F4):
    SHELL_BLOCK(BFC0D1F4, 8);
    sb(ctx, 0x80032CF4u, V0, A3, 7);            // 80032CF4 volume
    lbu(ctx, A1, A3, 7);                        // 80032CF8
    nop(ctx);                                   // 80032CFC
    sll(ctx, A1, A1, 8);                        // 80032D00
    andi(ctx, A1, A1, 0xFFFF);                  // 80032D04
    move(ctx, A2, A1);                          // 80032D08
    jal(ctx, 0x80032D0Cu);                      // 80032D0C returns to 0x80032D14
    move(ctx, A0, T1);                          // 80032D10
    PSX_CALL(0x80032A50u);
}

// Effect 6: the same slide; the call returns into vibrato (0x80032DF8).
PSX_BIOS_ROUTINE(1FC0D29C, 0x5C) {
    PSX_BIOS_ENTRY(1FC0D29C) {
        PSX_RESUME_AT(BFC0D2AC);
        PSX_RESUME_AT(BFC0D2BC);
        PSX_RESUME_AT(BFC0D2C0);
        PSX_RESUME_AT(BFC0D2C8);
        PSX_RESUME_AT(BFC0D2D4);
        PSX_RESUME_AT(BFC0D2D8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D29C, 4);
    lbu(ctx, V0, A3, 7);                        // 80032D9C volume
    nop(ctx);                                   // 80032DA0
    {
        const bool t = beq(ctx, T4, ZERO);      // 80032DA4 x = 0: downward
        nop(ctx);                               // 80032DA8
        SHELL_BRANCH(t, BFC0D2C8, BFC0D2AC);
    }
PSX_LABEL(BFC0D2AC):
    SHELL_BLOCK(BFC0D2AC, 4);
    addu(ctx, V0, V0, T4);                      // 80032DAC
    sltiu(ctx, V1, V0, 64);                     // 80032DB0
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032DB4
        nop(ctx);                               // 80032DB8
        SHELL_BRANCH(t, BFC0D2C0, BFC0D2BC);
    }
PSX_LABEL(BFC0D2BC):
    SHELL_BLOCK(BFC0D2BC, 1);
    ori(ctx, V0, ZERO, 63);                     // 80032DBC
    SHELL_GOTO(BFC0D2C0);
PSX_LABEL(BFC0D2C0):
    SHELL_BLOCK(BFC0D2C0, 2);
    j(ctx);                                     // 80032DC0
    nop(ctx);                                   // 80032DC4
    SHELL_GOTO(BFC0D2D8);
PSX_LABEL(BFC0D2C8):
    SHELL_BLOCK(BFC0D2C8, 3);
    subu(ctx, V0, V0, T2);                      // 80032DC8
    {
        const bool t = bgez(ctx, V0);           // 80032DCC
        nop(ctx);                               // 80032DD0
        SHELL_BRANCH(t, BFC0D2D8, BFC0D2D4);
    }
PSX_LABEL(BFC0D2D4):
    SHELL_BLOCK(BFC0D2D4, 1);
    move(ctx, V0, ZERO);                        // 80032DD4
    SHELL_GOTO(BFC0D2D8);
PSX_LABEL(BFC0D2D8):
    SHELL_BLOCK(BFC0D2D8, 8);
    sb(ctx, 0x80032DD8u, V0, A3, 7);            // 80032DD8 volume
    lbu(ctx, A1, A3, 7);                        // 80032DDC
    nop(ctx);                                   // 80032DE0
    sll(ctx, A1, A1, 8);                        // 80032DE4
    andi(ctx, A1, A1, 0xFFFF);                  // 80032DE8
    move(ctx, A2, A1);                          // 80032DEC
    jal(ctx, 0x80032DF0u);                      // 80032DF0 returns to 0x80032DF8
    move(ctx, A0, T1);                          // 80032DF4
    PSX_CALL(0x80032A50u);
}

// Effect 3, tone portamento: the period moves by porta_speed toward
// porta_target (signed period, unsigned target) without passing it, is
// stored, and goes to the pitch update.
PSX_BIOS_ROUTINE(1FC0D214, 0x88) {
    PSX_BIOS_ENTRY(1FC0D214) {
        PSX_RESUME_AT(BFC0D22C);
        PSX_RESUME_AT(BFC0D23C);
        PSX_RESUME_AT(BFC0D244);
        PSX_RESUME_AT(BFC0D24C);
        PSX_RESUME_AT(BFC0D25C);
        PSX_RESUME_AT(BFC0D260);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D214, 6);
    lh(ctx, V0, A3, 2);                         // 80032D14 period
    lhu(ctx, V1, A3, 4);                        // 80032D18 porta_target
    lbu(ctx, A0, A3, 6);                        // 80032D1C porta_speed
    slt(ctx, A1, V0, V1);                       // 80032D20
    {
        const bool t = beq(ctx, A1, ZERO);      // 80032D24
        slt(ctx, A1, V1, V0);                   // 80032D28 above the target
        SHELL_BRANCH(t, BFC0D244, BFC0D22C);
    }
PSX_LABEL(BFC0D22C):
    SHELL_BLOCK(BFC0D22C, 4);
    addu(ctx, V0, V0, A0);                      // 80032D2C up
    slt(ctx, A1, V1, V0);                       // 80032D30
    {
        const bool t = beq(ctx, A1, ZERO);      // 80032D34
        nop(ctx);                               // 80032D38
        SHELL_BRANCH(t, BFC0D260, BFC0D23C);
    }
PSX_LABEL(BFC0D23C):
    SHELL_BLOCK(BFC0D23C, 2);
    j(ctx);                                     // 80032D3C
    move(ctx, V0, V1);                          // 80032D40 the target
    SHELL_GOTO(BFC0D260);
PSX_LABEL(BFC0D244):
    SHELL_BLOCK(BFC0D244, 2);
    {
        const bool t = beq(ctx, A1, ZERO);      // 80032D44 at the target
        nop(ctx);                               // 80032D48
        SHELL_BRANCH(t, BFC0D260, BFC0D24C);
    }
PSX_LABEL(BFC0D24C):
    SHELL_BLOCK(BFC0D24C, 4);
    subu(ctx, V0, V0, A0);                      // 80032D4C down
    slt(ctx, A1, V0, V1);                       // 80032D50
    {
        const bool t = beq(ctx, A1, ZERO);      // 80032D54
        nop(ctx);                               // 80032D58
        SHELL_BRANCH(t, BFC0D260, BFC0D25C);
    }
PSX_LABEL(BFC0D25C):
    SHELL_BLOCK(BFC0D25C, 1);
    move(ctx, V0, V1);                          // 80032D5C the target
    SHELL_GOTO(BFC0D260);
PSX_LABEL(BFC0D260):
    SHELL_BLOCK(BFC0D260, 2);
    j(ctx);                                     // 80032D60
    sh(ctx, 0x80032D64u, V0, A3, 2);            // 80032D64 period
    PSX_JUMP_TO(kPitchUpdate);
}


// Effect 4, vibrato: magnitude m of the waveform (wave_ctl bits 0-1: 1 ramp,
// 2 square, 0 and 3 wave_table) at the position, delta = depth x m >> 7, the
// pitch of period +- delta by the position's sign (period unchanged), and
// the position stepped by the speed (a sum of 32 or more, as a signed byte,
// goes 64 back).
PSX_BIOS_ROUTINE(1FC0D2F8, 0xB0) {
    PSX_BIOS_ENTRY(1FC0D2F8) {
        PSX_RESUME_AT(BFC0D314);
        PSX_RESUME_AT(BFC0D31C);
        PSX_RESUME_AT(BFC0D328);
        PSX_RESUME_AT(BFC0D330);
        PSX_RESUME_AT(BFC0D338);
        PSX_RESUME_AT(BFC0D348);
        PSX_RESUME_AT(BFC0D37C);
        PSX_RESUME_AT(BFC0D380);
        PSX_RESUME_AT(BFC0D38C);
        PSX_RESUME_AT(BFC0D394);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D2F8, 7);
    lb(ctx, T8, A3, 9);                         // 80032DF8 vibrato_pos
    lbu(ctx, V0, A3, 13);                       // 80032DFC wave_ctl
    andi(ctx, A0, T8, 31);                      // 80032E00
    andi(ctx, V0, V0, 3);                       // 80032E04
    ori(ctx, V1, ZERO, 1);                      // 80032E08
    {
        const bool t = bne(ctx, V0, V1);        // 80032E0C
        ori(ctx, V1, ZERO, 2);                  // 80032E10
        SHELL_BRANCH(t, BFC0D328, BFC0D314);
    }
PSX_LABEL(BFC0D314):
    SHELL_BLOCK(BFC0D314, 2);                   // ramp
    {
        const bool t = bgez(ctx, T8);           // 80032E14
        sll(ctx, A1, A0, 3);                    // 80032E18
        SHELL_BRANCH(t, BFC0D348, BFC0D31C);
    }
PSX_LABEL(BFC0D31C):
    SHELL_BLOCK(BFC0D31C, 3);
    ori(ctx, V1, ZERO, 255);                    // 80032E1C
    j(ctx);                                     // 80032E20
    subu(ctx, A1, V1, A1);                      // 80032E24
    SHELL_GOTO(BFC0D348);
PSX_LABEL(BFC0D328):
    SHELL_BLOCK(BFC0D328, 2);
    {
        const bool t = bne(ctx, V0, V1);        // 80032E28
        ori(ctx, A1, ZERO, 255);                // 80032E2C square
        SHELL_BRANCH(t, BFC0D338, BFC0D330);
    }
PSX_LABEL(BFC0D330):
    SHELL_BLOCK(BFC0D330, 2);
    j(ctx);                                     // 80032E30
    nop(ctx);                                   // 80032E34
    SHELL_GOTO(BFC0D348);
PSX_LABEL(BFC0D338):
    SHELL_BLOCK(BFC0D338, 4);                   // sine
    lui(ctx, V1, 0x8004);                       // 80032E38
    addu(ctx, V1, V1, A0);                      // 80032E3C
    lbu(ctx, A1, V1, 0x3C54);                   // 80032E40 wave_table[i]
    nop(ctx);                                   // 80032E44
    SHELL_GOTO(BFC0D348);
PSX_LABEL(BFC0D348):
    SHELL_BLOCK(BFC0D348, 13);
    lbu(ctx, V0, A3, 11);                       // 80032E48 vibrato_ctl
    nop(ctx);                                   // 80032E4C
    srl(ctx, V1, V0, 4);                        // 80032E50 depth
    mult(ctx, V1, A1);                          // 80032E54
    mflo(ctx, V1);                              // 80032E58
    sra(ctx, V1, V1, 7);                        // 80032E5C delta
    andi(ctx, V0, V0, 0xF);                     // 80032E60 speed
    addu(ctx, V0, T8, V0);                      // 80032E64
    sll(ctx, A0, V0, 24);                       // 80032E68
    sra(ctx, A0, A0, 24);                       // 80032E6C
    slti(ctx, A0, A0, 32);                      // 80032E70
    {
        const bool t = bne(ctx, A0, ZERO);      // 80032E74
        lh(ctx, A1, A3, 2);                     // 80032E78 period
        SHELL_BRANCH(t, BFC0D380, BFC0D37C);
    }
PSX_LABEL(BFC0D37C):
    SHELL_BLOCK(BFC0D37C, 1);
    addiu(ctx, V0, V0, -64);                    // 80032E7C
    SHELL_GOTO(BFC0D380);
PSX_LABEL(BFC0D380):
    SHELL_BLOCK(BFC0D380, 3);
    sb(ctx, 0x80032E80u, V0, A3, 9);            // 80032E80 vibrato_pos
    {
        const bool t = bgez(ctx, T8);           // 80032E84
        addu(ctx, V0, A1, V1);                  // 80032E88
        SHELL_BRANCH(t, BFC0D394, BFC0D38C);
    }
PSX_LABEL(BFC0D38C):
    SHELL_BLOCK(BFC0D38C, 2);
    j(ctx);                                     // 80032E8C
    subu(ctx, V0, A1, V1);                      // 80032E90
    PSX_JUMP_TO(kPitchUpdate);
PSX_LABEL(BFC0D394):
    SHELL_BLOCK(BFC0D394, 2);
    j(ctx);                                     // 80032E94
    nop(ctx);                                   // 80032E98
    PSX_JUMP_TO(kPitchUpdate);
}

// Effect 7, tremolo: the same waveform on the tremolo half of wave_ctl,
// delta = depth x m >> 6, volume +- delta held to 0..63 (volume unchanged),
// the position stepped; then the volume update (0x80032F6C: a1 = level, x 256
// on both sides), whose call returns to 0x80032F80.
PSX_BIOS_ROUTINE(1FC0D3A8, 0xF8) {
    PSX_BIOS_ENTRY(1FC0D3A8) {
        PSX_RESUME_AT(BFC0D3C8);
        PSX_RESUME_AT(BFC0D3D0);
        PSX_RESUME_AT(BFC0D3DC);
        PSX_RESUME_AT(BFC0D3E4);
        PSX_RESUME_AT(BFC0D3EC);
        PSX_RESUME_AT(BFC0D3FC);
        PSX_RESUME_AT(BFC0D430);
        PSX_RESUME_AT(BFC0D434);
        PSX_RESUME_AT(BFC0D440);
        PSX_RESUME_AT(BFC0D448);
        PSX_RESUME_AT(BFC0D450);
        PSX_RESUME_AT(BFC0D454);
        PSX_RESUME_AT(BFC0D45C);
        PSX_RESUME_AT(BFC0D46C);
        PSX_RESUME_AT(BFC0D480);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D3A8, 8);
    lb(ctx, T8, A3, 10);                        // 80032EA8 tremolo_pos
    lbu(ctx, V0, A3, 13);                       // 80032EAC wave_ctl
    andi(ctx, A0, T8, 31);                      // 80032EB0
    srl(ctx, V0, V0, 4);                        // 80032EB4
    andi(ctx, V0, V0, 3);                       // 80032EB8
    ori(ctx, V1, ZERO, 1);                      // 80032EBC
    {
        const bool t = bne(ctx, V0, V1);        // 80032EC0
        ori(ctx, V1, ZERO, 2);                  // 80032EC4
        SHELL_BRANCH(t, BFC0D3DC, BFC0D3C8);
    }
PSX_LABEL(BFC0D3C8):
    SHELL_BLOCK(BFC0D3C8, 2);                   // ramp
    {
        const bool t = bgez(ctx, T8);           // 80032EC8
        sll(ctx, A1, A0, 3);                    // 80032ECC
        SHELL_BRANCH(t, BFC0D3FC, BFC0D3D0);
    }
PSX_LABEL(BFC0D3D0):
    SHELL_BLOCK(BFC0D3D0, 3);
    ori(ctx, V1, ZERO, 255);                    // 80032ED0
    j(ctx);                                     // 80032ED4
    subu(ctx, A1, V1, A1);                      // 80032ED8
    SHELL_GOTO(BFC0D3FC);
PSX_LABEL(BFC0D3DC):
    SHELL_BLOCK(BFC0D3DC, 2);
    {
        const bool t = bne(ctx, V0, V1);        // 80032EDC
        ori(ctx, A1, ZERO, 255);                // 80032EE0 square
        SHELL_BRANCH(t, BFC0D3EC, BFC0D3E4);
    }
PSX_LABEL(BFC0D3E4):
    SHELL_BLOCK(BFC0D3E4, 2);
    j(ctx);                                     // 80032EE4
    nop(ctx);                                   // 80032EE8
    SHELL_GOTO(BFC0D3FC);
PSX_LABEL(BFC0D3EC):
    SHELL_BLOCK(BFC0D3EC, 4);                   // sine
    lui(ctx, V1, 0x8004);                       // 80032EEC
    addu(ctx, V1, V1, A0);                      // 80032EF0
    lbu(ctx, A1, V1, 0x3C54);                   // 80032EF4 wave_table[i]
    nop(ctx);                                   // 80032EF8
    SHELL_GOTO(BFC0D3FC);
PSX_LABEL(BFC0D3FC):
    SHELL_BLOCK(BFC0D3FC, 13);
    lbu(ctx, V0, A3, 12);                       // 80032EFC tremolo_ctl
    nop(ctx);                                   // 80032F00
    srl(ctx, V1, V0, 4);                        // 80032F04 depth
    mult(ctx, V1, A1);                          // 80032F08
    mflo(ctx, V1);                              // 80032F0C
    sra(ctx, V1, V1, 6);                        // 80032F10 delta
    andi(ctx, V0, V0, 0xF);                     // 80032F14 speed
    addu(ctx, V0, T8, V0);                      // 80032F18
    sll(ctx, A0, V0, 24);                       // 80032F1C
    sra(ctx, A0, A0, 24);                       // 80032F20
    slti(ctx, A0, A0, 32);                      // 80032F24
    {
        const bool t = bne(ctx, A0, ZERO);      // 80032F28
        lbu(ctx, A1, A3, 7);                    // 80032F2C volume
        SHELL_BRANCH(t, BFC0D434, BFC0D430);
    }
PSX_LABEL(BFC0D430):
    SHELL_BLOCK(BFC0D430, 1);
    addiu(ctx, V0, V0, -64);                    // 80032F30
    SHELL_GOTO(BFC0D434);
PSX_LABEL(BFC0D434):
    SHELL_BLOCK(BFC0D434, 3);
    sb(ctx, 0x80032F34u, V0, A3, 10);           // 80032F34 tremolo_pos
    {
        const bool t = bgez(ctx, T8);           // 80032F38
        addu(ctx, V0, A1, V1);                  // 80032F3C
        SHELL_BRANCH(t, BFC0D448, BFC0D440);
    }
PSX_LABEL(BFC0D440):
    SHELL_BLOCK(BFC0D440, 2);
    j(ctx);                                     // 80032F40
    subu(ctx, V0, A1, V1);                      // 80032F44
    SHELL_GOTO(BFC0D448);
PSX_LABEL(BFC0D448):
    SHELL_BLOCK(BFC0D448, 2);
    {
        const bool t = bgez(ctx, V0);           // 80032F48
        slti(ctx, V1, V0, 64);                  // 80032F4C
        SHELL_BRANCH(t, BFC0D454, BFC0D450);
    }
PSX_LABEL(BFC0D450):
    SHELL_BLOCK(BFC0D450, 1);
    move(ctx, V0, ZERO);                        // 80032F50
    SHELL_GOTO(BFC0D454);
PSX_LABEL(BFC0D454):
    SHELL_BLOCK(BFC0D454, 2);
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032F54
        move(ctx, A1, V0);                      // 80032F58
        SHELL_BRANCH(t, BFC0D46C, BFC0D45C);
    }
PSX_LABEL(BFC0D45C):
    SHELL_BLOCK(BFC0D45C, 2);
    j(ctx);                                     // 80032F5C
    ori(ctx, A1, ZERO, 63);                     // 80032F60
    SHELL_GOTO(BFC0D46C);
PSX_LABEL(BFC0D46C):
    SHELL_BLOCK(BFC0D46C, 5);                   // volume update
    sll(ctx, A1, A1, 8);                        // 80032F6C
    andi(ctx, A1, A1, 0xFFFF);                  // 80032F70
    move(ctx, A2, A1);                          // 80032F74
    jal(ctx, 0x80032F78u);                      // 80032F78
    move(ctx, A0, T1);                          // 80032F7C
    PSX_CALL(0x80032A50u);
PSX_LABEL(BFC0D480):
    SHELL_BLOCK(BFC0D480, 2);
    j(ctx);                                     // 80032F80
    nop(ctx);                                   // 80032F84
    PSX_JUMP_TO(kNext);
}

// Effect A, volume slide: x up to 63, else y down to 0; stored, then the
// volume update.
PSX_BIOS_ROUTINE(1FC0D4A0, 0x3C) {
    PSX_BIOS_ENTRY(1FC0D4A0) {
        PSX_RESUME_AT(BFC0D4B0);
        PSX_RESUME_AT(BFC0D4C0);
        PSX_RESUME_AT(BFC0D4C8);
        PSX_RESUME_AT(BFC0D4D0);
        PSX_RESUME_AT(BFC0D4D4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D4A0, 4);
    lbu(ctx, V0, A3, 7);                        // 80032FA0 volume
    nop(ctx);                                   // 80032FA4
    {
        const bool t = beq(ctx, T4, ZERO);      // 80032FA8
        subu(ctx, A1, V0, T2);                  // 80032FAC
        SHELL_BRANCH(t, BFC0D4C8, BFC0D4B0);
    }
PSX_LABEL(BFC0D4B0):
    SHELL_BLOCK(BFC0D4B0, 4);
    addu(ctx, A1, V0, T4);                      // 80032FB0
    sltiu(ctx, V1, A1, 64);                     // 80032FB4
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032FB8
        nop(ctx);                               // 80032FBC
        SHELL_BRANCH(t, BFC0D4D4, BFC0D4C0);
    }
PSX_LABEL(BFC0D4C0):
    SHELL_BLOCK(BFC0D4C0, 2);
    j(ctx);                                     // 80032FC0
    ori(ctx, A1, ZERO, 63);                     // 80032FC4
    SHELL_GOTO(BFC0D4D4);
PSX_LABEL(BFC0D4C8):
    SHELL_BLOCK(BFC0D4C8, 2);
    {
        const bool t = bgez(ctx, A1);           // 80032FC8
        nop(ctx);                               // 80032FCC
        SHELL_BRANCH(t, BFC0D4D4, BFC0D4D0);
    }
PSX_LABEL(BFC0D4D0):
    SHELL_BLOCK(BFC0D4D0, 1);
    move(ctx, A1, ZERO);                        // 80032FD0
    SHELL_GOTO(BFC0D4D4);
PSX_LABEL(BFC0D4D4):
    SHELL_BLOCK(BFC0D4D4, 2);
    j(ctx);                                     // 80032FD4
    sb(ctx, 0x80032FD8u, A1, A3, 7);            // 80032FD8 volume
    PSX_JUMP_TO(kVolumeUpdate);
}

// Effect E: E9 keys the voice on when tick mod y is 0 (E90 never), EC sets
// volume 0 and silences the voice when the tick equals y; other x nothing.
// Then the decode (0x80033048) and next-channel step (0x80033070) of the loop
// before the frame is open, and the opening of the frame.
PSX_BIOS_ROUTINE(1FC0D4DC, 0xAC) {
    PSX_BIOS_ENTRY(1FC0D4DC) {
        PSX_RESUME_AT(BFC0D4F0);
        PSX_RESUME_AT(BFC0D4F8);
        PSX_RESUME_AT(BFC0D500);
        PSX_RESUME_AT(BFC0D510);
        PSX_RESUME_AT(BFC0D518);
        PSX_RESUME_AT(BFC0D520);
        PSX_RESUME_AT(BFC0D530);
        PSX_RESUME_AT(BFC0D548);
        PSX_RESUME_AT(BFC0D560);
        PSX_RESUME_AT(BFC0D570);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D4DC, 5);
    lui(ctx, V0, 0x8004);                       // 80032FDC
    bios_lw(ctx, 0x80032FE0u, V1, V0, 0x3D70);  // 80032FE0 music_tick
    ori(ctx, V0, ZERO, 9);                      // 80032FE4
    {
        const bool t = beq(ctx, T4, V0);        // 80032FE8
        ori(ctx, V0, ZERO, 0xC);                // 80032FEC
        SHELL_BRANCH(t, BFC0D518, BFC0D4F0);
    }
PSX_LABEL(BFC0D4F0):
    SHELL_BLOCK(BFC0D4F0, 2);
    {
        const bool t = bne(ctx, T4, V0);        // 80032FF0
        nop(ctx);                               // 80032FF4
        SHELL_BRANCH_OUT(t, kNext, BFC0D4F8);
    }
PSX_LABEL(BFC0D4F8):
    SHELL_BLOCK(BFC0D4F8, 2);                   // note cut
    {
        const bool t = bne(ctx, V1, T2);        // 80032FF8
        move(ctx, A0, T1);                      // 80032FFC
        SHELL_BRANCH_OUT(t, kNext, BFC0D500);
    }
PSX_LABEL(BFC0D500):
    SHELL_BLOCK(BFC0D500, 4);
    sb(ctx, 0x80033000u, ZERO, A3, 7);          // 80033000 volume
    move(ctx, A1, ZERO);                        // 80033004
    jal(ctx, 0x80033008u);                      // 80033008
    move(ctx, A2, ZERO);                        // 8003300C
    PSX_CALL(0x80032A50u);
PSX_LABEL(BFC0D510):
    SHELL_BLOCK(BFC0D510, 2);
    j(ctx);                                     // 80033010
    nop(ctx);                                   // 80033014
    PSX_JUMP_TO(kNext);
PSX_LABEL(BFC0D518):
    SHELL_BLOCK(BFC0D518, 2);                   // retrigger
    {
        const bool t = beq(ctx, T2, ZERO);      // 80033018 E90: no interval
        ori(ctx, V0, ZERO, 1);                  // 8003301C
        SHELL_BRANCH_OUT(t, kNext, BFC0D520);
    }
PSX_LABEL(BFC0D520):
    SHELL_BLOCK(BFC0D520, 4);
    divu(ctx, V1, T2);                          // 80033020
    mfhi(ctx, V1);                              // 80033024
    {
        const bool t = bne(ctx, V1, ZERO);      // 80033028
        sllv(ctx, V0, V0, T1);                  // 8003302C
        SHELL_BRANCH_OUT(t, kNext, BFC0D530);
    }
PSX_LABEL(BFC0D530):
    SHELL_BLOCK(BFC0D530, 6);
    andi(ctx, V1, V0, 0xFFFF);                  // 80033030
    lui(ctx, A0, 0x1F80);                       // 80033034
    sh(ctx, 0x80033038u, V1, A0, 0x1D88);       // 80033038 KON 0-15
    srl(ctx, V0, V0, 16);                       // 8003303C
    j(ctx);                                     // 80033040
    sh(ctx, 0x80033044u, V0, A0, 0x1D8A);       // 80033044 KON 16-23
    PSX_JUMP_TO(kNext);
PSX_LABEL(BFC0D548):
    SHELL_BLOCK(BFC0D548, 6);                   // decode before the frame is open
    lbu(ctx, V0, T5, 2);                        // 80033048
    lbu(ctx, T0, T5, 3);                        // 8003304C parameter
    andi(ctx, T7, V0, 0xF);                     // 80033050 effect
    sltiu(ctx, V0, T7, 15);                     // 80033054
    {
        const bool t = beq(ctx, V0, ZERO);      // 80033058
        srl(ctx, T4, T0, 4);                    // 8003305C x
        SHELL_BRANCH(t, BFC0D570, BFC0D560);
    }
PSX_LABEL(BFC0D560):
    SHELL_BLOCK(BFC0D560, 4);
    andi(ctx, T2, T0, 0xF);                     // 80033060 y
    addiu(ctx, SP, SP, -24);                    // 80033064 the frame opens
    j(ctx);                                     // 80033068
    bios_sw(ctx, 0x8003306Cu, RA, SP, 20);      // 8003306C
    PSX_JUMP_TO(0x80032B8Cu);
PSX_LABEL(BFC0D570):
    SHELL_BLOCK(BFC0D570, 5);                   // next channel before the frame is open
    addiu(ctx, T1, T1, 1);                      // 80033070
    addiu(ctx, T5, T5, 4);                      // 80033074
    addiu(ctx, A3, A3, 16);                     // 80033078
    j(ctx);                                     // 8003307C
    addiu(ctx, T6, T6, 16);                     // 80033080
    PSX_JUMP_TO(0x80032B50u);
}
