/*
 * Writes small cue sheets to disk and checks what the parser makes of them: file lines, track
 * modes, positions, and the limits on size and count. The size and count limits are also checked
 * through the path resolver, and the count limit through the disc reader, since both repeat the
 * parser's reason inside their own message. Each test works in a folder of its own below the
 * shared work directory, because file names are resolved against the folder of the sheet.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "devices/disc/cue_sheet.h"
#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"
#include "devices/disc/disc_fixtures.h"
#include "tests/common/bytes_read.h"

using namespace QuillomarV4;
namespace fs = std::filesystem;

namespace {

// A sheet in a folder of its own, with the named files created beside it.
CueSheet parse_text(const std::string& name, const std::string& text, const std::vector<std::string>& files = {}) {
    // The name must differ between tests: files left by another sheet in the same folder would be
    // found as if they belonged to this one.
    const fs::path dir = fs::path(disc_test::work_dir()) / ("cue-" + name);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // sheet is parsed.
    for (const auto& f : files) std::ofstream(dir / f) << "x";
    const fs::path cue = dir / "disc.cue";
    // Binary mode keeps the line endings exactly as the test wrote them, LF or CRLF.
    std::ofstream(cue, std::ios::binary) << text;
    return parse_cue_sheet(cue);
}

TEST(CueSheet, FileLines) {
    CueSheet s = parse_text("files",
                            "REM a comment naming FILE\n"
                            "TITLE \"Profile\"\n"
                            "CDTEXTFILE \"disc.cdt\"\n"
                            "FILE \"My Game (Track 1).bin\" BINARY\n"
                            "  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                            "file track2.bin binary\n"
                            "  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
                            "FILE \"\" BINARY\n"
                            "FILES \"other.bin\" BINARY\n"
                            "FILE\"music.wav\" WAVE\n",
                            {"My Game (Track 1).bin", "TRACK2.BIN"});
    // ok tells that the sheet was parsed, and usable() asks for more: this sheet is ok and still
    // not usable.
    ASSERT_TRUE(s.ok);
    // Only lines whose command word is FILE name files: not REM, TITLE or CDTEXTFILE,
    // and not the one with an empty name.
    ASSERT_EQ(s.files.size(), 3u);
    // The three entries are the two .bin files and music.wav, whose FILE word is followed by the
    // quote without a space. FILES is a different word and names nothing.
    EXPECT_EQ(s.files[0].name, "My Game (Track 1).bin");
    EXPECT_TRUE(s.files[0].binary);
    EXPECT_TRUE(s.files[0].exists);
    EXPECT_EQ(s.files[1].name, "track2.bin");
    EXPECT_TRUE(s.files[1].binary);
    // Found case-insensitively beside the sheet.
    EXPECT_TRUE(s.files[1].exists);
    // The path takes the spelling found on disk, while name keeps the spelling of the sheet.
    EXPECT_EQ(s.files[1].path.filename(), "TRACK2.BIN");
    EXPECT_FALSE(s.files[2].binary);
    EXPECT_TRUE(s.has_non_binary_file());
    EXPECT_FALSE(s.usable());
    ASSERT_EQ(s.tracks.size(), 2u);
    EXPECT_EQ(s.tracks[1].file_index, 1u);
}

TEST(CueSheet, TrackModesIndexesAndGaps) {
    CueSheet s = parse_text("tracks",
                            "FILE \"a.bin\" BINARY\r\n"
                            "  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n"
                            "  track 02 mode1/2048\r\n    index 01 00:10:00\r\n    POSTGAP 00:02:00\r\n"
                            "  TRACK 03 MODE2/2336\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:20:00\r\n"
                            "  TRACK 04 CDG\r\n    INDEX 01 00:30:00\r\n"
                            "  TRACK 05 AUDIO\r\n    INDEX 00 00:40:00\r\n    INDEX 01 00:42:00\r\n"
                            "  TRACK 06 AUDIO\r\n    INDEX 00 00:50:00\r\n",
                            {"a.bin"});
    ASSERT_EQ(s.tracks.size(), 5u);  // track 6 never reached INDEX 01
    // CDG has no size known to the parser: the track is kept with sector size 0, and the sheet
    // stays usable.
    const uint32_t sizes[] = {2352, 2048, 2336, 0, 2352};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.tracks[i].number, uint32_t(i + 1));
        EXPECT_EQ(s.tracks[i].sector_size, sizes[i]) << i;
    }
    // Positions are minutes, seconds and frames at 75 frames a second: 00:10:00 is 10 * 75 = 750,
    // a gap of 00:02:00 is 150, and 00:42:00 is 3150.
    EXPECT_EQ(s.tracks[1].index01, 750u);
    EXPECT_EQ(s.tracks[1].postgap, 150);
    EXPECT_EQ(s.tracks[2].pregap, 150);
    EXPECT_TRUE(s.tracks[4].audio);
    EXPECT_TRUE(s.tracks[4].has_index00);
    EXPECT_EQ(s.tracks[4].index00, 3000u);
    EXPECT_EQ(s.tracks[4].index01, 3150u);
    EXPECT_TRUE(s.usable());
    EXPECT_EQ(s.data_file_index(), 0u);
}

TEST(CueSheet, NegativeAndHugePositionsAreIgnored) {
    // Bad values are skipped one by one without failing the sheet. The PREGAP before any track has
    // nothing to belong to, 99999999 minutes would be about 450 billion frames and overflow 32
    // bits, and the valid INDEX 01 after them still counts.
    CueSheet s = parse_text("bad",
                            "PREGAP 00:02:00\n"
                            "FILE a.bin BINARY\n"
                            "  TRACK 01 MODE1/2352\n    PREGAP -1:00:00\n    INDEX 01 -00:01:00\n"
                            "    INDEX 01 99999999:00:00\n    INDEX 01 00:00:00\n"
                            "  TRACK -3 AUDIO\n    INDEX 01 00:10:00\n",
                            {"a.bin"});
    ASSERT_EQ(s.tracks.size(), 1u);
    // The INDEX 01 below TRACK -3 must be dropped with its track: applied to track 1 it would give
    // 750 here.
    EXPECT_EQ(s.tracks[0].index01, 0u);
    EXPECT_EQ(s.tracks[0].pregap, 0);
}

TEST(CueSheet, NetworkPathsAreNeverResolved) {
    CueSheet s = parse_text("unc", "FILE \"\\\\server\\share\\game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    // The entry stays in the list with an empty path, so a caller can still show the name that was
    // refused.
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_TRUE(s.files[0].path.empty());
    EXPECT_FALSE(s.files[0].exists);
    EXPECT_FALSE(s.usable());
    EXPECT_TRUE(resolve_cue_relative_file("/tmp", "//host/x.bin").empty());
    // Relative names with either separator resolve inside the sheet's folder.
    EXPECT_EQ(resolve_cue_relative_file("/d", "sub\\x.bin"), fs::path("/d/sub/x.bin"));
}

// A sheet above 1 MiB is refused before anything of it is read (a 1 GiB file
// without line breaks took 29 s and 2.1 GB before "names no FILE"); the
// resolver's notice gives the reason. A sheet of exactly 1 MiB is read.
TEST(CueSheet, ASheetAboveOneMebibyteIsRefusedUnread) {
    const fs::path dir = fs::path(disc_test::work_dir()) / "cue-size";
    fs::create_directories(dir);
    std::ofstream(dir / "t.bin") << "x";
    const std::string lines = "FILE \"t.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
    struct Case {
        const char* name;
        uint64_t size;
        bool sparse;  // a hole after the lines, else REM padding
        bool read;
    };
    const Case cases[] = {
        {"exactly 1 MiB", 1u << 20, false, true},
        {"1 MiB and a byte", (1u << 20) + 1, false, false},
        {"2 MiB sparse", 2u << 20, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path cue = dir / (std::string(c.sparse ? "sparse" : "padded") + std::to_string(c.size) + ".cue");
        {
            std::ofstream out(cue, std::ios::binary);
            out << lines;
            // "REM " and the line break take 5 bytes, so the file comes to exactly c.size. With 64
            // bytes of lines, the 1 MiB case needs 1,048,507 padding characters.
            if (!c.sparse) out << "REM " << std::string(c.size - lines.size() - 5, 'x') << "\n";
        }
        // Must follow the closing of the stream above, so that the lines are on disk before the
        // file is extended with zeros.
        if (c.sparse) fs::resize_file(cue, c.size);
        ASSERT_EQ(fs::file_size(cue), c.size);
        // The counter is a running total, so the difference around the parse alone gives what the
        // parse read.
        const uint64_t before = test_io::bytes_read_so_far();
        const CueSheet s = parse_cue_sheet(cue);
        const uint64_t read = test_io::bytes_read_so_far() - before;
        EXPECT_EQ(s.ok, c.read) << s.error;
        if (c.read) {
            ASSERT_EQ(s.files.size(), 1u);
            EXPECT_TRUE(s.usable());
            EXPECT_GE(read, c.size);
            continue;
        }
        EXPECT_EQ(s.error,
                  "it is larger than a cue sheet can be (" + std::to_string(c.size) + " bytes, more than 1 MiB)");
        EXPECT_TRUE(s.files.empty());
        // The smallest refused sheet has 1,048,577 bytes, so reading it through would go far past
        // this bound.
        EXPECT_LT(read, 64u * 1024) << "nothing of the sheet is read";
        const DiscPathResolution r = resolve_disc_path(cue);
        EXPECT_EQ(r.message, "The cue sheet \"" + cue.filename().string() + "\" could not be read: " + s.error + ".");
    }
}

TEST(CueSheet, UnreadableSheetAndExtensions) {
    CueSheet s = parse_cue_sheet(disc_test::work_dir() + "/none.cue");
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.files.empty());
    // The whole extension is compared without regard to case: .cuex does not pass for .cue, and an
    // empty extension matches a name that has none.
    EXPECT_TRUE(path_has_extension_ci("a/b/GAME.CuE", ".cue"));
    EXPECT_FALSE(path_has_extension_ci("a/b/GAME.cuex", ".cue"));
    EXPECT_TRUE(path_has_extension_ci("a/b/GAME", ""));
}

// A disc holds at most 99 tracks: a sheet naming more files or tracks is
// refused with that reason before any file is opened (the first file of the
// 100-file sheets does not exist, so opening it would have been the reason),
// by the reader and by the path resolution; 99 open.
TEST(CueSheet, MoreThan99TracksOrFilesAreRefusedBeforeAnyIsOpened) {
    const fs::path dir = fs::path(disc_test::work_dir()) / "cue-99";
    fs::create_directories(dir);
    // 200 sectors leave room for 99 tracks that start one sector apart, the last at sector 98.
    std::ofstream(dir / "t.bin", std::ios::binary) << std::string(2352 * 200, '\0');
    const auto track = [](int n, int at) {
        char line[96];
        // Turns a sector number into seconds and frames: 98 becomes 00:01:23.
        std::snprintf(line, sizeof line, "  TRACK %02d MODE2/2352\n    INDEX 01 00:%02d:%02d\n", n, at / 75, at % 75);
        return std::string(line);
    };
    const std::string files_reason = "it names more than 99 files, and a disc holds at most 99 tracks";
    const std::string tracks_reason = "it names more than 99 tracks, and a disc holds at most 99";
    struct Case {
        const char* name;
        int files;        // FILE lines, one track each (0: one file with `tracks` tracks)
        int tracks;
        bool first_gone;  // the first FILE names a file that does not exist
        std::string reason;  // "" when the sheet opens
    };
    const Case cases[] = {
        {"99 files", 99, 99, false, ""},
        {"99 tracks in one file", 0, 99, false, ""},
        {"100 files", 100, 100, true, files_reason},
        {"13,500 files under 1 MiB", 13500, 13500, true, files_reason},
        {"100 tracks in one file", 0, 100, false, tracks_reason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        if (c.files == 0) {
            text = "FILE \"t.bin\" BINARY\n";
            for (int n = 1; n <= c.tracks; ++n) text += track(n, n - 1);
        } else {
            for (int n = 1; n <= c.files; ++n)
                text += std::string("FILE \"") + (n == 1 && c.first_gone ? "gone.bin" : "t.bin") + "\" BINARY\n" +
                        track(n % 100, 0);
        }
        // Keeps the size limit out of the way, so that a refusal comes from the count. The
        // 13,500-file sheet has 64 bytes for each file and 3 more for the longer missing name,
        // 864,003 in all.
        ASSERT_LT(text.size(), k_cue_sheet_max_bytes);
        // The file count sets apart the cases whose names begin alike, such as the two with 99
        // tracks.
        const fs::path cue = dir / (std::string(c.name).substr(0, 3) + std::to_string(c.files) + ".cue");
        std::ofstream(cue, std::ios::binary) << text;
        const CueSheet sheet = parse_cue_sheet(cue);
        PS1::ISOReader reader;
        const bool opened = reader.Open(cue.string());
        const DiscPathResolution r = resolve_disc_path(cue);
        if (c.reason.empty()) {
            EXPECT_TRUE(sheet.ok) << sheet.error;
            EXPECT_TRUE(opened) << reader.GetLastError();
            EXPECT_EQ(reader.TrackCount(), c.tracks);
            continue;
        }
        EXPECT_FALSE(sheet.ok);
        EXPECT_EQ(sheet.error, c.reason);
        // A refused sheet hands out no partial lists, so a caller cannot go on with the first 99
        // entries.
        EXPECT_TRUE(sheet.files.empty() && sheet.tracks.empty());
        EXPECT_FALSE(opened);
        EXPECT_EQ(reader.GetLastError(), "cue sheet could not be read (" + c.reason + "): " + cue.string());
        EXPECT_EQ(r.message, "The cue sheet \"" + cue.filename().string() + "\" could not be read: " + c.reason + ".");
    }
}

}  // namespace
