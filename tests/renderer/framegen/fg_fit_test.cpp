// The camera fit: recovery of a known camera motion through outliers, the
// failure texts, the candidate-pair rule, failing small views, partial fits,
// placement, the affine map of a view and the overlay interpolation.
#include "renderer/framegen/fg_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The fit works in camera space, while the assertions on xs and ys are in pixels. These constants
// join the two: x = X * k_h / Z + k_cx, so at Z = 100 one unit sideways is 3 pixels.
constexpr float k_h = 300.0f, k_cx = 160.0f, k_cy = 120.0f;

struct Motion {
    double q[4];  // unit quaternion
    double t[3];
};

// Expands the quaternion (w first) into a row-major matrix and applies it. Nothing is normalised,
// so q must have unit length or the result is scaled too. out must not alias v: out[0] is written
// while v[0] is still needed for the other two rows.
void rotate(const double q[4], const double v[3], double out[3]) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                         2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                         2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
    for (int i = 0; i < 3; ++i) out[i] = r[3 * i] * v[0] + r[3 * i + 1] * v[1] + r[3 * i + 2] * v[2];
}

// A small deterministic generator, so a seed gives the same scene on each run. The state wraps
// modulo 2^32. Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from 0 up to
// but not including 1.
struct Lcg {
    uint32_t s;
    double next() {
        s = s * 1103515245u + 12345u;
        return (double)(s >> 8) / 16777216.0;
    }
};

// Stores a camera-space point together with its own projection, so the two can't disagree. v[2]
// must not be zero. For example, {2, 0, 100} lands at x = 2 * 300 / 100 + 160 = 166, y = 120.
void set_vertex(FgPrim& p, int k, uint32_t id, const double v[3]) {
    p.src_id[k] = id;
    for (int c = 0; c < 3; ++c) p.pos[k][c] = (float)v[c];
    p.scale[k] = k_h;
    p.x[k] = (float)(v[0] * k_h / v[2] + k_cx);
    p.y[k] = (float)(v[1] * k_h / v[2] + k_cy);
}

// One view of `tris` triangles (three sources each) before and after the
// motion; every `outlier_every`-th source moves by itself in list 2.
struct Scene {
    // Entry i of a and entry i of b are the same triangle before and after the motion.
    std::vector<FgPrim> a, b;
    std::vector<bool> outlier;  // per list-2 vertex
    // l1 and l2 lend pointers into the vectors. A later add_view may reallocate them, so take the
    // lists only once the scene is complete.
    FgPrimList l1() { return FgPrimList{a.data(), (uint32_t)a.size(), (uint32_t)a.size()}; }
    FgPrimList l2() { return FgPrimList{b.data(), (uint32_t)b.size(), (uint32_t)b.size()}; }
};

// Appends to the scene, so several calls build several views. Each view uses the ids id0 to id0 +
// 3 * tris - 1, and callers must keep these ranges apart or sources of different views would pair
// up.
void add_view(Scene& s, const Motion& m, int tris, uint32_t area_key, uint32_t id0, int outlier_every, double depth,
              uint32_t seed) {
    Lcg rng{seed};
    for (int i = 0; i < tris; ++i) {
        FgPrim pa{}, pb{};
        pa.area_key = pb.area_key = area_key;
        pa.key = pb.key = 0x100 + i;
        const float area[4] = {0, 0, 319, 239};
        for (int c = 0; c < 4; ++c) pa.area[c] = pb.area[c] = area[c];
        for (int k = 0; k < 3; ++k) {
            const uint32_t id = id0 + 3 * i + k;
            // Z stays between 0.8 and 1.2 times depth, which keeps the projection's divisor well
            // above zero: 120 to 180 for a depth of 150. Braced initialisers are evaluated left to
            // right, so the order of the random draws is fixed.
            const double p1[3] = {(rng.next() - 0.5) * depth, (rng.next() - 0.5) * depth * 0.75,
                                  depth * (0.8 + 0.4 * rng.next())};
            double p2[3];
            rotate(m.q, p1, p2);
            for (int c = 0; c < 3; ++c) p2[c] += m.t[c];
            // Counts vertices from the start of this view, so vertex 0 is an outlier whenever
            // outlier_every is positive.
            const bool out = outlier_every > 0 && (3 * i + k) % outlier_every == 0;
            // The shift comes after the camera motion and is the same for each outlier. The
            // outliers therefore agree on a rigid motion of their own, and the fit has to prefer
            // the larger group, not merely the one that is consistent.
            if (out) p2[0] += 6.0, p2[1] -= 4.0;
            set_vertex(pa, k, id, p1);
            set_vertex(pb, k, id, p2);
            s.outlier.push_back(out);
        }
        s.a.push_back(pa);
        s.b.push_back(pb);
    }
}

