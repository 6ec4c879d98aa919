// The frontend settings: the setters against their accepted ranges with the
// exact stdout and stderr lines, the screenshot hand-off, the present ring's
// window, the widescreen projection held at 4:3 until the game starts, and
// the savestate notices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/audio/audio_output.h"
#include "host/frame/frame_devices.h"
#include "host/diagnostics/frame_diagnostics.h"
#include "host/diagnostics/post_load_probe.h"
#include "host/launcher/launcher.h"
#include "host/menus/frontend_settings.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/services/input_neighbours.h"
#include "host/services/mods_services.h"
#include "host/services/pad_input_neighbours.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/present/sw_present.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "gpu/widescreen.h"
#include "menu_test_support.h"
#include "platform/sdl3/sdl3_render.h"
#include "runtime/diagnostics/dispatch_trace.h"

// The pad sampling's input guard (its header brings in SDL's own).
extern std::uint32_t g_savestate_input_guard_min_until;
extern std::uint32_t g_savestate_input_guard_max_until;

namespace {

// Outcome of one call under capture: its return value and whatever it wrote to each standard
// stream.
struct Logged {
    int result;
    std::string out, err;
};

// Runs a callable with both standard streams redirected. GoogleTest permits one capture per stream
// at a time, so calls to this helper must not be nested, and code inside the callable must not
// start a capture of its own.
template <typename F>
Logged logged(F call) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int r = call();
    // Both C streams are flushed while the capture is still running, so buffered text is in the
    // captured output before it is read back.
    std::fflush(stdout);
    std::fflush(stderr);
    Logged l;
    l.result = r;
    l.out = testing::internal::GetCapturedStdout();
    l.err = testing::internal::GetCapturedStderr();
    return l;
}

}  // namespace

// Each row starts from the same preset state, so an accepted call has to change all three aspect
// globals and a rejected one has to leave all three alone. The second half covers the adaptive
// setter, which reports its range in the log line.
TEST(FrontendSetters, FixedAndAdaptiveDisplayAspect) {
    struct Case {
        unsigned num, den;
        int result;
        const char* out;
        const char* err;
    };
    // The rejected rows sit just outside the accepted ones: 5:4 is 1.25, below 4:3 at 1.333, and
    // 100:56 is 1.786, slightly above 16:9 at 1.778. The last row has a zero numerator.
    const Case cases[] = {
        {16, 9, 1, "quillomar: mod selected fixed display aspect 16:9\n", ""},
        {4, 3, 1, "quillomar: mod selected fixed display aspect 4:3\n", ""},
        {5, 4, 0, "", "quillomar: mod rejected invalid display aspect 5:4\n"},
        {100, 56, 0, "", "quillomar: mod rejected invalid display aspect 100:56\n"},
        {0, 3, 0, "", "quillomar: mod rejected invalid display aspect 0:3\n"},
    };
    for (const Case& c : cases) {
        // No row selects 7:3, so finding it afterwards proves that a rejected call stored nothing.
        g_video_aspect_num = 7;
        g_video_aspect_den = 3;
        g_ws_adaptive_view = 1;
        const Logged l = logged([&] { return psx_mod_set_fixed_display_aspect(c.num, c.den); });
        EXPECT_EQ(l.result, c.result) << c.num << ":" << c.den;
        EXPECT_EQ(l.out, c.out);
        EXPECT_EQ(l.err, c.err);
        EXPECT_EQ(g_video_aspect_num, c.result ? (int)c.num : 7);
        EXPECT_EQ(g_video_aspect_den, c.result ? (int)c.den : 3);
        // A fixed aspect also switches the adaptive view off; after a rejection the preset 1
        // survives.
        EXPECT_EQ(g_ws_adaptive_view, c.result ? 0 : 1);
    }
    // The adaptive setter's message names the current aspect as the initial one, and the last row
    // of the loop left 7:3 behind, so 16:9 has to be set before the call.
    g_video_aspect_num = 16;
    g_video_aspect_den = 9;
    g_ws_adaptive_view = 0;
    Logged l = logged([] { return psx_mod_set_adaptive_display_aspect(21, 9); });
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(l.out, "quillomar: mod selected adaptive display aspect (initial 16:9, range 4:3 through 21:9)\n");
    EXPECT_EQ(g_ws_adaptive_view, 1);
    EXPECT_EQ(g_ws_adaptive_max_num, 21);
    // 0:0 is accepted as a request without an upper limit and is stored as a maximum numerator of
    // 0, replacing the 21 from the call before.
    l = logged([] { return psx_mod_set_adaptive_display_aspect(0, 0); });
    EXPECT_EQ(l.out,
              "quillomar: mod selected adaptive display aspect (initial 16:9, fit to window, no upper aspect limit)\n");
    EXPECT_EQ(g_ws_adaptive_max_num, 0);
    // An upper limit of 5:4 would lie below the 4:3 lower end of the range, so it is refused.
    l = logged([] { return psx_mod_set_adaptive_display_aspect(5, 4); });
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.err, "quillomar: mod rejected invalid adaptive display aspect 5:4\n");
}

