// The debug server's per-frame and per-input services (see frame_services.h).
#include "debug/server/frame_services.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "devices/sio/sio.h"
#include "overlay/overlay_loader.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/dispatch/mixed_dispatch.h"

struct GpuDisplayInfo;

namespace {

FrameHistoryRecord* s_frame_history = nullptr;
uint64_t s_history_count = 0;
uint32_t s_snapshot_addrs[4] = {};

constexpr uint64_t kFpSeed = 0x14650FB0739D0383ull;
// The running fingerprint lanes. Each frame tick copies them into the ring without resetting them,
// so a record reflects everything since the last fp_reset.
uint64_t s_fp[9];
FingerprintRecord s_fp_ring[kFingerprintRingSize];
// The next slot to write. The total keeps counting past the ring size, which tells a reader
// whether the ring has wrapped.
uint32_t s_fp_head = 0;
uint64_t s_fp_total = 0;
bool s_fp_reset_on_load = false;

void fp_reset() {
    std::memset(s_fp, 0, sizeof s_fp);
    s_fp[0] = s_fp[1] = s_fp[4] = s_fp[6] = kFpSeed;
}
const bool s_fp_init = (fp_reset(), true);

// With an end address the watch measures the cycles from anchor to end; with an end of 0 it logs
// each pass of the anchor. Matching uses the physical addresses, and the raw ones are kept for
// cycle_watch_state.
struct CycleWatch {
    int armed;
    uint32_t anchor, end;  // physical
    uint32_t anchor_raw, end_raw;
    int in_region;
    uint64_t region_start;
    uint32_t limit, hits;
    uint32_t last_pc;
    uint64_t last_cycle;
} s_cw = {0, 0, 0, 0, 0, 0, 0, 16, 0, 0xFFFFFFFFu, ~0ull};
CycleWatchHit s_cw_ring[kCycleWatchRingSize];

DirtyBreak s_dirty = {};

DebugInputState s_in;
// These names are references into s_in, so a change made through debug_input() is seen at once by
// the functions here. They must stay below s_in, which they bind to.
int& s_input_override = s_in.override_p1;
int& s_input_override_p2 = s_in.override_p2;
uint32_t& s_input_frames = s_in.frames_p1;
uint32_t& s_input_frames_p2 = s_in.frames_p2;
InputRouteEntry*& s_route = s_in.route;
uint32_t& s_route_count = s_in.route_count;
uint32_t& s_route_index = s_in.route_index;
uint32_t& s_route_remaining = s_in.route_remaining;
int& s_route_active = s_in.route_active;
uint64_t& s_route_start = s_in.route_start;
int& s_axis_override = s_in.axis_override;
uint8_t (&s_axis_st)[4] = s_in.axes;
int& s_pad_type_override = s_in.pad_type;
int s_turbo_enabled = 0;

// The phase sampler's counters.
std::thread s_sampler;
// Both the request to keep running and the guard against a second start.
std::atomic<bool> s_sampler_run{false};
uint64_t s_phase_sec[64];
uint32_t s_phase_total[64], s_phase_interp[64], s_phase_native[64], s_phase_static[64], s_phase_gpu[64],
    s_phase_exc[64];
uint64_t s_phase_samples_all = 0, s_phase_interp_all = 0, s_phot_native_total = 0, s_phot_static_total = 0;
uint32_t s_phot_addr[kHotSlots], s_phots_addr[kHotSlots];
uint64_t s_phot_cnt[kHotSlots], s_phots_cnt[kHotSlots];
uint64_t s_phot_drops = 0, s_phots_drops = 0;

std::chrono::steady_clock::time_point s_sampler_epoch = std::chrono::steady_clock::now();

// Wakes about once a millisecond, reads what the emulator is executing and charges one sample to
// the bucket of the current second. The times are measured from the epoch, which is read once on
// entry.
void sampler_main() {
    const auto start = s_sampler_epoch;
    while (s_sampler_run.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const uint64_t ms = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        const uint64_t sec = ms / 1000;
        const uint32_t b = static_cast<uint32_t>(sec % 64);
        // A bucket is reused every 64 seconds, and its stamp tells whether it still holds an older
        // second. Second 70 lands in bucket 6; if the stamp there says 6, the counts are cleared
        // first.
        if (s_phase_sec[b] != sec) {
            s_phase_sec[b] = sec;
            s_phase_total[b] = s_phase_interp[b] = s_phase_native[b] = s_phase_static[b] = s_phase_gpu[b] =
                s_phase_exc[b] = 0;
        }
        ++s_phase_total[b];
        ++s_phase_samples_all;
        switch (psx_exec_phase()) {
        case 1:
            ++s_phase_interp[b];
            ++s_phase_interp_all;
            break;
        case 2:
            ++s_phase_native[b];
            ++s_phot_native_total;
            // Native samples are charged to the address the overlay loader reports as in progress,
            // static samples to the last function entered.
            phot_add_to(s_phot_addr, s_phot_cnt, &s_phot_drops,
                        overlay_port_loader_native_inprogress());
            break;
        case 3:
            ++s_phase_static[b];
            ++s_phot_static_total;
            phot_add_to(s_phots_addr, s_phots_cnt, &s_phots_drops, g_psx_last_fn_entry);
            break;
        case 4: ++s_phase_gpu[b]; break;
        default: break;
        }
        // Counted beside the phase, not instead of it, so one sample can raise both. The phase
        // counts need not add up to the total either, since other phase values raise only the
        // total.
        if (psx_get_in_exception()) ++s_phase_exc[b];
    }
}

}  // namespace

