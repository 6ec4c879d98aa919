/*
 * Lays out small folders of stub files and checks which path resolve_disc_path picks to mount and
 * which message it gives. The BIN files hold a single byte, so the outcomes rest on file names, on
 * which files are present and on the text of the sheets. Messages are mostly compared in full, so
 * a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devices/disc/disc_fixtures.h"
#include "devices/disc/disc_path.h"

using namespace QuillomarV4;
namespace fs = std::filesystem;

namespace {

// Each scenario gets a folder of its own because the resolver scans the folder for sheets, and one
// left by another scenario could be picked up.
fs::path folder(const std::string& name) {
    fs::path d = fs::path(disc_test::work_dir()) / ("paths-" + name);
    fs::create_directories(d);
    return d;
}

void touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p, std::ios::binary) << text; }

// Two files carry three tracks: the second holds tracks 2 and 3, so without it both audio tracks
// are lost.
const char* k_three =
    "FILE \"game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
    "FILE \"game (2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
    "  TRACK 03 AUDIO\n    INDEX 01 00:10:00\n";

TEST(DiscPath, BareBinIsPromotedToItsSheet) {
    const fs::path d = folder("promote");
    touch(d / "game.bin");
    touch(d / "game (2).bin");
    touch(d / "game.cue", k_three);
    DiscPathResolution r = resolve_disc_path(d / "game.bin");
    EXPECT_TRUE(r.mounts_cue);
    EXPECT_TRUE(r.promoted_to_cue);
    EXPECT_EQ(r.mount_path, d / "game.cue");
    EXPECT_EQ(r.data_path, d / "game.bin");
    EXPECT_EQ(r.message,
              "Mounting \"game.cue\" instead of \"game.bin\" so the disc's 3 tracks (including CD audio) are available.");

    // A sheet of another name is found by the folder scan.
    const fs::path e = folder("scan");
    touch(e / "track01.bin");
    touch(e / "Some Disc.cue", "FILE \"track01.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    // No track01.cue exists, so only the FILE line inside the sheet links the two. The sheet has
    // one track, and the switch is made without a message.
    r = resolve_disc_path(e / "track01.bin");
    EXPECT_TRUE(r.promoted_to_cue);
    EXPECT_EQ(r.mount_path, e / "Some Disc.cue");
    EXPECT_TRUE(r.message.empty());
}

TEST(DiscPath, UnusableSheets) {
    const fs::path d = folder("fallback");
    touch(d / "game.bin");
    touch(d / "game.cue", k_three);  // its audio BIN is missing
    // The data BIN is present, so it can be mounted alone at the cost of the audio.
    DiscPathResolution r = resolve_disc_path(d / "game.cue");
    EXPECT_TRUE(r.fell_back_to_payload);
    EXPECT_FALSE(r.mounts_cue);
    EXPECT_EQ(r.mount_path, d / "game.bin");
    EXPECT_EQ(r.message,
              "The cue sheet \"game.cue\" does not resolve to a usable BINARY payload; falling back to \"game.bin\". "
              "CD audio tracks described by the cue will not be available.");

    const fs::path m = folder("missing");
    touch(m / "disc.cue", k_three);
    // With neither file there, nothing can stand in: the sheet stays the mount path and both names
    // are listed.
    r = resolve_disc_path(m / "disc.cue");
    EXPECT_EQ(r.mount_path, m / "disc.cue");
    EXPECT_EQ(r.message,
              "The cue sheet \"disc.cue\" references files that are not next to it: \"game.bin\", \"game (2).bin\".");

    const fs::path w = folder("wave");
    touch(w / "disc.cue", "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    // The WAVE file is present, so the complaint must be about its type and not about a missing
    // file.
    touch(w / "a.wav");
    r = resolve_disc_path(w / "disc.cue");
    EXPECT_NE(r.message.find("references a non-BINARY track payload"), std::string::npos);

    const fs::path n = folder("nofile");
    touch(n / "disc.cue", "TITLE \"Profile\"\n");
    r = resolve_disc_path(n / "disc.cue");
    EXPECT_EQ(r.message, "The cue sheet \"disc.cue\" names no FILE.");

    r = resolve_disc_path(n / "absent.cue");
    EXPECT_EQ(r.message, "The cue sheet \"absent.cue\" could not be read.");
}

TEST(DiscPath, AMissingDataFileIsNamedAndNoAudioFileIsMountedForIt) {
    const fs::path d = folder("nodata");
    touch(d / "game (2).bin");
    touch(d / "game.cue", k_three);  // its data BIN is missing, its audio BIN is there
    // The reverse of the fallback case: the BIN that exists holds audio, so it must not be mounted
    // as the data track, and only the absent file is named.
    const DiscPathResolution r = resolve_disc_path(d / "game.cue");
    EXPECT_FALSE(r.fell_back_to_payload);
    EXPECT_EQ(r.mount_path, d / "game.cue");
    EXPECT_EQ(r.message, "The cue sheet \"game.cue\" references files that are not next to it: \"game.bin\".");
}

TEST(DiscPath, OtherKindsStayAsChosenButAbsolute) {
    const fs::path cwd = fs::current_path();
    // The relative name is resolved against the current folder, so that is set to a known one
    // first. game.chd is never created; the path is made absolute all the same.
    fs::current_path(folder("rel"));
    DiscPathResolution r = resolve_disc_path("game.chd");
    EXPECT_TRUE(r.requested_path.is_absolute());
    EXPECT_EQ(r.mount_path, r.requested_path);
    EXPECT_EQ(r.data_path, r.requested_path);
    EXPECT_FALSE(r.mounts_cue);
    // The current folder belongs to the whole process, so tests that run later would inherit the
    // change.
    fs::current_path(cwd);
}

}  // namespace
