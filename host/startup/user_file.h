// Opening a file the user names (or one beside the program) for reading: only
// a regular file within a size limit is opened. A FIFO or a device given in its
// place would block the reader for ever or never end, so it is refused without
// waiting for a writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

enum class UserFileStatus { ok, missing, not_regular, too_large, unreadable };

// Opens `path` for reading with `mode` ("r" or "rb") when it is a regular file
// of at most `limit` bytes; null otherwise, with the reason in `status`.
std::FILE* user_file_open(const std::filesystem::path& path, std::uintmax_t limit, UserFileStatus* status = nullptr,
                          const char* mode = "rb");

// The whole file's bytes when user_file_open accepts it and it reads in full.
UserFileStatus user_file_read(const std::filesystem::path& path, std::uintmax_t limit, std::vector<unsigned char>& out);
UserFileStatus user_file_read(const std::filesystem::path& path, std::uintmax_t limit, std::string& out);
