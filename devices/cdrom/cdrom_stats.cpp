// CD-ROM warm routes (configured Setloc sequences read at their own rate), read
// bursts, per-sector timing records and the timing statistics of long commands.
#include <cstdio>
#include <cstring>

#include "devices/cdrom/cdrom_internal.h"
#include "devices/spu/xa_adpcm.h"
#include "platform/clock.h"

namespace {

constexpr int kMaxRoutes = 16;
constexpr int kMaxRouteEntries = 64;
constexpr int kBurstRing = 128;
// Must stay a power of two: records are found by masking the sequence number with kTimingRing - 1.
constexpr int kTimingRing = 4096;

// A Setloc to arm_lba arms the route; the next different target must then be lbas[0] to activate
// it, and the following ones must come in list order.
struct CdWarmRoute {
    int32_t arm_lba;
    int32_t lbas[kMaxRouteEntries];
    int32_t count;
    int32_t rate;
};

CdWarmRoute s_warm_routes[kMaxRoutes];
int32_t s_warm_routes_count;
int32_t s_warm_route_configured, s_warm_route_enabled;
// Armed and active exclude each other: arming clears the active state, and activation clears the
// armed one. -1 stands for "no sector" or "no route" in these fields.
int32_t s_warm_route_armed, s_warm_route_armed_lba = -1;
int32_t s_warm_route_active_index = -1;
// Index of the entry expected next; it equals the route's count once the whole list has been
// matched.
int32_t s_warm_route_next;
int32_t s_warm_route_last_lba = -1;
uint64_t s_warm_route_matches, s_warm_route_mismatches, s_warm_route_sectors;
uint64_t s_warm_route_consumer_waits, s_warm_route_consumer_wait_cycles;

CdReadBurst s_bursts[kBurstRing];
// Counts the bursts ever started, not those held; the newest is at (s_burst_count - 1) %
// kBurstRing.
uint32_t s_burst_count;

CdTimingRecord s_cd_timing[kTimingRing];
uint64_t s_cd_timing_total;
// A reset moves this starting sequence number and leaves the ring's records in place.
uint64_t s_cd_timing_reset_seq, s_cd_timing_reset_cycle, s_cd_timing_stream_starts;

struct Probe {
    uint64_t count, cycles;
};
// Indexed directly by ProbeKind, so a new kind needs another element here.
Probe s_probes[5];

bool timing_held(int64_t seq) {
    if (seq < 0) return false;
    const uint64_t s = (uint64_t)seq;
    // After 5,000 records, sequence 904 is the oldest one held (5,000 - 904 = 4,096) and 903 has
    // been overwritten.
    if (s >= s_cd_timing_total || s_cd_timing_total - s > kTimingRing) return false;
    return s_cd_timing[s & (kTimingRing - 1)].sequence == s;
}

bool route_index_valid() {
    // Guards the table access when no route is active (-1) or when the table has become shorter.
    return s_warm_route_active_index >= 0 && s_warm_route_active_index < s_warm_routes_count;
}

}  // namespace

