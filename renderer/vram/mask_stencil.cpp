// Mask-bit stencil rebuilds (see vram_track.h). Opaque textured drawing
// writes texels that carry their mask bit with stencil 0, and at scales
// above 1 the draw paths do not keep the stencil per primitive; before a
// mask-tested draw the stencil is rebuilt from the colour alpha.
#include <algorithm>

#include "renderer/draw/batch.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

namespace {

// Sets stencil bit 0 of a surface from the alpha of its own colour. The colour is first blitted
// into the shared scratch texture, because sampling a surface while drawing to it is undefined,
// and one triangle then writes the stencil from that copy. rebuild_mask_stencils drives this: at
// output scales above 1 it redoes only the stale rectangle, at 1 the whole surface, and then marks
// the stencil valid.
constexpr int k_stencil_tile = 2048;

// Stencil bit 0 cleared inside the scissor, then set by the stencil program
// where the scratch's alpha (placed at `off` in the surface) is at least 0.5.
void stencil_pass(GLuint fbo, int surface_w, int surface_h, int off_x, int off_y) {
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_gl.Viewport(0, 0, surface_w, surface_h);
    g_gl.Disable(GL_BLEND);
    g_gl.Enable(GL_STENCIL_TEST);
    // Limits both the clear and the draw to bit 0. The clear also obeys the scissor, so the tiled
    // caller wipes one tile without losing its neighbours' finished bits.
    g_gl.StencilMask(1);
    g_gl.ClearStencil(0);
    g_gl.Clear(GL_STENCIL_BUFFER_BIT);
    g_gl.StencilFunc(GL_ALWAYS, 1, 1);
    g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    g_gl.UseProgram(s_stencil_prog);
    g_gl.BindVertexArray(s_empty_vao);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_scratch_tex);
    g_gl.Uniform1i(s_stencil_u.src, 0);
    g_gl.Uniform2i(s_stencil_u.off, off_x, off_y);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The offset is reset while the stencil program is still bound, since glUniform acts on the
// program in use.
void stencil_done() {
    g_gl.Uniform2i(s_stencil_u.off, 0, 0);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

void rebuild_target_stencil_tiled(unsigned fbo, int surface_w, int surface_h, int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, surface_w), y1 = std::min(y + h, surface_h);
    if (x1 <= x0 || y1 <= y0) return;
    // The scratch never needs more than one tile: a full 8192 x 4096 surface (scale 8) is done as
    // 4 x 2 tiles of 2048.
    const int tw = std::min(x1 - x0, k_stencil_tile), th = std::min(y1 - y0, k_stencil_tile);
    if (!stage_tex_grow(&s_scratch_tex, &s_scratch_fbo, &s_scratch_w, &s_scratch_h, tw, th, "copy/stencil scratch",
                        &s_scratch_refused_logged))
        return;
    for (int ty = y0; ty < y1; ty += k_stencil_tile) {
        for (int tx = x0; tx < x1; tx += k_stencil_tile) {
            const int cw = std::min(k_stencil_tile, x1 - tx), ch = std::min(k_stencil_tile, y1 - ty);
            g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_scratch_fbo);
            // A blit is clipped by the scissor of its target. The previous tile's scissor, say at
            // x = 2048, would cut off a copy that lands at 0.
            g_gl.Disable(GL_SCISSOR_TEST);
            g_gl.BlitFramebuffer(tx, ty, tx + cw, ty + ch, 0, 0, cw, ch, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            g_gl.Enable(GL_SCISSOR_TEST);
            g_gl.Scissor(tx, ty, cw, ch);
            stencil_pass(fbo, surface_w, surface_h, tx, ty);
        }
    }
    stencil_done();
}

void rebuild_target_stencil(unsigned fbo, int w, int h) {
    if (!stage_tex_grow(&s_scratch_tex, &s_scratch_fbo, &s_scratch_w, &s_scratch_h, w, h, "copy/stencil scratch",
                        &s_scratch_refused_logged))
        return;
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_scratch_fbo);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    stencil_pass(fbo, w, h, 0, 0);
    stencil_done();
}

void rebuild_mask_stencils() {
    if (s_stencil_valid || !s_raster_ok) return;
    hiw_flush_queue();
    const int k = s_out_scale, s = s_hr_scale;
    if (k > 1) {
        if (s_stencil_stale.valid) {
            const GlDirtyRect& r = s_stencil_stale;
            // The stale record is inclusive and in 1x pixels: columns 64 to 127 at s = 2 become x
            // = 128, width 128.
            rebuild_target_stencil_tiled(s_hr_fbo, 1024 * s, 512 * s, r.x1 * s, r.y1 * s, (r.x2 - r.x1 + 1) * s,
                                         (r.y2 - r.y1 + 1) * s);
            // Windows take half-open 1x ranges, hence the + 1 on the inclusive ends.
            hiw_rebuild_stencil(r.x1, r.y1, r.x2 + 1, r.y2 + 1);
        }
    } else {
        rebuild_target_stencil(s_hr_fbo, 1024 * s, 512 * s);
    }
    wide_rebuild_slot_stencils(k);
    s_stencil_stale = GlDirtyRect{};
    s_stencil_valid = true;
}
