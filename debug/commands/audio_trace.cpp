// The read half of the audio trace (its records are fed on the trace floor,
// trace/audio_trace.cpp): the reset, the tap rates, the statistics, the WAV dump and
// the commands audio_stats, audio_wav and audio_events.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/commands/audio_services.h"
#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "trace/debug_host_view.h"
#include "devices/spu/spu.h"

namespace {

std::atomic<uint32_t> s_tap_rate[4] = {44100, 44100, 44100, 44100};

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

const char* event_name(uint16_t kind) {
    static const char* const names[] = {"?",       "REG",     "RENDER", "SKIP",    "UNDERRUN",  "MUTE",
                                        "UNMUTE", "CD_PUSH", "DMA",    "XA_ZERO", "SINK_DROP"};
    return kind <= 10 ? names[kind] : "?";
}

}  // namespace

void audio_trace_init() {
    for (AudioTap& t : s_audio_taps) {
        t.frames.store(0, std::memory_order_relaxed);
        t.nonzero.store(0, std::memory_order_relaxed);
        t.audible.store(0, std::memory_order_relaxed);
        t.peak.store(0, std::memory_order_relaxed);
    }
    s_audio_event_head = 0;
    s_audio_noted_frame = 0;
    s_audio_counters = AudioCounters{0, 0, 0, 0, 0, 0, 0xFFFFFFFFu};
}

void audio_trace_set_tap_rate(int tap, int rate) {
    if (tap < 0 || tap > 3 || rate <= 0) return;
    s_tap_rate[tap].store(static_cast<uint32_t>(rate), std::memory_order_relaxed);
}

uint32_t audio_trace_tap_rate(int tap) {
    return tap >= 0 && tap <= 3 ? s_tap_rate[tap].load(std::memory_order_relaxed) : 44100u;
}

void audio_trace_note_frame(uint64_t frame) { s_audio_noted_frame = static_cast<uint32_t>(frame); }

void audio_trace_get_stats(AudioTraceStats* out) {
    if (!out) return;
    *out = AudioTraceStats{};
    for (int i = 0; i < 4; ++i) {
        out->frames[i] = s_audio_taps[i].frames.load(std::memory_order_relaxed);
        out->nonzero[i] = s_audio_taps[i].nonzero.load(std::memory_order_relaxed);
        out->audible[i] = s_audio_taps[i].audible.load(std::memory_order_relaxed);
        out->peak[i] = s_audio_taps[i].peak.load(std::memory_order_relaxed);
    }
    const AudioCounters& c = s_audio_counters;
    out->pump_calls = c.pump_calls;
    out->pump_skips = c.pump_skips;
    out->underruns = c.underruns;
    out->queue_high_water = c.queue_hiwater;
    out->queue_low_water = c.queue_lowater == 0xFFFFFFFFu ? 0 : c.queue_lowater;
    out->mute_events = c.mute_events;
    out->unmute_events = c.unmute_events;
    out->events_total = s_audio_event_head;
}

uint64_t audio_trace_tap_total(int tap) {
    return tap >= 0 && tap <= 3 ? s_audio_taps[tap].frames.load(std::memory_order_relaxed) : 0;
}
uint64_t audio_trace_events_total() { return s_audio_event_head; }

uint32_t audio_trace_events_get(AudioTraceEvent* out, uint64_t count) {
    if (!out || count == 0) return 0;
    uint64_t n = count < s_audio_event_head ? count : s_audio_event_head;
    if (n > kAudioEventCapacity) n = kAudioEventCapacity;
    for (uint64_t i = 0; i < n; ++i) out[i] = s_audio_events[(s_audio_event_head - n + i) % kAudioEventCapacity];
    return static_cast<uint32_t>(n);
}

// No samples are kept, so there is nothing to write: the dump always fails.
int64_t audio_trace_dump_wav(unsigned, const char*, int64_t, uint64_t) { return -1; }

// ---- commands ----------------------------------------------------------------------------

