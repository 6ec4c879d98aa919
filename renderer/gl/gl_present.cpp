// Presentation of the console's display in the window (see gl_present.h).
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_present_ring.h"
#include "renderer/gl/gl_present_thread.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "gpu/gpu_display.h"
#include "gpu/neighbour_services.h"
#include "gpu/ws_prims.h"
#include "platform/executable.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/pgxp.h"
#include "renderer/effects/frame_blend.h"
#include "platform/png_writer.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/effects/postfx.h"
#include "renderer/effects/render_diag.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/vr_hooks.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/dynres_apply.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

#include "renderer/gl/present_services.h"

// Puts pictures in the window: a VRAM rectangle (path 0), a native-wide surface (1), a CPU-made
// frame (2), black (3), a blended frame (4), a stereo pair (5) or the held last picture. An entry
// point chooses its source and letterbox and draws, then the finishing step logs the present,
// keeps a copy for the hold, adds overlays, takes screenshots and swaps. VRAM and wide presents
// may be recorded for the render thread, which runs the same function again to draw; the other
// public entry points wait for that thread first. An unchanged VRAM or wide picture is skipped by
// comparing the dirty bands and the last path and rectangle, so code that changes how a picture
// looks must invalidate those.
int s_last_present_path = -1;
uint64_t s_swaps_total = 0;
uint64_t s_tag_lines = 0;
GLuint s_bezel_tex = 0;

// The last presented display rectangle and the present crop (saved and put
// back around a render pass).
int s_last_dx = 0, s_last_dy = 0, s_last_dw = 0, s_last_dh = 0;
int s_present_crop_dx = 0, s_present_crop_dy = 0, s_present_crop_w = 0, s_present_crop_h = 0;

// Present gamma (also read by the VR eye copy).
float s_present_gamma = 1.0f;

// Display aspect (read by the capture size of the windows).
int s_aspect_num = 4, s_aspect_den = 3;

namespace {

// 0 samples the nearest pixel, 1 is linear, and 2 and 3 are linear with the present program's
// sharp modes 1 and 2. It only matters for frames presented with smoothing on.
int s_fmv_filter_cfg = 0;
bool s_scanline_on = false;
float s_scanline_strength = 0.5f;

GLuint s_hold_tex = 0, s_hold_fbo = 0;
// s_hold_kind tells what the held texture contains: 0 nothing, 1 a copy of the window, 2 a copy of
// the source rectangle that still needs letterboxing and gamma. The two values declared next
// belong to kind 2.
int s_hold_tw = 0, s_hold_th = 0, s_hold_kind = 0;
int s_hold_force_4_3 = 0, s_hold_linear = 0;
// One texture serves every overlay in turn. It is reallocated when an overlay's size differs from
// the previous one.
GLuint s_osd_tex = 0;
int s_osd_tw = 0, s_osd_th = 0;

// Present records.
}  // namespace
GlPresRecord s_pres_ring[GL_PRES_RING];
// Counts records without wrapping; the slot is this number modulo the ring length, so the newest
// record is the one before it.
uint64_t s_pres_seq = 0;
namespace {
// What the last printed present line said. Path -1 matches no present, so the next one prints
// again.
int s_tag_path = -1, s_tag_rect[4] = {0, 0, 0, 0}, s_tag_drawable[2] = {0, 0};
// -1 means the environment has not been read yet; afterwards it is 0 or 1.
int s_probe_on = -1;

// Screenshots.
int s_shot_generated = -1, s_shot_burst = -1;
// A run of consecutive window captures. frames, kinds and flips grow together and share an index.
// count is 0 when no burst is running, and w and h are the window size of the first capture, which
// the others must match.
struct Burst {
    int count = 0, next = 0, w = 0, h = 0;
    std::string prefix;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<char> kinds;
    std::vector<unsigned long long> flips;  // frame generation's flip count at each frame
    bool failed = false;
} s_burst;

void window_size(int* w, int* h) {
    *w = *h = 0;
    // The sizes stay 0 without a window, which callers use as the sign that there is nothing to
    // draw on.
    if (s_win) sdl3::SDL_GetWindowSizeInPixels(s_win, w, h);
}

// Stops at 0 and returns what is left after this present. While it is above 0, the VRAM and wide
// presents may not be skipped.
int count_down_forced() { return s_force_present_remaining > 0 ? --s_force_present_remaining : 0; }

// What every picture put on screen leaves for the next present: the forced
// presents counted down, the path taken and the rectangle shown.
void note_presented(int path, int x, int y, int w, int h) {
    count_down_forced();
    s_last_present_path = path;
    s_last_dx = x;
    s_last_dy = y;
    s_last_dw = w;
    s_last_dh = h;
}

// Scissoring has to be off, since Clear is confined to the scissor rectangle; the viewport does
// not limit it. Framebuffer 0 is left bound.
void clear_window_black(int win_w, int win_h) {
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Viewport(0, 0, win_w, win_h);
    g_gl.ClearColor(0, 0, 0, 1);
    g_gl.Clear(GL_COLOR_BUFFER_BIT);
}

// Aspect of a present (force_4_3: 4:3, which the output aspect may replace).
void aspect_for(bool force_4_3, int* num, int* den) {
    *num = force_4_3 ? 4 : s_aspect_num;
    *den = force_4_3 ? 3 : s_aspect_den;
}

// Read from the environment on every call, so there is no cached value to reset. Only the first
// character is looked at.
bool fill_screen() {
    const char* f = std::getenv("PS1_ZENDREL_FILL_SCREEN");
    return f && f[0] == '1';
}

// Whether the present program's chroma smoothing was left on (by the last
// CPU frame), which the one-sample program cannot give.
bool s_present_chroma_on = false;

// The screen colour model's table as a 1024 x 32 texture (red + 32 green
// across, blue down), taken from the GPU core on the thread that runs it
// and uploaded on the context's thread when it changed.
std::atomic<const uint32_t*> s_screen_table{nullptr};
std::atomic<uint32_t> s_screen_table_gen{0};
GLuint s_screen_tex = 0;
uint32_t s_screen_tex_gen = 0;

void screen_table_take() {
    uint32_t gen = 0;
    const uint32_t* table = gpu_screen_colour_table(&gen);
    // The generation is stored before the pointer is released, so a thread that acquires the
    // pointer also sees a generation at least as new as the one that belongs to it.
    s_screen_table_gen.store(gen, std::memory_order_relaxed);
    s_screen_table.store(table, std::memory_order_release);
}

// Binds the table on unit 4 for the present program; false with none.
bool screen_table_bind() {
    // Off the render thread the table is fetched on the spot. On the render thread the GPU core is
    // not asked; the pointer stored while the present was being recorded is used.
    if (!rt_on_render_thread()) screen_table_take();
    const uint32_t* table = s_screen_table.load(std::memory_order_acquire);
    // A negative uniform location means that the linked program has no such input, so the picture
    // is shown without the colour model.
    if (!table || s_present_u.screen < 0) return false;
    const uint32_t gen = s_screen_table_gen.load(std::memory_order_relaxed);
    g_gl.ActiveTexture(GL_TEXTURE4);
    // The texture is uploaded on first use and then only when the generation has moved; otherwise
    // binding it is enough.
    if (!s_screen_tex || gen != s_screen_tex_gen) {
        if (!s_screen_tex) g_gl.GenTextures(1, &s_screen_tex);
        g_gl.BindTexture(GL_TEXTURE_2D, s_screen_tex);
        // The entries are separate colours, and neighbours at a block edge belong to different
        // greens, so filtering between them would give wrong results.
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Red 3, green 5, blue 7 is found at column 3 + 32 * 5 = 163, row 7.
        g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, table);
        s_screen_tex_gen = gen;
    } else {
        g_gl.BindTexture(GL_TEXTURE_2D, s_screen_tex);
    }
    // Unit 0 is made active again because the code that follows binds its source texture there.
    g_gl.ActiveTexture(GL_TEXTURE0);
    return true;
}

}  // namespace

