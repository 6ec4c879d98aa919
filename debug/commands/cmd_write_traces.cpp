// Debug commands: byte watchpoints, write-trace ranges and the write-trace rings, the
// call-focus ring, the CD-ROM sector timing ring and the one-shot freeze check.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debug/server/commands.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/server/server_switches.h"
#include "debug/commands/rings.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio_diag.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/dispatch/precise_slice.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/traps.h"

// Freeze diagnostics of the guest core that it does not keep in this program (read
// as zero until it does).
namespace {

// The error text in cmd_watch repeats this number, and the one in cmd_wtrace_arm repeats the next,
// so a change here has to be made there as well.
constexpr int kWatchSlots = 8;
constexpr int kWtraceRanges = 64;

// A slot with armed 0 is free, whatever its other fields still hold. Disarming clears only that
// flag, and the next cmd_watch to take the slot overwrites all three fields.
struct Watchpoint {
    uint32_t address;
    uint8_t value;
    uint32_t armed;
} s_watchpoints[kWatchSlots] = {};

// Rows are {lo, hi}. Only the first s_wtrace_range_count rows count, packed without gaps; rows
// beyond that may hold old bounds.
uint32_t s_wtrace_ranges[kWtraceRanges][2] = {};
int s_wtrace_range_count = 0;

// A block of records times size bytes. data stays null until debug_trace_rings_after_listen runs,
// or after a failed allocation, and the dump commands test it for that reason.
struct Ring {
    void* data;
    size_t records, size;
};
// The record counts of these rings appear again as literal "capacity" values in the stats replies
// and must be changed together. Memory is records times size: this ring takes 26 MiB, s_wtrace_all
// 128 MiB and s_call_focus 208 MiB.
Ring s_wtrace = {nullptr, 262144, 104};
Ring s_wtrace_boot = {nullptr, 262144, 104};
Ring s_wtrace_all = {nullptr, 4194304, 32};
Ring s_wtrace_trans = {nullptr, 1048576, 72};
Ring s_call_focus = {nullptr, 1048576, 208};

MmioTraceRings s_mmio = {};

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

// Does nothing for a ring that already has memory, so a second start keeps its contents. A failed
// calloc leaves data null, and the ring's dump command then answers with its "not initialized"
// error.
void allocate(Ring& r) {
    if (!r.data) r.data = std::calloc(r.records, r.size);
}
void allocate_raw(void** p, size_t records, size_t size) {
    if (!*p) *p = std::calloc(records, size);
}

// A ring that was never allocated stays that way, so a reset does not bring one into being. The
// reset commands answer ok in either case.
void refill(Ring& r) {
    if (r.data) debug_ring_refill(&r.data, r.records, r.size);
}

// A ring listing is built in a reply buffer of the size its command gives; "oom" when
// the buffer cannot be had.
__attribute__((format(printf, 3, 4))) void send_in_buffer(int id, size_t bytes, const char* format, ...) {
    // The heap is used because the sizes depend on the client's count and can pass 1 MiB.
    // vsnprintf is bounded by the same size, so a longer text would be cut, not overrun the
    // buffer.
    char* buf = static_cast<char*>(std::malloc(bytes));
    if (!buf) return send_error(id, "oom");
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, bytes, format, ap);
    va_end(ap);
    debug_server_send_line(buf);
    std::free(buf);
}

}  // namespace

void debug_ring_refill(void** ring, size_t records, size_t record_size) {
    // The old block is released before the new one is requested, so a 208 MiB ring never needs
    // twice that. The address may change, so no one may keep a copy of the pointer across a reset;
    // if calloc fails, the ring is null.
    std::free(*ring);
    *ring = std::calloc(records, record_size);
}

// Hands out the one shared object, not a copy. Its ring pointers are null until
// debug_trace_rings_after_listen has run.
MmioTraceRings& mmio_trace_rings() { return s_mmio; }

void debug_trace_rings_after_listen() {
    allocate(s_wtrace);
    allocate(s_wtrace_boot);
    allocate(s_wtrace_all);
    allocate(s_wtrace_trans);
    allocate(s_call_focus);
    allocate_raw(&s_mmio.trace, 262144, 80);
    allocate_raw(&s_mmio.gp1_trace, 524288, 80);
    allocate_raw(&s_mmio.read_trace, 262144, 80);
    const ServerSwitchState& sw = server_switches();
    // Copies the whole default table over the first rows, so that table must fit in the 64 rows
    // here. Calling this function again drops ranges armed since and all watchpoints, while the
    // rings keep their contents.
    std::memcpy(s_wtrace_ranges, sw.wtrace_default, sizeof sw.wtrace_default);
    s_wtrace_range_count = kWtraceDefaultRanges;
    mmio_rtrace_set_defaults();
    std::memset(s_watchpoints, 0, sizeof s_watchpoints);
}

