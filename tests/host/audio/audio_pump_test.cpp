// The audio pump between the SPU's output and the resampler ring, with a real
// stream on SDL's dummy driver: batching, the 2048-frame cap, sinking, the
// gates, the resync after a state load, fade-in and host volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "devices/spu/spu.h"
#include "host/audio/audio_glue.h"
#include "host/audio/audio_output.h"
#include "host/input/host_keys.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"

namespace {

class AudioPump : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        g_audio_freq = 44100;
        g_audio_buffer_ms = 180;  // the ring is never primed here: pulls leave it alone
        audio_open_output();
        ASSERT_NE(sdl_audio_device, 0u);
        ASSERT_TRUE(s_drc_ready);
        spu_init();
        spu_write(0x1F801D80, 0x3FFF);
        spu_write(0x1F801D82, 0x3FFF);
        spu_write(0x1F801DB0, 0x7FFF);
        spu_write(0x1F801DB2, 0x7FFF);
        spu_write(0x1F801DAA, 0xC001);
        audio_register_pumps();
    }
    void TearDown() override {
        psx_set_midframe_audio_pump(nullptr);
        spu_set_output_gate(nullptr);
        psx_sdl_audio_close();
        sdl_audio_device = 0;
        audio_release_resampler();
        s_audio_gate = 0;
        host_volume_set(100);
        SDL_Quit();
    }
    // `n` frames of a constant into the SPU's CD input, rendered.
    void render(uint32_t n, int16_t value = 8000) {
        std::vector<int16_t> f(n * 2, value);
        spu_cd_audio_push(f.data(), (int)n);
        psx_cycle_count += (uint64_t)n * 768;
    }
    // The last `n` frames pushed into the ring, left channel, as int16.
    std::vector<int> ring_tail(uint32_t n) {
        std::vector<int> v;
        psx_sdl_audio_lock(sdl_audio_device);
        for (uint64_t p = s_drc.write_pos - n; p < s_drc.write_pos; ++p)
            v.push_back((int)std::lrint(s_drc.ring[(p % s_drc.capacity) * 2] * 32768.0f));
        psx_sdl_audio_unlock(sdl_audio_device);
        return v;
    }
};

}  // namespace

TEST_F(AudioPump, MovesTheSpuOutputIntoTheRingAtMost2048FramesAtATime) {
    const uint64_t before = s_drc.frames_pushed;
    render(100);
    sdl_audio_pump(false);
    EXPECT_EQ(s_drc.frames_pushed - before, 100u);
    EXPECT_EQ(spu_output_available(), 0u);
    const int level = ring_tail(1)[0];
    EXPECT_GT(level, 1000);

    render(3000);
    sdl_audio_pump(false);
    EXPECT_EQ(s_drc.frames_pushed - before, 100u + 2048u);  // the oldest 952 were dropped
    EXPECT_EQ(spu_output_available(), 0u);

    double fill = 0, target = 0;
    int legacy = -1, rate = 0;
    EXPECT_EQ(psx_audio_out_stats(&fill, &target, nullptr, nullptr, nullptr, &legacy, &rate), 1);
    EXPECT_EQ(target, 180.0);
    EXPECT_EQ(legacy, 0);
    EXPECT_EQ(rate, 44100);
}

TEST_F(AudioPump, FadeInRisesOver1764FramesAndVolumeScales) {
    render(10);
    sdl_audio_pump(false);
    const int level = ring_tail(1)[0];

    host_volume_set(50);
    render(10);
    sdl_audio_pump(false);
    EXPECT_EQ(ring_tail(1)[0], level * 50 / 100);
    host_volume_set(100);

    sdl_audio_fadein_left = 1764;
    render(1000);
    sdl_audio_pump(false);
    EXPECT_EQ(sdl_audio_fadein_left, 764);
    const std::vector<int> faded = ring_tail(1000);
    for (int i : {0, 1, 500, 999}) EXPECT_EQ(faded[i], (int)(level * (1.0 - (1764.0 - i) / 1764.0))) << i;
    render(1000);
    sdl_audio_pump(false);
    EXPECT_EQ(sdl_audio_fadein_left, 0);
    const std::vector<int> rest = ring_tail(1000);
    EXPECT_EQ(rest[0], (int)(level * (1.0 - 764.0 / 1764.0)));
    EXPECT_EQ(rest[999], level);
}

TEST_F(AudioPump, SinkGatesAndResync) {
    const uint64_t pushed = s_drc.frames_pushed;
    const uint64_t sunk = g_turbo_audio_sink_frames;
    render(500);
    sdl_audio_pump(true);
    EXPECT_EQ(g_turbo_audio_sink_frames - sunk, 500u);
    EXPECT_EQ(s_drc.frames_pushed, pushed);

    // Gate 2: the mid-frame pump sinks.
    s_audio_gate = 2;
    render(300);
    sdl_audio_pump_midframe();
    EXPECT_EQ(g_turbo_audio_sink_frames - sunk, 800u);
    EXPECT_EQ(spu_output_suppressed(), 0);

    // Gate 1: the SPU's output is suppressed and the mid-frame pump does nothing.
    s_audio_gate = 1;
    EXPECT_EQ(spu_output_suppressed(), 1);
    render(300);
    spu_catch_up();
    EXPECT_EQ(spu_output_available(), 0u);
    sdl_audio_pump_midframe();
    EXPECT_EQ(s_drc.frames_pushed, pushed);
    s_audio_gate = 0;

    // A state load: the pending output is discarded and the next underrun
    // count is taken as the new base.
    render(400);
    g_audio_cycle_resync = 1;
    sdl_audio_pump(false);
    EXPECT_EQ(g_audio_cycle_resync, 0);
    EXPECT_EQ(g_audio_unmute_resync, 1);
    EXPECT_EQ(spu_output_available(), 0u);
    EXPECT_EQ(s_drc.frames_pushed, pushed);
    render(10);
    sdl_audio_pump(false);
    EXPECT_EQ(g_audio_unmute_resync, 0);
    EXPECT_EQ(s_drc.frames_pushed, pushed + 10);
}
