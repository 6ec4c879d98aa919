// Debug commands: screenshots of the live display, of the wide surface and of raw
// VRAM, the display ring, and the staged screenshot of the next present. Every file
// named by a client is a bare name written in the diagnostics folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "trace/debug_host_view.h"

namespace {

// Sent when the host declines to stage a present shot.
constexpr const char* kPresentShotUnavailable =
    "present_shot unavailable (headless, or the Vulkan backend which has no present readback)";

// Reads the path field (512 bytes) with its default; false after sending the error
// when it is not a bare name.
bool read_path(int id, const char* line, const char* fallback, char (&path)[512]) {
    // A missing path falls back to the command's default name, which then passes through the same
    // check as a client's name.
    if (!json_get_str(line, "path", path, sizeof path)) std::snprintf(path, sizeof path, "%s", fallback);
    if (debug_bare_name_ok(path)) return true;
    send_error(id, kBareNameError);
    return false;
}

// A required path: false after "missing" or the bare-name error.
bool read_required_path(int id, const char* line, const char* missing, char (&path)[512]) {
    if (!json_get_str(line, "path", path, sizeof path)) {
        send_error(id, missing);
        return false;
    }
    if (debug_bare_name_ok(path)) return true;
    send_error(id, kBareNameError);
    return false;
}

// Fills d with the current display state and returns whether there is a picture to read. d is
// filled in either case.
bool display_info(GpuDisplayInfo* d) {
    *d = GpuDisplayInfo{};
    gpu_get_display_info(d);
    // A zero width or height counts as no picture, so callers go on to allocate and encode with
    // nonzero sizes.
    return !d->disabled && d->width != 0 && d->height != 0;
}

// Callers that read VRAM through the CPU-side pixel functions run this first; without it they
// could miss what the renderer has drawn.
void sync_vram() {
    gl_renderer_sync_cpu();
}

// The display ring commands call this before touching the ring, with a label naming the reason for
// the wait.
void render_thread_sync(const char* label) {
    gl_renderer_render_thread_sync(label);
}

// Writes 8-bit RGB as PNG through an open output; null on success, else the error.
const char* finish_png(DebugOutFile* f, const uint8_t* rgb, int w, int h, const char* encode_error) {
    // Whatever the outcome, f has been committed or abandoned on return, so callers must not use
    // it again. A failed commit is reported with the same text as a failed encode.
    if (!png_write_rgb(debug_out_stream(f), rgb, w, h)) {
        debug_out_abandon(f);
        return encode_error;
    }
    return debug_out_commit(f) ? nullptr : encode_error;
}

// Opens, encodes and commits in one call. The callers convert their pixels first, so an allocation
// failure there leaves no output open. The two error texts can be replaced by commands that word
// them differently.
const char* write_png(const char* name, const uint8_t* rgb, int w, int h, const char* open_error = "cannot open file",
                      const char* encode_error = "png encode failed") {
    DebugOutFile* f = debug_out_open(name);
    if (!f) return open_error;
    return finish_png(f, rgb, w, h, encode_error);
}

// 0x??RRGGBB words to RGB bytes.
bool argb_to_rgb(const uint32_t* px, size_t count, std::vector<uint8_t>* rgb) {
    // A failed allocation is turned into false, so the command answers with an error instead of
    // letting the exception leave the handler.
    try {
        rgb->resize(count * 3);
    } catch (...) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        (*rgb)[i * 3] = static_cast<uint8_t>(px[i] >> 16);
        (*rgb)[i * 3 + 1] = static_cast<uint8_t>(px[i] >> 8);
        (*rgb)[i * 3 + 2] = static_cast<uint8_t>(px[i]);
    }
    return true;
}

// Sizes a vector to n zeroed elements and reports an allocation failure as false, for the large
// pixel buffers whose sizes depend on the display.
template <typename T>
bool try_assign(std::vector<T>* v, size_t n) {
    try {
        v->assign(n, T{});
    } catch (...) {
        return false;
    }
    return true;
}

// Both conditions are needed: a backend that supports the wide surface and a positive extra width
// in use. It decides which picture the plain screenshot command takes.
bool wide_engaged() { return gr_wide_supported() && ws_nw_extra() > 0; }

}  // namespace

