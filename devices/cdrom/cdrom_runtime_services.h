// Services of the guest machine core, the host shell and the diagnostics that the
// CD-ROM controller calls. They are defined by those subsystems, not here.
#pragma once

#include <cstdint>

#include "runtime/irq/interrupts.h"         // psx_irq_raise, i_stat, i_mask
#include "runtime/services/neighbour_services.h"  // device event ring: kind 3 ISTAT_RAISE, 9 ENQ, 10 DEQ

extern "C" {
// Committed guest CPU cycles since boot (33,868,800 per second); read, never written.
extern uint64_t psx_cycle_count;

// 1 while DMA channel 3 moves data from the drive into RAM.
int dma_cdrom_transfer_active(void);

// Translated function now running and PC of the last guest store (diagnostics).
extern uint32_t g_debug_current_func_addr;
extern uint32_t g_debug_last_store_pc;

// Cycles since the last VBlank (log lines only).
unsigned interrupts_get_cycles_since_vblank(void);

// Netplay entry points (all answer 0 in this system).
int psx_netplay_cd_bisect_active(void);
int psx_netplay_is_resimulating(void);
unsigned psx_netplay_sim_tick(void);


// Per-disc savestate slot names for disc n (0 or less: none).
void savestate_set_disc_scope(int n);
}

// Host frame counter, incremented once per VBlank.
#include "trace/frame_counter.h"  // s_frame_count
