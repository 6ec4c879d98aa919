// Authoring kit for hand-written translated functions.
//
// A translated function is a host function `void func_XXXXXXXX(CPUState* ctx)`
// (game set) or `void OpenBIOS_func_XXXXXXXX(CPUState* ctx)` (BIOS set) that
// runs one guest routine in continuation-passing style: every call, return or
// computed jump stores its target in ctx->pc and returns to the dispatcher, and
// a return into the middle of a function re-enters it with pc = the label,
// where its resume switch jumps. With this kit the body reads like the guest
// routine, one helper per guest instruction, each keeping the contract: cycle
// step or timed load, store attribution, precise-geometry hooks, instruction
// fetches, block-end interrupt polls and the leave steps.
//
//   PSX_GAME_FUNCTION(80010000) {
//       PSX_GAME_ENTRY(80010000) {
//           PSX_RESUME_AT(80010010);
//           PSX_RESUME_DEFAULT(80010000);
//       }
//       PSX_BLOCK(80010000, 4);
//       addiu(ctx, SP, SP, -24);
//       sw(ctx, 0x80010004, RA, SP, 20);
//       jal(ctx, 0x80010008);                 // link before the delay slot
//       addiu(ctx, A0, ZERO, 1);              // delay slot
//       PSX_CALL(0x80010100);                 // block end, pc = target, leave
//   PSX_LABEL(80010010):
//       PSX_BLOCK(80010010, 3);
//       lw(ctx, RA, SP, 20);
//       jr(ctx, RA);
//       addiu(ctx, SP, SP, 24);               // delay slot
//       PSX_JUMP_TO(ctx->gpr[RA]);
//   }
//
// Host locals do not survive a guest call: keep state in guest registers and
// guest memory. Guest addresses in the macros are written as bare hexadecimal
// digits (80010010) where they name a label, so that the label and its value
// come from one token.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/cpu/icache.h"
#include "runtime/irq/interrupts.h"
#include "runtime/cpu/traps.h"

extern "C" int g_psx_cps_mode;  // 1: linked code uses the resume-switch scheme
extern "C" int g_pgxp_active;   // precise-geometry tracking on
extern "C" u64 g_psx_kit_guest_instructions;  // instructions of the blocks translated code started

// Every helper of the kit is inlined into the translated function, however
// large the function: a guest instruction is a few host instructions, and the
// rare paths (devices, traps, hooks, the model's misses) are calls.
#define PSX_KIT_INLINE __attribute__((always_inline)) inline

