// GPU request queue: a ring of 64 GpuRequest entries of 96 bytes at
// 0x80099138 (routine +0, params +4, arg +8, param_copy +12, 84 bytes),
// queue_write 0x800743C8 and queue_read 0x800743CC. The enqueue
// (0x8002C9A0, its pieces 0x8002CAEC to 0x8002CC34, and 0x8002C97C without a
// copy) runs a request at once or queues it; the queue step (0x8002CC50,
// pieces 0x8002CCC8 to 0x8002CE9C) starts waiting requests one after another
// and calls the draw-sync callback once drained; the sync (0x8002CFEC) waits
// for the queue and the GPU or polls them. The enqueue copies at most the 84
// bytes of the copy area; a time-out inside a request the step runs leaves
// the queue as the recovery emptied it.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Enqueue without a copy: a0 routine, a1 block, a2 argument.
PSX_GAME_ROUTINE(8002C97C, 0x24) {
    PSX_GAME_ENTRY(8002C97C) {
        PSX_RESUME_AT(8002C990);
        PSX_RESUME_DEFAULT(8002C97C);
    }
    PSX_BLOCK(8002C97C, 5);
    addiu(ctx, SP, SP, -24);                        // 8002C97C
    sw(ctx, 0x8002C980u, RA, SP, 16);               // 8002C980
    move(ctx, A3, A2);                              // 8002C984
    jal(ctx, 0x8002C988u);                          // 8002C988 enqueue, size 0
    move(ctx, A2, ZERO);                            // 8002C98C
    PSX_CALL(0x8002C9A0u);
PSX_LABEL(8002C990):
    PSX_BLOCK(8002C990, 4);
    lw(ctx, RA, SP, 16);                            // 8002C990
    nop(ctx);                                       // 8002C994
    const u32 t = jr(ctx, RA);                      // 8002C998
    addiu(ctx, SP, SP, 24);                         // 8002C99C
    PSX_JUMP_TO(t);
}

// Enqueue: a0 routine, a1 block, a2 size, a3 argument; s0-s3 keep them.
// Full-queue wait (time-out checked, the step pumped), then with every
// interrupt masked: at once (queue mode 0, or empty queue, channel 2 idle and
// no callback) after the GPUSTAT bit-26 poll, else queued behind the step's
// registration for channel 2.
PSX_GAME_ROUTINE(8002C9A0, 0x14C) {
    PSX_GAME_ENTRY(8002C9A0) {
        PSX_RESUME_AT(8002C9CC);
        PSX_RESUME_AT(8002C9D4);
        PSX_RESUME_AT(8002C9DC);
        PSX_RESUME_AT(8002C9E4);
        PSX_RESUME_AT(8002C9EC);
        PSX_RESUME_AT(8002CA0C);
        PSX_RESUME_AT(8002CA14);
        PSX_RESUME_AT(8002CA34);
        PSX_RESUME_AT(8002CA50);
        PSX_RESUME_AT(8002CA70);
        PSX_RESUME_AT(8002CA80);
        PSX_RESUME_AT(8002CA8C);
        PSX_RESUME_AT(8002CAA0);
        PSX_RESUME_AT(8002CAAC);
        PSX_RESUME_AT(8002CABC);
        PSX_RESUME_AT(8002CAC4);
        PSX_RESUME_AT(8002CAD4);
        PSX_RESUME_AT(8002CADC);
        PSX_RESUME_DEFAULT(8002C9A0);
    }
    PSX_BLOCK(8002C9A0, 11);
    addiu(ctx, SP, SP, -40);                        // 8002C9A0
    sw(ctx, 0x8002C9A4u, S0, SP, 16);               // 8002C9A4
    sw(ctx, 0x8002C9A8u, S1, SP, 20);               // 8002C9A8
    sw(ctx, 0x8002C9ACu, S2, SP, 24);               // 8002C9AC
    sw(ctx, 0x8002C9B0u, S3, SP, 28);               // 8002C9B0
    sw(ctx, 0x8002C9B4u, RA, SP, 32);               // 8002C9B4
    move(ctx, S0, A0);                              // 8002C9B8 routine
    move(ctx, S1, A1);                              // 8002C9BC block
    move(ctx, S2, A2);                              // 8002C9C0 size
    jal(ctx, 0x8002C9C4u);                          // 8002C9C4 arm the time-out
    move(ctx, S3, A3);                              // 8002C9C8 argument
    PSX_CALL(0x8002D128u);
PSX_LABEL(8002C9CC):
    PSX_BLOCK(8002C9CC, 2);
    j<kLoadWalk>(ctx);                              // 8002C9CC
    nop(ctx);                                       // 8002C9D0
    PSX_GOTO(8002C9EC);
PSX_LABEL(8002C9D4):
    PSX_BLOCK(8002C9D4, 2);
    jal(ctx, 0x8002C9D4u);                          // 8002C9D4 check the time-out
    nop(ctx);                                       // 8002C9D8
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002C9DC):
    PSX_BLOCK(8002C9DC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002C9DC timed out: -1
        addiu(ctx, V0, ZERO, -1);                   // 8002C9E0
        PSX_BRANCH_OUT(t, 0x8002CC34u, 0x8002C9E4u);
    }
PSX_LABEL(8002C9E4):
    PSX_BLOCK(8002C9E4, 2);
    jal(ctx, 0x8002C9E4u);                          // 8002C9E4 the queue step
    nop(ctx);                                       // 8002C9E8
    PSX_CALL(0x8002CC50u);
PSX_LABEL(8002C9EC):
    PSX_BLOCK(8002C9EC, 8);
    {
        lui(ctx, V1, 0x8007);                       // 8002C9EC
        lw(ctx, V0, V1, 0x43C8);                    // 8002C9F0 queue_write
        lw<kLoadWalk>(ctx, A0, V1, 0x43CC);         // 8002C9F4 queue_read
        addiu<kLoadWalk>(ctx, V0, V0, 1);           // 8002C9F8
        andi<kLoadWalk>(ctx, V0, V0, 63);           // 8002C9FC
        nop<kLoadWalk>(ctx);                        // 8002CA00
        const bool t = beq<kLoadWalk>(ctx, V0, A0); // 8002CA04 full: wait
        nop(ctx);                                   // 8002CA08
        PSX_BRANCH(t, 8002C9D4, 0x8002CA0Cu);
    }
