// The parity trace (every dispatch and scheduler thread switch with the watched
// thread's saved state and the watched words' values and last writers) and the device
// trace (every interrupt request a device raises), with their four commands.
#include <cstdlib>
#include <cstring>

#include "debug/server/stamps_install.h"
#include "debug/server/commands.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"

namespace {

// The records read here carry stamps: they are filled as the program starts.
[[maybe_unused]] const bool s_stamps_installed = (debug_stamps_install(), true);

// Copies the newest n (clamped to the counter and the capacity) records oldest first.
template <typename R>
uint32_t copy_newest(const R* ring, uint64_t total, uint64_t capacity, R* out, uint64_t n) {
    // A ring that has recorded nothing also ends at 0: n is cut to the total, so the loop has
    // nothing to copy.
    if (!out || n == 0) return 0;
    if (n > total) n = total;
    if (n > capacity) n = capacity;
    // Counter values map to slots by remainder. With total 10, capacity 4 and n 3 this reads the
    // values 7, 8 and 9, which lie in slots 3, 0 and 1. The clamps above keep total - n from
    // wrapping below zero and keep a slot from being copied twice.
    for (uint64_t i = 0; i < n; ++i) out[i] = ring[(total - n + i) % capacity];
    return static_cast<uint32_t>(n);
}

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

// Size of the reply text both dump commands allocate. Their loops stop a little short of it, so
// the two limits there must follow if this changes.
constexpr size_t kDumpBuffer = 12582912;

}  // namespace


// Sets what the recorder watches; the arm flag and the main ring stay as they are. The count is
// held to 0..6, and slots past it, or the whole list when it is null, become address 0. The
// last-seen values are cleared because they belong to the previous watch list.
void parity_trace_config(uint32_t watched_tcb, uint32_t trigger, uint32_t epc_offset, uint32_t state_offset,
                         const uint32_t* watch_list, int watch_count) {
    s_parity.tcb = watched_tcb;
    s_parity.trigger = trigger;
    s_parity.epc_offset = epc_offset;
    s_parity.state_offset = state_offset;
    s_parity.watch_count = watch_count < 0 ? 0 : watch_count > 6 ? 6 : watch_count;
    for (int i = 0; i < 6; ++i) s_parity.watch[i] = (watch_list && i < s_parity.watch_count) ? watch_list[i] : 0;
    std::memset(s_parity.last, 0, sizeof s_parity.last);
    // Zeroing the counter is enough to empty the read ring for readers, since copy_newest never
    // goes past the total.
    s_parity.reads = 0;
}

void parity_trace_arm(int flag) { g_parity_trace_armed = flag != 0 ? 1 : 0; }

// Empties both parity rings and lifts the freeze, but leaves the arm flag and the configuration
// alone, so an armed trace stays armed with the same watched words.
void parity_trace_reset() {
    s_parity.counter = 0;
    s_parity.frozen = 0;
    std::memset(s_parity_ring, 0, sizeof s_parity_ring);
    std::memset(s_parity_reads, 0, sizeof s_parity_reads);
    s_parity.reads = 0;
    std::memset(s_parity.last, 0, sizeof s_parity.last);
    s_parity.last_thread = 0;
}

int parity_trace_is_frozen() { return s_parity.frozen ? 1 : 0; }
uint64_t parity_trace_total() { return s_parity.counter; }


uint32_t parity_trace_get(ParityRecord* out, uint64_t n) {
    return copy_newest(s_parity_ring, s_parity.counter, kParityCapacity, out, n);
}
uint64_t parity_trace_reads_total() { return s_parity.reads; }
// Reads have their own ring and counter beside the main one, with the same capacity and the same
// record type.
uint32_t parity_trace_reads_get(ParityRecord* out, uint64_t n) {
    return copy_newest(s_parity_reads, s_parity.reads, kParityCapacity, out, n);
}

const char* parity_kind_str(uint32_t kind) {
    static const char* const names[] = {"dispatch", "changethread", "rfe", "yield", "save", "restore", "trigger"};
    // The bound must equal the number of names: a kind of 7 or more gives "?" instead of reading
    // past the table.
    return kind < 7 ? names[kind] : "?";
}

void device_trace_arm(int flag) { g_device_trace_armed = flag != 0 ? 1 : 0; }
void device_trace_reset() {
    s_dev_counter = 0;
    std::memset(s_dev_ring, 0, sizeof s_dev_ring);
}
int device_trace_is_armed() { return g_device_trace_armed; }
uint64_t device_trace_total() { return s_dev_counter; }
uint32_t device_trace_get(DeviceTraceRecord* out, uint64_t n) {
    return copy_newest(s_dev_ring, s_dev_counter, kDeviceTraceCapacity, out, n);
}

