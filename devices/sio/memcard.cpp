// Memory-card image files: slot binding at start-up, sector access for the
// card protocol, safe write-back, formatting, summaries and maintenance.
#include "devices/sio/memcard.h"

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct MemcardSlot {
    std::uint8_t image[MEMCARD_SIZE];
    char path[MEMCARD_PATH_MAX];
    std::int32_t present;
    std::int32_t dirty;
    std::int32_t failure_reported;  // a failed write was reported; cleared by the next good one
    std::int32_t lock;              // the card's lock handle + 1; 0 while none is held
    std::int32_t locked_out;        // another program holds the card: nothing is written to it
    std::int32_t lock_noticed;      // the user was told that another program holds this path
    std::int32_t unwritable_told;   // the start's notice said saves fail: the first failed save's notice is spared
};

MemcardSlot cards[2];
void (*s_notice)(const char* text) = nullptr;
void (*s_load_notice)(const char* text) = nullptr;

// A card file refused at binding or reload: the load notice, else the other one.
void load_notice(const std::string& text) {
    if (s_load_notice) s_load_notice(text.c_str());
    else if (s_notice) s_notice(text.c_str());
}

bool valid_slot(int slot) { return slot == 0 || slot == 1; }
bool is_sep(char c) { return c == '/' || c == '\\'; }

// A path must fit the slot's path field whole; a longer one is refused, never cut.
bool path_fits(const std::string& path, const char* what) {
    if (path.size() < MEMCARD_PATH_MAX) return true;
    std::fprintf(stderr, "quillomar: memory card %s path is too long (%zu characters, at most %u); not used\n", what,
                 path.size(), MEMCARD_PATH_MAX - 1);
    return false;
}

void release_lock(int slot) {
    MemcardSlot& c = cards[slot];
    if (c.lock) platform_file_lock_release(c.lock - 1);
    c.lock = 0;
    c.locked_out = 0;
}

// Two programs writing one card would each overwrite the other's saves: the
// card bound here is locked (through "<card>.lock" beside it, since every save
// replaces the card file itself). When another running program holds it, this
// run keeps its saves in memory and rescues them at exit, and says so once.
void take_lock(int slot) {
    MemcardSlot& c = cards[slot];
    release_lock(slot);
    // Both slots naming one file: the slot bound second is not written to it,
    // or each card's saves would overwrite the other's.
    const MemcardSlot& other = cards[1 - slot];
    if (other.lock && platform_atomic_target(other.path) == platform_atomic_target(c.path)) {
        c.locked_out = 1;
        if (c.lock_noticed) return;
        c.lock_noticed = 1;
        std::fprintf(stderr,
                     "quillomar: memory cards 1 and 2 both name the file %s; card %d is not written to it: its saves "
                     "are kept in memory and written to a rescue file at exit\n",
                     c.path, slot + 1);
        if (s_notice) {
            const std::string text = std::string("Memory cards 1 and 2 are both set to the same file:\n") + c.path +
                                     "\n\nCard " + std::to_string(slot + 1) +
                                     " is not written to it. Its saves are written to a rescue file beside it when "
                                     "the program ends. Give each card its own file in the settings.";
            s_notice(text.c_str());
        }
        return;
    }
    const std::string lock_path = platform_atomic_target(c.path) + ".lock";
    int handle = -1;
    const PlatformLockResult r = platform_file_lock_try(lock_path.c_str(), &handle);
    if (r == PlatformLockResult::locked) {
        c.lock = handle + 1;
    } else if (r == PlatformLockResult::held_elsewhere) {
        c.locked_out = 1;
        if (c.lock_noticed) return;
        c.lock_noticed = 1;
        std::fprintf(stderr,
                     "quillomar: memory card %d file %s is in use by another running program; this run does not "
                     "write to it: its saves are kept in memory and written to a rescue file at exit\n",
                     slot + 1, c.path);
        if (s_notice) {
            const std::string text = "Memory card " + std::to_string(slot + 1) + " (" + c.path +
                                     ") is in use by another running program. Saves made in this run are not "
                                     "written to it; they are written to a rescue file beside it when the program "
                                     "ends.";
            s_notice(text.c_str());
        }
    }
}

void set_path(int slot, const std::string& path) {
    const bool same = path == cards[slot].path;
    const bool held = cards[slot].lock && same;  // bound again: the lock stays
    if (!same) cards[slot].lock_noticed = 0;
    std::memcpy(cards[slot].path, path.c_str(), path.size() + 1);
    cards[slot].failure_reported = 0;
    if (!held) take_lock(slot);
}

