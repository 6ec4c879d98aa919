// The OpenGL present feeds the debug server's present image ring: with the
// server listening, frames presented through the GL backend arrive as
// thumbnails of the presented picture (a red field shows red); without the
// server nothing is read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "debug/server/debug_server.h"
#include "debug/server/present_image_ring.h"
#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_present_ring.h"
#include "renderer/passes/renderer_records.h"

namespace {

TEST(GlPresentRing, PresentsReachTheRingWhileTheServerListens) {
    SDL_Window* w = gl_test::hidden_window();
    ASSERT_NE(w, nullptr);
    sdl3::SDL_SetWindowSize(w, 64, 64);
    gpu_write_gp1(0x08000001);
    std::vector<uint16_t> vram(1024 * 512, 0x001F);  // red
    GL_BACKEND.init(vram.data());
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    gl_renderer_restage_vram_after_savestate();
    GL_BACKEND.set_draw_area(0, 0, 1023, 511);
    GL_BACKEND.set_draw_offset(0, 0);

    // Without the server: presents read nothing back.
    uint64_t reads0 = 0, fed0 = 0;
    gl_present_ring_counts(&reads0, &fed0);
    for (int i = 0; i < 8; ++i) {
        GL_BACKEND.fill_rect(0, 0, 320, 240, (uint16_t)(0x001F | ((i & 1) << 5)));
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    }
    uint64_t reads = 0, fed = 0;
    gl_present_ring_counts(&reads, &fed);
    EXPECT_EQ(reads, reads0);

    ASSERT_TRUE(debug_server_init(0));
    uint32_t before = 0;
    present_image_ring_span(nullptr, nullptr, &before);
    for (int i = 0; i < 12; ++i) {
        GL_BACKEND.fill_rect(0, 0, 320, 240, (uint16_t)(0x001F | ((i & 1) << 5)));
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    }
    uint32_t after = 0;
    present_image_ring_span(nullptr, nullptr, &after);
    gl_present_ring_counts(&reads, &fed);
    EXPECT_GT(reads, reads0);
    EXPECT_GT(after, before) << "no thumbnail reached the ring";

    uint32_t lo = 0, hi = 0;
    ASSERT_GT(present_image_ring_sequence_span(&lo, &hi), 0u);
    uint8_t* rgb = nullptr;
    int tw = 0, th = 0;
    int32_t frame = 0;
    ASSERT_TRUE(present_image_ring_get_sequence_rgb(hi, &rgb, &tw, &th, &frame));
    EXPECT_EQ(tw, present_image_ring_thumb_w(64, 64));
    EXPECT_EQ(th, kPresentThumbHeight);
    // The middle of the thumbnail is the red field (green 0 or one step).
    const uint8_t* mid = rgb + ((size_t)(th / 2) * tw + tw / 2) * 3;
    EXPECT_GT(mid[0], 200) << "red " << (int)mid[0];
    EXPECT_LT(mid[1], 16) << "green " << (int)mid[1];
    EXPECT_LT(mid[2], 16) << "blue " << (int)mid[2];
    std::free(rgb);
    debug_server_shutdown();
    gl_renderer_shutdown();
}

}  // namespace
