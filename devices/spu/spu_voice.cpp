// SPU voice playback: ADPCM block fetch and decoding with the end and loop flags,
// the pitch counter, gaussian interpolation, the ADSR envelope, the volume sweeps
// and the noise generator.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "devices/spu/spu_internal.h"

namespace spu_internal {

DeferredEvent deferred_events[kDeferredEvents];
uint32_t deferred_count;
bool deferring_events;
uint16_t deferred_frame;

namespace {

// A block-end event: logged at once, or held while voices are rendered one
// voice at a time so that the mixer can log them in frame order.
inline void voice_event(uint8_t kind, int n, uint32_t addr) {
    if (deferring_events && deferred_count < kDeferredEvents) {
        deferred_events[deferred_count++] = DeferredEvent{deferred_frame, kind, (uint8_t)n, addr};
        return;
    }
    event_append(kind, n, addr);
}

const int32_t kFilterPos[5] = {0, 60, 115, 98, 122};
const int32_t kFilterNeg[5] = {0, 0, -52, -55, -60};

// Stands in for any block a sample bank cannot supply: loop end, no repeat.
const uint8_t kSilentEndBlock[16] = {0x00, 0x01};

// Step value and counter increment of an envelope or sweep rate.
struct RateStep {
    int32_t step;
    int32_t inc;
};

inline RateStep rate_step(int rate, int32_t base, bool exp_increase, bool exp_decrease,
                          int32_t level, int never_rate) {
    const int s = rate >> 2;
    RateStep r;
    r.step = rate < 44 ? base * (1 << (11 - s)) : base;
    r.inc = rate < 48 ? 0x8000 : (0x8000 >> (s - 11));
    if (exp_increase && level >= 0x6000) {
        if (rate < 40) {
            r.step /= 4;
        } else if (rate < 44) {
            r.step /= 2;
            r.inc = 0x4000;
        } else {
            r.inc /= 4;
        }
    }
    if (exp_decrease) r.step = (r.step * level) >> 15;
    if (r.inc == 0 && rate != never_rate) r.inc = 1;
    return r;
}

// The counter increment alone of rate_step (the same value as its `inc`):
// most samples only advance the counter, so the step is computed only when
// it falls due.
inline int32_t rate_inc(int rate, bool exp_increase, int32_t level, int never_rate) {
    const int s = rate >> 2;
    int32_t inc = rate < 48 ? 0x8000 : (0x8000 >> (s - 11));
    if (exp_increase && level >= 0x6000 && rate >= 40) inc = rate < 44 ? 0x4000 : inc / 4;
    if (inc == 0 && rate != never_rate) inc = 1;
    return inc;
}

// The step alone of rate_step for one rate and base, taken once for a run of
// samples: the level enters it only as at or above 0x6000 (the exponential
// increase) and as the factor of the exponential decrease.
struct EnvSteps {
    int32_t step[2];  // below and at or above 0x6000, before the decrease's factor
    bool scaled;      // exponential decrease: times the level, >> 15
};

inline EnvSteps env_steps(int rate, int32_t base, bool exp_increase, bool exp_decrease) {
    return EnvSteps{{rate_step(rate, base, exp_increase, false, 0, 127).step,
                     rate_step(rate, base, exp_increase, false, 0x6000, 127).step},
                    exp_decrease};
}

inline int32_t env_step_at(const EnvSteps& e, int32_t level) {
    const int32_t step = e.step[level >= 0x6000 ? 1 : 0];
    return e.scaled ? (step * level) >> 15 : step;
}

// Advances the counter; returns true when the step is due this sample.
inline bool counter_tick(int32_t& counter, int32_t inc) {
    counter += inc;
    if (counter & 0x8000) {
        counter = 0;
        return true;
    }
    return false;
}

// The counter after `ticks` calls of counter_tick with the same increment: it
// climbs by inc from its value to the first sum with bit 15 set, which is 0,
// and from 0 in periods of ceil(0x8000 / inc) ticks.
inline int32_t counter_after_ticks(int32_t counter, int32_t inc, int32_t ticks) {
    if (inc <= 0 || counter < 0 || counter >= 0x8000 || inc > 0x8000) {
        for (int32_t k = 0; k < ticks; ++k) counter_tick(counter, inc);
        return counter;
    }
    const int32_t to_reset = (0x8000 - counter + inc - 1) / inc;
    if (ticks < to_reset) return counter + ticks * inc;
    const int32_t period = (0x8000 + inc - 1) / inc;
    return ((ticks - to_reset) % period) * inc;
}

// Counter increments of the four envelope phases for one pair of ADSR
// registers, for levels below and at or above 0x6000 (the only way the level
// enters an increment), so that a run of samples does not recompute them.
struct EnvIncs {
    int32_t inc[4][2];
};

EnvIncs env_incs(const uint16_t* r) {
    const uint16_t lo = r[V_ADSR_LO];
    const uint16_t hi = r[V_ADSR_HI];
    EnvIncs e;
    for (int high = 0; high < 2; ++high) {
        const int32_t level = high ? 0x6000 : 0;
        e.inc[0][high] = rate_inc((lo >> 8) & 0x7F, (lo & 0x8000) != 0, level, 127);
        e.inc[1][high] = rate_inc(((lo >> 4) & 0xF) * 4, false, level, 127);
        e.inc[2][high] = rate_inc((hi >> 6) & 0x7F, (hi & 0x8000) && !(hi & 0x4000), level, 127);
        e.inc[3][high] = rate_inc((hi & 0x1F) * 4, false, level, 124);
    }
    return e;
}

// One envelope step; increments from `incs` when given, else computed.
[[gnu::always_inline]] inline void envelope_step(SpuVoice& v, const uint16_t* r, const EnvIncs* incs) {
    const uint16_t lo = r[V_ADSR_LO];
    const uint16_t hi = r[V_ADSR_HI];
    int32_t env = v.env;
    switch (v.env_phase) {
    case 0: {
        if (env != 0x7FFF) {
            const int rate = (lo >> 8) & 0x7F;
            const bool exp = (lo & 0x8000) != 0;
            if (counter_tick(v.env_counter, incs ? incs->inc[0][env >= 0x6000] : rate_inc(rate, exp, env, 127))) {
                env += rate_step(rate, 7 - ((lo >> 8) & 3), exp, false, env, 127).step;
                if (env > 0x7FFF) env = 0x7FFF;
                v.env = (int16_t)env;
            }
            return;
        }
        v.env_phase = 1;
        [[fallthrough]];
    }
    case 1: {
        const int rate = ((lo >> 4) & 0xF) * 4;
        // The sustain threshold is checked after a step only: a slow decay stays
        // in decay until its first step, even with sustain level 0xF.
        if (counter_tick(v.env_counter, incs ? incs->inc[1][env >= 0x6000] : rate_inc(rate, false, env, 127))) {
            env += rate_step(rate, -8, false, true, env, 127).step;
            if (env < 0) env = 0;
            v.env = (int16_t)env;
            if (v.env < (int32_t)(((lo & 0xF) + 1) * 0x800)) v.env_phase = 2;
        }
        return;
    }
    case 2: {
        const int rate = (hi >> 6) & 0x7F;
        const int c = (hi >> 6) & 3;
        const bool decreasing = (hi & 0x4000) != 0;
        const bool exponential = (hi & 0x8000) != 0;
        if (counter_tick(v.env_counter,
                         incs ? incs->inc[2][env >= 0x6000] : rate_inc(rate, exponential && !decreasing, env, 127))) {
            const RateStep rs = rate_step(rate, decreasing ? -8 + c : 7 - c, exponential && !decreasing,
                                          exponential && decreasing, env, 127);
            const int16_t next = (int16_t)(env + rs.step);
            v.env = next < 0 ? (decreasing ? 0 : 0x7FFF) : next;
        }
        return;
    }
    default: {
        const int rate = (hi & 0x1F) * 4;
        if (counter_tick(v.env_counter, incs ? incs->inc[3][env >= 0x6000] : rate_inc(rate, false, env, 124))) {
            env += rate_step(rate, -8, false, (hi & 0x20) != 0, env, 124).step;
            if (env < 0) env = 0;
            v.env = (int16_t)env;
        }
        if (v.env == 0) v.active = 0;
        return;
    }
    }
}

void fetch_block(int n, SpuVoice& v, uint16_t* r) {
    uint32_t addr;
    if (v.flags & 1) {
        if (v.flags & 2) {
            addr = v.repeat_addr & 0x7FFFF;
            voice_event(SPU_EV_END_LOOP, n, v.repeat_addr);
        } else {
            addr = v.cur_addr & 0x7FFFF;
            voice_event(SPU_EV_END_STOP, n, addr);
            v.env_phase = 3;
            v.env_counter = 0;
            v.env = 0;
        }
    } else {
        addr = v.cur_addr & 0x7FFFF;
    }
    if (addr > 0x7FFF0) addr = 0;

    const uint8_t* block;
    if (v.bank == 0) {
        irq_check(addr, addr + 15);
        block = &spu_ram[addr];
    } else if (v.bank < (uint32_t)kBankSlots && sample_banks[v.bank].data &&
               sample_banks[v.bank].length >= 16 && sample_banks[v.bank].length - 16 >= addr) {
        block = sample_banks[v.bank].data + addr;
    } else {
        block = kSilentEndBlock;
    }

    decode_block(v, block);
    const uint8_t flags = block[1];
    if (flags & 4) {
        v.repeat_addr = addr;
        if (n < kConsoleVoices) r[V_LOOP] = (uint16_t)(addr / 8);
    }
    v.flags = flags;
    v.sample_idx = 0;
    v.cur_addr = (addr + 16) & 0x7FFFF;
    if ((flags & 1) && n < kConsoleVoices) endx_latch |= 1u << n;
}

inline int16_t sample_at(const SpuVoice& v, int k) {
    const int idx = v.sample_idx + k;
    return idx >= 0 ? v.samples[idx] : v.hist[3 + idx];
}

}  // namespace

void decode_block(SpuVoice& v, const uint8_t* block) {
    const uint8_t header = block[0];
    int shift = header & 0x0F;
    if (shift > 12) shift = 12;
    const int filter = header > 0x4F ? 0 : (header >> 4);
    const int32_t k0 = kFilterPos[filter];
    const int32_t k1 = kFilterNeg[filter];
    v.hist[0] = v.samples[25];
    v.hist[1] = v.samples[26];
    v.hist[2] = v.samples[27];
    int32_t h1 = v.adpcm_h1;
    int32_t h2 = v.adpcm_h2;
    if (filter == 0) {
        // No prediction: each sample is its nibble shifted, always in range.
        for (int i = 0; i < 28; i += 2) {
            const uint8_t byte = block[2 + (i >> 1)];
            v.samples[i] = (int16_t)((int32_t)(int16_t)(uint16_t)((byte & 0x0F) << 12) >> shift);
            v.samples[i + 1] = (int16_t)((int32_t)(int16_t)(uint16_t)((byte >> 4) << 12) >> shift);
        }
        v.adpcm_h1 = v.samples[27];
        v.adpcm_h2 = v.samples[26];
        return;
    }
    for (int i = 0; i < 28; i += 2) {
        const uint8_t byte = block[2 + (i >> 1)];
        // Low nibble first, then high nibble, each sign-extended from bit 15.
        const int32_t e0 = (int32_t)(int16_t)(uint16_t)((byte & 0x0F) << 12);
        const int32_t e1 = (int32_t)(int16_t)(uint16_t)((byte >> 4) << 12);
        const int32_t s0 = clamp16((e0 >> shift) + ((k0 * h1 + k1 * h2 + 32) >> 6));
        const int32_t s1 = clamp16((e1 >> shift) + ((k0 * s0 + k1 * h1 + 32) >> 6));
        h2 = s0;
        h1 = s1;
        v.samples[i] = (int16_t)s0;
        v.samples[i + 1] = (int16_t)s1;
    }
    v.adpcm_h1 = (int16_t)h1;
    v.adpcm_h2 = (int16_t)h2;
}

namespace {
[[gnu::always_inline]] inline int16_t render_voice_impl(int n, bool noise, SpuShadowVoiceTap* tap,
                                                        const EnvIncs* incs) {
    SpuVoice& v = voices[n];
    uint16_t* r = voice_regs(n);
    if (v.sample_idx >= 28) fetch_block(n, v, r);

    int16_t raw;
    if (noise) {
        raw = (int16_t)noise_lfsr;
    } else {
        const int i = (int)((v.phase >> 4) & 0xFF);
        int32_t s0, s1, s2, s3;
        if (v.sample_idx >= 3) {
            const int16_t* p = &v.samples[v.sample_idx - 3];
            s0 = p[0];
            s1 = p[1];
            s2 = p[2];
            s3 = p[3];
        } else {
            s0 = sample_at(v, -3);
            s1 = sample_at(v, -2);
            s2 = sample_at(v, -1);
            s3 = sample_at(v, 0);
        }
        const int32_t sum = spu_gauss_table[255 - i] * s0 + spu_gauss_table[511 - i] * s1 +
                            spu_gauss_table[256 + i] * s2 + spu_gauss_table[i] * s3;
        raw = (int16_t)(sum >> 15);
    }
    const int16_t scaled = clamp16((raw * (int32_t)v.env) >> 15);

    if (tap) {
        const int idx = v.sample_idx;
        for (int k = 0; k < 4; ++k) {
            int j = idx - 1 + k;
            j = j < 0 ? 0 : (j > 27 ? 27 : j);
            tap->p[k] = v.samples[j];
        }
        tap->frac = (float)v.phase / 4096.0f;
        tap->env = (uint16_t)v.env;
        tap->active = 1;
    }

    envelope_step(v, r, incs);

    // Whole samples passed, as far as the end of the decoded block.
    v.phase += r[V_PITCH] & 0x3FFF;
    const int32_t room = v.sample_idx < 28 ? 28 - v.sample_idx : 0;
    const int32_t steps = (int32_t)std::min<uint32_t>(v.phase >> 12, (uint32_t)room);
    v.phase -= (uint32_t)steps * 4096;
    v.sample_idx += steps;
    return scaled;
}
}  // namespace

int16_t render_voice(int n, bool noise, SpuShadowVoiceTap* tap) {
    return render_voice_impl(n, noise, tap, nullptr);
}

namespace {
// The four interpolation weights of each phase step side by side:
// {g[255 - i], g[511 - i], g[256 + i], g[i]}.
struct GaussRow {
    int16_t w[4];
};
struct GaussRows {
    GaussRow row[256];
    GaussRows() {
        for (int i = 0; i < 256; ++i)
            row[i] = GaussRow{{spu_gauss_table[255 - i], spu_gauss_table[511 - i], spu_gauss_table[256 + i],
                               spu_gauss_table[i]}};
    }
};
const GaussRows kGaussRows;
}  // namespace

// The same per-sample steps as render_voice (without taps), with the voice's
// running state held in locals and the register-derived values computed once.
namespace {
template <bool Noise>
void voice_run(int n, const uint16_t* noise, int count, int16_t* out) {
    SpuVoice& v = voices[n];
    uint16_t* r = voice_regs(n);
    const EnvIncs incs = env_incs(r);
    const uint16_t lo = r[V_ADSR_LO];
    const uint16_t hi = r[V_ADSR_HI];
    const uint32_t pitch = r[V_PITCH] & 0x3FFF;
    const int attack_rate = (lo >> 8) & 0x7F;
    const bool attack_exp = (lo & 0x8000) != 0;
    const int decay_rate = ((lo >> 4) & 0xF) * 4;
    const int32_t sustain_level = (int32_t)(((lo & 0xF) + 1) * 0x800);
    const int sustain_rate = (hi >> 6) & 0x7F;
    const int sustain_c = (hi >> 6) & 3;
    const bool sustain_dec = (hi & 0x4000) != 0;
    const bool sustain_exp = (hi & 0x8000) != 0;
    const int release_rate = (hi & 0x1F) * 4;
    const bool release_exp = (hi & 0x20) != 0;
    const bool sustain_held = incs.inc[2][0] == 0 && incs.inc[2][1] == 0;
    const EnvSteps attack = env_steps(attack_rate, 7 - ((lo >> 8) & 3), attack_exp, false);
    const EnvSteps decay = env_steps(decay_rate, -8, false, true);
    const EnvSteps sustain = env_steps(sustain_rate, sustain_dec ? -8 + sustain_c : 7 - sustain_c,
                                       sustain_exp && !sustain_dec, sustain_exp && sustain_dec);
    const EnvSteps release = env_steps(release_rate, -8, false, release_exp);
    const auto inc_for = [&incs](int env_phase_now, int32_t level) {
        const int row = env_phase_now > 3 ? 3 : env_phase_now;
        return level >= 0x6000 ? incs.inc[row][1] : incs.inc[row][0];
    };

    // The interpolated sample of frame f at block position idx and phase (the
    // noise value with Noise).
    const auto raw_at = [&v, noise](int f, int32_t idx, uint32_t phase) -> int32_t {
        int32_t raw;
        if (Noise) {
            (void)idx;
            (void)phase;
            raw = (int16_t)noise[f];
        } else {
            (void)f;
            const int i = (int)((phase >> 4) & 0xFF);
            int32_t s0, s1, s2, s3;
            const int16_t* g = kGaussRows.row[i].w;
            int32_t sum;
            if (idx >= 3) {
                // The four products in pairs (exact: the sum stays within 31 bits).
                const __m128i m = _mm_madd_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v.samples[idx - 3])),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(g)));
                sum = _mm_cvtsi128_si32(_mm_add_epi32(m, _mm_shuffle_epi32(m, 1)));
            } else {
                v.sample_idx = idx;
                s0 = sample_at(v, -3);
                s1 = sample_at(v, -2);
                s2 = sample_at(v, -1);
                s3 = sample_at(v, 0);
                sum = g[0] * s0 + g[1] * s1 + g[2] * s2 + g[3] * s3;
            }
            raw = (int16_t)(sum >> 15);
        }
        return raw;
    };

    uint32_t phase = v.phase;
    int32_t idx = v.sample_idx;
    int32_t env = v.env;
    int32_t counter = v.env_counter;
    int env_phase = v.env_phase;
    bool active = v.active != 0;
    int f = 0;
    for (; f < count && active; ++f) {
        if (idx >= 28) {
            v.phase = phase;
            v.env = (int16_t)env;
            v.env_counter = counter;
            v.env_phase = (uint8_t)env_phase;
            deferred_frame = (uint16_t)f;
            fetch_block(n, v, r);
            idx = v.sample_idx;
            env = v.env;
            counter = v.env_counter;
            env_phase = v.env_phase;
        }
        if (env_phase == 2 && (sustain_held || env == (sustain_dec ? 0 : 0x7FFF))) {
            // A sustain that cannot move the level (held; rising at the top,
            // where every step clamps back to it; falling at 0): the block's
            // frames need no envelope step beyond the counter's.
            const int first = f;
            int g = f;  // the next frame
            [[maybe_unused]] const __m128i level = _mm_set1_epi16((int16_t)env);
            while (g < count) {
                if (!Noise && idx >= 3 && g + 4 <= count) {
                    // Four frames at once when their samples all lie in the block.
                    // The block positions and phases of the four frames, each a
                    // pitch on from the one before, and after them.
                    const uint32_t s1 = phase + pitch, p1 = s1 & 0xFFF;
                    const int32_t i1 = idx + (int32_t)(s1 >> 12);
                    const uint32_t s2 = p1 + pitch, p2 = s2 & 0xFFF;
                    const int32_t i2 = i1 + (int32_t)(s2 >> 12);
                    const uint32_t s3 = p2 + pitch, p3 = s3 & 0xFFF;
                    const int32_t i3 = i2 + (int32_t)(s3 >> 12);
                    const uint32_t s4 = p3 + pitch;
                    if (i3 < 28) {
                        const auto window = [&v](int32_t at) {
                            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v.samples[at - 3]));
                        };
                        const auto weights = [](uint32_t p) {
                            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kGaussRows.row[(p >> 4) & 0xFF].w));
                        };
                        const __m128i m01 = _mm_madd_epi16(_mm_unpacklo_epi64(window(idx), window(i1)),
                                                           _mm_unpacklo_epi64(weights(phase), weights(p1)));
                        const __m128i m23 = _mm_madd_epi16(_mm_unpacklo_epi64(window(i2), window(i3)),
                                                           _mm_unpacklo_epi64(weights(p2), weights(p3)));
                        // Each frame's two pair sums added, >> 15: a 16-bit value, as
                        // the magnitudes of a row's weights add up to less than 32768.
                        const __m128 a = _mm_castsi128_ps(m01), b = _mm_castsi128_ps(m23);
                        const __m128i sum =
                            _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                                          _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
                        const __m128i raw = _mm_srai_epi32(sum, 15);
                        // clamp16((raw * env) >> 15): exact 32-bit products, the saturating pack.
                        const __m128i raw16 = _mm_packs_epi32(raw, raw);
                        const __m128i lo = _mm_mullo_epi16(raw16, level), hi = _mm_mulhi_epi16(raw16, level);
                        const __m128i scaled = _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 15);
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[g]), _mm_packs_epi32(scaled, scaled));
                        g += 4;
                        idx = i3 + (int32_t)(s4 >> 12);
                        phase = s4 & 0xFFF;
                        if (idx >= 28) {
                            phase += (uint32_t)(idx - 28) * 4096;
                            idx = 28;
                            break;
                        }
                        continue;
                    }
                }
                out[g] = clamp16((raw_at(g, idx, phase) * env) >> 15);
                // The whole samples passed; those past the block's end stay
                // in the phase, as the steps stop at the end.
                phase += pitch;
                idx += (int32_t)(phase >> 12);
                phase &= 0xFFF;
                ++g;
                if (idx >= 28) {
                    phase += (uint32_t)(idx - 28) * 4096;
                    idx = 28;
                    break;
                }
            }
            if (!sustain_held) counter = counter_after_ticks(counter, inc_for(2, env), g - first);
            f = g - 1;  // the loop's step moves it to the next frame
            continue;
        }
        const int32_t raw = raw_at(f, idx, phase);
        out[f] = clamp16((raw * env) >> 15);

        // Envelope: the steps of envelope_step. A sustain whose counter never
        // advances (both increments 0) leaves everything as it is.
        if (env_phase == 2 && sustain_held) {
        } else switch (env_phase) {
        case 0:
            if (env != 0x7FFF) {
                if (counter_tick(counter, inc_for(env_phase, env))) {
                    env += env_step_at(attack, env);
                    if (env > 0x7FFF) env = 0x7FFF;
                    env = (int16_t)env;
                }
                break;
            }
            env_phase = 1;
            if (counter_tick(counter, incs.inc[1][env >= 0x6000])) {
                env += env_step_at(decay, env);
                if (env < 0) env = 0;
                env = (int16_t)env;
                if (env < sustain_level) env_phase = 2;
            }
            break;
        case 1:
            if (counter_tick(counter, inc_for(env_phase, env))) {
                env += env_step_at(decay, env);
                if (env < 0) env = 0;
                env = (int16_t)env;
                if (env < sustain_level) env_phase = 2;
            }
            break;
        case 2:
            if (counter_tick(counter, inc_for(env_phase, env))) {
                const int16_t next = (int16_t)(env + env_step_at(sustain, env));
                env = next < 0 ? (sustain_dec ? 0 : 0x7FFF) : next;
            }
            break;
        default:
            if (counter_tick(counter, inc_for(env_phase, env))) {
                env += env_step_at(release, env);
                if (env < 0) env = 0;
                env = (int16_t)env;
            }
            if (env == 0) active = false;
            break;
        }

        // idx is below 28 here: a finished block was replaced above.
        phase += pitch;
        const int32_t steps = (int32_t)std::min<uint32_t>(phase >> 12, (uint32_t)(28 - idx));
        phase -= (uint32_t)steps * 4096;
        idx += steps;
    }
    v.phase = phase;
    v.sample_idx = idx;
    v.env = (int16_t)env;
    v.env_counter = counter;
    v.env_phase = (uint8_t)env_phase;
    if (!active) v.active = 0;
    for (; f < count; ++f) out[f] = 0;
}
}  // namespace

void render_voice_run(int n, const uint16_t* noise, int count, int16_t* out) {
    if (noise)
        voice_run<true>(n, noise, count, out);
    else
        voice_run<false>(n, noise, count, out);
}

void sweep_env_step(SpuSweep& state, uint16_t reg) {
    if (!(reg & 0x8000)) return;
    const int rate = reg & 0x7F;
    const int c = reg & 3;
    const bool decreasing = (reg & 0x2000) != 0;
    const bool exponential = (reg & 0x4000) != 0;
    const bool negative = (reg & 0x1000) != 0;
    int32_t mag = negative ? -(int32_t)state.level : (int32_t)state.level;
    mag = mag < 0 ? 0 : (mag > 0x7FFF ? 0x7FFF : mag);
    const RateStep rs = rate_step(rate, decreasing ? -8 + c : 7 - c, exponential && !decreasing,
                                  exponential && decreasing, mag, 127);
    if (counter_tick(state.counter, rs.inc)) {
        mag += rs.step;
        mag = mag < 0 ? 0 : (mag > 0x7FFF ? 0x7FFF : mag);
        state.level = (int16_t)(negative ? -mag : mag);
    }
}

}  // namespace spu_internal
