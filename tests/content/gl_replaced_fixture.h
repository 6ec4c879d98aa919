// The OpenGL replacement tests' set-up: a hidden window under the test
// command's X server, the renderer on a VRAM array, the texture-pack session,
// and replacements made of 4 x 4 blocks of exact 5-bit colours, so every texel
// of a replaced sprite has one known word on the renderer's VRAM surface.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/duck_texture_names.h"
#include "content/gpu_hd_textures.h"
#include "content/hd_texture_pack.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/geometry.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/passes/renderer_records.h"
#include "tests/content/content_test_util.h"
#include "tests/renderer/gl_fixture.h"

namespace content_test {

inline std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%x", v);
    return b;
}

// The 5-bit colour a replacement gives texel (u, v): never the texture's own.
inline uint16_t replaced_word(int u, int v, int salt) {
    return uint16_t(((u * 3 + salt) & 31) | (((v * 5 + 7) & 31) << 5) | (((u + v + salt) & 31) << 10));
}

inline uint8_t expand5(unsigned c) { return uint8_t(c << 3 | c >> 2); }

// A replacement of `texels_u` x `texels_v` texels, each a 4 x 4 block of
// replaced_word(u, v, salt) in full 8-bit channels.
inline std::vector<uint8_t> block_image(int texels_u, int texels_v, int salt) {
    const int w = texels_u * 4, h = texels_v * 4;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t c = replaced_word(x / 4, y / 4, salt);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = expand5(c & 31);
            p[1] = expand5((c >> 5) & 31);
            p[2] = expand5((c >> 10) & 31);
            p[3] = 255;
        }
    return px;
}

// The renderer's VRAM surface (scale 1) as 15-bit words, through its own
// readback, which first draws every batched primitive.
inline std::vector<uint16_t> read_words(int x, int y, int w, int h) {
    std::vector<uint32_t> argb(size_t(w) * h);
    int got_w = 0, got_h = 0;
    if (gl_renderer_read_display_hires(x, y, w, h, argb.data(), int(argb.size()), &got_w, &got_h) != w * h) return {};
    std::vector<uint16_t> words(argb.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t c = argb[i];
        words[i] = uint16_t(((c >> 16 & 255) >> 3) | ((c >> 8 & 255) >> 3) << 5 | ((c & 255) >> 3) << 10);
    }
    return words;
}

class GlReplaced : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_NE(gl_test::hidden_window(), nullptr) << "no display";
        gr_set_backend(1);
        ASSERT_EQ(gr_backend(), 1);
        gr_init(vram.data());
        gl_renderer_set_dithering(0);
        std::string out;
        ASSERT_EQ(gl_test::init_at(1, &out), 1) << out;
        gl_renderer_restage_vram_after_savestate();
        gr_set_draw_area(0, 0, 1023, 511);
        gr_set_draw_offset(0, 0);
        gr_set_mask_bits(0, 0);
        gr_set_semi_transparency(0, 0);
        gr_set_texture_window(0);
        gr_set_color_modulation(128, 128, 128, 1);  // raw texels
        gr_set_texture_filter(0);
        running = true;
    }
    void TearDown() override {
        gpu_hd_textures_shutdown();
        if (running) gl_renderer_shutdown();
        gr_set_backend(0);
        ScratchDir::TearDown();
    }
    int configure(const fs::path& root) {
        error[0] = '\0';
        return gpu_hd_textures_configure(root.string().c_str(), 1, 0, error, sizeof error);
    }
    GpuHdTexturesDiag diag() {
        GpuHdTexturesDiag d{};
        gpu_hd_textures_get_diag(&d);
        return d;
    }
    // Draws the sprite until a draw is replaced (the first ones queue the
    // decode and draw the VRAM texels), then once more: the decode can end
    // between the sprite's two triangles, and the draw after it is replaced
    // whole. Bounded to five seconds.
    bool draw_until_applied(int x, int y, int w, int h, int clut_x, int clut_y, int tpage) {
        for (int i = 0; i < 500; ++i) {
            const uint64_t before = diag().applied_draws;
            gr_draw_textured_rect(x, y, w, h, 0, 0, clut_x, clut_y, tpage);
            if (diag().applied_draws > before) {
                gr_draw_textured_rect(x, y, w, h, 0, 0, clut_x, clut_y, tpage);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::vector<uint16_t> vram = std::vector<uint16_t>(524288, 0);
    bool running = false;
    char error[512];
};

}  // namespace content_test
