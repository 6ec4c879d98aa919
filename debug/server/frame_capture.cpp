// The frame tick's display capture (the display ring), the capture mark and the wide
// screenshot writer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "debug/server/debug_server.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "debug/server/present_image_ring.h"

namespace {

int s_disp_enabled = -1;  // undecided until PSX_DISPLAY_RING is read
DisplayRingEntry s_disp_ring[kDisplayRingSize];
// One block of 64 slots of 1 MiB each, 64 MiB in all. It is allocated on the first enabled
// capture, so a disabled ring costs no pixel memory.
uint16_t* s_disp_ring_px = nullptr;

// While set, display_ring_capture does nothing and a further mark is ignored until the release.
bool s_capture_frozen = false;
uint64_t s_capture_mark_frame = 0;
uint64_t s_capture_mark_count = 0;
char s_capture_wide_path[512] = "";
int s_capture_wide_ok = 0;

}  // namespace

bool display_ring_enabled() {
    if (s_disp_enabled < 0) {
        const char* v = std::getenv("PSX_DISPLAY_RING");
        // Only a value that starts with '0' turns the ring off; with the variable unset it is on.
        s_disp_enabled = (v && v[0] == '0') ? 0 : 1;
    }
    return s_disp_enabled == 1;
}

void display_ring_capture(uint64_t frame) {
    if (!display_ring_enabled() || s_capture_frozen) return;
    if (!s_disp_ring_px) {
        s_disp_ring_px = static_cast<uint16_t*>(std::malloc(kDisplayRingSize * kDisplayRingSlotWords * 2));
        // The pointer stays null after a failed allocation, so the next captured frame tries
        // again.
        if (!s_disp_ring_px) return;
        for (uint32_t i = 0; i < kDisplayRingSize; ++i) s_disp_ring[i].pixels = s_disp_ring_px + i * kDisplayRingSlotWords;
    }
    DisplayRingEntry& e = s_disp_ring[frame % kDisplayRingSize];
    e.frame = static_cast<uint32_t>(frame);
    // Cleared before the early returns below. Otherwise a frame with the display off would show
    // the pixels of 64 frames earlier under its own number.
    e.valid = 0;
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    if (d.disabled || d.width == 0 || d.height == 0) return;
    const uint16_t* vram = gpu_get_vram();
    if (!vram) return;
    // Y goes into the upper 16 bits and X into the lower.
    gpu_timeline_note(8, 0, static_cast<int32_t>((d.display_y << 16) | d.display_x));
    e.info = d;
    // A 24-bit display is copied from the VRAM array directly. Other modes ask the renderer for
    // the full 1024 by 512 area first and fall back to that array when it returns 0.
    if (d.depth24 || gl_renderer_fbo_peek_deferred(0, 0, 1024, 512, e.pixels) == 0)
        std::memcpy(e.pixels, vram, kDisplayRingSlotWords * 2);
    e.valid = 1;
}

const DisplayRingEntry* display_ring() { return s_disp_ring_px ? s_disp_ring : nullptr; }

// Takes the wide screenshot first and freezes the rings afterwards. A failed screenshot only
// clears the ok flag; the freeze still happens.
void debug_server_capture_mark() {
    if (s_capture_frozen) return;
    s_capture_mark_frame = debug_frame_count();
    ++s_capture_mark_count;
    std::snprintf(s_capture_wide_path, sizeof s_capture_wide_path, "capture_mark_%llu_wide.png",
                  static_cast<unsigned long long>(s_capture_mark_frame));
    s_capture_wide_ok = write_wide_png(s_capture_wide_path, nullptr, nullptr) == nullptr ? 1 : 0;
    s_capture_frozen = true;
    gpu_gp0_ring_set_frozen(1);
    // The render thread is synchronised before the present image ring's flag changes. The release
    // keeps the same order.
    gl_renderer_render_thread_sync("capture_mark");
    present_image_ring_set_frozen(1);
    gpu_timeline_set_frozen(1);
}

void debug_server_capture_release() {
    // The mark's frame, count, path and result are kept, so they still describe the last mark
    // after the release.
    s_capture_frozen = false;
    gpu_gp0_ring_set_frozen(0);
    gl_renderer_render_thread_sync("capture_mark");
    present_image_ring_set_frozen(0);
    gpu_timeline_set_frozen(0);
}

bool capture_frozen() { return s_capture_frozen; }
uint64_t capture_mark_frame() { return s_capture_mark_frame; }
uint64_t capture_mark_count() { return s_capture_mark_count; }
const char* capture_wide_path() { return s_capture_wide_path; }
int capture_wide_ok() { return s_capture_wide_ok; }

// The name is checked before any rendering, and the file is opened only once the pixels are ready,
// so the earlier failures create no file. The two sizes are optional and are written only on
// success.
const char* write_wide_png(const char* name, int* width, int* height) {
    if (!debug_bare_name_ok(name)) return kBareNameError;
    gl_renderer_sync_cpu();
    if (!gr_wide_supported())
        return "active backend has no wide compositor";
    const int extra = ws_nw_extra();
    if (extra < 1) return "native-wide not engaged (extra=0; need a wide game frame)";
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    if (d.disabled || d.width == 0 || d.height == 0) return "display disabled";
    int scale = gr_scale();
    // Keeps both image sides from becoming zero or negative.
    if (scale < 1) scale = 1;
    const int viewport = gpu_ws_netplay_local_viewport_width();
    int w, source_x;
    // A local viewport replaces both the width and the left edge. Without one, a 320 by 240
    // display with 106 extra columns at scale 2 gives 2 * 426 = 852 by 480 pixels.
    if (viewport >= 1) {
        w = scale * viewport;
        source_x = gpu_ws_netplay_local_viewport_base_x();
    } else {
        w = scale * (static_cast<int>(d.width) + extra);
        source_x = static_cast<int>(d.display_x);
    }
    const int h = scale * static_cast<int>(d.height);
    std::vector<uint32_t> px;
    std::vector<uint8_t> rgb;
    try {
        px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    } catch (...) {
        return "alloc failed";
    }
    // The pitch is in bytes, four per pixel. The source position and height are passed unscaled,
    // while the target is already scaled.
    if (gr_render_wide_display(px.data(), w * 4, source_x, static_cast<int>(d.display_y), static_cast<int>(d.height)) < 1)
        return "no wide surface for displayed buffer";
    try {
        rgb.resize(px.size() * 3);
    } catch (...) {
        return "alloc failed";
    }
    // Drops the top byte and orders the rest as red, green, blue: 0x00112233 becomes 11 22 33.
    for (size_t i = 0; i < px.size(); ++i) {
        rgb[i * 3] = static_cast<uint8_t>(px[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(px[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(px[i]);
    }
    DebugOutFile* f = debug_out_open(name);
    if (!f) return "cannot open file";
    if (!png_write_rgb(debug_out_stream(f), rgb.data(), w, h)) {
        // A failed encode abandons the output instead of committing it.
        debug_out_abandon(f);
        return "png encode failed";
    }
    if (!debug_out_commit(f)) return "png encode failed";
    if (width) *width = w;
    if (height) *height = h;
    return nullptr;
}
