#pragma once
// The record half of the entry points the runtime calls into the diagnostics (unknown
// dispatches, BIOS calls, the RAM read watch, the MMIO trace hooks, the guest CPU
// registration) and the small rings behind them. All recorders run on the emulation
// thread and take no lock. The debug library reads them (debug/commands/trace_hooks.h).

#include <cstddef>
#include <cstdint>

struct CPUState;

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
// Non-zero while an MMIO recorder is in place (a program that supplies its own
// debug_server_trace_mmio_read or _write sets it): the MMIO paths call the
// recorders only then.
extern int g_mmio_trace_armed;

void psx_unknown_dispatch_record(uint32_t target, uint32_t phys, uint32_t ra, uint32_t a0, uint32_t a1);
void crash_trace_unknown_get(UnknownDispatchRecord* out, uint64_t index);
uint64_t crash_trace_unknown_seq_get(void);
uint64_t crash_trace_dispatch_seq_get(void);
int crash_trace_dispatch_ring_get(uint32_t* out, int max);
void psx_bioscall_record(uint32_t table, uint32_t index, uint32_t function, uint32_t a0, uint32_t a1, uint32_t a2,
                         uint32_t a3, uint32_t ra);
void debug_server_trace_ram_read_watch(uint32_t address, uint32_t value);
void debug_server_trace_mmio_read(uint32_t address, uint32_t value, uint32_t width);
void debug_server_trace_mmio_write(uint32_t address, uint32_t value, uint32_t width);
}

// The RAM read watch behind its armed word.
inline void trace_ram_read_watch(uint32_t address, uint32_t value) {
    if (g_ram_read_watch_active) debug_server_trace_ram_read_watch(address, value);
}

// The MMIO recorders behind their armed word.
inline void trace_mmio_read(uint32_t address, uint32_t value, uint32_t width) {
    if (g_mmio_trace_armed) debug_server_trace_mmio_read(address, value, width);
}
inline void trace_mmio_write(uint32_t address, uint32_t value, uint32_t width) {
    if (g_mmio_trace_armed) debug_server_trace_mmio_write(address, value, width);
}

// The unknown-dispatch hit table: slot pairs from (phys / 4), at most 512 pairs.
struct UnknownUniqueSlot {
    uint32_t key;
    uint64_t count;
};
extern UnknownDispatchRecord s_unknown_ring[kUnknownRingSize];
extern uint64_t s_unknown_seq;
extern UnknownUniqueSlot s_unknown_unique[kUnknownUniqueSlots];
extern uint32_t s_unknown_unique_count;
// Counts the key in the hit table.
void unknown_dispatch_count_key(uint32_t phys);
// The hit table: count of the key (0 when absent) and the number of distinct keys.
uint64_t unknown_dispatch_hits(uint32_t phys);
uint32_t unknown_dispatch_unique_count();
// Takes the key with the highest count (the first on ties) and sets its count to 0.
bool unknown_dispatch_take_top(uint32_t* phys, uint64_t* count);
// Rebuilds the hit table from the records still held in the ring.
void unknown_dispatch_rebuild();

// The BIOS-call ring and its call-count table.
struct BiosUniqueSlot {
    uint32_t table, index;
    uint64_t count;
};
extern BioscallRecord s_bioscall_ring[kBioscallRingSize];
extern uint64_t s_bioscall_seq;
extern BiosUniqueSlot s_bioscall_unique[kBioscallUniqueSlots];
extern uint32_t s_bioscall_unique_count;

// The read watch's window, the frame chosen for recording and what was recorded.
extern FrameRecord s_rec_buf[kFrameRecordCapacity];
extern int64_t s_rec_frame;
extern uint32_t s_rec_count, s_rec_overflow;
extern uint32_t s_rwatch_lo, s_rwatch_hi;

// Entry points that record nothing in this system.
void debug_server_log_probe(const char* text);
void debug_server_log_restore_event(int kind, uint32_t a, uint32_t b);
void debug_server_log_thread_event(int kind, uint32_t a, uint32_t b);
void debug_server_log_sio_write(uint32_t address, uint32_t value);
void debug_server_cyc_observe(uint64_t cycle);
void debug_server_trace_dispatch(CPUState* cpu, uint32_t target);
void debug_server_log_call_entry_cpu(CPUState* cpu);
void debug_server_trace_write_check(uint32_t address, uint32_t value, uint32_t width);
