// Register interfaces of the console devices the MMIO decode forwards to, and
// the stepping interface the cycle schedule drives them through.
#pragma once

#include "runtime/cpu_state.h"

extern "C" {

// Serial port.
u32 sio_read(u32 addr);
void sio_write(u32 addr, u32 value);
void sio_tick(u32 cycles);
void sio_note_imask_write(u32 old_mask, u32 new_mask);
u32 sio_cycles_to_irq(u32 imask);
void sio_advance(u32 cycles);
// CD-ROM.
u32 cdrom_read(u32 addr);
void cdrom_write(u32 addr, u32 value);
u32 cdrom_cycles_to_irq(u32 imask);
void cdrom_advance(u32 cycles);
// GPU.
u32 gpu_read_status(void);
u32 gpu_read_data(void);
void gpu_write_gp0(u32 value);
void gpu_write_gp1(u32 value);
void gpu_set_gp0_source(u32 source);
// SPU.
u32 spu_read(u32 addr);
void spu_write(u32 addr, u32 value);
// DMA.
u32 dma_read(u32 addr);
void dma_write(u32 addr, u32 value);
void dma_write_masked(u32 addr, u32 value, u32 mask);
u32 dma_cycles_to_irq(u32 imask);
u32 dma_cycles_to_internal_event(void);
void dma_advance(u32 cycles);
// Root counters.
u32 timers_read(u32 addr);
void timers_write(u32 addr, u32 value);
u32 timers_cycles_to_irq(u32 imask);
void timers_advance(u32 cycles);
// MDEC.
u32 mdec_read(u32 addr);
void mdec_write(u32 addr, u32 value);
// Interrupts and VBlank schedule, SPU sample events.
void interrupts_service_scheduled_events(void);
u32 interrupts_cycles_to_vblank(void);
void interrupts_advance_cycles(u32 cycles);
u32 psx_spu_sample_event_cycles_to_next(void);
void psx_spu_sample_event_service(void);

// Devices that do not exist yet answer through least stand-ins: reads give 0
// and writes are recorded here (newest last, 64 kept) so that tests can see them.
struct PsxStandinWrite {
    const char* device;
    u32 addr;
    u32 value;
};
u32 psx_standin_write_count(void);
const PsxStandinWrite* psx_standin_write_at(u32 i);  // i counted from the oldest kept

}  // extern "C"