const char* device_source_str(uint32_t source) {
    static const char* const names[] = {"vblank", "gpu",    "cdrom", "dma", "timer0", "timer1",
                                        "timer2", "sio0", "sio1",  "spu", "pio"};
    return source < 11 ? names[source] : "?";
}

// ---- commands ---------------------------------------------------------------------------

namespace {

// Writes exactly six values, so v must point at six words; unused watch slots are printed too.
void x8_array(debug_json::Out& o, const uint32_t* v) {
    o.put('[');
    for (int i = 0; i < 6; ++i) {
        if (i) o.put(',');
        o.x8(v[i]);
    }
    o.put(']');
}

// Decides which neighbours a transitions dump merges. The thread, pc, ra, sp, cycle and
// last-writer fields are left out, so dispatches at different pcs still merge while epc, state and
// the watched words hold.
bool same_snapshot(const ParityRecord& a, const ParityRecord& b) {
    return a.kind == b.kind && a.epc == b.epc && a.state == b.state && std::memcmp(a.w, b.w, sizeof a.w) == 0;
}

// Reads a 64-bit number with base prefix from a string field of at most 31 characters.
uint64_t u64_field(const char* line, const char* key, uint64_t fallback) {
    char text[32];
    if (!json_get_str(line, key, text, sizeof text) || !text[0]) return fallback;
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "0x10" is 16, "010" is 8 and "10" is 10. Text after
    // the digits is ignored, and a number too large for 64 bits becomes the largest value.
    const unsigned long long v = std::strtoull(text, &end, 0);
    return end == text ? fallback : v;
}

}  // namespace

void cmd_parity_dump(int id, const char* line) {
    // Without a count the whole ring is asked for. The lower limit of 1 keeps the allocation size
    // from being zero or negative.
    const long long count = clamp(json_get_int_or(line, "count", kParityCapacity), 1, kParityCapacity);
    const bool transitions = json_get_int_or(line, "transitions", 0) != 0;
    ParityRecord* recs = static_cast<ParityRecord*>(std::malloc(sizeof(ParityRecord) * static_cast<size_t>(count)));
    char* text = static_cast<char*>(std::malloc(kDumpBuffer));
    if (!recs || !text) {
        // Either allocation may have failed alone; free accepts null, so both are released without
        // a test.
        std::free(recs);
        std::free(text);
        return send_error(id, "oom");
    }
    const uint32_t n = parity_trace_get(recs, static_cast<uint64_t>(count));
    debug_json::Out o(text, kDumpBuffer);
    o.str("{\"id\":");
    o.sdec(id);
    o.str(",\"ok\":true,\"total\":");
    o.dec(parity_trace_total());
    o.str(",\"armed\":");
    o.sdec(parity_trace_is_armed());
    o.str(",\"frozen\":");
    o.sdec(parity_trace_is_frozen());
    o.str(",\"count\":");
    o.dec(n);
    o.str(",\"entries\":[");
    uint32_t emitted = 0;
    uint64_t run = 0;
    // Stops 2047 bytes before the end of the buffer, which leaves room for the closing text after
    // the loop.
    for (uint32_t i = 0; i < n && o.pos < 12580865; ++i) {
        const ParityRecord& r = recs[i];
        ++run;
        // In transitions mode a dispatch equal to its successor is skipped and counted in run, so
        // the last of a run is printed. Three equal dispatches followed by a different one give
        // one entry with "reps" 3. The newest copied record has no successor here and is therefore
        // printed, and other kinds than 0 are not merged.
        if (transitions && i + 1 < n && r.kind == 0 && same_snapshot(r, recs[i + 1])) continue;
        const size_t m = o.mark();
        // The comma depends on entries written, not on i, because skipped records must not leave
        // one behind.
        if (emitted) o.put(',');
        o.str("{\"seq\":");
        o.dec(r.seq);
        o.str(",\"frame\":");
        o.dec(r.frame);
        o.str(",\"cycle\":");
        o.dec(r.cycle);
        o.str(",\"reps\":");
        o.dec(transitions ? run : 1);
        o.str(",\"kind\":");
        o.qstr(parity_kind_str(r.kind));
        const struct {
            const char* key;
            uint32_t value;
        } words[] = {{"cur_tcb", r.cur_tcb}, {"pc", r.pc},       {"ra", r.ra},        {"sp", r.sp},
                     {"epc", r.epc},         {"state", r.state}, {"target", r.target}};
        for (const auto& w : words) {
            o.str(",\"");
            o.str(w.key);
            o.str("\":");
            o.x8(w.value);
        }
        o.str(",\"w\":");
        x8_array(o, r.w);
        o.str(",\"wwpc\":");
        x8_array(o, r.wwpc);
        o.str(",\"wwcy\":[");
        for (int k = 0; k < 6; ++k) {
            if (k) o.put(',');
            o.dec(r.wwcy[k]);
        }
        o.str("],\"wwf\":[");
        for (int k = 0; k < 6; ++k) {
            if (k) o.put(',');
            o.dec(r.wwf[k]);
        }
        o.str("],\"wwt\":");
        x8_array(o, r.wwt);
        o.put('}');
        run = 0;
        // An entry that did not fit is taken back whole, comma included, and the dump ends there
        // with its list still well formed.
        if (o.commit(m)) {
            ++emitted;
        } else {
            break;
        }
    }
    // "emitted" can be lower than "count", which is the number of records copied from the ring
    // before merging and before the size limit.
    o.str("],\"emitted\":");
    o.dec(emitted);
    o.put('}');
    debug_server_send_line(text);
    std::free(recs);
    std::free(text);
}

