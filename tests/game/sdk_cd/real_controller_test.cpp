// The library start against the real CD-ROM controller with the stand-in
// disc's BIN/CUE inserted: the interrupt manager started by the start-up
// library, the drive's interrupts delivered by the core to the handler.
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

TEST_F(RealController, StartBringsTheDriveUp) {
    EXPECT_EQ(run(kStart), 0u);
    EXPECT_EQ(commands(), "01 0a 0c ");
    EXPECT_EQ(ram8(kSync), 2u);
    EXPECT_EQ(ram32(kStatus), (u32)ram8(kSyncRes)) << "the status word is the drive's last status";
    EXPECT_NE(ram32(kStatus) & 0x02u, 0u) << "motor on";
    EXPECT_FALSE(acknowledged_before_first_command()) << "nothing was pending";
    std::vector<u32> lines;
    for (const GuestCall& c : calls)
        if (c.callee == kPuts || c.callee == kPrintf) lines.push_back(c.a[0]);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], 0x8007B718u);
    EXPECT_EQ(lines[1], 0x8007B724u);
    bool installed = false;
    for (const GuestCall& c : calls) installed |= c.callee == kSetHandler && c.a[0] == 2 && c.a[1] == kHandler;
    EXPECT_TRUE(installed);
    EXPECT_EQ(ram32(kSyncCb), 0u);
    EXPECT_EQ(ram32(kReadyCb), 0u);
    // Twice in a row: the same sequence again.
    g_mmio.writes.clear();
    EXPECT_EQ(run(kStart), 0u);
    EXPECT_EQ(commands(), "01 0a 0c ");
}

TEST_F(RealController, LidOpenedThroughTheRosterGivesOneMoreStatusQuery) {
    ASSERT_EQ(cdrom_disc_select(2), 1);
    run(kVWait, {150});  // the lid closes again after two seconds; its status bit stays latched
    g_mmio.writes.clear();
    EXPECT_EQ(run(kStart), 0u);
    EXPECT_EQ(commands(), "01 01 0a 0c ");
    EXPECT_TRUE(acknowledged_before_first_command()) << "the lid's interrupt was still pending";
    EXPECT_GE(ram32(kShell), 1u);
}

TEST_F(RealController, PendingInterruptIsAcknowledgedFirst) {
    // A status query sent straight to the drive and left unacknowledged.
    ctx.write8(kReg0, 0);
    ctx.write8(kReg1, 0x01);
    for (int i = 0; i < 3; ++i) run(kVWait, {0});
    ctx.write8(kReg0, 1);
    ASSERT_NE(ctx.read8(kReg3) & 7u, 0u) << "the drive holds its interrupt";
    g_mmio.writes.clear();
    EXPECT_EQ(run(kStart), 0u);
    EXPECT_TRUE(acknowledged_before_first_command());
    EXPECT_EQ(commands(), "01 0a 0c ");
}

}  // namespace
}  // namespace game_test
