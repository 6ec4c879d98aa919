// The GP0 execution front: counts every complete command, keeps the per-frame
// detectors the widescreen code reads, hands the backend the view in force,
// and dispatches. Also the environment commands and the shared vertex decoder.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

// Each command passes through gp0_execute_command, which refreshes the frame's phase flags, sets
// the wide view, then splits on the opcode. Draws feed the census, overhang and backdrop detectors
// before dispatch, so those see the packet while gp0_cmd_buf and the drawing state are still as it
// found them. Other commands go straight to dispatch, which calls back into the environment
// handlers here. Those handlers change the draw area and offset that later draws and detectors
// read. Detector results persist across frames as stamps compared with s_frame_count.
int32_t ws_shared_ui_copy = -1;
int ws_census_on = 1;
uint32_t ws_last_3d_stamp = 0, ws_last_ovh_stamp = 0, ws_sust_ovh_stamp = 0;
int32_t ws_ovh_frame = -1;
uint32_t ws_ovh_count = 0, ws_ovh_prev = 0;

WsCensusEntry* ws_census = nullptr;
uint64_t ws_census_seq = 0;

namespace {
// The count has to be a power of two, since census_note wraps its index by masking with the count
// minus one.
constexpr size_t k_census_entries = WS_CENSUS_ENTRIES;
uint32_t s_clear_frame[512];
uint32_t s_clear_generation[512];


// Flipping the sign bit and subtracting it extends the sign without a branch: with 11 bits, 0x7FF
// becomes 0x3FF, and 0x3FF - 0x400 is -1. The width must lie between 1 and 31, because a shift by
// 32 is undefined.
int32_t sign_extend(uint32_t value, int bits) {
    const uint32_t m = 1u << (bits - 1);
    value &= (1u << bits) - 1;
    return static_cast<int32_t>((value ^ m) - m);
}

bool native_wide() { return ws_mode == 2 && !gpu_ws_present_native_43(); }

bool known_display_buffer(int32_t x) {
    for (int i = 0; i < ws_fb_n; ++i)
        if (ws_fb_base[i] == x) return true;
    return false;
}

// Layout width of the local viewport, else the display width (0 when unknown).
int32_t view_width_raw() {
    int base = 0, half = 0;
    if (ws_local_viewport_layout(&base, &half, nullptr, nullptr)) return half;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return static_cast<int32_t>(info.width);
}

bool view_addresses_configured() {
    return ws_view_camera_addr && ws_view_min_addr && ws_view_max_addr && ws_view_active_addr;
}

// Clears the side margins once for each draw-area top, per frame or, with a background host size
// set, per host generation. Keying on the top lets buffers stacked vertically in VRAM be cleared
// independently.
void maybe_clear_wide_margins(const WsView& view) {
    const int32_t width = view_width_raw();
    const bool narrow = width < 385;
    const bool considered = (view_addresses_configured() && native_wide() && narrow) ||
                            (g_bg2d_host_size && native_wide() && narrow);
    if (!considered) return;
    if (!(g_bg2d_host_size || (view.pad_left != 0 && view.pad_right != 0))) return;
    // The draw-area top is a 10-bit field and can reach 1023, while the stamp tables have 512
    // entries.
    if (draw_area_top < 0 || draw_area_top >= 512) return;
    const int top = draw_area_top;
    // Frame stamps are stored plus one, so the zero-filled table does not look already cleared in
    // frame 0.
    const bool fresh = g_bg2d_host_size ? s_clear_generation[top] != g_bg2d_host_generation
                                        : s_clear_frame[top] != (uint32_t)s_frame_count + 1;
    if (!fresh || !known_display_buffer(draw_area_left)) return;
    // Stamping waits until the buffer check has passed; otherwise a draw into some other area
    // would use up this top's clear.
    s_clear_frame[top] = (uint32_t)s_frame_count + 1;
    s_clear_generation[top] = g_bg2d_host_generation;
    gr_wide_clear_margins(draw_area_left, top, draw_area_bottom - top + 1, 0, 3);
}

// Margins are cleared with the view as first fetched, before ws_view_packet can adjust it for this
// packet. HUD packets then lose their shift and padding, and the result goes to the backend ahead
// of the draw.
void view_handling(uint32_t op) {
    WsView view;
    ws_view_current(&view);
    if (op >= 0x20 && op <= 0x7F) maybe_clear_wide_margins(view);
    ws_view_packet(&view);
    if (native_wide()) {
        // Masking drops the segment bits, so cached and uncached aliases of one RAM address
        // compare equal. The range is half open, and lo equal to hi disables it.
        const uint32_t lo = ws_nw_left_hud_packet_lo & 0x1FFFFFFF, hi = ws_nw_left_hud_packet_hi & 0x1FFFFFFF;
        const uint32_t src = gp0_cmd_source_addr & 0x1FFFFFFF;
        int anchor = 0;
        // The missing-address marker is tested unmasked, because masking would turn it into an
        // ordinary-looking address.
        if (gp0_cmd_source_addr != 0xFFFFFFFFu && lo < hi && src >= lo && src < hi) {
            view.shift = view.pad_left = view.pad_right = 0;
        } else if ((!g_bg2d_host_size || !ws_tagged_world_primitive()) && ws_explicit_hud_anchor(&anchor)) {
            view.shift = view.pad_left = view.pad_right = 0;
        }
    }
    int32_t width = view_width_raw();
    if (width == 0) width = 320;
    const int enabled = view_addresses_configured() && native_wide() && width < 385;
    gr_wide_set_view(enabled, view.shift, view.pad_left, view.pad_right);
}

void census_note(uint32_t op) {
    // The ring is allocated on first use. If that fails, the census switches itself off so that
    // later draws do not retry the allocation.
    if (!ws_census) {
        ws_census = static_cast<WsCensusEntry*>(std::calloc(k_census_entries, sizeof(WsCensusEntry)));
        if (!ws_census) {
            ws_census_on = 0;
            return;
        }
    }
    int32_t x, y, xmin, xmax;
    parse_vertex(gp0_cmd_buf[1], &x, &y);
    prim_sx_extent(op, &xmin, &xmax);
    // The sequence number counts every entry written, and its low bits choose the slot, so a full
    // ring overwrites its oldest entry.
    WsCensusEntry& e = ws_census[ws_census_seq & (k_census_entries - 1)];
    e.frame = s_frame_count;
    e.src_addr = gp0_cmd_source_addr;
    e.cam_x = static_cast<uint16_t>(psx_read_half(0x1F800176));
    e.cam_y = static_cast<uint16_t>(psx_read_half(0x1F800186));
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.xmin = static_cast<int16_t>(xmin);
    e.xmax = static_cast<int16_t>(xmax);
    e.base_x = static_cast<uint16_t>(draw_area_left);
    e.opcode = static_cast<uint8_t>(op);
    e.tagged = static_cast<uint8_t>(psx_ws_prim_is_tagged());
    ++ws_census_seq;
}

// Looks for untagged polygons reaching more than 24 pixels past either side of the view. At width
// 320, an xmin of -25 or an xmax of 345 counts, while -24 and 344 do not.
void overhang_note(uint32_t op) {
    if ((op & 0x60) != 0x20 || psx_ws_prim_is_tagged()) return;
    int32_t xmin, xmax;
    prim_sx_extent(op, &xmin, &xmax);
    int32_t width = view_width_raw();
    if (width == 0) width = 320;
    if (!(xmin < -24 || xmax > width + 24)) return;
    const uint32_t frame = s_frame_count;
    if (ws_ovh_frame >= 0 && static_cast<uint32_t>(ws_ovh_frame) == frame) {
        ++ws_ovh_count;
        // Four such polygons are needed to stamp a frame, and the second test makes this happen
        // once per frame. A stamp on the frame just before as well marks the overhang as
        // sustained.
        if (ws_ovh_count >= 4 && ws_last_ovh_stamp != frame) {
            if (ws_last_ovh_stamp == frame - 1) ws_sust_ovh_stamp = frame;
            ws_last_ovh_stamp = frame;
        }
    } else {
        // The old count is carried over only from the directly preceding frame; after a gap it
        // would be stale, so zero is kept instead.
        ws_ovh_prev = (ws_ovh_frame >= 0 && static_cast<uint32_t>(ws_ovh_frame) == frame - 1) ? ws_ovh_count : 0;
        ws_ovh_frame = static_cast<int32_t>(frame);
        ws_ovh_count = 1;
    }
}

// Collects the screen coverage of a frame's textured rectangles in a grid of cells. The first draw
// of a new frame sets up the grid, and the first draw that is not a rectangle triggers the
// evaluation.
void backdrop_grid_note(uint32_t op) {
    const int offset = ws_nw_configured_offset();
    if (ws_mode != 2 || offset <= 0) return;
    const uint32_t frame = s_frame_count;
    WsBdxGrid& g = ws_bdx;
    if (!(g.active && g.frame == frame)) {
        if (g.active) {
            // A frame made only of rectangles never reached its evaluation, so that is done now,
            // before the setup below overwrites the grid.
            if (g.pending)
                ws_bdx_evaluate();
            else if (static_cast<int32_t>(g.frame - frame) > 0)
                ws_bdx_clear_tail();
        }
        GpuDisplayInfo info;
        gpu_get_display_info(&info);
        int32_t width = view_width_raw();
        if (width == 0) width = 320;
        const int32_t height = info.height ? static_cast<int32_t>(info.height) : 240;
        g.frame = frame;
        g.active = 1;
        g.pending = 1;
        g.width = width;
        g.height = height;
        g.offset = offset;
        // Columns are 8 pixels wide and rounded up: width 320 with offset 53 gives 426 pixels, 54
        // columns and an origin of -53. Wider totals are capped at 1024 columns, centred on the
        // view.
        const int32_t total = width + 2 * offset;
        if (total > 8192) {
            g.origin_x = (width - 8192) / 2;
            g.columns = 1024;
        } else {
            g.origin_x = -offset;
            g.columns = std::max(0, (total + 7) / 8);
        }
        // Rounding the band height up keeps the count at 32 or fewer. A height of 240 gives bands
        // of 8 lines and 30 bands.
        g.band_height = height > 0 ? (height + 31) / 32 : 1;
        g.bands = height > 0 ? (height + g.band_height - 1) / g.band_height : 0;
        // The extremes start inverted, so any real coordinate replaces them in a minimum or
        // maximum update.
        g.min_x = 0x7FFFFFFF;
        g.max_x = static_cast<int32_t>(0x80000000u);
        g.rect_count = 0;
        ws_bdx_clear_coverage();
    }
    const uint32_t w0 = gp0_cmd_buf[0];
    if (op >= 0x60 && op <= 0x7F) {
        if ((w0 & (1u << 26)) && !psx_ws_prim_is_tagged() && !psx_ws_prim_in_backdrop() && !ws_bg2d_host_packet()) {
            int32_t x, y, w, h;
            parse_vertex(gp0_cmd_buf[1], &x, &y);
            switch ((w0 >> 27) & 3) {
                case 0:
                    // Only textured rectangles get this far, so word 2 holds texture data and the
                    // variable size sits in word 3.
                    w = static_cast<int32_t>(gp0_cmd_buf[3] & 0x3FF);
                    h = static_cast<int32_t>((gp0_cmd_buf[3] >> 16) & 0x1FF);
                    break;
                case 1:
                    w = h = 1;
                    break;
                case 2:
                    w = h = 8;
                    break;
                default:
                    w = h = 16;
                    break;
            }
            ws_bdx_rect(x, y, x + w, y + h);
        }
    } else if (g.pending) {
        g.pending = 0;
        ws_bdx_evaluate();
    }
}

// Draws an accepted interface item twice, with ws_shared_ui_copy telling the drawing code which
// copy is in progress. It goes back to -1 afterwards, so ordinary draws are not taken for a copy.
// Returning true tells the caller not to dispatch the packet again.
bool shared_ui_dispatch(uint32_t op) {
    const bool shape = (op >= 0x60 && op <= 0x7F) || (op >= 0x28 && op <= 0x2F) || (op >= 0x38 && op <= 0x3F);
    if (!shape || !ws_local_viewport_cfg || ws_mode == 2 || split_recent_left_age > 8 || split_recent_right_age > 8)
        return false;
    if (!ws_local_viewport_gate_ok()) return false;
    if (psx_ws_prim_is_tagged() || !ws_auto_ui_item()) return false;
    if (!gpu_ui_prepass_shared(psx_gpu_packet_key(gp0_cmd_source_addr))) return false;
    ws_shared_ui_copy = 0;
    gp0_dispatch_command(op);
    ws_shared_ui_copy = 1;
    gp0_dispatch_command(op);
    ws_shared_ui_copy = -1;
    return true;
}
}  // namespace

