/*
 * Replaces the interrupt check and three widescreen entries with versions that tests steer through
 * the shared g_doubles. A test sets its fields before running guest code; the check records each
 * call there and may redirect ctx->pc to a handler, while the widescreen functions are put into
 * g_widescreen_port during static initialisation, before any test runs.
 */
#include "test_doubles.h"

#include "runtime/cpu/cycles.h"
#include "runtime/services/interp_services.h"
#include "runtime/irq/interrupts.h"
#include "runtime/dispatch/mixed_dispatch.h"

namespace interp_test {
Doubles g_doubles;

void set_next_event(u32 cycles) {
    // An event a full period or more away cannot be expressed as a position within the frame, and
    // the subtraction below would wrap, so VBlank is masked instead.
    if (cycles >= g_psx_vblank_cycles) {
        i_mask &= ~1u;
        return;
    }
    i_mask |= 1u;
    interrupts_set_cycles_since_vblank(g_psx_vblank_cycles - cycles);
}
}

using interp_test::g_doubles;

extern "C" {

// Delivers (by continuing at deliver_to) when a line is pending and SR allows.
void psx_check_interrupts(CPUState* ctx) {
    psx_cyc_batch_flush();
    g_doubles.check_resume.push_back(g_dirty_safe_resume_pc);
    g_doubles.check_site.push_back(g_cosim_dirty_pump_site);
    if (g_doubles.on_check) g_doubles.on_check(ctx);
    // Read after on_check, so a hook can change SR or the pending lines and affect this very
    // delivery.
    const u32 sr = ctx->cop0[PSX_COP0_SR];
    if (g_doubles.deliver_to != 0 && (i_stat & i_mask) != 0 && (sr & 1u) && (sr & 0x400u)) {
        ctx->cop0[PSX_COP0_EPC] = g_dirty_safe_resume_pc;
        ctx->cop0[PSX_COP0_SR] = psx_sr_push(sr);
        i_stat = 0;
        ctx->pc = g_doubles.deliver_to;
    }
}

}  // extern "C"

// The widescreen layer's entries the interpreter tests steer.
namespace {
int backdrop_preload() { return g_doubles.backdrop_preload; }
// Each input leaves its own mark on the result, so a test can tell which mode and parameter
// arrived.
int backdrop_value(u32 value, int mode2, s32 param) { return (int)(value * 2 + (u32)mode2 * 1000 + (u32)param); }
int func_has_screen_cull(const u32*, u32) {
    ++g_doubles.screen_cull_calls;
    return g_doubles.screen_cull;
}
[[maybe_unused]] const bool s_ws_port_filled = [] {
    g_widescreen_port.backdrop_preload = backdrop_preload;
    g_widescreen_port.backdrop_value = backdrop_value;
    g_widescreen_port.func_has_screen_cull = func_has_screen_cull;
    return true;
}();
}  // namespace
