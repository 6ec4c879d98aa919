// SPU-memory release and the allocation table's compaction: merge released
// blocks that touch, drop empty records, sort by address, move the tail right
// behind the last live record and fold released blocks below it into the tail.
// Without a table (never initialised) nothing is written; the walk over vacant
// records ends after capacity + 1 records; records of size 0 below the tail
// become vacant, the tail itself never does.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// Compaction: no arguments; a3 = the table, a2 = t, t6 = the end of the
// capacity + 1 records, a0 = record i, t4 = i.
PSX_GAME_ROUTINE(800349A8, 0x38) {
    PSX_GAME_ENTRY(800349A8) {
        PSX_RESUME_AT(800349BC);
        PSX_RESUME_DEFAULT(800349A8);
    }
    PSX_BLOCK(800349A8, 5);
    lui(ctx, V1, hi(kAllocTable));                  // 800349A8
    lw(ctx, A3, V1, lo(kAllocTable));               // 800349AC
    lw(ctx, A2, V1, lo(kAllocWork));                // 800349B0 t
    {
        const bool t = beq(ctx, A3, ZERO);          // 800349B4 no table: nothing to tidy
        lw(ctx, T6, V1, lo(kAllocCount));           // 800349B8
        PSX_BRANCH_OUT(t, 0x80034CA0u, 0x800349BCu);
    }
PSX_LABEL(800349BC):
    PSX_BLOCK(800349BC, 9);
    addiu(ctx, T6, T6, 1);                          // 800349BC
    sll(ctx, T6, T6, 3);                            // 800349C0
    addu(ctx, T6, A3, T6);                          // 800349C4 end of capacity + 1 records
    lui(ctx, T0, 0x8000);                           // 800349C8 free
    lui(ctx, T1, 0x2FFF);                           // 800349CC
    ori(ctx, T1, T1, 0xFFFF);                       // 800349D0 vacant
    move(ctx, A0, A3);                              // 800349D4 record 0
    {
        const bool t = bltz(ctx, A2);               // 800349D8 no tail index: every pass is empty
        move(ctx, T4, ZERO);                        // 800349DC
        PSX_BRANCH_OUT(t, 0x80034A84u, 0x800349E0u);
    }
    PSX_FALLTHROUGH_GAME(800349E0);
}

// Merge: is record i free?
PSX_GAME_ROUTINE(800349E0, 0x1C) {
    PSX_GAME_ENTRY(800349E0) {
        PSX_RESUME_AT(800349F4);
        PSX_RESUME_DEFAULT(800349E0);
    }
    PSX_BLOCK(800349E0, 5);
    lw(ctx, V0, A0, 0);                             // 800349E0
    nop(ctx);                                       // 800349E4
    and_(ctx, V1, V0, T0);                          // 800349E8
    {
        const bool t = beq(ctx, V1, ZERO);          // 800349EC in use or the tail: next i
        nop(ctx);                                   // 800349F0
        PSX_BRANCH_OUT(t, 0x80034A64u, 0x800349F4u);
    }
PSX_LABEL(800349F4):
    PSX_BLOCK(800349F4, 2);
    addiu(ctx, V1, A0, 8);                          // 800349F4 record j = i + 1
    nop(ctx);                                       // 800349F8
    PSX_FALLTHROUGH_GAME(800349FC);
}

PSX_GAME_ROUTINE(800349FC, 0x4) {
    PSX_GAME_ENTRY(800349FC) { PSX_RESUME_DEFAULT(800349FC); }
    PSX_BLOCK(800349FC, 1);
    lw(ctx, V0, V1, 0);                             // 800349FC record j's flags and address
    PSX_FALLTHROUGH_GAME(80034A00);
}