namespace psx_kit {

// The full cycle step (out of line): psx_cyc_step, then the quiet state
// recomputed (see step).
void step_full(CPUState* ctx, u32 mask);

// After a call out of the kit: whatever ran may have moved the scoreboard or
// the charge conditions, so the next step takes the full path.
PSX_KIT_INLINE void unquiet() { g_psx_kit_quiet = 0; }

// The kit's view of the cycle state, kept in g_psx_kit_quiet:
//   bit 0 (kPlain): charges are plain additions to the batch (inside
//         translated code; no cycle scale, replay, conservative stepping or
//         device service; no lockstep mode or data-shard capture; the
//         load-delay model on; the batch far from overflowing), and
//         precise-geometry tracking is off, so the kit's fast paths skip
//         its hooks;
//   bit 1 (kQuiet): besides, no load is pending or retiring and no shadow
//         runs (stall[stall_cur] 0, load_prev 32 and stall[32] already the
//         latency a retirement writes);
//   bit 2 (kClean, with kQuiet only): besides, every register's shadow
//         counter (stall[0..31]) is 0, so a step's clears change nothing;
//   bit 3 (kPend, with kPlain only): a load is pending (load_pending), no
//         shadow runs (stall_cur 0) and every shadow counter is 0: the next
//         step retires the load;
//   bit 4 (kShadow, with kPlain only): nothing is pending and the only
//         shadow counter that may be non-zero is the running one
//         (stall[stall_cur]): a step pays its issue cycle from it or the
//         clock and clears it when it touches that register.
// A load from the clean state leaves kPend, a step from kPend leaves kShadow
// and the shadow's end leaves the clean state again; the out-of-line steps
// take kPend and kShadow first, in a few instructions. Only step_full sets
// bits from the program's state; the inline steps and loads keep them exact
// from what they do, every call out of the kit clears them all, and a direct
// psx_cyc_step leaves kPlain for kPend and kShadow.
constexpr u8 kPlain = 1, kQuiet = 2, kClean = 4, kPend = 8, kShadow = 16;
constexpr u8 kPendState = kPlain | kPend, kShadowState = kPlain | kShadow;

// Whether every register's shadow counter is 0.
PSX_KIT_INLINE bool shadows_clear(const CPUState* ctx) {
    u64 w[4];
    std::memcpy(w, ctx->stall, sizeof w);
    return (w[0] | w[1] | w[2] | w[3]) == 0;
}

// One instruction's cycle step (psx_cyc_step's effect). Clean: one cycle
// added to the batch, nothing else (the clears find zeros, the retirement
// writes nothing new); this is the only part inlined into translated code.
// The cycle is added before the state is tested; every other state takes
// step_cold, which takes it back first: quiet (the same and the shadows of the
// registers in mask cleared), plain (the scoreboard step with the charge a
// plain addition, the quiet and clean bits recomputed) or the full step. The
// batch is committed at the block end or the next point where the guest or a
// device can see the time, as before. True when the step ran in the kit's
// state (tracking off: the caller's hook has nothing to do).
constexpr u8 kClean3 = kPlain | kQuiet | kClean;
__attribute__((noinline, cold)) bool step_cold(CPUState* ctx, u32 mask);
PSX_KIT_INLINE bool step(CPUState* ctx, u32 mask) {
    g_psx_cyc_batch += 1;
    if (__builtin_expect(g_psx_kit_quiet == kClean3, 1)) return true;
    return step_cold(ctx, mask);
}

// The step of a site where a load's walk is usual (the few instructions after
// a load in a hot loop): the clean, pending and shadow states inline, every
// other state the cold step. In those states every shadow counter but the
// running one (stall[stall_cur]) is 0, so the general step (psx_cyc_step)
// reduces to one form per state. Clean: one cycle (the clears find zeros, the
// retirement writes what is there). Pending (stall_cur 0, stall[0] 0, the
// load's register below 32): the cycle charged and the pending load retired
// into its shadow, which runs on that register. Shadow (nothing
// pending): the issue cycle paid from the running shadow or the clock, the
// shadow cleared when mask names its register, the sink written; the state
// left is the clean one once the shadow is spent. On the path of an inline
// load the compiler knows the state and the counters these forms write, so
// the walk after the load folds to a few stores. Used at chosen sites only:
// where the state is not known the forms are tested in turn, and false (no
// step made) in every other state.
PSX_KIT_INLINE bool walk_step(CPUState* ctx, u32 mask) {
    const u32 state = g_psx_kit_quiet;
    if (state == kClean3) {
        g_psx_cyc_batch += 1;
        return true;
    }
    if (state == kPendState) {
        g_psx_cyc_batch += 1;
        const u32 p = ctx->load_pending;
        ctx->stall[p] = (u8)ctx->load_latency;
        ctx->load_prev = (u8)p;
        ctx->stall_cur = (u8)p;
        ctx->load_pending = 32;
        g_psx_kit_quiet = kShadowState;
        return true;
    }
    if (state != kShadowState) return false;
    const u32 cur = ctx->stall_cur, c = ctx->stall[cur];
    g_psx_cyc_batch += (c == 0);
    const u32 left = (((mask & ~1u) >> cur) & 1u) ? 0u : c - (c != 0);
    ctx->stall[cur] = (u8)left;
    ctx->stall[32] = (u8)ctx->load_latency;
    ctx->load_prev = 32;
    g_psx_kit_quiet = left == 0 ? kClean3 : kShadowState;
    return true;
}
// The step with the walk inline (Walk) or the clean step's form. Every helper
// of an ALU, branch, jump or NOP instruction, the multiply and divide helpers,
// the coprocessor 2 moves and lwc2, the sw, sh and sb helpers and the lw, lh,
// lhu, lb and lbu loads (a load in another's shadow, or from the scratchpad)
// take Walk as their template argument: addiu<kLoadWalk>(ctx, ...) at a
// chosen site.
constexpr bool kLoadWalk = true;
template <bool Walk>
PSX_KIT_INLINE bool step_at(CPUState* ctx, u32 mask) {
    if (Walk && __builtin_expect(walk_step(ctx, mask), 1)) return true;
    return step(ctx, mask);
}

// A timed load's timing with plain charges (psx_cyc_ram_load_timing's and
// the scratchpad's timing): the issue cycle, the pending load retired, the
// running shadow ended and this load pending with its latency; cycles are the
// load's own charge with no load left pending before it, other_cycles with one.
PSX_KIT_INLINE void plain_load_timing(CPUState* ctx, u32 rt, u32 mask, u32 latency, u32 cycles, u32 other_cycles) {
    u8& c = ctx->stall[ctx->stall_cur];
    u32 n = 0;
    if (c > 0)
        --c;
    else
        n = 1;
    mask &= ~1u;
    while (mask) {
        ctx->stall[__builtin_ctz(mask)] = 0;
        mask &= mask - 1;
    }
    const u8 p = ctx->load_pending;
    const u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->stall[ctx->stall_cur] = 0;  // a new load ends the running shadow
    ctx->stall_cur = 0;
    ctx->load_latency = latency;
    ctx->load_pending = (u8)rt;
    g_psx_cyc_batch += n + (d == 32 ? cycles : other_cycles);
    g_psx_kit_quiet = kPlain;
}

// The same in the quiet state: the issue cycle paid from the clock, nothing
// to retire, no shadow to end.
PSX_KIT_INLINE void quiet_load_timing(CPUState* ctx, u32 rt, u32 mask, u32 latency, u32 cycles) {
    mask &= ~1u;
    while (mask) {
        ctx->stall[__builtin_ctz(mask)] = 0;
        mask &= mask - 1;
    }
    ctx->stall_cur = 0;
    ctx->load_latency = latency;
    ctx->load_pending = (u8)rt;
    g_psx_cyc_batch += 1 + cycles;
    g_psx_kit_quiet = kPlain;
}

// A timed load's timing in the kit's state (a non-zero state): RAM (2 + 3
// wait cycles and the 2 of a load with none pending; latency 5) or the
// scratchpad (the issue cycle only).
PSX_KIT_INLINE void kit_load_timing(CPUState* ctx, u8 state, bool ram, u32 rt, u32 mask) {
    if (state & kQuiet)
        quiet_load_timing(ctx, rt, mask, ram ? 5 : 0, ram ? 7 : 0);
    else
        plain_load_timing(ctx, rt, mask, ram ? 5 : 0, ram ? 7 : 0, ram ? 5 : 0);
}

// A timed load's timing in the clean state (every shadow counter 0, nothing
// pending): the mask's clears change nothing; RAM or the scratchpad. The load
// is left pending with every counter 0 (kPend).
PSX_KIT_INLINE void clean_load_timing(CPUState* ctx, u32 rt, bool ram) {
    ctx->stall_cur = 0;
    ctx->load_latency = ram ? 5 : 0;
    ctx->load_pending = (u8)rt;
    g_psx_cyc_batch += ram ? 8u : 1u;
    g_psx_kit_quiet = kPendState;
}

// A timed load's timing in the usual states (pending, shadow, clean), where
// every counter but the running shadow's is 0: kit_load_timing's forms
// reduced to what they change there (the base register's clear changes
// nothing they leave); false in any other state. The walk form of a load and
// the cold loads take it.
PSX_KIT_INLINE bool usual_load_timing(CPUState* ctx, u8 state, bool ram, u32 rt) {
    const u32 latency = ram ? 5 : 0;
    if (state == kPendState) {  // a pending load p: it is retired into no shadow
        const u8 p = ctx->load_pending;
        ctx->load_prev = (rt == p) ? 0 : p;
        ctx->load_latency = latency;
        ctx->load_pending = (u8)rt;
        g_psx_cyc_batch += ram ? 6u : 1u;
        return true;  // still pending with every counter 0
    }
    if (state == kShadowState) {  // the issue cycle from the shadow, which ends
        const u8 r = ctx->stall_cur;
        g_psx_cyc_batch += (ctx->stall[r] == 0 ? 1u : 0u) + (ram ? 7u : 0u);
        ctx->stall[r] = 0;
        ctx->stall[32] = (u8)ctx->load_latency;
        ctx->load_prev = 32;
        ctx->stall_cur = 0;
        ctx->load_latency = latency;
        ctx->load_pending = (u8)rt;
        g_psx_kit_quiet = kPendState;
        return true;
    }
    if (state == kClean3) {
        ctx->stall_cur = 0;
        ctx->load_latency = latency;
        ctx->load_pending = (u8)rt;
        g_psx_cyc_batch += ram ? 8u : 1u;
        g_psx_kit_quiet = kPendState;
        return true;
    }
    return false;
}

// Timed loads of the kit: RAM and the scratchpad directly with plain
// charges (kit set: the caller's precise-geometry hook has nothing to do),
// everything else through cpu_step.h.
PSX_KIT_INLINE u32 load_word(CPUState* ctx, u32 addr, u32 rt, u32 mask, bool& kit) {
    const u8 state = g_psx_kit_quiet;
    if (__builtin_expect(state != 0, 1)) {
        u32 v;
        const u32 phys = addr & 0x1FFFFFFFu;
        if (__builtin_expect(phys < 0x800000u, 1)) {
            kit_load_timing(ctx, state, true, rt, mask);
            std::memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 4);
            kit = true;
            return v;
        }
        const u32 o = psx_scratchpad_offset(addr);
        if (o < PSX_SCRATCHPAD_SIZE) {
            kit_load_timing(ctx, state, false, rt, mask);
            std::memcpy(&v, g_psx_scratchpad + o, 4);
            kit = true;
            return v;
        }
    }
    kit = false;
    return psx_cyc_load_word(ctx, addr, rt, mask);
}
PSX_KIT_INLINE u32 load_half(CPUState* ctx, u32 addr, u32 rt, u32 mask, bool& kit) {
    const u8 state = g_psx_kit_quiet;
    if (__builtin_expect(state != 0, 1)) {
        u16 v;
        const u32 phys = addr & 0x1FFFFFFFu;
        if (__builtin_expect(phys < 0x800000u, 1)) {
            kit_load_timing(ctx, state, true, rt, mask);
            std::memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 2);
            kit = true;
            return v;
        }
        const u32 o = psx_scratchpad_offset(addr);
        if (o < PSX_SCRATCHPAD_SIZE) {
            kit_load_timing(ctx, state, false, rt, mask);
            std::memcpy(&v, g_psx_scratchpad + o, 2);
            kit = true;
            return v;
        }
    }
    kit = false;
    return psx_cyc_load_half(ctx, addr, rt, mask);
}
// Byte loads from RAM commit their charge at once (psx_cyc_load_byte); only
// the scratchpad's are direct.
PSX_KIT_INLINE u32 load_byte(CPUState* ctx, u32 addr, u32 rt, u32 mask, bool& kit) {
    const u8 state = g_psx_kit_quiet;
    if (__builtin_expect(state != 0, 1)) {
        const u32 o = psx_scratchpad_offset(addr);
        if (o < PSX_SCRATCHPAD_SIZE) {
            kit_load_timing(ctx, state, false, rt, mask);
            kit = true;
            return g_psx_scratchpad[o];
        }
    }
    kit = false;
    return psx_cyc_load_byte_direct(ctx, addr, rt, mask);
}

}  // namespace psx_kit

// ---------------------------------------------------------------------------
// The unaligned word accesses (inline, one definition, like the cycle helpers
// of cpu_step.h and cycles.h).

// LWL: the aligned word through the timed load, merged into the old value.
PSX_KIT_INLINE u32 psx_lwl(CPUState* ctx, u32 addr, u32 old, u32 rt, u32 mask, bool& kit) {
    u32 mem = ::psx_kit::load_word(ctx, addr & ~3u, rt, mask, kit);
    u32 sh = (addr & 3u) * 8;
    return (old & (0x00FFFFFFu >> sh)) | (mem << (24 - sh));
}

PSX_KIT_INLINE u32 psx_lwr(CPUState* ctx, u32 addr, u32 old, u32 rt, u32 mask, bool& kit) {
    u32 mem = ::psx_kit::load_word(ctx, addr & ~3u, rt, mask, kit);
    u32 sh = (addr & 3u) * 8;
    return (old & (u32)((u64)0xFFFFFF00u << (24 - sh))) | (mem >> sh);
}

PSX_KIT_INLINE void psx_swl(CPUState* ctx, u32 addr, u32 value) {
    u32 a = addr & ~3u, sh = (addr & 3u) * 8;
    u32 mem = ctx->read32(a);
    ctx->write32(a, (mem & (u32)((u64)0xFFFFFF00u << sh)) | (value >> (24 - sh)));
}

PSX_KIT_INLINE void psx_swr(CPUState* ctx, u32 addr, u32 value) {
    u32 a = addr & ~3u, sh = (addr & 3u) * 8;
    u32 mem = ctx->read32(a);
    ctx->write32(a, (mem & (0x00FFFFFFu >> (24 - sh))) | (value << sh));
}

