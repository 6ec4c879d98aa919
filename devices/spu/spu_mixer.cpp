// SPU clock and mixer: renders the frames due up to the current CPU cycle,
// mixing voices, CD audio and reverb, writing the capture buffers, and hands the
// frames to the shadow mixer and the host output FIFO. Also the output FIFO and
// the CD-audio input ring.
#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "devices/spu/spu_internal.h"
#include "devices/spu/spu_runtime_services.h"

static_assert(std::endian::native == std::endian::little, "sound RAM halfwords are written as host halfwords");

namespace spu_internal {

uint64_t s_clock;
uint8_t s_clock_valid;

int16_t cd_ring[kCdRingFrames * 2];
uint32_t cd_read_pos, cd_write_pos, cd_frame_count;
uint64_t cd_push_frames, cd_overflow_frames, cd_underflow_frames;

uint8_t s_shadow_tap_on;
uint32_t s_shadow_tap_frames;
SpuShadowFrameTap s_shadow_tap[kChunkFrames];

namespace {

uint8_t s_catching_up;
SpuOutputGate s_output_suppressed;

int16_t s_block[kChunkFrames * 2];
int16_t s_dry_tap[kChunkFrames * 2];

int16_t s_out[kOutFrames * 2];
uint32_t s_out_head;
uint32_t s_out_count;
uint64_t s_out_drops;

// `watch`: the sound-RAM interrupt can meet the capture buffers in this chunk.
inline void capture_write(uint32_t addr, int16_t value, bool watch) {
    if (watch) irq_check(addr, addr + 1);
    std::memcpy(spu_ram + addr, &value, 2);  // a little-endian halfword, as the host stores it
}

// One frame of the reverb, which runs at half the output rate: the first
// frame of a pair holds its wet input, the second steps the reverb on the
// pair's mean; each frame's output is the reverb's output (the second's, the
// mean of the old and the new).
inline void reverb_frame(int32_t wet_l, int32_t wet_r, bool enabled, int32_t& rv_l, int32_t& rv_r) {
    if (rev_phase == 0) {
        rev_in_hold_l = wet_l;
        rev_in_hold_r = wet_r;
        rev_phase = 1;
        rv_l = rev_out_l;
        rv_r = rev_out_r;
    } else {
        const int32_t in_l = clamp16((wet_l + rev_in_hold_l) >> 1);
        const int32_t in_r = clamp16((wet_r + rev_in_hold_r) >> 1);
        const int32_t old_l = rev_out_l, old_r = rev_out_r;
        reverb_step(in_l, in_r, enabled);
        rev_phase = 0;
        rv_l = (old_l + rev_out_l) >> 1;
        rv_r = (old_r + rev_out_r) >> 1;
    }
}

// The next frame of CD input from the ring at `pos` holding `count` frames
// (silence once it is empty, an underflow counted while input is enabled and
// pushed), mixed at the CD volume into the dry sums and, when the CD feeds
// the reverb, the wet ones.
inline void cd_frame_in(uint32_t& pos, uint32_t& count, uint64_t& underflows, bool pushed, bool enabled,
                        bool to_reverb, int32_t vol_l, int32_t vol_r, int16_t& cdl, int16_t& cdr, int32_t& dry_l,
                        int32_t& dry_r, int32_t& wet_l, int32_t& wet_r) {
    if (count > 0) {
        cdl = cd_ring[pos * 2];
        cdr = cd_ring[pos * 2 + 1];
        pos = pos + 1 == kCdRingFrames ? 0 : pos + 1;
        count -= 1;
    } else if (enabled && pushed) {
        underflows += 1;
    }
    if (enabled) {
        const int32_t l = (cdl * vol_l) >> 15;
        const int32_t r = (cdr * vol_r) >> 15;
        dry_l += l;
        dry_r += r;
        if (to_reverb) {
            wet_l += l;
            wet_r += r;
        }
    }
}

// Per-frame voice sums of a chunk rendered one voice at a time.
int32_t s_sum_dry[2][kChunkFrames], s_sum_wet[2][kChunkFrames];
int16_t s_sum_cap[2][kChunkFrames];
int16_t s_voice_out[kChunkFrames];
uint16_t s_noise_values[kChunkFrames];
uint32_t s_deferred_next;

// Voices may be rendered one voice at a time (all frames of a voice, then the
// next voice) instead of frame by frame when nothing a voice does during the
// chunk depends on another voice or on the rest of the frame: no voice's block
// fetch can raise the sound-RAM interrupt, no shadow taps are recorded, and no
// voice reads sound RAM that the chunk writes (the capture buffers, and the
// reverb work area when reverb writes are on). The block addresses a voice can
// reach in `count` frames are followed through their loop flags to check the
// first and last conditions; two loop ends in a row that go back to the same
// block close the walk, as from there on it repeats. The capture and reverb
// accesses keep their frame order, and so does an interrupt they raise.
bool voices_independent(int count, int nvoices, bool reverb_writes) {
    const uint16_t ctrl = spu_regs[R_CTRL];
    const bool armed = (ctrl & 0x40) && !irq_flag;
    const uint32_t target = spu_regs[R_IRQ_ADDR];
    const uint32_t work_base = reverb_writes ? (uint32_t)spu_regs[R_REVERB_MBASE] * 8 : kRamBytes;
    const int max_fetches = count / 7 + 2;
    for (int n = 0; n < nvoices; ++n) {
        const SpuVoice& v = voices[n];
        if (!v.active || v.bank != 0) continue;
        uint32_t cur = v.cur_addr, rep = v.repeat_addr, landed = UINT32_MAX;
        uint8_t flags = v.flags;
        for (int i = 0; i < max_fetches; ++i) {
            if ((flags & 3) == 3) {
                if (rep == landed) break;
                landed = rep;
            }
            uint32_t addr = (flags & 3) == 3 ? rep & 0x7FFFF : cur & 0x7FFFF;
            if (addr > 0x7FFF0) addr = 0;
            if (addr < 0x1000 || addr + 16 > work_base) return false;
            if (armed) {
                for (uint32_t blk = addr >> 3; blk <= ((addr + 15) >> 3); ++blk)
                    if ((blk & 0xFFFF) == target) return false;
            }
            flags = spu_ram[addr + 1];
            if (flags & 4) rep = addr;
            cur = (addr + 16) & 0x7FFFF;
        }
    }
    return true;
}

// sum[f] += (volume * sample[f]) >> 15 for f < count, eight frames at a time:
// the 16 x 16-bit products are formed exactly from their low and high halves.
void add_scaled(int32_t* sum, const int16_t* sample, int32_t volume, int count) {
    const __m128i vol = _mm_set1_epi16((short)volume);
    int f = 0;
    for (; f + 8 <= count; f += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sample + f));
        const __m128i lo = _mm_mullo_epi16(x, vol), hi = _mm_mulhi_epi16(x, vol);
        const __m128i p0 = _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 15);
        const __m128i p1 = _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 15);
        __m128i* out = reinterpret_cast<__m128i*>(sum + f);
        _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), p0));
        _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), p1));
    }
    for (; f < count; ++f) sum[f] += (volume * sample[f]) >> 15;
}

