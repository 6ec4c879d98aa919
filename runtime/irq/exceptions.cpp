// Interrupt checks and delivery. Translated code polls at every block end; a
// pending interrupt that the guest allows becomes a real guest exception
// (Cause, EPC, SR as the R3000 sets them) whose handler runs as a nested
// dispatch under an escape point on the polling code's host stack. The ways a
// handler ends (return from exception, a restored saved context, a thread
// switch, reaching the return sentinel) land on that point; the interrupted
// registers are then put back and the polling code continues.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fiber.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/dma.h"
#include "runtime/services/guest_services.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts_internal.h"
#include "runtime/irq/irq_context.h"
#include "runtime/memory/memory.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/irq/threads.h"
#include "runtime/cpu/traps.h"
#include "trace/control.h"
#include "trace/core_host_view.h"
#include "runtime/services/interp_services.h"

extern "C" {
u32 s_compiled_interrupt_resume_pc = 0;
u32 s_last_interrupt_check_pc = 0;
u64 s_last_interrupt_check_cycle = ~0ull;
u64 g_exc_setjmp_epoch = 0;
int g_rfe_escape_pending = 0;
u8 g_psx_irq_after_gte = 0;
PsxIrqQuickPoll g_psx_irq_quick = {};

PsxIrqCtxRecord g_irqctx_ring[PSX_IRQCTX_SIZE];
u64 g_irqctx_seq = 0;
extern u64 g_irq_deliver_count __attribute__((alias("g_irqctx_seq")));
u64 g_vblank_deliver_count = 0;
u64 g_cdrom_deliver_count = 0;
u64 g_nestgate_depth = 0, g_nestgate_rfepend = 0, g_nestgate_escreason = 0, g_nestgate_iec = 0;
u64 g_exc_src_deliveries[PSX_EXC_SOURCES];
u64 g_exc_src_cycles[PSX_EXC_SOURCES];
u64 g_exc_exits_total = 0, g_exc_cycles_total = 0;
u8 g_irqctx_armed = 0;
}

namespace {

// The two flags the inline poll reads live in its state (interrupts.h).
u8& in_exception = g_psx_irq_quick.f.in_exception;
int exception_nest_depth = 0;
u64 post_exception_cooldown_until = 0;
u64 total_checks = 0;
u32 dispatch_count = 0;
jmp_buf exception_jmpbuf;
PlatformFiber* g_exception_owner_fiber = nullptr;
int g_pending_exception_longjmp = 0;
int g_exc_escape_reason = 0;
u32 g_exception_real_epc = 0;
u8& s_defer_switch_pending = g_psx_irq_quick.f.defer_switch_pending;
u32 s_defer_switch_from = 0, s_defer_switch_target = 0;
u32 s_snapshot_host_call_depth = 0;
u8 s_poll_after_gte = 0;  // the running check is the one right after a GTE command
PsxIrqStats s_stats = {};
// The delivery decisions of decide_and_deliver (psx_interrupt_delivery_diag).
struct {
    u64 need_defer, need_delivery, skip_none, skip_sr, skip_cooldown, skip_nested;
} s_decisions = {};
PsxIrqContextRecord s_irqctx[PSX_IRQ_CONTEXT_RING];
u64 s_irqctx_seq = 0;

enum : u32 { kSrIec = 1u, kSrIm2 = 0x400u, kSrBev = 1u << 22 };

// --- Settings (read once) ---------------------------------------------------------

// Decimal value of an environment variable; an unparsable value is reported
// and the default kept.
long env_decimal(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !v[0]) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (end == v || *end != '\0') {
        std::fprintf(stderr, "quillomar runtime: ignoring %s=\"%s\" (not a decimal number)\n", name, v);
        return fallback;
    }
    return n;
}

int clear_resume_latch() {
    static const int v = env_decimal("PSX_EXC_CLEAR_RESUME_LATCH", 1) != 0;
    return v;
}

int same_thread_restore_mode() {
    static const int v = [] {
        const int def = core_host_selfcheck_enabled() ? 3 : 1;
        long m = env_decimal("PSX_SAME_THREAD_RESTORE", def);
        return (m >= 0 && m <= 3) ? (int)m : def;
    }();
    return v;
}

int defer_switch_enabled() {
    static const int v = [] {
        const char* e = std::getenv("PSX_DEFER_SWITCH");
        return (e && e[0] == '0') ? 0 : 1;
    }();
    return v;
}

// --- Check bookkeeping ---------------------------------------------------------------

void host_poll_points(CPUState* ctx, u32 address) {
    core_host_savestate_poll(ctx, address);
    core_host_selfcheck_poll(ctx, address);
}

u32 check_address() { return g_dirty_safe_resume_pc ? g_dirty_safe_resume_pc : s_compiled_interrupt_resume_pc; }

[[gnu::noinline, gnu::cold]] void fast_check_maintenance(CPUState* ctx) {
    host_poll_points(ctx, s_compiled_interrupt_resume_pc);
    trace_poll();
}

inline void fast_check(CPUState* ctx) {
    if (psx_irq_quick_count_fast_check()) fast_check_maintenance(ctx);
}

