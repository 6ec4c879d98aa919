// STAND-IN for the frame diagnostics' post-load probe, the frames-per-second
// readout and dynamic resolution (not built yet), as far as the savestate load
// notice calls them: there is no probe to arm, no readout baseline to forget
// and no dynamic resolution to hold.
#include "host/frontend_settings.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void post_load_probe_arm() {}
PSX_STANDIN void dynres_request_post_load_hold(double) {}
PSX_STANDIN void fps_telemetry_reset_baseline() {}
