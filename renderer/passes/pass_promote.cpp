// Frame blending's side of the render passes' generation slots:
// the match of the slots against a new guest flip, the promotion of the
// marked slot to shown at the next source interval with the read-back of its
// images for an armed dump, the dump count and the reset that empties the
// slots. These run where frame blending runs (the thread that owns the GL
// context: the emulation thread, or the render thread while it executes), so
// none of them performs the render-thread synchronisation.
#include <cstdio>
#include <cstdlib>

#include "renderer/gl/gl_state.h"
#include "renderer/passes/blend_neighbours.h"
#include "renderer/passes/pass_plan.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"

int s_pgen_promote = -1;
uint64_t s_pgen_promote_order = 0;
uint64_t s_pdump_generation = 0;

namespace {

// RGB rows of the images of the last dumped generation; kept until the
// caller has written them (render_pass_dump_done).
uint8_t* s_pdump_rgb = nullptr;

void empty_slot(PassGeneration& g) {
    g.open = g.sealed = 0;
    g.count = 0;
}

// A slot that holds a generation not yet shown.
bool pending(int slot) {
    const PassGeneration& g = s_pgen[slot];
    return g.open && !g.sealed && slot != s_pgen_cur;
}

// Reads the first n images of a slot as 8-bit RGB rows (top row first, as
// the captures are stored) into one buffer; null when it cannot.
uint8_t* read_images(int slot, uint32_t n, int w, int h) {
    if (!s_ctx || n == 0 || w < 1 || h < 1) return nullptr;
    const size_t one = (size_t)w * (size_t)h * 3u;
    uint8_t* rgb = static_cast<uint8_t*>(std::malloc(one * n));
    if (!rgb) return nullptr;
    GLuint fbo = 0;
    g_gl.GenFramebuffers(1, &fbo);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    bool ok = fbo != 0;
    for (uint32_t i = 0; ok && i < n; ++i) {
        g_gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_pgen_tex[slot][i], 0);
        if (g_gl.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ok = false;
            break;
        }
        g_gl.ReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb + one * i);
    }
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (fbo) g_gl.DeleteFramebuffers(1, &fbo);
    if (!ok) {
        std::free(rgb);
        return nullptr;
    }
    return rgb;
}

}  // namespace

void render_pass_inbetween_reset() {
    for (PassGeneration& g : s_pgen) empty_slot(g);
    s_pgen_promote = -1;
    s_pgen_promote_order = 0;
}

void render_pass_inbetween_match_flip() {
    s_pgen_promote = -1;
    const uint64_t now = psx_cycle_count;
    const uint64_t vblank = g_psx_vblank_cycles ? g_psx_vblank_cycles : 1;
    const int cur = s_pgen_cur >= 0 && s_pgen_cur < 3 ? s_pgen_cur : -1;
    bool held = cur >= 0 && s_pgen[cur].open;
    uint32_t matching = 0;
    uint64_t orders[3];
    for (int i = 0; i < 3; ++i) {
        PassGeneration& g = s_pgen[i];
        orders[i] = g.order;
        if (!pending(i)) continue;
        held = true;
        // Older than four times its frame count in VBlank intervals: dropped.
        const uint64_t age = now > g.guest_cycle ? now - g.guest_cycle : 0;
        const uint64_t period = g.period ? g.period : 1;
        if (age > 4u * period * vblank) {
            empty_slot(g);
            continue;
        }
        if (render_pass_gen_flip_matches((int)g.flip_shown, (uint32_t)g.cap_x, (uint32_t)g.cap_y, (uint32_t)g.tex_w,
                                         (uint32_t)g.tex_h, g.wide ? 1u : 0u, (uint32_t)s_interp_origin_x,
                                         (uint32_t)s_interp_origin_y, (uint32_t)s_interp_w, (uint32_t)s_interp_h,
                                         s_interp_source_path == 1 ? 1u : 0u))
            matching |= 1u << i;
    }
    const int pick = render_pass_generation_oldest(matching, orders, 3);
    if (pick >= 0) {
        s_pgen_promote = pick;
        s_pgen_promote_order = s_pgen[pick].order;
        return;
    }
    // No generation belongs to this flip: the shown one is over as well.
    if (cur >= 0) empty_slot(s_pgen[cur]);
    if (held) ++s_pgen_unmatched;
}

int render_pass_inbetween_promote(uint64_t start, double length, char* dir, int dir_size,
                                  unsigned long long* generation, RenderPassDumpImage* images, int max, int* count) {
    if (count) *count = 0;
    const int slot = s_pgen_promote;
    s_pgen_promote = -1;
    if (slot < 0 || slot > 2) return 0;
    PassGeneration& g = s_pgen[slot];
    // The mark belongs to the generation it was given to; a slot emptied or
    // opened again since is not promoted.
    if (!g.open || g.sealed || g.order != s_pgen_promote_order || g.count == 0) return 0;
    if (s_pgen_cur >= 0 && s_pgen_cur < 3 && s_pgen_cur != slot) empty_slot(s_pgen[s_pgen_cur]);
    s_pgen_cur = slot;
    g.sealed = 1;
    g.window_start = (double)start;
    g.window_length = length * (double)(g.period ? g.period : 1);
    // The GL side captures every image when it is made (the base image at the
    // begin, a pass image at the end), so an open slot has them all.
    ++s_pgen_promotions;
    if (s_pdump_left <= 0 || !s_pdump_dir[0] || !dir || dir_size <= 0 || !images || max <= 0 || !count) return 1;
    const uint32_t n = g.count < (uint32_t)max ? g.count : (uint32_t)max;
    std::free(s_pdump_rgb);
    s_pdump_rgb = read_images(slot, n, g.tex_w, g.tex_h);
    if (!s_pdump_rgb) return 1;
    std::snprintf(dir, (size_t)dir_size, "%s", s_pdump_dir);
    if (generation) *generation = s_pdump_generation;
    const size_t one = (size_t)g.tex_w * (size_t)g.tex_h * 3u;
    for (uint32_t i = 0; i < n; ++i) images[i] = RenderPassDumpImage{s_pdump_rgb + one * i, g.tex_w, g.tex_h, g.phases[i]};
    *count = (int)n;
    return 1;
}

void render_pass_dump_done() {
    std::free(s_pdump_rgb);
    s_pdump_rgb = nullptr;
    ++s_pdump_generation;
    if (s_pdump_left > 0) --s_pdump_left;
    if (s_pdump_left == 0) s_pdump_dir[0] = 0;
}
