// The console layer: descriptors 0 and 1 on the TTY device, the TTY set-up
// and the stream reset, the character writer with TAB expansion (stops every
// 8 columns) and LF sent as a lone CR, the character and descriptor byte
// readers and writers, the string writer and the print callback. The console
// column is the word 0x64F8; the POST port is the byte 0xBF802041.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Stream reset: close 0-15, the TTY set-up with the stored TTY flag, then
// A(3Ah) with the given a0 as a tail call. Frame 32: s0 at sp+16, ra at
// sp+20, a0 in the home slot sp+32.
PSX_BIOS_ROUTINE(1FC04538, 0x54) {
    PSX_BIOS_ENTRY(1FC04538) {
        PSX_RESUME_AT(BFC0454C);
        PSX_RESUME_AT(BFC04554);
        PSX_RESUME_AT(BFC04564);
        PSX_RESUME_AT(BFC04570);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04538, 5);
    addiu(ctx, SP, SP, -32);                    // BFC04538
    bios_sw(ctx, 0xBFC0453Cu, S0, SP, 16);      // BFC0453C
    bios_sw(ctx, 0xBFC04540u, RA, SP, 20);      // BFC04540
    bios_sw(ctx, 0xBFC04544u, A0, SP, 32);      // BFC04544
    move(ctx, S0, ZERO);                        // BFC04548
PSX_LABEL(BFC0454C):
    PSX_BIOS_BLOCK(BFC0454C, 2);
    jal(ctx, 0xBFC0454Cu);                      // BFC0454C close
    move(ctx, A0, S0);                          // BFC04550
    PSX_CALL(0xBFC04AA8u);
PSX_LABEL(BFC04554):
    PSX_BIOS_BLOCK(BFC04554, 4);
    addiu(ctx, S0, S0, 1);                      // BFC04554
    sltiu(ctx, T0, S0, 16);                     // BFC04558
    {
        const bool t = bne(ctx, T0, ZERO);      // BFC0455C
        nop(ctx);                               // BFC04560
        PSX_BRANCH(t, BFC0454C, 0xBFC04564u);
    }
PSX_LABEL(BFC04564):
    PSX_BIOS_BLOCK(BFC04564, 3);
    bios_lw(ctx, 0xBFC04564u, A0, ZERO, 0x4C6C);  // BFC04564 the TTY flag
    jal(ctx, 0xBFC04568u);                      // BFC04568 TTY set-up
    nop(ctx);                                   // BFC0456C
    PSX_CALL(0xBFC04B84u);
PSX_LABEL(BFC04570):
    PSX_BIOS_BLOCK(BFC04570, 7);
    bios_lw(ctx, 0xBFC04570u, A0, SP, 32);      // BFC04570
    bios_lw(ctx, 0xBFC04574u, S0, SP, 16);      // BFC04574
    bios_lw(ctx, 0xBFC04578u, RA, SP, 20);      // BFC04578
    addiu(ctx, SP, SP, 32);                     // BFC0457C
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC04580
    const u32 t = jr(ctx, T2);                  // BFC04584 A(3Ah)
    addiu(ctx, T1, ZERO, 0x3A);                 // BFC04588
    PSX_JUMP_TO(t);
}

