// DuckStation-format pack: VRAM upload snapshots, their live rectangles,
// invalidation by later writes, VRAM copies and the tracking hand-over.
#include <new>
#include <unordered_set>

#include "content/duck_texture_pack_internal.h"

namespace duck_pack {
namespace {

// Keeps a record of which VRAM words came from which upload, so that textures can be matched
// against the words as uploaded. Each upload takes a snapshot of its words (a Source), and live
// rectangles (Upload entries) share that snapshot by pointer. A later write cuts the rectangles it
// touches, and a snapshot that no upload or page source refers to any more is finalized and
// dropped. Tracking an upload invalidates the old contents first and then reads the new words from
// VRAM. A VRAM copy needs a begin call before the words move and an end call after.
constexpr size_t kVramWords = 524288;

// Rectangles are dropped even when the flush fails, but the snapshots then stay, along with their
// byte and observation counts. With no upload or page source pointing at them, they are picked up
// by the next retire_unused, which tries to finalize them again.
void reset_tracking(DuckTexturePack& pack) {
    std::string ignored;
    const bool flushed = flush_dumps(pack, ignored) == 1;
    pack.uploads.clear();
    pack.page_sources.clear();
    pack.copy_updates.clear();
    pack.copy_pending = false;
    if (flushed) {
        pack.sources.clear();
        pack.snapshot_bytes = 0;
        pack.observation_count = 0;
    }
    pack.rect_hashes.clear();
    pack.match_cache.clear();
    ++pack.revision;
}

// Removes every upload and page source that refers to `source`.
void drop_references(DuckTexturePack& pack, const Source* source) {
    std::erase_if(pack.uploads, [&](const Upload& u) { return u.source.get() == source; });
    std::erase_if(pack.page_sources, [&](const PageSource& p) { return p.source.get() == source; });
}

// Width of a 256-texel page in 16-bit words: four texels share a word at depth 0 (64 words), two
// at depth 1 (128), and one otherwise (256).
uint32_t page_width_words(unsigned depth) { return depth == 0 ? 64 : depth == 1 ? 128 : 256; }

// Removes what a write to `r` made stale. Rectangles that miss `r` are kept in their old order,
// which duck_texture_pack_track_upload relies on when it takes the back entry as the latest
// upload. `r` must not cross the VRAM edge; the caller splits wrapped writes beforehand.
void invalidate_piece(DuckTexturePack& pack, const Rect& r) {
    std::vector<Upload> rebuilt;
    rebuilt.reserve(pack.uploads.size() + 4);
    for (const Upload& u : pack.uploads) {
        const Rect ur{u.x, u.y, u.width, u.height};
        if (!rects_intersect(ur, r)) {
            if (rebuilt.size() <= 8191) rebuilt.push_back(u);
            continue;
        }
        const Rect i = rect_intersection(ur, r);
        const bool covered = i.x == ur.x && i.y == ur.y && i.width == ur.width && i.height == ur.height;
        // A partly covered upload is cut into as many as four pieces. One that is fully covered,
        // or has used up its allowed splits, is dropped whole. The limit of 8188 leaves room for
        // all four pieces within 8192 entries.
        if (u.splits < pack.max_vram_write_splits && !covered && rebuilt.size() <= 8188) {
            // Top and bottom strips take the full width, left and right only the rows of the
            // overlap, so no word lands in two pieces. A 64x64 upload at (0,0) hit by a 32x32
            // write at (16,16) leaves 64x16 at (0,0), 64x16 at (0,48), 16x32 at (0,16) and 16x32
            // at (48,16).
            const Rect parts[4] = {
                {ur.x, ur.y, ur.width, i.y - ur.y},
                {ur.x, i.y + i.height, ur.width, ur.y + ur.height - (i.y + i.height)},
                {ur.x, i.y, i.x - ur.x, i.height},
                {i.x + i.width, i.y, ur.x + ur.width - (i.x + i.width), i.height},
            };
            for (const Rect& p : parts)
                if (p.width && p.height) rebuilt.push_back(Upload{u.source, p.x, p.y, p.width, p.height, u.splits + 1});
        }
    }
    pack.uploads = std::move(rebuilt);

    // A page source goes stale as a whole, without being cut: a hit on its texels is enough, and
    // so is a hit on a palette row it was observed with. Observations of format 2 have no palette
    // to test.
    std::erase_if(pack.page_sources, [&](const PageSource& p) {
        const Source& s = *p.source;
        if (rects_intersect(Rect{s.x, s.y, s.width, s.height}, r)) return true;
        for (const Observation& o : s.observations)
            if (o.format != 2 && rects_intersect(Rect{o.clut_x, o.clut_y, o.palette_count, 1}, r)) return true;
        return false;
    });
    std::erase_if(pack.rect_hashes,
                  [&](const RectHash& h) { return rects_intersect(Rect{h.x, h.y, h.width, h.height}, r); });
    std::erase_if(pack.match_cache, [&](const MatchCache& m) {
        if (rects_intersect(Rect{m.page_x, m.page_y, page_width_words(m.depth), 256}, r)) return true;
        if (m.depth < 2) {
            // Clips the palette to the right edge of VRAM: 256 entries starting at column 1010
            // become 14. The inner min keeps the unsigned subtraction from wrapping when clut_x is
            // above 1024.
            const uint32_t count = std::min<uint32_t>(m.depth == 0 ? 16 : 256, 1024u - std::min<uint32_t>(m.clut_x, 1024));
            if (rects_intersect(Rect{m.clut_x, m.clut_y, count, 1}, r)) return true;
        }
        return false;
    });
}

}  // namespace

// Copies `rect` out of VRAM into a new source, evicting the oldest sources until it fits. The
// rectangle must lie inside the 1024x512 area, since rows are read without a check here. The
// caller has to add an Upload for the result, or the next retire_unused will drop it. Null means
// that nothing was captured, though older sources may already have been evicted.
std::shared_ptr<Source> capture_source(DuckTexturePack& pack, const Rect& rect, const uint16_t* vram, uint8_t kind) {
    const uint64_t bytes = static_cast<uint64_t>(rect.width) * rect.height * 2;
    // A rectangle larger than the whole budget could not fit even with every source evicted, so it
    // is refused before anything is thrown away.
    if (pack.snapshot_budget < bytes) {
        pack.dump_error = "upload snapshot exceeds bounded authoring budget";
        return nullptr;
    }
    for (;;) {
        // Evicting a source also removes its uploads, so the same loop brings down the byte total,
        // the upload count and the source count.
        if (pack.snapshot_budget >= pack.snapshot_bytes + bytes && pack.uploads.size() < kMaxUploads &&
            pack.sources.size() < kMaxSources)
            break;
        if (pack.sources.empty()) return nullptr;
        std::shared_ptr<Source> oldest = pack.sources.front();
        // Finalizing comes before the references are dropped, so a source that fails to finalize
        // stays tracked with its rectangles and byte count intact.
        if (!finalize_source(pack, oldest, false)) return nullptr;
        drop_references(pack, oldest.get());
        pack.snapshot_bytes -= oldest->words.size() * 2;
        pack.sources.pop_front();
        pack.match_cache.clear();
    }
    auto source = std::make_shared<Source>();
    source->x = rect.x;
    source->y = rect.y;
    source->width = rect.width;
    source->height = rect.height;
    source->words.resize(static_cast<size_t>(rect.width) * rect.height);
    for (uint32_t row = 0; row < rect.height; ++row) {
        const uint16_t* line = vram + static_cast<size_t>(rect.y + row) * 1024 + rect.x;
        std::copy(line, line + rect.width, source->words.begin() + static_cast<std::ptrdiff_t>(row) * rect.width);
    }
    source->hash = duck_texture_hash_words_le(source->words.data(), source->words.size());
    source->owner = &pack;
    source->kind = kind;
    pack.sources.push_back(source);
    pack.snapshot_bytes += bytes;
    return source;
}

// Finalizes and removes sources that neither an upload nor a page source refers to. The first
// failure ends the pass, leaving that source and the ones after it for a later call; an error
// already recorded is not overwritten.
void retire_unused(DuckTexturePack& pack) {
    std::unordered_set<const Source*> referenced;
    for (const Upload& u : pack.uploads) referenced.insert(u.source.get());
    for (const PageSource& p : pack.page_sources) referenced.insert(p.source.get());
    for (auto it = pack.sources.begin(); it != pack.sources.end();) {
        if (referenced.count(it->get())) {
            ++it;
            continue;
        }
        if (!finalize_source(pack, *it, false)) {
            if (pack.dump_error.empty()) pack.dump_error = "texture dump could not be finalized";
            return;
        }
        pack.snapshot_bytes -= (*it)->words.size() * 2;
        it = pack.sources.erase(it);
    }
}

}  // namespace duck_pack

