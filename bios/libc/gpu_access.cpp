// GPU access routines: GP1 and GPUSTAT, the command-interface reset and the
// time-out report, the wait for a GPU that can take work, single words and
// word lists through GP0, image uploads by the CPU and by DMA channel 2, and
// the linked-list DMA. Registers are addressed from 0x1F800000.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kPrintf = 0xBFC04F64u;
constexpr u32 kReset = 0xBFC051A0u;
constexpr u32 kReport = 0xBFC051CCu;
constexpr u32 kWait = 0xBFC052F4u;
constexpr s32 kGp0 = 0x1810, kGp1 = 0x1814, kMadr = 0x10A0, kBcr = 0x10A4, kChcr = 0x10A8, kDpcr = 0x10F0,
              kDicr = 0x10F4;
}  // namespace

// a0 = GP1 word.
PSX_BIOS_ROUTINE(1FC05190, 0x10) {
    PSX_BIOS_ENTRY(1FC05190) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC05190, 4);
    lui(ctx, V0, 0x1F80);                        // BFC05190
    bios_sw(ctx, 0xBFC05194u, A0, V0, kGp1);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x48);

// Stops channel 2, sets the DMA direction off, acknowledges the GPU interrupt
// and resets the command buffer, in that order.
PSX_BIOS_ROUTINE(1FC051A0, 0x2C) {
    PSX_BIOS_ENTRY(1FC051A0) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC051A0, 11);
    lui(ctx, V0, 0x1F80);                        // BFC051A0
    addiu(ctx, V1, ZERO, 0x401);
    bios_sw(ctx, 0xBFC051A8u, V1, V0, kChcr);
    lui(ctx, V1, 0x0400);
    bios_sw(ctx, 0xBFC051B0u, V1, V0, kGp1);
    lui(ctx, V1, 0x0200);
    bios_sw(ctx, 0xBFC051B8u, V1, V0, kGp1);
    lui(ctx, V1, 0x0100);
    bios_sw(ctx, 0xBFC051C0u, V1, V0, kGp1);
    const u32 t = jr(ctx, RA);                   // BFC051C4
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x4C);

// Time-out report: a0 = label text; prints it with GPUSTAT through the
// format 0xBFC097B4, then goes on to the reset, which returns to the caller.
PSX_BIOS_ROUTINE(1FC051CC, 0x2C) {
    PSX_BIOS_ENTRY(1FC051CC) {
        PSX_RESUME_AT(BFC051EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC051CC, 8);
    addiu(ctx, SP, SP, -24);                     // BFC051CC
    bios_sw(ctx, 0xBFC051D0u, RA, SP, 20);
    move(ctx, A1, A0);
    lui(ctx, V0, 0x1F80);
    bios_lw(ctx, 0xBFC051DCu, A2, V0, kGp1);     // GPUSTAT now
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0xBFC051E4u);
    addiu(ctx, A0, A0, (s32)0x97B4 - 0x10000);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC051EC):
    PSX_BIOS_BLOCK(BFC051EC, 3);
    bios_lw(ctx, 0xBFC051ECu, RA, SP, 20);       // BFC051EC
    j(ctx);
    addiu(ctx, SP, SP, 24);
    PSX_JUMP_TO(kReset);
}