void gpu_front_reset_state() {
    // The subtraction may wrap at low frame numbers, which is harmless: unsigned differences from
    // the current frame still come out as 1000.
    const uint32_t never = s_frame_count - 1000;
    ws_last_3d_stamp = ws_last_ovh_stamp = ws_sust_ovh_stamp = never;
    ws_ovh_frame = -1;
    ws_ovh_count = ws_ovh_prev = 0;
    s_bg_phase_frame = never;
    s_bg_phase_over = 0;
}

bool gp0_wide_vertex_rule() {
    if (!g_bg2d_host_size) return false;
    if (ws_bg2d_host_packet() && (gp0_cmd_source_addr & 0x1FFFFFFFu) != 4) return true;
    return native_wide() && ws_tagged_world_primitive();
}

// Y is read as 11 bits in either case, but X may use its whole halfword. An X field of 0x500 is
// -768 by the 11-bit rule and 1280 by the wide one, so code that decodes the same packet has to
// apply the same rule.
void parse_vertex(uint32_t word, int32_t* x, int32_t* y) {
    *y = sign_extend(word >> 16, 11);
    *x = gp0_wide_vertex_rule() ? sign_extend(word, 16) : sign_extend(word, 11);
}

void gp0_execute_command() {
    const uint32_t w0 = gp0_cmd_buf[0];
    const uint32_t op = w0 >> 24;
    ++gp0_opcode_count[op];
    const uint32_t frame = s_frame_count;
    if (s_bg_phase_frame != frame) {
        s_bg_phase_frame = frame;
        s_bg_phase_over = 0;
    }
    if (op >= 0x30 && op <= 0x3F) {
        s_bg_phase_over = 1;
        ws_last_3d_stamp = frame;
    }
    if (g_bg2d_host_size || ws_view_camera_addr) view_handling(op);

    // The comparison is signed, so opcodes from 0x80 up are negative and join those below 0x20.
    // What remains is 0x20 to 0x7F, the drawing commands.
    if (static_cast<int32_t>(w0) < 0x20000000) {
        if (op <= 0x01)
            ++gp0_nop_count;
        else if (op == 0x02)
            ++gp0_fill_count;
        else if (op >= 0x80 && op <= 0xDF)
            ++gp0_copy_count;
        else if (op >= 0xE1 && op <= 0xE6)
            ++gp0_env_count;
        gp0_dispatch_command(op);
        return;
    }
    if (ws_census_on) census_note(op);
    overhang_note(op);
    backdrop_grid_note(op);
    ++gp0_draw_count;
    if (shared_ui_dispatch(op)) return;
    gp0_dispatch_command(op);
}

