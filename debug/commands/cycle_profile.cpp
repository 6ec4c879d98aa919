// The guest cycle profile (what the guest executes, sampled every fixed number of guest
// cycles), the read half of the latency ring (per host frame: input, pacing and swap
// stamps, written on the trace floor, trace/latency_ring.cpp), and the commands of the
// two and of the starvation ring (whose entry points keep nothing).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "debug/commands/trace_hooks.h"
#include "platform/clock.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "overlay/overlay_loader.h"
#include "runtime/dispatch/mixed_dispatch.h"


namespace {

// ---- guest cycle profile ----
uint32_t s_gcp_period = 0;
// Counts every record ever written, not the ring's fill. It is also the sequence number the next
// record will get, and its low bits pick the slot.
uint64_t s_gcp_total = 0;
// Slots are picked with `& (kGcpCapacity - 1)`, which covers the whole ring only while the
// capacity is a power of two.
GcpRecord s_gcp_ring[kGcpCapacity];

// Both ends are inclusive and a negative hi means no upper limit, so lo 10 with hi -1 accepts
// frame 10 and everything after it. The frame is widened to signed 64 bits so that it compares
// correctly with negative bounds.
bool frame_in(uint32_t frame, int64_t lo, int64_t hi) {
    return static_cast<int64_t>(frame) >= lo && (hi < 0 || static_cast<int64_t>(frame) <= hi);
}

// ---- latency ring (its records are written on the trace floor) ----

struct LatencyView {
    // Raw performance counter ticks. The readers below treat 0 as a stamp that was not taken.
    uint64_t input, paced, swap_begin, swap_end;
    bool valid;
};
// Copies the slot that frame n maps to, using the slot's own frame number as a tag. The stamps are
// filled in even when the tag does not match, so callers must test valid before they use them.
LatencyView lat_get(uint64_t n) {
    const LatencySlot& s = s_lat[n & (kLatencyCapacity - 1)];
    LatencyView v{};
    // The acquire load keeps the relaxed stamp loads below from moving ahead of this first tag
    // check.
    v.valid = s.frame.load(std::memory_order_acquire) == n;
    v.input = s.input.load(std::memory_order_relaxed);
    v.paced = s.paced.load(std::memory_order_relaxed);
    v.swap_begin = s.swap_begin.load(std::memory_order_relaxed);
    v.swap_end = s.swap_end.load(std::memory_order_relaxed);
    // A slot re-used while it was read is not the frame asked for.
    if (s.frame.load(std::memory_order_acquire) != n) v.valid = false;
    return v;
}

// Microseconds per counter tick: a 10 MHz counter gives 0.1. A reported frequency of 0 is treated
// as 1 Hz, which avoids the division by zero.
double us_factor() {
    const uint64_t f = platform_perf_frequency();
    return f ? 1e6 / static_cast<double>(f) : 1e6;
}

struct Stat {
    double mean, min, max, p50, p95;
    int n;
};
// Sorts the caller's vector in place, since the extremes and percentiles are read by position. An
// empty vector gives all zeros with n 0.
Stat stat_of(std::vector<double>& v) {
    Stat s{};
    s.n = static_cast<int>(v.size());
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double d : v) sum += d;
    s.mean = sum / static_cast<double>(v.size());
    s.min = v.front();
    s.max = v.back();
    // The index is truncated and nothing is interpolated: four values give index 2, the upper of
    // the two middle ones.
    s.p50 = v[static_cast<size_t>(0.5 * static_cast<double>(v.size()))];
    // For ten values 0.95 * 10 is 9.5, so index 9, the maximum, is taken. Small sets therefore
    // report their largest value as p95.
    s.p95 = v.size() == 1 ? v[0] : v[static_cast<size_t>(0.95 * static_cast<double>(v.size()))];
    return s;
}

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// ---- guest cycle profile -------------------------------------------------------------

void gcp_record(uint64_t cycle, uint32_t weight) {
    // Once the ring is full this is the slot of the oldest record, which is overwritten: sequence
    // number kGcpCapacity lands in slot 0 again.
    GcpRecord& r = s_gcp_ring[s_gcp_total & (kGcpCapacity - 1)];
    r.cycle = cycle;
    r.frame = static_cast<uint32_t>(debug_frame_count());
    r.block = g_psx_last_block;
    r.fn = g_psx_last_fn_entry;
    r.ra = debug_guest_ra();
    r.native = overlay_port_loader_native_inprogress();
    r.disp = g_debug_current_func_addr;
    r.weight = weight;
    r.phase = static_cast<uint8_t>(psx_exec_phase());
    r.flags = psx_get_in_exception() ? 1 : 0;
    // Advanced only after the slot is filled, so an index below the total refers to a completed
    // record.
    ++s_gcp_total;
}

