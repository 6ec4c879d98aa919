// Voice playback: ADPCM decoding, block flags, envelope, sweeps and noise.
#include <gtest/gtest.h>

#include "spu_test_util.h"

using namespace spu_test;

namespace {

// Decodes one block against the given filter history and returns the 28 samples.
std::vector<int> decode(uint8_t header, const std::vector<int>& nibbles, int16_t h1 = 0, int16_t h2 = 0) {
    uint8_t block[16] = {header, 0};
    for (size_t i = 0; i < nibbles.size(); ++i) {
        const uint8_t n = (uint8_t)(nibbles[i] & 0xF);
        block[2 + i / 2] |= (i & 1) ? (uint8_t)(n << 4) : n;
    }
    SpuVoice v{};
    v.adpcm_h1 = h1;
    v.adpcm_h2 = h2;
    spu_internal::decode_block(v, block);
    return std::vector<int>(v.samples, v.samples + 28);
}

}  // namespace

TEST(SpuAdpcm, BlocksDecodeToExactSamples) {
    struct Case {
        const char* what;
        uint8_t header;
        std::vector<int> nibbles;
        int16_t h1, h2;
        std::vector<int> expected;  // leading samples
    };
    const Case cases[] = {
        // Filter 0, shift 12: the nibble itself.
        {"raw nibbles", 0x0C, {1, -1, 7, -8}, 0, 0, {1, -1, 7, -8}},
        // Shift 13-15 act as 12.
        {"shift 15 acts as 12", 0x0F, {3, -2}, 0, 0, {3, -2}},
        // Shift 0: nibble x 4096.
        {"shift 0", 0x00, {1, -8, 7}, 0, 0, {4096, -32768, 28672}},
        // Filter 1: s = (4096 >> 0) + (60 h1 + 32) >> 6; 60*4096+32 >> 6 = 3840, then 3600.
        {"filter 1", 0x10, {1, 0, 0}, 0, 0, {4096, 3840, 3600}},
        // Filter 2: 7360 = (115*4096+32)>>6, 9897 = (115*7360-52*4096+32)>>6.
        {"filter 2", 0x20, {1, 0, 0}, 0, 0, {4096, 7360, 9897}},
        // Filter 3 against a given history: (98*1000 - 55*2000 + 32) >> 6 = -187.
        {"filter 3 history", 0x3C, {0}, 1000, 2000, {-187}},
        // Filter 4 clamps: 28672 + (122*28672+32)>>6 = 83328 -> 32767.
        {"filter 4 clamps", 0x40, {7, 7}, 0, 0, {28672, 32767}},
        // A header above 0x4F selects filter 0: history is ignored.
        {"0x5C filter 0", 0x5C, {2, -3}, 12000, -5000, {2, -3}},
        // 0x4D: filter 4, shift 12: 5 + (122*100 - 60*50 + 32) >> 6 = 5 + 144 = 149.
        {"0x4D filter 4", 0x4D, {5}, 100, 50, {149}},
    };
    for (const Case& c : cases) {
        const std::vector<int> got = decode(c.header, c.nibbles, c.h1, c.h2);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << c.what << " sample " << i;
    }
}

TEST(SpuAdpcm, GaussianTableHasTheConsoleShape) {
    const int16_t* t = spu_internal::spu_gauss_table;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t[i], -1) << i;
    EXPECT_EQ(t[255], 4807);
    EXPECT_EQ(t[256], 4871);
    EXPECT_EQ(t[511], 22963);
    long sum = 0;
    for (int i = 0; i < 512; ++i) {
        sum += t[i];
        if (i) {
            EXPECT_GE(t[i], t[i - 1]) << i;
        }
    }
    EXPECT_EQ(sum, 4177922);
    for (int i = 0; i < 256; ++i) {
        const int four = t[i] + t[255 - i] + t[256 + i] + t[511 - i];
        EXPECT_TRUE(four >= 32639 && four <= 32641) << i << " " << four;
    }
}

TEST(SpuAdpcm, DecodeKeepsLastThreeSamplesAsHistory) {
    SpuVoice v{};
    for (int i = 0; i < 28; ++i) v.samples[i] = (int16_t)(i * 3);
    const uint8_t block[16] = {0x0C, 0};
    spu_internal::decode_block(v, block);
    EXPECT_EQ(v.hist[0], 75);
    EXPECT_EQ(v.hist[1], 78);
    EXPECT_EQ(v.hist[2], 81);
}

