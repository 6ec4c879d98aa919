// Ground shadow strip: below a point, a tapered quad 1050 units long on the
// ground plane, drawn subtractively with a grey level that fades as the point
// rises. The point's ground position is turned into view space by the camera
// rotation (MVMVA), the strip's own rotation (a fixed 682 about y) goes to the
// work matrix with the view point + 150 in z as its translation, and its four
// corners are projected by RTPS. A full packet buffer skips everything.
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kPacketPtr = 0x1F800060u, kOtLength = 0x1F8000B4u, kCameraPtr = 0x8007BB7Cu,
              kWorkMatrix = 0x8007FA98u;
constexpr u32 kRotationMatrix = 0x8002E558u, kQuadPoints = 0x8001255Cu;
constexpr u32 kMvmvaRtV0 = 0x4A486012u, kRtps = 0x4A180001u;

// One corner: the model vector at sp+32 (three halfword stores written by the
// caller), loaded into V0, projected, SXY2 stored at sp+out.
inline void project_corner(CPUState* ctx, u32 at, s32 out) {
    lwc2(ctx, 0, SP, 32);                           // at      VXY0
    lwc2(ctx, 1, SP, 36);                           // at + 4  VZ0
    nop(ctx);                                       // at + 8
    nop(ctx);                                       // at + 12
    cop2(ctx, at + 16, kRtps);                      // at + 16 RTPS
    swc2(ctx, at + 20, 14, SP, out);                // at + 20 SXY2
}

}  // namespace

PSX_GAME_ROUTINE(8001F378, 0x2BC) {
    PSX_GAME_ENTRY(8001F378) {
        PSX_RESUME_AT(8001F3A4);
        PSX_RESUME_AT(8001F3C0);
        PSX_RESUME_AT(8001F3C4);
        PSX_RESUME_AT(8001F484);
        PSX_RESUME_AT(8001F5E4);
        PSX_RESUME_AT(8001F5F8);
        PSX_RESUME_AT(8001F61C);
        PSX_RESUME_DEFAULT(8001F378);
    }
    PSX_BLOCK(8001F378, 11);
    addiu(ctx, SP, SP, -96);                        // 8001F378
    sw(ctx, 0x8001F37Cu, S0, SP, 80);               // 8001F37C
    sw(ctx, 0x8001F380u, S1, SP, 84);               // 8001F380
    sw(ctx, 0x8001F384u, RA, SP, 88);               // 8001F384
    lui(ctx, V1, 0x1F80);                           // 8001F388
    lw(ctx, V0, V1, kPacketPtr & 0xFFFF);           // 8001F38C packet pointer
    lw(ctx, V1, V1, (kPacketPtr & 0xFFFF) + 4);     // 8001F390 packet limit
    nop(ctx);                                       // 8001F394
    sltu(ctx, V0, V0, V1);                          // 8001F398
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001F39C full: nothing at all
        move(ctx, S0, A0);                          // 8001F3A0
        PSX_BRANCH(t, 8001F61C, 0x8001F3A4u);
    }
PSX_LABEL(8001F3A4):
    // Strength s1 = ((y >> 1) + 512) >> 2, not below 0.
    PSX_BLOCK(8001F3A4, 7);
    lh(ctx, V0, S0, 2);                             // 8001F3A4
    nop(ctx);                                       // 8001F3A8
    sra(ctx, V0, V0, 1);                            // 8001F3AC
    addiu(ctx, V0, V0, 512);                        // 8001F3B0
    sra(ctx, S1, V0, 2);                            // 8001F3B4
    {
        const bool t = bgez(ctx, S1);               // 8001F3B8
        nop(ctx);                                   // 8001F3BC
        PSX_BRANCH(t, 8001F3C4, 0x8001F3C0u);
    }
PSX_LABEL(8001F3C0):
    PSX_BLOCK(8001F3C0, 1);
    move(ctx, S1, ZERO);                            // 8001F3C0
