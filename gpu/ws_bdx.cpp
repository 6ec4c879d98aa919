// Backdrop coverage grid: how well the textured sprites of a frame's backdrop
// phase cover the screen in 8-pixel columns and up to 32 rows, and whether rows
// covered in the 4:3 centre are covered in both native-wide margins too. The
// 4:3 decision falls back to plain 4:3 when the margins stay bare.
#include <algorithm>
#include <cstring>

#include "gpu/ws_prims.h"

// Marks in a bit grid which sample points the rectangles cover, then judges the side margins
// against the centre. ws_bdx_rect collects while the grid is both active and pending;
// ws_bdx_evaluate reads the masks and extents and writes its verdict to ws_bdx_stats. The
// statistics must survive from one evaluation to the next, because the sustained flag compares
// frame numbers.
WsBdxGrid ws_bdx = {};
WsBdxStats ws_bdx_stats = {};

namespace {
// Rounds down where C++ division truncates toward zero: floor_div(-3, 8) is -1, not 0.
int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// A shift by 32 is undefined, so the full mask is a case of its own. row_mask(3) is 7.
uint32_t row_mask(int rows) { return rows >= 32 ? 0xFFFFFFFFu : rows <= 0 ? 0u : (1u << rows) - 1; }
}  // namespace

// Clears the masks alone; rect_count and the x extents keep their values.
void ws_bdx_clear_coverage() { std::memset(ws_bdx.masks, 0, sizeof ws_bdx.masks); }

// Also forgets seen, so the next incomplete verdict counts as a first one.
void ws_bdx_clear_tail() { ws_bdx_stats = WsBdxStats{}; }

void ws_bdx_rect(int x0, int y0, int x1, int y1) {
    WsBdxGrid& g = ws_bdx;
    if (y0 >= y1 || x0 >= x1 || !g.active || !g.pending) return;
    ++g.rect_count;
    // The extents are taken before clipping, since the evaluation uses them for the picture beyond
    // the grid.
    g.min_x = std::min(g.min_x, x0);
    g.max_x = std::max(g.max_x, x1);
    // A column counts when the point 4 pixels from its left edge lies in x0 up to, but not
    // including, x1. With origin -40, a rect from 0 to 16 gives 43 / 8 = 5 and 59 / 8 = 7, so
    // columns 5 and 6, with points 4 and 12.
    const int64_t c0 = std::max<int64_t>(0, floor_div(static_cast<int64_t>(x0) - g.origin_x + 3, 8));
    const int64_t c1 = std::min<int64_t>(std::min(g.columns, 1024), floor_div(static_cast<int64_t>(x1) - g.origin_x + 3, 8));
    const int h = g.band_height > 0 ? g.band_height : 1, h2 = h / 2;
    // Rows go by their middle line in the same way: height 8 and y from 0 to 16 give rows 0 and 1.
    const int64_t r0 = std::max<int64_t>(0, ceil_div(static_cast<int64_t>(y0) - h2, h));
    const int64_t r1 = std::min<int64_t>(std::min(g.bands, 32), ceil_div(static_cast<int64_t>(y1) - h2, h));
    if (r0 >= r1 || c0 >= c1) return;
    const uint32_t bits = row_mask(static_cast<int>(r1)) & ~row_mask(static_cast<int>(r0));
    for (int64_t c = c0; c < c1; ++c) g.masks[c] |= bits;
}

