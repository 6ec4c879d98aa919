// Opening a hash-named pack: the replacement folder and `Hashes.ini`, the
// numeric PNG names, the entry table with its counts and identity, lookups.
#include <algorithm>
#include <atomic>
#include <string>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>

#include "content/hd_texture_pack_internal.h"

namespace fs = std::filesystem;
using namespace hd_pack;

namespace {

// A names file larger than this is not read (it gives no names).
constexpr uintmax_t kMaxNamesFileBytes = 16u * 1024 * 1024;
// A pack's folder scans visit at most this many directory entries in all, and
// take at most this many replacement files, so that a folder of millions of
// names cannot stall the start-up or exhaust memory.
constexpr uint64_t kScanEntryLimit = 1048576;
constexpr uint64_t kFileLimit = 262144;
// Atomic so that the limits can be replaced at run time by set_scan_limits_for_test while another
// thread reads them.
std::atomic<uint64_t> s_scan_entry_limit{kScanEntryLimit};
std::atomic<uint64_t> s_file_limit{kFileLimit};

// Counts the entries the scans of one opening visit.
struct ScanBudget {
    // One budget is shared by all the scans of an opening, so a folder that is scanned twice is
    // also counted twice.
    uint64_t visited = 0;
    bool exceeded = false;
    // Used as a loop condition: with a limit of N the Nth entry is still accepted and the next one
    // ends the scan. Callers must then test `exceeded`, because a stopped loop otherwise looks
    // like the normal end of a folder.
    bool visit() {
        if (++visited > s_scan_entry_limit.load()) exceeded = true;
        return !exceeded;
    }
};

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Eight digits at most, so the value fits 32 bits without overflow. `out` is written only when the
// whole text is valid.
bool parse_hex_part(const std::string& text, uint32_t& out) {
    if (text.empty() || text.size() > 8) return false;
    uint32_t v = 0;
    for (char c : text) {
        if (!is_hex_digit(c)) return false;
        // Setting bit 0x20 folds upper case to lower: 'B' becomes 'b', which gives 1 + 10 = 11.
        // The digit test above has already ruled out other characters.
        const uint32_t d = (c <= '9') ? uint32_t(c - '0') : (uint32_t((c | 0x20) - 'a') + 10);
        v = (v << 4) | d;
    }
    out = v;
    return true;
}

// "<1-8 hex digits>-<1-8 hex digits>" with exactly one dash.
bool parse_key_text(const std::string& text, uint32_t& texture_hash, uint32_t& clut_hash) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos || text.find('-', dash + 1) != std::string::npos) return false;
    // The first hash may already be written when the second part fails, so the outputs count only
    // when the result is true.
    return parse_hex_part(text.substr(0, dash), texture_hash) && parse_hex_part(text.substr(dash + 1), clut_hash);
}

// Folds ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Accepts names such as "1a2b-3C.PNG", giving 0x1A2B and 0x3C. Leading zeros do not count, so
// "01-02.png" and "1-2.png" yield the same key; open_pack has to deal with such pairs.
bool numeric_png_name(const fs::path& path, uint32_t& texture_hash, uint32_t& clut_hash) {
    if (lower(path.extension().string()) != ".png") return false;
    return parse_key_text(path.stem().string(), texture_hash, clut_hash);
}

// Uses the overload that reports through an error code, so an unreadable entry counts as no file
// instead of throwing out of a scan.
bool regular_file_at(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && !ec;
}

bool directory_at(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && !ec;
}

std::string trim(const std::string& s) {
    const char* ws = " \t\n\v\f\r";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Key -> name from a names file; a file that cannot be opened gives none.
std::map<uint64_t, std::string> read_names(const fs::path& path) {
    std::map<uint64_t, std::string> names;
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // A missing file lands here too, since its size cannot be read. Names are optional extras, so
    // this is not reported as an error.
    if (ec || size > kMaxNamesFileBytes) return names;
    std::ifstream in(path, std::ios::binary);
    if (!in) return names;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = trim(line);
        // Blank lines, '#' comments and '[section]' headings are skipped; sections have no effect
        // on the keys that follow them.
        if (line.empty() || line[0] == '#' || line[0] == '[') continue;
        // Splits at the first '=', so a name may itself contain that sign.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        uint32_t th = 0, ch = 0;
        if (!parse_key_text(trim(line.substr(0, eq)), th, ch)) continue;
        std::string value = trim(line.substr(eq + 1));
        if (value.empty()) continue;
        // A key that appears again replaces the earlier name, so the last line wins.
        names[make_key(th, ch)] = std::move(value);
    }
    return names;
}

// The first regular file of `dir` with a numeric PNG name, or false.
bool holds_numeric_png(const fs::path& dir, ScanBudget& budget) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    // The name test comes first because it needs no file system access. A scan error ends the loop
    // and yields false, as does a spent budget, which the caller tells apart through `exceeded`.
    for (; !ec && it != end && budget.visit(); it.increment(ec)) {
        uint32_t a = 0, b = 0;
        if (numeric_png_name(it->path(), a, b) && regular_file_at(it->path())) return true;
    }
    return false;
}

