// VRAM fill, copy, single words and transfers on the GPU surfaces; the queue
// that carries CPU-side changes to the VRAM surface and the 1x copy; the pack
// that carries GPU drawing into the 1x copy; and the change records.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/gpu_hd_textures.h"
#include "gpu/gpu_display.h"
#include "gpu/neighbour_services.h"
#include "gpu/sw_raster.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "renderer/passes/pass_gl.h"

// One word for each band of 16 rows and one bit for each 16 columns: 512 / 16 gives the 32 words
// and 1024 / 16 the 64 bits. Bit c of word b stands for columns c * 16 to c * 16 + 15 of rows b *
// 16 to b * 16 + 15.
uint64_t s_present_dirty[32];
uint64_t s_probe_dirty_marks = 0, s_probe_skip = 0, s_probe_swap = 0;
int s_force_present_remaining = 0;
// Written round and round by coh_note; s_coh_seq counts the published records, and its remainder
// by GL_COH_RING is the slot written next.
GlCohRecord s_coh_ring[GL_COH_RING];
uint64_t s_coh_seq = 0;
bool s_gpu_dirty = false;
GlDirtyRect s_stencil_stale{};
bool s_stencil_valid = true;
uint64_t s_scene_prims = 0, s_scene_prims_tex = 0;
uint32_t s_bdg_prims = 0;
int s_pass_active = 0;
// The upload queue. Corners are inclusive and only the first s_up_nrects entries count. An entry
// holds no words, only a place: the words are read from s_vram when the queue is flushed.
GlUpRect s_up_rects[GL_UP_RECTS];
int s_up_nrects = 0;
// True while s_up_held can be compared with. note_held drops it, and vram_reset_tracking may raise
// it again because it also queues the whole of VRAM.
bool s_up_in_step = false;
// A 1024 x 512 copy of the words last uploaded, allocated by note_held at the first upload. Null
// means that nothing can be compared, so transfers are queued whole.
uint16_t* s_up_held = nullptr;

bool s_scratch_refused_logged = false;

GlUploadDiag s_rt_up_diag{};
GlVramCounts g_vram_counts{};

namespace {

// Created by pack_rect the first time it takes the pixel buffer path; 0 means there is none yet.
GLuint s_raw_pbo = 0;

// Only the first character is looked at: unset, empty, "0" and "01" give 0, while "1" and "yes"
// give 1.
int env_switch(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] != '\0' && v[0] != '0') ? 1 : 0;
}

bool pbo_upload_enabled() {
    // The environment is read once, at the first call, so a later change of the variable has no
    // effect.
    static int cached = -1;
    if (cached < 0) cached = env_switch("PSX_GL_PBO_UPLOAD");
    return cached == 1;
}

bool runtime_upload_diag_enabled() {
    static int enabled = -1;
    if (enabled < 0) enabled = env_switch("PSX_RUNTIME_PERF_DIAG");
    return enabled == 1;
}

// Submits both pending batches, flat before textured, and notes for each the number of the place
// that forced it. Callers use it before they change or read a surface, so that draws issued
// earlier also land earlier.
void flush_batches(uint32_t flat_site, uint32_t tex_site) {
    batch_site_note(1, flat_site);
    flush_flat_batch_impl();
    batch_site_note(0, tex_site);
    flush_tex_batch_impl();
}

// The software rasteriser keeps the CPU copy when the CPU is the authority
// (or when the GPU side is not ready or 24-bit frames skip the GPU).
bool software_write_due() {
    // A render pass or a generated frame rules out only the two authority cases; an unready GPU
    // side or the 24-bit skip makes the software write due even then.
    return !s_raster_ok || s_depth24_skip_up ||
           ((s_hd_native_authority || s_cpu_auth_dual) && !s_pass_active && !s_fg_drawing);
}

template <typename F>
void software_write(F&& call) {
    // The rasteriser's authority flag is raised only around the call and then put back, so drawing
    // outside it sees the value it had before.
    const int saved = sw_faithful_authority();
    if (s_hd_native_authority) sw_set_faithful_authority(1);
    call();
    if (s_hd_native_authority) sw_set_faithful_authority(saved);
}

// A quad over VRAM pixels (x0, y0)-(x1, y1) for the blit program.
void blit_quad(float x0, float y0, float x1, float y1) {
    // Two triangles of three corners each. The far edges are exclusive, so callers with inclusive
    // rectangles pass x1 + 1 and y1 + 1. The vertex layout comes from s_blit_vao, which the caller
    // must have bound, along with the program.
    const float v[12] = {x0, y0, x1, y0, x0, y1, x1, y0, x0, y1, x1, y1};
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_blit_vbo);
    g_gl.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 6);
}

// Mask-stencil state of a copy pass (1: texels without the mask bit, 2: with).
void copy_pass_stencil(int pass, bool set, bool check) {
    // Stencil bit 0 mirrors the mask bit of each pixel. With the check on, only pixels whose bit
    // is 0 pass, and INVERT turns that 0 into 1 when the written texel carries the mask or the
    // mask is forced. With the check off every pixel passes and REPLACE writes the wanted bit
    // directly.
    g_gl.Enable(GL_STENCIL_TEST);
    g_gl.StencilMask(1);
    if (check) {
        g_gl.StencilFunc(GL_EQUAL, 0, 1);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, (pass == 2 || set) ? GL_INVERT : GL_KEEP);
    } else {
        g_gl.StencilFunc(GL_ALWAYS, (pass == 2 || set) ? 1 : 0, 1);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
}

// The words an upload gives the GPU copies. An upload inside a render pass
// or a generated frame may be rolled back with the surfaces: from then on
// the record is not trusted (until the next upload of everything).
void note_held(const GlUpRect& r) {
    // Dropping the flag affects later comparisons only; the words are still recorded below and the
    // upload itself goes on as usual.
    if (s_pass_active || s_fg_drawing) s_up_in_step = false;
    if (!s_up_held) s_up_held = static_cast<uint16_t*>(std::malloc(1024 * 512 * sizeof(uint16_t)));
    // Without memory for the record the upload still works; only the saving from comparing words
    // is lost.
    if (!s_up_held) {
        s_up_in_step = false;
        return;
    }
    const size_t w = (size_t)(r.x1 - r.x0 + 1) * sizeof(uint16_t);
    for (int y = r.y0; y <= r.y1; ++y) {
        const size_t at = (size_t)y * 1024 + (size_t)r.x0;
        std::memcpy(s_up_held + at, s_vram + at, w);
    }
}

// Expands 16-bit words to RGBA bytes in s_conv, rows packed tightly from its start, so each
// rectangle must be uploaded before the next is converted. Five bits become eight by a shift of 3,
// and bit 15 becomes alpha 255: 0x801F gives red 31 << 3 = 248 and the value 0xFF0000F8, and
// 0x7FFF gives 0x00F8F8F8.
void convert_rows(const GlUpRect& r) {
    const int w = r.x1 - r.x0 + 1;
    for (int y = r.y0; y <= r.y1; ++y) {
        const uint16_t* src = &s_vram[(size_t)y * 1024 + (size_t)r.x0];
        uint32_t* dst = &s_conv[(size_t)(y - r.y0) * (size_t)w];
        for (int x = 0; x < w; ++x) {
            const uint32_t c = src[x];
            const uint32_t red = (c & 31) << 3, green = ((c >> 5) & 31) << 3, blue = ((c >> 10) & 31) << 3;
            dst[x] = red | green << 8 | blue << 16 | ((c & 0x8000) ? 0xFF000000u : 0u);
        }
    }
}

