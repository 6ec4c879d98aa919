// Guest time: counter state, device stepping at the deadline, frozen time,
// lockstep replay and the multiply/divide and GTE interlocks.
#include "runtime/cpu/cycles.h"

#include <cstdlib>

#include "runtime/cpu/device_sync.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/devices.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/memory/memory.h"
#include "runtime/services/time_services.h"
#include "trace/core_host_view.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/interp_services.h"
#include "runtime/services/memory_services.h"

extern "C" {

u64 psx_cycle_count = 0;
u32 g_psx_cyc_batch = 0;
u32 g_psx_cyc_batch_limit = 0;
int g_psx_cyc_bb_defer = 0;
u64 psx_next_service_cycle = 0;
int psx_in_device_service = 0;
u64 g_psx_cycle_fast_limit = 0;
int g_event_step_conservative = 0;
int g_psx_guest_time_frozen = 0;
int g_psx_render_pass_active = 0;
u32 psx_cycle_sample_period = 0;
PsxCycleSampleHook psx_cycle_sample_hook = nullptr;
u8 g_psx_kit_quiet = 0;
u64 g_psx_device_services = 0;
u64 g_psx_device_one_step_services = 0;
u64 g_psx_device_steps[kPsxDevCount] = {};
u64 g_psx_device_lazy_services = 0;
u64 g_psx_device_kept_event_syncs = 0;
u64 g_psx_device_quiet_timer_reads = 0;
u64 g_psx_device_quiet_syncs = 0;
u8 g_psx_devices_behind = 0;
u8 g_psx_cdrom_quiet = 0;

}  // extern "C"

namespace {

constexpr u64 kMaxDeadlineAhead = 0x4000;
u64 s_devices_synced_cycle = 0;
// The cycles the root counters and the VBlank counter were stepped to (at or
// before the devices' synced cycle; the span between holds no event).
u64 s_timers_synced = 0, s_vblank_synced = 0;
u64 s_next_cycle_sample = 0;
u64 s_freeze_start = 0, s_freeze_limit = 0;
void (*s_freeze_overrun)(void) = nullptr;
u8 s_uncharged_active = 0, s_uncharged_thawed = 0;
u8 s_cycle_replay_active = 0;
u64 s_cycle_replay_live = 0;

const u8 PSX_MULT_TAB24[32] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 10, 10, 10, 10,
                               10, 10, 10, 10, 10, 7,  7,  7,  0,  0,  0,  0,  0,  0,  0,  0};

const u8 PSX_GTE_LAT_M1[64] = {
    14, 14, 0, 0,  0,  0, 7, 0,  0, 0, 0,  0,  5,  0, 0, 0,   // 0x00-0x0F
    7,  7,  7, 18, 12, 0, 43, 0, 0, 0, 7,  16, 10, 0, 13, 0,  // 0x10-0x1F
    29, 0,  0, 0,  0,  0, 0,  0, 4, 7, 16, 0,  0,  4, 4,  0,  // 0x20-0x2F
    22, 0,  0, 0,  0,  0, 0,  0, 0, 0, 0,  0,  0,  4, 4,  38, // 0x30-0x3F
};

// Scale a latency like a scaled charge, keeping the fraction.
u32 scale_latency(u32 l) {
    if (g_psx_gcs_recip_q16 == 0x10000u) return l;
    u64 t = (u64)l * g_psx_gcs_recip_q16 + g_psx_gcs_frac;
    g_psx_gcs_frac = (u32)(t & 0xFFFFu);
    return (u32)(t >> 16);
}

// Cycles until the next event of any device (for stepping); at least 1. The
// DMA's answer is asked first and always: asking it can count a starved
// CD-ROM read. Asking the others has no effect, so once the minimum is down to
// 1 (while a transfer or an unacknowledged CD-ROM interrupt makes every cycle
// a step) the rest are not asked.
u64 lower_by_other_devices(u64 e) {
    auto lower = [&e](u64 v) {
        if (v < e) e = v;
        return e <= 1;
    };
    if (lower(device_cdrom_cycles_to_irq(0xFFFFFFFFu)) || lower(interrupts_cycles_to_vblank()) ||
        lower(timers_cycles_to_irq(0xFFFFFFFFu)) || lower(device_sio_cycles_to_irq(0xFFFFFFFFu)) ||
        lower(psx_spu_sample_event_cycles_to_next()))
        return 1;
    return e;
}

u64 next_device_event() {
    const u64 e = dma_cycles_to_internal_event();
    return e <= 1 ? 1 : lower_by_other_devices(e);
}

// The next events (absolute cycles) of the two devices whose answer changes
// only through their own registers, a service, a restore or a write that the
// register decode reports: the DMA (while asking it has no effect) and the
// root counters. Taken by every full ask; a register access of the serial
// port or the interrupt controller then asks only the others (a device's
// next event does not move while it is stepped short of it).
u64 s_dma_event_at = 0, s_timers_event_at = 0;
bool s_dma_event_known = false, s_timers_event_known = false;

