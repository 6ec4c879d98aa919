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

// ---------------------------------------------------------------------------
// The unaligned word accesses (inline, one definition, like the cycle helpers
// of cpu_step.h and cycles.h).

// LWL: the aligned word through the timed load, merged into the old value.
inline u32 psx_lwl(CPUState* ctx, u32 addr, u32 old, u32 rt, u32 mask) {
    u32 mem = psx_cyc_load_word(ctx, addr & ~3u, rt, mask);
    u32 sh = (addr & 3u) * 8;
    return (old & (0x00FFFFFFu >> sh)) | (mem << (24 - sh));
}

inline u32 psx_lwr(CPUState* ctx, u32 addr, u32 old, u32 rt, u32 mask) {
    u32 mem = psx_cyc_load_word(ctx, addr & ~3u, rt, mask);
    u32 sh = (addr & 3u) * 8;
    return (old & (u32)((u64)0xFFFFFF00u << (24 - sh))) | (mem >> sh);
}

inline void psx_swl(CPUState* ctx, u32 addr, u32 value) {
    u32 a = addr & ~3u, sh = (addr & 3u) * 8;
    u32 mem = ctx->read32(a);
    ctx->write32(a, (mem & (u32)((u64)0xFFFFFF00u << sh)) | (value >> (24 - sh)));
}

inline void psx_swr(CPUState* ctx, u32 addr, u32 value) {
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
inline void pgxp_alu(CPUState* c, u32 instr, u32 result, u32 op1, u32 op2) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) psx_pgxp_alu(c, instr, result, op1, op2);
}
inline void pgxp_load(CPUState* c, u32 instr, u32 address, u32 value) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) psx_pgxp_load(c, instr, address, value);
}
inline void pgxp_store(CPUState* c, u32 instr, u32 address, u32 value) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) psx_pgxp_store(c, instr, address, value);
}
inline void pgxp_muldiv(CPUState* c, u32 instr, u32 hi, u32 lo, u32 rs, u32 rt) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) psx_pgxp_muldiv(c, instr, hi, lo, rs, rt);
}
inline void pgxp_cop2(CPUState* c, u32 instr, u32 value, u32 address) {
    if (__builtin_expect(g_pgxp_active != 0, 0)) psx_pgxp_cop2(c, instr, value, address);
}

enum Reg : u32 {
    ZERO, AT, V0, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7,
    S0, S1, S2, S3, S4, S5, S6, S7, T8, T9, K0, K1, GP, SP, FP, RA
};

inline u32 bit(u32 r) { return 1u << r; }
inline void set(CPUState* ctx, u32 r, u32 v) {
    if (r != 0) ctx->gpr[r] = v;
}
inline u32 sext16(u32 v) { return (u32)(s32)(s16)(v & 0xFFFFu); }

// Instruction encodings handed to the precise-geometry hooks.
constexpr u32 enc_r(u32 rs, u32 rt, u32 rd, u32 sa, u32 funct) {
    return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}
constexpr u32 enc_i(u32 op, u32 rs, u32 rt, u32 imm) { return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFFu); }

// ---------------------------------------------------------------------------
// Entry and leaving.

// Entry of a game function: nesting depth + 1; a pending resume label is
// returned (and pc cleared); a start at the entry records the entry address.
inline u32 enter_game(CPUState* ctx, u32 entry) {
    ++g_psx_cyc_bb_defer;
    u32 label = ctx->pc;
    if (label == 0) {
        g_psx_last_fn_entry = entry;
        return 0;
    }
    ctx->pc = 0;
    return label;
}

// Entry of a BIOS function: the address its name carries is recorded first.
inline u32 enter_bios(CPUState* ctx, u32 name_addr) {
    ++g_psx_cyc_bb_defer;
    g_psx_last_fn_entry = name_addr;
    u32 label = ctx->pc;
    ctx->pc = 0;
    return label;
}

