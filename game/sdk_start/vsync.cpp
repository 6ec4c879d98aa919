// Vertical-blank counter, callbacks and the VSync wait: the count at
// 0x80073670 and eight callback slots at 0x80073650, the wait's marks at
// 0x80072530 (root counter 1) and 0x80072534 (count), the pointer words of the
// GPU status (0x80072528), root counter 1's count (0x8007252C) and of the
// register the set-up makes count lines (0x80073674). The polls count passes,
// not time: one unit of budget is 32,768 passes.
#include "game_dispatch.h"
#include "runtime/cpu/poll_loop.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// VSync wait: a0 < 0 returns the vertical-blank count; a0 = 1 the root
// counter 1 time since the end of the last wait (16 bits); a0 = 0 waits for
// the next vertical blank, a0 = n >= 2 until the count has reached the count
// mark + n - 1 and then the next vertical blank; both then mark the count and
// the root counter and return that elapsed time.
PSX_GAME_ALIAS_BODY(80029018, 80029018, 0x178) {
    PSX_GAME_ALIAS_ENTRY(80029018);
    PSX_GAME_ALIAS_ENTRY(80029078);
    PSX_GAME_ALIAS_ENTRY(80029088);
    PSX_GAME_ALIAS_ENTRY(8002917C);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002903C);
        PSX_RESUME_AT(8002905C);
        PSX_RESUME_AT(80029070);
        PSX_RESUME_AT(80029094);
        PSX_RESUME_AT(800290A0);
        PSX_RESUME_AT(800290A4);
        PSX_RESUME_AT(800290D0);
        PSX_RESUME_AT(800290F4);
        PSX_RESUME_AT(80029104);
        PSX_RESUME_AT(8002910C);
        PSX_RESUME_AT(80029120);
        PSX_RESUME_AT(80029128);
        PSX_RESUME_AT(80029144);
        PSX_RESUME_AT(80029164);
        PSX_RESUME_AT(80029178);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80029018);
        PSX_BODY_ENTRY_AT(80029078);
        PSX_BODY_ENTRY_AT(80029088);
        PSX_BODY_ENTRY_AT(8002917C);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80029018):
    PSX_BLOCK(80029018, 9);
    lui(ctx, V0, 0x8007);                           // 80029018
    lw(ctx, V0, V0, 0x2528);                        // 8002901C GPU status pointer
    lui<kLoadWalk>(ctx, V1, 0x8007);                // 80029020
    lw<kLoadWalk>(ctx, V1, V1, 0x252C);             // 80029024 root counter 1 pointer
    addiu<kLoadWalk>(ctx, SP, SP, -0x28);           // 80029028
    sw<kLoadWalk>(ctx, 0x8002902Cu, S0, SP, 0x18);  // 8002902C
    sw<kLoadWalk>(ctx, 0x80029030u, S1, SP, 0x1C);  // 80029030
    sw<kLoadWalk>(ctx, 0x80029034u, RA, SP, 0x20);  // 80029034
    lw(ctx, S0, V0, 0);                             // 80029038 GPU status (read in every mode)
PSX_LABEL(8002903C):
    PSX_BLOCK(8002903C, 8);
    lw(ctx, T0, V1, 0);                             // 8002903C root counter 1 until two reads agree
    nop<kLoadWalk>(ctx);                            // 80029040
    sw<kLoadWalk>(ctx, 0x80029044u, T0, SP, 0x10);  // 80029044
    lw(ctx, T1, SP, 0x10);                          // 80029048
    lw(ctx, T0, V1, 0);                             // 8002904C
    nop<kLoadWalk>(ctx);                            // 80029050
    {
        const bool t = bne<kLoadWalk>(ctx, T0, T1); // 80029054
        lui(ctx, V0, 0x8007);                       // 80029058
        PSX_BRANCH(t, 8002903C, 0x8002905Cu);
    }
PSX_LABEL(8002905C):
    PSX_BLOCK(8002905C, 5);
    lw(ctx, V0, V0, 0x2530);                        // 8002905C timer mark
    nop<kLoadWalk>(ctx);                            // 80029060
    subu<kLoadWalk>(ctx, V0, T1, V0);               // 80029064
    {
        const bool t = bltz(ctx, A0);               // 80029068
        andi(ctx, S1, V0, 0xFFFF);                  // 8002906C elapsed time E
        PSX_BRANCH(t, 80029078, 0x80029070u);
    }
