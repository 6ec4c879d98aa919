// The present thread (see gl_present_thread.h).
#include "renderer/gl/gl_present_thread.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/sdl3/sdl3_core.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_ring.h"

// Moves the window swap, which can block, off the render thread. The upper half is a controller
// that makes no GL calls: it passes slot numbers and opaque fences between two threads through a
// small queue under one mutex. The lower half supplies its callbacks and owns the slots' textures
// and framebuffers. A frame is drawn into the current slot, pt_swap fences and submits it, and
// pt_cb_present waits on that fence, blits and swaps. The fence it returns comes back with the
// slot when that is drawn into again. Start and end belong to the thread that owns the main
// context.
bool s_pt_want = false, s_pt_on = false;
int s_pt_slots = 3;
sdl3::SDL_GLContext s_pt_ctx = nullptr;
GLenum s_pt_format = GL_RGBA8;
// One set of main-context objects per slot. The stored size tells when a set must be remade, and
// the generation counts the remakes so that the present thread notices a new texture.
GLuint s_pts_fbo[4] = {}, s_pts_tex[4] = {}, s_pts_rb[4] = {};
int s_pts_w[4] = {}, s_pts_h[4] = {}, s_pts_gen[4] = {};
// Framebuffers of the second context. GL shares textures between contexts but not framebuffer
// objects, so this context attaches the same texture to one of its own.
GLuint s_ptp_fbo[4] = {};
int s_ptp_gen[4] = {};
// When these differ, the next present sets the swap interval again. The start values 0 and -1
// differ, so the first present sets it.
int s_pt_interval_gen = 0, s_ptp_interval_gen = -1;

namespace {

// A slot goes from rendering to queued, presenting, free and back to rendering, and each change is
// made under P.lock.
enum SlotState { k_free = 0, k_rendering = 1, k_queued = 2, k_presenting = 3 };

struct Controller {
    PtConfig cfg{};
    std::mutex lock;
    // One condition variable serves the start handshake, the queue, the search for a free slot and
    // the drain, so wakers use notify_all and each waiter tests its own condition again.
    std::condition_variable cv;
    std::thread thread;
    bool running = false, quit = false, started = false;
    int start_result = 0;
    int state[4] = {};
    void* submit_fence[4] = {};
    void* return_fence[4] = {};
    // Ring of slot numbers, oldest at head. A slot is queued at most once at a time, so four
    // places are enough for the largest slot count.
    int queue[4] = {};
    int head = 0, count = 0;
    int current = 0;
    PtStats stats{};
} P;

// Goes up one step, capped at the policy's maximum. Under Linux's default policy the range is 0 to
// 0, so the test fails and nothing changes.
void raise_priority(std::thread& t) {
    // Above the others where the system lets us; silently left as it is
    // where it does not.
    sched_param sp{};
    int policy = 0;
    if (pthread_getschedparam(t.native_handle(), &policy, &sp) != 0) return;
    const int top = sched_get_priority_max(policy);
    if (sp.sched_priority < top) {
        sp.sched_priority = std::min(sp.sched_priority + 1, top);
        pthread_setschedparam(t.native_handle(), policy, &sp);
    }
}

void present_main() {
    // A GL context is current per thread, so it has to be acquired here and not in pt_start, which
    // waits below for the result.
    const int ok = P.cfg.ctx(P.cfg.user, 1) ? 1 : 0;
    {
        std::lock_guard<std::mutex> l(P.lock);
        P.started = true;
        P.start_result = ok;
        P.cv.notify_all();
    }
    if (!ok) {
        // SDL did not create this thread, so its per-thread data is released by hand on both ways
        // out.
        sdl3::SDL_CleanupTLS();
        return;
    }
    std::unique_lock<std::mutex> l(P.lock);
    for (;;) {
        while (P.count == 0 && !P.quit) P.cv.wait(l);
        // Quitting takes effect only once the queue is empty, so frames submitted before pt_stop
        // are still presented.
        if (P.count == 0) break;
        const int slot = P.queue[P.head];
        P.head = (P.head + 1) % 4;
        --P.count;
        P.state[slot] = k_presenting;
        void* fence = P.submit_fence[slot];
        P.submit_fence[slot] = nullptr;
        // The present may block for a whole refresh, and the lock is free meanwhile so that the
        // render thread can go on submitting.
        l.unlock();
        const uint64_t t0 = rt_now_ns();
        void* back = P.cfg.present(P.cfg.user, slot, fence);
        const uint64_t dt = rt_now_ns() - t0;
        l.lock();
        ++P.stats.presents;
        P.stats.present_ns_total += dt;
        P.stats.present_ns_max = std::max(P.stats.present_ns_max, dt);
        // The fence is stored before the slot is marked free, under the same lock, so whoever
        // takes the slot also finds its fence.
        P.return_fence[slot] = back;
        P.state[slot] = k_free;
        P.cv.notify_all();
    }
    // Fences that no later submit collected are disposed of while the context is still current,
    // which is why this comes before the release call.
    for (int i = 0; i < P.cfg.slots; ++i)
        if (P.return_fence[i]) {
            if (P.cfg.dispose) P.cfg.dispose(P.cfg.user, P.return_fence[i]);
            P.return_fence[i] = nullptr;
        }
    l.unlock();
    P.cfg.ctx(P.cfg.user, 0);
    sdl3::SDL_CleanupTLS();
}

}  // namespace

