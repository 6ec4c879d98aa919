// Which module files may be loaded. Loading a module runs its code, so only
// files this program's own compile child published are accepted: the ledger
// "<cache>/<game>/published.sha256" holds the SHA-256 of each published module
// and manifest with its ABI tag, written by the runtime alone when a
// publication commits. Every file is opened without following links, through
// the cache root and each folder below it, each owned by this user and not
// writable by group or others; its bytes must hash to the ledger's, and the
// library is then loaded from the very descriptor that was checked.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "overlay/overlay_internal.h"
#include "platform/checksum.h"

namespace ovl {

namespace {

// Guards s_root, s_root_done and s_ledger below. It is not recursive, so ledger_reload_locked is
// called with it already held, while ledger_reload takes it first.
std::mutex s_trust_mutex;  // the root and the ledger are read by the preparation and warm-up threads too
std::string s_root;
// Set only once realpath has succeeded. A cache folder that does not exist yet is therefore looked
// up again at the next call and not remembered as missing.
bool s_root_done = false;
// Empty means that no module matches, which is also the state after a reset or a refused ledger.
std::vector<LedgerRecord> s_ledger;

// Compares with the effective user id, the one the kernel uses for file access. A file owned by
// root is refused too unless the program runs as root.
bool owner_ok(const struct stat& st) { return st.st_uid == geteuid(); }
bool mode_ok(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// n counts output bytes, so 2 * n characters are read and the caller must have checked that they
// exist. "a7" gives 10 << 4 | 7 = 167. On false, out may be partly written.
bool hex_bytes(const char* p, size_t n, u8* out) {
    for (size_t i = 0; i < n; ++i) {
        const int hi = hexval(p[2 * i]), lo = hexval(p[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = (u8)(hi << 4 | lo);
    }
    return true;
}

std::string ledger_file() { return canonical_root() + "/" + s_game_id + "/published.sha256"; }

// The size is checked against max_bytes before the buffer is allocated. pread takes its offset
// from `got`, so the descriptor's own file position stays where it was. If the file shrinks during
// the read, pread returns 0 and the whole read fails instead of yielding a short buffer.
bool read_fd(int fd, size_t max_bytes, std::vector<u8>* out) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < 0 || (u64)st.st_size > max_bytes) return false;
    out->resize((size_t)st.st_size);
    size_t got = 0;
    while (got < out->size()) {
        const ssize_t n = pread(fd, out->data() + got, out->size() - got, (off_t)got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += (size_t)n;
    }
    return true;
}

// The caller holds s_trust_mutex, which also protects s_told. The old records go first, so each
// early return leaves an empty ledger and not a stale one.
void ledger_reload_locked() {
    s_ledger.clear();
    if (canonical_root().empty()) return;
    CheckedFile f;
    std::string why;
    const std::string path = ledger_file();
    struct stat st {};
    // lstat does not follow links: a dangling link at this place still counts as present and goes
    // on to checked_read, which refuses it aloud, while a missing ledger stays silent.
    if (lstat(path.c_str(), &st) != 0) return;  // nothing published yet
    if (!checked_read(path, kMaxLedgerBytes, &f, &why) || !ledger_parse(f.bytes.data(), f.bytes.size(), &s_ledger)) {
        // ledger_parse may fail on a later line after it has stored earlier ones; a ledger that is
        // bad in part must not be used in part.
        s_ledger.clear();
        // checked_read fills `why` on each of its failures, so an empty one here means that the
        // file was read and the parser turned it down.
        const char* reason = why.empty() ? "its records are malformed" : why.c_str();
        loader_log("publication ledger %s refused: %s -- native modules run only after new publications",
                   path.c_str(), reason);
        // Every native module is off with it: said once per ledger on stderr,
        // with what the user can do.
        static std::set<std::string> s_told;
        if (s_told.insert(path).second) {
            std::fprintf(stderr,
                         "overlay publication ledger %s refused: %s; no native module is loaded, the game's code "
                         "runs in the interpreter. To publish the modules again, delete the ledger (or make it and "
                         "its folders writable by you alone) and let them be built anew.\n",
                         path.c_str(), reason);
            std::fflush(stderr);
        }
    }
}

}  // namespace

CheckedFile::~CheckedFile() { close(); }
// Setting fd to -1 makes a second call harmless. Without it, the destructor running after an
// explicit close could close an unrelated file that had since been given the same number.
void CheckedFile::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void sha256(const u8* data, size_t size, u8 out[32]) {
    psx_sha256_compute(data, size, out);
}

std::string hex(const u8* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < size; ++i) {
        s.push_back(digits[data[i] >> 4]);
        s.push_back(digits[data[i] & 15]);
    }
    return s;
}

// One record per line: module digest, manifest digest (64 hex digits each), the
// ABI tag (8 hex digits) and the absolute canonical path, separated by single spaces.
bool ledger_parse(const u8* data, size_t size, std::vector<LedgerRecord>* out) {
    out->clear();
    size_t pos = 0;
    while (pos < size) {
        size_t nl = pos;
        while (nl < size && data[nl] != '\n') ++nl;
        if (nl == size) return false;  // every record ends with a newline
        const char* line = reinterpret_cast<const char*>(data + pos);
        const size_t len = nl - pos;
        pos = nl + 1;
        // The fixed part takes 64 + 1 + 64 + 1 + 8 + 1 = 139 characters, so the shortest record is
        // 140 with a path of one character. This check is what allows the fixed offsets below:
        // manifest digest at 65, tag at 130, path at 139.
        if (len < 64 + 1 + 64 + 1 + 8 + 2 || len > 64 + 1 + 64 + 1 + 8 + 1 + PATH_MAX) return false;
        LedgerRecord r{};
        if (!hex_bytes(line, 32, r.module_sha) || line[64] != ' ' || !hex_bytes(line + 65, 32, r.manifest_sha) ||
            line[129] != ' ' || line[138] != ' ')
            return false;
        u32 tag = 0;
        // Eight digits of four bits fill the u32 exactly, so nothing is shifted out: "0000001f"
        // becomes 31.
        for (int i = 0; i < 8; ++i) {
            const int v = hexval(line[130 + i]);
            if (v < 0) return false;
            tag = tag << 4 | (u32)v;
        }
        r.tag = tag;
        r.path.assign(line + 139, len - 139);
        if (r.path[0] != '/') return false;
        // A NUL would cut the path short wherever c_str() is used, and a CR is what a CRLF line
        // ending would leave behind the name.
        for (char c : r.path)
            if (c == '\0' || c == '\r') return false;
        if (out->size() >= 65536) return false;
        out->push_back(std::move(r));
    }
    return true;
}

// The counterpart of ledger_parse, and the two must change together. %08x pads the tag, 0x1f
// becoming "0000001f", which keeps the path at offset 139.
std::string ledger_serialise(const std::vector<LedgerRecord>& records) {
    std::string s;
    for (const LedgerRecord& r : records) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "%08x", r.tag);
        s += hex(r.module_sha, 32) + " " + hex(r.manifest_sha, 32) + " " + tag + " " + r.path + "\n";
    }
    return s;
}