// Marks the program as running resume-switch code (one per translation unit).
#define PSX_CPS_UNIT_GAME \
    __attribute__((constructor)) static void psx_cps_mark_game_ctor() { g_psx_cps_mode = 1; }
#define PSX_CPS_UNIT_BIOS \
    __attribute__((constructor)) static void psx_cps_mark_bios_ctor() { g_psx_cps_mode = 1; }

namespace psx_kit {

// Precise-geometry hooks: each does nothing while tracking is off, so the kit
// tests the switch inline and calls them only when it is on.
PSX_KIT_INLINE void pgxp_alu(CPUState* c, u32 instr, u32 result, u32 op1, u32 op2) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) {
        psx_pgxp_alu(c, instr, result, op1, op2);
        unquiet();
    }
}
PSX_KIT_INLINE void pgxp_load(CPUState* c, u32 instr, u32 address, u32 value) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) {
        psx_pgxp_load(c, instr, address, value);
        unquiet();
    }
}
PSX_KIT_INLINE void pgxp_store(CPUState* c, u32 instr, u32 address, u32 value) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) {
        psx_pgxp_store(c, instr, address, value);
        unquiet();
    }
}
PSX_KIT_INLINE void pgxp_muldiv(CPUState* c, u32 instr, u32 hi, u32 lo, u32 rs, u32 rt) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) {
        psx_pgxp_muldiv(c, instr, hi, lo, rs, rt);
        unquiet();
    }
}
PSX_KIT_INLINE void pgxp_cop2(CPUState* c, u32 instr, u32 value, u32 address) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) {
        psx_pgxp_cop2(c, instr, value, address);
        unquiet();
    }
}

enum Reg : u32 {
    ZERO, AT, V0, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7,
    S0, S1, S2, S3, S4, S5, S6, S7, T8, T9, K0, K1, GP, SP, FP, RA
};

PSX_KIT_INLINE u32 bit(u32 r) { return 1u << r; }
PSX_KIT_INLINE void set(CPUState* ctx, u32 r, u32 v) {
    if (r != 0) ctx->gpr[r] = v;
}
// A register's value: register 0 is 0 (set never writes it), known at the
// site, so a read of it is no load and its operations fold (move, li, the
// branches against zero).
PSX_KIT_INLINE u32 get(const CPUState* ctx, u32 r) { return r != 0 ? ctx->gpr[r] : 0u; }
PSX_KIT_INLINE u32 sext16(u32 v) { return (u32)(s32)(s16)(v & 0xFFFFu); }

// Instruction encodings handed to the precise-geometry hooks.
constexpr u32 enc_r(u32 rs, u32 rt, u32 rd, u32 sa, u32 funct) {
    return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}
constexpr u32 enc_i(u32 op, u32 rs, u32 rt, u32 imm) { return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFFu); }

// ---------------------------------------------------------------------------
// Entry and leaving.

// The kit's state across a call or return between translated functions.
// Every leave writes the state it left in g_psx_kit_left (0 when its commit
// of the batch may have serviced); the dispatcher hands it to the next entry
// in g_psx_kit_carry only when it did nothing between the two but look up and
// record the target (see psx_dispatch_impl), and every other way into a
// function finds 0 there. An entry takes the carried state, or 0, and clears
// it: the state it takes is the one a recomputation from the scoreboard
// would give, or a weaker one.
PSX_KIT_INLINE void take_carried_state() {
    g_psx_kit_quiet = g_psx_kit_carry;
    g_psx_kit_carry = 0;
}

// Entry of a game function: nesting depth + 1; a pending resume label is
// returned (and pc cleared); a start at the entry records the entry address.
PSX_KIT_INLINE u32 enter_game(CPUState* ctx, u32 entry) {
    ++g_psx_cyc_bb_defer;
    take_carried_state();
    u32 label = ctx->pc;
    if (label == 0) {
        g_psx_last_fn_entry = entry;
        return 0;
    }
    ctx->pc = 0;
    return label;
}

// Entry of a BIOS function: the address its name carries is recorded first.
PSX_KIT_INLINE u32 enter_bios(CPUState* ctx, u32 name_addr) {
    ++g_psx_cyc_bb_defer;
    take_carried_state();
    g_psx_last_fn_entry = name_addr;
    u32 label = ctx->pc;
    ctx->pc = 0;
    return label;
}

// Entry of a multi-entry body: nesting depth + 1 (every way out of the body
// leaves through leave()), then the resume test (the entry stub recorded its
// address).
PSX_KIT_INLINE u32 enter_body(CPUState* ctx) {
    ++g_psx_cyc_bb_defer;
    take_carried_state();
    u32 label = ctx->pc;
    ctx->pc = 0;
    return label;
}

// The outermost leave's commit of the batch (out of line).
__attribute__((noinline)) void leave_flush();

// Every path out of a translated function: the state left kept for the
// dispatcher (see take_carried_state), the kit's own cleared for whatever runs
// next; the outermost leave commits the batch.
PSX_KIT_INLINE void leave() {
    g_psx_kit_left = g_psx_kit_quiet;
    unquiet();
    if (g_psx_cyc_bb_defer > 0) --g_psx_cyc_bb_defer;
    if (g_psx_cyc_bb_defer == 0) leave_flush();
}

// Instruction fetches of a block of n instructions: the block start and every
// 16-byte line it enters; code running from KSEG1 fetches every instruction.
// The hits are tested inline; the first miss hands the rest of the block's
// lines to the model at once (a line after a missed one mostly misses too).
// The block's address and length are constants at every site, so the line
// loop is unrolled: each line is then one compare of a fixed tag word with a
// fixed address (a loop kept rolled costs four times that per line).
PSX_KIT_INLINE void block_fetch(CPUState* ctx, u32 addr, u32 n) {
    if ((addr >> 29) == 5) {
        for (u32 i = 0; i < n; ++i) psx_icache_fetch_report(ctx, addr + 4 * i);
        return;
    }
    const u32 end = addr + 4 * n;
    if (__builtin_expect(g_psx_icache_tv[(addr & 0xFFCu) >> 2] != addr, 0)) return psx_icache_fetch_lines(ctx, addr, end);
#pragma GCC unroll 64
    for (u32 a = (addr | 15u) + 1; a < end; a += 16)
        if (__builtin_expect(g_psx_icache_tv[(a & 0xFFCu) >> 2] != a, 0)) return psx_icache_fetch_lines(ctx, a, end);
}

// n instructions of further passes over a loop of `words` words at addr.
PSX_KIT_INLINE void loop_fetch(CPUState* ctx, u32 addr, u32 words, u32 n) {
    if (words == 0) return;
    for (; n >= words; n -= words) block_fetch(ctx, addr, words);
    if (n != 0) block_fetch(ctx, addr, n);
}

// A precise slice's test at a block start: non-zero = leave at once.
PSX_KIT_INLINE int slice_block(CPUState* ctx, u32 block, u32 n, int force) {
    const int r = psx_slice_block_impl(ctx, block, n, force);
    unquiet();
    return r;
}

// Block end (every branch or jump, after its delay slot): commit the batch and
// poll interrupts with the address at which execution continues. One call
// from translated code (the commit and the poll's usual answer are inline in
// it, see translated.cpp).
__attribute__((noinline)) void block_end(CPUState* ctx, u32 next);

// Reserved instruction (game set): raise the exception inline; the caller
// leaves without a block end and the dispatcher runs the guest's handler.
PSX_KIT_INLINE void raise_reserved_instruction(CPUState* ctx, u32 at) {
    u32 sr = ctx->cop0[PSX_COP0_SR];
    ctx->cop0[PSX_COP0_EPC] = at;
    ctx->cop0[PSX_COP0_CAUSE] = (ctx->cop0[PSX_COP0_CAUSE] & 0x7FFFFF83u) | 0x28u;
    ctx->cop0[PSX_COP0_SR] = psx_sr_push(sr);
    ctx->pc = (sr & (1u << 22)) ? 0xBFC00180u : 0x80000080u;
}

// ---------------------------------------------------------------------------
// ALU instructions: result written, cycle step, precise-geometry hook. Only
// the clean state's write and step are inline; the cold paths take the whole
// instruction in every other state (instr: its encoding, v: its result; the
// immediate forms' second operand for the hook is ext).

// mask: the registers the instruction names (a constant at each site, so the
// cold paths' usual states, pending and shadow, decode nothing).
__attribute__((noinline, cold)) void alu_cold(CPUState* ctx, u32 instr, u32 v, u32 mask);
__attribute__((noinline, cold)) void alu_i_cold(CPUState* ctx, u32 instr, u32 v, u32 ext, u32 mask);
template <bool Walk = false>
PSX_KIT_INLINE void alu_enc(CPUState* ctx, u32 instr, u32 rd, u32 v) {
    if (Walk && __builtin_expect(walk_step(ctx, (bit(rd) | bit((instr >> 21) & 31u) | bit((instr >> 16) & 31u)) & ~1u), 1)) {
        set(ctx, rd, v);
        return;
    }
    g_psx_cyc_batch += 1;
    if (__builtin_expect(g_psx_kit_quiet == kClean3, 1))
        set(ctx, rd, v);
    else
        alu_cold(ctx, instr, v, (bit(rd) | bit((instr >> 21) & 31u) | bit((instr >> 16) & 31u)) & ~1u);
}

