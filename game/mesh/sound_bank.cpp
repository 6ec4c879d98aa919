// The sound bank loader (0x800248C4): the bank file loaded whole, each of its
// 64 entries with a sample uploaded into SPU memory (the slot's old block
// released first), its SPU address kept in the sound address table, one
// vertical blank per upload, and the file released. A failed load (-1)
// returns at once; an entry whose size is below the 48-byte header or whose
// bytes reach past the loaded length is skipped like an empty one.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kSoundTable = 0x8007FAB8u;
constexpr u32 kFnSpuRelease = 0x80034CA8u, kFnUpload = 0x800144B0u;

// t1 := 1 when the entry at s1 (size in t0) holds a sample inside the loaded
// length (the last-load size word): 48 <= size <= length and offset <=
// length - size; else 0. One straight stretch of guest loads into t8/t9.
void entry_usable(CPUState* c) {
    lw(c, T8, S1, 0);                               // the sample's offset
    lui(c, T9, hi_adj(kLdLastSize));
    lw(c, T9, T9, lo16(kLdLastSize));               // the loaded length
    const u32 size = c->gpr[T0], offset = c->gpr[T8], len = c->gpr[T9];
    set(c, T1, size >= 48 && size <= len && offset <= len - size ? 1u : 0u);
    psx_cyc_step(c, bit(T1) | bit(T0) | bit(T8) | bit(T9));
}
}  // namespace

// a0 = the bank's file name, a1 = destination (0: a heap block). Frame 0x28:
// s0 at sp+0x10 (the file), s1 at +0x14 (the entry), s2 at +0x18 (its slot
// of the sound address table), s3 at +0x1C (past the last entry), ra at
// +0x20.
PSX_GAME_ROUTINE(800248C4, 0xB8) {
    PSX_GAME_ENTRY(800248C4) {
        PSX_RESUME_AT(800248E8);
        PSX_RESUME_AT(800248F4);
        PSX_RESUME_AT(80024904);
        PSX_RESUME_AT(80024914);
        PSX_RESUME_AT(80024920);
        PSX_RESUME_AT(80024928);
        PSX_RESUME_AT(80024938);
        PSX_RESUME_AT(80024944);
        PSX_RESUME_AT(80024950);
        PSX_RESUME_AT(80024958);
        PSX_RESUME_DEFAULT(800248C4);
    }
    PSX_BLOCK(800248C4, 9);
    addiu(ctx, SP, SP, -0x28);                      // 800248C4
    sw(ctx, 0x800248C8u, S0, SP, 0x10);             // 800248C8
    sw(ctx, 0x800248CCu, S1, SP, 0x14);             // 800248CC
    sw(ctx, 0x800248D0u, S2, SP, 0x18);             // 800248D0
    sw(ctx, 0x800248D4u, S3, SP, 0x1C);             // 800248D4
    sw(ctx, 0x800248D8u, RA, SP, 0x20);             // 800248D8
    move(ctx, A2, ZERO);                            // 800248DC
    jal(ctx, 0x800248E0u);                          // 800248E0 the whole file
    move(ctx, A3, ZERO);                            // 800248E4
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(800248E8):
    PSX_BLOCK(800248E8, 3);
    addiu(ctx, T0, ZERO, -1);                       // 800248E8
    {
        const bool t = beq(ctx, V0, T0);            // 800248EC the load failed: nothing to do
        move(ctx, S0, V0);                          // 800248F0 the file
        PSX_BRANCH(t, 80024958, 0x800248F4u);
    }
PSX_LABEL(800248F4):
    PSX_BLOCK(800248F4, 4);
    addiu(ctx, S1, V0, 0x1000);                     // 800248F4 entry 0
    lui(ctx, S2, hi_adj(kSoundTable));              // 800248F8
    addiu(ctx, S2, S2, lo16(kSoundTable));          // 800248FC slot 0
    addiu(ctx, S3, V0, 0x1200);                     // 80024900 past entry 63
PSX_LABEL(80024904):
    PSX_BLOCK(80024904, 4);
    lw(ctx, T0, S1, 4);                             // 80024904 sample size
    entry_usable(ctx);                              // 80024908 t1: a sample inside the file
    {
        const bool t = beq(ctx, T1, ZERO);          // 8002490C empty or out of the file: skipped
        lw(ctx, A0, S2, 0);                         // 80024910 the slot's SPU address
        PSX_BRANCH(t, 80024944, 0x80024914u);
    }
PSX_LABEL(80024914):
    PSX_BLOCK(80024914, 3);
    nop(ctx);                                       // 80024914
    {
        const bool t = beq(ctx, A0, ZERO);          // 80024918 nothing held
        nop(ctx);                                   // 8002491C
        PSX_BRANCH(t, 80024928, 0x80024920u);
    }
PSX_LABEL(80024920):
    PSX_BLOCK(80024920, 2);
    jal(ctx, 0x80024920u);                          // 80024920 the old block released
    nop(ctx);                                       // 80024924
    PSX_CALL(kFnSpuRelease);
PSX_LABEL(80024928):
    PSX_BLOCK(80024928, 4);
    lw(ctx, A0, S1, 0);                             // 80024928 offset
    lw(ctx, A1, S1, 4);                             // 8002492C size, read again
    jal(ctx, 0x80024930u);                          // 80024930 the upload: its SPU address or 0
    addu(ctx, A0, S0, A0);                          // 80024934 the sample
    PSX_CALL(kFnUpload);
PSX_LABEL(80024938):
    PSX_BLOCK(80024938, 3);
    sw(ctx, 0x80024938u, V0, S2, 0);                // 80024938 the slot
    jal(ctx, 0x8002493Cu);                          // 8002493C the next vertical blank
    move(ctx, A0, ZERO);                            // 80024940
    PSX_CALL(kLdFnVsync);
PSX_LABEL(80024944):
    PSX_BLOCK(80024944, 3);
    addiu(ctx, S1, S1, 8);                          // 80024944
    {
        const bool t = bne(ctx, S1, S3);            // 80024948
        addiu(ctx, S2, S2, 4);                      // 8002494C
        PSX_BRANCH(t, 80024904, 0x80024950u);
    }
PSX_LABEL(80024950):
    PSX_BLOCK(80024950, 2);
    jal(ctx, 0x80024950u);                          // 80024950 the file released
    move(ctx, A0, S0);                              // 80024954
    PSX_CALL(kLdFnFree);
PSX_LABEL(80024958):
    PSX_BLOCK(80024958, 7);
    lw(ctx, RA, SP, 0x20);                          // 80024958
    lw(ctx, S3, SP, 0x1C);                          // 8002495C
    lw(ctx, S2, SP, 0x18);                          // 80024960
    lw(ctx, S1, SP, 0x14);                          // 80024964
    lw(ctx, S0, SP, 0x10);                          // 80024968
    {
        const u32 t = jr(ctx, RA);                  // 8002496C
        addiu(ctx, SP, SP, 0x28);                   // 80024970
        PSX_JUMP_TO(t);
    }
}
