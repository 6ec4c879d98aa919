// The GTE vector and matrix helpers of the pose: a vector transformed in
// place by a matrix's rotation (0x80022B34) or rotation and translation
// (0x80022BBC), a matrix's translation set from a vector (0x80022C5C), the
// rotation product a = a x b on the GTE (0x80022C80), and a rotation built
// from three angle bytes times 32 (0x80022D74) or three angle halfwords
// (0x80022DC0) through the rotation builder. Every MVMVA runs with sf 1,
// lm 0, mx RT and no translation; the translation registers are never loaded.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Vector by rotation: a0 = matrix, a1 = vector; IR1-IR3 through an 8-byte
// local copy into x, y, z.
PSX_GAME_ROUTINE(80022B34, 0x88) {
    PSX_GAME_ENTRY(80022B34) { PSX_RESUME_DEFAULT(80022B34); }
    PSX_BLOCK(80022B34, 29);
    addiu(ctx, SP, SP, -8);                         // 80022B34 the local copy
    lw(ctx, T0, A0, 0);                             // 80022B38 rotation word 0
    lw(ctx, T1, A0, 4);                             // 80022B3C
    lw(ctx, T2, A0, 8);                             // 80022B40
    lw(ctx, T3, A0, 12);                            // 80022B44
    lw(ctx, T4, A0, 16);                            // 80022B48
    ctc2(ctx, T0, 0);                               // 80022B4C RT11RT12
    ctc2(ctx, T1, 1);                               // 80022B50 RT13RT21
    ctc2(ctx, T2, 2);                               // 80022B54 RT22RT23
    ctc2(ctx, T3, 3);                               // 80022B58 RT31RT32
    ctc2(ctx, T4, 4);                               // 80022B5C RT33
    lwc2(ctx, 0, A1, 0);                            // 80022B60 VXY0
    lwc2(ctx, 1, A1, 4);                            // 80022B64 VZ0
    nop(ctx);                                       // 80022B68
    cop2(ctx, 0x80022B6Cu, kMvmvaV0);               // 80022B6C MVMVA sf 1, RT x V0
    mfc2(ctx, T0, 9);                               // 80022B70 IR1
    mfc2(ctx, T1, 10);                              // 80022B74 IR2
    mfc2(ctx, T2, 11);                              // 80022B78 IR3
    sh(ctx, 0x80022B7Cu, T0, SP, 0);                // 80022B7C
    sh(ctx, 0x80022B80u, T1, SP, 2);                // 80022B80
    sh(ctx, 0x80022B84u, T2, SP, 4);                // 80022B84
    lh(ctx, T0, SP, 0);                             // 80022B88
    lh(ctx, T1, SP, 2);                             // 80022B8C
    lh(ctx, T2, SP, 4);                             // 80022B90
    sh(ctx, 0x80022B94u, T0, A1, 0);                // 80022B94
    sh(ctx, 0x80022B98u, T1, A1, 2);                // 80022B98
    sh(ctx, 0x80022B9Cu, T2, A1, 4);                // 80022B9C
    {
        const u32 t = jr(ctx, RA);                  // 80022BA0
        addiu(ctx, SP, SP, 8);                      // 80022BA4
        PSX_JUMP_TO(t);
    }
}

