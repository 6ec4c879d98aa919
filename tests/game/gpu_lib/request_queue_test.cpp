// GPU request queue on the harness: the request routines played (recorded
// with their a0/a1 and the words their block holds), the DMA callback setter
// played and recorded, the mask routine run translated, GPUSTAT scripted,
// DMA channel 2 real. Each case is re-entered at every
// block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// An enqueue takes the routine, its block, the block's size in bytes and the value the routine
// gets as a1. The no-copy entry has no size, which moves that last value to a2.
constexpr u32 kEnqueue = 0x8002C9A0u, kEnqueueNoCopy = 0x8002C97Cu, kStep = 0x8002CC50u, kSync = 0x8002CFECu;
constexpr u32 kVsync = 0x80029018u, kPrintf = 0x8002797Cu, kDmaCallback = 0x80029308u, kStore = 0x8002C628u;
// An entry is 96 bytes: the routine at 0, the block address at 4, its a1 at 8 and room for 84
// bytes of copied block from 12. The two indexes count entries, not bytes.
constexpr u32 kQueue = 0x80099138u, kQueueWrite = 0x800743C8u, kQueueRead = 0x800743CCu;
constexpr u32 kQueueMode = 0x800742A1u, kPending = 0x800742A8u, kCallback = 0x800742ACu;
constexpr u32 kGp1 = 0x1F801814u, kRoutine = 0x80100000u, kSyncCb = 0x80100100u, kBlock = 0x80110000u;

class RequestQueue : public GameMachine {
protected:
    struct Ran {
        u32 a0, a1;
        // From an entry's copy at kQueue + 12 these 26 words run to byte 116, five words into the
        // next entry; from kBlock they stay inside the 30 words that start writes.
        std::vector<u32> block;  // the first 26 words at a0
        bool operator==(const Ran&) const = default;
    };
    std::vector<Ran> ran;
    u32 callbacks = 0;
    // kPending starts at 0 so that a case can see the enqueue raise it to 1. The queue indexes are
    // not set here, so a case that needs entries waiting pokes both after this call.
    void start(u32 mode, u32 callback) {
        reset_game();
        ran.clear();
        callbacks = 0;
        play(kRoutine, [this](GameMachine&) {
            Ran r{ctx.gpr[4], ctx.gpr[5], {}};
            for (u32 i = 0; i < 26; ++i) r.block.push_back(ram32(ctx.gpr[4] + 4 * i));
            ran.push_back(r);
        });
        play(kSyncCb, [this](GameMachine&) { ++callbacks; });
        play(kPrintf, [](GameMachine&) {});
        play(kDmaCallback, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kVsync, [this](GameMachine&) { ctx.gpr[2] = 100; });
        poke_bytes(kQueueMode, {(u8)mode});
        poke32(kCallback, callback);
        poke32(kPending, 0);
        g_mmio.answers[kGp1] = {0x1C000000u};
        for (u32 i = 0; i < 30; ++i) poke32(kBlock + 4 * i, 0xB0000000u + i);
        for (u32 a = kQueue; a < kQueue + 96 * 3; a += 4) poke32(a, 0x5A5A5A5Au);
        calls.clear();
    }
    // Covers the first two entries, so that a resumed run that copied too far, ran a request twice
    // or called the callback again gives a different text.
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s3=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << "," << ctx.gpr[18] << "," << ctx.gpr[19] << " q=" << ram32(kQueueWrite) << "," << ram32(kQueueRead)
          << " pending=" << ram32(kPending) << " cb=" << callbacks << " ran=";
        for (const Ran& r : ran) {
            s << r.a0 << "/" << r.a1 << ":";
            for (u32 w : r.block) s << w << ",";
        }
        s << " entries=";
        for (u8 b : bytes_at(kQueue, 96 * 2)) s << (int)b << ",";
        return s.str();
    }
};