PSX_LABEL(8002CA0C):
    PSX_BLOCK(8002CA0C, 2);
    jal(ctx, 0x8002CA0Cu);                          // 8002CA0C every interrupt masked
    move(ctx, A0, ZERO);                            // 8002CA10
    PSX_CALL(0x80029424u);
PSX_LABEL(8002CA14):
    PSX_BLOCK(8002CA14, 8);
    {
        lui(ctx, V1, 0x8007);                       // 8002CA14
        sw(ctx, 0x8002CA18u, V0, V1, 0x43D0);       // 8002CA18 irq_mask_enqueue
        addiu(ctx, A0, ZERO, 1);                    // 8002CA1C
        sw(ctx, 0x8002CA20u, A0, V1, 0x42A8);       // 8002CA20 sync_pending
        lbu(ctx, A0, V1, 0x42A1);                   // 8002CA24 queue_mode
        nop<kLoadWalk>(ctx);                        // 8002CA28
        const bool t = beq<kLoadWalk>(ctx, A0, ZERO); // 8002CA2C mode 0: at once
        nop(ctx);                                   // 8002CA30
        PSX_BRANCH(t, 8002CA80, 0x8002CA34u);
    }
PSX_LABEL(8002CA34):
    PSX_BLOCK(8002CA34, 7);
    {
        lw(ctx, V0, V1, 0x43C8);                    // 8002CA34
        lw<kLoadWalk>(ctx, A0, V1, 0x43CC);         // 8002CA38
        nop<kLoadWalk>(ctx);                        // 8002CA3C
        nop<kLoadWalk>(ctx);                        // 8002CA40
        nop<kLoadWalk>(ctx);                        // 8002CA44
        const bool t = bne<kLoadWalk>(ctx, V0, A0); // 8002CA48 requests wait: queue it
        nop(ctx);                                   // 8002CA4C
        PSX_BRANCH(t, 8002CAC4, 0x8002CA50u);
    }
PSX_LABEL(8002CA50):
    PSX_BLOCK(8002CA50, 8);
    {
        lw(ctx, V0, V1, 0x43B4);                    // 8002CA50 dma2_chcr
        nop<kLoadWalk>(ctx);                        // 8002CA54
        lw(ctx, V0, V0, 0);                         // 8002CA58
        lui<kLoadWalk>(ctx, A0, 0x0100);            // 8002CA5C
        and_<kLoadWalk>(ctx, V0, V0, A0);           // 8002CA60
        nop(ctx);                                   // 8002CA64
        const bool t = bne(ctx, V0, ZERO);          // 8002CA68 channel 2 busy
        nop(ctx);                                   // 8002CA6C
        PSX_BRANCH(t, 8002CAC4, 0x8002CA70u);
    }
PSX_LABEL(8002CA70):
    PSX_BLOCK(8002CA70, 4);
    {
        lw(ctx, V0, V1, 0x42AC);                    // 8002CA70 sync_callback
        nop<kLoadWalk>(ctx);                        // 8002CA74
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO); // 8002CA78
        nop(ctx);                                   // 8002CA7C
        PSX_BRANCH(t, 8002CAC4, 0x8002CA80u);
    }
PSX_LABEL(8002CA80):
    PSX_BLOCK(8002CA80, 3);
    lw(ctx, A1, V1, 0x43A8);                        // 8002CA80 gp1_port
    lui<kLoadWalk>(ctx, A2, 0x0400);                // 8002CA84 bit 26
    nop<kLoadWalk>(ctx);                            // 8002CA88
PSX_LABEL(8002CA8C):
    PSX_BLOCK(8002CA8C, 5);
    {
        lw(ctx, V0, A1, 0);                         // 8002CA8C GPUSTAT
        nop<kLoadWalk>(ctx);                        // 8002CA90
        and_<kLoadWalk>(ctx, V0, V0, A2);           // 8002CA94
        const bool t = beq(ctx, V0, ZERO);          // 8002CA98
        nop(ctx);                                   // 8002CA9C
        PSX_BRANCH(t, 8002CA8C, 0x8002CAA0u);
    }
PSX_LABEL(8002CAA0):
    PSX_BLOCK(8002CAA0, 3);
    {
        move(ctx, A0, S1);                          // 8002CAA0 the block in place
        const u32 t = jalr(ctx, 0x8002CAA4u, RA, S0);  // 8002CAA4 the routine
        move(ctx, A1, S3);                          // 8002CAA8
        PSX_CALL(t);
    }
PSX_LABEL(8002CAAC):
    PSX_BLOCK(8002CAAC, 4);
    lui(ctx, V0, 0x8007);                           // 8002CAAC
    lw(ctx, A0, V0, 0x43D0);                        // 8002CAB0 irq_mask_enqueue
    jal<kLoadWalk>(ctx, 0x8002CAB4u);               // 8002CAB4 the mask restored
    nop<kLoadWalk>(ctx);                            // 8002CAB8
    PSX_CALL(0x80029424u);
PSX_LABEL(8002CABC):
    PSX_BLOCK(8002CABC, 2);
    j(ctx);                                         // 8002CABC
    move(ctx, V0, ZERO);                            // 8002CAC0 ran at once: 0
    PSX_JUMP_TO(0x8002CC34u);
PSX_LABEL(8002CAC4):
    PSX_BLOCK(8002CAC4, 4);
    addiu(ctx, A0, ZERO, 2);                        // 8002CAC4
    lui(ctx, A1, 0x8003);                           // 8002CAC8
    jal(ctx, 0x8002CACCu);                          // 8002CACC the step for channel 2
    addiu(ctx, A1, A1, -0x33B0);                    // 8002CAD0 0x8002CC50
    PSX_CALL(0x80029308u);
PSX_LABEL(8002CAD4):
    PSX_BLOCK(8002CAD4, 2);
    {
        const bool t = beq(ctx, S2, ZERO);          // 8002CAD4 size 0: the block's address
        move(ctx, T1, ZERO);                        // 8002CAD8 word index
        PSX_BRANCH_OUT(t, 0x8002CB80u, 0x8002CADCu);
    }