// Renders the voices of a chunk one voice at a time into the per-frame sums.
void render_voices_by_voice(int count, int nvoices, uint64_t noise_mask, uint64_t reverb_mask) {
    for (int c = 0; c < 2; ++c) {
        std::memset(s_sum_dry[c], 0, sizeof(int32_t) * (size_t)count);
        std::memset(s_sum_wet[c], 0, sizeof(int32_t) * (size_t)count);
        std::memset(s_sum_cap[c], 0, sizeof(int16_t) * (size_t)count);
    }
    bool noise_values = false;
    deferring_events = true;
    deferred_count = 0;
    for (int n = 0; n < nvoices; ++n) {
        const uint16_t* r = voice_regs(n);
        const bool active = voices[n].active != 0;
        const bool noise = active && ((noise_mask >> n) & 1);
        if (noise && !noise_values) {
            // The noise value each frame will see; the generator itself is
            // stepped by the frame loop as usual.
            const uint16_t lfsr = noise_lfsr;
            const int32_t timer = noise_timer;
            for (int f = 0; f < count; ++f) {
                s_noise_values[f] = noise_lfsr;
                noise_tick();
            }
            noise_lfsr = lfsr;
            noise_timer = timer;
            noise_values = true;
        }
        if (active) render_voice_run(n, noise ? s_noise_values : nullptr, count, s_voice_out);
        const bool sweep_l = (r[V_VOL_L] & 0x8000) != 0, sweep_r = (r[V_VOL_R] & 0x8000) != 0;
        if (!active) {
            if (!sweep_l && !sweep_r) continue;
            for (int f = 0; f < count; ++f) {
                if (sweep_l) sweep_env_step(sweep_voice_env[n][0], r[V_VOL_L]);
                if (sweep_r) sweep_env_step(sweep_voice_env[n][1], r[V_VOL_R]);
            }
            continue;
        }
        const bool wet = (reverb_mask >> n) & 1;
        int16_t* cap = n == 1 ? s_sum_cap[0] : (n == 3 ? s_sum_cap[1] : nullptr);
        if (cap) std::memcpy(cap, s_voice_out, sizeof(int16_t) * (size_t)count);
        int32_t vol_l = current_volume(r[V_VOL_L], sweep_voice_env[n][0]);
        int32_t vol_r = current_volume(r[V_VOL_R], sweep_voice_env[n][1]);
        if (!sweep_l && !sweep_r) {
            add_scaled(s_sum_dry[0], s_voice_out, vol_l, count);
            add_scaled(s_sum_dry[1], s_voice_out, vol_r, count);
            if (wet) {
                add_scaled(s_sum_wet[0], s_voice_out, vol_l, count);
                add_scaled(s_sum_wet[1], s_voice_out, vol_r, count);
            }
            continue;
        }
        for (int f = 0; f < count; ++f) {
            if (sweep_l) {
                sweep_env_step(sweep_voice_env[n][0], r[V_VOL_L]);
                vol_l = sweep_voice_env[n][0].level;
            }
            if (sweep_r) {
                sweep_env_step(sweep_voice_env[n][1], r[V_VOL_R]);
                vol_r = sweep_voice_env[n][1].level;
            }
            const int32_t v = s_voice_out[f];
            const int32_t l = (vol_l * v) >> 15;
            const int32_t rr = (vol_r * v) >> 15;
            s_sum_dry[0][f] += l;
            s_sum_dry[1][f] += rr;
            if (wet) {
                s_sum_wet[0][f] += l;
                s_sum_wet[1][f] += rr;
            }
        }
    }
    deferring_events = false;
    // Block-end events in the order frame-by-frame rendering logs them: by
    // frame, then by voice (voices were rendered in ascending order); each
    // frame's are logged where its voices are mixed (log_deferred_events).
    std::stable_sort(deferred_events, deferred_events + deferred_count,
                     [](const DeferredEvent& a, const DeferredEvent& b) { return a.frame < b.frame; });
    s_deferred_next = 0;
}

