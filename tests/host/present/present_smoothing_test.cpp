// 60 FPS smoothing of a 30 fps source and the frame blend, over small
// pictures made here.
#include <gtest/gtest.h>

#include <vector>

#include "host/present/present_smoothing.h"

namespace {

std::vector<uint32_t> solid(uint32_t argb, std::size_t n = 64) { return std::vector<uint32_t>(n, argb); }

// Shows `frame` through the smoothing and returns what would be presented.
std::vector<uint32_t> show(std::vector<uint32_t> frame) {
    smooth_60_present(frame.data(), 8, (uint32_t)frame.size() / 8, true);
    return frame;
}

}  // namespace

TEST(Smooth60, ThirtyFpsSourceShowsTheMeanOnTheFirstNewFrameAfterARepeat) {
    g_smooth_60fps = true;
    smooth_60_reset();
    const auto A = solid(0xFF204060), B = solid(0xFF406080), C = solid(0xFF6080A0);
    EXPECT_EQ(show(A), A);
    EXPECT_EQ(show(A), A);                    // a repeat is shown unchanged
    EXPECT_EQ(show(B), solid(0xFF305070));   // mean(A, B)
    EXPECT_EQ(show(B), B);
    EXPECT_EQ(show(C), solid(0xFF507090));   // mean(B, C)
    // A 60 fps source (no repeats) is never blended.
    EXPECT_EQ(show(A), A);
    EXPECT_EQ(show(B), B);
    g_smooth_60fps = false;
}

TEST(Smooth60, SceneCutIsNotBlendedAndOffOrDisallowedResets) {
    g_smooth_60fps = true;
    smooth_60_reset();
    const auto dark = solid(0xFF000000), bright = solid(0xFFFFFFFF);
    show(dark);
    show(dark);
    EXPECT_EQ(show(bright), bright);  // every sample differs by 765: a cut
    EXPECT_TRUE(g_smooth_60_state.valid);
    auto f = dark;
    smooth_60_present(f.data(), 8, 8, false);
    EXPECT_FALSE(g_smooth_60_state.valid);
    EXPECT_EQ(f, dark);
    g_smooth_60fps = false;
}

TEST(FrameBlend, BlendsWithThePreviousPictureOfTheSameSize) {
    frame_blend_reset();
    auto a = solid(0xFF000000, 16), b = solid(0xFFFEFEFE, 16), c = solid(0xFFFEFEFE, 8);
    EXPECT_FALSE(frame_blend_apply(a.data(), 16, true));  // first picture: kept, not blended
    EXPECT_EQ(a, solid(0xFF000000, 16));
    EXPECT_TRUE(frame_blend_apply(b.data(), 16, true));
    EXPECT_EQ(b, solid(0xFF7F7F7F, 16));
    EXPECT_FALSE(frame_blend_apply(c.data(), 8, true));   // size changed: no blend this frame
    EXPECT_EQ(c, solid(0xFFFEFEFE, 8));
    EXPECT_FALSE(frame_blend_apply(c.data(), 8, false));  // off
    std::vector<uint32_t> big(327681, 0xFF000000);
    EXPECT_FALSE(frame_blend_apply(big.data(), 327681, true));
}