// Over vacant records, at most to the end of the capacity + 1 records.
PSX_GAME_ROUTINE(80034A00, 0x14) {
    PSX_GAME_ENTRY(80034A00) {
        PSX_RESUME_AT(80034A0C);
        PSX_RESUME_DEFAULT(80034A00);
    }
    PSX_BLOCK(80034A00, 3);
    sltu(ctx, A1, V1, T6);                          // 80034A00
    {
        const bool t = beq(ctx, A1, ZERO);          // 80034A04 past the table: i moves on
        nop(ctx);                                   // 80034A08
        PSX_BRANCH_OUT(t, 0x80034A64u, 0x80034A0Cu);
    }
PSX_LABEL(80034A0C):
    PSX_BLOCK(80034A0C, 2);
    {
        const bool t = beq(ctx, V0, T1);            // 80034A0C vacant: on to the next
        addiu(ctx, V1, V1, 8);                      // 80034A10
        PSX_BRANCH_OUT(t, 0x800349FCu, 0x80034A14u);
    }
    PSX_FALLTHROUGH_GAME(80034A14);
}

// The delay slot above as its own entry: next record, on to the load.
PSX_GAME_ROUTINE(80034A10, 0x4) {
    PSX_GAME_ENTRY(80034A10) { PSX_RESUME_DEFAULT(80034A10); }
    PSX_BLOCK(80034A10, 1);
    addiu(ctx, V1, V1, 8);                          // 80034A10
    PSX_FALLTHROUGH_GAME(80034A14);
}

PSX_GAME_ROUTINE(80034A14, 0xC) {
    PSX_GAME_ENTRY(80034A14) { PSX_RESUME_DEFAULT(80034A14); }
    PSX_BLOCK(80034A14, 3);
    lw(ctx, V0, V1, -8);                            // 80034A14 record j
    lw(ctx, A1, V1, -4);                            // 80034A18 its size
    nop(ctx);                                       // 80034A1C
    PSX_FALLTHROUGH_GAME(80034A20);
}

PSX_GAME_ROUTINE(80034A20, 0x10) {
    PSX_GAME_ENTRY(80034A20) { PSX_RESUME_DEFAULT(80034A20); }
    PSX_BLOCK(80034A20, 4);
    and_(ctx, T2, V0, T0);                          // 80034A20
    lw(ctx, T3, A0, 0);                             // 80034A24 record i
    {
        const bool t = beq(ctx, T2, ZERO);          // 80034A28 j not free: i moves on
        nop(ctx);                                   // 80034A2C
        PSX_BRANCH_OUT(t, 0x80034A64u, 0x80034A30u);
    }
    PSX_FALLTHROUGH_GAME(80034A30);
}

// Both free: record j starts where record i ends (the free flags cancel in
// the comparison) - j becomes vacant, i grows and is looked at again.
PSX_GAME_ROUTINE(80034A30, 0x34) {
    PSX_GAME_ENTRY(80034A30) {
        PSX_RESUME_AT(80034A48);
        PSX_RESUME_DEFAULT(80034A30);
    }
    PSX_BLOCK(80034A30, 6);
    lw(ctx, T5, A0, 4);                             // 80034A30 size i
    nop(ctx);                                       // 80034A34
    addu(ctx, T2, T3, T5);                          // 80034A38 end of i
    nop(ctx);                                       // 80034A3C
    {
        const bool t = bne(ctx, T2, V0);            // 80034A40 not touching
        nop(ctx);                                   // 80034A44
        PSX_BRANCH_OUT(t, 0x80034A64u, 0x80034A48u);
    }
PSX_LABEL(80034A48):
    PSX_BLOCK(80034A48, 5);
    sw(ctx, 0x80034A48u, T1, V1, -8);               // 80034A48 j vacant
    addu(ctx, T5, T5, A1);                          // 80034A4C
    sw(ctx, 0x80034A50u, T5, A0, 4);                // 80034A50 i takes j's bytes
    j(ctx);                                         // 80034A54 the same i again
    nop(ctx);                                       // 80034A58
    PSX_JUMP_TO(0x800349E0u);
}

PSX_GAME_ROUTINE(80034A64, 0x8) {
    PSX_GAME_ENTRY(80034A64) { PSX_RESUME_DEFAULT(80034A64); }
    PSX_BLOCK(80034A64, 2);
    addiu(ctx, T4, T4, 1);                          // 80034A64 next i
    addiu(ctx, A0, A0, 8);                          // 80034A68
    PSX_FALLTHROUGH_GAME(80034A6C);
}

