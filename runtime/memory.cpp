// Guest physical memory storage.
#include "runtime/memory.h"

extern "C" {
alignas(64) u8 g_psx_ram[PSX_RAM_STORAGE + 4];
u32 g_psx_ram_mask = 0x1FFFFFu;
u32 g_psx_ram_size = 0x200000u;
}