// Yields an empty string while the cache folder is unset or cannot be resolved; callers test for
// that. After the first success the resolved path is kept until reset_canonical_root, so later
// changes to links above the cache do not move the root.
const std::string& canonical_root() {
    if (!s_root_done) {
        char buf[PATH_MAX];
        if (s_cache_dir[0] && realpath(s_cache_dir, buf)) {
            s_root = buf;
            while (s_root.size() > 1 && s_root.back() == '/') s_root.pop_back();
            s_root_done = true;
        } else {
            s_root.clear();
        }
    }
    return s_root;
}

// The records go together with the root because their absolute paths belong to it. Nothing matches
// afterwards until the ledger has been read again.
void reset_canonical_root() {
    std::lock_guard<std::mutex> lock(s_trust_mutex);
    s_root.clear();
    s_root_done = false;
    s_ledger.clear();
}

// An early check of the root alone, looking at the folder type and the write bit for others. The
// owner and the group's write bit are tested by checked_read each time it opens a file.
bool root_trusted() {
    std::lock_guard<std::mutex> lock(s_trust_mutex);
    const std::string& root = canonical_root();
    if (root.empty()) return false;
    struct stat st {};
    if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & S_IWOTH) != 0) {
        loader_log("overlay cache %s is writable by others -- native modules disabled", root.c_str());
        return false;
    }
    return true;
}

void ledger_reload() {
    std::lock_guard<std::mutex> lock(s_trust_mutex);
    ledger_reload_locked();
}

