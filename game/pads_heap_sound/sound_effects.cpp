// Sound-effect requests on the rotating effect and low voice groups (pan,
// pitch, volume, key on) and the silencing of all voices.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(800141B0, 0x180) {
    PSX_GAME_ENTRY(800141B0) {
        PSX_RESUME_AT(800141E4);
        PSX_RESUME_AT(800141F8);
        PSX_RESUME_AT(80014214);
        PSX_RESUME_AT(80014218);
        PSX_RESUME_AT(8001421C);
        PSX_RESUME_AT(80014308);
        PSX_RESUME_AT(80014314);
        PSX_RESUME_AT(8001431C);
        PSX_RESUME_DEFAULT(800141B0);
    }
    // Sound-effect request on the effect voices (a0 = sound id, a1 = voice or -1,
    // a2 = pitch offset, a3 = pan -100..100): nothing for an id without a sound;
    // the voice named or the counter's next (the effect voice counter, wrapping from 22 to 5); volume
    // setting x scale / 100 shared out by the pan; pitch 0x44E + offset; keyed on
    // and flushed at once.
    PSX_BLOCK(800141B0, 13);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800141B4u, RA, SP, 0x18);
    sw(ctx, 0x800141B8u, S1, SP, 0x14);
    sw(ctx, 0x800141BCu, S0, SP, 0x10);
    sll(ctx, V0, A0, 16);
    sra(ctx, V0, V0, 16);
    sll(ctx, V0, V0, 2);
    lui(ctx, V1, 0x8008);
    addu(ctx, V1, V1, V0);
    lw(ctx, S0, V1, -0x548);  // its sound address table word
    nop(ctx);
    {
    const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001431C, 0x800141E4u);
    }
PSX_LABEL(800141E4):
    PSX_BLOCK(800141E4, 5);
    sll(ctx, V0, A1, 24);
    sra(ctx, V0, V0, 24);
    addiu(ctx, V1, ZERO, -1);
    {
    const bool t = bne(ctx, V0, V1);
        move(ctx, S1, A1);
        PSX_BRANCH(t, 8001421C, 0x800141F8u);
    }
PSX_LABEL(800141F8):
    PSX_BLOCK(800141F8, 7);
    lw(ctx, V0, GP, 0x108);
    nop(ctx);
    addiu(ctx, V0, V0, 1);
    sw(ctx, 0x80014204u, V0, GP, 0x108);
    slti(ctx, V0, V0, 23);
    {
    const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 5);
        PSX_BRANCH(t, 80014218, 0x80014214u);
    }
PSX_LABEL(80014214):
    PSX_BLOCK(80014214, 1);
    sw(ctx, 0x80014214u, V1, GP, 0x108);
PSX_LABEL(80014218):
    PSX_BLOCK(80014218, 1);
    lbu(ctx, S1, GP, 0x108);
PSX_LABEL(8001421C):
    PSX_BLOCK(8001421C, 59);
    lh(ctx, V0, GP, 0xB6);
    lh(ctx, V1, GP, 0x16C);
    nop(ctx);
    mult(ctx, V0, V1);
    mflo(ctx, T0);
    lui(ctx, V0, 0x51EB);
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, T0, V0);
    sra(ctx, T1, T0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, T0, V0, T1);  // vol
    sll(ctx, V1, A3, 16);
    sra(ctx, V1, V1, 16);
    addiu(ctx, V1, V1, 100);
    sra(ctx, T2, V1, 1);  // right share
    addiu(ctx, V1, ZERO, 100);
    subu(ctx, T3, V1, T2);  // left share
    mult(ctx, T3, T0);
    mflo(ctx, A0);
    lui(ctx, V0, 0x51EB);
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, A0, V0);
    sra(ctx, A0, A0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, V0, V0, A0);
    lui(ctx, V1, 0x8009);
    sh(ctx, 0x8001428Cu, V0, V1, -0x4BA0);  // volume left
    mult(ctx, T2, T0);
    mflo(ctx, A0);
    lui(ctx, V0, 0x51EB);
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, A0, V0);
    sra(ctx, A0, A0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, V0, V0, A0);
    lui(ctx, V1, 0x8009);
    sh(ctx, 0x800142B8u, V0, V1, -0x4B9E);  // volume right
    addiu(ctx, V0, ZERO, 1);
    sllv(ctx, V0, V0, S1);
    lui(ctx, V1, 0x8009);
    sw(ctx, 0x800142C8u, V0, V1, -0x4BA8);  // voice bits
    addiu(ctx, V0, ZERO, 0x93);
    lui(ctx, V1, 0x8009);
    sw(ctx, 0x800142D4u, V0, V1, -0x4BA4);  // mask
    addiu(ctx, V0, A2, 0x44E);
    lui(ctx, V1, 0x8009);
    sh(ctx, 0x800142E0u, V0, V1, -0x4B94);  // pitch
    lui(ctx, V1, 0x8009);
    sw(ctx, 0x800142E8u, S0, V1, -0x4B8C);  // start address
    nop(ctx);
    nop(ctx);
    nop(ctx);
    lui(ctx, A0, 0x8009);
    nop(ctx);
    jal(ctx, 0x80014300u);
    addiu(ctx, A0, A0, -0x4BA8);
    PSX_CALL(0x800364B8u);