// Returns 1 only after the new thread has acquired its context. A null config, a missing ctx or
// present callback, a slot count outside 2 to 4 or a controller already running gives 0 and
// changes nothing; dispose may be null.
int pt_start(const PtConfig* config) {
    if (!config || P.running || !config->ctx || !config->present || config->slots < 2 || config->slots > 4) return 0;
    {
        std::lock_guard<std::mutex> l(P.lock);
        P.cfg = *config;
        P.head = P.count = P.current = 0;
        P.quit = P.started = false;
        P.start_result = 0;
        for (int i = 0; i < 4; ++i) {
            P.submit_fence[i] = P.return_fence[i] = nullptr;
            // Slot 0 belongs to the renderer from the start, so pt_current is valid before the
            // first submit.
            P.state[i] = i == 0 ? k_rendering : k_free;
        }
        P.stats = PtStats{};
        P.stats.slots = config->slots;
    }
    try {
        P.thread = std::thread(present_main);
    } catch (...) {
        return 0;
    }
    raise_priority(P.thread);
    int result = 0;
    {
        std::unique_lock<std::mutex> l(P.lock);
        P.cv.wait(l, [] { return P.started; });
        result = P.start_result;
    }
    if (!result) {
        // After a failed acquire the thread is already on its way out. It must be joined, since
        // destroying or reassigning a joinable std::thread ends the program.
        P.thread.join();
        return 0;
    }
    P.running = true;
    return 1;
}

// Blocks until the queued frames are presented and the thread has released its context. Calling it
// when nothing runs does nothing.
void pt_stop() {
    if (!P.running) return;
    {
        std::lock_guard<std::mutex> l(P.lock);
        P.quit = true;
        P.cv.notify_all();
    }
    if (P.thread.joinable()) P.thread.join();
    P.running = false;
}

int pt_running() { return P.running ? 1 : 0; }

// P.current changes only in pt_start and pt_submit, so the submitting thread reads it without the
// lock.
int pt_current() { return P.running ? P.current : -1; }

// Queues the current slot and returns the next one to draw into, waiting if none is free, or -1
// when not running. The controller owns the passed fence until the present callback takes it; a
// fence handed out through return_fence belongs to the caller.
int pt_submit(void* fence, void** return_fence, uint64_t* wait_ns) {
    if (return_fence) *return_fence = nullptr;
    if (wait_ns) *wait_ns = 0;
    if (!P.running) return -1;
    std::unique_lock<std::mutex> l(P.lock);
    const int cur = P.current;
    P.submit_fence[cur] = fence;
    P.state[cur] = k_queued;
    // The tail is derived from head and count: with head 3 and two entries queued, the new one
    // goes to place (3 + 2) % 4 = 1.
    P.queue[(P.head + P.count) % 4] = cur;
    ++P.count;
    ++P.stats.submits;
    P.stats.queued_high = std::max(P.stats.queued_high, P.count);
    P.cv.notify_all();
    auto find_free = [&] {
        for (int i = 0; i < P.cfg.slots; ++i) {
            // The search starts after the slot just queued, so slots are used in rotation: of
            // three slots with cur 2 it tries 0, 1 and then 2.
            const int s = (cur + 1 + i) % P.cfg.slots;
            if (P.state[s] == k_free) return s;
        }
        return -1;
    };
    int slot = find_free();
    if (slot < 0) {
        const uint64_t t0 = rt_now_ns();
        ++P.stats.waits;
        while ((slot = find_free()) < 0) P.cv.wait(l);
        const uint64_t waited = rt_now_ns() - t0;
        P.stats.wait_ns += waited;
        if (wait_ns) *wait_ns = waited;
    }
    P.state[slot] = k_rendering;
    P.current = slot;
    void* back = P.return_fence[slot];
    P.return_fence[slot] = nullptr;
    // The fence marks the end of the GPU's last read of this slot. A caller that gives no place
    // for it has it disposed of and gets no means to wait on it.
    if (return_fence)
        *return_fence = back;
    else if (back && P.cfg.dispose)
        P.cfg.dispose(P.cfg.user, back);
    return slot;
}

