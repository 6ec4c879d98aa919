#pragma once
// The record halves of the diagnostic rings the core, the devices, the GPU, the
// renderer and the host feed: each ring's records, its state and its feeders. The
// debug library's commands read the same state (debug/commands/rings.h). Every ring
// is a static array with a running 64-bit total: record n lives in slot n modulo the
// capacity, and a reader takes n only when total - capacity <= n < total. Writers
// fill the slot, then advance the total.
//
// A ring that can be off has an armed word; its inline feeder (trace_*) tests the
// word and calls the recorder only when it is set, so an unarmed ring costs its
// caller one load and one branch. The feeders of the other rings always record.

#include <atomic>
#include <cstddef>
#include <cstdint>

struct CPUState;

// The memory map as the parity trace sees it: guest words are read only in RAM
// (with its mirrors) and the scratchpad (the core checks these against its map).
constexpr uint32_t kTraceRamStorage = 0x800000u;
constexpr uint32_t kTraceScratchpadSize = 0x400u;

// ---- parity and device traces --------------------------------------------------------

constexpr uint32_t kParityCapacity = 131072;
constexpr uint32_t kDeviceTraceCapacity = 1048576;

struct ParityRecord {
    uint64_t seq;
    uint32_t frame, kind;
    uint64_t cycle;
    uint32_t cur_tcb, pc, ra, sp, epc, state, target;
    uint32_t w[6], wwpc[6];
    uint64_t wwcy[6];
    uint32_t wwf[6], wwt[6];
};

struct DeviceTraceRecord {
    uint64_t seq, cycle;
    uint32_t frame, source, detail;
};

extern "C" {
typedef uint32_t (*ParityWordReader)(CPUState* ctx, uint32_t address);
extern int g_parity_trace_armed;
extern int g_device_trace_armed;
int parity_trace_is_armed(void);
void parity_trace_record(uint32_t kind, uint32_t pc, uint32_t ra, uint32_t sp, uint32_t target,
                         ParityWordReader read_word, CPUState* ctx);
void parity_trace_note_write(uint32_t address, uint32_t size, uint32_t writer_pc);
void device_trace_note(uint32_t source, uint32_t detail);
}
void parity_trace_note_read(uint32_t address, uint32_t value, uint32_t pc);

inline void trace_device_note(uint32_t source, uint32_t detail) {
    if (g_device_trace_armed) device_trace_note(source, detail);
}
inline void trace_parity_record(uint32_t kind, uint32_t pc, uint32_t ra, uint32_t sp, uint32_t target,
                                ParityWordReader read_word, CPUState* ctx) {
    if (g_parity_trace_armed) parity_trace_record(kind, pc, ra, sp, target, read_word, ctx);
}
inline void trace_parity_note_write(uint32_t address, uint32_t size, uint32_t writer_pc) {
    if (g_parity_trace_armed) parity_trace_note_write(address, size, writer_pc);
}

// The watch table and the last writer of each watched word.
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
extern ParityRecord s_parity_ring[kParityCapacity];
extern ParityRecord s_parity_reads[kParityCapacity];
extern uint64_t s_dev_counter;
extern DeviceTraceRecord s_dev_ring[kDeviceTraceCapacity];

// True when [a_lo, a_lo + a_len) and [b_lo, b_lo + b_len) share a byte.
inline bool ranges_overlap(uint32_t a_lo, uint32_t a_len, uint32_t b_lo, uint32_t b_len) {
    const uint64_t a_hi = static_cast<uint64_t>(a_lo) + a_len, b_hi = static_cast<uint64_t>(b_lo) + b_len;
    return a_lo < b_hi && b_lo < a_hi;
}

// ---- latency and starvation rings ----------------------------------------------------

constexpr uint32_t kLatencyCapacity = 4096;

// Stamps may come from the render or present thread: every field is one aligned
// 64-bit atomic store, and the frame counter is published with a release store after
// the slot is filled. `frame` is the ring's own count of the slot, `host` the host
// frame (frame counter) it was begun in: a swap is stamped into the slot of the host
// frame it presents, which the render thread runs later.
struct LatencySlot {
    std::atomic<uint64_t> input, paced, swap_begin, swap_end, frame, host;
};
extern LatencySlot s_lat[kLatencyCapacity];
extern std::atomic<uint64_t> s_lat_counter;
extern char s_lat_backend[16];
extern int s_lat_present_mode;

void latency_ring_frame_begin();
// Stamps k (1 paced, 2 swap begin, 3 swap end) into the slot of the host frame the
// calling thread works for (frame_count_now()); nothing when that slot was reused
// for a newer frame or never begun.
void latency_ring_mark(int k);
void latency_ring_restamp_input();
void latency_ring_set_backend(const char* name);
void latency_ring_set_present_mode(int mode);

// The starvation ring keeps nothing in this system: its entry points only.
void starvation_ring_record(uint32_t kind, uint32_t a, uint32_t b);
void starvation_watchdog_heartbeat();
void starvation_watchdog_check();
void starvation_ring_dump();
void starvation_ring_reset();
void starvation_ring_pc_sample(uint32_t pc);
uint64_t starvation_ring_total();
int starvation_ring_get(uint64_t index, void* out);

// ---- GPU timeline ---------------------------------------------------------------------

constexpr uint32_t kGpuTimelineCapacity = 32768;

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

void gpu_timeline_note(int kind, int32_t a, int32_t b);

// ---- audio trace ----------------------------------------------------------------------

constexpr uint32_t kAudioEventCapacity = 524288;

struct AudioTraceEvent {
    uint64_t seq, smp;
    uint32_t frame;
    uint16_t kind, reserved;
    uint32_t a, b;
};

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

void audio_trace_pcm(int tap, const int16_t* frames, int count);
void audio_trace_event(int kind, uint32_t a, uint32_t b);

// ---- memory-card watches --------------------------------------------------------------

constexpr uint32_t kCardReadSummaryCap = 32;
constexpr uint32_t kCardDataWritesCap = 4096;

struct CardReadSummaryEntry {
    uint64_t seq, cycle;
    uint32_t current_func, last_store_pc;
    uint16_t sector;
    uint8_t slot, cmd, checksum, data_idx;
    uint32_t dest_ram;
    uint8_t data[16];
};

struct CardDataWriteEntry {
    uint64_t seq, cycle;
    uint32_t addr, store_pc, func, value;
    uint16_t card_state;
    uint8_t data_idx, width, slot;
};

extern "C" {
extern int g_card_data_writes_armed;
void card_read_summary_record(uint32_t slot, uint32_t cmd, uint32_t sector, uint32_t checksum, uint32_t data_idx,
                              const uint8_t* data);
void card_data_writes_arm(uint32_t value, uint32_t state, uint32_t idx, uint32_t slot);
int card_data_writes_check(uint32_t addr, uint32_t value, uint32_t width);
}

inline int trace_card_data_writes_check(uint32_t addr, uint32_t value, uint32_t width) {
    return g_card_data_writes_armed ? card_data_writes_check(addr, value, width) : 0;
}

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