// Sends the words unconverted, straight out of s_vram. The row length of 1024 makes GL step by
// whole VRAM rows although the rectangle is narrower; it is set back to 0 because other uploads
// pass tightly packed rows. s_raw_tex stays bound on return.
void upload_raw_rect(int x0, int y0, int x1, int y1) {
    g_gl.BindTexture(GL_TEXTURE_2D, s_raw_tex);
    g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 1024);
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
    g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0 + 1, y1 - y0 + 1, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                       &s_vram[(size_t)y0 * 1024 + (size_t)x0]);
    g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Both rectangles are inclusive, so sharing one column and one row is enough: columns 0..15 and
// 15..31 meet, 0..15 and 16..31 do not.
bool rects_overlap(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// The blit-hi program set up to draw into a window (VRAM coordinates).
void window_blit_begin(const HiwWindow& win, int k) {
    // A window covers columns x0 to x1 - 1 and all 512 rows, k pixels to each VRAM word. The
    // scissor test is switched on here but its box is not set: the caller sets that, the source
    // texture, the source mapping and the pass before it draws, and ends with window_blit_end.
    const int width = win.x1 - win.x0;
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, win.fbo);
    g_gl.Viewport(0, 0, k * width, k * 512);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Disable(GL_BLEND);
    g_gl.UseProgram(s_blit_hi_prog);
    g_gl.BindVertexArray(s_blit_vao);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.Uniform1i(s_blit_hi_u.src, 0);
    g_gl.Uniform1f(s_blit_hi_u.shift, s_shift_hi);
    g_gl.Uniform1f(s_blit_hi_u.xoff, (float)-win.x0);
    g_gl.Uniform1f(s_blit_hi_u.xhalf, (float)width * 0.5f);
}

void window_blit_end() {
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Uploaded rectangles drawn into every window they overlap, from the staging
// texture, with the mask stencil following bit 15.
void hiw_upload_rects(const GlUpRect* list, int n) {
    // Queued window draws are older than these words, so they have to run first or they would be
    // drawn over them.
    hiw_flush_queue();
    const int k = std::max(s_out_scale, 1);
    for (int w = 0; w < s_hiw_n; ++w) {
        const HiwWindow& win = s_hiw_t[w];
        bool begun = false;
        for (int i = 0; i < n; ++i) {
            const GlUpRect& r = list[i];
            // Turns the inclusive rectangle into a half-open span cut to the window: columns
            // 100..199 against a window of 150 to 400 give a = 150 and e = 200, which is 50
            // columns.
            const int a = std::max(r.x0, win.x0), e = std::min(r.x1 + 1, win.x1);
            if (a >= e) continue;
            // The GL state is set up at the first rectangle that meets the window, so a window
            // that none of them touches costs no GL call.
            if (!begun) {
                begun = true;
                window_blit_begin(win, k);
                g_gl.BindTexture(GL_TEXTURE_2D, s_up_tex);
                g_gl.Uniform1i(s_blit_hi_u.maskset, 0);
                // Dividing a window pixel by k gives a 1x position, and adding win.x0 makes it the
                // VRAM column, which is also the column in the staging texture.
                g_gl.Uniform1i(s_blit_hi_u.src_div, k);
                g_gl.Uniform2i(s_blit_hi_u.src_off, win.x0, 0);
                g_gl.Enable(GL_STENCIL_TEST);
                g_gl.StencilMask(1);
                g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            }
            g_gl.Scissor((a - win.x0) * k, r.y0 * k, (e - a) * k, (r.y1 - r.y0 + 1) * k);
            // The rectangle is drawn twice, since one draw can write only one stencil reference:
            // pass 1 leaves 0 where bit 15 is clear, pass 2 leaves 1 where it is set. The mask
            // check plays no part in an upload.
            g_gl.Uniform1i(s_blit_hi_u.stp_pass, 1);
            g_gl.StencilFunc(GL_ALWAYS, 0, 1);
            blit_quad((float)a, (float)r.y0, (float)e, (float)(r.y1 + 1));
            g_gl.Uniform1i(s_blit_hi_u.stp_pass, 2);
            g_gl.StencilFunc(GL_ALWAYS, 1, 1);
            blit_quad((float)a, (float)r.y0, (float)e, (float)(r.y1 + 1));
        }
        if (begun) window_blit_end();
    }
}

// A VRAM copy repeated in the windows at their scale. The 1x copy scratch
// already holds the source at 1x; source columns that some window holds at
// full resolution are taken from it instead, chunk by chunk through the
// window scratch, in the order that keeps an overlapping move correct.
void hiw_mirror_copy(int src_x, int src_y, int dst_x, int dst_y, int w, int h) {
    hiw_flush_queue();
    const int k = std::max(s_out_scale, 1);
    // p and e become the smallest span of destination columns that holds all parts covered by
    // windows. Starting at 1024 and 0 makes the span empty when no window is touched, and the
    // function then returns.
    int p = 1024, e = 0;
    for (int i = 0; i < s_hiw_n; ++i) {
        const int a = std::max(dst_x, s_hiw_t[i].x0), b = std::min(dst_x + w, s_hiw_t[i].x1);
        if (a < b) p = std::min(p, a), e = std::max(e, b);
    }
    if (p >= e) return;
    // Columns per chunk, chosen so that c * k pixels fit in the largest texture: a limit of 4096
    // at k = 8 gives 512 columns, and a span of 700 columns then takes 2 chunks. With no known
    // limit the span is one chunk.
    const int c = s_gl_max_dim > 0 ? std::max(s_gl_max_dim / k, 1) : e - p;
    const int chunks = (e - p + c - 1) / c;
    // One flag per destination column: 1 when the window scratch holds its source at window scale,
    // 0 when the 1x scratch must serve. Only the columns of the current chunk are reset, and only
    // those are read.
    static uint8_t hi_src[1024];
    for (int ci = 0; ci < chunks; ++ci) {
        // A chunk writes to the windows before the next one reads from them. When the move goes
        // right, the rightmost chunk goes first, because its destination may cover only source
        // columns that later chunks no longer need; a move to the left runs the other way.
        const int idx = dst_x > src_x ? chunks - 1 - ci : ci;
        const int a = p + idx * c, b = std::min(a + c, e);
        std::memset(hi_src + a, 0, (size_t)(b - a));
        const int sa = a + src_x - dst_x, sb = b + src_x - dst_x;
        // If there is no window scratch yet, or it cannot grow to this chunk, the flags stay 0 and
        // the whole chunk is drawn from the 1x scratch: less sharp, but complete.
        bool scratch_ok = s_hiw_scratch_tex != 0 &&
                          stage_tex_grow(&s_hiw_scratch_tex, &s_hiw_scratch_fbo, &s_hiw_scratch_w, &s_hiw_scratch_h,
                                         (b - a) * k, h * k, "high-resolution copy scratch",
                                         &s_hiw_scratch_refused_logged);
        if (scratch_ok) {
            // All windows are read into the scratch before any is written below, so a window that
            // is both source and destination still gives its old pixels.
            for (int i = 0; i < s_hiw_n; ++i) {
                const HiwWindow& win = s_hiw_t[i];
                const int o0 = std::max(sa, win.x0), o1 = std::min(sb, win.x1);
                if (o0 >= o1) continue;
                g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, win.fbo);
                g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_hiw_scratch_fbo);
                // The scissor box also clips the target of a framebuffer blit, so a box left over
                // from earlier drawing would cut the copy.
                g_gl.Disable(GL_SCISSOR_TEST);
                // For example, with src_x = 100 and dst_x = 300 the source column 120 lands in
                // column 320, and in the scratch at pixel (320 - a) * k.
                const int d0 = o0 - src_x + dst_x;  // destination column of o0
                g_gl.BlitFramebuffer((o0 - win.x0) * k, src_y * k, (o1 - win.x0) * k, (src_y + h) * k,
                                     (d0 - a) * k, 0, (d0 - a + o1 - o0) * k, h * k, GL_COLOR_BUFFER_BIT,
                                     GL_NEAREST);
                std::memset(hi_src + d0, 1, (size_t)(o1 - o0));
            }
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        for (int i = 0; i < s_hiw_n; ++i) {
            const HiwWindow& win = s_hiw_t[i];
            const int ra = std::max(a, win.x0), rb = std::min(b, win.x1);
            if (ra >= rb) continue;
            window_blit_begin(win, k);
            g_gl.Uniform1i(s_blit_hi_u.maskset, s_mask_set ? 1 : 0);
            // Columns with a 1x source are drawn first, then those with a window-scale source. The
            // flags split the columns between the two rounds, so no column is drawn in both.
            for (int flag = 0; flag <= 1; ++flag) {
                if (flag == 0) {
                    g_gl.BindTexture(GL_TEXTURE_2D, s_scratch_tex);
                    g_gl.Uniform1i(s_blit_hi_u.src_div, k);
                    g_gl.Uniform2i(s_blit_hi_u.src_off, win.x0 - dst_x, -dst_y);
                } else {
                    g_gl.BindTexture(GL_TEXTURE_2D, s_hiw_scratch_tex);
                    g_gl.Uniform1i(s_blit_hi_u.src_div, 1);
                    // The scratch has the window's scale, so nothing is divided. Column x lies at
                    // pixel (x - win.x0) * k in the window, and the offset turns that into (x - a)
                    // * k, its place in the scratch.
                    g_gl.Uniform2i(s_blit_hi_u.src_off, (win.x0 - a) * k, -k * dst_y);
                }
                // Walks runs of equal flags and draws those that belong to this round: flags 0 0 1
                // 1 1 0 give three runs, two drawn in round 0 and one in round 1.
                for (int x = ra; x < rb;) {
                    int end = x;
                    while (end < rb && hi_src[end] == hi_src[x]) ++end;
                    if (hi_src[x] == flag) {
                        g_gl.Scissor((x - win.x0) * k, dst_y * k, (end - x) * k, h * k);
                        for (int pass = 1; pass <= 2; ++pass) {
                            g_gl.Uniform1i(s_blit_hi_u.stp_pass, pass);
                            copy_pass_stencil(pass, s_mask_set, s_mask_check);
                            blit_quad((float)x, (float)dst_y, (float)end, (float)(dst_y + h));
                        }
                    }
                    x = end;
                }
            }
            window_blit_end();
        }
    }
}