// A 32-bit FNV-1a hash over the entry keys. Only the keys count: paths, names and ambiguity marks
// do not change the result.
uint32_t compute_identity(const HdTexturePack& pack) {
    std::vector<uint64_t> keys;
    keys.reserve(pack.entries.size());
    for (const auto& kv : pack.entries) keys.push_back(kv.first);
    // Sorting makes the result independent of the order in which the container yields its entries.
    std::sort(keys.begin(), keys.end());
    uint32_t h = 0x811C9DC5u;
    for (uint64_t k : keys)
        for (int i = 0; i < 8; ++i) {
            // Bytes are taken from the lowest up by shifting, so the hash is the same on hosts of
            // either byte order.
            h ^= static_cast<uint8_t>(k >> (8 * i));
            h *= 0x01000193u;
        }
    if (keys.empty()) return h;
    // Zero is what hd_texture_pack_identity reports for a null pack, so a pack with entries that
    // hashes to 0 gets 1 instead.
    return h == 0 ? 1u : h;
}

// Accepts two layouts: a root that holds the numeric PNGs itself, or a root with `Hashes.ini` and
// a single replacement folder. It then scans that folder, sorts the files and builds the entry
// table. `*out_pack` is set only at the very end, so an early return hands nothing to the caller.
int open_pack(const char* root_arg, HdTexturePack** out_pack, char* error, size_t error_size) {
    std::string root_text = root_arg ? root_arg : "";
    // An empty argument is treated like a null one: both fall back to the environment variable.
    if (root_text.empty()) {
        const char* env = std::getenv("QUILLOMAR_HD_TEXTURE_ROOT");
        if (env) root_text = env;
    }
    if (root_text.empty()) {
        set_error(error, error_size, "HD asset root is unset (QUILLOMAR_HD_TEXTURE_ROOT)");
        return 0;
    }
    std::error_code ec;
    fs::path root = fs::absolute(fs::path(root_text), ec);
    if (ec || !directory_at(root)) {
        set_error(error, error_size, "HD asset root is not a directory");
        return 0;
    }
    root = root.lexically_normal();
    // A trailing separator normalises to an empty last component; drop it so
    // that the parent folder is the real one.
    if (!root.has_filename() && root.has_parent_path() && root != root.root_path()) root = root.parent_path();

    const std::string shown = root.string();
    // Shared by the three scans; it returns 0 so that a caller can report and fail in one
    // statement.
    const auto scan_limit = [&] {
        set_error(error, error_size,
                  ("hash-named pack " + shown + ": directory scan limit (" + std::to_string(s_scan_entry_limit.load()) +
                   " entries) exceeded")
                      .c_str());
        return 0;
    };
    ScanBudget budget;
    fs::path replacement_dir;
    fs::path names_file;
    const bool root_holds_pngs = holds_numeric_png(root, budget);
    // Must come before the result is used: a false answer may only mean that the budget ran out
    // before a PNG was seen.
    if (budget.exceeded) return scan_limit();
    if (root_holds_pngs) {
        replacement_dir = root;
        names_file = root / "Hashes.ini";
        // The root may be the replacement folder itself, with the names file one level up. If
        // neither place has it, the pack still opens, just without names.
        if (!regular_file_at(names_file)) names_file = root.parent_path() / "Hashes.ini";
    } else {
        names_file = root / "Hashes.ini";
        // In this layout the names file is required, as it is part of what marks the folder as a
        // pack root.
        if (!regular_file_at(names_file)) {
            set_error(error, error_size, "no numeric PNGs or Hashes.ini + replacement directory found");
            return 0;
        }
        std::vector<fs::path> found;
        fs::directory_iterator it(root, ec), end;
        for (; !ec && it != end && budget.visit(); it.increment(ec)) {
            const std::string name = lower(it->path().filename().string());
            const std::string suffix = "-texture-replacements";
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                directory_at(it->path()))
                found.push_back(it->path());
        }
        if (budget.exceeded) return scan_limit();
        std::sort(found.begin(), found.end());
        // With none there is nothing to load, and with several there is no rule for choosing, so
        // both cases are refused.
        if (found.size() != 1) {
            set_error(error, error_size, "pack root must contain exactly one *-texture-replacements directory");
            return 0;
        }
        replacement_dir = found.front();
    }

    // Held by a unique_ptr until the release at the end, so failures and exceptions from here on
    // free the half-built pack.
    auto pack = std::make_unique<HdTexturePack>();
    pack->root = root.string();
    pack->replacement_dir = replacement_dir.lexically_normal().string();
    const std::map<uint64_t, std::string> names = read_names(names_file);

    std::vector<fs::path> files;
    {
        std::error_code scan_ec;
        fs::directory_iterator it(replacement_dir, scan_ec), end;
        for (; !scan_ec && it != end && budget.visit(); it.increment(scan_ec)) {
            uint32_t a = 0, b = 0;
            if (!numeric_png_name(it->path(), a, b) || !regular_file_at(it->path())) continue;
            // Passing the limit fails the whole opening; a shortened table would silently lack
            // some replacements.
            if (files.size() >= s_file_limit.load()) {
                set_error(error, error_size,
                          ("hash-named pack " + shown + ": replacement file limit (" +
                           std::to_string(s_file_limit.load()) + ") exceeded")
                              .c_str());
                return 0;
            }
            files.push_back(it->path());
        }
        if (budget.exceeded) return scan_limit();
        // A scan error also ends the loop above, so it is checked here to keep a partial file list
        // from being taken as complete.
        if (scan_ec) {
            set_error(error, error_size, "failed to scan replacement directory");
            return 0;
        }
    }
    if (files.empty()) {
        set_error(error, error_size, "replacement directory has no numeric PNGs");
        return 0;
    }
    // Directory order is unspecified. Sorting fixes which file supplies the record when several
    // share a key: the first in path order.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        uint32_t th = 0, ch = 0;
        numeric_png_name(path, th, ch);
        ++pack->png_files;
        const uint64_t key = make_key(th, ch);
        auto found = pack->entries.find(key);
        // A repeated key keeps its first record but is marked ambiguous, and is counted once
        // however many files repeat it. Three files with one key give png_files 3, one entry and
        // ambiguous 1, so get_info reports 0 replacements for it.
        if (found != pack->entries.end()) {
            if (!found->second.ambiguous) {
                found->second.ambiguous = true;
                ++pack->ambiguous;
            }
            continue;
        }
        EntryRecord rec;
        rec.texture_hash = th;
        rec.clut_hash = ch;
        rec.path = path.lexically_normal().string();
        auto name = names.find(key);
        if (name != names.end()) rec.name = name->second;
        pack->entries.emplace(key, std::move(rec));
        // Filled for each new key, including those marked ambiguous later, so
        // hd_texture_pack_has_texture can say yes where a lookup returns 2.
        pack->texture_hashes.insert(th);
    }
    // Counts the names read from the file, whether or not a PNG with that key exists.
    pack->aliases = names.size();
    pack->identity = compute_identity(*pack);
    *out_pack = pack.release();
    return 1;
}

}  // namespace

