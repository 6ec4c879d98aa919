// The CPU copy of VRAM kept coherent with GPU drawing: readback, the three
// authority modes, the 24-bit display policy, restage after a savestate,
// display reads, peeks, the comparison and the present probes.
#include <algorithm>
#include <cstring>
#include <new>

#include "gpu/gpu_display.h"
#include "gpu/neighbour_services.h"
#include "gpu/sw_raster.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/draw/neighbours.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "trace/host_view.h"

// Decides which copy of VRAM is the truth and moves words between them. While the GPU is
// authoritative, its drawing is marked dirty and ensure_cpu reads it back into s_vram on demand;
// under HD native authority, dual CPU authority or the 24-bit skip, the marks are dropped and
// s_vram stands. A readback needs a fixed order: pending batches and queued uploads reach the
// surface, pack_flush brings the 1x copy up to date, and only then is that copy read. Entry points
// such as the peek and the comparison sync with the render thread before doing so.
GlSkipBand s_d24_skip_fb{};
uint8_t s_hd_authority_pending = 0;
int s_rth_a0_open = 0;

namespace {

// Each flush is preceded by a note of its call site, and each caller passes its own pair of
// numbers, so a flush can be traced back to what forced it.
void flush_batches(uint32_t flat_site, uint32_t tex_site) {
    batch_site_note(1, flat_site);
    flush_flat_batch_impl();
    batch_site_note(0, tex_site);
    flush_tex_batch_impl();
}

bool on_render_thread() { return rt_on_render_thread() != 0; }

// The flag and the rectangle go together: a set flag with no valid rectangle makes ensure_cpu read
// all of VRAM.
void clear_cpu_dirty() {
    s_gpu_dirty = false;
    s_cpu_dirty = GlDirtyRect{};
}

// Reads a rectangle of the 1x copy as console words (row pitch in words).
void read_raw(int x, int y, int w, int h, uint16_t* dst, int pitch_words) {
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_raw_fbo);
    // The row length lets a small rectangle land inside a 1024-word-wide image. Alignment 2 keeps
    // odd widths tight: at the default 4, rows of 3 words would start 8 bytes apart instead of 6.
    g_gl.PixelStorei(GL_PACK_ROW_LENGTH, pitch_words);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 2);
    g_gl.ReadPixels(x, y, w, h, GL_RED_INTEGER, GL_UNSIGNED_SHORT, dst);
    g_gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void restage_all() {
    // One rectangle over the whole of VRAM replaces whatever was queued.
    s_up_nrects = 0;
    s_d24_skip_fb.valid = false;
    s_depth24_skip_up.store(false, std::memory_order_relaxed);
    up_add(0, 0, 1023, 511);
    flush_cpu_upload();
    // A full upload makes the copies equal, but that is relied on only while no other authority
    // may change one side alone.
    s_up_in_step = !s_hd_native_authority && !s_cpu_auth_dual;
}

}  // namespace

void ensure_cpu() {
    if (!s_raster_ok || !s_gpu_dirty || on_render_thread()) return;
    // Here the CPU words are the truth, so the GPU's drawing is forgotten rather than read over
    // them.
    if (s_hd_native_authority || s_cpu_auth_dual || s_depth24_skip_up || host_view_netplay_active()) {
        s_up_in_step = false;  // GPU drawing without a record from here on
        clear_cpu_dirty();
        return;
    }
    flush_batches(6101, 6102);
    // Queued CPU writes must go up before the read, or the readback would put older words over
    // them in s_vram.
    flush_cpu_upload();
    pack_flush();
    // Without a recorded rectangle all 1024 x 512 words are read. Otherwise only the rectangle is,
    // in place: one starting at (64, 2) goes to index 2 * 1024 + 64 = 2112.
    const GlDirtyRect r = s_cpu_dirty.valid ? s_cpu_dirty : GlDirtyRect{0, 0, 1023, 511, true};
    if (s_vram) read_raw(r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1, &s_vram[(size_t)r.y1 * 1024 + (size_t)r.x1],
                         1024);
    // What the GPU drew there is what its copies hold now.
    if (s_vram && s_up_held)
        for (int y = r.y1; y <= r.y2; ++y)
            std::memcpy(s_up_held + (size_t)y * 1024 + (size_t)r.x1, s_vram + (size_t)y * 1024 + (size_t)r.x1,
                        (size_t)(r.x2 - r.x1 + 1) * sizeof(uint16_t));
    clear_cpu_dirty();
    coh_note(7, r.x1, r.y1, r.x2, r.y2);
}

