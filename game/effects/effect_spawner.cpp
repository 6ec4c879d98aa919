// The effect spawner (0x800271C4): picks the next reusable record of the
// effect table (0x80094708, 24-byte records, 0-39) in cyclic order from
// gv_effect_next (gp+0x308), writes the position and jumps through the spawn
// table at 0x8007AA78 to the kind's spawn handler, which fills in life and
// parameters; the closing step (0x800274EC) stores the kind word and advances
// the index by the records placed.
// a0-a2 = x, y, z; a3 = count n; kind word in the caller's stack word at
// sp+0x10 (0x70 of the 0x60-byte frame). s6, s7, s5 = x, y, z; s4 = n (then
// the records placed); fp = kind word; s1 = record; s3 = start angle; s2 =
// group counter (the caller's value elsewhere); s0 = the group's field pointer.
// One instruction stream serves the piece func_800271C8 and the alias body
// whose entries are the spawn table's seven targets.
// A negative count is taken as 0 (three instructions at the frame set-up), so
// the index never leaves 0-40 and no record before the table is touched.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kRandom = 0x8002788Cu, kSine = 0x8002DEA8u, kCosine = 0x8002DF78u, kSound = 0x800141B0u;

// The routine from 0x800271C8 on, started at the block `at`. Branches inside
// are host jumps; calls, the table jump and the return leave with pc set.
void spawn_run(CPUState* ctx, u32 at) {
#define SP_BLOCK(hex, n)                                                                            \
    do {                                                                                            \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                               \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, (n), 0)) return;     \
    } while (0)
#define SP_BRANCH(taken, target_hex, next)                                  \
    do {                                                                    \
        const bool sp_taken_ = (taken);                                     \
        ::psx_kit::block_end(ctx, sp_taken_ ? 0x##target_hex##u : (next));  \
        if (sp_taken_) goto L_##target_hex;                                 \
    } while (0)
#define SP_GOTO(target_hex) SP_BRANCH(true, target_hex, 0u)
#define SP_LEAVE_TO(target)                         \
    do {                                            \
        const u32 sp_target_ = (target);            \
        ::psx_kit::block_end(ctx, sp_target_);      \
        psx_note_jump_target(sp_target_);           \
        ctx->pc = sp_target_;                       \
        return;                                     \
    } while (0)
// Record pointer: s1 = 0x80094708 + 24 x v1.
#define SP_RECORD(pc)                                  \
    lui(ctx, V0, 0x8009);                              \
    addiu(ctx, V0, V0, 0x4708);                        \
    sll(ctx, A0, V1, 1);                               \
    addu(ctx, A0, A0, V1);                             \
    sll(ctx, A0, A0, 3);                               \
    addu(ctx, S1, A0, V0)
// r = -10 x ((v0 & mask) + 1) in v1.
#define SP_TENS(mask)                                  \
    andi(ctx, V0, V0, (mask));                         \
    addiu(ctx, V0, V0, 1);                             \
    sll(ctx, V1, V0, 2);                               \
    addu(ctx, V1, V1, V0);                             \
    sll(ctx, V1, V1, 1);                               \
    subu(ctx, V1, ZERO, V1)
// v1 = 200 x v0 by shifts.
#define SP_TIMES200()                                  \
    sll(ctx, V1, V0, 1);                               \
    addu(ctx, V1, V1, V0);                             \
    sll(ctx, V1, V1, 3);                               \
    addu(ctx, V1, V1, V0);                             \
    sll(ctx, V1, V1, 3)

    switch (at) {
        case 0x800271C8u: goto L_800271C8;
        case 0x80027214u: goto L_80027214;
        case 0x8002721Cu: goto L_8002721C;
        case 0x80027228u: goto L_80027228;
        case 0x80027258u: goto L_80027258;
        case 0x80027264u: goto L_80027264;
        case 0x8002726Cu: goto L_8002726C;
        case 0x8002727Cu: goto L_8002727C;
        case 0x80027284u: goto L_80027284;
        case 0x8002729Cu: goto L_8002729C;
        case 0x800272A0u: goto L_800272A0;
        case 0x800272DCu: goto L_800272DC;
        case 0x800272F4u: goto L_800272F4;
        case 0x80027318u: goto L_80027318;
        case 0x8002732Cu: goto L_8002732C;
        case 0x80027348u: goto L_80027348;
        case 0x80027374u: goto L_80027374;
        case 0x800273A0u: goto L_800273A0;
        case 0x800273E4u: goto L_800273E4;
        case 0x8002740Cu: goto L_8002740C;
        case 0x8002742Cu: goto L_8002742C;
        case 0x80027458u: goto L_80027458;
        case 0x8002746Cu: goto L_8002746C;
        case 0x80027478u: goto L_80027478;
        case 0x80027484u: goto L_80027484;
        case 0x800274A0u: goto L_800274A0;
        case 0x800274B8u: goto L_800274B8;
        case 0x800274D0u: goto L_800274D0;
        case 0x800274ECu: goto L_800274EC;
        case 0x80027500u: goto L_80027500;
        default: return;
    }

// 1. Frame and saved registers; paused (v0 from 0x800271C4): return at once.
L_800271C8:
    SP_BLOCK(800271C8, 19);
    addiu(ctx, SP, SP, -0x60);                      // 800271C8
    sw(ctx, 0x800271CCu, S4, SP, 0x48);
    sra(ctx, S4, A3, 31);                           // 800271D0 negative count: 0
    sw(ctx, 0x800271D4u, FP, SP, 0x58);
    lhu(ctx, FP, SP, 0x70);                         // 800271D8 kind word
    nor(ctx, S4, S4, ZERO);                         // 800271DC
    sw(ctx, 0x800271E0u, S6, SP, 0x50);
    move(ctx, S6, A0);                              // 800271E4 x
    sw(ctx, 0x800271E8u, S7, SP, 0x54);
    move(ctx, S7, A1);                              // 800271EC y
    sw(ctx, 0x800271F0u, S5, SP, 0x4C);
    move(ctx, S5, A2);                              // 800271F4 z
    sw(ctx, 0x800271F8u, RA, SP, 0x5C);
    sw(ctx, 0x800271FCu, S3, SP, 0x44);
    sw(ctx, 0x80027200u, S2, SP, 0x40);
    sw(ctx, 0x80027204u, S1, SP, 0x3C);
    sw(ctx, 0x80027208u, S0, SP, 0x38);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002720C
        and_(ctx, S4, A3, S4);                      // 80027210 n, or 0 when negative
        SP_BRANCH(t, 80027500, 0x80027214u);
    }