PSX_LABEL(80014308):
    PSX_BLOCK(80014308, 3);
    addiu(ctx, A0, ZERO, 1);
    jal(ctx, 0x8001430Cu);
    sllv(ctx, A1, A0, S1);
    PSX_CALL(0x80036108u);
PSX_LABEL(80014314):
    PSX_BLOCK(80014314, 2);
    jal(ctx, 0x80014314u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(8001431C):
    PSX_BLOCK(8001431C, 5);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80014330, 0x180) {
    PSX_GAME_ENTRY(80014330) {
        PSX_RESUME_AT(80014364);
        PSX_RESUME_AT(80014378);
        PSX_RESUME_AT(80014394);
        PSX_RESUME_AT(80014398);
        PSX_RESUME_AT(8001439C);
        PSX_RESUME_AT(80014488);
        PSX_RESUME_AT(80014494);
        PSX_RESUME_AT(8001449C);
        PSX_RESUME_DEFAULT(80014330);
    }
    // Sound-effect request on the low voices (a0 = sound id, a1 = voice or -1,
    // a2 = pitch offset, a3 = pan -100..100): nothing for an id without a sound;
    // the voice named or the counter's next (the low voice counter, wrapping from 3 to 0); volume
    // setting x scale / 100 shared out by the pan; pitch 0x44E + offset; keyed on
    // and flushed at once.
    PSX_BLOCK(80014330, 13);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80014334u, RA, SP, 0x18);
    sw(ctx, 0x80014338u, S1, SP, 0x14);
    sw(ctx, 0x8001433Cu, S0, SP, 0x10);
    sll(ctx, V0, A0, 16);
    sra(ctx, V0, V0, 16);
    sll(ctx, V0, V0, 2);
    lui(ctx, V1, 0x8008);
    addu(ctx, V1, V1, V0);
    lw(ctx, S0, V1, -0x548);  // its sound address table word
    nop(ctx);
    {
    const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001449C, 0x80014364u);
    }
PSX_LABEL(80014364):
    PSX_BLOCK(80014364, 5);
    sll(ctx, V0, A1, 24);
    sra(ctx, V0, V0, 24);
    addiu(ctx, V1, ZERO, -1);
    {
    const bool t = bne(ctx, V0, V1);
        move(ctx, S1, A1);
        PSX_BRANCH(t, 8001439C, 0x80014378u);
    }
PSX_LABEL(80014378):
    PSX_BLOCK(80014378, 7);
    lw(ctx, V0, GP, 0x11c);
    nop(ctx);
    addiu(ctx, V0, V0, 1);
    sw(ctx, 0x80014384u, V0, GP, 0x11c);
    slti(ctx, V0, V0, 4);
    {
    const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014398, 0x80014394u);
    }
PSX_LABEL(80014394):
    PSX_BLOCK(80014394, 1);
    sw(ctx, 0x80014394u, ZERO, GP, 0x11c);
PSX_LABEL(80014398):
    PSX_BLOCK(80014398, 1);
    lbu(ctx, S1, GP, 0x11c);
PSX_LABEL(8001439C):
    PSX_BLOCK(8001439C, 59);
    lh(ctx, V0, GP, 0xB6);
    lh(ctx, V1, GP, 0x16C);
    nop(ctx);
    mult(ctx, V0, V1);
    mflo(ctx, T0);
    lui(ctx, V0, 0x51EB);
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, T0, V0);
    sra(ctx, T1, T0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, T0, V0, T1);  // vol
    sll(ctx, V1, A3, 16);
    sra(ctx, V1, V1, 16);
    addiu(ctx, V1, V1, 100);
    sra(ctx, T2, V1, 1);  // right share
    addiu(ctx, V1, ZERO, 100);
    subu(ctx, T3, V1, T2);  // left share
    mult(ctx, T3, T0);
    mflo(ctx, A0);
    lui(ctx, V0, 0x51EB);
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, A0, V0);
    sra(ctx, A0, A0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, V0, V0, A0);
    lui(ctx, V1, 0x8009);
    sh(ctx, 0x8001440Cu, V0, V1, -0x4BA0);  // volume left
    mult(ctx, T2, T0);
    mflo(ctx, A0);
    lui(ctx, V0, 0x51EB);
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, A0, V0);
    sra(ctx, A0, A0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, V0, V0, A0);
    lui(ctx, V1, 0x8009);
    sh(ctx, 0x80014438u, V0, V1, -0x4B9E);  // volume right
    addiu(ctx, V0, ZERO, 1);
    sllv(ctx, V0, V0, S1);
    lui(ctx, V1, 0x8009);
    sw(ctx, 0x80014448u, V0, V1, -0x4BA8);  // voice bits
    addiu(ctx, V0, ZERO, 0x93);
    lui(ctx, V1, 0x8009);
    sw(ctx, 0x80014454u, V0, V1, -0x4BA4);  // mask
    addiu(ctx, V0, A2, 0x44E);
    lui(ctx, V1, 0x8009);
    sh(ctx, 0x80014460u, V0, V1, -0x4B94);  // pitch
    lui(ctx, V1, 0x8009);
    sw(ctx, 0x80014468u, S0, V1, -0x4B8C);  // start address
    nop(ctx);
    nop(ctx);
    nop(ctx);
    lui(ctx, A0, 0x8009);
    nop(ctx);
    jal(ctx, 0x80014480u);
    addiu(ctx, A0, A0, -0x4BA8);
    PSX_CALL(0x800364B8u);
