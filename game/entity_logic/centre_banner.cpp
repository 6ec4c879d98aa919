// Centre banner overlay: the level banner (label, two-digit level number,
// full-width strips tinted by its countdown) and then the message banner
// (one message image and its coloured strip), each uncovered from its left
// edge by a width that follows half a sine wave over its countdown. Each
// countdown loses 16 x frame step per call; the end of the level banner
// starts message 0. Display size, countdowns and the message index are read
// again from guest memory at each use.
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kSine = 0x8002DEA8u;

}  // namespace

// Entry: v0 = the level banner countdown, then on into the body.
PSX_GAME_ROUTINE(8001FA84, 0x4) {
    PSX_GAME_ENTRY(8001FA84) { PSX_RESUME_DEFAULT(8001FA84); }
    PSX_BLOCK(8001FA84, 1);
    lw(ctx, V0, GP, 0x284);                         // 8001FA84 level banner countdown
    PSX_FALLTHROUGH_GAME(8001FA88);
}

// s0 the banner width, s1 and s2 the level number's tens and units.
PSX_GAME_ROUTINE(8001FA88, 0x7AC) {
    PSX_GAME_ENTRY(8001FA88) {
        PSX_RESUME_AT(8001FAA8);
        PSX_RESUME_AT(8001FAB8);
        PSX_RESUME_AT(8001FACC);
        PSX_RESUME_AT(8001FAD0);
        PSX_RESUME_AT(8001FB0C);
        PSX_RESUME_AT(8001FB20);
        PSX_RESUME_AT(8001FB40);
        PSX_RESUME_AT(8001FB7C);
        PSX_RESUME_AT(8001FB90);
        PSX_RESUME_AT(8001FBAC);
        PSX_RESUME_AT(8001FBE8);
        PSX_RESUME_AT(8001FBFC);
        PSX_RESUME_AT(8001FC18);
        PSX_RESUME_AT(8001FCB8);
        PSX_RESUME_AT(8001FCD4);
        PSX_RESUME_AT(8001FCF0);
        PSX_RESUME_AT(8001FD2C);
        PSX_RESUME_AT(8001FD48);
        PSX_RESUME_AT(8001FD68);
        PSX_RESUME_AT(8001FDA0);
        PSX_RESUME_AT(8001FDBC);
        PSX_RESUME_AT(8001FDD8);
        PSX_RESUME_AT(8001FE14);
        PSX_RESUME_AT(8001FE30);
        PSX_RESUME_AT(8001FE50);
        PSX_RESUME_AT(8001FE78);
        PSX_RESUME_AT(8001FE8C);
        PSX_RESUME_AT(8001FEC0);
        PSX_RESUME_AT(8001FEE8);
        PSX_RESUME_AT(8001FEFC);
        PSX_RESUME_AT(8001FF1C);
        PSX_RESUME_AT(8001FF40);
        PSX_RESUME_AT(8001FF54);
        PSX_RESUME_AT(8001FF88);
        PSX_RESUME_AT(8001FFAC);
        PSX_RESUME_AT(8001FFC0);
        PSX_RESUME_AT(8001FFE0);
        PSX_RESUME_AT(8001FFFC);
        PSX_RESUME_AT(80020014);
        PSX_RESUME_AT(80020024);
        PSX_RESUME_AT(80020034);
        PSX_RESUME_AT(80020048);
        PSX_RESUME_AT(8002004C);
        PSX_RESUME_AT(80020088);
        PSX_RESUME_AT(800200AC);
        PSX_RESUME_AT(800200CC);
        PSX_RESUME_AT(80020108);
        PSX_RESUME_AT(8002012C);
        PSX_RESUME_AT(80020148);
        PSX_RESUME_AT(80020170);
        PSX_RESUME_AT(80020184);
        PSX_RESUME_AT(800201A0);
        PSX_RESUME_AT(800201C8);
        PSX_RESUME_AT(800201DC);
        PSX_RESUME_AT(800201FC);
        PSX_RESUME_AT(80020214);
        PSX_RESUME_DEFAULT(8001FA88);
    }
    PSX_BLOCK(8001FA88, 8);
    addiu(ctx, SP, SP, -48);                        // 8001FA88
    sw(ctx, 0x8001FA8Cu, S0, SP, 24);               // 8001FA8C
    sw(ctx, 0x8001FA90u, S1, SP, 28);               // 8001FA90
    sw(ctx, 0x8001FA94u, S2, SP, 32);               // 8001FA94
    sw(ctx, 0x8001FA98u, S3, SP, 36);               // 8001FA98
    sw(ctx, 0x8001FA9Cu, RA, SP, 40);               // 8001FA9C
    {
        const bool t = blez(ctx, V0);               // 8001FAA0 the level banner idle
        nop(ctx);                                   // 8001FAA4
        PSX_BRANCH(t, 80020014, 0x8001FAA8u);
    }
PSX_LABEL(8001FAA8):
    PSX_BLOCK(8001FAA8, 4);
    lw(ctx, V0, GP, 0x284);                         // 8001FAA8
    addiu(ctx, A0, ZERO, 2040);                     // 8001FAAC
    jal(ctx, 0x8001FAB0u);                          // 8001FAB0 sine(2040 - countdown)
    subu(ctx, A0, A0, V0);                          // 8001FAB4
    PSX_CALL(kSine);
PSX_LABEL(8001FAB8):
    PSX_BLOCK(8001FAB8, 5);
    sll(ctx, V1, V0, 8);                            // 8001FAB8
    subu(ctx, V1, V1, V0);                          // 8001FABC
    sra(ctx, S0, V1, 12);                           // 8001FAC0
    {
        const bool t = bgez(ctx, S0);               // 8001FAC4
        nop(ctx);                                   // 8001FAC8
        PSX_BRANCH(t, 8001FAD0, 0x8001FACCu);
    }
PSX_LABEL(8001FACC):
    PSX_BLOCK(8001FACC, 1);
    subu(ctx, S0, ZERO, S0);                        // 8001FACC w = |s x 255 >> 12|
    // Level quad 1: the label, stretched
PSX_LABEL(8001FAD0):
    PSX_BLOCK(8001FAD0, 15);
    lh(ctx, V1, GP, 0xf8);                          // 8001FAD0 display width
    nop(ctx);                                       // 8001FAD4
    srl(ctx, V0, V1, 31);                           // 8001FAD8
    addu(ctx, V1, V1, V0);                          // 8001FADC
    sra(ctx, A0, V1, 1);                            // 8001FAE0 cx
    addiu(ctx, A0, A0, -148);                       // 8001FAE4
    lh(ctx, V1, GP, 0xe8);                          // 8001FAE8 display height
    nop(ctx);                                       // 8001FAEC
    srl(ctx, V0, V1, 31);                           // 8001FAF0
    addu(ctx, V1, V1, V0);                          // 8001FAF4
    sra(ctx, A1, V1, 1);                            // 8001FAF8 cy
    addiu(ctx, A1, A1, -62);                        // 8001FAFC
    addiu(ctx, A2, S0, 40);                         // 8001FB00 banner width
    jal(ctx, 0x8001FB04u);                          // 8001FB04
    addiu(ctx, A3, ZERO, 42);                       // 8001FB08
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FB0C):
    PSX_BLOCK(8001FB0C, 5);
    addiu(ctx, A0, ZERO, 0);                        // 8001FB0C
    addiu(ctx, A1, ZERO, 102);                      // 8001FB10
    move(ctx, A2, S0);                              // 8001FB14 banner width
    jal(ctx, 0x8001FB18u);                          // 8001FB18
    addiu(ctx, A3, ZERO, 34);                       // 8001FB1C
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FB20):
    PSX_BLOCK(8001FB20, 8);
    addiu(ctx, V0, ZERO, 1);                        // 8001FB20
    sw(ctx, 0x8001FB24u, V0, SP, 16);               // 8001FB24 depth index
    addiu(ctx, A0, ZERO, 15);                       // 8001FB28
    addiu(ctx, A1, ZERO, 3);                        // 8001FB2C
    lui(ctx, A2, 0x0000);                           // 8001FB30
    ori(ctx, A2, A2, 0x8000);                       // 8001FB34
    jal(ctx, 0x8001FB38u);                          // 8001FB38
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FB3C
    PSX_CALL(kQuadLinkColour);
    // Level quad 2: the label