// True when the words the GPU copies were last given (`s_up_held`) are what
// they hold in the inclusive rectangle, so that a CPU-side write there may
// leave them alone where its words equal those: the GPU surface is the
// authority, nothing was drawn there since (no GPU change to read back or to
// pack) and no pass, generated frame or high-resolution window keeps a copy
// of its own. (The GPU core writes its VRAM before the backend sees a
// transfer, so the CPU copy cannot tell what changed.)
bool unchanged_words_held(int x0, int y0, int x1, int y1) {
    // A single doubt is enough to answer no, which costs only a larger upload; a wrong yes would
    // leave old pixels on the surface.
    if (!s_up_in_step || !s_up_held || !s_raster_ok || !s_vram || !gpu_authoritative() || s_pass_active ||
        s_fg_drawing || s_hiw)
        return false;
    // The first record holds areas the GPU changed that the CPU copy has not read back, the second
    // those not yet packed. In either, the surface may differ from s_up_held.
    const GlDirtyRect& c = s_cpu_dirty;
    const GlDirtyRect& p = s_pack_dirty;
    if (c.valid && rects_overlap(c.x1, c.y1, c.x2, c.y2, x0, y0, x1, y1)) return false;
    if (p.valid && rects_overlap(p.x1, p.y1, p.x2, p.y2, x0, y0, x1, y1)) return false;
    return true;
}

// The changed spans of a transfer, queued after its words reached the CPU
// copy (a full queue flushes, and that uploads the CPU copy).
struct ChangedSpans {
    // Room for the worst case: a transfer that wraps at both edges has four parts, and each adds
    // at most four runs.
    GlUpRect rects[16];
    int n;
};

// Adds the spans of one unwrapped part of a transfer (VRAM columns x0..x1,
// rows y0..y1; the words of VRAM row y0 + i start at src + i * pitch) whose
// words differ from those the GPU copies hold: runs of changed rows, each as the span of
// columns its rows change. More than four runs go as one rectangle from the
// first changed row to the last.
void changed_spans(int x0, int y0, int x1, int y1, const uint16_t* src, int pitch, ChangedSpans* out) {
    GlUpRect runs[4];
    int n = 0;
    bool many = false, open = false;
    // Starts with its low corner beyond its high one, so the first changed row sets all four sides
    // through min and max.
    GlUpRect all{1024, 512, -1, -1, 1};
    const int w = x1 - x0 + 1;
    for (int y = y0; y <= y1; ++y) {
        const uint16_t* a = src + (size_t)(y - y0) * (size_t)pitch;
        const uint16_t* b = &s_up_held[(size_t)y * 1024 + (size_t)x0];
        int first = 0;
        while (first < w && a[first] == b[first]) ++first;
        // An unchanged row ends the current run, so a later changed row starts a new rectangle.
        if (first == w) {
            open = false;
            continue;
        }
        // This search needs no lower bound: column `first` is known to differ, so it stops there
        // at the latest.
        int last = w - 1;
        while (a[last] == b[last]) --last;
        const int c0 = x0 + first, c1 = x0 + last;
        all = GlUpRect{std::min(all.x0, c0), std::min(all.y0, y), std::max(all.x1, c1), y, 1};
        // Neighbouring changed rows share one rectangle as wide as their union: row 10 changing
        // columns 5..9 and row 11 changing 3..6 give columns 3..9, rows 10..11.
        if (open) {
            GlUpRect& r = runs[n - 1];
            r = GlUpRect{std::min(r.x0, c0), r.y0, std::max(r.x1, c1), y, 1};
        } else if (n < 4) {
            runs[n++] = GlUpRect{c0, y, c1, y, 1};
            open = true;
        } else {
            // A fifth run is not stored. Its rows are already in `all`, which then replaces the
            // four runs.
            many = true;
        }
    }
    if (many) {
        out->rects[out->n++] = all;
        return;
    }
    for (int i = 0; i < n; ++i) out->rects[out->n++] = runs[i];
}

