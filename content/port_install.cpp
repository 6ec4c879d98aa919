// Fills the machine core's content port (trace/content_port.h) with the texture
// packs' VRAM tracking and the text translation's hooks, before main, in every
// program that keeps this file: those that link content_port_filling (the whole
// machine does). An entry a test's double filled first is kept.
#include <cstdint>

#include "content/gpu_hd_textures.h"
#include "content/text_xlate.h"
#include "trace/content_port.h"


namespace {
template <typename Fn>
void fill(Fn*& entry, Fn* fn) {
    if (!entry) entry = fn;
}
}  // namespace

void content_port_install() {
    ContentPort& p = g_content_port;
    fill(p.hd_textures_active, gpu_hd_textures_active);
    fill(p.hd_textures_dump_enabled, gpu_hd_textures_dump_enabled);
    fill(p.hd_textures_set_vram, gpu_hd_textures_set_vram);
    fill(p.hd_textures_invalidate, gpu_hd_textures_invalidate);
    fill(p.hd_textures_begin_copy, gpu_hd_textures_begin_copy);
    fill(p.hd_textures_end_copy, gpu_hd_textures_end_copy);
    fill(p.hd_textures_begin_upload, gpu_hd_textures_begin_upload);
    fill(p.hd_textures_track_upload, gpu_hd_textures_track_upload);
    fill(p.hd_textures_observe_draw, gpu_hd_textures_observe_draw);
    fill(p.text_xlate_vram_upload, text_xlate_vram_upload);
    fill(p.text_xlate_on_dispatch, text_xlate_on_dispatch);
}

// The anchor that content_port_filling tells the linker to keep.
extern "C" const bool g_content_port_installed = (content_port_install(), true);
