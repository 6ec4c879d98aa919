// What the controller, keybind and host-key code uses of neighbouring parts of
// the host shell in other rooms: the start-up's executable folder and port
// INI, netplay, the determinism self-check, the plug-in controller policy and
// the savestate menu. Each neighbour defines its own.
#pragma once

#include <cstdint>
#include <filesystem>

#include "devices/sio/mod_input_records.h"
#include "host/startup/port/port_ini.h"

// Start-up: the folder of the running program (never empty), and the port INI
// loaded from it ("zendrel-port.ini").
std::filesystem::path exe_dir_from_argv(const char* argv0);
extern ZendrelPortConfig zendrel_port;

// Netplay: never active in this system.
int psx_netplay_active();

// Determinism self-check: a resolved pad sample of a port.
void psx_selfcheck_note_pad(int port, std::uint16_t buttons, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx,
                            std::uint8_t ry, int type);

// Savestate menu: it needs the next present.
extern "C" int psx_savestate_menu_needs_present(void);

// Plug-in controller presentation policy, per port. The callback receives the
// query and answers the pad mode, 1 analog or 2 digital.

struct PsxModControllerPolicy {
    PSXModControllerPolicyFn callback;  // null: no policy for the port
    std::int32_t initial_mode;          // 1 or 2
    std::int32_t config_capable;
};
extern PsxModControllerPolicy g_mod_controller_policy[2];
