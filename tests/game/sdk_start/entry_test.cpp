// The executable's entry, the once-only initialiser run and the routine-list
// walker, run on the core over the stand-in text: BSS, stack, gp, heap words
// and the heap call, main entered with the right registers, the idle loop
// after main returns; every case also left at its block ends and resumed.
#include <sstream>

#include "harness/game_machine.h"
#include "sdk_start/calls.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

constexpr u32 kEntry = 0x80028C70u, kOnce = 0x80028D30u, kWalk = 0x80028D94u, kHeap = 0x80028F98u,
              kMain = 0x80010000u;
constexpr u32 kBss = 0x8007B8D8u, kBssEnd = 0x8009EB58u, kReserve = 0x8007B888u, kTop = 0x8007B88Cu;
constexpr u32 kFlag = 0x800724FCu, kHeapBase = 0x80072500u, kHeapSize = 0x80072504u, kSavedRa = 0x8007BBA0u;

// Block ends of the BSS clear (one per word), before the routine goes on.
constexpr u32 kClear = (kBssEnd - kBss) / 4;

class Entry : public GameMachine {
protected:
    std::string distinct_calls() const { return distinct_calls_text(calls); }
    struct AtMain {
        u32 sp, gp, fp;
    };
    std::vector<AtMain> at_main;
    // Entry run with main played (returns v0 = 0 at once) and the heap call
    // played; ends after `limit` block ends of the idle loop.
    void start(u32 reserve, u32 top) {
        reset_game();
        bios_test::g_block_ends = bios_test::BlockEnds{};
        at_main.clear();
        poke32(kReserve, reserve);
        poke32(kTop, top);
        for (u32 a = kBss; a < kBssEnd; a += 4) poke32(a, 0xA5A5A5A5u);
        poke32(kBssEnd, 0x600DF00Du);
        ctx.gpr[28] = 0x12345678u;  // whatever the BIOS left in gp
        play(kHeap, [](GameMachine&) {});
        play(kMain, [this](GameMachine&) {
            at_main.push_back({ctx.gpr[29], ctx.gpr[28], ctx.gpr[30]});
            ctx.gpr[2] = 0;
        });
        let_run(kWalk);
        let_run(kOnce);
    }
    void go(u32 limit) {
        bios_test::g_block_ends.stop_at = limit;
        ctx.gpr[31] = 0x80001234u;
        ctx.pc = kEntry;
        psx_scheduler_run(&ctx);
    }
    bool bss_clear() const {
        for (u32 a = kBss; a < kBssEnd; a += 4)
            if (ram32(a) != (a == kSavedRa ? 0x80001234u : 0u)) return false;
        return true;
    }
    std::string state() const {
        std::ostringstream s;
        s << std::hex << "bss=" << bss_clear() << " end=" << ram32(kBssEnd) << " base=" << ram32(kHeapBase)
          << " size=" << ram32(kHeapSize) << " flag=" << ram32(kFlag) << " ra=" << ram32(kSavedRa) << " calls=";
        s << distinct_calls();
        s << " main=";
        for (const AtMain& m : at_main) s << m.sp << "/" << m.gp << "/" << m.fp << " ";
        return s.str();
    }
};

TEST_F(Entry, StartUpSetsMemoryRegistersAndHeap) {
    struct Case {
        u32 reserve, top;
    };
    const Case cases[] = {{0x8000, 0x00200000}, {0x10000, 0x001F0000}, {0, 0x00200000}};
    for (const Case& c : cases) {
        start(c.reserve, c.top);
        go(kClear + 400);
        EXPECT_TRUE(bss_clear()) << "every BSS word from 0x8007B8D8 to 0x8009EB54 reads 0";
        EXPECT_EQ(ram32(kBssEnd), 0x600DF00Du) << "the word past the BSS is untouched";
        EXPECT_EQ(ram32(kReserve), c.reserve);
        EXPECT_EQ(ram32(kTop), c.top);
        const u32 size = c.top - 16 - c.reserve - 0x0009EB58u;
        EXPECT_EQ(ram32(kHeapBase), 0x8009EB58u);
        EXPECT_EQ(ram32(kHeapSize), size);
        EXPECT_EQ(ram32(kSavedRa), 0x80001234u);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0].callee, kHeap);
        EXPECT_EQ(calls[0].a[0], 0x8009EB5Cu);
        EXPECT_EQ(calls[0].a[1], size);
        EXPECT_EQ(calls[1].callee, kMain);
        ASSERT_EQ(at_main.size(), 1u);
        EXPECT_EQ(at_main[0].sp, (c.top - 16) | 0x80000000u);
        EXPECT_EQ(at_main[0].gp, 0x8007B888u) << "gp whatever the BIOS left";
        EXPECT_EQ(at_main[0].fp, at_main[0].sp);
        EXPECT_EQ(calls[2].callee, kWalk) << "the exit list";
        EXPECT_EQ(calls[2].a[0], 0x80010000u);
        EXPECT_EQ(calls[2].a[1], 0x80010000u);
    }
}

