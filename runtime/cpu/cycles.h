// Guest time: the cycle counter, batched charges, the device deadline and the
// multiply/divide and GTE interlocks.
//
// The charge helpers are inline functions with external linkage: one
// definition for the whole program (the linker keeps a single out-of-line
// copy where one is needed), inlined into the per-instruction code of every
// unit that includes them. They keep no state of their own: all of it is the
// program-wide state below.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern u64 psx_cycle_count;          // committed guest cycles since boot
extern u32 g_psx_cyc_batch;          // charged, not yet committed
extern u32 g_psx_cyc_batch_limit;    // commit size of a batch started outside translated code
extern int g_psx_cyc_bb_defer;       // nesting depth of running translated functions
extern u64 psx_next_service_cycle;   // device deadline; 0 = at once
extern int psx_in_device_service;    // 1 while the devices are being stepped
extern u64 g_psx_cycle_fast_limit;   // always 0: the deadline test always runs
extern int g_event_step_conservative;
extern int g_psx_guest_time_frozen;
extern int g_ls_replay_active;       // a lockstep replay runs
extern u32 g_psx_gcs_recip_q16;      // guest cycle scale multiplier; 0x10000 = none
extern u32 g_psx_gcs_frac;           // fraction carried by scaled charges
// Translated code's cycle state (bits, see the kit's step): non-zero while
// the charges of the running translated function go to the batch as plain
// additions; further bits say its scoreboard has no load pending or retiring,
// no running shadow and no shadow counter left. Set only by the kit's full
// step and kept by its inline steps and loads; cleared at every function
// entry, by every timing path out of line and after every call out of the kit.
extern u8 g_psx_kit_quiet;

// Counts for the benchmarks: services that asked every device for its next
// event (at a deadline, a register access or a held run), and services whose
// span held no event, taken as one step asking only the devices whose next
// event may have moved since the last full ask.
extern u64 g_psx_device_services;
extern u64 g_psx_device_one_step_services;
// Syncs (register accesses, deadlines short of every device's event) that
// brought the devices to now from their kept next event, with no service.
extern u64 g_psx_device_kept_event_syncs;

extern int g_psx_render_pass_active;
extern u32 psx_cycle_sample_period;
typedef void (*PsxCycleSampleHook)(u64 cycle, u32 periods);
extern PsxCycleSampleHook psx_cycle_sample_hook;

// Saved state of a frozen or uncharged span (owned by its caller).
struct PsxCycleFreezeRecord {
    u64 cycle_count;
    u64 deadline;
    u64 fast_limit;
    u32 batch;
    u32 batch_limit;
    u32 in_device_service;
    u32 bb_defer;
    u32 gcs_frac;
    u32 gcs_gate_open;
    u32 gcs_ram_gate_open;
};

