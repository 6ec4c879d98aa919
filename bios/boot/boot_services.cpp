// Boot services: the SPU mute, the system error, the exception-chain array,
// the boot-path builder that enters the boot main, the setter and getter of
// the kernel configuration record, an empty routine, the two expansion-ROM
// hooks and the launch of the boot shell. Also the routine behind A(A1h),
// which the system error calls with its class and code.
#include <cstdio>

#include "runtime/cpu/translated_kit.h"
#include "runtime/services/neighbour_services.h"
#include "trace/control.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kBzero = 0xBFC06084u, kStrcpy = 0xBFC06A8Cu, kStrcat = 0xBFC06AA8u, kBootMain = 0xBFC06C7Cu;
constexpr u32 kMemcpy = 0xBFC085D8u, kIcacheFlush = 0xBFC057F0u;

// What each stage code of the boot main covers.
const char* stage_text(u32 code) {
    switch (code) {
    case 0x385: return "the boot shell or the CD-ROM device initialisation";
    case 0x399: return "the pre-boot expansion-ROM hook";
    case 0x386: return "the start of the configuration stage";
    case 0x387: return "the configuration file could not be opened";
    case 0x391: return "the default configuration";
    case 0x38F: return "the configuration file could not be read";
    case 0x390: return "the configuration file could not be parsed";
    case 0x388: return "the second kernel set-up";
    case 0x389: return "the clearing of user RAM or the load";
    case 0x38A: return "the executable could not be loaded";
    case 0x38B: return "the start of the executable";
    case 0x38C: return "the executable returned";
    default: return nullptr;
    }
}
}  // namespace

// SPU mute: reverb output volumes, then main volumes, right before left.
PSX_BIOS_ROUTINE(1FC069F4, 0x1C) {
    enter_bios(ctx, 0x1FC069F4u);
    PSX_BIOS_BLOCK(BFC069F4, 7);
    lui(ctx, V0, 0x1F80);                        // BFC069F4
    sh(ctx, 0xBFC069F8u, ZERO, V0, 0x1D86);
    sh(ctx, 0xBFC069FCu, ZERO, V0, 0x1D84);
    sh(ctx, 0xBFC06A00u, ZERO, V0, 0x1D82);
    sh(ctx, 0xBFC06A04u, ZERO, V0, 0x1D80);
    const u32 t = jr(ctx, RA);                   // BFC06A08
    nop(ctx);
    PSX_JUMP_TO(t);
}

// System error (a0 = code): POST 0x0F, then A(A1h)(0x42, code), which does
// not come back; the return address is the next routine's entry.
PSX_BIOS_ROUTINE(1FC06A10, 0x28) {
    enter_bios(ctx, 0x1FC06A10u);
    PSX_BIOS_BLOCK(BFC06A10, 10);
    addiu(ctx, SP, SP, -24);                     // BFC06A10
    bios_sw(ctx, 0xBFC06A14u, RA, SP, 20);
    lui(ctx, V0, 0xBF80);
    addiu(ctx, V1, ZERO, 0x0F);
    sb(ctx, 0xBFC06A20u, V1, V0, 0x2041);        // POST 0x0F
    move(ctx, A1, A0);
    addiu(ctx, A0, ZERO, 0x42);
    addiu(ctx, T2, ZERO, 0xA0);
    {
        const u32 t = jalr(ctx, 0xBFC06A30u, RA, T2);  // BFC06A30
        addiu(ctx, T1, ZERO, 0xA1);              // BFC06A34
        PSX_CALL(t);
    }
}

// Exception-chain array: a zeroed 0x20-byte block from B(00h) named by words
// 0x100 (address) and 0x104 (size); v0 = 0x100, or 0 when none is free.
PSX_BIOS_ROUTINE(1FC06A38, 0x50) {
    PSX_BIOS_ENTRY(1FC06A38) {
        PSX_RESUME_AT(BFC06A50);
        PSX_RESUME_AT(BFC06A58);
        PSX_RESUME_AT(BFC06A64);
        PSX_RESUME_AT(BFC06A7C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06A38, 6);
    addiu(ctx, SP, SP, -32);                     // BFC06A38
    bios_sw(ctx, 0xBFC06A3Cu, RA, SP, 0x1C);
    addiu(ctx, A0, ZERO, 0x20);
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC06A48u, RA, T2);  // BFC06A48 B(00h)
        addiu(ctx, T1, ZERO, 0);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06A50):
    PSX_BIOS_BLOCK(BFC06A50, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC06A50 none: v0 = 0
        bios_sw(ctx, 0xBFC06A54u, V0, SP, 0x10);
        PSX_BRANCH(t, BFC06A7C, 0xBFC06A58u);
    }
