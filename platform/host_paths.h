// Host path rules shared by the start-up, the launcher and the configuration
// loaders: when a path from a file or the command line counts as absolute, and
// how a relative one is resolved against a base folder.
#pragma once

#include <filesystem>

namespace QuillomarV4 {

// True when the path is absolute. '\' and '/' both count as separators; a
// network path (two separators then a name) and a drive with a root separator
// ("C:\x", "C:/x") are absolute. On this platform a path that begins with '/'
// is absolute as well; one beginning with a single '\' is not.
bool host_path_is_absolute(const std::filesystem::path& path);

// The absolute form of `path`: unchanged when absolute, else joined to `base`
// and, if still relative, completed against the current folder. Throws
// std::filesystem::filesystem_error when the absolute form cannot be formed.
std::filesystem::path host_resolve(const std::filesystem::path& base,
                                   const std::filesystem::path& path);

}  // namespace QuillomarV4