namespace {
// The period count becomes the record's weight, so one record can stand for several periods. Sums
// over the profile must add weights, not count rows.
void gcp_hook(u64 cycle, u32 periods) { gcp_record(cycle, periods); }
}  // namespace

void guest_cycle_profile_install(CPUState*) {
    const char* v = std::getenv("PSX_GCP_PERIOD");
    // Base 0 lets strtoul take decimal, 0x hexadecimal and leading-zero octal, so 4096 and 0x1000
    // mean the same. An unset or empty variable gives 4096, while text that does not start with a
    // number gives 0, which is passed on as it is.
    s_gcp_period = (v && *v) ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : 4096u;
    psx_cycle_sample_period = s_gcp_period;
    psx_cycle_sample_hook = gcp_hook;
}

uint32_t guest_cycle_profile_period() { return s_gcp_period; }
uint64_t guest_cycle_profile_total() { return s_gcp_total; }
uint64_t guest_cycle_profile_capacity() { return kGcpCapacity; }
// Stays 0 until the ring has wrapped. After kGcpCapacity + 5 records, numbers 0 to 4 are
// overwritten and 5 is the oldest left.
uint64_t guest_cycle_profile_oldest() { return s_gcp_total > kGcpCapacity ? s_gcp_total - kGcpCapacity : 0; }

// Returns 0 for an index already overwritten or not yet written. A null out only asks whether the
// record is still held.
int guest_cycle_profile_get(uint64_t index, GcpRecord* out) {
    if (index < guest_cycle_profile_oldest() || index >= s_gcp_total) return 0;
    if (out) *out = s_gcp_ring[index & (kGcpCapacity - 1)];
    return 1;
}

// `path` is a bare file name: the CSV goes to the diagnostics folder through a
// temporary file that is renamed when complete.
int guest_cycle_profile_write_csv(const char* path, int64_t frame_lo, int64_t frame_hi, uint64_t* rows_out,
                                  uint64_t* weight_out) {
    // A refused name and a failed open both end as a null file, so the caller gets the same 0 for
    // either.
    DebugOutFile* f = debug_bare_name_ok(path) ? debug_out_open(path) : nullptr;
    if (!f) return 0;
    FILE* out = debug_out_stream(f);
    uint64_t rows = 0, weight = 0;
    // The column order here must match the argument order of the row print below.
    std::fputs("seq,cycle,frame,weight,phase,flags,block,fn,ra,native,disp\n", out);
    for (uint64_t i = guest_cycle_profile_oldest(); i < s_gcp_total; ++i) {
        const GcpRecord& r = s_gcp_ring[i & (kGcpCapacity - 1)];
        if (!frame_in(r.frame, frame_lo, frame_hi)) continue;
        // The first column is the ring sequence number, not a row count, so it keeps its value
        // when earlier records are filtered out.
        std::fprintf(out, "%llu,%llu,%u,%u,%u,%u,%08X,%08X,%08X,%08X,%08X\n", static_cast<unsigned long long>(i),
                     static_cast<unsigned long long>(r.cycle), r.frame, r.weight, r.phase, r.flags, r.block, r.fn,
                     r.ra, r.native, r.disp);
        ++rows;
        weight += r.weight;
    }
    // The output counts are set only after a successful commit; on failure the caller's variables
    // keep their old values.
    if (!debug_out_commit(f)) return 0;
    if (rows_out) *rows_out = rows;
    if (weight_out) *weight_out = weight;
    return 1;
}

// ---- latency ring ----------------------------------------------------------------------

