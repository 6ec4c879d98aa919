// BIOS high-level emulation.
#include "runtime/diagnostics/bios_hle.h"

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

extern "C" {
// Answers selected BIOS calls natively and leaves the rest to the guest's own BIOS code.
// Configuring installs the hook if at least one tier is usable; the hook filters the target, then
// handles a call vector or the shell entry. A return of 1 means the call is done, 0 that the guest
// code must run. Event calls read and write the kernel's table in guest memory, so native and
// guest code share one state. Calls reaching the vectors are logged in a ring that folds repeats.
PsxBiosHleHook g_psx_bios_hle_hook = nullptr;
}

namespace {

// Must stay a power of two, because slots are found by masking the sequence number.
constexpr u32 kRingSize = 16384;
constexpr u32 kEcbSize = 28;
constexpr u32 kEvFree = 0, kEvDisabled = 0x1000, kEvEnabled = 0x2000, kEvReady = 0x4000;
constexpr u32 kModeCallback = 0x1000, kModeReady = 0x2000;

int s_call_hle_on = 0;
int s_boot_skip_on = 0;
u8 s_shell_skipped = 0;

PsxHleCall s_ring[kRingSize];
u64 s_ring_seq = 0;

struct CallArgs {
    u32 a0, a1, a2, a3, ra;
};

void hle_record(CPUState* ctx, const CallArgs& c, s32 vector, u32 function, u32 result, u8 handled) {
    u32 thread = 0;
    const u32 pcb = ctx->read32(0xA0000108u);
    // The pointer is followed only if it lands in RAM; otherwise the thread stays 0, meaning
    // unknown.
    if (pcb != 0 && (pcb & 0x1FFFFFFFu) < g_psx_ram_size) thread = ctx->read32((pcb & 0x1FFFFFFFu) | 0xA0000000u);
    const u8 in_exc = psx_get_in_exception() ? 1 : 0;
    const u64 now = psx_get_cycle_count();
    // Compares with up to the last 8 entries, so a polling loop that alternates between a few
    // calls raises their repeat counts and does not flush older history out of the ring.
    const u64 look = s_ring_seq < 8 ? s_ring_seq : 8;
    for (u64 i = 1; i <= look; ++i) {
        PsxHleCall& e = s_ring[(s_ring_seq - i) & (kRingSize - 1)];
        if (e.vector == vector && e.function == function && e.handled == handled && e.a0 == c.a0 &&
            e.a1 == c.a1 && e.a2 == c.a2 && e.a3 == c.a3 && e.ra == c.ra && e.result == result &&
            e.thread == thread && e.in_exception == in_exc) {
            // A folded call gets no sequence number of its own; the entry keeps its first cycle
            // and place.
            ++e.repeats;
            e.last_cycle = now;
            return;
        }
    }
    PsxHleCall& e = s_ring[s_ring_seq & (kRingSize - 1)];
    e.seq = s_ring_seq;
    e.first_cycle = e.last_cycle = now;
    e.vector = vector;
    e.function = function;
    e.a0 = c.a0;
    e.a1 = c.a1;
    e.a2 = c.a2;
    e.a3 = c.a3;
    e.ra = c.ra;
    e.result = result;
    e.repeats = 1;
    e.thread = thread;
    e.handled = handled;
    e.in_exception = in_exc;
    ++s_ring_seq;
}

// The cost of a natively run kernel function: through the guest cycle scale,
// then charged like translated code.
void charge(u32 cycles) { psx_cpu_charge(cycles); }

// Kernel event table: uncached view of block i.
struct EventTable {
    u32 base;  // KSEG1 address of block 0
    u32 count;
    u32 field(CPUState* ctx, u32 i, u32 off) const { return ctx->read32(base + kEcbSize * i + off); }
    void set(CPUState* ctx, u32 i, u32 off, u32 v) const { ctx->write32(base + kEcbSize * i + off, v); }
};

enum : u32 { kClass = 0, kStatus = 4, kSpec = 8, kMode = 12, kHandler = 16 };

void deliver_event(CPUState* ctx, const EventTable& t) {
    // Read before the loop, since a callback may change the argument registers before later blocks
    // are compared.
    const u32 cls = ctx->gpr[4], spec = ctx->gpr[5];
    const u32 ret = psx_bios_image.deliver_event_ret;
    for (u32 i = 0; i < t.count; ++i) {
        // Only enabled blocks match, so one already marked ready is not delivered again until
        // function 11 or 12 enables it.
        if (t.field(ctx, i, kStatus) != kEvEnabled || t.field(ctx, i, kClass) != cls ||
            t.field(ctx, i, kSpec) != spec)
            continue;
        const u32 mode = t.field(ctx, i, kMode);
        if (mode == kModeCallback) {
            const u32 handler = t.field(ctx, i, kHandler);
            if (handler != 0 && ret != 0) {
                const u32 ra = ctx->gpr[31];
                // The handler returns to the BIOS image's own return address for this call; the
                // caller's ra and the execution phase are put back afterwards.
                ctx->gpr[31] = ret;
                const int phase = g_exec_phase;
                g_exec_phase = 3;
                psx_dispatch_call(ctx, handler, ret);
                g_exec_phase = phase;
                ctx->gpr[31] = ra;
            }
        } else if (mode == kModeReady) {
            t.set(ctx, i, kStatus, kEvReady);
        }
    }
    // Set after the callbacks, which may have left their own value in v0.
    ctx->gpr[2] = 0;
    // The cost follows the table size, not the number of matches: 16 blocks cost 12 * 16 + 36 =
    // 228 cycles.
    charge(12 * t.count + 36);
}

// Handles carry the block index in their low 16 bits; one beyond the table
// names no block and is refused without touching guest memory.
bool handle_index(CPUState* ctx, const EventTable& t, u32* index) {
    *index = ctx->gpr[4] & 0xFFFFu;
    // Handle 0xF1000003 gives index 3, valid only in a table of at least 4 blocks.
    return *index < t.count;
}

// Runs B0 function f on the event table, with the result in v0. False means nothing was changed
// and the guest BIOS must handle the call; this covers unlisted functions such as 10 and a table
// that is not set up.
bool call_level(CPUState* ctx, u32 f) {
    const u32 table = ctx->read32(0xA0000120u);
    const u32 size = ctx->read32(0xA0000124u);
    // The size is in bytes and must hold at least one 28-byte block and at most 4096 of them
    // (0x1C01C is 4097 * 28). A size of 0x1C0 gives 16 blocks.
    if (table == 0 || size < kEcbSize || size >= 0x1C01Cu) return false;
    const EventTable t{(table & 0x1FFFFFFFu) | 0xA0000000u, size / kEcbSize};
    u32 i;
    switch (f) {
    case 7:
        deliver_event(ctx, t);
        return true;
    case 8: {
        // The first free block is taken, so i afterwards is either that block or the count when
        // the table is full.
        for (i = 0; i < t.count; ++i)
            if (t.field(ctx, i, kStatus) == kEvFree) break;
        if (i == t.count) {
            ctx->gpr[2] = 0xFFFFFFFFu;
            charge(6 * t.count + 40);
            return true;
        }
        t.set(ctx, i, kClass, ctx->gpr[4]);
        t.set(ctx, i, kSpec, ctx->gpr[5]);
        t.set(ctx, i, kMode, ctx->gpr[6]);
        t.set(ctx, i, kHandler, ctx->gpr[7]);
        // A new event starts disabled and receives nothing until function 12 enables it.
        t.set(ctx, i, kStatus, kEvDisabled);
        ctx->gpr[2] = 0xF1000000u | i;
        // Charges for the blocks looked at: a free block at index 2 costs 6 * 3 + 40 = 58 cycles.
        charge(6 * (i + 1) + 40);
        return true;
    }
    case 9:
        if (handle_index(ctx, t, &i)) {
            t.set(ctx, i, kStatus, kEvFree);
            ctx->gpr[2] = 1;
        } else {
            ctx->gpr[2] = 0;
        }
        charge(36);
        return true;
    case 11:
        ctx->gpr[2] = 0;
        if (handle_index(ctx, t, &i) && t.field(ctx, i, kStatus) == kEvReady) {
            // Testing consumes the ready state: one delivery yields a single 1, and the event is
            // armed again.
            t.set(ctx, i, kStatus, kEvEnabled);
            ctx->gpr[2] = 1;
        }
        charge(40);
        return true;
    case 12:
    case 13:
        if (handle_index(ctx, t, &i)) {
            // A free block keeps its status, since enabling it would bring a closed event back;
            // the call still reports 1.
            if (t.field(ctx, i, kStatus) != kEvFree) t.set(ctx, i, kStatus, f == 12 ? kEvEnabled : kEvDisabled);
            ctx->gpr[2] = 1;
        } else {
            ctx->gpr[2] = 0;
        }
        charge(40);
        return true;
    default:
        return false;
    }
}

}  // namespace

