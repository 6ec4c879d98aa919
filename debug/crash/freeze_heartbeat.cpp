// The freeze heartbeat thread, its status file, the wedge classification, the dump
// policy and the freeze dumps. The fatal dump may run in a signal handler: it formats
// with the allocation-free builder and writes with open/write/rename.
// The heartbeat thread never reads the emulation's state while it runs: the
// emulation thread publishes a record of it once a vertical blank (a copy under
// a small lock), and the ticks, the dumps and the CPU text read that. Only a
// dump of an emulation thread that has published nothing for the freeze period,
// and the fatal dump, copy the state out live (freeze_dump_copy_live_state).
#include "debug/crash/freeze_heartbeat.h"

#include <time.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "debug/crash/crash_report.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "platform/crash.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/gte/mdec.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "trace/debug_host_view.h"
#include "trace/device_port.h"

using debug_json::Out;

namespace {

constexpr int kRing = 64;
// The classification's window in ticks: a sample is compared with the one this
// many ticks older, and the emulation thread counts as held after this many
// ticks without a new record.
constexpr int kFreezeTicks = 19;

// Everything a tick or a dump reads besides the ring sample.
struct FreezeValues {
    HeartbeatSample s;
    uint32_t imask, dispatch_count;
    uint64_t total_checks, exception_entries;
    int cooldown, sio_pending, sio_countdown, card_active;
    uint32_t tx_writes;
    uint32_t t1_target, t1_mode;
};

// One peek of the CPU part: the bytes that could be read at `addr`.
struct PeekBytes {
    uint32_t addr, len;
    uint8_t bytes[64];
};

// The CPU part's values: the registered CPU state, the scratchpad and the peeks.
struct CpuPart {
    uint32_t pc, hi, lo, sr, cause, epc;
    uint32_t gpr[32];
    uint8_t pad_mapped;
    uint8_t pad[1024];
    PeekBytes ra, s0, jal, overlay;
};

// What the heartbeat file and the freeze dumps show of the emulation, taken at
// one moment on one thread. The emulation thread publishes it once a vertical
// blank; a dump of a machine that published nothing for the freeze period takes
// it live (freeze_dump_copy_live_state).
struct MachineState {
    uint8_t recorded;  // 1 when taken from the machine (gather), 0 for the empty state
    FreezeValues v;
    uint64_t dirty_blocks, pump_max_gap, pump_count;
    uint32_t bail_site_ra, bail_wild_pc, bail_site_sp, bail_guest_sp, bail_unique;
    uint64_t bail_count;
    uint32_t bail_first_site_ra, bail_first_wild_pc, bail_first_frame, bail_first_in_exc;
    uint32_t ra_tw_latched, ra_tw_site, ra_tw_pc, ra_tw_prev_ra, ra_tw_frame, ra_tw_in_exc, ra_tw_sp;
    uint64_t vblank_raise, vblank_deliver, vblank_ack, irq_deliver;
    uint64_t bail_first, bail_resolved, bail_flattened, bail_anomaly;
    int present_slow_count, present_vsync_disabled;
    uint64_t block_log_seq;
    PsxDirtyBlockLogRecord block_log;
    int64_t mdec_age;  // cycles since the last colour decode, -1 when none
    CpuPart cpu;
};

// The newest published record and the count of records published, under their
// lock. The publisher and every reader only copy the record under it (a memcpy
// of a few kilobytes), so a reader always takes a whole record, however often
// the writer publishes, and the emulation thread never waits for long. Before
// the first record the state is the empty one (recorded 0).
std::mutex s_record_lock;
MachineState s_record;
uint32_t s_record_count = 0;
// Called under the record's lock as a record is put (the crash tests' seam).
std::atomic<void (*)()> s_publish_hold{nullptr};

HeartbeatSample s_ring[kRing];
int s_ring_head = 0, s_ring_count = 0;
// Guards the ring's writes (the heartbeat thread) against a dump on another
// thread (the fatal paths), which copies it out.
std::mutex s_ring_lock;
std::atomic<int> s_paused{0};
std::atomic<uint32_t> s_last_wedge_kind{0};
char s_backend[32] = "psx-runtime";
FreezeDumpPolicy s_policy{};
std::atomic<uint32_t> s_dump_sequence{0};
std::atomic<int> s_dump_in_progress{0};
std::atomic<bool> s_fatal_dumped{false};

// The heartbeat thread's state: the last record it read, the count it had and
// the ticks since the count last moved.
MachineState s_tick_state, s_tick_live;
uint32_t s_tick_count = 0;
int s_ticks_unpublished = 0;

char s_file_text[65536];
char s_dump_text[1u << 20];
char s_cpu_text_tick[6144];
char s_cpu_text_dump[6144];
// The dump's copy of the ring (used under s_dump_in_progress).
HeartbeatSample s_dump_ring[kRing];
// The record the emulation thread fills before publishing it (that thread only).
MachineState s_publish_state;

HeartbeatSources s_sources{};
// The thread's control, made once and never destroyed: the process may end
// (exit) while the thread waits on it.
struct ThreadControl {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    bool started = false;
    std::thread* thread = nullptr;
};
ThreadControl& control() {
    static ThreadControl* c = new ThreadControl;
    return *c;
}

int64_t real_clock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

// The bytes of a peek at `address` that can be read (RAM or scratchpad).
void peek_bytes(PeekBytes& p, uint32_t address, uint32_t length) {
    const uint8_t* src = nullptr;
    uint32_t n = 0;
    const uint32_t phys = address & 0x1FFFFFFFu;
    if (phys >= 0x1F800000u && phys < 0x1F800400u) {
        if (const uint8_t* pad = memory_get_scratchpad_ptr()) {
            src = pad + (phys - 0x1F800000u);
            n = 0x1F800400u - phys < length ? 0x1F800400u - phys : length;
        }
    } else {
        uint32_t size = g_psx_ram_size > PSX_RAM_STORAGE ? PSX_RAM_STORAGE : g_psx_ram_size;
        if (phys < 0x800000u && size > 0 && (phys & g_psx_ram_mask) < size) {
            const uint32_t offset = phys & g_psx_ram_mask;
            src = g_psx_ram + offset;
            n = size - offset < length ? size - offset : length;
        }
    }
    p.addr = address;
    p.len = n;
    if (n) std::memcpy(p.bytes, src, n);
}

uint32_t hb_jump_target(const CPUState* cpu) {
    if (!cpu || cpu->gpr[31] < 8) return 0;
    const uint32_t at = (cpu->gpr[31] & ~3u) - 8;
    const uint32_t phys = at & 0x1FFFFFFFu;
    const uint8_t* p = nullptr;
    if (phys >= 0x1F800000u && phys + 4 <= 0x1F800400u) {
        if (const uint8_t* pad = memory_get_scratchpad_ptr()) p = pad + (phys - 0x1F800000u);
    } else {
        const uint32_t size = g_psx_ram_size > PSX_RAM_STORAGE ? PSX_RAM_STORAGE : g_psx_ram_size;
        if (phys < 0x800000u && (phys & g_psx_ram_mask) + 4 <= size) p = g_psx_ram + (phys & g_psx_ram_mask);
    }
    if (!p) return 0;
    const uint32_t word = p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    if ((word >> 26) != 2 && (word >> 26) != 3) return 0;
    return (at & 0xF0000000u) | ((word & 0x03FFFFFFu) << 2);
}

void gather_cpu(CpuPart& c) {
    c = CpuPart{};
    const CPUState* cpu = debug_cpu_ptr;
    if (cpu) {
        c.pc = cpu->pc;
        c.hi = cpu->hi;
        c.lo = cpu->lo;
        c.sr = cpu->cop0[12];
        c.cause = cpu->cop0[13];
        c.epc = cpu->cop0[14];
        for (int i = 0; i < 32; ++i) c.gpr[i] = cpu->gpr[i];
    }
    if (const uint8_t* pad = memory_get_scratchpad_ptr()) {
        c.pad_mapped = 1;
        std::memcpy(c.pad, pad, sizeof c.pad);
    }
    const uint32_t ra = c.gpr[31], s0 = c.gpr[16];
    peek_bytes(c.ra, (ra & ~3u) - (ra >= 32 ? 32 : 0), 64);
    peek_bytes(c.s0, (s0 & ~3u) - (s0 >= 16 ? 16 : 0), 48);
    if (const uint32_t target = hb_jump_target(cpu)) peek_bytes(c.jal, target, 64);
    peek_bytes(c.overlay, 0x80165000u, 64);
}

// Reads the emulation's counters, registers and memory as they stand: on the
// emulation thread (the published record, the fatal halt) it races nothing.
void gather(MachineState& m) {
    m = MachineState{};
    m.recorded = 1;
    FreezeValues& v = m.v;
    HeartbeatSample& s = v.s;
    s.frame = debug_frame_count();
    s.cycle = psx_get_cycle_count();
    int in_exc = 0;
    u32 dispatch_count = 0;
    u64 checks = 0, entries = 0, reentry = 0;
    psx_get_freeze_diag(&checks, &dispatch_count, &in_exc, &v.cooldown, &entries, &reentry);
    s.reentry_blocks = reentry;
    s.interp_insns = g_dirty_ram_insns_run;
    s.func = g_debug_current_func_addr;
    s.store_pc = g_debug_last_store_pc;
    s.istat = __atomic_load_n(&i_stat, __ATOMIC_RELAXED);
    uint16_t stat = 0, ctrl = 0;
    device_sio_freeze_diag(&v.sio_pending, &v.sio_countdown, &stat, &ctrl, &v.card_active);
    s.sio_stat = stat;
    s.sio_ctrl = ctrl;
    s.in_exception = static_cast<uint8_t>(in_exc ? 1 : 0);
    s.mc_max_state = static_cast<uint8_t>(device_sio_mc_max_state());
    u32 value = 0, target = 0, mode = 0;
    u64 fired = 0;
    timers_get_debug(1, &value, &target, &mode, &fired);
    s.t1_count = static_cast<uint16_t>(value);
    s.t1_irq_fired = fired;
    s.gp0_writes = device_gp0_write_count();
    s.irq_delivered = g_irq_deliver_count;
    v.imask = __atomic_load_n(&i_mask, __ATOMIC_RELAXED);
    v.dispatch_count = dispatch_count;
    v.total_checks = checks;
    v.exception_entries = entries;
    v.tx_writes = device_sio_tx_writes();
    v.t1_target = target;
    v.t1_mode = mode;
    m.dirty_blocks = g_dirty_ram_blocks_run;
    m.pump_max_gap = g_dirty_pump_max_gap_insns;
    m.pump_count = g_dirty_pump_count;
    psx_bail_ledger_top(&m.bail_site_ra, &m.bail_wild_pc, &m.bail_site_sp, &m.bail_guest_sp, &m.bail_count,
                        &m.bail_unique);
    m.bail_first_site_ra = g_bail_first_site_ra;
    m.bail_first_wild_pc = g_bail_first_wild_pc;
    m.bail_first_frame = g_bail_first_frame;
    m.bail_first_in_exc = g_bail_first_in_exc;
    m.ra_tw_latched = g_ra_tw_latched;
    m.ra_tw_site = g_ra_tw_site;
    m.ra_tw_pc = g_ra_tw_pc;
    m.ra_tw_prev_ra = g_ra_tw_prev_ra;
    m.ra_tw_frame = g_ra_tw_frame;
    m.ra_tw_in_exc = g_ra_tw_in_exc;
    m.ra_tw_sp = g_ra_tw_sp;
    m.vblank_raise = g_vblank_raise_count;
    m.vblank_deliver = g_vblank_deliver_count;
    m.vblank_ack = g_vblank_ack_count;
    m.irq_deliver = g_irq_deliver_count;
    m.bail_first = g_psx_bail_first;
    m.bail_resolved = g_psx_bail_resolved;
    m.bail_flattened = g_psx_bail_flattened;
    m.bail_anomaly = g_psx_bail_anomaly;
    m.present_slow_count = debug_host_present_slow_count();
    m.present_vsync_disabled = debug_host_present_vsync_disabled();
    m.block_log_seq = g_dirty_ram_block_log_seq;
    m.block_log = g_dirty_ram_block_log;
    m.mdec_age = mdec_color_age_cycles();
    gather_cpu(m.cpu);
}

#if defined(__SANITIZE_THREAD__)
// The race detector's dynamic annotations (its runtime defines them): reads
// between the two calls are neither recorded nor checked.
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

// The one routine that reads the live state from a thread other than the
// emulation's: a dump of a held emulation thread and the fatal paths. The reads
// race the emulation thread by design (it is held, or the process is ending).
// The race detector's suppressions (tests/sanitizer/tsan.supp) name this
// routine, which is therefore never inlined; under the detector its reads are
// also left unrecorded, since a report whose earlier access is such a read,
// long past, no longer has that read's stack to match a suppression against.
__attribute__((noinline)) void freeze_dump_copy_live_state(MachineState* out) {
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
#endif
    gather(*out);
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
}

// Takes `hold`'s lock, waiting at most about `ms` milliseconds. The fatal paths
// use it: they may run on a thread that a signal stopped while it held the lock.
bool lock_within(std::unique_lock<std::mutex>& hold, int ms) {
    for (int i = 0; i < ms; ++i) {
        if (hold.try_lock()) return true;
        const timespec one{0, 1000000};
        nanosleep(&one, nullptr);
    }
    return hold.try_lock();
}

// Makes `m` the newest record; with `wait_ms` >= 0 gives up (false) when the
// lock is not free within that time.
bool record_put(const MachineState& m, int wait_ms) {
    std::unique_lock<std::mutex> hold(s_record_lock, std::defer_lock);
    if (wait_ms < 0) hold.lock();
    else if (!lock_within(hold, wait_ms)) return false;
    std::memcpy(&s_record, &m, sizeof m);
    ++s_record_count;
    if (void (*hold)() = s_publish_hold.load()) hold();
    return true;
}

// A copy of the newest record (the empty state before the first) and the count
// of records published; with `wait_ms` >= 0 gives up (false, nothing copied)
// when the lock is not free within that time.
bool record_take(MachineState& m, uint32_t* count, int wait_ms) {
    std::unique_lock<std::mutex> hold(s_record_lock, std::defer_lock);
    if (wait_ms < 0) hold.lock();
    else if (!lock_within(hold, wait_ms)) return false;
    std::memcpy(&m, &s_record, sizeof m);
    if (count) *count = s_record_count;
    return true;
}

// How long the fatal paths wait for a lock another thread holds.
constexpr int kFatalLockWaitMs = 50;

// Video decoding within the last `frames` frames at the record's moment, by
// mdec_recently_active's window (338688 cycles a frame, and half of one more).
int mdec_active_in_record(unsigned frames) {
    const int64_t age = s_tick_state.mdec_age;
    return age >= 0 && age <= static_cast<int64_t>(frames) * 338688 + 169344 ? 1 : 0;
}

// The tick's own values on top of a record: the wall clock, the server's send
// stall, and a test's sample source.
void finish_sample(MachineState& m, int64_t wall) {
    HeartbeatSample& s = m.v.s;
    s.wall = wall;
    s.tcp_ms = debug_server_get_tcp_stall_ms();
    if (s_sources.sample) {
        s_sources.sample(&s);
        if (!s_sources.clock) s.wall = wall;
    }
}

// ---- text pieces ----------------------------------------------------------------

void line_begin(Out& o, const char* key) {
    o.str("  \"");
    o.str(key);
    o.str("\":");
}
void m_dec(Out& o, const char* key, uint64_t v) {
    line_begin(o, key);
    o.dec(v);
    o.str(",\n");
}
void m_sdec(Out& o, const char* key, int64_t v) {
    line_begin(o, key);
    o.sdec(v);
    o.str(",\n");
}
void m_x8(Out& o, const char* key, uint32_t v) {
    line_begin(o, key);
    o.x8(v);
    o.str(",\n");
}
void m_x4(Out& o, const char* key, uint32_t v) {
    line_begin(o, key);
    o.x4(v);
    o.str(",\n");
}

void sample_object(Out& o, const HeartbeatSample& s) {
    o.str("{\"wall\":");
    o.sdec(s.wall);
    o.str(",\"frame\":");
    o.dec(s.frame);
    o.str(",\"cyc\":");
    o.dec(s.cycle);
    o.str(",\"exc_re\":");
    o.dec(s.reentry_blocks);
    o.str(",\"dirty_insns\":");
    o.dec(s.interp_insns);
    o.str(",\"cur_fn\":");
    o.x8(s.func);
    o.str(",\"store_pc\":");
    o.x8(s.store_pc);
    o.str(",\"i_stat\":");
    o.x8(s.istat);
    o.str(",\"sio_stat\":");
    o.x4(s.sio_stat);
    o.str(",\"sio_ctrl\":");
    o.x4(s.sio_ctrl);
    o.str(",\"in_exc\":");
    o.dec(s.in_exception);
    o.str(",\"mc_max\":");
    o.dec(s.mc_max_state);
    o.str(",\"t1_count\":");
    o.dec(s.t1_count);
    o.str(",\"t1_irq_fired\":");
    o.dec(s.t1_irq_fired);
    o.str(",\"tcp_ms\":");
    o.dec(s.tcp_ms);
    o.put('}');
}

// The ring's samples, oldest first, one per line; samples that no longer fit end the list.
void ring_lines(Out& o, const HeartbeatSample* ring, int head, int count) {
    for (int i = 0; i < count; ++i) {
        const HeartbeatSample& s = ring[(head - count + i + 2 * kRing) % kRing];
        const size_t m = o.mark();
        o.str("    ");
        sample_object(o, s);
        if (i + 1 < count) o.put(',');
        o.put('\n');
        if (!o.commit(m)) break;
    }
}

// One peek object.
void hb_peek(Out& o, const PeekBytes& p) {
    o.str("{\"addr\":");
    o.x8(p.addr);
    o.str(",\"len\":");
    o.dec(p.len);
    o.str(",\"hex\":\"");
    for (uint32_t i = 0; i < p.len; ++i) o.hex(p.bytes[i], 2, true);
    o.str("\"}");
}

// The CPU and scratchpad text of a record's CPU part (see hb_format_cpu_scratchpad);
// for the empty state (nothing published yet) the text says so and shows no values.
size_t format_cpu_part(const MachineState& st, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (size < 64) return 0;
    Out o(buffer, size);
    if (!st.recorded) {
        o.str("  \"cpu\":\"no record published yet\",\n  \"scratchpad\":\"\",\n  \"ram_peeks\":null");
        return o.commit(0) ? o.pos : 0;
    }
    const CpuPart& c = st.cpu;
    o.str("  \"cpu\":{\"pc\":");
    o.x8(c.pc);
    o.str(",\"hi\":");
    o.x8(c.hi);
    o.str(",\"lo\":");
    o.x8(c.lo);
    o.str(",\"sr\":");
    o.x8(c.sr);
    o.str(",\"cause\":");
    o.x8(c.cause);
    o.str(",\"epc\":");
    o.x8(c.epc);
    o.str(",\"iec\":");
    o.dec(c.sr & 1u);
    o.str(",\"im2\":");
    o.dec((c.sr >> 10) & 1u);
    o.str(",\"gpr\":[");
    for (int i = 0; i < 32; ++i) {
        if (i) o.put(',');
        o.x8(c.gpr[i]);
    }
    o.str("]},\n");
    if (!o.commit(0)) return 0;
    size_t m = o.mark();
    o.str("  \"scratchpad\":\"");
    if (c.pad_mapped)
        for (int i = 0; i < 1024; ++i) o.hex(c.pad[i], 2, true);
    o.str("\",\n");
    if (!o.commit(m)) return o.pos;
    m = o.mark();
    o.str("  \"ram_peeks\":{\"ra\":");
    hb_peek(o, c.ra);
    o.str(",\"s0\":");
    hb_peek(o, c.s0);
    o.str(",\"jal_target\":");
    hb_peek(o, c.jal);
    o.str(",\"overlay_80165000\":");
    hb_peek(o, c.overlay);
    o.put('}');
    o.commit(m);
    return o.pos;
}

const char* fatal_reason() { return __atomic_load_n(&g_psx_fatal_reason, __ATOMIC_ACQUIRE); }

size_t format_fatal(const char* reason, char* out, size_t size) {
    if (!reason) return 0;
    return debug_json::escape_text(reason, out, size, 382, true, false);
}

// The heartbeat file text for this tick's values; its length (0 when it did not fit).
size_t heartbeat_file_text(const MachineState& st) {
    const FreezeValues& v = st.v;
    const HeartbeatSample& s = v.s;
    Out o(s_file_text, sizeof s_file_text);
    o.str("{\n");
    line_begin(o, "backend");
    o.qstr(s_backend);
    o.str(",\n");
    m_sdec(o, "wall_clock_epoch", s.wall);
    m_dec(o, "frame_count", s.frame);
    m_dec(o, "psx_cycle_count", s.cycle);
    m_x8(o, "current_func", s.func);
    m_x8(o, "last_store_pc", s.store_pc);
    m_dec(o, "total_checks", v.total_checks);
    m_dec(o, "dispatch_count", v.dispatch_count);
    m_sdec(o, "in_exception", s.in_exception);
    m_sdec(o, "post_exception_cooldown", v.cooldown);
    m_dec(o, "exception_entries", v.exception_entries);
    m_dec(o, "exception_reentry_blocks", s.reentry_blocks);
    m_sdec(o, "sio_irq_pending", v.sio_pending);
    m_sdec(o, "sio_irq_countdown", v.sio_countdown);
    m_x4(o, "sio_stat", s.sio_stat);
    m_x4(o, "sio_ctrl", s.sio_ctrl);
    m_sdec(o, "sio_card_active", v.card_active);
    m_x8(o, "i_stat", s.istat);
    m_x8(o, "i_mask", v.imask);
    m_sdec(o, "mc_max_state", s.mc_max_state);
    m_sdec(o, "tx_writes", v.tx_writes);
    m_dec(o, "dirty_ram_blocks", st.dirty_blocks);
    m_dec(o, "dirty_ram_insns", s.interp_insns);
    m_dec(o, "dirty_pump_max_gap_insns", st.pump_max_gap);
    m_dec(o, "dirty_pump_count", st.pump_count);
    m_dec(o, "t1_count", s.t1_count);
    m_dec(o, "t1_target", v.t1_target);
    m_x4(o, "t1_mode", v.t1_mode);
    m_dec(o, "t1_clock_src", (v.t1_mode >> 8) & 3u);
    m_dec(o, "t1_irq_on_target", (v.t1_mode >> 4) & 1u);
    m_dec(o, "t1_irq_fired", s.t1_irq_fired);
    m_x8(o, "bail_top_site_ra", st.bail_site_ra);
    m_x8(o, "bail_top_wild_pc", st.bail_wild_pc);
    m_x8(o, "bail_top_site_sp", st.bail_site_sp);
    m_x8(o, "bail_top_guest_sp", st.bail_guest_sp);
    m_dec(o, "bail_top_count", st.bail_count);
    m_dec(o, "bail_unique_keys", st.bail_unique);
    m_x8(o, "bail_first_site_ra", st.bail_first_site_ra);
    m_x8(o, "bail_first_wild_pc", st.bail_first_wild_pc);
    m_dec(o, "bail_first_frame", st.bail_first_frame);
    m_dec(o, "bail_first_in_exc", st.bail_first_in_exc);
    m_dec(o, "ra_tw_latched", st.ra_tw_latched);
    m_dec(o, "ra_tw_site", st.ra_tw_site);
    m_x8(o, "ra_tw_pc", st.ra_tw_pc);
    m_x8(o, "ra_tw_prev_ra", st.ra_tw_prev_ra);
    m_dec(o, "ra_tw_frame", st.ra_tw_frame);
    m_dec(o, "ra_tw_in_exc", st.ra_tw_in_exc);
    m_x8(o, "ra_tw_sp", st.ra_tw_sp);
    m_dec(o, "vblank_raise_count", st.vblank_raise);
    m_dec(o, "vblank_deliver_count", st.vblank_deliver);
    m_dec(o, "vblank_ack_count", st.vblank_ack);
    m_dec(o, "irq_deliver_count", st.irq_deliver);
    m_dec(o, "tcp_send_stall_ms", s.tcp_ms);
    m_dec(o, "tcp_clients_dropped", debug_server_get_tcp_drops());
    m_dec(o, "bail_first", st.bail_first);
    m_dec(o, "bail_resolved", st.bail_resolved);
    m_dec(o, "bail_flattened", st.bail_flattened);
    m_dec(o, "bail_anomaly", st.bail_anomaly);
    m_dec(o, "automatic_freeze_dumps", s_policy.dumps_written);
    m_dec(o, "failed_freeze_dumps", s_policy.dumps_failed);
    m_dec(o, "suppressed_freeze_events", s_policy.events_suppressed);
    m_dec(o, "automatic_freeze_dump_limit", 2);
    line_begin(o, "fatal");
    char fatal[384];
    if (const char* reason = fatal_reason()) {
        format_fatal(reason, fatal, sizeof fatal);
        o.qstr(fatal);
    } else {
        o.str("null");
    }
    o.str(",\n");
    line_begin(o, "ring");
    o.str("[\n");
    if (!o.commit(0)) return 0;
    ring_lines(o, s_ring, s_ring_head, s_ring_count);
    size_t m = o.mark();
    o.str("  ],\n");
    format_cpu_part(st, s_cpu_text_tick, sizeof s_cpu_text_tick);
    o.str(s_cpu_text_tick);
    o.str("\n}\n");
    if (!o.commit(m)) return 0;
    return o.pos;
}

bool take_dump_flag() {
    int expected = 0;
    return s_dump_in_progress.compare_exchange_strong(expected, 1);
}

// One freeze dump of `st` with the ring given (the heartbeat thread's own), or
// with a copy of the ring taken under its lock when `ring` is null.
int write_dump(const MachineState& st, const HeartbeatSample* ring, int head, int count) {
    if (!take_dump_flag()) return 0;
    if (!ring) {
        std::unique_lock<std::mutex> hold(s_ring_lock, std::defer_lock);
        // A fatal path may run on the thread that holds the lock (a fault in the
        // heartbeat itself): the ring is then left out rather than waited for.
        head = count = 0;
        if (lock_within(hold, kFatalLockWaitMs)) {
            std::memcpy(s_dump_ring, s_ring, sizeof s_dump_ring);
            head = s_ring_head;
            count = s_ring_count;
        }
        ring = s_dump_ring;
    }
    const FreezeValues& v = st.v;
    const uint32_t kind = s_last_wedge_kind.load();
    const uint32_t sequence = s_dump_sequence.fetch_add(1);
    char name[128];
    if (!freeze_dump_format_path(name, sizeof name, s_backend, v.s.wall, sequence)) {
        s_dump_in_progress.store(0);
        return 0;
    }
    const HeartbeatSample& s = v.s;
    Out o(s_dump_text, sizeof s_dump_text);
    o.str("{\n");
    line_begin(o, "backend");
    o.qstr(s_backend);
    o.str(",\n");
    m_sdec(o, "wall_clock_epoch", s.wall);
    m_dec(o, "frame_count", s.frame);
    m_dec(o, "psx_cycle_count", s.cycle);
    m_x8(o, "current_func", s.func);
    m_x8(o, "last_store_pc", s.store_pc);
    m_dec(o, "total_checks", v.total_checks);
    m_dec(o, "dispatch_count", v.dispatch_count);
    m_sdec(o, "in_exception", s.in_exception);
    m_dec(o, "exception_entries", v.exception_entries);
    m_dec(o, "exception_reentry_blocks", s.reentry_blocks);
    m_x4(o, "sio_stat", s.sio_stat);
    m_x4(o, "sio_ctrl", s.sio_ctrl);
    m_sdec(o, "sio_card_active", v.card_active);
    m_x8(o, "i_stat", s.istat);
    m_x8(o, "i_mask", v.imask);
    m_sdec(o, "mc_max_state", s.mc_max_state);
    m_sdec(o, "tx_writes", v.tx_writes);
    m_dec(o, "dirty_ram_blocks", st.dirty_blocks);
    m_dec(o, "dirty_ram_insns", s.interp_insns);
    m_dec(o, "dirty_pump_max_gap_insns", st.pump_max_gap);
    m_dec(o, "dirty_pump_count", st.pump_count);
    m_dec(o, "tcp_send_stall_ms", s.tcp_ms);
    m_dec(o, "tcp_clients_dropped", debug_server_get_tcp_drops());
    m_dec(o, "bail_first", st.bail_first);
    m_dec(o, "bail_resolved", st.bail_resolved);
    m_dec(o, "bail_flattened", st.bail_flattened);
    m_dec(o, "bail_anomaly", st.bail_anomaly);
    m_sdec(o, "present_slow_count", st.present_slow_count);
    m_sdec(o, "present_vsync_disabled", st.present_vsync_disabled);
    m_dec(o, "wedge_kind", kind);
    line_begin(o, "wedge_kind_name");
    o.qstr(wedge_kind_name(kind));
    o.str(",\n");
    line_begin(o, "caps");
    o.str("{\"wtrace_all\":262144,\"wtrace\":65536,\"frames\":3600,\"sio_pc\":65536,\"thread\":65536,"
          "\"restore\":65536,\"fn_entry\":65536,\"dirty_block\":262144},\n");
    line_begin(o, "heartbeat_ring");
    o.str("[\n");
    bool ok = o.commit(0);
    if (ok) {
        ring_lines(o, ring, head, count);
        const size_t m = o.mark();
        o.str("  ],\n");
        // The traces this system does not keep are empty lists; the frame history is
        // not allocated.
        for (const char* key : {"wtrace_all", "wtrace", "frame_history", "sio_pc_trace", "thread_trace", "restore_trace",
                                "fn_entry"}) {
            line_begin(o, key);
            o.str("[],\n");
        }
        line_begin(o, "dirty_block");
        o.put('[');
        const uint64_t block_seq = st.block_log_seq;
        if (block_seq != 0 && st.block_log.seq == block_seq - 1) {
            const PsxDirtyBlockLogRecord& r = st.block_log;
            o.str("{\"seq\":");
            o.dec(r.seq);
            const uint32_t words[] = {r.target, r.ra, r.a0, r.a1, r.a2, r.a3, r.t0, r.t1, r.sp};
            const char* keys[] = {"target", "ra", "a0", "a1", "a2", "a3", "t0", "t1", "sp"};
            for (int i = 0; i < 9; ++i) {
                o.str(",\"");
                o.str(keys[i]);
                o.str("\":");
                o.x8(words[i]);
            }
            o.str(",\"frame\":");
            o.dec(r.frame);
            o.put('}');
        }
        o.str("],\n");
        // The main thread's native stack is not captured on this platform.
        line_begin(o, "main_stack");
        o.str("[],\n");
        line_begin(o, "main_stack_samples");
        o.str("[]\n,\n");
        format_cpu_part(st, s_cpu_text_dump, sizeof s_cpu_text_dump);
        o.str(s_cpu_text_dump);
        o.str("\n}\n");
        ok = o.commit(m);
    }
    if (ok) ok = diagnostics_write_file(name, s_dump_text, o.pos);
    s_dump_in_progress.store(0);
    return ok ? 1 : 0;
}

void thread_main() {
    platform_crash_prepare_thread();
    ThreadControl& c = control();
    std::unique_lock<std::mutex> lock(c.lock);
    while (!c.stop) {
        lock.unlock();
        freeze_heartbeat_tick();
        lock.lock();
        c.wake.wait_for(lock, std::chrono::milliseconds(100), [&c] { return c.stop; });
    }
}

}  // namespace

