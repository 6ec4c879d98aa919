// The lid sequence, disc switching through the roster, and CD-DA play from a CUE
// image with audio tracks.
#include <gtest/gtest.h>

#include <string>

#include "devices/cdrom/cdrom.h"
#include "tests/devices/cdrom/cdrom_session.h"
#include "tests/devices/cdrom/cdrom_test_services.h"

using namespace cdrom_test;
using Bytes = std::vector<uint8_t>;

namespace {

// Equals 150 sector times of 451,584 cycles, two seconds at 33.8688 MHz: how long the lid stays
// open after a reinsert or a disc switch.
constexpr uint64_t kLidCycles = 67737600;

// The image is written on the first call and its path kept in a static, so the c_str() pointers
// handed to the drive and the roster stay valid.
const std::string& disc_a() {
    static const std::string path = write_raw_image("lid_a", 300);
    return path;
}
// Shorter than disc_a so that GetTD 0 tells the two apart: 120 + 150 = 270 frames is 00:03, 300 +
// 150 = 450 frames is 00:06.
const std::string& disc_b() {
    static const std::string path = write_raw_image("lid_b", 120);
    return path;
}
// Track 1: 20 data sectors; tracks 2 and 3: 150 audio sectors each (LBAs 20 and 170).
const std::string& audio_disc() {
    static const std::string path = write_cue_image("cdda", 20, 2, 150);
    return path;
}

// Returns the interrupt number followed by the response bytes, so ask(...)[1] is the first
// response byte. The flag has to be read before the acknowledge, which clears it. A later second
// response of the same command is not collected.
Bytes ask(uint8_t cmd, std::initializer_list<uint8_t> params = {}) {
    command(cmd, params);
    Bytes r = take_response();
    r.insert(r.begin(), flag());
    ack();
    return r;
}

}  // namespace

// During the open phase stat has the shell-open bit 0x10; after the close the first Getstat still
// shows it (0x12) and clears it for the second (0x02).
TEST(CdromLid, ReinsertOpensAndClosesTheLid) {
    fresh(disc_a().c_str());
    debug_force_cd_reinsert();
    const uint64_t t0 = now();
    EXPECT_EQ(flag(), 5);
    EXPECT_EQ(take_response(), (Bytes{0x11, 0x08}));
    ack();
    EXPECT_EQ(cdrom_has_disc(), 0);
    EXPECT_EQ(ask(0x01), (Bytes{3, 0x11}));
    EXPECT_EQ(ask(0x06), (Bytes{5, 0x11})) << "disc commands answer as without a disc";
    EXPECT_EQ(ask(0x14, {0x01}), (Bytes{5, 0x11, 0x80}));
    // Subtracting now() takes off whatever the commands above consumed, which puts the drive
    // exactly one cycle before the lid closes.
    run_for(t0 + kLidCycles - 1 - now());
    EXPECT_EQ(cdrom_has_disc(), 0);
    run_for(1);
    EXPECT_EQ(cdrom_has_disc(), 1);
    EXPECT_EQ(ask(0x01), (Bytes{3, 0x12})) << "shell open reported once";
    EXPECT_EQ(ask(0x01), (Bytes{3, 0x02}));
    EXPECT_EQ(disc_scope, -99) << "the savestate scope is untouched";
}

// The select succeeds at once, but the Getstat's INT3 and its response stay readable; the lid's
// INT5 takes their place when the guest acknowledges.
TEST(CdromLid, SwitchWaitsForTheAcknowledgeOfInt3) {
    fresh(disc_a().c_str());
    const char* roster[] = {disc_a().c_str(), disc_b().c_str()};
    cdrom_disc_roster_set(roster, 2, 1);
    command(0x01);
    EXPECT_EQ(cdrom_disc_select(2), 1);
    EXPECT_EQ(flag(), 3);
    EXPECT_EQ(take_response(), Bytes{0x02});
    ack();
    EXPECT_EQ(flag(), 5) << "lid INT5 raised by the acknowledge";
    EXPECT_EQ(take_response(), (Bytes{0x11, 0x08}));
}

