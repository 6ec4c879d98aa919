// Writing a file that holds the user's data: the bytes go to a temporary file
// in the same folder, are flushed to disk and then renamed over the old file,
// so a crash or a full disk never destroys the previous good copy.
#pragma once

#include <filesystem>
#include <string>

namespace QuillomarV4 {

// True when the whole text reached the disk and replaced `target`.
bool write_file_atomically(const std::filesystem::path& target, const std::string& bytes);

}  // namespace QuillomarV4
