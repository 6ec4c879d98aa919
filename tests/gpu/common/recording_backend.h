// A GrBackend that fills all 43 slots and records each call as a line of
// text, to show exactly what the GPU core hands to a backend.
#pragma once

#include <string>
#include <vector>

#include "gpu/gr_backend.h"

namespace recording {
extern const GrBackend RECORDING_BACKEND;
extern std::vector<std::string> log;
// Lines of the log whose operation name equals name.
std::vector<std::string> named(const std::string& name);
// Makes the recording table the active backend (through the OpenGL choice).
void activate();
}  // namespace recording
