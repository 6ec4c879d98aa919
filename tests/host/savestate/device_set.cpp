/*
 * Resets the devices' shared state first, then ties the caller's CPU state to memory and
 * interrupts.
 */
#include "device_set.h"

#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

void savestate_devices_init(CPUState& cpu) {
    psx_cycles_reset_for_boot();
    gpu_init();
    dma_init();
    mdec_init();
    timers_init();
    interrupts_init();
    sio_init();
    spu_init();
    cdrom_init(nullptr);
    cpu.read32 = psx_read_word;
    // General registers are 0 to 31, so 32 matches none.
    cpu.load_prev = cpu.load_pending = 32;
    // Passes an address into `cpu`, which must therefore outlive its use.
    psx_irq_set_cause_ptr(&cpu.cop0[13]);
}