// An evaluating check: where and when, counted; returns the check address.
// Open general evaluations: each lowers the record suppression by one when it
// ends. An escape (a long jump to the run loop or to a delivery's landing
// point) skips their ends, so the landing pays what the skipped ones owed; no
// object with a destructor lives across an escape.
int s_eval_frames = 0;

void pay_eval_frames(int down_to) {
    while (s_eval_frames > down_to) {
        --s_eval_frames;
        if (g_ls_suppress_record > 0) --g_ls_suppress_record;
    }
}

u32 record_check(CPUState* ctx, bool host_polls) {
    u32 address = check_address();
    s_last_interrupt_check_pc = address;
    s_last_interrupt_check_cycle = psx_get_cycle_count();
    ++s_stats.evaluating_checks;
    ++g_ls_suppress_record;
    if ((++total_checks & 0x3FFFu) == 0) {
        if (host_polls) host_poll_points(ctx, address);
        trace_poll();
    }
    return address;
}

inline bool resumable(u32 a) {
    if (a == 0 || (a & 3u) != 0) return false;
    u32 p = a & 0x1FFFFFFFu;
    return p < g_psx_ram_size || (a & 0x1FF80000u) == 0x1FC00000u;
}

// Completes a thread switch that a handler made while host frames were nested.
void try_complete_deferred_switch(CPUState* ctx, u32 address) {
    if (!psx_hle_scheduler_enabled()) return;
    if (s_defer_switch_from == 0 || s_defer_switch_target == 0 || psx_sched_current_tcb(ctx) != s_defer_switch_from) {
        s_defer_switch_pending = 0;
        s_defer_switch_from = s_defer_switch_target = 0;
        return;
    }
    if (g_cosim_dirty_pump_site != 0 || address == 0 || (address & 3u) != 0 || !psx_is_dispatchable(address)) return;
    if (overlay_port_shadow_native_thread_switch_bail()) return;
    const u32 from = s_defer_switch_from, target = s_defer_switch_target;
    s_defer_switch_pending = 0;
    s_defer_switch_from = s_defer_switch_target = 0;
    ++s_stats.completed_deferred_switches;
    psx_sched_save_context(ctx, from, address);
    psx_sched_set_current_tcb(ctx, target);
    g_dirty_interp_active = 0;
    s_compiled_interrupt_resume_pc = 0;
    psx_sched_escape_ring_record(PSX_ESC_SWITCH, from, target, ctx);
    psx_scheduler_escape(PSX_ESC_SWITCH, target, 0);
}

// The handler's vector: the ROM one with BEV set, else the RAM stub's
// lui/addiu pair decoded (its register receives the address, as the stub
// would have set it).
u32 exception_vector(CPUState* ctx, u32 sr_before) {
    if (sr_before & kSrBev) return 0xBFC00180u;
    u32 w0 = ctx->read32(0x80000080u), w1 = ctx->read32(0x80000084u);
    u32 vector = (w0 << 16) + (u32)(s32)(s16)(w1 & 0xFFFFu);
    u32 r = (w1 >> 16) & 31u;
    if (r != 0) ctx->gpr[r] = vector;
    return vector;
}

struct SavedRegisters {
    u32 gpr[32];
    u32 hi, lo;
};

// An interrupt (code 0) is taken where the polling code goes on; another
// exception (a SYSCALL) names its own instruction in s_raised_epc. Both come back
// here when the handler's return from exception or restored context ends them.
u32 s_raised_epc = 0;  // where a raised exception (code != 0) was taken

// --- The interrupt-context ring (read by the diagnostics) ---------------------------

// Event ring kind of a delivered interrupt.
constexpr u32 kEventIrqDeliver = 1;

// The first source pending at a delivery (I_STAT bit order, 11 for a software
// interrupt alone): the event ring's detail.
u32 first_source(u32 sources) { return sources ? (u32)__builtin_ctz(sources) : 11u; }

// The sources an interrupt delivery serves: the enabled lines pending, bit 11 for
// a software interrupt.
u32 delivery_sources(const CPUState* ctx) {
    const u32 hw = i_stat & i_mask & 0x7FFu;
    const u32 sw = ctx->cop0[PSX_COP0_CAUSE] & ctx->cop0[PSX_COP0_SR] & 0x300u;
    return hw | (sw ? 1u << 11 : 0u);
}

// The record of delivery seq at the handler's entry.
[[gnu::noinline, gnu::cold]] void irqctx_enter(const CPUState* ctx, u64 seq, u32 take_pc) {
    PsxIrqCtxRecord& r = g_irqctx_ring[seq % PSX_IRQCTX_SIZE];
    r = PsxIrqCtxRecord{};
    r.seq = seq;
    r.cycle = psx_get_cycle_count();
    r.frame = psx_host_frame_number();
    r.vblank = i_stat & 1u;
    u32 word = 0;
    if (psx_peek_word(0x80079D44u, &word)) r.d44 = word;
    r.cdrom_active = (u32)dma_cdrom_transfer_active();
    r.dma_depth = (s32)g_dma_exec_depth;
    r.sr = ctx->cop0[PSX_COP0_SR];
    r.istat = i_stat;
    r.imask = i_mask;
    r.take_pc = take_pc;
    r.entry_sp = ctx->gpr[29];
    r.redirects = (u32)s_stats.restore_exits;  // the count at entry until the exit
}

