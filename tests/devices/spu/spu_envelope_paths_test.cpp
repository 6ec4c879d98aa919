// The envelope's decay-to-sustain step lives in both voice renderers: the chunk
// renderer (one voice at a time) and the per-sample renderer that runs when
// the chunk's voices cannot be rendered apart (here: shadow taps recorded).
// Each case runs through both, so a fault in either one fails.
#include <gtest/gtest.h>

#include "spu_test_util.h"

using namespace spu_test;

TEST(SpuEnvelopePaths, DecayPassesToSustainOnlyAfterAStepOnBothRenderers) {
    struct Case {
        const char* what;
        uint16_t adsr_lo, adsr_hi;
        std::vector<int> env;
    };
    const Case cases[] = {
        // Decay shift 15 (a step every 16th sample) with sustain level 0xF: the
        // level holds 32767 until decay's first step, then sustain (rate 127)
        // holds what decay left.
        {"slow decay reaches sustain by its first step", 0x00FF, 0x1FC0,
         {14336, 28672, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767,
          32767, 32767, 32767, 32767, 32759, 32759, 32759}},
        // Sustain level 0xF with decay rate 0: decay steps at once, then a
        // linear decreasing sustain at rate 0 empties the voice.
        {"sustain decreasing", 0x000F, 0x4000, {14336, 28672, 32767, 16383, 0, 0}},
    };
    for (const bool per_sample : {false, true}) {
        for (const Case& c : cases) {
            fresh();
            spu_shadow_set_enabled(per_sample ? 1 : 0);
            ASSERT_EQ(spu_shadow_enabled(), per_sample ? 1 : 0) << "PSX_AUDIO_SHADOW is set";
            put_flat_block(0x1000, 0x0C, 0x00, 1);
            spu_write(kCtrl, 0x8000);
            spu_write(voice_reg(0, 0x4), 0x1000);
            spu_write(voice_reg(0, 0x6), 0x1000 / 8);
            spu_write(voice_reg(0, 0x8), c.adsr_lo);
            spu_write(voice_reg(0, 0xA), c.adsr_hi);
            spu_write(kKonLo, 1);
            for (size_t i = 0; i < c.env.size(); ++i) {
                run_frames(1);
                EXPECT_EQ((int16_t)spu_read(voice_reg(0, 0xC)), c.env[i])
                    << c.what << (per_sample ? " (per sample)" : " (by chunk)") << " frame " << i;
            }
        }
    }
    spu_shadow_set_enabled(0);
}
