// The game's file loader on the real controller, on the stand-in disc and on
// copies of it made in the test: loads that end inside their first sector
// write nothing past their bytes, an empty directory entry loads nothing, and
// a disc cut short ends the read with the drive's error.
#include <algorithm>
#include <filesystem>

#include "loader/iso_fixture.h"
#include "runtime/cpu/cycles.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kCdLoad = 0x80010A00u, kFront = 0x8001034Cu, kDirLoad = 0x80010698u, kDrawSync = 0x8002AC24u,
              kErrText = 0x80015778u, kDir = 0x8007FEB8u, kLastSize = 0x8007B8D8u, kErrByte = 0x8007BA21u,
              kNameBuf = 0x8007F920u, kBuf = 0x80100000u, kFileName = 0x801A0000u, kCdInit = 0x8002ECA8u,
              kCdControl = 0x80031D18u, kDestPtr = 0x8007BA2Cu, kSumResult = 0x8007BA0Cu, kCdReady = 0x8007B930u;
constexpr u8 kGuard = 0xEE;

// One entry of the prepared file's head.
struct Entry {
    u32 at, size, offset, sum;
};

class LoaderRepairs : public RealController {
protected:
    void SetUp() override {
        RealController::SetUp();
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
        iso = disc_test::read_all(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso");
        const size_t dir = find_record(iso, root_lba(iso), "DATA");
        ASSERT_NE(dir, 0u);
        record = find_record(iso, le32(iso, dir + 2), "GAME.DAT;1");
        ASSERT_NE(record, 0u);
        file_at = (size_t)le32(iso, record + 2) * 2048;
        file.assign(iso.begin() + file_at, iso.begin() + file_at + le32(iso, record + 10));
        poke_text(kNameBuf, "\\DATA\\GAME.DAT;1");
    }
    Entry entry(const std::string& name) const {
        for (u32 e = 0; e < 0x2990u && file[e] != 0; e += 40)
            if (std::string((const char*)&file[e]) == name)
                return {e, le32(file, e + 0x1C), le32(file, e + 0x20), le32(file, e + 0x24)};
        ADD_FAILURE() << name << " is not in the prepared file";
        return {};
    }
    // A copy of the stand-in ISO (changed by `edit`) put in the drive.
    void mount_copy(const std::string& name, const std::function<void(std::vector<u8>&)>& edit) {
        std::vector<u8> copy = iso;
        edit(copy);
        const std::string path = disc_test::work_dir() + "/" + name + ".iso";
        disc_test::write_all(path, copy);
        const char* roster[1] = {path.c_str()};
        cdrom_disc_roster_set(roster, 1, 1);
        cdrom_init(path.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1) << path;
    }
    u32 error_texts() const {
        return (u32)std::count_if(calls.begin(), calls.end(), [](const GuestCall& c) { return c.callee == kErrText; });
    }
    std::vector<u8> iso, file;
    size_t record = 0, file_at = 0;
};

// A request that ends inside its first sector is placed by the head alone:
// nothing after its bytes changes, up to the sector after the head.
TEST_F(LoaderRepairs, ARequestEndingInsideItsFirstSectorWritesOnlyItsBytes) {
    struct Case {
        u32 offset, count;
    } cases[] = {{100, 50}, {100, 1000}, {100, 1948}, {2047, 1}};
    for (const Case& c : cases) {
        const u32 head = (2048 - (c.offset & 0x7FF)) % 2048, guarded = head + 2048;
        poke_bytes(kBuf, std::vector<u8>(guarded + 16, kGuard));
        ASSERT_EQ(run(kCdLoad, {kNameBuf, c.offset, c.count, kBuf}), kBuf) << c.offset << "+" << c.count;
        EXPECT_EQ(bytes_at(kBuf, c.count),
                  std::vector<u8>(file.begin() + c.offset, file.begin() + c.offset + c.count))
            << c.offset << "+" << c.count;
        EXPECT_EQ(bytes_at(kBuf + c.count, guarded + 16 - c.count), std::vector<u8>(guarded + 16 - c.count, kGuard))
            << c.offset << "+" << c.count << ": bytes written past the request";
        EXPECT_EQ(ram32(kLastSize), c.count);
    }
}

// SMALL.BIN (300 bytes, off a sector boundary inside the prepared file) loaded
// whole through the front end: its bytes, its sum, and nothing after them.
TEST_F(LoaderRepairs, AWholeSmallFileThroughTheFileLoaderStaysInItsBuffer) {
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), kDir);
    const Entry small = entry("SMALL.BIN");
    ASSERT_EQ(small.size, 300u);
    ASSERT_LT(small.offset % 2048 + small.size, 2048u) << "inside one sector";
    const u32 guarded = 2048 - small.offset % 2048 + 2048;
    poke_text(kFileName, "SMALL.BIN");
    poke_bytes(kBuf, std::vector<u8>(guarded + 16, kGuard));
    calls.clear();
    ASSERT_EQ(run(kFront, {kFileName, kBuf, 0, 0}), kBuf);
    EXPECT_EQ(bytes_at(kBuf, small.size),
              std::vector<u8>(file.begin() + small.offset, file.begin() + small.offset + small.size));
    EXPECT_EQ(bytes_at(kBuf + small.size, guarded + 16 - small.size),
              std::vector<u8>(guarded + 16 - small.size, kGuard));
    EXPECT_EQ(error_texts(), 0u);
}

