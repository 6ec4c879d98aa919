// The file search's edge cases, written once for the two ways a test gives
// the search its disc: the sector read played from an image in memory
// (loader/iso_search_test.cpp) or the image in the real controller, read
// through the CD library (loader/search_drive_test.cpp). A fixture names how
// a disc goes in, how many sector reads the search made, and how the shell
// is opened and closed.
#pragma once

#include "loader/iso_fixture.h"

namespace game_test {

template <class Base>
class SearchCases : public Base {
protected:
    using Base::bytes_at;
    using Base::calls;
    using Base::poke32;
    using Base::poke_bytes;
    using Base::poke_text;
    using Base::ram32;
    using Base::ram8;
    using Base::run;
    using Base::text_at;

    // The image the search reads from here on; the reads counted from here.
    virtual void use_disc(const std::string& name, const std::vector<u8>& image) = 0;
    virtual u32 reads() const = 0;
    // The reads counted afresh.
    virtual void clear_reads() = 0;
    // The shell opened and closed, as the library sees it.
    virtual void open_and_close_the_shell() = 0;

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

    void paths_of_the_tree() {
        use_disc("tree", make_iso("tree", search_tree_files()));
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

    void seven_directories_are_too_deep() {
        use_disc("tree", make_iso("tree", search_tree_files()));
        poke32(kDebugLevel, 1);
        calls.clear();
        EXPECT_EQ(search("\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\SEVEN.TXT;1"), 0u);
        const auto p = printed();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].a[0], 0x8007B2D8u);
        EXPECT_EQ(p[0].a[1], kPathAt);
        EXPECT_EQ(p[0].a[2], 8u);
    }

    void messages_of_the_failures() {
        use_disc("tree", make_iso("tree", search_tree_files()));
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
            calls.clear();
            EXPECT_EQ(search(c.path), 0u) << c.path;
            const auto p = printed();
            if (c.message == 0) {
                if (c.level < 2) {
                    EXPECT_TRUE(p.empty()) << c.path;
                } else {
                    for (const GuestCall& g : p) EXPECT_NE(g.a[0], 0x8007B354u) << c.path;
                }
                continue;
            }
            ASSERT_FALSE(p.empty()) << c.path;
            EXPECT_EQ(p.back().a[0], c.message) << c.path;
            EXPECT_EQ(bytes_at(kRecAt, 24), std::vector<u8>(24, 0xA5)) << c.path;
        }
    }

    void the_same_directory_twice_reads_nothing() {
        use_disc("tree", make_iso("tree", search_tree_files()));
        ASSERT_NE(search("\\ODD\\IN.TXT;1"), 0u);
        EXPECT_EQ(reads(), 3u) << "volume descriptor, path table, directory";
        clear_reads();
        ASSERT_NE(search("\\ODD\\IN.TXT;1"), 0u);
        EXPECT_EQ(reads(), 0u);
        ASSERT_NE(search("\\ZZ\\IN.TXT;1"), 0u);
        EXPECT_EQ(reads(), 1u) << "another directory: one sector";
        // A shell opening reloads everything.
        const u32 shells = ram32(kShellCount);
        open_and_close_the_shell();
        clear_reads();
        ASSERT_NE(search("\\ZZ\\IN.TXT;1"), 0u);
        EXPECT_GT(ram32(kShellCount), shells) << "the library counted the shell opening";
        EXPECT_EQ(reads(), 3u);
        EXPECT_EQ(ram32(kStamp), ram32(kShellCount));
    }

    void root_only_path_table() {
        use_disc("rootonly", make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}}));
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

    // A volume descriptor that does not say "CD001": one sector read, the
    // message, and the next search loads again.
    void not_an_iso_disc_reads_one_sector() {
        std::vector<u8> d = make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}});
        d[16 * 2048 + 5] = '2';  // "CD002"
        use_disc("not-iso", d);
        poke32(kDebugLevel, 1);
        calls.clear();
        EXPECT_EQ(search("\\ONE.TXT;1"), 0u);
        EXPECT_EQ(reads(), 1u);
        const auto p = printed();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].a[0], 0x8007B398u);
        EXPECT_NE(ram32(kStamp), ram32(kShellCount)) << "the next search loads again";
    }

    void patched_directory_records() {
        u32 fillers = 0;
        use_disc("crossing-directory",
                 with_crossing_directory_record(make_iso("rootonly", {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}}), fillers));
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

    void path_table_identifier_cut_and_crossing_record() {
        // The path table filled to its sector's end, a record crossing it last.
        std::vector<size_t> recs;
        u32 fillers = 0;
        use_disc("crossing-path-table",
                 with_crossing_path_table_record(make_iso("tree", search_tree_files()), recs, fillers));
        ASSERT_GE(recs.size(), 3u);
        ASSERT_LE(recs.size() + fillers, 127u) << "the cache holds 128 records";
        poke_bytes(kAfterBuf, std::vector<u8>(64, 0x5A));
        ASSERT_EQ(run(kPtLoad), 1u);
        u32 n = 0;
        while (n < 128 && ram32(kPtCache + 44 * n + 4) != 0) ++n;
        EXPECT_EQ(n, recs.size() + fillers) << "the parse stopped before the crossing record";
        EXPECT_EQ(ram32(kPtCache + 44 * (n - 1) + 4), 1u) << "the last filler's parent";
        EXPECT_EQ(ram32(kCachedDir), 0u);
        EXPECT_EQ(bytes_at(kAfterBuf, 64), std::vector<u8>(64, 0x5A));
        EXPECT_EQ(reads(), 2u) << "volume descriptor and path table";
        // A name length of 40 in the last record: 31 bytes stored, the next
        // record's number word untouched (the end mark writes its parent only).
        std::vector<u8> d = make_iso("tree", search_tree_files());
        d[recs.back()] = 40;
        use_disc("cut-identifier", d);
        poke32(kPtCache + 44 * recs.size(), 0x77777777u);
        ASSERT_EQ(run(kPtLoad), 1u);
        EXPECT_EQ(bytes_at(kPtCache + 44 * (recs.size() - 1) + 12, 31),
                  std::vector<u8>(d.begin() + recs.back() + 8, d.begin() + recs.back() + 39));
        EXPECT_EQ(ram8(kPtCache + 44 * (recs.size() - 1) + 12 + 31), 0u);
        EXPECT_EQ(ram32(kPtCache + 44 * recs.size()), 0x77777777u);
        EXPECT_EQ(ram32(kPtCache + 44 * recs.size() + 4), 0u) << "end mark";
    }

    std::vector<u8> disc;  // the image in use
};

}  // namespace game_test
