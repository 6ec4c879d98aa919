// The DuckStation-format pack as a whole: the object behind the function
// interface of duck_texture_pack.h, shared by its opening, tracking, matching,
// decoding and dumping files.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/duck_texture_pack.h"

namespace duck_pack {

struct Rect {
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

inline bool rects_intersect(const Rect& a, const Rect& b) {
    return a.width && a.height && b.width && b.height && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}
inline Rect rect_intersection(const Rect& a, const Rect& b) {
    const uint32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const uint32_t x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// How draws used one snapshot: the area read (relative to the snapshot) and
// the palette it was read with.
struct Observation {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    uint16_t palette[256] = {};
    uint64_t palette_hash = 0;
    uint16_t palette_count = 0;
    uint16_t clut_x = 0, clut_y = 0;
    uint16_t page_x = 0, page_y = 0;
    uint8_t format = 0;
    bool semi_transparent = false;
};

// A VRAM snapshot taken at an upload (kind 0) or of a whole texture page (kind 1).
struct Source {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    uint64_t hash = 0;
    std::vector<uint16_t> words;
    std::vector<Observation> observations;
    DuckTexturePack* owner = nullptr;
    uint8_t kind = 0;
    bool sampled = false;
    bool dump_pending = false;
};

// The part of a snapshot still intact in VRAM.
struct Upload {
    std::shared_ptr<Source> source;
    uint32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t splits = 0;
};

struct PageSource {
    std::shared_ptr<Source> source;
    uint8_t format = 0;
    uint16_t clut_x = 0, clut_y = 0;
};

struct CopyUpdate {
    Rect source_rect;
    Rect upload_rect;
    uint32_t splits = 0;
};

struct RectHash {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    uint64_t hash = 0;
    const uint16_t* vram = nullptr;
};

struct MatchCache {
    uint16_t page_x = 0, page_y = 0;
    uint8_t depth = 0, u_min = 0, u_max = 0, v_min = 0, v_max = 0;
    uint16_t clut_x = 0, clut_y = 0;
    const uint16_t* vram = nullptr;
    uint64_t vram_words = 0;
    uint32_t semi_transparent = 0;
    int result = 0;
    std::vector<DuckTextureMatch> parts;
};

struct Image {
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
};

struct Decode {
    uint32_t state = 0;  // 0 queued, 1 decoding, 2 ready, 3 failed
    std::string path;
    std::shared_ptr<Image> image;
    uint64_t last_use = 0;
};

struct Dump {
    std::filesystem::path path;
    std::shared_ptr<Image> image;
};

struct DumpHistory {
    std::unordered_set<std::string> stems;
    std::deque<std::string> order;
};

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::unordered_map<uint64_t, Decode> decodes;
    std::deque<uint64_t> decode_queue;
    std::deque<Dump> dump_queue;
    std::thread thread;
    uint64_t decode_budget = 67108864;
    uint64_t decoded_bytes = 0;
    uint64_t queued_dump_bytes = 0;
    uint64_t use_clock = 0;
    uint64_t decoded_images = 0;
    uint64_t decode_evictions = 0;
    // Written under the lock; a decode in progress also reads it to give up early.
    std::atomic<bool> stop{false};
    bool writing = false;
    std::string error;
};

struct Entry {
    DuckTextureKey key;
    std::string path;
    bool ambiguous = false;
};

struct PageGroup {
    uint32_t offset_x = 0, offset_y = 0, width = 0, height = 0;
    std::unordered_map<uint64_t, std::vector<size_t>> by_hash;
};

// Limits of the whole program; tests may lower the file-count ones.
constexpr uint64_t kMaxUploads = 8192;
constexpr uint64_t kMaxSources = 8192;
constexpr uint64_t kMaxObservations = 8192;
constexpr size_t kMaxDumpHistory = 8192;
constexpr size_t kMatchCacheSize = 256;
constexpr size_t kMaxParts = 64;

}  // namespace duck_pack

struct DuckTexturePack {
    std::string root;
    std::string notes;
    std::string info_text;
    std::filesystem::path replacements_dir, dumps_dir;
    std::vector<duck_pack::Entry> entries;
    std::unordered_map<uint64_t, std::vector<size_t>> upload_index[3];
    std::unordered_map<uint64_t, duck_pack::PageGroup> page_index[3];
    std::unordered_map<std::string, size_t> names;
    std::vector<duck_pack::Upload> uploads;
    std::vector<duck_pack::PageSource> page_sources;
    std::deque<std::shared_ptr<duck_pack::Source>> sources;
    std::vector<duck_pack::CopyUpdate> copy_updates;
    bool copy_pending = false;
    std::deque<duck_pack::RectHash> rect_hashes;
    std::deque<duck_pack::MatchCache> match_cache;
    std::shared_ptr<duck_pack::DumpHistory> dump_history;

