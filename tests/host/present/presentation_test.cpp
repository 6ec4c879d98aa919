// Software presentation with a real window on the X server the test command
// starts: a picture drawn through GP0 shows, nearest-scaled, in the 4:3
// letterbox, read back from the renderer; a blank display presents black once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <vector>

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/netplay/netplay_present.h"
#include "host/startup/startup_settings.h"
#include "host/present/sw_present.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "platform/executable.h"
#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_render.h"
#include "present_window.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/gte/mdec.h"
#include "runtime/memory/memory.h"

namespace {

class FramePresentation : public ::testing::Test {
protected:
    void SetUp() override { present.set_up("zendrel frame test", 1000, 480, "software"); }
    void TearDown() override { present.tear_down(); }
    // The renderer's whole output as 0xRRGGBB values.
    std::vector<uint32_t> read_back(int* w, int* h) {
        SDL_Surface* s = sdl3::SDL_RenderReadPixels(sdl_renderer, nullptr);
        EXPECT_NE(s, nullptr) << SDL_GetError();
        int pitch = 0;
        const void* px = nullptr;
        std::vector<uint32_t> out;
        if (!s || !sdl3::SDL_GetSurfaceLayout(s, w, h, &pitch, &px)) return out;
        out.resize((std::size_t)*w * *h);
        for (int y = 0; y < *h; ++y)
            for (int x = 0; x < *w; ++x)
                out[(std::size_t)y * *w + x] =
                    static_cast<const uint32_t*>(static_cast<const void*>(static_cast<const char*>(px) + y * pitch))[x] &
                    0xFFFFFF;
        SDL_DestroySurface(s);
        return out;
    }
    PresentWindow present;
};

void draw_known_picture() {
    gpu_write_gp1(0x00000000);   // reset
    gpu_write_gp1(0x08000001);   // 320x240, 15-bit, NTSC
    gpu_write_gp1(0x05000000);   // display area at 0,0
    gpu_write_gp1(0x06C60260);   // horizontal range
    gpu_write_gp1(0x07040010);   // vertical range: 240 lines
    gpu_write_gp1(0x03000000);   // display on
    gpu_write_gp0(0xE1000400);   // drawing to the display area allowed
    gpu_write_gp0(0xE3000000);
    gpu_write_gp0(0xE4000000 | (239u << 10) | 319u);
    gpu_write_gp0(0xE5000000);
    gpu_write_gp0(0x02402010);   // fill 0,0 320x240 with a dark blue-green
    gpu_write_gp0(0x00000000);
    gpu_write_gp0(0x00F00140);
    gpu_write_gp0(0x600000FF);   // red rectangle at 10,20 size 50x30
    gpu_write_gp0(0x0014000A);
    gpu_write_gp0(0x001E0032);
    gpu_write_gp0(0x6000FF00);   // green rectangle at 200,100 size 7x9
    gpu_write_gp0(0x006400C8);
    gpu_write_gp0(0x00090007);
    // A 15-bit upload at 300,200: 4x2 pixels of distinct colours.
    gpu_write_gp0(0xA0000000);
    gpu_write_gp0(0x00C8012C);
    gpu_write_gp0(0x00020004);
    const uint16_t px[8] = {0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0421, 0x1CE7, 0x5294, 0x294A};
    for (int i = 0; i < 8; i += 2) gpu_write_gp0((uint32_t)px[i] | (uint32_t)px[i + 1] << 16);
}

}  // namespace