template <bool Walk = false>
PSX_KIT_INLINE void alu_r(CPUState* ctx, u32 funct, u32 rd, u32 rs, u32 rt, u32 v) {
    alu_enc<Walk>(ctx, enc_r(rs, rt, rd, 0, funct), rd, v);
}
template <bool Walk = false>
PSX_KIT_INLINE void addu(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r<Walk>(c, 0x21, rd, rs, rt, get(c, rs) + get(c, rt)); }
template <bool Walk = false>
PSX_KIT_INLINE void subu(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r<Walk>(c, 0x23, rd, rs, rt, get(c, rs) - get(c, rt)); }
template <bool Walk = false>
PSX_KIT_INLINE void and_(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r<Walk>(c, 0x24, rd, rs, rt, get(c, rs) & get(c, rt)); }
template <bool Walk = false>
PSX_KIT_INLINE void or_(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r<Walk>(c, 0x25, rd, rs, rt, get(c, rs) | get(c, rt)); }
template <bool Walk = false>
PSX_KIT_INLINE void xor_(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r<Walk>(c, 0x26, rd, rs, rt, get(c, rs) ^ get(c, rt)); }
template <bool Walk = false>
PSX_KIT_INLINE void nor(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r<Walk>(c, 0x27, rd, rs, rt, ~(get(c, rs) | get(c, rt))); }
template <bool Walk = false>
PSX_KIT_INLINE void slt(CPUState* c, u32 rd, u32 rs, u32 rt) {
    alu_r<Walk>(c, 0x2A, rd, rs, rt, (s32)get(c, rs) < (s32)get(c, rt) ? 1u : 0u);
}
template <bool Walk = false>
PSX_KIT_INLINE void sltu(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r<Walk>(c, 0x2B, rd, rs, rt, get(c, rs) < get(c, rt) ? 1u : 0u); }
template <bool Walk = false>
PSX_KIT_INLINE void move(CPUState* c, u32 rd, u32 rs) { addu<Walk>(c, rd, rs, ZERO); }

// Shifts: operand 1 is rt, operand 2 the shift amount.
template <bool Walk = false>
PSX_KIT_INLINE void shift(CPUState* ctx, u32 funct, u32 rd, u32 rt, u32 sa_field, u32 rs, u32, u32 v) {
    alu_enc<Walk>(ctx, enc_r(rs, rt, rd, sa_field, funct), rd, v);
}
template <bool Walk = false>
PSX_KIT_INLINE void sll(CPUState* c, u32 rd, u32 rt, u32 sa) { shift<Walk>(c, 0x00, rd, rt, sa, 0, sa, get(c, rt) << (sa & 31)); }
template <bool Walk = false>
PSX_KIT_INLINE void srl(CPUState* c, u32 rd, u32 rt, u32 sa) { shift<Walk>(c, 0x02, rd, rt, sa, 0, sa, get(c, rt) >> (sa & 31)); }
template <bool Walk = false>
PSX_KIT_INLINE void sra(CPUState* c, u32 rd, u32 rt, u32 sa) {
    shift<Walk>(c, 0x03, rd, rt, sa, 0, sa, (u32)((s32)get(c, rt) >> (sa & 31)));
}
template <bool Walk = false>
PSX_KIT_INLINE void sllv(CPUState* c, u32 rd, u32 rt, u32 rs) {
    u32 s = get(c, rs) & 31;
    shift<Walk>(c, 0x04, rd, rt, 0, rs, s, get(c, rt) << s);
}
template <bool Walk = false>
PSX_KIT_INLINE void srlv(CPUState* c, u32 rd, u32 rt, u32 rs) {
    u32 s = get(c, rs) & 31;
    shift<Walk>(c, 0x06, rd, rt, 0, rs, s, get(c, rt) >> s);
}
template <bool Walk = false>
PSX_KIT_INLINE void srav(CPUState* c, u32 rd, u32 rt, u32 rs) {
    u32 s = get(c, rs) & 31;
    shift<Walk>(c, 0x07, rd, rt, 0, rs, s, (u32)((s32)get(c, rt) >> s));
}

// Immediates: operand 2 is the extended immediate.
template <bool Walk = false>
PSX_KIT_INLINE void alu_i(CPUState* ctx, u32 op, u32 rt, u32 rs, u32 imm, u32 ext, u32 v) {
    if (Walk && __builtin_expect(walk_step(ctx, (bit(rt) | bit(rs)) & ~1u), 1)) {
        set(ctx, rt, v);
        return;
    }
    g_psx_cyc_batch += 1;
    if (__builtin_expect(g_psx_kit_quiet == kClean3, 1))
        set(ctx, rt, v);
    else
        alu_i_cold(ctx, enc_i(op, rs, rt, imm), v, ext, (bit(rt) | bit(rs)) & ~1u);
}
template <bool Walk = false>
PSX_KIT_INLINE void addiu(CPUState* c, u32 rt, u32 rs, s32 imm) {
    alu_i<Walk>(c, 0x09, rt, rs, (u32)imm, (u32)imm, get(c, rs) + (u32)imm);
}
template <bool Walk = false>
PSX_KIT_INLINE void slti(CPUState* c, u32 rt, u32 rs, s32 imm) {
    alu_i<Walk>(c, 0x0A, rt, rs, (u32)imm, (u32)imm, (s32)get(c, rs) < imm ? 1u : 0u);
}
template <bool Walk = false>
PSX_KIT_INLINE void sltiu(CPUState* c, u32 rt, u32 rs, s32 imm) {
    alu_i<Walk>(c, 0x0B, rt, rs, (u32)imm, (u32)imm, get(c, rs) < (u32)imm ? 1u : 0u);
}
template <bool Walk = false>
PSX_KIT_INLINE void andi(CPUState* c, u32 rt, u32 rs, u32 imm) { alu_i<Walk>(c, 0x0C, rt, rs, imm, imm & 0xFFFFu, get(c, rs) & (imm & 0xFFFFu)); }
template <bool Walk = false>
PSX_KIT_INLINE void ori(CPUState* c, u32 rt, u32 rs, u32 imm) { alu_i<Walk>(c, 0x0D, rt, rs, imm, imm & 0xFFFFu, get(c, rs) | (imm & 0xFFFFu)); }
template <bool Walk = false>
PSX_KIT_INLINE void xori(CPUState* c, u32 rt, u32 rs, u32 imm) { alu_i<Walk>(c, 0x0E, rt, rs, imm, imm & 0xFFFFu, get(c, rs) ^ (imm & 0xFFFFu)); }
template <bool Walk = false>
PSX_KIT_INLINE void lui(CPUState* c, u32 rt, u32 imm) { alu_i<Walk>(c, 0x0F, rt, 0, imm, (imm & 0xFFFFu) << 16, (imm & 0xFFFFu) << 16); }
template <bool Walk = false>
PSX_KIT_INLINE void li(CPUState* c, u32 rt, s32 imm) { addiu<Walk>(c, rt, ZERO, imm); }

// BIOS set: ADD, ADDI and SUB keep the overflow trap.
PSX_KIT_INLINE void add(CPUState* c, u32 at, u32 rd, u32 rs, u32 rt) {
    s32 r;
    if (__builtin_add_overflow((s32)get(c, rs), (s32)get(c, rt), &r)) {
        c->pc = at;
        psx_arith_overflow(c);
        unquiet();
    }
    alu_r(c, 0x20, rd, rs, rt, (u32)r);
}
PSX_KIT_INLINE void sub(CPUState* c, u32 at, u32 rd, u32 rs, u32 rt) {
    s32 r;
    if (__builtin_sub_overflow((s32)get(c, rs), (s32)get(c, rt), &r)) {
        c->pc = at;
        psx_arith_overflow(c);
        unquiet();
    }
    alu_r(c, 0x22, rd, rs, rt, (u32)r);
}
PSX_KIT_INLINE void addi(CPUState* c, u32 at, u32 rt, u32 rs, s32 imm) {
    s32 r;
    if (__builtin_add_overflow((s32)get(c, rs), imm, &r)) {
        c->pc = at;
        psx_arith_overflow(c);
        unquiet();
    }
    alu_i(c, 0x08, rt, rs, (u32)imm, (u32)imm, (u32)r);
}

// ---------------------------------------------------------------------------
// Multiply and divide.

