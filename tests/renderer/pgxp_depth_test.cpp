// Depth testing of precise triangles driven through the backend table as
// the GPU core drives it (precise positions and depths, then the draw): the
// draw order fixed by depth (PNGs of both kept beside the test binary), which
// triangles are depth-tested, the depth clears and their reasons, the
// triangle log and its switch file, seam closing at scale 4 and 1, the
// setters, and projected triangles clipped at w = 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/vram/vram_track.h"
#include "tests/common/own_process.h"
#include "tests/common/process_folder.h"

namespace {

constexpr uint16_t kRed = 0x001F, kBlue = 0x7C00;

class PgxpDepth : public testing::Test {
protected:
    void start(int scale) {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(scale, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_mask_bits(0, 0);
        GL_BACKEND.set_semi_transparency(0, 0);
    }
    void TearDown() override { gl_renderer_shutdown(); }
    // The triangle log's switch (PSX_PGXP_TRI_LOG) is read once a process: a
    // case that sets it runs in a process of its own.
    void in_own_process(const std::function<void()>& body) {
        test_process::in_own_process(body, [] { gl_renderer_shutdown(); });
    }

    // One flat triangle with precise positions (native pixels) and depths.
    static void precise_tri(const int xy[6], const float sz[3], uint16_t colour, bool semi = false) {
        GL_BACKEND.set_precise_triangle(1, xy[0] * 65536, xy[1] * 65536, xy[2] * 65536, xy[3] * 65536, xy[4] * 65536,
                                        xy[5] * 65536);
        GL_BACKEND.set_depth_triangle(1, sz[0], sz[1], sz[2]);
        GL_BACKEND.set_semi_transparency(semi ? 1 : 0, 0);
        GL_BACKEND.draw_flat_triangle(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], colour);
    }
    static void flush() {
        flush_flat_batch_impl();
        flush_tex_batch_impl();
    }
    std::vector<uint16_t> vram;
};

const int kNear[6] = {0, 0, 60, 0, 0, 60}, kFar[6] = {10, 10, 70, 10, 10, 70};

TEST_F(PgxpDepth, NearTriangleStaysInFrontOfAFarOneDrawnLater) {
    start(1);
    for (const int depth : {1, 0}) {
        gl_renderer_set_pgxp_depth(depth);
        GL_BACKEND.fill_rect(0, 0, 80, 80, 0);
        const float near_sz[3] = {2000, 2000, 2000}, far_sz[3] = {5000, 5000, 5000};
        // Depth orders triangles of different batches (within one batch the
        // tolerant colour pass keeps the draw order): the near one's batch
        // is drawn before the far one arrives.
        precise_tri(kNear, near_sz, kRed);
        flush();
        precise_tri(kFar, far_sz, kBlue);
        flush();
        const std::vector<uint16_t> words = gl_test::read_surface_words(0, 0, 80, 80);
        gl_test::write_words_png(test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pictures").string() + "/pgxp_depth_" +
                                     (depth ? "on" : "off") + ".png",
                                 words, 80, 80);
        // (20, 20) lies in both triangles; (60, 12) only in the far one.
        EXPECT_EQ(words[20 * 80 + 20] & 0x7FFF, depth ? kRed : kBlue) << depth;
        EXPECT_EQ(words[12 * 80 + 60] & 0x7FFF, kBlue) << depth;
        EXPECT_EQ(words[5 * 80 + 5] & 0x7FFF, kRed) << depth;
    }
}

TEST_F(PgxpDepth, OnlyOpaquePreciseTrianglesBeyondTheNearThresholdAreDepthTested) {
    start(1);
    struct Case {
        const char* name;
        bool depth_on, precise, semi;
        float sz[3];
        bool tested;
    };
    const Case cases[] = {
        {"opaque", true, true, false, {2000, 2000, 2000}, true},
        {"semi-transparent", true, true, true, {2000, 2000, 2000}, false},
        {"one vertex at SZ 1000", true, true, false, {1000, 2000, 2000}, false},
        {"exactly the threshold", true, true, false, {1024, 2000, 2000}, true},
        {"setting off", false, true, false, {2000, 2000, 2000}, false},
        {"no precise data", true, false, false, {2000, 2000, 2000}, false},
    };
    for (const Case& c : cases) {
        gl_renderer_set_pgxp_depth(c.depth_on);
        const uint64_t before = s_depth_tris;
        if (c.precise) {
            precise_tri(kNear, c.sz, kRed, c.semi);
        } else {
            GL_BACKEND.set_semi_transparency(0, 0);
            GL_BACKEND.draw_flat_triangle(kNear[0], kNear[1], kNear[2], kNear[3], kNear[4], kNear[5], kRed);
        }
        EXPECT_EQ(s_depth_tris - before, c.tested ? 1u : 0u) << c.name;
        EXPECT_EQ(s_fb_depth, c.tested ? 1 : 0) << c.name;
        flush();
    }
}

TEST_F(PgxpDepth, ClearsOnARiseOfTheThresholdAndAfterAPresentNotOnAFall) {
    in_own_process([&] {
        const std::string log = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pgxp").string() + "/pgxp_tri_clear.log";
        std::remove(log.c_str());
        std::ofstream(log + ".on").put('\n');
        setenv("PSX_PGXP_TRI_LOG", log.c_str(), 1);
        start(1);
        gl_renderer_set_pgxp_depth(1);
        struct Step {
            float avg;         // all three SZ
            bool present;      // a present before the triangle
            int clear_reason;  // -1: no clear
        };
        const Step steps[] = {{2000, false, 0},   // first use after the setting
                              {2100, false, -1},  // a small rise
                              {6196, false, 3},   // 4096 above the last average
                              {1500, false, -1},  // a fall of any size
                              {5596, false, 3},   // 4096 above 1500
                              {5600, true, 4}};   // after a present
        uint64_t reasons_before[5];
        for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
            const Step& s = steps[i];
            if (s.present) {
                ASSERT_EQ(gl_renderer_present_vram(0, 0, 320, 240, 0, 1), 1);
            }
            gl_renderer_pgxp_depth_clear_reasons(reasons_before);
            const uint64_t clears = s_depth_clears;
            const float sz[3] = {s.avg, s.avg, s.avg};
            precise_tri(kNear, sz, kRed);
            const int want = s.clear_reason;
            EXPECT_EQ(s_depth_clears - clears, want >= 0 ? 1u : 0u) << "step " << i;
            uint64_t reasons[5];
            gl_renderer_pgxp_depth_clear_reasons(reasons);
            for (int r = 0; r < 5; ++r) {
                EXPECT_EQ(reasons[r] - reasons_before[r], r == want ? 1u : 0u) << "step " << i << " reason " << r;
            }
        }
        flush();
        std::remove((log + ".on").c_str());
        EXPECT_EQ(pgxp_tri_log(), nullptr);  // the switch file gone: the log closes
        std::ifstream in(log);
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(in, line)) lines.push_back(line);
        // Each clear writes "C" before the line of its triangle.
        ASSERT_EQ(lines.size(), 6u + 4u);
        EXPECT_EQ(lines[0], "C");
        EXPECT_EQ(lines[1].rfind("G 1 -1 1 0.000 0.000 2000.0", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find(" area 0 0 1023 511"), std::string::npos) << lines[1];
        EXPECT_EQ(lines[8], "C");
        EXPECT_EQ(lines[9][0], 'G');
    });
}