// ---- watchpoints and ranges ---------------------------------------------------------------

void cmd_watch(int id, const char* line) {
    uint32_t addr;
    if (!json_get_hex(line, "addr", &addr)) return send_error(id, "missing addr");
    // Takes the lowest free slot and records the byte's present value with it. Addresses are not
    // compared, so watching one address twice uses two slots.
    for (int i = 0; i < kWatchSlots; ++i) {
        if (s_watchpoints[i].armed) continue;
        s_watchpoints[i] = Watchpoint{addr, static_cast<uint8_t>(psx_read_byte(addr)), 1};
        return debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"slot\":%d,\"addr\":\"0x%08X\"}", id, i, addr);
    }
    send_error(id, "all watchpoint slots full (max 8)");
}

void cmd_unwatch(int id, const char* line) {
    uint32_t addr;
    if (!json_get_hex(line, "addr", &addr)) return send_error(id, "missing addr");
    for (Watchpoint& w : s_watchpoints) {
        // The armed test is needed because a freed slot keeps its old address. Only the first
        // match is released, and the address must be given as it was armed: 0x00001000 does not
        // match 0x80001000.
        if (!w.armed || w.address != addr) continue;
        w.armed = 0;
        return send_ok(id);
    }
    send_error(id, "watchpoint not found");
}

void cmd_wtrace_arm(int id, const char* line) {
    if (s_wtrace_range_count >= kWtraceRanges) return send_error(id, "max ranges reached (64)");
    uint32_t lo, hi;
    if (!json_get_hex(line, "lo", &lo)) return send_error(id, "missing lo");
    if (!json_get_hex(line, "hi", &hi)) return send_error(id, "missing hi");
    // The slot is taken only after both bounds have been read, so a refused request leaves the
    // table unchanged.
    const int slot = s_wtrace_range_count++;
    // Bounds are stored without the three segment bits: 0x80010000 is kept, and echoed in the
    // reply, as 0x00010000.
    s_wtrace_ranges[slot][0] = lo & 0x1FFFFFFFu;
    s_wtrace_ranges[slot][1] = hi & 0x1FFFFFFFu;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"slot\":%d,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\"}", id, slot,
                          s_wtrace_ranges[slot][0], s_wtrace_ranges[slot][1]);
}

void cmd_wtrace_disarm(int id, const char* line) {
    long long slot;
    if (!json_get_int(line, "slot", &slot) || slot < 0 || slot >= s_wtrace_range_count)
        return send_error(id, "invalid slot");
    // Closes the gap by moving each later row down one, in rising order so that no row is
    // overwritten before it is copied. Slot numbers shift with it: after disarming 1 of 0..3, the
    // former 2 and 3 answer to 1 and 2.
    for (int i = static_cast<int>(slot); i + 1 < s_wtrace_range_count; ++i) {
        s_wtrace_ranges[i][0] = s_wtrace_ranges[i + 1][0];
        s_wtrace_ranges[i][1] = s_wtrace_ranges[i + 1][1];
    }
    --s_wtrace_range_count;
    send_ok(id);
}

void cmd_wtrace_disarm_all(int id, const char*) {
    // Dropping the count is enough, since rows past it are not read; later arms fill them again
    // from slot 0.
    s_wtrace_range_count = 0;
    send_ok(id);
}

void cmd_wtrace_reset(int id, const char*) {
    refill(s_wtrace);
    send_ok(id);
}