TEST_F(Entry, ReturnedMainIdlesWithASteadyStack) {
    start(0x8000, 0x00200000);
    // main sets the flag as its first step does through the once-only run.
    play(kMain, [this](GameMachine&) {
        poke32(kFlag, 1);
        ctx.gpr[2] = 0;
    });
    go(kClear + 3000);
    const u32 sp = 0x801FFFF0u;
    EXPECT_EQ(ctx.gpr[29], sp) << "the idle loop keeps the stack balanced";
    // The last hundred block ends all lie in the idle loop.
    const auto& k = bios_test::g_block_ends.continuations;
    ASSERT_GT(k.size(), 100u);
    for (size_t i = k.size() - 100; i < k.size(); ++i)
        EXPECT_TRUE(k[i] == 0x80028D2Cu || k[i] == 0x80028D70u || (k[i] >= kOnce && k[i] < 0x80028D88u))
            << std::hex << k[i];
    u32 returns = 0;
    for (u32 c : k) returns += c == 0x80028D2Cu;
    EXPECT_GT(returns, 100u) << "the once-only run returns into the idle loop again and again";
    EXPECT_EQ(calls.size(), 3u) << "heap, main and the exit list; nothing else is called";
}

TEST_F(Entry, EntryResumedAtEveryResumePoint) {
    const u32 points[] = {0x80028C80u, 0x80028C94u, 0x80028D00u, 0x80028D14u, 0x80028D2Cu};
    start(0x8000, 0x00200000);
    go(kClear + 400);
    const std::string straight = state();
    for (u32 p : points) {
        start(0x8000, 0x00200000);
        bios_test::g_block_ends.leave_at_continuation = p;
        go(kClear + 400);
        EXPECT_EQ(bios_test::g_block_ends.left_at, p);
        EXPECT_EQ(state(), straight) << "left at 0x" << std::hex << p;
    }
}

TEST_F(Entry, OnceOnlyRunAndWalker) {
    // A list with a zero word and two routines (the wrappers that read sp:
    // harmless), walked in order; first > end reads nothing.
    struct Case {
        const char* what;
        u32 first, end;
        std::vector<u32> words;
        std::vector<u32> called;
    };
    const u32 list = 0x80100000u, r1 = 0x80029008u, r2 = 0x80028FC8u;
    const Case cases[] = {
        {"empty list", list, list, {r1}, {}},
        {"first above end", list + 8, list, {r1, r1, r1}, {}},
        {"first above end, signed", 0x7FFFFFF0u, 0x80000010u, {}, {}},
        {"zero words are skipped", list, list + 16, {0, r1, 0, r2}, {r1, r2}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            for (size_t i = 0; i < c.words.size(); ++i) poke32(list + 4 * (u32)i, c.words[i]);
            let_run(r1);
            let_run(r2);
            for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x100 + r;
        };
        auto go_ = [&] { run(kWalk, {c.first, c.end}); };
        setup();
        go_();
        std::vector<u32> called;
        for (const GuestCall& k : calls) called.push_back(k.callee);
        EXPECT_EQ(called, c.called) << c.what;
        EXPECT_EQ(v0(), 0u) << c.what;
        for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x100 + r) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        if (!c.called.empty())
            every_block_end(c.what, setup, go_, [&] {
                std::ostringstream s;
                s << std::hex << distinct_calls() << " ";
                s << ctx.gpr[29] << " " << ctx.gpr[16] << " " << ctx.gpr[17];
                return s.str();
            });
    }
    // The once-only run: the first call sets the flag and walks the empty
    // initialiser list; a second call changes nothing and calls nothing.
    auto setup = [&] {
        reset_game();
        let_run(kWalk);
    };
    auto go_ = [&] { run(kOnce); };
    setup();
    go_();
    EXPECT_EQ(ram32(kFlag), 1u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a[0], 0x80010000u);
    EXPECT_EQ(calls[0].a[1], 0x80010000u);
    calls.clear();
    run(kOnce);
    EXPECT_TRUE(calls.empty()) << "a second call calls nothing";
    EXPECT_EQ(ram32(kFlag), 1u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("once-only run", setup, go_, [&] {
        std::ostringstream s;
        s << ram32(kFlag) << " " << distinct_calls() << " " << std::hex << ctx.gpr[29];
        return s.str();
    });
}

}  // namespace
}  // namespace game_test
