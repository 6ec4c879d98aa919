// The camera view: the view set-up (0x80024548), which derives the whole-unit
// points, yaw, pitch and the view matrix R x M of a view record and makes it
// current; the view transform (0x80024764), a point's offset from the eye
// rotated by the view matrix; and the view projection (0x80024818, three
// words running on into 0x80024824), the same offset through RTPS to a
// screen position and depth.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kFnAngle = 0x8002E7E8u, kFnRoot = 0x8002E0A8u;
constexpr u32 kEyeCopy = 0x8007F9F0u;
constexpr u32 kRtps = 0x4A180001u;  // RTPS sf 1, lm 0
}  // namespace

// View set-up: a0 = view record, a1 = right-hand matrix M. Frame 0x20: s0 at
// sp+0x10 (the record), s1 at +0x14 (its matrix, record + 0x3C), s2 at +0x18
// (M), ra at +0x1C.
PSX_GAME_ROUTINE(80024548, 0x184) {
    PSX_GAME_ENTRY(80024548) {
        PSX_RESUME_AT(800245CC);
        PSX_RESUME_AT(80024604);
        PSX_RESUME_AT(80024618);
        PSX_RESUME_AT(80024628);
        PSX_RESUME_AT(80024664);
        PSX_RESUME_AT(800246AC);
        PSX_RESUME_DEFAULT(80024548);
    }
    PSX_BLOCK(80024548, 33);
    addiu(ctx, SP, SP, -0x20);                      // 80024548
    sw(ctx, 0x8002454Cu, S0, SP, 0x10);             // 8002454C
    sw(ctx, 0x80024550u, S1, SP, 0x14);             // 80024550
    sw(ctx, 0x80024554u, S2, SP, 0x18);             // 80024554
    sw(ctx, 0x80024558u, RA, SP, 0x1C);             // 80024558
    move(ctx, S0, A0);                              // 8002455C the record
    addiu(ctx, S1, A0, 0x3C);                       // 80024560 its view matrix
    move(ctx, S2, A1);                              // 80024564 M
    lw(ctx, V0, S0, 0x0C);                          // 80024568 look_x
    lw(ctx, V1, S0, 0x10);                          // 8002456C look_y
    lw(ctx, T0, S0, 0x14);                          // 80024570 look_z
    sra(ctx, V0, V0, 12);                           // 80024574
    sra(ctx, V1, V1, 12);                           // 80024578
    sra(ctx, T0, T0, 12);                           // 8002457C
    sw(ctx, 0x80024580u, V0, S0, 0x24);             // 80024580 look_ix
    sw(ctx, 0x80024584u, V1, S0, 0x28);             // 80024584 look_iy
    sw(ctx, 0x80024588u, T0, S0, 0x2C);             // 80024588 look_iz
    lw(ctx, T1, S0, 0x00);                          // 8002458C eye_x
    lw(ctx, T2, S0, 0x04);                          // 80024590 eye_y
    lw(ctx, T3, S0, 0x08);                          // 80024594 eye_z
    sra(ctx, T1, T1, 12);                           // 80024598
    sra(ctx, T2, T2, 12);                           // 8002459C
    sra(ctx, T3, T3, 12);                           // 800245A0
    sw(ctx, 0x800245A4u, T1, S0, 0x18);             // 800245A4 eye_ix
    lui(ctx, AT, hi_adj(kEyeCopy));                 // 800245A8
    sh(ctx, 0x800245ACu, T1, AT, lo16(kEyeCopy));   // 800245AC the eye copy, 16 bits each
    sw(ctx, 0x800245B0u, T2, S0, 0x1C);             // 800245B0 eye_iy
    sh(ctx, 0x800245B4u, T2, AT, lo16(kEyeCopy + 2)); // 800245B4
    sw(ctx, 0x800245B8u, T3, S0, 0x20);             // 800245B8 eye_iz
    sh(ctx, 0x800245BCu, T3, AT, lo16(kEyeCopy + 4)); // 800245BC
    subu(ctx, A0, V0, T1);                          // 800245C0 y = dx
    jal(ctx, 0x800245C4u);                          // 800245C4 angle of (dz, dx)
    subu(ctx, A1, T0, T3);                          // 800245C8 x = dz
    PSX_CALL(kFnAngle);
PSX_LABEL(800245CC):
    PSX_BLOCK(800245CC, 14);
    lw(ctx, T0, S0, 0x24);                          // 800245CC
    lw(ctx, T1, S0, 0x18);                          // 800245D0
    lw(ctx, T2, S0, 0x2C);                          // 800245D4
    lw(ctx, T3, S0, 0x20);                          // 800245D8
    subu(ctx, T0, T0, T1);                          // 800245DC dx
    subu(ctx, T2, T2, T3);                          // 800245E0 dz
    mult(ctx, T0, T0);                              // 800245E4
    mflo(ctx, T0);                                  // 800245E8 dx * dx, low 32 bits
    mult(ctx, T2, T2);                              // 800245EC
    mflo(ctx, T2);                                  // 800245F0 dz * dz
    subu(ctx, V0, ZERO, V0);                        // 800245F4
    sh(ctx, 0x800245F8u, V0, S0, 0x32);             // 800245F8 yaw := -h
    jal(ctx, 0x800245FCu);                          // 800245FC square root
    addu(ctx, A0, T0, T2);                          // 80024600 the sum wraps
    PSX_CALL(kFnRoot);
PSX_LABEL(80024604):
    PSX_BLOCK(80024604, 5);
    lw(ctx, T0, S0, 0x28);                          // 80024604 look_iy
    lw(ctx, T1, S0, 0x1C);                          // 80024608 eye_iy
    move(ctx, A1, V0);                              // 8002460C x = the root
    jal(ctx, 0x80024610u);                          // 80024610 angle of (d, dy)
    subu(ctx, A0, T0, T1);                          // 80024614 y = dy
    PSX_CALL(kFnAngle);
PSX_LABEL(80024618):
    PSX_BLOCK(80024618, 4);
    sh(ctx, 0x80024618u, V0, S0, 0x30);             // 80024618 pitch
    addiu(ctx, A0, S0, 0x30);                       // 8002461C pitch, yaw, roll
    jal(ctx, 0x80024620u);                          // 80024620 R into the view matrix
    move(ctx, A1, S1);                              // 80024624
    PSX_CALL(kMeshFnRotation);
PSX_LABEL(80024628):
    PSX_BLOCK(80024628, 15);
    sw(ctx, 0x80024628u, ZERO, S0, 0x50);           // 80024628 translation 0
    sw(ctx, 0x8002462Cu, ZERO, S0, 0x54);           // 8002462C
    sw(ctx, 0x80024630u, ZERO, S0, 0x58);           // 80024630
    lw(ctx, T0, S1, 0);                             // 80024634 R's five words
    lw(ctx, T1, S1, 4);                             // 80024638
    lw(ctx, T2, S1, 8);                             // 8002463C
    lw(ctx, T3, S1, 12);                            // 80024640
    lw(ctx, T4, S1, 16);                            // 80024644
    ctc2(ctx, T0, 0);                               // 80024648 RT11RT12
    ctc2(ctx, T1, 1);                               // 8002464C RT13RT21
    ctc2(ctx, T2, 2);                               // 80024650 RT22RT23
    ctc2(ctx, T3, 3);                               // 80024654 RT31RT32
    ctc2(ctx, T4, 4);                               // 80024658 RT33
    addiu(ctx, T6, ZERO, 6);                        // 8002465C past column 2
    move(ctx, T5, ZERO);                            // 80024660 column j, 2j bytes
PSX_LABEL(80024664):
    PSX_BLOCK(80024664, 18);
    addu(ctx, T7, S2, T5);                          // 80024664 column j of M
    lh(ctx, T0, T7, 0);                             // 80024668
    lh<kLoadWalk>(ctx, T1, T7, 6);                  // 8002466C
    lh<kLoadWalk>(ctx, T2, T7, 12);                 // 80024670
    mtc2<kLoadWalk>(ctx, T0, 9);                    // 80024674 IR1
    mtc2<kLoadWalk>(ctx, T1, 10);                   // 80024678 IR2
    mtc2<kLoadWalk>(ctx, T2, 11);                   // 8002467C IR3
    cop2(ctx, 0x80024680u, kMvmvaIr);               // 80024680 MVMVA sf 1, RT x IR
    addu(ctx, T7, S1, T5);                          // 80024684 column j of the view matrix
    mfc2(ctx, T0, 9);                               // 80024688
    mfc2(ctx, T1, 10);                              // 8002468C
    mfc2(ctx, T2, 11);                              // 80024690
    sh(ctx, 0x80024694u, T0, T7, 0);                // 80024694
    sh<kLoadWalk>(ctx, 0x80024698u, T1, T7, 6);     // 80024698
    sh(ctx, 0x8002469Cu, T2, T7, 12);               // 8002469C
    addiu(ctx, T5, T5, 2);                          // 800246A0
    {
        const bool t = bne(ctx, T5, T6);            // 800246A4
        nop(ctx);                                   // 800246A8
        PSX_BRANCH(t, 80024664, 0x800246ACu);
    }
PSX_LABEL(800246AC):
    PSX_BLOCK(800246AC, 8);
    lui(ctx, AT, hi_adj(kMeshView));                // 800246AC
    sw(ctx, 0x800246B0u, S0, AT, lo16(kMeshView));  // 800246B0 the view pointer
    lw(ctx, RA, SP, 0x1C);                          // 800246B4
    lw(ctx, S2, SP, 0x18);                          // 800246B8
    lw(ctx, S1, SP, 0x14);                          // 800246BC
    lw(ctx, S0, SP, 0x10);                          // 800246C0
    {
        const u32 t = jr(ctx, RA);                  // 800246C4
        addiu(ctx, SP, SP, 0x20);                   // 800246C8
        PSX_JUMP_TO(t);
    }
}

