// Guest threads on TCBs: context save and restore, and ChangeThread either by
// the high-level scheduler (a non-local exit to the run loop, one host stack)
// or on host fibers (one per guest thread, switched cooperatively).
#include "runtime/irq/threads.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/clock.h"
#include "platform/fiber.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/guest_services.h"
#include "runtime/irq/interrupts.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/cpu/traps.h"
#include "trace/rings.h"

namespace {

// Moves the guest CPU between threads by copying registers between CPUState and TCBs in guest
// memory. psx_change_thread picks the path: inside an exception handler it reloads the current
// thread; with the high-level scheduler on, it saves, makes the target current and escapes to the
// run loop; otherwise change_thread_fiber switches host fibers. A new fiber starts in
// psx_thread_fiber_entry, which dispatches guest code and, when that returns, switches back to the
// fiber that last switched to it. Fibers work on the same CPUState, so one that saved its context
// reloads it when control comes back.
constexpr u32 kTcbSize = 192;
// Register i lies at 0x08 + 4 * i: r29 at 0x7C and r31 at 0x84, directly before the resume
// address.
constexpr u32 kTcbRegs = 0x08, kTcbResume = 0x88, kTcbHi = 0x8C, kTcbLo = 0x90, kTcbSr = 0x94, kTcbCause = 0x98;
int s_hle_sched_default = 1;
constexpr u32 kParityThreadSwitch = 3;  // parity record kind of a switch handed to the scheduler ("yield")

// Context ring (diagnostic): one record per save and restore.
using ContextRecord = PsxThreadCtxRecord;
ContextRecord s_ctx_ring[kPsxThreadCtxRingSize];
u64 s_ctx_seq = 0;

void ring_note(CPUState* ctx, u32 restore, u32 tcb, u32 resume) {
    s_ctx_ring[s_ctx_seq % 256] = {s_ctx_seq,          psx_host_frame_number(),    restore,
                                   tcb,                resume,                     ctx->gpr[29],
                                   ctx->gpr[31],       ctx->cop0[PSX_COP0_SR],     ctx->cop0[PSX_COP0_EPC]};
    ++s_ctx_seq;
}

// Checked on both save and restore, so a sentinel is neither stored here nor resumed from a TCB
// that got it some other way.
[[noreturn]] void sentinel_fatal(u32 tcb, const char* where) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "fatal: exception sentinel 0x%08X persisted in TCB 0x%08X resume PC (%s)",
                  PSX_EXCEPTION_RETURN_SENTINEL, tcb, where);
    trap_crash(msg);
}

// Slot 26 is left alone by psx_save_context_to_tcb, so with_k0 loads whatever the TCB held there
// before. Cause is not loaded here; psx_restore_context_from_tcb does that itself.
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
    if (pcb == 0 || cur == 0) {
        u32 sr = ctx->cop0[PSX_COP0_SR];
        // With no current thread to load, this pops the SR mode stack as a return from exception
        // does: bits 2-5 move to 0-3 and bits 4-5 stay. SR 0x40C becomes 0x403.
        ctx->cop0[PSX_COP0_SR] = (sr & ~0xFu) | ((sr >> 2) & 0xFu);
        ctx->pc = ctx->cop0[PSX_COP0_EPC];
        return 1;
    }
    load_registers(ctx, cur, true);
    ctx->pc = ctx->read32(cur + kTcbResume);
    // Outside a handler the caller goes on at pc. Inside one, the host frames of the handler must
    // be left too, and that call does not return.
    if (!psx_get_in_exception()) return 1;
    psx_exception_leave_by_thread_switch();
}

// --- Fiber mode -------------------------------------------------------------------

struct HostThread {
    u32 tcb;
    PlatformFiber* fiber;
    // The fiber that last switched to this one, rewritten at each switch; control goes there when
    // this thread's guest code ends.
    PlatformFiber* return_fiber;
    u32 return_tcb;
    CPUState* ctx;
    u32 in_use;
    // 0 for the converted main fiber, which must not be destroyed along with a stale record.
    u32 owns_fiber;
    // Set when the guest code has ended or the TCB was seen in state 0x1000; the next switch to
    // this thread then builds a new fiber.
    u32 finished;
};
HostThread s_host_threads[32];
PlatformFiber* s_main_fiber = nullptr;

HostThread* find_host_thread(u32 tcb) {
    for (HostThread& r : s_host_threads)
        if (r.in_use && r.tcb == tcb) return &r;
    return nullptr;
}