bool default_path(const char* dir, int slot, std::string* out) {
    if (!dir || !*dir) return false;
    *out = std::string(dir) + "/card" + std::to_string(slot + 1) + ".mcd";
    return true;
}

enum class LoadResult { Loaded, Missing, Short, TooLarge, Unreadable, NotRegular };

// Opens a card file for reading when it is a regular file (a FIFO or a device
// in its place would block the reader); null otherwise, with errno set.
FILE* open_card_file(const char* path, PlatformFileKind* kind) {
    const int fd = platform_open_regular_file(path, kind);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        *kind = PlatformFileKind::unreadable;
    }
    return f;
}

// Reads a card file into the slot's image. A file longer than a card is not
// taken (its first 131072 bytes are not a whole card, and writing back would
// cut its tail).
LoadResult load_image(int slot, const char* path) {
    PlatformFileKind kind;
    FILE* f = open_card_file(path, &kind);
    if (!f)
        return kind == PlatformFileKind::missing       ? LoadResult::Missing
               : kind == PlatformFileKind::not_regular ? LoadResult::NotRegular
                                                       : LoadResult::Unreadable;
    const std::size_t got = std::fread(cards[slot].image, 1, MEMCARD_SIZE, f);
    const bool extra = got == MEMCARD_SIZE && std::fgetc(f) != EOF;
    std::fclose(f);
    if (extra) return LoadResult::TooLarge;
    return got == MEMCARD_SIZE ? LoadResult::Loaded : LoadResult::Short;
}

// A card file that is there but not taken: named once on standard error and,
// in a windowed run, in the card notice box; the slot is left empty.
void report_refused(int slot, const char* path, LoadResult r) {
    const int err = errno;
    std::string why;
    if (r == LoadResult::TooLarge)
        why = "is larger than " + std::to_string(MEMCARD_SIZE) + " bytes";
    else if (r == LoadResult::Short)
        why = "is shorter than " + std::to_string(MEMCARD_SIZE) + " bytes";
    else if (r == LoadResult::NotRegular)
        why = "is not a regular file";
    else if (r == LoadResult::Unreadable)
        why = std::string("cannot be read (") + std::strerror(err) + ")";
    else
        return;
    const bool untouched = r != LoadResult::Unreadable;
    std::fprintf(stderr, "quillomar: memory card %d file %s %s; slot left empty%s\n", slot + 1, path, why.c_str(),
                 untouched ? ", file not touched" : "");
    load_notice("Memory card " + std::to_string(slot + 1) + " file " + path + " " + why +
                ". The game sees no card in that slot; the file is not changed.");
}

bool mkdir_one(const std::string& p) { return mkdir(p.c_str(), 0777) == 0; }

