// DuckStation-format pack: opening, replacement scan, config.yaml and the
// read-only queries.
#include <yaml-cpp/yaml.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "content/duck_texture_pack_internal.h"

namespace fs = std::filesystem;

namespace duck_pack {
namespace {

// Defaults for the scan and configuration limits. The first two are only starting values for the
// atomics below, which tests can change; the configuration limits are in bytes.
constexpr uint64_t kScanEntryLimit = 1048576;
constexpr uint64_t kFileLimit = 262144;
constexpr uint64_t kConfigLimit = 1048576;
constexpr size_t kConfigLineLimit = 4096;
constexpr int kMaxNesting = 16;

std::atomic<uint64_t> s_scan_entry_limit{kScanEntryLimit};
std::atomic<uint64_t> s_file_limit{kFileLimit};

// Paths are UTF-8 text in this system: the native narrow form on POSIX.
std::string utf8(const fs::path& path) { return path.string(); }

// Changes only A to Z, so the bytes of other UTF-8 characters pass through untouched.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string trim(const std::string& text) {
    const char* ws = " \t\r\n";
    const size_t first = text.find_first_not_of(ws);
    // Text of nothing but whitespace gives an empty string; past this point both searches are sure
    // to find a character.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(ws) - first + 1);
}

// Accepts plain decimal digits only: no sign, space or hex prefix. out is written only on success.
bool parse_unsigned(const std::string& text, uint64_t limit, uint64_t& out) {
    if (text.empty()) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Testing after each digit also prevents overflow, because value is at most limit before
        // the next multiplication. With limit 65535, "65536" goes from 6553 to 65536 and fails.
        if (value > limit) return false;
    }
    out = value;
    return true;
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A path lies inside `dir` (both canonical) when every component of `dir`
// starts it and something follows.
bool inside(const fs::path& dir, const fs::path& path) {
    // Compares whole components, so a folder named "rep" does not contain a sibling named
    // "replacements", as a text prefix test would say. The folder itself does not count as inside.
    auto d = dir.begin(), p = path.begin();
    for (; d != dir.end(); ++d, ++p)
        if (p == path.end() || *d != *p) return false;
    return p != path.end();
}

// The one rule for every file a pack serves, found by the scan or named by an
// alias: with its links resolved it lies inside the replacements folder.
bool inside_replacements(const DuckTexturePack& pack, const fs::path& file) {
    std::error_code ec;
    // The folder is resolved too, because it may itself be reached through a link and the
    // comparison needs both paths in the same form. A path that cannot be resolved, such as a
    // broken link, counts as outside.
    const fs::path canonical_dir = fs::canonical(pack.replacements_dir, ec);
    if (ec) return false;
    const fs::path canonical_file = fs::canonical(file, ec);
    return !ec && inside(canonical_dir, canonical_file);
}

// Adds a file under a texture name other than its own. The key follows the same naming rules as a
// scanned file and the value is a path relative to the replacements folder. A bad alias is noted
// and skipped without stopping the rest.
void add_alias(DuckTexturePack& pack, const YAML::Node& name_node, const YAML::Node& value_node) {
    DuckTextureKey key{};
    if (!name_node.IsScalar() || !duck_texture_parse_name(name_node.Scalar().c_str(), &key)) {
        note(pack, "invalid alias key");
        return;
    }
    if (!value_node.IsScalar()) {
        note(pack, "unsupported alias block");
        return;
    }
    const std::string value = trim(value_node.Scalar());
    // A YAML scalar can span several lines; one that still holds a line break after trimming is
    // not taken as a path.
    if (value.find('\n') != std::string::npos || value.find('\r') != std::string::npos) {
        note(pack, "unsupported alias block");
        return;
    }
    const fs::path relative(value);
    bool path_ok = !value.empty() && relative.is_relative() && !relative.has_root_name() &&
                   !relative.has_root_directory() && image_extension(relative);
    // Refuses ".." anywhere in the path, even where "a/../b.png" would stay inside the folder.
    for (const fs::path& part : relative)
        if (part == "..") path_ok = false;
    if (!path_ok) {
        note(pack, "unsupported alias path");
        return;
    }
    const fs::path target = pack.replacements_dir / relative;
    std::error_code ec;
    if (!fs::is_regular_file(target, ec)) {
        note(pack, "alias target missing");
        return;
    }
    // The tests on the text cannot see links, so the target is resolved as well before it is
    // accepted.
    if (!inside_replacements(pack, target)) {
        note(pack, "unsupported alias path");
        return;
    }
    // A scanned file, or an earlier alias, keeps the name. Without this test add_entry would mark
    // that entry ambiguous and the search would stop using it. It works because the scan runs
    // before the configuration is read.
    if (pack.names.count(stem(key))) return;
    add_entry(pack, key, utf8(target));
}

// Nodes visited below top-level keys (aliases and keys of unsupported
// mappings). YAML aliases can repeat one mapping any number of times, so the
// walk is bounded; a file of plain lines never reaches the bound.
constexpr uint64_t kMaxNestedVisits = 65536;
// Mappings open at once in the walk of nested keys.
constexpr size_t kMaxNestedDepth = 64;

void note_cycle(DuckTexturePack& pack, const std::string& top) {
    note(pack, "unsupported config.yaml syntax: alias cycle under " + top);
}

// Notes every key below the top-level key `top`, whose value is `map`. The walk
// keeps its own stack: an alias can make a mapping contain itself (or the
// whole document), so a mapping already open on the path is noted as a cycle
// and not entered again, and no more than kMaxNestedDepth are open at once.
void nested_notes(DuckTexturePack& pack, const std::string& top, const YAML::Node& root, const YAML::Node& map,
                  uint64_t& visits) {
    // One open mapping and the position of its next child, which replaces a recursive call.
    struct Level {
        YAML::Node map;
        YAML::const_iterator next;
    };
    std::vector<Level> open;
    open.push_back(Level{map, map.begin()});
    while (!open.empty()) {
        if (open.back().next == open.back().map.end()) {
            open.pop_back();
            continue;
        }
        const auto child = *open.back().next;
        // Advanced before the child is handled, so that every continue below, and the return to
        // this mapping later, goes on to the next child.
        ++open.back().next;
        // visits belongs to the caller and is shared by all top-level keys, so many small mappings
        // cannot each use the full bound. Once it is passed, the walk ends without a note.
        if (++visits > kMaxNestedVisits) return;
        const std::string key = child.first.IsScalar() ? child.first.Scalar() : std::string();
        note(pack, "unsupported nested config.yaml option: " + key);
        const YAML::Node value = child.second;
        if (!value.IsMap()) continue;
        // is() tests for the same node, not equal contents, so two mappings that merely look alike
        // are no cycle. The root is tested separately because it is not on the stack. A mapping
        // shared by siblings is simply walked again.
        bool cycle = value.is(root);
        for (const Level& level : open) cycle = cycle || value.is(level.map);
        if (cycle) {
            note_cycle(pack, top);
            continue;
        }
        if (open.size() >= kMaxNestedDepth) {
            note(pack, "unsupported config.yaml syntax: nesting deeper than 64 under " + top);
            continue;
        }
        open.push_back(Level{value, value.begin()});
    }
}

enum class Kind { u16, flag, cache };
// kind decides how field is cast: u16 needs a uint16_t and flag a bool. A row whose kind and field
// disagree would write through the wrong type. Cache rows have no field and are told apart by key.
struct Setting {
    const char* key;
    Kind kind;
    void* field;
};

// An invalid value is noted and leaves the setting as it was.
void apply_setting(DuckTexturePack& pack, const Setting& setting, const YAML::Node& value) {
    const std::string key = setting.key;
    if (setting.kind == Kind::u16) {
        uint64_t v;
        if (value.IsScalar() && parse_unsigned(value.Scalar(), 65535, v))
            *static_cast<uint16_t*>(setting.field) = static_cast<uint16_t>(v);
        else
            note(pack, "invalid config.yaml integer: " + key);
    } else if (setting.kind == Kind::flag) {
        // A value that is not a scalar becomes "-", which matches none of the accepted words and
        // so ends in the note.
        const std::string text = value.IsScalar() ? lower_ascii(value.Scalar()) : std::string("-");
        if (text == "true" || text == "yes" || text == "on" || text == "1")
            *static_cast<bool*>(setting.field) = true;
        else if (text == "false" || text == "no" || text == "off" || text == "0")
            *static_cast<bool*>(setting.field) = false;
        else
            note(pack, "invalid config.yaml boolean: " + key);
    } else {
        uint64_t v;
        if (!value.IsScalar() || !parse_unsigned(value.Scalar(), 0xFFFFFFFFu, v)) {
            note(pack, "invalid config.yaml cache limit: " + key);
            return;
        }
        // Large values are lowered to the cap, not refused: 512 MB becomes 64 * 1048576 = 67108864
        // bytes. A limit of 0 turns the rectangle hash cache off. The last branch takes any other
        // cache key, so a new cache row needs a branch of its own.
        if (key == "MaxHashCacheEntries") pack.rect_hash_limit = std::min<uint64_t>(v, 4096);
        else if (key == "MaxHashCacheVRAMUsageMB") pack.snapshot_budget = std::min<uint64_t>(v, 64) * 1048576;
        else pack.worker.decode_budget = std::min<uint64_t>(v, 64) * 1048576;
    }
}

// Collects the paths of possible replacement files; their names are parsed later by the caller.
// Odd files are noted and skipped, while a failed scan or a passed limit throws and so makes
// opening fail.
void scan_replacements(DuckTexturePack& pack, std::vector<fs::path>& candidates) {
    std::error_code ec;
    const fs::file_status status = fs::status(pack.replacements_dir, ec);
    if (ec) {
        // A pack without a replacements folder is valid and has no scanned entries; other errors
        // are not mistaken for that case.
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return;
        throw std::runtime_error("cannot inspect replacement directory: " + ec.message());
    }
    if (!fs::is_directory(status)) return;
    fs::recursive_directory_iterator it(pack.replacements_dir, fs::directory_options::skip_permission_denied, ec);
    if (ec) throw std::runtime_error("cannot scan replacement directory: " + ec.message());
    uint64_t visited = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Counts everything met, including folders and files of no interest, so a huge unrelated
        // tree is stopped as well.
        if (++visited > s_scan_entry_limit.load()) throw std::runtime_error("texture replacement directory scan limit exceeded");
        const fs::directory_entry& entry = *it;
        // Kept apart from ec, which the loop reads as the state of the iteration; an entry whose
        // type cannot be read is skipped and does not end the scan.
        std::error_code type_ec;
        const bool is_link = entry.is_symlink(type_ec);
        // This test follows links, so a link to a folder has both is_link and is_dir set.
        const bool is_dir = entry.is_directory(type_ec);
        // Entries directly in the folder have depth 0, so depths 0 to 15 are used and depth 16 is
        // noted. A folder there must be closed explicitly, or the iterator would still go into it.
        if (it.depth() >= kMaxNesting) {
            note(pack, "replacement nesting exceeds 16 levels");
            if (is_dir) it.disable_recursion_pending();
            continue;
        }
        if (is_dir) {
            // Folder links are not entered: the scan stays inside the pack.
            if (is_link) it.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file(type_ec)) continue;
        const std::string name = utf8(entry.path().filename());
        // Other files, such as a readme, are passed over without a note; only names that look like
        // replacements are worth reporting.
        if (!starts_with(name, "texupload-") && !starts_with(name, "texpage-") && !starts_with(name, "vram-write-"))
            continue;
        if (!image_extension(entry.path())) {
            note(pack, "unsupported replacement image format");
            continue;
        }
        // A file link is served only when it resolves inside the folder, as
        // an alias must.
        if (is_link && !inside_replacements(pack, entry.path())) {
            note(pack, "replacement link points outside the replacements folder");
            continue;
        }
        // Tested before adding, so exactly the limit is allowed. Names that later fail to parse
        // count too.
        if (candidates.size() >= s_file_limit.load()) {
            throw std::runtime_error("texture replacement file limit (" + std::to_string(s_file_limit.load()) +
                                     ") exceeded");
        }
        candidates.push_back(entry.path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop can finish normally
    // with ec set. Without this test a partial scan would pass for a complete one.
    if (ec) throw std::runtime_error("cannot scan replacement directory: " + ec.message());
}

void read_config(DuckTexturePack& pack) {
    const fs::path path = fs::path(pack.root) / "config.yaml";
    std::error_code ec;
    // A missing file is not noted; the pack then keeps its default settings.
    if (!fs::exists(path, ec)) return;
    const uintmax_t size = fs::file_size(path, ec);
    // The size is tested before the buffer is allocated. A failed size query ends here too.
    if (ec || size > kConfigLimit) {
        note(pack, "config.yaml exceeds 1 MiB");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // The extra get() must meet the end of the file. A file that shrank or grew after its size was
    // taken is refused, not parsed in part. An empty file passes and parses as a null document.
    if (!in.read(text.data(), static_cast<std::streamsize>(size)) || in.get() != std::ifstream::traits_type::eof()) {
        note(pack, "config.yaml exceeds 1 MiB");
        return;
    }
    parse_config(pack, text);
}

}  // namespace

// Process-wide, so it affects packs opened afterwards as well; passing 0 restores the default for
// that limit.
void set_scan_limits_for_test(uint64_t directory_entries, uint64_t files) {
    s_scan_entry_limit = directory_entries ? directory_entries : kScanEntryLimit;
    s_file_limit = files ? files : kFileLimit;
}
uint64_t scan_entry_limit() { return s_scan_entry_limit.load(); }
uint64_t file_limit() { return s_file_limit.load(); }

// note_count goes on counting after the text is full. The length is tested before appending and a
// note is not cut, so the text can end past 2047 characters by the length of the last note.
void note(DuckTexturePack& pack, const std::string& text) {
    ++pack.note_count;
    if (pack.notes.size() > 2047) return;
    if (!pack.notes.empty()) pack.notes += "; ";
    pack.notes += text;
}

// Enters a file in the name table and in the index that its kind is searched through. The first
// path for a name is kept, and later ones only mark it ambiguous. Throws when the entry limit is
// reached or memory runs out.
void add_entry(DuckTexturePack& pack, const DuckTextureKey& key, const std::string& path) {
    const std::string name = stem(key);
    const auto found = pack.names.find(name);
    if (found != pack.names.end()) {
        Entry& existing = pack.entries[found->second];
        // ambiguous_count counts names, not files: three files with one name add 1.
        if (!existing.ambiguous) {
            existing.ambiguous = true;
            ++pack.ambiguous_count;
        }
        return;
    }
    // Needed besides the limit in the scan because aliases also add entries.
    if (pack.entries.size() >= s_file_limit.load())
        throw std::runtime_error("texture replacement entry limit (" + std::to_string(s_file_limit.load()) +
                                 ") exceeded");
    // The tables store this index, not a pointer, so it survives growth of the vector. Entries
    // must therefore not be reordered or removed from the middle.
    const size_t index = pack.entries.size();
    pack.entries.push_back(Entry{key, path, false});
    try {
        pack.names.emplace(name, index);
        if (key.kind == 1) {
            // Packs the rectangle into 16 bits per field: offsets 64 and 32 with size 16 by 8 give
            // 0x0040002000100008. Page entries with the same rectangle and format then share one
            // group, which the search hashes once.
            const uint64_t geometry = static_cast<uint64_t>(key.offset_x) << 48 |
                                      static_cast<uint64_t>(key.offset_y) << 32 |
                                      static_cast<uint64_t>(key.width) << 16 | key.height;
            auto& groups = pack.page_index[key.format];
            auto group = groups.find(geometry);
            if (group == groups.end()) {
                group = groups.emplace(geometry, PageGroup{}).first;
                group->second.offset_x = key.offset_x;
                group->second.offset_y = key.offset_y;
                group->second.width = key.width;
                group->second.height = key.height;
                group->second.by_hash.max_load_factor(1.0f);
            }
            group->second.by_hash[key.hash].push_back(index);
        } else {
            pack.upload_index[key.format][key.hash].push_back(index);
        }
    } catch (...) {
        // Undoes the half-made entry so that names and entries stay in step. Storing the index in
        // a hash list is the last step of either branch, so no list can be left holding the
        // removed index.
        pack.entries.pop_back();
        pack.names.erase(name);
        throw;
    }
}

// Applies the configuration text to the pack. Text that does not parse as a whole changes nothing,
// while a single bad option is noted and the others still apply.
void parse_config(DuckTexturePack& pack, const std::string& raw) {
    // Over-long raw lines are noted and blanked; the rest goes to the YAML parser.
    std::string text;
    text.reserve(raw.size());
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        const bool has_newline = end != std::string::npos;
        if (!has_newline) end = raw.size();
        if (end - start > kConfigLineLimit) note(pack, "oversized config.yaml line");
        else text.append(raw, start, end - start);
        // The line break is kept even when the line is dropped, so neighbouring lines are not
        // joined. A line of exactly 4096 bytes, not counting its line feed, is still accepted.
        if (has_newline) text += '\n';
        start = end + 1;
    }

    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::Exception&) {
        note(pack, "unsupported config.yaml syntax");
        return;
    }
    if (root.IsNull()) return;  // nothing but comments or blank lines
    if (!root.IsMap()) {
        note(pack, "unsupported config.yaml syntax");
        return;
    }

