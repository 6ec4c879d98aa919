// Shared state of the GPU test doubles: what the doubles were asked, in call
// order, and the answers tests set.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "tests/gpu/common/gpu_doubles.h"

namespace doubles {
std::vector<std::string> calls;
int netplay_active = 0;
int in_exception = 0;
// -1 equals neither 0 nor 1, so the first psx_video_timing_set_pal() with either reports a change.
int last_pal = -1;
int hd_active = 0;
int hd_dump = 0;
const GrBackend* gl_table = nullptr;
// 524288 words; the accessors mask addresses with 0x1FFFFF before dividing by 4, which keeps the
// index in range.
std::vector<uint32_t> ram(2 * 1024 * 1024 / 4);
std::map<uint32_t, uint16_t> depths;
std::map<uint32_t, int32_t> precise_x;
bool geometry_correction = false;
uint16_t precise_depth = 0;
bool pgxp_render_wanted = false;
bool projection_tracking = false;
std::map<uint32_t, std::array<float, 4>> projections;
int mdec_active = 0;
int nclip_sign_available = 0, nclip_sign = 0, nclip_previous_available = 0, nclip_previous_sign = 0;
bool fg_enabled = false;
std::map<uint32_t, std::vector<std::array<uint32_t, 7>>> fg_sources;
bool gl_frame_generation = false;
bool gl_projective_supported = false;
std::vector<uint32_t> probe_precise;
uint32_t mod_bank = 0;
bool mod_precision = false;
float mod_weights[3] = {}, mod_positions[6] = {};
bool gl_bank_ok = false;

void reset() {
    calls.clear();
    netplay_active = 0;
    in_exception = 0;
    last_pal = -1;
    hd_active = 0;
    hd_dump = 0;
    // Filled, not cleared: the accessors index without a bounds check and need the full size.
    std::fill(ram.begin(), ram.end(), 0);
    depths.clear();
    precise_x.clear();
    geometry_correction = false;
    precise_depth = 0;
    pgxp_render_wanted = false;
    projection_tracking = false;
    projections.clear();
    mdec_active = 0;
    nclip_sign_available = nclip_sign = nclip_previous_available = nclip_previous_sign = 0;
    fg_enabled = false;
    fg_sources.clear();
    gl_frame_generation = false;
    gl_projective_supported = false;
    probe_precise.clear();
    mod_bank = 0;
    mod_precision = false;
    gl_bank_ok = false;
}

std::vector<std::string> calls_with(const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start; an empty prefix returns the
    // whole log.
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

void note(const char* fmt, ...) {
    // Longer messages are cut to 319 characters.
    char buf[320];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    calls.emplace_back(buf);
}
}  // namespace doubles
