// The sprite drawers: one textured rectangle of free size per call, in the
// frame's next 28-byte sprite slot (a draw-mode word for the texture's page,
// then the rectangle), linked into the last ordering-table entry. The four
// drawers differ in the rectangle code and in the colour word (the 8-argument
// forms store it). The bodies take v1 = slots used and v0 = the limit.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

// Frame 48: s0 slot, s1 x, s2 y, s3 u, s4 v, s5 texture number at sp+16..36,
// ra sp+40; the caller's stack words from sp+64.
//
// From b + 0x0C: the frame, slot = pool + 28 x count, the draw-mode call's
// arguments (the texture number at sp+tex), up to the call's delay slot.
inline void sprite_head(CPUState* ctx, u32 b, s32 tex) {
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, b + 0x10, S0, SP, 0x10);
    sw(ctx, b + 0x14, S1, SP, 0x14);
    sw(ctx, b + 0x18, S2, SP, 0x18);
    sw(ctx, b + 0x1C, S3, SP, 0x1C);
    sw(ctx, b + 0x20, S4, SP, 0x20);
    sw(ctx, b + 0x24, S5, SP, 0x24);
    sw(ctx, b + 0x28, RA, SP, 0x28);
    move(ctx, S1, A0);
    move(ctx, S2, A1);
    move(ctx, S3, A2);
    move(ctx, S4, A3);
    lw(ctx, V0, GP, 0x138);                         // cur_frame_buffers
    sll(ctx, T0, V1, 5);
    lw(ctx, V0, V0, 0x7C);                          // sprite_pool
    sll(ctx, T1, V1, 2);
    subu(ctx, T0, T0, T1);
    addu(ctx, S0, V0, T0);
    lh(ctx, S5, SP, tex);
    nop(ctx);
    sll(ctx, T0, S5, 1);
    addu(ctx, T0, T0, GP);
    lhu(ctx, A3, T0, 0x320);                        // texture_page_ids[texture]
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
}

// From b + 0x78 (the draw-mode call's return): colour word (8-argument forms)
// and code, corners, texture position, CLUT, size; the two links into the
// last entry; the count raised; the frame released. Returns the address
// after the last instruction.
inline u32 sprite_tail(CPUState* ctx, u32 b, u32 code, bool colour) {
    u32 a = b + 0x78;
    if (colour) {
        lw(ctx, T0, SP, 0x48);
        nop(ctx);
        sw(ctx, a + 8, T0, S0, 0x0C);
        a += 12;
    }
    addiu(ctx, T0, ZERO, (s32)code);
    sb(ctx, a + 4, T0, S0, 0x0F);
    sh(ctx, a + 8, S1, S0, 0x10);
    sh(ctx, a + 12, S2, S0, 0x12);
    sb(ctx, a + 16, S3, S0, 0x14);
    sb(ctx, a + 20, S4, S0, 0x15);
    sll(ctx, T0, S5, 1);
    lui(ctx, T1, 0x8008);
    addu(ctx, T1, T1, T0);
    lhu(ctx, T1, T1, 0x4F90);                       // texture_clut_ids[texture]
    lw(ctx, T2, SP, 0x40);                          // width
    sh(ctx, a + 44, T1, S0, 0x16);
    lw(ctx, T3, SP, 0x44);                          // height
    sh(ctx, a + 52, T2, S0, 0x18);
    sh(ctx, a + 56, T3, S0, 0x1A);
    lui(ctx, T0, 0x1F80);
    lw(ctx, T0, T0, 0xB0);                          // ordering_table_ptr
    lui(ctx, T4, 0x00FF);
    ori(ctx, T4, T4, 0xFFFF);
    lw(ctx, T1, T0, -4);                            // the last entry's link
    addiu(ctx, T2, S0, 8);
    and_(ctx, T2, T2, T4);
    sw(ctx, a + 88, T2, T0, -4);
    lui(ctx, T3, 0x0400);
    or_(ctx, T1, T1, T3);
    sw(ctx, a + 100, T1, S0, 8);                    // rectangle -> old link
    and_(ctx, T3, S0, T4);
    sw(ctx, a + 108, T3, T0, -4);                   // entry -> draw mode
    lui(ctx, T3, 0x0100);
    or_(ctx, T2, T2, T3);
    sw(ctx, a + 120, T2, S0, 0);                    // draw mode -> rectangle
    lw(ctx, T0, GP, 0x18C);
    nop(ctx);
    addiu(ctx, T0, T0, 1);
    sw(ctx, a + 136, T0, GP, 0x18C);                // sprite_slot_count + 1
    lw(ctx, RA, SP, 0x28);
    lw(ctx, S5, SP, 0x24);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    addiu(ctx, SP, SP, 0x30);
    return a + 0xAC;
}

}  // namespace

// Entry: v1 = sprite_slot_count, v0 = sprite_slot_limit.
PSX_GAME_ROUTINE(80016E5C, 0x8) {
    PSX_GAME_ENTRY(80016E5C) { PSX_RESUME_DEFAULT(80016E5C); }
    PSX_BLOCK(80016E5C, 2);
    lw(ctx, V1, GP, 0x18C);
    lw(ctx, V0, GP, 0x6C);
    PSX_FALLTHROUGH_GAME(80016E64);
}