// 2. Two random draws: the start angle, then one discarded.
L_80027214:
    SP_BLOCK(80027214, 2);
    jal(ctx, 0x80027214u);
    nop(ctx);
    SP_LEAVE_TO(kRandom);
L_8002721C:
    SP_BLOCK(8002721C, 3);
    andi(ctx, S3, V0, 0xFFF);                       // 8002721C a
    jal(ctx, 0x80027220u);
    nop(ctx);
    SP_LEAVE_TO(kRandom);
// 3. Search from gv_effect_next (read again for every record): keep clear
// or life <= 0 ends it on the record; at 40 or more it ends; else the index
// steps, and stepping to 40 ends the call with nothing placed.
L_80027228:
    SP_BLOCK(80027228, 12);
    lw(ctx, V1, GP, 0x308);                         // 80027228 i
    SP_RECORD(8002722C);                            // 8002722C-80027240
    lhu(ctx, V0, S1, 0x16);                         // 80027244 kind
    nop(ctx);
    andi(ctx, V0, V0, 0x8000);                      // 8002724C keep
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027250
        lh(ctx, A1, S1, 0x0C);                      // 80027254 life
        SP_BRANCH(t, 80027284, 0x80027258u);
    }
L_80027258:
    SP_BLOCK(80027258, 3);
    nop(ctx);
    {
        const bool t = blez(ctx, A1);               // 8002725C
        slti(ctx, V0, V1, 40);                      // 80027260
        SP_BRANCH(t, 80027284, 0x80027264u);
    }
L_80027264:
    SP_BLOCK(80027264, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80027264 i >= 40
        addiu(ctx, V1, V1, 1);                      // 80027268
        SP_BRANCH(t, 80027284, 0x8002726Cu);
    }
L_8002726C:
    SP_BLOCK(8002726C, 4);
    sw(ctx, 0x8002726Cu, V1, GP, 0x308);
    slti(ctx, V0, V1, 40);                          // 80027270
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027274
        nop(ctx);
        SP_BRANCH(t, 80027228, 0x8002727Cu);
    }
L_8002727C:
    SP_BLOCK(8002727C, 2);
    j(ctx);                                         // 8002727C failed: v0 = 0
    nop(ctx);
    SP_GOTO(80027500);
