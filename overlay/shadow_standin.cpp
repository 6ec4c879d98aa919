// STAND-IN for the shadow comparison and the function-call fingerprint log
// (not built): no comparison is made, so a target selected for one is
// interpreted, and the log is never on.
#include "overlay/overlay_loader.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int overlay_shadow_compare(CPUState*, u32, int) { return 0; }
PSX_STANDIN int overlay_fp_log_enabled(void) { return 0; }
PSX_STANDIN void overlay_fp_log_append(u32, int, const u32*, const CPUState*) {}
