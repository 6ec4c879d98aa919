// The debug server's present image ring fed from the OpenGL present (through
// the control table, trace/control.h): while the
// server listens and the ring accepts, the drawable is scaled down to the
// ring's thumbnail size in a small framebuffer and read into one of two pixel
// buffers; a read is taken a present later, once its fence has passed, so the
// thread that owns the context never waits for the read-back.
#include "renderer/gl/gl_present_ring.h"

#include <cstring>
#include <vector>

#include "renderer/gl/gl_state.h"
#include "trace/control.h"

namespace {

struct PendingRead {
    GLuint pbo = 0;
    GLsync fence = nullptr;
    int w = 0;
    int32_t frame = 0;
    bool busy = false;
};

GLuint s_ring_tex = 0, s_ring_fbo = 0;
int s_ring_w = 0;
PendingRead s_reads[2];
int s_next = 0;
uint64_t s_ring_reads = 0, s_ring_fed = 0;
std::vector<uint32_t> s_ring_argb;

bool ensure_target(int w) {
    if (s_ring_fbo && s_ring_w == w) return true;
    if (s_ring_fbo) g_gl.DeleteFramebuffers(1, &s_ring_fbo);
    if (s_ring_tex) g_gl.DeleteTextures(1, &s_ring_tex);
    s_ring_fbo = s_ring_tex = 0;
    s_ring_w = 0;
    s_ring_tex = make_tex(GL_RGBA8, w, kPresentThumbHeight, GL_RGBA, GL_UNSIGNED_BYTE);
    if (!s_ring_tex || !make_fbo(&s_ring_fbo, s_ring_tex, 0)) return false;
    s_ring_w = w;
    return true;
}

// Hands a finished read to the ring (rows come bottom up from GL).
void take(PendingRead& r) {
    g_gl.BindBuffer(GL_PIXEL_PACK_BUFFER, r.pbo);
    const auto* px = static_cast<const uint8_t*>(g_gl.MapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    if (px) {
        s_ring_argb.resize((size_t)r.w * kPresentThumbHeight);
        for (int y = 0; y < kPresentThumbHeight; ++y) {
            const uint8_t* src = px + (size_t)(kPresentThumbHeight - 1 - y) * r.w * 4;
            uint32_t* dst = &s_ring_argb[(size_t)y * r.w];
            for (int x = 0; x < r.w; ++x, src += 4)
                dst[x] = ((uint32_t)src[0] << 16) | ((uint32_t)src[1] << 8) | src[2];
        }
        g_gl.UnmapBuffer(GL_PIXEL_PACK_BUFFER);
        trace_present_ring_feed_argb(r.frame, s_ring_argb.data(), r.w, kPresentThumbHeight, r.w);
        ++s_ring_fed;
    }
    g_gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    r.busy = false;
}

bool fence_passed(PendingRead& r) {
    if (!r.fence) return true;
    if (!g_gl.ClientWaitSync) return true;
    const GLenum st = g_gl.ClientWaitSync(r.fence, 0, 0);
    if (st != GL_ALREADY_SIGNALED && st != GL_CONDITION_SATISFIED) return false;
    g_gl.DeleteSync(r.fence);
    r.fence = nullptr;
    return true;
}

}  // namespace

void gl_present_ring_capture(int win_w, int win_h, int32_t frame) {
    if (win_w <= 0 || win_h <= 0 || !g_gl.MapBuffer || !g_gl.GenBuffers) return;
    // Reads issued earlier go to the ring as soon as they are done.
    for (PendingRead& r : s_reads)
        if (r.busy && fence_passed(r)) take(r);
    if (!trace_present_ring_accepting()) return;
    PendingRead& r = s_reads[s_next];
    if (r.busy) return;  // both buffers still in flight: skip this present
    const int w = trace_present_ring_thumb_w(win_w, win_h);
    if (w <= 0 || !ensure_target(w)) return;
    if (!r.pbo) g_gl.GenBuffers(1, &r.pbo);
    g_gl.BindBuffer(GL_PIXEL_PACK_BUFFER, r.pbo);
    g_gl.BufferData(GL_PIXEL_PACK_BUFFER, (GLsizeiptr)w * kPresentThumbHeight * 4, nullptr, GL_STREAM_READ);
    const GLboolean scissor = g_gl.IsEnabled(GL_SCISSOR_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_ring_fbo);
    g_gl.BlitFramebuffer(0, 0, win_w, win_h, 0, 0, w, kPresentThumbHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_ring_fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(0, 0, w, kPresentThumbHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g_gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (scissor) g_gl.Enable(GL_SCISSOR_TEST);
    r.fence = g_gl.FenceSync ? g_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
    r.w = w;
    r.frame = frame;
    r.busy = true;
    s_next ^= 1;
    ++s_ring_reads;
}

void gl_present_ring_forget() {
    s_ring_tex = s_ring_fbo = 0;
    s_ring_w = 0;
    for (PendingRead& r : s_reads) r = PendingRead{};
    s_next = 0;
}

void gl_present_ring_counts(uint64_t* reads, uint64_t* fed) {
    if (reads) *reads = s_ring_reads;
    if (fed) *fed = s_ring_fed;
}
