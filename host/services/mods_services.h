// What the host shell's start-up and netplay glue use of the mod packages and
// the mod runtime. The mod subsystems define these; until they exist the
// least stand-ins in mods_standin.cpp answer for a run without mods.
#pragma once

#include <filesystem>

#include <cstdint>
#include <string>
#include <vector>

#include "mods/plugin_audit.h"
#include "mods/plugin_registry.h"
#include "mods/runtime/mod_runtime.h"

// Plug-in interface: the mods' netplay profile.
int psx_mod_netplay_rollback_supported();
// The mods' netplay profile (null when no mod has one); the start-up reads
// whether it asks for netplay content negotiation.
struct PsxModNetplayProfile {
    int content_negotiation;
};
const PsxModNetplayProfile* psx_mod_netplay_profile();

namespace QuillomarV4 {

bool mod_runtime_commit_netplay_view(const std::string& disc_path, std::string* error);
bool mod_runtime_netplay_view_active();
void mod_runtime_set_netplay_content_negotiation(bool on);

}  // namespace QuillomarV4

// Mod runtime: plug-in activation, per-session resets, disc patches.
void mod_runtime_activate_plugins();
void mod_controller_source_reset();
void mod_pad_transform_reset();
void psx_mod_internal_resolution_reset();
int psx_mod_internal_resolution_request();
int psx_mod_netplay_renderer_allowed(int renderer);
// Scene predicates of the plug-in interface (none: null).
typedef int (*PsxModScenePredicate)(void);
void psx_mod_set_world_scene_predicate(PsxModScenePredicate predicate);
void psx_mod_set_retained_scene_predicate(PsxModScenePredicate predicate);
void psx_mod_set_native_wide_projection_correction(int on);
extern "C" void psx_mod_set_adaptive_backdrop_preload(int on);
extern int g_mod_native_vblank_rate;