void ws_bdx_evaluate() {
    const WsBdxGrid& g = ws_bdx;
    WsBdxStats& s = ws_bdx_stats;
    const int r = g.offset, w = g.width, hgt = g.height;
    if (!g.active || g.rect_count == 0 || r <= 0 || w <= 0 || hgt <= 0) return;
    const int columns = std::min(std::max(g.columns, 0), 1024);
    const int rows = std::min(std::max(g.bands, 0), 32);
    const uint32_t rows_mask = row_mask(rows);
    // The centre is the columns whose point lies in the native width: origin -40 and w 320 give
    // columns 5 to 44, with the margins on either side.
    const int cc0 = static_cast<int>(std::max<int64_t>(0, floor_div(3 - static_cast<int64_t>(g.origin_x), 8)));
    const int cc1 = static_cast<int>(
        std::min<int64_t>(columns, floor_div(static_cast<int64_t>(w) - g.origin_x + 3, 8)));
    const int centre_cols = std::max(0, cc1 - cc0);
    int per_row[32] = {};
    int64_t m = 0;
    for (int c = cc0; c < cc1; ++c) {
        const uint32_t mask = g.masks[c] & rows_mask;
        for (int row = 0; row < rows; ++row)
            if (mask >> row & 1) {
                ++m;
                ++per_row[row];
            }
    }
    s.frame = g.frame;
    s.rect_count = g.rect_count;
    s.min_x = g.min_x;
    s.max_x = g.max_x;
    s.offset = r;
    ++s.evaluations;
    const int64_t cells = static_cast<int64_t>(rows) * centre_cols;
    if (cells == 0) {
        s.centre_covered = s.incomplete = 0;
        s.centre_pct = s.left_pct = s.right_pct = 0;
        return;
    }
    s.centre_pct = static_cast<int>(m * 100 / cells);
    // Below 90 percent the margins are not judged at all, and the frame is not called incomplete.
    s.centre_covered = m * 100 >= cells * 90;
    if (!s.centre_covered) {
        s.incomplete = 0;
        s.left_pct = s.right_pct = 0;
        return;
    }
    uint32_t full = 0;
    int full_rows = 0;
    for (int row = 0; row < rows; ++row)
        if (static_cast<int64_t>(per_row[row]) * 100 >= 90 * static_cast<int64_t>(centre_cols)) {
            full |= 1u << row;
            ++full_rows;
        }
    int64_t left_cov = 0, left_pos = 0, right_cov = 0, right_pos = 0;
    for (int c = 0; c < cc0 && c < columns; ++c) {
        left_cov += __builtin_popcount(g.masks[c] & full);
        left_pos += full_rows;
    }
    // The last column of the grid may reach past the picture's right edge
    // (W + R): one whose point lies beyond it stands for no picture pixel and
    // is not asked to be covered.
    const int64_t right_end = static_cast<int64_t>(w) + r;
    for (int c = std::max(cc1, 0); c < columns && g.origin_x + 8 * static_cast<int64_t>(c) + 4 < right_end; ++c) {
        right_cov += __builtin_popcount(g.masks[c] & full);
        right_pos += full_rows;
    }
    s.left_pct = left_pos ? static_cast<int>(left_cov * 100 / left_pos) : 100;
    s.right_pct = right_pos ? static_cast<int>(right_cov * 100 / right_pos) : 100;
    // The margins get no such tolerance: one bare cell in a demanded row is enough.
    bool incomplete = left_cov < left_pos || right_cov < right_pos;
    if (!incomplete) {
        // Picture beyond the grid has no cells, so there the farthest rect edge decides. With r 53
        // and w 320 the picture runs from -53 to 373.
        const bool left_short = -r < g.origin_x && -r < g.min_x;
        if (left_short)
            incomplete = true;
        else
            incomplete = static_cast<int64_t>(g.origin_x) + 8 * static_cast<int64_t>(columns) < w + r && g.max_x < w + r;
    }
    s.incomplete = incomplete ? 1 : 0;
    if (!incomplete) return;
    ++s.incomplete_evaluations;
    // Two incomplete verdicts at most six frames apart count as sustained: frames 100 and 106 do,
    // 100 and 107 do not.
    if (s.seen && g.frame - s.last_incomplete_frame <= 6) {
        s.sustained = 1;
        s.sustained_frame = g.frame;
    }
    s.last_incomplete_frame = g.frame;
    s.seen = 1;
}
