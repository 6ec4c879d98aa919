// Reset and start-up: the reset vector's two timing writes, the start-up's
// memory-control set-up, register and coprocessor-0 clearing, the kernel image
// copy to 0x500 with the clearing of the kernel's data, the boot stack and the
// hand-over to the C run-time chain; the early start-up that the chain calls
// (POST codes, SPU mute, expansion hook, boot-path builder) and the exit
// routine that runs the registered exit handlers before the final stop.
#include <initializer_list>

#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kIcacheFlush = 0xBFC057F0u, kRuntimeChain = 0xBFC0912Cu, kFinalExit = 0xBFC09108u;
constexpr u32 kSpuMute = 0xBFC069F4u, kExpansionHookLate = 0xBFC0742Cu, kEmpty = 0xBFC07424u,
              kBootPathBuilder = 0xBFC07390u;
}  // namespace

// Reset vector: BIOS ROM timing, RAM size, 21 no-operations, on to the start-up.
PSX_BIOS_ROUTINE(1FC00000, 0x78) {
    enter_bios(ctx, 0x1FC00000u);
    PSX_BIOS_BLOCK(BFC00000, 30);
    lui(ctx, AT, 0x1F80);                        // BFC00000
    lui(ctx, T0, 0x0013);                        // BFC00004
    ori(ctx, T0, T0, 0x243F);                    // BFC00008
    sw(ctx, 0xBFC0000Cu, T0, AT, 0x1010);        // BFC0000C ROM delay and size
    nop(ctx);                                    // BFC00010
    lui(ctx, T0, 0);                             // BFC00014
    ori(ctx, T0, T0, 0xB88);                     // BFC00018
    sw(ctx, 0xBFC0001Cu, T0, AT, 0x1060);        // BFC0001C RAM size
    for (u32 i = 0; i < 20; ++i) nop(ctx);       // BFC00020-BFC0006C
    j(ctx);                                      // BFC00070
    nop(ctx);                                    // BFC00074
    PSX_JUMP_TO(0xBFC001ACu);
}

