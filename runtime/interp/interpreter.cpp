// The interpreter: one R3000A instruction at a time, with the side effects of
// translated code. The executor is inlined into the run loop of the mixed
// dispatch (interp_run_block) and exported as exec_one_fetched for the
// precise slices and single steps.
#include "runtime/interp/interpreter.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/dispatch/code_sites.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/irq/threads.h"
#include "runtime/interp/interp_run.h"
#include "runtime/services/interp_services.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/cpu/traps.h"
#include "runtime/gte/gte.h"
#include "trace/control.h"

extern "C" {

int s_ld_pend_armed = 0;
int s_ld_pend_age = 0;
u32 s_ld_pend_rt = 0;
u32 s_ld_pend_val = 0;

u8 g_unsupported_seen = 0;
u32 g_unsupported_pc = 0;
u32 g_unsupported_insn = 0;
const char* g_unsupported_reason = nullptr;
u64 g_dirty_ram_aborts = 0;
u64 g_dirty_ram_insns_run = 0;
u64 g_interp_compiled_entries = 0;

}  // extern "C"

#define INTERP_INLINE inline __attribute__((always_inline))

namespace {

const char kReasonPrimary[] = "primary opcode";
const char kReasonRegimm[] = "REGIMM rt";
const char kReasonCop0[] = "COP0 op";
const char kReasonCop2[] = "COP2 op";
const char kReasonDelaySlot[] = "control-transfer in delay slot";

INTERP_INLINE u32 bit(u32 r) { return 1u << r; }
INTERP_INLINE u32 sext16(u32 v) { return (u32)(s32)(s16)(v & 0xFFFFu); }

INTERP_INLINE void set_reg(CPUState* ctx, u32 r, u32 v) {
    ctx->gpr[r] = v;
    ctx->gpr[0] = 0;
}

__attribute__((noinline)) int unsupported(u32 pc, u32 word, const char* reason) {
    g_unsupported_seen = 1;
    g_unsupported_pc = pc;
    g_unsupported_insn = word;
    g_unsupported_reason = reason;
    ++g_dirty_ram_aborts;
    return 1;
}

// One guest cycle, committed at once (the interpreter runs outside translated
// code's batches).
template <bool P>
INTERP_INLINE void charge_one() {
    if (!P) {
        if (g_ls_replay_active) return;
        if (g_psx_gcs_recip_q16 != 0x10000u) {
            psx_cpu_charge(1);
            return;
        }
        if (g_event_step_conservative) {
            psx_advance_cycles_slow(1);
            return;
        }
    }
    u32 b = g_psx_cyc_batch;
    if (b != 0) {
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
    }
    psx_cycle_count += 1u + b;
    if (__builtin_expect(psx_cycle_count >= psx_next_service_cycle, 0) && !psx_in_device_service)
        psx_devices_service_to_now();
}

// The per-instruction cycle step on the load-shadow scoreboard: the issue
// cycle (paid from the running shadow or the clock), then the shadows of the
// registers the instruction names end (r0 excepted: its slot goes to the
// sink) and the pending load retires.
template <bool P>
INTERP_INLINE void step_issue(CPUState* ctx) {
    u8& c = ctx->stall[ctx->stall_cur];
    if (c > 0)
        --c;
    else
        charge_one<P>();
}
INTERP_INLINE void step_retire(CPUState* ctx) {
    static_assert(offsetof(CPUState, load_pending) == offsetof(CPUState, load_prev) + 1, "adjacent fields");
    u16 both;  // load_prev and load_pending, tested together
    __builtin_memcpy(&both, &ctx->load_prev, 2);
    if (__builtin_expect(both != 0x2020u, 0)) {
        const u8 p = ctx->load_pending;
        ctx->stall[p] = (u8)ctx->load_latency;
        ctx->load_prev = p;
        ctx->stall_cur |= (u8)(p & 31);
        ctx->load_pending = 32;
    }
}
INTERP_INLINE bool kernel_or_rom(u32 pc) {
    const u32 p = pc & 0x1FFFFFFFu;
    return p < 0x10000u || (p & 0x1FF80000u) == 0x1FC00000u;
}
INTERP_INLINE u32 slot_of(u32 r) { return r != 0 ? r : 32u; }
template <bool P>
INTERP_INLINE void step(CPUState* ctx) {
    step_issue<P>(ctx);
    step_retire(ctx);
}
template <bool P>
INTERP_INLINE void step3(CPUState* ctx, u32 a, u32 b, u32 c) {
    step_issue<P>(ctx);
    ctx->stall[slot_of(a)] = 0;
    ctx->stall[slot_of(b)] = 0;
    ctx->stall[slot_of(c)] = 0;
    step_retire(ctx);
}

// The ordinary batched charge (psx_cyc_charge) with its common case outside
// translated code written out: no cycle scale, replay, conservative stepping,
// device service or translated-code batch; anything else takes the shared path.
// ev is set when the charge may have run anything else (a device service).
INTERP_INLINE bool charge_common_case() {
    return __builtin_expect((g_psx_cyc_bb_defer > 0) | (g_psx_gcs_recip_q16 != 0x10000u) |
                                ((g_ls_replay_active | g_event_step_conservative | psx_in_device_service) != 0),
                            0) == 0;
}
// The common case's charge (charge_common_case() holds).
INTERP_INLINE void charge_batched_common(u32 n, bool& ev) {
    const u32 b = g_psx_cyc_batch;
    if (b != 0) {
        const u32 s = b + n;
        if (__builtin_expect(s < b, 0)) {
            psx_cyc_charge_full(n);
            ev = true;
            return;
        }
        if (s < g_psx_cyc_batch_limit) {
            g_psx_cyc_batch = s;
            return;
        }
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        psx_cycle_count += s;
    } else {
        const u64 now = psx_cycle_count, due = psx_next_service_cycle;
        u32 limit = 1;
        if (due > now) limit = due - now < 64 ? (u32)(due - now) : 64u;
        if (n < limit) {
            g_psx_cyc_batch = n;
            g_psx_cyc_batch_limit = limit;
            return;
        }
        psx_cycle_count = now + n;
    }
    if (psx_next_service_cycle == 0 || psx_cycle_count >= psx_next_service_cycle) {
        psx_devices_service_to_now();
        ev = true;
    }
}
// Commits n cycles to the clock and services the devices when their deadline
// is reached (sev tells that a service may have run).
INTERP_INLINE void commit_and_service(u32 n, bool& sev) {
    psx_cycle_count += n;
    if (psx_next_service_cycle == 0 || psx_cycle_count >= psx_next_service_cycle) {
        psx_devices_service_to_now();
        sev = true;
    }
}
// psx_cyc_charge(n) outside translated code (its full path) in the charges'
// common case (charge_common_case() holds), written out: sev is set when a
// device service may have run.
INTERP_INLINE void charge_full_common(u32 n, bool& sev) {
    const u32 b = g_psx_cyc_batch, s = b + n;
    if (__builtin_expect(s < b, 0)) {  // batch overflow: the full path
        psx_cyc_charge_full(n);
        sev = true;
        return;
    }
    u32 m;
    if (b != 0) {
        if (s < g_psx_cyc_batch_limit) {
            g_psx_cyc_batch = s;
            return;
        }
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        m = s;
    } else {
        // A new batch: its limit is set whether or not the charge is held back.
        const u64 now = psx_cycle_count, due = psx_next_service_cycle;
        u32 limit = 1;
        if (due > now) limit = due - now < 64 ? (u32)(due - now) : 64u;
        g_psx_cyc_batch_limit = limit;
        if (n < limit) {
            g_psx_cyc_batch = n;
            return;
        }
        m = n;
    }
    commit_and_service(m, sev);
}
// psx_cpu_charge(n) (an immediate charge folding in the pending batch) in the
// charges' common case, written out as above.
INTERP_INLINE void advance_common(u32 n, bool& sev) {
    const u32 b = g_psx_cyc_batch;
    if (b != 0) {
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        const u32 s = n + b;
        if (__builtin_expect(s < n, 0)) {  // the sum does not fit: the batch on its own first
            commit_and_service(b, sev);
            psx_cpu_charge(n);  // (a service may have changed the case)
            return;
        }
        n = s;
    }
    commit_and_service(n, sev);
}

INTERP_INLINE void charge_batched(u32 n, bool& ev) {
    if (__builtin_expect(!charge_common_case(), 0)) {
        psx_cyc_charge(n);
        ev = true;
        return;
    }
    charge_batched_common(n, ev);
}

// The wait of w cycles for the running GTE command, in the charges' common
// case with no batch pending (psx_gte_stall's and psx_gte_read's advance):
// the clock moves on and the devices are serviced when it reaches their
// deadline.
INTERP_INLINE void gte_wait_common(u32 w) {
    psx_cycle_count += w;
    if (psx_next_service_cycle == 0 || psx_cycle_count >= psx_next_service_cycle) psx_devices_service_to_now();
}

// Timed RAM word and halfword loads (psx_cyc_load_word, psx_cyc_load_half)
// with the timing written out for the plain executor; mask register rs.
// The case test is made once for both charges: only a device service in the
// first (which sets sev) can change its answer before the second.
INTERP_INLINE void ram_load_timing_in(CPUState* ctx, u32 rt, u32 rs, bool& ev, const bool common) {
    bool sev = false;
    u8& c = ctx->stall[ctx->stall_cur];
    if (c > 0)
        --c;
    else if (common)
        charge_batched_common(1, sev);
    else
        charge_batched(1, sev);
    if (rs != 0) ctx->stall[rs] = 0;
    const u8 d = psx_cyc_load_start(ctx, rt, 5);
    if (common && !sev)
        charge_batched_common(d == 32 ? 7u : 5u, sev);
    else
        charge_batched(d == 32 ? 7u : 5u, sev);
    ev |= sev;
    ctx->load_pending = (u8)rt;
}
INTERP_INLINE void ram_load_timing(CPUState* ctx, u32 rt, u32 rs, bool& ev) {
    ram_load_timing_in(ctx, rt, rs, ev, charge_common_case());
}
template <bool P>
INTERP_INLINE u32 load_word(CPUState* ctx, u32 addr, u32 rt, u32 rs) {
    const u32 phys = addr & 0x1FFFFFFFu;
    if (!P || __builtin_expect((g_ls_mode | g_ds_recording) != 0 || phys >= 0x800000u, 0))
        return psx_cyc_load_word(ctx, addr, rt, bit(rs));
    bool ev = false;
    if (psx_load_delay_enabled()) ram_load_timing(ctx, rt, rs, ev);
    u32 v;
    __builtin_memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 4);
    return v;
}
template <bool P>
INTERP_INLINE u32 load_half(CPUState* ctx, u32 addr, u32 rt, u32 rs) {
    const u32 phys = addr & 0x1FFFFFFFu;
    if (!P || __builtin_expect((g_ls_mode | g_ds_recording) != 0 || phys >= 0x800000u, 0))
        return psx_cyc_load_half(ctx, addr, rt, bit(rs));
    bool ev = false;
    if (psx_load_delay_enabled()) ram_load_timing(ctx, rt, rs, ev);
    u16 v;
    __builtin_memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 2);
    return v;
}

INTERP_INLINE void commit_pending_load(CPUState* ctx) {
    ctx->gpr[s_ld_pend_rt] = s_ld_pend_val;
    ctx->gpr[0] = 0;
    s_ld_pend_armed = 0;
}

// Address error raised by the interpreter itself (code 4 load or jump target,
// 5 store).
__attribute__((noinline)) int address_error(CPUState* ctx, u32 pc, u32 address, u32 code) {
    u32 sr = ctx->cop0[PSX_COP0_SR];
    ctx->cop0[8] = address;
    ctx->cop0[PSX_COP0_CAUSE] = (ctx->cop0[PSX_COP0_CAUSE] & 0x7FFFFF83u) | (code << 2);
    ctx->cop0[PSX_COP0_SR] = (sr & ~0x3Fu) | ((sr & 0xFu) << 2);
    ctx->cop0[PSX_COP0_EPC] = pc;
    ctx->pc = (sr & (1u << 22)) ? 0xBFC00180u : 0x80000080u;
    return 1;
}

// Interrupt check after an MTC0 to SR or Cause: non-zero when an interrupt
// redirected control.
__attribute__((noinline)) int mtc0_interrupt_check(CPUState* ctx, u32 pc) {
    u32 sr = ctx->cop0[PSX_COP0_SR];
    if ((ctx->cop0[PSX_COP0_CAUSE] & sr & 0x300u) == 0 || (sr & 1u) == 0) return 0;
    g_dirty_safe_resume_pc = pc + 4;
    ctx->pc = pc + 4;
    psx_check_interrupts(ctx);
    g_dirty_safe_resume_pc = 0;
    return ctx->pc != pc + 4 ? 1 : 0;
}

// --- Widescreen filters (asked only while site tables or automatic hooks are on)

__attribute__((noinline)) bool ws_keep(u32 pc) {
    return ws_port_is_cull_branch_keep_site(pc) && ws_port_x_margin() >= 1;
}

__attribute__((noinline)) int ws_regimm(u32 pc, u32 word, u32 rt, u32 v, int taken) {
    if (rt == 0 || rt == 16) {  // BLTZ, BLTZAL
        if (ws_port_is_cull_bltz_site(pc) || (ws_port_auto_cull_on() && ws_cull_bltz_site(pc)))
            taken = ws_port_cull_bltz((s32)v);
    } else if (ws_port_is_cull_bgez_site(pc)) {
        taken = ws_port_cull_bgez((s32)v);
    }
    if (taken && ws_keep(pc)) taken = 0;
    return ws_port_nclip_branch(pc, word, v, taken);
}

__attribute__((noinline)) int ws_branch(u32 pc, u32 word, u32 op, u32 v, int taken) {
    if (taken && ws_keep(pc)) taken = 0;
    if (op == 5) return ws_port_masked_reject_site(pc, word, v, taken);
    if (op == 6 || op == 7) return ws_port_nclip_branch(pc, word, v, taken);
    return taken;
}

__attribute__((noinline)) u32 ws_addi(u32 pc, u32 word, u32 rs, u32 rt, u32 a, u32 imm) {
    u32 out;
    if (ws_port_angle_site(pc, word, &out)) return out;
    if ((word >> 26) == 9 && rs == 0 && rt != 0 && ws_port_is_signed_x_bound_site(pc, word))
        return (u32)ws_port_screen_x_bound((s32)imm);
    s32 bias = 0;
    if (ws_port_is_cull_bias_lower_site(pc))
        bias = -ws_port_activation_margin();
    else if (ws_port_is_cull_bias_site(pc))
        bias = ws_port_activation_margin();
    return a + imm + (u32)bias;
}

__attribute__((noinline)) u32 ws_slt(CPUState* ctx, u32 pc, u32 word, u32 a, u32 b, bool is_unsigned) {
    u32 r = is_unsigned ? (a < b) : ((s32)a < (s32)b);
    if (ws_port_cull_scale_site(pc, word, a, b, &r)) return r;
    if (!is_unsigned && ws_port_aspect_cone_site(ctx, pc, word, r, &r)) return r;
    if (ws_port_cull_keep_site(pc, word, r, &r)) return r;
    return r;
}

__attribute__((noinline)) u32 ws_slti(CPUState* ctx, u32 pc, u32 word, u32 a, u32 imm) {
    u32 r = (s32)a < (s32)imm;
    u32 out;
    if (ws_port_aspect_cone_site(ctx, pc, word, r, &out)) return out;
    if (ws_port_cull_keep_site(pc, word, r, &out)) return out;
    if (ws_port_is_cull_depth_site(pc)) return (s32)a < ws_port_depth_bound((s32)imm);
    if (ws_port_is_cull_slti_lower_site(pc)) return ws_port_cull_slti_lower((s32)a, (s32)imm) != 0;
    if (ws_port_is_cull_slti_site(pc) || (ws_port_auto_cull_on() && ws_port_is_cull_w_imm((s32)imm) && ws_cull_site(pc)))
        return ws_port_cull_slti((s32)a, (s32)imm) != 0;
    return r;
}

__attribute__((noinline)) u32 ws_sltiu(u32 pc, u32 word, u32 a, u32 imm) {
    u32 r = a < imm;
    u32 out;
    if (ws_port_cull_keep_site(pc, word, r, &out)) return out;
    if (ws_port_is_cull_depth_site(pc)) return a < (u32)ws_port_depth_bound((s32)imm);
    if (ws_port_is_cull_vxrange_site(pc)) return ws_port_cull_vxrange(a, (s32)imm) != 0;
    if (ws_port_is_cull_range_site(pc)) return a < imm + 2u * (u32)ws_port_activation_margin();
    if (ws_port_auto_cull_on() && ws_port_is_cull_w_imm((s32)imm) && ws_cull_site(pc))
        return ws_port_cull_sltiu(a, (s32)imm) != 0;
    return r;
}

__attribute__((noinline)) u32 ws_lw(u32 pc, u32 v) {
    if (ws_port_is_local_viewport_width_site(pc)) return (u32)ws_port_local_viewport_width((s32)v);
    if (ws_port_is_cull_plane_nx_site(pc)) return (u32)ws_port_plane_nx((s32)v);
    if (ws_port_is_cull_xclip_load_site(pc)) return (u32)ws_port_xclip_bound((s32)v);
    return ws_clip_edge_load(pc, v);
}

// --- Loads and stores -------------------------------------------------------

INTERP_INLINE u32 merge_lwl(u32 old, u32 mem, u32 addr) {
    u32 sh = (addr & 3u) * 8;
    return (old & (0x00FFFFFFu >> sh)) | (mem << (24 - sh));
}
INTERP_INLINE u32 merge_lwr(u32 old, u32 mem, u32 addr) {
    u32 sh = (addr & 3u) * 8;
    return (old & (u32)((u64)0xFFFFFF00u << (24 - sh))) | (mem >> sh);
}

// Result of a load: register write, precise-geometry note, and under the
// load-delay emulation the old value stays visible for one more instruction.
template <bool P>
INTERP_INLINE int finish_load(CPUState* ctx, u32 word, u32 rt, u32 addr, u32 v, bool ld_delay, u32 ld_old) {
    u32* const r = ctx->gpr;
    set_reg(ctx, rt, v);
    if (!P && g_pgxp_active) psx_pgxp_load(ctx, word, addr, v);
    if (__builtin_expect(ld_delay, 0) && r[rt] != ld_old) {
        if (s_ld_pend_armed && s_ld_pend_rt != rt) commit_pending_load(ctx);
        s_ld_pend_armed = 1;
        s_ld_pend_age = 0;
        s_ld_pend_rt = rt;
        s_ld_pend_val = r[rt];
        r[rt] = ld_old;
    }
    return 0;
}

}  // namespace

// Whether the plain executor applies (see exec_inline).
inline bool run_is_plain();

// The executor. Returns 0 when execution continues at *next, non-zero when
// control left the straight line (ctx->pc holds the target).
template <bool P>
__attribute__((noinline)) void delay_slot(CPUState* ctx, u32 addr, bool kreg);