using namespace duck_pack;

// Coordinates wrap as they do on the 1024x512 VRAM, after being cut to 16 bits. A size of zero
// changes nothing, and a size beyond the VRAM dimensions resets all tracking.
void duck_texture_pack_invalidate(DuckTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height) {
    if (!pack) return;
    x &= 0xFFFF;
    y &= 0xFFFF;
    width &= 0xFFFF;
    height &= 0xFFFF;
    if (width == 0 || height == 0) return;
    if (width > 1024 || height > 512) {
        duck_texture_pack_reset_tracking(pack);
        return;
    }
    x %= 1024;
    y %= 512;
    // Splits a wrapping write into pieces that each stay inside VRAM. With x = 1000 and width =
    // 48, w0 is 24 and wrap_w is 24, giving columns 1000-1023 and 0-23. Pieces with a zero side
    // are skipped below.
    const uint32_t w0 = std::min(width, 1024 - x), h0 = std::min(height, 512 - y);
    const uint32_t wrap_w = x + width > 1024 ? x + width - 1024 : 0;
    const uint32_t wrap_h = y + height > 512 ? y + height - 512 : 0;
    const Rect pieces[4] = {{x, y, w0, h0}, {0, y, wrap_w, h0}, {x, 0, w0, wrap_h}, {0, 0, wrap_w, wrap_h}};
    ++pack->revision;
    try {
        for (const Rect& piece : pieces)
            if (piece.width && piece.height) invalidate_piece(*pack, piece);
    } catch (...) {
        pack->match_cache.clear();
        return;
    }
    try {
        retire_unused(*pack);
    } catch (...) {
        // A snapshot that could not be dumped stays until the next retirement.
    }
}

