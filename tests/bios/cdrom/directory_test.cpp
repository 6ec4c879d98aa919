// The name-based file calls through the B0 vector: first and next file
// (B(42h), B(43h)) listing the disc's directories through the CD-ROM device,
// rename (B(44h)) and the per-unit and per-file device calls (B(41h),
// B(45h)), which the CD-ROM device refuses with 22.
#include <gtest/gtest.h>

#include "bios/cdrom/cdrom_machine.h"

namespace bios_test {
namespace {

using Directory = CdromMachine;

struct Listed {
    std::string name;
    u32 result, attribute, size, sector;
};

class Listing : public CdromMachine {
protected:
    // first file, then next file until it gives 0 (at most 60 calls).
    std::vector<Listed> list(const std::string& path) {
        std::vector<Call> calls = {B(0x42, text(0, path), kEntry)};
        std::vector<Listed> out;
        for (int i = 0; i < 60; ++i) calls.push_back(B(0x43, kEntry + 0x40 * (u32)(i + 1)));
        for (u32 i = 0; i <= 60; ++i) {
            for (u32 w = 0; w < 0x40; w += 4) poke32(kEntry + 0x40 * i + w, 0xCAFEBABEu);
        }
        calls[0].a1 = kEntry;
        const std::vector<Out> r = run(calls);
        for (u32 i = 0; i <= 60; ++i) {
            const u32 e = kEntry + 0x40 * i;
            if (r[i].v0 == 0) {
                EXPECT_EQ(ram32(e), 0xCAFEBABEu) << "no entry: the record is left as it was";
                break;
            }
            out.push_back({guest_text(e), r[i].v0, ram32(e + 0x14), ram32(e + 0x18), ram32(e + 0x20)});
            EXPECT_EQ(ram32(e + 0x1C), 0xCAFEBABEu) << "+0x1C is not written";
            EXPECT_EQ(ram32(e + 0x24), 0xCAFEBABEu);
        }
        return out;
    }
    static std::vector<std::string> names(const std::vector<Listed>& l) {
        std::vector<std::string> n;
        for (const Listed& e : l) n.push_back(e.name);
        return n;
    }
};

TEST_F(Listing, StarAndTheEmptyPatternGiveTheParentFirstAndNeverTheOwnRecord) {
    start();
    const std::vector<Listed> root = list("cdrom:");
    EXPECT_EQ(names(root), (std::vector<std::string>{"\x01", "BIG.DAT;1", "D1", "HUNDRED.BIN;1", "LONG", "MANY",
                                                       "SYSTEM.CNF;1"}));
    ASSERT_EQ(root.size(), 7u);
    EXPECT_EQ(root[3].size, 100u);
    EXPECT_EQ(root[3].attribute, 0u);
    // The sector is the file's: its bytes are the file's.
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back((char)(i * 7 + 3));
    EXPECT_EQ(guest_bytes(kDisc + 2048 * root[3].sector, 100), hundred);
    // The result is the address past the name's terminator in the cache.
    EXPECT_EQ(root[0].result, 0x52ACu + 24 * 1 + 12 + 2);
    EXPECT_EQ(root[3].result, 0x52ACu + 24 * 4 + 12 + 14);
    // The search's own descriptor (number 15) stays free; the listing, run
    // to its end, holds it no longer.
    EXPECT_EQ(ram32(kDesc + 44 * 15), 0u);
    EXPECT_EQ(ram32(0x4BF4), 0u) << "the listing is over";
    const std::vector<Out> started = run({B(0x42, text(0, "cdrom:\\MANY\\*"), kEntry)});
    ASSERT_NE(started[0].v0, 0u);
    EXPECT_EQ(ram32(0x4BF4), kDesc + 44 * 15) << "held while the listing runs";

    const std::vector<Listed> many = list("cdrom:\\MANY\\*");
    ASSERT_EQ(many.size(), 39u) << "the parent and the 38 files of the first 40 records";
    EXPECT_EQ(many[0].name, "\x01");
    for (int i = 0; i < 38; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "F%02d.TXT;1", i);
        EXPECT_EQ(many[i + 1].name, n);
    }
    EXPECT_EQ(ram32(0x4BF4), 0u) << "the listing is over";
    // The 40th entry's name of 14 bytes, listed whole.
    const std::vector<Listed> lng = list("cdrom:\\LONG\\N*");
    ASSERT_EQ(lng.size(), 38u);
    EXPECT_EQ(lng.back().name, "N0000037.TXT;1");
    EXPECT_EQ(lng.back().size, 17u);
}

TEST_F(Listing, PatternsAreUpperCasedAndFilledWithQuestionMarks) {
    start();
    struct Row {
        const char* path;
        std::string pattern;
        std::vector<std::string> names;
    } rows[] = {
        {"cdrom:\\many\\f1*", "\\MANY\\F1????????????", {}},
        {"cdrom:ABC*", "ABC" + std::string(17, '?'), {}},
        {"cdrom:*.EXE", std::string(20, '?'), {"\x01", "BIG.DAT;1", "D1", "HUNDRED.BIN;1", "LONG", "MANY", "SYSTEM.CNF;1"}},
        {"cdrom:\\MANY\\F0?.TXT;1", "\\MANY\\F0?.TXT;1", {}},
        {"cdrom:SYSTEM.CNF;1", "SYSTEM.CNF;1", {"SYSTEM.CNF;1"}},
        {"cdrom:HUNDRED.B??", "HUNDRED.B??", {}},  // the name goes on: no match
        {"cdrom:HUNDRED.BIN??", "HUNDRED.BIN??", {"HUNDRED.BIN;1"}},
    };
    rows[0].names = {};
    for (int i = 10; i < 20; ++i) rows[0].names.push_back("F" + std::to_string(i) + ".TXT;1");
    for (int i = 0; i < 10; ++i) rows[3].names.push_back("F0" + std::to_string(i) + ".TXT;1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(names(list(r.path)), r.names);
        EXPECT_EQ(guest_text(0x5288), r.pattern);
    }
}

TEST_F(Listing, ASearchEndsWithAReadADiscChangeOrWithoutAFirstFile) {
    start();
    // Next file before any first file finds nothing.
    std::vector<Out> out = run({B(0x43, kEntry)});
    EXPECT_EQ(out[0].v0, 0u);
    EXPECT_EQ(ram32(0x4BF4), 0u);
    // A read between first and next ends the search.
    out = run({B(0x32, text(1, "cdrom:\\SYSTEM.CNF"), 1), B(0x42, text(0, "cdrom:\\MANY\\*"), kEntry),
               B(0x43, kEntry), B(0x34, 0, kBuffer, 2048), B(0x43, kEntry), B(0x36, 0)});
    EXPECT_NE(out[1].v0, 0u);
    EXPECT_EQ(guest_text(kEntry), "F00.TXT;1");
    EXPECT_NE(out[3].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[4].v0, 0u);
    // A changed disc with the lid shown ends it, and the old signature stays.
    const u32 pt = ram32(kDisc + 16 * 2048 + 140);
    out = run({B(0x42, text(0, "cdrom:\\MANY\\*"), kEntry), store(kDisc + pt * 2048 + 2040, 0x12345678u),
               store(kCtl + 0x0C, 0x10), B(0x43, kEntry)});
    const u32 before = ram32(0x5E34);
    EXPECT_NE(out[0].v0, 0u);
    EXPECT_EQ(out[3].v0, 0u);
    EXPECT_EQ(ram32(0x5E34), before);
    // A pattern of 24 bytes lists nothing and leaves the search's pattern.
    const std::string pattern_before = guest_text(0x5288);
    out = run({store(kCtl + 0x0C, 0), B(0x42, text(0, "cdrom:" + std::string(23, 'F')), kEntry),
               B(0x42, text(1, "cdrom:" + std::string(24, 'F') + "*"), kEntry)});
    EXPECT_EQ(out[1].v0, 0u);
    EXPECT_EQ(out[2].v0, 0u);
    EXPECT_EQ(guest_text(0x5288), std::string(23, 'F')) << "23 bytes were taken, 24 were not";
    EXPECT_NE(pattern_before, guest_text(0x5288));
}

TEST_F(Directory, RenameAndTheDeviceCallsLeaveNoDescriptorInUse) {
    start();
    struct Row {
        const char* name;
        u32 call;
        std::string a, b;
        u32 result, errno_word;
    } rows[] = {
        {"rename, units differ", 0x44, "cdrom:\\A", "cdrom1:\\B", 0, 18},
        {"rename, units differ, no new device", 0x44, "cdrom:\\A", "nope1:\\B", 0, 18},
        {"rename, no new device", 0x44, "cdrom:\\A", "nope:\\B", 0, 19},
        {"rename, no old device", 0x44, "nope:\\A", "cdrom:\\B", 0, 19},
        {"rename on the disc", 0x44, "cdrom:\\A", "cdrom:\\B", 0, 22},
        {"per-unit call", 0x41, "cdrom:", "", 0, 22},
        {"per-unit call, no device", 0x41, "nope:", "", 0, 19},
        {"per-file call", 0x45, "cdrom:\\SYSTEM.CNF", "", 0, 22},
        {"per-file call, no device", 0x45, "nope:\\X", "", 0, 19},
        {"first file, no device", 0x42, "nope:*", "", 0, 19},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const u32 second = r.call == 0x42 ? kEntry : text(1, r.b);
        const std::vector<Out> out =
            run({B(0x32, text(2, "cdrom:\\SYSTEM.CNF"), 1), store(kErrno, 0), B(r.call, text(0, r.a), second)});
        EXPECT_EQ(out[0].v0, 0u);
        EXPECT_EQ(out[2].v0, r.result);
        EXPECT_EQ(out[2].errno_word, r.errno_word);
        for (u32 n = 1; n < 16; ++n) EXPECT_EQ(ram32(kDesc + 44 * n), 0u) << "descriptor " << n;
        EXPECT_NE(ram32(kDesc), 0u) << "the open file stays open";
        run({B(0x36, 0)});
    }
    EXPECT_EQ(ram32(0x4BF4), 0u) << "a first file that fails holds no descriptor";
    EXPECT_EQ(ram32(kDesc + 44 * 15), 0u);
}

}  // namespace
}  // namespace bios_test
