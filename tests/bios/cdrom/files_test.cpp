// The CD-ROM file operations through the file calls B(32h) open, B(34h) read
// and B(33h) lseek from the MIPS driver: names resolved by the ISO 9660 layer
// on a disc made by xorriso, whole-sector reads, the disc check, and the
// refusals of outside input that does not fit its buffers.
#include <gtest/gtest.h>

#include "bios/cdrom/cdrom_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

using Files = CdromMachine;

std::string file_data(const std::string& path) {
    for (const DiscFile& f : disc_files())
        if (f.path == path) return f.data;
    ADD_FAILURE() << "no file " << path;
    return {};
}

TEST_F(Files, SystemCnfOpensWithoutSuffixInEitherCaseAndReads) {
    start();
    const std::string cnf = file_data("SYSTEM.CNF");
    const char* names[] = {"cdrom:\\SYSTEM.CNF", "cdrom:\\system.cnf", "cdrom:\\SYSTEM.CNF;1", "cdrom:\\SyStEm.CnF"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::vector<Out> out = run({B(0x32, text(0, name), 1), B(0x34, 0, kBuffer, 2048), B(0x36, 0)});
        ASSERT_EQ(out[0].v0, 0u) << "descriptor 0";
        EXPECT_EQ(out[1].v0, cnf.size());
        EXPECT_EQ(guest_bytes(kBuffer, (u32)cnf.size()), cnf);
        EXPECT_EQ(ram32(kDesc + 0x10), (u32)cnf.size()) << "position";
        EXPECT_EQ(ram32(kDesc + 0x20), (u32)cnf.size()) << "size";
        EXPECT_EQ(ram32(kDesc + 0x04), ram32(0x5E34)) << "the volume signature";
    }
    // A name with ';' anywhere is looked up as it stands.
    const std::vector<Out> out = run({B(0x32, text(0, "cdrom:\\SYSTEM.CNF;"), 1)});
    EXPECT_EQ(out[0].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[0].errno_word, 2u);
    EXPECT_EQ(ram32(kDesc), 0u) << "the failed open gave its descriptor back";
}

TEST_F(Files, ReadsCountWholeSectorsAndStopAtTheFileEnd) {
    start();
    const std::string hundred = file_data("HUNDRED.BIN"), big = file_data("BIG.DAT");
    for (u32 a = kBuffer; a < kBuffer + 0x3000; a += 4) poke32(a, 0xEEEEEEEEu);
    const u32 buf2 = kBuffer + 0x4000;
    const std::vector<Out> out = run({
        B(0x32, text(0, "cdrom:\\HUNDRED.BIN"), 1),  // 0
        B(0x34, 0, kBuffer, 4096),                    // 100 of 4,096
        B(0x34, 0, kBuffer, 2048),                    // position 100: 22
        B(0x33, 0, 0, 0),                             // back to 0
        B(0x34, 0, kBuffer, 0),                       // 0 sectors: 0
        B(0x34, 0, kBuffer, 100),                     // not a multiple: 22
        B(0x34, 0, kBuffer, 0xFFFFF800u),             // negative: 22
        B(0x33, 0, 100, 0),                           // the size itself
        B(0x34, 0, kBuffer, 0),                       // 22, not 0
        B(0x32, text(1, "cdrom:\\BIG.DAT"), 1),       // 1
        B(0x33, 1, 2048, 0),
        B(0x34, 1, buf2, 4096),                       // sectors 1 and 2: 2,348 bytes left
        B(0x34, 1, buf2, 2048),                       // position 4,396: 22
    });
    EXPECT_EQ(out[0].v0, 0u);
    EXPECT_EQ(out[1].v0, 100u);
    EXPECT_EQ(guest_bytes(kBuffer, 100), hundred);
    EXPECT_NE(ram32(kBuffer + 4092), 0xEEEEEEEEu) << "4,096 bytes delivered: two whole sectors";
    EXPECT_EQ(ram32(kBuffer + 4096), 0xEEEEEEEEu) << "not one byte more";
    EXPECT_EQ(out[2].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[2].errno_word, 22u);
    EXPECT_EQ(out[4].v0, 0u);
    for (int i : {5, 6, 8}) {
        EXPECT_EQ(out[i].v0, 0xFFFFFFFFu) << i;
        EXPECT_EQ(out[i].errno_word, 22u) << i;
    }
    EXPECT_EQ(ram32(kDesc + 0x10), 100u) << "a failed read leaves the position";
    EXPECT_EQ(out[11].v0, 2348u);
    EXPECT_EQ(guest_bytes(buf2, 2348), big.substr(2048));
    EXPECT_EQ(out[12].errno_word, 22u);
    EXPECT_TRUE(reports().empty());
    // A read of 0 bytes asks the sector reader for 0 sectors.
    const u32 reads = ctl(0x38);
    const std::vector<Out> zero = run({B(0x34, 1, buf2, 0), B(0x33, 1, 0, 0), B(0x34, 1, buf2, 0)});
    EXPECT_EQ(zero[0].errno_word, 22u) << "position 4,396";
    EXPECT_EQ(zero[2].v0, 0u);
    EXPECT_EQ(ctl(0x38), reads + 3) << "the volume check's two sectors and the file's none";
    EXPECT_EQ(ctl(0x48), 0u);
}