// ---- frame history -----------------------------------------------------------------

bool frame_history_allocate() {
    // Repeated calls keep the existing ring. It starts zeroed.
    if (!s_frame_history)
        s_frame_history = static_cast<FrameHistoryRecord*>(std::calloc(kFrameHistorySize, sizeof(FrameHistoryRecord)));
    return s_frame_history != nullptr;
}
const FrameHistoryRecord* frame_history() { return s_frame_history; }
uint64_t frame_history_count() { return s_history_count; }
void snapshot_addresses_clear() { std::memset(s_snapshot_addrs, 0, sizeof s_snapshot_addrs); }
uint32_t* snapshot_addresses() { return s_snapshot_addrs; }

// Fills the history slot, then captures the display, then advances the frame counter and stores
// the fingerprint. Outside quiet playback, a missing history or CPU makes it return before the
// counter moves.
void debug_server_record_frame() {
    uint64_t* counter = &s_frame_count;
    if (debug_server_fmv_quiet()) {
        // Only the counters move here. The history slot keeps its older record, so a reader has to
        // compare the record's frame number with the one it wants.
        if (counter) s_history_count = ++*counter;
        return;
    }
    if (!s_frame_history || !debug_cpu_ptr || !counter) return;
    const CPUState* cpu = debug_cpu_ptr;
    const uint64_t frame = *counter;
    FrameHistoryRecord& r = s_frame_history[frame % kFrameHistorySize];
    // Clears what the slot's previous frame left, such as snapshots of addresses that are no
    // longer set.
    r = FrameHistoryRecord{};
    r.frame = static_cast<uint32_t>(frame);
    r.verify_pass = -1;
    std::memcpy(r.gpr, cpu->gpr, sizeof r.gpr);
    r.hi = cpu->hi;
    r.lo = cpu->lo;
    // On the MIPS coprocessor 0, registers 12, 13 and 14 are status, cause and exception PC.
    r.sr = cpu->cop0[12];
    r.cause = cpu->cop0[13];
    r.epc = cpu->cop0[14];
    r.i_stat = i_stat;
    r.i_mask = i_mask;
    r.pad_buttons = sio_get_pad_buttons();
    r.sio_stat = sio_peek_stat();
    r.sio_ctrl = sio_peek_ctrl();
    r.total_dispatches = frame;
    std::strcpy(r.last_func, "(no tracking)");
    for (int i = 0; i < 4; ++i) {
        r.snap_addr[i] = s_snapshot_addrs[i];
        // Copies 128 bytes from each active address. Reading by bytes means the address needs no
        // alignment.
        if (s_snapshot_addrs[i])
            for (uint32_t b = 0; b < 128; ++b) r.snap[i][b] = static_cast<uint8_t>(psx_read_byte(s_snapshot_addrs[i] + b));
    }
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    r.disp_x = static_cast<uint16_t>(d.display_x);
    r.disp_y = static_cast<uint16_t>(d.display_y);
    r.disp_w = static_cast<uint16_t>(d.width);
    r.disp_h = static_cast<uint16_t>(d.height);
    r.disp_disabled = d.disabled ? 1 : 0;
    // Runs before the counter moves, so the history record and the display entry carry the same
    // frame number.
    display_ring_capture(frame);
    s_history_count = ++*counter;
    FingerprintRecord& f = s_fp_ring[s_fp_head];
    // Uses the count after the increment: the tick that writes history frame 99 stores its
    // fingerprint as frame 100.
    f.frame = static_cast<uint32_t>(s_history_count);
    std::memcpy(f.lanes, s_fp, sizeof s_fp);
    f.cycle = psx_get_cycle_count();
    s_fp_head = (s_fp_head + 1) % kFingerprintRingSize;
    ++s_fp_total;
}

