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
PSX_STANDIN void overlay_loader_get_counters(uint32_t* loads, uint32_t* invalidations, uint32_t* no_manifest,
                                             uint64_t* native_dispatches, uint64_t* interp_dispatches,
                                             uint64_t* stale_blocked, uint32_t* last_write_pc,
                                             uint32_t* last_write_addr, uint32_t* last_write_size,
                                             uint32_t* loads_again, uint32_t* revalidations) {
    zero(loads), zero(invalidations), zero(no_manifest), zero(native_dispatches), zero(interp_dispatches);
    zero(stale_blocked), zero(last_write_pc), zero(last_write_addr), zero(last_write_size), zero(loads_again);
    zero(revalidations);
}
PSX_STANDIN void overlay_loader_get_shadow_summary(uint64_t* comparisons, uint64_t* divergences, uint32_t* entry) {
    zero(comparisons), zero(divergences), zero(entry);
}
PSX_STANDIN void overlay_autocapture_get_status(int* enabled, uint32_t* triggers, uint64_t* last_delta) {
    zero(enabled), zero(triggers), zero(last_delta);
}
PSX_STANDIN int overlay_capture_count() { return 0; }
PSX_STANDIN void overlay_loader_get_load_timing(uint64_t* total_us, uint64_t* max_us, uint64_t* last_us) {
    zero(total_us), zero(max_us), zero(last_us);
}

// What the crash report reads of the loader status (its diagnostics are not
// built yet): never active, nothing checked, and compilation never degraded.
PSX_STANDIN void overlay_loader_get_status(int* active, int* registered, int* regions_checked, char* cache_dir,
                                           int cache_dir_size, char* game_id, int game_id_size, uint32_t* checked_crcs,
                                           int max_crcs, int* crc_count, uint32_t* last_crc, int* file_found) {
    zero(active), zero(registered), zero(regions_checked), zero(crc_count), zero(last_crc), zero(file_found);
    if (cache_dir && cache_dir_size > 0) cache_dir[0] = '\0';
    if (game_id && game_id_size > 0) game_id[0] = '\0';
    for (int i = 0; checked_crcs && i < max_crcs; ++i) checked_crcs[i] = 0;
}
PSX_STANDIN const char* autocompile_degraded_reason() { return nullptr; }
