// The time the guest and the devices see on three roads, against the golden
// files recorded before the translated-code kit batched its cycle charges
// (tests/fixtures/kit_timing; written only by kit_timing_write_golden):
// every interrupt poll and device-register access at the same cycle, with the
// same values, and the machine's state digests equal at every vertical blank.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/startup/startup_test_util.h"
#include "runtime/kit_timing/timing_road.h"

namespace {

using namespace kit_timing;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class KitTiming : public ::testing::TestWithParam<Road> {};

TEST_P(KitTiming, PollsAndDeviceAccessesSeeTheGoldenCycles) {
    const Road road = GetParam();
    const std::vector<std::string> golden = lines(startup_test::read_text(golden_path(road)));
    ASSERT_GT(golden.size(), 60u) << "golden file missing or short: " << golden_path(road);
    const std::string text = record_road(road, startup_test::work_folder(std::string("kit_timing_") + road_name(road)));
    const std::vector<std::string> got = lines(text);
    ASSERT_EQ(got.size(), golden.size()) << "vertical blanks of the road";
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], golden[i]) << "vertical blank " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Roads, KitTiming, ::testing::Values(kIntro, kDemo, kStandin),
                         [](const ::testing::TestParamInfo<Road>& i) { return std::string(road_name(i.param)); });

}  // namespace
