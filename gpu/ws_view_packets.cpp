// View packets: which view window applies to the command being executed (a
// host-written background packet carries its own; a streamed layer's packets
// use the window recorded for the layer), and the host-packet test shared with
// the decoder's wide vertex rule.
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

namespace {
// Checks whether the command at gp0_cmd_source_addr lies in a valid 32-byte host record, then
// picks the matching window. A record's own values win, then the first recorded layer whose
// address range holds the command, then the current view. Either marker identifies a record; the
// second also means a 16-bit shift.
constexpr uint32_t k_marker = 0x58364247u, k_marker_s16 = 0x58364248u;

int view_width_raw() {
    int half = 0;
    if (ws_local_viewport_layout(nullptr, &half, nullptr, nullptr)) return half;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return static_cast<int>(info.width);
}
}  // namespace

// Returns the record's start address, or 0. The command sits 4 bytes into its record: with base
// 0x1000 and size 64, command 0x1024 gives rel 32, the last that fits, and returns 0x1020.
uint32_t ws_bg2d_host_packet() {
    if (!g_bg2d_host_size || g_bg2d_host_size < 32) return 0;
    const uint64_t a = gp0_cmd_source_addr & 0x1FFFFFFFu, b = g_bg2d_host_base;
    if (a < b + 4) return 0;
    const uint64_t rel = a - b - 4;
    if (rel % 32 != 0 || rel > g_bg2d_host_size - 32u) return 0;
    const uint32_t marker = psx_read_word(static_cast<uint32_t>(a + 24)) & 0x7FFFFFFFu;
    if (marker != k_marker && marker != k_marker_s16) return 0;
    return static_cast<uint32_t>(a - 4);
}

void ws_view_packet(WsView* view) {
    const uint32_t p = ws_bg2d_host_packet();
    if (p && (gp0_cmd_source_addr & 0x1FFFFFFFu) != 4) {
        // Filled first, so that the record's values below overwrite it.
        ws_view_current(view);
        const uint32_t marker = psx_read_word(p + 28) & 0x7FFFFFFFu;
        const uint32_t dw = psx_read_word(p + 16);
        // With the 16-bit marker, 0x0000FFF0 means -16, not 65520.
        const int32_t d = marker == k_marker_s16 ? static_cast<int16_t>(dw & 0xFFFF) : static_cast<int32_t>(dw);
        const int32_t e = static_cast<int32_t>(psx_read_word(p + 20));
        const int32_t f = static_cast<int32_t>(psx_read_word(p + 24));
        view->shift = d;
        view->pad_left = e;
        view->pad_right = f;
        const int r = (ws_mode == 2 && !gpu_ws_present_native_43()) ? ws_nw_configured_offset() : 0;
        // The shift moves reveal between the sides: d 8, r 40, e 10, f 4 give 38 left and 28
        // right.
        view->left_reveal = d + r - e;
        view->right_reveal = r - d - f;
        return;
    }
    if (ws_view_configured() && ws_mode == 2 && !gpu_ws_present_native_43() && view_width_raw() <= 384) {
        const uint32_t a = gp0_cmd_source_addr & 0x1FFFFFFFu;
        const uint32_t frame = static_cast<uint32_t>(s_frame_count);
        for (const WsViewLayer& l : ws_view_layers) {
            // A layer recorded in the previous frame still counts; the end address is exclusive.
            if ((l.frame == frame || l.frame == frame - 1) && a >= l.start && a < l.end) {
                *view = l.view;
                return;
            }
        }
    }
    ws_view_current(view);
}