// The changed spans of a transfer in the four parts of its wrap at the VRAM
// edges; false when the GPU copies cannot be trusted to hold the unchanged
// words (the whole transfer is then queued).
bool changed_transfer(int x, int y, int w, int h, const uint16_t* words, ChangedSpans* out) {
    out->n = 0;
    // A transfer larger than VRAM would wrap onto its own words, and a comparison by parts would
    // not tell which of them remain.
    if (w <= 0 || h <= 0 || w > 1024 || h > 512 || !words) return false;
    const int x0 = x & 1023, y0 = y & 511;
    // Size of the part before the wrap: x = 1000 with w = 100 gives wa = 24 for columns
    // 1000..1023, and the other 76 words continue at column 0.
    const int wa = std::min(w, 1024 - x0), ha = std::min(h, 512 - y0);
    struct Part {
        int x0, y0, w, h, col, row;  // VRAM rectangle, first column and row of the transfer
    };
    // The body, the part past the right edge, the part past the bottom edge and the corner past
    // both. A part without a wrap has width or height 0 and is skipped in both loops.
    const Part parts[4] = {{x0, y0, wa, ha, 0, 0},
                           {0, y0, w - wa, ha, wa, 0},
                           {x0, 0, wa, h - ha, 0, ha},
                           {0, 0, w - wa, h - ha, wa, ha}};
    // Every part is checked before any span is added, so a false result leaves the output empty.
    for (const Part& p : parts)
        if (p.w > 0 && p.h > 0 && !unchanged_words_held(p.x0, p.y0, p.x0 + p.w - 1, p.y0 + p.h - 1)) return false;
    for (const Part& p : parts)
        if (p.w > 0 && p.h > 0)
            changed_spans(p.x0, p.y0, p.x0 + p.w - 1, p.y0 + p.h - 1,
                          words + (size_t)p.row * (size_t)w + (size_t)p.col, w, out);
    // True with no spans means the transfer repeats what the GPU copies already hold, and the
    // caller then queues nothing.
    return true;
}

}  // namespace

// Marks or clears whole 16 x 16 cells for an inclusive rectangle, after cutting it to VRAM.
// Clearing also drops cells that are only partly covered. Columns 100..199 are cells 6..12, so 7
// bits from bit 6: 0x1FC0.
void present_dirty_rect(int x0, int y0, int x1, int y1, int set) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, 1023);
    y1 = std::min(y1, 511);
    if (x1 < x0 || y1 < y0) return;
    const int c0 = x0 / 16, c1 = x1 / 16;
    // A full row of 64 cells is treated apart because shifting a 64-bit value by 64 is undefined
    // in C++.
    const uint64_t bits = (c1 - c0 + 1 >= 64) ? ~0ull : (((1ull << (c1 - c0 + 1)) - 1) << c0);
    for (int band = y0 / 16; band <= y1 / 16; ++band) {
        if (set)
            s_present_dirty[band] |= bits;
        else
            s_present_dirty[band] &= ~bits;
    }
    if (set) ++s_probe_dirty_marks;
}

void coh_note(int kind, int x1, int y1, int x2, int y2, bool publish) {
    // With publish false the record is written but the count stays, so the caller must raise
    // s_coh_seq itself; otherwise the next note overwrites the same slot.
    GlCohRecord& r = s_coh_ring[s_coh_seq % GL_COH_RING];
    r = GlCohRecord{(uint32_t)frame_count_now(), (uint8_t)kind, (int16_t)x1, (int16_t)y1, (int16_t)x2, (int16_t)y2};
    if (publish) ++s_coh_seq;
}

void rect_add(GlDirtyRect& rect, int x0, int y0, int x1, int y1) {
    // Clipping comes before the growth, so a rectangle wholly outside VRAM leaves the record as it
    // was instead of stretching it.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, 1023);
    y1 = std::min(y1, 511);
    if (x1 < x0 || y1 < y0) return;
    dirty_grow(rect, x0, y0, x1, y1);
}

namespace {

// Bits of the 16-column cells c0..c1 of a band.
uint64_t tile_bits(int c0, int c1) {
    return (c1 - c0 + 1 >= 64) ? ~0ull : (((1ull << (c1 - c0 + 1)) - 1) << c0);
}

}  // namespace

void dirty_tiles_unclean(GlDirtyRect& rect, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, 1023);
    y2 = std::min(y2, 511);
    if (x2 < x1 || y2 < y1) return;
    // Only the clean bits are cleared, for each cell the rectangle touches. The bounds and the
    // valid flag of the record are left to the caller.
    const uint64_t bits = ~tile_bits(x1 / 16, x2 / 16);
    for (int band = y1 / 16; band <= y2 / 16; ++band) rect.clean[band] &= bits;
}

void vram_reset_tracking() {
    s_pack_dirty = GlDirtyRect{};
    s_cpu_dirty = GlDirtyRect{};
    s_stencil_stale = GlDirtyRect{};
    s_up_nrects = 0;
    std::memset(s_up_rects, 0, sizeof s_up_rects);
    // The whole of VRAM is queued, so the first flush brings every GPU copy to the state of s_vram
    // whatever the textures held before.
    s_up_rects[0] = GlUpRect{0, 0, 1023, 511, 1};
    s_up_nrects = 1;
    s_gpu_dirty = false;
    s_stencil_valid = true;
    for (uint64_t& band : s_present_dirty) band = ~0ull;
    s_d24_skip_fb = GlSkipBand{};
    s_depth24_skip_up.store(false, std::memory_order_relaxed);
    s_hd_native_authority = false;
    s_hd_authority_pending = 0;
    s_raw_pbo = 0;
    // Comparison may start at once although nothing is uploaded yet: the full rectangle queued
    // above carries every word, even one that a transfer finds unchanged.
    s_up_in_step = !s_cpu_auth_dual;
}

// ---- Upload queue ----

