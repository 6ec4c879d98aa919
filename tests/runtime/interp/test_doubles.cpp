#include "test_doubles.h"

#include "runtime/cycles.h"
#include "runtime/interp_services.h"
#include "runtime/interrupts.h"
#include "runtime/mixed_dispatch.h"

namespace interp_test {
Doubles g_doubles;
}

using interp_test::g_doubles;

extern "C" {

u32 cycles_to_next_event(void) { return g_doubles.next_event; }
u32 psx_irq_pending_enabled_lines(void) { return g_doubles.pending_lines; }

// Delivers (by continuing at deliver_to) when a line is pending and SR allows.
void psx_check_interrupts(CPUState* ctx) {
    psx_cyc_batch_flush();
    g_doubles.check_resume.push_back(g_dirty_safe_resume_pc);
    g_doubles.check_site.push_back(g_cosim_dirty_pump_site);
    const u32 sr = ctx->cop0[PSX_COP0_SR];
    if (g_doubles.deliver_to != 0 && g_doubles.pending_lines != 0 && (sr & 1u) && (sr & 0x400u)) {
        ctx->cop0[PSX_COP0_EPC] = g_dirty_safe_resume_pc;
        ctx->cop0[PSX_COP0_SR] = psx_sr_push(sr);
        g_doubles.pending_lines = 0;
        ctx->pc = g_doubles.deliver_to;
    }
}

int psx_ws_backdrop_preload(void) { return g_doubles.backdrop_preload; }
u32 psx_ws_backdrop_value(u32 value, int mode2, s32 param) { return value * 2 + (u32)mode2 * 1000 + (u32)param; }
int psx_ws_func_has_screen_cull(const u32*, u32) {
    ++g_doubles.screen_cull_calls;
    return g_doubles.screen_cull;
}

}  // extern "C"
