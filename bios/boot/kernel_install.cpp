// Kernel installation: the copy of the kernel image to 0x500 with the clearing
// of its zero-initialised data, the A0 table fill, the copies of the vector
// stubs, and the ROM routines that the call tables name: the custom exit
// setters, the B0 and C0 table addresses, the A0 table adjustment, the report
// of a kernel call without a routine and a few small ones.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kMemcpy = 0xBFC085D8u, kMemset = 0xBFC086C4u, kCopy16 = 0xBFC05AFCu, kPrintf = 0xBFC091ECu;
constexpr u32 kPatchDispatcher = 0xBFC07E84u, kStrtol = 0xBFC086E8u;
}  // namespace

// Copy stub: 16 bytes from 0xBFC069x0 to the exception vector (reached as C(07h)).
PSX_BIOS_ROUTINE(1FC05B64, 0x10) {
    enter_bios(ctx, 0x1FC05B64u);
    PSX_BIOS_BLOCK(BFC05B64, 4);
    lui(ctx, A0, 0xBFC0);                        // BFC05B64
    ori(ctx, A0, A0, 0x6950);                    // BFC05B68
    j(ctx);                                      // BFC05B6C
    addiu(ctx, A1, ZERO, 0x80);                  // BFC05B70
    PSX_JUMP_TO(kCopy16);
}
PSX_BIOS_SLOT(C, 0x07);