// The rate setter writes both frame periods, the vsync setting and a flag together. The test
// checks that they change as a group or not at all.
TEST(FrontendSetters, NativeVBlankRate) {
    struct Case {
        unsigned fps;
        int result;
        int vsync;        // g_video_vsync afterwards (1 before)
        double period;    // both periods afterwards (-1: unchanged)
        const char* out;
        const char* err;
    };
    // 60 keeps vsync on, while 120 and uncapped turn it off. A rate of 0 is a valid request and
    // gives a period of 0.0; 59 and 1001 are refused. The period is 1000 / rate, so 120 gives
    // 8.3333 ms.
    const Case cases[] = {
        {60, 1, 1, 1000.0 / 60, "quillomar: mod selected native guest VBlank pacing at 60 FPS (16.6667 ms/frame)\n", ""},
        {120, 1, 0, 1000.0 / 120, "quillomar: mod selected native guest VBlank pacing at 120 FPS (8.3333 ms/frame)\n",
         ""},
        {59, 0, 1, -1, "", "quillomar: mod rejected invalid native VBlank rate 59 FPS\n"},
        {1001, 0, 1, -1, "", "quillomar: mod rejected invalid native VBlank rate 1001 FPS\n"},
        {0, 1, 0, 0.0, "quillomar: mod selected uncapped native guest VBlank pacing\n", ""},
    };
    for (const Case& c : cases) {
        g_video_vsync = 1;
        g_mod_native_vblank_rate = 0;
        // 33.0 ms is a period none of the rows produces, so it marks an unchanged value for the
        // refused rates.
        g_frame_period_ms = g_guest_frame_period_ms = 33.0;
        const Logged l = logged([&] { return psx_mod_set_native_vblank_rate(c.fps); });
        EXPECT_EQ(l.result, c.result) << c.fps;
        EXPECT_EQ(l.out, c.out);
        EXPECT_EQ(l.err, c.err);
        EXPECT_EQ(g_video_vsync, c.vsync) << c.fps;
        // Despite its name this global reads 1 after an accepted call, not the rate, which is why
        // it can be compared with the result.
        EXPECT_EQ(g_mod_native_vblank_rate, c.result);
        EXPECT_DOUBLE_EQ(g_frame_period_ms, c.period < 0 ? 33.0 : c.period);
        EXPECT_DOUBLE_EQ(g_guest_frame_period_ms, c.period < 0 ? 33.0 : c.period);
    }
    // These globals outlive the test, so the periods go back to the 59.94 Hz value, about 16.68
    // ms, and vsync to 1.
    g_frame_period_ms = g_guest_frame_period_ms = 1000.0 / 59.94;
    g_video_vsync = 1;
}