PSX_LABEL(BFC06A58):
    PSX_BIOS_BLOCK(BFC06A58, 3);
    move(ctx, A0, V0);                           // BFC06A58
    jal(ctx, 0xBFC06A5Cu);
    addiu(ctx, A1, ZERO, 0x20);
    PSX_CALL(kBzero);
PSX_LABEL(BFC06A64):
    PSX_BIOS_BLOCK(BFC06A64, 6);
    bios_lw(ctx, 0xBFC06A64u, V1, SP, 0x10);     // BFC06A64
    addiu(ctx, V0, ZERO, 0x20);
    sw(ctx, 0xBFC06A6Cu, V1, ZERO, 0x100);
    sw(ctx, 0xBFC06A70u, V0, ZERO, 0x104);
    addiu(ctx, V0, ZERO, 0x100);
    nop(ctx);
PSX_LABEL(BFC06A7C):
    PSX_BIOS_BLOCK(BFC06A7C, 3);
    bios_lw(ctx, 0xBFC06A7Cu, RA, SP, 0x1C);     // BFC06A7C
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
}

// Boot-path builder: prefix + configuration-file name at sp+0x10, prefix +
// default executable at sp+0x60, then the boot main with both (no return).
PSX_BIOS_ROUTINE(1FC07390, 0x50) {
    PSX_BIOS_ENTRY(1FC07390) {
        PSX_RESUME_AT(BFC073A8);
        PSX_RESUME_AT(BFC073B8);
        PSX_RESUME_AT(BFC073C4);
        PSX_RESUME_AT(BFC073D4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07390, 6);
    addiu(ctx, SP, SP, -0xB8);                   // BFC07390
    bios_sw(ctx, 0xBFC07394u, RA, SP, 0xB4);
    lui(ctx, V1, 0xBFC1);                        // v1 = 0xBFC10000, kept by the text calls
    addiu(ctx, A1, V1, -0x63E4);                 // 0xBFC09C1C prefix
    jal(ctx, 0xBFC073A0u);
    addiu(ctx, A0, SP, 0x10);
    PSX_CALL(kStrcpy);
PSX_LABEL(BFC073A8):
    PSX_BIOS_BLOCK(BFC073A8, 4);
    lui(ctx, A1, 0xBFC1);                        // BFC073A8
    addiu(ctx, A1, A1, -0x63DC);                 // 0xBFC09C24 configuration file
    jal(ctx, 0xBFC073B0u);
    addiu(ctx, A0, SP, 0x10);
    PSX_CALL(kStrcat);
PSX_LABEL(BFC073B8):
    PSX_BIOS_BLOCK(BFC073B8, 3);
    addiu(ctx, A1, V1, -0x63E4);                 // BFC073B8 prefix again, from v1
    jal(ctx, 0xBFC073BCu);
    addiu(ctx, A0, SP, 0x60);
    PSX_CALL(kStrcpy);
PSX_LABEL(BFC073C4):
    PSX_BIOS_BLOCK(BFC073C4, 4);
    lui(ctx, A1, 0xBFC1);                        // BFC073C4
    addiu(ctx, A1, A1, -0x63CC);                 // 0xBFC09C34 default executable
    jal(ctx, 0xBFC073CCu);
    addiu(ctx, A0, SP, 0x60);
    PSX_CALL(kStrcat);
PSX_LABEL(BFC073D4):
    PSX_BIOS_BLOCK(BFC073D4, 3);
    addiu(ctx, A0, SP, 0x10);                    // BFC073D4
    jal(ctx, 0xBFC073D8u);                       // return address 0xBFC073E0: never used
    addiu(ctx, A1, SP, 0x60);
    PSX_CALL(kBootMain);
}

// Sets the kernel configuration: threads = a1, events = a0, stack = a2.
PSX_BIOS_ROUTINE(1FC073E0, 0x18) {
    enter_bios(ctx, 0x1FC073E0u);
    PSX_BIOS_BLOCK(BFC073E0, 6);
    ori(ctx, V0, ZERO, 0xAE88);                  // BFC073E0
    sw(ctx, 0xBFC073E4u, A1, V0, 0);
    sw(ctx, 0xBFC073E8u, A0, V0, 4);
    sw(ctx, 0xBFC073ECu, A2, V0, 8);
    const u32 t = jr(ctx, RA);                   // BFC073F0
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x9C);

// Reads the kernel configuration: *a2 = stack, *a0 = events, *a1 = threads;
// v0 = threads.
PSX_BIOS_ROUTINE(1FC073F8, 0x2C) {
    enter_bios(ctx, 0x1FC073F8u);
    PSX_BIOS_BLOCK(BFC073F8, 11);
    ori(ctx, V1, ZERO, 0xAE88);                  // BFC073F8
    lw(ctx, V0, V1, 8);
    nop(ctx);
    bios_sw(ctx, 0xBFC07404u, V0, A2, 0);
    lw(ctx, V0, V1, 4);
    nop(ctx);
    bios_sw(ctx, 0xBFC07410u, V0, A0, 0);
    lw(ctx, V0, V1, 0);
    nop(ctx);
    const u32 t = jr(ctx, RA);                   // BFC0741C
    bios_sw(ctx, 0xBFC07420u, V0, A1, 0);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x9D);

// Empty routine.
PSX_BIOS_ROUTINE(1FC07424, 8) {
    enter_bios(ctx, 0x1FC07424u);
    PSX_BIOS_BLOCK(BFC07424, 2);
    const u32 t = jr(ctx, RA);                   // BFC07424
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Expansion-ROM hook after the early start-up: only when the ROM's first word
// is 0xBFC00000 and the text at 0x1F000084 equals the ROM signature with its
// terminator, a jump (no link) to the word at 0x1F000080.
PSX_BIOS_ROUTINE(1FC0742C, 0x58) {
    PSX_BIOS_ENTRY(1FC0742C) {
        PSX_RESUME_AT(BFC07440);
        PSX_RESUME_AT(BFC0744C);
        PSX_RESUME_AT(BFC07460);
        PSX_RESUME_AT(BFC07468);
        PSX_RESUME_AT(BFC0747C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0742C, 5);
    lui(ctx, V1, 0xBFC0);                        // BFC0742C
    lw(ctx, V0, V1, 0);                          // the ROM's first word
    nop(ctx);
    {
        const bool t = bne(ctx, V0, V1);         // BFC07438
        lui(ctx, A2, 0x1F00);
        PSX_BRANCH(t, BFC0747C, 0xBFC07440u);
    }
PSX_LABEL(BFC07440):
    PSX_BIOS_BLOCK(BFC07440, 3);
    ori(ctx, A2, A2, 0x84);                      // BFC07440 signature
    lui(ctx, A3, 0xBFC1);
    addiu(ctx, A3, A3, -0x63C0);                 // 0xBFC09C40 expected text
PSX_LABEL(BFC0744C):
    PSX_BIOS_BLOCK(BFC0744C, 5);
    lb(ctx, A0, A2, 0);                          // BFC0744C
    lb(ctx, A1, A3, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, A0, A1);         // BFC07458
        addiu(ctx, A2, A2, 1);
        PSX_BRANCH(t, BFC0747C, 0xBFC07460u);
    }
PSX_LABEL(BFC07460):
    PSX_BIOS_BLOCK(BFC07460, 2);
    {
        const bool t = bne(ctx, A0, ZERO);       // BFC07460
        addiu(ctx, A3, A3, 1);
        PSX_BRANCH(t, BFC0744C, 0xBFC07468u);
    }
PSX_LABEL(BFC07468):
    PSX_BIOS_BLOCK(BFC07468, 5);
    lui(ctx, V0, 0x1F00);                        // BFC07468
    lw(ctx, T9, V0, 0x80);                       // entry word
    nop(ctx);
    {
        const u32 t = jr(ctx, T9);               // BFC07474
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0747C):
    PSX_BIOS_BLOCK(BFC0747C, 2);
    const u32 t = jr(ctx, RA);                   // BFC0747C
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Expansion-ROM hook before the disc boot: the same with the signature at
// 0x1F000004 and the entry word at 0x1F000000.
PSX_BIOS_ROUTINE(1FC07484, 0x58) {
    PSX_BIOS_ENTRY(1FC07484) {
        PSX_RESUME_AT(BFC07498);
        PSX_RESUME_AT(BFC074A4);
        PSX_RESUME_AT(BFC074B8);
        PSX_RESUME_AT(BFC074C0);
        PSX_RESUME_AT(BFC074D4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07484, 5);
    lui(ctx, V1, 0xBFC0);                        // BFC07484
    lw(ctx, V0, V1, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, V1);         // BFC07490
        lui(ctx, A2, 0x1F00);
        PSX_BRANCH(t, BFC074D4, 0xBFC07498u);
    }
PSX_LABEL(BFC07498):
    PSX_BIOS_BLOCK(BFC07498, 3);
    ori(ctx, A2, A2, 0x04);                      // BFC07498 signature
    lui(ctx, A3, 0xBFC1);
    addiu(ctx, A3, A3, -0x63C0);                 // 0xBFC09C40
PSX_LABEL(BFC074A4):
    PSX_BIOS_BLOCK(BFC074A4, 5);
    lb(ctx, A0, A2, 0);                          // BFC074A4
    lb(ctx, A1, A3, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, A0, A1);         // BFC074B0
        addiu(ctx, A2, A2, 1);
        PSX_BRANCH(t, BFC074D4, 0xBFC074B8u);
    }
PSX_LABEL(BFC074B8):
    PSX_BIOS_BLOCK(BFC074B8, 2);
    {
        const bool t = bne(ctx, A0, ZERO);       // BFC074B8
        addiu(ctx, A3, A3, 1);
        PSX_BRANCH(t, BFC074A4, 0xBFC074C0u);
    }
PSX_LABEL(BFC074C0):
    PSX_BIOS_BLOCK(BFC074C0, 5);
    lui(ctx, V0, 0x1F00);                        // BFC074C0
    lw(ctx, T9, V0, 0);                          // entry word
    nop(ctx);
    {
        const u32 t = jr(ctx, T9);               // BFC074CC
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC074D4):
    PSX_BIOS_BLOCK(BFC074D4, 2);
    const u32 t = jr(ctx, RA);                   // BFC074D4
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Boot-shell launch (a0 = argument): the shell image 0xBFC0A500-0xBFC1E243 to
// 0x80030000 in pieces of at most 0x8000 bytes, an instruction-cache flush,
// then a jump to the shell with the caller's ra and the argument.
// Frame 48: destination, source and piece at sp+0x10/0x14/0x18, s0-s2 and ra
// at sp+0x20-0x2C. s1 holds the bytes left and s2 the running source; after
// each piece the running destination is memcpy's result (its destination)
// plus the piece, so the routine ends before the card request reset at
// 0xBFC07578.
PSX_BIOS_ROUTINE(1FC074DC, 0x9C) {
    PSX_BIOS_ENTRY(1FC074DC) {
        PSX_RESUME_AT(BFC07510);
        PSX_RESUME_AT(BFC07518);
        PSX_RESUME_AT(BFC07520);
        PSX_RESUME_AT(BFC07540);
        PSX_RESUME_AT(BFC07548);
        PSX_RESUME_AT(BFC0754C);
        PSX_RESUME_AT(BFC0755C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC074DC, 13);
    addiu(ctx, SP, SP, -48);                     // BFC074DC
    bios_sw(ctx, 0xBFC074E0u, S0, SP, 0x20);
    bios_sw(ctx, 0xBFC074E4u, S1, SP, 0x24);
    bios_sw(ctx, 0xBFC074E8u, S2, SP, 0x28);
    bios_sw(ctx, 0xBFC074ECu, RA, SP, 0x2C);
    move(ctx, S0, A0);                           // the argument
    lui(ctx, S2, 0xBFC1);
    addiu(ctx, S2, S2, -0x5B00);                 // 0xBFC0A500 source
    bios_sw(ctx, 0xBFC074FCu, S2, SP, 0x14);
    lui(ctx, V0, 0x8003);                        // destination
    bios_sw(ctx, 0xBFC07504u, V0, SP, 0x10);
    lui(ctx, S1, 0x0001);
    ori(ctx, S1, S1, 0x3D44);                    // bytes left
PSX_LABEL(BFC07510):
    PSX_BIOS_BLOCK(BFC07510, 2);
    {
        const bool t = bne(ctx, S1, ZERO);       // BFC07510
        sltiu(ctx, V0, S1, 0x8001);
        PSX_BRANCH(t, BFC07540, 0xBFC07518u);
    }
PSX_LABEL(BFC07518):
    PSX_BIOS_BLOCK(BFC07518, 2);
    jal(ctx, 0xBFC07518u);                       // BFC07518
    nop(ctx);
    PSX_CALL(kIcacheFlush);
PSX_LABEL(BFC07520):
    PSX_BIOS_BLOCK(BFC07520, 8);
    move(ctx, A0, S0);                           // BFC07520
    bios_lw(ctx, 0xBFC07524u, RA, SP, 0x2C);
    bios_lw(ctx, 0xBFC07528u, S2, SP, 0x28);
    bios_lw(ctx, 0xBFC0752Cu, S1, SP, 0x24);
    bios_lw(ctx, 0xBFC07530u, S0, SP, 0x20);
    lui(ctx, T9, 0x8003);
    {
        const u32 t = jr(ctx, T9);               // BFC07538
        addiu(ctx, SP, SP, 48);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC07540):
    PSX_BIOS_BLOCK(BFC07540, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC07540 more than 0x8000 left
        ori(ctx, A2, ZERO, 0x8000);
        PSX_BRANCH(t, BFC0754C, 0xBFC07548u);
    }
PSX_LABEL(BFC07548):
    PSX_BIOS_BLOCK(BFC07548, 1);
    move(ctx, A2, S1);                           // BFC07548 the rest
PSX_LABEL(BFC0754C):
    PSX_BIOS_BLOCK(BFC0754C, 4);
    bios_sw(ctx, 0xBFC0754Cu, A2, SP, 0x18);
    bios_lw(ctx, 0xBFC07550u, A0, SP, 0x10);
    jal(ctx, 0xBFC07554u);
    move(ctx, A1, S2);                           // BFC07558
    PSX_CALL(kMemcpy);
PSX_LABEL(BFC0755C):
    PSX_BIOS_BLOCK(BFC0755C, 7);
    bios_lw(ctx, 0xBFC0755Cu, V1, SP, 0x18);     // BFC0755C the piece
    addu(ctx, V0, V0, V1);                       // memcpy's destination + the piece
    addu(ctx, S2, S2, V1);
    bios_sw(ctx, 0xBFC07568u, V0, SP, 0x10);
    bios_sw(ctx, 0xBFC0756Cu, S2, SP, 0x14);
    j(ctx);                                      // BFC07570
    subu(ctx, S1, S1, V1);
    PSX_GOTO(BFC07510);
}

// A(A1h) (a0 = class, a1 = code): class 0x44 (a device that retries) gives
// v0 = 0; any other class is a system error that ends the run with a report
// naming the code.
PSX_BIOS_ROUTINE(1FC22B74, 0x14) {
    enter_bios(ctx, 0x1FC22B74u);
    PSX_BIOS_BLOCK(BFC22B74, 5);
    addiu(ctx, V0, ZERO, 0x44);                  // BFC22B74
    const bool retry = beq(ctx, A0, V0);         // BFC22B78
    move(ctx, V0, ZERO);
    if (!retry) {
        char text[160];
        const u32 cls = ctx->gpr[A0], code = ctx->gpr[A1];
        const char* what = cls == 0x42 ? stage_text(code) : nullptr;
        if (what)
            std::snprintf(text, sizeof text, "BIOS system error: stage 0x%X (%s)", code, what);
        else
            std::snprintf(text, sizeof text, "BIOS system error: class 0x%X, code 0x%X", cls, code);
        trace_fatal_halt(text);
    }
    const u32 t = jr(ctx, RA);                   // BFC22B80
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0xA1);
