#pragma once
// The read half of the runtime's entry points into the diagnostics (their records are
// written on the trace floor, trace/hooks.h): the BIOS-call ring and its table, the
// RAM read watch's set-up and records, and the debug server's view of the guest CPU.

#include <cstddef>
#include <cstdint>

#include "runtime/cpu/cpu_state.h"
#include "trace/hooks.h"

// The BIOS-call ring and its call-count table: count of the key (0 when absent) and
// the number of distinct keys.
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
