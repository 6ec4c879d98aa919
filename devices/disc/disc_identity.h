// What identifies a disc image: ISO9660 presence, boot serial and region, an expected
// game ID, CRC-32 on request, and a fingerprint of its table of contents.
#pragma once

#include <cstdint>
#include <string>

namespace QuillomarV4 {

struct DiscIdentity {
    bool opened = false;
    bool has_iso9660 = false;
    std::string volume_id;
    std::string boot_serial;
    std::string region;
    bool expected_id_given = false;
    bool expected_id_found = false;
    bool crc_computed = false;
    uint32_t image_crc32 = 0;
    bool crc_check_requested = false;
    bool crc_matches = false;
    bool mounts_cue = false;
    bool fell_back_to_payload = false;
    bool promoted_to_cue = false;
    bool toc_opened = false;
    uint32_t track_count = 0;
    uint32_t leadout_lba = 0;
    std::string toc_fingerprint;
    bool netplay_ok = true;
    std::string netplay_message;
    std::string message;
};

struct NetplayDiscExpect {
    bool require_full_cue = false;
    int32_t track_count = 0;
    bool check_leadout = false;
    uint32_t leadout_lba = 0;
    std::string toc_fingerprint;
};

class MountedDisc;

DiscIdentity identify_disc(const std::string& path, const std::string& expected_id, uint32_t expected_crc,
                           bool check_crc, bool compute_crc, const NetplayDiscExpect* expect);
// The same, read through a disc already mounted (its resolution and reader).
DiscIdentity identify_disc(MountedDisc& disc, const std::string& expected_id, uint32_t expected_crc, bool check_crc,
                           bool compute_crc, const NetplayDiscExpect* expect);
void apply_netplay_disc_expect(DiscIdentity& identity, const NetplayDiscExpect& expect);

// The boot serial (ABCD-12345) named by the first qualifying "cdrom:" path in bytes.
std::string scan_boot_serial(const uint8_t* data, size_t size);
std::string region_from_serial(const std::string& serial);

}  // namespace QuillomarV4