// ---- Environment commands ----

void gp0_exec_fill_rect() {
    const uint32_t w = gp0_cmd_buf[0], w1 = gp0_cmd_buf[1], w2 = gp0_cmd_buf[2];
    // X is rounded down and the width up to multiples of 16, so a width of 17 fills 32 pixels.
    // Unlike in a VRAM copy, a size of zero stays zero.
    const int x = static_cast<int>(w1 & 0x3F0);
    const int y = static_cast<int>((w1 >> 16) & 0x1FF);
    const int width = static_cast<int>(((w2 & 0x3FF) + 15) & ~15u);
    const int height = static_cast<int>((w2 >> 16) & 0x1FF);
    const uint16_t colour = gpu_color15(w);
    gr_fill_rect(x, y, width, height, colour);
    gpu_timeline_note(9, y * 65536 + x, height * 65536 + width);
    // The fill above touches ordinary VRAM. In native wide mode the backend's wide surface needs
    // its own clear, done when X is a display buffer or the start of the active local viewport.
    if (!native_wide()) return;
    if (known_display_buffer(x)) {
        gr_wide_clear(x, y, height, colour);
        return;
    }
    int base = 0, half = 0;
    if (!ws_local_viewport_layout(&base, &half, nullptr, nullptr)) return;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    const int width_v = half;
    if (width_v > 0 && info.height > 0 && draw_area_right >= base && draw_area_left < base + width_v &&
        draw_area_bottom >= draw_area_top && x == base)
        gr_wide_clear(x, y, height, colour);
}

