// 2D background column streaming: hooks at a scrolling game's column
// arithmetic so that it draws and streams extra 16-pixel columns into the
// native-wide margins, per-layer view windows near level edges, and a refill
// that writes the margin columns of every layer's tile ring from its map.
#include <algorithm>

#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

// Widens a tile-scrolling game's own column loop and keeps its tile rings filled to match. The
// first column hook of a frame samples the view and refills the rings; the hooks then derive their
// extra columns from the view of the layer in ws_view_layer. A layer is bracketed by begin and end
// calls, which select it and record its packet range and view. A non-zero host arena size turns
// off both the extra columns and the refill. Guest data is found through the addresses and strides
// below, which gpu_ws_bg2d_configure replaces.
uint32_t g_bg2d_layer_base = 0x800971F8u, g_bg2d_ring_base = 0x800A21B8u, g_bg2d_map_size_addr = 0x800CD338u,
         g_bg2d_layer_stride_addr = 0x8008EC10u;
// g_bg2d_ring_cols must stay a power of two, because ring positions are masked with it minus one.
// g_bg2d_native_cols follows the count last passed to the column hook.
int g_bg2d_ring_cols = 64, g_bg2d_layer_count = 3, g_bg2d_layer_struct_stride = 84, g_bg2d_packet_cap = 1000,
    g_bg2d_parent_links = 1, g_bg2d_native_cols = 21;
uint32_t g_bg2d_host_base = 0, g_bg2d_host_size = 0, g_bg2d_host_generation = 0;
WsViewLayer ws_view_layers[8] = {};
// -1 means that no layer is being drawn; the column hooks then go by the common view.
int ws_view_layer = -1;
uint32_t ws_view_independent_mask = 0;
int g_qz4v_freshfix = 1, g_qz4v_refill_cols = 0;
// Frame of the last refill, which limits the work to once a frame.
int32_t g_qz4v_refill_frame = -1;
uint32_t g_qz4v_void_generation = 1;

namespace {
// Both addresses lie in the console's scratchpad and hold pointers, which are read afresh for each
// column.
constexpr uint32_t k_map_base_addr = 0x1F800004u, k_tile_base_addr = 0x1F800008u;
int32_t s_stage_init_frame = -1;

uint32_t frame_now() { return static_cast<uint32_t>(s_frame_count); }

// W of the streaming rules: the split half width, else the display width
// (0 when the display reports none).
int stream_width() {
    int half = 0;
    if (ws_local_viewport_layout(nullptr, &half, nullptr, nullptr)) return half;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return static_cast<int>(info.width);
}

// Screens wider than 384 pixels are left out: they get no extra columns and no refill.
bool active() { return ws_native_wide_active() && stream_width() <= 384; }

uint8_t guest_u8(uint32_t a) { return static_cast<uint8_t>(psx_read_byte(a)); }
int16_t guest_s16(uint32_t a) { return static_cast<int16_t>(psx_read_half(a)); }

uint32_t layer_record(int layer) {
    return g_bg2d_layer_base + static_cast<uint32_t>(layer) * static_cast<uint32_t>(g_bg2d_layer_struct_stride);
}

// Counts the columns that touch v pixels: 53 gives 4, 48 gives 3, and zero or less gives 0.
int div_up16(int v) { return v > 0 ? (v + 15) / 16 : 0; }

int left_cols() {
    if (g_bg2d_host_size || !active()) return 0;
    return div_up16(ws_bg2d_layer_view(ws_view_layer).left_reveal);
}

int right_cols() {
    if (g_bg2d_host_size || !active()) return 0;
    return (ws_bg2d_layer_view(ws_view_layer).right_reveal + 15) / 16;
}

void once_per_frame() {
    if (g_qz4v_refill_frame == static_cast<int32_t>(frame_now())) return;
    // The view is sampled before the refill, which reads it to learn how many columns each layer
    // needs.
    g_qz4v_refill_frame = static_cast<int32_t>(frame_now());
    ws_view_sample();
    psx_ws_qz4v_bg_refill_all();
}

// Guest position of a layer: its scroll plus, with parent links, its parent's.
void layer_position(int layer, int* sx, int* sy) {
    const uint32_t rec = layer_record(layer);
    *sx = guest_s16(rec + 10);
    *sy = guest_s16(rec + 14);
    // A negative link means no parent. Only one level is followed: a scroll of 100 with a parent
    // at 30 gives 130, whatever the parent's own link says.
    const int8_t link = static_cast<int8_t>(guest_u8(rec + 82));
    if (g_bg2d_parent_links && link >= 0 && link < g_bg2d_layer_count) {
        const uint32_t parent = layer_record(link);
        *sx += guest_s16(parent + 10);
        *sy += guest_s16(parent + 14);
    }
}

// Address of column k, row g in a layer's ring of 32 rows of halfwords. With 64 columns a layer
// takes 4096 bytes, so layer 1, k 2, g 3 is 4096 + (2 + 192) * 2 = 4484 bytes in.
uint32_t ring_cell(int layer, int k, int g) {
    return g_bg2d_ring_base + static_cast<uint32_t>(layer) * static_cast<uint32_t>(g_bg2d_ring_cols) * 64u +
           static_cast<uint32_t>(k + g_bg2d_ring_cols * g) * 2u;
}
}  // namespace