inline bool is_control_transfer(u32 word) {
    const u32 op = word >> 26;
    return (op >= 1 && op <= 7) || (op == 0 && ((word & 63u) == 8 || (word & 63u) == 9));
}

// A call's delay slot is decided before the call does anything: a control
// transfer there is reported (and the call not made), so a refused first
// instruction really left everything untouched.
INTERP_INLINE bool call_slot_refused(CPUState* ctx, u32 slot) {
    const u32 word = fetch_word(ctx, slot);
    if (__builtin_expect(!is_control_transfer(word), 1)) return false;
    unsupported(slot, word, kReasonDelaySlot);
    return true;
}

// P ("plain"): no plug-in instruction hooks, draw-distance clamp, lockstep
// replay, widescreen sites, precise-geometry tracking or scaled clock; the run
// loop picks it when all of those are off. kreg: the PC lies in kernel RAM or
// the BIOS ROM (loads there have the architectural load delay).
// Branch and jump ends. L (in the run loop): the delay slot runs as the loop's
// next instruction (s_branch_target holds the target, result 2); otherwise it
// runs here, nested.
constexpr int EXEC_BRANCH_PENDING = 2;
u32 s_branch_target = 0;
template <bool P, bool L>
INTERP_INLINE int branch(CPUState* ctx, u32 pc, u32 target, bool kreg) {
    if (L) {
        s_branch_target = target;
        return EXEC_BRANCH_PENDING;
    }
    delay_slot<P>(ctx, pc + 4, kreg);
    ctx->pc = target;
    return 1;
}

// Instruction fields, extracted where a case needs them.
#define F_RS ((word >> 21) & 31u)
#define F_RT ((word >> 16) & 31u)
#define F_RD ((word >> 11) & 31u)
#define F_SA ((word >> 6) & 31u)
#define F_IMM (sext16(word))

// Instruction body: the cycle step and the instruction's effect (steps 8-11).
template <bool P, bool L>
static INTERP_INLINE int exec_body(CPUState* ctx, u32 pc, u32 word, u32* next, bool kreg) {
    const u32 op = word >> 26;
    // Load delay applies to loads in kernel RAM and the BIOS ROM (the old value
    // of rt is the one before this instruction).
    const bool ld_delay = __builtin_expect(kreg, 0) && op - 0x20u < 7u && F_RT != 0;
    const u32 ld_old = ld_delay ? ctx->gpr[F_RT] : 0;
    u32* const r = ctx->gpr;
    const bool ws = !P && g_psx_ws_interp_sites != 0;

    // One decode: primary opcodes 0-63, SPECIAL functions 64-127.
    const u32 key = op != 0 ? op : 64u + (word & 63u);
    switch (key) {
    // --- SPECIAL ---
    case 64 + 0x00: {  // SLL
        step3<P>(ctx, F_RT, F_RD, 0);
        const u32 a = r[F_RT];
        set_reg(ctx, F_RD, a << F_SA);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, F_SA);
        return 0;
    }
    case 64 + 0x02: {  // SRL
        step3<P>(ctx, F_RT, F_RD, 0);
        const u32 a = r[F_RT];
        set_reg(ctx, F_RD, a >> F_SA);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, F_SA);
        return 0;
    }
    case 64 + 0x03: {  // SRA
        step3<P>(ctx, F_RT, F_RD, 0);
        const u32 a = r[F_RT];
        set_reg(ctx, F_RD, (u32)((s32)a >> F_SA));
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, F_SA);
        return 0;
    }
    case 64 + 0x04: case 64 + 0x06: case 64 + 0x07: {  // SLLV, SRLV, SRAV
        step3<P>(ctx, F_RS, F_RT, F_RD);
        const u32 a = r[F_RT], s = r[F_RS] & 31u, fn = word & 63u;
        const u32 v = fn == 4 ? a << s : fn == 6 ? a >> s : (u32)((s32)a >> s);
        set_reg(ctx, F_RD, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, s);
        return 0;
    }
    case 64 + 0x08: {  // JR
        step3<P>(ctx, F_RS, F_RD, 0);
        const u32 target = r[F_RS];
        if (target & 3u) return address_error(ctx, pc, target, 4);
        psx_note_jump_target(target);
        return branch<P, L>(ctx, pc, target, kreg);
    }
    case 64 + 0x09: {  // JALR
        if (call_slot_refused(ctx, pc + 4)) return 1;
        step3<P>(ctx, F_RS, F_RD, 0);
        const u32 target = r[F_RS];
        if (target & 3u) return address_error(ctx, pc, target, 4);
        psx_note_jump_target(target);
        if (F_RD != 0) set_reg(ctx, F_RD, pc + 8);
        if (F_RD != 31) {
            const u32 slot = callret_armed() ? callret_begin(ctx, pc, target) : 0xFFFFFFFFu;
            delay_slot<P>(ctx, pc + 4, kreg);
            ctx->pc = target;
            callret_end(slot, ctx, 14);
            return 1;
        }
        u32 link_next = *next;  // a local, so that the caller's next stays in a register
        const int rc = interp_call_out(ctx, pc, target, pc + 8, 1, &link_next);
        *next = link_next;
        return rc;
    }
    case 64 + 0x0C:  // SYSCALL
        step<P>(ctx);
        ctx->pc = pc;
        psx_syscall(ctx, (word >> 6) & 0xFFFFFu);
        return ctx->pc != 0 ? 1 : 0;
    case 64 + 0x0D:  // BREAK
        step<P>(ctx);
        ctx->pc = pc;
        psx_break(ctx, (word >> 6) & 0xFFFFFu, pc);
    case 64 + 0x10: case 64 + 0x12: {  // MFHI, MFLO
        step3<P>(ctx, F_RD, 0, 0);
        psx_muldiv_stall(ctx);
        const u32 v = (word & 63u) == 0x10 ? ctx->hi : ctx->lo;
        set_reg(ctx, F_RD, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, v, v, 0);
        return 0;
    }
    case 64 + 0x11: case 64 + 0x13: {  // MTHI, MTLO
        step3<P>(ctx, F_RS, 0, 0);
        const u32 v = r[F_RS];
        if ((word & 63u) == 0x11)
            ctx->hi = v;
        else
            ctx->lo = v;
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, v, v, 0);
        return 0;
    }
    case 64 + 0x18: case 64 + 0x19: {  // MULT, MULTU
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS], b = r[F_RT];
        const bool sgn = (word & 63u) == 0x18;
        const u64 p = sgn ? (u64)((s64)(s32)a * (s32)b) : (u64)a * b;
        ctx->hi = (u32)(p >> 32);
        ctx->lo = (u32)p;
        psx_muldiv_set(ctx, sgn ? psx_mult_latency_s(a) : psx_mult_latency_u(a));
        if (!P && g_pgxp_active) psx_pgxp_muldiv(ctx, word, ctx->hi, ctx->lo, a, b);
        return 0;
    }
    case 64 + 0x1A: {  // DIV
        step3<P>(ctx, F_RS, F_RT, 0);
        const s32 n = (s32)r[F_RS], d = (s32)r[F_RT];
        if (d == 0) {
            ctx->hi = (u32)n;
            ctx->lo = n >= 0 ? 0xFFFFFFFFu : 1u;
        } else if ((u32)n == 0x80000000u && d == -1) {
            ctx->hi = 0;
            ctx->lo = 0x80000000u;
        } else {
            ctx->hi = (u32)(n % d);
            ctx->lo = (u32)(n / d);
        }
        psx_muldiv_set(ctx, 37);
        if (!P && g_pgxp_active) psx_pgxp_muldiv(ctx, word, ctx->hi, ctx->lo, (u32)n, (u32)d);
        return 0;
    }
    case 64 + 0x1B: {  // DIVU
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 n = r[F_RS], d = r[F_RT];
        ctx->hi = d ? n % d : n;
        ctx->lo = d ? n / d : 0xFFFFFFFFu;
        psx_muldiv_set(ctx, 37);
        if (!P && g_pgxp_active) psx_pgxp_muldiv(ctx, word, ctx->hi, ctx->lo, n, d);
        return 0;
    }
    case 64 + 0x20: case 64 + 0x21: {  // ADD, ADDU (no overflow trap)
        step3<P>(ctx, F_RS, F_RT, F_RD);
        if (__builtin_expect(ws, 0) && (word & 63u) == 0x21 && ws_port_backdrop_preload() &&
            ws_backdrop_apply(ctx, pc, word))
            return 0;
        const u32 a = r[F_RS], b = r[F_RT];
        set_reg(ctx, F_RD, a + b);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, b);
        return 0;
    }
    case 64 + 0x22: case 64 + 0x23: {  // SUB, SUBU
        step3<P>(ctx, F_RS, F_RT, F_RD);
        const u32 a = r[F_RS], b = r[F_RT];
        u32 v = a - b;
        if (__builtin_expect(ws, 0) && F_RS == 0 && ws_port_is_cull_negsub_site(pc)) v = (u32)(-(ws_port_x_margin() + (s32)b));
        set_reg(ctx, F_RD, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, b);
        return 0;
    }
    case 64 + 0x24: {  // AND
        step3<P>(ctx, F_RS, F_RT, F_RD);
        const u32 a = r[F_RS], b = r[F_RT];
        set_reg(ctx, F_RD, a & b);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, b);
        return 0;
    }
    case 64 + 0x25: {  // OR
        step3<P>(ctx, F_RS, F_RT, F_RD);
        if (__builtin_expect(ws, 0) && ws_port_backdrop_preload() && ws_backdrop_apply(ctx, pc, word)) return 0;
        const u32 a = r[F_RS], b = r[F_RT];
        set_reg(ctx, F_RD, a | b);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, b);
        return 0;
    }
    case 64 + 0x26: {  // XOR
        step3<P>(ctx, F_RS, F_RT, F_RD);
        const u32 a = r[F_RS], b = r[F_RT];
        set_reg(ctx, F_RD, a ^ b);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, b);
        return 0;
    }
    case 64 + 0x27: {  // NOR
        step3<P>(ctx, F_RS, F_RT, F_RD);
        const u32 a = r[F_RS], b = r[F_RT];
        set_reg(ctx, F_RD, ~(a | b));
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RD], a, b);
        return 0;
    }
    case 64 + 0x2A: case 64 + 0x2B: {  // SLT, SLTU
        step3<P>(ctx, F_RS, F_RT, F_RD);
        const u32 a = r[F_RS], b = r[F_RT];
        const bool uns = (word & 63u) == 0x2B;
        u32 v = uns ? (u32)(a < b) : (u32)((s32)a < (s32)b);
        if (__builtin_expect(ws, 0)) v = ws_slt(ctx, pc, word, a, b, uns);
        set_reg(ctx, F_RD, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, v, 0, 0);
        return 0;
    }
    // --- REGIMM ---
    case 0x01: {
        if (F_RT != 0 && F_RT != 1 && F_RT != 16 && F_RT != 17) return unsupported(pc, word, kReasonRegimm);
        const bool link = F_RT >= 16;
        step3<P>(ctx, F_RS, link ? 31u : 0u, 0);
        const u32 v = r[F_RS];
        int taken = (F_RT & 1u) ? (s32)v >= 0 : (s32)v < 0;
        if (__builtin_expect(ws, 0)) taken = ws_regimm(pc, word, F_RT, v, taken);
        if (link) r[31] = pc + 8;
        return branch<P, L>(ctx, pc, taken ? pc + 4 + (F_IMM << 2) : pc + 8, kreg);
    }
    case 0x02: {  // J
        step<P>(ctx);
        const u32 target = ((pc + 4) & 0xF0000000u) + ((word & 0x3FFFFFFu) << 2);
        psx_note_jump_target(target);
        return branch<P, L>(ctx, pc, target, kreg);
    }
    case 0x03: {  // JAL
        if (call_slot_refused(ctx, pc + 4)) return 1;
        step3<P>(ctx, 31, 0, 0);
        const u32 target = ((pc + 4) & 0xF0000000u) + ((word & 0x3FFFFFFu) << 2);
        r[31] = pc + 8;
        u32 link_next = *next;
        const int rc = interp_call_out(ctx, pc, target, pc + 8, 0, &link_next);
        *next = link_next;
        return rc;
    }
    case 0x04: case 0x05: {  // BEQ, BNE
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS], b = r[F_RT];
        int taken = (a == b) == (op == 4);
        if (__builtin_expect(ws, 0)) taken = ws_branch(pc, word, op, a, taken);
        return branch<P, L>(ctx, pc, taken ? pc + 4 + (F_IMM << 2) : pc + 8, kreg);
    }
    case 0x06: case 0x07: {  // BLEZ, BGTZ
        step3<P>(ctx, F_RS, 0, 0);
        const u32 a = r[F_RS];
        int taken = ((s32)a <= 0) == (op == 6);
        if (__builtin_expect(ws, 0)) taken = ws_branch(pc, word, op, a, taken);
        return branch<P, L>(ctx, pc, taken ? pc + 4 + (F_IMM << 2) : pc + 8, kreg);
    }
    case 0x08: case 0x09: {  // ADDI, ADDIU (no overflow trap)
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS];
        u32 v;
        if (__builtin_expect(ws, 0)) {
            if (ws_port_backdrop_preload() && ws_backdrop_apply(ctx, pc, word)) return 0;
            v = ws_addi(pc, word, F_RS, F_RT, a, F_IMM);
        } else {
            v = a + F_IMM;
        }
        set_reg(ctx, F_RT, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RT], a, F_IMM);
        return 0;
    }
    case 0x0A: {  // SLTI
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS];
        const u32 v = __builtin_expect(ws, 0) ? ws_slti(ctx, pc, word, a, F_IMM) : (u32)((s32)a < (s32)F_IMM);
        set_reg(ctx, F_RT, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, v, 0, 0);
        return 0;
    }
    case 0x0B: {  // SLTIU
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS];
        const u32 v = __builtin_expect(ws, 0) ? ws_sltiu(pc, word, a, F_IMM) : (u32)(a < F_IMM);
        set_reg(ctx, F_RT, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, v, 0, 0);
        return 0;
    }
    case 0x0C: {  // ANDI
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS];
        set_reg(ctx, F_RT, a & (word & 0xFFFFu));
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RT], a, word & 0xFFFFu);
        return 0;
    }
    case 0x0D: {  // ORI
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS], z = word & 0xFFFFu;
        u32 v = a | z;
        if (__builtin_expect(ws, 0) && F_RS == 0 && F_RT != 0 && ws_port_is_signed_x_bound_site(pc, word))
            v = (u32)ws_port_screen_x_bound((s32)z);
        set_reg(ctx, F_RT, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RT], a, z);
        return 0;
    }
    case 0x0E: {  // XORI
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 a = r[F_RS];
        set_reg(ctx, F_RT, a ^ (word & 0xFFFFu));
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, r[F_RT], a, word & 0xFFFFu);
        return 0;
    }
    case 0x0F: {  // LUI
        step3<P>(ctx, F_RT, 0, 0);
        u32 v = word << 16;
        if (__builtin_expect(ws, 0) && ws_port_is_signed_x_bound_site(pc, word)) v = (u32)ws_port_player_x_bound((s32)v);
        set_reg(ctx, F_RT, v);
        if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, v, 0, 0);
        return 0;
    }
    case 0x10: {  // COP0
        if (F_RS == 0 || F_RS == 2) {  // MFC0, CFC0
            const u32 v = ctx->cop0[F_RD];
            step<P>(ctx);
            set_reg(ctx, F_RT, v);
            ctx->load_pending = (u8)F_RT;
            ctx->load_latency = 0;
            if (!P && g_pgxp_active) psx_pgxp_alu(ctx, word, v, 0, 0);
            return 0;
        }
        if (F_RS == 4 || F_RS == 6) {  // MTC0, CTC0
            step<P>(ctx);
            const u32 v = r[F_RT];
            if (F_RD == PSX_COP0_CAUSE) {
                ctx->cop0[13] = (ctx->cop0[13] & ~0x300u) | (v & 0x300u);
                return mtc0_interrupt_check(ctx, pc);
            }
            ctx->cop0[F_RD] = v;
            if (F_RD == PSX_COP0_SR) return mtc0_interrupt_check(ctx, pc);
            return 0;
        }
        if (F_RS == 16 && (word & 63u) == 16) {  // RFE
            step<P>(ctx);
            u32& sr = ctx->cop0[PSX_COP0_SR];
            sr = (sr & ~0xFu) | ((sr >> 2) & 0xFu);
            psx_rfe_mark_escape();
            return 0;
        }
        return unsupported(pc, word, kReasonCop0);
    }
    case 0x12: {  // COP2
        if (F_RS >= 16) {
            step<P>(ctx);
            gte_execute_at(ctx, word, pc);  // the whole COP2 word and its address
            return 0;
        }
        if (F_RS == 0 || F_RS == 2) {  // MFC2, CFC2
            step<P>(ctx);
            psx_gte_read(ctx, F_RT);
            const u32 v = F_RS == 0 ? gte_read_data(ctx, F_RD) : gte_read_ctrl(ctx, F_RD);
            set_reg(ctx, F_RT, v);
            if (!P && g_pgxp_active) psx_pgxp_cop2(ctx, word, v, 0);
            return 0;
        }
        if (F_RS == 4 || F_RS == 6) {  // MTC2, CTC2
            step<P>(ctx);
            psx_gte_stall(ctx);
            const u32 v = r[F_RT];
            if (F_RS == 4)
                gte_write_data(ctx, F_RD, v);
            else
                gte_write_ctrl(ctx, F_RD, v);
            if (!P && g_pgxp_active) psx_pgxp_cop2(ctx, word, v, 0);
            return 0;
        }
        return unsupported(pc, word, kReasonCop2);
    }
    case 0x20: case 0x24: {  // LB, LBU
        const u32 addr = r[F_RS] + F_IMM;
        const u32 b = psx_cyc_load_byte(ctx, addr, F_RT, bit(F_RS));
        const u32 v = op == 0x20 ? (u32)(s32)(s8)b : (b & 0xFFu);
        return finish_load<P>(ctx, word, F_RT, addr, v, ld_delay, ld_old);
    }
    case 0x21: case 0x25: {  // LH, LHU
        const u32 addr = r[F_RS] + F_IMM;
        if (addr & 1u) return address_error(ctx, pc, addr, 4);
        u32 v = load_half<P>(ctx, addr, F_RT, F_RS);
        v = op == 0x21 ? sext16(v) : (v & 0xFFFFu);
        if (__builtin_expect(ws, 0)) v = ws_clip_edge_load(pc, v);
        return finish_load<P>(ctx, word, F_RT, addr, v, ld_delay, ld_old);
    }
    case 0x23: {  // LW
        const u32 addr = r[F_RS] + F_IMM;
        if (addr & 3u) return address_error(ctx, pc, addr, 4);
        u32 v = load_word<P>(ctx, addr, F_RT, F_RS);
        if (__builtin_expect(ws, 0)) v = ws_lw(pc, v);
        return finish_load<P>(ctx, word, F_RT, addr, v, ld_delay, ld_old);
    }
    case 0x22: {  // LWL
        const u32 addr = r[F_RS] + F_IMM;
        const u32 v = merge_lwl(r[F_RT], load_word<P>(ctx, addr & ~3u, F_RT, F_RS), addr);
        return finish_load<P>(ctx, word, F_RT, addr, v, ld_delay, ld_old);
    }
    case 0x26: {  // LWR
        const u32 addr = r[F_RS] + F_IMM;
        const u32 v = merge_lwr(r[F_RT], load_word<P>(ctx, addr & ~3u, F_RT, F_RS), addr);
        return finish_load<P>(ctx, word, F_RT, addr, v, ld_delay, ld_old);
    }
    case 0x28: {  // SB
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 addr = r[F_RS] + F_IMM, v = r[F_RT];
        g_debug_last_store_pc = pc;
        ctx->write8(addr, v & 0xFFu);
        if (!P && g_pgxp_active) psx_pgxp_store(ctx, word, addr, v);
        return 0;
    }
    case 0x29: {  // SH
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 addr = r[F_RS] + F_IMM;
        u32 v = r[F_RT];
        if (addr & 1u) return address_error(ctx, pc, addr, 5);
        if (__builtin_expect(ws, 0) && ws_port_is_backdrop_site(pc)) v = (u32)ws_port_backdrop_x((s32)sext16(v));
        g_debug_last_store_pc = pc;
        ctx->write16(addr, v & 0xFFFFu);
        if (!P && g_pgxp_active) psx_pgxp_store(ctx, word, addr, v);
        return 0;
    }
    case 0x2B: {  // SW
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 addr = r[F_RS] + F_IMM, v = r[F_RT];
        if (addr & 3u) return address_error(ctx, pc, addr, 5);
        g_debug_last_store_pc = pc;
        ctx->write32(addr, v);
        if (!P && g_pgxp_active) psx_pgxp_store(ctx, word, addr, v);
        return 0;
    }
    case 0x2A: case 0x2E: {  // SWL, SWR
        step3<P>(ctx, F_RS, F_RT, 0);
        const u32 addr = r[F_RS] + F_IMM, a = addr & ~3u, sh = (addr & 3u) * 8, v = r[F_RT];
        const u32 mem = ctx->read32(a);
        const u32 out = op == 0x2A ? (mem & (u32)((u64)0xFFFFFF00u << sh)) | (v >> (24 - sh))
                                   : (mem & (0x00FFFFFFu >> (24 - sh))) | (v << sh);
        g_debug_last_store_pc = pc;
        ctx->write32(a, out);
        if (!P && g_pgxp_active) psx_pgxp_store(ctx, word, addr, v);
        return 0;
    }
    case 0x32: {  // LWC2
        step<P>(ctx);
        const u32 addr = r[F_RS] + F_IMM;
        psx_gte_stall(ctx);
        const u32 v = psx_cyc_lwc2_read(ctx, addr);
        gte_write_data(ctx, F_RT, v);
        if (!P && g_pgxp_active) psx_pgxp_cop2(ctx, word, v, addr);
        return 0;
    }
    case 0x3A: {  // SWC2
        step<P>(ctx);
        const u32 addr = r[F_RS] + F_IMM;
        psx_gte_stall(ctx);
        g_debug_last_store_pc = pc;
        const u32 v = gte_read_data(ctx, F_RT);
        ctx->write32(addr, v);
        gte_precision_store_word(addr, F_RT);
        if (!P && g_pgxp_active) psx_pgxp_cop2(ctx, word, v, addr);
        return 0;
    }
    default:
        if (key >= 64) {  // other SPECIAL functions: no effect
            step<P>(ctx);
            return 0;
        }
        return unsupported(pc, word, kReasonPrimary);
    }
}