namespace {

// Voice 0 on the block at `addr`, full volume, pitch 1.0, attack rate 0.
void start_voice0(uint32_t addr, uint16_t loop_reg = 0, uint16_t pitch = 0x1000) {
    spu_write(kCtrl, 0x8000);
    spu_write(kMainL, 0x3FFF);
    spu_write(kMainR, 0x3FFF);
    spu_write(voice_reg(0, 0x0), 0x3FFF);
    spu_write(voice_reg(0, 0x2), 0x3FFF);
    spu_write(voice_reg(0, 0x4), pitch);
    spu_write(voice_reg(0, 0x6), (uint16_t)(addr / 8));
    // Attack rate 0, then sustain at once (level 0xF, slow decay) at rate 127: the
    // envelope goes 0, 14336, 28672, 32767 and stays there.
    spu_write(voice_reg(0, 0x8), 0x00FF);
    spu_write(voice_reg(0, 0xA), 0x1FC0);
    if (loop_reg) spu_write(voice_reg(0, 0xE), loop_reg);
    spu_write(kKonLo, 1);
}

}  // namespace

TEST(SpuVoicePlayback, LoopEndWithoutRepeatStops) {
    fresh();
    put_flat_block(0x1000, 0x0C, 0x01, 1);  // loop end, no repeat
    start_voice0(0x1000);
    run_frames(28);
    EXPECT_EQ(spu_internal::voices[0].active, 1);
    EXPECT_EQ(spu_event_total(), 1u);
    pop_all();
    run_frames(1);  // the 29th sample: END_STOP, silent, inactive
    auto out = pop_all();
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(spu_internal::voices[0].active, 0);
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].kind, SPU_EV_END_STOP);
    EXPECT_EQ(ev[1].addr, 0x1010u);
}

TEST(SpuVoicePlayback, LoopEndWithRepeatJumpsToRepeatAddress) {
    fresh();
    put_flat_block(0x1000, 0x0C, 0x03, 1);
    put_flat_block(0x3000, 0x0C, 0x00, 2);
    start_voice0(0x1000, 0x3000 / 8);
    run_frames(1);
    EXPECT_EQ(spu_read(0x1F801D9C) & 1, 1u);  // endx set when the block at A is decoded
    run_frames(27);
    EXPECT_EQ(spu_event_total(), 1u);
    run_frames(1);
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].kind, SPU_EV_END_LOOP);
    EXPECT_EQ(ev[1].addr, 0x3000u);
    EXPECT_EQ(spu_internal::voices[0].cur_addr, 0x3010u);
    EXPECT_EQ(spu_internal::voices[0].samples[0], 2);
    EXPECT_EQ(spu_internal::voices[0].active, 1);
}

TEST(SpuVoicePlayback, LoopStartBlockSetsRepeatAndLoopRegister) {
    fresh();
    put_flat_block(0x1000, 0x0C, 0x00, 1);
    put_flat_block(0x1010, 0x0C, 0x04, 1);  // loop start
    put_flat_block(0x1020, 0x0C, 0x03, 1);  // loop end + repeat
    start_voice0(0x1000);
    run_frames(28 * 3);
    EXPECT_EQ(spu_internal::voices[0].repeat_addr, 0x1010u);
    EXPECT_EQ(spu_read(voice_reg(0, 0xE)), 0x1010u / 8);
    run_frames(1);
    EXPECT_EQ(spu_internal::voices[0].cur_addr, 0x1020u);  // played 0x1010 again
}

TEST(SpuVoicePlayback, FirstSamplesFollowTheGaussianWeights) {
    // Constant 4096 samples after zero history, voice and main volume 0x3FFF,
    // attack rate 0 (envelope 0, 14336, 28672, 32767 at the first four samples).
    // Frame 2: raw = (4871 - 1) * 4096 >> 15 = 608; (608*14336)>>15 = 266;
    //          (266*32766)>>15 = 265; (265*32766)>>15 = 264.
    // Frame 3: raw = (22963 + 4871 - 1) * 4096 >> 15 = 3479; env 28672 -> 3044 -> 3043 -> 3042.
    // Frame 4+: raw = 32640 * 4096 >> 15 = 4080; env 32767 -> 4079 -> 4078 -> 4077.
    fresh();
    put_flat_block(0x1000, 0x00, 0x00, 1);
    put_flat_block(0x1010, 0x00, 0x00, 1);
    start_voice0(0x1000);
    spu_write(voice_reg(0, 0x2), 0x0000);  // right silent
    run_frames(8);
    auto out = pop_all();
    const int expected_left[8] = {0, 264, 3042, 4077, 4077, 4077, 4077, 4077};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(out[f * 2], expected_left[f]) << "frame " << f;
        EXPECT_EQ(out[f * 2 + 1], 0) << "frame " << f;
    }
}