// The record comes back cleared except for in_use. A 33rd thread in use at once is fatal.
HostThread* claim_host_thread() {
    for (HostThread& r : s_host_threads)
        if (!r.in_use) {
            r = HostThread{};
            r.in_use = 1;
            return &r;
        }
    trap_crash("BIOS thread fiber table full");
}

int change_thread_fiber(CPUState* ctx);

}  // namespace

u64 psx_thread_ctx_ring(const PsxThreadCtxRecord** ring) {
    if (ring) *ring = s_ctx_ring;
    return s_ctx_seq;
}

extern "C" {

int psx_tcb_valid(CPUState* ctx, u32 t) {
    // The subtraction is unsigned, so an address below the base wraps to a huge offset and fails
    // the size test. With base 0x1000 and size 0x300, 0x10C0 (offset 192) passes, while 0x1300
    // (offset 768) and 0x10C4 fail.
    u32 base = ctx->read32(0x110), size = ctx->read32(0x114);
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
    // Pushes the SR mode stack as taking an exception would, because load_registers pops it again
    // on the way back. SR 0x401 is stored as 0x404; the old pair in bits 4-5 is dropped.
    ctx->write32(tcb + kTcbSr, (sr & ~0x3Fu) | ((sr << 2) & 0x3Fu));
    ctx->write32(tcb + kTcbCause, ctx->cop0[PSX_COP0_CAUSE]);
    ring_note(ctx, 0, tcb, resume);
}

void psx_sched_save_context(CPUState* ctx, u32 tcb, u32 resume) { psx_save_context_to_tcb(ctx, tcb, resume); }

u32 psx_restore_context_from_tcb(CPUState* ctx, u32 tcb) {
    load_registers(ctx, tcb, false);
    ctx->cop0[PSX_COP0_CAUSE] = ctx->read32(tcb + kTcbCause);
    // The stored Cause carries the IP2 bit of the time of the save, so it is worked out again from
    // the lines as they are now.
    psx_irq_refresh_cause_ip2();
    u32 resume = ctx->read32(tcb + kTcbResume);
    // r26 was not loaded from the TCB: it receives the resume address.
    ctx->gpr[26] = resume;
    if (resume == PSX_EXCEPTION_RETURN_SENTINEL) sentinel_fatal(tcb, "restore_context_from_tcb");
    ring_note(ctx, 1, tcb, resume);
    return resume;
}

int psx_hle_scheduler_enabled(void) {
    // The environment is read once; when it says nothing the configured default holds.
    static const int from_env = [] {
        const char* v = std::getenv("PSX_HLE_SCHEDULER");
        return (v && v[0]) ? (v[0] != '0' ? 1 : 0) : -1;
    }();
    // The default is read on each call, so psx_hle_scheduler_set_default still works later, but
    // only while the environment variable is unset or empty.
    return from_env >= 0 ? from_env : s_hle_sched_default;
}

void psx_hle_scheduler_set_default(int on) { s_hle_sched_default = on ? 1 : 0; }

u32 traps_parity_rw(CPUState* ctx, u32 address) { return ctx->read32(address); }

int psx_change_thread(CPUState* ctx) {
    if (psx_get_in_exception()) return return_into_current(ctx);
    if (!psx_hle_scheduler_enabled()) return change_thread_fiber(ctx);
    u32 cur = psx_sched_current_tcb(ctx);
    u32 target = ctx->gpr[5];
    if (!psx_tcb_valid(ctx, cur) || !psx_tcb_valid(ctx, target)) return return_into_current(ctx);
    // A switch to itself leaves registers and TCB untouched and reports 0 with pc 0 and reason 1.
    if (target == cur) {
        ctx->pc = 0;
        g_pc0_reason = 1;
        return 0;
    }
    if (psx_tcb_state(ctx, target) != 0x4000u) return return_into_current(ctx);
    if (overlay_port_shadow_native_thread_switch_bail()) return 1;
    // A current thread no longer in state 0x4000 is not saved, so its TCB stays as it is. The
    // saved resume address is r31, the return address of the ChangeThread call.
    if (psx_tcb_state(ctx, cur) == 0x4000u) psx_save_context_to_tcb(ctx, cur, ctx->gpr[31]);
    psx_sched_set_current_tcb(ctx, target);
    g_sched_return_tcb = cur;
    psx_sched_escape_ring_record(PSX_ESC_SWITCH, cur, target, ctx);
    trace_parity_record(kParityThreadSwitch, ctx->pc, ctx->gpr[31], ctx->gpr[29], target, traps_parity_rw, ctx);
    psx_scheduler_escape(PSX_ESC_SWITCH, target, 0);
}

void psx_thread_fiber_entry(void* record) {
    HostThread* r = static_cast<HostThread*>(record);
    CPUState* ctx = r->ctx;
    psx_sched_set_current_tcb(ctx, r->tcb);
    const u32 resume = psx_restore_context_from_tcb(ctx, r->tcb);
    // Runs the whole life of the guest thread; later switches away and back happen inside this
    // call.
    if (resume != 0) psx_dispatch(ctx, resume);
    r->finished = 1;
    if (r->return_fiber) {
        // The return thread's TCB may have gone meanwhile; the host fiber is switched to even
        // then.
        if (psx_tcb_valid(ctx, r->return_tcb)) {
            psx_sched_set_current_tcb(ctx, r->return_tcb);
            psx_restore_context_from_tcb(ctx, r->return_tcb);
        }
        psx_fiber_switch(r->return_fiber);
    }
    trap_crash("BIOS thread fiber returned with no scheduler target");
}

u32 psx_fiber_stack_bytes(void) {
    static const u32 bytes = [] {
        const char* v = std::getenv("PSX_FIBER_STACK_KB");
        if (!v || !v[0]) return 1024u * 1024u;
        char* end = nullptr;
        // strtoul sets errno on overflow but does not clear it, so an older ERANGE would reject a
        // good value.
        errno = 0;
        unsigned long kb = std::strtoul(v, &end, 10);
        // The size in bytes must fit 32 bits: 4194304 KiB and more would wrap
        // (to 0 at exactly 4 GiB, which the platform takes as its default).
        if (end == v || *end != '\0' || errno == ERANGE || v[0] == '-' || kb > 0xFFFFFFFFul / 1024u) {
            std::fprintf(stderr, "quillomar runtime: ignoring PSX_FIBER_STACK_KB=\"%s\" (not a usable decimal size)\n", v);
            return 1024u * 1024u;
        }
        // Small sizes are raised to 256 KiB: 64 gives 262144 bytes, while 2048 gives 2097152.
        if (kb < 257) kb = 256;
        return (u32)kb * 1024u;
    }();
    return bytes;
}

u32 psx_fiber_thread_count(void) {
    u32 n = 0;
    for (const HostThread& r : s_host_threads) n += r.in_use ? 1u : 0u;
    return n;
}

}  // extern "C"