#undef F_RS
#undef F_RT
#undef F_RD
#undef F_SA
#undef F_IMM

// The executor (steps 1-7, then the body). Returns 0 when execution continues
// at *next, non-zero when control left the straight line (ctx->pc holds the
// target; EXEC_BRANCH_PENDING in the run loop).
template <bool P, bool L = false>
static INTERP_INLINE int exec_inline(CPUState* ctx, u32 pc, u32 word, u32* next, bool kreg) {
    // 1. Pending load of the load-delay emulation.
    if (__builtin_expect(s_ld_pend_armed, 0)) {
        if (s_ld_pend_age)
            commit_pending_load(ctx);
        else if ((word & 0xEC000000u) == 0x88000000u && ((word >> 16) & 31u) == s_ld_pend_rt)
            commit_pending_load(ctx);
        else
            s_ld_pend_age = 1;
    }
    // 2. Plug-in instruction hooks.
    if (!P && __builtin_expect(g_psx_mod_instruction_hooks != 0, 0)) mods_port_instruction(ctx, pc, word);
    // 3. (The old value of a delayed load's register is taken by the body.)
    // 4. Draw-distance clamp.
    if (!P && __builtin_expect(g_psx_draw_distance_clamp_live != 0, 0)) psx_draw_distance_clamp_apply(ctx, pc, word);
    // 5. Executed-code bitmap.
    const u32 phys = pc & 0x1FFFFFFFu;
    if ((pc & 3u) == 0 && phys < g_psx_ram_size) {
        u32& w = g_dirty_ram_exec_pc_bitmap[phys >> 7];
        const u32 b = 1u << ((phys >> 2) & 31u);
        if (!(w & b)) {
            w |= b;
            g_dirty_ram_exec_page_bitmap[phys >> 17] |= 1u << ((phys >> 12) & 31u);
        }
    }
    // 6. Straight-line continuation.
    *next = pc + 4;
    // 7. Instruction fetch timing.
    if (P || !g_ls_replay_active) {
        const int ic = g_psx_icache_active;
        if (ic < 0)
            psx_icache_fetch(ctx, pc);
        else if (ic > 0 && g_psx_icache_tv[(pc & 0xFFCu) >> 2] != pc)
            psx_icache_fetch_miss(ctx, pc);
    }
    return exec_body<P, L>(ctx, pc, word, next, kreg);
}

// The instruction in a branch's delay slot; a control transfer there is not
// executed but reported as unsupported.
template <bool P>
__attribute__((noinline)) void delay_slot(CPUState* ctx, u32 addr, bool kreg) {
    const u32 word = fetch_word(ctx, addr);
    ++g_dirty_ram_insns_run;
    if (is_control_transfer(word)) {
        unsupported(addr, word, kReasonDelaySlot);
        return;
    }
    u32 next;
    (void)exec_inline<P>(ctx, addr, word, &next, kreg);
}

extern "C" {

int exec_one_fetched(CPUState* ctx, u32 pc, u32 word, u32* next) {
    return exec_inline<false>(ctx, pc, word, next, kernel_or_rom(pc));
}

u32 fetch_word(CPUState* ctx, u32 addr) {
    const u32 p = addr & 0x1FFFFFFFu;
    if (p < 0x800000u) {
        u32 w;
        __builtin_memcpy(&w, g_psx_ram + (p & g_psx_ram_mask & ~3u), 4);
        return w;
    }
    return ctx->read32(addr & ~3u);
}

// A call's delay slot takes the plain executor when the run loop would.
void exec_delay_slot(CPUState* ctx, u32 addr) {
    if (run_is_plain())
        delay_slot<true>(ctx, addr, kernel_or_rom(addr));
    else
        delay_slot<false>(ctx, addr, kernel_or_rom(addr));
}

void interp_raise_reserved_instruction(CPUState* ctx, u32 at) {
    const u32 sr = ctx->cop0[PSX_COP0_SR];
    ctx->cop0[PSX_COP0_EPC] = at;
    ctx->cop0[PSX_COP0_CAUSE] = (ctx->cop0[PSX_COP0_CAUSE] & 0x7FFFFF83u) | 0x28u;
    ctx->cop0[PSX_COP0_SR] = psx_sr_push(sr);
    ctx->pc = (sr & (1u << 22)) ? 0xBFC00180u : 0x80000080u;
}

// --- Pending-load records ----------------------------------------------------

void dirty_ram_ld_delay_save(u32* record) {
    if (!record) return;
    record[0] = s_ld_pend_rt;
    record[1] = s_ld_pend_val;
    record[2] = (u32)s_ld_pend_age;
    record[3] = (u32)s_ld_pend_armed;
}

void dirty_ram_ld_delay_restore(const u32* record) {
    if (!record) return;
    s_ld_pend_rt = record[0] & 31u;
    s_ld_pend_val = record[1];
    s_ld_pend_age = (int)record[2];
    s_ld_pend_armed = (int)record[3];
}

void dirty_ram_ld_delay_discard(void) {
    s_ld_pend_armed = 0;
    s_ld_pend_age = 0;
    s_ld_pend_rt = 0;
    s_ld_pend_val = 0;
}

void dirty_ram_ld_delay_flush(CPUState* ctx) {
    if (!s_ld_pend_armed) return;
    commit_pending_load(ctx);
}

// --- Hand-over to translated code ---------------------------------------------

namespace {
constexpr u32 kNotedCallTarget = 0x8001A954u;  // calls to it are noted in g_site_interp
}  // namespace

int interp_enter_compiled(CPUState* ctx, u32 target) {
    if (target == kNotedCallTarget) site_history_note(&g_site_interp);
    if (!psx_game_text_native_ok(target)) return 0;
    ++g_interp_compiled_entries;
    static const bool owner = [] {
        const char* v = std::getenv("PSX_MIXED_OWNER");
        return !(v && v[0] == '0');
    }();
    if (owner) {
        static const u64 budget = [] {
            const char* v = std::getenv("PSX_MIXED_STACK_KB");
            long kb = 700;
            if (v && v[0]) kb = std::strtol(v, nullptr, 10);
            if (kb <= 64) kb = 64;
            return (u64)kb * 1024u;
        }();
        static const char* base = [] {
            pthread_attr_t attr;
            void* addr = nullptr;
            size_t size = 0;
            if (pthread_getattr_np(pthread_self(), &attr) == 0) {
                pthread_attr_getstack(&attr, &addr, &size);
                pthread_attr_destroy(&attr);
            }
            return addr ? static_cast<const char*>(addr) + size : nullptr;
        }();
        // Measured against the stack in use: a guest thread's fiber has its
        // own, of its own size.
        const char here = 0;
        size_t fiber_bytes = 0;
        const char* top = psx_fiber_stack_top(&fiber_bytes);
        u64 limit = budget;
        if (top) {
            const u64 cap = fiber_bytes - fiber_bytes / 4;
            if (cap < limit) limit = cap;
        } else {
            top = base;
        }
        if (top && (u64)(top - &here) > limit) {
            // Too deep on the host stack: unwind and let the dispatcher run it.
            ctx->pc = target;
            g_psx_call_bail = 1;
            return 1;
        }
    }
    ++g_mixed_depth;
    const int phase = g_exec_phase;
    g_exec_phase = 3;
    // The function-level lockstep check is armed around the call.
    const bool lsf = __builtin_expect(g_ls_func_window_set != 0, 0);
    if (lsf) ls_func_enter(target, 1);
    const int ran = psx_dispatch_game_compiled(ctx, target);
    if (lsf) ls_func_exit(target, ctx, ran);
    g_exec_phase = phase;
    --g_mixed_depth;
    return ran;
}

int interp_enter_compiled_runs_nothing(u32 target) {
    return target != kNotedCallTarget && !psx_game_text_native_ok(target);
}

// --- Stand-alone stepping interface (inactive) -------------------------------

int interp_init(void) { return 0; }
int interp_step(void) { return 0; }
int interp_run(void) { return 0; }
int interp_hit_breakpoint(void) { return 0; }
int interp_break_add(u32) { return -1; }
int interp_break_remove(u32) { return 0; }
int interp_break_clear_all(void) { return 0; }
int interp_trace_enable(int) { return 0; }
int interp_trace_count(void) { return 0; }
int interp_trace_get(u32, u32*) { return 0; }

}  // extern "C"

// --- The interpretive run of the mixed dispatch --------------------------------

namespace {

__attribute__((noinline)) void latch_unsupported(CPUState* ctx, u32 entry, u32 ra, u32 sp, u32 pc, u32 word,
                                                 const char* reason, u64 n) {
    (void)ctx;
    g_dirty_unsupported_latch = {entry, ra, sp, pc, word, reason, n};
}

inline void end_run(CPUState* ctx) {
    ++g_dirty_ram_blocks_run;
    if (s_ld_pend_armed) commit_pending_load(ctx);
}

}  // namespace

// Whether the plain executor applies (see exec_inline).
inline bool run_is_plain() {
    return g_psx_mod_instruction_hooks == 0 && g_psx_draw_distance_clamp_live == 0 && !g_ls_replay_active &&
           g_psx_ws_interp_sites == 0 && !g_pgxp_active && g_psx_gcs_recip_q16 == 0x10000u &&
           !g_event_step_conservative;
}

