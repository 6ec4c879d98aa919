// Weak stand-ins for services of the mod runtime that later work defines: the
// netplay profile switches. Until then no netplay profile is active.
#include <cstdint>

#define PSX_STANDIN __attribute__((weak))

extern "C" {
PSX_STANDIN void psx_mod_netplay_set_active(int) {}
PSX_STANDIN void psx_mod_netplay_set_options_identity(const char*) {}
}