// The devices' earliest next event (absolute cycle, before the deadline's
// cap) as the last ask at the devices' synced cycle found it. It stands until
// a register access, a host call or a forget moves a device's next event;
// stepping a device short of its event does not move it.
u64 s_event_at = 0;
bool s_event_at_stands = false;
// Whether that ask took the CD-ROM's next event (it is not asked while idle).
bool s_event_has_cdrom = false;
// The root counters' noted next event with no event as kNoEvent (the noted
// cycle then only lies far ahead).
constexpr u64 kNoEvent = ~0ull;
u64 s_timers_event_or_none = kNoEvent;

// A register access moved one device's next event from `before` to `after`
// (absolute cycles, kNoEvent for none). The kept earliest event follows when
// that can be told without asking the others: an event moved earlier is the
// new earliest or later than it; one moved later leaves the earliest as it was
// unless it may have been the earliest.
void event_moved(u64 before, u64 after) {
    if (after == before || !s_event_at_stands) return;
    if (after < before) {
        if (after < s_event_at) s_event_at = after;
    } else if (before <= s_event_at) {
        s_event_at_stands = false;
    }
}

void forget_device_events() {
    g_psx_cdrom_quiet = 0;
    s_dma_event_known = false;
    s_timers_event_known = false;
    s_event_at_stands = false;
}

// Every device synced to the devices' synced cycle (after a reset or restore,
// or a service that stepped them all).
void mark_all_synced() {
    s_timers_synced = s_vblank_synced = s_devices_synced_cycle;
    g_psx_devices_behind = 0;
}

// As next_device_event, asking in the same order, noting the DMA's and the
// root counters' answers.
u64 next_device_event_noted() {
    psx_devices_settle();
    const u64 now = psx_cycle_count;
    forget_device_events();
    const u64 d = dma_cycles_to_internal_event();
    if (d <= 1) return 1;
    s_dma_event_at = now + d;
    s_dma_event_known = dma_asks_are_quiet() != 0;
    u64 e = d;
    auto lower = [&e](u64 v) {
        if (v < e) e = v;
        return e <= 1;
    };
    if (lower(device_cdrom_cycles_to_irq(0xFFFFFFFFu)) || lower(interrupts_cycles_to_vblank())) return 1;
    const u64 t = timers_cycles_to_irq(0xFFFFFFFFu);
    s_timers_event_at = now + t;
    s_timers_event_or_none = t == 0xFFFFFFFFu ? kNoEvent : s_timers_event_at;
    s_timers_event_known = true;
    if (lower(t) || lower(device_sio_cycles_to_irq(0xFFFFFFFFu)) || lower(psx_spu_sample_event_cycles_to_next())) return 1;
    return e;
}

inline u64 cycles_from(u64 at, u64 now) { return at > now ? at - now : 0; }

// The deadline from e, the cycles to the devices' next event (at least 1;
// `cdrom_asked`: the CD-ROM's event among them). The event's cycle is kept
// when the ask was made at the synced cycle.
__attribute__((always_inline)) inline void set_deadline(u64 e, bool cdrom_asked = true) {
    g_psx_cdrom_quiet = 0;
    s_event_at = psx_cycle_count + e;
    s_event_at_stands = psx_cycle_count == s_devices_synced_cycle;
    s_event_has_cdrom = cdrom_asked;
    if (e > kMaxDeadlineAhead) e = kMaxDeadlineAhead;
    if (psx_cycle_sample_period != 0 && s_next_cycle_sample > psx_cycle_count) {
        u64 to_sample = s_next_cycle_sample - psx_cycle_count;
        if (to_sample < e) e = to_sample;
    }
    psx_next_service_cycle = psx_cycle_count + e;
}

// The cycle sampler at the end of a service to `target`.
__attribute__((always_inline)) inline void take_cycle_samples(u64 target) {
    if (psx_cycle_sample_period == 0 || !psx_cycle_sample_hook) return;
    const u64 p = psx_cycle_sample_period;
    if (s_next_cycle_sample - 1 >= target + p) {
        s_next_cycle_sample = target + p;
    } else if (target >= s_next_cycle_sample) {
        u64 k = (target - s_next_cycle_sample) / p + 1;
        s_next_cycle_sample += k * p;
        psx_cycle_sample_hook(target, k > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)k);
    }
}

// Advance every device by k cycles, in the fixed order. The interrupt
// controller's step ends with its scheduled-events service; true when the
// audio pump ran after it (only then can that service's answer differ).
bool advance_devices(u32 k) {
    psx_cycle_count += k;
    for (u64& n : g_psx_device_steps) ++n;
    device_sio_advance(k);
    device_cdrom_advance(k);
    dma_advance(k);
    timers_advance(k);
    interrupts_advance_cycles(k);
    return psx_spu_sample_event_service() != 0;
}

// Budget test of frozen time once the deadline is reached.
void frozen_budget_test() {
    if (s_freeze_limit == 0 || psx_cycle_count - s_freeze_start <= s_freeze_limit) return;
    if (s_uncharged_active) {
        g_psx_guest_time_frozen = 0;
        s_freeze_limit = 0;
        s_uncharged_thawed = 1;
        psx_next_service_cycle = 0;
    } else if (s_freeze_overrun) {
        void (*cb)(void) = s_freeze_overrun;
        s_freeze_overrun = nullptr;
        cb();
    }
}

