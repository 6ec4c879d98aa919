// The CD library's sector read, the file search and the file loader run
// unplayed in the real controller on discs made in the test: a raw BIN whose
// data sector's header names another sector, and the lid opened during a load.
#include <algorithm>

#include "loader/iso_fixture.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kCdInit = 0x8002ECA8u, kToBcd = 0x80031C08u, kIssue = 0x80031E08u, kReadStart = 0x80032A38u,
              kReadWait = 0x80032BD4u, kMismatchText = 0x8007B748u, kPos = 0x801A0000u,
              kBuf = 0x801B0000u;

class DriveDiscs : public RealController {
protected:
    void SetUp() override {
        RealController::SetUp();
        iso = disc_test::read_all(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso");
        ASSERT_GT(iso.size(), 64u * 2048);
    }
    // The disc at `path` alone in the drive.
    void mount(const std::string& path) {
        const char* roster[1] = {path.c_str()};
        cdrom_disc_roster_set(roster, 1, 1);
        cdrom_init(path.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1) << path;
    }
    u32 calls_of(u32 callee, u32 a0) const {
        return (u32)std::count_if(calls.begin(), calls.end(),
                                  [&](const GuestCall& c) { return c.callee == callee && c.a[0] == a0; });
    }
    std::vector<u8> iso_sectors(u32 first, u32 n) const {
        return std::vector<u8>(iso.begin() + first * 2048, iso.begin() + (first + n) * 2048);
    }
    std::vector<u8> iso;
};

// Two sectors from 16 read with the header check (2048-byte sectors) from a
// raw BIN, then the guest's vertical-blank wait (count 20) and one look of
// the read wait.
// With every header naming its own sector the read has ended (0); with sector
// 17's header naming sector 40 the ready callback prints its text, moves the
// data all the same and starts the read again from sector 16 every time the
// drive delivers sector 17, so the read is still going.
TEST_F(DriveDiscs, AHeaderNamingAnotherSectorRestartsTheReadAtEveryDelivery) {
    struct Case {
        const char* stem;
        u32 named17;  // the sector sector 17's header names
        bool ends;
    } cases[] = {{"headers-right", 17, true}, {"header-17-names-40", 40, false}};
    for (const Case& c : cases) {
        mount(write_raw_bin(c.stem, iso, [&](u32 lba) { return lba == 17 ? c.named17 : lba; }));
        ASSERT_EQ(run(kCdInit), 1u) << c.stem;
        poke_bytes(kBuf, std::vector<u8>(3 * 2048, 0xEE));
        run(kToBcd, {16, kPos});
        ASSERT_EQ(run(kIssue, {0x02, kPos, 0}), 1u) << c.stem;
        calls.clear();
        g_mmio.writes.clear();
        ASSERT_EQ(run(kReadStart, {2, kBuf, 0x80}), 1u) << c.stem;
        run(kVWait, {20});
        const u32 look = run(kReadWait, {1, 0});
        EXPECT_EQ(bytes_at(kBuf, 4096), iso_sectors(16, 2)) << c.stem << ": the data of both sectors";
        EXPECT_EQ(ram8(kBuf + 4096), 0xEEu) << c.stem;
        const u32 texts = calls_of(kPuts, kMismatchText);
        const std::string sent = commands();
        if (c.ends) {
            EXPECT_EQ(look, 0u) << c.stem;
            EXPECT_EQ(texts, 0u) << c.stem;
            EXPECT_EQ(sent, "0e 06 09 ") << c.stem;
            continue;
        }
        EXPECT_NE(look, 0u) << c.stem;
        EXPECT_GE(texts, 2u) << c.stem << ": one text per delivery of sector 17";
        // Every restart positions the drive at sector 16 again and reads.
        size_t restarts = 0;
        for (size_t at = sent.find("02 0e 06 "); at != std::string::npos; at = sent.find("02 0e 06 ", at + 1))
            ++restarts;
        EXPECT_EQ(restarts, texts) << sent;
    }
}

}  // namespace
}  // namespace game_test
