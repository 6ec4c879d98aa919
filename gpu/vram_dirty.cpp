/*
 * Keeps a 512-bit mask of the VRAM rows written since the last clear. Turning tracking on starts
 * with every row dirty; a clear makes the mask exact, and later marks add to it. While tracking is
 * off, marks do nothing and the any and count queries report everything dirty.
 */
#include "gpu/vram_dirty.h"

#include "gpu/sw_worker.h"

#include <bit>
#include <cstdlib>
#include <cstring>

uint32_t g_psx_vram_dirty_tracking = 0;

namespace gpu_detail {
uint64_t s_dirty_mask[8] = {};
}
using gpu_detail::s_dirty_mask;

namespace {
// 1 when the mask is authoritative; 0 when every row counts as dirty.
uint8_t s_all = 0;
// -1 until the environment is first read; the answer is then kept for the run.
int s_verify = -1;
}  // namespace

// The mask's readers and its clearing wait for the rasteriser's worker, which
// marks the rows it draws.
int gpu_vram_dirty_set_tracking(int on) {
    gpu_raster_sync();
    std::memset(s_dirty_mask, on ? 0xFF : 0x00, sizeof s_dirty_mask);
    g_psx_vram_dirty_tracking = on != 0;
    s_all = on ? 0 : 1;
    return static_cast<int>(g_psx_vram_dirty_tracking);
}

int gpu_vram_dirty_tracking() { return g_psx_vram_dirty_tracking ? 1 : 0; }

void gpu_vram_dirty_mark_rows(int first, int count) {
    if (!g_psx_vram_dirty_tracking || count <= 0) return;
    if (count >= 512) {
        std::memset(s_dirty_mask, 0xFF, sizeof s_dirty_mask);
        s_all = 0;
        return;
    }
    // Rows wrap at 512: first 510 with count 4 marks rows 510, 511, 0 and 1.
    for (int i = 0; i < count; ++i) gpu_vram_dirty_mark_row_impl((first + i) & 511);
}

void gpu_vram_dirty_mark_rect(int, int y, int w, int h) {
    if (!g_psx_vram_dirty_tracking || w <= 0 || h <= 0) return;
    gpu_vram_dirty_mark_rows(y, h);
}

void gpu_vram_dirty_mark_all() {
    if (!g_psx_vram_dirty_tracking) return;
    std::memset(s_dirty_mask, 0xFF, sizeof s_dirty_mask);
    s_all = 0;
}

void gpu_vram_dirty_clear() {
    gpu_raster_sync();
    if (!g_psx_vram_dirty_tracking) return;
    std::memset(s_dirty_mask, 0, sizeof s_dirty_mask);
    s_all = 1;
}

int gpu_vram_dirty_any() {
    gpu_raster_sync();
    if (!g_psx_vram_dirty_tracking || s_all == 0) return 1;
    for (uint64_t word : s_dirty_mask)
        if (word) return 1;
    return 0;
}

int gpu_vram_dirty_row_count() {
    gpu_raster_sync();
    if (!g_psx_vram_dirty_tracking || s_all == 0) return 512;
    int n = 0;
    for (uint64_t word : s_dirty_mask) n += std::popcount(word);
    return n;
}

// With tracking off the words stay zero although the row count says 512, so a zero bit means an
// unchanged row only while tracking is on.
const uint64_t* gpu_vram_dirty_mask() {
    gpu_raster_sync();
    return s_dirty_mask;
}

int gpu_vram_dirty_verify_enabled() {
    if (s_verify < 0) {
        const char* v = std::getenv("PSX_NET_VRAM_DIRTY_VERIFY");
        // Only the first character counts: unset, empty or "01" all give 0.
        s_verify = (v && v[0] != '\0' && v[0] != '0') ? 1 : 0;
    }
    return s_verify;
}
