// The CD driver's answers to the controller (inside the interrupt frame the
// entry opened): the data-ready handler (0xB7C: a sector by DMA while a
// read runs, the eight-byte report in states 3 to 5, else an event), the
// event tail (0xC24: B(07h) of class 0xF0000003, then the handler exit),
// the complete handler (0xCC0: ends the outstanding command, finishes the
// controller resets) and the acknowledge handler (0xDF0: follow-up
// commands, the read states, and the case table at 0xBFC0A084 for the
// plain command states 1 to 25) with its cases at 0xF28-0xF5F.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Data-ready handler.
PSX_BIOS_ROUTINE(00000B7C, 0x84) {
    PSX_BIOS_ENTRY(00000B7C) {
        PSX_RESUME_AT(BFC1EB6C);
        PSX_RESUME_AT(BFC1EB74);
        PSX_RESUME_AT(BFC1EB7C);
        PSX_RESUME_AT(BFC1EB84);
        PSX_RESUME_AT(BFC1EB88);
        PSX_RESUME_AT(BFC1EB98);
        PSX_RESUME_AT(BFC1EBA0);
        PSX_RESUME_AT(BFC1EBA8);
        PSX_RESUME_AT(BFC1EBB4);
        PSX_RESUME_AT(BFC1EBB8);
        PSX_RESUME_AT(BFC1EBC0);
        PSX_RESUME_AT(BFC1EBCC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xB7Cu, 7);
    lui(ctx, V0, 0x1F80);                            // B7C
    lbu(ctx, V1, V0, 0x1801);                        // B80 status byte
    lui(ctx, A0, 0x0);                               // B84
    bios_lw(ctx, 0xB88u, A0, A0, 0x5F0C);            // B88 saved state word
    addiu(ctx, V0, ZERO, 0xF6);                      // B8C
    {
        const bool t = beq(ctx, A0, V0);             // B90
        sltiu(ctx, V0, A0, 0xF7);                    // B94 (delay slot)
        PSX_BRANCH_AT(t, BFC1EBCC, 0xBF8u, 0xB98u);
    }
PSX_LABEL(BFC1EB6C):
    PSX_KERNEL_BLOCK(0xB98u, 2);
    {
        const bool t = beq(ctx, V0, ZERO);           // B98
        addiu(ctx, V0, ZERO, 0xE6);                  // B9C (delay slot)
        PSX_BRANCH_AT(t, BFC1EBC0, 0xBECu, 0xBA0u);
    }
PSX_LABEL(BFC1EB74):
    PSX_KERNEL_BLOCK(0xBA0u, 2);
    {
        const bool t = beq(ctx, A0, V0);             // BA0 a read put aside: 0x40
        addiu(ctx, V0, ZERO, 0xEB);                  // BA4 (delay slot)
        PSX_BRANCH_OUT(t, 0xC24u, 0xBA8u);
    }
PSX_LABEL(BFC1EB7C):
    PSX_KERNEL_BLOCK(0xBA8u, 2);
    {
        const bool t = beq(ctx, A0, V0);             // BA8
        addiu(ctx, T1, ZERO, 7);                     // BAC (delay slot)
        PSX_BRANCH_OUT(t, 0xC28u, 0xBB0u);
    }
PSX_LABEL(BFC1EB84):
    PSX_KERNEL_BLOCK(0xBB0u, 1);
    lui(ctx, A0, 0x0);                               // BB0
PSX_LABEL(BFC1EB88):
    PSX_KERNEL_BLOCK(0xBB4u, 4);
    bios_lw(ctx, 0xBB4u, A0, A0, 0x5F10);            // BB4 state word
    addiu(ctx, V0, ZERO, 0xEB);                      // BB8
    {
        const bool t = beq(ctx, A0, V0);             // BBC
        sltiu(ctx, V0, A0, 0xEC);                    // BC0 (delay slot)
        PSX_BRANCH_OUT(t, 0xC24u, 0xBC4u);
    }
PSX_LABEL(BFC1EB98):
    PSX_KERNEL_BLOCK(0xBC4u, 2);
    {
        const bool t = beq(ctx, V0, ZERO);           // BC4
        sltiu(ctx, V0, A0, 6);                       // BC8 (delay slot)
        PSX_BRANCH_OUT(t, 0xC44u, 0xBCCu);
    }
PSX_LABEL(BFC1EBA0):
    PSX_KERNEL_BLOCK(0xBCCu, 2);
    {
        const bool t = beq(ctx, V0, ZERO);           // BCC 6 to 0xEA
        sltiu(ctx, V0, A0, 3);                       // BD0 (delay slot)
        PSX_BRANCH_OUT(t, 0xC18u, 0xBD4u);
    }
PSX_LABEL(BFC1EBA8):
    PSX_KERNEL_BLOCK(0xBD4u, 3);
    nop(ctx);                                        // BD4
    {
        const bool t = beq(ctx, V0, ZERO);           // BD8 3 to 5: the report
        lui(ctx, A0, 0x1F80);                        // BDC (delay slot)
        PSX_BRANCH_OUT(t, 0xC64u, 0xBE0u);
    }
PSX_LABEL(BFC1EBB4):
    PSX_KERNEL_BLOCK(0xBE0u, 1);
    addiu(ctx, T1, ZERO, 7);                         // BE0
PSX_LABEL(BFC1EBB8):
    PSX_KERNEL_BLOCK(0xBE4u, 2);
    {
        j(ctx);                                      // BE4 0x200: nobody waits for this answer
        addiu(ctx, A1, ZERO, 0x200);                 // BE8 (delay slot)
        PSX_JUMP_TO(0xC2Cu);
    }
PSX_LABEL(BFC1EBC0):
    PSX_KERNEL_BLOCK(0xBECu, 3);
    addiu(ctx, V0, ZERO, 0xFB);                      // BEC
    {
        const bool t = bne(ctx, A0, V0);             // BF0
        lui(ctx, A0, 0x0);                           // BF4 (delay slot)
        PSX_BRANCH_AT(t, BFC1EB88, 0xBB4u, 0xBF8u);
    }
PSX_LABEL(BFC1EBCC):
    PSX_KERNEL_BLOCK(0xBF8u, 2);
    {
        jal(ctx, 0xBF8u);                            // BF8 sector transfer, returning into the handler exit
        nop(ctx);                                    // BFC (delay slot)
        PSX_CALL(0x810u);
    }
}

PSX_BIOS_ROUTINE(00000C14, 0x4) {
    enter_bios(ctx, 0xC14u);
    PSX_KERNEL_BLOCK(0xC14u, 1);
    addiu(ctx, SP, SP, 32);                          // C14
    PSX_FALLTHROUGH_BIOS(0xC18u);
}

PSX_BIOS_ROUTINE(00000C18, 0x4) {
    enter_bios(ctx, 0xC18u);
    PSX_KERNEL_BLOCK(0xC18u, 1);
    addiu(ctx, V1, ZERO, 0xE6);                      // C18
    PSX_FALLTHROUGH_BIOS(0xC1Cu);
}

PSX_BIOS_ROUTINE(00000C1C, 0x8) {
    enter_bios(ctx, 0xC1Cu);
    PSX_KERNEL_BLOCK(0xC1Cu, 2);
    {
        const bool t = bne(ctx, A0, V1);             // C1C
        addiu(ctx, T1, ZERO, 7);                     // C20 (delay slot)
        PSX_JUMP_TO(t ? 0xBE4u : 0xC24u);
    }
}

// Event tail: B(07h)(0xF0000003, a1), then the handler exit.
PSX_BIOS_ROUTINE(00000C24, 0x14) {
    PSX_BIOS_ENTRY(00000C24) {
        PSX_RESUME_AT(BFC1EBFC);
        PSX_RESUME_AT(BFC1EC00);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xC24u, 1);
    addiu(ctx, T1, ZERO, 7);                         // C24
PSX_LABEL(BFC1EBFC):
    PSX_KERNEL_BLOCK(0xC28u, 1);
    addiu(ctx, A1, ZERO, 0x40);                      // C28
PSX_LABEL(BFC1EC00):
    PSX_KERNEL_BLOCK(0xC2Cu, 4);
    lui(ctx, A0, 0xF000);                            // C2C
    addiu(ctx, V0, ZERO, 0xB0);                      // C30
    {
        const u32 t = jalr(ctx, 0xC34u, RA, V0);     // C34
        addiu(ctx, A0, A0, 3);                       // C38 (delay slot)
        PSX_CALL(t);
    }
}

PSX_BIOS_ROUTINE(00000C38, 0x4) {
    enter_bios(ctx, 0xC38u);
    PSX_KERNEL_BLOCK(0xC38u, 1);
    addiu(ctx, A0, A0, 3);                           // C38
    PSX_FALLTHROUGH_BIOS(0xC3Cu);
}

PSX_BIOS_ROUTINE(00000C3C, 0x8) {
    enter_bios(ctx, 0xC3Cu);
    PSX_KERNEL_BLOCK(0xC3Cu, 2);
    {
        j(ctx);                                      // C3C
        sltiu(ctx, V0, A0, 6);                       // C40 (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
}

PSX_BIOS_ROUTINE(00000C40, 0xC) {
    PSX_BIOS_ENTRY(00000C40) {
        PSX_RESUME_AT(BFC1EC18);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xC40u, 1);
    sltiu(ctx, V0, A0, 6);                           // C40
PSX_LABEL(BFC1EC18):
    PSX_KERNEL_BLOCK(0xC44u, 3);
    addiu(ctx, V0, ZERO, 0xF6);                      // C44
    {
        const bool t = beq(ctx, A0, V0);             // C48
        addiu(ctx, V0, ZERO, 0xFB);                  // C4C (delay slot)
        PSX_JUMP_TO(t ? 0xBF8u : 0xC50u);
    }
}

PSX_BIOS_ROUTINE(00000C4C, 0x10) {
    PSX_BIOS_ENTRY(00000C4C) {
        PSX_RESUME_AT(BFC1EC24);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xC4Cu, 1);
    addiu(ctx, V0, ZERO, 0xFB);                      // C4C
PSX_LABEL(BFC1EC24):
    PSX_KERNEL_BLOCK(0xC50u, 3);
    nop(ctx);                                        // C50
    {
        const bool t = beq(ctx, A0, V0);             // C54
        addiu(ctx, T1, ZERO, 7);                     // C58 (delay slot)
        PSX_JUMP_TO(t ? 0xBF8u : 0xC5Cu);
    }
}

PSX_BIOS_ROUTINE(00000C5C, 0x4) {
    enter_bios(ctx, 0xC5Cu);
    PSX_KERNEL_BLOCK(0xC5Cu, 2);
    {
        j(ctx);                                      // C5C
        lui(ctx, A0, 0x1F80);                        // C60 (delay slot)
        PSX_JUMP_TO(0xBE4u);
    }
}

// The report of states 3 to 5.
PSX_BIOS_ROUTINE(00000C60, 0x10) {
    PSX_BIOS_ENTRY(00000C60) {
        PSX_RESUME_AT(BFC1EC38);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xC60u, 1);
    lui(ctx, A0, 0x1F80);                            // C60
PSX_LABEL(BFC1EC38):
    PSX_KERNEL_BLOCK(0xC64u, 3);
    sb(ctx, 0xC64u, V1, ZERO, 0x4BE8);               // C64
    lbu(ctx, V0, A0, 0x1801);                        // C68
    nop(ctx);                                        // C6C
    PSX_FALLTHROUGH_BIOS(0xC70u);
}

PSX_BIOS_ROUTINE(00000C70, 0x50) {
    enter_bios(ctx, 0xC70u);
    PSX_KERNEL_BLOCK(0xC70u, 20);
    sb(ctx, 0xC70u, V0, ZERO, 0x4BE9);               // C70
    lbu(ctx, V0, A0, 0x1801);                        // C74
    nop(ctx);                                        // C78
    sb(ctx, 0xC7Cu, V0, ZERO, 0x4BEA);               // C7C
    lbu(ctx, V0, A0, 0x1801);                        // C80
    nop(ctx);                                        // C84
    sb(ctx, 0xC88u, V0, ZERO, 0x4BEB);               // C88
    lbu(ctx, V0, A0, 0x1801);                        // C8C
    nop(ctx);                                        // C90
    sb(ctx, 0xC94u, V0, ZERO, 0x4BEC);               // C94
    lbu(ctx, V0, A0, 0x1801);                        // C98
    nop(ctx);                                        // C9C
    sb(ctx, 0xCA0u, V0, ZERO, 0x4BED);               // CA0
    lbu(ctx, V0, A0, 0x1801);                        // CA4
    nop(ctx);                                        // CA8
    sb(ctx, 0xCACu, V0, ZERO, 0x4BEE);               // CAC
    lbu(ctx, V0, A0, 0x1801);                        // CB0
    nop(ctx);                                        // CB4
    {
        j(ctx);                                      // CB8
        sb(ctx, 0xCBCu, V0, ZERO, 0x4BEF);           // CBC (delay slot)
        PSX_JUMP_TO(0xC24u);
    }
}

// Complete handler.
PSX_BIOS_ROUTINE(00000CC0, 0xC) {
    enter_bios(ctx, 0xCC0u);
    PSX_KERNEL_BLOCK(0xCC0u, 3);
    lui(ctx, A0, 0x1F80);                            // CC0
    move(ctx, V1, ZERO);                             // CC4
    lbu(ctx, V0, A0, 0x1801);                        // CC8 status byte (not used)
    PSX_FALLTHROUGH_BIOS(0xCCCu);
}

PSX_BIOS_ROUTINE(00000CCC, 0x34) {
    PSX_BIOS_ENTRY(00000CCC) {
        PSX_RESUME_AT(BFC1ECB0);
        PSX_RESUME_AT(BFC1ECB8);
        PSX_RESUME_AT(BFC1ECC0);
        PSX_RESUME_AT(BFC1ECCC);
        PSX_RESUME_AT(BFC1ECD0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xCCCu, 4);
    bios_lw(ctx, 0xCCCu, A1, V1, 0x5F10);            // CCC state word
    addiu(ctx, V0, ZERO, 0x1A);                      // CD0
    {
        const bool t = beq(ctx, A1, V0);             // CD4
        sltiu(ctx, V0, A1, 0x1B);                    // CD8 (delay slot)
        PSX_BRANCH_OUT(t, 0xDC0u, 0xCDCu);
    }
PSX_LABEL(BFC1ECB0):
    PSX_KERNEL_BLOCK(0xCDCu, 2);
    {
        const bool t = beq(ctx, V0, ZERO);           // CDC above 0x1A
        addiu(ctx, V0, ZERO, 0x12);                  // CE0 (delay slot)
        PSX_BRANCH_OUT(t, 0xD24u, 0xCE4u);
    }
PSX_LABEL(BFC1ECB8):
    PSX_KERNEL_BLOCK(0xCE4u, 2);
    {
        const bool t = beq(ctx, A1, V0);             // CE4
        sltiu(ctx, V0, A1, 0x13);                    // CE8 (delay slot)
        PSX_BRANCH_OUT(t, 0xD50u, 0xCECu);
    }
PSX_LABEL(BFC1ECC0):
    PSX_KERNEL_BLOCK(0xCECu, 3);
    nop(ctx);                                        // CEC
    {
        const bool t = bne(ctx, V0, ZERO);           // CF0
        addiu(ctx, A2, A1, -8);                      // CF4 8 and 9 (delay slot)
        PSX_BRANCH_AT(t, BFC1ECD0, 0xCFCu, 0xCF8u);
    }
PSX_LABEL(BFC1ECCC):
    PSX_KERNEL_BLOCK(0xCF8u, 1);
    addiu(ctx, A2, A1, -0x15);                       // CF8 0x15 and 0x16
PSX_LABEL(BFC1ECD0):
    PSX_KERNEL_BLOCK(0xCFCu, 1);
    sltiu(ctx, A2, A2, 2);                           // CFC
    PSX_FALLTHROUGH_BIOS(0xD00u);
}

PSX_BIOS_ROUTINE(00000D00, 0x8) {
    enter_bios(ctx, 0xD00u);
    PSX_KERNEL_BLOCK(0xD00u, 2);
    {
        const bool t = bne(ctx, A2, ZERO);           // D00 saved-state clearing first
        bios_lw(ctx, 0xD04u, A3, V1, 0x5F0C);        // D04 (delay slot)
        PSX_JUMP_TO(t ? 0xD80u : 0xD08u);
    }
}

PSX_BIOS_ROUTINE(00000D08, 0xE8) {
    PSX_BIOS_ENTRY(00000D08) {
        PSX_RESUME_AT(BFC1ECE0);
        PSX_RESUME_AT(BFC1ECE4);
        PSX_RESUME_AT(BFC1ECF0);
        PSX_RESUME_AT(BFC1ECF8);
        PSX_RESUME_AT(BFC1ED04);
        PSX_RESUME_AT(BFC1ED0C);
        PSX_RESUME_AT(BFC1ED14);
        PSX_RESUME_AT(BFC1ED1C);
        PSX_RESUME_AT(BFC1ED24);
        PSX_RESUME_AT(BFC1ED38);
        PSX_RESUME_AT(BFC1ED48);
        PSX_RESUME_AT(BFC1ED54);
        PSX_RESUME_AT(BFC1ED64);
        PSX_RESUME_AT(BFC1ED6C);
        PSX_RESUME_AT(BFC1ED7C);
        PSX_RESUME_AT(BFC1ED88);
        PSX_RESUME_AT(BFC1ED94);
        PSX_RESUME_AT(BFC1ED9C);
        PSX_RESUME_AT(BFC1EDA8);
        PSX_RESUME_AT(BFC1EDB4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xD08u, 1);
    ori(ctx, V0, ZERO, 0xFFFF);                      // D08
PSX_LABEL(BFC1ECE0):
    PSX_KERNEL_BLOCK(0xD0Cu, 1);
    bios_sw(ctx, 0xD0Cu, V0, V1, 0x5F10);            // D0C state word
PSX_LABEL(BFC1ECE4):
    PSX_KERNEL_BLOCK(0xD10u, 3);
    addiu(ctx, T1, ZERO, 7);                         // D10
    {
        j(ctx);                                      // D14 0x20: the command ended
        addiu(ctx, A1, ZERO, 0x20);                  // D18 (delay slot)
        PSX_JUMP_TO(0xC2Cu);
    }
PSX_LABEL(BFC1ECF0):
    PSX_KERNEL_BLOCK(0xD1Cu, 2);
    nop(ctx);                                        // D1C
    nop(ctx);                                        // D20
PSX_LABEL(BFC1ECF8):
    // States above 0x1A.
    PSX_KERNEL_BLOCK(0xD24u, 3);
    ori(ctx, V0, ZERO, 0xDDD);                       // D24
    {
        const bool t = beq(ctx, A1, V0);             // D28
        ori(ctx, V0, ZERO, 0xFFFF);                  // D2C (delay slot)
        PSX_BRANCH_AT(t, BFC1EDA8, 0xDD4u, 0xD30u);
    }
PSX_LABEL(BFC1ED04):
    PSX_KERNEL_BLOCK(0xD30u, 2);
    {
        const bool t = beq(ctx, A1, V0);             // D30 idle: 0x200
        addiu(ctx, A2, ZERO, 0xCCC);                 // D34 (delay slot)
        PSX_BRANCH_OUT(t, 0xBE0u, 0xD38u);
    }
PSX_LABEL(BFC1ED0C):
    PSX_KERNEL_BLOCK(0xD38u, 2);
    {
        const bool t = bne(ctx, A1, A2);             // D38
        bios_sw(ctx, 0xD3Cu, V0, V1, 0x5F10);        // D3C (delay slot)
        PSX_BRANCH_OUT(t, 0xD08u, 0xD40u);
    }
PSX_LABEL(BFC1ED14):
    // The initialisation's controller reset completed.
    PSX_KERNEL_BLOCK(0xD40u, 2);
    addiu(ctx, V1, ZERO, 1);                         // D40
    move(ctx, V0, ZERO);                             // D44
PSX_LABEL(BFC1ED1C):
    PSX_KERNEL_BLOCK(0xD48u, 3);                    // to the jump's delay slot at D50
    bios_sw(ctx, 0xD48u, V1, V0, 0x5EE4);            // D48 initialisation result
    {
        j(ctx);                                      // D4C
        addiu(ctx, V0, ZERO, 0xF14);                 // D50 (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
PSX_LABEL(BFC1ED24):
    PSX_KERNEL_BLOCK(0xD50u, 1);
    addiu(ctx, V0, ZERO, 0xF14);                     // D50
    PSX_KERNEL_BLOCK(0xD54u, 4);
    lbu(ctx, A2, A0, 0x1800);                        // D54 status
    andi(ctx, A2, A2, 0x10);                         // D58
    {
        const bool t = beq(ctx, A2, ZERO);           // D5C parameter FIFO full
        nop(ctx);                                    // D60 (delay slot)
        PSX_BRANCH_OUT(t, 0x1070u, 0xD64u);
    }
PSX_LABEL(BFC1ED38):
    PSX_KERNEL_BLOCK(0xD64u, 4);
    bios_sw(ctx, 0xD64u, V0, V1, 0x5F10);            // D64
    sb(ctx, 0xD68u, ZERO, A0, 0x1800);               // D68
    sb(ctx, 0xD6Cu, ZERO, A0, 0x1802);               // D6C
    addiu(ctx, V0, ZERO, 0x14);                      // D70
PSX_LABEL(BFC1ED48):
    PSX_KERNEL_BLOCK(0xD74u, 3);
    sb(ctx, 0xD74u, V0, A0, 0x1801);                 // D74 command register
    {
        j(ctx);                                      // D78
        nop(ctx);                                    // D7C (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
PSX_LABEL(BFC1ED54):
    // Saved-state clearing (states 8, 9, 0x15, 0x16).
    PSX_KERNEL_BLOCK(0xD80u, 4);
    addiu(ctx, V0, ZERO, 0xE6);                      // D80
    addiu(ctx, A2, ZERO, 0xEB);                      // D84
    {
        const bool t = beq(ctx, A3, V0);             // D88
        addiu(ctx, V0, A3, -3);                      // D8C (delay slot)
        PSX_BRANCH_AT(t, BFC1ED7C, 0xDA8u, 0xD90u);
    }
PSX_LABEL(BFC1ED64):
    PSX_KERNEL_BLOCK(0xD90u, 2);
    {
        const bool t = beq(ctx, A3, A2);             // D90
        sltiu(ctx, V0, V0, 3);                       // D94 (delay slot)
        PSX_BRANCH_AT(t, BFC1ED7C, 0xDA8u, 0xD98u);
    }
PSX_LABEL(BFC1ED6C):
    PSX_KERNEL_BLOCK(0xD98u, 4);
    nop(ctx);                                        // D98
    nop(ctx);                                        // D9C
    {
        const bool t = beq(ctx, V0, ZERO);           // DA0
        nop(ctx);                                    // DA4 (delay slot)
        PSX_BRANCH_OUT(t, 0xD08u, 0xDA8u);
    }
PSX_LABEL(BFC1ED7C):
    PSX_KERNEL_BLOCK(0xDA8u, 3);
    ori(ctx, V0, ZERO, 0xFFFF);                      // DA8
    {
        j(ctx);                                      // DAC
        bios_sw(ctx, 0xDB0u, V0, V1, 0x5F0C);        // DB0 saved state word
        PSX_JUMP_TO(0xD08u);
    }
PSX_LABEL(BFC1ED88):
    PSX_KERNEL_BLOCK(0xDB4u, 3);
    nop(ctx);                                        // DB4
    nop(ctx);                                        // DB8
    nop(ctx);                                        // DBC
PSX_LABEL(BFC1ED94):
    // State 0x1A: no defined continuation.
    PSX_KERNEL_BLOCK(0xDC0u, 2);
    lbu(ctx, V0, A0, 0x1801);                        // DC0
    sb(ctx, 0xDC4u, ZERO, ZERO, 0);                  // DC4
PSX_LABEL(BFC1ED9C):
    PSX_KERNEL_BLOCK(0xDC8u, 1);
    break_bios(ctx, 0xDC8u, 0);                      // DC8
    PSX_KERNEL_BLOCK(0xDCCu, 2);
    nop(ctx);                                        // DCC
    nop(ctx);                                        // DD0
PSX_LABEL(BFC1EDA8):
    // The recovery reset completed.
    PSX_KERNEL_BLOCK(0xDD4u, 3);
    bios_sw(ctx, 0xDD4u, ZERO, V1, 0x5EE8);          // DD4 reset-retry flag
    nop(ctx);                                        // DD8
    nop(ctx);                                        // DDC
PSX_LABEL(BFC1EDB4):
    PSX_KERNEL_BLOCK(0xDE0u, 4);
    bios_sw(ctx, 0xDE0u, V0, V1, 0x5F10);            // DE0
    addiu(ctx, T1, ZERO, 7);                         // DE4
    {
        j(ctx);                                      // DE8 0x8000: recovery ended
        ori(ctx, A1, ZERO, 0x8000);                  // DEC (delay slot)
        PSX_JUMP_TO(0xC2Cu);
    }
}

// Acknowledge handler.
PSX_BIOS_ROUTINE(00000DF0, 0x110) {
    PSX_BIOS_ENTRY(00000DF0) {
        PSX_RESUME_AT(BFC1EDD8);
        PSX_RESUME_AT(BFC1EDE0);
        PSX_RESUME_AT(BFC1EDF0);
        PSX_RESUME_AT(BFC1EDF8);
        PSX_RESUME_AT(BFC1EE08);
        PSX_RESUME_AT(BFC1EE24);
        PSX_RESUME_AT(BFC1EE34);
        PSX_RESUME_AT(BFC1EE64);
        PSX_RESUME_AT(BFC1EE80);
        PSX_RESUME_AT(BFC1EE90);
        PSX_RESUME_AT(BFC1EE98);
        PSX_RESUME_AT(BFC1EEA0);
        PSX_RESUME_AT(BFC1EEAC);
        PSX_RESUME_AT(BFC1EEB4);
        PSX_RESUME_AT(BFC1EEC0);
        PSX_RESUME_AT(BFC1EEC8);
        PSX_RESUME_AT(BFC1EECC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xDF0u, 5);
    lui(ctx, V1, 0x0);                               // DF0
    bios_lw(ctx, 0xDF4u, V0, V1, 0x5F10);            // DF4 state word
    addiu(ctx, A2, ZERO, 0x10);                      // DF8
    {
        const bool t = beq(ctx, V0, A2);             // DFC state 0x10: no defined continuation
        addiu(ctx, A2, ZERO, 0x11);                  // E00 (delay slot)
        PSX_BRANCH_OUT(t, 0xFF8u, 0xE04u);
    }
PSX_LABEL(BFC1EDD8):
    PSX_KERNEL_BLOCK(0xE04u, 2);
    {
        const bool t = beq(ctx, V0, A2);             // E04 state 0x11: no defined continuation
        lui(ctx, A0, 0x1F80);                        // E08 (delay slot)
        PSX_BRANCH_AT(t, BFC1EE34, 0xE60u, 0xE0Cu);
    }
PSX_LABEL(BFC1EDE0):
    PSX_KERNEL_BLOCK(0xE0Cu, 4);
    lbu(ctx, A1, A0, 0x1801);                        // E0C status byte
    addiu(ctx, A2, V0, -1);                          // E10
    sltiu(ctx, T0, A2, 25);                          // E14
    sll(ctx, T1, A2, 2);                             // E18
PSX_LABEL(BFC1EDF0):
    PSX_KERNEL_BLOCK(0xE1Cu, 2);
    {
        const bool t = bne(ctx, T0, ZERO);           // E1C states 1 to 25: the case table
        sltiu(ctx, T0, V0, 0xE2);                    // E20 (delay slot)
        PSX_BRANCH_AT(t, BFC1EEB4, 0xEE0u, 0xE24u);
    }
PSX_LABEL(BFC1EDF8):
    PSX_KERNEL_BLOCK(0xE24u, 4);
    addiu(ctx, T2, ZERO, 0x50);                      // E24
    nop(ctx);                                        // E28
    {
        const bool t = beq(ctx, T0, ZERO);           // E2C 0xE2 and above
        nop(ctx);                                    // E30 (delay slot)
        PSX_BRANCH_AT(t, BFC1EE64, 0xE90u, 0xE34u);
    }
PSX_LABEL(BFC1EE08):
    PSX_KERNEL_BLOCK(0xE34u, 7);
    nop(ctx);                                        // E34
    nop(ctx);                                        // E38
    nop(ctx);                                        // E3C
    nop(ctx);                                        // E40
    nop(ctx);                                        // E44
    {
        const bool t = beq(ctx, V0, T2);             // E48 0x50: command completion
        nop(ctx);                                    // E4C (delay slot)
        PSX_BRANCH_OUT(t, 0x10A8u, 0xE50u);
    }
PSX_LABEL(BFC1EE24):
    PSX_KERNEL_BLOCK(0xE50u, 2);
    {
        j(ctx);                                      // E50 states 0 and 0x1A to 0xE1: nothing to do
        nop(ctx);                                    // E54 (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
    PSX_KERNEL_BLOCK(0xE58u, 2);
    nop(ctx);                                        // E58
    nop(ctx);                                        // E5C
PSX_LABEL(BFC1EE34):
    // State 0x11: the saved state back, five answer bytes read.
    PSX_KERNEL_BLOCK(0xE60u, 9);
    bios_lw(ctx, 0xE60u, T0, V1, 0x5F0C);            // E60
    bios_sw(ctx, 0xE64u, T0, V1, 0x5F10);            // E64
    lbu(ctx, T1, A0, 0x1801);                        // E68
    lbu(ctx, T1, A0, 0x1801);                        // E6C
    lbu(ctx, T1, A0, 0x1801);                        // E70
    lbu(ctx, T1, A0, 0x1801);                        // E74
    lbu(ctx, T1, A0, 0x1801);                        // E78
    sb(ctx, 0xE7Cu, ZERO, ZERO, 0);                  // E7C
    break_bios(ctx, 0xE80u, 0);                      // E80
    PSX_KERNEL_BLOCK(0xE84u, 3);
    nop(ctx);                                        // E84
    nop(ctx);                                        // E88
    nop(ctx);                                        // E8C
PSX_LABEL(BFC1EE64):
    // 0xE2 and above: m = 1 << (state - 0xE6).
    PSX_KERNEL_BLOCK(0xE90u, 7);
    addiu(ctx, A3, ZERO, 1);                         // E90
    addiu(ctx, T1, V0, -0xE6);                       // E94
    sllv(ctx, T2, A3, T1);                           // E98
    lui(ctx, T3, 0x21);                              // E9C
    sltiu(ctx, T0, V0, 0xFF);                        // EA0
    {
        const bool t = beq(ctx, T0, ZERO);           // EA4 0xFF and above
        ori(ctx, T3, T3, 0x21);                      // EA8 (delay slot)
        PSX_BRANCH_OUT(t, 0xF0Cu, 0xEACu);
    }
PSX_LABEL(BFC1EE80):
    PSX_KERNEL_BLOCK(0xEACu, 4);
    and_(ctx, T3, T2, T3);                           // EAC
    lui(ctx, T4, 0x100);                             // EB0
    {
        const bool t = bne(ctx, T3, ZERO);           // EB4 0xE6, 0xEB, 0xF6, 0xFB: a read command acknowledged
        ori(ctx, T4, T4, 0x100);                     // EB8 (delay slot)
        PSX_BRANCH_OUT(t, 0x10B8u, 0xEBCu);
    }
PSX_LABEL(BFC1EE90):
    PSX_KERNEL_BLOCK(0xEBCu, 2);
    and_(ctx, T4, T2, T4);                           // EBC
    andi(ctx, T5, V0, 0xEF);                         // EC0
PSX_LABEL(BFC1EE98):
    PSX_KERNEL_BLOCK(0xEC4u, 2);
    {
        const bool t = bne(ctx, T4, ZERO);           // EC4 0xEE, 0xFE: a read's set mode acknowledged
        addiu(ctx, T6, ZERO, 0xE2);                  // EC8 (delay slot)
        PSX_BRANCH_OUT(t, 0x10C4u, 0xECCu);
    }
PSX_LABEL(BFC1EEA0):
    PSX_KERNEL_BLOCK(0xECCu, 3);
    srl(ctx, T7, V0, 4);                             // ECC
    {
        const bool t = bne(ctx, T5, T6);             // ED0 neither 0xE2 nor 0xF2: nothing to do
        addiu(ctx, V0, ZERO, 0x24);                  // ED4 (delay slot)
        PSX_BRANCH_OUT(t, 0xC00u, 0xED8u);
    }
PSX_LABEL(BFC1EEAC):
    PSX_KERNEL_BLOCK(0xED8u, 2);
    {
        j(ctx);                                      // ED8
        subu(ctx, V0, V0, T7);                       // EDC seek 0x16 after 0xE2, seek 0x15 after 0xF2
        PSX_GOTO_AT(BFC1EECC, 0xEF8u);
    }
PSX_LABEL(BFC1EEB4):
    // The case table at 0xBFC0A084, entry state - 1.
    PSX_KERNEL_BLOCK(0xEE0u, 3);
    lui(ctx, A0, 0xBFC1);                            // EE0
    addiu(ctx, A0, A0, -24444);                      // EE4
    addu(ctx, V0, T1, A0);                           // EE8
PSX_LABEL(BFC1EEC0):
    PSX_KERNEL_BLOCK(0xEECu, 3);                    // to the jump's delay slot at EF4
    bios_lw(ctx, 0xEECu, V0, V0, 0);                 // EEC
    {
        const u32 t = jr(ctx, V0);                   // EF0
        addiu(ctx, A2, ZERO, 1);                     // EF4 (delay slot)
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1EEC8):
    PSX_KERNEL_BLOCK(0xEF4u, 1);
    addiu(ctx, A2, ZERO, 1);                         // EF4
PSX_LABEL(BFC1EECC):
    // Follow-up command: state word = v0, then v0 to the command register.
    PSX_KERNEL_BLOCK(0xEF8u, 2);
    bios_sw(ctx, 0xEF8u, V0, V1, 0x5F10);            // EF8
    sb(ctx, 0xEFCu, ZERO, A0, 0x1800);               // EFC
    PSX_FALLTHROUGH_BIOS(0xF00u);
}

PSX_BIOS_ROUTINE(00000F00, 0x10) {
    PSX_BIOS_ENTRY(00000F00) {
        PSX_RESUME_AT(BFC1EEE0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xF00u, 3);
    bios_lw(ctx, 0xF00u, V0, V1, 0x5F10);            // F00
    {
        j(ctx);                                      // F04
        nop(ctx);                                    // F08 (delay slot)
        PSX_JUMP_TO(0xD74u);
    }
PSX_LABEL(BFC1EEE0):
    PSX_KERNEL_BLOCK(0xF0Cu, 1);
    addiu(ctx, T0, ZERO, 0xF14);                     // F0C
    PSX_FALLTHROUGH_BIOS(0xF10u);
}

PSX_BIOS_ROUTINE(00000F10, 0x18) {
    PSX_BIOS_ENTRY(00000F10) {
        PSX_RESUME_AT(BFC1EEEC);
        PSX_RESUME_AT(BFC1EEF4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xF10u, 2);
    {
        const bool t = beq(ctx, V0, T0);             // F10
        ori(ctx, T0, ZERO, 0xFFFF);                  // F14 (delay slot)
        PSX_BRANCH_OUT(t, 0x111Cu, 0xF18u);
    }
PSX_LABEL(BFC1EEEC):
    PSX_KERNEL_BLOCK(0xF18u, 2);
    {
        const bool t = beq(ctx, V0, T0);             // F18 idle: 0x200
        nop(ctx);                                    // F1C (delay slot)
        PSX_BRANCH_OUT(t, 0xBE0u, 0xF20u);
    }
PSX_LABEL(BFC1EEF4):
    PSX_KERNEL_BLOCK(0xF20u, 2);
    {
        j(ctx);                                      // F20
        nop(ctx);                                    // F24 (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
}

// Case with no defined continuation.
PSX_BIOS_ROUTINE(00000F28, 0x8) {
    enter_bios(ctx, 0xF28u);
    PSX_KERNEL_BLOCK(0xF28u, 2);
    lbu(ctx, V0, ZERO, 1);                           // F28
    break_bios(ctx, 0xF2Cu, 0);                      // F2C
}

// Case: reposition flag = 1, 0x20.
PSX_BIOS_ROUTINE(00000F30, 0x10) {
    enter_bios(ctx, 0xF30u);
    PSX_KERNEL_BLOCK(0xF30u, 4);
    addiu(ctx, V0, ZERO, 1);                         // F30
    bios_sw(ctx, 0xF34u, V0, V1, 0x5F08);            // F34
    {
        j(ctx);                                      // F38
        nop(ctx);                                    // F3C (delay slot)
        PSX_JUMP_TO(0xD10u);
    }
}

// Case of the status query: the status byte where the answer pointer says, idle, 0x20.
PSX_BIOS_ROUTINE(00000F40, 0x10) {
    enter_bios(ctx, 0xF40u);
    PSX_KERNEL_BLOCK(0xF40u, 4);
    bios_lw(ctx, 0xF40u, V0, V1, 0x5F00);            // F40
    nop(ctx);                                        // F44
    {
        j(ctx);                                      // F48
        sb(ctx, 0xF4Cu, A1, V0, 0);                  // F4C (delay slot)
        PSX_JUMP_TO(0xD08u);
    }
}

// Case: command completion, then the handler exit.
PSX_BIOS_ROUTINE(00000F50, 0x10) {
    PSX_BIOS_ENTRY(00000F50) {
        PSX_RESUME_AT(BFC1EF2C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xF50u, 2);
    {
        jal(ctx, 0xF50u);                            // F50
        nop(ctx);                                    // F54 (delay slot)
        PSX_CALL(0x948u);
    }
PSX_LABEL(BFC1EF2C):
    PSX_KERNEL_BLOCK(0xF58u, 2);
    {
        j(ctx);                                      // F58
        nop(ctx);                                    // F5C (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
}
