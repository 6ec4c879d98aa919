// SPU address conversion: byte addresses and sizes to the SPU's 8-byte units
// (rounded up first while the rounding switch is on), returned or stored into
// a register by halfword index; and the read of such a register, raw or as a
// byte address.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// a0 = selector (-1: return the units, cut to 16 bits; -2: return the rounded
// byte value; else the halfword index of the register that gets the units),
// a1 = byte value. The division's zero guard is charged and never traps: a
// zero unit leaves the dividend as the remainder.
PSX_GAME_ROUTINE(80034458, 0xA4) {
    PSX_GAME_ENTRY(80034458) {
        PSX_RESUME_AT(8003446C);
        PSX_RESUME_AT(80034484);
        PSX_RESUME_AT(80034488);
        PSX_RESUME_AT(80034494);
        PSX_RESUME_AT(800344A8);
        PSX_RESUME_AT(800344C4);
        PSX_RESUME_AT(800344D0);
        PSX_RESUME_AT(800344D8);
        PSX_RESUME_AT(800344E0);
        PSX_RESUME_AT(800344F4);
        PSX_RESUME_DEFAULT(80034458);
    }
    PSX_BLOCK(80034458, 5);
    move(ctx, A2, A0);                              // 80034458 selector
    lui(ctx, V0, hi(kRoundSwitch));                 // 8003445C
    lw(ctx, V0, V0, lo(kRoundSwitch));              // 80034460
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034464 no rounding
        nop(ctx);                                   // 80034468
        PSX_BRANCH(t, 800344A8, 0x8003446Cu);
    }
PSX_LABEL(8003446C):
    PSX_BLOCK(8003446C, 6);
    lui(ctx, V1, hi(kUnitBytes));                   // 8003446C
    lw(ctx, V1, V1, lo(kUnitBytes));                // 80034470
    nop(ctx);                                       // 80034474
    divu(ctx, A1, V1);                              // 80034478
    {
        const bool t = bne(ctx, V1, ZERO);          // 8003447C
        nop(ctx);                                   // 80034480
        PSX_BRANCH(t, 80034488, 0x80034484u);
    }
PSX_LABEL(80034484):
    PSX_BLOCK(80034484, 1);
    nop(ctx);                                       // 80034484 the zero-divisor guard: charged only
PSX_LABEL(80034488):
    PSX_BLOCK(80034488, 3);
    mfhi(ctx, V0);                                  // 80034488 remainder
    {
        const bool t = beq(ctx, V0, ZERO);          // 8003448C a multiple already
        nop(ctx);                                   // 80034490
        PSX_BRANCH(t, 800344A8, 0x80034494u);
    }
PSX_LABEL(80034494):
    PSX_BLOCK(80034494, 5);
    lui(ctx, A3, hi(kUnitMask));                    // 80034494
    lw(ctx, V0, A3, lo(kUnitMask));                 // 80034498
    addu(ctx, A1, A1, V1);                          // 8003449C + unit
    nor(ctx, V0, V0, ZERO);                         // 800344A0
    and_(ctx, A1, A1, V0);                          // 800344A4 the mask's bits cleared
PSX_LABEL(800344A8):
    PSX_BLOCK(800344A8, 7);
    lui(ctx, V0, hi(kAddrShift));                   // 800344A8
    lw(ctx, V0, V0, lo(kAddrShift));                // 800344AC
    addiu(ctx, V1, ZERO, -2);                       // 800344B0
    nop(ctx);                                       // 800344B4
    srlv(ctx, A3, A1, V0);                          // 800344B8 units
    {
        const bool t = bne(ctx, A2, V1);            // 800344BC
        addiu(ctx, V1, ZERO, -1);                   // 800344C0
        PSX_BRANCH(t, 800344D0, 0x800344C4u);
    }
PSX_LABEL(800344C4):
    PSX_BLOCK(800344C4, 3);
    move(ctx, V0, A1);                              // 800344C4 -2: the rounded byte value
    j(ctx);                                         // 800344C8
    nop(ctx);                                       // 800344CC
    PSX_GOTO(800344F4);
PSX_LABEL(800344D0):
    PSX_BLOCK(800344D0, 2);
    {
        const bool t = bne(ctx, A2, V1);            // 800344D0 a register
        move(ctx, V0, A1);                          // 800344D4
        PSX_BRANCH(t, 800344E0, 0x800344D8u);
    }
PSX_LABEL(800344D8):
    PSX_BLOCK(800344D8, 2);
    j(ctx);                                         // 800344D8 -1: the units
    andi(ctx, V0, A3, 0xFFFF);                      // 800344DC
    PSX_GOTO(800344F4);
PSX_LABEL(800344E0):
    PSX_BLOCK(800344E0, 5);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 800344E0
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 800344E4
    sll(ctx, A0, A2, 1);                            // 800344E8
    addu(ctx, A0, A0, V1);                          // 800344EC
    sh(ctx, 0x800344F0u, A3, A0, 0);                // 800344F0
PSX_LABEL(800344F4):
    PSX_BLOCK(800344F4, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800344F4
        nop(ctx);                                   // 800344F8
        PSX_JUMP_TO(t);
    }
}

// a0 = halfword index, a1 = -1 for the raw value, else the value shifted back
// to a byte address; the register is read in every case.
PSX_GAME_ROUTINE(800344FC, 0x3C) {
    PSX_GAME_ENTRY(800344FC) {
        PSX_RESUME_AT(8003451C);
        PSX_RESUME_AT(8003452C);
        PSX_RESUME_AT(80034530);
        PSX_RESUME_DEFAULT(800344FC);
    }
    PSX_BLOCK(800344FC, 8);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 800344FC
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80034500
    sll(ctx, A0, A0, 1);                            // 80034504
    addu(ctx, A0, A0, V0);                          // 80034508
    lhu(ctx, V0, A0, 0);                            // 8003450C
    addiu(ctx, V1, ZERO, -1);                       // 80034510
    {
        const bool t = beq(ctx, A1, V1);            // 80034514 raw
        nop(ctx);                                   // 80034518
        PSX_BRANCH(t, 80034530, 0x8003451Cu);
    }
PSX_LABEL(8003451C):
    PSX_BLOCK(8003451C, 4);
    lui(ctx, V1, hi(kAddrShift));                   // 8003451C
    lw(ctx, V1, V1, lo(kAddrShift));                // 80034520
    j(ctx);                                         // 80034524
    sllv(ctx, V0, V0, V1);                          // 80034528 back to bytes
    PSX_GOTO(80034530);
PSX_LABEL(8003452C):
    // Not reached from the code above: the word after the jump's delay slot.
    PSX_BLOCK(8003452C, 1);
    nop(ctx);                                       // 8003452C
PSX_LABEL(80034530):
    PSX_BLOCK(80034530, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80034530
        nop(ctx);                                   // 80034534
        PSX_JUMP_TO(t);
    }
}
