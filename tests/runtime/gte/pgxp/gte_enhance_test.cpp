// The GTE enhancement hooks: widescreen squash, far-geometry suppression and
// dome expansion, the FOV scale and its file, the render pose, the geometry
// correction cache and its checkpoints, the frame-generation source map and
// precise NCLIP. The GTE runs for real; expected values are worked out by hand.
//
// Most cases project V0 = (vx, vy, 0) with RT = identity, TR = (0, 0, z) and
// H = z, so SZ3 = z and the perspective quotient is exactly 0x10000 (one
// pixel per unit); OFX = 0.5 pixel keeps SX2 away from a rounding edge.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pgxp_test_env.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"

using namespace pgxp_test;

namespace {

constexpr u32 kRtps = 0x4A080001u;   // sf = 1
constexpr u32 kRtpt = 0x4A080030u;
constexpr u32 kNclip = 0x4A000006u;

inline u32 word(s32 x, s32 y) { return (static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xFFFFu); }

class Enhance : public PgxpTest {
protected:
    void SetUp() override {
        PgxpTest::SetUp();
        CPUState* c = cpu();
        gte_write_ctrl(c, 0, 0x1000);
        gte_write_ctrl(c, 2, 0x1000);
        gte_write_ctrl(c, 4, 0x1000);
        gte_write_ctrl(c, 24, 0x8000);
    }
    // Projects (vx, vy, 0) at depth z with H = z; returns SXY2.
    u32 project(s32 vx, s32 vy, s32 z, s32 h = 0) {
        CPUState* c = cpu();
        gte_write_ctrl(c, 7, static_cast<u32>(z));
        gte_write_ctrl(c, 26, static_cast<u32>(h ? h : z));
        gte_write_data(c, 0, word(vx, vy));
        gte_write_data(c, 1, 0);
        psx_hle_gte_execute(c, kRtps);
        return c->gte_data[14];
    }
    s32 sx2(s32 vx, s32 z) { return static_cast<s16>(project(vx, 0, z) & 0xFFFFu); }
};

TEST_F(Enhance, DisplayAspectSetsTheSquash) {
    struct Case {
        s32 w, h;
        s32 sx;  // SX2 of IR1 = 100: 100 * 4h / 3w
    } const cases[] = {{16, 9, 75}, {4, 3, 100}, {0, 9, 100}, {16, -1, 100}, {21, 9, 57}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << ":" << c.h);
        gte_set_display_aspect(c.w, c.h);
        EXPECT_EQ(sx2(100, 1000), c.sx);
    }
    // Presenting native 4:3 turns the squash off.
    gte_set_display_aspect(16, 9);
    g_native_43 = 1;
    EXPECT_EQ(sx2(100, 1000), 100);
}

TEST_F(Enhance, DomeFraction) {
    EXPECT_EQ(gte_ws_set_dome_expand(1, 16, 9), 48);  // 48/36
    EXPECT_EQ(gte_ws_set_dome_expand(1, 4, 3), 1);    // 4*3 is not below 3*4
    EXPECT_EQ(gte_ws_set_dome_expand(1, 0, 3), 1);
}

