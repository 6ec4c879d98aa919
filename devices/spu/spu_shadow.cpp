// Shadow mixer: re-mixes the tapped voices of each chunk in floating point with
// cubic interpolation, and a verifier that compares the loudness envelope of the
// shadow mix with the canonical one; only a trusted shadow replaces the chunk.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/spu/spu_internal.h"

using namespace spu_internal;

namespace {

// Mixes each chunk a second time from the voice taps, then feeds both mixes frame by frame through
// envelope followers into a shared verifier state. When 1024 envelope points are gathered, their
// shape and level are compared and the outcome moves a gain, a trust flag and the streak counters.
// The mix loop runs first, the judging loop second and the overwrite of the caller's frames last,
// so the comparison still sees the canonical samples. The on/off switch is resolved lazily from
// the environment or the host value, and a status snapshot is refreshed after each processed
// chunk.
constexpr int kHistory = 1024;
// In history points of 64 frames each, so the longest lag tried spans 56 * 64 = 3584 frames.
constexpr int kMaxLag = 56;

// State that persists between chunks. An all-zero state is not a usable start:
// shadow_verifier_init must set gain and required_streak afterwards.
struct Verifier {
    float mag[4];  // canon left, canon right, shadow left, shadow right
    uint32_t decimation;
    float canon_hist[kHistory][2];
    float shadow_hist[kHistory][2];
    // Next free history slot. The histories are not rolling: after an evaluation they are refilled
    // from slot 0.
    uint32_t fill;
    float gain;
    uint8_t calibrated;
    // The last three out-of-range level ratios, used as a ring indexed by cal_count % 3.
    float cal[3];
    uint32_t cal_count;
    uint8_t trusted;
    uint32_t required_streak;
    uint32_t good_streak;
    uint32_t bad_count;
    uint64_t degrade_count;
    // Text left by evaluate() when trust is lost; spu_shadow_process reports it and empties it.
    char pending[160];
    float last_correlation;
    float last_ratio;
};

Verifier s_verifier;
SpuShadowInfo s_info;
int s_host_value;
int s_switch = -1;  // -1 undecided
float s_shadow_mix[kChunkFrames * 2];

// The environment variable, when set, overrides the host value in both directions, and only its
// first character counts: "0" gives off even if the host asked for on.
void resolve_switch() {
    const char* env = std::getenv("PSX_AUDIO_SHADOW");
    if (env) {
        const char c = env[0];
        s_switch = (c == 'O' || c == 'T' || c == 'Y' || c == 'o' || c == 't' || c == 'y' || c == '1')
                       ? 1
                       : 0;
    } else {
        s_switch = s_host_value ? 1 : 0;
    }
}

// Pearson correlation of canon[56..1023] against shadow shifted back by `lag`,
// one channel; false when either side has (next to) no variance.
bool channel_correlation(int ch, int lag, double& out) {
    // 968 pairs whatever the lag, so results for different lags are comparable. The lag must stay
    // within 0..56, or the shadow index leaves the array.
    const int n = kHistory - kMaxLag;
    double mc = 0, ms = 0;
    for (int i = 0; i < n; ++i) {
        mc += s_verifier.canon_hist[kMaxLag + i][ch];
        ms += s_verifier.shadow_hist[kMaxLag - lag + i][ch];
    }
    mc /= n;
    ms /= n;
    double scc = 0, sss = 0, scs = 0;
    for (int i = 0; i < n; ++i) {
        const double c = s_verifier.canon_hist[kMaxLag + i][ch] - mc;
        const double s = s_verifier.shadow_hist[kMaxLag - lag + i][ch] - ms;
        scc += c * c;
        sss += s * s;
        scs += c * s;
    }
    // Also keeps the division below away from zero; `out` is left unset in this case.
    if (scc / n <= 1e-12 || sss / n <= 1e-12) return false;
    out = scs / std::sqrt(scc * sss);
    return true;
}

// Judges one full history. Mean levels give the ratio and the best lag gives the correlation; the
// result then goes either to calibration or to the trust counters, not to both.
void evaluate() {
    Verifier& v = s_verifier;
    double mcl = 0, mcr = 0, msl = 0, msr = 0;
    for (int i = 0; i < kHistory; ++i) {
        mcl += v.canon_hist[i][0];
        mcr += v.canon_hist[i][1];
        msl += v.shadow_hist[i][0];
        msr += v.shadow_hist[i][1];
    }
    mcl /= kHistory;
    mcr /= kHistory;
    msl /= kHistory;
    msr /= kHistory;
    const double canon_level = (mcl + mcr) / 2;
    // Near silence proves nothing and would make the ratio meaningless, so trust, streaks and the
    // last reported figures stay as they are.
    if (canon_level < 0.002) return;
    const double ratio = (msl + msr) / 2 / canon_level;

    double var = 0;
    for (int i = 0; i < kHistory; ++i) {
        const double a = v.canon_hist[i][0] - mcl;
        const double b = v.canon_hist[i][1] - mcr;
        var += a * a + b * b;
    }
    var /= kHistory;
    double corr;
    // A steady level has no shape to correlate, so the level ratio alone decides.
    if (var <= 1e-10) {
        corr = 1.0;
    } else {
        bool any = false;
        double best = 0;
        for (int lag = 0; lag <= kMaxLag; lag += 2) {
            double sum = 0;
            int used = 0;
            for (int ch = 0; ch < 2; ++ch) {
                double c;
                if (channel_correlation(ch, lag, c)) {
                    sum += c;
                    used += 1;
                }
            }
            // A channel without variance is left out of the average, so sound on one side only is
            // judged by that side.
            if (used == 0) continue;
            const double value = sum / used;
            if (!any || value > best) best = value;
            any = true;
        }
        corr = any ? best : 0.0;
    }
    v.last_correlation = (float)corr;
    v.last_ratio = (float)ratio;

    // Calibration is for a shadow with the right shape but a constant level error. At most six
    // ratios are collected; if no three in a row agree by then, the gain stays and later histories
    // go straight to the trust test.
    if (!v.calibrated && corr >= 0.7 && ratio >= 0.2 && ratio <= 5.0 &&
        (ratio < 0.85 || ratio > 1.15) && v.cal_count < 6) {
        v.cal[v.cal_count % 3] = (float)ratio;
        v.cal_count += 1;
        if (v.cal_count >= 3) {
            // Each of the three must lie within 10% of their mean. Ratios 0.48, 0.50 and 0.52 have
            // mean 0.50 and deviate by at most 0.02, under the 0.05 allowed, so a gain of 1
            // becomes 1 / 0.50 = 2.
            const float mean = (v.cal[0] + v.cal[1] + v.cal[2]) / 3.0f;
            bool close = true;
            for (float c : v.cal)
                if (std::fabs(c - mean) > 0.1f * mean) close = false;
            if (close) {
                float g = v.gain / mean;
                g = g < 0.25f ? 0.25f : (g > 4.0f ? 4.0f : g);
                v.gain = g;
                v.calibrated = 1;
                v.bad_count = 0;
            }
        }
        return;
    }

    // Wider than the calibration band of 0.85 to 1.15, so modest level differences do not cost
    // trust.
    const bool good = ratio >= 0.55 && ratio <= 1.6 && corr >= 0.5;
    if (v.trusted) {
        if (!good) {
            v.bad_count += 1;
            // Good histories pay back bad ones one for one: bad, bad, good, bad, bad counts 1, 2,
            // 1, 2, 3 and drops trust at the last.
            if (v.bad_count >= 3) {
                std::snprintf(v.pending, sizeof v.pending,
                              "shadow/canon correlation %.2f, level ratio %.2f (driver variant or "
                              "unsupported feature)",
                              corr, ratio);
                v.trusted = 0;
                v.good_streak = 0;
                v.bad_count = 0;
                // Each loss makes trust harder to regain: 1, 2, 4, 8, then 16 good histories in a
                // row.
                v.required_streak = v.required_streak * 2 > 16 ? 16 : v.required_streak * 2;
                v.degrade_count += 1;
            }
        } else if (v.bad_count) {
            v.bad_count -= 1;
        }
    } else {
        if (!good) {
            v.good_streak = 0;
        } else {
            v.good_streak += 1;
            if (v.good_streak >= v.required_streak) {
                v.trusted = 1;
                v.bad_count = 0;
            }
        }
    }
}

// Follows the magnitude of all four signals and keeps every 64th value, so a full history covers
// 1024 * 64 = 65,536 frames. Comparing envelopes rather than samples tolerates the different
// interpolation.
void judge(float cl, float cr, float sl, float sr) {
    Verifier& v = s_verifier;
    const float x[4] = {cl, cr, sl, sr};
    for (int k = 0; k < 4; ++k) v.mag[k] += (std::fabs(x[k]) - v.mag[k]) * 0.0075f;
    if (++v.decimation < 64) return;
    v.decimation = 0;
    v.canon_hist[v.fill][0] = v.mag[0];
    v.canon_hist[v.fill][1] = v.mag[1];
    v.shadow_hist[v.fill][0] = v.mag[2];
    v.shadow_hist[v.fill][1] = v.mag[3];
    if (++v.fill == kHistory) {
        evaluate();
        v.fill = 0;
    }
}

}  // namespace

