// The jointed-model pose, its entry section (0x80022E00): from a base matrix's rotation, the
// model's root angles and position and each joint's offset and angle bytes, every joint's position
// and matrix. Straight-line code over a 0x98-byte frame (work matrix M at sp+0x10 in s1, angle
// matrix T at sp+0x30 in s2, work vector S at sp+0x70 in s3, angle slot at sp+0x78 in s4, the
// caller's s0-s4 at sp+0x80..0x90 and ra at sp+0x94; s0 = the model) in six host functions: the
// entry section computes joints 0, 1 and 14 (0x80022E00; its last call's delay slot is the entry
// 0x80023040 and its return point the entry 0x80023044), then the body 0x800230A8, 0x80023E24 and
// 0x80023E8C computes joints 15-19, 2, 3, 6-13, 4 and 5 and returns. v1 crosses the seams: the
// second word of joint 15's offset into 0x800230A8, the second word of joint 4's position into
// 0x80023E8C (its swr half).
//
// Joint step for joint k with position parent p and rotation base b: S = the
// offset, transformed by M(p) with its translation; the position = S; M = the
// matrix of b (joint 0's for a body-aligned joint) with translation S; M's
// rotation x the rotation of the angle bytes; the joint's matrix = M.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Entry section: a0 = base matrix, a1 = model. Joints 0 and 1 from the base
// rotation, the root angles and position, joint 14 placed by joint 1 and
// turned from joint 0, then joint 15's offset into S (its second word left in
// v1); the last call builds joint 14's angle matrix and returns to
// 0x80023044.
PSX_GAME_ROUTINE(80022E00, 0x244) {
    PSX_GAME_ENTRY(80022E00) {
        PSX_RESUME_AT(80022EA8);
        PSX_RESUME_AT(80022EB4);
        PSX_RESUME_AT(80022EC0);
        PSX_RESUME_AT(80022ECC);
        PSX_RESUME_AT(80022ED8);
        PSX_RESUME_AT(80022F24);
        PSX_RESUME_AT(80022F30);
        PSX_RESUME_AT(80022FB4);
        PSX_RESUME_AT(80023020);
        PSX_RESUME_DEFAULT(80022E00);
    }
    PSX_BLOCK(80022E00, 42);
    addiu(ctx, SP, SP, -0x98);                      // 80022E00
    sw(ctx, 0x80022E04u, S0, SP, 0x80);             // 80022E04
    sw(ctx, 0x80022E08u, S1, SP, 0x84);             // 80022E08
    sw(ctx, 0x80022E0Cu, S2, SP, 0x88);             // 80022E0C
    sw(ctx, 0x80022E10u, S3, SP, 0x8C);             // 80022E10
    sw(ctx, 0x80022E14u, S4, SP, 0x90);             // 80022E14
    sw(ctx, 0x80022E18u, RA, SP, 0x94);             // 80022E18
    move(ctx, S0, A1);                              // 80022E1C the model
    addiu(ctx, S1, SP, 0x10);                       // 80022E20 M
    addiu(ctx, S2, SP, 0x30);                       // 80022E24 T
    addiu(ctx, S3, SP, 0x70);                       // 80022E28 S
    lw(ctx, T0, A0, 0x0);                           // 80022E2C M = the base matrix
    lw(ctx, T1, A0, 0x4);                           // 80022E30
    lw(ctx, T2, A0, 0x8);                           // 80022E34
    lw(ctx, T3, A0, 0xC);                           // 80022E38
    lw(ctx, T4, A0, 0x10);                          // 80022E3C
    lw(ctx, T5, A0, 0x14);                          // 80022E40
    lw(ctx, T6, A0, 0x18);                          // 80022E44
    lw(ctx, T7, A0, 0x1C);                          // 80022E48
    sw(ctx, 0x80022E4Cu, T0, S1, 0x0);              // 80022E4C
    sw(ctx, 0x80022E50u, T1, S1, 0x4);              // 80022E50
    sw(ctx, 0x80022E54u, T2, S1, 0x8);              // 80022E54
    sw(ctx, 0x80022E58u, T3, S1, 0xC);              // 80022E58
    sw(ctx, 0x80022E5Cu, T4, S1, 0x10);             // 80022E5C
    sw(ctx, 0x80022E60u, T5, S1, 0x14);             // 80022E60
    sw(ctx, 0x80022E64u, T6, S1, 0x18);             // 80022E64
    sw(ctx, 0x80022E68u, T7, S1, 0x1C);             // 80022E68
    lwl(ctx, V0, S0, 0x513);                        // 80022E6C S = the root position
    lwr(ctx, V0, S0, 0x510);                        // 80022E70
    lwl(ctx, V1, S0, 0x517);                        // 80022E74
    lwr(ctx, V1, S0, 0x514);                        // 80022E78
    swl(ctx, 0x80022E7Cu, V0, S3, 0x3);             // 80022E7C
    swr(ctx, 0x80022E80u, V0, S3, 0x0);             // 80022E80
    swl(ctx, 0x80022E84u, V1, S3, 0x7);             // 80022E84
    swr(ctx, 0x80022E88u, V1, S3, 0x4);             // 80022E88
    swl(ctx, 0x80022E8Cu, V0, S0, 0xB);             // 80022E8C
    swr(ctx, 0x80022E90u, V0, S0, 0x8);             // 80022E90
    swl(ctx, 0x80022E94u, V1, S0, 0xF);             // 80022E94
    swr(ctx, 0x80022E98u, V1, S0, 0xC);             // 80022E98
    move(ctx, A0, S1);                              // 80022E9C
    jal(ctx, 0x80022EA0u);                          // 80022EA0 M's translation = S
    move(ctx, A1, S3);                              // 80022EA4
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80022EA8):
    PSX_BLOCK(80022EA8, 3);
    move(ctx, A0, S2);                              // 80022EA8
    jal(ctx, 0x80022EACu);                          // 80022EAC T = the root angles
    addiu(ctx, A1, S0, 0x508);                      // 80022EB0
    PSX_CALL(kMeshFnAngles);
