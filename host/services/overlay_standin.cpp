// STAND-IN for the overlay runtime (not built): no overlay cache to prepare,
// no background compiler and no captures to write.
#include "host/services/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN bool overlay_startup_work(std::string*) { return true; }
PSX_STANDIN void autocompile_shutdown() {}
PSX_STANDIN void overlay_autocapture_shutdown() {}
PSX_STANDIN void overlay_capture_wait_pending() {}
PSX_STANDIN void overlay_capture_write_json() {}
// Nothing to capture per frame, and no code provider is active.
PSX_STANDIN void overlay_autocapture_tick() {}
PSX_STANDIN const CodeProvider* code_provider_active() { return nullptr; }


// No background compiler runs.
PSX_STANDIN bool autocompile_busy() { return false; }

// The counters the frame diagnostics read: nothing loaded, captured or timed.
#include "host/services/frame_diag_neighbours.h"
namespace {
template <typename T>
void zero(T* p) {
    if (p) *p = 0;
}
}  // namespace
PSX_STANDIN void overlay_autocapture_get_status(int* enabled, uint32_t* triggers, uint64_t* last_delta) {
    zero(enabled), zero(triggers), zero(last_delta);
}
PSX_STANDIN int overlay_capture_count() { return 0; }
// Compilation is never degraded while no background compiler exists.
PSX_STANDIN const char* autocompile_degraded_reason() { return nullptr; }
