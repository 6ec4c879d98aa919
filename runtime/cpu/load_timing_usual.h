// The usual device read's timing (psx_cyc_load_timing_usual) as one inline
// definition: load_timing.cpp's entry and the translated-code kit's loads
// from the register window take it, the kit's with the region tests its
// caller has made already left out.
#pragma once

#include "runtime/cpu/cpu_step.h"

namespace psx_load_timing {

// The register window whose device waits are tabled (0x1F801000-0x1F802FFF:
// one entry per word) and the kit's pending state (kPlain | kPend).
constexpr u32 kWaitWindow = 0x1F801000u, kWaitWords = 0x2000u / 4;
constexpr u32 kUsualPendState = 9;

}  // namespace psx_load_timing

extern "C" {
// The usual device read's waits by size (bytes 1, 2, 4 at rows 0, 1, 2) and
// register word: with the device wait switched on or off; null until the
// switches are read at the first timed load.
extern const u8 (*g_psx_usual_waits)[psx_load_timing::kWaitWords];
// The out-of-line parts: the first run reads the switches (then the whole
// timing), and a read that reaches the devices' deadline services them
// before the load is left pending, as psx_cpu_charge does.
__attribute__((noinline, cold)) int psx_cyc_load_timing_usual_first(CPUState* ctx, u32 addr, u32 size, u32 rt,
                                                                     u32 kit_state);
__attribute__((noinline)) int psx_cyc_load_timing_usual_service(CPUState* ctx, u32 rt);
}

namespace psx_load_timing {

// The timing of psx_cyc_load_timing_usual (cpu_step.h). InWindow: the caller
// found the address in the register window below KSEG2, so neither the
// scratchpad nor RAM (the tests that answer 0 for them are left out).
template <bool InWindow>
__attribute__((always_inline)) inline int usual(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 kit_state) {
    const u32 phys = addr & 0x1FFFFFFFu;
    if (!InWindow && ((phys & 0x1FFFFC00u) == 0x1F800000u || phys <= 0x7FFFFFu)) return 0;
    if (g_psx_cyc_batch >= 0x80000000u) return 0;
    const u8 (*const waits)[kWaitWords] = g_psx_usual_waits;
    if (__builtin_expect(waits == nullptr, 0)) return psx_cyc_load_timing_usual_first(ctx, addr, size, rt, kit_state);
    // The kit's state is the pending one below, or 0 from the service.
    u32 issue = 1, none_pending = 1;
    if (kit_state == kUsualPendState) {  // the pending load retires into no shadow; stall_cur is 0
        const u8 p = ctx->load_pending;
        ctx->load_prev = (rt == p) ? 0 : p;
        none_pending = 0;
    } else {  // nothing pending: the issue cycle from the running shadow, which ends
        u8& c = ctx->stall[ctx->stall_cur];
        issue = c == 0;
        c = 0;
        ctx->stall[32] = (u8)ctx->load_latency;
        ctx->load_prev = 32;
        ctx->stall_cur = 0;
    }
    const u32 o = phys - kWaitWindow;
    const u32 w = o < kWaitWords * 4 ? waits[size >> 1][o >> 2] : 0u;
    ctx->load_latency = 2 + w;
    const u32 batch = g_psx_cyc_batch + issue;
    if (batch != 0) {  // folded into the commit, as an immediate charge does
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
    }
    const u64 now = psx_cycle_count + batch + 2 + w + 2 * none_pending;
    psx_cycle_count = now;
    const u64 deadline = psx_next_service_cycle;
    if (__builtin_expect(deadline == 0 || now >= deadline, 0)) return psx_cyc_load_timing_usual_service(ctx, rt);
    ctx->load_pending = (u8)rt;
    g_psx_kit_quiet = kUsualPendState;  // every counter 0, no shadow, the load pending
    return 1;
}

}  // namespace psx_load_timing