// Vector by rotation and translation: as above, each component the low 16
// bits of IR + the matching translation word.
PSX_GAME_ROUTINE(80022BBC, 0xA0) {
    PSX_GAME_ENTRY(80022BBC) { PSX_RESUME_DEFAULT(80022BBC); }
    PSX_BLOCK(80022BBC, 35);
    addiu(ctx, SP, SP, -8);                         // 80022BBC the local copy
    lw(ctx, T0, A0, 0);                             // 80022BC0 rotation word 0
    lw(ctx, T1, A0, 4);                             // 80022BC4
    lw(ctx, T2, A0, 8);                             // 80022BC8
    lw(ctx, T3, A0, 12);                            // 80022BCC
    lw(ctx, T4, A0, 16);                            // 80022BD0
    ctc2(ctx, T0, 0);                               // 80022BD4 RT11RT12
    ctc2(ctx, T1, 1);                               // 80022BD8 RT13RT21
    ctc2(ctx, T2, 2);                               // 80022BDC RT22RT23
    ctc2(ctx, T3, 3);                               // 80022BE0 RT31RT32
    ctc2(ctx, T4, 4);                               // 80022BE4 RT33
    lwc2(ctx, 0, A1, 0);                            // 80022BE8 VXY0
    lwc2(ctx, 1, A1, 4);                            // 80022BEC VZ0
    nop(ctx);                                       // 80022BF0
    cop2(ctx, 0x80022BF4u, kMvmvaV0);               // 80022BF4 MVMVA sf 1, RT x V0
    mfc2(ctx, T0, 9);                               // 80022BF8 IR1
    mfc2(ctx, T1, 10);                              // 80022BFC IR2
    mfc2(ctx, T2, 11);                              // 80022C00 IR3
    sh(ctx, 0x80022C04u, T0, SP, 0);                // 80022C04
    sh(ctx, 0x80022C08u, T1, SP, 2);                // 80022C08
    sh(ctx, 0x80022C0Cu, T2, SP, 4);                // 80022C0C
    lh(ctx, T0, SP, 0);                             // 80022C10
    lh(ctx, T1, SP, 2);                             // 80022C14
    lh(ctx, T2, SP, 4);                             // 80022C18
    lw(ctx, T3, A0, 0x14);                          // 80022C1C translation
    lw(ctx, T4, A0, 0x18);                          // 80022C20
    lw(ctx, T5, A0, 0x1C);                          // 80022C24
    addu(ctx, T0, T0, T3);                          // 80022C28 sums wrap at 16 bits
    addu(ctx, T1, T1, T4);                          // 80022C2C
    addu(ctx, T2, T2, T5);                          // 80022C30
    sh(ctx, 0x80022C34u, T0, A1, 0);                // 80022C34
    sh(ctx, 0x80022C38u, T1, A1, 2);                // 80022C38
    sh(ctx, 0x80022C3Cu, T2, A1, 4);                // 80022C3C
    {
        const u32 t = jr(ctx, RA);                  // 80022C40
        addiu(ctx, SP, SP, 8);                      // 80022C44
        PSX_JUMP_TO(t);
    }
}

// Translation from a vector: a0 = matrix, a1 = vector; x, y, z sign-extended.
PSX_GAME_ROUTINE(80022C5C, 0x24) {
    PSX_GAME_ENTRY(80022C5C) { PSX_RESUME_DEFAULT(80022C5C); }
    PSX_BLOCK(80022C5C, 7);
    lh(ctx, T0, A1, 0);                             // 80022C5C
    lh(ctx, T1, A1, 2);                             // 80022C60
    lh(ctx, T2, A1, 4);                             // 80022C64
    sw(ctx, 0x80022C68u, T0, A0, 0x14);             // 80022C68
    sw(ctx, 0x80022C6Cu, T1, A0, 0x18);             // 80022C6C
    {
        const u32 t = jr(ctx, RA);                  // 80022C70
        sw(ctx, 0x80022C74u, T2, A0, 0x1C);         // 80022C74
        PSX_JUMP_TO(t);
    }
}

