// The full-screen still image: the graphics side reset (library, frame
// buffers, one presented frame, VRAM cleared, display on), then the first
// image of a TIM copied as 368 x 240 into both display buffers.
#include "game_dispatch.h"
#include "game/cd_audio_tex/image_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

constexpr u32 kSiFnReset = 0x8002A8A8u, kSiFnFrameReset = 0x80011FB4u, kSiFnPresent = 0x8001206Cu,
              kSiFnClear = 0x80011E68u, kSiFnDisplay = 0x8002AB8Cu;

// a0 = name, a1 = TIM data (0: the file named by a0, released at the end). A
// read that answers -1 ends it with nothing shown. Frame 0x38: rectangle
// sp+0x10, the TIM reader's record sp+0x18-0x2B, s0 (data) sp+0x2C, s1 (read
// here) sp+0x30, ra sp+0x34.
PSX_GAME_ROUTINE(80016778, 0x130) {
    PSX_GAME_ENTRY(80016778) {
        PSX_RESUME_AT(80016790);
        PSX_RESUME_AT(800167A0);
        PSX_RESUME_AT(800167B0);
        PSX_RESUME_AT(800167C0);
        PSX_RESUME_AT(800167C8);
        PSX_RESUME_AT(800167D0);
        PSX_RESUME_AT(800167D8);
        PSX_RESUME_AT(800167E0);
        PSX_RESUME_AT(800167E8);
        PSX_RESUME_AT(800167F0);
        PSX_RESUME_AT(800167F8);
        PSX_RESUME_AT(80016800);
        PSX_RESUME_AT(80016808);
        PSX_RESUME_AT(80016810);
        PSX_RESUME_AT(80016818);
        PSX_RESUME_AT(80016840);
        PSX_RESUME_AT(80016848);
        PSX_RESUME_AT(8001685C);
        PSX_RESUME_AT(80016864);
        PSX_RESUME_AT(8001686C);
        PSX_RESUME_AT(80016874);
        PSX_RESUME_DEFAULT(80016778);
    }
    PSX_BLOCK(80016778, 6);
    addiu(ctx, SP, SP, -0x38);
    sw(ctx, 0x8001677Cu, S0, SP, 0x2C);
    sw(ctx, 0x80016780u, S1, SP, 0x30);
    sw(ctx, 0x80016784u, RA, SP, 0x34);
    move(ctx, S0, A1);
    {
        const bool t = bne(ctx, A1, ZERO);
        move(ctx, S1, ZERO);
        PSX_BRANCH(t, 800167B0, 0x80016790u);
    }
PSX_LABEL(80016790):
    PSX_BLOCK(80016790, 4);                         // the file read by name
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80016798u);
    move(ctx, A3, ZERO);
    PSX_CALL(kImFnLoad);
PSX_LABEL(800167A0):
    PSX_BLOCK(800167A0, 4);
    move(ctx, S0, V0);
    li(ctx, V1, -1);
    {
        const bool t = beq(ctx, V0, V1);
        li(ctx, S1, 1);
        PSX_BRANCH(t, 80016874, 0x800167B0u);
    }
PSX_LABEL(800167B0):
    PSX_BLOCK(800167B0, 4);                         // busy; library reset, mode 3
    li(ctx, V0, 1);
    sh(ctx, 0x800167B4u, V0, GP, kImBusy);
    jal(ctx, 0x800167B8u);
    li(ctx, A0, 3);
    PSX_CALL(kSiFnReset);
PSX_LABEL(800167C0):
    PSX_BLOCK(800167C0, 2);
    jal(ctx, 0x800167C0u);
    nop(ctx);
    PSX_CALL(kSiFnFrameReset);
PSX_LABEL(800167C8):
    PSX_BLOCK(800167C8, 2);
    jal(ctx, 0x800167C8u);
    move(ctx, A0, S0);
    PSX_CALL(kImFnTimStart);
PSX_LABEL(800167D0):
    PSX_BLOCK(800167D0, 2);
    jal(ctx, 0x800167D0u);
    addiu(ctx, A0, SP, 0x18);
    PSX_CALL(kImFnTimNext);
PSX_LABEL(800167D8):
    PSX_BLOCK(800167D8, 2);
    jal(ctx, 0x800167D8u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnVsync);
PSX_LABEL(800167E0):
    PSX_BLOCK(800167E0, 2);                         // one frame presented
    jal(ctx, 0x800167E0u);
    nop(ctx);
    PSX_CALL(kSiFnPresent);
PSX_LABEL(800167E8):
    PSX_BLOCK(800167E8, 2);
    jal(ctx, 0x800167E8u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnVsync);
PSX_LABEL(800167F0):
    PSX_BLOCK(800167F0, 2);                         // VRAM cleared
    jal(ctx, 0x800167F0u);
    nop(ctx);
    PSX_CALL(kSiFnClear);
PSX_LABEL(800167F8):
    PSX_BLOCK(800167F8, 2);
    jal(ctx, 0x800167F8u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnVsync);
PSX_LABEL(80016800):
    PSX_BLOCK(80016800, 2);                         // display on
    jal(ctx, 0x80016800u);
    li(ctx, A0, 1);
    PSX_CALL(kSiFnDisplay);
PSX_LABEL(80016808):
    PSX_BLOCK(80016808, 2);
    jal(ctx, 0x80016808u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnVsync);
PSX_LABEL(80016810):
    PSX_BLOCK(80016810, 2);
    jal(ctx, 0x80016810u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80016818):
    PSX_BLOCK(80016818, 10);                        // (0, 0) 368 x 240 from the image's pixels
    sh(ctx, 0x80016818u, ZERO, SP, 0x10);
    sh(ctx, 0x8001681Cu, ZERO, SP, 0x12);
    li(ctx, V0, 0x170);
    sh(ctx, 0x80016824u, V0, SP, 0x14);
    li(ctx, V0, 0xF0);
    sh(ctx, 0x8001682Cu, V0, SP, 0x16);
    lw(ctx, A1, SP, 0x28);
    addiu(ctx, A0, SP, 0x10);
    jal(ctx, 0x80016838u);
    nop(ctx);
    PSX_CALL(kImFnImage);
PSX_LABEL(80016840):
    PSX_BLOCK(80016840, 2);
    jal(ctx, 0x80016840u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80016848):
    PSX_BLOCK(80016848, 5);                         // and at (0, 256)
    li(ctx, V0, 0x100);
    sh(ctx, 0x8001684Cu, V0, SP, 0x12);
    lw(ctx, A1, SP, 0x28);
    jal(ctx, 0x80016854u);
    addiu(ctx, A0, SP, 0x10);
    PSX_CALL(kImFnImage);
PSX_LABEL(8001685C):
    PSX_BLOCK(8001685C, 2);
    jal(ctx, 0x8001685Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80016864):
    PSX_BLOCK(80016864, 2);
    {
        const bool t = beq(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016874, 0x8001686Cu);
    }
PSX_LABEL(8001686C):
    PSX_BLOCK(8001686C, 2);                         // the block read here released
    jal(ctx, 0x8001686Cu);
    move(ctx, A0, S0);
    PSX_CALL(kImFnFree);
PSX_LABEL(80016874):
    PSX_BLOCK(80016874, 6);
    sh(ctx, 0x80016874u, ZERO, GP, kImBusy);
    lw(ctx, RA, SP, 0x34);
    lw(ctx, S1, SP, 0x30);
    lw(ctx, S0, SP, 0x2C);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
}
