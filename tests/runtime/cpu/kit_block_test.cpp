// The forward ordering-table clear (func_8002B048, game/gpu_lib/list_submission.cpp)
// with its loop's passes charged once, against the same loop through the
// per-instruction path (psx_cyc_step, the timed RAM load, the memory map's
// stores and a block end at every pass), both entered at the block before the
// loop (which falls into it in the kit's clean state) or resumed at the
// loop's head, and ending in the routine's own tail. Compared: at every interrupt check that
// leaves the usual answer (an interrupt pending, the host poll's turn) the
// resume address, guest time, the loop's registers, the scoreboard and the
// kit's counts; at the end the registers, the table, the scoreboard and the
// kit's state, the cache tags, the guest time and batch, the deadline, the
// counts of polls, stores and instructions, the device services, the vertical
// blanks and the interrupt status.
#include <cstring>
#include <vector>

#include "game_dispatch.h"
#include "runtime/cpu/translated_block.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/guest_test_env.h"
#include "runtime/gte/pgxp.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

namespace guest_test {
namespace {

using namespace psx_kit;

constexpr u32 kBase = 0x80100000u, kStack = 0x801FFEE0u, kReturn = 0x80001234u;
constexpr u32 kTail = 0x80074360u;
constexpr u32 kLoopLines[] = {0x8002B0A0u, 0x8002B0B0u, 0x8002B0C0u};

// The block before the loop (0x8002B098) and the loop (0x8002B0A0) one
// instruction at a time, then the routine's tail from its resume label.
void reference_clear(CPUState* ctx) {
    switch (::psx_kit::enter_game(ctx, 0x8002B048u)) {
    case 0x8002B0A0u: goto L_8002B0A0;
    default: break;
    }
    PSX_BLOCK(8002B098, 2);
    ctx->gpr[T1] = 0x00FF0000u;  // lui t1, 0x00ff
    psx_cyc_step(ctx, bit(T1));
    ctx->gpr[T1] |= 0xFFFFu;  // ori t1, t1, 0xffff
    psx_cyc_step(ctx, bit(T1));
PSX_LABEL(8002B0A0):
    PSX_BLOCK(8002B0A0, 10);
    {
        psx_cyc_step(ctx, bit(ZERO) | bit(A0));  // sb zero, 3(a0)
        g_debug_last_store_pc = 0x8002B0A0u;
        ctx->write8(ctx->gpr[A0] + 3, 0);
        const u32 v = psx_cyc_load_word(ctx, ctx->gpr[A0], V0, bit(A0));  // lw v0, 0(a0)
        ctx->gpr[V0] = v;
        ctx->gpr[A0] += 4;  // addiu a0, a0, 4
        psx_cyc_step(ctx, bit(A0));
        ctx->gpr[T0] = 0xFF000000u;  // lui t0, 0xff00
        psx_cyc_step(ctx, bit(T0));
        ctx->gpr[V0] &= ctx->gpr[T0];  // and v0, v0, t0
        psx_cyc_step(ctx, bit(V0) | bit(T0));
        ctx->gpr[A2] = ctx->gpr[A0] & ctx->gpr[T1];  // and a2, a0, t1
        psx_cyc_step(ctx, bit(A2) | bit(A0) | bit(T1));
        ctx->gpr[V0] |= ctx->gpr[A2];  // or v0, v0, a2
        psx_cyc_step(ctx, bit(V0) | bit(A2));
        ctx->gpr[V1] -= 1;  // addiu v1, v1, -1
        psx_cyc_step(ctx, bit(V1));
        const bool t = ctx->gpr[V1] != 0;  // bne v1, zero
        psx_cyc_step(ctx, bit(V1));
        psx_cyc_step(ctx, bit(V0) | bit(A0));  // sw v0, -4(a0)
        g_debug_last_store_pc = 0x8002B0C4u;
        ctx->write32(ctx->gpr[A0] - 4, ctx->gpr[V0]);
        PSX_BRANCH(t, 8002B0A0, 0x8002B0C8u);
    }
    ctx->pc = 0x8002B0C8u;
    func_8002B048(ctx);
    PSX_LEAVE();
}

// What a check that left the usual answer saw.
struct Check {
    u32 resume;
    u64 time;
    u32 a0, v0, v1, store_pc;
    Scoreboard board;
    u64 instructions, stores, fast_checks;
    bool operator==(const Check&) const = default;
};
std::vector<Check> g_checks;
void note_check(CPUState* ctx, u32 resume) {
    g_checks.push_back({resume, psx_cycle_count, ctx->gpr[A0], ctx->gpr[V0], ctx->gpr[V1], g_debug_last_store_pc,
                        scoreboard(*ctx), g_psx_kit_guest_instructions, g_guest_store_count,
                        psx_irq_quick_fast_checks()});
}

struct Outcome {
    std::vector<Check> checks;
    u32 gpr[32], pc;
    std::vector<u32> table;
    u32 tail;
    Scoreboard board;
    u8 kit_state;
    std::vector<u32> tags;
    u64 time, deadline, instructions, stores, fast_checks, services, vblanks;
    u32 batch, batch_limit, store_pc, maintenance, istat, watch;
    u64 charged;
};

constexpr u32 kIn = 0x8002B098u, kHead = 0x8002B0A0u;

struct Case {
    const char* what;
    u32 entry = kIn;          // kIn: the block before the loop; kHead: resumed at the loop's head
    u32 entries = 300;        // table entries, 2 or more (the loop links all but the last)
    u32 vblank_in = 0;        // cycles from the start to the vertical blank (0: a frame)
    u32 counter_in = 0;       // cycles from the start to root counter 0's target (0: not armed)
    u32 imask = 1;            // interrupt lines enabled
    u32 istat = 0;            // lines pending at the start
    u32 polls_to_host = 0;    // quick polls before the host poll's turn (0: far)
    bool cached = true;       // the loop's lines in the instruction cache
    bool watched_page = false;  // a watched page inside the table
    bool tracking = false;    // precise-geometry tracking on
    bool test_stores = false;  // the stores through the test's accessors
    bool pending_load = false;  // a load still pending at the entry
    bool charged = true;      // some passes run charged once
};

class KitBlockTest : public GuestTest {
protected:
    // A fresh machine at the loop's head as the routine's first blocks leave
    // it (a0 the base, v1 the entries to link, t1 the address mask, the
    // saved registers on the stack).
    void start(const Case& c) {
        reset_machine();
        interrupts_init();
        if (!c.test_stores) {
            ctx.write8 = psx_write_byte;
            ctx.write16 = psx_write_half;
            ctx.write32 = psx_write_word;
        }
        for (u32& t : g_psx_icache_tv) t = 1;
        if (c.cached)
            for (u32 line : kLoopLines)
                for (u32 k = 0; k < 4; ++k) g_psx_icache_tv[((line & 0xFF0u) >> 2) + k] = line + 4 * k;
        g_psx_irq_quick.f.linked = (u8)kPsxIrqQuickLinked;  // the usual answer stands where it may
        g_idle_skip_enabled = 0;
        psx_irq_quick_set_maintenance(c.polls_to_host != 0 ? 0x3FFFu - c.polls_to_host : 0);
        psx_irq_quick_set_fast_checks(0);
        g_psx_kit_guest_instructions = 0;
        g_guest_store_count = 0;
        g_psx_device_services = 0;
        g_psx_kit_block_charged_passes = 0;
        for (u32 i = 0; i < c.entries; ++i) {
            const u32 w = 0x0B000000u | (0x1000u + i);
            std::memcpy(g_psx_ram + (kBase & 0x1FFFFFu) + 4 * i, &w, 4);
        }
        const u32 saved[] = {0x11111111u, 0x22222222u, kReturn};  // s0, s1, ra at sp + 16
        std::memcpy(g_psx_ram + (kStack & 0x1FFFFFu) + 16, saved, sizeof saved);
        ctx.gpr[A0] = ctx.gpr[S0] = kBase;
        ctx.gpr[S1] = c.entries;
        ctx.gpr[V1] = c.entries - 1;
        ctx.gpr[T1] = 0x00FFFFFFu;
        ctx.gpr[SP] = kStack;
        if (c.pending_load) {
            ctx.load_pending = T3;
            ctx.load_latency = 5;
        }
        g_psx_cyc_batch_limit = 64;  // a batch started before the call
        i_mask = c.imask;
        i_stat = c.istat;
        interrupts_set_cycles_since_vblank(c.vblank_in != 0 ? g_psx_vblank_cycles - c.vblank_in : 0);
        timers_init();
        if (c.counter_in != 0) {  // the system clock, reset and an interrupt at the target
            psx_write_word(0x1F801108u, c.counter_in);
            psx_write_word(0x1F801104u, 0x18u);
        }
        psx_devices_events_moved();
        psx_devices_recompute_deadline();
        if (c.watched_page) overlay_watch_set_range((kBase & 0x1FFFFFu) + 0x1000u, 0x1000u);
        watch_before = overlay_watch_pagegen_sum(kBase & 0x1FFFFFu, 4 * c.entries);
        if (c.tracking) {
            ASSERT_TRUE(pgxp_set_enabled(1));
        }
        g_checks.clear();
        g_rec.on_poll = note_check;
        ctx.pc = c.entry;
    }
    Outcome finish(const Case& c) {
        Outcome o{};
        o.checks = g_checks;
        std::memcpy(o.gpr, ctx.gpr, sizeof o.gpr);
        o.pc = ctx.pc;
        for (u32 i = 0; i < c.entries; ++i) {
            u32 w;
            std::memcpy(&w, g_psx_ram + (kBase & 0x1FFFFFu) + 4 * i, 4);
            o.table.push_back(w);
        }
        std::memcpy(&o.tail, g_psx_ram + (kTail & 0x1FFFFFu), 4);
        o.board = scoreboard(ctx);
        o.kit_state = g_psx_kit_quiet;
        o.tags.assign(std::begin(g_psx_icache_tv), std::end(g_psx_icache_tv));
        o.time = psx_cycle_count;
        o.batch = g_psx_cyc_batch;
        o.batch_limit = g_psx_cyc_batch_limit;
        o.deadline = psx_next_service_cycle;
        o.instructions = g_psx_kit_guest_instructions;
        o.stores = g_guest_store_count;
        o.store_pc = g_debug_last_store_pc;
        o.fast_checks = psx_irq_quick_fast_checks();
        o.maintenance = psx_irq_quick_maintenance();
        o.services = g_psx_device_services;
        o.vblanks = g_vblank_count;
        o.istat = i_stat;
        o.charged = g_psx_kit_block_charged_passes;
        o.watch = overlay_watch_pagegen_sum(kBase & 0x1FFFFFu, 4 * c.entries) - watch_before;  // stores the watch saw
        g_rec.on_poll = nullptr;
        if (c.watched_page) overlay_watch_clear_range((kBase & 0x1FFFFFu) + 0x1000u, 0x1000u);
        if (c.tracking) pgxp_set_enabled(0);
        return o;
    }
    u32 watch_before = 0;
};

TEST_F(KitBlockTest, TheClearLoopChargedOnceEqualsThePerInstructionPathAtEveryCheck) {
    std::vector<Case> cases = {
        {.what = "a short table", .entries = 3},
        {.what = "a short table resumed at the head", .entry = kHead, .entries = 3},
        {.what = "a long table over three pages", .entries = 3000},
        {.what = "a load pending at the head", .entry = kHead, .pending_load = true},
        {.what = "an interrupt pending from the start", .imask = 4, .istat = 4},
        {.what = "the host poll's turn inside a run", .entries = 3000, .polls_to_host = 100},
        {.what = "a watched page inside the table", .entries = 3000, .watched_page = true},
        {.what = "precise-geometry tracking on", .tracking = true, .charged = false},
        {.what = "the loop's lines not cached", .cached = false, .charged = false},
        {.what = "the stores through other accessors", .test_stores = true, .charged = false},
    };
    // The vertical blank (enabled or not) at every cycle of the first passes
    // and of one pass inside a run; root counter 0's target inside a run.
    for (u32 imask : {1u, 0u}) {
        for (u32 at = 1; at <= 48; ++at)
            cases.push_back({.what = "the vertical blank inside the first passes", .entries = 600, .vblank_in = at,
                             .imask = imask});
        for (u32 at = 4500; at < 4516; ++at)
            cases.push_back({.what = "the vertical blank inside a run", .entries = 600, .vblank_in = at, .imask = imask});
    }
    for (u32 imask : {0x10u, 0u})
        for (u32 at = 4500; at < 4516; ++at)
            cases.push_back({.what = "root counter 0's target inside a run", .entries = 600, .counter_in = at,
                             .imask = imask});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", vertical blank in " << c.vblank_in << ", counter target in "
                                        << c.counter_in << ", mask " << c.imask);
        start(c);
        func_8002B048(&ctx);
        const Outcome got = finish(c);
        start(c);
        reference_clear(&ctx);
        const Outcome want = finish(c);
        EXPECT_EQ(got.checks, want.checks);
        EXPECT_EQ(std::memcmp(got.gpr, want.gpr, sizeof got.gpr), 0);
        EXPECT_EQ(got.pc, want.pc);
        EXPECT_EQ(got.table, want.table);
        EXPECT_EQ(got.tail, want.tail);
        EXPECT_TRUE(got.board == want.board);
        EXPECT_EQ(got.kit_state, want.kit_state);
        EXPECT_EQ(got.tags, want.tags);
        EXPECT_EQ(got.time, want.time);
        EXPECT_EQ(got.batch, want.batch);
        EXPECT_EQ(got.batch_limit, want.batch_limit);
        EXPECT_EQ(got.deadline, want.deadline);
        EXPECT_EQ(got.instructions, want.instructions);
        EXPECT_EQ(got.stores, want.stores);
        EXPECT_EQ(got.store_pc, want.store_pc);
        EXPECT_EQ(got.fast_checks, want.fast_checks);
        EXPECT_EQ(got.maintenance, want.maintenance);
        EXPECT_EQ(got.services, want.services);
        EXPECT_EQ(got.vblanks, want.vblanks);
        EXPECT_EQ(got.istat, want.istat);
        EXPECT_EQ(got.watch, want.watch);
        EXPECT_EQ(want.charged, 0u);
        EXPECT_EQ(got.charged != 0, c.charged);
        // The table is linked as the routine links it.
        for (u32 i = 0; i + 1 < c.entries; ++i)
            ASSERT_EQ(want.table[i], (kBase + 4 * (i + 1)) & 0xFFFFFFu) << "entry " << i;
    }
}

}  // namespace
}  // namespace guest_test