// The record's exit half (before the interrupted registers are put back) and the
// per-source statistics of the sources the delivery served.
[[gnu::noinline, gnu::cold]] void irqctx_exit(const CPUState* ctx, u64 seq, u32 sources, int reason, bool same,
                                              bool restored, const u32* saved_gpr) {
    const u64 now = psx_get_cycle_count();
    u64 cycles = 0;
    if (g_irqctx_seq - seq <= PSX_IRQCTX_SIZE) {  // not yet overwritten by nested records
        PsxIrqCtxRecord& r = g_irqctx_ring[seq % PSX_IRQCTX_SIZE];
        r.exit_pc = ctx->pc;
        r.exit_reason = (u32)reason;
        r.same_thread = same ? 1u : 0u;
        r.restored = restored ? 1u : 0u;
        r.v0_exit = ctx->gpr[2];
        r.v0_saved = saved_gpr[2];
        r.v1_exit = ctx->gpr[3];
        r.v1_saved = saved_gpr[3];
        r.ra_exit = ctx->gpr[31];
        r.ra_saved = saved_gpr[31];
        r.redirects = (u32)s_stats.restore_exits - r.redirects;
        r.pump_site = g_cosim_dirty_pump_site;
        r.exit_cycle = now;
        cycles = now - r.cycle;
    }
    ++g_exc_exits_total;
    g_exc_cycles_total += cycles;
    for (u32 src = 0; src < PSX_EXC_SOURCES; ++src)
        if (sources & (1u << src)) {
            ++g_exc_src_deliveries[src];
            g_exc_src_cycles[src] += cycles;
        }
}

