// CD audio play request, start at the start sector, pause and stop.
#include "game_dispatch.h"
#include "game/cd_audio_tex/audio_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Play request for track a0 (from 1): volume 0 applied, fade-in and playing
// flags set, start at the track's start + 50 (the resume position when paused
// on this track), end at the next entry - 150, then the start, and the report
// callback installed after a store of 0. Frame 0x20: s0 (track) sp+0x10, ra
// sp+0x18. v0 = the callback the second store replaced.
PSX_GAME_ROUTINE(800148E8, 0xE8) {
    PSX_GAME_ENTRY(800148E8) {
        PSX_RESUME_AT(80014904);
        PSX_RESUME_AT(80014934);
        PSX_RESUME_AT(8001494C);
        PSX_RESUME_AT(8001495C);
        PSX_RESUME_AT(80014968);
        PSX_RESUME_AT(8001498C);
        PSX_RESUME_AT(800149A8);
        PSX_RESUME_AT(800149B4);
        PSX_RESUME_AT(800149C0);
        PSX_RESUME_DEFAULT(800148E8);
    }
    PSX_BLOCK(800148E8, 7);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800148ECu, S0, SP, 0x10);
    sw(ctx, 0x800148F0u, RA, SP, 0x18);
    move(ctx, S0, A0);
    sh(ctx, 0x800148F8u, ZERO, GP, kCaVolume);
    jal(ctx, 0x800148FCu);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014904):
    PSX_BLOCK(80014904, 12);
    li(ctx, V0, 1);
    sw(ctx, 0x80014908u, V0, GP, kCaFadeIn);
    sw(ctx, 0x8001490Cu, V0, GP, kCaPlaying);
    ca_entry_address(ctx, S0, -1);
    sw(ctx, 0x80014914u, ZERO, GP, kCaFadeOut);
    jal(ctx, 0x8001492Cu);
    addu(ctx, A0, A0, V0);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(80014934):
    PSX_BLOCK(80014934, 6);
    addiu(ctx, V0, V0, 50);
    sw(ctx, 0x80014938u, V0, GP, kCaStart);
    lw(ctx, V0, GP, kCaPaused);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014968, 0x8001494Cu);
    }
PSX_LABEL(8001494C):
    PSX_BLOCK(8001494C, 4);
    lw(ctx, V0, GP, kCaCurrent);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, S0);
        nop(ctx);
        PSX_BRANCH(t, 80014968, 0x8001495Cu);
    }
PSX_LABEL(8001495C):
    PSX_BLOCK(8001495C, 3);                         // paused on this track: resume
    lw(ctx, V0, GP, kCaResume);
    nop(ctx);
    sw(ctx, 0x80014964u, V0, GP, kCaStart);
PSX_LABEL(80014968):
    PSX_BLOCK(80014968, 9);
    sw(ctx, 0x80014968u, S0, GP, kCaCurrent);
    ca_entry_address(ctx, S0, 0);
    jal(ctx, 0x80014984u);
    addu(ctx, A0, A0, V0);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(8001498C):
    PSX_BLOCK(8001498C, 7);
    addiu(ctx, V0, V0, -150);
    sw(ctx, 0x80014990u, V0, GP, kCaEnd);
    sw(ctx, 0x80014994u, ZERO, GP, kCaStarts);
    lw(ctx, V0, GP, kCaStart);
    nop(ctx);
    jal(ctx, 0x800149A0u);
    sw(ctx, 0x800149A4u, V0, GP, kCaPosition);
    PSX_CALL(kCaFnStart);
PSX_LABEL(800149A8):
    PSX_BLOCK(800149A8, 3);
    sw(ctx, 0x800149A8u, ZERO, GP, kCaPaused);
    jal(ctx, 0x800149ACu);
    move(ctx, A0, ZERO);
    PSX_CALL(kCaFnSetReady);
PSX_LABEL(800149B4):
    PSX_BLOCK(800149B4, 3);
    lui(ctx, A0, hi_adj(kCaReportCb));
    jal(ctx, 0x800149B8u);
    addiu(ctx, A0, A0, lo16(kCaReportCb));
    PSX_CALL(kCaFnSetReady);
PSX_LABEL(800149C0):
    PSX_BLOCK(800149C0, 4);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Start at the start sector: its BCD position built in the frame, the play
// position set, then up to 21 attempts of mode 05h and play; the start
// counter + 1 is returned whatever the attempts gave. Frame 0x28: position
// sp+0x10, mode byte sp+0x18, s0 (failed attempts) sp+0x20, ra sp+0x24.
PSX_GAME_ROUTINE(80014B14, 0x8C) {
    PSX_GAME_ENTRY(80014B14) {
        PSX_RESUME_AT(80014B2C);
        PSX_RESUME_AT(80014B40);
        PSX_RESUME_AT(80014B50);
        PSX_RESUME_AT(80014B58);
        PSX_RESUME_AT(80014B68);
        PSX_RESUME_AT(80014B70);
        PSX_RESUME_AT(80014B80);
        PSX_RESUME_DEFAULT(80014B14);
    }
    PSX_BLOCK(80014B14, 6);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80014B18u, S0, SP, 0x20);
    sw(ctx, 0x80014B1Cu, RA, SP, 0x24);
    lw(ctx, A0, GP, kCaStart);
    jal(ctx, 0x80014B24u);
    addiu(ctx, A1, SP, 0x10);
    PSX_CALL(kCaFnToBcd);
PSX_LABEL(80014B2C):
    PSX_BLOCK(80014B2C, 5);
    lw(ctx, V0, GP, kCaStart);
    move(ctx, S0, ZERO);
    sw(ctx, 0x80014B34u, V0, GP, kCaPosition);
    li(ctx, V0, 5);
    sb(ctx, 0x80014B3Cu, V0, SP, 0x18);
