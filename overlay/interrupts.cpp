// Interrupt checks and cycle charging inside native overlay code: the gate in
// front of the core's interrupt delivery (deferral inside interpreter-made
// native calls, suppression, rate limit, cycle budget, CD-ROM holds) and the
// cycle charge, which follows the translated code's rule.
#include <cstdlib>

#include "overlay/overlay_internal.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

extern "C" {
// A count, not a flag: overlay_ci_at_wrapper raises it around a delivery and lowers it afterwards,
// so nested deliveries can overlap.
int g_idle_note_suppress = 0;
}

namespace ovl {

int s_post_pump = 0;

namespace {

constexpr u32 kCdromLine = 4;

int s_suppress = 0;
// With s_suppress set, 0 blocks every check and N lets each Nth one go on.
u32 s_rate = 0;
u32 s_calls = 0;
u64 s_suppressed_total = 0;
u32 s_budget = 0;
// ~0 means no check has been made yet, so the first one passes whatever the cycle count is. The
// gate and post_dispatch_pump share this stamp, so a check by either one restarts the wait for
// both.
u64 s_last_check = ~0ull;
u8 s_no_cdrom = 0, s_defer_cdrom = 0;
// Each gate call raises exactly one of these. post_dispatch_pump also adds to s_suppressed when
// the budget holds it back, without touching s_suppressed_total.
u64 s_unit = 0, s_suppressed = 0, s_none = 0, s_masked = 0, s_not_deliverable = 0, s_entered = 0;

bool suppressed() {
    ++s_suppressed_total;
    ++s_suppressed;
    return false;
}

// Steps 1-8 of the gate; true when delivery goes ahead (counted as entered).
bool gate(CPUState* ctx) {
    // Tested before the rate limit, so a deferred call does not use up a turn in s_calls.
    if (g_call_unit_depth > 0) {
        ++s_unit;
        return false;
    }
    if (s_shadow_running) return suppressed();
    if (s_suppress) {
        if (s_rate == 0) return suppressed();
        ++s_calls;
        // With a rate of 4, calls 1 to 3 are suppressed and call 4 goes on to the remaining tests.
        if (s_calls % s_rate != 0) return suppressed();
    }
    // Holds back the CD-ROM line when it is the sole enabled request: a masked value of 4 is
    // suppressed, 5 goes on.
    if (s_no_cdrom && (i_stat & i_mask) == kCdromLine) return suppressed();
    if (s_budget != 0) {
        const u64 now = psx_get_cycle_count();
        if (s_last_check != ~0ull && now - s_last_check < s_budget) return suppressed();
        // Stamped before the pending tests, so a check that finds nothing to deliver still starts
        // a new wait. With a budget of 1000 and a last check at 5000, cycle 5600 is suppressed and
        // 6000 passes.
        s_last_check = now;
    }
    if ((i_stat & i_mask) == 0) {
        ++s_none;
        return false;
    }
    // Bit 0 of SR is the current interrupt enable and bit 10 unmasks the hardware interrupt line;
    // both must be set.
    if ((ctx->cop0[PSX_COP0_SR] & 0x401u) != 0x401u) {
        ++s_masked;
        return false;
    }
    if (psx_interrupt_delivery_needed(ctx) == 0) {
        ++s_not_deliverable;
        return false;
    }
    ++s_entered;
    return true;
}

template <typename Deliver>
void deliver(Deliver&& run) {
    if (s_defer_cdrom && (i_stat & kCdromLine)) {
        // Hides the CD-ROM request while the other lines are delivered. It is then put back with
        // an OR, which keeps requests raised in the meantime.
        i_stat &= ~kCdromLine;
        run();
        i_stat |= kCdromLine;
    } else {
        run();
    }
}

}  // namespace

// Applies the budget but none of the gate's other tests.
void post_dispatch_pump(CPUState* ctx) {
    if (s_budget != 0) {
        const u64 now = psx_get_cycle_count();
        if (s_last_check != ~0ull && now - s_last_check < s_budget) {
            ++s_suppressed;
            return;
        }
        s_last_check = now;
    }
    if (ctx->pc != 0) psx_check_interrupts_at(ctx, ctx->pc);
    else psx_check_interrupts(ctx);
}

void irq_env_init() {
    const char* v = nullptr;
    if (env_set("PSX_OVERLAY_IRQ_SUPPRESS")) {
        overlay_loader_set_irq_suppress(1, 0);
        loader_log("PSX_OVERLAY_IRQ_SUPPRESS set: native overlay IRQ checks suppressed from boot");
    } else if ((v = std::getenv("PSX_OVERLAY_IRQ_RATELIMIT")) && v[0]) {
        u32 rate = (u32)std::strtoul(v, nullptr, 0);
        // Text that is not a number also parses as 0, and a rate of 0 would suppress everything.
        if (rate == 0) rate = 1;
        overlay_loader_set_irq_suppress(1, rate);
        loader_log("PSX_OVERLAY_IRQ_RATELIMIT set: native overlay IRQ checks every %u call(s)", rate);
    }
    if ((v = std::getenv("PSX_OVERLAY_IRQ_BUDGET")) && v[0]) {
        s_budget = (u32)std::strtoul(v, nullptr, 0);
        s_last_check = ~0ull;
        loader_log("PSX_OVERLAY_IRQ_BUDGET set: native overlay IRQ checks every %u guest cycle(s)", s_budget);
    }
    if (env_set("PSX_OVERLAY_IRQ_NO_CDROM")) {
        s_no_cdrom = 1;
        loader_log("PSX_OVERLAY_IRQ_NO_CDROM set: native overlay CDROM-only IRQ checks suppressed");
    }
    if (env_set("PSX_OVERLAY_IRQ_DEFER_CDROM")) {
        s_defer_cdrom = 1;
        loader_log("PSX_OVERLAY_IRQ_DEFER_CDROM set: native overlay CDROM IRQ delivery deferred");
    }
    if (env_set("PSX_OVERLAY_IRQ_POST_PUMP")) {
        s_post_pump = 1;
        s_last_check = ~0ull;
        loader_log("PSX_OVERLAY_IRQ_POST_PUMP set: native overlay dispatch-return IRQ pump enabled");
    }
}

void read_irq_counters(OverlayDispatchCounters* out) {
    out->ci_unit_deferred = s_unit;
    out->ci_suppressed = s_suppressed;
    out->ci_none = s_none;
    out->ci_masked = s_masked;
    out->ci_not_deliverable = s_not_deliverable;
    out->ci_entered = s_entered;
}

}  // namespace ovl

