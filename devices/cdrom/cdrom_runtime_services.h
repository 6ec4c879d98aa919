// Services of the guest machine core and the diagnostics that the
// CD-ROM controller calls. They are defined by those subsystems, not here.
#pragma once

#include <cstdint>

#include "runtime/irq/interrupts.h"         // psx_irq_raise, i_stat, i_mask
#include "runtime/services/neighbour_services.h"  // device event ring: kind 3 ISTAT_RAISE, 9 ENQ, 10 DEQ

// Committed guest CPU cycles since boot (psx_cycle_count, 33,868,800 per
// second; read, never written) and psx_devices_events_moved: after a change
// outside the register accesses and the controller's steps that moves its next
// event (the lid opened by the host), the devices' kept next event is dropped.
#include "runtime/cpu/cycles.h"
// Cycles since the last VBlank, interrupts_get_cycles_since_vblank (log lines
// only), comes with interrupts.h above.
// dma_cdrom_transfer_active: 1 while DMA channel 3 moves data from the drive into RAM.
#include "runtime/irq/dma.h"
// Translated function now running (g_debug_current_func_addr) and PC of the
// last guest store (g_debug_last_store_pc, cpu_state.h), for diagnostics.
#include "runtime/dispatch/dispatch.h"

// Netplay's CD bisection log and the savestate's per-disc slot names are the
// host's, read through the core's host view.
#include "trace/core_host_view.h"

// Host frame counter, incremented once per VBlank.
#include "trace/frame_counter.h"  // s_frame_count