TEST_F(PgxpDepth, TriangleLogRefusesOverlongPathsAndWritesOnlyWhileSwitchedOn) {
    in_own_process([&] {
        start(1);
        const std::string dir = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pgxp").string() + "/";
        std::string long_path = dir;
        long_path.append(400 - long_path.size(), 'p');
        ASSERT_EQ(long_path.size(), 400u);
        std::ofstream(long_path + ".on").put('\n');
        setenv("PSX_PGXP_TRI_LOG", long_path.c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(pgxp_tri_log(), nullptr);
        EXPECT_EQ(pgxp_tri_log(), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("PSX_PGXP_TRI_LOG"), std::string::npos);
        EXPECT_EQ(err.find('\n'), err.size() - 1);  // one line, once
        // Neither the path nor a shortened one was written.
        EXPECT_FALSE(std::ifstream(long_path).good());
        EXPECT_FALSE(std::ifstream(long_path.substr(0, 399)).good());
        std::remove((long_path + ".on").c_str());
    });
}

TEST_F(PgxpDepth, TriangleLogWritesOnlyWhileTheSwitchFileExists) {
    in_own_process([&] {
        const std::string log = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pgxp").string() + "/pgxp_tri_switch.log";
        std::remove(log.c_str());
        std::remove((log + ".on").c_str());
        setenv("PSX_PGXP_TRI_LOG", log.c_str(), 1);
        start(1);
        const float sz[3] = {2000, 2000, 2000};
        precise_tri(kNear, sz, kRed);  // off: nothing
        EXPECT_FALSE(std::ifstream(log).good());
        std::ofstream(log + ".on").put('\n');
        precise_tri(kFar, sz, kBlue);  // on: one line
        std::remove((log + ".on").c_str());
        precise_tri(kNear, sz, kRed);  // off again
        flush();
        std::ifstream in(log);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string all = buffer.str();
        EXPECT_EQ(all.rfind("G 0 -1 1 10.000 10.000 2000.0 70.000 10.000 2000.0 10.000 70.000 2000.0 area", 0), 0u)
            << all;
        EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1);
        std::remove(log.c_str());
    });
}