// Draws a rectangle of a texture into a window viewport, whose origin is the lower left corner.
// tex_w, tex_h and the source rectangle are in native units, and scale says how many texels one
// unit has. vram_rows means that the first texture row is the top of the picture; use_gamma is off
// for pixels that already carry it.
void present_target_quad(GLuint tex, float tex_w, float tex_h, int src_x, int src_y, int src_w, int src_h,
                         bool smooth, int vp_x, int vp_y, int vp_w, int vp_h, bool vram_rows, bool use_gamma,
                         int scale) {
    const bool area = present_area_resampling(scale, src_w, src_h, vp_w, vp_h);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.Viewport(vp_x, vp_y, vp_w, vp_h);
    g_gl.Disable(GL_BLEND);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    // The console's picture (VRAM-ordered sources) through the screen
    // colour model; window copies and CPU frames carry it already.
    const bool screen = vram_rows && screen_table_bind();
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, tex);
    const GLint filter = (smooth || area) ? GL_LINEAR : GL_NEAREST;
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const float gamma = use_gamma ? s_present_gamma : 1.0f;
    const bool lines = vram_rows && s_scanline_on && vp_h > 0 && tex_h > 0 && src_h > 0;
    // Insets the rectangle by half a texel so that linear filtering does not mix in pixels from
    // beyond its edge. For 320 units at x = 0 and scale 4, e is 0.125 and the range runs from
    // 0.125 to 319.875 before the division by the texture width.
    const float e = scale >= 2 ? 0.5f / (float)scale : 0.5f;
    const float u0 = ((float)src_x + e) / tex_w, u1 = ((float)(src_x + src_w) - e) / tex_w;
    const float top = ((float)src_y + e) / tex_h, bottom = ((float)(src_y + src_h) - e) / tex_h;
    // A copy of the window has its bottom row at v = 0, so for such sources the two v ends change
    // places.
    const float uv[4] = {u0, vram_rows ? top : bottom, u1, vram_rows ? bottom : top};
    // Nothing on but the filter: the one-sample program, the same picture
    // at a fraction of the whole program's cost per pixel. (Area resampling
    // with a footprint of at most two texels per axis takes one linear
    // sample at the pixel's centre: the same sample.)
    const bool one_tap = !area || ((float)(scale * src_w) <= 2.0f * (float)vp_w &&
                                   (float)(scale * src_h) <= 2.0f * (float)vp_h);
    // A 4x picture of 320 units is 1280 texels wide: in a 960 pixel viewport one sample is enough
    // (1280 <= 1920), in a 600 pixel one it is not (1280 > 1200) and the whole program has to run.
    // A gamma of 1, or one that is not positive, counts as none.
    const bool plain = s_present_plain_prog != 0 && one_tap && !screen && !lines && !s_present_chroma_on &&
                       (gamma <= 0.0f || gamma == 1.0f);
    if (plain) {
        g_gl.UseProgram(s_present_plain_prog);
        g_gl.Uniform1i(s_present_plain_tex, 0);
        g_gl.Uniform4f(s_present_plain_uv_rect, uv[0], uv[1], uv[2], uv[3]);
    } else {
        g_gl.UseProgram(s_present_prog);
        g_gl.Uniform1i(s_present_u.tex, 0);
        g_gl.Uniform1f(s_present_u.gamma, gamma);
        if (area) {
            // Mode 3 averages the texels under each window pixel. It needs the texture size in
            // real texels (1024 units at 4x are 4096) and the window pixels per texel, for example
            // 960 / 1280 = 0.75.
            g_gl.Uniform1i(s_present_u.sharp, 3);
            g_gl.Uniform2f(s_present_u.tex_size, tex_w * (float)scale, tex_h * (float)scale);
            g_gl.Uniform2f(s_present_u.sharp_scale, (float)vp_w / (float)(scale * src_w),
                           (float)vp_h / (float)(scale * src_h));
        } else {
            // Uniform values stay with the program between draws, so the mode a CPU frame may have
            // left has to be cleared explicitly.
            g_gl.Uniform1i(s_present_u.sharp, 0);
        }
        g_gl.Uniform1i(s_present_u.screen, screen ? 1 : 0);
        if (screen) g_gl.Uniform1i(s_present_u.screen_lut, 4);
        g_gl.Uniform1i(s_present_u.scanline, lines ? 1 : 0);
        if (lines) {
            g_gl.Uniform1f(s_present_u.scanline_strength, s_scanline_strength);
            // The line count covers the full height of the texture and not just the shown rows,
            // matching v, which also spans the whole texture. 240 source rows in 960 window pixels
            // give a scale of 4 pixels per line.
            g_gl.Uniform1f(s_present_u.scanline_lines, tex_h);
            g_gl.Uniform1f(s_present_u.scanline_scale, (float)vp_h / (float)src_h);
        }
        g_gl.Uniform4f(s_present_u.uv_rect, uv[0], uv[1], uv[2], uv[3]);
    }
    g_gl.BindVertexArray(s_present_vao);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
}

// Covers the whole window with blending off, so it has to be drawn before the picture, which then
// goes on top of it. Drawn afterwards it would hide the picture.
void present_bezel(int win_w, int win_h, int x, int y, int w, int h) {
    if (win_w <= 0 || win_h <= 0 || !s_bezel_tex) return;
    // A picture that fills the window leaves no border to decorate.
    if (x <= 0 && y <= 0 && w >= win_w && h >= win_h) return;
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Disable(GL_BLEND);
    g_gl.Viewport(0, 0, win_w, win_h);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_bezel_tex);
    g_gl.UseProgram(s_present_prog);
    g_gl.Uniform1i(s_present_u.tex, 0);
    g_gl.Uniform1f(s_present_u.gamma, 1.0f);
    g_gl.Uniform1i(s_present_u.sharp, 0);
    g_gl.Uniform4f(s_present_u.uv_rect, 0, 0, 1, 1);
    g_gl.Uniform1i(s_present_u.scanline, 0);
    g_gl.BindVertexArray(s_present_vao);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
}

// The hold texture and its framebuffer at w x h (created once, reallocated
// on a size change).
void hold_ensure_tex(int w, int h) {
    // Raises zero and negative sizes to 1, because a texture without any pixels could not complete
    // the framebuffer.
    if (w < 2) w = 1;
    if (h < 2) h = 1;
    if (!s_hold_tex) g_gl.GenTextures(1, &s_hold_tex);
    if (!s_hold_fbo) g_gl.GenFramebuffers(1, &s_hold_fbo);
    // At an unchanged size the texture, its contents and its attachment stay as they are, so
    // repeated captures cost no allocation.
    if (w == s_hold_tw && h == s_hold_th) return;
    g_gl.BindTexture(GL_TEXTURE_2D, s_hold_tex);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hold_fbo);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_hold_tex, 0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s_hold_tw = w;
    s_hold_th = h;
}

namespace {

// Copies the back buffer, so it must run before the swap, after which the contents of that buffer
// are undefined. With no context or an empty window the earlier held frame stays.
void hold_capture_drawable() {
    int w = 0, h = 0;
    window_size(&w, &h);
    if (!s_ctx || w <= 0 || h <= 0) return;
    hold_ensure_tex(w, h);
    // The copy goes through a framebuffer blit (no copy-texture entry point).
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_hold_fbo);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s_hold_kind = 1;
}

// The displayed rectangle of a surface (x, y, w, h in its units at the
// output scale) as the held frame.
void hold_capture_native_fbo(GLuint fbo, int x, int y, int w, int h, int force_4_3, int linear) {
    // A zero framebuffer means that the caller has no readable source; the held frame and its kind
    // are then left unchanged.
    if (w <= 0 || h <= 0 || !fbo || !s_ctx) return;
    const int S = std::max(s_out_scale, 1);
    // Starts from the source size in surface pixels, 320x240 at scale 2 being 640x480, which
    // hiw_capture_size may replace with another size for the hold texture.
    int cw = w * S, ch = h * S;
    hiw_capture_size(w * S, h * S, force_4_3, &cw, &ch);
    hold_ensure_tex(cw, ch);
    const bool differ = s_hold_tw != w * S || s_hold_th != h * S;
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_hold_fbo);
    g_gl.Disable(GL_SCISSOR_TEST);
    // The source corners are given in surface pixels: x = 320 at scale 2 becomes 640. Filtering is
    // used only if smoothing was asked for and the sizes differ, since a copy at equal size is
    // exact without it.
    g_gl.BlitFramebuffer(x * S, y * S, (x + w) * S, (y + h) * S, 0, 0, s_hold_tw, s_hold_th, GL_COLOR_BUFFER_BIT,
                         (linear && differ) ? GL_LINEAR : GL_NEAREST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s_hold_kind = 2;
    // Saved so that a later hold present can rebuild the same letterbox and filter as the present
    // this picture came from.
    s_hold_force_4_3 = force_4_3 != 0;
    s_hold_linear = linear != 0;
}

