// The active hook tables (sorted by physical address), the game's netplay
// hooks and the depth counters the hook calls share.
#pragma once

#include <cstdint>
#include <vector>

#include "mods/plugin_registry.h"

namespace QuillomarV4 {

struct ActiveFunctionEntryHook {
    uint32_t address = 0;  // physical
    ModHookCallback entry = nullptr;
    ModFilterCallback filter = nullptr;
    const ModResolution::Plugin* owner = nullptr;  // none for the game's netplay hooks
};

struct ActiveInstructionHook {
    uint32_t address = 0;
    uint32_t expected = 0;
    ModHookCallback callback = nullptr;
    const ModResolution::Plugin* owner = nullptr;
};

std::vector<ActiveFunctionEntryHook>& entry_hooks();
std::vector<ActiveFunctionEntryHook>& guest_functions();
std::vector<ActiveInstructionHook>& instruction_hooks();
std::vector<ActiveFunctionEntryHook>& netplay_hooks();
// Function-entry callbacks running on the real CPU state now.
int32_t& function_entry_depth();
// Recomputes the three published counts from the tables.
void publish_counts();

}  // namespace QuillomarV4
