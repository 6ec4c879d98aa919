// Noise and reverb voice masks: one shared update (set, clear, replace or
// query a register pair, on the SPU or, in deferred mode, on the pending
// image with the pair's flag bit), one shared pair read, and the wrappers
// that bind them to the non and eon pairs.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kDeferred = 0x80079CBCu, kWriteFlags = 0x80079C88u;
// The pending image as the update indexes it: 0x8009DFB0 + 2 x register index.
constexpr u32 kPendingImage = 0x8009DFB0u;
}  // namespace

// Noise voice mask update: a0 = mode, a1 = mask, on the non pair.
PSX_GAME_ROUTINE(80034F28, 0x24) {
    PSX_GAME_ENTRY(80034F28) {
        PSX_RESUME_AT(80034F3C);
        PSX_RESUME_DEFAULT(80034F28);
    }
    PSX_BLOCK(80034F28, 5);
    addiu(ctx, SP, SP, -0x18);                      // 80034F28
    sw(ctx, 0x80034F2Cu, RA, SP, 0x10);             // 80034F2C
    addiu(ctx, A2, ZERO, 0xCA);                     // 80034F30
    jal(ctx, 0x80034F34u);                          // 80034F34
    addiu(ctx, A3, ZERO, 0xCB);                     // 80034F38
    PSX_CALL(0x80034F58u);
PSX_LABEL(80034F3C):
    PSX_BLOCK(80034F3C, 4);
    lw(ctx, RA, SP, 0x10);                          // 80034F3C
    nop(ctx);                                       // 80034F40
    {
        const u32 t = jr(ctx, RA);                  // 80034F44
        addiu(ctx, SP, SP, 0x18);                   // 80034F48
        PSX_JUMP_TO(t);
    }
}

// Shared update, a0 = mode (1 set, 0 clear, 8 replace, else query), a1 =
// mask, a2/a3 = the pair's low and high halfword index; v0 = the new mask.
// Deferred mode works on the pending image and marks the pair's flag bit.
PSX_GAME_ROUTINE(80034F58, 0x44) {
    PSX_GAME_ENTRY(80034F58) {
        PSX_RESUME_AT(80034F7C);
        PSX_RESUME_AT(80034F84);
        PSX_RESUME_DEFAULT(80034F58);
    }
    PSX_BLOCK(80034F58, 9);
    lui(ctx, V0, hi(kDeferred));                    // 80034F58
    lw(ctx, V0, V0, lo(kDeferred));                 // 80034F5C
    move(ctx, T1, A0);                              // 80034F60 mode
    sll(ctx, T3, A3, 1);                            // 80034F64
    sll(ctx, A0, A2, 1);                            // 80034F68
    andi(ctx, V0, V0, 1);                           // 80034F6C
    addiu(ctx, AT, T1, -1);                         // 80034F70
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034F74 immediate
        lui(ctx, T2, hi(kPendingImage));            // 80034F78
        PSX_BRANCH(t, 80034F84, 0x80034F7Cu);
    }
PSX_LABEL(80034F7C):
    PSX_BLOCK(80034F7C, 2);
    j(ctx);                                         // 80034F7C
    addiu(ctx, T2, T2, lo(kPendingImage));          // 80034F80 deferred: the pending image
    PSX_JUMP_TO(0x80034F9Cu);
PSX_LABEL(80034F84):
    PSX_BLOCK(80034F84, 6);
    lui(ctx, T2, hi(kSpuBasePtr));                  // 80034F84
    lw(ctx, T2, T2, lo(kSpuBasePtr));               // 80034F88 the registers
    nop(ctx);                                       // 80034F8C
    nop(ctx);                                       // 80034F90
    nop(ctx);                                       // 80034F94
    nop(ctx);                                       // 80034F98
    PSX_FALLTHROUGH_GAME(80034F9C);
}