PSX_LABEL(80029070):
    PSX_BLOCK(80029070, 2);
    j(ctx);                                         // 80029070
    nop(ctx);                                       // 80029074
    PSX_GOTO(80029088);
PSX_LABEL(80029078):
    PSX_BLOCK(80029078, 4);
    lui(ctx, V0, 0x8007);                           // 80029078 a negative mode: the count
    lw(ctx, V0, V0, 0x3670);                        // 8002907C
    j<kLoadWalk>(ctx);                              // 80029080
    nop<kLoadWalk>(ctx);                            // 80029084
    PSX_GOTO(8002917C);
PSX_LABEL(80029088):
    PSX_BLOCK(80029088, 3);
    addiu(ctx, V0, ZERO, 1);                        // 80029088
    {
        const bool t = beq(ctx, A0, V0);            // 8002908C mode 1: E
        lui(ctx, V1, 0x8007);                       // 80029090
        PSX_BRANCH(t, 80029178, 0x80029094u);
    }
PSX_LABEL(80029094):
    PSX_BLOCK(80029094, 3);
    lw(ctx, V1, V1, 0x2534);                        // 80029094 count mark
    {
        const bool t = beq<kLoadWalk>(ctx, A0, ZERO); // 80029098
        move<kLoadWalk>(ctx, A1, ZERO);             // 8002909C mode 0: no budget
        PSX_BRANCH(t, 800290A4, 0x800290A0u);
    }
PSX_LABEL(800290A0):
    PSX_BLOCK(800290A0, 1);
    addiu(ctx, A1, A0, -1);                         // 800290A0
PSX_LABEL(800290A4):
    PSX_BLOCK(800290A4, 11);
    addu<kLoadWalk>(ctx, A0, V1, A1);               // 800290A4 target
    nop(ctx);                                       // 800290A8
    nop(ctx);                                       // 800290AC
    nop(ctx);                                       // 800290B0
    nop(ctx);                                       // 800290B4
    nop(ctx);                                       // 800290B8
    nop(ctx);                                       // 800290BC
    nop(ctx);                                       // 800290C0
    nop(ctx);                                       // 800290C4
    jal(ctx, 0x800290C8u);                          // 800290C8 first poll
    nop(ctx);                                       // 800290CC
    PSX_CALL(0x80029190u);
PSX_LABEL(800290D0):
    PSX_BLOCK(800290D0, 9);
    lui(ctx, V0, 0x8007);                           // 800290D0
    lw(ctx, V0, V0, 0x2528);                        // 800290D4
    nop<kLoadWalk>(ctx);                            // 800290D8
    lw(ctx, S0, V0, 0);                             // 800290DC status S
    lui<kLoadWalk>(ctx, V0, 0x8007);                // 800290E0
    lw<kLoadWalk>(ctx, A0, V0, 0x3670);             // 800290E4
    addiu<kLoadWalk>(ctx, A1, ZERO, 1);             // 800290E8
    jal<kLoadWalk>(ctx, 0x800290ECu);               // 800290EC second poll: the next vertical blank
    addiu<kLoadWalk>(ctx, A0, A0, 1);               // 800290F0
    PSX_CALL(0x80029190u);
PSX_LABEL(800290F4):
    PSX_BLOCK(800290F4, 4);
    lui(ctx, V0, 0x40);                             // 800290F4
    and_(ctx, V0, S0, V0);                          // 800290F8
    {
        const bool t = beq(ctx, V0, ZERO);          // 800290FC not interlaced
        lui(ctx, V0, 0x8007);                       // 80029100
        PSX_BRANCH(t, 80029128, 0x80029104u);
    }
PSX_LABEL(80029104):
    PSX_BLOCK(80029104, 2);
    lw(ctx, V0, V0, 0x2528);                        // 80029104
    srl(ctx, T2, S0, 31);                           // 80029108