TEST(FrontendSetters, DiscSpeedAndLoadAcceleration) {
    struct Case {
        unsigned divisor, budget;
        int result, stored_divisor, stored_rate;
    };
    // A nonzero divisor takes precedence: 4 with budget 99 stores the divisor and leaves the rate
    // at -1. With divisor 0 the budget decides, and 1 to 256 is the span the rows bracket: 0 and
    // 257 fail, 8 and 256 pass. The divisor passes at 1024 and fails at 1025.
    const Case cases[] = {
        {0, 0, 0, -1, -1}, {0, 8, 1, 0, 8}, {4, 99, 1, 4, -1}, {0, 256, 1, 0, 256},
        {0, 257, 0, -1, -1}, {1024, 0, 1, 1024, -1}, {1025, 5, 0, -1, -1},
    };
    for (const Case& c : cases) {
        g_mod_disc_speed_divisor = g_mod_disc_instant_rate = -1;
        const Logged l = logged([&] { return psx_mod_set_disc_speed(c.divisor, c.budget); });
        EXPECT_EQ(l.result, c.result) << c.divisor << "," << c.budget;
        EXPECT_EQ(g_mod_disc_speed_divisor, c.stored_divisor);
        EXPECT_EQ(g_mod_disc_instant_rate, c.stored_rate);
        // Unlike the aspect and VBlank setters, this one prints nothing on success; only a refusal
        // writes a line, and that goes to stderr.
        EXPECT_EQ(l.out, "");
        if (c.result) {
            EXPECT_EQ(l.err, "");
        } else {
            EXPECT_EQ(l.err, "quillomar: mod rejected disc speed (divisor " + std::to_string(c.divisor) +
                                 ", instant budget " + std::to_string(c.budget) + ")\n");
        }
    }
    EXPECT_EQ(psx_mod_set_load_acceleration(1024, 60), 1);
    EXPECT_EQ(g_mod_load_wall_multiplier, 1024);
    EXPECT_EQ(g_mod_load_release_frames, 60);
    // 61 release frames is one more than the value just accepted. The call fails as a whole and
    // the stored 60 stays.
    const Logged l = logged([] { return psx_mod_set_load_acceleration(4, 61); });
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.err, "quillomar: mod rejected load acceleration (multiplier 4, release frames 61)\n");
    EXPECT_EQ(g_mod_load_release_frames, 60);
}

