// Fills the machine core's renderer port (trace/renderer_port.h) with the
// renderer's entries, before main, in every program that keeps this file: those
// that link renderer_port_filling (the whole machine does). An entry a test's
// double filled first is kept.
#include "gpu/neighbour_services.h"  // GlFgValue
#include "renderer/draw/geometry.h"
#include "renderer/draw/pgxp.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/passes/render_pass.h"
#include "renderer/passes/vr_hooks.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/wide.h"
#include "trace/port_fill.h"
#include "trace/renderer_port.h"

void renderer_port_install() {
    RendererPort& p = g_renderer_port;
    port_fill(p.gl_backend, gl_backend_get);
    port_fill(p.vk_backend, vk_backend_get);
    port_fill(p.texture_banks_supported, gl_renderer_texture_banks_supported);
    port_fill(p.select_texture_bank, gl_renderer_select_texture_bank);
    port_fill(p.select_texture_bank_live_clut, gl_renderer_select_texture_bank_live_clut);
    port_fill(p.frame_generation, gl_renderer_frame_generation);
    port_fill(p.pgxp_render_wanted, gl_renderer_pgxp_render_wanted);
    port_fill(p.projective_supported, gl_renderer_projective_supported);
    port_fill(p.note_wide_triangle_recovery, gl_renderer_note_wide_triangle_recovery);
    port_fill(p.fg_source, gl_renderer_fg_source);
    port_fill(p.draw_projected_triangle, gl_renderer_draw_projected_triangle);
    port_fill(p.render_pass_store_to, render_pass_store_to);
    port_fill(p.render_pass_mmio_read_allowed, render_pass_mmio_read_allowed);
    port_fill(p.render_thread_sync, gl_renderer_render_thread_sync);
    port_fill(p.set_hd_texture_mode, gl_renderer_set_hd_texture_mode);
    port_fill(p.clear_hd_texture_cache, gl_renderer_clear_hd_texture_cache);
    port_fill(p.hd_texture_cached, gl_renderer_hd_texture_cached);
}

// The anchor that renderer_port_filling tells the linker to keep.
extern "C" const bool g_renderer_port_installed = (renderer_port_install(), true);
