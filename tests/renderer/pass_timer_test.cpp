// GPU time per pass kind, as the benchmark reads it: with timing switched on
// before the context loads, flat draws, uploads, read-backs and the display
// quad are timed under their own kinds; without timer queries in the driver
// the test says so and skips.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/gl/gl_api.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/passes/renderer_records.h"

namespace {

// Each test loads the context it reads and leaves none behind: the backend
// keeps a pointer to the test's VRAM image.
struct TimedBackendScope {
    ~TimedBackendScope() {
        gl_renderer_shutdown();
        gl_set_proc_loader(nullptr);
        gl_time_passes(false);
        gl_count_calls(false);
    }
};

// Counting and pass timing on before the context loads, then the backend at
// scale 1 over a blank VRAM image that lives as long as the test.
void start_timed_backend(std::vector<uint16_t>& vram) {
    gl_count_calls(true);
    gl_time_passes(true);
    SDL_Window* w = gl_test::hidden_window();
    ASSERT_NE(w, nullptr);
    gpu_write_gp1(0x08000001);
    vram.assign(1024 * 512, 0);
    GL_BACKEND.init(vram.data());
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
}

TEST(GlPassTimer, CallsAreTimedUnderTheirPassKinds) {
    std::vector<uint16_t> vram;
    const TimedBackendScope scope;
    start_timed_backend(vram);
    if (HasFatalFailure()) return;
    if (!g_gl_pass_times.available) GTEST_SKIP() << "the driver has no timer queries";
    gl_renderer_restage_vram_after_savestate();
    GL_BACKEND.set_draw_area(0, 0, 1023, 511);
    GL_BACKEND.set_draw_offset(0, 0);
    gl_pass_times_collect(true);
    const GlPassTimes before = g_gl_pass_times;
    for (int i = 0; i < 4; ++i) {
        GL_BACKEND.draw_flat_triangle(0, 0, 300, 0, 0, 200, (uint16_t)(0x001F << (5 * (i % 3))));
        std::vector<uint16_t> out(64 * 64);
        GL_BACKEND.vram_transfer_out(0, 0, 64, 64, out.data());
        GL_BACKEND.vram_transfer_in(512, 0, 64, 64, out.data());
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    }
    gl_pass_times_collect(true);
    const GlPassTimes& after = g_gl_pass_times;
    for (int kind : {kGlPassFlat, kGlPassPresent, kGlPassReadback, kGlPassUpload}) {
        SCOPED_TRACE(gl_pass_kind_name(kind));
        EXPECT_GE(after.calls[kind] - before.calls[kind], 4u);
        EXPECT_GT(after.ns[kind], before.ns[kind]);
    }
    EXPECT_EQ(after.calls[kGlPassBlend], before.calls[kGlPassBlend]) << "no frame blending ran";
    EXPECT_EQ(after.untimed, before.untimed);
}

// A driver without timer queries: nothing is timed, every call is untimed,
// also after a context that had them (its queries went with it).
TEST(GlPassTimer, WithoutTimerQueriesNothingIsTimed) {
    {
        std::vector<uint16_t> vram;
        const TimedBackendScope scope;
        start_timed_backend(vram);
        if (HasFatalFailure()) return;
    }
    // The figures add up over the process's contexts.
    const GlPassTimes before = g_gl_pass_times;
    gl_set_proc_loader([](const char* name) -> GlProc {
        return std::strcmp(name, "glQueryCounter") == 0 ? nullptr : sdl3::SDL_GL_GetProcAddress(name);
    });
    std::vector<uint16_t> vram;
    const TimedBackendScope scope;
    start_timed_backend(vram);
    if (HasFatalFailure()) return;
    gl_set_proc_loader(nullptr);
    EXPECT_FALSE(g_gl_pass_times.available);
    GL_BACKEND.draw_flat_triangle(0, 0, 300, 0, 0, 200, 0x7FFF);
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    gl_pass_times_collect(true);
    for (int kind = 0; kind < kGlPassKinds; ++kind) EXPECT_EQ(g_gl_pass_times.calls[kind], before.calls[kind]) << kind;
    EXPECT_GT(g_gl_pass_times.untimed, before.untimed);
}

}  // namespace
