// The present thread: the controller with test callbacks (slot counts, the
// refused start, a producer that waits for a slot, fences handed back, a stop
// that presents what is queued), and on llvmpipe beside the render thread
// (the start line, a bind of framebuffer 0 that lands on the current slot, a
// resize that re-creates it, frames presented through the thread, the end).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_present_thread.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_start.h"
#include "renderer/thread/rt_sync.h"

namespace {

// The controller tests start the present thread with callbacks that make no GL calls, while the
// GlPresentThread tests run it with real contexts on a hidden window. fake_present blocks while
// the gate is closed, so a test can hold one frame in the middle of its present and look at the
// queue behind it. The test thread and the present thread share g_fake under its mutex, and one
// condition variable announces both a present begun and a gate change. The gate has to be open
// before pt_stop, because stopping waits for the presents still queued.
struct Fake {
    std::mutex m;
    std::condition_variable cv;
    bool gate_open = true;
    int entered = 0;  // present calls begun
    std::vector<int> presented;
    std::vector<void*> fences_in, disposed;
} g_fake;

int fake_ctx(void*, int) { return 1; }
// Fails only the acquire, so the thread starts but cannot take its context, and pt_start has to
// report that.
int failing_ctx(void*, int acquire) { return acquire ? 0 : 1; }
// Counts the entry before it waits, so a test can tell that a present has begun while it is still
// held. The result encodes the slot, 0x101 for slot 1, which lets a test see whose fence came
// back.
void* fake_present(void*, int slot, void* fence) {
    std::unique_lock<std::mutex> l(g_fake.m);
    ++g_fake.entered;
    g_fake.cv.notify_all();
    // The wait releases the mutex, so set_gate and the test can take it while this present is
    // held.
    g_fake.cv.wait(l, [] { return g_fake.gate_open; });
    g_fake.presented.push_back(slot);
    g_fake.fences_in.push_back(fence);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x100 + slot));  // the slot's return fence
}
void fake_dispose(void*, void* fence) {
    std::lock_guard<std::mutex> l(g_fake.m);
    g_fake.disposed.push_back(fence);
}

void set_gate(bool open) {
    std::lock_guard<std::mutex> l(g_fake.m);
    g_fake.gate_open = open;
    g_fake.cv.notify_all();
}

class PresentThreadController : public testing::Test {
protected:
    // set_gate takes the mutex itself, and std::mutex is not recursive, so it has to run before
    // the lock below.
    void SetUp() override {
        set_gate(true);
        std::lock_guard<std::mutex> l(g_fake.m);
        g_fake.entered = 0;
        g_fake.presented.clear();
        g_fake.fences_in.clear();
        g_fake.disposed.clear();
    }
    // A failed ASSERT can leave a test with the gate closed. Opening it first lets the held
    // present return, so that pt_stop can finish.
    void TearDown() override {
        set_gate(true);
        pt_stop();
    }
};

TEST_F(PresentThreadController, SlotCountsAndRefusedStarts) {
    // The setter clamps the request to 2..4 slots: 1 is stored as 2, and 9 as 4.
    const struct {
        int asked, stored;
    } rows[] = {{1, 2}, {2, 2}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& r : rows) {
        gl_renderer_set_present_thread(1, r.asked);
        EXPECT_EQ(s_pt_slots, r.stored) << r.asked;
    }
    gl_renderer_set_present_thread(0, 3);
    EXPECT_FALSE(s_pt_want);
    // Unlike the setter, pt_start refuses a count outside the range instead of clamping it.
    PtConfig cfg{1, 0, fake_ctx, fake_present, fake_dispose, nullptr};
    EXPECT_EQ(pt_start(&cfg), 0);
    cfg.slots = 5;
    EXPECT_EQ(pt_start(&cfg), 0);
    cfg.slots = 2;
    cfg.present = nullptr;
    EXPECT_EQ(pt_start(&cfg), 0);
    cfg.present = fake_present;
    cfg.ctx = failing_ctx;  // the thread cannot make its context current
    EXPECT_EQ(pt_start(&cfg), 0);
    // After a refused start no slot is current, and a submit returns -1 instead of waiting for a
    // thread that is not there.
    EXPECT_EQ(pt_running(), 0);
    EXPECT_EQ(pt_current(), -1);
    EXPECT_EQ(pt_submit(nullptr, nullptr, nullptr), -1);
}

