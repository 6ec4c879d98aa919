// PCX image upload into a texture slot and a CLUT slot: the run-length
// pixels decoded into a heap block, the 256 RGB palette entries adjusted to
// 15-bit colours with the semi-transparency bit, in RAM or read by name.
#include "game_dispatch.h"
#include "game/cd_audio_tex/image_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = name, a1 = x, a2 = y, a3 = texture slot, sp+0x10 CLUT slot, sp+0x14
// data (0: the file named by a0). v0 = the data's first word. A read that
// answers -1 ends it at once; a width or height of 0 or less uploads nothing
// (the data read here is still released); decoded pixels past the block are
// dropped while their packets are consumed. Frame 0x48: rectangle sp+0x10,
// width and height sp+0x18/0x1A, header word sp+0x1C, s0-s6 sp+0x28-0x40, ra
// sp+0x44. s0 data, s1 x, s2 y, s3 texture slot, s4 CLUT slot, s5 read here,
// s6 pixel block.
PSX_GAME_ROUTINE(80015388, 0x3F0) {
    PSX_GAME_ENTRY(80015388) {
        PSX_RESUME_AT(800153C0);
        PSX_RESUME_AT(800153C8);
        PSX_RESUME_AT(800153D8);
        PSX_RESUME_AT(800153E8);
        PSX_RESUME_AT(8001543C);
        PSX_RESUME_AT(80015444);
        PSX_RESUME_AT(80015454);
        PSX_RESUME_AT(80015480);
        PSX_RESUME_AT(80015498);
        PSX_RESUME_AT(800154A4);
        PSX_RESUME_AT(800154AC);
        PSX_RESUME_AT(800154B8);
        PSX_RESUME_AT(800154BC);
        PSX_RESUME_AT(800154D0);
        PSX_RESUME_AT(800154DC);
        PSX_RESUME_AT(800154E0);
        PSX_RESUME_AT(800154E8);
        PSX_RESUME_AT(800154F4);
        PSX_RESUME_AT(800154F8);
        PSX_RESUME_AT(8001566C);
        PSX_RESUME_AT(80015684);
        PSX_RESUME_AT(8001569C);
        PSX_RESUME_AT(800156A8);
        PSX_RESUME_AT(800156BC);
        PSX_RESUME_AT(800156F4);
        PSX_RESUME_AT(80015700);
        PSX_RESUME_AT(80015708);
        PSX_RESUME_AT(8001571C);
        PSX_RESUME_AT(8001572C);
        PSX_RESUME_AT(80015734);
        PSX_RESUME_AT(8001573C);
        PSX_RESUME_AT(80015744);
        PSX_RESUME_AT(80015748);
        PSX_RESUME_AT(80015760);
        PSX_RESUME_AT(80015768);
        PSX_RESUME_AT(80015770);
        PSX_RESUME_DEFAULT(80015388);
    }
    PSX_BLOCK(80015388, 16);
    addiu(ctx, SP, SP, -0x48);
    for (u32 i = 0; i < 7; ++i) sw(ctx, 0x8001538Cu + 4 * i, S0 + i, SP, 0x28 + 4 * (s32)i);
    sw(ctx, 0x800153A8u, RA, SP, 0x44);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    move(ctx, S3, A3);
    lw(ctx, S4, SP, 0x58);
    lw(ctx, T0, SP, 0x5C);
    move(ctx, S5, ZERO);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, S6, ZERO);
        PSX_BRANCH(t, 800153C8, 0x800153C0u);
    }
PSX_LABEL(800153C0):
    PSX_BLOCK(800153C0, 2);                         // the caller's data
    j(ctx);
    move(ctx, S0, T0);
    PSX_GOTO(800153E8);
PSX_LABEL(800153C8):
    PSX_BLOCK(800153C8, 4);                         // the file read by name
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x800153D0u);
    move(ctx, A3, ZERO);
    PSX_CALL(kImFnLoad);
