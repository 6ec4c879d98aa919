// The memory-card device's registration (A(97h): the ROM record 0xBFC09FD0
// handed to B(47h) as a tail call) and the three halting routines that the
// record's unserved slots lead to: two messages on the debug console, the
// stop byte to 0x1F802081, then a branch to itself. Reaching the loop is also
// announced once on standard error, since the guest stands still from then on.
#include <cstdio>

#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kPrintf = 0xBFC091ECu;

void report_halt(const char* what, u32 loop) {
    std::fprintf(stderr, "quillomar: memory card: %s is not served; guest halted in the loop at 0x%08X\n", what,
                 loop);
    std::fflush(stderr);
}

}  // namespace

// Registration: B(47h)(0xBFC09FD0), whose result goes to our caller.
PSX_BIOS_ROUTINE(1FC02DD8, 0x14) {
    enter_bios(ctx, 0x1FC02DD8u);
    PSX_BIOS_BLOCK(BFC02DD8, 5);
    lui(ctx, A0, 0xBFC0);                       // BFC02DD8
    ori(ctx, A0, A0, 0x9FD0);                   // BFC02DDC the device record
    addiu(ctx, T9, ZERO, 0xB0);                 // BFC02DE0
    const u32 t = jr(ctx, T9);                  // BFC02DE4
    addiu(ctx, T1, ZERO, 0x47);                 // BFC02DE8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x97);

// Halt of the block-transfer slot: "block transfer" and the number 5; no
// stack frame.
PSX_BIOS_ROUTINE(1FC0153C, 0x34) {
    PSX_BIOS_ENTRY(1FC0153C) {
        PSX_RESUME_AT(BFC01554);
        PSX_RESUME_AT(BFC01560);
        PSX_RESUME_AT(BFC01568);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0153C, 6);
    lui(ctx, A0, 0xBFC1);                       // BFC0153C
    addiu(ctx, A0, A0, -0x69C8);                // BFC01540 0xBFC09638
    lui(ctx, A1, 0xBFC1);                       // BFC01544
    addiu(ctx, A1, A1, -0x69E0);                // BFC01548 0xBFC09620
    jal(ctx, 0xBFC0154Cu);                      // BFC0154C
    addiu(ctx, A2, ZERO, 5);                    // BFC01550
    PSX_CALL(kPrintf);
PSX_LABEL(BFC01554):
    PSX_BIOS_BLOCK(BFC01554, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC01554
    jal(ctx, 0xBFC01558u);                      // BFC01558
    addiu(ctx, A0, A0, -0x6990);                // BFC0155C 0xBFC09670
    PSX_CALL(kPrintf);
PSX_LABEL(BFC01560):
    PSX_BIOS_BLOCK(BFC01560, 2);
    lui(ctx, T0, 0x1F80);                       // BFC01560
    sb(ctx, 0xBFC01564u, ZERO, T0, 0x2081);     // BFC01564 stop byte
    report_halt("block transfer", 0xBFC01568u);
PSX_LABEL(BFC01568):
    PSX_BIOS_BLOCK(BFC01568, 2);
    j(ctx);                                     // BFC01568 forever
    nop(ctx);                                   // BFC0156C
    PSX_GOTO(BFC01568);
}

// Halt of the removal slot: "removal" and the return address it came with.
PSX_BIOS_ROUTINE(1FC01A44, 0x40) {
    PSX_BIOS_ENTRY(1FC01A44) {
        PSX_RESUME_AT(BFC01A68);
        PSX_RESUME_AT(BFC01A74);
        PSX_RESUME_AT(BFC01A7C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01A44, 9);
    addiu(ctx, SP, SP, -24);                    // BFC01A44
    sw(ctx, 0xBFC01A48u, RA, SP, 20);           // BFC01A48
    move(ctx, A2, RA);                          // BFC01A4C
    lui(ctx, A0, 0xBFC1);                       // BFC01A50
    addiu(ctx, A0, A0, -0x6970);                // BFC01A54 0xBFC09690
    lui(ctx, A1, 0xBFC1);                       // BFC01A58
    addiu(ctx, A1, A1, -0x697C);                // BFC01A5C 0xBFC09684
    jal(ctx, 0xBFC01A60u);                      // BFC01A60
    nop(ctx);                                   // BFC01A64
    PSX_CALL(kPrintf);
PSX_LABEL(BFC01A68):
    PSX_BIOS_BLOCK(BFC01A68, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC01A68
    jal(ctx, 0xBFC01A6Cu);                      // BFC01A6C
    addiu(ctx, A0, A0, -0x6990);                // BFC01A70 0xBFC09670
    PSX_CALL(kPrintf);
PSX_LABEL(BFC01A74):
    PSX_BIOS_BLOCK(BFC01A74, 2);
    lui(ctx, T0, 0x1F80);                       // BFC01A74
    sb(ctx, 0xBFC01A78u, ZERO, T0, 0x2081);     // BFC01A78 stop byte
    report_halt("removal", 0xBFC01A7Cu);
PSX_LABEL(BFC01A7C):
    PSX_BIOS_BLOCK(BFC01A7C, 2);
    j(ctx);                                     // BFC01A7C forever
    nop(ctx);                                   // BFC01A80
    PSX_GOTO(BFC01A7C);
}

// Halt of the slots the file layer never calls: "operation of an unused
// slot" and the return address it came with.
PSX_BIOS_ROUTINE(1FC02554, 0x40) {
    PSX_BIOS_ENTRY(1FC02554) {
        PSX_RESUME_AT(BFC02578);
        PSX_RESUME_AT(BFC02584);
        PSX_RESUME_AT(BFC0258C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02554, 9);
    addiu(ctx, SP, SP, -24);                    // BFC02554
    sw(ctx, 0xBFC02558u, RA, SP, 20);           // BFC02558
    move(ctx, A2, RA);                          // BFC0255C
    lui(ctx, A0, 0xBFC1);                       // BFC02560
    addiu(ctx, A0, A0, -0x6970);                // BFC02564 0xBFC09690
    lui(ctx, A1, 0xBFC1);                       // BFC02568
    addiu(ctx, A1, A1, -0x6938);                // BFC0256C 0xBFC096C8
    jal(ctx, 0xBFC02570u);                      // BFC02570
    nop(ctx);                                   // BFC02574
    PSX_CALL(kPrintf);
PSX_LABEL(BFC02578):
    PSX_BIOS_BLOCK(BFC02578, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC02578
    jal(ctx, 0xBFC0257Cu);                      // BFC0257C
    addiu(ctx, A0, A0, -0x6990);                // BFC02580 0xBFC09670
    PSX_CALL(kPrintf);
PSX_LABEL(BFC02584):
    PSX_BIOS_BLOCK(BFC02584, 2);
    lui(ctx, T0, 0x1F80);                       // BFC02584
    sb(ctx, 0xBFC02588u, ZERO, T0, 0x2081);     // BFC02588 stop byte
    report_halt("an unused slot", 0xBFC0258Cu);
PSX_LABEL(BFC0258C):
    PSX_BIOS_BLOCK(BFC0258C, 2);
    j(ctx);                                     // BFC0258C forever
    nop(ctx);                                   // BFC02590
    PSX_GOTO(BFC0258C);
}
