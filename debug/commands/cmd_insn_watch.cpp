// Debug commands over the instruction-log freeze and the register watches: the freeze
// at the n-th dispatch of an address (counted by the dispatch trace), the call/return
// ring of an address window (filled by the interpreter), and the instruction-log gate,
// target snapshot, s3 watch and return-address watch, which nothing in this system
// fills: they are set and reported here and their results stay empty.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/interp/callret.h"

namespace {

// Strips the segment bits of a MIPS address, so the cached and uncached views compare equal:
// 0x80010000 and 0xA0010000 both become 0x00010000.
constexpr uint32_t kPhysMask = 0x1FFFFFFFu;

// Holds the settings and results of the gate, target snapshot, s3 watch and return-address watch.
// Each result group has its own valid flag, which the commands clear when a new setting makes the
// old result stale; the other result fields are not wiped, so they mean something only while the
// flag is set.
struct WatchState {
    uint32_t gate_lo = 0, gate_hi = 0;
    uint32_t freeze_on_target = 0;
    int snap_valid = 0;
    uint32_t snap_pc = 0, snap_insn = 0, snap_tcb = 0, snap_gpr[32] = {};
    uint32_t s3_lo = 0, s3_hi = 0, s3_excl = 0;
    int s3_valid = 0;
    uint32_t s3_pc = 0, s3_insn = 0, s3_old = 0, s3_new = 0, s3_tgt = 0, s3_frame = 0;
    uint32_t ra_watch = 0;
    int ra_valid = 0;
    uint32_t ra_pc = 0, ra_insn = 0, ra_before = 0, ra_src = 0, ra_gpr[32] = {};
};
WatchState s_watch;

// Indexed by MIPS register number, so the order must match the gpr arrays.
const char* const kRegNames[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
                                   "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
                                   "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

// The attribute makes the compiler check the arguments against the format, which is parameter 2,
// with the values starting at parameter 3.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[768];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // vsnprintf returns the length the full text would have had, not what fitted. A result of 900
    // therefore appends 767 characters, the buffer less its terminator, instead of reading past
    // the end; a negative result appends nothing.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Writes the register object and then closes the enclosing reply too, so it must be the last thing
// added to the string.
void add_regs(std::string& s, const uint32_t (&gpr)[32]) {
    s += ",\"regs\":{";
    for (int i = 0; i < 32; ++i) addf(s, "%s\"%s\":\"0x%08X\"", i ? "," : "", kRegNames[i], gpr[i]);
    s += "}}";
}

// Armed is not stored anywhere: it is derived from the window on each call, so equal or reversed
// bounds count as disarmed.
const char* armed_word() { return g_callret_lo < g_callret_hi ? "true" : "false"; }

// An empty window disarms. Resetting the sequence makes the next report show a total of 0 and no
// entries, even though the ring's old records are not erased.
void callret_disarm() {
    g_callret_lo = g_callret_hi = 0;
    g_callret_seq = 0;
}

}  // namespace

void cmd_dirty_insn_gate(int id, const char* line) {
    uint32_t v;
    // Each bound is updated on its own, and a request with neither just reports the current gate.
    if (json_get_hex(line, "lo", &v)) s_watch.gate_lo = v;
    if (json_get_hex(line, "hi", &v)) s_watch.gate_hi = v;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"gate_lo\":\"0x%08X\",\"gate_hi\":\"0x%08X\"}", id, s_watch.gate_lo,
                          s_watch.gate_hi);
}

void cmd_insn_freeze(int id, const char* line) {
    uint32_t addr;
    // Stored as a physical address, so the reply may differ from what was sent. Without addr the
    // previous address stays in force.
    if (json_get_hex(line, "addr", &addr)) g_insn_freeze_addr = addr & kPhysMask;
    // Unlike the address, nth does not persist: leaving it out sets it back to 1.
    g_insn_freeze_nth = static_cast<uint32_t>(json_get_int_or(line, "nth", 1));
    // Runs on each call, even one without fields, so calling this command restarts the count and
    // releases a log that was frozen.
    g_insn_freeze_count = 0;
    g_insn_log_frozen = 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"freeze_addr\":\"0x%08X\",\"nth\":%u}", id, g_insn_freeze_addr,
                          g_insn_freeze_nth);
}

