// The run loop's fast path over decoded blocks against the same fast path word
// by word and against the general path: every program must leave the same
// machine behind on all three (registers, Cop0, guest time, scoreboard,
// instruction-cache tags, executed-code bitmaps, counters, RAM), where a block
// could differ from word-by-word execution: a store over the next word of the
// running block or over its delay slot, a device programmed by stores whose
// interrupt is raised and taken inside the run, and exceptions raised in delay
// slots and in straight runs.
#include <cstring>
#include <string>
#include <vector>

#include "mips_asm.h"
#include "path_runs.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/gte/gte.h"

namespace interp_test {
namespace {

using namespace mips;
enum : u32 { T4 = 12, T5 = 13, T6 = 14, T7 = 15, T8 = 24, T9 = 25 };

constexpr u32 bne(u32 rs, u32 rt, s32 off) { return i_type(0x05, rs, rt, (u32)off); }
constexpr u32 sb(u32 rt, u32 base, s32 off) { return i_type(0x28, base, rt, (u32)off); }
constexpr u32 lbu(u32 rt, u32 base, s32 off) { return i_type(0x24, base, rt, (u32)off); }
constexpr u32 lb(u32 rt, u32 base, s32 off) { return i_type(0x20, base, rt, (u32)off); }
constexpr u32 sltu(u32 rd, u32 rs, u32 rt) { return r_type(rs, rt, rd, 0, 0x2B); }
constexpr u32 andi(u32 rt, u32 rs, u32 imm) { return i_type(0x0C, rs, rt, imm); }
constexpr u32 lhu(u32 rt, u32 base, s32 off) { return i_type(0x25, base, rt, (u32)off); }
constexpr u32 xor_(u32 rd, u32 rs, u32 rt) { return r_type(rs, rt, rd, 0, 0x26); }
constexpr u32 sh(u32 rt, u32 base, s32 off) { return i_type(0x29, base, rt, (u32)off); }

// Stores to the root counters' and the interrupt controller's registers reach
// the devices (the environment's own accessor keeps RAM and I_STAT only).
void device_write32(u32 a, u32 v) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p >= 0x1F801100u && p < 0x1F801130u) {
        timers_write(p, v);
        return;
    }
    if (p == 0x1F801074u) {
        i_mask = v;
        psx_irq_refresh_cause_ip2();
        return;
    }
    write32(a, v);
}

// Loads from the root counters' registers read the counters (the time the
// load sees); everything else as the environment reads it.
u32 device_read32(u32 a) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p >= 0x1F801100u && p < 0x1F801130u) return timers_read(p);
    return read32(a);
}

using BlockPathTest = PathRunTest;

TEST_F(BlockPathTest, CompiledProgramsLeaveTheSameMachineOnAllPaths) {
    struct Case {
        const char* path;
        u32 result_at;
    };
    for (const Case& c : {Case{GUEST_PROGRAM_INTERP_CHECKSUM_EXE, 0x80181000u},
                          Case{GUEST_PROGRAM_INTERP_MIXED_EXE, 0x80181004u}}) {
        for (u64 deadline : {0ull, 41ull, 5000ull}) {
            SCOPED_TRACE(std::string(c.path) + " deadline " + std::to_string(deadline));
            std::string error;
            const u32 entry = load_psx_exe(c.path, &error);
            ASSERT_NE(entry, 0u) << error;
            const auto runs = run_all(entry, deadline, [&] {
                load_psx_exe(c.path, &error);
                ctx.gpr[4] = 2;
                ctx.gpr[5] = 999;
            });
            EXPECT_GT(runs[2].m.insns, 10000u);
            EXPECT_NE(peek32(c.result_at), 0u);
        }
    }
}

TEST_F(BlockPathTest, StoresOverTheRunningBlockRunTheNewWordsAtOnce) {
    // One block: a store over the very next word (two variants taking turns,
    // so the decoded word changes every pass), a load of it, and a store over
    // the loop branch's delay slot.
    const u32 code = 0x80100000u;
    const std::vector<u32> program = {
        addiu(V0, ZERO, 0),   // 00
        addiu(T0, ZERO, 6),   // 04
        sw(T1, T2, 0x0C),     // 08 loop: over the next word
        addiu(V0, V0, 1),     // 0C rewritten
        lw(T4, T2, 0x0C),     // 10 reads the rewritten word back
        sw(T3, T2, 0x2C),     // 14 over the delay slot
        addu(T5, T1, ZERO),   // 18 the two variants change places
        addu(T1, T6, ZERO),   // 1C
        addu(T6, T5, ZERO),   // 20
        addiu(T0, T0, -1),    // 24
        bne(T0, ZERO, -9),    // 28 -> 08
        addiu(V0, V0, 7),     // 2C delay slot, rewritten
        jr(RA),               // 30
        nop(),                // 34
    };
    for (u64 deadline : {0ull, 5ull, 1000ull}) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            ctx.gpr[T1] = addiu(V0, V0, 100);
            ctx.gpr[T6] = addiu(V0, V0, 10);
            ctx.gpr[T3] = addiu(V0, V0, 1000);
            ctx.gpr[T2] = code;
        });
        // Passes alternate +100 and +10; every delay slot adds 1000.
        EXPECT_EQ(runs[2].m.gpr[V0], 3u * 100u + 3u * 10u + 6u * 1000u);
        EXPECT_EQ(runs[2].m.gpr[T4], addiu(V0, V0, 10));
    }
}

// A store that leaves no record: RAM only, no store hooks.
void bare_write32(u32 a, u32 v) {
    if ((a & 0x1FFFFFFFu) < 0x800000u) poke32(a, v);
}

TEST_F(BlockPathTest, AStoreOverAnEarlierWordOfTheLoopsBlockRunsTheNewWordNextPass) {
    // A loop of one block whose store rewrites one of the block's words
    // before it (the loop's first word, or its second; two variants taking
    // turns), through the memory's own store and through one that no record
    // sees; the block goes on behind the store and the branch back to its
    // first word runs the new word on the next pass.
    const u32 code = 0x80101800u;
    struct Case {
        const char* name;
        s32 over;       // the rewritten word's offset
        u32 final_v0;
    };
    // The first pass adds 1 + 2; the next five passes add 100, 10, 100, 10, 100
    // in the rewritten word's place.
    const Case cases[] = {
        {"the loop's first word", 0x08, 3u + 3u * 100u + 2u * 10u + 5u * 2u},
        {"the loop's second word", 0x0C, 3u + 3u * 100u + 2u * 10u + 5u * 1u},
    };
    for (const Case& c : cases) {
        const std::vector<u32> program = {
            addiu(V0, ZERO, 0),   // 00
            addiu(T0, ZERO, 6),   // 04
            addiu(V0, V0, 1),     // 08 loop
            addiu(V0, V0, 2),     // 0C
            sw(T1, T2, c.over),   // 10 over 08 or 0C
            addu(T5, T1, ZERO),   // 14 the variants change places
            addu(T1, T6, ZERO),   // 18
            addu(T6, T5, ZERO),   // 1C
            addiu(T0, T0, -1),    // 20
            bne(T0, ZERO, -8),    // 24 -> 08
            nop(),                // 28
            jr(RA),               // 2C
            nop(),                // 30
        };
        for (void (*store)(u32, u32) : {write32, bare_write32}) {
            for (u64 deadline : {0ull, 3ull, 4ull, 5ull, 1000ull}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(deadline) +
                             (store == write32 ? " memory store" : " bare store"));
                const auto runs = run_all(code, deadline, [&] {
                    store_code(code, program);
                    ctx.write32 = store;
                    ctx.gpr[T1] = addiu(V0, V0, 100);
                    ctx.gpr[T6] = addiu(V0, V0, 10);
                    ctx.gpr[T2] = code;
                });
                EXPECT_EQ(runs[2].m.gpr[V0], c.final_v0);
            }
        }
    }
}