// --- Host layer ------------------------------------------------------------------------

PlatformFiber* psx_fiber_convert_thread() { return platform_fiber_convert_thread(); }
PlatformFiber* psx_fiber_current() { return platform_fiber_current(); }
namespace {

// The stack of the fiber that runs now (null: the thread's own stack). Set by
// a fiber when it starts and by every switch when control comes back.
const char* s_fiber_stack_top = nullptr;
size_t s_fiber_stack_size = 0;

struct FiberStart {
    PsxFiberStart start;
    void* parameter;
    size_t size;
};

void fiber_trampoline(void* record) {
    // Copied and freed before the start function runs, since that function may never return here,
    // as psx_thread_fiber_entry does not.
    const FiberStart f = *static_cast<FiberStart*>(record);
    delete static_cast<FiberStart*>(record);
    // The address of this local marks the top of the stack; it stays valid because this frame
    // outlives the start function.
    const char top = 0;
    s_fiber_stack_top = &top;
    s_fiber_stack_size = f.size;
    f.start(f.parameter);
}

}  // namespace

PlatformFiber* psx_fiber_create(u32 stack_bytes, PsxFiberStart start, void* parameter) {
    auto* record = new (std::nothrow)
        FiberStart{start, parameter, stack_bytes ? (size_t)stack_bytes : kPlatformFiberDefaultStack};
    if (!record) return nullptr;
    PlatformFiber* f = platform_fiber_create(stack_bytes, fiber_trampoline, record);
    // The trampoline frees the record once it runs; without a fiber it never will, so it is freed
    // here.
    if (!f) delete record;
    return f;
}
void psx_fiber_switch(PlatformFiber* fiber) {
    // These locals live on the calling fiber's own stack, so they survive while other fibers
    // overwrite the globals.
    const char* const top = s_fiber_stack_top;
    const size_t size = s_fiber_stack_size;
    // This thread's unexamined jump to address 0 is its own: the other
    // threads' levels run and end meanwhile, and it comes back with control.
    const u8 zero_jump = g_psx_zero_jump;
    platform_fiber_switch(fiber);
    s_fiber_stack_top = top;
    s_fiber_stack_size = size;
    g_psx_zero_jump = zero_jump;
}
const char* psx_fiber_stack_top(size_t* bytes) {
    if (bytes) *bytes = s_fiber_stack_size;
    return s_fiber_stack_top;
}
void psx_fiber_destroy(PlatformFiber* fiber) {
    if (fiber) platform_fiber_delete(fiber);
}
u64 psx_host_mono_ms() { return platform_mono_ms(); }
void psx_host_sleep_micros(u32 us) {
    if (us != 0) platform_sleep_micros(us);
}
void psx_host_sleep_ms(u32 ms) {
    if (ms == 0) return;
    // The cap of 1000 seconds keeps the product within 32 bits: 1000000 * 1000 fits, whereas
    // 5000000 * 1000 would wrap to a much shorter sleep.
    psx_host_sleep_micros((ms < 1000000u ? ms : 1000000u) * 1000u);
}

