// Widescreen configuration and modes: ratios, margins, reveal and widths, the
// game-mode test and the 4:3 present decision, the PGXP enable and the GTE
// projection notes.
#include <cstdlib>

#include "tests/gpu/widescreen/ws_util.h"

using namespace ws_test;

namespace {

struct ModeCase {
    const char* name;
    int num, den, mode;
    int full_2d;
    uint32_t camera;
    int override_m, guard;
    int xnum, xden, margin, reveal, present_width;
};

class WsModes : public WsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WsModes, RatioMarginRevealAndWidth) {
    const ModeCase& c = GetParam();
    gpu_ws_set_full_2d(c.full_2d);
    gpu_ws_set_cull_guard_pixels(c.guard);
    gpu_ws_set_margin_override(c.override_m);
    if (c.camera) gpu_ws_set_view_anchor(c.camera, 0, 0, 0);
    gpu_ws_configure(c.num, c.den, 0, 0, c.mode);
    EXPECT_EQ(ws_xnum, c.xnum);
    EXPECT_EQ(ws_xden, c.xden);
    EXPECT_EQ(psx_ws_x_margin(), c.margin);
    EXPECT_EQ(gpu_ws_configured_x_reveal(), c.reveal);
    EXPECT_EQ(ws_nw_present_width(), c.present_width);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WsModes,
    ::testing::Values(
        ModeCase{"Mode1Wide", 16, 9, 1, 1, 0, -1, 0, 3, 4, 53, 0, 320},
        ModeCase{"Mode1WideGuard", 16, 9, 1, 1, 0, -1, 10, 3, 4, 63, 0, 320},
        ModeCase{"Mode1Presented43", 16, 9, 1, 0, 0, -1, 0, 3, 4, 0, 0, 320},
        ModeCase{"Mode1FourThree", 4, 3, 1, 1, 0, -1, 0, 1, 1, 0, 0, 320},
        ModeCase{"Mode2Wide", 16, 9, 2, 1, 0, -1, 0, 1, 1, 53, 53, 426},
        ModeCase{"Mode2Camera", 16, 9, 2, 1, 0x80010000u, -1, 0, 1, 1, 106, 53, 426},
        ModeCase{"Mode2CameraGuard", 16, 9, 2, 1, 0x80010000u, -1, 4, 1, 1, 110, 53, 426},
        // M in mode 2 ignores the 4:3 decision; the present width does not.
        ModeCase{"Mode2Presented43", 16, 9, 2, 0, 0, -1, 0, 1, 1, 53, 53, 320},
        ModeCase{"OverrideZero", 16, 9, 1, 1, 0, 0, 0, 3, 4, 0, 0, 320},
        ModeCase{"OverrideFortyModeZero", 16, 9, 0, 0, 0, 40, 0, 1, 1, 40, 0, 320},
        ModeCase{"ZeroAspectIsFourThree", 0, 0, 2, 1, 0, -1, 0, 1, 1, 0, 0, 320}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(WsTest, ZeroAspectIsStoredAsFourThree) {
    gpu_ws_configure(0, -5, 0, 0, 1);
    EXPECT_EQ(ws_cfg_num, 4);
    EXPECT_EQ(ws_cfg_den, 3);
    EXPECT_EQ(ws_xnum, 1);
    EXPECT_EQ(ws_xden, 1);
}

TEST_F(WsTest, RevealFollowsTheDisplayWidth) {
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 2);
    show_display(256);
    EXPECT_EQ(gpu_ws_configured_x_reveal(), 43);  // (12 * 256 + 36) / 72
    EXPECT_EQ(ws_nw_extra(), 86);
    show_display(640);
    EXPECT_EQ(gpu_ws_configured_x_reveal(), 107);  // (12 * 640 + 36) / 72, halves up
}

TEST_F(WsTest, LocalViewGateAndActivationMargin) {
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    gpu_ws_set_activation_guard_pixels(5);
    EXPECT_EQ(psx_ws_activation_margin(), 58u);
    gpu_ws_set_local_view_only(1);
    EXPECT_EQ(psx_ws_x_margin(), 0);
    EXPECT_EQ(psx_ws_activation_margin(), 0u);
    gpu_ws_set_local_view_scope(1);
    EXPECT_EQ(psx_ws_x_margin(), 53);
    gpu_ws_set_margin_override(0);
    EXPECT_EQ(psx_ws_activation_margin(), 0u);  // a base of 0 gets no guard
    gpu_ws_set_activation_guard_pixels(1000);
    gpu_ws_set_margin_override(10);
    EXPECT_EQ(psx_ws_activation_margin(), 266u);  // the guard is clamped to 256
}

// PSX_WS_FORCE_2D is read once, in a fresh process per case: the child exits
// with the game-mode answer.
struct EnvCase {
    const char* value;
    int game_mode;
};
class WsForce2d : public WsTest, public ::testing::WithParamInterface<EnvCase> {};

TEST_P(WsForce2d, OnlyALeadingOneForcesTwoDWidening) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const EnvCase c = GetParam();
    EXPECT_EXIT(
        {
            setenv("PSX_WS_FORCE_2D", c.value, 1);
            gpu_ws_configure(16, 9, 0, 0, 1);
            const int first = ws_game_mode();
            setenv("PSX_WS_FORCE_2D", c.game_mode ? "0" : "1", 1);  // not read again
            std::exit(first * 10 + ws_game_mode());
        },
        ::testing::ExitedWithCode(c.game_mode * 11), "");
}