PSX_GAME_ROUTINE(80034A6C, 0x18) {
    PSX_GAME_ENTRY(80034A6C) {
        PSX_RESUME_AT(80034A78);
        PSX_RESUME_DEFAULT(80034A6C);
    }
    PSX_BLOCK(80034A6C, 3);
    slt(ctx, T2, A2, T4);                           // 80034A6C i > t as read at the start
    {
        const bool t = beq(ctx, T2, ZERO);          // 80034A70
        nop(ctx);                                   // 80034A74
        PSX_BRANCH_OUT(t, 0x800349E0u, 0x80034A78u);
    }
PSX_LABEL(80034A78):
    PSX_BLOCK(80034A78, 3);
    lui(ctx, V1, hi(kAllocTable));                  // 80034A78
    lw(ctx, A2, V1, lo(kAllocWork));                // 80034A7C t again
    nop(ctx);                                       // 80034A80
    PSX_FALLTHROUGH_GAME(80034A84);
}

// Records of size 0 below the tail become vacant.
PSX_GAME_ROUTINE(80034A84, 0x20) {
    PSX_GAME_ENTRY(80034A84) {
        PSX_RESUME_AT(80034A8C);
        PSX_RESUME_DEFAULT(80034A84);
    }
    PSX_BLOCK(80034A84, 2);
    {
        const bool t = bltz(ctx, A2);               // 80034A84
        move(ctx, A0, A3);                          // 80034A88
        PSX_BRANCH_OUT(t, 0x80034AC8u, 0x80034A8Cu);
    }
PSX_LABEL(80034A8C):
    PSX_BLOCK(80034A8C, 6);
    sll(ctx, T2, A2, 3);                            // 80034A8C
    addu(ctx, T2, A3, T2);                          // 80034A90 record t: the pass stops below it
    lui(ctx, T1, 0x2FFF);                           // 80034A94
    ori(ctx, T1, T1, 0xFFFF);                       // 80034A98
    j(ctx);                                         // 80034A9C the loop test first
    nop(ctx);                                       // 80034AA0
    PSX_JUMP_TO(0x80034AC0u);
}

PSX_GAME_ROUTINE(80034AA4, 0x1C) {
    PSX_GAME_ENTRY(80034AA4) {
        PSX_RESUME_AT(80034AB4);
        PSX_RESUME_AT(80034AB8);
        PSX_RESUME_DEFAULT(80034AA4);
    }
    PSX_BLOCK(80034AA4, 4);
    lw(ctx, V0, A0, 4);                             // 80034AA4 size
    nop(ctx);                                       // 80034AA8
    {
        const bool t = bne(ctx, V0, ZERO);          // 80034AAC
        nop(ctx);                                   // 80034AB0
        PSX_BRANCH(t, 80034AB8, 0x80034AB4u);
    }
PSX_LABEL(80034AB4):
    PSX_BLOCK(80034AB4, 1);
    sw(ctx, 0x80034AB4u, T1, A0, 0);                // 80034AB4 empty: vacant
PSX_LABEL(80034AB8):
    PSX_BLOCK(80034AB8, 2);
    addiu(ctx, A0, A0, 8);                          // 80034AB8
    nop(ctx);                                       // 80034ABC
    PSX_FALLTHROUGH_GAME(80034AC0);
}

PSX_GAME_ROUTINE(80034AC0, 0x8) {
    PSX_GAME_ENTRY(80034AC0) { PSX_RESUME_DEFAULT(80034AC0); }
    PSX_BLOCK(80034AC0, 2);
    {
        const bool t = bne(ctx, A0, T2);            // 80034AC0
        nop(ctx);                                   // 80034AC4
        PSX_BRANCH_OUT(t, 0x80034AA4u, 0x80034AC8u);
    }
    PSX_FALLTHROUGH_GAME(80034AC8);
}