PSX_GAME_ROUTINE(80034F9C, 0x20) {
    PSX_GAME_ENTRY(80034F9C) {
        PSX_RESUME_AT(80034FB0);
        PSX_RESUME_DEFAULT(80034F9C);
    }
    PSX_BLOCK(80034F9C, 5);
    addu(ctx, V1, T2, T3);                          // 80034F9C
    lhu(ctx, V1, V1, 0);                            // 80034FA0 high
    addu(ctx, V0, T2, A0);                          // 80034FA4
    {
        const bool t = beq(ctx, AT, ZERO);          // 80034FA8 set
        lhu(ctx, V0, V0, 0);                        // 80034FAC low
        PSX_BRANCH_OUT(t, 0x80034FDCu, 0x80034FB0u);
    }
PSX_LABEL(80034FB0):
    PSX_BLOCK(80034FB0, 3);
    slti(ctx, T0, T1, 2);                           // 80034FB0
    {
        const bool t = beq(ctx, T0, ZERO);          // 80034FB4
        addiu(ctx, AT, T1, -8);                     // 80034FB8
        PSX_BRANCH_OUT(t, 0x80034FCCu, 0x80034FBCu);
    }
    PSX_FALLTHROUGH_GAME(80034FBC);
}

PSX_GAME_ROUTINE(80034FBC, 0x10) {
    PSX_GAME_ENTRY(80034FBC) {
        PSX_RESUME_AT(80034FC4);
        PSX_RESUME_DEFAULT(80034FBC);
    }
    PSX_BLOCK(80034FBC, 2);
    {
        const bool t = beq(ctx, T1, ZERO);          // 80034FBC clear
        sll(ctx, V1, V1, 16);                       // 80034FC0
        PSX_BRANCH_OUT(t, 0x80035098u, 0x80034FC4u);
    }
PSX_LABEL(80034FC4):
    PSX_BLOCK(80034FC4, 2);
    j(ctx);                                         // 80034FC4 query
    or_(ctx, V0, V0, V1);                           // 80034FC8
    PSX_JUMP_TO(0x80035204u);
}

PSX_GAME_ROUTINE(80034FCC, 0x10) {
    PSX_GAME_ENTRY(80034FCC) {
        PSX_RESUME_AT(80034FD4);
        PSX_RESUME_DEFAULT(80034FCC);
    }
    PSX_BLOCK(80034FCC, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 80034FCC replace
        sll(ctx, V1, V1, 16);                       // 80034FD0
        PSX_BRANCH_OUT(t, 0x8003516Cu, 0x80034FD4u);
    }
PSX_LABEL(80034FD4):
    PSX_BLOCK(80034FD4, 2);
    j(ctx);                                         // 80034FD4 query
    or_(ctx, V0, V0, V1);                           // 80034FD8
    PSX_JUMP_TO(0x80035204u);
}

