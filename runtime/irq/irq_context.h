// The interrupt-context ring and the per-source delivery statistics that the
// diagnostics read: one record per delivered interrupt, filled at the handler's
// entry and exit, and per source the deliveries and the cycles spent in their
// handlers. Delivery always counts (g_irqctx_seq, also the number of interrupt
// deliveries); records and statistics are written only while a reader has armed
// them (the debug server), so an unread ring costs the delivery one store. The
// VBlank raises are g_vblank_count (interrupts.h).
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

struct PsxIrqCtxRecord {
    u64 seq, cycle;
    u32 frame, vblank, d44, cdrom_active;
    s32 dma_depth;
    u32 sr, istat, imask, take_pc, real_epc, exit_pc, exit_reason, same_thread, restored;
    u32 v0_exit, v0_saved, v1_exit, v1_saved, ra_exit, ra_saved, redirects, entry_sp, pump_site;
    u64 exit_cycle;
};
static_assert(sizeof(PsxIrqCtxRecord) == 120, "the ring's record is 120 bytes");

constexpr u32 PSX_IRQCTX_SIZE = 4096;
// Sources in I_STAT bit order (vblank, gpu, cdrom, dma, tmr0-2, sio0, sio1, spu,
// lightpen), then software interrupts.
constexpr u32 PSX_EXC_SOURCES = 12;

extern PsxIrqCtxRecord g_irqctx_ring[PSX_IRQCTX_SIZE];
extern u64 g_irqctx_seq;
extern u64 g_irq_deliver_count;     // the same count as g_irqctx_seq
extern u64 g_vblank_deliver_count;  // interrupt deliveries with VBlank pending
extern u64 g_cdrom_deliver_count;   // interrupt deliveries with the CD-ROM line pending
extern u64 g_exc_src_deliveries[PSX_EXC_SOURCES];
extern u64 g_exc_src_cycles[PSX_EXC_SOURCES];
extern u64 g_exc_exits_total, g_exc_cycles_total;
// Non-zero while records and statistics are written.
extern u8 g_irqctx_armed;

void psx_irq_context_arm(int on);

}  // extern "C"