// A directory entry of size 0 (a disc whose prepared file lists SMALL.BIN
// with size 0 and sum 0) is an empty load: nothing read, nothing written,
// the last-load size 0, no error text; the caller's buffer is returned, and
// with destination 0 (no buffer to give) -1.
TEST_F(LoaderRepairs, AnEmptyDirectoryEntryLoadsNothing) {
    mount_copy("empty-entry", [this](std::vector<u8>& d) {
        const Entry small = entry("SMALL.BIN");
        for (u32 k = 0; k < 4; ++k) d[file_at + small.at + 0x1C + k] = d[file_at + small.at + 0x24 + k] = 0;
    });
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), kDir);
    ASSERT_EQ(ram32(kDir + entry("SMALL.BIN").at + 0x1C), 0u) << "the directory from the changed disc";
    poke_text(kFileName, "SMALL.BIN");
    const struct {
        u32 destination, result;
    } cases[] = {{kBuf, kBuf}, {0u, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        poke_bytes(kBuf, std::vector<u8>(0x1000, kGuard));
        poke32(kLastSize, 0x1234u);
        calls.clear();
        g_mmio.writes.clear();
        EXPECT_EQ(run(kFront, {kFileName, c.destination, 0, 0}), c.result);
        EXPECT_EQ(ram32(kLastSize), 0u);
        EXPECT_EQ(bytes_at(kBuf, 0x1000), std::vector<u8>(0x1000, kGuard));
        EXPECT_EQ(error_texts(), 0u);
        EXPECT_EQ(commands(), "") << "nothing read";
    }
}

// The disc cut short inside the prepared file: a read of sectors past the
// image's end stops with the drive's error (INT5 with the error and seek-error
// bits), so the CD-path load fails with the read-error byte set, and the
// front end counts its tries and shows its error text.
TEST_F(LoaderRepairs, ADiscCutShortEndsTheReadWithTheDrivesError) {
    const Entry big = entry("BIG.BIN");
    ASSERT_GT(big.size, 3u * 2048);
    const size_t cut = (file_at + big.offset) / 2048 + 2;  // BIG.BIN's third sector is gone
    mount_copy("cut-short", [cut](std::vector<u8>& d) { d.resize(cut * 2048); });
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), kDir) << "the head is still on the disc";
    poke_bytes(kBuf, std::vector<u8>(big.size, kGuard));
    EXPECT_EQ(run(kCdLoad, {kNameBuf, big.offset, big.size, kBuf}), 0u);
    EXPECT_EQ(ram8(kErrByte), 1u);
    // The sectors that exist arrived before the error.
    const u32 present = (u32)(cut * 2048 - file_at - big.offset);
    EXPECT_EQ(bytes_at(kBuf, present), std::vector<u8>(file.begin() + big.offset, file.begin() + big.offset + present));
    // Through the front end with the caller's count (no byte sum to catch it).
    poke_text(kFileName, "BIG.BIN");
    let_run(kCdLoad);
    calls.clear();
    EXPECT_EQ(run(kFront, {kFileName, kBuf, 0, big.size}), 0xFFFFFFFFu);
    EXPECT_EQ(error_texts(), 1u);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const GuestCall& c) { return c.callee == kCdLoad; }), 31);
}

