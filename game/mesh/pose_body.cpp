// The jointed-model pose, its body (0x800230A8, 0x80023E24, 0x80023E8C): from a base matrix's
// rotation, the model's root angles and position and each joint's offset and angle bytes, every
// joint's position and matrix. Straight-line code over a 0x98-byte frame (work matrix M at sp+0x10
// in s1, angle matrix T at sp+0x30 in s2, work vector S at sp+0x70 in s3, angle slot at sp+0x78 in
// s4, the caller's s0-s4 at sp+0x80..0x90 and ra at sp+0x94; s0 = the model) in six host functions:
// the entry section computes joints 0, 1 and 14 (0x80022E00; its last call's delay slot is the
// entry 0x80023040 and its return point the entry 0x80023044), then the body 0x800230A8, 0x80023E24
// and 0x80023E8C computes joints 15-19, 2, 3, 6-13, 4 and 5 and returns. v1 crosses the seams: the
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

// The body: joint 15's offset completed from v1, then joints 15, 16, 17, 18,
// 19, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, and joint 4 up to the first half of
// joint 3's matrix.
PSX_GAME_ROUTINE(800230A8, 0xD7C) {
    PSX_GAME_ENTRY(800230A8) {
        PSX_RESUME_AT(800230BC);
        PSX_RESUME_AT(800230E8);
        PSX_RESUME_AT(800230F4);
        PSX_RESUME_AT(80023100);
        PSX_RESUME_AT(8002316C);
        PSX_RESUME_AT(800231D8);
        PSX_RESUME_AT(800231E4);
        PSX_RESUME_AT(800231F0);
        PSX_RESUME_AT(8002329C);
        PSX_RESUME_AT(80023308);
        PSX_RESUME_AT(80023314);
        PSX_RESUME_AT(80023320);
        PSX_RESUME_AT(8002338C);
        PSX_RESUME_AT(800233B8);
        PSX_RESUME_AT(800233C4);
        PSX_RESUME_AT(800233D0);
        PSX_RESUME_AT(8002343C);
        PSX_RESUME_AT(800234A8);
        PSX_RESUME_AT(800234B4);
        PSX_RESUME_AT(800234C0);
        PSX_RESUME_AT(80023570);
        PSX_RESUME_AT(8002359C);
        PSX_RESUME_AT(800235B8);
        PSX_RESUME_AT(800235C4);
        PSX_RESUME_AT(80023630);
        PSX_RESUME_AT(8002365C);
        PSX_RESUME_AT(80023678);
        PSX_RESUME_AT(80023684);
        PSX_RESUME_AT(800236F0);
        PSX_RESUME_AT(8002371C);
        PSX_RESUME_AT(80023728);
        PSX_RESUME_AT(80023734);
        PSX_RESUME_AT(800237A0);
        PSX_RESUME_AT(8002380C);
        PSX_RESUME_AT(80023828);
        PSX_RESUME_AT(80023834);
        PSX_RESUME_AT(800238A0);
        PSX_RESUME_AT(800238CC);
        PSX_RESUME_AT(800238E8);
        PSX_RESUME_AT(800238F4);
        PSX_RESUME_AT(80023960);
        PSX_RESUME_AT(800239CC);
        PSX_RESUME_AT(800239E8);
        PSX_RESUME_AT(800239F4);
        PSX_RESUME_AT(80023AA0);
        PSX_RESUME_AT(80023ACC);
        PSX_RESUME_AT(80023AD8);
        PSX_RESUME_AT(80023AE4);
        PSX_RESUME_AT(80023B50);
        PSX_RESUME_AT(80023BBC);
        PSX_RESUME_AT(80023BD8);
        PSX_RESUME_AT(80023BE4);
        PSX_RESUME_AT(80023C50);
        PSX_RESUME_AT(80023C7C);
        PSX_RESUME_AT(80023C98);
        PSX_RESUME_AT(80023CA4);
        PSX_RESUME_AT(80023D10);
        PSX_RESUME_AT(80023D7C);
        PSX_RESUME_AT(80023D98);
        PSX_RESUME_AT(80023DA4);
        PSX_RESUME_DEFAULT(800230A8);
    }
    PSX_BLOCK(800230A8, 5);
    swl(ctx, 0x800230A8u, V1, S3, 0x7);             // 800230A8
    swr(ctx, 0x800230ACu, V1, S3, 0x4);             // 800230AC
    move(ctx, A0, S1);                              // 800230B0 joint 15
    jal(ctx, 0x800230B4u);                          // 800230B4 S by M(p), translation included
    move(ctx, A1, S3);                              // 800230B8
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(800230BC):
    PSX_BLOCK(800230BC, 11);
    lwl(ctx, V0, S3, 0x3);                          // 800230BC joint 15 position = S
    lwr(ctx, V0, S3, 0x0);                          // 800230C0
    lwl(ctx, V1, S3, 0x7);                          // 800230C4
    lwr(ctx, V1, S3, 0x4);                          // 800230C8
    swl(ctx, 0x800230CCu, V0, S0, 0x317);           // 800230CC
    swr(ctx, 0x800230D0u, V0, S0, 0x314);           // 800230D0
    swl(ctx, 0x800230D4u, V1, S0, 0x31B);           // 800230D4
    swr(ctx, 0x800230D8u, V1, S0, 0x318);           // 800230D8
    move(ctx, A0, S1);                              // 800230DC
    jal(ctx, 0x800230E0u);                          // 800230E0 M's translation = S
    move(ctx, A1, S3);                              // 800230E4
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(800230E8):
    PSX_BLOCK(800230E8, 3);
    move(ctx, A0, S2);                              // 800230E8
    jal(ctx, 0x800230ECu);                          // 800230EC T = A(15)
    addiu(ctx, A1, S0, 0x31C);                      // 800230F0
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(800230F4):
    PSX_BLOCK(800230F4, 3);
    move(ctx, A0, S1);                              // 800230F4
    jal(ctx, 0x800230F8u);                          // 800230F8 M's rotation x T's
    move(ctx, A1, S2);                              // 800230FC
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023100):
    PSX_BLOCK(80023100, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023100 joint 15 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023104
    lw(ctx, T2, S1, 0x8);                           // 80023108
    lw(ctx, T3, S1, 0xC);                           // 8002310C
    lw(ctx, T4, S1, 0x10);                          // 80023110
    lw(ctx, T5, S1, 0x14);                          // 80023114
    lw(ctx, T6, S1, 0x18);                          // 80023118
    lw(ctx, T7, S1, 0x1C);                          // 8002311C
    sw(ctx, 0x80023120u, T0, S0, 0x320);            // 80023120
    sw(ctx, 0x80023124u, T1, S0, 0x324);            // 80023124
    sw(ctx, 0x80023128u, T2, S0, 0x328);            // 80023128
    sw(ctx, 0x8002312Cu, T3, S0, 0x32C);            // 8002312C
    sw(ctx, 0x80023130u, T4, S0, 0x330);            // 80023130
    sw(ctx, 0x80023134u, T5, S0, 0x334);            // 80023134
    sw(ctx, 0x80023138u, T6, S0, 0x338);            // 80023138
    sw(ctx, 0x8002313Cu, T7, S0, 0x33C);            // 8002313C
    lwl(ctx, V0, S0, 0x343);                        // 80023140 S = joint 16 offset
    lwr(ctx, V0, S0, 0x340);                        // 80023144
    lwl(ctx, V1, S0, 0x347);                        // 80023148
    lwr(ctx, V1, S0, 0x344);                        // 8002314C
    swl(ctx, 0x80023150u, V0, S3, 0x3);             // 80023150
    swr(ctx, 0x80023154u, V0, S3, 0x0);             // 80023154
    swl(ctx, 0x80023158u, V1, S3, 0x7);             // 80023158
    swr(ctx, 0x8002315Cu, V1, S3, 0x4);             // 8002315C
    move(ctx, A0, S1);                              // 80023160
    jal(ctx, 0x80023164u);                          // 80023164 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023168
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(8002316C):
    PSX_BLOCK(8002316C, 27);
    lwl(ctx, V0, S3, 0x3);                          // 8002316C joint 16 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023170
    lwl(ctx, V1, S3, 0x7);                          // 80023174
    lwr(ctx, V1, S3, 0x4);                          // 80023178
    swl(ctx, 0x8002317Cu, V0, S0, 0x34B);           // 8002317C
    swr(ctx, 0x80023180u, V0, S0, 0x348);           // 80023180
    swl(ctx, 0x80023184u, V1, S0, 0x34F);           // 80023184
    swr(ctx, 0x80023188u, V1, S0, 0x34C);           // 80023188
    lw(ctx, T0, S0, 0x14);                          // 8002318C M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 80023190
    lw(ctx, T2, S0, 0x1C);                          // 80023194
    lw(ctx, T3, S0, 0x20);                          // 80023198
    lw(ctx, T4, S0, 0x24);                          // 8002319C
    lw(ctx, T5, S0, 0x28);                          // 800231A0
    lw(ctx, T6, S0, 0x2C);                          // 800231A4
    lw(ctx, T7, S0, 0x30);                          // 800231A8
    sw(ctx, 0x800231ACu, T0, S1, 0x0);              // 800231AC
    sw(ctx, 0x800231B0u, T1, S1, 0x4);              // 800231B0
    sw(ctx, 0x800231B4u, T2, S1, 0x8);              // 800231B4
    sw(ctx, 0x800231B8u, T3, S1, 0xC);              // 800231B8
    sw(ctx, 0x800231BCu, T4, S1, 0x10);             // 800231BC
    sw(ctx, 0x800231C0u, T5, S1, 0x14);             // 800231C0
    sw(ctx, 0x800231C4u, T6, S1, 0x18);             // 800231C4
    sw(ctx, 0x800231C8u, T7, S1, 0x1C);             // 800231C8
    move(ctx, A0, S1);                              // 800231CC
    jal(ctx, 0x800231D0u);                          // 800231D0 M's translation = S
    move(ctx, A1, S3);                              // 800231D4
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(800231D8):
    PSX_BLOCK(800231D8, 3);
    move(ctx, A0, S2);                              // 800231D8
    jal(ctx, 0x800231DCu);                          // 800231DC T = A(16)
    addiu(ctx, A1, S0, 0x350);                      // 800231E0
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(800231E4):
    PSX_BLOCK(800231E4, 3);
    move(ctx, A0, S1);                              // 800231E4
    jal(ctx, 0x800231E8u);                          // 800231E8 M's rotation x T's
    move(ctx, A1, S2);                              // 800231EC
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(800231F0):
    PSX_BLOCK(800231F0, 43);
    lw(ctx, T0, S1, 0x0);                           // 800231F0 joint 16 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 800231F4
    lw(ctx, T2, S1, 0x8);                           // 800231F8
    lw(ctx, T3, S1, 0xC);                           // 800231FC
    lw(ctx, T4, S1, 0x10);                          // 80023200
    lw(ctx, T5, S1, 0x14);                          // 80023204
    lw(ctx, T6, S1, 0x18);                          // 80023208
    lw(ctx, T7, S1, 0x1C);                          // 8002320C
    sw(ctx, 0x80023210u, T0, S0, 0x354);            // 80023210
    sw(ctx, 0x80023214u, T1, S0, 0x358);            // 80023214
    sw(ctx, 0x80023218u, T2, S0, 0x35C);            // 80023218
    sw(ctx, 0x8002321Cu, T3, S0, 0x360);            // 8002321C
    sw(ctx, 0x80023220u, T4, S0, 0x364);            // 80023220
    sw(ctx, 0x80023224u, T5, S0, 0x368);            // 80023224
    sw(ctx, 0x80023228u, T6, S0, 0x36C);            // 80023228
    sw(ctx, 0x8002322Cu, T7, S0, 0x370);            // 8002322C
    lw(ctx, T0, S0, 0x48);                          // 80023230 M = joint 1 matrix
    lw(ctx, T1, S0, 0x4C);                          // 80023234
    lw(ctx, T2, S0, 0x50);                          // 80023238
    lw(ctx, T3, S0, 0x54);                          // 8002323C
    lw(ctx, T4, S0, 0x58);                          // 80023240
    lw(ctx, T5, S0, 0x5C);                          // 80023244
    lw(ctx, T6, S0, 0x60);                          // 80023248
    lw(ctx, T7, S0, 0x64);                          // 8002324C
    sw(ctx, 0x80023250u, T0, S1, 0x0);              // 80023250
    sw(ctx, 0x80023254u, T1, S1, 0x4);              // 80023254
    sw(ctx, 0x80023258u, T2, S1, 0x8);              // 80023258
    sw(ctx, 0x8002325Cu, T3, S1, 0xC);              // 8002325C
    sw(ctx, 0x80023260u, T4, S1, 0x10);             // 80023260
    sw(ctx, 0x80023264u, T5, S1, 0x14);             // 80023264
    sw(ctx, 0x80023268u, T6, S1, 0x18);             // 80023268
    sw(ctx, 0x8002326Cu, T7, S1, 0x1C);             // 8002326C
    lwl(ctx, V0, S0, 0x377);                        // 80023270 S = joint 17 offset
    lwr(ctx, V0, S0, 0x374);                        // 80023274
    lwl(ctx, V1, S0, 0x37B);                        // 80023278
    lwr(ctx, V1, S0, 0x378);                        // 8002327C
    swl(ctx, 0x80023280u, V0, S3, 0x3);             // 80023280
    swr(ctx, 0x80023284u, V0, S3, 0x0);             // 80023284
    swl(ctx, 0x80023288u, V1, S3, 0x7);             // 80023288
    swr(ctx, 0x8002328Cu, V1, S3, 0x4);             // 8002328C
    move(ctx, A0, S1);                              // 80023290
    jal(ctx, 0x80023294u);                          // 80023294 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023298
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(8002329C):
    PSX_BLOCK(8002329C, 27);
    lwl(ctx, V0, S3, 0x3);                          // 8002329C joint 17 position = S
    lwr(ctx, V0, S3, 0x0);                          // 800232A0
    lwl(ctx, V1, S3, 0x7);                          // 800232A4
    lwr(ctx, V1, S3, 0x4);                          // 800232A8
    swl(ctx, 0x800232ACu, V0, S0, 0x37F);           // 800232AC
    swr(ctx, 0x800232B0u, V0, S0, 0x37C);           // 800232B0
    swl(ctx, 0x800232B4u, V1, S0, 0x383);           // 800232B4
    swr(ctx, 0x800232B8u, V1, S0, 0x380);           // 800232B8
    lw(ctx, T0, S0, 0x14);                          // 800232BC M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 800232C0
    lw(ctx, T2, S0, 0x1C);                          // 800232C4
    lw(ctx, T3, S0, 0x20);                          // 800232C8
    lw(ctx, T4, S0, 0x24);                          // 800232CC
    lw(ctx, T5, S0, 0x28);                          // 800232D0
    lw(ctx, T6, S0, 0x2C);                          // 800232D4
    lw(ctx, T7, S0, 0x30);                          // 800232D8
    sw(ctx, 0x800232DCu, T0, S1, 0x0);              // 800232DC
    sw(ctx, 0x800232E0u, T1, S1, 0x4);              // 800232E0
    sw(ctx, 0x800232E4u, T2, S1, 0x8);              // 800232E4
    sw(ctx, 0x800232E8u, T3, S1, 0xC);              // 800232E8
    sw(ctx, 0x800232ECu, T4, S1, 0x10);             // 800232EC
    sw(ctx, 0x800232F0u, T5, S1, 0x14);             // 800232F0
    sw(ctx, 0x800232F4u, T6, S1, 0x18);             // 800232F4
    sw(ctx, 0x800232F8u, T7, S1, 0x1C);             // 800232F8
    move(ctx, A0, S1);                              // 800232FC
    jal(ctx, 0x80023300u);                          // 80023300 M's translation = S
    move(ctx, A1, S3);                              // 80023304
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023308):
    PSX_BLOCK(80023308, 3);
    move(ctx, A0, S2);                              // 80023308
    jal(ctx, 0x8002330Cu);                          // 8002330C T = A(17)
    addiu(ctx, A1, S0, 0x384);                      // 80023310
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023314):
    PSX_BLOCK(80023314, 3);
    move(ctx, A0, S1);                              // 80023314
    jal(ctx, 0x80023318u);                          // 80023318 M's rotation x T's
    move(ctx, A1, S2);                              // 8002331C
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023320):
    PSX_BLOCK(80023320, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023320 joint 17 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023324
    lw(ctx, T2, S1, 0x8);                           // 80023328
    lw(ctx, T3, S1, 0xC);                           // 8002332C
    lw(ctx, T4, S1, 0x10);                          // 80023330
    lw(ctx, T5, S1, 0x14);                          // 80023334
    lw(ctx, T6, S1, 0x18);                          // 80023338
    lw(ctx, T7, S1, 0x1C);                          // 8002333C
    sw(ctx, 0x80023340u, T0, S0, 0x388);            // 80023340
    sw(ctx, 0x80023344u, T1, S0, 0x38C);            // 80023344
    sw(ctx, 0x80023348u, T2, S0, 0x390);            // 80023348
    sw(ctx, 0x8002334Cu, T3, S0, 0x394);            // 8002334C
    sw(ctx, 0x80023350u, T4, S0, 0x398);            // 80023350
    sw(ctx, 0x80023354u, T5, S0, 0x39C);            // 80023354
    sw(ctx, 0x80023358u, T6, S0, 0x3A0);            // 80023358
    sw(ctx, 0x8002335Cu, T7, S0, 0x3A4);            // 8002335C
    lwl(ctx, V0, S0, 0x3AB);                        // 80023360 S = joint 18 offset
    lwr(ctx, V0, S0, 0x3A8);                        // 80023364
    lwl(ctx, V1, S0, 0x3AF);                        // 80023368
    lwr(ctx, V1, S0, 0x3AC);                        // 8002336C
    swl(ctx, 0x80023370u, V0, S3, 0x3);             // 80023370
    swr(ctx, 0x80023374u, V0, S3, 0x0);             // 80023374
    swl(ctx, 0x80023378u, V1, S3, 0x7);             // 80023378
    swr(ctx, 0x8002337Cu, V1, S3, 0x4);             // 8002337C
    move(ctx, A0, S1);                              // 80023380
    jal(ctx, 0x80023384u);                          // 80023384 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023388
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(8002338C):
    PSX_BLOCK(8002338C, 11);
    lwl(ctx, V0, S3, 0x3);                          // 8002338C joint 18 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023390
    lwl(ctx, V1, S3, 0x7);                          // 80023394
    lwr(ctx, V1, S3, 0x4);                          // 80023398
    swl(ctx, 0x8002339Cu, V0, S0, 0x3B3);           // 8002339C
    swr(ctx, 0x800233A0u, V0, S0, 0x3B0);           // 800233A0
    swl(ctx, 0x800233A4u, V1, S0, 0x3B7);           // 800233A4
    swr(ctx, 0x800233A8u, V1, S0, 0x3B4);           // 800233A8
    move(ctx, A0, S1);                              // 800233AC
    jal(ctx, 0x800233B0u);                          // 800233B0 M's translation = S
    move(ctx, A1, S3);                              // 800233B4
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(800233B8):
    PSX_BLOCK(800233B8, 3);
    move(ctx, A0, S2);                              // 800233B8
    jal(ctx, 0x800233BCu);                          // 800233BC T = A(18)
    addiu(ctx, A1, S0, 0x3B8);                      // 800233C0
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(800233C4):
    PSX_BLOCK(800233C4, 3);
    move(ctx, A0, S1);                              // 800233C4
    jal(ctx, 0x800233C8u);                          // 800233C8 M's rotation x T's
    move(ctx, A1, S2);                              // 800233CC
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(800233D0):
    PSX_BLOCK(800233D0, 27);
    lw(ctx, T0, S1, 0x0);                           // 800233D0 joint 18 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 800233D4
    lw(ctx, T2, S1, 0x8);                           // 800233D8
    lw(ctx, T3, S1, 0xC);                           // 800233DC
    lw(ctx, T4, S1, 0x10);                          // 800233E0
    lw(ctx, T5, S1, 0x14);                          // 800233E4
    lw(ctx, T6, S1, 0x18);                          // 800233E8
    lw(ctx, T7, S1, 0x1C);                          // 800233EC
    sw(ctx, 0x800233F0u, T0, S0, 0x3BC);            // 800233F0
    sw(ctx, 0x800233F4u, T1, S0, 0x3C0);            // 800233F4
    sw(ctx, 0x800233F8u, T2, S0, 0x3C4);            // 800233F8
    sw(ctx, 0x800233FCu, T3, S0, 0x3C8);            // 800233FC
    sw(ctx, 0x80023400u, T4, S0, 0x3CC);            // 80023400
    sw(ctx, 0x80023404u, T5, S0, 0x3D0);            // 80023404
    sw(ctx, 0x80023408u, T6, S0, 0x3D4);            // 80023408
    sw(ctx, 0x8002340Cu, T7, S0, 0x3D8);            // 8002340C
    lwl(ctx, V0, S0, 0x3DF);                        // 80023410 S = joint 19 offset
    lwr(ctx, V0, S0, 0x3DC);                        // 80023414
    lwl(ctx, V1, S0, 0x3E3);                        // 80023418
    lwr(ctx, V1, S0, 0x3E0);                        // 8002341C
    swl(ctx, 0x80023420u, V0, S3, 0x3);             // 80023420
    swr(ctx, 0x80023424u, V0, S3, 0x0);             // 80023424
    swl(ctx, 0x80023428u, V1, S3, 0x7);             // 80023428
    swr(ctx, 0x8002342Cu, V1, S3, 0x4);             // 8002342C
    move(ctx, A0, S1);                              // 80023430
    jal(ctx, 0x80023434u);                          // 80023434 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023438
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(8002343C):
    PSX_BLOCK(8002343C, 27);
    lwl(ctx, V0, S3, 0x3);                          // 8002343C joint 19 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023440
    lwl(ctx, V1, S3, 0x7);                          // 80023444
    lwr(ctx, V1, S3, 0x4);                          // 80023448
    swl(ctx, 0x8002344Cu, V0, S0, 0x3E7);           // 8002344C
    swr(ctx, 0x80023450u, V0, S0, 0x3E4);           // 80023450
    swl(ctx, 0x80023454u, V1, S0, 0x3EB);           // 80023454
    swr(ctx, 0x80023458u, V1, S0, 0x3E8);           // 80023458
    lw(ctx, T0, S0, 0x14);                          // 8002345C M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 80023460
    lw(ctx, T2, S0, 0x1C);                          // 80023464
    lw(ctx, T3, S0, 0x20);                          // 80023468
    lw(ctx, T4, S0, 0x24);                          // 8002346C
    lw(ctx, T5, S0, 0x28);                          // 80023470
    lw(ctx, T6, S0, 0x2C);                          // 80023474
    lw(ctx, T7, S0, 0x30);                          // 80023478
    sw(ctx, 0x8002347Cu, T0, S1, 0x0);              // 8002347C
    sw(ctx, 0x80023480u, T1, S1, 0x4);              // 80023480
    sw(ctx, 0x80023484u, T2, S1, 0x8);              // 80023484
    sw(ctx, 0x80023488u, T3, S1, 0xC);              // 80023488
    sw(ctx, 0x8002348Cu, T4, S1, 0x10);             // 8002348C
    sw(ctx, 0x80023490u, T5, S1, 0x14);             // 80023490
    sw(ctx, 0x80023494u, T6, S1, 0x18);             // 80023494
    sw(ctx, 0x80023498u, T7, S1, 0x1C);             // 80023498
    move(ctx, A0, S1);                              // 8002349C
    jal(ctx, 0x800234A0u);                          // 800234A0 M's translation = S
    move(ctx, A1, S3);                              // 800234A4
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(800234A8):
    PSX_BLOCK(800234A8, 3);
    move(ctx, A0, S2);                              // 800234A8
    jal(ctx, 0x800234ACu);                          // 800234AC T = A(19)
    addiu(ctx, A1, S0, 0x3EC);                      // 800234B0
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(800234B4):
    PSX_BLOCK(800234B4, 3);
    move(ctx, A0, S1);                              // 800234B4
    jal(ctx, 0x800234B8u);                          // 800234B8 M's rotation x T's
    move(ctx, A1, S2);                              // 800234BC
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(800234C0):
    PSX_BLOCK(800234C0, 44);
    lw(ctx, T0, S1, 0x0);                           // 800234C0 joint 19 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 800234C4
    lw(ctx, T2, S1, 0x8);                           // 800234C8
    lw(ctx, T3, S1, 0xC);                           // 800234CC
    lw(ctx, T4, S1, 0x10);                          // 800234D0
    lw(ctx, T5, S1, 0x14);                          // 800234D4
    lw(ctx, T6, S1, 0x18);                          // 800234D8
    lw(ctx, T7, S1, 0x1C);                          // 800234DC
    sw(ctx, 0x800234E0u, T0, S0, 0x3F0);            // 800234E0
    sw(ctx, 0x800234E4u, T1, S0, 0x3F4);            // 800234E4
    sw(ctx, 0x800234E8u, T2, S0, 0x3F8);            // 800234E8
    sw(ctx, 0x800234ECu, T3, S0, 0x3FC);            // 800234EC
    sw(ctx, 0x800234F0u, T4, S0, 0x400);            // 800234F0
    sw(ctx, 0x800234F4u, T5, S0, 0x404);            // 800234F4
    sw(ctx, 0x800234F8u, T6, S0, 0x408);            // 800234F8
    sw(ctx, 0x800234FCu, T7, S0, 0x40C);            // 800234FC
    lw(ctx, T0, S0, 0x14);                          // 80023500 M = joint 0 matrix
    lw(ctx, T1, S0, 0x18);                          // 80023504
    lw(ctx, T2, S0, 0x1C);                          // 80023508
    lw(ctx, T3, S0, 0x20);                          // 8002350C
    lw(ctx, T4, S0, 0x24);                          // 80023510
    lw(ctx, T5, S0, 0x28);                          // 80023514
    lw(ctx, T6, S0, 0x2C);                          // 80023518
    lw(ctx, T7, S0, 0x30);                          // 8002351C
    sw(ctx, 0x80023520u, T0, S1, 0x0);              // 80023520
    sw(ctx, 0x80023524u, T1, S1, 0x4);              // 80023524
    sw(ctx, 0x80023528u, T2, S1, 0x8);              // 80023528
    sw(ctx, 0x8002352Cu, T3, S1, 0xC);              // 8002352C
    sw(ctx, 0x80023530u, T4, S1, 0x10);             // 80023530
    sw(ctx, 0x80023534u, T5, S1, 0x14);             // 80023534
    sw(ctx, 0x80023538u, T6, S1, 0x18);             // 80023538
    sw(ctx, 0x8002353Cu, T7, S1, 0x1C);             // 8002353C
    lwl(ctx, V0, S0, 0x6B);                         // 80023540 S = joint 2 offset
    lwr(ctx, V0, S0, 0x68);                         // 80023544
    lwl(ctx, V1, S0, 0x6F);                         // 80023548
    lwr(ctx, V1, S0, 0x6C);                         // 8002354C
    swl(ctx, 0x80023550u, V0, S3, 0x3);             // 80023550
    swr(ctx, 0x80023554u, V0, S3, 0x0);             // 80023554
    swl(ctx, 0x80023558u, V1, S3, 0x7);             // 80023558
    swr(ctx, 0x8002355Cu, V1, S3, 0x4);             // 8002355C
    addiu(ctx, S4, SP, 0x78);                       // 80023560 the angle slot
    move(ctx, A0, S1);                              // 80023564
    jal(ctx, 0x80023568u);                          // 80023568 S by M(p), translation included
    move(ctx, A1, S3);                              // 8002356C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023570):
    PSX_BLOCK(80023570, 11);
    lwl(ctx, V0, S3, 0x3);                          // 80023570 joint 2 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023574
    lwl(ctx, V1, S3, 0x7);                          // 80023578
    lwr(ctx, V1, S3, 0x4);                          // 8002357C
    swl(ctx, 0x80023580u, V0, S0, 0x73);            // 80023580
    swr(ctx, 0x80023584u, V0, S0, 0x70);            // 80023584
    swl(ctx, 0x80023588u, V1, S0, 0x77);            // 80023588
    swr(ctx, 0x8002358Cu, V1, S0, 0x74);            // 8002358C
    move(ctx, A0, S1);                              // 80023590
    jal(ctx, 0x80023594u);                          // 80023594 M's translation = S
    move(ctx, A1, S3);                              // 80023598
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(8002359C):
    PSX_BLOCK(8002359C, 7);
    lwl(ctx, V0, S0, 0x7B);                         // 8002359C angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x78);                         // 800235A0
    swl(ctx, 0x800235A4u, V0, S4, 0x3);             // 800235A4
    swr(ctx, 0x800235A8u, V0, S4, 0x0);             // 800235A8
    move(ctx, A0, S2);                              // 800235AC
    jal(ctx, 0x800235B0u);                          // 800235B0 T = A(2)
    move(ctx, A1, S4);                              // 800235B4
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(800235B8):
    PSX_BLOCK(800235B8, 3);
    move(ctx, A0, S1);                              // 800235B8
    jal(ctx, 0x800235BCu);                          // 800235BC M's rotation x T's
    move(ctx, A1, S2);                              // 800235C0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(800235C4):
    PSX_BLOCK(800235C4, 27);
    lw(ctx, T0, S1, 0x0);                           // 800235C4 joint 2 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 800235C8
    lw(ctx, T2, S1, 0x8);                           // 800235CC
    lw(ctx, T3, S1, 0xC);                           // 800235D0
    lw(ctx, T4, S1, 0x10);                          // 800235D4
    lw(ctx, T5, S1, 0x14);                          // 800235D8
    lw(ctx, T6, S1, 0x18);                          // 800235DC
    lw(ctx, T7, S1, 0x1C);                          // 800235E0
    sw(ctx, 0x800235E4u, T0, S0, 0x7C);             // 800235E4
    sw(ctx, 0x800235E8u, T1, S0, 0x80);             // 800235E8
    sw(ctx, 0x800235ECu, T2, S0, 0x84);             // 800235EC
    sw(ctx, 0x800235F0u, T3, S0, 0x88);             // 800235F0
    sw(ctx, 0x800235F4u, T4, S0, 0x8C);             // 800235F4
    sw(ctx, 0x800235F8u, T5, S0, 0x90);             // 800235F8
    sw(ctx, 0x800235FCu, T6, S0, 0x94);             // 800235FC
    sw(ctx, 0x80023600u, T7, S0, 0x98);             // 80023600
    lwl(ctx, V0, S0, 0x9F);                         // 80023604 S = joint 3 offset
    lwr(ctx, V0, S0, 0x9C);                         // 80023608
    lwl(ctx, V1, S0, 0xA3);                         // 8002360C
    lwr(ctx, V1, S0, 0xA0);                         // 80023610
    swl(ctx, 0x80023614u, V0, S3, 0x3);             // 80023614
    swr(ctx, 0x80023618u, V0, S3, 0x0);             // 80023618
    swl(ctx, 0x8002361Cu, V1, S3, 0x7);             // 8002361C
    swr(ctx, 0x80023620u, V1, S3, 0x4);             // 80023620
    move(ctx, A0, S1);                              // 80023624
    jal(ctx, 0x80023628u);                          // 80023628 S by M(p), translation included
    move(ctx, A1, S3);                              // 8002362C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023630):
    PSX_BLOCK(80023630, 11);
    lwl(ctx, V0, S3, 0x3);                          // 80023630 joint 3 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023634
    lwl(ctx, V1, S3, 0x7);                          // 80023638
    lwr(ctx, V1, S3, 0x4);                          // 8002363C
    swl(ctx, 0x80023640u, V0, S0, 0xA7);            // 80023640
    swr(ctx, 0x80023644u, V0, S0, 0xA4);            // 80023644
    swl(ctx, 0x80023648u, V1, S0, 0xAB);            // 80023648
    swr(ctx, 0x8002364Cu, V1, S0, 0xA8);            // 8002364C
    move(ctx, A0, S1);                              // 80023650
    jal(ctx, 0x80023654u);                          // 80023654 M's translation = S
    move(ctx, A1, S3);                              // 80023658
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(8002365C):
    PSX_BLOCK(8002365C, 7);
    lwl(ctx, V0, S0, 0xAF);                         // 8002365C angle bytes into the angle slot
    lwr(ctx, V0, S0, 0xAC);                         // 80023660
    swl(ctx, 0x80023664u, V0, S4, 0x3);             // 80023664
    swr(ctx, 0x80023668u, V0, S4, 0x0);             // 80023668
    move(ctx, A0, S2);                              // 8002366C
    jal(ctx, 0x80023670u);                          // 80023670 T = A(3)
    move(ctx, A1, S4);                              // 80023674
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023678):
    PSX_BLOCK(80023678, 3);
    move(ctx, A0, S1);                              // 80023678
    jal(ctx, 0x8002367Cu);                          // 8002367C M's rotation x T's
    move(ctx, A1, S2);                              // 80023680
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023684):
    PSX_BLOCK(80023684, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023684 joint 3 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023688
    lw(ctx, T2, S1, 0x8);                           // 8002368C
    lw(ctx, T3, S1, 0xC);                           // 80023690
    lw(ctx, T4, S1, 0x10);                          // 80023694
    lw(ctx, T5, S1, 0x14);                          // 80023698
    lw(ctx, T6, S1, 0x18);                          // 8002369C
    lw(ctx, T7, S1, 0x1C);                          // 800236A0
    sw(ctx, 0x800236A4u, T0, S0, 0xB0);             // 800236A4
    sw(ctx, 0x800236A8u, T1, S0, 0xB4);             // 800236A8
    sw(ctx, 0x800236ACu, T2, S0, 0xB8);             // 800236AC
    sw(ctx, 0x800236B0u, T3, S0, 0xBC);             // 800236B0
    sw(ctx, 0x800236B4u, T4, S0, 0xC0);             // 800236B4
    sw(ctx, 0x800236B8u, T5, S0, 0xC4);             // 800236B8
    sw(ctx, 0x800236BCu, T6, S0, 0xC8);             // 800236BC
    sw(ctx, 0x800236C0u, T7, S0, 0xCC);             // 800236C0
    lwl(ctx, V0, S0, 0x13B);                        // 800236C4 S = joint 6 offset
    lwr(ctx, V0, S0, 0x138);                        // 800236C8
    lwl(ctx, V1, S0, 0x13F);                        // 800236CC
    lwr(ctx, V1, S0, 0x13C);                        // 800236D0
    swl(ctx, 0x800236D4u, V0, S3, 0x3);             // 800236D4
    swr(ctx, 0x800236D8u, V0, S3, 0x0);             // 800236D8
    swl(ctx, 0x800236DCu, V1, S3, 0x7);             // 800236DC
    swr(ctx, 0x800236E0u, V1, S3, 0x4);             // 800236E0
    move(ctx, A0, S1);                              // 800236E4
    jal(ctx, 0x800236E8u);                          // 800236E8 S by M(p), translation included
    move(ctx, A1, S3);                              // 800236EC
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(800236F0):
    PSX_BLOCK(800236F0, 11);
    lwl(ctx, V0, S3, 0x3);                          // 800236F0 joint 6 position = S
    lwr(ctx, V0, S3, 0x0);                          // 800236F4
    lwl(ctx, V1, S3, 0x7);                          // 800236F8
    lwr(ctx, V1, S3, 0x4);                          // 800236FC
    swl(ctx, 0x80023700u, V0, S0, 0x143);           // 80023700
    swr(ctx, 0x80023704u, V0, S0, 0x140);           // 80023704
    swl(ctx, 0x80023708u, V1, S0, 0x147);           // 80023708
    swr(ctx, 0x8002370Cu, V1, S0, 0x144);           // 8002370C
    move(ctx, A0, S1);                              // 80023710
    jal(ctx, 0x80023714u);                          // 80023714 M's translation = S
    move(ctx, A1, S3);                              // 80023718
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(8002371C):
    PSX_BLOCK(8002371C, 3);
    move(ctx, A0, S2);                              // 8002371C
    jal(ctx, 0x80023720u);                          // 80023720 T = A(6)
    addiu(ctx, A1, S0, 0x148);                      // 80023724
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023728):
    PSX_BLOCK(80023728, 3);
    move(ctx, A0, S1);                              // 80023728
    jal(ctx, 0x8002372Cu);                          // 8002372C M's rotation x T's
    move(ctx, A1, S2);                              // 80023730
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023734):
    PSX_BLOCK(80023734, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023734 joint 6 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023738
    lw(ctx, T2, S1, 0x8);                           // 8002373C
    lw(ctx, T3, S1, 0xC);                           // 80023740
    lw(ctx, T4, S1, 0x10);                          // 80023744
    lw(ctx, T5, S1, 0x14);                          // 80023748
    lw(ctx, T6, S1, 0x18);                          // 8002374C
    lw(ctx, T7, S1, 0x1C);                          // 80023750
    sw(ctx, 0x80023754u, T0, S0, 0x14C);            // 80023754
    sw(ctx, 0x80023758u, T1, S0, 0x150);            // 80023758
    sw(ctx, 0x8002375Cu, T2, S0, 0x154);            // 8002375C
    sw(ctx, 0x80023760u, T3, S0, 0x158);            // 80023760
    sw(ctx, 0x80023764u, T4, S0, 0x15C);            // 80023764
    sw(ctx, 0x80023768u, T5, S0, 0x160);            // 80023768
    sw(ctx, 0x8002376Cu, T6, S0, 0x164);            // 8002376C
    sw(ctx, 0x80023770u, T7, S0, 0x168);            // 80023770
    lwl(ctx, V0, S0, 0x16F);                        // 80023774 S = joint 7 offset
    lwr(ctx, V0, S0, 0x16C);                        // 80023778
    lwl(ctx, V1, S0, 0x173);                        // 8002377C
    lwr(ctx, V1, S0, 0x170);                        // 80023780
    swl(ctx, 0x80023784u, V0, S3, 0x3);             // 80023784
    swr(ctx, 0x80023788u, V0, S3, 0x0);             // 80023788
    swl(ctx, 0x8002378Cu, V1, S3, 0x7);             // 8002378C
    swr(ctx, 0x80023790u, V1, S3, 0x4);             // 80023790
    move(ctx, A0, S1);                              // 80023794
    jal(ctx, 0x80023798u);                          // 80023798 S by M(p), translation included
    move(ctx, A1, S3);                              // 8002379C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(800237A0):
    PSX_BLOCK(800237A0, 27);
    lwl(ctx, V0, S3, 0x3);                          // 800237A0 joint 7 position = S
    lwr(ctx, V0, S3, 0x0);                          // 800237A4
    lwl(ctx, V1, S3, 0x7);                          // 800237A8
    lwr(ctx, V1, S3, 0x4);                          // 800237AC
    swl(ctx, 0x800237B0u, V0, S0, 0x177);           // 800237B0
    swr(ctx, 0x800237B4u, V0, S0, 0x174);           // 800237B4
    swl(ctx, 0x800237B8u, V1, S0, 0x17B);           // 800237B8
    swr(ctx, 0x800237BCu, V1, S0, 0x178);           // 800237BC
    lw(ctx, T0, S0, 0x14);                          // 800237C0 M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 800237C4
    lw(ctx, T2, S0, 0x1C);                          // 800237C8
    lw(ctx, T3, S0, 0x20);                          // 800237CC
    lw(ctx, T4, S0, 0x24);                          // 800237D0
    lw(ctx, T5, S0, 0x28);                          // 800237D4
    lw(ctx, T6, S0, 0x2C);                          // 800237D8
    lw(ctx, T7, S0, 0x30);                          // 800237DC
    sw(ctx, 0x800237E0u, T0, S1, 0x0);              // 800237E0
    sw(ctx, 0x800237E4u, T1, S1, 0x4);              // 800237E4
    sw(ctx, 0x800237E8u, T2, S1, 0x8);              // 800237E8
    sw(ctx, 0x800237ECu, T3, S1, 0xC);              // 800237EC
    sw(ctx, 0x800237F0u, T4, S1, 0x10);             // 800237F0
    sw(ctx, 0x800237F4u, T5, S1, 0x14);             // 800237F4
    sw(ctx, 0x800237F8u, T6, S1, 0x18);             // 800237F8
    sw(ctx, 0x800237FCu, T7, S1, 0x1C);             // 800237FC
    move(ctx, A0, S1);                              // 80023800
    jal(ctx, 0x80023804u);                          // 80023804 M's translation = S
    move(ctx, A1, S3);                              // 80023808
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(8002380C):
    PSX_BLOCK(8002380C, 7);
    lwl(ctx, V0, S0, 0x17F);                        // 8002380C angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x17C);                        // 80023810
    swl(ctx, 0x80023814u, V0, S4, 0x3);             // 80023814
    swr(ctx, 0x80023818u, V0, S4, 0x0);             // 80023818
    move(ctx, A0, S2);                              // 8002381C
    jal(ctx, 0x80023820u);                          // 80023820 T = A(7)
    move(ctx, A1, S4);                              // 80023824
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023828):
    PSX_BLOCK(80023828, 3);
    move(ctx, A0, S1);                              // 80023828
    jal(ctx, 0x8002382Cu);                          // 8002382C M's rotation x T's
    move(ctx, A1, S2);                              // 80023830
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023834):
    PSX_BLOCK(80023834, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023834 joint 7 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023838
    lw(ctx, T2, S1, 0x8);                           // 8002383C
    lw(ctx, T3, S1, 0xC);                           // 80023840
    lw(ctx, T4, S1, 0x10);                          // 80023844
    lw(ctx, T5, S1, 0x14);                          // 80023848
    lw(ctx, T6, S1, 0x18);                          // 8002384C
    lw(ctx, T7, S1, 0x1C);                          // 80023850
    sw(ctx, 0x80023854u, T0, S0, 0x180);            // 80023854
    sw(ctx, 0x80023858u, T1, S0, 0x184);            // 80023858
    sw(ctx, 0x8002385Cu, T2, S0, 0x188);            // 8002385C
    sw(ctx, 0x80023860u, T3, S0, 0x18C);            // 80023860
    sw(ctx, 0x80023864u, T4, S0, 0x190);            // 80023864
    sw(ctx, 0x80023868u, T5, S0, 0x194);            // 80023868
    sw(ctx, 0x8002386Cu, T6, S0, 0x198);            // 8002386C
    sw(ctx, 0x80023870u, T7, S0, 0x19C);            // 80023870
    lwl(ctx, V0, S0, 0x1A3);                        // 80023874 S = joint 8 offset
    lwr(ctx, V0, S0, 0x1A0);                        // 80023878
    lwl(ctx, V1, S0, 0x1A7);                        // 8002387C
    lwr(ctx, V1, S0, 0x1A4);                        // 80023880
    swl(ctx, 0x80023884u, V0, S3, 0x3);             // 80023884
    swr(ctx, 0x80023888u, V0, S3, 0x0);             // 80023888
    swl(ctx, 0x8002388Cu, V1, S3, 0x7);             // 8002388C
    swr(ctx, 0x80023890u, V1, S3, 0x4);             // 80023890
    move(ctx, A0, S1);                              // 80023894
    jal(ctx, 0x80023898u);                          // 80023898 S by M(p), translation included
    move(ctx, A1, S3);                              // 8002389C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(800238A0):
    PSX_BLOCK(800238A0, 11);
    lwl(ctx, V0, S3, 0x3);                          // 800238A0 joint 8 position = S
    lwr(ctx, V0, S3, 0x0);                          // 800238A4
    lwl(ctx, V1, S3, 0x7);                          // 800238A8
    lwr(ctx, V1, S3, 0x4);                          // 800238AC
    swl(ctx, 0x800238B0u, V0, S0, 0x1AB);           // 800238B0
    swr(ctx, 0x800238B4u, V0, S0, 0x1A8);           // 800238B4
    swl(ctx, 0x800238B8u, V1, S0, 0x1AF);           // 800238B8
    swr(ctx, 0x800238BCu, V1, S0, 0x1AC);           // 800238BC
    move(ctx, A0, S1);                              // 800238C0
    jal(ctx, 0x800238C4u);                          // 800238C4 M's translation = S
    move(ctx, A1, S3);                              // 800238C8
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(800238CC):
    PSX_BLOCK(800238CC, 7);
    lwl(ctx, V0, S0, 0x1B3);                        // 800238CC angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x1B0);                        // 800238D0
    swl(ctx, 0x800238D4u, V0, S4, 0x3);             // 800238D4
    swr(ctx, 0x800238D8u, V0, S4, 0x0);             // 800238D8
    move(ctx, A0, S2);                              // 800238DC
    jal(ctx, 0x800238E0u);                          // 800238E0 T = A(8)
    move(ctx, A1, S4);                              // 800238E4
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(800238E8):
    PSX_BLOCK(800238E8, 3);
    move(ctx, A0, S1);                              // 800238E8
    jal(ctx, 0x800238ECu);                          // 800238EC M's rotation x T's
    move(ctx, A1, S2);                              // 800238F0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(800238F4):
    PSX_BLOCK(800238F4, 27);
    lw(ctx, T0, S1, 0x0);                           // 800238F4 joint 8 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 800238F8
    lw(ctx, T2, S1, 0x8);                           // 800238FC
    lw(ctx, T3, S1, 0xC);                           // 80023900
    lw(ctx, T4, S1, 0x10);                          // 80023904
    lw(ctx, T5, S1, 0x14);                          // 80023908
    lw(ctx, T6, S1, 0x18);                          // 8002390C
    lw(ctx, T7, S1, 0x1C);                          // 80023910
    sw(ctx, 0x80023914u, T0, S0, 0x1B4);            // 80023914
    sw(ctx, 0x80023918u, T1, S0, 0x1B8);            // 80023918
    sw(ctx, 0x8002391Cu, T2, S0, 0x1BC);            // 8002391C
    sw(ctx, 0x80023920u, T3, S0, 0x1C0);            // 80023920
    sw(ctx, 0x80023924u, T4, S0, 0x1C4);            // 80023924
    sw(ctx, 0x80023928u, T5, S0, 0x1C8);            // 80023928
    sw(ctx, 0x8002392Cu, T6, S0, 0x1CC);            // 8002392C
    sw(ctx, 0x80023930u, T7, S0, 0x1D0);            // 80023930
    lwl(ctx, V0, S0, 0x1D7);                        // 80023934 S = joint 9 offset
    lwr(ctx, V0, S0, 0x1D4);                        // 80023938
    lwl(ctx, V1, S0, 0x1DB);                        // 8002393C
    lwr(ctx, V1, S0, 0x1D8);                        // 80023940
    swl(ctx, 0x80023944u, V0, S3, 0x3);             // 80023944
    swr(ctx, 0x80023948u, V0, S3, 0x0);             // 80023948
    swl(ctx, 0x8002394Cu, V1, S3, 0x7);             // 8002394C
    swr(ctx, 0x80023950u, V1, S3, 0x4);             // 80023950
    move(ctx, A0, S1);                              // 80023954
    jal(ctx, 0x80023958u);                          // 80023958 S by M(p), translation included
    move(ctx, A1, S3);                              // 8002395C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023960):
    PSX_BLOCK(80023960, 27);
    lwl(ctx, V0, S3, 0x3);                          // 80023960 joint 9 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023964
    lwl(ctx, V1, S3, 0x7);                          // 80023968
    lwr(ctx, V1, S3, 0x4);                          // 8002396C
    swl(ctx, 0x80023970u, V0, S0, 0x1DF);           // 80023970
    swr(ctx, 0x80023974u, V0, S0, 0x1DC);           // 80023974
    swl(ctx, 0x80023978u, V1, S0, 0x1E3);           // 80023978
    swr(ctx, 0x8002397Cu, V1, S0, 0x1E0);           // 8002397C
    lw(ctx, T0, S0, 0x14);                          // 80023980 M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 80023984
    lw(ctx, T2, S0, 0x1C);                          // 80023988
    lw(ctx, T3, S0, 0x20);                          // 8002398C
    lw(ctx, T4, S0, 0x24);                          // 80023990
    lw(ctx, T5, S0, 0x28);                          // 80023994
    lw(ctx, T6, S0, 0x2C);                          // 80023998
    lw(ctx, T7, S0, 0x30);                          // 8002399C
    sw(ctx, 0x800239A0u, T0, S1, 0x0);              // 800239A0
    sw(ctx, 0x800239A4u, T1, S1, 0x4);              // 800239A4
    sw(ctx, 0x800239A8u, T2, S1, 0x8);              // 800239A8
    sw(ctx, 0x800239ACu, T3, S1, 0xC);              // 800239AC
    sw(ctx, 0x800239B0u, T4, S1, 0x10);             // 800239B0
    sw(ctx, 0x800239B4u, T5, S1, 0x14);             // 800239B4
    sw(ctx, 0x800239B8u, T6, S1, 0x18);             // 800239B8
    sw(ctx, 0x800239BCu, T7, S1, 0x1C);             // 800239BC
    move(ctx, A0, S1);                              // 800239C0
    jal(ctx, 0x800239C4u);                          // 800239C4 M's translation = S
    move(ctx, A1, S3);                              // 800239C8
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(800239CC):
    PSX_BLOCK(800239CC, 7);
    lwl(ctx, V0, S0, 0x1E7);                        // 800239CC angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x1E4);                        // 800239D0
    swl(ctx, 0x800239D4u, V0, S4, 0x3);             // 800239D4
    swr(ctx, 0x800239D8u, V0, S4, 0x0);             // 800239D8
    move(ctx, A0, S2);                              // 800239DC
    jal(ctx, 0x800239E0u);                          // 800239E0 T = A(9)
    move(ctx, A1, S4);                              // 800239E4
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(800239E8):
    PSX_BLOCK(800239E8, 3);
    move(ctx, A0, S1);                              // 800239E8
    jal(ctx, 0x800239ECu);                          // 800239EC M's rotation x T's
    move(ctx, A1, S2);                              // 800239F0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(800239F4):
    PSX_BLOCK(800239F4, 43);
    lw(ctx, T0, S1, 0x0);                           // 800239F4 joint 9 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 800239F8
    lw(ctx, T2, S1, 0x8);                           // 800239FC
    lw(ctx, T3, S1, 0xC);                           // 80023A00
    lw(ctx, T4, S1, 0x10);                          // 80023A04
    lw(ctx, T5, S1, 0x14);                          // 80023A08
    lw(ctx, T6, S1, 0x18);                          // 80023A0C
    lw(ctx, T7, S1, 0x1C);                          // 80023A10
    sw(ctx, 0x80023A14u, T0, S0, 0x1E8);            // 80023A14
    sw(ctx, 0x80023A18u, T1, S0, 0x1EC);            // 80023A18
    sw(ctx, 0x80023A1Cu, T2, S0, 0x1F0);            // 80023A1C
    sw(ctx, 0x80023A20u, T3, S0, 0x1F4);            // 80023A20
    sw(ctx, 0x80023A24u, T4, S0, 0x1F8);            // 80023A24
    sw(ctx, 0x80023A28u, T5, S0, 0x1FC);            // 80023A28
    sw(ctx, 0x80023A2Cu, T6, S0, 0x200);            // 80023A2C
    sw(ctx, 0x80023A30u, T7, S0, 0x204);            // 80023A30
    lw(ctx, T0, S0, 0xB0);                          // 80023A34 M = joint 3 matrix
    lw(ctx, T1, S0, 0xB4);                          // 80023A38
    lw(ctx, T2, S0, 0xB8);                          // 80023A3C
    lw(ctx, T3, S0, 0xBC);                          // 80023A40
    lw(ctx, T4, S0, 0xC0);                          // 80023A44
    lw(ctx, T5, S0, 0xC4);                          // 80023A48
    lw(ctx, T6, S0, 0xC8);                          // 80023A4C
    lw(ctx, T7, S0, 0xCC);                          // 80023A50
    sw(ctx, 0x80023A54u, T0, S1, 0x0);              // 80023A54
    sw(ctx, 0x80023A58u, T1, S1, 0x4);              // 80023A58
    sw(ctx, 0x80023A5Cu, T2, S1, 0x8);              // 80023A5C
    sw(ctx, 0x80023A60u, T3, S1, 0xC);              // 80023A60
    sw(ctx, 0x80023A64u, T4, S1, 0x10);             // 80023A64
    sw(ctx, 0x80023A68u, T5, S1, 0x14);             // 80023A68
    sw(ctx, 0x80023A6Cu, T6, S1, 0x18);             // 80023A6C
    sw(ctx, 0x80023A70u, T7, S1, 0x1C);             // 80023A70
    lwl(ctx, V0, S0, 0x20B);                        // 80023A74 S = joint 10 offset
    lwr(ctx, V0, S0, 0x208);                        // 80023A78
    lwl(ctx, V1, S0, 0x20F);                        // 80023A7C
    lwr(ctx, V1, S0, 0x20C);                        // 80023A80
    swl(ctx, 0x80023A84u, V0, S3, 0x3);             // 80023A84
    swr(ctx, 0x80023A88u, V0, S3, 0x0);             // 80023A88
    swl(ctx, 0x80023A8Cu, V1, S3, 0x7);             // 80023A8C
    swr(ctx, 0x80023A90u, V1, S3, 0x4);             // 80023A90
    move(ctx, A0, S1);                              // 80023A94
    jal(ctx, 0x80023A98u);                          // 80023A98 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023A9C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023AA0):
    PSX_BLOCK(80023AA0, 11);
    lwl(ctx, V0, S3, 0x3);                          // 80023AA0 joint 10 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023AA4
    lwl(ctx, V1, S3, 0x7);                          // 80023AA8
    lwr(ctx, V1, S3, 0x4);                          // 80023AAC
    swl(ctx, 0x80023AB0u, V0, S0, 0x213);           // 80023AB0
    swr(ctx, 0x80023AB4u, V0, S0, 0x210);           // 80023AB4
    swl(ctx, 0x80023AB8u, V1, S0, 0x217);           // 80023AB8
    swr(ctx, 0x80023ABCu, V1, S0, 0x214);           // 80023ABC
    move(ctx, A0, S1);                              // 80023AC0
    jal(ctx, 0x80023AC4u);                          // 80023AC4 M's translation = S
    move(ctx, A1, S3);                              // 80023AC8
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023ACC):
    PSX_BLOCK(80023ACC, 3);
    move(ctx, A0, S2);                              // 80023ACC
    jal(ctx, 0x80023AD0u);                          // 80023AD0 T = A(10)
    addiu(ctx, A1, S0, 0x218);                      // 80023AD4
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023AD8):
    PSX_BLOCK(80023AD8, 3);
    move(ctx, A0, S1);                              // 80023AD8
    jal(ctx, 0x80023ADCu);                          // 80023ADC M's rotation x T's
    move(ctx, A1, S2);                              // 80023AE0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023AE4):
    PSX_BLOCK(80023AE4, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023AE4 joint 10 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023AE8
    lw(ctx, T2, S1, 0x8);                           // 80023AEC
    lw(ctx, T3, S1, 0xC);                           // 80023AF0
    lw(ctx, T4, S1, 0x10);                          // 80023AF4
    lw(ctx, T5, S1, 0x14);                          // 80023AF8
    lw(ctx, T6, S1, 0x18);                          // 80023AFC
    lw(ctx, T7, S1, 0x1C);                          // 80023B00
    sw(ctx, 0x80023B04u, T0, S0, 0x21C);            // 80023B04
    sw(ctx, 0x80023B08u, T1, S0, 0x220);            // 80023B08
    sw(ctx, 0x80023B0Cu, T2, S0, 0x224);            // 80023B0C
    sw(ctx, 0x80023B10u, T3, S0, 0x228);            // 80023B10
    sw(ctx, 0x80023B14u, T4, S0, 0x22C);            // 80023B14
    sw(ctx, 0x80023B18u, T5, S0, 0x230);            // 80023B18
    sw(ctx, 0x80023B1Cu, T6, S0, 0x234);            // 80023B1C
    sw(ctx, 0x80023B20u, T7, S0, 0x238);            // 80023B20
    lwl(ctx, V0, S0, 0x23F);                        // 80023B24 S = joint 11 offset
    lwr(ctx, V0, S0, 0x23C);                        // 80023B28
    lwl(ctx, V1, S0, 0x243);                        // 80023B2C
    lwr(ctx, V1, S0, 0x240);                        // 80023B30
    swl(ctx, 0x80023B34u, V0, S3, 0x3);             // 80023B34
    swr(ctx, 0x80023B38u, V0, S3, 0x0);             // 80023B38
    swl(ctx, 0x80023B3Cu, V1, S3, 0x7);             // 80023B3C
    swr(ctx, 0x80023B40u, V1, S3, 0x4);             // 80023B40
    move(ctx, A0, S1);                              // 80023B44
    jal(ctx, 0x80023B48u);                          // 80023B48 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023B4C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023B50):
    PSX_BLOCK(80023B50, 27);
    lwl(ctx, V0, S3, 0x3);                          // 80023B50 joint 11 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023B54
    lwl(ctx, V1, S3, 0x7);                          // 80023B58
    lwr(ctx, V1, S3, 0x4);                          // 80023B5C
    swl(ctx, 0x80023B60u, V0, S0, 0x247);           // 80023B60
    swr(ctx, 0x80023B64u, V0, S0, 0x244);           // 80023B64
    swl(ctx, 0x80023B68u, V1, S0, 0x24B);           // 80023B68
    swr(ctx, 0x80023B6Cu, V1, S0, 0x248);           // 80023B6C
    lw(ctx, T0, S0, 0x14);                          // 80023B70 M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 80023B74
    lw(ctx, T2, S0, 0x1C);                          // 80023B78
    lw(ctx, T3, S0, 0x20);                          // 80023B7C
    lw(ctx, T4, S0, 0x24);                          // 80023B80
    lw(ctx, T5, S0, 0x28);                          // 80023B84
    lw(ctx, T6, S0, 0x2C);                          // 80023B88
    lw(ctx, T7, S0, 0x30);                          // 80023B8C
    sw(ctx, 0x80023B90u, T0, S1, 0x0);              // 80023B90
    sw(ctx, 0x80023B94u, T1, S1, 0x4);              // 80023B94
    sw(ctx, 0x80023B98u, T2, S1, 0x8);              // 80023B98
    sw(ctx, 0x80023B9Cu, T3, S1, 0xC);              // 80023B9C
    sw(ctx, 0x80023BA0u, T4, S1, 0x10);             // 80023BA0
    sw(ctx, 0x80023BA4u, T5, S1, 0x14);             // 80023BA4
    sw(ctx, 0x80023BA8u, T6, S1, 0x18);             // 80023BA8
    sw(ctx, 0x80023BACu, T7, S1, 0x1C);             // 80023BAC
    move(ctx, A0, S1);                              // 80023BB0
    jal(ctx, 0x80023BB4u);                          // 80023BB4 M's translation = S
    move(ctx, A1, S3);                              // 80023BB8
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023BBC):
    PSX_BLOCK(80023BBC, 7);
    lwl(ctx, V0, S0, 0x24F);                        // 80023BBC angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x24C);                        // 80023BC0
    swl(ctx, 0x80023BC4u, V0, S4, 0x3);             // 80023BC4
    swr(ctx, 0x80023BC8u, V0, S4, 0x0);             // 80023BC8
    move(ctx, A0, S2);                              // 80023BCC
    jal(ctx, 0x80023BD0u);                          // 80023BD0 T = A(11)
    move(ctx, A1, S4);                              // 80023BD4
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023BD8):
    PSX_BLOCK(80023BD8, 3);
    move(ctx, A0, S1);                              // 80023BD8
    jal(ctx, 0x80023BDCu);                          // 80023BDC M's rotation x T's
    move(ctx, A1, S2);                              // 80023BE0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023BE4):
    PSX_BLOCK(80023BE4, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023BE4 joint 11 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023BE8
    lw(ctx, T2, S1, 0x8);                           // 80023BEC
    lw(ctx, T3, S1, 0xC);                           // 80023BF0
    lw(ctx, T4, S1, 0x10);                          // 80023BF4
    lw(ctx, T5, S1, 0x14);                          // 80023BF8
    lw(ctx, T6, S1, 0x18);                          // 80023BFC
    lw(ctx, T7, S1, 0x1C);                          // 80023C00
    sw(ctx, 0x80023C04u, T0, S0, 0x250);            // 80023C04
    sw(ctx, 0x80023C08u, T1, S0, 0x254);            // 80023C08
    sw(ctx, 0x80023C0Cu, T2, S0, 0x258);            // 80023C0C
    sw(ctx, 0x80023C10u, T3, S0, 0x25C);            // 80023C10
    sw(ctx, 0x80023C14u, T4, S0, 0x260);            // 80023C14
    sw(ctx, 0x80023C18u, T5, S0, 0x264);            // 80023C18
    sw(ctx, 0x80023C1Cu, T6, S0, 0x268);            // 80023C1C
    sw(ctx, 0x80023C20u, T7, S0, 0x26C);            // 80023C20
    lwl(ctx, V0, S0, 0x273);                        // 80023C24 S = joint 12 offset
    lwr(ctx, V0, S0, 0x270);                        // 80023C28
    lwl(ctx, V1, S0, 0x277);                        // 80023C2C
    lwr(ctx, V1, S0, 0x274);                        // 80023C30
    swl(ctx, 0x80023C34u, V0, S3, 0x3);             // 80023C34
    swr(ctx, 0x80023C38u, V0, S3, 0x0);             // 80023C38
    swl(ctx, 0x80023C3Cu, V1, S3, 0x7);             // 80023C3C
    swr(ctx, 0x80023C40u, V1, S3, 0x4);             // 80023C40
    move(ctx, A0, S1);                              // 80023C44
    jal(ctx, 0x80023C48u);                          // 80023C48 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023C4C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023C50):
    PSX_BLOCK(80023C50, 11);
    lwl(ctx, V0, S3, 0x3);                          // 80023C50 joint 12 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023C54
    lwl(ctx, V1, S3, 0x7);                          // 80023C58
    lwr(ctx, V1, S3, 0x4);                          // 80023C5C
    swl(ctx, 0x80023C60u, V0, S0, 0x27B);           // 80023C60
    swr(ctx, 0x80023C64u, V0, S0, 0x278);           // 80023C64
    swl(ctx, 0x80023C68u, V1, S0, 0x27F);           // 80023C68
    swr(ctx, 0x80023C6Cu, V1, S0, 0x27C);           // 80023C6C
    move(ctx, A0, S1);                              // 80023C70
    jal(ctx, 0x80023C74u);                          // 80023C74 M's translation = S
    move(ctx, A1, S3);                              // 80023C78
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023C7C):
    PSX_BLOCK(80023C7C, 7);
    lwl(ctx, V0, S0, 0x283);                        // 80023C7C angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x280);                        // 80023C80
    swl(ctx, 0x80023C84u, V0, S4, 0x3);             // 80023C84
    swr(ctx, 0x80023C88u, V0, S4, 0x0);             // 80023C88
    move(ctx, A0, S2);                              // 80023C8C
    jal(ctx, 0x80023C90u);                          // 80023C90 T = A(12)
    move(ctx, A1, S4);                              // 80023C94
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023C98):
    PSX_BLOCK(80023C98, 3);
    move(ctx, A0, S1);                              // 80023C98
    jal(ctx, 0x80023C9Cu);                          // 80023C9C M's rotation x T's
    move(ctx, A1, S2);                              // 80023CA0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023CA4):
    PSX_BLOCK(80023CA4, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023CA4 joint 12 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023CA8
    lw(ctx, T2, S1, 0x8);                           // 80023CAC
    lw(ctx, T3, S1, 0xC);                           // 80023CB0
    lw(ctx, T4, S1, 0x10);                          // 80023CB4
    lw(ctx, T5, S1, 0x14);                          // 80023CB8
    lw(ctx, T6, S1, 0x18);                          // 80023CBC
    lw(ctx, T7, S1, 0x1C);                          // 80023CC0
    sw(ctx, 0x80023CC4u, T0, S0, 0x284);            // 80023CC4
    sw(ctx, 0x80023CC8u, T1, S0, 0x288);            // 80023CC8
    sw(ctx, 0x80023CCCu, T2, S0, 0x28C);            // 80023CCC
    sw(ctx, 0x80023CD0u, T3, S0, 0x290);            // 80023CD0
    sw(ctx, 0x80023CD4u, T4, S0, 0x294);            // 80023CD4
    sw(ctx, 0x80023CD8u, T5, S0, 0x298);            // 80023CD8
    sw(ctx, 0x80023CDCu, T6, S0, 0x29C);            // 80023CDC
    sw(ctx, 0x80023CE0u, T7, S0, 0x2A0);            // 80023CE0
    lwl(ctx, V0, S0, 0x2A7);                        // 80023CE4 S = joint 13 offset
    lwr(ctx, V0, S0, 0x2A4);                        // 80023CE8
    lwl(ctx, V1, S0, 0x2AB);                        // 80023CEC
    lwr(ctx, V1, S0, 0x2A8);                        // 80023CF0
    swl(ctx, 0x80023CF4u, V0, S3, 0x3);             // 80023CF4
    swr(ctx, 0x80023CF8u, V0, S3, 0x0);             // 80023CF8
    swl(ctx, 0x80023CFCu, V1, S3, 0x7);             // 80023CFC
    swr(ctx, 0x80023D00u, V1, S3, 0x4);             // 80023D00
    move(ctx, A0, S1);                              // 80023D04
    jal(ctx, 0x80023D08u);                          // 80023D08 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023D0C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023D10):
    PSX_BLOCK(80023D10, 27);
    lwl(ctx, V0, S3, 0x3);                          // 80023D10 joint 13 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023D14
    lwl(ctx, V1, S3, 0x7);                          // 80023D18
    lwr(ctx, V1, S3, 0x4);                          // 80023D1C
    swl(ctx, 0x80023D20u, V0, S0, 0x2AF);           // 80023D20
    swr(ctx, 0x80023D24u, V0, S0, 0x2AC);           // 80023D24
    swl(ctx, 0x80023D28u, V1, S0, 0x2B3);           // 80023D28
    swr(ctx, 0x80023D2Cu, V1, S0, 0x2B0);           // 80023D2C
    lw(ctx, T0, S0, 0x14);                          // 80023D30 M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 80023D34
    lw(ctx, T2, S0, 0x1C);                          // 80023D38
    lw(ctx, T3, S0, 0x20);                          // 80023D3C
    lw(ctx, T4, S0, 0x24);                          // 80023D40
    lw(ctx, T5, S0, 0x28);                          // 80023D44
    lw(ctx, T6, S0, 0x2C);                          // 80023D48
    lw(ctx, T7, S0, 0x30);                          // 80023D4C
    sw(ctx, 0x80023D50u, T0, S1, 0x0);              // 80023D50
    sw(ctx, 0x80023D54u, T1, S1, 0x4);              // 80023D54
    sw(ctx, 0x80023D58u, T2, S1, 0x8);              // 80023D58
    sw(ctx, 0x80023D5Cu, T3, S1, 0xC);              // 80023D5C
    sw(ctx, 0x80023D60u, T4, S1, 0x10);             // 80023D60
    sw(ctx, 0x80023D64u, T5, S1, 0x14);             // 80023D64
    sw(ctx, 0x80023D68u, T6, S1, 0x18);             // 80023D68
    sw(ctx, 0x80023D6Cu, T7, S1, 0x1C);             // 80023D6C
    move(ctx, A0, S1);                              // 80023D70
    jal(ctx, 0x80023D74u);                          // 80023D74 M's translation = S
    move(ctx, A1, S3);                              // 80023D78
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023D7C):
    PSX_BLOCK(80023D7C, 7);
    lwl(ctx, V0, S0, 0x2B7);                        // 80023D7C angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x2B4);                        // 80023D80
    swl(ctx, 0x80023D84u, V0, S4, 0x3);             // 80023D84
    swr(ctx, 0x80023D88u, V0, S4, 0x0);             // 80023D88
    move(ctx, A0, S2);                              // 80023D8C
    jal(ctx, 0x80023D90u);                          // 80023D90 T = A(13)
    move(ctx, A1, S4);                              // 80023D94
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023D98):
    PSX_BLOCK(80023D98, 3);
    move(ctx, A0, S1);                              // 80023D98
    jal(ctx, 0x80023D9Cu);                          // 80023D9C M's rotation x T's
    move(ctx, A1, S2);                              // 80023DA0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023DA4):
    PSX_BLOCK(80023DA4, 32);
    lw(ctx, T0, S1, 0x0);                           // 80023DA4 joint 13 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023DA8
    lw(ctx, T2, S1, 0x8);                           // 80023DAC
    lw(ctx, T3, S1, 0xC);                           // 80023DB0
    lw(ctx, T4, S1, 0x10);                          // 80023DB4
    lw(ctx, T5, S1, 0x14);                          // 80023DB8
    lw(ctx, T6, S1, 0x18);                          // 80023DBC
    lw(ctx, T7, S1, 0x1C);                          // 80023DC0
    sw(ctx, 0x80023DC4u, T0, S0, 0x2B8);            // 80023DC4
    sw(ctx, 0x80023DC8u, T1, S0, 0x2BC);            // 80023DC8
    sw(ctx, 0x80023DCCu, T2, S0, 0x2C0);            // 80023DCC
    sw(ctx, 0x80023DD0u, T3, S0, 0x2C4);            // 80023DD0
    sw(ctx, 0x80023DD4u, T4, S0, 0x2C8);            // 80023DD4
    sw(ctx, 0x80023DD8u, T5, S0, 0x2CC);            // 80023DD8
    sw(ctx, 0x80023DDCu, T6, S0, 0x2D0);            // 80023DDC
    sw(ctx, 0x80023DE0u, T7, S0, 0x2D4);            // 80023DE0
    lw(ctx, T0, S0, 0xB0);                          // 80023DE4 M = joint 3 matrix, first half
    lw(ctx, T1, S0, 0xB4);                          // 80023DE8
    lw(ctx, T2, S0, 0xB8);                          // 80023DEC
    lw(ctx, T3, S0, 0xBC);                          // 80023DF0
    sw(ctx, 0x80023DF4u, T0, S1, 0x0);              // 80023DF4
    sw(ctx, 0x80023DF8u, T1, S1, 0x4);              // 80023DF8
    sw(ctx, 0x80023DFCu, T2, S1, 0x8);              // 80023DFC
    sw(ctx, 0x80023E00u, T3, S1, 0xC);              // 80023E00
    nop(ctx);                                       // 80023E04
    nop(ctx);                                       // 80023E08
    nop(ctx);                                       // 80023E0C
    nop(ctx);                                       // 80023E10
    nop(ctx);                                       // 80023E14
    nop(ctx);                                       // 80023E18
    nop(ctx);                                       // 80023E1C
    nop(ctx);                                       // 80023E20
    PSX_FALLTHROUGH_GAME(80023E24);
}