TEST_F(BlockPathTest, StoresOverAnotherBlockThatRanRunTheNewWordNextPass) {
    // The loop's first block runs, then a store in its second block rewrites
    // that first block's first word (two variants taking turns), through the
    // memory's own store (with its records) and through a store that no
    // record sees; the next pass runs the new word.
    const u32 code = 0x80101400u;
    const std::vector<u32> program = {
        addiu(V0, ZERO, 0),   // 00
        addiu(T0, ZERO, 6),   // 04
        addiu(V0, V0, 1),     // 08 loop: rewritten
        beq(ZERO, ZERO, 1),   // 0C -> 14 (the block ends)
        nop(),                // 10
        sw(T1, T2, 0x08),     // 14 over the word at 08
        addu(T5, T1, ZERO),   // 18 the variants change places
        addu(T1, T6, ZERO),   // 1C
        addu(T6, T5, ZERO),   // 20
        addiu(T0, T0, -1),    // 24
        bne(T0, ZERO, -9),    // 28 -> 08
        nop(),                // 2C
        jr(RA),               // 30
        nop(),                // 34
    };
    for (void (*store)(u32, u32) : {write32, bare_write32}) {
        for (u64 deadline : {0ull, 4ull, 1000ull}) {
            SCOPED_TRACE(std::to_string(deadline) + (store == write32 ? " memory store" : " bare store"));
            const auto runs = run_all(code, deadline, [&] {
                store_code(code, program);
                ctx.write32 = store;
                ctx.gpr[T1] = addiu(V0, V0, 100);
                ctx.gpr[T6] = addiu(V0, V0, 10);
                ctx.gpr[T2] = code;
            });
            // The first pass adds 1, the next five 100, 10, 100, 10, 100.
            EXPECT_EQ(runs[2].m.gpr[V0], 1u + 3u * 100u + 2u * 10u);
        }
    }
}

TEST_F(BlockPathTest, ACallsRewrittenDelaySlotRunsAndItsStoreReachesTheCallee) {
    // A loop calls a local function; a store before the call rewrites the
    // call's delay slot (two variants taking turns): a register-only word, or
    // a store over the callee's first word, which the callee then runs at once.
    const u32 code = 0x80101800u;
    const std::vector<u32> program = {
        addu(T7, RA, ZERO),         // 00
        addiu(V0, ZERO, 0),         // 04
        addiu(T0, ZERO, 6),         // 08
        sw(T1, T2, 0x14),           // 0C loop: over the call's delay slot
        jal(code + 0x40),           // 10
        addiu(V0, V0, 1000),        // 14 delay slot, rewritten
        addu(T5, T1, ZERO),         // 18 the variants change places
        addu(T1, T6, ZERO),         // 1C
        addu(T6, T5, ZERO),         // 20
        addiu(T0, T0, -1),          // 24
        bne(T0, ZERO, -8),          // 28 -> 0C
        nop(),                      // 2C
        jr(T7),                     // 30
        nop(),                      // 34
        nop(),                      // 38
        nop(),                      // 3C
        addiu(V0, V0, 1),           // 40 the callee: rewritten
        jr(RA),                     // 44
        nop(),                      // 48
    };
    for (void (*store)(u32, u32) : {write32, bare_write32}) {
        for (u64 deadline : {0ull, 6ull, 1000ull}) {
            SCOPED_TRACE(std::to_string(deadline) + (store == write32 ? " memory store" : " bare store"));
            const auto runs = run_all(code, deadline, [&] {
                store_code(code, program);
                ctx.write32 = store;
                ctx.gpr[T1] = addiu(V0, V0, 1000);
                ctx.gpr[T6] = sw(T3, T2, 0x40);
                ctx.gpr[T3] = addiu(V0, V0, 100);
                ctx.gpr[T2] = code;
            });
            // Three slots add 1000; the callee adds 1 on the first pass, then
            // 100 from the second pass on (its word is rewritten by that
            // pass's slot, before it runs).
            EXPECT_EQ(runs[2].m.gpr[V0], 3u * 1000u + 1u + 5u * 100u);
        }
    }
}

TEST_F(BlockPathTest, ACallIsAskedAgainAfterItsCalleesFirstWordChanges) {
    // A loop calls a local function from the same site; after the second
    // call a store turns the callee's first word into one the call does not
    // go on at (a reserved word), so the later calls take the dispatcher's
    // call-out. The block path keeps the call's answer between passes; it
    // must ask again once the word changed.
    const u32 code = 0x80102400u;
    const std::vector<u32> program = {
        addu(T7, RA, ZERO),   // 00
        addiu(V0, ZERO, 0),   // 04
        addiu(T0, ZERO, 4),   // 08
        jal(code + 0x40),     // 0C loop
        addiu(V0, V0, 1000),  // 10 delay slot: register-only
        sw(T1, T2, 0x40),     // 14 over the callee's first word
        addu(T1, T6, ZERO),   // 18 the next pass stores the reserved word
        addiu(T0, T0, -1),    // 1C
        bne(T0, ZERO, -6),    // 20 -> 0C
        nop(),                // 24
        jr(T7),               // 28
        nop(),                // 2C
        nop(),                // 30
        nop(),                // 34
        nop(),                // 38
        nop(),                // 3C
        addiu(V0, V0, 1),     // 40 the callee
        jr(RA),               // 44
        nop(),                // 48
    };
    constexpr u32 kReserved = r_type(0, 0, 0, 0, 0x3F);
    for (void (*store)(u32, u32) : {write32, bare_write32}) {
        for (u64 deadline : {0ull, 3ull, 1000ull}) {
            SCOPED_TRACE(std::to_string(deadline) + (store == write32 ? " memory store" : " bare store"));
            const auto runs = run_all(code, deadline, [&] {
                store_code(code, program);
                ctx.write32 = store;
                ctx.gpr[T1] = addiu(V0, V0, 1);
                ctx.gpr[T6] = kReserved;
                ctx.gpr[T2] = code;
            });
            // Every slot adds 1000; the callee runs here on the first two
            // passes only (the dispatcher's call-out runs none of it).
            EXPECT_EQ(runs[2].m.gpr[V0], 4u * 1000u + 2u);
        }
    }
}

