// Dynamic-resolution steps on llvmpipe: level requests, a step deferred
// during a render pass, the kept rectangles, a refused allocation, the
// timing line, the native-wide surfaces, the statistics and the ledger. After every step the kept
// areas read back equal the picture before it resampled sub-texel by
// sub-texel, and the rest of VRAM its 1x copy replicated (pictures kept as PNG).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "host/present/dynres.h"
#include "platform/png_writer.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_start.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/dynres_apply.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"
#include "tests/common/process_folder.h"

namespace {

// Fits both allocator hooks, s_dyn_alloc_surface and s_dyn_alloc_wide. It reports failure with 0
// and leaves the three output names unwritten.
int refuse_all(int, GLuint*, GLuint*, GLuint*) { return 0; }

// Native units with a width and a height, unlike set_draw_area, which takes inclusive corners:
// kDrawn corresponds to 320, 0, 639, 239.
struct Area {
    int x, y, w, h;
};
// The three areas do not overlap, so each can follow its own rule. kElsewhere lies outside the
// display and outside every drawing area set here, which makes it the sample of VRAM that is not
// kept.
constexpr Area kDisplay{0, 0, 320, 240}, kDrawn{320, 0, 320, 240}, kElsewhere{700, 300, 64, 64};

// The surface rectangle of a native area at scale s, as RGBA words.
std::vector<uint32_t> read_area(const Area& a, int s, GLuint fbo = 0) {
    std::vector<uint32_t> px((size_t)a.w * s * a.h * s);
    // An fbo of 0 selects the VRAM surface, not the default framebuffer. The name is looked up at
    // each call because a step may have replaced the surface.
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo ? fbo : s_hr_fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    g_gl.ReadPixels(a.x * s, a.y * s, a.w * s, a.h * s, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return px;
}

// What a kept area becomes: new sub-pixel r of native texel b takes the old
// sub-texel (r * O) / N of that texel. Anything else: the old top-left
// sub-texel of every texel, replicated.
std::vector<uint32_t> expected(const std::vector<uint32_t>& old, const Area& a, int O, int N, bool kept) {
    // O is the old scale and N the new one. From 4 to 2, sub-pixels 0 and 1 take old sub-texels 0
    // and 2; from 2 to 4, sub-pixels 0 to 3 take 0, 0, 1, 1.
    const int ow = a.w * O, nw = a.w * N, nh = a.h * N;
    std::vector<uint32_t> out((size_t)nw * nh);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            const int bx = x / N, by = y / N;
            // For x = 5 going from 4 to 2, bx is 2 and the remainder 1, so a kept area reads old
            // column 2 * 4 + 1 * 4 / 2 = 10. An area that is not kept reads column 8, the left
            // edge of the texel.
            const int sx = bx * O + (kept ? (x - bx * N) * O / N : 0);
            const int sy = by * O + (kept ? (y - by * N) * O / N : 0);
            out[(size_t)y * nw + x] = old[(size_t)sy * ow + sx];
        }
    return out;
}

void keep_png(const std::string& name, const std::vector<uint32_t>& px, int w, int h) {
    // The picture is written with its rows in reverse order and without alpha. The lowest byte of
    // each word is red, so channel c is found by shifting 8 * c bits.
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) rgb[((size_t)(h - 1 - y) * w + x) * 3 + c] = (px[(size_t)y * w + x] >> (8 * c)) & 0xFF;
    // A failed ASSERT returns from this helper only; the calling test records the failure and
    // carries on with its comparisons.
    std::FILE* f = std::fopen((test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pictures").string() + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(png_write_rgb(f, rgb.data(), w, h));
    std::fclose(f);
}

class DynresApply : public testing::Test {
protected:
    void SetUp() override {
        // Read once per process by the presents; frame blending's tests in
        // this program need it on.
        setenv("PSX_GL_PRESENT_PROBE", "1", 1);
        SDL_Window* w = gl_test::hidden_window();
        ASSERT_NE(w, nullptr);
        sdl3::SDL_SetWindowSize(w, 64, 64);
        // The later asserts check that the display reads back as enabled, starting at x 0 and
        // measuring 320 by 240. kDisplay and present() depend on exactly that.
        gpu_write_gp1(0x08000001);
        gpu_write_gp1(0x03000000);  // display on
        vram.assign(1024 * 512, 0x0C63);
        GL_BACKEND.init(vram.data());
        // The switch is set before the GL context exists, so init_at has to pick it up. The
        // announcement checked below shows that it did, with 4 as the ceiling.
        EXPECT_EQ(gl_renderer_set_dynamic_resolution(1), 1) << "without a context the switch is only stored";
        std::string out;
        ASSERT_EQ(gl_test::init_at(4, &out), 1);
        ASSERT_NE(out.find("quillomar: GL dynamic resolution: levels 1x..4x (surfaces allocated at the level, "
                           "ceiling 4x)\n"),
                  std::string::npos)
            << out;
        gl_renderer_restage_vram_after_savestate();
        // Inclusive corners, so this is the same rectangle as kDisplay. Unless a test moves the
        // drawing area, a step therefore has one kept rectangle.
        GL_BACKEND.set_draw_area(0, 0, 319, 239);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_mask_bits(0, 0);
        GpuDisplayInfo info{};
        gpu_get_display_info(&info);
        ASSERT_EQ(info.disabled, 0u);
        ASSERT_EQ(info.display_x, 0u);
        ASSERT_EQ(info.width, 320u);
        ASSERT_EQ(info.height, 240u);
        // Each test starts from level 4 with a ceiling of 4; the expected scales and the order of
        // the steps in the tests count on it.
        ASSERT_EQ(gl_renderer_dynamic_resolution_ceiling(), 4);
        ASSERT_EQ(s_hr_scale, 4);
    }
    void TearDown() override {
        // The hooks and the pass flag are globals. A failed ASSERT can leave a test early with
        // refuse_all installed or a pass marked active, so they are put back here and not at the
        // end of each test.
        s_dyn_alloc_surface = hr_alloc_surface;
        s_dyn_alloc_wide = wide_alloc_surface;
        s_pass_active = 0;
        gl_renderer_shutdown();
        gl_renderer_set_dynamic_resolution(0);
        unsetenv("PSX_DYNRES_TIMING");
        // With -1 the variable is looked up again at the next step; otherwise the value cached by
        // one test would carry over to the next.
        s_dyn_timing = -1;
    }
    // Detail finer than a native texel at the current scale, in every area.
    void paint(GLuint fbo = 0, std::initializer_list<Area> areas = {kDisplay, kDrawn, kElsewhere}) {
        // Marks are sized in sub-pixels of the current scale, so a picture must be painted after
        // the scale it is meant for has been reached.
        const int s = s_hr_scale;
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo ? fbo : s_hr_fbo);
        g_gl.Enable(GL_SCISSOR_TEST);
        g_gl.Scissor(0, 0, 1024 * s, 512 * s);
        // The grey background covers the whole surface and is not zero. An area that later reads
        // back as zero was therefore not carried over from a painted surface.
        g_gl.ClearColor(0.2f, 0.2f, 0.2f, 0.0f);
        g_gl.Clear(GL_COLOR_BUFFER_BIT);
        for (const Area& a : areas)
            for (int k = 0; k < 24; ++k) {
                // Subtracting 8 leaves room for the largest mark, 5 by 3, so none crosses the edge
                // of its area. In kElsewhere at scale 4 the range is 256 - 8 = 248: mark 7 starts
                // at (13 + 259) % 248 = 24 across and 170 down, 3 wide and 2 high.
                g_gl.Scissor(a.x * s + (13 + 37 * k) % (a.w * s - 8), a.y * s + (9 + 23 * k) % (a.h * s - 8),
                             1 + k % 5, 1 + k % 3);
                // Alpha alternates between 0 and 1 from mark to mark. The comparisons use whole
                // RGBA words, so a step that lost alpha would fail as well.
                g_gl.ClearColor((k * 37 % 256) / 255.0f, (k * 91 % 256) / 255.0f, (k * 53 % 256) / 255.0f,
                                (k & 1) ? 1.0f : 0.0f);
                g_gl.Clear(GL_COLOR_BUFFER_BIT);
            }
        g_gl.Disable(GL_SCISSOR_TEST);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Returns a copy, so a record saved before a step keeps its old counts for comparison.
    DynresStepStats stats() {
        DynresStepStats s{};
        gl_renderer_dynres_step_stats(&s);
        return s;
    }
    void present() { gl_renderer_present_vram(0, 0, 320, 240, 0, 0); }
    std::vector<uint16_t> vram;
};

TEST_F(DynresApply, LevelRequestsStepsAndSwitchingOff) {
    struct Case {
        const char* what;
        int (*call)(int);
        // The rows run in order and each starts from the state the previous one left. The applied
        // column is the increase caused by that row alone, while pending is the level still
        // waiting, with 0 for none.
        int level, result, scale_after, applied, pending;
    } cases[] = {
        {"0 steps to 1", gl_renderer_step_internal_scale_now, 0, 1, 1, 1, 0},
        {"above the ceiling steps to it", gl_renderer_step_internal_scale_now, 9, 1, 4, 1, 0},
        {"the current level counts nothing", gl_renderer_step_internal_scale_now, 4, 1, 4, 0, 0},
        {"a request waits for the next present", gl_renderer_request_internal_scale, 2, 1, 4, 0, 2},
        {"a request of the current level leaves none", gl_renderer_request_internal_scale, 4, 1, 4, 0, 0},
    };
    // The fifth row depends on the fourth: level 2 is still waiting when level 4, already current,
    // is requested, and that clears the wait instead of adding a step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t applied = stats().applied;
        EXPECT_EQ(c.call(c.level), c.result);
        EXPECT_EQ(s_hr_scale, c.scale_after);
        EXPECT_EQ(s_out_scale, c.scale_after);
        EXPECT_EQ(stats().applied - applied, (uint64_t)c.applied);
        EXPECT_EQ(stats().pending, c.pending);
    }
    gl_renderer_request_internal_scale(2);
    present();
    EXPECT_EQ(s_hr_scale, 2);
    EXPECT_EQ(stats().pending, 0);
    // Off at level 2 with ceiling 4: back to 4 after the next present.
    EXPECT_EQ(gl_renderer_set_dynamic_resolution(0), 4);
    // The ceiling drops to 0 at once, but the scale stays at 2 until the present below carries out
    // the return to 4.
    EXPECT_EQ(gl_renderer_dynamic_resolution_ceiling(), 0);
    EXPECT_EQ(s_hr_scale, 2);
    present();
    EXPECT_EQ(s_hr_scale, 4);
    // The host's record carries the level, the ceiling and the reallocations.
    GlDynresStats host{};
    gl_renderer_dynres_stats(&host);
    EXPECT_EQ(host.level, 4);
    EXPECT_EQ(host.ceiling, 0);
    EXPECT_EQ(host.hr_reallocs, stats().hr_reallocs);
    // The return to the ceiling is recorded as an ordinary step from 2 to 4.
    EXPECT_EQ(stats().last_from, 2);
    EXPECT_EQ(stats().last_to, 4);
}

TEST_F(DynresApply, StepDuringARenderPassIsDeferred) {
    s_pass_active = 1;
    const DynresStepStats before = stats();
    // The result 0 means not done now, but the level is not lost: it becomes the pending one. A
    // refused allocation also returns 0, so the deferred and refused counters tell the two apart.
    EXPECT_EQ(gl_renderer_step_internal_scale_now(2), 0);
    EXPECT_EQ(s_hr_scale, 4);
    EXPECT_EQ(stats().deferred, before.deferred + 1);
    EXPECT_EQ(stats().pending, 2);
    // The flag is cleared before the present, which then takes the waiting step.
    s_pass_active = 0;
    present();
    EXPECT_EQ(s_hr_scale, 2);
    // Only the step taken at the present counts as applied; the deferred call adds nothing.
    EXPECT_EQ(stats().applied, before.applied + 1);
}

TEST_F(DynresApply, KeptRectanglesKeepTheirDetail) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        // A drawing area that lies inside the display adds no rectangle of its own, hence 1 in the
        // first case. Beside the display it is kept separately, hence 2.
        int kept;
        bool drawn_kept;
    } cases[] = {
        {"drawing area inside the display", 0, 0, 319, 239, 1, false},
        {"drawing area beside it", 320, 0, 639, 239, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GL_BACKEND.set_draw_area(c.x1, c.y1, c.x2, c.y2);
        // Each case goes from 4 to 2 and back to 4, so both directions are checked and the next
        // case starts at 4 again.
        for (int to : {2, 4}) {
            const int from = s_hr_scale;
            // Painted anew before each step, because the step down leaves kElsewhere without any
            // detail inside its texels, and the step up would then have nothing to lose there.
            paint();
            const std::vector<uint32_t> disp = read_area(kDisplay, from), drawn = read_area(kDrawn, from),
                                        other = read_area(kElsewhere, from);
            ASSERT_EQ(gl_renderer_step_internal_scale_now(to), 1);
            ASSERT_EQ(s_hr_scale, to);
            EXPECT_EQ(stats().kept_rects, c.kept);
            const std::vector<uint32_t> after = read_area(kDisplay, to);
            EXPECT_TRUE(after == expected(disp, kDisplay, from, to, true)) << "display area";
            EXPECT_TRUE(read_area(kDrawn, to) == expected(drawn, kDrawn, from, to, c.drawn_kept)) << "drawing area";
            EXPECT_TRUE(read_area(kElsewhere, to) == expected(other, kElsewhere, from, to, false)) << "elsewhere";
            const std::string tag = std::to_string(c.kept) + "_" + std::to_string(from) + "to" + std::to_string(to);
            keep_png("dynres_display_" + tag + "_before.png", disp, 320 * from, 240 * from);
            keep_png("dynres_display_" + tag + "_after.png", after, 320 * to, 240 * to);
        }
    }
}