const FingerprintRecord* fingerprint_ring(uint64_t* total, uint32_t* head) {
    if (total) *total = s_fp_total;
    if (head) *head = s_fp_head;
    return s_fp_ring;
}
// Arms a single reset: the next savestate load uses it up, and later loads leave the fingerprints
// running.
void fingerprint_reset_on_load_arm() { s_fp_reset_on_load = true; }
void debug_server_note_savestate_loaded() {
    if (!s_fp_reset_on_load) return;
    s_fp_reset_on_load = false;
    fp_reset();
    // The old records stay in the array; the zero total is what marks them as no longer valid.
    s_fp_head = 0;
    s_fp_total = 0;
}

// Changes the recorded frame while keeping the read watch's current window, and clears the records
// already taken. Any negative frame becomes -1.
void debug_record_frame_set(long long frame) {
    uint32_t lo, hi;
    debug_read_watch_window_get(&lo, &hi);
    debug_read_watch_configure(lo, hi, frame < 0 ? -1 : frame);
    debug_frame_records_clear();
}

void debug_read_watch_window(uint32_t lo, uint32_t hi) { debug_read_watch_configure(lo, hi, debug_recorded_frame()); }

// ---- cycle watch and dirty break ---------------------------------------------------

void cycle_watch_arm(uint32_t anchor, uint32_t end, uint32_t limit) {
    // Disarmed first and armed last, with the fields replaced in between.
    s_cw.armed = 0;
    // Drops the three segment bits, so 0x80010000 and 0xA0010000 both become 0x00010000 and match
    // the same code.
    s_cw.anchor = anchor & 0x1FFFFFFFu;
    s_cw.end = end & 0x1FFFFFFFu;
    s_cw.anchor_raw = anchor;
    s_cw.end_raw = end;
    s_cw.in_region = 0;
    s_cw.region_start = 0;
    s_cw.hits = 0;
    s_cw.limit = limit;
    // Start values that no masked PC can equal, so the first check is not taken for a repeat.
    s_cw.last_pc = 0xFFFFFFFFu;
    s_cw.last_cycle = ~0ull;
    std::memset(s_cw_ring, 0, sizeof s_cw_ring);
    s_cw.armed = 1;
}
bool cycle_watch_armed() { return s_cw.armed != 0; }
// The count can exceed the ring size. In that case only the newest 1024 hits are still in the
// ring.
uint32_t cycle_watch_hits(const CycleWatchHit** ring) {
    if (ring) *ring = s_cw_ring;
    return s_cw.hits;
}
DirtyBreak& dirty_break() { return s_dirty; }

