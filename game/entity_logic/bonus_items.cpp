// Bonus items: a table of eight 28-byte records at 0x8008B8E8. The spawn takes
// the first free record (kind, life 500, the start and target vectors copied
// unaligned); the per-frame pass flies each item from start to target on an
// arc (a half sine lift of 2500, a bob of 80 with the VBlank counter), ages
// it by the frame step, blinks it in its last 100 VBlanks, projects it and,
// inside the depth window, draws the sprite with its pulsing grey and a glow.
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kBonusTable = 0x8008B8E8u, kFrameStep = 0x8007B9FCu, kFrameCounter = 0x8007BB20u,
              kOtLength = 0x1F8000B4u;
constexpr u32 kSine = 0x8002DEA8u, kProject = 0x80024818u;

}  // namespace

PSX_GAME_ROUTINE(8001EEF0, 0xa4) {
    PSX_GAME_ENTRY(8001EEF0) {
        PSX_RESUME_AT(8001EF00);
        PSX_RESUME_AT(8001EF10);
        PSX_RESUME_AT(8001EF20);
        PSX_RESUME_AT(8001EF28);
        PSX_RESUME_AT(8001EF80);
        PSX_RESUME_DEFAULT(8001EEF0);
    }
    PSX_BLOCK(8001EEF0, 4);
    addiu(ctx, SP, SP, -8);                         // 8001EEF0
    lui(ctx, V1, hi(kBonusTable));                  // 8001EEF4
    addiu(ctx, V1, V1, lo(kBonusTable));            // 8001EEF8
    move(ctx, T0, ZERO);                            // 8001EEFC
PSX_LABEL(8001EF00):
    PSX_BLOCK(8001EF00, 4);
    lh(ctx, V0, V1, 16);                            // 8001EF00 active
    nop(ctx);                                       // 8001EF04
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001EF08 the first free record
        nop(ctx);                                   // 8001EF0C
        PSX_BRANCH(t, 8001EF28, 0x8001EF10u);
    }
PSX_LABEL(8001EF10):
    PSX_BLOCK(8001EF10, 4);
    addiu(ctx, T0, T0, 1);                          // 8001EF10
    slti(ctx, V0, T0, 8);                           // 8001EF14
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001EF18
        addiu(ctx, V1, V1, 28);                     // 8001EF1C
        PSX_BRANCH(t, 8001EF00, 0x8001EF20u);
    }
PSX_LABEL(8001EF20):
    PSX_BLOCK(8001EF20, 2);
    j(ctx);                                         // 8001EF20 all eight in play: nothing
    nop(ctx);                                       // 8001EF24
    PSX_GOTO(8001EF80);
PSX_LABEL(8001EF28):
    PSX_BLOCK(8001EF28, 22);
    addiu(ctx, V0, ZERO, 1);                        // 8001EF28
    sh(ctx, 0x8001EF2Cu, V0, V1, 16);               // 8001EF2C active
    sh(ctx, 0x8001EF30u, ZERO, V1, 18);             // 8001EF30 progress
    sh(ctx, 0x8001EF34u, A2, V1, 20);               // 8001EF34 kind
    addiu(ctx, V0, ZERO, 500);                      // 8001EF38
    sh(ctx, 0x8001EF3Cu, V0, V1, 22);               // 8001EF3C life
    lwl(ctx, T1, A0, 3);                            // 8001EF40 start
    lwr(ctx, T1, A0, 0);                            // 8001EF44
    lwl(ctx, T2, A0, 7);                            // 8001EF48
    lwr(ctx, T2, A0, 4);                            // 8001EF4C
    swl(ctx, 0x8001EF50u, T1, V1, 3);               // 8001EF50
    swr(ctx, 0x8001EF54u, T1, V1, 0);               // 8001EF54
    swl(ctx, 0x8001EF58u, T2, V1, 7);               // 8001EF58
    swr(ctx, 0x8001EF5Cu, T2, V1, 4);               // 8001EF5C
    lwl(ctx, T1, A1, 3);                            // 8001EF60 target
    lwr(ctx, T1, A1, 0);                            // 8001EF64
    lwl(ctx, T2, A1, 7);                            // 8001EF68
    lwr(ctx, T2, A1, 4);                            // 8001EF6C
    swl(ctx, 0x8001EF70u, T1, V1, 11);              // 8001EF70
    swr(ctx, 0x8001EF74u, T1, V1, 8);               // 8001EF74
    swl(ctx, 0x8001EF78u, T2, V1, 15);              // 8001EF78
    swr(ctx, 0x8001EF7Cu, T2, V1, 12);              // 8001EF7C
