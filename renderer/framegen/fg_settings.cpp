// Switching frame generation and its method, and the rates the host hands
// it every vblank.
#include <cmath>
#include <cstdlib>

#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"

namespace {
// Only the first character is tested, so "1" and "10" both give 1, while an unset, empty or "0"
// variable gives 0.
int force_from_env() {
    const char* e = std::getenv("PSX_FRAME_GEN_FORCE");
    return e && e[0] == '1' ? 1 : 0;
}
}  // namespace

void gl_renderer_set_frame_generation(int on) {
    // The sync comes before any state is touched, because the capture state and GL names changed
    // below belong to the render thread.
    gl_renderer_render_thread_sync("frame_generation");
    s_fg_on = on != 0 ? 1 : 0;
    s_fg_force = force_from_env();
    if (!on && s_ctx) {
        fg_surfaces_free();
        rp_free();
    }
    fg_capture_reset();
}

void gl_renderer_set_frame_generation_method(int method) {
    gl_renderer_render_thread_sync("frame_generation_method");
    const int flag = method == 1 ? 1 : 0;
    // Choosing the method already in use stops here, so the captured frames and GL resources
    // survive.
    if (flag == s_fg_reproject.load()) return;
    s_fg_reproject = flag;
    if (!flag) rp_free();
    fg_capture_reset();
}

int gl_renderer_frame_generation_method() { return s_fg_reproject.load() ? 1 : 0; }

void gl_renderer_frame_gen_configure(double refresh_hz, double guest_hz) {
    s_fg_refresh_hz.exchange(refresh_hz);
    // A guest rate of 1 or less, or NaN, keeps the last accepted rate.
    if (guest_hz > 1) s_fg_guest_hz.exchange(guest_hz);
}

void fg_note_guest_frame() {
    const double g = s_fg_guest_hz.load();
    if (!s_fg_on.load() || !(g > 1) || !std::isfinite(g)) return;
    // At a guest rate of 60 this passes about 0.0167 and 0.0333 seconds. A zero result leaves an
    // earlier late mark standing.
    if (fg_pace_note(&s_fg_pace, (double)rt_now_ns() * 1e-9, 1.0 / g, 2.0 / g)) s_fg_late.exchange(1);
}
