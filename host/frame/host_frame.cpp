// The host frame (see host_frame.h).
#include "host/frame/host_frame.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "host/audio/audio_output.h"
#include "trace/frame_counter.h"
#include "host/present/dynres.h"
#include "host/frame/frame_devices.h"
#include "host/services/frame_diag_neighbours.h"
#include "host/diagnostics/frame_diagnostics.h"
#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "host/frame/load_acceleration.h"
#include "host/netplay/netplay.h"
#include "host/netplay/netplay_present.h"
#include "host/services/pad_input_neighbours.h"
#include "platform/png_writer.h"
#include "host/diagnostics/post_load_probe.h"
#include "host/present/present_smoothing.h"
#include "host/diagnostics/runtime_perf_frame.h"
#include "host/present/sw_present.h"
#include "host/present/texture_upload.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "debug/crash/freeze_heartbeat.h"
#include "debug/server/present_image_ring.h"
#include "gpu/neighbour_services.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "platform/clock.h"
#include "platform/executable.h"
#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_render.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/mdec.h"
#include "renderer/gl/gl_present_thread.h"

using namespace sdl3;

// One pacer serves every call to paced_wait, so normal pacing, fast forward and load acceleration
// share the same schedule instead of each starting its own.
FramePacer s_frame_pacer;
// Rewritten each frame from load acceleration and FMV skip, then raised to 1 when fast forward is
// held or latched. A headless frame returns before the fast-forward part and so reflects the first
// two only.
int32_t s_presentation_fast_forward = 0;
// While set, it counts as a held turbo key. host_frame_session_reset leaves it alone, so the latch
// outlives a session reset there.
int32_t g_manual_turbo_latched = 0;
// Raised by present_after_load and cleared only inside present_frame, so the request survives
// frames that are skipped before they reach a present.
bool s_force_present_after_load = false;
int g_low_latency_input = 1;
int g_present_vsync_disabled = 0;
// present_cpu only counts this up, so the three stalls that switch VSync off need not follow one
// another.
int g_present_slow_count = 0;
HostFrameOutcome g_last_host_frame_outcome = {0, 0, -1};
bool s_present_shot_ok = false;
std::atomic<uint32_t> s_present_shot_seq{0};

