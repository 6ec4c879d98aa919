// VSync-query acceleration.
#include "runtime/diagnostics/vsync_accel.h"

#include <cstdio>

#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/irq/interrupts.h"
#include "trace/device_port.h"

extern "C" {
u32 g_vsync_query_func = 0;
}

namespace {

constexpr u32 kGpuStat = 0x1F801814u;
constexpr u32 kTimer1Count = 0x1F801110u;
constexpr u32 kMaxSites = 48;

u32 s_cfg_counter = 0, s_cfg_gpustat_ptr = 0, s_cfg_timer1_ptr = 0, s_cfg_timer1_cache = 0;
int s_enabled = 1, s_horizon_enabled = 1, s_extra_horizon_enabled = 1, s_horizon_any = 0;
u32 s_horizon_sites[kMaxSites], s_extra_horizon_sites[kMaxSites];
u32 s_horizon_site_count = 0, s_extra_horizon_site_count = 0;
// Every entry raises s_calls and then exactly one of the other four, so s_calls equals handled
// plus the three fallback counts.
u64 s_calls = 0, s_handled = 0, s_fallback_mode = 0, s_fallback_diagnostic = 0, s_fallback_layout = 0;
u64 s_horizon_hits = 0, s_horizon_cycles = 0, s_extra_horizon_hits = 0, s_extra_horizon_cycles = 0;

bool listed(const u32* sites, u32 n, u32 pc) {
    for (u32 i = 0; i < n; ++i)
        if (sites[i] == pc) return true;
    return false;
}

// Zero, a repeated pc and anything beyond 48 entries are dropped without a report.
void add_site(u32* sites, u32* n, u32 pc) {
    if (pc == 0 || *n >= kMaxSites || listed(sites, *n, pc)) return;
    sites[(*n)++] = pc;
}

constexpr u32 bit(u32 r) { return 1u << r; }

// Register numbers of the routine.
enum : u32 { V0 = 2, V1 = 3, S0 = 16, S1 = 17, SP = 29, RA = 31 };

// The stores happen in host code, so the guest pc of the instruction they stand for is noted
// first; the trace stamps read it as the last store pc.
void store_word(CPUState* ctx, u32 pc, u32 addr, u32 value) {
    g_debug_last_store_pc = pc;
    ctx->write32(addr, value);
}

// Event horizon: jump the guest clock to the next device event.
void event_horizon(CPUState* ctx) {
    // RA still holds the caller's return address here, so the listed sites are return addresses of
    // calls to the routine, not addresses inside it.
    const u32 ra = ctx->gpr[RA];
    const bool on_list = listed(s_horizon_sites, s_horizon_site_count, ra);
    // A site on both lists counts as a main one. The flag also picks the counters below, even when
    // s_horizon_any is what allowed the jump.
    const bool extra = !on_list && listed(s_extra_horizon_sites, s_extra_horizon_site_count, ra);
    if (!s_horizon_enabled || !device_cdrom_load_in_progress()) return;
    if (!(s_horizon_any || on_list || (extra && s_extra_horizon_enabled))) return;
    u32 d = cycles_to_next_event();
    // When the next event is at most 64 cycles away, the disc interrupt may serve as the target
    // instead: with d = 10 and the interrupt 5000 cycles off, the clock jumps 5000.
    if (d <= 64) {
        const u32 cd = device_cdrom_cycles_to_irq(0xFFFFFFFFu);
        if (cd >= 65 && cd <= 0xFFFFFFFEu) d = cd;
    }
    // Distances below 65 or above 1200000 cycles cause no jump, and the query then runs with its
    // normal timing.
    if (d < 65 || d > 1200000) return;
    psx_advance_cycles(d);
    if (extra) {
        ++s_extra_horizon_hits;
        s_extra_horizon_cycles += d;
    } else {
        ++s_horizon_hits;
        s_horizon_cycles += d;
    }
}

}  // namespace

