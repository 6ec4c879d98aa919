// Screen offset and projection distance (0x8002E528, 0x8002E548) and the
// rotation matrix from three angles (0x8002E558, continued at 0x8002E610 and
// 0x8002E624). The rotation reads sincos_table (4096 words at 0x80074F30:
// sine in the low half, cosine in the high half); a negative angle uses the
// word of its negation with the sine negated. It uses the CPU multiplier only,
// overwrites v0 and t0-t9, and writes the nine elements in a fixed order after
// reading all three angles, so angles and matrix may share a buffer.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Screen offset: OFX = a0 << 16, then OFY = a1 << 16.
PSX_GAME_ROUTINE(8002E528, 0x20) {
    PSX_GAME_ENTRY(8002E528) { PSX_RESUME_DEFAULT(8002E528); }
    PSX_BLOCK(8002E528, 6);
    sll(ctx, A0, A0, 16);                           // 8002E528
    sll(ctx, A1, A1, 16);                           // 8002E52C
    ctc2(ctx, A0, 24);                              // 8002E530 OFX
    ctc2(ctx, A1, 25);                              // 8002E534 OFY
    const u32 t = jr(ctx, RA);                      // 8002E538
    nop(ctx);                                       // 8002E53C
    PSX_JUMP_TO(t);
}

// Projection distance: H = a0 (its low 16 bits).
PSX_GAME_ROUTINE(8002E548, 0x10) {
    PSX_GAME_ENTRY(8002E548) { PSX_RESUME_DEFAULT(8002E548); }
    PSX_BLOCK(8002E548, 2);
    const u32 t = jr(ctx, RA);                      // 8002E548
    ctc2(ctx, A0, 26);                              // 8002E54C H
    PSX_JUMP_TO(t);
}

// Rotation matrix: a0 = angles (x, y, z halfwords), a1 = matrix; v0 = a1.
// sx, cx in t2, t3; the y lookup, then on into the continuations with sy in
// t4, -sy in t5, cy in t6 and the z angle in t7.
PSX_GAME_ROUTINE(8002E558, 0xB8) {
    PSX_GAME_ENTRY(8002E558) {
        PSX_RESUME_AT(8002E568);
        PSX_RESUME_AT(8002E588);
        PSX_RESUME_AT(8002E5AC);
        PSX_RESUME_AT(8002E5C0);
        PSX_RESUME_AT(8002E5F0);
        PSX_RESUME_DEFAULT(8002E558);
    }
    PSX_BLOCK(8002E558, 4);
    lh(ctx, T0, A0, 0);                             // 8002E558 x angle
    move<kLoadWalk>(ctx, V0, A1);                   // 8002E55C
    {
        const bool t = bltz<kLoadWalk>(ctx, T0);    // 8002E560
        nop(ctx);                                   // 8002E564
        PSX_BRANCH(t, 8002E588, 0x8002E568u);
    }
PSX_LABEL(8002E568):
    PSX_BLOCK(8002E568, 8);
    andi(ctx, T0, T0, 0xFFF);                       // 8002E568
    sll(ctx, T0, T0, 2);                            // 8002E56C
    lui(ctx, T9, 0x8007);                           // 8002E570
    addu(ctx, T9, T9, T0);                          // 8002E574
    lw(ctx, T1, T9, 0x4F30);                        // 8002E578 sincos_table word
    sll<kLoadWalk>(ctx, T2, T1, 16);                // 8002E57C
    j<kLoadWalk>(ctx);                              // 8002E580
    sra<kLoadWalk>(ctx, T2, T2, 16);                // 8002E584 sx
    PSX_GOTO(8002E5AC);
PSX_LABEL(8002E588):
    PSX_BLOCK(8002E588, 9);
    subu(ctx, T0, ZERO, T0);                        // 8002E588 negative x angle
    andi(ctx, T0, T0, 0xFFF);                       // 8002E58C
    sll(ctx, T0, T0, 2);                            // 8002E590
    lui(ctx, T9, 0x8007);                           // 8002E594
    addu(ctx, T9, T9, T0);                          // 8002E598
    lw(ctx, T1, T9, 0x4F30);                        // 8002E59C
    sll(ctx, T2, T1, 16);                           // 8002E5A0
    sra(ctx, T2, T2, 16);                           // 8002E5A4
    subu(ctx, T2, ZERO, T2);                        // 8002E5A8 sx
PSX_LABEL(8002E5AC):
    PSX_BLOCK(8002E5AC, 5);
    sra<kLoadWalk>(ctx, T3, T1, 16);                // 8002E5AC cx
    lh(ctx, T0, A0, 2);                             // 8002E5B0 y angle
    lh<kLoadWalk>(ctx, T7, A0, 4);                  // 8002E5B4 z angle
    {
        const bool t = bgez<kLoadWalk>(ctx, T0);    // 8002E5B8
        nop<kLoadWalk>(ctx);                        // 8002E5BC
        PSX_BRANCH(t, 8002E5F0, 0x8002E5C0u);
    }
PSX_LABEL(8002E5C0):
    PSX_BLOCK(8002E5C0, 12);
    subu(ctx, T0, ZERO, T0);                        // 8002E5C0 negative y angle
    andi(ctx, T0, T0, 0xFFF);                       // 8002E5C4
    sll(ctx, T0, T0, 2);                            // 8002E5C8
    lui(ctx, T9, 0x8007);                           // 8002E5CC
    addu(ctx, T9, T9, T0);                          // 8002E5D0
    lw(ctx, T1, T9, 0x4F30);                        // 8002E5D4
    nop(ctx);                                       // 8002E5D8
    sll(ctx, T5, T1, 16);                           // 8002E5DC
    sra(ctx, T5, T5, 16);                           // 8002E5E0 -sy (the table's sine)
    subu(ctx, T4, ZERO, T5);                        // 8002E5E4 sy
    j(ctx);                                         // 8002E5E8
    sra(ctx, T6, T1, 16);                           // 8002E5EC cy
    PSX_JUMP_TO(0x8002E624u);
PSX_LABEL(8002E5F0):
    PSX_BLOCK(8002E5F0, 8);
    andi<kLoadWalk>(ctx, T0, T0, 0xFFF);            // 8002E5F0
    sll(ctx, T0, T0, 2);                            // 8002E5F4
    lui(ctx, T9, 0x8007);                           // 8002E5F8
    addu(ctx, T9, T9, T0);                          // 8002E5FC
    lw(ctx, T1, T9, 0x4F30);                        // 8002E600
    nop<kLoadWalk>(ctx);                            // 8002E604
    sll<kLoadWalk>(ctx, T4, T1, 16);                // 8002E608
    sra(ctx, T4, T4, 16);                           // 8002E60C sy
    PSX_FALLTHROUGH_GAME(8002E610);
}

