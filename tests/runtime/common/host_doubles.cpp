// The host shell's services the guest core calls, for tests that link the
// core without the host shell: the host frame counter stays 0 and no netplay
// session runs. Weak, so a test that steers the frame counter itself (its own
// definition) takes their place.
#include "runtime/services/neighbour_services.h"

extern "C" __attribute__((weak)) u32 psx_host_frame_number(void) { return 0; }
__attribute__((weak)) int psx_netplay_active() { return 0; }

// Savestates and the self-check: nothing is ever pending, the check is off
// and no state has restored CPU timing or armed a boot capture.
extern "C" {
__attribute__((weak)) void savestate_poll(CPUState*, u32) {}
__attribute__((weak)) int psx_selfcheck_poll(CPUState*, u32) { return 0; }
__attribute__((weak)) int psx_selfcheck_enabled(void) { return 0; }
__attribute__((weak)) int g_boot_state_cpu_timing_restored = 0;
__attribute__((weak)) void boot_state_trigger_capture(CPUState*) {}
}
