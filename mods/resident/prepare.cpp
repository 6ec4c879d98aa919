// psx_resident_prepare: a verified cached pack, or a pack built from the
// effective disc's files and written to the cache; one status record per
// (title, format).
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "mods/psx_mod.h"
#include "mods/resident/resident_status.h"
#include "mods/runtime/mod_runtime.h"
#include "platform/checksum.h"

namespace resident {

// Turns a spec into an in-memory pack of disc files and derived blobs, preferring a cached pack
// file to a fresh build. Preparation validates the spec, finds or adds its record here, tries the
// cache and otherwise builds, handing each file's bytes to the derive callback, which stores
// results through psx_resident_emit on the same sink. The records own the packs, and the status
// report reads them. Preparing the same title and format again frees the earlier pack, so pointers
// into it end there. A cache failure falls back to a pack in memory, while a build failure gives
// null and a failed record.
std::vector<Record>& records() {
    static std::vector<Record> list;
    return list;
}

namespace {

namespace fs = std::filesystem;
constexpr uint32_t kMaxFileBytes = 737280000;
constexpr char kHex[] = "0123456789abcdef";

std::string hex(const uint8_t* p, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kHex[p[i] >> 4];
        s += kHex[p[i] & 15];
    }
    return s;
}

// Tests struct_size before it touches the later fields: with 8-byte pointers the struct takes 72
// bytes, with keep at offset 64. The tests run left to right, so the null checks must stay ahead
// of the reads they protect.
bool valid_spec(const PSXResidentSpec* spec) {
    if (!spec || spec->struct_size < 72 || !spec->title || !*spec->title || !spec->format || !*spec->format ||
        !spec->files || spec->file_count == 0 || spec->strict > 1)
        return false;
    // The format starts the cache file's name, so path separators are refused here; "boot-v1.2"
    // passes and "boot/v1" does not.
    for (const char* c = spec->format; *c; ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                        *c == '-' || *c == '.' || *c == '_';
        if (!ok) return false;
    }
    // The title becomes a single folder name. Refusing dots as well as separators rules out "..",
    // which would lead out of the cache folder.
    if (std::strpbrk(spec->title, ".:/\\")) return false;
    for (uint32_t i = 0; i < spec->file_count; ++i) {
        const PSXResidentFileSpec& f = spec->files[i];
        // Just the length of a hash is checked. build compares it as text with lowercase hex, so a
        // hash written in capitals passes here and then counts as a difference.
        if (!f.path || !*f.path || (f.sha256 && std::strlen(f.sha256) != 64)) return false;
    }
    return true;
}

// Hashes the spec's inputs together with the plan fingerprint, so a change to either leads to
// another file name and a cache miss. The derive callback and keep are not hashed: if a callback's
// output changes while the fingerprint stays the same, the format has to change too.
Key cache_key(const PSXResidentSpec& spec, const std::string& fingerprint) {
    PsxSha256Context ctx;
    psx_sha256_init(&ctx);
    // The terminating NUL is hashed with each text to mark its end. Without it, "ab" then "c"
    // would give the same key as "a" then "bc".
    auto add = [&](const std::string& text) { psx_sha256_update(&ctx, text.c_str(), text.size() + 1); };
    add("PSXRES01");
    add(fingerprint);
    add(spec.title);
    add(spec.format);
    add(std::to_string(spec.strict) + "/" + std::to_string(spec.max_file_bytes));
    for (uint32_t i = 0; i < spec.file_count; ++i) {
        const PSXResidentFileSpec& f = spec.files[i];
        add(f.path);
        add(std::to_string(f.expected_size));
        add(f.sha256 ? f.sha256 : "");
    }
    Key k;
    psx_sha256_final(&ctx, k.data());
    return k;
}

// Creates a folder and its missing parents with mode 0700.
void make_private_dirs(const fs::path& dir) {
    fs::path at;
    // Creates one level at a time: for "/a/b" it tries "/", "/a" and "/a/b". A level that exists
    // is accepted and keeps the mode it has.
    for (const fs::path& part : dir) {
        at /= part;
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create " + at.string());
    }
    // mkdir also reports EEXIST when a plain file has the name, so the final path is checked to be
    // a folder.
    if (!fs::is_directory(dir)) throw std::runtime_error("cannot create " + dir.string());
}

// The first variable that is set and not empty wins. Throwing here does not fail the preparation:
// the caller catches it and keeps the pack in memory only.
fs::path cache_dir(const std::string& title) {
    const char* own = std::getenv("PSX_RESIDENT_CACHE");
    if (own && *own) return fs::path(own) / title;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return fs::path(xdg) / title / "seamless";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".cache" / title / "seamless";
    throw std::runtime_error("no cache directory");
}

// The cached pack still describes the current disc: every file at the same
// LBA with the same size.
bool matches_disc(const PSXResidentSpec& spec, const PSXResidentPack& pack) {
    for (uint32_t i = 0; i < spec.file_count; ++i) {
        uint32_t lba = 0, size = 0;
        if (!psx_mod_disc_file_extent(spec.files[i].path, &lba, &size)) return false;
        // Comparing LBA and size needs no file contents, so a cache hit avoids reading the files
        // from the disc.
        if (lba != pack.files[i].lba || size != pack.files[i].size) return false;
    }
    return true;
}

// Builds the pack from the disc; throws with the record's error text set.
std::unique_ptr<PSXResidentPack> build(const PSXResidentSpec& spec, Record& record) {
    auto pack = std::make_unique<PSXResidentPack>();
    PSXResidentSink sink;
    sink.pack = pack.get();
    sink.file_count = spec.file_count;
    const uint32_t limit = spec.max_file_bytes ? spec.max_file_bytes : kMaxFileBytes;
    // Leaves the text in the record before throwing; the catch in psx_resident_prepare fills the
    // error only when it is still empty.
    auto fail = [&](const std::string& text) {
        record.error = text;
        throw std::runtime_error(text);
    };
    for (uint32_t i = 0; i < spec.file_count; ++i) {
        const PSXResidentFileSpec& f = spec.files[i];
        std::vector<uint8_t> bytes;
        uint32_t lba = 0, size = 0;
        std::string error;
        if (!QuillomarV4::mod_runtime_read_disc_file_sectors(f.path, limit, bytes, lba, size, &error)) fail(error);
        uint32_t stock = 0;
        // A stated size that differs settles the matter without hashing. A file with no hash given
        // keeps stock at 0, and strict mode does not reject it.
        if (f.sha256 && (f.expected_size == 0 || f.expected_size == size)) {
            uint8_t digest[32];
            psx_sha256_compute(bytes.data(), bytes.size(), digest);
            stock = hex(digest, 32) == f.sha256 ? 1 : 0;
        }
        if (!stock && spec.strict == 1 && f.sha256) fail(std::string(f.path) + ": differs from the original disc");
        const uint32_t blob = add_blob(sink, bytes.data(), (uint32_t)bytes.size());
        pack->files.push_back({lba, size, (uint32_t)bytes.size(), stock, blob});
        if (spec.derive) {
            const size_t before = pack->derived.size();
            // Clears the text left by an earlier file, so a failure is not reported with a stale
            // reason.
            sink.error.clear();
            if (!spec.derive(&sink, i, bytes.data(), (uint32_t)bytes.size(), stock, spec.derive_user))
                fail(!sink.error.empty() ? sink.error : std::string(f.path) + ": derive failed");
            // psx_resident_emit accepts any index below the file count, so the blobs added during
            // this call are checked to belong to file i.
            for (size_t d = before; d < pack->derived.size(); ++d)
                if (pack->derived[d].file != i) fail(std::string(f.path) + ": derived blob names another file");
        }
    }
    // Has to follow the loop, because the index covers the complete file list and
    // psx_resident_find_lba finds nothing while it is empty.
    index_lba(*pack);
    return pack;
}

}  // namespace
}  // namespace resident

