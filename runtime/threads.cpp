// Guest threads on TCBs: context save and restore, and ChangeThread by the
// high-level scheduler (a non-local exit to the run loop, one host stack).
#include "runtime/threads.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/dispatch.h"
#include "runtime/interrupts.h"
#include "runtime/neighbour_services.h"
#include "runtime/traps.h"

namespace {

constexpr u32 kTcbSize = 192;
// General register i sits at 0x08 + 4 * i, so r31 lies at 0x84, right below the resume word at
// 0x88.
constexpr u32 kTcbRegs = 0x08, kTcbResume = 0x88, kTcbHi = 0x8C, kTcbLo = 0x90, kTcbSr = 0x94, kTcbCause = 0x98;
int s_hle_sched_default = 1;

// Context ring (diagnostic): one record per save and restore.
struct ContextRecord {
    u64 seq;
    u32 frame, restore, tcb, resume, sp, ra, sr, epc;
};
ContextRecord s_ctx_ring[256];
u64 s_ctx_seq = 0;

void ring_note(CPUState* ctx, u32 restore, u32 tcb, u32 resume) {
    s_ctx_ring[s_ctx_seq % 256] = {s_ctx_seq,          psx_host_frame_number(),    restore,
                                   tcb,                resume,                     ctx->gpr[29],
                                   ctx->gpr[31],       ctx->cop0[PSX_COP0_SR],     ctx->cop0[PSX_COP0_EPC]};
    ++s_ctx_seq;
}

[[noreturn]] void sentinel_fatal(u32 tcb, const char* where) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "fatal: exception sentinel 0x%08X persisted in TCB 0x%08X resume PC (%s)",
                  PSX_EXCEPTION_RETURN_SENTINEL, tcb, where);
    trap_crash(msg);
}

// r0 is skipped, being fixed at zero. With with_k0 false, r26 (k0) is left alone too:
// psx_save_context_to_tcb does not write its slot, and psx_restore_context_from_tcb puts the
// resume address in the register instead.
void load_registers(CPUState* ctx, u32 tcb, bool with_k0) {
    for (u32 i = 1; i < 32; ++i)
        if (with_k0 || i != 26) ctx->gpr[i] = ctx->read32(tcb + kTcbRegs + 4 * i);
    ctx->hi = ctx->read32(tcb + kTcbHi);
    ctx->lo = ctx->read32(tcb + kTcbLo);
    ctx->cop0[PSX_COP0_SR] = psx_sr_pop(ctx->read32(tcb + kTcbSr));
}

// Return into the current thread: the fallback when no switch happens.
int return_into_current(CPUState* ctx) {
    u32 pcb = ctx->read32(0x108);
    u32 cur = pcb ? ctx->read32(pcb) : 0;
    // Without a process block or a current thread there is no saved image to load: the general
    // registers stay, SR's low bits shift back by two (0x04 becomes 0x01) and execution goes on at
    // EPC.
    if (pcb == 0 || cur == 0) {
        u32 sr = ctx->cop0[PSX_COP0_SR];
        ctx->cop0[PSX_COP0_SR] = (sr & ~0xFu) | ((sr >> 2) & 0xFu);
        ctx->pc = ctx->cop0[PSX_COP0_EPC];
        return 1;
    }
    load_registers(ctx, cur, true);
    ctx->pc = ctx->read32(cur + kTcbResume);
    if (!psx_get_in_exception()) return 1;
    psx_exception_leave_by_thread_switch();
}

}  // namespace