// `vram` must already hold the uploaded words, because the snapshot is read from it. Invalidation
// runs even when the upload cannot be tracked, so old rectangles do not outlive the write. An
// upload that crosses the VRAM edge is invalidated but not recorded, and returns 0.
int duck_texture_pack_track_upload(DuckTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height,
                                   const uint16_t* vram, size_t vram_words) {
    if (!pack) return 0;
    x &= 0xFFFF;
    y &= 0xFFFF;
    width &= 0xFFFF;
    height &= 0xFFFF;
    duck_texture_pack_invalidate(pack, x, y, width, height);
    if (!vram || vram_words < kVramWords || width == 0 || height == 0 || x + width > 1024 || y + height > 512)
        return 0;
    try {
        const Rect rect{x, y, width, height};
        if (!pack->uploads.empty()) {
            const Upload& last = pack->uploads.back();
            const Source& s = *last.source;
            // Joins an upload sent in strips into one source: 64x16 at (0,0) followed by 64x16 at
            // (0,16) becomes 64x32. The previous one must be uncut, so its words are still in VRAM
            // and can be read again, and must not have been sampled yet.
            const bool below = x == s.x && width == s.width && y == s.y + s.height &&
                               height <= pack->max_vram_write_coalesce_height;
            const bool right = y == s.y && height == s.height && x == s.x + s.width &&
                               width <= pack->max_vram_write_coalesce_width;
            if (last.splits == 0 && !s.sampled && (below || right)) {
                const Rect merged = below ? Rect{s.x, s.y, s.width, s.height + height}
                                          : Rect{s.x, s.y, s.width + width, s.height};
                // The old strip is released before the merged capture so that both do not count
                // against the budget. `merged` is worked out earlier because `last` and `s` may no
                // longer be valid from here on.
                pack->uploads.pop_back();
                retire_unused(*pack);
                auto source = capture_source(*pack, merged, vram, 0);
                pack->match_cache.clear();
                if (!source) return 0;
                pack->uploads.push_back(Upload{source, merged.x, merged.y, merged.width, merged.height, 0});
                return 1;
            }
        }
        auto source = capture_source(*pack, rect, vram, 0);
        pack->match_cache.clear();
        if (!source) return 0;
        pack->uploads.push_back(Upload{source, x, y, width, height, 0});
        return 1;
    } catch (...) {
        pack->match_cache.clear();
        return 0;
    }
}

// Call before the words move. A return of 1 means duck_texture_pack_end_copy should follow once
// VRAM holds the result. A copy that leaves the VRAM area or has no size is treated as a plain
// write to the destination and leaves nothing pending.
int duck_texture_pack_begin_copy(DuckTexturePack* pack, unsigned src_x, unsigned src_y, unsigned dst_x,
                                 unsigned dst_y, unsigned width, unsigned height, const uint16_t* vram,
                                 size_t vram_words) {
    if (!pack || !vram || vram_words < kVramWords) return 0;
    src_x &= 0xFFFF;
    src_y &= 0xFFFF;
    dst_x &= 0xFFFF;
    dst_y &= 0xFFFF;
    width &= 0xFFFF;
    height &= 0xFFFF;
    pack->copy_updates.clear();
    pack->copy_pending = false;
    if (src_x + width > 1024 || src_y + height > 512 || dst_x + width > 1024 || dst_y + height > 512 || width == 0 ||
        height == 0) {
        duck_texture_pack_invalidate(pack, dst_x, dst_y, width, height);
        return 0;
    }
    const Rect dst{dst_x, dst_y, width, height};
    try {
        if (pack->convert_copies_to_writes) {
            for (size_t i = 0; i < pack->uploads.size(); ++i) {
                const Upload& u = pack->uploads[i];
                if (!rects_intersect(Rect{u.x, u.y, u.width, u.height}, dst)) continue;
                // The copy is about to overwrite these uploads, so their sources are finalized
                // first.
                if (!finalize_source(*pack, u.source, false)) return 0;
            }
            std::vector<Upload> kept;
            for (const Upload& u : pack->uploads) {
                const bool inside = u.x >= dst.x && u.y >= dst.y && u.x + u.width <= dst.x + dst.width &&
                                    u.y + u.height <= dst.y + dst.height;
                // Rectangles wholly inside the destination are set aside to be captured again
                // after the copy. Those that only overlap it stay in the list and are cut by the
                // invalidation below.
                if (inside) {
                    const Source& s = *u.source;
                    pack->copy_updates.push_back(
                        CopyUpdate{Rect{s.x, s.y, s.width, s.height}, Rect{u.x, u.y, u.width, u.height}, u.splits});
                } else {
                    kept.push_back(u);
                }
            }
            pack->uploads = std::move(kept);
        }
        duck_texture_pack_invalidate(pack, dst_x, dst_y, width, height);
        pack->copy_pending = true;
        return 1;
    } catch (...) {
        pack->copy_updates.clear();
        return 0;
    }
}