// Rest of the positive y lookup: -sy and cy.
PSX_GAME_ROUTINE(8002E610, 0x14) {
    PSX_GAME_ENTRY(8002E610) { PSX_RESUME_DEFAULT(8002E610); }
    PSX_BLOCK(8002E610, 5);
    subu(ctx, T5, ZERO, T4);                        // 8002E610 -sy
    sra(ctx, T6, T1, 16);                           // 8002E614 cy
    nop(ctx);                                       // 8002E618
    nop(ctx);                                       // 8002E61C
    nop(ctx);                                       // 8002E620
    PSX_FALLTHROUGH_GAME(8002E624);
}

// The first three elements, the z lookup (sz in t7, cz in t8), the other six;
// each product's low 32 bits shifted right arithmetically by 12.
PSX_GAME_ROUTINE(8002E624, 0x1C0) {
    PSX_GAME_ENTRY(8002E624) {
        PSX_RESUME_AT(8002E654);
        PSX_RESUME_AT(8002E680);
        PSX_RESUME_AT(8002E6A0);
        PSX_RESUME_DEFAULT(8002E624);
    }
    PSX_BLOCK(8002E624, 12);
    sh(ctx, 0x8002E624u, T4, A1, 4);                // 8002E624 m02 = sy
    mult(ctx, T6, T2);                              // 8002E628 cy * sx
    mflo(ctx, T0);                                  // 8002E62C
    subu(ctx, T0, ZERO, T0);                        // 8002E630
    sra(ctx, T0, T0, 12);                           // 8002E634
    sh(ctx, 0x8002E638u, T0, A1, 10);               // 8002E638 m12
    mult(ctx, T6, T3);                              // 8002E63C cy * cx
    mflo(ctx, T0);                                  // 8002E640
    sra(ctx, T0, T0, 12);                           // 8002E644
    sh(ctx, 0x8002E648u, T0, A1, 16);               // 8002E648 m22
    {
        const bool t = bgez(ctx, T7);               // 8002E64C z angle (read before any store)
        nop(ctx);                                   // 8002E650
        PSX_BRANCH(t, 8002E680, 0x8002E654u);
    }
PSX_LABEL(8002E654):
    PSX_BLOCK(8002E654, 11);
    subu(ctx, T7, ZERO, T7);                        // 8002E654 negative z angle
    andi(ctx, T7, T7, 0xFFF);                       // 8002E658
    sll(ctx, T7, T7, 2);                            // 8002E65C
    lui(ctx, T9, 0x8007);                           // 8002E660
    addu(ctx, T9, T9, T7);                          // 8002E664
    lw(ctx, T1, T9, 0x4F30);                        // 8002E668
    nop(ctx);                                       // 8002E66C
    sll(ctx, T7, T1, 16);                           // 8002E670
    sra(ctx, T7, T7, 16);                           // 8002E674
    j(ctx);                                         // 8002E678
    subu(ctx, T7, ZERO, T7);                        // 8002E67C sz
    PSX_GOTO(8002E6A0);
PSX_LABEL(8002E680):
    PSX_BLOCK(8002E680, 8);
    andi(ctx, T7, T7, 0xFFF);                       // 8002E680
    sll(ctx, T7, T7, 2);                            // 8002E684
    lui(ctx, T9, 0x8007);                           // 8002E688
    addu(ctx, T9, T9, T7);                          // 8002E68C
    lw(ctx, T1, T9, 0x4F30);                        // 8002E690
    nop<kLoadWalk>(ctx);                            // 8002E694
    sll<kLoadWalk>(ctx, T7, T1, 16);                // 8002E698
    sra(ctx, T7, T7, 16);                           // 8002E69C sz
PSX_LABEL(8002E6A0):
    PSX_BLOCK(8002E6A0, 50);
    sra(ctx, T8, T1, 16);                           // 8002E6A0 cz
    mult(ctx, T8, T6);                              // 8002E6A4 cz * cy
    mflo(ctx, T0);                                  // 8002E6A8
    sra(ctx, T0, T0, 12);                           // 8002E6AC
    sh(ctx, 0x8002E6B0u, T0, A1, 0);                // 8002E6B0 m00
    mult(ctx, T7, T6);                              // 8002E6B4 sz * cy
    mflo(ctx, T0);                                  // 8002E6B8
    subu(ctx, T0, ZERO, T0);                        // 8002E6BC
    sra(ctx, T0, T0, 12);                           // 8002E6C0
    sh(ctx, 0x8002E6C4u, T0, A1, 2);                // 8002E6C4 m01
    mult(ctx, T8, T5);                              // 8002E6C8 cz * -sy
    mflo(ctx, T9);                                  // 8002E6CC
    sra(ctx, T9, T9, 12);                           // 8002E6D0 A
    mult(ctx, T7, T3);                              // 8002E6D4 sz * cx
    mflo(ctx, T0);                                  // 8002E6D8
    sra(ctx, T0, T0, 12);                           // 8002E6DC
    mult(ctx, T9, T2);                              // 8002E6E0 A * sx
    mflo(ctx, T1);                                  // 8002E6E4
    sra(ctx, T1, T1, 12);                           // 8002E6E8
    subu(ctx, T0, T0, T1);                          // 8002E6EC
    sh(ctx, 0x8002E6F0u, T0, A1, 6);                // 8002E6F0 m10
    mult(ctx, T7, T2);                              // 8002E6F4 sz * sx
    mflo(ctx, T0);                                  // 8002E6F8
    sra(ctx, T0, T0, 12);                           // 8002E6FC
    mult(ctx, T9, T3);                              // 8002E700 A * cx
    mflo(ctx, T1);                                  // 8002E704
    sra(ctx, T1, T1, 12);                           // 8002E708
    addu(ctx, T0, T0, T1);                          // 8002E70C
    sh(ctx, 0x8002E710u, T0, A1, 12);               // 8002E710 m20
    mult(ctx, T7, T5);                              // 8002E714 sz * -sy
    mflo(ctx, T9);                                  // 8002E718
    sra(ctx, T9, T9, 12);                           // 8002E71C B
    mult(ctx, T8, T3);                              // 8002E720 cz * cx
    mflo(ctx, T0);                                  // 8002E724
    sra(ctx, T0, T0, 12);                           // 8002E728
    mult(ctx, T9, T2);                              // 8002E72C B * sx
    mflo(ctx, T1);                                  // 8002E730
    sra(ctx, T1, T1, 12);                           // 8002E734
    addu(ctx, T0, T0, T1);                          // 8002E738
    sh(ctx, 0x8002E73Cu, T0, A1, 8);                // 8002E73C m11
    mult(ctx, T8, T2);                              // 8002E740 cz * sx
    mflo(ctx, T0);                                  // 8002E744
    sra(ctx, T0, T0, 12);                           // 8002E748
    mult(ctx, T9, T3);                              // 8002E74C B * cx
    mflo(ctx, T1);                                  // 8002E750
    sra(ctx, T1, T1, 12);                           // 8002E754
    subu(ctx, T0, T0, T1);                          // 8002E758
    sh(ctx, 0x8002E75Cu, T0, A1, 14);               // 8002E75C m21
    const u32 t = jr(ctx, RA);                      // 8002E760
    nop(ctx);                                       // 8002E764
    PSX_JUMP_TO(t);
}
