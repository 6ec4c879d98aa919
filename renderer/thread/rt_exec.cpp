// The render thread's executor (see rt_exec.h).
#include "renderer/thread/rt_exec.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "gpu/sw_raster.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/pgxp.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/fg_capture.h"
#include "renderer/thread/rt_record.h"
#include "renderer/vram/dynres_apply.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

// Executes render records on the GL backend and measures what each frame costs. gl_rth_exec opens
// a timed frame at the first record that arrives while timing or frame generation is on, and a
// frame cost record closes it. CPU time is elapsed time less idle, swap and paused time; GPU time
// comes from timer queries in a ring of slots, read once their results are ready. Presents go
// through frame generation first when it is on, and otherwise may be skipped when the thread has
// fallen behind.
std::atomic<int> s_rthf_want{0};
// -1 until the first frame opens, then 0 for CPU timing only or 1 when GPU queries are used.
int s_rthf_qok = -1;
// A tainted frame is counted as dropped when it closes and adds nothing to the totals.
uint8_t s_rthf_open = 0, s_rthf_taint = 0, s_rthf_paused = 0;
// Running total of swap time; a frame subtracts only its growth since the frame opened.
uint64_t s_rthf_swap_ns = 0;
uint64_t s_rthf_pause_t0 = 0, s_rthf_pause_swap = 0;
// The cost total adds the larger of CPU and GPU time per frame, or the CPU time where there was no
// query. Frames with a GPU result are therefore counted separately.
std::atomic<uint64_t> s_rthf_frames{0}, s_rthf_cost_ns{0}, s_rthf_cpu_ns{0}, s_rthf_gpu_ns{0}, s_rthf_gpu_frames{0},
    s_rthf_dropped{0};
// Moving averages in seconds, while the totals above are in nanoseconds.
double s_fg_real_ema = 0.0, s_fg_real_gpu_ema = 0.0;