extern "C" {

void psx_bios_hle_configure(int call_tier, int boot_tier) {
    // A tier needs its address from the BIOS image as well as the request; without it the tier
    // stays off.
    s_call_hle_on = (call_tier && psx_bios_image.deliver_event_ret != 0) ? 1 : 0;
    s_boot_skip_on = (boot_tier && psx_bios_image.shell_entry_phys != 0) ? 1 : 0;
    // Allows one shell skip after each configuration.
    s_shell_skipped = 0;
    g_psx_bios_hle_hook = (s_call_hle_on || s_boot_skip_on) ? bios_hle_dispatch : nullptr;
}

int psx_bios_hle_enabled(void) { return s_call_hle_on; }
int psx_bios_hle_boot_skip_enabled(void) { return s_boot_skip_on; }
int psx_bios_hle_boot_turbo_active(void) { return s_boot_skip_on && !fntrace_is_game_started(); }

const char* psx_bios_hle_backend_name(void) {
    return s_call_hle_on ? "HLE (LLE fallback)" : "LLE (recompiled BIOS)";
}

void psx_bios_hle_plan(s32 outputs[4], const s32 inputs[6]) {
    for (int i = 0; i < 4; ++i) outputs[i] = 0;
    const bool call_req = inputs[0], keep_intro = inputs[1], fast_boot = inputs[2];
    const bool event_anchor = inputs[3], shell_anchor = inputs[4], entry_known = inputs[5];
    bool want_skip;
    if (call_req) {
        if (event_anchor)
            outputs[0] = 1;
        else
            outputs[2] = 1;
        // Keeping the intro matters only when the call tier is requested, and fast boot overrides
        // it. Inputs 1,0,0,1,1,1 give outputs 1,1,0,0; setting keep intro as well gives 1,0,0,0.
        want_skip = !keep_intro || fast_boot;
    } else {
        want_skip = fast_boot;
    }
    // With the entry unknown there is neither a skip nor a warning.
    if (want_skip && entry_known) {
        if (shell_anchor)
            outputs[1] = 1;
        else
            outputs[3] = 1;
    }
}

}  // extern "C"

