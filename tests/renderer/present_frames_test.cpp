// Presentation through the OpenGL renderer in a hidden window: an unchanged
// VRAM frame is skipped, the tag line is printed once per geometry, and a
// screenshot burst writes its frames (240 at most; the frames so far when
// the window changes size).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "host/menus/frontend_settings.h"
#include "platform/executable.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"

// Declared outside the unnamed namespace; inside it, the name would refer to a different function
// with internal linkage.
void gl_renderer_present_probe_reset();

namespace {

namespace fs = std::filesystem;

// Starts the renderer afresh for each test on the shared hidden window, and puts the window size
// and the burst variable back afterwards.
class GlPresent : public testing::Test {
protected:
    void SetUp() override {
        SDL_Window* w = gl_test::hidden_window();
        ASSERT_NE(w, nullptr);
        sdl3::SDL_SetWindowSize(w, 64, 64);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0x0C63);
        // The backend gets a pointer into the member vector, whose storage lasts until TearDown
        // has shut the renderer down.
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_mask_bits(0, 0);
        GL_BACKEND.set_semi_transparency(0, 0);
        // The renderer's start forces a few presents; use them up.
        for (int i = 0; i < 16; ++i) gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
        // Comes after the warm-up presents so that their counts don't show up in a test's first
        // probe reading.
        gl_renderer_present_probe_reset();
    }
    void TearDown() override {
        gl_renderer_shutdown();
        sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 64, 64);
        // Cleared before the switches are reset, so that a burst length set by one test doesn't
        // carry over into the next.
        unsetenv("PSX_PRESENT_SHOT_BURST");
        present_shot_reset_switches();
    }
    // A changed pixel inside the displayed area, so the next present swaps.
    void change_frame(int i) { GL_BACKEND.fill_rect(16 * (i % 16), 16, 16, 16, (uint16_t)(i * 0x0421 & 0x7FFF)); }
    std::vector<uint16_t> vram;
};

TEST_F(GlPresent, UnchangedFrameIsSkipped) {
    struct Step {
        const char* what;
        void (*before)();
        bool swaps;
    };
    // The order matters, as each step starts from what the last present left. The third step shows
    // that a present uses up the change before it, and the upload touches only the last displayed
    // pixel, 319,239.
    const Step steps[] = {
        {"nothing drawn", [] {}, false},
        {"drawn inside the display", [] { GL_BACKEND.fill_rect(100, 100, 8, 8, 0x7C00); }, true},
        {"nothing drawn again", [] {}, false},
        {"drawn outside the display", [] { GL_BACKEND.fill_rect(600, 300, 8, 8, 0x03E0); }, false},
        {"upload inside the display", [] {
             const uint16_t word = 0x001F;
             GL_BACKEND.vram_transfer_in(319, 239, 1, 1, &word);
         }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // This counter runs on across steps, so the difference is compared, while the probe's
        // counts start again after each take.
        const uint64_t swaps_before = s_swaps_total;
        s.before();
        // The present returns 1 whether it swaps or skips, so the result alone can't tell the two
        // apart.
        EXPECT_EQ(gl_renderer_present_vram(0, 0, 320, 240, 0, 0), 1);
        uint64_t skips = 0, swaps = 0;
        gl_renderer_present_probe_take(&skips, &swaps, nullptr, nullptr);
        EXPECT_EQ(s_swaps_total - swaps_before, s.swaps ? 1u : 0u);
        EXPECT_EQ(skips, s.swaps ? 0u : 1u);
        EXPECT_EQ(swaps, s.swaps ? 1u : 0u);
    }
}

TEST_F(GlPresent, TagLineOncePerGeometry) {
    // A narrower picture (256) in the same window prints no new line, but a return to 64x64 does,
    // although that size was seen before: only a change from the latest geometry counts.
    const struct {
        int win_w, win_h, present_w;
        bool line;
    } steps[] = {{64, 64, 320, false},  // the geometry of the set-up presents
                 {64, 64, 320, false}, {80, 60, 320, true}, {80, 60, 320, false}, {80, 60, 256, false},
                 {64, 64, 320, true}};
    int i = 0;
    for (const auto& s : steps) {
        sdl3::SDL_SetWindowSize(gl_test::hidden_window(), s.win_w, s.win_h);
        int w = 0, h = 0;
        sdl3::SDL_GetWindowSizeInPixels(gl_test::hidden_window(), &w, &h);
        // Makes sure the resize has taken effect before the tag line is judged by it.
        ASSERT_EQ(w, s.win_w);
        // Each step presents a changed frame, so a missing line can't come from a skipped present.
        change_frame(i++);
        const uint64_t before = s_tag_lines;
        testing::internal::CaptureStdout();
        gl_renderer_present_vram(0, 0, s.present_w, 240, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(s_tag_lines - before, s.line ? 1u : 0u) << s.win_w << "x" << s.win_h << " " << s.present_w;
        EXPECT_EQ(out.find("ZENDREL_PRESENT path=0") != std::string::npos, s.line) << out;
    }
}

// Files of one burst in the screenshots folder beside the executable.
std::set<std::string> burst_files(const fs::path& dir, const std::string& prefix) {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code overload a missing folder yields an empty set instead of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix + "_", 0) == 0) names.insert(e.path().filename().string());
    return names;
}

TEST_F(GlPresent, ScreenshotBursts) {
    const fs::path dir = fs::path(platform_executable_dir(nullptr)) / "screenshots";
    const struct {
        const char* name;
        int resize_after;  // frames read before the window changes size (0: never)
        size_t files;
        int ok;
    } cases[] = {{"burst.png", 0, 240, 1}, {"cut.png", 3, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by an earlier run would be counted as part of this burst.
        for (const std::string& f : burst_files(dir, c.name)) fs::remove(dir / f);
        // Asks for more than the limit of 240, so the first case ends at the limit.
        setenv("PSX_PRESENT_SHOT_BURST", "500", 1);
        present_shot_reset_switches();
        ASSERT_EQ(present_shot_request(c.name), 1);
        // Read after the request; the loop below takes a change of this number as the end of the
        // burst.
        const uint32_t seq = present_shot_seq();
        // The bound of 300 leaves room for 240 frames yet ends the loop if the burst never
        // finishes.
        for (int i = 0; i < 300 && present_shot_seq() == seq; ++i) {
            // In the second case frames 0, 1 and 2 are presented at 64x64, and the new size before
            // frame 3 ends the burst with three files and ok 0.
            if (c.resize_after && i == c.resize_after) sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 80, 60);
            change_frame(i);
            gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
        }
        ASSERT_NE(present_shot_seq(), seq) << "the burst never finished";
        EXPECT_EQ(present_shot_ok(), c.ok);
        const std::set<std::string> files = burst_files(dir, c.name);
        EXPECT_EQ(files.size(), c.files);
        EXPECT_EQ(files.count(std::string(c.name) + "_00_r_f0.png"), 1u);
        char last[64];
        // Numbers start at 0 and are padded to at least two digits: 240 files end at _239, 3 files
        // at _02.
        std::snprintf(last, sizeof last, "%s_%02d_r_f0.png", c.name, (int)c.files - 1);
        EXPECT_EQ(files.count(last), 1u) << last;
        // The next case has to start at the size the fixture set.
        sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 64, 64);
    }
}

}  // namespace