INSTANTIATE_TEST_SUITE_P(Values, WsForce2d,
                         ::testing::Values(EnvCase{"1", 1}, EnvCase{"10", 1}, EnvCase{"0", 0}, EnvCase{"x1", 0},
                                           EnvCase{"", 0}));

// Draws four flat triangles reaching beyond the display's right edge.
void overhang_frame(uint32_t frame) {
    s_frame_count = frame;
    for (int i = 0; i < 4; ++i) gp0({0x20000000u, (10u << 16) | 400u, (20u << 16) | 410u, (30u << 16) | 400u});
}

TEST_F(WsTest, TwoDRunStaysWidenedSixFramesAfterTheLastEvidence) {
    const uint32_t state = 7;
    poke_word(0x80020000u, 7);
    gpu_ws_set_gameplay_state_gate(0x80020000u, &state, 1);  // game mode on, no forced 2D
    gpu_ws_configure(16, 9, 0, 0, 1);
    overhang_frame(99);
    overhang_frame(100);
    EXPECT_EQ(gpu_ws_present_native_43(), 0);  // sustained overhang: 3D held
    EXPECT_EQ(psx_ws_x_margin(), 53);
    for (uint32_t f = 101; f <= 110; ++f) {  // 3D frames: 48 projections each
        s_frame_count = f;
        for (int i = 0; i < 16; ++i) psx_ws_note_gte_project(3);
        EXPECT_EQ(gpu_ws_present_native_43(), 0) << f;
    }
    // The world-3D stamp carries the evidence two frames on (112); the 2D
    // frames after it stay widened for six frames, the seventh is 4:3.
    for (uint32_t f = 111; f <= 118; ++f) {
        s_frame_count = f;
        EXPECT_EQ(gpu_ws_present_native_43(), 0) << f;
    }
    s_frame_count = 119;
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    EXPECT_EQ(psx_ws_x_margin(), 0);
    s_frame_count = 120;
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
}