PSX_LABEL(8001FB40):
    PSX_BLOCK(8001FB40, 15);
    lh(ctx, V1, GP, 0xf8);                          // 8001FB40 display width
    nop(ctx);                                       // 8001FB44
    srl(ctx, V0, V1, 31);                           // 8001FB48
    addu(ctx, V1, V1, V0);                          // 8001FB4C
    sra(ctx, A0, V1, 1);                            // 8001FB50 cx
    addiu(ctx, A0, A0, -128);                       // 8001FB54
    lh(ctx, V1, GP, 0xe8);                          // 8001FB58 display height
    nop(ctx);                                       // 8001FB5C
    srl(ctx, V0, V1, 31);                           // 8001FB60
    addu(ctx, V1, V1, V0);                          // 8001FB64
    sra(ctx, A1, V1, 1);                            // 8001FB68 cy
    addiu(ctx, A1, A1, -58);                        // 8001FB6C
    move(ctx, A2, S0);                              // 8001FB70 banner width
    jal(ctx, 0x8001FB74u);                          // 8001FB74
    addiu(ctx, A3, ZERO, 34);                       // 8001FB78
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FB7C):
    PSX_BLOCK(8001FB7C, 5);
    addiu(ctx, A0, ZERO, 0);                        // 8001FB7C
    addiu(ctx, A1, ZERO, 102);                      // 8001FB80
    move(ctx, A2, S0);                              // 8001FB84 banner width
    jal(ctx, 0x8001FB88u);                          // 8001FB88
    addiu(ctx, A3, ZERO, 34);                       // 8001FB8C
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FB90):
    PSX_BLOCK(8001FB90, 7);
    addiu(ctx, V0, ZERO, 2);                        // 8001FB90
    sw(ctx, 0x8001FB94u, V0, SP, 16);               // 8001FB94 depth index
    addiu(ctx, A0, ZERO, 15);                       // 8001FB98
    addiu(ctx, A1, ZERO, 3);                        // 8001FB9C
    addiu(ctx, A2, ZERO, 128);                      // 8001FBA0
    jal(ctx, 0x8001FBA4u);                          // 8001FBA4
    addiu(ctx, A3, ZERO, 0x2c);                     // 8001FBA8
    PSX_CALL(kQuadLinkGrey);
    // Level quad 3: the label added
