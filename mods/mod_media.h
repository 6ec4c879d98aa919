// Verified media: a file the user chose for a mod resource, read into memory
// in a canonical form and checked by size and SHA-256. Formats: "file" (the
// bytes as they are), "n64-rom" (normalised to big-endian order) and
// "psx-disc" (the 2048-byte user data of the data track).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QuillomarV4 {

// Largest canonical media size accepted (512 MiB).
constexpr uint64_t kModMediaSizeLimit = 0x20000000;

// `data` is reset on entry and set only on success; `error` (when given) is
// cleared on entry and receives the failure text. Never throws.
bool load_mod_media(const std::filesystem::path& path, const std::string& format, std::uint64_t size,
                    const std::string& sha256, std::shared_ptr<const std::vector<std::uint8_t>>& data,
                    std::string* error);

}  // namespace QuillomarV4
