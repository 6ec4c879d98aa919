// Code status of guest RAM and the mixed dispatch of modified RAM, as the
// dispatcher uses them.
#pragma once

#include "runtime/cpu_state.h"

extern "C" {

int dirty_ram_dispatch(CPUState* ctx, u32 target, u32 stop);
int dirty_ram_is_dirty(u32 addr);
int dirty_ram_text_native_ok(u32 addr);
int dirty_ram_text_native_ok_ranges_from(const u32* ranges, u32 count);
int dirty_ram_text_native_ok_ranges(const u32* ranges, u32 count);
int psx_kernel_bless_dispatchable(u32 addr);

}  // extern "C"
