// Disc identity for the launcher and start-up.
#include "devices/disc/disc_identity.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "devices/disc/cue_sheet.h"
#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"
#include "devices/disc/mounted_disc.h"
#include "platform/checksum.h"
#include "platform/regular_file.h"

namespace QuillomarV4 {

namespace {

// A raw 2352-byte CD sector starts with these 12 bytes. file_scan looks for them before it
// believes the mode byte that follows.
constexpr uint8_t k_sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr size_t k_scan_bytes = 16u << 20;
// 8192 sectors of 2048 bytes make the same 16 MiB as k_scan_bytes. A file of raw 2352-byte sectors
// spends part of that budget on sector overhead, so there the byte limit reaches only about 7133
// sectors.
constexpr uint32_t k_scan_sectors = 8192;

// Matches an ISO9660 primary volume descriptor: type 1, the standard identifier, version 1. At
// least seven bytes must be readable at s.
bool is_descriptor(const uint8_t* s) { return s[0] == 1 && std::memcmp(s + 1, "CD001", 5) == 0 && s[6] == 1; }

// The volume identifier is a fixed 32-byte field at offset 40, padded at the end rather than
// terminated, so only trailing blanks are cut and inner ones stay. The caller must hold a whole
// descriptor.
std::string descriptor_volume_id(const uint8_t* s) {
    std::string v(reinterpret_cast<const char*>(s + 40), 32);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
    return v;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::vector<uint8_t>& hay, const std::string& needle) {
    // std::search finds an empty needle at the start of any non-empty buffer, so without this test
    // an empty ID would count as present.
    if (needle.empty()) return false;
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

bool id_found(const std::string& expected, const std::vector<uint8_t>& bytes, const std::string& boot_serial) {
    const std::string u = upper(expected);
    std::string alt = u;
    // Boot files spell a serial differently from its printed form: "ABCD-12345" becomes
    // "ABCD_123.45". Both spellings are searched in the image bytes. Only the needle is
    // upper-cased, so lower-case text on the disc does not match.
    if (u.size() == 10 && u[4] == '-') alt = u.substr(0, 4) + "_" + u.substr(5, 3) + "." + u.substr(8, 2);
    return contains(bytes, u) || contains(bytes, alt) || (!boot_serial.empty() && boot_serial == u);
}

// The result is hashed into toc_fingerprint, so the format is a contract: changing a label, a
// separator or the field order changes the fingerprint of every disc and breaks comparison with
// stored ones. Tracks are numbered from 1.
std::string make_toc_text(PS1::ISOReader& reader, uint32_t track_count, uint32_t leadout) {
    std::string s = "quillomar-toc-v1\ntracks=" + std::to_string(track_count) + "\nleadout=" + std::to_string(leadout) + "\n";
    for (uint32_t i = 1; i <= track_count; ++i) {
        const int n = static_cast<int>(i);
        s += "t=" + std::to_string(i) + ",a=" + (reader.TrackIsAudio(n) ? "1" : "0") +
             ",start=" + std::to_string(reader.TrackStartLBA(n)) + ",pregap=" + std::to_string(reader.TrackPregapLBA(n)) +
             "\n";
    }
    return s;
}

std::string hex_digest(const uint8_t d[32]) {
    // Each snprintf writes two digits and a terminator that the next round overwrites. The last
    // terminator needs the 65th byte.
    char buf[65];
    for (int i = 0; i < 32; ++i) std::snprintf(buf + i * 2, 3, "%02x", d[i]);
    return std::string(buf, 64);
}

void finish_netplay(DiscIdentity& id, const NetplayDiscExpect* expect) {
    if (expect) apply_netplay_disc_expect(id, *expect);
}

// A notice followed by the reader's own reason as a sentence of its own, when
// it gave one.
std::string with_reason(const char* notice, std::string reason) {
    if (reason.empty()) return notice;
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return std::string(notice) + " " + reason + ".";
}

// Reads through the reader throughout, since the bytes of a CHD file are not the disc's sectors.
// Each early return leaves its reason in id.message, and the region then falls back to the
// expected ID once the image has opened.
void chd_scan(DiscIdentity& id, PS1::ISOReader& reader, const std::string& expected_id, uint32_t expected_crc,
              bool check_crc, bool compute_crc) {
    if (!reader.IsOpen()) {
        id.message = with_reason("Could not open or decode the CHD disc image.", reader.GetLastError());
        return;
    }
    id.opened = true;
    // Sized for a raw sector, because the CRC loop below reuses the buffer that first receives the
    // descriptor.
    uint8_t sec[2352];
    // ISO9660 reserves sectors 0 to 15, so the volume descriptors begin at sector 16.
    if (!reader.ReadSector(16, sec)) {
        // The reader's reason: the sector is not merely without a header.
        id.message = with_reason("Sector 16 of the CHD data track could not be read.", reader.GetLastError());
        id.region = region_from_serial(expected_id);
        return;
    }
    if (!is_descriptor(sec)) {
        id.message = "No ISO9660 CD001 header was found in the CHD data track.";
        id.region = region_from_serial(expected_id);
        return;
    }
    id.has_iso9660 = true;
    id.volume_id = descriptor_volume_id(sec);
    const uint32_t n = std::min(reader.GetSectorCount(), k_scan_sectors);
    std::vector<uint8_t> buf(size_t(n) * 2048);
    bool scanned = true;
    for (uint32_t i = 0; i < n; ++i)
        if (!reader.ReadSector(i, buf.data() + size_t(i) * 2048)) {
            scanned = false;
            break;
        }
    if (!scanned) {
        id.message =
            with_reason("The CHD header is present, but its data track could not be scanned.", reader.GetLastError());
    } else {
        // A serial that identify_disc already took from SYSTEM.CNF wins. Searching the sectors is
        // the fallback, and could also hit unrelated text.
        if (id.boot_serial.empty()) id.boot_serial = scan_boot_serial(buf.data(), buf.size());
        if (id.expected_id_given) id.expected_id_found = id_found(expected_id, buf, id.boot_serial);
    }
    id.region = region_from_serial(!id.boot_serial.empty() ? id.boot_serial : expected_id);
    if (compute_crc) {
        uint32_t crc = 0xFFFFFFFFu;
        // The CRC runs over every raw sector, not only the part scanned above, and includes the
        // sector headers. One unreadable sector abandons it, leaving crc_computed false so that no
        // partial value is reported.
        const uint32_t count = reader.GetSectorCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (!reader.ReadRawSector(i, sec)) {
                id.crc_computed = false;
                id.message = with_reason("The CHD opened, but a raw sector could not be decoded.", reader.GetLastError());
                return;
            }
            crc = crc32_update(crc, sec, 2352);
        }
        id.image_crc32 = ~crc;
        id.crc_computed = true;
        if (check_crc) id.crc_matches = id.image_crc32 == expected_crc;
    }
}

// The data file's bytes, from the file the mounted reader holds open, or,
// when the reader did not mount the image, from a file opened here.
class DataBytes {
public:
    // When the reader already holds the path, its size and reads are used, so identification sees
    // the same file that was mounted. Otherwise the kind is checked before the stream is opened,
    // because opening a FIFO could block. The reader is kept by reference and must outlive this
    // object.
    DataBytes(PS1::ISOReader& reader, const std::string& path) : reader_(reader), path_(path) {
        if (reader.IsOpen() && reader.StoredFileSize(path, &size_)) {
            shared_ = true;
            return;
        }
        if (platform_regular_file_kind(path.c_str()) == PlatformFileKind::regular) f_.open(path, std::ios::binary);
        if (!f_.is_open() || !f_) return;
        f_.seekg(0, std::ios::end);
        const std::streamoff end = f_.tellg();
        f_.clear();
        // tellg gives -1 on failure, which becomes size 0. Every descriptor probe in file_scan is
        // then skipped by its size test.
        size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    bool open() const { return shared_ || (f_.is_open() && f_); }
    uint64_t size() const { return size_; }
    // Succeeds only when all n bytes arrive; after a false result the buffer may be partly filled.
    // The stream state is cleared on the way out because a short read sets the fail bit, which
    // would make open() false and spoil later reads.
    bool read_at(uint64_t offset, uint8_t* out, size_t n) {
        if (shared_) return reader_.ReadStoredFile(path_, offset, n, out);
        f_.clear();
        f_.seekg(static_cast<std::streamoff>(offset));
        if (!f_) {
            f_.clear();
            return false;
        }
        f_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        const bool whole = f_.gcount() == static_cast<std::streamsize>(n);
        f_.clear();
        return whole;
    }

private:
    PS1::ISOReader& reader_;
    std::string path_;
    std::ifstream f_;
    bool shared_ = false;
    uint64_t size_ = 0;
};

// Handles images whose data file can be read directly. It probes three sector layouts for the
// volume descriptor, then searches the start of the file for serials, and finally computes the CRC
// if asked. The netplay verdict rests on the TOC fields set earlier by identify_disc, so it is
// given even when no ISO header is found.
void file_scan(DiscIdentity& id, PS1::ISOReader& reader, const DiscPathResolution& res, const std::string& expected_id,
               uint32_t expected_crc, bool check_crc, bool compute_crc, const NetplayDiscExpect* expect) {
    DataBytes f(reader, res.data_path.string());
    if (!f.open()) {
        id.message = !res.message.empty() ? res.message : "Could not open the disc image or its CUE-referenced BIN file.";
        // With expectations, the verdict comes from the TOC checks. Without them, netplay is
        // refused only if the TOC could not be opened either.
        if (expect) apply_netplay_disc_expect(id, *expect);
        else if (!id.toc_opened) id.netplay_ok = false;
        return;
    }
    id.opened = true;
    const uint64_t size = f.size();

    uint8_t desc[2048];
    bool found = false;
    // Mode 2 Form 1 layout: 16 * 2352 = 37632, plus 24 bytes of sync, header and subheader, gives
    // 37656. Adding the 2048 bytes of user data gives the minimum size of 39704.
    if (size >= 39704) found = f.read_at(37656, desc, 2048) && is_descriptor(desc);
    // A raw Mode 1 image keeps its user data right after the 16-byte sector header.
    if (!found && size >= 16 * 2352 + 16 + 2048) {
        uint8_t head[16];
        if (f.read_at(16 * 2352, head, 16) && std::memcmp(head, k_sync, 12) == 0 && head[15] == 1)
            found = f.read_at(16 * 2352 + 16, desc, 2048) && is_descriptor(desc);
    }
    // Plain 2048-byte sectors: 16 * 2048 = 32768, and one more sector gives 34816.
    if (!found && size >= 34816) found = f.read_at(32768, desc, 2048) && is_descriptor(desc);
    if (!found) {
        // A cue sheet that resolved to nothing it can mount says why itself
        // (the file it was read as is the sheet's text).
        const bool unresolved = !res.message.empty() && !res.mounts_cue && !res.fell_back_to_payload &&
                                !res.promoted_to_cue;
        id.message = unresolved ? res.message : "No ISO9660 CD001 header was found at the standard PS1 disc locations.";
        id.region = region_from_serial(expected_id);
        finish_netplay(id, expect);
        return;
    }
    id.has_iso9660 = true;
    id.volume_id = descriptor_volume_id(desc);

    // The buffer never exceeds the file, so an image shorter than 16 MiB is still read whole and
    // does not fail as a short read.
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<uint64_t>(size, k_scan_bytes)));
    if (!f.read_at(0, buf.data(), buf.size())) {
        id.message = "The ISO header is present, but the image could not be scanned.";
    } else {
        if (id.boot_serial.empty()) id.boot_serial = scan_boot_serial(buf.data(), buf.size());
        if (id.expected_id_given) id.expected_id_found = id_found(expected_id, buf, id.boot_serial);
    }
    id.region = region_from_serial(!id.boot_serial.empty() ? id.boot_serial : expected_id);