// ran_gte: the GTE command at the interrupt's resume point ran before the
// delivery, so the handler's return comes back past it (the kernel steps
// the return address over a GTE command).
void deliver(CPUState* ctx, u32 code = 0, bool ran_gte = false) {
    volatile const u32 excode = code;  // read again after the escape point
    const bool after_gte = s_poll_after_gte != 0;
    const u32 resume = code != 0 ? s_raised_epc : check_address();
    const u64 ctx_seq = s_irqctx_seq++;
    {
        PsxIrqContextRecord& rec = s_irqctx[ctx_seq % PSX_IRQ_CONTEXT_RING];
        rec = PsxIrqContextRecord{};
        rec.seq = ctx_seq;
        rec.cycle = psx_get_cycle_count();
        rec.frame = psx_host_frame_number();
        rec.istat = i_stat;
        rec.imask = i_mask;
        rec.sr = ctx->cop0[PSX_COP0_SR];
        rec.game_word = ctx->read32(0x80079D44u);
        rec.cdrom_dma = (u32)dma_cdrom_transfer_active();
        rec.vblank_pending = i_stat & 1u;
        rec.dma_depth = (u32)g_dma_exec_depth;
        rec.r2_before = ctx->gpr[2];
        rec.r3_before = ctx->gpr[3];
        rec.r31_before = ctx->gpr[31];
    }
    // An interrupt (not a raised exception) counts, and is recorded while armed.
    const u64 irq_seq = g_irqctx_seq;
    const bool irq_armed = code == 0 && g_irqctx_armed != 0;
    const u32 irq_sources = code == 0 ? delivery_sources(ctx) : 0u;
    if (code == 0) {
        g_irqctx_seq = irq_seq + 1;
        g_vblank_deliver_count += irq_sources & 1u;
        g_cdrom_deliver_count += (irq_sources >> 2) & 1u;
        event_ring_record_aux(kEventIrqDeliver, first_source(irq_sources & 0x7FFu), resume);
        if (irq_armed) irqctx_enter(ctx, irq_seq, resume);
    }
    ls_note_exception_entry();
    ++s_stats.deliveries;
    {
        const u32 lines = i_stat & i_mask & 0x7FFu;
        for (u32 l = 0; l < 11; ++l)
            if (lines & (1u << l)) ++s_stats.per_line[l];
    }

    const u8 prev = in_exception;
    if (prev) ++s_stats.nested_deliveries;
    ++exception_nest_depth;
    in_exception = 1;
    const u32 istat_at_entry = i_stat;
    const u32 sr_before = ctx->cop0[PSX_COP0_SR];

    ctx->cop0[PSX_COP0_CAUSE] = (ctx->cop0[PSX_COP0_CAUSE] & ~0x7Cu) | (excode << 2);
    psx_irq_refresh_cause_ip2();
    ctx->cop0[PSX_COP0_SR] = psx_sr_push(sr_before);
    g_rfe_escape_pending = 0;

    u32 epc;
    int reason = 0;
    if (excode != 0 || resumable(resume)) {
        epc = resume;
    } else if (resume == 0 && g_sched_top_level_resume && resumable(ctx->pc)) {
        epc = ctx->pc;
    } else {
        epc = PSX_EXCEPTION_RETURN_SENTINEL;
        psx_host_write_word(PSX_EXCEPTION_RETURN_SENTINEL, 0);  // a NOP where the handler returns
        reason = 3;
        ++s_stats.sentinel_deliveries;
    }
    ctx->cop0[PSX_COP0_EPC] = epc;
    if (irq_armed) g_irqctx_ring[irq_seq % PSX_IRQCTX_SIZE].real_epc = epc;
    const u32 outer_real_epc = g_exception_real_epc;
    g_exception_real_epc = epc;
    g_exc_escape_reason = reason;

    SavedRegisters saved;
    std::memcpy(saved.gpr, ctx->gpr, sizeof saved.gpr);
    saved.hi = ctx->hi;
    saved.lo = ctx->lo;
    const u32 noted_tcb = psx_sched_current_tcb(ctx);

    const u32 vector = exception_vector(ctx, sr_before);

    // Save and replace what the nested dispatch must not inherit.
    PlatformFiber* const outer_owner = g_exception_owner_fiber;
    g_exception_owner_fiber = platform_fiber_current();
    g_pending_exception_longjmp = 0;
    if (g_psx_call_bail) {
        g_psx_call_bail = 0;
        ++g_psx_bail_anomaly;
    }
    const int saved_interp = g_dirty_interp_active;
    g_dirty_interp_active = 0;
    const u32 saved_safe_resume = g_dirty_safe_resume_pc;
    if (clear_resume_latch()) g_dirty_safe_resume_pc = 0;
    const int saved_phase = g_exec_phase;
    g_exec_phase = 3;
    const int saved_depth = g_psx_dispatch_depth;
    g_psx_dispatch_depth = 0;
    // A jump to address 0 the interrupted code has marked and not yet looked
    // at is that code's: the handler's levels start clear, and the mark is
    // handed back however they end (a return, the handler's return from
    // exception, a thread switch, a restored context), since every way but
    // the first lands here past the levels' own give-backs.
    const u8 saved_zero_jump = g_psx_zero_jump;
    g_psx_zero_jump = 0;
    jmp_buf outer_point;
    std::memcpy(outer_point, exception_jmpbuf, sizeof outer_point);
    PsxModFunctionEntryContext saved_entry;
    mods_port_function_entry_context_save(&saved_entry);
    const u32 saved_host_calls = s_snapshot_host_call_depth;
    // Translated frames left by an escape never ran their leave step.
    const int saved_defer = g_psx_cyc_bb_defer;
    const int saved_eval_frames = s_eval_frames;

    volatile u32 target = vector;
    for (;;) {
        ++g_exc_setjmp_epoch;
        const int landed = setjmp(exception_jmpbuf);
        if (landed == 0) {
            psx_dispatch(ctx, target);
            break;
        }
        pay_eval_frames(saved_eval_frames);
        mods_port_function_entry_context_restore(&saved_entry);
        s_snapshot_host_call_depth = saved_host_calls;
        g_psx_dispatch_depth = 0;
        g_psx_call_bail = 0;
        g_psx_zero_jump = 0;
        g_psx_cyc_bb_defer = saved_defer;
        if (landed == 2) {  // a saved context was restored: go on from it here
            ++s_stats.restore_exits;
            target = ctx->pc;
            continue;
        }
        break;
    }

    // Restore what was saved.
    g_exception_owner_fiber = outer_owner;
    g_pending_exception_longjmp = 0;
    g_dirty_interp_active = saved_interp;
    g_dirty_safe_resume_pc = saved_safe_resume;
    g_exec_phase = saved_phase;
    g_psx_dispatch_depth = saved_depth;
    g_psx_zero_jump = saved_zero_jump;
    std::memcpy(exception_jmpbuf, outer_point, sizeof outer_point);
    g_psx_cyc_bb_defer = saved_defer;

    // Restore decision.
    const int r = g_exc_escape_reason;
    if (r == 1) ++s_stats.rfe_exits;
    if (r == 2) ++s_stats.forced_exits;
    const u32 current_tcb = psx_sched_current_tcb(ctx);
    const bool same = noted_tcb != 0 && noted_tcb == current_tcb;
    const bool pcok = epc != 0 && (((epc ^ ctx->pc) & 0x1FFFFFFFu) == 0 ||
                                   (ran_gte && (((epc + 4) ^ ctx->pc) & 0x1FFFFFFFu) == 0));
    bool restore = false;
    switch (same_thread_restore_mode()) {
    case 3: restore = (r == 1 || r == 2) && same; break;
    case 2: restore = r != 3 && pcok && same; break;
    case 1: restore = r != 3 && pcok; break;
    default: break;
    }
    if (epc == PSX_EXCEPTION_RETURN_SENTINEL && same && (r == 1 || r == 2)) {
        restore = true;
        ctx->pc = 0;
        if (g_sched_top_level_resume) {
            u32 a = s_compiled_interrupt_resume_pc ? s_compiled_interrupt_resume_pc : s_last_interrupt_check_pc;
            if (a != 0) ctx->pc = a;
        }
    }
    if (excode != 0) restore = false;  // the handler's return loaded the registers the guest goes on with
    if (irq_armed) irqctx_exit(ctx, irq_seq, irq_sources, r, same, restore, saved.gpr);
    if (restore) {
        std::memcpy(ctx->gpr, saved.gpr, sizeof saved.gpr);
        ctx->hi = saved.hi;
        ctx->lo = saved.lo;
        ++s_stats.restores;
    }
    if (s_irqctx_seq - ctx_seq <= PSX_IRQ_CONTEXT_RING) {  // not yet overwritten by nested records
        PsxIrqContextRecord& rec = s_irqctx[ctx_seq % PSX_IRQ_CONTEXT_RING];
        rec.exit_pc = ctx->pc;
        rec.reason = (u32)r;
        rec.restored = restore ? 1u : 0u;
        rec.pump_site = g_cosim_dirty_pump_site;
        rec.exit_cycle = psx_get_cycle_count();
        rec.restore_count = (u32)s_stats.restores;
        rec.r2_after = ctx->gpr[2];
        rec.r3_after = ctx->gpr[3];
        rec.r31_after = ctx->gpr[31];
    }
    g_rfe_escape_pending = 0;
    g_exc_escape_reason = 0;
    g_exception_real_epc = outer_real_epc;
    if ((ctx->cop0[PSX_COP0_SR] & kSrIec) == 0) ctx->cop0[PSX_COP0_SR] = psx_sr_pop(ctx->cop0[PSX_COP0_SR]);
    in_exception = prev;
    if (exception_nest_depth > 0) --exception_nest_depth;

    // Cooldown: a handler that acknowledged nothing is held off longer; the
    // serial port's line is never held off.
    const u32 pending_now = i_stat & i_mask;
    u32 cooldown;
    if (pending_now != 0 && i_stat == istat_at_entry)
        cooldown = 0x2000;
    else if (((pending_now | (istat_at_entry & ~i_stat)) & 0x80u) != 0)
        cooldown = 0;
    else
        cooldown = 0x80;
    post_exception_cooldown_until = cooldown ? psx_get_cycle_count() + cooldown : 0;

    if (prev) return;  // a nested delivery ends here

    // A thread switch made by the handler.
    if (noted_tcb != 0 && current_tcb != 0 && noted_tcb != current_tcb && psx_hle_scheduler_enabled() &&
        psx_tcb_state(ctx, current_tcb) == 0x4000u) {
        if (overlay_port_shadow_native_thread_switch_bail()) return;
        // After a GTE command the interrupted code goes on mid-block, at no
        // resume label: the switch always waits for the next block end.
        if ((after_gte && (epc & 3u) == 0 && (epc & 0x1FFF0000u) != 0) ||
            (defer_switch_enabled() && (g_call_unit_depth != 0 || g_psx_dispatch_depth != 0) &&
             psx_is_dispatchable(epc) && (epc & 3u) == 0 && (epc & 0x1FFF0000u) != 0)) {
            std::memcpy(ctx->gpr, saved.gpr, sizeof saved.gpr);
            ctx->hi = saved.hi;
            ctx->lo = saved.lo;
            ctx->cop0[PSX_COP0_SR] = sr_before;
            ctx->pc = epc;
            psx_sched_set_current_tcb(ctx, noted_tcb);
            s_defer_switch_from = noted_tcb;
            s_defer_switch_target = current_tcb;
            s_defer_switch_pending = 1;
            s_compiled_interrupt_resume_pc = 0;
            ++s_stats.deferred_switches;
            return;
        }
        s_compiled_interrupt_resume_pc = 0;
        g_dirty_interp_active = 0;
        psx_sched_escape_ring_record(PSX_ESC_SWITCH, noted_tcb, current_tcb, ctx);
        psx_scheduler_escape(PSX_ESC_SWITCH, current_tcb, 0);
    }
}

