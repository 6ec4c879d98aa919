// Every device of the machine started afresh, as the savestate tests, their
// benchmark and their fuzz target need it before a state is taken or loaded.
#pragma once

#include "runtime/cpu/cpu_state.h"

// The clock, GPU, DMA, MDEC, root counters, interrupts, serial port, SPU and
// CD-ROM reset; `cpu` gets the word reader, an empty load delay and the
// interrupt controller's cause register.
void savestate_devices_init(CPUState& cpu);