    // The rows point into this pack, so a recognised value goes straight to its field. A new plain
    // option needs only a row here with the matching kind.
    const Setting settings[] = {
        {"MaxVRAMWriteSplits", Kind::u16, &pack.max_vram_write_splits},
        {"MaxVRAMWriteCoalesceWidth", Kind::u16, &pack.max_vram_write_coalesce_width},
        {"MaxVRAMWriteCoalesceHeight", Kind::u16, &pack.max_vram_write_coalesce_height},
        {"DumpTextureWidthThreshold", Kind::u16, &pack.dump_texture_width_threshold},
        {"DumpTextureHeightThreshold", Kind::u16, &pack.dump_texture_height_threshold},
        {"DumpVRAMWriteWidthThreshold", Kind::u16, &pack.dump_vram_write_width_threshold},
        {"DumpVRAMWriteHeightThreshold", Kind::u16, &pack.dump_vram_write_height_threshold},
        {"DumpTexturePages", Kind::flag, &pack.dump_texture_pages},
        {"DumpFullTexturePages", Kind::flag, &pack.dump_full_texture_pages},
        {"DumpTextureForceAlphaChannel", Kind::flag, &pack.dump_texture_force_alpha_channel},
        {"DumpVRAMWriteForceAlphaChannel", Kind::flag, &pack.dump_vram_write_force_alpha_channel},
        {"DumpC16Textures", Kind::flag, &pack.dump_c16_textures},
        {"ReducePaletteRange", Kind::flag, &pack.reduce_palette_range},
        {"ConvertCopiesToWrites", Kind::flag, &pack.convert_copies_to_writes},
        {"ReplacementScaleLinearFilter", Kind::flag, &pack.replacement_scale_linear_filter},
        {"MaxHashCacheEntries", Kind::cache, nullptr},
        {"MaxHashCacheVRAMUsageMB", Kind::cache, nullptr},
        {"MaxReplacementCacheVRAMUsage", Kind::cache, nullptr},
    };

