/*
 * Hands the target path and a counted byte range to the platform's atomic writer.
 */
#include "config/toml/atomic_file.h"

#include "platform/atomic_file.h"

namespace QuillomarV4 {

bool write_file_atomically(const std::filesystem::path& target, const std::string& bytes) {
    return platform_write_file_atomically(target.string(), bytes.data(), bytes.size());
}

}  // namespace QuillomarV4