// Takes no lock itself. The pointer leads into s_ledger, which a reload clears, so
// open_trusted_module holds s_trust_mutex for as long as it uses the result. The match is by exact
// text, so the path must be spelled as it was recorded.
const LedgerRecord* ledger_find(const std::string& canonical_path) {
    for (const LedgerRecord& r : s_ledger)
        if (r.path == canonical_path) return &r;
    return nullptr;
}

bool ledger_record(const LedgerRecord& record) {
    std::lock_guard<std::mutex> lock(s_trust_mutex);
    // Reads the file again before changing it, so that records already on disk survive the
    // rewrite. A ledger that is refused counts as empty here, and the new file then holds just
    // this record.
    ledger_reload_locked();
    bool replaced = false;
    for (LedgerRecord& r : s_ledger)
        if (r.path == record.path) r = record, replaced = true;
    if (!replaced) s_ledger.push_back(record);
    const std::string text = ledger_serialise(s_ledger);
    const std::string path = ledger_file();
    const std::string dir = canonical_root() + "/" + s_game_id;
    // The result is not needed: an existing folder is the usual case, and if none can be made the
    // open below fails. Mode 0700 meets the folder checks in checked_read.
    mkdir(dir.c_str(), 0700);
    const std::string tmp = path + ".tmp";
    // A temporary file left by an interrupted run would make O_EXCL fail. O_EXCL in turn
    // guarantees that the file written to is newly created and not something already standing
    // there.
    unlink(tmp.c_str());
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += (size_t)n;
    }
    // The umask may have taken bits from the mode given to open, so it is set again. The sync has
    // to come before the rename, or a crash could leave the new name with incomplete contents.
    ok = ok && fchmod(fd, 0600) == 0 && fsync(fd) == 0;
    ::close(fd);
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    // Makes the rename itself durable. Its failure is not reported, since the new ledger is
    // already in place.
    const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Returns an empty string for whatever does not lie below the root. The folder must exist for
// realpath to resolve it, but the file itself need not.
std::string canonical_inside_root(const char* path) {
    // The folder is resolved, the file name is kept: a file that is itself a
    // link is then refused when it is opened without following links.
    if (!path || !path[0]) return {};
    const std::string whole = path;
    const size_t slash = whole.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : whole.substr(0, slash));
    const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return {};
    char buf[PATH_MAX];
    if (!realpath(dir.c_str(), buf)) return {};
    const std::string& root = canonical_root();
    if (root.empty()) return {};
    // When the folder is "/" itself, buf[1] is the terminator and no second slash is added: "/"
    // and "m.so" give "/m.so".
    const std::string p = std::string(buf) + (buf[1] ? "/" : "") + name;
    // The prefix alone is not enough: with root "/c", the path "/cx/m.so" starts with "/c", but
    // character 2 is 'x' and not '/', so it is refused.
    if (p.size() <= root.size() + 1 || p.compare(0, root.size(), root) != 0 || p[root.size()] != '/') return {};
    return p;
}

