// SPU voice playback: ADPCM block fetch and decoding with the end and loop flags,
// the pitch counter, gaussian interpolation, the ADSR envelope, the volume sweeps
// and the noise generator.
#include <algorithm>
#include <cstring>

#include "devices/spu_internal.h"

namespace spu_internal {

namespace {

// Prediction weights in 64ths for the last and second-last sample; decode_block can select all
// five pairs.
const int32_t kFilterPos[5] = {0, 60, 115, 98, 122};
const int32_t kFilterNeg[5] = {0, 0, -52, -55, -60};

// Stands in for any block a sample bank cannot supply: loop end, no repeat.
const uint8_t kSilentEndBlock[16] = {0x00, 0x01};

// Step value and counter increment of an envelope or sweep rate.
struct RateStep {
    int32_t step;
    // `step` is added to the level when the counter reaches 0x8000; `inc` is what the counter
    // gains per sample.
    int32_t inc;
};

// Rates below 44 enlarge the step, and rates from 48 slow the counter instead. With base 7, rate 0
// adds 7 * 2048 = 14336 every sample, while rate 52 adds 7 with an increment of 0x2000, so every
// fourth sample.
inline RateStep rate_step(int rate, int32_t base, bool exp_increase, bool exp_decrease,
                          int32_t level, int never_rate) {
    const int s = rate >> 2;
    RateStep r;
    r.step = rate < 44 ? base * (1 << (11 - s)) : base;
    r.inc = rate < 48 ? 0x8000 : (0x8000 >> (s - 11));
    // An exponential rise runs at a quarter of its speed from 0x6000 up. For rates 40-43 the cut
    // is split between step and counter, because a step of 14 / 4 would lose its fraction.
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
    // The step shrinks with the level: -8 at 0x4000 becomes -4. The shift rounds down, so any
    // level above zero still falls by at least 1.
    if (exp_decrease) r.step = (r.step * level) >> 15;
    // Very slow rates shift the increment down to 0; they still move, except for the one rate that
    // means never.
    if (r.inc == 0 && rate != never_rate) r.inc = 1;
    return r;
}

// The counter increment alone of rate_step (the same value as its `inc`):
// most samples only advance the counter, so the step is computed only when
// it falls due.
inline int32_t rate_inc(int rate, bool exp_increase, int32_t level, int never_rate) {
    const int s = rate >> 2;
    int32_t inc = rate < 48 ? 0x8000 : (0x8000 >> (s - 11));
    // Has to match rate_step: envelope_step takes the timing from here and the amount from there.
    if (exp_increase && level >= 0x6000 && rate >= 40) inc = rate < 44 ? 0x4000 : inc / 4;
    if (inc == 0 && rate != never_rate) inc = 1;
    return inc;
}

// Advances the counter; returns true when the step is due this sample.
inline bool counter_tick(int32_t& counter, int32_t inc) {
    counter += inc;
    if (counter & 0x8000) {
        // Any excess over 0x8000 is discarded, not carried over.
        counter = 0;
        return true;
    }
    return false;
}

// Advances the envelope by one sample. Phase 0 is attack, 1 decay, 2 sustain and anything else
// release. Sustain has no exit here; it lasts until the phase is changed elsewhere, for instance
// by fetch_block.
void envelope_step(SpuVoice& v, const uint16_t* r) {
    const uint16_t lo = r[V_ADSR_LO];
    const uint16_t hi = r[V_ADSR_HI];
    int32_t env = v.env;
    switch (v.env_phase) {
    case 0: {
        // Tested on entry, so decay starts on the sample after the peak is reached.
        if (env != 0x7FFF) {
            const int rate = (lo >> 8) & 0x7F;
            const bool exp = (lo & 0x8000) != 0;
            if (counter_tick(v.env_counter, rate_inc(rate, exp, env, 127))) {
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
        if (counter_tick(v.env_counter, rate_inc(rate, false, env, 127))) {
            env += rate_step(rate, -8, false, true, env, 127).step;
            if (env < 0) env = 0;
            v.env = (int16_t)env;
            // Level nibble 7 gives a threshold of 0x4000. Nibble 0xF gives 0x8000, which lies
            // above every level, so the first decay step enters sustain.
            if (v.env < (int32_t)(((lo & 0xF) + 1) * 0x800)) v.env_phase = 2;
        }
        return;
    }
    case 2: {
        const int rate = (hi >> 6) & 0x7F;
        const int c = (hi >> 6) & 3;
        const bool decreasing = (hi & 0x4000) != 0;
        const bool exponential = (hi & 0x8000) != 0;
        if (counter_tick(v.env_counter, rate_inc(rate, exponential && !decreasing, env, 127))) {
            const RateStep rs = rate_step(rate, decreasing ? -8 + c : 7 - c, exponential && !decreasing,
                                          exponential && decreasing, env, 127);
            // Passing either limit makes the 16-bit value negative: 0x7000 + 0x3800 is 0xA800. The
            // direction then tells which limit was crossed.
            const int16_t next = (int16_t)(env + rs.step);
            v.env = next < 0 ? (decreasing ? 0 : 0x7FFF) : next;
        }
        return;
    }
    default: {
        const int rate = (hi & 0x1F) * 4;
        // The release rate is a multiple of 4 and tops out at 124, which is therefore its never
        // rate.
        if (counter_tick(v.env_counter, rate_inc(rate, false, env, 124))) {
            env += rate_step(rate, -8, false, (hi & 0x20) != 0, env, 124).step;
            if (env < 0) env = 0;
            v.env = (int16_t)env;
        }
        // Checked on every sample, so a voice silenced by fetch_block goes inactive within the
        // same render_voice call.
        if (v.env == 0) v.active = 0;
        return;
    }
    }
}

void fetch_block(int n, SpuVoice& v, uint16_t* r) {
    uint32_t addr;
    // These are the flags of the block that has just finished playing, not of the one about to be
    // loaded.
    if (v.flags & 1) {
        if (v.flags & 2) {
            addr = v.repeat_addr & 0x7FFFF;
            event_append(SPU_EV_END_LOOP, n, v.repeat_addr);
        } else {
            addr = v.cur_addr & 0x7FFFF;
            event_append(SPU_EV_END_STOP, n, addr);
            v.env_phase = 3;
            v.env_counter = 0;
            // The next block is still decoded, but a zero envelope keeps it silent.
            v.env = 0;
        }
    } else {
        addr = v.cur_addr & 0x7FFFF;
    }
    // A 16-byte block starting above 0x7FFF0 would run past the 0x80000-byte address range.
    if (addr > 0x7FFF0) addr = 0;

    const uint8_t* block;
    // Bank 0 is SPU RAM, and only its reads are checked for the address interrupt. For other banks
    // the length is compared with 16 before the subtraction.
    if (v.bank == 0) {
        irq_check(addr, addr + 15);
        block = &spu_ram[addr];
    } else if (v.bank < (uint32_t)kBankSlots && sample_banks[v.bank].data &&
               sample_banks[v.bank].length >= 16 && sample_banks[v.bank].length - 16 >= addr) {
        block = sample_banks[v.bank].data + addr;
    } else {
        // Decodes to silence, and its end flag without repeat stops the voice at the next fetch.
        block = kSilentEndBlock;
    }

    decode_block(v, block);
    const uint8_t flags = block[1];
    if (flags & 4) {
        v.repeat_addr = addr;
        if (n < kConsoleVoices) r[V_LOOP] = (uint16_t)(addr / 8);
    }
    // Kept until these 28 samples are used up; end and repeat take effect at the next fetch.
    v.flags = flags;
    v.sample_idx = 0;
    v.cur_addr = (addr + 16) & 0x7FFFF;
    // Latched when the end block is loaded, before its samples are heard.
    if ((flags & 1) && n < kConsoleVoices) endx_latch |= 1u << n;
}

inline int16_t sample_at(const SpuVoice& v, int k) {
    const int idx = v.sample_idx + k;
    // Index -1 maps to hist[2], the previous block's last sample, and -3 to hist[0].
    return idx >= 0 ? v.samples[idx] : v.hist[3 + idx];
}

}  // namespace

void decode_block(SpuVoice& v, const uint8_t* block) {
    const uint8_t header = block[0];
    int shift = header & 0x0F;
    if (shift > 12) shift = 12;
    // Filter numbers above 4 fall back to 0, which keeps the index inside the five-entry tables:
    // 0x42 selects 4, 0x52 selects 0.
    const int filter = header > 0x4F ? 0 : (header >> 4);
    const int32_t k0 = kFilterPos[filter];
    const int32_t k1 = kFilterNeg[filter];
    // Must be saved before the loop overwrites the samples; interpolation at the start of the new
    // block needs them.
    v.hist[0] = v.samples[25];
    v.hist[1] = v.samples[26];
    v.hist[2] = v.samples[27];
    int32_t h1 = v.adpcm_h1;
    int32_t h2 = v.adpcm_h2;
    for (int i = 0; i < 28; i += 2) {
        const uint8_t byte = block[2 + (i >> 1)];
        // Low nibble first, then high nibble, each sign-extended from bit 15.
        const int32_t e0 = (int32_t)(int16_t)(uint16_t)((byte & 0x0F) << 12);
        const int32_t e1 = (int32_t)(int16_t)(uint16_t)((byte >> 4) << 12);
        // The nibble sits in the top four bits, so shifting right scales it: nibble 7 with shift 4
        // gives 0x7000 >> 4 = 1792.
        const int32_t s0 = clamp16((e0 >> shift) + ((k0 * h1 + k1 * h2 + 32) >> 6));
        // s0 is now the last sample and h1 the second-last.
        const int32_t s1 = clamp16((e1 >> shift) + ((k0 * s0 + k1 * h1 + 32) >> 6));
        h2 = s0;
        h1 = s1;
        v.samples[i] = (int16_t)s0;
        v.samples[i + 1] = (int16_t)s1;
    }
    v.adpcm_h1 = (int16_t)h1;
    v.adpcm_h2 = (int16_t)h2;
}

// Produces one output sample: fetches a block if the current one is used up, interpolates, scales
// by the envelope, then advances envelope and pitch. The envelope applied is the one from before
// this sample's step.
int16_t render_voice(int n, bool noise, SpuShadowVoiceTap* tap) {
    SpuVoice& v = voices[n];
    uint16_t* r = voice_regs(n);
    if (v.sample_idx >= 28) fetch_block(n, v, r);

    int16_t raw;
    // Noise replaces only the sample value; block fetching, flags and pitch go on as usual.
    if (noise) {
        raw = (int16_t)noise_lfsr;
    } else {
        // The top eight of the 12 fraction bits select the weights: phase 0x800 gives i = 0x80.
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
            // Neighbours outside the block repeat its edge sample: index 27 yields samples 26, 27,
            // 27, 27.
            j = j < 0 ? 0 : (j > 27 ? 27 : j);
            tap->p[k] = v.samples[j];
        }
        tap->frac = (float)v.phase / 4096.0f;
        tap->env = (uint16_t)v.env;
        tap->active = 1;
    }

    envelope_step(v, r);

    // Whole samples passed, as far as the end of the decoded block.
    v.phase += r[V_PITCH] & 0x3FFF;
    const int32_t room = v.sample_idx < 28 ? 28 - v.sample_idx : 0;
    // Whole samples beyond the block stay in the phase for the next call. At index 27 with phase
    // 0x3400, one step is taken and 0x2400 remains.
    const int32_t steps = (int32_t)std::min<uint32_t>(v.phase >> 12, (uint32_t)room);
    v.phase -= (uint32_t)steps * 4096;
    v.sample_idx += steps;
    return scaled;
}

void sweep_env_step(SpuSweep& state, uint16_t reg) {
    if (!(reg & 0x8000)) return;
    const int rate = reg & 0x7F;
    const int c = reg & 3;
    const bool decreasing = (reg & 0x2000) != 0;
    const bool exponential = (reg & 0x4000) != 0;
    const bool negative = (reg & 0x1000) != 0;
    // Works on the magnitude, so one set of rules serves both signs. A level whose sign disagrees
    // with the register's counts as 0.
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

void noise_tick() {
    const uint16_t ctrl = spu_regs[R_CTRL];
    noise_timer -= ((ctrl >> 8) & 3) + 4;
    if (noise_timer < 0) {
        const uint16_t o = noise_lfsr;
        // The inverted feedback lets an all-zero register start up again, as the new bit is then
        // 1.
        const uint16_t bit =
            (uint16_t)(((o >> 15) ^ (o >> 12) ^ (o >> 11) ^ (o >> 10) ^ 1) & 1);
        noise_lfsr = (uint16_t)((o << 1) | bit);
        const int32_t add = 0x20000 >> ((ctrl >> 10) & 0xF);
        noise_timer += add;
        // The timer loses up to 7 per tick but the smallest reload is 4: from 0 it goes to -7,
        // then -3, then 1.
        if (noise_timer < 0) noise_timer += add;
    }
}

}  // namespace spu_internal