PSX_LABEL(8001EF80):
    PSX_BLOCK(8001EF80, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8001EF80
        addiu(ctx, SP, SP, 8);                      // 8001EF84
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(8001EF94, 0x334) {
    PSX_GAME_ENTRY(8001EF94) {
        PSX_RESUME_AT(8001EFC0);
        PSX_RESUME_AT(8001EFD0);
        PSX_RESUME_AT(8001F008);
        PSX_RESUME_AT(8001F018);
        PSX_RESUME_AT(8001F080);
        PSX_RESUME_AT(8001F0A4);
        PSX_RESUME_AT(8001F0AC);
        PSX_RESUME_AT(8001F0BC);
        PSX_RESUME_AT(8001F0D8);
        PSX_RESUME_AT(8001F0E0);
        PSX_RESUME_AT(8001F0F0);
        PSX_RESUME_AT(8001F118);
        PSX_RESUME_AT(8001F128);
        PSX_RESUME_AT(8001F130);
        PSX_RESUME_AT(8001F184);
        PSX_RESUME_AT(8001F19C);
        PSX_RESUME_AT(8001F1B4);
        PSX_RESUME_AT(8001F1DC);
        PSX_RESUME_AT(8001F1FC);
        PSX_RESUME_AT(8001F218);
        PSX_RESUME_AT(8001F224);
        PSX_RESUME_AT(8001F25C);
        PSX_RESUME_AT(8001F270);
        PSX_RESUME_AT(8001F28C);
        PSX_RESUME_AT(8001F29C);
        PSX_RESUME_AT(8001F2C0);
        PSX_RESUME_DEFAULT(8001EF94);
    }
    // s0 the record, s1 its number, s2 the bob sine then the bob, s3 size then glow,
    // s4 the depth index, s5 the pulse.
    PSX_BLOCK(8001EF94, 11);
    addiu(ctx, SP, SP, -128);                       // 8001EF94
    sw(ctx, 0x8001EF98u, S0, SP, 96);               // 8001EF98
    sw(ctx, 0x8001EF9Cu, S1, SP, 100);              // 8001EF9C
    sw(ctx, 0x8001EFA0u, S2, SP, 104);              // 8001EFA0
    sw(ctx, 0x8001EFA4u, S3, SP, 108);              // 8001EFA4
    sw(ctx, 0x8001EFA8u, S4, SP, 112);              // 8001EFA8
    sw(ctx, 0x8001EFACu, S5, SP, 116);              // 8001EFAC
    sw(ctx, 0x8001EFB0u, RA, SP, 120);              // 8001EFB0
    lui(ctx, S0, hi(kBonusTable));                  // 8001EFB4
    addiu(ctx, S0, S0, lo(kBonusTable));            // 8001EFB8
    move(ctx, S1, ZERO);                            // 8001EFBC
PSX_LABEL(8001EFC0):
    PSX_BLOCK(8001EFC0, 4);
    lh(ctx, V0, S0, 16);                            // 8001EFC0 active
    nop<kLoadWalk>(ctx);                            // 8001EFC4
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO); // 8001EFC8
        nop(ctx);                                   // 8001EFCC
        PSX_BRANCH(t, 8001F28C, 0x8001EFD0u);
    }
    // x from start to target by the progress before this frame.