// Logs the held block-end events of frames up to and including `frame`.
[[gnu::noinline]] void log_deferred_events_from(uint32_t frame) {
    while (s_deferred_next < deferred_count && deferred_events[s_deferred_next].frame <= frame) {
        const DeferredEvent& e = deferred_events[s_deferred_next++];
        event_append(e.kind, e.voice, e.addr);
    }
}
inline void log_deferred_events(uint32_t frame) {
    if (s_deferred_next < deferred_count && deferred_events[s_deferred_next].frame <= frame)
        log_deferred_events_from(frame);
}

// `count` frames' steps of the noise generator: the timer falls by the same
// amount each frame, so the frames up to its next step are one division.
void noise_ticks(int count) {
    const uint16_t ctrl = spu_regs[R_CTRL];
    const int32_t fall = ((ctrl >> 8) & 3) + 4;
    int remaining = count;
    while (remaining > 0) {
        if (noise_timer < 0) {
            noise_tick();
            remaining -= 1;
            continue;
        }
        const int32_t frames = noise_timer / fall + 1;  // the first frame that takes it below 0
        if (frames > remaining) {
            noise_timer -= remaining * fall;
            return;
        }
        noise_timer -= frames * fall - fall;  // the frames before it
        noise_tick();
        remaining -= frames;
    }
}

// The mix of a chunk taken in passes (see render_chunk), each over all its
// frames: the voice-only dry tap; the CD input; the capture buffers; the noise
// steps; the reverb; the output. The voice sums of s_sum_dry and s_sum_wet
// become the frame sums in place.
int16_t s_pass_main[2][kChunkFrames];
int16_t s_pass_cd[2][kChunkFrames];
int32_t s_pass_rv[2][kChunkFrames];

// Eight frames of two 32-bit channels as interleaved 16-bit frames, each value
// clamped to 16 bits (the saturating pack is clamp16).
inline void store_clamped_pairs(int16_t* dst, const int32_t* l, const int32_t* r) {
    const __m128i l16 = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(l)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + 4)));
    const __m128i r16 = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 4)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi16(l16, r16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi16(l16, r16));
}

// A capture buffer at `buffer` written with one value per frame from the ring
// position `cap0` on: values[f] for the first `valid` frames, then zeros.
// Nothing reads the buffers within a chunk mixed in passes, so only the last
// 512 frames' writes are made. The position is even, as every frame moves it
// by one halfword.
void capture_fill(uint32_t buffer, const int16_t* values, int valid, int count, uint32_t cap0) {
    const int first = count > 512 ? count - 512 : 0;
    uint32_t at = (cap0 + 2 * (uint32_t)first) & 0x3FF;
    int f = first;
    while (f < count) {
        const int end = f < valid ? valid : count;
        const int n = std::min(end - f, (int)((0x400 - at) / 2));
        if (f < valid)
            std::memcpy(spu_ram + buffer + at, values + f, (size_t)n * 2);
        else
            std::memset(spu_ram + buffer + at, 0, (size_t)n * 2);
        f += n;
        at = (at + 2 * (uint32_t)n) & 0x3FF;
    }
}

// The reverb of a chunk whose steps only move the position (see reverb_step):
// after the first step the output is 0, so only the frames up to it go through
// reverb_frame; the rest hold their wet input and count the steps.
void idle_reverb_frames(int count, const int32_t* wet_l, const int32_t* wet_r, int32_t* rv_l, int32_t* rv_r) {
    int f = 0;
    bool stepped = false;
    for (; f < count && !stepped; ++f) {
        stepped = rev_phase != 0;
        reverb_frame(wet_l[f], wet_r[f], false, rv_l[f], rv_r[f]);
    }
    if (f == count) return;
    std::memset(rv_l + f, 0, sizeof(int32_t) * (size_t)(count - f));
    std::memset(rv_r + f, 0, sizeof(int32_t) * (size_t)(count - f));
    // rev_phase is 0 here: frames f, f + 2, ... hold, frames f + 1, f + 3, ... step.
    const int rest = count - f;
    const int steps = rest / 2;
    const int last_hold = (rest & 1) ? count - 1 : count - 2;
    rev_in_hold_l = wet_l[last_hold];
    rev_in_hold_r = wet_r[last_hold];
    rev_phase = (uint8_t)(rest & 1);
    // The position climbs by 2 and wraps to the base past the end of sound
    // RAM: after one step it lies in [base, 0x7FFFE], which it then cycles.
    const uint32_t base = (uint32_t)spu_regs[R_REVERB_MBASE] * 8;
    uint32_t cur = rev_cur;
    if (steps > 0) {
        const uint32_t next = (cur + 2) & 0x7FFFE;
        cur = next < base ? base : next;
        const uint32_t cycle = (0x80000 - base) / 2;
        cur = base + 2 * (((cur - base) / 2 + (uint32_t)(steps - 1)) % cycle);
    }
    rev_cur = cur;
    rev_out_l = rev_out_r = 0;
}