PSX_LABEL(8002910C):
    PSX_BLOCK(8002910C, 5);
    lw(ctx, T0, V0, 0);                             // 8002910C until the field bit differs from S's
    nop(ctx);                                       // 80029110
    srl(ctx, T0, T0, 31);                           // 80029114
    {
        const bool t = beq(ctx, T0, T2);            // 80029118
        nop(ctx);                                   // 8002911C
        PSX_BRANCH(t, 8002910C, 0x80029120u);
    }
PSX_LABEL(80029120):
    PSX_BLOCK(80029120, 2);
    nop(ctx);                                       // 80029120
    nop(ctx);                                       // 80029124
PSX_LABEL(80029128):
    PSX_BLOCK(80029128, 7);
    lui(ctx, V0, 0x8007);                           // 80029128
    lw(ctx, V0, V0, 0x3670);                        // 8002912C
    lui<kLoadWalk>(ctx, AT, 0x8007);                // 80029130
    sw<kLoadWalk>(ctx, 0x80029134u, V0, AT, 0x2534); // 80029134 count mark
    lui(ctx, V1, 0x8007);                           // 80029138
    lw(ctx, V1, V1, 0x252C);                        // 8002913C
    nop<kLoadWalk>(ctx);                            // 80029140
PSX_LABEL(80029144):
    PSX_BLOCK(80029144, 8);
    lw(ctx, T0, V1, 0);                             // 80029144 timer mark, until a read agrees with it
    lui<kLoadWalk>(ctx, AT, 0x8007);                // 80029148
    sw<kLoadWalk>(ctx, 0x8002914Cu, T0, AT, 0x2530); // 8002914C
    lw(ctx, T1, AT, 0x2530);                        // 80029150
    lw(ctx, T0, V1, 0);                             // 80029154
    nop<kLoadWalk>(ctx);                            // 80029158
    {
        const bool t = bne<kLoadWalk>(ctx, T0, T1); // 8002915C
        nop(ctx);                                   // 80029160
        PSX_BRANCH(t, 80029144, 0x80029164u);
    }
PSX_LABEL(80029164):
    PSX_BLOCK(80029164, 5);
    nop(ctx);                                       // 80029164
    nop(ctx);                                       // 80029168
    nop(ctx);                                       // 8002916C
    nop(ctx);                                       // 80029170
    nop(ctx);                                       // 80029174
PSX_LABEL(80029178):
    PSX_BLOCK(80029178, 1);
    move(ctx, V0, S1);                              // 80029178
PSX_LABEL(8002917C):
    PSX_BLOCK(8002917C, 5);
    lw<kLoadWalk>(ctx, RA, SP, 0x20);               // 8002917C
    lw<kLoadWalk>(ctx, S1, SP, 0x1C);               // 80029180
    lw<kLoadWalk>(ctx, S0, SP, 0x18);               // 80029184
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 80029188
        addiu<kLoadWalk>(ctx, SP, SP, 0x28);        // 8002918C
        PSX_JUMP_TO(t);
    }
}

namespace {

// One turn of the poll below: 800291B8-800291D0 and 80029200-80029214, two
// block ends, the budget store at 800291C4.
constexpr PsxPollLoopShape::Block kPollTurnBlocks[] = {{0x800291B8u, 4}, {0x800291C8u, 3}, {0x80029200u, 6}};
constexpr PsxPollLoopShape kPollTurn = {kPollTurnBlocks, 3, 2, 1, 0x800291C4u};

// At the head of a turn (after one: v0 = 1, v1 = -1): the turns that may run
// in bulk, by the poll's own tests. Each turn stores the budget less one and
// goes on while that is not -1 and the count is below a0; the count only
// changes when a device runs. A store of 0x2000 is watched, so a run stops
// short of it.
u32 poll_turns_allowed(CPUState* ctx) {
    const u32 slot = ctx->gpr[SP] + 0x10;
    u32 budget = 0, count = 0;
    if (!psx_peek_word(0x80073670u, &count) || (s32)count >= (s32)ctx->gpr[A0]) return 0;
    if (!psx_ram_word_store_plain(slot) || !psx_peek_word(slot, &budget)) return 0;
    u32 most = budget == 0xFFFFFFFFu ? 0xFFFFFFFFu : budget;
    const u32 to_watched = budget - 0x2000u;
    if (to_watched >= 1 && to_watched - 1 < most) most = to_watched - 1;
    return most;
}

}  // namespace