TEST_F(Files, ReadIntoTheSectorBufferDeliversTheFileData) {
    start();
    const std::string cnf = file_data("SYSTEM.CNF");
    const std::vector<Out> out = run({B(0x32, text(0, "cdrom:\\SYSTEM.CNF"), 1), B(0x34, 0, 0x8598, 2048)});
    EXPECT_EQ(out[1].v0, cnf.size());
    EXPECT_EQ(guest_bytes(0x8598, (u32)cnf.size()), cnf);
}

TEST_F(Files, DepthsAndTheFirstFortyRecordsOfADirectory) {
    start();
    struct Row {
        const char* path;
        bool found;
    } rows[] = {
        {"cdrom:\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\SEVEN.TXT", true},
        {"cdrom:\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\D8\\EIGHT.TXT", false},  // an eighth level
        {"cdrom:\\MANY\\F00.TXT", true},
        {"cdrom:\\MANY\\F37.TXT", true},   // the 40th record
        {"cdrom:\\MANY\\F38.TXT", false},  // the 41st
        {"cdrom:\\MANY\\F44.TXT", false},
        {"cdrom:\\NOPE\\F00.TXT", false},
        {"cdrom:\\MANY\\F0", false},  // a pattern that ends before the name
        {"cdrom:\\LONG\\N0000036.TXT", true},
        {"cdrom:\\LONG\\N0000037.TXT", true},  // a 12-character name in the 40th entry
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        const std::vector<Out> out = run({B(0x32, text(0, r.path), 1), B(0x34, 0, kBuffer, 2048), B(0x36, 0)});
        if (!r.found) {
            EXPECT_EQ(out[0].v0, 0xFFFFFFFFu);
            EXPECT_EQ(out[0].errno_word, 2u);
            continue;
        }
        ASSERT_EQ(out[0].v0, 0u);
        std::string p = std::string(r.path).substr(7);
        for (char& c : p)
            if (c == '\\') c = '/';
        const std::string data = file_data(p);
        EXPECT_EQ(out[1].v0, data.size());
        EXPECT_EQ(guest_bytes(kBuffer, (u32)data.size()), data);
    }
    EXPECT_EQ(ram32(0x566C) > 40, true) << "the 40th name's tail lies in the count word";
    EXPECT_EQ(guest_text(0x52AC + 24 * 39 + 12), "N0000037.TXT;1");
}