namespace {

enum FastHow {
    FAST_GUARD,
    FAST_STRAIGHT,
    FAST_LEFT,
    FAST_UNSUPPORTED,
    FAST_DELAY_SLOT,
    FAST_CONTINUE,
    FAST_ENDED,
    FAST_STEPPED,  // (one transfer asked for) continue at pc on the same page
};
struct FastExit {
    u32 pc, next, delay_target;
    u64 n;
};

// The fast paths' steps of a branch's delay slot ds (its word dword at off on
// the page, a word that transfers nothing): marked as run, fetched and run.
template <bool IC>
__attribute__((always_inline)) inline void run_delay_slot(CPUState* ctx, u32 ds, u32 dword, u32 off, u32* bm,
                                                          u32* page_bm, u32 page_bit, u64& n) {
    u32& w = bm[off >> 7];
    const u32 b = 1u << ((off >> 2) & 31u);
    if (__builtin_expect(!(w & b), 0)) {
        w |= b;
        *page_bm |= page_bit;
    }
    if (IC && g_psx_icache_tv[off >> 2] != ds) psx_icache_fetch_miss(ctx, ds);
    u32 dnext = ds + 4;
    (void)exec_body<true, true>(ctx, ds, dword, &dnext, false);
    ++n;
    ++g_dirty_ram_insns_run;
}

// A followed transfer to t offered to the overlay loader, else to the mods'
// function-entry hooks: 0 nothing was called, 1 one was called and declined,
// 2 it took the run over.
__attribute__((always_inline)) inline int entry_handoff(CPUState* ctx, u32 t) {
    if (overlay_port_is_candidate(t & 0x1FFFFFFFu & g_psx_ram_mask)) {
        if (!overlay_port_dispatch(ctx, t)) return 1;
        ++g_dirty_ram_native_handoffs;
        return 2;
    }
    if (!g_psx_mod_function_entry_hooks) return 0;
    return mods_port_function_entry(ctx, t) ? 2 : 1;
}

// The fast path of the run loop (kept apart so that its state stays in
// registers): plain code in one known-dirty RAM page outside kernel RAM, a page
// that does not hold the stop address. Straight
// runs, branches with their delay slots and taken transfers that stay on the
// page run here; everything else goes back to the general loop with the step
// it has reached (FAST_STRAIGHT: the straight-line step with next; FAST_LEFT:
// control left, ctx->pc holds the target; FAST_CONTINUE: continue at pc after
// a followed transfer; FAST_DELAY_SLOT: run the delay slot at pc; FAST_GUARD:
// re-enter at pc; FAST_ENDED: the run ends).
// IC: the instruction-cache model is on.
// one: return FAST_STEPPED at the first followed transfer instead of going on.
template <bool IC>
__attribute__((noinline)) int fast_loop(CPUState* ctx, u32 pc, u64 n, u32 cur_page, bool follow, FastExit* out,
                                        bool one = false) {
    const u32 page_phys = cur_page << 12;
    const u8* const host = g_psx_ram + (page_phys & g_psx_ram_mask);
    u32* const bm = &g_dirty_ram_exec_pc_bitmap[page_phys >> 7];
    u32* const page_bm = &g_dirty_ram_exec_page_bitmap[page_phys >> 17];
    const u32 page_bit = 1u << (cur_page & 31u);
    const u32 gen = g_dirty_ram_code_gen;
    const u32 follow_page = follow ? cur_page : 0xFFFFFFFFu;
    int how = FAST_GUARD;
    u32 next = pc;
    for (;;) {
        u32 off = pc & 0xFFCu;
        u32 word;
        __builtin_memcpy(&word, host + off, 4);
        {
            u32& w = bm[off >> 7];
            if (__builtin_expect(!((w >> ((off >> 2) & 31u)) & 1u), 0)) {
                w |= 1u << ((off >> 2) & 31u);
                *page_bm |= page_bit;
            }
        }
        if (IC && g_psx_icache_tv[off >> 2] != pc) psx_icache_fetch_miss(ctx, pc);
        next = pc + 4;
        int res = exec_body<true, true>(ctx, pc, word, &next, false);
        if (__builtin_expect(g_unsupported_seen, 0)) {
            how = FAST_UNSUPPORTED;
            break;
        }
        ++n;
        ++g_dirty_ram_insns_run;
        if (res == 0) {
            // Straight line: on to the next word of this page while the page's
            // dirty status is known (the stop address lies on another page).
            if (__builtin_expect((((next ^ pc) & 0xFFFFF000u) != 0) | (g_dirty_ram_code_gen != gen), 0)) {
                how = FAST_STRAIGHT;
                break;
            }
            pc = next;
            if (__builtin_expect(n >= 1000000u, 0)) break;
            continue;
        }
        if (res == EXEC_BRANCH_PENDING) {
            // The delay slot, when it lies on this page and transfers nothing.
            const u32 ds = pc + 4;
            off = ds & 0xFFCu;
            u32 dword = 0;
            if (off != 0) __builtin_memcpy(&dword, host + off, 4);
            const u32 dop = dword >> 26;
            if (off == 0 || (dop >= 1 && dop <= 7) || (dop == 0 && ((dword & 63u) == 8 || (dword & 63u) == 9))) {
                out->delay_target = s_branch_target;
                pc = ds;
                how = FAST_DELAY_SLOT;
                break;
            }
            const u32 branch_target = s_branch_target;
            run_delay_slot<IC>(ctx, ds, dword, off, bm, page_bm, page_bit, n);
            if (__builtin_expect(g_unsupported_seen, 0)) {
                how = FAST_UNSUPPORTED;
                break;
            }
            ctx->pc = branch_target;
        }
        // Control left the straight line: a target on this page is followed
        // here when nothing else claims it (same steps as the general loop).
        // (The stop address lies on another page, so a target on this page is
        // never the stop address; follow_page never matches when following is off.)
        how = FAST_LEFT;
        const u32 t = ctx->pc;
        if (((t & 0x1FFFFFFFu) >> 12) != follow_page || g_dirty_ram_code_gen != gen || g_psx_call_bail ||
            g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns > 4095u)
            break;
        psx_rfe_escape_check(ctx);
        const int handoff = entry_handoff(ctx, t);
        if (handoff == 2) {
            how = FAST_ENDED;
            break;
        }
        const bool called = handoff != 0;  // something ran that may have changed what is known
        ctx->pc = 0;
        pc = t;
        how = FAST_CONTINUE;
        if (__builtin_expect(called || g_dirty_ram_code_gen != gen || ((n + 1) & 0xFFFu) == 0 || n >= 1000000u, 0))
            break;
        if (one) {
            how = FAST_STEPPED;
            break;
        }
    }
    out->pc = pc;
    out->next = next;
    out->n = n;
    return how;
}


// --- Decoded blocks -------------------------------------------------------------
//
// The fast path's code decoded once per block: a straight run of words from a
// start address up to a control transfer and its delay slot, a call, the end of
// the page or kBlockMax words. Each word keeps its handler, its operand
// registers, the scoreboard slots its cycle step clears and its immediate. The
// per-instruction work of the fast path that a block-level check can replace
// is done once per block, when the block is entered under a new check stamp
// (see s_check_stamp): its words are compared with RAM (a word rewritten since
// it was decoded decodes the block again), their instruction-cache lines must
// be present (a block with a line to fill runs word by word through the fast
// path once, which fills it) and their executed records set (likewise). The
// page test (a block never leaves its page) and the instruction guard (a block
// runs only when it ends below it) are the block's too. After anything that
// may have run other code (a device service, a call, a timed access off the
// direct path, a word of the general executor, a store that may reach code)
// the stamp moves and the rest of the running block is checked again.

constexpr u32 kBlockMax = 25;  // a block and its two closing entries: 1 KB with the words
constexpr u32 kBlockSlots = 4096;
constexpr u32 kQuietMin = 2;  // the shortest quiet run worth its start-up test
constexpr u64 kGuardN = 1000000u - (kBlockMax + 2);  // below it a whole block fits under the instruction guard

enum BlockOp : u8 {
    B_ADDU, B_SUBU, B_AND, B_OR, B_XOR, B_NOR, B_SLT, B_SLTU, B_SLLV, B_SRLV, B_SRAV,
    B_SLL, B_SRL, B_SRA, B_ADDIU, B_SLTI, B_SLTIU, B_ANDI, B_ORI, B_XORI, B_LUI, B_STEP3, B_NOP,
    B_LW, B_LH, B_LHU, B_LB, B_LBU, B_SW, B_SH, B_SB,
    B_BEQ, B_BNE, B_BLEZ, B_BGTZ, B_BLTZ, B_BGEZ, B_BLTZAL, B_BGEZAL, B_J, B_JR,
    B_GENERAL, B_COP2, B_END_FALL, B_END_BRANCH, B_QUIET_HEAD, B_JAL, B_END_CALL, B_TIMED_HEAD, B_LINK, B_QLINK, B_SIDE, B_STORE_LOOP, B_COUNT,
    // The same words in a quiet run (see Block): no fetch test and no cycle
    // step of their own.
    Q_FIRST = B_COUNT, Q_LAST = Q_FIRST + B_JR
};

// Whether a word of this kind may run in a quiet run: its effect touches
// registers only.
constexpr bool quiet_kind(u8 op) { return op <= B_JR && (op < B_LW || op > B_SB); }
// The RAM loads a timed run may hold (see TimedRun).
constexpr bool timed_load_kind(u8 op) { return op == B_LW || op == B_LH || op == B_LHU; }

struct BlockInsn {
    u8 op;
    u8 q;             // the handler in a quiet run (op outside one)
    u8 d, s, t;       // destination, first and second operand registers
    u8 c0, c1, c2;    // scoreboard slots the cycle step clears
    u8 ds;            // branches: 1 when the delay slot runs in the block; general words: 1 when
                      // the word touches registers, the multiply unit and the GTE only
    u8 plain_op;      // a quiet run's first word: its own handler
    u8 qlen;          // a quiet run's first word: the run's length
    u8 at;            // the word's index in the block
    u32 imm;          // sign- or zero-extended immediate, shift amount or jump target (B_LINK: the target)
    u32 word;         // the word as decoded
    u8 qlink;         // a quiet run's first word: its words before the run's B_LINK (0: none)
    u8 pad[3];
    u64 qclear;       // a quiet run's first word: the slots its words clear (bit i: slot i); B_JAL: the
                      // check stamp under which its call was last found to go on here (0: never)
};
static_assert(sizeof(BlockInsn) == 32, "a decoded word is 32 bytes");

struct Block {
    u32 pc;           // first guest address
    u32 len;          // entries (a delay slot and a B_LINK included)
    u32 bm;           // first of the two executed-word bitmap words covering the block
    // A block runs on through one unconditional jump on its page (J, or BEQ
    // with one register twice) whose delay slot it holds: behind the slot an
    // entry B_LINK (at index split) moves pc to the target, and the words
    // from the target follow. Or, in the same place, it runs on through one
    // conditional branch whose delay slot it holds into the words that follow
    // the slot, when those words ran before: behind the slot an entry B_SIDE
    // goes on at them when the branch is not taken and leaves the block
    // otherwise. split 0: neither.
    u16 split;
    u16 pad;
    u32 pc2;          // the guest address of entry split + 1
    u32 pad2;
    u64 mask;         // the block's bits in them (the first word in the low half)
    u64 checked;      // the check stamp under which the block was last found current (0: never)
    // Quiet runs: kQuietMin or more consecutive words that touch registers only.
    // Reached with no load in flight and no running shadow, each of them
    // would pay one cycle from the clock and clear its operands' shadow
    // counters; when no device is due within them, no instruction-cache line
    // misses and the words are as decoded, the first word (handler
    // B_QUIET_HEAD) charges the run's cycles and clears its counters at once
    // and the words run bare. Otherwise they run with their own handlers.
    BlockInsn ins[kBlockMax + 2];
    u32 words[kBlockMax + 2];   // the words as decoded, in order (the entry check compares them)
    u8 pad3[1024 - 40 - 36 * (kBlockMax + 2)];
};
static_assert(sizeof(Block) == 1024, "block layout");

alignas(1024) Block s_blocks[kBlockSlots];
// The block a decoded word belongs to (blocks are 1 KB and so aligned).
INTERP_INLINE Block* block_of(const BlockInsn* in) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(in) & ~(uintptr_t)1023u);
}
u32 s_block_epoch = 0;  // moves whenever a slot is (re)filled or emptied

// The check stamp. A block is checked when it is entered: its words equal RAM,
// their instruction-cache lines are present (with the cache model) and their
// executed records are set. The check holds while the stamp stays, and the
// stamp moves whenever any of that may have changed: at every start of the
// block path (anything may have run since), after anything else ran during a
// word (a device service, a call, a word of the general executor, a timed
// access off the direct path), and after a store of the block path that may
// reach code (one into a decoded word, one outside RAM, one with the cache
// isolated) or that moved the code generation.
u64 s_check_stamp = 1;
// Words that are or were part of a decoded block (bit per RAM word, by
// physical offset): a store of the block path into one moves the stamp.
u32 s_decoded_words[65536];

INTERP_INLINE u8 slot_u8(u32 r) { return (u8)slot_of(r); }

// One word's decode for the block path; returns 1 for a branch or jump whose
// delay slot follows, 2 for a word that ends the block (a call), 0 otherwise.
int decode_word(BlockInsn& d, u32 word) {
    const u32 op = word >> 26, rs = (word >> 21) & 31u, rt = (word >> 16) & 31u, rd = (word >> 11) & 31u;
    d = {};
    d.word = word;
    d.s = (u8)rs;
    d.t = (u8)rt;
    d.d = (u8)rd;
    d.c0 = d.c1 = d.c2 = 32;
    d.imm = sext16(word);
    d.op = B_GENERAL;
    {
        const u32 fn = word & 63u;
        const bool muldiv = op == 0 && ((fn >= 0x10 && fn <= 0x13) || (fn >= 0x18 && fn <= 0x1B));
        const bool cop2 = op == 0x12 && (rs >= 16 || rs == 0 || rs == 2 || rs == 4 || rs == 6);
        d.ds = (muldiv || cop2) ? 1 : 0;
    }
    auto three = [&](u32 a, u32 b, u32 c) {
        d.c0 = slot_u8(a);
        d.c1 = slot_u8(b);
        d.c2 = slot_u8(c);
    };
    if (op == 0) {
        const u32 fn = word & 63u;
        switch (fn) {
        case 0x00: case 0x02: case 0x03:
            three(rt, rd, 0);
            d.imm = (word >> 6) & 31u;
            d.op = rd == 0 ? B_STEP3 : fn == 0 ? B_SLL : fn == 2 ? B_SRL : B_SRA;
            return 0;
        case 0x04: case 0x06: case 0x07:
            three(rs, rt, rd);
            d.op = rd == 0 ? B_STEP3 : fn == 4 ? B_SLLV : fn == 6 ? B_SRLV : B_SRAV;
            return 0;
        case 0x08:
            three(rs, rd, 0);
            d.op = B_JR;
            return 1;
        case 0x09:
            return 2;  // JALR: the general executor, then the block ends
        case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x27: case 0x2A:
        case 0x2B: {
            three(rs, rt, rd);
            static const u8 ops[12] = {B_ADDU, B_ADDU, B_SUBU, B_SUBU, B_AND, B_OR, B_XOR, B_NOR, 0, 0, B_SLT, B_SLTU};
            d.op = rd == 0 ? (u8)B_STEP3 : ops[fn - 0x20];
            return 0;
        }
        default:
            return 0;  // the general executor
        }
    }
    switch (op) {
    case 0x01:
        if (rt != 0 && rt != 1 && rt != 16 && rt != 17) return 0;  // reported by the general executor
        three(rs, rt >= 16 ? 31u : 0u, 0);
        d.op = rt == 0 ? B_BLTZ : rt == 1 ? B_BGEZ : rt == 16 ? B_BLTZAL : B_BGEZAL;
        return 1;
    case 0x02:
        d.op = B_J;
        d.imm = (word & 0x3FFFFFFu) << 2;
        return 1;
    case 0x03:
        return 2;  // JAL
    case 0x04: case 0x05:
        three(rs, rt, 0);
        d.op = op == 4 ? B_BEQ : B_BNE;
        return 1;
    case 0x06: case 0x07:
        three(rs, 0, 0);
        d.op = op == 6 ? B_BLEZ : B_BGTZ;
        return 1;
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: {
        three(rs, rt, 0);
        if (op >= 0x0C) d.imm = word & 0xFFFFu;
        static const u8 ops[7] = {B_ADDIU, B_ADDIU, B_SLTI, B_SLTIU, B_ANDI, B_ORI, B_XORI};
        d.op = rt == 0 ? (u8)B_STEP3 : ops[op - 8];
        return 0;
    }
    case 0x0F:
        three(rt, 0, 0);
        d.imm = word << 16;
        d.op = rt == 0 ? B_STEP3 : B_LUI;
        return 0;
    case 0x12:
        if (rs >= 16 || rs == 0 || rs == 2 || rs == 4 || rs == 6) d.op = B_COP2;  // others: reported
        return 0;
    case 0x20: d.op = B_LB; return 0;
    case 0x21: d.op = B_LH; return 0;
    case 0x23: d.op = B_LW; return 0;
    case 0x24: d.op = B_LBU; return 0;
    case 0x25: d.op = B_LHU; return 0;
    case 0x28: three(rs, rt, 0); d.op = B_SB; return 0;
    case 0x29: three(rs, rt, 0); d.op = B_SH; return 0;
    case 0x2B: three(rs, rt, 0); d.op = B_SW; return 0;
    default:
        return 0;  // the general executor
    }
}

// Timed runs: a quiet run that also holds RAM word and halfword loads
// (handler B_TIMED_HEAD). Reached with every register's shadow counter 0 and
// no load in flight, the run's timing does not depend on anything but its
// words: the scoreboard walked here from that state gives the cycles the
// run's steps and loads charge, and the scoreboard the run leaves. The head
// then charges them at once and writes that scoreboard (nothing outside can
// see either before the run ends: its words touch registers and RAM only),
// and the words run bare. A load whose address turns out misaligned or
// outside RAM puts back the clock, the counts and the scoreboard as they
// stood before it (kept in its own entry) and runs with its own handler.
// The walk follows the block path's step (B_STEP3, B_NOP, B_J) and load
// timing (ram_load_timing_in) exactly; the entry's running register, the
// sink's counter and the pending latency stay symbolic until a load fixes them.
//
// Packed state (qclear of the head and of each load in the run):
//   byte 0: cycles (head: the run's; load: those from the load on)
//   byte 1: the one register whose counter is non-zero (32: none), byte 2 its value
//   byte 3: the sink's counter: 0 the entry's, 1 the entry's latency, 2 byte 4;
//           bit 7: the latency is still the entry's
//   byte 5: the running register (0xFF: the entry's), byte 6 load_prev, byte 7 load_pending
// (the latency is 5 once a load has run).
struct TimedRun {
    u8 st[32] = {};                     // counters 0-31, all 0 at the entry
    u8 sink_kind = 0, sink_val = 0;     // the sink's counter (see above)
    u8 cur = 0xFF, prev = 32, pend = 32;
    bool lat_entry = true;
    u32 cycles = 0;
    bool ok = true;

    void issue() {
        if (cur != 0xFF && st[cur] > 0)
            --st[cur];
        else
            ++cycles;  // the entry's running counter is 0
    }
    void clear(u32 slot) {
        if (slot == 32) {
            sink_kind = 2;
            sink_val = 0;
        } else {
            st[slot] = 0;
        }
    }
    // The latency written into slot d.
    void write_latency(u32 d) {
        if (lat_entry) {
            if (d == 32)
                sink_kind = 1;
            else
                ok = false;  // (never: the first load finds nothing pending)
        } else if (d == 32) {
            sink_kind = 2;
            sink_val = 5;
        } else {
            st[d] = 5;
        }
    }
    void or_cur(u32 d) {
        if (cur == 0xFF) {
            if ((d & 31u) != 0) ok = false;  // (never, as above)
        } else {
            cur = (u8)(cur | (d & 31u));
        }
    }
    void retire() {
        if (prev == 32 && pend == 32) return;
        const u32 p = pend;
        write_latency(p);
        prev = (u8)p;
        or_cur(p);
        pend = 32;
    }
    void step(const BlockInsn& d) {
        issue();
        if (d.op == B_NOP) {
            clear(32);
        } else if (d.op != B_J) {
            clear(d.c0);
            clear(d.c1);
            clear(d.c2);
        }
        retire();
    }
    void load(u32 rt, u32 rs) {
        issue();
        if (rs != 0) st[rs] = 0;
        const u32 p = pend, d = rt == p ? 0 : p;
        write_latency(d);
        prev = (u8)d;
        or_cur(d);
        if (cur != 0xFF) st[cur] = 0;  // a new load ends the running shadow
        cur = 0;
        lat_entry = false;
        cycles += d == 32 ? 7u : 5u;
        pend = (u8)rt;
    }
    // The state packed with the given cycles; false when more than one
    // register's counter is non-zero (such a run is not made).
    bool pack(u32 cyc, u64* out) const {
        u32 x = 32, nz = 0;
        for (u32 r = 0; r < 32; ++r)
            if (st[r] != 0) {
                x = r;
                ++nz;
            }
        if (nz > 1 || cyc > 255u) return false;
        const u64 k = (u64)sink_kind | (lat_entry ? 0x80u : 0u);
        *out = (u64)cyc | ((u64)x << 8) | ((u64)(x < 32 ? st[x] : 0) << 16) | (k << 24) | ((u64)sink_val << 32) |
               ((u64)cur << 40) | ((u64)prev << 48) | ((u64)pend << 56);
        return true;
    }
};

// Makes words k to e of the decoded block a timed run when they hold a load
// (not as their last word) and the walk allows it; false leaves them as they were.
bool make_timed_run(BlockInsn* ins, u32 k, u32 e) {
    if (e - k < kQuietMin || timed_load_kind(ins[e - 1].op)) return false;
    bool any_load = false;
    for (u32 j = k; j < e; ++j) any_load |= timed_load_kind(ins[j].op);
    if (!any_load) return false;
    TimedRun w;
    u64 snap[kBlockMax + 2];
    u32 before[kBlockMax + 2];
    for (u32 j = k; j < e; ++j) {
        const BlockInsn& d = ins[j];
        if (timed_load_kind(d.op)) {
            before[j] = w.cycles;
            if (!w.pack(0, &snap[j])) return false;
            w.load(d.t, d.s);
        } else {
            w.step(d);
        }
        if (!w.ok) return false;
    }
    u64 fin;
    if (!w.pack(w.cycles, &fin)) return false;
    for (u32 j = k; j < e; ++j) {
        BlockInsn& d = ins[j];
        d.q = (u8)(Q_FIRST + d.op);
        if (timed_load_kind(d.op) && j > k) {
            d.qlen = (u8)(e - j);  // the words from the load on
            d.qclear = snap[j] | (w.cycles - before[j]);
        }
    }
    BlockInsn& h = ins[k];
    h.plain_op = h.op;
    h.qlen = (u8)(e - k);
    h.at = (u8)k;
    h.op = B_TIMED_HEAD;
    h.qclear = fin;
    return true;
}

// A word of B_STEP3 that names r0 only (a NOP): its step clears the sink's
// counter alone.
INTERP_INLINE void nop_form(BlockInsn& d) {
    if (d.op == B_STEP3 && d.c0 == 32 && d.c1 == 32 && d.c2 == 32) d.op = B_NOP;
}

// Whether the words of a block's two parts (first from f1, n1 words; then
// from f2, n2 words; word indices by physical address) fit the two bitmap
// words read together from the first one's.
INTERP_INLINE bool parts_fit(u32 f1, u32 n1, u32 f2, u32 n2) {
    const u32 lo = f1 < f2 ? f1 : f2;
    const u32 hi = f1 + n1 > f2 + n2 ? f1 + n1 : f2 + n2;
    return (lo >> 5) < 65535u && ((hi - 1u) >> 5) - (lo >> 5) <= 1u;
}