    // One count for aliases and nested keys together, so the work stays bounded however the
    // document divides them.
    uint64_t nested_visits = 0;
    try {
        // A YAML error part of the way keeps the options already applied. The entry limit error
        // from add_entry is not a YAML exception, so it passes through and makes opening fail.
        for (const auto& item : root) {
            if (!item.first.IsScalar()) {
                note(pack, "unsupported config.yaml syntax");
                continue;
            }
            const std::string key = item.first.Scalar();
            const YAML::Node& value = item.second;
            if (key == "Aliases") {
                if (value.IsMap()) {
                    for (const auto& alias : value) {
                        // Further aliases are dropped without a note once the shared count is used
                        // up.
                        if (++nested_visits > kMaxNestedVisits) break;
                        add_alias(pack, alias.first, alias.second);
                    }
                } else if (!value.IsNull()) {
                    note(pack, "unsupported alias block");
                }
                continue;
            }
            const Setting* setting = nullptr;
            for (const Setting& s : settings)
                if (key == s.key) setting = &s;
            if (setting) apply_setting(pack, *setting, value);
            else note(pack, "unsupported config.yaml option: " + key);
            // Runs for known options too: a mapping given to one is noted as an invalid value, and
            // then its keys are noted as well.
            if (value.IsMap()) {
                // nested_notes compares only children with the root, so a top-level value that is
                // the document itself must be caught here.
                if (value.is(root)) note_cycle(pack, key);
                else nested_notes(pack, key, root, value, nested_visits);
            }
        }
    } catch (const YAML::Exception&) {
        note(pack, "unsupported config.yaml syntax");
    }
}

}  // namespace duck_pack