size_t latency_ring_summary_json(char* buffer, size_t size, int window) {
    if (!buffer || size == 0) return 0;
    if (window <= 0) window = 240;
    const uint64_t counter = s_lat_counter.load(std::memory_order_acquire);
    // The comparison keeps the unsigned subtraction from wrapping when fewer frames than the
    // window exist. With 1000 frames and a window of 240 the walk starts at 760.
    const uint64_t first = counter > static_cast<uint64_t>(window) ? counter - static_cast<uint64_t>(window) : 0;
    const double k = us_factor();
    std::vector<double> period, to_swap, block, to_paced;
    for (uint64_t n = first; n < counter && period.size() < kLatencyCapacity; ++n) {
        // A window longer than the ring does no harm: frames whose slot has been re-used fail the
        // tag check and are skipped.
        const LatencyView v = lat_get(n);
        if (!v.valid) continue;
        // Frame 0 has no predecessor, and n - 1 would wrap. The predecessor may lie just before
        // the window, so the first frame of the window can still yield a period.
        if (n > 0) {
            const LatencyView p = lat_get(n - 1);
            if (p.valid && p.input && v.input && v.input >= p.input)
                period.push_back(static_cast<double>(v.input - p.input) * k);
        }
        // Each interval is tested by itself, so a frame lacking one stamp still counts for the
        // others and the n values may differ. The order test keeps the unsigned difference from
        // wrapping.
        if (v.input && v.swap_begin && v.swap_begin >= v.input)
            to_swap.push_back(static_cast<double>(v.swap_begin - v.input) * k);
        if (v.swap_begin && v.swap_end && v.swap_end >= v.swap_begin)
            block.push_back(static_cast<double>(v.swap_end - v.swap_begin) * k);
        if (v.input && v.paced && v.paced >= v.input) to_paced.push_back(static_cast<double>(v.paced - v.input) * k);
    }
    char backend[16];
    std::memcpy(backend, s_lat_backend, sizeof backend);
    // The copy above takes 16 bytes whatever the name's length, so the terminator is forced here
    // for the %s below.
    backend[15] = '\0';
    int n = std::snprintf(buffer, size, "{\"backend\":\"%s\",\"present_mode\":%d,\"frames\":%llu", backend,
                          s_lat_present_mode, static_cast<unsigned long long>(counter));
    const struct {
        const char* name;
        std::vector<double>* values;
    } stats[] = {{"frame_period", &period}, {"input_to_swap", &to_swap}, {"swap_block", &block},
                 {"input_to_paced", &to_paced}};
    for (const auto& s : stats) {
        // snprintf returns the length it wanted, not the length it wrote. Once n reaches size the
        // text is cut, and buffer + n must not be used as a write position.
        if (n < 0 || static_cast<size_t>(n) >= size) break;
        const Stat st = stat_of(*s.values);
        n += std::snprintf(buffer + n, size - static_cast<size_t>(n),
                           ",\"%s\":{\"mean_us\":%.1f,\"min_us\":%.1f,\"max_us\":%.1f,\"p50_us\":%.1f,\"p95_us\":%.1f,"
                           "\"n\":%d}",
                           s.name, st.mean, st.min, st.max, st.p50, st.p95, st.n);
    }
    if (n >= 0 && static_cast<size_t>(n) < size) n += std::snprintf(buffer + n, size - static_cast<size_t>(n), "}");
    // Returns the length really held in the buffer, which is size - 1 when the text was cut.
    return n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1);
}

size_t latency_ring_dump_json(char* buffer, size_t size, int count) {
    // Three bytes are the least that hold an empty list and its terminator.
    if (!buffer || size < 3) return 0;
    if (count <= 0) count = 120;
    const uint64_t counter = s_lat_counter.load(std::memory_order_acquire);
    const uint64_t first = counter > static_cast<uint64_t>(count) ? counter - static_cast<uint64_t>(count) : 0;
    const double k = us_factor();
    size_t n = 0;
    buffer[n++] = '[';
    bool any = false;
    uint64_t base = 0;
    // Times are relative to the input stamp of the first valid frame, and -1 marks a missing
    // stamp. Converting to double before subtracting lets a stamp earlier than the base come out
    // negative instead of wrapping.
    auto rel = [&](uint64_t stamp) { return stamp ? (static_cast<double>(stamp) - static_cast<double>(base)) * k : -1.0; };
    for (uint64_t f = first; f < counter; ++f) {
        const LatencyView v = lat_get(f);
        if (!v.valid) continue;
        if (!any) base = v.input;
        char item[256];
        const int m = std::snprintf(item, sizeof item,
                                    "%s{\"f\":%llu,\"input\":%.1f,\"paced\":%.1f,\"swap_begin\":%.1f,\"swap_end\":%.1f}",
                                    any ? "," : "", static_cast<unsigned long long>(f), rel(v.input), rel(v.paced),
                                    rel(v.swap_begin), rel(v.swap_end));
        // The extra 2 keeps room for the closing bracket and the terminator. Stopping here still
        // leaves a closed list, but the newest frames are the ones left out.
        if (m < 0 || n + static_cast<size_t>(m) + 2 > size) break;
        std::memcpy(buffer + n, item, static_cast<size_t>(m));
        n += static_cast<size_t>(m);
        any = true;
        if (size - n < 128) break;
    }
    buffer[n++] = ']';
    buffer[n] = '\0';
    return n;
}

