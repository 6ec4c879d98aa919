// Render-thread synchronisation of the renderer (see rt_sync.h).
#include "renderer/thread/rt_sync.h"

#include <cstring>

#include "content/gpu_hd_textures.h"
#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "gpu/sw_raster.h"
#include "renderer/draw/batch.h"
#include "renderer/effects/blend_passes.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/vram/vram_track.h"
#include "trace/host_view.h"

uint16_t* s_rth_vram_pub = nullptr;
uint16_t* s_rth_vram_priv = nullptr;
uint8_t s_rth_on = 0;

namespace {
constexpr size_t k_vram_bytes = 1024 * 512 * sizeof(uint16_t);

// Closes the frame's cost measurement on the render thread.
void rec_frame_cost() {
    const uint32_t zero = 0;
    rth_record_words(RTH_FRAME_COST, 0, &zero, 1);
}
}  // namespace

void rth_bind_vram(uint16_t* copy) {
    s_vram = copy;
    sw_renderer_rebind_vram(copy);
    gpu_hd_textures_bind_vram(copy);
}

bool rth_eligible() {
    return s_raster_ok && s_ctx && !s_cpu_auth_dual && !s_depth24_skip_up &&
           !(s_hd_native_authority && s_rth_a0_open) && !gpu_display_is_depth24() && !s_interp_enabled &&
           !(s_pass_active & 1) && !host_view_netplay_active() && !psx_openxr_session_active() && gr_backend() == 1;
}

void gl_renderer_render_thread_sync(const char* reason) {
    if (s_rth_on != 1 || rt_on_render_thread() || rt_held()) return;
    rt_acquire(reason);
    // While detached the render thread's software side wrote the bound
    // (private) copy, uploads included: the public copy takes it over, or
    // what the guest wrote since the last hand-back would be lost there.
    if (s_rth_vram_priv && s_rth_vram_pub) std::memcpy(s_rth_vram_pub, s_rth_vram_priv, k_vram_bytes);
    rth_bind_vram(s_rth_vram_pub);
}

void gl_rth_acquire(const char* reason) { gl_renderer_render_thread_sync(reason); }

void gl_renderer_render_thread_frame_boundary() {
    if (s_rth_on != 1) return;
    const bool eligible = rth_eligible();
    if (rt_held() && eligible) {
        std::memcpy(s_rth_vram_priv, s_rth_vram_pub, k_vram_bytes);
        rth_bind_vram(s_rth_vram_priv);
        rth_mirror_from_gl();
        rt_release();
    } else if (!rt_held() && !eligible) {
        gl_renderer_render_thread_sync("ineligible");
    }
    if (!rt_held() && s_rthf_want.load()) rec_frame_cost();
    fg_note_guest_frame();
    rt_frame_end();
}
