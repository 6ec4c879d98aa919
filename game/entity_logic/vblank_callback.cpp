// The vertical-blank callback: installed at 0x8001F7B4, whose first two words
// (lw v1 = the tally, lw v0 = the clock) run in the interpreter and enter this
// body with both loaded. It counts the blank in the tally, the clock and the
// counter, serves CD audio while the game plays its music from CD, and while
// the loading flag is set moves the progress shown one step toward the target,
// flips the frame buffers and draws the loading screen (dimmed picture, pulsing
// bar frame, black backing, green bar).
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

namespace {

// cx = display width / 2 truncated toward zero in v0 (v1 used), and the
// display height in a1: six words from at.
inline void centre_x_and_height(CPUState* ctx) {
    lh(ctx, V0, GP, gp_off(kDisplayWidth));         // at
    lh(ctx, A1, GP, gp_off(kDisplayHeight));        // at + 4
    sll(ctx, V1, V0, 16);                           // at + 8
    srl(ctx, V1, V1, 31);                           // at + 12 the width's sign bit
    addu(ctx, V0, V0, V1);                          // at + 16
    sra(ctx, V0, V0, 1);                            // at + 20
}

// The texture rectangle of quads 2-4: the texel column u 168 from v 136.
#define BAR_TEXTURE(at, next)                                                  \
    PSX_BLOCK(at, 5);                                                          \
    addiu(ctx, A0, ZERO, 168);                                                 \
    addiu(ctx, A1, ZERO, 136);                                                 \
    move(ctx, A2, ZERO);                                                       \
    jal(ctx, 0x##at##u + 12);                                                  \
    addiu(ctx, A3, ZERO, 48);                                                  \
    PSX_CALL(kQuadTexRect)

}  // namespace

PSX_GAME_ROUTINE(8001F7BC, 0x240) {
    PSX_GAME_ENTRY(8001F7BC) {
        PSX_RESUME_AT(8001F7F0);
        PSX_RESUME_AT(8001F7F8);
        PSX_RESUME_AT(8001F808);
        PSX_RESUME_AT(8001F820);
        PSX_RESUME_AT(8001F828);
        PSX_RESUME_AT(8001F854);
        PSX_RESUME_AT(8001F85C);
        PSX_RESUME_AT(8001F870);
        PSX_RESUME_AT(8001F884);
        PSX_RESUME_AT(8001F8A4);
        PSX_RESUME_AT(8001F8D0);
        PSX_RESUME_AT(8001F8E4);
        PSX_RESUME_AT(8001F908);
        PSX_RESUME_AT(8001F934);
        PSX_RESUME_AT(8001F948);
        PSX_RESUME_AT(8001F964);
        PSX_RESUME_AT(8001F9B0);
        PSX_RESUME_AT(8001F9C4);
        PSX_RESUME_AT(8001F9E4);
        PSX_RESUME_DEFAULT(8001F7BC);
    }
    // Counters: v1 and v0 hold the tally and the clock loaded by the two
    // interpreted words before this body.
    PSX_BLOCK(8001F7BC, 13);
    addiu(ctx, SP, SP, -32);                        // 8001F7BC
    addiu<kLoadWalk>(ctx, V1, V1, 1);               // 8001F7C0
    sw<kLoadWalk>(ctx, 0x8001F7C4u, V1, GP, gp_off(kVblankTally)); // 8001F7C4
    addiu<kLoadWalk>(ctx, V0, V0, 1);               // 8001F7C8
    sw(ctx, 0x8001F7CCu, V0, GP, gp_off(kVblankClock));    // 8001F7CC
    lw(ctx, V0, GP, gp_off(kVblankCounter));        // 8001F7D0
    lw<kLoadWalk>(ctx, V1, GP, gp_off(kGameRecordPtr)); // 8001F7D4
    addiu<kLoadWalk>(ctx, V0, V0, 1);               // 8001F7D8
    sw<kLoadWalk>(ctx, 0x8001F7DCu, V0, GP, gp_off(kVblankCounter)); // 8001F7DC
    lh<kLoadWalk>(ctx, V1, V1, kCdAudioSwitch);     // 8001F7E0
    nop<kLoadWalk>(ctx);                            // 8001F7E4
    {
        const bool t = beq<kLoadWalk>(ctx, V1, ZERO); // 8001F7E8
        sw(ctx, 0x8001F7ECu, RA, SP, 24);           // 8001F7EC
        PSX_BRANCH(t, 8001F7F8, 0x8001F7F0u);
    }
PSX_LABEL(8001F7F0):
    PSX_BLOCK(8001F7F0, 2);
    jal(ctx, 0x8001F7F0u);                          // 8001F7F0 CD-audio service
    nop(ctx);                                       // 8001F7F4
    PSX_CALL(kCdAudioService);
PSX_LABEL(8001F7F8):
    PSX_BLOCK(8001F7F8, 4);
    lw(ctx, V0, GP, gp_off(kLoadingFlag));          // 8001F7F8
    nop<kLoadWalk>(ctx);                            // 8001F7FC
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO); // 8001F800
        nop(ctx);                                   // 8001F804
        PSX_BRANCH(t, 8001F9E4, 0x8001F808u);
    }