// Image upload by the CPU: a0 = x, a1 = y, a2 = w, a3 = h, fifth = the pixel
// words. Waits for GPUSTAT bit 26 (a report after 1,048,577 clear polls, then
// 4,294,967,296 polls per report, never giving up), sends 0xA0000000, the
// position and the size words, then (w x h) >> 1 words with no poll between
// them; v0 = 0. Frame 48: label at sp+16, s0-s3 at sp+28..40, ra at sp+44.
PSX_BIOS_ROUTINE(1FC051F8, 0xEC) {
    PSX_BIOS_ENTRY(1FC051F8) {
        PSX_RESUME_AT(BFC0522C);
        PSX_RESUME_AT(BFC05240);
        PSX_RESUME_AT(BFC05274);
        PSX_RESUME_AT(BFC0527C);
        PSX_RESUME_AT(BFC05298);
        PSX_RESUME_AT(BFC052A0);
        PSX_RESUME_AT(BFC052B4);
        PSX_RESUME_AT(BFC052CC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC051F8, 13);
    addiu(ctx, SP, SP, -48);                     // BFC051F8
    bios_sw(ctx, 0xBFC051FCu, S0, SP, 28);
    bios_sw(ctx, 0xBFC05200u, S1, SP, 32);
    bios_sw(ctx, 0xBFC05204u, S2, SP, 36);
    bios_sw(ctx, 0xBFC05208u, S3, SP, 40);
    bios_sw(ctx, 0xBFC0520Cu, RA, SP, 44);
    bios_lw(ctx, 0xBFC05210u, S0, SP, 64);       // the pixel words
    andi(ctx, S1, A0, 0xFFFF);                   // x
    lui(ctx, S2, 0xBFC1);
    addiu(ctx, S2, S2, (s32)0x97CC - 0x10000);   // label
    lui(ctx, S3, 0x0010);                        // poll budget 0x100000
    bios_sw(ctx, 0xBFC05224u, S2, SP, 16);
    nop(ctx);
PSX_LABEL(BFC0522C):
    PSX_BIOS_BLOCK(BFC0522C, 5);
    lui(ctx, T3, 0x1F80);                        // BFC0522C poll bit 26
    bios_lw(ctx, 0xBFC05230u, V0, T3, kGp1);
    sll(ctx, V0, V0, 5);
    {
        const bool t = bgez(ctx, V0);            // BFC05238 not ready
        nop(ctx);
        PSX_BRANCH(t, BFC05298, 0xBFC05240u);
    }
PSX_LABEL(BFC05240):
    PSX_BIOS_BLOCK(BFC05240, 13);
    mult(ctx, A2, A3);                           // BFC05240 w x h
    lui(ctx, T0, 0xA000);
    bios_sw(ctx, 0xBFC05248u, T0, T3, kGp0);
    sll(ctx, T0, A1, 16);
    or_(ctx, T0, T0, S1);
    bios_sw(ctx, 0xBFC05254u, T0, T3, kGp0);     // position
    sll(ctx, T0, A3, 16);
    andi(ctx, T1, A2, 0xFFFF);
    or_(ctx, T0, T0, T1);
    bios_sw(ctx, 0xBFC05264u, T0, T3, kGp0);     // size
    mflo(ctx, T2);
    srl(ctx, T2, T2, 1);                         // word count
    move(ctx, V0, ZERO);
PSX_LABEL(BFC05274):
    PSX_BIOS_BLOCK(BFC05274, 2);
    {
        const bool t = beq(ctx, T2, ZERO);       // BFC05274 all sent
        bios_lw(ctx, 0xBFC05278u, RA, SP, 44);
        PSX_BRANCH(t, BFC052CC, 0xBFC0527Cu);
    }
PSX_LABEL(BFC0527C):
    PSX_BIOS_BLOCK(BFC0527C, 5);
    bios_lw(ctx, 0xBFC0527Cu, T0, S0, 0);        // BFC0527C
    addiu(ctx, S0, S0, 4);
    bios_sw(ctx, 0xBFC05284u, T0, T3, kGp0);
    j(ctx);
    addiu(ctx, T2, T2, -1);
    PSX_GOTO(BFC05274);
PSX_LABEL(BFC05298):
    PSX_BIOS_BLOCK(BFC05298, 2);
    {
        const bool t = bne(ctx, S3, ZERO);       // BFC05298 budget left: poll again
        addiu(ctx, S3, S3, -1);
        PSX_BRANCH(t, BFC0522C, 0xBFC052A0u);
    }
PSX_LABEL(BFC052A0):
    PSX_BIOS_BLOCK(BFC052A0, 5);
    bios_sw(ctx, 0xBFC052A0u, A1, SP, 52);       // BFC052A0 time-out
    bios_sw(ctx, 0xBFC052A4u, A2, SP, 56);
    bios_sw(ctx, 0xBFC052A8u, A3, SP, 60);
    jal(ctx, 0xBFC052ACu);
    move(ctx, A0, S2);
    PSX_CALL(kReport);
PSX_LABEL(BFC052B4):
    PSX_BIOS_BLOCK(BFC052B4, 6);
    bios_lw(ctx, 0xBFC052B4u, A1, SP, 52);       // BFC052B4
    bios_lw(ctx, 0xBFC052B8u, A2, SP, 56);
    bios_lw(ctx, 0xBFC052BCu, A3, SP, 60);
    bios_lw(ctx, 0xBFC052C0u, S2, SP, 16);
    j(ctx);
    addiu(ctx, S3, ZERO, -1);                    // budget 0xFFFFFFFF
    PSX_GOTO(BFC0522C);
PSX_LABEL(BFC052CC):
    PSX_BIOS_BLOCK(BFC052CC, 6);
    bios_lw(ctx, 0xBFC052CCu, S3, SP, 40);       // BFC052CC
    bios_lw(ctx, 0xBFC052D0u, S2, SP, 36);
    bios_lw(ctx, 0xBFC052D4u, S1, SP, 32);
    bios_lw(ctx, 0xBFC052D8u, S0, SP, 28);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 48);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x46);

