// The read half of the runtime's entry points into the diagnostics (their records are
// written on the trace floor, trace/hooks.cpp): the BIOS-call table, the read watch's
// set-up and records, and the debug server's view of the guest CPU.
#include "debug/server/stamps_install.h"
#include "debug/commands/trace_hooks.h"

#include <cstdlib>
#include <cstring>

#include "debug/commands/rings.h"
#include "debug/server/neighbours.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"

namespace {

// The records read here carry stamps: they are filled as the program starts.
[[maybe_unused]] const bool s_stamps_installed = (debug_stamps_install(), true);

int s_fmv_quiet = 0;
int s_fmv_quiet_enabled = -1;

CPUState* s_cpu = nullptr;

}  // namespace

void bioscall_get(BioscallRecord* out, uint64_t index) {
    if (out) *out = s_bioscall_ring[index % kBioscallRingSize];
}
uint64_t bioscall_seq_get() { return s_bioscall_seq; }
uint64_t bioscall_hits(uint32_t table, uint32_t index) {
    for (const BiosUniqueSlot& u : s_bioscall_unique)
        if (u.count != 0 && u.table == table && u.index == index) return u.count;
    return 0;
}
uint32_t bioscall_unique_count() { return s_bioscall_unique_count; }
bool bioscall_slot(uint32_t i, uint32_t* table, uint32_t* index, uint64_t* count) {
    if (i >= kBioscallUniqueSlots || s_bioscall_unique[i].count == 0) return false;
    *table = s_bioscall_unique[i].table;
    *index = s_bioscall_unique[i].index;
    *count = s_bioscall_unique[i].count;
    return true;
}

void debug_read_watch_configure(uint32_t lo, uint32_t hi, int64_t record_frame) {
    s_rwatch_lo = lo;
    s_rwatch_hi = hi;
    s_rec_frame = record_frame;
    g_ram_read_watch_active = lo < hi ? 1 : 0;
}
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
uint32_t debug_guest_ra() { return s_cpu ? s_cpu->gpr[31] : 0; }
uint32_t debug_guest_sp() { return s_cpu ? s_cpu->gpr[29] : 0; }