void cmd_wtrace_ranges(int id, const char*) {
    // All 64 ranges fit: the list is built in a text that grows.
    std::string out = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"count\":" +
                      std::to_string(s_wtrace_range_count) + ",\"ranges\":[";
    char item[80];
    for (int i = 0; i < s_wtrace_range_count; ++i) {
        // The longest item, with a two-digit slot, has 48 characters, so 80 leaves room to spare.
        std::snprintf(item, sizeof item, "%s{\"slot\":%d,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\"}", i ? "," : "", i,
                      s_wtrace_ranges[i][0], s_wtrace_ranges[i][1]);
        out += item;
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void cmd_wtrace_range(int id, const char* line) {
    uint32_t lo, hi;
    if (!json_get_hex(line, "lo", &lo)) return send_error(id, "missing lo");
    if (!json_get_hex(line, "hi", &hi)) return send_error(id, "missing hi");
    // Replaces the whole table by this one range, unlike cmd_wtrace_arm, which adds to it.
    s_wtrace_ranges[0][0] = lo & 0x1FFFFFFFu;
    s_wtrace_ranges[0][1] = hi & 0x1FFFFFFFu;
    // Equal bounds mean "trace nothing" and leave the table empty. The comparison follows the
    // masking, so 0x80001000 and 0x00001000 count as equal.
    s_wtrace_range_count = s_wtrace_ranges[0][0] == s_wtrace_ranges[0][1] ? 0 : 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\"}", id, s_wtrace_ranges[0][0],
                          s_wtrace_ranges[0][1]);
}

// ---- the write-trace rings (never fed in this program) --------------------------------------

void cmd_wtrace_dump(int id, const char* line) {
    if (!s_wtrace.data) return send_error(id, "trace not initialized");
    // Preset to the full address span, which makes both filters optional.
    uint32_t pc_lo = 0, pc_hi = 0xFFFFFFFFu;
    json_get_hex(line, "pc_lo", &pc_lo);
    json_get_hex(line, "pc_hi", &pc_hi);
    // The count only sets the size of the reply buffer; the text is the same for any value. The
    // default 256 asks for 131328 bytes, and the clamp to 2048 holds a large request to 1048832.
    const long long count = clamp(json_get_int_or(line, "count", 256), 1, 2048);
    send_in_buffer(id, static_cast<size_t>(count) * 512 + 256, 
        "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"pc_lo\":\"0x%08X\",\"pc_hi\":\"0x%08X\",\"entries\":[],"
        "\"emitted\":0}",
        id, pc_lo, pc_hi);
}

void cmd_wtrace_stats(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"capacity\":262144,\"oldest_seq\":0,\"newest_seq\":0,\"ranges\":%d}", id,
        s_wtrace_range_count);
}

void cmd_wtrace_boot_dump(int id, const char* line) {
    if (!s_wtrace_boot.data) return send_error(id, "boot trace not initialized");
    const long long count = clamp(json_get_int_or(line, "count", 256), 1, 1024);
    send_in_buffer(id, static_cast<size_t>(count) * 512 + 256, "{\"id\":%d,\"ok\":true,\"total\":0,\"stored\":0,\"entries\":[],\"emitted\":0}", id);
}

void cmd_wtrace_boot_summary(int id, const char*) {
    if (!s_wtrace_boot.data) return send_error(id, "boot trace not initialized");
    send_in_buffer(id, 512, 
        "{\"id\":%d,\"ok\":true,\"total\":0,\"stored\":0,\"distinct\":0,\"overflow\":false,\"entries\":[]}", id);
}

void cmd_wtrace_boot_stats(int id, const char*) {
    const ServerSwitchState& sw = server_switches();
    char err[192];
    // The message is placed between quotes in the JSON reply, so it is escaped first. The limit of
    // 191 leaves the last byte of err for the terminator.
    debug_json::escape_text(sw.wtrace_env_error, err, sizeof err, 191, true, false);
    // "ranges" here comes from the switch state, not from the live table that cmd_wtrace_arm and
    // cmd_wtrace_disarm change.
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"stored\":0,\"capacity\":262144,\"newest_seq\":0,\"ranges\":%d,"
        "\"full\":false,\"env_ranges\":%d,\"env_error\":\"%s\"}",
        id, sw.wtrace_boot_ranges, sw.wtrace_env_ranges, err);
}

void cmd_wtrace_boot_reset(int id, const char*) {
    refill(s_wtrace_boot);
    send_ok(id);
}

void cmd_wtrace_all_dump(int id, const char* line) {
    if (!s_wtrace_all.data) return send_error(id, "wtrace_all not initialized");
    const long long count = clamp(json_get_int_or(line, "count", 256), 1, 2048);
    send_in_buffer(id, static_cast<size_t>(count) * 200 + 256, "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}", id);
}

void cmd_wtrace_all_stats(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"capacity\":4194304,\"oldest_seq\":0,\"newest_seq\":0}", id);
}

void cmd_wtrace_all_reset(int id, const char*) {
    refill(s_wtrace_all);
    send_ok(id);
}

void cmd_wtrace_trans_dump(int id, const char* line) {
    if (!s_wtrace_trans.data) return send_error(id, "wtrace_trans not initialized");
    const long long count = clamp(json_get_int_or(line, "count", 256), 1, 2048);
    send_in_buffer(id, static_cast<size_t>(count) * 448 + 256, "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}", id);
}

void cmd_wtrace_trans_stats(int id, const char*) {
    const ServerSwitchState& sw = server_switches();
    char err[192];
    debug_json::escape_text(sw.wtrace_env_error, err, sizeof err, 191, true, false);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"capacity\":1048576,\"oldest_seq\":0,\"newest_seq\":0,\"ranges\":%d,"
        "\"env_ranges\":%d,\"env_error\":\"%s\"}",
        id, sw.wtrace_trans_ranges, sw.wtrace_env_ranges, err);
}

