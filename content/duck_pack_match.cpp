// DuckStation-format pack: matching a textured draw to replacement parts,
// through the tracked uploads and the texture-page groups, within a fixed
// work budget, with a cache of answers.
#include <algorithm>

#include "content/duck_texture_pack_internal.h"

namespace duck_pack {
namespace {

// These caps bound the work of one search, not the life of the pack. Passing one makes the search
// give up with -1 instead of returning the parts found so far. The upload pass and the page pass
// draw on the same candidate count.
constexpr uint64_t kMaxCandidates = 4096;
constexpr uint64_t kMaxPageAreas = 4096;
constexpr uint64_t kMaxHashedBytes = 4194304;
constexpr size_t kMaxCollected = 256;

// Leaves out semi_transparent, replacement and path, so two files that differ only in transparency
// count as the same part and test_part can pick between them.
bool same_part(const DuckTextureMatch& a, const DuckTextureMatch& b) {
    return a.key.kind == b.key.kind && a.key.format == b.key.format && a.key.hash == b.key.hash &&
           a.key.palette_hash == b.key.palette_hash && a.key.palette_min == b.key.palette_min &&
           a.key.palette_max == b.key.palette_max && a.part_x == b.part_x && a.part_y == b.part_y &&
           a.part_width == b.part_width && a.part_height == b.part_height && a.visible_x == b.visible_x &&
           a.visible_y == b.visible_y && a.visible_width == b.visible_width && a.visible_height == b.visible_height;
}

// State shared by the two passes of one search. Once exceeded is set it stays set and ends both. z
// is the number of texels in one VRAM word and converts word columns to texel columns; rows need
// no conversion.
struct Search {
    DuckTexturePack& pack;
    const HdTextureDrawQuery& q;
    int semi;
    uint32_t z;
    std::vector<DuckTextureMatch> parts;
    bool exceeded = false;
    uint64_t candidates = 0;

    // Charged before the part is tested, so candidates that then fail to match count too. The
    // 4096th still passes; the 4097th sets exceeded.
    bool candidate() {
        if (++candidates > kMaxCandidates) exceeded = true;
        return !exceeded;
    }