// Builds the quaternion from half the angle and the normalised axis. The axis may have any length
// except zero, which would divide by zero. The translation applies after the rotation, as in
// add_view.
Motion axis_motion(double angle, double ax, double ay, double az, double tx, double ty, double tz) {
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    return Motion{{std::cos(angle / 2), ax / n * std::sin(angle / 2), ay / n * std::sin(angle / 2),
                   az / n * std::sin(angle / 2)},
                  {tx, ty, tz}};
}

struct FitRun {
    FgCamFit fit{};
    std::vector<FgVertPlace> pl;
    int result = 0;
};

FitRun run_fit(Scene& s, const FgCamParams& prm) {
    FitRun r;
    // One placement per list-2 vertex, at index 3 * triangle + vertex. The spare entry keeps the
    // buffer from being empty.
    r.pl.resize(s.b.size() * 3 + 1);
    FgPrimList l1 = s.l1(), l2 = s.l2();
    r.result = fg_cam_fit(&l1, &l2, &prm, &r.fit, r.pl.data());
    return r;
}

FgCamParams defaults() {
    FgCamParams p;
    fg_cam_defaults(&p);
    return p;
}

TEST(FgFit, RecoversAKnownCameraMotionThroughOutliers) {
    Scene s;
    const Motion m = axis_motion(0.12, 0.3, 1.0, -0.2, 4.0, -2.5, 7.0);
    add_view(s, m, 40, 0xA1, 1000, 5, 150.0, 7);  // every fifth source moves by itself: 20 %
    const FitRun r = run_fit(s, defaults());
    ASSERT_EQ(r.result, 1) << (r.fit.reason ? r.fit.reason : "");
    ASSERT_EQ(r.fit.views, 1u);
    const FgView& v = r.fit.view[0];
    // Compared component by component, although q and -q are the same rotation. The fit must
    // therefore return the sign with positive w, as cos(0.06) is here.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(v.rot[k], m.q[k], 1e-3) << k;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v.trans[k], m.t[k], 1e-3) << k;
    // 40 triangles give 120 sources. Indices 0, 5, ... 115 are outliers, 24 of them, which leaves
    // 96 inliers.
    EXPECT_EQ(v.pairs, 120u);
    EXPECT_EQ(v.inliers, 96u);
    for (size_t i = 0; i < s.outlier.size(); ++i) {
        EXPECT_EQ(r.pl[i].kind, s.outlier[i] ? FG_OBJECT : FG_CAMERA) << i;
        // Outliers count as matched too: their id has a partner in list 1, and only the kind tells
        // that the camera motion doesn't explain them.
        EXPECT_EQ(r.pl[i].matched, 1) << i;
    }
    EXPECT_EQ(r.fit.place_object, 24u);
    EXPECT_EQ(r.fit.place_camera, 96u);
    // An object vertex keeps its list-1 position for its own motion.
    EXPECT_FLOAT_EQ(r.pl[0].pos[0], s.a[0].pos[0][0]);
}