template <bool Walk = false>
PSX_KIT_INLINE void mult(CPUState* c, u32 rs, u32 rt) {
    s64 p = (s64)(s32)get(c, rs) * (s32)get(c, rt);
    c->hi = (u32)((u64)p >> 32);
    c->lo = (u32)p;
    step_at<Walk>(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, psx_mult_latency_s(get(c, rs)));
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x18), c->hi, c->lo, get(c, rs), get(c, rt));
}
template <bool Walk = false>
PSX_KIT_INLINE void multu(CPUState* c, u32 rs, u32 rt) {
    u64 p = (u64)get(c, rs) * get(c, rt);
    c->hi = (u32)(p >> 32);
    c->lo = (u32)p;
    step_at<Walk>(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, psx_mult_latency_u(get(c, rs)));
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x19), c->hi, c->lo, get(c, rs), get(c, rt));
}
// Division by zero and the one overflowing quotient give the R3000's results.
template <bool Walk = false>
PSX_KIT_INLINE void div(CPUState* c, u32 rs, u32 rt) {
    s32 n = (s32)get(c, rs), d = (s32)get(c, rt);
    if (d == 0) {
        c->hi = (u32)n;
        c->lo = n >= 0 ? 0xFFFFFFFFu : 1u;
    } else if ((u32)n == 0x80000000u && d == -1) {
        c->hi = 0;
        c->lo = 0x80000000u;
    } else {
        c->hi = (u32)(n % d);
        c->lo = (u32)(n / d);
    }
    step_at<Walk>(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, 37);
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x1A), c->hi, c->lo, get(c, rs), get(c, rt));
}
template <bool Walk = false>
PSX_KIT_INLINE void divu(CPUState* c, u32 rs, u32 rt) {
    u32 n = get(c, rs), d = get(c, rt);
    c->hi = d ? n % d : n;
    c->lo = d ? n / d : 0xFFFFFFFFu;
    step_at<Walk>(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, 37);
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x1B), c->hi, c->lo, get(c, rs), get(c, rt));
}
template <bool Walk = false>
PSX_KIT_INLINE void mfhi(CPUState* c, u32 rd) {
    set(c, rd, c->hi);
    step_at<Walk>(c, bit(rd));
    psx_muldiv_stall(c);
}
template <bool Walk = false>
PSX_KIT_INLINE void mflo(CPUState* c, u32 rd) {
    set(c, rd, c->lo);
    step_at<Walk>(c, bit(rd));
    psx_muldiv_stall(c);
}
template <bool Walk = false>
PSX_KIT_INLINE void mthi(CPUState* c, u32 rs) {
    c->hi = get(c, rs);
    step_at<Walk>(c, bit(rs));
}
template <bool Walk = false>
PSX_KIT_INLINE void mtlo(CPUState* c, u32 rs) {
    c->lo = get(c, rs);
    step_at<Walk>(c, bit(rs));
}

// ---------------------------------------------------------------------------
// Loads: timed, then the precise-geometry hook. The game set tests no
// alignment; the BIOS set's word forms (bios_lw, bios_sw) do.

// The whole load instruction instr (its encoding) at address a, out of line:
// every state but the clean one, and every address but RAM (load_cold_word,
// load_cold_half, load_cold_half_u, one per form); the byte and unaligned
// loads always (load_out).
__attribute__((noinline, cold)) void load_cold_word(CPUState* c, u32 instr, u32 a);
__attribute__((noinline, cold)) void load_cold_half(CPUState* c, u32 instr, u32 a);
__attribute__((noinline, cold)) void load_cold_half_u(CPUState* c, u32 instr, u32 a);
__attribute__((noinline)) void load_out(CPUState* c, u32 instr, u32 a);

// The little-endian word or halfword (zero-extended) at p.
template <unsigned Size>
PSX_KIT_INLINE u32 memory_value(const u8* p) {
    if (Size == 4) {
        u32 w;
        std::memcpy(&w, p, 4);
        return w;
    }
    u16 h;
    std::memcpy(&h, p, 2);
    return h;
}
// The RAM word or halfword at physical address phys, below the RAM's mirrors'
// end.
template <unsigned Size>
PSX_KIT_INLINE u32 ram_value(u32 phys) {
    return memory_value<Size>(g_psx_ram + (phys & g_psx_ram_mask));
}

// The clean state's direct load of a RAM word or halfword, with one test
// (the state and the address together): true with the raw value in v. The
// scratchpad, every other address and every other state take the form's
// cold load (the scratchpad directly there too).
template <unsigned Size>
PSX_KIT_INLINE bool clean_load(CPUState* c, u32 rt, u32 a, u32& v) {
    const u32 phys = a & 0x1FFFFFFFu;
    if (__builtin_expect((((u32)g_psx_kit_quiet ^ kClean3) | (phys >> 23)) != 0, 0)) return false;
    clean_load_timing(c, rt, true);
    v = ram_value<Size>(phys);
    return true;
}


// The walk form's load (lw<kLoadWalk> ...: a load in the shadow of another
// in a hot loop, or a hot load from the scratchpad): a RAM or scratchpad word
// or halfword in the clean, pending or shadow state inline, each state's short
// timing; true with the raw value in v. On the path of an inline load or walk
// step the compiler knows the state and keeps one form; elsewhere the three
// are tested in turn. Every other state and address take the form's cold load.
template <unsigned Size>
PSX_KIT_INLINE bool walk_load(CPUState* c, u32 rt, u32 a, u32& v) {
    const u32 phys = a & 0x1FFFFFFFu;
    if (__builtin_expect((phys >> 23) == 0, 1)) {
        if (!usual_load_timing(c, g_psx_kit_quiet, true, rt)) return false;
        v = ram_value<Size>(phys);
        return true;
    }
    const u32 o = psx_scratchpad_offset(a);
    if (o >= PSX_SCRATCHPAD_SIZE || !usual_load_timing(c, g_psx_kit_quiet, false, rt)) return false;
    v = memory_value<Size>(g_psx_scratchpad + o);
    return true;
}
template <bool Walk, unsigned Size>
PSX_KIT_INLINE bool inline_load(CPUState* c, u32 rt, u32 a, u32& v) {
    if (Walk) return walk_load<Size>(c, rt, a, v);
    return clean_load<Size>(c, rt, a, v);
}

template <bool Walk = false>
PSX_KIT_INLINE void lw(CPUState* c, u32 rt, u32 base, s32 off) {
    const u32 a = get(c, base) + (u32)off;
    u32 v;
    if (__builtin_expect(inline_load<Walk, 4>(c, rt, a, v), 1))
        set(c, rt, v);
    else
        load_cold_word(c, enc_i(0x23, base, rt, (u32)off), a);
}
template <bool Walk = false>
PSX_KIT_INLINE void lh(CPUState* c, u32 rt, u32 base, s32 off) {
    const u32 a = get(c, base) + (u32)off;
    u32 v;
    if (__builtin_expect(inline_load<Walk, 2>(c, rt, a, v), 1))
        set(c, rt, sext16(v));
    else
        load_cold_half(c, enc_i(0x21, base, rt, (u32)off), a);
}
template <bool Walk = false>
PSX_KIT_INLINE void lhu(CPUState* c, u32 rt, u32 base, s32 off) {
    const u32 a = get(c, base) + (u32)off;
    u32 v;
    if (__builtin_expect(inline_load<Walk, 2>(c, rt, a, v), 1))
        set(c, rt, v);
    else
        load_cold_half_u(c, enc_i(0x25, base, rt, (u32)off), a);
}
// The clean state's direct load of a byte: from the scratchpad, or from RAM
// where the slow path reads the RAM directly too (below KSEG2, no read watch,
// no DMA transfer running) and adds no poll-proof cycles; true with the byte
// in v. A RAM byte load commits its charge at once; short of the deadline the
// batch is left as it is (the guest time and the deadline test come out the
// same), at the deadline byte_load_commit commits it and services the devices
// before the read.
__attribute__((noinline, cold)) void byte_load_commit();
PSX_KIT_INLINE bool clean_byte_load(CPUState* c, u32 rt, u32 a, u32& v) {
    if (__builtin_expect(g_psx_kit_quiet != kClean3, 0)) return false;
    const u32 phys = a & 0x1FFFFFFFu;
    if (__builtin_expect(((phys >> 23) | (u32)(a >= 0xC0000000u) | (u32)(g_ram_read_watch_active | g_dma_exec_depth) |
                          g_psx_load_poll_proof) == 0,
                         1)) {
        clean_load_timing(c, rt, true);
        const u64 now = psx_cycle_count + g_psx_cyc_batch;
        if (__builtin_expect(psx_next_service_cycle == 0 || now >= psx_next_service_cycle, 0)) byte_load_commit();
        v = g_psx_ram[phys & g_psx_ram_mask];
        return true;
    }
    const u32 o = psx_scratchpad_offset(a);
    if (o >= PSX_SCRATCHPAD_SIZE) return false;
    clean_load_timing(c, rt, false);
    v = g_psx_scratchpad[o];
    return true;
}