PSX_LABEL(8001FBAC):
    PSX_BLOCK(8001FBAC, 15);
    lh(ctx, V1, GP, 0xf8);                          // 8001FBAC display width
    nop(ctx);                                       // 8001FBB0
    srl(ctx, V0, V1, 31);                           // 8001FBB4
    addu(ctx, V1, V1, V0);                          // 8001FBB8
    sra(ctx, A0, V1, 1);                            // 8001FBBC cx
    addiu(ctx, A0, A0, -128);                       // 8001FBC0
    lh(ctx, V1, GP, 0xe8);                          // 8001FBC4 display height
    nop(ctx);                                       // 8001FBC8
    srl(ctx, V0, V1, 31);                           // 8001FBCC
    addu(ctx, V1, V1, V0);                          // 8001FBD0
    sra(ctx, A1, V1, 1);                            // 8001FBD4 cy
    addiu(ctx, A1, A1, -58);                        // 8001FBD8
    move(ctx, A2, S0);                              // 8001FBDC banner width
    jal(ctx, 0x8001FBE0u);                          // 8001FBE0
    addiu(ctx, A3, ZERO, 34);                       // 8001FBE4
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FBE8):
    PSX_BLOCK(8001FBE8, 5);
    addiu(ctx, A0, ZERO, 0);                        // 8001FBE8
    addiu(ctx, A1, ZERO, 102);                      // 8001FBEC
    move(ctx, A2, S0);                              // 8001FBF0 banner width
    jal(ctx, 0x8001FBF4u);                          // 8001FBF4
    addiu(ctx, A3, ZERO, 34);                       // 8001FBF8
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FBFC):
    PSX_BLOCK(8001FBFC, 7);
    addiu(ctx, V0, ZERO, 1);                        // 8001FBFC
    sw(ctx, 0x8001FC00u, V0, SP, 16);               // 8001FC00 depth index
    addiu(ctx, A0, ZERO, 15);                       // 8001FC04
    addiu(ctx, A1, ZERO, 1);                        // 8001FC08
    addiu(ctx, A2, ZERO, 128);                      // 8001FC0C
    jal(ctx, 0x8001FC10u);                          // 8001FC10
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FC14
    PSX_CALL(kQuadLinkGrey);
    // The level number read once: tens in s1, units in s2.
PSX_LABEL(8001FC18):
    PSX_BLOCK(8001FC18, 40);
    lw(ctx, V0, GP, 0x1d8);                         // 8001FC18 level number
    lui(ctx, V1, 0x51EB);                           // 8001FC1C
    ori(ctx, V1, V1, 0x851F);                       // 8001FC20
    mult(ctx, V0, V1);                              // 8001FC24
    sra(ctx, A0, V0, 31);                           // 8001FC28
    mfhi(ctx, V1);                                  // 8001FC2C
    sra(ctx, V1, V1, 5);                            // 8001FC30
    subu(ctx, V1, V1, A0);                          // 8001FC34 n / 100
    sll(ctx, A1, V1, 6);                            // 8001FC38
    sll(ctx, A2, V1, 5);                            // 8001FC3C
    addu(ctx, A1, A1, A2);                          // 8001FC40
    sll(ctx, A2, V1, 2);                            // 8001FC44
    addu(ctx, A1, A1, A2);                          // 8001FC48 100 x (n / 100)
    subu(ctx, V0, V0, A1);                          // 8001FC4C r
    lui(ctx, V1, 0x6666);                           // 8001FC50
    ori(ctx, V1, V1, 0x6667);                       // 8001FC54
    mult(ctx, V0, V1);                              // 8001FC58
    sra(ctx, A0, V0, 31);                           // 8001FC5C
    mfhi(ctx, V1);                                  // 8001FC60
    sra(ctx, V1, V1, 2);                            // 8001FC64
    subu(ctx, S1, V1, A0);                          // 8001FC68 tens
    sll(ctx, A1, S1, 2);                            // 8001FC6C
    addu(ctx, A1, A1, S1);                          // 8001FC70
    sll(ctx, A1, A1, 1);                            // 8001FC74
    subu(ctx, S2, V0, A1);                          // 8001FC78 units
    // Level quad 4: tens
    lh(ctx, V1, GP, 0xf8);                          // 8001FC7C display width
    nop(ctx);                                       // 8001FC80
    srl(ctx, V0, V1, 31);                           // 8001FC84
    addu(ctx, V1, V1, V0);                          // 8001FC88
    sra(ctx, A0, V1, 1);                            // 8001FC8C cx
    addiu(ctx, A0, A0, -20);                        // 8001FC90
    lh(ctx, V1, GP, 0xe8);                          // 8001FC94 display height
    nop(ctx);                                       // 8001FC98
    srl(ctx, V0, V1, 31);                           // 8001FC9C
    addu(ctx, V1, V1, V0);                          // 8001FCA0
    sra(ctx, A1, V1, 1);                            // 8001FCA4 cy
    addiu(ctx, A1, A1, 2);                          // 8001FCA8
    addiu(ctx, A2, ZERO, 20);                       // 8001FCAC
    jal(ctx, 0x8001FCB0u);                          // 8001FCB0
    addiu(ctx, A3, ZERO, 34);                       // 8001FCB4
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FCB8):
    PSX_BLOCK(8001FCB8, 7);
    sll(ctx, A0, S1, 4);                            // 8001FCB8
    sll(ctx, V0, S1, 2);                            // 8001FCBC
    addu(ctx, A0, A0, V0);                          // 8001FCC0 20 x digit
    addiu(ctx, A1, ZERO, 136);                      // 8001FCC4
    addiu(ctx, A2, ZERO, 20);                       // 8001FCC8
    jal(ctx, 0x8001FCCCu);                          // 8001FCCC
    addiu(ctx, A3, ZERO, 34);                       // 8001FCD0
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FCD4):
    PSX_BLOCK(8001FCD4, 7);
    addiu(ctx, V0, ZERO, 1);                        // 8001FCD4
    sw(ctx, 0x8001FCD8u, V0, SP, 16);               // 8001FCD8 depth index
    addiu(ctx, A0, ZERO, 15);                       // 8001FCDC
    addiu(ctx, A1, ZERO, 1);                        // 8001FCE0
    addiu(ctx, A2, ZERO, 192);                      // 8001FCE4
    jal(ctx, 0x8001FCE8u);                          // 8001FCE8
    addiu(ctx, A3, ZERO, 0x2c);                     // 8001FCEC
    PSX_CALL(kQuadLinkGrey);
    // Level quad 5: tens, stretched
