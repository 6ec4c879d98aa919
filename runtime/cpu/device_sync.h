// Devices synced each by its own cycle. A service whose span holds no device
// event steps only the devices that have work in it: an idle CD-ROM, DMA or
// serial port is left as it is (its step would change nothing), the root
// counters and the VBlank counter are left behind (their steps only add
// cycles, so a span stepped later in one piece leaves them as its parts
// would). A device left behind is brought to the devices' synced cycle before
// anything reads or steps it: its register access, its readers and setters,
// any service that asks or steps every device.
//
// The earliest next event found by the last ask at the synced cycle is kept;
// it follows the moves a register access makes to the serial port's or the
// root counters' next event, and is asked again at the access's cycle after
// an access that changes the CD-ROM's or may start a device's work (GP0, GP1,
// DMA, CD-ROM commands and data, SPU, MDEC), unless a DMA transfer under way
// makes asking count; anything else that may move one drops it (a restore, a
// host call). Reads of the GPU status,
// the CD-ROM's status and interrupt flags, the CD-ROM's index write and the
// expansion console keep it. A sync before it (a register access, a deadline
// at the cap or the cycle sampler) asks no device again: it steps the serial
// port, the CD-ROM and the DMA when they have work (a busy CD-ROM only when
// the kept event holds its next event) and leaves the rest as they are. Only
// a sync at or after it services the devices, so the devices are serviced
// once per device event.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"

extern "C" {

// The devices counted one by one, in their stepping order.
enum PsxDevice { kPsxDevSio, kPsxDevCdrom, kPsxDevDma, kPsxDevTimers, kPsxDevVblank, kPsxDevCount };

// Times each device was stepped (for the benchmarks), and services that
// stepped only the devices with work in their span.
extern u64 g_psx_device_steps[kPsxDevCount];
extern u64 g_psx_device_lazy_services;
// Bits of the devices left behind: 1 the root counters, 2 the VBlank counter.
extern u8 g_psx_devices_behind;

// The CD-ROM's idle report and whether its presented interrupt only waits
// (bit 0 idle, bit 1 waits, bit 7 known; 0 not known), as asked since the
// devices' deadline was last taken. They change only by a step of the
// controller, a register access or a host call: a step comes inside a
// service, which takes the deadline again; an access that may start the
// drive's work forgets the devices' events and asks them again at its end;
// one that may end a waiting interrupt takes the deadline again; the host's
// lid drops the kept event (psx_devices_events_moved). Each of those drops
// the answer; the other accesses (the status, response and flag reads, the
// index write) change neither.
extern u8 g_psx_cdrom_quiet;

// Brings the devices in `which` (the bits above) that are left behind to the
// devices' synced cycle.
void psx_devices_settle_slow(u32 which);
inline void psx_devices_settle(u32 which = 3u) {
    if (g_psx_devices_behind & which) psx_devices_settle_slow(which);
}

// Cycles from the VBlank counter as it stands (left behind or not) to the
// VBlank; 0 when it is due.
u32 interrupts_cycles_to_vblank_as_left(void);

// A root counter's register read at now (value, mode or target) when the sync
// the read's access would take changes nothing but the synced cycle and the
// step of a busy serial port: the kept event stands beyond now, the CD-ROM
// and the DMA have no work, the scheduled-events service would do nothing,
// the cycle sampler takes no sample and the deadline stays where it is. 1 and
// the value the read after that sync would answer: a busy serial port is
// stepped to now as the sync steps it, the devices are synced to now with the
// root counters and the VBlank counter left behind, as the sync leaves them
// (the counters' cycles up to the read are taken when they are settled); 0
// (nothing done) otherwise. Each such read counts as a sync from the kept
// event and in g_psx_device_quiet_timer_reads.
int psx_devices_read_timer_quietly(u32 addr, u32* value);
extern u64 g_psx_device_quiet_timer_reads;

// The same sync for any register access, without a read of its own: 1 when
// the devices were brought to now so (the sync's whole effect), 0 (nothing
// done) when the sync must be taken. Each counts as a sync from the kept event
// and in g_psx_device_quiet_syncs (as every quiet counter read does).
int psx_devices_sync_quietly(void);
extern u64 g_psx_device_quiet_syncs;

// psx_devices_access_begin's answer for an access whose devices are already
// brought to now (psx_devices_sync_quietly).
PsxAccessEvents psx_devices_access_events(u32 moves);

}  // extern "C"
