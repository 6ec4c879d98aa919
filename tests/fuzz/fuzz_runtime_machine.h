// A bare guest machine for the runtime's section and shard readers: RAM, the
// interrupt controller, root counters and DMA reset, a context with the memory
// map's accessors, devices answered by the guest-core doubles.
#pragma once

#include <cstring>

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/irq/timers.h"

namespace zendrel_fuzz {

inline void fresh_machine(CPUState& ctx) {
    std::memset(g_psx_ram, 0, 0x200000);  // the 2 MiB in use
    g_psx_ram_mask = 0x1FFFFF;
    g_psx_ram_size = 0x200000;
    ctx = CPUState{};
    ctx.load_pending = 32;
    ctx.load_prev = 32;
    ctx.read32 = psx_read_word;
    ctx.write32 = psx_write_word;
    ctx.read16 = psx_read_half;
    ctx.write16 = psx_write_half;
    ctx.read8 = psx_read_byte;
    ctx.write8 = psx_write_byte;
    ctx.cop0[PSX_COP0_SR] = 0x401;
    psx_cycles_reset_for_boot();
    psx_in_device_service = 1;  // devices are stepped by hand
    interrupts_init();
    psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
    timers_init();
    dma_init();
}

}  // namespace zendrel_fuzz