// Set: the pair's voices gain the mask's.
PSX_GAME_ROUTINE(80034FDC, 0xBC) {
    PSX_GAME_ENTRY(80034FDC) {
        PSX_RESUME_AT(80034FF4);
        PSX_RESUME_AT(80035050);
        PSX_RESUME_AT(80035088);
        PSX_RESUME_DEFAULT(80034FDC);
    }
    PSX_BLOCK(80034FDC, 6);
    lui(ctx, T0, hi(kDeferred));                    // 80034FDC
    lw(ctx, T0, T0, lo(kDeferred));                 // 80034FE0
    sll(ctx, V1, V1, 16);                           // 80034FE4
    andi(ctx, T0, T0, 1);                           // 80034FE8
    {
        const bool t = beq(ctx, T0, ZERO);          // 80034FEC immediate
        or_(ctx, V1, V0, V1);                       // 80034FF0 current
        PSX_BRANCH(t, 80035050, 0x80034FF4u);
    }
PSX_LABEL(80034FF4):
    PSX_BLOCK(80034FF4, 23);
    lui(ctx, T2, hi(kPendingImage));                // 80034FF4
    addiu(ctx, T2, T2, lo(kPendingImage));          // 80034FF8
    addu(ctx, T0, T2, A0);                          // 80034FFC
    lhu(ctx, V0, T0, 0);                            // 80035000
    nop(ctx);                                       // 80035004
    or_(ctx, V0, V0, A1);                           // 80035008
    sh(ctx, 0x8003500Cu, V0, T0, 0);                // 8003500C low
    addu(ctx, T0, T2, T3);                          // 80035010
    lhu(ctx, V0, T0, 0);                            // 80035014
    srl(ctx, T1, A1, 16);                           // 80035018
    andi(ctx, T1, T1, 0xFF);                        // 8003501C
    or_(ctx, V0, V0, T1);                           // 80035020
    sh(ctx, 0x80035024u, V0, T0, 0);                // 80035024 high
    addiu(ctx, T1, A2, -0xC6);                      // 80035028
    sra(ctx, T1, T1, 1);                            // 8003502C
    addiu(ctx, T0, ZERO, 1);                        // 80035030
    sllv(ctx, T0, T0, T1);                          // 80035034 the pair's flag bit
    lui(ctx, AT, hi(kWriteFlags));                  // 80035038
    lw(ctx, V0, AT, lo(kWriteFlags));               // 8003503C
    nop(ctx);                                       // 80035040
    or_(ctx, V0, V0, T0);                           // 80035044
    j(ctx);                                         // 80035048
    sw(ctx, 0x8003504Cu, V0, AT, lo(kWriteFlags));  // 8003504C
    PSX_GOTO(80035088);
PSX_LABEL(80035050):
    PSX_BLOCK(80035050, 14);
    lui(ctx, T2, hi(kSpuBasePtr));                  // 80035050
    lw(ctx, T2, T2, lo(kSpuBasePtr));               // 80035054
    nop(ctx);                                       // 80035058
    addu(ctx, T0, T2, A0);                          // 8003505C
    lhu(ctx, V0, T0, 0);                            // 80035060
    nop(ctx);                                       // 80035064
    or_(ctx, V0, V0, A1);                           // 80035068
    sh(ctx, 0x8003506Cu, V0, T0, 0);                // 8003506C low
    addu(ctx, T0, T2, T3);                          // 80035070
    lhu(ctx, V0, T0, 0);                            // 80035074
    srl(ctx, T1, A1, 16);                           // 80035078
    andi(ctx, T1, T1, 0xFF);                        // 8003507C
    or_(ctx, V0, V0, T1);                           // 80035080
    sh(ctx, 0x80035084u, V0, T0, 0);                // 80035084 high
PSX_LABEL(80035088):
    PSX_BLOCK(80035088, 4);
    or_(ctx, V0, V1, A1);                           // 80035088 current | mask
    nop(ctx);                                       // 8003508C
    j(ctx);                                         // 80035090
    nop(ctx);                                       // 80035094
    PSX_JUMP_TO(0x80035204u);
}