namespace {

int change_thread_fiber(CPUState* ctx) {
    ds_note_thread_switch();
    const u32 cur = psx_sched_current_tcb(ctx);
    const u32 target = ctx->gpr[5];
    if (!psx_tcb_valid(ctx, cur) || !psx_tcb_valid(ctx, target)) return return_into_current(ctx);
    if (target == cur) {
        ctx->pc = 0;
        g_pc0_reason = 1;
        return 0;
    }
    if (overlay_port_shadow_native_thread_switch_bail()) return 1;
    if (!s_main_fiber) {
        s_main_fiber = psx_fiber_convert_thread();
        if (!s_main_fiber) trap_crash("psx_fiber_convert_thread failed");
    }
    PlatformFiber* const self = psx_fiber_current();
    HostThread* me = find_host_thread(cur);
    // A thread gets its record the first time it switches away, the main thread included.
    if (!me) me = claim_host_thread();
    me->tcb = cur;
    me->fiber = self;
    me->ctx = ctx;
    me->owns_fiber = self != s_main_fiber;
    me->finished = 0;

    bool saved = false;
    const u32 state = psx_tcb_state(ctx, cur);
    if (state == 0x4000u) {
        psx_save_context_to_tcb(ctx, cur, ctx->gpr[31]);
        saved = true;
    } else if (state == 0x1000u) {
        me->finished = 1;
    }
    // Tested after the save: a refused switch from a saved thread loads that same context back and
    // goes on at r31.
    if (psx_tcb_state(ctx, target) != 0x4000u) return return_into_current(ctx);

    HostThread* t = find_host_thread(target);
    if (!t || !t->fiber || t->finished) {
        if (t) {
            // The running fiber is spared, as its stack is in use. The record is released before
            // the claim, so a full table still has room for the replacement.
            if (t->fiber && t->owns_fiber && t->fiber != self) psx_fiber_destroy(t->fiber);
            t->in_use = 0;
        }
        t = claim_host_thread();
        t->tcb = target;
        t->ctx = ctx;
        t->return_fiber = nullptr;
        t->owns_fiber = 1;
        t->finished = 0;
        t->fiber = psx_fiber_create(psx_fiber_stack_bytes(), psx_thread_fiber_entry, t);
        if (!t->fiber) trap_crash("psx_fiber_create failed for BIOS thread");
    }
    // Set before the switch, because a new fiber reads both fields when its guest code ends.
    t->return_fiber = self;
    t->return_tcb = cur;
    psx_sched_set_current_tcb(ctx, target);
    psx_restore_context_from_tcb(ctx, target);
    psx_fiber_switch(t->fiber);

    // This thread runs again.
    if (saved && psx_tcb_valid(ctx, cur)) {
        psx_sched_set_current_tcb(ctx, cur);
        psx_restore_context_from_tcb(ctx, cur);
    }
    // May leave this fiber by a pending escape, so it comes after the thread's own context is back
    // in place.
    psx_exception_complete_fiber_escape();
    ctx->pc = 0;
    g_pc0_reason = 2;
    return 0;
}

}  // namespace