extern "C" {

void psx_vsync_query_hle_configure(u32 func, u32 counter, u32 gpustat_ptr, u32 timer1_ptr, u32 timer1_cache) {
    g_vsync_query_func = func;
    s_cfg_counter = counter;
    s_cfg_gpustat_ptr = gpustat_ptr;
    s_cfg_timer1_ptr = timer1_ptr;
    s_cfg_timer1_cache = timer1_cache;
}

// Returns 1 when the routine has been carried out and ctx->pc is at the caller, 0 when the
// dispatcher must run the guest code itself.
int psx_vsync_query_hle_try(CPUState* ctx, u32 address) {
    if (g_vsync_query_func == 0 || address != g_vsync_query_func) return 0;
    return psx_vsync_query_hle_enter(ctx, address, s_cfg_counter, s_cfg_gpustat_ptr, s_cfg_timer1_ptr,
                                     s_cfg_timer1_cache);
}

int psx_vsync_query_hle_enter(CPUState* ctx, u32 entry, u32 counter, u32 gpustat_ptr, u32 timer1_ptr,
                              u32 timer1_cache) {
    ++s_calls;
    // Register 4 carries the first argument, and only -1 takes the path reproduced here. Each
    // refusal returns before a register, the stack or the pc is changed, so the guest routine can
    // still start from its entry.
    if (!s_enabled || ctx->gpr[4] != 0xFFFFFFFFu) {
        ++s_fallback_mode;
        return 0;
    }
    if (g_precise_mode) {
        ++s_fallback_diagnostic;
        return 0;
    }
    // Both pointers in guest memory must hold the hardware addresses, because the timed reads
    // further down use the constants and not the loaded pointers.
    if (ctx->read32(gpustat_ptr) != kGpuStat || ctx->read32(timer1_ptr) != kTimer1Count) {
        ++s_fallback_layout;
        return 0;
    }
    ++s_handled;
    // The jump comes before the frame is built and before the counter is loaded, so the result is
    // read after the clock has moved.
    event_horizon(ctx);

    u32* r = ctx->gpr;
    // entry .. entry + 0x0C: the two pointer loads.
    psx_icache_fetch(ctx, entry);
    psx_cyc_step(ctx, 0);
    r[V0] = psx_cyc_load_word(ctx, gpustat_ptr, V0, 0);
    psx_cyc_step(ctx, 0);
    r[V1] = psx_cyc_load_word(ctx, timer1_ptr, V1, 0);
    // entry + 0x10: the frame.
    psx_icache_fetch(ctx, entry + 0x10);
    psx_cyc_step(ctx, bit(SP));
    // The frame is really written to guest memory, since the epilogue reloads from it. With SP at
    // 0x801FFF00 it drops to 0x801FFEE0 and RA is stored at 0x801FFEF8.
    r[SP] -= 32;
    psx_cyc_step(ctx, bit(SP) | bit(RA));
    store_word(ctx, entry + 0x14, r[SP] + 24, r[RA]);
    psx_cyc_step(ctx, bit(SP) | bit(S1));
    store_word(ctx, entry + 0x18, r[SP] + 20, r[S1]);
    psx_cyc_step(ctx, bit(SP) | bit(S0));
    store_word(ctx, entry + 0x1C, r[SP] + 16, r[S0]);
    // entry + 0x20: the GPU status and timer reads (timing only).
    psx_icache_fetch(ctx, entry + 0x20);
    (void)psx_cyc_load_word(ctx, kGpuStat, S0, bit(V0));
    // The value read is dropped and zero stands in for it. The caller can't see this, as S0 is
    // restored from the stack and V0 is loaded again from the counter.
    r[S0] = 0;
    (void)psx_cyc_load_word(ctx, kTimer1Count, V0, bit(V1));
    r[V0] = 0;
    psx_cyc_step(ctx, 0);
    // No later step here writes V1, so the caller gets this cached value in it.
    r[V1] = psx_cyc_load_word(ctx, timer1_cache, V1, 0);
    // entry + 0x30: elapsed timer ticks.
    psx_icache_fetch(ctx, entry + 0x30);
    psx_cyc_step(ctx, bit(V0) | bit(V1));
    psx_cyc_step(ctx, bit(V0) | bit(V1));
    r[V0] = r[V0] - r[V1];
    psx_cyc_step(ctx, bit(V0) | bit(S1));
    psx_cyc_step(ctx, bit(V0) | bit(S1));
    // Keeps 16 bits of the difference: 0 - 0x1234 gives 0xEDCC. S1 is restored in the epilogue, so
    // the ticks stay inside the routine.
    r[S1] = r[V0] & 0xFFFFu;
    // entry + 0x40: the counter.
    psx_check_interrupts_at(ctx, entry + 0x40);
    psx_icache_fetch(ctx, entry + 0x40);
    psx_cyc_step(ctx, 0);
    // This load is the routine's result; V0 is left alone from here to the return.
    r[V0] = psx_cyc_load_word(ctx, counter, V0, 0);
    psx_cyc_step(ctx, 0);
    psx_cyc_step(ctx, 0);
    // entry + 0x130: epilogue.
    psx_check_interrupts_at(ctx, entry + 0x130);
    psx_icache_fetch(ctx, entry + 0x130);
    // The offsets must mirror the three stores of the frame, and SP may rise only after the last
    // reload because the addresses are built from it.
    r[RA] = psx_cyc_load_word(ctx, r[SP] + 24, RA, bit(SP));
    r[S1] = psx_cyc_load_word(ctx, r[SP] + 20, S1, bit(SP));
    r[S0] = psx_cyc_load_word(ctx, r[SP] + 16, S0, bit(SP));
    psx_cyc_step(ctx, bit(SP));
    r[SP] += 32;
    psx_icache_fetch(ctx, entry + 0x140);
    psx_cyc_step(ctx, bit(RA));
    psx_cyc_step(ctx, 0);
    // RA has been reloaded by now, so this check and the final pc both use the address taken from
    // the guest stack.
    psx_check_interrupts_at(ctx, r[RA]);
    ctx->pc = r[RA];
    return 1;
}

void psx_vsync_query_hle_set_enabled(int on) { s_enabled = on ? 1 : 0; }
void psx_vsync_query_hle_set_horizon_enabled(int on) { s_horizon_enabled = on ? 1 : 0; }
void psx_vsync_query_hle_set_extra_horizon_enabled(int on) { s_extra_horizon_enabled = on ? 1 : 0; }
void psx_vsync_query_hle_set_horizon_any(int on) { s_horizon_any = on ? 1 : 0; }
void psx_vsync_query_hle_add_event_horizon_site(u32 pc) { add_site(s_horizon_sites, &s_horizon_site_count, pc); }
void psx_vsync_query_hle_add_extra_event_horizon_site(u32 pc) {
    add_site(s_extra_horizon_sites, &s_extra_horizon_site_count, pc);
}

// Writes the members without enclosing braces, so the caller must supply them.
size_t psx_vsync_query_hle_stats_json(char* buf, size_t size) {
    if (!buf || size == 0) return 0;
    int n = std::snprintf(
        buf, size,
        "\"enabled\":%d,\"horizon_enabled\":%d,\"extra_horizon_enabled\":%d,\"horizon_any\":%d,\"calls\":%llu,"
        "\"handled\":%llu,\"fallback_mode\":%llu,\"fallback_diagnostic\":%llu,\"fallback_layout\":%llu,"
        "\"horizon_sites\":%u,\"horizon_hits\":%llu,\"horizon_cycles\":%llu,\"extra_horizon_sites\":%u,"
        "\"extra_horizon_hits\":%llu,\"extra_horizon_cycles\":%llu",
        s_enabled, s_horizon_enabled, s_extra_horizon_enabled, s_horizon_any, (unsigned long long)s_calls,
        (unsigned long long)s_handled, (unsigned long long)s_fallback_mode,
        (unsigned long long)s_fallback_diagnostic, (unsigned long long)s_fallback_layout, s_horizon_site_count,
        (unsigned long long)s_horizon_hits, (unsigned long long)s_horizon_cycles, s_extra_horizon_site_count,
        (unsigned long long)s_extra_horizon_hits, (unsigned long long)s_extra_horizon_cycles);
    if (n < 0) return 0;
    // snprintf returns the length the whole text would need; when that doesn't fit, the size - 1
    // characters actually stored are reported.
    return (size_t)n < size ? (size_t)n : size - 1;
}

// Adds the main and the extra sites together; either pointer may be null.
void psx_vsync_query_hle_horizon_totals(u64* hits, u64* cycles) {
    if (hits) *hits = s_horizon_hits + s_extra_horizon_hits;
    if (cycles) *cycles = s_horizon_cycles + s_extra_horizon_cycles;
}

}  // extern "C"
