// The mod package manager: the mods root, the package versions found under
// it, the user's selections and shared source bindings (kept in state.toml),
// and the warnings about manifests the scan skipped.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mods/mod_package.h"
#include "mods/mod_resolution.h"
#include "mods/mod_selection.h"

namespace QuillomarV4 {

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

    // Effective state of the selections (the package's own defaults where the
    // user chose nothing).
    const ModPackage* selected_package(const std::string& id) const;
    const ModFeature* selected_feature(const std::string& id, const std::string& feature) const;
    bool feature_enabled(const std::string& id, const std::string& feature) const;
    std::string feature_option_value(const std::string& id, const std::string& feature,
                                     const std::string& option) const;
    // The value under the selections a plan was built from.
    std::string feature_option_value(const ModResolution& resolution, const std::string& id,
                                     const std::string& feature, const std::string& option) const;
    std::filesystem::path feature_resource_path(const std::string& id, const std::string& feature,
                                                const std::string& resource) const;
    // Selected package ids with no installed version, ascending.
    std::vector<std::string> dormant_selections() const;

    // The selections plus the features other packages' requirements switch on.
    // Each list, when given, gets entries appended.
    std::map<std::string, ModSelection> effective_selections(
        std::vector<ModResolution::ImplicitFeature>* implicit, std::vector<ModResolution::Diagnostic>* diagnostics,
        std::vector<std::string>* errors) const;
    bool feature_implicitly_enabled(const std::string& id, const std::string& feature) const;

    // Selection setters: false with the reason; the selections change only on
    // success (the two feature setters may leave an empty entry behind).
    bool set_enabled(const std::string& id, bool enabled, std::string* error);
    bool select_version(const std::string& id, const std::string& version, std::string* error);
    bool set_option(const std::string& id, const std::string& option, const std::string& value, std::string* error);
    bool set_feature_enabled(const std::string& id, const std::string& feature, bool enabled, std::string* error);
    bool set_feature_option(const std::string& id, const std::string& feature, const std::string& option,
                            const std::string& value, std::string* error);
    bool set_feature_resource_path(const std::string& id, const std::string& feature, const std::string& resource,
                                   const std::filesystem::path& path, std::string* error);

    // Runs the media preparers of the enabled features of packages that target
    // the game and records their outputs as chosen resource paths. An empty
    // `imports_dir` is found (mod_imports_directory) only when a preparer
    // runs, so that a run with no such package needs no data folder.
    bool prepare_resources(const std::string& game_id, const std::filesystem::path& disc_image,
                           const std::filesystem::path& imports_dir, std::string* error, bool secondary);

    // The checked plan of the effective selections for one game image.
    ModResolution resolve(const std::string& game_id, const std::string& exe_sha256, const std::string& disc_sha256,
                          bool skip_prepared_resources) const;

    // Installs one package version from a ZIP archive into the installed root.
    bool install_archive(const std::filesystem::path& archive, std::string* id, std::string* version,
                         std::string* error);
    // Deletes an installed version nothing uses.
    bool remove_version(const std::string& id, const std::string& version, std::string* error);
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
