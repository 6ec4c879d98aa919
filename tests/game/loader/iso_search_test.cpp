// The file search, the path-table load, the directory lookup and read and
// the bounded compare, with the sector read played from ISO images made in
// the test.
#include <cstdio>
#include <cstring>
#include <sstream>

#include "loader/iso_fixture.h"

namespace game_test {
namespace {

class IsoSearch : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        play(kPrintfFn, [](GameMachine&) {});
        play(kSectorRead, [this](GameMachine&) {
            const u32 n = ctx.gpr[4], lba = ctx.gpr[5], dest = ctx.gpr[6];
            ++reads;
            if ((size_t)(lba + n) * 2048 > disc.size() || fail_reads) {
                ctx.gpr[2] = 0;
                return;
            }
            poke_bytes(dest, std::vector<u8>(disc.begin() + lba * 2048, disc.begin() + (lba + n) * 2048));
            ctx.gpr[2] = 1;
        });
    }
    u32 search(const std::string& path) {
        poke_text(kPathAt, path);
        return run(kSearch, {kRecAt, kPathAt});
    }
    std::vector<GuestCall> printed() const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == kPrintfFn) out.push_back(c);
        return out;
    }
    std::vector<u8> disc;
    u32 reads = 0;
    bool fail_reads = false;
};

TEST_F(IsoSearch, PathsOfTheTree) {
    disc = make_iso("tree", search_tree_files());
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
        EXPECT_EQ((v - kDirCache) % 24, 0u) << c.path << ": a cache record's address";
        EXPECT_EQ(bytes_at(kRecAt, 24), bytes_at(v, 24)) << c.path;
        EXPECT_EQ(text_at(v + 8), c.file) << c.path;
        // The directory record on the image names the same position and size.
        const size_t r = record_in_directory_of(disc, c.path, c.file);
        ASSERT_NE(r, 0u) << c.path;
        EXPECT_EQ(bytes_at(kRecAt, 3), bcd_position(le32(disc, r + 2))) << c.path;
        EXPECT_EQ(ram32(kRecAt + 4), le32(disc, r + 10)) << c.path;
    }
}

TEST_F(IsoSearch, SevenDirectoriesAreTooDeep) {
    disc = make_iso("tree", search_tree_files());
    poke32(kDebugLevel, 1);
    calls.clear();
    EXPECT_EQ(search("\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\SEVEN.TXT;1"), 0u);
    const auto p = printed();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].a[0], 0x8007B2D8u);
    EXPECT_EQ(p[0].a[1], kPathAt);
    EXPECT_EQ(p[0].a[2], 8u);
}

TEST_F(IsoSearch, MessagesOfTheFailures) {
    disc = make_iso("tree", search_tree_files());
    struct Case {
        const char* path;
        u32 level, message;  // 0: nothing printed
    } cases[] = {
        {"\\NONE\\ROOT.TXT;1", 1, 0x8007B2F4u},
        {"\\", 1, 0x8007B2F4u},
        {"\\MISSING.TXT;1", 1, 0x8007B354u},
        {"\\MISSING.TXT;1", 0, 0},
        {"ROOT.TXT;1", 2, 0},
        // A component longer than the name buffer is not found.
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\\ROOT.TXT;1", 1, 0x8007B2F4u},
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1, 0x8007B2F4u},
    };
    for (const Case& c : cases) {
        poke32(kDebugLevel, c.level);
        poke_bytes(kRecAt, std::vector<u8>(24, 0xA5));
        // Guard bytes after the search's frame below the stack pointer.
        calls.clear();
        EXPECT_EQ(search(c.path), 0u) << c.path;
        const auto p = printed();
        if (c.message == 0) {
            if (c.level < 2) EXPECT_TRUE(p.empty()) << c.path;
            else
                for (const GuestCall& g : p) EXPECT_NE(g.a[0], 0x8007B354u) << c.path;
            continue;
        }
        ASSERT_FALSE(p.empty()) << c.path;
        EXPECT_EQ(p.back().a[0], c.message) << c.path;
        EXPECT_EQ(bytes_at(kRecAt, 24), std::vector<u8>(24, 0xA5)) << c.path;
    }
}

