// The adaptive resampler ring: the main thread pushes 16-bit frames at the
// console's rate, the audio device's pull callback reads them at the device's
// rate through a windowed-sinc filter whose step is trimmed so that the ring's
// fill stays at a target latency.
#pragma once

#include <cstdint>

extern "C" {

struct RabConfig {
    int32_t channels;
    double in_rate;
    double out_rate;
    int32_t taps;
    int32_t phases;
    double target_ms;
    double max_ms;
    double kp;
    double ki;
    double max_adjust;
    double smooth_ms;
    double slew_pct_per_s;
    double deadband_ms;
};

struct RabState {
    RabConfig config;
    int32_t half;
    float* table;  // phases x taps
    float* ring;   // capacity x channels, interleaved
    uint64_t capacity;
    uint64_t write_pos;
    double read_pos;
    double step;
    double err_filtered;
    double adjust;
    double integral;
    double gain;
    int32_t primed;
    float last_left;
    float last_right;
    uint64_t frames_pushed;
    uint64_t frames_pulled;
    uint64_t underruns;
    uint64_t overflows;
    double fill_ms;
    double adjust_out;
};

struct RabStats {
    uint64_t frames_pushed;
    uint64_t frames_pulled;
    uint64_t underruns;
    uint64_t overflows;
    double fill_ms;
    double adjust_out;
};

void rab_config_defaults(RabConfig* config);
// 0 success; 1 null argument; 2 channels; 3 taps; 4 phases; 5 rates;
// 6 table allocation; 7 ring allocation.
int rab_init(RabState* state, const RabConfig* config);
void rab_free(RabState* state);
// The ring's fill in milliseconds of input. The pull moves it on the audio
// thread under the device lock: a reader on another thread holds that lock.
double rab_fill_ms(const RabState* state);
uint64_t rab_push(RabState* state, const int16_t* samples, uint64_t frames);
uint64_t rab_pull(RabState* state, int16_t* out, uint64_t frames);
void rab_get_stats(const RabState* state, RabStats* stats);

}  // extern "C"
