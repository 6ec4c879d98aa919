// The planning step of frame generation at every real present: flip
// bookkeeping, late-guest and back-pressure trips, cost samples, the checks
// of the two frame records, the frame count and the camera fit.
#pragma once

#include <cstdint>

enum FgPresentAction { FG_PRESENT_PLAIN = 0, FG_PRESENT_DROP = 1, FG_PRESENT_START = 2 };

struct FgPlanResult {
    FgPresentAction action;
    int n;
    double interval;
};

// op 31 or 32; (x, y) the present's display origin; stale as the executor
// decided it. Records of the newer frame are stamped by the caller first.
FgPlanResult fg_on_present(uint16_t op, const int32_t* args, int stale);