// Call-vector stubs: 0xA0, 0xB0, 0xC0 in that order.
PSX_BIOS_ROUTINE(1FC05B24, 0x40) {
    PSX_BIOS_ENTRY(1FC05B24) {
        PSX_RESUME_AT(BFC05B3C);
        PSX_RESUME_AT(BFC05B4C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05B24, 6);
    addiu(ctx, SP, SP, -24);                     // BFC05B24
    sw(ctx, 0xBFC05B28u, RA, SP, 20);
    lui(ctx, A0, 0xBFC0);
    ori(ctx, A0, A0, 0x6960);
    jal(ctx, 0xBFC05B34u);
    addiu(ctx, A1, ZERO, 0xA0);
    PSX_CALL(kCopy16);
PSX_LABEL(BFC05B3C):
    PSX_BIOS_BLOCK(BFC05B3C, 4);
    lui(ctx, A0, 0xBFC0);
    ori(ctx, A0, A0, 0x6970);
    jal(ctx, 0xBFC05B44u);
    addiu(ctx, A1, ZERO, 0xB0);
    PSX_CALL(kCopy16);
PSX_LABEL(BFC05B4C):
    PSX_BIOS_BLOCK(BFC05B4C, 6);
    lui(ctx, A0, 0xBFC0);
    ori(ctx, A0, A0, 0x6980);
    lw(ctx, RA, SP, 20);
    addiu(ctx, A1, ZERO, 0xC0);
    j(ctx);                                      // BFC05B5C
    addiu(ctx, SP, SP, 24);
    PSX_JUMP_TO(kCopy16);
}

// Default exit: CustomExitPointer = DefaultExitBuffer (0x4B4C).
PSX_BIOS_ROUTINE(1FC05B74, 0x14) {
    enter_bios(ctx, 0x1FC05B74u);
    PSX_BIOS_BLOCK(BFC05B74, 4);
    addiu(ctx, V0, ZERO, 0x4B4C);                // BFC05B74
    sw(ctx, 0xBFC05B78u, V0, ZERO, 0x4BF8);      // BFC05B78
    const u32 t = jr(ctx, RA);                   // BFC05B7C
    nop(ctx);                                    // BFC05B80
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x18);

// Custom exit: CustomExitPointer = a0, unchecked; v0 = 0.
PSX_BIOS_ROUTINE(1FC05B88, 0xC) {
    enter_bios(ctx, 0x1FC05B88u);
    PSX_BIOS_BLOCK(BFC05B88, 3);
    sw(ctx, 0xBFC05B88u, A0, ZERO, 0x4BF8);      // BFC05B88
    const u32 t = jr(ctx, RA);                   // BFC05B8C
    move(ctx, V0, ZERO);                         // BFC05B90
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x19);

// Clears the word at a0 + 0x18.
PSX_BIOS_ROUTINE(1FC05B94, 8) {
    enter_bios(ctx, 0x1FC05B94u);
    PSX_BIOS_BLOCK(BFC05B94, 2);
    const u32 t = jr(ctx, RA);                   // BFC05B94
    sw(ctx, 0xBFC05B98u, ZERO, A0, 0x18);        // BFC05B98
    PSX_JUMP_TO(t);
}

// v0 = 0: the routine of slots whose callers need only a return.
PSX_BIOS_ROUTINE(1FC05B9C, 8) {
    enter_bios(ctx, 0x1FC05B9Cu);
    PSX_BIOS_BLOCK(BFC05B9C, 2);
    const u32 t = jr(ctx, RA);                   // BFC05B9C
    move(ctx, V0, ZERO);                         // BFC05BA0
    PSX_JUMP_TO(t);
}
// Slots whose callers need only a return.
PSX_BIOS_SLOT(A, 0x3A);
PSX_BIOS_SLOT(A, 0xB2);
PSX_BIOS_SLOT(C, 0x15);
PSX_BIOS_SLOT(C, 0x16);
PSX_BIOS_SLOT(C, 0x17);
PSX_BIOS_SLOT(C, 0x19);

// v0 = 0xBFC00080.
PSX_BIOS_ROUTINE(1FC05BA4, 0xC) {
    enter_bios(ctx, 0x1FC05BA4u);
    PSX_BIOS_BLOCK(BFC05BA4, 3);
    lui(ctx, V0, 0xBFC0);                        // BFC05BA4
    const u32 t = jr(ctx, RA);                   // BFC05BA8
    ori(ctx, V0, V0, 0x80);                      // BFC05BAC
    PSX_JUMP_TO(t);
}

// Address of the B0 table, after the patch dispatcher has seen the calling code.
PSX_BIOS_ROUTINE(1FC05BB0, 0x28) {
    PSX_BIOS_ENTRY(1FC05BB0) {
        PSX_RESUME_AT(BFC05BC4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05BB0, 5);
    addiu(ctx, SP, SP, -24);                     // BFC05BB0
    sw(ctx, 0xBFC05BB4u, RA, SP, 20);
    move(ctx, A0, RA);                           // inside the calling code
    jal(ctx, 0xBFC05BBCu);
    move(ctx, A1, ZERO);                         // 0: B0
    PSX_CALL(kPatchDispatcher);
PSX_LABEL(BFC05BC4):
    PSX_BIOS_BLOCK(BFC05BC4, 5);
    lw(ctx, RA, SP, 20);                         // BFC05BC4
    lui(ctx, V0, 0);                             // the table's address, high half
    addiu(ctx, V0, V0, 0x49CC);                  // and low half
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 24);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x57);

// Address of the C0 table, likewise.
PSX_BIOS_ROUTINE(1FC05BD8, 0x28) {
    PSX_BIOS_ENTRY(1FC05BD8) {
        PSX_RESUME_AT(BFC05BEC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05BD8, 5);
    addiu(ctx, SP, SP, -24);                     // BFC05BD8
    sw(ctx, 0xBFC05BDCu, RA, SP, 20);
    move(ctx, A0, RA);
    jal(ctx, 0xBFC05BE4u);
    addiu(ctx, A1, ZERO, 1);                     // 1: C0
    PSX_CALL(kPatchDispatcher);
PSX_LABEL(BFC05BEC):
    PSX_BIOS_BLOCK(BFC05BEC, 5);
    lw(ctx, RA, SP, 20);                         // BFC05BEC
    lui(ctx, V0, 0);
    addiu(ctx, V0, V0, 0x494C);
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 24);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x56);

// Decimal conversion: strtol(a0, NULL, 10).
PSX_BIOS_ROUTINE(1FC05C00, 0xC) {
    enter_bios(ctx, 0x1FC05C00u);
    PSX_BIOS_BLOCK(BFC05C00, 3);
    move(ctx, A1, ZERO);                         // BFC05C00
    j(ctx);                                      // BFC05C04
    addiu(ctx, A2, ZERO, 10);                    // BFC05C08
    PSX_JUMP_TO(kStrtol);
}

// Second entry of the decimal conversion.
PSX_BIOS_ROUTINE(1FC05C0C, 8) {
    enter_bios(ctx, 0x1FC05C0Cu);
    PSX_BIOS_BLOCK(BFC05C0C, 2);
    j(ctx);                                      // BFC05C0C
    nop(ctx);                                    // BFC05C10
    PSX_JUMP_TO(0xBFC05C00u);
}

// A0 table adjustment: A0 slots 0-9 from B0 slots 0x32-0x3B, A0 slots
// 0x3B-0x3E from B0 slots 0x3C-0x3F, bit 0 of A0 slot 0x0B set. v0 = 0x200.
PSX_BIOS_ROUTINE(1FC05C14, 0x78) {
    PSX_BIOS_ENTRY(1FC05C14) {
        PSX_RESUME_AT(BFC05C30);
        PSX_RESUME_AT(BFC05C48);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05C14, 7);
    addiu(ctx, V1, ZERO, 0x4A94);                // BFC05C14 B0 slot 0x32
    move(ctx, V0, ZERO);                         // BFC05C18 byte offset
    addiu(ctx, A1, ZERO, 40);                    // BFC05C1C
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC05C30):
    PSX_BIOS_BLOCK(BFC05C30, 6);
    lw(ctx, A0, V1, 0);                          // BFC05C30 loop head
    nop(ctx);
    sw(ctx, 0xBFC05C38u, A0, V0, 0x200);         // A0 slot i
    addiu(ctx, V0, V0, 4);
    {
        const bool t = bne(ctx, V0, A1);         // BFC05C40
        addiu(ctx, V1, V1, 4);                   // BFC05C44
        PSX_BRANCH(t, BFC05C30, 0xBFC05C48u);
    }
PSX_LABEL(BFC05C48):
    PSX_BIOS_BLOCK(BFC05C48, 17);
    for (u32 i = 0; i < 4; ++i) {                // BFC05C48-BFC05C74
        lw(ctx, A0, ZERO, (s32)(0x4ABC + 4 * i));
        nop(ctx);
        sw(ctx, 0xBFC05C50u + 12 * i, A0, ZERO, (s32)(0x2EC + 4 * i));
    }
    lw(ctx, A0, ZERO, 0x22C);                    // BFC05C78 A0 slot 0x0B
    addiu(ctx, V0, ZERO, 0x200);                 // BFC05C7C
    ori(ctx, A0, A0, 1);                         // BFC05C80
    const u32 t = jr(ctx, RA);                   // BFC05C84
    sw(ctx, 0xBFC05C88u, A0, ZERO, 0x22C);       // BFC05C88
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x1C);

