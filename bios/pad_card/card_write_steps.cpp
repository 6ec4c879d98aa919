// Card sector write steps 1-10, one per acknowledge, reached from the write
// transfer (a0 port, a1 4 * port, v0 sector, v1 0x1F800000, a frame of 0x18
// bytes with the step driver's ra at sp + 0x14). Every step leaves through the
// epilogue at 0x3004. All 128 data bytes travel by the SIO0 fast data path
// between steps 6 and 7.
//
//   1 0x81 + slot   2 0x57   3 flag byte (kept at 0xAE94 + port)   4 0x5A
//   5 0x5D, sector high (checksum starts)   6 sector low (fast path on)
//   7 checksum   8 -   9 0x5C   10 0x5D, then the polled end byte 0x47
//
// The write code also holds short translated functions that begin inside
// it (0x3000-0x3010, the parts of steps 2, 3 and 5); each runs to the next
// and continues there through the dispatcher.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// The acknowledge of a step (six instructions from `at`), as in the read.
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
PSX_BIOS_ROUTINE(00002F9C, 0x64) {
    enter_bios(ctx, 0x2F9Cu);
    PSX_KERNEL_BLOCK(0x2F9Cu, 20);
    sltu(ctx, T0, ZERO, A0);                    // 2F9C
    sll(ctx, T0, T0, 13);                       // 2FA0 0x2000 for port 1
    sw(ctx, 0x2FA4u, T0, ZERO, 0x4C60);         // 2FA4
    ori(ctx, T0, T0, 0x1003);                   // 2FA8
    sh(ctx, 0x2FACu, T0, V1, 0x104A);           // 2FAC control
    lw(ctx, T1, A1, 0x4C10);                    // 2FB0 device code
    lbu(ctx, T3, V1, 0x1040);                   // 2FB4 dropped
    andi(ctx, T1, T1, 0x0F);                    // 2FB8
    addiu(ctx, T1, T1, -0x7F);                  // 2FBC 0x81 + slot
    sb(ctx, 0x2FC0u, T1, V1, 0x1040);           // 2FC0
    acknowledge(ctx, 0x2FC4u);                  // 2FC4-2FD8
    addiu(ctx, T0, ZERO, 1);                    // 2FDC
    sw(ctx, 0x2FE0u, T0, ZERO, 0x4C5C);         // 2FE0 transfer running
    j(ctx);                                     // 2FE4
    nop(ctx);                                   // 2FE8
    PSX_JUMP_TO(0x3000u);
}

// v0 := 0, then the epilogue.
PSX_BIOS_ROUTINE(00003000, 0x4) {
    enter_bios(ctx, 0x3000u);
    PSX_KERNEL_BLOCK(0x3000u, 1);
    move(ctx, V0, ZERO);                        // 3000
    PSX_FALLTHROUGH_BIOS(0x3004u);
}

// Epilogue: ra back from the frame ...
PSX_BIOS_ROUTINE(00003004, 0x4) {
    enter_bios(ctx, 0x3004u);
    PSX_KERNEL_BLOCK(0x3004u, 1);
    lw(ctx, RA, SP, 20);                        // 3004
    PSX_FALLTHROUGH_BIOS(0x3008u);
}

// ... its load delay slot ...
PSX_BIOS_ROUTINE(00003008, 0x4) {
    enter_bios(ctx, 0x3008u);
    PSX_KERNEL_BLOCK(0x3008u, 1);
    nop(ctx);                                   // 3008
    PSX_FALLTHROUGH_BIOS(0x300Cu);
}

// ... and the return with the frame removed in the delay slot.
PSX_BIOS_ROUTINE(0000300C, 0x4) {
    enter_bios(ctx, 0x300Cu);
    PSX_KERNEL_BLOCK(0x300Cu, 2);
    const u32 t = jr(ctx, RA);                  // 300C
    addiu(ctx, SP, SP, 24);                     // 3010
    PSX_JUMP_TO(t);
}