TEST_F(DynresApply, RefusedAllocations) {
    // 4 to 2 without a 2x surface: the 4x surface stays and 2x is drawn in its corner.
    paint();
    const std::vector<uint32_t> disp = read_area(kDisplay, 4);
    const uint64_t reallocs = stats().hr_reallocs;
    s_dyn_alloc_surface = refuse_all;
    ASSERT_EQ(gl_renderer_step_internal_scale_now(2), 1);
    // s_hr_scale is the level drawn at and s_hr_alloc the level the surface was made for. They may
    // differ as long as the surface is the larger one.
    EXPECT_EQ(s_hr_scale, 2);
    EXPECT_EQ(s_hr_alloc, 4);
    EXPECT_EQ(stats().hr_reallocs, reallocs);
    EXPECT_TRUE(read_area(kDisplay, 2) == expected(disp, kDisplay, 4, 2, true));
    // Back to 4 needs no allocation.
    ASSERT_EQ(gl_renderer_step_internal_scale_now(4), 1);
    EXPECT_EQ(s_hr_scale, 4);
    EXPECT_EQ(stats().hr_reallocs, reallocs);
    // 2 to 4 with a 2x surface and no 4x one: refused, nothing changes.
    s_dyn_alloc_surface = hr_alloc_surface;
    ASSERT_EQ(gl_renderer_step_internal_scale_now(2), 1);
    EXPECT_EQ(s_hr_alloc, 2);
    s_dyn_alloc_surface = refuse_all;
    const uint64_t refused = stats().refused;
    testing::internal::CaptureStdout();
    EXPECT_EQ(gl_renderer_step_internal_scale_now(4), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "quillomar: dynamic resolution 2x -> 4x refused (the surface could not be allocated)\n");
    EXPECT_EQ(stats().refused, refused + 1);
    EXPECT_EQ(s_hr_scale, 2);
    EXPECT_EQ(s_hr_alloc, 2);
}

