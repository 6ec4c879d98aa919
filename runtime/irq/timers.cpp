// Root counters: advanced in jumps to the next target or wrap, so a device
// step of thousands of cycles costs a few iterations.
#include "runtime/irq/timers.h"

#include "runtime/cpu/device_sync.h"
#include "runtime/irq/interrupts.h"
#include "runtime/services/neighbour_services.h"

extern "C" {
u64 g_timer_irq_fired[3] = {0, 0, 0};
}

namespace {

struct Timer {
    u16 value;
    u32 mode;
    u16 target;
    u32 toggle;
};
Timer timers[3];
u32 timer_frac[3];
const u32 timer_irq[3] = {4, 5, 6};

// Stepping is deferred per counter while nothing can happen to it. s_clock
// counts every cycle stepped; counter n's state is current at s_applied[n],
// reaches its target or wraps at s_reach[n] and has its next interrupt event
// at s_event[n] (~0: none; counted as timers_cycles_to_irq counts it), all on
// that clock. Until the clock arrives at s_reach[n] the counter reaches
// nothing, so applying the elapsed cycles at once later gives the same value,
// remainder, flags and events as stepping them as they came (the stepping of
// one counter is additive until it reaches something). Every reader and
// writer applies them first. s_valid = false: the reach and event times must
// be taken again (the counters or what their stepping reads were changed).
u64 s_clock = 0;
u64 s_applied[3];
u64 s_reach[3];
u64 s_event[3];
u64 s_reach_min = 0, s_event_min = ~0ull;
bool s_valid = false;

enum : u32 {
    kResetOnTarget = 1u << 3,
    kIrqOnTarget = 1u << 4,
    kIrqOnWrap = 1u << 5,
    kRepeat = 1u << 6,
    kToggle = 1u << 7,
    kNoRequest = 1u << 10,
    kReachedTarget = 1u << 11,
    kReachedWrap = 1u << 12,
};

// Device event ring: a mode write is an ENQ, a counter interrupt event a DEQ; the
// detail is 0x18 plus the counter.
constexpr u32 kEventModeWrite = 9, kEventTimerIrq = 10, kEventDetail = 0x18;

inline __attribute__((always_inline)) u32 divider(int n) {
    const u32 m = timers[n].mode;
    switch (n) {
    case 0: return (m & 0x100u) ? 5u : 1u;
    case 1: return (m & 0x100u) ? (g_psx_hblank_cycles ? g_psx_hblank_cycles : 1u) : 1u;
    default: return (m & 0x200u) ? 8u : 1u;
    }
}

// M is the mode before this event's reached bit was set.
void irq_event(int n, u32 m) {
    Timer& t = timers[n];
    ++g_timer_irq_fired[n];
    if (!(m & kToggle)) {
        psx_irq_raise(timer_irq[n], (u32)n);
        t.mode |= kNoRequest;
    } else {
        t.toggle ^= 1u;
        if (t.toggle) {
            t.mode &= ~kNoRequest;
            psx_irq_raise(timer_irq[n], (u32)n);
        } else {
            t.mode |= kNoRequest;
        }
    }
    if (!(m & kRepeat)) t.mode &= ~(kIrqOnTarget | kIrqOnWrap | kRepeat);
    event_ring_record_aux(kEventTimerIrq, kEventDetail + (u32)n, t.mode);
}

inline __attribute__((always_inline)) void advance_one(int n, u32 cycles) {
    Timer& t = timers[n];
    const u32 div = divider(n);
    u64 ticks;
    if (div == 1) {  // the system clock: every cycle is a tick (the remainder stays 0)
        ticks = (u64)cycles + timer_frac[n];
        timer_frac[n] = 0;
    } else {
        const u64 total = (u64)cycles + timer_frac[n];
        ticks = total / div;
        timer_frac[n] = (u32)(total % div);
    }
    {
        // The usual step: neither the target nor the wrap is reached (the
        // loop's first round with nothing to do but count).
        const u32 v = t.value;
        const u32 d = (u16)(t.target - v) != 0 ? (u16)(t.target - v) : 0x10000u;
        if (ticks < d && ticks < 0x10000u - v) {
            t.value = (u16)(v + (u32)ticks);
            return;
        }
    }
    while (ticks > 0) {
        u32 d = (u16)(t.target - t.value);
        if (d == 0) d = 0x10000u;
        const u32 to_wrap = 0x10000u - t.value;
        u32 f = d < to_wrap ? d : to_wrap;
        if (ticks < f) f = (u32)ticks;
        const u32 old = t.value;
        t.value = (u16)(old + f);
        if (f == d) {
            const u32 m = t.mode;
            t.mode |= kReachedTarget;
            if (t.mode & kIrqOnTarget) irq_event(n, m);
            if (t.mode & kResetOnTarget) t.value = 0;
        }
        if (old + f >= 0x10000u) {
            const u32 m = t.mode;
            t.mode |= kReachedWrap;
            if (t.mode & kIrqOnWrap) irq_event(n, m);
        }
        ticks -= f;
    }
}

// Counter n's reach and event times from its applied state.
template <int n>
void refresh() {
    const Timer& t = timers[n];
    const u32 div = divider(n);
    u32 d = (u16)(t.target - t.value);
    if (d == 0) d = 0x10000u;
    const u32 w = 0x10000u - t.value;
    const u64 frac = timer_frac[n];
    s_reach[n] = s_applied[n] + ((u64)(d < w ? d : w) * div - frac);  // at least 1 ahead: frac < div
    s_event[n] = ~0ull;
    if (t.mode & (kIrqOnTarget | kIrqOnWrap)) {
        u32 ticks = (t.mode & kIrqOnTarget) ? d : 0xFFFFFFFFu;
        if ((t.mode & kIrqOnWrap) && w < ticks) ticks = w;
        const s64 c = (s64)ticks * div - (s64)frac;
        const u32 cycles = c <= 0 ? 0u : (c >= 0xFFFFFFFFll ? 0xFFFFFFFFu : (u32)c);
        if (cycles != 0xFFFFFFFFu) s_event[n] = s_applied[n] + cycles;
    }
}

void refresh_minimums() {
    u64 r = s_reach[0], e = s_event[0];
    for (int n = 1; n < 3; ++n) {
        if (s_reach[n] < r) r = s_reach[n];
        if (s_event[n] < e) e = s_event[n];
    }
    s_reach_min = r;
    s_event_min = e;
}

void refresh_all() {
    refresh<0>();
    refresh<1>();
    refresh<2>();
    refresh_minimums();
    s_valid = true;
}

// Brings counter n to the clock. The span is split only when it does not fit
// one step: its first part stops short of the reach (it reaches nothing).
template <int n>
void apply() {
    u64 p = s_clock - s_applied[n];
    s_applied[n] = s_clock;
    if (p == 0) return;
    if (p > 0xFFFFFFFFull) {
        const u64 first = s_reach[n] - (s_clock - p) - 1;  // below the quiet span
        advance_one(n, (u32)first);
        p -= first;
    }
    advance_one(n, (u32)p);
}

// Applies the deferred cycles of every counter; their times are taken again
// at the next use.
void sync() {
    apply<0>();
    apply<1>();
    apply<2>();
    s_valid = false;
    s_reach_min = 0;
}

// A step that reached some counter's reach time (or found the times stale).
[[gnu::noinline]] void step_reaching() {
    if (!s_valid) refresh_all();
    // A counter whose reach time is still ahead reaches nothing: it stays deferred.
    if (s_clock >= s_reach[0]) {
        apply<0>();
        refresh<0>();
    }
    if (s_clock >= s_reach[1]) {
        apply<1>();
        refresh<1>();
    }
    if (s_clock >= s_reach[2]) {
        apply<2>();
        refresh<2>();
    }
    refresh_minimums();
}

}  // namespace