// Exit routine (a0 = status): the registered exit handlers in order (count
// byte re-read before each), the ROM exit table from its last entry (empty
// here: both bounds are 0xBFC00084), then the final exit with the status.
PSX_BIOS_ROUTINE(1FC00084, 0xC0) {
    PSX_BIOS_ENTRY(1FC00084) {
        PSX_RESUME_AT(BFC000B8);
        PSX_RESUME_AT(BFC000CC);
        PSX_RESUME_AT(BFC000E4);
        PSX_RESUME_AT(BFC000E8);
        PSX_RESUME_AT(BFC000F0);
        PSX_RESUME_AT(BFC000FC);
        PSX_RESUME_AT(BFC00104);
        PSX_RESUME_AT(BFC00118);
        PSX_RESUME_AT(BFC00120);
        PSX_RESUME_AT(BFC00134);
        PSX_RESUME_AT(BFC0013C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00084, 13);
    addiu(ctx, SP, SP, -40);                     // BFC00084
    sw(ctx, 0xBFC00088u, S0, SP, 0x14);
    sw(ctx, 0xBFC0008Cu, S1, SP, 0x18);
    sw(ctx, 0xBFC00090u, S2, SP, 0x1C);
    sw(ctx, 0xBFC00094u, S3, SP, 0x20);
    sw(ctx, 0xBFC00098u, RA, SP, 0x24);
    sw(ctx, 0xBFC0009Cu, A0, SP, 0x28);          // the status, in the caller's slot
    move(ctx, S0, ZERO);                         // BFC000A0 i
    ori(ctx, S1, ZERO, 0xB054);                  // argument words
    ori(ctx, S2, ZERO, 0xB0D4);                  // handler words
    ori(ctx, S3, ZERO, 0xB154);                  // count byte
    nop(ctx);                                    // BFC000B0
    nop(ctx);                                    // BFC000B4
PSX_LABEL(BFC000B8):
    PSX_BIOS_BLOCK(BFC000B8, 5);
    lbu(ctx, V0, S3, 0);                         // BFC000B8 count, re-read
    nop(ctx);
    sltu(ctx, V0, S0, V0);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC000C4 i >= count: done
        sll(ctx, V1, S0, 2);                     // BFC000C8
        PSX_BRANCH(t, BFC000F0, 0xBFC000CCu);
    }
PSX_LABEL(BFC000CC):
    PSX_BIOS_BLOCK(BFC000CC, 6);
    addu(ctx, T0, S2, V1);                       // BFC000CC
    lw(ctx, T1, T0, 0);                          // handler i
    addu(ctx, T0, S1, V1);
    lw(ctx, A0, T0, 0);                          // its argument
    {
        const u32 t = jalr(ctx, 0xBFC000DCu, RA, T1);  // BFC000DC
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC000E4):
    PSX_BIOS_BLOCK(BFC000E4, 1);
    addiu(ctx, S0, S0, 1);                       // BFC000E4
PSX_LABEL(BFC000E8):
    PSX_BIOS_BLOCK(BFC000E8, 2);
    j(ctx);                                      // BFC000E8
    andi(ctx, S0, S0, 0xFF);                     // BFC000EC
    PSX_GOTO(BFC000B8);
PSX_LABEL(BFC000F0):
    PSX_BIOS_BLOCK(BFC000F0, 3);
    lui(ctx, S1, 0xBFC0);                        // BFC000F0 table start
    ori(ctx, S1, S1, 0x84);
    subu(ctx, S3, S1, S1);                       // BFC000F8 end - start: the end bound is 0xBFC00084 too
PSX_LABEL(BFC000FC):
    PSX_BIOS_BLOCK(BFC000FC, 2);
    {
        const bool t = beq(ctx, S3, ZERO);       // BFC000FC no entry left
        addiu(ctx, S3, S3, -4);                  // BFC00100 last entry first
        PSX_BRANCH(t, BFC00134, 0xBFC00104u);
    }
PSX_LABEL(BFC00104):
    PSX_BIOS_BLOCK(BFC00104, 5);
    addu(ctx, T0, S1, S3);                       // BFC00104
    lw(ctx, T1, T0, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, T1, ZERO);       // BFC00110 a zero entry is skipped
        nop(ctx);
        PSX_BRANCH(t, BFC000FC, 0xBFC00118u);
    }
PSX_LABEL(BFC00118):
    PSX_BIOS_BLOCK(BFC00118, 2);
    {
        const u32 t = jalr(ctx, 0xBFC00118u, RA, T1);  // BFC00118
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC00120):
    PSX_BIOS_BLOCK(BFC00120, 2);
    j(ctx);                                      // BFC00120
    nop(ctx);
    PSX_GOTO(BFC000FC);
PSX_LABEL(BFC00134):
    PSX_BIOS_BLOCK(BFC00134, 2);
    jal(ctx, 0xBFC00134u);                       // BFC00134 final exit, never returns
    lw(ctx, A0, SP, 0x28);                       // BFC00138 the saved status
    PSX_CALL(kFinalExit);
PSX_LABEL(BFC0013C):
    PSX_BIOS_BLOCK(BFC0013C, 2);
    j(ctx);                                      // BFC0013C
    nop(ctx);
    PSX_GOTO(BFC0013C);
}