void cmd_audio_stats(int id, const char*) {
    AudioTraceStats s;
    audio_trace_get_stats(&s);
    double fill_ms = 0, target_ms = 0, correction = 0;
    uint64_t underruns = 0, overflows = 0;
    int legacy = 1, host_rate = 44100;
    const int active =
        debug_host_audio_out_stats(&fill_ms, &target_ms, &underruns, &overflows, &correction, &legacy, &host_rate);
    static const char* const names[3] = {"spu_out", "cd_in", "host"};
    char taps[1024];
    int n = 0;
    for (int i = 0; i < 3; ++i)
        n += std::snprintf(taps + n, sizeof taps - static_cast<size_t>(n),
                           "%s{\"name\":\"%s\",\"frames\":%llu,\"nonzero\":%llu,\"audible\":%llu,\"peak\":%d,\"rate\":%u}",
                           i ? "," : "", names[i], static_cast<unsigned long long>(s.frames[i]),
                           static_cast<unsigned long long>(s.nonzero[i]), static_cast<unsigned long long>(s.audible[i]),
                           s.peak[i], audio_trace_tap_rate(i));
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"taps\":[%s],\"pump_calls\":%llu,\"pump_skips\":%llu,\"underruns\":%llu,"
        "\"queue_hiwater\":%u,\"queue_lowater\":%u,\"mutes\":%llu,\"unmutes\":%llu,\"events_total\":%llu,"
        "\"out\":{\"active\":%d,\"mode\":\"%s\",\"host_rate\":%d,\"fill_ms\":%.1f,\"target_ms\":%.1f,\"underruns\":%llu,"
        "\"overflow_drops\":%llu,\"correction\":%.5f},\"spu_out\":{\"queued\":%u,\"drops\":%llu}}",
        id, taps, static_cast<unsigned long long>(s.pump_calls), static_cast<unsigned long long>(s.pump_skips),
        static_cast<unsigned long long>(s.underruns), s.queue_high_water, s.queue_low_water,
        static_cast<unsigned long long>(s.mute_events), static_cast<unsigned long long>(s.unmute_events),
        static_cast<unsigned long long>(s.events_total), active, legacy ? "legacy-push" : "bridge-pull", host_rate,
        fill_ms, target_ms, static_cast<unsigned long long>(underruns), static_cast<unsigned long long>(overflows),
        correction, spu_output_available(),
        static_cast<unsigned long long>(spu_output_overflow_drops()));
}

void cmd_audio_wav(int id, const char* line) {
    char path[512];
    if (!json_get_str(line, "path", path, sizeof path) || !path[0])
        return debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"err\":\"missing path\"}", id);
    // Client-named files are bare names in the diagnostics folder; anything else is
    // refused before the dump is tried, with the dump's failure form.
    const long long tap = json_get_int_or(line, "tap", 0);
    char text[32];
    int64_t start = -1;
    uint64_t count = 0;
    if (json_get_str(line, "start", text, sizeof text) && text[0]) start = std::strtoll(text, nullptr, 0);
    if (json_get_str(line, "count", text, sizeof text) && text[0]) count = std::strtoull(text, nullptr, 0);
    const int64_t frames =
        debug_bare_name_ok(path) ? audio_trace_dump_wav(static_cast<unsigned>(tap), path, start, count) : -1;
    if (frames < 0)
        return debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"err\":\"dump failed (bad tap/path or empty ring)\"}", id);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"tap\":%u,\"frames\":%lld,\"rate\":%u,\"tap_total\":%llu}", id,
                          static_cast<unsigned>(tap), static_cast<long long>(frames),
                          audio_trace_tap_rate(static_cast<int>(tap)),
                          static_cast<unsigned long long>(audio_trace_tap_total(static_cast<int>(tap))));
}

void cmd_audio_events(int id, const char* line) {
    const long long count = clamp(json_get_int_or(line, "count", 256), 1, 8192);
    AudioTraceEvent* ev = static_cast<AudioTraceEvent*>(std::malloc(sizeof(AudioTraceEvent) * static_cast<size_t>(count)));
    const size_t size = static_cast<size_t>(count) * 192 + 256;
    char* buf = static_cast<char*>(std::malloc(size));
    if (!ev || !buf) {
        std::free(ev);
        std::free(buf);
        return debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"err\":\"alloc\"}", id);
    }
    const uint32_t n = audio_trace_events_get(ev, static_cast<uint64_t>(count));
    size_t pos = static_cast<size_t>(std::snprintf(buf, size, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"count\":%u,\"events\":[", id,
                                                   static_cast<unsigned long long>(audio_trace_events_total()), n));
    for (uint32_t i = 0; i < n; ++i) {
        const AudioTraceEvent& e = ev[i];
        pos += static_cast<size_t>(std::snprintf(buf + pos, size - pos,
                                                 "%s{\"seq\":%llu,\"smp\":%llu,\"frame\":%u,\"kind\":\"%s\",\"a\":\"0x%X\",\"b\":\"0x%X\"}",
                                                 i ? "," : "", static_cast<unsigned long long>(e.seq),
                                                 static_cast<unsigned long long>(e.smp), e.frame, event_name(e.kind), e.a, e.b));
    }
    std::snprintf(buf + pos, size - pos, "]}");
    debug_server_send_line(buf);
    std::free(ev);
    std::free(buf);
}