TEST_F(PresentThreadController, WithTwoSlotsTheProducerWaitsForThePresentingOne) {
    const PtConfig cfg{2, 0, fake_ctx, fake_present, fake_dispose, nullptr};
    ASSERT_EQ(pt_start(&cfg), 1);
    EXPECT_EQ(pt_current(), 0);
    set_gate(false);
    void* back = nullptr;
    // A submit returns the slot to draw into next. Slot 1 has not been presented yet, so there is
    // no return fence to hand over.
    EXPECT_EQ(pt_submit(reinterpret_cast<void*>(0x10), &back, nullptr), 1);  // slot 0 goes to the thread
    EXPECT_EQ(back, nullptr);
    // -2 means that the call has not returned, which keeps it apart from the -1 of a refused
    // submit.
    std::atomic<int> got{-2};
    uint64_t waited = 0;
    void* back2 = nullptr;
    // The second submit blocks, so it needs its own thread; this one has to stay free to open the
    // gate.
    std::thread producer([&] { got = pt_submit(reinterpret_cast<void*>(0x11), &back2, &waited); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(got.load(), -2) << "no slot is free while slot 0 is presenting and slot 1 queued";
    set_gate(true);
    // The join also makes the plain variables back2 and waited readable here without a lock.
    producer.join();
    EXPECT_EQ(got.load(), 0);
    EXPECT_EQ(back2, reinterpret_cast<void*>(0x100)) << "slot 0's return fence goes to the producer";
    EXPECT_GT(waited, 0u);
    PtStats st{};
    // Only the second submit had to wait. Presents are not checked, since slot 1 may still be on
    // its way.
    pt_get_stats(&st);
    EXPECT_EQ(st.waits, 1u);
    EXPECT_EQ(st.submits, 2u);
    EXPECT_EQ(st.slots, 2);
}

TEST_F(PresentThreadController, StopPresentsWhatIsQueued) {
    const PtConfig cfg{3, 0, fake_ctx, fake_present, fake_dispose, nullptr};
    ASSERT_EQ(pt_start(&cfg), 1);
    set_gate(false);
    pt_submit(reinterpret_cast<void*>(0x20), nullptr, nullptr);
    {
        // The thread is presenting slot 0 when slot 1 is queued.
        std::unique_lock<std::mutex> l(g_fake.m);
        g_fake.cv.wait(l, [] { return g_fake.entered == 1; });
    }
    // With three slots this submit moves on to slot 2 without waiting. Neither submit reaches a
    // slot that was presented before, so both return fences are still held at the stop.
    pt_submit(reinterpret_cast<void*>(0x21), nullptr, nullptr);
    set_gate(true);
    pt_stop();
    EXPECT_EQ(g_fake.presented, (std::vector<int>{0, 1}));
    EXPECT_EQ(g_fake.fences_in, (std::vector<void*>{reinterpret_cast<void*>(0x20), reinterpret_cast<void*>(0x21)}));
    // Return fences nobody took are disposed of at the end.
    EXPECT_EQ(g_fake.disposed.size(), 2u);
    PtStats st{};
    pt_get_stats(&st);
    EXPECT_EQ(st.presents, 2u);
    // Slot 0 had left the queue before slot 1 entered it, so one is the most that ever waited.
    // Without the wait on entered, both could have been queued at once.
    EXPECT_EQ(st.queued_high, 1);
    char json[512];
    ASSERT_GT(gl_renderer_present_thread_json(json, sizeof json), 0);
    EXPECT_NE(std::string(json).find("\"slots\":3,\"submits\":2,\"presents\":2,"), std::string::npos) << json;
}

class GlPresentThread : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 64, 64);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0x0C63);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        gr_set_backend(1);
    }
    void TearDown() override {
        gl_renderer_shutdown();
        gr_set_backend(0);
        // The request outlives the renderer, so it is withdrawn here; otherwise the next render
        // thread start would bring up a present thread too.
        gl_renderer_set_present_thread(0, 3);
        sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 64, 64);
    }
    std::vector<uint16_t> vram;
};