TEST_F(IsoSearch, TheSameDirectoryTwiceReadsNothing) {
    disc = make_iso("tree", search_tree_files());
    ASSERT_NE(search("\\ODD\\IN.TXT;1"), 0u);
    EXPECT_EQ(reads, 3u) << "volume descriptor, path table, directory";
    reads = 0;
    ASSERT_NE(search("\\ODD\\IN.TXT;1"), 0u);
    EXPECT_EQ(reads, 0u);
    ASSERT_NE(search("\\ZZ\\IN.TXT;1"), 0u);
    EXPECT_EQ(reads, 1u) << "another directory: one sector";
    // A shell opening reloads everything.
    poke32(kShellCount, ram32(kShellCount) + 1);
    reads = 0;
    ASSERT_NE(search("\\ZZ\\IN.TXT;1"), 0u);
    EXPECT_EQ(reads, 3u);
    EXPECT_EQ(ram32(kStamp), ram32(kShellCount));
}

TEST_F(IsoSearch, RootOnlyPathTable) {
    disc = make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}});
    ASSERT_NE(search("\\TWO.TXT;1"), 0u);
    EXPECT_EQ(ram32(kPtCache + 0), 1u);
    EXPECT_EQ(ram32(kPtCache + 4), 1u);
    EXPECT_EQ(ram32(kPtCache + 8), root_lba(disc));
    EXPECT_EQ(ram8(kPtCache + 12), 0u) << "the root's empty name";
    EXPECT_EQ(ram32(kPtCache + 44 + 4), 0u) << "end mark";
    poke_text(kPathAt, "");
    EXPECT_EQ(run(kLookup, {1, kPathAt}), 1u);
    poke_text(kPathAt, "X");
    EXPECT_EQ(run(kLookup, {1, kPathAt}), 0xFFFFFFFFu);
    poke_text(kPathAt, "");
    EXPECT_EQ(run(kLookup, {0, kPathAt}), 0xFFFFFFFFu) << "parent 0 never matches";
    // The directory: its own and its parent's records with the fixed names.
    EXPECT_EQ(text_at(kDirCache + 8), ".");
    EXPECT_EQ(text_at(kDirCache + 24 + 8), "..");
}

TEST_F(IsoSearch, NotAnIsoDiscReadsOneSector) {
    std::vector<u8> d = make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}});
    d[16 * 2048 + 5] = '2';  // "CD002"
    disc = d;
    poke32(kDebugLevel, 1);
    calls.clear();
    EXPECT_EQ(search("\\ONE.TXT;1"), 0u);
    EXPECT_EQ(reads, 1u);
    const auto p = printed();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].a[0], 0x8007B398u);
    EXPECT_NE(ram32(kStamp), ram32(kShellCount)) << "the next search loads again";
    // Unreadable descriptor, then a path table that cannot be read.
    fail_reads = true;
    calls.clear();
    EXPECT_EQ(run(kPtLoad), 0u);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].a[0], 0x8007B364u);
}

TEST_F(IsoSearch, PatchedDirectoryRecords) {
    u32 fillers = 0;
    disc = with_crossing_directory_record(make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}}), fillers);
    poke_bytes(kAfterBuf, std::vector<u8>(64, 0x5A));
    ASSERT_NE(search("\\ONE.TXT;1"), 0u);
    EXPECT_EQ(bytes_at(kRecAt, 3), (std::vector<u8>{0x00, 0x02, 0x24}));
    // Records: ".", "..", ONE, TWO, the fillers; then the end mark.
    u32 n = 0;
    while (n < 64 && ram8(kDirCache + 24 * n + 8) != 0) ++n;
    EXPECT_EQ(n, 4 + fillers) << "the parse stopped before the crossing record";
    EXPECT_EQ(text_at(kDirCache + 24 * 4 + 8), "abcdefghijklmno") << "cut to 15 bytes";
    EXPECT_EQ(text_at(kDirCache + 24 * 5 + 8), "a");
    EXPECT_EQ(ram32(kDirCache + 24 * 5 + 4), 0u) << "the next record's size word is its own";
    EXPECT_EQ(bytes_at(kAfterBuf, 64), std::vector<u8>(64, 0x5A)) << "nothing written past the sector buffer";
}