namespace {

constexpr int k_slots = 8, k_segments = 4;
GLuint s_rthf_q[k_slots * k_segments] = {};
int s_rthf_nseg[k_slots] = {};
uint64_t s_rthf_slot_cpu[k_slots] = {};
// Head and tail count up without wrapping to the slot count; their difference is the number of
// frames awaiting results, and the remainder by 8 gives the slot.
uint32_t s_rthf_head = 0, s_rthf_tail = 0;
int s_rthf_has_q = 0;
uint64_t s_rthf_t0 = 0, s_rthf_idle0 = 0, s_rthf_swap0 = 0, s_rthf_excl = 0;
bool s_skipped_last = false;

// Gives 0 when the counter frequency is 0, avoiding the division.
uint64_t now_ns() {
    const double f = (double)sdl3::SDL_GetPerformanceFrequency();
    return f > 0 ? (uint64_t)((double)sdl3::SDL_GetPerformanceCounter() * 1e9 / f) : 0;
}

// An average of 0 means none yet, so the first value is taken whole. After that a new value weighs
// a tenth: average 10 and value 20 give 11.
void ema(double* avg, double value) { *avg = *avg > 0.0 ? 0.9 * *avg + 0.1 * value : value; }

// Slot 9, segment 2 is query (9 % 8) * 4 + 2 = 6.
GLuint query(uint32_t slot, int segment) { return s_rthf_q[(slot % k_slots) * k_segments + segment]; }

void decide_gpu_timing() {
    // Decided once, so later changes to the environment have no effect until the test reset.
    if (s_rthf_qok != -1) return;
    if (!g_gl.GenQueries || !g_gl.BeginQuery || !g_gl.EndQuery || !g_gl.GetQueryObjectui64v) {
        s_rthf_qok = 0;
        return;
    }
    const char* e = std::getenv("PSX_DYNRES_GPU_TIMER");
    // Timing is on unless the variable starts with the character 0; unset or empty leaves it on.
    const bool on = !e || e[0] != '0';
    s_rthf_qok = on ? 1 : 0;
    if (on) g_gl.GenQueries(k_slots * k_segments, s_rthf_q);
}

void open_frame() {
    decide_gpu_timing();
    s_rthf_open = 1;
    s_rthf_taint = 0;
    s_rthf_paused = 0;
    s_rthf_excl = 0;
    s_rthf_t0 = now_ns();
    s_rthf_idle0 = rt_render_idle_ns();
    s_rthf_swap0 = s_rthf_swap_ns;
    // When all eight slots still await results, the frame runs without a query and counts by CPU
    // time alone, rather than overwriting a pending slot.
    s_rthf_has_q = s_rthf_qok == 1 && s_rthf_head - s_rthf_tail < (uint32_t)k_slots;
    if (s_rthf_has_q) {
        s_rthf_nseg[s_rthf_head % k_slots] = 1;
        g_gl.BeginQuery(GL_TIME_ELAPSED, query(s_rthf_head, 0));
    }
}

// The next segment of the open frame's query slot; a fifth taints it.
void next_segment() {
    // GL allows one active elapsed-time query per target, so each resume after a pause needs a new
    // one. Three pauses fill the four segments. On a further resume the last query is reused,
    // which loses its earlier time, yet one is still begun so that the later EndQuery has a
    // partner.
    int& n = s_rthf_nseg[s_rthf_head % k_slots];
    if (n >= k_segments) {
        s_rthf_taint = 1;
        g_gl.BeginQuery(GL_TIME_ELAPSED, query(s_rthf_head, k_segments - 1));
    } else {
        g_gl.BeginQuery(GL_TIME_ELAPSED, query(s_rthf_head, n++));
    }
}

// Collects finished frames oldest first and stops at the first one not ready, so it never waits
// for the GPU.
void harvest() {
    if (s_rthf_qok <= 0) return;
    while (s_rthf_tail != s_rthf_head) {
        const uint32_t slot = s_rthf_tail % k_slots;
        const int n = s_rthf_nseg[slot];
        GLint ready = 0;
        // Testing the last segment is enough, since the queries of a frame finish in the order
        // they were issued.
        g_gl.GetQueryObjectiv(query(s_rthf_tail, n - 1), GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) return;
        uint64_t g = 0;
        for (int i = 0; i < n; ++i) {
            GLuint64 v = 0;
            g_gl.GetQueryObjectui64v(query(s_rthf_tail, i), GL_QUERY_RESULT, &v);
            g += v;
        }
        const uint64_t c = s_rthf_slot_cpu[slot];
        s_rthf_cpu_ns += c;
        s_rthf_gpu_ns += g;
        ++s_rthf_gpu_frames;
        // CPU and GPU work overlap, so the slower side sets the cost: 6 ms CPU and 9 ms GPU count
        // as 9 ms.
        s_rthf_cost_ns += c > g ? c : g;
        ++s_rthf_frames;
        ema(&s_fg_real_ema, (double)c * 1e-9);
        ema(&s_fg_real_gpu_ema, (double)g * 1e-9);
        ++s_rthf_tail;
    }
}

void close_frame() {
    if (!s_rthf_open) return;
    const uint64_t now = now_ns();
    // Resuming first books the pause as excluded time and starts a segment, so that the EndQuery
    // below has an active query.
    if (s_rthf_paused) rthf_resume(now);
    s_rthf_open = 0;
    if (s_rthf_taint) {
        if (s_rthf_has_q) {
            g_gl.EndQuery(GL_TIME_ELAPSED);
            ++s_rthf_head;
            s_rthf_tail = s_rthf_head;
        }
        ++s_rthf_dropped;
        return;
    }
    // For example, 20 ms elapsed with 5 ms idle, 3 ms swap and 2 ms paused leaves 10 ms. The sum
    // is signed because the separately measured parts can exceed the elapsed time; a negative
    // result becomes 0.
    const int64_t spent = (int64_t)(now - s_rthf_t0) -
                          (int64_t)((rt_render_idle_ns() + s_rthf_swap_ns) - (s_rthf_idle0 + s_rthf_swap0) + s_rthf_excl);
    const uint64_t c = spent > 0 ? (uint64_t)spent : 0;
    if (s_rthf_has_q) {
        g_gl.EndQuery(GL_TIME_ELAPSED);
        // The CPU time waits in the slot until the GPU result arrives, so harvest can compare both
        // for the same frame.
        s_rthf_slot_cpu[s_rthf_head % k_slots] = c;
        ++s_rthf_head;
    } else {
        s_rthf_cpu_ns += c;
        s_rthf_cost_ns += c;
        ++s_rthf_frames;
        ema(&s_fg_real_ema, (double)c * 1e-9);
    }
    harvest();
}

void present(uint16_t op, const void* payload, uint32_t bytes, uint64_t t0) {
    // Stale means at least two frames are waiting and the previous present was not skipped. Under
    // constant backlog every second present is still shown, so the picture never freezes
    // completely.
    const bool stale = rt_frames_ahead() >= 2 && !s_skipped_last;
    if (s_fg_on.load()) {
        const int r = fg_capture_present(op, payload, bytes, stale ? 1 : 0, t0);
        // Both nonzero answers, dropped and already presented, leave nothing to do here; only 0
        // goes on to the plain path with its own stale check.
        if (r != 0) {
            s_skipped_last = false;
            return;
        }
    }
    if (stale) {
        ++s_rth_presents_stale;
        s_skipped_last = true;
        return;
    }
    s_skipped_last = false;
    rth_present_payload(op, payload);
}

int32_t word(const uint32_t* w, int i) { return (int32_t)w[i]; }
uint16_t half(const uint32_t* w, int i) { return (uint16_t)(w[i] & 0xFFFF); }
// Floats travel as their raw bits in a word, so they are reinterpreted, not converted.
float real(const uint32_t* w, int i) { return std::bit_cast<float>(w[i]); }

}  // namespace