TEST(CdromLid, RosterSwitchMountsTheOtherDisc) {
    // The number fields are the return value of the select, the 1-based roster entry selected
    // afterwards (0 when the mount failed) and the savestate scope, where -99 means it was not
    // set.
    struct Case {
        const char* name;
        std::vector<std::string> roster;
        int select;
        int result;
        int selected;
        int scope;
        Bytes getstat_after_close;
        Bytes td_end;  // GetTD 0 after the close
    };
    // A missing image still opens the lid but leaves the drive empty, so stat keeps 0x10 and GetTD
    // fails. An out-of-range number is refused before anything changes: entry 1 stays selected and
    // disc_a still answers 00:06. Reselecting the sole entry runs the full lid sequence too, with
    // scope 0 instead of the entry number.
    const Case cases[] = {
        {"two discs", {disc_a(), disc_b()}, 2, 1, 2, 2, {3, 0x12}, {3, 0x02, 0x00, 0x03}},
        {"one disc", {disc_b()}, 1, 1, 1, 0, {3, 0x12}, {3, 0x02, 0x00, 0x03}},
        {"missing image", {disc_a(), "/nonexistent/disc2.bin"}, 2, 0, 0, -99, {3, 0x10}, {5, 0x01, 0x80}},
        {"out of range", {disc_a(), disc_b()}, 3, 0, 1, -99, {3, 0x02}, {3, 0x02, 0x00, 0x06}},
    };
    for (const Case& c : cases) {
        fresh(disc_a().c_str());
        // These pointers borrow from the strings in cases, which outlive the loop body.
        std::vector<const char*> paths;
        for (const std::string& p : c.roster) paths.push_back(p.c_str());
        cdrom_disc_roster_set(paths.data(), (int)paths.size(), 1);
        EXPECT_EQ(cdrom_disc_select(c.select), c.result) << c.name;
        EXPECT_EQ(cdrom_disc_selected(), c.selected) << c.name;
        EXPECT_EQ(disc_scope, c.scope) << c.name;
        ack();
        run_for(kLidCycles + 10);
        EXPECT_EQ(ask(0x01), c.getstat_after_close) << c.name;
        EXPECT_EQ(ask(0x14, {0x00}), c.td_end) << c.name;
    }
}

// Of a, null, the 1,024-character path, b, c, d, e and f, six remain; g and h lie past the eighth
// entry. Numbers are 1-based and count the kept paths, so entry 2 is "b" and entry 7 does not
// exist. A null array empties the roster whatever count comes with it.
TEST(CdromLid, RosterKeepsEightUsablePaths) {
    const std::string long_path(1024, 'x');
    std::vector<const char*> paths = {"a", nullptr, long_path.c_str(), "b", "c", "d", "e", "f", "g", "h"};
    cdrom_disc_roster_set(paths.data(), (int)paths.size(), 3);
    EXPECT_EQ(cdrom_disc_roster_count(), 6) << "first eight entries, null and too-long ones skipped";
    EXPECT_STREQ(cdrom_disc_roster_path(2), "b");
    EXPECT_EQ(cdrom_disc_roster_path(7), nullptr);
    EXPECT_EQ(cdrom_disc_selected(), 3);
    cdrom_disc_roster_set(nullptr, 2, 1);
    EXPECT_EQ(cdrom_disc_roster_count(), 0);
}

// GetTD gives minute and second of the track start plus 150 frames, without the frame part: LBA 20
// is frame 170 (00:02), LBA 170 is frame 320 (00:04), and the disc end at LBA 320 is frame 470
// (00:06).
TEST(CdromCdda, TocAnswersFromTheTrackTable) {
    fresh(audio_disc().c_str());
    EXPECT_EQ(ask(0x13), (Bytes{3, 0x02, 0x01, 0x03}));
    EXPECT_EQ(ask(0x14, {0x02}), (Bytes{3, 0x02, 0x00, 0x02}));
    EXPECT_EQ(ask(0x14, {0x03}), (Bytes{3, 0x02, 0x00, 0x04}));
    EXPECT_EQ(ask(0x14, {0x00}), (Bytes{3, 0x02, 0x00, 0x06}));
}

