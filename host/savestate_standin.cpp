// STAND-IN for the savestates and the determinism self-check (not built yet):
// savestates stay unconfigured, no load is ever staged and the self-check
// never arms.
#include "devices/cdrom_runtime_services.h"
#include "host/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void savestate_configure(const std::string&, uint32_t, uint32_t, const char*, uint32_t) {}
PSX_STANDIN int savestate_request_load(int) { return 0; }
PSX_STANDIN void savestate_set_title_blocked(int) {}
PSX_STANDIN void psx_selfcheck_init(CPUState*, uint32_t, uint32_t) {}
extern "C" PSX_STANDIN void savestate_set_disc_scope(int) {}