TEST_F(Files, ADiscOtherThanTheOneAtOpenFailsTheReadWith16) {
    start();
    // The path table's sector: one of its words after the records changes.
    const u32 pt = ram32(kDisc + 16 * 2048 + 140);
    const u32 spare = kDisc + pt * 2048 + 2040;
    std::vector<Out> out = run({B(0x32, text(0, "cdrom:\\SYSTEM.CNF"), 1), store(spare, 0x5A5A5A5Au),
                                B(0x34, 0, kBuffer, 2048)});
    EXPECT_EQ(out[2].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[2].errno_word, 16u);
    EXPECT_EQ(ram32(kDesc + 0x10), 0u);
    // Opened again on the new disc it reads; with the lid bit shown it fails.
    out = run({B(0x36, 0), B(0x32, text(0, "cdrom:\\SYSTEM.CNF"), 1), B(0x34, 0, kBuffer, 2048),
               store(kCtl + 0x0C, 0x10), B(0x33, 0, 0, 0), B(0x34, 0, kBuffer, 2048)});
    EXPECT_EQ(out[2].v0, file_data("SYSTEM.CNF").size());
    EXPECT_EQ(out[5].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[5].errno_word, 16u);
}

TEST_F(Files, AVolumeWithAnotherIdentifierIsRefusedAndTheOldStateKept) {
    start();
    const u32 count = ram32(0x5E30), signature = ram32(0x5E34);
    std::vector<u8> pt(g_psx_ram + 0x5674, g_psx_ram + 0x5E30);
    g_psx_ram[(kDisc + 16 * 2048 + 5) & 0x1FFFFF] = '2';  // CD002
    std::vector<Out> out = run({at(0xBFC03404u), store(kCtl + 0x0C, 0x10), B(0x32, text(0, "cdrom:\\SYSTEM.CNF"), 1)});
    EXPECT_EQ(out[0].v0, 0u);
    EXPECT_EQ(ram32(0x5E30), count);
    EXPECT_EQ(ram32(0x5E34), signature);
    EXPECT_TRUE(std::equal(pt.begin(), pt.end(), g_psx_ram + 0x5674));
    EXPECT_EQ(out[2].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[2].errno_word, 16u) << "the lid shows and the volume cannot be read";
    // From a fresh start the initialisation reports 0.
    reset();
    g_psx_ram[(kDisc + 16 * 2048 + 1) & 0x1FFFFF] = 'X';
    poke_bytes(kDisc, disc_iso());
    g_psx_ram[(kDisc + 16 * 2048 + 1) & 0x1FFFFF] = 'X';
    set_ctl(0, 3);
    set_ctl(4, kDisc);
    set_ctl(8, (u32)(disc_iso().size() / 2048));
    out = run({A(0x96), at(0xBFC02FB8u)});
    EXPECT_EQ(out[1].v0, 0u);
}

TEST_F(Files, CurrentDirectoryMakesRelativeNamesAndRefusesAnOverlongText) {
    start();
    const u32 chdir = ram32(0x5F18 + 0x30);  // the installed record's set current directory
    ASSERT_EQ(chdir, 0xBFC03A30u);
    const std::string long_dir = "\\" + std::string(127, 'a');
    std::vector<Out> out = run({at(chdir, 0, text(0, "\\many")), B(0x32, text(1, "cdrom:f01.txt"), 1),
                                B(0x34, 0, kBuffer, 2048), at(chdir, 0, text(2, long_dir)),
                                B(0x32, text(3, "cdrom:F02.TXT"), 1)});
    EXPECT_EQ(out[0].v0, 1u);
    EXPECT_EQ(guest_text(0x5E38), "\\MANY");
    EXPECT_EQ(out[1].v0, 0u);
    EXPECT_EQ(guest_bytes(kBuffer, 12), file_data("MANY/F01.TXT"));
    EXPECT_EQ(out[3].v0, 0u) << "128 bytes do not fit";
    EXPECT_EQ(guest_text(0x5E38), "\\MANY") << "the old text kept";
    EXPECT_EQ(out[4].v0, 1u) << "descriptor 1, still relative to \\MANY";
    // 127 bytes fit; a directory that does not exist is accepted.
    out = run({at(chdir, 0, text(0, long_dir.substr(0, 127)))});
    EXPECT_EQ(out[0].v0, 1u);
    EXPECT_EQ(guest_text(0x5E38), "\\" + std::string(126, 'A'));
    // With it the assembled relative path passes 127 bytes: nothing found.
    out = run({B(0x32, text(1, "cdrom:F02.TXT"), 1)});
    EXPECT_EQ(out[0].errno_word, 2u);
}