// Joint 4, continued: the second half of joint 3's matrix into M, the offset
// transformed, and the position's first word and the first half (swl) of its
// second.
PSX_GAME_ROUTINE(80023E24, 0x68) {
    PSX_GAME_ENTRY(80023E24) {
        PSX_RESUME_AT(80023E70);
        PSX_RESUME_DEFAULT(80023E24);
    }
    PSX_BLOCK(80023E24, 19);
    lw(ctx, T4, S0, 0xC0);                          // 80023E24 M = joint 3 matrix, second half
    lw(ctx, T5, S0, 0xC4);                          // 80023E28
    lw(ctx, T6, S0, 0xC8);                          // 80023E2C
    lw(ctx, T7, S0, 0xCC);                          // 80023E30
    sw(ctx, 0x80023E34u, T4, S1, 0x10);             // 80023E34
    sw(ctx, 0x80023E38u, T5, S1, 0x14);             // 80023E38
    sw(ctx, 0x80023E3Cu, T6, S1, 0x18);             // 80023E3C
    sw(ctx, 0x80023E40u, T7, S1, 0x1C);             // 80023E40
    lwl(ctx, V0, S0, 0xD3);                         // 80023E44 S = joint 4 offset
    lwr(ctx, V0, S0, 0xD0);                         // 80023E48
    lwl(ctx, V1, S0, 0xD7);                         // 80023E4C
    lwr(ctx, V1, S0, 0xD4);                         // 80023E50
    swl(ctx, 0x80023E54u, V0, S3, 0x3);             // 80023E54
    swr(ctx, 0x80023E58u, V0, S3, 0x0);             // 80023E58
    swl(ctx, 0x80023E5Cu, V1, S3, 0x7);             // 80023E5C
    swr(ctx, 0x80023E60u, V1, S3, 0x4);             // 80023E60
    move(ctx, A0, S1);                              // 80023E64
    jal(ctx, 0x80023E68u);                          // 80023E68 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023E6C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023E70):
    PSX_BLOCK(80023E70, 7);
    lwl(ctx, V0, S3, 0x3);                          // 80023E70 joint 4 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023E74
    lwl(ctx, V1, S3, 0x7);                          // 80023E78
    lwr(ctx, V1, S3, 0x4);                          // 80023E7C
    swl(ctx, 0x80023E80u, V0, S0, 0xDB);            // 80023E80
    swr(ctx, 0x80023E84u, V0, S0, 0xD8);            // 80023E84
    swl(ctx, 0x80023E88u, V1, S0, 0xDF);            // 80023E88
    PSX_FALLTHROUGH_GAME(80023E8C);
}

