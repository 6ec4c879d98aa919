// The audio trace's feeders: the four PCM taps' level statistics, the ring of audio
// events and the counters derived from them (their state is in audio_state.cpp; the
// debug library resets and reads it, debug/commands/audio_trace.cpp).
#include <emmintrin.h>

#include "trace/rings.h"

namespace {

// The per-frame magnitude max(|l|, |r|) (-32768 counts as 32768) of eight frames
// as 16-bit lanes biased by 0x8000, so that signed compares order the magnitudes.
inline __m128i biased_magnitudes(const int16_t* frames) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    __m128i half[2];
    for (int k = 0; k < 2; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames + 8 * k));
        const __m128i sign = _mm_srai_epi16(x, 15);
        const __m128i m = _mm_xor_si128(_mm_sub_epi16(_mm_xor_si128(x, sign), sign), bias);
        // The high half of each frame's lane becomes max(left, right).
        half[k] = _mm_srai_epi32(_mm_max_epi16(m, _mm_slli_epi32(m, 16)), 16);
    }
    return _mm_packs_epi32(half[0], half[1]);
}

// The sum of the eight 16-bit lanes (each at most 0x7FFF).
inline uint64_t lane_sum(__m128i v) {
    const __m128i s = _mm_madd_epi16(v, _mm_set1_epi16(1));
    const __m128i t = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(t, _mm_shuffle_epi32(t, _MM_SHUFFLE(2, 3, 0, 1)))));
}

}  // namespace

void audio_trace_pcm(int tap, const int16_t* frames, int count) {
    if (!frames || tap < 0 || tap > 3 || count <= 0) return;
    AudioTap& t = s_audio_taps[tap];
    uint64_t nonzero = 0, audible = 0;
    int32_t peak = t.peak.load(std::memory_order_relaxed);
    // Eight frames at a time: the lanes count the silent and the audible frames
    // (a compare's mask is -1), emptied before a lane could pass 0x7FFF.
    const __m128i silent = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i threshold = _mm_set1_epi16(static_cast<short>(256 ^ 0x8000));
    __m128i top = silent;
    int i = 0;
    while (i + 8 <= count) {
        __m128i zeros = _mm_setzero_si128(), loud = _mm_setzero_si128();
        const int end = count - i > 8 * 0x4000 ? i + 8 * 0x4000 : count;
        int frames_done = 0;
        for (; i + 8 <= end; i += 8, frames_done += 8) {
            const __m128i m = biased_magnitudes(frames + 2 * i);
            zeros = _mm_sub_epi16(zeros, _mm_cmpeq_epi16(m, silent));
            loud = _mm_sub_epi16(loud, _mm_cmpgt_epi16(m, threshold));
            top = _mm_max_epi16(top, m);
        }
        nonzero += static_cast<uint64_t>(frames_done) - lane_sum(zeros);
        audible += lane_sum(loud);
    }
    alignas(16) int16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), top);
    for (const int16_t lane : lanes) {
        const int32_t m = static_cast<uint16_t>(lane) ^ 0x8000;
        if (m > peak) peak = m;
    }
    for (; i < count; ++i) {
        // The larger magnitude of the two channels; -32768 counts as 32768.
        const int32_t l = frames[2 * i], r = frames[2 * i + 1];
        const int32_t ml = l < 0 ? -l : l, mr = r < 0 ? -r : r;
        const int32_t m = ml > mr ? ml : mr;
        if (m) ++nonzero;
        if (m > 256) ++audible;
        if (m > peak) peak = m;
    }
    t.nonzero.store(t.nonzero.load(std::memory_order_relaxed) + nonzero, std::memory_order_relaxed);
    t.audible.store(t.audible.load(std::memory_order_relaxed) + audible, std::memory_order_relaxed);
    t.peak.store(peak, std::memory_order_relaxed);
    t.frames.store(t.frames.load(std::memory_order_relaxed) + static_cast<uint64_t>(count), std::memory_order_relaxed);
}

void audio_trace_event(int kind, uint32_t a, uint32_t b) {
    AudioTraceEvent& e = s_audio_events[s_audio_event_head % kAudioEventCapacity];
    e.seq = s_audio_event_head;
    e.smp = s_audio_taps[0].frames.load(std::memory_order_relaxed);
    e.frame = s_audio_noted_frame;
    e.kind = static_cast<uint16_t>(kind);
    e.reserved = 0;
    e.a = a;
    e.b = b;
    ++s_audio_event_head;
    AudioCounters& c = s_audio_counters;
    switch (kind) {
    case 2:
        ++c.pump_calls;
        if (b > c.queue_hiwater) c.queue_hiwater = b;
        if (b < c.queue_lowater) c.queue_lowater = b;
        break;
    case 3: ++c.pump_skips; break;
    case 4: ++c.underruns; break;
    case 5: ++c.mute_events; break;
    case 6: ++c.unmute_events; break;
    default: break;
    }
}