PSX_LABEL(80014B40):
    PSX_BLOCK(80014B40, 4);                         // one attempt: mode 05h
    li(ctx, A0, 0x0E);
    addiu(ctx, A1, SP, 0x18);
    jal(ctx, 0x80014B48u);
    move(ctx, A2, ZERO);
    PSX_CALL(kCaFnIssue);
PSX_LABEL(80014B50):
    PSX_BLOCK(80014B50, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014B70, 0x80014B58u);
    }
PSX_LABEL(80014B58):
    PSX_BLOCK(80014B58, 4);                         // then play from the position
    li(ctx, A0, 0x03);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x80014B60u);
    move(ctx, A2, ZERO);
    PSX_CALL(kCaFnIssue);
PSX_LABEL(80014B68):
    PSX_BLOCK(80014B68, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014B80, 0x80014B70u);
    }
PSX_LABEL(80014B70):
    PSX_BLOCK(80014B70, 4);                         // failed: another while below 21
    addiu(ctx, S0, S0, 1);
    slti(ctx, V0, S0, 21);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014B40, 0x80014B80u);
    }
PSX_LABEL(80014B80):
    PSX_BLOCK(80014B80, 8);
    lw(ctx, V0, GP, kCaStarts);
    nop(ctx);
    addiu(ctx, V0, V0, 1);
    sw(ctx, 0x80014B8Cu, V0, GP, kCaStarts);
    lw(ctx, RA, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Pause: command 09h until the drive takes it (at most 100 calls, then on as
// if taken), the paused flag set and the play position kept as the resume
// position. Frame 0x18: ra sp+0x10, s0 (calls left) sp+0x14. v0 = 1.
PSX_GAME_ROUTINE(80014BA0, 0x40) {
    PSX_GAME_ENTRY(80014BA0) {
        PSX_RESUME_AT(80014BB0);
        PSX_RESUME_AT(80014BC0);
        PSX_RESUME_AT(80014BC8);
        PSX_RESUME_AT(80014BD0);
        PSX_RESUME_DEFAULT(80014BA0);
    }
    PSX_BLOCK(80014BA0, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80014BA4u, RA, SP, 0x10);
    sw(ctx, 0x80014BA8u, S0, SP, 0x14);
    li(ctx, S0, 100);
PSX_LABEL(80014BB0):
    PSX_BLOCK(80014BB0, 4);
    li(ctx, A0, 0x09);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80014BB8u);
    move(ctx, A2, ZERO);
    PSX_CALL(kCaFnIssue);
PSX_LABEL(80014BC0):
    PSX_BLOCK(80014BC0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, S0, S0, -1);
        PSX_BRANCH(t, 80014BD0, 0x80014BC8u);
    }
PSX_LABEL(80014BC8):
    PSX_BLOCK(80014BC8, 2);
    {
        const bool t = bgtz(ctx, S0);
        nop(ctx);
        PSX_BRANCH(t, 80014BB0, 0x80014BD0u);
    }
PSX_LABEL(80014BD0):
    PSX_BLOCK(80014BD0, 9);
    li(ctx, V0, 1);
    sw(ctx, 0x80014BD4u, V0, GP, kCaPaused);
    lw(ctx, V1, GP, kCaPosition);
    nop(ctx);
    sw(ctx, 0x80014BDCu, V1, GP, kCaResume);
    lw(ctx, RA, SP, 0x10);
    lw(ctx, S0, SP, 0x14);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Stop: volume 0 applied, playing flag cleared, command 08h until the drive
// takes it (at most 100 calls), then the ready callback removed; its old
// value is returned. Frame 0x18: ra sp+0x10, s0 (calls left) sp+0x14.
PSX_GAME_ROUTINE(80014BE0, 0x48) {
    PSX_GAME_ENTRY(80014BE0) {
        PSX_RESUME_AT(80014BF8);
        PSX_RESUME_AT(80014C00);
        PSX_RESUME_AT(80014C10);
        PSX_RESUME_AT(80014C18);
        PSX_RESUME_AT(80014C20);
        PSX_RESUME_DEFAULT(80014BE0);
    }
    PSX_BLOCK(80014BE0, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80014BE4u, RA, SP, 0x10);
    sw(ctx, 0x80014BE8u, S0, SP, 0x14);
    sh(ctx, 0x80014BECu, ZERO, GP, kCaVolume);
    jal(ctx, 0x80014BF0u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014BF8):
    PSX_BLOCK(80014BF8, 2);
    sw(ctx, 0x80014BF8u, ZERO, GP, kCaPlaying);
    li(ctx, S0, 100);
PSX_LABEL(80014C00):
    PSX_BLOCK(80014C00, 4);
    li(ctx, A0, 0x08);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80014C08u);
    move(ctx, A2, ZERO);
    PSX_CALL(kCaFnIssue);
PSX_LABEL(80014C10):
    PSX_BLOCK(80014C10, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, S0, S0, -1);
        PSX_BRANCH(t, 80014C20, 0x80014C18u);
    }
PSX_LABEL(80014C18):
    PSX_BLOCK(80014C18, 2);
    {
        const bool t = bgtz(ctx, S0);
        nop(ctx);
        PSX_BRANCH(t, 80014C00, 0x80014C20u);
    }
PSX_LABEL(80014C20):
    PSX_BLOCK(80014C20, 6);                         // the callback removed on the way out
    lw(ctx, RA, SP, 0x10);
    lw(ctx, S0, SP, 0x14);
    addiu(ctx, SP, SP, 0x18);
    j(ctx);
    move(ctx, A0, ZERO);
    PSX_JUMP_TO(kCaFnSetReady);
}
