// Overlay dispatch: for a guest target the translated code cannot serve,
// decide whether a native overlay function runs it, and run it. Also the
// native blocklist, the stack of active native calls, bad entries, the native
// call ring, the hot-entry table and the continuation-mode probe.
#include <cstdlib>
#include <cstring>

#include "overlay/overlay_internal.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/irq/interrupts.h"
#include "runtime/services/guest_services.h"
#include "trace/frame_counter.h"
// The cycle flush and the call depth are words of the core's floor (trace/overlay_port.h).
#include "trace/overlay_port.h"

namespace ovl {

// When 0, dispatch still looks candidates up but leaves them to the interpreter and counts them as
// would-run. A candidate chosen by s_shadow_native_cand is exempt on the range path.
int s_native_exec = 1;
// Candidate indexes of the native calls now running, outermost first. The depth goes on counting
// past 64 while deeper indexes are not stored, so a reader must clamp it.
int s_active_stack[64];
int s_active_depth = 0;
// Entry with segment of the innermost native call, or 0 when none runs.
u32 s_inprogress = 0;
// Raised by psx_native_bad_entry during a native call. run_native takes it down after the call and
// reports that nothing ran.
int s_bad_entry_flag = 0;
int s_shadow_running = 0;
// Candidate index that the range path may run during a shadow run, or -1 for none.
int s_shadow_native_cand = -1;
int s_diff_mode = 0;
// 0 means no particular address: any candidate may be compared, up to a limit on its passes.
u32 s_diff_addr = 0;

namespace {

// Physical addresses without segment bits, so one entry blocks all segments of a function.
u32 s_block[64];
int s_block_count = 0;
u64 s_block_hits = 0;

struct CallRecord {
    u32 address, crc, frame;
    u64 seq;
    int returned;
};
// The position counts up without end and is masked with 0x3FFF, so the length must remain a power
// of two equal to that mask plus one.
CallRecord s_ring[16384];
u64 s_ring_pos = 0;
u64 s_seq = 0;

struct HotSlot {
    u32 address;
    u64 count;
};
// One slot per hash value: a colliding address throws the old one out and starts again at 1.
HotSlot s_hot[256];

// `cand` is -2 until the address is seen, then the index found or -1. `outcome` is 0 for no
// candidate, 2 for a native run, 3 for device access, 4 for native execution off or blocked, and 5
// for a selected comparison; -1 means not decided.
struct Probe {
    u32 pc;
    u64 hits;
    u32 found;
    int cand, ranges, matched, outcome, in_range;
};
Probe s_probe{0, 0, 0, -2, -1, -1, -1, 0};

u64 s_native = 0, s_interp = 0, s_native_calls = 0, s_would_native = 0, s_alias_native = 0, s_alias_interp = 0;
u32 s_bad_owner = 0, s_bad_pc = 0;
u64 s_bad_count = 0;
u64 s_miss_hits = 0;

int unit_defer_on() {
    // The environment is read once, at the first call. Deferral is on unless the value begins with
    // 0, n or N.
    static const int on = [] {
        const char* v = std::getenv("PSX_OVERLAY_UNIT_DEFER");
        return (v && (v[0] == '0' || v[0] == 'n' || v[0] == 'N')) ? 0 : 1;
    }();
    return on;
}

// Decides whether candidate c is due for comparison. The exact path passes need_idle so that no
// comparison starts inside another one.
bool diff_selected(int c, u32 phys, bool need_idle) {
    if (!s_diff_mode) return false;
    const Candidate& k = s_cands[c];
    // Without an address, each candidate stays selected while diff_passes is 31 or less, and
    // targets below 0x10000 are left out.
    if (s_diff_addr == 0) return phys >= 0x10000u && (!need_idle || !s_shadow_running) && k.diff_passes <= 31;
    const u32 d = s_diff_addr & 0x1FFFFFFFu;
    // With an address, a candidate is selected if it begins there, covers it, or shares bytes with
    // any candidate that begins there.
    bool sel = k.entry == d;
    for (int r = 0; r < k.range_count && !sel; ++r)
        if (d >= k.range_start[r] && d - k.range_start[r] < k.range_len[r]) sel = true;
    for (int o = 0; o < s_cand_count && !sel; ++o) {
        if (s_cands[o].entry != d) continue;
        // Half-open ranges overlap when each begins before the other ends. Ranges 0x10000 to
        // 0x10100 and 0x10100 to 0x10200 only touch and do not count.
        for (int a = 0; a < s_cands[o].range_count && !sel; ++a)
            for (int b = 0; b < k.range_count && !sel; ++b)
                if (s_cands[o].range_start[a] < k.range_start[b] + k.range_len[b] &&
                    k.range_start[b] < s_cands[o].range_start[a] + s_cands[o].range_len[a])
                    sel = true;
    }
    return sel && phys >= 0x10000u && (!need_idle || !s_shadow_running);
}

// Step 10: the native run of candidate c; `shown` is the address the ring records.
int run_native(CPUState* ctx, int c, u32 shown) {
    Candidate& k = s_cands[c];
    CallRecord& rec = s_ring[s_ring_pos++ & 0x3FFFu];
    // Written before the call, so a crash inside the function leaves its record in the ring with
    // `returned` still 0.
    rec = {shown, k.crc, (u32)s_frame_count, ++s_seq, 0};
    const u32 saved_inprogress = s_inprogress;
    ++s_native_calls;
    s_inprogress = k.entry | k.segment;
    if (s_perf_diag) {
        const u32 a = k.entry | k.segment;
        // The odd multiplier spreads neighbouring words: 0x80010000 falls in slot 0 and 0x80010004
        // in slot 177.
        HotSlot& h = s_hot[((a >> 2) * 0xB1u) & 0xFFu];
        if (h.address != a) h = {a, 1};
        else ++h.count;
    }
    if (s_active_depth < 64) s_active_stack[s_active_depth] = c;
    ++s_active_depth;
    ++s_native;
    void (*saved_flush)(void) = g_overlay_flush_pending_cycles;
    const int saved_phase = g_exec_phase;
    // The caller's pending cycles are settled through the caller's own hook before the module's
    // hook takes its place. Swapping first would leave them unaccounted while the callee runs.
    if (g_overlay_flush_pending_cycles) g_overlay_flush_pending_cycles();
    g_overlay_flush_pending_cycles = k.module_index < kModuleCap ? s_module_flush[k.module_index] : nullptr;
    g_exec_phase = 2;
    k.fn(ctx);
    // The callee's cycles must be settled while its hook is still installed. Only then do the
    // caller's hook and phase come back.
    if (g_overlay_flush_pending_cycles) g_overlay_flush_pending_cycles();
    g_overlay_flush_pending_cycles = saved_flush;
    g_exec_phase = saved_phase;
    // Runs after the hook and phase are restored, but while this call still counts as active. A
    // shadow run skips it.
    if (s_post_pump && !s_shadow_running) post_dispatch_pump(ctx);
    if (s_active_depth > 0) --s_active_depth;
    rec.returned = 1;
    s_inprogress = saved_inprogress;
    // The function refused its entry point, so the call is moved from the native to the
    // interpreted count and 0 tells the caller to interpret. The ring record and s_native_calls
    // still include it.
    if (s_bad_entry_flag) {
        s_bad_entry_flag = 0;
        --s_native;
        ++s_interp;
        return 0;
    }
    return 1;
}

int dispatch_inner(CPUState* ctx, u32 a) {
    // Splits the target into physical address and segment: 0xA0010000 gives p = 0x10000 and s =
    // 0xA0000000. Anything outside kuseg, kseg0 and kseg1 goes straight to the interpreter.
    const u32 p = a & 0x1FFFFFFFu, s = a & 0xE0000000u;
    if (s != 0x00000000u && s != 0x80000000u && s != 0xA0000000u) {
        ++s_interp;
        return 0;
    }
    // Unmodified code between 0x10000 and the overlay floor. It can still match a candidate, but
    // it causes no module load and is kept out of the miss cache.
    const bool clean_text = p >= 0x10000u && p < g_overlay_region_floor && dirty_ram_is_dirty(p) == 0;
    if (!clean_text && lazy_miss_hit(a)) {
        ++s_miss_hits;
        ++s_interp;
        return 0;
    }
    // Both places that restart the loop clear this first, so there are at most two rounds and at
    // most one successful load.
    bool may_load = true;
    for (;;) {
        // 5. Exact lookup.
        int exact = -1;
        int c = exact_first(p);
        while (c >= 0 && s_cands[c].segment != s) c = s_cands[c].next;
        // Several candidates can share entry and segment. The first one that validates wins, and
        // those in state 2 are passed over.
        for (; c >= 0; c = s_cands[c].next) {
            if (s_cands[c].segment != s || s_cands[c].state == 2) continue;
            if (cand_validate(c, true)) {
                exact = c;
                break;
            }
        }
        int r = -2;  // not yet known
        if (exact < 0) {
            const bool lazy_exact = lazy_exact_known(a) != 0;
            // Outside continuation mode no range lookup takes place, and -1 lets the load below be
            // tried.
            r = g_psx_cps_mode ? overlay_find_by_range(s, p) : -1;
            // Loads before settling for a range hit in one case: the index knows this exact entry
            // and the covering candidate touches devices, so it could not run natively anyway.
            if (!clean_text && may_load &&
                (r == -1 || (lazy_exact && r >= 0 && s_cands[r].device_touch))) {
                if (try_load_region(s, p)) {
                    may_load = false;
                    continue;
                }
            }
        }
        if (exact >= 0) {
            // 8. Exact path.
            Candidate& k = s_cands[exact];
            // Candidates that touch devices are left to the interpreter, even when native
            // execution is on.
            if (k.device_touch) break;
            if (diff_selected(exact, p, true)) return overlay_shadow_compare(ctx, a, exact);
            if (!s_native_exec) {
                ++s_would_native;
                break;
            }
            if (native_blocked(k.entry)) {
                ++s_would_native;
                break;
            }
            return run_native(ctx, exact, k.entry | k.segment);
        }
        // 7. Continuation mode.
        if (g_psx_cps_mode) {
            if (r == -2) r = overlay_find_by_range(s, p);
            const bool probing = s_probe.pc != 0 && s_probe.pc == p;
            if (probing) {
                // Counts loop rounds, so a dispatch that loads a module and starts over can add
                // two hits.
                ++s_probe.hits;
                s_probe.found = 0;
                s_probe.in_range = 0;
                // Counts every candidate covering the address, valid or not. A positive `in_range`
                // with no candidate found shows that code was there but did not qualify.
                for (int o = 0; o < s_cand_count; ++o) {
                    if (s_cands[o].state == 2) continue;
                    for (int q = 0; q < s_cands[o].range_count; ++q)
                        if (p >= s_cands[o].range_start[q] && p - s_cands[o].range_start[q] < s_cands[o].range_len[q]) {
                            ++s_probe.in_range;
                            break;
                        }
                }
                s_probe.cand = r;
                s_probe.ranges = r < 0 ? -1 : s_cands[r].range_count;
                if (r >= 0) s_probe.found = s_cands[r].entry;
                s_probe.matched = -1;
                s_probe.outcome = r < 0 ? 0 : -1;
            }
            if (r >= 0) {
                // find_by_range validated it already; a valid hit counts as such.
                if (probing) s_probe.matched = 1;
                Candidate& k = s_cands[r];
                if (k.device_touch) {
                    if (probing) s_probe.outcome = 3;
                    break;
                }
                // 9. Range path.
                if (s_shadow_running && s_shadow_native_cand == r) return run_native(ctx, r, a);
                if (diff_selected(r, p, false)) {
                    if (probing) s_probe.outcome = 5;
                    break;
                }
                // Tests both the candidate's entry and the actual target, so blocking an inner
                // address stops only entries made there.
                if (!s_native_exec || native_blocked(k.entry) || native_blocked(a)) {
                    if (probing) s_probe.outcome = 4;
                    ++s_would_native;
                    break;
                }
                if (probing) s_probe.outcome = 2;
                // A range hit may lie in the middle of the function, so the exact target is passed
                // in the guest pc.
                ctx->pc = a;
                return run_native(ctx, r, a);
            }
        }
        // 11. Nothing ran.
        if (!clean_text && may_load) {
            may_load = false;
            if (try_load_region(s, p)) continue;
        }
        // Reached only when no candidate served the address. The breaks above skip it, so a
        // blocked or switched-off function is not remembered as a miss and can run as soon as the
        // setting changes.
        if (!clean_text) lazy_miss_fill(a);
        break;
    }
    ++s_interp;
    return 0;
}

}  // namespace

// Each positive answer adds to the hit count, including questions asked through
// overlay_native_blocked.
int native_blocked(u32 address) {
    const u32 m = address & 0x1FFFFFFFu;
    for (int i = 0; i < s_block_count; ++i)
        if (s_block[i] == m) {
            ++s_block_hits;
            return 1;
        }
    return 0;
}

int dump_native_ring(char* buf, size_t size) {
    JsonOut o(buf, size);
    o.add("{\"native_exec\":%d,\"calls_total\":%llu,\"would_run\":%llu,\"in_progress\":\"0x%08X\",\"recent\":[",
          s_native_exec, (unsigned long long)s_native_calls, (unsigned long long)s_would_native, s_inprogress);
    // Walks back from the newest record. At position 16385 the first index is 16384 & 0x3FFF = 0,
    // the slot written last.
    for (u64 k = 0; k < 16384 && k < s_ring_pos; ++k) {
        const CallRecord& r = s_ring[(s_ring_pos - 1 - k) & 0x3FFFu];
        // A record takes at most about 100 characters, so this margin keeps objects whole and
        // leaves room for the closing text.
        if (r.seq == 0 || o.used() + 140 >= size) break;
        o.add("%s{\"addr\":\"0x%08X\",\"crc\":\"0x%08X\",\"frame\":%u,\"seq\":%llu,\"returned\":%d}", k ? "," : "",
              r.address, r.crc, r.frame, (unsigned long long)r.seq, r.returned);
    }
    o.close("]}");
    return (int)o.used();
}

void read_dispatch_counters(OverlayDispatchCounters* out) {
    out->native = s_native;
    out->interpreted = s_interp;
    out->native_calls = s_native_calls;
    out->would_run_native = s_would_native;
    out->alias_native = s_alias_native;
    out->alias_interp = s_alias_interp;
    out->block_hits = s_block_hits;
    out->bad_entries = s_bad_count;
    out->lazy_miss_hits = s_miss_hits;
}

}  // namespace ovl

