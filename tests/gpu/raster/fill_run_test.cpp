// Fills and flat rectangles write exactly their pixels at every start and
// width: the wide stores of a run must neither stop short nor spill, under
// the 16-byte stores and, on a host with AVX2, the 32-byte ones.
#include <algorithm>
#include <vector>

#include "tests/gpu/raster/raster_util.h"

namespace {

constexpr uint16_t kSentinel = 0x7C1F;
constexpr uint16_t kColour = 0x1234;  // two different bytes: a byte fill cannot fake it

struct PixelRun {
    int x, w;
};
// Widths around the 4-, 8-, 16- and 64-pixel steps, at aligned and odd starts
// (an odd start is off every 32-byte boundary by a different amount).
constexpr PixelRun kRuns[] = {{0, 1},    {1, 3},    {2, 4},   {3, 5},    {6, 7},    {1, 8},   {4, 15},
                              {5, 16},   {16, 16},  {7, 17},  {9, 31},   {11, 32},  {13, 33}, {17, 63},
                              {100, 64}, {101, 65}, {15, 79}, {8, 80},   {1, 127},  {0, 640}, {3, 1021},
                              {0, 1024}};

using FillRuns = SoftwareGpu;

void preset_row(int y) {
    for (int x = 0; x < 1024; ++x) vram[y * 1024 + x] = kSentinel;
}

void expect_run(int y, const PixelRun& r, const char* what) {
    for (int x = 0; x < 1024; ++x) {
        const bool inside = x >= r.x && x < r.x + r.w;
        ASSERT_EQ(vram_at(x, y), inside ? kColour : kSentinel)
            << what << ": start " << r.x << ", width " << r.w << ", pixel " << x;
    }
}

TEST_F(FillRuns, FillRectWritesExactlyItsPixels) {
    for_each_span_path([&] {
        for (const PixelRun& r : kRuns) {
            preset_row(40);
            preset_row(41);
            preset_row(42);
            sw_fill_rect(r.x, 41, r.w, 1, kColour);
            expect_run(41, r, "fill");
            expect_run(40, {0, 0}, "row above");
            expect_run(42, {0, 0}, "row below");
        }
    });
}

TEST_F(FillRuns, FlatRectangleWritesExactlyItsPixels) {
    sw_set_draw_area(0, 0, 1023, 511);
    for_each_span_path([&] {
        for (const PixelRun& r : kRuns) {
            preset_row(60);
            preset_row(61);
            sw_draw_flat_rect(r.x, 60, r.w, 1, kColour);
            expect_run(60, r, "flat rectangle");
            expect_run(61, {0, 0}, "row below");
        }
    });
}

// Flat triangles' rows are runs of every width from one pixel up, at odd
// starts: the wide stores draw the same pixels as the 16-byte ones.
TEST_F(FillRuns, FlatTrianglesDrawTheSamePixelsUnderEveryStoreWidth) {
    if (!swr::span_avx2_supported()) GTEST_SKIP() << "host without AVX2";
    struct Tri {
        int xs[3], ys[3];
    };
    constexpr Tri kTris[] = {{{3, 203, 3}, {2, 2, 202}},        // widths 200 down to 1
                             {{517, 301, 900}, {40, 250, 171}},  // both sides slanted
                             {{1020, 1000, 1023}, {300, 310, 500}}};
    const int saved = swr::g_span_avx2;
    std::vector<uint16_t> drawn[2];
    for (int avx2 = 0; avx2 < 2; ++avx2) {
        sw_set_draw_area(0, 0, 1023, 511);
        for (int y = 0; y < 512; ++y) preset_row(y);
        swr::g_span_avx2 = avx2;
        for (const Tri& t : kTris)
            sw_draw_flat_triangle(t.xs[0], t.ys[0], t.xs[1], t.ys[1], t.xs[2], t.ys[2], kColour);
        drawn[avx2].assign(vram, vram + 1024 * 512);
    }
    swr::g_span_avx2 = saved;
    int written = 0;
    for (size_t i = 0; i < drawn[0].size(); ++i) {
        ASSERT_EQ(drawn[1][i], drawn[0][i]) << "pixel " << i % 1024 << "," << i / 1024;
        written += drawn[0][i] == kColour;
    }
    EXPECT_GT(written, 200 * 200 / 2);
}

// Rectangles of many rows, against the bottom and right edges of VRAM and
// across them (wrapping), at scale 1 and 2: every VRAM and hi-res pixel is
// the fill's inside the rectangle and untouched outside.
TEST_F(FillRuns, FillRectBlocksWriteExactlyTheirRowsAtEveryEdge) {
    struct Rect {
        int x, y, w, h;
    };
    constexpr Rect kRects[] = {{0, 0, 640, 480}, {3, 7, 17, 5},     {1001, 500, 23, 12}, {1000, 509, 40, 6},
                               {5, 511, 16, 2},  {900, 100, 300, 3}, {64, 200, 15, 4}};
    auto inside = [](const Rect& r, int x, int y) {
        return ((x - r.x) & 0x3FF) < r.w && ((y - r.y) & 0x1FF) < r.h;
    };
    // The first pixel of a w x h surface that differs from the rectangle's
    // picture at scale s, or -1.
    auto first_wrong = [&](const uint16_t* px, int w, int h, int s, const Rect& r) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[static_cast<size_t>(y) * w + x] != (inside(r, x / s, y / s) ? kColour : kSentinel))
                    return y * w + x;
        return -1;
    };
    for (const int scale : {1, 2}) {
        sw_renderer_set_scale(scale);
        if (scale > 1) {
            ASSERT_NE(swr::g_hr, nullptr);
            ASSERT_EQ(swr::g_hr_w, 1024 * scale);
            ASSERT_EQ(swr::g_hr_h, 512 * scale);
        }
        for_each_span_path([&] {
            for (const Rect& r : kRects) {
                for (int y = 0; y < 512; ++y) preset_row(y);
                if (swr::g_hr) std::fill(swr::g_hr, swr::g_hr + static_cast<size_t>(swr::g_hr_w) * swr::g_hr_h, kSentinel);
                sw_fill_rect(r.x, r.y, r.w, r.h, kColour);
                const int v = first_wrong(vram, 1024, 512, 1, r);
                EXPECT_EQ(v, -1) << "rect " << r.x << "," << r.y << " " << r.w << "x" << r.h << ", VRAM pixel "
                                 << v % 1024 << "," << v / 1024;
                if (!swr::g_hr) continue;
                const int hv = first_wrong(swr::g_hr, swr::g_hr_w, swr::g_hr_h, scale, r);
                EXPECT_EQ(hv, -1) << "rect " << r.x << "," << r.y << " " << r.w << "x" << r.h << ", hi-res pixel "
                                  << hv % swr::g_hr_w << "," << hv / swr::g_hr_w;
            }
        });
    }
}

// At scale 2 the hi-res surface gets each pixel as a 2 x 2 block, a run of
// twice the width on two rows.
TEST_F(FillRuns, FillRectAtScaleTwoFillsTheHiResBlocks) {
    sw_renderer_set_scale(2);
    ASSERT_NE(swr::g_hr, nullptr);
    for (const PixelRun& r : kRuns) {
        if (2 * (r.x + r.w) > swr::g_hr_w) continue;
        for (int y = 20; y < 26; ++y)
            for (int x = 0; x < swr::g_hr_w; ++x) swr::g_hr[y * swr::g_hr_w + x] = kSentinel;
        sw_fill_rect(r.x, 11, r.w, 1, kColour);
        for (int y = 20; y < 26; ++y)
            for (int x = 0; x < swr::g_hr_w; ++x) {
                const bool inside = (y == 22 || y == 23) && x >= 2 * r.x && x < 2 * (r.x + r.w);
                ASSERT_EQ(swr::g_hr[y * swr::g_hr_w + x], inside ? kColour : kSentinel)
                    << "start " << r.x << ", width " << r.w << ", hi-res pixel " << x << "," << y;
            }
    }
}

}  // namespace
