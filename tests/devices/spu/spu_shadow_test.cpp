// Shadow mixer switch, taps and verifier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "spu_test_util.h"

using namespace spu_test;

namespace {

// Tapped frames: voice 0 holds `sample` at full envelope, unity voice and main volume.
void set_taps(int16_t sample, bool enabled = true) {
    for (int f = 0; f < spu_internal::kChunkFrames; ++f) {
        SpuShadowFrameTap& t = spu_internal::s_shadow_tap[f];
        std::memset(&t, 0, sizeof t);
        for (int k = 0; k < 4; ++k) t.voice[0].p[k] = sample;
        t.voice[0].frac = 0.0f;
        t.voice[0].env = 32767;
        t.voice[0].vol_l_half = 16384;
        t.voice[0].vol_r_half = 16384;
        t.voice[0].active = 1;
        t.main_l_half = 16384;
        t.main_r_half = 16384;
        t.enabled = enabled ? 1 : 0;
    }
    spu_internal::s_shadow_tap_frames = spu_internal::kChunkFrames;
}

// Runs `evaluations` verifier evaluations (65,536 frames each). The canon level
// alternates between `canon` and half of it every 8,192 frames, so that its
// loudness envelope varies; the shadow follows it scaled by shadow / canon.
// Returns the last chunk as processed.
std::vector<int16_t> feed(int evaluations, int16_t canon, int16_t shadow) {
    std::vector<int16_t> frames(spu_internal::kChunkFrames * 2);
    for (int c = 0; c < evaluations * 32; ++c) {
        const int div = (c / 4) % 2 ? 2 : 1;
        set_taps((int16_t)(shadow / div));
        std::fill(frames.begin(), frames.end(), (int16_t)(canon / div));
        spu_shadow_process(frames.data(), spu_internal::kChunkFrames);
    }
    return frames;
}

SpuShadowInfo info() {
    SpuShadowInfo i;
    spu_shadow_get_info(&i);
    return i;
}

void shadow_on() {
    unsetenv("PSX_AUDIO_SHADOW");
    spu_shadow_set_enabled(1);
    fresh();
}

}  // namespace

TEST(SpuShadow, SwitchResolution) {
    struct Case {
        const char* env;  // null: unset
        int host;
        int expected;
    };
    const Case cases[] = {{"yes", 0, 1}, {"1", 0, 1}, {"True", 0, 1}, {"on", 0, 1},
                          {"0", 1, 0},   {"no", 1, 0}, {nullptr, 1, 1}, {nullptr, 0, 0}};
    for (const Case& c : cases) {
        if (c.env)
            setenv("PSX_AUDIO_SHADOW", c.env, 1);
        else
            unsetenv("PSX_AUDIO_SHADOW");
        spu_shadow_set_enabled(c.host);
        EXPECT_EQ(spu_shadow_enabled(), c.expected) << (c.env ? c.env : "(unset)") << " " << c.host;
    }
    unsetenv("PSX_AUDIO_SHADOW");
    spu_shadow_set_enabled(0);
}

TEST(SpuShadow, MixerFillsTheTaps) {
    shadow_on();
    put_flat_block(0x1000, 0x0C, 0x00, 3);
    spu_write(kCtrl, 0x8000);
    spu_write(kMainL, 0x2000);
    spu_write(kMainR, 0x1000);
    spu_write(voice_reg(2, 0x0), 0x0800);
    spu_write(voice_reg(2, 0x2), 0x0400);
    spu_write(voice_reg(2, 0x4), 0x0800);
    spu_write(voice_reg(2, 0x6), 0x1000 / 8);
    spu_write(kKonLo, 1u << 2);
    spu_internal::voices[2].env = 1234;
    spu_internal::voices[2].env_phase = 2;
    spu_write(voice_reg(2, 0xA), 0x1FC0);
    run_frames(2);
    ASSERT_EQ(spu_shadow_tap_count(), 2u);
    const SpuShadowFrameTap& t = spu_shadow_tap_buffer()[1];
    EXPECT_EQ(t.enabled, 1);
    EXPECT_EQ(t.main_l_half, 0x2000);
    EXPECT_EQ(t.main_r_half, 0x1000);
    EXPECT_EQ(t.voice[2].active, 1);
    EXPECT_EQ(t.voice[2].env, 1234);
    EXPECT_EQ(t.voice[2].vol_l_half, 0x0800);
    EXPECT_EQ(t.voice[2].vol_r_half, 0x0400);
    EXPECT_FLOAT_EQ(t.voice[2].frac, 0.5f);
    EXPECT_EQ(t.voice[2].p[1], 3);
    EXPECT_EQ(t.voice[0].active, 0);
    spu_shadow_set_enabled(0);
}