TEST(CdromCdda, PlayReportsPositionsEveryTenSectors) {
    fresh(audio_disc().c_str());
    EXPECT_EQ(ask(0x0E, {0x04}), (Bytes{3, 0x02}));
    EXPECT_EQ(ask(0x03, {0x02}), (Bytes{3, 0x82}));
    // LBA 20 is absolute frame 20: an absolute report.
    run_until_flag(1000000);
    // Stat with the play bit, track 2, index 1, then 20 + 150 = 170 frames as 00:02:20 in BCD.
    EXPECT_EQ(take_response(), (Bytes{0x82, 0x02, 0x01, 0x00, 0x02, 0x20, 120, 0}));
    EXPECT_EQ(spu_frames, 588u);
    ack();
    // LBA 30: relative report, 10 sectors into the track, bit 7 in the second byte.
    run_until_flag(10 * 451584 + 1000);
    EXPECT_EQ(take_response(), (Bytes{0x82, 0x02, 0x01, 0x00, 0x80, 0x10, 130, 0}));
    // LBAs 20 to 30 are 11 sectors, each giving 588 frames (44,100 / 75).
    EXPECT_EQ(spu_frames, 11u * 588);
    ack();
    EXPECT_EQ(ask(0x11)[1], 0x02) << "GetlocP reports the playing track";
    EXPECT_EQ(ask(0x09), (Bytes{3, 0x02})) << "Pause stops play";
    const uint64_t pushed = spu_frames;
    // More than four sector times, so a play still running would have pushed frames.
    run_for(2000000);
    EXPECT_EQ(spu_frames, pushed);
}

TEST(CdromCdda, PlayRunsIntoTheNextTrackAndEndsWithInt4) {
    fresh(audio_disc().c_str());
    command(0x02, {0x00, 0x04, 0x15});  // LBA 165, five sectors before track 3
    ack();
    EXPECT_EQ(ask(0x03), (Bytes{3, 0x82}));
    // Six sectors from LBA 165 reach LBA 170, the first of track 3.
    run_for(6 * 451584 + 10);
    const Bytes p = ask(0x11);
    EXPECT_EQ(p[1], 0x03) << "play went on into track 3";
    EXPECT_EQ(p[7], 0x04) << "absolute second";
    const uint64_t t = run_until_flag(200ull * 451584);
    EXPECT_EQ(flag(), 4);
    EXPECT_EQ(take_response(), Bytes{0x02}) << "play bit cleared";
    EXPECT_GT(t, 150ull * 451584);
    // From LBA 165 to the last sector, LBA 319, are 155 sectors; the track boundary drops none.
    EXPECT_EQ(spu_frames, 155u * 588);
}

// With mode bit 0x02 set, play ends after track 2's 150 sectors, LBAs 20 to 169, and nothing of
// track 3 reaches the SPU. Without that bit it would run on to the disc end.
TEST(CdromCdda, ExplicitAudioTrackWithAutoPauseStopsAtItsEnd) {
    fresh(audio_disc().c_str());
    EXPECT_EQ(ask(0x0E, {0x02}), (Bytes{3, 0x02}));
    EXPECT_EQ(ask(0x03, {0x02}), (Bytes{3, 0x82}));
    run_until_flag(160ull * 451584);
    EXPECT_EQ(flag(), 4);
    EXPECT_EQ(spu_frames, 150u * 588);
}

TEST(CdromLid, OpeningDropsTheStreamAndItsHeldBackInt1) {
    fresh(disc_a().c_str());
    command(0x02, {0x00, 0x02, 0x10});
    ack();
    command(0x06);
    ack();
    const uint64_t t1 = run_until_flag(2000000);  // INT1, not acknowledged
    // One sector time after the first INT1, plus a small margin: the second sector has arrived
    // while the first interrupt is still outstanding.
    run_for(t1 + 451584 + 10 - now());           // the next INT1 is held back
    debug_force_cd_reinsert();
    EXPECT_EQ(flag(), 1);
    ack();
    EXPECT_EQ(flag(), 5) << "the lid INT5, not the held-back INT1";
    EXPECT_EQ(take_response(), (Bytes{0x11, 0x08}));
    ack();
    // Over four sector times without an interrupt show that the stream is gone, not merely
    // delayed.
    run_for(2000000);
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(cdrom_data_read_active(), 0);
}
