// The audio output through SDL's disk driver: a 1 kHz tone fed into the SPU's
// CD-audio input at the console's pace reaches the disk file at the device's
// rate through the resampler ring, and the ring's fill settles near its
// target; with the legacy switch the frames take the device queue instead.
// Each run happens in a child process (environment and SDL state are its own).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/spu/spu.h"
#include "host/audio/audio_glue.h"
#include "host/audio/audio_output.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/cpu/cycles.h"
#include "../startup/startup_test_util.h"

namespace {

constexpr double kTone = 1000.0;
constexpr int kDeviceRate = 64000;  // 1024-frame periods of exactly 16 ms
// The ring's rate control moves the fill with a time constant of
// target / (kp x 1000) seconds, 2.5 s here: the run lasts long enough to settle.
constexpr int kTargetMs = 50;
constexpr double kRunSeconds = 7.0;

// The ring's counters as the device's last pull left them, read under the
// device lock (the pull runs on the audio thread).
RabStats ring_stats() {
    RabStats st{};
    psx_sdl_audio_lock(sdl_audio_device);
    rab_get_stats(&s_drc, &st);
    psx_sdl_audio_unlock(sdl_audio_device);
    return st;
}

// Feeds the SPU's CD input with a tone for `seconds` of real time, pumping the
// SPU's output as the host frame would. The console's clock runs at 44100
// frames per second of the device's clock (frames the device pulled) plus
// 0.2 %, a drift the ring's rate control takes up; SDL's disk driver keeps
// time only roughly, so real time would be no fair measure of its clock. In
// legacy mode (no ring) the console follows real time.
void run_tone(double seconds, std::vector<double>* fills) {
    spu_init();
    spu_write(0x1F801D80, 0x3FFF);  // main volume
    spu_write(0x1F801D82, 0x3FFF);
    spu_write(0x1F801DB0, 0x7FFF);  // CD volume
    spu_write(0x1F801DB2, 0x7FFF);
    spu_write(0x1F801DAA, 0xC001);  // on, unmuted, CD audio in
    const auto start = std::chrono::steady_clock::now();
    uint64_t pushed = 0;
    std::vector<int16_t> block;
    for (;;) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t >= seconds) break;
        const uint64_t due = s_drc_ready
                                 ? (uint64_t)((double)ring_stats().frames_pulled * 44100.0 / kDeviceRate * 1.002)
                                 : (uint64_t)(t * 44100.0);
        if (due > pushed) {
            const uint64_t n = due - pushed;
            block.resize(n * 2);
            for (uint64_t i = 0; i < n; ++i)
                block[i * 2] = block[i * 2 + 1] =
                    (int16_t)std::lrint(12000.0 * std::sin(2.0 * M_PI * kTone * (double)(pushed + i) / 44100.0));
            spu_cd_audio_push(block.data(), (int)n);
            psx_cycle_count += n * 768;
            pushed = due;
            sdl_audio_pump(false);
        }
        // The fill the device's last pull saw, over the last 1.5 s.
        if (fills && s_drc_ready && t > seconds - 1.5) fills->push_back(ring_stats().fill_ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

[[noreturn]] void child(const std::string& folder, bool legacy) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder + "/out.raw").c_str(), 1);
    if (legacy) setenv("QUILLOMAR_AUDIO_LEGACY", "1", 1);
    else setenv("QUILLOMAR_AUDIO_LEGACY", "0", 1);
    g_audio_freq = legacy ? 44100 : kDeviceRate;
    g_audio_buffer_ms = kTargetMs;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) std::_Exit(20);
    audio_open_output();
    if (sdl_audio_device == 0) std::_Exit(21);
    audio_register_pumps();
    std::vector<double> fills;
    const auto start = std::chrono::steady_clock::now();
    run_tone(legacy ? 1.5 : kRunSeconds, &fills);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double fill = 0, target = 0, adjust = 0;
    uint64_t under = 0, over = 0;
    int is_legacy = -1, rate = 0;
    const int ok = psx_audio_out_stats(&fill, &target, &under, &over, &adjust, &is_legacy, &rate);
    double mean = 0;
    for (double f : fills) mean += f;
    mean = fills.empty() ? -1 : mean / (double)fills.size();
    psx_sdl_audio_clear();
    psx_sdl_audio_close();
    std::ofstream(folder + "/stats.txt") << ok << " " << is_legacy << " " << rate << " " << (s_drc_ready ? 1 : 0)
                                         << " " << target << " " << mean << " " << over << " " << elapsed << " "
                                         << s_drc.frames_pulled << "\n";
    SDL_Quit();
    std::_Exit(0);
}

