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

PSX_STANDIN int psx_mod_netplay_renderer_allowed(int) { return 1; }
PSX_STANDIN int psx_mod_netplay_requires_texture_banks() { return 0; }

// Savestates and digests: no netplay profile forbids
// savestates or supplies a state digest.
#include "host/services/savestate_neighbours.h"
PSX_STANDIN int psx_mod_netplay_savestates_supported() { return 1; }
PSX_STANDIN int psx_mod_netplay_has_state_digest() { return 0; }
PSX_STANDIN uint32_t psx_mod_netplay_state_digest() { return 0; }

PSX_STANDIN int psx_mod_netplay_is_active() { return 0; }
