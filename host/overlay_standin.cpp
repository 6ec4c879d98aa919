// STAND-IN for the overlay runtime (not built): no overlay cache to prepare,
// no background compiler and no captures to write.
#include "host/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN bool overlay_startup_work(std::string*) { return true; }
PSX_STANDIN void autocompile_shutdown() {}
PSX_STANDIN void overlay_autocapture_shutdown() {}
PSX_STANDIN void overlay_capture_wait_pending() {}
PSX_STANDIN void overlay_capture_write_json() {}
// Nothing to capture per frame, and no code provider is active.
PSX_STANDIN void overlay_autocapture_tick() {}
PSX_STANDIN const CodeProvider* code_provider_active() { return nullptr; }

// No overlay module is loaded, so freezing the loader and clearing its miss
// cache change nothing; the freeze is still reported back.
#include "host/savestate_neighbours.h"
namespace {
int s_overlay_load_frozen = 0;
}
PSX_STANDIN void overlay_loader_set_load_freeze(int frozen) { s_overlay_load_frozen = frozen ? 1 : 0; }
PSX_STANDIN void overlay_loader_clear_lazy_miss() {}
PSX_STANDIN int overlay_loader_registered_count() { return 0; }
PSX_STANDIN int overlay_loader_load_frozen() { return s_overlay_load_frozen; }