using namespace ovl;

// Returns nonzero when the target has been run, and 0 when the caller has to interpret it.
extern "C" int overlay_loader_dispatch(CPUState* ctx, u32 address) {
    if (s_active != 1) return 0;
    const int result = dispatch_inner(ctx, address);
    const u32 s = address & 0xE0000000u;
    // Counts every target outside kseg0, including those dispatch_inner turned away because of
    // their segment.
    if (s != 0x80000000u) ++(result ? s_alias_native : s_alias_interp);
    return result;
}

extern "C" int overlay_loader_call_native(CPUState* ctx, u32 address) {
    const u32 s = address & 0xE0000000u, p = address & 0x1FFFFFFFu;
    if (s_active != 1 || !s_native_exec || (s != 0 && s != 0x80000000u && s != 0xA0000000u)) return 0;
    bool known = false;
    // Asks only whether the entry is known, in the table or in the lazy index. Validation is left
    // to the dispatch, so the result can still be 0.
    for (int c = exact_first(p); c >= 0 && !known; c = s_cands[c].next)
        if (s_cands[c].segment == s) known = true;
    if (!known && !lazy_exact_known(address)) return 0;
    const bool log = overlay_fp_enabled() != 0;
    OverlayRegSnapshot in;
    // Must be taken before the dispatch, which changes the registers in place. It is logged only
    // if the function really ran.
    if (log) overlay_regs_snap(&in, ctx);
    const int defer = unit_defer_on();
    // The depth is raised for exactly the duration of the dispatch. `defer` is fixed for the
    // process, so raise and lower always pair up.
    if (defer) ++g_call_unit_depth;
    const int result = overlay_loader_dispatch(ctx, address);
    if (defer) --g_call_unit_depth;
    if (log && result == 1) overlay_fp_log(address, &in, ctx, 1);
    return result;
}

