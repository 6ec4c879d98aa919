// Draw matching of the hash-named pack: the one tracked upload with a known
// key that holds every VRAM word a draw can sample.
#include "content/hd_texture_pack_internal.h"

using namespace hd_pack;

namespace {

// VRAM is addressed as 512 rows of 1024 words, and 1024 * 512 = 524288. Both entry points refuse a
// smaller buffer, so the wrapped row and column arithmetic below cannot read past its end.
constexpr size_t kVramWords = 524288;

// Hashes the 16 (depth 0) or 256 (depth 1) palette words in the byte order used for uploads.
// Columns wrap inside the same row: with clut_x 1020 and depth 0 the words come from columns 1020
// to 1023, then 0 to 11. Depth 2 and up has no palette and gives 0.
uint32_t palette_crc(const uint16_t* vram, unsigned clut_x, unsigned clut_y, unsigned depth) {
    if (depth >= 2) return 0;
    const unsigned n = depth == 0 ? 16 : 256;
    uint16_t words[256];
    const size_t row = size_t(clut_y % 512) * 1024;
    for (unsigned i = 0; i < n; ++i) words[i] = vram[row + (clut_x + i) % 1024];
    return hd_texture_crc32_words_le(words, n);
}

// True when the fragments together hold every word of `r`.
bool covered(const Upload& u, const Rect& r) {
    // Starts with the whole rectangle and cuts each fragment out of what is left; nothing left
    // means covered. For a sample 64 words wide and fragments holding columns 0 to 31 and 32 to
    // 63, the first cut leaves the right half and the second leaves nothing. The source offsets
    // play no part here.
    std::vector<Fragment> remaining{Fragment{r.x, r.y, r.width, r.height, 0, 0}}, next;
    for (const Fragment& f : u.fragments) {
        next.clear();
        for (const Fragment& piece : remaining) subtract_fragment(piece, f.rect(), next);
        remaining.swap(next);
        if (remaining.empty()) return true;
    }
    return remaining.empty();
}

}  // namespace

uint32_t hd_texture_hash_clut(const uint16_t* vram, size_t vram_words, unsigned clut_x, unsigned clut_y,
                              unsigned depth) {
    if (depth >= 2 || !vram || vram_words < kVramWords) return 0;
    return palette_crc(vram, clut_x, clut_y, depth);
}