// Writes the display at native resolution, pixel by pixel from CPU-side VRAM. The output is opened
// before the buffer is allocated, so a failed allocation has to abandon it.
void cmd_screenshot_file(int id, const char* line) {
    char path[512];
    if (!read_path(id, line, "psx_screenshot.png", path)) return;
    GpuDisplayInfo d;
    if (!display_info(&d)) return send_error(id, "display disabled");
    // A 24-bit picture skips the sync and is read from VRAM as it stands.
    if (!d.depth24) sync_vram();
    DebugOutFile* f = debug_out_open(path);
    if (!f) return send_error(id, "cannot open file");
    // Caps the picture at 640 by 512, which bounds the buffer at 640 * 512 * 3 = 983040 bytes.
    const unsigned w = std::min(d.width, 640u), h = std::min(d.height, 512u);
    std::vector<uint8_t> rgb;
    if (!try_assign(&rgb, static_cast<size_t>(w) * h * 3)) {
        debug_out_abandon(f);
        return send_error(id, "alloc failed");
    }
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // Three bytes a pixel, row by row: at w = 320, x = 5 and y = 2 start at byte (2 * 320
            // + 5) * 3 = 1935.
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            gpu_display_pixel_rgb(&d, static_cast<int>(x), static_cast<int>(y), p, p + 1, p + 2);
        }
    if (const char* e = finish_png(f, rgb.data(), static_cast<int>(w), static_cast<int>(h), "png encode failed"))
        return send_error(id, e);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"path\":\"%s\",\"width\":%u,\"height\":%u}", id, path, w, h);
}

// Tries up to three sources in turn: the GL readback, the backend's scaled render, and the native
// render. The first that delivers a full picture wins, and scale is lowered to 1 if it was the
// native one.
void cmd_screenshot_hires(int id, const char* line) {
    char path[512];
    if (!read_path(id, line, "psx_screenshot_hires.png", path)) return;
    GpuDisplayInfo d;
    if (!display_info(&d)) return send_error(id, "display disabled");
    if (d.depth24) return send_error(id, "24bpp scanout (unsupported)");
    int scale = std::max(1, gr_scale());
    const int w = static_cast<int>(std::min(d.width, 640u)), h = static_cast<int>(std::min(d.height, 512u));
    std::vector<uint32_t> px;
    // Room for the scaled picture: a 640 by 512 display at scale 4 needs 2560 * 2048 = 5242880
    // pixels. The native fallback fits in the same buffer, since scale is at least 1.
    if (!try_assign(&px, static_cast<size_t>(scale) * w * scale * h)) return send_error(id, "alloc failed");
    const int count = scale * w * scale * h;
    bool ok = false;
    if (gr_backend() == 1 && scale > 1) {
        int gw = 0, gh = 0;
        // The size that comes back must equal the scaled request. A picture of another size would
        // be read with the wrong row length further down.
        ok = gl_renderer_read_display_hires(static_cast<int>(d.display_x), static_cast<int>(d.display_y), w, h,
                                            px.data(), count, &gw, &gh) >= 1 &&
             gw == scale * w && gh == scale * h;
    }
    // The pitch is in bytes, hence the factor 4, while the result is compared with a pixel count,
    // so a partial picture is turned down.
    if (!ok)
        ok = gr_render_display_hires(px.data(), scale * w * 4, static_cast<int>(d.display_x),
                                     static_cast<int>(d.display_y), w, h) >= count;
    if (!ok && 
        gr_render_display(px.data(), w * 4, static_cast<int>(d.display_x), static_cast<int>(d.display_y), w, h) >= w * h) {
        ok = true;
        // The buffer now holds w * h pixels at its start, so the conversion, the PNG size and the
        // reply must all work with scale 1.
        scale = 1;
    }
    if (!ok) return send_error(id, "no display surface");
    std::vector<uint8_t> rgb;
    if (!argb_to_rgb(px.data(), static_cast<size_t>(scale) * w * scale * h, &rgb)) return send_error(id, "alloc failed");
    if (const char* e = write_png(path, rgb.data(), scale * w, scale * h)) return send_error(id, e);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"path\":\"%s\",\"width\":%u,\"height\":%u,\"scale\":%d}", id, path,
                          static_cast<unsigned>(scale * w), static_cast<unsigned>(scale * h), scale);
}

