// The panorama strip (0x8001B9CC): the far world point (0, 0, 16000) is
// projected through the current view (RTPS), its screen position kept in the
// first projected-vertex record, and six textured quads of 256 x 154 pixels
// are laid side by side from 896 left of it to 640 right of it, their bottom
// edge on it, all with texture 1 and the texel window 255 x 154, five slots
// short of the ordering table's deepest.
#include "game_dispatch.h"
#include "game/loop/loop_words.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kRtps = 0x4A180001u;  // RTPS sf 1, lm 0
constexpr u32 kOtLengthPad = 0x1F8000B4u;
}  // namespace

// No arguments. Frame 0x30: the fifth argument at sp+0x10, the vector at
// +0x18, s0 at +0x20 (quad number), s1 at +0x24 (x offset), s2 at +0x28 (the
// projected point), ra at +0x2C.
PSX_GAME_ROUTINE(8001B9CC, 0x158) {
    PSX_GAME_ENTRY(8001B9CC) {
        PSX_RESUME_AT(8001BA74);
        PSX_RESUME_AT(8001BA90);
        PSX_RESUME_AT(8001BAA4);
        PSX_RESUME_AT(8001BAD0);
        PSX_RESUME_AT(8001BAE0);
        PSX_RESUME_DEFAULT(8001B9CC);
    }
    PSX_BLOCK(8001B9CC, 42);
    addiu(ctx, SP, SP, -0x30);                      // 8001B9CC
    sw(ctx, 0x8001B9D0u, S0, SP, 0x20);                    // 8001B9D0
    sw(ctx, 0x8001B9D4u, S1, SP, 0x24);                    // 8001B9D4
    sw(ctx, 0x8001B9D8u, S2, SP, 0x28);                    // 8001B9D8
    sw(ctx, 0x8001B9DCu, RA, SP, 0x2C);                    // 8001B9DC
    lui(ctx, V1, hi_adj(kMeshView));                // 8001B9E0
    lw(ctx, V1, V1, lo16(kMeshView));               // 8001B9E4 the view record
    lw(ctx, T0, V1, 0x18);                          // 8001B9E8 eye x, y, z
    lw(ctx, T1, V1, 0x1C);                          // 8001B9EC
    lw(ctx, T2, V1, 0x20);                          // 8001B9F0
    subu(ctx, T0, ZERO, T0);                        // 8001B9F4
    sh(ctx, 0x8001B9F8u, T0, SP, 0x18);                    // 8001B9F8 0 - eye x, 16 bits
    subu(ctx, T1, ZERO, T1);                        // 8001B9FC
    sh(ctx, 0x8001BA00u, T1, SP, 0x1A);                    // 8001BA00
    addiu(ctx, T3, ZERO, 16000);                    // 8001BA04
    subu(ctx, T2, T3, T2);                          // 8001BA08
    sh(ctx, 0x8001BA0Cu, T2, SP, 0x1C);                    // 8001BA0C 16000 - eye z
    lw(ctx, T4, V1, 0x3C);                          // 8001BA10 the view rotation
    lw(ctx, T5, V1, 0x40);                          // 8001BA14
    lw(ctx, T6, V1, 0x44);                          // 8001BA18
    ctc2(ctx, T4, 0);                               // 8001BA1C
    ctc2(ctx, T5, 1);                               // 8001BA20
    ctc2(ctx, T6, 2);                               // 8001BA24
    lw(ctx, T4, V1, 0x48);                          // 8001BA28
    lw(ctx, T5, V1, 0x4C);                          // 8001BA2C
    lw(ctx, T6, V1, 0x50);                          // 8001BA30 and translation
    ctc2(ctx, T4, 3);                               // 8001BA34
    ctc2(ctx, T5, 4);                               // 8001BA38
    ctc2(ctx, T6, 5);                               // 8001BA3C
    lw(ctx, T4, V1, 0x54);                          // 8001BA40
    lw(ctx, T5, V1, 0x58);                          // 8001BA44
    ctc2(ctx, T4, 6);                               // 8001BA48
    ctc2(ctx, T5, 7);                               // 8001BA4C
    lwc2(ctx, 0, SP, 0x18);                         // 8001BA50 VXY0
    lwc2(ctx, 1, SP, 0x1C);                         // 8001BA54 VZ0
    nop(ctx);                                       // 8001BA58
    cop2(ctx, 0x8001BA5Cu, kRtps);                         // 8001BA5C RTPS
    lui(ctx, S2, hi_adj(kMeshScreen));              // 8001BA60
    addiu(ctx, S2, S2, lo16(kMeshScreen));          // 8001BA64
    swc2(ctx, 0x8001BA68u, 14, S2, 0);                     // 8001BA68 SXY2 to the first record
    move(ctx, S0, ZERO);                            // 8001BA6C quad 0
    addiu(ctx, S1, ZERO, -896);                     // 8001BA70 its x offset
PSX_LABEL(8001BA74):
    PSX_BLOCK(8001BA74, 7);
    lh(ctx, A0, S2, 0);                             // 8001BA74 projected x, read again
    lh(ctx, A1, S2, 2);                             // 8001BA78 projected y
    addu(ctx, A0, A0, S1);                          // 8001BA7C
    addiu(ctx, A1, A1, -154);                       // 8001BA80
    addiu(ctx, A2, ZERO, 256);                      // 8001BA84
    jal(ctx, 0x8001BA88u);                                 // 8001BA88 corners
    addiu(ctx, A3, ZERO, 154);                      // 8001BA8C
    PSX_CALL(kLpFnQuadXY);
PSX_LABEL(8001BA90):
    PSX_BLOCK(8001BA90, 5);
    move(ctx, A0, ZERO);                            // 8001BA90
    move(ctx, A1, ZERO);                            // 8001BA94
    addiu(ctx, A2, ZERO, 255);                      // 8001BA98
    jal(ctx, 0x8001BA9Cu);                                 // 8001BA9C texture coordinates
    addiu(ctx, A3, ZERO, 154);                      // 8001BAA0
    PSX_CALL(kLpFnQuadUV);
PSX_LABEL(8001BAA4):
    PSX_BLOCK(8001BAA4, 11);
    lui(ctx, T0, hi_adj(kOtLengthPad));             // 8001BAA4
    lh(ctx, T0, T0, lo16(kOtLengthPad));            // 8001BAA8 ordering-table length
    nop(ctx);                                       // 8001BAAC
    addiu(ctx, T0, T0, -5);                         // 8001BAB0
    sw(ctx, 0x8001BAB4u, T0, SP, 0x10);                    // 8001BAB4 slot length - 5
    addiu(ctx, A0, ZERO, 1);                        // 8001BAB8 texture 1
    move(ctx, A1, ZERO);                            // 8001BABC mode 0
    lui(ctx, A2, 0x0080);                           // 8001BAC0
    ori(ctx, A2, A2, 0x8080);                       // 8001BAC4 neutral grey
    jal(ctx, 0x8001BAC8u);                                 // 8001BAC8 finished and linked
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001BACC textured four-point polygon
    PSX_CALL(kLpFnQuadEnd);
PSX_LABEL(8001BAD0):
    PSX_BLOCK(8001BAD0, 4);
    addiu(ctx, S0, S0, 1);                          // 8001BAD0
    slti(ctx, T0, S0, 6);                           // 8001BAD4
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001BAD8
        addiu(ctx, S1, S1, 256);                    // 8001BADC
        PSX_BRANCH(t, 8001BA74, 0x8001BAE0u);
    }
PSX_LABEL(8001BAE0):
    PSX_BLOCK(8001BAE0, 6);
    lw(ctx, RA, SP, 0x2C);                          // 8001BAE0
    lw(ctx, S2, SP, 0x28);                          // 8001BAE4
    lw(ctx, S1, SP, 0x24);                          // 8001BAE8
    lw(ctx, S0, SP, 0x20);                          // 8001BAEC
    {
        const u32 t = jr(ctx, RA);                  // 8001BAF0
        addiu(ctx, SP, SP, 0x30);                   // 8001BAF4
        PSX_JUMP_TO(t);
    }
}