int32_t render_chunk_in_passes(int16_t* out, int count, bool by_voice, bool cd_enabled, bool cd_to_reverb,
                               int32_t cd_vol_l, int32_t cd_vol_r, bool reverb_enabled, bool reverb_idle) {
    int32_t* const dry_l = s_sum_dry[0];
    int32_t* const dry_r = s_sum_dry[1];
    int32_t* const wet_l = s_sum_wet[0];
    int32_t* const wet_r = s_sum_wet[1];
    if (!by_voice) {
        for (int c = 0; c < 2; ++c) {
            std::memset(s_sum_dry[c], 0, sizeof(int32_t) * (size_t)count);
            std::memset(s_sum_wet[c], 0, sizeof(int32_t) * (size_t)count);
        }
    }

    // The dry tap: the voices alone.
    int f = 0;
    for (; f + 8 <= count; f += 8) store_clamped_pairs(&s_dry_tap[f * 2], dry_l + f, dry_r + f);
    for (; f < count; ++f) {
        s_dry_tap[f * 2] = clamp16(dry_l[f]);
        s_dry_tap[f * 2 + 1] = clamp16(dry_r[f]);
    }

    // CD input: the ring's frames while it holds any, then silence (an
    // underflow per frame while input is enabled and pushed).
    const int from_ring = (int)std::min<uint32_t>(cd_frame_count, (uint32_t)count);
    for (int i = 0; i < from_ring;) {
        const int n = (int)std::min<uint32_t>((uint32_t)(from_ring - i), kCdRingFrames - cd_read_pos);
        const int16_t* src = &cd_ring[cd_read_pos * 2];
        for (int k = 0; k < n; ++k) {
            s_pass_cd[0][i + k] = src[k * 2];
            s_pass_cd[1][i + k] = src[k * 2 + 1];
        }
        i += n;
        cd_read_pos = cd_read_pos + (uint32_t)n == kCdRingFrames ? 0 : cd_read_pos + (uint32_t)n;
    }
    cd_frame_count -= (uint32_t)from_ring;
    if (cd_enabled && cd_push_frames != 0) cd_underflow_frames += (uint64_t)(count - from_ring);
    if (cd_enabled) {
        add_scaled(dry_l, s_pass_cd[0], cd_vol_l, from_ring);
        add_scaled(dry_r, s_pass_cd[1], cd_vol_r, from_ring);
        if (cd_to_reverb) {
            add_scaled(wet_l, s_pass_cd[0], cd_vol_l, from_ring);
            add_scaled(wet_r, s_pass_cd[1], cd_vol_r, from_ring);
        }
    }

    const uint32_t cap0 = capture_pos;
    capture_fill(0x000, s_pass_cd[0], from_ring, count, cap0);
    capture_fill(0x400, s_pass_cd[1], from_ring, count, cap0);
    capture_fill(0x800, s_sum_cap[0], by_voice ? count : 0, count, cap0);
    capture_fill(0xC00, s_sum_cap[1], by_voice ? count : 0, count, cap0);
    capture_pos = (cap0 + 2 * (uint32_t)count) & 0x3FF;

    noise_ticks(count);

    // The reverb, frame by frame; the voices' held block-end events of a frame
    // come before an interrupt its reverb step raises. An idle reverb raises none.
    int32_t* const rv_l = s_pass_rv[0];
    int32_t* const rv_r = s_pass_rv[1];
    if (reverb_idle) {
        idle_reverb_frames(count, wet_l, wet_r, rv_l, rv_r);
    } else {
        for (int i = 0; i < count; ++i) {
            if (by_voice) log_deferred_events((uint32_t)i);
            reverb_frame(wet_l[i], wet_r[i], reverb_enabled, rv_l[i], rv_r[i]);
        }
    }

    // Main volumes, per frame while one sweeps, else held for the chunk.
    const bool main_sweep = ((spu_regs[R_MAIN_L] | spu_regs[R_MAIN_R]) & 0x8000) != 0;
    if (main_sweep) {
        for (int i = 0; i < count; ++i) {
            s_pass_main[0][i] = current_volume(spu_regs[R_MAIN_L], sweep_main_env[0]);
            s_pass_main[1][i] = current_volume(spu_regs[R_MAIN_R], sweep_main_env[1]);
            if (spu_regs[R_MAIN_L] & 0x8000) sweep_env_step(sweep_main_env[0], spu_regs[R_MAIN_L]);
            if (spu_regs[R_MAIN_R] & 0x8000) sweep_env_step(sweep_main_env[1], spu_regs[R_MAIN_R]);
        }
    }
    const int16_t main_l = current_volume(spu_regs[R_MAIN_L], sweep_main_env[0]);
    const int16_t main_r = current_volume(spu_regs[R_MAIN_R], sweep_main_env[1]);

    // The output: clamp16(dry + reverb) times the main volume, >> 15, at most
    // 0x7FFF (the product is at least -32767, so the saturating pack is exact);
    // the chunk's peak magnitude and its frames with a non-zero side.
    const __m128i vml = _mm_set1_epi16(main_l), vmr = _mm_set1_epi16(main_r);
    __m128i top = _mm_setzero_si128(), silent = _mm_setzero_si128();
    f = 0;
    for (; f + 8 <= count; f += 8) {
        const auto sum16 = [f](const int32_t* a, const int32_t* b) {
            const __m128i lo = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + f)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + f)));
            const __m128i hi = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + f + 4)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + f + 4)));
            return _mm_packs_epi32(lo, hi);
        };
        const auto scale = [](__m128i x, __m128i vol) {
            const __m128i lo = _mm_mullo_epi16(x, vol), hi = _mm_mulhi_epi16(x, vol);
            return _mm_packs_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 15),
                                   _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 15));
        };
        const __m128i ml = main_sweep ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s_pass_main[0][f])) : vml;
        const __m128i mr = main_sweep ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s_pass_main[1][f])) : vmr;
        const __m128i l = scale(sum16(dry_l, rv_l), ml);
        const __m128i r = scale(sum16(dry_r, rv_r), mr);
        const __m128i lo = _mm_unpacklo_epi16(l, r), hi = _mm_unpackhi_epi16(l, r);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[f * 2]), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[f * 2 + 8]), hi);
        top = _mm_max_epi16(top, _mm_max_epi16(_mm_max_epi16(l, _mm_sub_epi16(_mm_setzero_si128(), l)),
                                               _mm_max_epi16(r, _mm_sub_epi16(_mm_setzero_si128(), r))));
        // A silent frame is a zero 32-bit lane; the compare's -1 counts it.
        silent = _mm_sub_epi32(silent, _mm_cmpeq_epi32(lo, _mm_setzero_si128()));
        silent = _mm_sub_epi32(silent, _mm_cmpeq_epi32(hi, _mm_setzero_si128()));
    }
    alignas(16) int16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), top);
    int32_t chunk_peak = 0;
    for (const int16_t lane : lanes) chunk_peak = std::max<int32_t>(chunk_peak, lane);
    alignas(16) uint32_t silent_lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(silent_lanes), silent);
    uint64_t nonzero = (uint64_t)f - silent_lanes[0] - silent_lanes[1] - silent_lanes[2] - silent_lanes[3];
    for (; f < count; ++f) {
        int32_t out_l = (clamp16(dry_l[f] + rv_l[f]) * (main_sweep ? s_pass_main[0][f] : main_l)) >> 15;
        int32_t out_r = (clamp16(dry_r[f] + rv_r[f]) * (main_sweep ? s_pass_main[1][f] : main_r)) >> 15;
        if (out_l > 0x7FFF) out_l = 0x7FFF;
        if (out_r > 0x7FFF) out_r = 0x7FFF;
        out[f * 2] = (int16_t)out_l;
        out[f * 2 + 1] = (int16_t)out_r;
        const int32_t al = out_l < 0 ? -out_l : out_l;
        const int32_t ar = out_r < 0 ? -out_r : out_r;
        const int32_t m = al > ar ? al : ar;
        if (m != 0) nonzero += 1;
        if (m > chunk_peak) chunk_peak = m;
    }
    nonzero_frames += nonzero;
    return chunk_peak;
}