// An interrupt is taken. With a GTE command as the next instruction, that
// command executes first, as on the console. Interpreted code's pumps
// (g_dirty_safe_resume_pc set) follow the handler's return address, which the
// kernel steps past the command: the command runs here. Every other check
// belongs to code that goes on at its own position, the command itself (a
// translated block end continues at its label; no label sits after the
// command): the interrupt is held for the poll that the command's execution
// makes after it (g_psx_irq_after_gte).
void deliver_interrupt(CPUState* ctx) {
    const u32 at = check_address();
    bool ran_gte = false;
    ++s_decisions.need_delivery;
    if (resumable(at)) {
        const u32 word = ctx->read32(at);
        if (psx_is_gte_command(word)) {
            if (g_dirty_safe_resume_pc == 0) {
                g_psx_irq_after_gte = 1;
                ++s_decisions.need_defer;
                return;
            }
            psx_cyc_step(ctx, 0);
            gte_execute_at(ctx, word, at);
            ran_gte = true;
        }
    }
    g_psx_irq_after_gte = 0;
    deliver(ctx, 0, ran_gte);
}

// Step 6 onwards: decide, then deliver.
void decide_and_deliver(CPUState* ctx, u32 sw) {
    const u32 hw = i_stat & i_mask;
    if ((hw | sw) == 0) {
        ++s_decisions.skip_none;
        return;
    }
    const u32 sr = ctx->cop0[PSX_COP0_SR];
    if (in_exception &&
        (exception_nest_depth >= 2 || g_rfe_escape_pending || g_exc_escape_reason != 0 || (sr & kSrIec) == 0)) {
        // The nesting gate holds the re-entry: what closed it.
        g_nestgate_depth = (u64)exception_nest_depth;
        g_nestgate_rfepend = (u64)g_rfe_escape_pending;
        g_nestgate_escreason = (u64)g_exc_escape_reason;
        g_nestgate_iec = sr & kSrIec;
        ++s_stats.blocked_reentries;
        ++s_decisions.skip_nested;
        return;
    }
    if (post_exception_cooldown_until != 0) {
        if (psx_get_cycle_count() < post_exception_cooldown_until) {
            ++s_stats.cooldown_skips;
            ++s_decisions.skip_cooldown;
            return;
        }
        post_exception_cooldown_until = 0;
    }
    if ((sr & kSrIec) == 0 || !((hw != 0 && (sr & kSrIm2) != 0) || sw != 0)) {
        ++s_decisions.skip_sr;
        return;
    }
    deliver_interrupt(ctx);
}