// ---- commands ----------------------------------------------------------------------------

void cmd_gcp_ring(int id, const char* line) {
    long long frame_lo = json_get_int_or(line, "frame_lo", 0);
    if (frame_lo < 0) frame_lo = 0;
    long long frame_hi = json_get_int_or(line, "frame_hi", -1);
    if (frame_hi < 0) frame_hi = -1;
    // These two choose the reply: a path writes the CSV, otherwise a key gives a weight table,
    // otherwise only the header goes out. The path wins when both are given.
    char path[512] = "", key[16] = "";
    json_get_str(line, "path", path, sizeof path);
    json_get_str(line, "key", key, sizeof key);
    const long long top = clamp(json_get_int_or(line, "top", 32), 1, 256);

    const uint64_t total = s_gcp_total, oldest = guest_cycle_profile_oldest();
    GcpRecord first{}, last{};
    const bool any = total > 0;
    if (any) {
        guest_cycle_profile_get(oldest, &first);
        guest_cycle_profile_get(total - 1, &last);
    }
    char head[1024];
    // The header is left without its closing brace so that each form of the reply can append its
    // own fields.
    std::snprintf(head, sizeof head,
                  "{\"id\":%d,\"ok\":true,\"period\":%u,\"total\":%llu,\"capacity\":%llu,\"oldest_frame\":%u,"
                  "\"newest_frame\":%u,\"oldest_cycle\":%llu,\"newest_cycle\":%llu",
                  id, s_gcp_period, static_cast<unsigned long long>(total),
                  static_cast<unsigned long long>(kGcpCapacity), any ? first.frame : 0u, any ? last.frame : 0u,
                  static_cast<unsigned long long>(any ? first.cycle : 0),
                  static_cast<unsigned long long>(any ? last.cycle : 0));
    if (path[0]) {
        uint64_t rows = 0, weight = 0;
        if (!guest_cycle_profile_write_csv(path, frame_lo, frame_hi, &rows, &weight))
            return send_error(id, "cannot open path");
        return debug_server_send_fmt("%s,\"rows\":%llu,\"weight\":%llu}", head, static_cast<unsigned long long>(rows),
                                     static_cast<unsigned long long>(weight));
    }
    if (!key[0]) return debug_server_send_fmt("%s}", head);

    // A power of two, because the probe below wraps with a mask.
    constexpr uint32_t kSlots = 16384;
    uint32_t* keys = static_cast<uint32_t*>(std::calloc(kSlots, sizeof(uint32_t)));
    uint64_t* weights = static_cast<uint64_t*>(std::calloc(kSlots, sizeof(uint64_t)));
    uint8_t* used = static_cast<uint8_t*>(std::calloc(kSlots, 1));
    // Allows 96 bytes per entry plus 1024 for the header and tail; the default top of 32 gives
    // 4096 bytes. A longer entry format needs a larger allowance.
    const size_t reply_size = static_cast<size_t>(top) * 96 + 1024;
    char* reply = static_cast<char*>(std::malloc(reply_size));
    if (!keys || !weights || !used || !reply) {
        std::free(keys);
        std::free(weights);
        std::free(used);
        std::free(reply);
        return send_error(id, "oom");
    }
    uint64_t rows = 0, weight = 0, drops = 0;
    for (uint64_t i = oldest; i < total; ++i) {
        const GcpRecord& r = s_gcp_ring[i & (kGcpCapacity - 1)];
        if (!frame_in(r.frame, frame_lo, frame_hi)) continue;
        ++rows;
        weight += r.weight;
        // Only the first letter of the key counts, and any letter not listed here selects fn.
        const uint32_t k = key[0] == 'r' ? r.ra : key[0] == 'n' ? r.native : key[0] == 'b' ? r.block
                           : key[0] == 'd' ? r.disp : r.fn;
        // The low two bits are dropped before hashing because guest instructions are four bytes
        // apart. The full address is still stored and compared.
        const uint32_t h = (k >> 2) * 14769u;
        bool placed = false;
        // Linear probing over at most 64 slots, wrapping from 16383 to 0. Nothing is removed while
        // counting, so the first free slot proves the key is new. The used array is needed because
        // address 0 is a legitimate key.
        for (uint32_t j = 0; j < 64; ++j) {
            const uint32_t s = (h + j) & (kSlots - 1);
            if (!used[s]) {
                used[s] = 1;
                keys[s] = k;
                weights[s] = r.weight;
                placed = true;
                break;
            }
            if (keys[s] == k) {
                weights[s] += r.weight;
                placed = true;
                break;
            }
        }
        // Weight that found no slot is still part of the total, so the table's weights plus drops
        // add up to weight.
        if (!placed) drops += r.weight;
    }
    char key_json[64];
    debug_json::escape_text(key, key_json, sizeof key_json, sizeof key_json - 1, false, false);
    int n = std::snprintf(reply, 1024, "%s,\"key\":\"%s\",\"rows\":%llu,\"weight\":%llu,\"drops\":%llu,\"top\":[",
                          head, key_json, static_cast<unsigned long long>(rows), static_cast<unsigned long long>(weight),
                          static_cast<unsigned long long>(drops));
    if (n < 0 || n >= 1024) n = 0;
    for (long long t = 0; t < top; ++t) {
        // Each round scans the whole table for the heaviest remaining key; on a tie the lower slot
        // wins.
        int best = -1;
        for (uint32_t s = 0; s < kSlots; ++s)
            if (used[s] && (best < 0 || weights[s] > weights[best])) best = static_cast<int>(s);
        if (best < 0) break;
        n += std::snprintf(reply + n, reply_size - static_cast<size_t>(n), "%s{\"addr\":\"0x%08X\",\"weight\":%llu,\"share\":%.4f}",
                           t ? "," : "", keys[best], static_cast<unsigned long long>(weights[best]),
                           weight ? static_cast<double>(weights[best]) / static_cast<double>(weight) : 0.0);
        // Takes the winner out of later rounds. This breaks the probe chains, so no lookup may
        // follow.
        used[best] = 0;
    }
    std::snprintf(reply + n, reply_size - static_cast<size_t>(n), "]}");
    debug_server_send_line(reply);
    std::free(keys);
    std::free(weights);
    std::free(used);
    std::free(reply);
}

