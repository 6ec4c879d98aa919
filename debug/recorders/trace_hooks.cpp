// The runtime's entry points into the diagnostics and the rings behind them.
#include "debug/recorders/trace_hooks.h"

#include <cstdlib>
#include <cstring>

#include "debug/server/json_out.h"
#include "debug/recorders/neighbours.h"
#include "debug/recorders/rings.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"

extern "C" {
CPUState* debug_cpu_ptr = nullptr;
int g_ram_read_watch_active = 0;
}

namespace {

// A count of 0 marks the slot as empty, so table and index mean something only when count is
// nonzero.
struct BiosUniqueSlot {
    uint32_t table, index;
    uint64_t count;
};


BioscallRecord s_bioscall_ring[kBioscallRingSize];
uint64_t s_bioscall_seq = 0;
BiosUniqueSlot s_bioscall_unique[kBioscallUniqueSlots];
uint32_t s_bioscall_unique_count = 0;

FrameRecord s_rec_buf[kFrameRecordCapacity];
// Negative means that no frame is chosen and watched reads are not recorded.
int64_t s_rec_frame = -1;
uint32_t s_rec_count = 0, s_rec_overflow = 0;
uint32_t s_rwatch_lo = 0, s_rwatch_hi = 0;

int s_fmv_quiet = 0;
// -1 until the environment has been read, then 0 or 1 for the rest of the run.
int s_fmv_quiet_enabled = -1;

CPUState* s_cpu = nullptr;

}  // namespace