void cmd_wtrace_trans_reset(int id, const char*) {
    refill(s_wtrace_trans);
    send_ok(id);
}

void cmd_call_focus_dump(int id, const char* line) {
    if (!s_call_focus.data) return send_error(id, "call_focus not initialized");
    // The allowance per record is larger here (1280 bytes), so the count is limited to 512, which
    // gives 655616 bytes at most.
    const long long count = clamp(json_get_int_or(line, "count", 128), 1, 512);
    send_in_buffer(id, static_cast<size_t>(count) * 1280 + 256, 
        "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"oldest\":0,\"seq_lo\":0,\"seq_hi\":0,\"entries\":[],"
        "\"emitted\":0}",
        id);
}

void cmd_call_focus_stats(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"capacity\":1048576,\"oldest_seq\":0,\"newest_seq\":0}", id);
}

void cmd_call_focus_reset(int id, const char*) {
    refill(s_call_focus);
    send_ok(id);
}

// ---- CD-ROM sector timing --------------------------------------------------------------------

void cmd_cdrom_timing_dump(int id, const char* line) {
    const long long tail = clamp(json_get_int_or(line, "tail", 1024), 1, 4096);
    const long long lba_lo = json_get_int_or(line, "lba_lo", -1), lba_hi = json_get_int_or(line, "lba_hi", -1);
    const uint64_t total = cdrom_timing_total();
    // The reply goes out in pieces: this opening, one send per record, then the closing brackets.
    // An early return in between would leave the client with an unfinished object.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%llu,\"entries\":[", id,
                          static_cast<unsigned long long>(total));
    bool first = true;
    // Start of the last "tail" records. With a total of 5000 and a tail of 1024 it is 3976. The
    // comparison is needed because the numbers are unsigned: 10 minus 1024 would wrap to a huge
    // start.
    const uint64_t start = total > static_cast<uint64_t>(tail) ? total - static_cast<uint64_t>(tail) : 0;
    for (uint64_t i = start; i < total; ++i) {
        CdTimingRecord r;
        // Records that cannot be had or lie outside the sector limits are skipped after the tail
        // is chosen, so fewer than "tail" entries may appear. A negative limit, as when the key is
        // missing, means no limit on that side.
        if (!cdrom_timing_record(i, &r)) continue;
        if (lba_lo >= 0 && r.lba < lba_lo) continue;
        if (lba_hi >= 0 && r.lba > lba_hi) continue;
        debug_server_send_fmt(
            "%s{\"seq\":%llu,\"lba\":%d,\"frame\":%u,\"due\":%llu,\"buffer\":%llu,\"irq_arm\":%llu,\"intc\":%llu,"
            "\"data\":%d,\"dma\":%d,\"pended\":%d,\"lost\":%d,\"irq_armed\":%d,\"intc_seen\":%d}",
            first ? "" : ",", static_cast<unsigned long long>(r.sequence), r.lba, r.frame,
            static_cast<unsigned long long>(r.due), static_cast<unsigned long long>(r.buffer),
            static_cast<unsigned long long>(r.irq_arm), static_cast<unsigned long long>(r.intc), r.flags & 1,
            (r.flags >> 1) & 1, (r.flags >> 2) & 1, (r.flags >> 3) & 1, (r.flags >> 4) & 1, (r.flags >> 5) & 1);
        // Cleared only once an entry has been sent. Testing i against start would put a comma
        // before the first entry whenever the first record is skipped.
        first = false;
    }
    debug_server_send_line("]}");
}

// ---- freeze check ----------------------------------------------------------------------------

