// Files of the effective disc image as the game sees them: an own ISO 9660
// walk over sectors that pass through the committed sector patches, so a
// patched directory or volume descriptor is honoured.
#include <cstring>
#include <exception>

#include "devices/disc/iso_reader.h"
#include "mods/psx_mod.h"
#include "mods/runtime/runtime_state.h"

namespace QuillomarV4 {
namespace {

// Equals 360,000 sectors of 2048 bytes. Being far below the 32-bit limit, it also lets the
// rounding sum in mod_runtime_read_disc_file_sectors fit in 32 bits.
constexpr uint32_t kMaxFileBytes = 737280000;

// The top byte is widened to unsigned before the shift, as it could otherwise reach the sign bit
// of an int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

const std::filesystem::path& effective_path() {
    const RuntimeMods& s = state();
    return s.effective_disc_path.empty() ? s.source_disc_path : s.effective_disc_path;
}

// Changes ASCII letters alone and does not depend on the locale, so path matching is the same on
// all systems.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// One 2048-byte user-data sector with the plan's patches; fails for sectors
// other than Mode 1 and Mode 2 Form 1, and for every sector once a guard failed.
bool read_effective_user_sector(PS1::ISOReader& reader, uint32_t lba, uint8_t* out) {
    uint8_t raw[2352];
    if (reader.ReadRawSector(lba, raw)) {
        const bool mode1 = raw[15] == 1;
        // Byte 15 is the sector mode. In Mode 2, bit 0x20 of byte 18 marks Form 2, which has no
        // 2048-byte user area.
        const bool form1 = raw[15] == 2 && (raw[18] & 0x20) == 0;
        if (!mode1 && !form1) return false;
        patch_committed_disc_sector(lba, 1, raw, 2352);
        // Copied after the raw patches so that their changes are included. User data starts at 16
        // in Mode 1 and at 24 in Mode 2, behind the 8 subheader bytes.
        std::memcpy(out, raw + (mode1 ? 16 : 24), 2048);
        if (mode1) patch_committed_disc_sector(lba, 0, out, 2048);
    } else {
        if (!reader.ReadSector(lba, out)) return false;
        patch_committed_disc_sector(lba, 0, out, 2048);
    }
    // Tested last, after the patch calls for this sector. On false, out may already hold data,
    // which callers must not use.
    return !state().disc_overlay_disabled;
}

// Walks from the root directory one path part at a time, with lba, size and is_directory
// describing the entry reached so far. They may therefore be changed even when the result is
// false. An empty path yields the root itself, and either slash works as a separator.
bool find_effective_file(PS1::ISOReader& reader, const std::string& path, uint32_t& lba, uint32_t& size,
                         bool& is_directory) {
    uint8_t sector[2048];
    if (!read_effective_user_sector(reader, 16, sector) || sector[0] != 1 || std::memcmp(sector + 1, "CD001", 5) != 0)
        return false;
    // The root's directory record lies at byte 156 of the volume descriptor. Its start and size
    // are at offsets 2 and 10, as in the records read below, hence 158 and 166.
    lba = le32(sector + 158);
    size = le32(sector + 166);
    is_directory = true;
    size_t at = 0;
    while (at < path.size()) {
        const size_t end = path.find_first_of("/\\", at);
        const std::string raw_part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? path.size() : end + 1;
        // Leading, trailing and doubled separators produce empty parts, which are ignored.
        if (raw_part.empty()) continue;
        std::string part = raw_part;
        for (char& c : part) c = upper(c);
        if (!is_directory) return false;
        // Rounds up, so 2049 bytes need 2 sectors. The sum is made in 64 bits because a directory
        // size read from the disc could wrap 32 bits.
        const uint32_t sectors = static_cast<uint32_t>((uint64_t(size) + 2047) / 2048);
        if (sectors == 0) return false;
        bool found = false;
        for (uint32_t i = 0; i < sectors && !found; ++i) {
            if (!read_effective_user_sector(reader, lba + i, sector)) return false;
            uint32_t pos = 0;
            while (pos < 2048) {
                const uint32_t length = sector[pos];
                // Records do not cross sector borders. A zero length means that the rest of this
                // sector is unused, and the search goes on in the next one.
                if (length == 0) break;
                // A record has 33 fixed bytes and at least one name byte. The first two tests keep
                // the read of the name length at pos + 32 inside the sector; the third keeps the
                // name inside its record.
                if (length < 34 || pos + length > 2048 || uint32_t(sector[pos + 32]) + 33 > length) return false;
                const uint8_t* rec = sector + pos;
                const uint32_t name_length = rec[32];
                pos += length;
                // One-byte names 0 and 1 are the directory itself and its parent.
                if (name_length == 1 && (rec[33] == 0 || rec[33] == 1)) continue;
                std::string name(reinterpret_cast<const char*>(rec + 33), name_length);
                // Drops the version, so SYSTEM.CNF;1 matches SYSTEM.CNF. The wanted part is not
                // cut in the same way, so callers give paths without a version.
                name = name.substr(0, name.find(';'));
                for (char& c : name) c = upper(c);
                if (name != part) continue;
                // Overwrites the directory's own position, which is fine because found ends both
                // loops before lba + i is used again.
                lba = le32(rec + 2);
                size = le32(rec + 10);
                is_directory = (rec[25] & 0x02) != 0;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

namespace {

// Steps 1-2 shared by the C reads: the disc open and the file found readable.
bool open_file(PS1::ISOReader& reader, const char* path, uint32_t& lba, uint32_t& size) {
    const std::filesystem::path& disc = effective_path();
    if (disc.empty() || !reader.Open(disc.string())) return false;
    bool dir = false;
    if (!find_effective_file(reader, path, lba, size, dir)) return false;
    return !dir && size >= 1 && size <= kMaxFileBytes;
}

}  // namespace

// Fills out with whole sectors, so it can be longer than the file: 5000 bytes give 3 sectors or
// 6144 bytes, while size reports 5000. A max_bytes of 0 sets no limit of the caller's own. On
// failure out is empty, lba and size are 0, and error receives the path and the reason.
bool mod_runtime_read_disc_file_sectors(const std::string& path, uint32_t max_bytes, std::vector<uint8_t>& out,
                                        uint32_t& lba, uint32_t& size, std::string* error) {
    out.clear();
    lba = 0;
    size = 0;
    std::string message;
    try {
        const std::filesystem::path& disc = effective_path();
        PS1::ISOReader reader;
        uint32_t file_lba = 0, file_size = 0;
        bool dir = false;
        if (disc.empty()) {
            message = "no disc mounted";
        } else if (!reader.Open(disc.string())) {
            message = "cannot open disc";
        } else if (!find_effective_file(reader, path, file_lba, file_size, dir) || dir) {
            message = "not found on the disc";
        } else if (file_size == 0 || file_size > kMaxFileBytes || (max_bytes != 0 && max_bytes < file_size)) {
            message = "unsupported size " + std::to_string(file_size);
        } else {
            const uint32_t sectors = (file_size + 2047) / 2048;
            out.assign((size_t)sectors * 2048, 0);
            for (uint32_t i = 0; i < sectors; ++i) {
                if (!read_effective_user_sector(reader, file_lba + i, out.data() + (size_t)i * 2048)) {
                    message = "unreadable sector " + std::to_string(file_lba + i);
                    break;
                }
            }
            if (message.empty()) {
                lba = file_lba;
                size = file_size;
                return true;
            }
        }
    } catch (const std::exception& e) {
        message = e.what();
    }
    // Throws away the sectors read before a failure, so a partial file does not reach the caller.
    out.clear();
    if (error) *error = path + ": " + message;
    return false;
}

}  // namespace QuillomarV4

using namespace QuillomarV4;

extern "C" {

// With a null buffer and buffer_size 0 this reports the size without reading the content, so a
// caller can ask first and allocate then. A buffer that is too small gives 0 and leaves *out_size
// at 0. After a read error the buffer may hold the first part of the file.
int psx_mod_read_disc_file(const char* path, void* buffer, uint32_t buffer_size, uint32_t* out_size) {
    if (out_size) *out_size = 0;
    if (!path || !*path || !out_size || (!buffer && buffer_size != 0)) return 0;
    try {
        PS1::ISOReader reader;
        uint32_t lba = 0, size = 0;
        if (!open_file(reader, path, lba, size)) return 0;
        if (buffer) {
            if (buffer_size < size) return 0;
            uint8_t sector[2048];
            uint8_t* to = static_cast<uint8_t*>(buffer);
            for (uint32_t done = 0, i = 0; done < size; ++i) {
                if (!read_effective_user_sector(reader, lba + i, sector)) return 0;
                // Sectors go through a local buffer because reads deliver 2048 bytes, more than
                // the last piece may have room for. A file of 5000 bytes is copied as 2048, 2048
                // and 904.
                const uint32_t n = size - done < 2048 ? size - done : 2048;
                std::memcpy(to + done, sector, n);
                done += n;
            }
        }
        *out_size = size;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

// Finds the file's first sector and its size in bytes without reading its content. Directories,
// empty files and files above kMaxFileBytes are refused by open_file, and both outputs stay 0 on
// failure.
int psx_mod_disc_file_extent(const char* path, uint32_t* out_lba, uint32_t* out_size) {
    if (out_lba) *out_lba = 0;
    if (out_size) *out_size = 0;
    if (!path || !*path || !out_lba || !out_size) return 0;
    try {
        PS1::ISOReader reader;
        uint32_t lba = 0, size = 0;
        if (!open_file(reader, path, lba, size)) return 0;
        *out_lba = lba;
        *out_size = size;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // extern "C"