PSX_LABEL(80022EB4):
    PSX_BLOCK(80022EB4, 3);
    move(ctx, A0, S1);                              // 80022EB4
    jal(ctx, 0x80022EB8u);                          // 80022EB8 M's rotation x T's
    move(ctx, A1, S2);                              // 80022EBC
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80022EC0):
    PSX_BLOCK(80022EC0, 3);
    move(ctx, A0, S2);                              // 80022EC0
    jal(ctx, 0x80022EC4u);                          // 80022EC4 T = A(0)
    addiu(ctx, A1, S0, 0x10);                       // 80022EC8
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80022ECC):
    PSX_BLOCK(80022ECC, 3);
    move(ctx, A0, S1);                              // 80022ECC
    jal(ctx, 0x80022ED0u);                          // 80022ED0 M's rotation x T's
    move(ctx, A1, S2);                              // 80022ED4
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80022ED8):
    PSX_BLOCK(80022ED8, 19);
    lw(ctx, T0, S1, 0x0);                           // 80022ED8 joint 0 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80022EDC
    lw(ctx, T2, S1, 0x8);                           // 80022EE0
    lw(ctx, T3, S1, 0xC);                           // 80022EE4
    lw(ctx, T4, S1, 0x10);                          // 80022EE8
    lw(ctx, T5, S1, 0x14);                          // 80022EEC
    lw(ctx, T6, S1, 0x18);                          // 80022EF0
    lw(ctx, T7, S1, 0x1C);                          // 80022EF4
    sw(ctx, 0x80022EF8u, T0, S0, 0x14);             // 80022EF8
    sw(ctx, 0x80022EFCu, T1, S0, 0x18);             // 80022EFC
    sw(ctx, 0x80022F00u, T2, S0, 0x1C);             // 80022F00
    sw(ctx, 0x80022F04u, T3, S0, 0x20);             // 80022F04
    sw(ctx, 0x80022F08u, T4, S0, 0x24);             // 80022F08
    sw(ctx, 0x80022F0Cu, T5, S0, 0x28);             // 80022F0C
    sw(ctx, 0x80022F10u, T6, S0, 0x2C);             // 80022F10
    sw(ctx, 0x80022F14u, T7, S0, 0x30);             // 80022F14
    move(ctx, A0, S2);                              // 80022F18
    jal(ctx, 0x80022F1Cu);                          // 80022F1C T = A(1)
    addiu(ctx, A1, S0, 0x44);                       // 80022F20
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80022F24):
    PSX_BLOCK(80022F24, 3);
    move(ctx, A0, S1);                              // 80022F24
    jal(ctx, 0x80022F28u);                          // 80022F28 M's rotation x T's
    move(ctx, A1, S2);                              // 80022F2C
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80022F30):
    PSX_BLOCK(80022F30, 33);
    lw(ctx, T0, S1, 0x14);                          // 80022F30 joint 1 position: M's translation, low halves
    lw(ctx, T1, S1, 0x18);                          // 80022F34
    lw(ctx, T2, S1, 0x1C);                          // 80022F38
    sh(ctx, 0x80022F3Cu, T0, S0, 0x3C);             // 80022F3C
    sh(ctx, 0x80022F40u, T1, S0, 0x3E);             // 80022F40
    sh(ctx, 0x80022F44u, T2, S0, 0x40);             // 80022F44
    lw(ctx, T0, S1, 0x0);                           // 80022F48 joint 1 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80022F4C
    lw(ctx, T2, S1, 0x8);                           // 80022F50
    lw(ctx, T3, S1, 0xC);                           // 80022F54
    lw(ctx, T4, S1, 0x10);                          // 80022F58
    lw(ctx, T5, S1, 0x14);                          // 80022F5C
    lw(ctx, T6, S1, 0x18);                          // 80022F60
    lw(ctx, T7, S1, 0x1C);                          // 80022F64
    sw(ctx, 0x80022F68u, T0, S0, 0x48);             // 80022F68
    sw(ctx, 0x80022F6Cu, T1, S0, 0x4C);             // 80022F6C
    sw(ctx, 0x80022F70u, T2, S0, 0x50);             // 80022F70
    sw(ctx, 0x80022F74u, T3, S0, 0x54);             // 80022F74
    sw(ctx, 0x80022F78u, T4, S0, 0x58);             // 80022F78
    sw(ctx, 0x80022F7Cu, T5, S0, 0x5C);             // 80022F7C
    sw(ctx, 0x80022F80u, T6, S0, 0x60);             // 80022F80
    sw(ctx, 0x80022F84u, T7, S0, 0x64);             // 80022F84
    lwl(ctx, V0, S0, 0x2DB);                        // 80022F88 S = joint 14 offset
    lwr(ctx, V0, S0, 0x2D8);                        // 80022F8C
    lwl(ctx, V1, S0, 0x2DF);                        // 80022F90
    lwr(ctx, V1, S0, 0x2DC);                        // 80022F94
    swl(ctx, 0x80022F98u, V0, S3, 0x3);             // 80022F98
    swr(ctx, 0x80022F9Cu, V0, S3, 0x0);             // 80022F9C
    swl(ctx, 0x80022FA0u, V1, S3, 0x7);             // 80022FA0
    swr(ctx, 0x80022FA4u, V1, S3, 0x4);             // 80022FA4
    move(ctx, A0, S1);                              // 80022FA8
    jal(ctx, 0x80022FACu);                          // 80022FAC S by M(p), translation included
    move(ctx, A1, S3);                              // 80022FB0
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80022FB4):
    PSX_BLOCK(80022FB4, 27);
    lwl(ctx, V0, S3, 0x3);                          // 80022FB4 joint 14 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80022FB8
    lwl(ctx, V1, S3, 0x7);                          // 80022FBC
    lwr(ctx, V1, S3, 0x4);                          // 80022FC0
    swl(ctx, 0x80022FC4u, V0, S0, 0x2E3);           // 80022FC4
    swr(ctx, 0x80022FC8u, V0, S0, 0x2E0);           // 80022FC8
    swl(ctx, 0x80022FCCu, V1, S0, 0x2E7);           // 80022FCC
    swr(ctx, 0x80022FD0u, V1, S0, 0x2E4);           // 80022FD0
    lw(ctx, T0, S0, 0x14);                          // 80022FD4 M = joint 0's matrix
    lw(ctx, T1, S0, 0x18);                          // 80022FD8
    lw(ctx, T2, S0, 0x1C);                          // 80022FDC
    lw(ctx, T3, S0, 0x20);                          // 80022FE0
    lw(ctx, T4, S0, 0x24);                          // 80022FE4
    lw(ctx, T5, S0, 0x28);                          // 80022FE8
    lw(ctx, T6, S0, 0x2C);                          // 80022FEC
    lw(ctx, T7, S0, 0x30);                          // 80022FF0
    sw(ctx, 0x80022FF4u, T0, S1, 0x0);              // 80022FF4
    sw(ctx, 0x80022FF8u, T1, S1, 0x4);              // 80022FF8
    sw(ctx, 0x80022FFCu, T2, S1, 0x8);              // 80022FFC
    sw(ctx, 0x80023000u, T3, S1, 0xC);              // 80023000
    sw(ctx, 0x80023004u, T4, S1, 0x10);             // 80023004
    sw(ctx, 0x80023008u, T5, S1, 0x14);             // 80023008
    sw(ctx, 0x8002300Cu, T6, S1, 0x18);             // 8002300C
    sw(ctx, 0x80023010u, T7, S1, 0x1C);             // 80023010
    move(ctx, A0, S1);                              // 80023014
    jal(ctx, 0x80023018u);                          // 80023018 M's translation = S
    move(ctx, A1, S3);                              // 8002301C
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023020):
    PSX_BLOCK(80023020, 9);
    move(ctx, A0, S2);                              // 80023020
    nop(ctx);                                       // 80023024
    nop(ctx);                                       // 80023028
    nop(ctx);                                       // 8002302C
    nop(ctx);                                       // 80023030
    nop(ctx);                                       // 80023034
    nop(ctx);                                       // 80023038
    jal(ctx, 0x8002303Cu);                          // 8002303C T = A(14); returns to 0x80023044
    addiu(ctx, A1, S0, 0x2E8);                      // 80023040
    PSX_CALL(kMeshFnAngleBytes);
}