void cmd_freeze_check(int id, const char* line) {
    // The window is only limited and echoed; "hist" is an empty list for any value.
    const long long window = clamp(json_get_int_or(line, "window", 256), 1, 65536);
    u64 checks = 0, entries = 0, reentry = 0;
    u32 dispatch_count = 0;
    int in_exc = 0, cooldown = 0;
    psx_get_freeze_diag(&checks, &dispatch_count, &in_exc, &cooldown, &entries, &reentry);
    int sio_pending = 0, sio_countdown = 0, card_active = 0;
    uint16_t sio_stat = 0, sio_ctrl = 0;
    sio_get_freeze_diag(&sio_pending, &sio_countdown, &sio_stat, &sio_ctrl, &card_active);
    // Called with null outputs because only the returned total is wanted here.
    const uint32_t sio_irq_total = sio_get_irq_ring(nullptr, nullptr);
    // Brings 64-bit counters to the exact type %llu expects, since u64 may be a different type of
    // the same width on some platforms.
    auto u = [](u64 v) { return static_cast<unsigned long long>(v); };
    char buf[8192];
    std::snprintf(
        buf, sizeof buf,
        "{\"id\":%d,\"ok\":true,\"current_func\":\"0x%08X\",\"last_store_pc\":\"0x%08X\",\"total_checks\":%llu,"
        "\"dispatch_count\":%u,\"in_exception\":%d,\"post_exception_cooldown\":%d,\"exception_entries\":%llu,"
        "\"exception_reentry_blocks\":%llu,\"sio_irq_pending\":%d,\"sio_irq_countdown\":%d,\"sio_stat\":\"0x%04X\","
        "\"sio_ctrl\":\"0x%04X\",\"sio_card_active\":%d,\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\","
        "\"async_rfe_resume_pc\":\"0x%08X\",\"dirty_safe_resume_pc\":\"0x%08X\",\"async_rfe_set\":%llu,"
        "\"async_rfe_fire\":%llu,\"reach_dirty\":%llu,\"reach_traps\":%llu,\"reach_async\":\"0x%08X\","
        "\"dirty_ram_blocks\":%llu,\"dirty_ram_insns\":%llu,\"dirty_ram_aborts\":%llu,\"dirty_ram_guard_yields\":%llu,"
        "\"slice_fired\":%llu,\"slice_irq_taken\":%llu,\"slice_block\":\"0x%08X\",\"slice_first_pc\":\"0x%08X\","
        "\"slice_first_insn\":\"0x%08X\",\"slice_committed\":\"0x%08X\",\"slice_istat\":\"0x%08X\","
        "\"slice_imask\":\"0x%08X\",\"slice_sr\":\"0x%08X\",\"slice_entry_deliverable\":%u,\"fn_entry_total\":0,"
        "\"sio_irq_total\":%u,\"sio_byte_seq\":%u,\"mc_max_state\":%d,\"mc_aborts\":%d,\"mc_read_done\":%d,"
        "\"tx_writes\":%d,\"psx_cycle_count\":%llu,\"frame_count\":%llu,\"paused\":0,\"step_count\":0,\"run_to\":0,"
        "\"client_connected\":0,\"window\":%d,\"recent_func_min\":\"0x00000000\",\"recent_func_max\":\"0x00000000\","
        "\"recent_total\":0,\"pczero_count\":%llu,\"pczero_addr\":\"0x%08X\",\"pczero_ra\":\"0x%08X\","
        "\"pczero_in_exc\":%u,\"pczero_async_rfe\":\"0x%08X\",\"pczero_dirty_safe\":\"0x%08X\",\"nestgate_depth\":%llu,"
        "\"nestgate_rfepend\":%llu,\"nestgate_escreason\":%llu,\"nestgate_iec\":%llu,\"hist\":[]}",
        id, g_debug_current_func_addr, g_debug_last_store_pc, u(checks), dispatch_count, in_exc, cooldown, u(entries),
        u(reentry), sio_pending, sio_countdown, sio_stat, sio_ctrl, card_active, i_stat, i_mask,
        g_async_rfe_resume_pc, g_dirty_safe_resume_pc, u(g_async_rfe_set_count),
        u(g_async_rfe_fire_count), u(g_sentinel_reach_dirty), u(g_sentinel_reach_traps),
        g_sentinel_reach_async, u(g_dirty_ram_blocks_run), u(g_dirty_ram_insns_run), u(g_dirty_ram_aborts),
        u(g_dirty_ram_guard_yields), u(g_slice_fired), u(g_slice_irq_taken), g_slice_diag.block, g_slice_diag.first_pc,
        g_slice_diag.first_word, g_slice_last_committed, g_slice_last_istat,
        g_slice_last_imask, g_slice_last_sr, g_slice_entry_deliverable,
        sio_irq_total, sio_get_seq(), static_cast<int>(sio_get_mc_max_state()),
        static_cast<int>(sio_get_mc_abort_count()),
        static_cast<int>(sio_get_mc_read_done()),
        static_cast<int>(sio_get_tx_writes()), u(psx_get_cycle_count()), u(debug_frame_count()),
        static_cast<int>(window), u(g_pczero_count), g_pczero_addr, g_pczero_ra,
        g_pczero_in_exc, g_pczero_async_rfe, g_pczero_dirty_safe,
        u(g_nestgate_depth), u(g_nestgate_rfepend), u(g_nestgate_escreason),
        u(g_nestgate_iec));
    debug_server_send_line(buf);
}