void cmd_latency(int id, const char* line) {
    const long long window = json_get_int_or(line, "window", 240);
    const bool raw = json_get_int_or(line, "raw", 0) != 0;
    const long long count = json_get_int_or(line, "count", 120);
    char summary[2048];
    // Clamped before the narrowing so that a huge request cannot turn into an arbitrary int.
    // Negative values become -1, which the summary replaces with its default of 240.
    latency_ring_summary_json(summary, sizeof summary, static_cast<int>(clamp(window, -1, 1 << 30)));
    if (!raw) return debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"summary\":%s}", id, summary);
    // Static keeps 16 KB off the stack, but every call shares the one buffer.
    static char frames[16384];
    latency_ring_dump_json(frames, sizeof frames, static_cast<int>(clamp(count, -1, 1 << 30)));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"summary\":%s,\"frames\":%s}", id, summary, frames);
}

void cmd_starv_ring(int id, const char* line) {
    const long long count = clamp(json_get_int_or(line, "count", 128), 1, 2048);
    // The ring keeps nothing: every record index is refused, so the listing is empty.
    const uint64_t total = starvation_ring_total();
    uint32_t returned = 0;
    // Starts at most count records before the end. The null output makes each call a mere test for
    // existence.
    for (uint64_t i = total > static_cast<uint64_t>(count) ? total - static_cast<uint64_t>(count) : 0; i < total; ++i)
        if (starvation_ring_get(i, nullptr)) ++returned;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%llu,\"returned\":%u,\"entries\":[]}", id,
                          static_cast<unsigned long long>(total), returned);
}
