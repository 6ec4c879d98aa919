// Load acceleration's state machine: loads of three frames are never
// accelerated, longer loads from their fourth frame plus the release frames,
// and a new load during the release at once.
#include <gtest/gtest.h>

#include <string>

#include "host/frame/load_acceleration.h"

namespace {

// Runs a pattern of frames ('L' loading, '.' not) and returns the accelerated
// ones as a string of 'A' and '.'.
std::string run(const std::string& pattern, int release, bool blocked = false) {
    load_acceleration_reset();
    g_turbo_loads_enabled = 1;
    g_turbo_load_release_frames = release;
    std::string out;
    for (char c : pattern) out += load_acceleration_step(c == 'L', blocked) ? 'A' : '.';
    g_turbo_loads_enabled = 0;
    return out;
}

}  // namespace

TEST(LoadAcceleration, Table) {
    struct Case {
        std::string pattern;
        int release;
        std::string want;
    };
    const Case cases[] = {
        {"LLL.....", 6, "........"},                                    // three loading frames: never
        {"LLLLLLLLLL" "........", 6, "...AAAAAAA" "AAAAAA.."},           // 10 frames, release 6: frames 4-16
        {"LLLL.L....", 2, "...AAAAA.."},                              // a new load during the release: at once
        {"LLLLL.....", 0, "...AA....."},                              // no release frames
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.pattern, c.release), c.want) << c.pattern;
}

TEST(LoadAcceleration, OffOrBlockedNeverAccelerates) {
    EXPECT_EQ(run("LLLLLLLL", 6, true), "........");
    load_acceleration_reset();
    g_turbo_loads_enabled = 0;
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(load_acceleration_step(true, false));
}