// Sort by address.
PSX_GAME_ROUTINE(80034AC8, 0x8) {
    PSX_GAME_ENTRY(80034AC8) { PSX_RESUME_DEFAULT(80034AC8); }
    PSX_BLOCK(80034AC8, 2);
    lui(ctx, V1, hi(kAllocTable));                  // 80034AC8
    lw(ctx, A2, V1, lo(kAllocWork));                // 80034ACC t
    PSX_FALLTHROUGH_GAME(80034AD0);
}

PSX_GAME_ROUTINE(80034AD0, 0x10) {
    PSX_GAME_ENTRY(80034AD0) {
        PSX_RESUME_AT(80034ADC);
        PSX_RESUME_DEFAULT(80034AD0);
    }
    PSX_BLOCK(80034AD0, 3);
    nop(ctx);                                       // 80034AD0
    {
        const bool t = bltz(ctx, A2);               // 80034AD4
        nop(ctx);                                   // 80034AD8
        PSX_BRANCH_OUT(t, 0x80034B94u, 0x80034ADCu);
    }
PSX_LABEL(80034ADC):
    PSX_BLOCK(80034ADC, 1);
    move(ctx, A0, A3);                              // 80034ADC record i
    PSX_FALLTHROUGH_GAME(80034AE0);
}

PSX_GAME_ROUTINE(80034AE0, 0x10) {
    PSX_GAME_ENTRY(80034AE0) { PSX_RESUME_DEFAULT(80034AE0); }
    PSX_BLOCK(80034AE0, 4);
    lui(ctx, T2, 0x4000);                           // 80034AE0 tail
    lui(ctx, T3, 0x0FFF);                           // 80034AE4
    ori(ctx, T3, T3, 0xFFFF);                       // 80034AE8 address mask
    move(ctx, T4, ZERO);                            // 80034AEC i
    PSX_FALLTHROUGH_GAME(80034AF0);
}