TEST_F(IsoSearch, PathTableIdentifierCutAndCrossingRecord) {
    // The path table filled to its sector's end, a record crossing it last.
    std::vector<size_t> recs;
    u32 fillers = 0;
    std::vector<u8> d = with_crossing_path_table_record(make_iso("tree", search_tree_files()), recs, fillers);
    ASSERT_GE(recs.size(), 3u);
    ASSERT_LE(recs.size() + fillers, 127u) << "the cache holds 128 records";
    disc = d;
    poke_bytes(kAfterBuf, std::vector<u8>(64, 0x5A));
    ASSERT_EQ(run(kPtLoad), 1u);
    u32 n = 0;
    while (n < 128 && ram32(kPtCache + 44 * n + 4) != 0) ++n;
    EXPECT_EQ(n, recs.size() + fillers) << "the parse stopped before the crossing record";
    EXPECT_EQ(ram32(kPtCache + 44 * (n - 1) + 4), 1u) << "the last filler's parent";
    EXPECT_EQ(ram32(kCachedDir), 0u);
    EXPECT_EQ(bytes_at(kAfterBuf, 64), std::vector<u8>(64, 0x5A));
    // A name length of 40 in the last record: 31 bytes stored, the next
    // record's number word untouched (the end mark writes its parent only).
    d = make_iso("tree", search_tree_files());
    d[recs.back()] = 40;
    disc = d;
    poke32(kPtCache + 44 * recs.size(), 0x77777777u);
    ASSERT_EQ(run(kPtLoad), 1u);
    EXPECT_EQ(bytes_at(kPtCache + 44 * (recs.size() - 1) + 12, 31),
              std::vector<u8>(d.begin() + recs.back() + 8, d.begin() + recs.back() + 39));
    EXPECT_EQ(ram8(kPtCache + 44 * (recs.size() - 1) + 12 + 31), 0u);
    EXPECT_EQ(ram32(kPtCache + 44 * recs.size()), 0x77777777u);
    EXPECT_EQ(ram32(kPtCache + 44 * recs.size() + 4), 0u) << "end mark";
}

TEST_F(IsoSearch, DirectoryReadFailureKeepsTheCache) {
    disc = make_iso("tree", search_tree_files());
    ASSERT_NE(search("\\ROOT.TXT;1"), 0u);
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
    EXPECT_EQ(ram32(kCachedDir), 1u);
}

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
    auto state = [this] {
        std::ostringstream o;
        o << std::hex << v0() << ' ' << ram32(kStamp) << ' ' << ram32(kCachedDir) << ' ';
        for (u8 b : bytes_at(kRecAt, 24)) o << (int)b << ',';
        for (u8 b : bytes_at(kDirCache, 24 * 12)) o << (int)b << ',';
        for (u8 b : bytes_at(kPtCache, 44 * 20)) o << (int)b << ',';
        return o.str();
    };
    auto fresh = [this] {
        poke32(kStamp, 0xFFFFFFFFu);
        poke32(kCachedDir, 0);
        poke_bytes(kDirCache, std::vector<u8>(24 * 64, 0));
        poke_bytes(kPtCache, std::vector<u8>(44 * 128, 0));
        poke_bytes(kRecAt, std::vector<u8>(24, 0));
    };
    for (const char* path : {"\\D1\\D2\\D3\\D4\\D5\\D6\\SIX.TXT;1", "\\PA\\SUB\\Y.TXT;1", "NOPE",
                             "\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\SEVEN.TXT;1"}) {
        poke32(kDebugLevel, 2);
        every_block_end(path, [&] { fresh(); poke_text(kPathAt, path); },
                        [&] { run(kSearch, {kRecAt, kPathAt}); }, state);
    }
    poke32(kDebugLevel, 2);
    every_block_end("lookup", [&] { fresh(); search("\\ROOT.TXT;1"); poke_text(kPathAt, "SUB"); },
                    [&] { run(kLookup, {ram32(kPtCache + 44 * 3) != 0 ? 5u : 1u, kPathAt}); }, state);
    for (u32 level : {0u, 2u}) {
        poke32(kDebugLevel, level);
        every_block_end("path table", fresh, [&] { run(kPtLoad); }, state);
        every_block_end("directory read", [&] { fresh(); run(kPtLoad); }, [&] { run(kDirRead, {2}); }, state);
    }
    every_block_end("compare", [&] { poke_text(0x801A0200u, "ABCDEF"); poke_text(0x801A0300u, "ABCDEX"); },
                    [&] { run(kBoundedCmp, {0x801A0200u, 0x801A0300u, 12}); }, state);
    every_block_end("name compare", [&] { poke_text(0x801A0200u, "ABC.TXT;1"); poke_text(0x801A0300u, "ABC.TXT;1"); },
                    [&] { run(kNameCmp, {0x801A0200u, 0x801A0300u}); }, state);
}

}  // namespace
}  // namespace game_test
