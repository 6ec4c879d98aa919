// Stand-in for the mod runtime until it exists: no plug-in appends extents or audio
// tracks. (The sector patches are the mod runtime's own.) Weak, so that the mod runtime
// replaces it without a clash.
#include "devices/disc/mod_runtime_services.h"

extern "C" {
__attribute__((weak)) int mod_runtime_read_disc_extent(uint32_t, int, uint8_t*, uint32_t) { return 0; }
__attribute__((weak)) uint32_t mod_runtime_disc_sector_count(uint32_t count) { return count; }
__attribute__((weak)) uint32_t mod_runtime_disc_extent_start(void) { return 0; }
__attribute__((weak)) int mod_runtime_cdda_track_count(void) { return 0; }
__attribute__((weak)) uint32_t mod_runtime_cdda_track_start(int) { return 0; }
__attribute__((weak)) int mod_runtime_read_cdda_sector(uint32_t, uint8_t*, uint32_t, uint32_t*) { return 0; }
}