void pres_record(int path, int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    // A line is printed only when the path, the image rectangle or the window size has changed, so
    // a steady picture does not flood the log.
    if (path != s_tag_path || x != s_tag_rect[0] || y != s_tag_rect[1] || w != s_tag_rect[2] || h != s_tag_rect[3] ||
        win_w != s_tag_drawable[0] || win_h != s_tag_drawable[1]) {
        std::printf("ZENDREL_PRESENT path=%d source=%dx%d drawable=%dx%d image_rect=%d,%d,%d,%d\n", path, sw, sh, win_w,
                    win_h, x, y, w, h);
        std::fflush(stdout);
        ++s_tag_lines;
        s_tag_path = path;
        s_tag_rect[0] = x;
        s_tag_rect[1] = y;
        s_tag_rect[2] = w;
        s_tag_rect[3] = h;
        s_tag_drawable[0] = win_w;
        s_tag_drawable[1] = win_h;
    }
    vr_native_surface_note(path, x, y, w, h);
    if (s_probe_on < 0) {
        const char* p = std::getenv("PSX_GL_PRESENT_PROBE");
        s_probe_on = (p && p[0] == '1') ? 1 : 0;
    }
    // The oldest record is overwritten. It is cleared first so that probe values from an earlier
    // lap do not survive in fields this present does not fill.
    GlPresRecord& r = s_pres_ring[s_pres_seq % 4096];
    r = GlPresRecord{};
    r.frame = (uint32_t)frame_count_now();
    r.ms = (uint32_t)sdl3::SDL_GetTicks();
    r.path = (uint8_t)path;
    r.src_x = (uint16_t)sx;
    r.src_y = (uint16_t)sy;
    r.src_w = (uint16_t)sw;
    r.src_h = (uint16_t)sh;
    r.x = (uint16_t)x;
    r.y = (uint16_t)y;
    r.w = (uint16_t)w;
    r.h = (uint16_t)h;
    // The probe reads single pixels back, which makes the CPU wait for the GPU, so it runs only on
    // request. GetError also removes the error it reports.
    if (s_probe_on == 1) {
        r.gl_error = (uint16_t)g_gl.GetError();
        uint8_t px[4] = {0, 0, 0, 0};
        if (w > 0 && h > 0) {
            g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            g_gl.ReadPixels(x + w / 2, y + h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            r.r = px[0];
            r.g = px[1];
            r.b = px[2];
        }
        // For a VRAM present the same centre point is read from the surface as well, so the source
        // and the window can be compared. With sx = 0, sw = 320 and scale 4 the sampled column is
        // (0 + 160) * 4 = 640.
        if (path == 0 && sw > 0 && sh > 0 && s_hr_fbo) {
            g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
            g_gl.ReadPixels((sx + sw / 2) * s_hr_scale, (sy + sh / 2) * s_hr_scale, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            px);
            g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            r.vr = px[0];
            r.vg = px[1];
            r.vb = px[2];
            r.vram_sampled = 1;
        }
    }
    ++s_pres_seq;
}

void gl_draw_osd_image(const uint32_t* pixels, int w, int h, int draw_w, int draw_h, int x, int y, int win_w,
                       int win_h) {
    // Draws a 32-bit image, top row first, at x, y counted from the top left of the window. draw_w
    // and draw_h are its size on screen. It needs the present program and a non-empty image;
    // otherwise nothing is drawn.
    if (win_w <= 0 || win_h <= 0 || w <= 0 || h <= 0 || draw_w <= 0 || draw_h <= 0 || !pixels || !s_present_prog)
        return;
    if (!s_osd_tex) {
        g_gl.GenTextures(1, &s_osd_tex);
        s_osd_tw = s_osd_th = 0;
    }
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_osd_tex);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Set on each call because other uploads leave different alignments behind. Rows of 32-bit
    // pixels always fit an alignment of 4.
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (w == s_osd_tw && h == s_osd_th) {
        g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    } else {
        g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        s_osd_tw = w;
        s_osd_th = h;
    }
    const int vis_w = x + draw_w > win_w ? win_w - x : draw_w;
    const int vis_h = y + draw_h > win_h ? win_h - y : draw_h;
    if (vis_w <= 0 || vis_h <= 0) return;
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_DEPTH_TEST);
    // Without blending the image replaces what is under it, whatever its alpha values say.
    g_gl.Disable(GL_BLEND);
    g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Turns the distance from the top into GL's distance from the bottom: in a 720 pixel high
    // window, an image 32 pixels high at y = 8 starts at 720 - (8 + 32) = 680.
    g_gl.Viewport(x, win_h - (y + vis_h), vis_w, vis_h);
    g_gl.UseProgram(s_present_prog);
    g_gl.Uniform1i(s_present_u.tex, 0);
    // Overlays are drawn with a gamma of 1, so the picture's gamma setting does not alter their
    // colours.
    g_gl.Uniform1f(s_present_u.gamma, 1.0f);
    g_gl.Uniform1i(s_present_u.sharp, 0);
    g_gl.Uniform1i(s_present_u.scanline, 0);
    g_gl.Uniform4f(s_present_u.uv_rect, 0, 0, 1, 1);
    g_gl.BindVertexArray(s_present_vao);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
}

// Reads the window as RGB rows, top row first; empty on failure.
std::vector<uint8_t> read_window_rgb(int w, int h) {
    std::vector<uint8_t> rows;
    if (w <= 0 || h <= 0) return rows;
    std::vector<uint8_t> raw;
    // A window too large for the available memory yields an empty result that callers treat as a
    // failed capture, instead of an exception leaving the present.
    try {
        raw.resize((size_t)w * (size_t)h * 3);
        rows.resize(raw.size());
    } catch (...) {
        rows.clear();
        return rows;
    }
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Three-byte pixels make rows that are often no multiple of 4: a width of 641 gives 1923
    // bytes. The default alignment would pad each row and run past the end of the buffer. The
    // default is put back after the read.
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    const size_t row = (size_t)w * 3;
    // GL delivers the bottom row first, so the rows are copied in reverse order.
    for (int y = 0; y < h; ++y) std::memcpy(&rows[(size_t)y * row], &raw[(size_t)(h - 1 - y) * row], row);
    return rows;
}

bool write_shot(const char* name, const std::vector<uint8_t>& rgb, int w, int h) {
    return !rgb.empty() && screenshot_write_png(platform_executable_dir(nullptr), name, rgb.data(), w, h);
}

void burst_finish() {
    // The burst counts as good only if every requested frame was captured and written. Frames
    // gathered before a failure are written all the same.
    bool ok = !s_burst.failed && (int)s_burst.frames.size() == s_burst.count;
    for (size_t i = 0; i < s_burst.frames.size(); ++i) {
        char name[600];
        // The name joins the prefix, the index, the kind and the flip count: prefix shot, index 3,
        // generated, 120 flips gives shot_03_g_f120.png.
        std::snprintf(name, sizeof name, "%s_%02d_%c_f%llu.png", s_burst.prefix.c_str(), (int)i, s_burst.kinds[i],
                      s_burst.flips[i]);
        // The write stands before ok in the expression, so one failed file does not stop the
        // others from being written.
        ok = write_shot(name, s_burst.frames[i], s_burst.w, s_burst.h) && ok;
    }
    s_burst = Burst{};
    host_view_present_shot_done(ok ? 1 : 0);
}

void take_screenshots(int win_w, int win_h) {
    // Both switches are read once and kept; present_shot_reset_switches puts them back to -1 so
    // that they are read again. The burst length is limited to 0..240, as every frame is held in
    // memory until the end.
    if (s_shot_generated < 0) {
        const char* g = std::getenv("PSX_PRESENT_SHOT_GENERATED");
        s_shot_generated = (g && g[0] && g[0] != '0') ? 1 : 0;
        const char* b = std::getenv("PSX_PRESENT_SHOT_BURST");
        s_shot_burst = b ? std::clamp(std::atoi(b), 0, 240) : 0;
    }
    if (s_burst.count > 0) {
        // Frames of different sizes cannot share one burst, so resizing the window ends it as
        // failed.
        if (win_w != s_burst.w || win_h != s_burst.h) {
            s_burst.failed = true;
            burst_finish();
            return;
        }
        std::vector<uint8_t> frame = read_window_rgb(win_w, win_h);
        if (frame.empty()) {
            s_burst.failed = true;
            burst_finish();
            return;
        }
        s_burst.frames.push_back(std::move(frame));
        s_burst.kinds.push_back(s_fg_presenting ? 'g' : 'r');
        s_burst.flips.push_back(s_fg_flips);
        if ((int)s_burst.frames.size() >= s_burst.count) burst_finish();
        return;
    }
    // A generated-only request waits for a generated frame.
    if (s_shot_generated == 1 && !s_fg_presenting) return;
    char name[512];
    if (!host_view_present_shot_take(name, sizeof name)) return;
    if (s_shot_burst > 0) {
        // The first frame of a burst is captured in this same present, and the following swaps add
        // the rest through the branch above.
        s_burst.count = s_shot_burst;
        s_burst.w = win_w;
        s_burst.h = win_h;
        s_burst.prefix = name;
        std::vector<uint8_t> frame = read_window_rgb(win_w, win_h);
        if (frame.empty()) {
            s_burst.failed = true;
            burst_finish();
            return;
        }
        s_burst.frames.push_back(std::move(frame));
        s_burst.kinds.push_back(s_fg_presenting ? 'g' : 'r');
        s_burst.flips.push_back(s_fg_flips);
        // A burst of one frame is already complete and must not wait for another swap.
        if (s_burst.count == 1) burst_finish();
        return;
    }
    const std::vector<uint8_t> rgb = read_window_rgb(win_w, win_h);
    host_view_present_shot_done(write_shot(name, rgb, win_w, win_h) ? 1 : 0);
}

}  // namespace

