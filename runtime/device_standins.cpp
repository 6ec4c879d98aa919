// Least stand-ins for the console devices that do not exist yet, inside this
// subsystem (DMA, root counters, MDEC, the VBlank schedule and SPU sample
// events of the interrupt layer) and outside it (serial port, CD-ROM, GPU,
// SPU). Each reads 0, records its writes, schedules no event and does nothing
// when stepped. All are weak so that the real device takes their place.
#include "runtime/devices.h"

#define PSX_STANDIN __attribute__((weak))

namespace {

PsxStandinWrite s_writes[64];
u32 s_write_count = 0;

void record(const char* device, u32 addr, u32 value) { s_writes[s_write_count++ % 64] = {device, addr, value}; }

}  // namespace

extern "C" {

u32 psx_standin_write_count(void) { return s_write_count; }
const PsxStandinWrite* psx_standin_write_at(u32 i) {
    u32 kept = s_write_count < 64 ? s_write_count : 64;
    if (i >= kept) return nullptr;
    return &s_writes[(s_write_count - kept + i) % 64];
}

// Serial port (pads and memory cards).
PSX_STANDIN u32 sio_read(u32) { return 0; }
PSX_STANDIN void sio_write(u32 addr, u32 value) { record("sio", addr, value); }
PSX_STANDIN void sio_tick(u32) {}
PSX_STANDIN void sio_note_imask_write(u32, u32) {}
PSX_STANDIN u32 sio_cycles_to_irq(u32) { return 0xFFFFFFFFu; }
PSX_STANDIN void sio_advance(u32) {}

// CD-ROM controller.
PSX_STANDIN u32 cdrom_read(u32) { return 0; }
PSX_STANDIN void cdrom_write(u32 addr, u32 value) { record("cdrom", addr, value); }
PSX_STANDIN u32 cdrom_cycles_to_irq(u32) { return 0xFFFFFFFFu; }
PSX_STANDIN void cdrom_advance(u32) {}

// GPU ports.
PSX_STANDIN u32 gpu_read_status(void) { return 0; }
PSX_STANDIN u32 gpu_read_data(void) { return 0; }
PSX_STANDIN void gpu_write_gp0(u32 value) { record("gpu-gp0", 0x1F801810u, value); }
PSX_STANDIN void gpu_write_gp1(u32 value) { record("gpu-gp1", 0x1F801814u, value); }
PSX_STANDIN void gpu_set_gp0_source(u32) {}

// SPU registers.
PSX_STANDIN u32 spu_read(u32) { return 0; }
PSX_STANDIN void spu_write(u32 addr, u32 value) { record("spu", addr, value); }

// DMA controller.
PSX_STANDIN u32 dma_read(u32) { return 0; }
PSX_STANDIN void dma_write(u32 addr, u32 value) { record("dma", addr, value); }
PSX_STANDIN void dma_write_masked(u32 addr, u32 value, u32 mask) { record("dma", addr, value & mask); }
PSX_STANDIN u32 dma_cycles_to_irq(u32) { return 0xFFFFFFFFu; }
PSX_STANDIN u32 dma_cycles_to_internal_event(void) { return 0xFFFFFFFFu; }
PSX_STANDIN void dma_advance(u32) {}

// Root counters.
PSX_STANDIN u32 timers_read(u32) { return 0; }
PSX_STANDIN void timers_write(u32 addr, u32 value) { record("timers", addr, value); }
PSX_STANDIN u32 timers_cycles_to_irq(u32) { return 0xFFFFFFFFu; }
PSX_STANDIN void timers_advance(u32) {}

// MDEC.
PSX_STANDIN u32 mdec_read(u32) { return 0; }
PSX_STANDIN void mdec_write(u32 addr, u32 value) { record("mdec", addr, value); }

// VBlank schedule and SPU sample events of the interrupt layer.
PSX_STANDIN void interrupts_service_scheduled_events(void) {}
PSX_STANDIN u32 interrupts_cycles_to_vblank(void) { return 0xFFFFFFFFu; }
PSX_STANDIN void interrupts_advance_cycles(u32) {}
PSX_STANDIN u32 psx_spu_sample_event_cycles_to_next(void) { return 0xFFFFFFFFu; }
PSX_STANDIN void psx_spu_sample_event_service(void) {}

}  // extern "C"