// Stops the frame's clock and its GPU query for work that shouldn't count. Without an open frame,
// or when already paused, it does nothing, so calls don't nest and the first resume ends the
// pause.
void rthf_pause(uint64_t now) {
    if (!s_rthf_open || s_rthf_paused) return;
    s_rthf_paused = 1;
    s_rthf_pause_t0 = now;
    s_rthf_pause_swap = s_rthf_swap_ns;
    if (s_rthf_has_q) g_gl.EndQuery(GL_TIME_ELAPSED);
}

void rthf_resume(uint64_t now) {
    if (!s_rthf_paused) return;
    s_rthf_paused = 0;
    s_rthf_excl += now - s_rthf_pause_t0;
    // Swap time added during the pause is taken back, as the pause as a whole is already excluded.
    // A 4 ms pause holding a 3 ms swap must remove 4 ms, not 7.
    s_rthf_swap_ns = s_rthf_pause_swap;
    if (s_rthf_has_q) next_segment();
}

void rthf_reset_for_test() {
    // Queries can be deleted only while a GL context exists.
    if (s_rthf_qok == 1 && s_ctx) g_gl.DeleteQueries(k_slots * k_segments, s_rthf_q);
    // Makes the next frame decide again and create new queries. The accumulated totals and
    // averages are left as they are.
    s_rthf_qok = -1;
    s_rthf_open = s_rthf_taint = s_rthf_paused = 0;
    s_rthf_head = s_rthf_tail = 0;
    s_skipped_last = false;
}

