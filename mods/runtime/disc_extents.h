// The mod runtime's disc entries: appended data extents, per-sector patches and
// appended CD-audio tracks. The disc image interface reaches them through the
// mods port (trace/mods_port.h), which the mod runtime fills with these.
#pragma once

#include <cstdint>

#include "mods/runtime/mod_runtime.h"  // mod_runtime_patch_disc_sector

extern "C" {
int mod_runtime_read_disc_extent(uint32_t lba, int raw, uint8_t* buffer, uint32_t length);
uint32_t mod_runtime_disc_sector_count(uint32_t count);
uint32_t mod_runtime_disc_extent_start(void);
int mod_runtime_cdda_track_count(void);
uint32_t mod_runtime_cdda_track_start(int track);
int mod_runtime_read_cdda_sector(uint32_t lba, uint8_t* buffer, uint32_t length, uint32_t* redirect_lba);
}

// Puts the entries above into the mods port, keeping any entry already filled:
// the mod runtime's start-up filling and the programs that bring only the disc
// layer and these entries.
void mods_port_fill_disc_entries();
