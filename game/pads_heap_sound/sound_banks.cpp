// Sound banks: one sound's upload into SPU memory, the bank load from a data
// file or a buffer into the sound address table, and the bank release.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(800144B0, 0x78) {
    PSX_GAME_ENTRY(800144B0) {
        PSX_RESUME_AT(800144D4);
        PSX_RESUME_AT(800144E4);
        PSX_RESUME_AT(800144EC);
        PSX_RESUME_AT(800144F4);
        PSX_RESUME_AT(80014500);
        PSX_RESUME_AT(80014508);
        PSX_RESUME_AT(8001450C);
        PSX_RESUME_DEFAULT(800144B0);
    }
    // Sound upload (a0 = sound data with its 48-byte header, a1 = its size): SPU
    // memory for the sample, written by the CPU through the data port and waited
    // for; returns the SPU address, or 0 when no memory was free.
    PSX_BLOCK(800144B0, 9);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800144B4u, RA, SP, 0x1C);
    sw(ctx, 0x800144B8u, S2, SP, 0x18);
    sw(ctx, 0x800144BCu, S1, SP, 0x14);
    sw(ctx, 0x800144C0u, S0, SP, 0x10);
    addiu(ctx, S0, A1, -48);  // sample bytes
    addiu(ctx, S1, A0, 48);  // the sample
    jal(ctx, 0x800144CCu);
    move(ctx, A0, S0);
    PSX_CALL(0x800346D8u);
PSX_LABEL(800144D4):
    PSX_BLOCK(800144D4, 4);
    move(ctx, S2, V0);
    addiu(ctx, V1, ZERO, -1);
    {
    const bool t = beq(ctx, V0, V1);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 8001450C, 0x800144E4u);
    }
PSX_LABEL(800144E4):
    PSX_BLOCK(800144E4, 2);
    jal(ctx, 0x800144E4u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x80036388u);
PSX_LABEL(800144EC):
    PSX_BLOCK(800144EC, 2);
    jal(ctx, 0x800144ECu);
    move(ctx, A0, S2);
    PSX_CALL(0x80036328u);
PSX_LABEL(800144F4):
    PSX_BLOCK(800144F4, 3);
    move(ctx, A0, S1);
    jal(ctx, 0x800144F8u);
    move(ctx, A1, S0);
    PSX_CALL(0x800362C8u);
PSX_LABEL(80014500):
    PSX_BLOCK(80014500, 2);
    jal(ctx, 0x80014500u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x800363B8u);
PSX_LABEL(80014508):
    PSX_BLOCK(80014508, 1);
    move(ctx, V0, S2);
PSX_LABEL(8001450C):
    PSX_BLOCK(8001450C, 7);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80014688, 0x1B0) {
    PSX_GAME_ENTRY(80014688) {
        PSX_RESUME_AT(800146C0);
        PSX_RESUME_AT(800146C8);
        PSX_RESUME_AT(800146D8);
        PSX_RESUME_AT(800146E4);
        PSX_RESUME_AT(800146EC);
        PSX_RESUME_AT(800146F0);
        PSX_RESUME_AT(800146F8);
        PSX_RESUME_AT(80014708);
        PSX_RESUME_AT(80014710);
        PSX_RESUME_AT(80014718);
        PSX_RESUME_AT(80014734);
        PSX_RESUME_AT(80014738);
        PSX_RESUME_AT(80014748);
        PSX_RESUME_AT(80014750);
        PSX_RESUME_AT(800147A0);
        PSX_RESUME_AT(800147A8);
        PSX_RESUME_AT(800147B4);
        PSX_RESUME_AT(800147CC);
        PSX_RESUME_AT(800147D4);
        PSX_RESUME_AT(800147DC);
        PSX_RESUME_AT(800147F8);
        PSX_RESUME_AT(80014800);
        PSX_RESUME_AT(80014808);
        PSX_RESUME_AT(80014810);
        PSX_RESUME_DEFAULT(80014688);
    }
    // Sound bank load (a0 = data file or 0, a1 = bank in RAM when a0 is 0, a2 =
    // resident flag, a3 = entry count or 0 for a leading count word): the file
    // loaded (a failed read tried again, at most eight more times, then taken as
    // nothing); with nothing, the message; each entry's old sound freed, the new
    // one uploaded and its address (with bit 31 when resident) in the sound
    // address table; an id above 255 is skipped, a size below 48 asks for no
    // sample bytes (no upload, word 0); the loaded file's heap block released.
    // s0 = bank, s1 = entry, s2 = count, s3 = index, s4 = id, s5 = file,
    // s6 = tries left, then the entry's size; 0x30(sp) = the bytes asked for.
    PSX_BLOCK(80014688, 14);
    addiu(ctx, SP, SP, -0x38);
    sw(ctx, 0x8001468Cu, RA, SP, 0x2C);
    sw(ctx, 0x80014690u, S6, SP, 0x28);
    sw(ctx, 0x80014694u, S5, SP, 0x24);
    sw(ctx, 0x80014698u, S4, SP, 0x20);
    sw(ctx, 0x8001469Cu, S3, SP, 0x1C);
    sw(ctx, 0x800146A0u, S2, SP, 0x18);
    sw(ctx, 0x800146A4u, S1, SP, 0x14);
    sw(ctx, 0x800146A8u, S0, SP, 0x10);
    sw(ctx, 0x800146ACu, A2, SP, 0x40);  // the resident flag, in its argument slot
    move(ctx, S5, A0);
    move(ctx, S2, A3);
    {
    const bool t = beq(ctx, S5, ZERO);
        move(ctx, S0, A1);
        PSX_BRANCH(t, 800146F0, 0x800146C0u);
    }
PSX_LABEL(800146C0):
    PSX_BLOCK(800146C0, 2);
    addiu(ctx, S3, ZERO, -1);
    addiu(ctx, S6, ZERO, 9);
PSX_LABEL(800146C8):
    PSX_BLOCK(800146C8, 4);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x800146D0u);
    move(ctx, A3, ZERO);
    PSX_CALL(0x8001034Cu);