PSX_LABEL(8001EFD0):
    PSX_BLOCK(8001EFD0, 14);
    lh(ctx, V0, S0, 0);                             // 8001EFD0
    lh(ctx, V1, S0, 8);                             // 8001EFD4
    lh(ctx, A0, S0, 18);                            // 8001EFD8 progress
    nop(ctx);                                       // 8001EFDC
    subu(ctx, V1, V1, V0);                          // 8001EFE0
    mult(ctx, V1, A0);                              // 8001EFE4
    mflo(ctx, V1);                                  // 8001EFE8
    sra(ctx, V1, V1, 8);                            // 8001EFEC
    addu(ctx, V0, V0, V1);                          // 8001EFF0
    sh(ctx, 0x8001EFF4u, V0, SP, 40);               // 8001EFF4
    lw(ctx, A0, GP, gp_off(kVblankCounter));        // 8001EFF8
    nop(ctx);                                       // 8001EFFC
    jal(ctx, 0x8001F000u);                          // 8001F000 the bob
    sll(ctx, A0, A0, 6);                            // 8001F004
    PSX_CALL(kSine);
PSX_LABEL(8001F008):
    PSX_BLOCK(8001F008, 4);
    move(ctx, S2, V0);                              // 8001F008
    lh(ctx, A0, S0, 18);                            // 8001F00C
    jal(ctx, 0x8001F010u);                          // 8001F010 the lift
    sll(ctx, A0, A0, 3);                            // 8001F014
    PSX_CALL(kSine);
    // y = -1000 + bob x 80 >> 12 - lift x 2500 >> 12; z as x.
PSX_LABEL(8001F018):
    PSX_BLOCK(8001F018, 26);
    sll(ctx, V1, S2, 6);                            // 8001F018
    sll(ctx, S2, S2, 4);                            // 8001F01C
    addu(ctx, S2, S2, V1);                          // 8001F020
    sra(ctx, S2, S2, 12);                           // 8001F024
    addiu(ctx, V1, ZERO, 2500);                     // 8001F028
    mult(ctx, V0, V1);                              // 8001F02C
    mflo(ctx, V1);                                  // 8001F030
    sra(ctx, V1, V1, 12);                           // 8001F034
    addiu(ctx, V0, S2, -1000);                      // 8001F038
    subu(ctx, V0, V0, V1);                          // 8001F03C
    sh(ctx, 0x8001F040u, V0, SP, 42);               // 8001F040
    lh(ctx, V0, S0, 4);                             // 8001F044
    lh(ctx, V1, S0, 12);                            // 8001F048
    lh(ctx, A0, S0, 18);                            // 8001F04C progress
    nop(ctx);                                       // 8001F050
    subu(ctx, V1, V1, V0);                          // 8001F054
    mult(ctx, V1, A0);                              // 8001F058
    mflo(ctx, V1);                                  // 8001F05C
    sra(ctx, V1, V1, 8);                            // 8001F060
    addu(ctx, V0, V0, V1);                          // 8001F064
    sh(ctx, 0x8001F068u, V0, SP, 44);               // 8001F068
    // Progress: 4 x frame step more, at most 256.
    lh(ctx, V0, S0, 18);                            // 8001F06C
    nop(ctx);                                       // 8001F070
    slti(ctx, V1, V0, 256);                         // 8001F074
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001F078
        lw(ctx, V1, GP, gp_off(kFrameStep));        // 8001F07C
        PSX_BRANCH(t, 8001F0A4, 0x8001F080u);
    }
PSX_LABEL(8001F080):
    PSX_BLOCK(8001F080, 9);
    nop(ctx);                                       // 8001F080
    sll(ctx, V1, V1, 2);                            // 8001F084
    addu(ctx, V0, V0, V1);                          // 8001F088
    sh(ctx, 0x8001F08Cu, V0, S0, 18);               // 8001F08C
    sll(ctx, V0, V0, 16);                           // 8001F090
    sra(ctx, V0, V0, 16);                           // 8001F094
    slti(ctx, V0, V0, 256);                         // 8001F098
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001F09C
        nop(ctx);                                   // 8001F0A0
        PSX_BRANCH(t, 8001F0AC, 0x8001F0A4u);
    }