PSX_LABEL(8002CADC):
    PSX_BLOCK(8002CADC, 4);
    addiu(ctx, T2, S2, -84);                        // 8002CADC size = min(size, 84)
    sra(ctx, T8, T2, 31);                           // 8002CAE0
    and_(ctx, T2, T2, T8);                          // 8002CAE4
    addiu(ctx, S2, T2, 84);                         // 8002CAE8
    PSX_FALLTHROUGH_GAME(8002CAEC);
}

// Copy loop head: while the word index t1 is below size / 4 (truncated
// toward zero), the word goes on in 0x8002CB2C; done: 0x8002CB3C.
PSX_GAME_ROUTINE(8002CAEC, 0x40) {
    PSX_GAME_ENTRY(8002CAEC) {
        PSX_RESUME_AT(8002CAF4);
        PSX_RESUME_AT(8002CAF8);
        PSX_RESUME_AT(8002CB08);
        PSX_RESUME_DEFAULT(8002CAEC);
    }
    PSX_BLOCK(8002CAEC, 2);
    {
        const bool t = bgez(ctx, S2);               // 8002CAEC
        move(ctx, T3, S2);                          // 8002CAF0
        PSX_BRANCH(t, 8002CAF8, 0x8002CAF4u);
    }
PSX_LABEL(8002CAF4):
    PSX_BLOCK(8002CAF4, 1);
    addiu(ctx, T3, S2, 3);                          // 8002CAF4 negative: toward zero
PSX_LABEL(8002CAF8):
    PSX_BLOCK(8002CAF8, 4);
    {
        sra(ctx, T3, T3, 2);                        // 8002CAF8 size / 4
        slt(ctx, AT, T1, T3);                       // 8002CAFC
        const bool t = beq(ctx, AT, ZERO);          // 8002CB00 copied
        sll(ctx, T4, T1, 2);                        // 8002CB04
        PSX_BRANCH_OUT(t, 0x8002CB3Cu, 0x8002CB08u);
    }
PSX_LABEL(8002CB08):
    PSX_BLOCK(8002CB08, 9);
    lui(ctx, V1, 0x8007);                           // 8002CB08
    lw(ctx, V0, V1, 0x43C8);                        // 8002CB0C queue_write
    addu(ctx, T5, S1, T4);                          // 8002CB10
    sll(ctx, A0, V0, 5);                            // 8002CB14
    sll(ctx, V0, V0, 6);                            // 8002CB18
    addu(ctx, V0, V0, A0);                          // 8002CB1C 96 x index
    lw(ctx, T6, T5, 0);                             // 8002CB20 the block's word
    addu(ctx, T7, V0, T4);                          // 8002CB24
    addiu(ctx, T1, T1, 1);                          // 8002CB28
    PSX_FALLTHROUGH_GAME(8002CB2C);
}

// The word stored into the entry's param_copy; back to the loop head.
PSX_GAME_ROUTINE(8002CB2C, 0x10) {
    PSX_GAME_ENTRY(8002CB2C) {
        PSX_RESUME_DEFAULT(8002CB2C);
    }
    PSX_BLOCK(8002CB2C, 4);
    lui(ctx, A0, 0x800A);                           // 8002CB2C
    addu(ctx, T7, T7, A0);                          // 8002CB30
    j(ctx);                                         // 8002CB34
    sw(ctx, 0x8002CB38u, T6, T7, -0x6EBC);          // 8002CB38 0x80099144 + 96 x index + 4 x word
    PSX_JUMP_TO(0x8002CAECu);
}

// After the copy: params = the entry's own param_copy; on at 0x8002CBA4
// with v0 = the entry.
PSX_GAME_ROUTINE(8002CB3C, 0x44) {
    PSX_GAME_ENTRY(8002CB3C) {
        PSX_RESUME_DEFAULT(8002CB3C);
    }
    PSX_BLOCK(8002CB3C, 17);
    lui(ctx, V1, 0x8007);                           // 8002CB3C
    lw(ctx, V0, V1, 0x43C8);                        // 8002CB40 queue_write
    nop(ctx);                                       // 8002CB44
    sll(ctx, A0, V0, 5);                            // 8002CB48
    sll(ctx, V0, V0, 6);                            // 8002CB4C
    addu(ctx, V0, V0, A0);                          // 8002CB50
    lui(ctx, A0, 0x800A);                           // 8002CB54
    addiu(ctx, A0, A0, -0x6EC8);                    // 8002CB58 the queue 0x80099138
    addu(ctx, V0, A0, V0);                          // 8002CB5C the entry
    addiu(ctx, A1, V0, 12);                         // 8002CB60
    sw(ctx, 0x8002CB64u, A1, V0, 4);                // 8002CB64 params = param_copy
    nop(ctx);                                       // 8002CB68
    nop(ctx);                                       // 8002CB6C
    nop(ctx);                                       // 8002CB70
    nop(ctx);                                       // 8002CB74
    j(ctx);                                         // 8002CB78
    nop(ctx);                                       // 8002CB7C
    PSX_JUMP_TO(0x8002CBA4u);
}

// Size 0: params = the caller's block; runs on into 0x8002CBA4.
PSX_GAME_ROUTINE(8002CB80, 0x24) {
    PSX_GAME_ENTRY(8002CB80) {
        PSX_RESUME_DEFAULT(8002CB80);
    }
    PSX_BLOCK(8002CB80, 9);
    lui(ctx, V1, 0x8007);                           // 8002CB80
    lw(ctx, V0, V1, 0x43C8);                        // 8002CB84 queue_write
    lui(ctx, A0, 0x800A);                           // 8002CB88
    sll(ctx, T0, V0, 5);                            // 8002CB8C
    sll(ctx, V0, V0, 6);                            // 8002CB90
    addu(ctx, V0, V0, T0);                          // 8002CB94
    addiu(ctx, A0, A0, -0x6EC8);                    // 8002CB98
    addu(ctx, V0, A0, V0);                          // 8002CB9C the entry
    sw(ctx, 0x8002CBA0u, S1, V0, 4);                // 8002CBA0 params = the block
    PSX_FALLTHROUGH_GAME(8002CBA4);
}