namespace spu_internal {

void shadow_verifier_init() {
    std::memset(&s_verifier, 0, sizeof s_verifier);
    s_verifier.gain = 1.0f;
    // One good history is enough for the first trust; a zero here would also stay zero when
    // doubled.
    s_verifier.required_streak = 1;
}

}  // namespace spu_internal

void spu_shadow_set_enabled(int on) {
    s_host_value = on ? 1 : 0;
    // Forces a new decision at the next query, where the environment may still override the host
    // value.
    s_switch = -1;
}

int spu_shadow_enabled() {
    if (s_switch < 0) resolve_switch();
    return s_switch;
}

// Discards trust, calibration and statistics but keeps the host's choice. The switch is resolved
// at once so that the snapshot can report it.
void spu_shadow_reset() {
    shadow_verifier_init();
    std::memset(&s_info, 0, sizeof s_info);
    resolve_switch();
    s_info.enabled = (uint32_t)s_switch;
    s_info.gain = 1.0f;
}

void spu_shadow_process(int16_t* frames, int count) {
    if (!spu_shadow_enabled() || !frames || count < 1 || s_shadow_tap_frames == 0) return;
    // Frames past the tapped ones are neither judged nor replaced.
    const int n = (int)s_shadow_tap_frames < count ? (int)s_shadow_tap_frames : count;
    Verifier& v = s_verifier;
    const bool was_trusted = v.trusted != 0;

    for (int f = 0; f < n; ++f) {
        const SpuShadowFrameTap& t = s_shadow_tap[f];
        float left = 0.0f, right = 0.0f;
        if (t.enabled) {
            for (int k = 0; k < kAllVoices; ++k) {
                const SpuShadowVoiceTap& vt = t.voice[k];
                if (!vt.active) continue;
                const float p0 = vt.p[0] / 32768.0f, p1 = vt.p[1] / 32768.0f;
                const float p2 = vt.p[2] / 32768.0f, p3 = vt.p[3] / 32768.0f;
                const float u = vt.frac;
                // Catmull-Rom cubic in nested form: it yields p1 at u = 0 and p2 at u = 1, with p0
                // and p3 shaping only the slopes.
                const float y =
                    p1 + u * (0.5f * p2 - 0.5f * p0 +
                              u * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3 +
                                   u * (1.5f * p1 - 0.5f * p0 - 1.5f * p2 + 0.5f * p3)));
                const float a = y * (float)vt.env / 32768.0f;
                // Half-scale volumes: 16384 is unity, 8192 is one half.
                left += a * ((float)vt.vol_l_half / 16384.0f);
                right += a * ((float)vt.vol_r_half / 16384.0f);
            }
            left *= (float)t.main_l_half / 16384.0f;
            right *= (float)t.main_r_half / 16384.0f;
            // The gain is applied before judging, so later ratios measure the corrected level. A
            // gain found while judging takes effect from the next chunk.
            left *= v.gain;
            right *= v.gain;
        }
        s_shadow_mix[f * 2] = left;
        s_shadow_mix[f * 2 + 1] = right;
    }
    for (int f = 0; f < n; ++f)
        judge(frames[f * 2] / 32768.0f, frames[f * 2 + 1] / 32768.0f, s_shadow_mix[f * 2],
              s_shadow_mix[f * 2 + 1]);

    s_info.shadow_in_use = v.trusted;
    s_info.degrade_count = v.degrade_count;
    s_info.last_correlation = v.last_correlation;
    s_info.last_level_ratio = v.last_ratio;
    s_info.gain = v.gain;
    if (was_trusted && !v.trusted && v.pending[0]) {
        std::memcpy(s_info.last_reason, v.pending, sizeof s_info.last_reason);
        s_info.last_reason[sizeof s_info.last_reason - 1] = 0;
        std::fprintf(stderr, "[spu_shadow] DEGRADED: reverting to canon SPU mix \u2014 %s\n",
                     v.pending);
        v.pending[0] = 0;
    }
    // Trust gained or lost while judging this chunk applies to the whole chunk, including frames
    // before the evaluation.
    if (v.trusted) {
        for (int i = 0; i < n * 2; ++i) {
            float x = s_shadow_mix[i] * 32768.0f;
            // Clamped before the cast, since converting an out-of-range float to int16_t is
            // undefined; 1.0 scales to 32768 and becomes 32767.
            x = x < -32768.0f ? -32768.0f : (x > 32767.0f ? 32767.0f : x);
            frames[i] = (int16_t)x;
        }
    }
}

// Copies the snapshot of the last processed chunk; calls that return early leave it unchanged.
void spu_shadow_get_info(SpuShadowInfo* out) {
    if (out) *out = s_info;
}

const SpuShadowFrameTap* spu_shadow_tap_buffer() {
    return s_shadow_tap;
}

uint32_t spu_shadow_tap_count() {
    return s_shadow_tap_frames;
}