namespace cdrom_internal {

int32_t s_warm_route_active;
// Sequence number of the record whose interrupt was armed last; -1 means none, and timing_held
// rejects it.
int64_t s_cd_timing_irq_seq = -1;
int64_t s_cd_timing_pending_seq = -1;

void warm_route_drop_state() {
    // Clears the progress through a route but not the route table or the counters.
    s_warm_route_armed = 0;
    s_warm_route_armed_lba = -1;
    s_warm_route_active = 0;
    s_warm_route_active_index = -1;
    s_warm_route_next = 0;
    s_warm_route_last_lba = -1;
}

void warm_routes_remove_all() {
    s_warm_routes_count = 0;
    s_warm_route_configured = 0;
    s_warm_route_enabled = 0;
    // The progress has to go with the table, or an active index would outlive its route.
    warm_route_drop_state();
    s_warm_route_matches = s_warm_route_mismatches = s_warm_route_sectors = 0;
    s_warm_route_consumer_waits = s_warm_route_consumer_wait_cycles = 0;
}

void warm_route_on_setloc(int32_t t) {
    // Example with arm_lba 1000 and the list 2000, 2100: Setloc 1000 arms, 2000 activates and sets
    // the next index to 1, 2100 advances it to 2. A further, different target ends the route and
    // counts as a mismatch.
    if (!s_warm_route_configured || !s_warm_route_enabled) return;
    // 1. Arming wins.
    for (int i = 0; i < s_warm_routes_count; ++i) {
        // Tested before the active route, so a route's arming sector restarts the sequence even in
        // the middle of another route, without counting a mismatch.
        if (s_warm_routes[i].arm_lba == t) {
            s_warm_route_armed = 1;
            s_warm_route_armed_lba = t;
            s_warm_route_active = 0;
            s_warm_route_active_index = -1;
            s_warm_route_next = 0;
            s_warm_route_last_lba = t;
            return;
        }
    }
    // 2. Following an active route.
    if (s_warm_route_active) {
        // A repeated Setloc to the same sector neither advances nor breaks the route.
        if (t == s_warm_route_last_lba) return;
        if (route_index_valid()) {
            const CdWarmRoute& r = s_warm_routes[s_warm_route_active_index];
            // The index is compared with the count first, because after the last entry it points
            // past the list.
            if (s_warm_route_next < r.count && r.lbas[s_warm_route_next] == t) {
                s_warm_route_last_lba = t;
                s_warm_route_next++;
                return;
            }
        }
        // The target that breaks a route is not tried as the start of another one; a new arming
        // sector is needed first.
        warm_route_drop_state();
        s_warm_route_mismatches++;
        return;
    }
    // 3. Activating an armed route.
    if (s_warm_route_armed) {
        for (int i = 0; i < s_warm_routes_count; ++i) {
            const CdWarmRoute& r = s_warm_routes[i];
            // Several routes may share an arming sector. They are told apart by their first entry,
            // and the earliest registered match wins.
            if (r.arm_lba == s_warm_route_armed_lba && r.lbas[0] == t) {
                s_warm_route_active = 1;
                s_warm_route_active_index = i;
                s_warm_route_next = 1;
                s_warm_route_last_lba = t;
                s_warm_route_armed = 0;
                s_warm_route_armed_lba = -1;
                s_warm_route_matches++;
                return;
            }
        }
        // An armed state gets a single chance: the first target that is neither an arming sector
        // nor a first entry disarms it.
        s_warm_route_armed = 0;
        s_warm_route_armed_lba = -1;
        s_warm_route_mismatches++;
    }
}

uint32_t warm_route_rate() {
    // 32 is the fallback when no route is selected.
    if (!route_index_valid()) return 32;
    return (uint32_t)s_warm_routes[s_warm_route_active_index].rate;
}

void warm_route_count_sector() { s_warm_route_sectors++; }

void warm_route_count_wait(uint32_t cycles) {
    s_warm_route_consumer_waits++;
    s_warm_route_consumer_wait_cycles += cycles;
}

void probe_count(ProbeKind kind, uint64_t cycles) {
    s_probes[kind].count++;
    s_probes[kind].cycles += cycles;
}

void stream_start_count() { s_cd_timing_stream_starts++; }

uint64_t timing_open(uint64_t due, int32_t lba) {
    // The number grows by one per record and is not reset, so it identifies a record even after
    // its place in the ring is reused.
    const uint64_t seq = s_cd_timing_total++;
    CdTimingRecord& r = s_cd_timing[seq & (kTimingRing - 1)];
    // Removes the flags and times of the record that held this place 4,096 sectors earlier.
    r = CdTimingRecord{};
    r.sequence = seq;
    r.due = due;
    r.buffer = now();
    r.frame = s_frame_count;
    r.lba = lba;
    return seq;
}

void timing_flag(int64_t seq, uint8_t flags) {
    // A record that has already been overwritten is skipped, so late flags do not land on a newer
    // sector.
    if (timing_held(seq)) s_cd_timing[(uint64_t)seq & (kTimingRing - 1)].flags |= flags;
}

void timing_armed(int64_t seq) {
    // Stored even if the record is gone; timing_exposed then finds nothing to mark instead of
    // marking an earlier sector.
    s_cd_timing_irq_seq = seq;
    if (!timing_held(seq)) return;
    CdTimingRecord& r = s_cd_timing[(uint64_t)seq & (kTimingRing - 1)];
    // Marks irq_arm as filled in; the statistics read that field under this flag.
    r.flags |= 0x10;
    r.irq_arm = now();
}

void timing_exposed() {
    if (!timing_held(s_cd_timing_irq_seq)) return;
    CdTimingRecord& r = s_cd_timing[(uint64_t)s_cd_timing_irq_seq & (kTimingRing - 1)];
    // The first exposure counts; later calls for the same sector leave its time unchanged.
    if (r.flags & 0x20) return;
    r.flags |= 0x20;
    r.intc = now();
}

void burst_note_sector() {
    const uint32_t f = s_frame_count;
    const uint64_t ms = platform_mono_ms();
    CdReadBurst* b = nullptr;
    if (s_burst_count > 0) {
        CdReadBurst& last = s_bursts[(s_burst_count - 1) % kBurstRing];
        // A gap of up to 30 frames still belongs to the burst: after an end at frame 100, a sector
        // at 130 joins and one at 131 starts a new burst. The sum is made in 64 bits so that it
        // cannot wrap near the end of the frame counter.
        if ((uint64_t)last.end_frame + 30 >= f) {
            last.sectors++;
            b = &last;
        }
    }
    if (!b) {
        b = &s_bursts[s_burst_count % kBurstRing];
        *b = CdReadBurst{};
        b->start_frame = f;
        b->start_ms = ms;
        b->sectors = 1;
        s_burst_count++;
    }
    // Written for each sector, so a burst reports the rate and divisor in force at its latest
    // sector.
    b->end_frame = f;
    b->end_ms = ms;
    b->rate = s_warm_route_active ? warm_route_rate() : (uint32_t)g_instant_max_per_frame;
    b->divisor = s_warm_route_active ? 0 : (uint32_t)g_disc_speed_divisor;
}

}  // namespace cdrom_internal

