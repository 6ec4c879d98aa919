// Upload tracking of the hash-named pack: which upload (with its CRC-32) put
// which still-valid words into VRAM, a 32 x 32-word cell index over it, and
// the tracking's saved form, the "HDT1" block.
#include <array>
#include <cstdlib>
#include <exception>
#include <new>

#include "content/hd_texture_pack_internal.h"

using namespace hd_pack;

namespace hd_pack {

// Splits a rectangle at the VRAM edges into one to four pieces, each with its offset in the source
// image. For x = 1000 and width 64, the first piece is 24 words wide at x 1000 with source 0, the
// second 40 wide at x 0 with source 24. Sizes outside 1 to 1024 by 1 to 512 give no pieces; within
// them the pieces never overlap.
std::vector<Fragment> physical_fragments(int64_t x, int64_t y, int64_t width, int64_t height) {
    std::vector<Fragment> out;
    if (width < 1 || width > 1024 || height < 1 || height > 512) return out;
    // The second modulo handles negative positions, because % keeps the sign in C++: -24 % 1024 is
    // -24, and adding 1024 gives 1000.
    const uint32_t x0 = static_cast<uint32_t>(((x % 1024) + 1024) % 1024);
    const uint32_t y0 = static_cast<uint32_t>(((y % 512) + 512) % 512);
    const uint32_t w1 = std::min<uint32_t>(uint32_t(width), 1024 - x0);
    const uint32_t h1 = std::min<uint32_t>(uint32_t(height), 512 - y0);
    const uint32_t w2 = uint32_t(width) - w1, h2 = uint32_t(height) - h1;
    out.push_back(Fragment{x0, y0, w1, h1, 0, 0});
    if (w2 > 0) out.push_back(Fragment{0, y0, w2, h1, w1, 0});
    if (h2 > 0) out.push_back(Fragment{x0, 0, w1, h2, 0, h1});
    if (w2 > 0 && h2 > 0) out.push_back(Fragment{0, 0, w2, h2, w1, h1});
    return out;
}

std::vector<Rect> physical_rects(int64_t x, int64_t y, int64_t width, int64_t height) {
    std::vector<Rect> out;
    for (const Fragment& f : physical_fragments(x, y, width, height)) out.push_back(f.rect());
    return out;
}

// Appends what is left of `f` outside `r`, in up to four disjoint strips: full-width ones above
// and below, then left and right between them. Cutting 2 x 2 at (4, 4) from 10 x 10 at the origin
// leaves 40 + 40 + 8 + 8 = 96 words. `out` must not be the vector that holds `f`, as appending
// could move it.
void subtract_fragment(const Fragment& f, const Rect& r, std::vector<Fragment>& out) {
    if (!intersects(f.rect(), r)) {
        out.push_back(f);
        return;
    }
    const uint32_t top = std::max(r.y, f.y), bottom = std::min(r.y + r.height, f.y + f.height);
    const uint32_t left = std::max(r.x, f.x), right = std::min(r.x + r.width, f.x + f.width);
    if (top > f.y) out.push_back(Fragment{f.x, f.y, f.width, top - f.y, f.src_x, f.src_y});
    // Each strip advances its source offset by as much as its corner moved, so every remaining
    // word still maps to its place in the upload.
    if (f.y + f.height > bottom)
        out.push_back(Fragment{f.x, bottom, f.width, f.y + f.height - bottom, f.src_x, f.src_y + (bottom - f.y)});
    if (left > f.x) out.push_back(Fragment{f.x, top, left - f.x, bottom - top, f.src_x, f.src_y + (top - f.y)});
    if (f.x + f.width > right)
        out.push_back(Fragment{right, top, f.x + f.width - right, bottom - top, f.src_x + (right - f.x),
                               f.src_y + (top - f.y)});
}

// Appends the cells a rectangle touches, numbered row by row. x = 30 with width 4 covers words 30
// to 33 and so cells 0 and 1.
void rect_cells(const Rect& r, std::vector<uint16_t>& out) {
    // Needed before the arithmetic below, where the - 1 would wrap around for an empty rectangle
    // at 0.
    if (r.empty()) return;
    const uint32_t cx0 = r.x / 32, cx1 = std::min((r.x + r.width - 1) / 32, kCellsX - 1);
    const uint32_t cy0 = r.y / 32, cy1 = std::min((r.y + r.height - 1) / 32, kCellsY - 1);
    for (uint32_t cy = cy0; cy <= cy1; ++cy)
        for (uint32_t cx = cx0; cx <= cx1; ++cx) out.push_back(static_cast<uint16_t>(cx + kCellsX * cy));
}

}  // namespace hd_pack

