// The hook tables on the real interpreter and dispatcher, driven by a
// cross-compiled caller: two plug-ins on one function (the first finishes
// it), a filter that lets the body run, and a hook that calls the guest
// (registers kept; charged within and past a cycle budget).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest_machine.h"
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"
#include "runtime/cpu/cycles.h"
#include "runtime/services/neighbour_services.h"
#include "trace/mods_port.h"

using namespace QuillomarV4;

namespace {

// The guest machine here has no GPU or renderer behind the mod runtime, so the
// program puts the plug-in hooks it drives in the core's mods port itself
// rather than linking the whole filling.
[[maybe_unused]] const bool s_port_filled = [] {
    ModsPort& p = g_mods_port;
    p.function_entry = psx_mod_function_entry;
    p.instruction = psx_mod_instruction;
    p.dispatch_guest_function = psx_mod_dispatch_guest_function;
    p.function_entry_context_save = mod_runtime_function_entry_context_save;
    p.function_entry_context_restore = mod_runtime_function_entry_context_restore;
    p.host_output_scope = psx_mod_host_output_scope;
    return true;
}();

std::vector<std::string> g_calls;
bool g_registers_kept = false;
uint32_t g_v0 = 0;
int32_t g_charged[2] = {-1, -1};

void first_finishes(CPUState* cpu, uint32_t) {
    g_calls.push_back("first");
    cpu->gpr[2] = 0x1234;
    psx_mod_finish_function(cpu);
}
void second(CPUState*, uint32_t) { g_calls.push_back("second"); }
int lets_run(CPUState*, uint32_t) {
    g_calls.push_back("filter");
    return 0;
}
void calls_guest(CPUState* cpu, uint32_t) {
    CPUState before = *cpu;
    g_v0 = psx_mod_call_guest(cpu, 0x800A0040u, 0x800A0030u, 0, 0, 0, 0);
    g_registers_kept = std::memcmp(before.gpr, cpu->gpr, sizeof before.gpr) == 0 && before.pc == cpu->pc &&
                       before.hi == cpu->hi && before.lo == cpu->lo;
    const uint64_t start = psx_cycle_count;
    psx_mod_call_guest_uncharged(cpu, 0x800A0080u, 0x800A0030u, 10, 0, 0, 0, 100000, &g_charged[0]);
    const bool unchanged = psx_cycle_count == start;
    psx_mod_call_guest_uncharged(cpu, 0x800A0080u, 0x800A0030u, 20000, 0, 0, 0, 50, &g_charged[1]);
    if (!unchanged) g_charged[0] = 2;  // within the budget the cycle counter must not move
}

const bool g_registered = [] {
    psx_mod_register_function_entry_plugin("guest.first", 0x800A0000u, first_finishes);
    psx_mod_register_function_entry_plugin("guest.second", 0x800A0000u, second);
    psx_mod_register_function_filter_plugin("guest.first", 0x800A0010u, lets_run);
    psx_mod_register_function_entry_plugin("guest.second", 0x800A0010u, second);
    psx_mod_register_function_entry_plugin("guest.caller", 0x800A0020u, calls_guest);
    return true;
}();

class ModHooksGuest : public guest_machine::GuestMachine {};

TEST_F(ModHooksGuest, EntryHooksFiltersAndGuestCalls) {
    RuntimeMods& s = state();
    s.initialized = true;
    s.own_view_plan = false;
    s.committed_plan = ModResolution();
    s.committed_plan.ok = true;
    for (const char* id : {"guest.first", "guest.second", "guest.caller"})
        s.committed_plan.plugins.push_back({id, "pkg", id, false, false, false});
    clear_function_entry_hooks();
    build_function_entry_hooks();
    ASSERT_EQ(run(GUEST_PROGRAM_MODS_HOOKS_GUEST_EXE), 0u);
    EXPECT_EQ(ram32(0x801F0000u), 0x1234u) << "finished by the first plug-in";
    EXPECT_EQ(ram32(0x801F0004u), 3u) << "the body ran after the filter";
    EXPECT_EQ(ram32(0x801F0008u), 4u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "filter", "second"}));
    EXPECT_EQ(g_v0, 0x55u);
    EXPECT_TRUE(g_registers_kept);
    EXPECT_EQ(g_charged[0], 0) << "within the budget";
    EXPECT_EQ(g_charged[1], 1) << "past the budget";
    clear_function_entry_hooks();
}

}  // namespace