void frozen_service() {
    psx_next_service_cycle = psx_cycle_count + kMaxDeadlineAhead;
    g_psx_cycle_fast_limit = 0;
    frozen_budget_test();
}

void save_record(PsxCycleFreezeRecord* r) {
    r->cycle_count = psx_cycle_count;
    r->deadline = psx_next_service_cycle;
    r->fast_limit = g_psx_cycle_fast_limit;
    r->batch = g_psx_cyc_batch;
    r->batch_limit = g_psx_cyc_batch_limit;
    r->in_device_service = (u32)psx_in_device_service;
    r->bb_defer = (u32)g_psx_cyc_bb_defer;
    PsxGuestCycleScaleRecord gcs;
    psx_guest_cycle_scale_snapshot(&gcs);
    r->gcs_frac = g_psx_gcs_frac;
    r->gcs_gate_open = gcs.gate_open;
    r->gcs_ram_gate_open = gcs.ram_gate_open;
}

bool begin_frozen(PsxCycleFreezeRecord* r, u64 budget) {
    g_psx_kit_quiet = 0;
    forget_device_events();
    if (!r || g_psx_guest_time_frozen) return false;
    save_record(r);
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    psx_in_device_service = 0;
    s_freeze_start = psx_cycle_count;
    s_freeze_limit = budget;
    g_psx_guest_time_frozen = 1;
    psx_next_service_cycle = psx_cycle_count + kMaxDeadlineAhead;
    g_psx_cycle_fast_limit = 0;
    return true;
}

// next_events_noted's own part (the DMA's ask aside).
inline bool next_events_noted_here() {
    return s_dma_event_known && s_timers_event_known && !g_event_step_conservative && !g_ls_replay_active;
}
// Whether the one-step services may run: the DMA's and the root counters'
// next events are noted and nothing asks for step-by-step servicing.
__attribute__((always_inline)) inline bool next_events_noted() {
    return next_events_noted_here() && dma_asks_are_quiet();
}

// The CD-ROM's idle report and presented-interrupt wait, asked once while
// the answer stands (g_psx_cdrom_quiet).
inline u32 cdrom_quiet_bits() {
    u32 q = g_psx_cdrom_quiet;
    if (q == 0) {
        q = 0x80u | (device_cdrom_step_is_idle() ? 1u : 0u) | (device_cdrom_presented_irq_waits() ? 2u : 0u);
        g_psx_cdrom_quiet = (u8)q;
    }
    return q;
}

// Which of the CD-ROM and the serial port a service asks for its next event:
// an idle device has none (the device's idle report says so), and stays idle
// until something steps it or reaches its registers.
struct AskedDevices {
    bool cdrom = true, sio = true;
};

// The cycles from `at` to the earliest device event: the DMA's and the root
// counters' noted events, the CD-ROM's and the serial port's asked (when
// `ask` names them); the VBlank's and the sample event's come counted from
// `at`.
__attribute__((always_inline)) inline u64 earliest_event(u64 at, u64 vblank, u64 sample, AskedDevices ask = {}) {
    u64 e = cycles_from(s_dma_event_at, at);
    auto lower = [&e](u64 v) {
        if (v < e) e = v;
    };
    if (ask.cdrom) lower(device_cdrom_cycles_to_irq(0xFFFFFFFFu));
    lower(vblank);
    lower(cycles_from(s_timers_event_at, at));
    if (ask.sio) lower(device_sio_cycles_to_irq(0xFFFFFFFFu));
    lower(sample);
    return e;
}

// A service whose span holds no device's event is one step of every device
// (the loop below would take it as one): the span is checked and the next
// deadline taken with the DMA's and the root counters' noted next events,
// which do not move in a step short of them, asking only the others. False
// (nothing done) when they are not known or an event lies in the span.
bool service_in_one_step(u64 target) {
    if (!next_events_noted()) return false;
    const u64 synced = s_devices_synced_cycle;
    if (synced >= target) return false;
    const u64 r = target - synced;
    // What the loop's first step would ask at the synced cycle.
    psx_cycle_count = synced;
    const u64 vblank = interrupts_cycles_to_vblank();
    const u64 sample = psx_spu_sample_event_cycles_to_next();
    u64 e = earliest_event(synced, vblank, sample);
    if (e <= r) {
        psx_cycle_count = target;
        return false;
    }
    ++g_psx_device_one_step_services;
    interrupts_service_scheduled_events();
    if (advance_devices((u32)r)) interrupts_service_scheduled_events();
    s_devices_synced_cycle = target;
    mark_all_synced();
    take_cycle_samples(target);
    // The deadline as a full ask at the target gives it: the VBlank's, the
    // sample event's, the DMA's and the root counters' next events did not
    // move in the step; the CD-ROM and the serial port are asked again.
    e = earliest_event(target, vblank - r, sample == 0xFFFFFFFFu ? sample : sample - r);
    set_deadline(e <= 1 ? 1 : e);
    return true;
}

// k cycles of the serial port and the CD-ROM when they have work, and of the
// DMA when it has timed work; the root counters and the VBlank counter are
// left behind.
inline void step_working_devices(u32 k, bool sio, bool cdrom) {
    if (sio) {
        ++g_psx_device_steps[kPsxDevSio];
        device_sio_advance(k);
    }
    if (cdrom) {
        ++g_psx_device_steps[kPsxDevCdrom];
        device_cdrom_advance(k);
    }
    if (!dma_timed_work_is_idle()) {
        ++g_psx_device_steps[kPsxDevDma];
        dma_advance(k);
    }
}