// The delay-slot instruction entered on its own.
PSX_BIOS_ROUTINE(00003010, 0x4) {
    enter_bios(ctx, 0x3010u);
    PSX_KERNEL_BLOCK(0x3010u, 1);
    addiu(ctx, SP, SP, 24);                     // 3010
    PSX_FALLTHROUGH_BIOS(0x3014u);
}

// Step 2: the write command 0x57 (through the acknowledge tail at 0x3024).
PSX_BIOS_ROUTINE(00003014, 0x4) {
    enter_bios(ctx, 0x3014u);
    PSX_KERNEL_BLOCK(0x3014u, 1);
    lui(ctx, V0, 0x1F80);                       // 3014
    PSX_FALLTHROUGH_BIOS(0x3018u);
}

PSX_BIOS_ROUTINE(00003018, 0x18) {
    PSX_BIOS_ENTRY(00003018) {
        PSX_RESUME_AT(BFC20FF8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3018u, 3);
    lbu(ctx, T3, V0, 0x1040);                   // 3018 answer to the address byte
    addiu(ctx, T0, ZERO, 0x57);                 // 301C
    sb(ctx, 0x3020u, T0, V0, 0x1040);           // 3020
PSX_LABEL(BFC20FF8):
    PSX_KERNEL_BLOCK(0x3024u, 3);
    lhu(ctx, T0, V0, 0x104A);                   // 3024 acknowledge (v0 = I/O base)
    nop(ctx);                                   // 3028
    ori(ctx, T0, T0, 0x10);                     // 302C
    PSX_FALLTHROUGH_BIOS(0x3030u);
}

PSX_BIOS_ROUTINE(00003030, 0x10) {
    enter_bios(ctx, 0x3030u);
    PSX_KERNEL_BLOCK(0x3030u, 4);
    sh(ctx, 0x3030u, T0, V0, 0x104A);           // 3030
    lui(ctx, T2, 0xBF80);                       // 3034
    addiu(ctx, T1, ZERO, -129);                 // 3038
    sw(ctx, 0x303Cu, T1, T2, 0x1070);           // 303C
    PSX_FALLTHROUGH_BIOS(0x3040u);
}

PSX_BIOS_ROUTINE(00003040, 0x8) {
    enter_bios(ctx, 0x3040u);
    PSX_KERNEL_BLOCK(0x3040u, 2);
    j(ctx);                                     // 3040
    move(ctx, V0, ZERO);                        // 3044
    PSX_JUMP_TO(0x3004u);
}

// Step 3: the flag byte, kept for step 10; a new card (bit 3) is reported
// here unless pardoned.
PSX_BIOS_ROUTINE(00003048, 0x4) {
    enter_bios(ctx, 0x3048u);
    PSX_KERNEL_BLOCK(0x3048u, 1);
    lui(ctx, V0, 0x1F80);                       // 3048
    PSX_FALLTHROUGH_BIOS(0x304Cu);
}

PSX_BIOS_ROUTINE(0000304C, 0xC) {
    enter_bios(ctx, 0x304Cu);
    PSX_KERNEL_BLOCK(0x304Cu, 3);
    lbu(ctx, A1, V0, 0x1040);                   // 304C flag byte
    sb(ctx, 0x3050u, ZERO, V0, 0x1040);         // 3050
    lhu(ctx, V0, V0, 0x104A);                   // 3054 control
    PSX_FALLTHROUGH_BIOS(0x3058u);
}

PSX_BIOS_ROUTINE(00003058, 0x8) {
    enter_bios(ctx, 0x3058u);
    PSX_KERNEL_BLOCK(0x3058u, 2);
    ori(ctx, V0, V0, 0x10);                     // 3058
    nop(ctx);                                   // 305C
    PSX_FALLTHROUGH_BIOS(0x3060u);
}

PSX_BIOS_ROUTINE(00003060, 0x10) {
    enter_bios(ctx, 0x3060u);
    PSX_KERNEL_BLOCK(0x3060u, 4);
    sh(ctx, 0x3060u, V0, V1, 0x104A);           // 3060
    lui(ctx, T2, 0xBF80);                       // 3064
    addiu(ctx, T1, ZERO, -129);                 // 3068
    sw(ctx, 0x306Cu, T1, T2, 0x1070);           // 306C
    PSX_FALLTHROUGH_BIOS(0x3070u);
}

PSX_BIOS_ROUTINE(00003070, 0x8) {
    enter_bios(ctx, 0x3070u);
    PSX_KERNEL_BLOCK(0x3070u, 2);
    ori(ctx, V0, ZERO, 0xAE94);                 // 3070
    nop(ctx);                                   // 3074
    PSX_FALLTHROUGH_BIOS(0x3078u);
}

PSX_BIOS_ROUTINE(00003078, 0x74) {
    PSX_BIOS_ENTRY(00003078) {
        PSX_RESUME_AT(BFC21068);
        PSX_RESUME_AT(BFC21070);
        PSX_RESUME_AT(BFC2109C);
        PSX_RESUME_AT(BFC210AC);
        PSX_RESUME_AT(BFC210B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3078u, 7);
    addu(ctx, V0, V0, A0);                      // 3078
    sb(ctx, 0x307Cu, A1, V0, 0);                // 307C the flag byte kept
    lw(ctx, T0, ZERO, 0x4C44);                  // 3080 pardon
    nop(ctx);                                   // 3084
    nop(ctx);                                   // 3088
    {
        const bool t = bne(ctx, T0, ZERO);      // 308C pardoned: 0
        andi(ctx, T1, A1, 0x08);                // 3090 new card?
        PSX_BRANCH_OUT(t, 0x3000u, 0x3094u);
    }
PSX_LABEL(BFC21068):
    PSX_KERNEL_BLOCK(0x3094u, 2);
    {
        const bool t = beq(ctx, T1, ZERO);      // 3094 no: 0
        nop(ctx);                               // 3098
        PSX_BRANCH_OUT(t, 0x3000u, 0x309Cu);
    }
PSX_LABEL(BFC21070):
    PSX_KERNEL_BLOCK(0x309Cu, 11);
    addiu(ctx, T0, ZERO, 1);                    // 309C
    sb(ctx, 0x30A0u, T0, A0, 0x4C4C);           // 30A0 status: idle
    lw(ctx, T0, ZERO, 0x4C58);                  // 30A4
    nop(ctx);                                   // 30A8
    sw(ctx, 0x30ACu, T0, ZERO, 0x4C54);         // 30AC port of the result
    addiu(ctx, T2, ZERO, 0xA0);                 // 30B0
    nop(ctx);                                   // 30B4
    nop(ctx);                                   // 30B8
    nop(ctx);                                   // 30BC
    {
        const u32 t = jalr(ctx, 0x30C0u, RA, T2);  // 30C0 A(AAh)
        addiu(ctx, T1, ZERO, 0xAA);                // 30C4
        PSX_CALL(t);
    }
PSX_LABEL(BFC2109C):
    PSX_KERNEL_BLOCK(0x30C8u, 4);
    lui(ctx, A0, 0xF000);                       // 30C8
    ori(ctx, A0, A0, 0x11);                     // 30CC
    jal(ctx, 0x30D0u);                          // 30D0 event 0xF0000011/0x2000
    ori(ctx, A1, ZERO, 0x2000);                 // 30D4
    PSX_CALL(0x2610u);
PSX_LABEL(BFC210AC):
    PSX_KERNEL_BLOCK(0x30D8u, 3);
    addiu(ctx, T0, ZERO, 1);                    // 30D8
    sw(ctx, 0x30DCu, T0, ZERO, 0x4C50);         // 30DC reported
    nop(ctx);                                   // 30E0
PSX_LABEL(BFC210B8):
    PSX_KERNEL_BLOCK(0x30E4u, 2);
    j(ctx);                                     // 30E4
    addiu(ctx, V0, ZERO, -1);                   // 30E8
    PSX_JUMP_TO(0x3004u);
}

// Step 4: 0x5A expected.
PSX_BIOS_ROUTINE(000030EC, 0x34) {
    PSX_BIOS_ENTRY(000030EC) {
        PSX_RESUME_AT(BFC210EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x30ECu, 11);
    lbu(ctx, T3, V1, 0x1040);                   // 30EC
    sb(ctx, 0x30F0u, ZERO, V1, 0x1040);         // 30F0
    acknowledge(ctx, 0x30F4u);                  // 30F4-3108
    xori(ctx, V0, T3, 0x5A);                    // 310C
    sltu(ctx, V0, ZERO, V0);                    // 3110 1 on a mismatch
    nop(ctx);                                   // 3114
PSX_LABEL(BFC210EC):
    PSX_KERNEL_BLOCK(0x3118u, 2);
    j(ctx);                                     // 3118
    subu(ctx, V0, ZERO, V0);                    // 311C 0 or -1
    PSX_JUMP_TO(0x3004u);
}

// Step 5: 0x5D expected; the sector's high byte goes out and starts the
// checksum.
PSX_BIOS_ROUTINE(00003120, 0x10) {
    enter_bios(ctx, 0x3120u);
    PSX_KERNEL_BLOCK(0x3120u, 4);
    sra(ctx, V0, V0, 8);                        // 3120 high byte
    lbu(ctx, A2, V1, 0x1040);                   // 3124
    sb(ctx, 0x3128u, V0, V1, 0x1040);           // 3128
    nop(ctx);                                   // 312C
    PSX_FALLTHROUGH_BIOS(0x3130u);
}

PSX_BIOS_ROUTINE(00003130, 0x38) {
    PSX_BIOS_ENTRY(00003130) {
        PSX_RESUME_AT(BFC2112C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3130u, 10);
    acknowledge(ctx, 0x3130u);                  // 3130-3144
    addiu(ctx, T0, ZERO, 0x5D);                 // 3148
    nop(ctx);                                   // 314C
    {
        const bool t = bne(ctx, A2, T0);        // 3150 not 0x5D: -1
        nop(ctx);                               // 3154
        PSX_BRANCH_OUT(t, 0x30E4u, 0x3158u);
    }
PSX_LABEL(BFC2112C):
    PSX_KERNEL_BLOCK(0x3158u, 2);
    j(ctx);                                     // 3158
    sw(ctx, 0x315Cu, V0, A1, 0x4C20);           // 315C checksum word := high byte
    PSX_JUMP_TO(0x3000u);
}

// Step 6: the sector's low byte goes out; the fast data path takes over.
PSX_BIOS_ROUTINE(00003168, 0x54) {
    enter_bios(ctx, 0x3168u);
    PSX_KERNEL_BLOCK(0x3168u, 15);
    lbu(ctx, T3, V1, 0x1040);                   // 3168
    sb(ctx, 0x316Cu, V0, V1, 0x1040);           // 316C low byte
    acknowledge(ctx, 0x3170u);                  // 3170-3184
    lw(ctx, T0, A1, 0x4C20);                    // 3188
    andi(ctx, T1, V0, 0xFF);                    // 318C
    xor_(ctx, T0, T0, T1);                      // 3190
    sw(ctx, 0x3194u, T0, A1, 0x4C20);           // 3194
    addiu(ctx, T0, ZERO, 1);                    // 3198
    j(ctx);                                     // 319C
    sw(ctx, 0x31A0u, T0, ZERO, 0x4C40);         // 31A0 fast data path on
    PSX_JUMP_TO(0x3000u);
}

// Step 7: the checksum goes out (the data register is read twice first).
PSX_BIOS_ROUTINE(000031BC, 0x28) {
    enter_bios(ctx, 0x31BCu);
    PSX_KERNEL_BLOCK(0x31BCu, 7);
    lbu(ctx, T3, V1, 0x1040);                   // 31BC
    lbu(ctx, T3, V1, 0x1040);                   // 31C0
    lw(ctx, T0, A1, 0x4C20);                    // 31C4
    move(ctx, V0, V1);                          // 31C8 the tail's I/O base
    sb(ctx, 0x31CCu, T0, V1, 0x1040);           // 31CC
    j(ctx);                                     // 31D0
    nop(ctx);                                   // 31D4
    PSX_JUMP_TO(0x3024u);
}

// Step 8: 0x00.
PSX_BIOS_ROUTINE(000031E4, 0x14) {
    enter_bios(ctx, 0x31E4u);
    PSX_KERNEL_BLOCK(0x31E4u, 5);
    lbu(ctx, T3, V1, 0x1040);                   // 31E4 answer to the checksum
    sb(ctx, 0x31E8u, ZERO, V1, 0x1040);         // 31E8
    move(ctx, V0, V1);                          // 31EC
    j(ctx);                                     // 31F0
    nop(ctx);                                   // 31F4
    PSX_JUMP_TO(0x3024u);
}

// Step 9: 0x5C expected.
PSX_BIOS_ROUTINE(000031F8, 0x30) {
    enter_bios(ctx, 0x31F8u);
    PSX_KERNEL_BLOCK(0x31F8u, 11);
    lbu(ctx, T3, V1, 0x1040);                   // 31F8
    sb(ctx, 0x31FCu, ZERO, V1, 0x1040);         // 31FC
    acknowledge(ctx, 0x3200u);                  // 3200-3214
    xori(ctx, V0, T3, 0x5C);                    // 3218
    j(ctx);                                     // 321C
    sltu(ctx, V0, ZERO, V0);                    // 3220
    PSX_JUMP_TO(0x3118u);
}

// Step 10: 0x5D expected, then the polled end byte; the kept flag byte's
// bit 2 is reported on the way unless pardoned.
PSX_BIOS_ROUTINE(00003228, 0xE4) {
    PSX_BIOS_ENTRY(00003228) {
        PSX_RESUME_AT(BFC21230);
        PSX_RESUME_AT(BFC21244);
        PSX_RESUME_AT(BFC21254);
        PSX_RESUME_AT(BFC21270);
        PSX_RESUME_AT(BFC212A0);
        PSX_RESUME_AT(BFC212B0);
        PSX_RESUME_AT(BFC212BC);
        PSX_RESUME_AT(BFC212D0);
        PSX_RESUME_AT(BFC212D8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3228u, 13);
    lbu(ctx, T3, V1, 0x1040);                   // 3228
    sb(ctx, 0x322Cu, ZERO, V1, 0x1040);         // 322C
    acknowledge(ctx, 0x3230u);                  // 3230-3244
    addiu(ctx, T0, ZERO, 0x5D);                 // 3248
    nop(ctx);                                   // 324C
    nop(ctx);                                   // 3250
    {
        const bool t = bne(ctx, T3, T0);        // 3254 not 0x5D: -1, no poll
        nop(ctx);                               // 3258
        PSX_BRANCH_OUT(t, 0x30E4u, 0x325Cu);
    }
PSX_LABEL(BFC21230):
    PSX_KERNEL_BLOCK(0x325Cu, 5);
    lhu(ctx, T0, V1, 0x1044);                   // 325C status
    nop(ctx);                                   // 3260
    andi(ctx, T0, T0, 2);                       // 3264 a byte received?
    {
        const bool t = beq(ctx, T0, ZERO);      // 3268 not yet
        nop(ctx);                               // 326C
        PSX_BRANCH_AT(t, BFC21230, 0x325Cu, 0x3270u);
    }
PSX_LABEL(BFC21244):
    PSX_KERNEL_BLOCK(0x3270u, 4);
    lw(ctx, T0, ZERO, 0x4C44);                  // 3270 pardon
    nop(ctx);                                   // 3274
    {
        const bool t = bne(ctx, T0, ZERO);      // 3278 pardoned: the end byte
        nop(ctx);                               // 327C
        PSX_BRANCH_AT(t, BFC212BC, 0x32E8u, 0x3280u);
    }
PSX_LABEL(BFC21254):
    PSX_KERNEL_BLOCK(0x3280u, 7);
    lui(ctx, T1, 1);                            // 3280
    addu(ctx, T1, T1, A0);                      // 3284
    lbu(ctx, T1, T1, -0x516C);                  // 3288 the kept flag byte
    nop(ctx);                                   // 328C
    andi(ctx, T1, T1, 0x04);                    // 3290
    {
        const bool t = beq(ctx, T1, ZERO);      // 3294 bit 2 clear: the end byte
        nop(ctx);                               // 3298
        PSX_BRANCH_AT(t, BFC212BC, 0x32E8u, 0x329Cu);
    }
PSX_LABEL(BFC21270):
    PSX_KERNEL_BLOCK(0x329Cu, 12);
    lw(ctx, T0, ZERO, 0x4C58);                  // 329C
    nop(ctx);                                   // 32A0
    sw(ctx, 0x32A4u, T0, ZERO, 0x4C54);         // 32A4 port of the result
    addiu(ctx, T1, ZERO, 1);                    // 32A8
    sb(ctx, 0x32ACu, T1, A0, 0x4C4C);           // 32AC status: idle
    addiu(ctx, T2, ZERO, 0xA0);                 // 32B0
    nop(ctx);                                   // 32B4
    nop(ctx);                                   // 32B8
    nop(ctx);                                   // 32BC
    nop(ctx);                                   // 32C0
    {
        const u32 t = jalr(ctx, 0x32C4u, RA, T2);  // 32C4 A(AAh)
        addiu(ctx, T1, ZERO, 0xAA);                // 32C8
        PSX_CALL(t);
    }
PSX_LABEL(BFC212A0):
    PSX_KERNEL_BLOCK(0x32CCu, 4);
    lui(ctx, A0, 0xF000);                       // 32CC
    ori(ctx, A0, A0, 0x11);                     // 32D0
    jal(ctx, 0x32D4u);                          // 32D4 event 0xF0000011/0x8001
    ori(ctx, A1, ZERO, 0x8001);                 // 32D8
    PSX_CALL(0x2610u);
PSX_LABEL(BFC212B0):
    PSX_KERNEL_BLOCK(0x32DCu, 3);
    addiu(ctx, T0, ZERO, 1);                    // 32DC
    sw(ctx, 0x32E0u, T0, ZERO, 0x4C50);         // 32E0 reported
    lui(ctx, V1, 0x1F80);                       // 32E4
PSX_LABEL(BFC212BC):
    PSX_KERNEL_BLOCK(0x32E8u, 5);
    lbu(ctx, T3, V1, 0x1040);                   // 32E8 end byte
    addiu(ctx, T0, ZERO, 0x47);                 // 32EC
    nop(ctx);                                   // 32F0
    {
        const bool t = bne(ctx, T3, T0);        // 32F4 bad: -1
        nop(ctx);                               // 32F8
        PSX_BRANCH_OUT(t, 0x30E4u, 0x32FCu);
    }
PSX_LABEL(BFC212D0):
    PSX_KERNEL_BLOCK(0x32FCu, 2);
    j(ctx);                                     // 32FC
    addiu(ctx, V0, ZERO, 1);                    // 3300
    PSX_JUMP_TO(0x3004u);
PSX_LABEL(BFC212D8):
    // The write transfer's refusal of a step out of range: no frame yet.
    PSX_KERNEL_BLOCK(0x3304u, 2);
    const u32 t = jr(ctx, RA);                  // 3304
    addiu(ctx, V0, ZERO, -1);                   // 3308
    PSX_JUMP_TO(t);
}
