// Guest physical memory: the RAM buffer the fast paths read directly.
#pragma once

#include "runtime/cpu_state.h"

// 8 MB of RAM storage (2 MB or 8 MB addressable), plus a guard word so that a
// 4-byte read at the last masked byte stays inside the host buffer.
constexpr u32 PSX_RAM_STORAGE = 0x800000u;

extern "C" {
extern u8 g_psx_ram[PSX_RAM_STORAGE + 4];
extern u32 g_psx_ram_mask;  // addressable RAM - 1 (mirrors beyond it)
extern u32 g_psx_ram_size;
}