extern "C" {

int psx_tcb_valid(CPUState* ctx, u32 t) {
    u32 base = ctx->read32(0x110), size = ctx->read32(0x114);
    // The subtraction is unsigned, so a t below base wraps to a large value and fails the size
    // check. With a size of 0x300, base + 0xC0 passes, base + 0x300 is past the end and base + 4
    // is not on a 192-byte boundary.
    return base != 0 && size != 0 && t - base < size && (t - base) % kTcbSize == 0;
}

u32 psx_sched_current_tcb(CPUState* ctx) {
    u32 pcb = ctx->read32(0x108);
    return pcb ? ctx->read32(pcb) : 0;
}

void psx_sched_set_current_tcb(CPUState* ctx, u32 tcb) {
    u32 pcb = ctx->read32(0x108);
    if (pcb) ctx->write32(pcb, tcb);
}

u32 psx_tcb_state(CPUState* ctx, u32 tcb) { return psx_tcb_valid(ctx, tcb) ? ctx->read32(tcb) : 0; }

void psx_save_context_to_tcb(CPUState* ctx, u32 tcb, u32 resume) {
    if (resume == PSX_EXCEPTION_RETURN_SENTINEL) sentinel_fatal(tcb, "save_context_to_tcb");
    for (u32 i = 1; i < 32; ++i)
        if (i != 26) ctx->write32(tcb + kTcbRegs + 4 * i, ctx->gpr[i]);
    ctx->write32(tcb + kTcbResume, resume);
    ctx->write32(tcb + kTcbHi, ctx->hi);
    ctx->write32(tcb + kTcbLo, ctx->lo);
    u32 sr = ctx->cop0[PSX_COP0_SR];
    // The low six SR bits are stored shifted left by two, as an exception entry would leave them,
    // because load_registers pops the word it reads: 0x01 is stored as 0x04.
    ctx->write32(tcb + kTcbSr, (sr & ~0x3Fu) | ((sr << 2) & 0x3Fu));
    ctx->write32(tcb + kTcbCause, ctx->cop0[PSX_COP0_CAUSE]);
    ring_note(ctx, 0, tcb, resume);
}

void psx_sched_save_context(CPUState* ctx, u32 tcb, u32 resume) { psx_save_context_to_tcb(ctx, tcb, resume); }

u32 psx_restore_context_from_tcb(CPUState* ctx, u32 tcb) {
    load_registers(ctx, tcb, false);
    ctx->cop0[PSX_COP0_CAUSE] = ctx->read32(tcb + kTcbCause);
    // The Cause value just loaded carries the interrupt line as it stood at the save, so the
    // refresh has to follow the load.
    psx_irq_refresh_cause_ip2();
    u32 resume = ctx->read32(tcb + kTcbResume);
    ctx->gpr[26] = resume;
    if (resume == PSX_EXCEPTION_RETURN_SENTINEL) sentinel_fatal(tcb, "restore_context_from_tcb");
    ring_note(ctx, 1, tcb, resume);
    return resume;
}

int psx_hle_scheduler_enabled(void) {
    static int cached = -1;
    // The first call settles the answer, so a later psx_hle_scheduler_set_default has no effect.
    // Only the variable's first character counts: "0" gives 0, "no" gives 1, and an unset or empty
    // variable takes the default.
    if (cached < 0) {
        const char* v = std::getenv("PSX_HLE_SCHEDULER");
        cached = (v && v[0]) ? (v[0] != '0') : s_hle_sched_default;
    }
    return cached;
}

void psx_hle_scheduler_set_default(int on) { s_hle_sched_default = on ? 1 : 0; }

u32 traps_parity_rw(CPUState* ctx, u32 address) { return ctx->read32(address); }

int psx_change_thread(CPUState* ctx) {
    if (psx_get_in_exception()) return return_into_current(ctx);
    // Host fibers are not built: both scheduler modes switch through the run loop.
    u32 cur = psx_sched_current_tcb(ctx);
    u32 target = ctx->gpr[5];
    if (!psx_tcb_valid(ctx, cur) || !psx_tcb_valid(ctx, target)) return return_into_current(ctx);
    if (target == cur) {
        ctx->pc = 0;
        g_pc0_reason = 1;
        return 0;
    }
    if (psx_tcb_state(ctx, target) != 0x4000u) return return_into_current(ctx);
    // Asked before the save and the change of current thread, so leaving here has not touched
    // either TCB or the process block.
    if (overlay_loader_shadow_native_thread_switch_bail()) return 1;
    // A current thread whose state is no longer 0x4000 is not saved, which leaves its block as it
    // is. The resume address is ra, so a saved thread continues behind its ChangeThread call.
    if (psx_tcb_state(ctx, cur) == 0x4000u) psx_save_context_to_tcb(ctx, cur, ctx->gpr[31]);
    // The process block must name the target before the escape, which exits to the run loop and
    // does not come back here.
    psx_sched_set_current_tcb(ctx, target);
    g_sched_return_tcb = cur;
    psx_sched_escape_ring_record(PSX_ESC_SWITCH, cur, target, ctx);
    psx_scheduler_escape(PSX_ESC_SWITCH, target, 0);
}

}  // extern "C"
