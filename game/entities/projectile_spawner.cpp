// Projectile spawner (0x8001EC80): a0 = start point, a1 = aim point (8 bytes
// each, any alignment), a2 = kind. Claims the first free projectile record,
// turns it toward the aim point (heading and slope angles, rotation matrix),
// gives it its life, kind, position, aim point and trail, sets the kind's
// speed through the game's speed jump table and rotates (speed, 0, 0) by the
// record's matrix on the GTE into its velocity. v0 = the record, or 0 when
// all 128 are in use. The four speed entries of the table are the body's
// entries; a kind outside 0-5 skips the table and stores the caller's s5 as
// its speed, as the guest code does.
#include "game/entities/entity_words.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entities;

PSX_CPS_UNIT_GAME

namespace {

// The guest code 0x8001EC80-0x8001EEEF, run from `at` (the entry, a speed
// entry or a resume point) by both carriages. Frame 0x38: s0-s6 at
// 0x18-0x30, ra at 0x34, the angle triple at 0x10. s1 = start point, s3 = aim
// point, s4 = kind, s2 = record, s0 = record + 0x18, s5 = speed, s6 = the
// speed jump table.
void spawner_run(CPUState* ctx, u32 at) {
#define SP_BLOCK(hex, n)                                                                            \
    do {                                                                                            \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                               \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, (n), 0)) return;     \
    } while (0)
#define SP_LEAVE_TO(target)                         \
    do {                                            \
        const u32 sp_target_ = (target);            \
        ::psx_kit::block_end(ctx, sp_target_);      \
        psx_note_jump_target(sp_target_);           \
        ctx->pc = sp_target_;                       \
        return;                                     \
    } while (0)
    switch (at) {
        case 0x8001ECC4u: goto L_8001ECC4;
        case 0x8001ECD4u: goto L_8001ECD4;
        case 0x8001ECDCu: goto L_8001ECDC;
        case 0x8001ECE4u: goto L_8001ECE4;
        case 0x8001ED00u: goto L_8001ED00;
        case 0x8001ED40u: goto L_8001ED40;
        case 0x8001ED54u: goto L_8001ED54;
        case 0x8001ED64u: goto L_8001ED64;
        case 0x8001ED78u: goto L_8001ED78;
        case 0x8001ED88u: goto L_8001ED88;
        case 0x8001ED8Cu: goto L_8001ED8C;
        case 0x8001EDDCu: goto L_8001EDDC;
        case 0x8001EE08u: goto L_8001EE08;
        case 0x8001EE10u: goto L_8001EE10;
        case 0x8001EE24u: goto L_8001EE24;
        case 0x8001EE2Cu: goto L_8001EE2C;
        case 0x8001EE34u: goto L_8001EE34;
        case 0x8001EE3Cu: goto L_8001EE3C;
        case 0x8001EE40u: goto L_8001EE40;
        case 0x8001EEC4u: goto L_8001EEC4;
        case 0x8001EEC8u: goto L_8001EEC8;
        default: break;
    }
    SP_BLOCK(8001EC80, 17);
    addiu(ctx, SP, SP, -0x38);                      // 8001EC80
    sw(ctx, 0x8001EC84u, S1, SP, 0x1C);             // 8001EC84
    move(ctx, S1, A0);                              // 8001EC88 start point
    sw(ctx, 0x8001EC8Cu, S3, SP, 0x24);             // 8001EC8C
    move(ctx, S3, A1);                              // 8001EC90 aim point
    sw(ctx, 0x8001EC94u, S4, SP, 0x28);             // 8001EC94
    move(ctx, S4, A2);                              // 8001EC98 kind
    sw(ctx, 0x8001EC9Cu, S2, SP, 0x20);             // 8001EC9C
    lui(ctx, V0, hi(kProjectiles));                 // 8001ECA0
    addiu(ctx, S2, V0, lo(kProjectiles));           // 8001ECA4 record 0
    sw(ctx, 0x8001ECA8u, S6, SP, 0x30);             // 8001ECA8
    lui(ctx, S6, hi(kProjectileSpeedJumps));        // 8001ECAC
    addiu(ctx, S6, S6, lo(kProjectileSpeedJumps));  // 8001ECB0 the speed jump table
    sw(ctx, 0x8001ECB4u, S5, SP, 0x2C);             // 8001ECB4
    sw(ctx, 0x8001ECB8u, RA, SP, 0x34);             // 8001ECB8
    sw(ctx, 0x8001ECBCu, S0, SP, 0x18);             // 8001ECBC
    move(ctx, V1, ZERO);                            // 8001ECC0 i = 0
