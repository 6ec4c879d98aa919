#pragma once
// A test double of the OpenGL renderer's services: each switch records the value it
// was called with, and the rings and read-backs answer from small fixtures.
#include <cstdint>
#include <string>
#include <vector>

namespace renderer_double {

struct Calls {
    std::vector<std::string> log;  // "name(args)" in call order
    bool pipeline_active = false;
    bool surfaces_differ = false;
    bool pass_failure = false;  // the render-pass statistics hold a failure
};
Calls& calls();
void reset();
// The last logged call whose name starts with `name(`, or "" when none.
std::string last(const std::string& name);

}  // namespace renderer_double
