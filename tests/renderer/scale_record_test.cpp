// The scale record with high-resolution windows on llvmpipe: the window
// holding the last requested columns (else the first one), growths, count
// and memory; and dynamic resolution, which window mode leaves off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/effects/scale_info.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/vram/dynres_apply.h"
#include "renderer/vram/hires_windows.h"

namespace {

// Owns the VRAM array that the renderer is given by pointer. TearDown runs before the members are
// destroyed, so the renderer is shut down while that array still exists, and the setting and the
// environment variable don't leak into later tests.
class ScaleRecord : public testing::Test {
protected:
    void TearDown() override {
        gl_renderer_shutdown();
        gl_renderer_set_dynamic_resolution(0);
        unsetenv("PSX_GL_MAX_DIM");
    }
    std::vector<uint16_t> vram = std::vector<uint16_t>(1024 * 512, 0);
};

TEST_F(ScaleRecord, WindowFieldsAndNoDynamicResolutionInWindowMode) {
    ASSERT_NE(gl_test::hidden_window(), nullptr);
    // At scale 4 the 1024 columns would need 4096, above the 2048 set here; the rest of the test
    // depends on s_hiw being on after init.
    setenv("PSX_GL_MAX_DIM", "2048", 1);
    gpu_write_gp1(0x08000001);
    GL_BACKEND.init(vram.data());
    gl_renderer_set_dynamic_resolution(1);
    std::string out;
    ASSERT_EQ(gl_test::init_at(4, &out), 1) << out;
    ASSERT_TRUE(s_hiw) << out;
    EXPECT_EQ(out.find("GL dynamic resolution"), std::string::npos) << out;
    EXPECT_EQ(gl_renderer_dynamic_resolution_ceiling(), 0);
    EXPECT_EQ(gl_renderer_set_dynamic_resolution(1), 0) << "no ceiling in window mode";
    EXPECT_EQ(gl_renderer_step_internal_scale_now(2), 0);

    GlRendererScaleInfo info{};
    ASSERT_EQ(gl_renderer_scale_info(&info), 1);
    EXPECT_EQ(info.hr_windows_on, 1);
    EXPECT_EQ(info.hr_window_count, 0);
    EXPECT_EQ(info.hr_window_w, 0);
    EXPECT_EQ(info.surface_w, 1024) << "VRAM stays at 1x";
    EXPECT_EQ(info.alloc_scale, 1);

    const HiwWindow* a = hiw_ensure(0, 320);
    ASSERT_NE(a, nullptr);
    // Start and width are copied before the second hiw_ensure, so the expectations hold whatever
    // that call does to the first window's storage.
    const int ax0 = a->x0, aw = a->x1 - a->x0;
    const HiwWindow* b = hiw_ensure(640, 900);
    ASSERT_NE(b, nullptr);
    const int bx0 = b->x0, bw = b->x1 - b->x0;
    ASSERT_EQ(s_hiw_n, 2);
    // The last case, 1000 to 1020, was never requested and expects the first window.
    struct Case {
        int last_x0, last_x1, x, w;
    } cases[] = {{640, 900, bx0, bw}, {0, 320, ax0, aw}, {1000, 1020, ax0, aw}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_x0);
        // Set directly instead of through hiw_ensure, so the count stays at 2.
        s_hiw_last_x0 = c.last_x0;
        s_hiw_last_x1 = c.last_x1;
        ASSERT_EQ(gl_renderer_scale_info(&info), 1);
        EXPECT_EQ(info.hr_window_x, c.x);
        EXPECT_EQ(info.hr_window_w, c.w);
        EXPECT_EQ(info.hr_window_out_w, c.w * 4);
        EXPECT_EQ(info.out_lines, 2048);
        EXPECT_EQ(info.hr_window_count, 2);
        EXPECT_EQ(info.hr_growths, s_hiw_grows);
        // Width x 4^2 x 4096 bytes each, in MiB.
        EXPECT_EQ(info.hr_windows_mb, (int)(((uint64_t)(aw + bw) * 16 * 4096) >> 20));
    }
}

}  // namespace