// arg and routine stored (v0 = the entry), the write index advanced, the
// mask restored, the step called; v0 = the requests still waiting.
PSX_GAME_ROUTINE(8002CBA4, 0x90) {
    PSX_GAME_ENTRY(8002CBA4) {
        PSX_RESUME_AT(8002CC10);
        PSX_RESUME_AT(8002CC18);
        PSX_RESUME_DEFAULT(8002CBA4);
    }
    PSX_BLOCK(8002CBA4, 27);
    sw(ctx, 0x8002CBA4u, S3, V0, 8);                // 8002CBA4 arg
    sw(ctx, 0x8002CBA8u, S0, V0, 0);                // 8002CBA8 routine
    lui(ctx, V1, 0x8007);                           // 8002CBAC
    lw(ctx, A0, V1, 0x43C8);                        // 8002CBB0
    nop(ctx);                                       // 8002CBB4
    addiu(ctx, A0, A0, 1);                          // 8002CBB8
    andi(ctx, A0, A0, 63);                          // 8002CBBC
    sw(ctx, 0x8002CBC0u, A0, V1, 0x43C8);           // 8002CBC0 queue_write advanced
    lw(ctx, A0, V1, 0x43D0);                        // 8002CBC4 irq_mask_enqueue
    nop(ctx);                                       // 8002CBC8
    nop(ctx);                                       // 8002CBCC
    nop(ctx);                                       // 8002CBD0
    nop(ctx);                                       // 8002CBD4
    nop(ctx);                                       // 8002CBD8
    nop(ctx);                                       // 8002CBDC
    nop(ctx);                                       // 8002CBE0
    nop(ctx);                                       // 8002CBE4
    nop(ctx);                                       // 8002CBE8
    nop(ctx);                                       // 8002CBEC
    nop(ctx);                                       // 8002CBF0
    nop(ctx);                                       // 8002CBF4
    nop(ctx);                                       // 8002CBF8
    nop(ctx);                                       // 8002CBFC
    nop(ctx);                                       // 8002CC00
    nop(ctx);                                       // 8002CC04
    jal(ctx, 0x8002CC08u);                          // 8002CC08 the mask restored
    nop(ctx);                                       // 8002CC0C
    PSX_CALL(0x80029424u);
PSX_LABEL(8002CC10):
    PSX_BLOCK(8002CC10, 2);
    jal(ctx, 0x8002CC10u);                          // 8002CC10 the queue step
    nop(ctx);                                       // 8002CC14
    PSX_CALL(0x8002CC50u);
PSX_LABEL(8002CC18):
    PSX_BLOCK(8002CC18, 7);
    lui(ctx, V1, 0x8007);                           // 8002CC18
    lw(ctx, V0, V1, 0x43C8);                        // 8002CC1C
    lw(ctx, A0, V1, 0x43CC);                        // 8002CC20
    nop(ctx);                                       // 8002CC24
    subu(ctx, V0, V0, A0);                          // 8002CC28
    andi(ctx, V0, V0, 63);                          // 8002CC2C still waiting
    nop(ctx);                                       // 8002CC30
    PSX_FALLTHROUGH_GAME(8002CC34);
}

// The enqueue's epilogue.
PSX_GAME_ROUTINE(8002CC34, 0x1C) {
    PSX_GAME_ENTRY(8002CC34) {
        PSX_RESUME_DEFAULT(8002CC34);
    }
    PSX_BLOCK(8002CC34, 7);
    lw(ctx, RA, SP, 32);                            // 8002CC34
    lw<kLoadWalk>(ctx, S3, SP, 28);                 // 8002CC38
    lw<kLoadWalk>(ctx, S2, SP, 24);                 // 8002CC3C
    lw<kLoadWalk>(ctx, S1, SP, 20);                 // 8002CC40
    lw<kLoadWalk>(ctx, S0, SP, 16);                 // 8002CC44
    const u32 t = jr<kLoadWalk>(ctx, RA);           // 8002CC48
    addiu<kLoadWalk>(ctx, SP, SP, 40);              // 8002CC4C
    PSX_JUMP_TO(t);
}

// Queue step: channel 2 busy returns 1; else every interrupt masked and,
// while requests wait and the channel is idle, the oldest one is started.
PSX_GAME_ROUTINE(8002CC50, 0x78) {
    PSX_GAME_ENTRY(8002CC50) {
        PSX_RESUME_AT(8002CC7C);
        PSX_RESUME_AT(8002CC84);
        PSX_RESUME_AT(8002CCA0);
        PSX_RESUME_AT(8002CCC0);
        PSX_RESUME_DEFAULT(8002CC50);
    }
    PSX_BLOCK(8002CC50, 11);
    {
        addiu(ctx, SP, SP, -32);                    // 8002CC50
        lui(ctx, V1, 0x8007);                       // 8002CC54
        lw(ctx, V0, V1, 0x43B4);                    // 8002CC58 dma2_chcr
        sw(ctx, 0x8002CC5Cu, S0, SP, 16);           // 8002CC5C
        sw(ctx, 0x8002CC60u, S1, SP, 20);           // 8002CC60
        lw(ctx, V0, V0, 0);                         // 8002CC64
        sw(ctx, 0x8002CC68u, RA, SP, 24);           // 8002CC68
        lui(ctx, A0, 0x0100);                       // 8002CC6C
        and_(ctx, V0, V0, A0);                      // 8002CC70
        const bool t = bne(ctx, V0, ZERO);          // 8002CC74 busy: 1
        addiu(ctx, V0, ZERO, 1);                    // 8002CC78
        PSX_BRANCH_OUT(t, 0x8002CE9Cu, 0x8002CC7Cu);
    }
PSX_LABEL(8002CC7C):
    PSX_BLOCK(8002CC7C, 2);
    jal(ctx, 0x8002CC7Cu);                          // 8002CC7C every interrupt masked
    move(ctx, A0, ZERO);                            // 8002CC80
    PSX_CALL(0x80029424u);
PSX_LABEL(8002CC84):
    PSX_BLOCK(8002CC84, 7);
    {
        lui(ctx, V1, 0x8007);                       // 8002CC84
        lw(ctx, S0, V1, 0x43C8);                    // 8002CC88 queue_write
        lw(ctx, S1, V1, 0x43CC);                    // 8002CC8C queue_read
        sw(ctx, 0x8002CC90u, V0, V1, 0x43D4);       // 8002CC90 irq_mask_advance
        nop(ctx);                                   // 8002CC94
        const bool t = beq(ctx, S0, S1);            // 8002CC98 empty: the tail
        nop(ctx);                                   // 8002CC9C
        PSX_BRANCH_OUT(t, 0x8002CE00u, 0x8002CCA0u);
    }
PSX_LABEL(8002CCA0):
    PSX_BLOCK(8002CCA0, 8);
    {
        lw(ctx, V0, V1, 0x43B4);                    // 8002CCA0
        nop(ctx);                                   // 8002CCA4
        lw(ctx, V0, V0, 0);                         // 8002CCA8
        lui(ctx, A0, 0x0100);                       // 8002CCAC
        and_(ctx, V0, V0, A0);                      // 8002CCB0
        nop(ctx);                                   // 8002CCB4
        const bool t = bne(ctx, V0, ZERO);          // 8002CCB8 busy: the tail
        nop(ctx);                                   // 8002CCBC
        PSX_BRANCH_OUT(t, 0x8002CE00u, 0x8002CCC0u);
    }
PSX_LABEL(8002CCC0):
    PSX_BLOCK(8002CCC0, 2);
    nop(ctx);                                       // 8002CCC0
    nop(ctx);                                       // 8002CCC4
    PSX_FALLTHROUGH_GAME(8002CCC8);
}