L_8001ECC4:
    SP_BLOCK(8001ECC4, 4);
    lh(ctx, V0, S2, kPrActive);                     // 8001ECC4
    addiu(ctx, V1, V1, 1);                          // 8001ECC8
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001ECCC free
        slti(ctx, T0, V1, 128);                     // 8001ECD0
        PSX_BRANCH(t, 8001ECE4, 0x8001ECD4u);
    }
L_8001ECD4:
    SP_BLOCK(8001ECD4, 2);
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001ECD4 more records
        addiu(ctx, S2, S2, (s32)kProjectileSize);   // 8001ECD8
        PSX_BRANCH(t, 8001ECC4, 0x8001ECDCu);
    }
L_8001ECDC:
    SP_BLOCK(8001ECDC, 2);
    j(ctx);                                         // 8001ECDC all in use
    nop(ctx);                                       // 8001ECE0
    PSX_GOTO(8001EEC4);
L_8001ECE4:
    SP_BLOCK(8001ECE4, 7);
    lh(ctx, V0, S3, 4);                             // 8001ECE4 to.z
    lh(ctx, V1, S1, 4);                             // 8001ECE8 from.z
    lh(ctx, A1, S3, 0);                             // 8001ECEC to.x
    lh(ctx, A2, S1, 0);                             // 8001ECF0 from.x
    subu(ctx, A0, V0, V1);                          // 8001ECF4 dz
    jal(ctx, 0x8001ECF8u);                          // 8001ECF8 angle of (dx, dz)
    subu(ctx, A1, A1, A2);                          // 8001ECFC dx
    SP_LEAVE_TO(kVectorAngle);
L_8001ED00:
    SP_BLOCK(8001ED00, 16);
    subu(ctx, V0, ZERO, V0);                        // 8001ED00
    sh(ctx, 0x8001ED04u, V0, SP, 0x12);             // 8001ED04 heading (about y)
    lh(ctx, V0, S3, 0);                             // 8001ED08
    lh(ctx, V1, S1, 0);                             // 8001ED0C
    lh(ctx, A0, S3, 4);                             // 8001ED10
    lh(ctx, A1, S1, 4);                             // 8001ED14
    subu(ctx, V0, V0, V1);                          // 8001ED18 dx
    mult(ctx, V0, V0);                              // 8001ED1C
    subu(ctx, A0, A0, A1);                          // 8001ED20 dz
    mflo(ctx, V0);                                  // 8001ED24 dx * dx
    addiu(ctx, S0, S2, kPrOrient);                  // 8001ED28 the matrix
    sh(ctx, 0x8001ED2Cu, ZERO, SP, 0x14);           // 8001ED2C no angle about z
    mult(ctx, A0, A0);                              // 8001ED30
    mflo(ctx, A0);                                  // 8001ED34 dz * dz
    jal(ctx, 0x8001ED38u);                          // 8001ED38 horizontal distance
    addu(ctx, A0, V0, A0);                          // 8001ED3C
    SP_LEAVE_TO(kSquareRoot);
L_8001ED40:
    SP_BLOCK(8001ED40, 5);
    lh(ctx, A0, S3, 2);                             // 8001ED40 to.y
    lh(ctx, V1, S1, 2);                             // 8001ED44 from.y
    move(ctx, A1, V0);                              // 8001ED48 h
    jal(ctx, 0x8001ED4Cu);                          // 8001ED4C angle of (h, dy)
    subu(ctx, A0, A0, V1);                          // 8001ED50 dy
    SP_LEAVE_TO(kVectorAngle);
L_8001ED54:
    SP_BLOCK(8001ED54, 4);
    sh(ctx, 0x8001ED54u, V0, SP, 0x10);             // 8001ED54 slope (about x)
    addiu(ctx, A0, SP, 0x10);                       // 8001ED58 the angle triple
    jal(ctx, 0x8001ED5Cu);                          // 8001ED5C rotation matrix
    move(ctx, A1, S0);                              // 8001ED60
    SP_LEAVE_TO(kRotationMatrix);
L_8001ED64:
    SP_BLOCK(8001ED64, 5);
    addiu(ctx, V0, ZERO, 1);                        // 8001ED64
    sh(ctx, 0x8001ED68u, V0, S2, kPrActive);        // 8001ED68 active
    sltiu(ctx, V0, S4, 3);                          // 8001ED6C kinds 0-2
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001ED70
        addiu(ctx, V1, ZERO, 400);                  // 8001ED74
        PSX_BRANCH(t, 8001ED88, 0x8001ED78u);
    }