void pt_drain() {
    if (!P.running) return;
    std::unique_lock<std::mutex> l(P.lock);
    // Both conditions are needed: a slot leaves the queue before its present begins, so an empty
    // queue alone can still mean a swap in progress. The lock covers that step, leaving no gap
    // between the two states.
    P.cv.wait(l, [] {
        if (P.count != 0) return false;
        for (int i = 0; i < P.cfg.slots; ++i)
            if (P.state[i] == k_presenting) return false;
        return true;
    });
}

void pt_get_stats(PtStats* stats) {
    std::lock_guard<std::mutex> l(P.lock);
    *stats = P.stats;
}

// ---- the renderer's side ----

void pt_end() {
    if (!s_pt_on) return;
    // Sends out the commands still pending here, because the present thread may be waiting on a
    // fence among them while pt_stop waits for that thread.
    g_gl.Flush();
    pt_stop();
    s_pt_on = false;
    for (int i = 0; i < 4; ++i) {
        if (!s_pts_fbo[i]) continue;
        g_gl.DeleteFramebuffers(1, &s_pts_fbo[i]);
        if (s_pts_rb[i]) g_gl.DeleteRenderbuffers(1, &s_pts_rb[i]);
        if (s_pts_tex[i]) g_gl.DeleteTextures(1, &s_pts_tex[i]);
        s_pts_fbo[i] = s_pts_rb[i] = s_pts_tex[i] = 0;
        s_pts_w[i] = s_pts_h[i] = 0;
    }
    // The present thread released this context before it ended, so it can be destroyed from here.
    if (s_pt_ctx) sdl3::SDL_GL_DestroyContext(s_pt_ctx);
    s_pt_ctx = nullptr;
    sdl3::SDL_GL_MakeCurrent(s_win, s_ctx);
    g_gl.BindFramebuffer_raw(GL_FRAMEBUFFER, 0);
}

// Returns the current slot's framebuffer at the window's pixel size, remaking it after a resize,
// or 0 when the thread is not running. Remaking leaves the new framebuffer bound, while the
// texture and renderbuffer bindings are restored. A minimised window may report 0 by 0, and the
// size is then raised to 1 by 1.
GLuint pt_target_fbo() {
    const int slot = pt_current();
    if (slot < 0) return 0;
    int w = 0, h = 0;
    if (s_win) sdl3::SDL_GetWindowSizeInPixels(s_win, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (s_pts_fbo[slot] && s_pts_w[slot] == w && s_pts_h[slot] == h) return s_pts_fbo[slot];
    GLint tex = 0, rb = 0;
    g_gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &tex);
    g_gl.GetIntegerv(GL_RENDERBUFFER_BINDING, &rb);
    if (s_pts_fbo[slot]) g_gl.DeleteFramebuffers(1, &s_pts_fbo[slot]);
    if (s_pts_rb[slot]) g_gl.DeleteRenderbuffers(1, &s_pts_rb[slot]);
    if (s_pts_tex[slot]) g_gl.DeleteTextures(1, &s_pts_tex[slot]);
    const bool rgba = s_pt_format != GL_RGB8;
    s_pts_tex[slot] = make_tex(s_pt_format, w, h, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE);
    g_gl.GenRenderbuffers(1, &s_pts_rb[slot]);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, s_pts_rb[slot]);
    g_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    g_gl.GenFramebuffers(1, &s_pts_fbo[slot]);
    g_gl.BindFramebuffer_raw(GL_FRAMEBUFFER, s_pts_fbo[slot]);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_pts_tex[slot], 0);
    g_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s_pts_rb[slot]);
    if (g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("quillomar: present thread: slot FBO incomplete\n");
        std::fflush(stdout);
    }
    g_gl.BindTexture(GL_TEXTURE_2D, (GLuint)tex);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, (GLuint)rb);
    s_pts_w[slot] = w;
    s_pts_h[slot] = h;
    // The present thread still has the old texture attached to its own framebuffer, and this count
    // makes it attach the new one.
    ++s_pts_gen[slot];
    return s_pts_fbo[slot];
}