// Loop head: before the last waiting request, with no draw-sync callback,
// channel 2's completion routine is removed; then GPUSTAT is polled.
PSX_GAME_ROUTINE(8002CCC8, 0x5C) {
    PSX_GAME_ENTRY(8002CCC8) {
        PSX_RESUME_AT(8002CCE8);
        PSX_RESUME_AT(8002CCFC);
        PSX_RESUME_AT(8002CD04);
        PSX_RESUME_DEFAULT(8002CCC8);
    }
    PSX_BLOCK(8002CCC8, 8);
    {
        lui(ctx, V1, 0x8007);                       // 8002CCC8
        lw(ctx, A0, V1, 0x43CC);                    // 8002CCCC queue_read
        lw(ctx, A1, V1, 0x43C8);                    // 8002CCD0 queue_write
        addiu(ctx, A0, A0, 1);                      // 8002CCD4
        andi(ctx, A0, A0, 63);                      // 8002CCD8
        nop(ctx);                                   // 8002CCDC
        const bool t = bne(ctx, A0, A1);            // 8002CCE0 more than one waits
        nop(ctx);                                   // 8002CCE4
        PSX_BRANCH(t, 8002CD04, 0x8002CCE8u);
    }
PSX_LABEL(8002CCE8):
    PSX_BLOCK(8002CCE8, 5);
    {
        lw(ctx, V0, V1, 0x42AC);                    // 8002CCE8 sync_callback
        addiu(ctx, A0, ZERO, 2);                    // 8002CCEC
        nop(ctx);                                   // 8002CCF0
        const bool t = bne(ctx, V0, ZERO);          // 8002CCF4
        nop(ctx);                                   // 8002CCF8
        PSX_BRANCH(t, 8002CD04, 0x8002CCFCu);
    }
PSX_LABEL(8002CCFC):
    PSX_BLOCK(8002CCFC, 2);
    jal(ctx, 0x8002CCFCu);                          // 8002CCFC channel 2's routine removed
    move(ctx, A1, ZERO);                            // 8002CD00
    PSX_CALL(0x80029308u);
PSX_LABEL(8002CD04):
    PSX_BLOCK(8002CD04, 8);
    lui(ctx, V1, 0x8007);                           // 8002CD04
    lw(ctx, V1, V1, 0x43A8);                        // 8002CD08 gp1_port
    lui(ctx, A2, 0x0400);                           // 8002CD0C bit 26
    nop(ctx);                                       // 8002CD10
    nop(ctx);                                       // 8002CD14
    nop(ctx);                                       // 8002CD18
    nop(ctx);                                       // 8002CD1C
    nop(ctx);                                       // 8002CD20
    PSX_FALLTHROUGH_GAME(8002CD24);
}

// GPUSTAT poll: the load.
PSX_GAME_ROUTINE(8002CD24, 0x4) {
    PSX_GAME_ENTRY(8002CD24) {
        PSX_RESUME_DEFAULT(8002CD24);
    }
    PSX_BLOCK(8002CD24, 1);
    lw(ctx, V0, V1, 0);                             // 8002CD24 GPUSTAT
    PSX_FALLTHROUGH_GAME(8002CD28);
}

// GPUSTAT poll: back to the load while bit 26 is clear.
PSX_GAME_ROUTINE(8002CD28, 0x10) {
    PSX_GAME_ENTRY(8002CD28) {
        PSX_RESUME_DEFAULT(8002CD28);
    }
    PSX_BLOCK(8002CD28, 4);
    {
        nop(ctx);                                   // 8002CD28
        and_(ctx, V0, V0, A2);                      // 8002CD2C
        const bool t = beq(ctx, V0, ZERO);          // 8002CD30
        nop(ctx);                                   // 8002CD34
        PSX_BRANCH_OUT(t, 0x8002CD24u, 0x8002CD38u);
    }
    ctx->pc = 0x8002CD38u;
    PSX_LEAVE();
}