void cmd_insn_freeze_status(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"freeze_addr\":\"0x%08X\",\"nth\":%u,\"count\":%u,\"frozen\":%d,\"insn_log_seq\":%llu}", id,
        g_insn_freeze_addr, g_insn_freeze_nth, g_insn_freeze_count, g_insn_log_frozen,
        static_cast<unsigned long long>(g_dirty_ram_insn_log_seq));
}

void cmd_insn_freeze_target(int id, const char* line) {
    uint32_t v;
    if (json_get_hex(line, "target", &v)) s_watch.freeze_on_target = v;
    // This is the same flag that insn_freeze uses, so setting a target also releases a freeze made
    // by the dispatch count. That count itself is not reset.
    g_insn_log_frozen = 0;
    s_watch.snap_valid = 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"freeze_on_target\":\"0x%08X\"}", id, s_watch.freeze_on_target);
}

void cmd_insn_freeze_snapshot(int id, const char*) {
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    // The registers are sent whether or not a snapshot exists, so a client has to look at "valid"
    // before using them.
    addf(s, ",\"valid\":%d,\"pc\":\"0x%08X\",\"insn\":\"0x%08X\",\"tcb\":\"0x%08X\",\"target\":\"0x%08X\"",
         s_watch.snap_valid, s_watch.snap_pc, s_watch.snap_insn, s_watch.snap_tcb, s_watch.freeze_on_target);
    add_regs(s, s_watch.snap_gpr);
    debug_server_send_line(s.c_str());
}

void cmd_s3_smear_watch(int id, const char* line) {
    uint32_t lo;
    // lo is what makes this a setting request. Without it the stored watch is only reported, and a
    // hi or excl sent alone is ignored.
    if (json_get_hex(line, "lo", &lo)) {
        uint32_t hi = 0, excl = 0;
        json_get_hex(line, "hi", &hi);
        json_get_hex(line, "excl", &excl);
        s_watch.s3_lo = lo;
        s_watch.s3_hi = hi;
        s_watch.s3_excl = excl;
        // A result caught under the previous window must not be reported as belonging to the new
        // one.
        s_watch.s3_valid = 0;
    }
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"armed\":%s,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"excl\":\"0x%08X\",\"valid\":%d,"
        "\"pc\":\"0x%08X\",\"insn\":\"0x%08X\",\"s3_old\":\"0x%08X\",\"s3_new\":\"0x%08X\",\"call_target\":\"0x%08X\","
        "\"frame\":%u}",
        id, s_watch.s3_lo < s_watch.s3_hi ? "true" : "false", s_watch.s3_lo, s_watch.s3_hi, s_watch.s3_excl,
        s_watch.s3_valid, s_watch.s3_pc, s_watch.s3_insn, s_watch.s3_old, s_watch.s3_new, s_watch.s3_tgt,
        s_watch.s3_frame);
}