using namespace cdrom_internal;

void cdrom_register_warm_route(int32_t arm_lba, const int32_t* lbas, int count, int rate) {
    // A route that does not fit or has no entries is ignored without notice to the caller.
    if (s_warm_routes_count >= kMaxRoutes || count < 1 || count > kMaxRouteEntries || arm_lba < 0 || !lbas)
        return;
    CdWarmRoute& r = s_warm_routes[s_warm_routes_count++];
    r = CdWarmRoute{};
    r.arm_lba = arm_lba;
    // The entries are copied, so the caller's array may go away afterwards.
    std::memcpy(r.lbas, lbas, sizeof(int32_t) * (size_t)count);
    r.count = count;
    // Held to 1 to 4,096, the range that the snapshot check also requires of the instant rate: 0
    // becomes 1, 9,000 becomes 4,096.
    r.rate = rate < 1 ? 1 : (rate > 4096 ? 4096 : rate);
    s_warm_route_configured = 1;
    s_warm_route_enabled = 1;
    warm_route_drop_state();
}

void cdrom_warm_route_set_enabled(int on) {
    s_warm_route_enabled = on ? 1 : 0;
    // Switching off forgets the progress, so after switching on again a route has to be armed
    // anew.
    if (!on) warm_route_drop_state();
}

void cdrom_warm_route_stats_json(char* buffer, int size) {
    if (!buffer || size < 1) return;
    int arm = -1, entries = 0, rate = 0;
    const CdWarmRoute* r = nullptr;
    // Describes the active route, or the first registered one when none is active. If neither
    // exists, the output keeps -1, 0 and 0.
    if (s_warm_route_active && route_index_valid())
        r = &s_warm_routes[s_warm_route_active_index];
    else if (!s_warm_route_active && s_warm_routes_count > 0)
        r = &s_warm_routes[0];
    if (r) {
        arm = r->arm_lba;
        entries = r->count;
        rate = r->rate;
    }
    // Writes the members without enclosing braces, for the caller to place inside an object; a
    // short buffer cuts the text off but leaves it terminated.
    std::snprintf(buffer, (size_t)size,
                  "\"configured\":%d,\"enabled\":%d,\"armed\":%d,\"active\":%d,\"routes\":%d,\"active_route\":%d,"
                  "\"arm_lba\":%d,\"route_entries\":%d,\"next_entry\":%d,\"rate\":%d,\"matches\":%llu,"
                  "\"mismatches\":%llu,\"sectors\":%llu,\"consumer_waits\":%llu,\"consumer_wait_cycles\":%llu",
                  s_warm_route_configured, s_warm_route_enabled, s_warm_route_armed, s_warm_route_active,
                  s_warm_routes_count, s_warm_route_active ? s_warm_route_active_index : -1, arm, entries,
                  s_warm_route_next, rate, (unsigned long long)s_warm_route_matches,
                  (unsigned long long)s_warm_route_mismatches, (unsigned long long)s_warm_route_sectors,
                  (unsigned long long)s_warm_route_consumer_waits,
                  (unsigned long long)s_warm_route_consumer_wait_cycles);
}

