// The VRAM present with fast forward on: a picture younger than one refresh
// period of the display holds back the next one (counted as a skip, nothing
// swapped) so the guest runs ahead; once the period has passed, or with fast
// forward off, every changed frame is swapped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gr_backend.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/passes/renderer_records.h"
#include "trace/host_view.h"

namespace {

int s_fast_forward = 0;
int fast_forward() { return s_fast_forward; }

TEST(PresentCadence, FastForwardShowsAtMostOnePicturePerRefresh) {
    ASSERT_NE(gl_test::hidden_window(), nullptr);
    std::vector<uint16_t> vram(1024 * 512, 0);
    GL_BACKEND.init(vram.data());
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    gl_renderer_restage_vram_after_savestate();
    GL_BACKEND.set_draw_area(0, 0, 1023, 511);
    GL_BACKEND.set_draw_offset(0, 0);
    const auto saved = g_host_view.presentation_fast_forward;
    g_host_view.presentation_fast_forward = fast_forward;
    int frame = 0;
    // One changed frame presented; the skips and swaps it gave.
    const auto present = [&](uint64_t* skips, uint64_t* swaps) {
        GL_BACKEND.fill_rect(0, 0, 320, 240, (uint16_t)(0x001F | ((++frame & 1) << 10)));
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
        gl_renderer_present_probe_take(skips, swaps, nullptr, nullptr);
    };
    struct Row {
        int fast_forward;
        int wait_ms;  // before the present
        uint64_t skips, swaps;
    };
    // The display refreshes at 60 Hz or faster here (or says nothing: 60 Hz).
    const Row rows[] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 60, 0, 1}, {1, 0, 1, 0},
                        {0, 0, 0, 1}};
    uint64_t skips = 0, swaps = 0;
    present(&skips, &swaps);  // the first picture after the start
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "fast forward " << r.fast_forward << " after " << r.wait_ms << " ms");
        s_fast_forward = r.fast_forward;
        std::this_thread::sleep_for(std::chrono::milliseconds(r.wait_ms));
        present(&skips, &swaps);
        EXPECT_EQ(skips, r.skips);
        EXPECT_EQ(swaps, r.swaps);
    }
    g_host_view.presentation_fast_forward = saved;
    s_fast_forward = 0;
    gl_renderer_shutdown();
}

}  // namespace
