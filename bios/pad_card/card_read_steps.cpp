// Card sector read steps 1-13, one per acknowledge, reached from the read
// transfer (a0 port, a2 4 * port, v0 sector, v1 0x1F800000). Each reads the
// card's answer to the previous byte, sends the next one, acknowledges
// (control |= 0x10, I_STAT bit 7 cleared) and then tests the answer. Data
// bytes 0-126 travel by the SIO0 fast data path between steps 11 and 12.
//
//   1 0x81 + slot   2 0x52   3 flag byte   4 0x5A   5 0x5D, sector high
//   6 sector low    7 -      8 0x5C        9 0x5D   10 confirmed high
//   11 confirmed low (fast path on)   12 byte 127   13 checksum, end byte 0x47
//
// Shared tails: 0x2C10 (return 0), 0x2C28 (acknowledge, return 0), 0x2D24
// (return -v0), 0x2D3C (acknowledge, 0x5D test), 0x2F38 (return -1), 0x2F3C
// (return v0).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// The acknowledge of a step (six instructions from `at`): control |= 0x10
// through v1, then 0xFFFFFF7F to I_STAT at 0xBF801070.
inline void acknowledge(CPUState* ctx, u32 at) {
    lhu(ctx, T0, V1, 0x104A);
    lui(ctx, T2, 0xBF80);
    ori(ctx, T0, T0, 0x10);
    sh(ctx, at + 0xC, T0, V1, 0x104A);
    addiu(ctx, T0, ZERO, -129);
    sw(ctx, at + 0x14, T0, T2, 0x1070);
}

}  // namespace