void overlay_dispatch_call_probed(CPUState* ctx, u32 target, u32 return_address) {
    dirty_ram_xprobe_call_note(ctx, target, return_address, 0);
    // Saved and restored, not reset, because this call can be made from inside another phase.
    const int saved = g_exec_phase;
    g_exec_phase = 3;
    psx_dispatch_call(ctx, target, return_address);
    g_exec_phase = saved;
    dirty_ram_xprobe_call_note(ctx, target, return_address, 1);
}

// Does not stop the running function: it sets the flag that run_native reads after the return.
// Owner and pc describe the latest case only, while the count covers all.
void psx_native_bad_entry(CPUState*, u32 owner, u32 pc) {
    s_bad_entry_flag = 1;
    s_bad_owner = owner;
    s_bad_pc = pc;
    ++s_bad_count;
}

void overlay_loader_bad_entry_stats(int32_t* owner, int32_t* pc, uint64_t* count) {
    if (owner) *owner = (int32_t)s_bad_owner;
    if (pc) *pc = (int32_t)s_bad_pc;
    if (count) *count = s_bad_count;
}

int overlay_loader_set_native_exec(int on) { return s_native_exec = on ? 1 : 0; }
int overlay_loader_get_native_exec(void) { return s_native_exec; }

// Returns the number of entries, unchanged for an address already listed, or -1 when all 64 places
// are taken.
int overlay_loader_native_block_add(u32 address) {
    const u32 m = address & 0x1FFFFFFFu;
    for (int i = 0; i < s_block_count; ++i)
        if (s_block[i] == m) return s_block_count;
    if (s_block_count >= 64) return -1;
    s_block[s_block_count++] = m;
    return s_block_count;
}
void overlay_loader_native_block_clear(void) {
    s_block_count = 0;
    s_block_hits = 0;
}
// Returns the full count whatever the capacity, so a null buffer can be used to ask for the size.
int overlay_loader_native_block_list(u32* buffer, int capacity) {
    for (int i = 0; buffer && i < s_block_count && i < capacity; ++i) buffer[i] = s_block[i];
    return s_block_count;
}
uint64_t overlay_loader_native_block_hits(void) { return s_block_hits; }
int overlay_native_blocked(u32 address) { return native_blocked(address); }