TEST_F(Files, NamesThatDoNotFitTheirBuffersFindNothing) {
    start();
    const std::string name33 = "cdrom:\\" + std::string(33, 'A');
    struct Row {
        std::string path;
        const char* why;
    } rows[] = {
        {"cdrom:\\" + std::string(34, 'A'), "34 bytes, the suffix and the terminator pass 36"},
        {"cdrom:\\" + std::string(35, 'A') + ";", "with ';' and 37 bytes"},
    };
    for (const Row& r : rows) {
        const std::vector<Out> out = run({B(0x32, text(0, r.path), 1)});
        EXPECT_EQ(out[0].v0, 0xFFFFFFFFu) << r.why;
        EXPECT_EQ(out[0].errno_word, 2u) << r.why;
    }
    // Components longer than the lookup's 44-byte buffer, directory or last,
    // find nothing (the lookup, called directly, returns to the driver with
    // its frame intact); so does a path of more than 127 bytes.
    const std::string many = "\\MANY\\";
    const std::vector<Out> out = run({at(0xBFC0310Cu, 0, text(0, "\\" + std::string(44, 'M') + "\\F00.TXT;1")),
                                      at(0xBFC0310Cu, 0, text(1, many + std::string(100, '?'))),
                                      at(0xBFC0310Cu, 0, text(2, many + std::string(43, '?'))),
                                      at(0xBFC0310Cu, 0, text(3, many + std::string(128 - many.size(), '?'))),
                                      at(0xBFC0310Cu, 0, text(4, many + std::string(127 - many.size(), '?')))});
    EXPECT_EQ(out[0].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[1].v0, 0xFFFFFFFFu) << "a last component of 100 bytes";
    EXPECT_EQ(out[2].v0, 0u) << "43 bytes of '?' match the own record";
    EXPECT_EQ(out[3].v0, 0xFFFFFFFFu) << "128 bytes";
    EXPECT_EQ(out[4].v0, 0xFFFFFFFFu) << "127 bytes, a last component of 121";
    // Nothing around the structures was written: the word past the current
    // directory and the frame words survive (the driver returned).
    EXPECT_EQ(ram32(0x5EB8), 0u);
}

// The records of a directory sector as the disc holds them: (offset, name).
std::vector<std::pair<u32, std::string>> records(const CdromMachine& m, const std::vector<u8>& iso, u32 lba) {
    (void)m;
    std::vector<std::pair<u32, std::string>> out;
    const u8* s = iso.data() + 2048 * lba;
    for (u32 off = 0; off < 2048 && s[off] != 0; off += s[off])
        out.push_back({off, std::string((const char*)s + off + 33, s[off + 32])});
    return out;
}