// Report of a kernel call without a routine (a0 = vector, a1 = number, a2 =
// the caller's return address): twelve lines with the registers saved in
// ThreadControlBlock 0, then the stop byte and an endless loop.
PSX_BIOS_ROUTINE(1FC05C8C, 0x184) {
    PSX_BIOS_ENTRY(1FC05C8C) {
        PSX_RESUME_AT(BFC05CBC);
        PSX_RESUME_AT(BFC05CE0);
        PSX_RESUME_AT(BFC05D00);
        PSX_RESUME_AT(BFC05D20);
        PSX_RESUME_AT(BFC05D40);
        PSX_RESUME_AT(BFC05D60);
        PSX_RESUME_AT(BFC05D80);
        PSX_RESUME_AT(BFC05DA0);
        PSX_RESUME_AT(BFC05DC0);
        PSX_RESUME_AT(BFC05DE0);
        PSX_RESUME_AT(BFC05DF4);
        PSX_RESUME_AT(BFC05E00);
        PSX_RESUME_AT(BFC05E08);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05C8C, 12);
    addiu(ctx, SP, SP, -40);                     // BFC05C8C
    sw(ctx, 0xBFC05C90u, S0, SP, 0x1C);
    sw(ctx, 0xBFC05C94u, S1, SP, 0x20);
    sw(ctx, 0xBFC05C98u, RA, SP, 0x24);
    lw(ctx, S0, ZERO, 0x110);                    // BFC05C9C ThreadControlBlock 0
    move(ctx, A3, A2);                           // BFC05CA0
    move(ctx, A2, A1);
    move(ctx, A1, A0);
    lui(ctx, A0, 0xBFC1);                        // BFC05CAC
    nop(ctx);
    jal(ctx, 0xBFC05CB4u);
    addiu(ctx, A0, A0, -0x67D0);                 // 0xBFC09830
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05CBC):
    PSX_BIOS_BLOCK(BFC05CBC, 9);
    lw(ctx, A1, S0, 0x88);                       // saved return address
    lw(ctx, A2, S0, 0x94);                       // saved SR
    lw(ctx, A3, S0, 0x98);                       // saved cause
    mfc0(ctx, V0, 8);                            // bad virtual address, now
    sw(ctx, 0xBFC05CCCu, V0, SP, 0x10);
    lui(ctx, A0, 0xBFC1);
    nop(ctx);
    jal(ctx, 0xBFC05CD8u);
    addiu(ctx, A0, A0, -0x67A0);                 // 0xBFC09860
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05CE0):
    PSX_BIOS_BLOCK(BFC05CE0, 8);
    lw(ctx, A1, S0, 0x08);
    lw(ctx, A2, S0, 0x0C);
    lw(ctx, A3, S0, 0x10);
    lw(ctx, V0, S0, 0x14);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05CF4u, V0, SP, 0x10);
    jal(ctx, 0xBFC05CF8u);
    addiu(ctx, A0, A0, -26476);                 // 0xBFC09894
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05D00):
    PSX_BIOS_BLOCK(BFC05D00, 8);
    lw(ctx, A1, S0, 0x18);
    lw(ctx, A2, S0, 0x1C);
    lw(ctx, A3, S0, 0x20);
    lw(ctx, V0, S0, 0x24);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05D14u, V0, SP, 0x10);
    jal(ctx, 0xBFC05D18u);
    addiu(ctx, A0, A0, -26436);                 // 0xBFC098BC
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05D20):
    PSX_BIOS_BLOCK(BFC05D20, 8);
    lw(ctx, A1, S0, 0x28);
    lw(ctx, A2, S0, 0x2C);
    lw(ctx, A3, S0, 0x30);
    lw(ctx, V0, S0, 0x34);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05D34u, V0, SP, 0x10);
    jal(ctx, 0xBFC05D38u);
    addiu(ctx, A0, A0, -26396);                 // 0xBFC098E4
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05D40):
    PSX_BIOS_BLOCK(BFC05D40, 8);
    lw(ctx, A1, S0, 0x38);
    lw(ctx, A2, S0, 0x3C);
    lw(ctx, A3, S0, 0x40);
    lw(ctx, V0, S0, 0x44);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05D54u, V0, SP, 0x10);
    jal(ctx, 0xBFC05D58u);
    addiu(ctx, A0, A0, -26356);                 // 0xBFC0990C
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05D60):
    PSX_BIOS_BLOCK(BFC05D60, 8);
    lw(ctx, A1, S0, 0x48);
    lw(ctx, A2, S0, 0x4C);
    lw(ctx, A3, S0, 0x50);
    lw(ctx, V0, S0, 0x54);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05D74u, V0, SP, 0x10);
    jal(ctx, 0xBFC05D78u);
    addiu(ctx, A0, A0, -26316);                 // 0xBFC09934
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05D80):
    PSX_BIOS_BLOCK(BFC05D80, 8);
    lw(ctx, A1, S0, 0x58);
    lw(ctx, A2, S0, 0x5C);
    lw(ctx, A3, S0, 0x60);
    lw(ctx, V0, S0, 0x64);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05D94u, V0, SP, 0x10);
    jal(ctx, 0xBFC05D98u);
    addiu(ctx, A0, A0, -26276);                 // 0xBFC0995C
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05DA0):
    PSX_BIOS_BLOCK(BFC05DA0, 8);
    lw(ctx, A1, S0, 0x68);
    lw(ctx, A2, S0, 0x6C);
    lw(ctx, A3, S0, 0x70);
    lw(ctx, V0, S0, 0x74);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05DB4u, V0, SP, 0x10);
    jal(ctx, 0xBFC05DB8u);
    addiu(ctx, A0, A0, -26236);                 // 0xBFC09984
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05DC0):
    PSX_BIOS_BLOCK(BFC05DC0, 8);
    lw(ctx, A1, S0, 0x78);
    lw(ctx, A2, S0, 0x7C);
    lw(ctx, A3, S0, 0x80);
    lw(ctx, V0, S0, 0x84);
    lui(ctx, A0, 0xBFC1);
    sw(ctx, 0xBFC05DD4u, V0, SP, 0x10);
    jal(ctx, 0xBFC05DD8u);
    addiu(ctx, A0, A0, -26196);                 // 0xBFC099AC
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05DE0):
    PSX_BIOS_BLOCK(BFC05DE0, 5);
    lw(ctx, A1, S0, 0x88);                       // saved return address again
    lw(ctx, A2, S0, 0x8C);                       // saved hi
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0xBFC05DECu);
    addiu(ctx, A0, A0, -0x662C);                 // 0xBFC099D4
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05DF4):
    PSX_BIOS_BLOCK(BFC05DF4, 3);
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0xBFC05DF8u);
    addiu(ctx, A0, A0, -0x6990);                 // 0xBFC09670
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05E00):
    PSX_BIOS_BLOCK(BFC05E00, 2);
    lui(ctx, V0, 0xBF80);                        // BFC05E00
    sb(ctx, 0xBFC05E04u, ZERO, V0, 0x2081);      // BFC05E04 stop byte
