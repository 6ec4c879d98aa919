// The content port: what the machine core (the GPU's VRAM traffic and draws,
// the dispatch trace) calls in the content replacement (texture packs, text
// translation), which sits on a floor above it. The content library fills the
// table in as the program starts (content/port_install.cpp); until then, and in
// a program without it, every entry is empty: no texture pack is active or
// dumped, nothing is tracked, no text is translated.
#pragma once

#include <cstdint>

struct CPUState;

struct ContentPort {
    // Texture packs: active, dumping, and what they track of VRAM (the VRAM
    // itself, invalidated rectangles, copies, uploads, textured draws). May be
    // null (0; nothing tracked).
    int (*hd_textures_active)();
    int (*hd_textures_dump_enabled)();
    void (*hd_textures_set_vram)(uint16_t* vram);
    void (*hd_textures_invalidate)(int x, int y, int w, int h);
    void (*hd_textures_begin_copy)(int sx, int sy, int dx, int dy, int w, int h);
    void (*hd_textures_end_copy)();
    void (*hd_textures_begin_upload)(int x, int y, int w, int h);
    void (*hd_textures_track_upload)(int x, int y, int w, int h);
    void (*hd_textures_observe_draw)(int texture_page, int clut_x, int clut_y, const int bounds[4],
                                     uint32_t texture_window, int semi);
    // Text translation: a VRAM upload, and a dispatch of `target` while the
    // translation's bit of the dispatch armed word is set. May be null (the
    // dispatch trace then disarms the bit: nothing to ask again).
    void (*text_xlate_vram_upload)(int x, int y, int w, int h);
    void (*text_xlate_on_dispatch)(CPUState* ctx, uint32_t target);
};

extern ContentPort g_content_port;

inline int content_port_hd_textures_active() {
    return g_content_port.hd_textures_active ? g_content_port.hd_textures_active() : 0;
}
inline int content_port_hd_textures_dump_enabled() {
    return g_content_port.hd_textures_dump_enabled ? g_content_port.hd_textures_dump_enabled() : 0;
}
inline void content_port_hd_textures_set_vram(uint16_t* vram) {
    if (g_content_port.hd_textures_set_vram) g_content_port.hd_textures_set_vram(vram);
}
inline void content_port_hd_textures_invalidate(int x, int y, int w, int h) {
    if (g_content_port.hd_textures_invalidate) g_content_port.hd_textures_invalidate(x, y, w, h);
}
inline void content_port_hd_textures_begin_copy(int sx, int sy, int dx, int dy, int w, int h) {
    if (g_content_port.hd_textures_begin_copy) g_content_port.hd_textures_begin_copy(sx, sy, dx, dy, w, h);
}
inline void content_port_hd_textures_end_copy() {
    if (g_content_port.hd_textures_end_copy) g_content_port.hd_textures_end_copy();
}
inline void content_port_hd_textures_begin_upload(int x, int y, int w, int h) {
    if (g_content_port.hd_textures_begin_upload) g_content_port.hd_textures_begin_upload(x, y, w, h);
}
inline void content_port_hd_textures_track_upload(int x, int y, int w, int h) {
    if (g_content_port.hd_textures_track_upload) g_content_port.hd_textures_track_upload(x, y, w, h);
}
inline void content_port_hd_textures_observe_draw(int texture_page, int clut_x, int clut_y, const int bounds[4],
                                                  uint32_t texture_window, int semi) {
    if (g_content_port.hd_textures_observe_draw)
        g_content_port.hd_textures_observe_draw(texture_page, clut_x, clut_y, bounds, texture_window, semi);
}
inline void content_port_text_xlate_vram_upload(int x, int y, int w, int h) {
    if (g_content_port.text_xlate_vram_upload) g_content_port.text_xlate_vram_upload(x, y, w, h);
}