// Dithering is the one field forwarded at once; the others are stored in the shared drawing state.
void gp0_exec_draw_mode() {
    const uint32_t w = gp0_cmd_buf[0];
    texpage_x = static_cast<int32_t>(w & 0xF);
    texpage_y = static_cast<int32_t>((w >> 4) & 1);
    semi_transparency = static_cast<int32_t>((w >> 5) & 3);
    texpage_colors = static_cast<int32_t>((w >> 7) & 3);
    dither_enabled = static_cast<int32_t>((w >> 9) & 1);
    gr_set_dither(dither_enabled);
    draw_to_display = static_cast<int32_t>((w >> 10) & 1);
    texture_disable = static_cast<int32_t>((w >> 11) & 1);
}

// The two corners arrive as separate commands, so the backend briefly gets the new top-left with
// the previous bottom-right. The pair is complete once both commands have run.
void gp0_exec_draw_area_tl() {
    const uint32_t w = gp0_cmd_buf[0];
    draw_area_left = static_cast<int32_t>(w & 0x3FF);
    draw_area_top = static_cast<int32_t>((w >> 10) & 0x3FF);
    split_trace_note_draw_area();
    gr_set_draw_area(draw_area_left, draw_area_top, draw_area_right, draw_area_bottom);
    ws_nw_sync_target();
    gpu_timeline_note(3, draw_area_left, draw_area_top);
}

void gp0_exec_draw_area_br() {
    const uint32_t w = gp0_cmd_buf[0];
    draw_area_right = static_cast<int32_t>(w & 0x3FF);
    draw_area_bottom = static_cast<int32_t>((w >> 10) & 0x3FF);
    split_trace_note_draw_area();
    gr_set_draw_area(draw_area_left, draw_area_top, draw_area_right, draw_area_bottom);
    ws_nw_sync_target();
}

void gp0_exec_draw_offset() {
    const uint32_t w = gp0_cmd_buf[0];
    // X occupies bits 0 to 10 and Y bits 11 to 21, both signed. The minimum, maximum and count
    // below record how the vertical offset moves between resets.
    draw_offset_x = sign_extend(w, 11);
    draw_offset_y = sign_extend(w >> 11, 11);
    g_doff_min_this = std::min(g_doff_min_this, draw_offset_y);
    g_doff_max_this = std::max(g_doff_max_this, draw_offset_y);
    ++g_doff_cnt_this;
    gr_set_draw_offset(draw_offset_x, draw_offset_y);
}
