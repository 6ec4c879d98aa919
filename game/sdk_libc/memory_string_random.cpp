// The C library's memory, string and random routines: block copy, block fill,
// the pseudo-random step and its seed store, string compare and string length
// (0x8002781C-0x8002796F), and the bounded byte search (0x8002805C-0x800280AB).
// Leaf routines: no frame, no calls. Counts are signed; strings are compared
// as signed bytes; the seed is the word at 0x80094CA8.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Block copy: a0 = destination, a1 = source, a2 = count; forwards, one byte at
// a time; v0 = destination (0 when it is 0).
PSX_GAME_ROUTINE(8002781C, 0x34) {
    PSX_GAME_ENTRY(8002781C) {
        PSX_RESUME_AT(80027824);
        PSX_RESUME_AT(8002782C);
        PSX_RESUME_AT(80027844);
        PSX_RESUME_DEFAULT(8002781C);
    }
    PSX_BLOCK(8002781C, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 8002781C
        move(ctx, V1, A0);                          // 80027820
        PSX_BRANCH(t, 80027844, 0x80027824u);
    }
PSX_LABEL(80027824):
    PSX_BLOCK(80027824, 2);
    {
        const bool t = blez(ctx, A2);               // 80027824
        nop(ctx);                                   // 80027828
        PSX_BRANCH(t, 80027844, 0x8002782Cu);
    }
PSX_LABEL(8002782C):
    PSX_BLOCK(8002782C, 6);
    lbu(ctx, V0, A1, 0);                            // 8002782C
    addiu<kLoadWalk>(ctx, A1, A1, 1);               // 80027830
    addiu<kLoadWalk>(ctx, A2, A2, -1);              // 80027834
    sb<kLoadWalk>(ctx, 0x80027838u, V0, A0, 0);     // 80027838
    {
        const bool t = bgtz(ctx, A2);               // 8002783C
        addiu(ctx, A0, A0, 1);                      // 80027840
        PSX_BRANCH(t, 8002782C, 0x80027844u);
    }
PSX_LABEL(80027844):
    PSX_BLOCK(80027844, 2);
    const u32 t = jr(ctx, RA);                      // 80027844
    move(ctx, V0, V1);                              // 80027848
    PSX_JUMP_TO(t);
}

// Block fill: a0 = destination, a1 = value (low byte), a2 = count; v0 =
// destination when something was filled, else 0.
PSX_GAME_ROUTINE(8002785C, 0x30) {
    PSX_GAME_ENTRY(8002785C) {
        PSX_RESUME_AT(80027864);
        PSX_RESUME_AT(8002786C);
        PSX_RESUME_AT(80027870);
        PSX_RESUME_AT(80027880);
        PSX_RESUME_DEFAULT(8002785C);
    }
    PSX_BLOCK(8002785C, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 8002785C
        move(ctx, V0, ZERO);                        // 80027860
        PSX_BRANCH(t, 80027880, 0x80027864u);
    }
PSX_LABEL(80027864):
    PSX_BLOCK(80027864, 2);
    {
        const bool t = blez(ctx, A2);               // 80027864
        nop(ctx);                                   // 80027868
        PSX_BRANCH(t, 80027880, 0x8002786Cu);
    }
PSX_LABEL(8002786C):
    PSX_BLOCK(8002786C, 1);
    move(ctx, V0, A0);                              // 8002786C
PSX_LABEL(80027870):
    PSX_BLOCK(80027870, 4);
    sb(ctx, 0x80027870u, A1, A0, 0);                // 80027870
    addiu(ctx, A2, A2, -1);                         // 80027874
    {
        const bool t = bgtz(ctx, A2);               // 80027878
        addiu(ctx, A0, A0, 1);                      // 8002787C
        PSX_BRANCH(t, 80027870, 0x80027880u);
    }
PSX_LABEL(80027880):
    PSX_BLOCK(80027880, 2);
    const u32 t = jr(ctx, RA);                      // 80027880
    nop(ctx);                                       // 80027884
    PSX_JUMP_TO(t);
}

