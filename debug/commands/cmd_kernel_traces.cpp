// Debug commands about the guest kernel: the thread context ring, the event control
// blocks read live from guest RAM and the I_MASK write trace, plus the fixed empty
// replies of the kernel traces this system does not keep (restore events, thread
// events, status-register writes, probes and event-block walks).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "runtime/irq/threads.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"

namespace {

// Builds JSON replies to debug requests, some fixed and some formatted from the running machine. A
// handler gets the request id and the raw request line, reads its options with the json_get
// functions, and takes live data from an accessor call or, for the event blocks, byte by byte from
// guest memory. Some replies are gathered in one string, others go out in several sends that
// together form one object. In the latter case every check that can end in send_error has to come
// before the first send. evcb_walk_ring_allocate has to run before cmd_evcb_walk_dump, which
// otherwise answers with an error.
constexpr uint32_t kEvcbRingSlots = 4096;
constexpr uint32_t kEvcbMaxEntries = 32;

// The event-block walk snapshots: allocated at server start, never written in this
// system (no walks are recorded).
struct EvcbSnapshot {
    uint64_t seq;
    uint32_t base, bytes, count, a0, a1, v0, frame;
    uint32_t words[kEvcbMaxEntries][5];
};
// Null until evcb_walk_ring_allocate succeeds. The dump command uses it just as a sign that the
// ring exists and reads no slot.
EvcbSnapshot* s_evcb_ring = nullptr;

void plain_ok(int id) { debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id); }

// A guest word from four byte reads, least significant first.
uint32_t guest_word(uint32_t address) {
    uint32_t v = 0;
    // The cast comes before the shift so that the top byte reaches bit 31 in unsigned arithmetic.
    // Bytes 78 56 34 12 at rising addresses give 0x12345678, and the address need not be aligned.
    for (uint32_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(psx_read_byte(address + i)) << (8 * i);
    return v;
}

// True means the handler must return at once: the key was absent or negative and the error reply
// has already gone out. After false, *value is zero or more.
bool missing(int id, const char* line, const char* key, long long* value) {
    if (json_get_int(line, key, value) && *value >= 0) return false;
    send_error(id, (std::string("missing ") + key).c_str());
    return true;
}

}  // namespace

void evcb_walk_ring_allocate() {
    // A second call keeps the first block. If calloc fails the pointer stays null, so a later call
    // tries again.
    if (!s_evcb_ring) s_evcb_ring = static_cast<EvcbSnapshot*>(std::calloc(kEvcbRingSlots, sizeof(EvcbSnapshot)));
}

void cmd_restore_trace(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}", id);
}

void cmd_restore_trace_window(int id, const char* line) {
    long long seq;
    // The number selects nothing here; it is checked and then echoed in the reply.
    if (missing(id, line, "byte_seq", &seq)) return;
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"byte_seq\":%lld,\"entries\":[],\"emitted\":0}", id, seq);
}

void cmd_restore_trace_clear(int id, const char*) { plain_ok(id); }

void cmd_thread_trace(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0,\"oldest_seq\":0}", id);
}

void cmd_thread_trace_clear(int id, const char*) { plain_ok(id); }

void cmd_thread_ctx_ring(int id, const char* line) {
    // A count of 0 or less gives an empty list. The loop below does not compare n with the ring
    // length, so the upper bound of 256 must not exceed kPsxThreadCtxRingSize, or slots would be
    // printed twice.
    const long long count = std::clamp(json_get_int_or(line, "count", 64), 0ll, 256ll);
    const PsxThreadCtxRecord* ring = nullptr;
    const uint64_t total = psx_thread_ctx_ring(&ring);
    const uint64_t n = std::min<uint64_t>(total, static_cast<uint64_t>(count));
    std::string s;
    try {
        // The one large allocation is made here, inside the try, while an error reply is still
        // possible.
        s.reserve(static_cast<size_t>(n) * 240 + 256);
    } catch (...) {
        return send_error(id, "oom");
    }
    char buf[320];
    std::snprintf(buf, sizeof buf, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%llu,\"entries\":[", id,
                  static_cast<unsigned long long>(total),
                  static_cast<unsigned long long>(std::min<uint64_t>(total, kPsxThreadCtxRingSize)));
    s += buf;
    // Record number k sits in slot k % kPsxThreadCtxRingSize, so the newest n records are total -
    // n to total - 1, printed oldest first. With a total of 1000 and a count of 64 that is 936 to
    // 999. A null ring ends the loop before any read.
    for (uint64_t k = total - n; ring && k < total; ++k) {
        const PsxThreadCtxRecord& r = ring[k % kPsxThreadCtxRingSize];
        std::snprintf(buf, sizeof buf,
                      "%s{\"seq\":%llu,\"frame\":%u,\"op\":\"%s\",\"tcb\":\"0x%08X\",\"resume_pc\":\"0x%08X\","
                      "\"sp\":\"0x%08X\",\"ra\":\"0x%08X\",\"sr\":\"0x%08X\",\"epc\":\"0x%08X\"}",
                      k == total - n ? "" : ",", static_cast<unsigned long long>(r.seq), r.frame,
                      r.restore ? "restore" : "save", r.tcb, r.resume, r.sp, r.ra, r.sr, r.epc);
        s += buf;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_sreg_trace_dump(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"oldest_seq\":0,\"entries\":[],\"emitted\":0}", id);
}

void cmd_sreg_trace_find(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"found\":false,\"total\":0,\"entries\":[]}", id);
}

void cmd_sreg_trace_stats(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"capacity\":262144}", id);
}

