// Load acceleration and the load-transition ring (see load_acceleration.h).
#include "host/frame/load_acceleration.h"

#include "devices/cdrom/cdrom.h"
#include "host/netplay/netplay.h"
#include "host/savestate/savestate.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/diagnostics/fntrace.h"
#include "host/startup/startup_settings.h"

// Decides once per frame whether a disc load should run accelerated. load_acceleration_frame
// gathers the disc and netplay state, runs load_acceleration_step once and logs each change of
// state in a 512-entry ring. The step keeps two counters between frames: load_run, the consecutive
// loading frames so far, and release_run, the accelerated frames still owed once loading stops.
int32_t g_turbo_loads_enabled = 0;
int32_t g_turbo_load_release_frames = 6;
int32_t g_turbo_load_wall_multiplier = 0;
uint64_t g_turbo_loads_frames = 0;

namespace {

int32_t load_run = 0;
int32_t release_run = 0;
LoadTransitionRecord s_load_transitions[512];
uint64_t s_load_transition_total = 0;
int prev_read = -1, prev_load = -1, prev_turbo = -1;

}  // namespace

bool load_acceleration_step(bool loading, bool blocked) {
    if (!g_turbo_loads_enabled || blocked) {
        load_run = release_run = 0;
        return false;
    }
    if (loading) {
        // Stops counting at 0x100000 so a load that never ends cannot overflow the counter.
        if (load_run >= 0x100000) return true;
        const int32_t before = load_run++;
        // `before` excludes this frame, so frames one to three of a load (0, 1, 2) run normally
        // and the fourth accelerates. A load that starts while release frames remain accelerates
        // at once.
        const bool accelerated = before >= 3 || release_run > 0;
        if (accelerated) release_run = g_turbo_load_release_frames;
        return accelerated;
    }
    load_run = 0;
    if (release_run > 0) {
        --release_run;
        return true;
    }
    return false;
}

bool load_acceleration_frame(uint32_t frame, uint32_t now_ms) {
    bool loading = false;
    if (fntrace_is_game_started()) loading = cdrom_load_in_progress() || cdrom_savestate_cd_wait_active();
    // Off while netplay runs or the self-check resimulates.
    bool a = load_acceleration_step(loading, psx_netplay_active() || psx_selfcheck_resim_active());
    // Applied after the step, so boot turbo accelerates even when load acceleration is disabled or
    // blocked, and leaves both counters alone.
    if (psx_bios_hle_boot_turbo_active()) a = true;
    const int read = cdrom_data_read_active() ? 1 : 0;
    // The previous values start at -1, so the first call always writes a record.
    if (read != prev_read || (int)loading != prev_load || (int)a != prev_turbo) {
        LoadTransitionRecord& r = s_load_transitions[s_load_transition_total % 512];
        r = {};
        r.frame = frame;
        r.ms = now_ms;
        r.load_run = (uint16_t)(load_run > 65535 ? 65535 : load_run);
        r.read_active = (uint8_t)read;
        r.loading = loading ? 1 : 0;
        r.accelerated = a ? 1 : 0;
        ++s_load_transition_total;
        prev_read = read;
        prev_load = loading;
        prev_turbo = a;
    }
    return a;
}

void load_acceleration_reset() {
    load_run = release_run = 0;
}

uint64_t load_transition_total() { return s_load_transition_total; }

bool load_transition_get(uint64_t index, LoadTransitionRecord* out) {
    // The second test keeps the subtraction from wrapping; the third rejects overwritten entries.
    // With 600 records logged, indices 88 to 599 can be read.
    if (!out || index >= s_load_transition_total || s_load_transition_total - index > 512) return false;
    *out = s_load_transitions[index % 512];
    return true;
}
