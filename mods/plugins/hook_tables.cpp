// The hook tables, their published counts and their build from the committed
// plan. Kept apart from the hook calls, so that what clears the tables (every
// plan installation) needs nothing of guest memory.
#include <algorithm>

#include "mods/plugins/hook_tables.h"
#include "mods/plugins/plugin_context.h"
#include "trace/mods_port.h"  // the published counts are words of the core's floor

namespace QuillomarV4 {

namespace {
// Owners point into the committed plan's plug-in list, so these tables must be cleared or rebuilt
// whenever that list changes. The netplay hooks have no owner and do not depend on the plan.
std::vector<ActiveFunctionEntryHook> s_entry_hooks, s_guest_functions, s_netplay_hooks;
std::vector<ActiveInstructionHook> s_instruction_hooks;
int32_t s_function_entry_depth = 0;
int32_t s_host_output_depth = 0;
}  // namespace

std::vector<ActiveFunctionEntryHook>& entry_hooks() { return s_entry_hooks; }
std::vector<ActiveFunctionEntryHook>& guest_functions() { return s_guest_functions; }
std::vector<ActiveInstructionHook>& instruction_hooks() { return s_instruction_hooks; }
std::vector<ActiveFunctionEntryHook>& netplay_hooks() { return s_netplay_hooks; }
int32_t& function_entry_depth() { return s_function_entry_depth; }
int32_t& host_output_depth() { return s_host_output_depth; }

bool in_host_output_scope() { return s_host_output_depth > 0 && state().own_view_plan; }

// Wider than in_host_output_scope: under an own-view plan it also blocks a plug-in marked
// netplay_host_output while it runs on the real CPU state.
bool host_output_blocked() {
    const RuntimeMods& s = state();
    return in_host_output_scope() || (s.own_view_plan && s.current_plugin && s.current_plugin->netplay_host_output);
}

void publish_counts() {
    // Netplay hooks are included because psx_mod_function_entry returns at once on a count of 0
    // and would otherwise miss them.
    g_psx_mod_function_entry_hooks = (int)(s_entry_hooks.size() + s_netplay_hooks.size());
    g_psx_mod_guest_functions = (int)s_guest_functions.size();
    g_psx_mod_instruction_hooks = (int)s_instruction_hooks.size();
}

void build_function_entry_hooks() {
    for (const ModResolution::Plugin& p : state().committed_plan.plugins) {
        // Masking folds the mirrors of an address into one key: 0x80012340 and 0xA0012340 both
        // become 0x00012340.
        for (const ModFunctionEntryHook& h : mod_function_entry_hooks(p.id))
            s_entry_hooks.push_back({h.address & 0x1FFFFFFFu, h.entry, h.filter, &p});
        for (const ModFunctionEntryHook& g : mod_guest_functions(p.id))
            s_guest_functions.push_back({g.address & 0x1FFFFFFFu, g.entry, nullptr, &p});
        for (const ModInstructionHook& h : mod_instruction_hooks(p.id))
            s_instruction_hooks.push_back({h.address, h.expected_word, h.callback, &p});
    }
    const auto by_address = [](const auto& a, const auto& b) { return a.address < b.address; };
    // The lookups are binary searches and need this order. The stable sort keeps hooks at one
    // address in plan order, and within a plug-in in the order the registry returned them.
    std::stable_sort(s_entry_hooks.begin(), s_entry_hooks.end(), by_address);
    std::sort(s_guest_functions.begin(), s_guest_functions.end(), by_address);
    std::stable_sort(s_instruction_hooks.begin(), s_instruction_hooks.end(), by_address);
    publish_counts();
}

}  // namespace QuillomarV4

// Netplay hooks are left in place, so the published entry count falls to their number, not
// necessarily to 0.
void clear_function_entry_hooks() {
    using namespace QuillomarV4;
    s_entry_hooks.clear();
    s_guest_functions.clear();
    s_instruction_hooks.clear();
    publish_counts();
}