TEST_F(Enhance, FarGeometryIsNotSquashedAndMayBeWidened) {
    gte_set_display_aspect(16, 9);
    gte_ws_set_suppress(1);
    EXPECT_EQ(gte_ws_get_far_threshold(), 900);
    struct Case {
        const char* name;
        int dome;
        s32 z;
        s32 sx;
    } const cases[] = {
        {"near: squashed 3/4", 0, 899, 75},
        {"far: left alone", 0, 900, 100},
        {"near with dome: squashed", 1, 899, 75},
        {"far with dome: widened 48/36", 1, 900, 133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gte_ws_set_dome_expand(c.dome, 16, 9);
        EXPECT_EQ(sx2(100, c.z), c.sx);
    }
    // Statistics of the two vertices without dome expansion.
    gte_ws_get_sz_stats(nullptr, nullptr, nullptr, nullptr);
    gte_ws_set_dome_expand(0, 16, 9);
    sx2(100, 899);
    sx2(100, 950);
    u32 mn = 0;
    s32 mx = 0, n = 0, far = 0;
    gte_ws_get_sz_stats(&mn, &mx, &n, &far);
    EXPECT_EQ(mn, 899u);
    EXPECT_EQ(mx, 950);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(far, 1);
    gte_ws_get_sz_stats(&mn, &mx, &n, &far);
    EXPECT_EQ(mn, 0u);
    EXPECT_EQ(n, 0);
    // Replayed commands take the same decisions without statistics.
    ASSERT_EQ(gte_replay_side_effects_begin(), 1);
    EXPECT_EQ(sx2(100, 899), 75);
    gte_replay_side_effects_end();
    gte_ws_get_sz_stats(&mn, &mx, &n, &far);
    EXPECT_EQ(n, 0);
}

TEST_F(Enhance, DomeSitesAndProbe) {
    gte_set_display_aspect(16, 9);
    gte_ws_set_dome_expand(1, 16, 9);
    // The GTE knows no call site of its own: the configured site that matches
    // is the fixed physical address 0x1FFFFFF8 (masked from 0x9FFFFFF8).
    const u32 sites[] = {0x80010000u, 0x9FFFFFF8u};
    gte_ws_configure_dome_sites(sites, 2);
    EXPECT_EQ(sx2(100, 1000), 133);  // dome expansion without suppression
    EXPECT_EQ(sx2(100, 800), 100);   // below the threshold: factor 1, no squash
    gte_ws_configure_dome_sites(sites, 1);
    EXPECT_EQ(sx2(100, 1000), 75);

    gte_dome_probe(1, 950);
    sx2(100, 1000);
    sx2(100, 900);
    sx2(100, 1200);
    s32 site[4], count[4], maxsz[4];
    ASSERT_EQ(gte_dome_probe_dump(site, count, maxsz, 4), 1);
    EXPECT_EQ(site[0], 0);
    EXPECT_EQ(count[0], 2);
    EXPECT_EQ(maxsz[0], 1200);
    gte_dome_probe(0, 0);
    sx2(100, 1000);
    EXPECT_EQ(gte_dome_probe_dump(site, count, maxsz, 4), 1);
    EXPECT_EQ(count[0], 2);
    gte_dome_probe(1, 0);  // cleared, threshold kept
    EXPECT_EQ(gte_dome_probe_dump(site, count, maxsz, 4), 0);
    gte_dome_probe(0, 0);
}

TEST_F(Enhance, FovScaledProjectionDistance) {
    struct Case {
        s32 num, den;
        u32 h, hs;
    } const cases[] = {
        {3, 2, 200, 300}, {3, 2, 0xC000, 0xFFFF}, {1, 1000, 100, 1}, {1, 1, 123, 123},
        {3, 2, 0, 0},     {0, 5, 77, 77},         {2, 3, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << "/" << c.den << " H=" << c.h);
        EXPECT_EQ(gte_set_fov_scale(c.num, c.den), 1);
        EXPECT_EQ(gte_scaled_h(c.h), c.hs);
    }
    // In RTPS: H = 500 scaled 2/1 is 1000 = SZ3, one pixel per unit again.
    gte_set_fov_scale(2, 1);
    project(100, 0, 1000, 500);
    EXPECT_EQ(static_cast<s16>(cpu()->gte_data[14]), 100);
    gte_set_fov_scale(1, 1);
}

TEST_F(Enhance, FovScaleFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pgxp_fov_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* text;  // null: no file
        double value;
        const char* warning;  // null: none
    } const cases[] = {
        {"eight", "[video]\nfov_scale = 8\n", 8.0, nullptr},
        {"float", "[video]\nfov_scale = 1.25\n", 1.25, nullptr},
        {"no video table", "[audio]\nvolume = 3\n", 1.0, nullptr},
        {"no key", "[video]\nwidth = 3\n", 1.0, nullptr},
        {"above eight", "[video]\nfov_scale = 8.0001\n", 1.0, "must be > 0 and <= 8"},
        {"zero", "[video]\nfov_scale = 0\n", 1.0, "must be > 0 and <= 8"},
        {"negative", "[video]\nfov_scale = -1\n", 1.0, "must be > 0 and <= 8"},
        {"infinite", "[video]\nfov_scale = inf\n", 1.0, "must be > 0 and <= 8"},
        {"string", "[video]\nfov_scale = \"wide\"\n", 1.0, "must be a number"},
        {"syntax error", "[video\nfov_scale = 2\n", 1.0, ""},
        {"missing file", nullptr, 1.0, ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path p = dir / ("case" + std::to_string(i++) + ".toml");
        if (c.text) std::ofstream(p) << c.text;
        testing::internal::CaptureStderr();
        const double v = psx_projection_scale_load_config(p.string().c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_DOUBLE_EQ(v, c.value);
        if (!c.warning) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(err.rfind("quillomar: [video] fov_scale ignored (", 0), 0u) << err;
            EXPECT_NE(err.find(std::string(c.warning) + (c.warning[0] ? ")" : "")), std::string::npos) << err;
            EXPECT_NE(err.find("); using 1.0 (faithful)\n"), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Enhance, RenderPoseViewOffsetRotationAndProjection) {
    GteRenderPose pose{};
    pose.active = 1;
    pose.m[0] = pose.m[4] = pose.m[8] = 0x1000;  // identity: no rotation
    pose.view[2] = 100;
    gte_render_pose_set(&pose);
    // The view offset is added to TR: depth 900 + 100 with H = 1000.
    project(100, 0, 900, 1000);
    EXPECT_EQ(cpu()->gte_data[19], 1000u);
    EXPECT_EQ(static_cast<s16>(cpu()->gte_data[14]), 100);
    s32 v[3];
    gte_render_view_get(v);
    EXPECT_EQ(v[2], 100);

    // A quarter turn about Z: (x, y) -> (-y, x) after the rows are summed.
    pose = GteRenderPose{};
    pose.active = 1;
    pose.m[1] = -0x1000;
    pose.m[3] = 0x1000;
    pose.m[8] = 0x1000;
    gte_render_pose_set(&pose);
    project(100, 0, 1000);
    EXPECT_EQ(static_cast<s32>(cpu()->gte_data[25]), 0);
    EXPECT_EQ(static_cast<s32>(cpu()->gte_data[26]), 100);
    EXPECT_EQ(cpu()->gte_data[14], word(0, 100));
    const s32 nv[3] = {0, 0, 5};
    gte_render_view_set(nv);
    GteRenderPose back{};
    gte_render_pose_get(&back);
    EXPECT_EQ(back.view[2], 5);
    EXPECT_EQ(back.m[1], -0x1000);

    // The pose's own projection: px = IR1 * focal / SZ3 = 100 pixels (focal
    // 1000 pixels in 16.16), centre 10 pixels; with reference H 500 and
    // Hs 1000 the offset doubles.
    pose = GteRenderPose{};
    pose.own_projection = 1;
    pose.focal_x = 1000 << 16;
    pose.focal_y = 1000 << 16;
    pose.centre_x = 10 << 16;
    gte_render_pose_set(&pose);
    gte_set_display_aspect(16, 9);  // not applied on this path
    EXPECT_EQ(project(100, 20, 1000), word(110, 20));
    pose.reference_h = 500;
    gte_render_pose_set(&pose);
    EXPECT_EQ(project(100, 20, 1000), word(210, 40));
}

TEST_F(Enhance, RtpsPushesThePrecisePositionAndProjectionRecord) {
    pgxp_set_projection_tracking(1);
    const u32 sxy = project(100, -30, 1000);
    ASSERT_EQ(sxy, word(100, -30));
    s32 x = 0, y = 0;
    ASSERT_EQ(pgxp_get_gte_sxy(2, &x, &y), 1);
    EXPECT_EQ(x, px(100.5));
    EXPECT_EQ(y, px(-30));
    EXPECT_EQ(gte(14).z, 1000);
    // Record: x = MAC1 * Hs + z * OFX / 65536 = 100000 + 500, y = -30000, z = 1000, w = 500.
    float rec[4];
    ASSERT_EQ(pgxp_get_gte_projection(2, sxy, rec), 1);
    EXPECT_FLOAT_EQ(rec[0], 100500.0f);
    EXPECT_FLOAT_EQ(rec[1], -30000.0f);
    EXPECT_FLOAT_EQ(rec[2], 1000.0f);
    EXPECT_FLOAT_EQ(rec[3], 500.0f);
    EXPECT_EQ(pgxp_get_gte_projection(2, sxy + 1, rec), 0);
    // Stored to memory it goes with the word, and is lost when the word changes.
    gte_precision_store_word(0x80030000u, 14);
    ASSERT_EQ(pgxp_load_projection(0x80030000u, sxy, rec), 1);
    EXPECT_FLOAT_EQ(rec[0], 100500.0f);
    psx_pgxp_load(cpu(), enc_i(0x23, 0, 8, 0), 0x80030000u, sxy + 0x10000u);
    EXPECT_EQ(pgxp_load_projection(0x80030000u, sxy + 0x10000u, rec), 0);
    EXPECT_EQ(mem(0x80030000u).flags, 1u);
    // The FIFO moved: the previous SXY2 is now SXY1.
    project(7, 8, 1000);
    ASSERT_EQ(pgxp_get_gte_sxy(1, &x, &y), 1);
    EXPECT_EQ(x, px(100.5));
    // Replayed commands push nothing.
    ASSERT_EQ(gte_replay_side_effects_begin(), 1);
    project(50, 50, 1000);
    gte_replay_side_effects_end();
    ASSERT_EQ(pgxp_get_gte_sxy(2, &x, &y), 1);
    EXPECT_EQ(x, px(7.5));
    pgxp_set_projection_tracking(0);
}

// V0 x = 300 at depth 3000 with H = 1000: the console's quotient is 21845
// (one third of a pixel short), so the integer sum is 300 * 21845 + 0.5 px =
// 6586268; the precise perspective gives 300 * 1000 / 3000 + 0.5 = 100.5 pixels.
TEST_F(Enhance, PreservedProjectionIsPushedWhenAccepted) {
    s32 x = 0, y = 0;
    project(300, 0, 3000, 1000);
    ASSERT_EQ(pgxp_get_gte_sxy(2, &x, &y), 1);
    EXPECT_EQ(x, 6586268);
    pgxp_set_preserve_projection(1);
    EXPECT_EQ(project(300, 0, 3000, 1000), word(100, 0));
    ASSERT_EQ(pgxp_get_gte_sxy(2, &x, &y), 1);
    EXPECT_EQ(x, px(100.5));
    pgxp_set_preserve_projection(0);
}

TEST_F(Enhance, GeometryCacheAmbiguityAndGenerations) {
    gte_geometry_correction_set(1);
    ASSERT_EQ(gte_geometry_correction_enabled(), 1);
    const u32 w = word(10, 20);
    gte_geometry_correction_record(w, px(10.25), px(20.5));
    s32 x = 0, y = 0;
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 1);
    EXPECT_EQ(x, px(10.25));
    EXPECT_EQ(y, px(20.5));
    gte_geometry_correction_record(w, px(10.25), px(20.5));  // the same sums: still clear
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 1);
    gte_geometry_correction_record(w, px(10.75), px(20.5));  // different sums: ambiguous
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 0);
    EXPECT_EQ(gte_geometry_correction_lookup_probe(w, &x, &y), 0);
    gte_geometry_timeline_advance();
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 0);  // another generation
    gte_geometry_correction_record(w, px(10.75), px(20.5));
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 1);
    EXPECT_EQ(x, px(10.75));
    // Saturated positions are never recorded; positions out of range are not looked up.
    for (u32 s : {word(0x3FF, 5), word(-0x400, 5), word(5, 0x3FF), word(5, -0x400)}) {
        gte_geometry_correction_record(s, px(3000), px(5));
        EXPECT_EQ(gte_geometry_correction_lookup(s, &x, &y), 0);
    }
    s32 lookups = 0, hits = 0, unrec = 0, ambig = 0;
    gte_geometry_correction_stats(&lookups, &hits, &unrec, &ambig);
    EXPECT_EQ(lookups, 9);
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(ambig, 1);
    EXPECT_EQ(unrec, 5);
    EXPECT_EQ(gte_geometry_correction_hits(), 3);
    const s32 before = lookups;
    gte_geometry_correction_lookup(word(2000, 0), &x, &y);
    gte_geometry_correction_stats(&lookups, nullptr, nullptr, nullptr);
    EXPECT_EQ(lookups, before);
    // Speculative sections find nothing; switching off finds nothing.
    gte_precision_speculative_begin();
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 0);
    gte_precision_speculative_end();
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 1);
    gte_geometry_correction_set(0);
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 0);
}

