// Stand-ins for the subsystems that do not exist yet (host shell, content
// replacement, mod runtime, OpenGL renderer), written against the declarations
// their callers use: no frame has been presented, no texture pack, mod or
// OpenGL backend is active.
#include "devices/cdrom/cdrom_runtime_services.h"
#include "devices/sio/sio_runtime_services.h"
#include "devices/spu/spu_runtime_services.h"
#include "gpu/neighbour_services.h"

// The host shell is reached through the core's host view, empty here: no
// netplay, no disc scope, no colour table (the plain colour expansion).

// Mod runtime and content replacement.
void mod_runtime_on_vblank() {}
int gpu_hd_textures_active() { return 0; }
int gpu_hd_textures_dump_enabled() { return 0; }
void gpu_hd_textures_set_vram(uint16_t*) {}
void gpu_hd_textures_invalidate(int, int, int, int) {}
void gpu_hd_textures_begin_copy(int, int, int, int, int, int) {}
void gpu_hd_textures_end_copy() {}
void gpu_hd_textures_begin_upload(int, int, int, int) {}
void gpu_hd_textures_track_upload(int, int, int, int) {}
void gpu_hd_textures_observe_draw(int, int, int, const int[4], uint32_t, int) {}
void text_xlate_vram_upload(int, int, int, int) {}

// OpenGL renderer: not built, so the software rasteriser draws.
const GrBackend* gl_backend_get() { return nullptr; }
const GrBackend* vk_backend_get() { return nullptr; }
bool gl_renderer_texture_banks_supported() { return false; }
bool gl_renderer_select_texture_bank(int) { return false; }
bool gl_renderer_select_texture_bank_live_clut(int) { return false; }
bool gl_renderer_frame_generation() { return false; }
bool gl_renderer_pgxp_render_wanted() { return false; }
bool gl_renderer_projective_supported() { return false; }
void gl_renderer_note_wide_triangle_recovery(bool) {}
void gl_renderer_fg_source(const uint32_t[3], const GlFgValue[3], const uint32_t[3], const int32_t[3], const int32_t[3]) {}
void gl_renderer_draw_projected_triangle(const double[3][8], int, int, int, int, int, int) {}
// Render passes (renderer): none runs; a store or read during one is refused.
#include "runtime/services/memory_services.h"
extern "C" int render_pass_store_to(const PsxRenderPassStoreTarget*, u32, u32, u32) { return 5; }
extern "C" int render_pass_mmio_read_allowed(u32, u32) { return 0; }