// Step 1: select the port and send 0x81 + slot.
PSX_BIOS_ROUTINE(00002BAC, 0x6C) {
    PSX_BIOS_ENTRY(00002BAC) {
        PSX_RESUME_AT(BFC20BE4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2BACu, 25);
    sltu(ctx, T0, ZERO, A0);                    // 2BAC
    sll(ctx, T0, T0, 13);                       // 2BB0 0x2000 for port 1
    sw(ctx, 0x2BB4u, T0, ZERO, 0x4C60);         // 2BB4
    ori(ctx, T0, T0, 0x1003);                   // 2BB8
    sh(ctx, 0x2BBCu, T0, V1, 0x104A);           // 2BBC control
    lw(ctx, T1, A2, 0x4C10);                    // 2BC0 device code
    lbu(ctx, T3, V1, 0x1040);                   // 2BC4 dropped
    andi(ctx, T1, T1, 0x0F);                    // 2BC8
    addiu(ctx, T1, T1, -0x7F);                  // 2BCC 0x81 + slot
    sb(ctx, 0x2BD0u, T1, V1, 0x1040);           // 2BD0
    acknowledge(ctx, 0x2BD4u);                  // 2BD4-2BE8
    addiu(ctx, T0, ZERO, 1);                    // 2BEC
    sw(ctx, 0x2BF0u, T0, ZERO, 0x4C5C);         // 2BF0 transfer running
    for (u32 i = 0; i < 7; ++i) nop(ctx);       // 2BF4-2C0C
PSX_LABEL(BFC20BE4):
    PSX_KERNEL_BLOCK(0x2C10u, 2);
    const u32 t = jr(ctx, RA);                  // 2C10
    move(ctx, V0, ZERO);                        // 2C14
    PSX_JUMP_TO(t);
}

// Step 2: the read command 0x52.
PSX_BIOS_ROUTINE(00002C18, 0x34) {
    PSX_BIOS_ENTRY(00002C18) {
        PSX_RESUME_AT(BFC20BFC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2C18u, 4);
    lbu(ctx, T3, V1, 0x1040);                   // 2C18 answer to the address byte
    addiu(ctx, T1, ZERO, 0x52);                 // 2C1C
    sb(ctx, 0x2C20u, T1, V1, 0x1040);           // 2C20
    nop(ctx);                                   // 2C24
PSX_LABEL(BFC20BFC):
    PSX_KERNEL_BLOCK(0x2C28u, 8);
    acknowledge(ctx, 0x2C28u);                  // 2C28-2C3C
    j(ctx);                                     // 2C40
    nop(ctx);                                   // 2C44
    PSX_JUMP_TO(0x2C10u);
}

// Step 3: the flag byte; a new card (bit 3) is reported here unless pardoned.
PSX_BIOS_ROUTINE(00002C4C, 0xAC) {
    PSX_BIOS_ENTRY(00002C4C) {
        PSX_RESUME_AT(BFC20C5C);
        PSX_RESUME_AT(BFC20C68);
        PSX_RESUME_AT(BFC20CA0);
        PSX_RESUME_AT(BFC20CB0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2C4Cu, 15);
    lbu(ctx, T3, V1, 0x1040);                   // 2C4C flag byte
    sb(ctx, 0x2C50u, ZERO, V1, 0x1040);         // 2C50
    acknowledge(ctx, 0x2C54u);                  // 2C54-2C68
    lw(ctx, T0, ZERO, 0x4C44);                  // 2C6C pardon
    nop(ctx);                                   // 2C70
    nop(ctx);                                   // 2C74
    nop(ctx);                                   // 2C78
    nop(ctx);                                   // 2C7C
    {
        const bool t = bne(ctx, T0, ZERO);      // 2C80 pardoned: 0
        move(ctx, V0, ZERO);                    // 2C84
        PSX_BRANCH_OUT(t, 0x2F3Cu, 0x2C88u);
    }
PSX_LABEL(BFC20C5C):
    PSX_KERNEL_BLOCK(0x2C88u, 3);
    andi(ctx, T0, T3, 0x08);                    // 2C88 new card?
    {
        const bool t = beq(ctx, T0, ZERO);      // 2C8C no: 0
        nop(ctx);                               // 2C90
        PSX_BRANCH_OUT(t, 0x2C10u, 0x2C94u);
    }
PSX_LABEL(BFC20C68):
    PSX_KERNEL_BLOCK(0x2C94u, 14);
    addiu(ctx, SP, SP, -24);                    // 2C94
    sw(ctx, 0x2C98u, RA, SP, 20);               // 2C98
    addiu(ctx, T0, ZERO, 1);                    // 2C9C
    sb(ctx, 0x2CA0u, T0, A0, 0x4C4C);           // 2CA0 status: idle
    lw(ctx, T0, ZERO, 0x4C58);                  // 2CA4
    nop(ctx);                                   // 2CA8
    sw(ctx, 0x2CACu, T0, ZERO, 0x4C54);         // 2CAC port of the result
    addiu(ctx, T2, ZERO, 0xA0);                 // 2CB0
    nop(ctx);                                   // 2CB4
    nop(ctx);                                   // 2CB8
    nop(ctx);                                   // 2CBC
    nop(ctx);                                   // 2CC0
    {
        const u32 t = jalr(ctx, 0x2CC4u, RA, T2);  // 2CC4 A(AAh)
        addiu(ctx, T1, ZERO, 0xAA);                // 2CC8
        PSX_CALL(t);
    }
PSX_LABEL(BFC20CA0):
    PSX_KERNEL_BLOCK(0x2CCCu, 4);
    lui(ctx, A0, 0xF000);                       // 2CCC
    ori(ctx, A0, A0, 0x11);                     // 2CD0
    jal(ctx, 0x2CD4u);                          // 2CD4 event 0xF0000011/0x2000
    ori(ctx, A1, ZERO, 0x2000);                 // 2CD8
    PSX_CALL(0x2610u);
PSX_LABEL(BFC20CB0):
    PSX_KERNEL_BLOCK(0x2CDCu, 6);
    addiu(ctx, T0, ZERO, 1);                    // 2CDC
    sw(ctx, 0x2CE0u, T0, ZERO, 0x4C50);         // 2CE0 reported
    lw(ctx, RA, SP, 20);                        // 2CE4
    addiu(ctx, V0, ZERO, -1);                   // 2CE8
    const u32 t = jr(ctx, RA);                  // 2CEC
    addiu(ctx, SP, SP, 24);                     // 2CF0
    PSX_JUMP_TO(t);
}

// Step 4: 0x5A expected.
PSX_BIOS_ROUTINE(00002CF8, 0x34) {
    PSX_BIOS_ENTRY(00002CF8) {
        PSX_RESUME_AT(BFC20CF8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2CF8u, 11);
    lbu(ctx, T3, V1, 0x1040);                   // 2CF8
    sb(ctx, 0x2CFCu, ZERO, V1, 0x1040);         // 2CFC
    acknowledge(ctx, 0x2D00u);                  // 2D00-2D14
    nop(ctx);                                   // 2D18
    xori(ctx, V0, T3, 0x5A);                    // 2D1C
    sltu(ctx, V0, ZERO, V0);                    // 2D20 1 on a mismatch
PSX_LABEL(BFC20CF8):
    PSX_KERNEL_BLOCK(0x2D24u, 2);
    const u32 t = jr(ctx, RA);                  // 2D24
    subu(ctx, V0, ZERO, V0);                    // 2D28 0 or -1
    PSX_JUMP_TO(t);
}

// Step 5: 0x5D expected; the sector's high byte goes out.
PSX_BIOS_ROUTINE(00002D2C, 0x34) {
    PSX_BIOS_ENTRY(00002D2C) {
        PSX_RESUME_AT(BFC20D10);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2D2Cu, 4);
    lbu(ctx, T3, V1, 0x1040);                   // 2D2C
    sra(ctx, T0, V0, 8);                        // 2D30 high byte
    sb(ctx, 0x2D34u, T0, V1, 0x1040);           // 2D34
    nop(ctx);                                   // 2D38
PSX_LABEL(BFC20D10):
    PSX_KERNEL_BLOCK(0x2D3Cu, 9);
    acknowledge(ctx, 0x2D3Cu);                  // 2D3C-2D50
    xori(ctx, V0, T3, 0x5D);                    // 2D54
    j(ctx);                                     // 2D58
    sltu(ctx, V0, ZERO, V0);                    // 2D5C 1 on a mismatch
    PSX_JUMP_TO(0x2D24u);
}

// Step 6: the sector's low byte goes out.
PSX_BIOS_ROUTINE(00002D60, 0x14) {
    enter_bios(ctx, 0x2D60u);
    PSX_KERNEL_BLOCK(0x2D60u, 5);
    lbu(ctx, T3, V1, 0x1040);                   // 2D60
    nop(ctx);                                   // 2D64
    sb(ctx, 0x2D68u, V0, V1, 0x1040);           // 2D68
    j(ctx);                                     // 2D6C
    nop(ctx);                                   // 2D70
    PSX_JUMP_TO(0x2C28u);
}

// Step 7: 0x00.
PSX_BIOS_ROUTINE(00002D74, 0x14) {
    enter_bios(ctx, 0x2D74u);
    PSX_KERNEL_BLOCK(0x2D74u, 5);
    lbu(ctx, T3, V1, 0x1040);                   // 2D74
    nop(ctx);                                   // 2D78
    sb(ctx, 0x2D7Cu, ZERO, V1, 0x1040);         // 2D7C
    j(ctx);                                     // 2D80
    nop(ctx);                                   // 2D84
    PSX_JUMP_TO(0x2C28u);
}

// Step 8: 0x5C expected.
PSX_BIOS_ROUTINE(00002D88, 0x30) {
    enter_bios(ctx, 0x2D88u);
    PSX_KERNEL_BLOCK(0x2D88u, 11);
    lbu(ctx, T3, V1, 0x1040);                   // 2D88
    sb(ctx, 0x2D8Cu, ZERO, V1, 0x1040);         // 2D8C
    acknowledge(ctx, 0x2D90u);                  // 2D90-2DA4
    xori(ctx, V0, T3, 0x5C);                    // 2DA8
    j(ctx);                                     // 2DAC
    sltu(ctx, V0, ZERO, V0);                    // 2DB0
    PSX_JUMP_TO(0x2D24u);
}

// Step 9: 0x5D expected.
PSX_BIOS_ROUTINE(00002DB8, 0x14) {
    enter_bios(ctx, 0x2DB8u);
    PSX_KERNEL_BLOCK(0x2DB8u, 5);
    lbu(ctx, T3, V1, 0x1040);                   // 2DB8
    nop(ctx);                                   // 2DBC
    sb(ctx, 0x2DC0u, ZERO, V1, 0x1040);         // 2DC0
    j(ctx);                                     // 2DC4
    nop(ctx);                                   // 2DC8
    PSX_JUMP_TO(0x2D3Cu);
}

// Step 10: the card confirms the high byte; the checksum starts.
PSX_BIOS_ROUTINE(00002DCC, 0x5C) {
    PSX_BIOS_ENTRY(00002DCC) {
        PSX_RESUME_AT(BFC20DD4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2DCCu, 13);
    lbu(ctx, T3, V1, 0x1040);                   // 2DCC
    sb(ctx, 0x2DD0u, ZERO, V1, 0x1040);         // 2DD0
    acknowledge(ctx, 0x2DD4u);                  // 2DD4-2DE8
    sra(ctx, T0, V0, 8);                        // 2DEC
    nop(ctx);                                   // 2DF0
    nop(ctx);                                   // 2DF4
    {
        const bool t = bne(ctx, T3, T0);        // 2DF8 not the sent one: -1
        nop(ctx);                               // 2DFC
        PSX_BRANCH_OUT(t, 0x2F38u, 0x2E00u);
    }
PSX_LABEL(BFC20DD4):
    PSX_KERNEL_BLOCK(0x2E00u, 8);
    xor_(ctx, T0, T3, V0);                      // 2E00
    andi(ctx, T0, T0, 0xFF);                    // 2E04 high XOR low
    sw(ctx, 0x2E08u, T0, A2, 0x4C20);           // 2E08 checksum word
    lui(ctx, T1, 1);                            // 2E0C
    addu(ctx, T1, T1, A0);                      // 2E10
    sb(ctx, 0x2E14u, ZERO, T1, -0x5168);        // 2E14 byte 0xAE98 + port := 0
    j(ctx);                                     // 2E18
    nop(ctx);                                   // 2E1C
    PSX_JUMP_TO(0x2C10u);
}

// Step 11: the card confirms the low byte; the fast data path takes over.
PSX_BIOS_ROUTINE(00002E28, 0x4C) {
    PSX_BIOS_ENTRY(00002E28) {
        PSX_RESUME_AT(BFC20E3C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2E28u, 16);
    lui(ctx, T1, 1);                            // 2E28
    addu(ctx, T1, T1, A0);                      // 2E2C
    lbu(ctx, T4, T1, -0x5168);                  // 2E30 byte 0xAE98 + port
    lbu(ctx, T3, V1, 0x1040);                   // 2E34
    sb(ctx, 0x2E38u, T4, V1, 0x1040);           // 2E38
    acknowledge(ctx, 0x2E3Cu);                  // 2E3C-2E50
    andi(ctx, T0, V0, 0xFF);                    // 2E54
    nop(ctx);                                   // 2E58
    nop(ctx);                                   // 2E5C
    {
        const bool t = bne(ctx, T3, T0);        // 2E60 not the sent one: -1
        nop(ctx);                               // 2E64
        PSX_BRANCH_OUT(t, 0x2F38u, 0x2E68u);
    }
PSX_LABEL(BFC20E3C):
    PSX_KERNEL_BLOCK(0x2E68u, 3);
    addiu(ctx, T0, ZERO, 1);                    // 2E68
    j(ctx);                                     // 2E6C
    sw(ctx, 0x2E70u, T0, ZERO, 0x4C40);         // 2E70 fast data path on
    PSX_JUMP_TO(0x2C10u);
}

// Step 12: data byte 127, stored at buffer + 0x7F.
PSX_BIOS_ROUTINE(00002E74, 0x5C) {
    enter_bios(ctx, 0x2E74u);
    PSX_KERNEL_BLOCK(0x2E74u, 16);
    lw(ctx, T4, A2, 0x4C28);                    // 2E74 the request's buffer
    lbu(ctx, T3, V1, 0x1040);                   // 2E78 byte 127
    sb(ctx, 0x2E7Cu, ZERO, V1, 0x1040);         // 2E7C
    acknowledge(ctx, 0x2E80u);                  // 2E80-2E94
    sb(ctx, 0x2E98u, T3, T4, 0x7F);             // 2E98
    lw(ctx, T0, A2, 0x4C20);                    // 2E9C
    nop(ctx);                                   // 2EA0
    xor_(ctx, T0, T0, T3);                      // 2EA4
    sw(ctx, 0x2EA8u, T0, A2, 0x4C20);           // 2EA8 checksum word
    j(ctx);                                     // 2EAC
    nop(ctx);                                   // 2EB0
    PSX_JUMP_TO(0x2C10u);
}

// Step 13: the card's checksum, then the polled end byte.
PSX_BIOS_ROUTINE(00002ED0, 0x74) {
    PSX_BIOS_ENTRY(00002ED0) {
        PSX_RESUME_AT(BFC20EE8);
        PSX_RESUME_AT(BFC20EFC);
        PSX_RESUME_AT(BFC20F0C);
        PSX_RESUME_AT(BFC20F10);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2ED0u, 17);
    lw(ctx, T4, A2, 0x4C20);                    // 2ED0 checksum word
    lbu(ctx, T3, V1, 0x1040);                   // 2ED4 the card's checksum
    sb(ctx, 0x2ED8u, ZERO, V1, 0x1040);         // 2ED8
    acknowledge(ctx, 0x2EDCu);                  // 2EDC-2EF0
    for (u32 i = 0; i < 6; ++i) nop(ctx);       // 2EF4-2F08
    {
        const bool t = bne(ctx, T3, T4);        // 2F0C differs: -1, no end byte
        nop(ctx);                               // 2F10
        PSX_BRANCH_AT(t, BFC20F0C, 0x2F38u, 0x2F14u);
    }
PSX_LABEL(BFC20EE8):
    PSX_KERNEL_BLOCK(0x2F14u, 5);
    lhu(ctx, T0, V1, 0x1044);                   // 2F14 status
    nop(ctx);                                   // 2F18
    andi(ctx, T0, T0, 2);                       // 2F1C a byte received?
    {
        const bool t = beq(ctx, T0, ZERO);      // 2F20 not yet
        nop(ctx);                               // 2F24
        PSX_BRANCH_AT(t, BFC20EE8, 0x2F14u, 0x2F28u);
    }
PSX_LABEL(BFC20EFC):
    PSX_KERNEL_BLOCK(0x2F28u, 4);
    lbu(ctx, T3, V1, 0x1040);                   // 2F28 end byte
    addiu(ctx, T0, ZERO, 0x47);                 // 2F2C
    {
        const bool t = beq(ctx, T3, T0);        // 2F30 good: 1
        addiu(ctx, V0, ZERO, 1);                // 2F34
        PSX_BRANCH_AT(t, BFC20F10, 0x2F3Cu, 0x2F38u);
    }
PSX_LABEL(BFC20F0C):
    PSX_KERNEL_BLOCK(0x2F38u, 1);
    addiu(ctx, V0, ZERO, -1);                   // 2F38
PSX_LABEL(BFC20F10):
    PSX_KERNEL_BLOCK(0x2F3Cu, 2);
    const u32 t = jr(ctx, RA);                  // 2F3C
    nop(ctx);                                   // 2F40
    PSX_JUMP_TO(t);
}