// For i up to t (read after each i), j from i + 1 up to t (read once per i):
// a record j below record i changes places with it; a tail ends both walks.
PSX_GAME_ROUTINE(80034AF0, 0xA4) {
    PSX_GAME_ENTRY(80034AF0) {
        PSX_RESUME_AT(80034AF4);
        PSX_RESUME_AT(80034B08);
        PSX_RESUME_AT(80034B18);
        PSX_RESUME_AT(80034B28);
        PSX_RESUME_AT(80034B3C);
        PSX_RESUME_AT(80034B54);
        PSX_RESUME_AT(80034B6C);
        PSX_RESUME_AT(80034B7C);
        PSX_RESUME_DEFAULT(80034AF0);
    }
    PSX_BLOCK(80034AF0, 1);
    lui(ctx, V1, hi(kAllocTable));                  // 80034AF0
PSX_LABEL(80034AF4):
    PSX_BLOCK(80034AF4, 5);
    lw(ctx, V0, A0, 0);                             // 80034AF4 record i
    nop(ctx);                                       // 80034AF8
    and_(ctx, T5, V0, T2);                          // 80034AFC
    {
        const bool t = bne(ctx, T5, ZERO);          // 80034B00 the tail: sorted
        addiu(ctx, A1, T4, 1);                      // 80034B04 j = i + 1
        PSX_BRANCH_OUT(t, 0x80034B94u, 0x80034B08u);
    }
PSX_LABEL(80034B08):
    PSX_BLOCK(80034B08, 4);
    lw(ctx, A2, V1, lo(kAllocWork));                // 80034B08 t, once per i
    sll(ctx, T6, A1, 3);                            // 80034B0C
    addu(ctx, T6, A3, T6);                          // 80034B10 record j
    nop(ctx);                                       // 80034B14
PSX_LABEL(80034B18):
    PSX_BLOCK(80034B18, 4);
    slt(ctx, T5, A2, A1);                           // 80034B18 j > t
    nop(ctx);                                       // 80034B1C
    {
        const bool t = bne(ctx, T5, ZERO);          // 80034B20
        nop(ctx);                                   // 80034B24
        PSX_BRANCH(t, 80034B7C, 0x80034B28u);
    }
PSX_LABEL(80034B28):
    PSX_BLOCK(80034B28, 5);
    lw(ctx, T0, T6, 0);                             // 80034B28 record j
    nop(ctx);                                       // 80034B2C
    and_(ctx, T5, T0, T2);                          // 80034B30
    {
        const bool t = bne(ctx, T5, ZERO);          // 80034B34 the tail ends the inner walk
        nop(ctx);                                   // 80034B38
        PSX_BRANCH(t, 80034B7C, 0x80034B3Cu);
    }
PSX_LABEL(80034B3C):
    PSX_BLOCK(80034B3C, 6);
    lw(ctx, T1, A0, 0);                             // 80034B3C record i
    and_(ctx, T5, T0, T3);                          // 80034B40 address j
    and_(ctx, V0, T1, T3);                          // 80034B44 address i
    sltu(ctx, T5, T5, V0);                          // 80034B48
    {
        const bool t = beq(ctx, T5, ZERO);          // 80034B4C not below: next j
        nop(ctx);                                   // 80034B50
        PSX_BRANCH(t, 80034B6C, 0x80034B54u);
    }
PSX_LABEL(80034B54):
    PSX_BLOCK(80034B54, 6);
    lw(ctx, T5, T6, 4);                             // 80034B54 exchange both words
    lw(ctx, V0, A0, 4);                             // 80034B58
    sw(ctx, 0x80034B5Cu, T0, A0, 0);                // 80034B5C
    sw(ctx, 0x80034B60u, T5, A0, 4);                // 80034B60
    sw(ctx, 0x80034B64u, T1, T6, 0);                // 80034B64
    sw(ctx, 0x80034B68u, V0, T6, 4);                // 80034B68
PSX_LABEL(80034B6C):
    PSX_BLOCK(80034B6C, 3);
    addiu(ctx, A1, A1, 1);                          // 80034B6C next j
    j(ctx);                                         // 80034B70
    addiu(ctx, T6, T6, 8);                          // 80034B74
    PSX_GOTO(80034B18);
PSX_LABEL(80034B7C):
    PSX_BLOCK(80034B7C, 6);
    addiu(ctx, T4, T4, 1);                          // 80034B7C next i
    lw(ctx, A2, V1, lo(kAllocWork));                // 80034B80 t again
    addiu(ctx, A0, A0, 8);                          // 80034B84
    slt(ctx, T5, A2, T4);                           // 80034B88
    {
        const bool t = beq(ctx, T5, ZERO);          // 80034B8C
        nop(ctx);                                   // 80034B90
        PSX_BRANCH(t, 80034AF4, 0x80034B94u);
    }
    PSX_FALLTHROUGH_GAME(80034B94);
}

// Truncate: the tail moves onto the first vacant record.
PSX_GAME_ROUTINE(80034B94, 0xC) {
    PSX_GAME_ENTRY(80034B94) { PSX_RESUME_DEFAULT(80034B94); }
    PSX_BLOCK(80034B94, 3);
    lui(ctx, V1, hi(kAllocTable));                  // 80034B94
    lw(ctx, A2, V1, lo(kAllocWork));                // 80034B98 t
    lui(ctx, T1, 0x2FFF);                           // 80034B9C
    PSX_FALLTHROUGH_GAME(80034BA0);
}

PSX_GAME_ROUTINE(80034BA0, 0x10) {
    PSX_GAME_ENTRY(80034BA0) {
        PSX_RESUME_AT(80034BA8);
        PSX_RESUME_DEFAULT(80034BA0);
    }
    PSX_BLOCK(80034BA0, 2);
    {
        const bool t = bltz(ctx, A2);               // 80034BA0
        move(ctx, T4, ZERO);                        // 80034BA4 i
        PSX_BRANCH_OUT(t, 0x80034C18u, 0x80034BA8u);
    }
PSX_LABEL(80034BA8):
    PSX_BLOCK(80034BA8, 2);
    ori(ctx, T1, T1, 0xFFFF);                       // 80034BA8 vacant
    move(ctx, A0, A3);                              // 80034BAC record i
    PSX_FALLTHROUGH_GAME(80034BB0);
}