namespace hd_pack {
// Passing 0 for a limit restores its default. The values are global, so they affect later openings
// of any pack until set again.
void set_scan_limits_for_test(uint64_t directory_entries, uint64_t files) {
    s_scan_entry_limit = directory_entries ? directory_entries : kScanEntryLimit;
    s_file_limit = files ? files : kFileLimit;
}
}  // namespace hd_pack

// Returns 1 and a pack that the caller must release with hd_texture_pack_destroy, or 0 with a null
// `*out_pack` and a message. Exceptions from the file system or from allocation are turned into
// such a message and do not reach the caller.
int hd_texture_pack_create(const char* root, HdTexturePack** out_pack, char* error, size_t error_size) {
    if (error && error_size) error[0] = '\0';
    if (!out_pack) {
        set_error(error, error_size, "out_pack is null");
        return 0;
    }
    *out_pack = nullptr;
    try {
        return open_pack(root, out_pack, error, error_size);
    } catch (const std::exception& e) {
        set_error(error, error_size, e.what());
        return 0;
    }
}

void hd_texture_pack_destroy(HdTexturePack* pack) {
    if (!pack) return;
    // Must stay ahead of the delete, since it still needs the pack.
    stop_worker(pack);
    delete pack;
}

// The two strings are borrowed from the pack and end with it. A null pack leaves the cleared
// structure.
void hd_texture_pack_get_info(HdTexturePack* pack, HdTexturePackInfo* info) {
    if (!info) return;
    *info = HdTexturePackInfo{};
    if (!pack) return;
    info->root = pack->root.c_str();
    info->replacement_dir = pack->replacement_dir.c_str();
    info->png_files = pack->png_files;
    info->replacements = pack->entries.size() - pack->ambiguous;
    info->ambiguous = pack->ambiguous;
    info->aliases = pack->aliases;
}

// Returns 1 when found, 0 when unknown, 2 when several files share the key and -1 without a pack.
// `entry` is filled only on 1, with pointers into strings that the pack owns.
int hd_texture_pack_lookup(HdTexturePack* pack, uint32_t texture_hash, uint32_t clut_hash, HdTextureEntry* entry) {
    if (entry) *entry = HdTextureEntry{};
    if (!pack) return -1;
    auto it = pack->entries.find(make_key(texture_hash, clut_hash));
    if (it == pack->entries.end()) return 0;
    if (it->second.ambiguous) return 2;
    if (entry) {
        entry->texture_hash = it->second.texture_hash;
        entry->clut_hash = it->second.clut_hash;
        entry->path = it->second.path.c_str();
        entry->name = it->second.name.c_str();
    }
    return 1;
}

uint32_t hd_texture_pack_identity(HdTexturePack* pack) { return pack ? pack->identity : 0; }

int hd_texture_pack_has_texture(HdTexturePack* pack, uint32_t texture_hash) {
    return pack && pack->texture_hashes.count(texture_hash) ? 1 : 0;
}
