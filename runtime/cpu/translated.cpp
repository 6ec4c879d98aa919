// Program-wide words of the translated-code contract.
#include "runtime/cpu/translated_kit.h"

namespace psx_kit {

void step_full(CPUState* ctx, u32 mask) {
    psx_cyc_step(ctx, mask);
    const bool plain = g_psx_cyc_bb_defer > 0 && g_psx_gcs_recip_q16 == 0x10000u &&
                       (g_ls_replay_active | g_event_step_conservative | psx_in_device_service | g_ls_mode |
                        g_ds_recording) == 0 &&
                       g_psx_load_delay == 1 && g_pgxp_active == 0 && g_psx_cyc_batch < 0x80000000u;
    // load_pending is 32 after every step.
    const bool quiet = ctx->load_prev == 32 && ctx->stall[32] == (u8)ctx->load_latency && ctx->stall[ctx->stall_cur] == 0;
    g_psx_kit_quiet = !plain ? 0 : !quiet ? kPlain : shadows_clear(ctx) ? (kPlain | kQuiet | kClean) : (kPlain | kQuiet);
}

}  // namespace psx_kit

extern "C" {
u32 g_debug_last_store_pc = 0;
u32 g_psx_last_fn_entry = 0;
int g_psx_cps_mode = 0;
u64 g_psx_kit_guest_instructions = 0;
}
