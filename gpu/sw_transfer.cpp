// Fill, VRAM-to-VRAM copy, single pixels and rectangle transfers of the
// software rasteriser. All wrap at 1024 x 512 and keep the hi-res surface in
// step by writing each VRAM pixel as an s x s block.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gpu/sw_internal.h"

using namespace swr;

namespace {
// Fills, copies and transfers 16-bit pixels straight in g_vram. The writers change VRAM, report
// the touched rows for dirty tracking and carry the change over to g_hr when that surface exists,
// while reads and outgoing transfers use VRAM alone. Rectangles that cross no edge can take block
// paths, and the per-pixel loops handle wrapping. Of these functions only sw_copy_rect applies the
// mask-check and mask-set bits; the others store the given value as it is.
inline uint16_t* vram_row(int y) { return g_vram + (y & 0x1FF) * 1024; }

// The modulo wraps only upwards, so callers pass x and y already reduced to VRAM range; a negative
// coordinate would index outside the surface.
inline void hr_block(int x, int y, uint16_t value) {
    const int s = g_scale;
    for (int i = 0; i < s; ++i) {
        uint16_t* row = g_hr + static_cast<size_t>((y * s + i) % g_hr_h) * g_hr_w;
        for (int j = 0; j < s; ++j) row[(x * s + j) % g_hr_w] = value;
    }
}
}  // namespace

void sw_fill_rect(int x, int y, int w, int h, uint16_t colour) {
    const int x0 = x & 0x3FF, y0 = y & 0x1FF;
    // A rectangle that wraps neither edge is one block of rows; AVX2 fills it
    // in one call.
    const bool block_rows = g_span_avx2 && w >= 16 && h > 0 && x0 + w <= 1024 && y0 + h <= 512;
    if (block_rows) {
        fill_rows_avx2(g_vram + y0 * 1024 + x0, 1024, h, static_cast<size_t>(w), colour);
    } else if (w > 0 && h > 0) {
        for (int i = 0; i < h; ++i) {
            uint16_t* row = vram_row(y + i);
            if (x0 + w <= 1024) {
                fill_run(row + x0, static_cast<size_t>(w), colour);
            } else {
                // With x = 1020 and w = 8 this writes columns 1020 to 1023, then 0 to 3.
                for (int j = 0; j < w; ++j) row[(x + j) & 0x3FF] = colour;
            }
        }
    }
    gpu_vram_dirty_mark_rect(x0, y0, w, h);
    if (g_hr && w > 0 && h > 0) {
        const int s = g_scale;
        const int hx = x0 * s;
        // block_rows proves the fit in VRAM only; the hi-res surface has its own width and height,
        // so its extent is tested separately before the single block fill.
        if (block_rows && hx + w * s <= g_hr_w && (y0 + h) * s <= g_hr_h) {
            fill_rows_avx2(g_hr + static_cast<size_t>(y0 * s) * g_hr_w + hx, static_cast<size_t>(g_hr_w), h * s,
                           static_cast<size_t>(w) * s, colour);
            return;
        }
        // Rows are counted in hi-res units: at scale 2, a fill of 3 VRAM rows from row 511 covers
        // hi-res rows 1022 and 1023, then wraps to 0 to 3 when g_hr_h is 1024.
        for (int i = 0; i < h * s; ++i) {
            uint16_t* row = g_hr + static_cast<size_t>((y0 * s + i) % g_hr_h) * g_hr_w;
            if (hx + w * s <= g_hr_w) {
                fill_run(row + hx, static_cast<size_t>(w) * s, colour);
            } else {
                for (int j = 0; j < w * s; ++j) row[(hx + j) % g_hr_w] = colour;
            }
        }
    }
}

void sw_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // line holds 1024 pixels and block is sized from w, so the width must be cut before either is
    // used.
    if (w > 1024) w = 1024;
    const int s = g_scale;
    uint16_t* block = nullptr;
    // Scratch space for one VRAM row at hi-res: s rows of s * w pixels. It stays null without a
    // hi-res surface or when the allocation fails; the hi-res steps are then skipped and VRAM is
    // still copied.
    if (g_hr) block = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * static_cast<size_t>(s) * s * w));
    uint16_t line[1024];
    for (int r = 0; r < h; ++r) {
        const uint16_t* src = vram_row(src_y + r);
        uint16_t* dst = vram_row(dst_y + r);
        // The whole source row is read before any pixel is written, so a copy overlapping itself
        // sideways does not read its own output. The snapshot covers one row, not the rectangle.
        for (int k = 0; k < w; ++k) line[k] = src[(src_x + k) & 0x3FF];
        if (block) {
            for (int i = 0; i < s; ++i) {
                const uint16_t* hr_row = g_hr + static_cast<size_t>((((src_y + r) & 0x1FF) * s + i) % g_hr_h) * g_hr_w;
                // Hi-res pixels are copied from the hi-res source, not repeated from VRAM, so
                // finer detail drawn there survives the copy.
                for (int j = 0; j < s * w; ++j) block[i * s * w + j] = hr_row[((src_x & 0x3FF) * s + j) % g_hr_w];
            }
        }
        for (int k = 0; k < w; ++k) {
            const int dx = (dst_x + k) & 0x3FF;
            // The VRAM destination's bit 15 decides for both surfaces: a protected pixel keeps its
            // hi-res block too.
            if (g_mask_check_bit && (dst[dx] & 0x8000)) continue;
            dst[dx] = g_mask_set_bit ? static_cast<uint16_t>(line[k] | 0x8000) : line[k];
            if (block) {
                for (int i = 0; i < s; ++i) {
                    uint16_t* hr_row = g_hr + static_cast<size_t>((((dst_y + r) & 0x1FF) * s + i) % g_hr_h) * g_hr_w;
                    for (int j = 0; j < s; ++j) {
                        // Pixel k owns columns k * s to k * s + s - 1 of each block row. With s =
                        // 2, w = 4 and k = 3, those are entries 6 and 7, then 14 and 15.
                        const uint16_t v = block[i * s * w + k * s + j];
                        hr_row[(dx * s + j) % g_hr_w] = g_mask_set_bit ? static_cast<uint16_t>(v | 0x8000) : v;
                    }
                }
            }
        }
        if (g_psx_vram_dirty_tracking) gpu_vram_dirty_mark_row_impl((dst_y + r) & 0x1FF);
    }
    std::free(block);
}

