// The in-memory resident pack, its writer and the pack file format.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mods/resident/psx_resident.h"

struct PSXResidentPack {
    struct FileRec {
        uint32_t lba = 0;
        uint32_t size = 0;
        uint32_t stored_bytes = 0;
        uint32_t stock = 0;
        uint32_t blob = 0;
    };
    struct DerivedRec {
        uint32_t file = 0;
        uint32_t kind = 0;
        std::array<uint8_t, 16> key{};
        uint32_t blob = 0;
    };
    struct Blob {
        uint64_t offset = 0;
        uint32_t size = 0;
        std::array<uint8_t, 32> sha256{};
    };
    std::vector<uint8_t> data;
    std::vector<FileRec> files;
    std::vector<DerivedRec> derived;
    std::vector<Blob> blobs;
    std::vector<uint32_t> lba_index;
    uint32_t modified_files = 0;
};

struct PSXResidentSink {
    PSXResidentPack* pack = nullptr;
    std::map<std::array<uint8_t, 32>, uint32_t> blob_by_hash;
    uint32_t file_count = 0;
    std::string error;
};

namespace resident {

using Key = std::array<uint8_t, 32>;

// Adds bytes as a blob (identical bytes share one); throws "pack size limit".
uint32_t add_blob(PSXResidentSink& sink, const uint8_t* bytes, uint32_t size);
// Fills the LBA index and the modified-file count.
void index_lba(PSXResidentPack& pack);
// The pack file's bytes before the blob area: header, records, metadata hash.
std::vector<uint8_t> pack_metadata(const PSXResidentPack& pack, const Key& key);
// Writes the pack to `path` through "<path>.<pid>.tmp" (exclusive, not
// following links, synced) renamed over it; throws with the reason.
void write_pack_file(const std::filesystem::path& path, const PSXResidentPack& pack, const Key& key);
// Reads and checks a pack file against the key and file count: every size,
// count and offset before it allocates, then both hashes. 0 when the file is
// absent, 1 accepted, -1 rejected.
int read_pack_file(const std::filesystem::path& path, const Key& key, uint32_t file_count, PSXResidentPack& out);
// Checks pack bytes held in memory the same way (the reader's core).
bool parse_pack(const uint8_t* bytes, uint64_t size, const Key& key, uint32_t file_count, PSXResidentPack& out);
// Removes pack files of `format` beside `cache_file` beyond the `keep` newest.
void prune(const std::filesystem::path& cache_file, const std::string& format, uint32_t keep);

constexpr uint64_t kMaxPackBytes = 2147483648ull;

}  // namespace resident