void cmd_parity_ctl(int id, const char* line) {
    // The reset comes before the arm flag, so one request can empty the ring and start a new
    // recording. An arm value other than 0 or 1 is ignored, and the reply shows the state after
    // both steps.
    if (json_get_int_or(line, "reset", 0) != 0) parity_trace_reset();
    long long arm;
    if (json_get_int(line, "arm", &arm) && (arm == 0 || arm == 1)) parity_trace_arm(static_cast<int>(arm));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":%d,\"frozen\":%d,\"total\":%llu}", id,
                          parity_trace_is_armed(), parity_trace_is_frozen(),
                          static_cast<unsigned long long>(parity_trace_total()));
}

void cmd_devtrace_dump(int id, const char* line) {
    // The count picks the newest records before the filters below are applied. With count 100, a
    // matching event older than the newest 100 is not listed.
    const long long count = clamp(json_get_int_or(line, "count", 65536), 1, kDeviceTraceCapacity);
    const uint64_t lo = u64_field(line, "cyc_lo", 0);
    const uint64_t hi = u64_field(line, "cyc_hi", ~0ull);
    const long long src = json_get_int_or(line, "src", -1);
    DeviceTraceRecord* recs =
        static_cast<DeviceTraceRecord*>(std::malloc(sizeof(DeviceTraceRecord) * static_cast<size_t>(count)));
    char* text = static_cast<char*>(std::malloc(kDumpBuffer));
    if (!recs || !text) {
        std::free(recs);
        std::free(text);
        return send_error(id, "oom");
    }
    const uint32_t n = device_trace_get(recs, static_cast<uint64_t>(count));
    debug_json::Out o(text, kDumpBuffer);
    o.str("{\"id\":");
    o.sdec(id);
    o.str(",\"ok\":true,\"total\":");
    o.dec(device_trace_total());
    o.str(",\"armed\":");
    o.sdec(device_trace_is_armed());
    o.str(",\"count\":");
    o.dec(n);
    o.str(",\"events\":[");
    uint32_t emitted = 0;
    for (uint32_t i = 0; i < n && o.pos < 12582657; ++i) {
        const DeviceTraceRecord& r = recs[i];
        // The window is half open: cyc_lo 100 and cyc_hi 200 keep cycles 100 to 199.
        if (r.cycle < lo || r.cycle >= hi) continue;
        // A negative src, the default, lets every source through; otherwise the number must be the
        // index device_source_str uses.
        if (src >= 0 && r.source != static_cast<uint64_t>(src)) continue;
        const size_t m = o.mark();
        if (emitted) o.put(',');
        o.str("{\"seq\":");
        o.dec(r.seq);
        o.str(",\"cycle\":");
        o.dec(r.cycle);
        o.str(",\"frame\":");
        o.dec(r.frame);
        o.str(",\"srcn\":");
        o.dec(r.source);
        o.str(",\"src\":");
        o.qstr(device_source_str(r.source));
        o.str(",\"detail\":");
        o.dec(r.detail);
        o.put('}');
        if (o.commit(m)) {
            ++emitted;
        } else {
            break;
        }
    }
    o.str("],\"emitted\":");
    o.dec(emitted);
    o.put('}');
    debug_server_send_line(text);
    std::free(recs);
    std::free(text);
}

void cmd_devtrace_ctl(int id, const char* line) {
    // Same order as in cmd_parity_ctl: empty first, then set the flag, so the new recording starts
    // from zero.
    if (json_get_int_or(line, "reset", 0) != 0) device_trace_reset();
    long long arm;
    if (json_get_int(line, "arm", &arm) && (arm == 0 || arm == 1)) device_trace_arm(static_cast<int>(arm));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":%d,\"total\":%llu}", id, device_trace_is_armed(),
                          static_cast<unsigned long long>(device_trace_total()));
}