void cmd_host_osd_shot(int id, const char* line) {
    char path[512];
    if (!read_required_path(id, line, "need path", path)) return;
    const uint32_t* px = nullptr;
    int w = 0, h = 0;
    // The image is borrowed from the host, so it is converted into an own buffer and not freed
    // here.
    if (!debug_host_osd_image(&px, &w, &h) || !px || w <= 0 || h <= 0)
        return send_error(id, "no host OSD text image");
    std::vector<uint8_t> rgb;
    if (!argb_to_rgb(px, static_cast<size_t>(w) * h, &rgb)) return send_error(id, "alloc failed");
    if (const char* e = write_png(path, rgb.data(), w, h, "png write failed", "png write failed")) return send_error(id, e);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"width\":%d,\"height\":%d}", id, w, h);
}

namespace {

// The display ring entry of the request's frame; null after sending the error.
const DisplayRingEntry* ring_entry(int id, const char* line, long long* frame, char (&path)[512]) {
    // A negative frame is treated as missing, which also keeps the unsigned conversion for the
    // slot index meaningful.
    if (!json_get_int(line, "frame", frame) || *frame < 0) {
        send_error(id, "missing frame");
        return nullptr;
    }
    if (!read_required_path(id, line, "missing path", path)) return nullptr;
    // Has to come before the ring is read, so that the entry is not looked up while render work
    // for it is still pending.
    render_thread_sync("display_ring");
    const DisplayRingEntry* ring = display_ring();
    if (!ring) {
        send_error(id, "display ring not started");
        return nullptr;
    }
    // Frames that lie kDisplayRingSize apart share a slot, so the slot alone does not prove that
    // the frame is there. The next test compares the stored frame number and rejects a slot that
    // is empty or holds another frame.
    const DisplayRingEntry& e = ring[static_cast<uint64_t>(*frame) % kDisplayRingSize];
    if (!e.valid || e.frame != static_cast<uint32_t>(*frame)) {
        send_error(id, "frame not in display ring");
        return nullptr;
    }
    return &e;
}

}  // namespace

// Draws a past frame from the pixels and display settings stored with it, so the current display
// mode has no influence. ring_entry has already sent the error when it returns null.
void cmd_display_ring_get(int id, const char* line) {
    long long frame;
    char path[512];
    const DisplayRingEntry* e = ring_entry(id, line, &frame, path);
    if (!e) return;
    const unsigned w = std::min(e->info.width, 640u), h = std::min(e->info.height, 512u);
    std::vector<uint8_t> rgb;
    if (!try_assign(&rgb, static_cast<size_t>(w) * h * 3)) return send_error(id, "alloc failed");
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
                gpu_display_pixel_rgb_in(e->pixels, &e->info, static_cast<int>(x), static_cast<int>(y), p, p + 1, p + 2);
            }
    if (const char* err = write_png(path, rgb.data(), static_cast<int>(w), static_cast<int>(h))) return send_error(id, err);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%d,\"path\":\"%s\",\"width\":%u,\"height\":%u,\"depth24\":%d}",
                          id, static_cast<int>(frame), path, w, h, e->info.depth24 ? 1 : 0);
}

// Writes the entry's whole 1024 by 512 VRAM image as raw 16-bit words, low byte first, with no
// header: 1048576 bytes in all.
void cmd_display_ring_aux(int id, const char* line) {
    long long frame;
    char path[512];
    const DisplayRingEntry* e = ring_entry(id, line, &frame, path);
    if (!e) return;
    DebugOutFile* f = debug_out_open(path);
    if (!f) return send_error(id, "cannot open file");
    uint8_t row[2048];
    size_t words = 0;
    for (size_t y = 0; y < 512; ++y) {
        for (size_t x = 0; x < 1024; ++x) {
            const uint16_t v = e->pixels[y * 1024 + x];
            // Splitting the word by hand fixes the byte order on every host: 0x1234 is written as
            // 34 12.
            row[x * 2] = static_cast<uint8_t>(v);
            row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
        }
        // With an element size of 2, fwrite returns words and not bytes, so a full dump reports
        // 512 * 1024 = 524288. A short write lowers the number in the reply.
        words += std::fwrite(row, 2, 1024, debug_out_stream(f));
    }
    if (!debug_out_commit(f)) return send_error(id, "cannot open file");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%d,\"path\":\"%s\",\"vram_words\":%u}", id,
                          static_cast<int>(frame), path, static_cast<unsigned>(words));
}