void cmd_sreg_trace_clear(int id, const char*) { plain_ok(id); }

void cmd_probe_trace(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[", id);
    debug_server_send_fmt("]}");
}

void cmd_probe_clear(int id, const char*) { plain_ok(id); }

void cmd_evcb_snapshot(int id, const char*) {
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) return send_error(id, "no cpu ptr");
    const uint32_t base = guest_word(0x120), bytes = guest_word(0x124);
    // A block takes 28 bytes, and a shorter remainder is dropped: 100 bytes give 3 blocks, 1000
    // bytes give 35, which is cut to 32.
    const uint32_t count = bytes < 28 ? 0 : std::min(bytes / 28, kEvcbMaxEntries);
    // The registers are a0, a1 and v0 by their MIPS numbers 4, 5 and 2. Both sequence fields hold
    // the largest 64-bit value, because this snapshot is read live and has no place in a ring.
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"snapshot\":{\"seq\":18446744073709551615,\"fn_entry_seq\":18446744073709551615,"
        "\"tag\":\"entry\",\"evcb_base\":\"0x%08X\",\"evcb_total_bytes\":%u,\"entry_count\":%u,\"a0\":\"0x%08X\","
        "\"a1\":\"0x%08X\",\"v0\":\"0x%08X\",\"counter_7514\":%u,\"flag_755A\":\"0x%08X\",\"flag_75C0\":\"0x%08X\","
        "\"frame\":%llu,\"entries\":[",
        id, base, bytes, count, cpu->gpr[4], cpu->gpr[5], cpu->gpr[2], guest_word(0x7514),
        static_cast<uint32_t>(psx_read_byte(0x755A)), guest_word(0x75C0),
        static_cast<unsigned long long>(debug_frame_count()));
    // Removes the segment bits, so that a base such as 0x8000E004 becomes the RAM offset 0xE004.
    const uint32_t table = base & g_psx_ram_mask & 0x7FFFFFu;
    bool readable = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t w[5] = {0, 0, 0, 0, 0};
        const uint64_t at = static_cast<uint64_t>(table) + 28ull * i;
        // The whole 28-byte block has to fit, although just its first five words are printed.
        // Offsets rise with i, so once one block fails the later ones fail too and the flag need
        // not be set again.
        if (readable && at + 28 > g_psx_ram_size) readable = false;  // entries past the RAM print as zeros
        if (readable)
            for (int k = 0; k < 5; ++k) w[k] = guest_word(static_cast<uint32_t>(at) + 4u * k);
        if (i) debug_server_send_fmt(",");
        debug_server_send_fmt(
            "{\"i\":%u,\"class\":\"0x%08X\",\"status\":\"0x%08X\",\"spec\":\"0x%08X\",\"mode\":\"0x%08X\","
            "\"fhandler\":\"0x%08X\"}",
            i, w[0], w[1], w[2], w[3], w[4]);
    }
    debug_server_send_fmt("]}}");
}

void cmd_evcb_walk_dump(int id, const char*) {
    if (!s_evcb_ring) return send_error(id, "evcb ring not allocated");
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"entry_count\":0,\"exit_count\":0,\"shown\":0,\"snapshots\":[", id);
    debug_server_send_fmt("]}");
}

void cmd_evcb_walk_stats(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"entry_count\":0,\"exit_count\":0,\"unwound_count\":0,"
        "\"pending_active\":0,\"ring_cap\":%u,\"max_entries\":%u}",
        id, kEvcbRingSlots, kEvcbMaxEntries);
}

void cmd_imask_trace(int id, const char* line) {
    const long long count = json_get_int_or(line, "count", 64);
    const bool only_b7c = json_get_int_or(line, "only_b7c", 0) != 0;
    u32 next = 0, total = 0;
    const PsxImaskTraceRecord* ring = memory_get_imask_trace(&next, &total);
    uint32_t n = 0;
    // The order of the bounds matters: a count of 0 or less still shows one record when there is
    // any, while an empty trace or a null ring shows none. 4096 is the ring length used in the
    // index below.
    if (total && ring) n = static_cast<uint32_t>(std::clamp<long long>(std::min<long long>(total, count), 1, 4096));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"bit7_sets\":%u,\"bit7_clears\":%u,\"total\":%u,\"count\":%u,\"entries\":[",
                          id, memory_get_imask_bit7_set_count(), memory_get_imask_bit7_clear_count(), total, n);
    // The comma depends on this flag and not on k, since the filter may skip the first records.
    bool first = true;
    for (uint32_t k = 0; k < n; ++k) {
        // next is the slot after the newest record, so the walk starts n slots before it, oldest
        // first. With next 2 and n 5 it visits 4093, 4094, 4095, 0 and 1; the unsigned wrap does
        // no harm because 4096 divides 2 to the 32nd.
        const PsxImaskTraceRecord& r = ring[(next - n + 4096 + k) % 4096];
        // The filter works within the n newest records and does not look further back for more.
        // The count sent above is therefore the number examined, and the list can be shorter.
        if (only_b7c && !r.bit7_clear) continue;
        if (!first) debug_server_send_fmt(",");
        first = false;
        debug_server_send_fmt(
            "{\"old\":\"0x%03X\",\"new\":\"0x%03X\",\"func\":\"0x%08X\",\"pc\":\"0x%08X\",\"w\":%u,\"b7s\":%u,\"b7c\":%u,"
            "\"exc\":%u}",
            r.old_mask, r.new_mask, r.func_addr, r.store_pc, r.width, r.bit7_set, r.bit7_clear, r.in_exception);
    }
    debug_server_send_fmt("]}");
}