TEST_F(BlockPathTest, ACallWhoseDelaySlotReadsTheLinkAndALoadMatchesAtEveryDeadlineAndInterrupt) {
    // A loop loads a word and calls a local function whose delay slot reads
    // the loaded register (its shadow still running) and the link. The device
    // deadline falls early, at every cycle of the first passes (on the load,
    // the call, its delay slot and the callee) and late; with the counter's
    // interrupt on, the interrupt comes at every cycle of a later pass.
    const u32 code = 0x80101C00u;
    const std::vector<u32> program = {
        lui(T1, 0x1F80),          // 00
        beq(T5, ZERO, 8),         // 04 -> 28 without the interrupt
        nop(),                    // 08
        sw(T5, T1, 0x1108),       // 0C counter 0 target
        addiu(T6, ZERO, 0x18),    // 10
        sw(T6, T1, 0x1104),       // 14 counter 0 mode: interrupt at the target, once
        addiu(T6, ZERO, 0x10),    // 18
        sw(T6, T1, 0x1074),       // 1C I_MASK: counter 0
        ori(T6, ZERO, 0x401),     // 20
        mtc0(T6, PSX_COP0_SR),    // 24 interrupts on
        addu(T7, RA, ZERO),       // 28
        addiu(V0, ZERO, 0),       // 2C
        addiu(T0, ZERO, 400),     // 30
        lw(T4, T2, 0x80),         // 34 loop
        jal(code + 0x60),         // 38
        addu(T3, T4, RA),         // 3C delay slot: the load's register and the link
        addu(V0, V0, T3),         // 40
        addiu(T0, T0, -1),        // 44
        bne(T0, ZERO, -6),        // 48 -> 34
        nop(),                    // 4C
        jr(T7),                   // 50
        nop(),                    // 54
        nop(), nop(),             // 58
        addiu(V0, V0, 1),         // 60 the callee
        lw(T6, T1, 0x1100),       // 64 counter 0 value (a device load)
        jr(RA),                   // 68
        nop(),                    // 6C
        nop(), nop(), nop(), nop(),  // 70
        0x11u,                    // 80 data
    };
    const u32 pass = 0x11u + code + 0x40u + 1u;
    struct Case {
        u32 irq_at;  // counter 0's target (0: no interrupt)
        u64 deadline;
    };
    std::vector<Case> cases = {{0, 0}, {0, 400}};
    for (u64 d = 2; d <= 40; ++d) cases.push_back({0, d});
    for (u32 t = 1500; t <= 1524; ++t) cases.push_back({t, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE("interrupt at " + std::to_string(c.irq_at) + ", deadline " + std::to_string(c.deadline));
        const auto runs = run_all(code, c.deadline, [&] {
            store_code(code, program);
            store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
            ctx.write32 = device_write32;
            g_doubles.deliver_to = 0x80000080u;
            ctx.gpr[T2] = code;
            ctx.gpr[T5] = c.irq_at;
        });
        if (c.irq_at == 0) {
            EXPECT_EQ(runs[2].m.gpr[V0], 400u * pass);
        } else {
            EXPECT_NE(runs[2].m.gpr[T0], 0u) << "the interrupt came before the loop's end";
            EXPECT_FALSE(runs[2].check_resume.empty());
        }
    }
}

TEST_F(BlockPathTest, RegisterOnlyRunsMatchAtEveryDeadlineAndShadow) {
    // Runs of register-only words reached with a load's shadow still running
    // (after two loads into one register), reached quiet, one holding a word
    // that a store of every other pass rewrites (two variants taking turns;
    // a store over one of its words makes its next pass run word by word, so the pass
    // after it meets the old decoded block and the new word), and one ending
    // in a JR. The device deadline falls early, at every cycle of a later
    // pass's long run and its neighbours (so that a run is cut by a service
    // in every place), and late.
    const u32 code = 0x80101000u;
    const std::vector<u32> program = {
        addiu(V0, ZERO, 0),   // 00
        addiu(T0, ZERO, 12),  // 04
        lw(T4, T2, 0x60),     // 08 loop
        lw(T4, T2, 0x64),     // 0C the same register again
        addu(V0, V0, T4),     // 10 a run in the load's shadow
        sra(T5, V0, 3),       // 14
        subu(V0, V0, T5),     // 18
        andi(T7, T0, 1),      // 1C
        beq(T7, ZERO, 2),     // 20 -> 2C on even counts
        nop(),                // 24
        sw(T1, T2, 0x3C),     // 28 over the word at 3C
        addu(T5, T1, ZERO),   // 2C the variants change places
        addu(T1, T6, ZERO),   // 30
        addu(T6, T5, ZERO),   // 34
        sra(T5, V0, 2),       // 38
        addiu(V0, V0, 5),     // 3C rewritten
        subu(V0, V0, T5),     // 40
        addiu(T0, T0, -1),    // 44
        bne(T0, ZERO, -17),   // 48 -> 08
        addiu(V0, V0, 1),     // 4C delay slot
        addiu(T3, V0, 9),     // 50 a run ending in a JR
        sra(T3, T3, 1),       // 54
        jr(RA),               // 58
        addu(T3, T3, V0),     // 5C the JR's delay slot
        0x11u, 0x2345u,       // 60 data
    };
    std::vector<u64> deadlines = {0, 3, 7, 19, 400};
    for (u64 d = 146; d <= 166; ++d) deadlines.push_back(d);
    for (u64 deadline : deadlines) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            ctx.gpr[T1] = addiu(V0, V0, 100);
            ctx.gpr[T6] = addiu(V0, V0, 10);
            ctx.gpr[T2] = code;
        });
        EXPECT_EQ(runs[2].m.gpr[T0], 0u);
        EXPECT_EQ(runs[2].m.gpr[T1], addiu(V0, V0, 100)) << "twelve swaps";
        EXPECT_EQ(peek32(code + 0x3Cu), addiu(V0, V0, 10)) << "the last pass's store";
    }
}

TEST_F(BlockPathTest, RunsWithWordAndHalfLoadsMatchAtEveryDeadline) {
    // Runs of register-only words with RAM word and halfword loads among
    // them: one led by a load, loads read in their shadow and at once, a load
    // right behind another, a load whose base alternates between RAM and root
    // counter 0 (as the run's first word and inside it, in turns, so that
    // the counter shows the time the load sees), a delay slot's load and,
    // last, a halfword load of a misaligned address inside a run. The runs
    // are reached with a load in flight and quiet. The device deadline falls
    // early, at every cycle of the first passes and late.
    const u32 code = 0x80103000u;
    const std::vector<u32> program = {
        lui(T1, 0x1F80),          // 00
        addiu(V0, ZERO, 0),       // 04
        addiu(T0, ZERO, 8),       // 08
        lw(T4, T3, 0),            // 0C loop: RAM or the counter, a run's first word
        addu(V0, V0, T4),         // 10 at once
        lh(T5, T2, 0xA6),         // 14 sign-extended
        addiu(T6, T5, 3),         // 18 in its shadow
        lw(T7, T9, 0),            // 1C RAM or the counter inside the run
        subu(V0, V0, T7),         // 20
        lhu(T5, T2, 0xA4),        // 24
        lw(T4, T2, 0xA0),         // 28 right behind it
        sra(T6, T6, 1),           // 2C
        addu(V0, V0, T5),         // 30
        xor_(T3, T3, T8),         // 34 the bases change places: counter and RAM
        xor_(T9, T9, T8),         // 38
        addiu(T0, T0, -1),        // 3C
        andi(T6, T0, 1),          // 40
        beq(T6, ZERO, 3),         // 44 -> 54 on even counts
        nop(),                    // 48
        bne(T0, ZERO, -17),       // 4C -> 0C with a load in flight
        lw(T4, T2, 0xA0),         // 50 delay slot: a load
        bne(T0, ZERO, -19),       // 54 -> 0C quiet
        addu(V0, V0, T6),         // 58
        addiu(T0, ZERO, 3),       // 5C
        addiu(T7, T2, 0x9E),      // 60
        addiu(T6, T4, 1),         // 64 loop: a run whose first load is not its first word
        lhu(T5, T7, 6),           // 68 misaligned on the third pass: address error
        addu(V0, V0, T5),         // 6C
        lw(T4, T2, 0xA8),         // 70 a pointer
        addu(V0, V0, T6),         // 74
        lw(T6, T4, 0),            // 78 its base in the shadow of the load before
        addu(V0, V0, T6),         // 7C
        addu(V0, V0, T6),         // 80 ends the load's shadow
        addiu(T0, T0, -1),        // 84
        addu(T7, T7, T0),         // 88
        bne(T0, ZERO, -11),       // 8C -> 64
        nop(),                    // 90
        jr(RA),                   // 94 (not reached)
        nop(), nop(),             // 98..9C
        0x00012345u,              // A0 data
        0x8001FFF0u,              // A4 halves: FFF0 (A4) and 8001 (A6)
        code + 0xA0u,             // A8
    };
    std::vector<u64> deadlines = {0, 400};
    for (u64 d = 1; d <= 70; ++d) deadlines.push_back(d);
    for (u64 deadline : deadlines) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
            ctx.read32 = device_read32;
            ctx.gpr[T2] = code;
            ctx.gpr[T3] = code + 0xA0u;
            ctx.gpr[T9] = 0x1F801100u;  // counter 0's value
            ctx.gpr[T8] = (code + 0xA0u) ^ 0x1F801100u;
        });
        EXPECT_EQ(runs[2].m.gpr[T0], 1u);
        EXPECT_EQ(runs[2].cop0[3], code + 0x68u) << "the misaligned load's exception";
        EXPECT_EQ(runs[2].cop0[0], code + 0xA7u);
    }
}