PSX_LABEL(800153D8):
    PSX_BLOCK(800153D8, 4);
    move(ctx, S0, V0);
    li(ctx, V1, -1);
    {
        const bool t = beq(ctx, V0, V1);
        li(ctx, S5, 1);
        PSX_BRANCH(t, 80015748, 0x800153E8u);
    }
PSX_LABEL(800153E8):
    PSX_BLOCK(800153E8, 33);                        // busy; the header copied byte-wise
    li(ctx, V0, 1);
    sh(ctx, 0x800153ECu, V0, GP, kImBusy);
    for (s32 i = 0; i < 4; ++i) {
        lbu(ctx, T0, S0, i);
        sb(ctx, 0x800153F4u + 8 * (u32)i, T0, SP, 0x1C + i);
    }
    for (s32 i = 0; i < 4; ++i) {
        lbu(ctx, T0, S0, 8 + i);
        sb(ctx, 0x80015414u + 8 * (u32)i, T0, SP, 0x18 + i);
    }
    lh(ctx, T0, SP, 0x18);
    lh(ctx, T1, SP, 0x1A);
    addiu(ctx, T0, T0, 1);                          // width = Xmax + 1, height = Ymax + 1
    addiu(ctx, T1, T1, 1);
    sh(ctx, 0x80015428u, T0, SP, 0x18);
    sh(ctx, 0x8001542Cu, T1, SP, 0x1A);
    sll(ctx, T0, T0, 16);
    sra(ctx, T0, T0, 16);
    sll(ctx, T1, T1, 16);
    sra(ctx, T1, T1, 16);
    {
        const bool t = blez(ctx, T0);
        nop(ctx);
        PSX_BRANCH(t, 80015760, 0x8001543Cu);
    }
PSX_LABEL(8001543C):
    PSX_BLOCK(8001543C, 2);
    {
        const bool t = blez(ctx, T1);
        nop(ctx);
        PSX_BRANCH(t, 80015760, 0x80015444u);
    }
PSX_LABEL(80015444):
    PSX_BLOCK(80015444, 4);                         // the pixel block: width x height bytes
    mult(ctx, T0, T1);
    mflo(ctx, A0);
    jal(ctx, 0x8001544Cu);
    nop(ctx);
    PSX_CALL(kImFnAlloc);
PSX_LABEL(80015454):
    PSX_BLOCK(80015454, 11);
    move(ctx, S6, V0);
    lh(ctx, T0, SP, 0x18);
    lh(ctx, T1, SP, 0x1A);
    mult(ctx, T0, T1);
    mflo(ctx, T7);                                  // size
    addu(ctx, T2, S6, T7);                          // the block's end
    move(ctx, T1, S6);
    addiu(ctx, T0, S0, 0x80);
    move(ctx, T3, ZERO);                            // pixels produced
PSX_LABEL(80015480):
    PSX_BLOCK(80015480, 6);                         // one packet
    lbu(ctx, T4, T0, 0);
    addiu(ctx, T0, T0, 1);
    andi(ctx, T5, T4, 0xC0);
    li(ctx, T6, 0xC0);
    {
        const bool t = bne(ctx, T5, T6);
        nop(ctx);
        PSX_BRANCH(t, 800154D0, 0x80015498u);
    }
PSX_LABEL(80015498):
    PSX_BLOCK(80015498, 3);                         // a run: count, then the value
    andi(ctx, T5, T4, 0x3F);
    lbu(ctx, T4, T0, 0);
    addiu(ctx, T0, T0, 1);
PSX_LABEL(800154A4):
    PSX_BLOCK(800154A4, 2);
    {
        const bool t = blez(ctx, T5);
        nop(ctx);
        PSX_BRANCH(t, 800154E8, 0x800154ACu);
    }