PSX_LABEL(8001FCF0):
    PSX_BLOCK(8001FCF0, 15);
    lh(ctx, V1, GP, 0xf8);                          // 8001FCF0 display width
    nop(ctx);                                       // 8001FCF4
    srl(ctx, V0, V1, 31);                           // 8001FCF8
    addu(ctx, V1, V1, V0);                          // 8001FCFC
    sra(ctx, A0, V1, 1);                            // 8001FD00 cx
    addiu(ctx, A0, A0, -25);                        // 8001FD04
    lh(ctx, V1, GP, 0xe8);                          // 8001FD08 display height
    nop(ctx);                                       // 8001FD0C
    srl(ctx, V0, V1, 31);                           // 8001FD10
    addu(ctx, V1, V1, V0);                          // 8001FD14
    sra(ctx, A1, V1, 1);                            // 8001FD18 cy
    addiu(ctx, A1, A1, -2);                         // 8001FD1C
    addiu(ctx, A2, ZERO, 30);                       // 8001FD20
    jal(ctx, 0x8001FD24u);                          // 8001FD24
    addiu(ctx, A3, ZERO, 42);                       // 8001FD28
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FD2C):
    PSX_BLOCK(8001FD2C, 7);
    sll(ctx, A0, S1, 4);                            // 8001FD2C
    sll(ctx, V0, S1, 2);                            // 8001FD30
    addu(ctx, A0, A0, V0);                          // 8001FD34 20 x digit
    addiu(ctx, A1, ZERO, 136);                      // 8001FD38
    addiu(ctx, A2, ZERO, 20);                       // 8001FD3C
    jal(ctx, 0x8001FD40u);                          // 8001FD40
    addiu(ctx, A3, ZERO, 34);                       // 8001FD44
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FD48):
    PSX_BLOCK(8001FD48, 8);
    addiu(ctx, V0, ZERO, 1);                        // 8001FD48
    sw(ctx, 0x8001FD4Cu, V0, SP, 16);               // 8001FD4C depth index
    addiu(ctx, A0, ZERO, 15);                       // 8001FD50
    addiu(ctx, A1, ZERO, 3);                        // 8001FD54
    lui(ctx, A2, 0x0000);                           // 8001FD58
    ori(ctx, A2, A2, 0xc000);                       // 8001FD5C
    jal(ctx, 0x8001FD60u);                          // 8001FD60
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FD64
    PSX_CALL(kQuadLinkColour);
    // Level quad 6: units
PSX_LABEL(8001FD68):
    PSX_BLOCK(8001FD68, 14);
    lh(ctx, V1, GP, 0xf8);                          // 8001FD68 display width
    nop(ctx);                                       // 8001FD6C
    srl(ctx, V0, V1, 31);                           // 8001FD70
    addu(ctx, V1, V1, V0);                          // 8001FD74
    sra(ctx, A0, V1, 1);                            // 8001FD78 cx
    lh(ctx, V1, GP, 0xe8);                          // 8001FD7C display height
    nop(ctx);                                       // 8001FD80
    srl(ctx, V0, V1, 31);                           // 8001FD84
    addu(ctx, V1, V1, V0);                          // 8001FD88
    sra(ctx, A1, V1, 1);                            // 8001FD8C cy
    addiu(ctx, A1, A1, 2);                          // 8001FD90
    addiu(ctx, A2, ZERO, 20);                       // 8001FD94
    jal(ctx, 0x8001FD98u);                          // 8001FD98
    addiu(ctx, A3, ZERO, 34);                       // 8001FD9C
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FDA0):
    PSX_BLOCK(8001FDA0, 7);
    sll(ctx, A0, S2, 4);                            // 8001FDA0
    sll(ctx, V0, S2, 2);                            // 8001FDA4
    addu(ctx, A0, A0, V0);                          // 8001FDA8 20 x digit
    addiu(ctx, A1, ZERO, 136);                      // 8001FDAC
    addiu(ctx, A2, ZERO, 20);                       // 8001FDB0
    jal(ctx, 0x8001FDB4u);                          // 8001FDB4
    addiu(ctx, A3, ZERO, 34);                       // 8001FDB8
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FDBC):
    PSX_BLOCK(8001FDBC, 7);
    addiu(ctx, V0, ZERO, 1);                        // 8001FDBC
    sw(ctx, 0x8001FDC0u, V0, SP, 16);               // 8001FDC0 depth index
    addiu(ctx, A0, ZERO, 15);                       // 8001FDC4
    addiu(ctx, A1, ZERO, 1);                        // 8001FDC8
    addiu(ctx, A2, ZERO, 192);                      // 8001FDCC
    jal(ctx, 0x8001FDD0u);                          // 8001FDD0
    addiu(ctx, A3, ZERO, 0x2c);                     // 8001FDD4
    PSX_CALL(kQuadLinkGrey);
    // Level quad 7: units, stretched