// Bad records on the disc: a file identifier of more than 15 bytes, a record
// running past the sector, and a directory sector that cannot be read.
TEST_F(Files, BadRecordsFindNothingAndAnUnreadableDirectoryFindsNothing) {
    start();
    const u32 many = ram32(0x5674 + 44 * 3 + 8), lng = ram32(0x5674 + 44 * 2 + 8);
    ASSERT_EQ(guest_text(0x5674 + 44 * 3 + 12), "MANY");
    ASSERT_EQ(guest_text(0x5674 + 44 * 2 + 12), "LONG");
    // F10's record swallows F11's and names 16 bytes; F12 parses as before.
    u32 f10 = 0;
    for (const auto& r : records(*this, disc_iso(), many))
        if (r.second == "F10.TXT;1") f10 = kDisc + 2048 * many + r.first;
    ASSERT_NE(f10, 0u);
    g_psx_ram[f10 & 0x1FFFFF] = 84;
    g_psx_ram[(f10 + 32) & 0x1FFFFF] = 16;
    // LONG's last record runs past the sector's end.
    const auto long_records = records(*this, disc_iso(), lng);
    ASSERT_EQ(long_records.size(), 40u);
    ASSERT_EQ(long_records.back().second, "N0000037.TXT;1");
    g_psx_ram[(kDisc + 2048 * lng + long_records.back().first) & 0x1FFFFF] = (u8)(2048 - long_records.back().first + 2);
    struct Row {
        const char* path;
        bool found;
    } rows[] = {
        {"cdrom:\\MANY\\F09.TXT", true},  {"cdrom:\\MANY\\F10.TXT", false}, {"cdrom:\\MANY\\F10.TXT;1", false},
        {"cdrom:\\MANY\\F11.TXT", false}, {"cdrom:\\MANY\\F12.TXT", true},  {"cdrom:\\LONG\\N0000036.TXT", true},
        {"cdrom:\\LONG\\N0000037.TXT", false},
    };
    for (const Row& r : rows) {
        const std::vector<Out> out = run({B(0x32, text(0, r.path), 1), B(0x36, 0)});
        EXPECT_EQ(out[0].v0, r.found ? 0u : 0xFFFFFFFFu) << r.path;
        if (!r.found) {
            EXPECT_EQ(out[0].errno_word, 2u) << r.path;
        }
    }
    EXPECT_EQ(ram32(0x566C), 39u) << "LONG: the parse ended before the 40th record";

    // The root cached, then MANY's sector cannot be read: its name is not
    // looked for among the root's records.
    set_ctl(0x100, 0);
    const std::vector<Out> out = run({B(0x32, text(0, "cdrom:\\SYSTEM.CNF"), 1), B(0x36, 0),
                                      store(kCtl + 0x24, 10), B(0x32, text(1, "cdrom:\\MANY\\SYSTEM.CNF"), 1)});
    EXPECT_EQ(out[0].v0, 0u);
    EXPECT_EQ(out[3].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[3].errno_word, 2u);
    std::vector<u32> codes;
    for (const auto& r : reports()) codes.push_back(r.second);
    std::vector<u32> want(10, 0x16);
    want.push_back(0x0C);
    EXPECT_EQ(codes, want);
}

// A path table written over the disc's: an identifier of 31 bytes is taken,
// one of 32 finds nothing (never cut to fit), and a record that starts in the
// sector but runs past it ends the parse.
TEST_F(Files, PathTableIdentifiersOver31BytesFindNothing) {
    start();
    const u32 root = ram32(0x5674 + 8), many = ram32(0x5674 + 44 * 3 + 8);
    const u32 pt = kDisc + 2048 * ram32(kDisc + 16 * 2048 + 140);
    std::vector<u8> table(2048 + 256, 0);
    size_t at_ = 0;
    auto record = [&](const std::string& id, u32 extent) {
        table[at_] = (u8)id.size();
        for (int b = 0; b < 4; ++b) table[at_ + 2 + b] = (u8)(extent >> (8 * b));
        table[at_ + 6] = 1;
        std::copy(id.begin(), id.end(), table.begin() + (long)at_ + 8);
        at_ += 8 + id.size() + (id.size() & 1);
    };
    const std::string fits = "MANY" + std::string(27, 'X'), over = "MANY" + std::string(28, 'Y');
    record(std::string(1, '\0'), root);
    record(fits, many);
    record(over, many);
    at_ = 2000;
    record(std::string(200, 'Z'), many);  // runs past the sector
    table.resize(2048);
    poke_bytes(pt, table);
    const std::vector<u8> fourth(g_psx_ram + 0x5674 + 44 * 3, g_psx_ram + 0x5674 + 44 * 4);
    // The names reach the lookup through the current directory (the open's
    // own buffer holds 36 bytes).
    const u32 chdir = 0xBFC03A30u;
    const std::vector<Out> out = run({at(0xBFC03404u), at(chdir, 0, text(3, "\\" + fits)),
                                      B(0x32, text(0, "cdrom:F00.TXT"), 1), at(chdir, 0, text(4, "\\" + over)),
                                      B(0x32, text(1, "cdrom:F00.TXT"), 1),
                                      at(chdir, 0, text(5, "\\" + over.substr(0, 31))),
                                      B(0x32, text(2, "cdrom:F00.TXT"), 1)});
    EXPECT_EQ(out[0].v0, 1u);
    EXPECT_EQ(ram32(0x5E30), 3u) << "the record past the sector was not taken";
    EXPECT_EQ(out[2].v0, 0u);
    EXPECT_EQ(out[4].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[4].errno_word, 2u);
    EXPECT_EQ(out[6].errno_word, 2u) << "not cut to 31 either";
    EXPECT_TRUE(std::equal(fourth.begin(), fourth.end(), g_psx_ram + 0x5674 + 44 * 3))
        << "nothing written into the fourth entry";
    EXPECT_EQ(g_psx_ram[0x5674 + 44 * 2 + 12], 0x5Cu) << "the long identifier is the byte nothing equals";
}