// A CHD of the stand-in whose hunk holding BIG.BIN's last sector cannot be
// read: the drive ends each read of it with its error instead of zeros, so
// the CD-path load fails with the read-error byte set, and the whole-file
// load through the front end counts its tries and ends with its error text
// and -1.
TEST_F(LoaderRepairs, AnUnreadableHunkInsideGameDatMakesTheLoaderCountItsTries) {
    if (std::string(ZENDREL_CHDMAN).empty()) GTEST_SKIP() << "chdman was not found (scripts/setup.sh installs it)";
    const Entry big = entry("BIG.BIN");
    const u32 last = (u32)((file_at + big.offset + big.size - 1) / 2048);
    ASSERT_GT(last / 8, (file_at + 0x2990 - 1) / 2048 / 8) << "the head lies in a hunk of its own";
    const std::string chd = disc_test::chd_with_unreadable_hunk(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.cue",
                                                                last, disc_test::work_dir() + "/game-dat-hunk.chd");
    const char* roster[1] = {chd.c_str()};
    cdrom_disc_roster_set(roster, 1, 1);
    cdrom_init(chd.c_str());
    ASSERT_EQ(cdrom_has_disc(), 1) << chd;
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), kDir) << "the head reads";
    poke_bytes(kBuf, std::vector<u8>(big.size, kGuard));
    EXPECT_EQ(run(kCdLoad, {kNameBuf, big.offset, big.size, kBuf}), 0u);
    EXPECT_EQ(ram8(kErrByte), 1u);
    poke_text(kFileName, "BIG.BIN");
    let_run(kCdLoad);
    calls.clear();
    EXPECT_EQ(run(kFront, {kFileName, kBuf, 0, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(error_texts(), 1u);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const GuestCall& c) { return c.callee == kCdLoad; }), 31);
}

// GAME.DAT's directory record names an extent past the image's end: the
// search finds the record as it stands, and the load of its first bytes
// meets the drive's error, unplayed, through the sector read.
TEST_F(LoaderRepairs, AFileWhoseExtentLiesPastTheDiscsEnd) {
    const u32 past = (u32)(iso.size() / 2048) + 40;
    mount_copy("extent-past-end", [this, past](std::vector<u8>& d) {
        for (u32 k = 0; k < 4; ++k) {
            d[record + 2 + k] = (u8)(past >> (8 * k));
            d[record + 9 - k] = (u8)(past >> (8 * k));
        }
    });
    poke_bytes(kBuf, std::vector<u8>(4096, kGuard));
    EXPECT_EQ(run(kCdLoad, {kNameBuf, 0, 100, kBuf}), 0u);
    EXPECT_EQ(ram8(kErrByte), 1u);
    auto bcd = [](u32 v) { return (u8)(v / 10 * 16 + v % 10); };
    const u32 msf = past + 150;
    EXPECT_EQ(bytes_at(0x800828A8u, 3), (std::vector<u8>{bcd(msf / 4500), bcd(msf / 75 % 60), bcd(msf % 75)}))
        << "the file record as the disc gives it";
    EXPECT_EQ(bytes_at(kBuf, 4096), std::vector<u8>(4096, kGuard)) << "nothing placed";
}