TEST_F(Enhance, RtpsRecordsTheFullSumsInTheCache) {
    gte_geometry_correction_set(1);
    project(100, 50, 1000);
    s32 x = 0, y = 0;
    ASSERT_EQ(gte_geometry_correction_lookup(word(100, 50), &x, &y), 1);
    EXPECT_EQ(x, px(100.5));
    EXPECT_EQ(y, px(50));
    pgxp_set_position_fallback(0);
    project(200, 50, 1000);
    EXPECT_EQ(gte_geometry_correction_lookup(word(200, 50), &x, &y), 0);
}

TEST_F(Enhance, CheckpointRollsTheCacheBack) {
    gte_geometry_correction_set(1);
    const u32 w = word(-5, 7), v = word(6, 6);
    gte_geometry_correction_record(w, px(-4.5), px(7.25));
    const u32 g = gte_geometry_generation();
    seed_mem(0x80010000u, 1, px(1.5), 0, 0);
    gte_precision_checkpoint_begin();
    gte_geometry_correction_record(w, px(-4.75), px(7.25));  // ambiguous now
    gte_geometry_correction_record(v, px(6.5), px(6.5));
    psx_pgxp_store(cpu(), enc_i(0x2B, 0, 0, 0), 0x80010000u, 0);
    s32 x = 0, y = 0;
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 0);
    gte_precision_checkpoint_rollback();
    EXPECT_EQ(gte_geometry_generation(), g);
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 1);
    EXPECT_EQ(x, px(-4.5));
    EXPECT_EQ(gte_geometry_correction_lookup(v, &x, &y), 0);
    EXPECT_EQ(mem(0x80010000u).x, px(1.5));  // the shadows rolled back too

    // A timeline advance inside the checkpoint is undone as well.
    gte_precision_checkpoint_begin();
    gte_precision_timeline_invalidate();
    EXPECT_EQ(gte_geometry_generation(), g + 1);
    gte_precision_checkpoint_rollback();
    EXPECT_EQ(gte_geometry_generation(), g);
    EXPECT_EQ(gte_geometry_correction_lookup(w, &x, &y), 1);
}

