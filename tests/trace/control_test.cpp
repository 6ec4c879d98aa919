// The control table (trace/control.h) in a program without the debug library:
// what the core's calls do while every entry is empty.
#include <gtest/gtest.h>

#include <cstdlib>

#include "trace/control.h"

// Without the debug library: the poll, the pause-wait and the dump do
// nothing, no diagnostics file is written and the halt prints and ends with 1.
TEST(TraceControl, EmptyEntriesDoNothingAndTheHaltPrintsAndEnds) {
    EXPECT_EXIT(
        {
            trace_poll();
            trace_wait_if_paused();
            trace_crash_dump("tag", nullptr);
            if (trace_diagnostics_file("never.txt", "x", 1)) std::_Exit(3);
            trace_fatal_halt("GPU GP0 unknown command 0xE7");
        },
        testing::ExitedWithCode(1), "FATAL: GPU GP0 unknown command 0xE7\n");
    EXPECT_EXIT(trace_fatal_halt(nullptr), testing::ExitedWithCode(1), "FATAL: \\(fatal\\)");
}

// Without the debug library the renderer's present feeds no image ring.
TEST(TraceControl, EmptyPresentRingAcceptsNothing) {
    EXPECT_EQ(trace_present_ring_accepting(), 0);
    EXPECT_EQ(trace_present_ring_thumb_w(640, 480), 0);
    const uint32_t pixels[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu};
    trace_present_ring_feed_argb(1, pixels, 2, 2, 2);
    EXPECT_EQ(g_trace_control.present_ring_feed_argb, nullptr);
}
