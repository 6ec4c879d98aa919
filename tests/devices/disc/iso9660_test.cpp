#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "devices/disc/alloc_watch.h"
#include "devices/disc/disc_fixtures.h"
#include "devices/disc/iso_reader.h"

using namespace disc_test;

namespace {

uint32_t le32(const std::vector<uint8_t>& v, size_t off) {
    return uint32_t(v[off]) | uint32_t(v[off + 1]) << 8 | uint32_t(v[off + 2]) << 16 | uint32_t(v[off + 3]) << 24;
}

void put_le32(std::vector<uint8_t>& v, size_t off, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[off + i] = uint8_t(x >> (8 * i));
}

TEST(Iso9660, FindsFilesByPath) {
    // The same lookups through a cooked image and a raw Mode 1 image.
    for (const std::string& path : {iso_path(), mode1_cue()}) {
        SCOPED_TRACE(path);
        PS1::ISOReader r;
        ASSERT_TRUE(r.Open(path));
        PS1::ISOFileEntry e;
        ASSERT_TRUE(r.FindFile("system.cnf", e));
        EXPECT_EQ(e.name, "SYSTEM.CNF");
        EXPECT_EQ(e.size, std::strlen(k_system_cnf));
        EXPECT_FALSE(e.is_directory);
        EXPECT_FALSE(r.FindFile("SYSTEM.CNF;1", e));
        ASSERT_TRUE(r.FindFile("DATA/FILE.BIN", e));
        EXPECT_EQ(e.name, "FILE.BIN");
        ASSERT_TRUE(r.FindFile("data\\file.bin", e));
        ASSERT_TRUE(r.FindFile("/SYSTEM.CNF", e));
        ASSERT_TRUE(r.FindFile("DATA", e));
        EXPECT_TRUE(e.is_directory);
        EXPECT_FALSE(r.FindFile("DATA/SUB/DEEP.TXT", e));  // one directory level only
        EXPECT_FALSE(r.FindFile("NOPE.TXT", e));

        std::vector<uint8_t> buf(400000);
        EXPECT_EQ(r.ReadFile("DATA/FILE.BIN", buf.data(), buf.size()), 17u);
        EXPECT_EQ(std::string(buf.begin(), buf.begin() + 17), "file in a folder\n");
        const auto exe = exe_contents();
        ASSERT_EQ(r.ReadFile("SLUS_123.45", buf.data(), buf.size()), exe.size());
        EXPECT_TRUE(std::equal(exe.begin(), exe.end(), buf.begin()));
        EXPECT_EQ(r.ReadFile("SLUS_123.45", buf.data(), 4096), 4096u);
        EXPECT_EQ(r.ReadFile("SLUS_123.45", nullptr, 4096), 0u);
        EXPECT_EQ(r.GetFileSize("SLUS_123.45"), exe.size());
        EXPECT_EQ(r.GetFileSize("MISSING"), 0u);
    }
}

TEST(Iso9660, ListsDirectoriesAcrossSectors) {
    PS1::ISOReader r;
    ASSERT_TRUE(r.Open(iso_path()));
    const auto many = r.ListFiles("many");
    // 60 records do not fit one 2048-byte sector.
    ASSERT_EQ(many.size(), 60u);
    int found = 0;
    for (const auto& e : many) found += (e.name == "FILE60.TXT");
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(r.ListFiles("SYSTEM.CNF").empty());
    EXPECT_TRUE(r.ListFiles("NODIR").empty());
    const auto root = r.ListFiles("");
    EXPECT_EQ(root.size(), 4u);  // DATA, MANY, SLUS_123.45, SYSTEM.CNF
    PS1::ISOReader closed;
    EXPECT_TRUE(closed.ListFiles("").empty());
}

TEST(Iso9660, CorruptSizesAndNameLengthsStayInsideTheData) {
    auto iso = read_all(iso_path());
    const size_t pvd = 16 * 2048;
    const uint32_t root_lba = le32(iso, pvd + 158);

    // A root record claiming almost 4 GiB is not read: the root is found
    // through the path table, as the console's start-up finds it, with the
    // size of its own "." record, and the damage is told.
    auto huge = iso;
    put_le32(huge, pvd + 166, 0xFFFFFF00u);
    write_all(work_dir() + "/huge-root.iso", huge);
    PS1::ISOReader r;
    ASSERT_TRUE(r.Open(work_dir() + "/huge-root.iso"));
    EXPECT_EQ(r.GetRootDirectory(), uint64_t(root_lba) | uint64_t(le32(iso, pvd + 166)) << 32);
    EXPECT_NE(r.GetVolumeWarning().find("running past the end of the image"), std::string::npos)
        << r.GetVolumeWarning();
    EXPECT_EQ(r.GetPathTableError(), "");
    PS1::ISOFileEntry e;
    EXPECT_TRUE(r.FindFile("SYSTEM.CNF", e));
    // With the path table's sector outside the image too, the console has
    // no way to the root: the reader says what it cannot read.
    put_le32(huge, pvd + 140, 0x00100000u);
    write_all(work_dir() + "/huge-root-no-table.iso", huge);
    ASSERT_TRUE(r.Open(work_dir() + "/huge-root-no-table.iso"));
    EXPECT_EQ(r.GetPathTablePart(), "its path table (sector 1048576)");
    EXPECT_NE(r.GetPathTableError().find("outside the image"), std::string::npos) << r.GetPathTableError();
    EXPECT_TRUE(r.ListFiles("").empty());
    EXPECT_FALSE(r.FindFile("SYSTEM.CNF", e));

    // A record whose name length runs past the record is skipped; the rest are listed.
    auto badname = iso;
    const size_t dir = size_t(root_lba) * 2048;
    size_t third = dir + badname[dir];
    third += badname[third];
    badname[third + 32] = 250;
    // The last record of the sector may not overrun the buffer either.
    write_all(work_dir() + "/bad-name.iso", badname);
    ASSERT_TRUE(r.Open(work_dir() + "/bad-name.iso"));
    EXPECT_EQ(r.ListFiles("").size(), 3u);

    // A sub-directory whose extent lies past the end of the image.
    auto far = iso;
    for (size_t off = dir; off < dir + 2048 && far[off]; off += far[off]) {
        if (far[off + 32] == 4 && std::memcmp(&far[off + 33], "DATA", 4) == 0) put_le32(far, off + 2, 0x7FFFFFF0u);
    }
    write_all(work_dir() + "/far-dir.iso", far);
    ASSERT_TRUE(r.Open(work_dir() + "/far-dir.iso"));
    EXPECT_TRUE(r.ListFiles("DATA").empty());
    EXPECT_FALSE(r.FindFile("DATA/FILE.BIN", e));
}

// A root directory whose size reaches into a long PREGAP gap of a later track: the
// size fits the image's sector count but not what its files store. The listing reads
// one sector at a time and ends at the gap, so its memory does not follow the size.
TEST(Iso9660, DirectorySizeReachingIntoAGapIsReadInPieces) {
    auto iso = read_all(iso_path());
    const size_t pvd = 16 * 2048;
    const uint32_t root_lba = le32(iso, pvd + 158);
    put_le32(iso, pvd + 166, 400000u * 2048u);
    write_all(work_dir() + "/gap-root.iso", iso);
    write_all(work_dir() + "/gap-tail.bin", std::vector<uint8_t>(2048, 0));
    const std::string cue = work_dir() + "/gap-root.cue";
    std::ofstream(cue) << "FILE \"gap-root.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"
                       << "FILE \"gap-tail.bin\" BINARY\n  TRACK 02 MODE1/2048\n    PREGAP 95:00:00\n"
                       << "    INDEX 01 00:00:00\n";
    PS1::ISOReader r, plain;
    ASSERT_TRUE(r.Open(cue)) << r.GetLastError();
    ASSERT_TRUE(plain.Open(iso_path()));
    ASSERT_GT(r.GetSectorCount(), root_lba + 400000u) << "the size fits the sector count";
    alloc_watch_begin();
    const auto listed = r.ListFiles("");
    const size_t largest = alloc_watch_end();
    EXPECT_LT(largest, 64u * 1024u) << "largest single allocation";
    // The root's own records come first; the directory sectors after it follow
    // until the first sector without a record.
    const auto want = plain.ListFiles("");
    ASSERT_GE(listed.size(), want.size());
    ASSERT_LT(listed.size(), 200u);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(listed[i].name, want[i].name);
    PS1::ISOFileEntry e;
    EXPECT_TRUE(r.FindFile("SYSTEM.CNF", e));
}

}  // namespace

