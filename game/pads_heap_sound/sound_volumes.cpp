// The sound manager's volumes: the CD audio volume (attenuation bytes for the
// CD-ROM controller) and the master sound volume (common attributes), each
// clamped to 0..100 and stored back.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80013EFC, 0x4) {
    PSX_GAME_ENTRY(80013EFC) {
        PSX_RESUME_DEFAULT(80013EFC);
    }
    // CD volume entry word: the setting, then on into the body.
    PSX_BLOCK(80013EFC, 1);
    lh(ctx, V0, GP, 0x134);
    PSX_FALLTHROUGH_GAME(80013F00);
}

PSX_GAME_ROUTINE(80013F00, 0x84) {
    PSX_GAME_ENTRY(80013F00) {
        PSX_RESUME_AT(80013F0C);
        PSX_RESUME_AT(80013F10);
        PSX_RESUME_AT(80013F24);
        PSX_RESUME_AT(80013F28);
        PSX_RESUME_AT(80013F74);
        PSX_RESUME_DEFAULT(80013F00);
    }
    // CD volume body (v0 = the CD volume setting): the setting clamped to 0..100
    // and stored back, v = setting x (scale >> 7) / 100 as attenuation bytes
    // v, 0, v, 0 on the frame, handed to the CD attenuation routine.
    PSX_BLOCK(80013F00, 3);
    addiu(ctx, SP, SP, -0x20);
    {
    const bool t = bgez(ctx, V0);
        sw(ctx, 0x80013F08u, RA, SP, 0x18);
        PSX_BRANCH(t, 80013F10, 0x80013F0Cu);
    }
PSX_LABEL(80013F0C):
    PSX_BLOCK(80013F0C, 1);
    sh(ctx, 0x80013F0Cu, ZERO, GP, 0x134);
PSX_LABEL(80013F10):
    PSX_BLOCK(80013F10, 5);
    lh(ctx, V0, GP, 0x134);
    nop(ctx);
    slti(ctx, V0, V0, 101);
    {
    const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 100);
        PSX_BRANCH(t, 80013F28, 0x80013F24u);
    }
PSX_LABEL(80013F24):
    PSX_BLOCK(80013F24, 1);
    sh(ctx, 0x80013F24u, V1, GP, 0x134);
PSX_LABEL(80013F28):
    PSX_BLOCK(80013F28, 19);
    lh(ctx, V1, GP, 0x172);
    lh(ctx, V0, GP, 0x134);
    sra(ctx, V1, V1, 7);
    nop(ctx);
    mult(ctx, V0, V1);
    mflo(ctx, A0);
    lui(ctx, V0, 0x51EB);
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, A0, V0);
    sra(ctx, A0, A0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, V0, V0, A0);  // v
    sb(ctx, 0x80013F5Cu, V0, SP, 0x10);
    sb(ctx, 0x80013F60u, ZERO, SP, 0x11);
    sb(ctx, 0x80013F64u, V0, SP, 0x12);
    sb(ctx, 0x80013F68u, ZERO, SP, 0x13);
    jal(ctx, 0x80013F6Cu);
    addiu(ctx, A0, SP, 0x10);
    PSX_CALL(0x800321C8u);
PSX_LABEL(80013F74):
    PSX_BLOCK(80013F74, 4);
    lw(ctx, RA, SP, 0x18);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013F84, 0x4) {
    PSX_GAME_ENTRY(80013F84) {
        PSX_RESUME_DEFAULT(80013F84);
    }
    // Sound volume entry word: the setting, then on into the body.
    PSX_BLOCK(80013F84, 1);
    lh(ctx, V0, GP, 0x124);
    PSX_FALLTHROUGH_GAME(80013F88);
}

PSX_GAME_ROUTINE(80013F88, 0xC4) {
    PSX_GAME_ENTRY(80013F88) {
        PSX_RESUME_AT(80013F98);
        PSX_RESUME_AT(80013F9C);
        PSX_RESUME_AT(80013FB0);
        PSX_RESUME_AT(80013FB4);
        PSX_RESUME_AT(80013FCC);
        PSX_RESUME_AT(80014028);
        PSX_RESUME_AT(80014030);
        PSX_RESUME_AT(80014038);
        PSX_RESUME_DEFAULT(80013F88);
    }
    // Sound volume body (v0 = the sound volume setting): clamped to 0..100 and
    // stored back; the common-attribute record cleared, then mask 0xF with both
    // master volumes setting x 16383 / 100 and modes 0; the attributes set, held
    // register writes flushed, the CD volume applied again.
    PSX_BLOCK(80013F88, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80013F8Cu, S0, SP, 0x10);
    {
    const bool t = bgez(ctx, V0);
        sw(ctx, 0x80013F94u, RA, SP, 0x14);
        PSX_BRANCH(t, 80013F9C, 0x80013F98u);
    }
PSX_LABEL(80013F98):
    PSX_BLOCK(80013F98, 1);
    sh(ctx, 0x80013F98u, ZERO, GP, 0x124);
PSX_LABEL(80013F9C):
    PSX_BLOCK(80013F9C, 5);
    lh(ctx, V0, GP, 0x124);
    nop(ctx);
    slti(ctx, V0, V0, 101);
    {
    const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 100);
        PSX_BRANCH(t, 80013FB4, 0x80013FB0u);
    }
PSX_LABEL(80013FB0):
    PSX_BLOCK(80013FB0, 1);
    sh(ctx, 0x80013FB0u, V1, GP, 0x124);
PSX_LABEL(80013FB4):
    PSX_BLOCK(80013FB4, 6);
    lui(ctx, S0, 0x8009);
    addiu(ctx, S0, S0, -0x4BE8);  // the common-attribute record
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80013FC4u);
    addiu(ctx, A2, ZERO, 40);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013FCC):
    PSX_BLOCK(80013FCC, 23);
    lh(ctx, V0, GP, 0x124);
    addiu(ctx, V1, ZERO, 0xF);
    lui(ctx, A1, 0x8009);
    sw(ctx, 0x80013FD8u, V1, A1, -0x4BE8);
    sll(ctx, A0, V0, 14);
    subu(ctx, A0, A0, V0);
    lui(ctx, V1, 0x51EB);
    ori(ctx, V1, V1, 0x851F);
    mult(ctx, A0, V1);
    sra(ctx, A0, A0, 31);
    mfhi(ctx, V1);
    sra(ctx, V1, V1, 5);
    subu(ctx, V1, V1, A0);  // setting x 16383 / 100
    lui(ctx, A1, 0x8009);
    sh(ctx, 0x80014004u, V1, A1, -0x4BE4);
    lui(ctx, A1, 0x8009);
    sh(ctx, 0x8001400Cu, V1, A1, -0x4BE2);
    lui(ctx, A1, 0x8009);
    sh(ctx, 0x80014014u, ZERO, A1, -0x4BE0);
    lui(ctx, A1, 0x8009);
    sh(ctx, 0x8001401Cu, ZERO, A1, -0x4BDE);
    jal(ctx, 0x80014020u);
    move(ctx, A0, S0);
    PSX_CALL(0x80036CD8u);
PSX_LABEL(80014028):
    PSX_BLOCK(80014028, 2);
    jal(ctx, 0x80014028u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(80014030):
    PSX_BLOCK(80014030, 2);
    jal(ctx, 0x80014030u);
    nop(ctx);
    PSX_CALL(0x80013EFCu);
PSX_LABEL(80014038):
    PSX_BLOCK(80014038, 5);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
