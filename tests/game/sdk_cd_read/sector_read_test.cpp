// The sector read on the real controller with the stand-in disc: position
// sent with 02h, the read start, the read wait; the data against the ISO.
#include <fstream>
#include <iterator>

#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

// Guest routines are called at fixed addresses and judged by what they leave in guest RAM: sector
// data at kBuf, the record at kRec and the two callback slots. The usual order is initialise, send
// a position, start, wait. The start reads from the position sent before it, and the lid test ends
// at the start.
constexpr u32 kInit = 0x8002ECA8u, kToBcd = 0x80031C08u, kIssue = 0x80031E08u, kReadStart = 0x80032A38u,
              kReadWait = 0x80032BD4u, kRec = 0x80079BC0u, kPos = 0x801A0000u, kBuf = 0x801B0000u;

class SectorRead : public RealController {
protected:
    // The image holds 2048 bytes a sector, so (16, 2) gives bytes 32768 to 36863. The range must
    // lie inside the image.
    std::vector<u8> iso_sectors(u32 first, u32 n) const {
        std::ifstream f(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso", std::ios::binary);
        std::vector<u8> iso((std::istreambuf_iterator<char>(f)), {});
        return std::vector<u8>(iso.begin() + first * 2048, iso.begin() + (first + n) * 2048);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void position(u32 sector) {
        run(kToBcd, {sector, kPos});
        ASSERT_EQ(run(kIssue, {0x02, kPos, 0}), 1u);
    }
};

// A guest program (the kernel-call driver, cross-compiled) makes the calls.
TEST_F(SectorRead, TwoSectorsOfData) {
    ASSERT_EQ(run(kInit), 1u);
    g_mmio.writes.clear();
    // Three sectors are filled though two are read, so that an overrun shows.
    poke_bytes(kBuf, std::vector<u8>(3 * 2048, 0xEE));
    const auto out = run_driver({{kToBcd, 16, kPos, 0, 0},
                                 {kIssue, 0x02, kPos, 0, 0},
                                 {kReadStart, 2, kBuf, 0x80, 0},
                                 {kReadWait, 0, 0, 0, 0}});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].v0, 1u);
    EXPECT_EQ(out[2].v0, 1u);
    EXPECT_EQ(out[3].v0, 0u);
    EXPECT_EQ(bytes_at(kBuf, 4096), iso_sectors(16, 2));
    EXPECT_EQ(bytes_at(kBuf + 4096, 4), (std::vector<u8>{0xEE, 0xEE, 0xEE, 0xEE})) << "nothing past two sectors";
    EXPECT_EQ(commands(), "02 0e 06 09 ");
    // The caller passed 0x80; the record holds it with 0x20 added.
    EXPECT_EQ(ram32(kRec + 0x0C), 0xA0u);
    EXPECT_EQ(ram32(kRec + 0x10), 0x200u);
    EXPECT_EQ(ram32(kRec + 0x14), 0u);
    EXPECT_EQ(ram32(kRec + 0x24), 0u) << "the closing pause completed";
    EXPECT_EQ(ram32(kSyncCb), 0x8002ED74u);
    EXPECT_EQ(ram32(kReadyCb), 0x8002ED9Cu);
}

// A header naming another sector: the ready callback prints, and restarts
// the read from inside the interrupt (the hub serving the drive itself).
TEST_F(SectorRead, WrongHeaderRestartsFromTheCallback) {
    ASSERT_EQ(run(kInit), 1u);
    g_mmio.writes.clear();
    position(16);
    EXPECT_EQ(run(kReadStart, {2, kBuf, 0x80}), 1u);
    // Poked between start and wait, so that the header of sector 16 meets 999 and the mismatch is
    // certain.
    poke32(kRec + 0x20, 999);  // the sector the first header is compared with
    EXPECT_EQ(run(kReadWait, {0, 0}), 0u);
    EXPECT_EQ(bytes_at(kBuf, 4096), iso_sectors(16, 2));
    // The full sequence appears twice: the first attempt still ends with its pause before the
    // position is sent again.
    EXPECT_EQ(commands(), "02 0e 06 09 02 0e 06 09 ");
    bool printed = false;
    for (const GuestCall& c : calls) printed |= c.callee == kPuts && c.a[0] == 0x8007B748u;
    EXPECT_TRUE(printed);
    EXPECT_EQ(ram32(kSyncCb), 0x8002ED74u);
}

TEST_F(SectorRead, WholeSectorsWithoutHeaderCheck) {
    ASSERT_EQ(run(kInit), 1u);
    position(20);
    EXPECT_EQ(run(kReadStart, {2, kBuf, 0x20}), 1u);
    EXPECT_EQ(run(kReadWait, {0, 0}), 0u);
    // 0x249 words are 2340 bytes a sector: 12 of header, 2048 of data, 280 after them. The second
    // sector's data therefore starts at 2340 + 12 = 2352.
    EXPECT_EQ(ram32(kRec + 0x10), 0x249u);
    const std::vector<u8> data = iso_sectors(20, 2);
    for (u32 n = 0; n < 2; ++n) {
        EXPECT_EQ(bytes_at(kBuf + 2340 * n, 3), (std::vector<u8>{0x00, 0x02, (u8)(0x20 + n)})) << n;
        EXPECT_EQ(bytes_at(kBuf + 2340 * n + 12, 2048), std::vector<u8>(data.begin() + 2048 * n, data.begin() + 2048 * (n + 1)));
    }
}

TEST_F(SectorRead, LidOpenSendsOnlyTheStatusQuery) {
    ASSERT_EQ(run(kInit), 1u);
    position(16);
    ASSERT_EQ(cdrom_disc_select(2), 1);
    run(0x80029018u, {2});
    ASSERT_NE(ram32(kStatus) & 0x10u, 0u) << "the lid's status reached the library";
    g_mmio.writes.clear();
    // Zeroed so that any stamp written by the failing start can be told apart.
    poke32(kRec + 0x1C, 0);
    EXPECT_EQ(run(kReadStart, {1, kBuf, 0x80}), 0u);
    EXPECT_EQ(commands(), "01 ");
    EXPECT_EQ(ram32(kRec + 0x14), 0xFFFFFFFFu);
    EXPECT_NE(ram32(kRec + 0x1C), 0u) << "the start stamp moved";
    // The OR is zero only if both slots are empty.
    EXPECT_EQ(ram32(kSyncCb) | ram32(kReadyCb), 0u);
}

}  // namespace
}  // namespace game_test