L_8001ED78:
    SP_BLOCK(8001ED78, 4);
    addiu(ctx, V0, S4, -3);                         // 8001ED78
    sltiu(ctx, V0, V0, 3);                          // 8001ED7C kinds 3-5
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001ED80 other kinds: no life
        addiu(ctx, V1, ZERO, 150);                  // 8001ED84
        PSX_BRANCH(t, 8001ED8C, 0x8001ED88u);
    }
L_8001ED88:
    SP_BLOCK(8001ED88, 1);
    sh(ctx, 0x8001ED88u, V1, S2, kPrLife);          // 8001ED88 life
L_8001ED8C:
    SP_BLOCK(8001ED8C, 20);
    sh(ctx, 0x8001ED8Cu, S4, S2, kPrKind);          // 8001ED8C kind
    sh(ctx, 0x8001ED90u, ZERO, S2, kPrAge);         // 8001ED90 age 0
    lwl(ctx, V0, S1, 3);                            // 8001ED94 the start point
    lwr(ctx, V0, S1, 0);                            // 8001ED98
    lwl(ctx, V1, S1, 7);                            // 8001ED9C
    lwr(ctx, V1, S1, 4);                            // 8001EDA0
    swl(ctx, 0x8001EDA4u, V0, S2, kPrPos + 3);      // 8001EDA4 position
    swr(ctx, 0x8001EDA8u, V0, S2, kPrPos);          // 8001EDA8
    swl(ctx, 0x8001EDACu, V1, S2, kPrPos + 7);      // 8001EDAC
    swr(ctx, 0x8001EDB0u, V1, S2, kPrPos + 4);      // 8001EDB0
    lwl(ctx, V0, S3, 3);                            // 8001EDB4 the aim point
    lwr(ctx, V0, S3, 0);                            // 8001EDB8
    lwl(ctx, V1, S3, 7);                            // 8001EDBC
    lwr(ctx, V1, S3, 4);                            // 8001EDC0
    swl(ctx, 0x8001EDC4u, V0, S2, kPrTarget + 3);   // 8001EDC4 target
    swr(ctx, 0x8001EDC8u, V0, S2, kPrTarget);       // 8001EDC8
    swl(ctx, 0x8001EDCCu, V1, S2, kPrTarget + 7);   // 8001EDCC
    swr(ctx, 0x8001EDD0u, V1, S2, kPrTarget + 4);   // 8001EDD0
    addiu(ctx, A0, S2, kPrTrail);                   // 8001EDD4 first trail entry
    addiu(ctx, A1, S2, kPrTrail + 64);              // 8001EDD8 past the last
L_8001EDDC:
    SP_BLOCK(8001EDDC, 11);
    lwl(ctx, V0, S1, 3);                            // 8001EDDC the start point again
    lwr(ctx, V0, S1, 0);                            // 8001EDE0
    lwl(ctx, V1, S1, 7);                            // 8001EDE4
    lwr(ctx, V1, S1, 4);                            // 8001EDE8
    swl(ctx, 0x8001EDECu, V0, A0, 3);               // 8001EDEC trail entry
    swr(ctx, 0x8001EDF0u, V0, A0, 0);               // 8001EDF0
    swl(ctx, 0x8001EDF4u, V1, A0, 7);               // 8001EDF4
    swr(ctx, 0x8001EDF8u, V1, A0, 4);               // 8001EDF8
    addiu(ctx, A0, A0, 8);                          // 8001EDFC
    {
        const bool t = bne(ctx, A0, A1);            // 8001EE00
        sltiu(ctx, V0, S4, 6);                      // 8001EE04 a kind of the table
        PSX_BRANCH(t, 8001EDDC, 0x8001EE08u);
    }
L_8001EE08:
    SP_BLOCK(8001EE08, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001EE08 no speed of its own
        sll(ctx, V0, S4, 2);                        // 8001EE0C
        PSX_BRANCH(t, 8001EE40, 0x8001EE10u);
    }
L_8001EE10:
    SP_BLOCK(8001EE10, 5);
    addu(ctx, V0, V0, S6);                          // 8001EE10
    lw(ctx, V0, V0, 0);                             // 8001EE14 the kind's speed entry
    nop(ctx);                                       // 8001EE18
    {
        const u32 t = jr(ctx, V0);                  // 8001EE1C
        nop(ctx);                                   // 8001EE20
        SP_LEAVE_TO(t);
    }
L_8001EE24:
    SP_BLOCK(8001EE24, 2);
    j(ctx);                                         // 8001EE24
    addiu(ctx, S5, ZERO, 50);                       // 8001EE28
    PSX_GOTO(8001EE40);
