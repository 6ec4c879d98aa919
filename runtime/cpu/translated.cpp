// Program-wide words of the translated-code contract.
#include "runtime/cpu/translated_kit.h"

extern "C" {
u32 g_debug_last_store_pc = 0;
u32 g_psx_last_fn_entry = 0;
int g_psx_cps_mode = 0;
}