// Joint 4 finished from v1 (the swr half of its position's second word),
// joint 5, and the return.
PSX_GAME_ROUTINE(80023E8C, 0x210) {
    PSX_GAME_ENTRY(80023E8C) {
        PSX_RESUME_AT(80023E9C);
        PSX_RESUME_AT(80023EA8);
        PSX_RESUME_AT(80023EB4);
        PSX_RESUME_AT(80023F20);
        PSX_RESUME_AT(80023F8C);
        PSX_RESUME_AT(80023FA8);
        PSX_RESUME_AT(80023FB4);
        PSX_RESUME_DEFAULT(80023E8C);
    }
    PSX_BLOCK(80023E8C, 4);
    swr(ctx, 0x80023E8Cu, V1, S0, 0xDC);            // 80023E8C
    move(ctx, A0, S1);                              // 80023E90
    jal(ctx, 0x80023E94u);                          // 80023E94 M's translation = S
    move(ctx, A1, S3);                              // 80023E98
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023E9C):
    PSX_BLOCK(80023E9C, 3);
    move(ctx, A0, S2);                              // 80023E9C
    jal(ctx, 0x80023EA0u);                          // 80023EA0 T = A(4)
    addiu(ctx, A1, S0, 0xE0);                       // 80023EA4
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023EA8):
    PSX_BLOCK(80023EA8, 3);
    move(ctx, A0, S1);                              // 80023EA8
    jal(ctx, 0x80023EACu);                          // 80023EAC M's rotation x T's
    move(ctx, A1, S2);                              // 80023EB0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023EB4):
    PSX_BLOCK(80023EB4, 27);
    lw(ctx, T0, S1, 0x0);                           // 80023EB4 joint 4 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023EB8
    lw(ctx, T2, S1, 0x8);                           // 80023EBC
    lw(ctx, T3, S1, 0xC);                           // 80023EC0
    lw(ctx, T4, S1, 0x10);                          // 80023EC4
    lw(ctx, T5, S1, 0x14);                          // 80023EC8
    lw(ctx, T6, S1, 0x18);                          // 80023ECC
    lw(ctx, T7, S1, 0x1C);                          // 80023ED0
    sw(ctx, 0x80023ED4u, T0, S0, 0xE4);             // 80023ED4
    sw(ctx, 0x80023ED8u, T1, S0, 0xE8);             // 80023ED8
    sw(ctx, 0x80023EDCu, T2, S0, 0xEC);             // 80023EDC
    sw(ctx, 0x80023EE0u, T3, S0, 0xF0);             // 80023EE0
    sw(ctx, 0x80023EE4u, T4, S0, 0xF4);             // 80023EE4
    sw(ctx, 0x80023EE8u, T5, S0, 0xF8);             // 80023EE8
    sw(ctx, 0x80023EECu, T6, S0, 0xFC);             // 80023EEC
    sw(ctx, 0x80023EF0u, T7, S0, 0x100);            // 80023EF0
    lwl(ctx, V0, S0, 0x107);                        // 80023EF4 S = joint 5 offset
    lwr(ctx, V0, S0, 0x104);                        // 80023EF8
    lwl(ctx, V1, S0, 0x10B);                        // 80023EFC
    lwr(ctx, V1, S0, 0x108);                        // 80023F00
    swl(ctx, 0x80023F04u, V0, S3, 0x3);             // 80023F04
    swr(ctx, 0x80023F08u, V0, S3, 0x0);             // 80023F08
    swl(ctx, 0x80023F0Cu, V1, S3, 0x7);             // 80023F0C
    swr(ctx, 0x80023F10u, V1, S3, 0x4);             // 80023F10
    move(ctx, A0, S1);                              // 80023F14
    jal(ctx, 0x80023F18u);                          // 80023F18 S by M(p), translation included
    move(ctx, A1, S3);                              // 80023F1C
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(80023F20):
    PSX_BLOCK(80023F20, 27);
    lwl(ctx, V0, S3, 0x3);                          // 80023F20 joint 5 position = S
    lwr(ctx, V0, S3, 0x0);                          // 80023F24
    lwl(ctx, V1, S3, 0x7);                          // 80023F28
    lwr(ctx, V1, S3, 0x4);                          // 80023F2C
    swl(ctx, 0x80023F30u, V0, S0, 0x10F);           // 80023F30
    swr(ctx, 0x80023F34u, V0, S0, 0x10C);           // 80023F34
    swl(ctx, 0x80023F38u, V1, S0, 0x113);           // 80023F38
    swr(ctx, 0x80023F3Cu, V1, S0, 0x110);           // 80023F3C
    lw(ctx, T0, S0, 0x14);                          // 80023F40 M = joint 0's matrix (body-aligned)
    lw(ctx, T1, S0, 0x18);                          // 80023F44
    lw(ctx, T2, S0, 0x1C);                          // 80023F48
    lw(ctx, T3, S0, 0x20);                          // 80023F4C
    lw(ctx, T4, S0, 0x24);                          // 80023F50
    lw(ctx, T5, S0, 0x28);                          // 80023F54
    lw(ctx, T6, S0, 0x2C);                          // 80023F58
    lw(ctx, T7, S0, 0x30);                          // 80023F5C
    sw(ctx, 0x80023F60u, T0, S1, 0x0);              // 80023F60
    sw(ctx, 0x80023F64u, T1, S1, 0x4);              // 80023F64
    sw(ctx, 0x80023F68u, T2, S1, 0x8);              // 80023F68
    sw(ctx, 0x80023F6Cu, T3, S1, 0xC);              // 80023F6C
    sw(ctx, 0x80023F70u, T4, S1, 0x10);             // 80023F70
    sw(ctx, 0x80023F74u, T5, S1, 0x14);             // 80023F74
    sw(ctx, 0x80023F78u, T6, S1, 0x18);             // 80023F78
    sw(ctx, 0x80023F7Cu, T7, S1, 0x1C);             // 80023F7C
    move(ctx, A0, S1);                              // 80023F80
    jal(ctx, 0x80023F84u);                          // 80023F84 M's translation = S
    move(ctx, A1, S3);                              // 80023F88
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80023F8C):
    PSX_BLOCK(80023F8C, 7);
    lwl(ctx, V0, S0, 0x117);                        // 80023F8C angle bytes into the angle slot
    lwr(ctx, V0, S0, 0x114);                        // 80023F90
    swl(ctx, 0x80023F94u, V0, S4, 0x3);             // 80023F94
    swr(ctx, 0x80023F98u, V0, S4, 0x0);             // 80023F98
    move(ctx, A0, S2);                              // 80023F9C
    jal(ctx, 0x80023FA0u);                          // 80023FA0 T = A(5)
    move(ctx, A1, S4);                              // 80023FA4
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80023FA8):
    PSX_BLOCK(80023FA8, 3);
    move(ctx, A0, S1);                              // 80023FA8
    jal(ctx, 0x80023FACu);                          // 80023FAC M's rotation x T's
    move(ctx, A1, S2);                              // 80023FB0
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80023FB4):
    PSX_BLOCK(80023FB4, 24);
    lw(ctx, T0, S1, 0x0);                           // 80023FB4 joint 5 matrix = M
    lw(ctx, T1, S1, 0x4);                           // 80023FB8
    lw(ctx, T2, S1, 0x8);                           // 80023FBC
    lw(ctx, T3, S1, 0xC);                           // 80023FC0
    lw(ctx, T4, S1, 0x10);                          // 80023FC4
    lw(ctx, T5, S1, 0x14);                          // 80023FC8
    lw(ctx, T6, S1, 0x18);                          // 80023FCC
    lw(ctx, T7, S1, 0x1C);                          // 80023FD0
    sw(ctx, 0x80023FD4u, T0, S0, 0x118);            // 80023FD4
    sw(ctx, 0x80023FD8u, T1, S0, 0x11C);            // 80023FD8
    sw(ctx, 0x80023FDCu, T2, S0, 0x120);            // 80023FDC
    sw(ctx, 0x80023FE0u, T3, S0, 0x124);            // 80023FE0
    sw(ctx, 0x80023FE4u, T4, S0, 0x128);            // 80023FE4
    sw(ctx, 0x80023FE8u, T5, S0, 0x12C);            // 80023FE8
    sw(ctx, 0x80023FECu, T6, S0, 0x130);            // 80023FEC
    sw(ctx, 0x80023FF0u, T7, S0, 0x134);            // 80023FF0
    lw(ctx, RA, SP, 0x94);                          // 80023FF4
    lw(ctx, S4, SP, 0x90);                          // 80023FF8
    lw(ctx, S3, SP, 0x8C);                          // 80023FFC
    lw(ctx, S2, SP, 0x88);                          // 80024000
    lw(ctx, S1, SP, 0x84);                          // 80024004
    lw(ctx, S0, SP, 0x80);                          // 80024008
    {
        const u32 t = jr(ctx, RA);                  // 8002400C
        addiu(ctx, SP, SP, 0x98);                   // 80024010
        PSX_JUMP_TO(t);
    }
}