TEST_F(DynresApply, NativeWideSurfacesFollowTheStep) {
    // 428 is the 320 columns of the display plus a margin of 54 on each side. The centre covers
    // columns 54 to 373, and the sample area at 100 to 299 lies well within it.
    glb_wide_configure(428, 54);
    glb_wide_set_target(0);
    const GLuint first = wide_fbo_for(0);
    ASSERT_NE(first, 0u);
    ASSERT_EQ((GLuint)g_wide_cur, first);
    GlWideSlot* slot = nullptr;
    for (GlWideSlot& sl : s_wide_slots)
        if (sl.fbo == first) slot = &sl;
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->alloc_scale, 4);
    slot->dyn_y0 = 0;  // the lines presentation showed
    slot->dyn_y1 = 240;
    const Area margin{0, 0, 54, 240}, centre{100, 0, 200, 240}, below{0, 300, 54, 64};
    struct Case {
        const char* what;
        int fast, to;
        bool centre_kept;
    } cases[] = {
        {"fast path: only the margins are carried (the centre comes from VRAM)", 1, 2, false},
        {"otherwise the whole width", 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_wide_fast = c.fast;
        const int from = s_hr_scale;
        paint(slot->fbo, {margin, centre, below});
        const std::vector<uint32_t> m = read_area(margin, from, slot->fbo), ce = read_area(centre, from, slot->fbo);
        const uint64_t reallocs = stats().wide_reallocs;
        ASSERT_EQ(gl_renderer_step_internal_scale_now(c.to), 1);
        EXPECT_EQ(stats().wide_reallocs, reallocs + 1);
        EXPECT_EQ(slot->alloc_scale, c.to);
        // The slot is asked for its surface again because the step replaced it; the name held in
        // first is out of date by now.
        EXPECT_EQ((GLuint)g_wide_cur, slot->fbo) << "the current target moved to the new surface";
        // The size stays in native units, 428 by 512, at both scales.
        EXPECT_EQ(slot->wst[2], 428);
        EXPECT_EQ(slot->wst[3], 512);
        EXPECT_TRUE(read_area(margin, c.to, slot->fbo) == expected(m, margin, from, c.to, true));
        const std::vector<uint32_t> ce_after = read_area(centre, c.to, slot->fbo);
        if (c.centre_kept)
            EXPECT_TRUE(ce_after == expected(ce, centre, from, c.to, true));
        else
            EXPECT_TRUE(ce_after == std::vector<uint32_t>(ce_after.size(), 0u)) << "a fresh surface's centre";
        const std::vector<uint32_t> rest = read_area(below, c.to, slot->fbo);
        EXPECT_TRUE(rest == std::vector<uint32_t>(rest.size(), 0u)) << "lines never presented are not carried";
    }
    s_wide_fast = 1;
}