// A directory entry of the prepared file whose offset points past the disc's
// end: the front end's tries all meet the drive's error; the error text, -1.
TEST_F(LoaderRepairs, ADirectoryEntryPointingPastTheDiscsEnd) {
    const u32 offset = (u32)(iso.size() - file_at) + 8 * 2048;
    mount_copy("entry-past-end", [this, offset](std::vector<u8>& d) {
        const Entry small = entry("SMALL.BIN");
        for (u32 k = 0; k < 4; ++k) d[file_at + small.at + 0x20 + k] = (u8)(offset >> (8 * k));
    });
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), kDir);
    poke_text(kFileName, "SMALL.BIN");
    poke_bytes(kBuf, std::vector<u8>(4096, kGuard));
    let_run(kCdLoad);
    calls.clear();
    EXPECT_EQ(run(kFront, {kFileName, kBuf, 0, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(error_texts(), 1u);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const GuestCall& c) { return c.callee == kCdLoad; }), 31);
    EXPECT_EQ(bytes_at(kBuf, 4096), std::vector<u8>(4096, kGuard));
}

// The lid opened while a load's read is under way, once its first sector is
// placed: the drive stops and answers with its lid-open error, the sector
// callback raises the read-error byte and the CD-path load fails. The front
// end restarts the CD library after each failed try; the restart succeeds
// with the lid open, so every try counts and the 31 tries are used up long
// before the lid closes (two seconds of guest time): the error text, -1.
// Once the lid has closed, the same load reads the whole file.
TEST_F(LoaderRepairs, TheLidOpenedDuringALoadFailsItsTriesThenALoadAfterTheLidClosesSucceeds) {
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), kDir);
    ASSERT_EQ(ram32(kCdReady), 1u);
    const Entry big = entry("BIG.BIN");
    ASSERT_GT(big.size, 3u * 2048);
    poke_text(kFileName, "BIG.BIN");
    poke_bytes(kBuf, std::vector<u8>(big.size + 16, kGuard));
    auto count = [this](u32 callee) {
        return (u32)std::count_if(calls.begin(), calls.end(), [=](const GuestCall& c) { return c.callee == callee; });
    };
    bool opened = false, error_byte = false;
    u32 loads_at_open = 0;
    u64 opened_at = 0;
    g_block_end_watch = [&] {
        const u32 dest = ram32(kDestPtr);
        if (!opened && dest > kBuf && dest < kBuf + big.size) {
            debug_force_cd_reinsert();
            opened = true;
            opened_at = psx_cycle_count;
            loads_at_open = count(kCdLoad);
        }
        if (opened) error_byte |= ram8(kErrByte) == 1;
    };
    let_run(kCdLoad);
    let_run(kCdControl);
    calls.clear();
    EXPECT_EQ(run(kFront, {kFileName, kBuf, 0, 0}), 0xFFFFFFFFu);
    g_block_end_watch = nullptr;
    ASSERT_TRUE(opened) << "the read placed its first sector";
    EXPECT_EQ(loads_at_open, 1u);
    EXPECT_TRUE(error_byte) << "the sector callback saw the drive's error";
    EXPECT_EQ(count(kCdLoad), 31u);
    EXPECT_EQ(count(kCdControl), 31u) << "a restart after every failed try";
    EXPECT_EQ(error_texts(), 1u);
    EXPECT_EQ(cdrom_has_disc(), 0) << "the lid is still open";
    // Guest time passes (half a second at a time; the harness has no
    // vertical blanks) until the lid has closed.
    for (u32 n = 0; n < 8 && !cdrom_has_disc(); ++n) psx_advance_cycles_slow(16934400);
    ASSERT_GE(psx_cycle_count, opened_at + 67737600u) << "two seconds with the lid open";
    ASSERT_EQ(cdrom_has_disc(), 1);
    poke_bytes(kBuf, std::vector<u8>(big.size + 16, kGuard));
    calls.clear();
    EXPECT_EQ(run(kFront, {kFileName, kBuf, 0, 0}), kBuf);
    EXPECT_EQ(count(kCdLoad), 1u);
    EXPECT_EQ(count(kCdControl), 0u);
    EXPECT_EQ(bytes_at(kBuf, big.size), std::vector<u8>(file.begin() + big.offset, file.begin() + big.offset + big.size));
    EXPECT_EQ(bytes_at(kBuf + big.size, 16), std::vector<u8>(16, kGuard));
    EXPECT_EQ(ram32(kSumResult), 1u);
    EXPECT_EQ(error_texts(), 0u);
}

