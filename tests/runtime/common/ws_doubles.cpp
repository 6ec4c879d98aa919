// Doubles for the widescreen hooks the overlay loader and the mod runtime name
// (GPU core): no margin applies, so every substitute is the value itself and
// every branch keeps the guest's decision. Weak, so a test's own double or the
// real GPU library takes its place. The machine core reaches the same hooks
// through the widescreen port (trace/widescreen_port.h), whose empty entries
// give these answers.
#include "runtime/cpu/cpu_state.h"

#define DOUBLE __attribute__((weak))

extern "C" {
DOUBLE int psx_ws_x_margin(void) { return 0; }
DOUBLE int psx_ws_backdrop_value(u32 value, int, s32) { return (int)value; }
DOUBLE s32 psx_ws_depth_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_screen_x_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_player_x_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_plane_nx(s32 v) { return v; }
DOUBLE s32 psx_ws_xclip_bound(s32 v) { return v; }
DOUBLE s32 psx_ws_backdrop_x(s32 v) { return v; }
DOUBLE int psx_ws_nclip_branch(u32, u32, u32, int taken) { return taken; }
}  // extern "C"