TEST_F(Enhance, SpeculativeSectionsDeferTheTimeline) {
    const u32 g = gte_geometry_generation();
    gte_precision_speculative_begin();
    gte_precision_speculative_begin();
    EXPECT_EQ(pgxp_active(), 0);
    gte_precision_timeline_invalidate();
    EXPECT_EQ(gte_geometry_generation(), g);
    gte_precision_speculative_end();
    EXPECT_EQ(gte_geometry_generation(), g);
    gte_precision_speculative_end();
    EXPECT_EQ(gte_geometry_generation(), g + 1);
    EXPECT_EQ(pgxp_active(), 1);
    gte_precision_speculative_end();  // depth 0: nothing
    EXPECT_EQ(gte_geometry_generation(), g + 1);
}

TEST_F(Enhance, StateLoadDropsShadowsAndAdvancesTheTimeline) {
    seed_mem(0x80010000u, 1, px(1.5), 0, 0);
    const u32 g = gte_geometry_generation();
    gte_canonicalize_cpu_state(cpu());
    EXPECT_EQ(gte_geometry_generation(), g + 1);
    EXPECT_EQ(mem(0x80010000u).current, 0);
}

TEST_F(Enhance, ReplaySwitchSuspendsTracking) {
    ASSERT_EQ(gte_replay_side_effects_begin(), 1);
    EXPECT_EQ(pgxp_active(), 0);
    EXPECT_EQ(pgxp_test_suppress_depth(), 1);
    gte_replay_side_effects_end();
    EXPECT_EQ(pgxp_active(), 1);
}

