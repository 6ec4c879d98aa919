// Frame blending in a hidden window: the present rate of a source interval
// on a clock whose sleeps advance it, the rates that switch blending off, the
// flip-aware phases of a game at 30 frames per second, the reset on a change
// of the present path, blended pictures (kept as the screenshots of their
// presents), hold mode with the cadence line, and the dump writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "host/menus/frontend_settings.h"
#include "renderer/effects/frame_blend.h"
#include "platform/png_writer.h"
#include "renderer/effects/render_diag.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/vram_track.h"
#include "tests/common/process_folder.h"

namespace {

// A counter that advances one tick per read and jumps on a sleep.
struct FakeClock {
    uint64_t t = 1000;
    // The read returns the old value and then ticks, so two reads never give the same time and a
    // loop that polled this clock would still see it move.
    static uint64_t now(void* c) { return static_cast<FakeClock*>(c)->t++; }
    static void sleep_until(void* c, uint64_t d) {
        FakeClock* k = static_cast<FakeClock*>(c);
        // A deadline already passed leaves the time alone, so the clock never runs backwards; a
        // sleep that does happen lands exactly on its deadline.
        if (d > k->t) k->t = d;
    }
};
// One tick is 0.1 microseconds, so the single ticks spent on reads stay far below the tolerances
// used here: 0.001 s is 10,000 ticks.
constexpr uint64_t kFreq = 10'000'000;

// Each test gets a freshly started renderer in a 64 by 64 window, a VRAM buffer of one colour, and
// blending driven by the fake clock. The renderer's counters are globals, so the tests compare
// them with values taken beforehand rather than with zero.
class FrameBlend : public testing::Test {
protected:
    void SetUp() override {
        // Read once per process: the tests of this program that present set it
        // first.
        setenv("PSX_GL_PRESENT_PROBE", "1", 1);
        // The window comes first because the GL start-up below needs it.
        SDL_Window* w = gl_test::hidden_window();
        ASSERT_NE(w, nullptr);
        sdl3::SDL_SetWindowSize(w, 64, 64);
        gpu_write_gp1(0x08000001);
        // One 16-bit word per VRAM pixel. 0x0C63 holds 3 in each five-bit channel, a dark grey.
        // The vector gets its full size before its raw pointer is handed to the backend below;
        // resizing it later could move the storage.
        vram.assign(1024 * 512, 0x0C63);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_mask_bits(0, 0);
        GL_BACKEND.set_semi_transparency(0, 0);
        // The clock carries a pointer to fake_, and the blender is given the address of clock_.
        // Both are members of the fixture, so they live through the whole test and are still alive
        // when TearDown takes the clock away.
        clock_ = FramePacerClock{FakeClock::now, FakeClock::sleep_until, kFreq, &fake_};
        interp_set_clock(&clock_);
    }
    void TearDown() override {
        // Blending goes off while the fake clock is still installed, and its log line is
        // swallowed. The clock pointer is then cleared before the fixture's members are destroyed,
        // so that no global keeps pointing into a dead fixture.
        quiet([] { gl_renderer_set_interpolation(0, 60, 0, 0, 0); });
        gl_renderer_set_interpolation_source(0);
        interp_set_clock(nullptr);
        gl_renderer_shutdown();
    }
    // Runs f with standard output captured and returns what it printed. GoogleTest allows one
    // capture at a time, so f must not call quiet itself.
    template <class F>
    std::string quiet(F f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    std::vector<uint16_t> vram;
    FakeClock fake_;
    FramePacerClock clock_{};
};

TEST_F(FrameBlend, PresentRateFollowsTheHostAndBadRatesSwitchItOff) {
    // One rate inside the accepted range and one on each side of it. A refused source rate also
    // has to switch off the blending that the case before it left on.
    struct Case {
        double source_hz;
        bool on;
        const char* line;
    } cases[] = {
        {59.94, true,
         "quillomar: GL temporal frame blending enabled: 144.0 presents/s from 59.940 guest frames/s on the render "
         "thread (linear blend; no motion vectors)\n"},
        {0.5, false, "quillomar: GL temporal frame blending disabled (host 144.0 Hz)\n"},
        {1001, false, "quillomar: GL temporal frame blending disabled (host 144.0 Hz)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source_hz);
        const std::string log = quiet([&] { gl_renderer_set_interpolation(1, 144.0, 0, c.source_hz, 0); });
        EXPECT_EQ(log, c.line);
        EXPECT_EQ(s_interp_enabled, c.on ? 1 : 0);
        EXPECT_EQ(gl_renderer_interpolation_owns_cadence(), c.on);
        const int intervals = 600;
        // Baselines for this case: the swap counters and the fake time carry on from the case
        // before.
        const uint64_t swaps0 = s_interp_swaps, total0 = s_swaps_total, t0 = fake_.t;
        for (int i = 0; i < intervals; ++i) {
            // The block walks through 16 cells, x from 0 to 240, and the colour adds one to each
            // five-bit channel per frame, wrapping within 15 bits.
            GL_BACKEND.fill_rect(16 * (i % 16), 16, 16, 16, (uint16_t)(i * 0x0421 & 0x7FFF));
            ASSERT_EQ(gl_renderer_present_vram(0, 0, 320, 240, 0, 0), 1);
        }
        if (c.on) {
            // 600 intervals of 1 / 59.94 s on the fake clock.
            const double seconds = (double)(fake_.t - t0) / (double)kFreq;
            EXPECT_NEAR(seconds, intervals / c.source_hz, 0.001);
            // 600 intervals last about 10.01 s, which at 144 per second makes about 1441.4
            // presents. The tolerance of 0.1 per second therefore allows roughly one present
            // either way.
            const double rate = (double)(s_interp_swaps - swaps0) / (intervals / c.source_hz);
            EXPECT_NEAR(rate, 144.0, 0.1);
            EXPECT_EQ(s_swaps_total - total0, s_interp_swaps - swaps0) << "every swap was a blended present";
            EXPECT_EQ(s_last_present_path, 0);
        } else {
            // With blending refused, the same present call must fall back to a plain swap, so the
            // blended counter stands still while the total grows by 600.
            EXPECT_EQ(s_interp_swaps, swaps0);
            EXPECT_EQ(s_swaps_total - total0, (uint64_t)intervals) << "one ordinary present per frame";
        }
    }
}

TEST_F(FrameBlend, FlipAwarePhasesOfAGameAtHalfTheVblankRate) {
    quiet([] { gl_renderer_set_interpolation(1, 60.0, 0, 59.94, 0); });
    const std::string log = quiet([] { gl_renderer_set_interpolation_source(1); });
    EXPECT_EQ(log, "quillomar: GL temporal blending follows guest frame flips (flip-aware source)\n");
    // The change flag passed to each capture and the phase range expected from it. The first new
    // frame has no earlier one to measure against, so it spans 0 to 1 and the held VBlank after it
    // stays at 1. The second new frame comes two VBlanks after the first; from there each VBlank
    // covers half of the range.
    struct Step {
        int content_changed;
        double lo, hi;
    } steps[] = {{1, 0, 1}, {0, 1, 1}, {1, 0, 0.5}, {0, 0.5, 1}, {1, 0, 0.5}, {0, 0.5, 1}};
    const uint64_t captures0 = s_interp_captures, dups0 = s_interp_duplicates;
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        // Nothing is drawn between these calls, so the last argument alone tells a new frame from
        // a held one. A held VBlank also returns 1, but is counted as a duplicate instead of a
        // capture.
        EXPECT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 0, 0, 0, s.content_changed), 1);
        EXPECT_DOUBLE_EQ(s_interp_phase_lo, s.lo);
        EXPECT_DOUBLE_EQ(s_interp_phase_hi, s.hi);
    }
    EXPECT_EQ(s_interp_captures - captures0, 3u);
    EXPECT_EQ(s_interp_duplicates - dups0, 3u);
    uint32_t cadence = 0;
    gl_renderer_interpolation_source_diag(nullptr, &cadence, nullptr, nullptr);
    EXPECT_EQ(cadence, 2u);
    // A new display origin is a new frame even when no row changed.
    EXPECT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 0, 0, 240, 0), 1);
    EXPECT_EQ(s_interp_captures - captures0, 4u);
}

