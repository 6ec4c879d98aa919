// Putting a saved hook context back (see context_save.cpp); the record's last
// field carries the finish request.
#include "mods/plugins/hook_tables.h"
#include "mods/plugins/plugin_context.h"
#include "runtime/services/neighbour_services.h"

extern "C" void mod_runtime_function_entry_context_restore(const PsxModFunctionEntryContext* record) {
    using namespace QuillomarV4;
    if (!record) return;
    RuntimeMods& s = state();
    function_entry_depth() = record->active_hooks;
    s.current_plugin = static_cast<const ModResolution::Plugin*>(record->plugin);
    s.current_cpu = record->cpu;
    s.finish_requested = record->host_output != 0;
}