void gl_renderer_sync_cpu() {
    gl_renderer_render_thread_sync("sync_cpu");
    ensure_cpu();
}

int gl_renderer_set_cpu_auth_dual(int on) {
    gl_renderer_render_thread_sync("set_cpu_auth_dual");
    s_cpu_auth_dual = on != 0;
    // The software rasteriser's words and the GPU's may part from here on.
    if (s_cpu_auth_dual) s_up_in_step = false;
    // Drawing not yet read back is given up here; a caller that wants it in s_vram has to sync
    // before switching on.
    if (s_cpu_auth_dual) clear_cpu_dirty();
    return s_cpu_auth_dual ? 1 : 0;
}

int gl_renderer_cpu_auth_dual() { return s_cpu_auth_dual ? 1 : 0; }

void depth24_mark_scanout_band() {
    if (on_render_thread() || !gpu_display_is_depth24()) return;
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    // A 24-bit pixel takes one and a half VRAM words, rounded up: a width of 320 covers 480
    // columns.
    const int L = std::max((3 * (int)info.width + 1) / 2, 8), H = std::max((int)info.height, 1);
    const int x0 = (int)info.display_x & 1023, y0 = (int)info.display_y & 511;
    // The band is cut at the edge of VRAM and does not wrap: 480 columns from x0 = 640 end at
    // 1023.
    const int x1 = std::min(x0 + L, 1024) - 1, y1 = std::min(y0 + H, 512) - 1;
    GlSkipBand& b = s_d24_skip_fb;
    if (!b.valid) {
        b = GlSkipBand{x0, y0, x1, y1, true};
        return;
    }
    b.x0 = std::min(b.x0, x0);
    b.y0 = std::min(b.y0, y0);
    b.x1 = std::max(b.x1, x1);
    b.y1 = std::max(b.y1, y1);
}

void depth24_upload_policy() {
    if (!s_raster_ok) return;
    const bool rt = on_render_thread();
    const bool d = !rt && gpu_display_is_depth24() != 0;
    if (!rt && d && !s_depth24_skip_up) {
        // Has to come before the flag is set: with the skip on, ensure_cpu would drop the pending
        // drawing instead of reading it back.
        ensure_cpu();
        s_up_nrects = 0;
        s_d24_skip_fb.valid = false;
        s_depth24_skip_up.store(true, std::memory_order_relaxed);
        s_up_in_step = false;
    } else if ((!d || rt) && s_depth24_skip_up) {
        // Cleared first, because gpu_authoritative() below tests this flag and must answer for the
        // mode being entered.
        s_depth24_skip_up.store(false, std::memory_order_relaxed);
        if (s_d24_skip_fb.valid) {
            const GlSkipBand b = s_d24_skip_fb;
            // Older draws go out before the clear, otherwise they would land on top of the blanked
            // band.
            flush_batches(6201, 6202);
            hiw_flush_queue();
            const int s = s_hr_scale;
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
            g_gl.Disable(GL_BLEND);
            g_gl.Disable(GL_STENCIL_TEST);
            g_gl.Viewport(0, 0, 1024 * s, 512 * s);
            g_gl.Enable(GL_SCISSOR_TEST);
            g_gl.Scissor(b.x0 * s, b.y0 * s, (b.x1 - b.x0 + 1) * s, (b.y1 - b.y0 + 1) * s);
            g_gl.ClearColor(0, 0, 0, 0);
            g_gl.ClearStencil(0);
            // glClear honours the stencil mask, and stencil_pass leaves it at 1. Colour alpha and
            // stencil are zeroed together because the stencil mirrors the mask bit held in alpha.
            g_gl.StencilMask(0xFF);
            g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            g_gl.Disable(GL_SCISSOR_TEST);
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            hiw_clear_rect(b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1, 0.0f, 0.0f, 0.0f);
            // The 1x copy is an integer texture: its band is cleared by an
            // upload of zero words.
            if (s_raw_tex && s_conv) {
                const int w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
                std::memset(s_conv, 0, (size_t)w * (size_t)h * 2);
                g_gl.BindTexture(GL_TEXTURE_2D, s_raw_tex);
                g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
                g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, b.x0, b.y0, w, h, GL_RED_INTEGER, GL_UNSIGNED_SHORT, s_conv);
                ++g_vram_counts.uploads;
                g_vram_counts.upload_rows += (uint64_t)h;
                g_vram_counts.upload_bytes += (uint64_t)w * (uint64_t)h * 2;
                g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
                g_gl.BindTexture(GL_TEXTURE_2D, 0);
            }
            rect_add(s_pack_dirty, b.x0, b.y0, b.x1, b.y1);
            // Only an authoritative GPU may overwrite the CPU copy, so the blanked band is queued
            // for readback in that case alone.
            if (gpu_authoritative()) {
                rect_add(s_cpu_dirty, b.x0, b.y0, b.x1, b.y1);
                s_gpu_dirty = true;
            }
            present_dirty_rect(b.x0, b.y0, b.x1, b.y1, 1);
            s_d24_skip_fb.valid = false;
        }
        // Queued CPU writes follow the clear, so they end up on top of the blanked band instead of
        // being erased by it.
        flush_cpu_upload();
        gpu_depth24_upload_span_reset();
        gl_renderer_invalidate_present();
    }
    // On the render thread d is false, so the skip is never switched on from there.
    s_depth24_skip_up.store(d, std::memory_order_relaxed);
    if (d) s_up_in_step = false;
}