using namespace resident;

extern "C" const PSXResidentPack* psx_resident_prepare(const PSXResidentSpec* spec) {
    if (!valid_spec(spec)) {
        psx_mod_counter_add("resident.invalid_spec", 1);
        return nullptr;
    }
    std::vector<Record>& list = records();
    Record* record = nullptr;
    for (Record& r : list)
        if (r.title == spec->title && r.format == spec->format) record = &r;
    if (!record) {
        list.push_back(Record{spec->title, spec->format, "", "", "", nullptr, 0.0});
        record = &list.back();
    }
    // From here the pack returned by an earlier call for this pair is gone, even if this
    // preparation fails.
    record->pack.reset();
    record->error.clear();
    record->path.clear();
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    };
    try {
        const std::string fingerprint = QuillomarV4::mod_runtime_fingerprint();
        const Key key = cache_key(*spec, fingerprint);
        const uint32_t keep = spec->keep ? spec->keep : 3;
        // Without a fingerprint the key could not tell one plan from another, so the cache is
        // neither read nor written.
        bool caching = !fingerprint.empty();
        std::string reason;
        fs::path file;
        if (caching) {
            try {
                const fs::path dir = cache_dir(spec->title);
                // The name carries the first 16 key bytes as 32 hex digits; the reader is given
                // the whole key to check.
                file = dir / (std::string(spec->format) + "-" + hex(key.data(), 16) + ".pack");
                record->path = file.string();
                auto pack = std::make_unique<PSXResidentPack>();
                const int found = read_pack_file(file, key, spec->file_count, *pack);
                if (found == 1 && matches_disc(*spec, *pack)) {
                    std::error_code ec;
                    // Gives the file the time of its last use instead of its writing. The error
                    // code overload keeps a failure here from discarding a good pack.
                    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
                    prune(file, spec->format, keep);
                    record->state = "verified";
                    psx_mod_counter_add("resident.verified", 1);
                    record->pack = std::move(pack);
                    record->ms = elapsed();
                    return record->pack.get();
                }
                // Counts a file that was refused as well as one that was accepted but no longer
                // matches the disc; an absent file is an ordinary miss.
                if (found != 0) psx_mod_counter_add("resident.cache_rejected", 1);
            } catch (const std::exception& e) {
                // Also turns off the write below, so after a cache exception the pack is built and
                // kept in memory.
                caching = false;
                reason = e.what();
            }
        }
        std::unique_ptr<PSXResidentPack> pack = build(*spec, *record);
        if (caching) {
            try {
                make_private_dirs(file.parent_path());
                write_pack_file(file, *pack, key);
                prune(file, spec->format, keep);
            } catch (const std::exception& e) {
                caching = false;
                reason = e.what();
            }
        }
        if (caching) {
            record->state = "prepared";
        } else if (fingerprint.empty()) {
            record->state = "prepared (uncached: no mod plan)";
        } else {
            record->state = "prepared (memory only: " + reason + ")";
            psx_mod_counter_add("resident.cache_write_failed", 1);
        }
        psx_mod_counter_add("resident.prepared", 1);
        record->pack = std::move(pack);
        record->ms = elapsed();
        return record->pack.get();
    } catch (const std::exception& e) {
        record->state = "failed";
        record->pack.reset();
        if (record->error.empty()) record->error = e.what();
        psx_mod_counter_add("resident.prepare_failed", 1);
        record->ms = elapsed();
        return nullptr;
    }
}

// Returns 0 for a bad argument or when the blob cannot be added, in which case the reason waits in
// the sink for build to report. Emitting the same bytes twice shares one blob but still adds two
// derived records.
extern "C" int psx_resident_emit(PSXResidentSink* sink, uint32_t file_index, uint32_t kind, const uint8_t* key,
                                 const void* bytes, uint32_t size) {
    if (!sink || !sink->pack || file_index >= sink->file_count || (!bytes && size != 0)) return 0;
    uint32_t blob = 0;
    try {
        // Gives add_blob a real address when an empty artefact comes with null bytes.
        static const uint8_t empty = 0;
        blob = add_blob(*sink, bytes ? static_cast<const uint8_t*>(bytes) : &empty, size);
    } catch (const std::exception& e) {
        sink->error = e.what();
        return 0;
    }
    PSXResidentPack::DerivedRec rec;
    rec.file = file_index;
    rec.kind = kind;
    // The caller's key must hold 16 bytes; with null the record keeps its zeroed key.
    if (key) std::memcpy(rec.key.data(), key, 16);
    rec.blob = blob;
    sink->pack->derived.push_back(rec);
    return 1;
}
