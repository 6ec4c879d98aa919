// The mixed dispatch of modified RAM: targets the dispatcher's own tables
// cannot serve, and game-text targets whose code changed, run here as
// translated game code, an overlay module, a plug-in hook or interpreted code.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/interp/interp_run.h"
#include "runtime/services/interp_services.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/dispatch/dispatch_hooks.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/cpu/traps.h"
#include "trace/control.h"

extern "C" {
DirtyPcRecord g_dirty_ram_pc_table[DIRTY_PC_TABLE_SIZE];
}

namespace {

struct SpanFailure {
    u32 reason, pc, start, end, ra, unexpected_pc;
    u64 insns;
};
static_assert(sizeof(SpanFailure) == 32, "span failure records are 32 bytes");
SpanFailure s_span_failure;

bool s_recursion_tripped = false;


int recursion_limit() {
    if (g_dirty_recursion_limit < 0) {
        const char* v = std::getenv("PSX_RECURSION_LIMIT");
        long n = 256;
        if (v && v[0]) n = std::strtol(v, nullptr, 10);
        if (n <= 32) n = 32;
        if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;
        g_dirty_recursion_limit = (int)n;
    }
    return g_dirty_recursion_limit;
}

bool entry_poll_on() {
    static const bool on = [] {
        const char* v = std::getenv("PSX_DIRTY_ENTRY_POLL");
        return !(v && v[0] == '0');
    }();
    return on;
}

DirtyPcRecord* entry_record(u32 target, u32 p) {
    u32 slot = (target * 227761u) & (DIRTY_PC_TABLE_SIZE - 1);
    for (u32 i = 0; i < 128; ++i) {
        DirtyPcRecord& r = g_dirty_ram_pc_table[slot];
        if (r.address == p || r.address == 0) {
            r.address = p;
            ++r.entries;
            return &r;
        }
        slot = (slot + (i == 0 ? 1u : 2u)) & (DIRTY_PC_TABLE_SIZE - 1);
    }
    return nullptr;
}

void mark_dispatch_bits(u32 target, u32 p) {
    if (p >= 0x800000u) return;
    const u32 w = p >> 7, b = 1u << ((p >> 2) & 31u);
    g_dirty_ram_dispatch_pc_bitmap[w] |= b;
    const u32 seg = target >> 29;
    if (seg <= 3)
        g_dirty_ram_dispatch_seg_bitmap[0][w] |= b;
    else if (seg == 4)
        g_dirty_ram_dispatch_seg_bitmap[1][w] |= b;
    else if (seg == 5)
        g_dirty_ram_dispatch_seg_bitmap[2][w] |= b;
}

bool interrupt_pending_enabled(CPUState* ctx) {
    const u32 sr = ctx->cop0[PSX_COP0_SR];
    return (i_stat & i_mask) != 0 && !psx_get_in_exception() && (sr & 1u) && (sr & 0x400u);
}

void span_fail(u32 reason, u32 pc, u32 start, u32 end, u32 ra, u32 unexpected, u64 insns) {
    s_span_failure = {reason, pc, start, end, ra, unexpected, insns};
}

// Steps 6 (the word test of code loaded at run time) to 10 of the mixed
// dispatch for an admitted target; 0 when the target is refused (nothing was
// executed), 1 when it was run or handled. Out of line: the dispatch of a
// translated game function does not pay this path's frame.
[[gnu::noinline]] int interpret(CPUState* ctx, u32 target, u32 stop, u32 p, u32 m, bool outside, bool known_code) {
    if (!known_code) {
        if (!dirty_ram_word_looks_decodable(fetch_word(ctx, target))) return 0;
        dirty_ram_mark_executable_range(m, 4);
    }
    // 7. Entry bookkeeping.
    g_unsupported_seen = 0;
    DirtyPcRecord* rec = nullptr;
    if (outside) {
        if (p < 0x10000u || p >= g_overlay_region_floor || dirty_ram_is_dirty(target)) ++g_dirty_window_dispatches;
        if (g_psx_mod_function_entry_hooks && mods_port_function_entry(ctx, target)) return 1;
        rec = entry_record(target, p);
        mark_dispatch_bits(target, p);
        if (rec && target != g_dirty_interp_chain_target) {
            ++rec->fresh_entries;
            rec->overlay_crc = overlay_port_resident_crc_at(p, &rec->overlay_flag);
            rec->ra = ctx->gpr[31];
        }
    }
    // 8. Chain target.
    g_dirty_interp_chain_target = 0;

    // 9. Entry poll.
    if (entry_poll_on() && (interrupt_pending_enabled(ctx) || ((++s_interp_entry_poll) & 63u) == 0)) {
        ctx->pc = target;
        s_last_dirty_irq_pump_insns = g_dirty_ram_insns_run;
        psx_check_interrupts_at(ctx, target);
        if (ctx->pc != 0 && ((ctx->pc ^ target) & 0x1FFFFFFFu) != 0) {
            ++g_dirty_ram_blocks_run;
            g_dirty_interp_chain_target = ctx->pc;
            dirty_ram_ld_delay_flush(ctx);
            return 1;
        }
    }
    ctx->pc = 0;

    // 10. The interpretive run.
    u32 flags = 0;
    if (outside && psx_game_address_in_text(target)) flags |= INTERP_RUN_HANDOVER;
    if (outside && m >= 0x10000u) flags |= INTERP_RUN_FOLLOW;
    u64 n = 0;
    if (interp_run_block(ctx, target, stop, flags, &n) == INTERP_RUN_REFUSED) return 0;
    if (rec) rec->insns += n;
    return 1;
}

}  // namespace