void psx_devices_service_to_now(void);
void psx_devices_recompute_deadline(void);
void psx_devices_mmio_sync(void);
void psx_advance_cycles_slow(u32 n);
void psx_cycles_reset_for_boot(void);
void psx_cycles_resync_after_restore(CPUState* ctx);
void psx_event_step_conservative_env_init(void);
u32 cycles_to_next_event(void);
u64 psx_devices_synced_cycle(void);
// After a root counter register access: their next event taken again.
void psx_devices_note_timers_event(void);
// Whether the root counters' next event is noted (as a register access or a
// service outside a service and frozen time notes it).
int psx_devices_timers_event_known(void);
// After anything that may move the DMA's or the root counters' next event
// outside their registers and the services: the next access asks every device.
void psx_devices_forget_events(void);
// After a host call that may move a device's next event outside the register
// decode (the VBlank counter set, the audio pump changed): the next register
// access takes a full service.
void psx_devices_events_moved(void);
// A register access that moves no device's next event but the ones named in
// `moves` (kPsxAccessMovesSio: the serial port's, through its registers or
// I_STAT; kPsxAccessMovesCdrom: the CD-ROM's) and the root counters' (their
// own registers, psx_devices_note_timers_event): the devices brought to now
// as psx_devices_mmio_sync does (a service syncs from the devices' kept next
// event while it stands and lies ahead). The answer holds the named devices'
// next events before the access, for psx_devices_access_end, which moves the
// kept event with them.
enum { kPsxAccessMovesSio = 1u, kPsxAccessMovesCdrom = 2u };
struct PsxAccessEvents {
    u32 sio, cdrom;
    int cdrom_idle;
};
PsxAccessEvents psx_devices_access_begin(u32 moves);
void psx_devices_access_end(u32 moves, PsxAccessEvents before);
// psx_devices_access_end's step for the serial port once its next event (as
// device_sio_cycles_to_irq(0xFFFFFFFF) answers) went from `before` to a
// different `after` in the access: the kept event follows it.
void psx_devices_sio_event_moved(u32 before, u32 after);
// After a register access that may have moved any device's next event (one
// that may start a device's work): the devices' next events asked again at
// the access's cycle and kept, as the next service's first ask would find
// them; the deadline stays as it was. Nothing is kept when the access left
// the devices' synced cycle or time is frozen, or when asking could have an
// effect (a DMA transfer under way).
void psx_devices_access_moved_events(void);
// Cycles from the devices' synced cycle to their next event or the cycle
// sampler's next sample, asked without effect; 0 when asking could have one
// (a DMA transfer under way) or while time is frozen. Stepping the devices by
// fewer cycles at once leaves them as stepping the same span in parts.
u64 psx_devices_quiet_cycles(void);

// While a device's work holds the CPU and that work is a DMA event at every
// cycle (each step of a GPU list walk): runs those cycles in one service,
// every other device stepped once for the whole run, which ends a cycle short
// of any other device's next event or before the cycle sampler's next sample.
// run(most) takes the DMA's part: from 1 to most cycles, moving the clock one
// cycle before each cycle's DMA step (the step at that cycle's time, as its
// own service would have taken it), and ending early after a cycle past which
// the DMA has no event at every cycle. Cycles run; 0 when the run cannot be
// taken now (the devices not synced to the clock, frozen time, conservative
// stepping, replay, or a DMA transfer whose ready tests count when asked).
u64 psx_devices_held_run(u64 (*run)(u64 most));

int psx_cycle_freeze_begin(PsxCycleFreezeRecord* record, u64 budget, void (*overrun)(void));
void psx_cycle_freeze_end(PsxCycleFreezeRecord* record);
int psx_cycle_uncharged_begin(PsxCycleFreezeRecord* record, u64 budget);
u64 psx_cycle_uncharged_counted(void);
int psx_cycle_uncharged_end(PsxCycleFreezeRecord* record);
int psx_cycle_replay_begin(u64 start);
u64 psx_cycle_replay_end(void);

u32 psx_mult_latency_s(u32 x);
u32 psx_mult_latency_u(u32 x);
void psx_muldiv_set(CPUState* ctx, u32 latency);
void psx_muldiv_stall(CPUState* ctx);
u32 psx_gte_cmd_latency(u32 command);
void psx_gte_set(CPUState* ctx, u32 latency);
void psx_gte_stall(CPUState* ctx);
void psx_gte_read(CPUState* ctx, u32 rt);

}  // extern "C"

// Deadline test after the counter moved: service the devices when due.
__attribute__((always_inline)) inline void psx_cyc_deadline_test() {
    if (!psx_in_device_service &&
        (psx_next_service_cycle == 0 || psx_cycle_count >= psx_next_service_cycle))
        psx_devices_service_to_now();
}

// Commit m cycles to the counter (last step of every charge path).
__attribute__((always_inline)) inline void psx_cyc_commit(u32 m) {
    if (g_ls_replay_active || g_event_step_conservative) {
        psx_advance_cycles_slow(m);
        return;
    }
    psx_cycle_count += m;
    psx_cyc_deadline_test();
}

