// Program-wide words of the translated-code contract.
#include "runtime/cpu/translated_kit.h"

namespace psx_kit {

void step_full(CPUState* ctx, u32 mask) {
    psx_cyc_step(ctx, mask);
    const bool plain = g_psx_cyc_bb_defer > 0 && g_psx_gcs_recip_q16 == 0x10000u &&
                       (g_ls_replay_active | g_event_step_conservative | psx_in_device_service | g_ls_mode |
                        g_ds_recording) == 0 &&
                       g_psx_load_delay == 1 && g_pgxp_active == 0 && g_psx_cyc_batch < 0x80000000u;
    // load_pending is 32 after every step.
    const bool quiet = ctx->load_prev == 32 && ctx->stall[32] == (u8)ctx->load_latency && ctx->stall[ctx->stall_cur] == 0;
    g_psx_kit_quiet = !plain ? 0 : !quiet ? kPlain : shadows_clear(ctx) ? (kPlain | kQuiet | kClean) : (kPlain | kQuiet);
}

namespace {

// step_cold's work, inlined into the cold ALU paths too (one call from
// translated code, not two). The inline step added its cycle before its test;
// each path charges its own cycle, so that one is taken back only where the
// step charges none (a running load shadow) or takes the full path.
PSX_KIT_INLINE bool step_body(CPUState* ctx, u32 mask) {
    const u8 state = g_psx_kit_quiet;
    mask &= ~1u;
    if (state == kClean3) return true;
    if (state == (kPlain | kQuiet)) {
        while (mask) {
            ctx->stall[__builtin_ctz(mask)] = 0;
            mask &= mask - 1;
        }
        return true;
    }
    if (state & kPlain) {
        const u8 cur = ctx->stall_cur;
        const u8 c = ctx->stall[cur];
        if (c > 0) {
            ctx->stall[cur] = (u8)(c - 1);
            g_psx_cyc_batch -= 1;
        }
        while (mask) {
            ctx->stall[__builtin_ctz(mask)] = 0;
            mask &= mask - 1;
        }
        const u8 p = ctx->load_pending;
        ctx->stall[p] = (u8)ctx->load_latency;
        ctx->load_prev = p;
        const u8 now = (u8)(cur | (p & 31));
        ctx->stall_cur = now;
        ctx->load_pending = 32;
        if (p == 32 && ctx->stall[now] == 0)
            g_psx_kit_quiet = shadows_clear(ctx) ? kClean3 : (u8)(kPlain | kQuiet);
        else
            g_psx_kit_quiet = kPlain;
        return true;
    }
    g_psx_cyc_batch -= 1;
    step_full(ctx, mask);
    return false;
}

}  // namespace

bool step_cold(CPUState* ctx, u32 mask) { return step_body(ctx, mask); }

// The register form (shifts included): operands read before the result is
// written, as the inline form reads them.
void alu_cold(CPUState* ctx, u32 instr, u32 v) {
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
    if (!step_body(ctx, bit(rd) | bit(rs) | bit(rt))) pgxp_alu(ctx, instr, ctx->gpr[rd], a, b);
}

void alu_i_cold(CPUState* ctx, u32 instr, u32 v, u32 ext) {
    const u32 rs = (instr >> 21) & 31u, rt = (instr >> 16) & 31u;
    const u32 a = ctx->gpr[rs];
    set(ctx, rt, v);
    if (!step_body(ctx, bit(rt) | bit(rs))) pgxp_alu(ctx, instr, ctx->gpr[rt], a, ext);
}

namespace {

// A load instruction in full: the kit's timed load of its width, the value
// extended (or merged, for the unaligned forms) and written, then the
// precise-geometry hook where the load did not run in the kit's state.
PSX_KIT_INLINE void load_full(CPUState* c, u32 instr, u32 a) {
    const u32 op = instr >> 26, base = (instr >> 21) & 31u, rt = (instr >> 16) & 31u;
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

void load_cold(CPUState* c, u32 instr, u32 a) { load_full(c, instr, a); }
void load_out(CPUState* c, u32 instr, u32 a) { load_full(c, instr, a); }

void leave_flush() { psx_cyc_batch_flush(); }

void block_end(CPUState* ctx, u32 next) {
    psx_cyc_batch_flush();
    if (!psx_irq_quick_poll(ctx)) {  // the usual answer inline (interrupts.h)
        psx_check_interrupts_at(ctx, next);
        unquiet();
    }
}

}  // namespace psx_kit

extern "C" {
u32 g_debug_last_store_pc = 0;
u32 g_psx_last_fn_entry = 0;
int g_psx_cps_mode = 0;
u64 g_psx_kit_guest_instructions = 0;
}
