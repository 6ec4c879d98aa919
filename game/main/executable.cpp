// The executable image load (header into a heap block, the image in front of
// its load address, the stack words) and the executable launch through the
// BIOS with the libraries quieted around it.
#include "game_dispatch.h"
#include "game/main/loader_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kHdrWord = 0x8007BA18u, kImgWord = 0x8007BA1Cu, kFront = 0x8001034Cu, kGpuReset = 0x8002A8A8u,
              kIntEntry10 = 0x8002939Cu, kIntEntry18 = 0x800293CCu, kEnterCs = 0x80028FC8u, kLeaveCs = 0x80028FD8u,
              kExec = 0x80028FA8u;
}  // namespace

// Image load: a0 = name. The first 4096 bytes into a heap block (a failed
// load returns -1 at once), then the file to the load address less 0x800
// with the text size as count; stack words 0x801FEF00 and 0x1000 into the
// header block, which is returned. Frame 24: s0 sp+16, ra sp+20.
PSX_GAME_ROUTINE(800105A4, 0x68) {
    PSX_GAME_ENTRY(800105A4) {
        PSX_RESUME_AT(800105C4);
        PSX_RESUME_AT(800105D0);
        PSX_RESUME_AT(800105F0);
        PSX_RESUME_AT(80010600);
        PSX_RESUME_DEFAULT(800105A4);
    }
    PSX_BLOCK(800105A4, 8);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800105A8u, S0, SP, 0x10);
    sw(ctx, 0x800105ACu, RA, SP, 0x14);
    move(ctx, S0, A0);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x800105BCu);
    addiu(ctx, A3, ZERO, 0x1000);
    PSX_CALL(kFront);
PSX_LABEL(800105C4):
    PSX_BLOCK(800105C4, 3);
    addiu(ctx, V1, ZERO, -1);
    {
        const bool t = beq(ctx, V0, V1);            // no header: -1, nothing else
        nop(ctx);
        PSX_BRANCH(t, 80010600, 0x800105D0u);
    }
PSX_LABEL(800105D0):
    PSX_BLOCK(800105D0, 8);
    sw_abs(ctx, 0x800105D0u, V0, kHdrWord);
    move(ctx, A0, S0);
    lw(ctx, A1, V0, 0x18);
    addiu(ctx, A1, A1, -0x800);                     // the header lands in front of the text
    move(ctx, A2, ZERO);
    jal(ctx, 0x800105E8u);
    lw(ctx, A3, V0, 0x1C);
    PSX_CALL(kFront);
PSX_LABEL(800105F0):
    PSX_BLOCK(800105F0, 8);
    lw_abs(ctx, V1, kHdrWord);
    li32(ctx, T0, 0x801FEF00u);
    sw(ctx, 0x800105F8u, T0, V1, 0x30);
    addiu(ctx, T0, ZERO, 0x1000);
    sw(ctx, 0x800105FCu, T0, V1, 0x34);
    move(ctx, V0, V1);
PSX_LABEL(80010600):
    PSX_BLOCK(80010600, 4);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Launch: a0 = PS-X EXE header, a1 passed on. GPU library reset (3), blank
// wait, draw sync; interrupt manager entry +0x10; critical section around
// A(43h) with header + 0x10, 1, a1; entry +0x18; reset, wait, sync again.
// Frame 24: s0 sp+16 (a1), ra sp+20.
PSX_GAME_ROUTINE(8001060C, 0x8C) {
    PSX_GAME_ENTRY(8001060C) {
        PSX_RESUME_AT(80010628);
        PSX_RESUME_AT(80010630);
        PSX_RESUME_AT(80010638);
        PSX_RESUME_AT(80010640);
        PSX_RESUME_AT(80010648);
        PSX_RESUME_AT(8001065C);
        PSX_RESUME_AT(80010664);
        PSX_RESUME_AT(8001066C);
        PSX_RESUME_AT(80010674);
        PSX_RESUME_AT(8001067C);
        PSX_RESUME_AT(80010684);
        PSX_RESUME_DEFAULT(8001060C);
    }
    PSX_BLOCK(8001060C, 7);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80010610u, S0, SP, 0x10);
    sw(ctx, 0x80010614u, RA, SP, 0x14);
    sw_abs(ctx, 0x80010618u, A0, kImgWord);
    move(ctx, S0, A1);
    jal(ctx, 0x80010620u);
    addiu(ctx, A0, ZERO, 3);
    PSX_CALL(kGpuReset);
PSX_LABEL(80010628):
    PSX_BLOCK(80010628, 2);
    jal(ctx, 0x80010628u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnVsync);
PSX_LABEL(80010630):
    PSX_BLOCK(80010630, 2);
    jal(ctx, 0x80010630u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnDrawSync);
PSX_LABEL(80010638):
    PSX_BLOCK(80010638, 2);
    jal(ctx, 0x80010638u);
    nop(ctx);
    PSX_CALL(kIntEntry10);
PSX_LABEL(80010640):
    PSX_BLOCK(80010640, 2);
    jal(ctx, 0x80010640u);
    nop(ctx);
    PSX_CALL(kEnterCs);
PSX_LABEL(80010648):
    PSX_BLOCK(80010648, 5);
    lw_abs(ctx, A0, kImgWord);
    addiu(ctx, A0, A0, 0x10);                       // the execution record
    addiu(ctx, A1, ZERO, 1);
    jal(ctx, 0x80010654u);
    move(ctx, A2, S0);
    PSX_CALL(kExec);
PSX_LABEL(8001065C):
    PSX_BLOCK(8001065C, 2);
    jal(ctx, 0x8001065Cu);
    nop(ctx);
    PSX_CALL(kLeaveCs);
PSX_LABEL(80010664):
    PSX_BLOCK(80010664, 2);
    jal(ctx, 0x80010664u);
    nop(ctx);
    PSX_CALL(kIntEntry18);
PSX_LABEL(8001066C):
    PSX_BLOCK(8001066C, 2);
    jal(ctx, 0x8001066Cu);
    addiu(ctx, A0, ZERO, 3);
    PSX_CALL(kGpuReset);
PSX_LABEL(80010674):
    PSX_BLOCK(80010674, 2);
    jal(ctx, 0x80010674u);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnVsync);
PSX_LABEL(8001067C):
    PSX_BLOCK(8001067C, 2);
    jal(ctx, 0x8001067Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(kLdFnDrawSync);
PSX_LABEL(80010684):
    PSX_BLOCK(80010684, 4);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