void gpu_ws_bg2d_configure(uint32_t layer_base, uint32_t ring_base, uint32_t map_size_addr,
                           uint32_t layer_stride_addr, int ring_cols, int layer_count, int layer_struct_stride,
                           int packet_cap) {
    // A ring width that is not a power of two, or negative counts, would send
    // the refill outside the rings: such a configuration is refused whole.
    if (ring_cols <= 0 || ring_cols > 4096 || (ring_cols & (ring_cols - 1)) || layer_count < 0 ||
        layer_struct_stride < 0)
        return;
    g_bg2d_layer_base = layer_base;
    g_bg2d_ring_base = ring_base;
    g_bg2d_map_size_addr = map_size_addr;
    g_bg2d_layer_stride_addr = layer_stride_addr;
    g_bg2d_ring_cols = ring_cols;
    g_bg2d_layer_count = layer_count;
    g_bg2d_layer_struct_stride = layer_struct_stride;
    g_bg2d_packet_cap = packet_cap;
}

int gpu_ws_bg2d_set_parent_links(int flag) { return g_bg2d_parent_links = flag != 0; }

// A misaligned address or a size under 32 switches the arena off, so passing zeros disables it.
// The upper three address bits are dropped, which turns 0x80100000 into 0x00100000.
int gpu_ws_bg2d_set_host_arena(uint32_t addr, uint32_t size) {
    if ((addr & 31) || size < 32) {
        g_bg2d_host_base = 0;
        g_bg2d_host_size = 0;
        return 0;
    }
    g_bg2d_host_base = addr & 0x1FFFFFFFu;
    g_bg2d_host_size = size;
    return 0;
}

// Gives a layer its own window near the ends of its level, so that the picture does not reach past
// them. Only layers in the independent mask and without a parent qualify; the others get the
// common view.
WsView ws_bg2d_layer_view(int layer) {
    WsView cur;
    ws_view_current(&cur);
    if (!ws_view_configured() || !active() || layer < 0 || layer > 7 || !(ws_view_independent_mask >> layer & 1))
        return cur;
    const uint32_t rec = layer_record(layer);
    if (!(guest_u8(rec + 82) & 0x80)) return cur;
    const int first = guest_u8(rec + 77), last = guest_u8(rec + 78);
    const int m = first * 256, l = (last + 1) * 256, r = guest_s16(rec + 10);
    const int big_r = ws_nw_configured_offset();
    const int w = stream_width();
    const int wd = w ? w : 320;
    const int wide = wd + 2 * big_r, span = l - m;
    WsView v = cur;
    if (span >= wide && r >= m && r + wd <= l) {
        // Limits the left reveal to what the level has, then raises it if the right side would run
        // out. With width 320, margin 53 and a level from 0 to 1024, scroll 20 gives left 20 and
        // right 86, while scroll 704 gives left 106 and right 0.
        const int left = std::max(std::min(big_r + cur.shift, r - m), wide + r - l);
        v.left_reveal = left;
        v.shift = left - big_r;
        v.right_reveal = 2 * big_r - left;
    } else if (span < wide && g_bg2d_host_size && last >= first) {
        // The level is narrower than the wide picture, so the rest becomes padding on both sides:
        // a span of 256 in 426 leaves 170, or 85 each. An odd pixel goes to the right.
        v.pad_left = static_cast<int32_t>(static_cast<uint32_t>(wide - span) / 2u);
        v.pad_right = (wide - span) - v.pad_left;
        v.left_reveal = r - m > 0 ? r - m : 0;
        v.shift = (r - m) - big_r + v.pad_left;
        v.right_reveal = l - (wd + r) > 0 ? l - (wd + r) : 0;
    }
    return v;
}