void up_add(int x0, int y0, int x1, int y1) {
    // Adds an inclusive rectangle, merged with a queued one where that costs no extra area. The
    // first entry that fits ends the search, so entries may still overlap; that only repeats work,
    // since each of them reads the current words of s_vram.
    x1 = std::min(x1, 1023);
    y1 = std::min(y1, 511);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    if (x1 < x0 || y1 < y0) return;
    for (int i = 0; i < s_up_nrects; ++i) {
        GlUpRect& e = s_up_rects[i];
        if (x0 >= e.x0 && y0 >= e.y0 && x1 <= e.x1 && y1 <= e.y1) return;
        if (e.x0 >= x0 && e.y0 >= y0 && e.x1 <= x1 && e.y1 <= y1) {
            e = GlUpRect{x0, y0, x1, y1, 1};
            return;
        }
        // Same rows and touching or overlapping columns: 0..15 followed by 16..31 becomes 0..31.
        // The next test does the same for equal columns and touching rows.
        if (e.y0 == y0 && e.y1 == y1 && x1 + 1 >= e.x0 && e.x1 >= x0 - 1) {
            e.x0 = std::min(e.x0, x0);
            e.x1 = std::max(e.x1, x1);
            return;
        }
        if (e.x0 == x0 && e.x1 == x1 && y1 + 1 >= e.y0 && e.y1 >= y0 - 1) {
            e.y0 = std::min(e.y0, y0);
            e.y1 = std::max(e.y1, y1);
            return;
        }
    }
    if (s_up_nrects == GL_UP_RECTS) {
        // With the GPU ready, a full queue is uploaded at once and the new rectangle starts the
        // next list. This is why callers must change s_vram before they queue: the flush uploads
        // what it finds there.
        if (s_raster_ok) {
            flush_cpu_upload();
        } else {
            // While nothing can be uploaded, the queue shrinks to one box around everything. It
            // may take in words that did not change, and those are simply sent again.
            GlUpRect box{x0, y0, x1, y1, 1};
            for (int i = 0; i < s_up_nrects; ++i) {
                box.x0 = std::min(box.x0, s_up_rects[i].x0);
                box.y0 = std::min(box.y0, s_up_rects[i].y0);
                box.x1 = std::max(box.x1, s_up_rects[i].x1);
                box.y1 = std::max(box.y1, s_up_rects[i].y1);
            }
            s_up_rects[0] = box;
            s_up_nrects = 1;
            return;
        }
    }
    s_up_rects[s_up_nrects++] = GlUpRect{x0, y0, x1, y1, 1};
}

void up_add_transfer(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const int x0 = x & 1023, y0 = y & 511;
    // A size beyond VRAM is cut to one full turn. The parts past the edges then go in separately:
    // x = 1000 with w = 100 queues columns 1000..1023 and 0..75, since 1000 + 100 - 1025 = 75.
    const int w2 = std::min(w, 1024), h2 = std::min(h, 512);
    const int x1 = std::min(x0 + w2, 1024) - 1, y1 = std::min(y0 + h2, 512) - 1;
    up_add(x0, y0, x1, y1);
    const bool right = x0 + w2 > 1024, bottom = y0 + h2 > 512;
    if (right) up_add(0, y0, x0 + w2 - 1025, y1);
    if (bottom) up_add(x0, 0, x1, y0 + h2 - 513);
    if (right && bottom) up_add(0, 0, x0 + w2 - 1025, y0 + h2 - 513);
}

void flush_cpu_upload() {
    // When the GPU side is not ready the queue is kept, so its rectangles go up with a later
    // flush.
    if (s_up_nrects == 0 || !s_raster_ok || !s_vram) return;
    const bool diag = runtime_upload_diag_enabled();
    uint64_t t0 = diag ? sdl3::SDL_GetPerformanceCounter() : 0;
    if (diag) {
        ++s_rt_up_diag.flushes;
        s_rt_up_diag.rects += (uint64_t)s_up_nrects;
    }
    // Batched draws were issued before these words arrived, so they must reach the surfaces before
    // the upload replaces what they drew on or sampled.
    flush_batches(4390, 4391);
    hiw_flush_queue();
    // The work runs on a private copy and the queue is emptied first, so a rectangle queued from
    // here on belongs to the next flush.
    GlUpRect list[GL_UP_RECTS];
    const int n = s_up_nrects;
    std::memcpy(list, s_up_rects, sizeof(GlUpRect) * (size_t)n);
    s_up_nrects = 0;

    g_gl.ActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < n; ++i) {
        const GlUpRect& r = list[i];
        coh_note(1, r.x0, r.y0, r.x1, r.y1);
        note_held(r);
        ++g_vram_counts.uploads;
        g_vram_counts.upload_rows += (uint64_t)(r.y1 - r.y0 + 1);
        // Six bytes a word: four for the RGBA staging texel and two for the raw word. A 64 x 32
        // rectangle counts as 12288.
        g_vram_counts.upload_bytes += (uint64_t)(r.x1 - r.x0 + 1) * (uint64_t)(r.y1 - r.y0 + 1) * 6;
        present_dirty_rect(r.x0, r.y0, r.x1, r.y1, 1);
        convert_rows(r);
        const uint64_t t1 = diag ? sdl3::SDL_GetPerformanceCounter() : 0;
        // Bound again for each rectangle because upload_raw_rect leaves s_raw_tex bound.
        g_gl.BindTexture(GL_TEXTURE_2D, s_up_tex);
        g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                           s_conv);
        upload_raw_rect(r.x0, r.y0, r.x1, r.y1);
        if (diag) {
            const uint64_t t2 = sdl3::SDL_GetPerformanceCounter();
            s_rt_up_diag.texels += (uint64_t)(r.x1 - r.x0 + 1) * (uint64_t)(r.y1 - r.y0 + 1);
            // The clock started before the batches were flushed, so the first rectangle's share
            // includes that flush; later ones start where the previous upload ended.
            s_rt_up_diag.conv_ticks += t1 - t0;
            s_rt_up_diag.upload_ticks += t2 - t1;
            t0 = t2;
        }
    }
    g_gl.BindTexture(GL_TEXTURE_2D, 0);

    const int s = s_hr_scale;
    // Second stage: the staging texture now holds all rectangles at their VRAM positions, and each
    // is drawn from there onto the surface, enlarged s times.
    bind_vram_surface();
    g_gl.Viewport(0, 0, 1024 * s, 512 * s);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Disable(GL_BLEND);
    g_gl.UseProgram(s_blit_prog);
    g_gl.BindVertexArray(s_blit_vao);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_up_tex);
    g_gl.Uniform1i(s_blit_u.src, 0);
    g_gl.Uniform1i(s_blit_u.maskset, 0);
    g_gl.Uniform1i(s_blit_u.src_div, s);
    g_gl.Uniform2i(s_blit_u.src_off, 0, 0);
    g_gl.Uniform1f(s_blit_u.shift, s_shift_hr);
    g_gl.Enable(GL_STENCIL_TEST);
    g_gl.StencilMask(1);
    g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (int i = 0; i < n; ++i) {
        const GlUpRect& r = list[i];
        g_gl.Scissor(r.x0 * s, r.y0 * s, (r.x1 - r.x0 + 1) * s, (r.y1 - r.y0 + 1) * s);
        // The same two passes as for the windows: the stencil bit becomes 0 under words without
        // bit 15 and 1 under words with it, whatever it was before.
        g_gl.Uniform1i(s_blit_u.stp_pass, 1);
        g_gl.StencilFunc(GL_ALWAYS, 0, 1);
        blit_quad((float)r.x0, (float)r.y0, (float)(r.x1 + 1), (float)(r.y1 + 1));
        g_gl.Uniform1i(s_blit_u.stp_pass, 2);
        g_gl.StencilFunc(GL_ALWAYS, 1, 1);
        blit_quad((float)r.x0, (float)r.y0, (float)(r.x1 + 1), (float)(r.y1 + 1));
    }
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    // The windows read the same staging texture, so they are served after all its rectangles have
    // been filled.
    if (s_hiw && s_hiw_n > 0) hiw_upload_rects(list, n);
    if (diag) s_rt_up_diag.blit_ticks += sdl3::SDL_GetPerformanceCounter() - t0;
}