PSX_LABEL(800154AC):
    PSX_BLOCK(800154AC, 3);
    sltu(ctx, T8, T1, T2);
    {
        const bool t = beq(ctx, T8, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800154BC, 0x800154B8u);
    }
PSX_LABEL(800154B8):
    PSX_BLOCK(800154B8, 1);
    sb(ctx, 0x800154B8u, T4, T1, 0);
PSX_LABEL(800154BC):
    PSX_BLOCK(800154BC, 5);
    addiu(ctx, T1, T1, 1);
    addiu(ctx, T3, T3, 1);
    addiu(ctx, T5, T5, -1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800154A4);
PSX_LABEL(800154D0):
    PSX_BLOCK(800154D0, 3);                         // a literal pixel
    sltu(ctx, T8, T1, T2);
    {
        const bool t = beq(ctx, T8, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800154E0, 0x800154DCu);
    }
PSX_LABEL(800154DC):
    PSX_BLOCK(800154DC, 1);
    sb(ctx, 0x800154DCu, T4, T1, 0);
PSX_LABEL(800154E0):
    PSX_BLOCK(800154E0, 2);
    addiu(ctx, T1, T1, 1);
    addiu(ctx, T3, T3, 1);
PSX_LABEL(800154E8):
    PSX_BLOCK(800154E8, 3);                         // until more than size pixels
    slt(ctx, T9, T7, T3);
    {
        const bool t = beq(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015480, 0x800154F4u);
    }
PSX_LABEL(800154F4):
    PSX_BLOCK(800154F4, 2);
    move(ctx, A1, T0);                              // the palette after the marker
    move(ctx, V1, ZERO);
PSX_LABEL(800154F8):
    PSX_BLOCK(800154F8, 90);                        // entry i from R, G, B
    lbu(ctx, T0, A1, 0);
    lbu(ctx, T1, A1, 1);
    lbu(ctx, T2, A1, 2);
    lh_abs(ctx, T3, kImAdjust);
    palette_adjust(ctx);
    sra(ctx, T0, T0, 3);
    andi(ctx, T0, T0, 0x1F);
    sra(ctx, T1, T1, 3);
    andi(ctx, T1, T1, 0x1F);
    sll(ctx, T1, T1, 5);
    sra(ctx, T2, T2, 3);
    andi(ctx, T2, T2, 0x1F);
    sll(ctx, T2, T2, 10);
    or_(ctx, T4, T0, T1);
    or_(ctx, T4, T4, T2);
    sltiu(ctx, T5, T4, 1);                          // 0 becomes 1
    or_(ctx, T4, T4, T5);
    ori(ctx, T4, T4, 0x8000);
    sll(ctx, T5, V1, 1);
    li32(ctx, T6, kImWork);
    addu(ctx, T6, T6, T5);
    sh(ctx, 0x80015650u, T4, T6, 0);
    addiu(ctx, A1, A1, 3);
    addiu(ctx, V1, V1, 1);
    slti(ctx, T5, V1, 256);
    {
        const bool t = bne(ctx, T5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800154F8, 0x8001566Cu);
    }
PSX_LABEL(8001566C):
    PSX_BLOCK(8001566C, 9);                         // entry 0 := 0, the copy to the slot
    li32(ctx, T2, kImWork);
    sh(ctx, 0x80015674u, ZERO, T2, 0);
    sll(ctx, T0, S4, 9);
    li32(ctx, T1, kImSaved);
    addu(ctx, T1, T1, T0);
    addiu(ctx, T3, T2, 512);
PSX_LABEL(80015684):
    PSX_BLOCK(80015684, 6);
    lw(ctx, T4, T2, 0);
    addiu(ctx, T2, T2, 4);
    sw(ctx, 0x8001568Cu, T4, T1, 0);
    addiu(ctx, T1, T1, 4);
    {
        const bool t = bne(ctx, T2, T3);
        nop(ctx);
        PSX_BRANCH(t, 80015684, 0x8001569Cu);
    }
