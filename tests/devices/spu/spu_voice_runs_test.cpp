// A voice rendered one voice at a time over a chunk (the chunk renderer) must
// give what the per-sample renderer gives (it runs while shadow taps are
// recorded). The cases hold the envelope in sustain where a step cannot move
// the level (rising at the top, falling at 0, held), at several counter rates
// and pitches, looping and stopping, with noise, in chunks of several lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "spu_test_util.h"

namespace {

using namespace spu_test;

struct Case {
    const char* name;
    uint16_t adsr_lo, adsr_hi;
    uint16_t pitch;
    bool noise;
    bool stops;  // the clip ends without a loop
    int chunk;   // frames per chunk
    uint16_t later_hi = 0;  // the sustain written halfway through (0: none)
};

struct VoiceRun {
    std::vector<int16_t> dry;
    std::vector<int16_t> env;  // the level after each chunk
    std::vector<uint8_t> state;
    std::vector<SpuEvent> events;
    uint32_t endx;
};

VoiceRun render(const Case& c, bool per_sample, int frames) {
    fresh();
    spu_shadow_set_enabled(per_sample ? 1 : 0);
    record_dry_tap = true;
    for (int b = 0; b < 4; ++b) {
        uint8_t data[14];
        for (int k = 0; k < 14; ++k) data[k] = (uint8_t)(k * 53 + b * 29 + 7);
        const uint8_t flags = b == 0 ? 4 : (b == 3 ? (c.stops ? 1 : 3) : 0);
        put_block(0x1000 + 16 * (uint32_t)b, (uint8_t)(0x20 + b + 1), flags, data);
    }
    spu_write(kCtrl, 0x8000 | 0x3F00);  // the noise clock at its fastest
    spu_write(voice_reg(0, 0x0), 0x4000);  // -32768: the left dry tap is minus the voice's sample
    spu_write(voice_reg(0, 0x2), 0x2000);
    spu_write(voice_reg(0, 0x4), c.pitch);
    spu_write(voice_reg(0, 0x6), 0x1000 / 8);
    spu_write(voice_reg(0, 0x8), c.adsr_lo);
    spu_write(voice_reg(0, 0xA), c.adsr_hi);
    spu_write(0x1F801D94, c.noise ? 1 : 0);
    spu_write(kKonLo, 1);
    VoiceRun r;
    for (int done = 0; done < frames; done += c.chunk) {
        if (c.later_hi && done >= frames / 2 && done < frames / 2 + c.chunk) spu_write(voice_reg(0, 0xA), c.later_hi);
        run_frames((uint64_t)std::min(c.chunk, frames - done));
        r.env.push_back((int16_t)spu_read(voice_reg(0, 0xC)));
    }
    r.dry = dry_tap;
    r.state.resize(spu_snapshot_bytes());
    spu_snapshot_write(r.state.data());
    r.events = events();
    r.endx = spu_read(0x1F801D9C);
    record_dry_tap = false;
    spu_shadow_set_enabled(0);
    return r;
}

TEST(SpuVoiceRuns, FixedSustainsEqualThePerSampleRenderer) {
    const Case cases[] = {
        {"rising at the top, a step every sample", 0x000F, 0x0000, 0x0180, false, false, 2048},
        // A slow decay leaves the level at 32759, next to the top.
        {"rising at the top, a step every 8th sample", 0x00FF, 56 << 6, 0x1000, false, false, 37},
        {"exponential rising at the top", 0x00FF, 0x8000 | (50 << 6), 0x0CB0, false, false, 509},
        {"falling to 0 at the highest pitch", 0x000F, 0x4000 | (40 << 6), 0x3FFF, false, false, 2048},
        {"exponential falling to 0", 0x000F, 0xC000 | (24 << 6), 0x2345, false, false, 611},
        {"held", 0x000F, 0x1FC0, 0x0777, false, false, 1},
        {"noise, rising at the top", 0x000F, 0x0000, 0x0400, true, false, 1203},
        {"a clip that stops, then the release", 0x000F, 0x0000 | 0x0008, 0x2000, false, true, 2048},
        // The direction turned while the level is at the top, or at 0.
        {"turned to falling at the top", 0x000F, 0x0000, 0x0900, false, false, 300, 0x4000 | (44 << 6)},
        {"turned to rising at 0", 0x000F, 0x4000 | (40 << 6), 0x0900, false, false, 300, 0x0000 | (40 << 6)},
    };
    const int frames = 6000;
    for (const Case& c : cases) {
        const VoiceRun by_chunk = render(c, false, frames), per_sample = render(c, true, frames);
        ASSERT_EQ(spu_shadow_enabled(), 0) << "PSX_AUDIO_SHADOW is set";
        ASSERT_EQ(by_chunk.dry.size(), 2u * frames) << c.name;
        EXPECT_TRUE(by_chunk.dry == per_sample.dry) << c.name;
        EXPECT_EQ(by_chunk.env, per_sample.env) << c.name;
        EXPECT_TRUE(by_chunk.state == per_sample.state) << c.name;
        EXPECT_EQ(by_chunk.endx, per_sample.endx) << c.name;
        ASSERT_EQ(by_chunk.events.size(), per_sample.events.size()) << c.name;
        for (size_t i = 0; i < by_chunk.events.size(); ++i) {
            EXPECT_EQ(by_chunk.events[i].kind, per_sample.events[i].kind) << c.name << " event " << i;
            EXPECT_EQ(by_chunk.events[i].addr, per_sample.events[i].addr) << c.name << " event " << i;
        }
        EXPECT_GT(by_chunk.events.size(), 1u) << c.name;  // key on and block ends
        int loud = 0;
        for (int16_t s : by_chunk.dry) loud += s > 512 || s < -512;
        EXPECT_GT(loud, 100) << c.name;
    }
}

}  // namespace