PSX_LABEL(800146D8):
    PSX_BLOCK(800146D8, 3);
    move(ctx, S0, V0);
    {
    const bool t = bne(ctx, S0, S3);
        addiu(ctx, S6, S6, -1);
        PSX_BRANCH(t, 800146F0, 0x800146E4u);
    }
PSX_LABEL(800146E4):
    PSX_BLOCK(800146E4, 2);
    {
    const bool t = bgtz(ctx, S6);
        move(ctx, A0, S5);
        PSX_BRANCH(t, 800146C8, 0x800146ECu);
    }
PSX_LABEL(800146EC):
    PSX_BLOCK(800146EC, 1);
    move(ctx, S0, ZERO);
PSX_LABEL(800146F0):
    PSX_BLOCK(800146F0, 2);
    {
    const bool t = bne(ctx, S0, ZERO);
        move(ctx, S3, ZERO);
        PSX_BRANCH(t, 80014710, 0x800146F8u);
    }
PSX_LABEL(800146F8):
    PSX_BLOCK(800146F8, 4);
    lui(ctx, A0, 0x8008);
    addiu(ctx, A0, A0, -0x5944);  // the game's message text
    jal(ctx, 0x80014700u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80014708):
    PSX_BLOCK(80014708, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80014810);
PSX_LABEL(80014710):
    PSX_BLOCK(80014710, 2);
    {
    const bool t = bne(ctx, S2, ZERO);
        move(ctx, S1, S0);
        PSX_BRANCH(t, 80014734, 0x80014718u);
    }
PSX_LABEL(80014718):
    PSX_BLOCK(80014718, 7);
    lwr(ctx, V0, S0, 0);
    lwl(ctx, V0, S0, 3);
    addiu(ctx, S1, S0, 4);
    nop(ctx);
    move(ctx, S2, V0);  // the count word
    j(ctx);
    slt(ctx, V0, S3, S2);
    PSX_GOTO(80014738);
PSX_LABEL(80014734):
    PSX_BLOCK(80014734, 1);
    slt(ctx, V0, S3, S2);
PSX_LABEL(80014738):
    PSX_BLOCK(80014738, 4);
    lwr(ctx, S4, S1, 0);
    lwl(ctx, S4, S1, 3);
    {
    const bool t = beq(ctx, V0, ZERO);
        sltiu(ctx, T0, S4, 256);
        PSX_BRANCH(t, 800147F8, 0x80014748u);
    }
PSX_LABEL(80014748):
    PSX_BLOCK(80014748, 2);
    {
    const bool t = beq(ctx, T0, ZERO);
        lwr(ctx, S6, S1, 4);
        PSX_BRANCH(t, 800147DC, 0x80014750u);
    }
PSX_LABEL(80014750):
    PSX_BLOCK(80014750, 20);
    lwl(ctx, S6, S1, 7);
    sll(ctx, T1, S4, 2);
    lui(ctx, T2, 0x8008);
    addu(ctx, T2, T2, T1);
    lw(ctx, A0, T2, -0x548);
    slti(ctx, T3, S6, 48);
    subu(ctx, T3, ZERO, T3);
    addiu(ctx, T4, ZERO, 48);
    subu(ctx, T4, T4, S6);
    and_(ctx, T4, T4, T3);
    addu(ctx, T4, S6, T4);  // the size, at least the header's
    sw(ctx, 0x8001477Cu, T4, SP, 0x30);
    lui(ctx, V1, 0x7FFF);
    ori(ctx, V1, V1, 0xFFFF);
    and_(ctx, A0, A0, V1);  // the old sound
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
    const bool t = beq(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800147A8, 0x800147A0u);
    }
PSX_LABEL(800147A0):
    PSX_BLOCK(800147A0, 2);
    jal(ctx, 0x800147A0u);
    nop(ctx);
    PSX_CALL(0x80034CA8u);