// The oldest request run; queue_read advanced unless a time-out inside the
// request emptied the queue (then it stays as the recovery left it); on to
// the loop head while requests wait and channel 2 is idle, else the tail.
PSX_GAME_ROUTINE(8002CD38, 0xC8) {
    PSX_GAME_ENTRY(8002CD38) {
        PSX_RESUME_AT(8002CDA8);
        PSX_RESUME_AT(8002CDE0);
        PSX_RESUME_DEFAULT(8002CD38);
    }
    PSX_BLOCK(8002CD38, 28);
    {
        lui(ctx, V1, 0x8007);                       // 8002CD38
        lw(ctx, V0, V1, 0x43CC);                    // 8002CD3C queue_read
        nop(ctx);                                   // 8002CD40
        sll(ctx, A0, V0, 5);                        // 8002CD44
        sll(ctx, V0, V0, 6);                        // 8002CD48
        addu(ctx, V0, V0, A0);                      // 8002CD4C
        lui(ctx, A0, 0x800A);                       // 8002CD50
        addiu(ctx, A0, A0, -0x6EC8);                // 8002CD54
        addu(ctx, V0, A0, V0);                      // 8002CD58 the entry
        lw(ctx, T0, V0, 0);                         // 8002CD5C routine
        lw(ctx, A0, V0, 4);                         // 8002CD60 params
        lw(ctx, A1, V0, 8);                         // 8002CD64 arg
        nop(ctx);                                   // 8002CD68
        nop(ctx);                                   // 8002CD6C
        nop(ctx);                                   // 8002CD70
        nop(ctx);                                   // 8002CD74
        nop(ctx);                                   // 8002CD78
        nop(ctx);                                   // 8002CD7C
        nop(ctx);                                   // 8002CD80
        nop(ctx);                                   // 8002CD84
        nop(ctx);                                   // 8002CD88
        nop(ctx);                                   // 8002CD8C
        nop(ctx);                                   // 8002CD90
        nop(ctx);                                   // 8002CD94
        nop(ctx);                                   // 8002CD98
        nop(ctx);                                   // 8002CD9C
        const u32 t = jalr(ctx, 0x8002CDA0u, RA, T0);  // 8002CDA0
        nop(ctx);                                   // 8002CDA4
        PSX_CALL(t);
    }
PSX_LABEL(8002CDA8):
    PSX_BLOCK(8002CDA8, 14);
    {
        lui(ctx, V1, 0x8007);                       // 8002CDA8
        lw(ctx, V0, V1, 0x43CC);                    // 8002CDAC queue_read
        lw(ctx, A0, V1, 0x43C8);                    // 8002CDB0 queue_write
        nop(ctx);                                   // 8002CDB4
        xor_(ctx, A1, V0, A0);                      // 8002CDB8
        sltiu(ctx, A1, A1, 1);                      // 8002CDBC emptied by a time-out
        addiu(ctx, V0, V0, 1);                      // 8002CDC0
        subu(ctx, V0, V0, A1);                      // 8002CDC4 then not advanced
        andi(ctx, V0, V0, 63);                      // 8002CDC8
        sw(ctx, 0x8002CDCCu, V0, V1, 0x43CC);       // 8002CDCC
        nop(ctx);                                   // 8002CDD0
        nop(ctx);                                   // 8002CDD4
        const bool t = beq(ctx, V0, A0);            // 8002CDD8 empty: the tail
        nop(ctx);                                   // 8002CDDC
        PSX_BRANCH_OUT(t, 0x8002CE00u, 0x8002CDE0u);
    }
PSX_LABEL(8002CDE0):
    PSX_BLOCK(8002CDE0, 8);
    {
        lw(ctx, V0, V1, 0x43B4);                    // 8002CDE0 dma2_chcr
        nop(ctx);                                   // 8002CDE4
        lw(ctx, V0, V0, 0);                         // 8002CDE8
        lui(ctx, A0, 0x0100);                       // 8002CDEC
        and_(ctx, V0, V0, A0);                      // 8002CDF0
        nop(ctx);                                   // 8002CDF4
        const bool t = beq(ctx, V0, ZERO);          // 8002CDF8 idle: the next request
        nop(ctx);                                   // 8002CDFC
        PSX_BRANCH_OUT(t, 0x8002CCC8u, 0x8002CE00u);
    }
    ctx->pc = 0x8002CE00u;
    PSX_LEAVE();
}

// Tail: the mask restored; drained with channel 2 idle and a sync pending:
// sync_pending = 0 and the draw-sync callback called; v0 = still waiting.
PSX_GAME_ROUTINE(8002CE00, 0x9C) {
    PSX_GAME_ENTRY(8002CE00) {
        PSX_RESUME_AT(8002CE10);
        PSX_RESUME_AT(8002CE2C);
        PSX_RESUME_AT(8002CE4C);
        PSX_RESUME_AT(8002CE64);
        PSX_RESUME_AT(8002CE74);
        PSX_RESUME_AT(8002CE80);
        PSX_RESUME_DEFAULT(8002CE00);
    }
    PSX_BLOCK(8002CE00, 4);
    lui(ctx, V1, 0x8007);                           // 8002CE00
    lw(ctx, A0, V1, 0x43D4);                        // 8002CE04 irq_mask_advance
    jal(ctx, 0x8002CE08u);                          // 8002CE08 the mask restored
    nop(ctx);                                       // 8002CE0C
    PSX_CALL(0x80029424u);
PSX_LABEL(8002CE10):
    PSX_BLOCK(8002CE10, 7);
    {
        lui(ctx, V1, 0x8007);                       // 8002CE10
        lw(ctx, V0, V1, 0x43C8);                    // 8002CE14
        lw(ctx, A0, V1, 0x43CC);                    // 8002CE18
        nop(ctx);                                   // 8002CE1C
        nop(ctx);                                   // 8002CE20
        const bool t = bne(ctx, V0, A0);            // 8002CE24 requests wait
        nop(ctx);                                   // 8002CE28
        PSX_BRANCH(t, 8002CE80, 0x8002CE2Cu);
    }
PSX_LABEL(8002CE2C):
    PSX_BLOCK(8002CE2C, 8);
    {
        lw(ctx, V0, V1, 0x43B4);                    // 8002CE2C dma2_chcr
        nop(ctx);                                   // 8002CE30
        lw(ctx, V0, V0, 0);                         // 8002CE34
        lui(ctx, A0, 0x0100);                       // 8002CE38
        and_(ctx, V0, V0, A0);                      // 8002CE3C
        nop(ctx);                                   // 8002CE40
        const bool t = bne(ctx, V0, ZERO);          // 8002CE44 busy
        nop(ctx);                                   // 8002CE48
        PSX_BRANCH(t, 8002CE80, 0x8002CE4Cu);
    }
PSX_LABEL(8002CE4C):
    PSX_BLOCK(8002CE4C, 6);
    {
        lw(ctx, V0, V1, 0x42A8);                    // 8002CE4C sync_pending
        nop(ctx);                                   // 8002CE50
        nop(ctx);                                   // 8002CE54
        nop(ctx);                                   // 8002CE58
        const bool t = beq(ctx, V0, ZERO);          // 8002CE5C
        nop(ctx);                                   // 8002CE60
        PSX_BRANCH(t, 8002CE80, 0x8002CE64u);
    }
PSX_LABEL(8002CE64):
    PSX_BLOCK(8002CE64, 4);
    {
        lw(ctx, A0, V1, 0x42AC);                    // 8002CE64 sync_callback
        nop(ctx);                                   // 8002CE68
        const bool t = beq(ctx, A0, ZERO);          // 8002CE6C
        nop(ctx);                                   // 8002CE70
        PSX_BRANCH(t, 8002CE80, 0x8002CE74u);
    }
PSX_LABEL(8002CE74):
    PSX_BLOCK(8002CE74, 3);
    {
        sw(ctx, 0x8002CE74u, ZERO, V1, 0x42A8);     // 8002CE74 sync_pending = 0
        const u32 t = jalr(ctx, 0x8002CE78u, RA, A0);  // 8002CE78 the draw-sync callback
        nop(ctx);                                   // 8002CE7C
        PSX_CALL(t);
    }
PSX_LABEL(8002CE80):
    PSX_BLOCK(8002CE80, 7);
    lui(ctx, V1, 0x8007);                           // 8002CE80
    lw(ctx, V0, V1, 0x43C8);                        // 8002CE84
    lw(ctx, A0, V1, 0x43CC);                        // 8002CE88
    nop(ctx);                                       // 8002CE8C
    subu(ctx, V0, V0, A0);                          // 8002CE90
    andi(ctx, V0, V0, 63);                          // 8002CE94
    nop(ctx);                                       // 8002CE98
    PSX_FALLTHROUGH_GAME(8002CE9C);
}