namespace {

int s_ff_multiplier = -2;  // -2 not read, -1 uncapped, else 2..16
uint32_t turbo_skip = 0;
int32_t s_turbo_present_skip = 0;
int32_t s_fmv_skip_present_skip = 0;
bool turbo_was_down = false;
bool s_disabled_frame_presented = false;
bool s_render_thread_tried = false;
// The scale mode last set on the texture: 1 nearest, 0 linear, -1 unknown. With -1 the comparison
// in present_cpu cannot match, so the mode is set again.
int32_t s_sw_scale_nearest = -1;

// A requested screenshot: the renderer's whole output as PNG, written only
// into the screenshots folder beside the executable under the bare file name
// of the request; the result is published for the requester.
void take_requested_screenshot() {
    char name[512];
    // Once a request is taken, every path below ends in present_shot_done, so a failed readback,
    // conversion or write is still answered, with 0.
    if (!present_shot_take(name, sizeof name)) return;
    bool ok = false;
    if (SDL_Surface* argb = SDL_RenderReadPixels(sdl_renderer, nullptr)) {
        if (SDL_Surface* rgb = SDL_ConvertSurface(argb, SDL_PIXELFORMAT_RGB24)) {
            int w = 0, h = 0, pitch = 0;
            const void* px = nullptr;
            if (SDL_GetSurfaceLayout(rgb, &w, &h, &pitch, &px) && px && w > 0 && h > 0) {
                // The surface's pitch may be larger than w * 3, so the rows are copied one at a
                // time into a buffer without gaps before it goes to the PNG writer.
                std::vector<uint8_t> packed((std::size_t)w * h * 3);
                for (int y = 0; y < h; ++y)
                    std::memcpy(&packed[(std::size_t)y * w * 3], static_cast<const uint8_t*>(px) + (std::size_t)y * pitch,
                                (std::size_t)w * 3);
                ok = screenshot_write_png(platform_executable_dir(nullptr), name, packed.data(), w, h);
            }
            SDL_DestroySurface(rgb);
        }
        SDL_DestroySurface(argb);
    }
    present_shot_done(ok ? 1 : 0);
}


// Step 4: the overlay capture tick and the code provider's poll, timed into
// the runtime performance totals when those are on.
void overlay_frame_work() {
    // The switch is read once, so t0 is a real reading whenever the difference is taken, even if
    // timing is turned on while the work runs.
    const bool timed = g_runtime_perf.enabled;
    uint64_t t0 = timed ? SDL_GetPerformanceCounter() : 0;
    overlay_autocapture_tick();
    if (timed) {
        const uint64_t t1 = SDL_GetPerformanceCounter();
        g_runtime_perf.autocapture_ticks += t1 - t0;
        // Restarting the interval here keeps the capture tick's time out of the provider's total.
        t0 = t1;
    }
    const CodeProvider* provider = code_provider_active();
    if (provider && provider->poll) {
        provider->poll();
        if (timed) g_runtime_perf.provider_poll_ticks += SDL_GetPerformanceCounter() - t0;
    }
}

// A black frame: through OpenGL, or the SDL renderer (created on demand)
// with the on-screen display over it.
void present_blank() {
    if (g_gl_active) {
        gl_renderer_present_blank();
        netplay_note_present();
        return;
    }
    // If the renderer or texture cannot be created the blank is dropped, and netplay is not told
    // of a present that did not happen.
    if ((!sdl_renderer || !sdl_texture) && ensure_sw_sdl_present() != 0) return;
    if (!sdl_renderer) return;
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    host_osd_draw_sdl(sdl_renderer);
    SDL_RenderPresent(sdl_renderer);
    netplay_note_present();
}

// Composes the display into the pixel buffer on the CPU (the wide surface,
// the scaled surface, the 24-bit staging or the 15-bit display, row by row)
// and shows it through the SDL renderer: the letterbox at the configured
// aspect, 4:3 when `at_43`, shrunk for short displays.
void present_cpu(const GpuDisplayInfo& d, int rows, int present_width, bool wide, bool at_43_flag,
                 bool projection, PresentRingRecord* record, bool local_view, int lx, int ly, int lw, int lh,
                 int slot) {
    const bool native_scale = netplay_forces_native_scale();
    // CPU upscaling applies only to 15-bit pictures shown by the SDL renderer with a scale of 2 or
    // more. The other cases compose at native size, and a wide render below replaces S with its
    // own scale.
    int S = (g_gl_active || d.depth24 || g_video_scale < 2 || native_scale) ? 1 : g_video_scale;
    uint32_t* buf = sdl_pixel_buf;
    bool rendered_wide = false;
    int W = (int)d.width;
    if (wide) {
        const int g = std::max(1, gr_scale());
        // Counted in pixels, with the scale applied to both axes: scale 2, width 428 and height
        // 240 need 856 * 480 = 410880. The capacity test stands first in the condition so that
        // nothing is written into a buffer that is too small.
        const std::size_t need = (std::size_t)g * present_width * g * d.height;
        if (need <= sdl_pixel_buf_capacity &&
            gr_render_wide_display(buf, g * present_width * 4, (int)d.display_x, (int)d.display_y, (int)d.height) > 0) {
            rendered_wide = true;
            S = g;
            W = present_width;
        } else {
            // present_frame has already committed this record as wide, so it is corrected in place
            // to say what was really shown. W stays at the display width and the normal
            // composition below fills the buffer.
            record->kind = PRESENT_CANONICAL;
            record->wide_fallback = 1;
            record->present_width = (uint16_t)d.width;
        }
    }
    if (!rendered_wide) {
        if (S >= 2) {
            gr_render_display_hires(buf, (int)d.width * S * 4, (int)d.display_x, (int)d.display_y, (int)d.width,
                                    (int)d.height);
        } else if (d.depth24) {
            depth24_stage_scanout(&d, buf, (int)d.width);
        } else {
            // Rows are packed at a stride of d.width with no padding, which the crop, blend and
            // upload steps below rely on.
            for (int r = 0; r < (int)d.height; ++r) gpu_display_row_argb(&d, r, buf + (std::size_t)r * d.width, (int)d.width);
        }
    }
    int w = W * S;
    int h = rows * S;
    // Netplay crops: the local view cut out of the scaled picture, else the
    // local half of a split screen.
    bool cropped = false;
    // The view must be non-empty and lie wholly inside the composed picture after scaling;
    // otherwise the copy would read past it. A view that fails the test falls through to the
    // split-screen crop.
    if (local_view && lw > 0 && lh > 0 && lx >= 0 && ly >= 0 && (lx + lw) * S <= w && (ly + lh) * S <= h) {
        // The crop is done in place. Since lw * S is at most w, a row's destination never lies
        // beyond its source, so going top to bottom overwrites no row still to be read. With w =
        // 640, lx = 160, lw = 160, ly = 0 and S = 2, row r moves from r * 640 + 320 to r * 320.
        // The ranges can overlap, hence memmove.
        for (int r = 0; r < lh * S; ++r)
            std::memmove(buf + (std::size_t)r * lw * S, buf + (std::size_t)(ly * S + r) * w + (std::size_t)lx * S,
                         (std::size_t)lw * S * sizeof(uint32_t));
        w = lw * S;
        h = lh * S;
        cropped = true;
    } else if (slot >= 0 && crop_present_to_netplay_local_viewport(buf, &w, h)) {
        cropped = true;
    }
    // A cropped picture fills the configured aspect. Otherwise 4:3 is used when the caller asked
    // for it, or when the projection wants it and no wide picture was rendered.
    const bool at_43 = !cropped && (at_43_flag || (projection && !rendered_wide));
    smooth_60_present(buf, (uint32_t)w, (uint32_t)h, !at_43_flag && !d.depth24 && !g_gl_active && !g_vk_active);
    present_image_ring_feed_argb((int32_t)s_frame_count, buf, w, h, w);  // thumbnails for the debug server
    // Blending is limited to native-size 15-bit pictures on the SDL path, and gives way to 60 fps
    // smoothing. The pixel count is formed in 64 bits before it is narrowed.
    if (frame_blend_configured() && !rendered_wide && !g_gl_active && !g_vk_active && !d.depth24 && S == 1 &&
        !g_smooth_60fps)
        frame_blend_apply(buf, (uint32_t)((uint64_t)w * h), true);
    // With OpenGL the composed buffer is handed over here, and everything after this branch
    // concerns the SDL renderer alone.
    if (g_gl_active) {
        gl_renderer_set_fmv_filter(g_video_fmv_filter);
        gl_renderer_note_present_depth24(d.depth24 ? 1 : 0);
        gl_renderer_present(buf, w, h, g_video_aa, at_43 ? 1 : 0, 0);
        netplay_note_present();
        return;
    }
    if ((!sdl_renderer || !sdl_texture) && ensure_sw_sdl_present() != 0) return;
    if (!sdl_renderer) return;
    // Remembered because the next call may replace the texture, and a replacement does not carry
    // over the scale mode that s_sw_scale_nearest describes.
    SDL_Texture* const before = sdl_texture;
    if (ensure_sdl_present_texture(std::max(w, 1), std::max(h, 1)) != 0 || !sdl_texture) return;
    if (sdl_texture != before) s_sw_scale_nearest = -1;  // a new texture starts from its own mode
    // Only the rows that differ from what the texture already holds.
    const TextureUploadBand band = texture_upload_band(sdl_texture_generation, buf, w, h);
    // An empty band means the texture already holds this picture, so it is drawn again without an
    // upload. If an upload fails, the record of the texture's contents no longer holds and is
    // reset.
    if (band.count > 0) {
        const SDL_Rect up = {0, band.first, w, band.count};
        if (!SDL_UpdateTexture(sdl_texture, &up, buf + (std::size_t)band.first * w, w * 4)) texture_upload_reset();
    }
    GpuDisplayInfo now;
    gpu_get_display_info(&now);
    // Packs the display origin into one value, y in the upper half and x in the lower: x = 320, y
    // = 16 gives 16 * 65536 + 320 = 1048896.
    gpu_timeline_note(6, 3, (int32_t)((now.display_y << 16) | now.display_x));
    const int L = native_scale ? 1 : g_video_scale;
    // One black row below the picture, so filtering at the bottom edge never
    // samples older texture content (the texture only grows); uploads of the
    // same size leave it in place.
    if (w > 0 && h > 0 && h < L * 576 && h < sdl_texture_height && texture_upload_pad_needed()) {
        // Static so the storage is kept between frames; assign still refills it to the current
        // width each time.
        static std::vector<uint32_t> black_pad;
        black_pad.assign((std::size_t)w, 0xFF000000u);
        const SDL_Rect pad = {0, h, w, 1};
        if (!SDL_UpdateTexture(sdl_texture, &pad, black_pad.data(), w * 4)) texture_upload_reset();
    }
    int ow = 0, oh = 0;
    PresentRect p;
    if (SDL_GetCurrentRenderOutputSize(sdl_renderer, &ow, &oh) && ow > 0 && oh > 0) {
        SDL_SetRenderLogicalPresentation(sdl_renderer, 0, 0, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        int num = at_43 ? 4 : g_video_aspect_num, den = at_43 ? 3 : g_video_aspect_den;
        const char* oa = std::getenv("PS1_ZENDREL_OUTPUT_ASPECT");
        // The environment override replaces even a 4:3 choice. at_43 itself is unchanged and is
        // still passed on, so short displays are shrunk under an override too.
        if (oa && std::strcmp(oa, "16:9") == 0) num = 16, den = 9;
        else if (oa && std::strcmp(oa, "21:9") == 0) num = 21, den = 9;
        const char* fill = std::getenv("PS1_ZENDREL_FILL_SCREEN");
        p = sw_present_fit(ow, oh, num, den, fill && fill[0] == '1', at_43, rows);
    } else {
        // Without a usable output size the rectangle is laid out in logical units, g_logical_w by
        // 480 times the scale, instead of output pixels.
        p = sw_present_logical(L, g_logical_w, at_43, rows);
    }
    // 24-bit pictures are drawn with nearest sampling whatever g_video_aa says; others are
    // filtered when it is on.
    const int nearest = (d.depth24 || !g_video_aa) ? 1 : 0;
    if (nearest != s_sw_scale_nearest) {
        SDL_SetTextureScaleMode(sdl_texture, nearest ? SDL_SCALEMODE_NEAREST : SDL_SCALEMODE_LINEAR);
        s_sw_scale_nearest = nearest;
    }
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    const SDL_Rect src = {0, 0, w, h};
    const SDL_Rect dst = {p.x, p.y, p.w, p.h};
    psx_sdl_render_copy(sdl_renderer, sdl_texture, &src, &dst);
    host_osd_draw_sdl(sdl_renderer);
    // Must come after the picture and the on-screen display are drawn, so both are in the shot,
    // and before SDL_RenderPresent, after which the back buffer's contents can no longer be relied
    // on.
    take_requested_screenshot();
    s_sw_hold_src = src;
    s_sw_hold_dst = dst;
    s_sw_hold_valid = true;
    latency_ring_mark(2);
    // Only the present call lies between the two readings, so slow composition or uploading does
    // not count as a stall.
    const uint64_t t0 = platform_perf_counter();
    SDL_RenderPresent(sdl_renderer);
    const uint64_t spent = platform_perf_counter() - t0;
    latency_ring_mark(3);
    netplay_note_present();
    // Presents that stall (251 ms or more) three times switch VSync off once.
    if (!g_present_vsync_disabled && spent * 1000 >= 251 * platform_perf_frequency()) {
        // The flag is set only if SDL accepts the change. If it refuses, the count stays at 3 or
        // more and the next stall tries again.
        if (++g_present_slow_count >= 3 && SDL_SetRenderVSync(sdl_renderer, 0)) g_present_vsync_disabled = 1;
    }
}

// Picks one of three routes for the current display: a black frame, a direct OpenGL present, or
// present_cpu. Each direct OpenGL route returns once it has presented; what is left over falls
// through to the CPU route at the end.
void present_frame() {
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    if (s_force_present_after_load && g_gl_active) gl_renderer_flush_cpu_uploads();
    depth24_cutover_tick(d.depth24 != 0);
    // A disabled or empty display is shown as black once and then left on screen, while the ring
    // still gets a record each time. A load forces one more black present, since the screen may
    // hold a picture from before it.
    if (d.width == 0 || d.height == 0 || d.disabled) {
        smooth_60_reset();
        present_ring_commit(PRESENT_BLANK, (int)d.width, (int)d.height, 0);
        if (!s_disabled_frame_presented || s_force_present_after_load) present_blank();
        s_disabled_frame_presented = true;
        s_force_present_after_load = false;
        return;
    }
    s_disabled_frame_presented = false;
    s_force_present_after_load = false;
    // A 24-bit picture may state its own frame height, which wins over the display height when it
    // is not zero.
    const int rows = (d.depth24 && d.frame_height) ? (int)d.frame_height : (int)d.height;
    const bool native43 = d.depth24 || g_ws_engaged || gpu_ws_present_native_43();
    if (g_gl_active) gl_renderer_set_interpolation_suspended((native43 || mdec_recently_active(2)) ? 1 : 0);
    int lx = 0, ly = 0, lw = 0, lh = 0;
    const bool local_view = netplay_game_local_view(d, &lx, &ly, &lw, &lh);
    const int slot = netplay_local_viewport_slot();
    int present_width = (int)d.width;
    bool wide = false;
    // Native widescreen is ruled out by 24-bit video, forced 4:3 and a netplay local view. A
    // split-screen slot uses the viewport's own width if there is one; otherwise the extra columns
    // are added, so 320 with 106 extra gives 426.
    if (!d.depth24 && !native43 && !g_ws_engaged && ws_native_wide_active() && gr_wide_supported() && !local_view) {
        const int viewport_width = slot >= 0 ? gpu_ws_netplay_local_viewport_width() : 0;
        present_width = viewport_width > 0 ? viewport_width : (int)d.width + ws_nw_extra();
        wide = true;
    }
    // The buffer is sized for the larger of the two scales before any composition starts, at most
    // 4. A 320 by 240 picture at scale 2 needs 320 * 240 * 4 = 307200 pixels. present_cpu checks
    // the capacity again for wide pictures because gr_scale is not clamped there.
    const int s = std::clamp(std::max(gr_scale(), g_video_scale), 1, 4);
    const std::size_t need = (std::size_t)std::max<uint32_t>((uint32_t)rows, d.height) * present_width * s * s;
    if (!ensure_sdl_pixel_buf_capacity(need)) return;
    bool projection;
    if (g_ws_engaged) {
        projection = false;
    } else if (g_netplay_local_viewport == 1 && g_netplay_local_viewport_projection == 0) {
        g_ws_projection_mode = 2;
        projection = true;
    } else {
        projection = g_ws_native_wide != 0;
    }
    // The record is kept because present_cpu may have to change its kind if the wide render fails.
    PresentRingRecord* record = present_ring_commit(native43 ? PRESENT_NATIVE43 : wide ? PRESENT_WIDE : PRESENT_CANONICAL,
                                                    (int)d.width, rows, present_width);
    if (g_gl_active && !g_gl_fbo_present) {
        // Netplay: the local view, or the local half of a split screen (from
        // the wide source when native widescreen gives the viewport a width).
        if (local_view) {
            gl_renderer_present_vram((int)d.display_x + lx, (int)d.display_y + ly, lw, lh, g_video_aa, 1);
            netplay_note_present();
            return;
        }
        if (slot >= 0 && !d.depth24) {
            if (wide) {
                gl_renderer_present_vram(gpu_ws_netplay_local_viewport_base_x(), (int)d.display_y, present_width,
                                         (int)d.height, g_video_aa, 0);
            } else {
                // The right half is measured from the right edge, so an odd width drops the middle
                // column: a width of 321 gives halves of 160 starting at 0 and 161.
                const int half = (int)d.width / 2;
                gl_renderer_present_vram((int)d.display_x + (slot == 1 ? (int)d.width - half : 0), (int)d.display_y,
                                         half, (int)d.height, g_video_aa, 0);
            }
            netplay_note_present();
            return;
        }
        if (!d.depth24 && wide) {
            // A result of 0 means nothing was shown, and control goes on to the CPU route below.
            if (gl_renderer_present_wide_fbo((int)d.display_x, (int)d.display_y, (int)d.height, g_video_aa) != 0) {
                netplay_note_present();
                return;
            }
        } else if (!d.depth24) {
            gl_renderer_present_vram((int)d.display_x, (int)d.display_y, present_width, (int)d.height, g_video_aa,
                                     (native43 || projection) ? 1 : 0);
            netplay_note_present();
            return;
        }
    }
    // present_cpu composes from data on the CPU side, so the OpenGL renderer is synchronised
    // first. 24-bit pictures go without this step.
    if (g_gl_active && !d.depth24) gl_renderer_sync_cpu();
    present_cpu(d, rows, present_width, wide, native43, projection, record, local_view, lx, ly, lw, lh, slot);
}

// The window's aspect as the display aspect: its own shape (or the
// configured maximum) when wider than 4:3, else 4:3.
void adaptive_display_aspect() {
    int w = 0, h = 0;
    // If the window has no usable size, the aspect in force is kept; this also keeps a zero height
    // out of adaptive_aspect_for.
    if (!SDL_GetWindowSize(sdl_window, &w, &h) || w <= 0 || h <= 0) return;
    int num = 4, den = 3;
    adaptive_aspect_for(w, h, g_ws_adaptive_max_num, g_ws_adaptive_max_den, &num, &den);
    // The cross product tests num/den > 4/3 without rounding: for 16:9, 36 < 48 holds. A 4:3
    // result is not adjusted.
    if (g_ws_native_wide && 4 * den < 3 * num) gl_renderer_fit_wide_aspect(gpu_ws_display_width(), &num, &den);
    // This runs every frame while the adaptive view is on, so an unchanged aspect must leave
    // before the renderer and projection are updated.
    if (num == g_video_aspect_num && den == g_video_aspect_den) return;
    g_video_aspect_num = num;
    g_video_aspect_den = den;
    gl_renderer_set_display_aspect(num, den);
    if (sdl_renderer) {
        // Multiplies before dividing to keep precision: 16:9 at scale 2 gives 16 * 2 * 480 / 9 =
        // 1706.
        g_logical_w = num * g_video_scale * 480 / den;
        SDL_SetRenderLogicalPresentation(sdl_renderer, g_logical_w, g_video_scale * 480,
                                         SDL_LOGICAL_PRESENTATION_LETTERBOX);
    }
    refresh_widescreen_projection();
}

// Widescreen waits for the game to start while engaged; from then on the
// projection is refreshed every frame.
void widescreen_engagement() {
    if (g_ws_engaged) {
        if (!fntrace_is_game_started()) return;
        g_ws_engaged = false;
        g_ws_projection_mode = -1;
    }
    refresh_widescreen_projection();
}

}  // namespace

// Pacer waits are measured on the platform counter; the diagnostics count in
// SDL performance-counter ticks.
static uint64_t pacer_ticks_to_perf(uint64_t ticks) {
    const uint64_t pf = platform_perf_frequency(), sf = SDL_GetPerformanceFrequency();
    if (pf == sf) return ticks;
    // The product of ticks and frequency could overflow 64 bits, so it is formed in long double.
    // 166667 ticks at 10 MHz become 16666700 at 1 GHz.
    return (uint64_t)((long double)ticks * sf / pf);
}

// A pacing wait, counted into the runtime performance totals when those are on.
void paced_wait(double interval_ms, uint64_t* spent) {
    const uint64_t ticks = pacer_ticks_to_perf(frame_pacer_wait(&s_frame_pacer, interval_ms));
    if (g_runtime_perf.enabled) g_runtime_perf.pacer_ticks += ticks;
    // spent is optional; callers that do not need the waiting time leave it null.
    if (spent) *spent = ticks;
}

// Needs a positive height, because the reduced height becomes the denominator. The w - 1 gives one
// pixel of tolerance: 641x480 is still 4:3 (1920 < 1920 fails), while 642x480 counts as wider.
void adaptive_aspect_for(int w, int h, int max_num, int max_den, int* num, int* den) {
    if (4LL * h < 3LL * (w - 1)) {
        // A maximum below 1 in either part means no limit. Otherwise the shapes are compared by
        // cross multiplication: 2560x1080 against 16:9 gives 23040 >= 17280, so the result is
        // 16:9.
        if (max_num >= 1 && max_den >= 1 && (int64_t)max_den * w >= (int64_t)h * max_num) {
            *num = max_num;
            *den = max_den;
        } else {
            // Euclid's algorithm finds the greatest common divisor to reduce the window's shape:
            // 1920x1080 has 120, giving 16:9.
            int a = w, b = h;
            while (b != 0) {
                const int t = a % b;
                a = b;
                b = t;
            }
            *num = w / a;
            *den = h / a;
        }
    } else {
        *num = 4;
        *den = 3;
    }
}

// Centres the picture on a surface 480 * scale high. Scale 2, logical width 1706, 4:3 and 224 rows
// give a width of 1280 at x = 213 and a height of 960 * 224 / 240 = 896 at y = 32.
PresentRect sw_present_logical(int scale, int logical_w, bool at_43, int rows) {
    const int L = scale;
    int dh = L * 480;
    const int dw = at_43 ? L * 640 : logical_w;
    int dy = 0;
    if (at_43 && rows >= 1 && rows <= 239) {
        const int sh = std::max(1, L * 480 * rows / 240);
        dy = (dh - sh) / 2;
        dh = sh;
    }
    return {(logical_w - dw) / 2, dy, dw, dh};
}

// Fits by width first and by height if that is too tall: 4:3 in 1920x1080 would need 1440 lines,
// so it becomes 1440x1080 at x = 240. Filling, or a ratio that is not positive, returns the whole
// output.
PresentRect sw_present_fit(int ow, int oh, int num, int den, bool fill, bool at_43, int rows) {
    PresentRect r = {0, 0, ow, oh};
    if (fill || num <= 0 || den <= 0) return r;
    int w = ow, h = (int)((int64_t)ow * den / num);
    if (h > oh) {
        w = (int)((int64_t)oh * num / den);
        h = oh;
    }
    r = {(ow - w) / 2, (oh - h) / 2, w, h};
    // Only 4:3 pictures of 1 to 191 rows shrink, measured against 240: 160 rows in a height of
    // 1080 give 720, moved down by 180. The minimum of 1 keeps the rectangle from vanishing.
    if (at_43 && rows >= 1 && rows <= 191) {
        const int sh = std::max(1, rows * h / 240);
        r.y += (h - sh) / 2;
        r.h = sh;
    }
    return r;
}

int manual_fast_forward_multiplier() {
    // The environment is read once and the result cached, because this is asked on every
    // fast-forward frame.
    if (s_ff_multiplier != -2) return s_ff_multiplier;
    const char* v = std::getenv("PSX_FAST_FORWARD_SPEED");
    int m = 4;
    if (v && *v) {
        if (std::strcmp(v, "max") == 0 || std::strcmp(v, "MAX") == 0 || std::strcmp(v, "0") == 0) {
            m = -1;
        } else {
            const int n = std::atoi(v);
            // Text that is not a number, or a number outside 2 to 16, leaves the default of 4:
            // "1", "17" and "abc" all give 4.
            if (n >= 2 && n <= 16) m = n;
        }
    }
    s_ff_multiplier = m;
    return m;
}

void manual_fast_forward_multiplier_reset() { s_ff_multiplier = -2; }

// Clearing the first flag lets a blank display be drawn again; setting the second also makes
// present_frame flush pending CPU uploads when OpenGL is active.
void present_after_load() {
    s_disabled_frame_presented = false;
    s_force_present_after_load = true;
}

void fast_forward_toggle_flip() {
    // Flipped first, so the message describes the new state. sdl_vblank_present_body shows no
    // message of its own while the latch is set.
    g_manual_turbo_latched = !g_manual_turbo_latched;
    if (!g_manual_turbo_latched) {
        host_osd_push("Fast forward: off", 900);
        return;
    }
    const int m = manual_fast_forward_multiplier();
    char text[64];
    if (m < 0) std::snprintf(text, sizeof text, "Fast forward: max (locked)");
    else std::snprintf(text, sizeof text, "Fast forward: %dx (locked)", m);
    host_osd_push(text, 900);
}

// When OpenGL interpolation sets the cadence, a second wait here would slow the game down. A
// period of 0 or less means there is no rate to pace to.
bool present_should_wall_pace() {
    if (g_frame_interpolation && g_gl_active && gl_renderer_interpolation_owns_cadence()) return false;
    return g_frame_period_ms > 0;
}

void host_frame_session_reset() {
    s_frame_pacer = FramePacer{};
    turbo_skip = 0;
    turbo_was_down = false;
    s_disabled_frame_presented = false;
    s_sw_hold_valid = false;
    texture_upload_reset();
    s_presentation_fast_forward = 0;
    s_fmv_skip_present_skip = 0;
    frame_devices_reset();
}

// Runs one guest blank from end-of-run checks through input, audio and hooks to pacing and the
// present. Device work comes before the first skip test, so a frame that is not shown has still
// been emulated in full. The many early returns are why the caller, not this function, does the
// closing work.
void sdl_vblank_present_body(HostFrameOutcome* outcome) {
    // On every exit: the frame's end is stamped for the runtime performance
    // report, then the post-load probe runs (destroyed in reverse order).
    PostLoadProbeScope probe;
    const RuntimePerfFrameScope perf_scope;
    *outcome = {0, 0, -1};
    psx_scheduler_top_level_resume_clear();
    ++s_frame_count;
    // The freeze heartbeat's record of this blank (its thread reads nothing else).
    freeze_heartbeat_publish();
    host_poll_end_requests();
    end_run_if_guest_halted();
    host_frame_local_mouse_begin();
    host_frame_diagnostics_step();
    overlay_frame_work();
    host_frame_hotkey_claims();
    if (!g_headless) {
        host_frame_local_mouse_begin();
        drain_host_events();
        host_pad_hotkey_toggles();
        psx_rewind_note_frame();
        psx_rewind_present_tick((uint32_t)SDL_GetTicks());
        // An open menu or rewind view holds the frame here, ahead of the controller step below, so
        // pads are framed after it has closed.
        if (savestate_menu_open) savestate_menu_host_pause_loop();
        if (psx_rewind_is_open()) rewind_host_pause_loop();
    }
    const bool netplay = psx_netplay_active() != 0;
    outcome->netplay = netplay ? 1 : 0;
    outcome->admit_arg = -1;
    if (netplay) psx_netplay_finish_frame();
    else frame_controllers_into_sio(g_headless);
    if (!g_headless || rumble_trace_enabled()) update_controller_rumble();
    latency_ring_frame_begin();
    // While frames are being run again for netplay or the self-check, the CD boost and the audio
    // update are left out, so they do not happen twice for the same frame.
    const bool resim = psx_netplay_is_resimulating() || psx_selfcheck_resim_active();
    if (!resim) cdrom_savestate_boost_vblank();
    const bool accelerated = load_acceleration_frame((uint32_t)s_frame_count, (uint32_t)SDL_GetTicks());
    probe.turbo = accelerated;
    // The order of the conditions matters: fmv_skip_frame is not called at all during netplay or a
    // self-check.
    const bool fmv_skip = !netplay && !psx_selfcheck_resim_active() && fmv_skip_frame();
    if (!resim) sdl_audio_update(s_frame_count, fmv_skip, accelerated);
    s_presentation_fast_forward = (accelerated || fmv_skip) ? 1 : 0;
    mod_run_frame_hooks();
    if (g_ws_adaptive_view && sdl_window) adaptive_display_aspect();
    widescreen_engagement();
    // Headless runs stop here, after devices, audio and hooks have advanced, so they neither wait
    // nor present.
    if (g_headless) {
        outcome->present_skipped = 1;
        return;
    }
    refresh_host_display_cadence(0, 0);

    const bool held = host_turbo_key_held() || g_manual_turbo_latched;
    if (held) {
        const int m = manual_fast_forward_multiplier();
        // Multiples of 2 to 4 show one frame in two; higher ones and the uncapped mode show one in
        // four.
        const uint32_t mask = (m < 0 || m > 4) ? 3u : 1u;
        s_presentation_fast_forward = 1;
        if (!turbo_was_down && !g_manual_turbo_latched) {
            char text[48];
            if (m < 0) std::snprintf(text, sizeof text, "Fast forward: max");
            else std::snprintf(text, sizeof text, "Fast forward: %dx", m);
            host_osd_push(text, 900);
        }
        turbo_was_down = true;
        // The wait stands before the skip test so that hidden frames are paced too: a 20 ms period
        // at 4x waits on a 5 ms interval. Uncapped mode (-1) does not wait.
        if (m >= 2 && g_frame_period_ms > 0) {
            paced_wait(g_frame_period_ms / m);
            latency_ring_mark(1);
        }
        turbo_skip = (turbo_skip + 1) & mask;
        if (turbo_skip != 0) {
            outcome->present_skipped = 1;
            return;
        }
    } else {
        turbo_skip = 0;
        turbo_was_down = false;
    }
    // Load acceleration: paced at a multiple (or not at all), one frame in 30 shown.
    bool load_waited = false;
    if (accelerated) {
        ++g_turbo_loads_frames;
        if (g_turbo_load_wall_multiplier >= 2 && g_frame_period_ms > 0) {
            paced_wait(g_frame_period_ms / g_turbo_load_wall_multiplier);
            latency_ring_mark(1);
            // Stops the normal full-period wait further down from being added to the shortened
            // one.
            load_waited = true;
        }
        s_turbo_present_skip = (s_turbo_present_skip + 1) % 30;
        if (s_turbo_present_skip != 0) {
            outcome->present_skipped = 1;
            return;
        }
    }
    // This counter is separate from the load one, so a frame that is both accelerated and skipping
    // FMV must pass both tests to be shown.
    if (fmv_skip) {
        s_fmv_skip_present_skip = (s_fmv_skip_present_skip + 1) % 30;
        if (s_fmv_skip_present_skip != 0) {
            outcome->present_skipped = 1;
            return;
        }
    }
    if (netplay) {
        GpuDisplayInfo d;
        gpu_get_display_info(&d);
        if (netplay_fmv_present_divider_skip(d)) return;
    }
    if (!netplay && !psx_selfcheck_resim_active()) {
        // The full-period wait is for ordinary local play; frames already paced by fast forward or
        // load acceleration do not wait again.
        if (!held && !load_waited && present_should_wall_pace()) {
            uint64_t spent = 0;
            paced_wait(g_frame_period_ms, &spent);
            if (g_dynres.enabled) dynres_add_pacer_ticks(spent);
            g_frame_report_wait_ticks += spent;
            latency_ring_mark(1);
        }
        // Done after the wait, as late as possible before the present, because input read earlier
        // would be older by the length of the wait.
        if (g_low_latency_input && !psx_selfcheck_input_locked()) host_low_latency_input();
    }
    if (gpu_depth24_present_hold_tick()) return;
    if (netplay && netplay_resim_present_hold()) return;
    // Set only when no skip or hold has ended the frame, so the probe's work on exit can tell
    // presented frames from the rest.
    probe.reached = true;
    present_frame();
}

// The OpenGL render thread: tried once when requested; every frame it is fed
// frame generation's rates and the frame boundary.
static void render_thread_frame() {
    if (!g_render_thread) return;
    if (!s_render_thread_tried) {
        // Marked before the attempt, so a failed start is reported once and not retried every
        // frame.
        s_render_thread_tried = true;
        gl_renderer_set_present_thread(g_present_thread, g_present_thread_slots);
        if (g_gl_active && gr_backend() == 1 && gl_renderer_render_thread_start(g_render_thread_frames)) {
            std::printf("quillomar: render thread on (OpenGL, %d frame(s) in flight)\n", g_render_thread_frames);
            if (g_frame_generation) {
                gl_renderer_set_frame_generation_method(g_frame_generation_method);
                gl_renderer_set_frame_generation(1);
                std::printf("quillomar: Smooth motion (frame generation) on (render thread, from surplus only)\n");
            }
        } else {
            std::printf("quillomar: render thread requested but not started (needs the OpenGL backend without "
                        "netplay, frame interpolation or a 24-bit display)\n");
            // Without an OpenGL context the start's "not drawn" notice has
            // named it already.
            if (g_frame_generation && g_gl_active)
                std::printf("quillomar: Smooth motion (frame generation) needs the render thread; off\n");
        }
        std::fflush(stdout);
    }
    if (g_frame_generation) {
        // With g_video_vsync at 2 the maximum refresh rate is used if known, otherwise the current
        // one. The guest rate is 1000 over the period, so 20 ms gives 50 Hz, and an unknown period
        // gives 0 instead of a division by zero.
        const double host_hz = (g_video_vsync == 2 && g_host_refresh_max_hz > 0) ? g_host_refresh_max_hz
                                                                                 : g_host_refresh_hz;
        const double guest_hz = g_guest_frame_period_ms > 0 ? 1000.0 / g_guest_frame_period_ms : 0.0;
        gl_renderer_frame_gen_configure(host_hz, guest_hz);
    }
    gl_renderer_render_thread_frame_boundary();
}

// Wraps the body so that the steps after it run however early the body returned. The outcome is
// published before them, and the netplay tail comes last, even for a frame whose present was
// skipped.
void sdl_vblank_present() {
    sync_guest_cadence_to_video_standard();
    HostFrameOutcome outcome;
    sdl_vblank_present_body(&outcome);
    g_last_host_frame_outcome = outcome;
    render_thread_frame();
    psx_selfcheck_flush_load();
    if (g_dynres.enabled && g_gl_active) dynres_frame_step();
    if (outcome.netplay) netplay_vblank_tail(outcome.admit_arg, outcome.present_skipped != 0);
}