PSX_LABEL(8001F0A4):
    PSX_BLOCK(8001F0A4, 2);
    addiu(ctx, V0, ZERO, 256);                      // 8001F0A4
    sh(ctx, 0x8001F0A8u, V0, S0, 18);               // 8001F0A8
    // Life: an item at 0 or below, or brought there, is freed.
PSX_LABEL(8001F0AC):
    PSX_BLOCK(8001F0AC, 4);
    lh(ctx, V0, S0, 22);                            // 8001F0AC
    nop(ctx);                                       // 8001F0B0
    {
        const bool t = blez(ctx, V0);               // 8001F0B4
        lw(ctx, V1, GP, gp_off(kFrameStep));        // 8001F0B8
        PSX_BRANCH(t, 8001F2C0, 0x8001F0BCu);
    }
PSX_LABEL(8001F0BC):
    PSX_BLOCK(8001F0BC, 7);
    nop(ctx);                                       // 8001F0BC
    subu(ctx, V0, V0, V1);                          // 8001F0C0
    sh(ctx, 0x8001F0C4u, V0, S0, 22);               // 8001F0C4
    sll(ctx, V0, V0, 16);                           // 8001F0C8
    sra(ctx, V0, V0, 16);                           // 8001F0CC
    {
        const bool t = blez(ctx, V0);               // 8001F0D0
        slti(ctx, V0, V0, 101);                     // 8001F0D4
        PSX_BRANCH(t, 8001F2C0, 0x8001F0D8u);
    }
PSX_LABEL(8001F0D8):
    PSX_BLOCK(8001F0D8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001F0D8 blinking in the last 100
        lw(ctx, V1, GP, gp_off(kFrameCounter));     // 8001F0DC
        PSX_BRANCH(t, 8001F0F0, 0x8001F0E0u);
    }
PSX_LABEL(8001F0E0):
    PSX_BLOCK(8001F0E0, 4);
    nop(ctx);                                       // 8001F0E0
    andi(ctx, V1, V1, 4);                           // 8001F0E4
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001F0E8 hidden on this frame
        nop(ctx);                                   // 8001F0EC
        PSX_BRANCH(t, 8001F28C, 0x8001F0F0u);
    }
PSX_LABEL(8001F0F0):
    PSX_BLOCK(8001F0F0, 10);
    addiu(ctx, A0, SP, 40);                         // 8001F0F0
    nop(ctx);                                       // 8001F0F4
    nop(ctx);                                       // 8001F0F8
    nop(ctx);                                       // 8001F0FC
    nop(ctx);                                       // 8001F100
    nop(ctx);                                       // 8001F104
    nop(ctx);                                       // 8001F108
    nop(ctx);                                       // 8001F10C
    jal(ctx, 0x8001F110u);                          // 8001F110 screen point and depth
    addiu(ctx, A1, SP, 48);                         // 8001F114
    PSX_CALL(kProject);
PSX_LABEL(8001F118):
    PSX_BLOCK(8001F118, 4);
    lw(ctx, V0, SP, 52);                            // 8001F118 depth
    nop(ctx);                                       // 8001F11C
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001F120
        nop(ctx);                                   // 8001F124
        PSX_BRANCH(t, 8001F130, 0x8001F128u);
    }
PSX_LABEL(8001F128):
    PSX_BLOCK(8001F128, 2);
    addiu(ctx, V0, ZERO, 1);                        // 8001F128 depth 0 taken as 1
    sw(ctx, 0x8001F12Cu, V0, SP, 52);               // 8001F12C