// Pseudo-random step: seed = seed * 0x41C64E6D + 0x3039; v0 = bits 16-30.
PSX_GAME_ROUTINE(8002788C, 0x30) {
    PSX_GAME_ENTRY(8002788C) { PSX_RESUME_DEFAULT(8002788C); }
    PSX_BLOCK(8002788C, 11);
    lui(ctx, AT, 0x8009);                           // 8002788C
    lw(ctx, A0, AT, 0x4CA8);                        // 80027890 the seed
    lui<kLoadWalk>(ctx, V1, 0x41C6);                // 80027894
    ori<kLoadWalk>(ctx, V1, V1, 0x4E6D);            // 80027898
    mult<kLoadWalk>(ctx, A0, V1);                   // 8002789C
    mflo(ctx, A0);                                  // 800278A0
    addiu(ctx, A0, A0, 0x3039);                     // 800278A4
    sw(ctx, 0x800278A8u, A0, AT, 0x4CA8);           // 800278A8
    srl(ctx, V0, A0, 16);                           // 800278AC
    const u32 t = jr(ctx, RA);                      // 800278B0
    andi(ctx, V0, V0, 0x7FFF);                      // 800278B4
    PSX_JUMP_TO(t);
}

// Seed store: a0 becomes the seed; v0 is left alone.
PSX_GAME_ROUTINE(800278BC, 0xC) {
    PSX_GAME_ENTRY(800278BC) { PSX_RESUME_DEFAULT(800278BC); }
    PSX_BLOCK(800278BC, 3);
    lui(ctx, AT, 0x8009);                           // 800278BC
    const u32 t = jr(ctx, RA);                      // 800278C0
    sw(ctx, 0x800278C4u, A0, AT, 0x4CA8);           // 800278C4
    PSX_JUMP_TO(t);
}