    if (compute_crc) {
        // Reading in 1 MiB pieces keeps memory use constant for any image size. A file of 2.5 MiB
        // takes two full pieces and one of half a MiB. The checksum covers the data file as
        // stored, including any sector headers, but no other track files.
        constexpr size_t k_chunk = 1u << 20;
        std::vector<uint8_t> chunk(k_chunk);
        uint32_t crc = 0xFFFFFFFFu;
        for (uint64_t at = 0; at < size;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(k_chunk, size - at));
            if (!f.read_at(at, chunk.data(), n)) break;
            crc = crc32_update(crc, chunk.data(), n);
            at += n;
        }
        id.image_crc32 = ~crc;
        id.crc_computed = true;
        if (check_crc) id.crc_matches = id.image_crc32 == expected_crc;
    }
    finish_netplay(id, expect);
}

}  // namespace

// Finds a boot path and normalises its file name to the printed serial form. For example,
// "cdrom:\ABCD_123.45;1" gives the token "ABCD_123.45", then "ABCD12345", then "ABCD-12345". The
// tag is matched in any letter case. A name that does not fit, such as "PSX.EXE", does not end the
// search: the loop goes on to the next tag. Returns an empty string when nothing fits.
std::string scan_boot_serial(const uint8_t* data, size_t size) {
    if (!data) return {};
    // The bound leaves at least one byte after the six-byte tag and, being written as an addition,
    // cannot wrap below zero for a tiny buffer.
    for (size_t i = 0; i + 7 <= size; ++i) {
        static const char k_tag[] = "cdrom:";
        bool match = true;
        for (int k = 0; k < 6 && match; ++k) match = std::tolower(data[i + k]) == k_tag[k];
        if (!match) continue;
        size_t p = i + 6;
        while (p < size && (data[p] == '\\' || data[p] == '/')) ++p;
        std::string token;
        // The data may be arbitrary binary, so the token is capped at 33 characters. The semicolon
        // ends it before the ISO version number.
        while (p < size && token.size() <= 32) {
            const uint8_t c = data[p];
            if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';') break;
            token.push_back(static_cast<char>(c));
            ++p;
        }
        // Drops any folders in front of the file name, so a boot file in a subdirectory still
        // yields its serial.
        const size_t sep = token.find_last_of("\\/");
        if (sep != std::string::npos) token = token.substr(sep + 1);
        std::string norm;
        for (char c : token)
            if (std::isalnum(static_cast<unsigned char>(c))) norm.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        // Four letters and five digits are required; anything after the ninth character is
        // ignored.
        if (norm.size() > 8) {
            bool ok = true;
            for (int k = 0; k < 4; ++k) ok = ok && std::isalpha(static_cast<unsigned char>(norm[k]));
            for (int k = 4; k < 9; ++k) ok = ok && std::isdigit(static_cast<unsigned char>(norm[k]));
            if (ok) return norm.substr(0, 4) + "-" + norm.substr(4, 5);
        }
    }
    return {};
}

