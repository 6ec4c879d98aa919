// Turns the disc file a user chose into the image to mount (promoting a bare BIN to
// the CUE sheet that owns it, falling back from an unusable sheet to its payload).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "devices/disc/cue_sheet.h"

namespace QuillomarV4 {

struct DiscPathResolution {
    std::filesystem::path requested_path;
    std::filesystem::path mount_path;
    std::filesystem::path data_path;
    bool mounts_cue = false;
    bool promoted_to_cue = false;
    bool fell_back_to_payload = false;
    std::string message;
    // The cue sheet mount_path names, as read while resolving (null when the
    // image mounted is no cue sheet): the reader opens it without reading it
    // again.
    std::shared_ptr<const CueSheet> sheet;
};

DiscPathResolution resolve_disc_path(const std::filesystem::path& path);

// The most a CD holds: 99 minutes of 2,352-byte sectors.
constexpr uint64_t k_cd_capacity_bytes = 99ull * 60 * 75 * 2352;

// Why the data file of a resolved disc image cannot be a CD's ("" when it can,
// or when its size cannot be told): larger than k_cd_capacity_bytes. Only the
// file's size is looked at.
std::string disc_data_file_oversize(const DiscPathResolution& resolved);

}  // namespace QuillomarV4
