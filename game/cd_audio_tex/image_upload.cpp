// Palette-adjusted image upload into a texture slot and a CLUT slot: the
// game's own image block (width, height, 256 colours, 8-bit or 4-bit pixels),
// in RAM or read from a data file by name.
#include "game_dispatch.h"
#include "game/cd_audio_tex/image_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = depth (1: 4-bit), a1 = name, a2 = x, a3 = y, sp+0x10 texture slot,
// sp+0x14 CLUT slot, sp+0x18 block (0: the file named by a1). A file load
// that answers -1 ends the routine with nothing uploaded. Frame 0x48:
// rectangle sp+0x10, width and height sp+0x18/0x1C, s0-s7 sp+0x20-0x3C, ra
// sp+0x40. s0 depth, s1 x, s2 y, s3 texture slot, s4 CLUT slot, s5 block,
// s6 loaded here, s7 palette index.
PSX_GAME_ROUTINE(80014FF4, 0x394) {
    PSX_GAME_ENTRY(80014FF4) {
        PSX_RESUME_AT(80015040);
        PSX_RESUME_AT(80015050);
        PSX_RESUME_AT(80015060);
        PSX_RESUME_AT(80015090);
        PSX_RESUME_AT(80015094);
        PSX_RESUME_AT(800151FC);
        PSX_RESUME_AT(80015220);
        PSX_RESUME_AT(80015238);
        PSX_RESUME_AT(80015278);
        PSX_RESUME_AT(80015290);
        PSX_RESUME_AT(800152E0);
        PSX_RESUME_AT(800152EC);
        PSX_RESUME_AT(800152F4);
        PSX_RESUME_AT(80015314);
        PSX_RESUME_AT(80015328);
        PSX_RESUME_AT(80015340);
        PSX_RESUME_AT(80015344);
        PSX_RESUME_AT(8001534C);
        PSX_RESUME_AT(80015354);
        PSX_RESUME_DEFAULT(80014FF4);
    }
    PSX_BLOCK(80014FF4, 19);
    addiu(ctx, SP, SP, -0x48);
    for (u32 i = 0; i < 8; ++i) sw(ctx, 0x80014FF8u + 4 * i, S0 + i, SP, 0x20 + 4 * (s32)i);
    sw(ctx, 0x80015018u, RA, SP, 0x40);
    move(ctx, S0, A0);
    move(ctx, S1, A2);
    move(ctx, S2, A3);
    lw(ctx, S3, SP, 0x58);
    lw(ctx, S4, SP, 0x5C);
    lw(ctx, S5, SP, 0x60);
    move(ctx, S6, ZERO);
    {
        const bool t = bne(ctx, S5, ZERO);
        move(ctx, A3, ZERO);
        PSX_BRANCH(t, 80015060, 0x80015040u);
    }
PSX_LABEL(80015040):
    PSX_BLOCK(80015040, 4);                         // the file read by name
    move(ctx, A0, A1);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80015048u);
    move(ctx, A2, ZERO);
    PSX_CALL(kImFnLoad);
PSX_LABEL(80015050):
    PSX_BLOCK(80015050, 4);
    move(ctx, S5, V0);
    li(ctx, V1, -1);
    {
        const bool t = beq(ctx, V0, V1);
        li(ctx, S6, 1);
        PSX_BRANCH(t, 80015354, 0x80015060u);
    }
PSX_LABEL(80015060):
    PSX_BLOCK(80015060, 12);                        // busy; the header copied
    li(ctx, V0, 1);
    sh(ctx, 0x80015064u, V0, GP, kImBusy);
    lwl(ctx, T0, S5, 3);
    lwr(ctx, T0, S5, 0);
    sw(ctx, 0x80015070u, T0, SP, 0x18);
    lwl(ctx, T1, S5, 7);
    lwr(ctx, T1, S5, 4);
    sw(ctx, 0x8001507Cu, T1, SP, 0x1C);
    move(ctx, A0, ZERO);
    nop(ctx);
    jal(ctx, 0x80015088u);
    nop(ctx);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015090):
    PSX_BLOCK(80015090, 1);
    move(ctx, S7, ZERO);
PSX_LABEL(80015094):
    PSX_BLOCK(80015094, 90);                        // entry i adjusted into the work buffer
    sll(ctx, T6, S7, 1);
    addu(ctx, T7, S5, T6);
    lhu(ctx, T8, T7, 8);
    lh_abs(ctx, T3, kImAdjust);
    andi(ctx, T0, T8, 0x1F);
    sll(ctx, T0, T0, 3);
    srl(ctx, T1, T8, 5);
    andi(ctx, T1, T1, 0x1F);
    sll(ctx, T1, T1, 3);
    srl(ctx, T2, T8, 10);
    andi(ctx, T2, T2, 0x1F);
    sll(ctx, T2, T2, 3);
    palette_adjust(ctx);
    andi(ctx, T0, T0, 0xF8);
    srl(ctx, T0, T0, 3);
    andi(ctx, T1, T1, 0xF8);
    sll(ctx, T1, T1, 2);
    andi(ctx, T2, T2, 0xF8);
    sll(ctx, T2, T2, 7);
    andi(ctx, T4, T8, 0x8000);
    or_(ctx, T4, T4, T0);
    or_(ctx, T4, T4, T1);
    or_(ctx, T4, T4, T2);
    li32(ctx, T5, kImWork);
    addu(ctx, T5, T5, T6);
    sh(ctx, 0x800151E8u, T4, T5, 0);
    addiu(ctx, S7, S7, 1);
    slti(ctx, V0, S7, 256);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015094, 0x800151FCu);
    }
