// File-I/O start-up: the two tables entered in the table of tables, the TTY
// flag stored, the descriptor table cleared and numbered, the TTY set-up
// between POST codes 1 and 2, the search descriptor and cookie words cleared,
// then A(96h) and, as a tail call, A(97h). Frame 24: ra at sp+20, the flag in
// the home slot sp+24.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(1FC04080, 0xAC) {
    PSX_BIOS_ENTRY(1FC04080) {
        PSX_RESUME_AT(BFC040B4);
        PSX_RESUME_AT(BFC040C4);
        PSX_RESUME_AT(BFC040CC);
        PSX_RESUME_AT(BFC040E0);
        PSX_RESUME_AT(BFC040F8);
        PSX_RESUME_AT(BFC04118);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04080, 13);
    addiu(ctx, SP, SP, -24);                    // BFC04080
    bios_sw(ctx, 0xBFC04084u, RA, SP, 20);      // BFC04084
    bios_sw(ctx, 0xBFC04088u, A0, SP, 24);      // BFC04088
    addiu(ctx, T0, ZERO, 0x2C0);                // BFC0408C
    bios_sw(ctx, 0xBFC04090u, T0, ZERO, 0x144); // BFC04090 descriptor table size
    addiu(ctx, T1, ZERO, 0x5F18);               // BFC04094
    bios_sw(ctx, 0xBFC04098u, T1, ZERO, 0x150); // BFC04098 device table
    addiu(ctx, T2, ZERO, 0x6238);               // BFC0409C
    bios_sw(ctx, 0xBFC040A0u, T2, ZERO, 0x154); // BFC040A0 its end
    bios_sw(ctx, 0xBFC040A4u, T2, ZERO, 0x140); // BFC040A4 descriptor table
    bios_sw(ctx, 0xBFC040A8u, A0, ZERO, 0x4C6C);  // BFC040A8 the TTY flag
    addiu(ctx, T3, ZERO, 0x6238);               // BFC040AC
    addiu(ctx, T4, ZERO, 0x64F8);               // BFC040B0
PSX_LABEL(BFC040B4):
    PSX_BIOS_BLOCK(BFC040B4, 4);
    sb(ctx, 0xBFC040B4u, ZERO, T3, 0);          // BFC040B4 cleared byte by byte
    addiu(ctx, T3, T3, 1);                      // BFC040B8
    {
        const bool t = bne(ctx, T3, T4);        // BFC040BC
        nop(ctx);                               // BFC040C0
        PSX_BRANCH(t, BFC040B4, 0xBFC040C4u);
    }
PSX_LABEL(BFC040C4):
    PSX_BIOS_BLOCK(BFC040C4, 2);
    move(ctx, T5, ZERO);                        // BFC040C4
    addiu(ctx, T3, ZERO, 0x6260);               // BFC040C8 descriptor 0's number word
PSX_LABEL(BFC040CC):
    PSX_BIOS_BLOCK(BFC040CC, 5);
    bios_sw(ctx, 0xBFC040CCu, T5, T3, 0);       // BFC040CC
    addiu(ctx, T5, T5, 1);                      // BFC040D0
    sltiu(ctx, T6, T5, 16);                     // BFC040D4
    {
        const bool t = bne(ctx, T6, ZERO);      // BFC040D8
        addiu(ctx, T3, T3, 44);                 // BFC040DC
        PSX_BRANCH(t, BFC040CC, 0xBFC040E0u);
    }
PSX_LABEL(BFC040E0):
    PSX_BIOS_BLOCK(BFC040E0, 6);
    lui(ctx, T0, 0xBF80);                       // BFC040E0
    addiu(ctx, T1, ZERO, 1);                    // BFC040E4
    sb(ctx, 0xBFC040E8u, T1, T0, 0x2041);       // BFC040E8 POST 1
    bios_lw(ctx, 0xBFC040ECu, A0, SP, 24);      // BFC040EC
    jal(ctx, 0xBFC040F0u);                      // BFC040F0 TTY set-up
    nop(ctx);                                   // BFC040F4
    PSX_CALL(0xBFC04B84u);
PSX_LABEL(BFC040F8):
    PSX_BIOS_BLOCK(BFC040F8, 8);
    lui(ctx, T0, 0xBF80);                       // BFC040F8
    addiu(ctx, T1, ZERO, 2);                    // BFC040FC
    sb(ctx, 0xBFC04100u, T1, T0, 0x2041);       // BFC04100 POST 2
    bios_sw(ctx, 0xBFC04104u, ZERO, ZERO, 0x4BF4);  // BFC04104 search descriptor
    bios_sw(ctx, 0xBFC04108u, ZERO, ZERO, 0x5F14);  // BFC04108 cookie
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC0410C
    {
        const u32 t = jalr(ctx, 0xBFC04110u, RA, T2);  // BFC04110 A(96h)
        addiu(ctx, T1, ZERO, 0x96);             // BFC04114
        PSX_CALL(t);
    }
PSX_LABEL(BFC04118):
    PSX_BIOS_BLOCK(BFC04118, 5);
    bios_lw(ctx, 0xBFC04118u, RA, SP, 20);      // BFC04118
    addiu(ctx, SP, SP, 24);                     // BFC0411C
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC04120
    const u32 t = jr(ctx, T2);                  // BFC04124 A(97h), as a tail call
    addiu(ctx, T1, ZERO, 0x97);                 // BFC04128
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x12);