// Scans the whole ring; if it was not started, the reply still succeeds with valid, oldest and
// newest at 0.
void cmd_display_ring_stats(int id, const char*) {
    render_thread_sync("display_ring");
    int valid = 0;
    uint32_t oldest = 0, newest = 0;
    if (const DisplayRingEntry* ring = display_ring())
        for (uint32_t i = 0; i < kDisplayRingSize; ++i) {
            if (!ring[i].valid) continue;
            // The first valid entry seeds both bounds. Starting from oldest = 0 without that test,
            // no frame could ever be lower.
            if (valid == 0 || ring[i].frame < oldest) oldest = ring[i].frame;
            if (valid == 0 || ring[i].frame > newest) newest = ring[i].frame;
            ++valid;
        }
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"capacity\":%d,\"valid\":%d,\"oldest_frame\":%u,\"newest_frame\":%u}",
                          id, static_cast<int>(kDisplayRingSize), valid, oldest, newest);
}

// Shows a fixed 512 by 240 window of VRAM from column 0 and row y, whatever the display is set to.
void cmd_dump_buffer(int id, const char* line) {
    const long long y = json_get_int_or(line, "y", 0);
    char path[512];
    if (!read_path(id, line, "psx_buffer.png", path)) return;
    sync_vram();
    DebugOutFile* f = debug_out_open(path);
    if (!f) return send_error(id, "cannot open file");
    constexpr int kW = 512, kH = 240;
    std::vector<uint8_t> rgb;
    if (!try_assign(&rgb, static_cast<size_t>(kW) * kH * 3)) {
        debug_out_abandon(f);
        return send_error(id, "alloc failed");
    }
    // A made-up display record lets the normal pixel function do the decoding. Fields not set
    // below stay zero, so depth24 is off and the pixels are read as 16-bit ones.
    GpuDisplayInfo window{};
    window.display_x = 0;
    window.display_y = static_cast<uint32_t>(y);
    window.width = kW;
    window.height = kH;
    for (int r = 0; r < kH; ++r)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(r) * kW + x) * 3];
                gpu_display_pixel_rgb(&window, x, r, p, p + 1, p + 2);
            }
    if (const char* e = finish_png(f, rgb.data(), kW, kH, "png encode failed")) return send_error(id, e);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"path\":\"%s\",\"y\":%d}", id, path, static_cast<int>(y));
}

void cmd_wide_full(int id, const char* line) {
    const int base_x = static_cast<int>(json_get_int_or(line, "base_x", 0));
    char path[512];
    if (!read_path(id, line, "psx_wide_full.png", path)) return;
    sync_vram();
    // Counted in pixels: 4194304 is 2048 * 2048, or 16 MiB at four bytes each.
    constexpr int kCapacity = 4194304;
    std::vector<uint32_t> px;
    if (!try_assign(&px, kCapacity)) return send_error(id, "alloc failed");
    int w = 0, h = 0;
    // The returned size is tested against the buffer in 64 bits, so a large w * h cannot overflow
    // int and slip past the limit.
    if (gr_wide_dump_full(px.data(), kCapacity, &w, &h, base_x) <= 0 || w <= 0 || h <= 0 ||
        static_cast<long long>(w) * h > kCapacity)
        return send_error(id, "no wide surface (SW backend? native-wide engaged?)");
    std::vector<uint8_t> rgb;
    if (!argb_to_rgb(px.data(), static_cast<size_t>(w) * h, &rgb)) return send_error(id, "alloc failed");
    if (const char* e = write_png(path, rgb.data(), w, h)) return send_error(id, e);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"path\":\"%s\",\"width\":%d,\"height\":%d}", id, path, w, h);
}

