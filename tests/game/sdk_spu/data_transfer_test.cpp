// The SPU library's data transfer on the harness: mode, start address,
// write limit, the completion test and wait (the kernel's event test played)
// and the transfer-state word.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Drives six small guest routines that share a few words in RAM. The mode setter fills kModeWord
// and kByIo, the start routine kTransferAddr, and the write routine passes a limited count to
// kRamWrite and may clear kDoneWord. That word is 1 when nothing is outstanding, and the
// completion test then skips the kernel's event. kRamWrite and the event test are played here, so
// no sample data moves.
constexpr u32 kWrite = 0x800362C8u, kStart = 0x80036328u, kModeSet = 0x80036388u, kDone = 0x800363B8u,
              kTestEvent = 0x80036468u, kState = 0x80036478u, kOutstanding = 0x800364A0u, kRamWrite = 0x8003432Cu;
constexpr u32 kModeWord = 0x80079C60u, kByIo = 0x80079CECu, kTransferAddr = 0x80079CE8u, kDoneWord = 0x80079D04u,
              kCallback = 0x80079D08u, kHandle = 0x80079C58u;

class SpuDataTransfer : public SoundMachine {
protected:
    void units() {
        // The last three words describe one unit and have to agree: shift 3, size 8, mask 7.
        poke32(0x80079CF4u, 2);
        poke32(0x80079CF8u, 3);
        poke32(0x80079CFCu, 8);
        poke32(0x80079D00u, 7);
    }
};

TEST_F(SpuDataTransfer, StartAddress) {
    struct Case {
        u32 address, v0, stored;
    };
    // The range is checked before rounding up to 8: 0x100F is refused although it would round to
    // 0x1010, while 0x1011 becomes 0x1018, stored as 0x1018 >> 3 = 0x203. 0x7FFF8 is the last
    // address taken; its 0xFFFF still fits 16 bits. A refusal returns 0 and keeps the old 0x1234.
    const Case cases[] = {{0x100F, 0, 0x1234},       {0x1010, 0x1010, 0x202},   {0x1011, 0x1018, 0x203},
                          {0x7FFF8, 0x7FFF8, 0xFFFF}, {0x7FFF9, 0, 0x1234},      {0x80000, 0, 0x1234},
                          {0, 0, 0x1234},             {0xFFFFFFFFu, 0, 0x1234}};
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            units();
            poke32(kTransferAddr, 0x1234);
        };
        auto go = [&] { run(kStart, {c.address}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << std::hex << c.address;
        EXPECT_EQ(ram32(kTransferAddr) & 0xFFFF, c.stored) << std::hex << c.address;
        EXPECT_TRUE(spu_writes().empty());
        every_block_end("start", setup, go, [&] { return state_text(kTransferAddr, kTransferAddr + 4); });
    }
}

TEST_F(SpuDataTransfer, WriteLimitAndState) {
    struct Case {
        u32 count, handed, callback, done_after;
    };
    // Counts are compared unsigned, so 0xFFFFFFFF is cut to 0x7EFF0 just like 0x7EFF1. kDoneWord
    // starts at 1 and drops to 0 only when no callback is set.
    const Case cases[] = {{0x100, 0x100, 0, 0}, {0x7EFF0, 0x7EFF0, 0, 0}, {0x7EFF1, 0x7EFF0, 0, 0},
                          {0xFFFFFFFFu, 0x7EFF0, 0, 0}, {0x100, 0x100, 0x80130000u, 1}};
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            // Handing a1 back as the result lets v0 show the count after the limit.
            play(kRamWrite, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[5]; });
            poke32(kDoneWord, 1);
            poke32(kCallback, c.callback);
        };
        auto go = [&] { run(kWrite, {0x80120000u, c.count}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.handed) << std::hex << c.count;
        ASSERT_EQ(calls_to(kRamWrite).size(), 1u);
        EXPECT_EQ(calls_to(kRamWrite)[0].a[0], 0x80120000u);
        EXPECT_EQ(calls_to(kRamWrite)[0].a[1], c.handed);
        EXPECT_EQ(ram32(kDoneWord), c.done_after) << std::hex << c.count;
        every_block_end("write", setup, go, [&] { return state_text(kDoneWord, kDoneWord + 4); });
    }
}

