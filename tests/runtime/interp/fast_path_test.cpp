// The run loop's fast path against its general path: the same guest programs
// must leave the same machine behind (registers, guest time, load-shadow
// scoreboard, instruction-cache tags, executed-code bitmaps, counters), and
// code rewritten between two runs must be executed as it now stands.
#include <cstring>
#include <vector>

#include "interp_env.h"
#include "machine_snapshot.h"
#include "mips_asm.h"
#include "runtime/dispatch/code_sites.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/cpu/icache.h"
#include "runtime/services/interp_services.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/gte/gte.h"
#include "runtime/irq/dma.h"

namespace interp_test {
namespace {

using namespace mips;

constexpr u32 bne(u32 rs, u32 rt, s32 off) { return i_type(0x05, rs, rt, (u32)off); }
constexpr u32 mflo(u32 rd) { return r_type(0, 0, rd, 0, 0x12); }

class FastPathTest : public InterpTest {
protected:
    void TearDown() override { g_psx_draw_distance_clamp_live = 0; }

    // Runs the program from entry to its return (r31 = 0) on one path; the
    // device deadline is put at the given distance so that services and
    // batched charges happen along the way.
    Machine run(bool general, u32 entry, u32 a0, u32 a1, u64 deadline) {
        psx_icache_reset();
        g_psx_draw_distance_clamp_live = general ? 1 : 0;
        psx_next_service_cycle = psx_cycle_count + deadline;
        const u64 insns0 = g_dirty_ram_insns_run, blocks0 = g_dirty_ram_blocks_run;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[31] = 0;
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.pc = entry;
        psx_scheduler_run(&ctx);
        g_psx_draw_distance_clamp_live = 0;
        return snapshot(ctx, insns0, blocks0);
    }
};

TEST_F(FastPathTest, CompiledProgramLeavesTheSameMachineOnBothPaths) {
    for (u64 deadline : {0ull, 37ull, 5000ull}) {
        Machine m[2];
        for (int general = 0; general < 2; ++general) {
            reset_machine();
            std::string error;
            const u32 entry = load_psx_exe(GUEST_PROGRAM_INTERP_CHECKSUM_EXE, &error);
            ASSERT_NE(entry, 0u) << error;
            m[general] = run(general, entry, 2, 777, deadline);
        }
        SCOPED_TRACE(deadline);
        EXPECT_GT(m[0].insns, 10000u);
        EXPECT_NE(peek32(0x80181000), 0u);
        expect_same(m[0], m[1]);
    }
}

TEST_F(FastPathTest, CallsPagesAndGteProgramLeavesTheSameMachineOnBothPaths) {
    // Many small calls (one recursive), loads and stores of every width across
    // 24 pages, and a GTE loop with moves to and from the coprocessor.
    for (u64 deadline : {0ull, 53ull, 5000ull}) {
        Machine m[2];
        u32 gte_regs[2][64];
        for (int general = 0; general < 2; ++general) {
            reset_machine();
            std::string error;
            const u32 entry = load_psx_exe(GUEST_PROGRAM_INTERP_MIXED_EXE, &error);
            ASSERT_NE(entry, 0u) << error;
            m[general] = run(general, entry, 2, 4242, deadline);
            for (u32 r = 0; r < 32; ++r) {
                gte_regs[general][r] = gte_read_data(&ctx, r);
                gte_regs[general][32 + r] = gte_read_ctrl(&ctx, r);
            }
        }
        SCOPED_TRACE(deadline);
        EXPECT_GT(m[0].insns, 50000u);
        EXPECT_NE(peek32(0x80181004), 0u);
        EXPECT_NE(gte_regs[0][24 + 32], 0u) << "the screen offset reached the GTE";
        expect_same(m[0], m[1]);
        for (u32 r = 0; r < 64; ++r) EXPECT_EQ(gte_regs[0][r], gte_regs[1][r]) << "GTE register " << r;
    }
}

TEST_F(FastPathTest, HandWrittenLoopsLeaveTheSameMachineOnBothPaths) {
    // A loop across a page boundary with loads, a load-use, stores (one into
    // data on the code's own page), a multiply, a
    // backward branch and a jump.
    const u32 code = 0x80100FE0u;
    const std::vector<u32> words = {
        lui(T0, 0x8012),      // 0FE0
        addiu(T1, ZERO, 40),  // 0FE4
        lui(T2, 0x8010),      // 0FE8
        lw(T2, T0, 0),        // 0FEC loop
        addu(T3, T2, T1),     // 0FF0 reads the loaded register
        sw(T3, T0, 4),        // 0FF4
        lw(T3, T0, 4),        // 0FF8
        mult(T3, T1),         // 0FFC
        mflo(T3),             // 1000 (next page)
        addu(V0, V0, T3),     // 1004
        sw(V0, T0, 0),        // 1008
        lui(T3, 0x8010),      // 100C
        sw(V0, T3, 0x1100),   // 1010 into the code's page
        addiu(T1, T1, -1),    // 1014
        bne(T1, ZERO, -11),   // 1018 -> 0FEC
        addiu(T0, T0, 0),     // 101C delay slot
        j(0x80101030u),       // 1020
        nop(),                // 1024
        nop(),                // 1028
        nop(),                // 102C
        jr(RA),               // 1030
        nop(),                // 1034
    };
    Machine m[2];
    for (int general = 0; general < 2; ++general) {
        reset_machine();
        store_code(code, words);
        poke32(0x80120000u, 3);
        m[general] = run(general, code, 0, 0, 23);
    }
    EXPECT_GT(m[0].insns, 300u);
    expect_same(m[0], m[1]);
}

TEST_F(FastPathTest, StoresKeepTheExecutedRecordsOfTheWordsTheyMiss) {
    // A first word that runs once, then a loop storing either into data on the
    // code's page or over that first word: only the words a store overlaps
    // lose their executed-word bits, on both paths.
    const u32 code = 0x80100000u;
    struct Case {
        s32 offset;          // the loop's store, from the code's start
        bool first_kept;     // the first word's bit after the run
    };
    const Case cases[] = {{0x200, true}, {0x000, false}};
    for (const Case& c : cases) {
        for (int general = 0; general < 2; ++general) {
            SCOPED_TRACE(testing::Message() << "offset " << c.offset << (general ? " general" : " fast"));
            reset_machine();
            store_code(code, {addiu(V0, ZERO, 0), addiu(T0, ZERO, 4), sw(T0, T2, c.offset), addiu(T0, T0, -1),
                              bne(T0, ZERO, -3), nop(), jr(RA), nop()});
            ctx.gpr[T2] = code;
            run(general, code, 0, 0, 1000);
            const u32 bits = g_dirty_ram_exec_pc_bitmap[(code & 0x1FFFFFu) >> 7];
            EXPECT_EQ(bits & 1u, c.first_kept ? 1u : 0u);
            EXPECT_EQ(bits & 0xFEu, 0xFEu) << "the loop's and the return's words";
            EXPECT_NE(g_dirty_ram_exec_page_bitmap[0x100 >> 5] & (1u << (0x100 & 31)), 0u);
        }
    }
}

TEST_F(FastPathTest, CodeRewrittenBetweenRunsRunsAsItNowStands) {
    const u32 code = 0x80100000u;
    reset_machine();
    store_code(code, {addiu(V0, ZERO, 0), addiu(T0, ZERO, 8), addiu(V0, V0, 1), addiu(T0, T0, -1),
                      bne(T0, ZERO, -3), nop(), jr(RA), nop()});
    run(false, code, 0, 0, 1000);
    EXPECT_EQ(ctx.gpr[V0], 8u);
    // The loop body now adds 5, and the loop count is 3.
    store_code(code + 4, {addiu(T0, ZERO, 3), addiu(V0, V0, 5)});
    run(false, code, 0, 0, 1000);
    EXPECT_EQ(ctx.gpr[V0], 15u);
    // Rewritten from inside the run: the loop stores over its own add.
    store_code(code, {addiu(V0, ZERO, 0), addiu(T0, ZERO, 4), addiu(V0, V0, 1), sw(T1, T2, 0), addiu(T0, T0, -1),
                      bne(T0, ZERO, -4), nop(), jr(RA), nop()});
    ctx.gpr[T1] = addiu(V0, V0, 100);
    ctx.gpr[T2] = code + 8;
    Machine m = run(false, code, 0, 0, 1000);
    EXPECT_EQ(m.gpr[V0], 1u + 3u * 100u);
}

TEST_F(FastPathTest, StoresOverTheRunningCodeTakeEffectAtOnceOnBothPaths) {
    // Each pass stores over the very next instruction of the straight line and
    // over the delay slot of the loop's branch: the rewritten words run at once,
    // and the stores clear the page's executed-word bits mid-run.
    const u32 code = 0x80100000u;
    const std::vector<u32> words = {
        addiu(V0, ZERO, 0),   // 00
        addiu(T0, ZERO, 3),   // 04
        sw(T1, T2, 0x0C),     // 08 loop: over the next word
        addiu(V0, V0, 1),     // 0C runs as addiu v0, v0, 100
        sw(T3, T2, 0x1C),     // 10 over the delay slot
        addiu(T0, T0, -1),    // 14
        bne(T0, ZERO, -5),    // 18 -> 08
        addiu(V0, V0, 7),     // 1C delay slot, runs as addiu v0, v0, 1000
        jr(RA),               // 20
        nop(),                // 24
    };
    for (u64 deadline : {0ull, 5ull, 1000ull}) {
        Machine m[2];
        for (int general = 0; general < 2; ++general) {
            reset_machine();
            store_code(code, words);
            ctx.gpr[T1] = addiu(V0, V0, 100);
            ctx.gpr[T3] = addiu(V0, V0, 1000);
            ctx.gpr[T2] = code;
            m[general] = run(general, code, 0, 0, deadline);
        }
        SCOPED_TRACE(deadline);
        EXPECT_EQ(m[0].gpr[V0], 3u * 1100u);
        EXPECT_EQ(peek32(code + 0x0C), addiu(V0, V0, 100));
        expect_same(m[0], m[1]);
    }
}

TEST_F(FastPathTest, CodeWrittenByDmaBetweenRunsRunsAsItNowStandsOnBothPaths) {
    // A loop run once, then new code written over it by a CD-ROM DMA transfer
    // (the DMA store path and the executable-range mark), then run again.
    const u32 code = 0x80100000u;
    const std::vector<u32> before = {addiu(V0, ZERO, 0), addiu(T0, ZERO, 8), addiu(V0, V0, 1), addiu(T0, T0, -1),
                                     bne(T0, ZERO, -3), nop(), jr(RA), nop()};
    const std::vector<u32> after = {addiu(V0, ZERO, 0), addiu(T0, ZERO, 5), addiu(V0, V0, 9), addiu(T0, T0, -1),
                                    bne(T0, ZERO, -3), addiu(V0, V0, 2), jr(RA), nop()};
    Machine m[2];
    for (int general = 0; general < 2; ++general) {
        reset_machine();
        store_code(code, before);
        run(general, code, 0, 0, 300);
        ASSERT_EQ(ctx.gpr[V0], 8u);
        ASSERT_EQ(dma_host_cdrom_write(code, after.data(), (u32)(after.size() * 4), -1), 1);
        m[general] = run(general, code, 0, 0, 300);
    }
    EXPECT_EQ(m[0].gpr[V0], 5u * 11u);
    expect_same(m[0], m[1]);
}

}  // namespace
}  // namespace interp_test