// Serves two independent watches on one PC. The cycle watch only records; the return value of 1,
// which asks for a pause, comes from the dirty break alone.
int debug_server_dirty_break_maybe_pause(uint32_t pc, const CPUState* cpu) {
    if (s_cw.armed) {
        const uint32_t phys = pc & 0x1FFFFFFFu;
        const uint64_t cycle = psx_get_cycle_count();
        // The same PC at the same cycle count is a repeated check of one step and is skipped. A
        // loop that returns to the address after cycles have passed counts again.
        if (!(phys == s_cw.last_pc && cycle == s_cw.last_cycle)) {
            s_cw.last_pc = phys;
            s_cw.last_cycle = cycle;
            if (s_cw.end) {
                // Anchor passes inside an open region are ignored, so the span runs from the first
                // one. Anchor at cycle 1000, anchor again at 1200 and end at 1500 records 500.
                if (s_cw.in_region) {
                    if (phys == s_cw.end) {
                        // The cycle field holds a duration here, but the absolute cycle count in
                        // the anchor-only case below. Hit 1024 overwrites slot 0.
                        s_cw_ring[s_cw.hits % kCycleWatchRingSize] = {s_cw.hits, phys, cycle - s_cw.region_start};
                        ++s_cw.hits;
                        s_cw.in_region = 0;
                        if (s_cw.hits >= s_cw.limit) s_cw.armed = 0;
                    }
                } else if (phys == s_cw.anchor) {
                    s_cw.in_region = 1;
                    s_cw.region_start = cycle;
                }
            } else if (phys == s_cw.anchor) {
                if (s_cw.hits < s_cw.limit) {
                    s_cw_ring[s_cw.hits % kCycleWatchRingSize] = {s_cw.hits, phys, cycle};
                    ++s_cw.hits;
                    if (s_cw.hits >= s_cw.limit) s_cw.armed = 0;
                } else {
                    // Reached with a limit of 0: the first pass disarms the watch without
                    // recording anything.
                    s_cw.armed = 0;
                }
            }
        }
    }
    // The upper bound is exclusive. The PC is compared unmasked, unlike in the cycle watch, so the
    // bounds must use the same segment as the running code.
    if (s_dirty.active && s_dirty.lo <= pc && pc < s_dirty.hi) {
        // One shot: it must be set active again before it can pause a second time.
        s_dirty.active = 0;
        ++s_dirty.hits;
        s_dirty.target = pc;
        // MIPS keeps the return address in register 31, the first four arguments in 4 to 7 and the
        // stack pointer in 29. Without a CPU they read as 0.
        s_dirty.ra = cpu ? cpu->gpr[31] : 0;
        s_dirty.a0 = cpu ? cpu->gpr[4] : 0;
        s_dirty.a1 = cpu ? cpu->gpr[5] : 0;
        s_dirty.a2 = cpu ? cpu->gpr[6] : 0;
        s_dirty.a3 = cpu ? cpu->gpr[7] : 0;
        s_dirty.sp = cpu ? cpu->gpr[29] : 0;
        s_dirty.frame = static_cast<uint32_t>(debug_frame_count());
        return 1;
    }
    return 0;
}

// ---- input overrides ---------------------------------------------------------------

void input_set_cold_boot_pad(int pad_type) {
    // Pad bits are active low, so all ones means that no button is pressed. A frame count of 0
    // holds this word until it is replaced, and 0x80 below centres the sticks.
    s_input_override = 0xFFFF;
    s_input_frames = 0;
    s_axis_override = 1;
    std::memset(s_axis_st, 0x80, sizeof s_axis_st);
    s_pad_type_override = pad_type;
}

// A port other than 2 sets port 1. The frame count goes down once per read of the override, so it
// matches frames only if the override is read once a frame.
void input_override_set(int port, int buttons, uint32_t frames) {
    (port == 2 ? s_input_override_p2 : s_input_override) = buttons;
    (port == 2 ? s_input_frames_p2 : s_input_frames) = frames;
}

void input_route_set(const InputRouteEntry* entries, uint32_t count, uint64_t start_frame) {
    // The old route is freed before the new one is copied, so the entries must not point into the
    // route already held. Empty input or a failed allocation leaves no route active.
    std::free(s_route);
    s_route = nullptr;
    s_in.route_room = 0;
    s_route_active = 0;
    s_route_count = s_route_index = s_route_remaining = 0;
    if (!entries || count == 0) return;
    s_route = static_cast<InputRouteEntry*>(std::malloc(sizeof(InputRouteEntry) * count));
    if (!s_route) return;
    s_in.route_room = count;
    std::memcpy(s_route, entries, sizeof(InputRouteEntry) * count);
    s_route_count = count;
    s_route_remaining = entries[0].frames;
    s_route_start = start_frame;
    s_route_active = 1;
}

DebugInputState& debug_input() { return s_in; }

// Grows the route to full capacity and keeps its steps and position. The old block is freed only
// after the copy, so a failed allocation leaves the route as it was.
bool input_route_reserve() {
    // A route set with more than 4096 steps keeps its larger room.
    if (s_in.route_room >= kInputRouteCapacity) return true;
    auto* room = static_cast<InputRouteEntry*>(std::calloc(kInputRouteCapacity, sizeof(InputRouteEntry)));
    if (!room) return false;
    if (s_route && s_route_count) std::memcpy(room, s_route, sizeof(InputRouteEntry) * s_route_count);
    std::free(s_route);
    s_route = room;
    s_in.route_room = kInputRouteCapacity;
    return true;
}

namespace {
// Returns the word first and counts down afterwards, so a count of 2 gives the word twice and -1
// on the third call. A count of 0 is never lowered and holds the word.
int take_override(int& word, uint32_t& frames) {
    const int result = word;
    if (word != -1 && frames > 0 && --frames == 0) word = -1;
    return result;
}
}  // namespace

