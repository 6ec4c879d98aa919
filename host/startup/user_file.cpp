/*
 * Opens a path as a regular file within a size limit and, for the read functions, loads all its
 * bytes. user_file_open lets the platform layer open and classify the file, tests the size it
 * reports, then wraps the descriptor in a stdio stream that the caller must close. Both
 * user_file_read overloads go through read_all, which leaves `out` empty on failure.
 */
#include "host/startup/user_file.h"

#include <unistd.h>

#include "platform/regular_file.h"

std::FILE* user_file_open(const std::filesystem::path& path, std::uintmax_t limit, UserFileStatus* status,
                          const char* mode) {
    UserFileStatus dummy;
    UserFileStatus& st = status ? *status : dummy;
    if (path.empty()) {
        st = UserFileStatus::missing;
        return nullptr;
    }
    PlatformFileKind kind;
    std::uint64_t size = 0;
    const int fd = platform_open_regular_file(path.c_str(), &kind, &size);
    if (fd < 0) {
        st = kind == PlatformFileKind::missing       ? UserFileStatus::missing
             : kind == PlatformFileKind::not_regular ? UserFileStatus::not_regular
                                                     : UserFileStatus::unreadable;
        return nullptr;
    }
    if (size > limit) {
        ::close(fd);
        st = UserFileStatus::too_large;
        return nullptr;
    }
    // fdopen takes over fd only when it succeeds, so the failure branch has to close it by hand.
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) {
        ::close(fd);
        st = UserFileStatus::unreadable;
        return nullptr;
    }
    st = UserFileStatus::ok;
    return f;
}

namespace {

template <class Bytes>
UserFileStatus read_all(const std::filesystem::path& path, std::uintmax_t limit, Bytes& out) {
    out.clear();
    UserFileStatus st;
    std::FILE* f = user_file_open(path, limit, &st, "rb");
    if (!f) return st;
    // Read up to one byte past the limit: a file that grew after the test is
    // still refused.
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // With a limit of 100, a file of 90 bytes that grew to 120 after the open is refused here.
        if (out.size() + got > limit) {
            std::fclose(f);
            out.clear();
            return UserFileStatus::too_large;
        }
        out.insert(out.end(), buf, buf + got);
    }
    // Read before fclose, which ends the stream; fread returns 0 for an error just as for the end
    // of the file.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        out.clear();
        return UserFileStatus::unreadable;
    }
    return UserFileStatus::ok;
}

}  // namespace

UserFileStatus user_file_read(const std::filesystem::path& path, std::uintmax_t limit, std::vector<unsigned char>& out) {
    return read_all(path, limit, out);
}

UserFileStatus user_file_read(const std::filesystem::path& path, std::uintmax_t limit, std::string& out) {
    return read_all(path, limit, out);
}
