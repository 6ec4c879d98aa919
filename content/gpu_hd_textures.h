// The texture-pack session: the one open texture-pack configuration of the
// process (a root, the DuckStation-format pack opened on it, the hash-named
// pack when the root is one, the replacement and dump switches) and its face
// towards the host, the GPU core, the renderer and the savestates. Every
// function runs on the thread that executes GPU commands; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>

struct GpuHdTexturesDiag {
    const char* root;
    int32_t active;
    int32_t replacements;
    int32_t dump;
    int32_t format;  // 1 with a hash-named pack, 2 otherwise
    uint64_t draw_queries;
    uint64_t matched_draws;
    uint64_t ready_draws;
    uint64_t applied_draws;
    uint64_t dumped_textures;
    uint64_t replacement_count;
    const char* diagnostic;
    uint64_t pending_dump_sources;
    uint64_t composition_hits;
    uint64_t composition_builds;
    uint64_t composition_pixels;
    uint64_t gl_uploads;
    uint64_t gl_evictions;
    uint64_t decoded_images;
    uint64_t decode_evictions;
    uint64_t decoded_bytes;
};

// The replacement image of one textured draw, kept alive by `owner` until
// released with gpu_hd_textures_release_image.
struct GpuHdTextureImage {
    const uint8_t* pixels;  // RGBA rows top to bottom; null when the renderer already holds the image
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    uint64_t key;         // content key
    uint64_t generation;  // session generation
    int32_t origin_u;     // texel position of the image's top-left corner
    int32_t origin_v;
    uint32_t span_u;  // texels the image's full width and height cover
    uint32_t span_v;
    uint32_t kind;  // 1 hash-named, 2 one DuckStation part, 3 the same with the semi-transparency mark, 4 composed
    void* owner;
};

// Lifecycle and switches.
int gpu_hd_textures_configure(const char* root, int replacements, int dumps, char* error, std::size_t error_size);
int gpu_hd_textures_reload(char* error, std::size_t error_size);
void gpu_hd_textures_shutdown();
void gpu_hd_textures_set_dump_enabled(int on);
void gpu_hd_textures_reset_tracking();
int gpu_hd_textures_replacements_enabled();
int gpu_hd_textures_dump_enabled();
int gpu_hd_textures_active();
void gpu_hd_textures_get_diag(GpuHdTexturesDiag* diag);
void gpu_hd_textures_note_applied();
void gpu_hd_textures_note_gl_cache(int evicted);
void gpu_hd_textures_bind_vram(uint16_t* words);
void gpu_hd_textures_set_vram(uint16_t* words);
void gpu_hd_textures_suppress_dumps(int flag);

// VRAM hooks, coordinates in VRAM words.
void gpu_hd_textures_begin_upload(int x, int y, int width, int height);
void gpu_hd_textures_track_upload(int x, int y, int width, int height);
void gpu_hd_textures_invalidate(int x, int y, int width, int height);
void gpu_hd_textures_begin_copy(int src_x, int src_y, int dst_x, int dst_y, int width, int height);
void gpu_hd_textures_end_copy();
void gpu_hd_textures_restage();

// Draw acquisition: `texpage` is the GPU texture-page word, `bounds` the
// lowest u, lowest v, highest u, highest v before the texture window,
// `texture_window` the GPU texture-window word.
int gpu_hd_textures_acquire_gl_draw(int texpage, int clut_x, int clut_y, const int bounds[4],
                                    uint32_t texture_window, int semi_transparent, GpuHdTextureImage* image);
int gpu_hd_textures_acquire_draw(int texpage, int clut_x, int clut_y, const int bounds[4], uint32_t texture_window,
                                 int semi_transparent, GpuHdTextureImage* image);
void gpu_hd_textures_release_image(GpuHdTextureImage* image);
void gpu_hd_textures_observe_draw(int texpage, int clut_x, int clut_y, const int bounds[4], uint32_t texture_window,
                                  int semi_transparent);

// The texture residency block of savestates ("PHDR"; malloc'ed, released with free).
int gpu_hd_textures_residency_save(uint8_t** out_data, size_t* out_size);
int gpu_hd_textures_residency_load(const uint8_t* data, size_t size);
