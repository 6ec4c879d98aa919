// The stream path on the real controller with the stand-in disc's stream
// file: the CD library started, a ring of 8 slots and a stream on channel 0
// set up, the position sent, the read set-up with mode 0x1A0 (whole sectors,
// double speed, the ring callbacks); then the drive's sectors go through the
// data-ready handler and the sector copy by DMA, and each frame is handed
// out from the DMA completion.
#include <fstream>
#include <iterator>

#include "loader/iso_fixture.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kInit = 0x8002ECA8u, kToBcd = 0x80031C08u, kIssue = 0x80031E08u, kRingSetup = 0x8002FA18u,
              kStreamSetup = 0x8002FAA8u, kReadSetup = 0x8002F878u;
constexpr u32 kRing = 0x80100000u, kPos = 0x801A0000u, kFrameCb = 0x80140000u;
constexpr u32 kLastPos = 0x8009CD58u, kLastWord = 0x8009CD5Cu, kWriteIdx = 0x8009CD8Cu, kFrameIdx = 0x8009CD90u,
              kPending = 0x8009CD84u, kOutcome = 0x80079808u;
constexpr u32 kSlots = 8;

struct Handed {
    u32 frame, outcome;
    std::vector<u8> pos;
};

class StreamReal : public RealController {
protected:
    void SetUp() override {
        RealController::SetUp();
        const std::vector<u8> iso = disc_test::read_all(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso");
        const size_t r = find_record(iso, root_lba(iso), "STREAM.STR;1");
        ASSERT_NE(r, 0u);
        lba = le32(iso, r + 2);
        file.assign(iso.begin() + (size_t)lba * 2048, iso.begin() + (size_t)lba * 2048 + le32(iso, r + 10));
        play(kFrameCb, [this](GameMachine&) {
            handed.push_back({ram32(kLastWord), ram32(kOutcome), bytes_at(kLastPos, 4)});
        });
    }
    static u8 bcd(u32 v) { return (u8)(v / 10 * 16 + v % 10); }
    std::vector<u8> position_of(u32 sector) const {
        const u32 s = lba + sector + 150;
        return {bcd(s / 4500), bcd(s / 75 % 60), bcd(s % 75)};
    }
    std::vector<u8> sector(u32 k, u32 off, u32 n) const {
        return std::vector<u8>(file.begin() + 2048 * k + off, file.begin() + 2048 * k + off + n);
    }
    u16 ram16(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    u32 lba = 0;
    std::vector<u8> file;
    std::vector<Handed> handed;
};

TEST_F(StreamReal, FramesOfChannelZeroArriveInSlotOrder) {
    ASSERT_EQ(run(kInit), 1u);
    poke_bytes(kRing, std::vector<u8>(kSlots * 2048, 0xEE));
    run(kRingSetup, {kRing, kSlots});
    run(kStreamSetup, {0, 0, 0, kFrameCb}, {0});
    run(kToBcd, {lba, kPos});
    ASSERT_EQ(run(kIssue, {0x02, kPos, 0}), 1u);
    g_mmio.writes.clear();
    run(kReadSetup, {0x1A0});
    // The drive reads on: the frames, the channel 1 sectors, the sectors that
    // are no stream sectors and the padding after the file.
    for (int i = 0; i < 60 && handed.size() < 3; ++i) run(kVWait, {0});
    for (int i = 0; i < 4; ++i) run(kVWait, {0});
    run(kIssue, {0x09, 0, 0});
    EXPECT_EQ(commands().substr(0, 6), "0e 1b ");

    // Frames 1, 2 and 3 (first sectors 0, 2 and 5 of the file), each handed
    // out once, after the copy of its last sector stored outcome 10.
    ASSERT_EQ(handed.size(), 3u);
    const u32 first[] = {0, 2, 5};
    for (u32 f = 0; f < 3; ++f) {
        EXPECT_EQ(handed[f].frame, f + 1) << f;
        EXPECT_EQ(handed[f].outcome, 10u) << f;
        EXPECT_EQ(std::vector<u8>(handed[f].pos.begin(), handed[f].pos.begin() + 3), position_of(first[f])) << f;
    }
    // Slot order: frame 1 in slot 0, frame 2 in 1-2, frame 3 in 3-5; each
    // frame's first record handed out (2), the others stored (3); the slot the
    // later channel 1 and other sectors took is free again.
    const u32 from[] = {0, 2, 3, 5, 7, 8};
    const u16 states[] = {2, 2, 3, 2, 3, 3};
    for (u32 s = 0; s < 6; ++s) {
        EXPECT_EQ(ram16(kRing + 32 * s), states[s]) << s;
        EXPECT_EQ(bytes_at(kRing + 32 * s + 2, 26), sector(from[s], 2, 26)) << s;
        EXPECT_EQ(bytes_at(kRing + 32 * s + 28, 3), position_of(from[s])) << s << ": the drive's sector header";
        EXPECT_EQ(bytes_at(kRing + 32 * kSlots + 2016 * s, 2016), sector(from[s], 32, 2016)) << s;
    }
    EXPECT_EQ(ram16(kRing + 32 * 6), 0u);
    EXPECT_EQ(ram32(kWriteIdx), 6u);
    EXPECT_EQ(ram32(kFrameIdx), 6u);
    EXPECT_EQ(ram32(kPending), 0u);
    EXPECT_EQ(ram32(kOutcome), 5u) << "the sectors after the frames are released";
    EXPECT_EQ(bytes_at(kRing + 32 * kSlots + 2016 * 6, 16), std::vector<u8>(16, 0xEE)) << "no payload past slot 5";
}

}  // namespace
}  // namespace game_test