// Entry of a multi-entry body: nesting depth + 1 (every way out of the body
// leaves through leave()), then the resume test (the entry stub recorded its
// address).
inline u32 enter_body(CPUState* ctx) {
    ++g_psx_cyc_bb_defer;
    u32 label = ctx->pc;
    ctx->pc = 0;
    return label;
}

// Every path out of a translated function.
inline void leave() {
    if (g_psx_cyc_bb_defer > 0) --g_psx_cyc_bb_defer;
    if (g_psx_cyc_bb_defer == 0) psx_cyc_batch_flush();
}

// Instruction fetches of a block of n instructions: the block start and every
// 16-byte line it enters; code running from KSEG1 fetches every instruction.
inline void block_fetch(CPUState* ctx, u32 addr, u32 n) {
    if ((addr >> 29) == 5) {
        for (u32 i = 0; i < n; ++i) psx_icache_fetch_report(ctx, addr + 4 * i);
        return;
    }
    psx_icache_fetch_report(ctx, addr);
    for (u32 a = (addr | 15u) + 1; a < addr + 4 * n; a += 16) psx_icache_fetch_report(ctx, a);
}

// Block end (every branch or jump, after its delay slot): commit the batch and
// poll interrupts with the address at which execution continues.
inline void block_end(CPUState* ctx, u32 next) {
    psx_cyc_batch_flush();
    psx_poll_interrupts_at(ctx, next);  // the usual answer inline (interrupts.h)
}

// Reserved instruction (game set): raise the exception inline; the caller
// leaves without a block end and the dispatcher runs the guest's handler.
inline void raise_reserved_instruction(CPUState* ctx, u32 at) {
    u32 sr = ctx->cop0[PSX_COP0_SR];
    ctx->cop0[PSX_COP0_EPC] = at;
    ctx->cop0[PSX_COP0_CAUSE] = (ctx->cop0[PSX_COP0_CAUSE] & 0x7FFFFF83u) | 0x28u;
    ctx->cop0[PSX_COP0_SR] = psx_sr_push(sr);
    ctx->pc = (sr & (1u << 22)) ? 0xBFC00180u : 0x80000080u;
}

// ---------------------------------------------------------------------------
// ALU instructions: result written, cycle step, precise-geometry hook.

inline void alu_r(CPUState* ctx, u32 funct, u32 rd, u32 rs, u32 rt, u32 v) {
    u32 a = ctx->gpr[rs], b = ctx->gpr[rt];
    set(ctx, rd, v);
    psx_cyc_step(ctx, bit(rd) | bit(rs) | bit(rt));
    pgxp_alu(ctx, enc_r(rs, rt, rd, 0, funct), ctx->gpr[rd], a, b);
}
inline void addu(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r(c, 0x21, rd, rs, rt, c->gpr[rs] + c->gpr[rt]); }
inline void subu(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r(c, 0x23, rd, rs, rt, c->gpr[rs] - c->gpr[rt]); }
inline void and_(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r(c, 0x24, rd, rs, rt, c->gpr[rs] & c->gpr[rt]); }
inline void or_(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r(c, 0x25, rd, rs, rt, c->gpr[rs] | c->gpr[rt]); }
inline void xor_(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r(c, 0x26, rd, rs, rt, c->gpr[rs] ^ c->gpr[rt]); }
inline void nor(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r(c, 0x27, rd, rs, rt, ~(c->gpr[rs] | c->gpr[rt])); }
inline void slt(CPUState* c, u32 rd, u32 rs, u32 rt) {
    alu_r(c, 0x2A, rd, rs, rt, (s32)c->gpr[rs] < (s32)c->gpr[rt] ? 1u : 0u);
}
inline void sltu(CPUState* c, u32 rd, u32 rs, u32 rt) { alu_r(c, 0x2B, rd, rs, rt, c->gpr[rs] < c->gpr[rt] ? 1u : 0u); }
inline void move(CPUState* c, u32 rd, u32 rs) { addu(c, rd, rs, ZERO); }