namespace {

// When the last swap began (performance counter), for fast forward's
// limit of one picture per refresh of the display.
std::atomic<uint64_t> s_last_swap_ticks{0};

// Fast forward: while the last picture is younger than one refresh period
// of the window's display (60 Hz when it does not say), another would only
// hold the guest back: the guest runs ahead and the frame is not shown.
bool fast_forward_holds_present() {
    // Returns true when the present should be dropped. Outside fast forward, or without a window,
    // it never holds anything back.
    if (!host_view_presentation_fast_forward() || !s_win) return false;
    // Kept for the whole run after the first query, so the limit does not follow a later move to
    // another display.
    static double hz = 0;
    if (hz <= 0) {
        const sdl3::SDL_DisplayMode* mode = sdl3::SDL_GetCurrentDisplayMode(sdl3::SDL_GetDisplayForWindow(s_win));
        hz = (mode && mode->refresh_rate >= 24.0f) ? (double)mode->refresh_rate : 60.0;
    }
    const uint64_t last = s_last_swap_ticks.load(std::memory_order_relaxed);
    const uint64_t now = sdl3::SDL_GetPerformanceCounter();
    // At 60 Hz and a counter of 10,000,000 ticks per second, a picture is dropped while fewer than
    // about 166,667 ticks have passed. A stored 0 means that no swap has happened yet, so the
    // first picture always goes through.
    return last != 0 && (double)(now - last) < (double)sdl3::SDL_GetPerformanceFrequency() / hz;
}

}  // namespace

void gl_swap_now() {
    ++s_swaps_total;
    // Taken before the swap, so time spent waiting for the display inside it counts towards the
    // refresh period.
    s_last_swap_ticks.store(sdl3::SDL_GetPerformanceCounter(), std::memory_order_relaxed);
    if (!s_win) return;
    // Zero doubles as the sign that the swap is not timed, which is the case on any thread but the
    // render thread.
    const uint64_t t0 = rt_on_render_thread() ? rt_now_ns() : 0;
    const uint64_t c0 = s_dyn_on ? sdl3::SDL_GetPerformanceCounter() : 0;
    // When the present thread is on, the picture is handed to it through pt_swap and the window is
    // not swapped here.
    if (s_pt_on)
        pt_swap();
    else
        sdl3::SDL_GL_SwapWindow(s_win);
    if (t0) {
        const uint64_t spent = rt_now_ns() - t0;
        s_rthf_swap_ns += spent;  // not part of a frame's cost
        const double sec = (double)spent * 1e-9;
        // A moving average with one tenth weight for the new value: an average of 4 ms and a swap
        // of 14 ms give 5 ms. The first measurement is taken as it is.
        s_fg_swap_ema = s_fg_swap_ema > 0 ? 0.1 * sec + 0.9 * s_fg_swap_ema : sec;
    }
    if (s_dyn_on) {
        s_dyn_ledger.swap_ticks += sdl3::SDL_GetPerformanceCounter() - c0;
        ++s_dyn_ledger.swap_count;
    }
}

namespace {

// Frame generation keeps the finished real frame instead of showing it; it
// presents the frame itself at the end of the generated ones.
bool keep_real_frame(int win_w, int win_h) {
    // Returns true when the frame was copied aside, and the caller must then not swap. False means
    // that the swap goes ahead as usual.
    if (!s_fg_capture_real || win_w <= 0 || win_h <= 0) return false;
    // The copy target must match the window exactly, so a change of size deletes the old pair and
    // builds a new one.
    if (!s_fg_real_fbo || s_fg_real_w != win_w || s_fg_real_h != win_h) {
        if (s_fg_real_fbo) g_gl.DeleteFramebuffers(1, &s_fg_real_fbo);
        if (s_fg_real_tex) g_gl.DeleteTextures(1, &s_fg_real_tex);
        s_fg_real_fbo = 0;
        s_fg_real_w = s_fg_real_h = 0;
        s_fg_real_tex = make_tex(GL_RGBA8, win_w, win_h, GL_RGBA, GL_UNSIGNED_BYTE);
        g_gl.GenFramebuffers(1, &s_fg_real_fbo);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_fg_real_fbo);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_fg_real_tex, 0);
        const GLenum st = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        // On failure the names are zeroed and the size is already 0, so the next frame tries
        // again, while this one is shown normally.
        if (st != GL_FRAMEBUFFER_COMPLETE) {
            std::printf("quillomar: GL FBO incomplete (0x%X)\n", st);
            g_gl.DeleteFramebuffers(1, &s_fg_real_fbo);
            g_gl.DeleteTextures(1, &s_fg_real_tex);
            s_fg_real_fbo = s_fg_real_tex = 0;
            return false;
        }
        s_fg_real_w = win_w;
        s_fg_real_h = win_h;
    }
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_fg_real_fbo);
    g_gl.Disable(GL_SCISSOR_TEST);
    // Runs after the overlays were drawn, so the kept frame includes them.
    g_gl.BlitFramebuffer(0, 0, win_w, win_h, 0, 0, win_w, win_h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s_fg_real_kept = 1;
    return true;
}

}  // namespace

void gl_swap_with_osd() {
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    // This and the capture below happen before the overlays are drawn, so both get the plain
    // picture. Screenshots are taken further down and do include the overlays.
    vr_native_surface_offer(win_w, win_h, frame_count_now());
    if (s_ctx) gl_present_ring_capture(win_w, win_h, (int32_t)frame_count_now());  // thumbnails for the debug server
    if (s_present_prog && s_ctx && win_w > 0 && win_h > 0) {
        // A 1080 pixel high window gives scale 2 and a margin of 16 pixels.
        const int s = osd_scale_for(win_h), m = 8 * s;
        const uint32_t* px = nullptr;
        int w = 0, h = 0;
        if (rth_overlay(0, &px, &w, &h)) gl_draw_osd_image(px, w, h, w * s, h * s, m, m, win_w, win_h);
        if (rth_overlay(1, &px, &w, &h)) {
            // Aligned to the right edge with the margin; an overlay too wide for the window starts
            // at the left margin instead.
            const int x = win_w - w * s - m > 0 ? win_w - w * s - m : m;
            const int y = win_h > h * s ? (win_h - h * s) / 2 : m;
            gl_draw_osd_image(px, w, h, w * s, h * s, x, y, win_w, win_h);
        }
        if (rth_overlay(2, &px, &w, &h)) {
            // The height follows the window: 100 rows in a 960 pixel window are drawn 200 high.
            // The comparison with 3840, which is 8 * 480, keeps the original height where the
            // scaled result would drop below 8 pixels.
            const int d = h * win_h >= 3840 ? h * win_h / 480 : h;
            const float slide = rt_on_render_thread() ? s_rth_ov.slide : host_view_rewind_slide();
            // At a slide of 0 the strip starts just below the window and nothing shows; at 1 it
            // stands fully above the bottom edge.
            const int y = win_h - (int)std::trunc(slide * (float)d + 0.5f);
            gl_draw_osd_image(px, w, h, win_w, d, 0, y, win_w, win_h);
        }
        // The savestate menu's panel is 640 x 480; another size is no overlay.
        if (rth_overlay(3, &px, &w, &h) && w == 640 && h == 480)
            gl_draw_osd_image(px, w, h, win_w, win_h, 0, 0, win_w, win_h);
    }
    if (!rt_on_render_thread()) host_view_osd_present_done();  // the recording said so already
    take_screenshots(win_w, win_h);
    // A frame kept for frame generation is complete at this point but not shown here, so neither
    // the swap count nor the swap time changes.
    if (keep_real_frame(win_w, win_h)) return;
    gl_swap_now();
}

