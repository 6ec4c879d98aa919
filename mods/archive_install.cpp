// Installing a package version from a ZIP archive, and removing an installed
// version. The archive is read with libzip from memory; every entry is checked
// before anything is written, extracted into a private staging folder with
// paths opened relative to it (never through a link), and published with one
// rename. A removal first moves the version folder into the staging area, so
// a failed delete leaves nothing half-removed in the catalog.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "mods/manifest_values.h"
#include "mods/package_manager.h"
#include "mods/selection_rules.h"
#include "platform/checksum.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxEntries = 4096;
constexpr uint64_t kMaxExpanded = 268435456;
// First size of an entry's inflate buffer; it doubles as bytes arrive.
constexpr uint64_t kFirstEntryBuffer = 1u << 20;

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string sys_text() { return std::strerror(errno); }

struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd >= 0) ::close(fd);
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

struct ZipArchive {
    zip_t* za = nullptr;
    ~ZipArchive() {
        if (za) zip_discard(za);
    }
};

struct ZipFile {
    zip_file_t* f = nullptr;
    ~ZipFile() {
        if (f) zip_fclose(f);
    }
};

struct Entry {
    uint64_t index = 0;
    std::string name;        // as shown in messages: backslashes made slashes
    std::string normalised;  // the path written, without a final slash
    uint16_t method = 0;
    uint64_t size = 0;
    uint64_t compressed_size = 0;
    bool directory = false;
};

// `.staging` below the root: created with mode 0700 when missing, and it
// must be a real folder, not a link to one.
bool open_staging_root(const fs::path& root, Fd& out, std::string* error) {
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) return fail(error, "cannot create install staging root: " + ec.message());
    const fs::path staging = root / ".staging";
    if (::mkdir(staging.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(error, "cannot create install staging root: " + sys_text());
    struct stat st {};
    if (::lstat(staging.c_str(), &st) != 0) return fail(error, "cannot create install staging root: " + sys_text());
    if (!S_ISDIR(st.st_mode)) return fail(error, "cannot create install staging root: " + staging.string() + " is not a folder");
    Fd fd(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.fd < 0) return fail(error, "cannot create install staging root: " + sys_text());
    out = std::move(fd);
    return true;
}

// Walks (creating when missing) the folders `parts[0..count)` below `base`.
// Each level is opened without following links.
bool open_folders(int base, const std::vector<std::string>& parts, std::size_t count, Fd& out) {
    Fd current(::dup(base));
    if (current.fd < 0) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (::mkdirat(current.fd, parts[i].c_str(), 0755) != 0 && errno != EEXIST) return false;
        Fd next(::openat(current.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd < 0) return false;
        current = std::move(next);
    }
    out = std::move(current);
    return true;
}

std::vector<std::string> split(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool write_all(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The entry's bytes: at most its declared size plus one is read, so a stream
// that expands further is refused without being expanded.
bool read_entry(zip_t* za, const Entry& e, std::vector<uint8_t>& out, std::string* error) {
    ZipFile file;
    file.f = zip_fopen_index(za, e.index, 0);
    if (!file.f) {
        zip_error_t* err = zip_get_error(za);
        if (zip_error_code_zip(err) == ZIP_ER_CRC) return fail(error, "ZIP entry checksum failed: " + e.name);
        return fail(error, "cannot inflate ZIP entry: " + e.name);
    }
    // The buffer grows with the bytes inflated, so an entry that declares more
    // than its stream holds never has its declared size allocated; one byte
    // past the declared size shows a stream that runs long.
    const uint64_t want = e.size + 1;
    out.assign(static_cast<size_t>(std::min<uint64_t>(want, kFirstEntryBuffer)), 0);
    uint64_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() == want) break;
            out.resize(static_cast<size_t>(std::min<uint64_t>(want, 2 * static_cast<uint64_t>(out.size()))));
        }
        const zip_int64_t n = zip_fread(file.f, out.data() + got, out.size() - got);
        if (n < 0) {
            if (zip_error_code_zip(zip_file_get_error(file.f)) == ZIP_ER_CRC)
                return fail(error, "ZIP entry checksum failed: " + e.name);
            return fail(error, "cannot inflate ZIP entry: " + e.name);
        }
        if (n == 0) break;
        got += static_cast<uint64_t>(n);
    }
    if (got != e.size) return fail(error, "cannot inflate ZIP entry: " + e.name);
    out.resize(e.size);
    return true;
}

