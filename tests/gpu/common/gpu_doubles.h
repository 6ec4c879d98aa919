// Test doubles for the services the GPU calls (runtime, host, debug, mods,
// content, OpenGL renderer), with what they were asked recorded for tests.
// double_state.cpp holds the shared state, gpu_doubles.cpp the guest-core
// services and gpu_neighbour_doubles.cpp the other subsystems' services (a
// test that links the real guest core links only the last two).
#pragma once

#include <array>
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
// Precise x values (16.16) gte_precision_load_word reports with a depth, by
// guest address; without an entry x is the word's x << 16.
extern std::map<uint32_t, int32_t> precise_x;
// Precise-geometry answers: with geometry on, pgxp_get_precise_vertex finds
// every vertex and adds half a pixel to x, with this depth.
extern bool geometry_correction;
extern uint16_t precise_depth;
extern bool pgxp_render_wanted;
// Projection records pgxp_load_projection finds, by guest address, while
// projection tracking is on.
extern bool projection_tracking;
extern std::map<uint32_t, std::array<float, 4>> projections;
// The MDEC decoded recently (mdec_recently_active).
extern int mdec_active;
// Precise NCLIP signs: available (1) or not (0), and the sign, for the last
// and the previous NCLIP.
extern int nclip_sign_available, nclip_sign, nclip_previous_available, nclip_previous_sign;
// Frame-generation source tables: present or not (gte_fg_source_set), and the
// records (seven words each: ring sequence, identity, owner site, X, Y, Z, H)
// gte_fg_source_lookup finds, by vertex word.
extern bool fg_enabled;
extern std::map<uint32_t, std::vector<std::array<uint32_t, 7>>> fg_sources;
// OpenGL renderer answers.
extern bool gl_frame_generation;
extern bool gl_projective_supported;
// Guest addresses whose vertex shadow pgxp_probe_precise_vertex reports as
// written by the store (answer 2).
extern std::vector<uint32_t> probe_precise;
// Mod texture-packet bank id and precise data; OpenGL bank selection answer.
extern uint32_t mod_bank;
extern bool mod_precision;
extern float mod_weights[3], mod_positions[6];
extern bool gl_bank_ok;
void reset();
// Calls whose text begins with the prefix.
std::vector<std::string> calls_with(const std::string& prefix);
void note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
}  // namespace doubles