// Poll until the vertical-blank count reaches a0 (signed), at most
// a1 x 32768 times after the first test; when the budget runs out: the
// time-out message, then the kernel is told again to leave the vertical
// blank to the manager (B(5Bh)(0), C(0Ah)(3, 0)), and the poll returns.
// Turns between device deadlines run in bulk (runtime/cpu/poll_loop.h).
PSX_GAME_ALIAS_BODY(80029190, 80029190, 0x98) {
    PsxPollLoop turns;
    psx_poll_loop_begin(&turns);
    PSX_GAME_ALIAS_ENTRY(80029190);
    PSX_GAME_ALIAS_ENTRY(800291B8);
    PSX_GAME_ALIAS_ENTRY(800291C8);
    PSX_GAME_ALIAS_ENTRY(80029218);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800291D4);
        PSX_RESUME_AT(800291E4);
        PSX_RESUME_AT(800291EC);
        PSX_RESUME_AT(800291F8);
        PSX_RESUME_AT(80029200);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80029190);
        PSX_BODY_ENTRY_AT(800291B8);
        PSX_BODY_ENTRY_AT(800291C8);
        PSX_BODY_ENTRY_AT(80029218);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80029190):
    PSX_BLOCK(80029190, 10);
    addiu(ctx, SP, SP, -0x20);                      // 80029190
    sw(ctx, 0x80029194u, RA, SP, 0x18);             // 80029194
    sll(ctx, A1, A1, 15);                           // 80029198
    sw(ctx, 0x8002919Cu, A1, SP, 0x10);             // 8002919C budget
    lui(ctx, V0, 0x8007);                           // 800291A0
    lw(ctx, V0, V0, 0x3670);                        // 800291A4
    nop<kLoadWalk>(ctx);                            // 800291A8
    slt<kLoadWalk>(ctx, V0, V0, A0);                // 800291AC
    {
        const bool t = beq(ctx, V0, ZERO);          // 800291B0 reached
        nop(ctx);                                   // 800291B4
        PSX_BRANCH(t, 80029218, 0x800291B8u);
    }
PSX_LABEL(800291B8):
    if (const u32 n = psx_poll_loop_ahead(ctx, &turns, kPollTurn, poll_turns_allowed)) {
        const u32 slot = ctx->gpr[SP] + 0x10;
        u32 budget = 0;
        psx_peek_word(slot, &budget);
        psx_ram_word_store_run(slot, budget - n, n);
    }
    PSX_BLOCK(800291B8, 4);
    lw(ctx, V0, SP, 0x10);                          // 800291B8
    nop<kLoadWalk>(ctx);                            // 800291BC
    addiu<kLoadWalk>(ctx, V0, V0, -1);              // 800291C0
    sw(ctx, 0x800291C4u, V0, SP, 0x10);             // 800291C4
PSX_LABEL(800291C8):
    PSX_BLOCK(800291C8, 3);
    addiu(ctx, V1, ZERO, -1);                       // 800291C8
    {
        const bool t = bne(ctx, V0, V1);            // 800291CC
        nop(ctx);                                   // 800291D0
        PSX_BRANCH(t, 80029200, 0x800291D4u);
    }
PSX_LABEL(800291D4):
    PSX_BLOCK(800291D4, 4);
    nop(ctx);                                       // 800291D4
    lui(ctx, A0, 0x8008);                           // 800291D8
    jal(ctx, 0x800291DCu);                          // 800291DC the time-out message
    addiu(ctx, A0, A0, -0x5138);                    // 800291E0 0x8007AEC8
    PSX_CALL(0x80029228u);
PSX_LABEL(800291E4):
    PSX_BLOCK(800291E4, 2);
    jal(ctx, 0x800291E4u);                          // 800291E4 B(5Bh)(0)
    move(ctx, A0, ZERO);                            // 800291E8
    PSX_CALL(0x80029288u);
PSX_LABEL(800291EC):
    PSX_BLOCK(800291EC, 3);
    addiu(ctx, A0, ZERO, 3);                        // 800291EC
    jal(ctx, 0x800291F0u);                          // 800291F0 C(0Ah)(3, 0)
    move(ctx, A1, ZERO);                            // 800291F4
    PSX_CALL(0x80029298u);