// Captures the rectangles set aside by duck_texture_pack_begin_copy again, now with the copied
// words. Each keeps its live piece and split count, while the snapshot covers the full rectangle
// of the former source. The pending flag is cleared first, so a second call returns 0.
int duck_texture_pack_end_copy(DuckTexturePack* pack, const uint16_t* vram, size_t vram_words) {
    if (!pack || !pack->copy_pending || !vram || vram_words < kVramWords) return 0;
    pack->copy_pending = false;
    try {
        for (const CopyUpdate& update : pack->copy_updates) {
            auto source = capture_source(*pack, update.source_rect, vram, 0);
            if (!source) {
                pack->copy_updates.clear();
                return 0;
            }
            const Rect& r = update.upload_rect;
            pack->uploads.push_back(Upload{source, r.x, r.y, r.width, r.height, update.splits});
        }
    } catch (...) {
        pack->copy_updates.clear();
        return 0;
    }
    pack->copy_updates.clear();
    pack->match_cache.clear();
    ++pack->revision;
    return 1;
}

void duck_texture_pack_reset_tracking(DuckTexturePack* pack) {
    if (!pack) return;
    try {
        reset_tracking(*pack);
    } catch (...) {
        pack->match_cache.clear();
    }
}

// Gives `pack` its own copy of the tracking state of `from`, which is left unchanged. The new
// lists are built aside and moved in after the budget check and the flush of the dumps of `pack`,
// so a failure in either leaves the old rectangles in place.
int duck_texture_pack_copy_tracking(DuckTexturePack* pack, DuckTexturePack* from) {
    if (!pack || !from) return 0;
    if (pack == from) return 1;
    try {
        std::vector<Upload> uploads = from->uploads;
        std::vector<PageSource> page_sources = from->page_sources;
        std::unordered_map<const Source*, std::shared_ptr<Source>> clones;
        std::deque<std::shared_ptr<Source>> sources;
        uint64_t bytes = 0, observations = 0;
        const bool same_root = pack->root == from->root;
        // Looks up each source by its old address, so uploads and page sources that shared a
        // snapshot share one clone too, and its bytes are counted once. Sources without a
        // reference are not carried over.
        auto clone = [&](std::shared_ptr<Source>& ref) {
            auto found = clones.find(ref.get());
            if (found == clones.end()) {
                auto copy = std::make_shared<Source>(*ref);
                copy->owner = pack;
                // With a different root, observations already made are marked for dumping again;
                // with the same root, the dump history is taken over instead.
                if (!same_root && !copy->observations.empty()) copy->dump_pending = true;
                bytes += copy->words.size() * 2;
                observations += copy->observations.size();
                sources.push_back(copy);
                found = clones.emplace(ref.get(), copy).first;
            }
            ref = found->second;
        };
        // Cloning order becomes the order of `sources`, and capture_source evicts from the front
        // of that list.
        for (Upload& u : uploads) clone(u.source);
        for (PageSource& p : page_sources) clone(p.source);
        if (pack->snapshot_budget < bytes) return 0;
        std::string ignored;
        if (flush_dumps(*pack, ignored) != 1) return 0;
        pack->uploads = std::move(uploads);
        pack->page_sources = std::move(page_sources);
        pack->sources = std::move(sources);
        pack->snapshot_bytes = bytes;
        pack->observation_count = observations;
        if (same_root) pack->dump_history = from->dump_history;
        pack->rect_hashes.clear();
        pack->copy_updates.clear();
        pack->match_cache.clear();
        pack->copy_pending = false;
        ++pack->revision;
        return 1;
    } catch (...) {
        return 0;
    }
}
