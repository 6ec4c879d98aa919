// The file search, the path-table load, the directory lookup and read and
// the bounded compare, with the sector read played from ISO images made in
// the test (the search's edge cases of loader/search_cases.h, and the cases
// only a played read can give: reads that fail, re-entry at block ends).
#include <cstdio>
#include <cstring>
#include <sstream>

#include "loader/search_cases.h"

namespace game_test {
namespace {

// Runs the guest's file search and the routines under it against an ISO image held in memory, with
// the sector read replaced by a copy from that image. The shared cases reach the image and the
// read counter through the overridden methods, and the tests here add failing reads, the bounded
// compare and resuming at block ends. The guest keeps its path table and last directory in RAM
// between searches, so the result of one search depends on those before it unless the caches are
// reset.
class IsoSearch : public SearchCases<GameMachine> {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        // Prints nothing, but the call is still recorded with its arguments, which is how the
        // messages are checked.
        play(kPrintfFn, [](GameMachine&) {});
        play(kSectorRead, [this](GameMachine&) {
            const u32 n = ctx.gpr[4], lba = ctx.gpr[5], dest = ctx.gpr[6];
            ++read_count;
            // A read must lie wholly inside the image: with 100 sectors, one sector from 99 is
            // given and one from 100 fails. Failed reads are counted too and leave the destination
            // untouched.
            if ((size_t)(lba + n) * 2048 > disc.size() || fail_reads) {
                ctx.gpr[2] = 0;
                return;
            }
            poke_bytes(dest, std::vector<u8>(disc.begin() + lba * 2048, disc.begin() + (lba + n) * 2048));
            ctx.gpr[2] = 1;
        });
    }
    void use_disc(const std::string&, const std::vector<u8>& image) override {
        disc = image;
        read_count = 0;
    }
    u32 reads() const override { return read_count; }
    void clear_reads() override { read_count = 0; }
    // There is no drive here, so an opened lid is just the shell count raised by one.
    void open_and_close_the_shell() override { poke32(kShellCount, ram32(kShellCount) + 1); }
    u32 read_count = 0;
    bool fail_reads = false;
};

TEST_F(IsoSearch, PathsOfTheTree) { paths_of_the_tree(); }
TEST_F(IsoSearch, SevenDirectoriesAreTooDeep) { seven_directories_are_too_deep(); }
TEST_F(IsoSearch, MessagesOfTheFailures) { messages_of_the_failures(); }
TEST_F(IsoSearch, TheSameDirectoryTwiceReadsNothing) { the_same_directory_twice_reads_nothing(); }
TEST_F(IsoSearch, RootOnlyPathTable) { root_only_path_table(); }

TEST_F(IsoSearch, NotAnIsoDiscReadsOneSector) {
    not_an_iso_disc_reads_one_sector();
    // Unreadable descriptor, then a path table that cannot be read.
    fail_reads = true;
    calls.clear();
    EXPECT_EQ(run(kPtLoad), 0u);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].a[0], 0x8007B364u);
}

TEST_F(IsoSearch, PatchedDirectoryRecords) { patched_directory_records(); }
TEST_F(IsoSearch, PathTableIdentifierCutAndCrossingRecord) { path_table_identifier_cut_and_crossing_record(); }

TEST_F(IsoSearch, DirectoryReadFailureKeepsTheCache) {
    disc = make_iso("tree", search_tree_files());
    // Fills the path table and the root's records first, so that the only read left to fail is
    // that of the ODD directory.
    ASSERT_NE(search("\\ROOT.TXT;1"), 0u);
    // The whole cache: 64 records of 24 bytes are 0x600 bytes, which end where the path-table
    // cache begins.
    const std::vector<u8> cache = bytes_at(kDirCache, 24 * 64);
    fail_reads = true;
    poke32(kDebugLevel, 1);
    calls.clear();
    EXPECT_EQ(search("\\ODD\\IN.TXT;1"), 0u);
    const auto p = printed();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].a[0], 0x8007B444u);
    EXPECT_EQ(p[1].a[0], 0x8007B30Cu);
    EXPECT_EQ(bytes_at(kDirCache, 24 * 64), cache);
    // Directory 1 is the root; its number must stay as long as its records do, or a later search
    // would take them for another directory's.
    EXPECT_EQ(ram32(kCachedDir), 1u);
}

