// The VBlank entry of the mod runtime: counts every VBlank and runs the
// planned plug-ins' VBlank callbacks. In a file of its own, so that a program
// may put its own VBlank entry in its place.
#include "mods/plugin_registry.h"
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"

using namespace QuillomarV4;

void mod_runtime_on_vblank() {
    ++g_mod_vblanks;
    RuntimeMods& s = state();
    if (!plan_committed() || s.own_view_plan || s.committed_plan.plugins.empty()) return;
    for (const ModResolution::Plugin& p : s.committed_plan.plugins) {
        PluginContextScope context(&p, nullptr);
        mod_invoke_vblank_plugin(p.id);
    }
}