// Must come before the layer's column hooks, which read the layer and mask set here. With a host
// arena, the sample and the generation step happen even if the layer is then refused.
void gpu_ws_bg2d_begin_view_layer(int index, uint32_t packet_addr, uint32_t independent_mask) {
    if (g_bg2d_host_size) {
        ws_view_sample();
        if (index == 0) ++g_bg2d_host_generation;
    }
    if (!ws_view_configured() || !ws_native_wide_active() || index < 0 || index > 7 || stream_width() > 384) return;
    ws_view_independent_mask = independent_mask;
    ws_view_layer = index;
    WsViewLayer& l = ws_view_layers[index];
    // The range starts out empty, until the end call stores the closing address.
    l.start = l.end = packet_addr & 0x1FFFFFFFu;
    l.frame = frame_now();
}

void gpu_ws_bg2d_end_view_layer(int index, uint32_t packet_addr) {
    if (!ws_view_configured() || !ws_native_wide_active() || index < 0 || index > 7 || stream_width() > 384) return;
    WsViewLayer& l = ws_view_layers[index];
    l.end = packet_addr & 0x1FFFFFFFu;
    // Keeps the view the layer was drawn with, since a later call could compute another.
    l.view = ws_bg2d_layer_view(index);
    ws_view_layer = -1;
}

// Returns the native width along with the view, or 0 when there is no view to give.
int gpu_ws_bg2d_get_view(int index, WsView* out) {
    if (!active() || !out || index < 0 || index > 7) return 0;
    *out = ws_bg2d_layer_view(index);
    const int w = stream_width();
    return w ? w : 320;
}

// ---- Column hooks ----

extern "C" int psx_ws_bg2d_cols(int n) {
    // Stored before once_per_frame, because the refill it may start uses this count.
    g_bg2d_native_cols = n;
    once_per_frame();
    // With 21 native columns and 53 pixels revealed on each side, this is 21 + 4 + 4 = 29.
    return n + left_cols() + right_cols();
}

extern "C" int psx_ws_bg2d_startcol(int col, int mask) {
    once_per_frame();
    // The mask wraps a start left of column 0 to the end of the ring: column 2 less 4 is -2, which
    // mask 63 makes 62.
    return (col - left_cols()) & mask;
}

// Moves the start by the same whole columns as the start column hook; if the two differed, tiles
// would appear at the wrong x.
extern "C" int psx_ws_bg2d_startx(int x) { return x - 16 * left_cols(); }
extern "C" int psx_ws_bg2d_stream_left(int x) { return x - 16 * left_cols(); }
extern "C" int psx_ws_bg2d_stream_right(int x) { return x + 16 * right_cols(); }

extern "C" int psx_ws_bg2d_undercap(int count, int cap) {
    // Extra columns need more packets than the game's own cap allows, so the configured cap
    // replaces it while there are such columns.
    if (left_cols() + right_cols() > 0) return count < g_bg2d_packet_cap ? 1 : 0;
    return count < cap ? 1 : 0;
}

extern "C" int psx_ws_qz4v_bg_cols(int n) { return psx_ws_bg2d_cols(n); }
extern "C" int psx_ws_qz4v_bg_startcol(int col) { return psx_ws_bg2d_startcol(col, 63); }
extern "C" int psx_ws_qz4v_bg_startx(int x) { return psx_ws_bg2d_startx(x); }
extern "C" int psx_ws_qz4v_bg_stream_left(int x) { return psx_ws_bg2d_stream_left(x); }
extern "C" int psx_ws_qz4v_bg_stream_right(int x) { return psx_ws_bg2d_stream_right(x); }
extern "C" int psx_ws_qz4v_bg_undercap(int count) { return psx_ws_bg2d_undercap(count, 1000); }
extern "C" int psx_ws_qz4v_bg_bufbase(int x) { return x; }

extern "C" void psx_ws_qz4v_bg_stage_init(void) {
    if (!ws_clear_reveal || ws_mode != 2 || s_stage_init_frame == static_cast<int32_t>(frame_now())) return;
    s_stage_init_frame = static_cast<int32_t>(frame_now());
    // The generation moves on even with a host arena; only the margin clearing below is skipped
    // then.
    ++g_qz4v_void_generation;
    if (g_bg2d_host_size) return;
    for (int i = 0; i < ws_fb_n && i < 4; ++i) gr_wide_clear_margins(ws_fb_base[i], 0, 512, 0, 3);
}

// ---- Refill ----

