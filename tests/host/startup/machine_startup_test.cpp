// Pieces of the start-up's machine, guest-entry and netplay-glue phases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/startup/guest_entry.h"
#include "host/startup/machine_startup.h"
#include "host/services/host_services.h"
#include "runtime/dispatch/dirty_ram.h"
#include "host/netplay/netplay.h"
#include "host/startup/video_settings.h"

namespace {

// Keywords match in either case once surrounding spaces and tabs are trimmed. Text that is no
// keyword becomes the name of a gamepad, trimmed at the ends but with its capitals and inner
// spaces kept.
TEST(PlayerDevice, TextGivesTheSource) {
    struct Case {
        const char* text;
        int kind;
        const char* name;
    };
    // Kind 2 covers both "auto" and a named pad; only the name tells them apart, and it is empty
    // for the keywords.
    const Case cases[] = {{"none", 0, ""},         {"  KEYBOARD \t", 1, ""}, {"Auto", 2, ""},
                          {"gamepad", 2, ""},      {"controller", 2, ""},   {" Xbox Wireless Pad ", 2, "Xbox Wireless Pad"}};
    for (const Case& c : cases) {
        const PlayerDeviceChoice d = parse_player_device(c.text);
        EXPECT_EQ(d.source_kind, c.kind) << c.text;
        EXPECT_EQ(d.gamepad_name, c.name) << c.text;
    }
}

TEST(RendererEnvironment, SlotsFramesAndScanlines) {
    struct Case {
        const char* slots;
        const char* frames;
        const char* strength;
        int want_slots, want_frames;
        float want_strength;
    };
    // Slots of 0 or -2 give 3, and frames of "text" or 0 give 2. The last row follows one that set
    // 5 and 4, so a refused number falls back to a fixed value instead of keeping the previous
    // one. A strength of 0 is valid, while 1.5 leaves the 0.25 set beforehand.
    const Case cases[] = {{"0", "text", "1.5", 3, 2, 0.25f}, {"5", "4", "0", 5, 4, 0.0f}, {"-2", "0", "0.5", 3, 2, 0.5f}};
    for (const Case& c : cases) {
        // Set again for each row, because an accepted strength replaces it: the second row leaves
        // 0.
        g_video_scanline_strength = 0.25f;
        setenv("PSX_PRESENT_THREAD_SLOTS", c.slots, 1);
        setenv("PSX_RENDER_THREAD_FRAMES", c.frames, 1);
        setenv("PSX_SCANLINE_STRENGTH", c.strength, 1);
        machine_apply_renderer_environment();
        EXPECT_EQ(g_present_thread_slots, c.want_slots) << c.slots;
        EXPECT_EQ(g_render_thread_frames, c.want_frames) << c.frames;
        EXPECT_FLOAT_EQ(g_video_scanline_strength, c.want_strength) << c.strength;
    }
    // The environment belongs to the process, so later tests would otherwise read the last row's
    // texts.
    unsetenv("PSX_PRESENT_THREAD_SLOTS");
    unsetenv("PSX_RENDER_THREAD_FRAMES");
    unsetenv("PSX_SCANLINE_STRENGTH");
}

// Number 1 is allowed a scale eight times that of 0 and 2.
TEST(RendererEnvironment, ScaleLimits) {
    EXPECT_EQ(machine_scale_limit(1), 32);
    EXPECT_EQ(machine_scale_limit(0), 4);
    EXPECT_EQ(machine_scale_limit(2), 4);
}

// The post effects a renderer other than OpenGL does not draw, named in one
// sentence whatever was asked for, with what runs instead.
TEST(PostEffectsNotDrawn, EveryCombinationReadsAsOneSentence) {
    struct Case {
        // The early rows fill this by position: bloom, aa, style, frame blending, scanlines.
        // Reordering those fields would change what the rows ask for or stop them compiling; the
        // later rows name their fields, which must follow the declaration order too.
        PostEffectsAsked asked;
        PostEffectsRunner runner;
        // Given only in rows where OpenGL was refused; when it is empty, the sentence leaves out
        // the parentheses as well.
        const char* reason;
        const char* text;
    };
    // The wording follows the number and kind of items. One effect takes "is", several take "are";
    // bloom with aa shares the plural "post effects", and a post style after those two is set off
    // by commas. Nothing asked gives an empty text. The numbers choose words: aa 1 is fxaa and 2
    // fxaa_hq, fmv_filter 1 is bilinear and 3 bicubic, seam 1 is fine and 2 wide. When drawn and
    // running items meet, the ending becomes "these need".
    const Case cases[] = {
        {{false, 0, ""}, PostEffectsRunner::software, "", ""},
        {{true, 0, ""}, PostEffectsRunner::software, "",
         "The post effect bloom is not drawn: the software renderer runs; post effects are drawn by the OpenGL "
         "renderer ([video] renderer = \"opengl\")."},
        {{false, 2, ""}, PostEffectsRunner::headless, "",
         "The post effect aa=fxaa_hq is not drawn: the software renderer runs (headless); post effects are drawn by "
         "the OpenGL renderer in a window ([video] renderer = \"opengl\")."},
        {{false, 0, "neutral.pfx"}, PostEffectsRunner::software, "",
         "The post style neutral.pfx is not drawn: the software renderer runs; post effects are drawn by the OpenGL "
         "renderer ([video] renderer = \"opengl\")."},
        {{true, 1, ""}, PostEffectsRunner::opengl_refused, "no 3.3 context",
         "The post effects bloom and aa=fxaa are not drawn: the software renderer runs, as OpenGL could not start "
         "(no 3.3 context); post effects are drawn by the OpenGL renderer only."},
        {{true, 0, "vibrant.pfx"}, PostEffectsRunner::opengl_refused, "",
         "The post effect bloom and the post style vibrant.pfx are not drawn: the software renderer runs, as OpenGL "
         "could not start; post effects are drawn by the OpenGL renderer only."},
        {{true, 1, "neutral.pfx"}, PostEffectsRunner::headless, "",
         "The post effects bloom and aa=fxaa, and the post style neutral.pfx, are not drawn: the software renderer "
         "runs (headless); post effects are drawn by the OpenGL renderer in a window ([video] renderer = "
         "\"opengl\")."},
        // Frame blending and scanlines, drawn by the OpenGL renderer only, lead the list.
        {{false, 0, "", true, false}, PostEffectsRunner::software, "",
         "Frame blending is not drawn: the software renderer runs; it is drawn by the OpenGL renderer ([video] "
         "renderer = \"opengl\")."},
        {{false, 0, "", false, true}, PostEffectsRunner::headless, "",
         "Scanlines are not drawn: the software renderer runs (headless); they are drawn by the OpenGL renderer in a "
         "window ([video] renderer = \"opengl\")."},
        {{true, 0, "", true, true}, PostEffectsRunner::opengl_refused, "GLXBadFBConfig",
         "Frame blending, scanlines and the post effect bloom are not drawn: the software renderer runs, as OpenGL "
         "could not start (GLXBadFBConfig); these effects are drawn by the OpenGL renderer only."},
        {{true, 2, "vibrant.pfx", false, true}, PostEffectsRunner::software, "",
         "Scanlines and the post effects bloom and aa=fxaa_hq, and the post style vibrant.pfx, are not drawn: the "
         "software renderer runs; these effects are drawn by the OpenGL renderer ([video] renderer = \"opengl\")."},
        // The OpenGL renderer's drawing options join them; what runs rather
        // than draws (dynamic resolution, frame generation) closes the list.
        {{.texture_lod = true}, PostEffectsRunner::software, "",
         "Texture LOD (mipmaps) is not drawn: the software renderer runs; it is drawn by the OpenGL renderer ([video] "
         "renderer = \"opengl\")."},
        {{.texture_lod = true, .aniso = 8}, PostEffectsRunner::software, "",
         "Texture LOD (mipmaps) and anisotropic filtering 8x are not drawn: the software renderer runs; these effects "
         "are drawn by the OpenGL renderer ([video] renderer = \"opengl\")."},
        {{.aniso = 1}, PostEffectsRunner::software, "", ""},  // one sample is no filtering
        {{.precise_depth = true}, PostEffectsRunner::headless, "",
         "The precise depth buffer is not drawn: the software renderer runs (headless); it is drawn by the OpenGL "
         "renderer in a window ([video] renderer = \"opengl\")."},
        {{.fmv_filter = 1, .seam = 1, .fine_dithering = true}, PostEffectsRunner::software, "",
         "The bilinear FMV filter, fine seam filling and fine dithering are not drawn: the software renderer runs; "
         "these effects are drawn by the OpenGL renderer ([video] renderer = \"opengl\")."},
        {{.dynamic_resolution = true}, PostEffectsRunner::opengl_refused, "no 3.3 context",
         "Dynamic resolution does not run: the software renderer runs, as OpenGL could not start (no 3.3 context); it "
         "runs with the OpenGL renderer only."},
        {{.dynamic_resolution = true, .frame_generation = true}, PostEffectsRunner::software, "",
         "Dynamic resolution and frame generation do not run: the software renderer runs; they run with the OpenGL "
         "renderer ([video] renderer = \"opengl\")."},
        {{.style = "neutral.pfx", .dynamic_resolution = true}, PostEffectsRunner::headless, "",
         "The post style neutral.pfx is not drawn and dynamic resolution does not run: the software renderer runs "
         "(headless); these need the OpenGL renderer in a window ([video] renderer = \"opengl\")."},
        {{.bloom = true,
          .scanlines = true,
          .xbr_filter = true,
          .fmv_filter = 3,
          .fmv_chroma = true,
          .colour_correction = true,
          .seam = 2,
          .fine_dithering = true,
          .frame_generation = true},
         PostEffectsRunner::opengl_refused, "GLXBadFBConfig",
         "Scanlines, the xBR texture filter, the bicubic FMV filter, FMV chroma smoothing, perspective-correct colour, "
         "wide seam filling, fine dithering and the post effect bloom are not drawn and frame generation does not "
         "run: the software renderer runs, as OpenGL could not start (GLXBadFBConfig); these need the OpenGL renderer "
         "only."},
    };
    // The message prints the first five fields only; a failing row that uses the later options is
    // recognised by its expected sentence.
    for (const Case& c : cases)
        EXPECT_EQ(post_effects_not_drawn_text(c.asked, c.runner, c.reason), c.text)
            << c.asked.bloom << " " << c.asked.aa << " " << c.asked.style << " " << c.asked.frame_blending << " "
            << c.asked.scanlines;
}

TEST(GuestEntry, ParityWatchList) {
    uint32_t out[6] = {};
    // The empty item between the commas is skipped without using up a place, so the second address
    // lands in out[1].
    EXPECT_EQ(parse_parity_watch("0x80001000,,0x80002000", out), 2);
    EXPECT_EQ(out[0], 0x80001000u);
    EXPECT_EQ(out[1], 0x80002000u);
    // The list stops at the six places of the array: 7 and 8 are dropped and the result is 6, not
    // 8. Plain decimal numbers are read as well as hexadecimal ones.
    EXPECT_EQ(parse_parity_watch("1,2,3,4,5,6,7,8", out), 6);
    EXPECT_EQ(out[5], 6u);
    setenv("ZENDREL_TEST_NUMBER", "0x10", 1);
    EXPECT_EQ(env_number_or("ZENDREL_TEST_NUMBER", 7), 16u);
    // A variable that is set but empty counts as absent, so the fallback 7 is returned and not 0.
    setenv("ZENDREL_TEST_NUMBER", "", 1);
    EXPECT_EQ(env_number_or("ZENDREL_TEST_NUMBER", 7), 7u);
    unsetenv("ZENDREL_TEST_NUMBER");
}

TEST(NetplayGlue, LocalViewportAspect) {
    struct Case {
        bool enabled;
        int viewport, aspect, num_before, den_before, num, den, adaptive;
    };
    // With netplay or the viewport off, the aspect stays as it was. Choice 1 gives 16:9 and 2
    // gives 21:9. Choice 4 depends on the earlier aspect: 21:9 is kept, but 4:3 becomes 16:9.
    // Choice 3 also gives 16:9 and is the one that raises the adaptive flag.
    const Case cases[] = {
        {false, 1, 1, 4, 3, 4, 3, 0},   {true, 0, 1, 4, 3, 4, 3, 0},    {true, 1, 1, 4, 3, 16, 9, 0},
        {true, 1, 2, 4, 3, 21, 9, 0},   {true, 1, 4, 21, 9, 21, 9, 0},  {true, 1, 4, 4, 3, 16, 9, 0},
        {true, 1, 3, 4, 3, 16, 9, 1},
    };
    for (const Case& c : cases) {
        g_netplay_local_viewport = c.viewport;
        g_netplay_local_viewport_aspect = c.aspect;
        g_video_aspect_num = c.num_before;
        g_video_aspect_den = c.den_before;
        // Cleared on each pass, so a 1 afterwards can only come from this row's call.
        g_ws_adaptive_view = 0;
        // Captured only to keep the test output quiet; the text is thrown away unchecked.
        testing::internal::CaptureStdout();
        apply_netplay_local_viewport_aspect(c.enabled);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_video_aspect_num, c.num);
        EXPECT_EQ(g_video_aspect_den, c.den);
        EXPECT_EQ(g_ws_adaptive_view, c.adaptive);
    }
    // These globals are shared with the rest of the process, so the 4:3 picture without the
    // adaptive view is put back.
    g_video_aspect_num = 4;
    g_video_aspect_den = 3;
    g_ws_adaptive_view = 0;
}

