// Loading of the OpenGL entry-point table (see gl_api.h).
#include "renderer/gl/gl_api.h"

#include <cstring>
#include <thread>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_present_thread.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"

// Fills a table of OpenGL entry points through a replaceable loader and can lay wrappers over it.
// Binds of framebuffer 0 pass through a redirect to the present thread's target, and on request
// counting wrappers sit on top of that. With timing on as well, the wrappers bracket calls with
// timestamp queries, whose results are collected later into g_gl_pass_times. The switches and the
// loader must be set before gl_load_entry_points, because the wrappers are chosen during the load.
GlEntryPoints g_gl{};

namespace {

GlProc sdl_loader(const char* name) { return sdl3::SDL_GL_GetProcAddress(name); }

GlProcLoader s_loader = sdl_loader;

}  // namespace

// Null brings back the SDL loader. Entries already loaded stay as they are until the next load.
void gl_set_proc_loader(GlProcLoader loader) { s_loader = loader ? loader : sdl_loader; }

// While s_pt_on is set, framebuffer 0 stands for pt_target_fbo(), for read and draw targets alike;
// other framebuffers go through unchanged.
void APIENTRY gl_bind_fb_redirect(GLenum target, GLuint framebuffer) {
    if (framebuffer == 0 && s_pt_on) framebuffer = pt_target_fbo();
    g_gl.BindFramebuffer_raw(target, framebuffer);
}

GlCallCounts g_gl_counts{};

