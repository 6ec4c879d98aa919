// The adaptive resampler ring (see audio_resampler.h).
#include "host/audio/audio_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// A ring of float frames sits between a producer pushing at in_rate and a consumer pulling at
// out_rate. rab_init builds a table of windowed-sinc rows, one per fractional position, and
// rab_push and rab_pull then advance an integer write_pos and a fractional read_pos. Both
// positions keep growing and are reduced modulo capacity only when the ring is indexed. A pull
// measures the fill, turns its distance from the target into a small change of step, then filters
// frame by frame. A push also moves read_pos when the ring is full, so the caller must keep push
// and pull from overlapping.
constexpr double k_pi = 3.14159265358979323846;
}

extern "C" {

void rab_config_defaults(RabConfig* c) {
    if (!c) return;
    c->channels = 2;
    c->in_rate = 48000.0;
    c->out_rate = 48000.0;
    c->taps = 32;
    c->phases = 512;
    c->target_ms = 180.0;
    c->max_ms = 280.0;
    c->kp = 0.02;
    c->ki = 0.0;
    c->max_adjust = 0.005;
    c->smooth_ms = 75.0;
    c->slew_pct_per_s = 0.75;
    c->deadband_ms = 1.0;
}

int rab_init(RabState* s, const RabConfig* c) {
    if (!s || !c) return 1;
    if (c->channels != 1 && c->channels != 2) return 2;
    if (c->taps < 4 || (c->taps & 1) != 0) return 3;
    if (c->phases < 16) return 4;
    // Written as negated comparisons so that NaN rates are rejected too.
    if (!(c->in_rate > 0.0) || !(c->out_rate > 0.0)) return 5;
    std::memset(s, 0, sizeof *s);
    s->config = *c;
    const int taps = c->taps, phases = c->phases, half = taps / 2;
    s->half = half;

    s->table = static_cast<float*>(std::calloc((size_t)phases * (size_t)taps, sizeof(float)));
    if (!s->table) return 6;
    // When downsampling, the cutoff falls with the rate ratio to keep content above the output's
    // Nyquist limit from aliasing: 48000 to 44100 gives 0.92 * 0.91875, about 0.845 of the
    // input's.
    const double fc = c->out_rate < c->in_rate ? 0.92 * c->out_rate / c->in_rate : 0.92;
    for (int p = 0; p < phases; ++p) {
        float* row = s->table + (size_t)p * taps;
        double sum = 0.0;
        for (int j = 0; j < taps; ++j) {
            // The tap's distance from the read point in input frames. With 32 taps, phase 0 runs
            // from -15 to 16, so tap half - 1 lies on the read frame itself.
            const double x = j - half + 1 - (double)p / phases;
            const double r = x / half;
            double w = 0.0;
            if (std::fabs(r) < 1.0) {
                const double a = k_pi * (r + 1.0);
                w = 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a);
            }
            const double sinc = std::fabs(fc * x) < 1e-9 ? 1.0 : std::sin(k_pi * fc * x) / (k_pi * fc * x);
            row[j] = (float)(w * sinc * fc);
            sum += row[j];
        }
        // Scaling each row to sum to 1 keeps a steady signal at the same level whichever phase is
        // picked.
        if (sum > 1e-12) {
            const float inv = (float)(1.0 / sum);
            for (int j = 0; j < taps; ++j) row[j] *= inv;
        }
    }

    const double span = std::max(c->target_ms + 40.0, c->max_ms);
    // With the defaults the span is max(220, 280) = 280 ms, so the ring holds 13440 + 32 + 2 =
    // 13474 frames.
    s->capacity = (uint64_t)std::floor(span * c->in_rate / 1000.0) + (uint64_t)taps + 2;
    s->ring = static_cast<float*>(std::calloc((size_t)s->capacity * (size_t)c->channels, sizeof(float)));
    if (!s->ring) {
        std::free(s->table);
        s->table = nullptr;
        return 7;
    }
    s->write_pos = 0;
    // The lowest position whose oldest tap, b - half + 1, is frame 0.
    s->read_pos = half - 1;
    s->step = c->in_rate / c->out_rate;
    return 0;
}

void rab_free(RabState* s) {
    if (!s) return;
    std::free(s->table);
    std::free(s->ring);
    s->table = nullptr;
    s->ring = nullptr;
}

double rab_fill_ms(const RabState* s) {
    return std::max(0.0, (double)s->write_pos - s->read_pos) * 1000.0 / s->config.in_rate;
}

uint64_t rab_push(RabState* s, const int16_t* samples, uint64_t frames) {
    const int ch = s->config.channels;
    for (uint64_t f = 0; f < frames; ++f) {
        // A full ring gives up its oldest unread frame for the new one, counting one overflow per
        // frame dropped.
        if ((double)s->write_pos - s->read_pos >= (double)(s->capacity - 1)) {
            s->read_pos += 1.0;
            s->overflows += 1;
        }
        float* dst = s->ring + (size_t)(s->write_pos % s->capacity) * ch;
        for (int c = 0; c < ch; ++c) dst[c] = (float)samples[f * ch + c] / 32768.0f;
        s->write_pos += 1;
    }
    s->frames_pushed += frames;
    return frames;
}

