/*
 * Runs identify_disc on generated images and compares the fields it fills with values known from
 * the fixtures or worked out again here. The netplay test then feeds one result to
 * apply_netplay_disc_expect several times with changed demands, and the last test calls the serial
 * and region helpers directly on short strings. Images are made on first use, so the tests can run
 * in any order.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "devices/disc/disc_fixtures.h"
#include "devices/disc/disc_identity.h"
#include "platform/checksum.h"

using namespace QuillomarV4;
using namespace disc_test;
namespace fs = std::filesystem;

namespace {

// Reference value for image_crc32, taken with zlib over the whole file as stored.
uint32_t file_crc(const std::string& path) {
    const auto v = read_all(path);
    return static_cast<uint32_t>(::crc32(0L, v.data(), static_cast<uInt>(v.size())));
}

TEST(DiscIdentity, SerialRegionAndIdAcrossImageKinds) {
    for (const std::string& path : {iso_path(), mode1_cue(), mode2_cue(), multi_cue()}) {
        SCOPED_TRACE(path);
        // The expected id is in lower case while the disc yields SLUS-12345, so the match must
        // ignore case. The serial itself comes from the boot path: in SLUS_123.45 the underscore
        // turns into a hyphen and the dot is dropped.
        DiscIdentity id = identify_disc(path, "slus-12345", 0, false, false, nullptr);
        EXPECT_TRUE(id.opened);
        EXPECT_TRUE(id.has_iso9660);
        EXPECT_TRUE(id.toc_opened);
        EXPECT_EQ(id.volume_id, "ZENDREL_TEST");
        EXPECT_EQ(id.boot_serial, "SLUS-12345");
        EXPECT_EQ(id.region, "NTSC-U");
        EXPECT_TRUE(id.expected_id_given);
        EXPECT_TRUE(id.expected_id_found);
        // A SHA-256 digest has 32 bytes, hence 64 hex digits.
        EXPECT_EQ(id.toc_fingerprint.size(), 64u);
        EXPECT_TRUE(id.message.empty()) << id.message;
        EXPECT_TRUE(id.netplay_ok);
    }
    DiscIdentity other = identify_disc(iso_path(), "SCES-99999", 0, false, false, nullptr);
    EXPECT_FALSE(other.expected_id_found);
}

TEST(DiscIdentity, TocFingerprintAndCrc) {
    // A one-track cooked image: the fingerprint of the documented TOC text.
    DiscIdentity id = identify_disc(iso_path(), "", 0, true, true, nullptr);
    // The lead-out is taken from the result under test, so this pins the layout of the hashed
    // text, not the lead-out value.
    const std::string text = "quillomar-toc-v1\ntracks=1\nleadout=" + std::to_string(id.leadout_lba) +
                             "\nt=1,a=0,start=0,pregap=0\n";
    uint8_t d[32];
    psx_sha256_compute(text.data(), text.size(), d);
    char hex[65];
    // Each call writes two digits and a null byte that the next call overwrites; the last null
    // lands in hex[64], which is why the buffer has 65 bytes.
    for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    EXPECT_EQ(id.toc_fingerprint, std::string(hex, 64));
    ASSERT_TRUE(id.crc_computed);
    EXPECT_EQ(id.image_crc32, file_crc(iso_path()));
    // An expected CRC of 0 still counts as a request here and is compared like another value, so
    // it fails to match.
    EXPECT_TRUE(id.crc_check_requested);
    EXPECT_FALSE(id.crc_matches);
    id = identify_disc(iso_path(), "", file_crc(iso_path()), true, true, nullptr);
    EXPECT_TRUE(id.crc_matches);

    // Same tracks and length: same fingerprint whatever the storage.
    EXPECT_EQ(identify_disc(mode1_cue(), "", 0, false, false, nullptr).toc_fingerprint,
              identify_disc(mode2_cue(), "", 0, false, false, nullptr).toc_fingerprint);
    DiscIdentity multi = identify_disc(multi_cue(), "", 0, false, false, nullptr);
    EXPECT_EQ(multi.track_count, 3u);
    EXPECT_EQ(multi.toc_fingerprint, identify_disc(multi_single_cue(), "", 0, false, false, nullptr).toc_fingerprint);
    // id still describes the one-track ISO, so the added audio tracks must change the fingerprint.
    EXPECT_NE(multi.toc_fingerprint, id.toc_fingerprint);
}

TEST(DiscIdentity, NetplayExpectations) {
    DiscIdentity id = identify_disc(multi_cue(), "", 0, false, false, nullptr);
    NetplayDiscExpect e;
    e.require_full_cue = true;
    e.track_count = 3;
    e.check_leadout = true;
    e.leadout_lba = id.leadout_lba;
    e.toc_fingerprint = id.toc_fingerprint;
    // The call writes its verdict into id, so the same result can be judged again after each
    // change to e.
    apply_netplay_disc_expect(id, e);
    EXPECT_TRUE(id.netplay_ok) << id.netplay_message;
    e.track_count = 2;
    apply_netplay_disc_expect(id, e);
    EXPECT_EQ(id.netplay_message, "Disc has 3 track(s); netplay requires 2 (use the supported multi-track .cue dump).");
    // The track count is put right again so that the lead-out, now one too high, is what gets
    // reported.
    e.track_count = 3;
    e.leadout_lba += 1;
    apply_netplay_disc_expect(id, e);
    EXPECT_FALSE(id.netplay_ok);
    EXPECT_EQ(id.netplay_message, "Disc lead-out LBA " + std::to_string(id.leadout_lba) + " != required " +
                                      std::to_string(id.leadout_lba + 1) + ".");
    // A bare image alone in its folder: beside the shared fixtures a cue sheet
    // that names test.iso would own it.
    const fs::path alone = fs::path(work_dir()) / "bare_alone";
    fs::create_directories(alone);
    fs::copy_file(iso_path(), alone / "test.iso", fs::copy_options::overwrite_existing);
    // e still asks for three tracks and the wrong lead-out, so the message also shows that the
    // missing full cue is reported ahead of both.
    DiscIdentity bare = identify_disc((alone / "test.iso").string(), "", 0, false, false, &e);
    EXPECT_FALSE(bare.netplay_ok);
    EXPECT_EQ(bare.netplay_message,
              "Netplay requires the full .cue (with all track files), not a bare .bin / incomplete dump.");
}

TEST(DiscIdentity, ImagesWithoutFileSystem) {
    // The length is a whole number of neither 2048-byte nor 2352-byte sectors: 39703 = 19 * 2048 +
    // 791 = 16 * 2352 + 2071. The image must still open, just without a file system.
    write_all(work_dir() + "/noise.iso", std::vector<uint8_t>(39703, 0x5A));
    DiscIdentity id = identify_disc(work_dir() + "/noise.iso", "SLPM-12345", 0, false, true, nullptr);
    EXPECT_TRUE(id.opened);
    EXPECT_FALSE(id.has_iso9660);
    EXPECT_FALSE(id.crc_computed);
    // With no boot serial on the disc, the region follows from the expected id.
    EXPECT_EQ(id.region, "NTSC-J");
    EXPECT_EQ(id.message, "No ISO9660 CD001 header was found at the standard PS1 disc locations.");

    id = identify_disc(work_dir() + "/absent.bin", "", 0, false, false, nullptr);
    EXPECT_FALSE(id.opened);
    EXPECT_FALSE(id.toc_opened);
    EXPECT_FALSE(id.netplay_ok);
    EXPECT_EQ(id.message, "Could not open the disc image or its CUE-referenced BIN file.");
}

TEST(DiscIdentity, BootSerialAndRegionRules) {
    // The cases cover a prefix that belongs to no region, lower case with a forward slash and no
    // version, a first path without a serial that must not stop the scan, no serial at all, and
    // text that ends too early.
    const struct {
        const char* text;
        const char* serial;
    } cases[] = {
        {"BOOT = cdrom:\\ABCD_123.45;1", "ABCD-12345"},
        {"BOOT=CDROM:/slps_987.65", "SLPS-98765"},
        {"BOOT = cdrom:\\EXE\\MAIN.EXE;1\nX cdrom:SCES_111.22;1", "SCES-11122"},
        {"BOOT = cdrom:\\EXE\\MAIN.EXE;1", ""},
        {"cdrom:AB", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan_boot_serial(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), c.serial) << c.text;
    EXPECT_EQ(region_from_serial("slpm-00001"), "NTSC-J");
    EXPECT_EQ(region_from_serial("SLES-00001"), "PAL");
    EXPECT_EQ(region_from_serial("SCUS-00001"), "NTSC-U");
    // scan_boot_serial accepts this prefix, but it maps to no region. The next string is too short
    // to hold a four-letter prefix.
    EXPECT_EQ(region_from_serial("ABCD-12345"), "");
    EXPECT_EQ(region_from_serial("SLU"), "");
}

}  // namespace
