// Memory-card images: two slots backed by raw 131072-byte files (1024 frames
// of 128 bytes). Every file write goes to a temporary file in the same folder
// that is flushed and renamed over the card, so a crash or a full disk never
// destroys the previous good copy. File functions return 0 or -1.
#pragma once

#include <cstdint>
#include <string>

constexpr std::uint32_t MEMCARD_SIZE = 131072;
constexpr std::uint32_t MEMCARD_FRAMES = 1024;
constexpr std::uint32_t MEMCARD_PATH_MAX = 512;  // path field, terminator included

// Start-up binding record: per slot a path (null or empty = default) and an
// enabled flag.
struct MemcardSlotConfig {
    const char* path1;
    std::int32_t enabled1;
    const char* path2;
    std::int32_t enabled2;
};

struct MemcardSummary {
    std::int32_t exists;
    std::int32_t valid;
    std::int32_t used_blocks;
    std::int32_t total_blocks;
    std::uint8_t used[15];
    std::int64_t mtime;
    std::uint64_t bytes_read;
};

void memcard_init_slots(const char* dir, const MemcardSlotConfig* config);
void memcard_init(const char* dir);
int memcard_is_present(int slot);
int memcard_read_sector(int slot, std::uint32_t sector, std::uint8_t* out128);
int memcard_write_sector(int slot, std::uint32_t sector, const std::uint8_t* in128);
// A failed write keeps the slot modified (retried at the next flush) and is
// reported once on standard error and through the notice set below, until a
// write of that slot succeeds again.
void memcard_flush(int slot);
void memcard_flush_all();
// The notice for a card whose saves do not reach its file (a failed write,
// a file another program holds) after its line on standard error (null: none).
void memcard_set_notice(void (*notice)(const char* text));
// The notice for a card file refused when the slots are bound or reloaded
// (not taken, or not created: the slot stays empty) after its line on
// standard error; null: the notice above takes it.
void memcard_set_load_notice(void (*notice)(const char* text));
// At exit, after the last flush: each card still unsaved is written to
// "<card>.unsaved-<time>.mcd" beside it (or in the temporary folder when its
// folder takes no file) and the path is printed. Returns the cards rescued.
int memcard_rescue_unsaved();
void memcard_format(std::uint8_t* image);
int memcard_format_file(const char* path);
int memcard_summary_path(const char* path, MemcardSummary* summary);
int memcard_rebind_dir(const char* dir);
int memcard_rebind_paths(const char* path1, const char* path2);
int memcard_rebind_path(int slot, const char* path);
int memcard_reload_bound();
int memcard_import_raw(int slot, const std::uint8_t* src);
int memcard_export_raw(int slot, std::uint8_t* dst);
// path_out, when given, receives up to MEMCARD_PATH_MAX bytes.
int memcard_debug_info(int slot, char* path_out, std::uint8_t* first2_out, int* present_out, int* dirty_out);
std::uint32_t memcard_debug_read_buffer(int slot, std::uint32_t offset, std::uint32_t len, std::uint8_t* dst);
void memcard_ensure_dir(const char* path);

// The two steps of a safe card-file write: the data goes whole into a
// temporary file beside the target (flushed to disk), then the temporary file
// is renamed over the target. A failure at either step leaves the old file as
// it was. memcard_write_file does both.
int memcard_stage_file(const char* path, const std::uint8_t* data, std::uint32_t size, std::string* tmp_out);
int memcard_commit_file(const std::string& tmp, const char* path);
int memcard_write_file(const char* path, const std::uint8_t* data, std::uint32_t size);
