// The resident pack file: writer, checked reader, blobs and pruning.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "mods/resident/resident_pack.h"
#include "platform/checksum.h"

namespace resident {
namespace {

// Eight characters without a closing NUL, so they are compared and written by length.
constexpr char kMagic[8] = {'P', 'S', 'X', 'R', 'E', 'S', '0', '1'};

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01. get32
// reads it back.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
// The top byte is widened before its shift; as a plain int, 0x80 or more would reach the sign bit.
uint32_t get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint64_t get64(const uint8_t* p) { return get32(p) | ((uint64_t)get32(p + 4) << 32); }

Key sha(const uint8_t* p, size_t n) {
    Key k;
    psx_sha256_compute(p, n, k.data());
    return k;
}

// Header fields that decide the file's layout; false when they do not fit
// the size. `meta` is the byte count before the blob area.
bool check_header(const uint8_t* h, uint64_t size, const Key& key, uint32_t file_count, uint64_t& meta) {
    if (std::memcmp(h, kMagic, 8) != 0 || get32(h + 8) != 1 || get32(h + 12) != file_count) return false;
    if (std::memcmp(h + 24, key.data(), 32) != 0) return false;
    const uint64_t f = get32(h + 12), d = get32(h + 16), b = get32(h + 20);
    // 64 header bytes and a 32-byte hash, plus the three tables. Two files, one derived entry and
    // three blobs give 96 + 40 + 28 + 144 = 308. The 64-bit sum cannot wrap for 32-bit counts.
    meta = 96 + 20 * f + 28 * d + 48 * b;
    const uint64_t area = get64(h + 56);
    // The blob area must fill the rest of the file exactly, so both truncated files and trailing
    // bytes are refused.
    return meta <= size && area == size - meta;
}

}  // namespace

// Returns the index of the blob with these contents, appending it only when its hash is new. Equal
// contents therefore share one blob, and file and derived entries refer to it by index.
uint32_t add_blob(PSXResidentSink& sink, const uint8_t* bytes, uint32_t size) {
    // A blob larger than the whole area can never fit, nor be a duplicate of
    // one that did: refused before its bytes are hashed.
    if (size > kMaxPackBytes) throw std::runtime_error("pack size limit");
    const Key hash = sha(bytes, size);
    const auto found = sink.blob_by_hash.find(hash);
    if (found != sink.blob_by_hash.end()) return found->second;
    std::vector<uint8_t>& data = sink.pack->data;
    // Rounds the start up to a multiple of 16: with 20 bytes stored, the next blob begins at 32
    // and the resize below fills the gap with zeros.
    const uint64_t offset = (data.size() + 15) & ~uint64_t(15);
    if (offset + size > kMaxPackBytes) throw std::runtime_error("pack size limit");
    data.resize(offset);
    data.insert(data.end(), bytes, bytes + size);
    const uint32_t index = (uint32_t)sink.pack->blobs.size();
    sink.pack->blobs.push_back({offset, size, hash});
    sink.blob_by_hash.emplace(hash, index);
    return index;
}

// Sorts indices rather than the files themselves, because derived entries refer to files by
// position. Must be run again after `files` changes.
void index_lba(PSXResidentPack& pack) {
    pack.lba_index.resize(pack.files.size());
    for (uint32_t i = 0; i < pack.lba_index.size(); ++i) pack.lba_index[i] = i;
    std::sort(pack.lba_index.begin(), pack.lba_index.end(),
              [&](uint32_t a, uint32_t b) { return pack.files[a].lba < pack.files[b].lba; });
    pack.modified_files = 0;
    for (const auto& f : pack.files) pack.modified_files += f.stock == 0 ? 1 : 0;
}

// Builds everything before the blob area: header, file, derived and blob tables, then a hash over
// all of it. Field order and record sizes must match check_header and parse_pack.
std::vector<uint8_t> pack_metadata(const PSXResidentPack& pack, const Key& key) {
    std::vector<uint8_t> b(kMagic, kMagic + 8);
    put32(b, 1);
    put32(b, (uint32_t)pack.files.size());
    put32(b, (uint32_t)pack.derived.size());
    put32(b, (uint32_t)pack.blobs.size());
    b.insert(b.end(), key.begin(), key.end());
    put64(b, pack.data.size());
    for (const auto& f : pack.files) {
        put32(b, f.lba);
        put32(b, f.size);
        put32(b, f.stored_bytes);
        put32(b, f.stock);
        put32(b, f.blob);
    }
    for (const auto& d : pack.derived) {
        put32(b, d.file);
        put32(b, d.kind);
        b.insert(b.end(), d.key.begin(), d.key.end());
        put32(b, d.blob);
    }
    for (const auto& bl : pack.blobs) {
        put64(b, bl.offset);
        put32(b, bl.size);
        // Filler that puts the hash at byte 16 of the 48-byte record, where parse_pack reads it.
        put32(b, 0);
        b.insert(b.end(), bl.sha256.begin(), bl.sha256.end());
    }
    const Key h = sha(b.data(), b.size());
    b.insert(b.end(), h.begin(), h.end());
    return b;
}

// Checks sizes, then the metadata hash, then the table references, then each blob's hash. `out` is
// emptied first and filled only at the end, so a refused pack leaves it empty.
bool parse_pack(const uint8_t* bytes, uint64_t size, const Key& key, uint32_t file_count, PSXResidentPack& out) {
    out = PSXResidentPack();
    uint64_t meta = 0;
    // The 64-byte minimum comes first because check_header reads that many bytes.
    if (size < 64 || size > kMaxPackBytes || !check_header(bytes, size, key, file_count, meta)) return false;
    const uint32_t f = get32(bytes + 12), d = get32(bytes + 16), b = get32(bytes + 20);
    const uint64_t area = size - meta;
    if (sha(bytes, meta - 32) != *reinterpret_cast<const Key*>(bytes + meta - 32)) return false;
    PSXResidentPack p;
    const uint8_t* r = bytes + 64;
    // The counts are already known to fit the file's size, so a damaged count cannot cause a huge
    // allocation here.
    p.files.resize(f);
    for (auto& x : p.files) {
        x = {get32(r), get32(r + 4), get32(r + 8), get32(r + 12), get32(r + 16)};
        r += 20;
    }
    p.derived.resize(d);
    for (auto& x : p.derived) {
        x.file = get32(r);
        x.kind = get32(r + 4);
        std::memcpy(x.key.data(), r + 8, 16);
        x.blob = get32(r + 24);
        r += 28;
    }
    p.blobs.resize(b);
    for (auto& x : p.blobs) {
        x.offset = get64(r);
        x.size = get32(r + 8);
        std::memcpy(x.sha256.data(), r + 16, 32);
        r += 48;
        // Compares with the space left instead of adding offset and size, which could wrap.
        if (x.offset > area || x.size > area - x.offset) return false;
    }
    for (const auto& x : p.files) {
        if (x.blob >= b || p.blobs[x.blob].size != x.stored_bytes) return false;
        // The stored length is the size rounded up to whole 2048-byte sectors: 5000 bytes must be
        // stored as 6144. An empty file stores nothing.
        if (x.stored_bytes % 2048 != 0 || x.stored_bytes < x.size || x.stored_bytes - x.size > 2047) return false;
    }
    for (const auto& x : p.derived)
        if (x.blob >= b || x.file >= f) return false;
    const uint8_t* blob_area = bytes + meta;
    // Safe to read because every offset and size was checked against the area above.
    for (const auto& x : p.blobs)
        if (sha(blob_area + x.offset, x.size) != x.sha256) return false;
    p.data.assign(blob_area, blob_area + area);
    index_lba(p);
    out = std::move(p);
    return true;
}

// Returns 1 for a valid pack, 0 when the file does not exist and -1 for any other failure, so a
// caller can tell an absent cache from an unusable one.
int read_pack_file(const std::filesystem::path& path, const Key& key, uint32_t file_count, PSXResidentPack& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : -1;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // The size limit is applied before the buffer is allocated.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 64 || (uint64_t)st.st_size > kMaxPackBytes)
        return -1;
    const uint64_t size = (uint64_t)st.st_size;
    auto read_at = [&](uint8_t* to, uint64_t n, uint64_t at) {
        while (n > 0) {
            // Asks for at most 1 GiB at a time, and a short read simply continues from where it
            // stopped.
            const ssize_t got = ::pread(fd, to, n > (1u << 30) ? (1u << 30) : n, (off_t)at);
            // Zero means the file ended early, for example because it shrank after fstat; that
            // counts as failure.
            if (got <= 0) return false;
            to += got;
            at += (uint64_t)got;
            n -= (uint64_t)got;
        }
        return true;
    };
    uint8_t header[64];
    uint64_t meta = 0;
    // Checking the header alone first turns away a pack with another key without reading the rest.
    if (!read_at(header, 64, 0) || !check_header(header, size, key, file_count, meta)) return -1;
    // The header fits the size: the whole file is read once and checked.
    std::vector<uint8_t> bytes(size);
    std::memcpy(bytes.data(), header, 64);
    if (!read_at(bytes.data() + 64, size - 64, 64)) return -1;
    return parse_pack(bytes.data(), size, key, file_count, out) ? 1 : -1;
}

// Writes a temporary file beside the target and renames it into place, so a reader sees the old
// pack or the complete new one, never a partial one. Throws on failure.
void write_pack_file(const std::filesystem::path& path, const PSXResidentPack& pack, const Key& key) {
    const std::vector<uint8_t> meta = pack_metadata(pack, key);
    const std::filesystem::path tmp = path.string() + "." + std::to_string(::getpid()) + ".tmp";
    // The process id keeps two processes from sharing a name, and O_EXCL fails instead of reusing
    // a leftover file.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp.string());
    auto write_all = [&](const uint8_t* p, size_t n) {
        while (n > 0) {
            const ssize_t put = ::write(fd, p, n);
            if (put <= 0) return false;
            p += put;
            n -= (size_t)put;
        }
        return true;
    };
    // The data is flushed before the rename; otherwise a crash could leave the final name on
    // incomplete contents.
    const bool ok = write_all(meta.data(), meta.size()) && write_all(pack.data.data(), pack.data.size()) &&
                    ::fsync(fd) == 0;
    // The close comes first in the condition so that it also runs when writing failed.
    if (::close(fd) != 0 || !ok) {
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + tmp.string());
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot publish " + path.string());
    }
    // Flushes the directory so that the rename itself survives a crash. This is best effort: the
    // pack is already in place, so a failure is ignored.
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Keeps the `keep` newest packs of this format besides `cache_file`, which is never a candidate.
// Errors are swallowed, so a failed clean-up does not disturb the caller.
void prune(const std::filesystem::path& cache_file, const std::string& format, uint32_t keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> candidates;
    for (fs::directory_iterator it(cache_file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        const std::string name = p.filename().string();
        // Exactly "<format>-<32 lowercase hex>.pack": another format whose name
        // begins with this one is never a candidate.
        if (p.filename() == cache_file.filename() || name.size() != format.size() + 1 + 32 + 5) continue;
        if (name.compare(0, format.size(), format) != 0 || name[format.size()] != '-' ||
            name.compare(name.size() - 5, 5, ".pack") != 0)
            continue;
        const std::string hex = name.substr(format.size() + 1, 32);
        if (!std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
            continue;
        std::error_code e2;
        // symlink_status does not follow links, so a link with a matching name is left alone.
        if (!fs::is_regular_file(fs::symlink_status(p, e2))) continue;
        const fs::file_time_type t = fs::last_write_time(p, e2);
        if (!e2) candidates.emplace_back(t, p);
    }
    if (candidates.size() <= keep) return;
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Newest come first: with five candidates and `keep` 2, the three oldest are removed.
    for (size_t i = keep; i < candidates.size(); ++i) fs::remove(candidates[i].second, ec);
}

}  // namespace resident
