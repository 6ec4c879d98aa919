// The host shell's services the guest core calls, for tests that link the
// core without the host shell: the host frame counter stays 0 and no netplay
// session runs. Weak, so a test that steers the frame counter itself (its own
// definition) takes their place.
#include "runtime/services/neighbour_services.h"

extern "C" __attribute__((weak)) u32 psx_host_frame_number(void) { return 0; }
__attribute__((weak)) int psx_netplay_active() { return 0; }