TEST_F(BlockPathTest, ByteLoadsMatchAtEveryDeadline) {
    // Signed and unsigned byte loads from RAM through its mirrors (KSEG0,
    // KSEG1, KUSEG): one into the register of the load still in flight, one
    // whose base is that register (its shadow running), one read at once
    // after it, and a byte load followed by a word load. The device deadline
    // falls at every cycle of the first two passes and late.
    const u32 code = 0x80102800u;
    const std::vector<u32> program = {
        addiu(V0, ZERO, 0),   // 00
        addiu(T0, ZERO, 5),   // 04
        lb(T4, T2, 0x61),     // 08 loop: 0x80 sign-extended
        lbu(T4, T2, 0x62),    // 0C the same register, in flight
        lbu(T5, T3, 0x63),    // 10 KSEG1 mirror
        addu(V0, V0, T4),     // 14
        lb(T7, T5, 0x1000),   // 18 base in its shadow: low RAM through KUSEG
        addu(V0, V0, T7),     // 1C read at once
        lbu(T5, T2, 0x60),    // 20
        lw(T7, T2, 0x64),     // 24 a word load behind it
        addu(V0, V0, T5),     // 28
        addu(V0, V0, T7),     // 2C
        addiu(T0, T0, -1),    // 30
        bne(T0, ZERO, -12),   // 34 -> 08
        nop(),                // 38
        jr(RA),               // 3C
        nop(),                // 40
        nop(), nop(), nop(), nop(), nop(), nop(), nop(),  // 44..5C
        0x077F8011u,          // 60 data: bytes 11 80 7F 07
        0x00000009u,          // 64
    };
    std::vector<u64> deadlines = {400};
    for (u64 d = 0; d <= 60; ++d) deadlines.push_back(d);
    for (u64 deadline : deadlines) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            ctx.gpr[T2] = code;
            ctx.gpr[T3] = code + 0x20000000u;  // the same RAM through KSEG1
        });
        EXPECT_EQ(runs[2].m.gpr[T0], 0u);
    }
}

constexpr u32 cop2_move(u32 rs, u32 rt, u32 rd) { return 0x12u << 26 | rs << 21 | rt << 16 | rd << 11; }
constexpr u32 mfc2(u32 rt, u32 rd) { return cop2_move(0, rt, rd); }
constexpr u32 cfc2(u32 rt, u32 rd) { return cop2_move(2, rt, rd); }
constexpr u32 mtc2(u32 rt, u32 rd) { return cop2_move(4, rt, rd); }
constexpr u32 ctc2(u32 rt, u32 rd) { return cop2_move(6, rt, rd); }
constexpr u32 kRtps = 0x4A180001u, kNclip = 0x4A400006u;

TEST_F(BlockPathTest, GteMovesMatchAtEveryDeadlineAndInterrupt) {
    // Moves to and from the GTE while its command still runs (the move waits
    // for it; a read's wait becomes its load latency) and after it finished,
    // data and control registers, in a timed load's shadow and not. A root
    // counter programmed by the run raises its interrupt in a device service,
    // which may fall inside a wait, and a load of its value right after a
    // read's wait shows the time. The results go to RAM; the
    // device deadline falls at every cycle of the first passes and late.
    const u32 code = 0x80104000u;
    const std::vector<u32> program = {
        lui(T7, 0x1F80),          // 00
        addiu(T0, ZERO, 900),     // 04
        sw(T0, T7, 0x1108),       // 08 counter 0 target
        addiu(T0, ZERO, 0x18),    // 0C
        sw(T0, T7, 0x1104),       // 10 counter 0 mode: interrupt at the target, once
        addiu(T0, ZERO, 0x10),    // 14
        sw(T0, T7, 0x1074),       // 18 I_MASK: counter 0
        ori(T0, ZERO, 0x401),     // 1C
        mtc0(T0, PSX_COP0_SR),    // 20 interrupts on
        addiu(T0, ZERO, 24),      // 24 passes
        lw(T4, T2, 0),            // 28 loop: a timed load
        mtc2(T5, 0),              // 2C in its shadow; the last pass's command running
        mtc2(T4, 1),              // 30
        kRtps,                    // 34
        mfc2(T6, 14),             // 38 while it runs: waits, the wait its latency
        lw(T9, T7, 0x1100),       // 3C counter 0: the time after the wait
        mfc2(T3, 9),              // 40 in the load's shadow
        ctc2(T4, 24),             // 44 the screen offset for the next pass
        addu(V0, V0, T3),         // 48
        addu(V0, V0, T6),         // 4C
        kNclip,                   // 50
        mtc2(T6, 12),             // 54 while it runs: waits
        kNclip,                   // 58
        mfc2(K1, 24),             // 5C while it runs: waits, the wait its latency (k1: the running register)
        nop(), nop(), nop(),      // 60..68 in that latency
        mfc2(T8, 24),             // 6C finished: no wait
        cfc2(T3, 24),             // 70
        sw(T6, T1, 0),            // 74
        sw(T8, T1, 4),            // 78
        sw(T3, T1, 8),            // 7C
        addiu(T1, T1, 12),        // 80
        kRtps,                    // 84 still running at the next pass's first moves
        addu(T5, T5, T9),         // 88 the next vector
        addiu(T0, T0, -1),        // 8C
        bne(T0, ZERO, -27),       // 90 -> 28
        addu(T4, T4, T3),         // 94 delay slot
        jr(ZERO),                 // 98
        nop(),                    // 9C
    };
    std::vector<u64> deadlines = {0, 2000, 100000};
    for (u64 d = 1; d <= 90; ++d) deadlines.push_back(d);
    for (u64 deadline : deadlines) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
            poke32(0x80105000u, 0x00000040u);            // the first load's data
            ctx.read32 = device_read32;
            ctx.write32 = device_write32;
            g_doubles.deliver_to = 0x80000080u;
            ctx.gpr[T1] = 0x80106000u;  // results
            ctx.gpr[T2] = 0x80105000u;
            ctx.gpr[T5] = 0x00200010u;
            gte_write_ctrl(&ctx, 0, 0x1000u);  // rotation: the unit matrix
            gte_write_ctrl(&ctx, 2, 0x1000u);
            gte_write_ctrl(&ctx, 4, 0x1000u);
            gte_write_ctrl(&ctx, 7, 2000u);  // translation z
            gte_write_ctrl(&ctx, 26, 300u);  // projection distance
        });
        EXPECT_NE(peek32(0x80106000u), 0u) << "a projected vertex";
        EXPECT_FALSE(runs[2].check_resume.empty()) << "the counter's interrupt";
    }
}

