// Turns the disc file a user chose into the image to mount (promoting a bare BIN to
// the CUE sheet that owns it, falling back from an unusable sheet to its payload).
#pragma once

#include <filesystem>
#include <string>

namespace QuillomarV4 {

struct DiscPathResolution {
    std::filesystem::path requested_path;
    std::filesystem::path mount_path;
    std::filesystem::path data_path;
    bool mounts_cue = false;
    bool promoted_to_cue = false;
    bool fell_back_to_payload = false;
    std::string message;
};

DiscPathResolution resolve_disc_path(const std::filesystem::path& path);

}  // namespace QuillomarV4