const char* wedge_kind_name(uint32_t kind) {
    switch (kind) {
        case kWedgeNone: return "none";
        case kWedgeHardFreeze: return "hard_freeze";
        case kWedgeReentryStorm: return "reentry_storm";
        case kWedgeSlowFrames: return "slow_frames";
        case kWedgeFatal: return "fatal";
        case kWedgeSpinFreeze: return "spin_freeze";
        default: return "unknown";
    }
}

int freeze_dump_policy_observe(FreezeDumpPolicy* p, uint32_t kind, int fatal) {
    if (!p || fatal) return 0;
    if (kind == kWedgeNone) {
        if (p->in_episode && ++p->quiet_samples >= 20) p->quiet_samples = p->episode_kind = p->in_episode = 0;
        return 0;
    }
    if (kind != kWedgeHardFreeze && kind != kWedgeReentryStorm && kind != kWedgeSlowFrames && kind != kWedgeSpinFreeze)
        return 0;
    p->quiet_samples = 0;
    bool hard = kind == kWedgeHardFreeze;
    if (p->in_episode) {
        if (!hard || p->episode_kind == kWedgeHardFreeze) return 0;
        p->episode_kind = kWedgeHardFreeze;  // escalates to a hard freeze
        hard = true;
    } else {
        p->in_episode = 1;
        p->episode_kind = kind;
    }
    if (hard ? p->hard_exhausted : p->other_exhausted) {
        ++p->events_suppressed;
        return 0;
    }
    p->pending_class = hard ? static_cast<uint32_t>(kWedgeHardFreeze) : kind;
    return 1;
}