// Store loops (handler B_STORE_LOOP on the block's first word, see
// store_loop_run): a block that branches back to its own first word, made of a
// RAM store followed by one quiet run of words that touch registers only,
// among them exactly one ADDIU that steps the store's base register and one
// conditional branch (BEQ or BNE, the block's last) that compares the base
// with a register the loop does not write; the rest are words without effect
// (NOPs, words that write r0) and an unconditional jump through the block's
// link. The store word keeps its own handler (plain_op), the run's length
// (qlen), the step (qclear's low half) and the way out (its high half), the
// compared register (pad[0]) and pad[1]: bit 0 the branch compares the
// stepped base, bit 1 an equal compare goes round again, bit 2 the run goes
// through the link.
template <class AddrOf>
void make_store_loop(Block* b, AddrOf addr_of) {
    const u32 len = b->len;
    BlockInsn& st = b->ins[0];
    if (len < 3 || b->ins[len].op != B_END_BRANCH || (st.op != B_SW && st.op != B_SH && st.op != B_SB) || st.s == 0)
        return;
    const BlockInsn& h = b->ins[1];
    const u32 sp = b->split;
    const bool link = sp != 0;
    if (link && b->ins[sp].op != B_LINK) return;
    if (h.op != B_QUIET_HEAD || h.qlen + (link ? 1u : 0u) != len - 1u || (link && h.qlink == 0)) return;
    const u32 rb = st.s;
    u32 adds = 0, add_at = 0, step = 0, rx = 0, conds = 0, br_op = 0;
    for (u32 k = 1; k < len; ++k) {
        const BlockInsn& d = b->ins[k];
        const u32 op = k == 1 ? h.plain_op : d.op;
        if (op == B_NOP || op == B_STEP3 || (link && k == sp)) continue;
        if (link && k + 2 == sp && (op == B_J || (op == B_BEQ && d.s == d.t))) continue;
        if (op == B_ADDIU && d.t == rb && d.s == rb) {
            ++adds;
            add_at = k;
            step = d.imm;
            continue;
        }
        if ((op == B_BEQ || op == B_BNE) && k + 2 == len && d.s != d.t && (d.s == rb || d.t == rb)) {
            rx = d.s == rb ? d.t : d.s;
            br_op = op;
            ++conds;
            continue;
        }
        return;
    }
    if (adds != 1 || conds != 1) return;
    const BlockInsn& br = b->ins[len - 2];
    const u32 br_pc = addr_of(len - 2), taken = br_pc + 4u + (br.imm << 2), fall = br_pc + 8u;
    const bool on_taken = taken == addr_of(0), on_fall = fall == addr_of(0);  // (b->pc is set behind)
    if (on_taken == on_fall) return;
    st.plain_op = st.op;
    st.op = B_STORE_LOOP;
    st.qlen = h.qlen;
    st.qclear = (u64)step | ((u64)(on_taken ? fall : taken) << 32);
    st.pad[0] = (u8)rx;
    st.pad[1] = (u8)((add_at < len - 2 ? 1u : 0u) | ((br_op == B_BEQ) == on_taken ? 2u : 0u) | (link ? 4u : 0u));
}

__attribute__((noinline)) void decode_block(Block* b, u32 pc, const u8* host) {
    u32 i = 0, a = pc;
    b->split = 0;
    b->pc2 = 0;
    for (;;) {
        u32 word;
        __builtin_memcpy(&word, host + (a & 0xFFCu), 4);
        const int kind = decode_word(b->ins[i], word);
        b->ins[i].at = (u8)i;
        nop_form(b->ins[i]);
        ++i;
        if (kind == 1) {
            const u32 ds = a + 4;
            u32 dword = 0;
            if ((ds & 0xFFCu) != 0) __builtin_memcpy(&dword, host + (ds & 0xFFCu), 4);
            if ((ds & 0xFFCu) == 0 || is_control_transfer(dword)) {
                b->ins[i - 1].ds = 0;  // the delay slot is run by the general loop
                b->ins[i].op = B_END_FALL;
                break;
            }
            b->ins[i - 1].ds = 1;
            decode_word(b->ins[i], dword);
            b->ins[i].at = (u8)i;
            nop_form(b->ins[i]);
            ++i;
            // An unconditional jump to a word of this page (not the one that
            // follows its slot): the block runs on at the target when there is
            // room for a few words behind the link.
            const BlockInsn& j = b->ins[i - 2];
            const bool uncond = j.op == B_J || (j.op == B_BEQ && j.s == j.t);
            if (uncond && b->split == 0 && i + 4 <= kBlockMax) {
                const u32 t = j.op == B_J ? (ds & 0xF0000000u) + j.imm : ds + (j.imm << 2);
                const u32 f1 = (pc & 0x1FFFFFFFu) >> 2, f2 = (t & 0x1FFFFFFFu) >> 2;
                // (The target's part has at most kBlockMax + 1 - i words.)
                if (((t ^ ds) & 0x1FFFF000u) == 0 && t != ds + 4 && parts_fit(f1, i, f2, kBlockMax + 1 - i)) {
                    b->ins[i] = BlockInsn{};
                    b->ins[i].op = B_LINK;
                    b->ins[i].imm = t;
                    b->ins[i].at = (u8)i;
                    b->split = (u16)i;
                    b->pc2 = t;
                    ++i;
                    a = t;
                    continue;
                }
            }
            // A conditional branch: the block runs on at the words behind its
            // slot (on the page) when there is room for a few of them.
            const bool cond = j.op >= B_BEQ && j.op <= B_BGEZ && !uncond;
            if (cond && b->split == 0 && i + 4 <= kBlockMax && ((ds + 4) & 0xFFCu) != 0) {
                b->ins[i] = BlockInsn{};
                b->ins[i].op = B_SIDE;
                b->ins[i].imm = ds + 4;
                b->ins[i].at = (u8)i;
                b->split = (u16)i;
                b->pc2 = ds + 4;
                ++i;
                a = ds + 4;
                continue;
            }
            b->ins[i].op = B_END_BRANCH;
            break;
        }
        if (kind == 2) {
            // A JAL whose delay slot lies on the page and touches registers
            // only: ds 2, the slot's word in imm (see op_general), handler
            // B_JAL, the slot decoded behind it and B_END_CALL behind that
            // (neither is part of the block's checked words: B_JAL compares
            // the slot's word itself).
            const u32 ds = a + 4;
            b->ins[i].op = B_END_FALL;  // never reached: a call continues at its return address
            if ((word >> 26) == 3 && (ds & 0xFFCu) != 0) {
                u32 dword;
                __builtin_memcpy(&dword, host + (ds & 0xFFCu), 4);
                BlockInsn slot;
                decode_word(slot, dword);
                nop_form(slot);
                if (quiet_kind(slot.op) && slot.op < B_BEQ) {
                    b->ins[i - 1].ds = 2;
                    b->ins[i - 1].imm = dword;
                    b->ins[i - 1].op = B_JAL;
                    b->ins[i] = slot;
                    b->ins[i].at = (u8)i;
                    b->ins[i + 1] = BlockInsn{};
                    b->ins[i + 1].op = B_END_CALL;
                }
            }
            break;
        }
        a += 4;
        if ((a & 0xFFCu) == 0 || i >= kBlockMax) {
            b->ins[i].op = B_END_FALL;
            break;
        }
    }
    // The words behind a conditional branch join the block only when they
    // close a loop, ending in a conditional branch back to the block's first
    // word, and every one of them ran before (a block with an unmarked word
    // runs word by word until it is marked).
    if (b->split != 0 && b->ins[b->split].op == B_SIDE) {
        const u32 sp = b->split, f2 = (b->pc2 & 0x1FFFFFFFu) >> 2;
        const BlockInsn& last = b->ins[i - 2];
        const u32 last_pc = b->pc2 + 4u * (i - 2u - sp - 1u);
        bool ran = b->ins[i].op == B_END_BRANCH && i >= sp + 3 && last.op >= B_BEQ && last.op <= B_BGEZ &&
                   !(last.op == B_BEQ && last.s == last.t) && last_pc + 4u + (last.imm << 2) == pc;
        for (u32 k = sp + 1; k < i; ++k) {
            const u32 w = (f2 + (k - sp - 1)) & (65536u * 32u - 1u);
            ran &= ((g_dirty_ram_exec_pc_bitmap[w >> 5] >> (w & 31u)) & 1u) != 0;
        }
        if (!ran) {
            b->ins[sp] = BlockInsn{};
            b->ins[sp].op = B_END_BRANCH;
            i = sp;
            b->split = 0;
            b->pc2 = 0;
        }
    }
    b->len = i;
    // Quiet runs: words of register-only kinds; a branch's delay slot joins
    // the branch's run only behind a conditional branch or J (a misaligned JR
    // target ends the run before its slot). A run behind a load of the block
    // starts two words on: the load is still in flight at the next word and
    // its register's slot at the one after, so a head there never runs quiet
    // when loads are timed.
    for (u32 k = 0; k <= i; ++k) b->ins[k].q = b->ins[k].op;
    for (u32 k0 = 0; k0 < i;) {
        const u32 k = k0 > 0 && b->ins[k0 - 1].op >= B_LW && b->ins[k0 - 1].op <= B_LBU ? k0 + 2 : k0;
        {
            // A timed run from k when loads join the register-only words: no
            // load right behind another (the batch between them depends on
            // the deadline) and none at its end.
            u32 e = k;
            while (e < i && (quiet_kind(b->ins[e].op) || timed_load_kind(b->ins[e].op))) {
                const BlockInsn& d = b->ins[e];
                if (e > k && timed_load_kind(d.op) && timed_load_kind(b->ins[e - 1].op)) break;
                ++e;
                if (d.op >= B_BEQ && (d.op == B_JR || !d.ds)) break;
            }
            while (e > k && timed_load_kind(b->ins[e - 1].op)) --e;
            if (e > k && make_timed_run(b->ins, k, e)) {
                k0 = e;
                continue;
            }
        }
        // (A run goes on through the block's link, not from it.)
        u32 e = k0;
        while (e < i && (quiet_kind(b->ins[e].op) || (b->ins[e].op == B_LINK && e > k))) {
            const BlockInsn& d = b->ins[e];
            ++e;
            if (d.op >= B_BEQ && d.op <= B_JR && (d.op == B_JR || !d.ds)) break;
        }
        const u32 link_in = b->split != 0 && k < b->split && b->split < e ? 1u : 0u;
        if (e > k && e - k - link_in >= kQuietMin) {
            u64 clear = 0;
            for (u32 j = k; j < e; ++j) {
                const BlockInsn& d = b->ins[j];
                if (d.op == B_LINK) {
                    b->ins[j].q = B_QLINK;
                    continue;
                }
                b->ins[j].q = (u8)(Q_FIRST + d.op);
                if (d.op != B_J) clear |= (1ull << d.c0) | (1ull << d.c1) | (1ull << d.c2);  // J clears none
            }
            BlockInsn& h = b->ins[k];
            h.plain_op = h.op;
            h.qlen = (u8)(e - k - link_in);
            h.qlink = link_in ? (u8)(b->split - k) : 0;
            h.at = (u8)k;
            h.op = B_QUIET_HEAD;
            h.qclear = clear;
        }
        k0 = e > k0 ? e : k0 + 1;
    }
    // Entry k's guest address (the link's entry has none).
    const u32 sp = b->split;
    auto addr_of = [&](u32 k) { return sp == 0 || k < sp ? pc + 4u * k : b->pc2 + 4u * (k - sp - 1u); };
    const u32 base = ((pc & 0x1FFFFFFFu) & 0xFFFFF000u & g_psx_ram_mask);
    u32 first = (pc & 0x1FFFFFFFu) >> 2;
    for (u32 k = 0; k < i; ++k) {
        if (sp != 0 && k == sp) {
            b->words[k] = 0;
            continue;
        }
        b->words[k] = b->ins[k].word;
        const u32 w = ((base + (addr_of(k) & 0xFFCu)) >> 2) & (65536u * 32u - 1u);
        s_decoded_words[w >> 5] |= 1u << (w & 31u);
        const u32 f = (addr_of(k) & 0x1FFFFFFFu) >> 2;
        if (f < first) first = f;
    }
    make_store_loop(b, addr_of);
    b->checked = 0;
    // The pair of bitmap words read together stays inside the bitmap.
    b->bm = (first >> 5) < 65535u ? first >> 5 : 65534u;
    b->mask = 0;
    for (u32 k = 0; k < i; ++k)
        if (sp == 0 || k != sp) b->mask |= 1ull << (((addr_of(k) & 0x1FFFFFFFu) >> 2) - 32u * b->bm);
    b->pc = pc;
    ++s_block_epoch;
}

// Whether every register's shadow counter (slots 0-31) is 0, and their clear.
INTERP_INLINE bool reg_shadows_zero(const CPUState* ctx) {
    static_assert(32 * sizeof ctx->stall[0] == 32, "four words");
    // (Four loads written out: a copy to a local array and a loop compile to
    // a round trip through the stack.)
    u64 a, b, c, d;
    __builtin_memcpy(&a, ctx->stall, 8);
    __builtin_memcpy(&b, ctx->stall + 8, 8);
    __builtin_memcpy(&c, ctx->stall + 16, 8);
    __builtin_memcpy(&d, ctx->stall + 24, 8);
    return ((a | b) | (c | d)) == 0;
}
INTERP_INLINE void reg_shadows_clear(CPUState* ctx) { __builtin_memset(ctx->stall, 0, 32 * sizeof ctx->stall[0]); }

// Writes a timed run's packed scoreboard (see TimedRun) over one whose
// register counters are all 0; cur, lat and sink are the entry's.
INTERP_INLINE void timed_state_write(CPUState* ctx, u64 st, u32 cur, u32 lat, u32 sink) {
    const u32 x = (u32)(st >> 8) & 0xFFu, k = (u32)(st >> 24) & 0xFFu;
    if (x < 32) ctx->stall[x] = (u32)(st >> 16) & 0xFFu;
    const u32 sk = k & 3u;
    ctx->stall[32] = sk == 0 ? sink : sk == 1 ? lat & 0xFFu : (u32)(st >> 32) & 0xFFu;
    const u32 c = (u32)(st >> 40) & 0xFFu;
    ctx->stall_cur = c == 0xFFu ? cur : c;
    ctx->load_prev = (u32)(st >> 48) & 0xFFu;
    ctx->load_pending = (u32)(st >> 56);
    ctx->load_latency = (k & 0x80u) ? lat : 5u;
}

INTERP_INLINE bool block_marked(const Block* b) {
    u64 w;
    __builtin_memcpy(&w, &g_dirty_ram_exec_pc_bitmap[b->bm], 8);  // little-endian: the first word low
    return (w & b->mask) == b->mask;
}

typedef u32 Words4 __attribute__((vector_size(16)));
// Entries k to len - 1 of a straight part, entry k at guest address at: 0 as
// decoded with their lines present (IC), 1 a word differs, 2 a line is missing.
// (Four words at a time, then one by one.)
template <bool IC>
INTERP_INLINE int part_check(const Block* b, u32 k, u32 len, u32 at, const u8* host, const u8* tags) {
    const u32 o = (at & 0xFFCu) - 4u * k;  // (wraps for a target's part; the sums do not)
    Words4 acc = {0, 0, 0, 0};
    u32 j = k;
    for (; j + 4 <= len; j += 4) {
        Words4 w, d;
        __builtin_memcpy(&w, host + (u32)(o + 4u * j), 16);
        __builtin_memcpy(&d, &b->words[j], 16);
        acc |= w ^ d;
    }
    u32 diff = acc[0] | acc[1] | acc[2] | acc[3];
    for (; j < len; ++j) {
        u32 w;
        __builtin_memcpy(&w, host + (u32)(o + 4u * j), 4);
        diff |= w ^ b->words[j];
    }
    if (diff != 0) return 1;
    if (IC) {
        const u32 pc0 = at - 4u * k;
        Words4 tacc = {0, 0, 0, 0};
        j = k;
        for (; j + 4 <= len; j += 4) {
            Words4 t;
            __builtin_memcpy(&t, tags + (u32)(o + 4u * j), 16);
            const u32 a = pc0 + 4u * j;
            const Words4 want = {a, a + 4u, a + 8u, a + 12u};
            tacc |= t ^ want;
        }
        diff = tacc[0] | tacc[1] | tacc[2] | tacc[3];
        for (; j < len; ++j) {
            u32 t;
            __builtin_memcpy(&t, tags + (u32)(o + 4u * j), 4);
            diff |= t ^ (pc0 + 4u * j);
        }
        if (diff != 0) return 2;
    }
    return 0;
}
// The check of a block's words from index k (at guest address at) to its end
// (through its link to the target's words): 0 they are as decoded, their
// cache lines present (IC) and every word of the block marked as executed; 1
// a word differs from the one decoded; 2 a line is missing or a word is
// unmarked (the words then run one by one, as the fast path runs them).
template <bool IC>
INTERP_INLINE int block_check(const Block* b, u32 k, u32 at, const u8* host, const u8* tags) {
    const u32 sp = b->split;
    int c;
    if (sp == 0 || k > sp) {
        c = part_check<IC>(b, k, b->len, at, host, tags);
    } else {
        c = part_check<IC>(b, k, sp, at, host, tags);
        const int c2 = part_check<IC>(b, sp + 1u, b->len, b->pc2, host, tags);
        if (c2 == 1 || c == 0) c = c2;
    }
    if (c != 0) return c;
    return block_marked(b) ? 0 : 2;
}

// The general executor for one word of a block.
__attribute__((noinline)) int block_general(CPUState* ctx, u32 pc, u32 word, u32* next) {
    return exec_body<true, true>(ctx, pc, word, next, false);
}

// A timed byte load of the block path (psx_cyc_load_byte's result and
// effects). A RAM byte with its timing on, the charges' common case, no
// lockstep mode, capture, read watch, DMA transfer or extra load cycles takes
// psx_cyc_load_byte's steps written out (its issue and region charges through
// the same charge functions, the byte read directly); anything else calls it.
// (Out of line so that the handlers' code stays as it is.)
__attribute__((noinline)) u32 block_load_byte(CPUState* ctx, u32 addr, u32 rt, u32 rs) {
    if (__builtin_expect(!charge_common_case() || (g_ls_mode | g_ds_recording) != 0 || !psx_load_delay_enabled() ||
                             ((addr & 0x1FFFFFFFu) | ((u32)(addr >= 0xC0000000u) << 31)) >= 0x800000u ||
                             ((u32)g_ram_read_watch_active | (u32)g_dma_exec_depth | g_psx_load_poll_proof) != 0,
                         0))
        return psx_cyc_load_byte(ctx, addr, rt, bit(rs));
    g_psx_kit_quiet = 0;
    // The issue charge and the region's immediate charge in the common case
    // (a device service in the first may change the case for the second).
    bool sev = false;
    u8& c = ctx->stall[ctx->stall_cur];
    if (c > 0)
        --c;
    else
        charge_full_common(1, sev);
    if (rs != 0) ctx->stall[rs] = 0;
    const u8 d = psx_cyc_load_start(ctx, rt, 5);
    if (!sev)
        advance_common(d == 32 ? 7u : 5u, sev);
    else
        psx_cpu_charge(d == 32 ? 7u : 5u);
    ctx->load_pending = (u8)rt;
    return g_psx_ram[addr & 0x1FFFFFFFu & g_psx_ram_mask];
}