    uint16_t max_vram_write_splits = 0;
    uint16_t max_vram_write_coalesce_width = 0;
    uint16_t max_vram_write_coalesce_height = 0;
    uint16_t dump_texture_width_threshold = 16;
    uint16_t dump_texture_height_threshold = 16;
    uint16_t dump_vram_write_width_threshold = 128;
    uint16_t dump_vram_write_height_threshold = 128;
    bool dump_texture_pages = false;
    bool dump_full_texture_pages = false;
    bool dump_texture_force_alpha_channel = false;
    bool dump_vram_write_force_alpha_channel = true;
    bool dump_c16_textures = false;
    bool reduce_palette_range = true;
    bool convert_copies_to_writes = false;
    bool replacement_scale_linear_filter = false;

    uint64_t snapshot_bytes = 0;
    uint64_t observation_count = 0;
    uint64_t dumps_queued = 0;
    uint64_t snapshot_budget = 67108864;
    uint64_t rect_hash_limit = 256;
    uint64_t revision = 1;

    std::string dump_error;
    uint64_t note_count = 0;
    uint64_t ambiguous_count = 0;
    bool budget_noted = false;
    uint32_t draw_counter = 0;
    std::chrono::steady_clock::time_point next_checkpoint;

    duck_pack::Worker worker;

    DuckTexturePack();
    ~DuckTexturePack();
    DuckTexturePack(const DuckTexturePack&) = delete;
    DuckTexturePack& operator=(const DuckTexturePack&) = delete;
};

namespace duck_pack {

// Opening (duck_pack_open.cpp).
void note(DuckTexturePack& pack, const std::string& text);
// Reads config.yaml text into the pack's settings and aliases.
void parse_config(DuckTexturePack& pack, const std::string& text);
// Adds one replacement; throws with the entry-limit message when full.
void add_entry(DuckTexturePack& pack, const DuckTextureKey& key, const std::string& path);

// Tracking (duck_pack_tracking.cpp).
std::shared_ptr<Source> capture_source(DuckTexturePack& pack, const Rect& rect, const uint16_t* vram, uint8_t kind);
void retire_unused(DuckTexturePack& pack);

// Matching (duck_pack_match.cpp): the VRAM rectangle a draw samples.
bool query_rect(const HdTextureDrawQuery* query, Rect& rect);

// Worker (duck_pack_worker.cpp).
void start_worker(DuckTexturePack& pack);  // under the worker mutex
void stop_worker(DuckTexturePack& pack);

// Dumps (duck_pack_dumps.cpp).
bool finalize_source(DuckTexturePack& pack, const std::shared_ptr<Source>& source, bool keep_observations);
int record_usage(DuckTexturePack& pack, const std::shared_ptr<Source>& source, const Rect& rect,
                 const HdTextureDrawQuery& query, int semi_transparent);
// Writes one dump job (on the worker thread); an empty text on success.
std::string write_dump(const Dump& dump);
int flush_dumps(DuckTexturePack& pack, std::string& error);

// Writes a message into a caller's buffer with snprintf semantics.
inline void put_error(char* error, size_t size, const std::string& text) {
    if (error && size) std::snprintf(error, size, "%s", text.c_str());
}

// Test-only: lowered scan limits (0 restores the program's) and an injected
// failure of the temporary dump file's creation.
void set_scan_limits_for_test(uint64_t directory_entries, uint64_t files);
uint64_t scan_entry_limit();
uint64_t file_limit();
void inject_dump_create_failure_for_test(bool fail);

}  // namespace duck_pack
