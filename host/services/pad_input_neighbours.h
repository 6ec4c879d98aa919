// What the pad sampling, the pad capture and the local mouse policy use of
// neighbouring parts of the host shell built elsewhere: the start-up's
// settings, netplay and its start-press diagnostics, the determinism
// self-check, the frontend settings that plug-ins change, the host frame's
// claimed buttons and the savestate menu flag, and the guest core's render
// pass flag. Each neighbour defines its own.
#pragma once

#include <cstdint>

#include "devices/sio/mod_pad.h"
#include "host/services/input_neighbours.h"
#include "host/netplay/netplay.h"

// Start-up: pads sampled without netplay (clamped to 1..2 at use), the
// headless run, and whether rewind is enabled.
extern std::int32_t g_offline_pad_count;
extern bool g_headless;
extern bool g_rewind_enabled;

// Netplay and its start-press diagnostics (inert in this system; host/netplay/netplay.h
// declares the rest). The two session queries the devices also call have C
// linkage.
extern "C" {
int psx_netplay_is_resimulating(void);
unsigned psx_netplay_sim_tick(void);
}
int psx_netplay_rb_tip_holding();
// Hands a resolved pad sample to serial port 0 or 1.
void psx_pad_apply_to_sio(int port, const PsxNetPad* pad);

// Determinism self-check phase queries and its forced pad word.
bool psx_selfcheck_input_locked();
bool psx_selfcheck_resim_active();
int psx_selfcheck_mash_override(std::uint16_t* word);
// True while the self-check replays recorded input (the host does not sample).
bool psx_selfcheck_replay_input();
// The self-check's end-of-frame step; `start_blocked` while a requested
// multitap is not on yet.
void psx_selfcheck_finish_frame(int start_blocked);

// Frontend settings that plug-ins change: per port a forced pad mode (-1 for
// none), and the host actions whose single-button pad hotkey works without Back.
extern std::int32_t g_mod_controller_mode_override[2];
extern std::uint32_t g_direct_shortcut_allowed;

// Host frame: SDL gamepad buttons of player 1 that host shortcuts claim now;
// whether the savestate menu is open.
extern std::uint32_t g_p1_claimed_buttons;
extern bool savestate_menu_open;

// Guest core: a render pass re-runs guest code (g_psx_render_pass_active).
#include "runtime/cpu/cycles.h"