namespace {

// The finished image: record, hold copy, overlays and the swap.
// held_native: the held frame was taken from the source already (a copy of
// the source rectangle, smaller than the window's), else the window is.
void finish_present(int path, int sx, int sy, int sw, int sh, int x, int y, int w, int h, bool held_native = false) {
    pres_record(path, sx, sy, sw, sh, x, y, w, h);
    // Has to come before gl_swap_with_osd. The held picture then carries no overlays, and showing
    // it again draws the current ones over it instead of doubling old ones.
    if (!held_native) hold_capture_drawable();
    latency_ring_mark(2);
    gl_swap_with_osd();
    latency_ring_mark(3);
    ++s_probe_swap;
}

void perf_present_enter() {
    s_bdg_prims = 0;
    if (!rt_on_render_thread()) psx_ws_dbg_gate_frame_snapshot();  // taken when the present was recorded
}

}  // namespace

// One step per 480 window rows, at least 1 and at most 8: 720 gives 1, 1080 gives 2, 2160 gives 4.
int osd_scale_for(int win_h) { return std::clamp(win_h / 480, 1, 8); }

void present_window_size(int* w, int* h) { window_size(w, h); }
void present_clear_black(int win_w, int win_h) { clear_window_black(win_w, win_h); }
void present_draw_bezel(int win_w, int win_h, int x, int y, int w, int h) { present_bezel(win_w, win_h, x, y, w, h); }

// The end of a present by frame blending, once the blended picture is in the back buffer. It
// returns the performance counter ticks spent on overlays and the swap. The last path and
// rectangle are not touched, so they still describe the last source present.
uint64_t present_finish_blended(int src_w, int src_h, int x, int y, int w, int h) {
    pres_record(4, 0, 0, src_w, src_h, x, y, w, h);
    hold_capture_drawable();
    const uint64_t t0 = sdl3::SDL_GetPerformanceCounter();
    gl_swap_with_osd();
    ++s_probe_swap;
    return sdl3::SDL_GetPerformanceCounter() - t0;
}

void present_shot_reset_switches() {
    s_shot_generated = s_shot_burst = -1;
    s_burst = Burst{};
}

void letterbox_rect_aspect(int win_w, int win_h, int num, int den, int* x, int* y, int* w, int* h) {
    // The environment setting overrides whatever aspect the caller passes; values other than these
    // two are ignored.
    if (const char* a = std::getenv("PS1_ZENDREL_OUTPUT_ASPECT")) {
        if (std::strcmp(a, "16:9") == 0) {
            num = 16;
            den = 9;
        } else if (std::strcmp(a, "21:9") == 0) {
            num = 21;
            den = 9;
        }
    }
    // An aspect that is not positive gives the full window, which also protects the divisions
    // below.
    if (num < 1 || den < 1 || fill_screen()) {
        *x = *y = 0;
        *w = win_w;
        *h = win_h;
        return;
    }
    // Tries the full width first and falls back to the full height. 4:3 in 1920x1080 would need
    // 1440 rows, so the height becomes 1080, the width 1440 and the left edge 240. The products
    // are 64-bit so that large windows cannot overflow them.
    int hh = (int)((int64_t)den * win_w / num), ww = win_w;
    if (hh > win_h) {
        hh = win_h;
        ww = (int)((int64_t)num * win_h / den);
    }
    *x = (win_w - ww) / 2;
    *y = (win_h - hh) / 2;
    *w = ww;
    *h = hh;
}

// True when at least one axis shrinks by more than a quarter: 320 units at 4x are 1280 texels,
// which in 960 window pixels is a ratio of 1.33, while 1440 pixels enlarge the picture and need no
// averaging. Empty sizes and scale 1 give false.
bool present_area_resampling(int scale, int src_w, int src_h, int vp_w, int vp_h) {
    if (scale < 2 || src_w <= 0 || src_h <= 0 || vp_w <= 0 || vp_h <= 0) return false;
    return (double)scale * src_w / vp_w > 1.25 || (double)scale * src_h / vp_h > 1.25;
}

int gl_renderer_set_display_aspect(int num, int den) {
    // Waits for presents already handed to the render thread, so the aspect does not change while
    // one is using it. The other setters here begin the same way for their own values.
    gl_renderer_render_thread_sync("set_display_aspect");
    if (num > 0 && den > 0) {
        s_aspect_num = num;
        s_aspect_den = den;
    } else {
        s_aspect_num = 4;
        s_aspect_den = 3;
    }
    return s_aspect_num;
}

int gl_renderer_display_aspect(int* den) {
    if (den) *den = s_aspect_den;
    return s_aspect_num;
}

void gl_renderer_set_fmv_filter(int mode) {
    gl_renderer_render_thread_sync("set_fmv_filter");
    // The unsigned cast turns negative modes into large numbers, so one comparison rejects both
    // ends. An invalid mode leaves the setting as it was.
    if ((unsigned)mode <= 3) s_fmv_filter_cfg = mode;
}

int gl_renderer_set_scanlines(int on, float strength) {
    gl_renderer_render_thread_sync("set_scanlines");
    s_scanline_on = on != 0;
    // Tested for a finite value first, because clamp would let a NaN through to the shader.
    s_scanline_strength = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.5f;
    return s_scanline_on ? 1 : 0;
}

int gl_renderer_get_scanlines(float* strength) {
    if (strength) *strength = s_scanline_strength;
    return s_scanline_on ? 1 : 0;
}

void gl_renderer_set_post_gamma(float g) {
    gl_renderer_render_thread_sync("set_post_gamma");
    if (!std::isfinite(g)) g = 1.0f;
    g = std::clamp(g, 0.5f, 3.0f);
    // Values close to 1 become exactly 1, so that present_target_quad can compare for equality and
    // use its cheaper program. 1.004 counts as no gamma.
    if (std::fabs(g - 1.0f) <= 0.005f) g = 1.0f;
    if (g == s_present_gamma) return;
    s_present_gamma = g;
    // Unchanged VRAM would otherwise let the next present be skipped with the old gamma still on
    // screen. The path -1, the dirty bands and the forced count each rule that out.
    for (uint64_t& band : s_present_dirty) band = ~0ull;
    s_last_present_path = -1;
    s_force_present_remaining = 2;
    // A held window copy has the old gamma in its pixels, so it is given up.
    s_hold_kind = 0;
}

float gl_renderer_get_post_gamma() { return s_present_gamma; }

// Narrows the aspect if a native-wide surface for it would exceed the GL size limit. It returns 1
// when *num and *den were replaced and 0 when they still hold, which includes invalid input and a
// renderer that is not ready.
int gl_renderer_fit_wide_aspect(int width, int* num, int* den) {
    gl_renderer_render_thread_sync("fit_wide_aspect");
    if (!s_raster_ok || s_gl_max_dim <= 0 || !num || !den || *den <= 0 || width <= 0) return 0;
    const int s = std::max({s_out_scale, s_alloc_scale, 1});
    // The widest surface in native pixels: a limit of 16384 at scale 4 gives 4096. If even the 512
    // rows do not fit at this scale, no width does, and 1 stands for that.
    const int widest = 512 * s > s_gl_max_dim ? 1 : std::max(s_gl_max_dim / s, 1);
    const int n = *num, d = *den;
    // The native width the aspect needs, rounded per side so that both margins are equal. For 320
    // at 16:9 a side gets (320 * 12 + 36) / 72 = 53, which makes 320 + 106 = 426. Aspects up to
    // 4:3 need no margin.
    const int need = 4 * d < 3 * n ? width + 2 * ((width * (3 * n - 4 * d) + 4 * d) / (8 * d)) : width;
    if (need <= widest) return 0;
    if (widest - 1 <= width) {
        *num = 4;
        *den = 3;
    } else {
        // The widest aspect that still fits, reduced to lowest terms. With a width of 384 and room
        // for 512, 2044:1152 becomes 511:288, and working the needed width out again from that
        // gives exactly 512.
        const int a = (widest - 1) * 4, b = width * 3;
        const int g = std::gcd(a, b);
        *num = a / g;
        *den = b / g;
    }
    return 1;
}