// Renders `count` frames into `out` (interleaved stereo). Returns the chunk peak.
int32_t render_chunk(int16_t* out, int count) {
    const uint16_t ctrl = spu_regs[R_CTRL];
    const bool enabled = (ctrl & 0x8000) != 0;
    const int nvoices = private_enabled ? kAllVoices : kConsoleVoices;

    uint64_t reverb_mask = (uint64_t)spu_regs[R_EON_LO] | ((uint64_t)spu_regs[R_EON_HI] << 16);
    uint64_t noise_mask = (uint64_t)spu_regs[R_NON_LO] | ((uint64_t)spu_regs[R_NON_HI] << 16);
    reverb_mask &= 0xFFFFFF;
    noise_mask &= 0xFFFFFF;
    for (int s = 0; s < kConsoleVoices; ++s) {
        if (private_modes[s] & 1) noise_mask |= 1ull << (kConsoleVoices + s);
        if (private_modes[s] & 2) reverb_mask |= 1ull << (kConsoleVoices + s);
    }

    bool voices_present = false;
    if (enabled) {
        for (int n = 0; n < nvoices; ++n) {
            if (voices[n].active) {
                voices_present = true;
                break;
            }
        }
    }
    const int32_t cd_vol_l = (int16_t)spu_regs[R_CD_L];
    const int32_t cd_vol_r = (int16_t)spu_regs[R_CD_R];
    const bool cd_enabled = (ctrl & 1) != 0;
    const bool cd_to_reverb = (ctrl & 4) != 0;
    const bool reverb_enabled = (ctrl & 0x80) != 0;
    // The capture buffers are blocks 0 to 0x1FF. The control register does not
    // change within a chunk and the interrupt flag only gets set, so a watch
    // that cannot fire at the start cannot fire later in the chunk.
    const bool capture_watch = (ctrl & 0x40) && !irq_flag && spu_regs[R_IRQ_ADDR] < 0x200;

    s_shadow_tap_on = (uint8_t)(spu_shadow_enabled() ? 1 : 0);
    s_shadow_tap_frames = 0;
    if (s_shadow_tap_on) std::memset(s_shadow_tap, 0, sizeof(SpuShadowFrameTap) * (size_t)count);

    const bool by_voice = enabled && voices_present && !s_shadow_tap_on &&
                          voices_independent(count, nvoices, reverb_enabled);
    if (by_voice) render_voices_by_voice(count, nvoices, noise_mask, reverb_mask);

    // The chunk can be mixed in passes over all its frames when the frame order
    // across the parts of a frame cannot show: the voices are rendered already
    // (or none plays), no shadow taps, the capture writes cannot raise the
    // interrupt, and the reverb touches no capture buffer (its work area lies
    // above them, or its steps only move the position). Its only interrupts and
    // events then come from the reverb, in frame order, after the voices' own.
    // A chunk of fewer than eight frames is mixed frame by frame: the passes'
    // eight-frame steps would not run for it.
    const bool long_chunk = count >= 8;
    const bool reverb_idle = !reverb_enabled && !((ctrl & 0x40) && !irq_flag) && spu_regs[R_OUT_VOL_L] == 0 &&
                             spu_regs[R_OUT_VOL_R] == 0;
    if (long_chunk && enabled && !s_shadow_tap_on && !capture_watch && (by_voice || !voices_present) &&
        ((uint32_t)spu_regs[R_REVERB_MBASE] * 8 >= 0x1000 || reverb_idle)) {
        const int32_t chunk_peak = render_chunk_in_passes(out, count, by_voice, cd_enabled, cd_to_reverb, cd_vol_l,
                                                          cd_vol_r, reverb_enabled, reverb_idle);
        if (by_voice) {
            log_deferred_events(UINT32_MAX);
            deferred_count = 0;
        }
        audio_trace_pcm(3, s_dry_tap, count);
        return chunk_peak;
    }

    int32_t chunk_peak = 0;
    for (int f = 0; f < count; ++f) {
        int16_t* frame = &out[f * 2];
        int16_t* dry_tap = &s_dry_tap[f * 2];
        SpuShadowFrameTap* ftap = s_shadow_tap_on ? &s_shadow_tap[f] : nullptr;
        if (ftap) s_shadow_tap_frames = (uint32_t)(f + 1);
        if (!enabled) {
            frame[0] = frame[1] = 0;
            dry_tap[0] = dry_tap[1] = 0;
            continue;
        }

        const int32_t main_l = current_volume(spu_regs[R_MAIN_L], sweep_main_env[0]);
        const int32_t main_r = current_volume(spu_regs[R_MAIN_R], sweep_main_env[1]);
        if (spu_regs[R_MAIN_L] & 0x8000) sweep_env_step(sweep_main_env[0], spu_regs[R_MAIN_L]);
        if (spu_regs[R_MAIN_R] & 0x8000) sweep_env_step(sweep_main_env[1], spu_regs[R_MAIN_R]);

        int32_t dry_l = 0, dry_r = 0, wet_l = 0, wet_r = 0;
        int16_t cap_v1 = 0, cap_v3 = 0;
        if (by_voice) {
            log_deferred_events((uint32_t)f);
            dry_l = s_sum_dry[0][f];
            dry_r = s_sum_dry[1][f];
            wet_l = s_sum_wet[0][f];
            wet_r = s_sum_wet[1][f];
            cap_v1 = s_sum_cap[0][f];
            cap_v3 = s_sum_cap[1][f];
        } else if (voices_present) {
            // A voice's sweeps step before its volumes are read; each voice's
            // volumes depend on its own sweeps only.
            for (int n = 0; n < nvoices; ++n) {
                const uint16_t* r = voice_regs(n);
                if (r[V_VOL_L] & 0x8000) sweep_env_step(sweep_voice_env[n][0], r[V_VOL_L]);
                if (r[V_VOL_R] & 0x8000) sweep_env_step(sweep_voice_env[n][1], r[V_VOL_R]);
                const int32_t vol_l = current_volume(r[V_VOL_L], sweep_voice_env[n][0]);
                const int32_t vol_r = current_volume(r[V_VOL_R], sweep_voice_env[n][1]);
                SpuShadowVoiceTap* vtap = nullptr;
                if (ftap) {
                    vtap = &ftap->voice[n];
                    vtap->vol_l_half = (int16_t)(vol_l >> 1);
                    vtap->vol_r_half = (int16_t)(vol_r >> 1);
                }
                if (!voices[n].active) continue;
                const int32_t v = render_voice(n, (noise_mask >> n) & 1, vtap);
                if (n == 1) cap_v1 = (int16_t)v;
                if (n == 3) cap_v3 = (int16_t)v;
                if (v == 0) continue;
                const int32_t l = (vol_l * v) >> 15;
                const int32_t rr = (vol_r * v) >> 15;
                dry_l += l;
                dry_r += rr;
                if ((reverb_mask >> n) & 1) {
                    wet_l += l;
                    wet_r += rr;
                }
            }
        }
        dry_tap[0] = clamp16(dry_l);
        dry_tap[1] = clamp16(dry_r);

        int16_t cdl = 0, cdr = 0;
        cd_frame_in(cd_read_pos, cd_frame_count, cd_underflow_frames, cd_push_frames != 0, cd_enabled, cd_to_reverb,
                    cd_vol_l, cd_vol_r, cdl, cdr, dry_l, dry_r, wet_l, wet_r);

        capture_write(capture_pos, cdl, capture_watch);
        capture_write(0x400 + capture_pos, cdr, capture_watch);
        capture_write(0x800 + capture_pos, cap_v1, capture_watch);
        capture_write(0xC00 + capture_pos, cap_v3, capture_watch);
        capture_pos = (capture_pos + 2) & 0x3FF;

        noise_tick();

        int32_t rv_l, rv_r;
        reverb_frame(wet_l, wet_r, reverb_enabled, rv_l, rv_r);

        int32_t out_l = (clamp16(dry_l + rv_l) * main_l) >> 15;
        int32_t out_r = (clamp16(dry_r + rv_r) * main_r) >> 15;
        if (out_l > 0x7FFF) out_l = 0x7FFF;
        if (out_r > 0x7FFF) out_r = 0x7FFF;
        frame[0] = (int16_t)out_l;
        frame[1] = (int16_t)out_r;

        const int32_t al = out_l < 0 ? -out_l : out_l;
        const int32_t ar = out_r < 0 ? -out_r : out_r;
        const int32_t m = al > ar ? al : ar;
        if (m != 0) nonzero_frames += 1;
        if (m > chunk_peak) chunk_peak = m;
        if (ftap) {
            ftap->main_l_half = (int16_t)(main_l >> 1);
            ftap->main_r_half = (int16_t)(main_r >> 1);
            ftap->enabled = 1;
        }
    }
    if (by_voice) {
        log_deferred_events(UINT32_MAX);
        deferred_count = 0;
    }
    audio_trace_pcm(3, s_dry_tap, count);
    return chunk_peak;
}

