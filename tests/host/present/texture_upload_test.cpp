// The present texture takes only the rows of a picture that changed since the
// last present: with a real window on the X server the test command starts,
// through SDL's software renderer and its OpenGL renderer (the program's), every
// change of the display (one row at the top or bottom, a band in the middle,
// the whole area, a new display width, a new texture) shows in the window at
// the next present, and a picture presented again unchanged stays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "host/frame/host_frame.h"
#include "host/present/texture_upload.h"
#include "host/present/window_cadence.h"
#include "host/services/host_services.h"
#include "platform/sdl3/sdl3_render.h"
#include "present_window.h"

namespace {

class TextureUpload : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { present.set_up("zendrel upload test", 640, 480, GetParam()); }
    void TearDown() override { present.tear_down(); }
    // Presents a frame and compares the whole window with the display as the
    // GPU holds it now: 640x480 output, the picture scaled nearest to fill it
    // (OpenGL samples at pixel centres, the software renderer at pixel edges).
    void present_and_expect_display(const char* step) {
        sdl_vblank_present();
        ASSERT_EQ(g_last_host_frame_outcome.present_skipped, 0u) << step;
        GpuDisplayInfo d;
        gpu_get_display_info(&d);
        ASSERT_GT(d.width, 0u);
        SDL_Surface* s = sdl3::SDL_RenderReadPixels(sdl_renderer, nullptr);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        int w = 0, h = 0, pitch = 0;
        const void* px = nullptr;
        ASSERT_TRUE(sdl3::SDL_GetSurfaceLayout(s, &w, &h, &pitch, &px));
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 480);
        const bool gl = std::strcmp(GetParam(), "opengl") == 0;
        int mismatches = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t* line = static_cast<const uint32_t*>(static_cast<const void*>(static_cast<const char*>(px) + y * pitch));
            for (int x = 0; x < w; ++x) {
                const int column = gl ? (2 * x + 1) * (int)d.width / (2 * w) : x * (int)d.width / w;
                const uint32_t want = gpu_display_pixel_argb(&d, column, y / 2) & 0xFFFFFF;
                if ((line[x] & 0xFFFFFF) != want && ++mismatches <= 3)
                    ADD_FAILURE() << step << ": pixel " << x << "," << y << " " << std::hex << (line[x] & 0xFFFFFF)
                                  << " want " << want;
            }
        }
        sdl3::SDL_DestroySurface(s);
        EXPECT_EQ(mismatches, 0) << step;
    }
    PresentWindow present;
};

void display_320x240() {
    gpu_write_gp1(0x00000000);  // reset
    gpu_write_gp1(0x08000001);  // 320x240, 15-bit, NTSC
    gpu_write_gp1(0x05000000);  // display area at 0,0
    gpu_write_gp1(0x06C60260);
    gpu_write_gp1(0x07040010);  // 240 lines
    gpu_write_gp1(0x03000000);  // display on
    gpu_write_gp0(0xE1000400);
    gpu_write_gp0(0xE3000000);
    gpu_write_gp0(0xE4000000 | (511u << 10) | 1023u);
    gpu_write_gp0(0xE5000000);
}

// A filled rectangle of VRAM (GP0 fill: x multiple of 16).
void fill(uint32_t bgr, int x, int y, int w, int h) {
    gpu_write_gp0(0x02000000 | bgr);
    gpu_write_gp0((uint32_t)y << 16 | (uint32_t)x);
    gpu_write_gp0((uint32_t)h << 16 | (uint32_t)w);
}

// One pixel drawn as a 1x1 flat rectangle.
void dot(uint32_t bgr, int x, int y) {
    gpu_write_gp0(0x68000000 | bgr);
    gpu_write_gp0((uint32_t)y << 16 | (uint32_t)x);
}

}  // namespace

