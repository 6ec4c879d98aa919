// Memory-card sector transfer: the read (0x2B5C) and write (0x2F44) transfer
// routines that the step driver calls once per acknowledge. Each takes the
// port (0x4C58), the step word (0x4C48) and the request's sector number,
// refuses a step outside 1..13 (read) or 1..10 (write) with -1, and jumps to
// the step's routine through the ROM step tables at 0xBFC0A324 and
// 0xBFC0A358. Registers at a step's entry:
//   read:  a0 port, a1 the step routine, a2 4 * port, a3 0, v0 sector, v1 0x1F800000
//   write: a0 port, a1 4 * port, a2 the step routine, a3 0, v0 sector, v1 0x1F800000,
//          sp lowered by 0x18 with the step driver's ra at sp + 0x14
// Beside them the short delay loop of the pad and port routines.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Delay loop: a0 = count; the word at 0(sp) counts down through memory,
// count + 1 passes.
PSX_BIOS_ROUTINE(00002B20, 0x3C) {
    PSX_BIOS_ENTRY(00002B20) {
        PSX_RESUME_AT(BFC20B10);
        PSX_RESUME_AT(BFC20B28);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2B20u, 7);
    sw(ctx, 0x2B20u, A0, SP, 0);                // 2B20 the caller's argument slot
    for (u32 i = 0; i < 6; ++i) nop(ctx);       // 2B24-2B38 (alignment of the loop)
PSX_LABEL(BFC20B10):
    PSX_KERNEL_BLOCK(0x2B3Cu, 6);
    lw(ctx, V0, SP, 0);                         // 2B3C
    lw(ctx, V1, SP, 0);                         // 2B40
    nop(ctx);                                   // 2B44
    addiu(ctx, V1, V1, -1);                     // 2B48
    {
        const bool t = bne(ctx, V0, ZERO);      // 2B4C until the count read was 0
        sw(ctx, 0x2B50u, V1, SP, 0);            // 2B50
        PSX_BRANCH_AT(t, BFC20B10, 0x2B3Cu, 0x2B54u);
    }
PSX_LABEL(BFC20B28):
    PSX_KERNEL_BLOCK(0x2B54u, 2);
    const u32 t = jr(ctx, RA);                  // 2B54
    nop(ctx);                                   // 2B58
    PSX_JUMP_TO(t);
}

// Read transfer: the step's routine from the read table.
PSX_BIOS_ROUTINE(00002B5C, 0x50) {
    PSX_BIOS_ENTRY(00002B5C) {
        PSX_RESUME_AT(BFC20B64);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2B5Cu, 13);
    lw(ctx, A0, ZERO, 0x4C58);                  // 2B5C port
    lw(ctx, V1, ZERO, 0x4C48);                  // 2B60 step
    sll(ctx, A2, A0, 2);                        // 2B64
    lw(ctx, V0, A2, 0x4C08);                    // 2B68 sector
    addiu(ctx, V1, V1, -1);                     // 2B6C
    sltiu(ctx, AT, V1, 13);                     // 2B70 steps 1..13
    for (u32 i = 0; i < 5; ++i) nop(ctx);       // 2B74-2B84
    {
        const bool t = beq(ctx, AT, ZERO);      // 2B88 outside: -1, nothing sent
        nop(ctx);                               // 2B8C
        PSX_BRANCH_OUT(t, 0x2F38u, 0x2B90u);
    }
PSX_LABEL(BFC20B64):
    PSX_KERNEL_BLOCK(0x2B90u, 7);
    lui(ctx, A1, 0xBFC1);                       // 2B90
    sll(ctx, V1, V1, 2);                        // 2B94
    addu(ctx, A1, A1, V1);                      // 2B98
    lw(ctx, A1, A1, -0x5CDC);                   // 2B9C 0xBFC0A324 + 4 * (step - 1)
    move(ctx, A3, ZERO);                        // 2BA0
    const u32 t = jr(ctx, A1);                  // 2BA4
    lui(ctx, V1, 0x1F80);                       // 2BA8 I/O base
    PSX_JUMP_TO(t);
}

// Write transfer: a frame of 0x18 bytes, then the step's routine from the
// write table.
PSX_BIOS_ROUTINE(00002F44, 0x58) {
    PSX_BIOS_ENTRY(00002F44) {
        PSX_RESUME_AT(BFC20F4C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2F44u, 13);
    lw(ctx, A0, ZERO, 0x4C58);                  // 2F44 port
    lw(ctx, V1, ZERO, 0x4C48);                  // 2F48 step
    sll(ctx, A1, A0, 2);                        // 2F4C
    lw(ctx, V0, A1, 0x4C08);                    // 2F50 sector
    addiu(ctx, V1, V1, -1);                     // 2F54
    sltiu(ctx, AT, V1, 10);                     // 2F58 steps 1..10
    for (u32 i = 0; i < 5; ++i) nop(ctx);       // 2F5C-2F6C
    {
        const bool t = beq(ctx, AT, ZERO);      // 2F70 outside: -1 before the frame
        nop(ctx);                               // 2F74
        PSX_BRANCH_OUT(t, 0x3304u, 0x2F78u);
    }
PSX_LABEL(BFC20F4C):
    PSX_KERNEL_BLOCK(0x2F78u, 9);
    addiu(ctx, SP, SP, -24);                    // 2F78
    sw(ctx, 0x2F7Cu, RA, SP, 20);               // 2F7C
    lui(ctx, A2, 0xBFC1);                       // 2F80
    sll(ctx, V1, V1, 2);                        // 2F84
    addu(ctx, A2, A2, V1);                      // 2F88
    lw(ctx, A2, A2, -0x5CA8);                   // 2F8C 0xBFC0A358 + 4 * (step - 1)
    move(ctx, A3, ZERO);                        // 2F90
    const u32 t = jr(ctx, A2);                  // 2F94
    lui(ctx, V1, 0x1F80);                       // 2F98 I/O base
    PSX_JUMP_TO(t);
}