// Frames into the output FIFO, as many pushes of push_frame would: the
// frames that do not fit drop the oldest ones.
void push_frames(const int16_t* frames, uint32_t n) {
    if (n > kOutFrames) {
        push_frames(frames, n - kOutFrames);
        frames += (size_t)(n - kOutFrames) * 2;
        n = kOutFrames;
    }
    if (s_out_count + n > kOutFrames) {
        const uint32_t drop = s_out_count + n - kOutFrames;
        s_out_head = (s_out_head + drop) & (kOutFrames - 1);
        s_out_drops += drop;
        s_out_count -= drop;
    }
    const uint32_t at = (s_out_head + s_out_count) & (kOutFrames - 1);
    const uint32_t first = std::min(n, kOutFrames - at);
    std::memcpy(&s_out[at * 2], frames, (size_t)first * 4);
    std::memcpy(&s_out[0], frames + (size_t)first * 2, (size_t)(n - first) * 4);
    s_out_count += n;
}

// One frame into the output FIFO; a full FIFO drops its oldest frame.
inline void push_frame(int16_t left, int16_t right) {
    if (s_out_count == kOutFrames) {
        s_out_head = (s_out_head + 1) & (kOutFrames - 1);
        s_out_drops += 1;
        s_out_count = kOutFrames - 1;
    }
    const uint32_t at = (s_out_head + s_out_count) & (kOutFrames - 1);
    s_out[at * 2] = left;
    s_out[at * 2 + 1] = right;
    s_out_count += 1;
}

}  // namespace

