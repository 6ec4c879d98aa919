// The audio trace's feeders: the four PCM taps' level statistics, the ring of audio
// events and the counters derived from them (their state is in audio_state.cpp; the
// debug library resets and reads it, debug/commands/audio_trace.cpp).
#include "trace/rings.h"

void audio_trace_pcm(int tap, const int16_t* frames, int count) {
    if (!frames || tap < 0 || tap > 3 || count <= 0) return;
    AudioTap& t = s_audio_taps[tap];
    uint64_t nonzero = 0, audible = 0;
    int32_t peak = t.peak.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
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