extern "C" {

// There is no crash-trace dispatch ring in this system.
u64 crash_trace_dispatch_seq_get(void) { return 0; }
int crash_trace_dispatch_ring_get(u32*, int) { return 0; }

void psx_bioscall_record(u32 table, u32 index, u32 function, u32 a0, u32 a1, u32 a2, u32 a3, u32 ra) {
    const uint64_t seq = s_bioscall_seq++;
    BioscallRecord& r = s_bioscall_ring[seq % kBioscallRingSize];
    r = BioscallRecord{seq,  table, index, function, a0, a1, a2, a3, ra, g_debug_current_func_addr,
                       static_cast<uint32_t>(debug_frame_count()), static_cast<uint8_t>(psx_get_in_exception() ? 1 : 0)};
    // Table 0xA0 with index 0x3C gives (40 ^ 25980) % 2048 = 1364, so the search tries slots 1364
    // and 1365, then 1366 and 1367, wrapping at the end of the table.
    uint32_t slot = ((table / 4) ^ (index * 433u)) % kBioscallUniqueSlots;
    // The 1024 pairs visit every slot once. If the table is full and the key is new, the loop runs
    // out and the call goes uncounted, though the ring already holds its record.
    for (uint32_t pair = 0; pair < kBioscallUniqueSlots / 2; ++pair, slot = (slot + 2) % kBioscallUniqueSlots) {
        for (uint32_t k = 0; k < 2; ++k) {
            BiosUniqueSlot& u = s_bioscall_unique[(slot + k) % kBioscallUniqueSlots];
            // Slots are never emptied, so the first empty one proves that the key is absent.
            // Clearing single slots would break this and could give a key two entries.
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

void debug_server_trace_ram_read_watch(u32 address, u32 value) {
    // The upper bound is exclusive, and a window with lo >= hi matches no address.
    if (address < s_rwatch_lo || address >= s_rwatch_hi) return;
    // The sign test must come first: cast to unsigned, -1 would become a huge frame number.
    if (s_rec_frame < 0 || static_cast<uint64_t>(s_rec_frame) != debug_frame_count()) return;
    if (s_rec_count < kFrameRecordCapacity) {
        s_rec_buf[s_rec_count++] = FrameRecord{4, address, value, 0, psx_get_cycle_count()};
    } else {
        // A full buffer keeps the earliest reads and only counts the later ones.
        ++s_rec_overflow;
    }
}

}  // extern "C"

void bioscall_get(BioscallRecord* out, uint64_t index) {
    // The index is not checked against the total: once 65541 has been recorded, asking for 5
    // returns that newer record. Its seq field tells which one was read.
    if (out) *out = s_bioscall_ring[index % kBioscallRingSize];
}
uint64_t bioscall_seq_get() { return s_bioscall_seq; }
uint64_t bioscall_hits(uint32_t table, uint32_t index) {
    for (const BiosUniqueSlot& u : s_bioscall_unique)
        if (u.count != 0 && u.table == table && u.index == index) return u.count;
    return 0;
}
uint32_t bioscall_unique_count() { return s_bioscall_unique_count; }
// Lets a caller walk the table by slot number. On false the outputs are left untouched; on true
// all three pointers must be valid.
bool bioscall_slot(uint32_t i, uint32_t* table, uint32_t* index, uint64_t* count) {
    if (i >= kBioscallUniqueSlots || s_bioscall_unique[i].count == 0) return false;
    *table = s_bioscall_unique[i].table;
    *index = s_bioscall_unique[i].index;
    *count = s_bioscall_unique[i].count;
    return true;
}

// Records already held stay until debug_frame_records_clear, so a new window or frame appends to
// them.
void debug_read_watch_configure(uint32_t lo, uint32_t hi, int64_t record_frame) {
    s_rwatch_lo = lo;
    s_rwatch_hi = hi;
    s_rec_frame = record_frame;
    g_ram_read_watch_active = lo < hi ? 1 : 0;
}
// Hands out the live buffer, not a copy; only the first returned count of entries are valid.
uint32_t debug_frame_records(const FrameRecord** out, uint32_t* overflow) {
    if (out) *out = s_rec_buf;
    if (overflow) *overflow = s_rec_overflow;
    return s_rec_count;
}
void debug_frame_records_clear() { s_rec_count = s_rec_overflow = 0; }
void debug_read_watch_window_get(uint32_t* lo, uint32_t* hi) {
    *lo = s_rwatch_lo;
    *hi = s_rwatch_hi;
}
int64_t debug_recorded_frame() { return s_rec_frame; }

void debug_server_log_call_entry_fn(uint32_t address) { g_psx_last_fn_entry = address; }

int debug_server_set_fmv_quiet(int request) {
    // The variable is read once, on the first request. Only a value starting with '0' disables
    // quiet mode, and then every request yields 0.
    if (s_fmv_quiet_enabled < 0) {
        const char* v = std::getenv("PSX_DEBUG_FMV_QUIET");
        s_fmv_quiet_enabled = (v && v[0] == '0') ? 0 : 1;
    }
    s_fmv_quiet = (request != 0 && s_fmv_quiet_enabled) ? 1 : 0;
    return s_fmv_quiet;
}
int debug_server_fmv_quiet() { return s_fmv_quiet; }

void debug_server_set_cpu(CPUState* cpu) {
    s_cpu = cpu;
    debug_cpu_ptr = cpu;
    guest_cycle_profile_install(cpu);
}
// Register 31 is the MIPS return address and 29 the stack pointer; both getters give 0 until a CPU
// is registered.
uint32_t debug_guest_ra() { return s_cpu ? s_cpu->gpr[31] : 0; }
uint32_t debug_guest_sp() { return s_cpu ? s_cpu->gpr[29] : 0; }

uint64_t debug_server_get_tcp_stall_ms() { return s_tcp_send_stall_ms; }
uint32_t debug_server_get_tcp_drops() { return 0; }

int ce_profile_json(char* buffer, size_t size) {
    // The call-entry profile is not collected in this system: the text is fixed.
    static const char kText[] =
        "{\"cur_frame\":4294967295,\"cur_entries\":0,\"cur_max_kb\":0,\"trip\":{\"frame\":0,\"kb\":0,"
        "\"base\":\"0x0\",\"dealloc\":\"0x0\",\"sp\":\"0x0\"},\"frames\":[]}";
    // The size must also cover the terminating zero, which the returned length leaves out. A short
    // buffer is not written at all.
    if (!buffer || size < sizeof kText) return 0;
    std::memcpy(buffer, kText, sizeof kText);
    return static_cast<int>(sizeof kText - 1);
}

void debug_server_log_probe(const char*) {}
void debug_server_log_restore_event(int, uint32_t, uint32_t) {}
void debug_server_log_thread_event(int, uint32_t, uint32_t) {}
void debug_server_log_sio_write(uint32_t, uint32_t) {}
void debug_server_cyc_observe(uint64_t) {}
void debug_server_trace_dispatch(CPUState*, u32) {}
void debug_server_log_call_entry_cpu(CPUState*) {}
void debug_server_trace_write_check(uint32_t, uint32_t, uint32_t) {}
