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

// Mod runtime: plug-in activation, per-session resets of the mod pad (its
// header) and of the internal resolution request, disc patches; the scene
// predicates and the projection correction of the plug-in interface, which
// the widescreen layout defines.
#include "devices/sio/mod_pad.h"
#include "gpu/widescreen.h"
extern int g_mod_native_vblank_rate;