PSX_LABEL(8001FDD8):
    PSX_BLOCK(8001FDD8, 15);
    lh(ctx, V1, GP, 0xf8);                          // 8001FDD8 display width
    nop(ctx);                                       // 8001FDDC
    srl(ctx, V0, V1, 31);                           // 8001FDE0
    addu(ctx, V1, V1, V0);                          // 8001FDE4
    sra(ctx, A0, V1, 1);                            // 8001FDE8 cx
    addiu(ctx, A0, A0, -5);                         // 8001FDEC
    lh(ctx, V1, GP, 0xe8);                          // 8001FDF0 display height
    nop(ctx);                                       // 8001FDF4
    srl(ctx, V0, V1, 31);                           // 8001FDF8
    addu(ctx, V1, V1, V0);                          // 8001FDFC
    sra(ctx, A1, V1, 1);                            // 8001FE00 cy
    addiu(ctx, A1, A1, -2);                         // 8001FE04
    addiu(ctx, A2, ZERO, 30);                       // 8001FE08
    jal(ctx, 0x8001FE0Cu);                          // 8001FE0C
    addiu(ctx, A3, ZERO, 42);                       // 8001FE10
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FE14):
    PSX_BLOCK(8001FE14, 7);
    sll(ctx, A0, S2, 4);                            // 8001FE14
    sll(ctx, V0, S2, 2);                            // 8001FE18
    addu(ctx, A0, A0, V0);                          // 8001FE1C 20 x digit
    addiu(ctx, A1, ZERO, 136);                      // 8001FE20
    addiu(ctx, A2, ZERO, 20);                       // 8001FE24
    jal(ctx, 0x8001FE28u);                          // 8001FE28
    addiu(ctx, A3, ZERO, 34);                       // 8001FE2C
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FE30):
    PSX_BLOCK(8001FE30, 8);
    addiu(ctx, V0, ZERO, 1);                        // 8001FE30
    sw(ctx, 0x8001FE34u, V0, SP, 16);               // 8001FE34 depth index
    addiu(ctx, A0, ZERO, 15);                       // 8001FE38
    addiu(ctx, A1, ZERO, 3);                        // 8001FE3C
    lui(ctx, A2, 0x0000);                           // 8001FE40
    ori(ctx, A2, A2, 0xc000);                       // 8001FE44
    jal(ctx, 0x8001FE48u);                          // 8001FE48
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FE4C
    PSX_CALL(kQuadLinkColour);
    // Level quad 8: full-width strip
PSX_LABEL(8001FE50):
    PSX_BLOCK(8001FE50, 10);
    addiu(ctx, A0, ZERO, 0);                        // 8001FE50
    lh(ctx, V1, GP, 0xe8);                          // 8001FE54 display height
    nop(ctx);                                       // 8001FE58
    srl(ctx, V0, V1, 31);                           // 8001FE5C
    addu(ctx, V1, V1, V0);                          // 8001FE60
    sra(ctx, A1, V1, 1);                            // 8001FE64 cy
    addiu(ctx, A1, A1, -60);                        // 8001FE68
    lh(ctx, A2, GP, 0xf8);                          // 8001FE6C display width
    jal(ctx, 0x8001FE70u);                          // 8001FE70
    addiu(ctx, A3, ZERO, 34);                       // 8001FE74
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FE78):
    PSX_BLOCK(8001FE78, 5);
    addiu(ctx, A0, ZERO, 168);                      // 8001FE78
    addiu(ctx, A1, ZERO, 136);                      // 8001FE7C
    addiu(ctx, A2, ZERO, 0);                        // 8001FE80
    jal(ctx, 0x8001FE84u);                          // 8001FE84
    addiu(ctx, A3, ZERO, 47);                       // 8001FE88
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FE8C):
    PSX_BLOCK(8001FE8C, 13);
    addiu(ctx, V0, ZERO, 2);                        // 8001FE8C
    sw(ctx, 0x8001FE90u, V0, SP, 16);               // 8001FE90 depth index
    lw(ctx, V0, GP, 0x284);                         // 8001FE94 level banner countdown
    addiu(ctx, A0, ZERO, 6);                        // 8001FE98
    addiu(ctx, A1, ZERO, 1);                        // 8001FE9C
    sra(ctx, V1, V0, 4);                            // 8001FEA0
    sra(ctx, A2, V0, 3);                            // 8001FEA4
    sll(ctx, A2, A2, 8);                            // 8001FEA8
    or_(ctx, A2, A2, V1);                           // 8001FEAC
    sll(ctx, V1, V1, 16);                           // 8001FEB0
    or_(ctx, A2, A2, V1);                           // 8001FEB4 strip colour
    jal(ctx, 0x8001FEB8u);                          // 8001FEB8
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FEBC
    PSX_CALL(kQuadLinkColour);
    // Level quad 9: full-width strip
PSX_LABEL(8001FEC0):
    PSX_BLOCK(8001FEC0, 10);
    addiu(ctx, A0, ZERO, 0);                        // 8001FEC0
    lh(ctx, V1, GP, 0xe8);                          // 8001FEC4 display height
    nop(ctx);                                       // 8001FEC8
    srl(ctx, V0, V1, 31);                           // 8001FECC
    addu(ctx, V1, V1, V0);                          // 8001FED0
    sra(ctx, A1, V1, 1);                            // 8001FED4 cy
    addiu(ctx, A1, A1, -60);                        // 8001FED8
    lh(ctx, A2, GP, 0xf8);                          // 8001FEDC display width
    jal(ctx, 0x8001FEE0u);                          // 8001FEE0
    addiu(ctx, A3, ZERO, 34);                       // 8001FEE4
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FEE8):
    PSX_BLOCK(8001FEE8, 5);
    addiu(ctx, A0, ZERO, 168);                      // 8001FEE8
    addiu(ctx, A1, ZERO, 136);                      // 8001FEEC
    addiu(ctx, A2, ZERO, 0);                        // 8001FEF0
    jal(ctx, 0x8001FEF4u);                          // 8001FEF4
    addiu(ctx, A3, ZERO, 47);                       // 8001FEF8
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FEFC):
    PSX_BLOCK(8001FEFC, 8);
    addiu(ctx, V0, ZERO, 3);                        // 8001FEFC
    sw(ctx, 0x8001FF00u, V0, SP, 16);               // 8001FF00 depth index
    addiu(ctx, A0, ZERO, 6);                        // 8001FF04
    addiu(ctx, A1, ZERO, 2);                        // 8001FF08
    lui(ctx, A2, 0x0080);                           // 8001FF0C
    ori(ctx, A2, A2, 0x8080);                       // 8001FF10
    jal(ctx, 0x8001FF14u);                          // 8001FF14
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FF18
    PSX_CALL(kQuadLinkColour);
    // Level quad 10: full-width strip