TEST(FgFit, PureTranslationPlacesEveryMatchedVertexWithTheCamera) {
    Scene s;
    add_view(s, Motion{{1, 0, 0, 0}, {1, 0, 0}}, 30, 0xB2, 1, 0, 100.0, 3);
    FitRun r = run_fit(s, defaults());
    ASSERT_EQ(r.result, 1);
    EXPECT_DOUBLE_EQ(r.fit.view[0].rot[0], 1.0);
    EXPECT_NEAR(r.fit.view[0].trans[0], 1.0, 1e-4);
    EXPECT_NEAR(r.fit.view[0].trans[1], 0.0, 1e-4);
    EXPECT_NEAR(r.fit.view[0].trans[2], 0.0, 1e-4);
    for (size_t i = 0; i < s.b.size() * 3; ++i) {
        EXPECT_EQ(r.pl[i].matched, 1);
        EXPECT_EQ(r.pl[i].kind, FG_CAMERA);
    }
    // Half-way, a camera vertex moves back by half the motion: the list-2
    // point carried to position 0.5 is p - T / 2.
    FgPrimList l2 = s.l2();
    std::vector<float> xs(l2.count * 3), ys(l2.count * 3);
    float gaps[16];
    fg_cam_place(&l2, &r.fit, r.pl.data(), 0.5, xs.data(), ys.data(), gaps);
    const FgPrim& p = s.b[4];
    // With no rotation and T = (1, 0, 0), half-way means X - 0.5 before projecting. At Z = 100
    // that is 1.5 pixels to the left, and y stays as recorded.
    const double want = (p.pos[1][0] - 0.5) * k_h / p.pos[1][2] + k_cx;
    EXPECT_NEAR(xs[4 * 3 + 1], want, 1e-3);
    EXPECT_NEAR(ys[4 * 3 + 1], p.y[1], 1e-3);
    // At position 1 and with an unusable fit, the positions are the recorded ones.
    for (double pos : {1.0, 1.5}) {
        fg_cam_place(&l2, &r.fit, r.pl.data(), pos, xs.data(), ys.data(), nullptr);
        // An exact comparison on purpose: the recorded position has to come back unchanged, not
        // projected anew with rounding.
        EXPECT_EQ(xs[4 * 3 + 1], p.x[1]);
    }
    // The placements still say FG_CAMERA, so this shows that the fit's own flag overrides them.
    r.fit.ok = 0;
    fg_cam_place(&l2, &r.fit, r.pl.data(), 0.5, xs.data(), ys.data(), nullptr);
    EXPECT_EQ(xs[4 * 3 + 1], p.x[1]);
}

TEST(FgFit, FailureTexts) {
    struct Case {
        const char* name;
        int views;       // distinct draw areas with sources
        bool sources;    // list 2 carries sources at all
        const char* reason;
    } cases[] = {
        {"no sources", 1, false, "no projections"},
        {"five draw areas", 5, true, "too many views"},
        {"four draw areas", 4, true, nullptr},
    };
    for (const Case& c : cases) {
        Scene s;
        for (int v = 0; v < c.views; ++v)
            add_view(s, Motion{{1, 0, 0, 0}, {0.5, 0, 0}}, 30, 0x10 + v, 1 + 1000 * v, 0, 120.0, 11 + v);
        // Id 0 means no source. Only list 2 is cleared; list 1 keeps its sources, and the fit
        // still has to report that there are none to work with.
        if (!c.sources)
            for (FgPrim& p : s.b) p.src_id[0] = p.src_id[1] = p.src_id[2] = 0;
        const FitRun r = run_fit(s, defaults());
        if (c.reason) {
            EXPECT_EQ(r.result, 0) << c.name;
            EXPECT_STREQ(r.fit.reason, c.reason) << c.name;
        } else {
            EXPECT_EQ(r.result, 1) << c.name;
            EXPECT_EQ(r.fit.views, 4u) << c.name;
        }
    }
}

// Two list-1 candidates share id 9 with the list-2 vertex. The nearer is accepted only up to half
// the distance of the other: with 3 as the far distance the limit is 1.5, so 2 is ambiguous and
// gives no pair, while exactly 1.5 still pairs.
TEST(FgFit, ACandidatePairNeedsItsNearestAtHalfTheSecond) {
    struct Case {
        double near, far;
        uint32_t pairs;
    } cases[] = {{2, 3, 0}, {1, 3, 1}, {1.5, 3, 1}};
    for (const Case& c : cases) {
        FgPrim a1{}, a2{}, b{};
        a1.area_key = a2.area_key = b.area_key = 5;
        const double p[3] = {0, 0, 100};
        const double n[3] = {c.near, 0, 100}, f[3] = {0, c.far, 100};
        set_vertex(b, 0, 9, p);
        set_vertex(a1, 0, 9, n);
        set_vertex(a2, 0, 9, f);
        FgPrim l1v[2] = {a1, a2};
        FgPrimList l1{l1v, 2, 2}, l2{&b, 1, 1};
        FgCamParams prm = defaults();
        // The scene can yield one pair at most. The return value is ignored and only the pair
        // count is checked.
        prm.min_pairs = 1;
        FgCamFit fit{};
        FgVertPlace pl[3];
        fg_cam_fit(&l1, &l2, &prm, &fit, pl);
        EXPECT_EQ(fit.view[0].pairs, c.pairs) << c.near << " vs " << c.far;
    }
}

