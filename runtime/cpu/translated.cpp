// Program-wide words of the translated-code contract.
#include <cstddef>

#include "runtime/cpu/translated_kit.h"
#include "runtime/cpu/load_timing_usual.h"
#include "runtime/memory/mmio.h"
#include "runtime/services/memory_services.h"

namespace psx_kit {

namespace {

// Every register's shadow counter 0 (four word loads, no copy).
PSX_KIT_INLINE bool counters_clear(const CPUState* ctx) {
    u64 a, b, c, d;
    std::memcpy(&a, ctx->stall, 8);
    std::memcpy(&b, ctx->stall + 8, 8);
    std::memcpy(&c, ctx->stall + 16, 8);
    std::memcpy(&d, ctx->stall + 24, 8);
    return (a | b | c | d) == 0;
}

// Nothing pending and no shadow counter but the running one's non-zero (the
// shadow state's condition).
PSX_KIT_INLINE bool only_running_shadow(CPUState* ctx) {
    if (ctx->load_pending != 32) return false;
    const u8 cur = ctx->stall_cur, keep = ctx->stall[cur];
    ctx->stall[cur] = 0;
    const bool clear = counters_clear(ctx);
    ctx->stall[cur] = keep;
    return clear;
}

// After a load's timing (stall_cur 0, the load pending): the pending state
// where every shadow counter is 0.
PSX_KIT_INLINE u8 after_load_state(const CPUState* ctx) { return counters_clear(ctx) ? kPendState : kPlain; }

// The registers of mask lose their shadow (register 0 keeps its counter).
PSX_KIT_INLINE void clear_mask(CPUState* ctx, u32 mask) {
    mask &= ~1u;
    while (mask) {
        ctx->stall[__builtin_ctz(mask)] = 0;
        mask &= mask - 1;
    }
}

// The same for up to three named registers, without a loop: register 0's
// counter is put back after the stores.
PSX_KIT_INLINE void clear_regs(CPUState* ctx, u32 r1, u32 r2, u32 r3) {
    const u8 keep = ctx->stall[0];
    ctx->stall[r1] = 0;
    ctx->stall[r2] = 0;
    ctx->stall[r3] = 0;
    ctx->stall[0] = keep;
}

// Whether every charge is a plain addition to the batch and the kit's fast
// paths may run (kPlain in translated_kit.h), the batch's room apart.
PSX_KIT_INLINE bool charges_plain() {
    return g_psx_cyc_bb_defer > 0 && g_psx_gcs_recip_q16 == 0x10000u &&
           (g_ls_replay_active | g_event_step_conservative | psx_in_device_service | g_ls_mode | g_ds_recording |
            g_pgxp_active) == 0 &&
           g_psx_load_delay == 1;
}

// The plain state's step after the issue cycle's charge (the inline step's
// addition, or the one made here): the cycle is paid from a running shadow
// instead where there is one, the registers lose their shadow (clear), the
// pending load retires and the quiet and clean bits follow from the result.
// The registers losing their shadow: those of mask, or the three named ones.
struct Clears {
    u32 mask, r1, r2, r3;
};
template <bool Named>
PSX_KIT_INLINE void clear(CPUState* ctx, const Clears& c) {
    if (Named)
        clear_regs(ctx, c.r1, c.r2, c.r3);
    else
        clear_mask(ctx, c.mask);
}

template <bool Named>
PSX_KIT_INLINE void plain_step(CPUState* ctx, const Clears& r) {
    const u8 cur = ctx->stall_cur;
    const u8 c = ctx->stall[cur];
    if (c > 0) {
        ctx->stall[cur] = (u8)(c - 1);
        g_psx_cyc_batch -= 1;
    }
    clear<Named>(ctx, r);
    const u8 p = ctx->load_pending;
    ctx->stall[p] = (u8)ctx->load_latency;
    ctx->load_prev = p;
    const u8 now = (u8)(cur | (p & 31));
    ctx->stall_cur = now;
    ctx->load_pending = 32;
    if (p == 32 && ctx->stall[now] == 0)
        g_psx_kit_quiet = counters_clear(ctx) ? kClean3 : (u8)(kPlain | kQuiet);
    else
        g_psx_kit_quiet = only_running_shadow(ctx) ? kShadowState : kPlain;
}

// A step in a state with kPlain set (the inline addition made): quiet, the
// clears alone (the quiet state turns clean once they leave every counter 0);
// else the plain step.
template <bool Named>
PSX_KIT_INLINE void kit_step(CPUState* ctx, u8 state, const Clears& r) {
    if (state & kQuiet) {
        clear<Named>(ctx, r);
        if (counters_clear(ctx)) g_psx_kit_quiet = kClean3;
        return;
    }
    plain_step<Named>(ctx, r);
}

// The step in kPend or kShadow (state s), the inline addition made: true
// when it ran, false for any other state. kPend: the pending load retires
// (its shadow starts on its register). kShadow: the issue cycle is paid from
// the running shadow while it lasts, the shadow ends when the step touches
// its register (mask) or runs out, and the retirement finds nothing pending.
PSX_KIT_INLINE bool shadow_step(CPUState* ctx, u8 s, u32 mask) {
    if (s == kPendState) {
        const u8 p = ctx->load_pending;
        ctx->stall[p] = (u8)ctx->load_latency;
        ctx->load_prev = p;
        ctx->stall_cur = p;
        ctx->load_pending = 32;
        g_psx_kit_quiet = kShadowState;
        return true;
    }
    if (s == kShadowState) {
        const u8 r = ctx->stall_cur;
        u32 c = ctx->stall[r];
        g_psx_cyc_batch -= (c != 0);
        c = ((mask & ~1u) >> r) & 1u ? 0u : c - (c != 0);
        ctx->stall[r] = (u8)c;
        ctx->load_prev = 32;
        ctx->stall[32] = (u8)ctx->load_latency;
        if (c == 0) g_psx_kit_quiet = kClean3;
        return true;
    }
    return false;
}

}  // namespace

namespace {

// The full step (the inline addition taken back by the caller). Where the
// charges are plain now, the plain step with the charge made here: the same
// scoreboard and batch as psx_cyc_step, whose charge would be that addition.
PSX_KIT_INLINE void full_step(CPUState* ctx, u32 mask) {
    if (charges_plain() && g_psx_cyc_batch < 0x7FFFFFFFu) {
        g_psx_cyc_batch += 1;
        plain_step<false>(ctx, Clears{mask, 0, 0, 0});
        return;
    }
    psx_cyc_step(ctx, mask);
    const bool plain = charges_plain() && g_psx_cyc_batch < 0x80000000u;
    // load_pending is 32 after every step.
    const bool quiet = ctx->load_prev == 32 && ctx->stall[32] == (u8)ctx->load_latency && ctx->stall[ctx->stall_cur] == 0;
    g_psx_kit_quiet = !plain                       ? 0
                      : !quiet                     ? (only_running_shadow(ctx) ? kShadowState : kPlain)
                      : counters_clear(ctx)        ? kClean3
                                                   : (u8)(kPlain | kQuiet);
}

}  // namespace

void step_full(CPUState* ctx, u32 mask) { full_step(ctx, mask); }

namespace {

// The clean state's scoreboard, the usual one after a call out, in one test:
// every register's shadow counter 0, and the four bytes after them (the
// sink's counter stall[32], stall_cur, load_prev, load_pending) the sink's
// counter equal to the latency's low byte, a running register below 32 (its
// counter is then one of the 32 tested), nothing retired last and nothing
// pending. False may still be clean (a running register at 32 or above): the
// general tests decide then.
static_assert(offsetof(CPUState, stall_cur) == offsetof(CPUState, stall) + 33 &&
                  offsetof(CPUState, load_prev) == offsetof(CPUState, stall) + 34 &&
                  offsetof(CPUState, load_pending) == offsetof(CPUState, stall) + 35,
              "the scoreboard's bytes follow the counters");
PSX_KIT_INLINE bool scoreboard_clean(const CPUState* ctx) {
    const u8* p = reinterpret_cast<const u8*>(ctx) + offsetof(CPUState, stall);
    u64 a, b, c, d;
    u32 tail;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    std::memcpy(&c, p + 16, 8);
    std::memcpy(&d, p + 24, 8);
    std::memcpy(&tail, p + 32, 4);
    const u32 want = 0x20200000u | (u8)ctx->load_latency;
    return (a | b | c | d | ((tail ^ want) & 0xFFFFE0FFu)) == 0;
}

// The kit's state read from the program's state between two steps (what a
// full step's recomputation would say of it): 0 where the charges are not
// plain; with a load pending, kPend where no shadow runs and every counter is
// 0; else the quiet, clean and shadow tests of full_step.
// Added: the cycles the caller has added to the batch already (an inline
// step's addition), which the batch's room test takes back.
template <u32 Added = 0>
PSX_KIT_INLINE u8 state_between_steps(CPUState* ctx) {
    if (!(charges_plain() && g_psx_cyc_batch - Added < 0x7FFFFFFFu)) return 0;
    if (__builtin_expect(scoreboard_clean(ctx), 1)) return kClean3;
    if (ctx->load_pending != 32) return ctx->stall_cur == 0 && counters_clear(ctx) ? kPendState : kPlain;
    const bool quiet = ctx->load_prev == 32 && ctx->stall[32] == (u8)ctx->load_latency && ctx->stall[ctx->stall_cur] == 0;
    if (!quiet) return only_running_shadow(ctx) ? kShadowState : kPlain;
    return counters_clear(ctx) ? kClean3 : (u8)(kPlain | kQuiet);
}

}  // namespace

namespace {

// A load's state 0: the kit's state read again from the scoreboard (no
// addition to take back).
__attribute__((noinline)) u8 load_state_after_call_out(CPUState* ctx) {
    const u8 s = state_between_steps(ctx);
    g_psx_kit_quiet = s;
    return s;
}
PSX_KIT_INLINE u8 load_state(CPUState* ctx) {
    const u8 s = g_psx_kit_quiet;
    return s != 0 ? s : load_state_after_call_out(ctx);
}

// The state-0 paths of the cold steps (out of line: the full step and the
// precise-geometry hooks).
PSX_KIT_INLINE bool step_zero(CPUState* ctx, u32 mask) {
    g_psx_cyc_batch -= 1;
    full_step(ctx, mask);
    return false;
}
__attribute__((noinline)) bool step_slow(CPUState* ctx, u32 mask) { return step_zero(ctx, mask); }

// In state 0 (the inline addition made, after a call out of the kit): the
// kit's state read again from the scoreboard and kept, so that the step
// takes that state's short form (the clean state's step is the addition
// alone); 0 where the charges are not plain (the full step).
PSX_KIT_INLINE u8 state_after_call_out(CPUState* ctx) {
    const u8 s = state_between_steps<1>(ctx);
    g_psx_kit_quiet = s;
    return s;
}

}  // namespace

namespace {

// The cold steps' bodies, optimized for speed: the pending and shadow states
// come first (the instructions after every load); state 0 (the first step
// after a call out) reads the state from the scoreboard and takes its form. The cold entry points of
// translated_kit.h are these bodies under a second name (no forwarding call;
// the entry's cold attribute would have the body optimized for size); each
// body's own symbol is the mangled name of psx_kit::<body>, so profiles show
// it as a kit function. The inline step calls step_cold only in a state other
// than the clean one.
bool step_warm(CPUState* ctx, u32 mask) __asm__("_ZN8psx_kit9step_warmEP8CPUStatej");
__attribute__((noinline, used)) bool step_warm(CPUState* ctx, u32 mask) {
    u8 state = g_psx_kit_quiet;
    for (;;) {
        if (__builtin_expect(shadow_step(ctx, state, mask), 1)) return true;
        if (state != 0) break;
        state = state_after_call_out(ctx);
        if (state == 0) return step_slow(ctx, mask);
        if (state == kClean3) return true;
    }
    kit_step<false>(ctx, state | kPlain, Clears{mask, 0, 0, 0});
    return true;
}

}  // namespace

bool step_cold(CPUState* ctx, u32 mask) __attribute__((alias("_ZN8psx_kit9step_warmEP8CPUStatej")));

namespace {

__attribute__((noinline)) void alu_slow(CPUState* ctx, u32 instr, u32 v) {
    const u32 rs = (instr >> 21) & 31u, rt = (instr >> 16) & 31u, rd = (instr >> 11) & 31u, funct = instr & 63u;
    u32 a, b;
    if (funct < 8) {  // shifts: operand 1 is rt, operand 2 the amount
        a = ctx->gpr[rt];
        b = (funct & 4u) ? ctx->gpr[rs] & 31u : (instr >> 6) & 31u;
    } else {
        a = ctx->gpr[rs];
        b = ctx->gpr[rt];
    }
    set(ctx, rd, v);
    if (!step_zero(ctx, bit(rd) | bit(rs) | bit(rt))) pgxp_alu(ctx, instr, ctx->gpr[rd], a, b);
}

__attribute__((noinline)) void alu_i_slow(CPUState* ctx, u32 instr, u32 v, u32 ext) {
    const u32 rs = (instr >> 21) & 31u, rt = (instr >> 16) & 31u;
    const u32 a = ctx->gpr[rs];
    set(ctx, rt, v);
    if (!step_zero(ctx, bit(rt) | bit(rs))) pgxp_alu(ctx, instr, ctx->gpr[rt], a, ext);
}

}  // namespace

// The register form (shifts included). In the kit's states the operands are
// not needed (tracking is off); the full path reads them before the result
// is written, as the inline form reads them.
namespace {

// The pending and shadow states come first, with the site's mask and the
// destination's field only; the other states decode the operands.
void alu_warm(CPUState* ctx, u32 instr, u32 v, u32 mask) __asm__("_ZN8psx_kit8alu_warmEP8CPUStatejjj");
__attribute__((noinline, used)) void alu_warm(CPUState* ctx, u32 instr, u32 v, u32 mask) {
    u8 state = g_psx_kit_quiet;
    for (;;) {
        if (__builtin_expect(state == kShadowState || state == kPendState, 1)) {
            set(ctx, (instr >> 11) & 31u, v);
            shadow_step(ctx, state, mask);
            return;
        }
        if (state != 0) break;
        state = state_after_call_out(ctx);
        if (state == 0) return alu_slow(ctx, instr, v);
    }
    const u32 rs = (instr >> 21) & 31u, rt = (instr >> 16) & 31u, rd = (instr >> 11) & 31u;
    set(ctx, rd, v);
    if (state == kClean3) return;
    kit_step<true>(ctx, state | kPlain, Clears{0, rd, rs, rt});
}

void alu_i_warm(CPUState* ctx, u32 instr, u32 v, u32 ext, u32 mask) __asm__("_ZN8psx_kit10alu_i_warmEP8CPUStatejjjj");
__attribute__((noinline, used)) void alu_i_warm(CPUState* ctx, u32 instr, u32 v, u32 ext, u32 mask) {
    u8 state = g_psx_kit_quiet;
    for (;;) {
        if (__builtin_expect(state == kShadowState || state == kPendState, 1)) {
            set(ctx, (instr >> 16) & 31u, v);
            shadow_step(ctx, state, mask);
            return;
        }
        if (state != 0) break;
        state = state_after_call_out(ctx);
        if (state == 0) return alu_i_slow(ctx, instr, v, ext);
    }
    const u32 rs = (instr >> 21) & 31u, rt = (instr >> 16) & 31u;
    set(ctx, rt, v);
    if (state == kClean3) return;
    kit_step<true>(ctx, state | kPlain, Clears{0, rt, rs, rs});
}

}  // namespace

void alu_cold(CPUState* ctx, u32 instr, u32 v, u32 mask) __attribute__((alias("_ZN8psx_kit8alu_warmEP8CPUStatejjj")));
void alu_i_cold(CPUState* ctx, u32 instr, u32 v, u32 ext, u32 mask) __attribute__((alias("_ZN8psx_kit10alu_i_warmEP8CPUStatejjjj")));

namespace {

// A timed load's timing in a state with kPlain set (kit_load_timing of
// translated_kit.h with the base register's clear made directly).
PSX_KIT_INLINE void kit_load_timing_base(CPUState* ctx, u8 state, bool ram, u32 rt, u32 base) {
    if (usual_load_timing(ctx, state, ram, rt)) return;
    const u32 latency = ram ? 5 : 0;
    if (state & kQuiet) {
        clear_regs(ctx, base, base, base);
        ctx->stall_cur = 0;
        ctx->load_latency = latency;
        ctx->load_pending = (u8)rt;
        g_psx_cyc_batch += ram ? 8u : 1u;
        g_psx_kit_quiet = after_load_state(ctx);
        return;
    }
    u8& c = ctx->stall[ctx->stall_cur];
    u32 n = 0;
    if (c > 0)
        --c;
    else
        n = 1;
    clear_regs(ctx, base, base, base);
    const u8 p = ctx->load_pending;
    const u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->stall[ctx->stall_cur] = 0;  // a new load ends the running shadow
    ctx->stall_cur = 0;
    ctx->load_latency = latency;
    ctx->load_pending = (u8)rt;
    g_psx_cyc_batch += n + (d == 32 ? (ram ? 7u : 0u) : (ram ? 5u : 0u));
    g_psx_kit_quiet = after_load_state(ctx);
}

// Whether a RAM byte load reads the RAM directly in the slow path
// (psx_cyc_load_byte: no read watch, no DMA running, not KSEG2) and its
// timing adds no poll-proof cycles, so that the kit can take it.
PSX_KIT_INLINE bool ram_byte_direct(u32 addr) {
    return addr < 0xC0000000u && (g_ram_read_watch_active | g_dma_exec_depth) == 0 && g_psx_load_poll_proof == 0;
}

// A RAM byte load commits its charge at once (the slow path's plain timing):
// the kit's timing added it to the batch, so the batch is committed here,
// and the devices are serviced when the deadline is reached, before the read.
// Short of the deadline the batch is left as it is: the guest time and the
// deadline test come out the same, committed or not.
PSX_KIT_INLINE void byte_commit_now() {
    g_psx_cyc_batch_limit = 0;
    psx_cycle_count += g_psx_cyc_batch;
    g_psx_cyc_batch = 0;
    psx_devices_service_to_now();
    unquiet();
}
PSX_KIT_INLINE void byte_commit(CPUState*) {
    const u64 now = psx_cycle_count + g_psx_cyc_batch;
    if (__builtin_expect(psx_next_service_cycle != 0 && now < psx_next_service_cycle, 1)) return;
    byte_commit_now();
}

// A load instruction from RAM (a byte as ram_byte_direct allows) or the
// scratchpad in a state with kPlain set, as load_word, load_half and
// load_byte take it (tracking off: no hook); false for every other case.
PSX_KIT_INLINE bool kit_load(CPUState* c, u32 op, u32 base, u32 rt, u32 a) {
    u8 state = load_state(c);
    if (state == 0) {  // the charges plain now: the same timing as the kit's plain state
        if (!(charges_plain() && g_psx_cyc_batch < 0x80000000u)) return false;
        state = kPlain;
    }
    const bool unaligned = op == 0x22 || op == 0x26;
    const u32 wa = unaligned ? a & ~3u : a;
    const u32 phys = wa & 0x1FFFFFFFu;
    const u8* src;
    bool ram;
    const bool byte = (op & 3u) == 0;
    if (phys < 0x800000u && (!byte || ram_byte_direct(wa))) {
        ram = true;
        src = g_psx_ram + (phys & g_psx_ram_mask);
    } else {
        const u32 o = psx_scratchpad_offset(wa);
        if (o >= PSX_SCRATCHPAD_SIZE) return false;
        ram = false;
        src = g_psx_scratchpad + o;
    }
    kit_load_timing_base(c, state, ram, rt, base);
    if (byte && ram) byte_commit(c);
    u32 v;
    switch (op) {
    case 0x23: std::memcpy(&v, src, 4); break;
    case 0x21: {
        u16 h;
        std::memcpy(&h, src, 2);
        v = sext16(h);
        break;
    }
    case 0x25: {
        u16 h;
        std::memcpy(&h, src, 2);
        v = h;
        break;
    }
    case 0x20: v = (u32)(s32)(s8)src[0]; break;
    case 0x24: v = src[0]; break;
    default: {  // LWL, LWR: the aligned word merged into the old value
        u32 mem;
        std::memcpy(&mem, src, 4);
        const u32 old = c->gpr[rt], sh = (a & 3u) * 8;
        v = op == 0x22 ? (old & (0x00FFFFFFu >> sh)) | (mem << (24 - sh))
                       : (old & (u32)((u64)0xFFFFFF00u << (24 - sh))) | (mem >> sh);
        break;
    }
    }
    set(c, rt, v);
    return true;
}

// A load instruction in full: the kit's timed load of its width, the value
// extended (or merged, for the unaligned forms) and written, then the
// precise-geometry hook where the load did not run in the kit's state.
PSX_KIT_INLINE void load_full(CPUState* c, u32 instr, u32 a) {
    const u32 op = instr >> 26, base = (instr >> 21) & 31u, rt = (instr >> 16) & 31u;
    if (__builtin_expect(kit_load(c, op, base, rt, a), 1)) return;
    const u32 mask = bit(base);
    bool kit = false;
    u32 v = 0;
    switch (op) {
    case 0x23: v = load_word(c, a, rt, mask, kit); break;
    case 0x21: v = sext16(load_half(c, a, rt, mask, kit)); break;
    case 0x25: v = load_half(c, a, rt, mask, kit) & 0xFFFFu; break;
    case 0x20: v = (u32)(s32)(s8)load_byte(c, a, rt, mask, kit); break;
    case 0x24: v = load_byte(c, a, rt, mask, kit) & 0xFFu; break;
    case 0x22: v = psx_lwl(c, a, c->gpr[rt], rt, mask, kit); break;
    case 0x26: v = psx_lwr(c, a, c->gpr[rt], rt, mask, kit); break;
    default: __builtin_unreachable();
    }
    set(c, rt, v);
    if (!kit) pgxp_load(c, instr, a, v);
}

}  // namespace

namespace {

// The usual cold loads in a few instructions: a word or halfword load (op)
// from RAM or the scratchpad in the clean, pending or shadow state (state),
// where the base register's clear changes nothing that the state's short
// step leaves; false for everything else. The whole load (load_full) is a
// tail call apart, so this path saves no registers.
template <u32 Op>
PSX_KIT_INLINE bool short_load(CPUState* c, u8 state, u32 instr, u32 a) {
    const u32 phys = a & 0x1FFFFFFFu;
    const u8* src;
    bool ram;
    if (phys < 0x800000u) {
        ram = true;
        src = g_psx_ram + (phys & g_psx_ram_mask);
    } else {
        const u32 o = psx_scratchpad_offset(a);
        if (o >= PSX_SCRATCHPAD_SIZE) return false;
        ram = false;
        src = g_psx_scratchpad + o;
    }
    const u32 rt = (instr >> 16) & 31u;
    if (!usual_load_timing(c, state, ram, rt)) return false;
    u32 v;
    if (Op == 0x23) {
        std::memcpy(&v, src, 4);
    } else {
        u16 h;
        std::memcpy(&h, src, 2);
        v = Op == 0x21 ? sext16(h) : h;
    }
    set(c, rt, v);
    return true;
}

__attribute__((noinline)) void load_whole(CPUState* c, u32 instr, u32 a) { load_full(c, instr, a); }

// The memory map's read of a word or halfword (zero-extended) at an address
// outside RAM and the scratchpad, in a state with kPlain set (so neither
// lockstep nor data-shard capture is on): a device register of the register
// window, below KSEG2, is the register's read itself (psx_read_word's and
// psx_read_half's way there, without their tests of the other regions);
// every other address through the map.
// `in_window`: the caller found the address there.
template <u32 Size>
PSX_KIT_INLINE u32 device_read(u32 a, bool in_window) {
    const u32 p = a & 0x1FFFFFFFu;
    if (in_window || __builtin_expect(a < 0xC0000000u && p - 0x1F801000u < 0x3000u, 1))
        return Size == 4 ? mmio_read32(p) : mmio_read16(p) & 0xFFFFu;
    return Size == 4 ? psx_read_word(a) : psx_read_half(a) & 0xFFFFu;
}

// A word or halfword load from neither RAM nor the scratchpad (a device
// register, the ROM, an arena): the whole load's way, the timed slow load,
// without its tests of the other regions; in the clean, pending and shadow
// states its timing in the short form of those states, then the memory
// map's read. InWindow: the caller found the address in the register window
// below KSEG2.
template <u32 Op, bool InWindow>
__attribute__((noinline)) void device_load(CPUState* c, u32 instr, u32 a) {
    const u32 base = (instr >> 21) & 31u, rt = (instr >> 16) & 31u;
    const u8 state = g_psx_kit_quiet;
    u32 v;
    u8 stands = 0;
    // A register of the window takes the usual timing inline, past its tests
    // of the scratchpad and RAM; any other address through its entry.
    if ((state == kPendState || state == kShadowState || state == kClean3) &&
        (InWindow ? psx_load_timing::usual<true>(c, a, Op == 0x23 ? 4 : 2, rt, state)
                  : psx_cyc_load_timing_usual(c, a, Op == 0x23 ? 4 : 2, rt, state))) {
        const u8 after = g_psx_kit_quiet;  // the pending state short of the deadline
        g_mmio_read_quiet = 0;
        v = device_read<Op == 0x23 ? 4 : 2>(a, InWindow);
        stands = g_mmio_read_quiet ? after : 0;
    } else {
        v = Op == 0x23 ? psx_cyc_load_word_slow(c, a, rt, bit(base)) : psx_cyc_load_half_slow(c, a, rt, bit(base));
    }
    if (Op == 0x21) v = sext16(v);
    set(c, rt, v);
    pgxp_load(c, instr, a, v);
    // A register read whose sync was the quiet one leaves the timing's state
    // standing; any other read may have serviced the devices or run other
    // code: the kit's state is read again from the scoreboard and the charge
    // conditions. Either way the steps after it stay inline.
    g_psx_kit_quiet = stands != 0 ? stands : state_between_steps(c);
}

// The loads the short form does not take: a device register's (and the
// ROM's, an arena's) on its own way, every other the whole load.
template <u32 Op>
PSX_KIT_INLINE void load_cold_rest(CPUState* c, u32 instr, u32 a) {
    if ((a & 0x1FFFFFFFu) >= 0x800000u && psx_scratchpad_offset(a) >= PSX_SCRATCHPAD_SIZE)
        return device_load<Op, false>(c, instr, a);
    load_whole(c, instr, a);
}

// State 0: the state read again first (out of line, so that the usual path
// below makes no call and saves no registers).
template <u32 Op>
__attribute__((noinline)) void load_cold_after_call_out(CPUState* c, u32 instr, u32 a) {
    if (short_load<Op>(c, load_state_after_call_out(c), instr, a)) return;
    load_cold_rest<Op>(c, instr, a);
}

// Optimized for speed (the entry points below are cold, for their callers).
template <u32 Op>
__attribute__((noinline)) void load_cold_op(CPUState* c, u32 instr, u32 a) {
    const u8 state = g_psx_kit_quiet;
    if (__builtin_expect(state == 0, 0)) return load_cold_after_call_out<Op>(c, instr, a);
    // A register of the register window below KSEG2 (the polls of the serial
    // port and the root counters) goes to its own way at once.
    if (a < 0xC0000000u && (a & 0x1FFFFFFFu) - 0x1F801000u < 0x3000u) return device_load<Op, true>(c, instr, a);
    if (__builtin_expect(short_load<Op>(c, state, instr, a), 1)) return;
    load_cold_rest<Op>(c, instr, a);
}

// A byte load (lb, lbu: op) from RAM, as ram_byte_direct allows, or the
// scratchpad in the clean, pending or shadow state, in a few instructions
// (kit_load's way in those states); false for everything else.
PSX_KIT_INLINE bool short_byte_load(CPUState* c, u32 instr, u32 a) {
    const u32 op = instr >> 26;
    if (op != 0x20 && op != 0x24) return false;
    const u8 state = g_psx_kit_quiet;
    const u32 rt = (instr >> 16) & 31u, phys = a & 0x1FFFFFFFu;
    u32 v;
    if (phys < 0x800000u && ram_byte_direct(a)) {
        if (!usual_load_timing(c, state, true, rt)) return false;
        byte_commit(c);
        v = g_psx_ram[phys & g_psx_ram_mask];
    } else {
        const u32 o = psx_scratchpad_offset(a);
        if (o >= PSX_SCRATCHPAD_SIZE || !usual_load_timing(c, state, false, rt)) return false;
        v = g_psx_scratchpad[o];
    }
    set(c, rt, op == 0x20 ? (u32)(s32)(s8)v : v);
    return true;
}

}  // namespace

void load_cold_word(CPUState* c, u32 instr, u32 a) { load_cold_op<0x23>(c, instr, a); }
void load_cold_half(CPUState* c, u32 instr, u32 a) { load_cold_op<0x21>(c, instr, a); }
void load_cold_half_u(CPUState* c, u32 instr, u32 a) { load_cold_op<0x25>(c, instr, a); }
void load_out(CPUState* c, u32 instr, u32 a) {
    if (__builtin_expect(short_byte_load(c, instr, a), 1)) return;
    load_whole(c, instr, a);
}

// A commit of cycles may service the devices: the state left is then not
// carried.
void leave_flush() {
    if (g_psx_cyc_batch == 0) return;
    g_psx_kit_left = 0;
    psx_cyc_batch_flush();
}
void byte_load_commit() { byte_commit_now(); }

namespace {

// The block end's poll after its commit. The usual answer and a handler's
// poll with interrupts disabled are taken inline; every other poll goes to the
// full check out of line.
// The check may have serviced the devices or run other code: the kit's state
// is read again from the scoreboard and the charge conditions, so that the
// steps after it stay inline. A poll while a handler runs with interrupts
// disabled and time runs (most of the polls that miss the usual answer) only
// lowers the record suppression (known so once the real check entries have
// run): a kit state that stands before it stands after it.
__attribute__((noinline)) void block_end_check(CPUState* ctx, u32 next) {
    const PsxIrqQuickPoll& q = g_psx_irq_quick;
    const bool plain_handler_poll = q.f.in_exception != 0 && q.f.linked == kPsxIrqQuickLinked &&
                                    g_psx_guest_time_frozen == 0 && (ctx->cop0[PSX_COP0_SR] & 1u) == 0 &&
                                    g_psx_kit_quiet != 0;
    psx_check_interrupts_at(ctx, next);
    if (!plain_handler_poll) g_psx_kit_quiet = state_between_steps(ctx);
}

// The poll's word read again from memory after a test of it failed: each
// test compares memory with its constant (held in a register for all of them,
// the word would cost the usual answer one more instruction).
PSX_KIT_INLINE u32 quick_word_again() {
    asm("" ::: "memory");
    return g_psx_irq_quick.word;
}

// The poll with the batch committed (so it holds no cycles).
PSX_KIT_INLINE void block_end_poll(CPUState* ctx, u32 next) {
    PsxIrqQuickPoll& q = g_psx_irq_quick;
    if (__builtin_expect(q.word == kPsxIrqQuickReady, 1)) {
        // The usual answer; a record suppression left takes the full check,
        // which lowers it as the usual answer would.
        if (__builtin_expect(psx_irq_quick_usual_bars(ctx, (u32)g_ls_suppress_record) == 0, 1)) {
            if (__builtin_expect(psx_irq_quick_take_turn(q), 1)) return;  // else the host poll's turn
        }
    } else if (__builtin_expect(quick_word_again() == kPsxIrqQuickInHandler, 1)) {
        // A handler's poll with interrupts disabled and no record suppression
        // left, the word compared whole (the handler's flag alone): the full
        // check would change nothing, with time frozen or not, and a kit state
        // 0 stays 0 for the next step to read again.
        if (__builtin_expect(((ctx->cop0[PSX_COP0_SR] & 1u) | (u32)g_ls_suppress_record) == 0, 1)) return;
    } else if (psx_irq_quick_handler_answer_stands(ctx, quick_word_again()) && g_psx_kit_quiet != 0) {
        return;  // the same with other flags in the word (a deferred switch)
    }
    block_end_check(ctx, next);
}

// A commit that may take the counter's slow path or reach the deadline (the
// commit of psx_cyc_batch_flush from its test on), then the poll. The batch is
// read here again, so that the caller's usual path keeps no copy of it.
__attribute__((noinline)) void block_end_commit(CPUState* ctx, u32 next) {
    const u32 b = g_psx_cyc_batch;
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    const u64 now = psx_cycle_count + b;
    if (__builtin_expect((g_ls_replay_active | g_event_step_conservative) != 0, 0)) {
        psx_cyc_commit(b);
    } else {
        // psx_cyc_commit's plain addition and deadline test (every count
        // reaches a deadline of 0).
        psx_cycle_count = now;
        if (!psx_in_device_service && now >= psx_next_service_cycle) psx_devices_service_to_now();
    }
    // A service may have left cycles in the batch: the full check commits them.
    if (g_psx_cyc_batch != 0) return block_end_check(ctx, next);
    // A device sync or service leaves the kit's state 0: it is read again
    // from the scoreboard here, between two steps, so that the steps after
    // the block end stay inline.
    if (g_psx_kit_quiet == 0) g_psx_kit_quiet = state_between_steps(ctx);
    block_end_poll(ctx, next);
}

}  // namespace

// psx_cyc_batch_flush and the poll; the usual case (the counter's plain
// addition, short of the deadline, and the usual answer or a handler's poll
// with interrupts disabled) makes no call. The deadline reached (whether or
// not a device service runs), a replay or conservative stepping take the
// commit's full tests out of line. The kit's state stands for the last two:
// kPlain is set only where neither runs (the inline steps rely on it the
// same way) and every call out of the kit clears it, so a block end with it
// clear (right after a call out, or with charges not plain) takes the full
// tests.
void block_end(CPUState* ctx, u32 next) {
    g_psx_last_block = next;
    const u32 b = g_psx_cyc_batch;
    if (b != 0) {
        const u64 now = psx_cycle_count + b;
        if (__builtin_expect(now >= psx_next_service_cycle || (g_psx_kit_quiet & kPlain) == 0, 0))
            return block_end_commit(ctx, next);
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        psx_cycle_count = now;
    }
    block_end_poll(ctx, next);
}

}  // namespace psx_kit

extern "C" {
u32 g_debug_last_store_pc = 0;
u32 g_psx_last_fn_entry = 0;
u32 g_psx_last_block = 0;
int g_psx_cps_mode = 0;
u64 g_psx_kit_guest_instructions = 0;
}