// View transform: a0 = point (three halfwords), a1 = output (may be a0);
// each component's offset from the eye stored, then rotated in place.
PSX_GAME_ROUTINE(80024764, 0xB4) {
    PSX_GAME_ENTRY(80024764) { PSX_RESUME_DEFAULT(80024764); }
    PSX_BLOCK(80024764, 45);
    lui(ctx, V1, hi_adj(kMeshView));                // 80024764
    lw(ctx, V1, V1, lo16(kMeshView));               // 80024768 the view record
    lhu<kLoadWalk>(ctx, V0, A0, 0);                 // 8002476C x
    lw<kLoadWalk>(ctx, A2, V1, 0x18);               // 80024770 eye_ix
    nop<kLoadWalk>(ctx);                            // 80024774
    subu<kLoadWalk>(ctx, V0, V0, A2);               // 80024778
    sh(ctx, 0x8002477Cu, V0, A1, 0);                // 8002477C
    lhu(ctx, V0, A0, 2);                            // 80024780 y
    lw<kLoadWalk>(ctx, A2, V1, 0x1C);               // 80024784 eye_iy
    nop<kLoadWalk>(ctx);                            // 80024788
    subu<kLoadWalk>(ctx, V0, V0, A2);               // 8002478C
    sh(ctx, 0x80024790u, V0, A1, 2);                // 80024790
    lhu(ctx, V0, A0, 4);                            // 80024794 z
    lw<kLoadWalk>(ctx, A2, V1, 0x20);               // 80024798 eye_iz
    nop<kLoadWalk>(ctx);                            // 8002479C
    subu<kLoadWalk>(ctx, V0, V0, A2);               // 800247A0
    sh(ctx, 0x800247A4u, V0, A1, 4);                // 800247A4
    lw(ctx, T4, V1, 0x3C);                          // 800247A8 the view matrix
    lw<kLoadWalk>(ctx, T5, V1, 0x40);               // 800247AC
    lw<kLoadWalk>(ctx, T6, V1, 0x44);               // 800247B0
    ctc2<kLoadWalk>(ctx, T4, 0);                    // 800247B4
    ctc2(ctx, T5, 1);                               // 800247B8
    ctc2<kLoadWalk>(ctx, T6, 2);                    // 800247BC
    lw(ctx, T4, V1, 0x48);                          // 800247C0
    lw<kLoadWalk>(ctx, T5, V1, 0x4C);               // 800247C4
    lw<kLoadWalk>(ctx, T6, V1, 0x50);               // 800247C8 trans_x
    ctc2<kLoadWalk>(ctx, T4, 3);                    // 800247CC
    ctc2<kLoadWalk>(ctx, T5, 4);                    // 800247D0
    ctc2<kLoadWalk>(ctx, T6, 5);                    // 800247D4 TRX
    lw(ctx, T4, V1, 0x54);                          // 800247D8
    lw<kLoadWalk>(ctx, T5, V1, 0x58);               // 800247DC
    ctc2<kLoadWalk>(ctx, T4, 6);                    // 800247E0 TRY
    ctc2<kLoadWalk>(ctx, T5, 7);                    // 800247E4 TRZ
    lwc2(ctx, 0, A1, 0);                            // 800247E8 VXY0
    lwc2<kLoadWalk>(ctx, 1, A1, 4);                 // 800247EC VZ0
    nop<kLoadWalk>(ctx);                            // 800247F0
    cop2(ctx, 0x800247F4u, kMvmvaV0);               // 800247F4 MVMVA sf 1, RT x V0
    mfc2(ctx, T4, 9);                               // 800247F8 IR1
    mfc2(ctx, T5, 10);                              // 800247FC IR2
    mfc2(ctx, T6, 11);                              // 80024800 IR3
    sh(ctx, 0x80024804u, T4, A1, 0);                // 80024804
    sh<kLoadWalk>(ctx, 0x80024808u, T5, A1, 2);     // 80024808
    sh(ctx, 0x8002480Cu, T6, A1, 4);                // 8002480C
    {
        const u32 t = jr(ctx, RA);                  // 80024810
        nop(ctx);                                   // 80024814
        PSX_JUMP_TO(t);
    }
}

