#pragma once
// The audio trace's statistics record, which the host's frame diagnostics read
// too (the record is zeroed before it is filled).
#include <cstdint>

struct AudioTraceStats {
    uint64_t frames[4], nonzero[4], audible[4];
    int32_t peak[4];
    uint64_t pump_calls, pump_skips, underruns;
    uint32_t queue_high_water, queue_low_water;
    uint64_t mute_events, unmute_events, events_total;
};
void audio_trace_get_stats(AudioTraceStats* stats);