// Step 5: full evaluation.
void full_evaluation(CPUState* ctx, u32 sw) {
    const u32 address = record_check(ctx, !in_exception);
    interrupts_service_scheduled_events();
    if ((i_stat & i_mask) == 0 && sw == 0) psx_idle_note_check(ctx, address);
    if (!in_exception) {
        host_poll_points(ctx, address);
        if (s_defer_switch_pending)
            try_complete_deferred_switch(ctx, address);
        else
            ++dispatch_count;
    }
    decide_and_deliver(ctx, sw);
}

// Every poll but the usual one (see psx_interrupts_evaluate), after the batch
// commit.
void evaluate_general_body(CPUState* ctx) {
    const u32 sr = ctx->cop0[PSX_COP0_SR];
    if (in_exception) {
        if ((sr & kSrIec) == 0) return;
        full_evaluation(ctx, 0);  // software interrupts are not taken inside the handler
        return;
    }
    const u32 sw = ctx->cop0[PSX_COP0_CAUSE] & sr & 0x300u;
    const u32 hw = i_stat & i_mask;
    // Pending hardware interrupt that cannot be taken. With interrupts enabled
    // and only IM2 masking the line, a pending enabled software interrupt is
    // still taken (quick evaluation below) instead of waiting behind the line.
    if (hw != 0 && !s_defer_switch_pending && ((sr & kSrIec) == 0 || ((sr & kSrIm2) == 0 && sw == 0))) {
        fast_check(ctx);
        return;
    }
    if (hw == 0 && sw == 0 && !s_defer_switch_pending) {
        if (g_idle_skip_enabled != 0 && psx_idle_skip_is_enabled()) {  // one load while idle skip is off
            s_last_interrupt_check_pc = s_compiled_interrupt_resume_pc;
            s_last_interrupt_check_cycle = psx_get_cycle_count();
            psx_idle_note_check(ctx, s_compiled_interrupt_resume_pc);
        }
        if ((i_stat & i_mask) == 0) {
            fast_check(ctx);
            return;
        }
        // The skip reached an event that raised a line: evaluate it now.
    } else if (s_defer_switch_pending || hw == 0) {
        full_evaluation(ctx, sw);
        return;
    }
    record_check(ctx, true);
    decide_and_deliver(ctx, sw);
}

// Its end lowers the record suppression (paid by the landing when an escape
// skips it).
[[gnu::noinline]] void evaluate_general(CPUState* ctx) {
    const int mark = s_eval_frames++;
    evaluate_general_body(ctx);
    pay_eval_frames(mark);
}

}  // namespace