uint64_t rab_pull(RabState* s, int16_t* out, uint64_t frames) {
    const RabConfig& c = s->config;
    const double fill = rab_fill_ms(s);
    s->fill_ms = fill;
    // Output stays silent until the fill first reaches the target. The flag is not cleared by a
    // later underrun, so playback then resumes as soon as the filter has enough frames.
    if (!s->primed && fill >= c.target_ms) s->primed = 1;

    const double dt = std::clamp((double)frames * 1000.0 / c.out_rate, 0.1, 100.0);
    // The error is relative to the target: a fill of 198 ms against 180 gives 0.1, which kp = 0.02
    // turns into a 0.2% speed-up.
    const double e = (fill > c.target_ms - c.deadband_ms && fill < c.target_ms + c.deadband_ms)
                         ? 0.0
                         : (fill - c.target_ms) / c.target_ms;
    s->err_filtered += (e - s->err_filtered) * dt / (c.smooth_ms + dt);
    const double u = c.kp * s->err_filtered + s->integral;
    // The integral grows only while the output is within its limits or the error is pulling it
    // back, so it cannot wind up during saturation.
    if ((u >= -c.max_adjust && u <= c.max_adjust) || (u > c.max_adjust && s->err_filtered < 0.0) ||
        (u < -c.max_adjust && s->err_filtered > 0.0)) {
        s->integral += s->err_filtered * c.ki * dt / 1000.0;
        s->integral = std::clamp(s->integral, -c.max_adjust, c.max_adjust);
    }
    const double want = std::clamp(u, -c.max_adjust, c.max_adjust);
    // The largest change of adjust in this pull: 0.75% per second over 10 ms is 0.000075, which
    // keeps pitch changes gradual.
    const double m = c.slew_pct_per_s / 100.0 * dt / 1000.0;
    s->adjust += std::clamp(want - s->adjust, -m, m);
    s->adjust_out = s->adjust;
    s->step = (1.0 + s->adjust) * c.in_rate / c.out_rate;
    // Gain change per output frame for a full fade in 3 ms, 144 frames at 48000.
    const double g = 1.0 / (0.003 * c.out_rate);

    const int ch = c.channels, taps = c.taps, half = s->half, phases = c.phases;
    const uint64_t cap = s->capacity;
    const float* ring = s->ring;
    for (uint64_t f = 0; f < frames; ++f) {
        const double bd = std::floor(s->read_pos);
        const int64_t b = (int64_t)bd;
        // The filter reads frames b - half + 1 to b + half, so the newest of them must already be
        // written.
        if (s->primed && b + half < (int64_t)s->write_pos && b - half >= -1) {
            // The product can round up to phases when the fraction is just below 1; the min keeps
            // the row inside the table.
            const int p = std::min((int)(phases * (s->read_pos - bd)), phases - 1);
            const float* row = s->table + (size_t)p * taps;
            // The oldest tap's ring index; b - half + 1 >= 0 here.
            uint64_t idx = (uint64_t)(b - half + 1) % cap;
            if (ch == 2) {
                float l = 0.0f, r = 0.0f;
                for (int k = 0; k < taps; ++k) {
                    l += row[k] * ring[idx * 2];
                    r += row[k] * ring[idx * 2 + 1];
                    if (++idx == cap) idx = 0;
                }
                s->last_left = l;
                s->last_right = r;
            } else {
                float v = 0.0f;
                for (int k = 0; k < taps; ++k) {
                    v += row[k] * ring[idx];
                    if (++idx == cap) idx = 0;
                }
                s->last_left = s->last_right = v;
            }
            s->read_pos += s->step;
            s->gain = std::min(1.0, s->gain + g);
        } else {
            if (s->primed && b + half >= (int64_t)s->write_pos) s->underruns += 1;
            // Without enough input read_pos stays put and the last sample fades out, which avoids
            // a click; the gain climbs again once frames arrive.
            s->gain = std::max(0.0, s->gain - g);
        }
        const double vl = std::clamp((double)s->last_left * s->gain * 32768.0, -32768.0, 32767.0);
        out[f * ch] = (int16_t)std::lrint(vl);
        if (ch == 2) {
            const double vr = std::clamp((double)s->last_right * s->gain * 32768.0, -32768.0, 32767.0);
            out[f * ch + 1] = (int16_t)std::lrint(vr);
        }
    }
    s->frames_pulled += frames;
    return frames;
}

void rab_get_stats(const RabState* s, RabStats* st) {
    if (!s || !st) return;
    st->frames_pushed = s->frames_pushed;
    st->frames_pulled = s->frames_pulled;
    st->underruns = s->underruns;
    st->overflows = s->overflows;
    st->fill_ms = s->fill_ms;
    st->adjust_out = s->adjust_out;
}

}  // extern "C"