// Returns 1 for a single match, 0 for none, 2 when the choice is ambiguous and -1 for bad
// arguments or an exception. `match` is cleared first and filled only on 1, so other results leave
// it empty.
int hd_texture_pack_match(HdTexturePack* pack, const HdTextureDrawQuery* query, HdTextureMatch* match) {
    if (match) *match = HdTextureMatch{};
    if (!pack || !query || query->depth > 2 || !query->vram || query->vram_words < kVramWords) return -1;
    try {
        const HdTextureDrawQuery& q = *query;
        // One word holds 4, 2 or 1 texels for depth 0, 1 or 2, so a texel column shifted right by
        // 2, 1 or 0 gives its word column.
        const unsigned shift = 2u - q.depth;
        struct Range {
            unsigned lo, hi;
        };
        std::vector<Range> us, vs;
        // A maximum below the minimum means the range wraps at 256: 240 to 15 becomes 240 to 255
        // and 0 to 15. Wrapping on both axes yields four sample areas.
        if (q.u_max >= q.u_min) us.push_back({q.u_min, q.u_max});
        else us = {{q.u_min, 255}, {0, q.u_max}};
        if (q.v_max >= q.v_min) vs.push_back({q.v_min, q.v_max});
        else vs = {{q.v_min, 255}, {0, q.v_max}};
        std::vector<Rect> samples;
        for (const Range& v : vs)
            for (const Range& u : us) {
                // Both ends are shifted before subtracting, since the range may straddle words. At
                // depth 0, texels 6 to 9 lie in words 1 and 2, so the width is 2; shifting the
                // difference of 3 would give 1.
                const std::vector<Rect> pr = physical_rects(q.page_x + (u.lo >> shift), q.page_y + v.lo,
                                                            (u.hi >> shift) - (u.lo >> shift) + 1, v.hi - v.lo + 1);
                samples.insert(samples.end(), pr.begin(), pr.end());
            }
        const uint32_t clut_hash = palette_crc(q.vram, q.clut_x, q.clut_y, q.depth);
        const EntryRecord* found_entry = nullptr;
        const Upload* found_upload = nullptr;
        for (uint64_t id : pack->index_collect(samples)) {
            auto it = pack->upload_by_id.find(id);
            if (it == pack->upload_by_id.end()) continue;
            const Upload& u = *it->second;
            // The key lookup comes before the costlier coverage test, so an upload without a
            // replacement is dropped early.
            auto entry = pack->entries.find(make_key(u.texture_hash, clut_hash));
            if (entry == pack->entries.end()) continue;
            bool all = true;
            for (const Rect& r : samples)
                if (!covered(u, r)) {
                    all = false;
                    break;
                }
            if (!all) continue;
            // A second covering upload with an entry is ambiguous even if both lead to the same
            // entry. The loop therefore cannot stop at its first hit.
            if (entry->second.ambiguous || found_entry) return 2;
            found_entry = &entry->second;
            found_upload = &u;
        }
        if (!found_entry) return 0;
        if (match) {
            match->texture_hash = found_entry->texture_hash;
            match->clut_hash = found_entry->clut_hash;
            // Path and name point into strings owned by the pack, so they must not be used after
            // the pack is destroyed.
            match->path = found_entry->path.c_str();
            match->name = found_entry->name.c_str();
            match->upload_id = found_upload->id;
            match->upload_width = found_upload->width;
            match->upload_height = found_upload->height;
            // Finds where in the upload the draw's first texel lies, in words. With X = 648 and a
            // fragment at x = 640 whose src_x is 16, the result is 648 - 640 + 16 = 24. Coverage
            // was proved above, so some fragment holds this word.
            const uint32_t X = (q.page_x + (q.u_min >> shift)) % 1024, Y = (q.page_y + q.v_min) % 512;
            for (const Fragment& f : found_upload->fragments)
                if (X >= f.x && X < f.x + f.width && Y >= f.y && Y < f.y + f.height) {
                    match->src_x = static_cast<uint16_t>(X - f.x + f.src_x);
                    match->src_y = static_cast<uint16_t>(Y - f.y + f.src_y);
                    break;
                }
        }
        return 1;
    } catch (const std::exception&) {
        return -1;
    }
}

// Unpacks the texpage bits and delegates: bits 0 to 3 count 64-word columns, bit 4 picks row 0 or
// 256, bits 7 and 8 give the depth. For example 0x9A means page x 640, page y 256, depth 1. Texel
// limits keep only their low eight bits.
int hd_texture_pack_match_draw(HdTexturePack* pack, uint32_t texpage, unsigned clut_x, unsigned clut_y,
                               unsigned u_min, unsigned u_max, unsigned v_min, unsigned v_max, const uint16_t* vram,
                               size_t vram_words, HdTextureMatch* match) {
    if (match) *match = HdTextureMatch{};
    const unsigned depth = (texpage >> 7) & 3;
    if (depth == 3) return -1;
    HdTextureDrawQuery q{};
    q.page_x = static_cast<uint16_t>((texpage & 15) * 64);
    q.page_y = static_cast<uint16_t>(((texpage >> 4) & 1) * 256);
    q.depth = static_cast<uint8_t>(depth);
    q.u_min = static_cast<uint8_t>(u_min);
    q.u_max = static_cast<uint8_t>(u_max);
    q.v_min = static_cast<uint8_t>(v_min);
    q.v_max = static_cast<uint8_t>(v_max);
    q.clut_x = static_cast<uint16_t>(clut_x);
    q.clut_y = static_cast<uint16_t>(clut_y);
    q.vram = vram;
    q.vram_words = vram_words;
    return hd_texture_pack_match(pack, &q, match);
}
