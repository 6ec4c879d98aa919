// The file search's edge cases on the real controller: ISO images made by
// xorriso in the test (and patched copies) in the drive, the path table and
// directory sectors read through the CD library's sector read, unplayed.
#include <algorithm>

#include "loader/iso_fixture.h"
#include "runtime/cpu/cycles.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kCdInit = 0x8002ECA8u;

class SearchOnTheDrive : public RealController {
protected:
    // The image in the drive alone, the CD library started on it, the
    // sector reads recorded from here on.
    void mount(const std::string& name, const std::vector<u8>& image) {
        disc = image;
        const std::string path = disc_test::work_dir() + "/drive-" + name + ".iso";
        disc_test::write_all(path, image);
        const char* roster[1] = {path.c_str()};
        cdrom_disc_roster_set(roster, 1, 1);
        cdrom_init(path.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1) << path;
        ASSERT_EQ(run(kCdInit), 1u) << path;
        let_run(kSectorRead);
        calls.clear();
    }
    u32 search(const std::string& path) {
        poke_text(kPathAt, path);
        return run(kSearch, {kRecAt, kPathAt});
    }
    u32 reads() const {
        return (u32)std::count_if(calls.begin(), calls.end(), [](const GuestCall& c) { return c.callee == kSectorRead; });
    }
    std::vector<GuestCall> printed() const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == kPrintfFn) out.push_back(c);
        return out;
    }
    std::vector<u8> disc;
};

// Every path of the tree's table, then the messages of the failures: seven
// directories are too deep, a missing directory, a missing file, and a
// component longer than the name buffer.
TEST_F(SearchOnTheDrive, PathsAndFailureMessagesOfTheTree) {
    mount("tree", make_iso("tree", search_tree_files()));
    poke32(kDebugLevel, 1);
    for (const SearchPathCase& c : search_tree_cases()) {
        poke_bytes(kRecAt, std::vector<u8>(24, 0xA5));
        const u32 v = search(c.path);
        if (!c.found) {
            EXPECT_EQ(v, 0u) << c.path;
            EXPECT_EQ(bytes_at(kRecAt, 24), std::vector<u8>(24, 0xA5)) << c.path << ": record untouched";
            continue;
        }
        ASSERT_NE(v, 0u) << c.path;
        EXPECT_EQ(bytes_at(kRecAt, 24), bytes_at(v, 24)) << c.path;
        EXPECT_EQ(text_at(v + 8), c.file) << c.path;
        const size_t r = record_in_directory_of(disc, c.path, c.file);
        ASSERT_NE(r, 0u) << c.path;
        EXPECT_EQ(bytes_at(kRecAt, 3), bcd_position(le32(disc, r + 2))) << c.path;
        EXPECT_EQ(ram32(kRecAt + 4), le32(disc, r + 10)) << c.path;
    }
    struct Case {
        const char* path;
        u32 message, a1, a2;  // a1, a2: 0 when not checked
    } cases[] = {
        {"\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\SEVEN.TXT;1", 0x8007B2D8u, kPathAt, 8},
        {"\\NONE\\ROOT.TXT;1", 0x8007B2F4u, 0, 0},
        {"\\MISSING.TXT;1", 0x8007B354u, 0, 0},
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\\ROOT.TXT;1", 0x8007B2F4u, 0, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(search(c.path), 0u) << c.path;
        const auto p = printed();
        ASSERT_FALSE(p.empty()) << c.path;
        EXPECT_EQ(p.back().a[0], c.message) << c.path;
        if (c.a1) {
            EXPECT_EQ(p.back().a[1], c.a1) << c.path;
        }
        if (c.a2) {
            EXPECT_EQ(p.back().a[2], c.a2) << c.path;
        }
    }
}

// The caches: a second search in the same directory reads nothing, another
// directory reads one sector; after the lid has been opened and closed, the
// drive's shell-open status reaches the library and the search loads the
// volume descriptor, the path table and the directory again.
TEST_F(SearchOnTheDrive, TheSameDirectoryTwiceReadsNothing) {
    mount("tree", make_iso("tree", search_tree_files()));
    ASSERT_NE(search("\\ODD\\IN.TXT;1"), 0u);
    EXPECT_EQ(reads(), 3u) << "volume descriptor, path table, directory";
    calls.clear();
    ASSERT_NE(search("\\ODD\\IN.TXT;1"), 0u);
    EXPECT_EQ(reads(), 0u);
    ASSERT_NE(search("\\ZZ\\IN.TXT;1"), 0u);
    EXPECT_EQ(reads(), 1u) << "another directory: one sector";
    const u32 shells = ram32(kShellCount);
    debug_force_cd_reinsert();
    // Guest time passes (half a second at a time; the harness has no
    // vertical blanks) until the lid has closed.
    for (u32 n = 0; n < 8 && !cdrom_has_disc(); ++n) psx_advance_cycles_slow(16934400);
    ASSERT_EQ(cdrom_has_disc(), 1);
    calls.clear();
    ASSERT_NE(search("\\ZZ\\IN.TXT;1"), 0u);
    EXPECT_GT(ram32(kShellCount), shells) << "the library counted the shell opening";
    EXPECT_EQ(reads(), 3u);
    EXPECT_EQ(ram32(kStamp), ram32(kShellCount));
}