// The walk form's byte load: clean_byte_load's two ways in the clean, pending
// and shadow states, each state's short timing.
PSX_KIT_INLINE bool walk_byte_load(CPUState* c, u32 rt, u32 a, u32& v) {
    const u32 phys = a & 0x1FFFFFFFu;
    if (__builtin_expect(((phys >> 23) | (u32)(a >= 0xC0000000u) | (u32)(g_ram_read_watch_active | g_dma_exec_depth) |
                          g_psx_load_poll_proof) == 0,
                         1)) {
        if (!usual_load_timing(c, g_psx_kit_quiet, true, rt)) return false;
        const u64 now = psx_cycle_count + g_psx_cyc_batch;
        if (__builtin_expect(psx_next_service_cycle == 0 || now >= psx_next_service_cycle, 0)) byte_load_commit();
        v = g_psx_ram[phys & g_psx_ram_mask];
        return true;
    }
    const u32 o = psx_scratchpad_offset(a);
    if (o >= PSX_SCRATCHPAD_SIZE || !usual_load_timing(c, g_psx_kit_quiet, false, rt)) return false;
    v = g_psx_scratchpad[o];
    return true;
}
template <bool Walk>
PSX_KIT_INLINE bool inline_byte_load(CPUState* c, u32 rt, u32 a, u32& v) {
    if (Walk) return walk_byte_load(c, rt, a, v);
    return clean_byte_load(c, rt, a, v);
}

template <bool Walk = false>
PSX_KIT_INLINE void lb(CPUState* c, u32 rt, u32 base, s32 off) {
    const u32 a = get(c, base) + (u32)off;
    u32 v;
    if (__builtin_expect(inline_byte_load<Walk>(c, rt, a, v), 1))
        set(c, rt, (u32)(s32)(s8)v);
    else
        load_out(c, enc_i(0x20, base, rt, (u32)off), a);
}
template <bool Walk = false>
PSX_KIT_INLINE void lbu(CPUState* c, u32 rt, u32 base, s32 off) {
    const u32 a = get(c, base) + (u32)off;
    u32 v;
    if (__builtin_expect(inline_byte_load<Walk>(c, rt, a, v), 1))
        set(c, rt, v);
    else
        load_out(c, enc_i(0x24, base, rt, (u32)off), a);
}
PSX_KIT_INLINE void lwl(CPUState* c, u32 rt, u32 base, s32 off) {
    load_out(c, enc_i(0x22, base, rt, (u32)off), get(c, base) + (u32)off);
}
PSX_KIT_INLINE void lwr(CPUState* c, u32 rt, u32 base, s32 off) {
    load_out(c, enc_i(0x26, base, rt, (u32)off), get(c, base) + (u32)off);
}

// ---------------------------------------------------------------------------
// Stores: attributed to the store's address, written through the accessor of
// their width, then the precise-geometry hook. The memory map's own accessor
// is called directly (its RAM store is a few tests and the write) and leaves
// the quiet state where it can have run other code; any other accessor (a
// test's) is called through the context and ends it. The word, halfword and
// byte stores take the walk step at a chosen site (sw<kLoadWalk>: a store in
// a load's shadow in a hot loop), as the ALU helpers do.

template <void (*Own)(u32, u32), void (*CPUState::*Slot)(u32, u32)>
PSX_KIT_INLINE void store_via(CPUState* c, u32 a, u32 v) {
    if (__builtin_expect(c->*Slot == Own, 1)) {
        Own(a, v);
    } else {
        (c->*Slot)(a, v);
        unquiet();
    }
}

PSX_KIT_INLINE void store32(CPUState* c, u32 a, u32 v) { store_via<psx_write_word, &CPUState::write32>(c, a, v); }

