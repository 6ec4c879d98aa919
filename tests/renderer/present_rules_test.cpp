// Presentation rules that need no window: the letterbox table with the
// output-aspect and fill-screen overrides, the stored display aspect, the
// area-resampling rule and the overlay scale.
#include <gtest/gtest.h>

#include <cstdlib>

#include "renderer/gl/gl_present.h"

namespace {

// The first test feeds its overrides through environment variables and the second through the
// renderer's own setters. Both are state shared by the whole process, so each test puts back what
// later tests expect: the variables unset, the aspect at 4:3, the gamma at 1.
TEST(PresentRules, Letterbox) {
    struct Case {
        const char *aspect_env, *fill_env;
        int num, den, x, y, w, h;
    };
    // In the first row 1080 * 4 / 3 = 1440 wide, and the 480 columns left over split into 240 on
    // each side. A zero numerator gives the whole output.
    const Case cases[] = {
        {nullptr, nullptr, 4, 3, 240, 0, 1440, 1080},
        {"16:9", nullptr, 4, 3, 0, 0, 1920, 1080},
        {nullptr, "1", 4, 3, 0, 0, 1920, 1080},
        {"5:4", nullptr, 4, 3, 240, 0, 1440, 1080},  // not an accepted override
        {nullptr, nullptr, 0, 9, 0, 0, 1920, 1080},
    };
    for (const Case& c : cases) {
        // The unset branch keeps a row from inheriting the override of the row before.
        if (c.aspect_env) setenv("PS1_ZENDREL_OUTPUT_ASPECT", c.aspect_env, 1); else unsetenv("PS1_ZENDREL_OUTPUT_ASPECT");
        if (c.fill_env) setenv("PS1_ZENDREL_FILL_SCREEN", c.fill_env, 1); else unsetenv("PS1_ZENDREL_FILL_SCREEN");
        int x, y, w, h;
        letterbox_rect_aspect(1920, 1080, c.num, c.den, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << c.num << ":" << c.den;
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    unsetenv("PS1_ZENDREL_OUTPUT_ASPECT");
    unsetenv("PS1_ZENDREL_FILL_SCREEN");
}

TEST(PresentRules, AspectAreaAndOverlayScale) {
    int den = 0;
    // A zero numerator falls back to 4:3, and the call returns the numerator now stored.
    EXPECT_EQ(gl_renderer_set_display_aspect(0, 9), 4);
    EXPECT_EQ(gl_renderer_display_aspect(&den), 4);
    EXPECT_EQ(den, 3);
    EXPECT_EQ(gl_renderer_set_display_aspect(16, 9), 16);
    gl_renderer_set_display_aspect(4, 3);
    // 320 * 4 is exactly 1280, so nothing shrinks; 320 * 6 = 1920 does. At 1 the answer is no even
    // for a smaller target.
    EXPECT_FALSE(present_area_resampling(4, 320, 240, 1280, 960));
    EXPECT_TRUE(present_area_resampling(6, 320, 240, 1280, 960));
    EXPECT_FALSE(present_area_resampling(1, 640, 480, 100, 100));
    EXPECT_EQ(osd_scale_for(1080), 2);
    EXPECT_EQ(osd_scale_for(400), 1);
    EXPECT_EQ(osd_scale_for(4320), 8);
    gl_renderer_set_post_gamma(1.003f);
    EXPECT_EQ(gl_renderer_get_post_gamma(), 1.0f);
    gl_renderer_set_post_gamma(10.0f);
    EXPECT_EQ(gl_renderer_get_post_gamma(), 3.0f);
    gl_renderer_set_post_gamma(1.0f);
}

}  // namespace