TEST_F(GlPresentThread, FramesGoThroughTheSlotsBesideTheRenderThread) {
    // The request has to come first, because starting the render thread is what starts the present
    // thread.
    gl_renderer_set_present_thread(1, 3);
    testing::internal::CaptureStdout();
    const bool started = gl_renderer_render_thread_start(2);
    // The capture ends before the first ASSERT, so a failure cannot leave stdout redirected.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    ASSERT_TRUE(s_pt_on) << out;
    EXPECT_NE(out.find("quillomar: present thread on (3 slots)\n"), std::string::npos) << out;
    const uint64_t stale0 = s_rth_presents_stale;
    for (int f = 0; f < 6; ++f) {
        // Each frame changes the picture, since an unchanged one is not presented again. Frame 4,
        // for example, fills 0x03E0 at x 64.
        gr_active_table()->fill_rect(16 * f, 16, 16, 16, (uint16_t)(0x001F << (f % 3 * 5)));
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
        gl_renderer_render_thread_frame_boundary();
    }
    gl_renderer_sync_cpu();  // the context is ours until the next boundary
    // The sync waits for the render thread only; swaps may still be queued on the present thread,
    // and the counts below need them finished.
    pt_drain();
    PtStats st{};
    pt_get_stats(&st);
    // Every present the render thread did not skip as stale was swapped by
    // the present thread.
    EXPECT_GE(st.submits, 3u);
    // Each of the six presents was either submitted or skipped as stale, for example 4 + 2.
    EXPECT_EQ(st.submits + (s_rth_presents_stale - stale0), 6u);
    EXPECT_EQ(st.presents, st.submits);
    // A bind of framebuffer 0 lands on the current slot.
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint fb = -1;
    g_gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    const int slot = pt_current();
    ASSERT_GE(slot, 0);
    EXPECT_EQ((GLuint)fb, s_pts_fbo[slot]);
    EXPECT_EQ(s_pts_w[slot], 64);
    // A resize re-creates the current slot at the new size.
    const int gen = s_pts_gen[slot];
    sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 80, 60);
    int w = 0, h = 0;
    // The size is read back in pixels, because it can differ from the 80 by 60 asked for in window
    // units.
    sdl3::SDL_GetWindowSizeInPixels(gl_test::hidden_window(), &w, &h);
    pt_target_fbo();
    EXPECT_EQ(s_pts_w[slot], w);
    EXPECT_EQ(s_pts_h[slot], h);
    EXPECT_EQ(s_pts_gen[slot], gen + 1);
    char json[2048];
    ASSERT_GT(gl_renderer_render_thread_json(json, sizeof json), 0);
    EXPECT_NE(std::string(json).find("\"present_thread\":{\"active\":1,\"slots\":3,"), std::string::npos) << json;
    gl_renderer_render_thread_stop();
    EXPECT_FALSE(s_pt_on);
    EXPECT_EQ(pt_running(), 0);
    EXPECT_EQ(s_pt_ctx, nullptr);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    EXPECT_EQ(fb, 0) << "the window again";
}

TEST_F(GlPresentThread, WithoutFenceObjectsSwapsStayOnTheRenderThread) {
    gl_renderer_set_present_thread(1, 2);
    const auto saved = g_gl.FenceSync;
    // A null entry point stands for a driver without sync objects. It is put back right after the
    // start, before any check, so the teardown runs with the real function.
    g_gl.FenceSync = nullptr;
    testing::internal::CaptureStdout();
    const bool started = gl_renderer_render_thread_start(2);
    const std::string out = testing::internal::GetCapturedStdout();
    g_gl.FenceSync = saved;
    EXPECT_TRUE(started) << "the render thread runs without it";
    EXPECT_FALSE(s_pt_on);
    EXPECT_NE(out.find("quillomar: present thread: no sync objects; swaps stay on the render thread\n"),
              std::string::npos)
        << out;
}

}  // namespace