int bg2d_fill_column(int layer, int x, int y, int origin_x, int write, int* rows, int* mismatches) {
    if (x < 0 || layer < 0) return 0;
    const uint32_t rec = layer_record(layer);
    const int lo = guest_u8(rec + 77), hi = guest_u8(rec + 78);
    if (x < lo * 256) return 2;
    int c = x >> 8;
    if (c > hi) {
        // Past the last screen the map wraps to the first, as long as the layer's origin is still
        // inside. With screens 0 to 3, x 1040 is screen 4 and becomes 0.
        if (origin_x >= (hi + 1) * 256) return 2;
        c -= hi - lo + 1;
    }
    const uint32_t map_width = guest_u8(g_bg2d_map_size_addr);
    const uint32_t map_base = psx_read_word(k_map_base_addr), tile_base = psx_read_word(k_tile_base_addr);
    if (map_width == 0 || map_base == 0 || tile_base == 0) return 0;
    const uint32_t map_size = psx_read_half(g_bg2d_layer_stride_addr);
    const int yp = std::max(y, 0);
    int block_row = yp >> 8;
    const uint32_t layer_map = map_base + static_cast<uint32_t>(layer) * map_size + static_cast<uint32_t>(c);
    uint32_t block = guest_u8(layer_map + static_cast<uint32_t>(block_row) * map_width);
    // t is the row inside a 256-pixel block and g the row in the ring. They wrap separately: from
    // y 250, both start at 15, then t returns to 0 in the next block while g goes on to 16.
    int t = (yp >> 4) & 15, g = (yp >> 4) & 31;
    const int ring_px = 16 * g_bg2d_ring_cols;
    const int col = (x % ring_px) / 16;
    const int k = col & (g_bg2d_ring_cols - 1), tc = col & 15;
    // A negative y is clamped to 0, so the row above the screen drops out and one row fewer is
    // needed.
    const int count = y < 0 ? 17 : 18;
    for (int i = 0; i < count; ++i) {
        // A block is 16 by 16 halfwords: 32 bytes a row and 512 bytes in all.
        const uint32_t tile = psx_read_half(tile_base + static_cast<uint32_t>(tc) * 2 + static_cast<uint32_t>(t) * 32 +
                                            block * 512);
        const uint32_t cell = ring_cell(layer, k, g);
        if (write) {
            psx_host_write_half(cell, tile);
        } else if (rows) {
            ++*rows;
            if (mismatches && psx_read_half(cell) != tile) ++*mismatches;
        }
        if (++t == 16) {
            t = 0;
            ++block_row;
            block = guest_u8(layer_map + static_cast<uint32_t>(block_row) * map_width);
        }
        g = (g + 1) & 31;
    }
    return 1;
}

extern "C" void psx_ws_qz4v_bg_refill_all(void) {
    if (g_bg2d_host_size || !g_qz4v_freshfix || !active() || ws_nw_configured_offset() <= 0) return;
    g_qz4v_refill_cols = 0;
    for (int layer = 0; layer < g_bg2d_layer_count; ++layer) {
        int sx, sy;
        layer_position(layer, &sx, &sy);
        const WsView v = ws_bg2d_layer_view(layer);
        // Covers the native columns as well as the margins. Reveals of 53 on both sides and 21
        // native columns give j from -4 to 24, the same 29 columns that the column hook reports.
        const int j0 = -((v.left_reveal + 15) / 16);
        const int j1 = (v.right_reveal + 15) / 16 + g_bg2d_native_cols;
        for (int j = j0; j < j1; ++j) {
            // Left of x 0 there is no map to read, so the cells are zeroed instead of keeping
            // tiles from an earlier position. With sx 20, j -2 is such a column, and 1 - 2 wraps
            // to ring column 63.
            if (sx + 16 * j < 0) {
                const int k = (sx / 16 + j) & (g_bg2d_ring_cols - 1);
                const int n = sy >= 16 ? 18 : 17;
                int g = (std::max(sy - 16, 0) >> 4) & 31;
                for (int i = 0; i < n; ++i, g = (g + 1) & 31) psx_host_write_half(ring_cell(layer, k, g), 0);
            } else if (bg2d_fill_column(layer, sx + 16 * j, sy - 16, sx, 1, nullptr, nullptr) == 1) {
                ++g_qz4v_refill_cols;
            }
        }
    }
}

int gpu_ws_qz4v_set_freshfix(int flag) { return g_qz4v_freshfix = flag != 0; }
int gpu_ws_qz4v_freshfix_get() { return g_qz4v_freshfix; }
int gpu_ws_qz4v_refill_cols() { return g_qz4v_refill_cols; }

// Compares the native columns of the rings with the map and writes nothing to the guest. Returns
// the number of cells compared and stores the mismatches in out; columns outside the map add to
// neither.
int gpu_ws_qz4v_validate(int* out) {
    int rows = 0, bad = 0;
    for (int layer = 0; layer < g_bg2d_layer_count; ++layer) {
        int sx, sy;
        layer_position(layer, &sx, &sy);
        for (int j = 0; j < g_bg2d_native_cols; ++j) bg2d_fill_column(layer, sx + 16 * j, sy - 16, sx, 0, &rows, &bad);
    }
    if (out) *out = bad;
    return rows;
}