// Rotation product: a0 = a, a1 = b; a's rotation loaded once, then column j
// of b through IR1-IR3 and MVMVA into column j of a. The columns are stored
// through a0, v0 = a0 + 2 and a0 + 4; v0 stays a0 + 2.
PSX_GAME_ROUTINE(80022C80, 0xF4) {
    PSX_GAME_ENTRY(80022C80) { PSX_RESUME_DEFAULT(80022C80); }
    PSX_BLOCK(80022C80, 55);
    lw(ctx, T0, A0, 0);                             // 80022C80 rotation word 0
    lw(ctx, T1, A0, 4);                             // 80022C84
    lw(ctx, T2, A0, 8);                             // 80022C88
    lw(ctx, T3, A0, 12);                            // 80022C8C
    lw(ctx, T4, A0, 16);                            // 80022C90
    ctc2(ctx, T0, 0);                               // 80022C94 RT11RT12
    ctc2(ctx, T1, 1);                               // 80022C98 RT13RT21
    ctc2(ctx, T2, 2);                               // 80022C9C RT22RT23
    ctc2(ctx, T3, 3);                               // 80022CA0 RT31RT32
    ctc2(ctx, T4, 4);                               // 80022CA4 RT33
    addiu(ctx, V0, A0, 2);                          // 80022CA8 column 1 of a
    lh(ctx, T0, A1, 0);                             // 80022CAC column 0 of b
    lh(ctx, T1, A1, 6);                             // 80022CB0
    lh(ctx, T2, A1, 12);                            // 80022CB4
    mtc2(ctx, T0, 9);                               // 80022CB8 IR1
    mtc2(ctx, T1, 10);                              // 80022CBC IR2
    mtc2(ctx, T2, 11);                              // 80022CC0 IR3
    nop(ctx);                                       // 80022CC4
    cop2(ctx, 0x80022CC8u, kMvmvaIr);               // 80022CC8 MVMVA sf 1, RT x IR
    mfc2(ctx, T0, 9);                               // 80022CCC
    mfc2(ctx, T1, 10);                              // 80022CD0
    mfc2(ctx, T2, 11);                              // 80022CD4
    sh(ctx, 0x80022CD8u, T0, A0, 0);                // 80022CD8
    sh(ctx, 0x80022CDCu, T1, A0, 6);                // 80022CDC
    sh(ctx, 0x80022CE0u, T2, A0, 12);               // 80022CE0
    lh(ctx, T0, A1, 2);                             // 80022CE4 column 1 of b
    lh(ctx, T1, A1, 8);                             // 80022CE8
    lh(ctx, T2, A1, 14);                            // 80022CEC
    mtc2(ctx, T0, 9);                               // 80022CF0 IR1
    mtc2(ctx, T1, 10);                              // 80022CF4 IR2
    mtc2(ctx, T2, 11);                              // 80022CF8 IR3
    nop(ctx);                                       // 80022CFC
    cop2(ctx, 0x80022D00u, kMvmvaIr);               // 80022D00 MVMVA sf 1, RT x IR
    mfc2(ctx, T0, 9);                               // 80022D04
    mfc2(ctx, T1, 10);                              // 80022D08
    mfc2(ctx, T2, 11);                              // 80022D0C
    sh(ctx, 0x80022D10u, T0, V0, 0);                // 80022D10
    sh(ctx, 0x80022D14u, T1, V0, 6);                // 80022D14
    sh(ctx, 0x80022D18u, T2, V0, 12);               // 80022D18
    lh(ctx, T0, A1, 4);                             // 80022D1C column 2 of b
    lh(ctx, T1, A1, 10);                            // 80022D20
    lh(ctx, T2, A1, 16);                            // 80022D24
    mtc2(ctx, T0, 9);                               // 80022D28 IR1
    mtc2(ctx, T1, 10);                              // 80022D2C IR2
    mtc2(ctx, T2, 11);                              // 80022D30 IR3
    nop(ctx);                                       // 80022D34
    cop2(ctx, 0x80022D38u, kMvmvaIr);               // 80022D38 MVMVA sf 1, RT x IR
    mfc2(ctx, T0, 9);                               // 80022D3C
    mfc2(ctx, T1, 10);                              // 80022D40
    mfc2(ctx, T2, 11);                              // 80022D44
    sh(ctx, 0x80022D48u, T0, A0, 4);                // 80022D48
    sh(ctx, 0x80022D4Cu, T1, A0, 10);               // 80022D4C
    sh(ctx, 0x80022D50u, T2, A0, 16);               // 80022D50
    {
        const u32 t = jr(ctx, RA);                  // 80022D54
        nop(ctx);                                   // 80022D58
        PSX_JUMP_TO(t);
    }
}

