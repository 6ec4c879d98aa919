// The adaptive resampler ring: initialisation codes, priming and underruns,
// the controller's deadband, limits and slew, overflow, and the filter's
// cutoff for downsampling and upsampling, all through push and pull.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/audio/audio_resampler.h"

namespace {

// Checks the resampler ring by pushing known frames, pulling output and reading the ring's state
// directly. The helpers build a configuration from the defaults, own a ring for the length of a
// test, and make interleaved stereo input with the same value in both channels. Fill is the write
// position less the read position, and the read position starts at 15, so tests that need an exact
// fill push 15 extra frames. Pulls drive the rate controller, which is why most checks follow one.
RabConfig config(double in_rate, double out_rate, double target_ms = 180.0) {
    RabConfig c;
    rab_config_defaults(&c);
    c.in_rate = in_rate;
    c.out_rate = out_rate;
    c.target_ms = target_ms;
    return c;
}

struct Ring {
    RabState s{};
    explicit Ring(const RabConfig& c) { EXPECT_EQ(rab_init(&s, &c), 0); }
    ~Ring() { rab_free(&s); }
};

std::vector<int16_t> tone(double hz, double rate, size_t frames, double amplitude, size_t start = 0) {
    std::vector<int16_t> v(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto x = (int16_t)std::lrint(amplitude * std::sin(2.0 * M_PI * hz * (double)(start + i) / rate));
        v[i * 2] = v[i * 2 + 1] = x;
    }
    return v;
}

// The count is in frames; the buffer holds two samples for each.
void push_constant(RabState* s, int16_t value, uint64_t frames) {
    std::vector<int16_t> v(frames * 2, value);
    rab_push(s, v.data(), frames);
}

// Here from indexes single samples, not frames, so half of an interleaved buffer's size skips half
// of its frames.
double peak(const std::vector<int16_t>& v, size_t from) {
    double p = 0;
    for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs((double)v[i]));
    return p;
}

}  // namespace

TEST(Resampler, InitRefusesBadConfigurationsWithTheirCodes) {
    struct Case {
        const char* what;
        void (*change)(RabConfig&);
        int code;
    };
    const Case cases[] = {
        {"defaults", [](RabConfig&) {}, 0},
        {"channels 3", [](RabConfig& c) { c.channels = 3; }, 2},
        {"channels 0", [](RabConfig& c) { c.channels = 0; }, 2},
        {"taps 33", [](RabConfig& c) { c.taps = 33; }, 3},
        {"taps 2", [](RabConfig& c) { c.taps = 2; }, 3},
        {"phases 8", [](RabConfig& c) { c.phases = 8; }, 4},
        {"in rate 0", [](RabConfig& c) { c.in_rate = 0; }, 5},
        {"out rate negative", [](RabConfig& c) { c.out_rate = -1; }, 5},
        {"mono", [](RabConfig& c) { c.channels = 1; }, 0},
    };
    for (const Case& k : cases) {
        RabConfig c = config(44100, 48000);
        k.change(c);
        RabState s{};
        EXPECT_EQ(rab_init(&s, &c), k.code) << k.what;
        // Also runs after a refused init, so freeing must cope with a state that was never set up
        // and leave the table null.
        rab_free(&s);
        EXPECT_EQ(s.table, nullptr);
    }
    RabConfig c = config(44100, 48000);
    RabState s{};
    EXPECT_EQ(rab_init(nullptr, &c), 1);
    EXPECT_EQ(rab_init(&s, nullptr), 1);
    rab_free(nullptr);
}

TEST(Resampler, StartUpValuesGiveTheDocumentedRing) {
    Ring r(config(44100, 44100));
    EXPECT_EQ(r.s.capacity, 12382u);
    EXPECT_EQ(r.s.half, 16);
    EXPECT_DOUBLE_EQ(r.s.read_pos, 15.0);
    EXPECT_DOUBLE_EQ(r.s.gain, 0.0);
    // Every phase row has unit DC gain.
    for (int p = 0; p < r.s.config.phases; p += 37) {
        double sum = 0;
        for (int k = 0; k < r.s.config.taps; ++k) sum += r.s.table[p * r.s.config.taps + k];
        EXPECT_NEAR(sum, 1.0, 1e-5) << p;
    }
}