using namespace duck_pack;

DuckTexturePack::DuckTexturePack()
    : dump_history(std::make_shared<DumpHistory>()),
      next_checkpoint(std::chrono::steady_clock::now() + std::chrono::seconds(1)) {
    for (auto& map : upload_index) map.max_load_factor(1.0f);
    for (auto& map : page_index) map.max_load_factor(1.0f);
    names.max_load_factor(1.0f);
    worker.decodes.max_load_factor(1.0f);
}

// The body runs before the members are destroyed, so the worker is stopped while its mutex and
// tables still exist.
DuckTexturePack::~DuckTexturePack() { stop_worker(*this); }

// Returns 1 and hands the pack to the caller, who frees it with duck_texture_pack_destroy. On
// failure it returns 0, leaves *out null and puts the reason in error.
int duck_texture_pack_create(const char* root_text, DuckTexturePack** out, char* error, size_t error_size) {
    if (out) *out = nullptr;
    if (!out || !root_text || !*root_text) {
        put_error(error, error_size, "texture pack root is unset");
        return 0;
    }
    DuckTexturePack* pack = nullptr;
    try {
        std::error_code ec;
        fs::path root = fs::absolute(fs::path(std::string(root_text)), ec);
        if (ec) {
            put_error(error, error_size, "texture pack root is not a directory");
            return 0;
        }
        root = root.lexically_normal();
        // A trailing slash leaves an empty file name; dropping it lets the "replacements" test
        // below see the real folder name.
        if (root.has_parent_path() && root.filename().empty()) root = root.parent_path();
        const fs::file_status status = fs::status(root, ec);
        // Only an existing path that is not a folder is refused. A root that does not exist yet
        // opens as a pack without entries.
        if (!ec && fs::exists(status) && !fs::is_directory(status)) {
            put_error(error, error_size, "texture pack root is not a directory");
            return 0;
        }
        pack = new DuckTexturePack();
        // The replacements folder itself may be given, in any letter case. Its parent then becomes
        // the root, so config.yaml and dumps are looked for beside it.
        if (lower_ascii(utf8(root.filename())) == "replacements") {
            pack->replacements_dir = root;
            root = root.parent_path();
        } else {
            pack->replacements_dir = root / "replacements";
        }
        pack->dumps_dir = root / "dumps";
        pack->root = utf8(root);

        std::vector<fs::path> candidates;
        scan_replacements(*pack, candidates);
        // Directory order is unspecified. Sorting fixes which of two files with the same name is
        // kept, and also the entry indexes that break ties between matches.
        std::sort(candidates.begin(), candidates.end());
        for (const fs::path& path : candidates) {
            DuckTextureKey key{};
            if (!duck_texture_parse_name(utf8(path.filename()).c_str(), &key)) {
                note(*pack, "invalid or unsupported replacement filename");
                continue;
            }
            add_entry(*pack, key, utf8(path));
        }
        // Must follow the scan, since add_alias gives way to names that are already taken.
        read_config(*pack);
        *out = pack;
        return 1;
    } catch (const std::exception& e) {
        // The pack is not yet in *out, so it is freed here; deleting null is harmless if the
        // failure came before it was made.
        delete pack;
        put_error(error, error_size, *e.what() ? e.what() : "texture pack allocation failed");
        return 0;
    } catch (...) {
        delete pack;
        put_error(error, error_size, "texture pack allocation failed");
        return 0;
    }
}

