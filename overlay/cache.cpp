// The overlay cache on disk: tier folders, module file names, the cache index,
// the ABI preflight, the code-generation tag warning and the BIOS-resident
// marker.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "overlay/overlay_internal.h"

namespace ovl {

namespace {
CacheEntry s_cache_storage[kCacheCap];
}
CacheEntry* s_cache = s_cache_storage;
// Entries 0 to s_cache_count - 1 are live, in no lasting order, because a removal moves the last
// entry into the gap.
int s_cache_count = 0;

namespace {

constexpr const char* kExt = ".so";
constexpr size_t kExtLen = 3;

// Version, tag, configuration hash and flavour are all part of the folder name, so a change in one
// of them makes the scan look in a different folder and leaves the old modules unread.
std::string cg_dir_name() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "cg%d_%08x_gc%08x_f%u", kCgVersion, kCgTag, s_cfg_hash, kFlavour);
    return buf;
}

std::string arch_dir(const char* tier_name) {
    return std::string(s_cache_dir) + "/" + s_game_id + "/" + tier_name + "/" + kArch;
}

// Checks length and underscores only, not the hex digits. The accepted lengths are 8+1+8+3 = 20
// and 8+1+8+1+8+3 = 29.
bool name_shape(const char* name, size_t len) {
    if (len == 8 + 1 + 8 + kExtLen) return name[8] == '_';
    if (len == 8 + 1 + 8 + 1 + 8 + kExtLen) return name[8] == '_' && name[17] == '_';
    return false;
}

bool ends_with(const char* s, size_t len, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return len >= n && std::memcmp(s + len - n, suffix, n) == 0;
}

u64 write_time_of(const struct stat& st) { return (u64)st.st_mtim.tv_sec * 1000000000ull + (u64)st.st_mtim.tv_nsec; }

// Both slash styles and ASCII upper and lower case count as equal, so two spellings of a path find
// the same index entry.
bool same_path(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a == '\\' ? '/' : *a, y = *b == '\\' ? '/' : *b;
        if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
        if (x != y) return false;
        if (!x) return true;
    }
}

// Changes the position of the last entry, so an index obtained before this call may no longer name
// the same module.
void remove_index_entry(int i) {
    s_cache[i] = s_cache[s_cache_count - 1];
    --s_cache_count;
}

void scan_one_cache_dir(const std::string& dir, int tier_value) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    // segment_of_dir_path judges the folder that holds a file, so a dummy file name is appended to
    // make it look at dir itself.
    const u32 segment = segment_of_dir_path((dir + "/x").c_str());
    while (struct dirent* ent = readdir(d)) {
        const char* name = ent->d_name;
        const size_t len = std::strlen(name);
        if (!cache_name_valid(name, len)) continue;
        const std::string path = dir + "/" + name;
        // A path that would not fit with its terminator is skipped rather than cut short. One
        // already in the index is skipped too, so a rescan keeps the existing entry and its state.
        if (path.size() >= (size_t)kPathCap || cache_index_of(path.c_str()) >= 0) continue;
        if (s_cache_count >= kCacheCap) {
            loader_log("*** CACHE INDEX FULL (%d): further DLLs in %s are being IGNORED \xE2\x80\x94 their regions "
                       "will run interpreted. Raise CACHE_IDX_CAP.",
                       kCacheCap, dir.c_str());
            break;
        }
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) continue;
        CacheEntry& e = s_cache[s_cache_count++];
        // The slot may still hold a removed entry, so it is reset before the fields are filled in.
        e = CacheEntry{};
        psx_overlay_cache_name_parse(name, &e.region, &e.checksum);
        e.segment = segment;
        e.write_time = write_time_of(st);
        e.tier = (u8)tier_value;
        e.loaded_stamp = -1;
        std::snprintf(e.path, sizeof e.path, "%s", path.c_str());
        e.bios_resident = cache_path_is_bios_resident(e.path);
    }
    closedir(d);
}