// A JAL (in, at pc; B_JAL) whose delay slot is still the register-only word
// decoded behind it, fetched from a present line, with no device due within
// the two words, to a target the call goes on at, interpreted, with nothing
// else run (the call's own tests, none of which the slot can change): the
// call's step and link as the general executor makes them, its slot marked as
// run (its fetch fills nothing), and the target returned; the slot then runs
// from the block and B_END_CALL goes on at the target. Otherwise nothing is
// done and 1 (an odd address) is returned. (Out of line and marked cold so
// that the handlers' layout and their dispatch stay as they are.)
template <bool IC>
__attribute__((noinline, cold)) u32 call_runs_here(CPUState* ctx, const BlockInsn* in, u32 pc, const u8* host,
                                                   const u8* tags, u32* bm, u32* page_bm, u32 page_bit) {
    const u32 ds = pc + 4, o = ds & 0xFFCu;  // (o is never 0: the slot lies on the page)
    u32 w, t = ds;
    __builtin_memcpy(&w, host + o, 4);
    if (IC) __builtin_memcpy(&t, tags + o, 4);
    const u32 target = (ds & 0xF0000000u) + ((in->word & 0x3FFFFFFu) << 2);
    // Whether the plain executor applies is kept for the check stamp: what it
    // reads (the instruction hooks, the draw-distance clamp, the replay,
    // widescreen and precise modes, the cycle scale, conservative stepping)
    // changes only through something else running, which moves the stamp.
    static u64 s_plain_stamp = 0;
    static bool s_plain = false;
    if (s_plain_stamp != s_check_stamp) {
        s_plain = run_is_plain();
        s_plain_stamp = s_check_stamp;
    }
    if (!((w == in->imm) & (t == ds) & (s_ld_pend_armed == 0) & (g_unsupported_seen == 0) &
          (psx_cycle_count + g_psx_cyc_batch + 2u < psx_next_service_cycle) & s_plain))
        return 1u;
    // The call's own tests (interp_call_goes_on_here) hold while the check
    // stamp stays when their answer was yes for a RAM target that no
    // translation names: what they read (the interpreted span, the replay and
    // precise modes, the native-call switch, the target's page status and
    // word) changes only through something else running, a code generation
    // change or a store into a decoded word (the target's block is decoded
    // before anything else runs under the stamp), each of which moves the
    // stamp. The stamp is kept in the call's unused qclear.
    if (in->qclear != s_check_stamp) {
        if (!interp_call_goes_on_here(ctx, pc, target)) return 1u;
        if ((target & 0x1FFFFFFFu) < 0x800000u && !psx_game_is_function_entry(target))
            const_cast<BlockInsn*>(in)->qclear = s_check_stamp;
    }
    step3<true>(ctx, 31, 0, 0);  // (no device is due: nothing else runs)
    ctx->gpr[31] = pc + 8;
    u32& mw = bm[o >> 7];
    const u32 mb = 1u << ((o >> 2) & 31u);
    if (__builtin_expect(!(mw & mb), 0)) {
        mw |= mb;
        *page_bm |= page_bit;
    }
    return target;
}

// A store loop's passes (B_STORE_LOOP; see make_store_loop) while each
// would run as its words' handlers run it with the scoreboard quiet: no load
// in flight and every shadow counter 0 (the store's step and the run's clears
// leave it so, and a RAM store touches no CPU state: the scoreboard, the base
// and the compared register stay as a pass leaves them), no device due within
// the pass, room for the pass's words in the count (room: those the block
// path may still count before its transfers stop going straight on), the
// address aligned and the branch going round again. A pass charges the
// store's cycle before the store and the run's after it, counts its words
// and steps the base. Returns the words of the full passes run (times 4) and
// how the run stops: 0 at a pass's start (its words run with their own
// handlers, the store first), 1 after a store that the store's handler takes
// as an event, 2 after a store behind which the run's head would not run
// quiet (the store's handler goes on to it). (Out of line so that the
// handlers' layout stays as it is.)
// (One form per store width and loop shape, Flags holding pad[1]'s bits, so
// that a pass tests no shape bit and keeps its operands in registers.)
template <u32 Kind, u32 Flags>
__attribute__((noinline)) u64 store_loop_passes(CPUState* ctx, const BlockInsn* in, u32 pc, u64 room, u32 gen) {
    u32* const r = ctx->gpr;
    const u32 w = in->qlen + 1u, rb = in->s, rv = in->t;
    const u32 step = (u32)in->qclear, off = in->imm, end = r[in->pad[0]];
    constexpr bool after = (Flags & 1u) != 0, round_on_equal = (Flags & 2u) != 0, link = (Flags & 4u) != 0;
    const u32 align = Kind == B_SW ? 3u : Kind == B_SH ? 1u : 0u;
    u32 base = r[rb];
    // The first pass's start (a batch pending is committed by the store's step).
    u32 bt = g_psx_cyc_batch;
    if (__builtin_expect(((psx_cycle_count + bt + w >= psx_next_service_cycle) | (room <= w)) != 0, 0)) return 0;
    for (u64 words = 0;;) {
        const u32 stepped = base + step, addr = base + off;
        if (__builtin_expect((((after ? stepped : base) == end) != round_on_equal) | ((addr & align) != 0), 0))
            return words << 2;
        if (bt != 0) {
            g_psx_cyc_batch = 0;
            g_psx_cyc_batch_limit = 0;
        }
        psx_cycle_count += bt + 1u;
        g_debug_last_store_pc = pc;
        const u32 p = addr & 0x1FFFFFFFu, wd = (p & g_psx_ram_mask) >> 2;
        const u32 hit = p >= 0x800000u ? 1u : (s_decoded_words[wd >> 5] >> (wd & 31u)) & 1u, v = r[rv];
        if (Kind == B_SW)
            ctx->write32(addr, v);
        else if (Kind == B_SH)
            ctx->write16(addr, v & 0xFFFFu);
        else
            ctx->write8(addr, v & 0xFFu);
        if (__builtin_expect((hit | (u32)(g_dirty_ram_code_gen != gen) | ((ctx->cop0[PSX_COP0_SR] >> 16) & 1u)) != 0, 0))
            return (words << 2) | 1u;
        // The rest of the pass, and the next pass's start (nothing else runs
        // between them: the same clock, deadline and batch).
        const u64 now = psx_cycle_count + (w - 1u), due = psx_next_service_cycle;
        if (__builtin_expect((g_psx_cyc_batch != 0) | (now >= due), 0)) return (words << 2) | 2u;
        psx_cycle_count = now;
        g_dirty_ram_insns_run += w;
        r[rb] = base = stepped;
        if (link) ctx->pc = 0;
        words += w;
        bt = 0;
        if (__builtin_expect(((now + w >= due) | (room <= words + w)) != 0, 0)) return words << 2;
    }
}

__attribute__((noinline)) u64 store_loop_run(CPUState* ctx, const BlockInsn* in, u32 pc, u64 room, u32 gen) {
    u16 both;
    __builtin_memcpy(&both, &ctx->load_prev, 2);
    if (__builtin_expect((both != 0x2020u) | (ctx->stall[32] != 0) || !reg_shadows_zero(ctx), 0)) return 0;
    typedef u64 (*Passes)(CPUState*, const BlockInsn*, u32, u64, u32);
#define STORE_LOOP_FORMS(K)                                                                                  \
    {store_loop_passes<K, 0>, store_loop_passes<K, 1>, store_loop_passes<K, 2>, store_loop_passes<K, 3>,     \
     store_loop_passes<K, 4>, store_loop_passes<K, 5>, store_loop_passes<K, 6>, store_loop_passes<K, 7>}
    static const Passes kForms[3][8] = {STORE_LOOP_FORMS(B_SW), STORE_LOOP_FORMS(B_SH), STORE_LOOP_FORMS(B_SB)};
#undef STORE_LOOP_FORMS
    const u32 kind = in->plain_op == B_SW ? 0u : in->plain_op == B_SH ? 1u : 2u;
    return kForms[kind][in->pad[1] & 7u](ctx, in, pc, room, gen);
}

// The fast path over decoded blocks (same entry and exits as fast_loop).
template <bool IC>
__attribute__((noinline)) int block_loop(CPUState* ctx, u32 pc, u64 n, u32 cur_page, bool follow, FastExit* out) {
    static const void* const kOps[Q_LAST + 1] = {
        &&op_addu, &&op_subu, &&op_and, &&op_or, &&op_xor, &&op_nor, &&op_slt, &&op_sltu, &&op_sllv, &&op_srlv,
        &&op_srav, &&op_sll, &&op_srl, &&op_sra, &&op_addiu, &&op_slti, &&op_sltiu, &&op_andi, &&op_ori, &&op_xori,
        &&op_lui, &&op_step3, &&op_nop, &&op_lw, &&op_lh, &&op_lhu, &&op_lb, &&op_lbu, &&op_sw, &&op_sh, &&op_sb,
        &&op_beq, &&op_bne, &&op_blez, &&op_bgtz, &&op_bltz, &&op_bgez, &&op_bltzal, &&op_bgezal, &&op_j, &&op_jr,
        &&op_general, &&op_cop2, &&op_end_fall, &&op_end_branch, &&op_quiet_head, &&op_jal, &&op_end_call,
        &&op_timed_head, &&op_link, &&q_link, &&op_link, &&op_store_loop,
        &&q_addu, &&q_subu, &&q_and, &&q_or, &&q_xor, &&q_nor, &&q_slt, &&q_sltu, &&q_sllv, &&q_srlv,
        &&q_srav, &&q_sll, &&q_srl, &&q_sra, &&q_addiu, &&q_slti, &&q_sltiu, &&q_andi, &&q_ori, &&q_xori,
        &&q_lui, &&q_step3, &&q_step3, &&q_lw, &&q_lh, &&q_lhu, &&op_lb, &&op_lbu, &&op_sw, &&op_sh, &&op_sb,
        &&q_beq, &&q_bne, &&q_blez, &&q_bgtz, &&q_bltz, &&q_bgez, &&q_bltzal, &&q_bgezal, &&q_j, &&q_jr};
    static_assert(sizeof kOps / sizeof kOps[0] == Q_LAST + 1, "one handler per kind");
    const u32 page_phys = cur_page << 12;
    const u8* const host = g_psx_ram + (page_phys & g_psx_ram_mask);
    const u8* const tags = reinterpret_cast<const u8*>(g_psx_icache_tv);  // tag word of offset o at tags + o
    u32* const bm = &g_dirty_ram_exec_pc_bitmap[page_phys >> 7];
    u32* const page_bm = &g_dirty_ram_exec_page_bitmap[page_phys >> 17];
    const u32 page_bit = 1u << (cur_page & 31u);
    const u32 gen = g_dirty_ram_code_gen;
    const u32 follow_page = follow ? cur_page : 0xFFFFFFFFu;
    u32* const r = ctx->gpr;
    int how = FAST_GUARD;
    u32 next = pc;
    u32 btarget = 0;
    bool ev = false;     // something else may have run during this word
    int res = 0;
    const BlockInsn* in = nullptr;
    u32 epoch = 0;
    // What the block path knows while nothing else runs (taken again at each
    // new check stamp): the stamp, the charge's common case, whether loads
    // take the direct RAM path and are timed, whether a transfer on this page
    // can go straight on to the next block (no code generation change, call
    // bail, return-from-exception escape, overlay loader or function-entry
    // hook to ask), and the count at which a transfer must take the full
    // checks (the trace poll, the interrupt pump, the instruction guard; 0
    // when a transfer cannot go straight on).
    u64 stamp = 0;
    bool common = false, ld_direct = false, ld_timed = false, quiet_end = false;
    // The stamp under which a GTE move of this loop last left every GTE
    // register word canonical: while it stays, nothing but the block path's
    // own words ran, and none of them stores a GTE word raw (the moves and
    // commands keep a canonical backing canonical), so the next move and
    // command need not convert the words first.
    u64 gte_canon = 0;
    // A timed run's entry (for a load that puts it back, see timed_bail).
    u32 run_bt = 0, run_lim = 0, run_cur = 0, run_lat = 0, run_sink = 0;
    u64 n_stop = 0;
#define B_RESTAMP()                                                                               \
    do {                                                                                          \
        stamp = ++s_check_stamp;                                                                  \
        common = charge_common_case();                                                            \
        ld_direct = (g_ls_mode | g_ds_recording) == 0;                                            \
        ld_timed = psx_load_delay_enabled() != 0;                                                 \
        quiet_end = g_dirty_ram_code_gen == gen && !g_psx_call_bail && !g_rfe_escape_pending &&   \
                    !g_overlay_port.is_candidate && !g_psx_mod_function_entry_hooks;              \
    } while (0)
// No device service ran since the deadline was due (read before the word): the
// committed clock is still below it and it did not move.
#define B_NO_SERVICE_SINCE(due) ((psx_cycle_count < (due)) & (psx_next_service_cycle == (due)))
#define B_NSTOP()                                                                                 \
    do {                                                                                          \
        const u64 d_ = g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns;                       \
        u64 s_ = n | 0xFFFu;                                                                      \
        const u64 pump_ = d_ > 4095u ? n : n + (4096u - d_);                                      \
        if (pump_ < s_) s_ = pump_;                                                               \
        n_stop = !quiet_end || !follow ? 0u : s_ < kGuardN ? s_ : kGuardN;                        \
    } while (0)

#define B_ISSUE()                                                                                 \
    do {                                                                                          \
        u8& c_ = ctx->stall[ctx->stall_cur];                                                      \
        if (c_ > 0) {                                                                             \
            --c_;                                                                                 \
        } else {                                                                                  \
            const u32 bt_ = g_psx_cyc_batch;                                                      \
            if (bt_ != 0) {                                                                       \
                g_psx_cyc_batch = 0;                                                              \
                g_psx_cyc_batch_limit = 0;                                                        \
            }                                                                                     \
            psx_cycle_count += 1u + bt_;                                                          \
            if (__builtin_expect(psx_cycle_count >= psx_next_service_cycle, 0) && !psx_in_device_service) { \
                psx_devices_service_to_now();                                                     \
                ev = true;                                                                        \
            }                                                                                     \
        }                                                                                         \
    } while (0)
#define B_STEP3()                                                                                 \
    do {                                                                                          \
        B_ISSUE();                                                                                \
        ctx->stall[in->c0] = 0;                                                                   \
        ctx->stall[in->c1] = 0;                                                                   \
        ctx->stall[in->c2] = 0;                                                                   \
        step_retire(ctx);                                                                         \
    } while (0)
#define B_NEXT()                                                                                  \
    do {                                                                                          \
        if (__builtin_expect(ev, 0)) goto after_event;                                            \
        ++n;                                                                                      \
        ++g_dirty_ram_insns_run;                                                                  \
        ++in;                                                                                     \
        pc += 4;                                                                                  \
        goto* kOps[in->op];                                                                       \
    } while (0)
// After a store: the checks of after_result that a store can change, made
// here when nothing else ran during the word. A store into a decoded word or
// outside RAM (hit, from B_STORE_HIT before the store), one with the cache
// isolated (it reaches the instruction cache's tags), or one that moved the
// code generation is taken as an event: the check stamp moves and the
// block's remaining words are checked again. (A delay slot's store reaches
// the block's closing entry, which completes the branch as after_result would.)
// The unsupported-word latch is not read: it is clear while the block path
// runs, and a RAM store runs no guest code that could set it (a replaying
// write hook restores it).
#define B_STORE_HIT(addr)                                                                         \
    ({                                                                                            \
        const u32 p_ = (addr) & 0x1FFFFFFFu;                                                      \
        const u32 w_ = (p_ & g_psx_ram_mask) >> 2;                                                \
        p_ >= 0x800000u ? 1u : (s_decoded_words[w_ >> 5] >> (w_ & 31u)) & 1u;                     \
    })
#define B_STORE_NEXT(hit)                                                                         \
    do {                                                                                          \
        if (__builtin_expect(((hit) | (u32)ev |                                                   \
                              (u32)(g_dirty_ram_code_gen != gen) |                                \
                              ((ctx->cop0[PSX_COP0_SR] >> 16) & 1u)) != 0,                        \
                             0)) {                                                                \
            ev = true;                                                                            \
            goto after_event;                                                                     \
        }                                                                                         \
        ++n;                                                                                      \
        ++g_dirty_ram_insns_run;                                                                  \
        ++in;                                                                                     \
        pc += 4;                                                                                  \
        goto* kOps[in->op];                                                                       \
    } while (0)
// An ALU word whose result goes to register dst (rd, or rt for the immediates).
#define B_ALU_TO(label, dst, expr)                                                                \
    label : {                                                                                     \
        B_STEP3();                                                                                \
        const u32 v_ = (expr);                                                                    \
        r[dst] = v_; /* never r0: such a word decodes to B_STEP3 */                              \
        B_NEXT();                                                                                 \
    }
#define B_ALU(label, expr) B_ALU_TO(label, in->d, expr)
#define B_ALUI(label, expr) B_ALU_TO(label, in->t, expr)
#define B_BRANCH(label, cond)                                                                     \
    label : {                                                                                     \
        B_STEP3();                                                                                \
        const u32 a_ = r[in->s], b_ = r[in->t];                                                   \
        (void)b_;                                                                                 \
        btarget = (cond) ? pc + 4 + (in->imm << 2) : pc + 8;                                      \
        goto branch_taken;                                                                        \
    }
// A quiet run's words: checked, charged and counted by the run's first word.
#define Q_NEXT()                                                                                  \
    do {                                                                                          \
        ++in;                                                                                     \
        pc += 4;                                                                                  \
        goto* kOps[in->q];                                                                        \
    } while (0)
#define Q_ALU_TO(label, dst, expr)                                                                \
    label : {                                                                                     \
        const u32 v_ = (expr);                                                                    \
        r[dst] = v_;                                                                              \
        Q_NEXT();                                                                                 \
    }
#define Q_ALU(label, expr) Q_ALU_TO(label, in->d, expr)
#define Q_ALUI(label, expr) Q_ALU_TO(label, in->t, expr)
#define Q_BRANCH(label, cond)                                                                     \
    label : {                                                                                     \
        const u32 a_ = r[in->s], b_ = r[in->t];                                                   \
        (void)b_;                                                                                 \
        btarget = (cond) ? pc + 4 + (in->imm << 2) : pc + 8;                                      \
        goto q_branch_taken;                                                                      \
    }

// The register-only words' results and the branches' conditions, one list for
// both handler forms (a word with its own fetch and step, and one in a quiet run).
#define BLOCK_ALU_OPS(X) \
    X(op_addu, q_addu, r[in->s] + r[in->t]) \
    X(op_subu, q_subu, r[in->s] - r[in->t]) \
    X(op_and, q_and, r[in->s] & r[in->t]) \
    X(op_or, q_or, r[in->s] | r[in->t]) \
    X(op_xor, q_xor, r[in->s] ^ r[in->t]) \
    X(op_nor, q_nor, ~(r[in->s] | r[in->t])) \
    X(op_slt, q_slt, (u32)((s32)r[in->s] < (s32)r[in->t])) \
    X(op_sltu, q_sltu, (u32)(r[in->s] < r[in->t])) \
    X(op_sllv, q_sllv, r[in->t] << (r[in->s] & 31u)) \
    X(op_srlv, q_srlv, r[in->t] >> (r[in->s] & 31u)) \
    X(op_srav, q_srav, (u32)((s32)r[in->t] >> (r[in->s] & 31u))) \
    X(op_sll, q_sll, r[in->t] << in->imm) \
    X(op_srl, q_srl, r[in->t] >> in->imm) \
    X(op_sra, q_sra, (u32)((s32)r[in->t] >> in->imm))
#define BLOCK_ALUI_OPS(X) \
    X(op_addiu, q_addiu, r[in->s] + in->imm) \
    X(op_slti, q_slti, (u32)((s32)r[in->s] < (s32)in->imm)) \
    X(op_sltiu, q_sltiu, (u32)(r[in->s] < in->imm)) \
    X(op_andi, q_andi, r[in->s] & in->imm) \
    X(op_ori, q_ori, r[in->s] | in->imm) \
    X(op_xori, q_xori, r[in->s] ^ in->imm) \
    X(op_lui, q_lui, in->imm)
#define BLOCK_BRANCH_OPS(X) \
    X(op_beq, q_beq, a_ == b_) \
    X(op_bne, q_bne, a_ != b_) \
    X(op_blez, q_blez, (s32)a_ <= 0) \
    X(op_bgtz, q_bgtz, (s32)a_ > 0) \
    X(op_bltz, q_bltz, (s32)a_ < 0) \
    X(op_bgez, q_bgez, (s32)a_ >= 0)
#define OP_ALU_OP(b, q, expr) B_ALU(b, expr)
#define OP_ALUI_OP(b, q, expr) B_ALUI(b, expr)
#define OP_BRANCH_OP(b, q, cond) B_BRANCH(b, cond)
#define Q_ALU_OP(b, q, expr) Q_ALU(q, expr)
#define Q_ALUI_OP(b, q, expr) Q_ALUI(q, expr)
#define Q_BRANCH_OP(b, q, cond) Q_BRANCH(q, cond)


    B_RESTAMP();
    B_NSTOP();
block_entry:
    // pc: the next word of a straight run or a followed transfer's target, on this page.
    if (__builtin_expect(n >= 1000000u, 0)) {
        how = FAST_GUARD;
        goto done;
    }
    if (__builtin_expect(n + kBlockMax + 2 >= 1000000u, 0)) return fast_loop<IC>(ctx, pc, n, cur_page, follow, out);
block_find : {
    // (Reached directly with n below kGuardN.) Past the entry the block is
    // found from its words (block_of).
    Block* const b = &s_blocks[(pc >> 2) & (kBlockSlots - 1)];
    if (__builtin_expect(b->pc != pc || b->checked != stamp, 0)) {
        if (b->pc != pc) decode_block(b, pc, host);
        int c = block_check<IC>(b, 0, pc, host, tags);
        if (c == 1) {
            decode_block(b, pc, host);  // a word was rewritten since it was decoded
            c = block_check<IC>(b, 0, pc, host, tags);
        }
        if (__builtin_expect(c != 0, 0)) goto step_through;
        b->checked = stamp;
        // Blocks are decoded only here or by what runs during a word of this
        // loop (which the event paths test): the epoch is current at every
        // block entered while it stays.
        epoch = s_block_epoch;
    }
    in = &b->ins[0];
    goto* kOps[in->op];
}

step_through:
    // Words not yet marked as executed, or a cache line to fill: through the
    // fast path once.
    how = fast_loop<IC>(ctx, pc, n, cur_page, follow, out, true);
    if (how != FAST_STEPPED) return how;
    pc = out->pc;
    n = out->n;
    B_RESTAMP();
    B_NSTOP();
    goto block_entry;

op_quiet_head : {
    // A quiet run runs bare when the scoreboard is quiet (no load in flight,
    // the current shadow spent) and no device is due within its cycles (its
    // words are as decoded and their instruction-cache lines present: the
    // block's check); otherwise its words run with their own handlers.
    u16 both;
    __builtin_memcpy(&both, &ctx->load_prev, 2);
    const u32 m = in->qlen;
    const u32 bt = g_psx_cyc_batch;
    // A run through the block's link: the link goes on at once at its count
    // (see op_link).
    if (both == 0x2020u && ctx->stall[ctx->stall_cur] == 0 && psx_cycle_count + bt + m < psx_next_service_cycle &&
        (in->qlink == 0 || n + in->qlink < n_stop)) {
        if (bt != 0) {
            g_psx_cyc_batch = 0;
            g_psx_cyc_batch_limit = 0;
        }
        psx_cycle_count += bt + m;
        // The counters the run's words clear: usually all are 0 but the
        // sink's (slot 32), which a retired empty load slot leaves set.
        const u64 clear = in->qclear;
        u64 any;
        __builtin_memcpy(&any, ctx->stall, 8);
        for (u32 k = 8; k < 32; k += 8) {
            u64 x;
            __builtin_memcpy(&x, ctx->stall + k, 8);
            any |= x;
        }
        if (__builtin_expect(any != 0, 0)) {
            for (u64 c = clear; c != 0; c &= c - 1) ctx->stall[__builtin_ctzll(c)] = 0;
        } else if (clear >> 32) {
            ctx->stall[32] = 0;
        }
        // The run's words are counted here: none of them can leave the run
        // before its last word (a JR's address error takes its own back).
        n += m;
        g_dirty_ram_insns_run += m;
        goto* kOps[in->q];
    }
    goto* kOps[in->plain_op];
}

op_timed_head : {
    // A timed run runs bare when every register's shadow counter is 0, no
    // load is in flight, the loads may take the direct RAM path with their
    // timing, the charges are the common case and no device is due within
    // the run's cycles; otherwise its words run with their own handlers.
    const u64 fin = in->qclear;
    const u32 cyc = (u32)(fin & 0xFFu);
    const u32 bt = g_psx_cyc_batch;
    if (ctx->load_prev == 32 && ctx->load_pending == 32 && ((u32)common & (u32)ld_direct & (u32)ld_timed) != 0 &&
        (bt >> 31) == 0 && psx_cycle_count + bt + cyc < psx_next_service_cycle && reg_shadows_zero(ctx)) {
        run_bt = bt;
        run_lim = g_psx_cyc_batch_limit;
        run_cur = ctx->stall_cur;
        run_lat = ctx->load_latency;
        run_sink = ctx->stall[32];
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        psx_cycle_count += bt + cyc;
        timed_state_write(ctx, fin, run_cur, run_lat, run_sink);
        const u32 m = in->qlen;
        n += m;
        g_dirty_ram_insns_run += m;
        goto* kOps[in->q];
    }
    goto* kOps[in->plain_op];
}
q_lw : {
    const u32 addr = r[in->s] + in->imm;
    const u32 phys = addr & 0x1FFFFFFFu;
    if (__builtin_expect((addr & 3u) != 0 || phys >= 0x800000u, 0)) goto timed_bail;
    u32 v;
    __builtin_memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 4);
    r[in->t] = v;
    r[0] = 0;
    Q_NEXT();
}
#define Q_LOAD_HALF(label, ext)                                                                   \
    label : {                                                                                     \
        const u32 addr = r[in->s] + in->imm;                                                      \
        const u32 phys = addr & 0x1FFFFFFFu;                                                      \
        if (__builtin_expect((addr & 1u) != 0 || phys >= 0x800000u, 0)) goto timed_bail;          \
        u16 h;                                                                                    \
        __builtin_memcpy(&h, g_psx_ram + (phys & g_psx_ram_mask), 2);                             \
        r[in->t] = (ext);                                                                         \
        r[0] = 0;                                                                                 \
        Q_NEXT();                                                                                 \
    }
    Q_LOAD_HALF(q_lh, sext16(h))
    Q_LOAD_HALF(q_lhu, (u32)h)