void freeze_dump_policy_record_result(FreezeDumpPolicy* p, int ok) {
    if (!p || p->pending_class == 0) return;
    const bool hard = p->pending_class == kWedgeHardFreeze;
    if (ok) {
        (hard ? p->hard_exhausted : p->other_exhausted) = 1;
        ++p->dumps_written;
    } else {
        ++p->dumps_failed;
        uint32_t& failures = hard ? p->hard_failures : p->other_failures;
        if (++failures >= 3) (hard ? p->hard_exhausted : p->other_exhausted) = 1;
        p->in_episode = p->episode_kind = p->quiet_samples = 0;
    }
    p->pending_class = 0;
}

void freeze_heartbeat_set_sources(const HeartbeatSources* sources) { s_sources = sources ? *sources : HeartbeatSources{}; }

uint32_t freeze_heartbeat_tick() {
    // The newest record the emulation thread published; ticks without a new one
    // are counted.
    uint32_t count = 0;
    record_take(s_tick_state, &count, -1);
    if (count != s_tick_count) {
        s_tick_count = count;
        s_ticks_unpublished = 0;
    } else if (s_ticks_unpublished < kRing) {
        ++s_ticks_unpublished;
    }
    MachineState& st = s_tick_state;
    const int64_t wall = s_sources.clock ? s_sources.clock() : real_clock();
    finish_sample(st, wall);
    const int held_before = s_ring_count;
    const HeartbeatSample old = s_ring[(s_ring_head - kFreezeTicks + kRing) % kRing];
    {
        std::lock_guard<std::mutex> hold(s_ring_lock);
        s_ring[s_ring_head] = st.v.s;
        s_ring_head = (s_ring_head + 1) % kRing;
        if (s_ring_count < kRing) ++s_ring_count;
        if (s_paused.load()) s_ring_count = 0;
    }
    WedgeKind kind = kWedgeNone;
    if (s_paused.load()) {
        s_last_wedge_kind.store(0);
    } else {
        if (held_before >= kFreezeTicks) {
            const HeartbeatSample& n = st.v.s;
            // A wait loop looks the same from tick to tick (the intro's vertical-blank
            // wait): a guest that still presents frames (draws through the GPU) or
            // takes interrupts is waiting, not spinning.
            const bool no_progress = n.func == old.func && n.store_pc == old.store_pc &&
                                     n.interp_insns == old.interp_insns && n.gp0_writes == old.gp0_writes &&
                                     n.irq_delivered == old.irq_delivered;
            const uint64_t frames = n.frame > old.frame ? n.frame - old.frame : 0;
            const uint64_t reentries = n.reentry_blocks > old.reentry_blocks ? n.reentry_blocks - old.reentry_blocks : 0;
            const auto mdec = s_sources.mdec_active ? s_sources.mdec_active : mdec_active_in_record;
            if (n.frame <= old.frame) kind = kWedgeHardFreeze;
            else if (reentries / frames > 20000) kind = kWedgeReentryStorm;
            else if (frames < 10) kind = kWedgeSlowFrames;
            else if (!no_progress) kind = kWedgeNone;
            else kind = mdec(static_cast<unsigned>(frames + 1)) ? kWedgeNone : kWedgeSpinFreeze;
        }
        if (freeze_dump_policy_observe(&s_policy, kind, fatal_reason() != nullptr)) {
            s_last_wedge_kind.store(kind);
            int ok;
            if (s_ticks_unpublished >= kFreezeTicks) {
                // Nothing published for the freeze period: the emulation thread is
                // held, and the dump shows the machine as it stands now.
                freeze_dump_copy_live_state(&s_tick_live);
                finish_sample(s_tick_live, wall);
                ok = write_dump(s_tick_live, s_ring, s_ring_head, s_ring_count);
            } else {
                ok = write_dump(st, s_ring, s_ring_head, s_ring_count);
            }
            freeze_dump_policy_record_result(&s_policy, ok);
        }
    }
    const size_t n = heartbeat_file_text(st);
    if (n > 0 && n < sizeof s_file_text) diagnostics_write_file("psx_freeze_heartbeat.json", s_file_text, n);
    return kind;
}