int pt_cb_ctx(void*, int acquire) {
    if (acquire) {
        if (!sdl3::SDL_GL_MakeCurrent(s_win, s_pt_ctx)) return 0;
        // The swap interval belongs to the context, so a newly acquired one must have it set
        // again.
        s_ptp_interval_gen = -1;
        return 1;
    }
    for (int i = 0; i < 4; ++i) {
        if (s_ptp_fbo[i]) g_gl.DeleteFramebuffers(1, &s_ptp_fbo[i]);
        s_ptp_fbo[i] = 0;
        s_ptp_gen[i] = 0;
    }
    g_gl.Finish();
    sdl3::SDL_GL_MakeCurrent(s_win, nullptr);
    return 1;
}

void* pt_cb_present(void*, int slot, void* fence) {
    if (s_ptp_interval_gen != s_pt_interval_gen) {
        s_ptp_interval_gen = s_pt_interval_gen;
        // A negative interval asks for adaptive sync. Where the driver refuses it, ordinary sync
        // with interval 1 is used.
        if (!sdl3::SDL_GL_SetSwapInterval(s_swap_interval) && s_swap_interval < 0) sdl3::SDL_GL_SetSwapInterval(1);
    }
    if (fence) {
        // Makes the GPU wait, not this thread, until the main context's drawing of the slot is
        // complete.
        g_gl.WaitSync(static_cast<GLsync>(fence), 0, GL_TIMEOUT_IGNORED);
        g_gl.DeleteSync(static_cast<GLsync>(fence));
    }
    bool attach = false;
    if (!s_ptp_fbo[slot]) {
        g_gl.GenFramebuffers(1, &s_ptp_fbo[slot]);
        attach = true;
    }
    if (attach || s_ptp_gen[slot] != s_pts_gen[slot]) {
        g_gl.BindFramebuffer_raw(GL_READ_FRAMEBUFFER, s_ptp_fbo[slot]);
        g_gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_pts_tex[slot], 0);
        s_ptp_gen[slot] = s_pts_gen[slot];
    }
    g_gl.BindFramebuffer_raw(GL_READ_FRAMEBUFFER, s_ptp_fbo[slot]);
    g_gl.BindFramebuffer_raw(GL_DRAW_FRAMEBUFFER, 0);
    // An enabled scissor test would clip both the clear and the blit.
    g_gl.Disable(GL_SCISSOR_TEST);
    int w = 0, h = 0;
    if (s_win) sdl3::SDL_GetWindowSizeInPixels(s_win, &w, &h);
    const int sw = s_pts_w[slot], sh = s_pts_h[slot];
    // Sizes differ when the window was resized after the frame was drawn. Equal sizes are copied
    // pixel for pixel, others are stretched over the whole window.
    if (sw == w && sh == h) {
        g_gl.BlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        g_gl.Viewport(0, 0, w, h);
        g_gl.ClearColor(0, 0, 0, 1);
        g_gl.Clear(GL_COLOR_BUFFER_BIT);
        g_gl.BlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    GLsync done = g_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (s_win) sdl3::SDL_GL_SwapWindow(s_win);
    return done;
}

void pt_cb_dispose(void*, void* fence) {
    if (fence) g_gl.DeleteSync(static_cast<GLsync>(fence));
}

void pt_swap() {
    pt_target_fbo();
    GLsync fence = g_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // A fence still sitting in this context's command buffer could never be signalled for the
    // other context, so it is flushed before the submit.
    g_gl.Flush();
    void* back = nullptr;
    pt_submit(fence, &back, nullptr);
    if (back) {
        // The blit to the window may still be reading the slot's texture, so the GPU holds back
        // new drawing until that read is done.
        g_gl.WaitSync(static_cast<GLsync>(back), 0, GL_TIMEOUT_IGNORED);
        g_gl.DeleteSync(static_cast<GLsync>(back));
    }
    GLint draw = 0, read = 0;
    g_gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    g_gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    // The framebuffer just submitted may still be bound, and drawing on would change a frame that
    // waits to be shown.
    for (GLuint f : s_pts_fbo)
        if (f && ((GLuint)draw == f || (GLuint)read == f)) {
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);  // through the redirect: the new slot
            break;
        }
}

