// Test doubles for the services the GTE and the MDEC call.
#pragma once

#include <string>

#include "runtime/cpu/cpu_state.h"

namespace gte_test {

struct CrashReport {
    std::string text;
};

// Recorded calls.
extern int g_gte_set_calls;
extern u32 g_gte_set_last_latency;
extern u32 g_latency_asked_for;
extern u64 g_cycle_now;

void reset_services();

}  // namespace gte_test