// Queued dumps are flushed first, while the pack is still whole. Errors are swallowed because no
// caller is left to receive them, and the pack is deleted either way.
void duck_texture_pack_destroy(DuckTexturePack* pack) {
    if (!pack) return;
    try {
        std::string ignored;
        flush_dumps(*pack, ignored);
    } catch (...) {
    }
    delete pack;
}

// The root and notes pointers refer to strings inside the pack. The notes text is rebuilt on each
// call, so copy it before calling again or destroying the pack.
void duck_texture_pack_get_info(DuckTexturePack* pack, DuckTexturePackInfo* info) {
    if (info) *info = DuckTexturePackInfo{};
    if (!pack || !info) return;
    try {
        pack->info_text = pack->notes;
        if (!pack->dump_error.empty()) pack->info_text += "; " + pack->dump_error;
        {
            // The error text and decode counters are shared with the worker, so they are read
            // together under its lock.
            std::lock_guard<std::mutex> lock(pack->worker.mutex);
            if (!pack->worker.error.empty()) pack->info_text += "; " + pack->worker.error;
            info->decoded_images = pack->worker.decoded_images;
            info->decode_evictions = pack->worker.decode_evictions;
            info->decoded_bytes = pack->worker.decoded_bytes;
        }
    } catch (...) {
    }
    info->root = pack->root.c_str();
    info->notes = pack->info_text.c_str();
    info->replacements = pack->entries.size();
    info->ambiguous = pack->ambiguous_count;
    info->ignored = pack->note_count;
    info->dumped_textures = pack->dumps_queued;
    for (const auto& source : pack->sources) {
        // A source counts as pending only if this pack owns it, it awaits a dump and it has at
        // least one observation.
        if (source->owner == pack && source->dump_pending && !source->observations.empty()) {
            ++info->pending_sources;
            info->pending_observations += source->observations.size();
        }
    }
    info->snapshot_bytes = pack->snapshot_bytes;
}

