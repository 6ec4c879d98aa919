// What a cache of decoded blocks can get wrong, on the run loop's decoded
// blocks against the fast path word by word and the general path: words of a
// decoded block rewritten while it runs (by a DMA transfer started by a store,
// and by a store no record sees), words rewritten between two runs with no
// store at all (as a state load puts RAM back), and exceptions raised inside
// a block (in a run whose cycles are charged at its head, in a store loop's
// passes, at a jump through a register), byte loads whose charges the block
// path makes itself, and GTE register words stored raw before a run of GTE
// moves and commands. Every path must leave the same
// machine: registers, Cop0, guest time, scoreboard, GTE words,
// instruction-cache tags, executed-code records, counters and RAM.
#include <cstring>
#include <string>
#include <vector>

#include "mips_asm.h"
#include "path_runs.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/gte/gte.h"

namespace interp_test {
namespace {

using namespace mips;
enum : u32 { T4 = 12, T5 = 13, T6 = 14, T7 = 15, T8 = 24, T9 = 25 };

constexpr u32 bne(u32 rs, u32 rt, s32 off) { return i_type(0x05, rs, rt, (u32)off); }
constexpr u32 sltu(u32 rd, u32 rs, u32 rt) { return r_type(rs, rt, rd, 0, 0x2B); }
constexpr u32 lhu(u32 rt, u32 base, s32 off) { return i_type(0x25, base, rt, (u32)off); }
constexpr u32 sh(u32 rt, u32 base, s32 off) { return i_type(0x29, base, rt, (u32)off); }
constexpr u32 lbu(u32 rt, u32 base, s32 off) { return i_type(0x24, base, rt, (u32)off); }
constexpr u32 lb(u32 rt, u32 base, s32 off) { return i_type(0x20, base, rt, (u32)off); }
constexpr u32 cop2_move(u32 rs, u32 rt, u32 rd) { return 0x12u << 26 | rs << 21 | rt << 16 | rd << 11; }
constexpr u32 mfc2(u32 rt, u32 rd) { return cop2_move(0, rt, rd); }
constexpr u32 mtc2(u32 rt, u32 rd) { return cop2_move(4, rt, rd); }
constexpr u32 ctc2(u32 rt, u32 rd) { return cop2_move(6, rt, rd); }
constexpr u32 kRtps = 0x4A180001u, kNclip = 0x4A400006u;

using BlockCacheTest = PathRunTest;

// A store to this address (outside RAM, nothing there) rewrites one word of
// code on the pass that g_rewrite_pass names: through a CD-ROM DMA transfer
// (the DMA store path and the executable-range mark) or straight into RAM,
// which no store record sees.
constexpr u32 kPort = 0x1F802040u;
u32 g_port_stores = 0, g_rewrite_pass = 0, g_rewrite_at = 0, g_rewrite_word = 0;
bool g_rewrite_by_dma = false;
void port_write32(u32 a, u32 v) {
    if (a != kPort) {
        write32(a, v);
        return;
    }
    if (++g_port_stores != g_rewrite_pass) return;
    if (g_rewrite_by_dma)
        ASSERT_EQ(dma_host_cdrom_write(g_rewrite_at, &g_rewrite_word, 4, -1), 1);
    else
        poke32(g_rewrite_at, g_rewrite_word);
}

TEST_F(BlockCacheTest, CodeRewrittenWhileItsBlocksRunRunsAsItNowStands) {
    // Six passes of a loop that stores to the port, adds 1 and calls a
    // function adding 10. On the third pass the port's store rewrites the
    // word behind it (the running block's) or the callee's first word (a
    // block decoded on the passes before), by DMA or with no record.
    const u32 code = 0x80102000u, callee = code + 0x100u;
    const std::vector<u32> program = {
        addu(S0, RA, ZERO),           // 00
        addiu(V0, ZERO, 0),           // 04
        addiu(T0, ZERO, 6),           // 08
        sw(T1, T2, 0),                // 0C loop: the port
        addiu(V0, V0, 1),             // 10 rewritten (the running block)
        jal(callee),                  // 14
        nop(),                        // 18
        addiu(T0, T0, -1),            // 1C
        bne(T0, ZERO, -6),            // 20 -> 0C
        nop(),                        // 24
        jr(S0),                       // 28
        nop(),                        // 2C
    };
    const std::vector<u32> function = {addiu(V0, V0, 10), jr(RA), nop()};
    struct Case {
        const char* name;
        u32 at, word, v0;
    };
    const Case cases[] = {
        {"the word behind the store", code + 0x10u, addiu(V0, V0, 100), 2u * 11u + 4u * 110u},
        {"the callee's first word", callee, addiu(V0, V0, 1000), 2u * 11u + 4u * 1001u},
    };
    for (const Case& c : cases) {
        for (const bool dma : {true, false}) {
            for (u64 deadline : {0ull, 7ull, 3000ull}) {
                SCOPED_TRACE(testing::Message() << c.name << (dma ? ", by DMA" : ", with no record") << ", deadline "
                                                << deadline);
                const auto runs = run_all(code, deadline, [&] {
                    store_code(code, program);
                    store_code(callee, function);
                    ctx.write32 = port_write32;
                    ctx.gpr[T2] = kPort;
                    g_port_stores = 0;
                    g_rewrite_pass = 3;
                    g_rewrite_at = c.at;
                    g_rewrite_word = c.word;
                    g_rewrite_by_dma = dma;
                });
                EXPECT_EQ(g_port_stores, 6u);
                EXPECT_EQ(runs[2].m.gpr[V0], c.v0);
                EXPECT_EQ(peek32(c.at), c.word);
            }
        }
    }
}

TEST_F(BlockCacheTest, CodeRewrittenBetweenRunsWithNoStoreRunsAsItNowStands) {
    // A program run once on decoded blocks, then other words put straight
    // into RAM over it (as a state load restores RAM: no store, no record),
    // and run again: on decoded blocks the second run leaves the machine the
    // fast path word by word leaves after the same first run.
    const u32 code = 0x80103000u;
    const std::vector<u32> before = {addiu(V0, ZERO, 0), addiu(T0, ZERO, 9), addiu(V0, V0, 3), addiu(T0, T0, -1),
                                     bne(T0, ZERO, -3),  addiu(V0, V0, 1),   jr(RA),            nop()};
    const std::vector<u32> after = {addiu(V0, ZERO, 0), addiu(T0, ZERO, 4), addiu(V0, V0, 50), addiu(T0, T0, -1),
                                    bne(T0, ZERO, -3),  addu(V0, V0, T0),   jr(RA),             addiu(V0, V0, 7)};
    for (u64 deadline : {0ull, 11ull, 3000ull}) {
        SCOPED_TRACE(deadline);
        PathRun second[2];
        for (Path path : {WORDS, BLOCKS}) {
            reset_machine();
            psx_icache_reset();
            store_code(code, before);
            const PathRun first = run(BLOCKS, code, deadline);
            ASSERT_EQ(first.m.gpr[V0], 9u * 4u);
            for (size_t i = 0; i < after.size(); ++i) poke32(code + 4u * (u32)i, after[i]);
            second[path == BLOCKS] = run(path, code, deadline);
        }
        EXPECT_EQ(second[1].m.gpr[V0], 4u * 50u + 3u + 2u + 1u + 7u);
        expect_same(second[0].m, second[1].m);
    }
}

TEST_F(BlockCacheTest, ExceptionsInsideABlockLeaveTheMachineOfTheOtherPaths) {
    // Loops whose last pass faults inside a block after the earlier passes
    // ran it whole: a word or halfword load among register-only words (a run
    // whose timing is charged at its head), a word or halfword store, a jump
    // through a register at the end of a register-only run, and a store loop
    // whose base turns misaligned part-way. The vector ends the run.
    const u32 code = 0x80104000u;
    struct Case {
        const char* name;
        std::vector<u32> body;  // at 0x0C, behind the pass counter and the fault flag (t6: 1 on the last pass)
        u32 fault_at;           // the faulting word's offset
        u32 code_no;            // Cause's exception code
        u32 bad_addr;           // BadVAddr
        bool store_loop;        // the body is a store loop of its own (entered at 0x0C)
    };
    const u32 data = 0x80120000u;
    auto load_case = [&](const char* name, u32 word) {
        return Case{name,
                    {addu(T7, T2, T6), word, addiu(T5, T5, 1), addu(V0, V0, T5), addu(V0, V0, T4), bne(T0, ZERO, -8),
                     nop(), jr(RA), nop()},
                    0x10u, 4u, data + 0x81u, false};
    };
    std::vector<Case> cases = {
        load_case("a word load in a timed run", lw(T4, T7, 0x80)),
        load_case("a halfword load in a timed run", lh(T4, T7, 0x80)),
        load_case("an unsigned halfword load in a timed run", lhu(T4, T7, 0x80)),
        Case{"a word store",
             {addu(T7, T2, T6), addiu(T5, T5, 1), sw(T5, T7, 0x80), addu(V0, V0, T5), bne(T0, ZERO, -7), nop(), jr(RA),
              nop()},
             0x14u, 5u, data + 0x81u, false},
        Case{"a halfword store",
             {addu(T7, T2, T6), addiu(T5, T5, 1), sh(T5, T7, 0x80), addu(V0, V0, T5), bne(T0, ZERO, -7), nop(), jr(RA),
              nop()},
             0x14u, 5u, data + 0x81u, false},
        // The jump's target is 0x20 (0x21 on the last pass).
        Case{"a jump through a register",
             {addu(T7, T9, T6), addiu(V0, V0, 2), addiu(T5, T5, 1), jr(T7), addu(V0, V0, T5), addiu(V0, V0, 100),
              bne(T0, ZERO, -9), nop(), jr(RA), nop()},
             0x18u, 4u, code + 0x25u, false},
    };
    for (const Case& c : cases) {
        for (u64 deadline : {0ull, 5ull, 13ull, 29ull, 3000ull}) {
            SCOPED_TRACE(testing::Message() << c.name << ", deadline " << deadline);
            std::vector<u32> program = {
                addiu(T0, ZERO, 6),  // 00
                addiu(T0, T0, -1),   // 04 loop
                sltu(T6, T0, T3),    // 08 1 on the last pass
            };
            program.insert(program.end(), c.body.begin(), c.body.end());
            const auto runs = run_all(code, deadline, [&] {
                store_code(code, program);
                store_code(data + 0x80u, {0x12345678u, 0x9ABCDEF0u});
                store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
                ctx.cop0[PSX_COP0_SR] = 0x400;                 // interrupts off
                ctx.gpr[T2] = data;
                ctx.gpr[T3] = 1;
                ctx.gpr[T9] = code + 0x24u;
            });
            EXPECT_EQ(runs[2].cop0[3], code + c.fault_at) << "EPC at the faulting word";
            EXPECT_EQ(runs[2].cop0[2] & 0x7Cu, c.code_no << 2);
            EXPECT_EQ(runs[2].cop0[0], c.bad_addr);
            EXPECT_EQ(runs[2].m.gpr[T0], 0u) << "the fault on the last pass";
        }
    }
}

TEST_F(BlockCacheTest, AStoreLoopWhoseBaseTurnsMisalignedFaultsAtThatPass) {
    // sw t5, 0(t1); addiu t1, t1, 2; bne t1, t2 (never equal): the passes
    // at an aligned base store, the first one at base + 2 faults.
    const u32 code = 0x80105000u, data = 0x80121000u;
    for (u64 deadline : {0ull, 3ull, 4ull, 9ull, 3000ull}) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, {addiu(T5, ZERO, 0x55), sw(T5, T1, 0), addiu(T1, T1, 2), bne(T1, T2, -3), nop(),
                              jr(RA), nop()});
            store_code(data, {0, 0});
            store_code(0x80000080u, {jr(ZERO), nop()});  // the vector ends the run
            ctx.cop0[PSX_COP0_SR] = 0x400;
            ctx.gpr[T1] = data;
            ctx.gpr[T2] = data + 0x100u;
        });
        EXPECT_EQ(runs[2].cop0[3], code + 4u);
        EXPECT_EQ(runs[2].cop0[2] & 0x7Cu, 5u << 2) << "a store address error";
        EXPECT_EQ(runs[2].cop0[0], data + 2u);
        EXPECT_EQ(peek32(data), 0x55u);
    }
}

