#pragma once
// Exclusive advisory locks between programs: a lock file is opened (made when
// missing) and locked without waiting. The lock lasts until it is released or
// the process ends, however it ends.

enum class PlatformLockResult { locked, held_elsewhere, failed };

// Tries to lock `path`; on `locked` *handle receives the lock (else -1).
PlatformLockResult platform_file_lock_try(const char* path, int* handle);
// Releases a lock taken above (-1 is ignored).
void platform_file_lock_release(int handle);
