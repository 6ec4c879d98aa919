// The GL side of render-pass transactions: readiness, the backups of the
// VRAM surfaces, the CPU copy and the dirty trackers at the begin, the guard
// that journals or refuses VRAM writes outside the pass rectangle, the
// capture of the pass picture into a generation slot or a stereo eye, the
// restore at the end, and the stereo pairs with their PNG dumps.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "gpu/gpu_display.h"
#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "renderer/draw/batch.h"
#include "platform/png_writer.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/blend_neighbours.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/pass_plan.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/cpu/cycles.h"

namespace {

// GL half of one journal entry: copies of a written rectangle at render scale (hr) and at native
// scale (raw). Entry i belongs to entry i of s_pj_cpu. The objects outlive the pass, so a later
// pass that journals the same size at this index allocates nothing.
struct PassJournalBackup {
    uint32_t hr_tex, hr_rb, hr_fbo, raw_tex, raw_fbo, hr_w, hr_h, raw_w, raw_h;
};

// One stereo pair, indexed by eye. x, y, rw and rh give the pass rectangle in VRAM pixels, while w
// and h are texture sizes, already multiplied by the scale. Bit 0 of mask means eye 0 is captured
// and bit 1 means eye 1, so 3 is a complete pair.
struct StereoStage {
    uint32_t tex[2], fbo[2], w[2], h[2];
    int32_t x, y, rw, rh;
    uint32_t mask;
    uint64_t request, cycle;
    int32_t views[2][3];
};

// Set only for a local view transaction, so that gl_renderer_local_view_end cannot close a pass of
// another kind.
int s_pass_local = 0;
// Rectangle of the running pass in VRAM pixels. It stays set after the pass closes, because the
// verification read in transaction_restore_ex still needs it.
int s_pass_x = 0, s_pass_y = 0, s_pass_w = 0, s_pass_h = 0;

// Backup of the pass rectangle, taken at the begin and written back at the end. Its pixels start
// at 0,0 whatever the position of the pass.
GLuint s_pb_hr_tex = 0, s_pb_hr_rb = 0, s_pb_hr_fbo = 0;
int s_pb_hr_w = 0, s_pb_hr_h = 0;
GLuint s_pb_raw_tex = 0, s_pb_raw_fbo = 0;
int s_pb_raw_w = 0, s_pb_raw_h = 0;
GLuint s_pb_wide_tex = 0, s_pb_wide_rb = 0, s_pb_wide_fbo = 0;
int s_pb_wide_w = 0, s_pb_wide_h = 0;
// Wide framebuffer the wide backup was copied from, 0 when there was none. The restore compares it
// with the current one, so a backup never lands in a surface that now serves another base.
GLuint s_pb_wide_src = 0;
uint16_t* s_pb_cpu = nullptr;
// Capacity in 16-bit pixels, not bytes: a 320x240 pass needs 76800 here and twice that in memory.
uint64_t s_pb_cpu_cap = 0;
// Copies of the dirty trackers and presentation bookkeeping as they stood at the begin. Putting
// them back makes a rolled-back pass leave no marks behind.
GlDirtyRect s_pb_cpu_dirty{}, s_pb_pack_dirty{};
GlUpRect s_pb_up_rects[GL_UP_RECTS];
int s_pb_up_nrects = 0;
bool s_pb_gpu_dirty = false, s_pb_stencil_valid = true;
uint64_t s_pb_present_dirty[32];
int s_pb_force_present = 0, s_pb_last_path = -1, s_pb_last_dx = 0, s_pb_last_dy = 0, s_pb_last_dw = 0,
    s_pb_last_dh = 0;
// Says the backup still equals the live surfaces, with the rectangle and scale it was taken for.
// Only a rollback sets it; a new backup, a commit, a shutdown or gl_pass_invalidate_backups clears
// it.
int s_pb_valid = 0, s_pb_x = 0, s_pb_y = 0, s_pb_w = 0, s_pb_h = 0, s_pb_scale = 0;
uint64_t s_pb_reused = 0;

// CPU half of the journal: the rectangles written outside the pass and their old pixels in the CPU
// copy. Its count also says how many entries of s_pj are in use.
RenderPassJournal s_pj_cpu{};
PassJournalBackup s_pj[64];
uint64_t s_pj_total = 0;
uint32_t s_pass_leaks = 0;

// -1 until the environment has been read, then 0 or 1.
int s_pass_verify = -1;
uint8_t* s_pv_hr = nullptr;
uint8_t* s_pv_raw = nullptr;
uint64_t s_pv_hr_cap = 0, s_pv_raw_cap = 0;
uint8_t* s_pv_after_hr = nullptr;
uint8_t* s_pv_after_raw = nullptr;
uint64_t s_pv_after_hr_cap = 0, s_pv_after_raw_cap = 0;
uint64_t s_pv_cpu_hash = 0;
// Result of the last comparison. It starts at 1 and stays there while verification is off, so 1
// alone does not prove that a comparison ran.
int s_pv_ok = 1;

PassBeginDiag s_pass_begin_diag{};

// Double buffer: s_stereo_current indexes the shown pair and s_stereo_current ^ 1 the staged one.
// Captures go to the staged pair, so the picture on screen stays whole until
// gl_renderer_stereo_publish flips the index.
StereoStage s_stereo_pair[2];
int s_stereo_current = 0;
int s_stereo_valid = 0;
uint32_t s_stereo_mode = 0;
uint64_t s_stereo_presents = 0;
char s_stereo_dump_dir[400];
int s_stereo_dump_left = 0;
int s_stereo_capture_count = 0;
PassStereoCapture s_stereo_captures[100];

uint64_t s_local_commits = 0;

// Unset, empty, or starting with the character 0 counts as off, so "0" and "01" are off while "1"
// and "yes" are on.
int env_on(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] && v[0] != '0') ? 1 : 0;
}

// Reads the environment on the first call only; changing the variable later has no effect.
int pass_verify() {
    if (s_pass_verify < 0) s_pass_verify = env_on("PSX_RENDER_PASS_VERIFY");
    return s_pass_verify;
}

// Draws the pending flat batch, then the textured one, noting a site number for each. Callers run
// it before copying a surface, as primitives still waiting in a batch would be missing from the
// copy and land after it.
void flush_batches(uint32_t flat_site, uint32_t tex_site) {
    batch_site_note(1, flat_site);
    flush_flat_batch_impl();
    batch_site_note(0, tex_site);
    flush_tex_batch_impl();
}

