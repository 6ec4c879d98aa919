#pragma once
// The diagnostic rings the core, the devices, the renderer and the host feed, and the
// views the commands read. Every ring is a static array with a running 64-bit total:
// record n lives in slot n modulo the capacity, and a reader takes n only when
// total - capacity <= n < total. Writers fill the slot, then advance the total.
// After the rings: the state a ring shares with its feeders (the feeders that the guest
// core, the devices and the GPU call live in translation units of their own, so that a
// test program which stands in for one of them links without pulling in the other),
// and the trace rings the debug server allocates once it listens.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "runtime/cpu/cpu_state.h"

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
typedef u32 (*ParityWordReader)(CPUState* ctx, u32 address);
extern int g_parity_trace_armed;
int parity_trace_is_armed(void);
void parity_trace_record(u32 kind, u32 pc, u32 ra, u32 sp, u32 target, ParityWordReader read_word, CPUState* ctx);
void parity_trace_note_write(u32 address, u32 size, u32 writer_pc);
void device_trace_note(u32 source, u32 detail);
}

void parity_trace_config(uint32_t watched_tcb, uint32_t trigger, uint32_t epc_offset, uint32_t state_offset,
                         const uint32_t* watch_list, int watch_count);
void parity_trace_arm(int flag);
void parity_trace_reset();
int parity_trace_is_frozen();
uint64_t parity_trace_total();
void parity_trace_note_read(uint32_t address, uint32_t value, uint32_t pc);
uint32_t parity_trace_get(ParityRecord* out, uint64_t n);
uint64_t parity_trace_reads_total();
uint32_t parity_trace_reads_get(ParityRecord* out, uint64_t n);
const char* parity_kind_str(uint32_t kind);

void device_trace_arm(int flag);
void device_trace_reset();
int device_trace_is_armed();
uint64_t device_trace_total();
uint32_t device_trace_get(DeviceTraceRecord* out, uint64_t n);
const char* device_source_str(uint32_t source);

// ---- guest cycle profile, latency and starvation rings -------------------------------

constexpr uint32_t kGcpCapacity = 524288;
constexpr uint32_t kLatencyCapacity = 4096;

struct GcpRecord {
    uint64_t cycle;
    uint32_t frame, block, fn, ra, native, disp, weight;
    uint8_t phase, flags;
};

void guest_cycle_profile_install(CPUState* cpu);
void gcp_record(uint64_t cycle, uint32_t weight);
uint32_t guest_cycle_profile_period();
uint64_t guest_cycle_profile_total();
uint64_t guest_cycle_profile_capacity();
uint64_t guest_cycle_profile_oldest();
int guest_cycle_profile_get(uint64_t index, GcpRecord* out);
int guest_cycle_profile_write_csv(const char* path, int64_t frame_lo, int64_t frame_hi, uint64_t* rows_out,
                                  uint64_t* weight_out);

void latency_ring_frame_begin();
void latency_ring_mark(int k);
void latency_ring_restamp_input();
void latency_ring_set_backend(const char* name);
void latency_ring_set_present_mode(int mode);
size_t latency_ring_summary_json(char* buffer, size_t size, int window);
size_t latency_ring_dump_json(char* buffer, size_t size, int count);

void starvation_ring_record(uint32_t kind, uint32_t a, uint32_t b);
void starvation_watchdog_heartbeat();
void starvation_watchdog_check();
void starvation_ring_dump();
void starvation_ring_reset();
void starvation_ring_pc_sample(uint32_t pc);
uint64_t starvation_ring_total();
int starvation_ring_get(uint64_t index, void* out);

// The host sampler: not supported on this host, it never holds a sample.
struct HostSample {
    uint64_t address;
    uint32_t frame, pass;
};
void host_sampler_start();
int host_sampler_supported();
uint64_t host_sampler_seq();
uint64_t host_sampler_image_base();
int host_sampler_get(uint64_t index, HostSample* out);

// ---- GPU timeline ---------------------------------------------------------------------

constexpr uint32_t kGpuTimelineCapacity = 32768;

struct GpuTimelineRecord {
    uint64_t cycle;
    uint32_t frame, a, b;
    uint8_t kind;
};

void gpu_timeline_note(int kind, int32_t a, int32_t b);
void gpu_timeline_set_frozen(int frozen);
uint64_t gpu_timeline_total();
int gpu_timeline_get(uint64_t n, GpuTimelineRecord* out);
const char* gpu_timeline_kind_name(int kind);

// ---- audio trace ----------------------------------------------------------------------

constexpr uint32_t kAudioEventCapacity = 524288;

struct AudioTraceEvent {
    uint64_t seq, smp;
    uint32_t frame;
    uint16_t kind, reserved;
    uint32_t a, b;
};
struct AudioTraceStats;

void audio_trace_init();
void audio_trace_set_tap_rate(int tap, int rate);
uint32_t audio_trace_tap_rate(int tap);
void audio_trace_note_frame(uint64_t frame);
void audio_trace_pcm(int tap, const int16_t* frames, int count);
void audio_trace_event(int kind, uint32_t a, uint32_t b);
void audio_trace_get_stats(AudioTraceStats* out);
uint64_t audio_trace_tap_total(int tap);
uint64_t audio_trace_events_total();
uint32_t audio_trace_events_get(AudioTraceEvent* out, uint64_t count);
int64_t audio_trace_dump_wav(unsigned tap, const char* path, int64_t start, uint64_t count);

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
int card_data_writes_check(u32 addr, u32 value, u32 width);
}
uint32_t card_read_summary_get(const CardReadSummaryEntry** out);
void card_read_summary_reset();
void card_read_summary_set_dest(uint32_t addr);
uint32_t card_data_writes_get(const CardDataWriteEntry** ring_out, uint64_t* seq_out, uint32_t* head_out);
void card_data_writes_reset();

// ==== state shared between a ring and its feeder entry points =======================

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

// ==== trace rings of the debug server ================================================
// The rings the debug server allocates once it listens (write traces, call focus, MMIO
// traces, GP1 trace) and the watch state their commands arm. No recorder of this
// program writes into these rings; their commands list them empty.

// Allocates the rings that are not allocated yet (zero-filled), arms the default
// write-trace and MMIO read-trace ranges and clears the watchpoints.
void debug_trace_rings_after_listen();

// Zero-fills a ring by handing back its pages and taking fresh zeroed ones; a ring
// that cannot be taken again is absent afterwards.
void debug_ring_refill(void** ring, size_t records, size_t record_size);

struct MmioTraceRings {
    void* read_trace;  // s_mmio_rtrace, 262144 records of 80 bytes
    void* trace;       // s_mmio_trace, 262144 records of 80 bytes
    void* gp1_trace;   // s_gp1_trace, 524288 records of 80 bytes
};
MmioTraceRings& mmio_trace_rings();
void mmio_rtrace_set_defaults();