// A service whose span holds no device's event, with every next event known
// (the DMA's and the root counters' as noted, the others asked; the VBlank
// counter's answer counts from the cycle it was left at):
// only the devices with work in the span are stepped; the root counters and
// the VBlank counter are left behind (psx_devices_settle brings them). The
// cycle sampler and the deadline are taken as the one-step service takes them.
// False (nothing done) when an answer is not known or an event lies in the
// span.
bool service_lazily(u64 target) {
    if (!next_events_noted()) return false;
    const u64 synced = s_devices_synced_cycle;
    if (synced > target) return false;
    const u64 r = target - synced;
    psx_cycle_count = synced;
    const u64 vblank_at = s_vblank_synced + interrupts_cycles_to_vblank_as_left();
    const u64 sample = psx_spu_sample_event_cycles_to_next();
    // An idle CD-ROM or serial port is neither asked nor stepped: no event
    // lies in the span (the VBlank's would be one), so the scheduled-events
    // service below only reads, and nothing else reaches the device before the
    // deadline is taken again.
    AskedDevices busy;
    busy.cdrom = !device_cdrom_step_is_idle();
    busy.sio = !device_sio_step_is_idle();
    u64 e = earliest_event(synced, cycles_from(vblank_at, synced), sample, busy);
    if (e <= r) {
        psx_cycle_count = target;
        return false;
    }
    ++g_psx_device_one_step_services;
    ++g_psx_device_lazy_services;
    interrupts_service_scheduled_events();  // a service's first step, at the synced cycle
    psx_cycle_count = target;
    if (r != 0) {
        const u32 k = (u32)r;  // below e, which fits
        // An idle serial port, an idle CD-ROM and a DMA with no timed work
        // would change nothing in their step.
        step_working_devices(k, busy.sio, busy.cdrom && !device_cdrom_step_is_idle());
        g_psx_devices_behind = 3u;
    }
    s_devices_synced_cycle = target;
    take_cycle_samples(target);
    e = earliest_event(target, cycles_from(vblank_at, target), sample == 0xFFFFFFFFu ? sample : sample - r, busy);
    set_deadline(e <= 1 ? 1 : e, busy.cdrom);
    return true;
}

// A sync at a cycle before the devices' kept next event (a register access,
// or a deadline taken short of every device's event: the deadline's cap or
// the cycle sampler): what the service there would do (service_lazily, its
// span holding no event), taken from the kept event without asking every
// device again. The scheduled-events service at the synced cycle, the serial
// port, the CD-ROM and the DMA stepped when they have work (a busy CD-ROM only
// when the kept event holds its next event), the root counters and the VBlank
// counter left behind, the cycle sampler, the deadline taken from the kept
// event. False (nothing done) when the kept event does not stand or lies at
// or before now.
bool sync_from_kept_event(u64 now) {
    const u64 synced = s_devices_synced_cycle;
    if (!s_event_at_stands || s_event_at <= now || synced >= now || psx_in_device_service || !next_events_noted())
        return false;
    const bool cdrom_busy = !device_cdrom_step_is_idle();
    if (cdrom_busy && !s_event_has_cdrom) return false;
    const u32 k = (u32)(now - synced);  // below the kept event's distance, which fits
    const bool sio_busy = !device_sio_step_is_idle();
    ++g_psx_device_kept_event_syncs;
    g_psx_cycle_fast_limit = 0;
    psx_in_device_service = 1;
    psx_cycle_count = synced;
    interrupts_service_scheduled_events();  // a service's first step, at the synced cycle
    psx_cycle_count = now;
    // The scheduled events and the serial port's step leave a busy CD-ROM busy.
    step_working_devices(k, sio_busy, cdrom_busy);
    g_psx_devices_behind = 3u;
    s_devices_synced_cycle = now;
    take_cycle_samples(now);
    set_deadline(s_event_at - now, s_event_has_cdrom);
    psx_in_device_service = 0;
    g_psx_kit_quiet = 0;  // the devices' work may have run guest code
    return true;
}

}  // namespace