// Shifts: operand 1 is rt, operand 2 the shift amount.
inline void shift(CPUState* ctx, u32 funct, u32 rd, u32 rt, u32 sa_field, u32 rs, u32 amount, u32 v) {
    u32 a = ctx->gpr[rt];
    set(ctx, rd, v);
    psx_cyc_step(ctx, bit(rd) | bit(rt) | bit(rs));
    pgxp_alu(ctx, enc_r(rs, rt, rd, sa_field, funct), ctx->gpr[rd], a, amount);
}
inline void sll(CPUState* c, u32 rd, u32 rt, u32 sa) { shift(c, 0x00, rd, rt, sa, 0, sa, c->gpr[rt] << (sa & 31)); }
inline void srl(CPUState* c, u32 rd, u32 rt, u32 sa) { shift(c, 0x02, rd, rt, sa, 0, sa, c->gpr[rt] >> (sa & 31)); }
inline void sra(CPUState* c, u32 rd, u32 rt, u32 sa) {
    shift(c, 0x03, rd, rt, sa, 0, sa, (u32)((s32)c->gpr[rt] >> (sa & 31)));
}
inline void sllv(CPUState* c, u32 rd, u32 rt, u32 rs) {
    u32 s = c->gpr[rs] & 31;
    shift(c, 0x04, rd, rt, 0, rs, s, c->gpr[rt] << s);
}
inline void srlv(CPUState* c, u32 rd, u32 rt, u32 rs) {
    u32 s = c->gpr[rs] & 31;
    shift(c, 0x06, rd, rt, 0, rs, s, c->gpr[rt] >> s);
}
inline void srav(CPUState* c, u32 rd, u32 rt, u32 rs) {
    u32 s = c->gpr[rs] & 31;
    shift(c, 0x07, rd, rt, 0, rs, s, (u32)((s32)c->gpr[rt] >> s));
}

// Immediates: operand 2 is the extended immediate.
inline void alu_i(CPUState* ctx, u32 op, u32 rt, u32 rs, u32 imm, u32 ext, u32 v) {
    u32 a = ctx->gpr[rs];
    set(ctx, rt, v);
    psx_cyc_step(ctx, bit(rt) | bit(rs));
    pgxp_alu(ctx, enc_i(op, rs, rt, imm), ctx->gpr[rt], a, ext);
}
inline void addiu(CPUState* c, u32 rt, u32 rs, s32 imm) {
    alu_i(c, 0x09, rt, rs, (u32)imm, (u32)imm, c->gpr[rs] + (u32)imm);
}
inline void slti(CPUState* c, u32 rt, u32 rs, s32 imm) {
    alu_i(c, 0x0A, rt, rs, (u32)imm, (u32)imm, (s32)c->gpr[rs] < imm ? 1u : 0u);
}
inline void sltiu(CPUState* c, u32 rt, u32 rs, s32 imm) {
    alu_i(c, 0x0B, rt, rs, (u32)imm, (u32)imm, c->gpr[rs] < (u32)imm ? 1u : 0u);
}
inline void andi(CPUState* c, u32 rt, u32 rs, u32 imm) { alu_i(c, 0x0C, rt, rs, imm, imm & 0xFFFFu, c->gpr[rs] & (imm & 0xFFFFu)); }
inline void ori(CPUState* c, u32 rt, u32 rs, u32 imm) { alu_i(c, 0x0D, rt, rs, imm, imm & 0xFFFFu, c->gpr[rs] | (imm & 0xFFFFu)); }
inline void xori(CPUState* c, u32 rt, u32 rs, u32 imm) { alu_i(c, 0x0E, rt, rs, imm, imm & 0xFFFFu, c->gpr[rs] ^ (imm & 0xFFFFu)); }
inline void lui(CPUState* c, u32 rt, u32 imm) { alu_i(c, 0x0F, rt, 0, imm, (imm & 0xFFFFu) << 16, (imm & 0xFFFFu) << 16); }
inline void li(CPUState* c, u32 rt, s32 imm) { addiu(c, rt, ZERO, imm); }