PSX_LABEL(800291F8):
    PSX_BLOCK(800291F8, 2);
    j(ctx);                                         // 800291F8
    nop(ctx);                                       // 800291FC
    PSX_GOTO(80029218);
PSX_LABEL(80029200):
    PSX_BLOCK(80029200, 6);
    lui(ctx, V0, 0x8007);                           // 80029200
    lw(ctx, V0, V0, 0x3670);                        // 80029204
    nop<kLoadWalk>(ctx);                            // 80029208
    slt<kLoadWalk>(ctx, V0, V0, A0);                // 8002920C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80029210
        nop(ctx);                                   // 80029214
        PSX_BRANCH(t, 800291B8, 0x80029218u);
    }
PSX_LABEL(80029218):
    PSX_BLOCK(80029218, 4);
    lw(ctx, RA, SP, 0x18);                          // 80029218
    nop<kLoadWalk>(ctx);                            // 8002921C
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 80029220
        addiu(ctx, SP, SP, 0x20);                   // 80029224
        PSX_JUMP_TO(t);
    }
}

// Text output: each byte of the text at a0 (0: the default text) to the
// console character routine, sign-extended, then a flush.
PSX_GAME_ROUTINE(80029228, 0x60) {
    PSX_GAME_ENTRY(80029228) {
        PSX_RESUME_AT(80029240);
        PSX_RESUME_AT(80029248);
        PSX_RESUME_AT(80029250);
        PSX_RESUME_AT(80029260);
        PSX_RESUME_AT(8002926C);
        PSX_RESUME_DEFAULT(80029228);
    }
    PSX_BLOCK(80029228, 6);
    addiu(ctx, SP, SP, -0x18);                      // 80029228
    sw(ctx, 0x8002922Cu, S0, SP, 0x10);             // 8002922C
    sw(ctx, 0x80029230u, RA, SP, 0x14);             // 80029230
    lui(ctx, V0, 0x8008);                           // 80029234
    {
        const bool t = bne(ctx, A0, ZERO);          // 80029238 to the loop's test
        move(ctx, S0, A0);                          // 8002923C
        PSX_BRANCH(t, 80029250, 0x80029240u);
    }
PSX_LABEL(80029240):
    PSX_BLOCK(80029240, 2);
    {
        j(ctx);                                     // 80029240 to the loop's test
        addiu(ctx, S0, V0, -0x5128);                // 80029244 0x8007AED8
        PSX_GOTO(80029250);
    }
PSX_LABEL(80029248):
    PSX_BLOCK(80029248, 2);
    jal(ctx, 0x80029248u);                          // 80029248
    sra(ctx, A0, A0, 24);                           // 8002924C
    PSX_CALL(0x800280ACu);
PSX_LABEL(80029250):
    PSX_BLOCK(80029250, 4);
    lbu(ctx, V0, S0, 0);                            // 80029250
    addiu(ctx, S0, S0, 1);                          // 80029254
    {
        const bool t = bne(ctx, V0, ZERO);          // 80029258 a byte to put out
        sll(ctx, A0, V0, 24);                       // 8002925C
        PSX_BRANCH(t, 80029248, 0x80029260u);
    }
PSX_LABEL(80029260):
    PSX_BLOCK(80029260, 3);
    nop(ctx);                                       // 80029260
    jal(ctx, 0x80029264u);                          // 80029264
    nop(ctx);                                       // 80029268
    PSX_CALL(0x800281A8u);
PSX_LABEL(8002926C):
    PSX_BLOCK(8002926C, 4);
    lw(ctx, RA, SP, 0x14);                          // 8002926C
    lw(ctx, S0, SP, 0x10);                          // 80029270
    {
        const u32 t = jr(ctx, RA);                  // 80029274
        addiu(ctx, SP, SP, 0x18);                   // 80029278
        PSX_JUMP_TO(t);
    }
}