void pt_start_for_render_thread() {
    if (!s_pt_want || s_pt_on || !s_win || !s_ctx) return;
    if (!g_gl.FenceSync || !g_gl.WaitSync || !g_gl.DeleteSync) {
        std::printf("quillomar: present thread: no sync objects; swaps stay on the render thread\n");
        std::fflush(stdout);
        return;
    }
    // The window's alpha decides the slots' format.
    g_gl.BindFramebuffer_raw(GL_FRAMEBUFFER, 0);
    // Discards older errors so that the check after the query sees only its own.
    while (g_gl.GetError() != GL_NO_ERROR) {
    }
    using AttachmentQuery = void(APIENTRY*)(GLenum, GLenum, GLenum, GLint*);
    auto query = reinterpret_cast<AttachmentQuery>(sdl3::SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
    GLint alpha = 8;
    bool error = false;
    if (query) {
        alpha = 0;
        query(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
        error = g_gl.GetError() != GL_NO_ERROR;
    }
    // A window with 0 alpha bits gets RGB8. A failed query or a missing entry point leaves the
    // choice at RGBA8.
    s_pt_format = (alpha > 0 || error) ? GL_RGBA8 : GL_RGB8;
    // The shared context is made on this thread, which owns the main one,
    // and moves to the present thread.
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    s_pt_ctx = sdl3::SDL_GL_CreateContext(s_win);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!s_pt_ctx) {
        std::printf("quillomar: present thread: shared context failed (%s); swaps stay on the render thread\n",
                    sdl3::SDL_GetError());
        std::fflush(stdout);
        sdl3::SDL_GL_MakeCurrent(s_win, s_ctx);
        return;
    }
    // Creating a context makes it current here, and it can be current on one thread only, so it is
    // released before the present thread takes it.
    sdl3::SDL_GL_MakeCurrent(s_win, nullptr);
    sdl3::SDL_GL_MakeCurrent(s_win, s_ctx);
    for (int i = 0; i < 4; ++i) s_pts_fbo[i] = s_ptp_fbo[i] = 0;
    const PtConfig cfg{s_pt_slots, 0, pt_cb_ctx, pt_cb_present, pt_cb_dispose, nullptr};
    bool ok = pt_start(&cfg) != 0;
    if (ok) {
        s_pt_on = true;
        // A slot that cannot be drawn into is no start.
        const GLuint f = pt_target_fbo();
        ok = f != 0 && g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        g_gl.BindFramebuffer_raw(GL_FRAMEBUFFER, 0);
        if (!ok) {
            pt_end();
        }
    }
    if (ok) {
        std::printf("quillomar: present thread on (%d slots)\n", s_pt_slots);
        std::fflush(stdout);
        return;
    }
    std::printf("quillomar: present thread: start failed; swaps stay on the render thread\n");
    std::fflush(stdout);
    // Reached with a context when pt_start failed; after pt_end it is already destroyed and null.
    if (s_pt_ctx) sdl3::SDL_GL_DestroyContext(s_pt_ctx);
    s_pt_ctx = nullptr;
    sdl3::SDL_GL_MakeCurrent(s_win, s_ctx);
}

void gl_renderer_set_present_thread(int on, int slots) {
    s_pt_want = on != 0;
    // A count of 1 becomes 2 and 7 becomes 4. A running thread keeps its own copy of the count
    // until the next start.
    s_pt_slots = std::clamp(slots, 2, 4);
}

bool gl_renderer_present_thread_active() { return s_pt_on; }

// Writes a member without enclosing braces, for use inside a larger object. The result is
// snprintf's, so a value of size or more means the text was cut. The average is total time over
// presents: 48,000,000 ns over 3 presents gives 16.000 ms, and no presents give 0.
int gl_renderer_present_thread_json(char* buf, size_t size) {
    PtStats st{};
    pt_get_stats(&st);
    return std::snprintf(buf, size,
                         "\"present_thread\":{\"active\":%d,\"slots\":%d,\"submits\":%llu,\"presents\":%llu,"
                         "\"waits\":%llu,\"wait_ms\":%.3f,\"swap_ms_avg\":%.3f,\"swap_ms_max\":%.3f,\"queued_high\":%d}",
                         s_pt_on ? 1 : 0, st.slots, (unsigned long long)st.submits, (unsigned long long)st.presents,
                         (unsigned long long)st.waits, (double)st.wait_ns / 1e6,
                         st.presents ? (double)st.present_ns_total / (double)st.presents / 1e6 : 0.0,
                         (double)st.present_ns_max / 1e6, st.queued_high);
}
