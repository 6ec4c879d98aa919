// Doubles for the guest-core services the GPU calls (see gpu_doubles.h).
#include "tests/gpu/common/gpu_doubles.h"

#include <algorithm>
#include <cstring>

#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "runtime/dispatch/code_sites.h"
#include "runtime/gte/mdec.h"
#include "trace/control.h"

using doubles::note;

extern "C" {
// Answers the GPU's calls into the guest core from the globals in doubles, so a test decides what
// each service reports. Calls whose order or arguments matter are logged through note(), while
// memory reads and writes go to the shared ram vector. A fatal halt becomes a C++ exception.
int g_exec_phase = 0;
CPUState* debug_cpu_ptr = nullptr;
u32 g_debug_current_func_addr = 0;
u32 g_psx_ram_size = 2 * 1024 * 1024;
int g_ws_bd_from_interp = 0;

void psx_irq_raise(u32 line, u32 detail) { note("irq %d %u", static_cast<int>(line), detail); }
// Returns 1 only when the setting differs from the last one.
int psx_video_timing_set_pal(int pal) {
    const int changed = doubles::last_pal != pal;
    doubles::last_pal = pal;
    return changed;
}
int psx_get_in_exception() { return doubles::in_exception; }
u32 psx_compiled_irq_resume_pc(void) { return 0; }
u32 psx_last_irq_check_pc(void) { return 0; }
// The mask drops the segment bits, so 0x80001234 and 0x00001234 reach the same word; the low two
// bits are ignored.
u32 psx_read_word(u32 address) { return doubles::ram[(address & 0x1FFFFF) >> 2]; }
// Bit 1 of the address picks the half: an address ending in 2 shifts by 16 and yields the upper
// one.
u32 psx_read_half(u32 address) { return (psx_read_word(address) >> (8 * (address & 2))) & 0xFFFF; }
u32 psx_gpu_packet_key(u32 address) { return address & 0x1FFFFC; }
u32 psx_mod_gpu_dma_resolve_address(u32 address) { return address & 0x1FFFFC; }
u32 psx_read_byte(u32 address) { return (psx_read_word(address) >> (8 * (address & 3))) & 0xFF; }
void psx_host_write_half(u32 address, u32 value) {
    uint32_t& w = doubles::ram[(address & 0x1FFFFF) >> 2];
    const int shift = 8 * static_cast<int>(address & 2);
    // Replaces one half and keeps the other.
    w = (w & ~(0xFFFFu << shift)) | ((value & 0xFFFF) << shift);
}
int psx_mod_gpu_dma_memory_contains(u32, u32) { return 0; }
int mdec_recently_active(unsigned) { return doubles::mdec_active; }
}  // extern "C"

// Results are 16.16 fixed point. With correction on, x gains 0x8000, half a pixel, so a test can
// tell a precise vertex from a plain one: x 10 gives 10.5.
int pgxp_get_precise_vertex(u32, u32, s32 x, s32 y, s32* px, s32* py, u16* depth) {
    *px = x * 65536 + (doubles::geometry_correction ? 0x8000 : 0);
    *py = y * 65536;
    *depth = doubles::geometry_correction ? doubles::precise_depth : 0;
    return doubles::geometry_correction ? 1 : 0;
}
int pgxp_load_projection(u32 address, u32, float* out) {
    // Tracking switched off hides even the stored projections; on either miss, out is left
    // untouched.
    if (!doubles::projection_tracking) return 0;
    const auto it = doubles::projections.find(address);
    if (it == doubles::projections.end()) return 0;
    for (int i = 0; i < 4; ++i) out[i] = it->second[static_cast<size_t>(i)];
    return 1;
}
int pgxp_projection_tracking() { return doubles::projection_tracking ? 1 : 0; }
void pgxp_set_projection_tracking(int on) { note("pgxp_projection_tracking %d", on); }
int pgxp_set_enabled(int on) {
    note("pgxp_enabled %d", on);
    return on;
}
int pgxp_probe_precise_vertex(u32 address, u32, s32, s32) {
    for (const uint32_t a : doubles::probe_precise)
        if (a == address) return 2;
    return 0;
}
void pgxp_note_rect_bypass(int all) { note("pgxp_rect_bypass %d", all); }
void pgxp_note_triangle(int n) { note("pgxp_triangle %d", n); }
void pgxp_note_triangle_detail(const void*) {}
// An entry in depths decides whether the address is known; precise_x only overrides the x of a
// known one.
int gte_precision_load_word(u32 address, u32 word, s32* x, s32* y, u16* flags) {
    const auto it = doubles::depths.find(address);
    if (it == doubles::depths.end()) return 0;
    const auto px = doubles::precise_x.find(address);
    // Without an override, x is the low half of the word, sign-extended and scaled to 16.16.
    if (x) *x = px != doubles::precise_x.end() ? px->second : static_cast<int16_t>(word & 0xFFFF) * 65536;
    // Takes bits 16 to 26 as a signed 11-bit y: 0x07FF0000 shifts to 0xFFE00000, then to -1, and
    // is stored as -1.0 in 16.16.
    if (y) *y = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(word << 5) >> 21) << 16);
    if (flags) *flags = it->second;
    return 1;
}
int gte_geometry_correction_enabled() { return doubles::geometry_correction ? 1 : 0; }
int gte_fg_source_enabled() { return doubles::fg_enabled ? 1 : 0; }
int gte_fg_source_set(int on) {
    note("fg_source_set %d", on);
    doubles::fg_enabled = on != 0;
    return on;
}
int gte_fg_source_lookup(u32 word, GteFgSourceRecord out[2]) {
    const auto it = doubles::fg_sources.find(word);
    if (it == doubles::fg_sources.end()) return 0;
    // The caller's array holds two records, so further ones are not copied or counted.
    const int n = static_cast<int>(std::min<size_t>(it->second.size(), 2));
    for (int i = 0; i < n; ++i) std::memcpy(&out[i], it->second[static_cast<size_t>(i)].data(), sizeof out[i]);
    return n;
}
int gte_nclip_native_wide_sign(s32, s32* sign) {
    // sign is written only when an answer is available; callers must test the return value first.
    if (doubles::nclip_sign_available) *sign = doubles::nclip_sign;
    return doubles::nclip_sign_available;
}
int gte_nclip_native_wide_previous_sign(s32, s32* sign) {
    if (doubles::nclip_previous_available) *sign = doubles::nclip_previous_sign;
    return doubles::nclip_previous_available;
}

// Debug services the guest core declares; the fatal halt is the control table's.
namespace {
// Throwing keeps control from returning to the code that asked for the halt, and lets a test catch
// it; the reason is logged first.
void fatal_halt_double(const char* reason) {
    note("fatal %s", reason);
    throw GpuFatal(reason);
}
// The comma expression installs the handler as a side effect of initialising this constant, so no
// test has to call a set-up function.
[[maybe_unused]] const bool s_fatal_halt_installed = (g_trace_control.fatal_halt = fatal_halt_double, true);
}  // namespace
extern "C" void event_ring_record_aux(u32 kind, u32 detail, u32 value) {
    // value is logged as signed: 0xFFFFFFFF appears as -1.
    note("event %d %d %d", static_cast<int>(kind), static_cast<int>(detail), static_cast<int32_t>(value));
}