// Without a new wide surface a large enough one is rescaled in place, in
// bands read before they are overwritten; one too small is released.
TEST_F(DynresApply, NativeWideInPlaceAndRelease) {
    glb_wide_configure(428, 54);
    const GLuint fbo = wide_fbo_for(0);
    ASSERT_NE(fbo, 0u);
    GlWideSlot* slot = nullptr;
    for (GlWideSlot& sl : s_wide_slots)
        if (sl.fbo == fbo) slot = &sl;
    ASSERT_NE(slot, nullptr);
    slot->dyn_y0 = 0;
    slot->dyn_y1 = 480;  // eight bands of 64 lines but the last
    // With the fast path off the full width is carried, so the comparison can cover all 428
    // columns.
    s_wide_fast = 0;
    const Area all{0, 0, 428, 480};
    s_dyn_alloc_wide = refuse_all;
    for (int to : {2, 4}) {
        SCOPED_TRACE(to);
        const int from = s_hr_scale;
        paint(fbo, {Area{0, 0, 428, 200}, Area{0, 200, 428, 280}});
        const std::vector<uint32_t> before = read_area(all, from, fbo);
        const uint64_t reallocs = stats().wide_reallocs;
        ASSERT_EQ(gl_renderer_step_internal_scale_now(to), 1);
        EXPECT_EQ(slot->fbo, fbo);
        EXPECT_EQ(slot->alloc_scale, 4);
        EXPECT_EQ(stats().wide_reallocs, reallocs);
        EXPECT_TRUE(read_area(all, to, fbo) == expected(before, all, from, to, true));
    }
    // A 2x surface cannot hold 4x: the slot is released.
    s_dyn_alloc_wide = wide_alloc_surface;
    ASSERT_EQ(gl_renderer_step_internal_scale_now(2), 1);
    ASSERT_EQ(slot->alloc_scale, 2);
    s_dyn_alloc_wide = refuse_all;
    // Only the wide allocator refuses, so the VRAM surface still grows and the step succeeds.
    // Losing a wide surface costs its slot, not the step.
    ASSERT_EQ(gl_renderer_step_internal_scale_now(4), 1);
    EXPECT_EQ(slot->fbo, 0u);
    EXPECT_EQ(slot->base, -1);
    s_wide_fast = 1;
}