// The shown stereo pair in place of a VRAM present of (w wide): when it is
// valid and fresh, stereo presentation is on, no render pass runs, it was
// captured for this display width at the surface's scale and stereo is
// available. Both eyes side by side at twice the display aspect, or the one
// eye the VR mirror asks for at that eye's aspect. False when it does not
// apply (the VRAM present goes on).
static bool present_stereo_pair(int w, int force_4_3) {
    PassStereoPair p{};
    // The age of the pair is judged against the cycle stamped on a recorded present when there is
    // one, because the guest may have run on by the time the render thread draws it.
    if (!gl_pass_stereo_pair(&p) || p.mode != 1 || (s_pass_active & 1) || p.w != w * s_hr_scale || p.w < 1 ||
        p.h < 1 || !render_pass_stereo_pair_fresh(p.cycle, t_recorded_stamp ? t_recorded_stamp->cycle : psx_cycle_count,
                                        g_psx_vblank_cycles) ||
        gl_renderer_stereo_unavailable() != 0)
        return false;
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    perf_present_enter();
    const int mirror = xr_mirror_active() ? xr_mirror_mode() : 0;
    const bool one_eye = mirror == 1 || mirror == 3;
    int num = p.w, den = p.h;
    if (!one_eye) {
        aspect_for(force_4_3 != 0, &num, &den);
        // Two pictures side by side need twice the width: 4:3 becomes 8:3, which in 1920x1080
        // gives 1920x720 with each eye at 960x720, again 4:3.
        num *= 2;
    }
    int ix, iy, iw, ih;
    letterbox_rect_aspect(win_w, win_h, num, den, &ix, &iy, &iw, &ih);
    clear_window_black(win_w, win_h);
    // Window rows count from the bottom.
    const int top = win_h - (iy + ih);
    const auto eye = [&](GLuint tex, int x, int width) {
        present_target_quad(tex, (float)p.w, (float)p.h, 0, 0, p.w, p.h, false, x, top, width, ih, true, true, 1);
    };
    if (one_eye) {
        eye(p.tex[mirror == 3 ? 1 : 0], ix, iw);
    } else {
        eye(p.tex[0], ix, iw / 2);
        // The second eye takes what the halving leaves over, so an odd width has no empty column
        // at the right edge.
        eye(p.tex[1], ix + iw / 2, iw - iw / 2);
    }
    finish_present(5, p.x, p.y, p.rw, p.rh, ix, iy, iw, ih);
    gl_pass_note_stereo_present();
    present_dirty_rect(p.x, p.y, p.x + p.rw - 1, p.y + p.rh - 1, 0);
    count_down_forced();
    // Path 5 never equals the 0 that the skip test of the VRAM present asks for, so the first VRAM
    // picture after a stereo one is always drawn.
    s_last_present_path = 5;
    return true;
}

int gl_renderer_present_vram(int x, int y, int w, int h, int smooth, int force_4_3) {
    // The display registers belong to the thread that runs the GPU core, so the colour table and
    // the crop offsets are taken while recording and not again when the render thread replays the
    // call.
    if (!rt_on_render_thread()) {
        screen_table_take();
        GpuDisplayInfo info{};
        gpu_get_display_info(&info);
        s_present_crop_dx = x - (int)info.display_x;
        s_present_crop_dy = y - (int)info.display_y;
        s_present_crop_w = w;
        s_present_crop_h = h;
        // Reports success although nothing is drawn. The dirty bands and the last rectangle are
        // left alone, so the next present still sees the change.
        if (fast_forward_holds_present()) {
            ++s_probe_skip;
            return 1;
        }
    }
    if (rth_record_mode()) {
        const int32_t words[6] = {x, y, w, h, smooth, force_4_3};
        // On success the work is queued and the render thread will call this function with the
        // same words. If the record does not fit, the code waits for that thread and draws the
        // picture here.
        if (rth_record_present(RTH_PRESENT_VRAM, 6, words)) return 1;
        gl_renderer_render_thread_sync("present_oversize");
    }
    if (!s_ctx || !s_raster_ok) return 0;
    // Triangles still waiting in the batches and pixels written by the CPU must reach the surface
    // before it is sampled, otherwise the picture would lack the last things drawn.
    batch_site_note(1, 10049);
    flush_flat_batch_impl();
    batch_site_note(0, 10050);
    flush_tex_batch_impl();
    depth_note_stale(4);
    flush_cpu_upload();
    if (present_stereo_pair(w, force_4_3)) {
        dyn_after_present();
        return 1;
    }
    const bool dirty = [&] {
        const int x1 = std::min(x + w - 1, 1023), y1 = std::min(y + h - 1, 511);
        for (int band = std::max(y, 0) / 16; band <= std::max(y1, 0) / 16; ++band) {
            // Each band covers 16 rows and each bit 16 columns, so 64 bits span the 1024 columns.
            // x = 320 with w = 320 tests bits 20 to 39. The full width is handled apart because
            // shifting a 64-bit value by 64 is undefined.
            const int c0 = std::max(x, 0) / 16, c1 = std::max(x1, 0) / 16;
            const uint64_t bits = (c1 - c0 + 1 >= 64) ? ~0ull : (((1ull << (c1 - c0 + 1)) - 1) << c0);
            if (s_present_dirty[band] & bits) return true;
        }
        return false;
    }();
    // Skipping needs the same path and rectangle, clean bands, no forced present and no overlay
    // waiting. It is also ruled out while the vertical sync or frame interpolation sets the pace,
    // since those expect a swap for every present.
    if (s_force_present_remaining == 0 && s_last_present_path == 0 && x == s_last_dx && y == s_last_dy &&
        w == s_last_dw && h == s_last_dh && !dirty && !rth_osd_needs_present() && !host_view_present_vsync_owns_cadence() &&
        !gl_renderer_interpolation_owns_cadence()) {
        ++s_probe_skip;
        gpu_timeline_note(7, 2, x | y << 16);
        perf_present_enter();
        // Also called on a skipped present, as on the other successful exits, so the dynamic
        // resolution step sees every one of them.
        dyn_after_present();
        return 1;
    }
    perf_present_enter();
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    int num, den, ix, iy, iw, ih;
    aspect_for(force_4_3 != 0, &num, &den);
    letterbox_rect_aspect(win_w, win_h, num, den, &ix, &iy, &iw, &ih);
    GLuint source = s_hr_tex, source_fbo = s_hr_fbo;
    int src_x = x, src_scale = s_out_scale;
    float ext_w = 1024.0f, ext_h = 512.0f;
    if (s_hiw) {
        s_hiw_last_x0 = x;
        s_hiw_last_x1 = x + w;
        // A window holds only the columns x0 to x1 at the output scale, so the source x becomes
        // relative to it and the texture extent is its own width. Display column 330 in a window
        // that starts at 320 is column 10.
        if (const HiwWindow* win = hiw_ensure(x, x + w)) {
            source = win->tex;
            source_fbo = win->fbo;
            src_x = x - win->x0;
            ext_w = (float)(win->x1 - win->x0);
        } else {
            // Without a window the plain VRAM surface at its lower scale is shown. The zero
            // framebuffer keeps hold_capture_native_fbo from copying it at the wrong scale.
            src_scale = s_hr_scale;
            source_fbo = 0;
        }
    }
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Viewport(0, 0, win_w, win_h);
    if (ix > 0 || iy > 0 || iw < win_w || ih < win_h) clear_window_black(win_w, win_h);
    // Frame blending takes the frame and presents it on its own schedule.
    if (interp_capture(source_fbo, src_x, y, w, h, smooth, force_4_3, 0, x, y, dirty ? 1 : 0)) {
        hold_capture_native_fbo(source_fbo, src_x, y, w, h, force_4_3, smooth);
        interp_present_source_interval();
        present_dirty_rect(x, y, x + w - 1, y + h - 1, 0);
        note_presented(0, x, y, w, h);
        dyn_after_present();
        return 1;
    }
    present_bezel(win_w, win_h, ix, iy, iw, ih);
    // While the drawing scale is below the allocated one, the picture sits in a corner. At 2x in a
    // surface made for 4x, 1024 units cover 2048 of 4096 texels, so the extent is raised to 2048
    // units to keep the texture coordinates right.
    if (source == s_hr_tex && s_hr_alloc > s_hr_scale && s_hr_scale > 0) {
        ext_w *= (float)s_hr_alloc / (float)s_hr_scale;
        ext_h *= (float)s_hr_alloc / (float)s_hr_scale;
    }
    // Window rows count from the bottom: the image rectangle's top edge is
    // at win_h - (iy + ih).
    present_target_quad(source, ext_w, ext_h, src_x, y, w, h, smooth != 0, ix, win_h - (iy + ih), iw, ih, true, true,
                        src_scale);
    if (postfx_wanted()) {
        // A surface drawn at a smaller scale than allocated sits in the
        // corner of its texture: its extent grows by the same factor.
        if (source == s_hr_tex)
            postfx_note_source(s_hr_fbo, source, (int)ext_w, (int)ext_h, x, y, w, h);
        else
            postfx_note_source(source_fbo, source, (int)ext_w, 512, src_x, y, w, h);
        postfx_present(1, 1, ix, win_h - (iy + ih), iw, ih);
    }
    // The window holds nothing but the source's picture (no post effects,
    // no bezel around it, the surface at its allocated scale): the held
    // frame is the source rectangle, which the hold-last present shows the
    // same way, and the window is not copied each frame.
    const bool bezel_drawn = s_bezel_tex && (ix > 0 || iy > 0 || iw < win_w || ih < win_h);
    const bool held_native = source_fbo != 0 && !postfx_wanted() && !bezel_drawn &&
                             !(source == s_hr_tex && s_hr_alloc > s_hr_scale);
    // Taken before finish_present, which is then told not to replace it with a copy of the window.
    if (held_native) hold_capture_native_fbo(source_fbo, src_x, y, w, h, force_4_3, smooth);
    finish_present(0, x, y, w, h, ix, iy, iw, ih, held_native);
    gpu_timeline_note(6, 2, x | y << 16);
    present_dirty_rect(x, y, x + w - 1, y + h - 1, 0);
    // Stores the rectangle the next call compares against. It also counts down the forced
    // presents, so a skipped present does not use one up.
    note_presented(0, x, y, w, h);
    coh_note(8, x, y, x + w - 1, y + h - 1);
    dyn_after_present();
    return 1;
}

