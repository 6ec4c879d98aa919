// STAND-IN for content replacement (texture packs, text translation; not
// built): no pack is active and no translation runs.
#include <cstdio>

#include "gpu/neighbour_services.h"
#include "host/services/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void text_xlate_set_language(const std::string&) {}
PSX_STANDIN int gpu_hd_textures_active() { return 0; }
PSX_STANDIN int gpu_hd_textures_dump_enabled() { return 0; }
PSX_STANDIN void gpu_hd_textures_set_vram(uint16_t*) {}
PSX_STANDIN void gpu_hd_textures_invalidate(int, int, int, int) {}
PSX_STANDIN void gpu_hd_textures_begin_copy(int, int, int, int, int, int) {}
PSX_STANDIN void gpu_hd_textures_end_copy() {}
PSX_STANDIN void gpu_hd_textures_begin_upload(int, int, int, int) {}
PSX_STANDIN void gpu_hd_textures_track_upload(int, int, int, int) {}
PSX_STANDIN void gpu_hd_textures_observe_draw(int, int, int, const int[4], uint32_t, int) {}
PSX_STANDIN void text_xlate_vram_upload(int, int, int, int) {}
PSX_STANDIN void text_xlate_init(const std::string&, const std::string&) {}
PSX_STANDIN int gpu_hd_textures_configure(const char*, int, int, char* error, std::size_t size) {
    if (error && size) std::snprintf(error, size, "texture packs are not part of this build");
    return 0;
}
PSX_STANDIN void gpu_hd_textures_get_diag(GpuHdTexturesDiag* diag) { *diag = GpuHdTexturesDiag{}; }

// No texture pack tracks uploads: there is no residency block to save, and a
// block is never restored.
#include "host/services/savestate_neighbours.h"
PSX_STANDIN int gpu_hd_textures_residency_save(uint8_t** out_block, size_t* out_size) {
    if (out_block) *out_block = nullptr;
    if (out_size) *out_size = 0;
    return 0;
}
PSX_STANDIN int gpu_hd_textures_residency_load(const uint8_t*, size_t) { return 0; }

// No texture pack replaces what an OpenGL draw samples.
#include "renderer/draw/neighbours.h"
PSX_STANDIN int gpu_hd_textures_acquire_gl_draw(int, int, int, const int[4], uint32_t, int, GpuHdTextureImage* image) {
    if (image) *image = GpuHdTextureImage{};
    return 0;
}
PSX_STANDIN void gpu_hd_textures_release_image(GpuHdTextureImage* image) {
    if (image) *image = GpuHdTextureImage{};
}
PSX_STANDIN void gpu_hd_textures_note_applied() {}
PSX_STANDIN void gpu_hd_textures_note_gl_cache(int) {}
PSX_STANDIN void gpu_hd_textures_bind_vram(uint16_t*) {}
PSX_STANDIN void gpu_hd_textures_restage() {}
