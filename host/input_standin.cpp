// STAND-IN for the input configuration, keybinds, gamepad mapping and the host
// key map with volume and rewind entry points, which their own issue builds:
// the least the start-up and the shutdown need. Weak, so the real definitions
// replace them.
#include "host/host_services.h"
#include "host/machine_startup.h"
#include "host/startup.h"

#define PSX_STANDIN __attribute__((weak))

// Start values of the host shell's statics that the input configuration
// defines: the port INI (empty until the start-up loads it) and no mod
// override of the ports' controller modes.
PSX_STANDIN ZendrelPortConfig zendrel_port;
PSX_STANDIN int g_mod_controller_mode_override[2] = {-1, -1};

// No gamepad is ever opened here, so there is none to close.
PSX_STANDIN void close_controller() {}
// The built-in keys apply; no file is read.
PSX_STANDIN void host_keymap_load(const char*) {}
// The players' devices are not bound to host input yet.
PSX_STANDIN void startup_set_player(int, const PlayerDeviceChoice&, int, int) {}
// No input device is enabled besides the players' own.
PSX_STANDIN int dev_any_input_enabled() { return 0; }

// Rewind does nothing in this system; the title block flag is kept.
namespace {
int s_rewind_title_blocked = 0;
}
PSX_STANDIN void psx_rewind_shutdown() {}
PSX_STANDIN void psx_rewind_set_enabled(int) {}
PSX_STANDIN void psx_rewind_set_depth(int) {}
PSX_STANDIN void psx_rewind_set_interval(int) {}
PSX_STANDIN void psx_rewind_configure(uint32_t, uint32_t) {}
PSX_STANDIN void psx_rewind_set_title_blocked(int on) { s_rewind_title_blocked = on; }
PSX_STANDIN int psx_rewind_title_blocked() { return s_rewind_title_blocked; }
