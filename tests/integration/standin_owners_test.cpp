// The guest core's stand-ins for later owners are weak: a program that links the
// owner's definitions (here: a plug-in registry of guest functions; the
// overlay runtime's call depth is its own now) uses them, without a clash, in place of the
// stand-ins, and the dispatcher consults the owner.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/neighbour_services.h"

namespace {
int s_owner_calls = 0;
u32 s_owner_last = 0;
}  // namespace

extern "C" {
// The owners' strong definitions.
int g_psx_mod_guest_functions = 1;
int psx_mod_dispatch_guest_function(CPUState* ctx, u32 address) {
    ++s_owner_calls;
    s_owner_last = address;
    ctx->gpr[2] = 0x600D;
    ctx->pc = 0;
    return 1;
}
}

namespace {

TEST(StandinOwners, OwnerDefinitionsReplaceTheStandIns) {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    psx_cycles_reset_for_boot();
    CPUState ctx{};
    psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
    interrupts_init();
    psx_dispatch_impl(&ctx, 0x80012340u, 0);
    EXPECT_EQ(s_owner_calls, 1);
    EXPECT_EQ(s_owner_last, 0x80012340u);
    EXPECT_EQ(ctx.gpr[2], 0x600Du);
    EXPECT_EQ(g_call_unit_depth, 0);
}

}  // namespace