    // px and py place the part in texels relative to the texture page, and can be negative when an
    // upload starts left of or above it. limit is in VRAM words and rows. A failed palette or
    // overlap test just drops the candidate; a full list ends the whole search.
    void test_part(size_t index, int64_t px, int64_t py, const Rect& limit) {
        if (parts.size() >= kMaxCollected) {
            exceeded = true;
            return;
        }
        const Entry& entry = pack.entries[index];
        const DuckTextureKey& key = entry.key;
        uint64_t palette_hash = 0;
        // Format 2 reads no palette, so palette_hash stays 0 and the key must hold 0 as well.
        if (key.format != 2) {
            const unsigned full_max = key.format == 0 ? 15 : 255;
            if (key.palette_min > key.palette_max || key.palette_max > full_max) return;
            if (q.clut_x > 1023 || q.clut_x % 16 != 0 || q.clut_y > 511) return;
            size_t count;
            // A full range is cut at the right edge of VRAM: 256 colours at clut_x 896 hash only
            // 1024 - 896 = 128 words. A narrower range that would pass column 1023 is refused
            // instead.
            if (key.palette_min == 0 && key.palette_max == full_max) {
                count = std::min<size_t>(full_max + 1, 1024 - q.clut_x);
            } else {
                if (q.clut_x + key.palette_max > 1023) return;
                count = static_cast<size_t>(key.palette_max - key.palette_min) + 1;
            }
            palette_hash = duck_texture_hash_words_le(q.vram + static_cast<size_t>(q.clut_y) * 1024 + q.clut_x, count);
        }
        if (palette_hash != key.palette_hash) return;
        const int64_t page_x = q.page_x, page_y = q.page_y;
        // The visible part is the overlap of limit, part and drawn texels. With page_x 64, limit.x
        // 48, limit.width 32 and z 4, limit spans (48 - 64) * 4 = -64 to (80 - 64) * 4 = 64; a
        // draw from u 0 then starts at 0. Signed 64-bit values keep the negative edge from
        // wrapping. u_max is inclusive, hence the + 1.
        const int64_t x0 = std::max({(static_cast<int64_t>(limit.x) - page_x) * z, px, static_cast<int64_t>(q.u_min)});
        const int64_t x1 = std::min({(static_cast<int64_t>(limit.x) + limit.width - page_x) * z, px + key.width,
                                     static_cast<int64_t>(q.u_max) + 1});
        const int64_t y0 = std::max({static_cast<int64_t>(limit.y) - page_y, py, static_cast<int64_t>(q.v_min)});
        const int64_t y1 = std::min({static_cast<int64_t>(limit.y) - page_y + limit.height, py + key.height,
                                     static_cast<int64_t>(q.v_max) + 1});
        if (x1 <= x0 || y1 <= y0) return;
        DuckTextureMatch part{};
        part.key = key;
        // One-based, so the 0 of a cleared match names no entry; search subtracts 1 to get the
        // index back.
        part.replacement = index + 1;
        // Borrowed from the entry, so the pointer holds only while pack.entries is neither resized
        // nor destroyed.
        part.path = entry.path.c_str();
        part.part_x = static_cast<int32_t>(px);
        part.part_y = static_cast<int32_t>(py);
        part.part_width = key.width;
        part.part_height = key.height;
        part.visible_x = static_cast<int32_t>(x0);
        part.visible_y = static_cast<int32_t>(y0);
        part.visible_width = static_cast<uint16_t>(x1 - x0);
        part.visible_height = static_cast<uint16_t>(y1 - y0);
        for (DuckTextureMatch& existing : parts) {
            if (!same_part(existing, part)) continue;
            // The first of two equal parts stays unless it has the wrong transparency for this
            // draw and the new one has the right one. A lone part of the wrong transparency is
            // still kept as a fallback.
            if ((existing.key.semi_transparent != 0) != (semi != 0) &&
                (part.key.semi_transparent != 0) == (semi != 0))
                existing = part;
            return;
        }
        parts.push_back(part);
    }
};

int search(DuckTexturePack& pack, const HdTextureDrawQuery& q, int semi, const Rect& draw,
           std::vector<DuckTextureMatch>& out) {
    const unsigned fmt = q.depth;
    Search s{pack, q, semi, 1u << duck_texel_shift(fmt), {}};

    // First pass: uploads whose rectangle meets the draw are looked up by the hash stored with
    // their source, so no VRAM is hashed here.
    for (size_t i = 0; i < pack.uploads.size() && !s.exceeded; ++i) {
        const Upload& u = pack.uploads[i];
        const Rect live{u.x, u.y, u.width, u.height};
        if (!rects_intersect(live, draw)) continue;
        Source& src = *u.source;
        // Set before the index lookup, so a source without a replacement is marked too.
        src.sampled = true;
        const auto found = pack.upload_index[fmt].find(src.hash);
        if (found == pack.upload_index[fmt].end()) continue;
        for (size_t index : found->second) {
            const DuckTextureKey& key = pack.entries[index].key;
            if (key.source_width != src.width || key.source_height != src.height) continue;
            const Rect area{src.x + key.offset_x / s.z, src.y + key.offset_y, key.width / s.z, key.height};
            if (!rects_intersect(area, draw)) continue;
            if (!s.candidate()) break;
            // Moves the part from source to page coordinates: with src.x 80, page_x 64, z 4 and
            // offset_x 8 it starts at 8 + 4 * 16 = 72. The upload's own rectangle clips it, since
            // that can differ from the source's.
            s.test_part(index, key.offset_x + static_cast<int64_t>(s.z) * (static_cast<int64_t>(src.x) - q.page_x),
                        static_cast<int64_t>(src.y) + key.offset_y - q.page_y, live);
            if (s.exceeded) break;
        }
    }

    uint64_t areas = 0, hashed = 0;
    // Second pass: entries of one page geometry share a rectangle, so it is hashed once and the
    // whole group is then found by that hash.
    for (const auto& [geometry, group] : pack.page_index[fmt]) {
        if (s.exceeded) break;
        const Rect area{q.page_x + group.offset_x / s.z, q.page_y + group.offset_y, group.width / s.z, group.height};
        if (!rects_intersect(area, draw)) continue;
        if (++areas > kMaxPageAreas) {
            s.exceeded = true;
            break;
        }
        uint64_t hash = 0;
        bool cached = false;
        // Compares the VRAM address and the rectangle, not the contents, so a stored hash is right
        // only while those words are unchanged.
        for (const RectHash& h : pack.rect_hashes) {
            if (h.vram == q.vram && h.x == area.x && h.y == area.y && h.width == area.width &&
                h.height == area.height) {
                hash = h.hash;
                cached = true;
                break;
            }
        }
        if (!cached) {
            const uint64_t bytes = static_cast<uint64_t>(area.width) * area.height * 2;
            // Checked before hashing, and only for rectangles not in the cache. A 64 by 256 area
            // costs 32768 bytes, so 128 of them fit exactly.
            if (hashed + bytes > kMaxHashedBytes) {
                s.exceeded = true;
                break;
            }
            hashed += bytes;
            hash = duck_texture_hash_rect(q.vram, static_cast<size_t>(q.vram_words), area.x, area.y, area.width,
                                          area.height);
            // The oldest hash makes room for the new one; a limit of 0 stores none.
            if (pack.rect_hash_limit != 0) {
                if (pack.rect_hashes.size() >= pack.rect_hash_limit) pack.rect_hashes.pop_front();
                pack.rect_hashes.push_back(RectHash{area.x, area.y, area.width, area.height, hash, q.vram});
            }
        }
        const auto found = group.by_hash.find(hash);
        if (found == group.by_hash.end()) continue;
        for (size_t index : found->second) {
            if (!s.candidate()) break;
            s.test_part(index, group.offset_x, group.offset_y, area);
            if (s.exceeded) break;
        }
    }

    if (s.exceeded) {
        // Noted once per pack, so that repeated draws do not fill the notes.
        if (!pack.budget_noted) {
            pack.budget_noted = true;
            note(pack, "page candidate geometry/hash budget exceeded");
        }
        return -1;
    }
    if (s.parts.size() > kMaxParts) return -1;
    // One ambiguous part decides the answer for the whole draw, and out stays empty.
    for (const DuckTextureMatch& part : s.parts)
        if (pack.entries[part.replacement - 1].ambiguous) return 2;
    if (s.parts.empty()) return 0;
    // Gives callers a fixed order: higher kind, then larger area, then entry index, then position.
    // The areas are multiplied unsigned because 65535 * 65535 does not fit an int.
    std::stable_sort(s.parts.begin(), s.parts.end(), [](const DuckTextureMatch& a, const DuckTextureMatch& b) {
        if (a.key.kind != b.key.kind) return a.key.kind > b.key.kind;
        const uint32_t area_a = static_cast<uint32_t>(a.part_width) * a.part_height;
        const uint32_t area_b = static_cast<uint32_t>(b.part_width) * b.part_height;
        if (area_a != area_b) return area_a > area_b;
        if (a.replacement != b.replacement) return a.replacement < b.replacement;
        if (a.visible_y != b.visible_y) return a.visible_y < b.visible_y;
        return a.visible_x < b.visible_x;
    });
    out = std::move(s.parts);
    return 1;
}

// All or nothing: if the parts exceed capacity, nothing is copied and count keeps the 0 set by the
// caller.
int copy_out(const std::vector<DuckTextureMatch>& parts, int result, DuckTextureMatch* out, size_t capacity,
             size_t* count) {
    if (parts.size() > capacity) return -1;
    std::copy(parts.begin(), parts.end(), out);
    *count = parts.size();
    return result;
}

}  // namespace

bool query_rect(const HdTextureDrawQuery* q, Rect& rect) {
    // 524288 words are the full 1024 by 512 VRAM, which the later palette and rectangle reads rely
    // on.
    if (!q || !q->vram || q->vram_words < 524288 || q->depth > 2 || q->u_min > q->u_max || q->v_min > q->v_max)
        return false;
    if (q->page_x % 64 != 0 || q->page_x >= 1024 || (q->page_y != 0 && q->page_y != 256)) return false;
    const uint32_t page_width = q->depth == 0 ? 64 : q->depth == 1 ? 128 : 256;
    // Pages do not wrap around the right edge: at depth 2, page_x 768 fits but 832 would end at
    // 1088.
    if (q->page_x + page_width > 1024) return false;
    const unsigned shift = duck_texel_shift(q->depth);
    // Rounds outward to whole words: with a shift of 2, u 5 to 10 covers words 1 and 2, so the
    // width is 2.
    rect.x = q->page_x + (q->u_min >> shift);
    rect.y = q->page_y + q->v_min;
    rect.width = (q->u_max >> shift) - (q->u_min >> shift) + 1u;
    rect.height = q->v_max - q->v_min + 1u;
    return rect.width && rect.height && rect.x + rect.width <= 1024 && rect.y + rect.height <= 512;
}

}  // namespace duck_pack

