// Saving the hook context for code that unwinds through a running hook (the
// interrupt delivery, render checkpoints, the scheduler). Save and restore
// sit in files of their own, so that a program may put either in its place.
#include "mods/plugins/hook_tables.h"
#include "mods/plugins/plugin_context.h"
#include "runtime/services/neighbour_services.h"

extern "C" void mod_runtime_function_entry_context_save(PsxModFunctionEntryContext* record) {
    using namespace QuillomarV4;
    if (!record) return;
    const RuntimeMods& s = state();
    record->active_hooks = function_entry_depth();
    record->plugin = const_cast<ModResolution::Plugin*>(s.current_plugin);
    record->cpu = s.current_cpu;
    record->host_output = s.finish_requested ? 1 : 0;
}
