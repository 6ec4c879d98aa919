// A Pause completes while a cross-compiled program polls the drive with a
// command that starts no work of its own: the completion armed before the
// poll is kept across each poll and delivered.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "devices/disc/disc_fixtures.h"
#include "guest_machine.h"

namespace {

constexpr u32 kSetup = 0x80180000u, kResults = 0x80190000u;

struct Poll {
    const char* name;
    u32 command;
    std::vector<u32> params;
};
void PrintTo(const Poll& p, std::ostream* os) { *os << p.name; }

class CdromPollCommand : public guest_machine::GuestMachine, public ::testing::WithParamInterface<Poll> {
protected:
    void SetUp() override { reset(disc_test::mode2_cue()); }
    u32 result(u32 i) const { return ram32(kResults + 4 * i); }
};

TEST_P(CdromPollCommand, PauseCompletesWhilePolling) {
    const Poll& p = GetParam();
    std::vector<u32> setup = {p.command, (u32)p.params.size(), 0, 0, 0, 0};
    for (size_t i = 0; i < p.params.size(); ++i) setup[2 + i] = p.params[i];
    poke_words(kSetup, setup);
    ASSERT_EQ(run(GUEST_PROGRAM_CDROM_POLL_COMMAND_GUEST_EXE), 0x600Du);
    EXPECT_EQ(result(0), 1u) << "the read delivered a sector";
    EXPECT_GT(result(1), 1u) << p.name << ": polls until the Pause completed (0: never)";
    EXPECT_EQ(result(2), 0x02u) << "Pause completion";
    EXPECT_EQ(result(3) & 0x01u, 0u) << p.name << " answered without an error";
}

INSTANTIATE_TEST_SUITE_P(NoWorkCommands, CdromPollCommand,
                         ::testing::Values(Poll{"GetTN", 0x13, {}}, Poll{"Setmode", 0x0E, {0x80}},
                                           Poll{"Setloc", 0x02, {0x00, 0x02, 0x30}}, Poll{"Getparam", 0x0F, {}}),
                         [](const ::testing::TestParamInfo<Poll>& info) { return std::string(info.param.name); });

}  // namespace
