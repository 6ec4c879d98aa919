// Native-versus-interpreter shadow comparison: the interpreter runs a call for
// real while the core records its memory traffic; the native function then
// runs on a copy of the starting context against the replayed traffic, and
// the two resulting contexts are compared field by field. A function that
// diverges is interpreted from then on. Guest CPU thread only.
#include <csetjmp>
#include <cstddef>
#include <cstring>

#include "overlay/overlay_internal.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/irq/interrupts.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/memory_services.h"

namespace ovl {

namespace {

struct Divergence {
    u64 seq;
    u32 entry;
    int kind, index;
    u64 cycle_native, cycle_interp;
    u32 trace_ops, replay_ops;
    int trace_kind;
    u32 trace_pc, trace_addr, trace_expected, trace_actual;
    int reg;
    u32 native_value, interp_value;
    int hi, lo;
    s64 ram_off;
    u32 ram_native, ram_interp;
};

constexpr int kRecordCap = 512;
constexpr int kPerEntryCap = 16;
Divergence s_records[kRecordCap];
int s_record_count = 0;

u64 s_enter_epoch = 0;
u8 s_sched_bail = 0;
u64 s_comparisons = 0, s_divergences = 0, s_skipped_device = 0, s_interior_gated = 0;
u32 s_escapes = 0, s_escapes_native = 0;

// What a comparison saves on entry and puts back on leaving or after an escape.
struct Saved {
    int suppress;
    u32 suppress_rate;
    int native_exec;
    u64 mmio_watch;
    int phase;
    int call_bail;
    u32 func_addr;
    u32 gate_calls;
    u64 gate_suppressed;
};
Saved s_saved{};

struct Detail {
    int captured;
    u32 entry;
    u32 native[32], interp[32];
    u32 hi_native, hi_interp, lo_native, lo_interp;
};
Detail s_detail{};

const char* const kRegNames[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
                                   "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
                                   "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

void restore_common() {
    overlay_loader_set_irq_suppress(s_saved.suppress, s_saved.suppress_rate);
    gate_counters_set(s_saved.gate_calls, s_saved.gate_suppressed);
    s_shadow_running = 0;
    s_native_exec = s_saved.native_exec;
}

// The first difference in the kind order; 0 when the contexts agree.
int compare(const CPUState& n, const CPUState& i, Divergence* d) {
    auto set = [&](int kind, int index, u32 nv, u32 iv) {
        d->kind = kind;
        d->index = index;
        d->native_value = nv;
        d->interp_value = iv;
        return kind;
    };
    if (n.pc != i.pc) return set(1, -1, n.pc, i.pc);
    for (int r = 0; r < 32; ++r)
        if (n.gpr[r] != i.gpr[r]) {
            d->reg = r;
            return set(2, r, n.gpr[r], i.gpr[r]);
        }
    if (n.hi != i.hi) {
        d->hi = 1;
        return set(3, -1, n.hi, i.hi);
    }
    if (n.lo != i.lo) {
        d->lo = 1;
        return set(4, -1, n.lo, i.lo);
    }
    for (int r = 0; r < 32; ++r)
        if (n.cop0[r] != i.cop0[r]) return set(5, r, n.cop0[r], i.cop0[r]);
    for (int r = 0; r < 32; ++r)
        if (n.gte_data[r] != i.gte_data[r]) return set(6, r, n.gte_data[r], i.gte_data[r]);
    for (int r = 0; r < 32; ++r)
        if (n.gte_ctrl[r] != i.gte_ctrl[r]) return set(7, r, n.gte_ctrl[r], i.gte_ctrl[r]);
    if (n.muldiv_ready != i.muldiv_ready) return set(8, -1, (u32)n.muldiv_ready, (u32)i.muldiv_ready);
    if (n.gte_ready != i.gte_ready) return set(9, -1, (u32)n.gte_ready, (u32)i.gte_ready);
    for (int b = 0; b < 33; ++b)
        if (n.stall[b] != i.stall[b]) return set(10, b, n.stall[b], i.stall[b]);
    if (n.stall_cur != i.stall_cur) return set(11, -1, n.stall_cur, i.stall_cur);
    if (n.load_prev != i.load_prev) return set(12, -1, n.load_prev, i.load_prev);
    if (n.load_pending != i.load_pending) return set(13, -1, n.load_pending, i.load_pending);
    if (n.load_latency != i.load_latency) return set(14, -1, n.load_latency, i.load_latency);
    if (d->cycle_native != d->cycle_interp) return set(15, -1, (u32)d->cycle_native, (u32)d->cycle_interp);
    return 0;
}

}  // namespace

u64 shadow_interior_gated_count() { return s_interior_gated; }

// Clean-up after a non-local exit left a comparison half-way.
void shadow_escape_cleanup() {
    const int native_cand = s_shadow_native_cand;
    if (native_cand >= 0 && native_cand < s_cand_count) {
        s_cands[native_cand].diff_passes = 0;
        s_cands[native_cand].device_touch = 1;
    }
    gte_replay_side_effects_end();
    psx_cycle_replay_end();
    psx_icache_shadow_abort();
    ls_shadow_abort();
    ++s_escapes;
    if (native_cand >= 0) {
        ++s_escapes_native;
        gte_precision_speculative_end();
    }
    g_shadow_mmio_watch = s_saved.mmio_watch;
    s_shadow_native_cand = -1;
    restore_common();
    g_exec_phase = s_saved.phase;
    g_psx_call_bail = s_saved.call_bail;
    g_debug_current_func_addr = s_saved.func_addr;
}

}  // namespace ovl

using namespace ovl;

int overlay_shadow_compare(CPUState* ctx, u32 address, int candidate) {
    if (psx_get_in_exception()) {
        ++s_interior_gated;
        return 0;
    }
    Candidate& cand = s_cands[candidate];
    // 2. Enter.
    s_shadow_running = 1;
    s_enter_epoch = psx_exception_setjmp_epoch();
    int suppress = 0;
    u32 rate = 0;
    overlay_loader_get_irq_suppress(&suppress, &rate, nullptr);
    s_saved.suppress = suppress;
    s_saved.suppress_rate = rate;
    s_saved.native_exec = s_native_exec;
    s_saved.mmio_watch = g_shadow_mmio_watch;
    s_saved.phase = g_exec_phase;
    s_saved.call_bail = g_psx_call_bail;
    s_saved.func_addr = g_debug_current_func_addr;
    gate_counters_get(&s_saved.gate_calls, &s_saved.gate_suppressed);
    overlay_loader_set_irq_suppress(1, 0);
    gate_counters_set(s_saved.gate_calls, s_saved.gate_suppressed);
    s_native_exec = 0;
    s_sched_bail = 0;
    const CPUState start = *ctx;
    const u32 ret = start.gpr[31];
    const u64 c0 = psx_get_cycle_count();

    // 3. Interpreted half, recorded.
    u32 trace_ops = 0;
    int touched = 0;
    bool recorded = false, record_ok = false;
    if (psx_icache_shadow_record_begin() && ls_shadow_record_begin()) {
        recorded = true;
        // Device registers cannot be replayed: every MMIO access of the
        // interpreted half is counted, and one is enough to skip the native half.
        const u64 mmio_before = g_shadow_mmio_hits;
        g_shadow_mmio_watch = 1;
        dirty_ram_dispatch(ctx, address, ret);
        g_shadow_mmio_watch = s_saved.mmio_watch;
        record_ok = ls_shadow_record_end(&trace_ops, &touched) != 0;
        if (g_shadow_mmio_hits != mmio_before) touched = 1;
    } else {
        dirty_ram_dispatch(ctx, address, ret);
    }
    ++s_comparisons;
    const CPUState interp = *ctx;
    const u64 c1 = psx_get_cycle_count();

    // 4. Nothing to replay against.
    if (!recorded || !record_ok || touched) {
        ++s_skipped_device;
        psx_icache_shadow_abort();
        restore_common();
        return 1;
    }

    // 5. Native half on a copy.
    CPUState copy = start;
    Divergence d{};
    d.seq = s_comparisons;
    d.entry = cand.entry;
    d.index = -1;
    d.reg = -1;
    d.ram_off = -1;
    d.trace_ops = trace_ops;
    d.cycle_interp = c1 - c0;
    const int before_bail = g_psx_call_bail;
    const u32 before_func = g_debug_current_func_addr;
    u32 before_calls = 0;
    u64 before_suppressed = 0;
    gate_counters_get(&before_calls, &before_suppressed);
    const bool ls = ls_shadow_replay_begin() != 0;
    const bool ic = psx_icache_shadow_replay_begin() != 0;
    const bool cy = psx_cycle_replay_begin(c0) != 0;
    bool ran = false;
    if (ls && ic && cy && gte_replay_side_effects_begin()) {
        ran = true;
        s_shadow_native_cand = candidate;
        const int phase = g_exec_phase;
        void (*saved_flush)(void) = g_overlay_flush_pending_cycles;
        if (g_overlay_flush_pending_cycles) g_overlay_flush_pending_cycles();
        g_overlay_flush_pending_cycles = cand.module_index < kModuleCap ? s_module_flush[cand.module_index] : nullptr;
        g_exec_phase = 2;
        cand.fn(&copy);
        if (g_overlay_flush_pending_cycles) g_overlay_flush_pending_cycles();
        g_overlay_flush_pending_cycles = saved_flush;
        for (int round = 0; copy.pc != 0 && !g_psx_call_bail && round < 8192 && copy.pc != ret; ++round) {
            const u32 pc = copy.pc;
            copy.pc = 0;
            g_exec_phase = 3;
            psx_dispatch_call(&copy, pc, ret);
        }
        s_shadow_native_cand = -1;
        g_exec_phase = phase;
        gte_replay_side_effects_end();
        d.cycle_native = psx_cycle_replay_end() - c0;
    } else if (cy) {
        psx_cycle_replay_end();
    }
    // 6. End the replays.
    psx_icache_shadow_replay_end();
    bool matched = false;
    if (ls) {
        u32 kind = 0;
        matched = ls_shadow_replay_end(&d.replay_ops, &kind, &d.trace_pc, &d.trace_addr, &d.trace_expected,
                                       &d.trace_actual) != 0;
        d.trace_kind = (int)kind;
    }
    psx_icache_shadow_abort();
    g_debug_current_func_addr = before_func;
    g_psx_call_bail = before_bail;
    gate_counters_set(before_calls, before_suppressed);

    // 7. Compare.
    int kind = 0;
    if (ran && matched) kind = compare(copy, interp, &d);
    else kind = 16, d.kind = 16;
    if (kind == 0 && s_sched_bail) kind = 18, d.kind = 18;
    if (kind == 0) {
        if (cand.diff_passes < 32) ++cand.diff_passes;
    } else {
        // 8. Divergence: interpreted from now on.
        cand.diff_passes = 0;
        cand.device_touch = 1;
        ++s_divergences;
        if (s_sched_bail && cand.state != 2) {
            cand.state = 2;
            if (s_valid_count > 0) --s_valid_count;
            loader_log("blacklist shadow scheduler divergence 0x%08X", cand.entry);
        }
        // 9. Detail and record.
        if (!s_detail.captured) {
            s_detail.captured = 1;
            s_detail.entry = cand.entry;
            std::memcpy(s_detail.native, copy.gpr, sizeof copy.gpr);
            std::memcpy(s_detail.interp, interp.gpr, sizeof interp.gpr);
            s_detail.hi_native = copy.hi, s_detail.hi_interp = interp.hi;
            s_detail.lo_native = copy.lo, s_detail.lo_interp = interp.lo;
        }
        int same_entry = 0;
        for (int i = 0; i < s_record_count; ++i) same_entry += s_records[i].entry == cand.entry;
        if (s_record_count < kRecordCap && same_entry < kPerEntryCap) s_records[s_record_count++] = d;
    }
    // 10. Leave; the context keeps the interpreted result.
    restore_common();
    return 1;
}

int overlay_loader_set_diff_mode(int on) { return s_diff_mode = on ? 1 : 0; }

int psx_overlay_shadow_diff_active() { return s_shadow_running; }

int overlay_loader_shadow_native_thread_switch_bail(void) {
    if (!s_shadow_running || s_shadow_native_cand < 0) return 0;
    s_sched_bail = 1;
    g_psx_call_bail = 1;
    return 1;
}

void overlay_loader_shadow_escape_fixup(u64 epoch) {
    if (g_overlay_flush_pending_cycles) {
        g_overlay_flush_pending_cycles();
        g_overlay_flush_pending_cycles = nullptr;
    }
    if (s_shadow_running && epoch <= s_enter_epoch) shadow_escape_cleanup();
}

void overlay_loader_shadow_scheduler_escape_fixup(void) {
    if (g_overlay_flush_pending_cycles) {
        g_overlay_flush_pending_cycles();
        g_overlay_flush_pending_cycles = nullptr;
    }
    if (s_shadow_running) shadow_escape_cleanup();
}

void overlay_loader_get_shadow_summary(uint64_t* comparisons, uint64_t* divergences, uint32_t* entry) {
    if (comparisons) *comparisons = s_comparisons;
    if (divergences) *divergences = s_divergences;
    if (entry) *entry = s_detail.captured ? s_detail.entry : 0;
}

int overlay_loader_dump_shadow(char* buf, size_t size) {
    JsonOut o(buf, size);
    o.add("{\"diff_mode\":%d,\"shadow_calls\":%llu,\"divergences\":%llu,\"skipped_device\":%llu,\"interior_gated\":%llu,"
          "\"in_shadow\":%d,\"native_exec\":%d,\"escapes\":%u,\"escapes_native\":%u,\"records\":[",
          s_diff_mode, (unsigned long long)s_comparisons, (unsigned long long)s_divergences,
          (unsigned long long)s_skipped_device, (unsigned long long)s_interior_gated, s_shadow_running, s_native_exec,
          s_escapes, s_escapes_native);
    for (int i = 0; i < s_record_count; ++i) {
        if (o.used() + 200 >= size) break;
        const Divergence& r = s_records[i];
        o.add("%s{\"seq\":%llu,\"addr\":\"0x%08X\",\"kind\":%d,\"index\":%d,\"reg\":%d,\"reg_native\":\"0x%08X\","
              "\"reg_interp\":\"0x%08X\",\"hi\":%d,\"lo\":%d,\"ram_off\":%lld,\"ram_native\":\"0x%08X\","
              "\"ram_interp\":\"0x%08X\",\"cycle_native\":%llu,\"cycle_interp\":%llu,\"trace_ops\":%u,\"replay_ops\":%u,"
              "\"trace_kind\":%d,\"trace_pc\":\"0x%08X\",\"trace_addr\":\"0x%08X\",\"trace_expected\":\"0x%08X\","
              "\"trace_actual\":\"0x%08X\"}",
              i ? "," : "", (unsigned long long)r.seq, r.entry, r.kind, r.index, r.reg, r.native_value, r.interp_value,
              r.hi, r.lo, (long long)r.ram_off, r.ram_native, r.ram_interp, (unsigned long long)r.cycle_native,
              (unsigned long long)r.cycle_interp, r.trace_ops, r.replay_ops, r.trace_kind, r.trace_pc, r.trace_addr,
              r.trace_expected, r.trace_actual);
    }
    o.close("]}");
    return (int)o.used();
}

int overlay_loader_dump_shadow_detail(char* buf, size_t size) {
    JsonOut o(buf, size);
    o.add("{\"captured\":%d,\"addr\":\"0x%08X\",\"regs\":[", s_detail.captured, s_detail.entry);
    bool first = true;
    for (int r = 0; r < 32; ++r) {
        if (s_detail.native[r] == s_detail.interp[r]) continue;
        o.add("%s{\"r\":%d,\"name\":\"%s\",\"native\":\"0x%08X\",\"interp\":\"0x%08X\"}", first ? "" : ",", r,
              kRegNames[r], s_detail.native[r], s_detail.interp[r]);
        first = false;
    }
    o.add("],\"hi\":{\"native\":\"0x%08X\",\"interp\":\"0x%08X\"},\"lo\":{\"native\":\"0x%08X\",\"interp\":\"0x%08X\"}",
          s_detail.hi_native, s_detail.hi_interp, s_detail.lo_native, s_detail.lo_interp);
    o.close("}");
    return (int)o.used();
}