// Opaque, texture raw (65h): x, y, u, v, width, height, texture number.
PSX_GAME_ROUTINE(80016E64, 0x12C) {
    PSX_GAME_ENTRY(80016E64) {
        PSX_RESUME_AT(80016E70);
        PSX_RESUME_AT(80016EDC);
        PSX_RESUME_AT(80016F88);
        PSX_RESUME_DEFAULT(80016E64);
    }
    PSX_BLOCK(80016E64, 3);
    slt(ctx, T0, V0, V1);
    {
        const bool t = bne(ctx, T0, ZERO);          // slots used up
        nop(ctx);
        PSX_BRANCH(t, 80016F88, 0x80016E70u);
    }
PSX_LABEL(80016E70):
    PSX_BLOCK(80016E70, 27);
    sprite_head(ctx, 0x80016E64u, 0x48);
    jal(ctx, 0x80016ED4u);
    addiu(ctx, A2, ZERO, 1);
    PSX_CALL(0x8002DC48u);
PSX_LABEL(80016EDC):
    PSX_BLOCK(80016EDC, 43);
    sprite_tail(ctx, 0x80016E64u, 0x65, false);
PSX_LABEL(80016F88):
    PSX_BLOCK(80016F88, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Semi-transparent, texture raw (67h); the colour word is stored too.
PSX_GAME_ROUTINE(80016FCC, 0x138) {
    PSX_GAME_ENTRY(80016FCC) {
        PSX_RESUME_AT(80016FD8);
        PSX_RESUME_AT(80017044);
        PSX_RESUME_AT(800170FC);
        PSX_RESUME_DEFAULT(80016FCC);
    }
    PSX_BLOCK(80016FCC, 3);
    slt(ctx, T0, V0, V1);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800170FC, 0x80016FD8u);
    }
PSX_LABEL(80016FD8):
    PSX_BLOCK(80016FD8, 27);
    sprite_head(ctx, 0x80016FCCu, 0x4C);
    jal(ctx, 0x8001703Cu);
    addiu(ctx, A2, ZERO, 1);
    PSX_CALL(0x8002DC48u);
PSX_LABEL(80017044):
    PSX_BLOCK(80017044, 46);
    sprite_tail(ctx, 0x80016FCCu, 0x67, true);
PSX_LABEL(800170FC):
    PSX_BLOCK(800170FC, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Entry: v1 = sprite_slot_count, v0 = sprite_slot_limit.
PSX_GAME_ROUTINE(80017134, 0x8) {
    PSX_GAME_ENTRY(80017134) { PSX_RESUME_DEFAULT(80017134); }
    PSX_BLOCK(80017134, 2);
    lw(ctx, V1, GP, 0x18C);
    lw(ctx, V0, GP, 0x6C);
    PSX_FALLTHROUGH_GAME(8001713C);
}

// Opaque, texture modulated by the colour (64h).
PSX_GAME_ROUTINE(8001713C, 0x138) {
    PSX_GAME_ENTRY(8001713C) {
        PSX_RESUME_AT(80017148);
        PSX_RESUME_AT(800171B4);
        PSX_RESUME_AT(8001726C);
        PSX_RESUME_DEFAULT(8001713C);
    }
    PSX_BLOCK(8001713C, 3);
    slt(ctx, T0, V0, V1);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001726C, 0x80017148u);
    }
PSX_LABEL(80017148):
    PSX_BLOCK(80017148, 27);
    sprite_head(ctx, 0x8001713Cu, 0x4C);
    jal(ctx, 0x800171ACu);
    addiu(ctx, A2, ZERO, 1);
    PSX_CALL(0x8002DC48u);
PSX_LABEL(800171B4):
    PSX_BLOCK(800171B4, 46);
    sprite_tail(ctx, 0x8001713Cu, 0x64, true);
PSX_LABEL(8001726C):
    PSX_BLOCK(8001726C, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Semi-transparent, texture modulated by the colour (66h).
PSX_GAME_ROUTINE(800172AC, 0x138) {
    PSX_GAME_ENTRY(800172AC) {
        PSX_RESUME_AT(800172B8);
        PSX_RESUME_AT(80017324);
        PSX_RESUME_AT(800173DC);
        PSX_RESUME_DEFAULT(800172AC);
    }
    PSX_BLOCK(800172AC, 3);
    slt(ctx, T0, V0, V1);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800173DC, 0x800172B8u);
    }
PSX_LABEL(800172B8):
    PSX_BLOCK(800172B8, 27);
    sprite_head(ctx, 0x800172ACu, 0x4C);
    jal(ctx, 0x8001731Cu);
    addiu(ctx, A2, ZERO, 1);
    PSX_CALL(0x8002DC48u);
PSX_LABEL(80017324):
    PSX_BLOCK(80017324, 46);
    sprite_tail(ctx, 0x800172ACu, 0x66, true);
PSX_LABEL(800173DC):
    PSX_BLOCK(800173DC, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