// Walks through the remaining setters in one sequence. Several checks depend on the value stored
// by the call before them, so the order of the statements matters.
TEST(FrontendSetters, InterpolationFmvBezelAndControllerPolicies) {
    Logged l = logged([] { return psx_mod_set_frame_interpolation(120); });
    EXPECT_EQ(l.out, "quillomar: mod selected presentation-only temporal blending at 120 presents/s; guest timing "
                     "remains stock (no motion vectors)\n");
    EXPECT_EQ(g_frame_interpolation, 1);
    EXPECT_EQ(g_frame_interpolation_fps, 120);
    // Selecting interpolation has side effects outside its own two globals: it also sets the
    // renderer to 1 and turns vsync off.
    EXPECT_EQ(g_video_renderer, 1);
    EXPECT_EQ(g_video_vsync, 0);
    l = logged([] { return psx_mod_set_frame_interpolation(30); });
    EXPECT_EQ(l.err, "quillomar: mod rejected invalid interpolated frame rate 30 FPS\n");
    l = logged([] { return psx_mod_set_frame_interpolation_blend(2); });
    EXPECT_EQ(l.out, "quillomar: frame-interpolation blend = hold (render passes supply in-between frames)\n");
    EXPECT_EQ(g_frame_interpolation_blend, 2);
    l = logged([] { return psx_mod_set_frame_interpolation_blend(3); });
    EXPECT_EQ(l.err, "quillomar: mod rejected invalid frame-interpolation blend 3\n");
    l = logged([] { return psx_mod_set_frame_interpolation_source(1); });
    EXPECT_EQ(l.out, "quillomar: frame-interpolation source = guest frame flips\n");
    l = logged([] { return psx_mod_set_auto_skip_fmv(1); });
    EXPECT_EQ(l.out, "quillomar: mod enabled automatic FMV skipping\n");
    EXPECT_EQ(g_auto_skip_fmv, 1);
    // 2 is refused rather than treated as true, so the flag keeps the 1 from the previous call.
    l = logged([] { return psx_mod_set_auto_skip_fmv(2); });
    EXPECT_EQ(l.err, "quillomar: mod rejected invalid auto-skip-FMV value 2\n");
    EXPECT_EQ(g_auto_skip_fmv, 1);
    l = logged([] { return psx_mod_set_bezel_artwork(""); });
    EXPECT_EQ(l.err, "quillomar: mod rejected empty bezel artwork path\n");
    l = logged([] { return psx_mod_set_bezel_artwork("art/bezel.png"); });
    EXPECT_EQ(l.out, "quillomar: mod selected bezel artwork art/bezel.png\n");
    EXPECT_EQ(g_bezel_path, "art/bezel.png");

    // Players are indexed from 0, so 2 is already out of range even though the mode itself is one
    // the message can print.
    l = logged([] { return psx_mod_set_controller_mode_override(2, 1); });
    EXPECT_EQ(l.err, "quillomar: mod rejected controller-mode override (player 2, mode 1)\n");
    EXPECT_EQ(psx_mod_set_controller_mode_override(1, 2), 1);
    EXPECT_EQ(g_mod_controller_mode_override[1], 2);
    // The lambda captures nothing, which lets it convert to a plain function pointer.
    auto policy = [](const PSXModControllerPolicyQuery*) -> std::uint32_t { return 1; };
    l = logged([&] { return psx_mod_set_controller_presentation_policy(0, nullptr, 1, 1); });
    EXPECT_EQ(l.err, "quillomar: mod rejected controller-presentation policy (player 0, initial mode 1)\n");
    // The capability argument is reduced to a flag: 7 is passed and 1 is stored.
    EXPECT_EQ(psx_mod_set_controller_presentation_policy(0, policy, 2, 7), 1);
    EXPECT_EQ(g_mod_controller_policy[0].initial_mode, 2);
    EXPECT_EQ(g_mod_controller_policy[0].config_capable, 1);
    // The policy holds a pointer to a function local to this test, so it is cleared here together
    // with the override, and later tests do not inherit either.
    g_mod_controller_policy[0] = {nullptr, 1, 0};
    g_mod_controller_mode_override[1] = -1;

    // The rumble request is stamped with the current value of this counter, so a distinctive 77
    // shows where the stamp comes from. The strengths are normalised: small 5 becomes 1, and large
    // 900 is capped at 255.
    g_rumble_vblank = 77;
    EXPECT_EQ(psx_mod_set_host_rumble(1, 5, 900), 1);
    EXPECT_EQ(g_mod_rumble[1].small_on, 1);
    EXPECT_EQ(g_mod_rumble[1].large_min, 255);
    EXPECT_EQ(g_mod_rumble[1].active, 1);
    EXPECT_EQ(g_mod_rumble[1].stamp, 77);
    EXPECT_EQ(psx_mod_set_host_rumble(2, 1, 1), 0);
    g_mod_rumble[1] = {};

    // Allowed shortcuts accumulate as bits: 3 sets 8 and 1 sets 2, giving 0xA. The refused 4 adds
    // no bit, and the second accepted call does not drop the first.
    g_direct_shortcut_allowed = 0;
    EXPECT_EQ(psx_mod_allow_direct_shortcut(3), 1);
    EXPECT_EQ(psx_mod_allow_direct_shortcut(1), 1);
    EXPECT_EQ(psx_mod_allow_direct_shortcut(4), 0);
    EXPECT_EQ(g_direct_shortcut_allowed, 0xAu);
    g_direct_shortcut_allowed = 0;

    // Starting at -1 shows that the getter really writes through the pointer; its return value is
    // the on/off state.
    float strength = -1;
    EXPECT_EQ(psx_video_set_scanlines(1, 0.25f), 1);
    EXPECT_EQ(psx_video_set_scanlines(1, 7.0f), 1);  // out of range: the stored strength stays
    EXPECT_EQ(psx_video_get_scanlines(&strength), 1);
    EXPECT_FLOAT_EQ(strength, 0.25f);
    psx_video_set_scanlines(0, 0.0f);
}

TEST(FrontendSetters, FrameHooksRunInRegistrationOrder) {
    // The hooks capture nothing, so the string they append to has to be static. That also keeps it
    // alive while they remain registered after the test body ends.
    static std::string order;
    EXPECT_EQ(mod_register_frame_hook(nullptr), 0);
    EXPECT_EQ(mod_register_frame_hook([] { order += "a"; }), 1);
    EXPECT_EQ(mod_register_frame_hook([] { order += "b"; }), 1);
    // Two rounds show that hooks stay registered after running: each round appends "a" then "b",
    // giving "abab". The refused null hook contributes nothing.
    mod_run_frame_hooks();
    mod_run_frame_hooks();
    EXPECT_EQ(order, "abab");
}