int cdrom_get_bursts(CdReadBurst* out, int count) {
    if (count <= 0 || !out) return 0;
    uint32_t n = (uint32_t)count;
    if (n > kBurstRing) n = kBurstRing;
    // Also keeps the unsigned index below from going under zero when fewer bursts exist than were
    // asked for.
    if (n > s_burst_count) n = s_burst_count;
    // Newest first: with 130 bursts so far, out[0] comes from place 129 % 128 = 1.
    for (uint32_t i = 0; i < n; ++i) out[i] = s_bursts[(s_burst_count - 1 - i) % kBurstRing];
    return (int)n;
}

unsigned cdrom_get_burst_total() { return s_burst_count; }

void cdrom_timing_reset() {
    // Records from before the reset can still be fetched by number; the statistics just start
    // counting after them. Bursts and warm-route counters are not affected.
    s_cd_timing_reset_seq = s_cd_timing_total;
    s_cd_timing_reset_cycle = now();
    s_cd_timing_stream_starts = 0;
    for (Probe& p : s_probes) p = Probe{};
}

uint64_t cdrom_timing_total() { return s_cd_timing_total; }

int cdrom_timing_record(uint64_t sequence, CdTimingRecord* out) {
    // timing_held takes a signed number, so values above INT64_MAX are refused before the
    // conversion could make them negative.
    if (!out || sequence > (uint64_t)INT64_MAX || !timing_held((int64_t)sequence)) return 0;
    *out = s_cd_timing[sequence & (kTimingRing - 1)];
    return 1;
}