PSX_LABEL(80014488):
    PSX_BLOCK(80014488, 3);
    addiu(ctx, A0, ZERO, 1);
    jal(ctx, 0x8001448Cu);
    sllv(ctx, A1, A0, S1);
    PSX_CALL(0x80036108u);
PSX_LABEL(80014494):
    PSX_BLOCK(80014494, 2);
    jal(ctx, 0x80014494u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(8001449C):
    PSX_BLOCK(8001449C, 5);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(800145D4, 0xB4) {
    PSX_GAME_ENTRY(800145D4) {
        PSX_RESUME_AT(80014608);
        PSX_RESUME_AT(80014628);
        PSX_RESUME_AT(80014634);
        PSX_RESUME_AT(80014640);
        PSX_RESUME_AT(80014650);
        PSX_RESUME_AT(80014664);
        PSX_RESUME_DEFAULT(800145D4);
    }
    // Silence all voices: each of the 24 voices at volume 0 with modes 0 (mask 0xF,
    // the record's fields written one by one, no clear), its reverb bit cleared
    // and keyed off; the voice counters 5 and 0; held writes flushed.
    PSX_BLOCK(800145D4, 13);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800145D8u, RA, SP, 0x1C);
    sw(ctx, 0x800145DCu, S3, SP, 0x18);
    sw(ctx, 0x800145E0u, S1, SP, 0x14);
    sw(ctx, 0x800145E4u, S0, SP, 0x10);
    lui(ctx, S3, 0x8009);
    addiu(ctx, S3, S3, -0x4BA8);  // the voice-attribute record
    addiu(ctx, V0, ZERO, 0xF);
    sw(ctx, 0x800145F4u, V0, S3, 4);
    move(ctx, S0, ZERO);  // voice
    addiu(ctx, S1, ZERO, 1);  // its bit
    nop(ctx);
    nop(ctx);
PSX_LABEL(80014608):
    PSX_BLOCK(80014608, 8);
    sw(ctx, 0x80014608u, S1, S3, 0);
    sh(ctx, 0x8001460Cu, ZERO, S3, 8);
    sh(ctx, 0x80014610u, ZERO, S3, 10);
    sh(ctx, 0x80014614u, ZERO, S3, 12);
    sh(ctx, 0x80014618u, ZERO, S3, 14);
    move(ctx, A0, S3);
    jal(ctx, 0x80014620u);
    nop(ctx);
    PSX_CALL(0x800364B8u);
PSX_LABEL(80014628):
    PSX_BLOCK(80014628, 3);
    move(ctx, A0, ZERO);
    jal(ctx, 0x8001462Cu);
    move(ctx, A1, S1);
    PSX_CALL(0x80035EF8u);
PSX_LABEL(80014634):
    PSX_BLOCK(80014634, 3);
    move(ctx, A0, ZERO);
    jal(ctx, 0x80014638u);
    move(ctx, A1, S1);
    PSX_CALL(0x80036108u);
PSX_LABEL(80014640):
    PSX_BLOCK(80014640, 4);
    addiu(ctx, S0, S0, 1);
    slti(ctx, V0, S0, 24);
    {
    const bool t = bne(ctx, V0, ZERO);
        sll(ctx, S1, S1, 1);
        PSX_BRANCH(t, 80014608, 0x80014650u);
    }
PSX_LABEL(80014650):
    PSX_BLOCK(80014650, 5);
    addiu(ctx, V0, ZERO, 5);
    sw(ctx, 0x80014654u, V0, GP, 0x108);
    sw(ctx, 0x80014658u, ZERO, GP, 0x11C);
    jal(ctx, 0x8001465Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(80014664):
    PSX_BLOCK(80014664, 9);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S3, SP, 0x18);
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