using namespace ovl;

void overlay_ci_wrapper(CPUState* ctx) {
    if (!gate(ctx)) return;
    deliver([&] { psx_check_interrupts(ctx); });
}

void overlay_ci_at_wrapper(CPUState* ctx, u32 next_pc) {
    if (!gate(ctx)) return;
    // A next pc counts as inside when it is the return address in r31 or lies in a range of the
    // innermost active candidate.
    bool inside = next_pc == ctx->gpr[31];
    if (!inside && s_active_depth > 0 && s_active_depth <= 64) {
        const Candidate& c = s_cands[s_active_stack[s_active_depth - 1]];
        const u32 p = next_pc & 0x1FFFFFFFu;
        // The ranges are compared as physical addresses, so the segment needs its own test:
        // 0x80101234 and 0xA0101234 both reduce to 0x00101234.
        if ((next_pc & 0xE0000000u) == c.segment)
            for (int r = 0; r < c.range_count && !inside; ++r)
                if (p >= c.range_start[r] && p - c.range_start[r] < c.range_len[r]) inside = true;
    }
    if (inside) ++g_idle_note_suppress;
    deliver([&] { psx_check_interrupts_at(ctx, next_pc); });
    if (inside) --g_idle_note_suppress;
}

// Cycles are charged whatever the gate decides; suppression holds back interrupt checks alone.
void overlay_cpu_charge(u32 cycles) { psx_cpu_charge(cycles); }

namespace ovl {
void gate_counters_get(u32* calls, u64* suppressed) {
    *calls = s_calls;
    *suppressed = s_suppressed_total;
}
// Restoring s_calls keeps the phase of the rate limit: at rate 4 with a count of 2, the second
// call from here passes.
void gate_counters_set(u32 calls, u64 suppressed) {
    s_calls = calls;
    s_suppressed_total = suppressed;
}
}  // namespace ovl

// Restarts the call count, so the first check to pass is the rate-th one after this call. The
// per-outcome counters keep their values.
int overlay_loader_set_irq_suppress(int flag, u32 rate) {
    s_suppress = flag ? 1 : 0;
    s_rate = rate;
    s_calls = 0;
    s_suppressed_total = 0;
    return s_suppress;
}

void overlay_loader_get_irq_suppress(int* flag, u32* rate, uint64_t* suppressed_count) {
    if (flag) *flag = s_suppress;
    if (rate) *rate = s_rate;
    if (suppressed_count) *suppressed_count = s_suppressed_total;
}

void overlay_loader_get_ci_skip_diag(uint64_t* unit, uint64_t* suppressed_count, uint64_t* none, uint64_t* sr,
                                     uint64_t* delivered, uint64_t* entered) {
    if (unit) *unit = s_unit;
    if (suppressed_count) *suppressed_count = s_suppressed;
    if (none) *none = s_none;
    if (sr) *sr = s_masked;
    // This output receives the calls for which psx_interrupt_delivery_needed returned 0.
    if (delivered) *delivered = s_not_deliverable;
    if (entered) *entered = s_entered;
}
