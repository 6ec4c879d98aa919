// The stepper's record as a text, with a call recorded again when a run was
// left at the call's own block end and resumed there collapsed into one.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "harness/game_machine.h"

namespace game_test {

inline std::string distinct_calls_text(const std::vector<GuestCall>& calls) {
    std::ostringstream s;
    s << std::hex;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (i > 0 && calls[i] == calls[i - 1]) continue;
        const GuestCall& c = calls[i];
        s << c.callee << "(" << c.a[0] << "," << c.a[1] << "," << c.a[2] << "," << c.a[3] << ") ";
    }
    return s.str();
}

}  // namespace game_test
