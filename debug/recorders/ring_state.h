#pragma once
// State shared between a ring and its feeder entry points. The feeders that the guest
// core, the devices and the GPU call live in translation units of their own, so that
// a test program which stands in for one of them links without pulling in the other.

#include <atomic>
#include <cstdint>

#include "debug/recorders/rings.h"

// ---- parity trace: the watch table and the last writer of each watched word ----
struct ParityLastWrite {
    uint32_t pc;
    uint64_t cycle;
    uint32_t frame, thread;
};
struct ParityState {
    int frozen;
    uint64_t counter, reads;
    uint32_t tcb, trigger, epc_offset, state_offset;
    int watch_count;
    uint32_t watch[6];
    ParityLastWrite last[6];
    uint32_t last_thread;
};
extern ParityState s_parity;

// True when [a_lo, a_lo + a_len) and [b_lo, b_lo + b_len) share a byte.
inline bool ranges_overlap(uint32_t a_lo, uint32_t a_len, uint32_t b_lo, uint32_t b_len) {
    const uint64_t a_hi = static_cast<uint64_t>(a_lo) + a_len, b_hi = static_cast<uint64_t>(b_lo) + b_len;
    return a_lo < b_hi && b_lo < a_hi;
}

// ---- memory-card watches ----
struct CardArmedRead {
    uint8_t value;
    uint16_t state;
    uint8_t idx, slot;
};
extern CardArmedRead s_card_armed;
extern CardReadSummaryEntry s_card_summary[kCardReadSummaryCap];
extern uint32_t s_card_summary_count;
extern uint64_t s_card_summary_seq;
extern CardDataWriteEntry s_card_writes[kCardDataWritesCap];
extern uint32_t s_card_writes_head;
extern uint64_t s_card_writes_seq;

// ---- audio trace ----
// Tap 2 is fed by the host audio device's callback thread: every tap field is a
// relaxed atomic with one writer at a time, so a reader may see a tap mid-update but
// never a torn value.
struct AudioTap {
    std::atomic<uint64_t> frames, nonzero, audible;
    std::atomic<int32_t> peak;
};
extern AudioTap s_audio_taps[4];
extern AudioTraceEvent s_audio_events[kAudioEventCapacity];
extern uint64_t s_audio_event_head;
extern uint32_t s_audio_noted_frame;
struct AudioCounters {
    uint64_t pump_calls, pump_skips, underruns, mute_events, unmute_events;
    uint32_t queue_hiwater, queue_lowater;
};
extern AudioCounters s_audio_counters;

// ---- GPU timeline ----
// Presents append from the render thread while the GPU appends from the emulation
// thread: a writer claims a record number, fills its slot, then publishes the total in
// claim order with a release store. Fields are relaxed atomics, so a slot read while
// it is overwritten may mix two records (the reader accepts that) without a data race.
struct GpuTimelineSlot {
    std::atomic<uint64_t> cycle;
    std::atomic<uint32_t> frame, a, b;
    std::atomic<uint8_t> kind;
};
extern GpuTimelineSlot s_gpu_timeline_ring[kGpuTimelineCapacity];
extern std::atomic<uint64_t> s_gpu_timeline_claim;
extern std::atomic<uint64_t> s_gpu_timeline_total;
extern std::atomic<int> s_gpu_timeline_frozen;
