#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

PlatformLockResult platform_file_lock_try(const char* path, int* handle) {
  *handle = -1;
  if (!path || !*path) return PlatformLockResult::failed;
  int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  // A lock file left read-only (or in a folder that takes no new file) still locks when it exists.
  if (fd < 0) fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return PlatformLockResult::failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? PlatformLockResult::held_elsewhere : PlatformLockResult::failed;
  }
  *handle = fd;
  return PlatformLockResult::locked;
}

void platform_file_lock_release(int handle) {
  if (handle < 0) return;
  ::flock(handle, LOCK_UN);
  ::close(handle);
}
