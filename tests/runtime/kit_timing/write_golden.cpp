// Writes the golden files of the kit timing test from this build:
//   build/tests/runtime/kit_timing/kit_timing_write_golden
// Run it only on a build whose timing is the reference (the per-instruction
// charges); the test never writes them.
#include <cstdio>
#include <fstream>

#include "host/startup/startup_test_util.h"
#include "runtime/kit_timing/timing_road.h"

int main() {
    using namespace kit_timing;
    for (Road road : {kIntro, kDemo, kStandin}) {
        const std::string text = record_road(road, startup_test::work_folder(std::string("kit_timing_gold_") + road_name(road)));
        if (text.empty()) {
            std::fprintf(stderr, "the %s road failed\n", road_name(road));
            return 1;
        }
        std::ofstream(golden_path(road)) << text;
        std::printf("%s: %s\n", road_name(road), golden_path(road).c_str());
    }
    return 0;
}