PSX_LABEL(8001F3C4):
    // The ground point relative to the camera, into view space.
    PSX_BLOCK(8001F3C4, 48);
    lui(ctx, V1, hi(kCameraPtr));                   // 8001F3C4
    lw(ctx, V1, V1, lo(kCameraPtr));                // 8001F3C8 camera record
    lh(ctx, V0, S0, 0);                             // 8001F3CC x
    lw(ctx, A0, V1, 24);                            // 8001F3D0
    lw(ctx, A1, V1, 28);                            // 8001F3D4
    lw(ctx, A2, V1, 32);                            // 8001F3D8
    subu(ctx, V0, V0, A0);                          // 8001F3DC
    sh(ctx, 0x8001F3E0u, V0, SP, 32);               // 8001F3E0
    subu(ctx, A1, ZERO, A1);                        // 8001F3E4 the ground: 0 - camera y
    sh(ctx, 0x8001F3E8u, A1, SP, 34);               // 8001F3E8
    lh(ctx, V0, S0, 4);                             // 8001F3EC z
    nop(ctx);                                       // 8001F3F0
    subu(ctx, V0, V0, A2);                          // 8001F3F4
    sh(ctx, 0x8001F3F8u, V0, SP, 36);               // 8001F3F8
    lw(ctx, T0, V1, 60);                            // 8001F3FC camera rotation
    lw(ctx, T1, V1, 64);                            // 8001F400
    lw(ctx, T2, V1, 68);                            // 8001F404
    lw(ctx, T3, V1, 72);                            // 8001F408
    lw(ctx, T4, V1, 76);                            // 8001F40C
    ctc2(ctx, T0, 0);                               // 8001F410
    ctc2(ctx, T1, 1);                               // 8001F414
    ctc2(ctx, T2, 2);                               // 8001F418
    ctc2(ctx, T3, 3);                               // 8001F41C
    ctc2(ctx, T4, 4);                               // 8001F420
    lwc2(ctx, 0, SP, 32);                           // 8001F424
    lwc2(ctx, 1, SP, 36);                           // 8001F428
    nop(ctx);                                       // 8001F42C
    nop(ctx);                                       // 8001F430
    cop2(ctx, 0x8001F434u, kMvmvaRtV0);             // 8001F434 MVMVA sf 1, rotation x V0
    mfc2(ctx, T0, 9);                               // 8001F438 IR1
    mfc2(ctx, T1, 10);                              // 8001F43C IR2
    mfc2(ctx, T2, 11);                              // 8001F440 IR3
    sh(ctx, 0x8001F444u, T0, SP, 40);               // 8001F444 the view-space point
    sh(ctx, 0x8001F448u, T1, SP, 42);               // 8001F448
    sh(ctx, 0x8001F44Cu, T2, SP, 44);               // 8001F44C
    // The strip's angles (0, 682, 0) for the work matrix.
    sh(ctx, 0x8001F450u, ZERO, SP, 32);             // 8001F450
    addiu(ctx, V0, ZERO, 682);                      // 8001F454
    sh(ctx, 0x8001F458u, V0, SP, 34);               // 8001F458
    sh(ctx, 0x8001F45Cu, ZERO, SP, 36);             // 8001F45C
    lui(ctx, A1, hi(kWorkMatrix));                  // 8001F460
    addiu(ctx, A0, SP, 32);                         // 8001F464
    nop(ctx);                                       // 8001F468
    nop(ctx);                                       // 8001F46C
    nop(ctx);                                       // 8001F470
    nop(ctx);                                       // 8001F474
    nop(ctx);                                       // 8001F478
    jal(ctx, 0x8001F47Cu);                          // 8001F47C
    addiu(ctx, A1, A1, lo(kWorkMatrix));            // 8001F480
    PSX_CALL(kRotationMatrix);