TEST_F(SpuDataTransfer, ModeAndStateWords) {
    // kModeWord keeps the argument as given, even 2 or -1, while kByIo and the result are 1 for
    // mode 1 and 0 otherwise.
    for (u32 mode : {1u, 0u, 2u, (u32)-1}) {
        fresh();
        EXPECT_EQ(run(kModeSet, {mode}), mode == 1 ? 1u : 0u) << mode;
        EXPECT_EQ(ram32(kModeWord), mode);
        EXPECT_EQ(ram32(kByIo), mode == 1 ? 1u : 0u);
    }
    for (u32 a0 : {1u, 0u, 2u}) {
        fresh({kTransferWaitFn});
        // 7 is neither outcome, so both branches must have stored something.
        poke32(kDoneWord, 7);
        EXPECT_EQ(run(kState, {a0}), 1u);
        EXPECT_EQ(ram32(kDoneWord), a0 == 1 ? 0u : 1u) << a0;
    }
    for (u32 done : {1u, 0u, 5u}) {
        fresh();
        poke32(kDoneWord, done);
        EXPECT_EQ(run(kOutstanding), done == 1 ? 0u : 1u) << done;
    }
    // The delay-slot piece runs as an empty word into the query.
    fresh();
    poke32(kDoneWord, 0);
    EXPECT_EQ(run(0x8003649Cu), 1u);
}

TEST_F(SpuDataTransfer, CompletionTestAndWait) {
    struct Case {
        const char* what;
        u32 mode, done, wait;
        std::vector<u32> answers;  // the event test's results in order
        std::vector<u32> v0s;      // one call per entry
        u32 tests, done_after;
    };
    // In the first case the second call's answer 1 sets kDoneWord, so the third returns 1 without
    // asking: three calls, two tests. Mode 1 returns 1 at once and leaves kDoneWord at 0.
    const Case cases[] = {
        {"test once: 0, 1, then no test", 0, 0, 0, {0, 1}, {0, 1, 1}, 2, 1},
        {"wait until ready", 0, 0, 1, {0, 0, 1}, {1}, 3, 1},
        {"CPU writes", 1, 0, 1, {0}, {1}, 0, 0},
        {"nothing outstanding", 0, 1, 0, {0}, {1}, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<u32> left;
        auto setup = [&] {
            fresh();
            // Stored reversed so that pop_back yields the answers in order. Each run uses the list
            // up, so setup refills it; it lives outside setup because the played routine keeps a
            // reference to it.
            left.assign(c.answers.rbegin(), c.answers.rend());
            play(kTestEvent, [&](GameMachine&) {
                ctx.gpr[2] = left.empty() ? 0 : left.back();
                if (!left.empty()) left.pop_back();
            });
            poke32(kModeWord, c.mode);
            poke32(kDoneWord, c.done);
            poke32(kHandle, 0xF1000003u);
        };
        std::vector<u32> got;
        auto go = [&] {
            got.clear();
            for (size_t i = 0; i < c.v0s.size(); ++i) got.push_back(run(kDone, {c.wait}));
        };
        setup();
        go();
        EXPECT_EQ(got, c.v0s) << c.what;
        EXPECT_EQ(calls_to(kTestEvent).size(), c.tests) << c.what;
        for (const GuestCall& k : calls_to(kTestEvent)) EXPECT_EQ(k.a[0], 0xF1000003u);
        EXPECT_EQ(ram32(kDoneWord), c.done_after) << c.what;
        every_block_end(c.what, setup, go, [&] {
            std::ostringstream s;
            for (u32 v : got) s << v << ",";
            return s.str() + state_text(kDoneWord, kDoneWord + 4);
        });
    }
}

}  // namespace
}  // namespace game_test