// Print callback: each of the a1 bytes at a0, sign-extended, to B(3Dh).
PSX_BIOS_ROUTINE(1FC04668, 0x4C) {
    PSX_BIOS_ENTRY(1FC04668) {
        PSX_RESUME_AT(BFC04680);
        PSX_RESUME_AT(BFC04688);
        PSX_RESUME_AT(BFC04698);
        PSX_RESUME_AT(BFC046A0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04668, 6);
    addiu(ctx, SP, SP, -32);                    // BFC04668
    bios_sw(ctx, 0xBFC0466Cu, S0, SP, 16);      // BFC0466C
    bios_sw(ctx, 0xBFC04670u, S1, SP, 20);      // BFC04670
    bios_sw(ctx, 0xBFC04674u, RA, SP, 24);      // BFC04674
    move(ctx, S0, A0);                          // BFC04678
    addu(ctx, S1, A0, A1);                      // BFC0467C the end
PSX_LABEL(BFC04680):
    PSX_BIOS_BLOCK(BFC04680, 2);
    {
        const bool t = beq(ctx, S0, S1);        // BFC04680
        nop(ctx);                               // BFC04684
        PSX_BRANCH(t, BFC046A0, 0xBFC04688u);
    }
PSX_LABEL(BFC04688):
    PSX_BIOS_BLOCK(BFC04688, 4);
    lb(ctx, A0, S0, 0);                         // BFC04688
    addiu(ctx, T2, ZERO, 0xB0);                 // BFC0468C
    {
        const u32 t = jalr(ctx, 0xBFC04690u, RA, T2);  // BFC04690 B(3Dh)
        addiu(ctx, T1, ZERO, 0x3D);             // BFC04694
        PSX_CALL(t);
    }
PSX_LABEL(BFC04698):
    PSX_BIOS_BLOCK(BFC04698, 2);
    j(ctx);                                     // BFC04698
    addiu(ctx, S0, S0, 1);                      // BFC0469C
    PSX_GOTO(BFC04680);
PSX_LABEL(BFC046A0):
    PSX_BIOS_BLOCK(BFC046A0, 5);
    bios_lw(ctx, 0xBFC046A0u, RA, SP, 24);      // BFC046A0
    bios_lw(ctx, 0xBFC046A4u, S1, SP, 20);      // BFC046A4
    bios_lw(ctx, 0xBFC046A8u, S0, SP, 16);      // BFC046A8
    const u32 t = jr(ctx, RA);                  // BFC046AC
    addiu(ctx, SP, SP, 32);                     // BFC046B0
    PSX_JUMP_TO(t);
}

// Standard-stream opener: close 0 and 1, open the TTY path with mode 1; if
// that gave 0, open it again with mode 2 as a tail call.
PSX_BIOS_ROUTINE(1FC04B2C, 0x50) {
    PSX_BIOS_ENTRY(1FC04B2C) {
        PSX_RESUME_AT(BFC04B3C);
        PSX_RESUME_AT(BFC04B44);
        PSX_RESUME_AT(BFC04B54);
        PSX_RESUME_AT(BFC04B5C);
        PSX_RESUME_AT(BFC04B70);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04B2C, 4);
    addiu(ctx, SP, SP, -24);                    // BFC04B2C
    bios_sw(ctx, 0xBFC04B30u, RA, SP, 20);      // BFC04B30
    jal(ctx, 0xBFC04B34u);                      // BFC04B34 close 0
    move(ctx, A0, ZERO);                        // BFC04B38
    PSX_CALL(0xBFC04AA8u);
PSX_LABEL(BFC04B3C):
    PSX_BIOS_BLOCK(BFC04B3C, 2);
    jal(ctx, 0xBFC04B3Cu);                      // BFC04B3C close 1
    addiu(ctx, A0, ZERO, 1);                    // BFC04B40
    PSX_CALL(0xBFC04AA8u);
PSX_LABEL(BFC04B44):
    PSX_BIOS_BLOCK(BFC04B44, 4);
    lui(ctx, A0, 0xBFC1);                       // BFC04B44
    addiu(ctx, A0, A0, -0x6860);                // BFC04B48 0xBFC097A0
    jal(ctx, 0xBFC04B4Cu);                      // BFC04B4C open
    addiu(ctx, A1, ZERO, 1);                    // BFC04B50
    PSX_CALL(0xBFC046C0u);
PSX_LABEL(BFC04B54):
    PSX_BIOS_BLOCK(BFC04B54, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // BFC04B54
        lui(ctx, A0, 0xBFC1);                   // BFC04B58
        PSX_BRANCH(t, BFC04B70, 0xBFC04B5Cu);
    }
PSX_LABEL(BFC04B5C):
    PSX_BIOS_BLOCK(BFC04B5C, 5);
    addiu(ctx, A0, A0, -0x6860);                // BFC04B5C
    addiu(ctx, A1, ZERO, 2);                    // BFC04B60
    bios_lw(ctx, 0xBFC04B64u, RA, SP, 20);      // BFC04B64
    j(ctx);                                     // BFC04B68 open, as a tail call
    addiu(ctx, SP, SP, 24);                     // BFC04B6C
    PSX_JUMP_TO(0xBFC046C0u);
PSX_LABEL(BFC04B70):
    PSX_BIOS_BLOCK(BFC04B70, 3);
    bios_lw(ctx, 0xBFC04B70u, RA, SP, 20);      // BFC04B70
    const u32 t = jr(ctx, RA);                  // BFC04B74
    addiu(ctx, SP, SP, 24);                     // BFC04B78
    PSX_JUMP_TO(t);
}

// TTY set-up: POST 3, column 0, the TTY device removed by name, POST 4; flag 0
// installs through A(99h), flag 1 through A(98h) (the number is 0x99 - flag),
// any other flag returns at once; then POST 5, the standard streams, POST 6.
// Frame 24: ra at sp+20, the flag in the home slot sp+24.
PSX_BIOS_ROUTINE(1FC04B84, 0x80) {
    PSX_BIOS_ENTRY(1FC04B84) {
        PSX_RESUME_AT(BFC04BAC);
        PSX_RESUME_AT(BFC04BC8);
        PSX_RESUME_AT(BFC04BD8);
        PSX_RESUME_AT(BFC04BEC);
        PSX_RESUME_AT(BFC04BF8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04B84, 10);
    addiu(ctx, SP, SP, -24);                    // BFC04B84
    bios_sw(ctx, 0xBFC04B88u, RA, SP, 20);      // BFC04B88
    bios_sw(ctx, 0xBFC04B8Cu, A0, SP, 24);      // BFC04B8C
    lui(ctx, T0, 0xBF80);                       // BFC04B90
    addiu(ctx, T1, ZERO, 3);                    // BFC04B94
    sb(ctx, 0xBFC04B98u, T1, T0, 0x2041);       // BFC04B98 POST 3
    bios_sw(ctx, 0xBFC04B9Cu, ZERO, ZERO, 0x64F8);  // BFC04B9C column 0
    lui(ctx, A0, 0xBFC1);                       // BFC04BA0
    jal(ctx, 0xBFC04BA4u);                      // BFC04BA4 device removal
    addiu(ctx, A0, A0, -0x6858);                // BFC04BA8 0xBFC097A8
    PSX_CALL(0xBFC04270u);
PSX_LABEL(BFC04BAC):
    PSX_BIOS_BLOCK(BFC04BAC, 7);
    lui(ctx, T0, 0xBF80);                       // BFC04BAC
    addiu(ctx, T1, ZERO, 4);                    // BFC04BB0
    sb(ctx, 0xBFC04BB4u, T1, T0, 0x2041);       // BFC04BB4 POST 4
    bios_lw(ctx, 0xBFC04BB8u, T2, SP, 24);      // BFC04BB8 the flag
    sltiu(ctx, T3, T2, 2);                      // BFC04BBC
    {
        const bool t = beq(ctx, T3, ZERO);      // BFC04BC0 neither 0 nor 1
        addiu(ctx, T4, ZERO, 0x99);             // BFC04BC4
        PSX_BRANCH(t, BFC04BF8, 0xBFC04BC8u);
    }
PSX_LABEL(BFC04BC8):
    PSX_BIOS_BLOCK(BFC04BC8, 4);
    subu(ctx, T1, T4, T2);                      // BFC04BC8 A(99h) or A(98h)
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC04BCC
    {
        const u32 t = jalr(ctx, 0xBFC04BD0u, RA, T2);  // BFC04BD0
        nop(ctx);                               // BFC04BD4
        PSX_CALL(t);
    }
PSX_LABEL(BFC04BD8):
    PSX_BIOS_BLOCK(BFC04BD8, 5);
    lui(ctx, T0, 0xBF80);                       // BFC04BD8
    addiu(ctx, T1, ZERO, 5);                    // BFC04BDC
    sb(ctx, 0xBFC04BE0u, T1, T0, 0x2041);       // BFC04BE0 POST 5
    jal(ctx, 0xBFC04BE4u);                      // BFC04BE4 standard streams
    nop(ctx);                                   // BFC04BE8
    PSX_CALL(0xBFC04B2Cu);
PSX_LABEL(BFC04BEC):
    PSX_BIOS_BLOCK(BFC04BEC, 3);
    lui(ctx, T0, 0xBF80);                       // BFC04BEC
    addiu(ctx, T1, ZERO, 6);                    // BFC04BF0
    sb(ctx, 0xBFC04BF4u, T1, T0, 0x2041);       // BFC04BF4 POST 6
PSX_LABEL(BFC04BF8):
    PSX_BIOS_BLOCK(BFC04BF8, 3);
    bios_lw(ctx, 0xBFC04BF8u, RA, SP, 20);      // BFC04BF8
    const u32 t = jr(ctx, RA);                  // BFC04BFC
    addiu(ctx, SP, SP, 24);                     // BFC04C00
    PSX_JUMP_TO(t);
}

// Descriptor byte reader: one byte from a0; -1 when the read gives 0 or less,
// else the byte sign-extended.
PSX_BIOS_ROUTINE(1FC04CBC, 0x30) {
    PSX_BIOS_ENTRY(1FC04CBC) {
        PSX_RESUME_AT(BFC04CD0);
        PSX_RESUME_AT(BFC04CD8);
        PSX_RESUME_AT(BFC04CE0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04CBC, 5);
    addiu(ctx, SP, SP, -24);                    // BFC04CBC
    bios_sw(ctx, 0xBFC04CC0u, RA, SP, 20);      // BFC04CC0
    addiu(ctx, A1, SP, 16);                     // BFC04CC4 the byte buffer
    jal(ctx, 0xBFC04CC8u);                      // BFC04CC8 read
    addiu(ctx, A2, ZERO, 1);                    // BFC04CCC
    PSX_CALL(0xBFC04840u);
PSX_LABEL(BFC04CD0):
    PSX_BIOS_BLOCK(BFC04CD0, 2);
    {
        const bool t = blez(ctx, V0);           // BFC04CD0
        addiu(ctx, V0, ZERO, -1);               // BFC04CD4
        PSX_BRANCH(t, BFC04CE0, 0xBFC04CD8u);
    }
PSX_LABEL(BFC04CD8):
    PSX_BIOS_BLOCK(BFC04CD8, 2);
    lb(ctx, V0, SP, 16);                        // BFC04CD8
    nop(ctx);                                   // BFC04CDC
PSX_LABEL(BFC04CE0):
    PSX_BIOS_BLOCK(BFC04CE0, 3);
    bios_lw(ctx, 0xBFC04CE0u, RA, SP, 20);      // BFC04CE0
    const u32 t = jr(ctx, RA);                  // BFC04CE4
    addiu(ctx, SP, SP, 24);                     // BFC04CE8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x3A);

// Descriptor byte writer: the low byte of a0 to descriptor a1.
PSX_BIOS_ROUTINE(1FC04CF0, 0x28) {
    PSX_BIOS_ENTRY(1FC04CF0) {
        PSX_RESUME_AT(BFC04D0C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04CF0, 7);
    addiu(ctx, SP, SP, -24);                    // BFC04CF0
    bios_sw(ctx, 0xBFC04CF4u, RA, SP, 20);      // BFC04CF4
    sb(ctx, 0xBFC04CF8u, A0, SP, 16);           // BFC04CF8
    move(ctx, A0, A1);                          // BFC04CFC
    addiu(ctx, A1, SP, 16);                     // BFC04D00
    jal(ctx, 0xBFC04D04u);                      // BFC04D04 write
    addiu(ctx, A2, ZERO, 1);                    // BFC04D08
    PSX_CALL(0xBFC04974u);
PSX_LABEL(BFC04D0C):
    PSX_BIOS_BLOCK(BFC04D0C, 3);
    bios_lw(ctx, 0xBFC04D0Cu, RA, SP, 20);      // BFC04D0C
    const u32 t = jr(ctx, RA);                  // BFC04D10
    addiu(ctx, SP, SP, 24);                     // BFC04D14
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x3B);

// Character writer: TAB writes spaces up to the next multiple of 8 (at least
// one) and gives 0; LF writes a CR (through itself) and sets the column to 0;
// anything else advances the column and writes its low byte to descriptor 1.
PSX_BIOS_ROUTINE(1FC04D1C, 0x7C) {
    PSX_BIOS_ENTRY(1FC04D1C) {
        PSX_RESUME_AT(BFC04D30);
        PSX_RESUME_AT(BFC04D38);
        PSX_RESUME_AT(BFC04D48);
        PSX_RESUME_AT(BFC04D50);
        PSX_RESUME_AT(BFC04D58);
        PSX_RESUME_AT(BFC04D60);
        PSX_RESUME_AT(BFC04D6C);
        PSX_RESUME_AT(BFC04D8C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04D1C, 5);
    addiu(ctx, SP, SP, -24);                    // BFC04D1C
    bios_sw(ctx, 0xBFC04D20u, RA, SP, 20);      // BFC04D20
    addiu(ctx, T0, ZERO, 9);                    // BFC04D24
    {
        const bool t = bne(ctx, A0, T0);        // BFC04D28
        addiu(ctx, T0, ZERO, 10);               // BFC04D2C
        PSX_BRANCH(t, BFC04D50, 0xBFC04D30u);
    }
PSX_LABEL(BFC04D30):
    PSX_BIOS_BLOCK(BFC04D30, 2);
    jal(ctx, 0xBFC04D30u);                      // BFC04D30 a space
    addiu(ctx, A0, ZERO, 0x20);                 // BFC04D34
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04D38):
    PSX_BIOS_BLOCK(BFC04D38, 4);
    bios_lw(ctx, 0xBFC04D38u, T1, ZERO, 0x64F8);  // BFC04D38 the column
    andi(ctx, T1, T1, 7);                       // BFC04D3C
    {
        const bool t = bne(ctx, T1, ZERO);      // BFC04D40 not at a stop yet
        nop(ctx);                               // BFC04D44
        PSX_BRANCH(t, BFC04D30, 0xBFC04D48u);
    }
PSX_LABEL(BFC04D48):
    PSX_BIOS_BLOCK(BFC04D48, 2);
    j(ctx);                                     // BFC04D48
    move(ctx, V0, ZERO);                        // BFC04D4C
    PSX_GOTO(BFC04D8C);
PSX_LABEL(BFC04D50):
    PSX_BIOS_BLOCK(BFC04D50, 2);
    {
        const bool t = bne(ctx, A0, T0);        // BFC04D50
        nop(ctx);                               // BFC04D54
        PSX_BRANCH(t, BFC04D6C, 0xBFC04D58u);
    }
PSX_LABEL(BFC04D58):
    PSX_BIOS_BLOCK(BFC04D58, 2);
    jal(ctx, 0xBFC04D58u);                      // BFC04D58 LF: a CR
    addiu(ctx, A0, ZERO, 0x0D);                 // BFC04D5C
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04D60):
    PSX_BIOS_BLOCK(BFC04D60, 3);
    bios_sw(ctx, 0xBFC04D60u, ZERO, ZERO, 0x64F8);  // BFC04D60 column 0
    j(ctx);                                     // BFC04D64
    nop(ctx);                                   // BFC04D68
    PSX_GOTO(BFC04D8C);
PSX_LABEL(BFC04D6C):
    PSX_BIOS_BLOCK(BFC04D6C, 8);
    bios_lw(ctx, 0xBFC04D6Cu, T1, ZERO, 0x64F8);  // BFC04D6C
    addiu(ctx, T1, T1, 1);                      // BFC04D70
    bios_sw(ctx, 0xBFC04D74u, T1, ZERO, 0x64F8);  // BFC04D74 column + 1
    sb(ctx, 0xBFC04D78u, A0, SP, 16);           // BFC04D78 the byte buffer
    addiu(ctx, A0, ZERO, 1);                    // BFC04D7C descriptor 1
    addiu(ctx, A1, SP, 16);                     // BFC04D80
    jal(ctx, 0xBFC04D84u);                      // BFC04D84 write
    addiu(ctx, A2, ZERO, 1);                    // BFC04D88
    PSX_CALL(0xBFC04974u);
PSX_LABEL(BFC04D8C):
    PSX_BIOS_BLOCK(BFC04D8C, 3);
    bios_lw(ctx, 0xBFC04D8Cu, RA, SP, 20);      // BFC04D8C
    const u32 t = jr(ctx, RA);                  // BFC04D90
    addiu(ctx, SP, SP, 24);                     // BFC04D94
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x3D);

// Character reader: one byte from descriptor 0, bit 7 cleared.
PSX_BIOS_ROUTINE(1FC04DA0, 0x2C) {
    PSX_BIOS_ENTRY(1FC04DA0) {
        PSX_RESUME_AT(BFC04DB8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04DA0, 6);
    addiu(ctx, SP, SP, -24);                    // BFC04DA0
    bios_sw(ctx, 0xBFC04DA4u, RA, SP, 20);      // BFC04DA4
    move(ctx, A0, ZERO);                        // BFC04DA8
    addiu(ctx, A1, SP, 16);                     // BFC04DAC
    jal(ctx, 0xBFC04DB0u);                      // BFC04DB0 read
    addiu(ctx, A2, ZERO, 1);                    // BFC04DB4
    PSX_CALL(0xBFC04840u);
PSX_LABEL(BFC04DB8):
    PSX_BIOS_BLOCK(BFC04DB8, 5);
    lbu(ctx, V0, SP, 16);                       // BFC04DB8
    andi(ctx, V0, V0, 0x7F);                    // BFC04DBC
    bios_lw(ctx, 0xBFC04DC0u, RA, SP, 20);      // BFC04DC0
    const u32 t = jr(ctx, RA);                  // BFC04DC4
    addiu(ctx, SP, SP, 24);                     // BFC04DC8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x3C);

// String writer: every byte up to the 0 through the character writer; a null
// pointer writes the ROM text instead.
PSX_BIOS_ROUTINE(1FC04F1C, 0x48) {
    PSX_BIOS_ENTRY(1FC04F1C) {
        PSX_RESUME_AT(BFC04F30);
        PSX_RESUME_AT(BFC04F38);
        PSX_RESUME_AT(BFC04F44);
        PSX_RESUME_AT(BFC04F4C);
        PSX_RESUME_AT(BFC04F54);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04F1C, 5);
    addiu(ctx, SP, SP, -24);                    // BFC04F1C
    bios_sw(ctx, 0xBFC04F20u, S0, SP, 16);      // BFC04F20
    bios_sw(ctx, 0xBFC04F24u, RA, SP, 20);      // BFC04F24
    {
        const bool t = bne(ctx, A0, ZERO);      // BFC04F28
        move(ctx, S0, A0);                      // BFC04F2C
        PSX_BRANCH(t, BFC04F38, 0xBFC04F30u);
    }
PSX_LABEL(BFC04F30):
    PSX_BIOS_BLOCK(BFC04F30, 2);
    lui(ctx, S0, 0xBFC1);                       // BFC04F30
    addiu(ctx, S0, S0, -0x6854);                // BFC04F34 0xBFC097AC
PSX_LABEL(BFC04F38):
    PSX_BIOS_BLOCK(BFC04F38, 3);
    lb(ctx, A0, S0, 0);                         // BFC04F38
    {
        const bool t = beq(ctx, A0, ZERO);      // BFC04F3C
        nop(ctx);                               // BFC04F40
        PSX_BRANCH(t, BFC04F54, 0xBFC04F44u);
    }
PSX_LABEL(BFC04F44):
    PSX_BIOS_BLOCK(BFC04F44, 2);
    jal(ctx, 0xBFC04F44u);                      // BFC04F44 character writer
    addiu(ctx, S0, S0, 1);                      // BFC04F48
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04F4C):
    PSX_BIOS_BLOCK(BFC04F4C, 2);
    j(ctx);                                     // BFC04F4C
    nop(ctx);                                   // BFC04F50
    PSX_GOTO(BFC04F38);
PSX_LABEL(BFC04F54):
    PSX_BIOS_BLOCK(BFC04F54, 4);
    bios_lw(ctx, 0xBFC04F54u, RA, SP, 20);      // BFC04F54
    bios_lw(ctx, 0xBFC04F58u, S0, SP, 16);      // BFC04F58
    const u32 t = jr(ctx, RA);                  // BFC04F5C
    addiu(ctx, SP, SP, 24);                     // BFC04F60
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x3F);

// Line reader: characters from the character reader into a0 (at most 125 and
// a 0), echoed through the character writer. BS and DEL erase the last one
// (BS, space, BS) when there is one; TAB is stored as a space; CR or LF end
// the line (a CR is echoed, a 0 stored, the column set to 0, a0 returned);
// 0x16 stores the next byte whatever it is; other control bytes and bytes past
// the limit ring the bell (BEL). Frame 32: s0 the buffer, s1 the write
// position, s2 the limit, ra at sp+28.
PSX_BIOS_ROUTINE(1FC04DCC, 0x140) {
    PSX_BIOS_ENTRY(1FC04DCC) {
        PSX_RESUME_AT(BFC04DEC);
        PSX_RESUME_AT(BFC04DF4);
        PSX_RESUME_AT(BFC04E00);
        PSX_RESUME_AT(BFC04E08);
        PSX_RESUME_AT(BFC04E0C);
        PSX_RESUME_AT(BFC04E18);
        PSX_RESUME_AT(BFC04E20);
        PSX_RESUME_AT(BFC04E28);
        PSX_RESUME_AT(BFC04E30);
        PSX_RESUME_AT(BFC04E38);
        PSX_RESUME_AT(BFC04E44);
        PSX_RESUME_AT(BFC04E4C);
        PSX_RESUME_AT(BFC04E54);
        PSX_RESUME_AT(BFC04E5C);
        PSX_RESUME_AT(BFC04E60);
        PSX_RESUME_AT(BFC04E68);
        PSX_RESUME_AT(BFC04E78);
        PSX_RESUME_AT(BFC04E84);
        PSX_RESUME_AT(BFC04E8C);
        PSX_RESUME_AT(BFC04E98);
        PSX_RESUME_AT(BFC04EA8);
        PSX_RESUME_AT(BFC04EB0);
        PSX_RESUME_AT(BFC04EBC);
        PSX_RESUME_AT(BFC04EC0);
        PSX_RESUME_AT(BFC04EC8);
        PSX_RESUME_AT(BFC04ED0);
        PSX_RESUME_AT(BFC04EDC);
        PSX_RESUME_AT(BFC04EEC);
        PSX_RESUME_AT(BFC04EF4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04DCC, 8);
    addiu(ctx, SP, SP, -32);                    // BFC04DCC
    bios_sw(ctx, 0xBFC04DD0u, S0, SP, 16);      // BFC04DD0
    bios_sw(ctx, 0xBFC04DD4u, S1, SP, 20);      // BFC04DD4
    bios_sw(ctx, 0xBFC04DD8u, S2, SP, 24);      // BFC04DD8
    bios_sw(ctx, 0xBFC04DDCu, RA, SP, 28);      // BFC04DDC
    move(ctx, S0, A0);                          // BFC04DE0
    move(ctx, S1, A0);                          // BFC04DE4
    addiu(ctx, S2, A0, 125);                    // BFC04DE8 the limit
PSX_LABEL(BFC04DEC):
    PSX_BIOS_BLOCK(BFC04DEC, 2);
    jal(ctx, 0xBFC04DECu);                      // BFC04DEC character reader
    nop(ctx);                                   // BFC04DF0
    PSX_CALL(0xBFC04DA0u);
PSX_LABEL(BFC04DF4):
    PSX_BIOS_BLOCK(BFC04DF4, 3);
    addiu(ctx, T0, ZERO, 8);                    // BFC04DF4
    {
        const bool t = beq(ctx, V0, T0);        // BFC04DF8 BS
        addiu(ctx, T0, ZERO, 0x7F);             // BFC04DFC
        PSX_BRANCH(t, BFC04E0C, 0xBFC04E00u);
    }
PSX_LABEL(BFC04E00):
    PSX_BIOS_BLOCK(BFC04E00, 2);
    {
        const bool t = bne(ctx, V0, T0);        // BFC04E00 not DEL
        nop(ctx);                               // BFC04E04
        PSX_BRANCH(t, BFC04E38, 0xBFC04E08u);
    }
PSX_LABEL(BFC04E08):
    PSX_BIOS_BLOCK(BFC04E08, 1);
    nop(ctx);                                   // BFC04E08
PSX_LABEL(BFC04E0C):
    PSX_BIOS_BLOCK(BFC04E0C, 3);
    sltu(ctx, T1, S0, S1);                      // BFC04E0C something to erase
    {
        const bool t = beq(ctx, T1, ZERO);      // BFC04E10
        nop(ctx);                               // BFC04E14
        PSX_BRANCH(t, BFC04E38, 0xBFC04E18u);
    }
PSX_LABEL(BFC04E18):
    PSX_BIOS_BLOCK(BFC04E18, 2);
    jal(ctx, 0xBFC04E18u);                      // BFC04E18
    addiu(ctx, A0, ZERO, 8);                    // BFC04E1C
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04E20):
    PSX_BIOS_BLOCK(BFC04E20, 2);
    jal(ctx, 0xBFC04E20u);                      // BFC04E20
    addiu(ctx, A0, ZERO, 0x20);                 // BFC04E24
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04E28):
    PSX_BIOS_BLOCK(BFC04E28, 2);
    jal(ctx, 0xBFC04E28u);                      // BFC04E28
    addiu(ctx, A0, ZERO, 8);                    // BFC04E2C
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04E30):
    PSX_BIOS_BLOCK(BFC04E30, 2);
    j(ctx);                                     // BFC04E30
    addiu(ctx, S1, S1, -1);                     // BFC04E34
    PSX_GOTO(BFC04DEC);
PSX_LABEL(BFC04E38):
    PSX_BIOS_BLOCK(BFC04E38, 3);
    addiu(ctx, T0, ZERO, 9);                    // BFC04E38
    {
        const bool t = bne(ctx, V0, T0);        // BFC04E3C
        addiu(ctx, T0, ZERO, 10);               // BFC04E40
        PSX_BRANCH(t, BFC04E4C, 0xBFC04E44u);
    }
PSX_LABEL(BFC04E44):
    PSX_BIOS_BLOCK(BFC04E44, 2);
    j(ctx);                                     // BFC04E44 TAB: a space
    addiu(ctx, V0, ZERO, 0x20);                 // BFC04E48
    PSX_GOTO(BFC04ED0);
PSX_LABEL(BFC04E4C):
    PSX_BIOS_BLOCK(BFC04E4C, 2);
    {
        const bool t = beq(ctx, V0, T0);        // BFC04E4C LF
        addiu(ctx, T0, ZERO, 13);               // BFC04E50
        PSX_BRANCH(t, BFC04E60, 0xBFC04E54u);
    }
PSX_LABEL(BFC04E54):
    PSX_BIOS_BLOCK(BFC04E54, 2);
    {
        const bool t = bne(ctx, V0, T0);        // BFC04E54 not CR
        nop(ctx);                               // BFC04E58
        PSX_BRANCH(t, BFC04E78, 0xBFC04E5Cu);
    }
PSX_LABEL(BFC04E5C):
    PSX_BIOS_BLOCK(BFC04E5C, 1);
    nop(ctx);                                   // BFC04E5C
PSX_LABEL(BFC04E60):
    PSX_BIOS_BLOCK(BFC04E60, 2);
    jal(ctx, 0xBFC04E60u);                      // BFC04E60 the line end: CR
    addiu(ctx, A0, ZERO, 13);                   // BFC04E64
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04E68):
    PSX_BIOS_BLOCK(BFC04E68, 4);
    sb(ctx, 0xBFC04E68u, ZERO, S1, 0);          // BFC04E68
    bios_sw(ctx, 0xBFC04E6Cu, ZERO, ZERO, 0x64F8);  // BFC04E6C column 0
    j(ctx);                                     // BFC04E70
    move(ctx, V0, S0);                          // BFC04E74
    PSX_GOTO(BFC04EF4);
PSX_LABEL(BFC04E78):
    PSX_BIOS_BLOCK(BFC04E78, 3);
    addiu(ctx, T0, ZERO, 0x16);                 // BFC04E78
    {
        const bool t = bne(ctx, V0, T0);        // BFC04E7C not quote-next
        nop(ctx);                               // BFC04E80
        PSX_BRANCH(t, BFC04EB0, 0xBFC04E84u);
    }
PSX_LABEL(BFC04E84):
    PSX_BIOS_BLOCK(BFC04E84, 2);
    jal(ctx, 0xBFC04E84u);                      // BFC04E84 the quoted byte
    nop(ctx);                                   // BFC04E88
    PSX_CALL(0xBFC04DA0u);
PSX_LABEL(BFC04E8C):
    PSX_BIOS_BLOCK(BFC04E8C, 3);
    sltu(ctx, T1, S1, S2);                      // BFC04E8C
    {
        const bool t = beq(ctx, T1, ZERO);      // BFC04E90 full
        nop(ctx);                               // BFC04E94
        PSX_BRANCH(t, BFC04EC0, 0xBFC04E98u);
    }
PSX_LABEL(BFC04E98):
    PSX_BIOS_BLOCK(BFC04E98, 4);
    sb(ctx, 0xBFC04E98u, V0, S1, 0);            // BFC04E98
    addiu(ctx, S1, S1, 1);                      // BFC04E9C
    jal(ctx, 0xBFC04EA0u);                      // BFC04EA0 echo
    move(ctx, A0, V0);                          // BFC04EA4
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04EA8):
    PSX_BIOS_BLOCK(BFC04EA8, 2);
    j(ctx);                                     // BFC04EA8
    nop(ctx);                                   // BFC04EAC
    PSX_GOTO(BFC04DEC);
PSX_LABEL(BFC04EB0):
    PSX_BIOS_BLOCK(BFC04EB0, 3);
    sltiu(ctx, T1, V0, 0x20);                   // BFC04EB0
    {
        const bool t = beq(ctx, T1, ZERO);      // BFC04EB4 printable (or DEL)
        nop(ctx);                               // BFC04EB8
        PSX_BRANCH(t, BFC04ED0, 0xBFC04EBCu);
    }
PSX_LABEL(BFC04EBC):
    PSX_BIOS_BLOCK(BFC04EBC, 1);
    nop(ctx);                                   // BFC04EBC
PSX_LABEL(BFC04EC0):
    PSX_BIOS_BLOCK(BFC04EC0, 2);
    jal(ctx, 0xBFC04EC0u);                      // BFC04EC0 BEL
    addiu(ctx, A0, ZERO, 7);                    // BFC04EC4
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04EC8):
    PSX_BIOS_BLOCK(BFC04EC8, 2);
    j(ctx);                                     // BFC04EC8
    nop(ctx);                                   // BFC04ECC
    PSX_GOTO(BFC04DEC);
PSX_LABEL(BFC04ED0):
    PSX_BIOS_BLOCK(BFC04ED0, 3);
    sltu(ctx, T1, S1, S2);                      // BFC04ED0
    {
        const bool t = beq(ctx, T1, ZERO);      // BFC04ED4 full
        nop(ctx);                               // BFC04ED8
        PSX_BRANCH(t, BFC04EC0, 0xBFC04EDCu);
    }
PSX_LABEL(BFC04EDC):
    PSX_BIOS_BLOCK(BFC04EDC, 4);
    sb(ctx, 0xBFC04EDCu, V0, S1, 0);            // BFC04EDC
    addiu(ctx, S1, S1, 1);                      // BFC04EE0
    jal(ctx, 0xBFC04EE4u);                      // BFC04EE4 echo
    move(ctx, A0, V0);                          // BFC04EE8
    PSX_CALL(0xBFC04D1Cu);
PSX_LABEL(BFC04EEC):
    PSX_BIOS_BLOCK(BFC04EEC, 2);
    j(ctx);                                     // BFC04EEC
    nop(ctx);                                   // BFC04EF0
    PSX_GOTO(BFC04DEC);
PSX_LABEL(BFC04EF4):
    PSX_BIOS_BLOCK(BFC04EF4, 6);
    bios_lw(ctx, 0xBFC04EF4u, RA, SP, 28);      // BFC04EF4
    bios_lw(ctx, 0xBFC04EF8u, S2, SP, 24);      // BFC04EF8
    bios_lw(ctx, 0xBFC04EFCu, S1, SP, 20);      // BFC04EFC
    bios_lw(ctx, 0xBFC04F00u, S0, SP, 16);      // BFC04F00
    const u32 t = jr(ctx, RA);                  // BFC04F04
    addiu(ctx, SP, SP, 32);                     // BFC04F08
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x3E);
