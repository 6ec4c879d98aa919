// The switch and count of the blocks charged once (translated_block.h).
#include "runtime/cpu/translated_block.h"

extern "C" {
int g_psx_kit_block_charge = 1;
u64 g_psx_kit_block_charged_passes = 0;
}