// A null pack gives an all-zero structure, which is not the same as the defaults of a pack without
// config.yaml.
void duck_texture_pack_get_config(const DuckTexturePack* pack, DuckTexturePackConfig* out) {
    if (!out) return;
    *out = DuckTexturePackConfig{};
    if (!pack) return;
    out->max_vram_write_splits = pack->max_vram_write_splits;
    out->max_vram_write_coalesce_width = pack->max_vram_write_coalesce_width;
    out->max_vram_write_coalesce_height = pack->max_vram_write_coalesce_height;
    out->dump_texture_width_threshold = pack->dump_texture_width_threshold;
    out->dump_texture_height_threshold = pack->dump_texture_height_threshold;
    out->dump_vram_write_width_threshold = pack->dump_vram_write_width_threshold;
    out->dump_vram_write_height_threshold = pack->dump_vram_write_height_threshold;
    out->dump_texture_pages = pack->dump_texture_pages;
    out->dump_full_texture_pages = pack->dump_full_texture_pages;
    out->dump_texture_force_alpha_channel = pack->dump_texture_force_alpha_channel;
    out->dump_vram_write_force_alpha_channel = pack->dump_vram_write_force_alpha_channel;
    out->dump_c16_textures = pack->dump_c16_textures;
    out->reduce_palette_range = pack->reduce_palette_range;
    out->convert_copies_to_writes = pack->convert_copies_to_writes;
    out->replacement_scale_linear_filter = pack->replacement_scale_linear_filter;
}

int duck_texture_pack_linear_filter(const DuckTexturePack* pack) {
    return pack && pack->replacement_scale_linear_filter ? 1 : 0;
}

uint64_t duck_texture_pack_revision(const DuckTexturePack* pack) { return pack ? pack->revision : 0; }