// Checks every entry of the central directory before anything is written.
bool walk_entries(zip_t* za, std::vector<Entry>& entries, std::string* error) {
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<uint64_t>(count) > kMaxEntries) return fail(error, "ZIP central directory is invalid");

    std::set<std::string> names;
    uint64_t total = 0;
    bool has_manifest = false;
    for (uint64_t i = 0; i < static_cast<uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) != 0) return fail(error, "ZIP entry record is invalid");
        const char* raw_name = zip_get_name(za, i, ZIP_FL_ENC_RAW);
        if (!raw_name) return fail(error, "ZIP entry record is invalid");
        const uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if ((st.valid & needed) != needed) return fail(error, "ZIP entry record is invalid");
        // ZIP64 sizes are not taken.
        if (st.size >= 0xFFFFFFFFu || st.comp_size >= 0xFFFFFFFFu) return fail(error, "ZIP central directory is invalid");
        if (st.encryption_method != ZIP_EM_NONE) return fail(error, "encrypted ZIP entries are not supported");
        if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            return fail(error, "ZIP compression method is not supported");

        Entry e;
        e.index = i;
        e.name = raw_name;
        for (char& c : e.name)
            if (c == '\\') c = '/';
        e.directory = !e.name.empty() && e.name.back() == '/';
        const std::string bare = e.directory ? e.name.substr(0, e.name.size() - 1) : e.name;
        if (!safe_archive_name(bare, &e.normalised)) return fail(error, "unsafe ZIP path: " + e.name);

        // A Unix mode, when the entry carries one, must be a file or a folder.
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
            const uint32_t type = (attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
                return fail(error, "ZIP entry is not a regular file: " + e.name);
            if (type == S_IFDIR && !e.directory) return fail(error, "ZIP entry is not a regular file: " + e.name);
        }
        if (!names.insert(e.normalised).second) return fail(error, "duplicate ZIP entry: " + e.name);

        e.method = st.comp_method;
        e.size = st.size;
        e.compressed_size = st.comp_size;
        if (e.size > kMaxExpanded - total) return fail(error, "expanded archive exceeds the size limit");
        total += e.size;
        if (e.name == "manifest.toml") has_manifest = true;
        entries.push_back(std::move(e));
    }
    if (!has_manifest) return fail(error, "archive root does not contain manifest.toml");
    return true;

}

// Moves the record's file names from the folder the manifest was read in to
// the one it was published as.
void rebase_package_files(ModPackage& package, const fs::path& from, const fs::path& to) {
    const auto move = [&](fs::path& file) {
        const fs::path rel = file.lexically_relative(from);
        if (!rel.empty() && *rel.begin() != "..") file = to / rel;
    };
    for (ModOverlay& o : package.overlays) move(o.file);
    for (ModDerivedDisc& d : package.derived_discs) move(d.patch);
}

