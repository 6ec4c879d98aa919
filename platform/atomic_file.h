#pragma once
// Replacing a file that holds the user's data: the new bytes go to "<file>.tmp" in the same folder,
// are synced to disk and only then renamed over the file, so a crash or a full disk at any moment
// leaves either the old copy or the new one, never a torn file.

#include <cstddef>
#include <string>

// The file a write to `path` replaces: the target of a symbolic link (the link keeps pointing at the
// new copy), else `path` itself.
std::string platform_atomic_target(const std::string& path);

// Writes `size` bytes into "<target>.tmp", keeping an existing target's permission bits, and syncs
// it; stores the temporary path in *tmp_out. With `refuse_read_only`, a target that exists but is not
// a writable regular file is refused. False (and no temporary file left) on any failure.
bool platform_atomic_stage(const std::string& path, const void* data, std::size_t size,
                           bool refuse_read_only, std::string* tmp_out);

// Renames a staged temporary file over the target of `path` and syncs the folder. On failure the
// temporary file is removed and the old file is untouched.
bool platform_atomic_commit(const std::string& tmp, const std::string& path);

// Stage and commit in one step.
bool platform_write_file_atomically(const std::string& path, const void* data, std::size_t size,
                                    bool refuse_read_only = false);

// Moves `from` to `to` only when nothing stands at `to`: an existing file or
// folder there is never replaced (renamed: moved; taken: `to` exists, nothing
// moved; failed: nothing moved for another reason).
enum class PlatformMoveResult { renamed, taken, failed };
PlatformMoveResult platform_rename_no_replace(const std::string& from, const std::string& to);