// A tree made by xorriso in the test, in the drive: the search finds each
// file through the path table and directory sectors the drive reads, unplayed,
// and a file of it loads through the CD-path load; names not on it are not
// found and leave the record as it was.
TEST_F(LoaderRepairs, TheSearchAndTheLoadOnATreeMadeInTheTest) {
    const std::vector<IsoFile> files = {
        {"ROOT.TXT", "in the root"},
        {"D1/D2/D3/D4/D5/D6/SIX.TXT", "six down"},
        {"ODD/IN.TXT", "odd parent"},
        {"PA/SUB/X.TXT", std::string(3000, 'x') + "end of x"},
        {"PB/SUB/Y.TXT", "y under pb"},
    };
    const std::vector<u8>& tree = make_iso("repairs-tree", files);
    const std::string path = disc_test::work_dir() + "/search-repairs-tree.iso";
    const char* roster[1] = {path.c_str()};
    cdrom_disc_roster_set(roster, 1, 1);
    cdrom_init(path.c_str());
    ASSERT_EQ(cdrom_has_disc(), 1);
    ASSERT_EQ(run(kCdInit), 1u) << "the CD library started on the tree";
    struct Case {
        const char* path;
        std::vector<std::string> dirs;  // the directories down to the file
        const char* id;                 // the file's record; null: not found
    } cases[] = {
        {"\\ROOT.TXT;1", {}, "ROOT.TXT;1"},
        {"\\D1\\D2\\D3\\D4\\D5\\D6\\SIX.TXT;1", {"D1", "D2", "D3", "D4", "D5", "D6"}, "SIX.TXT;1"},
        {"\\ODD\\IN.TXT;1", {"ODD"}, "IN.TXT;1"},
        {"\\PB\\SUB\\Y.TXT;1", {"PB", "SUB"}, "Y.TXT;1"},
        {"\\PA\\SUB\\X.TXT;1", {"PA", "SUB"}, "X.TXT;1"},
        {"\\PA\\SUB\\Y.TXT;1", {}, nullptr},
        {"\\NONE.TXT;1", {}, nullptr},
    };
    auto bcd = [](u32 v) { return (u8)(v / 10 * 16 + v % 10); };
    for (const Case& c : cases) {
        poke_bytes(kRecAt, std::vector<u8>(24, 0xA5));
        poke_text(kPathAt, c.path);
        const u32 v = run(kSearch, {kRecAt, kPathAt});
        if (!c.id) {
            EXPECT_EQ(v, 0u) << c.path;
            EXPECT_EQ(bytes_at(kRecAt, 24), std::vector<u8>(24, 0xA5)) << c.path;
            continue;
        }
        ASSERT_NE(v, 0u) << c.path;
        u32 lba = root_lba(tree);
        for (const std::string& d : c.dirs) {
            const size_t r = find_record(tree, lba, d);
            ASSERT_NE(r, 0u) << d;
            lba = le32(tree, r + 2);
        }
        const size_t r = find_record(tree, lba, c.id);
        ASSERT_NE(r, 0u) << c.id;
        const u32 msf = le32(tree, r + 2) + 150;
        EXPECT_EQ(bytes_at(kRecAt, 3), (std::vector<u8>{bcd(msf / 4500), bcd(msf / 75 % 60), bcd(msf % 75)}))
            << c.path;
        EXPECT_EQ(ram32(kRecAt + 4), le32(tree, r + 10)) << c.path;
    }
    // X.TXT by name from an offset inside its first sector to past its second.
    poke_text(kFileName, "\\PA\\SUB\\X.TXT;1");
    poke_bytes(kBuf, std::vector<u8>(4096, kGuard));
    ASSERT_EQ(run(kCdLoad, {kFileName, 1000, 0, kBuf}), kBuf);
    const std::string& x = files[3].data;
    EXPECT_EQ(ram32(kLastSize), x.size() - 1000);
    EXPECT_EQ(bytes_at(kBuf, (u32)x.size() - 1000), std::vector<u8>(x.begin() + 1000, x.end()));
    EXPECT_EQ(ram8(kBuf + (u32)x.size() - 1000), kGuard);
}

}  // namespace
}  // namespace game_test