// Rotation from angle bytes: a0 = matrix, a1 = three unsigned bytes; each
// times 32 as a local halfword angle, then the rotation builder; v0 = a0.
PSX_GAME_ROUTINE(80022D74, 0x4C) {
    PSX_GAME_ENTRY(80022D74) {
        PSX_RESUME_AT(80022DAC);
        PSX_RESUME_DEFAULT(80022D74);
    }
    PSX_BLOCK(80022D74, 14);
    addiu(ctx, SP, SP, -0x20);                      // 80022D74
    sw(ctx, 0x80022D78u, RA, SP, 0x18);             // 80022D78
    lbu(ctx, T0, A1, 0);                            // 80022D7C
    lbu(ctx, T1, A1, 1);                            // 80022D80
    lbu(ctx, T2, A1, 2);                            // 80022D84
    sll(ctx, T0, T0, 5);                            // 80022D88 x 32
    sll(ctx, T1, T1, 5);                            // 80022D8C
    sll(ctx, T2, T2, 5);                            // 80022D90
    sh(ctx, 0x80022D94u, T0, SP, 16);               // 80022D94
    sh(ctx, 0x80022D98u, T1, SP, 18);               // 80022D98
    sh(ctx, 0x80022D9Cu, T2, SP, 20);               // 80022D9C
    move(ctx, A1, A0);                              // 80022DA0
    jal(ctx, 0x80022DA4u);                          // 80022DA4 rotation builder (local angles, m)
    addiu(ctx, A0, SP, 0x10);                       // 80022DA8
    PSX_CALL(kMeshFnRotation);
PSX_LABEL(80022DAC):
    PSX_BLOCK(80022DAC, 4);
    lw(ctx, RA, SP, 0x18);                          // 80022DAC
    nop(ctx);                                       // 80022DB0
    {
        const u32 t = jr(ctx, RA);                  // 80022DB4
        addiu(ctx, SP, SP, 0x20);                   // 80022DB8
        PSX_JUMP_TO(t);
    }
}

// Rotation from angle halfwords: as above with the three halfwords copied.
PSX_GAME_ROUTINE(80022DC0, 0x40) {
    PSX_GAME_ENTRY(80022DC0) {
        PSX_RESUME_AT(80022DEC);
        PSX_RESUME_DEFAULT(80022DC0);
    }
    PSX_BLOCK(80022DC0, 11);
    addiu(ctx, SP, SP, -0x20);                      // 80022DC0
    sw(ctx, 0x80022DC4u, RA, SP, 0x18);             // 80022DC4
    lh(ctx, T0, A1, 0);                             // 80022DC8
    lh(ctx, T1, A1, 2);                             // 80022DCC
    lh(ctx, T2, A1, 4);                             // 80022DD0
    sh(ctx, 0x80022DD4u, T0, SP, 16);               // 80022DD4
    sh(ctx, 0x80022DD8u, T1, SP, 18);               // 80022DD8
    sh(ctx, 0x80022DDCu, T2, SP, 20);               // 80022DDC
    move(ctx, A1, A0);                              // 80022DE0
    jal(ctx, 0x80022DE4u);                          // 80022DE4 rotation builder (local angles, m)
    addiu(ctx, A0, SP, 0x10);                       // 80022DE8
    PSX_CALL(kMeshFnRotation);
PSX_LABEL(80022DEC):
    PSX_BLOCK(80022DEC, 4);
    lw(ctx, RA, SP, 0x18);                          // 80022DEC
    nop(ctx);                                       // 80022DF0
    {
        const u32 t = jr(ctx, RA);                  // 80022DF4
        addiu(ctx, SP, SP, 0x20);                   // 80022DF8
        PSX_JUMP_TO(t);
    }
}
