// The hash-named texture pack: a folder of PNG files named by the CRC-32 of
// the texture words as uploaded to VRAM and the CRC-32 of the palette they
// are drawn with ("<texture>-<palette>.png"), with optional names from
// `Hashes.ini`. The pack follows VRAM uploads, matches draws to uploads it
// has a file for, and decodes files on a worker thread of its own.
// Plain functions over an opaque pack; every one tolerates null pointers and
// answers with int codes (1 done or found, 0 nothing or not yet, 2 ambiguous,
// -1 failure); nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>

#include "content/hd_texture_draw_query.h"

struct HdTexturePack;

struct HdTexturePackInfo {
    const char* root;
    const char* replacement_dir;
    uint64_t png_files;
    uint64_t replacements;  // entries that are not ambiguous
    uint64_t ambiguous;
    uint64_t aliases;
};

struct HdTextureEntry {
    uint32_t texture_hash;
    uint32_t clut_hash;
    const char* path;
    const char* name;
};

struct HdTextureMatch {
    uint32_t texture_hash;
    uint32_t clut_hash;
    const char* path;
    const char* name;
    uint64_t upload_id;
    uint16_t upload_width, upload_height;
    uint16_t src_x, src_y;  // word of the draw's first texel inside the matched upload
};

// Decoded pixels of one replacement, kept alive by `lease` until released.
struct HdTexturePixels {
    const uint8_t* rgba;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    void* lease;
};

// Opening, names and lookup.
int hd_texture_pack_create(const char* root, HdTexturePack** out_pack, char* error, size_t error_size);
void hd_texture_pack_destroy(HdTexturePack* pack);
void hd_texture_pack_get_info(HdTexturePack* pack, HdTexturePackInfo* info);
int hd_texture_pack_lookup(HdTexturePack* pack, uint32_t texture_hash, uint32_t clut_hash, HdTextureEntry* entry);
uint32_t hd_texture_pack_identity(HdTexturePack* pack);
int hd_texture_pack_has_texture(HdTexturePack* pack, uint32_t texture_hash);

// VRAM upload tracking (coordinates in VRAM words).
uint32_t hd_texture_crc32_words_le(const uint16_t* words, size_t count);
int hd_texture_pack_track_upload(HdTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height,
                                 const uint16_t* words, size_t word_count, uint32_t* out_crc);
void hd_texture_pack_invalidate(HdTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height);
void hd_texture_pack_reset_tracking(HdTexturePack* pack);
uint64_t hd_texture_pack_tracking_upload_count(HdTexturePack* pack);

// The tracking as a self-contained "HDT1" block (malloc'ed, released with free).
int hd_texture_pack_tracking_state_save(HdTexturePack* pack, uint8_t** out_data, size_t* out_size);
int hd_texture_pack_tracking_state_check(const uint8_t* data, size_t size);
int hd_texture_pack_tracking_state_load(HdTexturePack* pack, const uint8_t* data, size_t size);

// Draw matching.
int hd_texture_pack_match(HdTexturePack* pack, const HdTextureDrawQuery* query, HdTextureMatch* match);
int hd_texture_pack_match_draw(HdTexturePack* pack, uint32_t texpage, unsigned clut_x, unsigned clut_y,
                               unsigned u_min, unsigned u_max, unsigned v_min, unsigned v_max, const uint16_t* vram,
                               size_t vram_words, HdTextureMatch* match);
uint32_t hd_texture_hash_clut(const uint16_t* vram, size_t vram_words, unsigned clut_x, unsigned clut_y,
                              unsigned depth);

// Decoding on the pack's worker thread.
int hd_texture_pack_request_decode(HdTexturePack* pack, uint32_t texture_hash, uint32_t clut_hash);
int hd_texture_pack_acquire_decoded(HdTexturePack* pack, uint32_t texture_hash, uint32_t clut_hash,
                                    HdTexturePixels* pixels);
void hd_texture_pixels_release(HdTexturePixels* pixels);
void hd_texture_pack_set_decode_budget(HdTexturePack* pack, uint64_t budget);