// The native-wide surface of base, rows y..y+h-1, its centre composed from
// the 4:3 picture on the fast path; false when there is none.
int gl_renderer_present_wide_fbo(int base, int y, int h, int smooth) {
    if (!rt_on_render_thread()) screen_table_take();
    if (rth_record_mode()) {
        bool known = false;
        // While recording, the slots are not consulted; the recorder's own list of bases answers
        // whether the surface exists. A base it does not know returns 0, which lets the caller
        // show something else.
        for (int b : s_rthm_base) known = known || b == base;
        if (!s_raster_ok || s_rthm_wide_w <= 0 || !known) return 0;
        const int32_t words[4] = {base, y, h, smooth};
        if (rth_record_present(RTH_PRESENT_WIDE, 4, words)) return 1;
        gl_renderer_render_thread_sync("present_oversize");
    }
    if (!s_ctx || !s_raster_ok || g_wide_w <= 0) return 0;
    const GlWideSlot* slot = nullptr;
    for (const GlWideSlot& s : s_wide_slots)
        if (s.fbo != 0 && s.base == base) slot = &s;
    if (!slot) return 0;
    // Widens the slot's range of displayed rows; y1 <= y0 marks a range not yet started. Rows 0 to
    // 240 followed by rows 256 to 496 give one range from 0 to 496. The range is clipped to the
    // 512 rows of VRAM.
    if (s_dyn_on) {
        GlWideSlot& kept = s_wide_slots[slot - s_wide_slots];
        const int y0 = std::max(y, 0), y1 = std::min(y + h, 512);
        if (y1 > y0) {
            if (kept.dyn_y1 <= kept.dyn_y0) {
                kept.dyn_y0 = y0;
                kept.dyn_y1 = y1;
            } else {
                kept.dyn_y0 = std::min(kept.dyn_y0, y0);
                kept.dyn_y1 = std::max(kept.dyn_y1, y1);
            }
        }
    }
    batch_site_note(1, 10253);
    flush_flat_batch_impl();
    batch_site_note(0, 10254);
    flush_tex_batch_impl();
    depth_note_stale(4);
    flush_cpu_upload();
    hiw_flush_queue();
    const int w = g_wide_w;
    // Any dirty column in the touched bands counts here, unlike the VRAM present, which tests only
    // the columns it shows.
    const bool dirty = [&] {
        const int y1 = std::min(y + h - 1, 511);
        for (int band = std::max(y, 0) / 16; band <= std::max(y1, 0) / 16; ++band)
            if (s_present_dirty[band]) return true;
        return false;
    }();
    // For this path the base address is kept in s_last_dx, as note_presented is called with base
    // in place of x.
    if (s_force_present_remaining == 0 && s_last_present_path == 1 && base == s_last_dx && y == s_last_dy &&
        w == s_last_dw && h == s_last_dh && !dirty && !rth_osd_needs_present() && !host_view_present_vsync_owns_cadence() &&
        !gl_renderer_interpolation_owns_cadence()) {
        ++s_probe_skip;
        gpu_timeline_note(7, 1, base | y << 16);
        perf_present_enter();
        dyn_after_present();
        return 1;
    }
    perf_present_enter();
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    int num, den, ix, iy, iw, ih;
    aspect_for(false, &num, &den);
    letterbox_rect_aspect(win_w, win_h, num, den, &ix, &iy, &iw, &ih);
    // Must come before the surface is captured or sampled below. It sits after the skip test, so
    // an unchanged picture does not pay for it.
    wide_blit_center(slot->fbo, base);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Viewport(0, 0, win_w, win_h);
    if (ix > 0 || iy > 0 || iw < win_w || ih < win_h) clear_window_black(win_w, win_h);
    auto clear_bands = [&] {
        // Clears whole bands of 16 rows, including rows just outside the display: y = 8 with h =
        // 240 clears bands 0 to 15.
        for (int band = std::max(y, 0) / 16; band <= std::min(y + h - 1, 511) / 16 && band < 32; ++band)
            s_present_dirty[band] = 0;
    };
    if (interp_capture(slot->fbo, 0, y, w, h, smooth, 0, 1, base, y, dirty ? 1 : 0)) {
        hold_capture_native_fbo(slot->fbo, 0, y, w, h, 0, smooth);
        interp_present_source_interval();
        clear_bands();
        note_presented(1, base, y, w, h);
        dyn_after_present();
        return 1;
    }
    present_bezel(win_w, win_h, ix, iy, iw, ih);
    float ext_w = (float)w, ext_h = 512.0f;
    // Same correction as for the VRAM surface: a slot allocated at a larger scale than the one now
    // drawn at has its picture in one corner.
    if (slot->alloc_scale > s_out_scale && s_out_scale > 0) {
        ext_w *= (float)slot->alloc_scale / (float)s_out_scale;
        ext_h *= (float)slot->alloc_scale / (float)s_out_scale;
    }
    present_target_quad(slot->tex, ext_w, ext_h, 0, y, w, h, smooth != 0, ix, win_h - (iy + ih), iw, ih, true, true,
                        s_out_scale);
    if (postfx_wanted()) {
        postfx_note_source(slot->fbo, slot->tex, (int)ext_w, (int)ext_h, 0, y, w, h);
        if (!s_hiw && s_wide_fast && rth_local_viewport_width() <= 0 && !rth_background_requires_full_composite() && !s_view_enabled &&
            2 * g_wide_off < w) {
            float cw = 1024.0f, ch = 512.0f;
            if (s_hr_alloc > s_hr_scale && s_hr_scale > 0) {
                cw *= (float)s_hr_alloc / (float)s_hr_scale;
                ch *= (float)s_hr_alloc / (float)s_hr_scale;
            }
            // The centre is what remains between the two margins: a width of 426 with an offset of
            // 53 leaves 320 columns. The condition 2 * g_wide_off < w guarantees that this is
            // positive.
            postfx_note_center(s_hr_fbo, s_hr_tex, (int)cw, (int)ch, base, y, w - 2 * g_wide_off, h, g_wide_off, w);
        }
        postfx_present(1, 1, ix, win_h - (iy + ih), iw, ih);
    }
    finish_present(1, base, y, w, h, ix, iy, iw, ih);
    gpu_timeline_note(6, 1, base | y << 16);
    clear_bands();
    note_presented(1, base, y, w, h);
    coh_note(8, 0, y, w - 1, y + h - 1);
    dyn_after_present();
    return 1;
}