// Walks from the root to the file one component at a time, each opened relative to the folder just
// checked, so a folder renamed or swapped meanwhile cannot redirect the rest of the walk. On
// success out->fd stays open for the caller to load from; on failure it is closed and `why` holds
// the reason.
bool checked_read(const std::string& path, size_t max_bytes, CheckedFile* out, std::string* why) {
    out->close();
    out->bytes.clear();
    const std::string& root = canonical_root();
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/') {
        *why = "lies outside the cache root";
        return false;
    }
    int dfd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (dfd < 0 || fstat(dfd, &st) != 0) {
        if (dfd >= 0) ::close(dfd);
        *why = "cache root cannot be opened";
        return false;
    }
    // Each exit from here on goes through this, so the current folder descriptor is not leaked.
    // Its argument is evaluated before the call, so an errno tested there is still the one from
    // openat and not from close.
    auto refuse = [&](const char* text) {
        if (dfd >= 0) ::close(dfd);
        *why = text;
        return false;
    };
    if (!owner_ok(st)) return refuse("cache root is owned by another user");
    if (!mode_ok(st)) return refuse("cache root is writable by group or others");
    size_t at = root.size() + 1;
    // With root "/c" and path "/c/g/m.so", `at` starts at 3: the first round opens folder "g" and
    // moves `at` to 5, the second finds no further slash and opens "m.so" as the file.
    for (;;) {
        const size_t slash = path.find('/', at);
        const std::string comp = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        // An empty component comes from a doubled or trailing slash. ".." must not get through, as
        // it would lead the walk back up out of the root.
        if (comp.empty() || comp == "." || comp == "..") return refuse("path is not canonical");
        if (slash == std::string::npos) {
            // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the S_ISREG test
            // below then refuses it.
            const int fd = openat(dfd, comp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            // open_trusted_module compares `why` with the text "cannot be opened" to recognise an
            // absent manifest, so the two must be changed together.
            if (fd < 0) return refuse(errno == ELOOP ? "is a symbolic link" : "cannot be opened");
            ::close(dfd);
            // Tells refuse that no folder is left to close; the file's descriptor now belongs to
            // out.
            dfd = -1;
            out->fd = fd;
            if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return out->close(), refuse("is not a regular file");
            if (!owner_ok(st)) return out->close(), refuse("is owned by another user");
            if (!mode_ok(st)) return out->close(), refuse("is writable by group or others");
            if (!read_fd(fd, max_bytes, &out->bytes)) return out->close(), refuse("cannot be read whole");
            return true;
        }
        const int next = openat(dfd, comp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A plain file standing where a folder should be also gives ENOTDIR and gets the same
        // message as a link.
        if (next < 0) return refuse(errno == ELOOP || errno == ENOTDIR ? "has a linked folder" : "folder missing");
        ::close(dfd);
        dfd = next;
        if (fstat(dfd, &st) != 0) return refuse("folder cannot be read");
        if (!owner_ok(st)) return refuse("has a folder owned by another user");
        if (!mode_ok(st)) return refuse("has a folder writable by group or others");
        at = slash + 1;
    }
}

namespace {

// Separate from s_trust_mutex because open_trusted_module reports a mismatch while holding that
// one; sharing it would deadlock.
std::mutex s_refused_mutex;
std::set<std::string> s_refused;

}  // namespace

// The user learns once per module that its native code will not run; the
// loader's last message keeps the detail for the debug server.
void report_refused_module(const std::string& module, const std::string& reason) {
    std::lock_guard<std::mutex> lock(s_refused_mutex);
    // Keyed by the module alone: a second refusal of the same module for another reason is not
    // printed.
    if (!s_refused.insert(module).second) return;
    std::fprintf(stderr, "overlay module %s refused: %s\n", module.c_str(), reason.c_str());
    std::fflush(stderr);
}

// Reads module and manifest, hashes the bytes just read and compares both digests with the ledger.
// On true, out->module.fd is still open for dlopen_fd; each failure leaves it closed. Without
// need_ledger the digests are filled in but compared with nothing.
bool open_trusted_module(const std::string& canonical, bool need_ledger, TrustedModule* out) {
    std::string why;
    const std::string man_path = manifest_path_of(canonical);
    if (!checked_read(canonical, kMaxModuleBytes, &out->module, &why)) {
        loader_log("untrusted overlay module %s: %s -- left to the interpreter", canonical.c_str(), why.c_str());
        report_refused_module(canonical, why);
        return false;
    }
    CheckedFile man;
    if (!checked_read(man_path, kMaxManifestBytes, &man, &why)) {
        out->module.close();
        if (why == "cannot be opened") {  // no manifest: the loader reports it as such
            out->manifest_bytes.clear();
            loader_log("no/empty manifest %s \xE2\x80\x94 DLL left to interpreter", man_path.c_str());
            return false;
        }
        loader_log("untrusted overlay manifest %s: %s -- left to the interpreter", man_path.c_str(), why.c_str());
        report_refused_module(canonical, "its manifest " + why);
        return false;
    }
    out->manifest_bytes = std::move(man.bytes);
    sha256(out->module.bytes.data(), out->module.bytes.size(), out->module_sha);
    sha256(out->manifest_bytes.data(), out->manifest_bytes.size(), out->manifest_sha);
    if (!need_ledger) return true;
    // Taken only after the reading and hashing, which can be slow, and kept to the end because r
    // points into s_ledger.
    std::lock_guard<std::mutex> lock(s_trust_mutex);
    const LedgerRecord* r = ledger_find(canonical);
    if (!r) {
        out->module.close();
        loader_log("untrusted overlay module %s: not recorded as published -- left to the interpreter",
                   canonical.c_str());
        return false;
    }
    if (std::memcmp(r->module_sha, out->module_sha, 32) != 0 || std::memcmp(r->manifest_sha, out->manifest_sha, 32)) {
        out->module.close();
        loader_log("untrusted overlay module %s: contents differ from what was published -- left to the interpreter",
                   canonical.c_str());
        report_refused_module(canonical, std::memcmp(r->module_sha, out->module_sha, 32) != 0
                                             ? "contents differ from what was published"
                                             : "its manifest differs from what was published");
        return false;
    }
    return true;
}

// Opening /proc/self/fd/7 reaches the file that descriptor 7 refers to, even if its path now names
// another one. The descriptor must therefore stay open during this call. shown_path serves only
// the log message.
PlatformLibrary* dlopen_fd(int fd, const std::string& shown_path) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    PlatformLibrary* lib = platform_library_open(proc);
    if (!lib) loader_log("dlopen(%s) failed: %s", shown_path.c_str(), platform_library_error().c_str());
    return lib;
}

}  // namespace ovl