using namespace duck_pack;

// Returns 1 with parts, 0 for no match or an unusable query, 2 for an ambiguous match and -1 for
// bad arguments, a spent budget, too little room or an exception. out may be null only with
// capacity 0.
int duck_texture_pack_match_parts(DuckTexturePack* pack, const HdTextureDrawQuery* query, int semi_transparent,
                                  DuckTextureMatch* out, size_t capacity, size_t* count) {
    if (!count) return -1;
    *count = 0;
    if (!pack || !query || (!out && capacity)) return -1;
    Rect draw;
    if (!query_rect(query, draw)) return 0;
    const uint32_t semi = semi_transparent ? 1 : 0;
    try {
        // A hit needs every query field to agree, but VRAM is compared by address only, so answers
        // must be dropped when its contents or the uploads change. Results of 0, 2 and -1 are
        // cached too.
        for (const MatchCache& c : pack->match_cache) {
            if (c.semi_transparent == semi && c.vram == query->vram && c.vram_words == query->vram_words &&
                c.page_x == query->page_x && c.page_y == query->page_y && c.depth == query->depth &&
                c.clut_x == query->clut_x && c.clut_y == query->clut_y && c.u_min == query->u_min &&
                c.u_max == query->u_max && c.v_min == query->v_min && c.v_max == query->v_max)
                return copy_out(c.parts, c.result, out, capacity, count);
        }
        std::vector<DuckTextureMatch> parts;
        const int result = search(*pack, *query, static_cast<int>(semi), draw, parts);
        // Holds the fields compared in the loop above; a new query field that affects matching
        // must be added in both places.
        MatchCache entry;
        entry.page_x = query->page_x;
        entry.page_y = query->page_y;
        entry.depth = query->depth;
        entry.u_min = query->u_min;
        entry.u_max = query->u_max;
        entry.v_min = query->v_min;
        entry.v_max = query->v_max;
        entry.clut_x = query->clut_x;
        entry.clut_y = query->clut_y;
        entry.vram = query->vram;
        entry.vram_words = query->vram_words;
        entry.semi_transparent = semi;
        entry.result = result;
        entry.parts = std::move(parts);
        if (pack->match_cache.size() >= kMatchCacheSize) pack->match_cache.pop_front();
        pack->match_cache.push_back(std::move(entry));
        // parts has been moved from, so the answer is read back from the cache. The full list is
        // stored, and capacity applies only to this copy.
        const MatchCache& stored = pack->match_cache.back();
        return copy_out(stored.parts, stored.result, out, capacity, count);
    } catch (...) {
        *count = 0;
        return -1;
    }
}