// v0 = GPUSTAT.
PSX_BIOS_ROUTINE(1FC052E4, 0x10) {
    PSX_BIOS_ENTRY(1FC052E4) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC052E4, 4);
    lui(ctx, V0, 0x1F80);                        // BFC052E4
    bios_lw(ctx, 0xBFC052E8u, V0, V0, kGp1);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x4D);

// Wait until the GPU can take work: v0 = 0, or -1 after a time-out (report
// and reset). Direction off: GPUSTAT bit 28, at most 0x10000001 polls.
// Direction set: channel 2's CHCR bit 24 with the same budget, then GPUSTAT
// bit 26 with no limit, then the direction off. Frame 24, ra at sp+20.
PSX_BIOS_ROUTINE(1FC052F4, 0xD0) {
    PSX_BIOS_ENTRY(1FC052F4) {
        PSX_RESUME_AT(BFC05320);
        PSX_RESUME_AT(BFC05324);
        PSX_RESUME_AT(BFC05338);
        PSX_RESUME_AT(BFC05344);
        PSX_RESUME_AT(BFC0534C);
        PSX_RESUME_AT(BFC05354);
        PSX_RESUME_AT(BFC0535C);
        PSX_RESUME_AT(BFC05360);
        PSX_RESUME_AT(BFC05370);
        PSX_RESUME_AT(BFC05378);
        PSX_RESUME_AT(BFC05384);
        PSX_RESUME_AT(BFC05398);
        PSX_RESUME_AT(BFC053A4);
        PSX_RESUME_AT(BFC053B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC052F4, 11);
    addiu(ctx, SP, SP, -24);                     // BFC052F4
    bios_sw(ctx, 0xBFC052F8u, RA, SP, 20);
    lui(ctx, T0, 0x1F80);
    bios_lw(ctx, 0xBFC05300u, V1, T0, kGp1);
    lui(ctx, T1, 0x6000);
    lui(ctx, T2, 0x1000);
    and_(ctx, V1, V1, T1);                       // DMA direction
    addiu(ctx, T2, T2, 1);                       // poll budget 0x10000001
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);       // BFC05318 direction set
        nop(ctx);
        PSX_BRANCH(t, BFC05370, 0xBFC05320u);
    }
PSX_LABEL(BFC05320):
    PSX_BIOS_BLOCK(BFC05320, 1);
    lui(ctx, T1, 0x1000);                        // BFC05320 bit 28
PSX_LABEL(BFC05324):
    PSX_BIOS_BLOCK(BFC05324, 5);
    bios_lw(ctx, 0xBFC05324u, V0, T0, kGp1);     // BFC05324
    nop(ctx);
    and_(ctx, V0, V0, T1);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC05330 ready: 0
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC05360, 0xBFC05338u);
    }
PSX_LABEL(BFC05338):
    PSX_BIOS_BLOCK(BFC05338, 3);
    addiu(ctx, T2, T2, -1);                      // BFC05338
    {
        const bool t = bne(ctx, T2, ZERO);
        lui(ctx, A0, 0xBFC1);
        PSX_BRANCH(t, BFC05324, 0xBFC05344u);
    }
PSX_LABEL(BFC05344):
    PSX_BIOS_BLOCK(BFC05344, 2);
    j(ctx);                                      // BFC05344
    addiu(ctx, A0, A0, (s32)0x97D4 - 0x10000);   // label: idle
    PSX_GOTO(BFC05354);