TEST_F(WsTest, TwoDWithoutEvidenceIsPresentedFourThree) {
    const uint32_t state = 7;
    poke_word(0x80020000u, 7);
    gpu_ws_set_gameplay_state_gate(0x80020000u, &state, 1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    // Time going back (a loaded savestate) clears the hold.
    overhang_frame(99);
    overhang_frame(100);
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    s_frame_count = 50;
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
}

TEST_F(WsTest, GameplayGateDecidesTheGameModeAlone) {
    const uint32_t values[2] = {3, 4};
    poke_word(0x80020000u, 5);
    gpu_ws_set_gte_game_mode(1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    for (int i = 0; i < 20; ++i) psx_ws_note_gte_project(3);
    EXPECT_EQ(ws_game_mode(), 1);  // GTE activity alone
    gpu_ws_set_gameplay_state_gate(0x80020000u, values, 2);
    EXPECT_EQ(ws_game_mode(), 0);
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    poke_word(0x80020000u, 4);
    EXPECT_EQ(ws_game_mode(), 1);
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    // Without projections the GTE game mode lapses after 46 frames.
    gpu_ws_set_gameplay_state_gate(0, nullptr, 0);
    s_frame_count += 45;
    EXPECT_EQ(ws_game_mode(), 1);
    s_frame_count += 1;
    EXPECT_EQ(ws_game_mode(), 0);
}

TEST_F(WsTest, VideoPicturesArePresentedFourThree) {
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    doubles::mdec_active = 1;
    EXPECT_EQ(gpu_ws_present_native_43(), 0);  // the video test is cached per frame
    ++s_frame_count;
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    doubles::mdec_active = 0;
    ++s_frame_count;
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    gpu_write_gp1(0x08000011u);  // 24-bit display
    ++s_frame_count;
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    EXPECT_EQ(psx_ws_x_margin(), 0);
}

int s_retained_answer = 0;
int retained_predicate() { return s_retained_answer; }
int s_native = 0;
int native_predicate() { return s_native; }

TEST_F(WsTest, RetainedSceneAnswersHoldTheDecision) {
    gpu_ws_set_full_2d(1);  // D = 0
    gpu_ws_configure(16, 9, 0, 0, 2);
    psx_mod_set_retained_scene_predicate(retained_predicate);
    EXPECT_EQ(s_ws_scene_hold.valid, 0);
    EXPECT_EQ(s_ws_scene_hold.value, 1);
    s_retained_answer = 1;  // hold and remember the display origin
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    gpu_ws_set_full_2d(0);  // D = 1 now
    s_retained_answer = 2;  // keep holding while the origin stays
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    gpu_write_gp1(0x05000000u | 320u);  // the origin moves: release
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    s_retained_answer = 2;  // no longer armed: still released
    gpu_write_gp1(0x05000000u);
    gpu_ws_set_full_2d(1);
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    s_retained_answer = 1;
    EXPECT_EQ(gpu_ws_present_native_43(), 0);  // holds the stored value 0
    // A video picture is 4:3 even with the predicate and disarms the hold.
    doubles::mdec_active = 1;
    ++s_frame_count;
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    EXPECT_EQ(s_ws_scene_hold.armed, 0);
    // A native-scene predicate overrides everything but mode 0.
    doubles::mdec_active = 0;
    ++s_frame_count;
    s_native = 1;
    gpu_ws_set_native_scene_predicate(native_predicate);
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    gpu_ws_configure(16, 9, 0, 0, 0);
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
}

TEST_F(WsTest, GteProjectionNotesStampWorldThreeD) {
    s_frame_count = 500;
    for (int i = 0; i < 15; ++i) psx_ws_note_gte_project(3);
    EXPECT_EQ(ws_gte_count, 45u);
    EXPECT_NE(ws_last_world3d_stamp, 500u);
    psx_ws_note_gte_project(3);
    EXPECT_EQ(ws_last_world3d_stamp, 500u);
    EXPECT_NE(ws_sust_world3d_stamp, 500u);
    s_frame_count = 501;
    for (int i = 0; i < 48; ++i) psx_ws_note_gte_project(1);
    EXPECT_EQ(ws_gte_prev_verts, 48u);
    EXPECT_EQ(ws_sust_world3d_stamp, 501u);
    s_frame_count = 503;  // a gap: the previous count is not kept
    psx_ws_note_gte_project(1);
    EXPECT_EQ(ws_gte_prev_verts, 0u);
    // A GPU reset puts the stamps 1000 frames back.
    gpu_init();
    EXPECT_EQ(ws_last_world3d_stamp, 503u - 1000u);
    EXPECT_EQ(ws_gte_frame, -1);
}

TEST_F(WsTest, PgxpEnableFollowsTheFeatureSwitches) {
    doubles::calls.clear();
    gpu_ws_set_precise_nclip(1);
    psx_mod_set_native_wide_projection_correction(1);
    gpu_ws_set_precise_nclip(0);
    psx_mod_set_native_wide_projection_correction(0);
    const std::vector<std::string> expected = {"pgxp_enabled 1", "pgxp_projection_tracking 1", "pgxp_enabled 1",
                                               "pgxp_enabled 1", "pgxp_projection_tracking 0", "pgxp_enabled 0"};
    EXPECT_EQ(doubles::calls_with("pgxp_"), expected);
    // Precise NCLIP applies only with a margin.
    gpu_ws_set_precise_nclip(1);
    EXPECT_EQ(gpu_ws_precise_nclip_enabled(), 0);
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    EXPECT_EQ(gpu_ws_precise_nclip_enabled(), 1);
}

TEST_F(WsTest, SquashSwitchResetsTheUiPrepass) {
    ws_ui_prepass_count = 5;
    ws_ui_prepass_rank = 3;
    ws_auto_ui_transform_count = 9;
    const uint32_t gen = ws_ui_prepass_gen;
    gpu_ws_set_auto_ui_squash(7);
    EXPECT_EQ(ws_auto_ui_squash, 1);
    EXPECT_EQ(ws_ui_prepass_count, 0u);
    EXPECT_EQ(ws_ui_prepass_rank, 0xFFFF);
    EXPECT_EQ(ws_auto_ui_transform_count, 0u);
    EXPECT_EQ(ws_ui_prepass_gen, gen + 1);
}

}  // namespace