// The hand-off has a single slot: a request fills it and a take empties it. The test needs the
// slot empty at the start, and every accepted request is taken again before the next group of
// checks.
TEST(ScreenshotHandOff, RequestsAreReplacedTakenOnceAndOnlyBareNames) {
    g_headless = false;
    char name[64];
    EXPECT_FALSE(present_shot_take(name, sizeof name));
    EXPECT_EQ(present_shot_request("first.png"), 1);
    EXPECT_EQ(present_shot_request("second.png"), 1);  // replaces the pending one
    ASSERT_TRUE(present_shot_take(name, sizeof name));
    EXPECT_STREQ(name, "second.png");
    EXPECT_FALSE(present_shot_take(name, sizeof name));
    // Size 1: taken, empty text.
    EXPECT_EQ(present_shot_request("third.png"), 1);
    // A nonempty first byte makes the empty result meaningful: with room for one byte, only the
    // terminator can have been written, yet the request still counts as taken.
    name[0] = 'x';
    ASSERT_TRUE(present_shot_take(name, 1));
    EXPECT_STREQ(name, "");
    // 124 letters plus the four of ".png" make 128 characters, the longest accepted name; one more
    // letter is refused.
    const std::string longest = std::string(124, 'a') + ".png";      // 128 characters
    const std::string too_long = std::string(125, 'a') + ".png";     // 129
    // The refused names cover path separators of both kinds, a drive colon, a control character, a
    // missing stem and an extension that is not exactly lower-case ".png" at the end.
    const struct {
        const char* path;
        int result;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {"../x.png", 0}, {"a/b.png", 0}, {"a\\b.png", 0}, {"..png", 0}, {"x.PNG", 0},
        {"x.png.txt", 0}, {".png", 0}, {"c:x.png", 0}, {"tab\t.png", 0}, {longest.c_str(), 1},
        {too_long.c_str(), 0}, {"ok-shot_1.png", 1},
    };
    // Taking straight after each request proves both directions: an accepted name is pending, a
    // refused one leaves nothing behind. The 128-character name does not fit the 64-byte buffer,
    // but the take still succeeds.
    for (const auto& c : cases) {
        EXPECT_EQ(present_shot_request(c.path), c.result) << (c.path ? c.path : "(null)");
        if (c.result) EXPECT_TRUE(present_shot_take(name, sizeof name));
        else EXPECT_FALSE(present_shot_take(name, sizeof name));
    }
    // Headless mode and an active Vulkan renderer each refuse requests on their own, so the first
    // flag is cleared before the second is set.
    g_headless = true;
    EXPECT_EQ(present_shot_request("headless.png"), 0);
    g_headless = false;
    g_vk_active = true;
    EXPECT_EQ(present_shot_request("vulkan.png"), 0);
    g_vk_active = false;
    // The sequence number is compared with its earlier value instead of a fixed one. A failed
    // capture advances it too, so a waiting reader sees completion either way and learns the
    // outcome from the separate ok value, where 5 is stored as 1.
    const uint32_t seq = present_shot_seq();
    present_shot_done(0);
    EXPECT_EQ(present_shot_seq(), seq + 1);
    EXPECT_EQ(present_shot_ok(), 0);
    present_shot_done(5);
    EXPECT_EQ(present_shot_ok(), 1);
}

// Records are addressed by their running number, not by a slot index, and the total keeps counting
// past the capacity of the ring.
TEST(PresentRing, HoldsTheLast4096Records) {
    present_ring_reset();
    // The width encodes the low three bits of the record number, which makes a record from the
    // wrong slot likely to show.
    for (int i = 0; i < 5000; ++i) present_ring_commit(PRESENT_CANONICAL, 320, 240, 320 + (i & 7));
    const uint64_t t = present_ring_total();
    ASSERT_EQ(t, 5000u);
    PresentRingRecord r{};
    // With 5000 commits the oldest record kept is 904, whose width is 320 + (904 & 7) = 320; the
    // newest is 4999, with 327.
    EXPECT_TRUE(present_ring_get(t - 4096, &r));
    EXPECT_EQ(r.present_width, 320 + ((t - 4096) & 7));
    EXPECT_TRUE(present_ring_get(t - 1, &r));
    EXPECT_EQ(r.present_width, 320 + ((t - 1) & 7));
    // 903 has been overwritten and 5000 has not been written yet; the reader refuses both instead
    // of returning whatever the slot holds.
    EXPECT_FALSE(present_ring_get(t - 4097, &r));
    EXPECT_FALSE(present_ring_get(t, &r));
    present_ring_reset();
}