void output_push(int16_t left, int16_t right) { push_frame(left, right); }

}  // namespace spu_internal

using namespace spu_internal;

int spu_catch_up() {
    const uint64_t now = psx_get_cycle_count();
    if (!s_clock_valid) {
        s_clock = now;
        s_clock_valid = 1;
    } else if (now < s_clock) {
        s_clock = now;
        return 0;
    }
    const uint64_t delta = now - s_clock;
    if (delta < kCyclesPerFrame || s_catching_up) return 0;
    s_catching_up = 1;
    uint64_t frames = delta / kCyclesPerFrame;
    s_clock += frames * kCyclesPerFrame;
    const bool queue = !(s_output_suppressed && s_output_suppressed() != 0);
    while (frames > 0) {
        const int n = (int)std::min<uint64_t>(frames, kChunkFrames);
        last_peak = render_chunk(s_block, n);
        render_frames += (uint64_t)n;
        if (last_peak > peak) peak = last_peak;
        spu_shadow_process(s_block, n);
        audio_trace_pcm(0, s_block, n);
        if (queue) {
            push_frames(s_block, (uint32_t)n);
        }
        frames -= (uint64_t)n;
    }
    s_catching_up = 0;
    return 1;
}

uint32_t spu_output_available() {
    return s_out_count;
}