#undef Q_LOAD_HALF
timed_bail : {
    // A load of a timed run that the direct path cannot take: the clock, the
    // counts and the scoreboard as they stood before it, then its own handler.
    const bool head = in->op == B_TIMED_HEAD;
    const u64 snap = in->qclear;
    const u32 rem = in->qlen;
    n -= rem;
    g_dirty_ram_insns_run -= rem;
    reg_shadows_clear(ctx);
    if (head) {
        psx_cycle_count -= run_bt + (u32)(snap & 0xFFu);
        g_psx_cyc_batch = run_bt;
        g_psx_cyc_batch_limit = run_lim;
        ctx->stall_cur = run_cur;
        ctx->load_prev = 32;
        ctx->load_pending = 32;
        ctx->load_latency = run_lat;
        ctx->stall[32] = run_sink;
        goto* kOps[in->plain_op];
    }
    psx_cycle_count -= (u32)(snap & 0xFFu);
    // The words before it committed the batch; with no load among them and
    // the batch empty at the entry, the limit is the entry's.
    if (run_bt == 0 && ((snap >> 31) & 1u) != 0) g_psx_cyc_batch_limit = run_lim;
    timed_state_write(ctx, snap, run_cur, run_lat, run_sink);
    goto* kOps[in->op];
}

    BLOCK_ALU_OPS(Q_ALU_OP)
    BLOCK_ALUI_OPS(Q_ALUI_OP)
q_step3 : {
    r[0] = 0;
    Q_NEXT();
}
    BLOCK_BRANCH_OPS(Q_BRANCH_OP)
q_bltzal : {
    const u32 v = r[in->s];
    r[31] = pc + 8;
    btarget = (s32)v < 0 ? pc + 4 + (in->imm << 2) : pc + 8;
    goto q_branch_taken;
}
q_bgezal : {
    const u32 v = r[in->s];
    r[31] = pc + 8;
    btarget = (s32)v >= 0 ? pc + 4 + (in->imm << 2) : pc + 8;
    goto q_branch_taken;
}
q_j : {
    btarget = ((pc + 4) & 0xF0000000u) + in->imm;
    psx_note_jump_target(btarget);
    goto q_branch_taken;
}
q_jr : {
    btarget = r[in->s];
    if (__builtin_expect(btarget & 3u, 0)) {
        --n;  // (counted with its run; the exception path counts it)
        --g_dirty_ram_insns_run;
        address_error(ctx, pc, btarget, 4);
        goto exception;
    }
    psx_note_jump_target(btarget);
    goto q_branch_taken;
}
q_branch_taken:
    // As branch_taken: nothing else ran during the word (counted with its run).
    if (!in->ds) goto delay_slot_apart;
    ++in;
    pc += 4;
    goto* kOps[in->q];

    BLOCK_ALU_OPS(OP_ALU_OP)
    BLOCK_ALUI_OPS(OP_ALUI_OP)

op_step3 : {  // an ALU word whose destination is r0
    B_STEP3();
    r[0] = 0;
    B_NEXT();
}
op_nop : {  // as op_step3, its three slots the sink
    B_ISSUE();
    ctx->stall[32] = 0;
    step_retire(ctx);
    r[0] = 0;
    B_NEXT();
}

op_lw : {
    const u32 addr = r[in->s] + in->imm;
    if (__builtin_expect(addr & 3u, 0)) {
        address_error(ctx, pc, addr, 4);
        goto exception;
    }
    const u32 phys = addr & 0x1FFFFFFFu;
    u32 v;
    if (__builtin_expect(ld_direct && phys < 0x800000u, 1)) {
        if (ld_timed) ram_load_timing_in(ctx, in->t, in->s, ev, common);
        __builtin_memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 4);
    } else {
        v = psx_cyc_load_word(ctx, addr, in->t, bit(in->s));
        ev = true;
    }
    r[in->t] = v;
    r[0] = 0;
    B_NEXT();
}
op_lh:
op_lhu : {
    const u32 addr = r[in->s] + in->imm;
    if (__builtin_expect(addr & 1u, 0)) {
        address_error(ctx, pc, addr, 4);
        goto exception;
    }
    const u32 phys = addr & 0x1FFFFFFFu;
    u32 v;
    if (__builtin_expect(ld_direct && phys < 0x800000u, 1)) {
        if (ld_timed) ram_load_timing_in(ctx, in->t, in->s, ev, common);
        u16 h;
        __builtin_memcpy(&h, g_psx_ram + (phys & g_psx_ram_mask), 2);
        v = h;
    } else {
        v = psx_cyc_load_half(ctx, addr, in->t, bit(in->s));
        ev = true;
    }
    r[in->t] = in->op == B_LH ? sext16(v) : (v & 0xFFFFu);
    r[0] = 0;
    B_NEXT();
}
op_lb:
op_lbu : {
    const u32 addr = r[in->s] + in->imm;
    const u64 due = psx_next_service_cycle;
    const u32 v = block_load_byte(ctx, addr, in->t, in->s);
    // A RAM load runs nothing else unless its charges reach the device deadline.
    ev = (addr & 0x1FFFFFFFu) >= 0x800000u || !B_NO_SERVICE_SINCE(due);
    r[in->t] = in->op == B_LB ? (u32)(s32)(s8)v : (v & 0xFFu);
    r[0] = 0;
    B_NEXT();
}
op_sw : {
    B_STEP3();
    const u32 addr = r[in->s] + in->imm, v = r[in->t];
    if (__builtin_expect(addr & 3u, 0)) {
        address_error(ctx, pc, addr, 5);
        goto exception;
    }
    g_debug_last_store_pc = pc;
    const u32 hit = B_STORE_HIT(addr);
    ctx->write32(addr, v);
    B_STORE_NEXT(hit);
}
op_sh : {
    B_STEP3();
    const u32 addr = r[in->s] + in->imm, v = r[in->t];
    if (__builtin_expect(addr & 1u, 0)) {
        address_error(ctx, pc, addr, 5);
        goto exception;
    }
    g_debug_last_store_pc = pc;
    const u32 hit = B_STORE_HIT(addr);
    ctx->write16(addr, v & 0xFFFFu);
    B_STORE_NEXT(hit);
}
op_sb : {
    B_STEP3();
    const u32 addr = r[in->s] + in->imm, v = r[in->t];
    g_debug_last_store_pc = pc;
    const u32 hit = B_STORE_HIT(addr);
    ctx->write8(addr, v & 0xFFu);
    B_STORE_NEXT(hit);
}

    BLOCK_BRANCH_OPS(OP_BRANCH_OP)
op_bltzal : {
    B_STEP3();
    const u32 v = r[in->s];
    r[31] = pc + 8;
    btarget = (s32)v < 0 ? pc + 4 + (in->imm << 2) : pc + 8;
    goto branch_taken;
}
op_bgezal : {
    B_STEP3();
    const u32 v = r[in->s];
    r[31] = pc + 8;
    btarget = (s32)v >= 0 ? pc + 4 + (in->imm << 2) : pc + 8;
    goto branch_taken;
}
op_j : {
    B_ISSUE();
    step_retire(ctx);
    btarget = ((pc + 4) & 0xF0000000u) + in->imm;
    psx_note_jump_target(btarget);
    goto branch_taken;
}
op_jr : {
    B_STEP3();
    btarget = r[in->s];
    if (__builtin_expect(btarget & 3u, 0)) {
        address_error(ctx, pc, btarget, 4);
        goto exception;
    }
    psx_note_jump_target(btarget);
    goto branch_taken;
}

op_jal : {
    // A call and its delay slot run from the block when call_runs_here says
    // so (it runs the call itself); otherwise the general executor.
    btarget = call_runs_here<IC>(ctx, in, pc, host, tags, bm, page_bm, page_bit);
    if (__builtin_expect((btarget & 1u) | !quiet_end, 0)) goto op_general;
    B_NEXT();
}
op_end_call : {
    // A call's delay slot ran from the block (B_JAL): as the general path
    // goes on at a local target, the slot counted among the instructions run
    // but not in the run's count; control leaves at the call (pc, next) for
    // the target.
    --n;
    g_interp_call_local = 1;
    B_NSTOP();
    pc -= 8;
    next = pc + 4;
    ctx->pc = btarget;
    goto control_left;
}

op_general : {
    next = pc + 4;
    const u64 due = psx_next_service_cycle;
    // A JAL whose delay slot is still the register-only word decoded, with its
    // cache line present (its fetch fills nothing).
    bool call_quiet = false;
    if (in->ds == 2) {
        g_interp_call_local = 0;  // (set again only by the call itself)
        const u32 o = (pc + 4) & 0xFFCu;
        u32 w, t = pc + 4;
        __builtin_memcpy(&w, host + o, 4);
        if (IC) __builtin_memcpy(&t, tags + o, 4);
        call_quiet = w == in->imm && t == pc + 4;
    }
    res = block_general(ctx, pc, in->word, &next);
    // A word of registers, the multiply unit or the GTE runs nothing else
    // unless its charges reach the device deadline: on as after any word.
    if (__builtin_expect(in->ds == 1 && res == 0 && !g_unsupported_seen, 1) && B_NO_SERVICE_SINCE(due)) B_NEXT();
    // Such a JAL that went on at a local target ran nothing else either
    // (its delay slot is register-only and fetched from a present line): on
    // to the target as after any transfer, no check of the blocks again.
    if (call_quiet && res == 1 && g_interp_call_local && !g_unsupported_seen && B_NO_SERVICE_SINCE(due) &&
        g_dirty_ram_code_gen == gen && !g_psx_call_bail && !g_rfe_escape_pending) {
        ++n;
        ++g_dirty_ram_insns_run;
        B_NSTOP();  // (the delay slot was counted apart)
        goto control_left;
    }
    goto after_result;
}

op_cop2 : {
    // The GTE's moves and commands, as the general executor runs them; the
    // word runs nothing else unless its charges reach the device deadline.
    const u64 due = psx_next_service_cycle;
    step<true>(ctx);
    const u32 rs = in->s;
    if (rs >= 16) {
        // The whole COP2 word and its address.
        if ((gte_canon == stamp) & B_NO_SERVICE_SINCE(due))
            gte_execute_at_canonical(ctx, in->word, pc);
        else
            gte_execute_at(ctx, in->word, pc);
    } else if (rs == 0 || rs == 2) {  // MFC2, CFC2
        // The read's timing (psx_gte_read) written out for the charges'
        // common case with no batch pending: the wait for the running
        // command, if any, becomes the load's latency.
        if (__builtin_expect(common & (g_psx_cyc_batch == 0), 1)) {
            g_psx_kit_quiet = 0;
            if (ctx->gte_ready > psx_cycle_count) {
                const u32 w = (u32)(ctx->gte_ready - psx_cycle_count);
                ctx->load_latency = w;
                gte_wait_common(w);
            } else {
                ctx->load_latency = 0;
            }
            ctx->load_pending = in->t;
        } else {
            psx_gte_read(ctx, in->t);
        }
        const u32 v = rs == 0 ? gte_read_data(ctx, in->d) : gte_read_ctrl(ctx, in->d);
        r[in->t] = v;
        r[0] = 0;
    } else {  // MTC2, CTC2
        // The wait for the running command (psx_gte_stall), written out as above.
        if (__builtin_expect(!common | (g_psx_cyc_batch != 0), 0))
            psx_gte_stall(ctx);
        else if (ctx->gte_ready > psx_cycle_count)
            gte_wait_common((u32)(ctx->gte_ready - psx_cycle_count));
        const u32 v = r[in->t];
        // (The wait may have serviced the devices: then the stamp moves
        // behind this word.)
        const bool canon = (gte_canon == stamp) & B_NO_SERVICE_SINCE(due);
        if (rs == 4)
            canon ? gte_write_data_canonical(ctx, in->d, v) : gte_write_data(ctx, in->d, v);
        else
            canon ? gte_write_ctrl_canonical(ctx, in->d, v) : gte_write_ctrl(ctx, in->d, v);
        gte_canon = stamp;
    }
    if (__builtin_expect(B_NO_SERVICE_SINCE(due), 1)) B_NEXT();
    goto after_event;
}