void overlay_loader_native_nesting(int* depth, u32* inprogress) {
    if (depth) *depth = s_active_depth;
    if (inprogress) *inprogress = s_inprogress;
}
void overlay_loader_set_native_nesting(int depth, u32 inprogress) {
    // A depth outside 0 to 64 is ignored, while the in-progress address is always taken over.
    if (depth >= 0 && depth <= 64) s_active_depth = depth;
    s_inprogress = inprogress;
}
uint32_t overlay_loader_native_inprogress() { return s_inprogress; }
uint32_t overlay_loader_get_inprogress() { return s_inprogress; }
int overlay_loader_call_unit_depth() { return g_call_unit_depth; }

// Stores the physical address, so the probe matches the target in any segment, and resets the
// results. A pc of 0 turns the probe off.
void overlay_loader_cps_probe_set(u32 pc) { s_probe = {pc & 0x1FFFFFFFu, 0, 0, -2, -1, -1, -1, 0}; }
void overlay_loader_cps_probe_get(u32* pc, uint64_t* hits, u32* found, int* candidate, int* ranges, int* matched,
                                  int* outcome, int* in_range) {
    if (pc) *pc = s_probe.pc;
    if (hits) *hits = s_probe.hits;
    if (found) *found = s_probe.found;
    if (candidate) *candidate = s_probe.cand;
    if (ranges) *ranges = s_probe.ranges;
    if (matched) *matched = s_probe.matched;
    if (outcome) *outcome = s_probe.outcome;
    if (in_range) *in_range = s_probe.in_range;
}