uint32_t spu_output_pop(int16_t* destination, uint32_t count) {
    if (!destination || count == 0 || s_out_count == 0) return 0;
    const uint32_t n = std::min(count, s_out_count);
    const uint32_t first = std::min(n, kOutFrames - s_out_head);
    std::memcpy(destination, &s_out[s_out_head * 2], (size_t)first * 4);
    std::memcpy(destination + (size_t)first * 2, &s_out[0], (size_t)(n - first) * 4);
    s_out_head = (s_out_head + n) & (kOutFrames - 1);
    s_out_count -= n;
    return n;
}

void spu_output_drop(uint32_t count) {
    const uint32_t n = std::min(count, s_out_count);
    s_out_head = (s_out_head + n) & (kOutFrames - 1);
    s_out_count -= n;
}

void spu_output_flush() {
    s_out_head = 0;
    s_out_count = 0;
}

uint64_t spu_output_overflow_drops() {
    return s_out_drops;
}

void spu_set_output_gate(SpuOutputGate callback) {
    s_output_suppressed = callback;
}

void spu_cd_audio_push(const int16_t* frames, int count) {
    spu_catch_up();
    if (!frames || count <= 0) return;
    uint32_t n = (uint32_t)count;
    const int16_t* src = frames;
    if (n > kCdRingFrames) {
        const uint32_t skip = n - kCdRingFrames;
        src += (size_t)skip * 2;
        cd_overflow_frames += skip;
        n = kCdRingFrames;
    }
    if (cd_frame_count + n > kCdRingFrames) {
        const uint32_t e = cd_frame_count + n - kCdRingFrames;
        cd_read_pos = (cd_read_pos + e) % kCdRingFrames;
        cd_frame_count -= e;
        cd_overflow_frames += e;
    }
    uint32_t done = 0;
    while (done < n) {
        const uint32_t room = std::min(n - done, kCdRingFrames - cd_write_pos);
        std::memcpy(&cd_ring[cd_write_pos * 2], src + (size_t)done * 2, (size_t)room * 4);
        cd_write_pos = (cd_write_pos + room) % kCdRingFrames;
        done += room;
    }
    cd_frame_count += n;
    cd_push_frames += n;
    audio_trace_pcm(1, src, (int)n);
    audio_trace_event(7, (uint32_t)psx_get_cycle_count(), cd_frame_count);
}

void spu_cd_audio_reset() {
    cd_read_pos = cd_write_pos = cd_frame_count = 0;
    cd_push_frames = cd_overflow_frames = cd_underflow_frames = 0;
}

uint32_t spu_cd_snapshot_bytes() {
    return 4 + 4 * cd_frame_count;
}

void spu_cd_snapshot_write(uint8_t* destination) {
    if (!destination) return;
    const uint32_t count = cd_frame_count;
    destination[0] = (uint8_t)count;
    destination[1] = (uint8_t)(count >> 8);
    destination[2] = (uint8_t)(count >> 16);
    destination[3] = (uint8_t)(count >> 24);
    uint8_t* p = destination + 4;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = (cd_read_pos + i) % kCdRingFrames;
        const uint16_t l = (uint16_t)cd_ring[at * 2];
        const uint16_t r = (uint16_t)cd_ring[at * 2 + 1];
        p[0] = (uint8_t)l;
        p[1] = (uint8_t)(l >> 8);
        p[2] = (uint8_t)r;
        p[3] = (uint8_t)(r >> 8);
        p += 4;
    }
}

int spu_cd_snapshot_validate(const uint8_t* source, size_t size) {
    if (!source || size < 4) return 0;
    const uint32_t count = (uint32_t)source[0] | ((uint32_t)source[1] << 8) |
                           ((uint32_t)source[2] << 16) | ((uint32_t)source[3] << 24);
    return count <= kCdRingFrames && size == 4 + 4 * (size_t)count ? 1 : 0;
}

int spu_cd_snapshot_read(const uint8_t* source, size_t size) {
    if (!spu_cd_snapshot_validate(source, size)) return 0;
    const uint32_t count = (uint32_t)source[0] | ((uint32_t)source[1] << 8) |
                           ((uint32_t)source[2] << 16) | ((uint32_t)source[3] << 24);
    const uint8_t* p = source + 4;
    for (uint32_t i = 0; i < count; ++i) {
        cd_ring[i * 2] = (int16_t)(uint16_t)(p[0] | (p[1] << 8));
        cd_ring[i * 2 + 1] = (int16_t)(uint16_t)(p[2] | (p[3] << 8));
        p += 4;
    }
    cd_read_pos = 0;
    cd_frame_count = count;
    cd_write_pos = count == kCdRingFrames ? 0 : count;
    return 1;
}