struct Stats {
    int ok = -1, legacy = -1, rate = 0, ring = -1;
    double target = 0, mean_fill = 0;
    unsigned long long overflows = 0;
    double elapsed = 0;
    unsigned long long pulled = 0;
};

Stats read_stats(const std::string& folder) {
    Stats s;
    std::ifstream in(folder + "/stats.txt");
    in >> s.ok >> s.legacy >> s.rate >> s.ring >> s.target >> s.mean_fill >> s.overflows >> s.elapsed >> s.pulled;
    return s;
}

// Left channel of the disk file (16-bit stereo).
std::vector<int16_t> left_channel(const std::string& path) {
    const std::vector<unsigned char> raw = startup_test::read_bytes(path);
    std::vector<int16_t> left(raw.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) left[i] = (int16_t)(raw[i * 4] | raw[i * 4 + 1] << 8);
    return left;
}

// Frequency from the rising zero crossings of the part after `from`,
// interpolated between samples.
double measured_frequency(const std::vector<int16_t>& s, size_t from, double rate, int* crossings) {
    double first = -1, last = -1;
    int n = 0;
    for (size_t i = from + 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double t = (double)(i - 1) + (double)-s[i - 1] / (double)(s[i] - s[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++n;
        }
    }
    *crossings = n;
    return n > 1 ? (n - 1) * rate / (last - first) : 0.0;
}

}  // namespace

TEST(AudioOutput, ToneReachesTheDiskFileAtTheDeviceRateAndTheFillSettles) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string folder = startup_test::work_folder("audio_tone").string();
    EXPECT_EXIT(child(folder, false), ::testing::ExitedWithCode(0), "");
    const Stats s = read_stats(folder);
    EXPECT_EQ(s.ok, 1);
    EXPECT_EQ(s.legacy, 0);
    EXPECT_EQ(s.rate, kDeviceRate);
    EXPECT_EQ(s.ring, 1);
    EXPECT_DOUBLE_EQ(s.target, kTargetMs);
    EXPECT_NEAR(s.mean_fill, kTargetMs, 15.0);
    EXPECT_EQ(s.overflows, 0u);

    const std::vector<int16_t> left = left_channel(folder + "/out.raw");
    // Every frame the device pulled from the ring reached the file at the
    // device's rate (no conversion between them), for the whole run.
    EXPECT_NEAR((double)left.size(), (double)s.pulled, 2048.0);
    EXPECT_GT((double)left.size() / kDeviceRate, 0.6 * s.elapsed);
    // The last second holds the tone, at its frequency.
    ASSERT_GT(left.size(), (size_t)kDeviceRate * 2);
    int crossings = 0;
    const double f = measured_frequency(left, left.size() - kDeviceRate, kDeviceRate, &crossings);
    EXPECT_NEAR(f, kTone, kTone * 0.005) << crossings << " crossings";
    int16_t peak = 0;
    for (size_t i = left.size() - kDeviceRate; i < left.size(); ++i) peak = std::max<int16_t>(peak, (int16_t)std::abs(left[i]));
    EXPECT_GT(peak, 2000);
}

TEST(AudioOutput, LegacySwitchTakesTheDeviceQueue) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string folder = startup_test::work_folder("audio_legacy").string();
    EXPECT_EXIT(child(folder, true), ::testing::ExitedWithCode(0), "");
    const Stats s = read_stats(folder);
    EXPECT_EQ(s.ok, 1);  // a device is open
    EXPECT_EQ(s.legacy, 1);
    EXPECT_EQ(s.ring, 0);  // no resampler ring in legacy mode
    EXPECT_EQ(s.target, 0.0);
    const std::vector<int16_t> left = left_channel(folder + "/out.raw");
    ASSERT_GT(left.size(), 44100u);
    int crossings = 0;
    measured_frequency(left, 0, 44100, &crossings);
    EXPECT_GT(crossings, 1000);  // the tone's frames were played from the queue
}
