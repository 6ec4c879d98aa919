// The selections file "state.toml" in the mods root: reading it, and writing
// it through a temporary twin that replaces the old file in one rename.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "mods/manifest_internal.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"
#include "platform/atomic_file.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;
using mod_manifest::TomlValue;

// Walks the text byte by byte and escapes what a basic string may not hold raw. Keys go through
// here as well as values, so a dot or space inside a key cannot split it. Bytes from 0x80 up pass
// unchanged, which keeps UTF-8 text whole.
std::string quote_toml(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        // The range test needs the unsigned value: where char is signed, a UTF-8 byte such as 0xC3
        // would be negative and pass for a control byte below 0x20.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Other control bytes are not allowed raw in a TOML string.
                if (u < 0x20 || u == 0x7F) {
                    out += "\\u00";
                    // Two hex digits complete the four that the escape takes: byte 0x1B splits
                    // into 1 and 11, which gives 001B.
                    out += hex[u >> 4];
                    out += hex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

namespace {

// An option value kept as text: boolean, integer or string; anything else
// refuses the file with `message`.
std::string scalar_text(const TomlValue& v, const char* message) {
    // An integer 42 becomes the text 42. Since save_state writes option values in quotes, a later
    // load takes the string branch and gets the same text back.
    if (v.is_boolean()) return v.as_boolean() ? "true" : "false";
    if (v.is_integer()) return std::to_string(v.as_integer());
    if (v.is_string()) return v.as_string().str;
    mod_manifest::refuse(message);
}

}  // namespace

bool ModPackageManager::load_state(std::string* error) {
    using namespace mod_manifest;
    // Both maps are emptied before the file is looked at, so nothing from an earlier load mixes
    // with the new content, and a missing file means no selections.
    selections.clear();
    sources.clear();
    const fs::path path = root / "state.toml";
    std::error_code ec;
    // The link itself is tested, not its target: a dangling link does not count as a missing file
    // but goes on to the parser.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return true;
    try {
        const TomlValue doc = parse_mod_toml(path);
        const int64_t format = toml::find<int64_t>(doc, "format_version");
        // Format 1 is still accepted, but feature entries are read only from format 2, the one
        // save_state writes.
        if (format != 1 && format != 2) refuse("unsupported state format_version");
        if (has(doc, "sources")) {
            for (const auto& [key, value] : doc.at("sources").as_table()) {
                if (!valid_mod_id(key) || !value.is_string()) refuse("invalid shared source binding");
                sources[key] = fs::path(value.as_string().str);
            }
        }
        if (has(doc, "package")) {
            for (const TomlValue& e : doc.at("package").as_array()) {
                const std::string id = toml::find<std::string>(e, "id");
                if (!valid_mod_id(id)) refuse("invalid state package id");
                ModSelection s;
                s.enabled = fb_bool(e, "enabled", false);
                s.version = fb_str(e, "version", "");
                if (has(e, "values"))
                    for (const auto& [key, value] : e.at("values").as_table())
                        s.values[key] = scalar_text(value, "state option values must be scalar");
                // The whole entry is assigned, so for a repeated id the last one wins. Features
                // must therefore be read after this loop: an assignment here would wipe those
                // already stored for the package.
                selections[id] = std::move(s);
            }
        }
        if (format == 2 && has(doc, "feature")) {
            for (const TomlValue& e : doc.at("feature").as_array()) {
                const std::string package_id = toml::find<std::string>(e, "package_id");
                const std::string id = toml::find<std::string>(e, "id");
                if (!valid_mod_id(package_id) || !valid_mod_id(id)) refuse("invalid state feature identity");
                ModFeatureSelection f;
                f.enabled = toml::find<bool>(e, "enabled");
                // An entry in the file counts as the user's own choice, which is why its enabled
                // key is required, while a package's falls back to false.
                f.explicit_enabled = true;
                if (has(e, "values"))
                    for (const auto& [key, value] : e.at("values").as_table())
                        f.values[key] = scalar_text(value, "state feature option values must be scalar");
                if (has(e, "resources")) {
                    for (const auto& [key, value] : e.at("resources").as_table()) {
                        if (!valid_mod_id(key)) refuse("invalid state feature resource id");
                        if (!value.is_string()) refuse("state feature resource paths must be strings");
                        f.resources[key] = value.as_string().str;
                    }
                }
                // A feature whose package has no entry of its own creates one here, disabled and
                // with no version named.
                selections[package_id].features[id] = std::move(f);
            }
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = path.string() + ": " + e.what();
    } catch (...) {
        if (error) *error = path.string() + ": unexpected error";
    }
    return false;
}

bool ModPackageManager::save_state(std::string* error) const {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) return fail("cannot create mods directory: " + ec.message());

    // This key has to come before the first table header; after one, TOML would count it as part
    // of that table.
    std::string text = "format_version = 2\n";
    if (!sources.empty()) {
        text += "\n[sources]\n";
        for (const auto& [id, path] : sources) text += quote_toml(id) + " = " + quote_toml(path.string()) + "\n";
    }
    for (const auto& [id, s] : selections) {
        text += "\n[[package]]\nid = " + quote_toml(id) + "\n";
        if (!s.version.empty()) text += "version = " + quote_toml(s.version) + "\n";
        const ModPackage* installed = find_selected(packages, id, s);
        if (installed && installed->features.size() == 1 && installed->features[0].legacy) {
            text += std::string("enabled = ") + (s.enabled ? "true" : "false") + "\n";
            if (!s.values.empty()) {
                // A sub-table belongs to the latest [[package]] entry, and keys after its header
                // belong to the sub-table, so the entry's own keys have to be written before it.
                text += "[package.values]\n";
                for (const auto& [k, v] : s.values) text += quote_toml(k) + " = " + quote_toml(v) + "\n";
            }
        }
    }
    for (const auto& [id, s] : selections) {
        const ModPackage* installed = find_selected(packages, id, s);
        for (const auto& [feature_id, f] : s.features) {
            // Where the user chose nothing, the installed feature's default is written in place of
            // the stored flag. The stored flag stands when the package or the feature cannot be
            // found.
            bool enabled = f.enabled;
            if (!f.explicit_enabled && installed)
                if (const ModFeature* feature = find_feature(*installed, feature_id)) enabled = feature->default_enabled;
            text += "\n[[feature]]\npackage_id = " + quote_toml(id) + "\nid = " + quote_toml(feature_id) +
                    "\nenabled = " + (enabled ? "true" : "false") + "\n";
            if (!f.values.empty()) {
                text += "[feature.values]\n";
                for (const auto& [k, v] : f.values) text += quote_toml(k) + " = " + quote_toml(v) + "\n";
            }
            if (!f.resources.empty()) {
                text += "[feature.resources]\n";
                for (const auto& [k, v] : f.resources) text += quote_toml(k) + " = " + quote_toml(v) + "\n";
            }
        }
    }

    // A temporary twin is written and synced, then renamed over "state.toml"
    // and the folder synced. The old file is never deleted first: a failed
    // rename leaves it exactly as it was. Each writer stages under a name of
    // its own (process id and a per-process sequence), so two launches saving
    // at once never write into, or rename away, each other's twin.
    const std::string path = (root / "state.toml").string();
    static std::atomic<uint32_t> sequence{0};
    // fetch_add returns the count before the addition, so the first save in a process ends in .1
    // and the second in .2, after the process id.
    const std::string twin = platform_atomic_target(path) + "." + std::to_string((long)::getpid()) + "." +
                             std::to_string(sequence.fetch_add(1) + 1);
    std::string tmp;
    if (!platform_atomic_stage(twin, text.data(), text.size(), false, &tmp))
        return fail("cannot write " + twin + ".tmp");
    if (!platform_atomic_commit(tmp, path)) {
        // Copied at once, since building the message may call functions that change errno.
        const int err = errno;
        return fail("cannot publish state: " + std::generic_category().message(err));
    }
    return true;
}

}  // namespace QuillomarV4