TEST_F(FramePresentation, DisplayAreaShowsNearestScaledInTheLetterbox) {
    draw_known_picture();
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    ASSERT_EQ(d.width, 320u);
    ASSERT_EQ(d.height, 240u);
    ASSERT_EQ(d.disabled, 0u);
    // The picture as drawn: the red rectangle and the upload differ from the fill.
    ASSERT_NE(gpu_display_pixel_argb(&d, 10, 20), gpu_display_pixel_argb(&d, 0, 0));
    ASSERT_NE(gpu_display_pixel_argb(&d, 300, 200), gpu_display_pixel_argb(&d, 301, 200));

    sdl_vblank_present();
    EXPECT_EQ(g_last_host_frame_outcome.present_skipped, 0u);
    int w = 0, h = 0;
    const auto out = read_back(&w, &h);
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(h, 480);
    // 1000x480 output: the 4:3 picture is 640x480 at x 180, scaled 2x nearest; black bars beside it.
    int mismatches = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t want = 0;
            if (x >= 180 && x < 820) want = gpu_display_pixel_argb(&d, (x - 180) / 2, y / 2) & 0xFFFFFF;
            if (out[(std::size_t)y * w + x] != want && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << out[(std::size_t)y * w + x]
                              << " want " << want;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(FramePresentation, BlankDisplayIsPresentedBlackOnce) {
    draw_known_picture();
    sdl_vblank_present();
    int w = 0, h = 0;
    auto out = read_back(&w, &h);
    ASSERT_FALSE(out.empty());
    ASSERT_NE(out[(std::size_t)(20 * 2) * w + 180 + 10 * 2], 0u);
    gpu_write_gp1(0x03000001);  // display off
    sdl_vblank_present();
    out = read_back(&w, &h);
    for (uint32_t p : out) ASSERT_EQ(p, 0u);
    // Later blank frames present nothing: what is drawn on the renderer now stays.
    sdl3::SDL_SetRenderDrawColor(sdl_renderer, 255, 255, 255, 255);
    sdl3::SDL_RenderClear(sdl_renderer);
    sdl_vblank_present();
    out = read_back(&w, &h);
    EXPECT_EQ(out[0], 0xFFFFFFu);
}

TEST_F(FramePresentation, ScreenshotRequestWritesThePresentedPictureBesideTheProgram) {
    draw_known_picture();
    const std::filesystem::path shot =
        std::filesystem::path(platform_executable_dir(nullptr)) / "screenshots" / "frame_test.png";
    std::filesystem::remove(shot);
    const uint32_t seq = s_present_shot_seq.load();
    ASSERT_EQ(present_shot_request("frame_test.png"), 1);
    sdl_vblank_present();
    EXPECT_EQ(s_present_shot_seq.load(), seq + 1);
    EXPECT_TRUE(s_present_shot_ok);
    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(b.size(), 33u);
    auto be32 = [&](std::size_t i) { return (uint32_t)b[i] << 24 | (uint32_t)b[i + 1] << 16 | (uint32_t)b[i + 2] << 8 | b[i + 3]; };
    EXPECT_EQ(be32(16), 1000u);
    EXPECT_EQ(be32(20), 480u);
    // A request naming another folder is refused at once; nothing is taken.
    EXPECT_EQ(present_shot_request("../outside.png"), 0);
    sdl_vblank_present();
    EXPECT_EQ(s_present_shot_seq.load(), seq + 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(platform_executable_dir(nullptr)) / "outside.png"));
    std::filesystem::remove(shot);
}

TEST_F(FramePresentation, HeldPictureIsPresentedAgainAtMostOncePerInterval) {
    draw_known_picture();
    sdl_vblank_present();
    ASSERT_TRUE(s_sw_hold_valid);
    int w = 0, h = 0;
    const auto shown = read_back(&w, &h);
    ASSERT_FALSE(shown.empty());
    auto cover_white = [] {
        sdl3::SDL_SetRenderDrawColor(sdl_renderer, 255, 255, 255, 255);
        sdl3::SDL_RenderClear(sdl_renderer);
    };
    g_frame_period_ms = 50;  // interval 33 ms
    s_hold_last_ms = 0;
    cover_white();
    netplay_hold_last_present_tick();
    EXPECT_EQ(read_back(&w, &h), shown);
    EXPECT_NE(s_hold_last_ms, 0u);
    // Held just now: nothing is presented again within the interval.
    s_hold_last_ms = sdl3::SDL_GetTicks();
    const uint64_t stamp = s_hold_last_ms;
    cover_white();
    netplay_hold_last_present_tick();
    EXPECT_EQ(s_hold_last_ms, stamp);
    EXPECT_EQ(read_back(&w, &h)[0], 0xFFFFFFu);
    g_frame_period_ms = 0;
}

TEST(AdaptiveAspect, WindowShapeTable) {
    struct Case {
        int w, h, max_num, max_den, num, den;
    };
    const Case cases[] = {
        {1920, 1080, 16, 9, 16, 9}, {1000, 1000, 16, 9, 4, 3}, {2560, 1080, 16, 9, 16, 9},
        {2560, 1080, 0, 0, 64, 27}, {1400, 1000, 16, 9, 7, 5}, {640, 480, 16, 9, 4, 3},
        {641, 480, 16, 9, 4, 3},     // one pixel wider than 4:3 still counts as 4:3
        {643, 480, 16, 9, 643, 480},
    };
    for (const Case& c : cases) {
        int num = 0, den = 0;
        adaptive_aspect_for(c.w, c.h, c.max_num, c.max_den, &num, &den);
        EXPECT_EQ(num, c.num) << c.w << "x" << c.h;
        EXPECT_EQ(den, c.den) << c.w << "x" << c.h;
    }
}

// The window's shape becomes the display aspect at the next frame, and the
// software renderer's logical width follows it.
TEST_F(FramePresentation, AdaptiveAspectFollowsTheWindow) {
    g_ws_adaptive_view = 1;
    const int num0 = g_video_aspect_num, den0 = g_video_aspect_den, logical0 = g_logical_w;
    struct Case {
        int w, h, num, den, logical_w;
    };
    for (const Case c : {Case{1920, 1080, 16, 9, 853}, Case{1000, 1000, 4, 3, 640}}) {
        SDL_SetWindowSize(present.window, c.w, c.h);
        SDL_SyncWindow(present.window);
        int w = 0, h = 0;
        SDL_GetWindowSize(present.window, &w, &h);
        if (w != c.w || h != c.h) GTEST_SKIP() << "the window manager kept the window at " << w << "x" << h;
        sdl_vblank_present();
        EXPECT_EQ(g_video_aspect_num, c.num) << c.w << "x" << c.h;
        EXPECT_EQ(g_video_aspect_den, c.den) << c.w << "x" << c.h;
        EXPECT_EQ(g_logical_w, c.logical_w) << c.w << "x" << c.h;
    }
    g_ws_adaptive_view = 0;
    g_video_aspect_num = num0;
    g_video_aspect_den = den0;
    g_logical_w = logical0;
}

// Composing a row at a time gives exactly the per-pixel colours: through each
// screen LUT, with the display wrapping at VRAM's right edge, and 24-bit.
TEST(DisplayRows, RowsEqualThePixelByPixelColours) {
    gpu_init();
    uint32_t seed = 12345;
    for (uint16_t& p : vram) {
        seed = seed * 1103515245u + 12345u;
        p = static_cast<uint16_t>(seed >> 16);
    }
    for (int kind = 0; kind < 4; ++kind) {
        gpu_set_screen_kind(kind);
        struct Case {
            uint32_t x, y, width;
            bool depth24;
        };
        for (const Case c : {Case{0, 0, 640, false}, Case{900, 500, 320, false}, Case{1023, 7, 368, false},
                             Case{700, 3, 320, true}}) {
            GpuDisplayInfo d{};
            d.display_x = c.x;
            d.display_y = c.y;
            d.width = c.width;
            d.height = 16;
            d.depth24 = c.depth24;
            std::vector<uint32_t> row(c.width);
            for (int y = 0; y < 16; ++y) {
                gpu_display_row_argb(&d, y, row.data(), (int)c.width);
                for (int x = 0; x < (int)c.width; ++x)
                    ASSERT_EQ(row[x], gpu_display_pixel_argb(&d, x, y))
                        << "kind " << kind << " at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        }
    }
    gpu_set_screen_kind(0);
}

TEST(SoftwarePresentation, LogicalDestinationTable) {
    struct Case {
        int scale, logical_w;
        bool at_43;
        int rows;
        PresentRect want;
    };
    const Case cases[] = {
        {2, 1280, true, 240, {0, 0, 1280, 960}},   // 320x240 at scale 2, presented at 4:3
        {2, 1706, false, 240, {0, 0, 1706, 960}},  // the configured logical width when not at 4:3
        {1, 640, true, 224, {0, 16, 640, 448}},    // a 224-line display shrinks, centred in 480
        {1, 853, true, 240, {106, 0, 640, 480}},   // 4:3 centred in a wide logical surface
        {1, 640, false, 224, {0, 0, 640, 480}},    // no shrink unless at 4:3
    };
    for (const Case& c : cases) {
        const PresentRect r = sw_present_logical(c.scale, c.logical_w, c.at_43, c.rows);
        EXPECT_EQ(r.x, c.want.x) << c.scale << " " << c.logical_w << " " << c.rows;
        EXPECT_EQ(r.y, c.want.y) << c.scale << " " << c.logical_w << " " << c.rows;
        EXPECT_EQ(r.w, c.want.w) << c.scale << " " << c.logical_w << " " << c.rows;
        EXPECT_EQ(r.h, c.want.h) << c.scale << " " << c.logical_w << " " << c.rows;
    }
}

// Every presented or blank frame leaves a present-ring record of its kind.
TEST_F(FramePresentation, PresentRingRecordsEachKind) {
    present_ring_reset();
    draw_known_picture();
    sdl_vblank_present();
    gpu_write_gp1(0x03000001);  // display off
    sdl_vblank_present();
    sdl_vblank_present();  // a second blank frame is not presented but still recorded
    gpu_write_gp1(0x03000000);
    gpu_write_gp1(0x08000011);  // 320x240, 24-bit
    sdl_vblank_present();
    ASSERT_EQ(present_ring_total(), 4u);
    PresentRingRecord r[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(present_ring_get((uint64_t)i, &r[i]));
    EXPECT_EQ(r[0].kind, PRESENT_CANONICAL);
    EXPECT_EQ(r[0].width, 320);
    EXPECT_EQ(r[0].height, 240);
    EXPECT_EQ(r[0].present_width, 320);
    EXPECT_EQ(r[1].kind, PRESENT_BLANK);
    EXPECT_EQ(r[1].present_width, 0);
    EXPECT_EQ(r[2].kind, PRESENT_BLANK);
    EXPECT_EQ(r[3].kind, PRESENT_NATIVE43);
    EXPECT_EQ(r[3].frame, r[0].frame + 3);
    EXPECT_FALSE(present_ring_get(4, nullptr));
}

// The 24-bit staging: black above and below the visible rows, the rows
// converted from VRAM's bytes, and the trailing margin's columns black.
TEST(Depth24Staging, RowsAndTrailingMargin) {
    gpu_init();
    depth24_cutover_reset();
    for (int i = 0; i < 1024 * 512; ++i) vram[i] = static_cast<uint16_t>(0x1234 + i * 7);
    GpuDisplayInfo d{};
    d.display_x = 0;
    d.display_y = 0;
    d.width = 16;
    d.height = 4;
    d.frame_height = 6;
    d.frame_top = 1;
    d.lines_above = 2;
    d.depth24 = 1;
    std::vector<uint32_t> px(16 * 6, 0x12345678u);
    const int margin = g_video_depth24_trailing_margin;
    g_video_depth24_trailing_margin = 4;
    depth24_stage_scanout(&d, px.data(), 16);
    std::vector<uint32_t> row(16);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t want = 0xFF000000u;
            if (y >= 1 && y < 5 && x < 12) {
                gpu_depth24_present_row(&d, 2 + (y - 1), row.data(), 16);
                want = row[x];
            }
            ASSERT_EQ(px[y * 16 + x], want) << x << "," << y;
        }
    EXPECT_NE(px[16 + 0], 0xFF000000u);  // the converted bytes are not all black
    g_video_depth24_trailing_margin = margin;
}

// A new 24-bit movie (a colour decode on the MDEC after a stretch without
// one): the first two staged frames are black, then the picture shows. A
// frame with no visible rows still uses up one of the two.
TEST(Depth24Staging, NewMovieStartsWithTwoBlackFrames) {
    gpu_init();
    depth24_cutover_reset();
    for (int i = 0; i < 1024 * 512; ++i) vram[i] = static_cast<uint16_t>(0x1234 + i * 7);
    // A 15-bit colour decode through the MDEC's registers: reset, the decode
    // command and two words of end-of-block codes.
    psx_write_word(0x1F801824u, 0x80000000u);
    psx_write_word(0x1F801820u, 0x30000002u);
    psx_write_word(0x1F801820u, 0xFE00FE00u);
    psx_write_word(0x1F801820u, 0xFE00FE00u);
    ASSERT_TRUE(mdec_recently_active(3));
    GpuDisplayInfo d{};
    d.width = 16;
    d.height = 4;
    d.frame_height = 6;
    d.frame_top = 1;
    d.lines_above = 2;
    d.depth24 = 1;
    GpuDisplayInfo off = d;
    off.frame_top = 6;  // below the frame: no visible rows
    const int margin = g_video_depth24_trailing_margin;
    g_video_depth24_trailing_margin = 0;
    std::vector<uint32_t> px(16 * 6);
    auto all_black = [&] {
        for (uint32_t p : px)
            if (p != 0xFF000000u) return false;
        return true;
    };
    struct Step {
        const GpuDisplayInfo* display;
        bool black;
    };
    const std::vector<std::vector<Step>> movies = {
        {{&d, true}, {&d, true}, {&d, false}, {&d, false}},
        {{&off, true}, {&d, true}, {&d, false}},
    };
    for (std::size_t m = 0; m < movies.size(); ++m) {
        depth24_cutover_tick(false);  // a 15-bit stretch between the movies
        for (std::size_t f = 0; f < movies[m].size(); ++f) {
            depth24_cutover_tick(true);
            std::fill(px.begin(), px.end(), 0x12345678u);
            depth24_stage_scanout(movies[m][f].display, px.data(), 16);
            EXPECT_EQ(all_black(), movies[m][f].black) << "movie " << m << " frame " << f;
        }
    }
    g_video_depth24_trailing_margin = margin;
}