TEST_F(BlockPathTest, ByteStoreOverTheNextWordChangesItsImmediate) {
    // A byte store rewrites the low byte of the next word's immediate; a byte
    // load reads it back; the loop count decides how often.
    const u32 code = 0x80100400u;
    const std::vector<u32> program = {
        addiu(V0, ZERO, 0),   // 00
        addiu(T0, ZERO, 5),   // 04
        addiu(T1, ZERO, 1),   // 08
        sb(T1, T2, 0x10),     // 0C loop: low byte of the word at 10
        addiu(V0, V0, 0x7F),  // 10 runs as addiu v0, v0, t1
        lbu(T3, T2, 0x10),    // 14
        addiu(T1, T1, 2),     // 18
        addiu(T0, T0, -1),    // 1C
        bne(T0, ZERO, -6),    // 20 -> 0C
        sltu(T4, T3, T1),     // 24 delay slot
        jr(RA),               // 28
        nop(),                // 2C
    };
    for (u64 deadline : {0ull, 3ull, 700ull}) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            ctx.gpr[T2] = code;
        });
        EXPECT_EQ(runs[2].m.gpr[V0], 1u + 3u + 5u + 7u + 9u);
        EXPECT_EQ(runs[2].m.gpr[T3], 9u);
    }
}

TEST_F(BlockPathTest, InterruptOfACounterProgrammedByTheRunIsTakenAtTheSameInstruction) {
    // The code itself programs root counter 0 (target, then mode) and the
    // interrupt mask with stores, enables interrupts with an MTC0 inside the
    // block, and loops; the counter's interrupt is raised by a device service
    // inside the run and taken at the same transfer on every path.
    const u32 code = 0x80100800u;
    const std::vector<u32> program = {
        lui(T7, 0x1F80),          // 00
        addiu(T0, ZERO, 1500),    // 04
        sw(T0, T7, 0x1108),       // 08 counter 0 target
        addiu(T0, ZERO, 0x18),    // 0C
        sw(T0, T7, 0x1104),       // 10 counter 0 mode: interrupt at the target, once
        addiu(T0, ZERO, 0x10),    // 14
        sw(T0, T7, 0x1074),       // 18 I_MASK: counter 0
        ori(T0, ZERO, 0x401),     // 1C
        mtc0(T0, PSX_COP0_SR),    // 20 interrupts on
        addiu(T1, ZERO, 0),       // 24
        addiu(T2, ZERO, 4000),    // 28
        addiu(T1, T1, 1),         // 2C loop
        lw(T3, T7, 0x1100),       // 30 counter 0 value (a device load)
        bne(T1, T2, -3),          // 34 -> 2C
        addu(T4, T4, T3),         // 38 delay slot
        jr(ZERO),                 // 3C
        nop(),                    // 40
    };
    for (u64 deadline : {0ull, 17ull, 3000ull}) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
            ctx.write32 = device_write32;
            g_doubles.deliver_to = 0x80000080u;
        });
        EXPECT_GE(runs[2].m.gpr[T1], 100u) << "the loop ran before the interrupt";
        EXPECT_LT(runs[2].m.gpr[T1], 4000u) << "the interrupt came before the loop's end";
        EXPECT_FALSE(runs[2].check_resume.empty());
    }
}

TEST_F(BlockPathTest, BlocksRunningOnThroughAJumpMatchAtEveryDeadlineAndPump) {
    // A clearing loop whose store block ends in an unconditional branch back
    // to the loop test (the block runs on at the test through its link, a
    // register-only delay slot and the test's words joining one quiet run),
    // long enough for the interrupt pump to fall due at every word of the
    // loop in turn (the entry, one to four words into the program, sets the
    // phase). The device deadline falls early, at every cycle of the first
    // passes and late.
    const u32 code = 0x80102000u;
    constexpr u32 kWords = 1000;
    const std::vector<u32> program = {
        nop(), nop(), nop(), nop(),           // 00..0C: entries at the program's phase
        addiu(V0, ZERO, 0),                   // 10
        addiu(T1, T0, 4 * kWords),            // 14 the end
        beq(T0, T1, 4),                       // 18 loop: -> 2C
        nop(),                                // 1C
        sw(T3, T0, 0),                        // 20
        beq(ZERO, ZERO, -4),                  // 24 -> 18
        addiu(T0, T0, 4),                     // 28 delay slot
        addu(V0, V0, T0),                     // 2C
        jr(RA),                               // 30
        nop(),                                // 34
    };
    std::vector<u64> deadlines = {0, 400, 100000};
    for (u64 d = 1; d <= 24; ++d) deadlines.push_back(d);
    for (u32 phase = 0; phase < 4; ++phase) {
        for (u64 deadline : deadlines) {
            SCOPED_TRACE(std::to_string(phase) + " " + std::to_string(deadline));
            const auto runs = run_all(code + 4u * phase, deadline, [&] {
                store_code(code, program);
                ctx.gpr[T0] = 0x80110000u;
                ctx.gpr[T3] = 0x5A5A0000u + phase;
            });
            EXPECT_EQ(runs[2].m.gpr[V0], 0x80110000u + 4u * kWords);
            EXPECT_EQ(peek32(0x80110000u + 4u * (kWords - 1)), 0x5A5A0000u + phase);
            EXPECT_GE(runs[2].check_resume.size(), 2u) << "pumps on the way";
        }
    }
}