// Uploads the whole CPU copy again, then restores the 24-bit skip if the display is in that mode,
// since restage_all switches it off. Returns 1 only when the CPU side holds authority; 0 covers
// both the normal case and having nothing to upload.
int gl_renderer_restage_vram_after_savestate() {
    gl_renderer_render_thread_sync("restage_vram_after_savestate");
    gpu_hd_textures_restage();
    if (!s_raster_ok || !s_vram) return 0;
    restage_all();
    if (!on_render_thread() && gpu_display_is_depth24()) {
        s_depth24_skip_up.store(true, std::memory_order_relaxed);
        s_up_in_step = false;
        depth24_mark_scanout_band();
    }
    if (s_hd_native_authority || s_cpu_auth_dual) {
        clear_cpu_dirty();
        return 1;
    }
    return 0;
}

void gl_renderer_set_hd_texture_mode(int on) {
    gl_renderer_render_thread_sync("set_hd_texture_mode");
    // Every new request cancels a waiting one, so "on" followed by "off" while s_rth_a0_open is
    // set ends as off.
    s_hd_authority_pending = 0;
    const bool want = on != 0;
    if (want && !s_hd_native_authority && s_raster_ok && s_rth_a0_open) {
        s_hd_authority_pending = 1;
        return;
    }
    if (want == s_hd_native_authority) return;
    if (s_raster_ok) {
        flush_batches(6301, 6302);
        flush_cpu_upload();
        if (!want)
            restage_all();
        else
            ensure_cpu();
    }
    // Changed only after the work above: ensure_cpu reads back only while the flag is still off,
    // and with it set the last GPU drawing would be lost to s_vram.
    s_hd_native_authority = want;
    if (want) s_up_in_step = false;
    clear_cpu_dirty();
    if (want) gl_renderer_clear_selected_texture_bank();
}