PSX_LABEL(8001F130):
    PSX_BLOCK(8001F130, 21);
    lh(ctx, V1, GP, gp_off(kSpriteScale));          // 8001F130
    addiu(ctx, A0, ZERO, 400);                      // 8001F134
    mult(ctx, V1, A0);                              // 8001F138
    mflo(ctx, V1);                                  // 8001F13C
    div(ctx, V1, V0);                               // 8001F140 size = scale x 400 / depth
    sra(ctx, S4, V0, 3);                            // 8001F144 depth index
    nop(ctx);                                       // 8001F148
    nop(ctx);                                       // 8001F14C
    nop(ctx);                                       // 8001F150
    nop(ctx);                                       // 8001F154
    nop(ctx);                                       // 8001F158
    nop(ctx);                                       // 8001F15C
    nop(ctx);                                       // 8001F160
    nop(ctx);                                       // 8001F164
    nop(ctx);                                       // 8001F168
    nop(ctx);                                       // 8001F16C
    nop(ctx);                                       // 8001F170
    mflo(ctx, S3);                                  // 8001F174 size
    lw(ctx, A0, GP, gp_off(kVblankCounter));        // 8001F178
    jal(ctx, 0x8001F17Cu);                          // 8001F17C the pulse
    sll(ctx, A0, A0, 4);                            // 8001F180
    PSX_CALL(kSine);
PSX_LABEL(8001F184):
    PSX_BLOCK(8001F184, 6);
    sll(ctx, V0, V0, 6);                            // 8001F184
    sra(ctx, V0, V0, 12);                           // 8001F188
    addiu(ctx, S5, V0, 128);                        // 8001F18C pulse
    // Drawn only inside the depth window 11 .. length - 11.
    slti(ctx, V0, S4, 11);                          // 8001F190
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001F194
        lui(ctx, V1, 0x1F80);                       // 8001F198
        PSX_BRANCH(t, 8001F28C, 0x8001F19Cu);
    }
PSX_LABEL(8001F19C):
    PSX_BLOCK(8001F19C, 6);
    lh(ctx, V1, V1, kOtLength & 0xFFFF);            // 8001F19C
    nop(ctx);                                       // 8001F1A0
    addiu(ctx, V1, V1, -10);                        // 8001F1A4
    slt(ctx, V0, S4, V1);                           // 8001F1A8
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001F1AC
        nop(ctx);                                   // 8001F1B0
        PSX_BRANCH(t, 8001F28C, 0x8001F1B4u);
    }
    // The item sprite.
PSX_LABEL(8001F1B4):
    PSX_BLOCK(8001F1B4, 10);
    srl(ctx, V0, S3, 31);                           // 8001F1B4
    addu(ctx, V0, S3, V0);                          // 8001F1B8
    sra(ctx, V0, V0, 1);                            // 8001F1BC size / 2
    lh(ctx, A0, SP, 48);                            // 8001F1C0
    lh(ctx, A1, SP, 50);                            // 8001F1C4
    subu(ctx, A0, A0, V0);                          // 8001F1C8
    subu(ctx, A1, A1, V0);                          // 8001F1CC
    move(ctx, A2, S3);                              // 8001F1D0
    jal(ctx, 0x8001F1D4u);                          // 8001F1D4
    move(ctx, A3, S3);                              // 8001F1D8
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F1DC):
    PSX_BLOCK(8001F1DC, 8);
    lh(ctx, V0, S0, 20);                            // 8001F1DC kind
    addiu(ctx, A1, ZERO, 120);                      // 8001F1E0
    sll(ctx, A0, V0, 4);                            // 8001F1E4
    sll(ctx, V0, V0, 3);                            // 8001F1E8
    addu(ctx, A0, A0, V0);                          // 8001F1EC kind x 24
    addiu(ctx, A2, ZERO, 23);                       // 8001F1F0
    jal(ctx, 0x8001F1F4u);                          // 8001F1F4
    addiu(ctx, A3, ZERO, 23);                       // 8001F1F8
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001F1FC):
    PSX_BLOCK(8001F1FC, 7);
    addiu(ctx, V0, S4, 1);                          // 8001F1FC
    sw(ctx, 0x8001F200u, V0, SP, 16);               // 8001F200 depth index + 1
    addiu(ctx, A0, ZERO, 7);                        // 8001F204
    addiu(ctx, A1, ZERO, 1);                        // 8001F208
    move(ctx, A2, S5);                              // 8001F20C
    jal(ctx, 0x8001F210u);                          // 8001F210
    addiu(ctx, A3, ZERO, 44);                       // 8001F214
    PSX_CALL(kQuadLinkGrey);
    // The glow behind it.
