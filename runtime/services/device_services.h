// What the memory map, the interrupt controller, the root counters, the DMA
// controller and the device stepping call in the console devices outside the
// core (serial port, SPU, CD-ROM drive) and in the GPU core: their ports,
// which the devices and the GPU fill.
#pragma once

#include "trace/device_port.h"