PSX_LABEL(800147A8):
    PSX_BLOCK(800147A8, 3);
    lw(ctx, A1, SP, 0x30);
    jal(ctx, 0x800147ACu);
    addiu(ctx, A0, S1, 8);
    PSX_CALL(0x800144B0u);
PSX_LABEL(800147B4):
    PSX_BLOCK(800147B4, 6);
    lw(ctx, T3, SP, 0x40);
    sll(ctx, T1, S4, 2);
    lui(ctx, T2, 0x8008);
    addu(ctx, T2, T2, T1);
    {
    const bool t = beq(ctx, V0, ZERO);
        sw(ctx, 0x800147C8u, V0, T2, -0x548);
        PSX_BRANCH(t, 800147DC, 0x800147CCu);
    }
PSX_LABEL(800147CC):
    PSX_BLOCK(800147CC, 2);
    {
    const bool t = beq(ctx, T3, ZERO);
        lui(ctx, V1, 0x8000);
        PSX_BRANCH(t, 800147DC, 0x800147D4u);
    }
PSX_LABEL(800147D4):
    PSX_BLOCK(800147D4, 2);
    or_(ctx, V0, V0, V1);
    sw(ctx, 0x800147D8u, V0, T2, -0x548);
PSX_LABEL(800147DC):
    PSX_BLOCK(800147DC, 7);
    lwl(ctx, S6, S1, 7);
    addiu(ctx, S3, S3, 1);
    addiu(ctx, S1, S1, 8);
    addu(ctx, S1, S1, S6);  // the next entry
    nop(ctx);
    j(ctx);
    slt(ctx, V0, S3, S2);
    PSX_GOTO(80014738);
PSX_LABEL(800147F8):
    PSX_BLOCK(800147F8, 2);
    {
    const bool t = beq(ctx, S5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014810, 0x80014800u);
    }
PSX_LABEL(80014800):
    PSX_BLOCK(80014800, 2);
    {
    const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014810, 0x80014808u);
    }
PSX_LABEL(80014808):
    PSX_BLOCK(80014808, 2);
    jal(ctx, 0x80014808u);
    move(ctx, A0, S0);
    PSX_CALL(0x800139F8u);
PSX_LABEL(80014810):
    PSX_BLOCK(80014810, 10);
    lw(ctx, RA, SP, 0x2C);
    lw(ctx, S6, SP, 0x28);
    lw(ctx, S5, SP, 0x24);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80014838, 0x90) {
    PSX_GAME_ENTRY(80014838) {
        PSX_RESUME_AT(80014854);
        PSX_RESUME_AT(8001486C);
        PSX_RESUME_AT(8001487C);
        PSX_RESUME_AT(80014884);
        PSX_RESUME_AT(8001488C);
        PSX_RESUME_AT(80014894);
        PSX_RESUME_AT(80014898);
        PSX_RESUME_AT(800148A8);
        PSX_RESUME_DEFAULT(80014838);
    }
    // Sound bank release: all voices silenced, then every table word that is
    // neither 0 nor resident freed and cleared.
    PSX_BLOCK(80014838, 7);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8001483Cu, RA, SP, 0x18);
    sw(ctx, 0x80014840u, S1, SP, 0x14);
    sw(ctx, 0x80014844u, S0, SP, 0x10);
    lui(ctx, S0, 0x8008);
    jal(ctx, 0x8001484Cu);
    addiu(ctx, S0, S0, -0x548);  // the sound address table
    PSX_CALL(0x800145D4u);
PSX_LABEL(80014854):
    PSX_BLOCK(80014854, 6);
    lui(ctx, S1, 0x8008);
    addiu(ctx, S1, S1, -0x148);  // its end
    nop(ctx);
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80014898);
PSX_LABEL(8001486C):
    PSX_BLOCK(8001486C, 4);
    lw(ctx, V0, S0, 0);
    nop(ctx);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014894, 0x8001487Cu);
    }
PSX_LABEL(8001487C):
    PSX_BLOCK(8001487C, 2);
    {
    const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 80014894, 0x80014884u);
    }
PSX_LABEL(80014884):
    PSX_BLOCK(80014884, 2);
    jal(ctx, 0x80014884u);
    move(ctx, A0, V0);
    PSX_CALL(0x80034CA8u);
PSX_LABEL(8001488C):
    PSX_BLOCK(8001488C, 2);
    sw(ctx, 0x8001488Cu, ZERO, S0, 0);
    nop(ctx);
PSX_LABEL(80014894):
    PSX_BLOCK(80014894, 1);
    addiu(ctx, S0, S0, 4);
PSX_LABEL(80014898):
    PSX_BLOCK(80014898, 4);
    sltu(ctx, V0, S0, S1);
    nop(ctx);
    {
    const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001486C, 0x800148A8u);
    }
PSX_LABEL(800148A8):
    PSX_BLOCK(800148A8, 8);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
