// Frame generation without drawing: the executor's capture (keys, sources,
// precise vertices, display buffers), the rotation of the frame records, the
// tick's interval rules and the breaker trip.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/framegen/fg_tick.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/thread/fg_capture.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"

namespace {

void feed(uint16_t op, std::vector<uint32_t> words, uint16_t tag = 0) {
    RtRecordHeader h{};
    h.op = op;
    h.tag = tag;
    h.payload_bytes = (uint32_t)(words.size() * 4);
    fg_capture_record(&h, words.data());
}

void source(uint32_t id, int x0, int y0, int x1, int y1, int x2, int y2) {
    std::vector<uint32_t> w(21, 0);
    w[0] = id, w[1] = id + 1, w[2] = id + 2;
    const int xy[6] = {x0, y0, x1, y1, x2, y2};
    for (int i = 0; i < 6; ++i) w[3 + i] = (uint32_t)xy[i];
    for (int i = 0; i < 9; ++i) w[9 + i] = (uint32_t)(10 * (i + 1));
    for (int i = 0; i < 3; ++i) w[18 + i] = 200;
    feed(RTH_FG_SOURCE, w);
}

// A present record: its header with the arguments at word 11, and a stamp.
int present(uint16_t op, std::vector<int32_t> args) {
    std::vector<uint32_t> p((kRthPresentHeaderBytes + kRthStampBytes) / 4, 0);
    for (size_t i = 0; i < args.size(); ++i) p[11 + i] = (uint32_t)args[i];
    return fg_capture_present(op, p.data(), (uint32_t)(p.size() * 4), 0, rt_now_ns());
}

struct FgCapture : ::testing::Test {
    void SetUp() override {
        unsetenv("PSX_FRAME_GEN_FORCE");
        gl_renderer_set_frame_generation(1);
        s_fg_nbuf = 0;
        s_fg_cur_buf = -1;
        s_fg_pending = 0;
        s_area_x1 = 0, s_area_y1 = 0, s_area_x2 = 319, s_area_y2 = 239;
    }
    void TearDown() override { gl_renderer_set_frame_generation(0); }
};

TEST_F(FgCapture, KeysHashKindAndAppearanceNeverPositions) {
    feed(RTH_FLAT_TRI, {10, 10, 20, 10, 10, 20, 0x1234});
    feed(RTH_GOURAUD_TRI, {10, 10, 0x1111, 20, 10, 0x2222, 10, 20, 0x3333});
    feed(RTH_GOURAUD_TRI, {10, 10, 0x7777, 20, 10, 0x7777, 10, 20, 0x7777});
    feed(RTH_GOURAUD_TRI, {50, 60, 1, 70, 60, 2, 50, 80, 3});
    feed(RTH_TEX_TRI, {10, 10, 0, 0, 20, 10, 8, 0, 10, 20, 0, 8, 0, 480, 0x11A});
    feed(RTH_TEX_TRI, {30, 40, 0, 0, 40, 40, 8, 0, 30, 50, 0, 8, 0, 480, 0x11A});
    feed(RTH_TEX_TRI, {10, 10, 0, 0, 20, 10, 9, 0, 10, 20, 0, 8, 0, 480, 0x11A});
    ASSERT_EQ(s_fg_nraw, 7u);
    EXPECT_NE(s_fg_raw[0].key, s_fg_raw[1].key);  // the kind word
    EXPECT_EQ(s_fg_raw[1].key, s_fg_raw[2].key);  // Gouraud colours stay out
    EXPECT_EQ(s_fg_raw[1].key, s_fg_raw[3].key);  // positions stay out
    EXPECT_EQ(s_fg_raw[4].key, s_fg_raw[5].key);
    EXPECT_NE(s_fg_raw[4].key, s_fg_raw[6].key);  // texture coordinates count
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(s_fg_raw[i].cmd_index, i);
    EXPECT_EQ(s_fg_l[s_fg_cur].ncmd, 7u);
}

TEST_F(FgCapture, ASourceApplyWithinOnePointFive) {
    struct Case {
        double dx;  // offset of one source coordinate from the drawn vertex
        bool taken;
    } cases[] = {{0, true}, {1.5, true}, {-1.5, true}, {1.6, false}, {-1.6, false}};
    for (const Case& c : cases) {
        s_fg_nraw = 0;
        // Precise vertices carry the fraction: 100 + dx on vertex 1's x.
        source(7, 10, 10, 100, 10, 10, 100);
        const int32_t fx = (int32_t)((100 + c.dx) * 65536);
        feed(RTH_PRECISE, {1, 10u << 16, 10u << 16, (uint32_t)fx, 10u << 16, 10u << 16, 100u << 16});
        feed(RTH_FLAT_TRI, {10, 10, 100, 10, 10, 100, 5});
        ASSERT_EQ(s_fg_nraw, 1u);
        const FgRawPrim& r = s_fg_raw[0];
        EXPECT_EQ(r.src_id[0], c.taken ? 7u : 0u) << c.dx;
        EXPECT_EQ(r.src[2], c.taken ? 30.0f : 0.0f) << c.dx;   // Z of vertex 0
        EXPECT_EQ(r.src[9], c.taken ? 200.0f : 0.0f) << c.dx;  // H of vertex 0
        EXPECT_FLOAT_EQ(r.x[1], (float)(100 + c.dx));
        EXPECT_EQ(s_fg_src_valid, 0);  // a source serves the next triangle only
    }
}

TEST_F(FgCapture, PreciseVerticesSurviveARectangle) {
    feed(RTH_PRECISE, {1, 0x00058000u, 0x00060000u, 0x00100000u, 0x00060000u, 0x00058000u, 0x00100000u});
    feed(RTH_FLAT_RECT, {0, 0, 8, 8, 1});
    EXPECT_EQ(s_fg_pc_valid, 1);
    feed(RTH_FLAT_TRI, {5, 6, 16, 6, 5, 16, 2});
    ASSERT_EQ(s_fg_nraw, 1u);
    EXPECT_FLOAT_EQ(s_fg_raw[0].x[0], 5.5f);
    EXPECT_EQ(s_fg_pc_valid, 0);
    feed(RTH_FLAT_TRI, {5, 6, 16, 6, 5, 16, 2});
    EXPECT_FLOAT_EQ(s_fg_raw[1].x[0], 5.0f);
    // Uncaptured ops leave the stream alone; captured ones are appended.
    const uint32_t n = s_fg_l[s_fg_cur].ncmd;
    feed(RTH_COPY, {0, 0, 1, 1, 2, 2});
    feed(RTH_DRAW_AREA, {0, 0, 319, 239});
    EXPECT_EQ(s_fg_l[s_fg_cur].ncmd, n + 1);
}

TEST_F(FgCapture, DisplayBuffersListFourAndTheWidePictureWidth) {
    const int xs[4] = {0, 320, 640, 0}, ys[4] = {0, 0, 0, 256};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(present(RTH_PRESENT_VRAM, {xs[i], ys[i], 320, 240, 0, 0}), 0);
    EXPECT_EQ(s_fg_nbuf, 4);
    // Drawing into a listed buffer makes it the current one.
    s_area_x1 = 650, s_area_y1 = 10;
    feed(RTH_FLAT_TRI, {650, 10, 655, 10, 650, 15, 1});
    EXPECT_EQ(s_fg_cur_buf, 2);
    EXPECT_EQ(present(RTH_PRESENT_VRAM, {320, 0, 320, 240, 0, 0}), 0);  // listed already
    EXPECT_EQ(s_fg_nbuf, 4);
    s_area_x1 = 0, s_area_y1 = 0;
    feed(RTH_FLAT_TRI, {0, 0, 5, 0, 0, 5, 1});
    EXPECT_EQ(s_fg_cur_buf, 0);
    EXPECT_EQ(present(RTH_PRESENT_VRAM, {320, 256, 256, 240, 0, 0}), 0);  // a fifth drops the oldest
    EXPECT_EQ(s_fg_nbuf, 4);
    EXPECT_EQ(s_fg_buf[0][0], 320);
    EXPECT_EQ(s_fg_buf[3][0], 320);
    EXPECT_EQ(s_fg_buf[3][1], 256);
    EXPECT_EQ(s_fg_buf[3][2], 256);
    EXPECT_EQ(s_fg_cur_buf, -1);
    EXPECT_EQ(present(RTH_PRESENT_VRAM, {320, 256, 320, 224, 0, 0}), 0);  // same origin: new size
    EXPECT_EQ(s_fg_buf[3][2], 320);
    EXPECT_EQ(s_fg_buf[3][3], 224);
    g_wide_w = 428, g_wide_off = 214;
    EXPECT_EQ(present(RTH_PRESENT_WIDE, {512, 0, 240, 1}), 0);
    EXPECT_EQ(s_fg_buf[3][0], 512);
    EXPECT_EQ(s_fg_buf[3][2], 320);
    EXPECT_EQ(s_fg_buf[3][3], 240);
    g_wide_w = 0, g_wide_off = 0;
}

TEST_F(FgCapture, RotationKeepsThePrimitivesOfTheDisplayedBuffer) {
    EXPECT_EQ(present(RTH_PRESENT_VRAM, {0, 0, 320, 240, 0, 0}), 0);
    EXPECT_EQ(present(RTH_PRESENT_VRAM, {0, 256, 320, 240, 0, 0}), 0);
    s_area_x1 = 0, s_area_y1 = 0, s_area_x2 = 319, s_area_y2 = 239;
    feed(RTH_FLAT_TRI, {10, 20, 30, 20, 10, 40, 3});  // draws into buffer 0
    s_area_x1 = 400, s_area_y1 = 0, s_area_x2 = 500, s_area_y2 = 100;
    feed(RTH_FLAT_TRI, {410, 20, 430, 20, 410, 40, 3});  // outside the display: no primitive
    const int cur = s_fg_cur;
    EXPECT_EQ(present(RTH_PRESENT_VRAM, {0, 0, 320, 240, 0, 0}), 0);
    const FgFrame& f = s_fg_l[cur];
    EXPECT_EQ(s_fg_newer, cur);
    EXPECT_EQ(f.valid, 1);
    ASSERT_EQ(f.prims.count, 1u);
    EXPECT_EQ(f.map[0], 0);
    EXPECT_EQ(f.map[1], -1);
    EXPECT_FLOAT_EQ(f.prims.items[0].x[1], 30.0f);
    EXPECT_EQ(f.disp_h, 240);
    EXPECT_EQ(s_fg_cur_buf, -1);
    EXPECT_NE(s_fg_cur, cur);
    EXPECT_STREQ(s_fg_noplan_why, "older list invalid");
    // A context hand-back makes every completed record unusable, and the
    // record completed next too.
    s_fg_broken = 1;
    EXPECT_EQ(present(RTH_PRESENT_VRAM, {0, 256, 320, 240, 0, 0}), 0);
    EXPECT_EQ(s_fg_l[cur].valid, 0);
    EXPECT_EQ(s_fg_l[s_fg_newer].valid, 0);
}

TEST_F(FgCapture, RotationEndsAnIntervalThatPinsTheLastFreeRecord) {
    s_fg_older = 0, s_fg_newer = 1, s_fg_cur = 2;
    s_fg_pending = 1, s_fg_pa = 3, s_fg_pb = 0, s_fg_n = 2, s_fg_k = 1;
    const uint64_t flushed = s_fg_flushed;
    fg_rotate();  // 2 becomes the newer; 0, 1 and 3 are taken
    EXPECT_EQ(s_fg_pending, 0);
    EXPECT_EQ(s_fg_flushed, flushed + 1);
    EXPECT_EQ(s_fg_cur, 0);
    s_fg_pending = 1, s_fg_pa = 1, s_fg_pb = 2;
    fg_rotate();  // older 2, newer 0: 3 is free though 1 and 2 are pinned
    EXPECT_EQ(s_fg_pending, 1);
    EXPECT_EQ(s_fg_cur, 3);
    s_fg_pending = 0;
}

// A ring whose consumer waits on the first record, so that frames pile up
// behind it.
struct BlockedRing {
    static inline std::atomic<bool> release{false};
    static void exec(void*, const RtRecordHeader*, const void*) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static void ctx(void*, int) {}
    explicit BlockedRing(int frames) {
        release = false;
        const RtConfig cfg{1 << 20, 8, exec, ctx, nullptr, nullptr};
        started = rt_start(&cfg) != 0;
        for (int i = 0; started && i < frames; ++i) {
            const uint32_t w = 0;
            rth_record_words(RTH_SEMI, 0, &w, 1);
            rt_frame_end();
        }
    }
    ~BlockedRing() {
        release = true;
        rt_stop();
    }
    bool started = false;
};

struct FgTick : FgCapture {
    void arm(int n, uint64_t t0, uint64_t step, uint64_t flip) {
        s_fg_pending = 1;
        s_fg_pa = s_fg_pb = -1;  // no records: every slot is skipped, nothing drawn
        s_fg_n = n, s_fg_k = 1;
        s_fg_t0 = t0, s_fg_step_ns = step, s_fg_flip_ns = flip, s_fg_due = t0;
        s_fg_bp_seen = rt_backpressure_events();
    }
};

TEST_F(FgTick, IntervalStepsEndsAndKeepsItsCadence) {
    const uint64_t t0 = 1000000000ull, step = 8000000, flip = 16000000;
    arm(1, t0, step, flip);
    EXPECT_EQ(fg_tick(nullptr, t0), t0 + step);  // frame 1 at phase 0.5
    EXPECT_EQ(s_fg_k, 2);
    EXPECT_EQ(fg_tick(nullptr, t0 + step), 0u);  // k > n: the kept real frame
    EXPECT_EQ(s_fg_pending, 0);
    EXPECT_EQ(fg_tick(nullptr, t0 + step), 0u);  // idle

    arm(3, t0, step, 4 * step);
    EXPECT_EQ(fg_tick(nullptr, t0 - 5), t0);  // not due yet
    EXPECT_EQ(s_fg_k, 1);
    EXPECT_EQ(fg_tick(nullptr, t0 + step / 2 - 1), t0 + step);          // a little late: cadence kept
    EXPECT_EQ(fg_tick(nullptr, t0 + step + step / 2 + 10), t0 + step + step / 2 + 10 + step);  // re-anchored

    struct End {
        uint64_t elapsed, flip;
    } ends[] = {{49, 100}, {0, 0}};  // phase 0.99; no flip interval
    for (const End& e : ends) {
        arm(2, t0, 50, e.flip);
        const uint64_t phase_ends = s_fg_end_phase, flushed = s_fg_flushed;
        EXPECT_EQ(fg_tick(nullptr, t0 + e.elapsed), 0u);
        EXPECT_EQ(s_fg_pending, 0);
        EXPECT_EQ(s_fg_end_phase, phase_ends + 1);
        EXPECT_EQ(s_fg_flushed, flushed + 1);
    }
}

TEST_F(FgTick, AFrameQueuedBehindEndsTheIntervalUnlessForced) {
    BlockedRing ring(3);
    ASSERT_TRUE(ring.started);
    // The render thread takes the first frame (and waits in it): two stay queued.
    // A stuck guard of 60 s only.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (rt_frames_ahead() != 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(rt_frames_ahead(), 2u) << "stuck: the render thread did not take the first of three frames in 60 s";
    const uint64_t now = rt_now_ns();
    struct Case {
        int force;
        uint64_t last_gen;  // 0: nothing generated yet
        bool ends, behind;
    } cases[] = {
        {0, 0, true, false},
        {0, now - 100000000ull, true, true},  // generated 0.1 s ago: the ceiling trips
        {0, now - 600000000ull, true, false},
        {1, now - 100000000ull, false, false},
    };
    for (const Case& c : cases) {
        s_fg_force = c.force;
        s_fg_last_gen_ns = c.last_gen;
        fg_ceiling_ready();
        s_fg_ceil.current = 15;
        const uint64_t ahead = s_fg_end_ahead, behind = s_fg_trip_behind;
        arm(4, now, 8000000, 16000000);
        s_fg_due = now + 1000000000ull;  // keep a forced interval from drawing
        fg_tick(nullptr, now);
        EXPECT_EQ(s_fg_pending, c.ends ? 0 : 1);
        EXPECT_EQ(s_fg_end_ahead, ahead + (c.ends ? 1 : 0));
        EXPECT_EQ(s_fg_trip_behind, behind + (c.behind ? 1 : 0));
        if (c.behind) {
            EXPECT_EQ(s_fg_ceil.current, 3);
        }
        s_fg_pending = 0;
    }
    s_fg_force = 0;
    s_fg_last_gen_ns = 0;
}

TEST_F(FgTick, TripsCountTheirKindAndFollowTheMethod) {
    const uint32_t late = s_fg_trip_late, bp = s_fg_trip_bp;
    s_fg_pending = 0;
    s_fg_last_n = 5;
    fg_ceiling_ready();
    s_fg_ceil.current = 15;
    fg_trip("guest late");
    EXPECT_EQ(s_fg_trip_late, late + 1);
    EXPECT_EQ(s_fg_brk_init, 1);
    EXPECT_DOUBLE_EQ(s_fg_brk.base, 0.5);
    EXPECT_EQ(s_fg_ceil.current, 4);
    gl_renderer_set_frame_generation_method(1);
    fg_trip("queue backed up");
    EXPECT_EQ(s_fg_trip_bp, bp + 1);
    EXPECT_EQ(s_fg_brk_init, 2);
    EXPECT_DOUBLE_EQ(s_fg_brk.base, 0.1);
    EXPECT_STREQ(s_fg_brk.reason, "queue backed up");
    gl_renderer_set_frame_generation_method(0);
}

}  // namespace