TEST_F(PgxpDepth, SeamsMoveEdgesOutByOneOutputPixelAtScaleFourOnly) {
    struct Case {
        int scale, level;
        float move;  // outward move of each edge, native pixels
    };
    for (const Case c : {Case{4, 1, 0.25f}, Case{4, 2, 0.5f}, Case{1, 1, 0.0f}, Case{4, 0, 0.0f}}) {
        start(c.scale);
        gl_renderer_set_pgxp_depth(1);
        gl_renderer_set_pgxp_seam(c.level);
        const float sz[3] = {2000, 2000, 2000};
        // A right angle at (10, 10): the corner moves by the move on both axes.
        const int xy[6] = {10, 10, 50, 10, 10, 50};
        const uint64_t seams = s_seam_tris;
        precise_tri(xy, sz, kRed);
        ASSERT_EQ(s_fb_n, 3) << c.scale << " " << c.level;
        EXPECT_FLOAT_EQ(s_fb[0], 10.0f - c.move) << c.scale << " " << c.level;
        EXPECT_FLOAT_EQ(s_fb[1], 10.0f - c.move) << c.scale << " " << c.level;
        EXPECT_EQ(s_seam_tris - seams, c.move > 0 ? 1u : 0u);
        flush();
        gl_renderer_shutdown();
    }
}

