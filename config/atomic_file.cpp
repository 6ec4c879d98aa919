/*
 * Writes the bytes to a ".tmp" file beside the target and renames it over the target, so a reader
 * finds the old content or the new, not a partial file.
 */
#include "config/atomic_file.h"

#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace QuillomarV4 {

bool write_file_atomically(const std::filesystem::path& requested, const std::string& bytes) {
    // A link keeps pointing at the file: the new copy replaces the link's target.
    std::error_code ec;
    std::filesystem::path target = requested;
    if (std::filesystem::is_symlink(requested, ec)) {
        target = std::filesystem::weakly_canonical(requested, ec);
        if (ec) return false;
    }
    const std::filesystem::path tmp = target.string() + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The data goes to disk before the rename; otherwise a crash could leave the target's name on
    // incomplete data.
    ok = ok && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        std::filesystem::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

}  // namespace QuillomarV4