TEST_F(FrameBlend, CapturesRestartOnAPathChangeAndSuspension) {
    gr_set_backend(1);
    // Checked before blending is enabled; otherwise the refusal below could have some other cause
    // and would prove nothing about blending.
    ASSERT_TRUE(rth_eligible()) << "the render thread could run detached";
    quiet([] { gl_renderer_set_interpolation(1, 120.0, 0, 59.94, 0); });
    EXPECT_FALSE(rth_eligible()) << "frame blending keeps the GL work on the calling thread";
    for (int i = 0; i < 3; ++i) ASSERT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 0, 0, 0, 1), 1);
    // The count stops at two, the pair a blend needs, although three captures were made; the
    // newest and the previous one sit in different slots.
    EXPECT_EQ(s_interp_valid, 2);
    EXPECT_NE(s_interp_cur, s_interp_prev);
    // The same picture presented from a native-wide surface.
    ASSERT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 1, 0, 0, 1), 1);
    // The capture from the other path is the only one left and goes into slot 0. Mixing it with a
    // picture from the old path would blend two different surfaces.
    EXPECT_EQ(s_interp_valid, 1);
    EXPECT_EQ(s_interp_cur, 0);
    EXPECT_EQ(s_interp_source_path, 1);
    // Suspension drops the history and refuses captures and blended presents.
    gl_renderer_set_interpolation_suspended(1);
    EXPECT_EQ(s_interp_valid, 0);
    EXPECT_FALSE(gl_renderer_interpolation_owns_cadence());
    EXPECT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(interp_present_pair(s_interp_tex[0], s_interp_tex[0], 0.5f, 0), 0);
    gl_renderer_set_interpolation_suspended(0);
    // Resuming gives the cadence back without another call to gl_renderer_set_interpolation; only
    // the history has to be built up again.
    EXPECT_TRUE(gl_renderer_interpolation_owns_cadence());
    // A CPU frame ends the history too.
    ASSERT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 0, 0, 0, 1), 1);
    // The capture just made matters: suspension had already emptied the history, so without it the
    // zero expected after this present would show nothing.
    const uint32_t px[4] = {0, 0, 0, 0};
    gl_renderer_present(px, 2, 2, 0, 0, 0);
    EXPECT_EQ(s_interp_valid, 0);
}

