/*
 * Writes a file by staging its bytes beside the target and renaming them into place, and moves
 * files without overwriting. Stage and commit each resolve a symbolic link on their own, so both
 * need the same `path`. The rename comes only after the data is synced, and the folder is synced
 * last so that the new name lasts as well.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Best effort: the rename has already happened, so a failure here is not passed on.
void sync_parent_dir(const std::string& file) {
    const std::size_t cut = file.find_last_of('/');
    const std::string dir = cut == std::string::npos ? "." : cut == 0 ? "/" : file.substr(0, cut);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

std::string platform_atomic_target(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string r = real;
            std::free(real);
            return r;
        }
    }
    return path;
}

bool platform_atomic_stage(const std::string& path, const void* data, std::size_t size,
                           bool refuse_read_only, std::string* tmp_out) {
    if (path.empty() || (size && !data)) return false;
    const std::string target = platform_atomic_target(path);
    mode_t mode = 0666;
    bool existed = false;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        existed = true;
        // Looks at the mode bits alone: one write bit for owner, group or others is enough,
        // whoever is running the program.
        if (refuse_read_only && (!S_ISREG(st.st_mode) || !(st.st_mode & 0222))) return false;
        mode = st.st_mode & 07777;
    }
    const std::string tmp = target + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The mode given to open is cut by the umask and ignored for a leftover temporary file, so an
    // existing target's bits are set explicitly.
    bool ok = !existed || fchmod(fd, mode) == 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    // close can report a delayed write error, so its result counts too.
    if (close(fd) != 0) ok = false;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    if (tmp_out) *tmp_out = tmp;
    return true;
}

bool platform_atomic_commit(const std::string& tmp, const std::string& path) {
    if (path.empty()) return false;
    const std::string target = platform_atomic_target(path);
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    sync_parent_dir(target);
    return true;
}

bool platform_write_file_atomically(const std::string& path, const void* data, std::size_t size,
                                    bool refuse_read_only) {
    std::string tmp;
    return platform_atomic_stage(path, data, size, refuse_read_only, &tmp) &&
           platform_atomic_commit(tmp, path);
}

PlatformMoveResult platform_rename_no_replace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return PlatformMoveResult::failed;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        sync_parent_dir(to);
        return PlatformMoveResult::renamed;
    }
    if (errno == EEXIST) return PlatformMoveResult::taken;
    // These three mean that the exclusive rename is not supported here; other errors are final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return PlatformMoveResult::failed;
    // A file system without the exclusive rename: a hard link claims the new
    // name just as exclusively, then the old name goes.
    if (link(from.c_str(), to.c_str()) == 0) {
        // If the old name cannot be removed, the new one is withdrawn, so that `failed` still
        // means nothing moved.
        if (unlink(from.c_str()) != 0) {
            unlink(to.c_str());
            return PlatformMoveResult::failed;
        }
        sync_parent_dir(to);
        return PlatformMoveResult::renamed;
    }
    // Folders end here as `failed` when `to` is free, since Linux does not allow hard links to
    // them.
    return errno == EEXIST ? PlatformMoveResult::taken : PlatformMoveResult::failed;
}