extern "C" {

u32 cycles_to_next_event(void) {
    u32 m = i_mask;
    u32 e = (m & 1u) ? interrupts_cycles_to_vblank() : 0xFFFFFFFFu;
    auto lower = [&e](u32 v) {
        if (v < e) e = v;
    };
    lower(timers_cycles_to_irq(m));
    lower(device_cdrom_cycles_to_irq(m));
    lower(dma_cycles_to_irq(m));
    lower(device_sio_cycles_to_irq(m));
    return e;
}

u64 psx_devices_synced_cycle(void) { return s_devices_synced_cycle; }

u64 psx_devices_quiet_cycles(void) {
    psx_devices_settle();
    if (!dma_timed_work_is_idle() || g_psx_guest_time_frozen) return 0;
    const u64 e = lower_by_other_devices(0xFFFFFFFFu);
    if (psx_cycle_sample_period == 0) return e;
    // The sampler's next sample is taken at the first sync at or after it.
    if (s_next_cycle_sample <= s_devices_synced_cycle) return 0;
    const u64 to_sample = s_next_cycle_sample - s_devices_synced_cycle;
    return to_sample < e ? to_sample : e;
}

void psx_devices_recompute_deadline(void) { set_deadline(next_device_event_noted()); }

void psx_devices_service_to_now(void) {
    g_psx_kit_quiet = 0;
    if (g_psx_guest_time_frozen) {
        frozen_service();
        return;
    }
    if (psx_in_device_service || sync_from_kept_event(psx_cycle_count)) return;
    g_psx_cycle_fast_limit = 0;
    psx_in_device_service = 1;
    const u64 target = psx_cycle_count;
    if (service_lazily(target)) {
        psx_in_device_service = 0;
        g_psx_kit_quiet = 0;  // the devices' work may have run guest code
        return;
    }
    psx_devices_settle();
    if (service_in_one_step(target)) {
        psx_in_device_service = 0;
        g_psx_kit_quiet = 0;  // the devices' work may have run guest code
        return;
    }
    if (s_devices_synced_cycle < target) {
        ++g_psx_device_services;
        psx_cycle_count = s_devices_synced_cycle;
        // The scheduled events are serviced before each step; after a step
        // that service has already run at the same cycle, so it is repeated
        // only when the audio pump ran since.
        bool service = true;
        for (;;) {
            if (service) interrupts_service_scheduled_events();
            if (psx_cycle_count >= target) break;
            const u64 r = target - psx_cycle_count;
            const u64 e = next_device_event();
            if (e >= 2 && e <= r) {
                advance_devices((u32)(e - 1));  // the event's own cycle is a step of its own
                service = advance_devices(1);
            } else {
                u64 k = e < r ? e : r;
                if (k > 0xFFFFFFFFu) k = 0xFFFFFFFFu;
                service = advance_devices((u32)k);
            }
        }
        s_devices_synced_cycle = target;
        mark_all_synced();
    }
    take_cycle_samples(target);
    psx_devices_recompute_deadline();
    psx_in_device_service = 0;
    g_psx_kit_quiet = 0;  // the devices' work may have run guest code
}

void psx_devices_note_timers_event(void) {
    if (psx_in_device_service || g_psx_guest_time_frozen) {
        s_timers_event_known = false;
        s_event_at_stands = false;
        return;
    }
    const u64 before = s_timers_event_or_none;
    const bool known = s_timers_event_known;
    const u32 t = timers_cycles_to_irq(0xFFFFFFFFu);
    s_timers_event_at = s_devices_synced_cycle + t;
    s_timers_event_or_none = t == 0xFFFFFFFFu ? kNoEvent : s_timers_event_at;
    s_timers_event_known = true;
    if (!known) s_event_at_stands = false;
    else event_moved(before, s_timers_event_or_none);
}

int psx_devices_timers_event_known(void) {
    return s_timers_event_known && !psx_in_device_service && !g_psx_guest_time_frozen;
}

void psx_devices_forget_events(void) { forget_device_events(); }

void psx_devices_events_moved(void) {
    s_event_at_stands = false;
    g_psx_cdrom_quiet = 0;
}

// The devices' next events asked again after a register access moved one,
// keeping the deadline; false (nothing asked) when that cannot be done.
static bool note_events_after_access() {
    if (psx_in_device_service || g_psx_guest_time_frozen || g_psx_cyc_batch != 0 ||
        psx_cycle_count != s_devices_synced_cycle || !dma_asks_are_quiet())
        return false;
    const u64 deadline = psx_next_service_cycle;
    set_deadline(next_device_event_noted());
    psx_next_service_cycle = deadline;
    return true;
}

void psx_devices_access_moved_events(void) {
    if (!note_events_after_access()) forget_device_events();
}

void psx_devices_access_end(u32 moves, PsxAccessEvents before) {
    // The CD-ROM's next event is asked at every service that finds it busy;
    // the events are asked again when the access changed it.
    if ((moves & kPsxAccessMovesCdrom) &&
        (device_cdrom_cycles_to_irq(0xFFFFFFFFu) != before.cdrom || device_cdrom_step_is_idle() != before.cdrom_idle)) {
        if (!note_events_after_access()) s_event_at_stands = false;
        return;
    }
    if (!(moves & kPsxAccessMovesSio)) return;
    const u32 after = device_sio_cycles_to_irq(0xFFFFFFFFu);
    if (after != before.sio) psx_devices_sio_event_moved(before.sio, after);
}

void psx_devices_sio_event_moved(u32 before, u32 after) {
    // Both answers count from the access's cycle, the devices' synced one.
    const u64 at = s_devices_synced_cycle;
    if (psx_cycle_count != at) {
        s_event_at_stands = false;
        return;
    }
    event_moved(before == 0xFFFFFFFFu ? kNoEvent : at + before, after == 0xFFFFFFFFu ? kNoEvent : at + after);
}

void psx_devices_settle_slow(u32 which) {
    const u32 due = g_psx_devices_behind & which;
    g_psx_devices_behind &= ~which;
    const u64 to = s_devices_synced_cycle;
    // The steps run at the cycle they reach with nothing batched, as the
    // services' steps that were left out would have.
    const u64 saved_count = psx_cycle_count;
    const u32 saved_batch = g_psx_cyc_batch;
    psx_cycle_count = to;
    g_psx_cyc_batch = 0;
    if ((due & 1u) && s_timers_synced < to) {
        u64 k = to - s_timers_synced;
        s_timers_synced = to;
        ++g_psx_device_steps[kPsxDevTimers];
        for (; k > 0xFFFFFFFFu; k -= 0xFFFFFFFFu) timers_advance(0xFFFFFFFFu);
        timers_advance((u32)k);
    }
    if ((due & 2u) && s_vblank_synced < to) {
        u64 k = to - s_vblank_synced;
        s_vblank_synced = to;
        ++g_psx_device_steps[kPsxDevVblank];
        for (; k > 0xFFFFFFFFu; k -= 0xFFFFFFFFu) interrupts_advance_cycles(0xFFFFFFFFu);
        interrupts_advance_cycles((u32)k);
    }
    psx_cycle_count = saved_count;
    g_psx_cyc_batch = saved_batch;
}

u64 psx_devices_held_run(u64 (*run)(u64 most)) {
    if (g_psx_guest_time_frozen || psx_in_device_service || g_event_step_conservative || g_ls_replay_active ||
        g_psx_cyc_batch != 0 || s_devices_synced_cycle != psx_cycle_count ||
        !dma_asks_are_quiet() || dma_cycles_to_internal_event() != 1)
        return 0;
    // The other devices' event cycle stays a step of its own.
    u64 most = lower_by_other_devices(0xFFFFFFFFu) - 1;
    if (psx_cycle_sample_period != 0 && psx_cycle_sample_hook) {
        // A service has just taken the sampler's next sample to within a
        // period ahead; the run ends short of it, as no service inside it
        // would have reached it.
        const u64 now = psx_cycle_count;
        if (s_next_cycle_sample <= now || s_next_cycle_sample - now > psx_cycle_sample_period) return 0;
        if (s_next_cycle_sample - now - 1 < most) most = s_next_cycle_sample - now - 1;
    }
    if (most < 2) return 0;
    psx_devices_settle();
    ++g_psx_device_services;
    g_psx_cycle_fast_limit = 0;
    psx_in_device_service = 1;
    // As a service at this cycle: the scheduled events first.
    interrupts_service_scheduled_events();
    const u64 n = run(most);
    // The other devices have no event in the run: one step for all of it
    // leaves them as a step at every cycle would.
    device_sio_advance((u32)n);
    device_cdrom_advance((u32)n);
    timers_advance((u32)n);
    interrupts_advance_cycles((u32)n);
    for (u64& c : g_psx_device_steps) ++c;
    if (psx_spu_sample_event_service() != 0) interrupts_service_scheduled_events();
    s_devices_synced_cycle = psx_cycle_count;
    mark_all_synced();
    psx_devices_recompute_deadline();
    psx_in_device_service = 0;
    return n;
}

// The devices brought to now for a register access; a sync from the kept
// event is taken here without the service's entry.
static __attribute__((always_inline)) inline void mmio_sync() {
    psx_cyc_batch_flush();
    if (g_psx_guest_time_frozen)
        frozen_service();
    else if (s_devices_synced_cycle == psx_cycle_count)
        psx_devices_recompute_deadline();
    else if (!sync_from_kept_event(psx_cycle_count))
        psx_devices_service_to_now();
}

void psx_devices_mmio_sync(void) { mmio_sync(); }

}  // extern "C"