// Files an upload under the cells of its bounds, not of its fragments, so a cell may list an
// upload that holds no word there. The index keeps a raw pointer to the upload: once the `uploads`
// vector grows or shifts its elements, index_rebuild must run.
void HdTexturePack::index_add(Upload& upload) {
    if (upload.fragments.empty() || upload.bounds.empty()) return;
    upload_by_id[upload.id] = &upload;
    upload.cells.clear();
    rect_cells(upload.bounds, upload.cells);
    for (uint16_t c : upload.cells) upload_cells[c].push_back(upload.id);
}

void HdTexturePack::index_remove(Upload& upload) {
    // Uses the cell list stored by index_add, so removal works even after the fragments have
    // changed. Recomputing it from new bounds could leave stale ids behind.
    for (uint16_t c : upload.cells) {
        auto& cell = upload_cells[c];
        cell.erase(std::remove(cell.begin(), cell.end(), upload.id), cell.end());
    }
    upload.cells.clear();
    upload_by_id.erase(upload.id);
}

// Recreates cells, id map and overall bounds from `uploads`, which is the source of truth. It is
// needed whenever elements of that vector may have moved.
void HdTexturePack::index_rebuild() {
    for (auto& cell : upload_cells) cell.clear();
    upload_by_id.clear();
    tracked_bounds = Rect{};
    for (Upload& u : uploads) {
        u.cells.clear();
        index_add(u);
        tracked_bounds = unite(tracked_bounds, u.bounds);
    }
}

