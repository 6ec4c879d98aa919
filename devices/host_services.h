// What the disc code uses of the host shell.
#pragma once

#include <filesystem>

namespace QuillomarV4 {

// True for a network path (two separators followed by a name) and for a path whose
// root is a drive letter with a colon and a separator; on this platform also for a
// path rooted at '/'.
bool host_path_is_absolute(const std::filesystem::path& path);

}  // namespace QuillomarV4