// BIOS set: ADD, ADDI and SUB keep the overflow trap.
inline void add(CPUState* c, u32 at, u32 rd, u32 rs, u32 rt) {
    s32 r;
    if (__builtin_add_overflow((s32)c->gpr[rs], (s32)c->gpr[rt], &r)) {
        c->pc = at;
        psx_arith_overflow(c);
    }
    alu_r(c, 0x20, rd, rs, rt, (u32)r);
}
inline void sub(CPUState* c, u32 at, u32 rd, u32 rs, u32 rt) {
    s32 r;
    if (__builtin_sub_overflow((s32)c->gpr[rs], (s32)c->gpr[rt], &r)) {
        c->pc = at;
        psx_arith_overflow(c);
    }
    alu_r(c, 0x22, rd, rs, rt, (u32)r);
}
inline void addi(CPUState* c, u32 at, u32 rt, u32 rs, s32 imm) {
    s32 r;
    if (__builtin_add_overflow((s32)c->gpr[rs], imm, &r)) {
        c->pc = at;
        psx_arith_overflow(c);
    }
    alu_i(c, 0x08, rt, rs, (u32)imm, (u32)imm, (u32)r);
}

// ---------------------------------------------------------------------------
// Multiply and divide.

inline void mult(CPUState* c, u32 rs, u32 rt) {
    s64 p = (s64)(s32)c->gpr[rs] * (s32)c->gpr[rt];
    c->hi = (u32)((u64)p >> 32);
    c->lo = (u32)p;
    psx_cyc_step(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, psx_mult_latency_s(c->gpr[rs]));
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x18), c->hi, c->lo, c->gpr[rs], c->gpr[rt]);
}
inline void multu(CPUState* c, u32 rs, u32 rt) {
    u64 p = (u64)c->gpr[rs] * c->gpr[rt];
    c->hi = (u32)(p >> 32);
    c->lo = (u32)p;
    psx_cyc_step(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, psx_mult_latency_u(c->gpr[rs]));
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x19), c->hi, c->lo, c->gpr[rs], c->gpr[rt]);
}
// Division by zero and the one overflowing quotient give the R3000's results.
inline void div(CPUState* c, u32 rs, u32 rt) {
    s32 n = (s32)c->gpr[rs], d = (s32)c->gpr[rt];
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
    psx_cyc_step(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, 37);
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x1A), c->hi, c->lo, c->gpr[rs], c->gpr[rt]);
}
inline void divu(CPUState* c, u32 rs, u32 rt) {
    u32 n = c->gpr[rs], d = c->gpr[rt];
    c->hi = d ? n % d : n;
    c->lo = d ? n / d : 0xFFFFFFFFu;
    psx_cyc_step(c, bit(rs) | bit(rt));
    psx_muldiv_set(c, 37);
    pgxp_muldiv(c, enc_r(rs, rt, 0, 0, 0x1B), c->hi, c->lo, c->gpr[rs], c->gpr[rt]);
}
inline void mfhi(CPUState* c, u32 rd) {
    set(c, rd, c->hi);
    psx_cyc_step(c, bit(rd));
    psx_muldiv_stall(c);
}
inline void mflo(CPUState* c, u32 rd) {
    set(c, rd, c->lo);
    psx_cyc_step(c, bit(rd));
    psx_muldiv_stall(c);
}
inline void mthi(CPUState* c, u32 rs) {
    c->hi = c->gpr[rs];
    psx_cyc_step(c, bit(rs));
}
inline void mtlo(CPUState* c, u32 rs) {
    c->lo = c->gpr[rs];
    psx_cyc_step(c, bit(rs));
}

// ---------------------------------------------------------------------------
// Loads: timed, then the precise-geometry hook. The game set tests no
// alignment; the BIOS set's word forms (bios_lw, bios_sw) do.