// 4. Fit test: no room for n records from the index: take record 0.
L_80027284:
    SP_BLOCK(80027284, 6);
    lw(ctx, V0, GP, 0x308);                         // 80027284
    nop(ctx);
    addu(ctx, V0, V0, S4);                          // 8002728C
    slti(ctx, V0, V0, 40);                          // 80027290
    {
        const bool t = bne(ctx, V0, ZERO);          // 80027294
        nop(ctx);
        SP_BRANCH(t, 800272A0, 0x8002729Cu);
    }
L_8002729C:
    SP_BLOCK(8002729C, 1);
    sw(ctx, 0x8002729Cu, ZERO, GP, 0x308);
// 5-6. Placement, then the spawn table's word for kinds 1-84.
L_800272A0:
    SP_BLOCK(800272A0, 15);
    lw(ctx, V1, GP, 0x308);                         // 800272A0
    SP_RECORD(800272A4);                            // 800272A4-800272B8
    sw(ctx, 0x800272BCu, S6, S1, 0);
    sw(ctx, 0x800272C0u, S7, S1, 4);
    sw(ctx, 0x800272C4u, S5, S1, 8);
    andi(ctx, V0, FP, 0x7FFF);                      // 800272C8
    addiu(ctx, V0, V0, -1);                         // 800272CC
    sltiu(ctx, V1, V0, 84);                         // 800272D0
    {
        const bool t = beq(ctx, V1, ZERO);          // 800272D4 kind 0 or > 84
        sll(ctx, V0, V0, 2);                        // 800272D8
        SP_BRANCH(t, 800274EC, 0x800272DCu);
    }
L_800272DC:
    SP_BLOCK(800272DC, 6);
    lui(ctx, AT, 0x8008);                           // 800272DC
    addu(ctx, AT, AT, V0);
    lw(ctx, V0, AT, -0x5588);                       // 800272E4 0x8007AA78 + 4k
    nop(ctx);
    {
        const u32 t = jr(ctx, V0);                  // 800272EC
        nop(ctx);
        SP_LEAVE_TO(t);
    }
// Spawn handler: life 16, param0 = arg0, param1 = arg1, param2 = 0.
L_800272F4:
    SP_BLOCK(800272F4, 9);
    li(ctx, V0, 16);
    sh(ctx, 0x800272F8u, V0, S1, 0x0C);
    lw(ctx, V0, GP, 0x304);                         // 800272FC arg0
    lw(ctx, V1, GP, 0x30C);                         // 80027300 arg1
    sh(ctx, 0x80027304u, V0, S1, 0x0E);
    sh(ctx, 0x80027308u, V1, S1, 0x10);
    sh(ctx, 0x8002730Cu, ZERO, S1, 0x12);
    j(ctx);                                         // 80027310
    li(ctx, S4, 1);                                 // 80027314 one record
    SP_GOTO(800274EC);
// Spawn handler: life 16, param2 = 0.
L_80027318:
    SP_BLOCK(80027318, 5);
    li(ctx, V0, 16);
    sh(ctx, 0x8002731Cu, V0, S1, 0x0C);
    sh(ctx, 0x80027320u, ZERO, S1, 0x12);
    j(ctx);                                         // 80027324
    li(ctx, S4, 1);
    SP_GOTO(800274EC);
// Spawn handler: life 16, param0 = arg0, param2 = 0.
L_8002732C:
    SP_BLOCK(8002732C, 7);
    li(ctx, V0, 16);
    lw(ctx, V1, GP, 0x304);                         // 80027330 arg0
    sh(ctx, 0x80027334u, V0, S1, 0x0C);
    sh(ctx, 0x80027338u, V1, S1, 0x0E);
    sh(ctx, 0x8002733Cu, ZERO, S1, 0x12);
    j(ctx);                                         // 80027340
    li(ctx, S4, 1);
    SP_GOTO(800274EC);