// A label's cold attribute is GCC's; a compiler without label attributes lays
// the label out as it stands.
#if defined(__clang__)
#define PSX_COLD_LABEL
#else
#define PSX_COLD_LABEL __attribute__((cold))
#endif
op_store_loop:
    // A store loop's passes run out of line (see store_loop_run), counted
    // here; the pass it stops in goes on as the store's handler goes on. (The
    // label is cold: it is reached once for a loop's many passes, and so the
    // handlers' registers stay as they are.)
    PSX_COLD_LABEL;
    {
    const u64 got = store_loop_run(ctx, in, pc, n_stop > n ? n_stop - n : 0u, gen);
    n += got >> 2;
    if ((got & 3u) == 0) goto* kOps[in->plain_op];
    B_STORE_NEXT((u32)(got & 1u));
}

op_end_fall : {
    // The straight line goes on at pc: the next block, or the general loop
    // at the end of the page.
    if ((pc & 0xFFCu) == 0) {
        pc -= 4;
        next = pc + 4;
        how = FAST_STRAIGHT;
        goto done;
    }
    goto block_entry;
}
op_link : {
    // The block's unconditional jump and its delay slot ran: on at the
    // target's words in this block when a transfer would go straight on to
    // the target's block (see op_end_branch); otherwise control leaves as
    // there. The same for B_SIDE's conditional branch, whose words in this
    // block are those of the way not taken: a taken branch leaves.
    if (__builtin_expect((n < n_stop) & (btarget == in->imm), 1)) {
        ctx->pc = 0;
        pc = in->imm;
        ++in;
        goto* kOps[in->op];
    }
    pc -= 8;
    next = pc + 4;
    ctx->pc = btarget;
    goto control_left;
}
q_link : {
    // As op_link inside a quiet run (its first word made the count test).
    ctx->pc = 0;
    pc = in->imm;
    ++in;
    goto* kOps[in->q];
}
op_end_branch : {
    // The delay slot ran: the branch completes, at once on to the target's
    // block when nothing stands in the way (see control_left).
    // (n_stop is 0 when transfers are not followed; the delay slot at pc - 4
    // lies on this page.)
    if (__builtin_expect((n < n_stop) & (((btarget ^ (pc - 4)) & 0x1FFFF000u) == 0), 1)) {
        ctx->pc = 0;
        pc = btarget;
        // A loop back to this block's first word: the block in hand is the
        // one block_find would take (a block lives in its address's slot)
        // when it was checked under this stamp.
        const Block* const self = block_of(in);
        if (__builtin_expect((self->pc == pc) & (self->checked == stamp), 1)) {
            in = &self->ins[0];
            goto* kOps[in->op];
        }
        goto block_find;
    }
    pc -= 8;  // the branch's own address
    next = pc + 4;
    ctx->pc = btarget;
    goto control_left;
}

branch_taken:
    // The branch word (at pc) is done: its delay slot runs next.
    if (__builtin_expect(ev, 0)) {
        ev = false;
        if (__builtin_expect(g_unsupported_seen, 0)) {
            next = pc + 4;
            how = FAST_UNSUPPORTED;
            goto done;
        }
        ++n;
        ++g_dirty_ram_insns_run;
        B_RESTAMP();
        B_NSTOP();
        // The delay slot runs from the block when its word is still as decoded.
        if (s_block_epoch != epoch || !in->ds ||
            block_check<IC>(block_of(in), in->at + 1u, pc + 4, host, tags) != 0)
            goto delay_slot_apart;
    } else {
        ++n;
        ++g_dirty_ram_insns_run;
        if (!in->ds) goto delay_slot_apart;
    }
    ++in;
    pc += 4;
    goto* kOps[in->op];

delay_slot_apart : {
    // The delay slot as the fast path runs it when it cannot run from the block.
    const u32 ds = pc + 4;
    const u32 off = ds & 0xFFCu;
    u32 dword = 0;
    if (off != 0) __builtin_memcpy(&dword, host + off, 4);
    next = pc + 4;
    if (off == 0 || is_control_transfer(dword)) {
        out->delay_target = btarget;
        pc = ds;
        how = FAST_DELAY_SLOT;
        goto done;
    }
    run_delay_slot<IC>(ctx, ds, dword, off, bm, page_bm, page_bit, n);
    if (__builtin_expect(g_unsupported_seen, 0)) {
        how = FAST_UNSUPPORTED;
        goto done;
    }
    B_RESTAMP();
    B_NSTOP();
    ctx->pc = btarget;
    goto control_left;
}

exception:
    // An address error raised by the word at pc (the context's pc holds the vector).
    res = 1;
    goto after_result;

after_event:
    res = 0;
    next = pc + 4;
after_result:
    // After a word that may have run other code, or one run by the general
    // executor (res, next): the checks of the fast path, under a new check
    // stamp.
    ev = false;
    B_RESTAMP();
    if ((in + 1)->op == B_END_BRANCH || (in + 1)->op == B_LINK ||
        (in + 1)->op == B_SIDE) {  // (a delay slot ends a block or its part)
        // A delay slot: its result is not looked at; the branch completes.
        ++n;
        ++g_dirty_ram_insns_run;
        B_NSTOP();
        pc -= 4;  // the branch
        next = pc + 4;
        if (__builtin_expect(g_unsupported_seen, 0)) {
            how = FAST_UNSUPPORTED;
            goto done;
        }
        ctx->pc = btarget;
        goto control_left;
    }
    if (__builtin_expect(g_unsupported_seen, 0)) {
        how = FAST_UNSUPPORTED;
        goto done;
    }
    ++n;
    ++g_dirty_ram_insns_run;
    B_NSTOP();
    if (res != 0) goto control_left;
    if (__builtin_expect((((next ^ pc) & 0xFFFFF000u) != 0) | (g_dirty_ram_code_gen != gen), 0)) {
        how = FAST_STRAIGHT;
        goto done;
    }
    if (next != pc + 4 || s_block_epoch != epoch ||
        block_check<IC>(block_of(in), in->at + 1u, pc + 4, host, tags) != 0) {
        // A call came back, the blocks changed meanwhile, or the rest of the
        // block is no longer as checked: on at next.
        pc = next;
        goto block_entry;
    }
    ++in;
    pc += 4;
    goto* kOps[in->op];

control_left : {
    // Control left the straight line: a target on this page is followed
    // here when nothing else claims it (as the fast path does). While
    // nothing else ran and the count is below n_stop, none of the checks
    // below can refuse it: on to the target's block at once.
    const u32 t = ctx->pc;
    if (__builtin_expect((n < n_stop) & ((t & 0x1FFFF000u) == page_phys), 1)) {  // (n_stop 0: not followed)
        ctx->pc = 0;
        pc = t;
        goto block_find;
    }
    how = FAST_LEFT;
    if (((t & 0x1FFFFFFFu) >> 12) != follow_page || g_dirty_ram_code_gen != gen || g_psx_call_bail ||
        g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns > 4095u)
        goto done;
    if (__builtin_expect(g_rfe_escape_pending != 0, 0)) psx_rfe_escape_check(ctx);  // nothing to do otherwise
    const int handoff = entry_handoff(ctx, t);
    if (handoff == 2) {
        how = FAST_ENDED;
        goto done;
    }
    const bool called = handoff != 0;
    ctx->pc = 0;
    pc = t;
    how = FAST_CONTINUE;
    // (The code generation can only have moved when something was called.)
    if (__builtin_expect(called || ((n + 1) & 0xFFFu) == 0 || n >= 1000000u, 0)) goto done;
    B_NSTOP();
    goto block_entry;
}

done:
    out->pc = pc;
    out->next = next;
    out->n = n;
    return how;

#undef BLOCK_ALU_OPS
#undef BLOCK_ALUI_OPS
#undef BLOCK_BRANCH_OPS
#undef OP_ALU_OP
#undef OP_ALUI_OP
#undef OP_BRANCH_OP
#undef Q_ALU_OP
#undef Q_ALUI_OP
#undef Q_BRANCH_OP
#undef B_RESTAMP
#undef B_NSTOP
#undef B_NO_SERVICE_SINCE
#undef B_ISSUE
#undef B_STEP3
#undef B_NEXT
#undef B_STORE_NEXT
#undef B_STORE_HIT
#undef B_ALU
#undef B_ALUI
#undef B_ALU_TO
#undef B_BRANCH
#undef Q_NEXT
#undef Q_ALU
#undef Q_ALUI
#undef Q_ALU_TO
#undef Q_BRANCH
}

}  // namespace

extern "C" {
int g_interp_decoded_blocks = 1;
}

extern "C" int interp_run_block(CPUState* ctx, u32 target, u32 stop, u32 flags, u64* insns) {
    const bool handover = (flags & INTERP_RUN_HANDOVER) != 0;
    const bool follow = (flags & INTERP_RUN_FOLLOW) != 0;
    const u32 entry_ra = ctx->gpr[31], entry_sp = ctx->gpr[29];
    const u32 stop_at = stop != 0 ? stop : 1u;  // an odd address never equals a next PC
    const u32 stop_page = stop != 0 ? (stop & 0x1FFFFFFFu) >> 12 : 0xFFFFFFFFu;
    u32 pc = target;
    u32 next = 0;
    u64 n = 0;
    // What is known of the current 4 KB page: its number, whether it is dirty
    // (valid while the code generation stays), and whether it is kernel RAM or ROM.
    u32 cur_page = (target & 0x1FFFFFFFu) >> 12;
    bool page_dirty = true;  // the entry's page was admitted by the caller
    u32 page_gen = g_dirty_ram_code_gen;
    bool kreg = kernel_or_rom(target);
    bool low = (target & 0x1FFFFFFFu) < 0x10000u;
    bool plain = run_is_plain();
    bool in_delay_slot = false;
    u32 delay_target = 0;
    for (;;) {
        // The fast path: straight runs of plain code inside one known-dirty RAM
        // page outside kernel RAM, with no hand-over, stop address or pending
        // load to watch there. Same effects as the general path below.
        if (plain && !in_delay_slot && !kreg && !low && !handover && page_dirty && page_gen == g_dirty_ram_code_gen &&
            !s_ld_pend_armed && cur_page != stop_page && (cur_page << 12) < g_psx_ram_size &&
            g_psx_icache_active >= 0 && n < 1000000u) {
            FastExit fx;
            const int how = g_interp_decoded_blocks
                                ? (g_psx_icache_active > 0 ? block_loop<true>(ctx, pc, n, cur_page, follow, &fx)
                                                           : block_loop<false>(ctx, pc, n, cur_page, follow, &fx))
                                : (g_psx_icache_active > 0 ? fast_loop<true>(ctx, pc, n, cur_page, follow, &fx)
                                                           : fast_loop<false>(ctx, pc, n, cur_page, follow, &fx));
            pc = fx.pc;
            next = fx.next;
            n = fx.n;
            switch (how) {
            case FAST_STRAIGHT: goto straight_line;
            case FAST_LEFT: goto control_left;
            case FAST_UNSUPPORTED: goto unsupported_found;
            case FAST_DELAY_SLOT:
                in_delay_slot = true;
                delay_target = fx.delay_target;
                continue;
            case FAST_CONTINUE:
                page_dirty = true;
                page_gen = g_dirty_ram_code_gen;
                if (((n + 1) & 0xFFFu) == 0) {
                    trace_poll();
                    trace_wait_if_paused();
                }
                continue;
            case FAST_ENDED: goto run_ended;
            default: continue;  // the guard
            }
        }
        // f. Instruction guard (never between a branch and its delay slot).
        if (__builtin_expect(n >= 1000000u, 0) && !in_delay_slot) {
            const u32 word = fetch_word(ctx, pc);
            latch_unsupported(ctx, target, entry_ra, entry_sp, pc, word, "instruction guard", n);
            ++g_dirty_ram_guard_yields;
            ctx->pc = pc;
            g_dirty_interp_chain_target = pc;
            if (s_ld_pend_armed) commit_pending_load(ctx);
            if (g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns > 4095u) {
                dirty_ram_pump_at(ctx, pc, 4);
                if (ctx->pc == 0) {
                    ctx->pc = pc;
                    ++g_async_rfe_fire_count;
                }
            }
            end_run(ctx);
            *insns = n;
            return INTERP_RUN_ENDED;
        }
        {
            // a. Fetch and execute.
            const u32 word = fetch_word(ctx, pc);
            if (__builtin_expect(in_delay_slot, 0)) {
                // A control transfer in a delay slot is not executed.
                const u32 op = word >> 26;
                if ((op >= 1 && op <= 7) || (op == 0 && ((word & 63u) == 8 || (word & 63u) == 9)))
                    unsupported(pc, word, kReasonDelaySlot);
            }
            int left = g_unsupported_seen ? 1
                       : plain            ? exec_inline<true, true>(ctx, pc, word, &next, kreg)
                                          : exec_inline<false, true>(ctx, pc, word, &next, kreg);
            // b. Unsupported instructions. One in a delay slot counts as run,
            // as every delay slot does (and as on the fast paths).
            if (__builtin_expect(g_unsupported_seen, 0)) {
                if (in_delay_slot) {
                    ++n;
                    ++g_dirty_ram_insns_run;
                }
                goto unsupported_found;
            }
            if (left == EXEC_BRANCH_PENDING) {
                // The delay slot runs next; the branch completes after it.
                ++n;
                ++g_dirty_ram_insns_run;
                in_delay_slot = true;
                delay_target = s_branch_target;
                pc += 4;
                continue;
            }
            if (__builtin_expect(in_delay_slot, 0)) {
                in_delay_slot = false;
                ctx->pc = delay_target;
                left = 1;
            }
            // c. Count it.
            ++n;
            ++g_dirty_ram_insns_run;
            if (!left) goto straight_line;
        }
    control_left : {
        // d. Control left the straight line.
        if (g_psx_call_bail) break;
        psx_rfe_escape_check(ctx);
        const u32 t = ctx->pc;
        if (t == 0) break;
        // Inside interpreted code interrupts are pumped at least every 4096
        // instructions, at a transfer (never mid straight line).
        if (g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns > 4095u && !psx_interrupts_checked_at_current_cycle(t)) {
            dirty_ram_pump_at(ctx, t, 1);
            if (g_psx_call_bail) break;
            if (ctx->pc == 0) {
                ctx->pc = t;
                ++g_async_rfe_fire_count;
            }
            if (((ctx->pc ^ t) & 0x1FFFFFFFu) != 0) break;
            plain = run_is_plain();
        }
        const u32 tp = t & 0x1FFFFFFFu;
        const u32 tm = tp < 0x800000u ? (tp & g_psx_ram_mask) : tp;
        if (t != stop && follow && tm >= 0x10000u) {
            const u32 tpage = tp >> 12;
            const bool dirty =
                (tpage == cur_page && page_dirty && page_gen == g_dirty_ram_code_gen) || dirty_ram_is_dirty(t);
            if (dirty) {
                if (overlay_port_is_candidate(tm)) {
                    if (overlay_port_dispatch(ctx, t)) {
                        ++g_dirty_ram_native_handoffs;
                        break;
                    }
                } else if (handover && interp_enter_compiled(ctx, t)) {
                    ++g_dirty_ram_native_handoffs;
                    break;
                } else if (g_psx_mod_function_entry_hooks && mods_port_function_entry(ctx, t)) {
                    break;
                }
                ctx->pc = 0;
                pc = t;
                if (tpage != cur_page) {
                    cur_page = tpage;
                    kreg = kernel_or_rom(t);
                    low = tp < 0x10000u;
                }
                page_dirty = true;
                page_gen = g_dirty_ram_code_gen;
                if (((n + 1) & 0xFFFu) == 0) {
                    trace_poll();
                    trace_wait_if_paused();
                }
                continue;
            }
        }
        g_dirty_interp_chain_target = t;
        break;
    }
    straight_line : {
        // e. Straight line.
        if (handover && psx_game_text_native_ok_full(next)) {
            if (interp_enter_compiled(ctx, next)) {
                ++g_dirty_ram_native_handoffs;
                g_dirty_interp_chain_target = ctx->pc;
                break;
            }
        }
        if (__builtin_expect(next == stop_at, 0)) {
            ctx->pc = stop;
            if (!psx_interrupts_checked_at_current_cycle(stop)) {
                dirty_ram_pump_at(ctx, stop, 2);
                if (g_psx_call_bail) break;
                if (ctx->pc != 0 && ((ctx->pc ^ stop) & 0x1FFFFFFFu) != 0) break;
            }
            ctx->pc = stop;
            break;
        }
        const u32 np = next & 0x1FFFFFFFu;
        if (__builtin_expect(low, 0) && np < 0x10000u && !s_ld_pend_armed && psx_kernel_patch_range_ends_at(np) &&
            psx_kernel_bless_dispatchable(np)) {
            ctx->pc = next;
            ++g_dirty_ram_native_handoffs;
            g_dirty_interp_chain_target = next;
            break;
        }
        const u32 npage = np >> 12;
        if (__builtin_expect(npage != cur_page || !page_dirty || page_gen != g_dirty_ram_code_gen, 0)) {
            if (npage != cur_page) {
                cur_page = npage;
                kreg = kernel_or_rom(next);
                low = np < 0x10000u;
            }
            page_gen = g_dirty_ram_code_gen;
            if (!dirty_ram_is_dirty(next)) {
                if (psx_game_address_in_text(next) && !psx_game_text_native_ok(next)) {
                    page_dirty = false;
                    pc = next;
                    continue;
                }
                ctx->pc = next;
                g_dirty_interp_chain_target = next;
                if (dirty_ram_pump_boundary(ctx, next, 3)) g_dirty_interp_chain_target = ctx->pc;
                break;
            }
            page_dirty = true;
        }
        pc = next;
        continue;
    }
    unsupported_found : {
        // b. An unsupported instruction: refused as the first of a run; met
        // later, the guest sees the reserved-instruction exception, as in
        // translated code.
        if (n == 0) {
            *insns = 0;
            return INTERP_RUN_REFUSED;
        }
        ++g_dirty_ram_unsupported_midblock;
        latch_unsupported(ctx, target, entry_ra, entry_sp, g_unsupported_pc, g_unsupported_insn, g_unsupported_reason,
                          n);
        interp_raise_reserved_instruction(ctx, g_unsupported_pc);
        g_dirty_interp_chain_target = ctx->pc;
        end_run(ctx);
        *insns = n + 1;
        return INTERP_RUN_ENDED;
    }
    }
run_ended:
    end_run(ctx);
    *insns = n;
    return INTERP_RUN_ENDED;
}
