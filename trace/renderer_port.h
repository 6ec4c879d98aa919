// The renderer port: what the machine core (the GPU's drawing front, the
// memory map while a render pass runs) and the content replacement (the
// texture-pack session) call in the renderer, which sits above both. The
// renderer fills the table in as the program starts
// (renderer/port/port_install.cpp); until then, and in a program without it, every
// entry is empty and each call gives the answer of a renderer that offers
// nothing: no backend table, no texture banks, no frame generation, no
// projected triangles, and while a render pass runs no sandbox to take a store.
#pragma once

#include <cstdint>

struct GrBackend;
struct GlFgValue;
struct PsxRenderPassStoreTarget;

struct RendererPort {
    // The OpenGL and the Vulkan backend tables. May be null (null: the GPU keeps its own).
    const GrBackend* (*gl_backend)();
    const GrBackend* (*vk_backend)();
    // Texture banks: supported, and selecting `bank` (with the live CLUT). May be null (false).
    bool (*texture_banks_supported)();
    bool (*select_texture_bank)(int bank);
    bool (*select_texture_bank_live_clut)(int bank);
    // Frame generation, precise-geometry rendering and projected triangles
    // wanted or supported. May be null (false).
    bool (*frame_generation)();
    bool (*pgxp_render_wanted)();
    bool (*projective_supported)();
    // Notes a wide triangle recovered by the drawing front. May be null.
    void (*note_wide_triangle_recovery)(bool flag);
    // The source of the next triangle's corners for frame generation. May be null.
    void (*fg_source)(const uint32_t ids[3], const GlFgValue values[3], const uint32_t words5[3],
                      const int32_t xs[3], const int32_t ys[3]);
    // Draws one projected triangle. May be null (nothing is drawn).
    void (*draw_projected_triangle)(const double corners[3][8], int page, int clut_x, int clut_y, int raw,
                                    int semi_mode, int texture_correction);
    // While a render pass runs (the renderer sets the memory map's flag): a
    // store into the pass's sandbox (the class of a dropped write, or negative
    // when taken), and whether an MMIO read is allowed. May be null: with no
    // sandbox every store is dropped as class 5 and every MMIO read refused.
    int (*render_pass_store_to)(const PsxRenderPassStoreTarget* target, uint32_t address, uint32_t value,
                                uint32_t size);
    int (*render_pass_mmio_read_allowed)(uint32_t address, uint32_t size);
    // The texture-pack session's hold on the renderer: waits, when a render
    // thread runs and the caller is not it, until the render thread has executed
    // everything queued (`tag` names the caller); replacement-texture handling on
    // (non-zero) or off; drops every replacement image uploaded; 1 with the size
    // filled when the image of this content key and session generation is held.
    // May be null: no render thread to wait for, no mode to set, no image held (0).
    void (*render_thread_sync)(const char* tag);
    void (*set_hd_texture_mode)(int mode);
    void (*clear_hd_texture_cache)();
    int (*hd_texture_cached)(uint64_t key, uint64_t generation, uint32_t* width, uint32_t* height);
};

extern RendererPort g_renderer_port;

inline const GrBackend* renderer_port_gl_backend() {
    return g_renderer_port.gl_backend ? g_renderer_port.gl_backend() : nullptr;
}
inline const GrBackend* renderer_port_vk_backend() {
    return g_renderer_port.vk_backend ? g_renderer_port.vk_backend() : nullptr;
}
inline bool renderer_port_texture_banks_supported() {
    return g_renderer_port.texture_banks_supported && g_renderer_port.texture_banks_supported();
}
inline bool renderer_port_select_texture_bank(int bank) {
    return g_renderer_port.select_texture_bank && g_renderer_port.select_texture_bank(bank);
}
inline bool renderer_port_select_texture_bank_live_clut(int bank) {
    return g_renderer_port.select_texture_bank_live_clut && g_renderer_port.select_texture_bank_live_clut(bank);
}
inline bool renderer_port_frame_generation() {
    return g_renderer_port.frame_generation && g_renderer_port.frame_generation();
}
inline bool renderer_port_pgxp_render_wanted() {
    return g_renderer_port.pgxp_render_wanted && g_renderer_port.pgxp_render_wanted();
}
inline bool renderer_port_projective_supported() {
    return g_renderer_port.projective_supported && g_renderer_port.projective_supported();
}
inline void renderer_port_note_wide_triangle_recovery(bool flag) {
    if (g_renderer_port.note_wide_triangle_recovery) g_renderer_port.note_wide_triangle_recovery(flag);
}
inline void renderer_port_fg_source(const uint32_t ids[3], const GlFgValue values[3], const uint32_t words5[3],
                                    const int32_t xs[3], const int32_t ys[3]) {
    if (g_renderer_port.fg_source) g_renderer_port.fg_source(ids, values, words5, xs, ys);
}
inline void renderer_port_draw_projected_triangle(const double corners[3][8], int page, int clut_x, int clut_y,
                                                  int raw, int semi_mode, int texture_correction) {
    if (g_renderer_port.draw_projected_triangle)
        g_renderer_port.draw_projected_triangle(corners, page, clut_x, clut_y, raw, semi_mode, texture_correction);
}
inline int renderer_port_render_pass_store_to(const PsxRenderPassStoreTarget* target, uint32_t address,
                                              uint32_t value, uint32_t size) {
    return g_renderer_port.render_pass_store_to ? g_renderer_port.render_pass_store_to(target, address, value, size)
                                                : 5;
}
inline int renderer_port_render_pass_mmio_read_allowed(uint32_t address, uint32_t size) {
    return g_renderer_port.render_pass_mmio_read_allowed ? g_renderer_port.render_pass_mmio_read_allowed(address, size)
                                                         : 0;
}
inline void renderer_port_render_thread_sync(const char* tag) {
    if (g_renderer_port.render_thread_sync) g_renderer_port.render_thread_sync(tag);
}
inline void renderer_port_set_hd_texture_mode(int mode) {
    if (g_renderer_port.set_hd_texture_mode) g_renderer_port.set_hd_texture_mode(mode);
}
inline void renderer_port_clear_hd_texture_cache() {
    if (g_renderer_port.clear_hd_texture_cache) g_renderer_port.clear_hd_texture_cache();
}
inline int renderer_port_hd_texture_cached(uint64_t key, uint64_t generation, uint32_t* width, uint32_t* height) {
    return g_renderer_port.hd_texture_cached ? g_renderer_port.hd_texture_cached(key, generation, width, height) : 0;
}
