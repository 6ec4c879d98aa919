#pragma once
// The entry points the runtime calls into the diagnostics (unknown dispatches, BIOS
// calls, the RAM read watch, the guest CPU registration) and the small rings behind
// them. All recorders run on the emulation thread and take no lock.

#include <cstddef>
#include <cstdint>

#include "runtime/cpu/cpu_state.h"

constexpr uint32_t kUnknownRingSize = 65536;
constexpr uint32_t kUnknownUniqueSlots = 1024;
constexpr uint32_t kBioscallRingSize = 65536;
constexpr uint32_t kBioscallUniqueSlots = 2048;
constexpr uint32_t kFrameRecordCapacity = 400000;

struct UnknownDispatchRecord {
    uint64_t seq;
    uint32_t addr, phys, ra, a0, a1, frame;
};

struct BioscallRecord {
    uint64_t seq;
    uint32_t table, index, function, a0, a1, a2, a3, ra, func, frame;
    uint8_t in_exception;
};

struct FrameRecord {
    uint8_t kind;  // 4: a watched RAM read
    uint32_t address, value;
    uint64_t word;
    uint64_t cycle;
};

extern "C" {
extern CPUState* debug_cpu_ptr;
extern int g_ram_read_watch_active;

void psx_unknown_dispatch_record(u32 target, u32 phys, u32 ra, u32 a0, u32 a1);
void crash_trace_unknown_get(UnknownDispatchRecord* out, uint64_t index);
uint64_t crash_trace_unknown_seq_get(void);
u64 crash_trace_dispatch_seq_get(void);
int crash_trace_dispatch_ring_get(u32* out, int max);
void psx_bioscall_record(u32 table, u32 index, u32 function, u32 a0, u32 a1, u32 a2, u32 a3, u32 ra);
void debug_server_trace_ram_read_watch(u32 address, u32 value);
void debug_server_trace_mmio_read(u32 address, u32 value, u32 width);
void debug_server_trace_mmio_write(u32 address, u32 value, u32 width);
}

// The hit tables: count of the key (0 when absent) and the number of distinct keys.
uint64_t unknown_dispatch_hits(uint32_t phys);
uint32_t unknown_dispatch_unique_count();
// Takes the key with the highest count (the first on ties) and sets its count to 0.
bool unknown_dispatch_take_top(uint32_t* phys, uint64_t* count);
// Rebuilds the hit table from the records still held in the ring.
void unknown_dispatch_rebuild();
void bioscall_get(BioscallRecord* out, uint64_t index);
uint64_t bioscall_seq_get();
uint64_t bioscall_hits(uint32_t table, uint32_t index);
uint32_t bioscall_unique_count();
// Slot i of the call-count table (false when empty).
bool bioscall_slot(uint32_t i, uint32_t* table, uint32_t* index, uint64_t* count);

// The read-watch window and the frame chosen for recording (the debug server's
// start-up switches set them), and what was recorded.
void debug_read_watch_configure(uint32_t lo, uint32_t hi, int64_t record_frame);
uint32_t debug_frame_records(const FrameRecord** out, uint32_t* overflow);
void debug_frame_records_clear();
void debug_read_watch_window_get(uint32_t* lo, uint32_t* hi);
int64_t debug_recorded_frame();

void debug_server_log_call_entry_fn(uint32_t address);
int debug_server_set_fmv_quiet(int request);
int debug_server_fmv_quiet();
void debug_server_set_cpu(CPUState* cpu);
uint32_t debug_guest_ra();
uint32_t debug_guest_sp();
uint64_t debug_server_get_tcp_stall_ms();
uint32_t debug_server_get_tcp_drops();
int ce_profile_json(char* buffer, size_t size);

// Entry points that record nothing in this system.
void debug_server_log_probe(const char* text);
void debug_server_log_restore_event(int kind, uint32_t a, uint32_t b);
void debug_server_log_thread_event(int kind, uint32_t a, uint32_t b);
void debug_server_log_sio_write(uint32_t address, uint32_t value);
void debug_server_cyc_observe(uint64_t cycle);
void debug_server_trace_dispatch(CPUState* cpu, u32 target);
void debug_server_log_call_entry_cpu(CPUState* cpu);
void debug_server_trace_write_check(uint32_t address, uint32_t value, uint32_t width);
