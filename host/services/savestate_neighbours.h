// What savestates, state digests and the self-check call in neighbouring
// subsystems (mod runtime, frontend notices, overlay runtime, texture packs),
// which define them.
#pragma once

#include <cstddef>
#include <cstdint>

// Mod runtime, overlay runtime and texture packs (the residency block of a
// slot) declare their own calls.
#include "content/gpu_hd_textures.h"
#include "mods/psx_mod.h"
#include "overlay/overlay_loader.h"

// Frontend notices (operation 0 save, 1 load).
void psx_frontend_on_savestate_notify(int operation, int slot, int success);
void psx_frontend_on_savestate_refused(int operation, int slot, const char* text);
void psx_frontend_on_savestate_loaded();
void psx_frontend_on_rb_snap_loaded();