// The result is the difference of the first unequal characters, taken as signed: 0xE9 is -23, and
// -23 - 65 = -88, where unsigned characters would give 168. A string that ends first counts as 0,
// so AB against ABC gives -67. A null is below any string and equal to another null.
TEST_F(IsoSearch, BoundedCompare) {
    struct Case {
        const char* a;
        const char* b;
        u32 n, v;
    } cases[] = {
        {"ABC", "XYZ", 0, 0},
        {"ABCDEF", "ABCDEX", 5, 0},
        {"ABCDEF", "ABCDEX", 6, (u32)('F' - 'X')},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKLMNO", 12, 0},
        {"\xE9", "A", 5, (u32)-88},
        {"AB", "AB", 12, 0},
        {"AB", "ABC", 12, (u32)-'C'},
        {nullptr, nullptr, 5, 0},
        {nullptr, "A", 5, (u32)-1},
        {"A", nullptr, 5, 1},
    };
    for (const Case& c : cases) {
        if (c.a) poke_text(0x801A0000u, c.a);
        if (c.b) poke_text(0x801A0100u, c.b);
        EXPECT_EQ(run(kBoundedCmp, {c.a ? 0x801A0000u : 0, c.b ? 0x801A0100u : 0, c.n}), c.v)
            << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null") << " n=" << c.n;
    }
}

// Every routine left at each block end and resumed gives the same result.
TEST_F(IsoSearch, ResumeCases) {
    disc = make_iso("tree", search_tree_files());
    // The result, the cache words, the found record and the start of both caches: 12 directory
    // records and 20 path-table entries.
    auto state = [this] {
        std::ostringstream o;
        o << std::hex << v0() << ' ' << ram32(kStamp) << ' ' << ram32(kCachedDir) << ' ';
        for (u8 b : bytes_at(kRecAt, 24)) o << (int)b << ',';
        for (u8 b : bytes_at(kDirCache, 24 * 12)) o << (int)b << ',';
        for (u8 b : bytes_at(kPtCache, 44 * 20)) o << (int)b << ',';
        return o.str();
    };
    // Empties both caches before a pass; otherwise it would find the records of the pass before
    // and skip the reads.
    auto fresh = [this] {
        poke32(kStamp, 0xFFFFFFFFu);
        poke32(kCachedDir, 0);
        poke_bytes(kDirCache, std::vector<u8>(24 * 64, 0));
        poke_bytes(kPtCache, std::vector<u8>(44 * 128, 0));
        poke_bytes(kRecAt, std::vector<u8>(24, 0));
    };
    // A file six directories down, a missing file, a path with no leading backslash and one a
    // directory too deep, so each way out is resumed.
    for (const char* path : {"\\D1\\D2\\D3\\D4\\D5\\D6\\SIX.TXT;1", "\\PA\\SUB\\Y.TXT;1", "NOPE",
                             "\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\SEVEN.TXT;1"}) {
        poke32(kDebugLevel, 2);
        every_block_end(path, [&] { fresh(); poke_text(kPathAt, path); },
                        [&] { run(kSearch, {kRecAt, kPathAt}); }, state);
    }
    poke32(kDebugLevel, 2);
    // The search is there to load the path table. Its order is root, D1, ODD, PA, PB, so parent 5
    // is PB, which holds a SUB.
    every_block_end("lookup", [&] { fresh(); search("\\ROOT.TXT;1"); poke_text(kPathAt, "SUB"); },
                    [&] { run(kLookup, {ram32(kPtCache + 44 * 3) != 0 ? 5u : 1u, kPathAt}); }, state);
    for (u32 level : {0u, 2u}) {
        poke32(kDebugLevel, level);
        every_block_end("path table", fresh, [&] { run(kPtLoad); }, state);
        // The path table is loaded in the setup, since it gives the sector of directory 2, which
        // is D1.
        every_block_end("directory read", [&] { fresh(); run(kPtLoad); }, [&] { run(kDirRead, {2}); }, state);
    }
    every_block_end("compare", [&] { poke_text(0x801A0200u, "ABCDEF"); poke_text(0x801A0300u, "ABCDEX"); },
                    [&] { run(kBoundedCmp, {0x801A0200u, 0x801A0300u, 12}); }, state);
    // Equal names, so the compare runs through to their ends.
    every_block_end("name compare", [&] { poke_text(0x801A0200u, "ABC.TXT;1"); poke_text(0x801A0300u, "ABC.TXT;1"); },
                    [&] { run(kNameCmp, {0x801A0200u, 0x801A0300u}); }, state);
}

}  // namespace
}  // namespace game_test
