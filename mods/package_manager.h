// The mod package manager: the mods root, the package versions found under
// it, the user's selections and shared source bindings (kept in state.toml),
// and the warnings about manifests the scan skipped.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mods/mod_package.h"

namespace QuillomarV4 {

// The user's choice for one feature.
struct ModFeatureSelection {
    bool enabled = false;
    // True when `enabled` is the user's own choice; false: the feature's default applies.
    bool explicit_enabled = false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> resources;
};

// The user's choice for one package id.
struct ModSelection {
    bool enabled = false;
    // Empty: the highest installed version.
    std::string version;
    std::map<std::string, std::string> values;
    std::map<std::string, ModFeatureSelection> features;
};

// Package id -> version -> package.
using ModPackageTable = std::map<std::string, std::map<std::string, ModPackage>>;

class ModPackageManager {
public:
    explicit ModPackageManager(std::filesystem::path root = {});

    std::filesystem::path root;
    std::vector<std::string> ignored_manifests;
    ModPackageTable packages;
    std::map<std::string, ModSelection> selections;
    std::map<std::string, std::filesystem::path> sources;

    // Replaces the root; forgets packages, selections and source bindings.
    void set_root(std::filesystem::path new_root);
    std::filesystem::path installed_root() const;
    std::filesystem::path bundled_root() const;

    // Moves the old catalog, then reads the bundled and the installed root.
    bool scan(std::string* error);
    void migrate_legacy_root();
    bool scan_root(const std::filesystem::path& directory, ModPackageOrigin origin, std::string* error);

    // The selections file "state.toml" in the root.
    bool load_state(std::string* error);
    bool save_state(std::string* error) const;

    // Reads one manifest.toml. On failure the error text is the path, ": " and
    // the reason, and `package` holds a partly filled record to discard.
    static bool read_manifest(const std::filesystem::path& manifest, ModPackage& package, std::string* error);
};

// The installed version a selection stands for: the named version, or the
// highest one (by `compare_semver`) when the selection names none.
const ModPackage* find_selected(const ModPackageTable& table, const std::string& id, const ModSelection& selection);
// Semantic-version order (a release after its pre-releases); texts that are
// no semantic version compare byte-wise.
int compare_semver(const std::string& a, const std::string& b);
// A TOML basic string holding `text`.
std::string quote_toml(const std::string& text);

}  // namespace QuillomarV4
