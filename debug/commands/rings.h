#pragma once
// The read halves of the diagnostic rings: what the commands, the crash report and the
// host read of the records the core writes (the records, their state and the feeders
// are on the trace floor, trace/rings.h), the guest cycle profile, and the trace
// rings the debug server allocates once it listens.

#include <cstddef>
#include <cstdint>

#include "runtime/cpu/cpu_state.h"
#include "trace/rings.h"

// ---- parity and device traces --------------------------------------------------------

void parity_trace_config(uint32_t watched_tcb, uint32_t trigger, uint32_t epc_offset, uint32_t state_offset,
                         const uint32_t* watch_list, int watch_count);
void parity_trace_arm(int flag);
void parity_trace_reset();
int parity_trace_is_frozen();
uint64_t parity_trace_total();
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

// ---- guest cycle profile and the latency ring's summaries ----------------------------

constexpr uint32_t kGcpCapacity = 524288;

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

size_t latency_ring_summary_json(char* buffer, size_t size, int window);
size_t latency_ring_dump_json(char* buffer, size_t size, int count);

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

struct GpuTimelineRecord {
    uint64_t cycle;
    uint32_t frame, a, b;
    uint8_t kind;
};

void gpu_timeline_set_frozen(int frozen);
uint64_t gpu_timeline_total();
int gpu_timeline_get(uint64_t n, GpuTimelineRecord* out);
const char* gpu_timeline_kind_name(int kind);

// ---- audio trace ----------------------------------------------------------------------

struct AudioTraceStats;

void audio_trace_init();
void audio_trace_set_tap_rate(int tap, int rate);
uint32_t audio_trace_tap_rate(int tap);
void audio_trace_note_frame(uint64_t frame);
void audio_trace_get_stats(AudioTraceStats* out);
uint64_t audio_trace_tap_total(int tap);
uint64_t audio_trace_events_total();
uint32_t audio_trace_events_get(AudioTraceEvent* out, uint64_t count);
int64_t audio_trace_dump_wav(unsigned tap, const char* path, int64_t start, uint64_t count);

// ---- memory-card watches --------------------------------------------------------------

uint32_t card_read_summary_get(const CardReadSummaryEntry** out);
void card_read_summary_reset();
void card_read_summary_set_dest(uint32_t addr);
uint32_t card_data_writes_get(const CardDataWriteEntry** ring_out, uint64_t* seq_out, uint32_t* head_out);
void card_data_writes_reset();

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
