// Debug commands: MMIO read-trace ranges and the MMIO rings, the cycle watch, the pc
// probes and the capture freeze frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "debug/server/server_switches.h"
#include "debug/commands/rings.h"

// Frame number from which the capture counts as frozen; 0 means no freeze is set.
// cmd_capture_freeze changes it and derives the frozen flag from it.
uint32_t g_capture_freeze_frame = 0;

namespace {

constexpr int kRtraceRanges = 8;
// Each row holds the low and high address of a range. Just the first s_rtrace_range_count rows are
// valid, and that count must stay within kRtraceRanges.
uint32_t s_rtrace_ranges[kRtraceRanges][2] = {};
int s_rtrace_range_count = 0;

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

// Address fields of the cycle watch are read from up to 63 characters.
bool address63(const char* line, const char* key, uint32_t* value) {
    // Returns false and leaves the value alone when the field is missing, empty or has no hex
    // digits, so a default set by the caller survives. The number is cut to 32 bits.
    char text[64];
    if (!json_get_str(line, key, text, sizeof text) || !text[0]) return false;
    const char* p = text;
    // The prefix is optional: 0x80010000 and 80010000 give the same address. A bare 0x leaves
    // nothing to convert and is rejected below.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, 16);
    if (end == p) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

// Answers both dump commands. The ring pointer is just tested for null, to tell a ring that was
// never set up from one that is empty; its contents are not read.
void send_empty_ring(int id, const char* line, const void* ring, const char* missing) {
    if (!ring) return send_error(id, missing);
    const long long count = clamp(json_get_int_or(line, "count", 65536), 1, 262144);
    size_t bytes = static_cast<size_t>(count) * 512 + 256;
    // The cap takes effect at the largest count: 262144 * 512 + 256 is 256 bytes above the limit
    // of 134217728.
    if (bytes > 134217728) bytes = 134217728;
    char* buf = static_cast<char*>(std::malloc(bytes));
    if (!buf) return send_error(id, "oom");
    // Nothing records into the ring in this program: the listing is empty.
    std::snprintf(buf, bytes, "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}", id);
    debug_server_send_line(buf);
    std::free(buf);
}

}  // namespace

// Replaces the current ranges with those from the server switches, dropping any armed by command.
// At most kRtraceRanges rows are copied, and the memcpy relies on both tables storing rows as two
// adjacent uint32_t.
void mmio_rtrace_set_defaults() {
    const ServerSwitchState& sw = server_switches();
    s_rtrace_range_count = sw.rtrace_range_count < kRtraceRanges ? sw.rtrace_range_count : kRtraceRanges;
    std::memcpy(s_rtrace_ranges, sw.rtrace_ranges, sizeof(uint32_t) * 2 * static_cast<size_t>(s_rtrace_range_count));
}

// ---- MMIO read trace and MMIO trace ------------------------------------------------------

void cmd_rtrace_arm(int id, const char* line) {
    // Ranges are appended and have no removal command; the count goes down just through
    // mmio_rtrace_set_defaults.
    if (s_rtrace_range_count >= kRtraceRanges) return send_error(id, "max ranges reached");
    uint32_t lo, hi;
    if (!json_get_hex(line, "lo", &lo)) return send_error(id, "missing lo");
    if (!json_get_hex(line, "hi", &hi)) return send_error(id, "missing hi");
    // The slot is claimed after both bounds have been read, so a rejected request leaves the table
    // unchanged.
    const int slot = s_rtrace_range_count++;
    // Masking off the top three bits turns a MIPS segment address into a physical one, so the
    // cached and uncached views of a register match the same range: 0xBF801070 becomes 0x1F801070.
    s_rtrace_ranges[slot][0] = lo & 0x1FFFFFFFu;
    s_rtrace_ranges[slot][1] = hi & 0x1FFFFFFFu;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"slot\":%d,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\"}", id, slot,
                          s_rtrace_ranges[slot][0], s_rtrace_ranges[slot][1]);
}

void cmd_rtrace_ranges(int id, const char*) {
    // The reply goes out in several sends that together form one JSON object, so nothing else may
    // be sent between this head and the closing brackets.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"count\":%d,\"ranges\":[", id, s_rtrace_range_count);
    for (int i = 0; i < s_rtrace_range_count; ++i) {
        if (i) debug_server_send_line(",");
        debug_server_send_fmt("{\"slot\":%d,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\"}", i, s_rtrace_ranges[i][0],
                              s_rtrace_ranges[i][1]);
    }
    debug_server_send_line("]}");
}

