// Scripted doubles of the OpenGL renderer's dynamic-resolution side and of
// the two controllers: the tests set the ceiling, the renderer's level, the
// host ledger and render-thread costs, and the levels and decisions the
// controllers answer; every call the host makes is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/present/dynres.h"

namespace dynres_double {

struct Call {
    std::string what;  // "dynres_init", "dynrt_hold", ...
    double a = 0, b = 0, c = 0;
};

struct Script {
    int ceiling = 0;  // gl_renderer_dynamic_resolution_ceiling
    int level = 1;    // the renderer's current level
    int steps_applied = 0;
    bool render_thread = false;
    GlHostLedger ledger{};
    GlRenderThreadCosts costs{};
    RtStats rt{};
    uint64_t fg_generated = 0, fg_measured = 0, fg_cost_ns = 0;
    int next_level = -1;          // level the next sample answers (-1: keep the controller's)
    const char* decision = nullptr;  // a decision made by the next sample
    double blocked_s = 0;         // seconds every level above the floor is blocked upward
    std::vector<Call> calls;
    std::vector<DynresSample> pc_samples;
    std::vector<DynrtSample> rt_samples;
};
extern Script g;

void reset();
// The calls named `what`, in order.
std::vector<Call> calls(const std::string& what);

}  // namespace dynres_double