// Modules whose ABI tag the ledger does not record as this runtime's are left
// out of the index; no module is loaded to ask it.
void abi_preflight_sweep(const std::string& dir) {
    char marker[1024];
    // The tag is in the marker's name, so a runtime with a different kTag does not find this
    // marker and sweeps the folder itself.
    std::snprintf(marker, sizeof marker, "%s/.abi_%08x.ok", dir.c_str(), kTag);
    struct stat st {};
    if (lstat(marker, &st) == 0) return;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    int kept = 0, rejected = 0;
    while (struct dirent* ent = readdir(d)) {
        const char* name = ent->d_name;
        const size_t len = std::strlen(name);
        if (!ends_with(name, len, kExt) || !name_shape(name, len)) continue;
        const std::string path = dir + "/" + name;
        const std::string canonical = canonical_inside_root(path.c_str());
        // A path without a canonical form is treated like one without a ledger record and is
        // rejected.
        const LedgerRecord* r = canonical.empty() ? nullptr : ledger_find(canonical);
        if (r && r->tag == kTag) {
            ++kept;
            continue;
        }
        ++rejected;
        // Only the index entry goes; the file stays on disk. The loop walks the folder and not the
        // index, so the swap done by the removal cannot make it skip a file.
        const int i = cache_index_of(path.c_str());
        if (i >= 0) remove_index_entry(i);
    }
    closedir(d);
    // Without a marker the next sweep of this folder looks at every module again, so one rejection
    // keeps the check alive.
    if (rejected > 0) {
        loader_log("abi preflight: rejected %d stale DLL(s), kept %d in %s", rejected, kept, dir.c_str());
        return;
    }
    // An empty marker, written under a temporary name and renamed.
    const std::string tmp = std::string(marker) + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // Synced before the rename, so that the final name appears only once the file has been
    // flushed. If either step fails, the temporary file is removed and the sweep is repeated next
    // time.
    const bool ok = fsync(fd) == 0;
    close(fd);
    if (!ok || rename(tmp.c_str(), marker) != 0) unlink(tmp.c_str());
}

}  // namespace

std::string tier_dir(const char* tier_name) { return arch_dir(tier_name) + "/" + cg_dir_name(); }

// The manifest lies beside its module: "x.so" gives "x.ranges". A path without the extension just
// gets ".ranges" appended.
std::string manifest_path_of(const std::string& module_path) {
    if (module_path.size() >= kExtLen && module_path.compare(module_path.size() - kExtLen, kExtLen, kExt) == 0)
        return module_path.substr(0, module_path.size() - kExtLen) + ".ranges";
    return module_path + ".ranges";
}

u32 segment_of_dir_path(const char* path) {
    // The folder that directly holds the file decides.
    const char* end = std::strrchr(path, '/');
    const char* bs = std::strrchr(path, '\\');
    // With mixed separators the later one ends the folder part.
    if (bs && (!end || bs > end)) end = bs;
    if (!end) return 0x80000000u;
    const char* start = end;
    while (start > path && start[-1] != '/' && start[-1] != '\\') --start;
    // For ".../seg-kseg1/x" the name runs from the "s" to the slash before "x", 9 characters, and
    // gives 0xA0000000. Comparing the length as well rules out longer names that merely begin this
    // way.
    const size_t len = (size_t)(end - start);
    if (len == 9 && strncasecmp(start, "seg-kuseg", 9) == 0) return 0x00000000u;
    if (len == 9 && strncasecmp(start, "seg-kseg1", 9) == 0) return 0xA0000000u;
    return 0x80000000u;
}

bool cache_name_valid(const char* name, size_t len) {
    if (!ends_with(name, len, kExt)) return false;
    return psx_overlay_cache_name_parse(name, nullptr, nullptr) == 1;
}

int cache_index_of(const char* path) {
    for (int i = 0; i < s_cache_count; ++i)
        if (same_path(s_cache[i].path, path)) return i;
    return -1;
}

