// Idle skip (a guest loop that only waits for an interrupt has its time
// skipped to the next device event) and the guest cycle scale (CPU charges
// count 1/n cycles, gated by a plug-in switch and guest RAM predicates).
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// --- Guest cycle scale ----------------------------------------------------------
typedef u32 (*PsxGcsRamReadFn)(u32 physical_address, u32 size);

// Savestate section: fraction, gate open, RAM gate open.
struct PsxGuestCycleScaleRecord {
    u32 fraction;
    u32 gate_open;
    u32 ram_gate_open;
};

void psx_guest_cycle_scale_set(u32 n);
void psx_guest_cycle_scale_set_gated(int gated);
int psx_mod_set_guest_cycle_scale_gate(int open);
void psx_guest_cycle_scale_set_ram_reader(PsxGcsRamReadFn fn);
int psx_guest_cycle_scale_ram_gate_add(u32 address, u32 size, u32 mask, u32 value);
void psx_guest_cycle_scale_ram_gate_clear(void);
void psx_guest_cycle_scale_vblank(void);
u32 psx_guest_cycle_scale_config(void);
u32 psx_guest_cycle_scale_live(void);
void psx_guest_cycle_scale_snapshot(PsxGuestCycleScaleRecord* record);
u32 psx_guest_cycle_scale_restore(const PsxGuestCycleScaleRecord* record);

// --- Idle skip ----------------------------------------------------------------------
extern int g_idle_skip_enabled;  // -1 until read from PSX_IDLE_SKIP

struct PsxIdleSkipStats {
    u64 skips, cycles_skipped, last_address, last_quantum;
};

int psx_idle_skip_is_enabled(void);
void psx_idle_note_check(CPUState* ctx, u32 pc);
// Restart the detector (a savestate load, a boot).
void psx_idle_reset(void);
void psx_idle_get_stats(PsxIdleSkipStats* out);

}  // extern "C"
