#pragma once
// Opening a file from outside for reading: only a regular file is opened. A
// FIFO or a device in its place would block the reader for ever (or never
// end), so the test is made on a descriptor opened without waiting for a
// writer, and anything but a regular file is refused.

#include <cstdint>

enum class PlatformFileKind { regular, missing, not_regular, unreadable };

// A read-only descriptor (close-on-exec, blocking) of `path` when it is a
// regular file, else -1; `kind` (when given) says which, `size` (when given)
// receives the file's size.
int platform_open_regular_file(const char* path, PlatformFileKind* kind, std::uint64_t* size = nullptr);

// What `path` is, by the same test (the descriptor is closed again).
PlatformFileKind platform_regular_file_kind(const char* path);

// "not a regular file", "not found" or "cannot be read" for a kind that is
// not `regular` ("" for it).
const char* platform_file_kind_text(PlatformFileKind kind);
