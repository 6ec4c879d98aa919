// STAND-IN for the mod runtime (not built): the commit has nothing to apply
// and no mod owns any state.
#include "gpu/neighbour_services.h"
#include "host/services/mods_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int psx_mod_netplay_rollback_supported() { return 1; }
PSX_STANDIN const PsxModNetplayProfile* psx_mod_netplay_profile() { return nullptr; }

namespace QuillomarV4 {

PSX_STANDIN bool mod_runtime_commit_netplay_view(const std::string&, std::string*) { return true; }
PSX_STANDIN bool mod_runtime_netplay_view_active() { return false; }
PSX_STANDIN void mod_runtime_set_netplay_content_negotiation(bool) {}

}  // namespace QuillomarV4

PSX_STANDIN void mod_runtime_activate_plugins() {}
PSX_STANDIN void psx_mod_internal_resolution_reset() {}
PSX_STANDIN int psx_mod_internal_resolution_request() { return 0; }
PSX_STANDIN void mod_runtime_on_vblank() {}
PSX_STANDIN int psx_mod_netplay_renderer_allowed(int) { return 1; }
PSX_STANDIN void psx_mod_set_adaptive_backdrop_preload(int) {}
PSX_STANDIN int psx_mod_netplay_requires_texture_banks() { return 0; }

// Savestates and digests: no mod hook runs, no netplay profile forbids
// savestates or supplies a state digest.
#include "host/services/savestate_neighbours.h"
PSX_STANDIN int psx_mod_function_entry_active() { return 0; }
PSX_STANDIN int psx_mod_netplay_savestates_supported() { return 1; }
PSX_STANDIN int psx_mod_netplay_has_state_digest() { return 0; }
PSX_STANDIN uint32_t psx_mod_netplay_state_digest() { return 0; }

// No mod defines texture banks, so none batches across semi modes.
#include "renderer/draw/neighbours.h"
PSX_STANDIN const uint16_t* mod_texture_bank_pixels(int, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    return nullptr;
}
PSX_STANDIN int mod_texture_bank_batchable(int, int, int) { return 0; }
PSX_STANDIN int psx_mod_netplay_is_active() { return 0; }
