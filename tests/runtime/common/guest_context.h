// A fresh guest context for the guest-core tests: zeroed, no load pending, and
// the six memory accessors in the context's order.
#pragma once

#include "runtime/cpu/cpu_state.h"

inline void fresh_guest_context(CPUState& ctx, PsxRead32Fn read32, PsxWrite32Fn write32, PsxRead16Fn read16,
                                PsxWrite16Fn write16, PsxRead8Fn read8, PsxWrite8Fn write8) {
    ctx = CPUState{};
    ctx.load_pending = 32;
    ctx.load_prev = 32;
    ctx.read32 = read32;
    ctx.write32 = write32;
    ctx.read16 = read16;
    ctx.write16 = write16;
    ctx.read8 = read8;
    ctx.write8 = write8;
}