int debug_server_get_input_override() {
    // A running route wins over the plain port 1 override. Before its start frame the plain
    // override still applies.
    if (s_route_active && s_route_index < s_route_count && debug_frame_count() >= s_route_start) {
        const int result = s_route[s_route_index].buttons;
        // Each read uses up one frame of the step. With steps of 3 and 0 frames, three reads
        // return the first and all later ones the second, since a step of 0 frames never ends.
        if (s_route_remaining != 0 && --s_route_remaining == 0) {
            if (++s_route_index < s_route_count) s_route_remaining = s_route[s_route_index].frames;
            else s_route_active = 0;
        }
        return result;
    }
    return take_override(s_input_override, s_input_frames);
}
int debug_server_get_input_override_port2() { return take_override(s_input_override_p2, s_input_frames_p2); }
int debug_server_get_axis_override(int* axes) {
    if (!s_axis_override) return 0;
    if (axes)
        for (int i = 0; i < 4; ++i) axes[i] = s_axis_st[i];
    return 1;
}
int debug_server_get_pad_type_override() { return s_pad_type_override; }
int debug_server_turbo_enabled() { return s_turbo_enabled != 0 ? 1 : 0; }
void debug_server_set_turbo(int on) { s_turbo_enabled = on != 0 ? 1 : 0; }

// ---- phase sampler -----------------------------------------------------------------

void phase_sampler_start() {
    // The exchange makes a second start return without creating another thread.
    if (s_sampler_run.exchange(true)) return;
    // Set before the thread is created, because the sampler copies it on entry.
    s_sampler_epoch = std::chrono::steady_clock::now();
    try {
        s_sampler = std::thread(sampler_main);
    } catch (...) {
        // Puts the flag back, so a later start can try again.
        s_sampler_run.store(false);
    }
}

void phase_sampler_stop() {
    s_sampler_run.store(false);
    // Waits for the sampler to finish its current sleep and sample. This must happen before the
    // program ends, because destroying a joinable std::thread terminates the process.
    if (s_sampler.joinable()) s_sampler.join();
}

// The arrays in the view point at the live counters and keep changing while the sampler runs; the
// totals are copies made at the call.
PhaseSamplerView phase_sampler_view() {
    PhaseSamplerView v{};
    v.sec = s_phase_sec;
    v.total = s_phase_total;
    v.interp = s_phase_interp;
    v.native = s_phase_native;
    v.stat = s_phase_static;
    v.gpu = s_phase_gpu;
    v.exc = s_phase_exc;
    v.samples_all = s_phase_samples_all;
    v.interp_all = s_phase_interp_all;
    v.hot[0] = {s_phot_addr, s_phot_cnt, s_phot_drops, s_phot_native_total};
    v.hot[1] = {s_phots_addr, s_phots_cnt, s_phots_drops, s_phot_static_total};
    // Computed from the same epoch and with the same rounding as the bucket stamps, so the two can
    // be compared.
    v.now_sec = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_sampler_epoch).count() /
        1000);
    return v;
}

CycleWatchState cycle_watch_state() {
    return CycleWatchState{s_cw.armed, s_cw.anchor_raw, s_cw.anchor, s_cw.end_raw, s_cw.end, s_cw.in_region,
                           s_cw.region_start, s_cw.limit, s_cw.hits};
}

void cycle_watch_clear() {
    // This also zeroes the limit and the repeat guard, so the watch is usable again only through
    // cycle_watch_arm, which sets every field.
    s_cw = CycleWatch{};
    std::memset(s_cw_ring, 0, sizeof s_cw_ring);
}

// Counts one sample in an open-addressed table. Address 0 marks an empty slot, so it cannot be
// counted itself.
void phot_add_to(uint32_t* addresses, uint64_t* counts, uint64_t* drops, uint32_t address) {
    if (address == 0) return;
    // The address is taken as a word index: 0x80010010 / 4 ends in 4 modulo 4096, and 4 * 2481 =
    // 9924 gives slot 1732. The 64-bit product cannot overflow.
    const uint32_t start = static_cast<uint32_t>((static_cast<uint64_t>(address / 4) * 2481u) % kHotSlots);
    // Looks at 16 slots at most, wrapping at the end of the table. Entries are not removed here,
    // so the first empty slot means the address is new.
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t s = (start + i) % kHotSlots;
        if (addresses[s] == address) {
            ++counts[s];
            return;
        }
        if (addresses[s] == 0) {
            addresses[s] = address;
            counts[s] = 1;
            return;
        }
    }
    // All 16 slots belong to other addresses, so the sample is counted as dropped.
    ++*drops;
}
