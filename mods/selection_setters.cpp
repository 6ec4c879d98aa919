// The operations that change the user's mod choices in memory. The two
// feature setters work on a copy and commit it only when the package's
// constraints hold for it.
#include <system_error>

#include "mods/manifest_values.h"
#include "mods/package_manager.h"
#include "mods/selection_rules.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

namespace {

// Validates a requested change against the selected package and then stores it in the manager's
// selections or sources maps. Package-wide setters serve packages whose single feature is legacy
// and write straight away, while the feature on/off and option setters edit a copy, adjust
// dependent features, and hand it to commit_checked. Resource paths are checked on disk and stored
// without a constraint check. A refused request returns false with a text in the optional error.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// One feature and nothing but the legacy feature.
bool legacy_style(const ModPackage& package) {
    return package.features.size() == 1 && package.features[0].legacy;
}

// Checks the package's constraints on `work` and commits it, or names the
// failing constraint's feature (the call's feature when it has none).
bool commit_checked(ModPackageManager& manager, const ModPackage& package, const std::string& id,
                    const std::string& feature, ModSelection&& work, std::string* error) {
    std::string failing, message;
    // The whole package is checked, so a violated constraint of another enabled feature also
    // blocks the change, and the message then names that feature.
    if (package_constraints_satisfied(package, work, failing, message)) {
        manager.selections[id] = std::move(work);
        return true;
    }
    return fail(error, id + "/" + (failing.empty() ? feature : failing) + ": " + message);
}

}  // namespace

bool ModPackageManager::set_enabled(const std::string& id, bool enabled, std::string* error) {
    if (!packages.count(id)) return fail(error, "package is not installed");
    const ModPackage* p = selected_package(id);
    // Reached when the package is known but the version its selection asks for cannot be found.
    if (!p) return fail(error, "package/version is not installed");
    if (!legacy_style(*p)) return fail(error, "feature-style packages must be enabled per feature");
    selections[id].enabled = enabled;
    return true;
}

bool ModPackageManager::select_version(const std::string& id, const std::string& version, std::string* error) {
    const auto it = packages.find(id);
    if (it == packages.end() || !it->second.count(version)) return fail(error, "package version is not installed");
    // Only the version changes; stored values and feature choices are kept and are not checked
    // against the new version here.
    selections[id].version = version;
    return true;
}

bool ModPackageManager::set_option(const std::string& id, const std::string& option, const std::string& value,
                                   std::string* error) {
    const ModPackage* p = selected_package(id);
    if (!p) return fail(error, "package/version is not installed");
    if (!legacy_style(*p)) return fail(error, "feature-style package options must name a feature");
    const ModOption* found = nullptr;
    for (const ModOption& o : p->options)
        if (o.feature == "legacy" && o.id == option) {
            found = &o;
            break;
        }
    if (!found) return fail(error, "unknown package option");
    // Checked before storing because effective_option_value later returns stored values as they
    // are.
    if (!valid_option_value(*found, value)) return fail(error, "invalid option value");
    selections[id].values[option] = value;
    return true;
}

bool ModPackageManager::set_feature_enabled(const std::string& id, const std::string& feature, bool enabled,
                                            std::string* error) {
    const ModPackage* p = selected_package(id);
    const ModFeature* f = p ? find_feature(*p, feature) : nullptr;
    if (!f || f->legacy) return fail(error, "unknown package feature");
    ModSelection work = selections[id];
    if (enabled) {
        std::set<std::string> visiting;
        std::string text;
        // A failure here drops the copy, along with any features it had already switched on.
        if (!apply_feature_requirements(*p, work, feature, visiting, &text)) return fail(error, text);
    }
    ModFeatureSelection& entry = work.features[feature];
    entry.enabled = enabled;
    entry.explicit_enabled = true;
    // The entry has to be off before this runs, because the cascade reads it. If A needs B and B
    // is switched off, A goes off too, and the commit is not refused over A's requirement.
    if (!enabled) cascade_unsatisfied_feature_requirements(*p, work);
    return commit_checked(*this, *p, id, feature, std::move(work), error);
}

bool ModPackageManager::set_feature_option(const std::string& id, const std::string& feature,
                                           const std::string& option, const std::string& value,
                                           std::string* error) {
    const ModPackage* p = selected_package(id);
    const ModFeature* f = p ? find_feature(*p, feature) : nullptr;
    const ModOption* o = p ? find_option(*p, feature, option) : nullptr;
    if (!f || !o || f->legacy) return fail(error, "unknown feature option");
    if (!valid_option_value(*o, value)) return fail(error, "invalid feature option value");
    ModSelection work = selections[id];
    // This may create the feature's entry but leaves explicit_enabled alone, so setting an option
    // does not switch the feature on or off.
    work.features[feature].values[option] = value;
    // Another feature may need the old value. If A needs B with mode "fast" and mode becomes
    // "slow", A is switched off instead of the new value being refused.
    cascade_unsatisfied_feature_requirements(*p, work);
    return commit_checked(*this, *p, id, feature, std::move(work), error);
}

bool ModPackageManager::set_feature_resource_path(const std::string& id, const std::string& feature,
                                                  const std::string& resource, const fs::path& path,
                                                  std::string* error) {
    const ModPackage* p = selected_package(id);
    const ModFeature* f = p ? find_feature(*p, feature) : nullptr;
    const ModResource* r = p ? find_resource(*p, feature, resource) : nullptr;
    if (!f || !r || f->legacy) return fail(error, "unknown feature resource");
    if (path.empty()) return fail(error, "resource path is empty");
    const bool directory = resource_is_directory(r->format);
    std::error_code ec;
    // With an error code, status does not throw for a missing or unreadable path; the type it
    // returns is then neither directory nor regular, so one of the two tests below refuses it.
    // Links are followed, so a link to a file counts as a file.
    const fs::file_type type = fs::status(path, ec).type();
    if (directory && type != fs::file_type::directory)
        return fail(error, "selected resource path is not a directory");
    if (!directory && type != fs::file_type::regular) return fail(error, "selected resource path is not a file");
    if (r->shared_source.empty()) {
        // Stored as UTF-8 bytes, the form effective_resource_path expects when it turns the text
        // back into a path.
        const std::u8string text = path.u8string();
        selections[id].features[feature].resources[resource] = std::string(text.begin(), text.end());
    } else {
        // A shared source is stored once under its name, not per package, so the new path applies
        // to all resources that name this source.
        sources[r->shared_source] = path;
    }
    return true;
}

}  // namespace QuillomarV4