inline void lw(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    u32 v = psx_cyc_load_word(c, a, rt, bit(base));
    set(c, rt, v);
    pgxp_load(c, enc_i(0x23, base, rt, (u32)off), a, v);
}
inline void lh(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    u32 v = sext16(psx_cyc_load_half(c, a, rt, bit(base)));
    set(c, rt, v);
    pgxp_load(c, enc_i(0x21, base, rt, (u32)off), a, v);
}
inline void lhu(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    u32 v = psx_cyc_load_half(c, a, rt, bit(base)) & 0xFFFFu;
    set(c, rt, v);
    pgxp_load(c, enc_i(0x25, base, rt, (u32)off), a, v);
}
inline void lb(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    u32 v = (u32)(s32)(s8)psx_cyc_load_byte(c, a, rt, bit(base));
    set(c, rt, v);
    pgxp_load(c, enc_i(0x20, base, rt, (u32)off), a, v);
}
inline void lbu(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    u32 v = psx_cyc_load_byte(c, a, rt, bit(base)) & 0xFFu;
    set(c, rt, v);
    pgxp_load(c, enc_i(0x24, base, rt, (u32)off), a, v);
}
inline void lwl(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    u32 v = psx_lwl(c, a, c->gpr[rt], rt, bit(base));
    set(c, rt, v);
    pgxp_load(c, enc_i(0x22, base, rt, (u32)off), a, v);
}
inline void lwr(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    u32 v = psx_lwr(c, a, c->gpr[rt], rt, bit(base));
    set(c, rt, v);
    pgxp_load(c, enc_i(0x26, base, rt, (u32)off), a, v);
}

// ---------------------------------------------------------------------------
// Stores: attributed to the store's address, written through the accessor of
// their width, then the precise-geometry hook.

