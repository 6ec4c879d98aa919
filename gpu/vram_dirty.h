// One bit per VRAM row, set by every writer of VRAM, so that the savestate
// writer can copy only the rows that changed.
#pragma once

#include <cstdint>

extern uint32_t g_psx_vram_dirty_tracking;

int gpu_vram_dirty_set_tracking(int on);
int gpu_vram_dirty_tracking();
void gpu_vram_dirty_mark_rows(int first, int count);
void gpu_vram_dirty_mark_rect(int x, int y, int w, int h);
void gpu_vram_dirty_mark_all();
void gpu_vram_dirty_clear();
int gpu_vram_dirty_any();
int gpu_vram_dirty_row_count();
const uint64_t* gpu_vram_dirty_mask();
int gpu_vram_dirty_verify_enabled();

namespace gpu_detail {
extern uint64_t s_dirty_mask[8];
}

// Sets the bit of one row; the caller checks that tracking is on.
inline void gpu_vram_dirty_mark_row_impl(int row) {
    row &= 511;
    gpu_detail::s_dirty_mask[row >> 6] |= uint64_t{1} << (row & 63);
}