TEST_F(BlockPathTest, AJumpsTargetWordsRewrittenRunTheNewWordsAtOnce) {
    // A block that runs on through a J: a load (its shadow reaching the
    // delay slot), then a store over a word of the jump's target (two
    // variants taking turns, so the block's target part changes every pass,
    // after the block was checked), through the memory's own store and
    // through one that no record sees. The device deadline falls early, at
    // every cycle of the first pass and late.
    const u32 code = 0x80103000u;
    const std::vector<u32> program = {
        addiu(V0, ZERO, 0),    // 00
        addiu(T0, ZERO, 9),    // 04
        lw(T4, T2, 0x80),      // 08 loop
        sw(T1, T2, 0x44),      // 0C over the word at 44
        addu(V0, V0, T4),      // 10
        j(code + 0x40u),       // 14 -> 40
        addiu(T5, V0, 3),      // 18 delay slot
        addiu(V0, V0, 1000),   // 1C never runs
        nop(), nop(), nop(), nop(), nop(), nop(), nop(), nop(),  // 20..3C
        sra(T5, T5, 1),        // 40
        addiu(V0, V0, 5),      // 44 rewritten
        addu(V0, V0, T5),      // 48
        addu(T5, T1, ZERO),    // 4C the variants change places
        addu(T1, T6, ZERO),    // 50
        addu(T6, T5, ZERO),    // 54
        addiu(T0, T0, -1),     // 58
        bne(T0, ZERO, -22),    // 5C -> 08
        addu(V0, V0, T0),      // 60 delay slot
        jr(RA),                // 64
        nop(),                 // 68
        nop(), nop(), nop(), nop(), nop(),  // 6C..7C
        0x31u,                 // 80 data
    };
    std::vector<u64> deadlines = {0, 2000};
    for (u64 d = 1; d <= 30; ++d) deadlines.push_back(d);
    for (void (*store)(u32, u32) : {write32, bare_write32}) {
        for (u64 deadline : deadlines) {
            SCOPED_TRACE(std::to_string(deadline) + (store == write32 ? " memory store" : " bare store"));
            const auto runs = run_all(code, deadline, [&] {
                store_code(code, program);
                ctx.write32 = store;
                ctx.gpr[T1] = addiu(V0, V0, 100);
                ctx.gpr[T6] = addiu(V0, V0, 10);
                ctx.gpr[T2] = code;
            });
            EXPECT_EQ(runs[2].m.gpr[T1], addiu(V0, V0, 10)) << "nine swaps";
            EXPECT_EQ(peek32(code + 0x44u), addiu(V0, V0, 100)) << "the last pass's store";
            EXPECT_EQ(runs[2].m.gpr[T0], 0u);
        }
    }
}

TEST_F(BlockPathTest, LoopsRunningOnThroughAConditionalBranchMatchAtEveryDeadlineAndPump) {
    // Loops whose first block runs on through a conditional branch into the
    // words behind its delay slot, up to a branch back to the block's first
    // word: the side branch taken only at the end (a store read back behind
    // it, long enough for the interrupt pump to fall due at every word in
    // turn), taken every fourth pass while the back branch also falls through
    // at the end, and a store in the side branch's delay slot over a word of
    // the second part (two variants taking turns, through the memory's own
    // store and through one that no record sees). The entry (one to four words into the
    // program) sets the pump's phase; the device deadline falls early, at
    // every cycle of the first passes and late.
    enum : u32 { kData = 0x80u };
    struct Case {
        const char* name;
        std::vector<u32> program;
        u32 count;       // the loop counter's start
        u32 final_t0;    // its value at the end
        u32 phases;      // entries tried (the pump's phase)
        bool bare;       // also with the store that no record sees
    };
    const std::vector<u32> entries = {nop(), nop(), nop(), nop()};  // 00..0C
    auto with_entries = [&](std::vector<u32> body) {
        std::vector<u32> p = entries;
        p.insert(p.end(), body.begin(), body.end());
        return p;
    };
    const Case cases[] = {
        {"exit taken at the end",
         with_entries({
             addiu(V0, ZERO, 0),    // 10
             addu(T0, T7, ZERO),    // 14 the count
             sw(T3, T2, 0),         // 18 loop
             addiu(T2, T2, 4),      // 1C
             beq(T0, ZERO, 6),      // 20 -> 3C at the end
             addiu(T0, T0, -1),     // 24 delay slot
             lw(T4, T2, -4),        // 28 behind the slot: the word just stored
             nop(),                 // 2C
             addu(V0, V0, T4),      // 30
             bgez(T0, -8),          // 34 -> 18
             addiu(T3, T3, 1),      // 38 delay slot
             jr(RA),                // 3C
             addu(V0, V0, T0),      // 40
         }),
         700, 0xFFFFFFFFu, 4, false},
        {"exit taken every fourth pass",
         with_entries({
             addiu(V0, ZERO, 0),    // 10
             addu(T0, T7, ZERO),    // 14
             andi(T6, T0, 3),       // 18 loop
             addiu(T0, T0, -1),     // 1C
             beq(T6, ZERO, 5),      // 20 -> 38 every fourth pass
             addu(V0, V0, T0),      // 24 delay slot
             lw(T4, T2, kData - 0x10),  // 28
             addu(V0, V0, T4),      // 2C
             bne(T0, ZERO, -7),     // 30 -> 18, falls through at the end
             addu(V0, V0, V0),      // 34 delay slot
             xor_(V0, V0, T0),      // 38
             bne(T0, ZERO, -10),    // 3C -> 18
             nop(),                 // 40
             jr(RA),                // 44
             nop(),                 // 48
         }),
         301, 0, 1, false},
        {"a store over the second part",
         with_entries({
             addiu(V0, ZERO, 0),    // 10
             addu(T0, T7, ZERO),    // 14
             addu(T5, T1, ZERO),    // 18 loop: the variants change places
             addiu(T0, T0, -1),     // 1C
             beq(T0, ZERO, 8),      // 20 -> 44 at the end
             sw(T1, T2, 0x30 - 0x10),  // 24 delay slot: over the word at 30
             addu(T1, T6, ZERO),    // 28
             addu(T6, T5, ZERO),    // 2C
             addiu(V0, V0, 5),      // 30 rewritten
             bgez(T0, -8),          // 34 -> 18
             nop(),                 // 38
             nop(), nop(),          // 3C..40
             jr(RA),                // 44
             addu(V0, V0, T0),      // 48
         }),
         9, 0, 1, true},
    };
    const u32 code = 0x80104000u;
    std::vector<u64> deadlines = {0, 400, 100000};
    for (u64 d = 1; d <= 30; ++d) deadlines.push_back(d);
    for (const Case& c : cases) {
        for (void (*store)(u32, u32) : {write32, bare_write32}) {
            if (store == bare_write32 && !c.bare) continue;
            for (u32 phase = 0; phase < c.phases; ++phase) {
                for (u64 deadline : deadlines) {
                    SCOPED_TRACE(std::string(c.name) + (store == write32 ? " memory store " : " bare store ") +
                                 std::to_string(phase) + " " + std::to_string(deadline));
                    std::vector<u32> program = c.program;
                    program.resize(kData / 4 + 1, 0);
                    program[kData / 4] = 0x123u;
                    const auto runs = run_all(code + 4u * phase, deadline, [&] {
                        store_code(code, program);
                        ctx.write32 = store;
                        ctx.gpr[T7] = c.count;
                        ctx.gpr[T2] = c.name == cases[0].name ? 0x80110000u : code + 0x10u;
                        ctx.gpr[T3] = 0x5A5A0000u + phase;
                        ctx.gpr[T1] = addiu(V0, V0, 100);
                        ctx.gpr[T6] = addiu(V0, V0, 10);
                    });
                    EXPECT_EQ(runs[2].m.gpr[T0], c.final_t0);
                    if (c.count > 500) {
                        EXPECT_GE(runs[2].check_resume.size(), 2u) << "pumps on the way";
                    }
                }
            }
        }
    }
}

