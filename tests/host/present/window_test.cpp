// Window modes, the software presentation resources and the bezel artwork,
// with a real window on the X server the test command starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "../startup/startup_test_util.h"
#include "host/services/host_services.h"
#include "host/startup/presentation_startup.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_video.h"

namespace fs = std::filesystem;

// The OpenGL renderer's bezel receiver: records what it was handed.
namespace {
// Filled by gl_renderer_set_bezel below and read by the Bezel test. That test zeroes only the call
// count before each case, so width, height and first pixel keep the values of an earlier call and
// mean something only when the count is 1.
int g_bezel_calls = 0, g_bezel_w = 0, g_bezel_h = 0;
unsigned char g_bezel_first[4] = {};
}  // namespace
// Defined outside the unnamed namespace because the bezel loader calls it from another translation
// unit. It needs no OpenGL context. The caller keeps its pixels: four bytes are copied, so the
// picture must hold at least one pixel.
int gl_renderer_set_bezel(const unsigned char* rgba, int width, int height) {
    ++g_bezel_calls;
    g_bezel_w = width;
    g_bezel_h = height;
    std::copy(rgba, rgba + 4, g_bezel_first);
    return 1;
}

namespace {

// Gives each test its own SDL video session and an 800x600 window, the size the restore checks
// expect. TearDown also frees the global renderer, texture and staging buffer, which a test may
// have filled.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
        window = SDL_CreateWindow("zendrel window mode test", 800, 600, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    // Runs after a skip or a failed assertion in SetUp too, when window may still be null. The
    // texture goes before its renderer and the renderer before the window, since destroying a
    // renderer also destroys its textures. The globals outlive the fixture, so pointers and sizes
    // are reset together and the next test starts from nothing.
    void TearDown() override {
        SDL_DestroyTexture(sdl_texture);
        sdl_texture = nullptr;
        sdl_texture_width = sdl_texture_height = 0;
        SDL_DestroyRenderer(sdl_renderer);
        sdl_renderer = nullptr;
        std::free(sdl_pixel_buf);
        sdl_pixel_buf = nullptr;
        sdl_pixel_buf_capacity = 0;
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    SDL_Window* window = nullptr;
};

}  // namespace

// The same st goes through every call, because it carries the placement saved on entering mode 1
// to the return to mode 0.
TEST_F(RealWindow, BorderlessOverTheDisplayAndBackRestoresThePlacement) {
    PsxWindowFullscreen st{};
    EXPECT_EQ(psx_window_fullscreen_set(window, &st, 0), 0);  // already windowed: nothing changes
    // An unknown mode and a null window both give -1, and the mode check after them shows that
    // neither request was recorded.
    EXPECT_EQ(psx_window_fullscreen_set(window, &st, 3), -1);
    EXPECT_EQ(psx_window_fullscreen_set(nullptr, &st, 1), -1);
    EXPECT_EQ(st.mode, 0);

    // Read before the mode change, so the expected rectangle belongs to the display the window
    // started on.
    SDL_Rect bounds{};
    ASSERT_TRUE(SDL_GetDisplayBounds(SDL_GetDisplayForWindow(window), &bounds));
    ASSERT_EQ(psx_window_fullscreen_set(window, &st, 1), 0);
    EXPECT_EQ(st.mode, 1);
    EXPECT_EQ(st.saved_w, 800);
    EXPECT_EQ(st.saved_h, 600);
    EXPECT_TRUE(st.was_bordered);
    EXPECT_TRUE(st.was_resizable);
    // The mode change waits for the X server to apply it (a stuck guard of
    // seconds aside): the window is over the display when it returns.
    int w = 0, h = 0, x = -1, y = -1;
    // The position variables start at -1, so a query that wrote nothing could not pass for a
    // display at 0,0.
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, bounds.w);
    EXPECT_EQ(h, bounds.h);
    EXPECT_EQ(x, bounds.x);
    EXPECT_EQ(y, bounds.y);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    // This repeat must not save the placement again: the saved size would then be the display's,
    // and the 800x600 checks after the return would catch it.
    EXPECT_EQ(psx_window_fullscreen_set(window, &st, 1), 0);  // same mode again

    ASSERT_EQ(psx_window_fullscreen_set(window, &st, 0), 0);
    EXPECT_EQ(st.mode, 0);
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The window was created without a position, so the saved one is the only reference to compare
    // with.
    EXPECT_EQ(x, st.saved_x);
    EXPECT_EQ(y, st.saved_y);
    const SDL_WindowFlags flags = SDL_GetWindowFlags(window);
    EXPECT_EQ(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_GT(psx_sdl_display_pixel_height(window), 0);
}

// Width and height grow separately. From 640x576, a request for 320x240 fits and keeps the same
// texture, while 1280x500 widens it to 1280 and keeps the larger height, giving 1280x576.
TEST_F(RealWindow, PresentTextureAndStagingBufferOnlyGrow) {
    sdl_renderer = psx_sdl_create_renderer(window, 1);
    ASSERT_NE(sdl_renderer, nullptr) << SDL_GetError();
    ASSERT_EQ(ensure_sdl_present_texture(640, 576), 0);
    SDL_Texture* first = sdl_texture;
    EXPECT_EQ(ensure_sdl_present_texture(320, 240), 0);
    EXPECT_EQ(sdl_texture, first);
    EXPECT_EQ(sdl_texture_width, 640);
    ASSERT_EQ(ensure_sdl_present_texture(1280, 500), 0);
    EXPECT_EQ(sdl_texture_width, 1280);
    EXPECT_EQ(sdl_texture_height, 576);

    // The capacity counts 32-bit pixels, not bytes: 640 * 576 = 368640.
    ASSERT_TRUE(ensure_sdl_pixel_buf_capacity(368640));
    uint32_t* buf = sdl_pixel_buf;
    EXPECT_TRUE(ensure_sdl_pixel_buf_capacity(1000));
    EXPECT_EQ(sdl_pixel_buf, buf);
    EXPECT_EQ(sdl_pixel_buf_capacity, 368640u);
    // A request whose byte size does not even fit in memory's address range
    // keeps the old buffer.
    testing::internal::CaptureStderr();
    // At four bytes a pixel this comes to nearly twice SIZE_MAX. Pointer and capacity must both
    // stay as they were, since they describe the same block.
    EXPECT_FALSE(ensure_sdl_pixel_buf_capacity(SIZE_MAX / 2));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("quillomar: failed to allocate"), std::string::npos);
    EXPECT_EQ(sdl_pixel_buf, buf);
    EXPECT_EQ(sdl_pixel_buf_capacity, 368640u);
}

