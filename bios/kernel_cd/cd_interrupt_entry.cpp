// The CD driver's interrupt entry (kernel RAM 0xA8C), the verifier of the
// CD handler record at 0x5EC8: a CD interrupt that is enabled and pending
// has its flags read, copied to 0x5EE0 and acknowledged (the type with 7,
// then the two further flags), and its type handler is entered through the
// type table at 0xBFC0A070 inside a 32-byte frame (ra, s1, s0 saved). The
// handler exit at 0xC00 restores them and answers 1. The driver's words
// live in the kernel's cleared data area: flags copy 0x5EE0, track bytes
// 0x5EE1-0x5EE3, results and counters 0x5EE4-0x5F08, the saved state word
// 0x5F0C and the state word 0x5F10 (0xFFFF idle).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(00000A8C, 0xF0) {
    PSX_BIOS_ENTRY(00000A8C) {
        PSX_RESUME_AT(BFC1EA78);
        PSX_RESUME_AT(BFC1EA8C);
        PSX_RESUME_AT(BFC1EAB0);
        PSX_RESUME_AT(BFC1EACC);
        PSX_RESUME_AT(BFC1EAE0);
        PSX_RESUME_AT(BFC1EB0C);
        PSX_RESUME_AT(BFC1EB2C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xA8Cu, 6);
    lui(ctx, V1, 0xBF80);                            // A8C
    bios_lw(ctx, 0xA90u, V0, V1, 0x1074);            // A90 I_MASK
    nop(ctx);                                        // A94
    andi(ctx, V0, V0, 0x4);                          // A98
    {
        const bool t = beq(ctx, V0, ZERO);           // A9C not enabled: answer 0
        nop(ctx);                                    // AA0 (delay slot)
        PSX_BRANCH_OUT(t, 0x12B4u, 0xAA4u);
    }
PSX_LABEL(BFC1EA78):
    PSX_KERNEL_BLOCK(0xAA4u, 5);
    bios_lw(ctx, 0xAA4u, V0, V1, 0x1070);            // AA4 I_STAT
    nop(ctx);                                        // AA8
    andi(ctx, V0, V0, 0x4);                          // AAC
    {
        const bool t = beq(ctx, V0, ZERO);           // AB0 not pending: answer 0
        addiu(ctx, A1, ZERO, 1);                     // AB4 (delay slot)
        PSX_BRANCH_OUT(t, 0x12B4u, 0xAB8u);
    }
PSX_LABEL(BFC1EA8C):
    PSX_KERNEL_BLOCK(0xAB8u, 9);
    lui(ctx, A0, 0x1F80);                            // AB8
    sb(ctx, 0xABCu, A1, A0, 0x1800);                 // ABC index 1
    lbu(ctx, V0, A0, 0x1803);                        // AC0 interrupt flags
    nop(ctx);                                        // AC4
    sb(ctx, 0xAC8u, V0, ZERO, 0x5EE0);               // AC8 flag copy
    lbu(ctx, V0, ZERO, 0x5EE0);                      // ACC
    andi(ctx, V0, V0, 0x7);                          // AD0
    {
        const bool t = beq(ctx, V0, ZERO);           // AD4
        nop(ctx);                                    // AD8 (delay slot)
        PSX_BRANCH_AT(t, BFC1EACC, 0xAF8u, 0xADCu);
    }
PSX_LABEL(BFC1EAB0):
    PSX_KERNEL_BLOCK(0xADCu, 7);
    sb(ctx, 0xADCu, A1, A0, 0x1800);                 // ADC
    addiu(ctx, V0, ZERO, 7);                         // AE0
    sb(ctx, 0xAE4u, V0, A0, 0x1803);                 // AE4 acknowledge the type
    bios_sw(ctx, 0xAE8u, ZERO, ZERO, 0);             // AE8
    bios_sw(ctx, 0xAECu, ZERO, ZERO, 0);             // AEC
    bios_sw(ctx, 0xAF0u, ZERO, ZERO, 0);             // AF0
    bios_sw(ctx, 0xAF4u, ZERO, ZERO, 0);             // AF4
PSX_LABEL(BFC1EACC):
    PSX_KERNEL_BLOCK(0xAF8u, 5);
    lbu(ctx, V0, ZERO, 0x5EE0);                      // AF8
    nop(ctx);                                        // AFC
    andi(ctx, V0, V0, 0x18);                         // B00
    {
        const bool t = beq(ctx, V0, ZERO);           // B04
        nop(ctx);                                    // B08 (delay slot)
        PSX_BRANCH_AT(t, BFC1EB0C, 0xB38u, 0xB0Cu);
    }
PSX_LABEL(BFC1EAE0):
    PSX_KERNEL_BLOCK(0xB0Cu, 11);
    sb(ctx, 0xB0Cu, A1, A0, 0x1800);                 // B0C
    lui(ctx, V0, 0x0);                               // B10
    lbu(ctx, V0, V0, 0x5EE0);                        // B14
    nop(ctx);                                        // B18
    andi(ctx, V0, V0, 0x18);                         // B1C
    sb(ctx, 0xB20u, V0, A0, 0x1803);                 // B20 acknowledge the further flags
    lui(ctx, V0, 0x0);                               // B24
    bios_sw(ctx, 0xB28u, ZERO, V0, 0);               // B28
    bios_sw(ctx, 0xB2Cu, ZERO, V0, 0);               // B2C
    bios_sw(ctx, 0xB30u, ZERO, V0, 0);               // B30
    bios_sw(ctx, 0xB34u, ZERO, V0, 0);               // B34
PSX_LABEL(BFC1EB0C):
    PSX_KERNEL_BLOCK(0xB38u, 8);
    lbu(ctx, V0, ZERO, 0x5EE0);                      // B38
    nop(ctx);                                        // B3C
    andi(ctx, V0, V0, 0x7);                          // B40
    addiu(ctx, V0, V0, -1);                          // B44
    andi(ctx, V0, V0, 0xFF);                         // B48 n = type - 1
    sltiu(ctx, V1, V0, 5);                           // B4C
    {
        const bool t = beq(ctx, V1, ZERO);           // B50 type 0, 6 or 7: answer 1, no handler
        sll(ctx, V0, V0, 2);                         // B54 (delay slot)
        PSX_BRANCH_OUT(t, 0x12B0u, 0xB58u);
    }
PSX_LABEL(BFC1EB2C):
    PSX_KERNEL_BLOCK(0xB58u, 9);
    lui(ctx, V1, 0xBFC1);                            // B58
    addiu(ctx, V1, V1, -24464);                      // B5C the type table 0xBFC0A070
    addu(ctx, V0, V0, V1);                           // B60
    bios_lw(ctx, 0xB64u, V0, V0, 0);                 // B64
    addiu(ctx, SP, SP, -32);                         // B68
    bios_sw(ctx, 0xB6Cu, RA, SP, 0x1C);              // B6C
    bios_sw(ctx, 0xB70u, S1, SP, 0x18);              // B70
    {
        const u32 t = jr(ctx, V0);                   // B74 the type handler
        bios_sw(ctx, 0xB78u, S0, SP, 0x14);          // B78 (delay slot)
        PSX_JUMP_TO(t);
    }
}