template <bool Walk = false>
PSX_KIT_INLINE void sw(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off, v = get(c, rt);
    step_at<Walk>(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    store32(c, a, v);
    pgxp_store(c, enc_i(0x2B, base, rt, (u32)off), a, v);
}
template <bool Walk = false>
PSX_KIT_INLINE void sh(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off, v = get(c, rt);
    step_at<Walk>(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    store_via<psx_write_half, &CPUState::write16>(c, a, v & 0xFFFFu);
    pgxp_store(c, enc_i(0x29, base, rt, (u32)off), a, v);
}
template <bool Walk = false>
PSX_KIT_INLINE void sb(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off, v = get(c, rt);
    step_at<Walk>(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    store_via<psx_write_byte, &CPUState::write8>(c, a, v & 0xFFu);
    pgxp_store(c, enc_i(0x28, base, rt, (u32)off), a, v);
}
PSX_KIT_INLINE void swl(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off, v = get(c, rt);
    step(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    psx_swl(c, a, v);
    unquiet();
    pgxp_store(c, enc_i(0x2A, base, rt, (u32)off), a, v);
}
PSX_KIT_INLINE void swr(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off, v = get(c, rt);
    step(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    psx_swr(c, a, v);
    unquiet();
    pgxp_store(c, enc_i(0x2E, base, rt, (u32)off), a, v);
}

// BIOS set: a misaligned word access is a fatal trap and never reaches memory.
PSX_KIT_INLINE void bios_lw(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    lw(c, rt, base, off);
}
PSX_KIT_INLINE void bios_sw(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    sw(c, at, rt, base, off);
}

// BIOS set: LWC2 and SWC2 are word accesses too and trap on misalignment.
template <bool Walk = false>
PSX_KIT_INLINE void lwc2(CPUState* c, u32 rt, u32 base, s32 off);
PSX_KIT_INLINE void swc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off);
PSX_KIT_INLINE void bios_lwc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    lwc2(c, rt, base, off);
}
PSX_KIT_INLINE void bios_swc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    swc2(c, at, rt, base, off);
}

// ---------------------------------------------------------------------------
// Coprocessor 0 and 2.

PSX_KIT_INLINE void mfc0(CPUState* c, u32 rt, u32 rd) {
    set(c, rt, c->cop0[rd & 31]);
    step(c, bit(rt));
}
PSX_KIT_INLINE void mtc0(CPUState* c, u32 rt, u32 rd) {
    c->cop0[rd & 31] = get(c, rt);
    step(c, bit(rt));
}
// RFE (BIOS set): pop the SR stack and tell the interrupt layer.
PSX_KIT_INLINE void rfe(CPUState* c) {
    c->cop0[PSX_COP0_SR] = psx_sr_pop(c->cop0[PSX_COP0_SR]);
    step(c, 0);
    psx_rfe_mark_escape();
    unquiet();
}

// COP2 command at guest address `at` (named by a crash report when the word is
// no GTE command); word is the whole instruction word. A block-end check that
// stood before this command held its interrupt for it (see
// g_psx_irq_after_gte): the interrupt is taken after the command, here.
PSX_KIT_INLINE void cop2(CPUState* c, u32 at, u32 word) {
    step(c, 0);
    gte_execute_at(c, word, at);
    if (__builtin_expect(g_psx_irq_after_gte != 0, 0)) psx_irq_poll_after_gte(c, at + 4);
    unquiet();
}
template <bool Walk = false>
PSX_KIT_INLINE void mfc2(CPUState* c, u32 rt, u32 rd) {
    step_at<Walk>(c, bit(rt));
    psx_gte_read(c, rt);
    u32 v = gte_read_data(c, rd);
    unquiet();
    set(c, rt, v);
    pgxp_cop2(c, (0x12u << 26) | (rt << 16) | (rd << 11), v, 0);
}
template <bool Walk = false>
PSX_KIT_INLINE void cfc2(CPUState* c, u32 rt, u32 rd) {
    step_at<Walk>(c, bit(rt));
    psx_gte_read(c, rt);
    u32 v = gte_read_ctrl(c, rd);
    unquiet();
    set(c, rt, v);
    pgxp_cop2(c, (0x12u << 26) | (2u << 21) | (rt << 16) | (rd << 11), v, 0);
}
// The data write's hook keeps the precise-geometry shadows only: the kit's
// state stands, as for ctc2.
template <bool Walk = false>
PSX_KIT_INLINE void mtc2(CPUState* c, u32 rt, u32 rd) {
    step_at<Walk>(c, bit(rt));
    psx_gte_stall(c);
    gte_write_data(c, rd, get(c, rt));
    pgxp_cop2(c, (0x12u << 26) | (4u << 21) | (rt << 16) | (rd << 11), get(c, rt), 0);
}
// The control write and the GTE's wait move neither the scoreboard nor the
// charge conditions (the wait's charges clear the kit's state where they
// service the devices): the kit's state stands.
template <bool Walk = false>
PSX_KIT_INLINE void ctc2(CPUState* c, u32 rt, u32 rd) {
    step_at<Walk>(c, bit(rt));
    psx_gte_stall(c);
    gte_write_ctrl(c, rd, get(c, rt));
    pgxp_cop2(c, (0x12u << 26) | (6u << 21) | (rt << 16) | (rd << 11), get(c, rt), 0);
}
template <bool Walk>
PSX_KIT_INLINE void lwc2(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off;
    step_at<Walk>(c, bit(base));
    psx_gte_stall(c);
    u32 v = psx_cyc_lwc2_read(c, a);  // keeps the kit's state exact itself
    gte_write_data(c, rt, v);
    pgxp_cop2(c, enc_i(0x32, base, rt, (u32)off), v, a);
}
PSX_KIT_INLINE void swc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = get(c, base) + (u32)off;
    step(c, bit(base));
    psx_gte_stall(c);
    u32 v = gte_read_data(c, rt);
    g_debug_last_store_pc = at;
    store32(c, a, v);  // as sw's store: the own accessor keeps the state exact
    gte_precision_store_word(a, rt);
    pgxp_cop2(c, enc_i(0x3A, base, rt, (u32)off), v, a);
}

// ---------------------------------------------------------------------------
// Branch and jump instructions: the condition or target is taken before the
// delay slot runs; link registers are written before it too.

template <bool Walk = false>
PSX_KIT_INLINE bool beq(CPUState* c, u32 rs, u32 rt) {
    bool t = get(c, rs) == get(c, rt);
    step_at<Walk>(c, bit(rs) | bit(rt));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE bool bne(CPUState* c, u32 rs, u32 rt) {
    bool t = get(c, rs) != get(c, rt);
    step_at<Walk>(c, bit(rs) | bit(rt));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE bool blez(CPUState* c, u32 rs) {
    bool t = (s32)get(c, rs) <= 0;
    step_at<Walk>(c, bit(rs));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE bool bgtz(CPUState* c, u32 rs) {
    bool t = (s32)get(c, rs) > 0;
    step_at<Walk>(c, bit(rs));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE bool bltz(CPUState* c, u32 rs) {
    bool t = (s32)get(c, rs) < 0;
    step_at<Walk>(c, bit(rs));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE bool bgez(CPUState* c, u32 rs) {
    bool t = (s32)get(c, rs) >= 0;
    step_at<Walk>(c, bit(rs));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE bool bltzal(CPUState* c, u32 at, u32 rs) {
    bool t = (s32)get(c, rs) < 0;
    c->gpr[RA] = at + 8;
    step_at<Walk>(c, bit(rs) | bit(RA));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE bool bgezal(CPUState* c, u32 at, u32 rs) {
    bool t = (s32)get(c, rs) >= 0;
    c->gpr[RA] = at + 8;
    step_at<Walk>(c, bit(rs) | bit(RA));
    return t;
}
// J, JAL, JR, JALR: JAL/JALR link before the delay slot; JR/JALR return the
// target read before it (the jump that leaves with it notes a target of 0,
// see PSX_JUMP_TO).
template <bool Walk = false>
PSX_KIT_INLINE void j(CPUState* c) { step_at<Walk>(c, 0); }
template <bool Walk = false>
PSX_KIT_INLINE void jal(CPUState* c, u32 at) {
    c->gpr[RA] = at + 8;
    step_at<Walk>(c, bit(RA));
}
template <bool Walk = false>
PSX_KIT_INLINE u32 jr(CPUState* c, u32 rs) {
    u32 t = get(c, rs);
    step_at<Walk>(c, bit(rs));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE u32 jalr(CPUState* c, u32 at, u32 rd, u32 rs) {
    u32 t = get(c, rs);
    set(c, rd, at + 8);
    step_at<Walk>(c, bit(rs) | bit(rd));
    return t;
}
template <bool Walk = false>
PSX_KIT_INLINE void nop(CPUState* c) { step_at<Walk>(c, 0); }

// SYSCALL in the game set: served at once, never leaves. A code the kernel
// serves comes back through its exception return with pc after the SYSCALL;
// the function goes on inline, so no pc is left pending.
PSX_KIT_INLINE void syscall_game(CPUState* c, u32 code) {
    step(c, 0);
    const u32 a0 = c->gpr[4];
    const int left = psx_syscall(c, code);
    unquiet();
    if (left != 0 && a0 - 1u > 2u) c->pc = 0;
}
// BREAK in the BIOS set: fatal.
[[noreturn]] PSX_KIT_INLINE void break_bios(CPUState* c, u32 at, u32 code) { psx_break(c, code & 0xFFFFFu, at); }

}  // namespace psx_kit

// ---------------------------------------------------------------------------
// Function skeletons, resume switch, labels and the ways out.

#define PSX_GAME_FUNCTION(hex) extern "C" void func_##hex(CPUState* ctx)
#define PSX_BIOS_FUNCTION(hex) extern "C" void OpenBIOS_func_##hex(CPUState* ctx)
#define PSX_ALIAS_BODY(hex) extern "C" void psx_alias_body_##hex(CPUState* ctx, u32 entry)

// Resume switch: PSX_GAME_ENTRY(entry) { PSX_RESUME_AT(label); ... PSX_RESUME_DEFAULT(entry); }
#define PSX_GAME_ENTRY(hex) switch (::psx_kit::enter_game(ctx, 0x##hex##u))
#define PSX_BIOS_ENTRY(name_hex) switch (::psx_kit::enter_bios(ctx, 0x##name_hex##u))
#define PSX_BODY_ENTRY() switch (::psx_kit::enter_body(ctx))
#define PSX_RESUME_AT(hex) \
    case 0x##hex##u:       \
        goto L_##hex
// A resume point of a piece whose row is the shared body's over it (the
// piece still resumes there when called with it).
#define PSX_RESUME_IN_BODY(hex) \
    case 0x##hex##u:            \
        goto L_##hex
// A pc that matches no label starts at the entry (and records it).
#define PSX_RESUME_DEFAULT(entry_hex)              \
    default:                                       \
        g_psx_last_fn_entry = 0x##entry_hex##u;    \
        break;                                     \
    case 0:                                        \
        break
// BIOS functions recorded their name's address already.
#define PSX_BIOS_RESUME_DEFAULT() \
    default:                      \
    case 0:                       \
        break
// Multi-entry body: no label matched, branch on the entry argument.
#define PSX_BODY_RESUME_DEFAULT() \
    default:                      \
    case 0:                       \
        break
#define PSX_BODY_ENTRY_AT(hex) \
    case 0x##hex##u:           \
        goto L_##hex
#define PSX_BODY_ENTRIES() switch (entry)
#define PSX_BODY_NO_ENTRY() \
    default:                \
        return ::psx_kit::leave()

#define PSX_LABEL(hex) L_##hex

// Leave the function (every path out).
#define PSX_LEAVE() return ::psx_kit::leave()

// Block start: instruction fetches; game code may be stopped by a precise slice.
#define PSX_BLOCK(hex, n)                                                                              \
    do {                                                                                               \
        g_psx_kit_guest_instructions += (n);                                                           \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                                  \
        if (g_psx_precise_slice != 0 && ::psx_kit::slice_block(ctx, 0x##hex##u, (n), 0)) PSX_LEAVE();  \
    } while (0)
#define PSX_BLOCK_SLICE_FORCED(hex, n)                                                                 \
    do {                                                                                               \
        g_psx_kit_guest_instructions += (n);                                                           \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                                  \
        if (g_psx_precise_slice != 0 && ::psx_kit::slice_block(ctx, 0x##hex##u, (n), 1)) PSX_LEAVE();  \
    } while (0)
#define PSX_BIOS_BLOCK(hex, n) \
    (g_psx_kit_guest_instructions += (n), ::psx_kit::block_fetch(ctx, 0x##hex##u, (n)))
// The further passes of a loop that a block of `words` words runs inside
// itself: n more instructions, fetched as passes over the loop's own words
// (the build bounds those words by the routine).
#define PSX_BIOS_BLOCK_MORE(hex, words, n) \
    (g_psx_kit_guest_instructions += (n), ::psx_kit::loop_fetch(ctx, 0x##hex##u, (words), (n)))

// Conditional branch inside the function, after its delay slot: block end with
// the continuation, then on to the target label or the next instruction.
#define PSX_BRANCH(taken, target_hex, next)                                  \
    do {                                                                     \
        const bool psx_taken_ = (taken);                                     \
        ::psx_kit::block_end(ctx, psx_taken_ ? 0x##target_hex##u : (next));  \
        if (psx_taken_) goto L_##target_hex;                                 \
    } while (0)
// Unconditional jump inside the function.
#define PSX_GOTO(target_hex)                            \
    do {                                                \
        ::psx_kit::block_end(ctx, 0x##target_hex##u);   \
        goto L_##target_hex;                            \
    } while (0)
// Conditional branch out of the function (to another function's code).
#define PSX_BRANCH_OUT(taken, target, next)                    \
    do {                                                       \
        const bool psx_taken_ = (taken);                       \
        if (psx_taken_) PSX_JUMP_TO(target);                   \
        ::psx_kit::block_end(ctx, (next));                     \
    } while (0)

// Call, jump or return out of the function: block end, pc = target, leave.
// A target of 0 is noted after the block end, whose interrupt may have run
// other code (see psx_note_jump_target); a function that leaves another way
// notes its target itself.
#define PSX_JUMP_TO(target)                          \
    do {                                             \
        const u32 psx_target_ = (target);            \
        ::psx_kit::block_end(ctx, psx_target_);      \
        psx_note_jump_target(psx_target_);           \
        ctx->pc = psx_target_;                       \
        PSX_LEAVE();                                 \
    } while (0)
#define PSX_CALL(target) PSX_JUMP_TO(target)
// Return of a routine that reloads a saved register set (a guest longjmp).
#define PSX_JUMP_RESTORING(target)                   \
    do {                                             \
        const u32 psx_target_ = (target);            \
        ::psx_kit::block_end(ctx, psx_target_);      \
        psx_note_jump_target(psx_target_);           \
        ctx->pc = psx_target_;                       \
        psx_restore_state_escape();                  \
        ::psx_kit::unquiet();                        \
        PSX_LEAVE();                                 \
    } while (0)

// Straight fall-through into the next function's entry. Game set: a direct
// host call while that function's code is intact, else through the dispatcher.
#define PSX_FALLTHROUGH_GAME(next_hex)                            \
    do {                                                          \
        if (psx_game_text_native_ok(0x##next_hex##u))             \
            func_##next_hex(ctx);                                 \
        else                                                      \
            ctx->pc = 0x##next_hex##u;                            \
        PSX_LEAVE();                                              \
    } while (0)
#define PSX_FALLTHROUGH_BIOS(next)  \
    do {                            \
        ctx->pc = (next);           \
        PSX_LEAVE();                \
    } while (0)

// Reserved instruction (game set): raise the exception, leave without a block end.
#define PSX_RESERVED_INSTRUCTION(at)                        \
    do {                                                    \
        ::psx_kit::raise_reserved_instruction(ctx, (at));   \
        PSX_LEAVE();                                        \
    } while (0)

// SYSCALL in the BIOS set: pc = its address; a non-zero result leaves.
#define PSX_BIOS_SYSCALL(at)                                      \
    do {                                                          \
        ::psx_kit::step(ctx, 0);                                  \
        ctx->pc = (at);                                           \
        const int psx_left_ = psx_syscall(ctx, ctx->gpr[2]);      \
        ::psx_kit::unquiet();                                     \
        if (psx_left_ != 0) PSX_LEAVE();                          \
    } while (0)

// ---------------------------------------------------------------------------
// Game translation set: the macros that the set's generator reads
// (tools/gen_dispatch/gen_dispatch.py --sources, over game/<room>/*.cpp).
//
//   PSX_GAME_ROUTINE(80027530, 0x174)  a routine: host function func_80027530,
//                                      its dispatch row and the bytes of guest
//                                      code it stands for (its code range)
//   PSX_GAME_ALIAS_BODY(800279BC, 80027A0C, 0x644)
//                                      a shared multi-entry body
//                                      psx_alias_body_800279BC over the code
//                                      from 0x80027A0C; its entries follow:
//   PSX_GAME_ALIAS_ENTRY(80027A68)     an entry of the body above: the generator
//                                      writes func_80027A68, which records its
//                                      address and runs the body with it; the
//                                      first entry declared also serves the
//                                      body's resume points
//   PSX_GAME_BODY_PIECE(80027E6C, 0x30)
//                                      a piece of the body above: the code of
//                                      its entry at 0x80027E6C, given a code
//                                      range of its own; the pieces lay out
//                                      the body from its start to its end (an
//                                      annotation only: it adds no code)
//   PSX_RESUME_AT(80027694)            a resume point of the item above (inside
//                                      its entry switch)
//   PSX_RESUME_IN_BODY(80024CF0)       a resume point of a piece (in its entry
//                                      switch) whose row is the shared body's
//                                      over the piece's routine; the body lists
//                                      it too
//   PSX_LABEL(80027694)                its label; every label is a resume point
//                                      or an entry of its item
//   PSX_GAME_UNTRANSLATED(8002AC8C, 0x11C)
//                                      an entry whose routine is not translated
//                                      yet: its row and code range; the generator
//                                      writes func_8002AC8C, which ends in the
//                                      unresolved-target report
//   PSX_GAME_UNTRANSLATED_BODY(8002497C, 8002497C, 0x2820)
//                                      a shared body not translated yet, with
//                                      its PSX_GAME_ALIAS_ENTRY lines: each
//                                      entry's row carries the body's code
//                                      range and ends in the unresolved-target
//                                      report; no resume points
//
// A stray label, overlapping code of two items or a second routine at one
// address fails the build. The generated header (game_dispatch.h) declares
// every host function of the set.
#define PSX_GAME_ROUTINE(hex, bytes)                                                  \
    static_assert((bytes) > 0 && (bytes) % 4 == 0, "code length");                   \
    extern "C" void func_##hex(CPUState* ctx)
#define PSX_GAME_ALIAS_BODY(name_hex, start_hex, bytes)                               \
    static_assert((bytes) > 0 && (bytes) % 4 == 0, "code length");                   \
    extern "C" void psx_alias_body_##name_hex(CPUState* ctx, u32 entry)
#define PSX_GAME_ALIAS_ENTRY(hex) static_assert((0x##hex##u & 3u) == 0, "entry alignment")
#define PSX_GAME_BODY_PIECE(start_hex, bytes) \
    static_assert((0x##start_hex##u & 3u) == 0 && (bytes) > 0 && (bytes) % 4 == 0, "piece start and code length")
#define PSX_GAME_UNTRANSLATED(hex, bytes)                                             \
    static_assert((0x##hex##u & 3u) == 0 && (bytes) > 0 && (bytes) % 4 == 0, "entry and code length")
#define PSX_GAME_UNTRANSLATED_BODY(name_hex, start_hex, bytes)                        \
    static_assert((0x##start_hex##u & 3u) == 0 && (bytes) > 0 && (bytes) % 4 == 0, "start and code length")

// ---------------------------------------------------------------------------
// BIOS translation set: the macros that the set's generator reads.
//
//   PSX_BIOS_ROUTINE(1FC05A44, 0x24)   a routine: host function, dispatch key
//                                      (physical ROM or kernel RAM address) and
//                                      the bytes of guest code it stands for
//   PSX_RESUME_AT(BFC05A58)            a resume point (inside the entry switch)
//   PSX_LABEL(BFC05A58)                its label; every label is a resume point
//   PSX_BIOS_SLOT(A, 0x17)             binds call-table slot A(17h) to the
//                                      routine above it (tables A, B, C and X,
//                                      the extra table); a slot bound twice
//                                      fails the build
//   PSX_BIOS_UNTRANSLATED(000029CC, 4) an entry the image names whose routine is
//                                      not translated: it ends in the
//                                      unresolved-target report
//
// The generator builds the dispatch rows, resume stubs and kernel code ranges
// from these, and the image's call tables from the slots.
#define PSX_BIOS_ROUTINE(hex, bytes) extern "C" void OpenBIOS_func_##hex(CPUState* ctx)
#define PSX_BIOS_SLOT(table, number) \
    static_assert((number) >= 0 && (number) < 0xC0, "call-table slot number out of range")
#define PSX_BIOS_UNTRANSLATED(hex, bytes) static_assert((bytes) > 0 && (bytes) % 4 == 0, "code length")

// Block start of kernel-image code: fetched at its RAM address.
#define PSX_KERNEL_BLOCK(ram, n) \
    (g_psx_kit_guest_instructions += (n), ::psx_kit::block_fetch(ctx, (ram), (n)))

// Branch or jump inside a function whose continuation address differs from
// its label's name (kernel-image code: labels carry the ROM form, execution
// continues at the RAM address).
#define PSX_BRANCH_AT(taken, label_hex, target, next)                      \
    do {                                                                   \
        const bool psx_taken_ = (taken);                                   \
        ::psx_kit::block_end(ctx, psx_taken_ ? (u32)(target) : (u32)(next)); \
        if (psx_taken_) goto L_##label_hex;                                \
    } while (0)
#define PSX_GOTO_AT(label_hex, target)                  \
    do {                                                \
        ::psx_kit::block_end(ctx, (u32)(target));       \
        goto L_##label_hex;                             \
    } while (0)
