// Glue between the start-up, the host frame and the netplay entry points:
// the start-failure report, the local-viewport aspect applied after every mod
// commit, the admission barrier and the netplay exit road.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/services/host_services.h"
#include "host/netplay/netplay.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"

// Turns a few shared globals into display and exit behaviour. The viewport settings drive
// apply_netplay_local_viewport_aspect, which rewrites the video aspect globals only when netplay
// is enabled, the viewport mode is 1 and an aspect is chosen. netplay_soft_exit ends the process:
// it settles the reason, applies the present cadence again if vsync was forced off, and shuts
// netplay down before the runtime.
int g_netplay_local_viewport = 0;
int g_netplay_local_viewport_aspect = 0;
const char* g_netplay_exit_reason_text = nullptr;
int g_netplay_vsync_forced_off = 0;

void netplay_start_failure(uint32_t code, const PsxNetplayConfig& config) {
    char text[192];
    char system_text[192];
    system_text[0] = '\0';
    netplay_start_failure_text((int)code, 0, config.bind_addr, config.peer_addr, 0, 0, system_text, text,
                               sizeof text);
    const bool sys = system_text[0] != '\0';
    std::fprintf(stderr, "quillomar: netplay start failed (%d) \u2014 %s%s%s%s (slot=%d bind=%s peer=%s)\n", (int)code,
                 text, sys ? " [system: " : "", sys ? system_text : "", sys ? "]" : "", config.slot,
                 config.bind_addr, config.peer_addr);
    std::fflush(stderr);
}

namespace {

void set_fixed_aspect(int num, int den) {
    g_video_aspect_num = num;
    g_video_aspect_den = den;
    g_ws_adaptive_view = 0;
    std::printf("quillomar: mod selected fixed display aspect %u:%u\n", (unsigned)num, (unsigned)den);
}

}  // namespace

void apply_netplay_local_viewport_aspect(bool netplay_enabled) {
    if (!netplay_enabled || g_netplay_local_viewport != 1 || g_netplay_local_viewport_aspect == 0) {
        gpu_ws_set_netplay_local_viewport(0, 0);
        return;
    }
    gpu_ws_set_netplay_local_viewport(1, psx_netplay_local_port());
    switch (g_netplay_local_viewport_aspect) {
    case 1: set_fixed_aspect(16, 9); break;
    case 2: set_fixed_aspect(21, 9); break;
    case 4:
        // Cross-multiplied, so that an unreduced ratio counts too: 42:18 gives 378 on both sides
        // and becomes 21:9. Any other current aspect becomes 16:9.
        if (g_video_aspect_num * 9 == g_video_aspect_den * 21) set_fixed_aspect(21, 9);
        else set_fixed_aspect(16, 9);
        break;
    case 3:
        set_fixed_aspect(16, 9);
        // Must follow set_fixed_aspect, which clears this flag; 16:9 is then just the starting
        // aspect.
        g_ws_adaptive_view = 1;
        g_ws_adaptive_max_num = 21;
        g_ws_adaptive_max_den = 9;
        std::printf("quillomar: mod selected adaptive display aspect (initial %d:%d, range 4:3 through %u:%u)\n", 16,
                    9, 21u, 9u);
        break;
    default: break;
    }
}

void netplay_barrier_admit(int /*player*/) {
    if (!psx_netplay_active()) return;
}

void netplay_soft_exit(const char* reason) {
    // A disconnect while a boot mismatch is on record is reported as the mismatch. The record is
    // read here, ahead of psx_netplay_shutdown.
    if (reason && std::string_view(reason) == "netplay_peer_disconnect" &&
        psx_netplay_rb_boot_dig0_mismatch_since_ms() != 0)
        reason = "netplay_boot_mismatch";
    // Points to a string literal or is null, so it stays valid through the shutdown below and
    // needs no freeing.
    g_netplay_exit_reason_text = netplay_exit_reason_text(reason);
    crash_trace_set_exit_origin(reason);
    if (g_netplay_vsync_forced_off) {
        g_netplay_vsync_forced_off = 0;
        apply_present_cadence();
    }
    psx_netplay_shutdown();
    if (g_netplay_exit_reason_text) std::fprintf(stderr, "quillomar: %s\n", g_netplay_exit_reason_text);
    shutdown_runtime();
    std::exit(0);
}