// Spawn handler: life 256, param0 = arg1 + 1, param1 = arg0, param3 = arg2.
L_80027348:
    SP_BLOCK(80027348, 11);
    li(ctx, V0, 256);
    sh(ctx, 0x8002734Cu, V0, S1, 0x0C);
    lw(ctx, V0, GP, 0x30C);                         // 80027350 arg1
    lw(ctx, V1, GP, 0x304);                         // 80027354 arg0
    addiu(ctx, V0, V0, 1);                          // 80027358
    sh(ctx, 0x8002735Cu, V0, S1, 0x0E);
    lw(ctx, V0, GP, 0x310);                         // 80027360 arg2
    sh(ctx, 0x80027364u, V1, S1, 0x10);
    sh(ctx, 0x80027368u, V0, S1, 0x14);
    j(ctx);                                         // 8002736C
    li(ctx, S4, 1);
    SP_GOTO(800274EC);
// Spin handler: life 32; on a circle of radius 200 about (x, y) at the phase
// P = 350 x s2 + 40 x gv_frame_clock; param1, param0 from two draws; param2 =
// n; kind; a sound request with a random pitch offset.
L_80027374:
    SP_BLOCK(80027374, 11);
    li(ctx, V0, 32);
    sh(ctx, 0x80027378u, V0, S1, 0x0C);
    lw(ctx, V1, GP, 0x148);                         // 8002737C frame clock
    li(ctx, V0, 350);
    mult(ctx, S2, V0);                              // 80027384
    sll(ctx, A0, V1, 2);
    addu(ctx, A0, A0, V1);
    sll(ctx, A0, A0, 3);                            // 80027390 40 x clock
    mflo(ctx, V0);                                  // 80027394
    jal(ctx, 0x80027398u);
    addu(ctx, A0, V0, A0);                          // 8002739C P
    SP_LEAVE_TO(kSine);
L_800273A0:
    SP_BLOCK(800273A0, 17);
    SP_TIMES200();                                  // 800273A0-800273B0
    lw(ctx, A1, GP, 0x148);                         // 800273B4 frame clock again
    li(ctx, V0, 350);
    sra(ctx, A0, V1, 12);                           // 800273BC
    addu(ctx, A0, S6, A0);
    sw(ctx, 0x800273C4u, A0, S1, 0);                // pos_x
    mult(ctx, S2, V0);                              // 800273C8
    sll(ctx, A0, A1, 2);
    addu(ctx, A0, A0, A1);
    sll(ctx, A0, A0, 3);
    mflo(ctx, V0);                                  // 800273D8
    jal(ctx, 0x800273DCu);
    addu(ctx, A0, V0, A0);                          // 800273E0 P
    SP_LEAVE_TO(kCosine);
L_800273E4:
    SP_BLOCK(800273E4, 10);
    SP_TIMES200();                                  // 800273E4-800273F4
    sw(ctx, 0x800273F8u, S5, S1, 8);                // pos_z
    sra(ctx, V1, V1, 12);                           // 800273FC
    addu(ctx, V1, S7, V1);
    jal(ctx, 0x80027404u);
    sw(ctx, 0x80027408u, V1, S1, 4);                // pos_y
    SP_LEAVE_TO(kRandom);
L_8002740C:
    SP_BLOCK(8002740C, 8);
    SP_TENS(3);                                     // 8002740C-80027420
    jal(ctx, 0x80027424u);
    sh(ctx, 0x80027428u, V1, S1, 0x10);             // param1
    SP_LEAVE_TO(kRandom);
L_8002742C:
    SP_BLOCK(8002742C, 11);
    SP_TENS(1);                                     // 8002742C-80027440
    sh(ctx, 0x80027444u, V1, S1, 0x0E);             // param0
    sh(ctx, 0x80027448u, S4, S1, 0x12);             // param2 = n
    sh(ctx, 0x8002744Cu, FP, S1, 0x16);             // kind
    jal(ctx, 0x80027450u);
    nop(ctx);
    SP_LEAVE_TO(kRandom);
L_80027458:
    SP_BLOCK(80027458, 5);
    li(ctx, A0, 3);
    li(ctx, A1, -1);
    andi(ctx, A2, V0, 0xFF);                        // 80027460
    jal(ctx, 0x80027464u);
    move(ctx, A3, ZERO);
    SP_LEAVE_TO(kSound);
L_8002746C:
    SP_BLOCK(8002746C, 3);
    li(ctx, S4, 1);                                 // 8002746C one record
    j(ctx);
    nop(ctx);
    SP_GOTO(800274EC);
// Group handler: n records from R, angle a + 240 j, three draws each
// (param2 and life, param1, param3), kind; R ends past the group.
L_80027478:
    SP_BLOCK(80027478, 3);
    slti(ctx, V0, S4, 1);                           // 80027478
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002747C n <= 0
        move(ctx, S2, ZERO);                        // 80027480 j
        SP_BRANCH(t, 800274EC, 0x80027484u);
    }