// Follows the projection through its states by the refresh's return value: -1 held, 1 projected
// wide, 2 natively wide, 0 plain 4:3. The steps build on each other's globals and cannot be
// reordered.
TEST(WidescreenProjection, HeldAt43UntilTheGameStarts) {
    fntrace_restore_game_started(0);
    g_ws_engaged = false;
    g_ws_native_wide = 0;
    g_video_aspect_num = 16;
    g_video_aspect_den = 9;
    // The mode starts at 2, a value the held refresh must not return, and the aspect is already
    // 16:9, so 4:3 in ws_cfg can only come from the hold.
    g_ws_projection_mode = 2;
    EXPECT_EQ(refresh_widescreen_projection_mode(), -1);
    EXPECT_TRUE(g_ws_engaged);
    EXPECT_EQ(ws_cfg_num, 4);
    EXPECT_EQ(ws_cfg_den, 3);
    // Still held on later refreshes (the native-wide setter forces one).
    EXPECT_EQ(psx_ws_set_native_wide(0), -1);
    EXPECT_EQ(ws_cfg_num, 4);
    // The game starts; the host frame releases the hold and forces a refresh.
    fntrace_restore_game_started(1);
    // Both the engaged flag and the stored mode are cleared before refreshing; the configured 16:9
    // then reaches ws_cfg.
    g_ws_engaged = false;
    g_ws_projection_mode = -1;
    EXPECT_EQ(refresh_widescreen_projection_mode(), 1);  // projected wide
    EXPECT_EQ(ws_cfg_num, 16);
    EXPECT_EQ(ws_cfg_den, 9);
    EXPECT_EQ(psx_ws_set_native_wide(1), 2);  // drawn natively wide
    EXPECT_EQ(psx_ws_get_native_wide(), 1);
    // A 4:3 aspect gives mode 0 even though native wide drawing is still switched on from the
    // previous step.
    g_video_aspect_num = 4;
    g_video_aspect_den = 3;
    EXPECT_EQ(refresh_widescreen_projection_mode(), 0);
    EXPECT_EQ(ws_cfg_num, 4);
    g_ws_native_wide = 0;
    fntrace_restore_game_started(0);
    g_ws_engaged = false;
}

// Drives the notify callback through success and failure for both loads and saves, then checks
// everything it touched: input guard, menu image, message boxes and on-screen messages. The load
// callback follows separately.
TEST(SavestateNotices, MessagesInputGuardAndLoadResets) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zendrel_notice_test";
    // No answers are scripted; the object is here because it swaps the on-screen message push for
    // a recorder. Its destructor restores the push at the end of the test.
    DialogScript script(folder, {});
    uint32_t (*ticks)() = g_host_events_ticks;
    // A clock frozen at 5000 makes the guard times exact: the load sets the minimum to 5000 + 90
    // and the maximum to 5000 + 700.
    g_host_events_ticks = [] { return (uint32_t)5000; };
    psx_frontend_on_savestate_notify(1, 0, 1);
    EXPECT_EQ(g_savestate_input_guard_min_until, 5090u);
    EXPECT_EQ(g_savestate_input_guard_max_until, 5700u);
    // A saved slot marks the open menu's image stale.
    psx_savestate_menu_set_state(1, 2);
    // Asking for the image once lets any pending redraw happen first, so the count read next is a
    // settled baseline. After the save, one more request must raise it by exactly one.
    ASSERT_EQ(psx_savestate_menu_overlay_image(nullptr, nullptr, nullptr), 1);
    const uint32_t redraws = psx_savestate_menu_redraw_count();
    psx_frontend_on_savestate_notify(0, 2, 1);
    ASSERT_EQ(psx_savestate_menu_overlay_image(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(psx_savestate_menu_redraw_count(), redraws + 1);
    psx_savestate_menu_set_state(0, 0);
    // The failures are also boxes of a windowed run (recorded here).
    static std::string boxes;
    boxes.clear();
    // The service records only the title and reports success, so no real window opens. The string
    // is static because the lambda has no captures.
    launcher_set_services({[](uint32_t, const char* title, const char*) {
                               boxes += std::string(title) + "\n";
                               return true;
                           },
                           nullptr});
    // The arguments are load or save, slot and success. Slots are zero-based here and one-based in
    // the text, so a failed load of 11 reads "slot 12".
    psx_frontend_on_savestate_notify(1, 11, 0);
    psx_frontend_on_savestate_notify(0, 4, 0);
    launcher_reset_services();
    EXPECT_EQ(boxes, "Savestate Not Loaded\nSavestate Not Saved\n");
    // All four notices are in call order with 2000 ms each: failures get an on-screen message as
    // well as their box.
    const std::vector<std::pair<std::string, int>> want = {
        {"Loaded slot 1", 2000}, {"Saved slot 3", 2000}, {"Load failed slot 12", 2000}, {"Save failed slot 5", 2000}};
    EXPECT_EQ(script.messages(), want);
    g_host_events_ticks = ticks;

    // The load notice: audio resync, the next frame presented, the pacer
    // reset, and with PSX_POST_LOAD_PROBE=1 the probe's armed line.
    setenv("PSX_POST_LOAD_PROBE", "1", 1);
    // The probe is reset after the variable is set and again after it is removed, so the armed
    // state does not carry over into other tests.
    post_load_probe_reset();
    g_audio_cycle_resync = 0;
    s_force_present_after_load = false;
    // Each value starts opposite to the one expected, so the checks cannot pass on leftovers.
    s_frame_pacer.deadline = 123;
    testing::internal::CaptureStderr();
    psx_frontend_on_savestate_loaded();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_audio_cycle_resync, 1);
    EXPECT_TRUE(s_force_present_after_load);
    EXPECT_EQ(s_frame_pacer.deadline, 0u);
    EXPECT_EQ(err, "savestate: post_load_probe armed (300 vblanks; PSX_POST_LOAD_PROBE=1; live_pc/ci/adv diag on)\n");
    EXPECT_EQ(s_post_load_probe_left, 300);
    unsetenv("PSX_POST_LOAD_PROBE");
    post_load_probe_reset();
}

