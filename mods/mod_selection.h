// The user's choices for mod packages and their features, as kept in
// state.toml, and the table of installed package versions.
#pragma once

#include <map>
#include <string>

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

}  // namespace QuillomarV4
