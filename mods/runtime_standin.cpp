// Weak stand-ins for services of the mod runtime that later work defines: the
// plug-in hook tables, the plug-in counters and the netplay profile switches.
// Until then no hook table exists, counters are not kept and no netplay
// profile is active.
#include <cstdint>

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void clear_function_entry_hooks() {}

extern "C" {
PSX_STANDIN void psx_mod_counter_add(const char*, uint32_t) {}
PSX_STANDIN void psx_mod_netplay_set_active(int) {}
PSX_STANDIN void psx_mod_netplay_set_options_identity(const char*) {}
}
