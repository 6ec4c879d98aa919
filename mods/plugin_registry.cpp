/*
 * Keeps three process-wide tables keyed by id: plug-ins with their callbacks and hooks, built-in
 * resolvers, and media preparers. The register functions check their input and return false,
 * leaving the tables as they were, when it is invalid or the place is taken. The query functions
 * hand out copies of the hook lists, and the invoke functions run a stored callback if there is
 * one. The tables are used without a lock, so callers must keep registration from overlapping
 * other use on another thread.
 */
#include "mods/plugin_registry.h"

#include "mods/manifest_values.h"

namespace QuillomarV4 {

// The table is built on first use, so a registration made from a static initialiser in another
// source file finds it ready whatever the initialisation order.
std::map<std::string, RegisteredPlugin>& registered_plugins() {
    static std::map<std::string, RegisteredPlugin> plugins;
    return plugins;
}

std::map<std::string, ModBuiltinResolver>& builtin_resolvers() {
    static std::map<std::string, ModBuiltinResolver> resolvers;
    return resolvers;
}

std::map<std::string, MediaPreparer>& media_preparers() {
    static std::map<std::string, MediaPreparer> preparers;
    return preparers;
}

namespace {

// The member pointer picks which callback field to fill, so one id can hold an activation, a
// vblank and a savestate callback side by side. The first registration of a field wins; a second
// returns false and does not replace it.
bool register_callback(const std::string& id, ModPluginCallback fn, ModPluginCallback RegisteredPlugin::*slot) {
    if (!valid_mod_id(id) || !fn) return false;
    RegisteredPlugin& p = registered_plugins()[id];
    if (p.*slot) return false;
    p.*slot = fn;
    return true;
}

// Entry and filter hooks share one list; KSEG0, KSEG1 and KUSEG views of an
// address (same low 29 bits) are the same hook.
bool register_entry_hook(const std::string& id, uint32_t address, ModHookCallback entry, ModFilterCallback filter) {
    if (!valid_mod_id(id) || (!entry && !filter) || address == 0) return false;
    RegisteredPlugin& p = registered_plugins()[id];
    // Only this id's own hooks are compared. For example, 0x80010000 and 0xA0010000 both mask to
    // 0x00010000, so the second is refused under the same id but accepted under another.
    for (const ModFunctionEntryHook& h : p.function_entry_hooks)
        if ((h.address & 0x1FFFFFFF) == (address & 0x1FFFFFFF)) return false;
    // The address is stored as given, not masked, so whoever compares it later has to mask it too.
    p.function_entry_hooks.push_back({address, entry, filter});
    return true;
}

// The pointer leads into the map: adding other ids leaves it valid, clearing the table does not.
const RegisteredPlugin* lookup(const std::string& id) {
    const auto& plugins = registered_plugins();
    const auto it = plugins.find(id);
    return it == plugins.end() ? nullptr : &it->second;
}

}  // namespace

bool mod_register_activation_plugin(const std::string& id, ModPluginCallback fn) {
    return register_callback(id, fn, &RegisteredPlugin::activation);
}
bool mod_register_vblank_plugin(const std::string& id, ModPluginCallback fn) {
    return register_callback(id, fn, &RegisteredPlugin::vblank);
}
bool mod_register_savestate_plugin(const std::string& id, ModPluginCallback fn) {
    return register_callback(id, fn, &RegisteredPlugin::savestate);
}

bool mod_register_function_entry_plugin(const std::string& id, uint32_t address, ModHookCallback fn) {
    return fn && register_entry_hook(id, address, fn, nullptr);
}

bool mod_register_function_filter_plugin(const std::string& id, uint32_t address, ModFilterCallback fn) {
    return fn && register_entry_hook(id, address, nullptr, fn);
}

bool mod_register_guest_function_plugin(const std::string& id, uint32_t address, ModHookCallback fn) {
    if (!valid_mod_id(id) || !fn) return false;
    const uint32_t physical = address & 0x1FFFFFFF;
    // The upper bound must be tested on the full address, because the mask would hide it:
    // 0xCF000010 also masks to 0x0F000010, the same value as the accepted 0x8F000010.
    if (address > 0xBFFFFFFF || address % 4 != 0 || physical < 0x0F000000 || physical > 0x0FFFFFFF) return false;
    // Guest function addresses are unique across plug-ins, not just within one, so the search
    // covers each id. They are stored masked, which lets them be compared directly.
    for (const auto& [other_id, plugin] : registered_plugins())
        for (const ModFunctionEntryHook& g : plugin.guest_functions)
            if (g.address == physical) return false;
    registered_plugins()[id].guest_functions.push_back({physical, fn, nullptr});
    return true;
}

bool mod_register_instruction_plugin(const std::string& id, uint32_t address, uint32_t expected_word,
                                     ModHookCallback fn) {
    if (!valid_mod_id(id) || !fn || address % 4 != 0 || address > 0xBFFFFFFF) return false;
    // Hooks are kept by physical address, so 0x80012340 and 0xA0012340 both become 0x00012340 and
    // count as duplicates within one id. Addresses from 8 MiB up are refused.
    const uint32_t physical = address & 0x1FFFFFFC;
    if (physical >= 0x00800000) return false;
    RegisteredPlugin& p = registered_plugins()[id];
    for (const ModInstructionHook& h : p.instruction_hooks)
        if (h.address == physical) return false;
    // The expected word is only recorded here; nothing is compared with it at registration.
    p.instruction_hooks.push_back({physical, expected_word, fn});
    return true;
}

bool mod_register_builtin_resolver(const std::string& id, ModBuiltinResolver resolver) {
    if (!valid_mod_id(id) || !resolver) return false;
    // emplace leaves an existing entry alone and reports false, so the first resolver for an id
    // stays.
    return builtin_resolvers().emplace(id, std::move(resolver)).second;
}

bool mod_register_media_preparer(const std::string& id, ModMediaPrepareStep primary, ModMediaPrepareStep secondary) {
    // The secondary step may be empty; only the primary one is required.
    if (!valid_mod_id(id) || !primary) return false;
    return media_preparers().emplace(id, MediaPreparer{std::move(primary), std::move(secondary)}).second;
}

bool mod_plugin_registered(const std::string& id) {
    const RegisteredPlugin* p = lookup(id);
    return p && (p->savestate || p->activation || p->vblank || !p->function_entry_hooks.empty() ||
                 !p->guest_functions.empty() || !p->instruction_hooks.empty());
}

std::vector<std::string> mod_registered_plugin_ids() {
    std::vector<std::string> ids;
    for (const auto& [id, p] : registered_plugins())
        if (p.activation || p.vblank || !p.function_entry_hooks.empty() || !p.guest_functions.empty())
            ids.push_back(id);
    return ids;
}

// Returns a copy, so a caller can go through the list while further hooks are registered. An
// unknown id gives an empty list.
std::vector<ModFunctionEntryHook> mod_function_entry_hooks(const std::string& id) {
    const RegisteredPlugin* p = lookup(id);
    return p ? p->function_entry_hooks : std::vector<ModFunctionEntryHook>{};
}

std::vector<ModFunctionEntryHook> mod_guest_functions(const std::string& id) {
    const RegisteredPlugin* p = lookup(id);
    return p ? p->guest_functions : std::vector<ModFunctionEntryHook>{};
}

std::vector<ModInstructionHook> mod_instruction_hooks(const std::string& id) {
    const RegisteredPlugin* p = lookup(id);
    return p ? p->instruction_hooks : std::vector<ModInstructionHook>{};
}

// An unknown id or an unset callback makes this a no-op, so callers need not check first.
void mod_invoke_activation_plugin(const std::string& id) {
    if (const RegisteredPlugin* p = lookup(id); p && p->activation) p->activation();
}
void mod_invoke_vblank_plugin(const std::string& id) {
    if (const RegisteredPlugin* p = lookup(id); p && p->vblank) p->vblank();
}
void mod_invoke_savestate_plugin(const std::string& id) {
    if (const RegisteredPlugin* p = lookup(id); p && p->savestate) p->savestate();
}

void mod_clear_plugins_for_tests() { registered_plugins().clear(); }
void mod_clear_builtin_resolvers_for_tests() { builtin_resolvers().clear(); }

}  // namespace QuillomarV4

// The null test has to come before the std::string is built, which must not be given a null
// pointer. A null fn is refused further down, and each refusal comes back as 0.
int psx_mod_register_vblank_plugin(const char* id, void (*fn)(void)) {
    return id && QuillomarV4::mod_register_vblank_plugin(std::string(id), fn) ? 1 : 0;
}
int psx_mod_register_activation_plugin(const char* id, void (*fn)(void)) {
    return id && QuillomarV4::mod_register_activation_plugin(std::string(id), fn) ? 1 : 0;
}
int psx_mod_register_savestate_plugin(const char* id, void (*fn)(void)) {
    return id && QuillomarV4::mod_register_savestate_plugin(std::string(id), fn) ? 1 : 0;
}