namespace {

// The hook's work for a call vector or the shell's entry.
[[gnu::noinline]] int hle_dispatch_at(CPUState* ctx, u32 e) {
    if (e == 0xA0u || e == 0xC0u) {
        const CallArgs c{ctx->gpr[4], ctx->gpr[5], ctx->gpr[6], ctx->gpr[7], ctx->gpr[31]};
        hle_record(ctx, c, (s32)e, ctx->gpr[9], 0, 0);
        return 0;
    }
    if (e == 0xB0u) {
        // Arguments are copied first, so the record shows the call as made even if a callback
        // changes the registers.
        const CallArgs c{ctx->gpr[4], ctx->gpr[5], ctx->gpr[6], ctx->gpr[7], ctx->gpr[31]};
        const u32 f = ctx->gpr[9];
        if (!s_call_hle_on || !call_level(ctx, f)) {
            hle_record(ctx, c, 0xB0, f, 0, 0);
            return 0;
        }
        hle_record(ctx, c, 0xB0, f, ctx->gpr[2], 1);
        return 1;
    }
    const u32 shell = psx_bios_image.shell_entry_phys;
    if (shell != 0 && e == shell) {
        // Skipped once at most and only before the game starts; later entries to the shell run the
        // guest code.
        if (s_boot_skip_on && !(s_shell_skipped & 1u) && !fntrace_is_game_started()) {
            s_shell_skipped |= 1u;
            ctx->gpr[2] = 0;
            const CallArgs c{ctx->gpr[4], ctx->gpr[5], ctx->gpr[6], ctx->gpr[7], ctx->gpr[31]};
            hle_record(ctx, c, (s32)shell, 0, 0, 2);
            return 1;
        }
    }
    return 0;
}

}  // namespace

extern "C" {

// Every other target (the usual dispatch) is answered here without the work's frame.
int bios_hle_dispatch(CPUState* ctx, u32 physical_target) {
    if (psx_bios_hle_passes_over(physical_target)) return 0;
    return hle_dispatch_at(ctx, physical_target);
}

u64 psx_hle_ring_seq(void) { return s_ring_seq; }

const PsxHleCall* psx_hle_ring_entry(u64 n) {
    // Refuses numbers not yet written and those already overwritten: at sequence 20000, entries
    // 3616 to 19999 can be read.
    if (n >= s_ring_seq || s_ring_seq - n > kRingSize) return nullptr;
    return &s_ring[n & (kRingSize - 1)];
}

}  // extern "C"