void cmd_rtrace_stats(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"capacity\":262144,\"oldest_seq\":0,\"newest_seq\":0,\"ranges\":%d}", id,
        s_rtrace_range_count);
}

void cmd_rtrace_dump(int id, const char* line) {
    send_empty_ring(id, line, mmio_trace_rings().read_trace, "rtrace not initialized");
}

void cmd_rtrace_clear(int id, const char*) {
    // The address of the ring pointer is passed, not the pointer itself. A ring that was never set
    // up is skipped, and the reply is ok all the same.
    if (mmio_trace_rings().read_trace) debug_ring_refill(&mmio_trace_rings().read_trace, 262144, 80);
    send_ok(id);
}

void cmd_mmio_dump(int id, const char* line) {
    send_empty_ring(id, line, mmio_trace_rings().trace, "mmio trace not initialized");
}

void cmd_mmio_clear(int id, const char*) {
    // Uses the same entry count and entry size as the read trace above.
    if (mmio_trace_rings().trace) debug_ring_refill(&mmio_trace_rings().trace, 262144, 80);
    send_ok(id);
}

// ---- cycle watch ---------------------------------------------------------------------------

void cmd_cyc_watch(int id, const char* line) {
    // The end address is optional. It starts at 0 and stays 0 when the field is missing or
    // unreadable, while a missing pc is an error.
    uint32_t pc, end = 0;
    if (!address63(line, "pc", &pc)) return send_error(id, "cyc_watch requires pc");
    address63(line, "end", &end);
    const long long n = clamp(json_get_int_or(line, "n", 16), 1, 1024);
    cycle_watch_arm(pc, end, static_cast<uint32_t>(n));
    // The state is read back after arming, so the reply shows the addresses and hit limit as
    // stored. region is 1 when the stored physical end address is not 0.
    const CycleWatchState w = cycle_watch_state();
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"anchor\":\"0x%08X\",\"anchor_phys\":\"0x%08X\",\"end\":\"0x%08X\","
        "\"end_phys\":\"0x%08X\",\"region\":%d,\"max_hits\":%u}",
        id, w.anchor_raw, w.anchor_phys, w.end_raw, w.end_phys, w.end_phys ? 1 : 0, w.max_hits);
}

void cmd_cyc_watch_dump(int id, const char*) {
    const CycleWatchState w = cycle_watch_state();
    const CycleWatchHit* ring = nullptr;
    const uint32_t hits = cycle_watch_hits(&ring);
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"id\":%d,\"ok\":true,\"anchor\":\"0x%08X\",\"anchor_phys\":\"0x%08X\",\"end\":\"0x%08X\","
                  "\"end_phys\":\"0x%08X\",\"region\":%d,\"armed\":%d,\"max_hits\":%u,\"hits\":%u,\"entries\":[",
                  id, w.anchor_raw, w.anchor_phys, w.end_raw, w.end_phys, w.end_phys ? 1 : 0, w.armed ? 1 : 0,
                  w.max_hits, hits);
    debug_server_send_line(head);
    // The hit counter can be larger than the ring, so the loop is limited to the slots that exist.
    // The full count is still reported as hits.
    const uint32_t listed = hits < kCycleWatchRingSize ? hits : kCycleWatchRingSize;
    // Entries are listed in slot order, and each carries its own index to place it in the sequence
    // of hits.
    for (uint32_t i = 0; i < listed; ++i)
        debug_server_send_fmt("%s{\"hit_index\":%u,\"pc\":\"0x%08X\",\"cycles\":%llu}", i ? "," : "", ring[i].index,
                              ring[i].pc, static_cast<unsigned long long>(ring[i].cycle));
    debug_server_send_line("]}");
}

void cmd_cyc_watch_clear(int id, const char*) {
    cycle_watch_clear();
    send_ok(id);
}

// ---- pc probes ---------------------------------------------------------------------------