// t2 still holds the tail flag from the sort (this pass runs only after it).
PSX_GAME_ROUTINE(80034BB0, 0x68) {
    PSX_GAME_ENTRY(80034BB0) {
        PSX_RESUME_AT(80034BC0);
        PSX_RESUME_AT(80034BD4);
        PSX_RESUME_AT(80034BDC);
        PSX_RESUME_AT(80034C00);
        PSX_RESUME_DEFAULT(80034BB0);
    }
PSX_LABEL(80034BB0):
    PSX_BLOCK(80034BB0, 4);
    lw(ctx, V0, A0, 0);                             // 80034BB0 record i
    sll(ctx, T6, A2, 3);                            // 80034BB4
    {
        const bool t = beq(ctx, V0, T1);            // 80034BB8 the first vacant record
        and_(ctx, T5, V0, T2);                      // 80034BBC
        PSX_BRANCH(t, 80034C00, 0x80034BC0u);
    }
PSX_LABEL(80034BC0):
    PSX_BLOCK(80034BC0, 5);
    lw(ctx, A2, V1, lo(kAllocWork));                // 80034BC0 t again
    addiu(ctx, A0, A0, 8);                          // 80034BC4 next i
    addiu(ctx, T4, T4, 1);                          // 80034BC8
    {
        const bool t = bne(ctx, T5, ZERO);          // 80034BCC the tail: nothing to move
        slt(ctx, T5, A2, T4);                       // 80034BD0 past t
        PSX_BRANCH_OUT(t, 0x80034C18u, 0x80034BD4u);
    }
PSX_LABEL(80034BD4):
    PSX_BLOCK(80034BD4, 2);
    {
        const bool t = beq(ctx, T5, ZERO);          // 80034BD4
        nop(ctx);                                   // 80034BD8
        PSX_BRANCH(t, 80034BB0, 0x80034BDCu);
    }
PSX_LABEL(80034BDC):
    PSX_BLOCK(80034BDC, 2);
    j(ctx);                                         // 80034BDC no vacant record up to t
    nop(ctx);                                       // 80034BE0
    PSX_JUMP_TO(0x80034C18u);
    // 0x80034BE4-0x80034BFC: seven empty words, never reached.
PSX_LABEL(80034C00):
    PSX_BLOCK(80034C00, 6);
    addu(ctx, T6, A3, T6);                          // 80034C00 record t
    lw(ctx, V0, T6, 0);                             // 80034C04
    lw(ctx, T5, T6, 4);                             // 80034C08
    sw(ctx, 0x80034C0Cu, V0, A0, 0);                // 80034C0C the tail's word 0
    sw(ctx, 0x80034C10u, T4, V1, lo(kAllocWork));   // 80034C10 t = i
    sw(ctx, 0x80034C14u, T5, A0, 4);                // 80034C14 its size
    PSX_FALLTHROUGH_GAME(80034C18);
}

// Fold: free records just below the tail become the tail, from t - 1 down.
PSX_GAME_ROUTINE(80034C18, 0x28) {
    PSX_GAME_ENTRY(80034C18) {
        PSX_RESUME_AT(80034C30);
        PSX_RESUME_DEFAULT(80034C18);
    }
    PSX_BLOCK(80034C18, 6);
    lui(ctx, V1, hi(kAllocTable));                  // 80034C18
    lw(ctx, A2, V1, lo(kAllocWork));                // 80034C1C t
    lw(ctx, A3, V1, lo(kAllocTable));               // 80034C20
    addiu(ctx, T4, A2, -1);                         // 80034C24 i = t - 1
    {
        const bool t = bltz(ctx, T4);               // 80034C28
        sll(ctx, V0, T4, 3);                        // 80034C2C
        PSX_BRANCH_OUT(t, 0x80034CA0u, 0x80034C30u);
    }
PSX_LABEL(80034C30):
    PSX_BLOCK(80034C30, 4);
    lui(ctx, T0, 0x8000);                           // 80034C30 free
    lui(ctx, T2, 0x4000);                           // 80034C34 tail
    sll(ctx, T6, A2, 3);                            // 80034C38
    addu(ctx, T6, A3, T6);                          // 80034C3C the tail record
    PSX_FALLTHROUGH_GAME(80034C40);
}