// The path lookup called directly (a0 first index, a1 path): the index of the
// first matching cache entry, '?' matching any byte and, once the name has
// ended, the rest of the pattern; a directory read once while it stays cached.
TEST_F(Files, PathLookupMatchesByteForByteWithQuestionMarks) {
    start();
    constexpr u32 kLookup = 0xBFC0310Cu;
    struct Row {
        u32 start;
        const char* path;
        u32 result;
    } rows[] = {
        {0, "\\MANY\\", 0},                       // the own record's empty name
        {1, "\\MANY\\", 0xFFFFFFFFu},
        {0, "\\MANY\\??", 0},                     // '?' matches the empty name at once
        {1, "\\MANY\\??", 1},                     // the parent's 0x01
        {0, "\\MANY\\F00.TXT;1", 2},
        {0, "\\MANY\\F00.TXT;1?X", 2},            // past the name's end '?' matches at once
        {0, "\\MANY\\F00.TXT;", 0xFFFFFFFFu},     // the pattern ends before the name
        {0, "\\MANY\\F0?.TXT;1", 2},
        {3, "\\MANY\\F0?.TXT;1", 3},
        {0, "\\MANY\\f00.txt;1", 0xFFFFFFFFu},    // case-sensitive here
        {0, "MANY\\F01.TXT;1", 3},                // relative to the empty current directory
        {0, "\\MANY\\\\F01.TXT;1", 0xFFFFFFFFu},  // an empty directory component names no directory
        {0, "\\MANY\\F37.TXT;1", 39},
        {0, "\\MANY\\F38.TXT;1", 0xFFFFFFFFu},
        {0xFFFFFFFFu, "\\MANY\\", 0},             // a negative start is the first entry
    };
    std::vector<Call> calls;
    for (size_t i = 0; i < std::size(rows); ++i) calls.push_back(at(kLookup, rows[i].start, text((u32)i, rows[i].path)));
    const u32 reads = ctl(0x38);
    const std::vector<Out> out = run(calls);
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(out[i].v0, rows[i].result) << rows[i].path;
    EXPECT_EQ(ctl(0x38), reads + 1) << "MANY's sector read once";
    EXPECT_EQ(ram32(0x52A8), 0u) << "the last match";
    // A volume reader run in between forces a new read.
    run({at(kLookup, 0, text(0, "\\MANY\\F00.TXT;1")), at(0xBFC03404u), at(kLookup, 0, text(0, "\\MANY\\F00.TXT;1"))});
    EXPECT_EQ(ctl(0x38), reads + 1 + 2 + 1);
    // A current directory without its leading backslash loses its first byte.
    poke_text(0x5E38, "MANY");
    EXPECT_EQ(run({at(kLookup, 0, text(0, "F00.TXT;1"))})[0].v0, 0xFFFFFFFFu);
    poke_text(0x5E38, "\\MANY");
    EXPECT_EQ(run({at(kLookup, 0, text(0, "F00.TXT;1"))})[0].v0, 2u);
}

}  // namespace
}  // namespace bios_test
