// Shared pieces of the manifest reader's files: the parsed TOML type, the
// refusal exception and the three ways a key is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <toml.hpp>

#include "mods/mod_package.h"

namespace QuillomarV4::mod_manifest {

// Tables keep their keys in byte order, so every walk over a table's keys
// (and so the first unknown key reported) is the same on every run.
using TomlValue = toml::basic_value<toml::discard_comments, std::map, std::vector>;

// Manifests and state files larger than this are refused before parsing.
constexpr std::uintmax_t kModTomlSizeLimit = 1u << 20;

// Reads and parses a manifest.toml or state.toml. Refuses, before parsing, a
// file over 1 MiB ("file is larger than 1 MiB"), text that is not UTF-8 and
// nesting deeper than 64 levels; throws toml11's errors otherwise.
TomlValue parse_mod_toml(const std::filesystem::path& path);

struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] inline void refuse(const std::string& message) { throw ManifestError(message); }

inline bool has(const TomlValue& table, const std::string& key) { return table.contains(key); }

// Required: toml11's missing-key or type error.
inline std::string req_str(const TomlValue& t, const std::string& k) { return toml::find<std::string>(t, k); }
inline int64_t req_int(const TomlValue& t, const std::string& k) { return toml::find<int64_t>(t, k); }
inline bool req_bool(const TomlValue& t, const std::string& k) { return toml::find<bool>(t, k); }

// Optional: the default when absent, toml11's type error when of another type.
inline std::string opt_str(const TomlValue& t, const std::string& k, const std::string& def) {
    return has(t, k) ? req_str(t, k) : def;
}

// Optional with fallback: the default when absent or of another type.
inline std::string fb_str(const TomlValue& t, const std::string& k, const std::string& def) {
    if (!has(t, k)) return def;
    const TomlValue& v = t.at(k);
    return v.is_string() ? v.as_string().str : def;
}
inline int64_t fb_int(const TomlValue& t, const std::string& k, int64_t def) {
    if (!has(t, k)) return def;
    const TomlValue& v = t.at(k);
    return v.is_integer() ? v.as_integer() : def;
}
inline bool fb_bool(const TomlValue& t, const std::string& k, bool def) {
    if (!has(t, k)) return def;
    const TomlValue& v = t.at(k);
    return v.is_boolean() ? v.as_boolean() : def;
}

// The array under `k` (toml11's type error when it is no array).
inline const TomlValue::array_type& array_of(const TomlValue& t, const std::string& k) {
    return t.at(k).as_array();
}

// Refuses the first key of `table` outside `allowed`: `prefix` + the key.
void refuse_unknown_keys(const TomlValue& table, const std::vector<std::string>& allowed, const std::string& prefix);

// Condition keys of an entry (when_option/when_value and the `when` table)
// over the options of `feature`.
void read_conditions(const TomlValue& entry, const ModPackage& package, const std::string& feature,
                     ModConditionMap& out, const std::string& entry_name);

// The integer option `option` of `feature`, or null.
const ModOption* integer_option(const ModPackage& package, const std::string& feature, const std::string& option);

// Sections of the manifest, in reading order after the package keys.
void read_features(const TomlValue& root, ModPackage& package, bool feature_style);
void read_options(const TomlValue& root, ModPackage& package, bool feature_style);
void read_resources(const TomlValue& root, ModPackage& package, bool feature_style);
void read_constraints(const TomlValue& root, ModPackage& package);
void read_requirements(const TomlValue& root, ModPackage& package, bool feature_style);
void read_patches(const TomlValue& root, ModPackage& package, bool feature_style);
void read_overlays(const TomlValue& root, ModPackage& package, bool feature_style);
void read_plugins(const TomlValue& root, ModPackage& package, bool feature_style);
void read_derived_discs(const TomlValue& root, ModPackage& package, bool feature_style);

}  // namespace QuillomarV4::mod_manifest