PSX_GAME_ROUTINE(80034C40, 0x10) {
    PSX_GAME_ENTRY(80034C40) { PSX_RESUME_DEFAULT(80034C40); }
    PSX_BLOCK(80034C40, 4);
    sll(ctx, A0, T4, 3);                            // 80034C40
    addu(ctx, A0, A3, A0);                          // 80034C44 record i
    {
        const bool t = bltz(ctx, T4);               // 80034C48 record 0 was folded
        lui(ctx, T3, 0x0FFF);                       // 80034C4C
        PSX_BRANCH_OUT(t, 0x80034CA0u, 0x80034C50u);
    }
    PSX_FALLTHROUGH_GAME(80034C50);
}

PSX_GAME_ROUTINE(80034C50, 0x50) {
    PSX_GAME_ENTRY(80034C50) {
        PSX_RESUME_AT(80034C64);
        PSX_RESUME_DEFAULT(80034C50);
    }
    PSX_BLOCK(80034C50, 5);
    lw(ctx, T1, A0, 0);                             // 80034C50
    ori(ctx, T3, T3, 0xFFFF);                       // 80034C54 address mask
    and_(ctx, T5, T1, T0);                          // 80034C58
    {
        const bool t = beq(ctx, T5, ZERO);          // 80034C5C not free: done
        move(ctx, V0, A0);                          // 80034C60
        PSX_BRANCH_OUT(t, 0x80034CA0u, 0x80034C64u);
    }
PSX_LABEL(80034C64):
    PSX_BLOCK(80034C64, 12);
    and_(ctx, T1, T1, T3);                          // 80034C64
    or_(ctx, T1, T1, T2);                           // 80034C68
    lw(ctx, T5, A0, 4);                             // 80034C6C
    lw(ctx, A1, T6, 4);                             // 80034C70 the size of the tail it replaces
    sw(ctx, 0x80034C74u, T1, A0, 0);                // 80034C74
    sw(ctx, 0x80034C78u, T4, V1, lo(kAllocWork));   // 80034C78 t = i
    addu(ctx, T5, T5, A1);                          // 80034C7C
    sw(ctx, 0x80034C80u, T5, A0, 4);                // 80034C80
    move(ctx, T6, A0);                              // 80034C84
    addiu(ctx, T4, T4, -1);                         // 80034C88
    j(ctx);                                         // 80034C8C
    move(ctx, V0, T5);                              // 80034C90 the tail's new size
    PSX_JUMP_TO(0x80034C40u);
    // 0x80034C94-0x80034C9C: three empty words, never reached.
}

PSX_GAME_ROUTINE(80034CA0, 0x8) {
    PSX_GAME_ENTRY(80034CA0) { PSX_RESUME_DEFAULT(80034CA0); }
    PSX_BLOCK(80034CA0, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80034CA0
        nop(ctx);                                   // 80034CA4
        PSX_JUMP_TO(t);
    }
}

// Release, a0 = the address the allocation returned: the record in use with
// exactly that word becomes free (the walk ends at the tail or after the
// capacity), then the compaction runs. Without a table nothing is written.
PSX_GAME_ROUTINE(80034CA8, 0x18) {
    PSX_GAME_ENTRY(80034CA8) { PSX_RESUME_DEFAULT(80034CA8); }
    PSX_BLOCK(80034CA8, 6);
    addiu(ctx, SP, SP, -0x18);                      // 80034CA8
    lui(ctx, V1, hi(kAllocTable));                  // 80034CAC
    lw(ctx, A1, V1, lo(kAllocCount));               // 80034CB0 N
    lw(ctx, A2, V1, lo(kAllocTable));               // 80034CB4
    {
        const bool t = blez(ctx, A1);               // 80034CB8
        sw(ctx, 0x80034CBCu, RA, SP, 0x10);         // 80034CBC
        PSX_BRANCH_OUT(t, 0x80034D0Cu, 0x80034CC0u);
    }
    PSX_FALLTHROUGH_GAME(80034CC0);
}