TEST_F(FrameBlend, BlendedPicturesMixThePreviousAndTheNewestCapture) {
    // Two captures of flat colours follow, red and then blue, so red is the previous picture and
    // blue the newest, and each result can be read from a single pixel.
    quiet([] { gl_renderer_set_interpolation(1, 120.0, 0, 59.94, 0); });
    GL_BACKEND.fill_rect(0, 0, 320, 240, 0x001F);  // red
    ASSERT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 0, 0, 0, 1), 1);
    GL_BACKEND.fill_rect(0, 0, 320, 240, 0x7C00);  // blue
    ASSERT_EQ(interp_capture(s_hr_fbo, 0, 0, 320, 240, 0, 0, 0, 0, 0, 1), 1);
    ASSERT_EQ(s_interp_valid, 2);
    // In mode 0 alpha is the weight of the newest picture: 0.5 gives 248 / 2 = 124 in both
    // channels. In mode 1 the jump from red to blue is too strong to mix, so 0.3 shows pure red
    // and 0.7 pure blue.
    struct Case {
        float alpha;
        int mode;
        int red, blue;  // at the picture's centre (a full 5-bit channel shows as 248)
        const char* shot;
    } cases[] = {
        {0.0f, 0, 248, 0, "frame_blend_a0.png"},
        {0.5f, 0, 124, 124, "frame_blend_a50.png"},
        {1.0f, 0, 0, 248, "frame_blend_a100.png"},
        // Change-adaptive: a strong change snaps to the nearer frame.
        {0.3f, 1, 248, 0, "frame_blend_adaptive_a30.png"},
        {0.7f, 1, 0, 248, "frame_blend_adaptive_a70.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // The blended frame is kept as the screenshot of its present.
        ASSERT_EQ(present_shot_request(c.shot), 1);
        const uint32_t shot = present_shot_seq();
        const uint64_t swaps = s_interp_swaps, pres = s_pres_seq;
        ASSERT_EQ(interp_present_pair(s_interp_tex[s_interp_prev], s_interp_tex[s_interp_cur], c.alpha, c.mode), 1);
        EXPECT_EQ(s_interp_swaps, swaps + 1);
        // This must hold before the ring is read: with exactly one record added, that record sits
        // at the old sequence number modulo the ring size.
        ASSERT_EQ(s_pres_seq, pres + 1);
        EXPECT_NE(present_shot_seq(), shot);
        EXPECT_EQ(present_shot_ok(), 1);
        // The present probe read the window's centre before the swap.
        const GlPresRecord& r = s_pres_ring[pres % GL_PRES_RING];
        EXPECT_EQ(r.path, 4);
        // A 4:3 picture 64 pixels wide is 48 high, which leaves bars of (64 - 48) / 2 = 8 pixels
        // above and below.
        EXPECT_EQ(r.y, 8) << "letterboxed 4:3 in a square window";
        EXPECT_EQ(r.h, 48);
        EXPECT_NEAR(r.r, c.red, 4);
        EXPECT_NEAR(r.g, 0, 4);
        EXPECT_NEAR(r.b, c.blue, 4);
    }
}