// Returns the number of texels written, or 0 when nothing could be read. The rectangle must lie
// inside VRAM; it is neither clipped nor wrapped.
int gl_read_display_argb(int x, int y, int w, int h, uint32_t* dst, int pitch_bytes, int capacity_texels, int* out_w,
                         int* out_h) {
    const int k = s_out_scale;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || !dst || !s_raster_ok || !s_ctx || x + w > 1024 || y + h > 512)
        return 0;
    const int W = w * k, H = h * k;
    // For 320 x 240 at k = 4 this asks for 1280 * 960 = 1228800 texels and a pitch of at least
    // 5120 bytes. The pitch must divide by 4 because GL takes the row length in texels.
    if ((int64_t)capacity_texels < (int64_t)W * H || pitch_bytes % 4 != 0 || pitch_bytes < 4 * W) return 0;
    flush_batches(6401, 6402);
    flush_cpu_upload();
    GLuint source = s_hr_fbo;
    if (s_hiw) {
        hiw_flush_queue();
        const HiwWindow* win = hiw_containing(x, x + w);
        // No window is created for a read; the capture function answers this 0 by using the
        // software renderer.
        if (!win) return 0;
        source = win->fbo;
        // A window's surface begins at its own first column: x = 320 in a window from 256 is read
        // from column 64 * k. Lines need no shift, as windows hold all 512.
        x -= win->x0;
    }
    if (!source) return 0;
    GLint read_fb = 0, pack_buf = 0, row_len = 0, align = 0;
    g_gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fb);
    g_gl.GetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack_buf);
    g_gl.GetIntegerv(GL_PACK_ROW_LENGTH, &row_len);
    g_gl.GetIntegerv(GL_PACK_ALIGNMENT, &align);
    // With a pack buffer bound, glReadPixels would take dst as an offset into that buffer.
    g_gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    g_gl.PixelStorei(GL_PACK_ROW_LENGTH, pitch_bytes / 4);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    g_gl.ReadPixels(k * x, k * y, W, H, GL_BGRA, GL_UNSIGNED_BYTE, dst);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)read_fb);
    g_gl.BindBuffer(GL_PIXEL_PACK_BUFFER, (GLuint)pack_buf);
    g_gl.PixelStorei(GL_PACK_ROW_LENGTH, row_len);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, align);
    for (int r = 0; r < H; ++r) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + (size_t)r * (size_t)pitch_bytes);
        // Alpha carries the mask bit, not opacity, so it is forced to opaque.
        for (int c = 0; c < W; ++c) row[c] |= 0xFF000000u;
    }
    if (out_w) *out_w = W;
    if (out_h) *out_h = H;
    return W * H;
}

int gl_renderer_read_display_hires(int x, int y, int w, int h, uint32_t* dst, int capacity_texels, int* out_w,
                                   int* out_h) {
    gl_renderer_render_thread_sync("read_display_hires");
    return gl_read_display_argb(x, y, w, h, dst, w * s_out_scale * 4, capacity_texels, out_w, out_h);
}

int gl_renderer_capture_display_hires(uint32_t* dst, int pitch_bytes, int x, int y, int w, int h) {
    gl_renderer_render_thread_sync("capture_display_hires");
    if (h <= 0 || w <= 0 || !dst || pitch_bytes < w * s_out_scale * 4) return 0;
    // Brings s_depth24_skip_up up to date before it is tested; while it is set, the GPU surface is
    // not used for the capture.
    depth24_upload_policy();
    if (pitch_bytes > 0 && pitch_bytes % 4 == 0 && s_raster_ok && !s_depth24_skip_up) {
        // No real capacity is known here, so the check is opened wide. The caller must provide h *
        // s_out_scale rows of pitch_bytes.
        const int n = gl_read_display_argb(x, y, w, h, dst, pitch_bytes, 0x7FFFFFFF, nullptr, nullptr);
        if (n > 0) return n;
    }
    ensure_cpu();
    return sw_render_display_hires(dst, pitch_bytes, x, y, w, h);
}

int gl_renderer_fbo_peek(int x, int y, int w, int h, uint16_t* words) {
    gl_renderer_render_thread_sync("fbo_peek");
    if (!s_raster_ok || !s_ctx || !words || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > 1024 || y + h > 512)
        return 0;
    flush_cpu_upload();
    flush_batches(6501, 6502);
    // Marks the rectangle for packing even if nothing was drawn there, so the peek reflects the
    // surface itself and not an earlier pack.
    dirty_grow(s_pack_dirty, x, y, x + w - 1, y + h - 1);
    pack_flush();
    coh_note(10, x, y, x + w - 1, y + h - 1);
    read_raw(x, y, w, h, words, w);
    return 1;
}

