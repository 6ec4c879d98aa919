// Interpreter state shared with the exception entry and the diagnostics, the
// interrupt pumps of interpreted code, and the contract under which
// interpreted code calls native code and gets control back.
#include <cstring>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/interp_services.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/time_services.h"

extern "C" {

// Carries guest calls out of interpreted code and decides whether the caller may go on at its
// return address. interp_call_out runs the delay slot, offers the target to translated code and
// the overlay port, then either leaves a dirty-RAM target to the run loop or uses the dispatcher.
// A callee that came back is tested against the expected ra and sp, and interrupts are pumped
// before the caller resumes. The result is 0 to go on at *next, and 1 when control left, with
// ctx->pc holding the way on. The pump mark, the bail flag and the call ring are shared with the
// run loop and diagnostics.
int g_dirty_interp_active = 0;
int g_exec_phase = 0;
u32 g_dirty_safe_resume_pc = 0;
u32 g_cosim_dirty_pump_site = 0;
int g_mixed_depth = 0;
int g_precise_mode = 0;
u32 g_dirty_interp_chain_target = 0;
int g_interp_call_local = 0;

u64 g_dirty_window_dispatches = 0, g_dirty_ram_blocks_run = 0, g_dirty_ram_native_handoffs = 0,
    g_dirty_ram_guard_yields = 0, g_dirty_ram_unsupported_midblock = 0, g_sentinel_reach_dirty = 0,
    g_async_rfe_fire_count = 0, g_pczero_count = 0, g_dirty_pump_count = 0, g_dirty_pump_max_gap_insns = 0;
u32 g_async_rfe_resume_pc = 0, g_sentinel_reach_async = 0;
u64 g_async_rfe_set_count = 0;
u32 g_pczero_addr = 0, g_pczero_ra = 0, g_pczero_in_exc = 0, g_pczero_async_rfe = 0, g_pczero_dirty_safe = 0;
// Value of g_dirty_ram_insns_run at the last pump. The run loop pumps at a transfer once the
// difference exceeds 4095, so every pump must move this mark.
u64 s_last_dirty_irq_pump_insns = 0;
u32 s_interp_entry_poll = 0;
DirtyUnsupportedLatch g_dirty_unsupported_latch;
// A cur_frame of 0xFFFFFFFF means no frame has been counted yet, so the first note writes no
// record.
PsxSiteHistory g_site_dd954 = {{}, 0, 0, 0xFFFFFFFFu, 0}, g_site_dd264 = {{}, 0, 0, 0xFFFFFFFFu, 0},
            g_site_interp = {{}, 0, 0, 0xFFFFFFFFu, 0};

// An empty range, lo not below hi, disarms the watch.
u32 g_callret_lo = 0, g_callret_hi = 0;
u32 s_span_lo = 0, s_span_hi = 0;
u64 g_callret_seq = 0;

}  // extern "C"

namespace {

// Call/return watch records (96 bytes).
using CallRetRecord = PsxCallRetRecord;
static_assert(sizeof(CallRetRecord) == 96, "call/return records are 96 bytes");
CallRetRecord g_callret_ring[64];

void note_pump() {
    const u64 gap = g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns;
    if (gap > g_dirty_pump_max_gap_insns) g_dirty_pump_max_gap_insns = gap;
    s_last_dirty_irq_pump_insns = g_dirty_ram_insns_run;
}

}  // namespace

