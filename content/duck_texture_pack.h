// The DuckStation-format texture pack: a folder with `replacements/` (images
// named by their texture key), `dumps/` and an optional `config.yaml`. Plain
// functions over an opaque pack; every one tolerates null pointers and answers
// with int codes (1 done, 0 nothing or not yet, 2 ambiguous, -1 failure).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "content/duck_texture_names.h"
#include "content/hd_texture_draw_query.h"

struct DuckTexturePack;

struct DuckTexturePackInfo {
    const char* root;
    const char* notes;
    uint64_t replacements;
    uint64_t ambiguous;
    uint64_t ignored;
    uint64_t dumped_textures;
    uint64_t pending_sources;
    uint64_t pending_observations;
    uint64_t snapshot_bytes;
    uint64_t decoded_images;
    uint64_t decode_evictions;
    uint64_t decoded_bytes;
};

struct DuckTexturePackConfig {
    uint16_t max_vram_write_splits;
    uint16_t max_vram_write_coalesce_width;
    uint16_t max_vram_write_coalesce_height;
    uint16_t dump_texture_width_threshold;
    uint16_t dump_texture_height_threshold;
    uint16_t dump_vram_write_width_threshold;
    uint16_t dump_vram_write_height_threshold;
    uint8_t dump_texture_pages;
    uint8_t dump_full_texture_pages;
    uint8_t dump_texture_force_alpha_channel;
    uint8_t dump_vram_write_force_alpha_channel;
    uint8_t dump_c16_textures;
    uint8_t reduce_palette_range;
    uint8_t convert_copies_to_writes;
    uint8_t replacement_scale_linear_filter;
};

// One replacement part matched to a draw.
struct DuckTextureMatch {
    DuckTextureKey key;
    uint64_t replacement;  // entry index + 1
    const char* path;      // owned by the pack
    int32_t part_x, part_y;
    uint16_t part_width, part_height;
    int32_t visible_x, visible_y;
    uint16_t visible_width, visible_height;
};

// Decoded RGBA pixels of one replacement, valid until released.
struct DuckTexturePixels {
    const uint8_t* rgba;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    std::shared_ptr<const void> holder;
};

// Opening and queries.
int duck_texture_pack_create(const char* root, DuckTexturePack** out, char* error, size_t error_size);
void duck_texture_pack_destroy(DuckTexturePack* pack);
void duck_texture_pack_get_info(DuckTexturePack* pack, DuckTexturePackInfo* info);
void duck_texture_pack_get_config(const DuckTexturePack* pack, DuckTexturePackConfig* out);
int duck_texture_pack_linear_filter(const DuckTexturePack* pack);
uint64_t duck_texture_pack_revision(const DuckTexturePack* pack);

// VRAM upload and copy tracking (`vram` is the 1024 x 512 word array).
int duck_texture_pack_track_upload(DuckTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height,
                                   const uint16_t* vram, size_t vram_words);
void duck_texture_pack_invalidate(DuckTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height);
int duck_texture_pack_begin_copy(DuckTexturePack* pack, unsigned src_x, unsigned src_y, unsigned dst_x,
                                 unsigned dst_y, unsigned width, unsigned height, const uint16_t* vram,
                                 size_t vram_words);
int duck_texture_pack_end_copy(DuckTexturePack* pack, const uint16_t* vram, size_t vram_words);
void duck_texture_pack_reset_tracking(DuckTexturePack* pack);
int duck_texture_pack_copy_tracking(DuckTexturePack* pack, DuckTexturePack* from);

// Draw matching.
int duck_texture_pack_match_parts(DuckTexturePack* pack, const HdTextureDrawQuery* query, int semi_transparent,
                                  DuckTextureMatch* out, size_t capacity, size_t* count);
int duck_texture_pack_match(DuckTexturePack* pack, const HdTextureDrawQuery* query, DuckTextureMatch* out);
int duck_texture_pack_match_draw(DuckTexturePack* pack, const HdTextureDrawQuery* query, int semi_transparent,
                                 DuckTextureMatch* out);

// Decoding on the pack's worker thread.
int duck_texture_pack_request_decode(DuckTexturePack* pack, uint64_t replacement);
int duck_texture_pack_acquire_decoded(DuckTexturePack* pack, uint64_t replacement, DuckTexturePixels* pixels);
void duck_texture_pixels_release(DuckTexturePixels* pixels);
void duck_texture_pack_set_decode_budget(DuckTexturePack* pack, uint64_t bytes);

// Texture dumps.
int duck_texture_pack_dump_draw(DuckTexturePack* pack, const HdTextureDrawQuery* query, int semi_transparent,
                                char* error, size_t error_size);
int duck_texture_pack_checkpoint_dumps(DuckTexturePack* pack, char* error, size_t error_size);
int duck_texture_pack_flush_dumps(DuckTexturePack* pack, char* error, size_t error_size);
void duck_texture_pack_reset_dump(DuckTexturePack* pack);