void gl_renderer_flush_cpu_uploads() {
    // Comes before any state is read, since the queue and the GL calls below are shared with the
    // render thread.
    gl_renderer_render_thread_sync("flush_cpu_uploads");
    if (!s_raster_ok) return;
    flush_batches(10021, 10022);
    flush_cpu_upload();
}

// ---- Pack of GPU drawing into the 1x copy ----

namespace {

// Brings the 1x copy up to date for an inclusive rectangle of the surface.
void pack_rect(const GlDirtyRect& r) {
    // The 1x copy is filled in one of two ways: from s_vram when the CPU side holds the authority,
    // otherwise by a draw that reads the scaled surface.
    coh_note(6, r.x1, r.y1, r.x2, r.y2);
    const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
    ++g_vram_counts.packs;
    g_vram_counts.packed_words += (uint64_t)w * (uint64_t)h;
    if (s_hd_native_authority) {
        if (pbo_upload_enabled()) {
            if (s_raw_pbo == 0) g_gl.GenBuffers(1, &s_raw_pbo);
            if (s_raw_pbo != 0) {
                const size_t first = (size_t)r.y1 * 1024 + (size_t)r.x1;
                // The last row counts only its own w words, not a full 2048 bytes: w = 16 and h =
                // 4 give 3 * 2048 + 32 = 6176. Whole rows would read past the end of s_vram for a
                // rectangle that ends at row 511 and does not start at column 0.
                const size_t bytes = (size_t)(h - 1) * 2048 + (size_t)w * 2;
                g_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, s_raw_pbo);
                g_gl.BufferData(GL_PIXEL_UNPACK_BUFFER, (GLsizeiptr)bytes, &s_vram[first], GL_STREAM_DRAW);
                g_gl.BindTexture(GL_TEXTURE_2D, s_raw_tex);
                g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 1024);
                g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
                // With a buffer bound to GL_PIXEL_UNPACK_BUFFER the last argument is an offset
                // into it, so null means its start.
                g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.x1, r.y1, w, h, GL_RED_INTEGER, GL_UNSIGNED_SHORT, nullptr);
                g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
                // Must be unbound again, or later uploads would have their memory pointers taken
                // as offsets into this buffer.
                g_gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
                g_gl.BindTexture(GL_TEXTURE_2D, 0);
                return;
            }
        }
        upload_raw_rect(r.x1, r.y1, r.x2, r.y2);
        g_gl.BindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_raw_fbo);
    g_gl.Viewport(0, 0, 1024, 512);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Scissor(r.x1, r.y1, w, h);
    g_gl.Disable(GL_BLEND);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.UseProgram(s_pack_prog);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_hr_tex);
    g_gl.Uniform1i(s_pack_u.hr, 0);
    g_gl.Uniform1i(s_pack_u.scale, s_hr_scale);
    g_gl.BindVertexArray(s_empty_vao);
    // Three vertices without a vertex buffer; the scissor box limits what is written to the
    // rectangle.
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The tiles of the pack-dirty rectangle that meet an inclusive rectangle and
// are not clean, as the rectangle of whole tiles around them cut to the
// dirty rectangle; false when there are none.
bool unclean_within(int x1, int y1, int x2, int y2, GlDirtyRect* out) {
    // The request is first cut to the dirty bounds and to VRAM. An invalid record is not tested
    // here, so it has to count as empty through its bounds or be caught by the caller.
    const GlDirtyRect& d = s_pack_dirty;
    x1 = std::max({x1, d.x1, 0});
    y1 = std::max({y1, d.y1, 0});
    x2 = std::min({x2, d.x2, 1023});
    y2 = std::min({y2, d.y2, 511});
    if (x2 < x1 || y2 < y1) return false;
    const uint64_t cols = tile_bits(x1 / 16, x2 / 16);
    int b0 = 32, b1 = -1;
    uint64_t any = 0;
    for (int band = y1 / 16; band <= y2 / 16; ++band) {
        const uint64_t open = cols & ~d.clean[band];
        if (!open) continue;
        b0 = std::min(b0, band);
        b1 = band;
        any |= open;
    }
    // Also guards the bit counts below, which are undefined for 0.
    if (!any) return false;
    // The lowest and highest open cell over all bands give the columns. Cells 2 to 5 span columns
    // 32..95; with a dirty rectangle starting at column 40 the result is 40..95. Clean cells
    // inside the box are packed again, which changes nothing.
    const int c0 = __builtin_ctzll(any), c1 = 63 - __builtin_clzll(any);
    *out = GlDirtyRect{std::max(c0 * 16, d.x1), std::max(b0 * 16, d.y1), std::min(c1 * 16 + 15, d.x2),
                       std::min(b1 * 16 + 15, d.y2), true};
    return true;
}

// Packs the unclean tiles of the dirty rectangle that meet each of n
// rectangles, marks them clean and shrinks the dirty rectangle to the tiles
// still unclean.
void pack_within(const GlDirtyRect* want, int n) {
    GlDirtyRect& d = s_pack_dirty;
    for (int i = 0; i < n; ++i) {
        GlDirtyRect r{};
        if (!unclean_within(want[i].x1, want[i].y1, want[i].x2, want[i].y2, &r)) continue;
        pack_rect(r);
        // The packed box may be larger than the request, so the cells to mark come from the box
        // and not from want[i]. Later requests then skip them.
        const uint64_t bits = tile_bits(r.x1 / 16, r.x2 / 16);
        for (int band = r.y1 / 16; band <= r.y2 / 16; ++band) d.clean[band] |= bits;
    }
    // Asks again over the whole of VRAM for what is still open. With nothing left the record is
    // reset, clean bits included; otherwise only its bounds shrink.
    GlDirtyRect left{};
    if (!unclean_within(0, 0, 1023, 511, &left)) {
        d = GlDirtyRect{};
        return;
    }
    d.x1 = left.x1;
    d.y1 = left.y1;
    d.x2 = left.x2;
    d.y2 = left.y2;
}

}  // namespace

void pack_flush() {
    // During a generated frame the record is left alone, so the drawing noted in it stays due for
    // a later pack.
    if (!s_raster_ok || !s_pack_dirty.valid || s_fg_drawing) return;
    hiw_flush_queue();
    GlDirtyRect r{};
    const bool any = unclean_within(0, 0, 1023, 511, &r);
    // Cleared in full, since r already covers every open tile.
    s_pack_dirty = GlDirtyRect{};
    if (any) pack_rect(r);
}