PSX_LABEL(8001F808):
    // Progress shown one step toward the target.
    PSX_BLOCK(8001F808, 6);
    lw(ctx, V1, GP, gp_off(kProgressShown));        // 8001F808
    lw(ctx, V0, GP, gp_off(kProgressTarget));       // 8001F80C
    nop(ctx);                                       // 8001F810
    slt(ctx, V0, V1, V0);                           // 8001F814
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001F818
        nop(ctx);                                   // 8001F81C
        PSX_BRANCH(t, 8001F828, 0x8001F820u);
    }
PSX_LABEL(8001F820):
    PSX_BLOCK(8001F820, 2);
    addiu(ctx, V1, V1, 1);                          // 8001F820
    sw(ctx, 0x8001F824u, V1, GP, gp_off(kProgressShown));  // 8001F824
PSX_LABEL(8001F828):
    // Background clears on, normal sprite size and projection distance 256.
    PSX_BLOCK(8001F828, 11);
    addiu(ctx, V0, ZERO, 1);                        // 8001F828
    lui(ctx, AT, hi(kClearFlag1));                  // 8001F82C
    sb(ctx, 0x8001F830u, V0, AT, lo(kClearFlag1));  // 8001F830
    lui(ctx, AT, hi(kClearFlag0));                  // 8001F834
    sb(ctx, 0x8001F838u, V0, AT, lo(kClearFlag0));  // 8001F838
    addiu(ctx, A0, ZERO, 256);                      // 8001F83C
    sh(ctx, 0x8001F840u, A0, GP, gp_off(kSpriteScale));    // 8001F840
    lui(ctx, AT, hi(kProjection));                  // 8001F844
    sh(ctx, 0x8001F848u, A0, AT, lo(kProjection));  // 8001F848
    jal(ctx, 0x8001F84Cu);                          // 8001F84C
    nop(ctx);                                       // 8001F850
    PSX_CALL(kSetProjection);
PSX_LABEL(8001F854):
    PSX_BLOCK(8001F854, 2);
    jal(ctx, 0x8001F854u);                          // 8001F854 frame flip
    nop(ctx);                                       // 8001F858
    PSX_CALL(kFrameFlip);
PSX_LABEL(8001F85C):
    // Quad 1: the dimmed picture over the whole display.
    PSX_BLOCK(8001F85C, 5);
    lh(ctx, A2, GP, gp_off(kDisplayWidth));         // 8001F85C
    lh(ctx, A3, GP, gp_off(kDisplayHeight));        // 8001F860
    move(ctx, A0, ZERO);                            // 8001F864
    jal(ctx, 0x8001F868u);                          // 8001F868
    move(ctx, A1, ZERO);                            // 8001F86C
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F870):
    PSX_BLOCK(8001F870, 5);
    move(ctx, A0, ZERO);                            // 8001F870
    move(ctx, A1, ZERO);                            // 8001F874
    addiu(ctx, A2, ZERO, 255);                      // 8001F878
    jal(ctx, 0x8001F87Cu);                          // 8001F87C
    addiu(ctx, A3, ZERO, 255);                      // 8001F880
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001F884):
    PSX_BLOCK(8001F884, 8);
    addiu(ctx, V0, ZERO, 20);                       // 8001F884
    sw(ctx, 0x8001F888u, V0, SP, 16);               // 8001F888 depth index
    addiu(ctx, A0, ZERO, 1);                        // 8001F88C
    move(ctx, A1, ZERO);                            // 8001F890
    lui(ctx, A2, 0x0030);                           // 8001F894
    ori(ctx, A2, A2, 0x3030);                       // 8001F898
    jal(ctx, 0x8001F89Cu);                          // 8001F89C
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001F8A0
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8001F8A4):
    // Quad 2: the bar's frame, 130 x 10, grey pulsing with the clock.
    PSX_BLOCK(8001F8A4, 11);
    centre_x_and_height(ctx);                       // 8001F8A4-8001F8B8
    addiu(ctx, A0, V0, -64);                        // 8001F8BC
    addiu(ctx, A1, A1, -22);                        // 8001F8C0
    addiu(ctx, A2, ZERO, 130);                      // 8001F8C4
    jal(ctx, 0x8001F8C8u);                          // 8001F8C8
    addiu(ctx, A3, ZERO, 10);                       // 8001F8CC
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F8D0):
    BAR_TEXTURE(8001F8D0, 8001F8E4);                // 8001F8D0-8001F8E0
