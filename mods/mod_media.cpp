// Verified media loading. Every size is checked before the buffer for the
// media is allocated.
#include "mods/mod_media.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"
#include "mods/manifest_values.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

namespace {

// Deriving from std::runtime_error lets the single catch in load_mod_media turn a refusal into its
// error text.
struct MediaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void refuse(const char* text) { throw MediaError(text); }

// The user data of one sector of the data track.
void read_disc_sector(PS1::ISOReader& reader, uint32_t sector, uint8_t* out) {
    // A raw CD sector starts with 12 sync bytes and a 4-byte header whose last byte, at index 15,
    // is the mode. Mode 1 data follows at 16; mode 2 puts an 8-byte subheader first, so its data
    // starts at 24. `out` must have room for 2048 bytes.
    uint8_t raw[2352];
    std::memset(raw, 0, sizeof raw);
    if (reader.ReadRawSector(sector, raw)) {
        if (raw[15] == 1) std::memcpy(out, raw + 16, 2048);
        else if (raw[15] == 2) std::memcpy(out, raw + 24, 2048);
        else refuse("donor volume contains a non-data sector");
        return;
    }
    // Images that store only 2048-byte sectors have no raw form.
    if (!reader.ReadSector(sector, out)) refuse("cannot read donor volume sector");
}

std::vector<uint8_t> read_plain_file(const fs::path& path, const std::string& format, uint64_t size) {
    const uint64_t on_disk = fs::file_size(path);  // a missing file throws its own text
    if (on_disk != size) refuse("donor file size does not match");
    // The byte swaps below work on groups of up to four, so the size must be a multiple of 4. The
    // minimum also ensures that the four header bytes exist.
    if (format == "n64-rom" && (size < 64 || size > 0x4000000 || size % 4 != 0)) refuse("invalid N64 ROM size");
    std::vector<uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        refuse("cannot read complete donor file");
    // The read has consumed exactly `size` bytes, so any further byte means that the file grew
    // after its size was taken.
    if (in.peek() != std::char_traits<char>::eof()) refuse("cannot read complete donor file");
    if (format == "n64-rom") {
        const uint8_t* h = bytes.data();
        // Already in the big-endian order the other branches convert to, so nothing is done.
        if (h[0] == 0x80 && h[1] == 0x37 && h[2] == 0x12 && h[3] == 0x40) {
        } else if (h[0] == 0x37 && h[1] == 0x80 && h[2] == 0x40 && h[3] == 0x12) {
            // Swapping pairs turns 37 80 40 12 into 80 37 12 40.
            for (uint64_t i = 0; i < size; i += 2) std::swap(bytes[i], bytes[i + 1]);
        } else if (h[0] == 0x40 && h[1] == 0x12 && h[2] == 0x37 && h[3] == 0x80) {
            // Reversing each group of four turns 40 12 37 80 into 80 37 12 40.
            for (uint64_t i = 0; i < size; i += 4) {
                std::swap(bytes[i], bytes[i + 3]);
                std::swap(bytes[i + 1], bytes[i + 2]);
            }
        } else {
            refuse("unrecognized N64 ROM byte order");
        }
    }
    return bytes;
}

std::vector<uint8_t> read_disc(const fs::path& path, uint64_t size) {
    PS1::ISOReader reader;
    // A bare BIN is read through the cue sheet that owns it, so its tracks are known.
    fs::path mount = resolve_disc_path(path).mount_path;
    if (mount.empty()) mount = path;
    if (!reader.Open(mount.string())) refuse("cannot open donor disc");
    uint8_t pvd[2048];
    // ISO 9660 places its first volume descriptor in sector 16. The test below wants a primary
    // descriptor, version 1, with a block size of 2048 stored in both byte orders.
    read_disc_sector(reader, 16, pvd);
    const bool iso = pvd[0] == 1 && std::memcmp(pvd + 1, "CD001", 5) == 0 && pvd[6] == 1 && pvd[128] == 0x00 &&
                     pvd[129] == 0x08 && pvd[130] == 0x08 && pvd[131] == 0x00;
    if (!iso) refuse("donor disc is not a 2048-byte ISO9660 volume");
    // The data track takes the whole image when there is no second track, and otherwise ends where
    // the pregap of track 2 begins.
    const uint64_t t = reader.TrackCount() < 2 ? reader.GetSectorCount() : reader.TrackPregapLBA(2);
    const uint32_t space_le = uint32_t(pvd[80]) | uint32_t(pvd[81]) << 8 | uint32_t(pvd[82]) << 16 |
                              uint32_t(pvd[83]) << 24;
    const uint32_t space_be = uint32_t(pvd[84]) << 24 | uint32_t(pvd[85]) << 16 | uint32_t(pvd[86]) << 8 |
                              uint32_t(pvd[87]);
    // The volume size is stored in both byte orders, and the copies must agree. At least 17
    // sectors are needed for sector 16 to lie inside the track. Since t * 2048 equals size, the
    // copy loop below fills the buffer exactly.
    const bool layout_ok = !reader.TrackIsAudio(1) && reader.TrackStartLBA(1) == 0 && space_le == space_be &&
                           space_le >= t && t >= 17 && t * 2048 == size;
    if (!layout_ok) refuse("donor data-track size does not match");
    std::vector<uint8_t> bytes(size);
    for (uint64_t s = 0; s < t; ++s) read_disc_sector(reader, static_cast<uint32_t>(s), bytes.data() + s * 2048);
    return bytes;
}

}  // namespace

bool load_mod_media(const fs::path& path, const std::string& format, std::uint64_t size, const std::string& sha256,
                    std::shared_ptr<const std::vector<std::uint8_t>>& data, std::string* error) {
    // Cleared first and set only after the digest matches, so `data` is null after every failure.
    data.reset();
    if (error) error->clear();
    try {
        if (size < 1 || size > kModMediaSizeLimit || !valid_sha256_text(sha256))
            refuse("invalid donor size or SHA-256");
        std::vector<uint8_t> bytes;
        if (format == "file" || format == "n64-rom") bytes = read_plain_file(path, format, size);
        else if (format == "psx-disc") bytes = read_disc(path, size);
        else refuse("unsupported donor media format");
        // The digest covers the bytes as returned, after any reordering. One N64 ROM therefore
        // matches the same digest in all three byte orders.
        if (fingerprint_bytes(bytes) != sha256) refuse("donor SHA-256 does not match");
        data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace QuillomarV4
