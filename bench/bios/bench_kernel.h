// The machine the BIOS benchmarks run on: the built-in image in the ROM, a
// fresh memory map and guest context, and the kernel installed as the boot
// installs it (the tables its bring-up allocates laid out by hand).
#pragma once

#include "runtime/cpu/cpu_state.h"

namespace bench_kernel {

extern CPUState g_ctx;

void put32(u32 address, u32 value);
// Runs the routine at target until it returns (ra = 0).
void run(u32 target);
// A kernel call through the vector at 0xA0, 0xB0 or 0xC0; returns v0.
u32 kcall(u32 vector, u32 number, u32 a0 = 0, u32 a1 = 0);
// The built-in image in the ROM, RAM cleared and a fresh guest context and
// clock, the built-in backend active. Ends the process when the image is
// missing.
void fresh_machine();
// fresh_machine, then the kernel: the installation, the bring-up's tables,
// thread 0 running, then the boot's C(07h), B(18h), C(01h)(0), C(0Ch)(3),
// C(00h)(1).
void install_kernel();

}  // namespace bench_kernel