// Dumps the scaled wide surface and cuts out the rows of the displayed band. The display state is
// read before the fields because display_x is the default for base_x.
void cmd_screenshot_wide_hires(int id, const char* line) {
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    const int base_x = static_cast<int>(json_get_int_or(line, "base_x", static_cast<long long>(d.display_x)));
    char path[512];
    if (!read_path(id, line, "psx_screenshot_wide_hires.png", path)) return;
    if (d.disabled || d.height == 0) return send_error(id, "display disabled");
    const int scale = std::max(1, gr_scale());
    const long long present_width = ws_nw_present_width();
    // Pixels needed from the surface's first row to the display's last: scale 4, width 427,
    // display_y 240 and height 240 give 16 * 427 * 480 = 3279360.
    const long long want = static_cast<long long>(scale) * scale * present_width * (d.display_y + d.height);
    // The estimate is used from 67108865 to 268435455 pixels; outside that span the capacity is
    // 67108864. Both bounds fit the int parameter below.
    const long long capacity = (want >= 67108865 && want <= 268435455) ? want : 67108864;
    std::vector<uint32_t> px;
    if (!try_assign(&px, static_cast<size_t>(capacity))) return send_error(id, "alloc failed");
    int sw = 0, sh = 0;
    if (gr_wide_dump_full(px.data(), static_cast<int>(capacity), &sw, &sh, base_x) <= 0 ||
        sw <= 0 || sh <= 0 || static_cast<long long>(sw) * sh > capacity)
        return send_error(id, "no wide surface (native-wide not engaged?)");
    const int top = std::max(0, scale * static_cast<int>(d.display_y));
    int band = scale * static_cast<int>(d.height);
    // Trims the band at the surface's end. With scale 2, display_y 240 and height 240, top and
    // band are both 480; a surface of 900 rows leaves a band of 420.
    if (sh < top + band) band = sh - top;
    if (band <= 0) return send_error(id, "display band outside the surface");
    std::vector<uint8_t> rgb;
    // Rows before the band are skipped by moving the source pointer top * sw pixels forward, so
    // the PNG starts at the display's first row.
    if (!argb_to_rgb(px.data() + static_cast<size_t>(top) * sw, static_cast<size_t>(sw) * band, &rgb))
        return send_error(id, "alloc failed");
    if (const char* e = write_png(path, rgb.data(), sw, band)) return send_error(id, e);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"path\":\"%s\",\"width\":%d,\"height\":%d,\"scale\":%d}", id, path, sw,
                          band, scale);
}

// Leaves reading and encoding to write_wide_png, which returns null on success or the error text
// to send.
void cmd_wide_shot(int id, const char* line) {
    char path[512];
    if (!read_path(id, line, "psx_wide.png", path)) return;
    int w = 0, h = 0;
    if (const char* e = write_wide_png(path, &w, &h)) return send_error(id, e);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"path\":\"%s\",\"width\":%d,\"height\":%d}", id, path, w, h);
}

// Picks the wide picture when the wide surface is in use and the native one otherwise. The request
// line is passed on unchanged, so the default file name is that of the chosen command.
void cmd_screenshot(int id, const char* line) {
    if (wide_engaged()) return cmd_wide_shot(id, line);
    cmd_screenshot_file(id, line);
}

// Stages a shot instead of taking one, so the reply comes before the picture exists. It carries
// the sequence number for comparison with a later present_shot_seq reply.
void cmd_present_shot(int id, const char* line) {
    char path[512];
    if (!json_get_str(line, "path", path, sizeof path)) std::snprintf(path, sizeof path, "psx_present_shot.png");
    if (!debug_host_present_shot_request(path)) return send_error(id, kPresentShotUnavailable);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"path\":\"%s\",\"staged\":true,\"seq\":%d}", id, path,
                          static_cast<int>(debug_host_present_shot_seq()));
}

// Reports the host's current sequence number and, as wrote, whether its present shot succeeded. It
// changes nothing, so a client can poll it after staging a shot.
void cmd_present_shot_seq(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"seq\":%d,\"wrote\":%d}", id,
                          static_cast<int>(debug_host_present_shot_seq()),
                          debug_host_present_shot_ok() ? 1 : 0);
}