namespace {

// Whether the sync a register access takes at now (sync_from_kept_event's)
// would change nothing but the synced cycle and the step of a busy serial
// port: the kept event stands beyond now, the CD-ROM and the DMA have no work,
// the scheduled-events service would do nothing, the cycle sampler takes no
// sample and the deadline would not move (the batch flushed by the caller).
__attribute__((always_inline)) inline bool quiet_sync_due(u64 now) {
    if (g_psx_guest_time_frozen || psx_in_device_service || !s_event_at_stands || s_event_at <= now ||
        s_devices_synced_cycle >= now)
        return false;
    // The deadline the sync would take (set_deadline's, from now).
    u64 e = s_event_at - now;
    if (e > kMaxDeadlineAhead) e = kMaxDeadlineAhead;
    if (psx_cycle_sample_period != 0) {
        if (s_next_cycle_sample <= now) return false;
        if (s_next_cycle_sample - now < e) e = s_next_cycle_sample - now;
        // The sampler's next sample stands (take_cycle_samples would move it
        // neither way).
        if (psx_cycle_sample_hook && s_next_cycle_sample - 1 >= now + psx_cycle_sample_period) return false;
    }
    // The devices are asked last: the tests above are the ones that fail most.
    // A DMA with no timed work has none whose ask is not quiet either
    // (next_events_noted's DMA part).
    return psx_next_service_cycle == now + e && next_events_noted_here() && (cdrom_quiet_bits() & 3u) == 1u &&
           dma_timed_work_is_idle() && interrupts_scheduled_events_idle();
}

// The sync's own effect once quiet_sync_due(now) holds: a busy serial port
// stepped to now as the sync steps it, the devices synced to now with the
// root counters and the VBlank counter left behind.
__attribute__((always_inline)) inline void take_quiet_sync(u64 now) {
    const u64 synced = s_devices_synced_cycle;
    if (!device_sio_step_is_idle()) {
        psx_in_device_service = 1;
        ++g_psx_device_steps[kPsxDevSio];
        device_sio_advance((u32)(now - synced));  // below the kept event's distance, which fits
        psx_in_device_service = 0;
    }
    g_psx_cycle_fast_limit = 0;
    s_devices_synced_cycle = now;
    g_psx_devices_behind = 3u;
    ++g_psx_device_kept_event_syncs;
    ++g_psx_device_quiet_syncs;
    g_psx_kit_quiet = 0;  // as after the sync
}

}  // namespace

