/*
 * Drives the precise-geometry layer through its public hooks against a small fake guest: one
 * static CPU context whose memory accessors work on g_psx_ram. Seeding goes through the GTE's
 * screen FIFO, and the queries read the resulting shadows back. The layer's state is global to the
 * process, so the fixture restores settings and invalidates shadows before each test and closes
 * leftover scopes afterwards. The frame number and widescreen answers come from variables that
 * tests can change.
 */
#include "pgxp_test_env.h"

#include <cstring>

#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/memory/memory.h"
#include "trace/widescreen_port.h"

namespace pgxp_test {

int g_precise_nclip = 0;
int g_native_43 = 0;
u32 g_frame = 0;
// -1 means that no value has arrived since set-up; the port double overwrites it.
int g_texture_correction = -1;

namespace {

CPUState s_cpu;

u32 ram_read32(u32 a) {
    u32 v;
    std::memcpy(&v, g_psx_ram + (a & g_psx_ram_mask), 4);
    return v;
}
void ram_write32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & g_psx_ram_mask), &v, 4); }
u32 ram_read16(u32 a) {
    u16 v;
    std::memcpy(&v, g_psx_ram + (a & g_psx_ram_mask), 2);
    return v;
}
void ram_write16(u32 a, u32 v) {
    const u16 h = static_cast<u16>(v);
    std::memcpy(g_psx_ram + (a & g_psx_ram_mask), &h, 2);
}
u32 ram_read8(u32 a) { return g_psx_ram[a & g_psx_ram_mask]; }
void ram_write8(u32 a, u32 v) { g_psx_ram[a & g_psx_ram_mask] = static_cast<u8>(v); }

// A refused query returns 0 in found, which callers check before trusting the other fields.
Shadow query(int kind, u32 n) {
    Shadow s;
    s.found = pgxp_debug_shadow(kind, n, &s.current, &s.value, &s.flags, &s.x, &s.y, &s.z);
    return s;
}

}  // namespace

Shadow mem(u32 address) { return query(0, address); }
Shadow reg(u32 n) { return query(1, n); }
Shadow gte(u32 n) { return query(2, n); }

CPUState* cpu() { return &s_cpu; }

void store_ram(u32 address, u32 value) { ram_write32(address & 0x1FFFFFFFu, value); }

// Slot 2 of the FIFO is GTE register 14, so seeding memory also overwrites that register's shadow.
// A test that needs its own FIFO contents must set them afterwards.
void seed_mem(u32 address, u32 value, s32 x, s32 y, u16 z) {
    pgxp_test_seed_gte_sxy(2, value, x, y, z, 1);
    pgxp_store_gte_reg(address, 14);
    // Scratchpad and arena addresses are left out because the RAM mask would fold them onto
    // ordinary RAM: 0x1F800010 would become 0x10.
    if ((address & 0x1FFFFFFFu) < 0x800000u) store_ram(address, value);
}

// The loaded value comes from the caller, not from g_psx_ram; the register is set before the hook
// runs.
void load_word(u32 rt, u32 address, u32 value) {
    s_cpu.gpr[rt] = value;
    psx_pgxp_load(&s_cpu, enc_i(0x23, 0, rt, 0), address, value);
}

void PgxpTest::SetUp() {
    std::memset(&s_cpu, 0, sizeof(s_cpu));
    s_cpu.read32 = ram_read32;
    s_cpu.write32 = ram_write32;
    s_cpu.read16 = ram_read16;
    s_cpu.write16 = ram_write16;
    s_cpu.read8 = ram_read8;
    s_cpu.write8 = ram_write8;
    std::memset(g_psx_ram, 0, sizeof(g_psx_ram));
    g_psx_ram_mask = 0x1FFFFFu;
    g_precise_nclip = 0;
    g_native_43 = 0;
    g_frame = 0;
    g_texture_correction = -1;
    ASSERT_EQ(pgxp_set_enabled(1), 1);
    pgxp_set_cpu_mode(0);
    pgxp_set_projection_tracking(0);
    pgxp_set_tolerance(0.5f);
    pgxp_set_position_fallback(1);
    pgxp_set_preserve_projection(0);
    pgxp_set_culling(0);
    pgxp_invalidate_all();
    gte_set_display_aspect(4, 3);
    gte_set_fov_scale(1, 1);
    gte_ws_set_suppress(0);
    gte_ws_set_far_threshold(900);
    gte_ws_set_dome_expand(0, 0, 0);
    gte_ws_configure_dome_sites(nullptr, 0);
    gte_ws_get_sz_stats(nullptr, nullptr, nullptr, nullptr);
    const GteRenderPose pose{};
    gte_render_pose_set(&pose);
    gte_nclip_exact_set_enabled(1);
    gte_nclip_stats_reset();
}

// Closes speculative and suspension scopes that a test left open, for example after a failed
// ASSERT, so the next SetUp can enable tracking.
void PgxpTest::TearDown() {
    while (gte_precision_speculative_active()) gte_precision_speculative_end();
    while (pgxp_test_suppress_depth() > 0) pgxp_suppress_end();
    gte_fg_source_set(0);
    gte_geometry_correction_set(0);
}

}  // namespace pgxp_test

// ---- doubles of the neighbouring services ------------------------------------------

extern "C" u32 psx_host_frame_number(void) { return pgxp_test::g_frame; }
// The widescreen layer's entries, through its port.
namespace {
int precise_nclip_enabled() { return pgxp_test::g_precise_nclip; }
int present_native_43() { return pgxp_test::g_native_43; }
void texture_correction_set(int on) { pgxp_test::g_texture_correction = on; }
// The initialiser runs for its side effect: it fills the port during static initialisation, before
// the tests start.
[[maybe_unused]] const bool s_ws_port_filled = [] {
    g_widescreen_port.precise_nclip_enabled = precise_nclip_enabled;
    g_widescreen_port.present_native_43 = present_native_43;
    g_widescreen_port.texture_correction_set = texture_correction_set;
    return true;
}();
}  // namespace
