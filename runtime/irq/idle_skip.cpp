// Guest cycle scale and idle skip.
#include "runtime/irq/idle_skip.h"

#include <cstdlib>
#include <cstring>

#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/dma.h"
#include "runtime/services/guest_services.h"
#include "runtime/irq/interrupts.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/irq/timers.h"
#include "trace/core_host_view.h"
#include "trace/device_port.h"
#include "runtime/services/time_services.h"

extern "C" {
int g_idle_skip_enabled = -1;
u32 g_psx_gcs_recip_q16 = 0x10000u;  // live scale multiplier (Q16); 0x10000 = none
u32 g_psx_gcs_frac = 0;              // fraction carried by scaled charges
}

namespace {

// --- Guest cycle scale -------------------------------------------------------------

struct RamPredicate {
    u32 address, size, mask, value;
};

u32 s_psx_gcs_cfg = 1;
u32 s_psx_gcs_live = 1;
int s_psx_gcs_gated = 0;
int s_psx_gcs_open = 0;
PsxGcsRamReadFn s_psx_gcs_ram_read = nullptr;
RamPredicate s_psx_gcs_ram[8];
u32 s_psx_gcs_ram_n = 0;
int s_psx_gcs_ram_open = 0;

void set_live(u32 target) {
    s_psx_gcs_live = target;
    g_psx_gcs_recip_q16 = target < 2 ? 0x10000u : ((target >> 1) | 0x10000u) / target;
    g_psx_gcs_frac = 0;
}

void recompute() {
    u32 target;
    if (s_psx_gcs_gated && !s_psx_gcs_open)
        target = 1;
    else if (s_psx_gcs_ram_n != 0 && !s_psx_gcs_ram_open)
        target = 1;
    else
        target = s_psx_gcs_cfg;
    if (target != s_psx_gcs_live) set_live(target);
}

// --- Idle skip -------------------------------------------------------------------------

constexpr u64 kMaxSkip = 1200000;
constexpr u32 kMaxQuantum = 0x8000;

struct Snapshot {
    u32 gpr[32];
    u32 hi, lo;
};

u32 s_idle_pc = 0;
u8 s_idle_have_snap = 0;
Snapshot s_idle_snap;
u64 s_idle_last_cycle = 0;
u64 s_idle_last_stores = 0;
u64 s_idle_last_mmio = 0;
u32 s_idle_streak = 0;
u32 s_idle_quantum = 0;
int s_idle_progress_reg = -2;
int s_idle_progress_delta = 0;
PsxIdleSkipStats s_idle_stats = {};

void take_snapshot(CPUState* ctx) {
    std::memcpy(s_idle_snap.gpr, ctx->gpr, sizeof s_idle_snap.gpr);
    s_idle_snap.hi = ctx->hi;
    s_idle_snap.lo = ctx->lo;
    s_idle_have_snap = 1;
    s_idle_last_cycle = psx_get_cycle_count();
    s_idle_last_stores = g_guest_store_count;
    s_idle_last_mmio = g_mmio_access_count;
}

// Cycles until the next device event that can be delivered under I_MASK.
u64 cycles_to_deliverable_event() {
    const u32 m = i_mask;
    u64 e = interrupts_cycles_to_vblank();
    // A presented CD-ROM interrupt that waits for its acknowledge is no device
    // event; the skip still takes it as due now and does not skip.
    const u32 cd = ((m & 4u) && device_cdrom_presented_irq_waits()) ? 0u : device_cdrom_cycles_to_irq(m);
    const u32 others[4] = {timers_cycles_to_irq(m), cd, dma_cycles_to_deliverable_irq(m), device_sio_cycles_to_irq(m)};
    for (u32 c : others)
        if (c < e) e = c;
    if (m & (1u << 9)) {
        u32 s = psx_spu_sample_event_cycles_to_next();
        if (s < e) e = s;
    }
    return e ? e : 1;
}

}  // namespace