namespace {

// Counting stand-ins for the calls a frame's cost is made of, installed over
// the loaded entry points when counting was asked for before the load.
bool s_count_calls = false;
// The table as it was before the counting wrappers went in. Its BindFramebuffer is already the
// redirect, so counted binds are still redirected.
GlEntryPoints s_counted_raw{};

// Timestamp queries before and after the calls of the loading thread (see
// gl_api.h): a ring of query pairs issued and collected in order. Timestamps
// do not nest with the renderer's own time queries, as elapsed-time queries
// would.
bool s_time_passes = false;
// Pair i uses queries 2i and 2i + 1, the start and the end of one timed call.
constexpr uint64_t kTimerRing = 4096;
GLuint s_timer_q[2 * kTimerRing];
uint8_t s_timer_kind[kTimerRing];
// Both counts grow without wrapping to the ring; the remainder by kTimerRing gives the slot. Their
// difference is the number of pairs pending and does not pass 4096.
uint64_t s_timer_issued = 0, s_timer_collected = 0;
bool s_timer_armed = false;
// Query calls need the context that is current on this thread, so calls from other threads go
// untimed.
std::thread::id s_timer_thread;
GLuint s_program = 0;

// Takes in the oldest pair. Without wait it polls the end query, the later of the two, and gives
// up if that is not ready; with wait, reading the result blocks until the GPU gets there.
bool timer_collect_one(bool wait) {
    const uint64_t i = s_timer_collected % kTimerRing;
    if (!wait) {
        GLint ready = 0;
        s_counted_raw.GetQueryObjectiv(s_timer_q[2 * i + 1], GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) return false;
    }
    GLuint64 t0 = 0, t1 = 0;
    s_counted_raw.GetQueryObjectui64v(s_timer_q[2 * i], GL_QUERY_RESULT, &t0);
    s_counted_raw.GetQueryObjectui64v(s_timer_q[2 * i + 1], GL_QUERY_RESULT, &t1);
    // A pair without a positive difference adds no time but still counts as a call.
    if (t1 > t0) g_gl_pass_times.ns[s_timer_kind[i]] += t1 - t0;
    ++g_gl_pass_times.calls[s_timer_kind[i]];
    ++s_timer_collected;
    return true;
}

bool timer_begin(GlPassKind kind) {
    if (!s_timer_armed || std::this_thread::get_id() != s_timer_thread) {
        ++g_gl_pass_times.untimed;
        return false;
    }
    // Finished pairs are taken in without blocking. Only a full ring waits for its oldest pair,
    // because the slot about to be written is the one that pair occupies.
    while (s_timer_collected < s_timer_issued && timer_collect_one(false)) {
    }
    if (s_timer_issued - s_timer_collected == kTimerRing) timer_collect_one(true);
    const uint64_t i = s_timer_issued % kTimerRing;
    s_timer_kind[i] = (uint8_t)kind;
    s_counted_raw.QueryCounter(s_timer_q[2 * i], GL_TIMESTAMP);
    return true;
}

void timer_end(bool began) {
    if (!began) return;
    // s_timer_issued moves on only after the end query is written, so the collector does not see a
    // half-made pair. begun must be the result of the matching timer_begin.
    s_counted_raw.QueryCounter(s_timer_q[2 * (s_timer_issued % kTimerRing) + 1], GL_TIMESTAMP);
    ++s_timer_issued;
}

GlPassKind draw_kind() {
    const GLuint p = s_program;
    // Zero is sorted out first, so a program that was not built and has handle 0 cannot match
    // below. Programs not listed count as effects.
    if (p == 0) return kGlPassEffects;
    if (p == s_geo_prog || (p != 0 && p == s_geo_tri_prog)) return kGlPassFlat;
    if (p == s_tex_prog || p == s_tex_plain_prog || (p != 0 && p == s_tex_fetch_prog)) return kGlPassTextured;
    if (p == s_blit_prog || p == s_blit_hi_prog) return kGlPassBlit;
    if (p == s_pack_prog) return kGlPassPack;
    if (p == s_stencil_prog) return kGlPassStencil;
    if (p == s_present_prog || (p != 0 && p == s_present_plain_prog)) return kGlPassPresent;
    if (p == s_interp_prog) return kGlPassBlend;
    return kGlPassEffects;
}

// The wrapped call, timed as `kind` while timing is on.
#define GL_TIMED(kind, call)                                                                                           \
    do {                                                                                                               \
        const bool began_ = s_time_passes && timer_begin(kind);                                                        \
        call;                                                                                                          \
        timer_end(began_);                                                                                             \
    } while (0)

void APIENTRY count_draw_arrays(GLenum mode, GLint first, GLsizei count) {
    ++g_gl_counts.draws;
    // draw_kind() is evaluated only while timing is on, since the macro tests s_time_passes first.
    GL_TIMED(draw_kind(), s_counted_raw.DrawArrays(mode, first, count));
}
void APIENTRY count_bind_framebuffer(GLenum target, GLuint framebuffer) {
    ++g_gl_counts.fb_binds;
    s_counted_raw.BindFramebuffer(target, framebuffer);
}
void APIENTRY count_use_program(GLuint program) {
    ++g_gl_counts.program_binds;
    // Remembered here so that draw_kind() can sort the next draws without asking GL.
    s_program = program;
    s_counted_raw.UseProgram(program);
}
void APIENTRY count_bind_texture(GLenum target, GLuint texture) {
    ++g_gl_counts.texture_binds;
    s_counted_raw.BindTexture(target, texture);
}
void APIENTRY count_buffer_data(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++g_gl_counts.uploads;
    GL_TIMED(kGlPassUpload, s_counted_raw.BufferData(target, size, data, usage));
}
void APIENTRY count_tex_sub_image(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                  GLenum type, const void* pixels) {
    ++g_gl_counts.uploads;
    GL_TIMED(kGlPassUpload, s_counted_raw.TexSubImage2D(target, level, x, y, w, h, format, type, pixels));
}
void APIENTRY count_read_pixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    ++g_gl_counts.readbacks;
    GL_TIMED(kGlPassReadback, s_counted_raw.ReadPixels(x, y, w, h, format, type, pixels));
}
void APIENTRY time_clear(GLbitfield mask) { GL_TIMED(kGlPassClear, s_counted_raw.Clear(mask)); }
void APIENTRY time_blit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                        GLbitfield mask, GLenum filter) {
    GL_TIMED(kGlPassCopy, s_counted_raw.BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter));
}
void APIENTRY time_copy_tex(GLenum target, GLint level, GLint xo, GLint yo, GLint x, GLint y, GLsizei w, GLsizei h) {
    GL_TIMED(kGlPassCopy, s_counted_raw.CopyTexSubImage2D(target, level, xo, yo, x, y, w, h));
}
void install_counting() {
    // A new context: the queries of an earlier one are gone with it.
    s_timer_armed = false;
    // Must be copied before the replacements below; otherwise the wrappers would find themselves
    // in the copy and call themselves without end.
    s_counted_raw = g_gl;
    // An entry that was not loaded stays null, so callers that test for it still get the right
    // answer.
    if (g_gl.DrawArrays) g_gl.DrawArrays = count_draw_arrays;
    if (g_gl.BindFramebuffer) g_gl.BindFramebuffer = count_bind_framebuffer;
    if (g_gl.UseProgram) g_gl.UseProgram = count_use_program;
    if (g_gl.BindTexture) g_gl.BindTexture = count_bind_texture;
    if (g_gl.BufferData) g_gl.BufferData = count_buffer_data;
    if (g_gl.TexSubImage2D) g_gl.TexSubImage2D = count_tex_sub_image;
    if (g_gl.ReadPixels) g_gl.ReadPixels = count_read_pixels;
    g_gl_pass_times.available = g_gl.GenQueries && g_gl.QueryCounter && g_gl.GetQueryObjectiv &&
                                g_gl.GetQueryObjectui64v;
    if (!s_time_passes || !g_gl_pass_times.available) return;
    g_gl.Clear = time_clear;
    g_gl.BlitFramebuffer = time_blit;
    g_gl.CopyTexSubImage2D = time_copy_tex;
    // New queries, nothing pending.
    s_counted_raw.GenQueries((GLsizei)(2 * kTimerRing), s_timer_q);
    s_timer_issued = s_timer_collected = 0;
    s_timer_thread = std::this_thread::get_id();
    s_timer_armed = true;
}

}  // namespace