int gl_renderer_fbo_peek_deferred(int x, int y, int w, int h, uint16_t* words) {
    if (rth_record_mode()) {
        uint32_t rec[6] = {(uint32_t)x, (uint32_t)y, (uint32_t)w, (uint32_t)h, 0, 0};
        const uint64_t p = reinterpret_cast<uintptr_t>(words);
        // The 64-bit pointer fills the last two record words. The buffer has to stay alive until
        // the record is carried out, and a return of 1 then means queued, not filled.
        std::memcpy(&rec[4], &p, sizeof p);
        return rth_record_words(RTH_PEEK, 0, rec, 6) ? 1 : 0;
    }
    return gl_renderer_fbo_peek(x, y, w, h, words);
}

int gl_renderer_vram_diff(int* out_count, int out_bbox[4], int32_t* sample_xy, uint16_t* sample_words) {
    gl_renderer_render_thread_sync("vram_diff");
    if (!s_raster_ok || !s_ctx || !s_vram) return 0;
    uint16_t* gpu = new (std::nothrow) uint16_t[1024 * 512];
    if (!gpu) return 0;
    flush_cpu_upload();
    flush_batches(6601, 6602);
    dirty_grow(s_pack_dirty, 0, 0, 1023, 511);
    pack_flush();
    coh_note(11, 0, 0, 1023, 511);
    read_raw(0, 0, 1024, 512, gpu, 1024);
    int count = 0, samples = 0;
    // An inverted box: with no differences it is returned as 1024, 512, -1, -1.
    int box[4] = {1024, 512, -1, -1};
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) {
            const size_t i = (size_t)y * 1024 + (size_t)x;
            if (gpu[i] == s_vram[i]) continue;
            ++count;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
            // Spreads the samples out: differences 1, 978, 1955 and so on, at most 8. Each sample
            // array therefore needs room for 16 entries.
            if (samples < 8 && count % 977 == 1) {
                if (sample_xy) {
                    sample_xy[samples * 2] = x;
                    sample_xy[samples * 2 + 1] = y;
                }
                if (sample_words) {
                    sample_words[samples * 2] = gpu[i];
                    sample_words[samples * 2 + 1] = s_vram[i];
                }
                ++samples;
            }
        }
    delete[] gpu;
    if (out_count) *out_count = count;
    if (out_bbox) std::memcpy(out_bbox, box, sizeof box);
    // One is added so that 0 can mean failure: equal copies return 1, and 1000 differences give 2
    // samples and return 3.
    return samples + 1;
}

void gl_renderer_present_probe_reset() {
    gl_renderer_render_thread_sync("present_probe_reset");
    s_probe_skip = s_probe_swap = s_probe_dirty_marks = 0;
}

// Reads the three counters and zeroes them, even those whose pointer is null. The forced count is
// only reported.
void gl_renderer_present_probe_take(uint64_t* skips, uint64_t* swaps, uint64_t* dirty_marks, int* forced) {
    if (skips) *skips = s_probe_skip;
    if (swaps) *swaps = s_probe_swap;
    if (dirty_marks) *dirty_marks = s_probe_dirty_marks;
    s_probe_skip = s_probe_swap = s_probe_dirty_marks = 0;
    if (forced) *forced = s_force_present_remaining;
}

bool gl_renderer_present_rect_dirty(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || !s_raster_ok) return false;
    const int x0 = std::max(x, 0), x1 = std::min(x + w, 1024);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, 512);
    if (x1 <= x0 || y1 <= y0) return false;
    const int c0 = x0 / 16, c1 = (x1 - 1) / 16;
    // Columns 100 to 299 touch tiles 6 to 18, which gives 13 bits shifted up by 6. All 64 tiles
    // are handled apart because shifting a 64-bit value by 64 is undefined.
    const uint64_t bits = (c1 - c0 + 1 >= 64) ? ~0ull : (((1ull << (c1 - c0 + 1)) - 1) << c0);
    for (int band = y0 / 16; band <= (y1 - 1) / 16; ++band)
        if (s_present_dirty[band] & bits) return true;
    return false;
}