TEST_F(RequestQueue, AtOnce) {
    struct Case {
        const char* what;
        u32 mode, callback, waiting;
    };
    // The five waiting in mode 0 are index arithmetic alone, 5 - 0, with no entries written behind
    // them, and none may be run. In mode 1 the empty queue, the ready GPU and the absent callback
    // together let the request skip the queue.
    const Case cases[] = {
        {"queue mode 0", 0, kSyncCb, 5},
        {"empty queue, idle channel, no callback", 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(c.mode, c.callback);
            poke32(kQueueWrite, c.waiting);
            poke32(kQueueRead, 0);
        };
        auto go = [&] { run(kEnqueue, {kRoutine, kBlock, 8, 0x77}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        ASSERT_EQ(ran.size(), 1u) << c.what;
        EXPECT_EQ(ran[0].a0, kBlock) << c.what << ": the block in place";
        EXPECT_EQ(ran[0].a1, 0x77u) << c.what;
        EXPECT_EQ(ram32(kQueueWrite), c.waiting) << c.what << ": nothing queued";
        // The mark is raised even for a request that ran at once. In mode 0 a callback is set as
        // well, yet it is not called and the mark stays.
        EXPECT_EQ(ram32(kPending), 1u) << c.what;
        EXPECT_EQ(callbacks, 0u) << c.what;
        for (const GuestCall& k : calls) {
            EXPECT_NE(k.callee, kDmaCallback) << c.what << ": registration untouched";
        }
        EXPECT_EQ(ram32(kQueue), 0x5A5A5A5Au) << c.what << ": no entry written";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(RequestQueue, QueuedCopiesAndRuns) {
    // A draw-sync callback makes the enqueue queue the request; its own call
    // of the step then runs it from the entry and, drained, calls the callback.
    struct Case {
        s32 size;
        u32 copied;  // words
    };
    // The size is cut to whole words toward zero and capped at the 21 words an entry has room for:
    // 6 / 4 gives 1, 100 / 4 = 25 gives 21, and -8 copies nothing.
    const Case cases[] = {{0, 0}, {8, 2}, {20, 5}, {64, 16}, {84, 21}, {100, 21}, {6, 1}, {-8, 0}};
    for (const Case& c : cases) {
        auto setup = [&] { start(1, kSyncCb); };
        auto go = [&] { run(kEnqueue, {kRoutine, kBlock, (u32)c.size, 0x99}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.size << ": drained by the step";
        ASSERT_EQ(ran.size(), 1u) << c.size;
        // Size 0 means no copy, so the routine gets the caller's own address. A negative size
        // copies nothing either but still gets the entry's address, whose words keep their fill.
        EXPECT_EQ(ran[0].a0, c.size == 0 ? kBlock : kQueue + 12) << c.size;
        EXPECT_EQ(ran[0].a1, 0x99u) << c.size;
        for (u32 i = 0; i < 21; ++i)
            EXPECT_EQ(ram32(kQueue + 12 + 4 * i), i < c.copied ? 0xB0000000u + i : 0x5A5A5A5Au) << c.size << " word " << i;
        EXPECT_EQ(ram32(kQueue + 96), 0x5A5A5A5Au) << c.size << ": the next entry untouched";
        EXPECT_EQ((std::vector<u32>{ram32(kQueue), ram32(kQueue + 8)}), (std::vector<u32>{kRoutine, 0x99}));
        // One entry added and one taken: the queue is empty when the indexes are equal, not when
        // they are back at 0.
        EXPECT_EQ((std::vector<u32>{ram32(kQueueWrite), ram32(kQueueRead)}), (std::vector<u32>{1, 1}));
        EXPECT_EQ(callbacks, 1u) << c.size;
        EXPECT_EQ(ram32(kPending), 0u) << c.size;
        bool registered = false;
        for (const GuestCall& k : calls) registered |= k.callee == kDmaCallback && k.a[0] == 2 && k.a[1] == kStep;
        EXPECT_TRUE(registered) << c.size;
        if (c.size <= 8) every_block_end("queued", setup, go, [&] { return state(); });
    }
}

TEST_F(RequestQueue, EnqueueWithoutACopy) {
    start(1, kSyncCb);
    EXPECT_EQ(run(kEnqueueNoCopy, {kRoutine, kBlock, 0x55}), 0u);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ((std::vector<u32>{ran[0].a0, ran[0].a1}), (std::vector<u32>{kBlock, 0x55}));
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

TEST_F(RequestQueue, Sync) {
    struct Case {
        const char* what;
        u32 mode, gpustat, waiting;
        u32 result;
        bool stepped;
    };
    // A poll returns the count from before its step: the three entries have all run by the time it
    // returns, yet the result is 3. With nothing waiting it returns 0 or 1 by the GPU status.
    const Case cases[] = {
        {"poll, empty and ready", 1, 0x1C000000u, 0, 0, false},
        {"poll, empty, GPU not ready", 1, 0x10000000u, 0, 1, false},
        {"poll, three waiting", 1, 0x1C000000u, 3, 3, true},
        {"wait, empty and ready", 0, 0x1C000000u, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(1, 0);
            play(kVsync, [this](GameMachine&) { ctx.gpr[2] = 100; });
            let_run(kStep);
            // Waiting entries of the played routine.
            for (u32 i = 0; i < c.waiting; ++i) {
                poke32(kQueue + 96 * i, kRoutine);
                poke32(kQueue + 96 * i + 4, kBlock);
                poke32(kQueue + 96 * i + 8, i);
            }
            poke32(kQueueWrite, c.waiting);
            poke32(kQueueRead, 0);
            g_mmio.answers[kGp1] = {c.gpustat};
        };
        auto go = [&] { run(kSync, {c.mode}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        bool stepped = false;
        for (const GuestCall& k : calls) stepped |= k.callee == kStep;
        EXPECT_EQ(stepped, c.stepped) << c.what;
        EXPECT_EQ(ran.size(), c.stepped ? c.waiting : 0u) << c.what << ": the step runs them back to back";
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(RequestQueue, TimeOutInsideARequestLeavesTheQueueEmpty) {
    // The queued request is the image store; GPUSTAT never sets bit 27, so
    // its time-out check reports and empties the queue while the step runs it.
    start(1, kSyncCb);
    u32 now = 1000;
    // Each reading is 200 later than the last. A deadline is the reading plus 240, so one armed at
    // 1000 is 1240: a check at 1200 passes and the next, at 1400, times out.
    play(kVsync, [&](GameMachine&) { ctx.gpr[2] = now, now += 200; });
    poke32(0x800742A4u, 1024u | 512u << 16);
    poke32(kBlock, 0);
    poke32(kBlock + 4, 4u | 4u << 16);
    g_mmio.answers[kGp1] = {0x14000000u};
    run(kEnqueue, {kStore, kBlock, 8, 0x80140000u});
    // Both must be 0. Were the read index still advanced after the time-out emptied the queue, the
    // pair 0 and 1 would count as (0 - 1) & 63 = 63 waiting entries.
    EXPECT_EQ((std::vector<u32>{ram32(kQueueWrite), ram32(kQueueRead)}), (std::vector<u32>{0, 0}));
    // The next enqueue fills entry 0.
    g_mmio.answers[kGp1] = {0x1C000000u};
    ran.clear();
    run(kEnqueue, {kRoutine, kBlock, 8, 0x42});
    EXPECT_EQ(ram32(kQueue + 8), 0x42u);
    EXPECT_EQ((std::vector<u32>{ram32(kQueueWrite), ram32(kQueueRead)}), (std::vector<u32>{1, 1}));
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].a0, kQueue + 12);
}

}  // namespace
}  // namespace game_test