// Vertical-blank set-up: root counter 1 to count lines, the count 0, the
// eight slots empty, the handler installed for source 0; v0 = the slot
// setter.
PSX_GAME_ROUTINE(80029A38, 0x58) {
    PSX_GAME_ENTRY(80029A38) {
        PSX_RESUME_AT(80029A68);
        PSX_RESUME_AT(80029A78);
        PSX_RESUME_DEFAULT(80029A38);
    }
    PSX_BLOCK(80029A38, 12);
    addiu(ctx, SP, SP, -0x18);                      // 80029A38
    sw(ctx, 0x80029A3Cu, RA, SP, 0x10);             // 80029A3C
    lui(ctx, V0, 0x8007);                           // 80029A40
    lw(ctx, V0, V0, 0x3674);                        // 80029A44
    addiu(ctx, V1, ZERO, 0x100);                    // 80029A48
    sw(ctx, 0x80029A4Cu, V1, V0, 0);                // 80029A4C
    lui(ctx, AT, 0x8007);                           // 80029A50
    sw(ctx, 0x80029A54u, ZERO, AT, 0x3670);         // 80029A54
    lui(ctx, A0, 0x8007);                           // 80029A58
    addiu(ctx, A0, A0, 0x3650);                     // 80029A5C
    jal(ctx, 0x80029A60u);                          // 80029A60
    addiu(ctx, A1, ZERO, 8);                        // 80029A64
    PSX_CALL(0x80029B28u);
PSX_LABEL(80029A68):
    PSX_BLOCK(80029A68, 4);
    lui(ctx, A1, 0x8003);                           // 80029A68
    addiu(ctx, A1, A1, -0x6570);                    // 80029A6C 0x80029A90
    jal(ctx, 0x80029A70u);                          // 80029A70
    move(ctx, A0, ZERO);                            // 80029A74
    PSX_CALL(0x800292D8u);
PSX_LABEL(80029A78):
    PSX_BLOCK(80029A78, 6);
    lui(ctx, V0, 0x8003);                           // 80029A78
    addiu(ctx, V0, V0, -0x6504);                    // 80029A7C 0x80029AFC
    lw(ctx, RA, SP, 0x10);                          // 80029A80
    nop(ctx);                                       // 80029A84
    {
        const u32 t = jr(ctx, RA);                  // 80029A88
        addiu(ctx, SP, SP, 0x18);                   // 80029A8C
        PSX_JUMP_TO(t);
    }
}

// Vertical-blank handler: the count + 1, then every non-empty slot in order.
PSX_GAME_ROUTINE(80029A90, 0x6C) {
    PSX_GAME_ENTRY(80029A90) {
        PSX_RESUME_AT(80029AC0);
        PSX_RESUME_AT(80029AD0);
        PSX_RESUME_AT(80029AD8);
        PSX_RESUME_AT(80029AE4);
        PSX_RESUME_DEFAULT(80029A90);
    }
    PSX_BLOCK(80029A90, 12);
    addiu(ctx, SP, SP, -0x20);                      // 80029A90
    sw(ctx, 0x80029A94u, S0, SP, 0x10);             // 80029A94
    sw(ctx, 0x80029A98u, S1, SP, 0x14);             // 80029A98
    sw(ctx, 0x80029A9Cu, RA, SP, 0x18);             // 80029A9C
    lui(ctx, V1, 0x8007);                           // 80029AA0
    lw(ctx, V0, V1, 0x3670);                        // 80029AA4
    nop<kLoadWalk>(ctx);                            // 80029AA8
    addiu<kLoadWalk>(ctx, V0, V0, 1);               // 80029AAC
    sw(ctx, 0x80029AB0u, V0, V1, 0x3670);           // 80029AB0
    lui(ctx, S0, 0x8007);                           // 80029AB4
    addiu(ctx, S0, S0, 0x3650);                     // 80029AB8
    addiu(ctx, S1, S0, 0x20);                       // 80029ABC
PSX_LABEL(80029AC0):
    PSX_BLOCK(80029AC0, 4);
    lw(ctx, V0, S0, 0);                             // 80029AC0
    nop<kLoadWalk>(ctx);                            // 80029AC4
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO); // 80029AC8
        nop(ctx);                                   // 80029ACC
        PSX_BRANCH(t, 80029AD8, 0x80029AD0u);
    }
PSX_LABEL(80029AD0):
    PSX_BLOCK(80029AD0, 2);
    {
        const u32 t = jalr(ctx, 0x80029AD0u, RA, V0);// 80029AD0
        nop(ctx);                                   // 80029AD4
        PSX_CALL(t);
    }
