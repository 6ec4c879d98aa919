/*
 * Finds the folder that relative paths hang on and trims a file name to an output stem, using file
 * system queries and string tests with no state kept between calls.
 */
#include "config/game/project_root.h"

#include <cctype>
#include <system_error>

#include "platform/host_paths.h"

namespace QuillomarV4 {

namespace {

// The error_code overload does not throw; a failed query, such as a denied folder, gives type none
// and counts as absent.
bool entry_exists(const std::filesystem::path& p) {
    std::error_code ec;
    const auto st = std::filesystem::status(p, ec);
    return st.type() != std::filesystem::file_type::none &&
           st.type() != std::filesystem::file_type::not_found;
}

// Needs a name of at least four characters, or the index wraps; derive_out_stem checks that first.
// ext must be lower case, since only name is folded.
bool ends_with_ci(const std::string& name, const char* ext) {
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = name[name.size() - 4 + i];
        if (std::tolower(static_cast<unsigned char>(c)) != ext[i]) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path find_project_root(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, so the path is made absolute before the climb.
    const std::filesystem::path abs =
        host_path_is_absolute(file) ? file : std::filesystem::absolute(file);
    const std::filesystem::path start = abs.parent_path();
    if (entry_exists(start / "licenses" / "quillomar-LICENSE")) return start;
    std::filesystem::path dir = start;
    for (int i = 0; i < 8; ++i) {
        if (entry_exists(dir / ".gitignore") || entry_exists(dir / ".git") ||
            entry_exists(dir / "CMakeLists.txt"))
            return dir;
        const std::filesystem::path parent = dir.parent_path();
        // A root folder is its own parent, so the climb can end early.
        if (parent == dir) break;
        dir = parent;
    }
    return start;
}

std::string derive_out_stem(const std::string& name) {
    if (name.size() < 4) return name;
    if (ends_with_ci(name, ".bin") || ends_with_ci(name, ".exe")) return name.substr(0, name.size() - 4);
    return name;
}

}  // namespace QuillomarV4