TEST_F(Enhance, FrameGenerationSources) {
    ASSERT_EQ(gte_fg_source_set(1), 1);
    static const s16 identity[9] = {0x1000, 0, 0, 0, 0x1000, 0, 0, 0, 0x1000};
    const u32 s = word(40, 30);
    g_frame = 9;  // frame 10
    GteFgSourceRecord out[2];
    // One point, then a second one more than 2 units away: two sources.
    gte_fg_source_note(s, 0x100, 10, 0, 0, identity, 0, 0, 0, 200);
    ASSERT_EQ(gte_fg_source_lookup(s, out), 1);
    EXPECT_EQ(out[0].camera[0], 10);
    EXPECT_EQ(out[0].site, 0x100u);
    EXPECT_EQ(out[0].hs, 200u);
    gte_fg_source_note(s, 0x100, 20, 0, 0, identity, 0, 0, 0, 200);
    ASSERT_EQ(gte_fg_source_lookup(s, out), 2);
    EXPECT_EQ(out[1].camera[0], 20);
    // A point within 2 units of the first only competes with it.
    gte_fg_source_note(s, 0x100, 12, 0, 0, identity, 0, 0, 0, 200);
    EXPECT_EQ(gte_fg_source_lookup(s, out), 2);
    // A third distinct point makes the cell ambiguous.
    gte_fg_source_note(s, 0x100, 30, 0, 0, identity, 0, 0, 0, 200);
    EXPECT_EQ(gte_fg_source_lookup(s, out), 0);
    // A later frame rewrites it; five frames later it is too old.
    g_frame = 10;
    gte_fg_source_note(s, 0x100, 30, 0, 0, identity, 0, 0, 0, 200);
    ASSERT_EQ(gte_fg_source_lookup(s, out), 1);
    EXPECT_EQ(out[0].camera[0], 30);
    g_frame = 14;
    EXPECT_EQ(gte_fg_source_lookup(s, out), 1);
    g_frame = 15;
    EXPECT_EQ(gte_fg_source_lookup(s, out), 0);
    // Translation and rotation give the camera position; out of range is skipped.
    gte_fg_source_note(word(1, 1), 0, 4, 8, 12, identity, 1, 2, 3, 200);
    ASSERT_EQ(gte_fg_source_lookup(word(1, 1), out), 1);
    EXPECT_EQ(out[0].camera[0], 5);
    EXPECT_EQ(out[0].camera[1], 10);
    EXPECT_EQ(out[0].camera[2], 15);
    gte_fg_source_note(word(1024, 0), 0, 1, 1, 1, identity, 0, 0, 0, 200);
    EXPECT_EQ(gte_fg_source_lookup(word(1024, 0), out), 0);
    gte_fg_source_set(0);
    EXPECT_EQ(gte_fg_source_enabled(), 0);
    EXPECT_EQ(gte_fg_source_lookup(word(1, 1), out), 0);
}

