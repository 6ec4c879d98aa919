// Precise slices: when the next device event (or a deliverable interrupt)
// falls within a translated block, the block is interpreted with an interrupt
// check after every instruction, and the slice hands the PC back to the
// dispatcher.
#include "runtime/dispatch/precise_slice.h"

#include <cstdlib>

#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/services/interp_services.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/interrupts.h"
#include "runtime/dispatch/mixed_dispatch.h"

extern "C" {
// Interprets guest code from the start of a translated block, one instruction at a time, until it
// reaches a place the dispatcher can take over. psx_slice_block_impl first decides whether a slice
// is needed, then loops over fetch, execute and interrupt test, with at most one interrupt taken
// per slice. The guest PC travels in a local variable and goes back through ctx->pc at the end.
// The counters and g_slice_diag only record what happened and steer nothing here.
int g_psx_precise_slice = 0;
u64 g_slice_fired = 0;
u64 g_slice_irq_taken = 0;
u32 g_slice_last_committed = 0, g_slice_last_istat = 0, g_slice_last_imask = 0, g_slice_last_sr = 0;
u32 g_slice_entry_deliverable = 0;
PreciseSliceDiag g_slice_diag;
}

namespace {

bool always_slice() {
    static const bool on = [] {
        const char* v = std::getenv("PSX_PRECISE_ALWAYS");
        return v && v[0] == '1';
    }();
    return on;
}

// Extra distance added to the block length, read once. Unset, non-numeric or negative text gives
// 0.
u32 slice_margin() {
    static const u32 margin = [] {
        const char* v = std::getenv("PSX_PRECISE_MARGIN");
        if (!v || !v[0]) return 0u;
        long n = std::strtol(v, nullptr, 10);
        return n > 0 ? (u32)n : 0u;
    }();
    return margin;
}

// Hardware requests need SR bit 10, software ones their own bits 8-9 set in both CAUSE and SR, and
// both need SR bit 0. With i_stat & i_mask non-zero, SR 0x401 delivers and SR 0x001 does not.
bool deliverable(CPUState* ctx) {
    const u32 sr = ctx->cop0[PSX_COP0_SR], cause = ctx->cop0[PSX_COP0_CAUSE];
    const u32 hw = i_stat & i_mask;
    const u32 sw = cause & sr & 0x300u;
    if (hw == 0 && sw == 0) return false;
    if (!(sr & 1u) || psx_get_in_exception()) return false;
    return (sr & 0x400u) != 0 || sw != 0;
}

// Takes the interrupt with resume point pc; returns where execution goes on.
u32 take_interrupt(CPUState* ctx, u32 pc) {
    g_slice_diag.irq_istat_imask = i_stat & i_mask;
    g_slice_diag.irq_sr = ctx->cop0[PSX_COP0_SR];
    g_slice_diag.irq_resume_pc = pc;
    ctx->pc = pc;
    g_async_rfe_resume_pc = pc;
    ++g_async_rfe_set_count;
    dirty_ram_pump_at(ctx, pc, 7);
    // A pc of 0 after the pump names no place to go on, so the interrupted pc is put back.
    if (ctx->pc == 0) {
        ctx->pc = pc;
        ++g_async_rfe_fire_count;
    }
    ++g_slice_irq_taken;
    return ctx->pc;
}

bool leaves_translated_text(u32 pc) {
    return !psx_game_address_in_text(pc) || dirty_ram_is_dirty(pc) || psx_game_is_function_entry(pc);
}

}  // namespace

extern "C" {

const char* psx_precise_slice_init_from_env(void) {
    const char* v = std::getenv("PSX_PRECISE_SLICE");
    g_psx_precise_slice = (v && v[0] == '1') ? 1 : 0;
    return v;
}

// Returns 0 with ctx untouched when the caller should run the block itself, 1 when the slice ran
// and ctx->pc holds the way on. force skips only the distance test.
int psx_slice_block_impl(CPUState* ctx, u32 block_pc, u32 n, int force) {
    if (!g_psx_precise_slice || g_precise_mode || psx_get_in_exception()) return 0;
    const u32 to_event = cycles_to_next_event();
    const bool irq = deliverable(ctx);
    if (!always_slice() && !irq) {
        const u32 margin = slice_margin();
        // The sum saturates instead of wrapping. With n 20 and margin 0, an event 21 cycles away
        // declines the slice and one 20 away runs it.
        const u32 limit = n + margin < n ? 0xFFFFFFFFu : n + margin;
        if (!force && limit < to_event) return 0;
    }
    ++g_slice_fired;
    ctx->pc = block_pc;
    const int saved_mode = g_precise_mode, saved_active = g_dirty_interp_active, saved_phase = g_exec_phase;
    g_precise_mode = 1;
    g_dirty_interp_active = 1;
    g_exec_phase = 1;
    g_slice_diag.irq_at_entry = irq;
    g_slice_diag.block = block_pc;
    g_slice_diag.first_pc = block_pc;
    g_slice_diag.first_word = fetch_word(ctx, block_pc);

    // Reasons: 1 left for the dispatcher, 2 unsupported instruction, 3 call bail, 4 iteration cap
    // reached.
    u32 pc = block_pc, reason = 4, iteration = 0;
    bool taken = false;
    g_unsupported_seen = 0;
    for (; iteration < 200000u; ++iteration) {
        // Matters on the first pass, before anything has executed; later passes were already
        // tested at the bottom of the loop.
        if (!taken && deliverable(ctx)) {
            pc = take_interrupt(ctx, pc);
            taken = true;
            if (leaves_translated_text(pc)) {
                reason = 1;
                break;
            }
        }
        u32 next;
        ctx->pc = 0;
        const u32 word = fetch_word(ctx, pc);
        const int left = exec_one_fetched(ctx, pc, word, &next);
        ++g_dirty_ram_insns_run;
        if (g_unsupported_seen) {
            // Translated code raises the reserved-instruction exception here.
            interp_raise_reserved_instruction(ctx, g_unsupported_pc);
            pc = ctx->pc;
            reason = 2;
            break;
        }
        const u32 new_pc = left ? ctx->pc : next;
        pc = new_pc;
        if (!taken && deliverable(ctx)) {
            pc = take_interrupt(ctx, pc);
            taken = true;
        }
        if (g_psx_call_bail) {
            reason = 3;
            break;
        }
        // Straight-line code is not tested until an interrupt was taken, so a slice may run on
        // past the block's end.
        if ((left || taken) && leaves_translated_text(pc)) {
            reason = 1;
            break;
        }
    }
    dirty_ram_ld_delay_flush(ctx);
    ctx->pc = pc;
    g_slice_diag.exit_pc = pc;
    g_slice_diag.exit_reason = reason;
    g_slice_diag.exit_iteration = iteration;
    g_slice_diag.exit_wanted = reason != 4;
    g_slice_diag.exit_dispatchable = (u32)psx_is_dispatchable(pc);
    g_slice_diag.exit_dirty = (u32)dirty_ram_is_dirty(pc);
    g_slice_diag.exit_in_text = (u32)psx_game_address_in_text(pc);
    g_slice_last_committed = iteration;
    g_slice_last_istat = i_stat;
    g_slice_last_imask = i_mask;
    g_slice_last_sr = ctx->cop0[PSX_COP0_SR];
    g_slice_entry_deliverable = irq ? 1u : 0u;
    g_precise_mode = saved_mode;
    g_dirty_interp_active = saved_active;
    g_exec_phase = saved_phase;
    return 1;
}

}  // extern "C"
