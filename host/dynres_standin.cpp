// STAND-IN for dynamic resolution (not built): nothing to set up, the
// internal scale stays as resolved at start-up.
#include "host/host_services.h"

__attribute__((weak)) void dynres_setup() {}

// The frame diagnostics (not built): the FPS readout has nothing to toggle.
__attribute__((weak)) void fps_telemetry_toggle() {}