// The bound of 32 keeps this from looping for ever should GetError keep reporting an error, as it
// may once a context is lost.
void drain_gl_errors() {
    for (int i = 0; i < 32 && g_gl.GetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

// Lets allocation code elsewhere name the step it reached. A zero error leaves the earlier error
// value in place.
void pass_begin_note_stage(const char* stage, uint32_t gl_error) {
    s_pass_begin_diag.stage = stage;
    if (gl_error) s_pass_begin_diag.gl_error_after = gl_error;
}

// Makes *fbo a framebuffer of exactly this size, and returns at once when it already is. Otherwise
// the old objects are deleted and new ones made, so the contents are lost and the names change. A
// null rb gives a colour-only target; a non-null one adds a depth-stencil buffer. Returns 1 on
// success.
int pass_make_color_fbo(GLuint* tex, GLuint* rb, GLuint* fbo, int* cur_w, int* cur_h, int width, int height,
                        GLenum internal_format, GLenum format, GLenum type) {
    if (*fbo && *cur_w == width && *cur_h == height) return 1;
    s_pass_begin_diag.gl_error_before = g_gl.GetError();
    s_pass_begin_diag.gl_error_after = 0;
    s_pass_begin_diag.fbo_status = 0;
    if (*fbo) g_gl.DeleteFramebuffers(1, fbo);
    if (*tex) g_gl.DeleteTextures(1, tex);
    if (rb && *rb) g_gl.DeleteRenderbuffers(1, rb);
    *fbo = *tex = 0;
    if (rb) *rb = 0;
    // Counts real allocations only. transaction_begin notes the count at its start, so the
    // difference shows what a pass had to allocate.
    ++s_pass_allocs;
    g_gl.GenTextures(1, tex);
    g_gl.BindTexture(GL_TEXTURE_2D, *tex);
    // The default minifying filter expects mipmaps, which this texture lacks, and integer formats
    // such as GL_R16UI can be sampled only with nearest filtering.
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, (GLint)internal_format, width, height, 0, format, type, nullptr);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    if (rb) {
        g_gl.GenRenderbuffers(1, rb);
        g_gl.BindRenderbuffer(GL_RENDERBUFFER, *rb);
        g_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        g_gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    g_gl.GenFramebuffers(1, fbo);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, *fbo);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
    if (rb) g_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *rb);
    const GLenum status = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s_pass_begin_diag.fbo_status = status;
    s_pass_begin_diag.gl_error_after = g_gl.GetError();
    // The recorded size goes to 0, so the next call cannot take the early return and deletes these
    // objects before it tries again.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("quillomar: GL FBO incomplete (0x%X)\n", status);
        *cur_w = *cur_h = 0;
        return 0;
    }
    *cur_w = width;
    *cur_h = height;
    return 1;
}

// Copies w by h pixels without scaling. All coordinates are in pixels of the surfaces, so callers
// multiply by the scale first. Nearest filtering is required here, because GL accepts no other for
// stencil or integer colour.
void pass_blit(GLuint read_fbo, GLuint draw_fbo, int sx, int sy, int dx, int dy, int w, int h, GLbitfield mask) {
    // Queued work has to reach the surfaces before they are read or overwritten.
    hiw_flush_queue();
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_fbo);
    // The scissor test also clips framebuffer blits, so a rectangle left over from drawing would
    // cut the copy short. It is left disabled on return.
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlitFramebuffer(sx, sy, sx + w, sy + h, dx, dy, dx + w, dy + h, mask, GL_NEAREST);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

// Finds the wide surface whose base column is exactly x. Returns 0 when wide rendering is off or
// no slot has that base, which callers take as "not wide".
GLuint pass_wide_fbo_for(int x) {
    if (g_wide_w <= 0) return 0;
    for (const GlWideSlot& slot : s_wide_slots)
        if (slot.fbo != 0 && slot.base == x) return slot.fbo;
    return 0;
}

namespace {

// Grows a buffer to `bytes`; capacity 0 when that fails.
uint8_t* grow(uint8_t** buf, uint64_t* cap, uint64_t bytes) {
    if (*cap >= bytes && *buf) return *buf;
    uint8_t* g = static_cast<uint8_t*>(std::realloc(*buf, bytes));
    // A failed realloc leaves the old block allocated, so it is freed here; null pointer and zero
    // capacity then agree and the next call starts afresh.
    if (!g) {
        std::free(*buf);
        *buf = nullptr;
        *cap = 0;
        return nullptr;
    }
    *buf = g;
    *cap = bytes;
    return g;
}

}  // namespace

// Reads the pass rectangle back from both surfaces. A buffer that cannot grow is left null, and
// the comparison then counts as failed. At scale 4, a 320x240 pass takes 4915200 bytes for hr and
// 153600 for raw.
void pass_verify_read(uint8_t** hr, uint64_t* hr_cap, uint8_t** raw, uint64_t* raw_cap) {
    const int S = s_hr_scale;
    const uint64_t hb = (uint64_t)S * S * s_pass_w * s_pass_h * 4, rb = (uint64_t)s_pass_w * s_pass_h * 2;
    // With the default alignment of 4, a raw row of odd width would be padded by two bytes and
    // overrun the tightly sized buffer.
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    if (grow(hr, hr_cap, hb)) {
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
        g_gl.ReadPixels(s_pass_x * S, s_pass_y * S, s_pass_w * S, s_pass_h * S, GL_RGBA, GL_UNSIGNED_BYTE, *hr);
    }
    if (grow(raw, raw_cap, rb)) {
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_raw_fbo);
        g_gl.ReadPixels(s_pass_x, s_pass_y, s_pass_w, s_pass_h, GL_RED_INTEGER, GL_UNSIGNED_SHORT, *raw);
    }
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Copies the capture rectangle of generation `slot` into an existing texture, which must already
// have the generation's size. It reads whatever the surface holds now, so batches must be flushed
// before the call.
void pass_capture_into(GLuint texture, int slot) {
    const PassGeneration& g = s_pgen[slot];
    const int S = s_hr_scale;
    hiw_flush_queue();
    GLuint src = s_hr_fbo;
    int sx = g.cap_x * S, sy = g.cap_y * S, w = g.cap_w * S;
    if (g.wide) {
        const GLuint wf = pass_wide_fbo_for(g.cap_x);
        if (g_wide_w <= 0 || !wf) return;
        // Width of the centre part between the two side margins: a wide width of 426 with an
        // offset of 53 leaves 320.
        const int c = g_wide_w - 2 * g_wide_off;
        // In this mode the centre is taken from the main surface: it is blitted into the wide
        // surface between the margins, so the capture below finds a complete picture there.
        if (s_wide_fast && gpu_ws_netplay_local_viewport_width() <= 0 && !gpu_ws_background_requires_full_composite() &&
            c > 0) {
            wst_add(wide_slot_of(wf), g_wide_off, g.cap_y, g_wide_off + c, g.cap_y + g.cap_h);
            hiw_flush_queue();
            g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
            g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, wf);
            g_gl.Disable(GL_SCISSOR_TEST);
            g_gl.BlitFramebuffer(g.cap_x * S, g.cap_y * S, (g.cap_x + c) * S, (g.cap_y + g.cap_h) * S, g_wide_off * S,
                                 g.cap_y * S, (g_wide_off + c) * S, (g.cap_y + g.cap_h) * S, GL_COLOR_BUFFER_BIT,
                                 GL_NEAREST);
        }
        src = wf;
        // A wide surface starts at column 0 for its own base, so only the horizontal origin
        // changes; rows keep their VRAM position.
        sx = 0;
        w = g_wide_w * S;
    }
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, src);
    g_gl.BindTexture(GL_TEXTURE_2D, texture);
    g_gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, sx, sy, w, g.cap_h * S);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

