// The C interface's data and CD-audio views with a mod plan in place. The mod runtime
// is replaced by the double below (this executable's own definitions of its calls,
// put in the mods port the disc layer calls through).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "devices/disc/disc_fixtures.h"
#include "devices/disc/iso_interface.h"
#include "devices/disc/iso_reader.h"
#include "mods/runtime/disc_extents.h"
#include "trace/mods_port.h"

namespace {

// Checks how the data view and the CD-audio view of an open disc change when a plan adds sectors
// past the image, patches one or adds audio tracks. The mod_runtime_ functions answer from the
// shared s_plan at call time, so a field set by a test takes effect on the next iso_ call without
// reopening the disc. They are reached through g_mods_port. As s_plan outlives a test, each test
// resets it whole before setting its own fields.
struct ModPlan {
    uint32_t extent_start = 0, extent_end = 0;  // appended data extents
    int cdda_tracks = 0;                        // 0: no appended audio
    uint32_t cdda_starts[4] = {};               // [0] lead-out, [n] start of track n
    uint32_t redirect_lba = 0;                  // audio of track 3 lives on the image
    uint32_t patch_lba = 0xFFFFFFFF;
    int patch_calls = 0;
} s_plan;

}  // namespace

extern "C" {
// Returns 1 only when the buffer was filled. The fill byte tells the two forms apart: 0xE0 for a
// 2048-byte read, 0xE1 for a raw 2352-byte one.
int mod_runtime_read_disc_extent(uint32_t lba, int raw, uint8_t* buffer, uint32_t length) {
    if (!s_plan.extent_start || lba < s_plan.extent_start || lba >= s_plan.extent_end || !buffer) return 0;
    if (length < (raw ? 2352u : 2048u)) return 0;
    std::memset(buffer, 0xE0 + (raw ? 1 : 0), raw ? 2352 : 2048);
    return 1;
}
int mod_runtime_patch_disc_sector(uint32_t lba, int, uint8_t* buffer, uint32_t) {
    ++s_plan.patch_calls;
    if (lba == s_plan.patch_lba) buffer[0] = 0x99;
    return 1;
}
// Raises the count to extent_end but never lowers it.
uint32_t mod_runtime_disc_sector_count(uint32_t count) {
    return s_plan.extent_start && s_plan.extent_end > count ? s_plan.extent_end : count;
}
uint32_t mod_runtime_disc_extent_start(void) { return s_plan.extent_start; }
int mod_runtime_cdda_track_count(void) { return s_plan.cdda_tracks; }
// Index 0 gives the lead-out; track 1 gives 0 because it is not an appended track. The range check
// keeps the index inside the four entries as long as cdda_tracks is at most 3.
uint32_t mod_runtime_cdda_track_start(int track) {
    if (!s_plan.cdda_tracks || track < 0 || track > s_plan.cdda_tracks || track == 1) return 0;
    return s_plan.cdda_starts[track];
}
// Result 1 means the buffer was filled, 2 means only redirect was set and the audio has to come
// from that image sector, 0 means no appended audio here.
int mod_runtime_read_cdda_sector(uint32_t lba, uint8_t* buffer, uint32_t length, uint32_t* redirect) {
    if (!buffer || length < 2352) return 0;
    if (lba >= s_plan.cdda_starts[2] && lba < s_plan.cdda_starts[3]) {
        std::memset(buffer, 0xAA, 2352);
        return 1;
    }
    if (lba >= s_plan.cdda_starts[3] && lba < s_plan.cdda_starts[0]) {
        *redirect = s_plan.redirect_lba;
        return 2;
    }
    return 0;
}
}

namespace {
// The initialiser runs during program start-up, so the port is filled before a test body calls
// through it.
[[maybe_unused]] const bool s_port_filled = [] {
    ModsPort& p = g_mods_port;
    p.read_disc_extent = mod_runtime_read_disc_extent;
    p.patch_disc_sector = mod_runtime_patch_disc_sector;
    p.disc_sector_count = mod_runtime_disc_sector_count;
    p.disc_extent_start = mod_runtime_disc_extent_start;
    p.cdda_track_count = mod_runtime_cdda_track_count;
    p.cdda_track_start = mod_runtime_cdda_track_start;
    p.read_cdda_sector = mod_runtime_read_cdda_sector;
    return true;
}();
}  // namespace