// Clear: the mask's voices leave the pair.
PSX_GAME_ROUTINE(80035098, 0xD4) {
    PSX_GAME_ENTRY(80035098) {
        PSX_RESUME_AT(800350B0);
        PSX_RESUME_AT(80035114);
        PSX_RESUME_AT(80035158);
        PSX_RESUME_DEFAULT(80035098);
    }
    PSX_BLOCK(80035098, 6);
    lui(ctx, T0, hi(kDeferred));                    // 80035098
    lw(ctx, T0, T0, lo(kDeferred));                 // 8003509C
    nop(ctx);                                       // 800350A0 the high half came shifted
    andi(ctx, T0, T0, 1);                           // 800350A4
    {
        const bool t = beq(ctx, T0, ZERO);          // 800350A8 immediate
        or_(ctx, V1, V0, V1);                       // 800350AC current
        PSX_BRANCH(t, 80035114, 0x800350B0u);
    }
PSX_LABEL(800350B0):
    PSX_BLOCK(800350B0, 25);
    lui(ctx, T2, hi(kPendingImage));                // 800350B0
    addiu(ctx, T2, T2, lo(kPendingImage));          // 800350B4
    addu(ctx, T0, T2, A0);                          // 800350B8
    lhu(ctx, V0, T0, 0);                            // 800350BC
    nop(ctx);                                       // 800350C0
    nor(ctx, T1, A1, ZERO);                         // 800350C4
    and_(ctx, V0, V0, T1);                          // 800350C8
    sh(ctx, 0x800350CCu, V0, T0, 0);                // 800350CC low
    addu(ctx, T0, T2, T3);                          // 800350D0
    lhu(ctx, V0, T0, 0);                            // 800350D4
    srl(ctx, T1, A1, 16);                           // 800350D8
    andi(ctx, T1, T1, 0xFF);                        // 800350DC
    nor(ctx, T1, T1, ZERO);                         // 800350E0
    and_(ctx, V0, V0, T1);                          // 800350E4
    sh(ctx, 0x800350E8u, V0, T0, 0);                // 800350E8 high
    addiu(ctx, T1, A2, -0xC6);                      // 800350EC
    sra(ctx, T1, T1, 1);                            // 800350F0
    addiu(ctx, T0, ZERO, 1);                        // 800350F4
    sllv(ctx, T0, T0, T1);                          // 800350F8 the pair's flag bit
    lui(ctx, AT, hi(kWriteFlags));                  // 800350FC
    lw(ctx, V0, AT, lo(kWriteFlags));               // 80035100
    nop(ctx);                                       // 80035104
    or_(ctx, V0, V0, T0);                           // 80035108
    j(ctx);                                         // 8003510C
    sw(ctx, 0x80035110u, V0, AT, lo(kWriteFlags));  // 80035110
    PSX_GOTO(80035158);
PSX_LABEL(80035114):
    PSX_BLOCK(80035114, 17);
    lui(ctx, T2, hi(kSpuBasePtr));                  // 80035114
    lw(ctx, T2, T2, lo(kSpuBasePtr));               // 80035118
    nop(ctx);                                       // 8003511C
    addu(ctx, T0, T2, A0);                          // 80035120
    lhu(ctx, V0, T0, 0);                            // 80035124
    nop(ctx);                                       // 80035128
    nor(ctx, T1, A1, ZERO);                         // 8003512C
    and_(ctx, V0, V0, T1);                          // 80035130
    sh(ctx, 0x80035134u, V0, T0, 0);                // 80035134 low
    addu(ctx, T0, T2, T3);                          // 80035138
    lhu(ctx, V0, T0, 0);                            // 8003513C
    srl(ctx, T1, A1, 16);                           // 80035140
    andi(ctx, T1, T1, 0xFF);                        // 80035144
    nor(ctx, T1, T1, ZERO);                         // 80035148
    and_(ctx, V0, V0, T1);                          // 8003514C
    sh(ctx, 0x80035150u, V0, T0, 0);                // 80035150 high
    nop(ctx);                                       // 80035154
PSX_LABEL(80035158):
    PSX_BLOCK(80035158, 5);
    nor(ctx, V0, A1, ZERO);                         // 80035158
    and_(ctx, V0, V1, V0);                          // 8003515C current without the mask
    nop(ctx);                                       // 80035160
    j(ctx);                                         // 80035164
    nop(ctx);                                       // 80035168
    PSX_JUMP_TO(0x80035204u);
}