// The step's epilogue.
PSX_GAME_ROUTINE(8002CE9C, 0x14) {
    PSX_GAME_ENTRY(8002CE9C) {
        PSX_RESUME_DEFAULT(8002CE9C);
    }
    PSX_BLOCK(8002CE9C, 5);
    lw(ctx, RA, SP, 24);                            // 8002CE9C
    lw(ctx, S1, SP, 20);                            // 8002CEA0
    lw(ctx, S0, SP, 16);                            // 8002CEA4
    const u32 t = jr(ctx, RA);                      // 8002CEA8
    addiu(ctx, SP, SP, 32);                         // 8002CEAC
    PSX_JUMP_TO(t);
}

// Sync: a0 = 0 waits (time-out checked) for the queue to drain, then for
// channel 2 idle and GPUSTAT bit 26: 0, or -1; any other mode steps the
// queue once when requests wait and returns their count, or 1 while the
// GPU or channel 2 is busy with none waiting.
PSX_GAME_ROUTINE(8002CFEC, 0x13C) {
    PSX_GAME_ENTRY(8002CFEC) {
        PSX_RESUME_AT(8002CFFC);
        PSX_RESUME_AT(8002D004);
        PSX_RESUME_AT(8002D00C);
        PSX_RESUME_AT(8002D014);
        PSX_RESUME_AT(8002D01C);
        PSX_RESUME_AT(8002D024);
        PSX_RESUME_AT(8002D040);
        PSX_RESUME_AT(8002D048);
        PSX_RESUME_AT(8002D050);
        PSX_RESUME_AT(8002D058);
        PSX_RESUME_AT(8002D078);
        PSX_RESUME_AT(8002D098);
        PSX_RESUME_AT(8002D0A0);
        PSX_RESUME_AT(8002D0C4);
        PSX_RESUME_AT(8002D0CC);
        PSX_RESUME_AT(8002D0EC);
        PSX_RESUME_AT(8002D10C);
        PSX_RESUME_AT(8002D114);
        PSX_RESUME_AT(8002D118);
        PSX_RESUME_DEFAULT(8002CFEC);
    }
    PSX_BLOCK(8002CFEC, 4);
    {
        addiu(ctx, SP, SP, -24);                    // 8002CFEC
        sw(ctx, 0x8002CFF0u, S0, SP, 16);           // 8002CFF0
        const bool t = bne(ctx, A0, ZERO);          // 8002CFF4 poll
        sw(ctx, 0x8002CFF8u, RA, SP, 20);           // 8002CFF8
        PSX_BRANCH(t, 8002D0A0, 0x8002CFFCu);
    }
PSX_LABEL(8002CFFC):
    PSX_BLOCK(8002CFFC, 2);
    jal(ctx, 0x8002CFFCu);                          // 8002CFFC arm the time-out
    nop(ctx);                                       // 8002D000
    PSX_CALL(0x8002D128u);
PSX_LABEL(8002D004):
    PSX_BLOCK(8002D004, 2);
    j(ctx);                                         // 8002D004
    nop(ctx);                                       // 8002D008
    PSX_GOTO(8002D024);
PSX_LABEL(8002D00C):
    PSX_BLOCK(8002D00C, 2);
    jal(ctx, 0x8002D00Cu);                          // 8002D00C the queue step
    nop(ctx);                                       // 8002D010
    PSX_CALL(0x8002CC50u);
PSX_LABEL(8002D014):
    PSX_BLOCK(8002D014, 2);
    jal(ctx, 0x8002D014u);                          // 8002D014 check the time-out
    nop(ctx);                                       // 8002D018
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002D01C):
    PSX_BLOCK(8002D01C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002D01C timed out
        addiu(ctx, V0, ZERO, -1);                   // 8002D020
        PSX_BRANCH(t, 8002D118, 0x8002D024u);
    }