extern "C" {

// Every entry point that reads or sets the counters first takes the cycles a
// service left them behind by (kSettle), directly or through timers_sync; the
// stepping entry point does not.
constexpr u32 kSettle = 1u;

void timers_sync(void) {
    psx_devices_settle(kSettle);
    sync();
}

void timers_init(void) {
    psx_devices_settle(kSettle);
    s_clock = 0;
    for (int n = 0; n < 3; ++n) s_applied[n] = 0;
    s_valid = false;
    s_reach_min = 0;
    for (int n = 0; n < 3; ++n) {
        timers[n] = Timer{};
        timer_frac[n] = 0;
    }
}

u32 timers_read(u32 addr) {
    if (addr < 0x1F801100u || addr > 0x1F80112Fu) return 0;
    const int n = (int)((addr - 0x1F801100u) >> 4);
    psx_devices_settle(kSettle);
    // A read changes nothing the counters' reach and event times are taken
    // from (the reached flags a mode read clears are not among them): with the
    // times current only the read counter is brought to the clock, short of
    // its reach, and the times stand.
    if (s_valid) {
        if (n == 0) apply<0>();
        else if (n == 1) apply<1>();
        else apply<2>();
    } else {
        sync();
    }
    Timer& t = timers[n];
    switch (addr & 0xFu) {
    case 0x0: return t.value;
    case 0x4: {
        const u32 m = t.mode;
        t.mode &= ~(kReachedTarget | kReachedWrap);
        return m;
    }
    case 0x8: return t.target;
    default: return 0;
    }
}

int timers_read_unstepped(u32 addr, u64 extra, u32* value) {
    const u32 r = addr & 0xFu;
    if (!s_valid || r > 8u || (r & 3u) != 0 || addr < 0x1F801100u || addr > 0x1F80112Fu) return 0;
    if (s_clock + extra >= s_reach_min) return 0;
    const int n = (int)((addr - 0x1F801100u) >> 4);
    Timer& t = timers[n];
    if (r == 0x4u) {
        // The flags the read clears are not stepped: the step short of the
        // reach only counts.
        *value = t.mode;
        t.mode &= ~(kReachedTarget | kReachedWrap);
    } else if (r == 0x8u) {
        *value = t.target;
    } else {
        // Short of the reach the step is advance_one's usual one: plain counting.
        const u64 p = s_clock + extra - s_applied[n] + timer_frac[n];
        const u32 div = divider(n);
        *value = (u16)(t.value + (u32)(div == 1 ? p : p / div));
    }
    return 1;
}

void timers_write(u32 addr, u32 value) {
    if (addr < 0x1F801100u || addr > 0x1F80112Fu) return;
    timers_sync();
    const int n = (int)((addr - 0x1F801100u) >> 4);
    Timer& t = timers[n];
    switch (addr & 0xFu) {
    case 0x0: t.value = (u16)value; break;
    case 0x4:
        t.mode = (value & 0x3FFu) | kNoRequest;
        t.value = 0;
        t.toggle = 0;
        timer_frac[n] = 0;
        event_ring_record_aux(kEventModeWrite, kEventDetail + (u32)n, t.mode);
        break;
    case 0x8: t.target = (u16)value; break;
    default: break;
    }
}

void timers_advance(u32 cycles) {
    if (cycles == 0) return;
    s_clock += cycles;
    if (__builtin_expect(s_clock < s_reach_min, 1)) return;  // no counter reaches anything: deferred
    step_reaching();
}

u32 timers_cycles_to_irq(u32 mask) {
    psx_devices_settle(kSettle);
    // Every event lies beyond the clock (it is at or past a reach time).
    if (!s_valid) refresh_all();
    if ((mask & 0x70u) == 0x70u) return s_event_min == ~0ull ? 0xFFFFFFFFu : (u32)(s_event_min - s_clock);
    u32 best = 0xFFFFFFFFu;
    for (int n = 0; n < 3; ++n) {
        if (!(mask & (1u << (4 + n))) || s_event[n] == ~0ull) continue;
        const u32 c = (u32)(s_event[n] - s_clock);
        if (c < best) best = c;
    }
    return best;
}

u64 timers_cycles_before_count(int n, u16 value) {
    psx_devices_settle(kSettle);
    if (n < 0 || n > 2) return 0;
    const Timer& t = timers[n];
    const u32 div = divider(n);
    u32 to_value = (u16)(value - t.value), to_target = (u16)(t.target - t.value);
    if (to_value == 0) to_value = 0x10000u;
    if (to_target == 0) to_target = 0x10000u;
    u32 ticks = 0x10000u - t.value;
    if (to_target < ticks) ticks = to_target;
    if (to_value < ticks) ticks = to_value;
    // The ticks-th tick comes ticks * div - frac cycles after the applied state.
    const u64 at = (u64)ticks * div - timer_frac[n], deferred = s_clock - s_applied[n];
    return at > deferred ? at - deferred : 0;
}

void timers_get_snapshot(u16 values[3], u32 modes[3], u16 targets[3], u32 toggles[3], u32 remainders[3]) {
    timers_sync();
    for (int n = 0; n < 3; ++n) {
        if (values) values[n] = timers[n].value;
        if (modes) modes[n] = timers[n].mode;
        if (targets) targets[n] = timers[n].target;
        if (toggles) toggles[n] = timers[n].toggle;
        if (remainders) remainders[n] = timer_frac[n];
    }
}

int timers_snapshot_validate(const u32 modes[3], const u32 toggles[3], const u32 remainders[3]) {
    // What a running counter can hold: 13 mode bits, a one-bit toggle and a
    // remainder below the largest divider of its clock sources (the dot clock's
    // 5, a scan line, the system clock's 8).
    static const u32 kMaxDivider[3] = {5u, 4096u, 8u};
    if (!modes || !toggles || !remainders) return 0;
    for (int n = 0; n < 3; ++n)
        if ((modes[n] & ~0x1FFFu) || toggles[n] > 1 || remainders[n] >= kMaxDivider[n]) return 0;
    return 1;
}

void timers_set_snapshot(const u16 values[3], const u32 modes[3], const u16 targets[3], const u32 toggles[3],
                         const u32 remainders[3]) {
    psx_devices_settle(kSettle);
    // Every field is bounded by what the counter can hold: the mode by its 13
    // bits, the toggle by one bit and the remainder by one tick of the counter's
    // clock, so a device step after a load costs what the elapsed cycles cost.
    timers_sync();
    for (int n = 0; n < 3; ++n) {
        if (values) timers[n].value = values[n];
        if (modes) timers[n].mode = modes[n] & 0x1FFFu;
        if (targets) timers[n].target = targets[n];
        if (toggles) timers[n].toggle = toggles[n] & 1u;
        if (remainders) timer_frac[n] = remainders[n];
        const u32 div = divider(n);
        if (timer_frac[n] >= div) timer_frac[n] = div - 1;
    }
}

void timers_get_debug(int n, u32* value, u32* target, u32* mode, u64* fired) {
    // A reader only: the freeze heartbeat calls it from its own thread at
    // host-timed moments, so it must not apply the deferred cycles (a sync from
    // there raced the emulation thread's stepping and moved counters by a few
    // cycles, which a savestate loaded twice and the self-check saw part). The
    // deferred span of a counter reaches nothing, so its value is the applied
    // one plus the span's ticks; the reached flags and the interrupt count are
    // current already.
    if (n < 0 || n > 2) return;
    const auto load = [](const auto& v) { return __atomic_load_n(&v, __ATOMIC_RELAXED); };
    const u64 span = load(s_clock) - load(s_applied[n]);
    const u32 div = divider(n);
    if (value) *value = (u16)(load(timers[n].value) + (span + load(timer_frac[n])) / div);
    if (target) *target = load(timers[n].target);
    if (mode) *mode = load(timers[n].mode);
    if (fired) *fired = load(g_timer_irq_fired[n]);
}

void timers_tick(u32 cycles) {
    if (cycles == 0) return;
    timers_sync();
    advance_one(0, cycles);
    if (timers[1].mode & 0x100u) {
        // Whole scan lines of the elapsed cycles, one step each.
        u32 line = divider(1);
        u64 total = (u64)cycles + timer_frac[1];
        timer_frac[1] = 0;
        while (total >= line) {
            advance_one(1, line);
            total -= line;
        }
        timer_frac[1] = (u32)total;
    } else {
        advance_one(1, cycles);
    }
    advance_one(2, cycles);
}

}  // extern "C"