PSX_LABEL(800151FC):
    PSX_BLOCK(800151FC, 9);                         // entry 0 := 0, the copy to the slot
    li32(ctx, T2, kImWork);
    sh(ctx, 0x80015204u, ZERO, T2, 0);
    sll(ctx, T0, S4, 9);
    li32(ctx, T1, kImSaved);
    addu(ctx, T1, T1, T0);
    addiu(ctx, T3, T2, 512);
PSX_LABEL(80015220):
    PSX_BLOCK(80015220, 6);
    lw(ctx, T4, T2, 0);
    addiu(ctx, T2, T2, 4);
    sw(ctx, 0x80015228u, T4, T1, 0);
    addiu(ctx, T1, T1, 4);
    {
        const bool t = bne(ctx, T2, T3);
        nop(ctx);
        PSX_BRANCH(t, 80015220, 0x80015238u);
    }
PSX_LABEL(80015238):
    PSX_BLOCK(80015238, 3);
    move(ctx, A0, ZERO);
    jal(ctx, 0x80015270u);
    nop(ctx);
    PSX_CALL(kImFnSync);
PSX_LABEL(80015278):
    PSX_BLOCK(80015278, 6);                         // the palette at ((n >> 4) x 256, 0x1F0 + (n & 15))
    li32(ctx, A0, kImWork);
    srl(ctx, A1, S4, 4);
    sll(ctx, A1, A1, 8);
    andi(ctx, A2, S4, 15);
    jal(ctx, 0x80015288u);
    addiu(ctx, A2, A2, 0x1F0);
    PSX_CALL(kImFnClut);
PSX_LABEL(80015290):
    PSX_BLOCK(80015290, 18);                        // CLUT id kept; the rectangle
    sll(ctx, T0, S4, 1);
    li32(ctx, T1, kImClutIds);
    addu(ctx, T1, T1, T0);
    sh(ctx, 0x800152A0u, V0, T1, 0);
    sh(ctx, 0x800152A4u, S1, SP, 0x10);
    sh(ctx, 0x800152A8u, S2, SP, 0x12);
    lw(ctx, T0, SP, 0x18);
    xori(ctx, T1, S0, 1);                           // width >> 1, or >> 2 for 4 bits
    sltiu(ctx, T1, T1, 1);
    addiu(ctx, T1, T1, 1);
    srav(ctx, T0, T0, T1);
    sh(ctx, 0x800152C4u, T0, SP, 0x14);
    lw(ctx, T2, SP, 0x1C);
    sh(ctx, 0x800152CCu, T2, SP, 0x16);
    move(ctx, A0, ZERO);
    jal(ctx, 0x800152D8u);
    nop(ctx);
    PSX_CALL(kImFnSync);
PSX_LABEL(800152E0):
    PSX_BLOCK(800152E0, 3);
    addiu(ctx, A0, SP, 0x10);
    jal(ctx, 0x800152E4u);
    addiu(ctx, A1, S5, 0x208);
    PSX_CALL(kImFnImage);
PSX_LABEL(800152EC):
    PSX_BLOCK(800152EC, 2);
    jal(ctx, 0x800152ECu);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnSync);
PSX_LABEL(800152F4):
    PSX_BLOCK(800152F4, 7);                         // texture page: 8-bit mode, rate 0
    li(ctx, A0, 1);
    move(ctx, A1, ZERO);
    addiu(ctx, T0, ZERO, -64);
    and_(ctx, A2, S1, T0);
    jal(ctx, 0x8001530Cu);
    andi(ctx, A3, S2, 0x100);
    PSX_CALL(kImFnTexId);
PSX_LABEL(80015314):
    PSX_BLOCK(80015314, 7);
    sll(ctx, T0, S3, 1);
    li32(ctx, T1, kImTexIds);
    addu(ctx, T1, T1, T0);
    sh(ctx, 0x80015320u, V0, T1, 0);
    li(ctx, T2, 1);
    {
        const bool t = bne(ctx, S0, T2);
        nop(ctx);
        PSX_BRANCH(t, 80015344, 0x80015328u);
    }
PSX_LABEL(80015328):
    PSX_BLOCK(80015328, 6);                         // 4 bits: mode 0 over it
    move(ctx, A0, ZERO);
    move(ctx, A1, ZERO);
    addiu(ctx, T0, ZERO, -64);
    and_(ctx, A2, S1, T0);
    jal(ctx, 0x80015338u);
    andi(ctx, A3, S2, 0x100);
    PSX_CALL(kImFnTexId);
PSX_LABEL(80015340):
    PSX_BLOCK(80015340, 4);
    sll(ctx, T0, S3, 1);
    li32(ctx, T1, kImTexIds);
    addu(ctx, T1, T1, T0);
    sh(ctx, 0x80015340u, V0, T1, 0);
PSX_LABEL(80015344):
    PSX_BLOCK(80015344, 2);
    {
        const bool t = beq(ctx, S6, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80015354, 0x8001534Cu);
    }
PSX_LABEL(8001534C):
    PSX_BLOCK(8001534C, 2);                         // the block read here released
    jal(ctx, 0x8001534Cu);
    move(ctx, A0, S5);
    PSX_CALL(kImFnFree);
PSX_LABEL(80015354):
    PSX_BLOCK(80015354, 13);
    sh(ctx, 0x80015354u, ZERO, GP, kImBusy);
    lw(ctx, RA, SP, 0x40);
    for (u32 i = 0; i < 8; ++i) lw(ctx, S0 + i, SP, 0x20 + 4 * (s32)i);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x48);
        PSX_JUMP_TO(t);
    }
}