PSX_LABEL(8001FF1C):
    PSX_BLOCK(8001FF1C, 9);
    addiu(ctx, A0, ZERO, 0);                        // 8001FF1C
    lh(ctx, V1, GP, 0xe8);                          // 8001FF20 display height
    nop(ctx);                                       // 8001FF24
    srl(ctx, V0, V1, 31);                           // 8001FF28
    addu(ctx, V1, V1, V0);                          // 8001FF2C
    sra(ctx, A1, V1, 1);                            // 8001FF30 cy
    lh(ctx, A2, GP, 0xf8);                          // 8001FF34 display width
    jal(ctx, 0x8001FF38u);                          // 8001FF38
    addiu(ctx, A3, ZERO, 34);                       // 8001FF3C
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FF40):
    PSX_BLOCK(8001FF40, 5);
    addiu(ctx, A0, ZERO, 168);                      // 8001FF40
    addiu(ctx, A1, ZERO, 136);                      // 8001FF44
    addiu(ctx, A2, ZERO, 0);                        // 8001FF48
    jal(ctx, 0x8001FF4Cu);                          // 8001FF4C
    addiu(ctx, A3, ZERO, 47);                       // 8001FF50
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FF54):
    PSX_BLOCK(8001FF54, 13);
    addiu(ctx, V0, ZERO, 2);                        // 8001FF54
    sw(ctx, 0x8001FF58u, V0, SP, 16);               // 8001FF58 depth index
    lw(ctx, V0, GP, 0x284);                         // 8001FF5C level banner countdown
    addiu(ctx, A0, ZERO, 6);                        // 8001FF60
    addiu(ctx, A1, ZERO, 1);                        // 8001FF64
    sra(ctx, V1, V0, 4);                            // 8001FF68
    sra(ctx, A2, V0, 3);                            // 8001FF6C
    sll(ctx, A2, A2, 8);                            // 8001FF70
    or_(ctx, A2, A2, V1);                           // 8001FF74
    sll(ctx, V1, V1, 16);                           // 8001FF78
    or_(ctx, A2, A2, V1);                           // 8001FF7C strip colour
    jal(ctx, 0x8001FF80u);                          // 8001FF80
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FF84
    PSX_CALL(kQuadLinkColour);
    // Level quad 11: full-width strip
PSX_LABEL(8001FF88):
    PSX_BLOCK(8001FF88, 9);
    addiu(ctx, A0, ZERO, 0);                        // 8001FF88
    lh(ctx, V1, GP, 0xe8);                          // 8001FF8C display height
    nop(ctx);                                       // 8001FF90
    srl(ctx, V0, V1, 31);                           // 8001FF94
    addu(ctx, V1, V1, V0);                          // 8001FF98
    sra(ctx, A1, V1, 1);                            // 8001FF9C cy
    lh(ctx, A2, GP, 0xf8);                          // 8001FFA0 display width
    jal(ctx, 0x8001FFA4u);                          // 8001FFA4
    addiu(ctx, A3, ZERO, 34);                       // 8001FFA8
    PSX_CALL(kQuadRect);
PSX_LABEL(8001FFAC):
    PSX_BLOCK(8001FFAC, 5);
    addiu(ctx, A0, ZERO, 168);                      // 8001FFAC
    addiu(ctx, A1, ZERO, 136);                      // 8001FFB0
    addiu(ctx, A2, ZERO, 0);                        // 8001FFB4
    jal(ctx, 0x8001FFB8u);                          // 8001FFB8
    addiu(ctx, A3, ZERO, 47);                       // 8001FFBC
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001FFC0):
    PSX_BLOCK(8001FFC0, 8);
    addiu(ctx, V0, ZERO, 3);                        // 8001FFC0
    sw(ctx, 0x8001FFC4u, V0, SP, 16);               // 8001FFC4 depth index
    addiu(ctx, A0, ZERO, 6);                        // 8001FFC8
    addiu(ctx, A1, ZERO, 2);                        // 8001FFCC
    lui(ctx, A2, 0x0080);                           // 8001FFD0
    ori(ctx, A2, A2, 0x8080);                       // 8001FFD4
    jal(ctx, 0x8001FFD8u);                          // 8001FFD8
    addiu(ctx, A3, ZERO, 0x2e);                     // 8001FFDC
    PSX_CALL(kQuadLinkColour);
    // The level countdown down by 16 x frame step; its end arms message 0.
PSX_LABEL(8001FFE0):
    PSX_BLOCK(8001FFE0, 7);
    lw(ctx, V0, GP, 0x284);                         // 8001FFE0
    lw(ctx, V1, GP, 0x174);                         // 8001FFE4 frame step
    nop(ctx);                                       // 8001FFE8
    sll(ctx, V1, V1, 4);                            // 8001FFEC
    subu(ctx, V0, V0, V1);                          // 8001FFF0
    {
        const bool t = bgtz(ctx, V0);               // 8001FFF4
        sw(ctx, 0x8001FFF8u, V0, GP, 0x284);        // 8001FFF8
        PSX_BRANCH(t, 80020014, 0x8001FFFCu);
    }
PSX_LABEL(8001FFFC):
    PSX_BLOCK(8001FFFC, 6);
    addiu(ctx, V0, ZERO, 2048);                     // 8001FFFC
    sw(ctx, 0x80020000u, V0, GP, 0x2ac);            // 80020000 message countdown
    sw(ctx, 0x80020004u, ZERO, GP, 0x278);          // 80020004 message 0
    lui(ctx, V0, 0x0040);                           // 80020008
    ori(ctx, V0, V0, 0x8040);                       // 8002000C
    sw(ctx, 0x80020010u, V0, GP, 0x25c);            // 80020010 message colour
    // The message banner.