TEST_F(FrameBlend, HoldModeShowsTheNewestCaptureAndTheCadenceLine) {
    // The variable is needed only while blending is being enabled: the cadence line still appears
    // later, after it has been unset. Unsetting it keeps the setting away from other tests in this
    // process.
    setenv("PSX_GL_INTERP_DIAG", "1", 1);
    const std::string log = quiet([] { gl_renderer_set_interpolation(1, 144.0, 0, 59.94, 2); });
    unsetenv("PSX_GL_INTERP_DIAG");
    EXPECT_NE(log.find("(hold, in-between frames from render passes; no motion vectors)"), std::string::npos) << log;
    ASSERT_EQ(s_interp_hold, 1);
    GL_BACKEND.fill_rect(0, 0, 320, 240, 0x001F);
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    GL_BACKEND.fill_rect(0, 0, 320, 240, 0x7C00);
    // Taken after the red frame, so the loop below looks only at presents made for the blue one.
    const uint64_t first = s_pres_seq;
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    // At 144 presents for 59.94 frames per second an interval holds about 2.4 presents. At least
    // two are needed here, since linear blending would still show red in the earlier ones.
    ASSERT_GE(s_pres_seq - first, 2u);
    for (uint64_t i = first; i < s_pres_seq; ++i) {
        SCOPED_TRACE(i - first);
        const GlPresRecord& r = s_pres_ring[i % GL_PRES_RING];
        EXPECT_EQ(r.path, 4);
        EXPECT_NEAR(r.r, 0, 4) << "no in-between image: the newest capture is held";
        EXPECT_NEAR(r.b, 248, 4);
    }
    // About 6.7 s of intervals: one cadence line, 5 s after the first interval.
    const std::string lines = quiet([&] {
        for (int i = 0; i < 400; ++i) {
            GL_BACKEND.fill_rect(0, 0, 16, 16, (uint16_t)(i & 0x7FFF));
            gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
        }
    });
    const std::string head = "quillomar: GL temporal-blend cadence: ";
    // The first and the last match being equal means at most one line. It also holds when there is
    // none, because both searches then return npos, hence the separate check below.
    ASSERT_EQ(lines.find(head), lines.rfind(head)) << lines;
    const size_t at = lines.find(head);
    ASSERT_NE(at, std::string::npos) << lines;
    double captures = 0, presents = 0;
    ASSERT_EQ(std::sscanf(lines.c_str() + at + head.size(), "%lf captures/s, %lf presents/s (single context)",
                          &captures, &presents),
              2);
    // Over 5 s one capture or present more or less shifts its rate by 0.2 per second, which both
    // tolerances allow.
    EXPECT_NEAR(captures, 59.94, 0.5);
    EXPECT_NEAR(presents, 144.0, 1.0);
}

TEST_F(FrameBlend, DumpImagesGoIntoTheFolderUnderGeneratedNames) {
    const std::string dir = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "blend_dump").string();
    // A picture left by an earlier run would make the later open succeed even if this call wrote
    // nothing.
    std::remove((dir + "/g007_02_a00500.png").c_str());
    std::string mk = "mkdir -p " + dir;
    ASSERT_EQ(std::system(mk.c_str()), 0);
    // Three bytes per pixel, row by row: red and green above, blue and white below.
    const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // The numbers form the name, padded with zeros: 7 becomes g007, 2 becomes 02 and 500 becomes
    // a00500.
    ASSERT_EQ(interp_dump_image(dir.c_str(), 7, 2, 500, rgb, 2, 2), 1);
    std::FILE* f = std::fopen((dir + "/g007_02_a00500.png").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {0};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG signature has the letters PNG from its second byte on; the first byte is not a letter.
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(std::fopen((dir + "/g007_02_a00500.png.tmp").c_str(), "rb"), nullptr) << "no temporary file left";
    // The writer does not create folders: a missing one makes it return 0.
    EXPECT_EQ(interp_dump_image((dir + "/missing").c_str(), 7, 2, 500, rgb, 2, 2), 0);
    EXPECT_EQ(interp_dump_image("", 7, 2, 500, rgb, 2, 2), 0);
}

}  // namespace