TEST_P(TextureUpload, EveryChangeOfTheDisplayShowsAtTheNextPresent) {
    display_320x240();
    fill(0x402010, 0, 0, 320, 240);
    fill(0x0000FF, 16, 16, 48, 32);
    present_and_expect_display("first picture");
    present_and_expect_display("the same picture again");

    struct Step {
        const char* name;
        void (*change)();
    };
    const Step steps[] = {
        {"one pixel in the first row", [] { dot(0x00FF00, 5, 0); }},
        {"one pixel in the last row", [] { dot(0xFF0000, 317, 239); }},
        {"first and last rows", [] {
             dot(0xFFFFFF, 0, 0);
             dot(0x00FFFF, 319, 239);
         }},
        {"a band in the middle", [] { fill(0x00FF00, 64, 100, 96, 9); }},
        {"the whole display", [] { fill(0x102030, 0, 0, 320, 240); }},
        {"one pixel in the middle", [] { dot(0xFFFF00, 160, 120); }},
        {"the display moved to another area", [] {
             fill(0x204060, 320, 0, 320, 240);
             gpu_write_gp1(0x05000000 | 320u);
         }},
        {"a wider display", [] { gpu_write_gp1(0x08000002); }},  // 512 wide
        {"back to 320 wide", [] { gpu_write_gp1(0x08000001); }},
    };
    for (const Step& s : steps) {
        s.change();
        present_and_expect_display(s.name);
        present_and_expect_display(s.name);  // unchanged: nothing new, the picture stays
    }
}

TEST_P(TextureUpload, ANewTextureTakesTheWholePictureAgain) {
    display_320x240();
    fill(0x00FF00, 0, 0, 320, 240);
    fill(0xFF0000, 32, 200, 64, 40);
    present_and_expect_display("first picture");
    // The texture is replaced (as after the renderer lost it): the unchanged
    // picture must still reach the new one.
    SDL_DestroyTexture(sdl_texture);
    sdl_texture = nullptr;
    present_and_expect_display("same picture, new texture");
    // A session reset forgets what the texture holds; the next present still shows it.
    host_frame_session_reset();
    fill(0x0000FF, 16, 0, 16, 1);
    present_and_expect_display("after a session reset");
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextureUpload, ::testing::Values("software", "opengl"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(TextureUploadBand, RowsThatDifferFromTheKeptPicture) {
    texture_upload_reset();
    std::vector<uint32_t> p(8 * 6, 0xFF000000u);
    const uint64_t tex = 7;
    auto band = texture_upload_band(tex, p.data(), 8, 6);
    EXPECT_EQ(band.first, 0);
    EXPECT_EQ(band.count, 6);
    EXPECT_TRUE(texture_upload_pad_needed());
    EXPECT_FALSE(texture_upload_pad_needed());
    struct Case {
        int x, y;   // pixel changed (y < 0: none)
        int first, count;
    };
    const Case cases[] = {{-1, -1, 0, 0}, {3, 0, 0, 1}, {7, 5, 5, 1}, {0, 2, 2, 1}, {-1, -1, 0, 0}};
    for (const Case& c : cases) {
        if (c.y >= 0) p[(std::size_t)c.y * 8 + c.x] ^= 0x00123456u;
        band = texture_upload_band(tex, p.data(), 8, 6);
        EXPECT_EQ(band.first, c.first) << c.x << "," << c.y;
        EXPECT_EQ(band.count, c.count) << c.x << "," << c.y;
    }
    // Two separate rows: the band spans both.
    p[1 * 8 + 1] ^= 1u;
    p[4 * 8 + 6] ^= 1u;
    band = texture_upload_band(tex, p.data(), 8, 6);
    EXPECT_EQ(band.first, 1);
    EXPECT_EQ(band.count, 4);
    EXPECT_FALSE(texture_upload_pad_needed());
    // Another texture, another width or another height: the whole picture and the pad again.
    band = texture_upload_band(tex + 1, p.data(), 8, 6);
    EXPECT_EQ(band.count, 6);
    EXPECT_TRUE(texture_upload_pad_needed());
    band = texture_upload_band(tex + 1, p.data(), 6, 8);
    EXPECT_EQ(band.count, 8);
    EXPECT_TRUE(texture_upload_pad_needed());
    band = texture_upload_band(tex + 1, p.data(), 6, 7);
    EXPECT_EQ(band.count, 7);
    texture_upload_reset();
    band = texture_upload_band(tex + 1, p.data(), 6, 7);
    EXPECT_EQ(band.count, 7);
}