void gl_rth_exec(void*, const RtRecordHeader* h, const void* payload) {
    const uint16_t op = h->op;
    // What the record does is stamped with the frame and cycle it was
    // recorded at, not with the emulation thread's moving counters.
    const RecordedStamp stamp = rth_record_stamp(payload, h->payload_bytes);
    const RecordedStampScope stamped(&stamp);
    // The tag packs three values: 11 (binary 1011) gives primitive 1, tagged 1 and backdrop 2.
    s_rthx_prim = h->tag & 1;
    s_rthx_tagged = (h->tag >> 1) & 1;
    s_rthx_backdrop = (h->tag >> 2) & 3;
    // Handled before the opening test below, so a frame cost record never opens a frame itself;
    // the next record does.
    if (op == RTH_FRAME_COST) {
        close_frame();
        s_rthx_prim = 0;
        return;
    }
    if (!s_rthf_open && (s_rthf_want.load() || s_fg_on.load())) open_frame();
    // Capture must come before the switch: it may move to a new frame record, and it reads the
    // drawing area as it stood before this record.
    if (s_fg_on.load()) fg_capture_record(h, payload);
    const uint32_t* w = static_cast<const uint32_t*>(payload);
    const GrBackend& b = GL_BACKEND;
    switch (op) {
        case RTH_SEMI: b.set_semi_transparency(word(w, 0), word(w, 1)); break;  // masks the mode itself
        case RTH_MASK: b.set_mask_bits(word(w, 0), word(w, 1)); break;
        case RTH_TEXWIN: b.set_texture_window(w[0]); break;
        case RTH_MODULATION: b.set_color_modulation(word(w, 0), word(w, 1), word(w, 2), word(w, 3)); break;
        case RTH_PRECISE:
            b.set_precise_triangle(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5), word(w, 6));
            break;
        case RTH_PERSPECTIVE: b.set_perspective_triangle(word(w, 0), real(w, 1), real(w, 2), real(w, 3)); break;
        case RTH_FILL: b.fill_rect(word(w, 0), word(w, 1), word(w, 2), word(w, 3), half(w, 4)); break;
        case RTH_COPY: b.copy_rect(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5)); break;
        case RTH_FLAT_TRI:
            b.draw_flat_triangle(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5), half(w, 6));
            break;
        case RTH_GOURAUD_TRI:
            b.draw_gouraud_triangle(word(w, 0), word(w, 1), half(w, 2), word(w, 3), word(w, 4), half(w, 5), word(w, 6),
                                    word(w, 7), half(w, 8));
            break;
        case RTH_TEX_TRI:
            b.draw_textured_triangle(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5), word(w, 6),
                                     word(w, 7), word(w, 8), word(w, 9), word(w, 10), word(w, 11), half(w, 12),
                                     half(w, 13), half(w, 14));
            break;
        case RTH_SHADED_TEX_TRI:
            b.draw_shaded_textured_triangle(word(w, 0), word(w, 1), word(w, 2), word(w, 3), w[4], word(w, 5),
                                            word(w, 6), word(w, 7), word(w, 8), w[9], word(w, 10), word(w, 11),
                                            word(w, 12), word(w, 13), w[14], half(w, 15), half(w, 16), half(w, 17),
                                            word(w, 18));
            break;
        case RTH_FLAT_RECT: b.draw_flat_rect(word(w, 0), word(w, 1), word(w, 2), word(w, 3), half(w, 4)); break;
        case RTH_TEX_RECT:
            b.draw_textured_rect(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5), half(w, 6),
                                 half(w, 7), half(w, 8));
            break;
        case RTH_TEX_RECT_SCALED:
            b.draw_textured_rect_scaled(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5),
                                        word(w, 6), word(w, 7), half(w, 8), half(w, 9), half(w, 10));
            break;
        case RTH_LINE: b.draw_line(word(w, 0), word(w, 1), word(w, 2), word(w, 3), half(w, 4)); break;
        case RTH_SHADED_LINE:
            b.draw_shaded_line(word(w, 0), word(w, 1), half(w, 2), word(w, 3), word(w, 4), half(w, 5));
            break;
        case RTH_VRAM_WRITE: b.vram_write(word(w, 0), word(w, 1), half(w, 2)); break;
        case RTH_TRANSFER_IN:
            b.vram_transfer_in(word(w, 0), word(w, 1), word(w, 2), word(w, 3),
                               reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(payload) + 16));
            break;
        case RTH_DRAW_AREA: b.set_draw_area(word(w, 0), word(w, 1), word(w, 2), word(w, 3)); break;
        case RTH_DRAW_OFFSET: b.set_draw_offset(word(w, 0), word(w, 1)); break;
        case RTH_WIDE_CONFIGURE: b.wide_configure(word(w, 0), word(w, 1)); break;
        case RTH_WIDE_VIEW: b.wide_set_view(word(w, 0), word(w, 1), word(w, 2), word(w, 3)); break;
        case RTH_WIDE_TARGET: b.wide_set_target(word(w, 0)); break;
        case RTH_WIDE_DISABLE: b.wide_disable_target(); break;
        case RTH_WIDE_CLEAR: b.wide_clear(word(w, 0), word(w, 1), word(w, 2), half(w, 3)); break;
        case RTH_WIDE_MARGINS: b.wide_clear_margins(word(w, 0), word(w, 1), word(w, 2), half(w, 3), word(w, 4)); break;
        case RTH_PROJECTED: {
            // Three vertices of eight doubles fill 192 bytes, so the remaining arguments start at
            // word 48. Copying them out avoids relying on 8-byte alignment of the payload.
            double v[3][8];
            std::memcpy(v, payload, sizeof v);
            gl_renderer_draw_projected_triangle(v, half(w, 48), half(w, 49), half(w, 50), word(w, 51), word(w, 52),
                                                word(w, 53));
            break;
        }
        case RTH_WIDE_RECOVERY: gl_renderer_note_wide_triangle_recovery(w[0] != 0); break;
        case RTH_INTERP_SUSPEND: gl_renderer_set_interpolation_suspended(word(w, 0)); break;
        case RTH_PRESENT_VRAM:
        case RTH_PRESENT_WIDE: present(op, payload, h->payload_bytes, rt_now_ns()); break;
        case RTH_MODE:
            s_rths_flat_bd = word(w, 0);
            s_rths_vp_w = word(w, 1);
            s_rths_bg_full = word(w, 2);
            break;
        case RTH_PEEK: {
            // Words 4 and 5 carry the destination's address, so that buffer must stay alive until
            // this record has run.
            uint64_t p = 0;
            std::memcpy(&p, w + 4, sizeof p);
            gl_renderer_fbo_peek(word(w, 0), word(w, 1), word(w, 2), word(w, 3), reinterpret_cast<uint16_t*>(p));
            break;
        }
        case RTH_DEPTH: b.set_depth_triangle(word(w, 0), real(w, 1), real(w, 2), real(w, 3)); break;
        case RTH_HD_NOTE: hd_note_exec(word(w, 0), word(w, 1), word(w, 2), word(w, 3), word(w, 4), word(w, 5), word(w, 6)); break;
        case RTH_DITHER: b.set_dither(word(w, 0)); break;
        case RTH_DYN_STEP: dyn_exec_step(payload); break;
        default: break;  // 35, 38 and unknown ops: nothing runs here
    }
    // Cleared after each record, so the primitive mark doesn't outlast it; the tagged and backdrop
    // values stay until the next record sets them.
    s_rthx_prim = 0;
}