void freeze_heartbeat_reset() {
    {
        std::lock_guard<std::mutex> hold(s_ring_lock);
        s_ring_head = s_ring_count = 0;
        std::memset(s_ring, 0, sizeof s_ring);
    }
    s_tick_state = MachineState{};
    s_publish_state = MachineState{};
    {
        std::lock_guard<std::mutex> hold(s_record_lock);
        s_record = MachineState{};
        s_tick_count = ++s_record_count;
    }
    s_ticks_unpublished = 0;
    s_policy = FreezeDumpPolicy{};
    s_dump_sequence.store(0);
    s_last_wedge_kind.store(0);
    s_fatal_dumped.store(false);
    s_paused.store(0);
}

const FreezeDumpPolicy& freeze_heartbeat_policy() { return s_policy; }

void freeze_heartbeat_start(const char* name) {
    debug_control_install_crash();
    ThreadControl& c = control();
    std::lock_guard<std::mutex> lock(c.lock);
    if (c.started) return;
    if (name && name[0]) {
        std::strncpy(s_backend, name, sizeof s_backend - 1);
        s_backend[sizeof s_backend - 1] = '\0';
    }
    c.stop = false;
    // The first record, from the thread that starts the heartbeat (the emulation
    // thread, before it runs the guest): the first tick has the machine to show.
    freeze_heartbeat_publish();
    try {
        c.thread = new std::thread(thread_main);
        c.started = true;
    } catch (...) {
        c.started = false;  // a later call may try again
        return;
    }
    // Every exit joins the thread, also one that skips the orderly shutdown.
    static bool at_exit = false;
    if (!at_exit) at_exit = std::atexit([] { freeze_heartbeat_stop(); }) == 0;
}

