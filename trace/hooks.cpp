// The record half of the runtime's entry points into the diagnostics: the guest CPU
// pointer, the BIOS-call ring and its call-count table, the RAM read watch's records
// and the entry points that record nothing in this system.
#include "trace/hooks.h"

#include "trace/stamps.h"

extern "C" {
CPUState* debug_cpu_ptr = nullptr;
int g_ram_read_watch_active = 0;
int g_mmio_trace_armed = 0;
}

BioscallRecord s_bioscall_ring[kBioscallRingSize];
uint64_t s_bioscall_seq = 0;
BiosUniqueSlot s_bioscall_unique[kBioscallUniqueSlots];
uint32_t s_bioscall_unique_count = 0;

FrameRecord s_rec_buf[kFrameRecordCapacity];
int64_t s_rec_frame = -1;
uint32_t s_rec_count = 0, s_rec_overflow = 0;
uint32_t s_rwatch_lo = 0, s_rwatch_hi = 0;

extern "C" {

// There is no crash-trace dispatch ring in this system.
uint64_t crash_trace_dispatch_seq_get(void) { return 0; }
int crash_trace_dispatch_ring_get(uint32_t*, int) { return 0; }

void psx_bioscall_record(uint32_t table, uint32_t index, uint32_t function, uint32_t a0, uint32_t a1, uint32_t a2,
                         uint32_t a3, uint32_t ra) {
    const uint64_t seq = s_bioscall_seq++;
    BioscallRecord& r = s_bioscall_ring[seq % kBioscallRingSize];
    r = BioscallRecord{seq, table, index, function, a0, a1, a2, a3, ra, trace_stamp_func(), trace_stamp_frame(),
                       static_cast<uint8_t>(trace_stamp_in_exception() ? 1 : 0)};
    uint32_t slot = ((table / 4) ^ (index * 433u)) % kBioscallUniqueSlots;
    for (uint32_t pair = 0; pair < kBioscallUniqueSlots / 2; ++pair, slot = (slot + 2) % kBioscallUniqueSlots) {
        for (uint32_t k = 0; k < 2; ++k) {
            BiosUniqueSlot& u = s_bioscall_unique[(slot + k) % kBioscallUniqueSlots];
            if (u.count == 0) {
                u = BiosUniqueSlot{table, index, 1};
                ++s_bioscall_unique_count;
                return;
            }
            if (u.table == table && u.index == index) {
                ++u.count;
                return;
            }
        }
    }
}

void debug_server_trace_ram_read_watch(uint32_t address, uint32_t value) {
    if (address < s_rwatch_lo || address >= s_rwatch_hi) return;
    if (s_rec_frame < 0 || static_cast<uint64_t>(s_rec_frame) != s_frame_count) return;
    if (s_rec_count < kFrameRecordCapacity) {
        s_rec_buf[s_rec_count++] = FrameRecord{4, address, value, 0, trace_stamp_cycle()};
    } else {
        ++s_rec_overflow;
    }
}

}  // extern "C"

void debug_server_log_probe(const char*) {}
void debug_server_log_restore_event(int, uint32_t, uint32_t) {}
void debug_server_log_thread_event(int, uint32_t, uint32_t) {}
void debug_server_log_sio_write(uint32_t, uint32_t) {}
void debug_server_cyc_observe(uint64_t) {}
void debug_server_trace_dispatch(CPUState*, uint32_t) {}
void debug_server_log_call_entry_cpu(CPUState*) {}
void debug_server_trace_write_check(uint32_t, uint32_t, uint32_t) {}