TEST(FgFit, FailingViewsSmallAndPartial) {
    // View 0 fits; view 1 has sources that never appear in list 1 ("few pairs").
    struct Case {
        int bad_tris;
        int partial_ok;
        int result;
        const char* reason;
    } cases[] = {
        {10, 0, 1, nullptr},           // under 24 triangles: the fit stands
        {30, 0, 0, "few pairs"},       // a large failing view fails the fit
        {30, 1, 1, nullptr},           // unless partial fits are accepted
    };
    for (const Case& c : cases) {
        Scene s;
        add_view(s, Motion{{1, 0, 0, 0}, {0, 1, 0}}, 30, 0x21, 1, 0, 100.0, 5);
        add_view(s, Motion{{1, 0, 0, 0}, {0, 1, 0}}, c.bad_tris, 0x22, 50000, 0, 100.0, 6);
        // Triangles from 30 on belong to view 1. Moving their list-1 ids from 50000 and up to
        // 827777 and up leaves view 1 without a single partner, while view 0 stays intact.
        for (size_t i = 30; i < s.a.size(); ++i)
            for (int k = 0; k < 3; ++k) s.a[i].src_id[k] += 777777;
        FgCamParams prm = defaults();
        prm.partial_ok = c.partial_ok;
        const FitRun r = run_fit(s, prm);
        EXPECT_EQ(r.result, c.result) << c.bad_tris << " " << c.partial_ok;
        if (c.reason) {
            EXPECT_STREQ(r.fit.reason, c.reason);
            // When the whole fit fails, even the vertices of the view that could be fitted are
            // kept where they are.
            for (size_t i = 0; i < s.b.size() * 3; ++i) EXPECT_EQ(r.pl[i].kind, FG_KEEP);
            continue;
        }
        EXPECT_EQ(r.fit.view[0].ok, 1);
        EXPECT_EQ(r.fit.view[1].ok, 0);
        EXPECT_STREQ(r.fit.view[1].reason, "few pairs");
        for (size_t i = 0; i < s.b.size() * 3; ++i) {
            // View 0 has 30 triangles, hence the first 90 vertices.
            const bool first = i < 90;
            EXPECT_EQ(r.pl[i].kind, first ? FG_CAMERA : FG_KEEP) << i;
            if (!first) {
                // 0xFF marks a vertex that belongs to no fitted view.
                EXPECT_EQ(r.pl[i].view, 0xFF);
            }
        }
    }
}

TEST(FgFit, ViewAffineAtBothEnds) {
    Scene s;
    const Motion m = axis_motion(0.2, 0, 1, 0, 3, 0, -2);
    add_view(s, m, 30, 0x31, 1, 0, 150.0, 9);
    const FitRun r = run_fit(s, defaults());
    ASSERT_EQ(r.result, 1);
    float M[9], off[3];
    ASSERT_EQ(fg_view_affine(&r.fit, 0, 1.0, M, off), 1);
    // The matrix is row-major, so indices 0, 4 and 8 are the diagonal. Position 1 is list 2
    // itself, which makes the map the identity.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(M[i], (i % 4 == 0) ? 1.0 : 0.0, 1e-5) << i;
    for (float o : off) EXPECT_NEAR(o, 0.0, 1e-4);
    ASSERT_EQ(fg_view_affine(&r.fit, 0, 0.0, M, off), 1);
    // M = R^-1 and offset = -R^-1 T: a list-2 point maps back to its list-1 point.
    const FgPrim& a = s.a[3];
    const FgPrim& b = s.b[3];
    for (int c = 0; c < 3; ++c) {
        const double back = M[3 * c] * b.pos[0][0] + M[3 * c + 1] * b.pos[0][1] + M[3 * c + 2] * b.pos[0][2] + off[c];
        EXPECT_NEAR(back, a.pos[0][c], 1e-3) << c;
    }
    // The scene has one view, so index 1 is just past the end. A bad index or a null fit returns
    // 0.
    EXPECT_EQ(fg_view_affine(&r.fit, 1, 0.5, M, off), 0);
    EXPECT_EQ(fg_view_affine(&r.fit, -1, 0.5, M, off), 0);
    EXPECT_EQ(fg_view_affine(nullptr, 0, 0.5, M, off), 0);
}

// An overlay triangle: its source ids stay 0, which sets it apart from scene geometry. Its corners
// are (x, y), (x + 4, y) and (x + 8, y + 4).
FgPrim hud(uint32_t key, float x, float y) {
    FgPrim p{};
    p.key = key;
    p.area_key = 1;
    for (int k = 0; k < 3; ++k) {
        p.x[k] = x + 4 * k;
        p.y[k] = y + (k == 2 ? 4 : 0);
    }
    return p;
}

