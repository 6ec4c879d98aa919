// The resident pack reader: any bytes, read with a fixed key and file count,
// are either rejected or give a pack whose every record, blob and lookup lies
// inside its blob area.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_common.h"
#include "mods/resident/resident_pack.h"
#include "platform/checksum.h"

using namespace zendrel_fuzz;

namespace {

constexpr uint32_t kFiles = 2;

resident::Key fixed_key() {
    resident::Key k;
    for (size_t i = 0; i < k.size(); ++i) k[i] = (uint8_t)(0xA0 + i);
    return k;
}

std::vector<uint8_t> file_bytes(const PSXResidentPack& pack) {
    std::vector<uint8_t> b = resident::pack_metadata(pack, fixed_key());
    b.insert(b.end(), pack.data.begin(), pack.data.end());
    return b;
}

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    PSXResidentPack pack;
    PSXResidentSink sink;
    sink.pack = &pack;
    sink.file_count = kFiles;
    std::vector<uint8_t> a(4096), b(2048);
    for (size_t i = 0; i < a.size(); ++i) a[i] = (uint8_t)(i * 3);
    for (size_t i = 0; i < b.size(); ++i) b[i] = (uint8_t)(i * 5);
    pack.files.push_back({100, 2049, 4096, 1, resident::add_blob(sink, a.data(), 4096)});
    pack.files.push_back({300, 2048, 2048, 0, resident::add_blob(sink, b.data(), 2048)});
    out.push_back(file_bytes(pack));
    const uint8_t key[16] = {1};
    psx_resident_emit(&sink, 1, 9, key, a.data(), 100);
    out.push_back(file_bytes(pack));
    pack.files[1].blob = 0;  // two files on one blob is allowed when sizes agree
    pack.files[1].size = 4000;
    pack.files[1].stored_bytes = 4096;
    out.push_back(file_bytes(pack));
    return out;
}

uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint64_t get64(const uint8_t* p) { return get32(p) | (uint64_t)get32(p + 4) << 32; }

// Every mutation breaks a SHA-256 the reader checks first, which would hide
// the records behind it: for inputs of even size the blob hashes and the
// metadata hash are written anew for the layout the header gives, so the
// records' own checks are reached; odd sizes keep the bytes as they came.
std::vector<uint8_t> with_hashes_recomputed(const uint8_t* data, size_t size) {
    std::vector<uint8_t> b(data, data + size);
    if (size % 2 != 0 || size < 64) return b;
    const uint64_t f = get32(&b[12]), d = get32(&b[16]), n = get32(&b[20]);
    const uint64_t meta = 96 + 20 * f + 28 * d + 48 * n;
    if (meta > size) return b;
    const uint64_t area = size - meta;
    for (uint64_t i = 0; i < n; ++i) {
        uint8_t* r = &b[64 + 20 * f + 28 * d + 48 * i];
        const uint64_t offset = get64(r), bytes = get32(r + 8);
        if (offset <= area && bytes <= area - offset) psx_sha256_compute(&b[meta + offset], bytes, r + 16);
    }
    psx_sha256_compute(b.data(), meta - 32, &b[meta - 32]);
    return b;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz_resident_pack: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* raw, size_t size) {
    const std::vector<uint8_t> input = with_hashes_recomputed(raw, size);
    const uint8_t* data = input.data();
    PSXResidentPack pack;
    if (!resident::parse_pack(data, size, fixed_key(), kFiles, pack)) {
        if (!pack.files.empty() || !pack.data.empty()) fault("a rejected file left records behind");
        return 0;
    }
    if (pack.files.size() != kFiles || pack.lba_index.size() != kFiles) fault("file count");
    const uint8_t* begin = pack.data.data();
    const uint8_t* end = begin + pack.data.size();
    for (uint32_t i = 0; i < kFiles; ++i) {
        uint32_t file_size = 0, stored = 0;
        const uint8_t* p = psx_resident_file(&pack, i, &file_size, &stored);
        if (!p || p < begin || stored > (size_t)(end - p) || file_size > stored) fault("file outside the blob area");
        uint32_t found = 0;
        const uint8_t* s = psx_resident_find_lba(&pack, psx_resident_file_lba(&pack, i), 2048, &found);
        if (s && (s < begin || 2048 > end - s)) fault("lookup outside the blob area");
    }
    for (uint32_t i = 0; i < psx_resident_derived_count(&pack); ++i) {
        uint32_t file = 0, kind = 0, bytes = 0;
        uint8_t key[16];
        const uint8_t* p = psx_resident_derived(&pack, i, &file, &kind, key, &bytes);
        if (!p || file >= kFiles || p < begin || bytes > (size_t)(end - p)) fault("derived record outside");
    }
    // What was accepted writes back at the same size with the same blob area
    // (the reserved words of blob records are not kept).
    const std::vector<uint8_t> again = file_bytes(pack);
    if (again.size() != size ||
        std::memcmp(again.data() + (size - pack.data.size()), data + (size - pack.data.size()), pack.data.size()) != 0)
        fault("accepted bytes do not round-trip");
    return 0;
}