void cdrom_timing_stats_json(char* buffer, int size) {
    if (!buffer || size < 1) return;
    typedef unsigned long long ull;
    uint64_t data = 0, exact = 0, early = 0, late = 0, late_sum = 0, late_max = 0;
    uint64_t bins[5] = {};
    uint64_t armed = 0, arm_sum = 0, arm_max = 0, exposed = 0, exp_sum = 0, exp_max = 0, exp_over = 0;
    uint64_t pended = 0, lost = 0, refills = 0;
    uint64_t earliest_due = 0, latest_buffer = 0;
    bool any = false;
    uint64_t first = s_cd_timing_reset_seq;
    // Starts at the later of the reset and the oldest record still in the ring.
    if (s_cd_timing_total > kTimingRing && first < s_cd_timing_total - kTimingRing)
        first = s_cd_timing_total - kTimingRing;
    for (uint64_t s = first; s < s_cd_timing_total; ++s) {
        const CdTimingRecord& r = s_cd_timing[s & (kTimingRing - 1)];
        // Records without flag 0x01 are left out of the figures below, though they do count in
        // "records".
        if (r.sequence != s || !(r.flags & 0x01)) continue;
        data++;
        if (!any || r.due < earliest_due) earliest_due = r.due;
        if (!any || r.buffer > latest_buffer) latest_buffer = r.buffer;
        any = true;
        if (r.buffer == r.due) {
            exact++;
            bins[0]++;
        } else if (r.buffer < r.due) {
            early++;
        } else {
            const uint64_t l = r.buffer - r.due;
            late++;
            late_sum += l;
            if (l > late_max) late_max = l;
            // Bin 0 holds exact arrivals; late ones go to 1 for up to 64 cycles, 2 up to 1,024, 3
            // up to 5,000 and 4 beyond. A sector 1,000 cycles late lands in bin 2. Early ones are
            // in no bin.
            bins[l <= 64 ? 1 : l <= 1024 ? 2 : l <= 5000 ? 3 : 4]++;
        }
        if (r.flags & 0x10) {
            const uint64_t d = r.irq_arm >= r.buffer ? r.irq_arm - r.buffer : 0;
            armed++;
            arm_sum += d;
            if (d > arm_max) arm_max = d;
        }
        if (r.flags & 0x20) {
            const uint64_t d = r.intc >= r.buffer ? r.intc - r.buffer : 0;
            exposed++;
            exp_sum += d;
            if (d > exp_max) exp_max = d;
            if (d > kSectorCycles1x) exp_over++;
        }
        if (r.flags & 0x04) pended++;
        if (r.flags & 0x08) lost++;
        if (r.flags & 0x02) refills++;
    }
    const uint64_t records = s_cd_timing_total - s_cd_timing_reset_seq;
    // With 5,000 records since the reset, 904 are reported as dropped and the averages cover the
    // remaining 4,096 at most.
    const uint64_t dropped = records > kTimingRing ? records - kTimingRing : 0;
    // From the earliest planned arrival to the latest actual one; 0 without data sectors.
    const uint64_t span = any && latest_buffer > earliest_due ? latest_buffer - earliest_due : 0;
    const uint64_t window = now() >= s_cd_timing_reset_cycle ? now() - s_cd_timing_reset_cycle : 0;
    uint64_t upper = 0;
    for (const Probe& p : s_probes) upper += p.cycles;
    // Averages are whole cycles, rounded down, and 0 when there is nothing to average.
    std::snprintf(
        buffer, (size_t)size,
        "\"stream_starts\":%llu,\"records\":%llu,\"dropped\":%llu,\"data_sectors\":%llu,\"schedule_exact\":%llu,"
        "\"schedule_early\":%llu,\"schedule_late\":%llu,\"late_cycles_avg\":%llu,\"late_cycles_max\":%llu,"
        "\"late_bins\":[%llu,%llu,%llu,%llu,%llu],\"irq_armed\":%llu,\"arm_delay_avg\":%llu,\"arm_delay_max\":%llu,"
        "\"intc_exposed\":%llu,\"exposure_delay_avg\":%llu,\"exposure_delay_max\":%llu,"
        "\"exposure_over_1x_sector\":%llu,\"pended\":%llu,\"lost\":%llu,\"dma_refills\":%llu,"
        "\"data_span_cycles\":%llu,\"window_cycles\":%llu,\"read_start_count\":%llu,\"read_start_cycles\":%llu,"
        "\"pause_count\":%llu,\"pause_cycles\":%llu,\"seek_count\":%llu,\"seek_cycles\":%llu,"
        "\"motor_count\":%llu,\"motor_cycles\":%llu,\"stop_count\":%llu,\"stop_cycles\":%llu,"
        "\"latency_upper_cycles\":%llu",
        (ull)s_cd_timing_stream_starts, (ull)records, (ull)dropped, (ull)data, (ull)exact, (ull)early, (ull)late,
        (ull)(late ? late_sum / late : 0), (ull)late_max, (ull)bins[0], (ull)bins[1], (ull)bins[2], (ull)bins[3],
        (ull)bins[4], (ull)armed, (ull)(armed ? arm_sum / armed : 0), (ull)arm_max, (ull)exposed,
        (ull)(exposed ? exp_sum / exposed : 0), (ull)exp_max, (ull)exp_over, (ull)pended, (ull)lost,
        (ull)refills, (ull)span, (ull)window, (ull)s_probes[kProbeReadStart].count,
        (ull)s_probes[kProbeReadStart].cycles, (ull)s_probes[kProbePause].count,
        (ull)s_probes[kProbePause].cycles, (ull)s_probes[kProbeSeek].count, (ull)s_probes[kProbeSeek].cycles,
        (ull)s_probes[kProbeMotor].count, (ull)s_probes[kProbeMotor].cycles, (ull)s_probes[kProbeStop].count,
        (ull)s_probes[kProbeStop].cycles, (ull)upper);
}

uint64_t cdrom_get_dataready_fires() { return s_dataready_fires; }

int cdrom_load_in_progress() {
    // XA streaming keeps the drive reading during play, so it does not count as loading.
    if (xa_stream_active) return 0;
    if (reading) return 1;
    if (s_burst_count == 0) return 0;
    const CdReadBurst& last = s_bursts[(s_burst_count - 1) % kBurstRing];
    // Bridges the pauses between reads: a burst that ended at frame 600 still counts as loading
    // through frame 630.
    return (uint64_t)last.end_frame + 30 >= (uint32_t)s_frame_count ? 1 : 0;
}

int cdrom_data_read_active() { return reading && !xa_stream_active ? 1 : 0; }

// Without an active XA stream, a running read qualifies as soon as one of the three mode bits in
// 0x68 is set.
int cdrom_fmv_stream_pending() { return xa_stream_active || (reading && (mode_reg & 0x68)) ? 1 : 0; }