TEST_F(DynresApply, StepsTravelToTheRenderThread) {
    gr_set_backend(1);
    ASSERT_TRUE(gl_renderer_render_thread_start(2));
    ASSERT_EQ(rt_held(), 0);
    const uint64_t applied = stats().applied;
    // A result of 1 here means recorded, not finished. The scale itself is read only after the
    // sync, when rt_held() reports 1.
    EXPECT_EQ(gl_renderer_step_internal_scale_now(2), 1) << "recorded for the render thread";
    EXPECT_EQ(stats().level, 2) << "the level the render thread will have";
    EXPECT_EQ(stats().pending, 0);
    EXPECT_EQ(gl_renderer_step_internal_scale_now(2), 1) << "already on its way: nothing more recorded";
    gl_renderer_render_thread_sync("dynres_test");
    ASSERT_EQ(rt_held(), 1);
    EXPECT_EQ(s_hr_scale, 2);
    // Two calls asked for level 2, yet one step was applied.
    EXPECT_EQ(stats().applied, applied + 1);
    EXPECT_EQ(stats().kept_rects, 1) << "the display handed over with the step";
    gl_renderer_render_thread_stop();
    gr_set_backend(0);
}

TEST_F(DynresApply, TimingLineOnlyWithTheVariable) {
    struct Case {
        const char* value;
        bool line;
    } cases[] = {{nullptr, false}, {"0", false}, {"1", true}};
    int to = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            setenv("PSX_DYNRES_TIMING", c.value, 1);
        else
            unsetenv("PSX_DYNRES_TIMING");
        // Forgets the cached setting, so that the value just placed in the environment takes
        // effect for this step.
        s_dyn_timing = -1;
        const int from = s_hr_scale;
        testing::internal::CaptureStdout();
        ASSERT_EQ(gl_renderer_step_internal_scale_now(to), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string head = "quillomar: dynamic resolution " + std::to_string(from) + "x -> " +
                                 std::to_string(to) + "x in ";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the output begins with the line.
        EXPECT_EQ(out.rfind(head, 0) == 0, c.line) << out;
        if (c.line) {
            EXPECT_NE(out.find(" ms (drain "), std::string::npos) << out;
        }
        // Alternates between 2 and 4 so that each round really changes the level; asking for the
        // current one applies no step.
        to = to == 2 ? 4 : 2;
    }
}

TEST_F(DynresApply, LedgerCountsSwapsWhileOn) {
    GlHostLedger a{}, b{};
    gl_renderer_host_ledger(&a);
    for (int i = 0; i < 3; ++i) {
        // Each round fills a different place inside the displayed area, so there is new drawing
        // before each present.
        GL_BACKEND.fill_rect(10 * i, 10, 4, 4, 0x7FFF);
        present();
    }
    gl_renderer_host_ledger(&b);
    EXPECT_EQ(b.swap_count - a.swap_count, 3u);
    // The ticks may be equal, since a swap can be shorter than the clock can resolve; the count is
    // the strict check.
    EXPECT_GE(b.swap_ticks, a.swap_ticks);
    gl_renderer_set_dynamic_resolution(0);
    GL_BACKEND.fill_rect(0, 10, 4, 4, 0x001F);
    present();
    gl_renderer_host_ledger(&a);
    EXPECT_EQ(a.swap_count, b.swap_count) << "nothing is summed while off";
}

}  // namespace