namespace {

TEST(IsoInterfaceMods, AppendedExtentsAndPatches) {
    IsoHandle* h = iso_open(disc_test::iso_path().c_str());
    ASSERT_NE(h, nullptr);
    const uint32_t n = iso_sector_count(h);
    s_plan = {};
    // Leaves sectors n to n+99 in neither the image nor an extent; the failing read at n+10 relies
    // on this gap.
    s_plan.extent_start = n + 100;
    s_plan.extent_end = n + 150;
    s_plan.patch_lba = 16;
    EXPECT_EQ(iso_track_count(h), 2);
    EXPECT_EQ(iso_track_start_lba(h, 2), n + 100);
    EXPECT_EQ(iso_track_pregap_lba(h, 2), n + 100);
    EXPECT_EQ(iso_track_is_audio(h, 2), 0);
    EXPECT_EQ(iso_sector_count(h), n + 150);

    std::vector<uint8_t> buf(2352);
    ASSERT_EQ(iso_read_sector(h, n + 120, buf.data(), 2048), 1);
    EXPECT_EQ(buf[100], 0xE0);
    ASSERT_EQ(iso_read_sector(h, 16, buf.data(), 2048), 1);
    EXPECT_EQ(buf[0], 0x99);  // patched after the image read
    // Sector 16 is the volume descriptor. The patch changes only byte 0, so the identifier after
    // it shows that the image's data was read first.
    EXPECT_EQ(0, std::memcmp(buf.data() + 1, "CD001", 5));
    EXPECT_EQ(iso_read_sector(h, n + 10, buf.data(), 2048), 0);  // neither extent nor image
    // The CD-audio view follows the data view while no audio is appended.
    EXPECT_EQ(iso_cdda_track_count(h), 2);
    EXPECT_EQ(iso_cdda_sector_count(h), n + 150);
    iso_close(h);
}

TEST(IsoInterfaceMods, AppendedAudioTracks) {
    IsoHandle* h = iso_open(disc_test::mode2_cue().c_str());
    ASSERT_NE(h, nullptr);
    const uint32_t n = iso_sector_count(h);
    s_plan = {};
    s_plan.cdda_tracks = 3;
    s_plan.cdda_starts[2] = n;
    s_plan.cdda_starts[3] = n + 1000;
    s_plan.cdda_starts[0] = n + 2000;
    s_plan.redirect_lba = 20;
    EXPECT_EQ(iso_cdda_track_count(h), 3);
    EXPECT_EQ(iso_cdda_track_is_audio(h, 1), 0);
    EXPECT_EQ(iso_cdda_track_is_audio(h, 2), 1);
    EXPECT_EQ(iso_cdda_track_is_audio(h, 3), 1);
    EXPECT_EQ(iso_cdda_track_start_lba(h, 3), n + 1000);
    EXPECT_EQ(iso_cdda_track_pregap_lba(h, 3), n + 1000);
    EXPECT_EQ(iso_cdda_sector_count(h), n + 2000);
    // The data view is unchanged.
    EXPECT_EQ(iso_track_count(h), 1);

    std::vector<uint8_t> buf(2352), want(2352);
    s_plan.patch_calls = 0;
    ASSERT_EQ(iso_read_cdda_sector(h, n + 5, buf.data(), 2352), 1);
    EXPECT_EQ(buf[0], 0xAA);
    // n+1500 falls in track 3 (n+1000 to n+1999), so the double answers 2 with sector 20, and the
    // result must equal raw sector 20 of the image.
    ASSERT_EQ(iso_read_cdda_sector(h, n + 1500, buf.data(), 2352), 1);
    PS1::ISOReader r;
    ASSERT_TRUE(r.Open(disc_test::mode2_cue()));
    ASSERT_TRUE(r.ReadRawSector(20, want.data()));
    EXPECT_EQ(buf, want);
    EXPECT_EQ(s_plan.patch_calls, 0);  // no patches in this view
    // Sector 3 lies below the start of track 2, so the double has no audio for it.
    EXPECT_EQ(iso_read_cdda_sector(h, 3, buf.data(), 2352), 0);
    EXPECT_EQ(iso_read_cdda_sector(h, n + 5, buf.data(), 2351), 0);
    iso_close(h);
}

}  // namespace