PSX_LABEL(BFC05E08):
    PSX_BIOS_BLOCK(BFC05E08, 2);
    j(ctx);                                      // BFC05E08
    nop(ctx);                                    // BFC05E0C
    PSX_GOTO(BFC05E08);
}

// Kernel image: copy the ROM image (length word 0xBFC09604) to 0x500, then
// clear the zero-initialised data from 0x4BA0 (length word 0xBFC09608).
PSX_BIOS_ROUTINE(1FC05E10, 0x44) {
    PSX_BIOS_ENTRY(1FC05E10) {
        PSX_RESUME_AT(BFC05E34);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05E10, 9);
    addiu(ctx, SP, SP, -24);                     // BFC05E10
    sw(ctx, 0xBFC05E14u, RA, SP, 20);
    lui(ctx, A1, 0xBFC2);
    addiu(ctx, A1, A1, -0x1B2C);                 // 0xBFC1E4D4
    lui(ctx, V0, 0xBFC1);
    lw(ctx, A2, V0, -0x69FC);                    // 0xBFC09604
    addiu(ctx, A0, ZERO, 0x500);
    jal(ctx, 0xBFC05E2Cu);
    nop(ctx);
    PSX_CALL(kMemcpy);
PSX_LABEL(BFC05E34):
    PSX_BIOS_BLOCK(BFC05E34, 8);
    lui(ctx, V0, 0xBFC1);                        // BFC05E34
    lw(ctx, A2, V0, -0x69F8);                    // 0xBFC09608
    lw(ctx, RA, SP, 20);
    addiu(ctx, A0, ZERO, 0x4BA0);
    move(ctx, A1, ZERO);
    addiu(ctx, SP, SP, 24);
    j(ctx);                                      // BFC05E4C
    nop(ctx);
    PSX_JUMP_TO(kMemset);
}

// A0 table: 0x300 bytes from the image's copy at 0x464C to 0x200.
PSX_BIOS_ROUTINE(1FC05E54, 0x18) {
    enter_bios(ctx, 0x1FC05E54u);
    PSX_BIOS_BLOCK(BFC05E54, 4);
    addiu(ctx, A0, ZERO, 0x200);                 // BFC05E54
    addiu(ctx, A1, ZERO, 0x464C);
    j(ctx);                                      // BFC05E5C
    addiu(ctx, A2, ZERO, 0x300);
    PSX_JUMP_TO(kMemcpy);
}

// v0 = 0.
PSX_BIOS_ROUTINE(1FC05E6C, 8) {
    enter_bios(ctx, 0x1FC05E6Cu);
    PSX_BIOS_BLOCK(BFC05E6C, 2);
    const u32 t = jr(ctx, RA);                   // BFC05E6C
    move(ctx, V0, ZERO);
    PSX_JUMP_TO(t);
}