L_80027484:
    SP_BLOCK(80027484, 7);
    addiu(ctx, S0, S1, 0x0C);                       // 80027484 &life
    sw(ctx, 0x80027488u, S6, S1, 0);
    sw(ctx, 0x8002748Cu, S7, S1, 4);
    sw(ctx, 0x80027490u, S5, S1, 8);
    sh(ctx, 0x80027494u, S3, S0, 2);                // param0 = angle
    jal(ctx, 0x80027498u);
    addiu(ctx, S3, S3, 240);                        // 8002749C
    SP_LEAVE_TO(kRandom);
L_800274A0:
    SP_BLOCK(800274A0, 6);
    andi(ctx, V0, V0, 31);
    addiu(ctx, V0, V0, 32);
    sh(ctx, 0x800274A8u, V0, S0, 6);                // param2
    li(ctx, V0, 255);
    jal(ctx, 0x800274B0u);
    sh(ctx, 0x800274B4u, V0, S0, 0);                // life
    SP_LEAVE_TO(kRandom);
L_800274B8:
    SP_BLOCK(800274B8, 6);
    andi(ctx, V0, V0, 0xFF);
    li(ctx, V1, -112);
    subu(ctx, V1, V1, V0);                          // 800274C0
    sh(ctx, 0x800274C4u, V1, S0, 4);                // param1
    jal(ctx, 0x800274C8u);
    sh(ctx, 0x800274CCu, FP, S0, 0x0A);             // kind
    SP_LEAVE_TO(kRandom);
L_800274D0:
    SP_BLOCK(800274D0, 7);
    andi(ctx, V0, V0, 15);
    addiu(ctx, V0, V0, 8);
    sh(ctx, 0x800274D8u, V0, S0, 8);                // param3
    addiu(ctx, S2, S2, 1);                          // 800274DC
    slt(ctx, V0, S2, S4);
    {
        const bool t = bne(ctx, V0, ZERO);          // 800274E4
        addiu(ctx, S1, S1, 24);                     // 800274E8
        SP_BRANCH(t, 80027484, 0x800274ECu);
    }
// 8. Closing step: kind under the record pointer, index += s4.
L_800274EC:
    SP_BLOCK(800274EC, 5);
    sh(ctx, 0x800274ECu, FP, S1, 0x16);
    lw(ctx, V0, GP, 0x308);                         // 800274F0
    nop(ctx);
    addu(ctx, V0, V0, S4);                          // 800274F8
    sw(ctx, 0x800274FCu, V0, GP, 0x308);
// Epilogue.
L_80027500:
    SP_BLOCK(80027500, 12);
    lw(ctx, RA, SP, 0x5C);
    lw(ctx, FP, SP, 0x58);
    lw(ctx, S7, SP, 0x54);
    lw(ctx, S6, SP, 0x50);
    lw(ctx, S5, SP, 0x4C);
    lw(ctx, S4, SP, 0x48);
    lw(ctx, S3, SP, 0x44);
    lw(ctx, S2, SP, 0x40);
    lw(ctx, S1, SP, 0x3C);
    lw(ctx, S0, SP, 0x38);
    {
        const u32 t = jr(ctx, RA);                  // 80027528
        addiu(ctx, SP, SP, 0x60);                   // 8002752C
        SP_LEAVE_TO(t);
    }
#undef SP_BLOCK
#undef SP_BRANCH
#undef SP_GOTO
#undef SP_LEAVE_TO
#undef SP_RECORD
#undef SP_TENS
#undef SP_TIMES200
}

}  // namespace

// Entry: v0 = gv_paused, then on into the routine.
PSX_GAME_ROUTINE(800271C4, 0x4) {
    PSX_GAME_ENTRY(800271C4) { PSX_RESUME_DEFAULT(800271C4); }
    PSX_BLOCK(800271C4, 1);
    lw(ctx, V0, GP, 0x70);                          // 800271C4
    PSX_FALLTHROUGH_GAME(800271C8);
}

#define SP_RESUME(hex) \
    L_##hex:           \
    at = 0x##hex##u;   \
    goto run