// View projection, its first three words: v1 = the view record, v0 = the
// point's x (zero-extended), a2 = eye_ix; on into 0x80024824.
PSX_GAME_ROUTINE(80024818, 0xC) {
    PSX_GAME_ENTRY(80024818) { PSX_RESUME_DEFAULT(80024818); }
    PSX_BLOCK(80024818, 3);
    lw(ctx, V1, GP, (s32)(kMeshView - 0x8007B888u)); // 80024818 the view pointer (gp+0x2F4)
    lhu<kLoadWalk>(ctx, V0, A0, 0);                 // 8002481C x
    lw<kLoadWalk>(ctx, A2, V1, 0x18);               // 80024820 eye_ix
    PSX_FALLTHROUGH_GAME(80024824);
}

// The projection's body: the offset at sp-8..sp-3, RTPS through the view,
// SXY2 to a1, a1 += 4, SZ3 to a1.
PSX_GAME_ROUTINE(80024824, 0x98) {
    PSX_GAME_ENTRY(80024824) { PSX_RESUME_DEFAULT(80024824); }
    PSX_BLOCK(80024824, 38);
    addiu(ctx, SP, SP, -8);                         // 80024824
    subu<kLoadWalk>(ctx, V0, V0, A2);               // 80024828
    sh(ctx, 0x8002482Cu, V0, SP, 0);                // 8002482C
    lhu(ctx, V0, A0, 2);                            // 80024830 y
    lw<kLoadWalk>(ctx, A2, V1, 0x1C);               // 80024834 eye_iy
    nop<kLoadWalk>(ctx);                            // 80024838
    subu<kLoadWalk>(ctx, V0, V0, A2);               // 8002483C
    sh(ctx, 0x80024840u, V0, SP, 2);                // 80024840
    lhu(ctx, V0, A0, 4);                            // 80024844 z
    lw<kLoadWalk>(ctx, A2, V1, 0x20);               // 80024848 eye_iz
    nop<kLoadWalk>(ctx);                            // 8002484C
    subu<kLoadWalk>(ctx, V0, V0, A2);               // 80024850
    sh(ctx, 0x80024854u, V0, SP, 4);                // 80024854
    lw(ctx, T4, V1, 0x3C);                          // 80024858 the view matrix
    lw<kLoadWalk>(ctx, T5, V1, 0x40);               // 8002485C
    lw<kLoadWalk>(ctx, T6, V1, 0x44);               // 80024860
    ctc2<kLoadWalk>(ctx, T4, 0);                    // 80024864
    ctc2<kLoadWalk>(ctx, T5, 1);                    // 80024868
    ctc2<kLoadWalk>(ctx, T6, 2);                    // 8002486C
    lw(ctx, T4, V1, 0x48);                          // 80024870
    lw<kLoadWalk>(ctx, T5, V1, 0x4C);               // 80024874
    lw<kLoadWalk>(ctx, T6, V1, 0x50);               // 80024878 trans_x
    ctc2<kLoadWalk>(ctx, T4, 3);                    // 8002487C
    ctc2<kLoadWalk>(ctx, T5, 4);                    // 80024880
    ctc2<kLoadWalk>(ctx, T6, 5);                    // 80024884 TRX
    lw(ctx, T4, V1, 0x54);                          // 80024888
    lw<kLoadWalk>(ctx, T5, V1, 0x58);               // 8002488C
    ctc2<kLoadWalk>(ctx, T4, 6);                    // 80024890 TRY
    ctc2<kLoadWalk>(ctx, T5, 7);                    // 80024894 TRZ
    lwc2(ctx, 0, SP, 0);                            // 80024898 VXY0
    lwc2<kLoadWalk>(ctx, 1, SP, 4);                 // 8002489C VZ0
    nop<kLoadWalk>(ctx);                            // 800248A0
    cop2(ctx, 0x800248A4u, kRtps);                  // 800248A4 RTPS
    swc2(ctx, 0x800248A8u, 14, A1, 0);              // 800248A8 SXY2
    addiu(ctx, A1, A1, 4);                          // 800248AC
    swc2(ctx, 0x800248B0u, 19, A1, 0);              // 800248B0 SZ3
    {
        const u32 t = jr(ctx, RA);                  // 800248B4
        addiu(ctx, SP, SP, 8);                      // 800248B8
        PSX_JUMP_TO(t);
    }
}
