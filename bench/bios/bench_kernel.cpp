/*
 * Drives one shared guest context: callers load registers, run the scheduler from an address, then
 * read results back out of the same context. Kernel calls and the kernel's installation both go
 * through that single run step, so the machine must be set up first.
 */
#include "bench_kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "guest_context.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bench_kernel {

CPUState g_ctx{};

// The mask drops the segment bits and the low two bits: 0x80009022 writes at RAM offset 0x9020.
void put32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & 0x1FFFFCu), &v, 4); }

void run(u32 target) {
    g_ctx.gpr[31] = 0;
    g_ctx.gpr[29] = 0x801FFF00u;
    g_ctx.pc = target;
    psx_scheduler_run(&g_ctx);
}

u32 kcall(u32 vector, u32 number, u32 a0, u32 a1) {
    // Only these registers are set; a2 and a3 keep what the previous run left.
    g_ctx.gpr[4] = a0;
    g_ctx.gpr[5] = a1;
    g_ctx.gpr[9] = number;
    run(vector);
    return g_ctx.gpr[2];
}

void fresh_machine() {
    std::ifstream f(ZENDREL_OPENBIOS_IMAGE, std::ios::binary);
    const std::vector<u8> image((std::istreambuf_iterator<char>(f)), {});
    // An unopened file gives an empty vector, so this one check catches missing and truncated
    // images before the copy.
    if (image.size() != PSX_BIOS_ROM_SIZE) {
        std::fprintf(stderr, "no built-in image at %s\n", ZENDREL_OPENBIOS_IMAGE);
        std::exit(1);
    }
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memcpy(memory_get_bios_rom_ptr(), image.data(), image.size());
    psx_ram_reset_size_request();
    psx_ram_apply_size_request();
    fresh_guest_context(g_ctx, psx_read_word, psx_write_word, psx_read_half, psx_write_half, psx_read_byte,
                        psx_write_byte);
    memory_set_sr_ptr(&g_ctx.cop0[PSX_COP0_SR]);
    psx_irq_set_cause_ptr(&g_ctx.cop0[PSX_COP0_CAUSE]);
    psx_cycles_reset_for_boot();
    interrupts_init();
    psx_icache_reset();
    dirty_ram_reset_for_boot();
    psx_kernel_bless_reset_for_boot();
    if (psx_bios_activate(psx_bios_bundled()) != 1) std::exit(1);
}

void install_kernel() {
    fresh_machine();
    run(0xBFC05E10u);
    run(0xBFC05E54u);
    run(0xBFC05B24u);
    // Address and size pairs: 0x20 bytes from 0x9000 end at 0x9020, where the next table starts.
    put32(0x100, 0x9000);
    put32(0x104, 0x20);
    put32(0x108, 0x9020);
    put32(0x10C, 4);
    put32(0x110, 0x9100);
    put32(0x114, 0);
    put32(0x120, 0x9400);
    put32(0x124, 28 * 16);
    put32(0x9020, 0x9100);
    put32(0x9100, 0x4000);
    kcall(0xC0, 0x07);
    kcall(0xB0, 0x18);
    kcall(0xC0, 0x01, 0);
    kcall(0xC0, 0x0C, 3);
    kcall(0xC0, 0x00, 1);
}

}  // namespace bench_kernel