PSX_LABEL(80020014):
    PSX_BLOCK(80020014, 4);
    lw(ctx, V0, GP, 0x2ac);                         // 80020014
    nop(ctx);                                       // 80020018
    {
        const bool t = blez(ctx, V0);               // 8002001C the message banner idle
        nop(ctx);                                   // 80020020
        PSX_BRANCH(t, 80020214, 0x80020024u);
    }
PSX_LABEL(80020024):
    PSX_BLOCK(80020024, 4);
    lw(ctx, V0, GP, 0x2ac);                         // 80020024
    addiu(ctx, A0, ZERO, 2040);                     // 80020028
    jal(ctx, 0x8002002Cu);                          // 8002002C sine(2040 - countdown)
    subu(ctx, A0, A0, V0);                          // 80020030
    PSX_CALL(kSine);
PSX_LABEL(80020034):
    PSX_BLOCK(80020034, 5);
    sll(ctx, V1, V0, 8);                            // 80020034
    subu(ctx, V1, V1, V0);                          // 80020038
    sra(ctx, S0, V1, 12);                           // 8002003C
    {
        const bool t = bgez(ctx, S0);               // 80020040
        nop(ctx);                                   // 80020044
        PSX_BRANCH(t, 8002004C, 0x80020048u);
    }
PSX_LABEL(80020048):
    PSX_BLOCK(80020048, 1);
    subu(ctx, S0, ZERO, S0);                        // 80020048 w = |s x 255 >> 12|
    // Message quad 1: the image, stretched
PSX_LABEL(8002004C):
    PSX_BLOCK(8002004C, 15);
    lh(ctx, V1, GP, 0xf8);                          // 8002004C display width
    nop(ctx);                                       // 80020050
    srl(ctx, V0, V1, 31);                           // 80020054
    addu(ctx, V1, V1, V0);                          // 80020058
    sra(ctx, A0, V1, 1);                            // 8002005C cx
    addiu(ctx, A0, A0, -148);                       // 80020060
    lh(ctx, V1, GP, 0xe8);                          // 80020064 display height
    nop(ctx);                                       // 80020068
    srl(ctx, V0, V1, 31);                           // 8002006C
    addu(ctx, V1, V1, V0);                          // 80020070
    sra(ctx, A1, V1, 1);                            // 80020074 cy
    addiu(ctx, A1, A1, -62);                        // 80020078
    addiu(ctx, A2, S0, 40);                         // 8002007C banner width
    jal(ctx, 0x80020080u);                          // 80020080
    addiu(ctx, A3, ZERO, 42);                       // 80020084
    PSX_CALL(kQuadRect);
PSX_LABEL(80020088):
    PSX_BLOCK(80020088, 9);
    addiu(ctx, A0, ZERO, 0);                        // 80020088
    lw(ctx, V0, GP, 0x278);                         // 8002008C message index
    nop(ctx);                                       // 80020090
    sll(ctx, A1, V0, 5);                            // 80020094
    sll(ctx, V0, V0, 1);                            // 80020098
    addu(ctx, A1, A1, V0);                          // 8002009C 34 x index
    move(ctx, A2, S0);                              // 800200A0 banner width
    jal(ctx, 0x800200A4u);                          // 800200A4
    addiu(ctx, A3, ZERO, 34);                       // 800200A8
    PSX_CALL(kQuadTexRect);
PSX_LABEL(800200AC):
    PSX_BLOCK(800200AC, 8);
    addiu(ctx, V0, ZERO, 1);                        // 800200AC
    sw(ctx, 0x800200B0u, V0, SP, 16);               // 800200B0 depth index
    addiu(ctx, A0, ZERO, 15);                       // 800200B4
    addiu(ctx, A1, ZERO, 3);                        // 800200B8
    lui(ctx, A2, 0x0000);                           // 800200BC
    ori(ctx, A2, A2, 0x8000);                       // 800200C0
    jal(ctx, 0x800200C4u);                          // 800200C4
    addiu(ctx, A3, ZERO, 0x2e);                     // 800200C8
    PSX_CALL(kQuadLinkColour);
    // Message quad 2: the image
PSX_LABEL(800200CC):
    PSX_BLOCK(800200CC, 15);
    lh(ctx, V1, GP, 0xf8);                          // 800200CC display width
    nop(ctx);                                       // 800200D0
    srl(ctx, V0, V1, 31);                           // 800200D4
    addu(ctx, V1, V1, V0);                          // 800200D8
    sra(ctx, A0, V1, 1);                            // 800200DC cx
    addiu(ctx, A0, A0, -128);                       // 800200E0
    lh(ctx, V1, GP, 0xe8);                          // 800200E4 display height
    nop(ctx);                                       // 800200E8
    srl(ctx, V0, V1, 31);                           // 800200EC
    addu(ctx, V1, V1, V0);                          // 800200F0
    sra(ctx, A1, V1, 1);                            // 800200F4 cy
    addiu(ctx, A1, A1, -58);                        // 800200F8
    move(ctx, A2, S0);                              // 800200FC banner width
    jal(ctx, 0x80020100u);                          // 80020100
    addiu(ctx, A3, ZERO, 34);                       // 80020104
    PSX_CALL(kQuadRect);