void cmd_pc_probe_arm(int id, const char* line) {
    ServerSwitchState& sw = server_switches();
    // Disarming comes first and arming last, so the armed flag is not set while the list is empty
    // or half built.
    sw.pc_probe_armed = 0;
    sw.pc_probe_n = 0;
    std::memset(sw.pc_probe, 0, sizeof sw.pc_probe);
    sw.pc_probe_sample_max = static_cast<int>(clamp(json_get_int_or(line, "n", 32), 1, 64));
    const long long kq = json_get_int_or(line, "kq_intro", 0);
    // 0 or a missing field selects no preset. 1 has no case of its own and shares the default
    // branch with other values, so kq_intro=9 acts like 1.
    switch (kq) {
    case 0: break;
    case 2: pc_probe_arm_kq_intro_ot_defaults(); break;
    case 3: pc_probe_arm_kq_intro_wood_defaults(); break;
    case 4: pc_probe_arm_kq_intro_depth_defaults(); break;
    case 5: pc_probe_arm_kq_intro_wood_dl_defaults(); break;
    default: pc_probe_arm_kq_intro_defaults(); break;
    }
    char pcs[512];
    if (json_get_str(line, "pcs", pcs, sizeof pcs)) pc_probe_parse_list(pcs);
    // Checks the resulting list rather than the fields, so a pcs value that yields no probes is
    // refused as well. The probes are then left disarmed and empty.
    if (sw.pc_probe_n == 0) return send_error(id, "pc_probe_arm needs pcs=... and/or kq_intro=1..5");
    sw.pc_probe_armed = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":1,\"n_pcs\":%d,\"sample_max\":%u,\"kq_intro\":%d}", id,
                          sw.pc_probe_n, static_cast<unsigned>(sw.pc_probe_sample_max), static_cast<int>(kq));
}

void cmd_pc_probe_dump(int id, const char*) {
    const ServerSwitchState& sw = server_switches();
    // The samples_n field is a constant 0 and the samples array at the end is sent empty; the
    // collected data is in the per-probe slots.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":%d,\"n_pcs\":%d,\"sample_max\":%u,\"samples_n\":0,\"slots\":[",
                          id, sw.pc_probe_armed, sw.pc_probe_n, static_cast<unsigned>(sw.pc_probe_sample_max));
    for (int i = 0; i < sw.pc_probe_n; ++i) {
        const PcProbe& p = sw.pc_probe[i];
        debug_server_send_fmt(
            "%s{\"pc\":\"0x%08X\",\"count\":%llu,\"t0_zero\":%u,\"t0_nonzero\":%u,\"last_t0\":\"0x%08X\","
            "\"last_fp\":\"0x%08X\",\"last_v0\":\"0x%08X\",\"last_mode\":\"0x%08X\",\"last_depth\":\"0x%08X\","
            "\"last_ot_base\":\"0x%08X\",\"last_ot_index\":\"0x%08X\",\"last_frame\":%u}",
            i ? "," : "", p.pc, static_cast<unsigned long long>(p.count), p.t0_zero, p.t0_nonzero, p.last_t0, p.last_fp,
            p.last_v0, p.last_mode, p.last_depth, p.last_ot_base, p.last_ot_index, p.last_frame);
    }
    debug_server_send_line("],\"samples\":[");
    debug_server_send_line("]}");
}

// Drops the probes together with their counters. The sample limit keeps its value until the next
// arm command sets it.
void cmd_pc_probe_clear(int id, const char*) {
    ServerSwitchState& sw = server_switches();
    sw.pc_probe_armed = 0;
    sw.pc_probe_n = 0;
    std::memset(sw.pc_probe, 0, sizeof sw.pc_probe);
    send_ok(id);
}

// ---- capture freeze ------------------------------------------------------------------------

void cmd_capture_freeze(int id, const char* line) {
    const long long frame = json_get_int_or(line, "frame", -1);
    // Without a frame field, or with a negative one, the command just reports. frame=0 lifts the
    // freeze.
    if (frame >= 0) g_capture_freeze_frame = static_cast<uint32_t>(frame);
    const uint32_t cur = static_cast<uint32_t>(debug_frame_count());
    // The freeze frame itself already counts as frozen: with 300 set, frame 299 gives 0 and frame
    // 300 gives 1. The test against 0 is needed because 0 would otherwise be reached at once.
    const int frozen = g_capture_freeze_frame != 0 && g_capture_freeze_frame <= cur ? 1 : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"freeze_frame\":%u,\"cur_frame\":%u,\"frozen\":%d}", id,
                          g_capture_freeze_frame, cur, frozen);
}
