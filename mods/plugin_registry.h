// The process-wide registries of what code compiled into the program offers
// mod packages: plug-ins (callbacks and guest hooks under a plug-in id),
// built-in resolvers and media preparers. Each registry is created on first
// use, so registrations from static constructors work in any order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mods/mod_package.h"
#include "mods/mod_resolution.h"
#include "mods/package_manager.h"

struct CPUState;

namespace QuillomarV4 {

using ModPluginCallback = void (*)();
using ModHookCallback = void (*)(CPUState*, uint32_t);
using ModFilterCallback = int (*)(CPUState*, uint32_t);

struct ModFunctionEntryHook {
    uint32_t address = 0;
    ModHookCallback entry = nullptr;
    ModFilterCallback filter = nullptr;
};

struct ModInstructionHook {
    uint32_t address = 0;
    uint32_t expected_word = 0;
    ModHookCallback callback = nullptr;
};

struct RegisteredPlugin {
    ModPluginCallback savestate = nullptr;
    ModPluginCallback activation = nullptr;
    ModPluginCallback vblank = nullptr;
    std::vector<ModFunctionEntryHook> function_entry_hooks;
    std::vector<ModFunctionEntryHook> guest_functions;
    std::vector<ModInstructionHook> instruction_hooks;
};

using ModBuiltinResolver =
    std::function<bool(const ModPackage&, const ModSelection&, const ModBuiltinResolverContext&,
                       std::vector<ModResolution::Write>&, std::vector<std::string>&)>;

// Defined with resource preparation.
struct ModPrepareContext;
using ModMediaPrepareStep =
    std::function<bool(const ModPrepareContext&, std::map<std::string, std::filesystem::path>&, std::string&)>;
struct MediaPreparer {
    ModMediaPrepareStep primary;
    ModMediaPrepareStep secondary;  // may be empty
};

std::map<std::string, RegisteredPlugin>& registered_plugins();
std::map<std::string, ModBuiltinResolver>& builtin_resolvers();
std::map<std::string, MediaPreparer>& media_preparers();

// Registration: true when the entry was added; nothing is ever replaced.
bool mod_register_activation_plugin(const std::string& id, ModPluginCallback fn);
bool mod_register_vblank_plugin(const std::string& id, ModPluginCallback fn);
bool mod_register_savestate_plugin(const std::string& id, ModPluginCallback fn);
bool mod_register_function_entry_plugin(const std::string& id, uint32_t address, ModHookCallback fn);
bool mod_register_function_filter_plugin(const std::string& id, uint32_t address, ModFilterCallback fn);
bool mod_register_guest_function_plugin(const std::string& id, uint32_t address, ModHookCallback fn);
bool mod_register_instruction_plugin(const std::string& id, uint32_t address, uint32_t expected_word,
                                     ModHookCallback fn);
bool mod_register_builtin_resolver(const std::string& id, ModBuiltinResolver resolver);
bool mod_register_media_preparer(const std::string& id, ModMediaPrepareStep primary, ModMediaPrepareStep secondary);

// Queries.
bool mod_plugin_registered(const std::string& id);
// Ids with an activation or vblank callback, an entry or filter hook or a
// guest function, ascending. Savestate-only and instruction-only plug-ins are
// not listed.
std::vector<std::string> mod_registered_plugin_ids();
std::vector<ModFunctionEntryHook> mod_function_entry_hooks(const std::string& id);
std::vector<ModFunctionEntryHook> mod_guest_functions(const std::string& id);
std::vector<ModInstructionHook> mod_instruction_hooks(const std::string& id);

// Invocation: calls the id's callback of that kind when there is one.
void mod_invoke_activation_plugin(const std::string& id);
void mod_invoke_vblank_plugin(const std::string& id);
void mod_invoke_savestate_plugin(const std::string& id);

// Test support.
void mod_clear_plugins_for_tests();
void mod_clear_builtin_resolvers_for_tests();

}  // namespace QuillomarV4

// Plug-in interface: the psx_mod_register_* entry points.
#include "mods/psx_mod.h"
