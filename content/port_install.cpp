// Fills the machine core's content port (trace/content_port.h) with the texture
// packs' VRAM tracking and the text translation's hooks, before main, in every
// program that keeps this file: those that link content_port_filling (the whole
// machine does). An entry a test's double filled first is kept.
#include <cstdint>

#include "content/gpu_hd_textures.h"
#include "content/text_xlate.h"
#include "trace/content_port.h"
#include "trace/port_fill.h"

void content_port_install() {
    ContentPort& p = g_content_port;
    port_fill(p.hd_textures_active, gpu_hd_textures_active);
    port_fill(p.hd_textures_dump_enabled, gpu_hd_textures_dump_enabled);
    port_fill(p.hd_textures_set_vram, gpu_hd_textures_set_vram);
    port_fill(p.hd_textures_invalidate, gpu_hd_textures_invalidate);
    port_fill(p.hd_textures_begin_copy, gpu_hd_textures_begin_copy);
    port_fill(p.hd_textures_end_copy, gpu_hd_textures_end_copy);
    port_fill(p.hd_textures_begin_upload, gpu_hd_textures_begin_upload);
    port_fill(p.hd_textures_track_upload, gpu_hd_textures_track_upload);
    port_fill(p.hd_textures_observe_draw, gpu_hd_textures_observe_draw);
    port_fill(p.text_xlate_vram_upload, text_xlate_vram_upload);
    port_fill(p.text_xlate_on_dispatch, text_xlate_on_dispatch);
}

// The anchor that content_port_filling tells the linker to keep.
extern "C" const bool g_content_port_installed = (content_port_install(), true);
