// The hash-named pack as a whole: the object behind hd_texture_pack.h, shared
// by its opening, tracking, saved-state, matching and decoding files.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/hd_texture_pack.h"

namespace hd_pack {

// Half-open VRAM rectangle in words.
struct Rect {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width == 0 || height == 0; }
};

inline bool intersects(const Rect& a, const Rect& b) {
    return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The smallest rectangle holding both; an empty box yields the other one.
inline Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const uint32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const uint32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A still-valid piece of an upload: its place in VRAM and where its top-left
// word lies inside the uploaded rectangle.
struct Fragment {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t src_x = 0, src_y = 0;
    Rect rect() const { return Rect{x, y, width, height}; }
};

struct Upload {
    uint64_t id = 0;
    uint32_t texture_hash = 0;
    uint16_t width = 0, height = 0;
    Rect bounds;
    std::vector<Fragment> fragments;
    std::vector<uint16_t> cells;
};

struct EntryRecord {
    uint32_t texture_hash = 0;
    uint32_t clut_hash = 0;
    std::string path;
    std::string name;
    bool ambiguous = false;
};

struct DecodedImage {
    std::vector<uint8_t> rgba;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct DecodeItem {
    int state = 0;  // 0 queued, 1 decoding, 2 ready, 3 failed
    std::string path;
    std::shared_ptr<DecodedImage> image;
    uint64_t bytes = 0;
    uint64_t last_use = 0;
};

constexpr uint64_t kDefaultDecodeBudget = 67108864;
constexpr size_t kMaxQueuedDecodes = 32;
constexpr unsigned kCellsX = 32, kCellsY = 16;

struct DecodeCache {
    std::mutex mutex;
    std::condition_variable wake;
    std::unordered_map<uint64_t, DecodeItem> items;
    std::deque<uint64_t> queue;
    std::thread worker;
    uint64_t budget = kDefaultDecodeBudget;
    uint64_t used = 0;
    uint64_t use_counter = 0;
    bool started = false;
    // Written under the lock; a decode in progress also reads it to give up early.
    std::atomic<bool> stop{false};
};

inline uint64_t make_key(uint32_t texture_hash, uint32_t clut_hash) {
    return (static_cast<uint64_t>(texture_hash) << 32) | clut_hash;
}

// Writes `message` into the caller's buffer, truncated and always terminated.
inline void set_error(char* error, size_t size, const char* message) {
    if (!error || !size) return;
    std::snprintf(error, size, "%s", message ? message : "");
}

// VRAM pieces of a rectangle with any x and y, wrapped at the right and
// bottom edges of VRAM; none for a width outside 1..1024 or height outside 1..512.
std::vector<Fragment> physical_fragments(int64_t x, int64_t y, int64_t width, int64_t height);
std::vector<Rect> physical_rects(int64_t x, int64_t y, int64_t width, int64_t height);
// The pieces of `f` outside `r`, each with its source position kept consistent.
void subtract_fragment(const Fragment& f, const Rect& r, std::vector<Fragment>& out);
// The 32 x 32-word index cells a rectangle touches, row by row.
void rect_cells(const Rect& r, std::vector<uint16_t>& out);

}  // namespace hd_pack

struct HdTexturePack {
    std::string root;
    std::string replacement_dir;
    std::unordered_map<uint64_t, hd_pack::EntryRecord> entries;
    std::unordered_set<uint32_t> texture_hashes;
    uint32_t identity = 0;
    uint64_t png_files = 0;
    uint64_t ambiguous = 0;
    uint64_t aliases = 0;
    uint64_t next_upload_id = 1;
    std::vector<hd_pack::Upload> uploads;
    std::vector<uint64_t> upload_cells[hd_pack::kCellsX * hd_pack::kCellsY];
    std::unordered_map<uint64_t, hd_pack::Upload*> upload_by_id;
    hd_pack::Rect tracked_bounds;
    hd_pack::DecodeCache decode_cache;

    HdTexturePack() {
        entries.max_load_factor(1.0f);
        texture_hashes.max_load_factor(1.0f);
        upload_by_id.max_load_factor(1.0f);
        decode_cache.items.max_load_factor(1.0f);
    }

    // Index operations over `uploads`.
    void index_add(hd_pack::Upload& upload);
    void index_remove(hd_pack::Upload& upload);
    void index_rebuild();
    std::vector<uint64_t> index_collect(const std::vector<hd_pack::Rect>& rects) const;
};

namespace hd_pack {
// Stops the decode worker and joins it (destruction of a pack).
void stop_worker(HdTexturePack* pack);
// Tests lower the folder scans' entry and file limits; 0 restores a default.
void set_scan_limits_for_test(uint64_t directory_entries, uint64_t files);
}  // namespace hd_pack