TEST_F(BlockPathTest, AnErrorInTheDelaySlotOfABlocksJumpMatches) {
    // A block that runs on through an unconditional branch whose delay slot
    // loads from an address that turns misaligned on the last pass (the
    // block ran on earlier passes): the error is recorded and the branch
    // target still runs, as on the other paths.
    const u32 code = 0x80100E00u;
    const std::vector<u32> program = {
        addiu(V0, ZERO, 0),    // 00
        addiu(T0, ZERO, 5),    // 04
        addiu(T0, T0, -1),     // 08 loop
        sltu(T6, T0, T3),      // 0C 1 on the last pass
        addu(T7, T2, T6),      // 10
        beq(ZERO, ZERO, 2),    // 14 -> 20
        lw(T4, T7, 0x80),      // 18 delay slot: misaligned on the last pass
        addiu(V0, V0, 1000),   // 1C never runs
        addu(V0, V0, T4),      // 20
        bne(T0, ZERO, -8),     // 24 -> 08
        nop(),                 // 28
        jr(RA),                // 2C
        nop(),                 // 30
    };
    for (u64 deadline : {0ull, 9ull, 23ull, 2000ull}) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            store_code(code + 0x80u, {0x17u});
            store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
            ctx.cop0[PSX_COP0_SR] = 0x400;  // interrupts off
            ctx.gpr[T2] = code;
            ctx.gpr[T3] = 1;
        });
        EXPECT_EQ(runs[2].m.gpr[V0], 5u * 0x17u);
        EXPECT_EQ(runs[2].cop0[3], code + 0x18u) << "EPC at the delay slot's load";
        EXPECT_EQ(runs[2].cop0[0], code + 0x81u);
    }
}

TEST_F(BlockPathTest, ExceptionsInDelaySlotsAndStraightRunsMatch) {
    // A taken branch whose delay slot loads from a misaligned address (the
    // error is recorded, the branch target still runs), one whose delay slot
    // stores to a misaligned address, and then a misaligned load in a
    // straight run, which leaves for the exception vector.
    const u32 code = 0x80100C00u;
    const std::vector<u32> program = {
        lui(T0, 0x8012),       // 00
        addiu(T1, ZERO, 3),    // 04
        addiu(V0, ZERO, 0),    // 08
        beq(ZERO, ZERO, 2),    // 0C -> 18
        lw(T2, T0, 2),         // 10 delay slot: misaligned load
        addiu(V0, V0, 100),    // 14 skipped
        addiu(V0, V0, 1),      // 18
        addiu(T1, T1, -1),     // 1C
        bne(T1, ZERO, -3),     // 20 -> 18
        sw(T1, T0, 1),         // 24 delay slot: misaligned store
        lw(T3, T0, 6),         // 28 straight: misaligned load, to the vector
        addiu(V0, V0, 50),     // 2C never runs
        jr(RA),                // 30
        nop(),                 // 34
    };
    for (u64 deadline : {0ull, 9ull, 2000ull}) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
            ctx.cop0[PSX_COP0_SR] = 0x400;  // interrupts off
        });
        EXPECT_EQ(runs[2].m.gpr[V0], 3u);
        EXPECT_EQ(runs[2].cop0[0], 0x80120006u) << "BadVAddr of the last error";
        EXPECT_EQ(runs[2].cop0[3], code + 0x28u) << "EPC at the straight load";
        EXPECT_EQ(runs[2].cop0[2] & 0x7Cu, 4u << 2) << "a load address error";
    }
}

TEST_F(BlockPathTest, AReservedWordInABranchDelaySlotCountsAlikeOnAllPaths) {
    // addiu, addiu, beq (taken or not) with a reserved word in its delay
    // slot: the reserved-instruction exception at the word is raised with
    // the same registers, time, EPC and Cause, and the slot is counted as an
    // instruction run on every path, as every delay slot is (the count is
    // the interrupt pump's clock).
    const u32 code = 0x80100F00u;
    for (const bool taken : {true, false}) {
        for (u64 deadline : {0ull, 3ull, 2000ull}) {
            SCOPED_TRACE(testing::Message() << (taken ? "taken" : "not taken") << ", deadline " << deadline);
            const auto runs = run_all(code, deadline, [&] {
                store_code(code, {addiu(T0, ZERO, 1), addiu(T1, ZERO, taken ? 1 : 2), beq(T0, T1, 2), 0xFC000000u,
                                  addiu(V0, ZERO, 7), jr(RA), nop()});
                store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
                ctx.cop0[PSX_COP0_SR] = 0x400;  // interrupts off
            });
            EXPECT_EQ(runs[0].cop0[3], code + 12u) << "EPC at the reserved word";
            EXPECT_EQ(runs[0].cop0[2] & 0x7Cu, 10u << 2) << "a reserved instruction";
            EXPECT_EQ(runs[0].m.insns, 6u) << "addiu, addiu, beq, the reserved word, the vector's jr and its slot";
            EXPECT_EQ(runs[0].m.gpr[V0], 0u);
        }
    }
}

// RAM stores that pull the device deadline in to the next cycle at one
// address (as a store hook that programs a device would), and ones that arm
// root counter 0 there: its interrupt falls due g_arm_after cycles on.
u32 g_pull_at = 0, g_arm_after = 0;
void pulling_write32(u32 a, u32 v) {
    write32(a, v);
    if (a == g_pull_at) psx_next_service_cycle = psx_cycle_count + 1;
}
void arming_write32(u32 a, u32 v) {
    write32(a, v);
    if (a == g_pull_at) {
        timers_write(0x1F801108u, g_arm_after);  // target
        timers_write(0x1F801104u, 0x18u);        // interrupt at the target, once
        psx_devices_recompute_deadline();
    }
}