int cache_path_is_bios_resident(const char* path) {
    const size_t len = std::strlen(path);
    if (!ends_with(path, len, kExt)) return 0;
    const std::string marker = std::string(path, len - kExtLen) + ".resident";
    // O_NONBLOCK keeps the open from hanging if the marker is a FIFO, which the regular-file test
    // below then turns away.
    const int fd = open(marker.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat st {};
    char buf[256] = {};
    ssize_t n = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = read(fd, buf, 255);
    close(fd);
    if (n <= 0) return 0;
    const char* key = "quillomar bios resident shard v1";
    const size_t klen = std::strlen(key);
    // The key may start anywhere in the first 255 bytes. It is 32 bytes long, so a 40-byte file is
    // tried at offsets 0 to 8, and a file shorter than the key is never compared.
    for (ssize_t i = 0; i + (ssize_t)klen <= n; ++i)
        if (std::memcmp(buf + i, key, klen) == 0) return 1;
    return 0;
}

void scan_tier_cache_dirs(const char* tier_name, int tier_value) {
    const std::string base = tier_dir(tier_name);
    for (const char* sub : {"", "/seg-kuseg", "/seg-kseg1"}) {
        const std::string dir = base + sub;
        scan_one_cache_dir(dir, tier_value);
        // Must follow the scan, because it works by taking entries back out of the index. Run
        // first, it would find nothing to remove and the scan would then add the rejected modules.
        abi_preflight_sweep(dir);
    }
}

// Only logs; neither the index nor the files change. One message is given for each foreign folder
// that holds modules directly inside it.
void warn_on_cgtag_mismatch(const char* tier_name) {
    const std::string arch = arch_dir(tier_name);
    const std::string mine = cg_dir_name();
    DIR* d = opendir(arch.c_str());
    if (!d) return;
    while (struct dirent* ent = readdir(d)) {
        if (std::strncmp(ent->d_name, "cg", 2) != 0 || mine == ent->d_name) continue;
        const std::string sub = arch + "/" + ent->d_name;
        DIR* s = opendir(sub.c_str());
        if (!s) continue;
        bool has = false;
        while (struct dirent* f = readdir(s)) {
            const size_t len = std::strlen(f->d_name);
            // Looser than cache_name_valid on purpose of reporting only: an underscore and the
            // extension are enough.
            if (ends_with(f->d_name, len, kExt) && std::strchr(f->d_name, '_')) has = true;
        }
        closedir(s);
        if (has)
            loader_log("*** OVERLAY CACHE HASH MISMATCH: this build reads %s/%s but shards exist under %s/%s. The "
                       "autocompile is writing to a DIFFERENT codegen/config hash than this runtime reads -> ALL "
                       "overlays run INTERPRETED (slow). Fix overlay_autocompile_cmd's --recompiler/--runtime-include "
                       "to match THIS build's framework.",
                       tier_name, mine.c_str(), tier_name, ent->d_name);
    }
    closedir(d);
}

}  // namespace ovl

// Reads exactly eight digits of either case and ignores what follows. A string that ends early
// fails at its terminator, so nothing beyond it is read. On failure *out is left as it was.
int parse_hex8(const char* text, u32* out) {
    u32 v = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return 0;
        v = v << 4 | (u32)d;
    }
    if (out) *out = v;
    return 1;
}

int psx_overlay_cache_name_parse(const char* name, u32* region, u32* checksum) {
    if (!name) return 0;
    const size_t len = std::strlen(name);
    // Has to come first, since the fixed positions 8, 9, 17 and 18 used below exist only at these
    // lengths.
    if (len != 20 && len != 29) return 0;
    if (std::strcmp(name + len - 3, ".so") != 0 || name[8] != '_') return 0;
    u32 a = 0, b = 0, c = 0;
    if (!parse_hex8(name, &a) || !parse_hex8(name + 9, &b)) return 0;
    // The third field of the long form must be valid hex, but its value is not handed back.
    if (len == 29 && (name[17] != '_' || !parse_hex8(name + 18, &c))) return 0;
    if (region) *region = a;
    if (checksum) *checksum = b;
    return 1;
}

int overlay_path_canonicalize(const char* path, char* out, size_t capacity) {
    if (!path || !path[0] || !out || capacity == 0) return 0;
    // realpath needs room for PATH_MAX bytes, which is 4096 on Linux.
    char buf[4096];
    if (!realpath(path, buf)) return 0;
    const size_t n = std::strlen(buf);
    // A result that does not fit with its terminator fails as a whole, leaving out untouched
    // instead of holding a shortened path that could name another file.
    if (n + 1 > capacity) return 0;
    std::memcpy(out, buf, n + 1);
    return 1;
}

const char* overlay_loader_arch_abi(void) { return ovl::kArch; }
