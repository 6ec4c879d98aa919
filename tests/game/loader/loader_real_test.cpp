// The game's file loader on the real controller with the stand-in disc: byte
// ranges of the prepared file through the CD-path load and its sector
// callback, the file directory load and a whole-file load from it.
#include <algorithm>

#include "loader/iso_fixture.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kCdLoad = 0x80010A00u, kFront = 0x8001034Cu, kDirLoad = 0x80010698u, kDrawSync = 0x8002AC24u,
              kErrText = 0x80015778u, kDir = 0x8007FEB8u, kPrepared = 0x8007B8F0u, kSumResult = 0x8007BA0Cu,
              kNameBuf = 0x8007F920u, kBuf = 0x80100000u;

class LoaderReal : public RealController {
protected:
    void SetUp() override {
        RealController::SetUp();
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
        const std::vector<u8> iso = disc_test::read_all(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso");
        const size_t dir = find_record(iso, root_lba(iso), "DATA");
        ASSERT_NE(dir, 0u);
        const size_t r = find_record(iso, le32(iso, dir + 2), "GAME.DAT;1");
        ASSERT_NE(r, 0u);
        const size_t at = (size_t)le32(iso, r + 2) * 2048;
        file.assign(iso.begin() + at, iso.begin() + at + le32(iso, r + 10));
        poke_text(kNameBuf, "\\DATA\\GAME.DAT;1");
    }
    std::vector<u8> file;
};

TEST_F(LoaderReal, ByteRangesOfThePreparedFile) {
    struct Case {
        u32 offset, count;
    } cases[] = {{0x1234, 0x2000}, {0, 3 * 2048}, {0, 5000}, {100, 1948 + 2 * 2048 + 300}, {100, 3000}, {100, 50},
                 {0x2990, 0}};
    for (const Case& c : cases) {
        const u32 count = c.count ? c.count : (u32)file.size() - c.offset;
        poke_bytes(kBuf, std::vector<u8>(std::max<u32>(0x6000, count + 16), 0xEE));
        ASSERT_EQ(run(kCdLoad, {kNameBuf, c.offset, c.count, kBuf}), kBuf) << c.offset << "+" << c.count;
        EXPECT_EQ(bytes_at(kBuf, count), std::vector<u8>(file.begin() + c.offset, file.begin() + c.offset + count))
            << c.offset << "+" << c.count;
        EXPECT_EQ(bytes_at(kBuf + count, 16), std::vector<u8>(16, 0xEE)) << c.offset << "+" << c.count;
    }
}

TEST_F(LoaderReal, DirectoryThenAWholeFile) {
    poke_bytes(kDir + 0x2990, std::vector<u8>(16, 0xEE));
    EXPECT_EQ(run(kDirLoad, {kNameBuf}), kDir);
    EXPECT_EQ(bytes_at(kDir, 0x2990), std::vector<u8>(file.begin(), file.begin() + 0x2990));
    EXPECT_EQ(bytes_at(kDir + 0x2990, 16), std::vector<u8>(16, 0xEE)) << "exactly 0x2990 bytes";
    EXPECT_EQ(ram32(kPrepared), 1u);
    // BIG.BIN: entry 0 of the directory, more than three sectors off a sector boundary.
    const u32 size = ram32(kDir + 0x1C), offset = ram32(kDir + 0x20);
    ASSERT_GT(size, 3u * 2048);
    ASSERT_NE(offset % 2048, 0u);
    poke_text(0x801A0000u, "BIG.BIN");
    poke_bytes(kBuf, std::vector<u8>(size + 16, 0xEE));
    calls.clear();
    EXPECT_EQ(run(kFront, {0x801A0000u, kBuf, 0, 0}), kBuf);
    EXPECT_EQ(ram32(kSumResult), 1u);
    EXPECT_EQ(bytes_at(kBuf, size), std::vector<u8>(file.begin() + offset, file.begin() + offset + size));
    EXPECT_EQ(bytes_at(kBuf + size, 16), std::vector<u8>(16, 0xEE));
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kErrText);
}

// A stretch that starts off a word inside the prepared file: the head leaves
// the destination pointer off a word, and the whole sectors go by DMA, which
// takes the word address below it (the console's rule, the routine's own
// behaviour). They land k bytes low, over the head's last k bytes, and the k
// bytes before the tail keep what was there. The stand-in's files all start
// on a word, so that no load of theirs meets this.
TEST_F(LoaderReal, WholeSectorsAfterAHeadOffAWordLandOnTheWordBelow) {
    const u32 count = 0x2000;
    for (u32 offset : {0x1235u, 0x1236u, 0x1237u}) {
        const u32 head = 2048 - (offset & 0x7FF), whole = (count - head) >> 11, k = (kBuf + head) & 3;
        ASSERT_NE(k, 0u);
        poke_bytes(kBuf, std::vector<u8>(count + 16, 0xEE));
        ASSERT_EQ(run(kCdLoad, {kNameBuf, offset, count, kBuf}), kBuf) << offset;
        const auto f = file.begin() + offset;
        std::vector<u8> want(f, f + head - k);
        want.insert(want.end(), f + head, f + head + whole * 2048);
        want.insert(want.end(), k, 0xEE);
        want.insert(want.end(), f + head + whole * 2048, f + count);
        want.insert(want.end(), 16, 0xEE);
        EXPECT_EQ(bytes_at(kBuf, count + 16), want) << std::hex << offset;
    }
    for (u32 i = 0; i * 40 < 0x2990 && file[i * 40] != 0; ++i)
        EXPECT_EQ(le32(file, i * 40 + 0x20) % 4, 0u) << "entry " << i;
}

}  // namespace
}  // namespace game_test