TEST(SpuVoicePlayback, PitchSteps) {
    struct Case {
        uint16_t pitch;
        int frames;
        int sample_idx;
        uint32_t phase;
    };
    const Case cases[] = {
        {0x1000, 5, 5, 0},     // one sample per frame
        {0x4000, 5, 0, 0},     // bits 14-15 ignored: holds its sample
        {0x0800, 5, 2, 2048},  // half speed
        {0x3FFF, 2, 7, 4094},  // 2 * 16383 = 7 * 4096 + 4094
    };
    for (const Case& c : cases) {
        fresh();
        put_flat_block(0x1000, 0x0C, 0x00, 1);
        start_voice0(0x1000, 0, c.pitch);
        run_frames((uint64_t)c.frames);
        EXPECT_EQ(spu_internal::voices[0].sample_idx, c.sample_idx) << std::hex << c.pitch;
        EXPECT_EQ(spu_internal::voices[0].phase, c.phase) << std::hex << c.pitch;
    }
}

TEST(SpuEnvelope, AdsrSequences) {
    // Envelope level read back after each frame (register voice + 0xC).
    struct Case {
        const char* what;
        uint16_t adsr_lo, adsr_hi;
        std::vector<int> env;
    };
    const Case cases[] = {
        // Attack rate 0: +7<<11 per sample, clamped; decay rate 0 exponential from 32767:
        // -16384 * level >> 15: 16383, 8191, 4095, 2047 (< 0x800: sustain);
        // sustain rate 0 increasing linear: +14336, then past 0x7FFF -> 0x7FFF.
        {"attack, decay, sustain", 0x0000, 0x0000,
         {14336, 28672, 32767, 16383, 8191, 4095, 2047, 16383, 30719, 32767}},
        // Attack shift 12 (rate 48): +7 every second sample.
        {"slow linear attack", 0x3000, 0x0000, {0, 7, 7, 14, 14, 21}},
        // Exponential attack: from 0x6000 on the step is divided by 4.
        {"exponential attack", 0x8000, 0x0000, {14336, 28672, 32256, 32767}},
        // Rate 127 never rises.
        {"attack rate 127", 0x7F00, 0x0000, {0, 0, 0, 0}},
        // Sustain level 0xF (threshold 0x8000): decay ends after its first step;
        // sustain decreasing linear rate 0 (-8<<11 per sample).
        {"sustain decreasing", 0x000F, 0x4000, {14336, 28672, 32767, 16383, 0, 0}},
        // Decay shift 15 (counter +0x800: a step every 16th sample) with sustain
        // level 0xF: decay holds 32767 until its first step (-8 * 32767 >> 15),
        // only then sustain (rate 127: never steps) takes over.
        {"slow decay reaches sustain by its first step", 0x00FF, 0x1FC0,
         {14336, 28672, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767,
          32767, 32767, 32767, 32767, 32759, 32759, 32759}},
    };
    for (const Case& c : cases) {
        fresh();
        put_flat_block(0x1000, 0x0C, 0x00, 1);
        spu_write(kCtrl, 0x8000);
        spu_write(voice_reg(0, 0x4), 0x1000);
        spu_write(voice_reg(0, 0x6), 0x1000 / 8);
        spu_write(voice_reg(0, 0x8), c.adsr_lo);
        spu_write(voice_reg(0, 0xA), c.adsr_hi);
        spu_write(kKonLo, 1);
        for (size_t i = 0; i < c.env.size(); ++i) {
            run_frames(1);
            EXPECT_EQ((int16_t)spu_read(voice_reg(0, 0xC)), c.env[i]) << c.what << " frame " << i;
        }
    }
}

TEST(SpuEnvelope, ReleaseRates) {
    struct Case {
        uint16_t adsr_hi;
        int16_t start;
        std::vector<int> env;
        bool active_after;
    };
    const Case cases[] = {
        {0x000A, 100, {84, 68, 52, 36, 20, 4, 0}, false},  // shift 10: -8<<1 per sample
        {0x000C, 20, {20, 12, 12, 4, 4, 0}, false},        // shift 12: -8 every 2nd sample
        {0x001F, 100, {100, 100, 100, 100}, true},         // shift 31 never finishes
        // Exponential shift 0: -16384 * level >> 15 = -(level/2 rounded down).
        {0x0020, 1000, {500, 250, 125, 62, 31, 15, 7, 3, 1, 0}, false},
    };
    for (const Case& c : cases) {
        fresh();
        put_flat_block(0x1000, 0x0C, 0x00, 1);
        spu_write(kCtrl, 0x8000);
        spu_write(voice_reg(0, 0x6), 0x1000 / 8);
        spu_write(voice_reg(0, 0xA), c.adsr_hi);
        spu_write(kKonLo, 1);
        spu_internal::voices[0].env = c.start;
        spu_write(kKoffLo, 1);
        for (size_t i = 0; i < c.env.size(); ++i) {
            run_frames(1);
            EXPECT_EQ(spu_internal::voices[0].env, c.env[i]) << std::hex << c.adsr_hi << " frame " << i;
        }
        EXPECT_EQ(spu_internal::voices[0].active != 0, c.active_after) << std::hex << c.adsr_hi;
    }
}