// The routine up to its table jump, and its endings reached from there.
PSX_GAME_ROUTINE(800271C8, 0x368) {
    u32 at = 0x800271C8u;
    PSX_GAME_ENTRY(800271C8) {
        PSX_RESUME_AT(80027214);
        PSX_RESUME_AT(8002721C);
        PSX_RESUME_AT(80027228);
        PSX_RESUME_AT(80027258);
        PSX_RESUME_AT(80027264);
        PSX_RESUME_AT(8002726C);
        PSX_RESUME_AT(8002727C);
        PSX_RESUME_AT(80027284);
        PSX_RESUME_AT(8002729C);
        PSX_RESUME_AT(800272A0);
        PSX_RESUME_AT(800272DC);
        PSX_RESUME_AT(80027500);
        PSX_RESUME_DEFAULT(800271C8);
    }
    goto run;
    SP_RESUME(80027214);
    SP_RESUME(8002721C);
    SP_RESUME(80027228);
    SP_RESUME(80027258);
    SP_RESUME(80027264);
    SP_RESUME(8002726C);
    SP_RESUME(8002727C);
    SP_RESUME(80027284);
    SP_RESUME(8002729C);
    SP_RESUME(800272A0);
    SP_RESUME(800272DC);
    SP_RESUME(80027500);
run:
    spawn_run(ctx, at);
    PSX_LEAVE();
}

// The same code entered at the spawn table's targets; the handlers' resume
// points are its rows.
PSX_GAME_ALIAS_BODY(800271C8, 800271C8, 0x368) {
    PSX_GAME_ALIAS_ENTRY(800272F4);
    PSX_GAME_ALIAS_ENTRY(80027318);
    PSX_GAME_ALIAS_ENTRY(8002732C);
    PSX_GAME_ALIAS_ENTRY(80027348);
    PSX_GAME_ALIAS_ENTRY(80027374);
    PSX_GAME_ALIAS_ENTRY(80027478);
    PSX_GAME_ALIAS_ENTRY(800274EC);
    u32 at = 0;
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80027214);
        PSX_RESUME_AT(8002721C);
        PSX_RESUME_AT(80027228);
        PSX_RESUME_AT(80027258);
        PSX_RESUME_AT(80027264);
        PSX_RESUME_AT(8002726C);
        PSX_RESUME_AT(8002727C);
        PSX_RESUME_AT(80027284);
        PSX_RESUME_AT(8002729C);
        PSX_RESUME_AT(800272A0);
        PSX_RESUME_AT(800272DC);
        PSX_RESUME_AT(800273A0);
        PSX_RESUME_AT(800273E4);
        PSX_RESUME_AT(8002740C);
        PSX_RESUME_AT(8002742C);
        PSX_RESUME_AT(80027458);
        PSX_RESUME_AT(8002746C);
        PSX_RESUME_AT(80027484);
        PSX_RESUME_AT(800274A0);
        PSX_RESUME_AT(800274B8);
        PSX_RESUME_AT(800274D0);
        PSX_RESUME_AT(80027500);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800272F4);
        PSX_BODY_ENTRY_AT(80027318);
        PSX_BODY_ENTRY_AT(8002732C);
        PSX_BODY_ENTRY_AT(80027348);
        PSX_BODY_ENTRY_AT(80027374);
        PSX_BODY_ENTRY_AT(80027478);
        PSX_BODY_ENTRY_AT(800274EC);
        PSX_BODY_NO_ENTRY();
    }
    SP_RESUME(80027214);
    SP_RESUME(8002721C);
    SP_RESUME(80027228);
    SP_RESUME(80027258);
    SP_RESUME(80027264);
    SP_RESUME(8002726C);
    SP_RESUME(8002727C);
    SP_RESUME(80027284);
    SP_RESUME(8002729C);
    SP_RESUME(800272A0);
    SP_RESUME(800272DC);
    SP_RESUME(800273A0);
    SP_RESUME(800273E4);
    SP_RESUME(8002740C);
    SP_RESUME(8002742C);
    SP_RESUME(80027458);
    SP_RESUME(8002746C);
    SP_RESUME(80027484);
    SP_RESUME(800274A0);
    SP_RESUME(800274B8);
    SP_RESUME(800274D0);
    SP_RESUME(80027500);
    SP_RESUME(800272F4);
    SP_RESUME(80027318);
    SP_RESUME(8002732C);
    SP_RESUME(80027348);
    SP_RESUME(80027374);
    SP_RESUME(80027478);
    SP_RESUME(800274EC);
run:
    spawn_run(ctx, at);
    PSX_LEAVE();
}