TEST(FgFit, OverlayInterpolationPairsForwardWithinEightTriangles) {
    std::vector<FgPrim> a = {hud(1, 10, 10), hud(2, 50, 50), hud(3, 90, 90)};
    std::vector<FgPrim> b;
    b.push_back(hud(2, 52, 50));  // before key 1's partner: behind the cursor once key 1 pairs
    b.push_back(hud(1, 14, 10));
    for (int i = 0; i < 8; ++i) b.push_back(hud(100 + i, 0, 0));
    b.push_back(hud(3, 92, 90));  // nine source-less triangles ahead of the cursor
    FgPrimList la{a.data(), 3, 3}, lb{b.data(), (uint32_t)b.size(), (uint32_t)b.size()};
    // -1 is a sentinel: an entry that still holds it was not written by the interpolation.
    std::vector<float> xs(9, -1), ys(9, -1);
    EXPECT_EQ(fg_hud_lerp(&la, &lb, 0.0, xs.data(), ys.data(), 24), 0u);
    EXPECT_EQ(fg_hud_lerp(&la, &lb, 1.0, xs.data(), ys.data(), 24), 0u);
    EXPECT_EQ(fg_hud_lerp(&la, nullptr, 0.5, xs.data(), ys.data(), 24), 0u);
    EXPECT_EQ(xs[0], -1);
    // The result counts vertices, so 3 means that key 1 alone was interpolated.
    EXPECT_EQ(fg_hud_lerp(&la, &lb, 0.25, xs.data(), ys.data(), 24), 3u);
    EXPECT_FLOAT_EQ(xs[0], 11.0f);  // 10 + 4 x 0.25
    EXPECT_EQ(xs[3], -1);           // key 2's partner lies behind the cursor
    EXPECT_EQ(xs[6], -1);           // key 3's partner is the ninth ahead
    // Beyond the tolerance, or not moving at all, leaves a triangle alone.
    std::vector<FgPrim> far = {hud(1, 40, 10)}, same = {hud(1, 10, 10)};
    // The first partner is 30 pixels away, over the tolerance of 24, and the second has not moved.
    for (auto* other : {&far, &same}) {
        FgPrimList lo{other->data(), 1, 1};
        std::vector<float> x1(9, -1), y1(9, -1);
        fg_hud_lerp(&la, &lo, 0.5, x1.data(), y1.data(), 24);
        EXPECT_EQ(x1[0], -1);
    }
    // Matching flags the small overlay pieces that move half-way.
    uint8_t flags[3] = {9, 9, 9};
    fg_hud_match(&la, &lb, 24, flags);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 0);
    fg_hud_match(&la, nullptr, 24, flags);
    EXPECT_EQ(flags[0], 0);
}

TEST(FgFit, RigidFitOfThreePointsAndSourceOrder) {
    // The three points are not on one line; otherwise the rotation about that line would be
    // undetermined.
    const float src[3][3] = {{0, 0, 100}, {10, 0, 100}, {0, 10, 110}};
    float tgt[3][3];
    for (int i = 0; i < 3; ++i) {
        tgt[i][0] = src[i][0] + 2;
        tgt[i][1] = src[i][1] - 1;
        tgt[i][2] = src[i][2] + 5;
    }
    const uint32_t idx[3] = {0, 1, 2};
    // Filled with the quaternion, w first, in 0 to 3 and the translation in 4 to 6.
    double out[7];
    ASSERT_EQ(fit_rigid(src, tgt, idx, 3, out), 1);
    EXPECT_NEAR(out[0], 1.0, 1e-9);
    EXPECT_NEAR(out[4], 2.0, 1e-6);
    EXPECT_NEAR(out[5], -1.0, 1e-6);
    EXPECT_NEAR(out[6], 5.0, 1e-6);
    EXPECT_EQ(fit_rigid(src, tgt, idx, 0, out), 0);
    // Entries sort by id first, then by the next field. NaN compares false with any number, so
    // neither order of the arguments finds a smaller one and both calls return a positive value.
    const FgSrcEntry a{1, 0, 0, 0, 0}, b{2, 0, 0, 0, 0}, c{1, 1, 0, 0, 0}, n{1, NAN, 0, 0, 0};
    EXPECT_LT(src_cmp(&a, &b), 0);
    EXPECT_LT(src_cmp(&a, &c), 0);
    EXPECT_GT(src_cmp(&n, &a), 0);
    EXPECT_GT(src_cmp(&a, &n), 0);  // unordered: the first comes after
}

}  // namespace