PSX_LABEL(80029AD8):
    PSX_BLOCK(80029AD8, 3);
    addiu(ctx, S0, S0, 4);                          // 80029AD8
    {
        const bool t = bne(ctx, S0, S1);            // 80029ADC
        nop(ctx);                                   // 80029AE0
        PSX_BRANCH(t, 80029AC0, 0x80029AE4u);
    }
PSX_LABEL(80029AE4):
    PSX_BLOCK(80029AE4, 5);
    lw(ctx, RA, SP, 0x18);                          // 80029AE4
    lw<kLoadWalk>(ctx, S1, SP, 0x14);               // 80029AE8
    lw<kLoadWalk>(ctx, S0, SP, 0x10);               // 80029AEC
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 80029AF0
        addiu<kLoadWalk>(ctx, SP, SP, 0x20);        // 80029AF4
        PSX_JUMP_TO(t);
    }
}

// Slot setter: a0 = slot 0-7, a1 = routine; v0 = the previous content, stored
// over only when it differs. Another index stores nothing and gives 0 (slot
// 8 would be the count).
PSX_GAME_ROUTINE(80029AFC, 0x2C) {
    PSX_GAME_ENTRY(80029AFC) {
        PSX_RESUME_AT(80029B08);
        PSX_RESUME_AT(80029B20);
        PSX_RESUME_DEFAULT(80029AFC);
    }
    PSX_BLOCK(80029AFC, 3);
    sltiu(ctx, T0, A0, 8);                          // 80029AFC
    {
        const bool t = beq(ctx, T0, ZERO);          // 80029B00
        move(ctx, V0, ZERO);                        // 80029B04
        PSX_BRANCH_OUT(t, 0x80029B48u, 0x80029B08u);
    }
PSX_LABEL(80029B08):
    PSX_BLOCK(80029B08, 6);
    sll(ctx, V1, A0, 2);                            // 80029B08
    lui(ctx, AT, 0x8007);                           // 80029B0C
    addu(ctx, AT, AT, V1);                          // 80029B10
    lw(ctx, V0, AT, 0x3650);                        // 80029B14
    {
        const bool t = beq(ctx, V0, A1);            // 80029B18 the same routine: no store
        nop(ctx);                                   // 80029B1C
        PSX_BRANCH_OUT(t, 0x80029B48u, 0x80029B20u);
    }
PSX_LABEL(80029B20):
    PSX_BLOCK(80029B20, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80029B20
        sw(ctx, 0x80029B24u, A1, AT, 0x3650);       // 80029B24
        PSX_JUMP_TO(t);
    }
}

// Word zero-fill: a1 words from a0 up (none for 0 or below); v0 = -1.
PSX_GAME_ROUTINE(80029B28, 0x30) {
    PSX_GAME_ENTRY(80029B28) {
        PSX_RESUME_AT(80029B30);
        PSX_RESUME_AT(80029B34);
        PSX_RESUME_AT(80029B44);
        PSX_RESUME_AT(80029B48);
        PSX_RESUME_DEFAULT(80029B28);
    }
    PSX_BLOCK(80029B28, 2);
    {
        const bool t = blez(ctx, A1);               // 80029B28
        addiu(ctx, V0, A1, -1);                     // 80029B2C
        PSX_BRANCH(t, 80029B48, 0x80029B30u);
    }
PSX_LABEL(80029B30):
    PSX_BLOCK(80029B30, 1);
    addiu(ctx, V1, ZERO, -1);                       // 80029B30
PSX_LABEL(80029B34):
    PSX_BLOCK(80029B34, 4);
    sw(ctx, 0x80029B34u, ZERO, A0, 0);              // 80029B34
    addiu(ctx, V0, V0, -1);                         // 80029B38
    {
        const bool t = bne(ctx, V0, V1);            // 80029B3C
        addiu(ctx, A0, A0, 4);                      // 80029B40
        PSX_BRANCH(t, 80029B34, 0x80029B44u);
    }
PSX_LABEL(80029B44):
    PSX_BLOCK(80029B44, 1);
    nop(ctx);                                       // 80029B44
PSX_LABEL(80029B48):
    PSX_BLOCK(80029B48, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80029B48
        nop(ctx);                                   // 80029B4C
        PSX_JUMP_TO(t);
    }
}