// Only the four-letter prefix decides, in any letter case. An unknown or too short serial gives an
// empty region, not a default one.
std::string region_from_serial(const std::string& serial) {
    if (serial.size() < 4) return {};
    const std::string p = upper(serial.substr(0, 4));
    if (p == "SCUS" || p == "SLUS" || p == "LSP9") return "NTSC-U";
    if (p == "SCES" || p == "SLES" || p == "SCED" || p == "SLED") return "PAL";
    if (p == "SCPS" || p == "SLPS" || p == "SLPM" || p == "SCPM" || p == "ESPM") return "NTSC-J";
    return {};
}

// Judges the TOC fields already in id, so they must be filled in first. The checks form one chain
// and the first failure supplies the message. A track count of zero or less, a false check_leadout
// or an empty fingerprint switches off its own check, but an unopened TOC always fails. Earlier
// netplay results are overwritten.
void apply_netplay_disc_expect(DiscIdentity& id, const NetplayDiscExpect& expect) {
    id.netplay_ok = true;
    id.netplay_message.clear();
    char buf[160];
    if (!id.toc_opened) {
        id.netplay_message = "Disc TOC could not be opened for netplay.";
    } else if (expect.require_full_cue && !(id.mounts_cue && !id.fell_back_to_payload)) {
        id.netplay_message =
            "Netplay requires the full .cue (with all track files), not a bare .bin / incomplete dump.";
    } else if (expect.track_count > 0 && static_cast<uint32_t>(expect.track_count) != id.track_count) {
        std::snprintf(buf, sizeof buf, "Disc has %d track(s); netplay requires %d (use the supported multi-track .cue dump).",
                      static_cast<int>(id.track_count), expect.track_count);
        id.netplay_message = buf;
    } else if (expect.check_leadout && expect.leadout_lba != id.leadout_lba) {
        std::snprintf(buf, sizeof buf, "Disc lead-out LBA %u != required %u.", id.leadout_lba, expect.leadout_lba);
        id.netplay_message = buf;
    } else if (!expect.toc_fingerprint.empty() && expect.toc_fingerprint != id.toc_fingerprint) {
        id.netplay_message = "Disc TOC fingerprint does not match this build's required dump.";
    } else {
        // The one way out with netplay_ok still true: no check in the chain objected.
        return;
    }
    id.netplay_ok = false;
}

