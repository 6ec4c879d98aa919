// Plug-in activation, the VBlank callbacks, and the HD-texture requests a
// running plug-in makes.
#include <cstdio>

#include "content/gpu_hd_textures.h"
#include "gpu/widescreen.h"
#include "mods/host_services.h"
#include "mods/plugin_registry.h"
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"
#include "renderer/framegen/fg_projection.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/memory/memory.h"

namespace QuillomarV4 {
namespace {

enum : uint32_t { kStagePluginActivation = 13, kStagePluginCallback = 14 };

}  // namespace
}  // namespace QuillomarV4

using namespace QuillomarV4;

// The resets run even without a committed plan, and before the callbacks, so that whatever a
// callback then sets up is not wiped by them.
void mod_runtime_activate_plugins() {
    ModsTimingScope timing(kStagePluginActivation);
    psx_projection_reset_session();
    gpu_ws_set_native_scene_predicate(nullptr);
    psx_ram_reset_size_request();
    gpu_hd_textures_shutdown();
    RuntimeMods& s = state();
    if (plan_committed()) {
        // Emptied before the loop so that entries from an earlier activation do not mix with those
        // of this one.
        s.disc_extents.clear();
        s.audio_tracks.clear();
        s.extent_base_lba = 0;
        // The flag is up only while activation callbacks run, which tells them apart from the
        // VBlank and hook callbacks.
        s.activating = true;
        for (const ModResolution::Plugin& p : s.committed_plan.plugins) {
            ModsTimingScope record(kStagePluginCallback, p.package.c_str(), p.feature.c_str());
            PluginContextScope context(&p, nullptr);
            mod_invoke_activation_plugin(p.id);
            record.ok = 1;
        }
        s.activating = false;
    }
    // The build appends to the tables, so they are emptied first; without a committed plan they
    // simply stay empty. Building after the loop means the registry is read once the activation
    // callbacks have run.
    clear_function_entry_hooks();
    if (plan_committed()) build_function_entry_hooks();
    timing.ok = 1;
}

namespace QuillomarV4 {

void run_vblank_plugins() {
    // Counted before the early return, because the plug-in counters use this number as their time
    // stamp even when no plug-in runs.
    ++g_mod_vblanks;
    RuntimeMods& s = state();
    if (!plan_committed() || s.own_view_plan || s.committed_plan.plugins.empty()) return;
    for (const ModResolution::Plugin& p : s.committed_plan.plugins) {
        PluginContextScope context(&p, nullptr);
        mod_invoke_vblank_plugin(p.id);
    }
}

}  // namespace QuillomarV4

extern "C" {

int psx_mod_game_started(void) { return fntrace_is_game_started() ? 1 : 0; }

int psx_mod_set_hd_texture_pack(const char* resource, int replacements, int dumping) {
    char folder[4096];
    if (!psx_mod_current_resource_path(resource, folder, sizeof folder)) {
        std::fprintf(stderr, "quillomar: HD textures require a selected pack folder\n");
        return 0;
    }
    // Starts as an empty string, so that the message below is printable even if the call fails
    // without writing one.
    char error[512] = {0};
    if (!gpu_hd_textures_configure(folder, replacements, dumping, error, sizeof error)) {
        std::fprintf(stderr, "quillomar: HD textures: %s\n", error);
        return 0;
    }
    std::printf("quillomar: HD textures: %s (replacements %s, dumping %s)\n", folder, replacements ? "on" : "off",
                dumping ? "on" : "off");
    return 1;
}

int psx_mod_set_hd_texture_dump(int on) {
    GpuHdTexturesDiag diag{};
    gpu_hd_textures_get_diag(&diag);
    // A null or empty root means there is no folder to dump into, so the switch is refused.
    if (!diag.root || !diag.root[0]) return 0;
    gpu_hd_textures_set_dump_enabled(on);
    return 1;
}

int psx_mod_reload_hd_texture_pack(void) {
    char error[512] = {0};
    const int r = gpu_hd_textures_reload(error, sizeof error);
    // Only 0 is reported as a failure; any other result goes to the caller unchanged.
    if (r == 0) std::fprintf(stderr, "quillomar: HD textures: %s\n", error);
    return r;
}

}  // extern "C"
