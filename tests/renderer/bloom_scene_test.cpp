// Bloom on a scene made for it: a white sprite on black, both drawn with the
// additive blend (so both are glow sources), through the backend into the
// VRAM surface, then presented into the window as the VRAM present does it
// (the display quad, then the post effects). With bloom on the black around
// the sprite glows, fading with the distance; with bloom off it stays black.
// The window pictures are kept as PNG in a work folder of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gr_backend.h"
#include "platform/png_writer.h"
#include "renderer/draw/batch.h"
#include "renderer/effects/postfx.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "tests/common/process_folder.h"

namespace {

constexpr int kW = 128, kH = 128;
// The sprite in the 128 x 128 display: columns and rows 48..79.
constexpr int kSprite0 = 48, kSprite1 = 80;

// The window after the scene's present, rows top first (RGBA).
std::vector<uint8_t> present_scene(float bloom) {
    std::vector<uint16_t> vram(1024 * 512, 0);
    GL_BACKEND.init(vram.data());
    gl_renderer_set_bloom(bloom);
    EXPECT_EQ(gl_test::init_at(1, nullptr), 1);
    gl_renderer_restage_vram_after_savestate();
    const GrBackend& b = GL_BACKEND;
    b.set_draw_area(0, 0, 1023, 511);
    b.set_draw_offset(0, 0);
    b.set_mask_bits(0, 0);
    b.set_semi_transparency(1, 1);
    b.draw_flat_rect(0, 0, kW, kH, 0x0000);
    b.draw_flat_rect(kSprite0, kSprite0, kSprite1 - kSprite0, kSprite1 - kSprite0, 0x7FFF);
    flush_flat_batch_impl();
    present_target_quad(s_hr_tex, 1024.0f, 512.0f, 0, 0, kW, kH, false, 0, 0, kW, kH, true, true, 1);
    if (bloom > 0) {
        postfx_note_source(s_hr_fbo, s_hr_tex, 1024, 512, 0, 0, kW, kH);
        postfx_present(1, 1, 0, 0, kW, kH);
    }
    std::vector<uint8_t> rows(kW * kH * 4), px(kW * kH * 4);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.ReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int y = 0; y < kH; ++y)
        for (int i = 0; i < kW * 4; ++i) rows[(size_t)y * kW * 4 + i] = px[(size_t)(kH - 1 - y) * kW * 4 + i];
    gl_renderer_set_bloom(0);
    gl_renderer_shutdown();
    return rows;
}

void keep_png(const std::string& name, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> rgb(kW * kH * 3);
    for (int i = 0; i < kW * kH; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    const std::string path = (test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "BloomScene") / name).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        png_write_rgb(f, rgb.data(), kW, kH);
        std::fclose(f);
    }
}

int grey(const std::vector<uint8_t>& px, int x, int y) { return px[((size_t)y * kW + x) * 4 + 1]; }

TEST(BloomScene, GlowsAroundABrightSpriteOnlyWithBloomOn) {
    // The scene needs a window on a display: the test command starts one.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        GTEST_SKIP() << "no display is set (DISPLAY and WAYLAND_DISPLAY are empty); scripts/test.sh starts Xvfb";
    ASSERT_NE(gl_test::hidden_window(), nullptr) << "no OpenGL window on the display set";
    sdl3::SDL_SetWindowSize(gl_test::hidden_window(), kW, kH);
    const std::vector<uint8_t> off = present_scene(0.0f);
    const std::vector<uint8_t> on = present_scene(1.5f);
    keep_png("bloom_scene_off.png", off);
    keep_png("bloom_scene_on.png", on);
    const int mid = (kSprite0 + kSprite1) / 2;
    struct Spot {
        int x, y;
        const char* where;
    };
    // Just outside each edge of the sprite, then farther out.
    const Spot near[] = {{kSprite0 - 2, mid, "left"}, {kSprite1 + 1, mid, "right"}, {mid, kSprite0 - 2, "above"},
                         {mid, kSprite1 + 1, "below"}};
    for (const Spot& s : near) {
        SCOPED_TRACE(s.where);
        EXPECT_EQ(grey(off, s.x, s.y), 0) << "no glow with bloom off";
        EXPECT_GT(grey(on, s.x, s.y), 16) << "glow beside the sprite";
    }
    EXPECT_GT(grey(on, kSprite1 + 1, mid), grey(on, kSprite1 + 8, mid)) << "the glow fades outwards";
    EXPECT_EQ(grey(on, 1, 1), 0) << "the far corner stays black";
    EXPECT_EQ(grey(off, mid, mid), 248);  // 31 as the flat primitives store it
    EXPECT_GE(grey(on, mid, mid), 248);
    long glowing = 0, lit_off = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= kSprite0 && x < kSprite1 && y >= kSprite0 && y < kSprite1;
            if (inside) continue;
            glowing += grey(on, x, y) > 8;
            lit_off += grey(off, x, y) != 0;
        }
    EXPECT_EQ(lit_off, 0);
    EXPECT_GT(glowing, 4 * (kSprite1 - kSprite0) * 2) << "a band of glow around the sprite";
}

}  // namespace