L_8001EE2C:
    SP_BLOCK(8001EE2C, 2);
    j(ctx);                                         // 8001EE2C
    addiu(ctx, S5, ZERO, 80);                       // 8001EE30
    PSX_GOTO(8001EE40);
L_8001EE34:
    SP_BLOCK(8001EE34, 2);
    j(ctx);                                         // 8001EE34
    addiu(ctx, S5, ZERO, 100);                      // 8001EE38
    PSX_GOTO(8001EE40);
L_8001EE3C:
    SP_BLOCK(8001EE3C, 1);
    addiu(ctx, S5, ZERO, 150);                      // 8001EE3C
L_8001EE40:
    SP_BLOCK(8001EE40, 33);
    sh(ctx, 0x8001EE40u, S5, S2, kPrVelX);          // 8001EE40 (speed, 0, 0)
    sh(ctx, 0x8001EE44u, ZERO, S2, kPrVelY);        // 8001EE44
    sh(ctx, 0x8001EE48u, ZERO, S2, kPrVelZ);        // 8001EE48
    sh(ctx, 0x8001EE4Cu, ZERO, S2, kPrApproachCue); // 8001EE4C
    sh(ctx, 0x8001EE50u, ZERO, S2, kPrCue2);        // 8001EE50
    lw(ctx, V0, S2, kPrOrient);                     // 8001EE54 the matrix words
    lw(ctx, V1, S2, kPrOrient + 4);                 // 8001EE58
    lw(ctx, A0, S2, kPrOrient + 8);                 // 8001EE5C
    lw(ctx, A1, S2, kPrOrient + 12);                // 8001EE60
    lw(ctx, A2, S2, kPrOrient + 16);                // 8001EE64
    nop(ctx);                                       // 8001EE68
    nop(ctx);                                       // 8001EE6C
    ctc2(ctx, V0, 0);                               // 8001EE70 RT11RT12
    ctc2(ctx, V1, 1);                               // 8001EE74
    ctc2(ctx, A0, 2);                               // 8001EE78
    ctc2(ctx, A1, 3);                               // 8001EE7C
    ctc2(ctx, A2, 4);                               // 8001EE80 RT33
    lwc2(ctx, 0, S2, kPrVelX);                      // 8001EE84 VXY0
    lwc2(ctx, 1, S2, kPrVelZ);                      // 8001EE88 VZ0
    nop(ctx);                                       // 8001EE8C
    nop(ctx);                                       // 8001EE90
    cop2(ctx, 0x8001EE94u, 0x4A486012u);            // 8001EE94 MVMVA RT x V0 >> 12
    nop(ctx);                                       // 8001EE98
    nop(ctx);                                       // 8001EE9C
    mfc2(ctx, V0, 9);                               // 8001EEA0 IR1
    mfc2(ctx, V1, 10);                              // 8001EEA4 IR2
    mfc2(ctx, A0, 11);                              // 8001EEA8 IR3
    nop(ctx);                                       // 8001EEAC
    sh(ctx, 0x8001EEB0u, V0, S2, kPrVelX);          // 8001EEB0 velocity
    sh(ctx, 0x8001EEB4u, V1, S2, kPrVelY);          // 8001EEB4
    sh(ctx, 0x8001EEB8u, A0, S2, kPrVelZ);          // 8001EEB8
    j(ctx);                                         // 8001EEBC
    move(ctx, V0, S2);                              // 8001EEC0 the record
    PSX_GOTO(8001EEC8);
L_8001EEC4:
    SP_BLOCK(8001EEC4, 1);
    move(ctx, V0, ZERO);                            // 8001EEC4 none free
L_8001EEC8:
    SP_BLOCK(8001EEC8, 10);
    lw(ctx, RA, SP, 0x34);                          // 8001EEC8
    lw(ctx, S6, SP, 0x30);                          // 8001EECC
    lw(ctx, S5, SP, 0x2C);                          // 8001EED0
    lw(ctx, S4, SP, 0x28);                          // 8001EED4
    lw(ctx, S3, SP, 0x24);                          // 8001EED8
    lw(ctx, S2, SP, 0x20);                          // 8001EEDC
    lw(ctx, S1, SP, 0x1C);                          // 8001EEE0
    lw(ctx, S0, SP, 0x18);                          // 8001EEE4
    {
        const u32 t = jr(ctx, RA);                  // 8001EEE8
        addiu(ctx, SP, SP, 0x38);                   // 8001EEEC
        SP_LEAVE_TO(t);
    }
#undef SP_BLOCK
#undef SP_LEAVE_TO
}

}  // namespace

