// The rules that read the user's choices: whether a feature is on, which
// option value and resource path apply, version requirements, and the
// cascades that keep a selection consistent with its package's constraints.
// Shared by the manager's queries, the setters, preparation, removal and
// resolution.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "mods/mod_package.h"
#include "mods/mod_selection.h"

namespace QuillomarV4 {

// Disabled, no version, no values, no feature choices.
const ModSelection& empty_mod_selection();

// The choice stored for a non-legacy feature of the package, or null.
const ModFeatureSelection* find_feature_selection(const ModPackage& package, const ModSelection& selection,
                                                  const std::string& feature);
// The first resource of the package with that feature and id, or null.
const ModResource* find_resource(const ModPackage& package, const std::string& feature, const std::string& resource);

// The enabled rule: a legacy feature follows the selection's `enabled`; any
// other an explicit feature choice, else its default.
bool feature_on(const ModFeature& feature, const ModPackage& package, const ModSelection& selection);
// The first feature of the package that is on, or null.
const ModFeature* first_feature_on(const ModPackage& package, const ModSelection& selection);

// The stored value (package-level for the legacy feature), else the option's
// default, else the empty text. Stored values are returned unchecked.
std::string effective_option_value(const ModPackage& package, const ModSelection& selection,
                                   const std::string& feature, const std::string& option);
// The chosen path, else the package's default when it exists with the
// resource's kind and lies inside the package folder; else empty.
std::filesystem::path effective_resource_path(const ModPackage& package, const ModSelection& selection,
                                              const std::string& feature, const std::string& resource);
// Whether every option of the map has that value under the feature.
bool conditions_match(const ModPackage& package, const ModSelection& selection, const std::string& feature,
                      const ModConditionMap& conditions);
// Requirement forms: empty, "*", ">=", "<=", ">", "<", "^" and an exact text.
bool version_satisfies(const std::string& version, const std::string& requirement);
// Whether a resource format denotes a folder ("folder", "directory").
bool resource_is_directory(const std::string& format);

// Switches on, in `selection`, every feature `feature` needs through the
// package's requires_feature constraints (with the option values they ask).
bool apply_feature_requirements(const ModPackage& package, ModSelection& selection, const std::string& feature,
                                std::set<std::string>& visiting, std::string* error);
// Switches off every feature whose requires_feature constraint no longer
// holds, until nothing changes.
void cascade_unsatisfied_feature_requirements(const ModPackage& package, ModSelection& selection);
// A constraint binds only while its feature is on.
bool runtime_constraint_satisfied(const ModPackage& package, const ModSelection& selection,
                                  const ModConstraint& constraint, std::string* error);
// The first constraint that does not hold: its feature and message.
bool package_constraints_satisfied(const ModPackage& package, const ModSelection& selection,
                                   std::string& failing_feature, std::string& error);
std::string prospective_option_value(const ModPackage& package, const ModSelection& selection,
                                     const std::string& feature, const std::string& option);

}  // namespace QuillomarV4