inline void sw(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off, v = c->gpr[rt];
    psx_cyc_step(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    c->write32(a, v);
    pgxp_store(c, enc_i(0x2B, base, rt, (u32)off), a, v);
}
inline void sh(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off, v = c->gpr[rt];
    psx_cyc_step(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    c->write16(a, v & 0xFFFFu);
    pgxp_store(c, enc_i(0x29, base, rt, (u32)off), a, v);
}
inline void sb(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off, v = c->gpr[rt];
    psx_cyc_step(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    c->write8(a, v & 0xFFu);
    pgxp_store(c, enc_i(0x28, base, rt, (u32)off), a, v);
}
inline void swl(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off, v = c->gpr[rt];
    psx_cyc_step(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    psx_swl(c, a, v);
    pgxp_store(c, enc_i(0x2A, base, rt, (u32)off), a, v);
}
inline void swr(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off, v = c->gpr[rt];
    psx_cyc_step(c, bit(rt) | bit(base));
    g_debug_last_store_pc = at;
    psx_swr(c, a, v);
    pgxp_store(c, enc_i(0x2E, base, rt, (u32)off), a, v);
}

// BIOS set: a misaligned word access is a fatal trap and never reaches memory.
inline void bios_lw(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    lw(c, rt, base, off);
}
inline void bios_sw(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    sw(c, at, rt, base, off);
}

// BIOS set: LWC2 and SWC2 are word accesses too and trap on misalignment.
inline void lwc2(CPUState* c, u32 rt, u32 base, s32 off);
inline void swc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off);
inline void bios_lwc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    lwc2(c, rt, base, off);
}
inline void bios_swc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    if (a & 3u) psx_unaligned_access(c, a, at);
    swc2(c, at, rt, base, off);
}

// ---------------------------------------------------------------------------
// Coprocessor 0 and 2.

inline void mfc0(CPUState* c, u32 rt, u32 rd) {
    set(c, rt, c->cop0[rd & 31]);
    psx_cyc_step(c, bit(rt));
}
inline void mtc0(CPUState* c, u32 rt, u32 rd) {
    c->cop0[rd & 31] = c->gpr[rt];
    psx_cyc_step(c, bit(rt));
}
// RFE (BIOS set): pop the SR stack and tell the interrupt layer.
inline void rfe(CPUState* c) {
    c->cop0[PSX_COP0_SR] = psx_sr_pop(c->cop0[PSX_COP0_SR]);
    psx_cyc_step(c, 0);
    psx_rfe_mark_escape();
}

// COP2 command at guest address `at` (named by a crash report when the word is
// no GTE command); word is the whole instruction word. A block-end check that
// stood before this command held its interrupt for it (see
// g_psx_irq_after_gte): the interrupt is taken after the command, here.
inline void cop2(CPUState* c, u32 at, u32 word) {
    psx_cyc_step(c, 0);
    gte_execute_at(c, word, at);
    if (__builtin_expect(g_psx_irq_after_gte != 0, 0)) psx_irq_poll_after_gte(c, at + 4);
}
inline void mfc2(CPUState* c, u32 rt, u32 rd) {
    psx_cyc_step(c, bit(rt));
    psx_gte_read(c, rt);
    u32 v = gte_read_data(c, rd);
    set(c, rt, v);
    pgxp_cop2(c, (0x12u << 26) | (rt << 16) | (rd << 11), v, 0);
}
inline void cfc2(CPUState* c, u32 rt, u32 rd) {
    psx_cyc_step(c, bit(rt));
    psx_gte_read(c, rt);
    u32 v = gte_read_ctrl(c, rd);
    set(c, rt, v);
    pgxp_cop2(c, (0x12u << 26) | (2u << 21) | (rt << 16) | (rd << 11), v, 0);
}
inline void mtc2(CPUState* c, u32 rt, u32 rd) {
    psx_cyc_step(c, bit(rt));
    psx_gte_stall(c);
    gte_write_data(c, rd, c->gpr[rt]);
    pgxp_cop2(c, (0x12u << 26) | (4u << 21) | (rt << 16) | (rd << 11), c->gpr[rt], 0);
}
inline void ctc2(CPUState* c, u32 rt, u32 rd) {
    psx_cyc_step(c, bit(rt));
    psx_gte_stall(c);
    gte_write_ctrl(c, rd, c->gpr[rt]);
    pgxp_cop2(c, (0x12u << 26) | (6u << 21) | (rt << 16) | (rd << 11), c->gpr[rt], 0);
}
inline void lwc2(CPUState* c, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    psx_cyc_step(c, bit(base));
    psx_gte_stall(c);
    u32 v = psx_cyc_lwc2_read(c, a);
    gte_write_data(c, rt, v);
    pgxp_cop2(c, enc_i(0x32, base, rt, (u32)off), v, a);
}
inline void swc2(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    u32 a = c->gpr[base] + (u32)off;
    psx_cyc_step(c, bit(base));
    psx_gte_stall(c);
    u32 v = gte_read_data(c, rt);
    g_debug_last_store_pc = at;
    c->write32(a, v);
    gte_precision_store_word(a, rt);
    pgxp_cop2(c, enc_i(0x3A, base, rt, (u32)off), v, a);
}

// ---------------------------------------------------------------------------
// Branch and jump instructions: the condition or target is taken before the
// delay slot runs; link registers are written before it too.

inline bool beq(CPUState* c, u32 rs, u32 rt) {
    bool t = c->gpr[rs] == c->gpr[rt];
    psx_cyc_step(c, bit(rs) | bit(rt));
    return t;
}
inline bool bne(CPUState* c, u32 rs, u32 rt) {
    bool t = c->gpr[rs] != c->gpr[rt];
    psx_cyc_step(c, bit(rs) | bit(rt));
    return t;
}
inline bool blez(CPUState* c, u32 rs) {
    bool t = (s32)c->gpr[rs] <= 0;
    psx_cyc_step(c, bit(rs));
    return t;
}
inline bool bgtz(CPUState* c, u32 rs) {
    bool t = (s32)c->gpr[rs] > 0;
    psx_cyc_step(c, bit(rs));
    return t;
}
inline bool bltz(CPUState* c, u32 rs) {
    bool t = (s32)c->gpr[rs] < 0;
    psx_cyc_step(c, bit(rs));
    return t;
}
inline bool bgez(CPUState* c, u32 rs) {
    bool t = (s32)c->gpr[rs] >= 0;
    psx_cyc_step(c, bit(rs));
    return t;
}
inline bool bltzal(CPUState* c, u32 at, u32 rs) {
    bool t = (s32)c->gpr[rs] < 0;
    c->gpr[RA] = at + 8;
    psx_cyc_step(c, bit(rs) | bit(RA));
    return t;
}
inline bool bgezal(CPUState* c, u32 at, u32 rs) {
    bool t = (s32)c->gpr[rs] >= 0;
    c->gpr[RA] = at + 8;
    psx_cyc_step(c, bit(rs) | bit(RA));
    return t;
}
// J, JAL, JR, JALR: JAL/JALR link before the delay slot; JR/JALR return the
// target read before it.
inline void j(CPUState* c) { psx_cyc_step(c, 0); }
inline void jal(CPUState* c, u32 at) {
    c->gpr[RA] = at + 8;
    psx_cyc_step(c, bit(RA));
}
inline u32 jr(CPUState* c, u32 rs) {
    u32 t = c->gpr[rs];
    psx_cyc_step(c, bit(rs));
    return t;
}
inline u32 jalr(CPUState* c, u32 at, u32 rd, u32 rs) {
    u32 t = c->gpr[rs];
    set(c, rd, at + 8);
    psx_cyc_step(c, bit(rs) | bit(rd));
    return t;
}
inline void nop(CPUState* c) { psx_cyc_step(c, 0); }

// SYSCALL in the game set: served at once, never leaves. A code the kernel
// serves comes back through its exception return with pc after the SYSCALL;
// the function goes on inline, so no pc is left pending.
inline void syscall_game(CPUState* c, u32 code) {
    psx_cyc_step(c, 0);
    const u32 a0 = c->gpr[4];
    if (psx_syscall(c, code) != 0 && a0 - 1u > 2u) c->pc = 0;
}
// BREAK in the BIOS set: fatal.
[[noreturn]] inline void break_bios(CPUState* c, u32 at, u32 code) { psx_break(c, code & 0xFFFFFu, at); }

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
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                                  \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, (n), 0)) PSX_LEAVE();    \
    } while (0)