extern "C" {

void dirty_ram_dispatch_exit_checks(CPUState* ctx, u32 target) {
    if (ctx->pc == 0) {
        ++g_pczero_count;
        g_pczero_addr = target;
        g_pczero_ra = ctx->gpr[31];
        g_pczero_in_exc = (u32)psx_get_in_exception();
        g_pczero_async_rfe = g_async_rfe_resume_pc;
        g_pczero_dirty_safe = g_dirty_safe_resume_pc;
    }
    if (g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns > 4095u) {
        ++g_dirty_pump_count;
        const u32 resume = ctx->pc;
        g_async_rfe_resume_pc = resume;
        ++g_async_rfe_set_count;
        dirty_ram_pump_at(ctx, resume, 6);
        if (ctx->pc == 0 && resume != 0) {
            ctx->pc = resume;
            ++g_async_rfe_fire_count;
        }
    }
}

int dirty_ram_dispatch(CPUState* ctx, u32 target, u32 stop) {
    // 1. Recursion guard.
    if (g_psx_dispatch_depth > recursion_limit() && !s_recursion_tripped) {
        s_recursion_tripped = true;
        g_psx_recursion_func = target;
        trace_fatal_halt(
            "dispatch recursion guard tripped \xE2\x80\x94 runaway self-call (see dispatch_depth + dirty_block cycle "
            "for the recursing PC)");
    }
    // 2. Function-entry trace and the fixed-site histories.
    dirty_ram_dispatch_note_entry(ctx, target);
    return dirty_ram_dispatch_entered(ctx, target, stop);
}

int dirty_ram_dispatch_entered(CPUState* ctx, u32 target, u32 stop) {
    // 3. Interpreter flags.
    const int saved_active = g_dirty_interp_active, saved_phase = g_exec_phase;
    const u32 saved_site = g_cosim_dirty_pump_site;
    g_dirty_interp_active = 1;
    g_exec_phase = 1;
    const u32 p = target & 0x1FFFFFFFu;
    const u32 m = p < 0x800000u ? (p & g_psx_ram_mask) : p;
    const bool outside = !(s_span_lo < s_span_hi && p >= s_span_lo && p < s_span_hi);  // dirty_ram_span_active
    auto refuse = [&]() {
        g_dirty_interp_active = saved_active;
        g_exec_phase = saved_phase;
        return 0;
    };

    if (target == PSX_EXCEPTION_RETURN_SENTINEL) {
        // 4. The exception-return sentinel is never run as code.
        ++g_sentinel_reach_dirty;
        if (!psx_get_in_exception()) {
            ++g_sentinel_reach_traps;
            g_sentinel_reach_async = ctx->gpr[31];
        }
        ctx->pc = 0;
        if (psx_get_in_exception()) {
            g_dirty_interp_active = saved_active;
            g_exec_phase = saved_phase;
            psx_exception_longjmp();
        }
        goto exit;
    }
    if (outside) {
        // 5. Native code first.
        // The row found by the test is the one the run would look up again.
        if (const PsxGameDispatchRow* row = psx_game_text_native_row(target)) {
            dirty_ram_run_native_row(ctx, target, row);
            goto exit;
        }
        if (psx_game_address_in_text(target))
            psx_segment_miss_note(target, psx_game_is_function_entry, ctx->gpr[31], ctx->gpr[29],
                                  psx_host_frame_number());
        if (overlay_port_dispatch(ctx, target)) goto exit;
    }
    {
        // 6. Admission to the interpreter (the refusal of a target outside
        // RAM's code areas here, the rest with the run). Code that no
        // translation set covers runs interpreted wherever it is loaded in
        // user RAM: beside the overlay region and the RAM below the text, that
        // is also a description's text outside the game set's window (a
        // program loaded at 0x80100000 with a description of its own).
        const bool in_text = !outside || psx_game_address_in_text(target);
        const bool dirty = dirty_ram_is_dirty(target) != 0;
        if (!dirty && !in_text && !(m < g_psx_ram_size && m >= 0x10000u)) return refuse();
        if (interpret(ctx, target, stop, p, m, outside, dirty || in_text) == 0) return refuse();
    }

exit:
    // 12. Exit: pc 0 latch, the pump after a long run, flags back.
    if (dirty_ram_dispatch_exit_due(ctx)) dirty_ram_dispatch_exit_checks(ctx, target);
    g_dirty_interp_active = saved_active;
    g_exec_phase = saved_phase;
    g_cosim_dirty_pump_site = saved_site;
    return 1;
}

int dirty_ram_run_span(CPUState* ctx, u32 start, u32 end, u64 budget) {
    if (!ctx || s_span_lo < s_span_hi || (start ^ end) > 0x1FFFFFFFu || (start & 3u) || (end & 3u) ||
        (start & 0x1FFFFFFFu) >= (end & 0x1FFFFFFFu)) {
        span_fail(6, start, start, end, 0, 0, 0);
        return 0;
    }
    s_span_lo = start & 0x1FFFFFFFu;
    s_span_hi = end & 0x1FFFFFFFu;
    const u64 insns0 = g_dirty_ram_insns_run;
    ctx->pc = start;
    u32 reason = 0, unexpected = 0;
    u32 pc = start;
    for (;;) {
        pc = ctx->pc;
        if (pc == end) break;
        if (pc == 0) {
            reason = 1;
            break;
        }
        if (g_psx_call_bail) {
            reason = 3;
            break;
        }
        const u32 pp = pc & 0x1FFFFFFFu;
        if (pp >= s_span_lo && pp < s_span_hi) {
            if (g_dirty_ram_insns_run - insns0 > budget) {
                reason = 4;
                break;
            }
            if (!dirty_ram_dispatch(ctx, pc, end)) {
                reason = 5;
                break;
            }
            continue;
        }
        // Outside the span: accepted only as a call made from inside it that returns into it.
        const u32 ra = ctx->gpr[31];
        const u32 site = ra - 8, sp = site & 0x1FFFFFFFu, rp = ra & 0x1FFFFFFFu;
        bool ok = sp >= s_span_lo && sp < s_span_hi && (ra == end || (rp >= s_span_lo && rp < s_span_hi));
        if (ok) {
            const u32 w = fetch_word(ctx, site);
            ok = (w >> 26) == 3 || ((w >> 26) == 0 && (w & 63u) == 9);
        }
        if (!ok) {
            reason = 2;
            break;
        }
        ctx->pc = 0;
        psx_dispatch_call(ctx, pc, ra);
        if (g_psx_call_bail) {
            reason = 3;
            break;
        }
        if (ctx->pc != 0 && ctx->pc != ra) {
            reason = 7;
            unexpected = ctx->pc;
            break;
        }
        ctx->pc = ra;
    }
    s_span_lo = s_span_hi = 0;
    dirty_ram_ld_delay_flush(ctx);
    if (reason != 0) {
        span_fail(reason, pc, start, end, ctx->gpr[31], unexpected, g_dirty_ram_insns_run - insns0);
        return 0;
    }
    return 1;
}

void dirty_ram_span_last_failure(void* out) {
    if (out) std::memcpy(out, &s_span_failure, sizeof s_span_failure);
}

}  // extern "C"

// The dispatcher's inline path reaches the two entries above through its table
// (dispatch_hooks.h), filled as the program starts whenever this file is linked.
[[maybe_unused]] static const bool s_dispatch_hooks_filled =
    (g_dispatch_hooks.dirty_entered = dirty_ram_dispatch_entered,
     g_dispatch_hooks.dirty_exit_checks = dirty_ram_dispatch_exit_checks, true);