void freeze_heartbeat_stop() {
    ThreadControl& c = control();
    std::thread* thread;
    {
        std::lock_guard<std::mutex> lock(c.lock);
        if (!c.started) return;
        c.stop = true;
        thread = c.thread;
    }
    c.wake.notify_all();
    if (thread->get_id() == std::this_thread::get_id()) return;  // never joins itself
    thread->join();
    std::lock_guard<std::mutex> lock(c.lock);
    delete c.thread;
    c.thread = nullptr;
    c.started = false;
}

void freeze_heartbeat_publish() {
    gather(s_publish_state);
    record_put(s_publish_state, -1);
}


void freeze_heartbeat_set_paused(int paused) { s_paused.store(paused ? 1 : 0); }

void freeze_heartbeat_fatal_dump(const char*) {
    if (s_fatal_dumped.exchange(true)) return;
    // The fatal paths run on the emulation thread (the halt) or on any thread (a
    // signal): the machine as it stands, copied out live, becomes the newest
    // record, and the dump shows it with the tick's values.
    static MachineState live;
    freeze_dump_copy_live_state(&live);
    finish_sample(live, s_sources.clock ? s_sources.clock() : real_clock());
    s_last_wedge_kind.store(kWedgeFatal);
    // The copy also becomes the newest record, unless the record's lock is held
    // by a thread this signal stopped (then the lock is not waited for). The
    // dump writes this copy, header and record alike, whatever is published
    // meanwhile.
    record_put(live, kFatalLockWaitMs);
    write_dump(live, nullptr, 0, 0);
}

