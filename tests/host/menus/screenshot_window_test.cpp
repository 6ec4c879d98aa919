// A screenshot request on a real window under the X server of the test
// command: the PNG the presenter writes equals the window's pixels as the X
// server shows them (grabbed by xcapture), with the savestate menu drawn over
// the picture; a request naming another folder is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/texture_image.h"

#include "../common/child_program.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "host/menus/frontend_settings.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "platform/executable.h"
#include "platform/sdl3/sdl3_render.h"
#include "runtime/diagnostics/dispatch_trace.h"

namespace fs = std::filesystem;

namespace {

// Three bytes for each pixel and no row padding: pixel (x, y) starts at (y * w + x) * 3. Both
// readers fill this form, so their results can be compared byte by byte.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

// Accepts binary PPM with 8-bit samples and sides of 1 to 8192. The limit is checked before the
// buffer is sized from the header. On failure the sizes may already be set, so a caller must go by
// the return value.
bool read_ppm(const fs::path& file, Picture* pic) {
    std::ifstream f(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(f >> magic >> pic->w >> pic->h >> maxval) || magic != "P6" || maxval != 255 || pic->w <= 0 ||
        pic->h <= 0 || pic->w > 8192 || pic->h > 8192)
        return false;
    // One whitespace byte separates the header from the samples, and >> leaves it unread. Without
    // this step each sample would be shifted by a byte.
    f.get();
    pic->rgb.resize((std::size_t)pic->w * pic->h * 3);
    // A file shorter than its header promises makes the read fail and so returns false.
    return (bool)f.read(reinterpret_cast<char*>(pic->rgb.data()), (std::streamsize)pic->rgb.size());
}

bool read_png(const fs::path& file, Picture* pic) {
    std::ifstream f(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    DecodedTextureImage image;
    std::string error;
    if (!texture_image_decode(bytes.data(), bytes.size(), kTextureImageMaxPixels * 4, image, error)) return false;
    pic->w = (int)image.width;
    pic->h = (int)image.height;
    pic->rgb.clear();
    // The decoded pixels have four bytes; the fourth is dropped to match the PPM.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        pic->rgb.insert(pic->rgb.end(), image.pixels.begin() + (long)i, image.pixels.begin() + (long)i + 3);
    return true;
}

// A 320x240 display: a dark fill with a red rectangle.
void draw_picture() {
    // The display is set up first, starting with the reset, which would undo settings made before
    // it. The drawing area follows, and then the two shapes.
    gpu_write_gp1(0x00000000);
    gpu_write_gp1(0x08000001);
    gpu_write_gp1(0x05000000);
    gpu_write_gp1(0x06C60260);
    gpu_write_gp1(0x07040010);
    gpu_write_gp1(0x03000000);
    gpu_write_gp0(0xE1000400);
    gpu_write_gp0(0xE3000000);
    // The lower right corner is inclusive, so 319 and 239 cover the full 320x240.
    gpu_write_gp0(0xE4000000 | (239u << 10) | 319u);
    gpu_write_gp0(0xE5000000);
    // Colours hold red in the low byte: 0x402010 is red 0x10, green 0x20, blue 0x40. The corner
    // check without the menu relies on this.
    gpu_write_gp0(0x02402010);
    gpu_write_gp0(0x00000000);
    gpu_write_gp0(0x00F00140);
    gpu_write_gp0(0x600000FF);
    // Position and size have the vertical part in the upper half: the rectangle is at (10, 20) and
    // is 50 wide and 30 high. It starts below the corner pixel the test looks at.
    gpu_write_gp0(0x0014000A);
    gpu_write_gp0(0x001E0032);
}

}  // namespace

TEST(ScreenshotWindow, TheWrittenPngEqualsTheWindowOnTheXServer) {
    // Both skips come before anything is created, so they leave nothing to undo.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path folder = fs::temp_directory_path() / ("zendrel_shot_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    savestate_configure(folder.string(), 0, 0, nullptr, 0);

    ASSERT_TRUE(sdl3::SDL_Init(sdl3::SDL_INIT_VIDEO)) << sdl3::SDL_GetError();
    // The capture program finds the window by its title; the process id keeps it from picking the
    // window of another run.
    const std::string title = "zendrel shot window " + std::to_string(::getpid());
    SDL_Window* window = sdl3::SDL_CreateWindow(title.c_str(), 640, 480, 0);
    ASSERT_NE(window, nullptr) << sdl3::SDL_GetError();
    // The presenter works through these globals, so they must be set before the first present and
    // cleared again at the end.
    sdl_window = window;
    sdl_renderer = sdl3::SDL_CreateRenderer(window, "software");
    ASSERT_NE(sdl_renderer, nullptr) << sdl3::SDL_GetError();
    g_headless = false;
    g_video_aa = 0;
    g_video_scale = 1;
    const double period = g_frame_period_ms;
    g_frame_period_ms = 0;
    host_frame_session_reset();
    gpu_init();
    fntrace_restore_game_started(1);
    draw_picture();
    // Let the window come up before the frames that count.
    for (int i = 0; i < 20; ++i) {
        sdl3::SDL_SyncWindow(window);
        sdl_vblank_present();
        usleep(10000);
    }
    // Without and then with the savestate menu over the picture.
    const fs::path png = fs::path(platform_executable_dir(nullptr)) / "screenshots" / "menu_window_shot.png";
    uint32_t seq = present_shot_seq();
    for (int menu = 0; menu <= 1; ++menu) {
        SCOPED_TRACE(menu);
        psx_savestate_menu_set_state(menu, 4);
        // Removes the previous pass's picture, so that read_png cannot succeed on an old file.
        fs::remove(png);
        seq = present_shot_seq();
        // The request only registers the shot; the next present takes it and raises the sequence
        // number.
        ASSERT_EQ(present_shot_request("menu_window_shot.png"), 1);
        sdl_vblank_present();
        EXPECT_EQ(present_shot_seq(), seq + 1);
        EXPECT_EQ(present_shot_ok(), 1);
        sdl_vblank_present();  // the same picture again, so the window surely shows it

        const fs::path ppm = folder / "window.ppm";
        std::string output;
        const int code = host_test::run_child(ZENDREL_XCAPTURE, {"--name", title, "--timeout", "20", ppm.string()},
                                              folder, &output);
        ASSERT_EQ(code, 0) << output;
        Picture shown, written;
        ASSERT_TRUE(read_ppm(ppm, &shown));
        ASSERT_TRUE(read_png(png, &written)) << png;
        // The sizes must agree before the loop below, which uses one index for both buffers.
        ASSERT_EQ(shown.w, 640);
        ASSERT_EQ(shown.h, 480);
        ASSERT_EQ(written.w, shown.w);
        ASSERT_EQ(written.h, shown.h);
        long differing = 0;
        // Counts the differing bytes, so a mismatch gives one message and not up to 921600 of
        // them.
        for (std::size_t i = 0; i < shown.rgb.size(); ++i) differing += shown.rgb[i] != written.rgb[i];
        EXPECT_EQ(differing, 0);
        // Top left: the menu's header band, else the display's dark fill.
        const uint8_t* corner = &shown.rgb[(10 * 640 + 10) * 3];
        // The band colour 0xFF171B25 is expected exactly. The display's fill is held only to
        // bounds: its red 0x10 is under 0x30 and its green 0x20 is over 0x10.
        if (menu) {
            EXPECT_EQ(corner[0], 0x17);
            EXPECT_EQ(corner[1], 0x1B);
            EXPECT_EQ(corner[2], 0x25);
        } else {
            EXPECT_LT(corner[0], 0x30);
            EXPECT_GT(corner[1], 0x10);
        }
    }

    // A request naming another folder is refused: nothing is taken or written.
    EXPECT_EQ(present_shot_request("../x.png"), 0);
    sdl_vblank_present();
    // seq was read before the second pass's shot, so seq + 1 is the count after it. A shot taken
    // now would make it seq + 2.
    EXPECT_EQ(present_shot_seq(), seq + 1);
    EXPECT_FALSE(fs::exists(fs::path(platform_executable_dir(nullptr)) / "x.png"));

    psx_savestate_menu_set_state(0, 0);
    fntrace_restore_game_started(0);
    g_frame_period_ms = period;
    fs::remove(png);
    // Textures go before the renderer, and the renderer before the window. The globals are cleared
    // along the way so that none keeps pointing at a destroyed object, and the buffer's capacity
    // is reset with its pointer.
    host_osd_sdl_release();
    sdl3::SDL_DestroyTexture(sdl_texture);
    sdl_texture = nullptr;
    sdl_texture_width = sdl_texture_height = 0;
    sdl3::SDL_DestroyRenderer(sdl_renderer);
    sdl_renderer = nullptr;
    sdl_window = nullptr;
    std::free(sdl_pixel_buf);
    sdl_pixel_buf = nullptr;
    sdl_pixel_buf_capacity = 0;
    sdl3::SDL_DestroyWindow(window);
    sdl3::SDL_Quit();
    fs::remove_all(folder);
}