TEST(SpuShadow, SilenceNeverChangesTheVerifier) {
    shadow_on();
    feed(2, 0, 0);
    const SpuShadowInfo i = info();
    EXPECT_EQ(i.shadow_in_use, 0u);
    EXPECT_EQ(i.degrade_count, 0u);
    EXPECT_EQ(i.last_correlation, 0.0f);
    EXPECT_EQ(i.last_level_ratio, 0.0f);
    spu_shadow_set_enabled(0);
}

TEST(SpuShadow, TrustDegradeAndReturn) {
    shadow_on();
    ASSERT_EQ(info().enabled, 1u);
    // One good evaluation: trusted; the chunk then carries the shadow mix.
    // 16384/32768 * 32767/32768 * 32768 = 16383.5, truncated to 16383.
    std::vector<int16_t> out = feed(1, 16384, 16384);
    EXPECT_EQ(info().shadow_in_use, 1u);
    set_taps(16384);
    std::vector<int16_t> frames(spu_internal::kChunkFrames * 2, 16384);
    spu_shadow_process(frames.data(), spu_internal::kChunkFrames);
    EXPECT_EQ(frames[0], 16383);

    // Three bad evaluations (shadow at a tenth): one DEGRADED line, canon mix again.
    testing::internal::CaptureStderr();
    feed(3, 8000, 800);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("[spu_shadow] DEGRADED: reverting to canon SPU mix"), 0u) << err;
    EXPECT_EQ(err.find("DEGRADED", 30), std::string::npos);  // once
    EXPECT_NE(err.find("level ratio 0.1"), std::string::npos) << err;
    SpuShadowInfo i = info();
    EXPECT_EQ(i.shadow_in_use, 0u);
    EXPECT_EQ(i.degrade_count, 1u);
    EXPECT_EQ(std::string(i.last_reason).find("shadow/canon correlation"), 0u);
    frames.assign(frames.size(), 8000);
    spu_shadow_process(frames.data(), spu_internal::kChunkFrames);
    EXPECT_EQ(frames[0], 8000);  // canonical frames untouched

    // The way back needs two good evaluations in a row.
    feed(1, 8000, 8000);
    EXPECT_EQ(info().shadow_in_use, 0u);
    feed(1, 8000, 8000);
    EXPECT_EQ(info().shadow_in_use, 1u);

    // Disabled frames are silent in the shadow.
    set_taps(8000, false);
    frames.assign(frames.size(), 8000);
    spu_shadow_process(frames.data(), spu_internal::kChunkFrames);
    EXPECT_EQ(frames[0], 0);
    spu_shadow_set_enabled(0);
}

TEST(SpuShadow, LouderShadowIsCalibrated) {
    shadow_on();
    feed(2, 8000, 12000);
    EXPECT_EQ(info().shadow_in_use, 0u);
    EXPECT_FLOAT_EQ(info().gain, 1.0f);
    feed(1, 8000, 12000);
    SpuShadowInfo i = info();
    EXPECT_EQ(i.shadow_in_use, 0u);  // calibration evaluations are not judged
    EXPECT_NEAR(i.gain, 1.0 / 1.5, 0.01);
    EXPECT_NEAR(i.last_level_ratio, 1.5, 0.01);
    feed(1, 8000, 12000);
    i = info();
    EXPECT_NEAR(i.last_level_ratio, 1.0, 0.01);
    EXPECT_EQ(i.shadow_in_use, 1u);
    spu_shadow_set_enabled(0);
}