// The entry on that call's delay slot: a1 = joint 14's angle bytes, then on
// at 0x80023044.
PSX_GAME_ROUTINE(80023040, 0x4) {
    PSX_GAME_ENTRY(80023040) { PSX_RESUME_DEFAULT(80023040); }
    PSX_BLOCK(80023040, 1);
    addiu(ctx, A1, S0, 0x2E8);                      // 80023040
    PSX_FALLTHROUGH_GAME(80023044);
}

// The return point of that call: M's rotation x T's, joint 14's matrix, and
// joint 15's offset into S (the first word stored, the second left in v1).
PSX_GAME_ROUTINE(80023044, 0x64) {
    PSX_GAME_ENTRY(80023044) {
        PSX_RESUME_AT(80023050);
        PSX_RESUME_DEFAULT(80023044);
    }
    PSX_BLOCK(80023044, 3);
    move(ctx, A0, S1);                              // 80023044
    jal(ctx, 0x80023048u);                          // 80023048 M's rotation x T's
    move(ctx, A1, S2);                              // 8002304C
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023050):
    PSX_BLOCK(80023050, 22);
    lw(ctx, T0, S1, 0x0);                           // 80023050 joint 14 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023054
    lw(ctx, T2, S1, 0x8);                           // 80023058
    lw(ctx, T3, S1, 0xC);                           // 8002305C
    lw(ctx, T4, S1, 0x10);                          // 80023060
    lw(ctx, T5, S1, 0x14);                          // 80023064
    lw(ctx, T6, S1, 0x18);                          // 80023068
    lw(ctx, T7, S1, 0x1C);                          // 8002306C
    sw(ctx, 0x80023070u, T0, S0, 0x2EC);            // 80023070
    sw(ctx, 0x80023074u, T1, S0, 0x2F0);            // 80023074
    sw(ctx, 0x80023078u, T2, S0, 0x2F4);            // 80023078
    sw(ctx, 0x8002307Cu, T3, S0, 0x2F8);            // 8002307C
    sw(ctx, 0x80023080u, T4, S0, 0x2FC);            // 80023080
    sw(ctx, 0x80023084u, T5, S0, 0x300);            // 80023084
    sw(ctx, 0x80023088u, T6, S0, 0x304);            // 80023088
    sw(ctx, 0x8002308Cu, T7, S0, 0x308);            // 8002308C
    lwl(ctx, V0, S0, 0x30F);                        // 80023090 S = joint 15 offset
    lwr(ctx, V0, S0, 0x30C);                        // 80023094
    lwl(ctx, V1, S0, 0x313);                        // 80023098
    lwr(ctx, V1, S0, 0x310);                        // 8002309C
    swl(ctx, 0x800230A0u, V0, S3, 0x3);             // 800230A0
    swr(ctx, 0x800230A4u, V0, S3, 0x0);             // 800230A4
    PSX_FALLTHROUGH_GAME(800230A8);
}

