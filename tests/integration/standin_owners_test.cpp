// The guest core's services owned by other subsystems: the mod runtime's
// guest functions (a plug-in's host function at a guest address, named by the
// committed plan) are consulted by the dispatcher; the overlay runtime's call
// depth is its own.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/neighbour_services.h"
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"

namespace {
int s_owner_calls = 0;
u32 s_owner_last = 0;

void guest_function(CPUState* ctx, u32 address) {
    ++s_owner_calls;
    s_owner_last = address;
    ctx->gpr[2] = 0x600D;
}
}  // namespace

namespace {

TEST(StandinOwners, OwnerDefinitionsReplaceTheStandIns) {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    psx_cycles_reset_for_boot();
    CPUState ctx{};
    psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
    interrupts_init();
    ASSERT_EQ(psx_mod_register_guest_function_plugin("test.owner", 0x8F000040u, guest_function), 1);
    QuillomarV4::RuntimeMods& s = QuillomarV4::state();
    s.initialized = true;
    s.committed_plan = QuillomarV4::ModResolution();
    s.committed_plan.ok = true;
    s.committed_plan.plugins.push_back({"test.owner", "pkg", "feature", false, false, false});
    clear_function_entry_hooks();
    QuillomarV4::build_function_entry_hooks();
    ASSERT_EQ(g_psx_mod_guest_functions, 1);
    psx_dispatch_impl(&ctx, 0x8F000040u, 0);
    EXPECT_EQ(s_owner_calls, 1);
    EXPECT_EQ(s_owner_last, 0x8F000040u);
    EXPECT_EQ(ctx.gpr[2], 0x600Du);
    EXPECT_EQ(g_call_unit_depth, 0);
}

}  // namespace