TEST(Resampler, SilenceWithoutUnderrunsUntilPrimedThenHeldFramesCount) {
    Ring r(config(48000, 48000, 50.0));
    push_constant(&r.s, 10000, 48 * 40);  // 40 ms, below the 50 ms target
    std::vector<int16_t> out(2 * 512);
    // Eight pulls ask for 4096 frames, more than the 1920 pushed. An unprimed ring gives silence
    // without using up its frames, so they are still there for the next push.
    for (int i = 0; i < 8; ++i) {
        rab_pull(&r.s, out.data(), 512);
        for (int16_t x : out) ASSERT_EQ(x, 0);
    }
    EXPECT_EQ(r.s.underruns, 0u);
    EXPECT_EQ(r.s.primed, 0);

    push_constant(&r.s, 10000, 48 * 20);  // now 60 ms
    rab_pull(&r.s, out.data(), 512);
    EXPECT_EQ(r.s.primed, 1);
    EXPECT_EQ(r.s.underruns, 0u);
    // The last of 512 frames lies about 10.7 ms in, well after the fade.
    EXPECT_NEAR(out[2 * 511], 10000, 40);  // faded in within 3 ms, unit DC gain

    // Drain past the end: every held frame counts and the output fades out.
    std::vector<int16_t> tail(2 * 4096);
    // Roughly 2350 frames remain of the 2880 pushed, so this pull runs dry partway: some frames
    // are real and the rest count as underruns.
    rab_pull(&r.s, tail.data(), 4096);
    EXPECT_GT(r.s.underruns, 0u);
    EXPECT_LT(r.s.underruns, 4096u);
    EXPECT_EQ(tail[2 * 4095], 0);
    RabStats st{};
    rab_get_stats(&r.s, &st);
    EXPECT_EQ(st.underruns, r.s.underruns);
    // Pulled frames include the silent ones given before priming.
    EXPECT_EQ(st.frames_pulled, 8u * 512 + 512 + 4096);
    EXPECT_EQ(st.frames_pushed, 48u * 60);
}

TEST(Resampler, DeadbandAroundTheTarget) {
    // read_pos starts at half - 1 = 15: a fill of exactly the target needs 15 more frames.
    struct Case {
        int extra_frames;  // beyond the target, at 48 frames per ms
        bool corrects;
    };
    // One millisecond is 48 frames: 47 frames off is inside the band, while exactly 48 off already
    // corrects.
    const Case cases[] = {{0, false}, {47, false}, {-47, false}, {48, true}, {-48, true}};
    for (const Case& k : cases) {
        Ring r(config(48000, 48000, 100.0));
        push_constant(&r.s, 0, (uint64_t)(4800 + 15 + k.extra_frames));
        std::vector<int16_t> out(2 * 480);
        rab_pull(&r.s, out.data(), 480);
        // The fill is the one measured as the pull begins, before its 480 frames are taken out.
        EXPECT_NEAR(r.s.fill_ms, 100.0 + k.extra_frames / 48.0, 1e-9);
        if (k.corrects) {
            EXPECT_NE(r.s.adjust_out, 0.0) << k.extra_frames;
            // The adjustment is positive when the ring is too full and negative when it is too
            // empty.
            EXPECT_EQ(r.s.adjust_out > 0, k.extra_frames > 0);
        } else {
            EXPECT_EQ(r.s.adjust_out, 0.0) << k.extra_frames;
        }
    }
}