// Narrows the part list to a single replacement for the whole draw. Parts that cover it only
// piecewise give 0, and two that each cover it give 2, even if neither entry is ambiguous itself.
int duck_texture_pack_match_draw(DuckTexturePack* pack, const HdTextureDrawQuery* query, int semi_transparent,
                                 DuckTextureMatch* out) {
    if (!out) return -1;
    *out = DuckTextureMatch{};
    if (!pack || !query) return -1;
    DuckTextureMatch parts[kMaxParts];
    size_t count = 0;
    const int result = duck_texture_pack_match_parts(pack, query, semi_transparent, parts, kMaxParts, &count);
    if (result != 1) return result;
    const DuckTextureMatch* whole = nullptr;
    size_t covering = 0;
    for (size_t i = 0; i < count; ++i) {
        const DuckTextureMatch& p = parts[i];
        // The visible end is exclusive and u_max inclusive: u 0 to 63 is covered by visible_x 0
        // and width 64, as 63 < 64.
        if (p.visible_x <= query->u_min && p.visible_y <= query->v_min &&
            query->u_max < p.visible_x + p.visible_width && query->v_max < p.visible_y + p.visible_height) {
            whole = &p;
            ++covering;
        }
    }
    if (covering == 0) return 0;
    if (covering > 1) return 2;
    *out = *whole;
    return 1;
}

int duck_texture_pack_match(DuckTexturePack* pack, const HdTextureDrawQuery* query, DuckTextureMatch* out) {
    return duck_texture_pack_match_draw(pack, query, 0, out);
}
