// The renderer's synchronisation with a running render thread on llvmpipe:
// the ring started with a context callback that moves the real GL context
// between threads. An entry point's synchronisation acquires the thread with
// its reason and binds the public VRAM copy; an eligible frame boundary
// copies it into the private copy, binds that and hands the thread back; an
// ineligible boundary (24-bit display) takes it with "ineligible"; the stop
// gives VRAM back to the public copy and the context to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"

namespace {

std::atomic<int> g_records{0};
std::atomic<int> g_current_ok{1};

void exec(void*, const RtRecordHeader*, const void*) { ++g_records; }

// The context moves like the renderer's own callback does: released on the
// giving thread before the taking thread makes it current.
void ctx(void*, int acquire) {
    if (acquire) {
        if (!sdl3::SDL_GL_MakeCurrent(s_win, s_ctx)) g_current_ok = 0;
    } else {
        g_gl.Flush();
        sdl3::SDL_GL_MakeCurrent(s_win, nullptr);
    }
}

class GlRenderThreadSync : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);  // 15-bit display
        pub.assign(1024 * 512, 0x1234);
        GL_BACKEND.init(pub.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gr_set_backend(1);
        priv = static_cast<uint16_t*>(std::malloc(1024 * 512 * sizeof(uint16_t)));
        std::memcpy(priv, pub.data(), 1024 * 512 * sizeof(uint16_t));
        s_rth_vram_pub = pub.data();
        s_rth_vram_priv = priv;
        rth_bind_vram(priv);
        s_rth_on = 1;
        const RtConfig cfg{0x100000, 2, exec, ctx, nullptr, nullptr};
        ASSERT_EQ(rt_start(&cfg), 1);
    }
    void TearDown() override {
        gl_renderer_render_thread_stop();
        gpu_write_gp1(0x08000001);
        gr_set_backend(0);
        gl_renderer_shutdown();
    }
    std::vector<uint16_t> pub;
    uint16_t* priv = nullptr;
};

TEST_F(GlRenderThreadSync, AnEntryAcquiresWithItsReasonAndTheBoundaryHandsBack) {
    EXPECT_EQ(rt_held(), 0);
    EXPECT_EQ(s_vram, priv);
    EXPECT_TRUE(gl_renderer_render_thread_active());
    void* at = rt_cmd_begin(1, 0, 8);
    ASSERT_NE(at, nullptr);
    rt_cmd_commit();

    gl_renderer_sync_cpu();  // an entry point in between
    EXPECT_EQ(rt_held(), 1);
    EXPECT_EQ(g_records.load(), 1) << "the ring was drained first";
    EXPECT_EQ(s_vram, pub.data()) << "the public copy belongs with the GL state";
    // This thread now has the context.
    EXPECT_TRUE(g_current_ok.load());
    GLint fb = -1;
    g_gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    EXPECT_EQ(g_gl.GetError(), (GLenum)GL_NO_ERROR);
    gl_renderer_set_swap_interval(1);  // already held: nothing more
    RtAcquireEvent ev[4];
    ASSERT_EQ(rt_acquire_events(ev, 4), 1);
    EXPECT_STREQ(ev[0].reason, "sync_cpu");

    // Work done while held reaches the private copy at the hand-back.
    pub[5] = 0x7FFF;
    gl_renderer_render_thread_frame_boundary();
    EXPECT_EQ(rt_held(), 0);
    EXPECT_EQ(s_vram, priv);
    EXPECT_EQ(priv[5], 0x7FFF);
    RtStats st{};
    rt_get_stats(&st);
    EXPECT_EQ(st.releases, 1u);
    EXPECT_EQ(st.frames_produced, 1u);
    rt_drain();
    rt_get_stats(&st);
    EXPECT_EQ(st.frames_consumed, 1u) << "the frame marker reached the render thread";
}

TEST_F(GlRenderThreadSync, AnIneligibleBoundaryTakesTheThreadUntilItIsEligibleAgain) {
    gpu_write_gp1(0x08000011);  // 24-bit display
    gl_renderer_render_thread_frame_boundary();
    EXPECT_EQ(rt_held(), 1);
    RtAcquireEvent ev[2];
    ASSERT_EQ(rt_acquire_events(ev, 2), 1);
    EXPECT_STREQ(ev[0].reason, "ineligible");
    gl_renderer_render_thread_frame_boundary();
    EXPECT_EQ(rt_held(), 1) << "still ineligible: it stays held";
    gpu_write_gp1(0x08000001);
    gl_renderer_render_thread_frame_boundary();
    EXPECT_EQ(rt_held(), 0);
    RtStats st{};
    rt_get_stats(&st);
    EXPECT_EQ(st.acquires, 1u);
    EXPECT_EQ(st.frames_produced, 3u);
}

TEST_F(GlRenderThreadSync, TheStopGivesVramAndTheContextBack) {
    gl_renderer_render_thread_stop();
    EXPECT_EQ(rt_running(), 0);
    EXPECT_FALSE(gl_renderer_render_thread_active());
    EXPECT_EQ(s_vram, pub.data());
    EXPECT_EQ(s_rth_vram_priv, nullptr);
    g_gl.Clear(GL_COLOR_BUFFER_BIT);  // the context is current here again
    EXPECT_EQ(g_gl.GetError(), (GLenum)GL_NO_ERROR);
    gl_renderer_render_thread_sync("present");  // no render thread: nothing
    EXPECT_EQ(rt_held(), 0);
}

}  // namespace