PSX_LABEL(BFC0534C):
    PSX_BIOS_BLOCK(BFC0534C, 2);
    lui(ctx, A0, 0xBFC1);                        // BFC0534C label: end of the transfer
    addiu(ctx, A0, A0, (s32)0x97E4 - 0x10000);
PSX_LABEL(BFC05354):
    PSX_BIOS_BLOCK(BFC05354, 2);
    jal(ctx, 0xBFC05354u);                       // BFC05354
    nop(ctx);
    PSX_CALL(kReport);
PSX_LABEL(BFC0535C):
    PSX_BIOS_BLOCK(BFC0535C, 1);
    addiu(ctx, V0, ZERO, -1);                    // BFC0535C
PSX_LABEL(BFC05360):
    PSX_BIOS_BLOCK(BFC05360, 4);
    bios_lw(ctx, 0xBFC05360u, RA, SP, 20);       // BFC05360
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05370):
    PSX_BIOS_BLOCK(BFC05370, 2);
    j(ctx);                                      // BFC05370
    nop(ctx);
    PSX_GOTO(BFC05384);
PSX_LABEL(BFC05378):
    PSX_BIOS_BLOCK(BFC05378, 3);
    addiu(ctx, T2, T2, -1);                      // BFC05378
    {
        const bool t = beq(ctx, T2, ZERO);       // budget spent
        nop(ctx);
        PSX_BRANCH(t, BFC0534C, 0xBFC05384u);
    }
PSX_LABEL(BFC05384):
    PSX_BIOS_BLOCK(BFC05384, 5);
    bios_lw(ctx, 0xBFC05384u, V0, T0, kChcr);    // BFC05384 bit 24
    nop(ctx);
    sll(ctx, V0, V0, 7);
    {
        const bool t = bltz(ctx, V0);            // BFC05390 still running
        nop(ctx);
        PSX_BRANCH(t, BFC05378, 0xBFC05398u);
    }
PSX_LABEL(BFC05398):
    PSX_BIOS_BLOCK(BFC05398, 3);
    nop(ctx);                                    // BFC05398
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC053A4):
    PSX_BIOS_BLOCK(BFC053A4, 5);
    bios_lw(ctx, 0xBFC053A4u, V0, T0, kGp1);     // BFC053A4 bit 26, no limit
    nop(ctx);
    sll(ctx, V0, V0, 5);
    {
        const bool t = bgez(ctx, V0);
        lui(ctx, T1, 0x0400);
        PSX_BRANCH(t, BFC053A4, 0xBFC053B8u);
    }
PSX_LABEL(BFC053B8):
    PSX_BIOS_BLOCK(BFC053B8, 3);
    bios_sw(ctx, 0xBFC053B8u, T1, T0, kGp1);     // BFC053B8 direction off
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC05360);
}
PSX_BIOS_SLOT(A, 0x4E);