// Why a card file cannot be written: its mode when it exists read-only or is
// not a file, else the error of the failed step.
std::string write_failure_reason(const char* path, int err) {
    struct stat st;
    if (stat(platform_atomic_target(path).c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return "it is not a regular file";
        if (!(st.st_mode & 0222)) return "the file is read-only";
    }
    return err ? std::strerror(err) : "unknown error";
}

// Writes the slot's image to its file; a failure is reported once (standard
// error and the on-screen notice) until a write succeeds again.
bool write_slot(int slot) {
    MemcardSlot& c = cards[slot];
    if (c.locked_out) return false;  // kept in memory for the rescue at exit
    errno = 0;
    if (memcard_write_file(c.path, c.image, MEMCARD_SIZE) == 0) {
        c.failure_reported = 0;
        c.unwritable_told = 0;
        return true;
    }
    const int err = errno;
    if (!c.failure_reported) {
        c.failure_reported = 1;
        const std::string why = write_failure_reason(c.path, err);
        std::fprintf(stderr,
                     "quillomar: memory card %d file %s could not be written (%s); the save is kept in memory and "
                     "written again at the next save\n",
                     slot + 1, c.path, why.c_str());
        if (s_notice && !c.unwritable_told) {
            const std::string text =
                "Memory card " + std::to_string(slot + 1) + " could not be saved to " + c.path + ": " + why;
            s_notice(text.c_str());
        }
    }
    return false;
}

// A new card file that could not be made (a full disk, a folder that takes no
// file): the slot stays empty, and the user is told once.
void report_not_created(int slot, int err) {
    MemcardSlot& c = cards[slot];
    c.failure_reported = 1;
    const std::string why = write_failure_reason(c.path, err);
    std::fprintf(stderr, "quillomar: memory card %d file %s could not be created (%s); the slot is left empty\n",
                 slot + 1, c.path, why.c_str());
    load_notice("Memory card " + std::to_string(slot + 1) + " could not be created at " + c.path + ": " + why +
                ". The game sees no card in that slot.");
}

// A card file that exists but that a write would refuse: read-only, or in a
// folder where the temporary file beside it cannot be made. Told once, on
// standard error and through the notice (gathered with the other cards'
// notices at binding); the first failed save is then not told in a notice
// again, only on standard error.
void warn_if_unwritable(int slot) {
    MemcardSlot& c = cards[slot];
    const std::string target = platform_atomic_target(c.path);
    struct stat st;
    std::string why;
    if (stat(target.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !(st.st_mode & 0222))) {
        why = write_failure_reason(c.path, 0);
    } else {
        const std::string probe = target + ".tmp";
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
            return;
        }
        const int err = errno;
        struct stat t;
        if (err == EEXIST && lstat(probe.c_str(), &t) == 0 && S_ISREG(t.st_mode)) return;  // stale: replaced
        why = err == EEXIST ? "something else stands where its temporary file goes" : std::strerror(err);
    }
    std::fprintf(stderr, "quillomar: memory card %d file %s cannot be written (%s); saves to it will fail\n",
                 slot + 1, c.path, why.c_str());
    c.unwritable_told = 1;
    if (s_notice) {
        const std::string text = "Memory card " + std::to_string(slot + 1) + " (" + c.path +
                                 ") cannot be written: " + why +
                                 ". The game reads it, but its saves are not written to that file: they are kept in "
                                 "memory and written to a rescue file when the program ends.";
        s_notice(text.c_str());
    }
}

}  // namespace

// ---- safe file writes ------------------------------------------------------------

int memcard_stage_file(const char* path, const std::uint8_t* data, std::uint32_t size, std::string* tmp_out) {
    if (!path || !*path || !data) return -1;
    // A read-only card stays as it is; so does anything that is not a file.
    return platform_atomic_stage(path, data, size, /*refuse_read_only=*/true, tmp_out) ? 0 : -1;
}

int memcard_commit_file(const std::string& tmp, const char* path) {
    if (!path || !*path) return -1;
    return platform_atomic_commit(tmp, path) ? 0 : -1;
}

int memcard_write_file(const char* path, const std::uint8_t* data, std::uint32_t size) {
    std::string tmp;
    if (memcard_stage_file(path, data, size, &tmp) != 0) return -1;
    return memcard_commit_file(tmp, path);
}

// ---- binding and sector access -----------------------------------------------------

void memcard_init_slots(const char* dir, const MemcardSlotConfig* config) {
    release_lock(0);
    release_lock(1);
    std::memset(cards, 0, sizeof cards);
    memcard_ensure_dir(dir);
    for (int slot = 0; slot < 2; ++slot) {
        MemcardSlot& c = cards[slot];
        if (config && !(slot == 0 ? config->enabled1 : config->enabled2)) continue;
        const char* configured = config ? (slot == 0 ? config->path1 : config->path2) : nullptr;
        std::string path;
        if (configured && *configured) path = configured;
        else if (!default_path(dir, slot, &path)) continue;
        if (!path_fits(path, "file")) continue;
        set_path(slot, path);
        const LoadResult r = load_image(slot, c.path);
        if (r == LoadResult::Loaded) {
            c.present = 1;
            if (!c.locked_out) warn_if_unwritable(slot);
        } else if (r == LoadResult::Missing) {
            memcard_format(c.image);
            errno = 0;
            c.present = c.locked_out || memcard_write_file(c.path, c.image, MEMCARD_SIZE) == 0 ? 1 : 0;
            if (!c.present) report_not_created(slot, errno);
        } else {
            report_refused(slot, c.path, r);
            c.present = 0;
        }
        c.dirty = 0;
    }
}

void memcard_init(const char* dir) { memcard_init_slots(dir, nullptr); }

int memcard_is_present(int slot) { return valid_slot(slot) ? cards[slot].present : 0; }

int memcard_read_sector(int slot, std::uint32_t sector, std::uint8_t* out128) {
    if (!valid_slot(slot) || sector >= MEMCARD_FRAMES || !cards[slot].present || !out128) return -1;
    std::memcpy(out128, cards[slot].image + sector * 128u, 128);
    return 0;
}