PSX_LABEL(80020108):
    PSX_BLOCK(80020108, 9);
    addiu(ctx, A0, ZERO, 0);                        // 80020108
    lw(ctx, V0, GP, 0x278);                         // 8002010C message index
    nop(ctx);                                       // 80020110
    sll(ctx, A1, V0, 5);                            // 80020114
    sll(ctx, V0, V0, 1);                            // 80020118
    addu(ctx, A1, A1, V0);                          // 8002011C 34 x index
    move(ctx, A2, S0);                              // 80020120 banner width
    jal(ctx, 0x80020124u);                          // 80020124
    addiu(ctx, A3, ZERO, 34);                       // 80020128
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8002012C):
    PSX_BLOCK(8002012C, 7);
    addiu(ctx, V0, ZERO, 2);                        // 8002012C
    sw(ctx, 0x80020130u, V0, SP, 16);               // 80020130 depth index
    addiu(ctx, A0, ZERO, 15);                       // 80020134
    addiu(ctx, A1, ZERO, 0);                        // 80020138
    addiu(ctx, A2, ZERO, 128);                      // 8002013C
    jal(ctx, 0x80020140u);                          // 80020140
    addiu(ctx, A3, ZERO, 0x2e);                     // 80020144
    PSX_CALL(kQuadLinkGrey);
    // Message quad 3: the coloured strip
PSX_LABEL(80020148):
    PSX_BLOCK(80020148, 10);
    addiu(ctx, A0, ZERO, 0);                        // 80020148
    lh(ctx, V1, GP, 0xe8);                          // 8002014C display height
    nop(ctx);                                       // 80020150
    srl(ctx, V0, V1, 31);                           // 80020154
    addu(ctx, V1, V1, V0);                          // 80020158
    sra(ctx, A1, V1, 1);                            // 8002015C cy
    addiu(ctx, A1, A1, -60);                        // 80020160
    lh(ctx, A2, GP, 0xf8);                          // 80020164 display width
    jal(ctx, 0x80020168u);                          // 80020168
    addiu(ctx, A3, ZERO, 34);                       // 8002016C
    PSX_CALL(kQuadRect);
PSX_LABEL(80020170):
    PSX_BLOCK(80020170, 5);
    addiu(ctx, A0, ZERO, 168);                      // 80020170
    addiu(ctx, A1, ZERO, 136);                      // 80020174
    addiu(ctx, A2, ZERO, 0);                        // 80020178
    jal(ctx, 0x8002017Cu);                          // 8002017C
    addiu(ctx, A3, ZERO, 47);                       // 80020180
    PSX_CALL(kQuadTexRect);
PSX_LABEL(80020184):
    PSX_BLOCK(80020184, 7);
    addiu(ctx, V0, ZERO, 3);                        // 80020184
    sw(ctx, 0x80020188u, V0, SP, 16);               // 80020188 depth index
    addiu(ctx, A0, ZERO, 6);                        // 8002018C
    addiu(ctx, A1, ZERO, 3);                        // 80020190
    lw(ctx, A2, GP, 0x25c);                         // 80020194 message banner colour
    jal(ctx, 0x80020198u);                          // 80020198
    addiu(ctx, A3, ZERO, 0x2e);                     // 8002019C
    PSX_CALL(kQuadLinkColour);
    // Message quad 4: the darkening strip
PSX_LABEL(800201A0):
    PSX_BLOCK(800201A0, 10);
    addiu(ctx, A0, ZERO, 0);                        // 800201A0
    lh(ctx, V1, GP, 0xe8);                          // 800201A4 display height
    nop(ctx);                                       // 800201A8
    srl(ctx, V0, V1, 31);                           // 800201AC
    addu(ctx, V1, V1, V0);                          // 800201B0
    sra(ctx, A1, V1, 1);                            // 800201B4 cy
    addiu(ctx, A1, A1, -60);                        // 800201B8
    lh(ctx, A2, GP, 0xf8);                          // 800201BC display width
    jal(ctx, 0x800201C0u);                          // 800201C0
    addiu(ctx, A3, ZERO, 34);                       // 800201C4
    PSX_CALL(kQuadRect);
PSX_LABEL(800201C8):
    PSX_BLOCK(800201C8, 5);
    addiu(ctx, A0, ZERO, 168);                      // 800201C8
    addiu(ctx, A1, ZERO, 136);                      // 800201CC
    addiu(ctx, A2, ZERO, 0);                        // 800201D0
    jal(ctx, 0x800201D4u);                          // 800201D4
    addiu(ctx, A3, ZERO, 47);                       // 800201D8
    PSX_CALL(kQuadTexRect);
PSX_LABEL(800201DC):
    PSX_BLOCK(800201DC, 8);
    addiu(ctx, V0, ZERO, 4);                        // 800201DC
    sw(ctx, 0x800201E0u, V0, SP, 16);               // 800201E0 depth index
    addiu(ctx, A0, ZERO, 6);                        // 800201E4
    addiu(ctx, A1, ZERO, 2);                        // 800201E8
    lui(ctx, A2, 0x0050);                           // 800201EC
    ori(ctx, A2, A2, 0x5050);                       // 800201F0
    jal(ctx, 0x800201F4u);                          // 800201F4
    addiu(ctx, A3, ZERO, 0x2e);                     // 800201F8
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(800201FC):
    PSX_BLOCK(800201FC, 6);
    lw(ctx, V0, GP, 0x2ac);                         // 800201FC
    lw(ctx, V1, GP, 0x174);                         // 80020200
    nop(ctx);                                       // 80020204
    sll(ctx, V1, V1, 4);                            // 80020208
    subu(ctx, V0, V0, V1);                          // 8002020C
    sw(ctx, 0x80020210u, V0, GP, 0x2ac);            // 80020210
PSX_LABEL(80020214):
    PSX_BLOCK(80020214, 7);
    lw(ctx, RA, SP, 40);                            // 80020214
    lw(ctx, S3, SP, 36);                            // 80020218
    lw(ctx, S2, SP, 32);                            // 8002021C
    lw(ctx, S1, SP, 28);                            // 80020220
    lw(ctx, S0, SP, 24);                            // 80020224
    {
        const u32 t = jr(ctx, RA);                  // 80020228
        addiu(ctx, SP, SP, 48);                     // 8002022C
        PSX_JUMP_TO(t);
    }
}