// Returns candidates only, as sharing a cell does not prove an overlap; callers must test the real
// geometry. Ids come sorted and once each, although an upload usually sits in several cells.
std::vector<uint64_t> HdTexturePack::index_collect(const std::vector<Rect>& rects) const {
    std::vector<uint64_t> ids;
    std::vector<uint16_t> cells;
    for (const Rect& r : rects) {
        if (r.empty()) continue;
        cells.clear();
        rect_cells(r, cells);
        for (uint16_t c : cells) ids.insert(ids.end(), upload_cells[c].begin(), upload_cells[c].end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Computes the common reflected CRC-32 with each word fed low byte first, so 0x1234 enters as
// 0x34, then 0x12, whatever the host's byte order. Null or empty input gives 0.
uint32_t hd_texture_crc32_words_le(const uint16_t* words, size_t count) {
    if (!words || !count) return 0;
    // Built once on first use; the language makes the initialisation of a local static
    // thread-safe.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc = table[(crc ^ (words[i] & 0xFF)) & 0xFF] ^ (crc >> 8);
        crc = table[(crc ^ (words[i] >> 8)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

namespace {

// Cuts the rectangle out of every tracked upload and drops those left without words. Empty or
// oversized rectangles change nothing.
void invalidate(HdTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height) {
    const uint16_t w16 = static_cast<uint16_t>(width), h16 = static_cast<uint16_t>(height);
    if (w16 == 0 || h16 == 0 || width > 1024 || height > 512 || pack->tracked_bounds.empty()) return;
    // A quick way out for writes far from anything tracked. It holds only for rectangles that do
    // not cross a VRAM edge, since a wrapped one also touches words on the opposite side. The
    // 64-bit sums keep a huge x or y from overflowing into range.
    if (uint64_t(x) + width <= 1024 && uint64_t(y) + height <= 512 &&
        !intersects(Rect{x, y, width, height}, pack->tracked_bounds))
        return;
    const std::vector<Rect> rects = physical_rects(x, y, width, height);
    const std::vector<uint64_t> candidates = pack->index_collect(rects);
    bool emptied = false;
    std::vector<Fragment> next;
    for (uint64_t id : candidates) {
        auto it = pack->upload_by_id.find(id);
        if (it == pack->upload_by_id.end()) continue;
        Upload& u = *it->second;
        for (const Rect& r : rects) {
            // The bounds are renewed after each cut, so the next rectangle is tested against what
            // is still left.
            if (!intersects(r, u.bounds)) continue;
            next.clear();
            for (const Fragment& f : u.fragments) subtract_fragment(f, r, next);
            u.fragments.swap(next);
            // Taken out and added again because smaller bounds may touch fewer cells.
            pack->index_remove(u);
            if (u.fragments.empty()) {
                u.bounds = Rect{};
                // The empty upload stays in the vector for now: erasing it here would shift the
                // others while the id map still points at them.
                emptied = true;
                break;
            }
            u.bounds = Rect{};
            for (const Fragment& f : u.fragments) u.bounds = unite(u.bounds, f.rect());
            pack->index_add(u);
        }
    }
    if (emptied) {
        pack->uploads.erase(std::remove_if(pack->uploads.begin(), pack->uploads.end(),
                                           [](const Upload& u) { return u.fragments.empty(); }),
                            pack->uploads.end());
        // The erase moved elements, so the stored pointers are stale. Without an erase,
        // `tracked_bounds` may stay larger than needed, which only makes the quick exit above
        // rarer.
        pack->index_rebuild();
    }
}

}  // namespace

// Records an upload as the current owner of its words, with the CRC of its first width * height
// words as its key. Returns 0 and tracks nothing new when the size is out of range or too few
// words are given.
int hd_texture_pack_track_upload(HdTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height,
                                 const uint16_t* words, size_t word_count, uint32_t* out_crc) {
    if (out_crc) *out_crc = 0;
    const uint16_t w16 = static_cast<uint16_t>(width), h16 = static_cast<uint16_t>(height);
    // Comparing with the 16-bit copies rejects sizes that do not fit, such as 65537, which would
    // narrow to 1.
    if (!pack || !words || width != w16 || height != h16 || w16 < 1 || w16 > 1024 || h16 < 1 || h16 > 512 ||
        word_count < size_t(w16) * h16)
        return 0;
    try {
        const uint32_t crc = hd_texture_crc32_words_le(words, size_t(w16) * h16);
        // Older uploads lose these words before the new one is added, so a word never has two
        // owners here. Done afterwards, it would cut the new upload itself away.
        invalidate(pack, x, y, w16, h16);
        Upload u;
        u.id = pack->next_upload_id++;
        u.texture_hash = crc;
        u.width = w16;
        u.height = h16;
        u.fragments = physical_fragments(x, y, w16, h16);
        for (const Fragment& f : u.fragments) u.bounds = unite(u.bounds, f.rect());
        pack->tracked_bounds = unite(pack->tracked_bounds, u.bounds);
        pack->uploads.push_back(std::move(u));
        // push_back may have moved the whole vector, so adding just the new upload would leave old
        // pointers dangling in the id map.
        pack->index_rebuild();
        if (out_crc) *out_crc = crc;
        return 1;
    } catch (const std::exception&) {
        // Out of memory half-way: whatever is tracked can no longer be trusted.
        hd_texture_pack_reset_tracking(pack);
        return 0;
    }
}

void hd_texture_pack_invalidate(HdTexturePack* pack, unsigned x, unsigned y, unsigned width, unsigned height) {
    if (!pack) return;
    try {
        invalidate(pack, x, y, width, height);
    } catch (const std::exception&) {
        // A cut abandoned half-way could leave overwritten words marked as valid and lead to wrong
        // matches. Forgetting everything only costs matches until textures are uploaded again.
        hd_texture_pack_reset_tracking(pack);
    }
}

// Keeps `next_upload_id`, so ids given out before the reset are not reused afterwards.
void hd_texture_pack_reset_tracking(HdTexturePack* pack) {
    if (!pack) return;
    pack->uploads.clear();
    for (auto& cell : pack->upload_cells) cell.clear();
    pack->upload_by_id.clear();
    pack->tracked_bounds = Rect{};
}

uint64_t hd_texture_pack_tracking_upload_count(HdTexturePack* pack) { return pack ? pack->uploads.size() : 0; }

// ---- The "HDT1" block ----

namespace {

// Limits shared by saving and parsing. Both counts at their maximum need 24 + 20 * 8192 + 12 *
// 262144 = 3309592 bytes, which fits under the byte limit.
constexpr uint32_t kMaxUploads = 8192;
constexpr uint64_t kMaxFragments = 262144;
constexpr uint64_t kMaxBlockBytes = 8388608;
// Header: tag, version, 64-bit next id, upload count, zero word. Upload: 64-bit id, hash, 16-bit
// width and height, fragment count. Fragment: six 16-bit values for position, size and source
// offset. Changing a layout means changing the parser and the writer together.
constexpr size_t kHeaderBytes = 24, kUploadBytes = 20, kFragmentBytes = 12;

// Writes byte by byte, low byte first, so a block does not depend on the host. Bits above 16 are
// dropped, which put32 relies on for its lower half.
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | (get16(p + 2) << 16); }
uint64_t get64(const uint8_t* p) { return uint64_t(get32(p)) | (uint64_t(get32(p + 4)) << 32); }

// The rules a fragment of an upload of `w` x `h` words must meet.
bool fragment_valid(const Fragment& f, uint32_t w, uint32_t h) {
    // A piece may not cross a VRAM edge, because wrapped uploads are stored already split. The
    // source part must also lie inside the upload.
    return f.width != 0 && f.height != 0 && f.x <= 1023 && f.y <= 511 && f.x + f.width <= 1024 &&
           f.y + f.height <= 512 && f.src_x < w && f.src_y < h && f.src_x + f.width <= w && f.src_y + f.height <= h;
}

// Checks the whole block and, if `out` is given, collects its uploads. On false, `out` may hold
// the uploads read so far and must be discarded.
bool parse_block(const uint8_t* data, size_t size, uint64_t& next_id, std::vector<Upload>* out) {
    if (!data || size < kHeaderBytes || size > kMaxBlockBytes) return false;
    if (std::memcmp(data, "HDT1", 4) != 0 || get32(data + 4) != 1) return false;
    next_id = get64(data + 8);
    const uint32_t count = get32(data + 16);
    if (next_id == 0 || get32(data + 20) != 0 || count > kMaxUploads) return false;
    size_t pos = kHeaderBytes;
    uint64_t total_fragments = 0, highest = 0;
    std::unordered_set<uint64_t> ids;
    for (uint32_t i = 0; i < count; ++i) {
        // `pos` never passes `size`, so this subtraction cannot wrap; adding to `pos` first would
        // lose that guarantee.
        if (size - pos < kUploadBytes) return false;
        const uint8_t* p = data + pos;
        Upload u;
        u.id = get64(p);
        u.texture_hash = get32(p + 8);
        const uint32_t w = get16(p + 12), h = get16(p + 14), nfrag = get32(p + 16);
        if (u.id == 0 || w < 1 || w > 1024 || h < 1 || h > 512 || nfrag == 0) return false;
        total_fragments += nfrag;
        // Tested before the fragment loop, so an absurd count fails at once. The 64-bit sum cannot
        // overflow with at most 8192 uploads.
        if (total_fragments > kMaxFragments) return false;
        u.width = uint16_t(w);
        u.height = uint16_t(h);
        pos += kUploadBytes;
        for (uint32_t k = 0; k < nfrag; ++k) {
            if (size - pos < kFragmentBytes) return false;
            const uint8_t* q = data + pos;
            Fragment f{get16(q), get16(q + 2), get16(q + 4), get16(q + 6), get16(q + 8), get16(q + 10)};
            if (!fragment_valid(f, w, h)) return false;
            // Fragments of one upload must be disjoint. Overlap between different uploads is not
            // tested here.
            for (const Fragment& e : u.fragments)
                if (intersects(e.rect(), f.rect())) return false;
            u.fragments.push_back(f);
            u.bounds = unite(u.bounds, f.rect());
            pos += kFragmentBytes;
        }
        // The id map holds one upload per id, so a repeated id would hide one of them.
        if (!ids.insert(u.id).second) return false;
        highest = std::max(highest, u.id);
        if (out) out->push_back(std::move(u));
    }
    // Trailing bytes are refused, and all ids must lie below the next one to be issued, so new
    // uploads cannot collide with loaded ones.
    return pos == size && highest < next_id;
}

}  // namespace

// Writes a block that the caller then owns and must release with free(). A null pack gives a valid
// 24-byte block with no uploads and next id 1. On failure both outputs stay null and zero.
int hd_texture_pack_tracking_state_save(HdTexturePack* pack, uint8_t** out_data, size_t* out_size) {
    if (out_data) *out_data = nullptr;
    if (out_size) *out_size = 0;
    if (!out_data || !out_size) return 0;
    const uint64_t next_id = pack ? pack->next_upload_id : 1;
    if (next_id == 0) return 0;
    uint64_t fragments = 0;
    if (pack) {
        // State is checked against the parser's limits before anything is allocated, so a block
        // that could not be loaded is not written.
        if (pack->uploads.size() > kMaxUploads) return 0;
        for (const Upload& u : pack->uploads) {
            if (u.id == 0 || u.id >= next_id || u.width < 1 || u.width > 1024 || u.height < 1 || u.height > 512 ||
                u.fragments.empty())
                return 0;
            fragments += u.fragments.size();
            if (fragments > kMaxFragments) return 0;
            for (const Fragment& f : u.fragments)
                if (!fragment_valid(f, u.width, u.height)) return 0;
        }
    }
    const size_t nuploads = pack ? pack->uploads.size() : 0;
    // For two uploads with three fragments in all this is 24 + 40 + 36 = 100 bytes.
    const uint64_t total = kHeaderBytes + kUploadBytes * uint64_t(nuploads) + kFragmentBytes * fragments;
    if (total > kMaxBlockBytes) return 0;
    auto* block = static_cast<uint8_t*>(std::malloc(total));
    if (!block) return 0;
    std::memcpy(block, "HDT1", 4);
    put32(block + 4, 1);
    put32(block + 8, uint32_t(next_id));
    put32(block + 12, uint32_t(next_id >> 32));
    put32(block + 16, uint32_t(nuploads));
    put32(block + 20, 0);
    size_t pos = kHeaderBytes;
    if (pack)
        for (const Upload& u : pack->uploads) {
            uint8_t* p = block + pos;
            put32(p, uint32_t(u.id));
            put32(p + 4, uint32_t(u.id >> 32));
            put32(p + 8, u.texture_hash);
            put16(p + 12, u.width);
            put16(p + 14, u.height);
            put32(p + 16, uint32_t(u.fragments.size()));
            pos += kUploadBytes;
            for (const Fragment& f : u.fragments) {
                uint8_t* q = block + pos;
                // The checks above bound these values by 1024, so 16 bits hold them without loss.
                put16(q, f.x);
                put16(q + 2, f.y);
                put16(q + 4, f.width);
                put16(q + 6, f.height);
                put16(q + 8, f.src_x);
                put16(q + 10, f.src_y);
                pos += kFragmentBytes;
            }
        }
    *out_data = block;
    *out_size = total;
    return 1;
}

// Applies the same rules as a load but keeps nothing. Running out of memory also counts as not
// valid.
int hd_texture_pack_tracking_state_check(const uint8_t* data, size_t size) {
    try {
        uint64_t next_id = 0;
        return parse_block(data, size, next_id, nullptr) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Replaces the tracking of the pack and leaves its replacement entries alone. Without a pack it
// only checks the block.
int hd_texture_pack_tracking_state_load(HdTexturePack* pack, const uint8_t* data, size_t size) {
    try {
        uint64_t next_id = 0;
        std::vector<Upload> uploads;
        // Parses into a local vector, so a bad block is rejected before the pack is touched.
        if (!parse_block(data, size, next_id, pack ? &uploads : nullptr)) return 0;
        if (!pack) return 1;
        // Build the new index aside first, so that a failure leaves the pack as it was.
        HdTexturePack staged;
        staged.uploads = std::move(uploads);
        staged.index_rebuild();
        // Swapping keeps the addresses of the uploads that the staged index holds.
        pack->next_upload_id = next_id;
        pack->uploads.swap(staged.uploads);
        // The cells and the id map must move together with the uploads, since they refer to each
        // other by id and address.
        for (unsigned c = 0; c < kCellsX * kCellsY; ++c) pack->upload_cells[c].swap(staged.upload_cells[c]);
        pack->upload_by_id.swap(staged.upload_by_id);
        pack->tracked_bounds = staged.tracked_bounds;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}