TEST_F(BlockPathTest, StoreLoopsMatchAtEveryDeadlineAndPump) {
    // Loops of one block made of a store and register-only words that step
    // the store's base and branch back while it differs from an end: the
    // start-up clear loop's shape (the test at the top, a jump back through
    // the block's link), a test at the bottom with the step in the delay
    // slot, halfwords stepping down with the base as the value, bytes at an
    // odd offset, stores over words of a block that ran, stores that pull the
    // device deadline in, stores to the root counters (outside RAM) and a
    // store over the loop's own delay slot (a NOP, rewritten to count the
    // passes behind it). The long loops let the interrupt pump fall due
    // inside them; the entry (one of the first five words) sets its phase; the device deadline falls early, at every cycle of the first
    // passes and late.
    enum : u32 { kData = 0x80110000u };
    const u32 code = 0x80105000u;
    struct Case {
        const char* name;
        std::vector<u32> body;  // from 0x10
        u32 base, value, end;   // t2 (the first address), t3, t1 (when the body does not set it)
        void (*store)(u32, u32);
        u32 phases;
        u32 final_t0;
        u32 check_at, check_value;  // a word the loop stored
    };
    const std::vector<u32> entries = {nop(), nop(), nop(), nop(), nop()};  // 00..10
    const u32 words = 1100;
    const Case cases[] = {
        {"clear loop",
         {
             addu(T0, T2, ZERO),            // 10
             addiu(T1, T2, 4 * words),      // 14
             beq(T0, T1, 4),                // 18 loop -> 2C
             nop(),                         // 1C
             sw(T3, T0, 0),                 // 20
             beq(ZERO, ZERO, -4),           // 24 -> 18
             addiu(T0, T0, 4),              // 28
             jr(RA),                        // 2C
             addu(V0, T0, ZERO),            // 30
         },
         kData, 0x5A5A1234u, 0, write32, 5, kData + 4 * words, kData + 4 * (words - 1), 0x5A5A1234u},
        {"test at the bottom, step in the delay slot",
         {
             addu(T0, T2, ZERO),            // 10
             addiu(T1, T2, 4 * (words - 1)),  // 14
             sw(T3, T0, 0),                 // 18 loop
             bne(T0, T1, -2),               // 1C -> 18
             addiu(T0, T0, 4),              // 20
             jr(RA),                        // 24
             nop(),                         // 28
         },
         kData, 0x77u, 0, write32, 1, kData + 4 * words, kData, 0x77u},
        {"halfwords down, the base stored",
         {
             addiu(T0, T2, 2 * 300),        // 10
             addu(T1, T2, ZERO),            // 14
             sh(T0, T0, 0),                 // 18 loop
             addiu(T0, T0, -2),             // 1C
             bne(T0, T1, -3),               // 20 -> 18
             nop(),                         // 24
             jr(RA),                        // 28
             nop(),                         // 2C
         },
         kData, 0, 0, write32, 1, kData, kData + 2 * 298, ((kData + 2 * 298) & 0xFFFFu) | ((kData + 2 * 299) << 16)},
        {"bytes at an odd offset",
         {
             addu(T0, T2, ZERO),            // 10
             addiu(T1, T2, 3 * 200),        // 14
             sb(T3, T0, 1),                 // 18 loop
             addiu(T0, T0, 3),              // 1C
             bne(T0, T1, -3),               // 20 -> 18
             nop(),                         // 24
             jr(RA),                        // 28
             nop(),                         // 2C
         },
         kData, 0xC3u, 0, write32, 1, kData + 3 * 200, kData, 0xC300u},
        {"over a block that ran",
         {
             addu(T0, T2, ZERO),            // 10
             addiu(T1, T2, 16),             // 14
             beq(T0, T1, 4),                // 18 loop -> 2C
             nop(),                         // 1C
             sw(T3, T0, 0),                 // 20 over the entry's words
             beq(ZERO, ZERO, -4),           // 24 -> 18
             addiu(T0, T0, 4),              // 28
             jr(RA),                        // 2C
             addu(V0, T0, ZERO),            // 30
         },
         code, nop(), 0, write32, 1, code + 16, code + 12, nop()},
        {"a deadline pulled in",
         {
             addu(T0, T2, ZERO),            // 10
             addiu(T1, T2, 4 * 40),         // 14
             beq(T0, T1, 4),                // 18 loop -> 2C
             nop(),                         // 1C
             sw(T3, T0, 0),                 // 20
             beq(ZERO, ZERO, -4),           // 24 -> 18
             addiu(T0, T0, 4),              // 28
             jr(RA),                        // 2C
             addu(V0, T0, ZERO),            // 30
         },
         kData, 0x31u, 0, pulling_write32, 1, kData + 4 * 40, kData + 4 * 39, 0x31u},
        {"the root counters",
         {
             addu(T0, T2, ZERO),            // 10
             addiu(T1, T2, 0x30),           // 14
             sw(T3, T0, 0),                 // 18 loop: a counter's value
             addiu(T0, T0, 0x10),           // 1C
             bne(T0, T1, -3),               // 20 -> 18
             nop(),                         // 24
             jr(RA),                        // 28
             nop(),                         // 2C
         },
         0x1F801100u, 0x40u, 0, device_write32, 1, 0x1F801130u, 0, 0},
        {"over its own delay slot",
         {
             addiu(V0, ZERO, 0),            // 14
             addu(T0, T2, ZERO),            // 18
             beq(T0, T1, 4),                // 1C loop -> 30
             nop(),                         // 20 rewritten on the fourth pass
             sw(T3, T0, 0),                 // 24
             beq(ZERO, ZERO, -4),           // 28 -> 1C
             addiu(T0, T0, 0x1000),         // 2C
             jr(RA),                        // 30
             nop(),                         // 34
         },
         code + 0x20u - 0x3000u, addiu(V0, V0, 1), code + 0x20u + 0x11000u, write32, 1, code + 0x20u + 0x11000u,
         code + 0x20u, addiu(V0, V0, 1)},
    };
    std::vector<u64> deadlines = {0, 400, 100000};
    for (u64 d = 1; d <= 30; ++d) deadlines.push_back(d);
    for (const Case& c : cases) {
        for (u32 phase = 0; phase < c.phases; ++phase) {
            for (u64 deadline : deadlines) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(phase) + " " + std::to_string(deadline));
                std::vector<u32> program = entries;
                program.insert(program.end(), c.body.begin(), c.body.end());
                g_pull_at = kData + 4 * 17;
                const auto runs = run_all(code + 4u * phase, deadline, [&] {
                    store_code(code, program);
                    ctx.write32 = c.store;
                    ctx.gpr[T2] = c.base;
                    ctx.gpr[T3] = c.value;
                    ctx.gpr[T1] = c.end;
                });
                EXPECT_EQ(runs[2].m.gpr[T0], c.final_t0);
                if (c.check_at != 0) {
                    EXPECT_EQ(peek32(c.check_at), c.check_value);
                }
                if (c.phases > 1) {
                    EXPECT_GE(runs[2].check_resume.size(), 1u) << "pumps on the way";
                }
                if (c.end != 0) {
                    EXPECT_EQ(runs[2].m.gpr[V0], 17u) << "the rewritten slot ran on the later passes";
                }
            }
        }
    }
}

TEST_F(BlockPathTest, AStoreLoopsCounterInterruptIsTakenAtTheSamePump) {
    // The start-up clear loop whose store at one address arms root counter 0
    // (its interrupt a few cycles on) or pulls the device deadline in, at
    // each pass around the interrupt pump's first check and a few distances,
    // entered at one of the first five words (the pump's phase): the service
    // that raises the interrupt, and so the pump that takes it (that check, or
    // the one at the run's end), fall at the same place on every path.
    enum : u32 { kData = 0x80110000u };
    const u32 code = 0x80105000u;
    const std::vector<u32> program = {
        nop(), nop(), nop(), nop(),    // 00..0C
        addu(T0, T2, ZERO),            // 10
        addiu(T1, T2, 4 * 1200),       // 14
        beq(T0, T1, 4),                // 18 loop -> 2C
        nop(),                         // 1C
        sw(T3, T0, 0),                 // 20
        beq(ZERO, ZERO, -4),           // 24 -> 18
        addiu(T0, T0, 4),              // 28
        jr(RA),                        // 2C
        nop(),                         // 30
    };
    for (void (*store)(u32, u32) : {arming_write32, pulling_write32}) {
        for (u32 phase = 0; phase < 5; ++phase) {
            for (u32 pass = 810; pass < 822; ++pass) {
                for (u32 after = 1; after <= 10; ++after) {
                    if (store == pulling_write32 && after > 1) continue;
                    SCOPED_TRACE(std::string(store == arming_write32 ? "arming" : "pulling") + " phase " +
                                 std::to_string(phase) + " pass " + std::to_string(pass) + " after " +
                                 std::to_string(after));
                    g_pull_at = kData + 4 * pass;
                    g_arm_after = after;
                    const auto runs = run_all(code + 4u * phase, 100000, [&] {
                        store_code(code, program);
                        store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
                        ctx.write32 = store;
                        ctx.gpr[T2] = kData;
                        ctx.gpr[T3] = 0x99u;
                        ctx.cop0[PSX_COP0_SR] = 0x401;  // interrupts on
                        i_mask = 0x10u;                 // counter 0
                        psx_irq_refresh_cause_ip2();
                        g_doubles.deliver_to = 0x80000080u;
                    });
                    if (store == arming_write32) {
                        EXPECT_NE(runs[2].cop0[1], 0x401u) << "the interrupt was taken";
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace interp_test
