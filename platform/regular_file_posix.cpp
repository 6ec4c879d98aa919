/*
 * Opens a path first and judges it afterwards through the descriptor, so the object that was
 * tested is the one that gets read. Failures after the open close the descriptor before the kind
 * is reported. The kind query runs the same open and closes the result, so both entry points agree
 * on what counts as regular.
 */
#include "platform/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int platform_open_regular_file(const char* path, PlatformFileKind* kind, std::uint64_t* size) {
  PlatformFileKind dummy;
  PlatformFileKind& k = kind ? *kind : dummy;
  if (!path || !*path) {
    k = PlatformFileKind::missing;
    return -1;
  }
  // Non-blocking open: a FIFO without a writer opens at once instead of
  // waiting; the type test below then refuses it.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR means a parent in the path is not a directory, so the target cannot exist.
    k = (errno == ENOENT || errno == ENOTDIR) ? PlatformFileKind::missing : PlatformFileKind::unreadable;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    k = PlatformFileKind::unreadable;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    k = PlatformFileKind::not_regular;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Clears only O_NONBLOCK and keeps the other status flags, so later reads block.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size) *size = info.st_size < 0 ? 0 : (std::uint64_t)info.st_size;
  k = PlatformFileKind::regular;
  return fd;
}

PlatformFileKind platform_regular_file_kind(const char* path) {
  PlatformFileKind kind;
  const int fd = platform_open_regular_file(path, &kind);
  if (fd >= 0) ::close(fd);
  return kind;
}

const char* platform_file_kind_text(PlatformFileKind kind) {
  switch (kind) {
  case PlatformFileKind::regular: return "";
  case PlatformFileKind::missing: return "not found";
  case PlatformFileKind::not_regular: return "not a regular file";
  case PlatformFileKind::unreadable: return "cannot be read";
  }
  return "cannot be read";
}
