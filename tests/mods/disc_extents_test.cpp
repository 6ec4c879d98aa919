// Disc extents and CD audio tracks appended by a plug-in while it is
// activated, seen through the disc layer and the CD-ROM controller.
#include <unistd.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "devices/cdrom/cdrom.h"
#include "devices/disc/iso_interface.h"
#include "mods/runtime/disc_extents.h"
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"
#include "tests/devices/cdrom/cdrom_session.h"
#include "tests/mods/mod_test_util.h"
#include "trace/mods_port.h"

using namespace QuillomarV4;
using namespace mod_test;
using Bytes = std::vector<uint8_t>;

namespace {

// This program brings the CD-ROM controller's doubles, not the whole machine:
// the disc layer reaches the mod runtime's disc entries, put in its port here.
[[maybe_unused]] const bool s_port_filled = [] {
    // Runs during static initialisation, before main, so the port is filled by the time a test
    // starts.
    mods_port_fill_disc_entries();
    return true;
}();

// A raw sector is 2352 bytes: 12 of sync and 4 of header come before these 2336, which begin with
// two 4-byte subheader copies.
constexpr uint32_t kBody = 2336;
constexpr uint32_t kAudio = 2352;

// A raw image of `sectors` sectors: a sync pattern in sector 0 marks it raw,
// the rest is sparse zeros.
std::string sparse_image(const fs::path& path, uint64_t sectors) {
    // The explicit length 16 is needed because the text holds zero bytes; as a plain C string it
    // would end at the first one.
    write_text(path, std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\x02\x00\x02", 16));
    EXPECT_EQ(truncate(path.c_str(), (off_t)(sectors * kAudio)), 0);
    return path.string();
}

// Sector bodies with equal subheader copies and user bytes (sector * 7 + i).
Bytes bodies(uint32_t count, uint32_t bad = ~0u) {
    Bytes b(count * kBody);
    for (uint32_t s = 0; s < count; ++s) {
        uint8_t* body = b.data() + s * kBody;
        const uint8_t sub[4] = {1, 0, 0x08, 0};
        std::memcpy(body, sub, 4);
        std::memcpy(body + 4, sub, 4);
        // Changes the third byte of the second copy only, 0x20 against 0x08 in the first. The
        // default ~0u matches no sector index.
        if (s == bad) body[6] = 0x20;
        for (int i = 0; i < 2048; ++i) body[8 + i] = (uint8_t)(s * 7 + i);
    }
    return b;
}

// A committed plan of one plug-in with the given resources, on `disc`; the
// activation window opens in the constructor and closes at the end.
struct Activation {
    // Replaces the whole global state, so extents, tracks and the enabled flag of an earlier
    // activation are gone. Finish one activation before making the next.
    explicit Activation(const std::string& disc, std::vector<std::pair<std::string, Bytes>> resources) {
        RuntimeMods& s = state();
        s = RuntimeMods();
        s.initialized = true;
        s.committed_plan.ok = true;
        s.committed_plan.plugins.push_back({"test.disc", "pk", "f", false, false, false});
        for (auto& [id, bytes] : resources) {
            ModResolution::Resource r;
            r.package = "pk";
            r.feature = "f";
            r.id = id;
            r.data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
            s.committed_plan.resources.push_back(std::move(r));
        }
        s.source_disc_path = disc;
        s.activating = true;
        // The context gets a pointer into the committed plan's plug-in list, so that list must not
        // be changed while the window is open.
        context.emplace(&s.committed_plan.plugins[0], nullptr);
    }
    // Has to be called by hand: destruction drops the context but leaves `activating` set in the
    // global state.
    void finish() {
        context.reset();
        state().activating = false;
    }
    std::optional<PluginContextScope> context;
};

PSXModCddaTrackSpec from_resource(uint64_t offset, uint32_t sectors) { return {"cd", offset, sectors, 0}; }

}  // namespace

TEST(ModDiscExtents, ExtentsBackToBackAndTheirLimits) {
    const fs::path dir = work_folder();
    const std::string small = sparse_image(dir / "small.bin", 200);
    {
        Activation a(small, {{"ext", bodies(6, 5)}});
        uint32_t start = 99;
        ASSERT_EQ(psx_mod_append_disc_extent("ext", 0, 4, &start), 1);
        EXPECT_EQ(start, 200u);
        EXPECT_EQ(psx_mod_append_disc_extent("ext", 4 * kBody, 1, &start), 1);
        EXPECT_EQ(start, 204u) << "the second extent starts where the first ends";
        // Failures give out value 0 and keep the lists.
        struct Case {
            const char* name;
            const char* resource;
            uint64_t offset;
            uint32_t sectors;
            uint32_t* out;
        } cases[] = {{"differing subheader copies", "ext", 5 * kBody, 1, &start},
                     {"past the resource", "ext", 4 * kBody, 3, &start},
                     {"offset beyond the bytes", "ext", ~0ull - 10, 1, &start},
                     {"unknown resource", "other", 0, 1, &start},
                     {"no sectors", "ext", 0, 0, &start},
                     {"no out value", "ext", 0, 1, nullptr}};
        // The third case is about wrapping: its offset is 2^64 - 11, and adding one body of 2336
        // bytes gives 2325 in 64 bits, which a plain comparison with the resource's size would
        // accept.
        for (const Case& c : cases) {
            start = 99;
            EXPECT_EQ(psx_mod_append_disc_extent(c.resource, c.offset, c.sectors, c.out), 0) << c.name;
            if (c.out) {
                EXPECT_EQ(start, 0u) << c.name;
            }
        }
        EXPECT_EQ(state().disc_extents.size(), 2u);
        EXPECT_EQ(state().extent_base_lba, 200u);
        a.finish();
        EXPECT_EQ(psx_mod_append_disc_extent("ext", 0, 1, &start), 0) << "outside activation";
    }
    // Before the enable the queries see the bare image.
    EXPECT_EQ(mod_runtime_disc_extent_start(), 0u);
    EXPECT_EQ(mod_runtime_disc_sector_count(200), 200u);
    Bytes sector(2352);
    EXPECT_EQ(mod_runtime_read_disc_extent(201, 0, sector.data(), 2048), 0);
    state().disc_patches_enabled = true;  // what the start-up's enable does
    EXPECT_EQ(mod_runtime_disc_extent_start(), 200u);
    EXPECT_EQ(mod_runtime_disc_sector_count(200), 205u);
    EXPECT_EQ(mod_runtime_disc_sector_count(300), 300u) << "a larger count passes unchanged";
    EXPECT_EQ(mod_runtime_read_disc_extent(201, 0, sector.data(), 2047), 0) << "short buffer";
    ASSERT_EQ(mod_runtime_read_disc_extent(201, 0, sector.data(), 2048), 1);
    EXPECT_EQ(sector[0], 7u);
    ASSERT_EQ(mod_runtime_read_disc_extent(204, 1, sector.data(), 2352), 1);
    const Bytes head = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x04, 0x54, 2};
    EXPECT_EQ(Bytes(sector.begin(), sector.begin() + 16), head) << "LBA 204 + 150 = 00:04:54";
    // User data follows 16 bytes of sync and header and 8 of subheaders, hence index 24. LBA 204
    // is resource sector 4.
    EXPECT_EQ(sector[24], (uint8_t)(4 * 7));
    EXPECT_EQ(mod_runtime_read_disc_extent(205, 0, sector.data(), 2048), 0);