extern "C" {

int psx_devices_read_timer_quietly(u32 addr, u32* value) {
    psx_cyc_batch_flush();
    const u64 now = psx_cycle_count;
    if (!quiet_sync_due(now)) return 0;
    // The counters' cycles up to the read are taken when they are settled;
    // the serial port's step leaves them as they are.
    if (!timers_read_unstepped(addr, now - s_timers_synced, value)) return 0;
    take_quiet_sync(now);
    ++g_psx_device_quiet_timer_reads;
    return 1;
}

int psx_devices_sync_quietly(void) {
    psx_cyc_batch_flush();
    const u64 now = psx_cycle_count;
    if (!quiet_sync_due(now)) return 0;
    take_quiet_sync(now);
    return 1;
}

PsxAccessEvents psx_devices_access_events(u32 moves) {
    PsxAccessEvents before{};
    if (moves & kPsxAccessMovesSio) before.sio = device_sio_cycles_to_irq(0xFFFFFFFFu);
    if (moves & kPsxAccessMovesCdrom) {
        before.cdrom = device_cdrom_cycles_to_irq(0xFFFFFFFFu);
        before.cdrom_idle = device_cdrom_step_is_idle();
    }
    return before;
}

PsxAccessEvents psx_devices_access_begin(u32 moves) {
    mmio_sync();
    return psx_devices_access_events(moves);
}

void psx_advance_cycles_slow(u32 n) {
    g_psx_kit_quiet = 0;
    if (g_ls_replay_active) {
        if (s_cycle_replay_active) psx_cycle_count += n;
        return;
    }
    if (n == 0) return;
    if (g_psx_guest_time_frozen) {
        psx_cycle_count += n;
        if (psx_cycle_count >= psx_next_service_cycle) frozen_service();
        return;
    }
    if (!g_event_step_conservative) {
        psx_cycle_count += n;
        psx_cyc_deadline_test();
        return;
    }
    // Conservative stepping: every device one cycle at a time.
    s_event_at_stands = false;
    psx_devices_settle();
    interrupts_service_scheduled_events();
    for (u32 i = 0; i < n; ++i) {
        advance_devices(1);
        interrupts_service_scheduled_events();
    }
    s_devices_synced_cycle = psx_cycle_count;
    mark_all_synced();
    psx_next_service_cycle = 0;
}

void psx_cycles_reset_for_boot(void) {
    g_psx_kit_quiet = 0;
    forget_device_events();
    psx_cycle_count = 0;
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    g_psx_cyc_bb_defer = 0;
    s_devices_synced_cycle = 0;
    mark_all_synced();
    psx_next_service_cycle = 0;
    psx_in_device_service = 0;
    g_psx_cycle_fast_limit = 0;
    s_next_cycle_sample = 0;
}

void psx_cycles_resync_after_restore(CPUState* ctx) {
    g_psx_kit_quiet = 0;
    forget_device_events();
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    g_psx_cyc_bb_defer = 0;
    s_devices_synced_cycle = psx_cycle_count;
    mark_all_synced();
    psx_next_service_cycle = 0;
    psx_in_device_service = 0;
    psx_idle_reset();
    if (ctx && !core_host_boot_state_cpu_timing_restored()) {
        ctx->muldiv_ready = psx_cycle_count;
        ctx->gte_ready = psx_cycle_count;
        for (int r = 0; r < 32; ++r) ctx->stall[r] = 0;
        ctx->stall[32] = 0;
        ctx->stall_cur = 0;
        ctx->load_prev = 32;
        ctx->load_pending = 32;
        ctx->load_latency = 0;
    }
    core_host_boot_state_cpu_timing_clear();
    dirty_ram_ld_delay_discard();
    dirty_ram_irq_ambient_resync_after_restore();
}

void psx_event_step_conservative_env_init(void) {
    const char* v = std::getenv("PSX_EVENT_STEP_CONSERVATIVE");
    g_event_step_conservative = (v && v[0] == '1') ? 1 : 0;
}

int psx_cycle_freeze_begin(PsxCycleFreezeRecord* record, u64 budget, void (*overrun)(void)) {
    if (!begin_frozen(record, budget)) return 0;
    s_freeze_overrun = overrun;
    g_psx_render_pass_active = 1;
    return 1;
}

void psx_cycle_freeze_end(PsxCycleFreezeRecord* record) {
    g_psx_kit_quiet = 0;
    forget_device_events();
    g_psx_guest_time_frozen = 0;
    g_psx_render_pass_active = 0;
    s_freeze_overrun = nullptr;
    s_freeze_limit = 0;
    if (!record) return;
    psx_cycle_count = record->cycle_count;
    psx_next_service_cycle = record->deadline;
    g_psx_cycle_fast_limit = record->fast_limit;
    g_psx_cyc_batch = record->batch;
    g_psx_cyc_batch_limit = record->batch_limit;
    psx_in_device_service = (int)record->in_device_service;
    g_psx_cyc_bb_defer = (int)record->bb_defer;
    const PsxGuestCycleScaleRecord gcs = {record->gcs_frac, record->gcs_gate_open, record->gcs_ram_gate_open};
    psx_guest_cycle_scale_restore(&gcs);
}

int psx_cycle_uncharged_begin(PsxCycleFreezeRecord* record, u64 budget) {
    if (!begin_frozen(record, budget)) return 0;
    s_uncharged_active = 1;
    s_uncharged_thawed = 0;
    return 1;
}

u64 psx_cycle_uncharged_counted(void) {
    return s_uncharged_active ? psx_cycle_count + g_psx_cyc_batch - s_freeze_start : 0;
}

int psx_cycle_uncharged_end(PsxCycleFreezeRecord* record) {
    g_psx_kit_quiet = 0;
    forget_device_events();
    const bool overran = s_uncharged_thawed != 0;
    g_psx_guest_time_frozen = 0;
    s_uncharged_active = 0;
    s_uncharged_thawed = 0;
    s_freeze_limit = 0;
    if (!record) return 0;
    if (!overran) {
        psx_cycle_count = record->cycle_count;
        psx_next_service_cycle = record->deadline;
        g_psx_cycle_fast_limit = record->fast_limit;
    }
    g_psx_cyc_batch = record->batch;
    g_psx_cyc_batch_limit = record->batch_limit;
    psx_in_device_service = (int)record->in_device_service;
    g_psx_cyc_bb_defer = (int)record->bb_defer;
    return overran ? 0 : 1;
}

int psx_cycle_replay_begin(u64 start) {
    g_psx_kit_quiet = 0;
    if (!g_ls_replay_active || s_cycle_replay_active) return 0;
    s_event_at_stands = false;  // the clock is taken back
    s_cycle_replay_live = psx_cycle_count;
    psx_cycle_count = start;
    s_cycle_replay_active = 1;
    return 1;
}

u64 psx_cycle_replay_end(void) {
    g_psx_kit_quiet = 0;
    u64 now = psx_cycle_count;
    if (s_cycle_replay_active) {
        s_event_at_stands = false;
        psx_cycle_count = s_cycle_replay_live;
        s_cycle_replay_active = 0;
    }
    return now;
}

u32 psx_mult_latency_s(u32 x) {
    u32 m = (x ^ (u32)((s32)x >> 31)) | 0x400u;
    return PSX_MULT_TAB24[__builtin_clz(m)];
}

u32 psx_mult_latency_u(u32 x) { return PSX_MULT_TAB24[__builtin_clz(x | 0x400u)]; }

void psx_muldiv_set(CPUState* ctx, u32 latency) {
    psx_cyc_batch_flush();
    ctx->muldiv_ready = psx_cycle_count + scale_latency(latency);
}

// The translated-code kit's state stands across the wait: it shortens only
// the running shadow (what every state allows) and its charges clear the
// state where they service the devices.
void psx_muldiv_stall(CPUState* ctx) {
    psx_cyc_batch_flush();
    u64 now = psx_cycle_count;
    if (ctx->muldiv_ready <= now) return;
    if (ctx->muldiv_ready == now + 1) {
        ctx->muldiv_ready -= 1;
        return;
    }
    u64 w = ctx->muldiv_ready - now;
    u8& shadow = ctx->stall[ctx->stall_cur];
    shadow = w >= shadow ? 0 : (u8)(shadow - w);
    psx_advance_cycles((u32)w);
}

u32 psx_gte_cmd_latency(u32 command) { return PSX_GTE_LAT_M1[command & 0x3Fu]; }

void psx_gte_set(CPUState* ctx, u32 latency) {
    psx_cyc_batch_flush();
    if (ctx->gte_ready > psx_cycle_count) psx_advance_cycles((u32)(ctx->gte_ready - psx_cycle_count));
    ctx->gte_ready = psx_cycle_count + scale_latency(latency);
}

void psx_gte_stall(CPUState* ctx) {
    psx_cyc_batch_flush();
    if (ctx->gte_ready > psx_cycle_count) psx_advance_cycles((u32)(ctx->gte_ready - psx_cycle_count));
}

void psx_gte_read(CPUState* ctx, u32 rt) {
    g_psx_kit_quiet = 0;
    psx_cyc_batch_flush();
    if (ctx->gte_ready > psx_cycle_count) {
        u32 w = (u32)(ctx->gte_ready - psx_cycle_count);
        ctx->load_latency = w;
        psx_advance_cycles(w);
    } else {
        ctx->load_latency = 0;
    }
    ctx->load_pending = (u8)rt;
}

}  // extern "C"

u64 psx_get_cycle_count(void) { return psx_cycle_count + g_psx_cyc_batch; }