TEST_F(Enhance, RtptNotesItsThreeVerticesUnderTheReturnAddress) {
    ASSERT_EQ(gte_fg_source_set(1), 1);
    CPUState* c = cpu();
    c->gpr[31] = 0x80012344u;
    gte_write_ctrl(c, 7, 1000);
    gte_write_ctrl(c, 26, 1000);
    gte_write_data(c, 0, word(10, 20));
    gte_write_data(c, 1, 0);
    gte_write_data(c, 2, word(30, 40));
    gte_write_data(c, 3, 0);
    gte_write_data(c, 4, word(50, 60));
    gte_write_data(c, 5, 0);
    psx_hle_gte_execute(c, kRtpt);
    GteFgSourceRecord out[2];
    ASSERT_EQ(gte_fg_source_lookup(word(30, 40), out), 1);
    EXPECT_EQ(out[0].site, 0x00012344u);
    EXPECT_EQ(out[0].camera[0], 30);
    EXPECT_EQ(out[0].camera[1], 40);
    EXPECT_EQ(out[0].camera[2], 1000);
    EXPECT_EQ(out[0].hs, 1000u);
    EXPECT_EQ(gte_fg_source_lookup(word(10, 20), out), 1);
    EXPECT_EQ(gte_fg_source_lookup(word(50, 60), out), 1);
}