// Opens the archive from memory, read-only.
bool open_zip(const std::vector<uint8_t>& bytes, int flags, ZipArchive& out, int& code) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!source) {
        code = zip_error_code_zip(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    out.za = zip_open_from_source(source, ZIP_RDONLY | flags, &zerr);
    code = zip_error_code_zip(&zerr);
    zip_error_fini(&zerr);
    if (!out.za) {
        zip_source_free(source);
        return false;
    }
    return true;
}

// A failed install removes its staging folder.
struct StagingGuard {
    fs::path path;
    bool armed = false;
    ~StagingGuard() {
        if (!armed) return;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

bool ModPackageManager::install_archive(const fs::path& archive, std::string* id_out, std::string* version_out,
                                        std::string* error) {
    std::vector<uint8_t> bytes;
    std::string text;
    if (!read_file(archive, bytes, &text)) return fail(error, text);
    if (bytes.size() < 22) return fail(error, "not a ZIP archive");

    ZipArchive zip;
    int open_code = 0;
    if (!open_zip(bytes, ZIP_CHECKCONS, zip, open_code)) {
        if (open_code == ZIP_ER_NOZIP) return fail(error, "ZIP end record is missing");
        // libzip's consistency check also refuses two entries of one name; a
        // second, unchecked read of the directory finds which entry is at
        // fault. Nothing is ever extracted from the unchecked read.
        ZipArchive unchecked;
        std::vector<Entry> ignored;
        if ((open_code == ZIP_ER_INCONS || open_code == ZIP_ER_EXISTS) && open_zip(bytes, 0, unchecked, open_code) &&
            !walk_entries(unchecked.za, ignored, error))
            return false;
        return fail(error, "ZIP central directory is invalid");
    }
    std::vector<Entry> entries;
    if (!walk_entries(zip.za, entries, error)) return false;
    Fd staging_root;
    if (!open_staging_root(root, staging_root, error)) return false;
    const std::string staging_name = "install-" + std::to_string(crc32_compute(bytes.data(), bytes.size()));
    const fs::path staging = root / ".staging" / staging_name;
    struct stat existing {};
    if (::fstatat(staging_root.fd, staging_name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return fail(error, "install staging path already exists; remove " + staging.string());
    if (::mkdirat(staging_root.fd, staging_name.c_str(), 0755) != 0)
        return fail(error, "cannot create staging directory: " + sys_text());
    StagingGuard guard{staging, true};
    Fd staging_fd(::openat(staging_root.fd, staging_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (staging_fd.fd < 0) return fail(error, "cannot create staging directory: " + sys_text());

    for (const Entry& e : entries) {
        const std::vector<std::string> parts = split(e.normalised);
        Fd folder;
        if (e.directory) {
            if (!open_folders(staging_fd.fd, parts, parts.size(), folder))
                return fail(error, "cannot create archive directory: " + sys_text());
            continue;
        }
        if (e.method == ZIP_CM_STORE && e.compressed_size != e.size)
            return fail(error, "stored ZIP entry has inconsistent size");
        std::vector<uint8_t> data;
        if (!read_entry(zip.za, e, data, error)) return false;
        if (!open_folders(staging_fd.fd, parts, parts.size() - 1, folder))
            return fail(error, "cannot create archive parent directory: " + sys_text());
        Fd out(::openat(folder.fd, parts.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.fd < 0 || !write_all(out.fd, data.data(), data.size()))
            return fail(error, "cannot extract archive entry: " + e.name);
    }

    ModPackage package;
    if (!read_manifest(staging / "manifest.toml", package, error)) return false;
    const std::string& v = package.version;
    if (v.empty() || v == "." || v == ".." || v.find_first_of("/\\") != std::string::npos || v.find('\0') != std::string::npos)
        return fail(error, "package version is not a single folder name: " + v);
    const fs::path destination = installed_root() / package.id / v;
    struct stat dest_st {};
    if (::lstat(destination.c_str(), &dest_st) == 0) return fail(error, "package version is already installed");
    std::error_code ec;
    fs::create_directories(destination.parent_path(), ec);
    if (ec) return fail(error, "cannot create package directory: " + ec.message());
    if (::renameat2(staging_root.fd, staging_name.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) return fail(error, "package version is already installed");
        return fail(error, "cannot publish installed package: " + sys_text());
    }
    guard.armed = false;

    // The record was read in the staging folder, which the rename took away:
    // its payload and patch files now lie below the destination.
    rebase_package_files(package, staging, destination);
    package.directory = destination;
    package.origin = ModPackageOrigin::installed;
    const std::string id = package.id, version = package.version;
    packages[id][version] = std::move(package);
    if (id_out) *id_out = id;
    if (version_out) *version_out = version;
    return true;
}

bool ModPackageManager::remove_version(const std::string& id, const std::string& version, std::string* error) {
    std::vector<ModResolution::ImplicitFeature> implicit;
    const std::map<std::string, ModSelection> effective = effective_selections(&implicit, nullptr, nullptr);
    const auto selection_for = [&](const std::string& package_id) -> const ModSelection& {
        const auto it = effective.find(package_id);
        return it == effective.end() ? empty_mod_selection() : it->second;
    };

    const ModPackage* chosen = find_selected(packages, id, selection_for(id));
    if (chosen && chosen->version == version && first_feature_on(*chosen, selection_for(id))) {
        for (const ModResolution::ImplicitFeature& f : implicit)
            if (f.package == id)
                return fail(error, "cannot remove a version required by " + f.required_by_package + "/" +
                                       f.required_by_feature);
        return fail(error, "cannot remove an active package version");
    }
    for (const auto& [other, versions] : packages) {
        (void)versions;
        if (other == id) continue;
        const ModPackage* p = find_selected(packages, other, selection_for(other));
        if (!p || !first_feature_on(*p, selection_for(other))) continue;
        for (const ModRequirement& d : p->dependencies)
            if (d.id == id && version_satisfies(version, d.version))
                return fail(error, "cannot remove a version required by " + other);
    }

    const auto ids = packages.find(id);
    if (ids == packages.end() || !ids->second.count(version)) return fail(error, "package version is not installed");
    const ModPackage& package = ids->second.at(version);
    if (package.origin == ModPackageOrigin::bundled)
        return fail(error, "cannot remove a bundled package; it ships with the game");

    // Moved out of the catalog first: a delete that fails half-way leaves its
    // leftovers in the staging area only.
    Fd staging_root;
    std::string text;
    if (!open_staging_root(root, staging_root, &text)) return fail(error, "cannot remove package version: " + text);
    static std::atomic<uint64_t> counter{0};
    std::string moved_name;
    for (;;) {
        moved_name = "remove-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (::renameat2(AT_FDCWD, package.directory.c_str(), staging_root.fd, moved_name.c_str(), RENAME_NOREPLACE) == 0)
            break;
        if (errno != EEXIST) return fail(error, "cannot remove package version: " + sys_text());
    }
    ids->second.erase(version);
    if (ids->second.empty()) packages.erase(ids);
    std::error_code ignored;
    fs::remove_all(root / ".staging" / moved_name, ignored);
    return true;
}

}  // namespace QuillomarV4