#define PSX_BLOCK_SLICE_FORCED(hex, n)                                                                 \
    do {                                                                                               \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                                  \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, (n), 1)) PSX_LEAVE();    \
    } while (0)
#define PSX_BIOS_BLOCK(hex, n) ::psx_kit::block_fetch(ctx, 0x##hex##u, (n))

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
#define PSX_JUMP_TO(target)                          \
    do {                                             \
        const u32 psx_target_ = (target);            \
        ::psx_kit::block_end(ctx, psx_target_);      \
        ctx->pc = psx_target_;                       \
        PSX_LEAVE();                                 \
    } while (0)
#define PSX_CALL(target) PSX_JUMP_TO(target)
// Return of a routine that reloads a saved register set (a guest longjmp).
#define PSX_JUMP_RESTORING(target)                   \
    do {                                             \
        const u32 psx_target_ = (target);            \
        ::psx_kit::block_end(ctx, psx_target_);      \
        ctx->pc = psx_target_;                       \
        psx_restore_state_escape();                  \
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
        psx_cyc_step(ctx, 0);                                     \
        ctx->pc = (at);                                           \
        if (psx_syscall(ctx, ctx->gpr[2]) != 0) PSX_LEAVE();      \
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
#define PSX_KERNEL_BLOCK(ram, n) ::psx_kit::block_fetch(ctx, (ram), (n))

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