extern "C" {

// Counts hits per host frame. A frame's count enters the 32-entry ring only when a hit arrives in
// a different frame, so the current frame's count is still only in cur_count and max_per_frame
// does not include it.
void site_history_note(PsxSiteHistory* h) {
    const u32 frame = psx_host_frame_number();
    if (h->cur_frame == frame) {
        ++h->cur_count;
        return;
    }
    if (h->cur_frame != 0xFFFFFFFFu) {
        PsxSiteHistoryRecord& r = h->ring[h->written % 32];
        r = {h->cur_frame, h->cur_count, psx_cycle_count};
        ++h->written;
        if (h->cur_count > h->max_per_frame) h->max_per_frame = h->cur_count;
    }
    h->cur_frame = frame;
    h->cur_count = 1;
}

int dirty_ram_span_active(u32 phys) { return s_span_lo < s_span_hi && phys >= s_span_lo && phys < s_span_hi; }

void dirty_ram_span_get(u32* lo, u32* hi) {
    if (lo) *lo = s_span_lo;
    if (hi) *hi = s_span_hi;
}

void dirty_ram_span_set(u32 lo, u32 hi) {
    s_span_lo = lo;
    s_span_hi = hi;
}

int dirty_ram_interp_is_active(void) { return g_dirty_interp_active; }
u32 psx_exec_phase(void) { return (u32)g_exec_phase; }

// Restarts the pump gap at zero, so that neither the recorded maximum nor the 4096-instruction
// test measures across the restore.
void dirty_ram_irq_ambient_resync_after_restore(void) {
    s_last_dirty_irq_pump_insns = g_dirty_ram_insns_run;
    s_interp_entry_poll = 0;
}

void dirty_ram_pump_at(CPUState* ctx, u32 resume_pc, u32 site) {
    note_pump();
    // The previous values are put back afterwards, so a pump nested inside another leaves the
    // outer one's resume address intact.
    const u32 old_pc = g_dirty_safe_resume_pc, old_site = g_cosim_dirty_pump_site;
    g_dirty_safe_resume_pc = resume_pc;
    g_cosim_dirty_pump_site = site;
    // A delayed load must reach its register before an interrupt can run other code that reads or
    // saves the registers.
    if (s_ld_pend_armed) dirty_ram_ld_delay_flush(ctx);
    psx_check_interrupts(ctx);
    g_dirty_safe_resume_pc = old_pc;
    g_cosim_dirty_pump_site = old_site;
}

// Returns 0 with ctx->pc equal to r when execution may go on there, and 1 when a bail or a
// different pc takes control away. The check is skipped if interrupts were already checked at this
// cycle, but the pump mark moves either way.
int dirty_ram_pump_boundary(CPUState* ctx, u32 r, u32 site) {
    note_pump();
    if (!psx_interrupts_checked_at_current_cycle(r)) {
        const u32 old_pc = g_dirty_safe_resume_pc, old_site = g_cosim_dirty_pump_site;
        g_dirty_safe_resume_pc = r;
        g_cosim_dirty_pump_site = site;
        psx_check_interrupts(ctx);
        g_dirty_safe_resume_pc = old_pc;
        g_cosim_dirty_pump_site = old_site;
    }
    if (g_psx_call_bail) return 1;
    // A pc of 0 after the check names no other destination, so execution resumes at r.
    if (ctx->pc == 0 && r != 0) {
        ctx->pc = r;
        ++g_async_rfe_fire_count;
    }
    // Only the low 29 bits count: 0x80012340 and 0xA0012340 are the same place and do not end the
    // run.
    if (ctx->pc != 0 && ((ctx->pc ^ r) & 0x1FFFFFFFu) != 0) return 1;
    ctx->pc = r;
    return 0;
}

int dirty_ram_finish_call_return(CPUState* ctx, u32 ret, u32* next) {
    const u32 found = ctx->pc;
    ctx->pc = ret;
    const int rc = dirty_ram_pump_boundary(ctx, ret, 5);
    if (rc) return 1;
    // On success pc gets back its value from before the pump, which is 0 when called from
    // interp_call_out; the return address travels in *next.
    ctx->pc = found;
    if (next) *next = ret;
    return 0;
}

int is_local_dirty_target(u32 addr) {
    u32 p = addr & 0x1FFFFFFFu;
    // RAM mirrors fold onto the installed RAM before the test that excludes the first 64 KB.
    if (p < 0x800000u) p &= g_psx_ram_mask;
    return p >= 0x10000u && dirty_ram_is_dirty(addr);
}

// Decides whether a callee really returned to this call site. During a bail, each caller asks
// whether pc and sp are its own; the one that matches clears the bail and goes on, the others keep
// unwinding. Without a bail, a wrong ra or sp starts one, with pc set to the callee's ra.
int psx_call_contract(CPUState* ctx, u32 expected_ra, u32 expected_sp) {
    if (g_psx_call_bail) {
        if (ctx->pc == expected_ra && ctx->gpr[29] == expected_sp) {
            ++g_psx_bail_resolved;
            g_psx_call_bail = 0;
            ctx->pc = 0;
            return 0;
        }
        return 1;
    }
    if (ctx->gpr[29] == expected_sp && ctx->gpr[31] == expected_ra) return 0;
    g_psx_call_bail = 1;
    ++g_psx_bail_first;
    psx_bail_record(expected_ra, expected_sp, ctx->gpr[31], ctx->gpr[29]);
    ctx->pc = ctx->gpr[31];
    return 1;
}

int dispatch_nonlocal_call(CPUState* ctx, u32 target, u32 ret, u32* next) {
    ctx->pc = 0;
    const int phase = g_exec_phase;
    g_exec_phase = 3;
    psx_dispatch_call(ctx, target, ret);
    g_exec_phase = phase;
    if (g_psx_call_bail) return 1;
    // A callee that returned normally leaves pc at 0; anything else is where control went.
    if (ctx->pc != 0) return 1;
    ctx->pc = ret;
    if (!psx_interrupts_checked_at_current_cycle(ret)) {
        dirty_ram_pump_at(ctx, ret, 5);
        if (g_psx_call_bail) return 1;
        if (ctx->pc != 0 && ((ctx->pc ^ ret) & 0x1FFFFFFFu) != 0) return 1;
    }
    ctx->pc = 0;
    if (next) *next = ret;
    return 0;
}

int interp_call_out(CPUState* ctx, u32 pc, u32 target, u32 link, int is_jalr, u32* next) {
    g_interp_call_local = 0;
    psx_note_jump_target(target);
    const u32 slot = (is_jalr && callret_armed()) ? callret_begin(ctx, pc, target) : 0xFFFFFFFFu;
    exec_delay_slot(ctx, pc + 4);
    // Read after the delay slot, because the slot may itself adjust sp, and the callee must
    // restore the adjusted value.
    const u32 expected_sp = ctx->gpr[29];
    // In these modes the call is not nested: the caller receives the target in pc and continues
    // from there.
    if (dirty_ram_span_active(pc & 0x1FFFFFFFu) || g_ls_replay_active || g_precise_mode) {
        ctx->pc = target;
        callret_end(slot, ctx, 1);
        return 1;
    }
    ctx->pc = 0;
    int base = 0;
    const u64 entries = g_interp_compiled_entries;
    g_psx_zero_jump = 0;  // whether the callee jumps to address 0, below
    int ran = interp_enter_compiled(ctx, target);
    if (!ran) {
        ctx->pc = 0;
        ran = overlay_port_call_native(ctx, target);
        // Shifts the record codes for the overlay port: a normal return is 5 from translated code
        // and 10 from the port. A pump that diverts the return adds 256, giving 261 or 266.
        base = 5;
    }
    if (!ran) {
        const bool local = is_local_dirty_target(target);
        // A JAL target must also start with a plausible instruction word; a JALR target is
        // accepted on its dirty status alone.
        if (local && (is_jalr || dirty_ram_word_looks_decodable(fetch_word(ctx, target)))) {
            ctx->pc = target;
            // Set only if no translated entry was attempted and no native-call port is installed,
            // which lets the block loop go on without checking its blocks again.
            g_interp_call_local = g_interp_compiled_entries == entries && !g_overlay_port.call_native;
            callret_end(slot, ctx, 14);
            return 1;
        }
        const int rc = dispatch_nonlocal_call(ctx, target, link, next);
        callret_end(slot, ctx, rc ? (g_psx_call_bail ? 11u : 12u) : 13u);
        return rc;
    }
    if (g_psx_call_bail) {
        callret_end(slot, ctx, (u32)(2 + base));
        return 1;
    }
    if (ctx->pc != 0) {
        callret_end(slot, ctx, (u32)(3 + base));
        return 1;
    }
    // A callee that jumped to address 0 did not return.
    if (g_psx_zero_jump) psx_zero_jump_stop(ctx);
    if (psx_call_contract(ctx, link, expected_sp)) {
        callret_end(slot, ctx, (u32)(4 + base));
        return 1;
    }
    const int rc = dirty_ram_finish_call_return(ctx, link, next);
    callret_end(slot, ctx, (u32)(5 + base) + 256u * (u32)rc);
    return rc;
}

// Predicts the local outcome of interp_call_out without running anything. The two must change
// together, or the block path would skip a hand-over that the full call makes.
int interp_call_goes_on_here(CPUState* ctx, u32 pc, u32 target) {
    // interp_call_out's tests in its order, for a JAL (no call/return record).
    if (dirty_ram_span_active(pc & 0x1FFFFFFFu) || g_ls_replay_active || g_precise_mode) return 0;
    if (!interp_enter_compiled_runs_nothing(target) || g_overlay_port.call_native) return 0;
    return is_local_dirty_target(target) && dirty_ram_word_looks_decodable(fetch_word(ctx, target));
}

// A plausibility test on a single word, not proof of code: 0x00000000 passes as SLL, while
// 0xFFFFFFFF is refused.
int dirty_ram_word_looks_decodable(u32 w) {
    if (w == 0xFFFFFFFFu || w == 0xFFFFFFFDu) return 0;
    const u32 op = w >> 26;
    switch (op) {
    case 0x00: {
        switch (w & 63u) {
        case 0x00: case 0x02: case 0x03: case 0x04: case 0x06: case 0x07: case 0x08: case 0x09:
        case 0x0C: case 0x0D: case 0x10: case 0x11: case 0x12: case 0x13: case 0x18: case 0x19:
        case 0x1A: case 0x1B: case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25:
        case 0x26: case 0x27: case 0x2A: case 0x2B:
            return 1;
        default:
            return 0;
        }
    }
    case 0x01: {
        const u32 rt = (w >> 16) & 31u;
        return rt == 0 || rt == 1 || rt == 16 || rt == 17;
    }
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0A:
    case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F: case 0x10: case 0x12: case 0x20: case 0x21:
    case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x28: case 0x29: case 0x2A: case 0x2B:
    case 0x2E: case 0x30: case 0x32: case 0x38: case 0x3A:
        return 1;
    default:
        return 0;
    }
}

const PsxCallRetRecord* callret_ring(void) { return g_callret_ring; }
int callret_armed(void) { return g_callret_lo < g_callret_hi; }

u32 callret_begin(CPUState* ctx, u32 site_pc, u32 target) {
    if (!callret_armed() || site_pc < g_callret_lo || site_pc >= g_callret_hi) return 0xFFFFFFFFu;
    const u32 slot = (u32)(g_callret_seq++ % 64);
    CallRetRecord& r = g_callret_ring[slot];
    std::memset(&r, 0, sizeof r);
    r.cycle = psx_get_cycle_count();
    r.frame = psx_host_frame_number();
    r.site_pc = site_pc;
    r.target = target;
    r.sp_before = ctx->gpr[29];
    r.ra_before = ctx->gpr[31];
    r.s0_before = ctx->gpr[16];
    r.s3_before = ctx->gpr[19];
    // Holds the starting count until callret_end replaces it with the difference: 1000 here and
    // 1007 there leave 7. Unsigned subtraction stays right across a 32-bit wrap.
    r.d_static_hits = (u32)g_dispatch_static_hits;
    r.d_blocks_run = (u32)g_dirty_ram_blocks_run;
    r.func_addr = g_debug_current_func_addr;
    return slot;
}

void callret_end(u32 slot, CPUState* ctx, u32 code) {
    // Calls outside the watched range carry the 0xFFFFFFFF slot, so callers can end every call
    // without testing it first.
    if (slot == 0xFFFFFFFFu || slot >= 64) return;
    CallRetRecord& r = g_callret_ring[slot];
    r.code = code;
    r.pc_after = ctx->pc;
    r.ra_after = ctx->gpr[31];
    r.sp_after = ctx->gpr[29];
    r.s0_after = ctx->gpr[16];
    r.s3_after = ctx->gpr[19];
    r.v0_after = ctx->gpr[2];
    r.bail = (u32)g_psx_call_bail;
    r.in_exception = (u32)psx_get_in_exception();
    r.d_static_hits = (u32)g_dispatch_static_hits - r.d_static_hits;
    r.d_blocks_run = (u32)g_dirty_ram_blocks_run - r.d_blocks_run;
}

}  // extern "C"