int memcard_write_sector(int slot, std::uint32_t sector, const std::uint8_t* in128) {
    if (!valid_slot(slot) || sector >= MEMCARD_FRAMES || !cards[slot].present || !in128) return -1;
    std::memcpy(cards[slot].image + sector * 128u, in128, 128);
    cards[slot].dirty = 1;
    return 0;
}

void memcard_flush(int slot) {
    if (!valid_slot(slot)) return;
    MemcardSlot& c = cards[slot];
    if (!c.dirty || !c.path[0]) return;
    if (write_slot(slot)) c.dirty = 0;
}

void memcard_flush_all() {
    memcard_flush(0);
    memcard_flush(1);
}

void memcard_set_notice(void (*notice)(const char* text)) { s_notice = notice; }
void memcard_set_load_notice(void (*notice)(const char* text)) { s_load_notice = notice; }

int memcard_rescue_unsaved() {
    int rescued = 0;
    for (int slot = 0; slot < 2; ++slot) {
        MemcardSlot& c = cards[slot];
        if (!c.dirty || !c.path[0] || !c.present) continue;
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        const std::string beside = std::string(c.path) + ".unsaved-" + stamp + ".mcd";
        std::string rescue = beside;
        bool ok = memcard_write_file(rescue.c_str(), c.image, MEMCARD_SIZE) == 0;
        if (!ok) {  // the card's folder takes no file: the temporary folder instead
            std::error_code ec;
            const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
            if (!ec) {
                rescue = (tmp / std::filesystem::path(beside).filename()).string();
                ok = memcard_write_file(rescue.c_str(), c.image, MEMCARD_SIZE) == 0;
            }
        }
        if (ok) {
            ++rescued;
            c.dirty = 0;  // its bytes are safe: a second exit road does not rescue it again
            std::fprintf(stderr, "quillomar: memory card %d could not be saved to %s; its contents were written to %s\n",
                         slot + 1, c.path, rescue.c_str());
        } else {
            std::fprintf(stderr,
                         "quillomar: memory card %d could not be saved to %s, nor to a rescue file; its unsaved "
                         "changes are lost\n",
                         slot + 1, c.path);
        }
    }
    return rescued;
}

// ---- format and summary ------------------------------------------------------------

void memcard_format(std::uint8_t* image) {
    if (!image) return;
    std::memset(image + 128, 0xFF, MEMCARD_SIZE - 128);
    std::memset(image, 0, 64 * 128);
    image[0] = 'M';
    image[1] = 'C';
    for (int f = 1; f <= 15; ++f) {
        std::uint8_t* e = image + f * 128;
        e[0] = 0xA0;
        e[8] = 0xFF;
        e[9] = 0xFF;
    }
    for (int f = 16; f <= 35; ++f) {
        std::uint8_t* e = image + f * 128;
        std::memset(e, 0xFF, 4);
        e[8] = 0xFF;
        e[9] = 0xFF;
    }
    for (int f = 0; f < 63; ++f) {
        std::uint8_t* e = image + f * 128;
        std::uint8_t x = 0;
        for (int i = 0; i < 127; ++i) x ^= e[i];
        e[127] = x;
    }
    std::memcpy(image + 63 * 128, image, 128);
}

int memcard_format_file(const char* path) {
    if (!path || !*path) return -1;
    std::unique_ptr<std::uint8_t[]> buf(new (std::nothrow) std::uint8_t[MEMCARD_SIZE]);
    if (!buf) return -1;
    memcard_format(buf.get());
    return memcard_write_file(path, buf.get(), MEMCARD_SIZE);
}

int memcard_summary_path(const char* path, MemcardSummary* summary) {
    if (!summary) return -1;
    std::memset(summary, 0, sizeof *summary);
    summary->total_blocks = 15;
    if (!path || !*path) return 0;
    PlatformFileKind kind;
    FILE* f = open_card_file(path, &kind);
    if (!f) return 0;
    summary->exists = 1;
    std::unique_ptr<std::uint8_t[]> buf(new (std::nothrow) std::uint8_t[MEMCARD_SIZE]);
    if (!buf) {
        std::fclose(f);
        return 0;
    }
    const std::size_t got = std::fread(buf.get(), 1, MEMCARD_SIZE, f);
    std::fclose(f);
    summary->bytes_read = got;
    if (got == MEMCARD_SIZE && buf[0] == 'M' && buf[1] == 'C') {
        summary->valid = 1;
        for (int i = 0; i < 15; ++i) {
            if ((buf[(i + 1) * 128] & 0xF0) == 0x50) {
                summary->used[i] = 1;
                ++summary->used_blocks;
            }
        }
    }
    struct stat st;
    if (stat(path, &st) == 0) summary->mtime = static_cast<std::int64_t>(st.st_mtime);
    return 0;
}

