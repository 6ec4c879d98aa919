// The resource bytes a running plug-in asks for. Kept apart from activation:
// the disc layer reaches it through the appended extents and audio tracks.
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"

using namespace QuillomarV4;

extern "C" {

int psx_mod_current_resource_bytes(const char* name, uint64_t* data, uint64_t* size) {
    if (data) *data = 0;
    if (size) *size = 0;
    RuntimeMods& s = state();
    if (!name || !*name || !data || !size || !s.current_plugin || !plan_committed()) return 0;
    for (const ModResolution::Resource& r : s.committed_plan.resources) {
        if (r.package != s.current_plugin->package || r.feature != s.current_plugin->feature || r.id != name ||
            !r.data)
            continue;
        *data = (uint64_t)(uintptr_t)r.data->data();
        *size = r.data->size();
        return 1;
    }
    return 0;
}

}  // extern "C"