TEST_F(BlockCacheTest, ByteLoadsChargeAsTheOtherPathsAtEveryDeadline) {
    // Byte loads back to back (the second issued in the first's shadow) and
    // after register words, their charges committed or held in the batch as
    // the device deadline falls at every cycle of the first passes.
    const u32 code = 0x80104000u;
    const std::vector<u32> program = {
        lbu(T1, T2, 0),     // 00 loop
        lb(T3, T2, 1),      // 04 in its shadow
        addu(V0, V0, T1),   // 08
        lbu(T4, T2, 2),     // 0C
        addu(V0, V0, T3),   // 10
        addiu(T0, T0, -1),  // 14
        bne(T0, ZERO, -7),  // 18 -> 00
        addu(V0, V0, T4),   // 1C delay slot
        jr(ZERO),           // 20
        nop(),              // 24
    };
    std::vector<u64> deadlines = {400};
    for (u64 d = 0; d <= 60; ++d) deadlines.push_back(d);
    for (u64 deadline : deadlines) {
        SCOPED_TRACE(deadline);
        const auto runs = run_all(code, deadline, [&] {
            store_code(code, program);
            poke32(0x80105000u, 0x00C3A581u);
            ctx.gpr[T0] = 6;
            ctx.gpr[T2] = 0x80105000u;
        });
        EXPECT_EQ(runs[2].m.gpr[V0], 6u * (0x81u + 0xFFFFFFA5u + 0xC3u));
    }
}