TEST(FrontendQueries, StackProfileJsonAndFixedAnswers) {
    // The stack probe's ring as it stands after frames 0..1000, each using
    // frame / 10 kilobytes, with every 128th frame sampled.
    g_stack_prof_seq = 0;
    // The frames are 0, 128 and so on up to 896, eight samples. Kilobytes use integer division, so
    // frame 128 gives 12 and frame 896 gives 89.
    for (uint32_t f = 0; f <= 1000; f += 128) g_stack_prof[g_stack_prof_seq++] = {f, f / 10};
    g_stack_frame_now = 1000;
    g_stack_used_now_kb = 100;
    g_stack_used_max_kb = 100;
    char buf[512];
    const std::size_t n = stack_profile_json(buf, sizeof buf);
    const std::string want =
        "{\"now\":{\"f\":1000,\"kb\":100},\"max_kb\":100,\"stride\":128,\"count\":8,\"samples\":["
        "{\"f\":0,\"kb\":0},{\"f\":128,\"kb\":12},{\"f\":256,\"kb\":25},{\"f\":384,\"kb\":38},"
        "{\"f\":512,\"kb\":51},{\"f\":640,\"kb\":64},{\"f\":768,\"kb\":76},{\"f\":896,\"kb\":89}]}";
    EXPECT_EQ(std::string(buf), want);
    // The returned length excludes the terminator.
    EXPECT_EQ(n, want.size());
    // A small buffer: samples stop once fewer than 48 bytes remain; the text
    // stays terminated inside the buffer.
    char small[140];
    // The full text is 216 characters, so 140 bytes cannot hold it. The list is cut between
    // samples and still closed with "]}", while "count" goes on reporting 8, the number held
    // rather than the number printed.
    const std::size_t m = stack_profile_json(small, sizeof small);
    EXPECT_LT(m, sizeof small);
    EXPECT_EQ(std::string(small).rfind("{\"now\":{\"f\":1000,\"kb\":100},\"max_kb\":100,\"stride\":128,\"count\":8,"
                                       "\"samples\":[{\"f\":0,\"kb\":0}",
                                       0),
              0u);
    EXPECT_EQ(std::string(small).substr(m - 2), "]}");
    EXPECT_EQ(std::string(small).find("\"f\":896"), std::string::npos);
    // With size 0 there is no room even for a terminator, and the result is 0.
    EXPECT_EQ(stack_profile_json(small, 0), 0u);
    // A full ring: the last 512 samples, oldest first.
    g_stack_prof_seq = 0;
    // 600 samples go into 512 slots, so the first 88 are overwritten. The output must begin with
    // sample 88, at frame 88 * 128 = 11264, and end with sample 599, at frame 76672.
    for (uint32_t i = 0; i < 600; ++i) g_stack_prof[g_stack_prof_seq++ % 512] = {i * 128, i};
    std::vector<char> big(40000);
    stack_profile_json(big.data(), big.size());
    const std::string all(big.data());
    EXPECT_NE(all.find("\"count\":512,\"samples\":[{\"f\":11264,\"kb\":88},"), std::string::npos);
    EXPECT_NE(all.find(",{\"f\":76672,\"kb\":599}]}"), std::string::npos);
    g_stack_prof_seq = 0;

    char text[64];
    // The key is refused with 0, and the reason is written to the caller's buffer.
    EXPECT_EQ(psx_debug_toggle_key("anything", text, sizeof text), 0);
    EXPECT_STREQ(text, "unavailable (debug tools not built)");
    int enabled = -1;
    const char* path = nullptr;
    g_auto_skip_fmv = 1;
    // Null is passed for the outputs that are not wanted. The path comes back as the literal text
    // "(null)", not as a null pointer, so callers can print it directly.
    debug_get_fmv_config(&enabled, nullptr, nullptr, nullptr, &path);
    EXPECT_EQ(enabled, 1);
    EXPECT_STREQ(path, "(null)");
    g_auto_skip_fmv = 0;
}