// ---- maintenance -------------------------------------------------------------------

int memcard_rebind_dir(const char* dir) {
    if (!dir || !*dir) return -1;
    memcard_ensure_dir(dir);
    for (int slot = 0; slot < 2; ++slot) {
        MemcardSlot& c = cards[slot];
        if (!c.present && !c.path[0]) continue;
        std::string path;
        default_path(dir, slot, &path);
        if (!path_fits(path, "file")) continue;
        set_path(slot, path);
        c.dirty = 1;
        c.failure_reported = 0;
        if (write_slot(slot)) c.dirty = 0;
    }
    return 0;
}

int memcard_rebind_paths(const char* path1, const char* path2) {
    const char* paths[2] = {path1, path2};
    for (int slot = 0; slot < 2; ++slot) {
        if (!paths[slot] || !*paths[slot]) continue;
        const std::string p = paths[slot];
        if (path_fits(p, "file")) set_path(slot, p);
    }
    return 0;
}

int memcard_rebind_path(int slot, const char* path) {
    if (!valid_slot(slot)) return -1;
    MemcardSlot& c = cards[slot];
    if (!path || !*path) {
        release_lock(slot);
        c.path[0] = 0;
        c.present = 0;
        c.dirty = 0;
        return 0;
    }
    const std::string p = path;
    if (!path_fits(p, "file")) return -1;
    set_path(slot, p);
    std::size_t last = std::string::npos;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (is_sep(p[i])) last = i;
    if (last != std::string::npos) memcard_ensure_dir(p.substr(0, last).c_str());
    return 0;
}

int memcard_reload_bound() {
    for (int slot = 0; slot < 2; ++slot) {
        MemcardSlot& c = cards[slot];
        c.present = 0;
        c.dirty = 0;
        if (!c.path[0]) continue;
        const LoadResult r = load_image(slot, c.path);
        report_refused(slot, c.path, r);
        c.present = r == LoadResult::Loaded ? 1 : 0;
    }
    return 0;
}

int memcard_import_raw(int slot, const std::uint8_t* src) {
    if (!valid_slot(slot) || !src || !cards[slot].path[0]) return -1;
    MemcardSlot& c = cards[slot];
    std::memcpy(c.image, src, MEMCARD_SIZE);
    c.present = 1;
    c.dirty = 1;
    memcard_flush(slot);
    return 0;
}

int memcard_export_raw(int slot, std::uint8_t* dst) {
    if (!valid_slot(slot) || !dst || !cards[slot].present) return -1;
    std::memcpy(dst, cards[slot].image, MEMCARD_SIZE);
    return 0;
}

int memcard_debug_info(int slot, char* path_out, std::uint8_t* first2_out, int* present_out, int* dirty_out) {
    if (!valid_slot(slot)) return -1;
    const MemcardSlot& c = cards[slot];
    if (path_out) std::memcpy(path_out, c.path, MEMCARD_PATH_MAX);
    if (first2_out) {
        first2_out[0] = c.image[0];
        first2_out[1] = c.image[1];
    }
    if (present_out) *present_out = c.present;
    if (dirty_out) *dirty_out = c.dirty;
    return 0;
}

std::uint32_t memcard_debug_read_buffer(int slot, std::uint32_t offset, std::uint32_t len, std::uint8_t* dst) {
    if (!valid_slot(slot) || !cards[slot].present || offset >= MEMCARD_SIZE || len == 0 || !dst) return 0;
    const std::uint32_t n = len < MEMCARD_SIZE - offset ? len : MEMCARD_SIZE - offset;
    std::memcpy(dst, cards[slot].image + offset, n);
    return n;
}

void memcard_ensure_dir(const char* path) {
    if (!path || !*path) return;
    std::string p = path;
    if (!path_fits(p, "folder")) return;
    while (p.size() > 1 && is_sep(p.back())) p.pop_back();
    if (p.size() < 2) {
        mkdir_one(p);
        return;
    }
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (!is_sep(p[i])) continue;
        if (i == 2 && p[1] == ':') continue;  // drive letter: never create "C:"
        mkdir_one(p.substr(0, i));
        p[i] = '/';
    }
    mkdir_one(p);
}