extern "C" {

void psx_interrupts_escape_landed(void) { pay_eval_frames(0); }

void psx_irq_poll_after_gte(CPUState* ctx, u32 next) {
    g_psx_irq_after_gte = 0;
    psx_cyc_batch_flush();
    const u8 outer = s_poll_after_gte;
    s_poll_after_gte = 1;
    psx_check_interrupts_at(ctx, next);
    s_poll_after_gte = outer;
}

void psx_exception_raise(CPUState* ctx, u32 excode, u32 epc) {
    s_raised_epc = epc;
    deliver(ctx, excode & 31u);
}

void psx_interrupts_evaluate(CPUState* ctx) {
    if (g_psx_guest_time_frozen) return;
    psx_cyc_batch_flush();
    // The usual poll: outside a handler, no line or software interrupt pending,
    // no deferred switch, idle skip off. It is the fast check of the general
    // path below (count, periodic host polls, record suppression lowered),
    // done here without that path's frame.
    if (!in_exception && (i_stat & i_mask) == 0 &&
        (ctx->cop0[PSX_COP0_CAUSE] & ctx->cop0[PSX_COP0_SR] & 0x300u) == 0 && !s_defer_switch_pending &&
        g_idle_skip_enabled == 0) {
        fast_check(ctx);
        if (g_ls_suppress_record > 0) --g_ls_suppress_record;
        return;
    }
    // A handler running with interrupts disabled (most polls that miss the
    // usual answer): the general path returns at once, and its frame's end
    // lowers the record suppression.
    if (in_exception && (ctx->cop0[PSX_COP0_SR] & kSrIec) == 0) {
        if (g_ls_suppress_record > 0) --g_ls_suppress_record;
        return;
    }
    evaluate_general(ctx);
}

int psx_interrupts_checked_at_current_cycle(u32 pc) {
    return s_last_interrupt_check_cycle == psx_cycle_count + g_psx_cyc_batch &&
           ((s_last_interrupt_check_pc ^ pc) & 0x1FFFFFFFu) == 0;
}

void psx_check_interrupts_dispatch_entry(CPUState* ctx, u32 entry) { psx_poll_interrupts_dispatch_entry(ctx, entry); }

int psx_interrupt_delivery_needed(CPUState* ctx) {
    if (g_psx_guest_time_frozen) return 0;
    if (s_defer_switch_pending) return 1;
    const u32 sr = ctx->cop0[PSX_COP0_SR];
    if ((i_stat & i_mask) == 0 || (sr & kSrIec) == 0 || (sr & kSrIm2) == 0) return 0;
    if (post_exception_cooldown_until != 0 && psx_get_cycle_count() < post_exception_cooldown_until) return 0;
    if (in_exception && (exception_nest_depth > 1 || g_rfe_escape_pending || g_exc_escape_reason != 0)) return 0;
    return 1;
}

void psx_irq_arm_compiled_resume_pc(u32 pc) {
    if (pc != 0 && (pc & 3u) == 0) s_compiled_interrupt_resume_pc = s_last_interrupt_check_pc = pc;
}
u32 psx_compiled_irq_resume_pc(void) { return s_compiled_interrupt_resume_pc; }
u32 psx_last_irq_check_pc(void) { return s_last_interrupt_check_pc; }
u64 psx_last_irq_check_cycle(void) { return s_last_interrupt_check_cycle; }
u64 psx_interrupt_total_checks(void) { return total_checks; }
u32 psx_interrupt_fast_maintenance(void) { return psx_irq_quick_maintenance(); }
u64 psx_exception_setjmp_epoch(void) { return g_exc_setjmp_epoch; }
int psx_get_in_exception(void) { return in_exception; }

void psx_rfe_mark_escape(void) {
    if (in_exception != 1) return;
    g_rfe_escape_pending = 1;
    if (g_exc_escape_reason != 3) g_exc_escape_reason = 1;
}

void psx_rfe_escape_check(CPUState* ctx) {
    if (!g_rfe_escape_pending || !in_exception || ctx->pc == PSX_EXCEPTION_RETURN_SENTINEL) return;
    if (platform_fiber_current() != g_exception_owner_fiber) return;
    g_rfe_escape_pending = 0;
    if (g_exc_escape_reason == 3) g_exc_escape_reason = 1;
    overlay_port_shadow_escape_fixup(g_exc_setjmp_epoch);
    longjmp(exception_jmpbuf, 1);
}

namespace {
[[noreturn]] void escape_with(int value) {
    if (!in_exception) trap_crash("exception escape requested with no handler running");
    overlay_port_shadow_escape_fixup(g_exc_setjmp_epoch);
    PlatformFiber* current = platform_fiber_current();
    if (g_exception_owner_fiber && g_exception_owner_fiber != current) {
        // The escape point lives on the owner's stack: let the owner finish it.
        g_pending_exception_longjmp = value;
        platform_fiber_switch(g_exception_owner_fiber);
        trap_crash("exception escape: a fiber resumed after handing its escape to the owner fiber");
    }
    longjmp(exception_jmpbuf, value);
}
}  // namespace

void psx_exception_longjmp(void) { escape_with(1); }

void psx_exception_leave_by_thread_switch(void) {
    g_exc_escape_reason = 2;
    g_rfe_escape_pending = 0;
    escape_with(1);
}

void psx_restore_state_escape(void) {
    if (in_exception != 1) return;
    escape_with(2);
}

void psx_exception_complete_fiber_escape(void) {
    if (!g_pending_exception_longjmp || !in_exception) return;
    if (platform_fiber_current() != g_exception_owner_fiber) return;
    const int value = g_pending_exception_longjmp;
    g_pending_exception_longjmp = 0;
    overlay_port_shadow_escape_fixup(g_exc_setjmp_epoch);
    longjmp(exception_jmpbuf, value);
}

int psx_irq_resume_context_snapshot_safe_at(u32 pc) {
    PsxModFunctionEntryContext entry;
    mods_port_function_entry_context_save(&entry);
    if (entry.active_hooks != 0 || s_snapshot_host_call_depth != 0) return 0;
    const u32 site = g_cosim_dirty_pump_site;
    if (site == 0) return 1;
    if (in_exception || g_call_unit_depth != 0 || g_psx_dispatch_depth > 1) return 0;
    if (pc == 0 || (pc & 3u) != 0 || g_dirty_safe_resume_pc == 0) return 0;
    if (((g_dirty_safe_resume_pc ^ pc) & 0x1FFFFFFFu) != 0) return 0;
    return (site >= 1 && site <= 4) || site == 6;
}
u32 psx_irq_resume_context_snapshot_site(void) { return g_cosim_dirty_pump_site; }
u32 psx_irq_resume_context_snapshot_pc(void) { return g_dirty_safe_resume_pc; }

void psx_snapshot_host_call_begin(void) { ++s_snapshot_host_call_depth; }
u32 psx_snapshot_host_call_end(void) {
    if (s_snapshot_host_call_depth > 0) --s_snapshot_host_call_depth;
    return s_snapshot_host_call_depth;
}
u32 psx_snapshot_host_call_depth(void) { return s_snapshot_host_call_depth; }
void psx_snapshot_host_call_restore(u32 n) { s_snapshot_host_call_depth = n; }
void psx_snapshot_host_call_reset(void) { s_snapshot_host_call_depth = 0; }

void psx_irq_get_stats(PsxIrqStats* out) {
    if (!out) return;
    *out = s_stats;
    out->fast_checks = psx_irq_quick_fast_checks();
}

void psx_irq_dispatch_count_reset(void) { dispatch_count = 0; }

void psx_interrupt_delivery_diag(u64* need_defer, u64* need_delivery, u64* skip_none, u64* skip_sr,
                                 u64* skip_cooldown, u64* skip_nested) {
    if (need_defer) *need_defer = s_decisions.need_defer;
    if (need_delivery) *need_delivery = s_decisions.need_delivery;
    if (skip_none) *skip_none = s_decisions.skip_none;
    if (skip_sr) *skip_sr = s_decisions.skip_sr;
    if (skip_cooldown) *skip_cooldown = s_decisions.skip_cooldown;
    if (skip_nested) *skip_nested = s_decisions.skip_nested;
}

void psx_get_freeze_diag(u64* checks, u32* dispatches, int* in_exc, int* cooldown, u64* entries, u64* reentry_blocks) {
    const u64 now = psx_get_cycle_count();
    const u64 left = post_exception_cooldown_until > now ? post_exception_cooldown_until - now : 0;
    if (checks) *checks = total_checks;
    if (dispatches) *dispatches = dispatch_count;
    if (in_exc) *in_exc = in_exception;
    if (cooldown) *cooldown = left > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)left;
    if (entries) *entries = s_stats.deliveries;
    if (reentry_blocks) *reentry_blocks = s_stats.blocked_reentries;
}