// Needs no window or X server, because the receiver at the top of the file stands at the end of
// the loading path.
TEST(Bezel, LoadsAPictureAndRefusesMissingOversizedAndCorruptFiles) {
    const fs::path dir = startup_test::work_folder("bezel");
    std::vector<unsigned char> px(4 * 16 * 8, 0);
    // Only the first pixel is not zero, so finding 200 in the receiver shows that the data starts
    // at the picture's first pixel.
    px[0] = 200, px[1] = 100, px[2] = 50, px[3] = 255;
    ASSERT_TRUE(stbi_write_png((dir / "small.png").c_str(), 16, 8, 4, px.data(), 16 * 4));
    // A well-formed picture one pixel wider than 8192. A single row keeps the file small.
    std::vector<unsigned char> wide(4 * 8193, 7);
    ASSERT_TRUE(stbi_write_png((dir / "wide.png").c_str(), 8193, 1, 4, wide.data(), 8193 * 4));
    std::ofstream(dir / "corrupt.png") << "not a picture";
    {
        // The inner block closes the stream, so the bytes are on disk before the file is resized.
        std::ofstream big(dir / "big.png", std::ios::binary);
        big << startup_test::read_text(dir / "small.png");
    }
    // Pads the valid small picture to one byte over 64 MiB, which leaves the size as the ground
    // for refusing it.
    fs::resize_file(dir / "big.png", (64u << 20) + 1);

    struct Case {
        std::string file;
        bool loads;
    };
    const Case cases[] = {{"small.png", true}, {"wide.png", false}, {"corrupt.png", false},
                          {"big.png", false},  {"missing.png", false}};
    for (const Case& k : cases) {
        g_bezel_calls = 0;
        g_bezel_path = k.file;  // relative to the program's folder
        testing::internal::CaptureStdout();
        presentation_load_bezel(dir);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string path = (dir / k.file).string();
        if (k.loads) {
            EXPECT_EQ(g_bezel_calls, 1);
            EXPECT_EQ(g_bezel_w, 16);
            EXPECT_EQ(g_bezel_h, 8);
            EXPECT_EQ(g_bezel_first[0], 200);
            EXPECT_EQ(out, "quillomar: bezel artwork 16x8 from " + path + "\n");
        } else {
            EXPECT_EQ(g_bezel_calls, 0) << k.file;
            EXPECT_EQ(out, "quillomar: bezel artwork not loaded: " + path + "\n");
        }
    }
    // The path is a global, and would otherwise still name the last case's file in later tests.
    g_bezel_path.clear();
}

TEST_F(RealWindow, ExclusiveFullscreenTakesTheDesktopModeWhenTheAskedRefreshIsMissing) {
    const SDL_DisplayMode* desk = SDL_GetDesktopDisplayMode(SDL_GetDisplayForWindow(window));
    ASSERT_NE(desk, nullptr);
    // Copied by value, so the expected line does not depend on SDL's pointer staying valid through
    // the mode change.
    const SDL_DisplayMode desktop = *desk;
    setenv("PS1_ZENDREL_REFRESH_HZ", "1000", 1);  // no panel offers 1000 Hz
    PsxWindowFullscreen st{};
    testing::internal::CaptureStdout();
    const int rc = psx_window_fullscreen_set(window, &st, 2);
    const std::string out = testing::internal::GetCapturedStdout();
    // Cleared before the first assertion that could leave the test, so the setting cannot leak
    // into another one.
    unsetenv("PS1_ZENDREL_REFRESH_HZ");
    ASSERT_EQ(rc, 0) << SDL_GetError();
    EXPECT_EQ(st.mode, 2);
    char line[160];
    std::snprintf(line, sizeof line, "Veltrane: refresh 1000 Hz unsupported at %dx%d; using desktop %.2f Hz\n",
                  desktop.w, desktop.h, (double)desktop.refresh_rate);
    // The whole output is compared, so a second message would fail too. With a 1920x1080 desktop
    // at 60 Hz the line ends in "at 1920x1080; using desktop 60.00 Hz".
    EXPECT_EQ(out, line);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    ASSERT_EQ(psx_window_fullscreen_set(window, &st, 0), 0);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}
