#include "host/startup/user_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* user_file_open(const std::filesystem::path& path, std::uintmax_t limit, UserFileStatus* status,
                          const char* mode) {
    UserFileStatus dummy;
    UserFileStatus& st = status ? *status : dummy;
    if (path.empty()) {
        st = UserFileStatus::missing;
        return nullptr;
    }
    // Non-blocking open: a FIFO without a writer opens at once instead of
    // waiting; the type test below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        st = (errno == ENOENT || errno == ENOTDIR) ? UserFileStatus::missing : UserFileStatus::unreadable;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        st = UserFileStatus::unreadable;
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        st = UserFileStatus::not_regular;
        return nullptr;
    }
    if (info.st_size < 0 || (std::uintmax_t)info.st_size > limit) {
        ::close(fd);
        st = UserFileStatus::too_large;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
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
        if (out.size() + got > limit) {
            std::fclose(f);
            out.clear();
            return UserFileStatus::too_large;
        }
        out.insert(out.end(), buf, buf + got);
    }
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