PSX_GAME_ROUTINE(80034CC0, 0x10) {
    PSX_GAME_ENTRY(80034CC0) { PSX_RESUME_DEFAULT(80034CC0); }
    PSX_BLOCK(80034CC0, 4);
    lui(ctx, T0, 0x4000);                           // 80034CC0 tail
    lui(ctx, T1, 0x8000);                           // 80034CC4
    {
        const bool t = beq(ctx, A2, ZERO);          // 80034CC8 no table
        or_(ctx, T1, A0, T1);                       // 80034CCC the released word
        PSX_BRANCH_OUT(t, 0x80034D0Cu, 0x80034CD0u);
    }
    PSX_FALLTHROUGH_GAME(80034CD0);
}

PSX_GAME_ROUTINE(80034CD0, 0x3C) {
    PSX_GAME_ENTRY(80034CD0) {
        PSX_RESUME_AT(80034CDC);
        PSX_RESUME_AT(80034CF0);
        PSX_RESUME_AT(80034CF8);
        PSX_RESUME_AT(80034D00);
        PSX_RESUME_DEFAULT(80034CD0);
    }
PSX_LABEL(80034CD0):
    PSX_BLOCK(80034CD0, 3);
    lw(ctx, V0, A2, 0);                             // 80034CD0 record i
    {
        const bool t = blez(ctx, A1);               // 80034CD4 N records walked
        addiu(ctx, A1, A1, -1);                     // 80034CD8
        PSX_BRANCH(t, 80034D00, 0x80034CDCu);
    }
PSX_LABEL(80034CDC):
    PSX_BLOCK(80034CDC, 5);
    and_(ctx, T2, V0, T0);                          // 80034CDC
    nop(ctx);                                       // 80034CE0
    nop(ctx);                                       // 80034CE4
    {
        const bool t = bne(ctx, T2, ZERO);          // 80034CE8 the tail ends the walk
        nop(ctx);                                   // 80034CEC
        PSX_BRANCH(t, 80034D00, 0x80034CF0u);
    }
PSX_LABEL(80034CF0):
    PSX_BLOCK(80034CF0, 2);
    {
        const bool t = bne(ctx, V0, A0);            // 80034CF0 not this block: next record
        addiu(ctx, A2, A2, 8);                      // 80034CF4
        PSX_BRANCH(t, 80034CD0, 0x80034CF8u);
    }
PSX_LABEL(80034CF8):
    PSX_BLOCK(80034CF8, 2);
    j(ctx);                                         // 80034CF8
    sw(ctx, 0x80034CFCu, T1, A2, -8);               // 80034CFC free
    PSX_JUMP_TO(0x80034D0Cu);
PSX_LABEL(80034D00):
    PSX_BLOCK(80034D00, 3);
    nop(ctx);                                       // 80034D00
    nop(ctx);                                       // 80034D04
    nop(ctx);                                       // 80034D08
    PSX_FALLTHROUGH_GAME(80034D0C);
}

PSX_GAME_ROUTINE(80034D0C, 0x18) {
    PSX_GAME_ENTRY(80034D0C) {
        PSX_RESUME_AT(80034D14);
        PSX_RESUME_DEFAULT(80034D0C);
    }
    PSX_BLOCK(80034D0C, 2);
    jal(ctx, 0x80034D0Cu);                          // 80034D0C
    nop(ctx);                                       // 80034D10
    PSX_CALL(0x800349A8u);
PSX_LABEL(80034D14):
    PSX_BLOCK(80034D14, 4);
    lw(ctx, RA, SP, 0x10);                          // 80034D14
    nop(ctx);                                       // 80034D18
    {
        const u32 t = jr(ctx, RA);                  // 80034D1C
        addiu(ctx, SP, SP, 0x18);                   // 80034D20
        PSX_JUMP_TO(t);
    }
}