PSX_LABEL(8001569C):
    PSX_BLOCK(8001569C, 3);
    nop(ctx);
    jal(ctx, 0x800156A0u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(800156A8):
    PSX_BLOCK(800156A8, 5);                         // the palette at (0, 0x1F0 + slot)
    li32(ctx, A0, kImWork);
    move(ctx, A1, ZERO);
    jal(ctx, 0x800156B4u);
    addiu(ctx, A2, S4, 0x1F0);
    PSX_CALL(kImFnClut);
PSX_LABEL(800156BC):
    PSX_BLOCK(800156BC, 14);
    sll(ctx, T0, S4, 1);
    li32(ctx, T1, kImClutIds);
    addu(ctx, T1, T1, T0);
    sh(ctx, 0x800156CCu, V0, T1, 0);
    sh(ctx, 0x800156D0u, S1, SP, 0x10);
    sh(ctx, 0x800156D4u, S2, SP, 0x12);
    lh(ctx, T0, SP, 0x18);
    sra(ctx, T0, T0, 1);
    sh(ctx, 0x800156E0u, T0, SP, 0x14);
    lh(ctx, T1, SP, 0x1A);
    sh(ctx, 0x800156E8u, T1, SP, 0x16);
    jal(ctx, 0x800156ECu);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(800156F4):
    PSX_BLOCK(800156F4, 3);
    addiu(ctx, A0, SP, 0x10);
    jal(ctx, 0x800156F8u);
    move(ctx, A1, S6);
    PSX_CALL(kImFnImage);
PSX_LABEL(80015700):
    PSX_BLOCK(80015700, 2);
    jal(ctx, 0x80015700u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015708):
    PSX_BLOCK(80015708, 5);                         // texture page: 8-bit mode, rate 0
    li(ctx, A0, 1);
    move(ctx, A1, ZERO);
    move(ctx, A2, S1);
    jal(ctx, 0x80015714u);
    andi(ctx, A3, S2, 0x100);
    PSX_CALL(kImFnTexId);
PSX_LABEL(8001571C):
    PSX_BLOCK(8001571C, 4);
    sll(ctx, T0, S3, 1);
    li32(ctx, T1, kImTexIds);
    addu(ctx, T1, T1, T0);
    sh(ctx, 0x80015728u, V0, T1, 0);
PSX_LABEL(8001572C):
    PSX_BLOCK(8001572C, 2);
    {
        const bool t = beq(ctx, S5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001573C, 0x80015734u);
    }
PSX_LABEL(80015734):
    PSX_BLOCK(80015734, 2);                         // the data read here released
    jal(ctx, 0x80015734u);
    move(ctx, A0, S0);
    PSX_CALL(kImFnFree);
PSX_LABEL(8001573C):
    PSX_BLOCK(8001573C, 2);                         // and the pixel block
    jal(ctx, 0x8001573Cu);
    move(ctx, A0, S6);
    PSX_CALL(kImFnFree);
PSX_LABEL(80015744):
    PSX_BLOCK(80015744, 1);
    lw(ctx, V0, SP, 0x1C);
PSX_LABEL(80015748):
    PSX_BLOCK(80015748, 11);
    sh(ctx, 0x80015748u, ZERO, GP, kImBusy);
    lw(ctx, RA, SP, 0x44);
    for (u32 i = 0; i < 7; ++i) lw(ctx, S0 + i, SP, 0x28 + 4 * (s32)i);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x48);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80015760):
    PSX_BLOCK(80015760, 2);                         // no pixels: only the data released
    {
        const bool t = beq(ctx, S5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015744, 0x80015768u);
    }
PSX_LABEL(80015768):
    PSX_BLOCK(80015768, 2);
    jal(ctx, 0x80015768u);
    move(ctx, A0, S0);
    PSX_CALL(kImFnFree);
PSX_LABEL(80015770):
    PSX_BLOCK(80015770, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80015744);
}