// Handler exit: restores ra, s1 and s0, answers 1 and drops the frame.
PSX_BIOS_ROUTINE(00000C00, 0x4) {
    enter_bios(ctx, 0xC00u);
    PSX_KERNEL_BLOCK(0xC00u, 1);
    bios_lw(ctx, 0xC00u, RA, SP, 0x1C);              // C00
    PSX_FALLTHROUGH_BIOS(0xC04u);
}

PSX_BIOS_ROUTINE(00000C04, 0x4) {
    enter_bios(ctx, 0xC04u);
    PSX_KERNEL_BLOCK(0xC04u, 1);
    bios_lw(ctx, 0xC04u, S1, SP, 0x18);              // C04
    PSX_FALLTHROUGH_BIOS(0xC08u);
}

PSX_BIOS_ROUTINE(00000C08, 0xC) {
    enter_bios(ctx, 0xC08u);
    PSX_KERNEL_BLOCK(0xC08u, 4);
    bios_lw(ctx, 0xC08u, S0, SP, 0x14);              // C08
    addiu(ctx, V0, ZERO, 1);                         // C0C
    {
        const u32 t = jr(ctx, RA);                   // C10
        addiu(ctx, SP, SP, 32);                      // C14 (delay slot)
        PSX_JUMP_TO(t);
    }
}