// (0,0), (10,0), (20,0): flat for the integers. Precise y2 = 0.25 pixel gives
// det = (0.25 * 65536) * (10 * 65536) = 10737418240 (2^-32 pixel^2) and
// MAC0 = (det + 2^31) >> 32 = 3; precise y1 = 0.25 instead gives
// det = -20 * 65536 * 16384 = -21474836480 and MAC0 = -5.
TEST_F(Enhance, PreciseCullingReplacesTheNclipResult) {
    CPUState* c = cpu();
    const u32 sxy[3] = {word(0, 0), word(10, 0), word(20, 0)};
    for (int k = 0; k < 3; ++k) c->gte_data[12 + k] = sxy[k];
    c->gte_data[15] = sxy[2];
    gte_geometry_correction_set(1);
    struct Case {
        const char* name;
        int culling;
        double y1, y2;
        s32 mac0;
    } const cases[] = {
        {"culling: positive", 1, 0, 0.25, 3},
        {"culling: negative", 1, 0.25, 0, -5},
        {"no culling", 0, 0, 0.25, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        pgxp_set_culling(k.culling);
        pgxp_test_seed_gte_sxy(0, sxy[0], 0, 0, 0, 1);
        pgxp_test_seed_gte_sxy(1, sxy[1], px(10), px(k.y1), 0, 1);
        pgxp_test_seed_gte_sxy(2, sxy[2], px(20), px(k.y2), 0, 1);
        u64 before[PGXP_STAT_COUNT], after[PGXP_STAT_COUNT];
        pgxp_get_stats(before);
        psx_hle_gte_execute(c, kNclip);
        pgxp_get_stats(after);
        EXPECT_EQ(static_cast<s32>(c->gte_data[24]), k.mac0);
        EXPECT_EQ(after[PGXP_STAT_NCLIP_DISAGREEMENTS] - before[PGXP_STAT_NCLIP_DISAGREEMENTS], 1u);
        EXPECT_EQ(after[PGXP_STAT_NCLIP_REPLACED] - before[PGXP_STAT_NCLIP_REPLACED], k.culling ? 1u : 0u);
    }
    // Without geometry correction the integer result stands.
    gte_geometry_correction_set(0);
    pgxp_set_culling(1);
    psx_hle_gte_execute(c, kNclip);
    EXPECT_EQ(static_cast<s32>(c->gte_data[24]), 0);
}

// SXY0 = (-0x400, 0) precise -1100, SXY1 = (0x3FF, 100) precise 3000,
// SXY2 = (0, 50): integer MAC0 = 2047 * 50 - 1024 * 100 = -50, precise
// w = 4100 * 50 - 1100 * 100 > 0, and two vertices saturated horizontally.
TEST_F(Enhance, NativeWideSignOfASaturatedTriangle) {
    CPUState* c = cpu();
    const u32 sxy[3] = {word(-0x400, 0), word(0x3FF, 100), word(0, 50)};
    for (int k = 0; k < 3; ++k) c->gte_data[12 + k] = sxy[k];
    c->gte_data[15] = sxy[2];
    for (int k = 16; k <= 19; ++k) c->gte_data[k] = 1000;
    gte_write_ctrl(c, 26, 200);
    g_precise_nclip = 1;
    auto seed = [&]() {
        pgxp_test_seed_gte_sxy(0, sxy[0], px(-1100), 0, 1000, 1);
        pgxp_test_seed_gte_sxy(1, sxy[1], px(3000), px(100), 1000, 1);
        pgxp_test_seed_gte_sxy(2, sxy[2], 0, px(50), 1000, 1);
    };
    seed();
    u64 hits0, fb0, dis0;
    gte_nclip_precise_stats(&hits0, &fb0, &dis0);
    g_debug_last_store_pc = 0;
    psx_hle_gte_execute(c, kNclip);
    ASSERT_EQ(static_cast<s32>(c->gte_data[24]), -50);
    s32 sign = 0;
    ASSERT_EQ(gte_nclip_native_wide_sign(-50, &sign), 1);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(gte_nclip_native_wide_sign(-49, &sign), 0);
    EXPECT_EQ(gte_nclip_exact_sign(-50, 0x80020000u), 1);
    EXPECT_EQ(gte_nclip_exact_sign(7, 0x80020000u), 1);  // no matching precise result: sign of 7
    gte_nclip_exact_set_enabled(0);
    EXPECT_EQ(gte_nclip_exact_sign(-50, 0x80020000u), -1);
    gte_nclip_exact_set_enabled(1);
    u64 hits, fb, dis;
    gte_nclip_precise_stats(&hits, &fb, &dis);
    EXPECT_EQ(hits - hits0, 1u);
    EXPECT_EQ(dis - dis0, 1u);
    EXPECT_EQ(fb - fb0, 0u);
    GteNclipRecord rec[4];
    ASSERT_EQ(gte_nclip_func_stats(rec, 4), 1);
    EXPECT_EQ(rec[0].key, 1u);
    EXPECT_EQ(rec[0].count, 1u);
    EXPECT_EQ(rec[0].changed, 1u);
    EXPECT_EQ(rec[0].saturated, 1u);
    ASSERT_EQ(gte_nclip_site_stats(rec, 4), 1);
    EXPECT_EQ(rec[0].key, 0x80020000u);
    EXPECT_EQ(rec[0].count, 3u);
    EXPECT_EQ(rec[0].changed, 1u);    // the one call that used the precise sign
    EXPECT_EQ(rec[0].saturated, 2u);  // the calls without a matching precise result

    // The next NCLIP moves the result to the previous record.
    psx_hle_gte_execute(c, kNclip);
    EXPECT_EQ(gte_nclip_native_wide_previous_sign(-50, &sign), 1);
    // Missing shadows count a fallback; the timeline drops the remembered signs.
    pgxp_test_seed_gte_sxy(1, sxy[1], px(3000), px(100), 1000, 0);
    psx_hle_gte_execute(c, kNclip);
    gte_nclip_precise_stats(&hits, &fb, &dis);
    EXPECT_EQ(fb - fb0, 1u);
    EXPECT_EQ(gte_nclip_native_wide_sign(-50, &sign), 0);
    seed();
    psx_hle_gte_execute(c, kNclip);
    EXPECT_EQ(gte_nclip_native_wide_sign(-50, &sign), 1);
    gte_geometry_timeline_advance();
    EXPECT_EQ(gte_nclip_native_wide_sign(-50, &sign), 0);
    gte_nclip_stats_reset();
    EXPECT_EQ(gte_nclip_func_stats(rec, 4), 0);
    EXPECT_EQ(gte_nclip_site_stats(rec, 4), 0);
}

TEST_F(Enhance, SwcOfAScreenRegisterStoresItsShadow) {
    project(100, 50, 1000);
    gte_precision_store_word(0x80030000u, 14);
    EXPECT_EQ(mem(0x80030000u).x, px(100.5));
    gte_precision_store_word(0x80030004u, 9);  // not a screen register
    EXPECT_EQ(mem(0x80030004u).current, 0);
    ASSERT_EQ(gte_replay_side_effects_begin(), 1);
    gte_precision_store_word(0x80030008u, 14);
    gte_replay_side_effects_end();
    EXPECT_EQ(mem(0x80030008u).current, 0);
}

TEST(GteTraces, NotBuiltIn) {
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(gte_rtp_ring_total(), 0u);
    EXPECT_EQ(gte_latch_total(), 0u);
    EXPECT_EQ(gte_intpl_ring_total(), 0u);
    EXPECT_EQ(gte_rtp_ring_dump_json(buf, sizeof(buf)), 0);
    EXPECT_EQ(buf[0], '\0');
    buf[0] = 'x';
    EXPECT_EQ(gte_fstat_dump_json(buf, 0), 0);
    EXPECT_EQ(buf[0], 'x');
}

}  // namespace