// The netplay software present on a renderer that already exists (SDL's dummy
// video driver): its logical presentation takes the netplay size, 480 lines
// times the scale, or 480 at native simulation scale.
TEST(NetplayPresent, AnExistingRendererTakesTheLogicalPresentation) {
    // SDL picks its video driver during initialisation, so the variable must be set first. With
    // the dummy driver no display is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(sdl3::SDL_Init(sdl3::SDL_INIT_VIDEO)) << sdl3::SDL_GetError();
    SDL_Window* window = sdl3::SDL_CreateWindow("netplay present", 640, 480, 0);
    ASSERT_NE(window, nullptr) << sdl3::SDL_GetError();
    SDL_Renderer* renderer = sdl3::SDL_CreateRenderer(window, "software");
    ASSERT_NE(renderer, nullptr) << sdl3::SDL_GetError();
    // The function under test finds its window and renderer through these globals; filling them in
    // beforehand is what makes the renderer an existing one.
    sdl_window = window;
    sdl_renderer = renderer;
    const int scale = g_video_scale;
    g_video_scale = 2;
    g_video_aspect_num = 4;
    g_video_aspect_den = 3;
    g_gl_active = false;
    s_netplay_sw_gpu_locked = false;
    s_netplay_sim_native_scale = false;
    int w = 0, h = 0;
    ASSERT_EQ(ensure_sw_sdl_present(), 0);
    EXPECT_EQ(sdl_renderer, renderer);  // kept, not replaced
    sdl3::SDL_GetRenderLogicalPresentation(renderer, &w, &h, nullptr);
    // At scale 2 the height is 480 * 2 = 960, and 4:3 makes the width 1280.
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960);
    // Native simulation scale ignores the video scale, still 2 here: the height stays 480, and 480
    // * 16 / 9 = 853.33 is cut to 853.
    s_netplay_sim_native_scale = true;
    g_video_aspect_num = 16;
    g_video_aspect_den = 9;
    ASSERT_EQ(ensure_sw_sdl_present(), 0);
    sdl3::SDL_GetRenderLogicalPresentation(renderer, &w, &h, nullptr);
    EXPECT_EQ(w, 853);
    EXPECT_EQ(h, 480);
    s_netplay_sim_native_scale = false;
    g_video_scale = scale;
    g_video_aspect_num = 4;
    g_video_aspect_den = 3;
    // The texture goes before its renderer, because destroying a renderer also frees its textures
    // and would leave this pointer dangling. The globals are cleared before the objects behind
    // them are destroyed, and the window outlives the renderer that draws to it.
    sdl3::SDL_DestroyTexture(sdl_texture);
    sdl_texture = nullptr;
    sdl_texture_width = sdl_texture_height = 0;
    sdl_renderer = nullptr;
    sdl_window = nullptr;
    sdl3::SDL_DestroyRenderer(renderer);
    sdl3::SDL_DestroyWindow(window);
    sdl3::SDL_Quit();
}