// Only the page and the palette row the draw samples are packed, and only
// their tiles that changed since their last pack; the rest of the drawing
// waits for the draw (or the readback) that needs it.
void flush_pack_if_sampling(int tpage_x, int tpage_y, int depth, int clut_x, int clut_y) {
    if (!s_pack_dirty.valid || !s_raster_ok || s_fg_drawing) return;
    // The page and the palette row, each cut at the right edge of VRAM and
    // continued from column 0.
    GlDirtyRect want[4];
    int n = 0;
    // Adds one or two rectangles, so the page and the palette together fill at most the four
    // places of `want`. A page at column 960 of width 256 becomes 960..1023 and 0..191. Rows are
    // cut at 511 and do not wrap.
    const auto add = [&](int x, int y, int w, int h) {
        const int y2 = std::min(y + h - 1, 511);
        want[n++] = GlDirtyRect{x, y, std::min(x + w - 1, 1023), y2, true};
        if (x + w > 1024) want[n++] = GlDirtyRect{0, y, x + w - 1025, y2, true};
    };
    // 256 texels take 64 words at 4 bits, 128 at 8 bits and 256 at 16 bits. A negative tpage_x
    // leaves the page out, so only the palette is looked at.
    if (tpage_x >= 0) add(tpage_x, tpage_y, depth == 0 ? 64 : (depth == 1 ? 128 : 256), 256);
    // A palette is one row of 16 or 256 words; 16-bit texels use none.
    if (depth < 2) add(clut_x, clut_y, depth == 0 ? 16 : 256, 1);
    GlDirtyRect r{};
    bool hit = false;
    // Looks before it acts: most of the cost lies in breaking the batches, and that is avoided
    // when nothing the draw samples is out of date.
    for (int i = 0; i < n && !hit; ++i) hit = unclean_within(want[i].x1, want[i].y1, want[i].x2, want[i].y2, &r);
    if (!hit) return;
    // The drawing to be packed may still sit in the batches, so it has to reach the surface before
    // the pack reads it.
    flush_batches(4790, 4791);
    hiw_flush_queue();
    pack_within(want, n);
}

void hd_note_exec(int type, int a, int b, int w, int h, int c, int d) {
    // The argument order differs by type: 3 passes c, d ahead of a, b, and 4 uses no arguments.
    // Any type outside 1 to 4 invalidates the rectangle.
    switch (type) {
        case 1: gpu_hd_textures_track_upload(a, b, w, h); break;
        case 2: gpu_hd_textures_begin_upload(a, b, w, h); break;
        case 3: gpu_hd_textures_begin_copy(c, d, a, b, w, h); break;
        case 4: gpu_hd_textures_end_copy(); break;
        default: gpu_hd_textures_invalidate(a, b, w, h); break;
    }
}

int stage_tex_grow(unsigned* tex, unsigned* fbo, int* cur_w, int* cur_h, int w, int h, const char* label,
                   bool* refused_logged) {
    // Returns 1 when the texture is large enough on return. Growing makes a new texture and does
    // not carry the old pixels over, so callers fill it after this call.
    if (*tex && *fbo && *cur_w >= w && *cur_h >= h) return 1;
    // Each side keeps its largest size so far: a 512 x 64 texture asked for 256 x 128 becomes 512
    // x 128. Requests of alternating shapes therefore do not rebuild it every time.
    const int nw = std::max(*cur_w, w), nh = std::max(*cur_h, h);
    if (s_gl_max_dim > 0 && (nw > s_gl_max_dim || nh > s_gl_max_dim)) {
        if (!*refused_logged) {
            std::printf("quillomar: GL %s %dx%d refused (GPU limit %d); kept at %dx%d\n", label, nw, nh, s_gl_max_dim,
                        *cur_w, *cur_h);
            std::fflush(stdout);
            *refused_logged = true;
        }
        return 0;
    }
    GLuint new_tex = make_tex(GL_RGBA8, nw, nh, GL_RGBA, GL_UNSIGNED_BYTE);
    GLuint new_fbo = 0;
    // The new pair is complete before the old one is deleted, so a failure here leaves the caller
    // with its old texture and sizes.
    if (!new_tex || !make_fbo(&new_fbo, new_tex, 0)) {
        if (new_fbo) g_gl.DeleteFramebuffers(1, &new_fbo);
        if (new_tex) g_gl.DeleteTextures(1, &new_tex);
        return 0;
    }
    if (*fbo) g_gl.DeleteFramebuffers(1, fbo);
    if (*tex) g_gl.DeleteTextures(1, tex);
    *tex = new_tex;
    *fbo = new_fbo;
    *cur_w = nw;
    *cur_h = nh;
    return 1;
}

// ---- Backend operations ----

int glb_fill_rect(int x, int y, int w, int h, uint16_t colour) {
    if (int refused = pass_refuse_write("fill", x, y, w, h)) return refused;
    depth24_upload_policy();
    // Comes before the readiness test, so the CPU copy is kept up even when there is no GPU
    // surface to fill.
    if (software_write_due()) software_write([&] { sw_fill_rect(x, y, w, h, colour); });
    if (!s_raster_ok) return 0;
    if (w < 1 || h < 1) return 0;
    flush_batches(4320, 4321);
    depth_note_stale(2);
    // Queued CPU words are older than the fill; uploaded later, they would overwrite it.
    flush_cpu_upload();
    const int r5 = colour & 31, g5 = (colour >> 5) & 31, b5 = (colour >> 10) & 31;
    // Two ways to scale five bits: the accurate one gives 31 * 8 / 255, about 0.973, the same as
    // the shift by 3 in convert_rows, and the other gives 1.0.
    const auto chan = [](int c) { return s_accurate_blend ? (float)(c * 8) / 255.0f : (float)c / 31.0f; };
    const int s = s_hr_scale;
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    g_gl.Viewport(0, 0, 1024 * s, 512 * s);
    const int x0 = x & 1023, y0 = y & 511;
    const int w2 = std::min(w, 1024), h2 = std::min(h, 512);
    const int aw = std::min(w2, 1024 - x0), ah = std::min(h2, 512 - y0);
    const float r = chan(r5), g = chan(g5), b = chan(b5);
    // The fill wraps at the VRAM edges, in up to four segments: x = 1008 with w = 32 fills columns
    // 1008..1023 here and 0..15 in the next step.
    fill_segment(x0, y0, aw, ah, r, g, b);
    const bool right = x0 + w2 > 1024, bottom = y0 + h2 > 512;
    if (right) fill_segment(0, y0, x0 + w2 - 1024, ah, r, g, b);
    if (bottom) fill_segment(x0, 0, aw, y0 + h2 - 512, r, g, b);
    if (right && bottom) fill_segment(0, 0, x0 + w2 - 1024, y0 + h2 - 512, r, g, b);
    if (s_hiw && s_hiw_n > 0) {
        hiw_clear_rect(x0, y0, aw, ah, r, g, b);
        if (right) hiw_clear_rect(0, y0, x0 + w2 - 1024, ah, r, g, b);
        if (bottom) hiw_clear_rect(x0, 0, aw, y0 + h2 - 512, r, g, b);
        if (right && bottom) hiw_clear_rect(0, 0, x0 + w2 - 1024, y0 + h2 - 512, r, g, b);
    }
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (gpu_authoritative()) s_gpu_dirty = true;
    coh_note(2, x0, y0, x0 + w2 - 1, y0 + h2 - 1);
    present_dirty_rect(x0, y0, x0 + w2 - 1, y0 + h2 - 1, 1);
    return 0;
}