DiscIdentity identify_disc(const std::string& path, const std::string& expected_id, uint32_t expected_crc,
                           bool check_crc, bool compute_crc, const NetplayDiscExpect* expect) {
    const std::shared_ptr<MountedDisc> disc = MountedDisc::open(path);
    return identify_disc(*disc, expected_id, expected_crc, check_crc, compute_crc, expect);
}

// Works in two stages. The mounted reader first supplies the TOC, the fingerprint and, where
// possible, the boot serial. Then chd_scan or file_scan looks at the contents and fills only what
// is still unknown. The order matters, because the scans keep an existing boot_serial and
// file_scan's netplay checks read the TOC fields.
DiscIdentity identify_disc(MountedDisc& disc, const std::string& expected_id, uint32_t expected_crc, bool check_crc,
                           bool compute_crc, const NetplayDiscExpect* expect) {
    DiscIdentity id;
    id.netplay_ok = true;
    id.expected_id_given = !expected_id.empty();
    id.crc_check_requested = check_crc;

    const DiscPathResolution& res = disc.resolution();
    id.mounts_cue = res.mounts_cue;
    id.fell_back_to_payload = res.fell_back_to_payload;
    id.promoted_to_cue = res.promoted_to_cue;
    PS1::ISOReader& reader = disc.reader();

    // Only regular files are read: a FIFO or a device would block the scan.
    // The reader opened what it mounts only as regular files.
    for (const std::filesystem::path* p : {&res.mount_path, &res.data_path}) {
        if (reader.IsOpen()) break;
        const PlatformFileKind kind = platform_regular_file_kind(p->string().c_str());
        // A missing file is not stopped here; it goes on to the mount and open messages further
        // down.
        if (kind == PlatformFileKind::not_regular || kind == PlatformFileKind::unreadable) {
            id.message = "The disc image " + p->string() + " " +
                         (kind == PlatformFileKind::not_regular ? "is not a regular file" : "cannot be read") +
                         "; only a disc image file is opened.";
            id.netplay_ok = false;
            return id;
        }
    }

    if (reader.IsOpen()) {
        id.toc_opened = true;
        uint8_t sec[2048];
        if (reader.ReadSector(16, sec) && is_descriptor(sec)) {
            std::vector<uint8_t> cnf(4096);
            // At most 4096 bytes are read, and only the returned count is searched. A count of 0
            // leaves boot_serial empty, so the later scan of the image looks for it.
            const uint64_t n = reader.ReadFile("SYSTEM.CNF", cnf.data(), cnf.size());
            id.boot_serial = scan_boot_serial(cnf.data(), static_cast<size_t>(n));
        }
        // The count is at least 1, so the TOC text always describes a first track.
        id.track_count = std::max(1, reader.TrackCount());
        id.leadout_lba = reader.GetSectorCount();
        const std::string text = make_toc_text(reader, id.track_count, id.leadout_lba);
        uint8_t digest[32];
        psx_sha256_compute(text.data(), text.size(), digest);
        // The digits are lower case and the later comparison is exact, so an expected fingerprint
        // must be lower case too.
        id.toc_fingerprint = hex_digest(digest);
    } else if (id.message.empty()) {
        // Provisional: the scan below may still open the data file, and it replaces this text if
        // it finds a more specific problem.
        id.message = "Could not mount the disc image for TOC inspection (missing track FILE or unreadable cue).";
    }

    // The choice depends on the path that was resolved for mounting, not on the one the caller
    // gave, and ".CHD" counts as well.
    std::string ext = res.mount_path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".chd") {
        chd_scan(id, reader, expected_id, expected_crc, check_crc, compute_crc);
    } else {
        file_scan(id, reader, res, expected_id, expected_crc, check_crc, compute_crc, expect);
    }
    return id;
}

}  // namespace QuillomarV4