namespace {

// Returns 0 so that a begin can record the reason and fail in one statement.
int begin_refuse(const char* reason) {
    s_pass_begin_diag.reason = reason;
    return 0;
}

// Copies the pass rectangle of a surface at scale `scale` out to a framebuffer.
void blit_rect_out(GLuint from, GLuint to, int x, int y, int w, int h, int scale, GLbitfield mask) {
    pass_blit(from, to, x * scale, y * scale, 0, 0, w * scale, h * scale, mask);
}

// Common begin of all transactions: type 0 is a generation pass, 1 a stereo eye, 2 a local view.
// It checks the request, captures the first image of a new generation, backs up all that the pass
// may change, and only then marks the pass active. Returns 1 when open; on 0 the diagnostics hold
// the reason.
int transaction_begin(int x, int y, int w, int h, int open_generation, uint32_t period, int reuse, int type) {
    PassBeginDiag& d = s_pass_begin_diag;
    // The diagnostics are filled before any check, so a refused begin can still be explained from
    // them.
    d = PassBeginDiag{};
    d.gl_code = type == 2 ? gl_renderer_local_view_unavailable()
                : type == 1 ? gl_renderer_stereo_unavailable()
                            : gl_renderer_pass_unavailable();
    d.already_active = s_pass_active ? 1u : 0u;
    d.opens_generation = open_generation ? 1u : 0u;
    d.hr_scale = (uint32_t)s_hr_scale;
    d.out_scale = (uint32_t)s_out_scale;
    d.source_path = (uint32_t)s_interp_source_path;
    d.interp_w = (uint32_t)s_interp_w;
    d.interp_h = (uint32_t)s_interp_h;
    // A new generation picks its slot from the current index, the mask of open slots and their
    // order numbers. With slots 0 and 2 open the mask is 5.
    if (type == 0 && open_generation) {
        uint32_t open = 0;
        uint64_t orders[3];
        for (int i = 0; i < 3; ++i) {
            if (s_pgen[i].open) open |= 1u << i;
            orders[i] = s_pgen[i].order;
        }
        s_pgen_write = render_pass_generation_write(s_pgen_cur, open, orders, 3);
    }
    if (type == 0 && s_pgen_write >= 0 && s_pgen_write < 3) {
        const PassGeneration& g = s_pgen[s_pgen_write];
        d.write_slot = (uint32_t)s_pgen_write;
        d.slot_open = g.open;
        d.slot_sealed = g.sealed;
        d.slot_rect[0] = (uint32_t)g.cap_x;
        d.slot_rect[1] = (uint32_t)g.cap_y;
        d.slot_rect[2] = (uint32_t)g.cap_w;
        d.slot_rect[3] = (uint32_t)g.cap_h;
    }
    if (d.gl_code) return begin_refuse("gl_status");
    if (s_pass_active) return begin_refuse("gl_active");
    // The rectangle must lie wholly inside the 1024x512 VRAM. A 320 wide pass may start at x 704
    // (704 + 320 = 1024) but not at 705.
    if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > 1024 || y + h > 512) return begin_refuse("rect_range");
    s_pass_allocs_begin = s_pass_allocs;
    // Earlier primitives and uploads belong to the state before the pass. Left pending, they would
    // be missing from the backup and be undone at the end.
    flush_batches(8429, 8430);
    flush_cpu_upload();
    const int S = s_hr_scale;
    const bool wide = g_wide_w > 0 && s_interp_source_path == 1 && pass_wide_fbo_for(x) != 0;
    int cx = x, cy = y, cw = w, ch = h;
    // The crop is relative to the pass rectangle and narrows only what is captured; the backup
    // still covers the full pass. With y 0, height 240, crop offset 8 and crop height 224, rows 8
    // to 231 are captured.
    if (type == 0 && !wide && s_present_crop_w > 0 && s_present_crop_h > 0) {
        if (s_present_crop_dx < 0 || s_present_crop_dy < 0 || s_present_crop_dx + s_present_crop_w > w ||
            s_present_crop_dy + s_present_crop_h > h)
            return begin_refuse("present_crop");
        cx = x + s_present_crop_dx;
        cy = y + s_present_crop_dy;
        cw = s_present_crop_w;
        ch = s_present_crop_h;
    }
    const int tex_w = (wide ? g_wide_w : cw) * S, tex_h = ch * S;
    d.wide_capture = wide ? 1u : 0u;
    d.capture_w = (uint32_t)tex_w;
    d.capture_h = (uint32_t)tex_h;
    if (type == 1) {
        // The rectangle goes to the staged pair, leaving the shown pair untouched.
        StereoStage& st = s_stereo_pair[s_stereo_current ^ 1];
        st.x = x;
        st.y = y;
        st.rw = w;
        st.rh = h;
    } else if (type == 0) {
        if (s_pgen_write < 0 || s_pgen_write > 2) return begin_refuse("generation_state");
        PassGeneration& g = s_pgen[s_pgen_write];
        if (!open_generation) {
            // A further pass of a generation must use the very rectangle it was opened with, and
            // the slot must be open and not sealed, as its images have to match one another.
            if (!g.open || g.sealed || g.pass_x != x || g.pass_y != y || g.pass_w != w || g.pass_h != h)
                return begin_refuse("generation_state");
        } else {
            // The images are blended with the interpolation surfaces, so a new generation is
            // accepted only at their exact size.
            if (tex_w != s_interp_w || tex_h != s_interp_h) return begin_refuse("capture_size");
            if (!pass_gen_reserve(s_pgen_write, 1, tex_w, tex_h)) return begin_refuse("generation_reserve");
            // The slot is cleared only once its textures are reserved, so a refusal above keeps
            // the old generation's record.
            g = PassGeneration{};
            g.order = ++s_pgen_order;
            g.guest_cycle = psx_cycle_count;
            g.cap_x = cx;
            g.cap_y = cy;
            g.cap_w = cw;
            g.cap_h = ch;
            g.pass_x = x;
            g.pass_y = y;
            g.pass_w = w;
            g.pass_h = h;
            g.tex_w = tex_w;
            g.tex_h = tex_h;
            g.wide = wide ? 1u : 0u;
            g.period = period ? period : 1;
            g.flip_shown = (uint32_t)s_pass_flip_shown;
            // Image 0 is the picture before the pass draws anything, hence phase 0. It must be
            // taken before the pass becomes active.
            pass_capture_into(s_pgen_tex[s_pgen_write][0], s_pgen_write);
            g.count = 1;
            g.phases[0] = 0;
            g.open = 1;
        }
    }
    const GLuint wide_now = pass_wide_fbo_for(x);
    // After a rollback the surfaces equal the backup again, so a second pass over the same
    // rectangle, such as the other eye of a stereo pair, can skip the copies. Rectangle, scale and
    // wide surface must all match.
    if (reuse && s_pb_valid && s_pb_x == x && s_pb_y == y && s_pb_w == w && s_pb_h == h && s_pb_scale == S &&
        s_pb_wide_src == wide_now) {
        ++s_pb_reused;
    } else {
        // Cleared first, so that a failure in any step below leaves no half-made backup that a
        // later begin could reuse.
        s_pb_valid = 0;
        d.stage = "backup_hr";
        if (!pass_make_color_fbo(&s_pb_hr_tex, &s_pb_hr_rb, &s_pb_hr_fbo, &s_pb_hr_w, &s_pb_hr_h, w * S, h * S,
                                 GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE))
            return begin_refuse("backup_hr");
        d.stage = "backup_raw";
        if (!pass_make_color_fbo(&s_pb_raw_tex, nullptr, &s_pb_raw_fbo, &s_pb_raw_w, &s_pb_raw_h, w, h, GL_R16UI,
                                 GL_RED_INTEGER, GL_UNSIGNED_SHORT))
            return begin_refuse("backup_raw");
        blit_rect_out(s_hr_fbo, s_pb_hr_fbo, x, y, w, h, S, GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        blit_rect_out(s_raw_fbo, s_pb_raw_fbo, x, y, w, h, 1, GL_COLOR_BUFFER_BIT);
        s_pb_wide_src = 0;
        if (g_wide_w > 0) {
            s_pb_wide_src = wide_now;
            if (s_pb_wide_src) {
                d.stage = "backup_wide";
                if (!pass_make_color_fbo(&s_pb_wide_tex, &s_pb_wide_rb, &s_pb_wide_fbo, &s_pb_wide_w, &s_pb_wide_h,
                                         g_wide_w * S, h * S, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE))
                    return begin_refuse("backup_wide");
                // The wide surface is saved over its full width, since a pass may also draw in the
                // margins, but only over the rows of the pass.
                pass_blit(s_pb_wide_src, s_pb_wide_fbo, 0, y * S, 0, 0, g_wide_w * S, h * S,
                          GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            }
        }
        const uint64_t need = (uint64_t)w * h;
        if (s_pb_cpu_cap < need) {
            uint16_t* g = static_cast<uint16_t*>(std::realloc(s_pb_cpu, need * 2));
            if (!g) return begin_refuse("backup_cpu");
            s_pb_cpu = g;
            s_pb_cpu_cap = need;
        }
        // VRAM rows are 1024 pixels apart while the backup is packed at w per row, so the copy
        // goes row by row.
        if (s_vram)
            for (int r = 0; r < h; ++r)
                std::memcpy(s_pb_cpu + (size_t)r * w, s_vram + (size_t)(y + r) * 1024 + x, (size_t)w * 2);
        s_pb_cpu_dirty = s_cpu_dirty;
        s_pb_pack_dirty = s_pack_dirty;
        std::memcpy(s_pb_up_rects, s_up_rects, sizeof s_pb_up_rects);
        s_pb_up_nrects = s_up_nrects;
        s_pb_gpu_dirty = s_gpu_dirty;
        s_pb_stencil_valid = s_stencil_valid;
        std::memcpy(s_pb_present_dirty, s_present_dirty, sizeof s_pb_present_dirty);
        s_pb_force_present = s_force_present_remaining;
        s_pb_last_path = s_last_present_path;
        s_pb_last_dx = s_last_dx;
        s_pb_last_dy = s_last_dy;
        s_pb_last_dw = s_last_dw;
        s_pb_last_dh = s_last_dh;
        s_pb_x = x;
        s_pb_y = y;
        s_pb_w = w;
        s_pb_h = h;
        s_pb_scale = S;
    }
    s_pass_x = x;
    s_pass_y = y;
    s_pass_w = w;
    s_pass_h = h;
    // Takes the reference the rollback is compared with. The hash covers the whole CPU copy, so a
    // stray write outside the pass rectangle shows up too.
    if (pass_verify()) {
        pass_verify_read(&s_pv_hr, &s_pv_hr_cap, &s_pv_raw, &s_pv_raw_cap);
        s_pv_cpu_hash = s_vram ? render_pass_hash_bytes(kRenderPassHashStart, s_vram, 1024 * 512 * 2) : 0;
    }
    // Set last: until here pass_refuse_write lets every write through, and a refused begin never
    // leaves a pass active.
    s_pass_active = 1;
    s_pass_local = type == 2;
    // Forgets the entries of the previous pass but keeps their GL objects for reuse.
    s_pj_cpu.count = 0;
    return 1;
}

// Closes the transaction and undoes it. With commit set, the high-resolution colour inside the
// pass rectangle is kept, while its stencil, the raw surface, the CPU copy, the trackers and all
// journaled writes are still put back. Does nothing when no pass is active.
void transaction_restore_ex(int commit) {
    if (!s_pass_active) return;
    const int S = s_hr_scale;
    // Newest first: if two entries overlap, the later one holds pixels the earlier write had
    // already changed, so the oldest copy has to be written last.
    for (int i = s_pj_cpu.count - 1; i >= 0; --i) {
        const PassJournalBackup& b = s_pj[i];
        pass_blit(b.hr_fbo, s_hr_fbo, 0, 0, s_pj_cpu.x[i] * S, s_pj_cpu.y[i] * S, s_pj_cpu.w[i] * S,
                  s_pj_cpu.h[i] * S, GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        pass_blit(b.raw_fbo, s_raw_fbo, 0, 0, s_pj_cpu.x[i], s_pj_cpu.y[i], s_pj_cpu.w[i], s_pj_cpu.h[i],
                  GL_COLOR_BUFFER_BIT);
    }
    render_pass_journal_rollback(&s_pj_cpu, s_vram, 1024);
    const GLbitfield mask = commit ? GL_STENCIL_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    pass_blit(s_pb_hr_fbo, s_hr_fbo, 0, 0, s_pass_x * S, s_pass_y * S, s_pass_w * S, s_pass_h * S, mask);
    pass_blit(s_pb_raw_fbo, s_raw_fbo, 0, 0, s_pass_x, s_pass_y, s_pass_w, s_pass_h, GL_COLOR_BUFFER_BIT);
    // Restored only while the same wide surface still serves this column; otherwise its backup is
    // dropped.
    if (s_pb_wide_src && g_wide_w > 0 && pass_wide_fbo_for(s_pass_x) == s_pb_wide_src) {
        pass_blit(s_pb_wide_fbo, s_pb_wide_src, 0, 0, 0, s_pass_y * S, g_wide_w * S, s_pass_h * S, mask);
        wst_add(wide_slot_of(s_pb_wide_src), 0, std::max(s_pass_y, 0), g_wide_w, std::min(s_pass_y + s_pass_h, 512));
    }
    if (s_vram && s_pb_cpu)
        for (int r = 0; r < s_pass_h; ++r)
            std::memcpy(s_vram + (size_t)(s_pass_y + r) * 1024 + s_pass_x, s_pb_cpu + (size_t)r * s_pass_w,
                        (size_t)s_pass_w * 2);
    // These come after the blits, so that any marks made while restoring are overwritten as well.
    s_cpu_dirty = s_pb_cpu_dirty;
    s_pack_dirty = s_pb_pack_dirty;
    std::memcpy(s_up_rects, s_pb_up_rects, sizeof s_pb_up_rects);
    s_up_nrects = s_pb_up_nrects;
    s_gpu_dirty = s_pb_gpu_dirty;
    s_stencil_valid = s_pb_stencil_valid;
    std::memcpy(s_present_dirty, s_pb_present_dirty, sizeof s_present_dirty);
    s_force_present_remaining = s_pb_force_present;
    s_last_present_path = s_pb_last_path;
    s_last_dx = s_pb_last_dx;
    s_last_dy = s_pb_last_dy;
    s_last_dw = s_pb_last_dw;
    s_last_dh = s_pb_last_dh;
    // A rollback leaves surfaces and backup equal, so the backup may be reused. After a commit the
    // colour differs, so it may not.
    s_pb_valid = !commit;
    s_pass_active = 0;
    s_pass_local = 0;
    // Runs with the pass already closed. A buffer that could not be allocated makes the result 0,
    // the same as differing pixels.
    if (!commit && pass_verify()) {
        pass_verify_read(&s_pv_after_hr, &s_pv_after_hr_cap, &s_pv_after_raw, &s_pv_after_raw_cap);
        const uint64_t hb = (uint64_t)S * S * s_pass_w * s_pass_h * 4, rb = (uint64_t)s_pass_w * s_pass_h * 2;
        const uint64_t cpu = s_vram ? render_pass_hash_bytes(kRenderPassHashStart, s_vram, 1024 * 512 * 2) : 0;
        s_pv_ok = s_pv_hr && s_pv_raw && s_pv_after_hr && s_pv_after_raw &&
                  std::memcmp(s_pv_hr, s_pv_after_hr, hb) == 0 && std::memcmp(s_pv_raw, s_pv_after_raw, rb) == 0 &&
                  cpu == s_pv_cpu_hash;
    }
    // The kept picture has to be shown again. This must follow the tracker restore, which would
    // wipe the mark. The corners are inclusive, so x 0 with width 320 ends at 319.
    if (commit) {
        const int x0 = std::max(s_pass_x, 0), y0 = std::max(s_pass_y, 0);
        const int x1 = std::min(s_pass_x + s_pass_w, 1024) - 1, y1 = std::min(s_pass_y + s_pass_h, 512) - 1;
        if (x1 >= x0 && y1 >= y0) present_dirty_rect(x0, y0, x1, y1, 1);
        ++s_probe_dirty_marks;
        s_pv_ok = 1;
    }
}

}  // namespace

// Opens a generation pass. Like the other entry points, it first syncs with the render thread,
// whose draws use the same surfaces and trackers. A nonzero `open_generation` starts a new
// generation; 0 continues the one being written.
int gl_renderer_pass_begin(int x, int y, int w, int h, int open_generation, uint32_t period, int reuse) {
    gl_renderer_render_thread_sync("pass_begin");
    return transaction_begin(x, y, w, h, open_generation, period, reuse, 0);
}

// Opens the pass for one eye; the eye itself is named only at gl_renderer_stereo_end.
int gl_renderer_stereo_begin(int x, int y, int w, int h, int reuse) {
    gl_renderer_render_thread_sync("stereo_begin");
    return transaction_begin(x, y, w, h, 0, 0, reuse, 1);
}

// Never reuses a backup, since the view may be committed and always needs a fresh copy of the
// current state.
int gl_renderer_local_view_begin(int x, int y, int w, int h) {
    gl_renderer_render_thread_sync("local_view_begin");
    return transaction_begin(x, y, w, h, 0, 0, 0, 2);
}

// Ends a generation pass: stores its picture under `phase` when `keep` is set, then rolls
// everything back. Phase 0 is never stored, as it stands for the image taken at the begin. A
// picture that does not fit is dropped and the rollback still happens.
void gl_renderer_pass_end(uint32_t phase, int keep) {
    gl_renderer_render_thread_sync("pass_end");
    if (!s_pass_active) return;
    flush_batches(8648, 8648);
    const int slot = s_pgen_write;
    if (keep && phase && slot >= 0 && slot < 3) {
        PassGeneration& g = s_pgen[slot];
        // Three limits apply: at most 17 images per slot, the image limit for this texture size,
        // and a successful reservation of one more texture.
        if (g.open && !g.sealed && g.count <= 16 && g.count + 1 <= render_pass_image_limit(g.tex_w, g.tex_h) &&
            pass_gen_reserve(slot, g.count + 1, g.tex_w, g.tex_h)) {
            const GLuint tex = s_pgen_tex[slot][g.count];
            // Must come before the restore, which erases the picture.
            pass_capture_into(tex, slot);
            uint32_t at = 0;
            while (at < g.count && g.phases[at] <= phase) ++at;
            // Keeps phases ascending and moves each texture with its phase. Adding 6 to phases 0,
            // 4, 8 finds position 2, moves 8 to index 3 and stores 6 at index 2. Only texture
            // names move, not pixels; an equal phase goes after the existing one.
            for (uint32_t i = g.count; i > at; --i) {
                g.phases[i] = g.phases[i - 1];
                s_pgen_tex[slot][i] = s_pgen_tex[slot][i - 1];
            }
            g.phases[at] = phase;
            s_pgen_tex[slot][at] = tex;
            ++g.count;
        }
    }
    transaction_restore_ex(0);
}

// Ends the pass of one eye and rolls it back. Returns 1 when the eye was stored or when `keep` was
// 0, and 0 when storing was asked for but failed or no pass was active.
int gl_renderer_stereo_end(int eye, int keep) {
    gl_renderer_render_thread_sync("stereo_end");
    if (!s_pass_active) return 0;
    flush_batches(8709, 8709);
    const int S = s_hr_scale;
    if ((eye == 0 || eye == 1) && keep &&
        (uint64_t)(s_pass_w * S) * (uint64_t)(s_pass_h * S) * 16u <= (1ull << 28)) {
        StereoStage& st = s_stereo_pair[s_stereo_current ^ 1];
        GLuint tex = st.tex[eye], fbo = st.fbo[eye];
        int cw = (int)st.w[eye], chh = (int)st.h[eye];
        const int made = pass_make_color_fbo(&tex, nullptr, &fbo, &cw, &chh, s_pass_w * S, s_pass_h * S, GL_RGBA8,
                                             GL_RGBA, GL_UNSIGNED_BYTE);
        // Written back even when the allocation failed, because the call may have replaced the GL
        // names and the pair owns them.
        st.tex[eye] = tex;
        st.fbo[eye] = fbo;
        st.w[eye] = (uint32_t)cw;
        st.h[eye] = (uint32_t)chh;
        if (made) {
            // Old errors are cleared so that the check after the blit speaks only of the blit.
            drain_gl_errors();
            pass_blit(s_hr_fbo, fbo, s_pass_x * S, s_pass_y * S, 0, 0, s_pass_w * S, s_pass_h * S,
                      GL_COLOR_BUFFER_BIT);
            if (g_gl.GetError() == GL_NO_ERROR) {
                // The eye counts as captured only after an error-free copy; publishing depends on
                // both bits.
                st.mask |= 1u << eye;
                transaction_restore_ex(0);
                return 1;
            }
            drain_gl_errors();
        }
    }
    transaction_restore_ex(0);
    return keep ? 0 : 1;
}

// Ends a local view, keeping its picture when `commit` is set. Returns 0, and changes nothing in
// the transaction, unless a local view is the active one.
int gl_renderer_local_view_end(int commit) {
    gl_renderer_render_thread_sync("local_view_end");
    if (!s_pass_active || !s_pass_local) return 0;
    flush_batches(8628, 8628);
    transaction_restore_ex(commit);
    if (commit) ++s_local_commits;
    return 1;
}

// Returns 0 when a stereo pass may start, 1 when the GL side is not ready or the display is in
// 24-bit depth, and 2 when another rendering mode rules it out. The depth is not asked on the
// render thread.
uint32_t gl_renderer_stereo_unavailable() {
    gl_renderer_render_thread_sync("stereo_unavailable");
    pass_force_refused();
    if (!s_ctx || !s_raster_ok || !s_hr_fbo) return 1;
    if (!rt_on_render_thread() && gpu_display_is_depth24()) return 1;
    if (s_hd_native_authority || s_cpu_auth_dual || g_wide_w > 0 || s_hiw || pass_force_refused() == 1) return 2;
    return 0;
}

uint32_t gl_renderer_local_view_unavailable() {
    pass_force_refused();
    if (!s_ctx || !s_raster_ok || !s_hr_fbo || gpu_display_is_depth24()) return 1;
    // Local views need s_cpu_auth_dual, which stereo passes refuse, so the two are never available
    // at the same time.
    if (!s_cpu_auth_dual || s_hiw || pass_force_refused() == 1) return 2;
    return 0;
}

void gl_renderer_pass_begin_diag(PassBeginDiag* out) {
    gl_renderer_render_thread_sync("pass_begin_diag");
    if (out) *out = s_pass_begin_diag;
}

uint32_t gl_renderer_pass_leaks() {
    gl_renderer_render_thread_sync("pass_leaks");
    return s_pass_leaks;
}

int gl_renderer_pass_verify_vram() {
    gl_renderer_render_thread_sync("pass_verify_vram");
    return s_pv_ok;
}

uint64_t gl_renderer_pass_journaled() {
    gl_renderer_render_thread_sync("pass_journaled");
    return s_pj_total;
}

uint64_t gl_renderer_pass_backups_reused() {
    gl_renderer_render_thread_sync("pass_backups_reused");
    return s_pb_reused;
}

// Guard for VRAM writes while a pass runs. Returns 0 when the caller may write and 1 when it must
// skip the write. Policy 0 needs nothing, policy 1 allows the write once the old pixels are
// journaled, and any other policy, a full journal or a failed backup refuses it.
int pass_refuse_write(const char* name, int x, int y, int w, int h) {
    if (!s_pass_active) return 0;
    int cx = x, cy = y, cw = w, ch = h;
    const int policy = render_pass_vram_policy(&s_pj_cpu, s_pass_x, s_pass_y, s_pass_w, s_pass_h, 1024, 512, 1, &cx,
                                               &cy, &cw, &ch);
    if (policy == 0) return 0;
    if (policy == 1 && s_pj_cpu.count < 64) {
        // The next free index, used for both halves of the entry.
        const int i = s_pj_cpu.count;
        PassJournalBackup& b = s_pj[i];
        const int S = s_hr_scale;
        GLuint hr_tex = b.hr_tex, hr_rb = b.hr_rb, hr_fbo = b.hr_fbo, raw_tex = b.raw_tex, raw_fbo = b.raw_fbo;
        int hw = (int)b.hr_w, hh = (int)b.hr_h, rw = (int)b.raw_w, rh = (int)b.raw_h;
        const int ok_hr = pass_make_color_fbo(&hr_tex, &hr_rb, &hr_fbo, &hw, &hh, cw * S, ch * S, GL_RGBA8, GL_RGBA,
                                              GL_UNSIGNED_BYTE);
        const int ok_raw = ok_hr && pass_make_color_fbo(&raw_tex, nullptr, &raw_fbo, &rw, &rh, cw, ch, GL_R16UI,
                                                        GL_RED_INTEGER, GL_UNSIGNED_SHORT);
        // Stored before the success check, so that objects made by a partly failed attempt stay
        // owned by the entry and are reused or freed later.
        b = PassJournalBackup{hr_tex, hr_rb, hr_fbo, raw_tex, raw_fbo, (uint32_t)hw, (uint32_t)hh, (uint32_t)rw,
                              (uint32_t)rh};
        if (ok_hr && ok_raw) {
            flush_batches(8367, 8368);
            // The CPU entry must get the same index, as the rollback pairs the two by index. Both
            // copies are taken before returning 0, while the old pixels are still there.
            if (render_pass_journal_add(&s_pj_cpu, s_vram, 1024, cx, cy, cw, ch) == i) {
                pass_blit(s_hr_fbo, hr_fbo, cx * S, cy * S, 0, 0, cw * S, ch * S,
                          GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                pass_blit(s_raw_fbo, raw_fbo, cx, cy, 0, 0, cw, ch, GL_COLOR_BUFFER_BIT);
                ++s_pj_total;
                return 0;
            }
        }
    }
    // Only the first eight refusals are printed; all are counted.
    if (s_pass_leaks < 8)
        std::printf("quillomar: render pass refused %s %d,%d %dx%d outside %d,%d %dx%d\n", name, cx, cy, cw, ch,
                    s_pass_x, s_pass_y, s_pass_w, s_pass_h);
    ++s_pass_leaks;
    return 1;
}

namespace {

// Writes a PNG only inside the armed folder: through a temporary file in it,
// renamed over the final name.
void dump_png(const char* dir, const char* name, const uint8_t* rgb, int w, int h) {
    const std::string final_path = std::string(dir) + "/" + name;
    const std::string tmp = final_path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    const bool written = png_write_rgb(f, rgb, w, h);
    // Closing flushes the last buffered bytes, so a full disk may show up only here. Any failure
    // removes the temporary file, and the final name never holds a partial image.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(tmp.c_str(), final_path.c_str()) != 0) std::remove(tmp.c_str());
}

// Fills w * h * 3 bytes without row padding; the caller provides the buffer.
void read_rgb(GLuint fbo, int w, int h, uint8_t* out) {
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, out);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace

// Makes the staged pair the shown one. Both eyes must be captured at equal size, otherwise it
// returns 0 and the shown pair stays. A failed dump does not change the result.
int gl_renderer_stereo_publish(uint64_t request, uint64_t cycle, const int32_t views[2][3]) {
    gl_renderer_render_thread_sync("stereo_publish");
    StereoStage& st = s_stereo_pair[s_stereo_current ^ 1];
    if (st.mask != 3u || st.w[0] != st.w[1] || st.h[0] != st.h[1]) return 0;
    st.request = request;
    st.cycle = cycle;
    if (views) std::memcpy(st.views, views, sizeof st.views);
    // From here `st` is the shown pair, and the former one becomes the staging area with its old
    // mask. gl_renderer_stereo_stage_reset clears that mask before new captures.
    s_stereo_current ^= 1;
    s_stereo_valid = 1;
    if (s_stereo_dump_left > 0 && s_stereo_dump_dir[0]) {
        const int w = (int)st.w[0], h = (int)st.h[0];
        const size_t eye = (size_t)w * h * 3;
        uint8_t* left = static_cast<uint8_t*>(std::malloc(eye));
        uint8_t* right = static_cast<uint8_t*>(std::malloc(eye));
        uint8_t* sbs = static_cast<uint8_t*>(std::malloc(eye * 2));
        if (left && right && sbs) {
            read_rgb(st.fbo[0], w, h, left);
            read_rgb(st.fbo[1], w, h, right);
            for (int r = 0; r < h; ++r) {
                // A joined row is 6 * w bytes: the left eye fills the first 3 * w and the right
                // eye the rest. For w 2560 the right half starts at byte 7680 of 15360.
                std::memcpy(sbs + (size_t)r * w * 6, left + (size_t)r * w * 3, (size_t)w * 3);
                std::memcpy(sbs + (size_t)r * w * 6 + (size_t)w * 3, right + (size_t)r * w * 3, (size_t)w * 3);
            }
            char name[64];
            // The request number is padded to six digits: request 42 gives p000042_left.png.
            std::snprintf(name, sizeof name, "p%06llu_left.png", (unsigned long long)request);
            dump_png(s_stereo_dump_dir, name, left, w, h);
            std::snprintf(name, sizeof name, "p%06llu_right.png", (unsigned long long)request);
            dump_png(s_stereo_dump_dir, name, right, w, h);
            std::snprintf(name, sizeof name, "p%06llu_sbs.png", (unsigned long long)request);
            dump_png(s_stereo_dump_dir, name, sbs, w * 2, h);
            if (s_stereo_capture_count < 100) {
                PassStereoCapture& rec = s_stereo_captures[s_stereo_capture_count++];
                rec.request = request;
                rec.cycle = cycle;
                rec.width = (uint32_t)w;
                rec.height = (uint32_t)h;
                std::memcpy(rec.views, st.views, sizeof rec.views);
            }
            // Counts down only when the buffers were allocated, so a pair skipped for lack of
            // memory does not use up the request.
            --s_stereo_dump_left;
        }
        std::free(left);
        std::free(right);
        std::free(sbs);
    }
    return 1;
}

// Marks both staged eyes as missing, so that a new pair cannot be completed with an eye left from
// an older one. Textures are kept.
void gl_renderer_stereo_stage_reset() {
    gl_renderer_render_thread_sync("stereo_stage_reset");
    s_stereo_pair[s_stereo_current ^ 1].mask = 0;
}

// Forgets both pairs and disarms the dump, but keeps the textures and their sizes for the next
// captures.
void gl_renderer_stereo_reset() {
    gl_renderer_render_thread_sync("stereo_reset");
    s_stereo_valid = 0;
    s_stereo_pair[0].mask = s_stereo_pair[1].mask = 0;
    s_stereo_mode = 0;
    s_stereo_dump_left = 0;
    s_stereo_dump_dir[0] = 0;
    s_stereo_capture_count = 0;
    s_stereo_presents = 0;
}

int gl_renderer_stereo_set_presentation(uint32_t mode) {
    gl_renderer_render_thread_sync("stereo_set_presentation");
    if (mode > 1) return 0;
    s_stereo_mode = mode;
    return 1;
}

// Reports the shown pair, together with the capture mask of the staged one.
void gl_pass_stereo_shown(PassStereoShown* out) {
    gl_renderer_render_thread_sync("stereo_diag");
    if (!out) return;
    const StereoStage& shown = s_stereo_pair[s_stereo_current];
    out->request = shown.request;
    out->cycle = shown.cycle;
    out->presents = s_stereo_presents;
    out->valid = (uint32_t)s_stereo_valid;
    out->staged_mask = s_stereo_pair[s_stereo_current ^ 1].mask;
    out->mode = s_stereo_mode;
    out->width = shown.w[0];
    out->height = shown.h[0];
}

// Arms the dump of the next pairs. The folder must exist and be a directory;
// anything else disarms (the dump never creates or leaves a folder).
void gl_renderer_stereo_dump_arm(const char* directory, int count) {
    gl_renderer_render_thread_sync("stereo_dump_arm");
    s_stereo_capture_count = 0;
    struct stat sb;
    if (!directory || !directory[0] || count <= 0 || stat(directory, &sb) != 0 || !S_ISDIR(sb.st_mode)) {
        s_stereo_dump_dir[0] = 0;
        s_stereo_dump_left = 0;
        return;
    }
    std::snprintf(s_stereo_dump_dir, sizeof s_stereo_dump_dir, "%s", directory);
    // Capped at 100, the number of capture records there is room for.
    s_stereo_dump_left = count < 100 ? count : 100;
}

int gl_pass_stereo_captures(PassStereoCapture* out, int max) {
    gl_renderer_render_thread_sync("stereo_capture_records");
    if (!out || max <= 0) return 0;
    const int n = std::min(max, s_stereo_capture_count);
    std::memcpy(out, s_stereo_captures, sizeof(PassStereoCapture) * (size_t)n);
    return n;
}

// Hands out the GL names of the shown pair without copying pixels. The names stay owned here, and
// a later capture may redraw or replace them once the pair is staged again.
int gl_pass_stereo_pair(PassStereoPair* out) {
    if (!out || !s_stereo_valid) return 0;
    const StereoStage& st = s_stereo_pair[s_stereo_current];
    *out = PassStereoPair{{st.tex[0], st.tex[1]}, (int)st.w[0], (int)st.h[0], st.x, st.y, st.rw, st.rh, st.cycle,
                          s_stereo_mode};
    return 1;
}

void gl_pass_note_stereo_present() { ++s_stereo_presents; }

GLuint gl_pass_stereo_eye(int eye, GLuint* texture, int* w, int* h) {
    const StereoStage& st = s_stereo_pair[s_stereo_current];
    // Before the first publish the names are 0, which callers must check; the sizes come from the
    // pair in any case. Only the lowest bit of `eye` counts.
    if (texture) *texture = s_stereo_valid ? st.tex[eye & 1] : 0;
    if (w) *w = (int)st.w[eye & 1];
    if (h) *h = (int)st.h[eye & 1];
    return s_stereo_valid ? st.fbo[eye & 1] : 0;
}

// For callers that change the surfaces outside a transaction: the next begin then copies afresh
// instead of trusting the stored backup.
void gl_pass_invalidate_backups() {
    s_pb_valid = 0;
}

// Frees every GL object and buffer of the render passes (GL shutdown).
void gl_pass_shutdown() {
    // GL objects can be deleted only with a context and loaded entry points. The CPU buffers below
    // are freed in either case.
    if (s_ctx && g_gl.DeleteFramebuffers) {
        auto fbo = [](GLuint* f) {
            if (*f) g_gl.DeleteFramebuffers(1, f);
            *f = 0;
        };
        auto tex = [](GLuint* t) {
            if (*t) g_gl.DeleteTextures(1, t);
            *t = 0;
        };
        auto rb = [](GLuint* r) {
            if (*r) g_gl.DeleteRenderbuffers(1, r);
            *r = 0;
        };
        fbo(&s_pb_hr_fbo), tex(&s_pb_hr_tex), rb(&s_pb_hr_rb), fbo(&s_pb_raw_fbo), tex(&s_pb_raw_tex);
        fbo(&s_pb_wide_fbo), tex(&s_pb_wide_tex), rb(&s_pb_wide_rb);
        for (PassJournalBackup& b : s_pj) {
            fbo(&b.hr_fbo), tex(&b.hr_tex), rb(&b.hr_rb), fbo(&b.raw_fbo), tex(&b.raw_tex);
            b = PassJournalBackup{};
        }
        for (StereoStage& st : s_stereo_pair)
            for (int e = 0; e < 2; ++e) fbo(&st.fbo[e]), tex(&st.tex[e]), st.w[e] = st.h[e] = 0;
        for (int slot = 0; slot < 3; ++slot) {
            // Deletes by the allocated count, not by the images in use, since a slot may hold
            // reserved textures with no picture yet.
            if (s_pgen_alloc_n[slot]) g_gl.DeleteTextures((GLsizei)s_pgen_alloc_n[slot], s_pgen_tex[slot]);
            std::memset(s_pgen_tex[slot], 0, sizeof s_pgen_tex[slot]);
            s_pgen_alloc_n[slot] = 0;
            s_pgen_alloc_w[slot] = s_pgen_alloc_h[slot] = 0;
            s_pgen[slot] = PassGeneration{};
        }
    }
    // Sizes return to 0 with the objects, so a new context starts with fresh allocations.
    s_pb_hr_w = s_pb_hr_h = s_pb_raw_w = s_pb_raw_h = s_pb_wide_w = s_pb_wide_h = 0;
    s_pass_active = 0;
    render_pass_journal_free(&s_pj_cpu);
    std::free(s_pb_cpu);
    s_pb_cpu = nullptr;
    s_pb_cpu_cap = 0;
    std::free(s_pv_hr);
    std::free(s_pv_raw);
    std::free(s_pv_after_hr);
    std::free(s_pv_after_raw);
    s_pv_hr = s_pv_raw = s_pv_after_hr = s_pv_after_raw = nullptr;
    s_pv_hr_cap = s_pv_raw_cap = s_pv_after_hr_cap = s_pv_after_raw_cap = 0;
    s_pb_valid = 0;
}
