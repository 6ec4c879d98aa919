// Test doubles for the services the GPU calls (runtime, host, debug, mods,
// content, OpenGL renderer), with what they were asked recorded for tests.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "gpu/gr_backend.h"

struct GpuFatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace doubles {
// Everything the doubles record, in call order ("irq 0 0", "mod_vblank", ...).
extern std::vector<std::string> calls;
extern int netplay_active;
extern int in_exception;
extern int last_pal;
extern int hd_active;
extern int hd_dump;
extern const GrBackend* gl_table;
// Guest memory seen by psx_read_word / psx_read_half (word-addressed by
// physical address & 0x1FFFFF).
extern std::vector<uint32_t> ram;
// Depths gte_precision_load_word reports, by guest address.
extern std::map<uint32_t, uint16_t> depths;
// Precise-geometry answers: with geometry on, pgxp_get_precise_vertex finds
// every vertex and adds half a pixel to x, with this depth.
extern bool geometry_correction;
extern uint16_t precise_depth;
extern bool pgxp_render_wanted;
void reset();
// Calls whose text begins with the prefix.
std::vector<std::string> calls_with(const std::string& prefix);
}  // namespace doubles