PSX_LABEL(8002D024):
    PSX_BLOCK(8002D024, 7);
    {
        lui(ctx, V1, 0x8007);                       // 8002D024
        lw(ctx, V0, V1, 0x43C8);                    // 8002D028
        lw(ctx, A0, V1, 0x43CC);                    // 8002D02C
        nop(ctx);                                   // 8002D030
        nop(ctx);                                   // 8002D034
        const bool t = bne(ctx, V0, A0);            // 8002D038 requests wait
        nop(ctx);                                   // 8002D03C
        PSX_BRANCH(t, 8002D00C, 0x8002D040u);
    }
PSX_LABEL(8002D040):
    PSX_BLOCK(8002D040, 2);
    j(ctx);                                         // 8002D040
    nop(ctx);                                       // 8002D044
    PSX_GOTO(8002D058);
PSX_LABEL(8002D048):
    PSX_BLOCK(8002D048, 2);
    jal(ctx, 0x8002D048u);                          // 8002D048 check the time-out
    nop(ctx);                                       // 8002D04C
    PSX_CALL(0x8002D15Cu);
PSX_LABEL(8002D050):
    PSX_BLOCK(8002D050, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002D050 timed out
        addiu(ctx, V0, ZERO, -1);                   // 8002D054
        PSX_BRANCH(t, 8002D118, 0x8002D058u);
    }
PSX_LABEL(8002D058):
    PSX_BLOCK(8002D058, 8);
    {
        lui(ctx, V1, 0x8007);                       // 8002D058
        lw(ctx, V0, V1, 0x43B4);                    // 8002D05C dma2_chcr
        nop(ctx);                                   // 8002D060
        lw(ctx, V0, V0, 0);                         // 8002D064
        lui(ctx, A0, 0x0100);                       // 8002D068
        and_(ctx, V0, V0, A0);                      // 8002D06C
        const bool t = bne(ctx, V0, ZERO);          // 8002D070 channel 2 busy
        nop(ctx);                                   // 8002D074
        PSX_BRANCH(t, 8002D048, 0x8002D078u);
    }
PSX_LABEL(8002D078):
    PSX_BLOCK(8002D078, 8);
    {
        lw(ctx, V0, V1, 0x43A8);                    // 8002D078 gp1_port
        nop(ctx);                                   // 8002D07C
        lw(ctx, V0, V0, 0);                         // 8002D080 GPUSTAT
        lui(ctx, A0, 0x0400);                       // 8002D084
        and_(ctx, V0, V0, A0);                      // 8002D088
        nop(ctx);                                   // 8002D08C
        const bool t = beq(ctx, V0, ZERO);          // 8002D090 not ready
        nop(ctx);                                   // 8002D094
        PSX_BRANCH(t, 8002D048, 0x8002D098u);
    }
PSX_LABEL(8002D098):
    PSX_BLOCK(8002D098, 2);
    j(ctx);                                         // 8002D098
    move(ctx, V0, ZERO);                            // 8002D09C done
    PSX_GOTO(8002D118);
PSX_LABEL(8002D0A0):
    PSX_BLOCK(8002D0A0, 9);
    {
        lui(ctx, V1, 0x8007);                       // 8002D0A0
        lw(ctx, V0, V1, 0x43C8);                    // 8002D0A4
        lw(ctx, A0, V1, 0x43CC);                    // 8002D0A8
        nop(ctx);                                   // 8002D0AC
        subu(ctx, V0, V0, A0);                      // 8002D0B0
        andi(ctx, S0, V0, 63);                      // 8002D0B4 n, before the step
        nop(ctx);                                   // 8002D0B8
        const bool t = beq(ctx, S0, ZERO);          // 8002D0BC
        nop(ctx);                                   // 8002D0C0
        PSX_BRANCH(t, 8002D0CC, 0x8002D0C4u);
    }
PSX_LABEL(8002D0C4):
    PSX_BLOCK(8002D0C4, 2);
    jal(ctx, 0x8002D0C4u);                          // 8002D0C4 the queue step
    nop(ctx);                                       // 8002D0C8
    PSX_CALL(0x8002CC50u);
PSX_LABEL(8002D0CC):
    PSX_BLOCK(8002D0CC, 8);
    {
        lui(ctx, V1, 0x8007);                       // 8002D0CC
        lw(ctx, V0, V1, 0x43B4);                    // 8002D0D0
        nop(ctx);                                   // 8002D0D4
        lw(ctx, V0, V0, 0);                         // 8002D0D8
        lui(ctx, A0, 0x0100);                       // 8002D0DC
        and_(ctx, V0, V0, A0);                      // 8002D0E0
        const bool t = bne(ctx, V0, ZERO);          // 8002D0E4 busy
        nop(ctx);                                   // 8002D0E8
        PSX_BRANCH(t, 8002D10C, 0x8002D0ECu);
    }
PSX_LABEL(8002D0EC):
    PSX_BLOCK(8002D0EC, 8);
    {
        lw(ctx, V0, V1, 0x43A8);                    // 8002D0EC
        nop(ctx);                                   // 8002D0F0
        lw(ctx, V0, V0, 0);                         // 8002D0F4 GPUSTAT
        lui(ctx, A0, 0x0400);                       // 8002D0F8
        and_(ctx, V0, V0, A0);                      // 8002D0FC
        nop(ctx);                                   // 8002D100
        const bool t = bne(ctx, V0, ZERO);          // 8002D104 ready: n
        move(ctx, V0, S0);                          // 8002D108
        PSX_BRANCH(t, 8002D118, 0x8002D10Cu);
    }
PSX_LABEL(8002D10C):
    PSX_BLOCK(8002D10C, 2);
    {
        const bool t = bne(ctx, S0, ZERO);          // 8002D10C
        move(ctx, V0, S0);                          // 8002D110
        PSX_BRANCH(t, 8002D118, 0x8002D114u);
    }
PSX_LABEL(8002D114):
    PSX_BLOCK(8002D114, 1);
    addiu(ctx, V0, ZERO, 1);                        // 8002D114
PSX_LABEL(8002D118):
    PSX_BLOCK(8002D118, 4);
    lw(ctx, RA, SP, 20);                            // 8002D118
    lw(ctx, S0, SP, 16);                            // 8002D11C
    const u32 t = jr(ctx, RA);                      // 8002D120
    addiu(ctx, SP, SP, 24);                         // 8002D124
    PSX_JUMP_TO(t);
}