namespace {

// Random damage to the descriptor and the directories never leads outside the data.
TEST(Iso9660, RandomDirectoryDamageStaysInside) {
    const auto iso = read_all(iso_path());
    const uint32_t root_lba = le32(iso, 16 * 2048 + 158);
    uint32_t x = 77;
    auto rnd = [&] { return x = x * 1664525u + 1013904223u; };
    const std::string path = work_dir() + "/random-dir.iso";
    for (int round = 0; round < 100; ++round) {
        auto bad = iso;
        for (int k = 0; k < 6; ++k) {
            const size_t base = (rnd() % 3 == 0) ? 16 * 2048 + 128 : size_t(root_lba + rnd() % 4) * 2048;
            bad[base + rnd() % 2048] = uint8_t(rnd());
        }
        write_all(path, bad);
        PS1::ISOReader r;
        ASSERT_TRUE(r.Open(path));
        PS1::ISOFileEntry e;
        std::vector<uint8_t> buf(8192);
        for (const auto& entry : r.ListFiles("")) {
            // A name never reaches past its record (at most 255 - 33 bytes).
            EXPECT_LE(entry.name.size(), 222u);
            if (entry.is_directory) r.ListFiles(entry.name);
            if (r.FindFile(entry.name, e)) {
                EXPECT_LE(r.ReadFile(entry.name, buf.data(), buf.size()), std::min<uint64_t>(buf.size(), e.size));
            }
        }
        r.FindFile("DATA/FILE.BIN", e);
        r.ListFiles("MANY");
    }
}

}  // namespace
