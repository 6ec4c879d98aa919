// The render thread's command ring with a test executor and context
// callback (no GL): record sizes and the oversize refusal, the wrap filler,
// the frames-ahead limit, frames ended while held, acquire and release
// without nesting, the stop that runs what is pending, the acquire log and
// the tick request that keeps the earlier time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "renderer/thread/rt_ring.h"

namespace {

constexpr uint64_t k_ring = 0x100000;  // the smallest ring: 1 MiB

struct Seen {
    uint16_t op;
    uint32_t size, payload, seq;
    uint64_t offset;  // from the first record (ring offset 0)
    int on_render_thread;
};

// What the executor and the context callback saw, with a gate that holds
// the executor of op 2 until it is opened.
struct Probe {
    std::mutex m;
    std::condition_variable cv;
    std::vector<Seen> seen;
    const uint8_t* base = nullptr;
    RtRecordHeader filler{};
    uint64_t filler_at = 0;
    bool gate_open = true;
    int ctx_current = 0;  // contexts made current minus released
    std::atomic<int> ticks{0};
    uint64_t first_tick_ns = 0;
};
Probe* g_probe = nullptr;

void exec(void*, const RtRecordHeader* h, const void*) {
    Probe& p = *g_probe;
    std::unique_lock<std::mutex> l(p.m);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(h);
    if (!p.base) p.base = at;
    if (p.filler_at && h->op == 3) std::memcpy(&p.filler, p.base + p.filler_at, sizeof p.filler);
    p.seen.push_back(Seen{h->op, h->size, h->payload_bytes, h->seq, (uint64_t)(at - p.base), rt_on_render_thread()});
    if (h->op == 2) p.cv.wait(l, [&] { return p.gate_open; });
    if (h->op == 4) rt_tick_at(rt_now_ns());  // arms the first tick
    p.cv.notify_all();
}

void ctx(void*, int acquire) {
    std::lock_guard<std::mutex> l(g_probe->m);
    g_probe->ctx_current += acquire ? 1 : -1;
}

// First call: asks for a tick 1 ms ahead during the callback and returns a
// time 10 s ahead; the earlier request must win.
uint64_t tick(void*, uint64_t now) {
    Probe& p = *g_probe;
    if (p.ticks.fetch_add(1) == 0) {
        p.first_tick_ns = now;
        rt_tick_at(now + 1000000);
    }
    std::lock_guard<std::mutex> l(p.m);
    p.cv.notify_all();
    return now + 10000000000ull;
}

class RtRing : public testing::Test {
protected:
    void SetUp() override { g_probe = &probe; }
    void TearDown() override {
        open_gate();
        rt_stop();
        g_probe = nullptr;
    }
    void start(int ahead, RtTickFn t = nullptr) {
        const RtConfig cfg{k_ring, ahead, exec, ctx, nullptr, t};
        probe.ctx_current = 1;  // the starting thread holds the context
        ASSERT_EQ(rt_start(&cfg), 1);
    }
    static bool put(uint16_t op, uint32_t payload) {
        void* at = rt_cmd_begin(op, 0, payload);
        if (!at) return false;
        std::memset(at, 0xA5, payload);
        rt_cmd_commit();
        return true;
    }
    void open_gate() {
        std::lock_guard<std::mutex> l(probe.m);
        probe.gate_open = true;
        probe.cv.notify_all();
    }
    void close_gate() {
        std::lock_guard<std::mutex> l(probe.m);
        probe.gate_open = false;
    }
    size_t seen_count() {
        std::lock_guard<std::mutex> l(probe.m);
        return probe.seen.size();
    }
    static RtStats stats() {
        RtStats s{};
        rt_get_stats(&s);
        return s;
    }
    Probe probe;
};

TEST_F(RtRing, StartRefusesABadConfiguration) {
    g_probe = &probe;
    RtConfig cfg{k_ring, 1, exec, ctx, nullptr, nullptr};
    EXPECT_EQ(rt_start(nullptr), 0);
    cfg.ring_bytes = k_ring / 2;
    EXPECT_EQ(rt_start(&cfg), 0);
    cfg.ring_bytes = k_ring + 16;  // not a power of two
    EXPECT_EQ(rt_start(&cfg), 0);
    cfg.ring_bytes = k_ring;
    cfg.exec = nullptr;
    EXPECT_EQ(rt_start(&cfg), 0);
    EXPECT_EQ(rt_running(), 0);
    cfg.exec = exec;
    cfg.max_frames_ahead = 0;
    probe.ctx_current = 1;
    ASSERT_EQ(rt_start(&cfg), 1);
    EXPECT_EQ(rt_start(&cfg), 0);  // already running
    EXPECT_EQ(stats().max_frames, 1);
    EXPECT_EQ(rt_cmd_begin(0, 0, 4), nullptr);  // op 0 is the ring's own
    rt_stop();
    EXPECT_EQ(probe.ctx_current, 1) << "the context is back with the caller";
    EXPECT_EQ(rt_running(), 0);
}

TEST_F(RtRing, HalfTheRingIsTheLargestRecord) {
    start(8);
    EXPECT_TRUE(put(1, k_ring / 2 - 16));  // 16 + payload = exactly half
    EXPECT_FALSE(put(1, k_ring / 2));      // half + 16
    EXPECT_EQ(stats().oversize, 1u);
    EXPECT_TRUE(put(1, 0));
    rt_drain();
    ASSERT_EQ(seen_count(), 2u);
    EXPECT_EQ(probe.seen[0].size, k_ring / 2);
    EXPECT_EQ(probe.seen[0].payload, k_ring / 2 - 16);
    EXPECT_EQ(probe.seen[1].size, 16u);
    EXPECT_EQ(probe.seen[1].offset, k_ring / 2);
    EXPECT_EQ(probe.seen[1].seq, 1u);
    EXPECT_EQ(probe.seen[1].on_render_thread, 1);
    EXPECT_EQ(rt_on_render_thread(), 0);
    EXPECT_EQ(stats().records, 2u);
    EXPECT_EQ(stats().bytes, k_ring / 2 + 16);
}

TEST_F(RtRing, ARecordThatWouldCrossTheEndFollowsAFillerWithSequenceZero) {
    probe.filler_at = k_ring - 64;  // where the filler will be, read by op 3
    start(8);
    ASSERT_TRUE(put(1, k_ring / 2 - 16));  // [0, 512 KiB)
    ASSERT_TRUE(put(1, k_ring / 2 - 80));  // ends 64 bytes before the end
    ASSERT_TRUE(put(3, 100));  // 128 bytes: a 64-byte filler goes first
    ASSERT_TRUE(put(1, 8));
    rt_drain();
    ASSERT_EQ(seen_count(), 4u);
    EXPECT_EQ(probe.seen[2].offset, 0u) << "the record starts again at ring offset 0";
    EXPECT_EQ(probe.seen[2].seq, 2u) << "the filler takes no sequence number";
    EXPECT_EQ(probe.seen[3].offset, 128u);
    EXPECT_EQ(probe.filler.size, 64u);
    EXPECT_EQ(probe.filler.op, 0);
    EXPECT_EQ(probe.filler.tag, 0);
    EXPECT_EQ(probe.filler.payload_bytes, 0u);
    EXPECT_EQ(probe.filler.seq, 0u);
    EXPECT_EQ(stats().bytes, k_ring / 2 + (k_ring / 2 - 64) + 128 + 32) << "fillers are not counted";
    // A record ending exactly at the end needs no filler.
    rt_stop();
    probe.seen.clear();
    probe.base = nullptr;
    probe.filler_at = 0;
    start(8);
    ASSERT_TRUE(put(1, k_ring / 2 - 16));
    ASSERT_TRUE(put(1, k_ring / 2 - 16));
    ASSERT_TRUE(put(1, 0));
    rt_drain();
    ASSERT_EQ(seen_count(), 3u);
    EXPECT_EQ(probe.seen[1].offset, k_ring / 2);
    EXPECT_EQ(probe.seen[2].offset, 0u);
    EXPECT_EQ(probe.seen[2].seq, 2u);
}

TEST_F(RtRing, WithOneFrameAheadTheSecondFrameEndWaitsForTheFirstFrame) {
    start(1);
    close_gate();
    ASSERT_TRUE(put(2, 4));  // the executor stops here until the gate opens
    rt_frame_end();          // frame 1: one ahead of none completed
    EXPECT_EQ(rt_frames_ahead(), 0u);
    std::atomic<bool> returned{false};
    std::thread second([&] {
        rt_frame_end();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(returned.load()) << "frame 2 may not end before frame 1 is complete";
    open_gate();
    second.join();
    EXPECT_TRUE(returned.load());
    EXPECT_LE(rt_frames_ahead(), 0u);
    const RtStats s = stats();
    EXPECT_EQ(s.backpressure_waits, 1u);
    EXPECT_GE(s.frames_consumed, 1u);
    EXPECT_EQ(s.frames_produced, 2u);
    EXPECT_EQ(rt_backpressure_events(), 1u);
}

TEST_F(RtRing, HoldingTheThreadAcquiresOnceAndFramesCompleteAtOnce) {
    start(2);
    ASSERT_TRUE(put(1, 8));
    rt_release();  // not held: nothing
    EXPECT_EQ(stats().releases, 0u);
    rt_acquire("first");
    EXPECT_EQ(rt_held(), 1);
    EXPECT_EQ(seen_count(), 1u) << "the ring was drained";
    EXPECT_EQ(probe.ctx_current, 1) << "one thread has the context";
    rt_acquire("second");  // no nesting
    EXPECT_EQ(stats().acquires, 1u);
    const RtStats before = stats();
    rt_frame_end();
    rt_frame_end();
    const RtStats held = stats();
    EXPECT_EQ(held.frames_produced, before.frames_produced + 2);
    EXPECT_EQ(held.frames_consumed, before.frames_consumed + 2);
    EXPECT_EQ(held.bytes, before.bytes) << "no marker is written while held";
    rt_release();
    EXPECT_EQ(rt_held(), 0);
    EXPECT_EQ(stats().releases, 1u);
    ASSERT_TRUE(put(1, 8));
    rt_frame_end();
    rt_drain();
    EXPECT_EQ(seen_count(), 2u) << "records flow again after the release";
    EXPECT_EQ(stats().frames_consumed, stats().frames_produced);
    RtAcquireEvent ev[4];
    ASSERT_EQ(rt_acquire_events(ev, 4), 1);
    EXPECT_STREQ(ev[0].reason, "first");
}

TEST_F(RtRing, StopRunsEveryPendingRecord) {
    start(8);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(put(1, 24));  // below the wake-up thresholds
    rt_stop();
    EXPECT_EQ(probe.seen.size(), 100u);
    EXPECT_EQ(probe.seen.back().seq, 99u);
    EXPECT_EQ(probe.ctx_current, 1);
    EXPECT_EQ(rt_running(), 0);
    EXPECT_EQ(rt_cmd_begin(1, 0, 4), nullptr) << "nothing is recorded once stopped";
}

TEST_F(RtRing, TheAcquireLogKeepsTheNewestSixtyFour) {
    start(2);
    static std::vector<std::string> reasons;
    reasons.clear();
    for (int i = 0; i < 70; ++i) reasons.push_back("r" + std::to_string(i));
    for (int i = 0; i < 70; ++i) {
        rt_acquire(reasons[(size_t)i].c_str());
        rt_release();
    }
    rt_acquire(nullptr);
    rt_release();
    RtAcquireEvent ev[80];
    ASSERT_EQ(rt_acquire_events(ev, 16), 16);
    EXPECT_STREQ(ev[0].reason, "?");
    EXPECT_STREQ(ev[1].reason, "r69");
    EXPECT_STREQ(ev[15].reason, "r55");
    ASSERT_EQ(rt_acquire_events(ev, 80), 64);
    EXPECT_STREQ(ev[63].reason, "r7");
    EXPECT_EQ(rt_acquire_events(ev, 0), 0);
    EXPECT_EQ(stats().acquires, 71u);
}

TEST_F(RtRing, AnEarlierTickRequestWinsOverTheCallbacksTime) {
    start(2, tick);
    ASSERT_TRUE(put(4, 0));
    rt_frame_end();
    std::unique_lock<std::mutex> l(probe.m);
    // The second tick comes from the 1 ms request, not the 10 s answer.
    EXPECT_TRUE(probe.cv.wait_for(l, std::chrono::seconds(5), [&] { return probe.ticks.load() >= 2; }))
        << probe.ticks.load() << " ticks";
}

}  // namespace
