// The fixture of the whole-run test (test_whole_test.py), not a test of its
// own: a pair of cases that passes in one order and fails in the other (the
// first leaves a process-wide value the second expects fresh), and two cases
// that need their ctest environment (one runs with a switch set, one without).
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int g_left_behind = 0;

TEST(Pair, LeavesAValue) { g_left_behind = 1; }

TEST(Pair, ExpectsItFresh) { EXPECT_EQ(g_left_behind, 0) << "Pair.LeavesAValue ran first"; }

TEST(Setting, RunsWithTheSwitch) { EXPECT_NE(std::getenv("WHOLE_PAIR_SWITCH"), nullptr); }

TEST(Setting, RunsWithoutTheSwitch) { EXPECT_EQ(std::getenv("WHOLE_PAIR_SWITCH"), nullptr); }

}  // namespace