namespace {
struct ElfReader {
    const u8* d;
    size_t n;
    // Written as a subtraction because off + len could wrap around for huge values. The readers
    // below check nothing, so their ranges must have been verified first.
    bool get(size_t off, size_t len) const { return off <= n && len <= n - off; }
    u16 u16at(size_t o) const { return (u16)(d[o] | d[o + 1] << 8); }
    u32 u32at(size_t o) const { return (u32)d[o] | (u32)d[o + 1] << 8 | (u32)d[o + 2] << 16 | (u32)d[o + 3] << 24; }
    u64 u64at(size_t o) const { return (u64)u32at(o) | (u64)u32at(o + 4) << 32; }
};
}  // namespace

namespace ovl {

// Collects the names that the library defines for others, read from the raw bytes without loading
// it. Offsets and sizes come from the file, so each is checked against the buffer before use. On
// false, out may hold part of the names.
bool elf_export_names(const u8* data, size_t size, std::vector<std::string>* out) {
    out->clear();
    const ElfReader r{data, size};
    // The length test comes first, as the later ones read the header. Only 64-bit little-endian
    // files go on, since the offsets below are those of that layout.
    if (!r.get(0, 64) || std::memcmp(data, "\x7f" "ELF", 4) != 0 || data[4] != 2 || data[5] != 1) return false;
    const u64 shoff = r.u64at(0x28);
    const u16 shentsize = r.u16at(0x3A), shnum = r.u16at(0x3C);
    // Once the whole header table fits, each index below shnum can be read. The minimum of 64
    // covers the furthest field used, 8 bytes at 0x38.
    if (shentsize < 64 || shnum == 0 || shoff > size || (u64)shnum * shentsize > size - shoff) return false;
    for (u32 i = 0; i < shnum; ++i) {
        const size_t sh = (size_t)shoff + (size_t)i * shentsize;
        if (r.u32at(sh + 4) != 11) continue;  // SHT_DYNSYM
        const u64 off = r.u64at(sh + 0x18), len = r.u64at(sh + 0x20), entsize = r.u64at(sh + 0x38);
        const u32 link = r.u32at(sh + 0x28);
        // The minimum of 24, the size of a 64-bit symbol, also rules out a zero step that would
        // keep the loop below from ending.
        if (entsize < 24 || off > size || len > size - off || link >= shnum) return false;
        const size_t str_sh = (size_t)shoff + (size_t)link * shentsize;
        if (r.u32at(str_sh + 4) != 3) return false;  // SHT_STRTAB
        const u64 soff = r.u64at(str_sh + 0x18), slen = r.u64at(str_sh + 0x20);
        if (soff > size || slen > size - soff) return false;
        // An incomplete last entry is left out: with len 50 and entsize 24, two symbols are read
        // and 2 bytes ignored.
        for (u64 e = off; e + entsize <= off + len; e += entsize) {
            const u32 name = r.u32at((size_t)e);
            const u16 shndx = r.u16at((size_t)e + 6);
            const u8 bind = data[e + 4] >> 4;
            // Skips symbols without a name, imports (section index 0), and those bound neither
            // global (1) nor weak (2).
            if (name == 0 || shndx == 0 || (bind != 1 && bind != 2) || name >= slen) continue;
            const char* s = reinterpret_cast<const char*>(data + soff + name);
            const size_t room = (size_t)(slen - name);
            const size_t l = strnlen(s, room);
            if (l == room) continue;  // not terminated inside the table
            out->emplace_back(s, l);
            if (out->size() > 1000000) return false;
        }
        return true;
    }
    return false;
}

}  // namespace ovl