extern "C" {

void psx_guest_cycle_scale_set(u32 n) {
    s_psx_gcs_cfg = n < 1 ? 1 : (n > 64 ? 64 : n);
    recompute();
}

void psx_guest_cycle_scale_set_gated(int gated) {
    s_psx_gcs_gated = gated != 0;
    recompute();
}

int psx_mod_set_guest_cycle_scale_gate(int open) {
    if (int scope = mods_port_host_output_scope()) return scope;
    s_psx_gcs_open = open != 0;
    recompute();
    return 0;
}

void psx_guest_cycle_scale_set_ram_reader(PsxGcsRamReadFn fn) { s_psx_gcs_ram_read = fn; }

int psx_guest_cycle_scale_ram_gate_add(u32 address, u32 size, u32 mask, u32 value) {
    if (s_psx_gcs_ram_n >= 8 || (size != 1 && size != 2 && size != 4)) return 0;
    const u32 phys = address & 0x1FFFFFFFu;
    if (phys & ((size - 1) | 0x1F800000u)) return 0;
    const u32 cut = size == 4 ? 0xFFFFFFFFu : ((1u << (8 * size)) - 1);
    s_psx_gcs_ram[s_psx_gcs_ram_n++] = {phys, size, mask & cut, value & mask & cut};
    s_psx_gcs_ram_open = 0;
    set_live(1);
    return 1;
}

void psx_guest_cycle_scale_ram_gate_clear(void) {
    s_psx_gcs_ram_n = 0;
    s_psx_gcs_ram_open = 0;
    recompute();
}

void psx_guest_cycle_scale_vblank(void) {
    if (s_psx_gcs_ram_n == 0 || !s_psx_gcs_ram_read) return;
    int open = 1;
    for (u32 i = 0; i < s_psx_gcs_ram_n; ++i) {
        const RamPredicate& p = s_psx_gcs_ram[i];
        if ((s_psx_gcs_ram_read(p.address, p.size) & p.mask) != p.value) {
            open = 0;
            break;
        }
    }
    if (open != s_psx_gcs_ram_open) {
        s_psx_gcs_ram_open = open;
        recompute();
    }
}

u32 psx_guest_cycle_scale_config(void) { return s_psx_gcs_cfg; }
u32 psx_guest_cycle_scale_live(void) { return s_psx_gcs_live; }

void psx_guest_cycle_scale_snapshot(PsxGuestCycleScaleRecord* record) {
    if (!record) return;
    record->fraction = g_psx_gcs_frac;
    record->gate_open = (u32)s_psx_gcs_open;
    record->ram_gate_open = (u32)s_psx_gcs_ram_open;
}

u32 psx_guest_cycle_scale_restore(const PsxGuestCycleScaleRecord* record) {
    if (!record) return g_psx_gcs_recip_q16;
    s_psx_gcs_open = record->gate_open != 0;
    s_psx_gcs_ram_open = record->ram_gate_open != 0;
    recompute();
    g_psx_gcs_frac = g_psx_gcs_recip_q16 != 0x10000u ? (record->fraction & 0xFFFFu) : 0;
    return g_psx_gcs_recip_q16;
}

int psx_idle_skip_is_enabled(void) {
    if (g_idle_skip_enabled < 0) {
        const char* v = std::getenv("PSX_IDLE_SKIP");
        g_idle_skip_enabled = (v && v[0] == '1') ? 1 : 0;
    }
    if (core_host_selfcheck_enabled()) return 0;
    return g_idle_skip_enabled;
}

void psx_idle_reset(void) {
    s_idle_pc = 0;
    s_idle_streak = 0;
    s_idle_have_snap = 0;
    s_idle_quantum = 0;
    s_idle_progress_reg = -2;
    s_idle_progress_delta = 0;
}

void psx_idle_get_stats(PsxIdleSkipStats* out) {
    if (out) *out = s_idle_stats;
}

void psx_idle_note_check(CPUState* ctx, u32 pc) {
    if (g_ls_replay_active || core_host_selfcheck_enabled() || !psx_idle_skip_is_enabled()) return;
    if (pc == 0 || psx_get_in_exception() || g_psx_call_bail || g_precise_mode || g_ls_mode) {
        psx_idle_reset();
        return;
    }
    const u64 now = psx_get_cycle_count();
    const bool counters_same = g_guest_store_count == s_idle_last_stores && g_mmio_access_count == s_idle_last_mmio;
    if (pc != s_idle_pc || !s_idle_have_snap || !counters_same) {
        const bool snap = pc == s_idle_pc && counters_same;
        s_idle_pc = pc;
        s_idle_streak = s_idle_quantum = 0;
        s_idle_progress_delta = 0;
        s_idle_progress_reg = -2;
        if (snap) {
            take_snapshot(ctx);
        } else {
            s_idle_have_snap = 0;
            s_idle_last_cycle = now;
            s_idle_last_stores = g_guest_store_count;
            s_idle_last_mmio = g_mmio_access_count;
        }
        return;
    }

    // What changed since the last note.
    int reg = -1, delta = 0;
    int changed = 0, k = 0;
    for (int i = 1; i < 32; ++i)
        if (ctx->gpr[i] != s_idle_snap.gpr[i]) {
            ++changed;
            k = i;
        }
    const bool hilo_same = ctx->hi == s_idle_snap.hi && ctx->lo == s_idle_snap.lo;
    if (changed == 0 && hilo_same) {
        reg = -1;
    } else if (changed == 1 && hilo_same && ctx->gpr[k] == s_idle_snap.gpr[k] - 1) {
        reg = k;
        delta = -1;
    } else {
        reg = -2;
    }

    const u64 quantum = now - s_idle_last_cycle;
    if (reg == -2 || quantum < 1 || quantum > kMaxQuantum) {
        s_idle_streak = s_idle_quantum = 0;
        s_idle_progress_delta = 0;
        s_idle_progress_reg = -2;
        take_snapshot(ctx);
        return;
    }
    if ((u32)quantum == s_idle_quantum && reg == s_idle_progress_reg && delta == s_idle_progress_delta) {
        const u32 before = s_idle_streak;
        if (s_idle_streak <= 999999) ++s_idle_streak;
        take_snapshot(ctx);
        if (before < 3) return;  // the loop must repeat identically three times first
    } else {
        s_idle_quantum = (u32)quantum;
        s_idle_progress_reg = reg;
        s_idle_progress_delta = delta;
        s_idle_streak = 1;
        take_snapshot(ctx);
        return;
    }

    // Skip to the next deliverable event.
    const u64 e = cycles_to_deliverable_event();
    if (e <= quantum) return;
    u64 iterations = (e + quantum - 1) / quantum;
    if (reg > 0) {
        const u32 v = ctx->gpr[reg];
        const u64 room = v == 0 ? 0 : (u64)v - 1;
        if (room < iterations) iterations = room;
        if (iterations == 0) return;
    }
    const u64 skip = quantum * iterations;
    if (skip > kMaxSkip) return;
    if (reg > 0) ctx->gpr[reg] -= (u32)iterations;
    ++s_idle_stats.skips;
    s_idle_stats.cycles_skipped += skip;
    s_idle_stats.last_address = pc;
    s_idle_stats.last_quantum = quantum;
    psx_advance_cycles((u32)skip);
    s_idle_streak = 0;
    take_snapshot(ctx);
}

}  // extern "C"