void freeze_heartbeat_set_publish_hold(void (*hold)()) { s_publish_hold.store(hold); }

int freeze_dump_write(int64_t wall, uint64_t frame, uint64_t cycle, uint64_t reentry_blocks, uint32_t func,
                      uint32_t store_pc, uint32_t istat, uint32_t imask, uint32_t in_exception, uint64_t total_checks,
                      uint32_t dispatch_count, uint64_t exception_entries, uint16_t sio_stat, uint16_t sio_ctrl,
                      uint32_t card_active, uint32_t mc_max_state, uint32_t tx_writes) {
    // The values not passed come from the newest published record. When a
    // thread holds the record's lock for long (one a signal stopped), the dump
    // is refused rather than waited for.
    MachineState st;
    if (!record_take(st, nullptr, kFatalLockWaitMs)) return 0;
    FreezeValues& v = st.v;
    v.s.wall = wall;
    v.s.frame = frame;
    v.s.cycle = cycle;
    v.s.reentry_blocks = reentry_blocks;
    v.s.func = func;
    v.s.store_pc = store_pc;
    v.s.istat = istat;
    v.imask = imask;
    v.s.in_exception = static_cast<uint8_t>(in_exception ? 1 : 0);
    v.total_checks = total_checks;
    v.dispatch_count = dispatch_count;
    v.exception_entries = exception_entries;
    v.s.sio_stat = sio_stat;
    v.s.sio_ctrl = sio_ctrl;
    v.card_active = static_cast<int>(card_active);
    v.s.mc_max_state = static_cast<uint8_t>(mc_max_state);
    v.tx_writes = tx_writes;
    v.s.tcp_ms = debug_server_get_tcp_stall_ms();
    return write_dump(st, nullptr, 0, 0);
}

int freeze_dump_format_path(char* buffer, size_t size, const char* name, int64_t wall, uint32_t sequence) {
    if (!buffer || size == 0) return 0;
    Out o(buffer, size);
    o.str("psx_freeze_dump_");
    o.str(name ? name : "");
    o.put('_');
    o.sdec(wall);
    o.put('_');
    o.dec(sequence);
    o.str(".json");
    return o.commit(0) && o.pos > 0 ? 1 : 0;
}

size_t hb_format_cpu_scratchpad(char* buffer, size_t size) {
    // The CPU part of the newest published record (the text says that none was
    // published before the first).
    MachineState m;
    record_take(m, nullptr, -1);
    return format_cpu_part(m, buffer, size);
}