// Replace: the pair becomes the mask; nothing is read.
PSX_GAME_ROUTINE(8003516C, 0x98) {
    PSX_GAME_ENTRY(8003516C) {
        PSX_RESUME_AT(80035184);
        PSX_RESUME_AT(800351D0);
        PSX_RESUME_AT(800351FC);
        PSX_RESUME_DEFAULT(8003516C);
    }
    PSX_BLOCK(8003516C, 6);
    lui(ctx, T0, hi(kDeferred));                    // 8003516C
    lw(ctx, T0, T0, lo(kDeferred));                 // 80035170
    nop(ctx);                                       // 80035174
    andi(ctx, T0, T0, 1);                           // 80035178
    {
        const bool t = beq(ctx, T0, ZERO);          // 8003517C immediate
        nop(ctx);                                   // 80035180
        PSX_BRANCH(t, 800351D0, 0x80035184u);
    }
PSX_LABEL(80035184):
    PSX_BLOCK(80035184, 19);
    lui(ctx, T2, hi(kPendingImage));                // 80035184
    addiu(ctx, T2, T2, lo(kPendingImage));          // 80035188
    addu(ctx, T0, T2, A0);                          // 8003518C
    sh(ctx, 0x80035190u, A1, T0, 0);                // 80035190 low
    addu(ctx, T0, T2, T3);                          // 80035194
    srl(ctx, T1, A1, 16);                           // 80035198
    andi(ctx, T1, T1, 0xFF);                        // 8003519C
    sh(ctx, 0x800351A0u, T1, T0, 0);                // 800351A0 high, bits 8-15 0
    nop(ctx);                                       // 800351A4
    addiu(ctx, T1, A2, -0xC6);                      // 800351A8
    sra(ctx, T1, T1, 1);                            // 800351AC
    addiu(ctx, T0, ZERO, 1);                        // 800351B0
    sllv(ctx, T0, T0, T1);                          // 800351B4 the pair's flag bit
    lui(ctx, AT, hi(kWriteFlags));                  // 800351B8
    lw(ctx, V0, AT, lo(kWriteFlags));               // 800351BC
    nop(ctx);                                       // 800351C0
    or_(ctx, V0, V0, T0);                           // 800351C4
    j(ctx);                                         // 800351C8
    sw(ctx, 0x800351CCu, V0, AT, lo(kWriteFlags));  // 800351CC
    PSX_GOTO(800351FC);
PSX_LABEL(800351D0):
    PSX_BLOCK(800351D0, 11);
    lui(ctx, T2, hi(kSpuBasePtr));                  // 800351D0
    lw(ctx, T2, T2, lo(kSpuBasePtr));               // 800351D4
    nop(ctx);                                       // 800351D8
    addu(ctx, T0, T2, A0);                          // 800351DC
    sh(ctx, 0x800351E0u, A1, T0, 0);                // 800351E0 low
    addu(ctx, T0, T2, T3);                          // 800351E4
    srl(ctx, T1, A1, 16);                           // 800351E8
    andi(ctx, T1, T1, 0xFF);                        // 800351EC
    sh(ctx, 0x800351F0u, T1, T0, 0);                // 800351F0 high, bits 8-15 0
    nop(ctx);                                       // 800351F4
    nop(ctx);                                       // 800351F8
PSX_LABEL(800351FC):
    PSX_BLOCK(800351FC, 2);
    move(ctx, V0, A1);                              // 800351FC the mask
    nop(ctx);                                       // 80035200
    PSX_FALLTHROUGH_GAME(80035204);
}

PSX_GAME_ROUTINE(80035204, 0x8) {
    PSX_GAME_ENTRY(80035204) { PSX_RESUME_DEFAULT(80035204); }
    PSX_BLOCK(80035204, 2);
    lui(ctx, T0, 0xFF);                             // 80035204
    ori(ctx, T0, T0, 0xFFFF);                       // 80035208
    PSX_FALLTHROUGH_GAME(8003520C);
}

PSX_GAME_ROUTINE(8003520C, 0x8) {
    PSX_GAME_ENTRY(8003520C) { PSX_RESUME_DEFAULT(8003520C); }
    PSX_BLOCK(8003520C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8003520C
        and_(ctx, V0, V0, T0);                      // 80035210 voices 0-23
        PSX_JUMP_TO(t);
    }
}