TEST(NetplayGlue, StartFailureLine) {
    PsxNetplayConfig c;
    psx_netplay_config_defaults(&c);
    testing::internal::CaptureStderr();
    // The status is passed as an unsigned 32-bit value but printed signed, so 0xFFFFFFFF appears
    // as -1. Slot, bind address and the empty peer in the expected line come from the defaults set
    // above.
    netplay_start_failure(0xFFFFFFFFu, c);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quillomar: netplay start failed (-1) \u2014 This build has no netplay: it was built without the netplay "
              "library. (slot=0 bind=0.0.0.0:7777 peer=)\n");
}

}  // namespace

namespace {

TEST(NetplayConfigCompletion, InputPlayerAndCycleScale) {
    struct Case {
        int input, slot;
        bool p1, p2;
        int want;
    };
    // An input player of -1 means not chosen, and 5 is out of range and treated alike. The choice
    // then follows the flags: with only the second one set the result is 1, even in slot 0, and
    // with neither set in slot 0 it is 0. A valid explicit 1 stands although the slot is 0 and
    // both flags are set.
    const Case cases[] = {{-1, 0, true, false, 0},  {-1, 1, false, true, 1}, {5, 1, false, true, 1},
                          {-1, 0, false, true, 1},  {-1, 0, false, false, 0}, {1, 0, true, true, 1}};
    for (const Case& c : cases) {
        PsxNetplayConfig np;
        psx_netplay_config_defaults(&np);
        np.input_player = c.input;
        np.slot = c.slot;
        // Deliberately not 2: the call must bring the slot count to 2 whatever it held.
        np.slots = 7;
        // At a cycle scale of 1 the content fingerprint stays empty; the scales 2 and 3 further
        // down fill it.
        complete_netplay_config(np, c.p1, c.p2, 1);
        EXPECT_EQ(np.input_player, c.want) << c.input << " " << c.slot << c.p1 << c.p2;
        EXPECT_EQ(np.slots, 2);
        EXPECT_STREQ(np.content_fp, "");
    }
    // Two equal configurations that differ only in the scale they are completed with, so a
    // difference between the fingerprints comes from the scale alone.
    PsxNetplayConfig a, b;
    psx_netplay_config_defaults(&a);
    psx_netplay_config_defaults(&b);
    testing::internal::CaptureStdout();
    complete_netplay_config(a, true, false, 2);
    complete_netplay_config(b, true, false, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    // Of the 64 characters the first 8 change with the scale and the other 56 do not, so peers
    // with different scales end up with different fingerprints although the rest agrees.
    EXPECT_EQ(std::strlen(a.content_fp), 64u);
    EXPECT_NE(std::string(a.content_fp, 8), std::string(b.content_fp, 8));  // the scale decides the prefix
    EXPECT_EQ(std::string(a.content_fp + 8), std::string(b.content_fp + 8));
    EXPECT_NE(out.find("quillomar: netplay requires guest_cycle_scale 2 on every peer\n"), std::string::npos);
}

}  // namespace

// A start without a game description refuses the game text, so the boot
// shell's RAM inside the text window is not taken for native game code.
TEST(TextGuard, WithoutAGameTheTextIsRefused) {
    // Changes process-wide state that this test does not put back, so a later test in the same
    // program starts with the text refused.
    refuse_game_text_image();
    EXPECT_EQ(dirty_ram_text_image_refused(), 1);
    // Refused and registered are separate states: the refusal must not count as an image having
    // been registered.
    EXPECT_EQ(dirty_ram_text_image_registered(), 0);
    // Two addresses 0x3B50 bytes apart are asked, as the refusal has to hold across the text and
    // not just at one address.
    EXPECT_EQ(dirty_ram_text_native_ok(0x80030000u), 0);
    EXPECT_EQ(dirty_ram_text_native_ok(0x80033B50u), 0);
}
