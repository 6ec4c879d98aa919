// The option and resource queries a running plug-in makes (the renderer asks
// the options through the mods port as well).
#include <cstring>
#include <string>

#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"

namespace QuillomarV4 {
namespace {

// Copies `text` with its NUL when it fits in `size` bytes; 0 (and the buffer
// left empty) otherwise.
int copy_out(const std::string& text, char* out, size_t size) {
    if (text.empty() || text.size() + 1 > size) return 0;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 1;
}

}  // namespace
}  // namespace QuillomarV4

using namespace QuillomarV4;

extern "C" {

int psx_mod_option_value(const char* package_id, const char* feature_id, const char* option, char* out,
                         uint32_t size) {
    if (out && size) out[0] = 0;
    if (!package_id || !feature_id || !option || !out || size == 0 || !plan_committed()) return 0;
    RuntimeMods& s = state();
    const std::string value = s.manager.feature_option_value(s.committed_plan, package_id, feature_id, option);
    return copy_out(value, out, size);
}

int psx_mod_current_option_value(const char* option, char* out, int32_t size) {
    if (out && size > 0) out[0] = 0;
    const ModResolution::Plugin* p = state().current_plugin;
    if (!p || size <= 0) return 0;
    return psx_mod_option_value(p->package.c_str(), p->feature.c_str(), option, out, (uint32_t)size);
}

int psx_mod_current_resource_path(const char* name, char* out, uint32_t size) {
    if (out && size) out[0] = 0;
    RuntimeMods& s = state();
    if (!name || !*name || !out || size == 0 || !s.current_plugin || !plan_committed()) return 0;
    for (const ModResolution::Resource& r : s.committed_plan.resources) {
        if (r.package != s.current_plugin->package || r.feature != s.current_plugin->feature || r.id != name)
            continue;
        const std::u8string utf8 = r.path.u8string();
        return copy_out(std::string(utf8.begin(), utf8.end()), out, size);
    }
    return 0;
}

}  // extern "C"