// Image upload by DMA: a0 = x, a1 = y, a2 = w, a3 = h, fifth = the source.
// After the wait: 0xA0000000, position and size to GP0, direction CPU to
// GP0, channel 2 enabled, MADR, BCR ((w x h) >> 5 blocks of 16 words: a
// remainder under 32 pixels is not sent) and the start; no wait for the end.
PSX_BIOS_ROUTINE(1FC053C4, 0xB0) {
    PSX_BIOS_ENTRY(1FC053C4) {
        PSX_RESUME_AT(BFC053E0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC053C4, 7);
    addiu(ctx, SP, SP, -24);                     // BFC053C4
    bios_sw(ctx, 0xBFC053C8u, RA, SP, 20);
    bios_sw(ctx, 0xBFC053CCu, A0, SP, 24);
    bios_sw(ctx, 0xBFC053D0u, A1, SP, 28);
    bios_sw(ctx, 0xBFC053D4u, A2, SP, 32);
    jal(ctx, 0xBFC053D8u);
    bios_sw(ctx, 0xBFC053DCu, A3, SP, 36);
    PSX_CALL(kWait);
PSX_LABEL(BFC053E0):
    PSX_BIOS_BLOCK(BFC053E0, 37);
    lui(ctx, V0, 0x1F80);                        // BFC053E0
    lui(ctx, T1, 0xA000);
    bios_sw(ctx, 0xBFC053E8u, T1, V0, kGp0);
    lhu(ctx, T1, SP, 24);                        // x, the home slot's low half
    bios_lw(ctx, 0xBFC053F0u, T2, SP, 28);
    nop(ctx);
    sll(ctx, T2, T2, 16);
    or_(ctx, T1, T1, T2);
    bios_sw(ctx, 0xBFC05400u, T1, V0, kGp0);     // position
    bios_lw(ctx, 0xBFC05404u, T2, SP, 32);
    bios_lw(ctx, 0xBFC05408u, T3, SP, 36);
    andi(ctx, T1, T2, 0xFFFF);
    sll(ctx, T4, T3, 16);
    or_(ctx, T1, T1, T4);
    bios_sw(ctx, 0xBFC05418u, T1, V0, kGp0);     // size
    lui(ctx, T1, 0x0400);
    ori(ctx, T1, T1, 2);
    bios_sw(ctx, 0xBFC05424u, T1, V0, kGp1);     // direction CPU to GP0
    bios_lw(ctx, 0xBFC05428u, T1, V0, kDpcr);
    nop(ctx);
    ori(ctx, T1, T1, 0x800);
    bios_sw(ctx, 0xBFC05434u, T1, V0, kDpcr);
    bios_lw(ctx, 0xBFC05438u, T1, SP, 40);       // the source
    mult(ctx, T2, T3);
    bios_sw(ctx, 0xBFC05440u, T1, V0, kMadr);
    mflo(ctx, T1);
    srl(ctx, T1, T1, 5);
    sll(ctx, T1, T1, 16);
    ori(ctx, T1, T1, 0x10);
    bios_sw(ctx, 0xBFC05454u, T1, V0, kBcr);
    lui(ctx, T1, 0x0100);
    ori(ctx, T1, T1, 0x201);
    bios_sw(ctx, 0xBFC05460u, T1, V0, kChcr);    // start, block mode
    bios_lw(ctx, 0xBFC05464u, RA, SP, 20);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x47);

// a0 = GP0 word, sent after the wait whatever it found; v0 = the wait's result.
PSX_BIOS_ROUTINE(1FC05474, 0x2C) {
    PSX_BIOS_ENTRY(1FC05474) {
        PSX_RESUME_AT(BFC05484);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05474, 4);
    addiu(ctx, SP, SP, -24);                     // BFC05474
    bios_sw(ctx, 0xBFC05478u, RA, SP, 20);
    jal(ctx, 0xBFC0547Cu);
    bios_sw(ctx, 0xBFC05480u, A0, SP, 24);
    PSX_CALL(kWait);
PSX_LABEL(BFC05484):
    PSX_BIOS_BLOCK(BFC05484, 6);
    bios_lw(ctx, 0xBFC05484u, A0, SP, 24);       // BFC05484
    lui(ctx, T0, 0x1F80);
    bios_lw(ctx, 0xBFC0548Cu, RA, SP, 20);
    bios_sw(ctx, 0xBFC05490u, A0, T0, kGp0);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x49);

// a0 = the words, a1 = their count (only 0 ends the loop): one wait, then
// every word to GP0.
PSX_BIOS_ROUTINE(1FC054A0, 0x54) {
    PSX_BIOS_ENTRY(1FC054A0) {
        PSX_RESUME_AT(BFC054B8);
        PSX_RESUME_AT(BFC054C4);
        PSX_RESUME_AT(BFC054CC);
        PSX_RESUME_AT(BFC054DC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC054A0, 6);
    addiu(ctx, SP, SP, -24);                     // BFC054A0
    bios_sw(ctx, 0xBFC054A4u, RA, SP, 20);
    bios_sw(ctx, 0xBFC054A8u, A0, SP, 24);
    bios_sw(ctx, 0xBFC054ACu, A1, SP, 28);
    jal(ctx, 0xBFC054B0u);
    nop(ctx);
    PSX_CALL(kWait);
PSX_LABEL(BFC054B8):
    PSX_BIOS_BLOCK(BFC054B8, 3);
    bios_lw(ctx, 0xBFC054B8u, A0, SP, 24);       // BFC054B8
    bios_lw(ctx, 0xBFC054BCu, A1, SP, 28);
    lui(ctx, V0, 0x1F80);
PSX_LABEL(BFC054C4):
    PSX_BIOS_BLOCK(BFC054C4, 2);
    {
        const bool t = beq(ctx, A1, ZERO);       // BFC054C4 all sent
        addiu(ctx, A1, A1, -1);
        PSX_BRANCH(t, BFC054DC, 0xBFC054CCu);
    }
PSX_LABEL(BFC054CC):
    PSX_BIOS_BLOCK(BFC054CC, 4);
    bios_lw(ctx, 0xBFC054CCu, T0, A0, 0);        // BFC054CC
    addiu(ctx, A0, A0, 4);
    j(ctx);
    bios_sw(ctx, 0xBFC054D8u, T0, V0, kGp0);
    PSX_GOTO(BFC054C4);
PSX_LABEL(BFC054DC):
    PSX_BIOS_BLOCK(BFC054DC, 4);
    bios_lw(ctx, 0xBFC054DCu, RA, SP, 20);       // BFC054DC
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x4A);

// a0 = the list's first packet: two messages around the set-up of channel 2
// in linked-list mode, the start, and a third message as the tail call; v0 =
// what the printf front end returns. Frame 32: the list at sp+16, s0 (the
// register base) at sp+24, ra at sp+28.
PSX_BIOS_ROUTINE(1FC054F4, 0x84) {
    PSX_BIOS_ENTRY(1FC054F4) {
        PSX_RESUME_AT(BFC05514);
        PSX_RESUME_AT(BFC0551C);
        PSX_RESUME_AT(BFC05554);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC054F4, 8);
    addiu(ctx, SP, SP, -32);                     // BFC054F4
    bios_sw(ctx, 0xBFC054F8u, S0, SP, 24);
    bios_sw(ctx, 0xBFC054FCu, RA, SP, 28);
    bios_sw(ctx, 0xBFC05500u, A0, SP, 16);
    move(ctx, A1, A0);
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0xBFC0550Cu);
    addiu(ctx, A0, A0, (s32)0x97F4 - 0x10000);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05514):
    PSX_BIOS_BLOCK(BFC05514, 2);
    jal(ctx, 0xBFC05514u);                       // BFC05514
    lui(ctx, S0, 0x1F80);
    PSX_CALL(kWait);
PSX_LABEL(BFC0551C):
    PSX_BIOS_BLOCK(BFC0551C, 14);
    bios_lw(ctx, 0xBFC0551Cu, T2, SP, 16);       // BFC0551C the list
    bios_lw(ctx, 0xBFC05520u, T1, S0, kDpcr);
    lui(ctx, T0, 0x0400);
    ori(ctx, T0, T0, 2);
    bios_sw(ctx, 0xBFC0552Cu, T0, S0, kGp1);     // direction CPU to GP0
    bios_sw(ctx, 0xBFC05530u, ZERO, S0, kDicr);
    ori(ctx, T1, T1, 0x800);
    bios_sw(ctx, 0xBFC05538u, T1, S0, kDpcr);
    bios_sw(ctx, 0xBFC0553Cu, T2, S0, kMadr);
    bios_sw(ctx, 0xBFC05540u, ZERO, S0, kBcr);
    move(ctx, A1, T2);
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0xBFC0554Cu);
    addiu(ctx, A0, A0, (s32)0x9800 - 0x10000);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC05554):
    PSX_BIOS_BLOCK(BFC05554, 9);
    lui(ctx, T0, 0x0100);                        // BFC05554
    ori(ctx, T0, T0, 0x401);
    bios_sw(ctx, 0xBFC0555Cu, T0, S0, kChcr);    // start, linked-list mode
    bios_lw(ctx, 0xBFC05560u, RA, SP, 28);
    bios_lw(ctx, 0xBFC05564u, S0, SP, 24);
    lui(ctx, A0, 0xBFC1);
    addiu(ctx, A0, A0, (s32)0x9808 - 0x10000);
    j(ctx);
    addiu(ctx, SP, SP, 32);
    PSX_JUMP_TO(kPrintf);
}
PSX_BIOS_SLOT(A, 0x4B);