// One command with three uses, tested in this order: disarm, set the window when lo is present,
// and otherwise dump the recorded ring.
void cmd_callret_watch(int id, const char* line) {
    char text[16];
    long long v;
    // Accepts the text "true" or a non-zero number. It is tested first, so disarm wins over any lo
    // and hi in the same request.
    const bool disarm = (json_get_str(line, "disarm", text, sizeof text) && std::strcmp(text, "true") == 0) ||
                        (json_get_int(line, "disarm", &v) && v != 0);
    if (disarm) {
        callret_disarm();
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":false,\"lo\":\"0x00000000\",\"hi\":\"0x00000000\"}", id);
        return;
    }
    uint32_t lo, hi;
    if (json_get_hex(line, "lo", &lo)) {
        if (json_get_hex(line, "hi", &hi)) {
            // Setting a window starts a new recording from sequence 0. The globals are written
            // before the reply because armed_word reads them.
            g_callret_lo = lo;
            g_callret_hi = hi;
            g_callret_seq = 0;
            // An empty window is stored and still answered with ok, but the reply says armed false
            // and adds a note: lo and hi both 0x80010000 would record nothing.
            debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"armed\":%s%s}", id, lo, hi,
                                  armed_word(),
                                  lo < hi ? "" : ",\"note\":\"empty window (hi <= lo) - NOT recording\"");
        } else if (lo != 0) {
            // Refused without changing anything, so a recording in progress goes on; the reply
            // shows the window that is still in force.
            debug_server_send_fmt(
                "{\"id\":%d,\"ok\":false,\"error\":\"lo without hi\",\"armed\":%s,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\","
                "\"note\":\"pass BOTH lo and hi (hi > lo) to arm, or disarm=true to stop; window left unchanged\"}",
                id, armed_word(), g_callret_lo, g_callret_hi);
        } else {
            // lo=0 without hi is the older way to disarm. With a hi present, lo=0 is an ordinary
            // lower bound and is handled above.
            callret_disarm();
            debug_server_send_fmt(
                "{\"id\":%d,\"ok\":true,\"armed\":false,\"lo\":\"0x00000000\",\"hi\":\"0x00000000\","
                "\"note\":\"disarmed (legacy lo=0 spelling; prefer disarm=true)\"}",
                id);
        }
        return;
    }
    const uint64_t total = g_callret_seq;
    // The sequence counts all records since arming, but only the newest ring-full can still be
    // read.
    const uint64_t n = total < kPsxCallRetRingSize ? total : kPsxCallRetRingSize;
    std::string s;
    try {
        // The reply can be large, so its memory is requested up front and a failure becomes an
        // error reply instead of an exception leaving the command.
        s.reserve(static_cast<size_t>(n) * 512 + 512);
    } catch (...) {
        return send_error(id, "oom");
    }
    addf(s, "{\"id\":%d,\"ok\":true,\"armed\":%s,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"total\":%llu,\"entries\":[", id,
         armed_word(), g_callret_lo, g_callret_hi, static_cast<unsigned long long>(total));
    const PsxCallRetRecord* ring = callret_ring();
    const size_t start = s.size();
    // Walks from the oldest surviving record to the newest. With a ring of 8 and a total of 10, k
    // runs from 2 to 9 and reads slots 2 to 7, then 0 and 1. A null ring gives an empty list. The
    // size test ends the loop once the entries reach n * 512 - 88 characters, so the list can be
    // shorter than n, with the newest records left out.
    for (uint64_t k = total - n; ring && k < total && (k == total - n || s.size() - start < n * 512 - 88); ++k) {
        const PsxCallRetRecord& r = ring[k % kPsxCallRetRingSize];
        addf(s,
             "%s{\"cyc\":%llu,\"f\":%u,\"pc\":\"0x%08X\",\"tgt\":\"0x%08X\",\"path\":%u,\"sp_b\":\"0x%08X\","
             "\"ra_b\":\"0x%08X\",\"s0_b\":\"0x%08X\",\"s3_b\":\"0x%08X\",\"pc_a\":\"0x%08X\",\"ra_a\":\"0x%08X\","
             "\"sp_a\":\"0x%08X\",\"s0_a\":\"0x%08X\",\"s3_a\":\"0x%08X\",\"v0_a\":\"0x%08X\",\"bail\":%u,\"rfe\":%u,"
             "\"esc\":%u,\"in_exc\":%u,\"dstatic\":%u,\"dblocks\":%u,\"dexc\":%u,\"last_func\":\"0x%08X\"}",
             k == total - n ? "" : ",", static_cast<unsigned long long>(r.cycle), r.frame, r.site_pc, r.target, r.code,
             r.sp_before, r.ra_before, r.s0_before, r.s3_before, r.pc_after, r.ra_after, r.sp_after, r.s0_after,
             r.s3_after, r.v0_after, r.bail, r.rfe_pending, r.escape_reason, r.in_exception, r.d_static_hits,
             r.d_blocks_run, r.d_freeze, r.func_addr);
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_ra_load_watch(int id, const char* line) {
    uint32_t v;
    // A new value discards the earlier hit by clearing its flag. Without value the command only
    // reports, leaving the watch as it is.
    if (json_get_hex(line, "value", &v)) {
        s_watch.ra_watch = v;
        s_watch.ra_valid = 0;
    }
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    addf(s,
         ",\"watch\":\"0x%08X\",\"valid\":%d,\"load_pc\":\"0x%08X\",\"insn\":\"0x%08X\",\"before_ra\":\"0x%08X\","
         "\"src_addr\":\"0x%08X\"",
         s_watch.ra_watch, s_watch.ra_valid, s_watch.ra_pc, s_watch.ra_insn, s_watch.ra_before, s_watch.ra_src);
    // Comes last because it also closes the reply object.
    add_regs(s, s_watch.ra_gpr);
    debug_server_send_line(s.c_str());
}
