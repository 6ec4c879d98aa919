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