GlPassTimes g_gl_pass_times{};

// Has full effect only if set before a load that also has counting on. Switched on without armed
// queries, the wrapped calls are merely tallied as untimed.
void gl_time_passes(bool on) { s_time_passes = on; }

// Without wait it stops at the first unfinished pair, with wait it empties the ring. On a thread
// other than the loading one it does nothing.
void gl_pass_times_collect(bool wait) {
    if (!s_timer_armed || std::this_thread::get_id() != s_timer_thread) return;
    while (s_timer_collected < s_timer_issued && timer_collect_one(wait)) {
    }
}

const char* gl_pass_kind_name(int kind) {
    // Indexed by the pass kind, so the names must keep the order of the GlPassKind values.
    static const char* const kNames[kGlPassKinds] = {"flat",    "textured", "blit",  "pack", "stencil",  "present",
                                                     "blend",   "effects",  "clear", "copy", "upload",   "readback"};
    return kind >= 0 && kind < kGlPassKinds ? kNames[kind] : "";
}

void gl_count_calls(bool on) { s_count_calls = on; }

// Returns how many required entries were not found; first_missing is written only if there is one.
// Optional entries may be null and must be tested before use. With something required missing, the
// counting wrappers are left out.
int gl_load_entry_points(const char** first_missing) {
    int missing = 0;
    auto note = [&](bool ok, const char* name) {
        if (ok) return;
        if (missing == 0 && first_missing) *first_missing = name;
        ++missing;
    };
// The name is pasted behind gl, so an entry DrawArrays is looked up as glDrawArrays.
#define GL_LOAD_REQUIRED(type, name)                                                                                   \
    g_gl.name = reinterpret_cast<type>(s_loader("gl" #name));                                                          \
    note(g_gl.name != nullptr, "gl" #name);
#define GL_LOAD_OPTIONAL(type, name) g_gl.name = reinterpret_cast<type>(s_loader("gl" #name));
    GL_BASE_ENTRIES(GL_LOAD_REQUIRED)
    GL_REQUIRED_ENTRIES(GL_LOAD_REQUIRED)
    GL_OPTIONAL_ENTRIES(GL_LOAD_OPTIONAL)
#undef GL_LOAD_REQUIRED
#undef GL_LOAD_OPTIONAL
    // The redirect replaces the driver's bind, once.
    if (g_gl.BindFramebuffer && g_gl.BindFramebuffer != gl_bind_fb_redirect) {
        g_gl.BindFramebuffer_raw = g_gl.BindFramebuffer;
        g_gl.BindFramebuffer = gl_bind_fb_redirect;
    }
    // Framebuffer binds are counted before the redirect (one count per bind
    // the renderer asks for).
    if (s_count_calls && missing == 0) install_counting();
    return missing;
}

// Drops the wrappers and the redirect together with the driver's pointers; a new load is needed
// before the table is used again.
void gl_clear_entry_points() {
    g_gl = GlEntryPoints{};
}
