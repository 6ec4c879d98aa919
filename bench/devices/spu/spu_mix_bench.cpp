// Mixing one second of sound (44,100 frames) with 24 active voices and reverb.
// The "x_realtime" counter is seconds of sound mixed per second of host time.
#include <benchmark/benchmark.h>

#include <cstring>

#include "devices/spu/spu.h"
#include "devices/spu/spu_test_services.h"

namespace {

void w(uint32_t address, uint16_t value) {
    spu_write(address, value);
}

// 24 voices looping over their own 8-block samples at different pitches, every
// voice sent to the reverb, a reverb configuration with all taps in use.
void setup() {
    spu_test::reset(0);
    spu_catch_up();
    uint8_t* ram = spu_get_ram_ptr();
    for (int v = 0; v < 24; ++v) {
        const uint32_t base = 0x1000 + (uint32_t)v * 0x100;
        for (int b = 0; b < 8; ++b) {
            uint8_t* blk = ram + base + b * 16;
            blk[0] = (uint8_t)(((b + v) % 4) << 4 | (v % 9));  // filter, shift
            blk[1] = b == 0 ? 0x04 : (b == 7 ? 0x03 : 0x00);    // loop start / loop end + repeat
            for (int i = 2; i < 16; ++i) blk[i] = (uint8_t)(i * 37 + b * 11 + v * 5);
        }
        const uint32_t r = 0x1F801C00 + 16u * (uint32_t)v;
        w(r + 0x0, 0x1800);
        w(r + 0x2, 0x1400);
        w(r + 0x4, (uint16_t)(0x0400 + v * 0x1A0));
        w(r + 0x6, (uint16_t)(base / 8));
        w(r + 0x8, 0x38FF);  // attack, then sustain high
        w(r + 0xA, 0x1FC0);  // sustain held
    }
    const uint16_t reverb[32] = {0x007D, 0x005B, 0x6D80, 0x54B8, 0xBED0, 0x0000, 0x0000, 0xBA80,
                                 0x5800, 0x5300, 0x04D6, 0x0333, 0x03F0, 0x0227, 0x0374, 0x01EF,
                                 0x0334, 0x01B5, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
                                 0x0000, 0x0000, 0x01B4, 0x0136, 0x00B8, 0x005C, 0x8000, 0x8000};
    for (int i = 0; i < 32; ++i) w(0x1F801DC0 + 2u * (uint32_t)i, reverb[i]);
    w(0x1F801DA2, 0xE000);
    w(0x1F801D84, 0x2000);
    w(0x1F801D86, 0x2000);
    w(0x1F801D80, 0x3FFF);
    w(0x1F801D82, 0x3FFF);
    w(0x1F801D98, 0xFFFF);
    w(0x1F801D9A, 0x00FF);
    w(0x1F801DAA, 0xC080);  // enable, reverb writes on
    w(0x1F801D88, 0xFFFF);
    w(0x1F801D8A, 0x00FF);
}

void mix(benchmark::State& state) {
    static int16_t sink[2048 * 2];
    for (auto _ : state) {
        // One second as the host sees it: 60 frames of 735 output frames, drained each time.
        for (int f = 0; f < 60; ++f) {
            spu_test::cycles += 735u * 768u;
            spu_catch_up();
            while (spu_output_available()) spu_output_pop(sink, 2048);
        }
        benchmark::DoNotOptimize(sink);
    }
    SpuDebugInfo info;
    spu_debug_info(&info);
    if (info.active_mask != 0xFFFFFF) state.SkipWithError("voices stopped playing");
    state.counters["x_realtime"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_MixOneSecond24VoicesReverb(benchmark::State& state) {
    setup();
    mix(state);
}
BENCHMARK(BM_MixOneSecond24VoicesReverb)->Unit(benchmark::kMillisecond);

// The same with the sound-RAM interrupt armed at an address no voice reaches:
// chunks are then mixed frame by frame, as the interrupt's timing needs.
void BM_MixOneSecond24VoicesReverbIrqArmed(benchmark::State& state) {
    setup();
    w(0x1F801DA4, 0x0800);  // interrupt address 0x4000: no voice, capture or reverb access reaches it
    w(0x1F801DAA, 0xC0C0);  // enable, reverb writes on, interrupt on
    mix(state);
}
BENCHMARK(BM_MixOneSecond24VoicesReverbIrqArmed)->Unit(benchmark::kMillisecond);

}  // namespace
