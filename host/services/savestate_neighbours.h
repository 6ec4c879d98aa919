// What savestates, state digests and the self-check call in neighbouring
// subsystems (mod runtime, frontend notices, overlay runtime, texture packs),
// which define them.
#pragma once

#include <cstddef>
#include <cstdint>

// Mod runtime.
int psx_mod_function_entry_active();
extern "C" int psx_mod_netplay_savestates_supported(void);
extern "C" int psx_mod_netplay_has_state_digest(void);
extern "C" uint64_t psx_mod_netplay_state_digest(void);

// Frontend notices (operation 0 save, 1 load).
void psx_frontend_on_savestate_notify(int operation, int slot, int success);
void psx_frontend_on_savestate_refused(int operation, int slot, const char* text);
void psx_frontend_on_savestate_loaded();
void psx_frontend_on_rb_snap_loaded();

// Overlay runtime.
void overlay_loader_set_load_freeze(int frozen);
void overlay_loader_clear_lazy_miss();
int overlay_loader_registered_count();
int overlay_loader_load_frozen();

// Texture packs: the residency block of a slot.
int gpu_hd_textures_residency_save(uint8_t** out_block, size_t* out_size);
int gpu_hd_textures_residency_load(const uint8_t* block, size_t size);