// A root-only path table: one record, the end mark after it; the directory's
// own and parent records with their fixed names.
TEST_F(SearchOnTheDrive, RootOnlyPathTable) {
    mount("rootonly", make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}}));
    ASSERT_NE(search("\\TWO.TXT;1"), 0u);
    EXPECT_EQ(ram32(kPtCache + 0), 1u);
    EXPECT_EQ(ram32(kPtCache + 4), 1u);
    EXPECT_EQ(ram32(kPtCache + 8), root_lba(disc));
    EXPECT_EQ(ram8(kPtCache + 12), 0u) << "the root's empty name";
    EXPECT_EQ(ram32(kPtCache + 44 + 4), 0u) << "end mark";
    EXPECT_EQ(text_at(kDirCache + 8), ".");
    EXPECT_EQ(text_at(kDirCache + 24 + 8), "..");
}

// A volume descriptor that does not say "CD001": one sector read, the
// message, and the next search loads again.
TEST_F(SearchOnTheDrive, NotAnIsoDiscReadsOneSector) {
    std::vector<u8> d = make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}});
    d[16 * 2048 + 5] = '2';  // "CD002"
    mount("not-iso", d);
    poke32(kDebugLevel, 1);
    EXPECT_EQ(search("\\ONE.TXT;1"), 0u);
    EXPECT_EQ(reads(), 1u);
    const auto p = printed();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].a[0], 0x8007B398u);
    EXPECT_NE(ram32(kStamp), ram32(kShellCount)) << "the next search loads again";
}

// Directory records up to one that crosses the sector's end: the parse stops
// before it, a 40-byte identifier is cut to 15 bytes, and nothing is written
// past the sector buffer.
TEST_F(SearchOnTheDrive, PatchedDirectoryRecords) {
    u32 fillers = 0;
    mount("crossing-directory",
          with_crossing_directory_record(make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}}), fillers));
    poke_bytes(kAfterBuf, std::vector<u8>(64, 0x5A));
    ASSERT_NE(search("\\ONE.TXT;1"), 0u);
    EXPECT_EQ(bytes_at(kRecAt, 3), (std::vector<u8>{0x00, 0x02, 0x24}));
    u32 n = 0;
    while (n < 64 && ram8(kDirCache + 24 * n + 8) != 0) ++n;
    EXPECT_EQ(n, 4 + fillers) << "the parse stopped before the crossing record";
    EXPECT_EQ(text_at(kDirCache + 24 * 4 + 8), "abcdefghijklmno") << "cut to 15 bytes";
    EXPECT_EQ(bytes_at(kAfterBuf, 64), std::vector<u8>(64, 0x5A)) << "nothing written past the sector buffer";
}

// The path table filled to its sector's end with a record crossing it: the
// parse stops before that record and writes nothing past the sector buffer.
TEST_F(SearchOnTheDrive, PathTableRecordCrossingTheSectorEnd) {
    std::vector<size_t> recs;
    u32 fillers = 0;
    mount("crossing-path-table", with_crossing_path_table_record(make_iso("tree", search_tree_files()), recs, fillers));
    ASSERT_GE(recs.size(), 3u);
    poke_bytes(kAfterBuf, std::vector<u8>(64, 0x5A));
    ASSERT_EQ(run(kPtLoad), 1u);
    u32 n = 0;
    while (n < 128 && ram32(kPtCache + 44 * n + 4) != 0) ++n;
    EXPECT_EQ(n, recs.size() + fillers) << "the parse stopped before the crossing record";
    EXPECT_EQ(ram32(kPtCache + 44 * (n - 1) + 4), 1u) << "the last filler's parent";
    EXPECT_EQ(bytes_at(kAfterBuf, 64), std::vector<u8>(64, 0x5A));
    EXPECT_EQ(reads(), 2u) << "volume descriptor and path table";
}

// A name length of 40 in the path table's last record: 31 bytes stored and
// the next record's number word untouched.
TEST_F(SearchOnTheDrive, PathTableIdentifierCut) {
    std::vector<u8> d = make_iso("tree", search_tree_files());
    const u32 pt = le32(d, 16 * 2048 + 140);
    size_t last = 0;
    u32 records = 0;
    for (size_t at = (size_t)pt * 2048; d[at] != 0; at += 8 + d[at] + (d[at] & 1), ++records) last = at;
    ASSERT_GE(records, 3u);
    d[last] = 40;
    mount("cut-identifier", d);
    poke32(kPtCache + 44 * records, 0x77777777u);
    ASSERT_EQ(run(kPtLoad), 1u);
    EXPECT_EQ(bytes_at(kPtCache + 44 * (records - 1) + 12, 31),
              std::vector<u8>(d.begin() + last + 8, d.begin() + last + 39));
    EXPECT_EQ(ram8(kPtCache + 44 * (records - 1) + 12 + 31), 0u);
    EXPECT_EQ(ram32(kPtCache + 44 * records), 0x77777777u);
    EXPECT_EQ(ram32(kPtCache + 44 * records + 4), 0u) << "end mark";
}

}  // namespace
}  // namespace game_test