// Noise voice mask as the registers hold it.
PSX_GAME_ROUTINE(80035218, 0x24) {
    PSX_GAME_ENTRY(80035218) {
        PSX_RESUME_AT(8003522C);
        PSX_RESUME_DEFAULT(80035218);
    }
    PSX_BLOCK(80035218, 5);
    addiu(ctx, SP, SP, -0x18);                      // 80035218
    sw(ctx, 0x8003521Cu, RA, SP, 0x10);             // 8003521C
    addiu(ctx, A0, ZERO, 0xCA);                     // 80035220
    jal(ctx, 0x80035224u);                          // 80035224
    addiu(ctx, A1, ZERO, 0xCB);                     // 80035228
    PSX_CALL(0x80035248u);
PSX_LABEL(8003522C):
    PSX_BLOCK(8003522C, 4);
    lw(ctx, RA, SP, 0x10);                          // 8003522C
    nop(ctx);                                       // 80035230
    {
        const u32 t = jr(ctx, RA);                  // 80035234
        addiu(ctx, SP, SP, 0x18);                   // 80035238
        PSX_JUMP_TO(t);
    }
}

// Pair read, a0/a1 = low and high halfword index; the registers, never the
// pending image.
PSX_GAME_ROUTINE(80035248, 0x30) {
    PSX_GAME_ENTRY(80035248) { PSX_RESUME_DEFAULT(80035248); }
    PSX_BLOCK(80035248, 12);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80035248
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 8003524C
    sll(ctx, A1, A1, 1);                            // 80035250
    addu(ctx, A1, A1, V1);                          // 80035254
    lhu(ctx, V0, A1, 0);                            // 80035258 high
    sll(ctx, A0, A0, 1);                            // 8003525C
    addu(ctx, A0, A0, V1);                          // 80035260
    lhu(ctx, A0, A0, 0);                            // 80035264 low
    andi(ctx, V0, V0, 0xFF);                        // 80035268
    sll(ctx, V0, V0, 16);                           // 8003526C
    {
        const u32 t = jr(ctx, RA);                  // 80035270
        or_(ctx, V0, V0, A0);                       // 80035274
        PSX_JUMP_TO(t);
    }
}

// Reverb voice mask update on the eon pair.
PSX_GAME_ROUTINE(80035EF8, 0x24) {
    PSX_GAME_ENTRY(80035EF8) {
        PSX_RESUME_AT(80035F0C);
        PSX_RESUME_DEFAULT(80035EF8);
    }
    PSX_BLOCK(80035EF8, 5);
    addiu(ctx, SP, SP, -0x18);                      // 80035EF8
    sw(ctx, 0x80035EFCu, RA, SP, 0x10);             // 80035EFC
    addiu(ctx, A2, ZERO, 0xCC);                     // 80035F00
    jal(ctx, 0x80035F04u);                          // 80035F04
    addiu(ctx, A3, ZERO, 0xCD);                     // 80035F08
    PSX_CALL(0x80034F58u);
PSX_LABEL(80035F0C):
    PSX_BLOCK(80035F0C, 4);
    lw(ctx, RA, SP, 0x10);                          // 80035F0C
    nop(ctx);                                       // 80035F10
    {
        const u32 t = jr(ctx, RA);                  // 80035F14
        addiu(ctx, SP, SP, 0x18);                   // 80035F18
        PSX_JUMP_TO(t);
    }
}

// Reverb voice mask as the registers hold it.
PSX_GAME_ROUTINE(80035F28, 0x24) {
    PSX_GAME_ENTRY(80035F28) {
        PSX_RESUME_AT(80035F3C);
        PSX_RESUME_DEFAULT(80035F28);
    }
    PSX_BLOCK(80035F28, 5);
    addiu(ctx, SP, SP, -0x18);                      // 80035F28
    sw(ctx, 0x80035F2Cu, RA, SP, 0x10);             // 80035F2C
    addiu(ctx, A0, ZERO, 0xCC);                     // 80035F30
    jal(ctx, 0x80035F34u);                          // 80035F34
    addiu(ctx, A1, ZERO, 0xCD);                     // 80035F38
    PSX_CALL(0x80035248u);
PSX_LABEL(80035F3C):
    PSX_BLOCK(80035F3C, 4);
    lw(ctx, RA, SP, 0x10);                          // 80035F3C
    nop(ctx);                                       // 80035F40
    {
        const u32 t = jr(ctx, RA);                  // 80035F44
        addiu(ctx, SP, SP, 0x18);                   // 80035F48
        PSX_JUMP_TO(t);
    }
}