TEST(PgxpSeam, ExpansionMovesEachEdgeOutAndKeepsThinTriangles) {
    // A general triangle: every edge line moves out by the width.
    float xs[3] = {0, 30, 5}, ys[3] = {0, 4, 25}, w[9];
    const float ox[3] = {xs[0], xs[1], xs[2]}, oy[3] = {ys[0], ys[1], ys[2]};
    ASSERT_EQ(seam_expand(xs, ys, 0.5f, w), 1);
    for (int e = 0; e < 3; ++e) {
        const int a = e, b = (e + 1) % 3, o = (e + 2) % 3;
        const double dx = ox[b] - ox[a], dy = oy[b] - oy[a], len = std::sqrt(dx * dx + dy * dy);
        // Signed distance of the moved end points from the old edge line, away from the third vertex.
        const double side = ((ox[o] - ox[a]) * dy - (oy[o] - oy[a]) * dx) > 0 ? -1.0 : 1.0;
        for (const int v : {a, b}) {
            const double d = side * ((xs[v] - ox[a]) * dy - (ys[v] - oy[a]) * dx) / len;
            EXPECT_NEAR(d, 0.5, 1e-4) << "edge " << e << " vertex " << v;
        }
    }
    // The weights give back the new positions from the old ones.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w[3 * i] * ox[0] + w[3 * i + 1] * ox[1] + w[3 * i + 2] * ox[2], xs[i], 1e-3);
        EXPECT_NEAR(w[3 * i] * oy[0] + w[3 * i + 1] * oy[1] + w[3 * i + 2] * oy[2], ys[i], 1e-3);
    }
    struct Flat {
        float xs[3], ys[3], width;
    };
    for (Flat f : {Flat{{0, 10, 20}, {0, 0.000001f, 0}, 0.5f},  // |area2| < 0.0001
                   Flat{{0, 0.000001f, 5}, {0, 0, 9}, 0.5f},    // an edge shorter than 0.00001
                   Flat{{0, 10, 0}, {0, 0, 10}, 0.0f}}) {       // no width
        const Flat before = f;
        EXPECT_EQ(seam_expand(f.xs, f.ys, f.width, w), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.xs[i], before.xs[i]);
            EXPECT_EQ(f.ys[i], before.ys[i]);
        }
    }
}

TEST(PgxpSettings, SettersClampAndReportWhetherPreciseDataIsWanted) {
    struct Case {
        int seam_in, seam_stored;
    };
    // The other cases of the process leave precise depth on: only the seam asks here.
    gl_renderer_set_pgxp_depth(0);
    gl_renderer_set_pgxp_color_perspective(0);
    for (const Case c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}, Case{2, 2}, Case{0, 0}}) {
        const int wanted = gl_renderer_set_pgxp_seam(c.seam_in);
        EXPECT_EQ(gl_renderer_get_pgxp_seam(), c.seam_stored) << c.seam_in;
        EXPECT_EQ(wanted, c.seam_stored != 0 ? 1 : 0) << c.seam_in;
    }
    EXPECT_EQ(gl_renderer_set_pgxp_color_perspective(1), 1);
    EXPECT_EQ(gl_renderer_set_pgxp_color_perspective(0), 0);
    EXPECT_EQ(gl_renderer_set_pgxp_depth(5), 1);
    EXPECT_TRUE(gl_renderer_pgxp_render_wanted());
    EXPECT_EQ(s_depth_need_clear, 0);
    EXPECT_EQ(s_depth_need_reason, 0);
    EXPECT_EQ(gl_renderer_set_pgxp_depth(0), 0);
    EXPECT_FALSE(gl_renderer_pgxp_render_wanted());
}

TEST_F(PgxpDepth, ProjectedTriangleBehindWOneDrawsNothing) {
    start(1);
    struct Case {
        const char* name;
        double w[3];
        int drawn;  // textured triangles drawn
    };
    const Case cases[] = {{"all in front", {2, 2, 2}, 1}, {"all behind w = 1", {0.5, 0.9, 0.99}, 0},
                          {"one vertex behind", {2, 2, 0.5}, 2}};
    for (const Case& c : cases) {
        double v[3][8] = {};
        const double xy[3][2] = {{10, 10}, {50, 10}, {10, 50}};
        for (int i = 0; i < 3; ++i) {
            v[i][0] = xy[i][0] * c.w[i];
            v[i][1] = xy[i][1] * c.w[i];
            v[i][2] = c.w[i];
            v[i][5] = v[i][6] = v[i][7] = 0.5;
        }
        flush();
        const uint64_t before = s_scene_prims_tex;
        gl_renderer_draw_projected_triangle(v, 0, 0, 480, 0, -1, 1);
        EXPECT_EQ(s_scene_prims_tex - before, (uint64_t)c.drawn) << c.name;
        EXPECT_FALSE(s_pc_valid || s_pq_valid || s_pz_valid) << c.name;
    }
}

}  // namespace