PSX_LABEL(8001F484):
    // The strip's rotation and translation into the GTE, then its corners.
    PSX_BLOCK(8001F484, 88);
    lui(ctx, V1, hi(kWorkMatrix));                  // 8001F484
    addiu(ctx, V1, V1, lo(kWorkMatrix));            // 8001F488
    lw(ctx, T0, V1, 0);                             // 8001F48C
    lw(ctx, T1, V1, 4);                             // 8001F490
    lw(ctx, T2, V1, 8);                             // 8001F494
    lw(ctx, T3, V1, 12);                            // 8001F498
    lw(ctx, T4, V1, 16);                            // 8001F49C
    ctc2(ctx, T0, 0);                               // 8001F4A0
    ctc2(ctx, T1, 1);                               // 8001F4A4
    ctc2(ctx, T2, 2);                               // 8001F4A8
    ctc2(ctx, T3, 3);                               // 8001F4AC
    ctc2(ctx, T4, 4);                               // 8001F4B0
    lh(ctx, T0, SP, 40);                            // 8001F4B4 view x
    lh(ctx, T1, SP, 42);                            // 8001F4B8 view y
    lh(ctx, T2, SP, 44);                            // 8001F4BC view z
    sw(ctx, 0x8001F4C0u, T0, V1, 20);               // 8001F4C0
    sw(ctx, 0x8001F4C4u, T1, V1, 24);               // 8001F4C4
    addiu(ctx, T2, T2, 150);                        // 8001F4C8
    sw(ctx, 0x8001F4CCu, T2, V1, 28);               // 8001F4CC
    ctc2(ctx, T0, 5);                               // 8001F4D0 TRX
    ctc2(ctx, T1, 6);                               // 8001F4D4 TRY
    ctc2(ctx, T2, 7);                               // 8001F4D8 TRZ
    sh(ctx, 0x8001F4DCu, ZERO, SP, 32);             // 8001F4DC corner 0 (0, 0, -150)
    sh(ctx, 0x8001F4E0u, ZERO, SP, 34);             // 8001F4E0
    addiu(ctx, V0, ZERO, -150);                     // 8001F4E4
    sh(ctx, 0x8001F4E8u, V0, SP, 36);               // 8001F4E8
    project_corner(ctx, 0x8001F4ECu, 48);           // 8001F4EC-8001F500
    sh(ctx, 0x8001F504u, ZERO, SP, 32);             // 8001F504 corner 1 (0, 0, 150)
    sh(ctx, 0x8001F508u, ZERO, SP, 34);             // 8001F508
    addiu(ctx, V0, ZERO, 150);                      // 8001F50C
    sh(ctx, 0x8001F510u, V0, SP, 36);               // 8001F510
    project_corner(ctx, 0x8001F514u, 56);           // 8001F514-8001F528
    addiu(ctx, V0, ZERO, 1050);                     // 8001F52C corner 2 (1050, 0, -75)
    sh(ctx, 0x8001F530u, V0, SP, 32);               // 8001F530
    sh(ctx, 0x8001F534u, ZERO, SP, 34);             // 8001F534
    addiu(ctx, V0, ZERO, -75);                      // 8001F538
    sh(ctx, 0x8001F53Cu, V0, SP, 36);               // 8001F53C
    project_corner(ctx, 0x8001F540u, 64);           // 8001F540-8001F554
    addiu(ctx, V0, ZERO, 1050);                     // 8001F558 corner 3 (1050, 0, 75)
    sh(ctx, 0x8001F55Cu, V0, SP, 32);               // 8001F55C
    sh(ctx, 0x8001F560u, ZERO, SP, 34);             // 8001F560
    addiu(ctx, V0, ZERO, 75);                       // 8001F564
    sh(ctx, 0x8001F568u, V0, SP, 36);               // 8001F568
    project_corner(ctx, 0x8001F56Cu, 72);           // 8001F56C-8001F580
    // The four screen points: corners 0 and 1 in a0-a3, 2 and 3 on the stack.
    lh(ctx, V0, SP, 64);                            // 8001F584
    lh(ctx, V1, SP, 66);                            // 8001F588
    lh(ctx, A0, SP, 48);                            // 8001F58C
    sw(ctx, 0x8001F590u, V0, SP, 16);               // 8001F590
    sw(ctx, 0x8001F594u, V1, SP, 20);               // 8001F594
    lh(ctx, V0, SP, 72);                            // 8001F598
    lh(ctx, V1, SP, 74);                            // 8001F59C
    lh(ctx, A1, SP, 50);                            // 8001F5A0
    sw(ctx, 0x8001F5A4u, V0, SP, 24);               // 8001F5A4
    sw(ctx, 0x8001F5A8u, V1, SP, 28);               // 8001F5A8
    lh(ctx, A2, SP, 56);                            // 8001F5AC
    for (u32 a = 0x8001F5B0u; a < 0x8001F5DCu; a += 4) nop(ctx);  // 8001F5B0-8001F5D8
    jal(ctx, 0x8001F5DCu);                          // 8001F5DC
    lh(ctx, A3, SP, 58);                            // 8001F5E0
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001F5E4):
    PSX_BLOCK(8001F5E4, 5);
    addiu(ctx, A0, ZERO, 154);                      // 8001F5E4
    addiu(ctx, A1, ZERO, 136);                      // 8001F5E8
    addiu(ctx, A2, ZERO, 40);                       // 8001F5EC
    jal(ctx, 0x8001F5F0u);                          // 8001F5F0
    addiu(ctx, A3, ZERO, 47);                       // 8001F5F4
    PSX_CALL(kQuadTexRect);
PSX_LABEL(8001F5F8):
    PSX_BLOCK(8001F5F8, 9);
    lui(ctx, V0, 0x1F80);                           // 8001F5F8
    lh(ctx, V0, V0, kOtLength & 0xFFFF);            // 8001F5FC ordering-table length
    addiu(ctx, A0, ZERO, 6);                        // 8001F600
    addiu(ctx, A1, ZERO, 2);                        // 8001F604 background minus foreground
    move(ctx, A2, S1);                              // 8001F608 grey = strength
    addiu(ctx, V0, V0, -60);                        // 8001F60C
    sw(ctx, 0x8001F610u, V0, SP, 16);               // 8001F610
    jal(ctx, 0x8001F614u);                          // 8001F614
    addiu(ctx, A3, ZERO, 46);                       // 8001F618
    PSX_CALL(kQuadLinkGrey);
PSX_LABEL(8001F61C):
    PSX_BLOCK(8001F61C, 5);
    lw(ctx, RA, SP, 88);                            // 8001F61C
    lw(ctx, S1, SP, 84);                            // 8001F620
    lw(ctx, S0, SP, 80);                            // 8001F624
    {
        const u32 t = jr(ctx, RA);                  // 8001F628
        addiu(ctx, SP, SP, 96);                     // 8001F62C
        PSX_JUMP_TO(t);
    }
}