void psx_irq_context_arm(int on) { g_irqctx_armed = on ? 1 : 0; }

u32 psx_irq_context_ring(const PsxIrqContextRecord** ring, u64* seq) {
    if (ring) *ring = s_irqctx;
    if (seq) *seq = s_irqctx_seq;
    return PSX_IRQ_CONTEXT_RING;
}

void interrupts_log_last_vblank_irqctx(const char* tag) {
    const u64 held = s_irqctx_seq < PSX_IRQ_CONTEXT_RING ? s_irqctx_seq : PSX_IRQ_CONTEXT_RING;
    for (u64 k = 0; k < held; ++k) {
        const PsxIrqContextRecord& r = s_irqctx[(s_irqctx_seq - 1 - k) % PSX_IRQ_CONTEXT_RING];
        if (!r.vblank_pending) continue;
        std::fprintf(stderr,
                     "[irqctx %s] seq=%llu cycle=%llu frame=%u istat=0x%03X imask=0x%03X sr=0x%08X exit_pc=0x%08X "
                     "reason=%u restored=%u cycles_in_handler=%llu\n",
                     tag ? tag : "", (unsigned long long)r.seq, (unsigned long long)r.cycle, r.frame, r.istat, r.imask,
                     r.sr, r.exit_pc, r.reason, r.restored, (unsigned long long)(r.exit_cycle - r.cycle));
        return;
    }
    std::fprintf(stderr, "[irqctx %s] no delivery with VBlank pending recorded\n", tag ? tag : "");
}

void psx_exceptions_reset(int full) {
    in_exception = 0;
    exception_nest_depth = 0;
    post_exception_cooldown_until = 0;
    s_defer_switch_pending = 0;
    s_defer_switch_from = s_defer_switch_target = 0;
    s_compiled_interrupt_resume_pc = 0;
    s_last_interrupt_check_pc = 0;
    s_last_interrupt_check_cycle = ~0ull;
    g_exception_real_epc = 0;
    g_exc_escape_reason = 0;
    g_rfe_escape_pending = 0;
    g_pending_exception_longjmp = 0;
    g_psx_irq_after_gte = 0;
    s_poll_after_gte = 0;
    psx_irq_quick_set_maintenance(0);
    g_dirty_safe_resume_pc = 0;
    if (full) {
        g_psx_dispatch_depth = 0;
        total_checks = 0;
        s_stats = PsxIrqStats{};
        s_decisions = {};
        g_nestgate_depth = g_nestgate_rfepend = g_nestgate_escreason = g_nestgate_iec = 0;
        psx_irq_quick_set_fast_checks(0);
    } else {
        g_ls_suppress_record = 0;
    }
}

}  // extern "C"
