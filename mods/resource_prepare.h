// What a media preparer is handed for one enabled feature, and the folder
// where preparers keep the data they import.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "mods/mod_package.h"

namespace QuillomarV4 {

struct ModPrepareContext {
    const ModPackage* package = nullptr;
    std::string feature;
    std::filesystem::path disc_image;
    std::filesystem::path imports_dir;
    // The parent folder of the mods root.
    std::filesystem::path base_dir;
    // Input resource id -> chosen path (empty for an optional input without one).
    std::map<std::string, std::filesystem::path> inputs;
};

// The user's own imports folder: $XDG_DATA_HOME/quillomar/imports, else
// ~/.local/share/quillomar/imports (never a shared temporary folder), created
// with mode 0700 when missing. An existing folder must be a real directory
// owned by the user. Empty with `error` set when neither base is known or
// the folder cannot be made.
std::filesystem::path mod_imports_directory(std::string* error);

}  // namespace QuillomarV4
