// The internal-scale rule without GL: driver limits and environment texts in,
// scales, mode and message out.
#include <gtest/gtest.h>

#include "renderer/gl/gl_scale.h"

namespace {

// Feeds made-up requests, driver limits and environment texts to the scale decision and compares
// the outcome with expected values. Each table row becomes one GlScaleInputs, passes through
// gl_scale_decide once and is checked field by field. The budget parser has its own test with
// numbers around its overflow bound. The last test mixes unequal limits with a request past the
// ceiling, so that several clamp reasons apply together. No state passes from one row to the next.
struct ScaleCase {
    const char* name;
    int request;
    int limit;  // every driver limit; 0 unknown
    const char* max_dim;
    const char* budget;
    const char* hires;
    int hr_scale, out_scale, window_scale;
    bool hiw;
    uint64_t budget_mb;
    const char* message_part;  // null: no message
};

TEST(ScaleRule, Table) {
    // VRAM at 1x is 1024 words wide, so a limit of 4096 allows 4x and a limit of 1024 only 1x. The
    // first two rows differ just in the hires text: null lets a request of 8 switch to window
    // mode, while "0" rules that out and the scale is clamped instead.
    const ScaleCase cases[] = {
        {"limit 4096 request 8: window mode", 8, 4096, nullptr, nullptr, nullptr, 1, 8, 8, true, 2048,
         "keeping VRAM at 1x and the displayed area at 8x (high-resolution window)"},
        {"window mode off: texture limit", 8, 4096, nullptr, nullptr, "0", 4, 4, 8, false, 2048,
         "clamped to 4x (texture limit ; GPU max texture 4096, budget 2048 MiB)"},
        {"budget 64 MiB", 8, 16384, nullptr, "64", "0", 4, 4, 7, false, 64, "(memory budget ; GPU max texture 16384"},
        {"budget with a letter", 8, 16384, nullptr, "12x", "0", 8, 8, 8, false, 2048, nullptr},
        {"empty budget", 8, 16384, nullptr, "", "0", 8, 8, 8, false, 2048, nullptr},
        {"budget 0: none", 20, 0, nullptr, "0", "0", 20, 20, 20, false, 0, nullptr},
        {"max dim above the driver's ignored", 8, 4096, "100000", nullptr, "0", 4, 4, 8, false, 2048, "texture limit"},
        {"max dim lowers the limit", 4, 16384, "2048", nullptr, "0", 2, 2, 4, false, 2048, "texture limit"},
        {"request 2 that does not fit", 2, 1024, nullptr, nullptr, "0", 1, 1, 2, false, 2048, "clamped to 1x"},
        {"request 1 never clamps", 1, 512, nullptr, nullptr, nullptr, 1, 1, 1, false, 2048, nullptr},
        {"window forced on", 2, 16384, nullptr, nullptr, "1", 1, 2, 2, true, 2048, "(high-resolution window)"},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        GlScaleInputs in;
        in.request = c.request;
        for (int& l : in.limits) l = c.limit;
        in.max_dim = c.max_dim;
        in.budget_mb = c.budget;
        in.hires_window = c.hires;
        const GlScaleDecision d = gl_scale_decide(in);
        EXPECT_EQ(d.hr_scale, c.hr_scale);
        EXPECT_EQ(d.out_scale, c.out_scale);
        EXPECT_EQ(d.window_scale, c.window_scale);
        EXPECT_EQ(d.hiw, c.hiw);
        EXPECT_EQ(d.vram_budget, c.budget_mb * 1048576u);
        // A null part demands an empty message, so an unexpected clamp notice fails the row.
        if (c.message_part)
            EXPECT_NE(d.message.find(c.message_part), std::string::npos) << d.message;
        else
            EXPECT_EQ(d.message, "");
    }
}

TEST(ScaleRule, BudgetText) {
    EXPECT_EQ(gl_vram_budget_mb(nullptr), 2048u);
    EXPECT_EQ(gl_vram_budget_mb("16777216"), 16777216u);
    // Another digit is taken while the value so far is at most 16777216, so 16777216 * 10 + 1
    // still fits. From 167772161 on, a further digit makes the whole text fall back to 2048.
    EXPECT_EQ(gl_vram_budget_mb("167772161"), 167772161u);  // the last digit read at the bound
    EXPECT_EQ(gl_vram_budget_mb("1677721610"), 2048u);       // a digit left after the bound
    EXPECT_EQ(gl_vram_budget_mb("99999999999999999999999"), 2048u);
    EXPECT_EQ(gl_vram_budget_mb("-5"), 2048u);
    EXPECT_EQ(gl_vram_budget_mb("0"), 0u);
}

TEST(ScaleRule, SmallestPositiveLimitAndCeiling) {
    GlScaleInputs in;
    in.request = 40;
    in.limits[0] = 0;
    in.limits[1] = 8192;
    in.limits[2] = -1;
    in.limits[3] = 16384;
    in.hires_window = "0";
    const GlScaleDecision d = gl_scale_decide(in);
    // The 0 and -1 entries do not count as limits, which leaves 8192 as the smallest; 8192 / 1024
    // gives the 8x below.
    EXPECT_EQ(d.gl_max_dim, 8192);
    EXPECT_EQ(d.hr_scale, 8);
    // 32x..23x are also over the default 2048 MiB budget.
    EXPECT_EQ(d.clamp_reason, GL_CLAMP_CEILING | GL_CLAMP_TEXTURE_LIMIT | GL_CLAMP_MEMORY_BUDGET);
    EXPECT_NE(d.message.find("clamped to 8x (texture limit memory budget ceiling ; GPU max texture 8192"),
              std::string::npos)
        << d.message;
}

}  // namespace