TEST(SpuSweep, MainVolumeSweeps) {
    struct Case {
        const char* what;
        uint16_t fixed_first;  // 0 = none
        uint16_t sweep;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"linear increase", 0, 0x8000, {14336, 28672, 32767}},
        {"rate 127 never steps", 0, 0x807F, {0, 0, 0}},
        {"rate 48: +7 every second frame", 0, 0x8030, {0, 7, 7, 14}},
        {"linear decrease", 0x3FFF, 0xA000, {16382, 0, 0}},
        // Exponential decrease: step = -16384 * level >> 15.
        {"exponential decrease", 0x3FFF, 0xE000, {16383, 8191, 4095}},
        // Negative phase: the magnitude grows and is stored negated.
        {"negative phase", 0, 0x9000, {-14336, -28672, -32767}},
    };
    for (const Case& c : cases) {
        fresh();
        spu_write(kCtrl, 0x8000);
        if (c.fixed_first) spu_write(kMainL, c.fixed_first);
        spu_write(kMainL, c.sweep);
        for (size_t i = 0; i < c.levels.size(); ++i) {
            run_frames(1);
            EXPECT_EQ((int16_t)spu_read(kMainL), c.levels[i]) << c.what << " frame " << i;
        }
    }
}

TEST(SpuSweep, VoiceSweepsStepOnlyWhileVoicesPlay) {
    fresh();
    spu_write(kCtrl, 0x8000);
    spu_write(voice_reg(5, 0x0), 0x8000);
    run_frames(3);
    EXPECT_EQ(spu_read(0x1F801E00 + 4 * 5), 0u);  // no voice active: no voice sweep step
    put_flat_block(0x1000, 0x0C, 0x00, 1);
    spu_write(voice_reg(0, 0x6), 0x1000 / 8);
    spu_write(kKonLo, 1);
    run_frames(2);
    EXPECT_EQ(spu_read(0x1F801E00 + 4 * 5), 28672u);
    EXPECT_EQ(spu_read(voice_reg(5, 0x0)), 28672u);
    spu_write(voice_reg(5, 0x0), 0x8000);  // a write resets the counter, keeps the level
    EXPECT_EQ(spu_internal::sweep_voice_env[5][0].counter, 0);
    EXPECT_EQ(spu_internal::sweep_voice_env[5][0].level, 28672);
}

TEST(SpuNoise, GeneratorSequenceAndRate) {
    // Fastest rate (shift 15, step 3): the timer goes negative every frame. The
    // feedback bit is b15^b12^b11^b10^1: from 0 the register fills with ones
    // until bit 10 is set, then the next feedback bit is 0.
    fresh();
    spu_write(kCtrl, 0x8000 | (0xF << 10) | (3 << 8));
    const uint16_t expected[] = {0x1, 0x3, 0x7, 0xF, 0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFE, 0x1FFD};
    SpuGlobalState g;
    for (uint16_t e : expected) {
        run_frames(1);
        spu_get_global_state(&g);
        EXPECT_EQ(g.noise_lfsr, e);
    }
    // Slowest rate (shift 0, step 0): a tick, then 32768 frames until the next.
    fresh();
    spu_write(kCtrl, 0x8000);
    run_frames(1);
    spu_get_global_state(&g);
    EXPECT_EQ(g.noise_lfsr, 1);
    run_frames(32767);
    spu_get_global_state(&g);
    EXPECT_EQ(g.noise_lfsr, 1);
    run_frames(1);
    spu_get_global_state(&g);
    EXPECT_EQ(g.noise_lfsr, 3);
}

TEST(SpuNoise, NoiseVoicePlaysTheGenerator) {
    fresh();
    put_flat_block(0x1000, 0x0C, 0x00, 0);
    spu_write(kCtrl, 0x8000 | (0xF << 10) | (3 << 8));
    spu_write(kMainL, 0x3FFF);
    spu_write(voice_reg(0, 0x0), 0x3FFF);
    spu_write(voice_reg(0, 0x6), 0x1000 / 8);
    spu_write(0x1F801D94, 0x0001);  // noise on voice 0
    spu_write(kKonLo, 1);
    spu_internal::voices[0].env = 0x7FFF;
    spu_internal::voices[0].env_phase = 2;  // sustain, no change
    run_frames(3);
    auto out = pop_all();
    // Frame n plays the register after n-1 ticks: 0, 1, 3; each scaled three times by 0x7FFF-ish.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 0);   // 1 * 32767 >> 15 = 0
    EXPECT_EQ(out[4], 0);   // 3 -> 2 -> 1 -> 0
    run_frames(11);
    out = pop_all();
    // The 14th frame plays 0x1FFD (8189): 8189*32767>>15 = 8188; *32766>>15 = 8187; = 8186.
    EXPECT_EQ(out[10 * 2], 8186);
}
