// What the host shell's start-up and netplay glue use of the mod packages and
// the mod runtime, which the mod subsystems define.
#pragma once

#include <filesystem>

#include <cstdint>
#include <string>
#include <vector>

#include "mods/plugin_audit.h"
#include "mods/plugin_registry.h"
#include "mods/runtime/mod_runtime.h"

// Plug-in interface: the game's netplay profile and the netplay commits
// (declared with the mod runtime).
#include "mods/psx_mod.h"

// Mod runtime: plug-in activation, per-session resets, disc patches.
void mod_runtime_activate_plugins();
void mod_controller_source_reset();
void mod_pad_transform_reset();
void psx_mod_internal_resolution_reset();
int psx_mod_internal_resolution_request();
// Scene predicates of the plug-in interface (none: null).
typedef int (*PsxModScenePredicate)(void);
void psx_mod_set_world_scene_predicate(PsxModScenePredicate predicate);
void psx_mod_set_retained_scene_predicate(PsxModScenePredicate predicate);
void psx_mod_set_native_wide_projection_correction(int on);
extern "C" void psx_mod_set_adaptive_backdrop_preload(int on);
extern int g_mod_native_vblank_rate;
