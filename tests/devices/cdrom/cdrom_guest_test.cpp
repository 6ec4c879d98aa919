// The drive as a cross-compiled program drives its registers, on a Mode 2 disc
// made in the test: a Pause completes while the program polls with Getstat,
// and a completed seek leaves the drive neither reading nor seeking, with
// GetlocL reporting the position reached.
#include <gtest/gtest.h>

#include <vector>

#include "devices/disc/disc_fixtures.h"
#include "guest_machine.h"

namespace {

constexpr u32 kResults = 0x80190000u;

class CdromGuest : public guest_machine::GuestMachine {
protected:
    void SetUp() override { reset(disc_test::mode2_cue()); }
    u32 result(u32 i) const { return ram32(kResults + 4 * i); }
};

TEST_F(CdromGuest, PausePolledWithGetstatThenSeekAndGetloc) {
    ASSERT_EQ(run(GUEST_PROGRAM_CDROM_POLL_GUEST_EXE), 0x600Du);
    EXPECT_EQ(result(0), 1u) << "the read delivered a sector";
    // The Pause's completion came while the program polled.
    EXPECT_GT(result(1), 1u) << "polls until the Pause completed (0: never)";
    EXPECT_EQ(result(2), 0x02u) << "Pause completion";
    // The seek: its completion and the status after it say neither reading nor seeking.
    EXPECT_EQ(result(3), 0x02u) << "SeekL completion";
    EXPECT_EQ(result(4), 0x02u) << "Getstat after the seek";
    // GetlocL: the target's header (00:02:16, mode 2).
    std::vector<u32> loc;
    for (u32 i = 0; i < 8; ++i) loc.push_back(result(5 + i));
    EXPECT_EQ(loc, (std::vector<u32>{0x00, 0x02, 0x16, 0x02, 0, 0, 0, 0}));
}

}  // namespace