int glb_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h) {
    if (int refused = pass_refuse_write("copy", dst_x, dst_y, w, h)) return refused;
    depth24_upload_policy();
    if (software_write_due()) software_write([&] { sw_copy_rect(src_x, src_y, dst_x, dst_y, w, h); });
    if (!s_raster_ok) return 0;
    if (w < 1 || h < 1) return 0;
    flush_batches(4330, 4331);
    // The source may lie under words still in the queue, so they go up before the surface is read.
    flush_cpu_upload();
    src_x = std::max(src_x, 0);
    src_y = std::max(src_y, 0);
    dst_x = std::max(dst_x, 0);
    dst_y = std::max(dst_y, 0);
    // Unlike a fill, the GPU copy does not wrap: it is cut to what fits at both ends. With src_x =
    // 900, dst_x = 1000 and w = 200 the width becomes min(200, 124, 24) = 24.
    w = std::min({w, 1024 - src_x, 1024 - dst_x});
    h = std::min({h, 512 - src_y, 512 - dst_y});
    if (w < 1 || h < 1) return 0;
    const int s = s_hr_scale;
    if (!stage_tex_grow(&s_scratch_tex, &s_scratch_fbo, &s_scratch_w, &s_scratch_h, w * s, h * s,
                        "copy/stencil scratch", &s_scratch_refused_logged))
        return 0;
    // The source goes through a scratch texture, because GL does not define drawing into a texture
    // while sampling it, and the two rectangles may overlap.
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_scratch_fbo);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlitFramebuffer(src_x * s, src_y * s, (src_x + w) * s, (src_y + h) * s, 0, 0, w * s, h * s,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    g_gl.Viewport(0, 0, 1024 * s, 512 * s);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Scissor(dst_x * s, dst_y * s, w * s, h * s);
    g_gl.Disable(GL_BLEND);
    g_gl.UseProgram(s_blit_prog);
    g_gl.BindVertexArray(s_blit_vao);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_scratch_tex);
    g_gl.Uniform1i(s_blit_u.src, 0);
    g_gl.Uniform1i(s_blit_u.maskset, s_mask_set ? 1 : 0);
    g_gl.Uniform1i(s_blit_u.src_div, 1);
    // Moves the destination's corner to pixel 0, 0 of the scratch, which has the surface's scale
    // and therefore needs no division.
    g_gl.Uniform2i(s_blit_u.src_off, -s * dst_x, -s * dst_y);
    g_gl.Uniform1f(s_blit_u.shift, s_shift_hr);
    for (int pass = 1; pass <= 2; ++pass) {
        g_gl.Uniform1i(s_blit_u.stp_pass, pass);
        copy_pass_stencil(pass, s_mask_set, s_mask_check);
        blit_quad((float)dst_x, (float)dst_y, (float)(dst_x + w), (float)(dst_y + h));
    }
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (s_hiw && s_hiw_n > 0) hiw_mirror_copy(src_x, src_y, dst_x, dst_y, w, h);
    const int x2 = std::min(dst_x + w - 1, 1023), y2 = std::min(dst_y + h - 1, 511);
    // The 1x copy is now behind in the destination whoever holds the authority; the CPU copy is
    // noted as behind only when the GPU does.
    dirty_grow(s_pack_dirty, dst_x, dst_y, x2, y2);
    if (gpu_authoritative()) {
        dirty_grow(s_cpu_dirty, dst_x, dst_y, x2, y2);
        s_gpu_dirty = true;
    }
    // Two records in a row, source then destination. Each is written unpublished and the count
    // raised after it, so the second takes the next slot.
    coh_note(3, src_x, src_y, src_x + w - 1, src_y + h - 1, false);
    ++s_coh_seq;
    coh_note(4, dst_x, dst_y, x2, y2, false);
    ++s_coh_seq;
    present_dirty_rect(dst_x, dst_y, x2, y2, 1);
    return 0;
}

int glb_vram_write(int x, int y, uint16_t word) {
    const int x0 = x & 1023, y0 = y & 511;
    if (int refused = pass_refuse_write("poke", x0, y0, 1, 1)) return refused;
    depth24_upload_policy();
    const bool same = unchanged_words_held(x0, y0, x0, y0) && s_up_held[(size_t)y0 * 1024 + (size_t)x0] == word;
    sw_vram_write(x, y, word);
    // Queued after the CPU copy has the new word, since a full queue uploads from that copy at
    // once. A word equal to the one held on the GPU needs no upload.
    if (!same) up_add(x0, y0, x0, y0);
    return 0;
}

int glb_vram_transfer_in(int x, int y, int w, int h, const uint16_t* words) {
    if (int refused = pass_refuse_write("upload", x, y, w, h)) return refused;
    depth24_upload_policy();
    sw_vram_transfer_in(x, y, w, h, words);
    // Outside 24-bit display mode only what the transfer changes is queued.
    ChangedSpans spans;
    const bool by_change = !s_depth24_skip_up && changed_transfer(x, y, w, h, words, &spans);
    if (by_change)
        for (int i = 0; i < spans.n; ++i) up_add(spans.rects[i].x0, spans.rects[i].y0, spans.rects[i].x1, spans.rects[i].y1);
    // From here on this says whether the whole transfer is still to be queued; with the changed
    // spans already queued it is not.
    bool mirrored = !by_change;
    if (s_depth24_skip_up && w > 0 && h > 0 && gpu_display_is_depth24()) {
        GpuDisplayInfo info{};
        gpu_get_display_info(&info);
        const int dw = (int)info.width, dh = (int)info.height;
        // Display width in 16-bit words: 24-bit pixels take three bytes, so 320 pixels are 480
        // words and 640 are 960. The lower limits of 8 and 1 keep the tests below meaningful for
        // an empty display.
        const int L = std::max((3 * dw + 1) / 2, 8), H = std::max(dh, 1);
        const int rx = x & 1023, ry = y & 511;
        const bool big = w > 256 || h > 256;
        const bool overlaps = rects_overlap(rx, ry, rx + w - 1, ry + h - 1, (int)info.display_x,
                                            (int)info.display_y, (int)info.display_x + L - 1,
                                            (int)info.display_y + H - 1);
        // Looks like a video frame: about as high as the display and at least three quarters as
        // wide, or at least half its area. For 320 x 240 that is a height of 232..256 with 360
        // words or more, or 57600 words in all.
        const bool shaped = (h >= H - 8 && h <= H + 16 && w >= (3 * L) / 4) || w * h >= (L * H) / 2;
        if (big && overlaps && shaped) {
            // A transfer of all VRAM is more than a frame, so the skip band is dropped and
            // everything is queued. A smaller frame only marks the band and stays out of the
            // queue; its words are in the CPU copy.
            if (w >= 1024 && h >= 512) {
                s_d24_skip_fb.valid = false;
            } else {
                depth24_mark_scanout_band();
                mirrored = false;
            }
        }
    }
    if (mirrored) up_add_transfer(x, y, w, h);
    coh_note(9, x, y, x + w - 1, y + h - 1);
    return 0;
}
