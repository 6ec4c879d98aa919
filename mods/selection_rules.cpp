// Effective feature state, option values and resource paths; feature
// requirements, constraints and the effective selections.
#include "mods/selection_rules.h"

#include <system_error>
#include <tuple>

#include "mods/manifest_values.h"
#include "mods/package_manager.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

// Works out what a stored selection means for a package, and extends the stored selections with
// features that other packages require. Lookups fall through from the user's choice to the
// package's default, and feature_on and effective_option_value are the base on which conditions,
// constraints and requirements are judged. Within one package, apply_feature_requirements switches
// needed features on and cascade_unsatisfied_feature_requirements switches dependants off, both
// editing the selection they are given. Across packages, effective_selections does this on a copy
// of the manager's selections, so the stored choices stay as the user left them.
const ModSelection& empty_mod_selection() {
    static const ModSelection empty;
    return empty;
}

namespace {

// Returns a reference, either into the map or to the shared empty selection, so the result must
// not outlive the map's entry.
const ModSelection& selection_or_empty(const std::map<std::string, ModSelection>& map, const std::string& id) {
    const auto it = map.find(id);
    return it == map.end() ? empty_mod_selection() : it->second;
}

fs::path utf8_path(const std::string& text) {
    // Going through char8_t makes the path read the text as UTF-8 on all platforms; a plain char
    // string would be taken in the native narrow encoding, which on Windows need not be UTF-8.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

}  // namespace

const ModFeatureSelection* find_feature_selection(const ModPackage& package, const ModSelection& selection,
                                                  const std::string& feature) {
    const ModFeature* f = find_feature(package, feature);
    // Choices stored for a feature this package does not have are ignored, as are entries under a
    // legacy feature, whose state lives in the selection itself.
    if (!f || f->legacy) return nullptr;
    const auto it = selection.features.find(feature);
    return it == selection.features.end() ? nullptr : &it->second;
}

const ModResource* find_resource(const ModPackage& package, const std::string& feature, const std::string& resource) {
    for (const ModResource& r : package.resources)
        if (r.feature == feature && r.id == resource) return &r;
    return nullptr;
}

bool feature_on(const ModFeature& feature, const ModPackage& package, const ModSelection& selection) {
    if (feature.legacy) return selection.enabled;
    const ModFeatureSelection* choice = find_feature_selection(package, selection, feature.id);
    // An entry may exist just because an option or path was set, so its enabled flag counts only
    // together with explicit_enabled; otherwise the default still applies.
    if (choice && choice->explicit_enabled) return choice->enabled;
    return feature.default_enabled;
}

const ModFeature* first_feature_on(const ModPackage& package, const ModSelection& selection) {
    for (const ModFeature& f : package.features)
        if (feature_on(f, package, selection)) return &f;
    return nullptr;
}

std::string effective_option_value(const ModPackage& package, const ModSelection& selection,
                                   const std::string& feature, const std::string& option) {
    const ModFeature* f = find_feature(package, feature);
    if (f && f->legacy) {
        const auto it = selection.values.find(option);
        if (it != selection.values.end()) return it->second;
    }
    if (f && !f->legacy) {
        if (const ModFeatureSelection* choice = find_feature_selection(package, selection, feature)) {
            const auto it = choice->values.find(option);
            if (it != choice->values.end()) return it->second;
        }
    }
    if (const ModOption* o = find_option(package, feature, option)) return o->default_value;
    // Empty text can thus mean an unknown option as well as a value that is really empty.
    return {};
}

bool resource_is_directory(const std::string& format) { return format == "folder" || format == "directory"; }

fs::path effective_resource_path(const ModPackage& package, const ModSelection& selection,
                                 const std::string& feature, const std::string& resource) {
    const ModFeature* f = find_feature(package, feature);
    if (!f || f->legacy) return {};
    if (const ModFeatureSelection* choice = find_feature_selection(package, selection, feature)) {
        const auto it = choice->resources.find(resource);
        // A chosen path is returned without looking at the disk, so it may no longer exist. An
        // empty stored text counts as no choice and falls through to the default.
        if (it != choice->resources.end() && !it->second.empty()) return utf8_path(it->second);
    }
    const ModResource* r = find_resource(package, feature, resource);
    if (!r || r->default_path.empty() || package.directory.empty()) return {};
    // If default_path is absolute, the / operator drops the package folder altogether; the
    // containment test below is what rejects a result outside it.
    const fs::path candidate = package.directory / utf8_path(r->default_path);
    std::error_code ec;
    const fs::file_status st = fs::status(candidate, ec);
    if (ec) return {};
    const bool kind_ok = resource_is_directory(r->format) ? fs::is_directory(st) : fs::is_regular_file(st);
    if (!kind_ok) return {};
    // Both sides are made canonical so that symbolic links and ".." parts are resolved before they
    // are compared; a link inside the package that leads outside is therefore refused.
    const fs::path canon_candidate = fs::canonical(candidate, ec);
    if (ec) return {};
    const fs::path canon_dir = fs::canonical(package.directory, ec);
    if (ec) return {};
    // The comparison goes by path component, not by text. For the folder /mods/a, the file
    // /mods/a/tex/x gives "tex/x" and passes, while /mods/ab/x gives "../ab/x" and is refused,
    // although its text starts with /mods/a.
    const fs::path rel = canon_candidate.lexically_relative(canon_dir);
    if (rel.empty() || rel.is_absolute()) return {};
    if (*rel.begin() == "..") return {};
    // The path is handed out as joined, not in its canonical form.
    return candidate;
}

bool conditions_match(const ModPackage& package, const ModSelection& selection, const std::string& feature,
                      const ModConditionMap& conditions) {
    // An empty condition map matches.
    for (const auto& [option, value] : conditions)
        if (effective_option_value(package, selection, feature, option) != value) return false;
    return true;
}

bool version_satisfies(const std::string& version, const std::string& requirement) {
    if (requirement.empty() || requirement == "*") return true;
    // The two-character operators are tested first; otherwise ">=1.2.0" would be taken as ">"
    // followed by the text "=1.2.0".
    if (requirement.rfind(">=", 0) == 0) return compare_semver(version, requirement.substr(2)) >= 0;
    if (requirement.rfind("<=", 0) == 0) return compare_semver(version, requirement.substr(2)) <= 0;
    if (requirement[0] == '>') return compare_semver(version, requirement.substr(1)) > 0;
    if (requirement[0] == '<') return compare_semver(version, requirement.substr(1)) < 0;
    if (requirement[0] == '^') {
        const std::string base = requirement.substr(1);
        const auto b = parse_semver(base), v = parse_semver(version);
        // Same major number and not older than the base: ^1.2.0 accepts 1.4.0 but neither 1.1.9
        // nor 2.0.0. A version or base that does not parse fails.
        return b && v && b->major == v->major && compare_semver(version, base) >= 0;
    }
    // Without an operator the texts are compared as they are, so "1.0" does not accept "1.0.0".
    return version == requirement;
}

std::string prospective_option_value(const ModPackage& package, const ModSelection& selection,
                                     const std::string& feature, const std::string& option) {
    return effective_option_value(package, selection, feature, option);
}

bool apply_feature_requirements(const ModPackage& package, ModSelection& selection, const std::string& feature,
                                std::set<std::string>& visiting, std::string* error) {
    // The set holds the features on the current recursion path. Meeting one again means a cycle,
    // such as A needs B and B needs A, and returning true ends it there. Names are erased on the
    // way out, so a feature reached by two separate branches is walked twice.
    if (!visiting.insert(feature).second) return true;
    for (const ModConstraint& c : package.constraints) {
        if (c.kind != ModConstraintKind::requires_feature || c.feature != feature) continue;
        const ModFeature* required = find_feature(package, c.requires_feature);
        if (!required || required->legacy) {
            // Entries already switched on stay in the selection after a failure, so callers pass a
            // copy and drop it when this returns false.
            if (error) *error = feature + ": has an invalid feature requirement";
            visiting.erase(feature);
            return false;
        }
        // This overrides an explicit off by the user. The feature the call starts from is not
        // switched on here unless a cycle leads back to it; callers set its entry themselves.
        ModFeatureSelection& entry = selection.features[c.requires_feature];
        entry.enabled = true;
        entry.explicit_enabled = true;
        // If two constraints ask for different values of one option, the one applied later stays.
        // Checking the constraints afterwards shows the conflict.
        if (!c.requires_option.empty()) entry.values[c.requires_option] = c.requires_value;
        if (!apply_feature_requirements(package, selection, c.requires_feature, visiting, error)) {
            visiting.erase(feature);
            return false;
        }
    }
    visiting.erase(feature);
    return true;
}

void cascade_unsatisfied_feature_requirements(const ModPackage& package, ModSelection& selection) {
    bool changed = true;
    // One pass is not enough when a dependant is listed before what it needs. Say A needs B, B
    // needs C, and C is off: the first pass finds A satisfied and switches B off, the second
    // switches A off, the third changes nothing. The loop ends because it only ever switches
    // features off.
    while (changed) {
        changed = false;
        for (const ModConstraint& c : package.constraints) {
            if (c.kind != ModConstraintKind::requires_feature) continue;
            const ModFeature* owner = find_feature(package, c.feature);
            if (!owner || owner->legacy) continue;
            if (!feature_on(*owner, package, selection)) continue;
            if (runtime_constraint_satisfied(package, selection, c, nullptr)) continue;
            ModFeatureSelection& entry = selection.features[c.feature];
            entry.enabled = false;
            // Without the explicit mark a feature that is on by default would still count as on,
            // and the loop would never settle.
            entry.explicit_enabled = true;
            changed = true;
        }
    }
}

bool runtime_constraint_satisfied(const ModPackage& package, const ModSelection& selection,
                                  const ModConstraint& constraint, std::string* error) {
    const ModFeature* owner = find_feature(package, constraint.feature);
    if (!owner) return true;
    // A constraint on an absent or switched-off feature counts as satisfied, so the cascade can
    // resolve a violation by switching the owner off.
    if (!feature_on(*owner, package, selection)) return true;
    if (constraint.kind == ModConstraintKind::ordered_integer) {
        std::string text;
        const bool ok = constraint_satisfied(
            package, constraint,
            [&](const std::string& option) {
                // The option reader is bound to the selection passed in, so a setter can test an
                // uncommitted copy.
                return prospective_option_value(package, selection, constraint.feature, option);
            },
            &text);
        if (!ok && error) *error = text;
        return ok;
    }
    if (constraint.kind == ModConstraintKind::requires_feature) {
        const ModFeature* required = find_feature(package, constraint.requires_feature);
        // Messages prefer the display name and fall back to the id, which also covers a required
        // feature that the package lacks.
        const std::string name =
            required && !required->name.empty() ? required->name : constraint.requires_feature;
        if (!required || !feature_on(*required, package, selection)) {
            if (error) *error = "requires " + name + " to be enabled";
            return false;
        }
        if (constraint.requires_option.empty()) return true;
        // The required value is compared with the effective one, so an option's default can meet
        // the requirement without being stored.
        if (prospective_option_value(package, selection, constraint.requires_feature, constraint.requires_option) ==
            constraint.requires_value)
            return true;
        const ModOption* o = find_option(package, constraint.requires_feature, constraint.requires_option);
        const std::string option_name = o && !o->label.empty() ? o->label : constraint.requires_option;
        if (error) *error = "requires " + name + " " + option_name + " = " + constraint.requires_value;
        return false;
    }
    // A kind not handled above fails while its feature is on, rather than being passed over.
    if (error) *error = "unsupported constraint kind";
    return false;
}

bool package_constraints_satisfied(const ModPackage& package, const ModSelection& selection,
                                   std::string& failing_feature, std::string& error) {
    for (const ModConstraint& c : package.constraints) {
        std::string text;
        if (!runtime_constraint_satisfied(package, selection, c, &text)) {
            failing_feature = c.feature;
            error = text;
            return false;
        }
    }
    return true;
}

// ---- Member queries --------------------------------------------------------

const ModPackage* ModPackageManager::selected_package(const std::string& id) const {
    return find_selected(packages, id, selection_or_empty(selections, id));
}

const ModFeature* ModPackageManager::selected_feature(const std::string& id, const std::string& feature) const {
    const ModPackage* p = selected_package(id);
    return p ? find_feature(*p, feature) : nullptr;
}

bool ModPackageManager::feature_enabled(const std::string& id, const std::string& feature) const {
    const ModPackage* p = selected_package(id);
    if (!p) return false;
    const ModFeature* f = find_feature(*p, feature);
    // This reads the stored selections only; a feature switched on by another package's
    // requirement is reported by feature_implicitly_enabled instead.
    return f && feature_on(*f, *p, selection_or_empty(selections, id));
}

std::string ModPackageManager::feature_option_value(const std::string& id, const std::string& feature,
                                                    const std::string& option) const {
    const ModPackage* p = selected_package(id);
    if (!p) return {};
    return effective_option_value(*p, selection_or_empty(selections, id), feature, option);
}

std::string ModPackageManager::feature_option_value(const ModResolution& resolution, const std::string& id,
                                                    const std::string& feature, const std::string& option) const {
    const ModPackage* p = selected_package(id);
    if (!p) return {};
    // The package comes from the manager's current selection, while the value comes from the
    // selections recorded in the resolution.
    return effective_option_value(*p, selection_or_empty(resolution.selections, id), feature, option);
}

fs::path ModPackageManager::feature_resource_path(const std::string& id, const std::string& feature,
                                                  const std::string& resource) const {
    const ModPackage* p = selected_package(id);
    if (!p) return {};
    const ModResource* r = find_resource(*p, feature, resource);
    if (r && !r->shared_source.empty()) {
        const auto bound = sources.find(r->shared_source);
        // A path bound to the shared source name takes precedence over the paths of the individual
        // packages and is returned unchecked.
        if (bound != sources.end()) return bound->second;
        for (const auto& [other_id, versions] : packages) {
            (void)versions;
            // With no bound path, packages that have a stored selection are asked in id order, and
            // the first usable path among resources naming the same source wins. Whether the
            // features owning those resources are on plays no part.
            const auto sel = selections.find(other_id);
            if (sel == selections.end()) continue;
            const ModPackage* other = find_selected(packages, other_id, sel->second);
            if (!other) continue;
            for (const ModResource& r2 : other->resources) {
                if (r2.shared_source != r->shared_source) continue;
                fs::path path = effective_resource_path(*other, sel->second, r2.feature, r2.id);
                if (!path.empty()) return path;
            }
        }
        return {};
    }
    return effective_resource_path(*p, selection_or_empty(selections, id), feature, resource);
}

std::vector<std::string> ModPackageManager::dormant_selections() const {
    std::vector<std::string> out;
    for (const auto& [id, selection] : selections) {
        (void)selection;
        const auto it = packages.find(id);
        // These are choices kept for packages that currently have no installed version.
        if (it == packages.end() || it->second.empty()) out.push_back(id);
    }
    return out;
}

// ---- Effective selections ---------------------------------------------------

std::map<std::string, ModSelection> ModPackageManager::effective_selections(
    std::vector<ModResolution::ImplicitFeature>* implicit, std::vector<ModResolution::Diagnostic>* diagnostics,
    std::vector<std::string>* errors) const {
    std::map<std::string, ModSelection> result = selections;
    // Keys are owner package, owner feature, target package and target feature. Recording them
    // keeps a failing requirement from being reported again on later passes.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> handled;

    const auto report = [&](const std::string& q, const ModFeatureRequirement& n, const std::string& reason) {
        const std::string message =
            q + "/" + n.feature + " requires " + n.package + "/" + n.requires_feature + ", but " + reason;
        if (errors) errors->push_back(message);
        if (diagnostics)
            diagnostics->push_back(
                {message, "requirement:" + n.package + "/" + n.requires_feature, q, n.feature, n.package,
                 n.requires_feature});
    };

    bool changed = true;
    // Repeats because a switch can activate requirements of a package already visited. If b/y
    // needs a/x, and a/x needs c/z, the first pass visits a while x is off, then b switches x on;
    // the second pass handles a/x.
    while (changed) {
        changed = false;
        for (const auto& [q, versions] : packages) {
            (void)versions;
            const ModPackage* p = find_selected(packages, q, selection_or_empty(result, q));
            if (!p) continue;
            for (const ModFeatureRequirement& n : p->requirements) {
                const ModFeature* owner = nullptr;
                for (const ModFeature& f : p->features)
                    if (f.id == n.feature) {
                        owner = &f;
                        break;
                    }
                if (!owner) continue;
                // Looked up afresh for each requirement, since an earlier one may have stored a
                // new selection for this same package.
                const ModSelection& own = selection_or_empty(result, q);
                if (!feature_on(*owner, *p, own)) continue;
                bool when_ok = true;
                for (const auto& [option, value] : n.when)
                    if (effective_option_value(*p, own, n.feature, option) != value) when_ok = false;
                if (!when_ok) continue;
                // Marked only once the owner is on and its conditions hold, so a requirement that
                // is inactive now can still be handled on a later pass.
                if (!handled.insert({q, n.feature, n.package, n.requires_feature}).second) continue;
                const auto target_versions = packages.find(n.package);
                if (target_versions == packages.end() || target_versions->second.empty()) {
                    report(q, n, "package " + n.package + " is not in this build's mod catalog");
                    continue;
                }
                const ModSelection target_selection = selection_or_empty(result, n.package);
                const ModPackage* t = find_selected(packages, n.package, target_selection);
                if (!t) {
                    report(q, n, "the selected version of " + n.package + " is not installed");
                    continue;
                }
                if (!version_satisfies(t->version, n.version)) {
                    report(q, n, n.package + " " + t->version + " does not satisfy " + n.version);
                    continue;
                }
                const ModFeature* b = nullptr;
                for (const ModFeature& f : t->features)
                    if (f.id == n.requires_feature) {
                        b = &f;
                        break;
                    }
                if (!b || b->legacy) {
                    report(q, n, n.package + " " + t->version + " has no feature " + n.requires_feature);
                    continue;
                }
                // A target that is already on needs no change and is not listed as implicit.
                if (feature_on(*b, *t, target_selection)) continue;
                // The edit goes to a copy, so a failure in the target's own requirements leaves
                // the result without half-applied switches.
                ModSelection copy = target_selection;
                ModFeatureSelection& entry = copy.features[b->id];
                entry.enabled = true;
                entry.explicit_enabled = true;
                std::set<std::string> visiting;
                std::string text;
                if (apply_feature_requirements(*t, copy, b->id, visiting, &text)) {
                    result[n.package] = std::move(copy);
                    changed = true;
                    if (implicit) implicit->push_back({n.package, b->id, q, n.feature});
                } else {
                    report(q, n, text);
                }
            }
        }
    }
    // The map is returned even when requirements failed; failures are visible only through the
    // errors and diagnostics lists, if given.
    return result;
}

bool ModPackageManager::feature_implicitly_enabled(const std::string& id, const std::string& feature) const {
    // A feature the user's own selection already has on is not implicit. Otherwise the whole
    // effective selection is computed again on each call.
    if (feature_enabled(id, feature)) return false;
    std::vector<ModResolution::ImplicitFeature> implicit;
    effective_selections(&implicit, nullptr, nullptr);
    for (const ModResolution::ImplicitFeature& f : implicit)
        if (f.package == id && f.feature == feature) return true;
    return false;
}

}  // namespace QuillomarV4
