// STAND-IN for the overlay runtime (not built): no overlay cache to prepare,
// no background compiler and no captures to write.
#include "host/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN bool overlay_startup_work(std::string*) { return true; }
PSX_STANDIN void autocompile_shutdown() {}
PSX_STANDIN void overlay_autocapture_shutdown() {}
PSX_STANDIN void overlay_capture_wait_pending() {}
PSX_STANDIN void overlay_capture_write_json() {}