// Early start-up: words 0x68 and 0x64, POST 0x0F, SPU mute, the expansion
// hook, POST 0x0E, the empty routine, then the boot-path builder (which enters
// the boot main for good), with 0 stored at 0x4C68 in the call's delay slot.
PSX_BIOS_ROUTINE(1FC00144, 0x58) {
    PSX_BIOS_ENTRY(1FC00144) {
        PSX_RESUME_AT(BFC00178);
        PSX_RESUME_AT(BFC00180);
        PSX_RESUME_AT(BFC00190);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00144, 13);
    addiu(ctx, SP, SP, -24);                     // BFC00144
    sw(ctx, 0xBFC00148u, S0, SP, 16);
    sw(ctx, 0xBFC0014Cu, RA, SP, 20);
    ori(ctx, V0, ZERO, 0xFF);
    sw(ctx, 0xBFC00154u, V0, ZERO, 0x68);
    sw(ctx, 0xBFC00158u, ZERO, ZERO, 0x64);
    lui(ctx, S0, 0xBF80);                        // BFC0015C
    ori(ctx, V0, ZERO, 0x0F);
    sb(ctx, 0xBFC00164u, V0, S0, 0x2041);        // POST 0x0F
    nop(ctx);
    nop(ctx);
    jal(ctx, 0xBFC00170u);                       // BFC00170
    nop(ctx);
    PSX_CALL(kSpuMute);
PSX_LABEL(BFC00178):
    PSX_BIOS_BLOCK(BFC00178, 2);
    jal(ctx, 0xBFC00178u);                       // BFC00178
    nop(ctx);
    PSX_CALL(kExpansionHookLate);
PSX_LABEL(BFC00180):
    PSX_BIOS_BLOCK(BFC00180, 4);
    ori(ctx, V0, ZERO, 0x0E);                    // BFC00180
    sb(ctx, 0xBFC00184u, V0, S0, 0x2041);        // POST 0x0E
    jal(ctx, 0xBFC00188u);
    nop(ctx);
    PSX_CALL(kEmpty);
PSX_LABEL(BFC00190):
    PSX_BIOS_BLOCK(BFC00190, 3);
    nop(ctx);                                    // BFC00190
    jal(ctx, 0xBFC00194u);                       // return address 0xBFC0019C
    sw(ctx, 0xBFC00198u, ZERO, ZERO, 0x4C68);
    PSX_CALL(kBootPathBuilder);
}

// Stores 0 through the pointer held at 0x4B88 (in the return's delay slot).
PSX_BIOS_ROUTINE(1FC0019C, 0x10) {
    enter_bios(ctx, 0x1FC0019Cu);
    PSX_BIOS_BLOCK(BFC0019C, 4);
    lw(ctx, V0, ZERO, 0x4B88);                   // BFC0019C
    nop(ctx);
    const u32 t = jr(ctx, RA);                   // BFC001A4
    sw(ctx, 0xBFC001A8u, ZERO, V0, 0);           // BFC001A8
    PSX_JUMP_TO(t);
}

// Start-up: memory control, every register cleared, instruction-cache flush,
// coprocessor 0 cleared and SR = 0x40000000, the kernel image copied to
// 0x500-0x4B9F, 0x4BA0-0xB15B cleared, the boot stack, the RAM size again and
// word 0x60 = 2, then the C run-time chain. Should that return: two line feeds
// on the debug console and a spin.
PSX_BIOS_ROUTINE(1FC001AC, 0x1F0) {
    PSX_BIOS_ENTRY(1FC001AC) {
        PSX_RESUME_AT(BFC002A8);
        PSX_RESUME_AT(BFC00314);
        PSX_RESUME_AT(BFC00330);
        PSX_RESUME_AT(BFC00348);
        PSX_RESUME_AT(BFC00358);
        PSX_RESUME_AT(BFC00380);
        PSX_RESUME_AT(BFC00394);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC001AC, 63);
    lui(ctx, AT, 0x1F80);                        // BFC001AC
    {
        struct Reg {
            u32 offset, value;
        };
        static constexpr Reg kRegs[8] = {
            {0x1020, 0x00031125u}, {0x1000, 0x1F000000u}, {0x1004, 0x1F802000u}, {0x1008, 0x0013243Fu},
            {0x1014, 0x200931E1u}, {0x1018, 0x00020843u}, {0x100C, 0x00003022u}, {0x101C, 0x00080777u},
        };
        u32 at = 0xBFC001B0u;
        for (const Reg& r : kRegs) {             // BFC001B0-BFC0020C
            lui(ctx, T0, r.value >> 16);
            ori(ctx, T0, T0, r.value & 0xFFFFu);
            sw(ctx, at + 8, T0, AT, (s32)r.offset);
            at += 12;
        }
    }
    for (u32 i = 0; i < 5; ++i) nop(ctx);        // BFC00210-BFC00220
    for (u32 r = 1; r <= 31; ++r) move(ctx, r, ZERO);  // BFC00224-BFC0029C, r1 first, ra last
    jal(ctx, 0xBFC002A0u);                       // BFC002A0
    nop(ctx);                                    // BFC002A4
    PSX_CALL(kIcacheFlush);
PSX_LABEL(BFC002A8):
    PSX_BIOS_BLOCK(BFC002A8, 27);
    for (u32 r : {7u, 3u, 5u, 6u, 9u, 11u, 12u, 13u}) {  // BFC002A8-BFC002E4
        mtc0(ctx, ZERO, r);
        nop(ctx);
    }
    lui(ctx, T0, 0x4000);                        // BFC002E8 COP2 usable, interrupts off
    mtc0(ctx, T0, 12);
    nop(ctx);
    addiu(ctx, T0, ZERO, 0x500);                 // BFC002F4 destination
    ori(ctx, T1, ZERO, 0x4BA0);                  // end
    lui(ctx, T2, 0xBFC2);
    addiu(ctx, T2, T2, -0x1B2C);                 // BFC00300 source 0xBFC1E4D4
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, T1);         // BFC0030C
        nop(ctx);
        PSX_BRANCH(t, BFC00330, 0xBFC00314u);
    }