// Reports the busiest entry since the last call and starts a new count. On a tie the lower slot
// wins. Returns 0 if nothing was counted or diagnostics are off.
int overlay_loader_take_hot_native(uint32_t* address, uint64_t* count) {
    if (!s_perf_diag) {
        if (address) *address = 0;
        if (count) *count = 0;
        return 0;
    }
    int best = 0;
    for (int i = 1; i < 256; ++i)
        if (s_hot[i].count > s_hot[best].count) best = i;
    if (address) *address = s_hot[best].address;
    if (count) *count = s_hot[best].count;
    const int any = s_hot[best].count != 0;
    // The addresses stay in their slots, so an entry that runs again continues from 0 in its
    // place.
    for (HotSlot& h : s_hot) h.count = 0;
    return any;
}

void overlay_loader_read_counters(OverlayDispatchCounters* out) {
    if (!out) return;
    *out = OverlayDispatchCounters{};
    // The structure is cleared first, so a field that no reader fills is 0. The registry fields
    // come last and would win over a reader that set the same one.
    read_dispatch_counters(out);
    read_loader_counters(out);
    read_irq_counters(out);
    out->gen_fast = s_reg.gen_fast;
    out->rehash = s_reg.rehash;
    out->rehash_miss = s_reg.rehash_miss;
    out->revalidations = s_reg.revalidations;
    out->invalidations = s_reg.invalidations;
    out->stale_blocked = s_reg.stale_blocked;
    out->selfmod = s_reg.selfmod;
    out->overflow = s_cand_overflow;
}