// Immediate charge: folds in the pending batch first.
inline void psx_advance_cycles(u32 n) {
    u32 b = g_psx_cyc_batch;
    if (b != 0) {
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        u32 s = n + b;
        if (s < n) {  // the sum does not fit: commit the batch on its own first
            psx_cycle_count += b;
            psx_cyc_deadline_test();
        } else {
            n = s;
        }
    }
    psx_cyc_commit(n);
}

// Charge through the guest cycle scale (16.16 multiplier, fraction carried).
inline void psx_cpu_charge(u32 n) {
    if (g_psx_gcs_recip_q16 != 0x10000u) {
        u64 t = (u64)n * g_psx_gcs_recip_q16 + g_psx_gcs_frac;
        g_psx_gcs_frac = (u32)(t & 0xFFFFu);
        n = (u32)(t >> 16);
        if (n == 0) return;
    }
    psx_advance_cycles(n);
}

// The ordinary batched charge, in full (out of line: the rare path).
__attribute__((noinline)) inline void psx_cyc_charge_full(u32 n) {
    if (g_psx_gcs_recip_q16 != 0x10000u) {
        psx_cpu_charge(n);
        return;
    }
    if (g_ls_replay_active || g_event_step_conservative) {
        psx_advance_cycles(n);
        return;
    }
    if (psx_in_device_service) {
        psx_cycle_count += n;
        return;
    }
    u32 b = g_psx_cyc_batch;
    u32 s = b + n;
    if (s < b) {  // batch overflow: commit the old batch, then n
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        psx_cycle_count += b;
        psx_cyc_deadline_test();
        psx_cyc_commit(n);
        return;
    }
    if (g_psx_cyc_bb_defer > 0) {  // inside translated code: accumulate only
        g_psx_cyc_batch = s;
        return;
    }
    if (b != 0) {
        if (s < g_psx_cyc_batch_limit) {
            g_psx_cyc_batch = s;
        } else {
            g_psx_cyc_batch = 0;
            g_psx_cyc_batch_limit = 0;
            psx_cyc_commit(s);
        }
        return;
    }
    // A new batch: its limit is set whether or not this charge is held back
    // (an immediate commit leaves the batch 0 and the limit as set).
    u32 limit = 1;
    if (psx_next_service_cycle > psx_cycle_count) {
        u64 ahead = psx_next_service_cycle - psx_cycle_count;
        limit = ahead < 64 ? (u32)ahead : 64u;
    }
    g_psx_cyc_batch_limit = limit;
    if (n < limit)
        g_psx_cyc_batch = n;
    else
        psx_cyc_commit(n);
}

// The ordinary batched charge. Inside translated code, with no cycle scale,
// replay, conservative stepping or device service in progress, it is one
// addition to the batch (the same outcome as the full path); everything else
// takes the full path.
__attribute__((always_inline)) inline void psx_cyc_charge(u32 n) {
    if (__builtin_expect(g_psx_cyc_bb_defer > 0 && g_psx_gcs_recip_q16 == 0x10000u &&
                             (g_ls_replay_active | g_event_step_conservative | psx_in_device_service) == 0,
                         1)) {
        u32 s = g_psx_cyc_batch + n;
        if (__builtin_expect(s >= n, 1)) {
            g_psx_cyc_batch = s;
            return;
        }
    }
    psx_cyc_charge_full(n);
}

// Commit the pending batch.
__attribute__((always_inline)) inline void psx_cyc_batch_flush() {
    u32 b = g_psx_cyc_batch;
    if (b == 0) return;
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    psx_cyc_commit(b);
}

// Counter plus pending batch.
// Guest time: committed cycles plus the pending batch (a plain function: devices
// and services outside translated code read it).
extern "C" u64 psx_get_cycle_count(void);