TEST(Resampler, AdjustmentStaysWithinLimitsAndSlewsSlowly) {
    // One fill on each side of the 100 ms target, both far enough away to drive the adjustment to
    // its limit.
    for (const double fill_ms : {260.0, 30.0}) {
        Ring r(config(48000, 48000, 100.0));
        push_constant(&r.s, 0, (uint64_t)(fill_ms * 48) + 15);
        std::vector<int16_t> out(2 * 480);
        double last = 0, reached = 0;
        for (int i = 0; i < 3000; ++i) {
            // Keep the fill where it is.
            rab_pull(&r.s, out.data(), 480);
            // A pull takes about 480 frames, so pushing 490 or 470 moves the fill back by about
            // 10. The adjustment changes the intake by at most 0.005 x 480 = 2.4 frames and cannot
            // outrun that.
            const bool low = (double)r.s.write_pos - r.s.read_pos < fill_ms * 48;
            push_constant(&r.s, 0, low ? 490 : 470);
            const double a = r.s.adjust_out;
            ASSERT_LE(std::fabs(a), 0.005 + 1e-12);
            // The step limit is 0.000075 per pull, so reaching 0.005 takes at least 67 pulls; 3000
            // leave ample room.
            ASSERT_LE(std::fabs(a - last), 0.0075 * 10.0 / 1000.0 + 1e-12);  // dt = 10 ms
            last = a;
            reached = std::max(reached, std::fabs(a));
        }
        EXPECT_NEAR(reached, 0.005, 1e-9) << fill_ms;
        EXPECT_EQ(last > 0, fill_ms > 100.0);
    }
}

TEST(Resampler, OverflowDropsExactlyTheExcessOldestFrames) {
    Ring r(config(44100, 44100));
    const uint64_t cap = r.s.capacity;
    // The ring holds at most capacity - 1 frames of fill, and the 15 frames before the read
    // position do not count towards it.
    const uint64_t fits = cap - 1 + 15;  // read_pos starts at 15
    const uint64_t excess = 1000;
    std::vector<int16_t> v(2 * (fits + excess));
    // Fewer than 30000 frames are pushed, so each value is unique and identifies its frame.
    for (uint64_t i = 0; i < fits + excess; ++i) v[i * 2] = v[i * 2 + 1] = (int16_t)(i % 30000);
    rab_push(&r.s, v.data(), fits + excess);
    EXPECT_EQ(r.s.overflows, excess);
    EXPECT_DOUBLE_EQ((double)r.s.write_pos - r.s.read_pos, (double)(cap - 1));
    // The oldest frame still held is the one at the read position.
    const uint64_t b = (uint64_t)r.s.read_pos;
    // Positions count up without wrapping and are reduced modulo the capacity only to index the
    // ring, which stores samples as floats scaled by 1/32768.
    EXPECT_FLOAT_EQ(r.s.ring[(b % cap) * 2], (float)(b % 30000) / 32768.0f);
    EXPECT_FLOAT_EQ(r.s.ring[((r.s.write_pos - 1) % cap) * 2], (float)((fits + excess - 1) % 30000) / 32768.0f);
}

TEST(Resampler, CutoffFollowsTheRateRatio) {
    // A 15 kHz tone: inside the band when upsampling to 48 kHz, far above the
    // 0.92 x 22050 / 44100 cutoff when downsampling to 22050 Hz; a 4 kHz tone
    // passes both.
    struct Case {
        double out_rate, hz;
        bool passes;
    };
    // At 22050 Hz output nothing above 11025 Hz can be represented; an unfiltered 15 kHz tone
    // would fold down to 7050 Hz and show up in the peak.
    const Case cases[] = {{48000, 15000, true}, {22050, 15000, false}, {22050, 4000, true}, {48000, 4000, true}};
    for (const Case& k : cases) {
        Ring r(config(44100, k.out_rate, 50.0));
        // 8820 frames are 200 ms, enough to prime the 50 ms ring and to supply the 100 ms pulled
        // below without running dry.
        const auto in = tone(k.hz, 44100, 44100 / 5, 16000);
        rab_push(&r.s, in.data(), in.size() / 2);
        std::vector<int16_t> out(2 * (size_t)(k.out_rate / 10));
        rab_pull(&r.s, out.data(), out.size() / 2);
        // Measures the second half only, which leaves out the fade-in after priming.
        const double p = peak(out, out.size() / 2);
        if (k.passes) EXPECT_GT(p, 14000) << k.out_rate << " " << k.hz;
        else EXPECT_LT(p, 800) << k.out_rate << " " << k.hz;
    }
}