    // An image of 449846 sectors: four more end at 449850, five do not.
    const std::string big = sparse_image(dir / "big.bin", 449846);
    Activation b(big, {{"ext", bodies(5)}});
    uint32_t start = 0;
    // The last sector allowed is LBA 449849, which with 150 added reads 99:59:74 in minutes,
    // seconds and frames. The refused call adds nothing, so four sectors still fit after it.
    EXPECT_EQ(psx_mod_append_disc_extent("ext", 0, 5, &start), 0);
    EXPECT_TRUE(state().disc_extents.empty());
    EXPECT_EQ(psx_mod_append_disc_extent("ext", 0, 4, &start), 1);
    EXPECT_EQ(start, 449846u);
    EXPECT_EQ(psx_mod_append_disc_extent("ext", 0, 1, &start), 0);
    b.finish();
}

TEST(ModDiscExtents, AudioTracksLimitsAndRollback) {
    const fs::path dir = work_folder();
    // A CUE sheet: ten data sectors, then an audio track of 449699 sectors,
    // which as an added track would end exactly at 449849.
    sparse_image(dir / "data.bin", 10);
    sparse_image(dir / "audio.bin", 449699);
    write_text(dir / "disc.cue",
               "FILE \"data.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
               "FILE \"audio.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    const std::string cue = (dir / "disc.cue").string();
    Bytes samples(99 * kAudio);
    // Each sector is filled with its index plus one, so a byte read back names the resource sector
    // it came from: 3 means sector 2.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (uint8_t)(i / kAudio + 1);

    Activation a(cue, {{"cd", samples}});
    std::vector<uint32_t> starts(99, 7), lengths(99, 7);
    const PSXModCddaTrackSpec disc_track = {nullptr, 0, 0, 2};
    ASSERT_EQ(psx_mod_append_cdda_tracks(&disc_track, 1, starts.data(), lengths.data()), 1);
    EXPECT_EQ(starts[0], 150u);
    EXPECT_EQ(lengths[0], 449699u) << "ends at 449849";
    // Cleared by hand so the next call starts from LBA 150 again: its one-sector track takes 150,
    // and the disc track after it would run from 151 to an end of 449850, one more than audio may
    // reach.
    state().audio_tracks.clear();
    const PSXModCddaTrackSpec one_more[] = {from_resource(0, 1), disc_track};
    EXPECT_EQ(psx_mod_append_cdda_tracks(one_more, 2, starts.data(), lengths.data()), 0) << "would end at 449850";
    EXPECT_TRUE(state().audio_tracks.empty()) << "a failing call keeps none";
    EXPECT_EQ(starts[0], 0u);

    // Malformed specifications.
    const PSXModCddaTrackSpec bad[] = {{"cd", 0, 1, 2}, {nullptr, 0, 0, 0}, {nullptr, 0, 1, 2}, {"cd", 0, 0, 0},
                                       {nullptr, 0, 0, 1} /* the data track */, {nullptr, 0, 0, 3},
                                       {"cd", kAudio * 98, 2, 0}, {"zz", 0, 1, 0}};
    for (const PSXModCddaTrackSpec& t : bad) {
        EXPECT_EQ(psx_mod_append_cdda_tracks(&t, 1, starts.data(), lengths.data()), 0) << t.disc_track << t.sectors;
        EXPECT_TRUE(state().audio_tracks.empty());
    }
    EXPECT_EQ(psx_mod_append_cdda_tracks(nullptr, 1, starts.data(), lengths.data()), 0);
    EXPECT_EQ(psx_mod_append_cdda_tracks(one_more, 0, starts.data(), lengths.data()), 0);
    EXPECT_EQ(psx_mod_append_cdda_tracks(one_more, 1, nullptr, lengths.data()), 0);

    // 98 one-sector tracks pass, a 99th fails in the same call or a later one.
    std::vector<PSXModCddaTrackSpec> many;
    for (uint32_t i = 0; i < 99; ++i) many.push_back(from_resource(i * kAudio, 1));
    // 98 added tracks and the data track make 99, the highest track number two decimal digits can
    // hold.
    EXPECT_EQ(psx_mod_append_cdda_tracks(many.data(), 99, starts.data(), lengths.data()), 0);
    EXPECT_TRUE(state().audio_tracks.empty());
    ASSERT_EQ(psx_mod_append_cdda_tracks(many.data(), 98, starts.data(), lengths.data()), 1);
    EXPECT_EQ(starts[97], 150u + 97);
    EXPECT_EQ(psx_mod_append_cdda_tracks(many.data(), 1, starts.data(), lengths.data()), 0);
    EXPECT_EQ(state().audio_tracks.size(), 98u);

    // One track in the audio view.
    state().audio_tracks.clear();
    ASSERT_EQ(psx_mod_append_cdda_tracks(many.data() + 2, 1, starts.data(), lengths.data()), 1);
    a.finish();
    EXPECT_EQ(mod_runtime_cdda_track_count(), 0) << "before the enable";
    EXPECT_EQ(mod_runtime_cdda_track_start(2), 0u);
    state().disc_patches_enabled = true;  // what the start-up's enable does
    // Track 1 is the data track and the added one is track 2; the audio track of the CUE sheet
    // itself is not counted.
    EXPECT_EQ(mod_runtime_cdda_track_count(), 2);
    EXPECT_EQ(mod_runtime_cdda_track_start(1), 0u);
    EXPECT_EQ(mod_runtime_cdda_track_start(2), 150u);
    // Number 0 asks for the end of the last track, 150 + 1 = 151; track 1 and a number past the
    // count give 0.
    EXPECT_EQ(mod_runtime_cdda_track_start(0), 151u);
    EXPECT_EQ(mod_runtime_cdda_track_start(3), 0u);
    IsoHandle* h = iso_open(cue.c_str());
    ASSERT_NE(h, nullptr);
    Bytes sector(2352);
    EXPECT_EQ(iso_read_cdda_sector(h, 100, sector.data(), 2352), 0) << "LBA 100 lies in no added track";
    ASSERT_EQ(iso_read_cdda_sector(h, 150, sector.data(), 2352), 1);
    EXPECT_EQ(sector[0], 3u) << "resource sector 2";
    iso_close(h);
}

namespace {

void setloc(uint32_t lba) {
    const uint32_t a = lba + 150;
    auto bcd = [](uint32_t v) { return (uint8_t)(((v / 10) << 4) | (v % 10)); };
    // A minute is 60 * 75 = 4500 frames. LBA 102 becomes 252, which is 0 minutes, 3 seconds and 27
    // frames, sent as the BCD bytes 00 03 27.
    cdrom_test::command(0x02, {bcd(a / 4500), bcd((a / 75) % 60), bcd(a % 75)});
    cdrom_test::ack();
}

}  // namespace

TEST(ModDiscExtents, ControllerReadsAnExtentAndCountsTheAddedTrack) {
    using namespace cdrom_test;
    const fs::path dir = work_folder();
    const std::string image = sparse_image(dir / "disc.bin", 100);
    Bytes cd(kAudio, 0x11);
    Activation a(image, {{"ext", bodies(3)}, {"cd", cd}});
    uint32_t start = 0, track_start = 0, track_length = 0;
    // The image has 100 sectors, so the extent covers LBA 100 to 102, and `start + 2` below is its
    // last sector, past the end of the image file.
    ASSERT_EQ(psx_mod_append_disc_extent("ext", 0, 3, &start), 1);
    const PSXModCddaTrackSpec t = from_resource(0, 1);
    ASSERT_EQ(psx_mod_append_cdda_tracks(&t, 1, &track_start, &track_length), 1);
    a.finish();
    state().disc_patches_enabled = true;  // what the start-up's enable does

    fresh(image.c_str());
    command(0x13);
    EXPECT_EQ(take_response(), (Bytes{0x02, 0x01, 0x02})) << "GetTN: the added track is track 2";
    ack();
    setloc(start + 2);
    command(0x06);
    // 0x22 is motor on (0x02) plus reading (0x20); GetTN above answered with 0x02 alone, before
    // reading began.
    EXPECT_EQ(take_response(), Bytes{0x22});
    // This acknowledges the first response to ReadN; the sector arrives later with an interrupt of
    // its own, which the next line waits for.
    ack();
    run_until_flag(5000000);
    EXPECT_EQ(cdrom_get_delivered_lba(), (int)start + 2);
    // Bit 7 of the request register asks for the sector's bytes to be put in the data FIFO, so it
    // has to come before read_data.
    set_request(0x80);
    Bytes expected(2048);
    for (int i = 0; i < 2048; ++i) expected[i] = (uint8_t)(2 * 7 + i);
    EXPECT_EQ(read_data(2048), expected) << "ReadN delivers the plug-in's bytes";
}