TEST_F(BlockCacheTest, GteMovesFromRawRegisterWordsLeaveThemCanonical) {
    // GTE register words stored raw between two runs of the same code (upper
    // halves that the registers do not keep, stale computed registers, as a
    // context written whole leaves them): the second run's first move puts
    // every word in its canonical form on every path (its blocks decoded and
    // checked by the first run), and the moves and commands behind it keep
    // it so.
    const u32 code = 0x80104000u;
    const std::vector<u32> program = {
        mtc2(T5, 0),         // 00 loop: VXY0, the first move on raw words
        mtc2(T4, 1),         // 04 VZ0
        kRtps,               // 08
        mfc2(T6, 14),        // 0C
        ctc2(T4, 4),         // 10 RT33
        mtc2(T6, 9),         // 14 IR1
        kNclip,              // 18
        mfc2(T3, 31),        // 1C LZCR
        mfc2(T8, 28),        // 20 IRGB
        addiu(T0, T0, -1),   // 24
        bne(T0, ZERO, -11),  // 28 -> 00
        addu(V0, V0, T3),    // 2C delay slot
        jr(ZERO),            // 30
        nop(),               // 34
    };
    auto store_raw_words = [&] {
        u32* d = ctx.gte_data;
        u32* c = ctx.gte_ctrl;
        d[3] = 0x12340040u;   // VZ1
        d[7] = 0xFFFF0010u;   // OTZ
        d[10] = 0x00010F80u;  // IR2
        d[16] = 0xFFFF0100u;  // SZ0
        d[28] = d[29] = 0x7FFFu;
        d[30] = 0x0000FFFFu;  // LZCS
        d[31] = 0;            // its count (16) not stored
        c[0] = c[2] = 0x1000u;
        c[7] = 2000u;
        c[12] = 0xABCD1000u;  // L33
        c[26] = 0x0001012Cu;  // H
        c[29] = 0x00018001u;  // ZSF3
    };
    for (u64 deadline : {0ull, 7ull, 23ull, 5000ull}) {
        SCOPED_TRACE(deadline);
        std::vector<Machine> runs;
        for (Path path : {GENERAL, WORDS, BLOCKS}) {
            reset_machine();
            g_doubles = Doubles{};
            store_code(code, program);
            psx_icache_reset();
            for (int pass = 0; pass < 2; ++pass) {
                store_raw_words();
                ctx.gpr[T0] = 3;
                ctx.gpr[T4] = 0x7E000400u;
                ctx.gpr[T5] = 0x00200010u;
                const PathRun r = run(path, code, deadline);
                if (pass == 1) runs.push_back(r.m);
            }
        }
        for (size_t i = 1; i < runs.size(); ++i) {
            SCOPED_TRACE(kPathName[i]);
            expect_same(runs[0], runs[i]);
        }
        const Machine& m = runs[2];
        EXPECT_GT(m.blocks, 0u) << "the second run on decoded blocks";
        CPUState canonical{};
        std::memcpy(canonical.gte_data, m.gte, sizeof canonical.gte_data);
        std::memcpy(canonical.gte_ctrl, m.gte + 32, sizeof canonical.gte_ctrl);
        gte_cpu_canonicalize_backing(&canonical);
        EXPECT_EQ(std::memcmp(canonical.gte_data, m.gte, sizeof canonical.gte_data), 0);
        EXPECT_EQ(std::memcmp(canonical.gte_ctrl, m.gte + 32, sizeof canonical.gte_ctrl), 0);
        EXPECT_EQ(m.gte[31], 16u) << "LZCR stored";
        EXPECT_EQ(m.gte[32 + 26], 0x12Cu) << "H stored";
        EXPECT_EQ(m.gte[32 + 29], 0xFFFF8001u) << "ZSF3 stored";
    }
}

}  // namespace
}  // namespace interp_test