PSX_LABEL(8001F8E4):
    PSX_BLOCK(8001F8E4, 9);
    addiu(ctx, V0, ZERO, 4);                        // 8001F8E4
    sw(ctx, 0x8001F8E8u, V0, SP, 16);               // 8001F8E8 depth index
    lw(ctx, A2, GP, gp_off(kVblankClock));          // 8001F8EC
    addiu(ctx, A0, ZERO, 6);                        // 8001F8F0
    andi(ctx, A2, A2, 0x3F);                        // 8001F8F4
    sll(ctx, A2, A2, 2);                            // 8001F8F8 grey 0..252
    addiu(ctx, A1, ZERO, 1);                        // 8001F8FC
    jal(ctx, 0x8001F900u);                          // 8001F900
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001F904
    PSX_CALL(kQuadLinkGrey);
PSX_LABEL(8001F908):
    // Quad 3: the black backing, 128 x 8.
    PSX_BLOCK(8001F908, 11);
    centre_x_and_height(ctx);                       // 8001F908-8001F91C
    addiu(ctx, A0, V0, -63);                        // 8001F920
    addiu(ctx, A1, A1, -21);                        // 8001F924
    addiu(ctx, A2, ZERO, 128);                      // 8001F928
    jal(ctx, 0x8001F92Cu);                          // 8001F92C
    addiu(ctx, A3, ZERO, 8);                        // 8001F930
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F934):
    BAR_TEXTURE(8001F934, 8001F948);                // 8001F934-8001F944
PSX_LABEL(8001F948):
    PSX_BLOCK(8001F948, 7);
    addiu(ctx, V0, ZERO, 3);                        // 8001F948
    sw(ctx, 0x8001F94Cu, V0, SP, 16);               // 8001F94C depth index
    addiu(ctx, A0, ZERO, 6);                        // 8001F950
    addiu(ctx, A1, ZERO, 1);                        // 8001F954
    move(ctx, A2, ZERO);                            // 8001F958
    jal(ctx, 0x8001F95Cu);                          // 8001F95C
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001F960
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8001F964):
    // Quad 4: the bar, P = shown x 128 / 100 by a multiply-high.
    PSX_BLOCK(8001F964, 19);
    lw(ctx, V1, GP, gp_off(kProgressShown));        // 8001F964
    lui(ctx, A3, 0x51EB);                           // 8001F968
    ori(ctx, A3, A3, 0x851F);                       // 8001F96C
    sll(ctx, V1, V1, 7);                            // 8001F970 m
    mult(ctx, V1, A3);                              // 8001F974
    sra(ctx, V1, V1, 31);                           // 8001F978
    mfhi(ctx, A2);                                  // 8001F97C
    sra(ctx, A2, A2, 5);                            // 8001F980
    subu(ctx, A2, A2, V1);                          // 8001F984 P
    centre_x_and_height(ctx);                       // 8001F988-8001F99C
    addiu(ctx, A0, V0, -63);                        // 8001F9A0
    addiu(ctx, A1, A1, -21);                        // 8001F9A4
    jal(ctx, 0x8001F9A8u);                          // 8001F9A8
    addiu(ctx, A3, ZERO, 8);                        // 8001F9AC
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F9B0):
    BAR_TEXTURE(8001F9B0, 8001F9C4);                // 8001F9B0-8001F9C0
PSX_LABEL(8001F9C4):
    PSX_BLOCK(8001F9C4, 8);
    addiu(ctx, V0, ZERO, 2);                        // 8001F9C4
    sw(ctx, 0x8001F9C8u, V0, SP, 16);               // 8001F9C8 depth index
    addiu(ctx, A0, ZERO, 6);                        // 8001F9CC
    addiu(ctx, A1, ZERO, 1);                        // 8001F9D0
    lui(ctx, A2, 0x0020);                           // 8001F9D4
    ori(ctx, A2, A2, 0xFF20);                       // 8001F9D8
    jal(ctx, 0x8001F9DCu);                          // 8001F9DC
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001F9E0
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8001F9E4):
    PSX_BLOCK(8001F9E4, 4);
    lw(ctx, RA, SP, 24);                            // 8001F9E4
    nop<kLoadWalk>(ctx);                            // 8001F9E8
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 8001F9EC
        addiu(ctx, SP, SP, 32);                     // 8001F9F0
        PSX_JUMP_TO(t);
    }
}