// A resume point of a carriage below: run from its block.
#define SP_RESUME(hex) \
    L_##hex:           \
    at = 0x##hex##u;   \
    goto run

// The routine from its entry.
PSX_GAME_ROUTINE(8001EC80, 0x270) {
    u32 at = 0x8001EC80u;
    PSX_GAME_ENTRY(8001EC80) {
        PSX_RESUME_AT(8001ECC4);
        PSX_RESUME_AT(8001ECD4);
        PSX_RESUME_AT(8001ECDC);
        PSX_RESUME_AT(8001ECE4);
        PSX_RESUME_AT(8001ED00);
        PSX_RESUME_AT(8001ED40);
        PSX_RESUME_AT(8001ED54);
        PSX_RESUME_AT(8001ED64);
        PSX_RESUME_AT(8001ED78);
        PSX_RESUME_AT(8001ED88);
        PSX_RESUME_AT(8001ED8C);
        PSX_RESUME_AT(8001EDDC);
        PSX_RESUME_AT(8001EE08);
        PSX_RESUME_AT(8001EE10);
        PSX_RESUME_AT(8001EE40);
        PSX_RESUME_AT(8001EEC4);
        PSX_RESUME_AT(8001EEC8);
        PSX_RESUME_DEFAULT(8001EC80);
    }
    goto run;
    SP_RESUME(8001ECC4);
    SP_RESUME(8001ECD4);
    SP_RESUME(8001ECDC);
    SP_RESUME(8001ECE4);
    SP_RESUME(8001ED00);
    SP_RESUME(8001ED40);
    SP_RESUME(8001ED54);
    SP_RESUME(8001ED64);
    SP_RESUME(8001ED78);
    SP_RESUME(8001ED88);
    SP_RESUME(8001ED8C);
    SP_RESUME(8001EDDC);
    SP_RESUME(8001EE08);
    SP_RESUME(8001EE10);
    SP_RESUME(8001EE40);
    SP_RESUME(8001EEC4);
    SP_RESUME(8001EEC8);
run:
    spawner_run(ctx, at);
    PSX_LEAVE();
}

// The same code as one body, entered at the four speed entries after the
// table jump and resumed at any of its block starts.
PSX_GAME_ALIAS_BODY(8001EC80, 8001EC80, 0x270) {
    PSX_GAME_ALIAS_ENTRY(8001EE24);
    PSX_GAME_ALIAS_ENTRY(8001EE2C);
    PSX_GAME_ALIAS_ENTRY(8001EE34);
    PSX_GAME_ALIAS_ENTRY(8001EE3C);
    u32 at = 0;
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8001ECC4);
        PSX_RESUME_AT(8001ECD4);
        PSX_RESUME_AT(8001ECDC);
        PSX_RESUME_AT(8001ECE4);
        PSX_RESUME_AT(8001ED00);
        PSX_RESUME_AT(8001ED40);
        PSX_RESUME_AT(8001ED54);
        PSX_RESUME_AT(8001ED64);
        PSX_RESUME_AT(8001ED78);
        PSX_RESUME_AT(8001ED88);
        PSX_RESUME_AT(8001ED8C);
        PSX_RESUME_AT(8001EDDC);
        PSX_RESUME_AT(8001EE08);
        PSX_RESUME_AT(8001EE10);
        PSX_RESUME_AT(8001EE40);
        PSX_RESUME_AT(8001EEC4);
        PSX_RESUME_AT(8001EEC8);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8001EE24);
        PSX_BODY_ENTRY_AT(8001EE2C);
        PSX_BODY_ENTRY_AT(8001EE34);
        PSX_BODY_ENTRY_AT(8001EE3C);
        PSX_BODY_NO_ENTRY();
    }
    SP_RESUME(8001ECC4);
    SP_RESUME(8001ECD4);
    SP_RESUME(8001ECDC);
    SP_RESUME(8001ECE4);
    SP_RESUME(8001ED00);
    SP_RESUME(8001ED40);
    SP_RESUME(8001ED54);
    SP_RESUME(8001ED64);
    SP_RESUME(8001ED78);
    SP_RESUME(8001ED88);
    SP_RESUME(8001ED8C);
    SP_RESUME(8001EDDC);
    SP_RESUME(8001EE08);
    SP_RESUME(8001EE10);
    SP_RESUME(8001EE40);
    SP_RESUME(8001EEC4);
    SP_RESUME(8001EEC8);
    SP_RESUME(8001EE24);
    SP_RESUME(8001EE2C);
    SP_RESUME(8001EE34);
    SP_RESUME(8001EE3C);
run:
    spawner_run(ctx, at);
    PSX_LEAVE();
}