int gl_renderer_present(const uint32_t* pixels, int w, int h, int smooth, int force_4_3, int crop_w) {
    // This path draws on the calling thread, so everything recorded earlier must be finished
    // first; otherwise an older picture could appear after this one.
    gl_renderer_render_thread_sync("present");
    if (!s_ctx) return 0;
    interp_reset();
    depth_note_stale(4);
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    clear_window_black(win_w, win_h);
    int num, den, ix, iy, iw, ih;
    aspect_for(force_4_3 != 0, &num, &den);
    letterbox_rect_aspect(win_w, win_h, num, den, &ix, &iy, &iw, &ih);
    // A short picture keeps its place on a 240-line screen instead of being stretched to full
    // height. With 160 lines and an image height of 1080 it becomes 720 high and moves down by
    // 180. Fill-screen mode turns this off.
    if (h >= 1 && h <= 191 && !fill_screen()) {
        const int nh = std::max(h * ih / 240, 1);
        iy += (ih - nh) / 2;
        ih = nh;
    }
    float u_end = 1.0f;
    // Shows only the left crop_w columns without stretching them, and keeps the left edge where it
    // was. With w = 640, crop_w = 320 and an image width of 1440, the result is 720 wide and
    // samples up to u = 0.5.
    if (crop_w > 0 && crop_w < w) {
        iw = std::max(crop_w * iw / w, 1);
        u_end = (float)crop_w / (float)w;
    }
    const bool empty = !pixels || w <= 0 || h <= 0;
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_present_tex);
    const GLint filter = (smooth && s_fmv_filter_cfg >= 1) ? GL_LINEAR : GL_NEAREST;
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!empty) {
        g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // New storage is made only when the frame size changes; frames of the same size overwrite
        // the existing texture.
        if (w != s_present_w || h != s_present_h) {
            g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
            s_present_w = w;
            s_present_h = h;
        } else {
            g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        }
    }
    g_gl.UseProgram(s_present_prog);
    g_gl.Uniform1i(s_present_u.tex, 0);
    g_gl.Uniform1f(s_present_u.gamma, s_present_gamma);
    // Filter settings 2 and 3 become the program's modes 1 and 2. Without smoothing, or without
    // pixels, the mode is 0, which also protects the divisions by w and h below.
    const int sharp = (smooth && !empty && s_fmv_filter_cfg - 1 >= 1) ? s_fmv_filter_cfg - 1 : 0;
    g_gl.Uniform1i(s_present_u.sharp, sharp);
    if (sharp) {
        g_gl.Uniform2f(s_present_u.tex_size, (float)w, (float)h);
        g_gl.Uniform2f(s_present_u.sharp_scale, (float)iw / (float)w, (float)ih / (float)h);
    }
    const bool lines = ih > 0 && h >= 1 && s_scanline_on;
    g_gl.Uniform1i(s_present_u.scanline, lines ? 1 : 0);
    if (lines) {
        g_gl.Uniform1f(s_present_u.scanline_strength, s_scanline_strength);
        g_gl.Uniform1f(s_present_u.scanline_lines, (float)h);
        g_gl.Uniform1f(s_present_u.scanline_scale, (float)ih / (float)h);
    }
    if (empty)
        g_gl.Uniform4f(s_present_u.uv_rect, 0, 0, 1, 1);
    else
        g_gl.Uniform4f(s_present_u.uv_rect, 0.5f / (float)w, 0.5f / (float)h, u_end - 0.5f / (float)w,
                       1.0f - 0.5f / (float)h);
    // 24-bit frames (movies) with smoothing on get their chroma smoothed.
    const bool chroma = s_fmv_chroma && s_present_d24 && !empty;
    g_gl.Uniform1i(s_present_u.chroma, chroma ? 1 : 0);
    // The uniform stays set in the program after this draw. Remembering it makes later presents
    // use the full program instead of the one-sample one.
    s_present_chroma_on = chroma;
    if (chroma) ++s_fmv_chroma_frames;
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.Viewport(ix, win_h - (iy + ih), iw, ih);
    g_gl.BindVertexArray(s_present_vao);
    // A call without pixels still runs to the end: the window stays black and the swap and record
    // take place.
    if (!empty) g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    finish_present(2, 0, 0, w, h, ix, iy, iw, ih);
    count_down_forced();
    // Path 2 makes the next VRAM or wide present draw even if its own contents have not changed,
    // since this frame has replaced it on screen.
    s_last_present_path = 2;
    return 1;
}

void gl_renderer_present_blank() {
    gl_renderer_render_thread_sync("present_blank");
    if (!s_ctx) return;
    interp_reset();
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    clear_window_black(win_w, win_h);
    // finish_present copies the window as usual, so a hold-last call after this one shows black
    // and not the picture from before it.
    finish_present(3, 0, 0, 0, 0, 0, 0, win_w, win_h);
    count_down_forced();
    s_last_present_path = 3;
}

// Shows the held picture again with fresh overlays. It returns 0 if nothing is held, and callers
// must then present something else. The last path and rectangle are left unchanged.
int gl_renderer_present_hold_last() {
    gl_renderer_render_thread_sync("present_hold_last");
    int win_w = 0, win_h = 0;
    window_size(&win_w, &win_h);
    if (!s_ctx || !s_win || !s_hold_kind || !s_hold_tex || win_w <= 0 || win_h <= 0) return 0;
    clear_window_black(win_w, win_h);
    if (s_hold_kind == 2) {
        // A native copy: letterboxed like the present it came from, then
        // kept as a window copy.
        int num, den, ix, iy, iw, ih;
        aspect_for(s_hold_force_4_3 != 0, &num, &den);
        letterbox_rect_aspect(win_w, win_h, num, den, &ix, &iy, &iw, &ih);
        // The size is given in the hold texture's own pixels, hence scale 1. Rows are in VRAM
        // order and gamma still has to be applied, because the copy was taken from the source and
        // not from the window.
        present_target_quad(s_hold_tex, (float)s_hold_tw, (float)s_hold_th, 0, 0, s_hold_tw, s_hold_th,
                            s_hold_linear != 0, ix, win_h - (iy + ih), iw, ih, true, true, 1);
        // Turns the hold into kind 1. From the next call on, the letterbox and gamma are already
        // in the pixels and must not be applied a second time.
        hold_capture_drawable();
        gpu_timeline_note(6, 4, 0);
        latency_ring_mark(2);
        gl_swap_with_osd();
        latency_ring_mark(3);
        ++s_probe_swap;
        return 1;
    }
    // The held window copy keeps its own proportions.
    int w = win_w, h = win_h;
    // Compares the proportions by cross multiplication, without rounding. A 1280x720 copy in a
    // window now 1280x1024 keeps its full width, gets a height of 720 and is centred at y = 152.
    if ((int64_t)s_hold_tw * win_h != (int64_t)s_hold_th * win_w) {
        if ((int64_t)s_hold_tw * win_h > (int64_t)s_hold_th * win_w)
            h = std::max((int)((int64_t)win_w * s_hold_th / s_hold_tw), 1);
        else
            w = std::max((int)((int64_t)win_h * s_hold_tw / s_hold_th), 1);
    }
    const int x = (win_w - w) / 2, y = (win_h - h) / 2;
    // Both flags are false: a window copy has its bottom row first and already carries gamma,
    // scanlines and the screen colours.
    present_target_quad(s_hold_tex, (float)s_hold_tw, (float)s_hold_th, 0, 0, s_hold_tw, s_hold_th, false, x,
                        win_h - (y + h), w, h, false, false, 1);
    gpu_timeline_note(6, 4, 0);
    latency_ring_mark(2);
    gl_swap_with_osd();
    latency_ring_mark(3);
    ++s_probe_swap;
    return 1;
}

// Makes the next eight counted presents draw in full and drops the held picture. It belongs after
// any change that the dirty bands do not show.
void gl_renderer_invalidate_present() {
    gl_renderer_render_thread_sync("invalidate_present");
    for (uint64_t& band : s_present_dirty) band = ~0ull;
    s_last_present_path = -1;
    s_force_present_remaining = 8;
    s_hold_kind = 0;
}


void present_shutdown() {
    // Without a context the delete calls have nothing to act on and the names are simply
    // forgotten. gl_renderer_shutdown calls this before it destroys the context, so that the
    // objects can really be deleted.
    if (s_ctx) {
        if (s_hold_tex) g_gl.DeleteTextures(1, &s_hold_tex);
        if (s_hold_fbo) g_gl.DeleteFramebuffers(1, &s_hold_fbo);
        if (s_bezel_tex) g_gl.DeleteTextures(1, &s_bezel_tex);
        if (s_osd_tex) g_gl.DeleteTextures(1, &s_osd_tex);
        if (s_screen_tex) g_gl.DeleteTextures(1, &s_screen_tex);
    }
    s_screen_tex = 0;
    s_screen_tex_gen = 0;
    s_present_chroma_on = false;
    s_hold_tex = s_hold_fbo = s_bezel_tex = s_osd_tex = 0;
    s_hold_force_4_3 = s_hold_linear = 0;
    // Clearing the sizes matters as much as the names: hold_ensure_tex returns early on an equal
    // size and would leave a newly generated texture without storage.
    s_hold_tw = s_hold_th = s_hold_kind = 0;
    s_osd_tw = s_osd_th = 0;
    s_last_present_path = -1;
    s_tag_path = -1;
    // A burst still open here is short of frames, so the ones it has are written and the request
    // is answered as failed instead of staying open.
    if (s_burst.count > 0) burst_finish();
}