// String compare with signed bytes: NULL before any string; v0 = the
// difference of the first differing bytes.
PSX_GAME_ROUTINE(800278CC, 0x64) {
    PSX_GAME_ENTRY(800278CC) {
        PSX_RESUME_AT(800278D4);
        PSX_RESUME_AT(800278E0);
        PSX_RESUME_AT(800278E8);
        PSX_RESUME_AT(800278F0);
        PSX_RESUME_AT(80027904);
        PSX_RESUME_AT(8002790C);
        PSX_RESUME_AT(80027914);
        PSX_RESUME_DEFAULT(800278CC);
    }
    PSX_BLOCK(800278CC, 2);
    {
        const bool t = bne(ctx, A0, ZERO);          // 800278CC
        nop(ctx);                                   // 800278D0
        PSX_BRANCH(t, 800278E0, 0x800278D4u);
    }
PSX_LABEL(800278D4):
    PSX_BLOCK(800278D4, 3);
    {
        sltu(ctx, V0, ZERO, A1);                    // 800278D4 first NULL: 0 or -1
        const u32 t = jr(ctx, RA);                  // 800278D8
        subu(ctx, V0, ZERO, V0);                    // 800278DC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(800278E0):
    PSX_BLOCK(800278E0, 2);
    {
        const bool t = bne(ctx, A1, ZERO);          // 800278E0
        nop(ctx);                                   // 800278E4
        PSX_BRANCH(t, 800278F0, 0x800278E8u);
    }
PSX_LABEL(800278E8):
    PSX_BLOCK(800278E8, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800278E8 second NULL
        addiu(ctx, V0, ZERO, 1);                    // 800278EC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(800278F0):
    PSX_BLOCK(800278F0, 5);
    lb(ctx, V1, A1, 0);                             // 800278F0
    lb(ctx, A2, A0, 0);                             // 800278F4
    lbu(ctx, V0, A0, 0);                            // 800278F8
    {
        const bool t = bne(ctx, A2, V1);            // 800278FC
        addiu(ctx, A1, A1, 1);                      // 80027900
        PSX_BRANCH(t, 80027914, 0x80027904u);
    }
PSX_LABEL(80027904):
    PSX_BLOCK(80027904, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027904
        addiu(ctx, A0, A0, 1);                      // 80027908
        PSX_BRANCH(t, 800278F0, 0x8002790Cu);
    }
PSX_LABEL(8002790C):
    PSX_BLOCK(8002790C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8002790C equal
        move(ctx, V0, ZERO);                        // 80027910
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80027914):
    PSX_BLOCK(80027914, 5);
    lb(ctx, V0, A0, 0);                             // 80027914
    lb(ctx, V1, A1, -1);                            // 80027918
    nop(ctx);                                       // 8002791C
    const u32 t = jr(ctx, RA);                      // 80027920
    subu(ctx, V0, V0, V1);                          // 80027924
    PSX_JUMP_TO(t);
}

// String length: v0 = bytes before the first zero byte (0 for NULL).
PSX_GAME_ROUTINE(8002793C, 0x34) {
    PSX_GAME_ENTRY(8002793C) {
        PSX_RESUME_AT(80027944);
        PSX_RESUME_AT(80027954);
        PSX_RESUME_AT(8002795C);
        PSX_RESUME_DEFAULT(8002793C);
    }
    PSX_BLOCK(8002793C, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 8002793C
        move(ctx, V1, ZERO);                        // 80027940
        PSX_BRANCH(t, 8002795C, 0x80027944u);
    }
PSX_LABEL(80027944):
    PSX_BLOCK(80027944, 4);
    lb(ctx, V0, A0, 0);                             // 80027944
    addiu(ctx, A0, A0, 1);                          // 80027948
    {
        const bool t = beq(ctx, V0, ZERO);          // 8002794C
        nop(ctx);                                   // 80027950
        PSX_BRANCH(t, 8002795C, 0x80027954u);
    }
PSX_LABEL(80027954):
    PSX_BLOCK(80027954, 2);
    j(ctx);                                         // 80027954
    addiu(ctx, V1, V1, 1);                          // 80027958
    PSX_GOTO(80027944);
PSX_LABEL(8002795C):
    PSX_BLOCK(8002795C, 2);
    const u32 t = jr(ctx, RA);                      // 8002795C
    move(ctx, V0, V1);                              // 80027960
    PSX_JUMP_TO(t);
}

// Bounded byte search: a0 = p, a1 = byte (low 8 bits), a2 = count (signed);
// v0 = address of the first match among the first a2 bytes, else 0.
PSX_GAME_ROUTINE(8002805C, 0x50) {
    PSX_GAME_ENTRY(8002805C) {
        PSX_RESUME_AT(80028064);
        PSX_RESUME_AT(8002806C);
        PSX_RESUME_AT(80028070);
        PSX_RESUME_AT(80028080);
        PSX_RESUME_AT(80028088);
        PSX_RESUME_AT(80028090);
        PSX_RESUME_DEFAULT(8002805C);
    }
    PSX_BLOCK(8002805C, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 8002805C
        move(ctx, V0, ZERO);                        // 80028060
        PSX_BRANCH(t, 80028088, 0x80028064u);
    }
PSX_LABEL(80028064):
    PSX_BLOCK(80028064, 2);
    {
        const bool t = blez(ctx, A2);               // 80028064
        addiu(ctx, A2, A2, -1);                     // 80028068
        PSX_BRANCH(t, 80028088, 0x8002806Cu);
    }
PSX_LABEL(8002806C):
    PSX_BLOCK(8002806C, 1);
    andi(ctx, A1, A1, 0xFF);                        // 8002806C
PSX_LABEL(80028070):
    PSX_BLOCK(80028070, 4);
    lbu(ctx, V0, A0, 0);                            // 80028070
    addiu(ctx, A0, A0, 1);                          // 80028074
    {
        const bool t = beq(ctx, V0, A1);            // 80028078
        addiu(ctx, A2, A2, -1);                     // 8002807C
        PSX_BRANCH(t, 80028090, 0x80028080u);
    }
PSX_LABEL(80028080):
    PSX_BLOCK(80028080, 2);
    {
        const bool t = bgez(ctx, A2);               // 80028080
        nop(ctx);                                   // 80028084
        PSX_BRANCH(t, 80028070, 0x80028088u);
    }
PSX_LABEL(80028088):
    PSX_BLOCK(80028088, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028088 not found
        move(ctx, V0, ZERO);                        // 8002808C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80028090):
    PSX_BLOCK(80028090, 2);
    const u32 t = jr(ctx, RA);                      // 80028090 found
    addiu(ctx, V0, A0, -1);                         // 80028094
    PSX_JUMP_TO(t);
}
