// Runs a test's body in a process of its own: the test program started again
// for the running case alone (GoogleTest's thread-safe death-test style), with
// `after` (the fixture's tear-down) run there at its end; the case fails when
// the body did, and the body's failures are printed by that process.
//
// For the cases that read a subsystem from its start when the subsystem comes
// up once a process and has no way back (a loader with its modules, a ring
// allocated on first use, a switch read once, a refusal told once): such a
// case sets up what it reads by starting the process it needs, so it holds
// whatever ran before it in the same program.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace test_process {

inline void in_own_process(const std::function<void()>& body, const std::function<void()>& after = {}) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            if (after) after();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace test_process