PSX_LABEL(8001F218):
    PSX_BLOCK(8001F218, 3);
    lw(ctx, A0, GP, gp_off(kVblankCounter));        // 8001F218
    jal(ctx, 0x8001F21Cu);                          // 8001F21C
    sll(ctx, A0, A0, 5);                            // 8001F220
    PSX_CALL(kSine);
PSX_LABEL(8001F224):
    PSX_BLOCK(8001F224, 14);
    sll(ctx, V1, V0, 5);                            // 8001F224
    sll(ctx, V0, V0, 1);                            // 8001F228
    subu(ctx, V1, V1, V0);                          // 8001F22C
    sra(ctx, V1, V1, 12);                           // 8001F230
    addu(ctx, A2, S3, V1);                          // 8001F234 glow
    srl(ctx, V0, A2, 31);                           // 8001F238
    addu(ctx, V0, A2, V0);                          // 8001F23C
    lh(ctx, A0, SP, 48);                            // 8001F240
    lh(ctx, A1, SP, 50);                            // 8001F244
    sra(ctx, V0, V0, 1);                            // 8001F248 glow / 2
    subu(ctx, A0, A0, V0);                          // 8001F24C
    subu(ctx, A1, A1, V0);                          // 8001F250
    jal(ctx, 0x8001F254u);                          // 8001F254
    move(ctx, A3, A2);                              // 8001F258
    PSX_CALL(kQuadRect);
PSX_LABEL(8001F25C):
    PSX_BLOCK(8001F25C, 5);
    addiu(ctx, A0, ZERO, 144);                      // 8001F25C
    addiu(ctx, A1, ZERO, 136);                      // 8001F260
    addiu(ctx, A2, ZERO, 47);                       // 8001F264
    jal(ctx, 0x8001F268u);                          // 8001F268
    addiu(ctx, A3, ZERO, 47);                       // 8001F26C
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001F270):
    PSX_BLOCK(8001F270, 7);
    sw(ctx, 0x8001F270u, S4, SP, 16);               // 8001F270 depth index
    addiu(ctx, A0, ZERO, 6);                        // 8001F274
    addiu(ctx, A1, ZERO, 1);                        // 8001F278
    lui(ctx, A2, 0x0040);                           // 8001F27C
    ori(ctx, A2, A2, 0x80C0);                       // 8001F280
    jal(ctx, 0x8001F284u);                          // 8001F284
    addiu(ctx, A3, ZERO, 46);                       // 8001F288
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8001F28C):
    PSX_BLOCK(8001F28C, 4);
    addiu(ctx, S1, S1, 1);                          // 8001F28C
    slti(ctx, V0, S1, 8);                           // 8001F290
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001F294
        addiu(ctx, S0, S0, 28);                     // 8001F298
        PSX_BRANCH(t, 8001EFC0, 0x8001F29Cu);
    }
PSX_LABEL(8001F29C):
    PSX_BLOCK(8001F29C, 9);
    lw(ctx, RA, SP, 120);                           // 8001F29C
    lw(ctx, S5, SP, 116);                           // 8001F2A0
    lw(ctx, S4, SP, 112);                           // 8001F2A4
    lw(ctx, S3, SP, 108);                           // 8001F2A8
    lw(ctx, S2, SP, 104);                           // 8001F2AC
    lw(ctx, S1, SP, 100);                           // 8001F2B0
    lw(ctx, S0, SP, 96);                            // 8001F2B4
    {
        const u32 t = jr(ctx, RA);                  // 8001F2B8
        addiu(ctx, SP, SP, 128);                    // 8001F2BC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8001F2C0):
    PSX_BLOCK(8001F2C0, 2);
    j(ctx);                                         // 8001F2C0 the item freed
    sh(ctx, 0x8001F2C4u, ZERO, S0, 16);             // 8001F2C4
    PSX_GOTO(8001F28C);
}