void sw_vram_write(int x, int y, uint16_t value) {
    // Reduced first because the dirty mark and hr_block both need the wrapped position.
    x &= 0x3FF;
    y &= 0x1FF;
    vram_row(y)[x] = value;
    if (g_psx_vram_dirty_tracking) gpu_vram_dirty_mark_row_impl(y);
    if (g_hr) hr_block(x, y, value);
}

uint16_t sw_vram_read(int x, int y) { return vram_row(y)[x & 0x3FF]; }

void sw_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels) {
    if (w <= 0 || h <= 0 || !pixels || !g_vram) return;
    // A full-frame upload replaces all of VRAM, so it needs no wrapping and one mark covers every
    // row.
    if (x == 0 && y == 0 && w == 1024 && h == 512) {
        std::memcpy(g_vram, pixels, 1024 * 512 * sizeof(uint16_t));
        gpu_vram_dirty_mark_all();
        if (g_hr && g_scale >= 2) {
            const int s = g_scale;
            // Each VRAM row is widened once and then copied s times. This relies on g_hr being
            // exactly 1024 * s wide and at least 512 * s high, as no modulo is applied here.
            uint16_t* row_buf = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * g_hr_w));
            for (int vy = 0; vy < 512; ++vy) {
                const uint16_t* src = g_vram + vy * 1024;
                if (row_buf) {
                    for (int vx = 0; vx < 1024; ++vx)
                        for (int j = 0; j < s; ++j) row_buf[vx * s + j] = src[vx];
                    for (int i = 0; i < s; ++i)
                        std::memcpy(g_hr + static_cast<size_t>(vy * s + i) * g_hr_w, row_buf,
                                    sizeof(uint16_t) * g_hr_w);
                } else {
                    // Without the row buffer the same blocks are written pixel by pixel, more
                    // slowly.
                    for (int vx = 0; vx < 1024; ++vx) hr_block(vx, vy, src[vx]);
                }
            }
            std::free(row_buf);
        }
        return;
    }
    // Row copies are possible only when neither edge is crossed and there is no hi-res surface to
    // fill block by block.
    if (!g_hr && (y & 0x1FF) + h <= 512 && (x & 0x3FF) + w <= 1024) {
        for (int i = 0; i < h; ++i)
            std::memcpy(vram_row(y + i) + (x & 0x3FF), pixels + static_cast<size_t>(i) * w, sizeof(uint16_t) * w);
        gpu_vram_dirty_mark_rect(x & 0x3FF, y & 0x1FF, w, h);
        return;
    }
    for (int i = 0; i < h; ++i) {
        uint16_t* row = vram_row(y + i);
        for (int j = 0; j < w; ++j) {
            // The source is packed with w pixels per row and is never wrapped; only the
            // destination coordinates are.
            const uint16_t v = pixels[static_cast<size_t>(i) * w + j];
            row[(x + j) & 0x3FF] = v;
            if (g_hr && g_scale >= 1) hr_block((x + j) & 0x3FF, (y + i) & 0x1FF, v);
        }
        if (g_psx_vram_dirty_tracking) gpu_vram_dirty_mark_row_impl((y + i) & 0x1FF);
    }
}

void sw_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels) {
    if (w <= 0 || h <= 0 || !pixels || !g_vram) return;
    if (x == 0 && y == 0 && w == 1024 && h == 512) {
        std::memcpy(pixels, g_vram, 1024 * 512 * sizeof(uint16_t));
        return;
    }
    // Crossing either edge selects the per-pixel loop, whose column mask continues a row at column
    // 0; vram_row wraps the rows in both branches.
    const bool wraps = (y & 0x1FF) + h > 512 || (x & 0x3FF) + w > 1024;
    for (int i = 0; i < h; ++i) {
        const uint16_t* row = vram_row(y + i);
        if (!wraps) {
            std::memcpy(pixels + static_cast<size_t>(i) * w, row + (x & 0x3FF), sizeof(uint16_t) * w);
        } else {
            for (int j = 0; j < w; ++j) pixels[static_cast<size_t>(i) * w + j] = row[(x + j) & 0x3FF];
        }
    }
}