PSX_LABEL(BFC00314):
    PSX_BIOS_BLOCK(BFC00314, 7);
    lw(ctx, T3, T2, 0);                          // BFC00314
    addiu(ctx, T2, T2, 4);
    sw(ctx, 0xBFC0031Cu, T3, T0, 0);
    addiu(ctx, T0, T0, 4);
    nop(ctx);
    {
        const bool t = bne(ctx, T0, T1);         // BFC00328
        nop(ctx);                                // BFC0032C
        PSX_BRANCH(t, BFC00314, 0xBFC00330u);
    }
PSX_LABEL(BFC00330):
    PSX_BIOS_BLOCK(BFC00330, 6);
    ori(ctx, T1, ZERO, 0xB15C);                  // BFC00330 end of the data clear
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, T1);         // BFC00340
        nop(ctx);
        PSX_BRANCH(t, BFC00358, 0xBFC00348u);
    }
PSX_LABEL(BFC00348):
    PSX_BIOS_BLOCK(BFC00348, 4);
    sw(ctx, 0xBFC00348u, ZERO, T0, 0);           // BFC00348
    addiu(ctx, T0, T0, 4);
    {
        const bool t = bne(ctx, T0, T1);         // BFC00350
        nop(ctx);
        PSX_BRANCH(t, BFC00348, 0xBFC00358u);
    }
PSX_LABEL(BFC00358):
    PSX_BIOS_BLOCK(BFC00358, 10);
    lui(ctx, SP, 0x8020);                        // BFC00358
    addiu(ctx, SP, SP, -0x100);                  // 0x801FFF00
    move(ctx, FP, SP);
    lui(ctx, AT, 0x1F80);
    ori(ctx, T0, ZERO, 0xB88);
    sw(ctx, 0xBFC0036Cu, T0, AT, 0x1060);        // RAM size, again
    ori(ctx, T0, ZERO, 2);
    sw(ctx, 0xBFC00374u, T0, ZERO, 0x60);        // 2 MiB
    jal(ctx, 0xBFC00378u);                       // BFC00378
    nop(ctx);
    PSX_CALL(kRuntimeChain);
PSX_LABEL(BFC00380):
    PSX_BIOS_BLOCK(BFC00380, 5);
    lui(ctx, AT, 0x1F80);                        // BFC00380
    ori(ctx, T0, ZERO, 0x0A);
    sb(ctx, 0xBFC00388u, T0, AT, 0x2080);
    sb(ctx, 0xBFC0038Cu, T0, AT, 0x2081);
    nop(ctx);
PSX_LABEL(BFC00394):
    PSX_BIOS_BLOCK(BFC00394, 2);
    j(ctx);                                      // BFC00394
    nop(ctx);
    PSX_GOTO(BFC00394);
}
